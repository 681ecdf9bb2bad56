/*
 * Parses JSON text into a tree of JsonValue in one recursive-descent pass over a shared cursor at_
 * and line counter line_. readValue picks a reader by the first byte, and the list and object
 * readers call back into it. The first fault throws JsonError with the current line, so no partial
 * tree is returned. Depth is passed down the calls and checked before each list or object is
 * entered.
 */
#include "platform/json_reader.h"

#include <charconv>
#include <cmath>
#include <unordered_map>

#include "platform/text.h"

namespace platform {
namespace {

class Reader {
 public:
  explicit Reader(std::string_view text) : text_(text) {
    // These three bytes are the byte-order mark the header says is skipped; line_ stays 1.
    if (text_.substr(0, 3) == "\xEF\xBB\xBF") at_ = 3;
  }

  // Whitespace may follow the value, but any other byte fails, so "1 2" is refused.
  JsonValue document() {
    JsonValue value = readValue(0);
    skipSpace();
    if (at_ != text_.size()) fail("unexpected text after the document");
    return value;
  }

 private:
  // line_ changes only in skipSpace, and strings cannot hold raw newlines, so the reported line is
  // the one the reader has reached.
  [[noreturn]] void fail(const std::string& message) const { throw JsonError(line_, message); }

  bool atEnd() const { return at_ >= text_.size(); }
  char peek() const { return text_[at_]; }

  // Only '\n' advances line_; a '\r' is skipped without counting, so CRLF files count one line per
  // LF.
  void skipSpace() {
    while (!atEnd()) {
      const char c = peek();
      if (c == '\n') {
        ++line_;
      } else if (c != ' ' && c != '\t' && c != '\r') {
        return;
      }
      ++at_;
    }
  }

  void expect(char wanted, const char* what) {
    skipSpace();
    if (atEnd() || peek() != wanted) fail(std::string("expected ") + what + " " + found());
    ++at_;
  }

  std::string found() const {
    if (atEnd()) return "but the file ends";
    const char c = peek();
    // Control and non-ASCII bytes are described, not echoed, so a message never holds a raw or
    // partial UTF-8 byte.
    if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x7F) return "but found a byte that starts no value";
    return std::string("but found '") + c + "'";
  }

  JsonValue readValue(int depth) {
    skipSpace();
    if (atEnd()) fail("expected a value but the file ends");
    JsonValue value;
    // Taken after skipping whitespace, so it is the line where the value itself starts.
    value.line = line_;
    const char c = peek();
    if (c == '{') {
      readObject(value, depth + 1);
    } else if (c == '[') {
      readList(value, depth + 1);
    } else if (c == '"') {
      value.kind = JsonValue::Kind::text;
      value.text = readString();
    } else if (c == '-' || (c >= '0' && c <= '9')) {
      readNumber(value);
    } else if (word("true")) {
      value.kind = JsonValue::Kind::boolean;
      value.boolean = true;
    } else if (word("false")) {
      value.kind = JsonValue::Kind::boolean;
    } else if (word("null")) {
      value.kind = JsonValue::Kind::null;
    } else {
      fail("expected a value " + found());
    }
    return value;
  }

  // Consumes the bytes only when all of them match the literal; otherwise the cursor stays put.
  bool word(std::string_view literal) {
    if (text_.substr(at_, literal.size()) != literal) return false;
    at_ += literal.size();
    return true;
  }

  void nest(int depth) const {
    // depth counts the open containers including this one: document starts at 0 and each list or
    // object adds 1, so 64 nested brackets pass and the 65th fails.
    if (depth > kDeepestJsonNesting) fail("lists and objects nest deeper than " + std::to_string(kDeepestJsonNesting));
  }

