import { ErrorLine } from '../../../components/Panel';
import { useConfirm } from '../../../components/useConfirm';
import { BusyButton } from '../BusyButton';
import { LoadingLine } from '../LoadingLine';
import type { ServerTabProps } from '../serverTab';
import { AdminsPanel } from './AdminsPanel';
import { PasswordPanel } from './PasswordPanel';
import { SftpPanel } from './SftpPanel';
import { useAccessTab } from './useAccessTab';
import './access.css';

const removePasswordQuestion = 'Server-Passwort wirklich entfernen?';
const disableSftpQuestion = 'SFTP-Zugang wirklich deaktivieren?';

export function AccessTab({ detail, serverName }: ServerTabProps) {
  const access = useAccessTab(detail.id, serverName);
  const [confirm, confirmDialog] = useConfirm();
  const { busy, passwordStatus, sftp } = access;

  const removePassword = async () => {
    if (!(await confirm(removePasswordQuestion, { confirmLabel: 'Entfernen' }))) return;
    await access.updatePassword(true);
  };

  const disableSftp = async () => {
    if (!(await confirm(disableSftpQuestion, { confirmLabel: 'Deaktivieren' }))) return;
    await access.disableSftp();
  };

  // Nothing is editable before the first load: saving rows that were never read would drop the others.
  if (!passwordStatus || !sftp) {
    return (
      <div className="access-tab">
        <ErrorLine error={access.error} />
        {busy === 'load' ? (
          <LoadingLine text="Zugriffsdaten werden geladen …" />
        ) : (
          <BusyButton
            label="Erneut laden"
            icon="refresh"
            busy={false}
            className="btn btn-small access-retry"
            onClick={() => void access.load()}
          />
        )}
      </div>
    );
  }

  return (
    <div className="access-tab">
      <ErrorLine error={access.error} />
      <AdminsPanel
        rows={access.rows}
        platforms={access.platforms}
        roles={access.roles}
        busy={busy}
        online={detail.online}
        onAdd={access.addAdmin}
        onChange={access.changeAdmin}
        onRemove={access.removeAdmin}
        onSave={() => void access.saveAdmins()}
      />
      <div className="access-columns">
        <PasswordPanel
          status={passwordStatus}
          password={access.newPassword}
          busy={busy}
          online={detail.online}
          onPassword={access.setNewPassword}
          onSave={() => void access.updatePassword(false)}
          onRemove={() => void removePassword()}
        />
        <SftpPanel
          sftp={sftp}
          busy={busy}
          revealedPassword={access.revealedPassword}
          publicKey={access.publicKey}
          onPublicKey={access.setPublicKey}
          onManagedKey={() => void access.enableManagedKey()}
          onPrivateKey={() => void access.downloadPrivateKey()}
          onReveal={() => void access.revealPassword()}
          onDisable={() => void disableSftp()}
          onSetKey={() => void access.setOwnKey()}
          onCopyPassword={access.copyPassword}
          onHidePassword={access.hidePassword}
          onCopyFailed={access.setError}
        />
      </div>
      {confirmDialog}
    </div>
  );
}
