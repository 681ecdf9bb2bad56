// The JSON reader of the interface descriptions on its own: any bytes give a
// document or a JsonError with a line inside the text.
#include <algorithm>

#include "fuzz_input.h"
#include "platform/json_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text = calmora_fuzz::asText(data, size);
  try {
    platform::readJson(text);
  } catch (const platform::JsonError& error) {
    const auto lines = 1 + std::count(text.begin(), text.end(), '\n');
    if (error.line() < 1 || error.line() > lines) calmora_fuzz::finding();
  }
  return 0;
}
