import { act, fireEvent, render, screen, within } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import * as VoiceService from '../../bridge/generated/VoiceService';
import {
  ChorvaneChannel,
  ChorvaneHeartbeat,
  ChorvaneJoin,
  ChorvaneOverview,
  ChorvaneParticipant,
  ChorvaneResume,
} from '../../bridge/generated/records';
import { resetMedia, rooms, roomSetup } from './testMedia';
import VoicePage from './VoicePage';

vi.mock('./media', async () => (await import('./testMedia')).mediaMock);
vi.mock('../../bridge/generated/VoiceService', () => ({
  Overview: vi.fn(),
  Channels: vi.fn(),
  Participants: vi.fn(),
  Join: vi.fn(),
  Heartbeat: vi.fn(),
  SetState: vi.fn(),
  Resume: vi.fn(),
  Leave: vi.fn(),
}));

const voice = vi.mocked(VoiceService);

function overview(status: Record<string, unknown> = {}) {
  return ChorvaneOverview.createFrom({
    status: { enabled: true, ready: true, region: 'eu-central', ...status },
    communities: [
      { id: 'com_wikinger', name: 'Wikinger-Runde', description: 'Valheim-Gruppe', role: 'owner' },
      { id: 'com_halvenkor', name: 'Halvenkor Community', description: '', role: '' },
    ],
  });
}

const channelsOf: Record<string, ChorvaneChannel[]> = {
  com_wikinger: [
    ChorvaneChannel.createFrom({
      id: 'chn_lager',
      name: 'Lagerfeuer',
      type: 'voice',
      max_members: 10,
    }),
    ChorvaneChannel.createFrom({ id: 'chn_raid', name: 'Raid-Planung', type: 'voice' }),
  ],
  com_halvenkor: [
    ChorvaneChannel.createFrom({ id: 'chn_hilfe', name: 'Hilfe & Support', type: 'stage' }),
  ],
};

const mara = ChorvaneParticipant.createFrom({
  participant_session_id: 'vps_mara',
  display_name: 'Mara',
  device_role: 'primary',
  primary: true,
  server_muted: true,
  self_deafened: true,
});
const anonymous = ChorvaneParticipant.createFrom({
  participant_session_id: 'vps_anon',
  device_role: 'companion',
  self_muted: true,
});

function joinAnswer(runtime_contract = 'chorvane-rtc/1', provider = 'livekit') {
  return ChorvaneJoin.createFrom({
    runtime_contract,
    voice_session_id: 'vs_1',
    participant_session_id: 'vps_me',
    media: { provider, server_url: 'wss://media.test', participant_token: 'lk_join' },
    resume_token: 'rt_1',
  });
}

function resumeAnswer(token: string) {
  return ChorvaneResume.createFrom({
    rtc: { url: 'wss://media-2.test', participant_token: `lk_${token}` },
    resume_token: token,
    heartbeat_interval_seconds: 15,
  });
}

const beat = (seconds: number) =>
  ChorvaneHeartbeat.createFrom({ next_heartbeat_in_seconds: seconds });

const advance = (ms: number) => act(() => vi.advanceTimersByTimeAsync(ms));
const flush = () => advance(0);

function button(name: string | RegExp) {
  return screen.getByRole('button', { name });
}

async function click(name: string | RegExp) {
  fireEvent.click(button(name));
  await flush();
}

async function renderPage() {
  const view = render(<VoicePage />);
  await flush();
  return view;
}

async function joinChannel() {
  await renderPage();
  await click('Sprachkanal beitreten');
}

beforeEach(() => {
  vi.useFakeTimers();
  resetMedia();
  voice.Overview.mockResolvedValue(overview());
  voice.Channels.mockImplementation(async (id) => channelsOf[id] ?? []);
  voice.Participants.mockResolvedValue([mara]);
  voice.Join.mockResolvedValue(joinAnswer());
  voice.Heartbeat.mockResolvedValue(beat(15));
  voice.SetState.mockResolvedValue(undefined);
  voice.Resume.mockResolvedValue(resumeAnswer('rt_2'));
  voice.Leave.mockResolvedValue(undefined);
});

afterEach(() => {
  vi.useRealTimers();
});

