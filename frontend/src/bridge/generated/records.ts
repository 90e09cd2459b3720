// generated — do not edit
import { list, map, optionalRecord, recordSource } from '../convert';

export class AccountPrivacy {
  presence_visibility: string = '';
  activity_visibility: string = '';
  join_visibility: string = '';
  updated_at: string = '';

  static createFrom(source: unknown = {}): AccountPrivacy {
    const data = recordSource(source);
    const record: AccountPrivacy = Object.assign(new AccountPrivacy(), data);
    return record;
  }
}

export class AccountProfile {
  id: string = '';
  email: string = '';
  username: string | null = null;
  display_name: string | null = null;
  company_name: string | null = null;
  phone: string | null = null;
  avatar_url: string | null = null;
  locale: string | null = null;
  customer_number: string | null = null;
  account_status: string = '';
  customer_status: string = '';
  created_at: string = '';
  updated_at: string = '';

  static createFrom(source: unknown = {}): AccountProfile {
    const data = recordSource(source);
    const record: AccountProfile = Object.assign(new AccountProfile(), data);
    return record;
  }
}

export class AccountProfileUpdate {
  username: string | null = null;
  display_name: string | null = null;
  company_name: string | null = null;
  phone: string | null = null;
  avatar_url: string | null = null;
  locale: string | null = null;

  static createFrom(source: unknown = {}): AccountProfileUpdate {
    const data = recordSource(source);
    const record: AccountProfileUpdate = Object.assign(new AccountProfileUpdate(), data);
    return record;
  }
}

export class Activity {
  type: string = '';
  game_id: string | null = null;
  game_name: string | null = null;
  server_id: string | null = null;
  server_name: string | null = null;
  joinable: boolean | null = null;
  started_at: string | null = null;

  static createFrom(source: unknown = {}): Activity {
    const data = recordSource(source);
    const record: Activity = Object.assign(new Activity(), data);
    return record;
  }
}

export class Announcement {
  id: string = '';
  type: string = '';
  category: string | null = null;
  title: string = '';
  summary: string | null = null;
  body: string | null = null;
  image_url: string | null = null;
  target_url: string | null = null;
  priority: string = '';
  status: string = '';
  starts_at: string | null = null;
  ends_at: string | null = null;
  published_at: string | null = null;
  created_at: string = '';
  updated_at: string = '';

  static createFrom(source: unknown = {}): Announcement {
    const data = recordSource(source);
    const record: Announcement = Object.assign(new Announcement(), data);
    return record;
  }
}

export class AuthSnapshot {
  authenticated: boolean = false;
  profile: AccountProfile | null = null;
  expires_at: string | null = null;
  session_lost: boolean | null = null;

  static createFrom(source: unknown = {}): AuthSnapshot {
    const data = recordSource(source);
    const record: AuthSnapshot = Object.assign(new AuthSnapshot(), data);
    record.profile = optionalRecord(data.profile, (item) => AccountProfile.createFrom(item));
    return record;
  }
}

export class BackupCapabilities {
  list: boolean = false;
  create: boolean = false;
  restore: boolean = false;
  delete: boolean = false;

  static createFrom(source: unknown = {}): BackupCapabilities {
    const data = recordSource(source);
    const record: BackupCapabilities = Object.assign(new BackupCapabilities(), data);
    return record;
  }
}

export class BankTransferInstructions {
  account_holder: string = '';
  iban: string = '';
  bic: string = '';
  bank_name: string = '';
  reference: string = '';
  amount_cents: number = 0;
  currency: string = '';

  static createFrom(source: unknown = {}): BankTransferInstructions {
    const data = recordSource(source);
    const record: BankTransferInstructions = Object.assign(new BankTransferInstructions(), data);
    return record;
  }
}

export class BillingAdjustment {
  id: string = '';
  invoice_id: string = '';
  invoice_number: string = '';
  payment_id: string | null = null;
  order_id: string | null = null;
  subscription_id: string | null = null;
  type: string = '';
  amount_cents: number = 0;
  currency: string = '';
  provider: string = '';
  provider_reference: string | null = null;
  reason_code: string = '';
  note: string | null = null;
  source: string = '';
  created_at: string = '';

  static createFrom(source: unknown = {}): BillingAdjustment {
    const data = recordSource(source);
    const record: BillingAdjustment = Object.assign(new BillingAdjustment(), data);
    return record;
  }
}

export class BillingOverview {
  wallet: WalletBalance = new WalletBalance();
  open_amount_cents: number = 0;
  next_due_at: string | null = null;

  static createFrom(source: unknown = {}): BillingOverview {
    const data = recordSource(source);
    const record: BillingOverview = Object.assign(new BillingOverview(), data);
    record.wallet = WalletBalance.createFrom(data.wallet);
    return record;
  }
}

export class BinaryPayload {
  content_type: string = '';
  data_base64: string = '';

  static createFrom(source: unknown = {}): BinaryPayload {
    const data = recordSource(source);
    const record: BinaryPayload = Object.assign(new BinaryPayload(), data);
    return record;
  }
}

export class CheckoutItemInput {
  product_id: string = '';
  quantity: number = 0;
  server_name: string | null = null;

  static createFrom(source: unknown = {}): CheckoutItemInput {
    const data = recordSource(source);
    const record: CheckoutItemInput = Object.assign(new CheckoutItemInput(), data);
    return record;
  }
}

export class CheckoutLegal {
  required: boolean = false;
  notice_version: string = '';
  early_performance_request_required: boolean = false;
  withdrawal_acknowledgement_required: boolean = false;

  static createFrom(source: unknown = {}): CheckoutLegal {
    const data = recordSource(source);
    const record: CheckoutLegal = Object.assign(new CheckoutLegal(), data);
    return record;
  }
}

export class CheckoutPreview {
  currency: string = '';
  recurring_subtotal_cents: number = 0;
  setup_fee_total_cents: number = 0;
  subtotal_cents: number = 0;
  tax_cents: number = 0;
  total_cents: number = 0;
  wallet_balance_cents: number = 0;
  wallet_sufficient: boolean = false;
  placement_available: boolean = false;
  checkout_available: boolean = false;

  static createFrom(source: unknown = {}): CheckoutPreview {
    const data = recordSource(source);
    const record: CheckoutPreview = Object.assign(new CheckoutPreview(), data);
    return record;
  }
}

export class CheckoutPreviewResult {
  preview: CheckoutPreview = new CheckoutPreview();
  pricing_notice: PricingNotice = new PricingNotice();
  checkout_legal: CheckoutLegal = new CheckoutLegal();

  static createFrom(source: unknown = {}): CheckoutPreviewResult {
    const data = recordSource(source);
    const record: CheckoutPreviewResult = Object.assign(new CheckoutPreviewResult(), data);
    record.preview = CheckoutPreview.createFrom(data.preview);
    record.pricing_notice = PricingNotice.createFrom(data.pricing_notice);
    record.checkout_legal = CheckoutLegal.createFrom(data.checkout_legal);
    return record;
  }
}

export class CheckoutResult {
  created: boolean = false;
  stripe: StripeRedirect | null = null;
  bank_transfer: BankTransferInstructions | null = null;

