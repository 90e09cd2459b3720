#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/json/record.hpp"

namespace tavonix::json {
namespace {

struct Inner {
  std::string Name;
  std::int64_t Count = 0;
};

struct Sample {
  std::string ID;
  std::optional<std::string> Label;
  bool Enabled = false;
  double Ratio = 0;
  std::optional<std::vector<Inner>> Items;
  std::optional<Inner> Child;
  std::optional<std::map<std::string, Value>> Extra;
  Value Anything;
  std::optional<std::string> Note;
};

struct Lenient {
  std::string ID;
  std::optional<std::string> AppID;
};

struct Base {
  std::string ID;
  std::string Region;
  std::string Game;
};

struct Derived : Base {
  std::optional<std::string> Game;  // shadows the base's "game" toward the wire
  std::int64_t Extra = 0;
};

struct Wire {
  std::string Flat;
  std::optional<Inner> Nested;
};

struct Flat {
  std::string Flat;
};

}  // namespace

template <>
inline const auto recordOf<Inner> = record<Inner>("Inner", field("name", &Inner::Name),
                                                  field("count", &Inner::Count));
template <>
inline const auto recordOf<Sample> = record<Sample>(
    "Sample", field("id", &Sample::ID), field("label", &Sample::Label), field("enabled", &Sample::Enabled),
    field("ratio", &Sample::Ratio), field("items", &Sample::Items), field("child", &Sample::Child),
    field("extra", &Sample::Extra), field("anything", &Sample::Anything),
    field("note", &Sample::Note, omitWhenAbsent));
template <>
inline const auto recordOf<Lenient> = record<Lenient>("Lenient", textOrNumber("id", &Lenient::ID),
                                                      textOrNumber("app_id", &Lenient::AppID));
template <>
inline const auto recordOf<Base> = record<Base>("Base", field("id", &Base::ID),
                                                field("region", &Base::Region), field("game", &Base::Game));
template <>
inline const auto recordOf<Derived> = record<Derived>("Derived", embed<Base>(), field("game", &Derived::Game),
                                                      field("extra", &Derived::Extra));
template <>
inline const auto recordOf<Wire> = record<Wire>("Wire", field("flat", &Wire::Flat),
                                                field("nested", &Wire::Nested));
template <>
inline const auto recordOf<Flat> = record<Flat>("Flat", field("flat", &Flat::Flat));
template <>
struct WireForm<Flat> {
  using Wire = json::Wire;
  static Flat from(Wire&& wire) { return Flat{wire.Nested ? wire.Nested->Name : wire.Flat}; }
};

namespace {

TEST(JsonRecordTest, DecodesMembersAndIgnoresUnknownOnes) {
  const auto sample = decode<Sample>(
      R"({"id":"s1","label":"Alpha","enabled":true,"ratio":0.5,"items":[{"name":"a","count":2}],)"
      R"("child":{"name":"c"},"extra":{"z":1,"a":[true]},"anything":{"b":1.50,"a":null},"unknown":[1,{}]})");
  ASSERT_TRUE(sample) << sample.error().text();
  EXPECT_EQ(sample->ID, "s1");
  EXPECT_EQ(sample->Label, "Alpha");
  EXPECT_TRUE(sample->Enabled);
  EXPECT_EQ(sample->Ratio, 0.5);
  ASSERT_TRUE(sample->Items);
  ASSERT_EQ(sample->Items->size(), 1u);
  EXPECT_EQ((*sample->Items)[0].Count, 2);
  EXPECT_EQ(sample->Child->Name, "c");
  EXPECT_EQ(sample->Extra->size(), 2u);
  // Any JSON value is held as parsed: numbers as doubles, objects sorted.
  EXPECT_EQ(write(sample->Anything), R"({"a":null,"b":1.5})");
}

TEST(JsonRecordTest, NullAndAbsentLeaveEmptyValues) {
  const auto sample = decode<Sample>(R"({"id":null,"label":null,"enabled":null,"items":null,"child":null})");
  ASSERT_TRUE(sample) << sample.error().text();
  EXPECT_EQ(sample->ID, "");
  EXPECT_FALSE(sample->Label);
  EXPECT_FALSE(sample->Enabled);
  EXPECT_FALSE(sample->Items);
  EXPECT_FALSE(sample->Child);
  EXPECT_TRUE(sample->Anything.isNull());
}

TEST(JsonRecordTest, KeysMatchWithoutLetterCaseButExactMatchWins) {
  const auto loose = decode<Inner>(R"({"NAME":"upper","Count":3})");
  ASSERT_TRUE(loose);
  EXPECT_EQ(loose->Name, "upper");
  EXPECT_EQ(loose->Count, 3);
  // Keys are matched one by one; the last assignment to a member wins.
  const auto both = decode<Inner>(R"({"name":"exact","NAME":"upper"})");
  ASSERT_TRUE(both);
  EXPECT_EQ(both->Name, "upper");
}

TEST(JsonRecordTest, WrongTypesFailTheWholeRecord) {
  const char* cases[] = {
      R"({"id":5})",
      R"({"enabled":"yes"})",
      R"({"items":{}})",
      R"({"items":[{"count":"2"}]})",
      R"({"items":[{"count":1.5}]})",
      R"({"items":[{"count":1e2}]})",
      R"({"items":[{"count":9223372036854775808}]})",
      R"({"ratio":1e400})",
      R"({"child":[]})",
      R"([])",
  };
  for (const char* text : cases) EXPECT_FALSE(decode<Sample>(text)) << text;
  const auto error = decode<Sample>(R"({"enabled":"yes"})").error();
  EXPECT_EQ(error.text(), "json: cannot unmarshal string into field Sample.enabled of type bool");
  EXPECT_TRUE(decode<Sample>(R"({"items":[{"count":-9223372036854775808}]})"));
}

TEST(JsonRecordTest, TextOrNumberKeepsTheLiteral) {
  struct Case {
    const char* text;
    bool ok;
    std::string id;
    std::optional<std::string> appID;
  };
  const Case cases[] = {
      {R"({"id":42,"app_id":730})", true, "42", "730"},
      {R"({"id":"s-1","app_id":"abc"})", true, "s-1", "abc"},
      {R"({"id":null,"app_id":null})", true, "", std::nullopt},
      {R"({"id":"x","app_id":7.30e2})", true, "x", "7.30e2"},
      {R"({"id":"x","app_id":""})", true, "x", ""},
      {R"({"id":"x"})", true, "x", std::nullopt},
      {R"({"app_id":1})", false, "", std::nullopt},  // a required one must be present
      {R"({"id":true})", false, "", std::nullopt},
      {R"({"id":"x","app_id":{}})", false, "", std::nullopt},
      {R"({"id":"x","app_id":[1]})", false, "", std::nullopt},
  };
  for (const Case& c : cases) {
    const auto decoded = decode<Lenient>(c.text);
    ASSERT_EQ(decoded.has_value(), c.ok) << c.text;
    if (!c.ok) continue;
    EXPECT_EQ(decoded->ID, c.id) << c.text;
    EXPECT_EQ(decoded->AppID, c.appID) << c.text;
  }
  EXPECT_EQ(decode<Lenient>(R"({"app_id":1})").error().text(), "unexpected end of JSON input");
  EXPECT_TRUE(decode<std::vector<Lenient>>(R"([{"id":1},{"id":"2"}])"));
  EXPECT_FALSE(decode<std::vector<Lenient>>(R"([{"id":1},{}])"));
}

TEST(JsonRecordTest, EncodesInDeclarationOrder) {
  Sample sample;
  sample.ID = "<id>";
  EXPECT_EQ(encode(sample),
            R"({"id":"\u003cid\u003e","label":null,"enabled":false,"ratio":0,"items":null,"child":null,)"
            R"("extra":null,"anything":null})");
  sample.Items.emplace();
  sample.Note = "n";
  sample.Extra = std::map<std::string, Value>{{"b", 1}, {"a", 2}};
  EXPECT_EQ(encode(sample),
            R"({"id":"\u003cid\u003e","label":null,"enabled":false,"ratio":0,"items":[],"child":null,)"
            R"("extra":{"a":2,"b":1},"anything":null,"note":"n"})");
}

TEST(JsonRecordTest, EmbeddedMembersSitAtTheSameLevelAndOuterOnesShadow) {
  const auto derived = decode<Derived>(R"({"id":"d1","region":"eu","game":"g","extra":7})");
  ASSERT_TRUE(derived) << derived.error().text();
  EXPECT_EQ(derived->ID, "d1");
  EXPECT_EQ(derived->Region, "eu");
  EXPECT_EQ(derived->Game, "g");
  EXPECT_EQ(derived->Base::Game, "");
  EXPECT_EQ(encode(*derived), R"({"id":"d1","region":"eu","game":"g","extra":7})");
}

TEST(JsonRecordTest, WireFormConvertsWhileEncodingUsesTheRecord) {
  const auto nested = decode<std::vector<Flat>>(R"([{"flat":"f","nested":{"name":"n"}},{"flat":"f"}])");
  ASSERT_TRUE(nested);
  EXPECT_EQ((*nested)[0].Flat, "n");
  EXPECT_EQ((*nested)[1].Flat, "f");
  EXPECT_EQ(encode((*nested)[0]), R"({"flat":"n"})");
  EXPECT_FALSE(decode<Flat>(R"({"nested":{"count":"x"}})"));
}

TEST(JsonRecordTest, SchemaDescribesMembers) {
  EXPECT_EQ(
      write(describeRecord<Sample>()),
      R"({"name":"Sample","members":[{"key":"id","type":{"kind":"text"}},)"
      R"({"key":"label","type":{"kind":"optional","of":{"kind":"text"}}},)"
      R"({"key":"enabled","type":{"kind":"boolean"}},{"key":"ratio","type":{"kind":"double"}},)"
      R"({"key":"items","type":{"kind":"optional","of":{"kind":"list","of":{"kind":"record","name":"Inner"}}}},)"
      R"({"key":"child","type":{"kind":"optional","of":{"kind":"record","name":"Inner"}}},)"
      R"({"key":"extra","type":{"kind":"optional","of":{"kind":"map","of":{"kind":"any"}}}},)"
      R"({"key":"anything","type":{"kind":"any"}},)"
      R"({"key":"note","type":{"kind":"optional","of":{"kind":"text"}},"omit_when_absent":true}]})");
  EXPECT_EQ(write(describeRecord<Lenient>()),
            R"({"name":"Lenient","members":[{"key":"id","type":{"kind":"text"},"text_or_number":true},)"
            R"({"key":"app_id","type":{"kind":"optional","of":{"kind":"text"}},"text_or_number":true}]})");
}

}  // namespace
}  // namespace tavonix::json
