import { useEffect, useId, useRef, useState, type KeyboardEvent } from 'react';
import { Icon } from '../../components/Icon';
import { menuKeyTarget } from '../../frame/menuKeys';

interface FriendRowMenuProps {
  name: string;
  onRemove: () => void;
  onBlock: () => void;
}

const entries = [
  { id: 'remove', label: 'Freund entfernen' },
  { id: 'block', label: 'Blockieren' },
] as const;

/** The row's "more" button with its menu: remove or block the friend. */
export function FriendRowMenu({ name, onRemove, onBlock }: FriendRowMenuProps) {
  const [open, setOpen] = useState(false);
  const rootRef = useRef<HTMLDivElement>(null);
  const buttonRef = useRef<HTMLButtonElement>(null);
  const menuRef = useRef<HTMLDivElement>(null);
  const menuId = useId();

  const items = () =>
    Array.from(menuRef.current?.querySelectorAll<HTMLElement>('[role="menuitem"]') ?? []);

  useEffect(() => {
    if (!open) return;
    items()[0]?.focus();
    // A press anywhere else closes the menu.
    const closeOutside = (event: MouseEvent) => {
      if (event.target instanceof Node && rootRef.current?.contains(event.target)) return;
      setOpen(false);
    };
    document.addEventListener('mousedown', closeOutside);
    return () => document.removeEventListener('mousedown', closeOutside);
  }, [open]);

  const close = () => {
    buttonRef.current?.focus();
    setOpen(false);
  };

  const choose = (id: (typeof entries)[number]['id']) => {
    close();
    if (id === 'remove') onRemove();
    else onBlock();
  };

  const onMenuKeyDown = (event: KeyboardEvent) => {
    if (event.key === 'Escape') {
      event.preventDefault();
      event.stopPropagation();
      close();
      return;
    }
    if (event.key === 'Tab') {
      setOpen(false);
      return;
    }
    const list = items();
    const target = menuKeyTarget(
      event.key,
      list.indexOf(document.activeElement as HTMLElement),
      entries.map((entry) => entry.label),
    );
    if (target === null) return;
    event.preventDefault();
    list[target]?.focus();
  };

  return (
    <div className="friend-menu" ref={rootRef}>
      <button
        ref={buttonRef}
        type="button"
        className="icon-button"
        aria-label={`Weitere Aktionen für ${name}`}
        title="Weitere Aktionen"
        aria-haspopup="menu"
        aria-expanded={open}
        aria-controls={open ? menuId : undefined}
        onClick={() => setOpen((was) => !was)}
      >
        <Icon name="more" />
      </button>
      {open && (
        <div
          ref={menuRef}
          id={menuId}
          className="friend-menu-list"
          role="menu"
          aria-label={`Aktionen für ${name}`}
          onKeyDown={onMenuKeyDown}
        >
          {entries.map((entry) => (
            <button
              key={entry.id}
              type="button"
              role="menuitem"
              tabIndex={-1}
              className="friend-menu-item"
              data-danger={entry.id === 'block'}
              onClick={() => choose(entry.id)}
            >
              {entry.label}
            </button>
          ))}
        </div>
      )}
    </div>
  );
}
