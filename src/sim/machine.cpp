/*
 * Runs the simulated machine. It installs the main and helper bundles from their info files and
 * starts each as a Process on the scheduler, with its own SimApplication. It keeps the state the
 * programs share through it: login items, defaults, keychain, appearance, notification observers
 * and a fixed list of other running applications. Calls that stand for a person's input first
 * check that the target exists and can be reached, throwing ScriptError otherwise, then run the
 * one-shot act hook. Clicks, answers, closes and sends are then queued on the owning program's run
 * loop. advance and settle drive the scheduler and turn a recorded failure into MachineFailure.
 */
#include "sim/machine.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "platform/info_file.h"
#include "sim/process.h"
#include "sim/sim_application.h"
#include "sim/sim_ui.h"

namespace sim {
namespace {

constexpr Micros kWorkspaceLaunchDelay = 200'000;  // a program opened through the workspace starts 0.200 s later
const char* const kMainBundlePath = "/Applications/Calmora pro.app";
const char* const kHelperBundlePath = "/Applications/Calmora pro.app/Contents/Library/LoginItems/Lumbrest.app";

// Rewraps an info-file error as MachineFailure, the same exception type checkFailure raises for a
// scheduler failure.
std::map<std::string, std::string> readInfo(const std::string& path) {
  try {
    return platform::readInfoFile(path);
  } catch (const platform::InfoFileError& error) {
    throw MachineFailure(error.what());
  }
}

// The sender of a `send` that no control of the interface carries.
class MadeUpSender : public platform::Object {
 public:
  // Answers tag and representedObject with exactly what send was given, so an action reading
  // either one sees the script's values.
  MadeUpSender(std::int64_t tag, std::optional<std::string> object) : tag_(tag), object_(std::move(object)) {}
  std::int64_t tag() const override { return tag_; }
  std::optional<std::string> representedObject() const override { return object_; }