  static createFrom(source: unknown = {}): CheckoutResult {
    const data = recordSource(source);
    const record: CheckoutResult = Object.assign(new CheckoutResult(), data);
    record.stripe = optionalRecord(data.stripe, (item) => StripeRedirect.createFrom(item));
    record.bank_transfer = optionalRecord(data.bank_transfer, (item) =>
      BankTransferInstructions.createFrom(item),
    );
    return record;
  }
}

export class ChorvaneChannel {
  id: string = '';
  community_id: string = '';
  name: string = '';
  type: string = '';
  max_members: number | null = null;
  updated_at: string = '';

  static createFrom(source: unknown = {}): ChorvaneChannel {
    const data = recordSource(source);
    const record: ChorvaneChannel = Object.assign(new ChorvaneChannel(), data);
    return record;
  }
}

export class ChorvaneCommunity {
  id: string = '';
  name: string = '';
  description: string = '';
  role: string = '';
  updated_at: string = '';

  static createFrom(source: unknown = {}): ChorvaneCommunity {
    const data = recordSource(source);
    const record: ChorvaneCommunity = Object.assign(new ChorvaneCommunity(), data);
    return record;
  }
}

export class ChorvaneHeartbeat {
  next_heartbeat_in_seconds: number = 0;

  static createFrom(source: unknown = {}): ChorvaneHeartbeat {
    const data = recordSource(source);
    const record: ChorvaneHeartbeat = Object.assign(new ChorvaneHeartbeat(), data);
    return record;
  }
}

export class ChorvaneJoin {
  runtime_contract: string = '';
  voice_session_id: string = '';
  participant_session_id: string = '';
  media: ChorvaneMedia = new ChorvaneMedia();
  resume_token: string = '';

  static createFrom(source: unknown = {}): ChorvaneJoin {
    const data = recordSource(source);
    const record: ChorvaneJoin = Object.assign(new ChorvaneJoin(), data);
    record.media = ChorvaneMedia.createFrom(data.media);
    return record;
  }
}

export class ChorvaneMedia {
  provider: string = '';
  server_url: string = '';
  participant_token: string = '';
  token_expires_at: string = '';

  static createFrom(source: unknown = {}): ChorvaneMedia {
    const data = recordSource(source);
    const record: ChorvaneMedia = Object.assign(new ChorvaneMedia(), data);
    return record;
  }
}

export class ChorvaneOverview {
  status: ChorvaneStatus = new ChorvaneStatus();
  communities: ChorvaneCommunity[] = [];

  static createFrom(source: unknown = {}): ChorvaneOverview {
    const data = recordSource(source);
    const record: ChorvaneOverview = Object.assign(new ChorvaneOverview(), data);
    record.status = ChorvaneStatus.createFrom(data.status);
    record.communities = list(data.communities, (item) => ChorvaneCommunity.createFrom(item));
    return record;
  }
}

export class ChorvaneParticipant {
  participant_session_id: string = '';
  user_id: string = '';
  display_name: string | null = null;
  avatar_url: string | null = null;
  device_role: string = '';
  primary: boolean = false;
  self_muted: boolean = false;
  self_deafened: boolean = false;
  server_muted: boolean = false;
  joined_at: string = '';
  last_heartbeat_at: string = '';

  static createFrom(source: unknown = {}): ChorvaneParticipant {
    const data = recordSource(source);
    const record: ChorvaneParticipant = Object.assign(new ChorvaneParticipant(), data);
    return record;
  }
}

export class ChorvaneResume {
  rtc: ChorvaneRTC = new ChorvaneRTC();
  resume_token: string = '';
  heartbeat_interval_seconds: number = 0;
  orphan_timeout_seconds: number = 0;

  static createFrom(source: unknown = {}): ChorvaneResume {
    const data = recordSource(source);
    const record: ChorvaneResume = Object.assign(new ChorvaneResume(), data);
    record.rtc = ChorvaneRTC.createFrom(data.rtc);
    return record;
  }
}

export class ChorvaneRTC {
  url: string = '';
  participant_token: string = '';
  token_expires_at: string = '';

  static createFrom(source: unknown = {}): ChorvaneRTC {
    const data = recordSource(source);
    const record: ChorvaneRTC = Object.assign(new ChorvaneRTC(), data);
    return record;
  }
}

export class ChorvaneStatus {
  enabled: boolean = false;
  ready: boolean = false;
  region: string | null = null;
  signaling_url: string | null = null;
  stun_urls: string[] = [];
  turn_configured: boolean = false;
  updated_at: string = '';

  static createFrom(source: unknown = {}): ChorvaneStatus {
    const data = recordSource(source);
    const record: ChorvaneStatus = Object.assign(new ChorvaneStatus(), data);
    record.stun_urls = list(data.stun_urls);
    return record;
  }
}

export class ClientSettings {
  schemaVersion: number = 0;
  closeToTray: boolean = false;
  startMinimised: boolean = false;
  lastSection: string = '';
  friendsRailCollapsed: boolean = false;
  reducedMotion: boolean = false;
  desktopNotifications: boolean = false;
  notifyBackend: boolean = false;
  notifyFriendRequests: boolean = false;
  notifyFriendOnline: boolean = false;
  notifyFriendGame: boolean = false;
  notifyDirectMessages: boolean = false;
  mainWindow: WindowGeometry = new WindowGeometry();

  static createFrom(source: unknown = {}): ClientSettings {
    const data = recordSource(source);
    const record: ClientSettings = Object.assign(new ClientSettings(), data);
    record.mainWindow = WindowGeometry.createFrom(data.mainWindow);
    return record;
  }
}

export class ConversationPage {
  conversations: ConversationSummary[] = [];
  count: number = 0;

  static createFrom(source: unknown = {}): ConversationPage {
    const data = recordSource(source);
    const record: ConversationPage = Object.assign(new ConversationPage(), data);
    record.conversations = list(data.conversations, (item) => ConversationSummary.createFrom(item));
    return record;
  }
}

export class ConversationSession {
  conversation_id: string = '';

  static createFrom(source: unknown = {}): ConversationSession {
    const data = recordSource(source);
    const record: ConversationSession = Object.assign(new ConversationSession(), data);
    return record;
  }
}

export class ConversationSummary {
  id: string = '';
  other: UserSearchResult = new UserSearchResult();
  unread_count: number = 0;
  last_message: DirectMessage | null = null;
  created_at: string = '';
  updated_at: string = '';

  static createFrom(source: unknown = {}): ConversationSummary {
    const data = recordSource(source);
    const record: ConversationSummary = Object.assign(new ConversationSummary(), data);
    record.other = UserSearchResult.createFrom(data.other);
    record.last_message = optionalRecord(data.last_message, (item) =>
      DirectMessage.createFrom(item),
    );
    return record;
  }
}

export class CustomerOperation {
  id: string = '';
  type: string = '';
  resource_type: string = '';
  resource_id: string | null = null;
  status: string = '';
  progress: number | null = null;
  attempt: number = 0;
  max_attempts: number = 0;
  retrying: boolean = false;
  message: string | null = null;
  created_at: string = '';
  updated_at: string = '';
  started_at: string | null = null;
  finished_at: string | null = null;

  static createFrom(source: unknown = {}): CustomerOperation {
    const data = recordSource(source);
    const record: CustomerOperation = Object.assign(new CustomerOperation(), data);
    return record;
  }
}

