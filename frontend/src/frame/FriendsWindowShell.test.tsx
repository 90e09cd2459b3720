import { render, screen } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { AccountProfile } from '../bridge/generated/records';
import * as ShellService from '../bridge/generated/ShellService';
import { emit } from '../views/friends/testEvents';
import { FriendsWindowShell } from './FriendsWindowShell';
import { trayHostEvent } from './useTrayHost';

vi.mock('../bridge/runtime', async () => ({
  ...(await import('../views/friends/testEvents')).runtimeMock,
  windowControls: { minimise: vi.fn(), close: vi.fn() },
}));
vi.mock('../bridge/generated/ShellService', () => ({ OpenOverview: vi.fn() }));
vi.mock('../views/friends/FriendsWindow', () => ({ FriendsWindow: () => null }));
vi.mock('../views/friends/useFriendsWindow', () => ({
  useFriendsWindow: () => ({ selfPresence: null }),
}));

const profile = AccountProfile.createFrom({ id: 'usr_lena', display_name: 'Lena Hoffmann' });
// What the desktop shell does when it learns of a change.
function tellTrayHost(present: boolean) {
  window.tavonixTrayHost = present;
  emit(trayHostEvent, present);
}

const overviewButton = () => screen.queryByRole('button', { name: 'Übersicht öffnen' });

beforeEach(() => {
  vi.mocked(ShellService.OpenOverview).mockResolvedValue();
});

afterEach(() => {
  delete window.tavonixTrayHost;
});

describe('friends window without a tray', () => {
  it('offers no way to the overview while a tray host is there or not known', () => {
    render(<FriendsWindowShell profile={profile} />);
    expect(overviewButton()).toBeNull();
    expect(screen.getByRole('button', { name: 'Minimieren' })).toBeInTheDocument();
  });

  it('opens the overview from its header when the desktop has no tray host', async () => {
    window.tavonixTrayHost = false;
    render(<FriendsWindowShell profile={profile} />);
    const button = overviewButton();
    expect(button).toHaveAttribute('title', 'Übersicht öffnen');
    await userEvent.click(button as HTMLElement);
    expect(ShellService.OpenOverview).toHaveBeenCalledTimes(1);
  });

  it('follows the tray host as it comes and goes', () => {
    render(<FriendsWindowShell profile={profile} />);
    tellTrayHost(false);
    expect(overviewButton()).toBeInTheDocument();
    tellTrayHost(true);
    expect(overviewButton()).toBeNull();
  });
});
