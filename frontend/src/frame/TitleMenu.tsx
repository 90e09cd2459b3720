import { useEffect, useId, useRef, type KeyboardEvent } from 'react';
import { menuKeyTarget } from './menuKeys';
import type { MenuAction, TitleMenu as TitleMenuData } from './titleMenus';

/** Which entry takes focus when a menu opens: none when opened by pointer. */
export type MenuFocus = 'first' | 'last' | 'none';

/** One request to show a menu; a new request focuses again. */
export interface MenuRequest {
  focus: MenuFocus;
}

interface TitleMenuProps {
  menu: TitleMenuData;
  request: MenuRequest | null;
  onOpen: (focus: MenuFocus) => void;
  onToggle: () => void;
  onClose: () => void;
  onNeighbour: (step: 1 | -1) => void;
  onChoose: (action: MenuAction) => void;
}

/** A title-bar menu button with its menu, driven by pointer and keyboard. */
export function TitleMenu({
  menu,
  request,
  onOpen,
  onToggle,
  onClose,
  onNeighbour,
  onChoose,
}: TitleMenuProps) {
  const buttonRef = useRef<HTMLButtonElement>(null);
  const listRef = useRef<HTMLDivElement>(null);
  const buttonId = useId();
  const listId = useId();
  const open = request !== null;

  const entries = () =>
    Array.from(listRef.current?.querySelectorAll<HTMLElement>('[role="menuitem"]') ?? []);

  useEffect(() => {
    if (!request || request.focus === 'none') return;
    const items = entries();
    (request.focus === 'first' ? items[0] : items.at(-1))?.focus();
  }, [request]);

  // Focus goes back to the button before the entries go away.
  const close = () => {
    buttonRef.current?.focus();
    onClose();
  };

  const onButtonKeyDown = (event: KeyboardEvent) => {
    if (event.key === 'Enter' || event.key === ' ' || event.key === 'ArrowDown') onOpen('first');
    else if (event.key === 'ArrowUp') onOpen('last');
    else if (event.key === 'Escape' && open) onClose();
    else return;
    event.preventDefault();
  };

  const onMenuKeyDown = (event: KeyboardEvent) => {
    if (event.key === 'Tab') {
      // Not prevented: Tab goes on from the button, as if the menu were closed.
      close();
      return;
    }
    if (event.key === 'Escape') {
      event.stopPropagation();
      close();
    } else if (event.key === 'ArrowLeft' || event.key === 'ArrowRight') {
      onNeighbour(event.key === 'ArrowLeft' ? -1 : 1);
    } else {
      if (event.ctrlKey || event.altKey || event.metaKey) return;
      const items = entries();
      const current = items.indexOf(document.activeElement as HTMLElement);
      const target = menuKeyTarget(
        event.key,
        current,
        menu.entries.map((entry) => entry.label),
      );
      if (target === null) return;
      items[target]?.focus();
    }
    event.preventDefault();
  };

  return (
    <div
      className="title-menu"
      onMouseLeave={() => {
        if (!open) return;
        if (listRef.current?.contains(document.activeElement)) close();
        else onClose();
      }}
    >
      <button
        ref={buttonRef}
        id={buttonId}
        type="button"
        className="title-menu-button"
        aria-haspopup="menu"
        aria-expanded={open}
        aria-controls={open ? listId : undefined}
        data-open={open}
        onClick={onToggle}
        onKeyDown={onButtonKeyDown}
      >
        {menu.label}
      </button>
      {open && (
        <div
          ref={listRef}
          id={listId}
          className="title-menu-list"
          role="menu"
          aria-labelledby={buttonId}
          onKeyDown={onMenuKeyDown}
        >
          {menu.entries.map((entry) => (
            <button
              key={entry.label}
              type="button"
              role="menuitem"
              tabIndex={-1}
              className="title-menu-entry"
              onClick={() => {
                buttonRef.current?.focus();
                onChoose(entry.action);
              }}
            >
              {entry.label}
            </button>
          ))}
        </div>
      )}
    </div>
  );
}
