import { Room, RoomEvent, type RemoteTrack } from 'livekit-client';

// The only module that knows the media library: the voice view reaches the
// media server through exactly these operations, so its logic can be tested
// with a stand-in for this module.

export type AudioDeviceKind = 'audioinput' | 'audiooutput';

/** A remote track as the view handles it. */
export interface MediaTrack {
  /** "audio", "video" or "unknown". */
  readonly kind: string;
  /** Attaches the track to a new media element and returns it. */
  attach(): HTMLMediaElement;
  /** Detaches the track from every element it was attached to and returns them. */
  detach(): HTMLMediaElement[];
}

export interface MediaRoomEvents {
  trackSubscribed(track: MediaTrack): void;
  trackUnsubscribed(track: MediaTrack): void;
  disconnected(): void;
}

export interface MediaRoom {
  connect(serverUrl: string, participantToken: string): Promise<void>;
  /** Starts playback of remote audio; the web view may refuse it. */
  startAudio(): Promise<void>;
  setMicrophoneEnabled(enabled: boolean): Promise<void>;
  switchActiveDevice(kind: AudioDeviceKind, deviceId: string): Promise<void>;
  /** Leaves the room and stops the local tracks. */
  disconnect(): Promise<void>;
}

function mediaTrack(track: RemoteTrack): MediaTrack {
  return {
    kind: track.kind,
    attach: () => track.attach(),
    detach: () => track.detach(),
  };
}

/** A new room that streams adaptively, leaves when the page goes away and reports to `events`. */
export function createRoom(events: MediaRoomEvents): MediaRoom {
  const room = new Room({ adaptiveStream: true, disconnectOnPageLeave: true });
  room.on(RoomEvent.TrackSubscribed, (track) => events.trackSubscribed(mediaTrack(track)));
  room.on(RoomEvent.TrackUnsubscribed, (track) => events.trackUnsubscribed(mediaTrack(track)));
  room.on(RoomEvent.Disconnected, () => events.disconnected());
  return {
    connect: (serverUrl, participantToken) => room.connect(serverUrl, participantToken),
    startAudio: () => room.startAudio(),
    async setMicrophoneEnabled(enabled) {
      await room.localParticipant.setMicrophoneEnabled(enabled);
    },
    async switchActiveDevice(kind, deviceId) {
      await room.switchActiveDevice(kind, deviceId);
    },
    disconnect: () => room.disconnect(true),
  };
}