export class DashboardData {
  servers: DashboardServer[] = [];
  games: GameMetadata[] = [];
  announcements: Announcement[] = [];
  friends: FriendSummary[] = [];
  self_presence: Presence | null = null;
  wallet: WalletBalance | null = null;
  billing: BillingOverview | null = null;
  loaded_at: string = '';

  static createFrom(source: unknown = {}): DashboardData {
    const data = recordSource(source);
    const record: DashboardData = Object.assign(new DashboardData(), data);
    record.servers = list(data.servers, (item) => DashboardServer.createFrom(item));
    record.games = list(data.games, (item) => GameMetadata.createFrom(item));
    record.announcements = list(data.announcements, (item) => Announcement.createFrom(item));
    record.friends = list(data.friends, (item) => FriendSummary.createFrom(item));
    record.self_presence = optionalRecord(data.self_presence, (item) => Presence.createFrom(item));
    record.wallet = optionalRecord(data.wallet, (item) => WalletBalance.createFrom(item));
    record.billing = optionalRecord(data.billing, (item) => BillingOverview.createFrom(item));
    return record;
  }
}

export class DashboardServer {
  id: string = '';
  name: string = '';
  game_type: string = '';
  plan: GameserverPlan | null = null;
  access: GameserverAccess | null = null;
  region: GameserverRegion | null = null;
  desired_state: string = '';
  observed_state: string = '';
  online: boolean = false;
  last_observed_at: string | null = null;
  created_at: string = '';
  updated_at: string = '';
  runtime_metrics: RuntimeMetrics | null = null;
  game: GameMetadata | null = null;
  connection: GameserverConnection | null = null;

  static createFrom(source: unknown = {}): DashboardServer {
    const data = recordSource(source);
    const record: DashboardServer = Object.assign(new DashboardServer(), data);
    record.plan = optionalRecord(data.plan, (item) => GameserverPlan.createFrom(item));
    record.access = optionalRecord(data.access, (item) => GameserverAccess.createFrom(item));
    record.region = optionalRecord(data.region, (item) => GameserverRegion.createFrom(item));
    record.runtime_metrics = optionalRecord(data.runtime_metrics, (item) =>
      RuntimeMetrics.createFrom(item),
    );
    record.game = optionalRecord(data.game, (item) => GameMetadata.createFrom(item));
    record.connection = optionalRecord(data.connection, (item) =>
      GameserverConnection.createFrom(item),
    );
    return record;
  }
}

export class DirectMessage {
  id: string = '';
  conversation_id: string = '';
  sender_id: string = '';
  content: string = '';
  created_at: string = '';

  static createFrom(source: unknown = {}): DirectMessage {
    const data = recordSource(source);
    const record: DirectMessage = Object.assign(new DirectMessage(), data);
    return record;
  }
}

export class FeatureCapabilities {
  read: boolean = false;
  write: boolean = false;

  static createFrom(source: unknown = {}): FeatureCapabilities {
    const data = recordSource(source);
    const record: FeatureCapabilities = Object.assign(new FeatureCapabilities(), data);
    return record;
  }
}

export class FriendRequest {
  friendship_id: string = '';
  user: UserSearchResult = new UserSearchResult();
  status: string = '';
  direction: string = '';
  created_at: string = '';
  accepted_at: string | null = null;

  static createFrom(source: unknown = {}): FriendRequest {
    const data = recordSource(source);
    const record: FriendRequest = Object.assign(new FriendRequest(), data);
    record.user = UserSearchResult.createFrom(data.user);
    return record;
  }
}

export class FriendRequestCounts {
  incoming: number = 0;
  outgoing: number = 0;

  static createFrom(source: unknown = {}): FriendRequestCounts {
    const data = recordSource(source);
    const record: FriendRequestCounts = Object.assign(new FriendRequestCounts(), data);
    return record;
  }
}

export class FriendRequestPage {
  requests: FriendRequest[] = [];
  count: number = 0;
  direction: string = '';

  static createFrom(source: unknown = {}): FriendRequestPage {
    const data = recordSource(source);
    const record: FriendRequestPage = Object.assign(new FriendRequestPage(), data);
    record.requests = list(data.requests, (item) => FriendRequest.createFrom(item));
    return record;
  }
}

export class FriendSummary {
  friendship_id: string = '';
  user_id: string = '';
  username: string | null = null;
  display_name: string | null = null;
  avatar_url: string | null = null;
  status: string = '';
  presence: Presence | null = null;
  created_at: string = '';
  accepted_at: string | null = null;

  static createFrom(source: unknown = {}): FriendSummary {
    const data = recordSource(source);
    const record: FriendSummary = Object.assign(new FriendSummary(), data);
    record.presence = optionalRecord(data.presence, (item) => Presence.createFrom(item));
    return record;
  }
}

export class GameMetadata {
  game_id: string = '';
  name: string = '';
  short_name: string | null = null;
  icon_url: string | null = null;
  cover_url: string | null = null;
  accent: string | null = null;
  steam_app_id: string | null = null;
  join_method: string = '';
  supported_features: string[] = [];
  active: boolean = false;
  updated_at: string = '';

  static createFrom(source: unknown = {}): GameMetadata {
    const data = recordSource(source);
    const record: GameMetadata = Object.assign(new GameMetadata(), data);
    record.supported_features = list(data.supported_features);
    return record;
  }
}

export class GameserverAccess {
  mods_supported: boolean = false;
  ftp_supported: boolean = false;
  ftp_mode: string | null = null;
  workshop_supported: boolean = false;

  static createFrom(source: unknown = {}): GameserverAccess {
    const data = recordSource(source);
    const record: GameserverAccess = Object.assign(new GameserverAccess(), data);
    return record;
  }
}

export class GameserverAdmin {
  platform: string = '';
  userid: string = '';
  name: string = '';
  role: string = '';
  permission_level: number = 0;

  static createFrom(source: unknown = {}): GameserverAdmin {
    const data = recordSource(source);
    const record: GameserverAdmin = Object.assign(new GameserverAdmin(), data);
    return record;
  }
}

export class GameserverAdmins {
  admins: GameserverAdmin[] = [];
  roles: string[] = [];
  platforms: string[] = [];

  static createFrom(source: unknown = {}): GameserverAdmins {
    const data = recordSource(source);
    const record: GameserverAdmins = Object.assign(new GameserverAdmins(), data);
    record.admins = list(data.admins, (item) => GameserverAdmin.createFrom(item));
    record.roles = list(data.roles);
    record.platforms = list(data.platforms);
    return record;
  }
}

export class GameserverBackup {
  id: string = '';
  gameserver_id: string = '';
  status: string = '';
  operation: string = '';
  trigger_type: string = '';
  size_bytes: number | null = null;
  created_at: string = '';
  completed_at: string | null = null;
  restored_at: string | null = null;
  updated_at: string = '';

  static createFrom(source: unknown = {}): GameserverBackup {
    const data = recordSource(source);
    const record: GameserverBackup = Object.assign(new GameserverBackup(), data);
    return record;
  }
}

export class GameserverBackupOverview {
  last_backup_id: string | null = null;
  last_backup_status: string | null = null;
  last_backup_at: string | null = null;
  next_backup_at: string | null = null;

