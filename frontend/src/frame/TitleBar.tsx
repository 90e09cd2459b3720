import { useState } from 'react';
import { AppIcon } from '../components/AppIcon';
import type { FrameActions } from './frameActions';
import { TitleMenu, type MenuRequest } from './TitleMenu';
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
  const [openMenu, setOpenMenu] = useState<{ index: number; request: MenuRequest } | null>(null);
  const close = () => setOpenMenu(null);

  return (
    <header className="title-bar">
      <div className="title-brand">
        <AppIcon size={16} />
        <span>Tavonix</span>
      </div>
      <nav className="title-menus" aria-label="Menü">
        {titleMenus.map((menu, index) => (
          <TitleMenu
            key={menu.label}
            menu={menu}
            request={openMenu?.index === index ? openMenu.request : null}
            onOpen={(focus) => setOpenMenu({ index, request: { focus } })}
            onToggle={() =>
              setOpenMenu(openMenu?.index === index ? null : { index, request: { focus: 'none' } })
            }
            onClose={close}
            onNeighbour={(step) =>
              setOpenMenu({
                index: (index + step + titleMenus.length) % titleMenus.length,
                request: { focus: 'first' },
              })
            }
            onChoose={(action) => {
              close();
              run(action, actions);
            }}
          />
        ))}
      </nav>
      <div className="title-drag" data-tavonix-region="caption" />
      <div className="title-controls">
        <WindowControls maximise />
      </div>
    </header>
  );
}
