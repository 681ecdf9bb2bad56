// The operating system's version text from os-release and the kernel.
#include <gtest/gtest.h>

#include "desktop/core/process_info.h"

namespace {

TEST(OperatingSystemVersion, ReadsThePrettyNameAndTheKernel) {
  struct Case {
    const char* osRelease;
    const char* kernel;
    const char* text;
  };
  const Case cases[] = {
      {"PRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\nNAME=\"Debian GNU/Linux\"\n", "6.1.0-18-amd64",
       "Debian GNU/Linux 12 (bookworm) (Linux 6.1.0-18-amd64)"},
      {"NAME='Fedora Linux'\n", "6.8.5", "Fedora Linux (Linux 6.8.5)"},
      {"NAME=Arch\nPRETTY_NAME=\"Arch \\\"Linux\\\"\"\n", "", "Arch \"Linux\""},
      {"", "5.10.0", "Linux (Linux 5.10.0)"},
  };
  for (const auto& c : cases) EXPECT_EQ(desktop::operatingSystemVersionText(c.osRelease, c.kernel), c.text);
}

TEST(OperatingSystemVersion, TheRunningSystemNamesItself) {
  const std::string text = desktop::LinuxProcessInfo().operatingSystemVersionString();
  EXPECT_NE(text.find("(Linux "), std::string::npos) << text;
}

}  // namespace
