import { Icon } from '../components/Icon';
import type { FrameActions } from './frameActions';
import './bottomBar.css';

export function BottomBar({ actions }: { actions: FrameActions }) {
  return (
    <footer className="bottom-bar">
      <button type="button" className="bottom-action bottom-action-rent" onClick={actions.rent}>
        <span aria-hidden="true">+</span>
        Gameserver mieten
      </button>
      <span className="bottom-spacer" />
      <button
        type="button"
        className="bottom-action"
        onClick={() => actions.setSection('downloads')}
      >
        <Icon name="download" size={16} />
        Vorgänge
      </button>
      <button type="button" className="bottom-action" onClick={() => actions.setSection('friends')}>
        <Icon name="friends" size={16} />
        Freunde &amp; Chat
      </button>
      <button type="button" className="bottom-action" onClick={actions.openHelp}>
        <Icon name="help" size={16} />
        Hilfe
      </button>
    </footer>
  );
}
