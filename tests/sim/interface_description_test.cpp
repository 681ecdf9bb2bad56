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

std::string readFile(const fs::path& path) {
  std::ifstream in(path);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// A copy of the resources whose main description has one edit applied.
class BrokenResources {
 public:
  BrokenResources(const std::string& from, const std::string& to) {
    std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    for (char& c : name)
      if (!std::isalnum(static_cast<unsigned char>(c))) c = '-';
    dir_ = fs::temp_directory_path() / ("calmora-resources-" + std::to_string(::getpid()) + "-" + name);
    fs::remove_all(dir_);
    fs::copy(CALMORA_RESOURCES_DIR, dir_, fs::copy_options::recursive);
    const fs::path description = dir_ / "main" / "MainMenu.json";
    std::string text = readFile(description);
    const auto at = text.find(from);
    found_ = at != std::string::npos;
    if (found_) text.replace(at, from.size(), to);
    std::ofstream(description) << text;
  }
  ~BrokenResources() { fs::remove_all(dir_); }
  bool applied() const { return found_; }
  std::string dir() const { return dir_.string(); }

 private:
  fs::path dir_;
  bool found_ = false;
};

struct Fault {
  std::string name;
  std::string from;
  std::string to;
  std::string message;  // a regular expression
};

void PrintTo(const Fault& fault, std::ostream* out) { *out << fault.name; }

class RefusedDescription : public ::testing::TestWithParam<Fault> {};

TEST_P(RefusedDescription, StopsTheProgramWithAClearMessage) {
  const auto& c = GetParam();
  BrokenResources resources(c.from, c.to);
  ASSERT_TRUE(resources.applied()) << "the fixture's edit did not apply: " << c.from;
  sim::MachineOptions options = calmora_programs::machineOptions();
  options.resourcesDir = resources.dir();
  sim::ScenarioRunner runner(options);
  EXPECT_EQ(runner.run("launch main\nwait 1\n"), sim::ScenarioRunner::kScriptError);
  EXPECT_TRUE(std::regex_search(runner.error(), std::regex(c.message))) << runner.error();
  for (const auto& line : runner.trace()) EXPECT_EQ(line.find("alert"), std::string::npos) << "awakeFromNib ran: " << line;
}

INSTANTIATE_TEST_SUITE_P(
    Faults, RefusedDescription,
    ::testing::Values(
        Fault{"UnknownClass", R"("name": "passP", "class": "TextField")", R"("name": "passP", "class": "Textfield")",
              R"(^main: interface description MainMenu\.json: line \d+: object "passP": unknown class "Textfield"$)"},
        Fault{"SecureLabel", R"("name": "attention", "class": "Label",)", R"("name": "attention", "class": "Label", "secure": true,)",
              R"(line \d+: object "attention": only a TextField can be secure$)"},
        Fault{"SecureNotABoolean", R"("placeholder": "Password", "secure": true,)", R"("placeholder": "Password", "secure": 1,)",
              R"(line \d+: object "passP": "secure" must be true or false, not an integer$)"},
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
        Fault{"NotJson", R"("controllers": [)", R"("controllers": [[)", R"(MainMenu\.json: line 7: not valid JSON: expected ',' or '\]' in a list but found ':')"},
        // Every JSON fault is the loader's own refusal, with its line.
        Fault{"NumberOutOfRange", R"("tag": 1,)", R"("tag": 1e400,)",
              R"(^main: interface description MainMenu\.json: line \d+: not valid JSON: the number 1e400 is out of range$)"},
        Fault{"IntegerOutOfRange", R"("tag": 1,)", R"("tag": 99999999999999999999,)",
              R"(line \d+: not valid JSON: the integer 99999999999999999999 does not fit in 64 bits)"},
        Fault{"DuplicateKey", R"({"name": "sMenu", "class": "Menu")", R"({"name": "sMenu", "class": "Menu", "class": "Menu")",
              R"(line (\d+): not valid JSON: the key "class" is given twice in one object \(first on line \1\))"},
        Fault{"TooDeep", R"("objects": [)", "\"x\": " + std::string(70, '[') + std::string(70, ']') + R"(, "objects": [)",
              R"(line 7: not valid JSON: lists and objects nest deeper than 64)"},
        Fault{"UnknownDocumentKey", R"("objects": [)", R"("object": [], "objects": [)", R"(line 7: the document: unknown property "object")"},
        Fault{"NotUtf8", R"("title": "Unlock")", "\"title\": \"Unl\xC3\" \"ck\"", R"(line \d+: not valid JSON: a text is not well-formed UTF-8)"},
        // Menus: one holder each, never themselves.
        Fault{"MenuHoldsItself", R"({"name": "lockItem", "class": "MenuItem", "parent": "realMenu",)",
              R"({"name": "lockItem", "class": "MenuItem", "parent": "realMenu", "submenu": "realMenu",)",
              R"(line \d+: object "lockItem": the menu "realMenu" would hold itself as its own submenu)"},
        Fault{"MenuCycleThroughTwoMenus", R"("objects": [)",
              R"("objects": [{"name": "menuA", "class": "Menu"}, {"name": "menuB", "class": "Menu"},
                 {"name": "itemA", "class": "MenuItem", "parent": "menuA", "submenu": "menuB"},
                 {"name": "itemB", "class": "MenuItem", "parent": "menuB", "submenu": "menuA"},)",
              R"(line 9: object "itemB": the menu "menuA" would hold itself as its own submenu)"},
        Fault{"SubmenuOfTwoItems", R"({"name": "lockItem", "class": "MenuItem", "parent": "realMenu",)",
              R"({"name": "lockItem", "class": "MenuItem", "parent": "realMenu", "submenu": "supportMenu",)",
              R"(line \d+: object "hiden4": the menu "supportMenu" is already the submenu of "lockItem")"},
        // What the programs rely on.
        Fault{"NoApplicationDelegate", R"("applicationDelegate": "AppDelegate",)", "",
              R"(line 1: the document names no "applicationDelegate")"},
        Fault{"UnknownApplicationDelegate", R"("applicationDelegate": "AppDelegate",)", R"("applicationDelegate": "AppDelegat",)",
              R"(line 2: unknown application delegate "AppDelegat")"},
        Fault{"OutletFilledTwice", R"("outlets": ["AppDelegate.p6"])", R"("outlets": ["AppDelegate.p6", "AppDelegate.passP"])",
              R"(line \d+: object "p6": the outlet AppDelegate\.passP is already filled by "passP" \(line \d+\))"},
        Fault{"WindowWherePanelIsWanted", R"({"name": "p6Panel", "class": "Panel")", R"({"name": "p6Panel", "class": "Window")",
              R"(line \d+: object "p6Panel": a Window cannot fill the outlet AppDelegate\.p6Panel, which wants a Panel$)"},
        Fault{"PushButtonWhereCheckBoxIsWanted", R"({"name": "simpleB", "class": "CheckBox")", R"({"name": "simpleB", "class": "Button")",
              R"(line \d+: object "simpleB": a Button cannot fill the outlet AppDelegate\.simpleB, which wants a CheckBox$)"},
        Fault{"PasswordFieldOutsideTheLockedMenu", R"("name": "passP", "class": "TextField", "parent": "sMenu",)",
              R"("name": "passP", "class": "TextField",)",
              R"(object "passP" must lie in "sMenu" \(AppDelegate relies on it\))"},
        Fault{"UnlockButtonSendsSomethingElse", R"("action": "AppDelegate.unlockApp:")", R"("action": "AppDelegate.lockApp:")",
              R"(line \d+: object "enterB" must send AppDelegate\.unlockApp:, not AppDelegate\.lockApp: \(AppDelegate relies on it\))"},
        Fault{"TipsWindowWithoutDelegate", R"("title": "Calmora pro Tips", "delegate": "quorvelpanel",)", R"("title": "Calmora pro Tips",)",
              R"(line \d+: object "tipWindow" must have quorvelpanel as its delegate \(quorvelpanel relies on it\))"}),
    [](const ::testing::TestParamInfo<Fault>& param) { return param.param.name; });

