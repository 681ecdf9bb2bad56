// The small services a program calls on besides its interface and run loop.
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
// no string; reads of the standard defaults fall back to the global domain.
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
  std::optional<std::map<std::string, std::string>> environment;  // none: inherit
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
  // Hands a link to the system's default handler for its scheme.
  virtual bool openURL(const std::string& url) = 0;
  // Returns at once; the completion handler is called later, on a thread of
  // the platform's choosing.
  virtual void openApplicationAtURL(const std::string& path, const OpenConfiguration& configuration,
                                    OpenApplicationCompletion completion) = 0;
};

// Whether an application with exactly this bundle identifier is among the
// running applications; one without a bundle identifier never matches.
bool isApplicationRunning(Workspace& workspace, const std::string& bundleIdentifier);

class Bundle {
 public:
  virtual ~Bundle() = default;
  virtual std::optional<std::string> bundleIdentifier() = 0;
  virtual std::string bundlePath() = 0;
  virtual std::optional<std::string> objectForInfoDictionaryKey(const std::string& key) = 0;
  virtual std::map<std::string, std::string> infoDictionary() = 0;
};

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

// Registration of a login item by bundle identifier. Registering starts the
// item at once when it does not run.
class LoginItems {
 public:
  virtual ~LoginItems() = default;
  virtual bool setEnabled(const std::string& bundleIdentifier, bool enabled) = 0;
};

class DispatchQueue {
 public:
  virtual ~DispatchQueue() = default;
  virtual void async(std::function<void()> work) = 0;
};

}  // namespace platform
