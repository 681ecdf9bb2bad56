// The small services a program calls on besides its interface and run loop.
//
// Threads: every call here is made on the program's main thread, except
// DispatchQueue::async (from any thread) and what a backend documents below.
// Handlers a service calls back (notifications, completions) run on the main
// thread unless said otherwise.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform {

// The program's standard user defaults. Reads of a missing key give 0 / 0.0 /
// no string; reads of the standard defaults fall back to the global domain
// (platform/defaults_values.h holds the conversions every backend shares).
// The global "AppleInterfaceStyle" ("Dark" or missing) comes from the backend,
// which posts the distributed "AppleInterfaceThemeChangedNotification" when it
// changes.
class UserDefaults {
 public:
  virtual ~UserDefaults() = default;
  virtual std::int64_t integerForKey(const std::string& key) = 0;
  virtual void setInteger(std::int64_t value, const std::string& key) = 0;
  virtual float floatForKey(const std::string& key) = 0;
  virtual void setFloat(float value, const std::string& key) = 0;
  virtual std::optional<std::string> stringForKey(const std::string& key) = 0;
  virtual bool synchronize() = 0;
};

struct Notification {
  std::string name;
  std::optional<std::string> object;
};

// Notifications that cross between programs. An observer with an object hears
// only notifications carrying that object; without one, it hears every sender.
// Delivery is always asynchronous, on the observer's main thread, also to
// observers in the posting program itself.
class DistributedNotificationCenter {
 public:
  virtual ~DistributedNotificationCenter() = default;
  virtual void addObserver(const std::string& name, const std::optional<std::string>& object,
                           std::function<void(const Notification&)> handler) = 0;
  virtual void postNotification(const std::string& name, const std::optional<std::string>& object) = 0;
};

struct RunningApplication {
  std::optional<std::string> bundleIdentifier;
  std::int64_t processIdentifier = 0;
};

struct OpenConfiguration {
  // Variables added to the session's environment for the opened program; an
  // empty map adds nothing (the program still gets the display and the session
  // bus of the session). None: inherit the caller's environment.
  std::optional<std::map<std::string, std::string>> environment;
  bool promptsUserIfNeeded = false;
};

struct Error {
  std::string localizedDescription;
};

using OpenApplicationCompletion =
    std::function<void(const std::optional<RunningApplication>&, const std::optional<Error>&)>;

class Workspace {
 public:
  virtual ~Workspace() = default;
  virtual std::vector<RunningApplication> runningApplications() = 0;
  // Whether an application with exactly this bundle identifier runs now; one
  // without a bundle identifier never matches. The default scans
  // runningApplications(); a backend that can answer for one identifier
  // directly overrides it.
  virtual bool isApplicationRunning(const std::string& bundleIdentifier);
  // Hands a link to the system's default handler for its scheme.
  virtual bool openURL(const std::string& url) = 0;
  // Returns at once; the completion handler is called later, on a thread of
  // the platform's choosing: with the running program once it runs (also when
  // it ran already), or with an error when it cannot be found or started.
  virtual void openApplicationAtURL(const std::string& path, const OpenConfiguration& configuration,
                                    OpenApplicationCompletion completion) = 0;
};

// Workspace::isApplicationRunning, kept as the free function callers use.
bool isApplicationRunning(Workspace& workspace, const std::string& bundleIdentifier);

class Bundle {
 public:
  virtual ~Bundle() = default;
  virtual std::optional<std::string> bundleIdentifier() = 0;
  virtual std::string bundlePath() = 0;
  virtual std::optional<std::string> objectForInfoDictionaryKey(const std::string& key) = 0;
  virtual std::map<std::string, std::string> infoDictionary() = 0;
};

// Bundle and process information are read on the main thread; a backend may
// cache them.
class ProcessInfo {
 public:
  virtual ~ProcessInfo() = default;
  virtual std::string operatingSystemVersionString() = 0;
};

class Sound {
 public:
  virtual ~Sound() = default;
  virtual bool play() = 0;
  virtual bool isPlaying() const = 0;
};

// Registration of a login item by bundle identifier; the item is looked for
// inside the calling program's bundle (Contents/Library/LoginItems).
// Registering starts the item at once when it does not run; unregistering
// leaves a running item alone. Both return false on any failure.
class LoginItems {
 public:
  virtual ~LoginItems() = default;
  virtual bool setEnabled(const std::string& bundleIdentifier, bool enabled) = 0;
};

// The main queue runs its work on the main thread in the order it was queued;
// the global queue runs it on one background worker. async may be called from
// any thread.
class DispatchQueue {
 public:
  virtual ~DispatchQueue() = default;
  virtual void async(std::function<void()> work) = 0;
};

}  // namespace platform
