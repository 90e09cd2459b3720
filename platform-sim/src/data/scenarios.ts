// Named starting states of the platform. Every scenario has both demo accounts.
import type { SimClock } from "../core/clock";
import { seqId } from "../core/ids";
import { startBehaviour } from "./behaviour";
import {
  FULL_CAPS,
  LIMITED_CAPS,
  STATUS_ONLY_CAPS,
  makeServer,
} from "./servers";
import { World, type Activity, type User } from "./world";

export const SCENARIOS = ["default", "empty", "busy"] as const;
export type ScenarioName = (typeof SCENARIOS)[number];

export const DEMO_PASSWORD = "demo-passwort";

interface Person {
  id: string;
  username: string;
  display_name: string;
  replies?: string[];
}

const PEOPLE: Person[] = [
  {
    id: "usr_mara",
    username: "mara.s",
    display_name: "Mara Schulz",
    replies: [
      "Klingt gut, bin dabei! 🙂",
      "Gib mir zehn Minuten, dann bin ich online.",
      "Haha, ja. Bis gleich!",
    ],
  },
  {
    id: "usr_tobias",
    username: "tobi_k",
    display_name: "Tobias Keller",
    replies: ["Bin gerade unterwegs, melde mich später.", "Heute Abend passt!"],
  },
  {
    id: "usr_aylin",
    username: "aylin.d",
    display_name: "Aylin Demir",
    replies: ["Oh cool, danke für die Info!", "Lass uns morgen weiterbauen."],
  },
  {
    id: "usr_felix",
    username: "felixbraun",
    display_name: "Felix Braun",
    replies: ["Gleich, die Runde läuft noch.", "GG! Noch eine?"],
  },
  { id: "usr_sophie", username: "sophie_w", display_name: "Sophie Wagner" },
  { id: "usr_emre", username: "emre.y", display_name: "Emre Yılmaz" },
  { id: "usr_nina", username: "nina.f", display_name: "Nina Fischer" },
  {
    id: "usr_paul",
    username: "paul_r",
    display_name: "Paul Richter",
    replies: ["Moin! Was gibt's?"],
  },
  { id: "usr_hannah", username: "hannah.b", display_name: "Hannah Becker" },
  { id: "usr_lukas", username: "lukas_n", display_name: "Lukas Neumann" },
  { id: "usr_clara", username: "clara.z", display_name: "Clara Zimmermann" },
  { id: "usr_david", username: "david.k", display_name: "David Krüger" },
  { id: "usr_jana", username: "jana_m", display_name: "Jana Meyer" },
  { id: "usr_moritz", username: "moritz.h", display_name: "Moritz Hartmann" },
];

function addUser(
  world: World,
  u: Partial<User> & Pick<User, "id" | "username" | "display_name">,
): User {
  const created = world.iso(-400 * 86400_000);
  const user: User = {
    email: `${u.username.replace(/[^a-z0-9.]/gi, "")}@example.invalid`,
    password: null,
    demo: false,
    avatar_url: null,
    company_name: null,
    phone: null,
    locale: "de-DE",
    customer_number: null,
    account_status: "active",
    customer_status: "active",
    created_at: created,
    updated_at: created,
    roles: ["customer"],
    replies: [],
    deleted: false,
    ...u,
  };
  world.users.set(user.id, user);
  world.presenceOf(user.id);
  return user;
}

function befriend(world: World, a: string, b: string, daysAgo: number): void {
  world.friendships.push({
    id: seqId("fs"),
    requester: a,
    addressee: b,
    status: "accepted",
    created_at: world.iso(-daysAgo * 86400_000 - 3600_000),
    accepted_at: world.iso(-daysAgo * 86400_000),
  });
}

function request(
  world: World,
  from: string,
  to: string,
  minutesAgo: number,
): void {
  world.friendships.push({
    id: seqId("fs"),
    requester: from,
    addressee: to,
    status: "pending",
    created_at: world.iso(-minutesAgo * 60_000),
    accepted_at: null,
  });
}