TEST(RefusedDescription, ADuplicateNameIsReportedAtTheDuplicate) {
  BrokenResources resources(R"({"name": "p6Prompt")", R"({"name": "passP")");
  ASSERT_TRUE(resources.applied());
  sim::MachineOptions options = calmora_programs::machineOptions();
  options.resourcesDir = resources.dir();
  sim::ScenarioRunner runner(options);
  EXPECT_EQ(runner.run("launch main\n"), sim::ScenarioRunner::kScriptError);
  const std::string text = readFile(fs::path(resources.dir()) / "main" / "MainMenu.json");
  const auto lineOf = [&text](std::size_t at) {
    return 1 + static_cast<int>(std::count(text.begin(), text.begin() + static_cast<long>(at), '\n'));
  };
  const auto first = text.find(R"({"name": "passP")");
  const auto duplicate = text.find(R"({"name": "passP")", first + 1);
  ASSERT_NE(duplicate, std::string::npos);
  EXPECT_NE(runner.error().find(": line " + std::to_string(lineOf(duplicate)) + ": object \"passP\" is named twice (first on line " +
                                std::to_string(lineOf(first)) + ")"),
            std::string::npos)
      << runner.error();
}

TEST(RefusedDescription, NamesTheLineOfTheFaultyObject) {
  BrokenResources resources(R"("name": "enterB", "class": "Button")", R"("name": "enterB", "class": "Knob")");
  ASSERT_TRUE(resources.applied());
  const std::string text = readFile(fs::path(resources.dir()) / "main" / "MainMenu.json");
  const auto at = text.find("\"name\": \"enterB\"");
  const int line = 1 + static_cast<int>(std::count(text.begin(), text.begin() + static_cast<long>(at), '\n'));
  sim::MachineOptions options = calmora_programs::machineOptions();
  options.resourcesDir = resources.dir();
  sim::ScenarioRunner runner(options);
  runner.run("launch main\n");
  EXPECT_NE(runner.error().find("line " + std::to_string(line) + ": object \"enterB\""), std::string::npos)
      << runner.error();
}

}  // namespace
