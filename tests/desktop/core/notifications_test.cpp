// Distributed notifications between two programs on the session bus.
#include <signal.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "desktop_session.h"

namespace desktop_test {
namespace {

TEST(Notifications, ReachAnotherProgramFilteredByObject) {
  Scratch scratch;
  const std::string name = "com.quorvel.test.Hello" + std::to_string(getpid());
  const fs::path self = makeBundle(scratch.path(), "Listener", "com.quorvel.test.Listener" + std::to_string(getpid()),
                                   "listener", "");
  const fs::path sender = makeBundle(scratch.path(), "Sender", "com.quorvel.test.Sender" + std::to_string(getpid()),
                                     "sender", standInExecutable());
  auto app = makeApplication(self);
  std::vector<std::string> fromMain;
  std::vector<std::string> fromAnyone;
  app->distributedCenter().addObserver(name, std::string("com.quorvel.Calmora-Simple"),
                                       [&](const platform::Notification& n) { fromMain.push_back(*n.object); });
  app->distributedCenter().addObserver(name, std::nullopt,
                                       [&](const platform::Notification& n) { fromAnyone.push_back(n.object.value_or("")); });
  pid_t started = 0;
  for (const char* object : {"someone.else", "com.quorvel.Calmora-Simple"}) {
    setenv("CALMORA_STAND_IN_POST", name.c_str(), 1);
    setenv("CALMORA_STAND_IN_OBJECT", object, 1);
    const std::size_t expected = fromAnyone.size() + 1;
    bool launched = false;
    app->sharedWorkspace().openApplicationAtURL(
        sender.string(), {}, [&](const std::optional<platform::RunningApplication>& a, const std::optional<platform::Error>&) {
          launched = a.has_value();
          if (a) started = static_cast<pid_t>(a->processIdentifier);
        });
    ASSERT_TRUE(waitUntil([&] { return launched; }, 10.0));
    EXPECT_TRUE(waitUntil([&] { return fromAnyone.size() >= expected; }, 5.0)) << "nothing arrived from " << object;
    kill(started, SIGKILL);
    ASSERT_TRUE(waitUntil([&] { return !platform::isApplicationRunning(app->sharedWorkspace(), "com.quorvel.test.Sender" + std::to_string(getpid())); }, 5.0));
  }
  unsetenv("CALMORA_STAND_IN_POST");
  unsetenv("CALMORA_STAND_IN_OBJECT");
  EXPECT_EQ(fromAnyone, (std::vector<std::string>{"someone.else", "com.quorvel.Calmora-Simple"}));
  EXPECT_EQ(fromMain, (std::vector<std::string>{"com.quorvel.Calmora-Simple"}));
}

}  // namespace
}  // namespace desktop_test
