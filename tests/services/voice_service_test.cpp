#include "services/voice_service.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "core/json/record.hpp"
#include "support/customer_fake.hpp"

namespace tavonix::services {
namespace {

using testing::Answer;
using testing::Answers;

struct Fixture : testing::CustomerFake {
  using CustomerFake::CustomerFake;
  VoiceService service() { return VoiceService(tokens(), client()); }
};

const std::string sessionPath = "/api/v1/chorvane/voice/sessions/ps_1/";
const Answer joined{201, R"({"runtime_contract":"chorvane-rtc/1","voice_session_id":"vs_1",)"
                         R"("participant_session_id":"ps_1","resume_token":"rt_1"})"};

TEST(VoiceServiceTest, LocalChecksComeBeforeKeyAndToken) {
  using Call = std::function<std::optional<std::string>(const VoiceService&)>;
  const auto error = [](const auto& result) -> std::optional<std::string> {
    if (result) return std::nullopt;
    return result.error().text();
  };
  struct Case {
    const char* name;
    Call call;
    std::optional<std::string> error;
  };
  const Case cases[] = {
      {"channels", [&](auto& s) { return error(s.Channels(" ")); }, "COMMUNITY_ID_REQUIRED"},
      {"participants", [&](auto& s) { return error(s.Participants("")); }, "CHANNEL_ID_REQUIRED"},
      // The channel is checked first, whatever the mode says.
      {"join without channel", [&](auto& s) { return error(s.Join("  ", "Primary", false, false)); },
       "CHANNEL_ID_REQUIRED"},
      {"capital mode", [&](auto& s) { return error(s.Join("ch_1", "Primary", false, false)); },
       "VOICE_DEVICE_MODE_INVALID"},
      {"mode with a blank", [&](auto& s) { return error(s.Join("ch_1", " primary", false, false)); },
       "VOICE_DEVICE_MODE_INVALID"},
      {"heartbeat", [&](auto& s) { return error(s.Heartbeat(" \t")); }, "PARTICIPANT_SESSION_ID_REQUIRED"},
      {"state", [&](auto& s) { return error(s.SetState("", true, true)); },
       "PARTICIPANT_SESSION_ID_REQUIRED"},
      {"resume without token", [&](auto& s) { return error(s.Resume("ps_1", "  ")); },
       "VOICE_RESUME_DATA_REQUIRED"},
      {"resume without session", [&](auto& s) { return error(s.Resume(" ", "rt_1")); },
       "VOICE_RESUME_DATA_REQUIRED"},
      {"leave without session", [&](auto& s) { return error(s.Leave("  ")); }, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fixture f(Answers{});
    EXPECT_EQ(c.call(f.service()), c.error);
    EXPECT_EQ(f.tokenRequests, 0);
    EXPECT_TRUE(f.api.requests().empty());
  }
}

TEST(VoiceServiceTest, ParticipationSendsTrimmedIdsBothFlagsAndFreshKeys) {
  Fixture f({{"POST /api/v1/chorvane/voice/channels/ch_1/join", joined},
             {"POST " + sessionPath + "heartbeat", {200, R"({"next_heartbeat_in_seconds":15})"}},
             {"PATCH " + sessionPath + "state", {204, ""}},
             {"POST " + sessionPath + "resume",
              {200, R"({"resume_token":"rt_2","heartbeat_interval_seconds":15})"}},
             {"POST " + sessionPath + "leave", {204, ""}}});
  const VoiceService service = f.service();

  const auto first = service.Join(" ch_1 ", "companion", true, false);
  ASSERT_TRUE(first) << first.error().text();
  EXPECT_EQ(first->ParticipantSessionID, "ps_1");
  ASSERT_TRUE(service.Join("ch_1", "takeover", false, true));
  const auto heartbeat = service.Heartbeat(" ps_1");
  ASSERT_TRUE(heartbeat) << heartbeat.error().text();
  EXPECT_EQ(heartbeat->NextHeartbeatInSeconds, 15);
  ASSERT_TRUE(service.SetState("ps_1 ", false, false));
  const auto resumed = service.Resume(" ps_1 ", " rt_1 ");
  ASSERT_TRUE(resumed) << resumed.error().text();
  EXPECT_EQ(resumed->ResumeToken, "rt_2");
  ASSERT_TRUE(service.Leave("ps_1"));

  const auto requests = f.api.requests();
  ASSERT_EQ(requests.size(), 6u);
  const std::regex key(R"re("idempotency_key":"(tavonix-[0-9a-f]{32})")re");
  std::smatch firstKey;
  std::smatch secondKey;
  ASSERT_TRUE(std::regex_search(requests[0].body, firstKey, key));
  ASSERT_TRUE(std::regex_search(requests[1].body, secondKey, key));
  EXPECT_NE(firstKey[1].str(), secondKey[1].str());
  EXPECT_EQ(std::regex_replace(requests[0].body, key, "KEY"),
            R"({"device_mode":"companion",KEY,"self_deafened":false,"self_muted":true})");
  // Unmuting sends both flags, never just one.
  EXPECT_EQ(requests[3].body, R"({"self_deafened":false,"self_muted":false})");
  EXPECT_EQ(requests[4].body, R"({"resume_token":"rt_1"})");
}

TEST(VoiceServiceTest, TheOverviewFailsAsAWholeWhenTheCommunitiesFail) {
  const Answer status{200, R"({"status":{"enabled":true,"ready":true}})"};
  Fixture failing({{"GET /api/v1/chorvane/status", status}},
                  {503, R"({"error":{"code":"UNAVAILABLE","message":"down"}})"});
  const auto overview = failing.service().Overview();
  ASSERT_FALSE(overview);
  EXPECT_EQ(failing.sent(),
            (std::vector<std::string>{"GET /api/v1/chorvane/status", "GET /api/v1/chorvane/communities"}));

  Fixture working({{"GET /api/v1/chorvane/status", status},
                   {"GET /api/v1/chorvane/communities", {200, R"({"communities":[{"id":"com_1"}]})"}}});
  const auto both = working.service().Overview();
  ASSERT_TRUE(both) << both.error().text();
  ASSERT_TRUE(both->Communities);
  EXPECT_EQ(both->Communities->size(), 1u);
  EXPECT_EQ(working.tokenRequests, 1);
}

}  // namespace
}  // namespace tavonix::services
