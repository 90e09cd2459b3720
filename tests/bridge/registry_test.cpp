#include "bridge/registry.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <string>
#include <thread>
#include <vector>

#include "core/json/text.hpp"
#include "models/settings.hpp"
#include "services/settings_service.hpp"
#include "support/temp_dir.hpp"

namespace tavonix::bridge {
namespace {

static_assert(fnv1a32("") == 0x811c9dc5u);
static_assert(fnv1a32("a") == 0xe40c292cu);
static_assert(fnv1a32("foobar") == 0xbf9cf968u);

TEST(MethodID, HashesTheQualifiedName) {
  EXPECT_EQ(fnv1a32(""), 0x811c9dc5u);
  EXPECT_EQ(fnv1a32("a"), 0xe40c292cu);
  EXPECT_EQ(fnv1a32("foobar"), 0xbf9cf968u);
  if (build::modulePath != "halvenkor.de/tavonix") GTEST_SKIP() << "vectors are for the default module path";
  EXPECT_EQ(methodID("SettingsService", "Load"), 0xe7e36b6du);
  EXPECT_EQ(methodID("ShellService", "EnterLoginMode"), 0x6a8e4de8u);
}

// A service with one method of each shape the binding layer supports.
struct Sample {
  int pings = 0;
  void Ping() { ++pings; }
  std::int64_t Add(std::int64_t a, std::int64_t b) const { return a + b; }
  Result<std::string> Join(std::vector<std::string> parts, bool upper) const {
    std::string out;
    for (const auto& part : parts) out += part;
    if (upper)
      std::ranges::transform(out, out.begin(), [](char c) { return static_cast<char>(std::toupper(c)); });
    return out;
  }
  Status Refuse(json::Value) const { return fail("SAMPLE_REFUSED"); }
  Result<models::ClientSettings> Echo(models::ClientSettings settings) const { return settings; }
  bool Cancelled(const Context& ctx, std::string) const { return ctx.done(); }
};

void bindSample(Registry& registry, Sample& sample) {
  registry.bind<&Sample::Ping>("Sample", "Ping", &sample);
  registry.bind<&Sample::Add>("Sample", "Add", &sample);
  registry.bind<&Sample::Join>("Sample", "Join", &sample);
  registry.bind<&Sample::Refuse>("Sample", "Refuse", &sample);
  registry.bind<&Sample::Echo>("Sample", "Echo", &sample);
  registry.bind<&Sample::Cancelled>("Sample", "Cancelled", &sample);
}

json::Value args(std::string_view text) {
  return *json::parse(text, json::Trailing::Reject);
}

TEST(Registry, EncodesEachResultShape) {
  Sample sample;
  Registry registry;
  bindSample(registry, sample);
  const Context ctx = Context::background();

  struct Case {
    const char* method;
    const char* args;
    Reply expected;
  };
  const Case cases[] = {
      {"Ping", "[]", json::Value()},
      {"Add", "[2, 40]", json::Value(42)},
      {"Join", R"([["a", "b"], true])", json::Value("AB")},
      {"Join", "[null, false]", json::Value("")},
      {"Refuse", R"({"any": "thing"})",
       std::unexpected(
           std::string("Binding call failed: Sample.Refuse: arguments must be an array, got object"))},
      {"Refuse", R"([{"any": "thing"}])", std::unexpected(std::string("SAMPLE_REFUSED"))},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.method) + " " + c.args);
    EXPECT_EQ(registry.call(ctx, methodID("Sample", c.method), args(c.args)), c.expected);
  }
  EXPECT_EQ(sample.pings, 1);

  const auto echoed = registry.call(ctx, methodID("Sample", "Echo"),
                                    args(R"([{"closeToTray": true, "mainWindow": {"width": 800}}])"));
  ASSERT_TRUE(echoed.has_value());
  auto settings = json::fromValue<models::ClientSettings>(*echoed);
  ASSERT_TRUE(settings.has_value());
  EXPECT_TRUE(settings->CloseToTray);
  EXPECT_EQ(settings->MainWindow.Width, 800);
}

