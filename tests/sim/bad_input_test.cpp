// What calmora-sim does with input a new user could easily give it: every
// case ends with a clear message and the right exit status, and a script that
// is refused runs nothing at all (its trace stays empty).
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

// Runs the simulator binary through the shell once per case and checks its exit status and its
// standard error. Each case writes its script into its own temporary directory. The command
// template's SIM, SCRIPT and OUT are then replaced by the binary path, that script file and a
// trace file in the same directory. Standard error is captured to a file and searched with the
// case's regular expression. When a case expects status 2 and a trace file exists, that trace must
// be empty, so a refused script has acted on nothing.
struct BadInput {
  std::string name;
  std::string script;   // written to a file, given as SCRIPT (or on standard input, see `command`)
  std::string command;  // how the tool is called; SIM and SCRIPT are replaced
  // The exit status the command must end with: the cases use 2 for refused input, 1 for a trace
  // that cannot be written and 0 for accepted input.
  int status;
  std::string message;  // a regular expression that standard error must hold
};

// gtest calls this to print a parameter, so a failing case shows only its name and not a script of
// 30 000 characters.
void PrintTo(const BadInput& c, std::ostream* out) { *out << c.name; }

// Reads in binary, so the bytes compare without newline translation; a file that cannot be opened
// reads as an empty string.
std::string readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The search resumes after the inserted text, so text in `to` is never replaced again. Example:
// replacing "SIM" in "SIM SCRIPT >OUT" with "/bin/sim" finds it at 0, then searches again from 8.
void replaceAll(std::string& text, const std::string& from, const std::string& to) {
  for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) text.replace(at, from.size(), to);
}

class CalmoraSimInput : public ::testing::TestWithParam<BadInput> {};

TEST_P(CalmoraSimInput, EndsWithAMessageAndItsStatus) {
  const auto& c = GetParam();
  // The process id and the case name keep concurrent runs and different cases from sharing files.
  const fs::path dir = fs::temp_directory_path() / ("calmora-bad-input-" + std::to_string(::getpid()) + "-" + c.name);
  fs::create_directories(dir);
  // Written in binary so a byte-order mark and newlines reach the tool unchanged; cases whose
  // command names no SCRIPT simply ignore the file.
  std::ofstream(dir / "script.scn", std::ios::binary) << c.script;
  // An empty command means the default call: the script file as argument, with standard output
  // (the trace) sent to OUT.
  std::string command = c.command.empty() ? "SIM SCRIPT >OUT" : c.command;
  replaceAll(command, "SIM", CALMORA_SIM_BINARY);
  replaceAll(command, "SCRIPT", (dir / "script.scn").string());
  replaceAll(command, "OUT", (dir / "out").string());
  // The parentheses run the command in a subshell, so its own redirections (closing or redirecting
  // stdin and stdout) apply inside it while the whole command's stderr goes to the err file.
  // std::system returns a wait status, which is decoded below.
  const int raw = std::system(("(" + command + ") 2>" + (dir / "err").string()).c_str());
  // A run ended by a signal fails here, before its status could be misread as an exit code.
  ASSERT_TRUE(WIFEXITED(raw)) << command;
  EXPECT_EQ(WEXITSTATUS(raw), c.status) << command;
  const std::string err = readFile(dir / "err");
  // regex_search matches anywhere, so patterns anchored with both ^ and $ must match the whole
  // error output, while the others only need to appear in it.
  EXPECT_TRUE(std::regex_search(err, std::regex(c.message))) << err;
  // OUT may not exist when the trace goes elsewhere, as with a closed stdout or /dev/full, so its
  // absence passes.
  if (c.status == 2 && fs::exists(dir / "out")) {
    EXPECT_EQ(readFile(dir / "out"), "") << "a refused script ran";
  }
  fs::remove_all(dir);
}

