/*
 * Checks the shape of script words with single forward scans and reads their values with
 * std::from_chars, which refuses out-of-range numbers and trailing characters; it also turns hex
 * pairs into bytes and shortens long words for messages.
 */
#include "sim/script_values.h"

#include <charconv>
#include <cmath>

namespace sim {
namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

std::size_t digitRun(std::string_view word, std::size_t from) {
  std::size_t at = from;
  while (at < word.size() && isDigit(word[at])) ++at;
  return at - from;
}

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

// A lone "-" has no digits and fails, and a leading "+" is never accepted.
bool looksLikeInteger(std::string_view word, bool allowSign) {
  std::size_t at = 0;
  if (allowSign && !word.empty() && word[0] == '-') at = 1;
  const std::size_t digits = digitRun(word, at);
  return digits > 0 && at + digits == word.size();
}

// "3." and ".5" fail; "-0.25" passes only with allowSign.
bool looksLikeDecimal(std::string_view word, bool allowSign, bool requireFraction) {
  std::size_t at = 0;
  if (allowSign && !word.empty() && word[0] == '-') at = 1;
  const std::size_t whole = digitRun(word, at);
  if (whole == 0) return false;
  at += whole;
  if (at == word.size()) return !requireFraction;
  if (word[at] != '.') return false;
  const std::size_t fraction = digitRun(word, at + 1);
  return fraction > 0 && at + 1 + fraction == word.size();
}

// "9223372036854775808" does not fit in 64 bits, so from_chars reports an error and the result is
// none.
std::optional<std::int64_t> integerValue(std::string_view word) {
  std::int64_t value = 0;
  const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
  if (error != std::errc() || end != word.data() + word.size()) return std::nullopt;
  return value;
}

std::optional<double> decimalValue(std::string_view word) {
  double value = 0.0;
  // from_chars also reads forms such as "1e3" or "inf", so the shape check is left to callers;
  // isfinite refuses any infinity or NaN that gets through.
  const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
  if (error != std::errc() || end != word.data() + word.size() || !std::isfinite(value)) return std::nullopt;
  return value;
}

std::optional<platform::Bytes> hexBytes(std::string_view word) {
  if (word.size() % 2 != 0) return std::nullopt;
  platform::Bytes bytes;
  bytes.reserve(word.size() / 2);
  for (std::size_t i = 0; i < word.size(); i += 2) {
    const int high = hexDigit(word[i]);
    const int low = hexDigit(word[i + 1]);
    if (high < 0 || low < 0) return std::nullopt;
    bytes.push_back(static_cast<std::uint8_t>(high * 16 + low));
  }
  return bytes;
}

std::string shownWord(std::string_view word) {
  constexpr std::size_t kLongest = 40;
  if (word.size() <= kLongest) return std::string(word);
  // A word over 40 bytes keeps at most its first 24, moved back off any UTF-8 continuation byte: a
  // 50-byte word becomes its start plus "…(50 characters)", where the count is word.size() in
  // bytes.
  std::size_t cut = 24;
  while (cut > 0 && (static_cast<unsigned char>(word[cut]) & 0xC0) == 0x80) --cut;  // not inside a character
  return std::string(word.substr(0, cut)) + "…(" + std::to_string(word.size()) + " characters)";
}

}  // namespace sim
