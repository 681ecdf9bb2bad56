// Links leave through xdg-open to the handler the session names; here a
// recording handler of the test's own, never a real browser or mail program.
#include <gtest/gtest.h>

#include "desktop_session.h"

namespace desktop_test {
namespace {

TEST(Links, OpenThroughTheSessionsHandlerForTheirScheme) {
  Scratch scratch;
  const fs::path record = scratch.path() / "opened";
  const fs::path handler = scratch.path() / "record-link";
  std::ofstream(handler) << "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" << record.string() << "'\n";
  fs::permissions(handler, fs::perms::owner_all);
  // The session's handlers: a desktop entry for both schemes, chosen in mimeapps.list.
  const fs::path applications = fs::path(std::getenv("XDG_DATA_HOME")) / "applications";
  fs::create_directories(applications);
  std::ofstream(applications / "calmora-record-link.desktop")
      << "[Desktop Entry]\nType=Application\nName=Record link\nExec=" << handler.string()
      << " %u\nMimeType=x-scheme-handler/https;x-scheme-handler/mailto;\nNoDisplay=true\n";
  std::ofstream(fs::path(std::getenv("XDG_CONFIG_HOME")) / "mimeapps.list")
      << "[Default Applications]\nx-scheme-handler/https=calmora-record-link.desktop\n"
         "x-scheme-handler/mailto=calmora-record-link.desktop\n";
  setenv("BROWSER", handler.c_str(), 1);  // what xdg-open falls back on without a desktop environment

  const fs::path self = makeBundle(scratch.path(), "Linker", "com.quorvel.test.Linker", "linker", "");
  auto app = makeApplication(self);
  const std::string web = "https://example.org/calmora?topic=a%20b&x=1";
  const std::string mail = "mailto:support@example.org?subject=Calmora%20pro";
  EXPECT_TRUE(app->sharedWorkspace().openURL(web));
  EXPECT_TRUE(app->sharedWorkspace().openURL(mail));
  EXPECT_FALSE(app->sharedWorkspace().openURL(""));
  ASSERT_TRUE(waitUntil(
      [&] {
        const std::string opened = readText(record);
        return opened.find(web) != std::string::npos && opened.find(mail) != std::string::npos;
      },
      10.0))
      << readText(record);
  unsetenv("BROWSER");
  fs::remove(applications / "calmora-record-link.desktop");
  fs::remove(fs::path(std::getenv("XDG_CONFIG_HOME")) / "mimeapps.list");
}

}  // namespace
}  // namespace desktop_test
