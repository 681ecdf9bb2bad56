// The defaults file: values keep their type across a restart, every write
// leaves a whole file, and a damaged file is kept aside and read as empty.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "desktop/core/defaults_file.h"
#include "desktop_session.h"

namespace desktop_test {
namespace {

// Collects each line a DefaultsFile logs, so tests can check that a sound file logs nothing and a
// damaged one logs exactly once.
struct Logged {
  std::vector<std::string> lines;
  // The callback captures this, so the Logged object must outlive every DefaultsFile given this
  // log.
  desktop::DefaultsFile::Log log() {
    return [this](const std::string& line) { lines.push_back(line); };
  }
};

TEST(DefaultsFile, LivesUnderTheConfigHomeByBundleIdentifier) {
  EXPECT_EQ(desktop::defaultsFilePath("com.quorvel.Lumbrest"),
            std::string(std::getenv("XDG_CONFIG_HOME")) + "/calmora-pro/com.quorvel.Lumbrest.json");
}

// The inner block destroys the first DefaultsFile before `again` opens the same path, which stands
// for a restart. The "sub" folder does not exist beforehand, so the first write has to create it.
TEST(DefaultsFile, ValuesKeepTheirTypeAcrossARestart) {
  Scratch scratch;
  const auto path = (scratch.path() / "sub" / "d.json").string();
  Logged logged;
  {
    desktop::DefaultsFile defaults(path, nullptr, logged.log());
    defaults.setInteger(7, "iTip");
    defaults.setFloat(0.5F, "v-left");
    defaults.setInteger(-3, "other");
  }
  desktop::DefaultsFile again(path, nullptr, logged.log());
  EXPECT_EQ(again.integerForKey("iTip"), 7);
  EXPECT_EQ(again.floatForKey("v-left"), 0.5F);
  // A value stored as the float 0.5 also reads back as the string "0.5".
  EXPECT_EQ(again.stringForKey("v-left"), "0.5");
  EXPECT_EQ(again.integerForKey("other"), -3);
  EXPECT_TRUE(logged.lines.empty());
  // Whole JSON, no temporary file left beside it.
  EXPECT_TRUE(nlohmann::json::accept(readText(path)));
  // Exactly one entry is expected in "sub": the defaults file itself.
  EXPECT_EQ(std::distance(fs::directory_iterator(scratch.path() / "sub"), fs::directory_iterator{}), 1);
}

TEST(DefaultsFile, TheGlobalDomainAnswersWhatTheProgramsOwnLacks) {
  Scratch scratch;
  Logged logged;
  // The second argument answers keys the file lacks. Here it knows only AppleInterfaceStyle, so
  // "other" stays absent.
  desktop::DefaultsFile defaults(
      (scratch.path() / "d.json").string(),
      [](const std::string& key) -> std::optional<platform::DefaultsValue> {
        if (key == "AppleInterfaceStyle") return platform::DefaultsValue(std::string("Dark"));
        return std::nullopt;
      },
      logged.log());
  EXPECT_EQ(defaults.stringForKey("AppleInterfaceStyle"), "Dark");
  EXPECT_FALSE(defaults.stringForKey("other").has_value());
}

TEST(DefaultsFile, ADamagedFileIsKeptAsideReadAsEmptyAndLoggedOnce) {
  struct Case {
    const char* name;
    const char* text;
  };
  // Four kinds of damage: truncated JSON, valid JSON that is not an object, an object holding a
  // value of the wrong kind, and bytes that are not text.
  const Case cases[] = {
      {"cut off", "{\"iTip\": 3, \"firstTi"},
      {"not an object", "[1, 2]"},
      {"a value of another kind", "{\"iTip\": [3]}"},
      {"binary", "\x01\x02\xff\xfe"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh folder for each case, so the count of set-aside files sees only this case's copy.
    Scratch scratch;
    const fs::path path = scratch.path() / "d.json";
    std::ofstream(path, std::ios::binary) << c.text;
    Logged logged;
    desktop::DefaultsFile defaults(path.string(), nullptr, logged.log());
    // A key missing from an empty store reads as integer 0.
    EXPECT_EQ(defaults.integerForKey("iTip"), 0);
    ASSERT_EQ(logged.lines.size(), 1U);
    EXPECT_NE(logged.lines[0].find("damaged"), std::string::npos) << logged.lines[0];
    // The damaged text is kept under another name, untouched.
    int aside = 0;
    for (const auto& entry : fs::directory_iterator(scratch.path()))
      if (entry.path().filename().string().rfind("d.json.damaged-", 0) == 0) {
        ++aside;
        EXPECT_EQ(readText(entry.path()), c.text);
      }
    EXPECT_EQ(aside, 1);
    // Writing afterwards gives a sound file again.
    defaults.setInteger(1, "firstTime");
    EXPECT_EQ(nlohmann::json::parse(readText(path)).at("firstTime"), 1);
    // Still one line, so the write after recovery logs nothing more.
    EXPECT_EQ(logged.lines.size(), 1U);
  }
}

// A plain file named "blocked" stands where the parent folder should be, so that folder cannot be
// created and every write fails.
TEST(DefaultsFile, AFileThatCannotBeWrittenIsLoggedAndSynchronizeSaysSo) {
  Scratch scratch;
  const fs::path blocked = scratch.path() / "blocked";
  std::ofstream(blocked) << "a file where a folder should be";
  Logged logged;
  desktop::DefaultsFile defaults((blocked / "d.json").string(), nullptr, logged.log());
  defaults.setInteger(1, "firstTime");
  EXPECT_EQ(defaults.integerForKey("firstTime"), 1);  // kept for this run
  // synchronize reports the failed write by returning false, while the value stays readable in
  // memory.
  EXPECT_FALSE(defaults.synchronize());
  EXPECT_FALSE(logged.lines.empty());
}

}  // namespace
}  // namespace desktop_test
