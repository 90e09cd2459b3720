import type { AudioDevice } from './audioDevices';

interface DeviceSelectProps {
  label: string;
  devices: readonly AudioDevice[];
  value: string;
  onChoose: (deviceId: string) => void;
}

export function DeviceSelect({ label, devices, value, onChoose }: DeviceSelectProps) {
  return (
    <label className="voice-device">
      <span>{label}</span>
      <select
        className="text-field"
        value={value}
        onChange={(event) => onChoose(event.target.value)}
      >
        <option value="">Systemstandard</option>
        {devices.map((device) => (
          <option key={device.id} value={device.id}>
            {device.label}
          </option>
        ))}
      </select>
    </label>
  );
}
