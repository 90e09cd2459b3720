import { useEffect, useRef, useState, type MouseEvent } from 'react';
import { joinErrorText } from '../bridge/errors';
import { Icon } from './Icon';
import { Spinner } from './Spinner';
import { joinServer } from './joinServer';
import './joinButton.css';

type JoinState = 'idle' | 'pending' | 'success' | 'error';

const resetAfterMs = 4200;

const stateText: Record<Exclude<JoinState, 'idle'>, string> = {
  pending: 'Verbinde …',
  success: 'Bereit',
  error: 'Fehler',
};

interface JoinButtonProps {
  serverId: string | null | undefined;
  joinable: boolean;
  label?: string;
  disabledText?: string;
  stopPropagation?: boolean;
  className?: string;
}

export function JoinButton({
  serverId,
  joinable,
  label = 'Beitreten',
  disabledText = 'Dieser Kontakt bzw. Server ist nicht beitretbar.',
  stopPropagation = false,
  className,
}: JoinButtonProps) {
  const [state, setState] = useState<JoinState>('idle');
  const [message, setMessage] = useState('');
  const resetTimer = useRef<number | undefined>(undefined);
  const mounted = useRef(true);

  useEffect(() => {
    mounted.current = true;
    return () => {
      mounted.current = false;
      window.clearTimeout(resetTimer.current);
    };
  }, []);

  const id = serverId ?? '';
  const buttonLabel = label || 'Beitreten';
  const pending = state === 'pending';
  const tooltip = !joinable
    ? disabledText
    : id
      ? message || buttonLabel
      : 'Für diese Verbindung fehlen noch Angaben zum Gameserver.';

  const finish = (next: JoinState, text: string) => {
    if (!mounted.current) return;
    setState(next);
    setMessage(text);
    resetTimer.current = window.setTimeout(() => {
      setState('idle');
      setMessage('');
    }, resetAfterMs);
  };

  const onClick = async (event: MouseEvent<HTMLButtonElement>) => {
    if (stopPropagation) event.stopPropagation();
    if (pending) return;
    window.clearTimeout(resetTimer.current);
    setState('pending');
    setMessage('Verbindung wird vorbereitet …');
    try {
      finish('success', await joinServer(id));
    } catch (error) {
      finish('error', joinErrorText(error));
    }
  };

  return (
    <span className={className ? `join ${className}` : 'join'}>
      <button
        type="button"
        className="btn btn-small join-button"
        data-state={state}
        aria-label={buttonLabel}
        title={tooltip}
        disabled={!joinable || !id || pending}
        onClick={onClick}
      >
        {pending ? <Spinner size="small" /> : <Icon name="play" size={14} />}
        <span>{state === 'idle' ? buttonLabel : stateText[state]}</span>
      </button>
      {message && (
        <span className="join-message" role="status" data-state={state}>
          {message}
        </span>
      )}
    </span>
  );
}