function online(
  world: World,
  id: string,
  status: string,
  activity: Activity | null = null,
): void {
  const p = world.presenceOf(id);
  p.status = status;
  p.activity = activity;
  p.updated_at = world.iso(-5 * 60_000);
  p.last_seen_at = status === "offline" ? world.iso(-2 * 3600_000) : null;
}

function playing(
  world: World,
  gameId: string,
  gameName: string,
  serverId: string | null,
  serverName: string | null,
): Activity {
  return {
    type: "game",
    game_id: gameId,
    game_name: gameName,
    server_id: serverId,
    server_name: serverName,
    joinable: serverId !== null,
    started_at: world.iso(-25 * 60_000),
  };
}

function conversation(
  world: World,
  a: string,
  b: string,
  lines: [string, string, number][],
  unreadFor?: string,
): void {
  const c = world.openConversation(a, b);
  const base = world.clock.nowMs();
  for (const [sender, content, minutesAgo] of lines) {
    c.messages.push({
      id: seqId("msg"),
      conversation_id: c.id,
      sender_id: sender,
      content,
      created_at: new Date(base - minutesAgo * 60_000).toISOString(),
    });
  }
  c.created_at = c.messages[0]?.created_at ?? c.created_at;
  c.updated_at = c.messages[c.messages.length - 1]?.created_at ?? c.updated_at;
  c.readCount = { [a]: c.messages.length, [b]: c.messages.length };
  if (unreadFor) c.readCount[unreadFor] = c.messages.length - 1;
}

function notification(
  world: World,
  userId: string,
  type: string,
  title: string,
  body: string,
  hoursAgo: number,
  read: boolean,
): void {
  world.account(userId).notifications.push({
    id: seqId("ntf"),
    type,
    title,
    body,
    read,
    read_at: read ? world.iso(-hoursAgo * 3600_000 + 600_000) : null,
    expires_at: null,
    created_at: world.iso(-hoursAgo * 3600_000),
  });
}

function billing(
  world: World,
  userId: string,
  walletCents: number,
  number: number,
): void {
  const acc = world.account(userId);
  acc.wallet_cents = walletCents;
  const sub = {
    id: `sub_${userId.slice(4)}_1`,
    owner: userId,
    status: "active",
    version: 3,
    events: [] as (typeof acc.subscriptions)[number]["events"],
  };
  sub.events.push(
    {
      id: seqId("sev"),
      type: "subscription.created",
      previous_status: null,
      new_status: "pending",
      reason_code: "order_placed",
      actor_type: "customer",
      correlation_id: "ord_1001",
      version_before: null,
      version_after: 1,
      metadata: { product_id: "prod_valheim_10" },
      created_at: world.iso(-92 * 86400_000),
    },
    {
      id: seqId("sev"),
      type: "subscription.activated",
      previous_status: "pending",
      new_status: "active",
      reason_code: "payment_received",
      actor_type: "system",
      correlation_id: "pay_2001",
      version_before: 1,
      version_after: 2,
      metadata: { provider: "stripe" },
      created_at: world.iso(-92 * 86400_000 + 120_000),
    },
    {
      id: seqId("sev"),
      type: "subscription.renewed",
      previous_status: "active",
      new_status: "active",
      reason_code: "period_renewal",
      actor_type: "system",
      correlation_id: null,
      version_before: 2,
      version_after: 3,
      metadata: { period_days: 30 },
      created_at: world.iso(-2 * 86400_000),
    },
  );
  acc.subscriptions.push(sub);
  const inv = (i: number, status: string, daysAgo: number, cents: number) => ({
    id: `inv_${userId.slice(4)}_${i}`,
    owner: userId,
    invoice_number: `HVK-2025-${String(number + i).padStart(5, "0")}`,
    status,
    currency: "EUR",
    subtotal_cents: cents,
    tax_cents: 0,
    total_cents: cents,
    issued_at: world.iso(-daysAgo * 86400_000),
    due_at: world.iso((-daysAgo + 14) * 86400_000),
    paid_at: status === "paid" ? world.iso((-daysAgo + 1) * 86400_000) : null,
    items: [
      {
        product_id: "prod_valheim_10",
        product_sku: "GS-VALHEIM-10",
        product_name: "Valheim Server · 10 Slots",
        description: "Laufzeit 30 Tage",
        quantity: 1,
        unit_amount_cents: cents,
        line_total_cents: cents,
      },
    ],
    subscription_id: sub.id,
    bank_reference: null,
  });
  acc.invoices.push(
    inv(3, "open", 2, 999),
    inv(2, "paid", 32, 999),
    inv(1, "paid", 62, 999),
  );
  acc.topups.push(
    {
      id: `top_${userId.slice(4)}_1`,
      owner: userId,
      provider: "stripe",
      amount_cents: 2000,
      currency: "EUR",
      status: "confirmed",
      bank_reference: null,
      provider_reference: "pi_3Demo0001",
      confirmed_at: world.iso(-40 * 86400_000),
      created_at: world.iso(-40 * 86400_000),
      updated_at: world.iso(-40 * 86400_000),
    },
    {
      id: `top_${userId.slice(4)}_2`,
      owner: userId,
      provider: "bank_transfer",
      amount_cents: 5000,
      currency: "EUR",
      status: "pending",
      bank_reference: `HVK-TOP-${userId.slice(4).toUpperCase()}-2`,
      provider_reference: null,
      confirmed_at: null,
      created_at: world.iso(-1 * 86400_000),
      updated_at: world.iso(-1 * 86400_000),
    },
  );
  acc.adjustments.push({
    id: `adj_${userId.slice(4)}_1`,
    owner: userId,
    invoice_id: `inv_${userId.slice(4)}_2`,
    invoice_number: `HVK-2025-${String(number + 2).padStart(5, "0")}`,
    payment_id: "pay_2002",
    order_id: null,
    subscription_id: sub.id,
    type: "credit",
    amount_cents: 250,
    currency: "EUR",
    provider: "wallet",
    provider_reference: null,
    reason_code: "service_outage",
    note: "Gutschrift für die Wartung am Knoten Frankfurt.",
    source: "support",
    created_at: world.iso(-20 * 86400_000),
  });
}

