import type { ChorvaneChannel, ChorvaneParticipant } from '../../bridge/generated/records';
import { Eyebrow } from '../../components/Eyebrow';
import { Icon } from '../../components/Icon';
import { Spinner } from '../../components/Spinner';
import { DeviceSelect } from './DeviceSelect';
import { ParticipantList } from './ParticipantList';
import type { VoiceSession } from './useVoiceSession';
import { connectionLabel } from './voiceLabels';
import type { DeviceMode } from './voiceRules';

const modes: { mode: DeviceMode; label: string }[] = [
  { mode: 'primary', label: 'Primary' },
  { mode: 'companion', label: 'Companion' },
  { mode: 'takeover', label: 'Takeover' },
];

const connectionTones = { connected: 'online', reconnecting: 'pending', idle: 'offline' } as const;

interface LivePanelProps {
  channel: ChorvaneChannel;
  participants: readonly ChorvaneParticipant[];
  session: VoiceSession;
  ready: boolean;
}

/** The selected channel: joining it, and the controls of the live participation. */
export function LivePanel({ channel, participants, session, ready }: LivePanelProps) {
  return (
    <section className="voice-panel voice-live" aria-labelledby="voice-live-name">
      <header className="voice-panel-head">
        <div className="voice-panel-titles">
          <Eyebrow>SPRACHKANAL</Eyebrow>
          <h2 id="voice-live-name">{channel.name}</h2>
        </div>
        <span className="voice-connection" role="status" data-testid="voice-connection">
          <span className="dot" data-tone={connectionTones[session.connection]} />
          {connectionLabel(session.connection)}
        </span>
      </header>
      {session.joinResult ? (
        <JoinedControls participants={participants} session={session} />
      ) : (
        <JoinForm session={session} ready={ready} />
      )}
    </section>
  );
}

function JoinedControls({
  participants,
  session,
}: {
  participants: readonly ChorvaneParticipant[];
  session: VoiceSession;
}) {
  return (
    <>
      <div className="voice-controls">
        <button
          type="button"
          className="btn voice-toggle"
          aria-pressed={session.muted}
          onClick={session.toggleMuted}
        >
          {session.muted ? 'Mikrofon aus' : 'Mikrofon an'}
        </button>
        <button
          type="button"
          className="btn voice-toggle"
          aria-pressed={session.deafened}
          onClick={session.toggleDeafened}
        >
          {session.deafened ? 'Audio aus' : 'Audio an'}
        </button>
        {session.connection !== 'connected' && (
          <button
            type="button"
            className="btn"
            disabled={session.joining || session.resuming}
            onClick={session.resume}
          >
            <Icon name="refresh" size={16} />
            Resume
          </button>
        )}
        <button type="button" className="btn btn-danger" onClick={session.leave}>
          Verlassen
        </button>
      </div>
      <div className="voice-devices">
        <DeviceSelect
          label="Mikrofon"
          devices={session.devices.inputs}
          value={session.chosenDevices.audioinput}
          onChoose={(id) => session.chooseDevice('audioinput', id)}
        />
        <DeviceSelect
          label="Ausgabe"
          devices={session.devices.outputs}
          value={session.chosenDevices.audiooutput}
          onChoose={(id) => session.chooseDevice('audiooutput', id)}
        />
      </div>
      <ParticipantList participants={participants} />
    </>
  );
}

function JoinForm({ session, ready }: { session: VoiceSession; ready: boolean }) {
  return (
    <>
      <div className="voice-modes" role="group" aria-label="Gerätemodus">
        {modes.map(({ mode, label }) => (
          <button
            key={mode}
            type="button"
            className="btn voice-toggle"
            aria-pressed={session.mode === mode}
            onClick={() => session.setMode(mode)}
          >
            {label}
          </button>
        ))}
      </div>
      <div className="voice-join-flags">
        <label>
          <input
            type="checkbox"
            checked={session.muted}
            onChange={(event) => session.setMuted(event.target.checked)}
          />
          Beim Beitritt stumm
        </label>
        <label>
          <input
            type="checkbox"
            checked={session.deafened}
            onChange={(event) => session.setDeafened(event.target.checked)}
          />
          Beim Beitritt taub
        </label>
      </div>
      <button
        type="button"
        className="btn btn-primary btn-large voice-join"
        disabled={!ready || session.joining}
        aria-busy={session.joining}
        onClick={session.join}
      >
        {session.joining ? <Spinner size="small" /> : <Icon name="voice" size={18} />}
        {session.joining ? 'Verbindung wird hergestellt …' : 'Sprachkanal beitreten'}
      </button>
    </>
  );
}
