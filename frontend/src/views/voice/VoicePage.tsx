import { useRef, useState } from 'react';
import { Spinner } from '../../components/Spinner';
import { ChannelPanel } from './ChannelPanel';
import { CommunityList } from './CommunityList';
import { LivePanel } from './LivePanel';
import { useVoiceDirectory } from './useVoiceDirectory';
import { useVoiceSession } from './useVoiceSession';
import { VoiceErrorBar } from './VoiceErrorBar';
import { VoiceHero } from './VoiceHero';
import { isVoiceReady } from './voiceRules';
import './voice.css';

/** Chorvane: voice communities, their channels and the live participation. */
export default function VoicePage() {
  const [error, setError] = useState('');
  const audioHolder = useRef<HTMLDivElement>(null);
  const directory = useVoiceDirectory(setError);
  const ready = isVoiceReady(directory.overview);
  const session = useVoiceSession({
    channelId: directory.channelId,
    ready,
    reloadParticipants: directory.reloadParticipants,
    setError,
    audioHolder,
  });

  const communities = directory.overview?.communities ?? [];
  const community = communities.find((c) => c.id === directory.communityId) ?? null;
  const channel = directory.channels.find((c) => c.id === directory.channelId) ?? null;
  const engaged = session.joinResult !== null || session.joining;

  return (
    <div className="voice-page" data-testid="voice-page">
      <VoiceHero status={directory.overview?.status ?? null} ready={ready} />
      {error && <VoiceErrorBar text={error} onClose={() => setError('')} />}
      {directory.loading ? (
        <p className="voice-loading" role="status">
          <Spinner />
          Chorvane wird geladen …
        </p>
      ) : (
        <div className="voice-columns">
          <CommunityList
            communities={communities}
            selectedId={directory.communityId}
            onSelect={directory.selectCommunity}
            locked={engaged}
          />
          <div className="voice-main">
            <ChannelPanel
              community={community}
              channels={directory.channels}
              selectedId={directory.channelId}
              participants={directory.participants}
              onSelect={directory.selectChannel}
              locked={!ready || engaged}
            />
            {channel && (
              <LivePanel
                channel={channel}
                participants={directory.participants}
                session={session}
                ready={ready}
              />
            )}
          </div>
        </div>
      )}
      <div className="voice-audio" ref={audioHolder} hidden aria-hidden="true" />
    </div>
  );
}
