/*
 * Describes the HTTP exchange behind the console, log, file and mod calls of CustomerClient as
 * rows of data, and runs those rows as tests. A row pairs a call with the request it should cause
 * and, where given, a canned answer and the JSON that the returned value should print as. The
 * lambdas receive the client and context from outside, so a row only picks the arguments. Three
 * tables feed three tests through testing::runEndpointCase. The rows are written with designated
 * initialisers, so their fields must stay in the order in which EndpointCase declares them.
 */
#include <gtest/gtest.h>

#include "support/endpoint_case.hpp"

namespace tavonix::api {
namespace {

using testing::asJSON;
using testing::EndpointCase;

// The mod sits inside an envelope that repeats enabled beside it. The inner object leaves out
// display_name, author and description, which lets the enable row show how absent fields come
// back.
constexpr const char* modAnswer =
    R"({"mod":{"id":"m1","name":"BepInEx","version":"5.4","enabled":true},"enabled":true})";
// What the caller gets from modAnswer: the inner mod alone, without the envelope. The three absent
// fields appear as null rather than as empty strings, so a caller can tell "not given" from "given
// but empty".
constexpr const char* modResult =
    R"({"id":"m1","name":"BepInEx","display_name":null,"version":"5.4","author":null,"description":null,)"
    R"("enabled":true})";

const EndpointCase consoleAndLogCases[] = {
    {.name = "GameserverConsole",
     .call = [](const CustomerClient& c,
                const Context& ctx) { return asJSON(c.GameserverConsole(ctx, "tok", "gs1")); },
     .method = "GET",
     .target = "/api/v1/gameservers/gs1/console",
     .answer =
         R"({"console":{"collected_at":"t1","lines":["a","b"],"command_ready":true},"gameserver_id":"gs1"})",
     .result =
         R"({"console":{"collected_at":"t1","lines":["a","b"],"command_ready":true},"gameserver_id":"gs1"})",
     .errorPrefix = "gameserver console request"},
    {.name = "RefreshGameserverConsole",
     .call = [](const CustomerClient& c,
                const Context& ctx) { return asJSON(c.RefreshGameserverConsole(ctx, "tok", "gs1")); },
     .method = "POST",
     .target = "/api/v1/gameservers/gs1/console/refresh",
     .answer = R"({"accepted":true,"replayed":false,"operation":null})",
     .result = "true",
     .errorPrefix = "gameserver console refresh"},
    {.name = "SendGameserverConsoleCommand",
     .call =
         [](const CustomerClient& c, const Context& ctx) {
           // The C++ escapes put plain quotes into the command, while the backslashes in the raw
           // body literal are JSON escapes. The row therefore fails if the command is pasted into
           // the body without escaping. The idempotency key is the caller's own and travels in the
           // body next to the command.
           return asJSON(c.SendGameserverConsoleCommand(ctx, "tok", "gs1", "say \"hallo\"", "tavonix-k1"));
         },
     .method = "POST",
     .target = "/api/v1/gameservers/gs1/console/commands",
     .body = R"({"command":"say \"hallo\"","idempotency_key":"tavonix-k1"})",
     .answer = R"({"accepted":true,"replayed":false,"operation":{"id":"op9","type":"console.command",)"
               R"("resource_type":"gameserver","status":"queued","created_at":"t1","updated_at":"t1"}})",
     .errorPrefix = "gameserver console command"},
    {.name = "SendGameserverConsoleCommand with a null operation gives the empty record",
     .call =
         [](const CustomerClient& c, const Context& ctx) {
           // A null operation is not an error here. The caller gets a record with empty strings
           // for id, type and status, zero for the attempt counts, false for retrying and null for
           // the optional fields. Code that goes on to use the operation must therefore check for
           // an empty id first. The replayed flag in the answer does not reach the caller either.
           return asJSON(c.SendGameserverConsoleCommand(ctx, "tok", "gs1", "save", "tavonix-k2"));
         },
     .method = "POST",
     .target = "/api/v1/gameservers/gs1/console/commands",
     .body = R"({"command":"save","idempotency_key":"tavonix-k2"})",
     .answer = R"({"accepted":true,"replayed":true,"operation":null})",
     .result =
         R"({"id":"","type":"","resource_type":"","resource_id":null,"status":"","progress":null,)"
         R"("attempt":0,"max_attempts":0,"retrying":false,"message":null,"created_at":"","updated_at":"",)"
         R"("started_at":null,"finished_at":null})",
     .errorPrefix = "gameserver console command"},
    {.name = "GameserverLogs",
     .call = [](const CustomerClient& c,
                const Context& ctx) { return asJSON(c.GameserverLogs(ctx, "tok", "gs1", 100)); },
     .method = "GET",
     .target = "/api/v1/gameservers/gs1/logs?lines=100",
     .answer = R"({"logs":["Server gestartet"],"collected_at":"t1","count":1})",
     .result = R"({"logs":["Server gestartet"],"collected_at":"t1","count":1})",
     .errorPrefix = "gameserver logs request"},
    {.name = "GameserverLogs lines below 20",
     .call = [](const CustomerClient& c,
                const Context& ctx) { return asJSON(c.GameserverLogs(ctx, "tok", "gs1", 5)); },
     .method = "GET",
     .target = "/api/v1/gameservers/gs1/logs?lines=20",
     .errorPrefix = "gameserver logs request"},
    {.name = "GameserverLogs lines above 500",
     .call = [](const CustomerClient& c,
                const Context& ctx) { return asJSON(c.GameserverLogs(ctx, "tok", "gs1", 5000)); },
     .method = "GET",
     .target = "/api/v1/gameservers/gs1/logs?lines=500",
     .errorPrefix = "gameserver logs request"},
    {.name = "RefreshGameserverLogs",
     .call = [](const CustomerClient& c,
                const Context& ctx) { return asJSON(c.RefreshGameserverLogs(ctx, "tok", "gs1")); },
     .method = "POST",
     .target = "/api/v1/gameservers/gs1/logs/refresh",
     .answer = R"({"accepted":false})",
     .result = "false",
     .errorPrefix = "gameserver logs refresh"},
    {.name = "DownloadGameserverLogs",
     .call = [](const CustomerClient& c,
                const Context& ctx) { return asJSON(c.DownloadGameserverLogs(ctx, "tok", "gs1")); },
     .method = "GET",
     .target = "/api/v1/gameservers/gs1/logs/download",
     .answer = "line 1\n",
     .result = R"({"content_type":"application/json","data_base64":"bGluZSAxCg=="})",
     .accept = "*/*"},
};

