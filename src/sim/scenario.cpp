/*
 * Turns a scenario script into lines of words, checks every line, then runs them one by one on a
 * Machine. Parsing and checking raise ScriptSyntaxError, or ScriptError rethrown with its line
 * number, before anything runs. Execution then interleaves Machine::settle with each command, and
 * maps ScriptError and MachineFailure to distinct exit codes. check and execute must agree word
 * for word: execute indexes words without bounds checks and relies on check having refused
 * anything else. Each executed line except wait is written to the trace once, through the
 * machine's before-act hook or directly.
 */
#include "sim/scenario.h"

#include <cmath>
#include <limits>
#include <regex>

#include "sim/process.h"

namespace sim {
namespace {

// Unsigned on purpose, so volumes and wait times cannot be negative; "1" and "0.25" match, ".5"
// and "1." do not.
const std::regex kDecimal(R"(\d+(\.\d+)?)");
const std::regex kSignedInteger(R"(-?\d+)");
const std::regex kSignedDecimal(R"(-?\d+\.\d+)");
// Matches whole pairs only: "0aFF" passes, "0aF" fails, and an empty word also passes.
const std::regex kHex(R"(([0-9A-Fa-f]{2})*)");

// An all-blank string returns early, so find_last_not_of is never used with npos.
std::string trim(const std::string& text) {
  const auto first = text.find_first_not_of(" \t\r");
  if (first == std::string::npos) return "";
  const auto last = text.find_last_not_of(" \t\r");
  return text.substr(first, last - first + 1);
}

// Carries no line number; run wraps the message with the number of the line being checked or
// executed.
[[noreturn]] void bad(const std::string& message) { throw ScriptError(message); }

void expectWords(const ScriptLine& line, std::size_t count, const std::string& usage) {
  if (line.words.size() != count) bad("usage: " + usage);
}

// Returns a reference into line.words so callers can branch on the chosen word; an index past the
// end reports usage instead of reading out of range.
const std::string& oneOf(const ScriptLine& line, std::size_t index, const std::vector<std::string>& choices,
                         const std::string& usage) {
  if (index >= line.words.size()) bad("usage: " + usage);
  for (const auto& choice : choices)
    if (line.words[index] == choice) return line.words[index];
  bad("unknown word \"" + line.words[index] + "\"; usage: " + usage);
}

// The regex already rules out a sign, so only the upper bound needs a test: "1.0" passes, "1.5"
// fails.
double volumeArgument(const std::string& word) {
  if (!std::regex_match(word, kDecimal)) bad("a volume must be a decimal from 0.0 to 1.0, not \"" + word + "\"");
  const double value = std::stod(word);
  if (value > 1.0) bad("a volume must be a decimal from 0.0 to 1.0, not \"" + word + "\"");
  return value;
}

// The status every keychain read gives while it fails: a non-zero OSStatus.
platform::OSStatus readFailureStatus(const std::string& word) {
  const std::string usage = "a keychain status is a non-zero integer that fits an OSStatus, not \"" + word + "\"";
  // Capping the length at 11 characters keeps std::stoll far from overflow before the range test
  // below.
  if (!std::regex_match(word, kSignedInteger) || word.size() > 11) bad(usage);
  const long long value = std::stoll(word);
  if (value == 0 || value < std::numeric_limits<platform::OSStatus>::min() ||
      value > std::numeric_limits<platform::OSStatus>::max())
    bad(usage);
  return static_cast<platform::OSStatus>(value);
}

}  // namespace

// Lines are numbered from 1 counting blank ones, so errors point at the script's own lines. Words
// split on space, tab and CR; a quote groups text and allows \n, \" and \\; a # outside quotes
// starts a comment.
std::vector<ScriptLine> parseScript(const std::string& script) {
  std::vector<ScriptLine> lines;
  int number = 0;
  std::size_t start = 0;
  // Using <= reads a last line with no newline; for "a\n" the loop also visits an empty second
  // line and then stops.
  while (start <= script.size()) {
    auto end = script.find('\n', start);
    if (end == std::string::npos) end = script.size();
    const std::string raw = script.substr(start, end - start);
    ++number;
    // Moved past the newline before parsing, so continue below starts on the next line.
    start = end + 1;

    ScriptLine line;
    line.number = number;
    std::string word;
    bool inWord = false;
    bool inQuotes = false;
    std::size_t commentAt = raw.size();
    for (std::size_t i = 0; i < raw.size(); ++i) {
      const char c = raw[i];
      if (inQuotes) {
        if (c == '\\') {
          if (i + 1 >= raw.size()) throw ScriptSyntaxError(number, "a line ends inside an escape");
          const char next = raw[++i];
          if (next == 'n') {
            word += '\n';
          } else if (next == '"' || next == '\\') {
            word += next;
          } else {
            throw ScriptSyntaxError(number, std::string("unknown escape \\") + next);
          }
        } else if (c == '"') {
          inQuotes = false;
        } else {
          word += c;
        }
      } else if (c == '#') {
        commentAt = i;
        break;
      } else if (c == ' ' || c == '\t' || c == '\r') {
        if (inWord) line.words.push_back(word);
        word.clear();
        inWord = false;
      } else if (c == '"') {
        inQuotes = true;
        inWord = true;
      } else {
        word += c;
        inWord = true;
      }
    }
    if (inQuotes) throw ScriptSyntaxError(number, "a quoted word is not closed");
    if (inWord) line.words.push_back(word);
    // Blank and comment-only lines are dropped but have already taken a number.
    if (line.words.empty()) {
      if (end == script.size()) break;
      continue;
    }
    // Keeps the line as written before its comment, quotes and escapes unchanged, for the trace.
    line.text = trim(raw.substr(0, commentAt));
    lines.push_back(std::move(line));
    if (end == script.size()) break;
  }
  return lines;
}

ScenarioRunner::ScenarioRunner(MachineOptions options) : machine_(std::make_unique<Machine>(std::move(options))) {}

// Returns kScriptError with "line N: message" when parsing or checking fails, having run nothing.
int ScenarioRunner::run(const std::string& script) {
  std::vector<ScriptLine> lines;
  try {
    lines = parseScript(script);
    // Every line is checked before anything runs, so that a misspelt command
    // never leaves a half-run scenario behind.
    for (const auto& line : lines) {
      try {
        check(line);
      } catch (const ScriptError& error) {
        throw ScriptSyntaxError(line.number, error.what());
      }
    }
  } catch (const ScriptSyntaxError& error) {
    error_ = "line " + std::to_string(error.line()) + ": " + error.what();
    return kScriptError;
  }

  const ScriptLine* current = nullptr;
  try {
    for (const auto& line : lines) {
      current = &line;
      // Settling first lets everything due at the current time run before the next command acts.
      machine_->settle();
      execute(line);
    }
    current = nullptr;
    machine_->settle();
  } catch (const ScriptError& error) {
    error_ = "line " + std::to_string(current != nullptr ? current->number : 0) + ": " + error.what();
    return kScriptError;
  } catch (const MachineFailure& failure) {
    error_ = failure.what();
    return kMachineFailure;
  }
  // Ending while a program waits in an alert is not an error; it is only noted in the trace.
  if (auto program = machine_->programInAlert())
    machine_->traceEvent("script", "end " + quoted("the script ended while " + *program + " waits in an alert"));
  return 0;
}

// The words of each command, checked without acting.
void ScenarioRunner::check(const ScriptLine& line) {
  const auto& w = line.words;
  const std::string& command = w[0];
  if (command == "audio") {
    // Checking position 1 first also catches a command that has no second word.
    const auto& what = oneOf(line, 1, {"device", "source", "volume", "mute"}, "audio device|source|volume|mute …");
    if (what == "device") {
      expectWords(line, 3, "audio device present|missing");
      oneOf(line, 2, {"present", "missing"}, "audio device present|missing");
    } else if (what == "source") {
      expectWords(line, 3, "audio source internal|headphones|unreadable");
      oneOf(line, 2, {"internal", "headphones", "unreadable"}, "audio source internal|headphones|unreadable");
    } else if (what == "volume") {
      expectWords(line, 4, "audio volume LEFT RIGHT");
      volumeArgument(w[2]);
      volumeArgument(w[3]);
    } else {
      expectWords(line, 3, "audio mute 0|1");
      oneOf(line, 2, {"0", "1"}, "audio mute 0|1");
    }
  } else if (command == "appearance") {
    expectWords(line, 2, "appearance light|dark");
    oneOf(line, 1, {"light", "dark"}, "appearance light|dark");
  } else if (command == "defaults") {
    // The value's type is not fixed here; execute chooses integer, decimal or text.
    expectWords(line, 3, "defaults KEY VALUE|none");
  } else if (command == "keychain") {
    const auto& what = oneOf(line, 1, {"password", "bytes", "none", "unreadable", "readable"},
                             "keychain password TEXT|bytes HEX|none|unreadable [STATUS]|readable");
    if (what == "password") {
      expectWords(line, 3, "keychain password TEXT");
    } else if (what == "bytes") {
      expectWords(line, 3, "keychain bytes HEX");
      if (!std::regex_match(w[2], kHex)) bad("\"" + w[2] + "\" is not an even number of hex digits");
    } else if (what == "unreadable") {
      // Takes two or three words, the optional third being a status.
      if (w.size() < 2 || w.size() > 3) bad("usage: keychain unreadable [STATUS]");
      if (w.size() == 3) readFailureStatus(w[2]);
    } else {
      expectWords(line, 2, "keychain " + what);
    }
  } else if (command == "bundle") {
    expectWords(line, 3, "bundle main|helper missing|present");
    oneOf(line, 1, {"main", "helper"}, "bundle main|helper missing|present");
    oneOf(line, 2, {"missing", "present"}, "bundle main|helper missing|present");
  } else if (command == "login-items") {
    expectWords(line, 2, "login-items fail|work");
    oneOf(line, 1, {"fail", "work"}, "login-items fail|work");
  } else if (command == "launch" || command == "kill") {
    expectWords(line, 2, command + " main|helper");
    oneOf(line, 1, {"main", "helper"}, command + " main|helper");
  } else if (command == "restart" || command == "escape") {
    expectWords(line, 1, command);
  } else if (command == "wait") {
    expectWords(line, 2, "wait SECONDS");
    if (!std::regex_match(w[1], kDecimal)) bad("\"" + w[1] + "\" is not a number of seconds");
  } else if (command == "hover") {
    expectWords(line, 2, "hover on|off");
    oneOf(line, 1, {"on", "off"}, "hover on|off");
  } else if (command == "type") {
    expectWords(line, 3, "type OUTLET TEXT");
  } else if (command == "click" || command == "answer" || command == "close") {
    expectWords(line, 2, command + (command == "answer" ? " TITLE" : " OUTLET"));
  } else if (command == "send") {
    // Repeated tag= or object= words pass this check; execute keeps the last of each.
    if (w.size() < 2 || w.size() > 4) bad("usage: send ACTION [tag=N] [object=TEXT]");
    for (std::size_t i = 2; i < w.size(); ++i) {
      // rfind with position 0 tests whether the word starts with the prefix.
      if (w[i].rfind("tag=", 0) == 0) {
        if (!std::regex_match(w[i].substr(4), kSignedInteger)) bad("\"" + w[i] + "\": a tag is an integer");
      } else if (w[i].rfind("object=", 0) != 0) {
        bad("unknown word \"" + w[i] + "\"; usage: send ACTION [tag=N] [object=TEXT]");
      }
    }
  } else if (command == "post") {
    expectWords(line, 3, "post NAME OBJECT");
  } else {
    bad("unknown command \"" + command + "\"");
  }
}

void ScenarioRunner::execute(const ScriptLine& line) {
  const auto& w = line.words;
  const std::string& command = w[0];
  Machine& m = *machine_;
  // wait is never traced as a script line; it only moves the clock.
  if (command == "wait") {
    m.advance(toMicros(std::stod(w[1])));
    return;
  }
  bool announced = false;
  // The machine calls this after its own checks and before acting, so a line that fails those
  // checks never reaches the trace, and one that passes shows before the events it causes.
  m.setBeforeAct([&] {
    announced = true;
    m.traceEvent("script", "script " + quoted(line.text));
  });
  // Clears the hook on every exit, including a throw, because the lambda refers to this call's
  // locals.
  struct Announce {
    Machine& machine;
    ~Announce() { machine.setBeforeAct(nullptr); }
  } reset{m};
  // Commands on the machine's state cannot fail once checked: they show at once.
  if (command == "audio" || command == "appearance" || command == "defaults" || command == "keychain" ||
      command == "login-items" || command == "bundle" || command == "hover") {
    // Traced before the state changes, so the line comes before anything the change triggers.
    announced = true;
    m.traceEvent("script", "script " + quoted(line.text));
  }
  if (command == "audio") {
    AudioDeviceState& device = m.audioDevice();
    if (w[1] == "device") {
      device.present = w[2] == "present";
    } else if (w[1] == "source") {
      device.source = w[2] == "internal" ? DataSource::internalSpeaker
                                         : (w[2] == "headphones" ? DataSource::headphones : DataSource::unreadable);
    } else if (w[1] == "volume") {
      device.volume = {static_cast<float>(std::stod(w[2])), static_cast<float>(std::stod(w[3]))};
    } else {
      device.mute = w[2] == "1" ? 1U : 0U;
    }
  } else if (command == "appearance") {
    m.setAppearance(w[1] == "dark" ? Appearance::dark : Appearance::light);
  } else if (command == "defaults") {
    DefaultsDomain& domain = m.mainDefaults();
    // "none" erases the key, so it cannot be stored as text. "5" becomes an integer, "-2.5" a
    // decimal, and "1e3" or "5." stay text.
    if (w[2] == "none") {
      domain.erase(w[1]);
    } else if (std::regex_match(w[2], kSignedInteger)) {
      domain[w[1]] = static_cast<std::int64_t>(std::stoll(w[2]));
    } else if (std::regex_match(w[2], kSignedDecimal)) {
      domain[w[1]] = std::stod(w[2]);
    } else {
      domain[w[1]] = w[2];
    }
  } else if (command == "keychain") {
    if (w[1] == "password") {
      // The password is the word's characters taken byte for byte.
      m.setKeychainPassword(platform::Bytes(w[2].begin(), w[2].end()));
    } else if (w[1] == "bytes") {
      platform::Bytes bytes;
      // Checked to hold pairs only: "0aff" becomes the bytes 0x0a and 0xff.
      for (std::size_t i = 0; i + 1 < w[2].size(); i += 2)
        bytes.push_back(static_cast<std::uint8_t>(std::stoul(w[2].substr(i, 2), nullptr, 16)));
      m.setKeychainPassword(bytes);
    } else if (w[1] == "none") {
      m.removeKeychainPassword();
    } else if (w[1] == "unreadable") {
      // With no status given, reads fail with errSecInteractionNotAllowed.
      m.keychain().readFailure = w.size() == 3 ? readFailureStatus(w[2]) : platform::errSecInteractionNotAllowed;
    } else {
      // "readable" resets the failure status to success.
      m.keychain().readFailure = platform::errSecSuccess;
    }
  } else if (command == "bundle") {
    m.setBundleMissing(w[1], w[2] == "missing");
  } else if (command == "login-items") {
    m.setLoginItemsFail(w[1] == "fail");
  } else if (command == "launch") {
    m.launch(w[1]);
  } else if (command == "kill") {
    m.kill(w[1]);
  } else if (command == "restart") {
    m.restart();
  } else if (command == "hover") {
    m.hover(w[1] == "on");
  } else if (command == "type") {
    m.type(w[1], w[2]);
  } else if (command == "click") {
    m.click(w[1]);
  } else if (command == "escape") {
    m.escape();
  } else if (command == "answer") {
    m.answer(w[1]);
  } else if (command == "close") {
    m.close(w[1]);
  } else if (command == "send") {
    std::optional<std::int64_t> tag;
    std::optional<std::string> object;
    for (std::size_t i = 2; i < w.size(); ++i) {
      if (w[i].rfind("tag=", 0) == 0) tag = std::stoll(w[i].substr(4));
      // The text after "object=" may be empty, which still sets an object.
      if (w[i].rfind("object=", 0) == 0) object = w[i].substr(7);
    }
    m.send(w[1], tag, object);
  } else if (command == "post") {
    m.post(w[1], w[2]);
  }
  // Covers commands that finished without the machine calling the hook, tracing the line after its
  // effects.
  if (!announced) m.traceEvent("script", "script " + quoted(line.text));
}

}  // namespace sim
