// The mutable state of the simulated platform. One World per scenario reset.
import type { SimClock } from "../core/clock";
import { seqId } from "../core/ids";

export interface User {
  id: string;
  email: string;
  username: string;
  display_name: string;
  /** Only demo accounts can sign in. */
  password: string | null;
  demo: boolean;
  avatar_url: string | null;
  company_name: string | null;
  phone: string | null;
  locale: string;
  customer_number: string | null;
  account_status: string;
  customer_status: string;
  created_at: string;
  updated_at: string;
  roles: string[];
  /** Simulated people answer direct messages after a while. */
  replies: string[];
  deleted: boolean;
}

export interface Activity {
  type: string;
  game_id: string | null;
  game_name: string | null;
  server_id: string | null;
  server_name: string | null;
  joinable: boolean | null;
  started_at: string | null;
}

export interface Presence {
  user_id: string;
  status: string;
  last_seen_at: string | null;
  activity: Activity | null;
  updated_at: string;
}

export interface Privacy {
  presence_visibility: string;
  activity_visibility: string;
  join_visibility: string;
  updated_at: string;
}

export interface Friendship {
  id: string;
  requester: string;
  addressee: string;
  status: "pending" | "accepted";
  created_at: string;
  accepted_at: string | null;
}

export interface DirectMessage {
  id: string;
  conversation_id: string;
  sender_id: string;
  content: string;
  created_at: string;
}

export interface Conversation {
  id: string;
  members: [string, string];
  created_at: string;
  updated_at: string;
  messages: DirectMessage[];
  /** Per member: how many messages they have read. */
  readCount: Record<string, number>;
}

export interface NotificationItem {
  id: string;
  type: string;
  title: string;
  body: string;
  read: boolean;
  read_at: string | null;
  expires_at: string | null;
  created_at: string;
}

export interface Operation {
  id: string;
  owner: string;
  type: string;
  resource_type: string;
  resource_id: string | null;
  status: "pending" | "running" | "success" | "error";
  progress: number | null;
  attempt: number;
  max_attempts: number;
  retrying: boolean;
  message: string | null;
  created_at: string;
  updated_at: string;
  started_at: string | null;
  finished_at: string | null;
}

export interface Backup {
  id: string;
  gameserver_id: string;
  status: string;
  operation: string;
  trigger_type: string;
  size_bytes: number | null;
  created_at: string;
  completed_at: string | null;
  restored_at: string | null;
  updated_at: string;
}

export interface FileNode {
  directory: boolean;
  content: Buffer;
  modified_at: string;
}

export interface Mod {
  id: string;
  name: string;
  display_name: string | null;
  version: string | null;
  author: string | null;
  description: string | null;
  enabled: boolean;
}

export interface Admin {
  platform: string;
  userid: string;
  name: string;
  role: string;
  permission_level: number;
}

export interface Capabilities {
  lifecycle: {
    start: boolean;
    stop: boolean;
    status: boolean;
    restart: boolean;
  };
  backups: {
    list: boolean;
    create: boolean;
    restore: boolean;
    delete: boolean;
  };
  console: { read: boolean; write: boolean };
  files: { read: boolean; write: boolean };
  settings: { read: boolean; write: boolean };
}

export interface GameServer {
  id: string;
  owner: string;
  name: string;
  game_type: string;
  slots: number;
  memory_gb: number;
  storage_gb: number;
  backup_limit: number;
  mods_supported: boolean;
  ftp_supported: boolean;
  region: { code: string; label: string };
  desired_state: string;
  observed_state: string;
  online: boolean;
  last_observed_at: string | null;
  created_at: string;
  updated_at: string;
  started_at: string | null;
  capabilities: Capabilities;
  host: string;
  port: number;
  query_port: number;
  server_version: string;
  players_current: number;
  update_ready: boolean;
  reinstall_ready: boolean;
  used_bytes: number;
  /** The operation that currently owns the server, if any. */
  busy: string | null;
  /** Set by the control API: the next lifecycle operation fails. */
  failNext: boolean;
  backups: Backup[];
  settings: Record<string, unknown>;
  applied_settings: Record<string, unknown>;
  settings_version: number;
  applied_version: number;
  settings_apply_status: string;
  settings_updated_at: string;
  settings_applied_at: string | null;
  console: string[];
  files: Map<string, FileNode>;
  logs: string[];
  mods: Mod[];
  password: {
    secret: string | null;
    version: number;
    applied_version: number;
    apply_status: string;
    updated_at: string;
    last_applied_at: string | null;
  };
  sftp: {
    status: string;
    username: string;
    authentication: string | null;
    public_key_fingerprint: string | null;
    managed_key: boolean;
    private_key_pem: string | null;
    password: string | null;
  };
  admins: Admin[];
  metrics_refreshed_at: string;
}

