import { useCallback, useEffect, useId, useRef, useState } from 'react';
import { Icon } from '../../components/Icon';
import { NotificationPopover } from './NotificationPopover';
import { unreadBadge } from './inbox';
import { useNotificationCentre } from './useNotificationCentre';
import './notifications.css';

/** The top bar's bell with the unread count; a click opens the notification centre. */
export function NotificationBell() {
  const centre = useNotificationCentre();
  const [open, setOpen] = useState(false);
  const popoverId = useId();
  const countId = useId();
  const root = useRef<HTMLDivElement>(null);
  const bell = useRef<HTMLButtonElement>(null);
  const badge = unreadBadge(centre.inbox.unread_count);

  const close = useCallback(() => {
    setOpen(false);
    bell.current?.focus();
  }, []);

  // Escape, or a press outside the bell and its popover, closes it.
  useEffect(() => {
    if (!open) return;
    const onPointerDown = (event: PointerEvent) => {
      if (event.target instanceof Node && !root.current?.contains(event.target)) setOpen(false);
    };
    const onKeyDown = (event: KeyboardEvent) => {
      if (event.key === 'Escape') close();
    };
    document.addEventListener('pointerdown', onPointerDown);
    document.addEventListener('keydown', onKeyDown);
    return () => {
      document.removeEventListener('pointerdown', onPointerDown);
      document.removeEventListener('keydown', onKeyDown);
    };
  }, [open, close]);

  return (
    <div className="notification-centre" ref={root}>
      <button
        ref={bell}
        type="button"
        className="icon-button top-bell"
        aria-label="Benachrichtigungen"
        aria-expanded={open}
        aria-controls={open ? popoverId : undefined}
        aria-describedby={badge ? countId : undefined}
        data-open={open}
        data-testid="notification-bell"
        onClick={() => setOpen((value) => !value)}
      >
        <Icon name="bell" />
      </button>
      {badge && (
        // Drawn over the bell; the bell's name stays "Benachrichtigungen" and the count describes it.
        <>
          <span className="bell-badge" aria-hidden="true" data-testid="notification-badge">
            {badge}
          </span>
          <span id={countId} className="visually-hidden">
            {centre.inbox.unread_count} ungelesen
          </span>
        </>
      )}
      {open && <NotificationPopover id={popoverId} centre={centre} />}
    </div>
  );
}
