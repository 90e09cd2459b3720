import type { GameserverMod } from '../../../bridge/generated/records';
import { BusyButton } from '../BusyButton';
import { ToneBadge } from '../ToneBadge';

export type ModAction = 'toggle' | 'remove';

interface ModRowProps {
  mod: GameserverMod;
  /** The action running on this mod, if any. */
  busy: ModAction | null;
  /** True when changes are refused: mods not allowed, an action running, or the server online. */
  locked: boolean;
  online: boolean;
  onToggle: () => void;
  onRemove: () => void;
}

export function modName(mod: GameserverMod): string {
  return mod.display_name || mod.name;
}

function modMeta(mod: GameserverMod): string {
  return [mod.version, mod.author].filter(Boolean).join(' · ') || 'Keine Versionsangabe';
}

export function ModRow({ mod, busy, locked, online, onToggle, onRemove }: ModRowProps) {
  const name = modName(mod);
  return (
    <li className="mod-row" data-testid="mod-row" aria-label={name}>
      <div className="mod-main">
        <strong>{name}</strong>
        <span className="mod-meta">{modMeta(mod)}</span>
        {mod.description && <p className="mod-description">{mod.description}</p>}
      </div>
      <ToneBadge tone={mod.enabled ? 'online' : 'neutral'}>
        {mod.enabled ? 'Aktiv' : 'Deaktiviert'}
      </ToneBadge>
      <div className="mod-actions">
        <BusyButton
          label={mod.enabled ? 'Deaktivieren' : 'Aktivieren'}
          icon={mod.enabled ? 'stop' : 'play'}
          busy={busy === 'toggle'}
          disabled={locked}
          title={online ? 'Server zuerst stoppen.' : undefined}
          className="btn btn-small"
          onClick={onToggle}
        />
        <BusyButton
          label="Entfernen"
          icon="trash"
          busy={busy === 'remove'}
          disabled={locked}
          className="btn btn-small btn-danger"
          onClick={onRemove}
        />
      </div>
    </li>
  );
}
