import { useState } from 'react';
import { tradeFairAddress } from './homeData';

// The default window's drawn size for standard-density screens, twice that
// for dense ones: decoded, the larger one holds 5.5 MiB as long as the home
// shows. By density, not by the slot's width, so a page laid out in a hidden
// window picks the same one.
const bannerSources = '/assets/gamescom_2027-1200w.png 1x, /assets/gamescom_2027.png 2x';

/** The trade-fair banner; a click opens the fair's page in the system browser. */
export function TradeFairBanner({ onOpen }: { onOpen: () => Promise<void> }) {
  const [opening, setOpening] = useState(false);
  const [failed, setFailed] = useState(false);

  const open = async () => {
    if (opening) return;
    setFailed(false);
    setOpening(true);
    try {
      await onOpen();
    } catch {
      setFailed(true);
    }
    setOpening(false);
  };

  return (
    <section className="trade-fair" aria-label="gamescom 2027">
      <button
        type="button"
        className="trade-fair-button"
        aria-label={`gamescom 2027 – ${tradeFairAddress} im Browser öffnen`}
        aria-busy={opening || undefined}
        onClick={open}
      >
        <img
          src="/assets/gamescom_2027.png"
          srcSet={bannerSources}
          alt="gamescom 2027"
          draggable={false}
        />
        <span className="trade-fair-shine" aria-hidden="true" />
        <span className="trade-fair-cta">
          {opening ? 'Wird geöffnet …' : `${tradeFairAddress} ↗`}
        </span>
      </button>
      {failed && (
        <p className="trade-fair-error" role="alert">
          Die gamescom-Webseite konnte nicht im Systembrowser geöffnet werden.
        </p>
      )}
    </section>
  );
}
