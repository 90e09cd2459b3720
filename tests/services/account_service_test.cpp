/*
 * Checks AccountService against a fake platform that answers fixed routes and records requests,
 * and against an event recorder. Input is judged locally first, and a call that fails there asks
 * for no token, sends nothing and publishes nothing. Calls that pass are compared with the exact
 * bodies the platform receives. Successful profile changes publish the returned profile once,
 * while rejected ones publish nothing, and errors from the platform or the token source reach the
 * caller unchanged.
 */
#include "services/account_service.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "api/api_error.hpp"
#include "core/base64.hpp"
#include "core/json/record.hpp"
#include "support/customer_fake.hpp"
#include "support/recording_events.hpp"

namespace tavonix::services {
namespace {

using testing::Answer;
using testing::Answers;

constexpr char changed[] = "tavonix:account:profile-changed";

// Ties the service to the fake's tokens and client and to the recorder. The service gets a pointer
// to events, so the fixture must outlive each service it hands out.
struct Fixture : testing::CustomerFake {
  using CustomerFake::CustomerFake;
  testing::RecordingEvents events;
  AccountService service() { return AccountService(tokens(), client(), &events); }
};

const std::string profileBody =
    R"({"profile":{"user_id":"usr_lena","email":"lena@example.com","display_name":"Lena H."}})";
// Copies profileBody during static initialisation, which runs in order of definition within a
// file, so it has to stay below it.
const Answer profileAnswer{200, profileBody};
const Answer refused{422, R"({"error":{"code":"VALIDATION_FAILED","message":"nope"}})"};

// The argument counts decoded bytes, not characters of the URL: pngURL(3) encodes "xxx" and ends
// in "eHh4".
std::string pngURL(std::size_t bytes) {
  return "data:image/png;base64," + encodeBase64(std::string(bytes, 'x'));
}

TEST(AvatarDataURLTest, ThePrefixDecidesTheKindAndTheSizeIsBounded) {
  // An empty error marks a case that must succeed; only then are the file name and content type
  // compared.
  struct Case {
    const char* name;
    std::string dataURL;
    std::string error = "";
    std::string fileName = "";
    std::string contentType = "";
  };
  // The limit is 5 * 1024 * 1024 = 5242880 decoded bytes and is inclusive, so 5242881 is the first
  // size refused. The prefix is case-sensitive, and image/jpg is accepted but reported as
  // image/jpeg. Blanks around the whole URL and line breaks within the data are tolerated, whereas
  // a blank within the data or missing padding is an error.
  const Case cases[] = {
      {"png with blanks", "  \n" + pngURL(3) + " ", "", "avatar.png", "image/png"},
      {"jpeg", "data:image/jpeg;base64,eHh4", "", "avatar.jpg", "image/jpeg"},
      {"jpg", "data:image/jpg;base64,eHh4", "", "avatar.jpg", "image/jpeg"},
      {"line breaks in the data", "data:image/png;base64,eH\r\nh4", "", "avatar.png", "image/png"},
      {"exactly 5 MiB", pngURL(5242880), "", "avatar.png", "image/png"},
      {"capital prefix", "DATA:IMAGE/PNG;BASE64,eHh4", "AVATAR_TYPE_INVALID"},
      {"gif", "data:image/gif;base64,R0lGODlh", "AVATAR_TYPE_INVALID"},
      {"no data URL", "eHh4", "AVATAR_TYPE_INVALID"},
      {"padding missing", "data:image/png;base64,eHg", "AVATAR_DATA_INVALID"},
      {"foreign character", "data:image/png;base64,eH h4", "AVATAR_DATA_INVALID"},
      {"nothing after the prefix", "data:image/png;base64,", "AVATAR_SIZE_INVALID"},
      {"one byte too many", pngURL(5242881), "AVATAR_SIZE_INVALID"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto avatar = decodeAvatarDataURL(c.dataURL);
    if (!c.error.empty()) {
      ASSERT_FALSE(avatar);
      EXPECT_EQ(avatar.error().text(), c.error);
      // A refused URL has no avatar to look into, so the checks below would read a value that is
      // not there.
      continue;
    }
    ASSERT_TRUE(avatar) << avatar.error().text();
    EXPECT_EQ(avatar->fileName, c.fileName);
    EXPECT_EQ(avatar->contentType, c.contentType);
    EXPECT_FALSE(avatar->bytes.empty());
  }
}

TEST(AccountServiceTest, LocalChecksSendNothingAndPublishNothing) {
  using Call = std::function<std::optional<std::string>(const AccountService&)>;
  // Brings Status and the various Result types to one form, in which nullopt means that the call
  // succeeded.
  const auto error = [](const auto& result) -> std::optional<std::string> {
    if (result) return std::nullopt;
    return result.error().text();
  };
  const auto privacy = [](std::string presence, std::string activity, std::string join) {
    models::AccountPrivacy p;
    p.PresenceVisibility = std::move(presence);
    p.ActivityVisibility = std::move(activity);
    p.JoinVisibility = std::move(join);
    return p;
  };
  struct Case {
    const char* name;
    Call call;
    const char* error;
  };
  // The lengths sit on the edge: "elevenchars" has 11 bytes and is too short, while "twelve chars"
  // has 12 and so gets as far as the comparison with the current password. Privacy values are
  // matched exactly, so a capital letter or an empty value in any one field is enough to refuse
  // the update.
  const Case cases[] = {
      {"gif avatar", [&](auto& s) { return error(s.UploadAvatar("data:image/gif;base64,R0lG")); },
       "AVATAR_TYPE_INVALID"},
      // The blank current password is named first, though the new one is short as well.
      {"blank current", [&](auto& s) { return error(s.ChangePassword("  ", "short")); },
       "CURRENT_PASSWORD_REQUIRED"},
      {"11 bytes", [&](auto& s) { return error(s.ChangePassword("old", "elevenchars")); },
       "NEW_PASSWORD_TOO_SHORT"},
      {"unchanged", [&](auto& s) { return error(s.ChangePassword("twelve chars", "twelve chars")); },
       "NEW_PASSWORD_UNCHANGED"},
      {"capital Friends",
       [&](auto& s) { return error(s.UpdatePrivacy(privacy("friends", "Friends", "nobody"))); },
       "PRIVACY_VALUE_INVALID"},
      {"empty visibility", [&](auto& s) { return error(s.UpdatePrivacy(privacy("friends", "nobody", ""))); },
       "PRIVACY_VALUE_INVALID"},
      {"blank address", [&](auto& s) { return error(s.DeleteAccount(" \t ")); }, "CONFIRM_EMAIL_REQUIRED"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case has its own fixture with no answers prepared, so the counters start at zero and a
    // request could not succeed by accident.
    Fixture f(Answers{});
    EXPECT_EQ(c.call(f.service()), c.error);
    // Not even a token is asked for, which shows that the checks come before any work that could
    // renew the session.
    EXPECT_EQ(f.tokenRequests, 0);
    EXPECT_TRUE(f.api.requests().empty());
    EXPECT_TRUE(f.events.named(changed).empty());
  }
}

TEST(AccountServiceTest, ProfileChangesAreAnnouncedOnceAndOnlyOnSuccess) {
  using Call = std::function<Result<models::AccountProfile>(const AccountService&)>;
  struct Case {
    const char* name;
    std::string request;
    Call call;
  };
  const Case cases[] = {
      {"update", "PATCH /api/v1/account/profile",
       [](auto& s) {
         models::AccountProfileUpdate update;
         update.DisplayName = "Lena H.";
         return s.UpdateProfile(update);
       }},
      {"upload", "POST /api/v1/account/avatar", [](auto& s) { return s.UploadAvatar(pngURL(8)); }},
      {"delete avatar", "DELETE /api/v1/account/avatar", [](auto& s) { return s.DeleteAvatar(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Only the route under test has an answer, so a call that used another method or path would
    // fail here.
    Fixture accepted({{c.request, profileAnswer}});
    const auto profile = c.call(accepted.service());
    ASSERT_TRUE(profile) << profile.error().text();
    const std::vector<std::string> events = accepted.events.named(changed);
    ASSERT_EQ(events.size(), 1u);
    // Listeners get the same profile as the caller, so they need not fetch it again.
    EXPECT_EQ(events[0], json::write(json::toValue(*profile)));
    EXPECT_EQ(profile->DisplayName, "Lena H.");

    // The same call with a 422 answer shows that the event depends on the platform's consent and
    // not on the request being sent.
    Fixture rejected({{c.request, refused}});
    const auto failed = c.call(rejected.service());
    ASSERT_FALSE(failed);
    EXPECT_TRUE(rejected.events.named(changed).empty());
  }
}

TEST(AccountServiceTest, SendsWhatThePlatformDecidesOn) {
  Fixture f({{"POST /api/v1/account/avatar", profileAnswer},
             {"POST /api/v1/account/password", {204, ""}},
             {"DELETE /api/v1/account", {204, ""}},
             {"PATCH /api/v1/account/privacy",
              {200, R"({"privacy":{"presence_visibility":"nobody","activity_visibility":"friends",)"
                    R"("join_visibility":"friends","updated_at":"2026-12-14T20:00:00Z"}})"}}});
  // One service makes all four calls, and the indexes into the recorded requests below follow
  // their order.
  const AccountService service = f.service();

  ASSERT_TRUE(service.UploadAvatar("data:image/jpg;base64,eHh4"));
  ASSERT_EQ(f.api.requests().size(), 1u);
  const auto parts = f.api.requests()[0].parts;
  ASSERT_EQ(parts.size(), 1u);
  EXPECT_EQ(parts[0].name, "avatar");
  EXPECT_EQ(parts[0].filename, "avatar.jpg");
  EXPECT_EQ(parts[0].content_type, "image/jpeg");
  // "eHh4" is the base64 form of "xxx": the platform receives the decoded bytes as a file part,
  // not the data URL.
  EXPECT_EQ(parts[0].content, "xxx");

  // Passwords go as given, blanks included; their length counts bytes, so
  // six umlauts are long enough.
  ASSERT_TRUE(service.ChangePassword(" alt ", "\xC3\xBC\xC3\xBC\xC3\xBC\xC3\xBC\xC3\xBC\xC3\xBC"));
  // Each umlaut takes two bytes in UTF-8, so six of them make 12 bytes and just meet the minimum.
  EXPECT_EQ(f.api.requests()[1].body,
            "{\"current_password\":\" alt \",\"new_password\":\"\xC3\xBC\xC3\xBC\xC3\xBC\xC3\xBC\xC3\xBC\xC3\xBC\"}");

  models::AccountPrivacy privacy;
  privacy.PresenceVisibility = "nobody";
  privacy.ActivityVisibility = "friends";
  privacy.JoinVisibility = "friends";
  // A time that differs from the one in the answer shows two things: the caller's value is not
  // sent, and the returned object comes from the platform.
  privacy.UpdatedAt = "1999-01-01T00:00:00Z";
  const auto updated = service.UpdatePrivacy(privacy);
  ASSERT_TRUE(updated) << updated.error().text();
  EXPECT_EQ(updated->UpdatedAt, "2026-12-14T20:00:00Z");
  EXPECT_EQ(
      f.api.requests()[2].body,
      R"({"presence_visibility":"nobody","activity_visibility":"friends","join_visibility":"friends"})");

  ASSERT_TRUE(service.DeleteAccount("  lena@example.com "));
  // Unlike passwords, the address loses its surrounding blanks before it is sent.
  EXPECT_EQ(f.api.requests()[3].body, R"({"confirm_email":"lena@example.com"})");
}

TEST(AccountServiceTest, ThePlatformsAnswerComesBackWithoutPrefixOfOurs) {
  Fixture f({{"POST /api/v1/account/password",
              {403, R"({"error":{"code":"CURRENT_PASSWORD_WRONG","message":"x"}})"}}});
  // The new password has 14 bytes and differs from the old one, so the local checks pass and the
  // refusal comes from the platform.
  const Status status = f.service().ChangePassword("alt", "neues passwort");
  ASSERT_FALSE(status);
  EXPECT_TRUE(api::IsAPIErrorCode(status.error(), {"CURRENT_PASSWORD_WRONG"})) << status.error().text();

  // From here on the token source itself fails, so Profile cannot reach the platform and has to
  // hand this error on.
  f.token = fail("AUTH_REQUIRED");
  const auto profile = f.service().Profile();
  ASSERT_FALSE(profile);
  EXPECT_EQ(profile.error().text(), "AUTH_REQUIRED");
}

}  // namespace
}  // namespace tavonix::services
