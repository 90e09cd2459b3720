/*
 * Lists the description of each type in AllRecords, in tuple order, under the key "records".
 */
#include "models/all_records.hpp"

namespace tavonix::models {

json::Value recordSchemas() {
  json::Array records;
  // The tuple is built only for its types; the comma fold runs left to right, which keeps their
  // order.
  std::apply([&](auto... record) { (records.push_back(json::describeRecord<decltype(record)>()), ...); },
             AllRecords{});
  return json::Object{{"records", std::move(records)}};
}

}  // namespace tavonix::models