  static createFrom(source: unknown = {}): GameserverBackupOverview {
    const data = recordSource(source);
    const record: GameserverBackupOverview = Object.assign(new GameserverBackupOverview(), data);
    return record;
  }
}

export class GameserverCapabilities {
  lifecycle: LifecycleCapabilities = new LifecycleCapabilities();
  backups: BackupCapabilities = new BackupCapabilities();
  console: FeatureCapabilities = new FeatureCapabilities();
  files: FeatureCapabilities = new FeatureCapabilities();
  settings: FeatureCapabilities = new FeatureCapabilities();

  static createFrom(source: unknown = {}): GameserverCapabilities {
    const data = recordSource(source);
    const record: GameserverCapabilities = Object.assign(new GameserverCapabilities(), data);
    record.lifecycle = LifecycleCapabilities.createFrom(data.lifecycle);
    record.backups = BackupCapabilities.createFrom(data.backups);
    record.console = FeatureCapabilities.createFrom(data.console);
    record.files = FeatureCapabilities.createFrom(data.files);
    record.settings = FeatureCapabilities.createFrom(data.settings);
    return record;
  }
}

export class GameserverConnection {
  platform_profile: string = '';
  show_ports: boolean = false;
  server_name: string | null = null;
  join_supported: boolean = false;
  join_method: string = '';
  host: string | null = null;
  port: number | null = null;
  query_port: number | null = null;
  ports: GameserverPort[] = [];
  launch_uri: string | null = null;

  static createFrom(source: unknown = {}): GameserverConnection {
    const data = recordSource(source);
    const record: GameserverConnection = Object.assign(new GameserverConnection(), data);
    record.ports = list(data.ports, (item) => GameserverPort.createFrom(item));
    return record;
  }
}

export class GameserverConsole {
  collected_at: string | null = null;
  lines: string[] = [];
  command_ready: boolean = false;

  static createFrom(source: unknown = {}): GameserverConsole {
    const data = recordSource(source);
    const record: GameserverConsole = Object.assign(new GameserverConsole(), data);
    record.lines = list(data.lines);
    return record;
  }
}

export class GameserverConsoleSnapshot {
  console: GameserverConsole = new GameserverConsole();
  gameserver_id: string = '';

  static createFrom(source: unknown = {}): GameserverConsoleSnapshot {
    const data = recordSource(source);
    const record: GameserverConsoleSnapshot = Object.assign(new GameserverConsoleSnapshot(), data);
    record.console = GameserverConsole.createFrom(data.console);
    return record;
  }
}

export class GameserverDetail {
  id: string = '';
  name: string = '';
  game_type: string = '';
  game: GameserverGame | null = null;
  plan: GameserverPlan | null = null;
  access: GameserverAccess | null = null;
  region: GameserverRegion | null = null;
  desired_state: string = '';
  observed_state: string = '';
  online: boolean = false;
  last_observed_at: string | null = null;
  created_at: string = '';
  updated_at: string = '';
  runtime_metrics: RuntimeMetrics | null = null;
  storage: GameserverStorage | null = null;
  maintenance: GameserverMaintenance | null = null;
  backup: GameserverBackupOverview | null = null;
  capabilities: GameserverCapabilities = new GameserverCapabilities();

  static createFrom(source: unknown = {}): GameserverDetail {
    const data = recordSource(source);
    const record: GameserverDetail = Object.assign(new GameserverDetail(), data);
    record.game = optionalRecord(data.game, (item) => GameserverGame.createFrom(item));
    record.plan = optionalRecord(data.plan, (item) => GameserverPlan.createFrom(item));
    record.access = optionalRecord(data.access, (item) => GameserverAccess.createFrom(item));
    record.region = optionalRecord(data.region, (item) => GameserverRegion.createFrom(item));
    record.runtime_metrics = optionalRecord(data.runtime_metrics, (item) =>
      RuntimeMetrics.createFrom(item),
    );
    record.storage = optionalRecord(data.storage, (item) => GameserverStorage.createFrom(item));
    record.maintenance = optionalRecord(data.maintenance, (item) =>
      GameserverMaintenance.createFrom(item),
    );
    record.backup = optionalRecord(data.backup, (item) =>
      GameserverBackupOverview.createFrom(item),
    );
    record.capabilities = GameserverCapabilities.createFrom(data.capabilities);
    return record;
  }
}

export class GameserverFileItem {
  name: string = '';
  path: string = '';
  directory: boolean = false;
  size_bytes: number = 0;
  modified_at: string = '';

  static createFrom(source: unknown = {}): GameserverFileItem {
    const data = recordSource(source);
    const record: GameserverFileItem = Object.assign(new GameserverFileItem(), data);
    return record;
  }
}

export class GameserverFileList {
  root: string = '';
  path: string = '';
  items: GameserverFileItem[] = [];

  static createFrom(source: unknown = {}): GameserverFileList {
    const data = recordSource(source);
    const record: GameserverFileList = Object.assign(new GameserverFileList(), data);
    record.items = list(data.items, (item) => GameserverFileItem.createFrom(item));
    return record;
  }
}

export class GameserverFileRead {
  path: string = '';
  size_bytes: number = 0;
  encoding: string = '';
  content: string = '';

  static createFrom(source: unknown = {}): GameserverFileRead {
    const data = recordSource(source);
    const record: GameserverFileRead = Object.assign(new GameserverFileRead(), data);
    return record;
  }
}

export class GameserverFileRoot {
  name: string = '';
  read_only: boolean = false;

  static createFrom(source: unknown = {}): GameserverFileRoot {
    const data = recordSource(source);
    const record: GameserverFileRoot = Object.assign(new GameserverFileRoot(), data);
    return record;
  }
}

export class GameserverFreshness {
  status: string = '';
  age_seconds: number = 0;
  stale_after_seconds: number = 0;
  auto_refresh_seconds: number = 0;

  static createFrom(source: unknown = {}): GameserverFreshness {
    const data = recordSource(source);
    const record: GameserverFreshness = Object.assign(new GameserverFreshness(), data);
    return record;
  }
}

export class GameserverGame {
  game_id: string = '';
  name: string = '';
  short_name: string | null = null;
  short_description: string | null = null;
  icon_url: string | null = null;
  cover_url: string | null = null;
  accent: string | null = null;
  steam_app_id: string | null = null;
  steam_store_url: string | null = null;
  supported_features: string[] = [];

  static createFrom(source: unknown = {}): GameserverGame {
    const data = recordSource(source);
    const record: GameserverGame = Object.assign(new GameserverGame(), data);
    record.supported_features = list(data.supported_features);
    return record;
  }
}

export class GameserverLogs {
  logs: string[] = [];
  collected_at: string | null = null;
  count: number = 0;

  static createFrom(source: unknown = {}): GameserverLogs {
    const data = recordSource(source);
    const record: GameserverLogs = Object.assign(new GameserverLogs(), data);
    record.logs = list(data.logs);
    return record;
  }
}

export class GameserverMaintenance {
  update_ready: boolean = false;
  reinstall_ready: boolean = false;
  backup_ready: boolean = false;
  update_required_free_bytes: number = 0;
  reinstall_required_free_bytes: number = 0;
  backup_required_free_bytes: number = 0;

