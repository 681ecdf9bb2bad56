// The keychain on a real Secret Service (gnome-keyring): what a person sees
// of the item, items that are not ours, a service that does not answer, calls
// from many threads, and a locked keyring.
#include <gio/gio.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include "../audio/session_tools.h"
#include "keychain_fixture.h"

extern char** environ;

namespace desktop::testing {
namespace {

using namespace platform;
using std::chrono::milliseconds;
using Clock = std::chrono::steady_clock;

// Each test gets its own keychain and service name, and any items it leaves under that name are
// removed afterwards.
class SecretService : public ::testing::Test {
 protected:
  void SetUp() override { requireKeyringSession(); }
  // Matches on the service alone, so it covers items with any account, such as the four thread
  // items; it keeps removing until remove stops reporting success, whatever error ends the loop.
  void TearDown() override {
    KeychainQuery everything;
    everything.attrService = service_;
    while (keychain_->remove(everything) == errSecSuccess) {
    }
  }
  // Empties data first, so a value from an earlier read can never satisfy a check after a call
  // that sets nothing.
  OSStatus read(const KeychainQuery& query, std::optional<Bytes>& data) {
    data.reset();
    return keychain_->copyMatching(forReading(query), &data);
  }

  std::unique_ptr<Keychain> keychain_ = keychain::makeKeychain();
  // Unique per fixture, so no test sees the items of another test or of an earlier run.
  const std::string service_ = uniqueService();
};

// These are the attributes the keychain stores for a generic password under this service, as the
// first test shows, so the lookup finds the same item a person would.
std::string lookupCommand(const std::string& service) {
  return "secret-tool lookup class genp generic com.quorvel.Calmora-pro account com.quorvel.Calmora-pro service " + service;
}

TEST_F(SecretService, APersonFindsTheItemByItsServiceInTheKeyring) {
  ASSERT_EQ(keychain_->add(withData(passwordQuery(service_), bytesOf("Grüße 1"))), errSecSuccess);
  EXPECT_EQ(runCommand(lookupCommand(service_)).output, "Grüße 1");
  // Stderr is merged in so the whole listing from the tool can be searched; the label and schema
  // lines are how the item appears to a person browsing the keyring.
  const std::string listing = runCommand("secret-tool search --all service " + service_ + " 2>&1").output;
  EXPECT_NE(listing.find("label = " + service_), std::string::npos) << listing;
  EXPECT_NE(listing.find("schema = com.quorvel.Calmora.GenericPassword"), std::string::npos) << listing;
}

// The item stored by secret-tool has the same attribute values but not the keychain's schema, so
// reads must not return it and removes must not touch it.
TEST_F(SecretService, ItemsOfAnotherSchemaAreNotOurs) {
  // Another program's item with the very same attributes.
  ASSERT_EQ(runCommand("printf other | secret-tool store --label=other class genp generic com.quorvel.Calmora-pro "
                       "account com.quorvel.Calmora-pro service " + service_)
                .status,
            0);
  std::optional<Bytes> data;
  EXPECT_EQ(read(passwordQuery(service_), data), errSecItemNotFound);
  ASSERT_EQ(keychain_->add(withData(passwordQuery(service_), bytesOf("ours"))), errSecSuccess);
  ASSERT_EQ(read(passwordQuery(service_), data), errSecSuccess);
  EXPECT_EQ(data, bytesOf("ours"));
  ASSERT_EQ(keychain_->remove(passwordQuery(service_)), errSecSuccess);
  // The other program's item is still there.
  EXPECT_EQ(runCommand("secret-tool lookup service " + service_).output, "other");
  // TearDown goes through the keychain, which does not see this item, so it is cleared here by its
  // attributes.
  runCommand("secret-tool clear service " + service_);
}

// Asks the bus for the process ID of whoever owns the Secret Service name; awk keeps the second
// field of the reply, which is the number.
std::string secretServicePid() {
  return runCommand("dbus-send --session --print-reply=literal --dest=org.freedesktop.DBus /org/freedesktop/DBus "
                    "org.freedesktop.DBus.GetConnectionUnixProcessID string:org.freedesktop.secrets | awk '{print $2}'")
      .output;
}

TEST_F(SecretService, AServiceThatDoesNotAnswerIsAnErrorWithinASecond) {
  ASSERT_EQ(keychain_->add(withData(passwordQuery(service_), bytesOf("pw"))), errSecSuccess);
  std::string pid = secretServicePid();
  // Trims the trailing newline and spaces, so "1234\n" becomes "1234"; an empty output gives npos
  // + 1, which is 0, so the string stays empty and the next check fails.
  pid.erase(pid.find_last_not_of("\n ") + 1);
  ASSERT_FALSE(pid.empty());
  // SIGSTOP freezes the daemon without closing its bus connection, so calls reach it and get no
  // answer, and the keychain must give up on its own.
  ASSERT_EQ(runCommand("kill -STOP " + pid).status, 0);
  std::optional<Bytes> data;
  // Two reads in a row, so a second call to the same frozen service is held to the same limit as
  // the first.
  for (int call = 0; call < 2; ++call) {
    const auto start = Clock::now();
    EXPECT_EQ(read(passwordQuery(service_), data), keychain::errSecNotAvailable);
    EXPECT_LT(Clock::now() - start, milliseconds(1000));
  }
  const auto start = Clock::now();
  // The empty query passed with the data is the set of changes, so only the secret is replaced.
  EXPECT_EQ(keychain_->update(passwordQuery(service_), withData({}, bytesOf("x"))), keychain::errSecNotAvailable);
  EXPECT_LT(Clock::now() - start, milliseconds(1000));
  ASSERT_EQ(runCommand("kill -CONT " + pid).status, 0);
  // Once resumed, the service may take a moment to answer again; the retry shows that the keychain
  // recovers and that the stored password survived.
  EXPECT_TRUE(eventually([&] { return read(passwordQuery(service_), data) == errSecSuccess; }));
  EXPECT_EQ(data, bytesOf("pw"));
}

TEST_F(SecretService, CallsFromSeveralThreadsAtOnce) {
  std::vector<std::thread> threads;
  // One counter per thread, each written only by its own thread, so no lock is needed; join below
  // orders those writes before the comparison.
  std::vector<int> failures(4, 0);
  for (int t = 0; t < 4; ++t) {
    // t is captured by value because the loop moves on while the thread runs.
    threads.emplace_back([&, t] {
      // A distinct account per thread keeps the four items apart under one service.
      const KeychainQuery query = passwordQuery(service_, "thread " + std::to_string(t));
      if (keychain_->add(withData(query, bytesOf("0"))) != errSecSuccess) ++failures[t];
      for (int round = 1; round <= 10; ++round) {
        if (keychain_->update(query, withData({}, bytesOf(std::to_string(round)))) != errSecSuccess) ++failures[t];
        std::optional<Bytes> data;
        // Reading back after each update catches a write that was lost or overwritten by another
        // thread's call.
        if (keychain_->copyMatching(forReading(query), &data) != errSecSuccess || data != bytesOf(std::to_string(round)))
          ++failures[t];
      }
    });
  }
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(failures, std::vector<int>(4, 0));
}

// Watches the bus for anything that would put a password prompt on the screen.
class PromptWatch {
 public:
  // Starts dbus-monitor with its output sent to a file in the runtime directory and its errors
  // discarded; the two rules select calls on the Prompt interface and Unlock calls on the Service.
  PromptWatch() {
    path_ = environment("XDG_RUNTIME_DIR").value_or("/tmp") + "/prompt-watch.txt";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, path_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const char* argv[] = {"dbus-monitor", "--session",
                          "type=method_call,interface=org.freedesktop.Secret.Prompt",
                          "type=method_call,interface=org.freedesktop.Secret.Service,member=Unlock", nullptr};
    // environ passes this process's environment, so the monitor joins the same session bus.
    EXPECT_EQ(posix_spawnp(&pid_, "dbus-monitor", &actions, nullptr, const_cast<char**>(argv), environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    // The monitor is listening once the bus has taken its name away again.
    EXPECT_TRUE(eventually([&] { return text().find("NameLost") != std::string::npos; }));
  }
  // SIGTERM stops the monitor and waitpid reaps it, so no process outlives the watch.
  ~PromptWatch() {
    ::kill(pid_, SIGTERM);
    ::waitpid(pid_, nullptr, 0);
  }
  // Rereads the whole file on every call, so it sees whatever the monitor has written so far.
  std::string text() const {
    std::ifstream in(path_);
    std::stringstream all;
    all << in.rdbuf();
    return all.str();
  }
  bool sawPrompt() const {
    const std::string seen = text();
    return seen.find("member=Prompt") != std::string::npos || seen.find("member=Unlock") != std::string::npos;
  }

 private:
  std::string path_;
  pid_t pid_ = 0;
};

// Makes one blocking call with a five-second timeout and returns the reply, which the caller owns
// and must unref; on error the reply is null and the test is marked failed.
GVariant* callSecretService(const char* path, const char* interface, const char* method, GVariant* arguments) {
  GError* error = nullptr;
  GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error);
  EXPECT_EQ(error, nullptr);
  GVariant* reply = g_dbus_connection_call_sync(bus, "org.freedesktop.secrets", path, interface, method, arguments, nullptr,
                                                G_DBUS_CALL_FLAGS_NONE, 5000, nullptr, &error);
  EXPECT_EQ(error, nullptr) << method << ": " << (error != nullptr ? error->message : "");
  if (error != nullptr) g_error_free(error);
  g_object_unref(bus);
  return reply;
}

constexpr const char* kLogin = "/org/freedesktop/secrets/collection/login";

void lockLoginCollection() {
  // The null entry ends the array that (^ao) turns into a list of object paths.
  const char* paths[] = {kLogin, nullptr};
  GVariant* reply = callSecretService("/org/freedesktop/secrets", "org.freedesktop.Secret.Service", "Lock",
                                      g_variant_new("(^ao)", paths));
  if (reply != nullptr) g_variant_unref(reply);
}

// As the person at the machine would with the keyring's password, but without
// a prompt: gnome-keyring's own interface for that.
void unlockLoginCollection(const std::string& password) {
  // A plain session carries secrets unencrypted, so the password bytes can be sent as they are.
  GVariant* opened = callSecretService("/org/freedesktop/secrets", "org.freedesktop.Secret.Service", "OpenSession",
                                       g_variant_new("(sv)", "plain", g_variant_new_string("")));
  ASSERT_NE(opened, nullptr);
  const gchar* session = nullptr;
  GVariant* output = nullptr;
  // &o borrows the session path from inside opened, so opened is unreffed only at the end, after
  // the secret that uses the path has been built.
  g_variant_get(opened, "(v&o)", &output, &session);
  // The secret struct holds the session, empty parameters, the password bytes and their content
  // type.
  GVariant* secret = g_variant_new(
      "(o@ay@ays)", session, g_variant_new_fixed_array(G_VARIANT_TYPE_BYTE, "", 0, 1),
      g_variant_new_fixed_array(G_VARIANT_TYPE_BYTE, password.data(), password.size(), 1), "text/plain");
  GVariant* reply = callSecretService("/org/freedesktop/secrets", "org.gnome.keyring.InternalUnsupportedGuiltRiddenInterface",
                                      "UnlockWithMasterPassword", g_variant_new("(o@(oayays))", kLogin, secret));
  if (reply != nullptr) g_variant_unref(reply);
  g_variant_unref(output);
  g_variant_unref(opened);
}

// Every operation on a locked collection returns an error of its own, never item-not-found, and
// answers without asking anyone for the password.
TEST_F(SecretService, ALockedKeyringIsNeverNoPasswordAndNeverPrompts) {
  ASSERT_EQ(keychain_->add(withData(passwordQuery(service_), bytesOf("stored"))), errSecSuccess);
  // The watch starts before the lock, so any prompt caused by the calls below is recorded.
  PromptWatch watch;
  lockLoginCollection();

  std::optional<Bytes> data;
  const auto start = Clock::now();
  EXPECT_EQ(read(passwordQuery(service_), data), errSecInteractionNotAllowed);
  EXPECT_LT(Clock::now() - start, milliseconds(500)) << "a locked keyring answers at once";
  EXPECT_FALSE(data.has_value());
  EXPECT_EQ(keychain_->update(passwordQuery(service_), withData({}, bytesOf("x"))), errSecInteractionNotAllowed);
  EXPECT_EQ(keychain_->remove(passwordQuery(service_)), errSecInteractionNotAllowed);
  EXPECT_EQ(keychain_->add(withData(passwordQuery(service_), bytesOf("x"))), errSecInteractionNotAllowed);
  // Nothing stored under this service, but the collection a password would be
  // in is locked: that is no proof of "no password" either.
  EXPECT_EQ(read(passwordQuery(service_ + ".never"), data), errSecInteractionNotAllowed);
  EXPECT_EQ(keychain_->add(withData(passwordQuery(service_ + ".new"), bytesOf("x"))), errSecInteractionNotAllowed);

  EXPECT_FALSE(watch.sawPrompt()) << watch.text();
  // The watch does see a prompt when a program asks for one.
  runCommand(lookupCommand(service_) + " 2>/dev/null");
  EXPECT_TRUE(eventually([&] { return watch.sawPrompt(); })) << "the prompt watch saw nothing: " << watch.text();

  // With the collection unlocked, the item added at the start reads back unchanged.
  unlockLoginCollection(*environment("CALMORA_KEYRING_PASSWORD"));
  ASSERT_EQ(read(passwordQuery(service_), data), errSecSuccess);
  EXPECT_EQ(data, bytesOf("stored"));
}

}  // namespace
}  // namespace desktop::testing
