// Plain scanners for the numbers and bytes a script holds. Each looks at every
// character once, so a word of any length is read in time proportional to its
// length and never deep in a library's recursion, and each value is checked
// for range as well as for shape.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/keychain.h"  // Bytes

namespace sim {

// "-?DIGITS" (with `allowSign`) or "DIGITS".
bool looksLikeInteger(std::string_view word, bool allowSign);
// "DIGITS.DIGITS", "DIGITS" too unless `requireFraction`; a leading "-" with `allowSign`.
bool looksLikeDecimal(std::string_view word, bool allowSign, bool requireFraction);

// The value of a word that looks like an integer; none when it does not fit in 64 bits.
std::optional<std::int64_t> integerValue(std::string_view word);
// The value of a word that looks like a decimal; none when it is not a finite double.
std::optional<double> decimalValue(std::string_view word);

// "c328" -> {0xc3, 0x28}; none unless an even number of hex digits.
std::optional<platform::Bytes> hexBytes(std::string_view word);

// A word as an error message shows it: whole when short, else its start and its length.
std::string shownWord(std::string_view word);

}  // namespace sim
