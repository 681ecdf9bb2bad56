#include "desktop/core/desktop_run_loop.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>

#include "desktop/core/run_loop_modes.h"

namespace desktop {
namespace {

using Clock = std::chrono::steady_clock;

// The runOnce loops now running, innermost last.
std::vector<QEventLoop*>& runOnceLoops() {
  static std::vector<QEventLoop*> loops;
  return loops;
}

// A queued call delivered on the main thread (a block of the main queue, a
// sound's end, a completion) counts as one thing served. Qt D-Bus's own
// housekeeping calls do not: they are nothing a program waits for (a bus
// signal counts when the notification center delivers it).
class QueuedCallWatch : public QObject {
 public:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::MetaCall && std::strncmp(watched->metaObject()->className(), "QDBus", 5) != 0)
      DesktopRunLoop::served();
    return QObject::eventFilter(watched, event);
  }
};

}  // namespace

class DesktopTimer : public platform::Timer, public std::enable_shared_from_this<DesktopTimer> {
 public:
  DesktopTimer(DesktopRunLoop& loop, Clock::duration interval, platform::TimerHandler handler)
      : loop_(&loop), interval_(interval), start_(Clock::now()), handler_(std::move(handler)) {
    qtimer_.setSingleShot(true);
    qtimer_.setTimerType(Qt::PreciseTimer);
    QObject::connect(&qtimer_, &QTimer::timeout, [this] { due(); });
  }

  bool isValid() const override { return valid_; }

  void invalidate() override {
    if (!valid_) return;
    valid_ = false;
    held_ = false;
    qtimer_.stop();
    if (loop_ != nullptr) loop_->forget(this);  // may drop the loop's reference to us
  }

  void addModes(platform::ModeSet modes) { modes_ |= modes; }
  void detach() { loop_ = nullptr; }

  // Arms the Qt timer for the first tick of the grid after now.
  void armNext() {
    if (!valid_) return;
    const auto now = Clock::now();
    const auto ticks = (now - start_) / interval_ + 1;
    const auto next = start_ + ticks * interval_;
    const auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(next - now) + std::chrono::milliseconds(1);
    qtimer_.start(std::max<std::chrono::milliseconds>(wait, std::chrono::milliseconds(0)));
  }

  // Fires now if held back and the current mode lets it.
  void releaseIfHeld() {
    if (held_ && valid_ && !running_ && (modes_ & currentRunLoopMode()) != 0) {
      held_ = false;
      // Not from inside the pop that released it: as a tick of its own.
      QTimer::singleShot(0, &qtimer_, [self = shared_from_this()] { self->due(); });
    }
  }

 private:
  void due() {
    if (!valid_) return;
    if (running_) {  // never into its own handler: this tick is dropped
      armNext();
      return;
    }
    if ((modes_ & currentRunLoopMode()) == 0) {  // held back until its mode returns; fires once then
      held_ = true;
      return;
    }
    held_ = false;
    auto keep = shared_from_this();  // the handler may invalidate and drop the last reference
    running_ = true;
    handler_(*this);
    running_ = false;
    DesktopRunLoop::served();
    armNext();
  }

  DesktopRunLoop* loop_;
  Clock::duration interval_;
  Clock::time_point start_;
  platform::TimerHandler handler_;
  platform::ModeSet modes_ = platform::kDefaultRunLoopMode;
  QTimer qtimer_;
  bool valid_ = true;
  bool running_ = false;
  bool held_ = false;
};

DesktopRunLoop::DesktopRunLoop() {
  modeObserver_ = addRunLoopModeObserver([this] { releaseHeldTimers(); });
  servedFilter_ = new QueuedCallWatch;
  if (QCoreApplication* app = QCoreApplication::instance()) app->installEventFilter(servedFilter_);
}

DesktopRunLoop::~DesktopRunLoop() {
  removeRunLoopModeObserver(modeObserver_);
  if (QCoreApplication* app = QCoreApplication::instance()) app->removeEventFilter(servedFilter_);
  delete servedFilter_;
  for (const auto& timer : timers_) timer->detach();
}

platform::TimerRef DesktopRunLoop::scheduledRepeatingTimer(double intervalSeconds, platform::TimerHandler handler) {
  const auto interval = std::chrono::duration_cast<Clock::duration>(
      std::chrono::duration<double>(std::max(intervalSeconds, 0.001)));
  auto timer = std::make_shared<DesktopTimer>(*this, interval, std::move(handler));
  timers_.insert(timer);
  timer->armNext();
  return timer;
}

void DesktopRunLoop::addTimerForCommonModes(const platform::TimerRef& timer) {
  if (auto* ours = dynamic_cast<DesktopTimer*>(timer.get())) {
    ours->addModes(platform::kRunLoopCommonModes);
    ours->releaseIfHeld();
  }
}

void DesktopRunLoop::runUntilDate(double secondsFromNow) {
  RunLoopModeScope mode(platform::kDefaultRunLoopMode);
  QEventLoop loop;
  QTimer deadline;
  deadline.setSingleShot(true);
  deadline.setTimerType(Qt::PreciseTimer);
  QObject::connect(&deadline, &QTimer::timeout, &loop, &QEventLoop::quit);
  deadline.start(static_cast<int>(std::lround(std::max(0.0, secondsFromNow) * 1000.0)));
  loop.exec();
}

void DesktopRunLoop::runOnce() {
  RunLoopModeScope mode(platform::kDefaultRunLoopMode);
  QEventLoop loop;
  runOnceLoops().push_back(&loop);
  loop.exec();
  runOnceLoops().erase(std::find(runOnceLoops().begin(), runOnceLoops().end(), &loop));
}

void DesktopRunLoop::served() {
  if (!runOnceLoops().empty()) runOnceLoops().back()->quit();
}

void DesktopRunLoop::forget(DesktopTimer* timer) {
  for (auto it = timers_.begin(); it != timers_.end(); ++it) {
    if (it->get() != timer) continue;
    auto keep = *it;  // destroyed after the set lets go, not inside erase
    timers_.erase(it);
    return;
  }
}

void DesktopRunLoop::releaseHeldTimers() {
  const auto snapshot = timers_;
  for (const auto& timer : snapshot) timer->releaseIfHeld();
}

}  // namespace desktop