  void readObject(JsonValue& value, int depth) {
    nest(depth);
    value.kind = JsonValue::Kind::object;
    ++at_;  // {
    // Remembers each key's line so that a repeated key can be refused with the line of its first
    // use.
    std::unordered_map<std::string, int> keyLines;
    skipSpace();
    // An empty object returns here; after a ',' a key is required, so {"a":1,} fails at the key
    // check.
    if (!atEnd() && peek() == '}') {
      ++at_;
      return;
    }
    for (;;) {
      skipSpace();
      if (atEnd() || peek() != '"') fail("expected a key in double quotes " + found());
      const int keyLine = line_;
      std::string key = readString();
      const auto [first, isNew] = keyLines.emplace(key, keyLine);
      if (!isNew) fail("the key \"" + key + "\" is given twice in one object (first on line " + std::to_string(first->second) + ")");
      expect(':', "':' after a key");
      // Members are read at the object's own depth; only a nested container adds a level.
      JsonValue member = readValue(depth);
      value.members.push_back(JsonMember{std::move(key), std::move(member)});
      skipSpace();
      if (!atEnd() && peek() == ',') {
        ++at_;
        continue;
      }
      expect('}', "',' or '}' in an object");
      return;
    }
  }

  void readList(JsonValue& value, int depth) {
    nest(depth);
    value.kind = JsonValue::Kind::list;
    ++at_;  // [
    skipSpace();
    if (!atEnd() && peek() == ']') {
      ++at_;
      return;
    }
    for (;;) {
      // After each ',' another value is required, so [1,] fails with "expected a value but found
      // ']'".
      value.items.push_back(readValue(depth));
      skipSpace();
      if (!atEnd() && peek() == ',') {
        ++at_;
        continue;
      }
      expect(']', "',' or ']' in a list");
      return;
    }
  }

  static int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  }

  // Reads exactly four hex digits of either case; for "00e9" it yields 0xE9.
  unsigned readHex4() {
    unsigned code = 0;
    for (int i = 0; i < 4; ++i) {
      const int digit = atEnd() ? -1 : hexValue(peek());
      if (digit < 0) fail("\\u must be followed by four hex digits");
      code = code * 16 + static_cast<unsigned>(digit);
      ++at_;
    }
    return code;
  }