function announcements(world: World): void {
  const a = (
    id: string,
    type: string,
    category: string | null,
    title: string,
    summary: string,
    body: string,
    priority: string,
    daysAgo: number,
    target: string | null,
  ) => ({
    id,
    type,
    category,
    title,
    summary,
    body,
    image_url: null,
    target_url: target,
    priority,
    status: "published",
    starts_at: world.iso(-daysAgo * 86400_000),
    ends_at: null,
    published_at: world.iso(-daysAgo * 86400_000),
    created_at: world.iso(-daysAgo * 86400_000 - 3600_000),
    updated_at: world.iso(-daysAgo * 86400_000),
  });
  world.announcements = [
    a(
      "ann_gamescom",
      "event",
      "Messe",
      "Halvenkor auf der gamescom",
      "Besuche uns in Halle 10.1 – mit Live-Demos von Tavonix.",
      "Vom 20. bis 24. August zeigen wir Tavonix live. Am Stand gibt es Gutscheine für Spielserver.",
      "high",
      1,
      `${"WEB"}/gamescom`,
    ),
    a(
      "ann_maint",
      "maintenance",
      "Wartung",
      "Wartung Knoten Nürnberg",
      "Am Dienstag 03:00–04:00 Uhr kurze Neustarts.",
      "Wir tauschen Netzwerkkomponenten. Laufende Server werden kurz neu gestartet.",
      "normal",
      2,
      null,
    ),
    a(
      "ann_palworld",
      "product",
      "Neu im Shop",
      "Palworld-Server jetzt verfügbar",
      "Dedizierte Palworld-Server ab 19,99 € im Monat.",
      "Ab sofort kannst du Palworld-Server mit bis zu 16 Slots mieten.",
      "normal",
      6,
      `${"WEB"}/`,
    ),
    a(
      "ann_tavonix",
      "release",
      "Tavonix",
      "Tavonix 0.9.4 Beta",
      "Freundesliste, Sprachchat und Dateimanager in einer App.",
      "Die neue Beta bringt den Sprachchat Chorvane und einen schnelleren Dateimanager.",
      "low",
      12,
      null,
    ),
  ];
}

