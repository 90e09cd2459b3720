import { useCallback, useMemo, useState } from 'react';
import type { AccountProfile } from '../bridge/generated/records';
import * as ShellService from '../bridge/generated/ShellService';
import { useRealtimeSync } from '../bridge/realtime';
import { BottomBar } from './BottomBar';
import { FrameOverlays, type OverlayState } from './FrameOverlays';
import { SectionContent } from './SectionContent';
import { Sidebar } from './Sidebar';
import { TitleBar } from './TitleBar';
import { TopBar } from './TopBar';
import type { FrameActions } from './frameActions';
import { useDashboard } from './useDashboard';
import { useFrameKeys } from './useFrameKeys';
import { useProfile } from './useProfile';
import { useSectionMemory } from './useSectionMemory';
import './mainFrame.css';

interface MainFrameProps {
  profile: AccountProfile;
  logout: () => Promise<void>;
}

const closedOverlays: OverlayState = { wallet: false, help: false, about: false };

/** The main window once signed in: title bar, sidebar, workspace, overlays and bottom bar. */
export function MainFrame({ profile: sessionProfile, logout }: MainFrameProps) {
  const [profile, setProfile] = useProfile(sessionProfile);
  const [section, setSection] = useSectionMemory();
  const board = useDashboard();
  const realtime = useRealtimeSync(board.applySnapshot);
  const [selectedServerId, setSelectedServerId] = useState<string | null>(null);
  const [overlays, setOverlays] = useState(closedOverlays);

  const openHelp = useCallback(() => setOverlays((o) => ({ ...o, help: true })), []);
  const closeInfoOverlays = useCallback(
    () => setOverlays((o) => ({ ...o, help: false, about: false })),
    [],
  );
  useFrameKeys(openHelp, closeInfoOverlays);

  const actions = useMemo<FrameActions>(
    () => ({
      setSection,
      openServer: (serverId) => {
        setSelectedServerId(serverId);
        setSection('servers');
      },
      rent: () => setSection('rent'),
      openHelp,
      openAbout: () => setOverlays((o) => ({ ...o, about: true })),
      openWallet: () => setOverlays((o) => ({ ...o, wallet: true })),
      openTradeFair: () => ShellService.OpenGamescomWebsite(),
      logout,
    }),
    [setSection, openHelp, logout],
  );

  const content = (
    <SectionContent
      section={section}
      servers={board.dashboard?.servers ?? []}
      selectedServerId={selectedServerId}
      selectServer={setSelectedServerId}
      onServersListed={board.mergeServers}
      profile={profile}
      onProfileChanged={setProfile}
      board={board}
      actions={actions}
    />
  );

  return (
    <div className="main-frame" data-testid="main-frame" data-realtime={realtime.state}>
      <TitleBar actions={actions} />
      <div className="main-body">
        <Sidebar
          section={section}
          servers={board.dashboard?.servers ?? []}
          selectedServerId={selectedServerId}
          profile={profile}
          presence={board.dashboard?.self_presence}
          actions={actions}
        />
        {section === 'friends' ? (
          <main className="friends-workspace">{content}</main>
        ) : (
          <div className="workspace">
            <TopBar
              section={section}
              realtimeState={realtime.state}
              dashboard={board.dashboard}
              dashboardLoading={board.loading}
              profile={profile}
              actions={actions}
            />
            <main className="workspace-content">{content}</main>
          </div>
        )}
      </div>
      <FrameOverlays
        state={overlays}
        onClose={(overlay) => setOverlays((o) => ({ ...o, [overlay]: false }))}
        onNavigate={setSection}
        billing={board.dashboard?.billing}
        onRefreshWallet={board.reload}
      />
      <BottomBar actions={actions} />
    </div>
  );
}