describe('VoicePage overview', () => {
  it('shows the communities and the first community with its channels', async () => {
    await renderPage();

    expect(screen.getByTestId('voice-state')).toHaveTextContent('Chorvane bereit');
    expect(screen.getByTestId('voice-state')).toHaveTextContent('Region eu-central');
    const communities = screen.getByRole('navigation', { name: 'Communitys' });
    expect(communities).toHaveTextContent('2 Communitys');
    expect(within(communities).getByRole('button', { name: /Wikinger-Runde/ })).toHaveAttribute(
      'aria-pressed',
      'true',
    );
    expect(
      within(communities).getByRole('button', { name: /Halvenkor Community/ }),
    ).toHaveTextContent('Mitglied');

    const channels = screen.getByRole('list', { name: 'Sprachkanäle' });
    const [lager, raid] = within(channels).getAllByRole('listitem');
    expect(lager).toHaveTextContent('LagerfeuerSprachkanal1 / 10 Teilnehmer');
    expect(within(lager).getByRole('button')).toHaveTextContent('Ausgewählt');
    expect(raid).toHaveTextContent('— Teilnehmer');
    expect(within(raid).getByRole('button')).toHaveTextContent('Auswählen');
    expect(screen.getByRole('heading', { name: 'Wikinger-Runde' })).toBeInTheDocument();
    expect(screen.getByText('Owner', { selector: '.badge' })).toBeInTheDocument();

    expect(screen.getByRole('heading', { name: 'Lagerfeuer' })).toBeInTheDocument();
    expect(screen.getByTestId('voice-connection')).toHaveTextContent('Nicht verbunden');
    expect(button('Sprachkanal beitreten')).toBeEnabled();
    expect(voice.Participants).toHaveBeenCalledWith('chn_lager');

    fireEvent.click(within(communities).getByRole('button', { name: /Halvenkor Community/ }));
    await flush();
    expect(voice.Channels).toHaveBeenLastCalledWith('com_halvenkor');
    expect(screen.getByText('Chorvane Community')).toBeInTheDocument();
    expect(screen.getByRole('heading', { name: 'Hilfe & Support' })).toBeInTheDocument();
    expect(screen.getByRole('list', { name: 'Sprachkanäle' })).toHaveTextContent('stage');
  });

  it('keeps joining and channel choice closed while Chorvane is not ready', async () => {
    voice.Overview.mockResolvedValue(overview({ ready: false, region: null }));
    await renderPage();

    expect(screen.getByTestId('voice-state')).toHaveTextContent('Chorvane nicht bereit');
    expect(screen.getByTestId('voice-state')).toHaveTextContent('Kein aktiver Sprachstandort');
    expect(button('Sprachkanal beitreten')).toBeDisabled();
    expect(button('Auswählen')).toBeDisabled();
    fireEvent.click(button('Sprachkanal beitreten'));
    expect(voice.Join).not.toHaveBeenCalled();
  });

  it('shows the loading state, then a failed overview until it is closed', async () => {
    let fail: (failure: Error) => void = () => {};
    voice.Overview.mockReturnValue(new Promise((_, reject) => (fail = reject)));
    render(<VoicePage />);
    expect(screen.getByRole('status')).toHaveTextContent('Chorvane wird geladen …');

    fail(new Error('chorvane status request: AUTH_REQUIRED'));
    await flush();
    expect(screen.getByRole('alert')).toHaveTextContent('AUTH_REQUIRED');
    expect(screen.getByRole('navigation', { name: 'Communitys' })).toHaveTextContent(
      '0 Communitys',
    );
    expect(screen.getByText('Community auswählen')).toBeInTheDocument();

    await click('Schließen');
    expect(screen.queryByRole('alert')).not.toBeInTheDocument();
  });

  it('polls the selected channel\u2019s participants every five seconds', async () => {
    await renderPage();
    expect(voice.Participants).toHaveBeenCalledTimes(1);
    await advance(4999);
    expect(voice.Participants).toHaveBeenCalledTimes(1);
    await advance(1);
    expect(voice.Participants).toHaveBeenCalledTimes(2);

    voice.Participants.mockRejectedValue(new Error('chorvane participants: boom'));
    await advance(5000);
    expect(screen.queryByRole('alert')).not.toBeInTheDocument();
  });
});

