// A faulty interface description is refused as a whole with a message naming
// the file, the line and the object; the program never half-starts.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include "scenario_fixture.h"

namespace {

namespace fs = std::filesystem;

// Checks that an interface description with one faulty edit stops the program before it does
// anything, with a precise message. BrokenResources copies the resources directory into a
// temporary one, edits the first match in main/MainMenu.json and deletes the copy when destroyed.
// Each test first checks applied(), so a fixture edit that no longer matches the description fails
// loudly instead of testing the unedited file. The runner must then return kMachineFailure with an
// error matching the case's pattern, and no trace line may mention an alert. A separate test works
// out the edited object's line from the file text.
std::string readFile(const fs::path& path) {
  std::ifstream in(path);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// A copy of the resources whose main description has one edit applied.
class BrokenResources {
 public:
  // A parameterized test's name holds a '/', and the characters it replaces are swapped for '-' so
  // the directory name stays one path component.
  BrokenResources(const std::string& from, const std::string& to) {
    std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    for (char& c : name)
      if (!std::isalnum(static_cast<unsigned char>(c))) c = '-';
    dir_ = fs::temp_directory_path() / ("calmora-resources-" + std::to_string(::getpid()) + "-" + name);
    // Clears leftovers of an earlier run with the same pid and name; fs::copy without an overwrite
    // option fails on files that already exist.
    fs::remove_all(dir_);
    fs::copy(CALMORA_RESOURCES_DIR, dir_, fs::copy_options::recursive);
    const fs::path description = dir_ / "main" / "MainMenu.json";
    std::string text = readFile(description);
    // Only the first occurrence is edited; when none is found the description is written back
    // unchanged and found_ stays false.
    const auto at = text.find(from);
    found_ = at != std::string::npos;
    if (found_) text.replace(at, from.size(), to);
    std::ofstream(description) << text;
  }
  // Removes the copy even when an assertion ends the test early.
  ~BrokenResources() { fs::remove_all(dir_); }
  bool applied() const { return found_; }
  std::string dir() const { return dir_.string(); }

 private:
  fs::path dir_;
  // True once the edit has been applied; tests must check it through applied() before trusting the
  // result.
  bool found_ = false;
};

struct Fault {
  // Becomes the test name suffix, so it must be unique and made of letters and digits.
  const char* name;
  const char* from;
  const char* to;
  const char* message;  // a regular expression
};

class RefusedDescription : public ::testing::TestWithParam<Fault> {};

TEST_P(RefusedDescription, StopsTheProgramWithAClearMessage) {
  const auto& c = GetParam();
  BrokenResources resources(c.from, c.to);
  ASSERT_TRUE(resources.applied()) << "the fixture's edit did not apply: " << c.from;
  // Starts from the programs' usual options, so only the resources directory differs from a normal
  // run.
  sim::MachineOptions options = calmora_programs::machineOptions();
  options.resourcesDir = resources.dir();
  sim::ScenarioRunner runner(options);
  // The script would launch main and let a second pass; the faulty description must stop it before
  // that.
  EXPECT_EQ(runner.run("launch main\nwait 1\n"), sim::ScenarioRunner::kMachineFailure);
  EXPECT_TRUE(std::regex_search(runner.error(), std::regex(c.message))) << runner.error();
  // A refused description must leave no trace line mentioning an alert, since an alert would mean
  // the interface's objects had been set up.
  for (const auto& line : runner.trace()) EXPECT_EQ(line.find("alert"), std::string::npos) << "awakeFromNib ran: " << line;
}

// Each case gives the exact text to find, its replacement and a regular expression for the error.
INSTANTIATE_TEST_SUITE_P(
    Faults, RefusedDescription,
    ::testing::Values(
        Fault{"UnknownClass", R"("name": "passP", "class": "TextField")", R"("name": "passP", "class": "Textfield")",
              R"(^main: interface description MainMenu\.json: line \d+: object "passP": unknown class "Textfield"$)"},
        Fault{"SecureLabel", R"("name": "attention", "class": "Label",)", R"("name": "attention", "class": "Label", "secure": true,)",
              R"(line \d+: object "attention": only a TextField can be secure$)"},
        Fault{"SecureNotABoolean", R"("placeholder": "Password", "secure": true,)", R"("placeholder": "Password", "secure": 1,)",
              R"(line \d+: object "passP": "secure" must be true or false$)"},
        Fault{"UnknownAction", R"("action": "AppDelegate.unlockApp:")", R"("action": "AppDelegate.unlokApp:")",
              R"(line \d+: object "enterB": AppDelegate has no action "unlokApp:")"},
        Fault{"UnknownOutlet", R"("outlets": ["AppDelegate.passP"])", R"("outlets": ["AppDelegate.passQ"])",
              R"(line \d+: object "passP": AppDelegate has no outlet "passQ")"},
        Fault{"WrongType", R"("outlets": ["AppDelegate.passP"])", R"("outlets": ["AppDelegate.passP", "AppDelegate.enterB"])",
              R"(object "passP": a TextField cannot fill the outlet AppDelegate\.enterB)"},
        Fault{"UnconnectedOutlet", R"(, "outlets": ["AppDelegate.turnningOffItem"])", "",
              R"(line \d+: controller "AppDelegate": outlets left unconnected: turnningOffItem)"},
        Fault{"UnknownController", R"({"name": "quorvelpanel", "class": "quorvelpanel"})",
              R"({"name": "quorvelpanel", "class": "supportPanel"})", R"(controller "quorvelpanel": unknown class "supportPanel")"},
        Fault{"ParentAfterChild", R"({"name": "sMenu", "class": "Menu")", R"({"name": "sMenuX", "class": "Menu")",
              R"(object "passP": its parent "sMenu" is not described before it)"},
        Fault{"NotJson", R"("controllers": [)", R"("controllers": [[)", R"(MainMenu\.json: (line \d+: )?not valid JSON)"}),
    [](const ::testing::TestParamInfo<Fault>& param) { return std::string(param.param.name); });

// Replaces the class of "enterB" with one that does not exist, then checks that the message names
// the line where that object is described.
TEST(RefusedDescription, NamesTheLineOfTheFaultyObject) {
  BrokenResources resources(R"("name": "enterB", "class": "Button")", R"("name": "enterB", "class": "Knob")");
  ASSERT_TRUE(resources.applied());
  const std::string text = readFile(fs::path(resources.dir()) / "main" / "MainMenu.json");
  const auto at = text.find("\"name\": \"enterB\"");
  const int line = 1 + static_cast<int>(std::count(text.begin(), text.begin() + static_cast<long>(at), '\n'));
  sim::MachineOptions options = calmora_programs::machineOptions();
  options.resourcesDir = resources.dir();
  sim::ScenarioRunner runner(options);
  // The status is not checked here; only the line number inside the error message matters.
  runner.run("launch main\n");
  EXPECT_NE(runner.error().find("line " + std::to_string(line) + ": object \"enterB\""), std::string::npos)
      << runner.error();
}

}  // namespace
