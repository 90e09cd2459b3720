// Notifications about friends: coming online or starting a game (from the
// realtime loop's snapshots) and the confirmation of a sent friend request.

#include <string>
#include <utility>
#include <vector>

#include "core/text.hpp"
#include "services/notification_service.hpp"

namespace tavonix::services {
namespace {

// Absent and blank text both become an empty string, so the comparisons below need a single test
// for "no game".
std::string trimmed(const std::optional<std::string>& text) {
  return text ? std::string(trimSpace(*text)) : std::string();
}

// Expects lower-case, trimmed text. Any other status, including the empty one of a friend without
// presence data, counts as not online.
bool visiblyOnline(std::string_view status) {
  return status == "online" || status == "away" || status == "busy";
}

}  // namespace

// Compares each friend with the state kept from the previous snapshot, collects the toasts under
// the lock and sends them after it is released. State is recorded even when notifications are off,
// so switching them on does not announce old changes.
void NotificationService::ObserveSnapshot(const models::RealtimeSnapshot& snapshot) {
  const models::ClientSettings settings = loadSettings();
  std::vector<Toast> queued;
  {
    const std::lock_guard lock(mu_);
    std::unordered_map<std::string, FriendPresenceState> presence;
    for (const models::FriendSummary& friendSummary : itemsOf(snapshot.Friends)) {
      FriendPresenceState now;
      if (const auto& p = friendSummary.Presence) {
        now.Status = asciiLower(trimSpace(p->Status));
        if (p->Activity) {
          now.GameID = trimmed(p->Activity->GameID);
          now.GameName = trimmed(p->Activity->GameName);
        }
      }
      const auto known = friendPresence_.find(friendSummary.UserID);
      // A friend new to the list is not news.
      if (presenceInitialised_ && known != friendPresence_.end() && settings.DesktopNotifications) {
        const FriendPresenceState& before = known->second;
        // A new name counts as a start, and so does a new id under the same name. An id that
        // merely goes missing while the name stays the same does not, because an empty new id is
        // ignored.
        const bool gameStarted =
            !now.GameName.empty() &&
            (before.GameName != now.GameName || (!now.GameID.empty() && now.GameID != before.GameID));
        // Moving between visible states, such as "away" to "online", is not news; "offline" to
        // "busy" is.
        const bool cameOnline = !visiblyOnline(before.Status) && visiblyOnline(now.Status);
        const std::string name =
            displayNameOr(friendSummary.DisplayName, friendSummary.Username, "Ein Freund");
        // One toast per friend and snapshot: a friend who comes online already in a game is
        // announced by the game. With game notifications off, the same change falls through to the
        // online toast.
        if (settings.NotifyFriendGame && gameStarted) {
          queued.push_back({name, "Spielt jetzt " + now.GameName});
        } else if (settings.NotifyFriendOnline && cameOnline) {
          queued.push_back({name, "ist jetzt online."});
        }
      }
      presence[friendSummary.UserID] = std::move(now);
    }
    // Replacing the whole map drops friends missing from this snapshot, so one who returns later
    // counts as new and stays silent at first. It must come after the loop, which still reads the
    // old entries.
    friendPresence_ = std::move(presence);
    presenceInitialised_ = true;
  }
  for (const Toast& toast : queued) sendDesktop(toast.title, toast.body);
}

// Needs both the general desktop switch and the friend request switch. A blank name selects the
// wording without a name.
void NotificationService::NotifyFriendRequestSent(std::string_view displayName) {
  const models::ClientSettings settings = loadSettings();
  if (!settings.DesktopNotifications || !settings.NotifyFriendRequests) return;
  const std::string_view name = trimSpace(displayName);
  sendDesktop("Freundschaftsanfrage gesendet",
              name.empty() ? "Die Freundschaftsanfrage wurde erfolgreich gesendet."
                           : "Anfrage an " + std::string(name) + " wurde erfolgreich gesendet.");
}

}  // namespace tavonix::services
