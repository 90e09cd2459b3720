import type { ChorvaneParticipant } from '../../bridge/generated/records';
import { AvatarImage } from '../../components/AvatarImage';
import { participantAudio, participantName, participantRole } from './voiceLabels';

export function ParticipantList({
  participants,
}: {
  participants: readonly ChorvaneParticipant[];
}) {
  return (
    <ul className="voice-participants" aria-label="Teilnehmer">
      {participants.map((participant, index) => {
        const audio = participantAudio(participant);
        return (
          <li key={participant.participant_session_id || index} className="voice-participant">
            <AvatarImage url={participant.avatar_url} name={participant.display_name ?? ''} />
            <span className="voice-participant-text">
              <strong>{participantName(participant)}</strong>
              <span>{participantRole(participant)}</span>
            </span>
            <span className="voice-participant-audio" data-tone={audio.tone}>
              {audio.label}
            </span>
          </li>
        );
      })}
    </ul>
  );
}