export interface Invoice {
  id: string;
  owner: string;
  invoice_number: string;
  status: string;
  currency: string;
  subtotal_cents: number;
  tax_cents: number;
  total_cents: number;
  issued_at: string | null;
  due_at: string | null;
  paid_at: string | null;
  items: {
    product_id: string | null;
    product_sku: string | null;
    product_name: string | null;
    description: string;
    quantity: number;
    unit_amount_cents: number;
    line_total_cents: number;
  }[];
  subscription_id: string | null;
  bank_reference: string | null;
}

export interface Topup {
  id: string;
  owner: string;
  provider: string;
  amount_cents: number;
  currency: string;
  status: string;
  bank_reference: string | null;
  provider_reference: string | null;
  confirmed_at: string | null;
  created_at: string;
  updated_at: string;
}

export interface Adjustment {
  id: string;
  owner: string;
  invoice_id: string;
  invoice_number: string;
  payment_id: string | null;
  order_id: string | null;
  subscription_id: string | null;
  type: string;
  amount_cents: number;
  currency: string;
  provider: string;
  provider_reference: string | null;
  reason_code: string;
  note: string | null;
  source: string;
  created_at: string;
}

export interface SubscriptionEvent {
  id: string;
  type: string;
  previous_status: string | null;
  new_status: string | null;
  reason_code: string | null;
  actor_type: string;
  correlation_id: string | null;
  version_before: unknown;
  version_after: unknown;
  metadata: unknown;
  created_at: string;
}

export interface Subscription {
  id: string;
  owner: string;
  status: string;
  version: number;
  events: SubscriptionEvent[];
}

export interface StripeSession {
  id: string;
  owner: string;
  kind: "order" | "topup";
  amount_cents: number;
  description: string;
  status: "open" | "paid" | "cancelled";
  productId: string | null;
  serverName: string | null;
  topupId: string | null;
  invoiceId: string | null;
  created_at: string;
}

export interface Review {
  id: string;
  owner: string | null;
  author_name: string;
  rating: number;
  title: string;
  body: string;
  verified_customer: boolean;
  status: string;
  moderation_note: string | null;
  published_at: string | null;
  created_at: string;
  updated_at: string;
}

export interface SecurityEvent {
  id: number;
  type: string;
  success: boolean;
  ip_address: string | null;
  user_agent: string | null;
  created_at: string;
}

export interface VoiceCommunity {
  id: string;
  name: string;
  description: string;
  members: Record<string, string>;
  updated_at: string;
}

export interface VoiceChannel {
  id: string;
  community_id: string;
  name: string;
  type: string;
  max_members: number | null;
  updated_at: string;
}

export interface VoiceParticipant {
  participant_session_id: string;
  voice_session_id: string;
  channel_id: string;
  user_id: string;
  device_role: string;
  primary: boolean;
  self_muted: boolean;
  self_deafened: boolean;
  server_muted: boolean;
  joined_at: string;
  last_heartbeat_at: string;
  resume_token: string;
  left: boolean;
}

export interface RealtimeEvent {
  seq: number;
  type: string;
  at: string;
}

export interface IdempotentResult {
  fingerprint: string;
  status: number;
  body: unknown;
}

export interface Account {
  userId: string;
  wallet_cents: number;
  privacy: Privacy;
  securityEvents: SecurityEvent[];
  servers: GameServer[];
  operations: Operation[];
  notifications: NotificationItem[];
  invoices: Invoice[];
  topups: Topup[];
  adjustments: Adjustment[];
  subscriptions: Subscription[];
  idempotency: Map<string, IdempotentResult>;
  blocked: Set<string>;
  events: RealtimeEvent[];
}

export type EventListener = (ev: RealtimeEvent) => void;

export class World {
  users = new Map<string, User>();
  presence = new Map<string, Presence>();
  privacy = new Map<string, Privacy>();
  accounts = new Map<string, Account>();
  friendships: Friendship[] = [];
  conversations: Conversation[] = [];
  reviews: Review[] = [];
  announcements: Record<string, unknown>[] = [];
  communities: VoiceCommunity[] = [];
  channels: VoiceChannel[] = [];
  participants: VoiceParticipant[] = [];
  stripeSessions = new Map<string, StripeSession>();
  downloads = { windows_enabled: true, linux_enabled: true, updated_at: "" };
  platformDegraded = false;
  /** What the Chorvane status and join answers report; tests change it. */
  voice = { enabled: true, ready: true, runtime_contract: "chorvane-rtc/1" };
  avatars = new Map<string, { type: string; data: Buffer }>();
  private listeners = new Map<string, Set<EventListener>>();
  private eventSeq = 0;

  constructor(
    readonly scenario: string,
    readonly clock: SimClock,
  ) {}

  iso(offsetMs = 0): string {
    return this.clock.iso(offsetMs);
  }

  user(id: string): User | undefined {
    const u = this.users.get(id);
    return u && !u.deleted ? u : undefined;
  }

  account(userId: string): Account {
    let a = this.accounts.get(userId);
    if (!a) {
      a = {
        userId,
        wallet_cents: 0,
        privacy: this.privacyOf(userId),
        securityEvents: [],
        servers: [],
        operations: [],
        notifications: [],
        invoices: [],
        topups: [],
        adjustments: [],
        subscriptions: [],
        idempotency: new Map(),
        blocked: new Set(),
        events: [],
      };
      this.accounts.set(userId, a);
    }
    return a;
  }

