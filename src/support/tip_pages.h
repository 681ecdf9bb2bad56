// The fixed pages of the tips window: an image resource and a text for each.
#pragma once

#include <array>
#include <cstdint>

namespace calmora::support {

// The page counter's second number, the last page Next reaches and the size of
// the page table.
inline constexpr std::int32_t kTipPageCount = 8;

struct TipPage {
  const char* image;
  const char* text;
};

// Page n (1-based) is entry n - 1.
const std::array<TipPage, kTipPageCount>& tipPages();

// The page shown for a page number: pages 2 to 8 are themselves; any other
// number falls back to the welcome page.
const TipPage& tipPageFor(std::int32_t pageNumber);

}  // namespace calmora::support
