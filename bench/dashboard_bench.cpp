// The dashboard's Load against its dependency-chain limit: every request to
// the customer API takes the same fixed latency, and Load's longest chain is
// three requests deep (server list, then a server's detail, then its
// connection). The limit is measured as those three requests in a row
// against the same server.

#include <benchmark/benchmark.h>

#include <chrono>
#include <map>
#include <string>
#include <thread>

#include "api/customer_client.hpp"
#include "core/context.hpp"
#include "services/dashboard_service.hpp"
#include "support/fake_server.hpp"

namespace tavonix::bench {
namespace {

using namespace std::chrono_literals;

constexpr auto latency = 100ms;
// The fake server answers eight requests at once, as many as Load has in
// flight with this many servers.
constexpr int serverCount = 8;
const std::string token = "tok";

std::map<std::string, std::string> answers() {
  std::map<std::string, std::string> out{
      {"/api/v1/games", R"({"games":[{"game_id":"valheim","name":"Valheim","join_method":"copy"}]})"},
      {"/api/v1/announcements", R"({"announcements":[{"id":"ann_1","title":"Wartung"}],"count":1})"},
      {"/api/v1/friends", R"({"friends":[{"friendship_id":"f1","user_id":"usr_mia"}],"count":1})"},
      {"/api/v1/presence/me", R"({"presence":{"user_id":"usr_lena","status":"online"}})"},
      {"/api/v1/billing/overview",
       R"({"wallet":{"currency":"EUR","balance_cents":1250},"open_amount_cents":300})"},
  };
  std::string list = R"({"gameservers":[)";
  for (int i = 1; i <= serverCount; ++i) {
    const std::string id = "srv_" + std::to_string(i);
    if (i > 1) list += ',';
    list += R"({"id":")" + id + R"(","name":"Server )" + id +
            R"(","game_type":"valheim","desired_state":"running","observed_state":"running","online":true})";
    out["/api/v1/gameservers/" + id] = R"({"gameserver":{"id":")" + id +
                                       R"(","region":{"code":"eu-central","label":"Frankfurt"},)" +
                                       R"("runtime_metrics":{"players_current":3,"players_max":10}}})";
    out["/api/v1/gameservers/" + id + "/connection"] =
        R"({"connection":{"join_supported":true,"join_method":"copy","host":"1.2.3.4","port":2456}})";
  }
  out["/api/v1/gameservers"] = list + "]}";
  return out;
}

testing::FakeServer& api() {
  static testing::FakeServer server(
      [answers = answers()](const testing::RecordedRequest& request, httplib::Response& response) {
        std::this_thread::sleep_for(latency);
        const auto found = answers.find(request.path);
        if (found == answers.end()) {
          response.status = 404;
          response.set_content(R"({"error":{"code":"NOT_FOUND","message":"-"}})", "application/json");
          return;
        }
        response.set_content(found->second, "application/json");
      });
  return server;
}

void dashboardLoad(benchmark::State& state) {
  const services::DashboardService service([] { return Result<std::string>(token); },
                                           api::CustomerClient(api().url()));
  for (auto _ : state) {
    auto data = service.Load();
    if (!data || data->Servers.size() != serverCount) {
      state.SkipWithError("the dashboard did not load");
      return;
    }
    benchmark::DoNotOptimize(data);
  }
}

void dependencyChain(benchmark::State& state) {
  const api::CustomerClient customer(api().url());
  for (auto _ : state) {
    const Context ctx = Context::background();
    auto servers = customer.Gameservers(ctx, token, 50);
    auto detail = customer.Gameserver(ctx, token, "srv_1");
    auto connection = customer.GameserverConnection(ctx, token, "srv_1");
    if (!servers || !detail || !connection) {
      state.SkipWithError("a request of the chain failed");
      return;
    }
    benchmark::DoNotOptimize(connection);
  }
}

BENCHMARK(dashboardLoad)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(6)->Repetitions(4);
BENCHMARK(dependencyChain)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(6)->Repetitions(4);

}  // namespace
}  // namespace tavonix::bench

BENCHMARK_MAIN();
