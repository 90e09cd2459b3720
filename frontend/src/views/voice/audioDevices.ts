export interface AudioDevice {
  id: string;
  label: string;
}

export interface AudioDevices {
  inputs: AudioDevice[];
  outputs: AudioDevice[];
}

export const noAudioDevices: AudioDevices = { inputs: [], outputs: [] };

function ofKind(devices: readonly MediaDeviceInfo[], kind: MediaDeviceKind, unnamed: string) {
  return devices
    .filter((device) => device.kind === kind)
    .map((device, position) => ({
      id: device.deviceId,
      label: device.label || `${unnamed} ${position + 1}`,
    }));
}

/** The system's microphones and outputs; null where the web view cannot list devices. */
export async function listAudioDevices(): Promise<AudioDevices | null> {
  if (typeof navigator.mediaDevices?.enumerateDevices !== 'function') return null;
  const devices = await navigator.mediaDevices.enumerateDevices();
  return {
    inputs: ofKind(devices, 'audioinput', 'Mikrofon'),
    outputs: ofKind(devices, 'audiooutput', 'Ausgabe'),
  };
}
