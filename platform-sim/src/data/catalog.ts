// Static platform catalogue: hosted games, their settings schemas and the shop.

export interface SettingField {
  key: string;
  property: string;
  label: string;
  category: string;
  input: "text" | "number" | "boolean" | "select";
  min?: number;
  max?: number;
  options?: string[];
  advanced?: boolean;
  world_change?: boolean;
  version_sensitive?: boolean;
  allow_empty?: boolean;
  default: string | number | boolean;
}

export interface GameDef {
  game_id: string;
  name: string;
  short_name: string;
  short_description: string;
  accent: string;
  steam_app_id: number | null;
  steam_server_app_id: number | null;
  join_method: "copy" | "steam_uri" | "custom_uri" | "platform_search";
  supported_features: string[];
  requires_stopped: boolean;
  fields: SettingField[];
  notes: string[];
  default_port: number;
  server_version: string;
  platforms: { platform: string; status: string; note?: string }[];
  mods: {
    id: string;
    name: string;
    display_name: string;
    version: string;
    author: string;
    description: string;
  }[];
  workshop: boolean;
}

// Images live on the public web site; its origin is known once it listens.
let assetBase = "http://127.0.0.1:47814";
export function setAssetBase(base: string): void {
  assetBase = base;
}
const img = (game: string, kind: string) =>
  `${assetBase}/static/games/${game}/${kind}.svg`;

