#include "platform/text.h"

#include <cstddef>
#include <cstdint>

namespace platform {
namespace {

struct ByteRange {
  std::uint8_t low;
  std::uint8_t high;
  bool holds(std::uint8_t byte) const { return byte >= low && byte <= high; }
};

constexpr ByteRange kContinuation{0x80, 0xBF};

// The allowed range of the byte after a lead byte. Narrower ranges after E0,
// ED, F0 and F4 are what shut out overlong forms, surrogates and values past
// U+10FFFF.
ByteRange secondByteAfter(std::uint8_t lead) {
  switch (lead) {
    case 0xE0: return {0xA0, 0xBF};
    case 0xED: return {0x80, 0x9F};
    case 0xF0: return {0x90, 0xBF};
    case 0xF4: return {0x80, 0x8F};
    default: return kContinuation;
  }
}

// Length of the sequence a lead byte opens; 0 when it cannot open one.
std::size_t sequenceLength(std::uint8_t lead) {
  if (lead <= 0x7F) return 1;
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 0;  // a stray continuation byte, C0/C1 (always overlong) or F5..FF
}

}  // namespace

bool isWellFormedUtf8(const Bytes& bytes) {
  std::size_t at = 0;
  while (at < bytes.size()) {
    const std::uint8_t lead = bytes[at];
    const std::size_t length = sequenceLength(lead);
    if (length == 0 || bytes.size() - at < length) return false;
    if (length > 1 && !secondByteAfter(lead).holds(bytes[at + 1])) return false;
    for (std::size_t next = 2; next < length; ++next)
      if (!kContinuation.holds(bytes[at + next])) return false;
    at += length;
  }
  return true;
}

std::optional<std::string> stringWithUTF8Bytes(const Bytes& bytes) {
  if (!isWellFormedUtf8(bytes)) return std::nullopt;
  return std::string(bytes.begin(), bytes.end());
}

}  // namespace platform