function reviews(world: World): void {
  const r = (
    id: string,
    author: string,
    rating: number,
    title: string,
    body: string,
    daysAgo: number,
  ) => ({
    id,
    owner: null,
    author_name: author,
    rating,
    title,
    body,
    verified_customer: true,
    status: "published",
    moderation_note: null,
    published_at: world.iso(-daysAgo * 86400_000),
    created_at: world.iso(-daysAgo * 86400_000 - 7200_000),
    updated_at: world.iso(-daysAgo * 86400_000),
  });
  world.reviews = [
    r(
      "rev_1",
      "Kathrin M.",
      5,
      "Server in zwei Minuten online",
      "Bestellt, bezahlt, gespielt. Die Backups haben uns schon einmal gerettet.",
      3,
    ),
    r(
      "rev_2",
      "Jan P.",
      4,
      "Gute Leistung, fairer Preis",
      "Läuft stabil. Die Konsole im Client ist super praktisch.",
      9,
    ),
    r(
      "rev_3",
      "Selin A.",
      5,
      "Support antwortet schnell",
      "Hatte ein Problem mit Mods, wurde am selben Abend gelöst.",
      15,
    ),
    {
      ...r(
        "rev_4",
        "Marco T.",
        3,
        "Solide",
        "Manchmal etwas Lag am Abend, sonst gut.",
        30,
      ),
      verified_customer: false,
    },
  ];
}

function voice(world: World, members: string[]): void {
  const now = world.iso(-86400_000);
  const roles: Record<string, string> = {};
  members.forEach((m, i) => (roles[m] = i === 0 ? "owner" : "member"));
  world.communities = [
    {
      id: "com_wikinger",
      name: "Wikinger-Runde",
      description: "Unsere Valheim-Gruppe",
      members: { ...roles },
      updated_at: now,
    },
    {
      id: "com_halvenkor",
      name: "Halvenkor Community",
      description: "Offizielle Community des Halvenkor-Teams",
      members: Object.fromEntries(members.map((m) => [m, "member"])),
      updated_at: now,
    },
  ];
  world.channels = [
    {
      id: "chn_lager",
      community_id: "com_wikinger",
      name: "Lagerfeuer",
      type: "voice",
      max_members: 10,
      updated_at: now,
    },
    {
      id: "chn_raid",
      community_id: "com_wikinger",
      name: "Raid-Planung",
      type: "voice",
      max_members: null,
      updated_at: now,
    },
    {
      id: "chn_lobby",
      community_id: "com_halvenkor",
      name: "Lobby",
      type: "voice",
      max_members: 50,
      updated_at: now,
    },
    {
      id: "chn_hilfe",
      community_id: "com_halvenkor",
      name: "Hilfe & Support",
      type: "stage",
      max_members: 25,
      updated_at: now,
    },
  ];
}

