// The main of the desktop suites that need the private session: a Qt core
// application, and a loud failure when it runs outside that session.
#include <cstdio>
#include <cstdlib>

#include <QCoreApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  QCoreApplication qt(argc, argv);
  const bool listing = ::testing::GTEST_FLAG(list_tests);
  if (!listing && std::getenv("CALMORA_SESSION_DIR") == nullptr) {
    std::fprintf(stderr, "run this inside scripts/desktop-session.sh: it needs the private session bus\n");
    return 1;
  }
  return RUN_ALL_TESTS();
}
