type Text = string | null | undefined;

// First matching rule wins, so the combined backup rules come before the plain one.
const operationRules: readonly [needles: readonly string[], label: string][] = [
  [['backup', 'restore'], 'Backup wird wiederhergestellt'],
  [['backup', 'delete'], 'Backup wird gelöscht'],
  [['backup'], 'Backup wird erstellt'],
  [['reinstall'], 'Server wird neu installiert'],
  [['restart'], 'Server wird neu gestartet'],
  [['update'], 'Server wird aktualisiert'],
  [['start'], 'Server wird gestartet'],
  [['stop'], 'Server wird gestoppt'],
];

export function operationLabel(type: Text): string {
  const lower = (type ?? '').toLowerCase();
  const rule = operationRules.find(([needles]) =>
    needles.every((needle) => lower.includes(needle)),
  );
  return rule ? rule[1] : 'Servervorgang';
}

const statusLabels = new Map([
  ['completed', 'Abgeschlossen'],
  ['succeeded', 'Abgeschlossen'],
  ['success', 'Abgeschlossen'],
  ['failed', 'Fehlgeschlagen'],
  ['error', 'Fehlgeschlagen'],
  ['queued', 'Wartet'],
  ['pending', 'Wartet'],
  ['running', 'Läuft'],
  ['processing', 'Läuft'],
  ['in_progress', 'Läuft'],
]);

export function operationStatusLabel(status: Text): string {
  return statusLabels.get((status ?? '').toLowerCase()) ?? 'In Bearbeitung';
}

export function backupTriggerLabel(triggerType: Text): string {
  return (triggerType ?? '').toLowerCase().includes('manual')
    ? 'Manuell erstellt'
    : 'Automatisch erstellt';
}