 private:
  std::int64_t tag_;
  std::optional<std::string> object_;
};

// The window an object sits in (itself, for a window), or nullptr for one in a
// menu or an accessory view.
const SimWindow* windowOf(const platform::Object& object) {
  // Climbs parent links through SimNode. An object that is neither a window nor a SimNode, or a
  // node with no parent, ends the climb with nullptr.
  const platform::Object* current = &object;
  while (current != nullptr) {
    if (const auto* window = dynamic_cast<const SimWindow*>(current)) return window;
    const auto* node = dynamic_cast<const SimNode*>(current);
    current = node != nullptr ? node->parent : nullptr;
  }
  return nullptr;
}

// Only views and menu items are tested for hiding; every other object counts as not hidden.
bool isHidden(const platform::Object& object) {
  if (const auto* view = dynamic_cast<const platform::View*>(&object)) return view->isHidden();
  if (const auto* item = dynamic_cast<const platform::MenuItem*>(&object)) return item->isHidden();
  return false;
}

}  // namespace

// An info file without CFBundleIdentifier gives an empty identifier, which runningApplications
// reports as no identifier.
std::string ProgramBundle::bundleIdentifier() const {
  auto found = info.find("CFBundleIdentifier");
  return found == info.end() ? std::string() : found->second;
}

// Both info files are read here, before anything runs, so a missing or broken one throws from the
// constructor.
Machine::Machine(MachineOptions options) : options_(std::move(options)) {
  trace_.setKeepLines(options_.keepTrace);
  trace_.setSink(options_.traceSink);
  installBundles();
  // These entries come before the simulated programs in runningApplications, with pids fixed here
  // rather than taken from the counter.
  otherApplications_ = {
      {std::string("com.apple.finder"), 101},
      {std::nullopt, 118},  // a background process without a bundle identifier
      {std::string("com.apple.Safari"), 230},
  };
}

// Tracing is switched off before the kills, so anything traced while the processes end reaches
// neither the sink nor the kept lines.
Machine::~Machine() {
  trace_.setSink(nullptr);
  trace_.setKeepLines(false);
  for (Process* process : processes()) scheduler_.kill(*process);
}

// Runs the before-act hook at most once. It is moved out and cleared before the call, so a hook
// that acts again finds none, and a hook it sets waits for the next act.
void Machine::act() {
  if (!beforeAct_) return;
  auto hook = std::move(beforeAct_);
  beforeAct_ = nullptr;
  hook();
}

// The helper's path lies inside the main bundle's LoginItems folder, which is what
// setLoginItemEnabled requires of a login item.
void Machine::installBundles() {
  ProgramBundle main;
  main.processName = "main";
  main.path = kMainBundlePath;
  main.resourcesDir = options_.resourcesDir + "/main";
  main.info = readInfo(main.resourcesDir + "/Info.json");
  main.classes = options_.mainProgram.classes;
  main.entry = options_.mainProgram.entry;
  bundles_.push_back(std::move(main));

  ProgramBundle helper;
  helper.processName = "helper";
  helper.path = kHelperBundlePath;
  helper.resourcesDir = options_.resourcesDir + "/helper";
  helper.info = readInfo(helper.resourcesDir + "/Info.json");
  helper.classes = options_.helperProgram.classes;
  helper.entry = options_.helperProgram.entry;
  bundles_.push_back(std::move(helper));
}

// Only main and helper exist, and any other name is a script error. setBundleMissing and kill call
// this just to validate the name.
const ProgramBundle& Machine::bundle(const std::string& processName) const {
  for (const auto& bundle : bundles_)
    if (bundle.processName == processName) return bundle;
  throw ScriptError("no program is called \"" + processName + "\" (main or helper)");
}

void Machine::setBundleMissing(const std::string& processName, bool missing) {
  // Called only for its check, so an unknown name throws before the set changes.
  bundle(processName);
  if (missing) {
    // Only openApplication consults this set; launch, restart and setLoginItemEnabled still start
    // a bundle marked missing.
    missingBundles_.insert(processName);
  } else {
    missingBundles_.erase(processName);
  }
}

void Machine::checkFailure() const {
  if (scheduler_.failure()) throw MachineFailure(*scheduler_.failure());
}

void Machine::advance(Micros duration) {
  // Runs everything due up to now plus duration, then throws any recorded failure. settle passes
  // zero, so only work due now runs.
  scheduler_.driveUntil(now() + duration);
  checkFailure();
}

void Machine::settle() { advance(0); }

std::vector<Process*> Machine::processes() const {
  std::vector<Process*> list;
  for (const auto& entry : processes_) list.push_back(entry.second.get());
  // Sorted by pid, which follows start order, so kills, alert search and object lookup visit
  // programs in a repeatable order rather than the container's.
  std::sort(list.begin(), list.end(), [](Process* a, Process* b) { return a->pid() < b->pid(); });
  return list;
}

Process* Machine::running(const std::string& processName) const {
  auto found = processes_.find(processName);
  return found == processes_.end() ? nullptr : found->second.get();
}

Process& Machine::start(const ProgramBundle& bundle) {
  // Pids come from a counter, so a restarted program gets a new pid. openApplication relies on
  // this to tell an old requester from a new one.
  auto process = std::make_unique<Process>(bundle.processName, nextPid_++, [this](Process& p) { ended(p); });
  Process& ref = *process;
  ref.setApp(std::make_unique<SimApplication>(*this, ref, bundle));
  // Keyed by name, so each name has one entry; ended removes the entry only if it still holds this
  // very process.
  processes_[bundle.processName] = std::move(process);
  traceEvent("system", "start " + bundle.processName);
  SimApplication* app = &ref.app();
  const ProgramBundle* image = &bundle;
  // The entry runs inside the spawned process. The bundle pointer stays valid because bundles_ is
  // filled only in the constructor.
  scheduler_.spawn(ref, [app, image] {
    // A bundle without an entry fails when its process first runs, not when start is called.
    if (!image->entry) throw MachineFailure(image->processName + ": the machine was given no program to run");
    std::string programName = image->path;
    // argv holds the bundle path as argv[0] and then a null terminator, matching argc 1.
    char* argv[] = {programName.data(), nullptr};
    image->entry(*app, 1, argv);
  });
  return ref;
}

// Drops the program's notification observers so postNotification no longer queues work on it. The
// name's entry is removed only if it is this process, since a newer one may already hold the name.
void Machine::ended(Process& process) {
  SimApplication* app = &process.app();
  observers_.erase(std::remove_if(observers_.begin(), observers_.end(),
                                  [app](const Observer& observer) { return observer.app == app; }),
                   observers_.end());
  auto found = processes_.find(process.name());
  if (found != processes_.end() && found->second.get() == &process) processes_.erase(found);
}

void Machine::launch(const std::string& processName) {
  const ProgramBundle& image = bundle(processName);
  // act runs only after both checks pass, so a refused launch leaves the hook armed; kill follows
  // the same order.
  if (running(processName) != nullptr) throw ScriptError(processName + " is already running");
  act();
  start(image);
}

void Machine::kill(const std::string& processName) {
  bundle(processName);
  Process* process = running(processName);
  if (process == nullptr) throw ScriptError(processName + " is not running");
  act();
  traceEvent("system", "killed " + processName);
  scheduler_.kill(*process);
}

// Kills every program in pid order and clears the hover. It then starts each bundle whose
// identifier is a login item and that is not running.
void Machine::restart() {
  act();
  traceEvent("system", "restart");
  for (Process* process : processes()) {
    traceEvent("system", "killed " + process->name());
    scheduler_.kill(*process);
  }
  // Hover does not survive a restart; the script must put the pointer back on the status item.
  pointerOnStatusItem_ = false;
  for (const auto& image : bundles_)
    if (loginItems_.count(image.bundleIdentifier()) != 0 && running(image.processName) == nullptr) start(image);
}

std::vector<platform::RunningApplication> Machine::runningApplications() const {
  // Other applications come first, then the simulated programs in pid order. An empty identifier
  // becomes nullopt, like the bundle-less background process.
  std::vector<platform::RunningApplication> list = otherApplications_;
  for (Process* process : processes()) {
    const std::string id = process->app().bundle().bundleIdentifier();
    list.push_back({id.empty() ? std::nullopt : std::optional<std::string>(id), process->pid()});
  }
  return list;
}

bool Machine::setLoginItemEnabled(SimApplication& caller, const std::string& bundleIdentifier, bool enabled) {
  // The system looks for login items inside the caller's own bundle.
  const ProgramBundle* item = nullptr;
  // Prefix test by rfind at position 0. The main path plus /Contents/Library/LoginItems/ is a
  // prefix of the helper's path, so main can enable helper, while helper asking for itself finds
  // nothing.
  for (const auto& image : bundles_)
    if (image.bundleIdentifier() == bundleIdentifier &&
        image.path.rfind(caller.bundle().path + "/Contents/Library/LoginItems/", 0) == 0)
      item = &image;
  // When login items are set to fail or no bundle qualifies, the call is traced with false and
  // returns without touching loginItems_.
  const bool result = !loginItemsFail_ && item != nullptr;
  caller.trace("login-item " + quoted(bundleIdentifier) + (enabled ? " on " : " off ") + (result ? "true" : "false"));
  if (!result) return false;
  if (enabled) {
    loginItems_.insert(bundleIdentifier);
    // Enabling also starts the item at once if it is not running; disabling only unregisters it
    // and leaves a running item alone.
    if (running(item->processName) == nullptr) start(*item);
  } else {
    loginItems_.erase(bundleIdentifier);
  }
  return true;
}

void Machine::openApplication(SimApplication& caller, const std::string& path,
                              platform::OpenApplicationCompletion completion) {
  const std::string callerName = caller.process().name();
  const std::int64_t callerPid = caller.process().pid();
  // Trailing slashes are dropped, except a lone /, so a path given with a trailing slash still
  // matches the bundle path.
  std::string normalized = path;
  while (normalized.size() > 1 && normalized.back() == '/') normalized.pop_back();
  // The lookup runs at the delayed time, so a bundle marked missing, or a program started in
  // between, is seen as it is by then.
  scheduler_.post(Item{now() + kWorkspaceLaunchDelay, 0, nullptr, platform::kRunLoopCommonModes, nullptr,
                       [this, callerName, callerPid, normalized, completion] {
                         std::optional<platform::RunningApplication> launched;
                         std::optional<platform::Error> error;
                         const ProgramBundle* image = nullptr;
                         // The last bundle with this path wins, and a bundle marked missing counts
                         // as not found.
                         for (const auto& candidate : bundles_)
                           if (candidate.path == normalized && missingBundles_.count(candidate.processName) == 0)
                             image = &candidate;
                         if (image == nullptr) {
                           error = platform::Error{"The application \"" + normalized + "\" could not be found."};
                         } else {
                           // A running program is reused rather than started again, and its
                           // existing pid is reported.
                           Process* process = running(image->processName);
                           if (process == nullptr) process = &start(*image);
                           launched = platform::RunningApplication{image->bundleIdentifier(), process->pid()};
                         }
                         Process* requester = running(callerName);
                         // Only the same run of the caller gets the answer: a caller that ended,
                         // or was restarted with a new pid, gets none. The completion is queued on
                         // the caller's own run loop rather than called here.
                         if (requester == nullptr || requester->pid() != callerPid || !completion) return;
                         requester->app().schedule(0, [completion, launched, error] { completion(launched, error); });
                       }});
}

void Machine::addObserver(SimApplication& observer, const std::string& name, const std::optional<std::string>& object,
                          std::function<void(const platform::Notification&)> handler) {
  observers_.push_back(Observer{&observer, name, object, std::move(handler)});
}

void Machine::postNotification(const std::string& name, const std::optional<std::string>& object) {
  const platform::Notification notification{name, object};
  for (const auto& observer : observers_) {
    if (observer.name != name) continue;
    // An observer registered with an object hears only posts for that object; one registered with
    // nullopt hears every post of the name.
    if (observer.object && observer.object != object) continue;
    // Each handler is queued on its observer's application. The handler and notification are
    // copied, so later changes to observers_ do not touch a queued call.
    observer.app->schedule(0, [handler = observer.handler, notification] { handler(notification); });
  }
}

void Machine::setAppearance(Appearance appearance) {
  appearance_ = appearance;
  // Dark stores AppleInterfaceStyle in the global domain, which program defaults fall back on when
  // they read. Light removes the key rather than storing another value. Either way every observer
  // of the theme notification is told.
  if (appearance == Appearance::dark) {
    defaults_.global["AppleInterfaceStyle"] = std::string("Dark");
  } else {
    defaults_.global.erase("AppleInterfaceStyle");
  }
  postNotification("AppleInterfaceThemeChangedNotification", std::nullopt);
}

void Machine::setKeychainPassword(const platform::Bytes& bytes) {
  // Replaces rather than adds: every existing password item of the main bundle is removed first,
  // so exactly one remains.
  removeKeychainPassword();
  // The identifier's characters, without a terminating null, become the item's account bytes.
  const platform::Bytes identifier(kPasswordIdentifier, kPasswordIdentifier + std::char_traits<char>::length(kPasswordIdentifier));
  keychain_.items.push_back(
      KeychainItem{platform::KeychainItemAttributes{platform::kSecClassGenericPassword, identifier, identifier, kMainBundleId},
                   bytes});
}

void Machine::removeKeychainPassword() {
  const platform::Bytes identifier(kPasswordIdentifier, kPasswordIdentifier + std::char_traits<char>::length(kPasswordIdentifier));
  auto& items = keychain_.items;
  items.erase(std::remove_if(items.begin(), items.end(),
                             [&](const KeychainItem& item) {
                               // Only generic-password items with this account and the main
                               // bundle's service go; other items stay.
                               return item.secClass == platform::kSecClassGenericPassword && item.account == identifier &&
                                      item.service == kMainBundleId;
                             }),
              items.end());
}

std::optional<std::string> Machine::programInAlert() const {
  // Names the lowest-pid program that has an alert running; nullopt means no alert anywhere.
  for (Process* process : processes())
    if (!process->app().runningAlerts().empty()) return process->name();
  return std::nullopt;
}

platform::Object* Machine::findObject(const std::string& name, SimApplication** owner) const {
  // Searched in pid order: the first program with an object of this name owns it, and owner is
  // written only when something is found.
  for (Process* process : processes()) {
    const auto& objects = process->app().interface().objects;
    auto found = objects.find(name);
    if (found != objects.end()) {
      *owner = &process->app();
      return found->second.get();
    }
  }
  return nullptr;
}

void Machine::requireReachable(const platform::Object& object, SimApplication& owner) const {
  const std::string what = "\"" + object.name() + "\"";
  const platform::Object* current = &object;
  // While the owner runs an alert, only objects inside its topmost alert's accessory view can be
  // reached. The climb must meet that view before leaving the tree, and a hidden object on the way
  // blocks it.
  if (!owner.runningAlerts().empty()) {
    const platform::View* accessory = owner.runningAlerts().back()->accessory().get();
    for (;;) {
      if (current == accessory) return;
      if (isHidden(*current)) throw ScriptError(what + " is hidden");
      const auto* node = dynamic_cast<const SimNode*>(current);
      if (node == nullptr || node->parent == nullptr)
        throw ScriptError(what + " cannot be reached while an alert is running");
      current = node->parent;
    }
  }
  // Without an alert, the climb stops at the first menu or window: an open menu or a visible
  // window makes the object reachable. A closed submenu defers to its supermenu item, which is
  // checked in turn.
  for (;;) {
    if (isHidden(*current)) throw ScriptError(what + " is hidden");
    if (const auto* menu = dynamic_cast<const SimMenu*>(current)) {
      if (menu->isOpen()) return;
      if (menu->supermenuItem != nullptr) {
        current = menu->supermenuItem;
        continue;
      }
      throw ScriptError(what + " is in the menu " + menu->name() + ", which is not open");
    }
    if (const auto* window = dynamic_cast<const SimWindow*>(current)) {
      if (window->isVisible()) return;
      throw ScriptError(what + " is in the window " + window->name() + ", which is not shown");
    }
    const auto* node = dynamic_cast<const SimNode*>(current);
    if (node == nullptr || node->parent == nullptr) throw ScriptError(what + " is not on the screen now");
    current = node->parent;
  }
}

// Only records whether the pointer is on the status item; unlike the other inputs it runs no act
// hook.
void Machine::hover(bool on) { pointerOnStatusItem_ = on; }

void Machine::type(const std::string& outlet, const std::string& text) {
  SimApplication* owner = nullptr;
  auto* field = dynamic_cast<SimTextField*>(findObject(outlet, &owner));
  // A field that is not editable is reported as missing, with the same message as an unknown name.
  if (field == nullptr || !field->editable()) throw ScriptError("no text field is called \"" + outlet + "\"");
  requireReachable(*field, *owner);
  act();
  // Typing takes effect at once rather than being queued like a click.
  field->userType(text);
}

SimMenu* Machine::openStatusMenu() const {
  for (Process* process : processes())
    if (SimMenu* menu = process->app().openMenu()) return menu;
  return nullptr;
}

bool Machine::clickOnlyClosesMenu(const platform::Object& target) {
  // While a menu is open, a click anywhere outside it (a window included)
  // only ends the menu's tracking, as it does for a person.
  SimMenu* menu = openStatusMenu();
  // Applies only when a menu is open and the target lies in a window. The click is then spent on
  // closing the menu, and the target's action does not run.
  if (menu == nullptr || windowOf(target) == nullptr) return false;
  act();
  menu->cancelTracking();
  return true;
}

void Machine::click(const std::string& name) {
  SimApplication* owner = nullptr;
  platform::Object* object = findObject(name, &owner);
  if (object == nullptr) throw ScriptError("no control is called \"" + name + "\"");
  if (auto* button = dynamic_cast<SimButton*>(object)) {
    requireReachable(*button, *owner);
    if (clickOnlyClosesMenu(*button)) return;
    act();
    // A check box flips at once, before its action is queued, so the action sees the new state.
    if (button->isCheckBox()) button->userToggle();
    const platform::ActionTarget target = button->actionTarget();
    // A button without a target still toggles but sends nothing.
    if (target.target != nullptr)
      owner->schedule(0, [target, button] { target.target->perform(target.selector, button); });
    return;
  }
  if (auto* item = dynamic_cast<SimMenuItem*>(object)) {
    requireReachable(*item, *owner);
    act();
    const platform::ActionTarget target = item->actionTarget();
    // Closing the open menu is queued together with the action and happens first, in the same
    // call.
    owner->schedule(0, [owner, target, item] {
      if (SimMenu* menu = owner->openMenu()) menu->cancelTracking();
      if (target.target != nullptr) target.target->perform(target.selector, item);
    });
    return;
  }
  throw ScriptError("\"" + name + "\" is not a button, check box or menu item");
}

void Machine::escape() {
  for (Process* process : processes()) {
    // Only the first program in pid order with an open menu has it closed.
    if (SimMenu* menu = process->app().openMenu()) {
      act();
      menu->cancelTracking();
      return;
    }
  }
  throw ScriptError("no menu is open");
}

void Machine::answer(const std::string& title) {
  // Answers the topmost alert of the lowest-pid program that has one. Titles match exactly and the
  // press is queued by index: with Ok then Cancel, Cancel is index 1.
  for (Process* process : processes()) {
    auto& alerts = process->app().runningAlerts();
    if (alerts.empty()) continue;
    SimAlert* alert = alerts.back();
    const auto& buttons = alert->buttons();
    auto found = std::find(buttons.begin(), buttons.end(), title);
    if (found == buttons.end()) throw ScriptError("the running alert has no button \"" + title + "\"");
    const auto index = static_cast<std::size_t>(found - buttons.begin());
    act();
    process->app().schedule(0, [alert, index] { alert->press(index); });
    return;
  }
  throw ScriptError("no alert is running");
}

void Machine::close(const std::string& name) {
  SimApplication* owner = nullptr;
  auto* window = dynamic_cast<SimWindow*>(findObject(name, &owner));
  if (window == nullptr) throw ScriptError("no window is called \"" + name + "\"");
  if (!window->isVisible()) throw ScriptError("the window \"" + name + "\" is not shown");
  // Closing is refused for a hidden window or while its program runs an alert. If a menu is open,
  // the click only closes that menu.
  if (!owner->runningAlerts().empty()) throw ScriptError("\"" + name + "\" cannot be reached while an alert is running");
  if (clickOnlyClosesMenu(*window)) return;
  act();
  owner->schedule(0, [window] {
    // The delegate hears windowWillClose before the window itself closes.
    if (platform::Controller* delegate = window->delegate()) delegate->windowWillClose(window);
    window->userClose();
  });
}

void Machine::send(const std::string& action, std::optional<std::int64_t> tag, std::optional<std::string> object) {
  Process* main = running("main");
  if (main == nullptr) throw ScriptError("main is not running");
  SimApplication& app = main->app();
  // A control of the interface that sends this action (with this tag or object, when given).
  for (const auto& [name, candidate] : app.interface().objects) {
    platform::ActionTarget target;
    if (auto* control = dynamic_cast<platform::Control*>(candidate.get())) target = control->actionTarget();
    if (auto* item = dynamic_cast<platform::MenuItem*>(candidate.get())) target = item->actionTarget();
    if (target.target == nullptr || target.selector != action) continue;
    if (tag && candidate->tag() != *tag) continue;
    if (object && candidate->representedObject() != object) continue;
    // The shared_ptr keeps the sender alive until the queued action runs.
    std::shared_ptr<platform::Object> sender = candidate;
    act();
    app.schedule(0, [target, sender] { target.target->perform(target.selector, sender.get()); });
    return;
  }
  // With no matching control, the first controller that responds to the action gets a made-up
  // sender carrying the tag, or 0 when none is given, and the object.
  for (const auto& controller : app.interface().controllers) {
    if (!controller->respondsTo(action)) continue;
    auto sender = std::make_shared<MadeUpSender>(tag.value_or(0), object);
    act();
    platform::Controller* receiver = controller.get();
    app.schedule(0, [receiver, action, sender] { receiver->perform(action, sender.get()); });
    return;
  }
  throw ScriptError("no controller of main has the action \"" + action + "\"");
}

void Machine::post(const std::string& name, const std::string& object) {
  act();
  // Unlike setAppearance, a scripted post is traced and always names an object, so observers
  // waiting for that one object hear it.
  traceEvent("system", "post " + quoted(name) + " " + quoted(object));
  postNotification(name, object);
}

}  // namespace sim
