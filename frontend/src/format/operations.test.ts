import { describe, expect, it } from 'vitest';
import { backupTriggerLabel, operationLabel, operationStatusLabel } from './operations';

describe('operationLabel', () => {
  it.each([
    ['backup.restore', 'Backup wird wiederhergestellt'],
    ['RESTORE_BACKUP', 'Backup wird wiederhergestellt'],
    ['backup_delete', 'Backup wird gelöscht'],
    ['gameserver.backup', 'Backup wird erstellt'],
    ['restore', 'Servervorgang'],
    ['gameserver.reinstall', 'Server wird neu installiert'],
    ['Restart', 'Server wird neu gestartet'],
    ['update', 'Server wird aktualisiert'],
    ['gameserver.start', 'Server wird gestartet'],
    ['stop', 'Server wird gestoppt'],
    ['status', 'Servervorgang'],
    ['', 'Servervorgang'],
    [null, 'Servervorgang'],
  ])('%j → %s', (type, label) => {
    expect(operationLabel(type)).toBe(label);
  });
});

describe('operationStatusLabel', () => {
  it.each([
    ['completed', 'Abgeschlossen'],
    ['SUCCEEDED', 'Abgeschlossen'],
    ['success', 'Abgeschlossen'],
    ['failed', 'Fehlgeschlagen'],
    ['Error', 'Fehlgeschlagen'],
    ['queued', 'Wartet'],
    ['pending', 'Wartet'],
    ['running', 'Läuft'],
    ['processing', 'Läuft'],
    ['in_progress', 'Läuft'],
    ['cancelled', 'In Bearbeitung'],
    ['constructor', 'In Bearbeitung'],
    [undefined, 'In Bearbeitung'],
  ])('%j → %s', (status, label) => {
    expect(operationStatusLabel(status)).toBe(label);
  });
});

describe('backupTriggerLabel', () => {
  it.each([
    ['manual', 'Manuell erstellt'],
    ['MANUAL_CUSTOMER', 'Manuell erstellt'],
    ['scheduled', 'Automatisch erstellt'],
    ['', 'Automatisch erstellt'],
  ])('%j → %s', (trigger, label) => {
    expect(backupTriggerLabel(trigger)).toBe(label);
  });
});