  static createFrom(source: unknown = {}): GameserverMaintenance {
    const data = recordSource(source);
    const record: GameserverMaintenance = Object.assign(new GameserverMaintenance(), data);
    return record;
  }
}

export class GameserverMetricHistory {
  samples: GameserverMetricSample[] = [];
  count: number = 0;
  window_minutes: number = 0;
  retention_hours: number = 0;

  static createFrom(source: unknown = {}): GameserverMetricHistory {
    const data = recordSource(source);
    const record: GameserverMetricHistory = Object.assign(new GameserverMetricHistory(), data);
    record.samples = list(data.samples, (item) => GameserverMetricSample.createFrom(item));
    return record;
  }
}

export class GameserverMetricSample {
  sampled_at: string = '';
  observed_state: string = '';
  cpu_percent: number | null = null;
  memory_bytes: number | null = null;
  uptime_seconds: number | null = null;
  customer_bytes: number | null = null;
  instance_bytes: number | null = null;

  static createFrom(source: unknown = {}): GameserverMetricSample {
    const data = recordSource(source);
    const record: GameserverMetricSample = Object.assign(new GameserverMetricSample(), data);
    return record;
  }
}

export class GameserverMetricsSnapshot {
  metrics: RuntimeMetrics | null = null;
  storage: GameserverStorage | null = null;
  maintenance: GameserverMaintenance | null = null;
  sampled_at: string | null = null;
  freshness: GameserverFreshness = new GameserverFreshness();

  static createFrom(source: unknown = {}): GameserverMetricsSnapshot {
    const data = recordSource(source);
    const record: GameserverMetricsSnapshot = Object.assign(new GameserverMetricsSnapshot(), data);
    record.metrics = optionalRecord(data.metrics, (item) => RuntimeMetrics.createFrom(item));
    record.storage = optionalRecord(data.storage, (item) => GameserverStorage.createFrom(item));
    record.maintenance = optionalRecord(data.maintenance, (item) =>
      GameserverMaintenance.createFrom(item),
    );
    record.freshness = GameserverFreshness.createFrom(data.freshness);
    return record;
  }
}

export class GameserverMod {
  id: string = '';
  name: string = '';
  display_name: string | null = null;
  version: string | null = null;
  author: string | null = null;
  description: string | null = null;
  enabled: boolean = false;

  static createFrom(source: unknown = {}): GameserverMod {
    const data = recordSource(source);
    const record: GameserverMod = Object.assign(new GameserverMod(), data);
    return record;
  }
}

export class GameserverModCapabilities {
  mods_allowed: boolean = false;
  workshop_available: boolean = false;
  workshop_reason: string | null = null;

  static createFrom(source: unknown = {}): GameserverModCapabilities {
    const data = recordSource(source);
    const record: GameserverModCapabilities = Object.assign(new GameserverModCapabilities(), data);
    return record;
  }
}

export class GameserverMods {
  mods: GameserverMod[] = [];
  capabilities: GameserverModCapabilities = new GameserverModCapabilities();

  static createFrom(source: unknown = {}): GameserverMods {
    const data = recordSource(source);
    const record: GameserverMods = Object.assign(new GameserverMods(), data);
    record.mods = list(data.mods, (item) => GameserverMod.createFrom(item));
    record.capabilities = GameserverModCapabilities.createFrom(data.capabilities);
    return record;
  }
}

export class GameserverPasswordStatus {
  configured: boolean = false;
  version: unknown = null;
  applied_version: unknown = null;
  apply_status: string = '';
  last_error_code: string | null = null;
  updated_at: string = '';
  last_applied_at: string | null = null;

  static createFrom(source: unknown = {}): GameserverPasswordStatus {
    const data = recordSource(source);
    const record: GameserverPasswordStatus = Object.assign(new GameserverPasswordStatus(), data);
    return record;
  }
}

export class GameserverPlan {
  slots: number | null = null;
  memory_gb: number | null = null;
  storage_gb: number | null = null;
  allocation_storage_gb: number | null = null;
  backup_limit: number | null = null;

  static createFrom(source: unknown = {}): GameserverPlan {
    const data = recordSource(source);
    const record: GameserverPlan = Object.assign(new GameserverPlan(), data);
    return record;
  }
}

export class GameserverPort {
  purpose: string = '';
  protocol: string = '';
  port: number = 0;

  static createFrom(source: unknown = {}): GameserverPort {
    const data = recordSource(source);
    const record: GameserverPort = Object.assign(new GameserverPort(), data);
    return record;
  }
}

export class GameserverRegion {
  code: string = '';
  label: string = '';

  static createFrom(source: unknown = {}): GameserverRegion {
    const data = recordSource(source);
    const record: GameserverRegion = Object.assign(new GameserverRegion(), data);
    return record;
  }
}

export class GameserverSettingField {
  key: string = '';
  property: string = '';
  label: string = '';
  category: string = '';
  input: string = '';
  min: unknown = null;
  max: unknown = null;
  options: unknown = null;
  advanced: boolean | null = null;
  world_change: boolean | null = null;
  version_sensitive: boolean | null = null;
  allow_empty: boolean | null = null;

  static createFrom(source: unknown = {}): GameserverSettingField {
    const data = recordSource(source);
    const record: GameserverSettingField = Object.assign(new GameserverSettingField(), data);
    return record;
  }
}

export class GameserverSettingsDocument {
  settings: Record<string, unknown> = {};
  applied_settings: Record<string, unknown> = {};
  version: unknown = null;
  applied_version: unknown = null;
  apply_status: string = '';
  last_error_code: string | null = null;
  updated_at: string = '';
  last_applied_at: string | null = null;

  static createFrom(source: unknown = {}): GameserverSettingsDocument {
    const data = recordSource(source);
    const record: GameserverSettingsDocument = Object.assign(
      new GameserverSettingsDocument(),
      data,
    );
    record.settings = map(data.settings);
    record.applied_settings = map(data.applied_settings);
    return record;
  }
}

export class GameserverSettingsSchema {
  game_id: string = '';
  game_name: string = '';
  version: unknown = null;
  game_contract: string = '';
  requires_stopped: boolean = false;
  fields: GameserverSettingField[] = [];
  notes: string[] = [];

  static createFrom(source: unknown = {}): GameserverSettingsSchema {
    const data = recordSource(source);
    const record: GameserverSettingsSchema = Object.assign(new GameserverSettingsSchema(), data);
    record.fields = list(data.fields, (item) => GameserverSettingField.createFrom(item));
    record.notes = list(data.notes);
    return record;
  }
}

export class GameserverSFTP {
  status: string = '';
  host: string | null = null;
  port: number | null = null;
  public_ready: boolean = false;
  username: string | null = null;
  public_key_fingerprint: string | null = null;
  authentication: string | null = null;
  shell: boolean = false;
  chroot: string | null = null;
  instance_scoped: boolean = false;
  managed_key: boolean = false;
  private_key_available: boolean = false;
  password_available: unknown = null;
  password_state: unknown = null;

  static createFrom(source: unknown = {}): GameserverSFTP {
    const data = recordSource(source);
    const record: GameserverSFTP = Object.assign(new GameserverSFTP(), data);
    return record;
  }
}

