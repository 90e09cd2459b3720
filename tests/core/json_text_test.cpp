#include <gtest/gtest.h>

#include <string>

#include "core/json/text.hpp"

namespace tavonix::json {
namespace {

TEST(JsonParseTest, NumbersKeepTheirLiteralText) {
  const auto value =
      parse(R"({"a": 730, "b": 7.30e2, "c": -12, "d": 18446744073709551616})", Trailing::Reject);
  ASSERT_TRUE(value) << value.error().text();
  EXPECT_EQ(value->find("a")->asNumber().literal, "730");
  EXPECT_EQ(value->find("b")->asNumber().literal, "7.30e2");
  EXPECT_EQ(value->find("c")->asNumber().literal, "-12");
  EXPECT_EQ(value->find("d")->asNumber().literal, "18446744073709551616");
}

TEST(JsonParseTest, TrailingDataIsIgnoredOrRejected) {
  struct Case {
    std::string text;
    Trailing trailing;
    bool ok;
  };
  const Case cases[] = {
      {"{} x", Trailing::Ignore, true},     {"{} x", Trailing::Reject, false},
      {"{} {}", Trailing::Ignore, true},    {"{} {}", Trailing::Reject, false},
      {"{}  \n\t", Trailing::Reject, true}, {"[1,2]", Trailing::Reject, true},
      {"{\"a\":", Trailing::Ignore, false}, {"nope", Trailing::Ignore, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(parse(c.text, c.trailing).has_value(), c.ok) << c.text;
  }
}

TEST(JsonParseTest, EmptyInputIsEndOfInput) {
  for (const std::string text : {"", "   ", "{\"a\": [1, "}) {
    const auto value = parse(text, Trailing::Ignore);
    ASSERT_FALSE(value);
    EXPECT_EQ(value.error().text(), "unexpected end of JSON input") << text;
  }
}

TEST(JsonParseTest, ErrorsDoNotQuoteTheInput) {
  // Answers carry passwords and keys; a parse error names the fault, not the text.
  struct Case {
    std::string text;
    std::string error;
  };
  const Case cases[] = {
      {"{\"value\":\"s3cret-pw\n\"}",
       "invalid JSON: parse error at line 2, column 0: syntax error while parsing value - invalid string: "
       "control character U+000A (LF) must be escaped to \\u000A or \\n"},
      {"{\"value\":s3cret-pw}",
       "invalid JSON: parse error at line 1, column 10: syntax error while parsing value - invalid literal"},
      {"{\"value\":\"it's; expected s3cret\t\"}",
       "invalid JSON: parse error at line 1, column 32: syntax error while parsing value - invalid string: "
       "control character U+0009 (HT) must be escaped to \\u0009 or \\t"},
      {"{s3cret-pw:1}",
       "invalid JSON: parse error at line 1, column 2: syntax error while parsing object key - "
       "invalid literal; expected string literal"},
  };
  for (const Case& c : cases) {
    const auto value = parse(c.text, Trailing::Ignore);
    ASSERT_FALSE(value) << c.text;
    EXPECT_EQ(value.error().text(), c.error);
    EXPECT_EQ(value.error().text().find("s3cret"), std::string::npos);
  }
}

TEST(JsonParseTest, RefusesHostileNesting) {
  const std::string deep = std::string(100000, '[') + std::string(100000, ']');
  EXPECT_FALSE(parse(deep, Trailing::Reject));
  const std::string fine = std::string(100, '[') + std::string(100, ']');
  EXPECT_TRUE(parse(fine, Trailing::Reject));
}

TEST(JsonParseTest, DuplicateKeysAreKeptAndTheLastIsFound) {
  const auto value = parse(R"({"k": 1, "k": 2})", Trailing::Reject);
  ASSERT_TRUE(value);
  EXPECT_EQ(value->asObject().size(), 2u);
  EXPECT_EQ(value->find("k")->asNumber().literal, "2");
}

TEST(JsonWriteTest, EscapesLikeThePlatform) {
  struct Case {
    std::string input;
    std::string quoted;
  };
  const Case cases[] = {
      {"<a&b>", R"("\u003ca\u0026b\u003e")"},
      {"quote\" back\\", R"("quote\" back\\")"},
      {"tab\tnl\ncr\r", R"("tab\tnl\ncr\r")"},
      {std::string("\x01\x1f", 2), R"("\u0001\u001f")"},
      {"line\xE2\x80\xA8para\xE2\x80\xA9", R"("line\u2028para\u2029")"},
      {"Grüße €", "\"Grüße €\""},
      {"bad\xFFutf8\xC3", R"("bad\ufffdutf8\ufffd")"},
      {"\xED\xA0\x80", R"("\ufffd\ufffd\ufffd")"},  // an encoded surrogate is not UTF-8
  };
  for (const Case& c : cases) {
    std::string out;
    appendQuoted(out, c.input);
    EXPECT_EQ(out, c.quoted);
  }
}

TEST(JsonWriteTest, IndentedFormHasTwoBlanksPerLevelAndNoFinalNewline) {
  const Value value =
      Object{{"a", 1}, {"b", Object{{"c", true}}}, {"e", Array{}}, {"f", Object{}}, {"g", Array{1, 2}}};
  EXPECT_EQ(writeIndented(value),
            "{\n  \"a\": 1,\n  \"b\": {\n    \"c\": true\n  },\n  \"e\": [],\n  \"f\": {},\n  \"g\": [\n    "
            "1,\n    2\n  ]\n}");
  EXPECT_EQ(write(value), R"({"a":1,"b":{"c":true},"e":[],"f":{},"g":[1,2]})");
}

TEST(JsonWriteTest, DoublesUseTheShortestForm) {
  struct Case {
    double value;
    std::string text;
  };
  const Case cases[] = {{5.0, "5"},
                        {4.5, "4.5"},
                        {0.1, "0.1"},
                        {-0.000001, "-0.000001"},
                        {1e-7, "1e-7"},
                        {1e21, "1e+21"},
                        {1e20, "100000000000000000000"},
                        {0.0, "0"}};
  for (const Case& c : cases) EXPECT_EQ(formatDouble(c.value), c.text) << c.value;
}

}  // namespace
}  // namespace tavonix::json
