import { describe, expect, it } from 'vitest';
import { GameserverSFTP } from '../../../bridge/generated/records';
import { sftpActive, sftpHostText, sftpPasswordAvailable } from './sftpAccess';

const sftp = (fields: Record<string, unknown>) => GameserverSFTP.createFrom(fields);

describe('sftpAccess', () => {
  it.each([
    ['active', true],
    ['enabled', false],
    ['disabled', false],
    ['', false],
  ])('status %j is active: %s', (status, active) => {
    expect(sftpActive(sftp({ status }))).toBe(active);
  });

  it.each([
    ['absent', {}, true],
    ['null', { password_available: null }, true],
    ['true', { password_available: true }, true],
    ['false', { password_available: false }, false],
    ['a text', { password_available: 'no' }, true],
  ])('password_available %s', (_, fields, available) => {
    expect(sftpPasswordAvailable(sftp(fields))).toBe(available);
  });

  it.each([
    [{ host: 'sftp.example.de', port: 2022 }, 'sftp.example.de:2022'],
    [{ host: 'sftp.example.de' }, 'sftp.example.de'],
    [{ port: 22 }, '—:22'],
    [{}, '—'],
  ])('host of %j', (fields, text) => {
    expect(sftpHostText(sftp(fields))).toBe(text);
  });
});