describe('VoicePage join', () => {
  it('joins with the chosen mode and flags and connects the media room', async () => {
    await renderPage();
    fireEvent.click(button('Takeover'));
    fireEvent.click(screen.getByRole('checkbox', { name: 'Beim Beitritt stumm' }));
    await click('Sprachkanal beitreten');

    expect(voice.Join).toHaveBeenCalledWith('chn_lager', 'takeover', true, false);
    expect(rooms).toHaveLength(1);
    expect(rooms[0].connectedWith).toEqual({ serverUrl: 'wss://media.test', token: 'lk_join' });
    expect(rooms[0].microphone).toEqual([false]);
    expect(screen.getByTestId('voice-connection')).toHaveTextContent('Verbunden');
    expect(button('Mikrofon aus')).toHaveAttribute('aria-pressed', 'true');
    expect(button('Audio an')).toBeInTheDocument();
    expect(screen.queryByRole('button', { name: 'Resume' })).not.toBeInTheDocument();
    expect(voice.Participants).toHaveBeenCalledTimes(2);
    expect(button('Auswählen')).toBeDisabled();

    const participants = screen.getByRole('list', { name: 'Teilnehmer' });
    expect(participants).toHaveTextContent('MaraPrimary · Server-MuteTaub');
  });

  it('names unnamed participants and shows their device role', async () => {
    voice.Participants.mockResolvedValue([anonymous]);
    await joinChannel();
    expect(screen.getByRole('list', { name: 'Teilnehmer' })).toHaveTextContent(
      'NChorvane NutzercompanionStumm',
    );
  });

  it.each([
    {
      what: 'another runtime contract',
      setup: () => voice.Join.mockResolvedValue(joinAnswer('chorvane-rtc/2')),
      shown: 'CHORVANE_RUNTIME_CONTRACT_UNSUPPORTED',
      left: true,
      roomCount: 0,
    },
    {
      what: 'another media provider',
      setup: () => voice.Join.mockResolvedValue(joinAnswer('chorvane-rtc/1', 'janus')),
      shown: 'CHORVANE_RUNTIME_CONTRACT_UNSUPPORTED',
      left: true,
      roomCount: 0,
    },
    {
      what: 'a failed media connection',
      setup: () => {
        roomSetup.connectFailure = new Error('could not establish signal connection: Failed');
      },
      shown: 'Failed',
      left: true,
      roomCount: 1,
    },
    {
      what: 'a refused join',
      setup: () =>
        voice.Join.mockRejectedValue(new Error('chorvane join: VOICE_CHANNEL_FULL: Voll.')),
      shown: 'VOICE_CHANNEL_FULL: Voll.',
      left: false,
      roomCount: 0,
    },
  ])('after $what ends the participation and shows the error', async (row) => {
    row.setup();
    await joinChannel();

    if (row.left) expect(voice.Leave).toHaveBeenCalledWith('vps_me');
    else expect(voice.Leave).not.toHaveBeenCalled();
    expect(rooms).toHaveLength(row.roomCount);
    for (const room of rooms) expect(room.disconnects).toBeGreaterThan(0);
    expect(screen.getByRole('alert')).toHaveTextContent(row.shown);
    expect(screen.getByTestId('voice-connection')).toHaveTextContent('Nicht verbunden');
    expect(button('Sprachkanal beitreten')).toBeEnabled();

    await advance(60_000);
    expect(voice.Heartbeat).not.toHaveBeenCalled();
  });

  it('shows the waiting button while the join runs', async () => {
    let answer: (join: ChorvaneJoin) => void = () => {};
    voice.Join.mockReturnValue(new Promise((resolve) => (answer = resolve)));
    await renderPage();
    await click('Sprachkanal beitreten');
    expect(button('Verbindung wird hergestellt …')).toBeDisabled();
    fireEvent.click(button('Verbindung wird hergestellt …'));
    expect(voice.Join).toHaveBeenCalledTimes(1);

    answer(joinAnswer());
    await flush();
    expect(screen.getByTestId('voice-connection')).toHaveTextContent('Verbunden');
  });
});

