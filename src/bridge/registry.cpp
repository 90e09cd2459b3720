#include "bridge/registry.hpp"

#include <algorithm>
#include <stdexcept>

namespace tavonix::bridge {

void Registry::add(MethodID id, Bound bound) {
  if (const auto existing = methods_.find(id); existing != methods_.end()) {
    throw std::logic_error("bound method " + bound.service + "." + bound.method + " has the id of " +
                           existing->second.service + "." + existing->second.method);
  }
  methods_.emplace(id, std::move(bound));
  order_.push_back(id);
}

Reply Registry::call(const Context& ctx, MethodID id, const json::Value& args) const {
  const auto found = methods_.find(id);
  if (found == methods_.end()) return std::unexpected("unknown bound method id " + std::to_string(id));
  const Bound& bound = found->second;
  if (!args.isArray()) {
    return detail::bindingFailed(bound.service + "." + bound.method,
                                 "arguments must be an array, got " + std::string(args.kindName()));
  }
  return bound.invoke(ctx, args.asArray());
}

void Registry::addShutdownHook(ShutdownHook hook) {
  hooks_.push_back(std::move(hook));
}

void Registry::runShutdownHooks() {
  std::call_once(shutdownOnce_, [this] {
    for (auto hook = hooks_.rbegin(); hook != hooks_.rend(); ++hook) {
      if (Status status = (*hook)(); !status) log_("service shutdown: " + status.error().text());
    }
  });
}

json::Value Registry::schema() const {
  // Services in the order their first method was bound, methods in binding order.
  std::vector<std::pair<std::string, json::Array>> services;
  detail::RecordSet records;
  for (const MethodID id : order_) {
    const Bound& bound = methods_.at(id);
    auto service = std::ranges::find(services, bound.service, &std::pair<std::string, json::Array>::first);
    if (service == services.end()) service = services.insert(services.end(), {bound.service, {}});
    service->second.push_back(json::Object{{"name", bound.method},
                                           {"id", static_cast<std::int64_t>(id)},
                                           {"arguments", bound.argumentTypes},
                                           {"result", bound.resultType},
                                           {"fails", bound.fails},
                                           {"cancellable", bound.cancellable}});
    bound.collectRecords(records);
  }
  json::Array serviceList;
  for (auto& [name, methods] : services) {
    serviceList.push_back(json::Object{{"name", name}, {"methods", std::move(methods)}});
  }
  json::Array recordList;
  for (auto& [name, description] : records) recordList.push_back(std::move(description));
  return json::Object{{"module_path", build::modulePath},
                      {"services", std::move(serviceList)},
                      {"records", std::move(recordList)}};
}

}  // namespace tavonix::bridge
