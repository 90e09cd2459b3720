import { describe, expect, it } from 'vitest';
import { ChorvaneChannel, ChorvaneParticipant } from '../../bridge/generated/records';
import {
  channelTypeLabel,
  connectionLabel,
  memberFigure,
  participantAudio,
  participantName,
  participantRole,
  roleLabel,
} from './voiceLabels';

describe('roleLabel', () => {
  it.each([
    ['owner', 'Owner'],
    ['admin', 'Admin'],
    ['moderator', 'Moderator'],
    ['member', 'member'],
    ['', 'Mitglied'],
  ])('%j is shown as %j', (role, label) => {
    expect(roleLabel(role)).toBe(label);
  });
});

describe('channelTypeLabel', () => {
  it.each([
    ['voice', 'Sprachkanal'],
    ['stage', 'stage'],
    ['', 'Kanal'],
  ])('%j is shown as %j', (type, label) => {
    expect(channelTypeLabel(type)).toBe(label);
  });
});

describe('connectionLabel', () => {
  it.each([
    ['connected', 'Verbunden'],
    ['reconnecting', 'Wiederverbinden'],
    ['idle', 'Nicht verbunden'],
  ] as const)('%s is shown as %j', (state, label) => {
    expect(connectionLabel(state)).toBe(label);
  });
});

describe('memberFigure', () => {
  const limited = ChorvaneChannel.createFrom({ id: 'c1', max_members: 10 });
  const open = ChorvaneChannel.createFrom({ id: 'c2', max_members: null });
  const present = [
    ChorvaneParticipant.createFrom({ participant_session_id: 'vps_1' }),
    ChorvaneParticipant.createFrom({ participant_session_id: '' }),
    ChorvaneParticipant.createFrom({ participant_session_id: 'vps_2' }),
  ];

  it('counts participants with a session of the selected channel', () => {
    expect(memberFigure(limited, present)).toBe('2 / 10 Teilnehmer');
    expect(memberFigure(open, [])).toBe('0 Teilnehmer');
  });

  it('shows a dash for the other channels', () => {
    expect(memberFigure(limited, null)).toBe('— / 10 Teilnehmer');
    expect(memberFigure(open, null)).toBe('— Teilnehmer');
  });
});

describe('participant lines', () => {
  it.each([
    [{ primary: true, device_role: 'primary' }, 'Primary', 'Audio'],
    [{ device_role: 'companion', self_muted: true }, 'companion', 'Stumm'],
    [
      { primary: true, server_muted: true, self_muted: true, self_deafened: true },
      'Primary · Server-Mute',
      'Taub',
    ],
  ])('%j reads %j and %j', (fields, role, audio) => {
    const participant = ChorvaneParticipant.createFrom(fields);
    expect(participantRole(participant)).toBe(role);
    expect(participantAudio(participant).label).toBe(audio);
  });

  it('names a participant without display name "Chorvane Nutzer"', () => {
    expect(participantName(ChorvaneParticipant.createFrom({ display_name: null }))).toBe(
      'Chorvane Nutzer',
    );
    expect(participantName(ChorvaneParticipant.createFrom({ display_name: 'Mara' }))).toBe('Mara');
  });
});
