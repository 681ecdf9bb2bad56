// Script pieces shared by the lock's tests: a quiet start into the locked
// state, an unlock through the locked menu, and quoting of typed text.
#pragma once

#include <string>

#include "scenario_fixture.h"

namespace lock_test {

inline const std::string kAccount = "\"com.quorvel.Calmora-pro\"";

// A word of a script line, quoted and escaped so that any text survives.
inline std::string word(const std::string& text) {
  std::string out = "\"";
  for (char c : text) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + "\"";
}

// Statement agreed, tips off: launch goes straight to the lock sequence.
inline const std::string kQuietDefaults =
    "defaults iStatement 1\n"
    "defaults firstTime 1\n"
    "defaults iTip 1\n";

// Launched with `password` stored and given time to finish locking (the
// helper's registration waits inside the lock sequence).
inline std::string launchLocked(const std::string& password = "secret") {
  return "audio volume 0.3 0.6\n"
         "keychain password " + word(password) + "\n" + kQuietDefaults +
         "launch main\n"
         "wait 2.5\n";
}

// Opens the locked menu by hovering, types `text` and presses the button.
inline std::string unlockWith(const std::string& text) {
  return "hover on\n"
         "wait 0.2\n"
         "type passP " + word(text) + "\n"
         "click enterB\n"
         "hover off\n"
         "wait 0.3\n";
}

// Answers the password-setting dialog with two entries.
inline std::string enterNewPassword(const std::string& first, const std::string& second) {
  return "type newP1 " + word(first) + "\n" + "type newP2 " + word(second) + "\n" + "answer Continue\n";
}

inline platform::Bytes bytesOf(const std::string& text) { return platform::Bytes(text.begin(), text.end()); }

// Number of trace lines (without time) containing `fragment`.
inline std::size_t count(const calmora_test::Scenario& run, const std::string& fragment) {
  return run.eventsWith(fragment).size();
}

// Names parameterised cases after their `name` member.
struct ByName {
  template <class Param>
  std::string operator()(const ::testing::TestParamInfo<Param>& param) const {
    return param.param.name;
  }
};

}  // namespace lock_test
