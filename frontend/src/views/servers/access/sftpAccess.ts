import type { GameserverSFTP } from '../../../bridge/generated/records';

export function sftpActive(sftp: GameserverSFTP): boolean {
  return sftp.status === 'active';
}

/** Whether a password can be revealed; an answer that does not say counts as yes. */
export function sftpPasswordAvailable(sftp: GameserverSFTP): boolean {
  return typeof sftp.password_available === 'boolean' ? sftp.password_available : true;
}

export function sftpHostText(sftp: GameserverSFTP): string {
  const port = sftp.port === null || sftp.port === undefined ? '' : `:${sftp.port}`;
  return `${sftp.host || '—'}${port}`;
}
