import type { AccountProfile } from '../../bridge/generated/records';
import { ErrorLine, SuccessLine } from '../../components/Panel';
import { LoadingLine } from '../servers/LoadingLine';
import { AccountTabBar, accountTabId, accountTabPanelId } from './AccountTabBar';
import { PrivacyTab } from './PrivacyTab';
import { ProfileTab } from './ProfileTab';
import { SecurityTab } from './SecurityTab';
import { useAccountView, type AccountView } from './useAccountView';
import './account.css';

interface AccountPanelProps {
  profile: AccountProfile;
  onProfileChanged: (profile: AccountProfile) => void;
  onSessionInvalidated: () => void;
}

/** "Konto & Privatsphäre": loaded afresh each time the panel opens. */
export function AccountPanel(props: AccountPanelProps) {
  const view = useAccountView(props);

  return (
    <div className="account-view" data-testid="account-view">
      <AccountTabBar tab={view.tab} onTab={view.setTab} />
      <ErrorLine error={view.error} />
      <SuccessLine message={view.success} />
      <div
        className="account-tab-content"
        role="tabpanel"
        id={accountTabPanelId(view.tab)}
        aria-labelledby={accountTabId(view.tab)}
      >
        {view.loading ? (
          <LoadingLine text="Kontodaten werden geladen …" />
        ) : (
          <TabContent view={view} />
        )}
      </div>
      {view.confirmDialog}
    </div>
  );
}

function TabContent({ view }: { view: AccountView }) {
  switch (view.tab) {
    case 'profile':
      return <ProfileTab view={view} />;
    case 'privacy':
      return view.privacy && <PrivacyTab view={view} privacy={view.privacy} />;
    case 'security':
      return <SecurityTab view={view} />;
  }
}