  // For example, 0xE9 becomes C3 A9, and 0x1F600 becomes F0 9F 98 80.
  static void appendUtf8(std::string& out, unsigned code) {
    if (code < 0x80) {
      out += static_cast<char>(code);
    } else if (code < 0x800) {
      out += static_cast<char>(0xC0 | (code >> 6));
      out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
      out += static_cast<char>(0xE0 | (code >> 12));
      out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (code >> 18));
      out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (code & 0x3F));
    }
  }

  std::string readString() {
    ++at_;  // "
    std::string out;
    Bytes raw;  // the bytes as written, checked as UTF-8 once the string ends
    for (;;) {
      if (atEnd()) fail("a text in double quotes is not closed");
      const char c = peek();
      if (c == '"') {
        ++at_;
        break;
      }
      // Raw bytes below 0x20 are refused inside a string, newline included, so a string never
      // spans lines.
      if (static_cast<unsigned char>(c) < 0x20) fail("a text holds a control character; write it as an escape");
      ++at_;
      if (c != '\\') {
        out += c;
        // Only bytes from 0x80 up are collected; escapes are left out because appendUtf8 writes
        // their UTF-8 itself.
        if (static_cast<unsigned char>(c) >= 0x80) raw.push_back(static_cast<std::uint8_t>(c));
        continue;
      }
      if (atEnd()) fail("a text in double quotes is not closed");
      const char escape = peek();
      ++at_;
      switch (escape) {
        case '"': out += '"'; break;
        case '\\': out += '\\'; break;
        case '/': out += '/'; break;
        case 'b': out += '\b'; break;
        case 'f': out += '\f'; break;
        case 'n': out += '\n'; break;
        case 'r': out += '\r'; break;
        case 't': out += '\t'; break;
        case 'u': {
          unsigned code = readHex4();
          // A lone low surrogate is refused, and so is a high one without its partner, so
          // appendUtf8 is never given a surrogate.
          if (code >= 0xDC00 && code <= 0xDFFF) fail("\\u" + hex4(code) + " is the second half of a pair without its first");
          if (code >= 0xD800 && code <= 0xDBFF) {
            if (!word("\\u")) fail("\\u" + hex4(code) + " is the first half of a pair without its second");
            const unsigned low = readHex4();
            if (low < 0xDC00 || low > 0xDFFF) fail("\\u" + hex4(code) + " is not followed by the second half of its pair");
            code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
          }
          appendUtf8(out, code);
          break;
        }
        default:
          // A control byte after the backslash shows as '?' so the message holds no raw control
          // character.
          fail(std::string("unknown escape \\") + (static_cast<unsigned char>(escape) < 0x20 ? '?' : escape));
      }
    }
    if (!raw.empty() && !isWellFormedUtf8(raw)) fail("a text is not well-formed UTF-8");
    return out;
  }

  static std::string hex4(unsigned code) {
    static const char digits[] = "0123456789ABCDEF";
    std::string out;
    for (int shift = 12; shift >= 0; shift -= 4) out += digits[(code >> shift) & 0xF];
    return out;
  }

  std::size_t digits() {
    const std::size_t from = at_;
    while (!atEnd() && peek() >= '0' && peek() <= '9') ++at_;
    return at_ - from;
  }

  // A number is an integer only when it has neither a fraction nor an exponent, so 100 is an
  // integer while 1.0 and 1e2 are decimals.
  void readNumber(JsonValue& value) {
    const std::size_t start = at_;
    if (peek() == '-') ++at_;
    const std::size_t wholeStart = at_;
    const std::size_t whole = digits();
    if (whole == 0) fail("a number needs digits " + found());
    // Refuses leading zeros such as 01 or -007, while 0 and -0 pass.
    if (whole > 1 && text_[wholeStart] == '0') fail("a number may not start with 0");
    bool integral = true;
    if (!atEnd() && peek() == '.') {
      ++at_;
      if (digits() == 0) fail("a decimal point needs digits after it");
      integral = false;
    }
    if (!atEnd() && (peek() == 'e' || peek() == 'E')) {
      ++at_;
      if (!atEnd() && (peek() == '+' || peek() == '-')) ++at_;
      if (digits() == 0) fail("an exponent needs digits");
      integral = false;
    }
    const std::string_view number = text_.substr(start, at_ - start);
    const char* first = number.data();
    const char* last = number.data() + number.size();
    if (integral) {
      const auto [end, error] = std::from_chars(first, last, value.integer);
      // 9223372036854775807 reads; 9223372036854775808 fails here because from_chars reports it
      // out of range.
      if (error != std::errc() || end != last) fail("the integer " + shown(number) + " does not fit in 64 bits");
      value.kind = JsonValue::Kind::integer;
    } else {
      const auto [end, error] = std::from_chars(first, last, value.decimal);
      // A decimal beyond double's range, such as 1e400, is refused rather than stored as infinity.
      if (error != std::errc() || end != last || !std::isfinite(value.decimal))
        fail("the number " + shown(number) + " is out of range");
      value.kind = JsonValue::Kind::decimal;
    }
  }

  // A 40-digit number is shown as its first 24 digits followed by …(40 characters).
  static std::string shown(std::string_view number) {
    if (number.size() <= 32) return std::string(number);
    return std::string(number.substr(0, 24)) + "…(" + std::to_string(number.size()) + " characters)";
  }

  // A view only: the text must outlive the Reader, which readJson ensures by using the Reader
  // within the one call.
  std::string_view text_;
  std::size_t at_ = 0;
  int line_ = 1;
};

}  // namespace

// Scans in file order and returns the first member with the key; an object from readJson holds
// each key once. A value of any other kind has no members, so the result is nullptr.
const JsonValue* JsonValue::find(std::string_view key) const {
  for (const auto& [name, value] : members)
    if (name == key) return &value;
  return nullptr;
}

JsonValue readJson(std::string_view text) { return Reader(text).document(); }

// The last return covers only a value outside the listed kinds.
const char* jsonKindName(JsonValue::Kind kind) {
  switch (kind) {
    case JsonValue::Kind::null: return "null";
    case JsonValue::Kind::boolean: return "true or false";
    case JsonValue::Kind::integer: return "an integer";
    case JsonValue::Kind::decimal: return "a decimal";
    case JsonValue::Kind::text: return "a text";
    case JsonValue::Kind::list: return "a list";
    case JsonValue::Kind::object: return "an object";
  }
  return "a value";
}

}  // namespace platform