// Query values are form-encoded, so a slash becomes %2F, an ampersand %26 and a space a plus sign,
// and path comes before root although the calls take root first. An empty path is treated in two
// ways: the listing leaves the parameter out, while the read still sends "path=". The roots call
// returns just the array and drops count. The four changing calls use POST with root and the paths
// in a JSON body instead of the query.
const EndpointCase fileCases[] = {
    {.name = "GameserverFileRoots",
     .call = [](const CustomerClient& c,
                const Context& ctx) { return asJSON(c.GameserverFileRoots(ctx, "tok", "gs1")); },
     .method = "GET",
     .target = "/api/v1/gameservers/gs1/files/roots",
     .answer =
         R"({"roots":[{"name":"server","read_only":false},{"name":"logs","read_only":true}],"count":2})",
     .result = R"([{"name":"server","read_only":false},{"name":"logs","read_only":true}])",
     .errorPrefix = "gameserver file roots request"},
    {.name = "GameserverFiles",
     .call =
         [](const CustomerClient& c, const Context& ctx) {
           // The slash inside the path must be escaped as %2F in the query value. The answer's
           // empty items array has to come back as [], not as null.
           return asJSON(c.GameserverFiles(ctx, "tok", "gs1", "server", "BepInEx/config"));
         },
     .method = "GET",
     .target = "/api/v1/gameservers/gs1/files?path=BepInEx%2Fconfig&root=server",
     .answer = R"({"root":"server","path":"BepInEx/config","items":[]})",
     .result = R"({"root":"server","path":"BepInEx/config","items":[]})",
     .errorPrefix = "gameserver files request"},
    {.name = "GameserverFiles with an empty path sends only root",
     .call = [](const CustomerClient& c,
                const Context& ctx) { return asJSON(c.GameserverFiles(ctx, "tok", "gs1", "server", "")); },
     .method = "GET",
     .target = "/api/v1/gameservers/gs1/files?root=server",
     .errorPrefix = "gameserver files request"},
    {.name = "ReadGameserverFile",
     .call =
         [](const CustomerClient& c, const Context& ctx) {
           // The space tests the query form of escaping: "start server.sh" is sent as
           // start+server.sh, whereas a space in a path segment becomes %20, as the mod id "m 1"
           // shows. In the answer, \n is a JSON escape for one newline, which is why "echo\n"
           // counts as 5 bytes.
           return asJSON(c.ReadGameserverFile(ctx, "tok", "gs1", "server", "start server.sh"));
         },
     .method = "GET",
     .target = "/api/v1/gameservers/gs1/files/read?path=start+server.sh&root=server",
     .answer = R"({"path":"start server.sh","size_bytes":5,"encoding":"utf-8","content":"echo\n"})",
     .result = R"({"path":"start server.sh","size_bytes":5,"encoding":"utf-8","content":"echo\n"})",
     .errorPrefix = "gameserver file read"},
    {.name = "ReadGameserverFile with an empty path sends path=",
     .call = [](const CustomerClient& c,
                const Context& ctx) { return asJSON(c.ReadGameserverFile(ctx, "tok", "gs1", "server", "")); },
     .method = "GET",
     .target = "/api/v1/gameservers/gs1/files/read?path=&root=server",
     .errorPrefix = "gameserver file read"},
    {.name = "DownloadGameserverFile",
     .call =
         [](const CustomerClient& c, const Context& ctx) {
           // Left unescaped, the ampersand would end the path value after "a" and start a second
           // parameter. The answer "x=1" is three bytes, which base64 turns into eD0x without
           // padding.
           return asJSON(c.DownloadGameserverFile(ctx, "tok", "gs1", "server", "a&b.cfg"));
         },
     .method = "GET",
     .target = "/api/v1/gameservers/gs1/files/download?path=a%26b.cfg&root=server",
     .answer = "x=1",
     .result = R"({"content_type":"application/json","data_base64":"eD0x"})",
     .accept = "*/*"},
    {.name = "WriteGameserverFile",
     .call =
         [](const CustomerClient& c, const Context& ctx) {
           // The answer reports 4 bytes, matching "x=1" plus a newline, yet the expected result is
           // null: the call hands back no value on success, so callers cannot read the count from
           // it.
           return asJSON(c.WriteGameserverFile(ctx, "tok", "gs1", "server", "a.cfg", "x=1\n", "tavonix-k3"));
         },
     .method = "POST",
     .target = "/api/v1/gameservers/gs1/files/write",
     .body = R"({"content":"x=1\n","idempotency_key":"tavonix-k3","path":"a.cfg","root":"server"})",
     .answer = R"({"ok":true,"result":{"bytes":4}})",
     .result = "null",
     .errorPrefix = "gameserver file write"},
    {.name = "MkdirGameserverFile",
     .call =
         [](const CustomerClient& c, const Context& ctx) {
           // Here the answer's result member is null, while the write row has an object, the
           // rename row a string and the delete row no such member. A client that decoded result
           // as one fixed type would break on some of these rows.
           return asJSON(c.MkdirGameserverFile(ctx, "tok", "gs1", "server", "mods", "tavonix-k4"));
         },
     .method = "POST",
     .target = "/api/v1/gameservers/gs1/files/mkdir",
     .body = R"({"idempotency_key":"tavonix-k4","path":"mods","root":"server"})",
     .answer = R"({"ok":true,"result":null})",
     .errorPrefix = "gameserver file mkdir"},
    {.name = "RenameGameserverFile",
     .call =
         [](const CustomerClient& c, const Context& ctx) {
           // The old and new names are neighbouring strings, so swapping them still compiles. The
           // body pins the order: the first goes out as from, the second as to.
           return asJSON(c.RenameGameserverFile(ctx, "tok", "gs1", "server", "a.cfg", "b.cfg", "tavonix-k5"));
         },
     .method = "POST",
     .target = "/api/v1/gameservers/gs1/files/rename",
     .body = R"({"from":"a.cfg","idempotency_key":"tavonix-k5","root":"server","to":"b.cfg"})",
     .answer = R"({"ok":true,"result":"renamed"})",
     .errorPrefix = "gameserver file rename"},
    {.name = "DeleteGameserverFile",
     .call =
         [](const CustomerClient& c, const Context& ctx) {
           // Deleting a file is a POST to its own /delete target with the path in the body, unlike
           // DeleteGameserverMod, which uses the DELETE method and names the mod in the target.
           return asJSON(c.DeleteGameserverFile(ctx, "tok", "gs1", "server", "b.cfg", "tavonix-k6"));
         },
     .method = "POST",
     .target = "/api/v1/gameservers/gs1/files/delete",
     .body = R"({"idempotency_key":"tavonix-k6","path":"b.cfg","root":"server"})",
     .answer = R"({"ok":true})",
     .errorPrefix = "gameserver file delete"},
};

