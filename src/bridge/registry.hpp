#pragma once

// The table of bound methods the front end calls by id. Services are bound
// once at start-up; the argument decoders and the result encoder follow from
// each member function's signature:
//
//   registry.bind<&SettingsService::Save>("SettingsService", "Save", &settings);
//
// Arguments (text, integers, booleans, records, lists, maps, any JSON value)
// are decoded with the record layer from the call's JSON array in declaration
// order; a leading `const Context&` parameter is not an argument but receives
// the call's context, which is cancelled when the call is. Results: Result<T>
// and a plain T are encoded with the record layer, Status and void reply null,
// an error replies its text.

#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <tuple>
#include <unordered_map>
#include <utility>
#include <vector>

#include "bridge/binding.hpp"
#include "core/context.hpp"
#include "core/error.hpp"
#include "core/json/value.hpp"
#include "core/log.hpp"
#include "tavonix/build_config.hpp"

namespace tavonix::bridge {

using MethodID = std::uint32_t;

// 32-bit FNV-1a over the bytes, continuing from hash.
constexpr std::uint32_t fnv1a32(std::string_view bytes, std::uint32_t hash = 2166136261u) {
  for (const char c : bytes) {
    hash ^= static_cast<std::uint8_t>(c);
    hash *= 16777619u;
  }
  return hash;
}

// The id of Service.Method: FNV-1a of "<module path>/internal/services.<Service>.<Method>",
// the value the front end's generated call functions compute from the same names.
constexpr MethodID methodID(std::string_view service, std::string_view method) {
  std::uint32_t hash = fnv1a32(build::modulePath);
  hash = fnv1a32("/internal/services.", hash);
  hash = fnv1a32(service, hash);
  hash = fnv1a32(".", hash);
  return fnv1a32(method, hash);
}

// Bound methods by id, and the services' shutdown hooks. Bind and add hooks
// before the first call; afterwards the registry is only read and may be
// called from many threads at once.
class Registry {
 public:
  using ShutdownHook = std::function<Status()>;

  // log receives one line per failed shutdown hook.
  explicit Registry(LogFn log = logLine) : log_(std::move(log)) {}
  Registry(const Registry&) = delete;
  Registry& operator=(const Registry&) = delete;

  // Binds Method of object, which must outlive the registry. Two methods with
  // one id are a programming error: std::logic_error.
  template <auto Method>
  void bind(std::string_view service, std::string_view method,
            typename detail::MemberFunction<decltype(Method)>::Class* object) {
    using Function = detail::MemberFunction<decltype(Method)>;
    using Values = typename Function::Args::Values;
    using ResultType = typename detail::ResultValue<typename Function::Return>::type;
    constexpr auto indices = std::make_index_sequence<std::tuple_size_v<Values>>{};
    Bound bound;
    bound.service = service;
    bound.method = method;
    bound.invoke = [object, qualified = bound.service + "." + bound.method](const Context& ctx,
                                                                            const json::Array& args) {
      return detail::invokeBound<Method>(object, qualified, ctx, args);
    };
    bound.argumentTypes = detail::argumentSchemas<Values>(indices);
    bound.resultType = detail::schemaOrNull<ResultType>();
    bound.fails = detail::isResult<typename Function::Return>;
    bound.cancellable = Function::Args::takesContext;
    bound.collectRecords = [](detail::RecordSet& records) {
      detail::collectArgumentRecords<Values>(records, std::make_index_sequence<std::tuple_size_v<Values>>{});
      if constexpr (!std::is_void_v<ResultType>) detail::collectRecords<ResultType>(records);
    };
    add(methodID(service, method), std::move(bound));
  }

  // Runs the id's method with the call's arguments (a JSON array). An unknown
  // id replies a text containing "unknown bound method"; arguments that do not
  // fit the signature reply "Binding call failed: <Service>.<Method>: …".
  Reply call(const Context& ctx, MethodID id, const json::Value& args) const;

  // Hooks run by runShutdownHooks in the reverse of the order they were added.
  void addShutdownHook(ShutdownHook hook);
  // Runs the hooks once per registry, however often and from however many
  // threads it is called; later callers wait until the first run is over. A
  // hook's error is logged and the remaining hooks still run.
  void runShutdownHooks();

  // {"module_path", "services": [{"name", "methods": [{"name", "id",
  // "arguments", "result", "fails", "cancellable"}]}], "records": [every
  // record reachable from an argument or result, by name]}: what the front
  // end's bindings are generated from. A cancellable method takes the call's
  // context, so cancelling the call ends its work.
  json::Value schema() const;

 private:
  struct Bound {
    std::string service;
    std::string method;
    std::function<Reply(const Context&, const json::Array&)> invoke;
    json::Array argumentTypes;
    json::Value resultType;
    bool fails = false;
    bool cancellable = false;
    void (*collectRecords)(detail::RecordSet&) = nullptr;
  };

  void add(MethodID id, Bound bound);

  LogFn log_;
  std::unordered_map<MethodID, Bound> methods_;
  std::vector<MethodID> order_;  // binding order, for a stable schema
  std::vector<ShutdownHook> hooks_;
  std::once_flag shutdownOnce_;
};

}  // namespace tavonix::bridge
