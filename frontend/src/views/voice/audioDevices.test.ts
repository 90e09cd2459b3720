import { describe, expect, it, vi } from 'vitest';
import { listAudioDevices } from './audioDevices';

function device(kind: MediaDeviceKind, deviceId: string, label = ''): MediaDeviceInfo {
  return { kind, deviceId, label, groupId: '', toJSON: () => ({}) };
}

describe('listAudioDevices', () => {
  it('numbers unnamed devices by their position within their kind', async () => {
    vi.stubGlobal('navigator', {
      mediaDevices: {
        enumerateDevices: () =>
          Promise.resolve([
            device('videoinput', 'cam'),
            device('audioinput', 'mic-a', 'Headset'),
            device('audiooutput', 'out-a'),
            device('audioinput', 'mic-b'),
            device('audiooutput', 'out-b', 'Lautsprecher'),
          ]),
      },
    });
    expect(await listAudioDevices()).toEqual({
      inputs: [
        { id: 'mic-a', label: 'Headset' },
        { id: 'mic-b', label: 'Mikrofon 2' },
      ],
      outputs: [
        { id: 'out-a', label: 'Ausgabe 1' },
        { id: 'out-b', label: 'Lautsprecher' },
      ],
    });
  });

  it('gives nothing without device enumeration', async () => {
    vi.stubGlobal('navigator', {});
    expect(await listAudioDevices()).toBeNull();
  });
});
