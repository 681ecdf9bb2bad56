#include "sim/scenario.h"

#include <exception>
#include <limits>

#include "sim/process.h"
#include "sim/script_values.h"

namespace sim {
namespace {

std::string trim(const std::string& text) {
  const auto first = text.find_first_not_of(" \t\r");
  if (first == std::string::npos) return "";
  const auto last = text.find_last_not_of(" \t\r");
  return text.substr(first, last - first + 1);
}

[[noreturn]] void bad(const std::string& message) { throw ScriptError(message); }

void expectWords(const ScriptLine& line, std::size_t count, const std::string& usage) {
  if (line.words.size() != count) bad("usage: " + usage);
}

const std::string& oneOf(const ScriptLine& line, std::size_t index, const std::vector<std::string>& choices,
                         const std::string& usage) {
  if (index >= line.words.size()) bad("usage: " + usage);
  for (const auto& choice : choices)
    if (line.words[index] == choice) return line.words[index];
  bad("unknown word \"" + shownWord(line.words[index]) + "\"; usage: " + usage);
}

float volumeArgument(const std::string& word) {
  const std::string rule = "a volume must be a decimal from 0.0 to 1.0, not \"" + shownWord(word) + "\"";
  if (!looksLikeDecimal(word, false, false)) bad(rule);
  const auto value = decimalValue(word);
  if (!value || *value > 1.0) bad(rule);
  return static_cast<float>(*value);
}

Micros secondsArgument(const std::string& word, Micros latest) {
  if (!looksLikeDecimal(word, false, false)) bad("\"" + shownWord(word) + "\" is not a number of seconds");
  const auto value = decimalValue(word);
  if (!value || *value > static_cast<double>(latest / kMicrosPerSecond))
    bad("\"" + shownWord(word) + "\" seconds: the machine's clock runs to " +
        std::to_string(latest / kMicrosPerSecond) + " seconds, no further");
  return toMicros(*value);
}

std::int64_t integerArgument(const std::string& word, const std::string& what) {
  const auto value = integerValue(word);
  if (!value) bad("\"" + shownWord(word) + "\": " + what + " must fit in 64 bits (-9223372036854775808 to 9223372036854775807)");
  return *value;
}

// A defaults value as the script writes it: an integer, a decimal or a text.
DefaultsValue defaultsArgument(const std::string& word) {
  if (looksLikeInteger(word, true)) return integerArgument(word, "an integer");
  if (looksLikeDecimal(word, true, true)) {
    const auto value = decimalValue(word);
    if (!value) bad("\"" + shownWord(word) + "\": a decimal must be a finite number");
    return *value;
  }
  return word;
}

constexpr const char kByteOrderMark[] = "\xEF\xBB\xBF";

// The status every keychain read gives while it fails: a non-zero OSStatus.
platform::OSStatus readFailureStatus(const std::string& word) {
  const std::string usage = "a keychain status is a non-zero integer that fits an OSStatus, not \"" + shownWord(word) + "\"";
  if (!looksLikeInteger(word, true)) bad(usage);
  const auto value = integerValue(word);
  if (!value || *value == 0 || *value < std::numeric_limits<platform::OSStatus>::min() ||
      *value > std::numeric_limits<platform::OSStatus>::max())
    bad(usage);
  return static_cast<platform::OSStatus>(*value);
}

}  // namespace

std::vector<ScriptLine> parseScript(const std::string& script) {
  std::vector<ScriptLine> lines;
  int number = 0;
  std::size_t start = script.compare(0, 3, kByteOrderMark) == 0 ? 3 : 0;
  while (start <= script.size()) {
    auto end = script.find('\n', start);
    if (end == std::string::npos) end = script.size();
    const std::string raw = script.substr(start, end - start);
    ++number;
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
    if (line.words.empty()) {
      if (end == script.size()) break;
      continue;
    }
    line.text = trim(raw.substr(0, commentAt));
    lines.push_back(std::move(line));
    if (end == script.size()) break;
  }
  return lines;
}

ScenarioRunner::ScenarioRunner(MachineOptions options) : machine_(std::make_unique<Machine>(std::move(options))) {}

int ScenarioRunner::check(const std::string& script) {
  std::vector<ScriptLine> lines;
  std::vector<Values> values;
  return checkAll(script, lines, values) ? 0 : kScriptError;
}

bool ScenarioRunner::checkAll(const std::string& script, std::vector<ScriptLine>& lines, std::vector<Values>& values) {
  try {
    lines = parseScript(script);
    // Every line and every value in it is checked before anything runs, so
    // that a misspelt command or a number out of range never leaves a
    // half-run scenario behind.
    Micros clock = machine_->now();
    for (const auto& line : lines) {
      try {
        values.push_back(checkLine(line));
        // Each wait is at most latestTime_ and the clock never passes it, so the sum cannot overflow.
        clock += values.back().wait;
        if (clock > latestTime_)
          bad("the waits up to here take the clock past " + std::to_string(latestTime_ / kMicrosPerSecond) +
              " seconds, where the machine's clock stops");
      } catch (const std::exception& error) {  // a ScriptError, or anything else the check met
        throw ScriptSyntaxError(line.number, error.what());
      }
    }
  } catch (const ScriptSyntaxError& error) {
    error_ = "line " + std::to_string(error.line()) + ": " + error.what();
    return false;
  }
  return true;
}

int ScenarioRunner::run(const std::string& script) {
  std::vector<ScriptLine> lines;
  std::vector<Values> values;
  if (!checkAll(script, lines, values)) return kScriptError;

  // Whatever still goes wrong while a line acts is that line's error; only a
  // failure of the machinery itself (a program that threw) is not the script's.
  std::size_t current = 0;
  const auto failedAtLine = [&](const std::string& message) {
    const int number = lines.empty() ? 0 : lines[std::min(current, lines.size() - 1)].number;
    error_ = "line " + std::to_string(number) + ": " + message;
    return kScriptError;
  };
  try {
    for (current = 0; current < lines.size(); ++current) {
      machine_->settle();
      execute(lines[current], values[current]);
    }
    machine_->settle();
  } catch (const ScriptError& error) {
    return failedAtLine(error.what());
  } catch (const DescriptionRefused& refused) {
    error_ = refused.what();
    return kScriptError;
  } catch (const MachineFailure& failure) {
    error_ = failure.what();
    return kMachineFailure;
  } catch (const std::exception& error) {
    return failedAtLine(error.what());
  } catch (...) {
    return failedAtLine("the command failed");
  }
  if (auto program = machine_->programInAlert())
    machine_->traceEvent("script", "end " + quoted("the script ended while " + *program + " waits in an alert"));
  return 0;
}

// The words of each command, checked without acting.
ScenarioRunner::Values ScenarioRunner::checkLine(const ScriptLine& line) {
  const auto& w = line.words;
  Values values;
  const std::string& command = w[0];
  if (command == "audio") {
    const auto& what = oneOf(line, 1, {"device", "source", "volume", "mute"}, "audio device|source|volume|mute …");
    if (what == "device") {
      expectWords(line, 3, "audio device present|missing");
      oneOf(line, 2, {"present", "missing"}, "audio device present|missing");
    } else if (what == "source") {
      expectWords(line, 3, "audio source internal|headphones|unreadable");
      oneOf(line, 2, {"internal", "headphones", "unreadable"}, "audio source internal|headphones|unreadable");
    } else if (what == "volume") {
      expectWords(line, 4, "audio volume LEFT RIGHT");
      values.left = volumeArgument(w[2]);
      values.right = volumeArgument(w[3]);
    } else {
      expectWords(line, 3, "audio mute 0|1");
      oneOf(line, 2, {"0", "1"}, "audio mute 0|1");
    }
  } else if (command == "appearance") {
    expectWords(line, 2, "appearance light|dark");
    oneOf(line, 1, {"light", "dark"}, "appearance light|dark");
  } else if (command == "defaults") {
    expectWords(line, 3, "defaults KEY VALUE|none");
    if (w[2] != "none") values.defaultsValue = defaultsArgument(w[2]);
  } else if (command == "keychain") {
    const auto& what = oneOf(line, 1, {"password", "bytes", "none", "unreadable", "readable"},
                             "keychain password TEXT|bytes HEX|none|unreadable [STATUS]|readable");
    if (what == "password") {
      expectWords(line, 3, "keychain password TEXT");
    } else if (what == "bytes") {
      expectWords(line, 3, "keychain bytes HEX");
      auto bytes = hexBytes(w[2]);
      if (!bytes) bad("\"" + shownWord(w[2]) + "\" is not an even number of hex digits");
      values.bytes = std::move(*bytes);
    } else if (what == "unreadable") {
      if (w.size() < 2 || w.size() > 3) bad("usage: keychain unreadable [STATUS]");
      if (w.size() == 3) values.readFailure = readFailureStatus(w[2]);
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
    values.wait = secondsArgument(w[1], latestTime_);
  } else if (command == "hover") {
    expectWords(line, 2, "hover on|off");
    oneOf(line, 1, {"on", "off"}, "hover on|off");
  } else if (command == "type") {
    expectWords(line, 3, "type OUTLET TEXT");
  } else if (command == "click" || command == "answer" || command == "close") {
    expectWords(line, 2, command + (command == "answer" ? " TITLE" : " OUTLET"));
  } else if (command == "send") {
    if (w.size() < 2 || w.size() > 4) bad("usage: send ACTION [tag=N] [object=TEXT]");
    for (std::size_t i = 2; i < w.size(); ++i) {
      if (w[i].rfind("tag=", 0) == 0) {
        const std::string number = w[i].substr(4);
        if (!looksLikeInteger(number, true)) bad("\"" + shownWord(w[i]) + "\": a tag is an integer");
        values.tag = integerArgument(number, "a tag");
      } else if (w[i].rfind("object=", 0) == 0) {
        values.object = w[i].substr(7);
      } else {
        bad("unknown word \"" + shownWord(w[i]) + "\"; usage: send ACTION [tag=N] [object=TEXT]");
      }
    }
  } else if (command == "post") {
    expectWords(line, 3, "post NAME OBJECT");
  } else {
    bad("unknown command \"" + shownWord(command) + "\"");
  }
  return values;
}

void ScenarioRunner::execute(const ScriptLine& line, const Values& values) {
  const auto& w = line.words;
  const std::string& command = w[0];
  Machine& m = *machine_;
  if (command == "wait") {
    m.advance(values.wait);
    return;
  }
  bool announced = false;
  m.setBeforeAct([&] {
    announced = true;
    m.traceEvent("script", "script " + quoted(line.text));
  });
  struct Announce {
    Machine& machine;
    ~Announce() { machine.setBeforeAct(nullptr); }
  } reset{m};
  // Commands on the machine's state cannot fail once checked: they show at once.
  if (command == "audio" || command == "appearance" || command == "defaults" || command == "keychain" ||
      command == "login-items" || command == "bundle" || command == "hover") {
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
      device.volume = {values.left, values.right};
    } else {
      device.mute = w[2] == "1" ? 1U : 0U;
    }
  } else if (command == "appearance") {
    m.setAppearance(w[1] == "dark" ? Appearance::dark : Appearance::light);
  } else if (command == "defaults") {
    DefaultsDomain& domain = m.mainDefaults();
    if (values.defaultsValue) {
      domain[w[1]] = *values.defaultsValue;
    } else {
      domain.erase(w[1]);
    }
  } else if (command == "keychain") {
    if (w[1] == "password") {
      m.setKeychainPassword(platform::Bytes(w[2].begin(), w[2].end()));
    } else if (w[1] == "bytes") {
      m.setKeychainPassword(values.bytes);
    } else if (w[1] == "none") {
      m.removeKeychainPassword();
    } else if (w[1] == "unreadable") {
      m.keychain().readFailure = values.readFailure;
    } else {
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
    m.send(w[1], values.tag, values.object);
  } else if (command == "post") {
    m.post(w[1], w[2]);
  }
  if (!announced) m.traceEvent("script", "script " + quoted(line.text));
}

}  // namespace sim
