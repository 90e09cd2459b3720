import type {
  ChorvaneChannel,
  ChorvaneCommunity,
  ChorvaneParticipant,
} from '../../bridge/generated/records';
import { Eyebrow } from '../../components/Eyebrow';
import { Icon } from '../../components/Icon';
import { channelTypeLabel, memberFigure, roleLabel } from './voiceLabels';

interface ChannelPanelProps {
  community: ChorvaneCommunity | null;
  channels: readonly ChorvaneChannel[];
  selectedId: string | null;
  participants: readonly ChorvaneParticipant[];
  onSelect: (channelId: string) => void;
  /** Not ready, or a channel is joined (or being joined). */
  locked: boolean;
}

export function ChannelPanel({
  community,
  channels,
  selectedId,
  participants,
  onSelect,
  locked,
}: ChannelPanelProps) {
  if (!community) {
    return (
      <section className="voice-panel voice-channels voice-channels-empty">
        <Icon name="community" size={24} />
        <p>Community auswählen</p>
      </section>
    );
  }
  return (
    <section className="voice-panel voice-channels" aria-labelledby="voice-community-name">
      <header className="voice-panel-head">
        <div className="voice-panel-titles">
          <Eyebrow>COMMUNITY</Eyebrow>
          <h2 id="voice-community-name">{community.name}</h2>
          <p>{community.description || 'Chorvane Community'}</p>
        </div>
        <span className="badge">{roleLabel(community.role)}</span>
      </header>
      <ul className="voice-channel-list" aria-label="Sprachkanäle">
        {channels.map((channel) => {
          const selected = channel.id === selectedId;
          return (
            <li key={channel.id} className="voice-channel" data-selected={selected}>
              <span className="voice-channel-icon" aria-hidden="true">
                <Icon name="voice" size={18} />
              </span>
              <span className="voice-channel-text">
                <strong id={`voice-channel-${channel.id}`}>{channel.name}</strong>
                <span>{channelTypeLabel(channel.type)}</span>
              </span>
              <span className="voice-channel-members">
                {memberFigure(channel, selected ? participants : null)}
              </span>
              <button
                type="button"
                className={selected ? 'btn btn-small btn-primary' : 'btn btn-small'}
                aria-pressed={selected}
                aria-describedby={`voice-channel-${channel.id}`}
                disabled={locked}
                onClick={() => onSelect(channel.id)}
              >
                {selected ? 'Ausgewählt' : 'Auswählen'}
              </button>
            </li>
          );
        })}
      </ul>
    </section>
  );
}
