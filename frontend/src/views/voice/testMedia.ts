import { act } from '@testing-library/react';
import type { AudioDeviceKind, MediaRoom, MediaRoomEvents, MediaTrack } from './media';

// A stand-in for './media' in the voice tests: mock the module with
// `mediaMock`, steer the next rooms through `roomSetup` and inspect `rooms`.

export interface RoomSetup {
  /** Connects wait for it while set. */
  connectGate: Promise<void> | null;
  connectFailure: Error | null;
  microphoneFailure: Error | null;
  startAudioFailure: Error | null;
}

export const roomSetup: RoomSetup = {
  connectGate: null,
  connectFailure: null,
  microphoneFailure: null,
  startAudioFailure: null,
};

export class FakeRoom implements MediaRoom {
  connectedWith: { serverUrl: string; token: string } | null = null;
  /** Every microphone switch, in order. */
  microphone: boolean[] = [];
  devices: [AudioDeviceKind, string][] = [];
  disconnects = 0;

  constructor(private readonly events: MediaRoomEvents) {}

  async connect(serverUrl: string, token: string): Promise<void> {
    await roomSetup.connectGate;
    if (roomSetup.connectFailure) throw roomSetup.connectFailure;
    this.connectedWith = { serverUrl, token };
  }

  async startAudio(): Promise<void> {
    if (roomSetup.startAudioFailure) throw roomSetup.startAudioFailure;
  }

  async setMicrophoneEnabled(enabled: boolean): Promise<void> {
    if (roomSetup.microphoneFailure) throw roomSetup.microphoneFailure;
    this.microphone.push(enabled);
  }

  async switchActiveDevice(kind: AudioDeviceKind, deviceId: string): Promise<void> {
    this.devices.push([kind, deviceId]);
  }

  async disconnect(): Promise<void> {
    this.disconnects += 1;
    this.events.disconnected();
  }

  /** A remote participant's track arrives; returns it so it can leave again. */
  subscribe(kind = 'audio'): MediaTrack {
    const elements: HTMLMediaElement[] = [];
    const track: MediaTrack = {
      kind,
      attach: () => {
        const element = document.createElement(kind === 'audio' ? 'audio' : 'video');
        elements.push(element);
        return element;
      },
      detach: () => elements.splice(0),
    };
    act(() => this.events.trackSubscribed(track));
    return track;
  }

  unsubscribe(track: MediaTrack): void {
    act(() => this.events.trackUnsubscribed(track));
  }

  /** The media server goes away on its own. */
  drop(): void {
    act(() => this.events.disconnected());
  }
}

export const rooms: FakeRoom[] = [];

export function resetMedia(): void {
  rooms.length = 0;
  roomSetup.connectGate = null;
  roomSetup.connectFailure = null;
  roomSetup.microphoneFailure = null;
  roomSetup.startAudioFailure = null;
}

export const mediaMock = {
  createRoom(events: MediaRoomEvents): MediaRoom {
    const room = new FakeRoom(events);
    rooms.push(room);
    return room;
  },
};