describe('VoicePage heartbeats and resume', () => {
  it('beats on the platform\u2019s schedule and resumes after a failed beat', async () => {
    await joinChannel();
    await advance(14_999);
    expect(voice.Heartbeat).not.toHaveBeenCalled();

    voice.Heartbeat.mockResolvedValueOnce(beat(2));
    await advance(1);
    expect(voice.Heartbeat).toHaveBeenCalledWith('vps_me');

    voice.Heartbeat.mockResolvedValueOnce(beat(30));
    await advance(5000);
    expect(voice.Heartbeat).toHaveBeenCalledTimes(2);

    voice.Heartbeat.mockRejectedValueOnce(new Error('chorvane heartbeat: VOICE_SESSION_EXPIRED'));
    await advance(29_999);
    expect(voice.Heartbeat).toHaveBeenCalledTimes(2);
    await advance(1);
    expect(voice.Heartbeat).toHaveBeenCalledTimes(3);
    expect(voice.Resume).toHaveBeenCalledWith('vps_me', 'rt_1');
    expect(rooms).toHaveLength(2);
    expect(rooms[0].disconnects).toBe(1);
    expect(rooms[1].connectedWith).toEqual({ serverUrl: 'wss://media-2.test', token: 'lk_rt_2' });
    expect(screen.getByTestId('voice-connection')).toHaveTextContent('Verbunden');
    expect(screen.queryByRole('alert')).not.toBeInTheDocument();

    // The next resume uses the token of the last one.
    voice.Heartbeat.mockRejectedValueOnce(new Error('chorvane heartbeat: down'));
    voice.Resume.mockResolvedValueOnce(resumeAnswer('rt_3'));
    await advance(15_000);
    expect(voice.Heartbeat).toHaveBeenCalledTimes(4);
    expect(voice.Resume).toHaveBeenLastCalledWith('vps_me', 'rt_2');
  });

  it('keeps the participation when a resume fails, and beats on', async () => {
    await joinChannel();
    voice.Heartbeat.mockRejectedValueOnce(new Error('chorvane heartbeat: down'));
    voice.Resume.mockRejectedValueOnce(
      new Error('chorvane resume: VOICE_RESUME_TOKEN_INVALID: ungültig'),
    );
    await advance(15_000);

    expect(screen.getByRole('alert')).toHaveTextContent('VOICE_RESUME_TOKEN_INVALID: ungültig');
    expect(screen.getByTestId('voice-connection')).toHaveTextContent('Nicht verbunden');
    expect(button('Resume')).toBeEnabled();
    expect(button('Verlassen')).toBeInTheDocument();

    await advance(15_000);
    expect(voice.Heartbeat).toHaveBeenCalledTimes(2);
  });

  it('shows a dropped media connection as reconnecting until the user resumes', async () => {
    await joinChannel();
    rooms[0].drop();
    expect(screen.getByTestId('voice-connection')).toHaveTextContent('Wiederverbinden');
    expect(rooms).toHaveLength(1);

    await click('Resume');
    expect(voice.Resume).toHaveBeenCalledWith('vps_me', 'rt_1');
    expect(screen.getByTestId('voice-connection')).toHaveTextContent('Verbunden');
  });
});