export const GAMES: GameDef[] = [
  {
    game_id: "valheim",
    name: "Valheim",
    short_name: "Valheim",
    short_description: "Wikinger-Survival für bis zu zehn Spieler.",
    accent: "#c8893a",
    steam_app_id: 892970,
    steam_server_app_id: 896660,
    join_method: "steam_uri",
    supported_features: [
      "mods",
      "backups",
      "console",
      "files",
      "settings",
      "sftp",
    ],
    requires_stopped: true,
    fields: [
      {
        key: "server_name",
        property: "name",
        label: "Servername",
        category: "Allgemein",
        input: "text",
        default: "Halvenkor Valheim",
      },
      {
        key: "world_name",
        property: "world",
        label: "Weltname",
        category: "Welt",
        input: "text",
        world_change: true,
        default: "Midgard",
      },
      {
        key: "public",
        property: "public",
        label: "In Serverliste anzeigen",
        category: "Allgemein",
        input: "boolean",
        default: true,
      },
      {
        key: "crossplay",
        property: "crossplay",
        label: "Crossplay",
        category: "Allgemein",
        input: "boolean",
        version_sensitive: true,
        default: false,
      },
      {
        key: "preset",
        property: "preset",
        label: "Schwierigkeit",
        category: "Welt",
        input: "select",
        options: ["casual", "easy", "normal", "hard", "hardcore"],
        default: "normal",
      },
      {
        key: "save_interval",
        property: "saveinterval",
        label: "Speicherintervall (Sekunden)",
        category: "Erweitert",
        input: "number",
        min: 300,
        max: 7200,
        advanced: true,
        default: 1800,
      },
    ],
    notes: [
      "Änderungen werden beim nächsten Start übernommen.",
      "Ein neuer Weltname erzeugt eine neue Welt.",
    ],
    default_port: 2456,
    server_version: "0.218.21",
    platforms: [
      { platform: "windows", status: "supported" },
      { platform: "linux", status: "supported" },
      {
        platform: "xbox",
        status: "partial",
        note: "Nur mit aktiviertem Crossplay.",
      },
    ],
    mods: [
      {
        id: "mod_bepinex",
        name: "BepInExPack_Valheim",
        display_name: "BepInEx Pack",
        version: "5.4.2202",
        author: "denikson",
        description: "Mod-Lader für Valheim.",
      },
      {
        id: "mod_plantever",
        name: "PlantEverything",
        display_name: "Plant Everything",
        version: "1.18.2",
        author: "Advize",
        description: "Erlaubt das Pflanzen weiterer Gewächse.",
      },
      {
        id: "mod_craftchest",
        name: "CraftFromContainers",
        display_name: "Craft From Containers",
        version: "3.6.1",
        author: "aedenthorn",
        description: "Bauen mit Material aus nahen Kisten.",
      },
    ],
    workshop: false,
  },
  {
    game_id: "minecraft",
    name: "Minecraft: Java Edition",
    short_name: "Minecraft",
    short_description: "Der Klassiker mit Plugins und eigenen Welten.",
    accent: "#5b8c32",
    steam_app_id: null,
    steam_server_app_id: null,
    join_method: "copy",
    supported_features: [
      "mods",
      "backups",
      "console",
      "files",
      "settings",
      "sftp",
    ],
    requires_stopped: false,
    fields: [
      {
        key: "motd",
        property: "motd",
        label: "Begrüßungstext",
        category: "Allgemein",
        input: "text",
        allow_empty: true,
        default: "Willkommen auf Halvenkor!",
      },
      {
        key: "difficulty",
        property: "difficulty",
        label: "Schwierigkeit",
        category: "Spiel",
        input: "select",
        options: ["peaceful", "easy", "normal", "hard"],
        default: "normal",
      },
      {
        key: "max_players",
        property: "max-players",
        label: "Maximale Spieler",
        category: "Allgemein",
        input: "number",
        min: 1,
        max: 100,
        default: 20,
      },
      {
        key: "pvp",
        property: "pvp",
        label: "PvP",
        category: "Spiel",
        input: "boolean",
        default: true,
      },
      {
        key: "level_seed",
        property: "level-seed",
        label: "Welt-Seed",
        category: "Welt",
        input: "text",
        world_change: true,
        allow_empty: true,
        default: "",
      },
      {
        key: "view_distance",
        property: "view-distance",
        label: "Sichtweite",
        category: "Erweitert",
        input: "number",
        min: 3,
        max: 32,
        advanced: true,
        default: 10,
      },
    ],
    notes: ["Die Sichtweite wirkt sich stark auf den Arbeitsspeicher aus."],
    default_port: 25565,
    server_version: "1.21.4",
    platforms: [
      { platform: "windows", status: "supported" },
      { platform: "linux", status: "supported" },
      { platform: "macos", status: "supported" },
    ],
    mods: [
      {
        id: "mod_essentialsx",
        name: "EssentialsX",
        display_name: "EssentialsX",
        version: "2.20.1",
        author: "EssentialsX Team",
        description: "Grundlegende Befehle für Server.",
      },
      {
        id: "mod_worldedit",
        name: "WorldEdit",
        display_name: "WorldEdit",
        version: "7.3.9",
        author: "EngineHub",
        description: "Welt-Editor im Spiel.",
      },
    ],
    workshop: false,
  },
  {
    game_id: "cs2",
    name: "Counter-Strike 2",
    short_name: "CS2",
    short_description: "Taktischer Shooter mit Community-Servern.",
    accent: "#de9b35",
    steam_app_id: 730,
    steam_server_app_id: 730,
    join_method: "steam_uri",
    supported_features: ["console", "files", "settings"],
    requires_stopped: true,
    fields: [
      {
        key: "hostname",
        property: "hostname",
        label: "Servername",
        category: "Allgemein",
        input: "text",
        default: "Halvenkor CS2",
      },
      {
        key: "game_mode",
        property: "game_mode",
        label: "Spielmodus",
        category: "Spiel",
        input: "select",
        options: ["competitive", "casual", "wingman", "deathmatch"],
        default: "casual",
      },
      {
        key: "tickrate",
        property: "tickrate",
        label: "Tickrate",
        category: "Erweitert",
        input: "number",
        min: 64,
        max: 128,
        advanced: true,
        default: 64,
      },
    ],
    notes: [],
    default_port: 27015,
    server_version: "1.40.5.3",
    platforms: [
      { platform: "windows", status: "supported" },
      { platform: "linux", status: "supported" },
    ],
    mods: [],
    workshop: true,
  },
  {
    game_id: "ark_sa",
    name: "ARK: Survival Ascended",
    short_name: "ARK SA",
    short_description: "Dinosaurier zähmen, Basen bauen, überleben.",
    accent: "#3aa5c8",
    steam_app_id: 2399830,
    steam_server_app_id: 2430930,
    join_method: "platform_search",
    supported_features: ["backups", "settings"],
    requires_stopped: true,
    fields: [
      {
        key: "session_name",
        property: "SessionName",
        label: "Sitzungsname",
        category: "Allgemein",
        input: "text",
        default: "Halvenkor ARK",
      },
      {
        key: "taming_speed",
        property: "TamingSpeedMultiplier",
        label: "Zähmgeschwindigkeit",
        category: "Spiel",
        input: "number",
        min: 1,
        max: 10,
        default: 1,
      },
    ],
    notes: ["ARK benötigt nach Änderungen etwa fünf Minuten für den Start."],
    default_port: 7777,
    server_version: "52.1",
    platforms: [
      { platform: "windows", status: "supported" },
      { platform: "playstation", status: "supported" },
      { platform: "xbox", status: "supported" },
    ],
    mods: [],
    workshop: false,
  },
  {
    game_id: "palworld",
    name: "Palworld",
    short_name: "Palworld",
    short_description: "Sammeln, bauen und kämpfen mit Pals.",
    accent: "#4ec1e0",
    steam_app_id: 1623730,
    steam_server_app_id: 2394010,
    join_method: "copy",
    supported_features: ["backups", "console", "files", "settings"],
    requires_stopped: true,
    fields: [
      {
        key: "server_name",
        property: "ServerName",
        label: "Servername",
        category: "Allgemein",
        input: "text",
        default: "Halvenkor Palworld",
      },
      {
        key: "exp_rate",
        property: "ExpRate",
        label: "Erfahrungsrate",
        category: "Spiel",
        input: "number",
        min: 1,
        max: 20,
        default: 1,
      },
    ],
    notes: [],
    default_port: 8211,
    server_version: "0.5.1",
    platforms: [
      { platform: "windows", status: "supported" },
      { platform: "xbox", status: "supported" },
    ],
    mods: [],
    workshop: false,
  },
  {
    game_id: "factorio",
    name: "Factorio",
    short_name: "Factorio",
    short_description: "Fabriken planen und automatisieren.",
    accent: "#e39827",
    steam_app_id: 427520,
    steam_server_app_id: null,
    join_method: "copy",
    supported_features: ["mods", "backups", "console", "files"],
    requires_stopped: false,
    fields: [
      {
        key: "name",
        property: "name",
        label: "Spielname",
        category: "Allgemein",
        input: "text",
        default: "Halvenkor Fabrik",
      },
    ],
    notes: [],
    default_port: 34197,
    server_version: "2.0.28",
    platforms: [
      { platform: "windows", status: "supported" },
      { platform: "linux", status: "supported" },
      { platform: "macos", status: "supported" },
    ],
    mods: [],
    workshop: false,
  },
];

