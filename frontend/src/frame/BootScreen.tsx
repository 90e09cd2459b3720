import { AppIcon } from '../components/AppIcon';
import { Spinner } from '../components/Spinner';
import { LoginTitleBar } from './LoginTitleBar';
import type { WindowMode } from './windowMode';
import './screens.css';

export function BootScreen({ mode }: { mode: WindowMode }) {
  return (
    <div className="screen" data-testid="boot-screen">
      {mode === 'auth' && <LoginTitleBar />}
      <main className="boot-body">
        <AppIcon size={72} className="boot-icon" />
        <Spinner size="large" />
        <p className="boot-text" role="status">
          Tavonix wird vorbereitet …
        </p>
      </main>
    </div>
  );
}
