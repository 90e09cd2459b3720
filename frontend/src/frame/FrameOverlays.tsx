import type { BillingOverview } from '../bridge/generated/records';
import { AboutDialog } from '../views/about/AboutDialog';
import { HelpDialog } from '../views/help/HelpDialog';
import { WalletDialog } from '../views/wallet/WalletDialog';
import type { SectionId } from './sections';

export interface OverlayState {
  wallet: boolean;
  help: boolean;
  about: boolean;
}

interface FrameOverlaysProps {
  state: OverlayState;
  onClose: (overlay: keyof OverlayState) => void;
  /** Where the help's "Diesen Bereich öffnen" leads. */
  onNavigate: (section: SectionId) => void;
  billing: BillingOverview | null | undefined;
  onRefreshWallet: () => void;
}

/** Wallet, help and about over the frame. */
export function FrameOverlays({
  state,
  onClose,
  onNavigate,
  billing,
  onRefreshWallet,
}: FrameOverlaysProps) {
  return (
    <>
      {state.wallet && (
        <WalletDialog
          billing={billing}
          onClose={() => onClose('wallet')}
          onRefresh={onRefreshWallet}
        />
      )}
      {state.help && <HelpDialog onClose={() => onClose('help')} onNavigate={onNavigate} />}
      {state.about && <AboutDialog onClose={() => onClose('about')} />}
    </>
  );
}
