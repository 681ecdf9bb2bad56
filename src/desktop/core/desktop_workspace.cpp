/*
 * Answers which of the caller's related programs are running by asking the bus through runningPid,
 * hands links to xdg-open, and launches a bundle's executable detached. After a launch it polls
 * every 100 ms until the program's name shows up or the timeout passes. Completions are always
 * deferred to the main thread's event loop. polls_ holds the launches still waiting, so the
 * destructor can delete their timers.
 */
#include "desktop/core/desktop_workspace.h"

#include <unistd.h>

#include <memory>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMetaObject>
#include <QTimer>

#include "desktop/core/spawn.h"

namespace desktop {
namespace {

constexpr int kLaunchPollMs = 100;

// Calls the completion on the main thread after the current call returns.
void completeLater(platform::OpenApplicationCompletion completion, std::optional<platform::RunningApplication> launched,
                   std::optional<platform::Error> error) {
  // An empty completion is dropped here, so callers may pass none.
  if (!completion) return;
  // A zero-delay single shot on the application object defers the call, so the caller has returned
  // before its completion runs.
  QTimer::singleShot(0, QCoreApplication::instance(),
                     [completion = std::move(completion), launched, error] { completion(launched, error); });
}

}  // namespace

// known_ is built from own_, which works because own_ is declared before known_ and so is already
// set when relatedBundles reads it.
DesktopWorkspace::DesktopWorkspace(BusNames& names, BundleRecord own, Log log)
    : names_(names), own_(std::move(own)), known_(relatedBundles(own_)), log_(std::move(log)) {}

// Own process: both the canonical executable path and the identifier must match, so another bundle
// sharing the executable still goes to the bus.
std::optional<std::int64_t> DesktopWorkspace::runningPid(const BundleRecord& bundle) {
  // This program itself runs, whatever the bus says.
  if (canonicalPath(bundle.executable) == canonicalPath(ownExecutable()) &&
      bundle.bundleIdentifier() == own_.bundleIdentifier())
    return static_cast<std::int64_t>(getpid());
  return names_.runningPid(bundle.bundleIdentifier(), bundle.executable);
}

std::vector<platform::RunningApplication> DesktopWorkspace::runningApplications() {
  std::vector<platform::RunningApplication> list;
  for (const auto& [identifier, bundle] : known_)
    if (const auto pid = runningPid(bundle)) list.push_back({identifier, *pid});
  return list;
}

bool DesktopWorkspace::isApplicationRunning(const std::string& bundleIdentifier) {
  // An identifier not in known_ gives false even if a program of that name is on the bus.
  auto found = known_.find(bundleIdentifier);
  return found != known_.end() && runningPid(found->second).has_value();
}

bool DesktopWorkspace::openURL(const std::string& url) {
  if (url.empty()) return false;
  const std::string failure = spawnDetached("/usr/bin/xdg-open", {url}, {});
  if (failure.empty()) return true;
  log_("cannot open " + url + ": " + failure);
  return false;
}

void DesktopWorkspace::openApplicationAtURL(const std::string& path, const platform::OpenConfiguration& configuration,
                                            platform::OpenApplicationCompletion completion) {
  std::string problem;
  auto bundle = readBundle(path, &problem);
  if (!bundle) {
    completeLater(std::move(completion), std::nullopt,
                  platform::Error{"The application \"" + path + "\" could not be found. (" + problem + ")"});
    return;
  }
  const std::string identifier = bundle->bundleIdentifier();
  // emplace keeps any entry already known under this identifier; the bundle just read is still the
  // one launched and polled.
  known_.emplace(identifier, *bundle);
  // Already running: completes with its pid and starts nothing.
  if (const auto pid = runningPid(*bundle)) {
    completeLater(std::move(completion), platform::RunningApplication{identifier, *pid}, std::nullopt);
    return;
  }
  const std::string failure =
      spawnDetached(bundle->executable, {}, configuration.environment.value_or(std::map<std::string, std::string>{}));
  if (!failure.empty()) {
    completeLater(std::move(completion), std::nullopt,
                  platform::Error{"The application \"" + path + "\" could not be launched. (" + failure + ")"});
    return;
  }
  // Done when its name appears on the bus, held by the executable we started.
  auto* poll = new QTimer(QCoreApplication::instance());
  auto clock = std::make_shared<QElapsedTimer>();
  clock->start();
  poll->setInterval(kLaunchPollMs);
  QObject::connect(poll, &QTimer::timeout, poll, [this, poll, clock, record = *bundle, path, completion]() {
    std::optional<platform::RunningApplication> launched;
    std::optional<platform::Error> error;
    if (const auto pid = runningPid(record)) {
      launched = platform::RunningApplication{record.bundleIdentifier(), *pid};
    } else if (clock->elapsed() >= kLaunchTimeoutMs) {
      error = platform::Error{"The application \"" + path + "\" did not start within 10 seconds."};
    } else {
      return;
    }
    poll->stop();
    // Removed from polls_ before deleteLater, so the destructor never deletes a timer already
    // scheduled for deletion.
    polls_.erase(poll);
    poll->deleteLater();
    if (completion) completion(launched, error);
  });
  polls_.insert(poll);
  poll->start();
}

DesktopWorkspace::~DesktopWorkspace() {
  for (QTimer* poll : polls_) delete poll;
}

}  // namespace desktop
