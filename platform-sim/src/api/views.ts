// Wire shapes of people: profile, public user, presence and friends.
import type { Friendship, Presence, User, World } from "../data/world";

export function profileOf(u: User) {
  return {
    id: u.id,
    email: u.email,
    username: u.username,
    display_name: u.display_name,
    company_name: u.company_name,
    phone: u.phone,
    avatar_url: u.avatar_url,
    locale: u.locale,
    customer_number: u.customer_number,
    account_status: u.account_status,
    customer_status: u.customer_status,
    created_at: u.created_at,
    updated_at: u.updated_at,
  };
}

export function publicUser(u: User) {
  return {
    user_id: u.id,
    username: u.username,
    display_name: u.display_name,
    avatar_url: u.avatar_url,
  };
}

/** Presence of `userId` as `viewer` may see it, respecting the owner's privacy. */
export function presenceFor(
  world: World,
  viewer: string,
  userId: string,
): Presence | null {
  const p = world.presenceOf(userId);
  if (viewer === userId)
    return { ...p, activity: p.activity ? { ...p.activity } : null };
  const privacy = world.privacyOf(userId);
  const friends = world.areFriends(viewer, userId);
  if (
    privacy.presence_visibility === "nobody" ||
    (privacy.presence_visibility === "friends" && !friends)
  )
    return null;
  // Invisible looks like offline to everyone else.
  const status = p.status === "invisible" ? "offline" : p.status;
  const showActivity =
    status !== "offline" && privacy.activity_visibility !== "nobody";
  let activity = showActivity && p.activity ? { ...p.activity } : null;
  if (activity && privacy.join_visibility === "nobody")
    activity = { ...activity, joinable: false };
  return {
    user_id: p.user_id,
    status,
    last_seen_at: p.last_seen_at,
    activity,
    updated_at: p.updated_at,
  };
}

export function friendWire(
  world: World,
  viewer: string,
  f: Friendship,
  other: User,
) {
  return {
    friendship_id: f.id,
    user: publicUser(other),
    user_id: other.id,
    username: other.username,
    display_name: other.display_name,
    avatar_url: other.avatar_url,
    status: f.status,
    presence: presenceFor(world, viewer, other.id),
    created_at: f.created_at,
    accepted_at: f.accepted_at,
  };
}

export function friendsList(world: World, viewer: string) {
  return world
    .friendsOf(viewer)
    .map(({ friendship, other }) =>
      friendWire(world, viewer, friendship, world.user(other)!),
    )
    .sort(
      (a, b) =>
        rank(a.presence?.status) - rank(b.presence?.status) ||
        a.display_name.localeCompare(b.display_name, "de"),
    );
}

function rank(status: string | undefined): number {
  switch (status) {
    case "online":
      return 0;
    case "busy":
      return 1;
    case "away":
      return 2;
    default:
      return 3;
  }
}
