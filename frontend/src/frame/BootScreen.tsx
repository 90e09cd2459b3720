import { AppIcon } from '../components/AppIcon';
import { Spinner } from '../components/Spinner';
import { LoginTitleBar } from './LoginTitleBar';
import type { WindowMode } from './windowMode';
import './screens.css';

export function BootScreen({ mode }: { mode: WindowMode }) {
  return (
    <div className="screen" data-testid="boot-screen">
      {mode === 'auth' && <LoginTitleBar />}
      <div className="boot-body" role="status">
        <AppIcon size={72} className="boot-icon" />
        <Spinner size="large" />
        <p className="boot-text">Tavonix wird vorbereitet …</p>
      </div>
    </div>
  );
}
