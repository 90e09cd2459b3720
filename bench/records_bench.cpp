// Record decoding of a large answer (a list of 4000 game servers, about
// 3 MB) against parsing the same bytes with nlohmann/json alone.

#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>
#include <string>

#include "core/json/record.hpp"
#include "models/gameserver.hpp"

namespace tavonix::bench {

struct ServerList {
  json::List<models::GameserverSummary> Gameservers;
};

}  // namespace tavonix::bench

namespace tavonix::json {
template <>
inline const auto recordOf<bench::ServerList> =
    record<bench::ServerList>("ServerList", field("gameservers", &bench::ServerList::Gameservers));
}  // namespace tavonix::json

namespace tavonix::bench {
namespace {

constexpr int serverCount = 4000;

std::string serverJSON(int i) {
  const std::string id = "srv_" + std::to_string(i);
  return R"({"id":")" + id + R"(","name":"Kreativwelt )" + std::to_string(i) +
         R"(","game_type":"valheim","game":{"game_id":"valheim","name":"Valheim","short_name":"VH",)"
         R"("steam_app_id":892970,"icon_url":"https://cdn.example/valheim.png","accent":"#ffaa00",)"
         R"("supported_features":["mods","backups","console"]},)"
         R"("plan":{"slots":10,"memory_gb":8,"storage_gb":50,"allocation_storage_gb":40,"backup_limit":5},)"
         R"("access":{"mods_supported":true,"ftp_supported":true,"ftp_mode":"sftp","workshop_supported":false},)"
         R"("region":{"code":"eu-central","label":"Frankfurt"},"desired_state":"running",)"
         R"("observed_state":"running","online":true,"last_observed_at":"2026-12-01T08:00:00Z",)"
         R"("created_at":"2026-01-01T10:00:00Z","updated_at":"2026-12-01T08:00:00Z","unknown_key":{"a":[1,2,3]}})";
}

const std::string& largeAnswer() {
  static const std::string text = [] {
    std::string out = R"({"gameservers":[)";
    for (int i = 0; i < serverCount; ++i) {
      if (i > 0) out += ',';
      out += serverJSON(i);
    }
    return out + R"(],"count":)" + std::to_string(serverCount) + "}";
  }();
  return text;
}

void recordDecoding(benchmark::State& state) {
  const std::string& text = largeAnswer();
  for (auto _ : state) {
    auto decoded = json::decode<ServerList>(text);
    if (!decoded || !decoded->Gameservers || decoded->Gameservers->size() != serverCount) {
      state.SkipWithError("the answer did not decode");
      return;
    }
    benchmark::DoNotOptimize(decoded);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

void nlohmannParse(benchmark::State& state) {
  const std::string& text = largeAnswer();
  for (auto _ : state) {
    auto parsed = nlohmann::json::parse(text);
    benchmark::DoNotOptimize(parsed);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

BENCHMARK(recordDecoding)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(nlohmannParse)->Unit(benchmark::kMillisecond)->Repetitions(5);

}  // namespace
}  // namespace tavonix::bench

BENCHMARK_MAIN();
