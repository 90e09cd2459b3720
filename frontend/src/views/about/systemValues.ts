import type { SystemInfo } from '../../bridge/generated/records';

export const notAvailable = 'Nicht verfügbar';

function text(value: string | null | undefined): string {
  return value?.trim() || notAvailable;
}

function cores(value: number | null | undefined): string {
  return typeof value === 'number' && value > 0 ? String(value) : notAvailable;
}

/** The rows of "Dieses System", in their order. */
export function systemRows(info: SystemInfo | null): [label: string, value: string][] {
  return [
    ['Betriebssystem', text(info?.operating_system)],
    ['Systemtyp', text(info?.architecture)],
    ['Computername', text(info?.computer_name)],
    ['Desktop-Oberfläche', text(info?.desktop)],
    ['Prozessorkerne', cores(info?.processor_cores)],
    ['Sprache', text(info?.language)],
  ];
}
