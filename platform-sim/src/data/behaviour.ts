// Time-driven life of the simulated people: presence changes, games, requests.
import type { Activity, World } from "./world";

const MIN = 60_000;

function game(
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
    started_at: world.iso(),
  };
}

/** One loop of about six simulated minutes, repeated for as long as the world lives. */
function cycle(world: World): void {
  const steps: [number, () => void][] = [
    [20_000, () => world.setPresence("usr_tobias", "online", null)],
    [
      45_000,
      () =>
        world.setPresence(
          "usr_tobias",
          "online",
          game(world, "minecraft", "Minecraft: Java Edition", null, null),
        ),
    ],
    [80_000, () => world.setPresence("usr_aylin", "online", null)],
    [110_000, () => world.setPresence("usr_felix", "online", null)],
    [
      150_000,
      () =>
        world.setPresence(
          "usr_felix",
          "busy",
          game(world, "cs2", "Counter-Strike 2", null, null),
        ),
    ],
    [200_000, () => world.setPresence("usr_aylin", "away", null)],
    [260_000, () => world.setPresence("usr_tobias", "offline", null)],
    [
      300_000,
      () =>
        world.setPresence(
          "usr_paul",
          world.presenceOf("usr_paul").status === "online" ? "away" : "online",
          null,
        ),
    ],
  ];
  for (const [at, run] of steps) world.clock.after(at, run);
  world.clock.after(6 * MIN, () => cycle(world));
}

export function startBehaviour(world: World): void {
  cycle(world);
  // A new person asks for friendship a little after start.
  world.clock.after(90_000, () => {
    const lena = "usr_lena";
    if (!world.user(lena) || world.findFriendship(lena, "usr_nina")) return;
    world.friendships.push({
      id: `fs_nina_${world.clock.nowMs().toString(36)}`,
      requester: "usr_nina",
      addressee: lena,
      status: "pending",
      created_at: world.iso(),
      accepted_at: null,
    });
    world.notify(
      lena,
      "friend_request",
      "Neue Freundschaftsanfrage",
      "Nina Fischer möchte dich als Freund hinzufügen.",
    );
    world.signal(lena, "friend_request");
  });
}

/** Simulated people accept requests after a while; Emre never answers. */
export function scheduleAcceptance(
  world: World,
  friendshipId: string,
  addressee: string,
): void {
  const u = world.user(addressee);
  if (!u || u.demo || addressee === "usr_emre") return;
  world.clock.after(20_000, () => {
    const f = world.friendships.find((x) => x.id === friendshipId);
    if (!f || f.status !== "pending") return;
    f.status = "accepted";
    f.accepted_at = world.iso();
    world.notify(
      f.requester,
      "friend_accepted",
      "Freundschaftsanfrage angenommen",
      `${u.display_name} hat deine Anfrage angenommen.`,
    );
    world.signal(f.requester, "friends");
  });
}

/** A simulated friend writes back after a few seconds. */
export function scheduleReply(
  world: World,
  conversationId: string,
  from: string,
): void {
  const u = world.user(from);
  if (!u || u.demo || u.replies.length === 0) return;
  const delay = 4_000 + (world.clock.nowMs() % 4_000);
  world.clock.after(delay, () => {
    const c = world.conversations.find((x) => x.id === conversationId);
    if (!c) return;
    const sent = c.messages.filter((m) => m.sender_id === from).length;
    world.addMessage(c, from, u.replies[sent % u.replies.length]);
  });
}
