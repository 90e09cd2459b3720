import { describe, expect, it } from 'vitest';
import { list, optionalRecord } from './convert';
import {
  AuthSnapshot,
  ClientSettings,
  GameserverDetail,
  GameserverSettingsDocument,
  NotificationInbox,
} from './generated/records';

describe('createFrom', () => {
  it('gives absent keys the defaults of their kind', () => {
    const detail = GameserverDetail.createFrom({
      id: 'srv-1',
      capabilities: { lifecycle: { start: true } },
    });
    expect(detail.id).toBe('srv-1');
    expect(detail.name).toBe('');
    expect(detail.online).toBe(false);
    expect(detail.game).toBeNull();
    expect(detail.last_observed_at).toBeNull();
    // An embedded record that is missing becomes a default instance.
    expect(detail.capabilities.console).toMatchObject({ read: false, write: false });
    expect(detail.capabilities.lifecycle).toMatchObject({ start: true, stop: false });
    expect(detail.capabilities.settings).toMatchObject({ read: false, write: false });
  });

  it('converts nested values and keeps null lists and maps empty', () => {
    const inbox = NotificationInbox.createFrom({
      notifications: [{ id: 'n1' }],
      count: 1,
    });
    expect(inbox.notifications[0]).toMatchObject({ id: 'n1', read_at: null });
    expect(NotificationInbox.createFrom({ notifications: null }).notifications).toEqual([]);

    const document = GameserverSettingsDocument.createFrom({ settings: null, version: 7 });
    expect(document.settings).toEqual({});
    expect(document.applied_settings).toEqual({});
    expect(document.version).toBe(7);
  });

  it('leaves an optional record null and converts a present one', () => {
    expect(AuthSnapshot.createFrom({ authenticated: false, profile: null }).profile).toBeNull();
    const snapshot = AuthSnapshot.createFrom({ authenticated: true, profile: { id: 'u1' } });
    expect(snapshot.profile).toMatchObject({ id: 'u1', email: '', username: null });
  });

  it('parses JSON text first and keeps keys the class does not know', () => {
    const settings = ClientSettings.createFrom(
      '{"closeToTray": false, "mainWindow": {"width": 800}, "futureFlag": "yes"}',
    );
    expect(settings.closeToTray).toBe(false);
    expect(settings.mainWindow).toMatchObject({ x: 0, width: 800, maximised: false });
    expect(settings.lastSection).toBe('');
    expect((settings as unknown as Record<string, unknown>).futureFlag).toBe('yes');
  });

  it('converts results the way the call functions do', () => {
    expect(list(null, (item) => AuthSnapshot.createFrom(item))).toEqual([]);
    expect(optionalRecord(null, (item) => AuthSnapshot.createFrom(item))).toBeNull();
    expect(
      list([{ authenticated: true }], (item) => AuthSnapshot.createFrom(item))[0],
    ).toBeInstanceOf(AuthSnapshot);
  });
});
