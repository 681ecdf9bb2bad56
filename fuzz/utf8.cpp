// The UTF-8 decoder, checked against a decoder written the long way round
// (code point by code point, by the standard's table of ranges).
#include "fuzz_input.h"
#include "platform/text.h"

namespace {

// Decodes one sequence per step. The lead byte's high bits give the length and its low bits the
// first payload bits, and each continuation byte adds six more bits.
bool wellFormedTheLongWay(const platform::Bytes& bytes) {
  std::size_t at = 0;
  while (at < bytes.size()) {
    const unsigned lead = bytes[at];
    std::size_t length = 0;
    unsigned code = 0;
    if (lead < 0x80) {
      length = 1;
      code = lead;
    } else if ((lead & 0xE0) == 0xC0) {
      length = 2;
      code = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
      length = 3;
      code = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
      length = 4;
      code = lead & 0x07;
    } else {
      return false;
    }
    // A sequence cut off by the end of the input is ill-formed.
    if (bytes.size() - at < length) return false;
    for (std::size_t i = 1; i < length; ++i) {
      if ((bytes[at + i] & 0xC0) != 0x80) return false;
      code = (code << 6) | (bytes[at + i] & 0x3F);
    }
    // The smallest code point each length may carry. For example, C0 80 decodes to 0 with length
    // 2, which is below 0x80, so the overlong form fails, as do surrogates and values above
    // 0x10FFFF.
    const unsigned shortest = length == 1 ? 0 : length == 2 ? 0x80 : length == 3 ? 0x800 : 0x10000;
    if (code < shortest || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
    at += length;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const platform::Bytes bytes(data, data + size);
  const bool wellFormed = platform::isWellFormedUtf8(bytes);
  if (wellFormed != wellFormedTheLongWay(bytes)) calmora_fuzz::finding();
  // A decoded string must exist exactly when the bytes are well-formed, and then equal the input
  // bytes unchanged.
  const auto text = platform::stringWithUTF8Bytes(bytes);
  if (text.has_value() != wellFormed) calmora_fuzz::finding();
  if (text && *text != calmora_fuzz::asText(data, size)) calmora_fuzz::finding();
  return 0;
}
