import { useState } from 'react';
import { AppIcon } from '../components/AppIcon';
import type { FrameActions } from './frameActions';
import { WindowControls } from './WindowControls';
import { titleMenus, type MenuAction } from './titleMenus';
import './titleBar.css';

function run(action: MenuAction, actions: FrameActions) {
  if (action === 'logout') void actions.logout();
  else if (action === 'help') actions.openHelp();
  else if (action === 'about') actions.openAbout();
  else actions.setSection(action.section);
}

/** Brand, menus and window controls; only the empty middle moves the window. */
export function TitleBar({ actions }: { actions: FrameActions }) {
  const [openMenu, setOpenMenu] = useState<string | null>(null);

  return (
    <header className="title-bar">
      <div className="title-brand">
        <AppIcon size={16} />
        <span>Tavonix</span>
      </div>
      <nav className="title-menus" aria-label="Menü">
        {titleMenus.map((menu) => {
          const open = openMenu === menu.label;
          return (
            <div
              key={menu.label}
              className="title-menu"
              onMouseLeave={() => open && setOpenMenu(null)}
            >
              <button
                type="button"
                className="title-menu-button"
                aria-haspopup="menu"
                aria-expanded={open}
                data-open={open}
                onClick={() => setOpenMenu(open ? null : menu.label)}
              >
                {menu.label}
              </button>
              {open && (
                <div className="title-menu-list" role="menu" aria-label={menu.label}>
                  {menu.entries.map((entry) => (
                    <button
                      key={entry.label}
                      type="button"
                      role="menuitem"
                      className="title-menu-entry"
                      onClick={() => {
                        setOpenMenu(null);
                        run(entry.action, actions);
                      }}
                    >
                      {entry.label}
                    </button>
                  ))}
                </div>
              )}
            </div>
          );
        })}
      </nav>
      <div className="title-drag" data-tavonix-region="caption" />
      <div className="title-controls">
        <WindowControls maximise />
      </div>
    </header>
  );
}