  privacyOf(userId: string): Privacy {
    let p = this.privacy.get(userId);
    if (!p) {
      p = {
        presence_visibility: "friends",
        activity_visibility: "friends",
        join_visibility: "friends",
        updated_at: this.iso(),
      };
      this.privacy.set(userId, p);
    }
    return p;
  }

  presenceOf(userId: string): Presence {
    let p = this.presence.get(userId);
    if (!p) {
      p = {
        user_id: userId,
        status: "offline",
        last_seen_at: null,
        activity: null,
        updated_at: this.iso(),
      };
      this.presence.set(userId, p);
    }
    return p;
  }

  friendsOf(userId: string): { friendship: Friendship; other: string }[] {
    return this.friendships
      .filter(
        (f) =>
          f.status === "accepted" &&
          (f.requester === userId || f.addressee === userId),
      )
      .map((f) => ({
        friendship: f,
        other: f.requester === userId ? f.addressee : f.requester,
      }))
      .filter((x) => this.user(x.other) !== undefined);
  }

  areFriends(a: string, b: string): boolean {
    return this.friendsOf(a).some((f) => f.other === b);
  }

  findFriendship(a: string, b: string): Friendship | undefined {
    return this.friendships.find(
      (f) =>
        (f.requester === a && f.addressee === b) ||
        (f.requester === b && f.addressee === a),
    );
  }

  // Realtime signals ------------------------------------------------------

  /** Records a change that the user's realtime stream announces. */
  signal(userId: string, type: string): void {
    if (!this.user(userId) || !this.user(userId)!.demo) return;
    this.eventSeq += 1;
    const ev: RealtimeEvent = { seq: this.eventSeq, type, at: this.iso() };
    const acc = this.account(userId);
    acc.events.push(ev);
    if (acc.events.length > 500) acc.events.shift();
    for (const l of this.listeners.get(userId) ?? []) l(ev);
  }

  /** Announces a change of this user to everyone who has them as a friend. */
  signalFriendsOf(userId: string, type: string): void {
    for (const f of this.friendsOf(userId)) this.signal(f.other, type);
  }

  subscribe(userId: string, l: EventListener): () => void {
    let set = this.listeners.get(userId);
    if (!set) {
      set = new Set();
      this.listeners.set(userId, set);
    }
    set.add(l);
    return () => set!.delete(l);
  }

  // Shared helpers ----------------------------------------------------------

  setPresence(
    userId: string,
    status: string,
    activity?: Activity | null,
  ): void {
    const p = this.presenceOf(userId);
    const now = this.iso();
    if (p.status !== "offline" && status === "offline") p.last_seen_at = now;
    p.status = status;
    if (activity !== undefined) p.activity = activity;
    if (status === "offline") p.activity = null;
    p.updated_at = now;
    this.signal(userId, "presence");
    this.signalFriendsOf(userId, "presence");
  }

  notify(
    userId: string,
    type: string,
    title: string,
    body: string,
  ): NotificationItem {
    const item: NotificationItem = {
      id: seqId("ntf"),
      type,
      title,
      body,
      read: false,
      read_at: null,
      expires_at: null,
      created_at: this.iso(),
    };
    this.account(userId).notifications.unshift(item);
    this.signal(userId, "notification");
    return item;
  }

  /** Appends a message with a strictly increasing timestamp (it is the paging cursor). */
  addMessage(
    conv: Conversation,
    senderId: string,
    content: string,
  ): DirectMessage {
    let at = this.clock.nowMs();
    const last = conv.messages[conv.messages.length - 1];
    if (last && Date.parse(last.created_at) >= at)
      at = Date.parse(last.created_at) + 1;
    const msg: DirectMessage = {
      id: seqId("msg"),
      conversation_id: conv.id,
      sender_id: senderId,
      content,
      created_at: new Date(at).toISOString(),
    };
    conv.messages.push(msg);
    conv.updated_at = msg.created_at;
    conv.readCount[senderId] = conv.messages.length;
    for (const m of conv.members) this.signal(m, "message");
    return msg;
  }

  conversationBetween(a: string, b: string): Conversation | undefined {
    return this.conversations.find(
      (c) => c.members.includes(a) && c.members.includes(b),
    );
  }

  openConversation(a: string, b: string): Conversation {
    let c = this.conversationBetween(a, b);
    if (!c) {
      const now = this.iso();
      c = {
        id: seqId("conv"),
        members: [a, b],
        created_at: now,
        updated_at: now,
        messages: [],
        readCount: { [a]: 0, [b]: 0 },
      };
      this.conversations.push(c);
    }
    return c;
  }

  findServer(serverId: string): GameServer | undefined {
    for (const a of this.accounts.values()) {
      const s = a.servers.find((x) => x.id === serverId);
      if (s) return s;
    }
    return undefined;
  }
}