export function buildWorld(name: string, clock: SimClock): World {
  if (!(SCENARIOS as readonly string[]).includes(name))
    throw new Error(`unknown scenario ${name}`);
  const world = new World(name, clock);
  world.downloads.updated_at = world.iso(-7 * 86400_000);
  const lena = addUser(world, {
    id: "usr_lena",
    username: "lena.hoffmann",
    display_name: "Lena Hoffmann",
    email: "lena@demo.halvenkor.de",
    password: DEMO_PASSWORD,
    demo: true,
    customer_number: "K-100231",
    phone: "+49 30 1234567",
    company_name: null,
    avatar_url: null,
  });
  const jonas = addUser(world, {
    id: "usr_jonas",
    username: "jonas.weber",
    display_name: "Jonas Weber",
    email: "jonas@demo.halvenkor.de",
    password: DEMO_PASSWORD,
    demo: true,
    customer_number: "K-100874",
    company_name: "Weber Gaming GbR",
  });
  for (const p of PEOPLE)
    addUser(world, {
      id: p.id,
      username: p.username,
      display_name: p.display_name,
      replies: p.replies ?? [],
    });
  online(world, lena.id, "offline");
  online(world, jonas.id, "offline");
  announcements(world);
  reviews(world);
  world.account(lena.id);
  world.account(jonas.id);

  if (name === "empty") {
    voice(world, [lena.id]);
    world.communities = [];
    world.channels = [];
    return world;
  }

  const L = world.account(lena.id);
  const J = world.account(jonas.id);
  L.servers.push(
    makeServer(world, lena.id, {
      id: "gs_valheim01",
      name: "Wikinger-Festung",
      game: "valheim",
      state: "running",
      players: 3,
      slots: 10,
    }),
    makeServer(world, lena.id, {
      id: "gs_mc01",
      name: "Kreativwelt Hoffmann",
      game: "minecraft",
      state: "stopped",
      slots: 20,
      region: "nbg",
    }),
    makeServer(world, lena.id, {
      id: "gs_cs01",
      name: "Dust-Abende",
      game: "cs2",
      state: "running",
      players: 7,
      slots: 16,
      caps: LIMITED_CAPS,
      region: "ams",
    }),
    makeServer(world, lena.id, {
      id: "gs_ark01",
      name: "ARK Insel Nord",
      game: "ark_sa",
      state: "error",
      slots: 40,
      caps: {
        ...STATUS_ONLY_CAPS,
        lifecycle: { start: true, stop: true, status: true, restart: false },
      },
    }),
  );
  J.servers.push(
    makeServer(world, jonas.id, {
      id: "gs_factorio01",
      name: "Fabrik 2.0",
      game: "factorio",
      state: "running",
      players: 1,
      slots: 8,
    }),
  );
  // The first restart of the ARK server fails: a faulty mod set, as support explains.
  L.servers[3].failNext = true;

  befriend(world, lena.id, jonas.id, 200);
  befriend(world, lena.id, "usr_mara", 120);
  befriend(world, "usr_tobias", lena.id, 90);
  befriend(world, lena.id, "usr_aylin", 60);
  befriend(world, "usr_felix", lena.id, 30);
  befriend(world, jonas.id, "usr_paul", 100);
  befriend(world, jonas.id, "usr_mara", 80);
  request(world, "usr_sophie", lena.id, 45);
  request(world, lena.id, "usr_emre", 180);
  request(world, "usr_hannah", jonas.id, 20);

  online(
    world,
    "usr_mara",
    "online",
    playing(world, "valheim", "Valheim", "gs_valheim01", "Wikinger-Festung"),
  );
  online(world, "usr_tobias", "offline");
  online(world, "usr_aylin", "away");
  online(
    world,
    "usr_felix",
    "busy",
    playing(world, "cs2", "Counter-Strike 2", null, null),
  );
  online(world, "usr_paul", "online");
  world.privacyOf("usr_aylin").activity_visibility = "nobody";

  conversation(
    world,
    lena.id,
    "usr_mara",
    [
      ["usr_mara", "Hey Lena, hast du heute Abend Zeit für Valheim?", 95],
      [lena.id, "Ja! Ab acht bin ich dabei.", 90],
      ["usr_mara", "Super, ich hab schon Holz für die Halle gesammelt 🪓", 12],
    ],
    lena.id,
  );
  conversation(world, lena.id, jonas.id, [
    [jonas.id, "Kannst du mir den Minecraft-Seed schicken?", 600],
    [lena.id, "Klar: 8675309 – viel Spaß!", 590],
  ]);
  conversation(
    world,
    jonas.id,
    "usr_paul",
    [["usr_paul", "Fabrik läuft?", 30]],
    jonas.id,
  );

  notification(
    world,
    lena.id,
    "system",
    "Willkommen bei Tavonix",
    "Schön, dass du da bist! Hier siehst du Neuigkeiten zu deinen Servern.",
    300,
    true,
  );
  notification(
    world,
    lena.id,
    "billing",
    "Rechnung HVK-2025-00104 verfügbar",
    "Deine Rechnung über 9,99 € ist fällig in 12 Tagen.",
    48,
    false,
  );
  notification(
    world,
    lena.id,
    "maintenance",
    "Wartung am Knoten Nürnberg",
    "Dienstag 03:00–04:00 Uhr kann es zu kurzen Neustarts kommen.",
    20,
    true,
  );
  notification(
    world,
    lena.id,
    "backup",
    "Backup abgeschlossen",
    "Das Backup von „Wikinger-Festung“ wurde erfolgreich erstellt.",
    3,
    false,
  );
  notification(
    world,
    jonas.id,
    "system",
    "Willkommen bei Tavonix",
    "Schön, dass du da bist!",
    100,
    false,
  );

  billing(world, lena.id, 2500, 100);
  billing(world, jonas.id, 500, 500);
  world.account(jonas.id).invoices[0].status = "paid";
  world.account(jonas.id).invoices[0].paid_at = world.iso(-86400_000);
  world.reviews.push({
    id: "rev_jonas",
    owner: jonas.id,
    author_name: "Jonas W.",
    rating: 4,
    title: "Factorio läuft einwandfrei",
    body: "Server ist schnell, Mods lassen sich leicht verwalten.",
    verified_customer: true,
    status: "published",
    moderation_note: null,
    published_at: world.iso(-5 * 86400_000),
    created_at: world.iso(-5 * 86400_000),
    updated_at: world.iso(-5 * 86400_000),
  });
  voice(world, [lena.id, jonas.id, "usr_mara", "usr_felix"]);

  if (name === "busy") {
    const more: [string, string, "running" | "stopped" | "error"][] = [
      ["Survival Süd", "minecraft", "running"],
      ["Pal-Paradies", "palworld", "running"],
      ["Fließband", "factorio", "stopped"],
      ["Aim-Training", "cs2", "stopped"],
      ["Midgard Test", "valheim", "stopped"],
      ["Dino-Park", "ark_sa", "running"],
    ];
    more.forEach(([n, g, st], i) =>
      L.servers.push(
        makeServer(world, lena.id, {
          id: `gs_busy${i + 1}`,
          name: n,
          game: g,
          state: st,
          caps: i % 3 === 2 ? LIMITED_CAPS : FULL_CAPS,
          players: i + 1,
        }),
      ),
    );
    for (const p of [
      "usr_paul",
      "usr_lukas",
      "usr_clara",
      "usr_david",
      "usr_jana",
      "usr_moritz",
    ])
      befriend(world, lena.id, p, 10);
    for (const p of ["usr_nina", "usr_hannah"]) request(world, p, lena.id, 5);
    request(world, lena.id, "usr_lukas", 30);
    online(
      world,
      "usr_lukas",
      "online",
      playing(
        world,
        "minecraft",
        "Minecraft: Java Edition",
        "gs_busy1",
        "Survival Süd",
      ),
    );
    online(world, "usr_clara", "busy");
    online(
      world,
      "usr_david",
      "online",
      playing(world, "palworld", "Palworld", "gs_busy2", "Pal-Paradies"),
    );
    for (const p of [
      "usr_lukas",
      "usr_clara",
      "usr_david",
      "usr_jana",
      "usr_moritz",
      "usr_felix",
      "usr_aylin",
    ]) {
      conversation(
        world,
        lena.id,
        p,
        [
          [
            p,
            `Hi Lena, kurze Frage zu ${p === "usr_david" ? "Palworld" : "deinem Server"}!`,
            40,
          ],
          [lena.id, "Klar, schieß los.", 35],
          [p, "Kannst du mich auf die Whitelist setzen?", 4],
        ],
        lena.id,
      );
    }
    for (let i = 0; i < 26; i++) {
      notification(
        world,
        lena.id,
        i % 3 === 0 ? "backup" : i % 3 === 1 ? "gameserver" : "billing",
        `Meldung ${i + 1}`,
        `Ereignis Nummer ${i + 1} auf deinem Konto.`,
        i + 1,
        i > 8,
      );
    }
    L.wallet_cents = 12_345;
  }

  startBehaviour(world);
  return world;
}
