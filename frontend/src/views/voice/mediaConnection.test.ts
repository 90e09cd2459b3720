import { beforeEach, describe, expect, it, vi } from 'vitest';
import { MediaConnection } from './mediaConnection';
import { resetMedia, rooms, roomSetup } from './testMedia';

vi.mock('./media', async () => (await import('./testMedia')).mediaMock);

let holder: HTMLDivElement;
let dropped: ReturnType<typeof vi.fn>;
let media: MediaConnection;

beforeEach(() => {
  resetMedia();
  holder = document.createElement('div');
  dropped = vi.fn();
  media = new MediaConnection();
  media.bind(holder, dropped);
});

const audioIn = () => Array.from(holder.querySelectorAll('audio'));

describe('MediaConnection', () => {
  it('connects, starts audio and follows the microphone rule of the mode', async () => {
    const cases = [
      { mode: 'primary', muted: false, microphone: [true] },
      { mode: 'takeover', muted: true, microphone: [false] },
      { mode: 'companion', muted: false, microphone: [] },
    ] as const;
    for (const { mode, muted, microphone } of cases) {
      expect(await media.connect('wss://media', 'token-1', mode, muted)).toBe(true);
      expect(rooms.at(-1)?.connectedWith).toEqual({ serverUrl: 'wss://media', token: 'token-1' });
      expect(rooms.at(-1)?.microphone).toEqual(microphone);
    }
    // Each connect replaced the room before it.
    expect(rooms.map((room) => room.disconnects)).toEqual([1, 1, 0]);
    expect(dropped).not.toHaveBeenCalled();
  });

  it('never switches the microphone of a companion device', async () => {
    await media.connect('wss://media', 'token', 'companion', true);
    await media.matchMicrophone('companion', false);
    await media.matchMicrophone('companion', true);
    expect(rooms[0].microphone).toEqual([]);

    await media.connect('wss://media', 'token', 'primary', true);
    await media.matchMicrophone('primary', false);
    expect(rooms[1].microphone).toEqual([false, true]);
  });

  it('ignores a refused audio start but fails on a refused microphone, closing the room', async () => {
    roomSetup.startAudioFailure = new Error('NotAllowedError');
    expect(await media.connect('wss://media', 'token', 'primary', false)).toBe(true);
    expect(media.hasRoom).toBe(true);

    roomSetup.microphoneFailure = new Error('Permission denied');
    await expect(media.connect('wss://media', 'token', 'primary', false)).rejects.toThrow(
      'Permission denied',
    );
    expect(rooms[1].disconnects).toBe(1);
    expect(media.hasRoom).toBe(false);
    expect(dropped).not.toHaveBeenCalled();
  });

  it('mutes remote audio that already plays and audio that arrives later when deafened', async () => {
    await media.connect('wss://media', 'token', 'primary', false);
    rooms[0].subscribe();
    rooms[0].subscribe('video');
    expect(audioIn()).toHaveLength(1);
    expect(audioIn()[0].autoplay).toBe(true);
    expect(audioIn()[0].muted).toBe(false);

    media.applyDeafen(true);
    rooms[0].subscribe();
    expect(audioIn().map((element) => element.muted)).toEqual([true, true]);

    media.applyDeafen(false);
    expect(audioIn().map((element) => element.muted)).toEqual([false, false]);
  });

  it('removes the elements of a track that leaves, and all of them on disconnect', async () => {
    await media.connect('wss://media', 'token', 'primary', false);
    const first = rooms[0].subscribe();
    rooms[0].subscribe();
    rooms[0].unsubscribe(first);
    expect(audioIn()).toHaveLength(1);

    await media.disconnect();
    expect(audioIn()).toHaveLength(0);
    expect(media.hasRoom).toBe(false);
  });

  it('reports only a drop of the connected room that it did not cause itself', async () => {
    await media.connect('wss://media', 'token', 'primary', false);
    const first = rooms[0];
    await media.connect('wss://media', 'token', 'primary', false);
    first.drop();
    expect(dropped).not.toHaveBeenCalled();

    rooms[1].drop();
    expect(dropped).toHaveBeenCalledTimes(1);
  });

  it('gives up a connect that a disconnect overtook, before or while its room connects', async () => {
    const early = media.connect('wss://media', 'token', 'primary', false);
    await media.disconnect();
    expect(await early).toBe(false);
    expect(rooms).toHaveLength(0);

    let open = () => {};
    roomSetup.connectGate = new Promise((resolve) => (open = resolve));
    const late = media.connect('wss://media', 'token', 'primary', false);
    await vi.waitFor(() => expect(rooms).toHaveLength(1));
    await media.disconnect();
    open();
    expect(await late).toBe(false);
    expect(rooms[0].disconnects).toBeGreaterThan(0);
    expect(rooms[0].microphone).toEqual([]);
    expect(media.hasRoom).toBe(false);
  });

  it('switches devices only with a connected room', async () => {
    await media.switchDevice('audioinput', 'mic-2');
    await media.connect('wss://media', 'token', 'primary', false);
    await media.switchDevice('audiooutput', 'out-2');
    expect(rooms[0].devices).toEqual([['audiooutput', 'out-2']]);
  });
});
