#include "models/all_records.hpp"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace tavonix::models {
namespace {

// The generator names classes after records and looks nested records up by
// name, so names must be unique and every referenced record must be listed.
void collectReferences(const json::Value& type, std::set<std::string>& names) {
  if (!type.isObject()) return;
  if (const json::Value* kind = type.find("kind"); kind && kind->asString() == "record") {
    names.insert(type.find("name")->asString());
  }
  if (const json::Value* of = type.find("of")) collectReferences(*of, names);
}

TEST(AllRecordsTest, NamesAreUniqueAndEveryReferenceIsListed) {
  const json::Value schemas = recordSchemas();
  std::set<std::string> listed;
  std::set<std::string> referenced;
  for (const json::Value& record : schemas.find("records")->asArray()) {
    EXPECT_TRUE(listed.insert(record.find("name")->asString()).second) << record.find("name")->asString();
    for (const json::Value& member : record.find("members")->asArray()) {
      collectReferences(*member.find("type"), referenced);
    }
  }
  for (const std::string& name : referenced) EXPECT_TRUE(listed.contains(name)) << name << " is not listed";
}

}  // namespace
}  // namespace tavonix::models