export class GameserverSFTPCredential {
  kind: string = '';
  value: string = '';

  static createFrom(source: unknown = {}): GameserverSFTPCredential {
    const data = recordSource(source);
    const record: GameserverSFTPCredential = Object.assign(new GameserverSFTPCredential(), data);
    return record;
  }
}

export class GameserverStorage {
  customer_quota_bytes: number = 0;
  customer_used_bytes: number = 0;
  customer_percent: number = 0;
  customer_status: string = '';
  instance_reserve_bytes: number = 0;
  instance_used_bytes: number = 0;
  instance_percent: number = 0;
  instance_status: string = '';
  server_bytes: number = 0;
  config_bytes: number = 0;
  logs_bytes: number = 0;
  backups_bytes: number = 0;
  temp_bytes: number = 0;

  static createFrom(source: unknown = {}): GameserverStorage {
    const data = recordSource(source);
    const record: GameserverStorage = Object.assign(new GameserverStorage(), data);
    return record;
  }
}

export class GameserverSummary {
  id: string = '';
  name: string = '';
  game_type: string = '';
  game: GameserverGame | null = null;
  plan: GameserverPlan | null = null;
  access: GameserverAccess | null = null;
  region: GameserverRegion | null = null;
  desired_state: string = '';
  observed_state: string = '';
  online: boolean = false;
  last_observed_at: string | null = null;
  created_at: string = '';
  updated_at: string = '';

  static createFrom(source: unknown = {}): GameserverSummary {
    const data = recordSource(source);
    const record: GameserverSummary = Object.assign(new GameserverSummary(), data);
    record.game = optionalRecord(data.game, (item) => GameserverGame.createFrom(item));
    record.plan = optionalRecord(data.plan, (item) => GameserverPlan.createFrom(item));
    record.access = optionalRecord(data.access, (item) => GameserverAccess.createFrom(item));
    record.region = optionalRecord(data.region, (item) => GameserverRegion.createFrom(item));
    return record;
  }
}

export class IncomingMessageNotice {
  conversation_id: string = '';
  other: UserSearchResult = new UserSearchResult();
  message: DirectMessage = new DirectMessage();

  static createFrom(source: unknown = {}): IncomingMessageNotice {
    const data = recordSource(source);
    const record: IncomingMessageNotice = Object.assign(new IncomingMessageNotice(), data);
    record.other = UserSearchResult.createFrom(data.other);
    record.message = DirectMessage.createFrom(data.message);
    return record;
  }
}

export class InvoiceDetail {
  id: string = '';
  invoice_number: string = '';
  status: string = '';
  currency: string = '';
  subtotal_cents: number = 0;
  tax_cents: number = 0;
  total_cents: number = 0;
  issued_at: string | null = null;
  due_at: string | null = null;
  paid_at: string | null = null;
  items: InvoiceItem[] = [];

  static createFrom(source: unknown = {}): InvoiceDetail {
    const data = recordSource(source);
    const record: InvoiceDetail = Object.assign(new InvoiceDetail(), data);
    record.items = list(data.items, (item) => InvoiceItem.createFrom(item));
    return record;
  }
}

export class InvoiceItem {
  product_id: string | null = null;
  product_sku: string | null = null;
  product_name: string | null = null;
  description: string = '';
  quantity: number = 0;
  unit_amount_cents: number = 0;
  line_total_cents: number = 0;

  static createFrom(source: unknown = {}): InvoiceItem {
    const data = recordSource(source);
    const record: InvoiceItem = Object.assign(new InvoiceItem(), data);
    return record;
  }
}

export class InvoiceSummary {
  id: string = '';
  invoice_number: string = '';
  status: string = '';
  currency: string = '';
  subtotal_cents: number = 0;
  tax_cents: number = 0;
  total_cents: number = 0;
  issued_at: string | null = null;
  due_at: string | null = null;
  paid_at: string | null = null;

  static createFrom(source: unknown = {}): InvoiceSummary {
    const data = recordSource(source);
    const record: InvoiceSummary = Object.assign(new InvoiceSummary(), data);
    return record;
  }
}

export class JoinResult {
  server_id: string = '';
  method: string = '';
  action: string = '';
  address: string | null = null;
  search_name: string | null = null;

  static createFrom(source: unknown = {}): JoinResult {
    const data = recordSource(source);
    const record: JoinResult = Object.assign(new JoinResult(), data);
    return record;
  }
}

export class LifecycleCapabilities {
  start: boolean = false;
  stop: boolean = false;
  status: boolean = false;
  restart: boolean = false;

  static createFrom(source: unknown = {}): LifecycleCapabilities {
    const data = recordSource(source);
    const record: LifecycleCapabilities = Object.assign(new LifecycleCapabilities(), data);
    return record;
  }
}

export class MessagePage {
  messages: DirectMessage[] = [];
  count: number = 0;
  next_before: string | null = null;

  static createFrom(source: unknown = {}): MessagePage {
    const data = recordSource(source);
    const record: MessagePage = Object.assign(new MessagePage(), data);
    record.messages = list(data.messages, (item) => DirectMessage.createFrom(item));
    return record;
  }
}

export class NotificationInbox {
  notifications: NotificationItem[] = [];
  count: number = 0;
  unread_count: number = 0;

  static createFrom(source: unknown = {}): NotificationInbox {
    const data = recordSource(source);
    const record: NotificationInbox = Object.assign(new NotificationInbox(), data);
    record.notifications = list(data.notifications, (item) => NotificationItem.createFrom(item));
    return record;
  }
}

export class NotificationItem {
  id: string = '';
  type: string = '';
  title: string = '';
  body: string = '';
  read: boolean = false;
  read_at: string | null = null;
  expires_at: string | null = null;
  created_at: string = '';

  static createFrom(source: unknown = {}): NotificationItem {
    const data = recordSource(source);
    const record: NotificationItem = Object.assign(new NotificationItem(), data);
    return record;
  }
}

export class PaymentMethod {
  code: string = '';
  label: string = '';
  available: boolean = false;
  message: string | null = null;

  static createFrom(source: unknown = {}): PaymentMethod {
    const data = recordSource(source);
    const record: PaymentMethod = Object.assign(new PaymentMethod(), data);
    return record;
  }
}

export class PlatformComponent {
  code: string = '';
  name: string = '';
  status: string = '';
  message: string = '';
  updated_at: string = '';

  static createFrom(source: unknown = {}): PlatformComponent {
    const data = recordSource(source);
    const record: PlatformComponent = Object.assign(new PlatformComponent(), data);
    return record;
  }
}

export class PlatformStatus {
  overall: string = '';
  message: string = '';
  components: PlatformComponent[] = [];
  updated_at: string = '';

  static createFrom(source: unknown = {}): PlatformStatus {
    const data = recordSource(source);
    const record: PlatformStatus = Object.assign(new PlatformStatus(), data);
    record.components = list(data.components, (item) => PlatformComponent.createFrom(item));
    return record;
  }
}

export class PlatformStatusHistory {
  baseline: PlatformStatusHistoryEntry[] = [];
  history: PlatformStatusHistoryEntry[] = [];
  count: number = 0;
  from: string = '';
  to: string = '';
  hours: number = 0;

