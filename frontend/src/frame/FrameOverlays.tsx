import type { WalletBalance } from '../bridge/generated/records';
import { formatWallet } from '../format/money';
import { OverlayPanel } from './OverlayPanel';
import { uiVersion } from './appVersion';

export interface OverlayState {
  wallet: boolean;
  help: boolean;
  about: boolean;
}

interface FrameOverlaysProps {
  state: OverlayState;
  onClose: (overlay: keyof OverlayState) => void;
  wallet: WalletBalance | null | undefined;
  onRefreshWallet: () => void;
}

/** Wallet, help and about over the frame. */
export function FrameOverlays({ state, onClose, wallet, onRefreshWallet }: FrameOverlaysProps) {
  return (
    <>
      {state.wallet && (
        <OverlayPanel
          title="Guthaben & Rechnungen"
          closeLabel="Guthaben schließen"
          onClose={() => onClose('wallet')}
        >
          <div className="overlay-row">
            <span className="overlay-text">Aktuelles Guthaben</span>
            <strong>{formatWallet(wallet)}</strong>
            <button type="button" className="btn btn-small" onClick={onRefreshWallet}>
              Aktualisieren
            </button>
          </div>
        </OverlayPanel>
      )}
      {state.help && (
        <OverlayPanel
          title="Tavonix Hilfe"
          closeLabel="Hilfe schließen"
          onClose={() => onClose('help')}
        >
          <p className="overlay-text">Wie können wir dir helfen?</p>
        </OverlayPanel>
      )}
      {state.about && (
        <OverlayPanel
          title="Info über Tavonix"
          closeLabel="Info schließen"
          onClose={() => onClose('about')}
        >
          <div className="overlay-row">
            <span className="overlay-text">Installierte Version</span>
            <strong>{uiVersion}</strong>
          </div>
        </OverlayPanel>
      )}
    </>
  );
}
