type Text = string | null | undefined;

type Rule = readonly [needles: readonly string[], label: string];

// First matching rule wins, so the combined backup rules come before the plain one.
const leadingRules: readonly Rule[] = [
  [['backup', 'restore'], 'Backup wird wiederhergestellt'],
  [['backup', 'delete'], 'Backup wird gelöscht'],
  [['backup'], 'Backup wird erstellt'],
  [['reinstall'], 'Server wird neu installiert'],
  [['restart'], 'Server wird neu gestartet'],
  [['update'], 'Server wird aktualisiert'],
];
const trailingRules: readonly Rule[] = [
  [['start'], 'Server wird gestartet'],
  [['stop'], 'Server wird gestoppt'],
];
const serverRules = [...leadingRules, ...trailingRules];
// The account-wide operations page also names installations.
const pageRules = [
  ...leadingRules,
  [['install'], 'Server wird installiert'] as Rule,
  ...trailingRules,
];

function labelBy(rules: readonly Rule[], type: Text): string {
  const lower = (type ?? '').toLowerCase();
  const rule = rules.find(([needles]) => needles.every((needle) => lower.includes(needle)));
  return rule ? rule[1] : 'Servervorgang';
}

/** The title of an operation in a server's activity. */
export function operationLabel(type: Text): string {
  return labelBy(serverRules, type);
}

/** The title of an operation on the operations page. */
export function operationPageLabel(type: Text): string {
  return labelBy(pageRules, type);
}

export type OperationOutcome = 'success' | 'error' | 'pending' | 'running';

export function operationOutcome(status: Text): OperationOutcome {
  const lower = (status ?? '').toLowerCase();
  if (['completed', 'succeeded', 'success'].includes(lower)) return 'success';
  if (['failed', 'error'].includes(lower)) return 'error';
  if (['queued', 'pending'].includes(lower)) return 'pending';
  return 'running';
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
