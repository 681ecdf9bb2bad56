// The two backends the contract suite holds to one behaviour. A case is a
// program body: it gets the platform as a program sees it, plus a clock and
// the means to keep a menu open or an alert running for a while, and each
// backend runs it its own way (the simulated machine in virtual time, the
// desktop core in real time with tolerances).
#pragma once

#include <functional>
#include <string>

#include "platform/application.h"

namespace contract {

class Context {
 public:
  virtual ~Context() = default;
  virtual platform::Application& app() = 0;
  // Seconds on the backend's clock.
  virtual double now() = 0;
  // As if one of the program's menus stayed open this long (event tracking).
  virtual void trackMenu(double seconds) = 0;
  // As if one of the program's alerts ran this long (modal).
  virtual void runAlert(double seconds) = 0;
  // How far a real-time measurement may stray (0 on the simulated machine).
  virtual double tolerance() const = 0;
  // The bundle identifier of the login item inside the program's bundle.
  virtual std::string helperIdentifier() const = 0;
  // A name no other test process uses at the same time on the same bus.
  virtual std::string unique(const std::string& base) const = 0;
};

using Body = std::function<void(Context&)>;

struct SimulatedMachine {
  static void run(const Body& body);
};

struct DesktopCore {
  static void run(const Body& body);
};

}  // namespace contract
