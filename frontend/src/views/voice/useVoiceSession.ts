import { useCallback, useEffect, useLayoutEffect, useRef, useState, type RefObject } from 'react';
import type { ChorvaneJoin } from '../../bridge/generated/records';
import * as VoiceService from '../../bridge/generated/VoiceService';
import { listAudioDevices, noAudioDevices, type AudioDevices } from './audioDevices';
import type { AudioDeviceKind } from './media';
import { MediaConnection } from './mediaConnection';
import {
  checkJoinContract,
  firstHeartbeatMs,
  heartbeatRetryMs,
  nextHeartbeatMs,
  voiceErrorText,
  type ConnectionState,
  type DeviceMode,
} from './voiceRules';

export interface VoiceSession {
  joining: boolean;
  /** A resume is running; another one would only repeat it. */
  resuming: boolean;
  joinResult: ChorvaneJoin | null;
  mode: DeviceMode;
  setMode: (mode: DeviceMode) => void;
  muted: boolean;
  setMuted: (muted: boolean) => void;
  deafened: boolean;
  setDeafened: (deafened: boolean) => void;
  connection: ConnectionState;
  devices: AudioDevices;
  chosenDevices: Record<AudioDeviceKind, string>;
  join: () => void;
  leave: () => void;
  toggleMuted: () => void;
  toggleDeafened: () => void;
  resume: () => void;
  chooseDevice: (kind: AudioDeviceKind, deviceId: string) => void;
}

interface SessionOptions {
  channelId: string | null;
  ready: boolean;
  reloadParticipants: () => void;
  setError: (text: string) => void;
  /** The hidden element that holds the remote audio elements. */
  audioHolder: RefObject<HTMLElement | null>;
}

// What outlives renders: the participation's credentials and the flags that
// tell the room's events and late answers what the user did meanwhile.
interface Participation {
  id: string;
  resumeToken: string;
  mode: DeviceMode;
  leaving: boolean;
  joining: boolean;
  resuming: boolean;
  active: boolean;
}

function ignore(): void {}

