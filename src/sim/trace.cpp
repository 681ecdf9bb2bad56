/*
 * Builds each trace line as seconds, process and event separated by single spaces, hands it to the
 * sink if one is set, and keeps it unless keeping is switched off. The other functions are the
 * fixed formatters used for those lines: quoting with escapes, three-decimal numbers, rounded
 * seconds and four-character codes.
 */
#include "sim/trace.h"

#include <cinttypes>
#include <cmath>
#include <cstdio>

namespace sim {

void Trace::add(Micros at, const std::string& process, const std::string& event) {
  std::string line = seconds3(at);
  line += ' ';
  line += process;
  line += ' ';
  line += event;
  if (sink_) sink_(line);
  // The sink sees the line before it is moved into lines_, because the move leaves line empty.
  if (keep_) lines_.push_back(std::move(line));
}

std::string quoted(const std::string& text) {
  std::string out = "\"";
  for (char c : text) {
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      default: out += c;
    }
  }
  out += '"';
  return out;
}

std::string decimal3(double value) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.3f", value);
  std::string text = buffer;
  // A tiny negative value prints as "-0.000"; mapping it to "0.000" gives zero a single spelling.
  if (text == "-0.000") text = "0.000";
  return text;
}

std::string seconds3(Micros at) {
  // Rounds half up to whole milliseconds before splitting. For example, 1234500 µs gives (1234500
  // + 500) / 1000 = 1235 ms, which prints as 1.235.
  const Micros millis = (at + 500) / 1000;
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%" PRId64 ".%03" PRId64, millis / 1000, millis % 1000);
  return buffer;
}

std::string fourCC(std::uint32_t code) {
  std::string text(4, ' ');
  // Takes bytes from the highest first, so 0x41424344 yields "ABCD".
  for (int i = 0; i < 4; ++i) text[static_cast<std::size_t>(i)] = static_cast<char>((code >> (24 - 8 * i)) & 0xFFU);
  return text;
}

}  // namespace sim