describe('VoicePage while joined', () => {
  it('leaves without showing its own disconnect as reconnecting, and stops beating', async () => {
    await joinChannel();
    const polled = voice.Participants.mock.calls.length;
    await click('Verlassen');

    expect(voice.Leave).toHaveBeenCalledWith('vps_me');
    expect(rooms[0].disconnects).toBe(1);
    expect(screen.getByTestId('voice-connection')).toHaveTextContent('Nicht verbunden');
    expect(button('Sprachkanal beitreten')).toBeEnabled();
    expect(voice.Participants.mock.calls.length).toBe(polled + 1);

    await advance(60_000);
    expect(voice.Heartbeat).not.toHaveBeenCalled();
  });

  it('mutes and deafens through the platform and the media room', async () => {
    await joinChannel();
    const audio = rooms[0].subscribe();
    await click('Mikrofon an');
    expect(voice.SetState).toHaveBeenLastCalledWith('vps_me', true, false);
    expect(rooms[0].microphone).toEqual([true, false]);
    expect(button('Mikrofon aus')).toHaveAttribute('aria-pressed', 'true');

    await click('Audio an');
    expect(voice.SetState).toHaveBeenLastCalledWith('vps_me', true, true);
    expect(button('Audio aus')).toHaveAttribute('aria-pressed', 'true');
    const [element] = audio.detach();
    expect(element.muted).toBe(true);
    expect(document.querySelector('.voice-audio')).toContainElement(element);

    voice.SetState.mockRejectedValueOnce(new Error('chorvane state: VOICE_SESSION_NOT_FOUND'));
    await click('Mikrofon aus');
    expect(screen.getByRole('alert')).toHaveTextContent('VOICE_SESSION_NOT_FOUND');
    expect(button('Mikrofon aus')).toBeInTheDocument();
    // Every accepted state change sets the microphone to match; the refused one did not.
    expect(rooms[0].microphone).toEqual([true, false, false]);
  });

  it('never switches the microphone of a companion device', async () => {
    await renderPage();
    fireEvent.click(button('Companion'));
    await click('Sprachkanal beitreten');
    expect(voice.Join).toHaveBeenCalledWith('chn_lager', 'companion', false, false);

    await click('Mikrofon an');
    await click('Mikrofon aus');
    expect(voice.SetState).toHaveBeenCalledTimes(2);
    expect(rooms[0].microphone).toEqual([]);
  });

  it('deafens at join when asked to', async () => {
    await renderPage();
    fireEvent.click(screen.getByRole('checkbox', { name: 'Beim Beitritt taub' }));
    await click('Sprachkanal beitreten');
    expect(voice.Join).toHaveBeenCalledWith('chn_lager', 'primary', false, true);
    rooms[0].subscribe();
    expect(document.querySelector<HTMLAudioElement>('.voice-audio audio')?.muted).toBe(true);
  });

  it('lists the system\u2019s devices and switches to a chosen one', async () => {
    const devices = [
      { kind: 'audioinput', deviceId: 'mic-1', label: 'Headset' },
      { kind: 'audioinput', deviceId: 'mic-2', label: '' },
      { kind: 'audiooutput', deviceId: 'out-1', label: '' },
    ];
    Object.defineProperty(navigator, 'mediaDevices', {
      configurable: true,
      value: { enumerateDevices: () => Promise.resolve(devices) },
    });
    try {
      await joinChannel();
      const microphone = screen.getByRole('combobox', { name: 'Mikrofon' });
      const output = screen.getByRole('combobox', { name: 'Ausgabe' });
      expect(
        within(microphone)
          .getAllByRole('option')
          .map((o) => o.textContent),
      ).toEqual(['Systemstandard', 'Headset', 'Mikrofon 2']);
      expect(
        within(output)
          .getAllByRole('option')
          .map((o) => o.textContent),
      ).toEqual(['Systemstandard', 'Ausgabe 1']);

      fireEvent.change(microphone, { target: { value: 'mic-2' } });
      await flush();
      expect(rooms[0].devices).toEqual([['audioinput', 'mic-2']]);
      expect(microphone).toHaveValue('mic-2');

      fireEvent.change(microphone, { target: { value: '' } });
      await flush();
      expect(rooms[0].devices).toHaveLength(1);
      expect(microphone).toHaveValue('mic-2');
    } finally {
      Reflect.deleteProperty(navigator, 'mediaDevices');
    }
  });
});

describe('VoicePage leaving the section', () => {
  it('drops the room and stops every timer without leaving on the platform', async () => {
    const view = await renderPage();
    await click('Sprachkanal beitreten');
    const polled = voice.Participants.mock.calls.length;

    view.unmount();
    await flush();
    expect(rooms[0].disconnects).toBe(1);
    expect(voice.Leave).not.toHaveBeenCalled();

    await advance(60_000);
    expect(voice.Heartbeat).not.toHaveBeenCalled();
    expect(voice.Participants).toHaveBeenCalledTimes(polled);
  });

  it('does not connect a join that answers after the section was left', async () => {
    let answer: (join: ChorvaneJoin) => void = () => {};
    voice.Join.mockReturnValue(new Promise((resolve) => (answer = resolve)));
    const view = await renderPage();
    await click('Sprachkanal beitreten');
    view.unmount();

    answer(joinAnswer());
    await flush();
    expect(rooms).toHaveLength(0);
    await advance(60_000);
    expect(voice.Heartbeat).not.toHaveBeenCalled();
  });
});
