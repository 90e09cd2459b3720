import { describe, expect, it } from 'vitest';
import {
  backupTriggerLabel,
  operationLabel,
  operationOutcome,
  operationPageLabel,
  operationStatusLabel,
} from './operations';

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

describe('operationPageLabel', () => {
  it.each([
    ['gameserver.install', 'Server wird installiert', 'Servervorgang'],
    ['gameserver.reinstall', 'Server wird neu installiert', 'Server wird neu installiert'],
    ['install_update', 'Server wird aktualisiert', 'Server wird aktualisiert'],
    ['backup.install', 'Backup wird erstellt', 'Backup wird erstellt'],
    ['install.start', 'Server wird installiert', 'Server wird gestartet'],
    ['gameserver.stop', 'Server wird gestoppt', 'Server wird gestoppt'],
    ['sync', 'Servervorgang', 'Servervorgang'],
  ])('%j → %s on the page, %s in a server', (type, pageLabel, serverLabel) => {
    expect(operationPageLabel(type)).toBe(pageLabel);
    expect(operationLabel(type)).toBe(serverLabel);
  });
});

describe('operationOutcome', () => {
  it.each([
    ['completed', 'success'],
    ['SUCCEEDED', 'success'],
    ['success', 'success'],
    ['failed', 'error'],
    ['Error', 'error'],
    ['queued', 'pending'],
    ['PENDING', 'pending'],
    ['running', 'running'],
    ['cancelled', 'running'],
    ['', 'running'],
    [null, 'running'],
  ])('%j → %s', (status, outcome) => {
    expect(operationOutcome(status)).toBe(outcome);
  });
});
