/*
 * Keeps the main thread's stack of modes and a map of observers keyed by growing ids; each push,
 * and each pop that removes a mode, notifies every observer.
 */
#include "desktop/core/run_loop_modes.h"

#include <map>
#include <vector>

namespace desktop {
namespace {

// Main thread only, like every caller: no lock.
std::vector<platform::ModeSet>& stack() {
  static std::vector<platform::ModeSet> modes;
  return modes;
}

std::map<int, std::function<void()>>& observers() {
  static std::map<int, std::function<void()>> list;
  return list;
}

void notifyObservers() {
  // Observers may add or remove observers while they run.
  const auto snapshot = observers();
  for (const auto& [id, observer] : snapshot)
    if (observers().count(id) != 0) observer();
}

}  // namespace

void pushRunLoopMode(platform::ModeSet mode) {
  stack().push_back(mode);
  notifyObservers();
}

void popRunLoopMode() {
  // Popping an empty stack does nothing and notifies nobody.
  if (stack().empty()) return;
  stack().pop_back();
  notifyObservers();
}

platform::ModeSet currentRunLoopMode() { return stack().empty() ? platform::kDefaultRunLoopMode : stack().back(); }

RunLoopModeScope::RunLoopModeScope(platform::ModeSet mode) { pushRunLoopMode(mode); }
RunLoopModeScope::~RunLoopModeScope() { popRunLoopMode(); }

int addRunLoopModeObserver(std::function<void()> observer) {
  // Ids start at 1 and only grow, so removing a stale id cannot remove a newer observer.
  static int nextId = 1;
  const int id = nextId++;
  observers()[id] = std::move(observer);
  return id;
}

void removeRunLoopModeObserver(int id) { observers().erase(id); }

}  // namespace desktop