  static createFrom(source: unknown = {}): PlatformStatusHistory {
    const data = recordSource(source);
    const record: PlatformStatusHistory = Object.assign(new PlatformStatusHistory(), data);
    record.baseline = list(data.baseline, (item) => PlatformStatusHistoryEntry.createFrom(item));
    record.history = list(data.history, (item) => PlatformStatusHistoryEntry.createFrom(item));
    return record;
  }
}

export class PlatformStatusHistoryEntry {
  code: string = '';
  name: string = '';
  status: string = '';
  message: string = '';
  recorded_at: string = '';

  static createFrom(source: unknown = {}): PlatformStatusHistoryEntry {
    const data = recordSource(source);
    const record: PlatformStatusHistoryEntry = Object.assign(
      new PlatformStatusHistoryEntry(),
      data,
    );
    return record;
  }
}

export class Presence {
  user_id: string = '';
  status: string = '';
  last_seen_at: string | null = null;
  activity: Activity | null = null;
  updated_at: string = '';

  static createFrom(source: unknown = {}): Presence {
    const data = recordSource(source);
    const record: Presence = Object.assign(new Presence(), data);
    record.activity = optionalRecord(data.activity, (item) => Activity.createFrom(item));
    return record;
  }
}

export class PricingNotice {
  small_business: boolean = false;
  text: string = '';

  static createFrom(source: unknown = {}): PricingNotice {
    const data = recordSource(source);
    const record: PricingNotice = Object.assign(new PricingNotice(), data);
    return record;
  }
}

export class ProductAvailability {
  orderable: boolean = false;
  code: string = '';
  label: string = '';

  static createFrom(source: unknown = {}): ProductAvailability {
    const data = recordSource(source);
    const record: ProductAvailability = Object.assign(new ProductAvailability(), data);
    return record;
  }
}

export class PublicGameCatalog {
  games: PublicGameCatalogEntry[] = [];
  count: number = 0;

  static createFrom(source: unknown = {}): PublicGameCatalog {
    const data = recordSource(source);
    const record: PublicGameCatalog = Object.assign(new PublicGameCatalog(), data);
    record.games = list(data.games, (item) => PublicGameCatalogEntry.createFrom(item));
    return record;
  }
}

export class PublicGameCatalogAssets {
  icon_url: string | null = null;
  cover_url: string | null = null;
  thumbnail_url: string | null = null;
  header_url: string | null = null;
  capsule_url: string | null = null;
  hero_url: string | null = null;

  static createFrom(source: unknown = {}): PublicGameCatalogAssets {
    const data = recordSource(source);
    const record: PublicGameCatalogAssets = Object.assign(new PublicGameCatalogAssets(), data);
    return record;
  }
}

export class PublicGameCatalogEntry {
  key: string = '';
  name: string = '';
  display_name: string = '';
  provider: string = '';
  steam_game_app_id: string | null = null;
  steam_server_app_id: string | null = null;
  discovery_status: string = '';
  assets: PublicGameCatalogAssets = new PublicGameCatalogAssets();
  platforms: PublicGameCatalogPlatform[] = [];
  updated_at: string = '';

  static createFrom(source: unknown = {}): PublicGameCatalogEntry {
    const data = recordSource(source);
    const record: PublicGameCatalogEntry = Object.assign(new PublicGameCatalogEntry(), data);
    record.assets = PublicGameCatalogAssets.createFrom(data.assets);
    record.platforms = list(data.platforms, (item) => PublicGameCatalogPlatform.createFrom(item));
    return record;
  }
}

export class PublicGameCatalogPlatform {
  platform: string = '';
  status: string = '';
  note: string | null = null;

  static createFrom(source: unknown = {}): PublicGameCatalogPlatform {
    const data = recordSource(source);
    const record: PublicGameCatalogPlatform = Object.assign(new PublicGameCatalogPlatform(), data);
    return record;
  }
}

export class RealtimeSnapshot {
  self_presence: Presence = new Presence();
  friends: FriendSummary[] = [];
  generated_at: string = '';

  static createFrom(source: unknown = {}): RealtimeSnapshot {
    const data = recordSource(source);
    const record: RealtimeSnapshot = Object.assign(new RealtimeSnapshot(), data);
    record.self_presence = Presence.createFrom(data.self_presence);
    record.friends = list(data.friends, (item) => FriendSummary.createFrom(item));
    return record;
  }
}

export class RealtimeStatus {
  state: string = '';
  last_error: string = '';
  sequence: number = 0;
  updated_at: string = '';

  static createFrom(source: unknown = {}): RealtimeStatus {
    const data = recordSource(source);
    const record: RealtimeStatus = Object.assign(new RealtimeStatus(), data);
    return record;
  }
}

export class RealtimeUpdate {
  sequence: number = 0;
  trigger_type: string = '';
  snapshot: RealtimeSnapshot = new RealtimeSnapshot();
  received_at: string = '';

  static createFrom(source: unknown = {}): RealtimeUpdate {
    const data = recordSource(source);
    const record: RealtimeUpdate = Object.assign(new RealtimeUpdate(), data);
    record.snapshot = RealtimeSnapshot.createFrom(data.snapshot);
    return record;
  }
}

export class Review {
  id: string = '';
  author_name: string = '';
  rating: number = 0;
  title: string = '';
  body: string = '';
  verified_customer: boolean = false;
  status: string | null = null;
  moderation_note: string | null = null;
  published_at: string | null = null;
  created_at: string | null = null;
  updated_at: string | null = null;

  static createFrom(source: unknown = {}): Review {
    const data = recordSource(source);
    const record: Review = Object.assign(new Review(), data);
    return record;
  }
}

export class ReviewSubmission {
  review: Review = new Review();
  moderation_required: boolean = false;

  static createFrom(source: unknown = {}): ReviewSubmission {
    const data = recordSource(source);
    const record: ReviewSubmission = Object.assign(new ReviewSubmission(), data);
    record.review = Review.createFrom(data.review);
    return record;
  }
}

export class ReviewSummary {
  average_rating: unknown = null;
  count: number = 0;
  verified_count: number = 0;

  static createFrom(source: unknown = {}): ReviewSummary {
    const data = recordSource(source);
    const record: ReviewSummary = Object.assign(new ReviewSummary(), data);
    return record;
  }
}

export class RuntimeMetrics {
  uptime_seconds: number | null = null;
  players_current: number | null = null;
  players_max: number | null = null;
  server_version: string | null = null;
  started_at: string | null = null;
  cpu_percent: number | null = null;
  memory_bytes: number | null = null;

  static createFrom(source: unknown = {}): RuntimeMetrics {
    const data = recordSource(source);
    const record: RuntimeMetrics = Object.assign(new RuntimeMetrics(), data);
    return record;
  }
}

export class SecurityEvent {
  id: string = '';
  type: string = '';
  success: boolean = false;
  ip_address: string | null = null;
  user_agent: string | null = null;
  created_at: string = '';

  static createFrom(source: unknown = {}): SecurityEvent {
    const data = recordSource(source);
    const record: SecurityEvent = Object.assign(new SecurityEvent(), data);
    return record;
  }
}

