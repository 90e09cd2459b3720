import type { SectionId } from './sections';

/** What the frame's menus, bars and views can ask it to do. */
export interface FrameActions {
  setSection: (section: SectionId) => void;
  openServer: (serverId: string) => void;
  rent: () => void;
  openHelp: () => void;
  openAbout: () => void;
  openWallet: () => void;
  /** Opens the trade-fair site in the system browser; the caller shows a failure. */
  openTradeFair: () => Promise<void>;
  /** Signs out; settles once the window shows the login screen. */
  logout: () => Promise<void>;
}