// 30 000 nines: a number far too long for any integer type.
const std::string kDigits(30'000, '9');
// The expected quoted form of a long word in messages: its first 24 characters, an ellipsis, then
// its full length in characters.
const std::string kLong = R"re("9{24}…\(30000 characters\)")re";

// Case names become test names, so each must be unique and made of letters and digits only.
INSTANTIATE_TEST_SUITE_P(
    Cases, CalmoraSimInput,
    ::testing::Values(
        // Numbers of any length are read without recursion and checked for range before anything runs.
        BadInput{"WaitOf30000Digits", "launch main\nwait " + kDigits + "\n", "", 2,
                 "^calmora-sim: line 2: " + kLong + " seconds: the machine's clock runs to 1000000000 seconds, no further\n$"},
        BadInput{"HexOf30001Digits", "keychain bytes " + std::string(30'001, 'a') + "\n", "", 2,
                 R"re(^calmora-sim: line 1: "a{24}…\(30001 characters\)" is not an even number of hex digits)re"},
        BadInput{"DefaultsOf30000Digits", "defaults K " + kDigits + "\n", "", 2,
                 "line 1: " + kLong + ": an integer must fit in 64 bits"},
        BadInput{"TagOf30000Digits", "launch main\nsend lockApp: tag=" + kDigits + "\n", "", 2,
                 "line 2: " + kLong + ": a tag must fit in 64 bits"},
        BadInput{"VolumeOf400Nines", "audio volume 0.5 " + std::string(400, '9') + "\n", "", 2,
                 R"re(^calmora-sim: line 1: a volume must be a decimal from 0.0 to 1.0, not "9{24}…\(400 characters\)"\n$)re"},
        BadInput{"LongWaitAfterLaunch", "launch main\nwait " + std::string(400, '9') + "\n", "", 2, "^calmora-sim: line 2: "},
        BadInput{"DefaultsPast64Bits", "defaults K 99999999999999999999\n", "", 2,
                 R"re(line 1: "99999999999999999999": an integer must fit in 64 bits \(-9223372036854775808 to 9223372036854775807\))re"},
        BadInput{"DecimalPastADouble", "defaults K 1" + std::string(400, '0') + ".5\n", "", 2,
                 "line 1: .*: a decimal must be a finite number"},
        BadInput{"TagPast64Bits", "send lockApp: tag=99999999999999999999\n", "", 2, "line 1: .*a tag must fit in 64 bits"},
        BadInput{"KeychainStatusPastAnOSStatus", "keychain unreadable 99999999999\n", "", 2,
                 "line 1: a keychain status is a non-zero integer that fits an OSStatus"},
        BadInput{"WaitPastTheClock", "wait 1\nwait 9223372036854\n", "", 2,
                 R"re(line 2: "9223372036854" seconds: the machine's clock runs to 1000000000 seconds)re"},
        BadInput{"WaitsThatAddUpPastTheClock", "wait 600000000\nwait 600000000\n", "", 2,
                 "line 2: the waits up to here take the clock past 1000000000 seconds, where the machine's clock stops"},
        BadInput{"TwentyDigitWait", "wait 99999999999999999999\n", "", 2, "line 1: .* seconds: the machine's clock runs to"},
        // A byte-order mark is no command.
        BadInput{"ByteOrderMark", "\xEF\xBB\xBF" "defaults K 1\n", "", 0, "^$"},
        // Scripts that cannot be read, traces that cannot be written.
        BadInput{"DirectoryAsScript", "", "SIM /tmp >OUT", 2, "^calmora-sim: cannot read /tmp: Is a directory\n$"},
        BadInput{"UnreadableScript", "", "SIM /proc/self/mem >OUT", 2,
                 "^calmora-sim: cannot read /proc/self/mem: Input/output error\n$"},
        BadInput{"MissingScript", "", "SIM /nonexistent/script.scn >OUT", 2,
                 "^calmora-sim: cannot read /nonexistent/script.scn: No such file or directory\n$"},
        BadInput{"ClosedStandardInput", "", "SIM - <&- >OUT", 2,
                 "^calmora-sim: cannot read the script from standard input: Bad file descriptor\n$"},
        BadInput{"DirectoryOnStandardInput", "", "SIM - </tmp >OUT", 2,
                 "^calmora-sim: cannot read the script from standard input: Is a directory\n$"},
        BadInput{"ClosedStandardOutput", "launch main\nwait 1\n", "SIM SCRIPT >&-", 1,
                 "^calmora-sim: cannot write the trace: standard output is closed\n$"},
        BadInput{"FullDisk", "launch main\nwait 60\n", "SIM SCRIPT >/dev/full", 1,
                 "^calmora-sim: cannot write the trace: No space left on device\n$"}),
    [](const ::testing::TestParamInfo<BadInput>& param) { return param.param.name; });

}  // namespace
