// The interface descriptions' JSON reader: what it reads, and where it says a
// document goes wrong.
#include <gtest/gtest.h>

#include <string>

#include "platform/json_reader.h"

namespace {

using platform::JsonError;
using platform::JsonValue;
using platform::readJson;

// Exercises platform::readJson on one well-formed document and on malformed ones. The good
// document begins with a UTF-8 byte-order mark and mixes an integer, a decimal with an exponent,
// true and null across lines. It checks the integer and decimal fields, the line each value starts
// on, and that escapes, including a surrogate pair, come out as UTF-8. Each bad document must
// throw a JsonError whose line() and message pinpoint the fault.
TEST(JsonReader, ReadsValuesWithTheirLines) {
  const JsonValue document = readJson("\xEF\xBB\xBF{\"a\": [1, -2.5e1,\n true, null],\n \"b\": \"\\u00e9\\ud83d\\udd07\\n\\/\"}");
  ASSERT_TRUE(document.isObject());
  const JsonValue* list = document.find("a");
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->items.size(), 4U);
  EXPECT_EQ(list->items[0].integer, 1);
  EXPECT_DOUBLE_EQ(list->items[1].decimal, -25.0);
  EXPECT_EQ(list->items[2].line, 2);
  EXPECT_EQ(document.find("b")->text, "\xC3\xA9\xF0\x9F\x94\x87\n/");
  EXPECT_EQ(document.find("b")->line, 3);
}

struct BadJson {
  const char* name;
  const char* text;
  int line;
  const char* message;
};

// Prints only the case name when gtest reports a failing parameter.
void PrintTo(const BadJson& c, std::ostream* out) { *out << c.name; }

class RefusedJson : public ::testing::TestWithParam<BadJson> {};

TEST_P(RefusedJson, NamesTheLineAndTheFault) {
  const auto& c = GetParam();
  try {
    readJson(c.text);
    // Reached only when readJson returns without throwing; an exception other than JsonError
    // escapes the test and gtest reports it as an error.
    FAIL() << "accepted: " << c.text;
  } catch (const JsonError& error) {
    EXPECT_EQ(error.line(), c.line) << error.what();
    // A plain substring search, so characters such as a backslash or brackets in the expected
    // phrase need no escaping.
    EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << error.what();
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RefusedJson,
    ::testing::Values(BadJson{"LeadingZero", "[\n01]", 2, "may not start with 0"},
                      BadJson{"LoneLowSurrogate", "\n\n\"\\udc00\"", 3, "second half of a pair without its first"},
                      BadJson{"LoneHighSurrogate", "\"\\ud800x\"", 1, "first half of a pair without its second"},
                      BadJson{"ControlCharacter", "\"a\tb\"", 1, "control character"},
                      BadJson{"UnknownEscape", "\"\\q\"", 1, "unknown escape \\q"},
                      BadJson{"TrailingComma", "[1,\n]", 2, "expected a value but found ']'"},
                      BadJson{"TextAfterTheDocument", "{}\n{}", 2, "unexpected text after the document"},
                      BadJson{"Unclosed", "{\"a\": [1,\n2", 2, "expected ',' or ']' in a list but the file ends"},
                      BadJson{"Underflow", "1e-400", 1, "the number 1e-400 is out of range"},
                      BadJson{"Empty", "", 1, "expected a value but the file ends"}),
    [](const ::testing::TestParamInfo<BadJson>& param) { return std::string(param.param.name); });

}  // namespace
