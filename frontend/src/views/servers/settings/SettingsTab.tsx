import type { GameserverSettingField } from '../../../bridge/generated/records';
import { formatDateTime } from '../../../format/dates';
import { Icon } from '../../../components/Icon';
import { EmptyState, ErrorLine, Panel, SuccessLine } from '../../../components/Panel';
import { Spinner } from '../../../components/Spinner';
import { useConfirm } from '../../../components/useConfirm';
import { LoadingLine } from '../LoadingLine';
import type { ServerTabProps } from '../serverTab';
import { applyStatusTone } from './applyStatusTone';
import { settingGroups } from './settingGroups';
import { ownValue } from './settingsChanges';
import { SettingGroupSection } from './SettingGroupSection';
import { settingValue } from './settingValue';
import { useSettingsEditor } from './useSettingsEditor';
import { versionLabel } from './versionLabel';
import './settingsTab.css';
import { ToneBadge } from '../ToneBadge';

/** The settings editor of the server detail; a new server starts it afresh. */
export function SettingsTab(props: ServerTabProps) {
  return <SettingsEditor key={props.detail.id} {...props} />;
}

function SettingsEditor({ detail }: ServerTabProps) {
  const [confirm, dialog] = useConfirm();
  const editor = useSettingsEditor(detail.id, confirm);
  const { document, schema, working, changedKeys, busy, error } = editor;

  const reloadButton = (
    <button
      type="button"
      className="btn btn-small"
      disabled={busy !== null}
      onClick={() => void editor.reload()}
    >
      Neu laden
    </button>
  );
  const errorRow = (showReload: boolean) =>
    error && (
      <div className="settings-error-row">
        <ErrorLine error={error} />
        {showReload && reloadButton}
      </div>
    );

  if (!document || !schema) {
    return (
      <div className="settings-tab settings-loading" aria-busy={busy !== null}>
        {errorRow(true)}
        {busy && <LoadingLine text="Einstellungsschema wird geladen …" />}
        {dialog}
      </div>
    );
  }

  const locked = schema.requires_stopped && detail.online;
  const disabled = busy !== null || !detail.capabilities.settings.write || locked;
  const groups = settingGroups(schema.fields);
  const onChange = (field: GameserverSettingField, entered: string | boolean) =>
    editor.setValue(
      field.key,
      settingValue(entered, field, ownValue(document.settings, field.key)),
    );

  return (
    <Panel
      className="settings-tab"
      eyebrow={schema.game_contract}
      heading="Servereinstellungen"
      actions={
        <>
          {busy === 'load' && <Spinner size="small" />}
          <ToneBadge tone={applyStatusTone(document.apply_status)}>
            Apply: {document.apply_status || '—'}
          </ToneBadge>
        </>
      }
    >
      {errorRow(editor.conflict)}
      <SuccessLine message={editor.success} />
      {schema.notes.length > 0 && <p className="settings-notes">{schema.notes.join(' ')}</p>}
      {locked && (
        <p className="settings-locked" role="note">
          Stoppe den Gameserver, um diese Einstellungen zu ändern.
        </p>
      )}
      {groups.length === 0 ? (
        <EmptyState
          icon={<Icon name="settings" size={28} />}
          title="Keine Einstellungen verfügbar"
          text="Für dieses Spiel bietet die API keine änderbaren Einstellungen an."
        />
      ) : (
        groups.map((group) => (
          <SettingGroupSection
            key={group.name}
            group={group}
            working={working}
            changedKeys={changedKeys}
            disabled={disabled}
            onChange={onChange}
          />
        ))
      )}
      <footer className="settings-footer">
        <span className="settings-revision">
          Revision {versionLabel(document.version)} · zuletzt {formatDateTime(document.updated_at)}
        </span>
        <button
          type="button"
          className="btn btn-primary"
          disabled={disabled || changedKeys.length === 0}
          onClick={() => void editor.save()}
        >
          {busy === 'save' ? (
            <>
              <Spinner size="small" />
              Speichert …
            </>
          ) : (
            `Änderungen speichern (${changedKeys.length})`
          )}
        </button>
      </footer>
      {dialog}
    </Panel>
  );
}
