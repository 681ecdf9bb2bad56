// A small JSON reader for the data files the programs load (interface
// descriptions). Unlike a general-purpose library it keeps the line where
// every value starts, refuses a key given twice in one object, and reports
// every fault, numbers out of range included, as one error with its line. It
// reads in one pass and never recurses deeper than kDeepest.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

struct JsonMember;

struct JsonValue {
  enum class Kind { null, boolean, integer, decimal, text, list, object };

  Kind kind = Kind::null;
  int line = 0;  // where the value starts, from 1
  bool boolean = false;
  std::int64_t integer = 0;
  double decimal = 0.0;
  std::string text;
  std::vector<JsonValue> items;                             // a list's
  std::vector<JsonMember> members;  // an object's, in the file's order

  bool isObject() const { return kind == Kind::object; }
  bool isList() const { return kind == Kind::list; }
  bool isText() const { return kind == Kind::text; }
  // A member of an object; nullptr when absent (or when this is no object).
  const JsonValue* find(std::string_view key) const;
};

struct JsonMember {
  std::string key;
  JsonValue value;
};

class JsonError : public std::runtime_error {
 public:
  JsonError(int line, const std::string& message) : std::runtime_error(message), line_(line) {}
  int line() const { return line_; }

 private:
  int line_;
};

// Lists and objects nest at most this deep.
constexpr int kDeepestJsonNesting = 64;

// Reads one JSON document (RFC 8259; a UTF-8 byte-order mark at the start is
// skipped). Throws JsonError naming the line of the first fault.
JsonValue readJson(std::string_view text);

const char* jsonKindName(JsonValue::Kind kind);  // "a text", "a list", …

}  // namespace platform
