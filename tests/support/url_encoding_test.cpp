/*
 * Tests percentEncodeHostAllowed and isHostAllowed: every byte outside letters, digits and
 * -._~!$&'()*+,;=:[] becomes '%' plus two upper-case hex digits, byte by byte, and the rest pass
 * unchanged. The cases cover single special and control bytes, a walk of all 256 byte values,
 * multi-byte UTF-8 input and input that already holds escapes.
 */
#include "support/url_encoding.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace calmora {
namespace {

TEST(PercentEncodeHostAllowed, EscapesCharactersOutsideTheHostSet) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {" ", "%20"},  {"\n", "%0A"}, {"\"", "%22"}, {"`", "%60"},  {"#", "%23"},
      {"%", "%25"},  {"/", "%2F"},  {"<", "%3C"},  {">", "%3E"},  {"?", "%3F"},
      {"@", "%40"},  {"\\", "%5C"}, {"^", "%5E"},  {"{", "%7B"},  {"|", "%7C"},
      {"}", "%7D"},  {"\t", "%09"}, {"\r", "%0D"}, {"\x7F", "%7F"},
      {std::string(1, '\0'), "%00"},
  };
  // The failure message prints the byte as a number, since most inputs are whitespace or control
  // characters.
  for (const auto& [input, expected] : cases) {
    EXPECT_EQ(percentEncodeHostAllowed(input), expected) << "input byte "
                                                         << static_cast<int>(input[0]);
  }
}

TEST(PercentEncodeHostAllowed, KeepsLettersDigitsAndHostPunctuation) {
  const std::string kept =
      "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789"
      "-._~!$&'()*+,;=:[]";
  EXPECT_EQ(percentEncodeHostAllowed(kept), kept);
}

// Walks every byte value: the kept ones are exactly the set above, and every
// other one becomes "%" plus two upper-case hex digits that decode back to it.
// Bytes from 0x80 up catch a sign-extension slip on a signed char.
TEST(PercentEncodeHostAllowed, EveryByteIsKeptOrEscapedInUpperCaseHex) {
  const std::string keptSet =
      "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789"
      "-._~!$&'()*+,;=:[]";
  for (int value = 0; value < 256; ++value) {
    const auto byte = static_cast<unsigned char>(value);
    // Each byte is encoded alone, so one result maps to exactly one value.
    const std::string input(1, static_cast<char>(byte));
    const std::string encoded = percentEncodeHostAllowed(input);
    // For byte 0, find looks for a null character, which keptSet does not hold, so 0 must be
    // escaped.
    const bool expectKept = keptSet.find(static_cast<char>(byte)) != std::string::npos;
    EXPECT_EQ(isHostAllowed(byte), expectKept) << "byte " << value;
    if (expectKept) {
      EXPECT_EQ(encoded, input) << "byte " << value;
      continue;
    }
    ASSERT_EQ(encoded.size(), 3u) << "byte " << value;
    EXPECT_EQ(encoded[0], '%');
    for (const char digit : encoded.substr(1)) {
      EXPECT_TRUE((digit >= '0' && digit <= '9') || (digit >= 'A' && digit <= 'F'))
          << "byte " << value << " gave " << encoded;
    }
    // Parsing the two digits in base 16 must give the byte back: 0xE9 yields %E9, which parses to
    // 233.
    EXPECT_EQ(std::stoi(encoded.substr(1), nullptr, 16), value) << encoded;
  }
}

TEST(PercentEncodeHostAllowed, EscapesEachByteOfNonAsciiCharacters) {
  // Each UTF-8 byte is escaped on its own; no character-level decoding happens.
  EXPECT_EQ(percentEncodeHostAllowed("\xC3\xA9"), "%C3%A9");               // é
  EXPECT_EQ(percentEncodeHostAllowed("\xF0\x9F\x98\x80"), "%F0%9F%98%80");  // U+1F600
  EXPECT_EQ(percentEncodeHostAllowed("caf\xC3\xA9 au lait"), "caf%C3%A9%20au%20lait");
}

TEST(PercentEncodeHostAllowed, EncodesOnceWithoutInterpretingExistingEscapes) {
  EXPECT_EQ(percentEncodeHostAllowed(""), "");
  // An existing escape is not recognised: its '%' becomes %25 and the digits stay.
  EXPECT_EQ(percentEncodeHostAllowed("%41"), "%2541");
  // Encoding twice escapes again: "a b" gives a%20b, then a%2520b.
  EXPECT_EQ(percentEncodeHostAllowed(percentEncodeHostAllowed("a b")), "a%2520b");
}

}  // namespace
}  // namespace calmora
