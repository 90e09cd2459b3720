import type { ChorvaneStatus } from '../../bridge/generated/records';
import { Eyebrow } from '../../components/Eyebrow';
import { Icon } from '../../components/Icon';

interface VoiceHeroProps {
  status: ChorvaneStatus | null;
  ready: boolean;
}

/** What Chorvane is, and whether it can be used right now. */
export function VoiceHero({ status, ready }: VoiceHeroProps) {
  const region = status?.region;
  return (
    <header className="voice-hero">
      <span className="voice-orb" aria-hidden="true">
        <Icon name="voice" size={30} />
      </span>
      <div className="voice-hero-text">
        <Eyebrow>CHORVANE</Eyebrow>
        <h1>Sprachchat direkt in Tavonix</h1>
        <p>
          Audio läuft über LiveKit mit participant-spezifischen Tokens aus der Halvenkor API.
          Primary, Companion, Takeover, Heartbeat und Resume sind aktiv.
        </p>
      </div>
      <div className="voice-state" data-ready={ready} data-testid="voice-state">
        <strong>
          <span className="dot" data-tone={ready ? 'online' : 'pending'} />
          {ready ? 'Chorvane bereit' : 'Chorvane nicht bereit'}
        </strong>
        <span>{region ? `Region ${region}` : 'Kein aktiver Sprachstandort'}</span>
      </div>
    </header>
  );
}
