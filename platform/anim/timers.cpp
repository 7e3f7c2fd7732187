#include "platform/anim/timers.hpp"

#include <algorithm>
#include <exception>

#include "platform/log/log.hpp"

namespace platform::anim {

struct TimerState {
  Timers* owner = nullptr;
  std::uint64_t id = 0;
  double delay = 0;
  int iterations = 1;  // <= 0: endless
  int count = 0;
  double due = 0;        // time of the next firing
  double fired_at = 0;   // scheduled time of the firing in progress
  double remaining = 0;  // while paused
  bool paused = false;
  bool cancelled = false;
  bool expired = false;
  bool firing = false;  // its callback is on the stack
  TimerFn fn;

  bool done() const { return cancelled || expired; }
};

namespace {

void default_error(const std::string& what) { log::debug("anim", "timer callback failed: " + what); }

// Counted from the due time so intervals keep their rhythm across frames; a
// timer that has fallen a whole interval behind starts afresh from now, so it
// fires once a frame at most and never in a burst after a stall.
double next_due(double due, double delay, double now) {
  const double next = due + delay;
  return next < now ? now + delay : next;
}

}  // namespace

// --- handle ---

bool TimerHandle::cancel() { return state_ && state_->owner && state_->owner->cancel(*state_); }
bool TimerHandle::pause() { return state_ && state_->owner && state_->owner->pause(*state_); }
bool TimerHandle::resume() { return state_ && state_->owner && state_->owner->resume(*state_); }
bool TimerHandle::is_expired() const { return !state_ || state_->done(); }
bool TimerHandle::is_paused() const { return state_ && state_->paused && !state_->done(); }
void TimerHandle::set_delay(double delay_ms) {
  if (state_ && state_->owner) state_->owner->set_delay(*state_, delay_ms);
}
double TimerHandle::delay() const { return state_ ? state_->delay : 0; }
int TimerHandle::count() const { return state_ ? state_->count : 0; }
int TimerHandle::iterations() const {
  if (!state_) return 0;
  return state_->iterations;
}
std::uint64_t TimerHandle::id() const { return state_ ? state_->id : 0; }

// --- timers ---

Timers::Timers() : on_error_(default_error) {}

Timers::~Timers() {
  for (auto& s : list_) {
    s->owner = nullptr;
    s->cancelled = true;
    s->fn = nullptr;
  }
}

TimerHandle Timers::perform_with_delay(double delay_ms, TimerFn fn, int iterations) {
  if (!fn) {
    log::debug("anim", "perform_with_delay: no callback");
    return {};
  }
  auto s = std::make_shared<TimerState>();
  s->owner = this;
  s->id = next_id_++;
  s->delay = std::max(0.0, delay_ms);
  s->iterations = iterations;
  s->due = now_ + s->delay;
  s->fn = std::move(fn);
  list_.push_back(s);
  return TimerHandle(std::move(s));
}

void Timers::update(double now_ms) {
  if (updating_) {
    log::debug("anim", "timers update called from a timer callback; ignored");
    return;
  }
  now_ = std::max(now_, now_ms);
  updating_ = true;
  // Timers made by the callbacks below land past `n` and wait for the next call.
  const std::size_t n = list_.size();
  for (std::size_t i = 0; i < n; ++i) {
    TimerState& s = *list_[i];  // the list only grows during the pass
    if (s.done() || s.paused || now_ < s.due) continue;
    ++s.count;
    TimerEvent event{s.count, TimerHandle(list_[i]), s.iterations > 0 && s.count >= s.iterations};
    if (event.last) {
      s.expired = true;
    } else {
      s.fired_at = s.due;
      s.due = next_due(s.due, s.delay, now_);
    }
    s.firing = true;
    try {
      s.fn(event);
    } catch (const std::exception& e) {
      report(e.what());
    } catch (...) {
      report("unknown exception");
    }
    s.firing = false;
  }
  updating_ = false;
  sweep();
}

void Timers::sweep() {
  if (sweeping_) return;
  sweeping_ = true;
  std::erase_if(list_, [this](const std::shared_ptr<TimerState>& s) {
    if (!s->done()) return false;
    if (s->fn && !s->firing) {
      graveyard_.push_back(std::move(s->fn));
      s->fn = nullptr;
    }
    return true;
  });
  cancelled_ = 0;
  sweeping_ = false;
  // The captures die once the list is whole: their destructors may make or
  // cancel timers.
  while (!graveyard_.empty()) {
    TimerFn fn = std::move(graveyard_.back());
    graveyard_.pop_back();
  }
}

void Timers::release(TimerState& s) {
  // Drops the captures now (they may hold the timer's owner) unless the
  // callback is the one running.
  if (!s.firing) s.fn = nullptr;
}

bool Timers::cancel(TimerState& s) {
  if (s.done()) return false;
  s.cancelled = true;
  s.paused = false;
  release(s);
  // Swept in bulk: erasing each one at once made tearing down many timers
  // quadratic.
  if (++cancelled_ * 2 > list_.size() && !updating_) sweep();
  return true;
}

bool Timers::pause(TimerState& s) {
  if (s.expired) {
    log::debug("anim", "WARNING: timer has already expired, not paused (timer " + std::to_string(s.id) + ")");
    return false;
  }
  if (s.cancelled || s.paused) return false;
  s.paused = true;
  s.remaining = std::max(0.0, s.due - now_);
  return true;
}

bool Timers::resume(TimerState& s) {
  if (s.done() || !s.paused) return false;
  s.paused = false;
  s.due = now_ + s.remaining;
  return true;
}

void Timers::set_delay(TimerState& s, double delay_ms) {
  s.delay = std::max(0.0, delay_ms);
  if (s.firing && !s.done()) {
    const double due = next_due(s.fired_at, s.delay, now_);
    if (s.paused)
      s.remaining = due - now_;
    else
      s.due = due;
  }
}

std::vector<TimerInfo> Timers::running() const {
  std::vector<TimerInfo> out;
  for (const auto& s : list_) {
    if (s->done()) continue;
    out.push_back({s->id, s->delay, s->iterations, s->count,
                   s->paused ? s->remaining : std::max(0.0, s->due - now_), s->paused});
  }
  return out;
}

std::size_t Timers::running_count() const {
  return static_cast<std::size_t>(
      std::count_if(list_.begin(), list_.end(), [](const auto& s) { return !s->done(); }));
}

void Timers::reset() {
  for (auto& s : list_) {
    s->cancelled = true;
    s->paused = false;
    release(*s);
  }
  if (!updating_) {
    list_.clear();
    cancelled_ = 0;
  }
  now_ = 0;
}

void Timers::set_error_handler(std::function<void(const std::string& what)> handler) {
  on_error_ = handler ? std::move(handler) : default_error;
}

void Timers::report(const std::string& what) {
  try {
    on_error_(what);
  } catch (...) {
    log::debug("anim", "timer error handler failed on: " + what);
  }
}

Timers& timers() {
  static Timers instance;
  return instance;
}

}  // namespace platform::anim
