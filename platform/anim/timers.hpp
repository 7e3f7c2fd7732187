#pragma once
// Timers stepped by the frame clock. No timer reads a clock of its own: the
// main loop calls update(now_ms) once a frame, and a timer's time is the time
// of the last update (0 before the first one).
//
// Rules callers rely on:
// - a timer made during update() never fires in that same call, so a 0 ms
//   timer always fires on a later frame;
// - a timer fires at most once per update(), however far behind it is;
// - on the last firing the timer is expired and out of the running list
//   before its callback runs;
// - callbacks may make and cancel timers, cancel themselves and destroy
//   whatever owns them; an exception thrown by one goes to the error handler
//   and the next callback still runs.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform::anim {

class Timers;
struct TimerState;

class TimerHandle {
 public:
  TimerHandle() = default;
  explicit operator bool() const { return state_ != nullptr; }

  // Stops the timer for good; its callback never runs again. False when it
  // had already expired or been cancelled.
  bool cancel();
  // Keeps the remaining time. An expired timer is skipped with a warning line.
  bool pause();
  bool resume();
  // Fired for the last time (or cancelled).
  bool is_expired() const;
  bool is_paused() const;
  // The interval between firings from the next one scheduled on; called from
  // the timer's own callback it sets the wait before the following firing.
  void set_delay(double delay_ms);
  double delay() const;
  // Firings so far.
  int count() const;
  // As given: 0 or -1 means endless.
  int iterations() const;
  std::uint64_t id() const;

  friend bool operator==(const TimerHandle& a, const TimerHandle& b) { return a.state_ == b.state_; }

 private:
  friend class Timers;
  explicit TimerHandle(std::shared_ptr<TimerState> s) : state_(std::move(s)) {}
  std::shared_ptr<TimerState> state_;
};

struct TimerEvent {
  int count = 0;  // this firing's number, from 1
  TimerHandle handle;
  bool last = false;  // no firing follows this one
};

using TimerFn = std::function<void(TimerEvent&)>;

// One line of the debug listing.
struct TimerInfo {
  std::uint64_t id = 0;
  double delay = 0;
  int iterations = 1;
  int count = 0;
  double remaining = 0;  // ms until the next firing
  bool paused = false;
};

class Timers {
 public:
  Timers();
  ~Timers();
  Timers(const Timers&) = delete;
  Timers& operator=(const Timers&) = delete;

  // Fires `fn` after `delay_ms`, `iterations` times (0 or -1: until
  // cancelled). A callback-less timer is refused: empty handle, debug line.
  TimerHandle perform_with_delay(double delay_ms, TimerFn fn, int iterations = 1);

  void update(double now_ms);
  double now() const { return now_; }

  // Timers that will still fire (paused ones included).
  std::vector<TimerInfo> running() const;
  std::size_t running_count() const;

  // Cancels every timer without firing any and sets the time back to 0.
  void reset();

  // Receives what a callback threw; by default a debug line.
  void set_error_handler(std::function<void(const std::string& what)> handler);

 private:
  friend class TimerHandle;
  bool cancel(TimerState& s);
  bool pause(TimerState& s);
  bool resume(TimerState& s);
  void set_delay(TimerState& s, double delay_ms);
  void release(TimerState& s);
  void sweep();
  void report(const std::string& what);

  std::vector<std::shared_ptr<TimerState>> list_;
  std::function<void(const std::string&)> on_error_;
  double now_ = 0;
  std::uint64_t next_id_ = 1;
  std::size_t cancelled_ = 0;  // cancelled since the last sweep
  std::vector<TimerFn> graveyard_;
  bool updating_ = false;
  bool sweeping_ = false;
};

// The timers the main loop steps.
Timers& timers();

}  // namespace platform::anim