/** Joining a channel, the live media connection and keeping the participation alive. */
export function useVoiceSession({
  channelId,
  ready,
  reloadParticipants,
  setError,
  audioHolder,
}: SessionOptions): VoiceSession {
  const [joining, setJoining] = useState(false);
  const [resuming, setResuming] = useState(false);
  const [joinResult, setJoinResult] = useState<ChorvaneJoin | null>(null);
  const [mode, setMode] = useState<DeviceMode>('primary');
  const [muted, setMuted] = useState(false);
  const [deafened, setDeafened] = useState(false);
  const [connection, setConnection] = useState<ConnectionState>('idle');
  const [devices, setDevices] = useState<AudioDevices>(noAudioDevices);
  const [chosenDevices, setChosenDevices] = useState<Record<AudioDeviceKind, string>>({
    audioinput: '',
    audiooutput: '',
  });

  const participation = useRef<Participation>({
    id: '',
    resumeToken: '',
    mode: 'primary',
    leaving: false,
    joining: false,
    resuming: false,
    active: true,
  });
  const latest = useRef({ channelId, ready, mode, muted, deafened });
  useLayoutEffect(() => {
    latest.current = { channelId, ready, mode, muted, deafened };
  });

  const [media] = useState(() => new MediaConnection());

  // Leaving the section drops the room; the platform ends the participation by its timeout.
  useEffect(() => {
    const state = participation.current;
    state.active = true;
    // Nothing is retried automatically: the user resumes, or a failed heartbeat does.
    media.bind(audioHolder.current, () => {
      if (!state.leaving && state.id) setConnection('reconnecting');
    });
    return () => {
      state.active = false;
      state.leaving = true;
      void media.disconnect();
    };
  }, [media, audioHolder]);

  const refreshDevices = useCallback(async () => {
    const listed = await listAudioDevices().catch(() => null);
    if (listed && participation.current.active) setDevices(listed);
  }, []);

  const connectMedia = useCallback(
    async (serverUrl: string, token: string, joinMode: DeviceMode, joinMuted: boolean) => {
      const kept = await media.connect(serverUrl, token, joinMode, joinMuted);
      if (!kept || !participation.current.active) return;
      setConnection('connected');
      await refreshDevices();
    },
    [media, refreshDevices],
  );

  const join = useCallback(async () => {
    const state = participation.current;
    const { channelId: channel, ready: canJoin, mode: joinMode, muted: joinMuted } = latest.current;
    const joinDeafened = latest.current.deafened;
    if (!channel || state.joining || !canJoin) return;
    state.joining = true;
    state.leaving = false;
    setJoining(true);
    setError('');
    let sessionId = '';
    try {
      const result = await VoiceService.Join(channel, joinMode, joinMuted, joinDeafened);
      sessionId = result.participant_session_id;
      if (!state.active) return;
      checkJoinContract(result);
      state.id = sessionId;
      state.resumeToken = result.resume_token;
      state.mode = joinMode;
      setJoinResult(result);
      media.applyDeafen(joinDeafened);
      await connectMedia(
        result.media.server_url,
        result.media.participant_token,
        joinMode,
        joinMuted,
      );
      reloadParticipants();
    } catch (failure) {
      if (!state.active) return;
      // The platform already holds a participation for this device: end it before reporting.
      if (sessionId) await VoiceService.Leave(sessionId).catch(ignore);
      await media.disconnect();
      setError(voiceErrorText(failure));
      setJoinResult(null);
      state.id = '';
      state.resumeToken = '';
      setConnection('idle');
    } finally {
      state.joining = false;
      setJoining(false);
    }
  }, [media, connectMedia, reloadParticipants, setError]);

  const leave = useCallback(async () => {
    const state = participation.current;
    state.leaving = true;
    const sessionId = state.id;
    state.id = '';
    state.resumeToken = '';
    setJoinResult(null);
    setConnection('idle');
    await media.disconnect();
    if (sessionId) await VoiceService.Leave(sessionId).catch(ignore);
    if (state.active) reloadParticipants();
  }, [media, reloadParticipants]);

  const changeState = useCallback(
    async (nextMuted: boolean, nextDeafened: boolean) => {
      const state = participation.current;
      if (!state.id) return;
      try {
        await VoiceService.SetState(state.id, nextMuted, nextDeafened);
        if (!state.active) return;
        setMuted(nextMuted);
        setDeafened(nextDeafened);
        media.applyDeafen(nextDeafened);
        await media.matchMicrophone(state.mode, nextMuted);
      } catch (failure) {
        if (state.active) setError(voiceErrorText(failure));
      }
    },
    [media, setError],
  );

  const resume = useCallback(async () => {
    const state = participation.current;
    const { id, resumeToken } = state;
    if (!id || !resumeToken || state.resuming) return;
    state.resuming = true;
    setResuming(true);
    setConnection('reconnecting');
    try {
      const resumed = await VoiceService.Resume(id, resumeToken);
      if (!state.active || state.id !== id) return;
      state.resumeToken = resumed.resume_token;
      await connectMedia(
        resumed.rtc.url,
        resumed.rtc.participant_token,
        state.mode,
        latest.current.muted,
      );
    } catch (failure) {
      // The participation stays: the heartbeats go on and a later failed beat resumes again.
      if (!state.active || state.id !== id) return;
      setError(voiceErrorText(failure));
      setConnection('idle');
    } finally {
      state.resuming = false;
      setResuming(false);
    }
  }, [connectMedia, setError]);

  const beatingFor = joinResult ? joinResult.participant_session_id : null;
  useEffect(() => {
    if (beatingFor === null) return;
    let stopped = false;
    let timer: ReturnType<typeof setTimeout> | undefined;
    const schedule = (delayMs: number) => {
      timer = setTimeout(() => void beat(), delayMs);
    };
    const beat = async () => {
      try {
        const answer = await VoiceService.Heartbeat(beatingFor);
        if (!stopped) schedule(nextHeartbeatMs(answer.next_heartbeat_in_seconds));
      } catch {
        if (stopped) return;
        void resume();
        schedule(heartbeatRetryMs);
      }
    };
    schedule(firstHeartbeatMs);
    return () => {
      stopped = true;
      clearTimeout(timer);
    };
  }, [beatingFor, resume]);

  const chooseDevice = useCallback(
    async (kind: AudioDeviceKind, deviceId: string) => {
      if (!deviceId || !media.hasRoom) return;
      try {
        await media.switchDevice(kind, deviceId);
        if (participation.current.active) {
          setChosenDevices((chosen) => ({ ...chosen, [kind]: deviceId }));
        }
      } catch (failure) {
        if (participation.current.active) setError(voiceErrorText(failure));
      }
    },
    [media, setError],
  );

  const toggleMuted = useCallback(
    () => void changeState(!latest.current.muted, latest.current.deafened),
    [changeState],
  );
  const toggleDeafened = useCallback(
    () => void changeState(latest.current.muted, !latest.current.deafened),
    [changeState],
  );

  return {
    joining,
    resuming,
    joinResult,
    mode,
    setMode,
    muted,
    setMuted,
    deafened,
    setDeafened,
    connection,
    devices,
    chosenDevices,
    join: () => void join(),
    leave: () => void leave(),
    toggleMuted,
    toggleDeafened,
    resume: () => void resume(),
    chooseDevice: (kind, deviceId) => void chooseDevice(kind, deviceId),
  };
}
