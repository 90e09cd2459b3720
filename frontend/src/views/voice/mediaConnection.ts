import { createRoom, type AudioDeviceKind, type MediaRoom, type MediaTrack } from './media';
import type { DeviceMode } from './voiceRules';

function ignore(): void {}

/** A companion device listens only: its microphone is never switched from here. */
function microphoneFor(mode: DeviceMode, muted: boolean): boolean | null {
  return mode === 'companion' ? null : !muted;
}

/**
 * The media side of a voice participation: at most one room, the remote audio
 * elements in the page's hidden holder, and the deafened flag they follow.
 */
export class MediaConnection {
  // The room being connected or connected; events of any other room are stale.
  private room: MediaRoom | null = null;
  private connected = false;
  // Counts connects and disconnects, so a connect that was overtaken notices it.
  private attempt = 0;
  private deafened = false;
  private holder: HTMLElement | null = null;
  private onDropped: () => void = ignore;

  /**
   * Where the remote audio elements go, and whom to tell when the connected
   * room goes away without a disconnect from here.
   */
  bind(holder: HTMLElement | null, onDropped: () => void): void {
    this.holder = holder;
    this.onDropped = onDropped;
  }

  get hasRoom(): boolean {
    return this.connected;
  }

  /**
   * Replaces any previous room with a connected one. Resolves false when
   * another connect or a disconnect overtook this one; its room is closed again.
   */
  async connect(
    serverUrl: string,
    participantToken: string,
    mode: DeviceMode,
    muted: boolean,
  ): Promise<boolean> {
    const attempt = ++this.attempt;
    await this.release();
    if (attempt !== this.attempt) return false;
    const room: MediaRoom = createRoom({
      trackSubscribed: (track) => {
        if (this.room === room) this.attach(track);
      },
      trackUnsubscribed: (track) => {
        for (const element of track.detach()) element.remove();
      },
      disconnected: () => {
        if (this.room === room && this.connected) this.onDropped();
      },
    });
    this.room = room;
    try {
      await room.connect(serverUrl, participantToken);
      if (this.room !== room) {
        await room.disconnect().catch(ignore);
        return false;
      }
      await room.startAudio().catch(ignore);
      const microphone = microphoneFor(mode, muted);
      if (microphone !== null) await room.setMicrophoneEnabled(microphone);
    } catch (failure) {
      const current = this.room === room;
      if (current) this.forget();
      await room.disconnect().catch(ignore);
      if (!current) return false;
      throw failure;
    }
    if (this.room !== room) {
      await room.disconnect().catch(ignore);
      return false;
    }
    this.connected = true;
    return true;
  }

  /** Leaves the room, if any; failures are of no interest to the caller. */
  async disconnect(): Promise<void> {
    this.attempt += 1;
    await this.release();
  }

  private async release(): Promise<void> {
    const room = this.room;
    if (!room) return;
    this.forget();
    await room.disconnect().catch(ignore);
  }

  /** Mutes or unmutes every remote audio element, now and for those attached later. */
  applyDeafen(deafened: boolean): void {
    this.deafened = deafened;
    for (const element of this.audioElements()) element.muted = deafened;
  }

  async matchMicrophone(mode: DeviceMode, muted: boolean): Promise<void> {
    const microphone = microphoneFor(mode, muted);
    if (this.room && this.connected && microphone !== null) {
      await this.room.setMicrophoneEnabled(microphone);
    }
  }

  async switchDevice(kind: AudioDeviceKind, deviceId: string): Promise<void> {
    if (this.room && this.connected) await this.room.switchActiveDevice(kind, deviceId);
  }

  private forget(): void {
    this.room = null;
    this.connected = false;
    for (const element of this.audioElements()) element.remove();
  }

  private attach(track: MediaTrack): void {
    if (track.kind !== 'audio') return;
    const element = track.attach();
    element.autoplay = true;
    element.muted = this.deafened;
    this.holder?.append(element);
  }

  private audioElements(): HTMLMediaElement[] {
    return Array.from(this.holder?.querySelectorAll('audio') ?? []);
  }
}
