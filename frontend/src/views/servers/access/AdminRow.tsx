import type { GameserverAdmin } from '../../../bridge/generated/records';
import { choicesWith } from './adminRows';

interface AdminRowProps {
  index: number;
  admin: GameserverAdmin;
  platforms: readonly string[];
  roles: readonly string[];
  disabled: boolean;
  onChange: (change: Partial<GameserverAdmin>) => void;
  onRemove: () => void;
}

export function AdminRow({
  index,
  admin,
  platforms,
  roles,
  disabled,
  onChange,
  onRemove,
}: AdminRowProps) {
  return (
    <li>
      <div className="admin-row" role="group" aria-label={`Admin ${index + 1}`}>
        <select
          className="text-field"
          aria-label="Plattform"
          value={admin.platform}
          disabled={disabled}
          onChange={(event) => onChange({ platform: event.target.value })}
        >
          {choicesWith(platforms, admin.platform).map((platform) => (
            <option key={platform} value={platform}>
              {platform}
            </option>
          ))}
        </select>
        <input
          className="text-field"
          type="text"
          aria-label="Plattform-ID"
          placeholder="Plattform-ID"
          autoComplete="off"
          spellCheck={false}
          value={admin.userid}
          disabled={disabled}
          onChange={(event) => onChange({ userid: event.target.value })}
        />
        <input
          className="text-field"
          type="text"
          aria-label="Name"
          placeholder="Name"
          autoComplete="off"
          value={admin.name}
          disabled={disabled}
          onChange={(event) => onChange({ name: event.target.value })}
        />
        <select
          className="text-field"
          aria-label="Rolle"
          value={admin.role}
          disabled={disabled}
          onChange={(event) => onChange({ role: event.target.value })}
        >
          {choicesWith(roles, admin.role).map((role) => (
            <option key={role} value={role}>
              {role}
            </option>
          ))}
        </select>
        <button
          type="button"
          className="btn btn-small btn-ghost"
          disabled={disabled}
          onClick={onRemove}
        >
          Entfernen
        </button>
      </div>
    </li>
  );
}