TEST(Registry, RefusesCallsThatDoNotFitTheSignature) {
  Sample sample;
  Registry registry;
  bindSample(registry, sample);
  struct Case {
    MethodID id;
    const char* args;
    const char* contains;
  };
  const Case cases[] = {
      {0x12345678u, "[]", "unknown bound method"},
      {methodID("Sample", "Nope"), "[]", "unknown bound method"},
      {methodID("Sample", "Add"), "[1]", "Binding call failed: Sample.Add: expected 2 argument(s), got 1"},
      {methodID("Sample", "Add"), "[1, 2, 3]",
       "Binding call failed: Sample.Add: expected 2 argument(s), got 3"},
      {methodID("Sample", "Ping"), "[true]",
       "Binding call failed: Sample.Ping: expected 0 argument(s), got 1"},
      {methodID("Sample", "Add"), R"([1, "2"])",
       "Binding call failed: Sample.Add: argument 2: json: cannot unmarshal string"},
      {methodID("Sample", "Add"), "[1.5, 2]", "Binding call failed: Sample.Add: argument 1:"},
      {methodID("Sample", "Join"), R"(["a", true])", "Binding call failed: Sample.Join: argument 1:"},
      {methodID("Sample", "Echo"), "[7]", "Binding call failed: Sample.Echo: argument 1:"},
      {methodID("Sample", "Echo"), R"([{"closeToTray": "yes"}])",
       "Binding call failed: Sample.Echo: argument 1:"},
      {methodID("Sample", "Add"), "null", "Binding call failed: Sample.Add: arguments must be an array"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    const Reply reply = registry.call(Context::background(), c.id, args(c.args));
    ASSERT_FALSE(reply.has_value());
    EXPECT_NE(reply.error().find(c.contains), std::string::npos) << reply.error();
  }
}

TEST(Registry, PassesTheCallsContextOutsideTheArguments) {
  Sample sample;
  Registry registry;
  bindSample(registry, sample);
  auto [ctx, cancel] = Context::background().withCancel();
  const MethodID id = methodID("Sample", "Cancelled");
  EXPECT_EQ(registry.call(ctx, id, args(R"(["x"])")), json::Value(false));
  cancel();
  EXPECT_EQ(registry.call(ctx, id, args(R"(["x"])")), json::Value(true));
  EXPECT_FALSE(registry.call(ctx, id, args(R"([])")).has_value());
}

TEST(Registry, BindsTheSettingsService) {
  testing::TempDir dir;
  services::SettingsService settings(dir.path() / "settings.json");
  Registry registry;
  registry.bind<&services::SettingsService::Load>("SettingsService", "Load", &settings);
  registry.bind<&services::SettingsService::Save>("SettingsService", "Save", &settings);
  const Context ctx = Context::background();

  auto changed = models::ClientSettings::defaults();
  changed.CloseToTray = false;
  changed.LastSection = "shop";
  EXPECT_EQ(registry.call(ctx, methodID("SettingsService", "Save"), json::Array{json::toValue(changed)}),
            json::Value());
  EXPECT_EQ(registry.call(ctx, methodID("SettingsService", "Load"), json::Array{}), json::toValue(changed));
}

TEST(Registry, RefusesTwoMethodsWithOneID) {
  Sample sample;
  Registry registry;
  registry.bind<&Sample::Ping>("Sample", "Ping", &sample);
  EXPECT_THROW(registry.bind<&Sample::Add>("Sample", "Ping", &sample), std::logic_error);
}

TEST(Registry, SchemaListsMethodsAndEveryReachableRecord) {
  Sample sample;
  Registry registry;
  bindSample(registry, sample);
  const json::Value schema = registry.schema();
  EXPECT_EQ(*schema.find("module_path"), json::Value(build::modulePath));
  const json::Array& services = schema.find("services")->asArray();
  ASSERT_EQ(services.size(), 1u);
  const json::Array& methods = services[0].find("methods")->asArray();
  ASSERT_EQ(methods.size(), 6u);

  const json::Value& join = methods[2];
  EXPECT_EQ(*join.find("name"), json::Value("Join"));
  EXPECT_EQ(*join.find("id"), json::Value(static_cast<std::int64_t>(methodID("Sample", "Join"))));
  EXPECT_EQ(json::write(*join.find("arguments")),
            R"([{"kind":"list","of":{"kind":"text"}},{"kind":"boolean"}])");
  EXPECT_EQ(json::write(*join.find("result")), R"({"kind":"text"})");
  EXPECT_EQ(*join.find("fails"), json::Value(true));

  const json::Value& ping = methods[0];
  EXPECT_EQ(*ping.find("result"), json::Value());
  EXPECT_EQ(*ping.find("fails"), json::Value(false));
  EXPECT_EQ(*ping.find("cancellable"), json::Value(false));
  // The context is no argument the front end sends, but cancelling reaches it.
  EXPECT_EQ(json::write(*methods[5].find("arguments")), R"([{"kind":"text"}])");
  EXPECT_EQ(*methods[5].find("cancellable"), json::Value(true));

  // ClientSettings is reached through Echo, WindowGeometry only through ClientSettings.
  std::vector<std::string> records;
  for (const json::Value& record : schema.find("records")->asArray())
    records.push_back(record.find("name")->asString());
  EXPECT_EQ(records, (std::vector<std::string>{"ClientSettings", "WindowGeometry"}));
}

TEST(Registry, ShutdownHooksRunInReverseOnceAndLogFailures) {
  std::vector<std::string> logged;
  Registry registry([&](std::string_view line) { logged.emplace_back(line); });
  std::vector<int> order;
  std::atomic<int> runs = 0;
  registry.addShutdownHook([&]() -> Status {
    order.push_back(1);
    return {};
  });
  registry.addShutdownHook([&]() -> Status {
    order.push_back(2);
    return fail("presence offline: AUTH_REQUIRED");
  });
  registry.addShutdownHook([&]() -> Status {
    ++runs;
    order.push_back(3);
    return {};
  });

  std::vector<std::jthread> quitters;
  for (int i = 0; i < 8; ++i) quitters.emplace_back([&] { registry.runShutdownHooks(); });
  quitters.clear();
  registry.runShutdownHooks();

  EXPECT_EQ(runs, 1);
  EXPECT_EQ(order, (std::vector<int>{3, 2, 1}));
  ASSERT_EQ(logged.size(), 1u);
  EXPECT_NE(logged[0].find("presence offline: AUTH_REQUIRED"), std::string::npos);
}

}  // namespace
}  // namespace tavonix::bridge
