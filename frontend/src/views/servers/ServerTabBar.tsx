import { useRef, type KeyboardEvent } from 'react';
import type { GameserverDetail } from '../../bridge/generated/records';
import { Icon } from '../../components/Icon';
import { serverTabs, tabDisabled, type ServerTabId } from './serverTabs';

interface ServerTabBarProps {
  detail: GameserverDetail;
  tab: ServerTabId;
  onTab: (tab: ServerTabId) => void;
}

/** The nine tabs; a tab whose capability the server lacks shows a shield and stays put. */
export function ServerTabBar({ detail, tab, onTab }: ServerTabBarProps) {
  const buttons = useRef<(HTMLButtonElement | null)[]>([]);
  const enabled = serverTabs
    .map((entry, index) => ({ entry, index }))
    .filter(({ entry }) => !tabDisabled(entry, detail));

  // Arrow keys, Home and End move between the enabled tabs and open them.
  const onKeyDown = (event: KeyboardEvent) => {
    const position = enabled.findIndex(({ entry }) => entry.id === tab);
    let next = -1;
    if (event.key === 'ArrowRight') next = (position + 1) % enabled.length;
    else if (event.key === 'ArrowLeft') next = (position - 1 + enabled.length) % enabled.length;
    else if (event.key === 'Home') next = 0;
    else if (event.key === 'End') next = enabled.length - 1;
    if (next < 0) return;
    event.preventDefault();
    const target = enabled[next];
    onTab(target.entry.id);
    buttons.current[target.index]?.focus();
  };

  return (
    <div className="server-tabs" role="tablist" aria-label="Serverbereiche" onKeyDown={onKeyDown}>
      {serverTabs.map((entry, index) => {
        const disabled = tabDisabled(entry, detail);
        const selected = entry.id === tab;
        return (
          <button
            key={entry.id}
            ref={(element) => {
              buttons.current[index] = element;
            }}
            type="button"
            role="tab"
            id={`server-tab-button-${entry.id}`}
            className="server-tab"
            aria-selected={selected}
            aria-controls={selected ? `server-tab-${entry.id}` : undefined}
            aria-disabled={disabled}
            tabIndex={selected ? 0 : -1}
            title={disabled ? 'Für diesen Gameserver nicht freigegeben' : undefined}
            onClick={() => !disabled && onTab(entry.id)}
          >
            {disabled && <Icon name="shield" size={14} />}
            {entry.label}
          </button>
        );
      })}
    </div>
  );
}
