import type { ChorvaneChannel, ChorvaneParticipant } from '../../bridge/generated/records';
import type { ConnectionState } from './voiceRules';

const roleLabels: Record<string, string> = {
  owner: 'Owner',
  admin: 'Admin',
  moderator: 'Moderator',
};

export function roleLabel(role: string): string {
  if (role === '') return 'Mitglied';
  return roleLabels[role] ?? role;
}

export function channelTypeLabel(type: string): string {
  if (type === '') return 'Kanal';
  return type === 'voice' ? 'Sprachkanal' : type;
}

export function connectionLabel(connection: ConnectionState): string {
  if (connection === 'connected') return 'Verbunden';
  if (connection === 'reconnecting') return 'Wiederverbinden';
  return 'Nicht verbunden';
}

/** Participants are counted only for the selected channel; the others show a dash. */
export function memberFigure(
  channel: ChorvaneChannel,
  participants: readonly ChorvaneParticipant[] | null,
): string {
  const present = participants
    ? String(participants.filter((p) => p.participant_session_id !== '').length)
    : '—';
  const limit = channel.max_members === null ? '' : ` / ${channel.max_members}`;
  return `${present}${limit} Teilnehmer`;
}

export function participantName(participant: ChorvaneParticipant): string {
  return participant.display_name || 'Chorvane Nutzer';
}

export function participantRole(participant: ChorvaneParticipant): string {
  const role = participant.primary ? 'Primary' : participant.device_role;
  return participant.server_muted ? `${role} · Server-Mute` : role;
}

/** How the participant takes part in the audio, with the tone it is shown in. */
export function participantAudio(participant: ChorvaneParticipant): {
  label: string;
  tone: 'deafened' | 'muted' | 'open';
} {
  if (participant.self_deafened) return { label: 'Taub', tone: 'deafened' };
  if (participant.self_muted) return { label: 'Stumm', tone: 'muted' };
  return { label: 'Audio', tone: 'open' };
}
