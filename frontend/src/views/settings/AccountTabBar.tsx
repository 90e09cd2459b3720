import { useRef, type KeyboardEvent } from 'react';
import { Icon, type IconName } from '../../components/Icon';
import type { AccountTab } from './useAccountView';

const tabs: readonly { id: AccountTab; label: string; icon: IconName }[] = [
  { id: 'profile', label: 'Profil', icon: 'users' },
  { id: 'privacy', label: 'Privatsphäre', icon: 'shield' },
  { id: 'security', label: 'Sicherheit', icon: 'settings' },
];

export const accountTabId = (tab: AccountTab) => `account-tab-${tab}`;
export const accountTabPanelId = (tab: AccountTab) => `account-tabpanel-${tab}`;

interface AccountTabBarProps {
  tab: AccountTab;
  onTab: (tab: AccountTab) => void;
}

export function AccountTabBar({ tab, onTab }: AccountTabBarProps) {
  const buttons = useRef<(HTMLButtonElement | null)[]>([]);

  // Arrow keys, Home and End move between the tabs and open them.
  const onKeyDown = (event: KeyboardEvent) => {
    const position = tabs.findIndex((entry) => entry.id === tab);
    let next = -1;
    if (event.key === 'ArrowRight') next = (position + 1) % tabs.length;
    else if (event.key === 'ArrowLeft') next = (position - 1 + tabs.length) % tabs.length;
    else if (event.key === 'Home') next = 0;
    else if (event.key === 'End') next = tabs.length - 1;
    if (next < 0) return;
    event.preventDefault();
    onTab(tabs[next].id);
    buttons.current[next]?.focus();
  };

  return (
    <div className="account-tabs" role="tablist" aria-label="Kontobereiche" onKeyDown={onKeyDown}>
      {tabs.map((entry, index) => {
        const selected = entry.id === tab;
        return (
          <button
            key={entry.id}
            ref={(element) => {
              buttons.current[index] = element;
            }}
            type="button"
            role="tab"
            id={accountTabId(entry.id)}
            className="account-tab"
            aria-selected={selected}
            aria-controls={selected ? accountTabPanelId(entry.id) : undefined}
            tabIndex={selected ? 0 : -1}
            onClick={() => onTab(entry.id)}
          >
            <Icon name={entry.icon} size={16} />
            {entry.label}
          </button>
        );
      })}
    </div>
  );
}