export function gameById(id: string): GameDef | undefined {
  return GAMES.find((g) => g.game_id === id);
}

export function gameMetadata(g: GameDef, updatedAt: string) {
  return {
    game_id: g.game_id,
    name: g.name,
    short_name: g.short_name,
    icon_url: img(g.game_id, "icon"),
    cover_url: img(g.game_id, "cover"),
    accent: g.accent,
    steam_app_id: g.steam_app_id,
    join_method: g.join_method,
    supported_features: g.supported_features,
    active: true,
    updated_at: updatedAt,
  };
}

export function gameOfServer(g: GameDef) {
  return {
    game_id: g.game_id,
    name: g.name,
    short_name: g.short_name,
    short_description: g.short_description,
    icon_url: img(g.game_id, "icon"),
    cover_url: img(g.game_id, "cover"),
    accent: g.accent,
    // Numbers on the wire, as the platform sends them.
    steam_app_id: g.steam_app_id,
    steam_store_url: g.steam_app_id
      ? `https://store.steampowered.com/app/${g.steam_app_id}/`
      : null,
    supported_features: g.supported_features,
  };
}

export function catalogEntry(g: GameDef, updatedAt: string) {
  return {
    key: g.game_id,
    name: g.name,
    display_name: g.short_name,
    provider: g.steam_app_id ? "steam" : "mojang",
    steam_game_app_id: g.steam_app_id,
    // Strings for the server app id: the catalogue is fed from two sources.
    steam_server_app_id:
      g.steam_server_app_id === null ? null : String(g.steam_server_app_id),
    discovery_status: "published",
    assets: {
      icon_url: img(g.game_id, "icon"),
      cover_url: img(g.game_id, "cover"),
      thumbnail_url: img(g.game_id, "thumb"),
      header_url: img(g.game_id, "header"),
      capsule_url: null,
      hero_url: img(g.game_id, "hero"),
    },
    platforms: g.platforms.map((p) => ({
      platform: p.platform,
      status: p.status,
      note: p.note ?? null,
    })),
    updated_at: updatedAt,
  };
}

export interface ProductDef {
  id: string;
  name: string;
  game_id: string;
  platform_profile: string;
  shop_short_description: string;
  shop_badge: string | null;
  featured: boolean;
  slots: number;
  memory_gb: number;
  storage_gb: number;
  price_cents: number;
  setup_fee_cents: number;
  backup_limit: number;
  billing_period_days: number;
  orderable: boolean;
  availability_code: string;
  availability_label: string;
}