// The mod id is a path segment and the idempotency key is the body's sole member. The listing row
// carries non-ASCII text that must come through unchanged, so this source has to stay saved as
// UTF-8.
const EndpointCase modCases[] = {
    {.name = "GameserverMods",
     .call = [](const CustomerClient& c,
                const Context& ctx) { return asJSON(c.GameserverMods(ctx, "tok", "gs1")); },
     .method = "GET",
     .target = "/api/v1/gameservers/gs1/mods",
     .answer = R"({"mods":[],"capabilities":{"mods_allowed":true,"workshop_available":false,)"
               R"("workshop_reason":"nicht unterstützt"}})",
     .result = R"({"mods":[],"capabilities":{"mods_allowed":true,"workshop_available":false,)"
               R"("workshop_reason":"nicht unterstützt"}})",
     .errorPrefix = "gameserver mods request"},
    {.name = "SetGameserverModEnabled enable",
     .call =
         [](const CustomerClient& c, const Context& ctx) {
           // The flag never appears in the body. It selects the last path segment, so true gives
           // /enable, and it also selects the wording of the error prefix.
           return asJSON(c.SetGameserverModEnabled(ctx, "tok", "gs1", "m1", true, "tavonix-k7"));
         },
     .method = "POST",
     .target = "/api/v1/gameservers/gs1/mods/m1/enable",
     .body = R"({"idempotency_key":"tavonix-k7"})",
     .answer = modAnswer,
     .result = modResult,
     .errorPrefix = "gameserver mod enable"},
    {.name = "SetGameserverModEnabled disable",
     .call =
         [](const CustomerClient& c, const Context& ctx) {
           // The space in "m 1" must become %20, because a plus sign in a path stands for a
           // literal plus. The row reuses modAnswer, whose enabled is true, and states no expected
           // result.
           return asJSON(c.SetGameserverModEnabled(ctx, "tok", "gs1", "m 1", false, "tavonix-k8"));
         },
     .method = "POST",
     .target = "/api/v1/gameservers/gs1/mods/m%201/disable",
     .body = R"({"idempotency_key":"tavonix-k8"})",
     .answer = modAnswer,
     .errorPrefix = "gameserver mod disable"},
    {.name = "DeleteGameserverMod",
     .call =
         [](const CustomerClient& c, const Context& ctx) {
           // This DELETE carries a JSON body, since the idempotency key has no place in the
           // target.
           return asJSON(c.DeleteGameserverMod(ctx, "tok", "gs1", "m1", "tavonix-k9"));
         },
     .method = "DELETE",
     .target = "/api/v1/gameservers/gs1/mods/m1",
     .body = R"({"idempotency_key":"tavonix-k9"})",
     .answer = R"({"mod":{"id":"m1"},"deleted":true})",
     .errorPrefix = "delete gameserver mod"},
};

// The loop takes its length from the array, so a row added to the table runs without any change
// here.
TEST(GameserverToolEndpointsTest, ConsoleAndLogTable) {
  for (const EndpointCase& row : consoleAndLogCases) testing::runEndpointCase(row);
}

TEST(GameserverToolEndpointsTest, FileTable) {
  for (const EndpointCase& row : fileCases) testing::runEndpointCase(row);
}

// The rows do not build on one another: the delete row needs no earlier enable, because its answer
// is canned.
TEST(GameserverToolEndpointsTest, ModTable) {
  for (const EndpointCase& row : modCases) testing::runEndpointCase(row);
}

}  // namespace
}  // namespace tavonix::api