export class StoreProduct {
  id: string = '';
  name: string = '';
  platform_profile: string | null = null;
  shop_short_description: string | null = null;
  shop_image_url: string | null = null;
  shop_badge: string | null = null;
  featured: boolean = false;
  slots: number | null = null;
  setup_fee_cents: number = 0;
  backup_limit: number = 0;
  billing_period_days: number = 0;
  availability: ProductAvailability = new ProductAvailability();

  static createFrom(source: unknown = {}): StoreProduct {
    const data = recordSource(source);
    const record: StoreProduct = Object.assign(new StoreProduct(), data);
    record.availability = ProductAvailability.createFrom(data.availability);
    return record;
  }
}

export class StripeRedirect {
  session_id: string = '';
  checkout_url: string = '';

  static createFrom(source: unknown = {}): StripeRedirect {
    const data = recordSource(source);
    const record: StripeRedirect = Object.assign(new StripeRedirect(), data);
    return record;
  }
}

export class SubscriptionEvent {
  id: string = '';
  type: string = '';
  previous_status: string | null = null;
  new_status: string | null = null;
  reason_code: string | null = null;
  actor_type: string = '';
  correlation_id: string | null = null;
  version_before: unknown = null;
  version_after: unknown = null;
  metadata: unknown = null;
  created_at: string = '';

  static createFrom(source: unknown = {}): SubscriptionEvent {
    const data = recordSource(source);
    const record: SubscriptionEvent = Object.assign(new SubscriptionEvent(), data);
    return record;
  }
}

export class SystemInfo {
  tavonix_version: string = '';
  operating_system: string = '';
  architecture: string = '';
  computer_name: string = '';
  desktop: string = '';
  processor_cores: number = 0;
  language: string = '';
  runtime_version: string = '';

  static createFrom(source: unknown = {}): SystemInfo {
    const data = recordSource(source);
    const record: SystemInfo = Object.assign(new SystemInfo(), data);
    return record;
  }
}

export class TavonixDownloadAvailability {
  windows_enabled: boolean = false;
  linux_enabled: boolean = false;
  updated_at: string = '';

  static createFrom(source: unknown = {}): TavonixDownloadAvailability {
    const data = recordSource(source);
    const record: TavonixDownloadAvailability = Object.assign(
      new TavonixDownloadAvailability(),
      data,
    );
    return record;
  }
}

export class TavonixPreparedUpdate {
  version: string = '';
  filename: string = '';
  sha256: string = '';
  size_bytes: number = 0;
  platform: string = '';
  architecture: string = '';

  static createFrom(source: unknown = {}): TavonixPreparedUpdate {
    const data = recordSource(source);
    const record: TavonixPreparedUpdate = Object.assign(new TavonixPreparedUpdate(), data);
    return record;
  }
}

export class TavonixUpdateCheck {
  current_version: string = '';
  update_available: boolean = false;
  required: boolean = false;
  manifest: TavonixUpdateManifest | null = null;
  download_gate_known: boolean = false;
  download_enabled: boolean = false;
  download_gate_updated_at: string = '';

  static createFrom(source: unknown = {}): TavonixUpdateCheck {
    const data = recordSource(source);
    const record: TavonixUpdateCheck = Object.assign(new TavonixUpdateCheck(), data);
    record.manifest = optionalRecord(data.manifest, (item) =>
      TavonixUpdateManifest.createFrom(item),
    );
    return record;
  }
}

export class TavonixUpdateManifest {
  product: string = '';
  version: string = '';
  package_version: string = '';
  platform: string = '';
  architecture: string = '';
  filename: string = '';
  sha256: string = '';
  size_bytes: number = 0;
  published_at: string = '';
  notes: string = '';
  download_url: string = '';
  minimum_supported_version: string | null = null;
  mandatory: boolean = false;

  static createFrom(source: unknown = {}): TavonixUpdateManifest {
    const data = recordSource(source);
    const record: TavonixUpdateManifest = Object.assign(new TavonixUpdateManifest(), data);
    return record;
  }
}

export class TavonixUpdateProgress {
  phase: string = '';
  received_bytes: number = 0;
  total_bytes: number = 0;

  static createFrom(source: unknown = {}): TavonixUpdateProgress {
    const data = recordSource(source);
    const record: TavonixUpdateProgress = Object.assign(new TavonixUpdateProgress(), data);
    return record;
  }
}

export class UserSearchResult {
  user_id: string = '';
  username: string | null = null;
  display_name: string | null = null;
  avatar_url: string | null = null;

  static createFrom(source: unknown = {}): UserSearchResult {
    const data = recordSource(source);
    const record: UserSearchResult = Object.assign(new UserSearchResult(), data);
    return record;
  }
}

export class WalletBalance {
  currency: string = '';
  balance_cents: number = 0;

  static createFrom(source: unknown = {}): WalletBalance {
    const data = recordSource(source);
    const record: WalletBalance = Object.assign(new WalletBalance(), data);
    return record;
  }
}

export class WalletTopup {
  id: string = '';
  provider: string = '';
  amount_cents: number = 0;
  currency: string = '';
  status: string = '';
  bank_reference: string | null = null;
  provider_reference: string | null = null;
  confirmed_at: string | null = null;
  created_at: string = '';
  updated_at: string = '';

  static createFrom(source: unknown = {}): WalletTopup {
    const data = recordSource(source);
    const record: WalletTopup = Object.assign(new WalletTopup(), data);
    return record;
  }
}

export class WalletTopupLimits {
  min_amount_cents: number = 0;
  max_amount_cents: number = 0;
  currency: string = '';

  static createFrom(source: unknown = {}): WalletTopupLimits {
    const data = recordSource(source);
    const record: WalletTopupLimits = Object.assign(new WalletTopupLimits(), data);
    return record;
  }
}

export class WalletTopupOverview {
  topups: WalletTopup[] = [];
  count: number = 0;
  limits: WalletTopupLimits = new WalletTopupLimits();

  static createFrom(source: unknown = {}): WalletTopupOverview {
    const data = recordSource(source);
    const record: WalletTopupOverview = Object.assign(new WalletTopupOverview(), data);
    record.topups = list(data.topups, (item) => WalletTopup.createFrom(item));
    record.limits = WalletTopupLimits.createFrom(data.limits);
    return record;
  }
}

export class WalletTopupResult {
  created: boolean = false;
  topup: WalletTopup = new WalletTopup();
  stripe: StripeRedirect | null = null;
  bank_transfer: BankTransferInstructions | null = null;

  static createFrom(source: unknown = {}): WalletTopupResult {
    const data = recordSource(source);
    const record: WalletTopupResult = Object.assign(new WalletTopupResult(), data);
    record.topup = WalletTopup.createFrom(data.topup);
    record.stripe = optionalRecord(data.stripe, (item) => StripeRedirect.createFrom(item));
    record.bank_transfer = optionalRecord(data.bank_transfer, (item) =>
      BankTransferInstructions.createFrom(item),
    );
    return record;
  }
}

export class WindowGeometry {
  x: number = 0;
  y: number = 0;
  width: number = 0;
  height: number = 0;
  maximised: boolean = false;

  static createFrom(source: unknown = {}): WindowGeometry {
    const data = recordSource(source);
    const record: WindowGeometry = Object.assign(new WindowGeometry(), data);
    return record;
  }
}