export const PRODUCTS: ProductDef[] = [
  {
    id: "prod_valheim_10",
    name: "Valheim Server · 10 Slots",
    game_id: "valheim",
    platform_profile: "valheim",
    shop_short_description: "Für Freundesgruppen, mit Mod-Unterstützung.",
    shop_badge: "Beliebt",
    featured: true,
    slots: 10,
    memory_gb: 4,
    storage_gb: 20,
    price_cents: 999,
    setup_fee_cents: 0,
    backup_limit: 5,
    billing_period_days: 30,
    orderable: true,
    availability_code: "available",
    availability_label: "Sofort verfügbar",
  },
  {
    id: "prod_minecraft_20",
    name: "Minecraft Server · 20 Slots",
    game_id: "minecraft",
    platform_profile: "minecraft-java",
    shop_short_description: "Java Edition mit Plugins und eigenen Welten.",
    shop_badge: null,
    featured: true,
    slots: 20,
    memory_gb: 6,
    storage_gb: 30,
    price_cents: 1299,
    setup_fee_cents: 0,
    backup_limit: 7,
    billing_period_days: 30,
    orderable: true,
    availability_code: "available",
    availability_label: "Sofort verfügbar",
  },
  {
    id: "prod_cs2_16",
    name: "Counter-Strike 2 Server · 16 Slots",
    game_id: "cs2",
    platform_profile: "source2",
    shop_short_description: "128-Tick für Trainingsabende.",
    shop_badge: "Neu",
    featured: false,
    slots: 16,
    memory_gb: 4,
    storage_gb: 40,
    price_cents: 1499,
    setup_fee_cents: 499,
    backup_limit: 3,
    billing_period_days: 30,
    orderable: true,
    availability_code: "available",
    availability_label: "Sofort verfügbar",
  },
  {
    id: "prod_ark_40",
    name: "ARK: Survival Ascended · 40 Slots",
    game_id: "ark_sa",
    platform_profile: "ark-sa",
    shop_short_description: "Viel Arbeitsspeicher für große Stämme.",
    shop_badge: null,
    featured: false,
    slots: 40,
    memory_gb: 16,
    storage_gb: 80,
    price_cents: 2999,
    setup_fee_cents: 999,
    backup_limit: 5,
    billing_period_days: 30,
    orderable: false,
    availability_code: "capacity_exhausted",
    availability_label: "Derzeit ausgebucht",
  },
  {
    id: "prod_palworld_16",
    name: "Palworld Server · 16 Slots",
    game_id: "palworld",
    platform_profile: "palworld",
    shop_short_description: "Dedizierter Server mit Crossplay.",
    shop_badge: null,
    featured: false,
    slots: 16,
    memory_gb: 12,
    storage_gb: 40,
    price_cents: 1999,
    setup_fee_cents: 0,
    backup_limit: 5,
    billing_period_days: 30,
    orderable: true,
    availability_code: "available",
    availability_label: "Sofort verfügbar",
  },
  {
    id: "prod_factorio_8",
    name: "Factorio Server · 8 Slots",
    game_id: "factorio",
    platform_profile: "factorio",
    shop_short_description: "Für Fabrikbauer im Team.",
    shop_badge: "Günstig",
    featured: false,
    slots: 8,
    memory_gb: 2,
    storage_gb: 10,
    price_cents: 599,
    setup_fee_cents: 0,
    backup_limit: 3,
    billing_period_days: 30,
    orderable: true,
    availability_code: "available",
    availability_label: "Sofort verfügbar",
  },
];

export function productById(id: string): ProductDef | undefined {
  return PRODUCTS.find((p) => p.id === id);
}

export function storeProduct(p: ProductDef) {
  return {
    id: p.id,
    name: p.name,
    platform_profile: p.platform_profile,
    shop_short_description: p.shop_short_description,
    shop_image_url: img(p.game_id, "cover"),
    shop_badge: p.shop_badge,
    featured: p.featured,
    slots: p.slots,
    setup_fee_cents: p.setup_fee_cents,
    backup_limit: p.backup_limit,
    billing_period_days: p.billing_period_days,
    price_cents: p.price_cents,
    currency: "EUR",
    availability: {
      orderable: p.orderable,
      code: p.availability_code,
      label: p.availability_label,
    },
  };
}
