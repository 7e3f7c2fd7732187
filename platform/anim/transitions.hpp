#pragma once
// Transitions of numeric properties of any Animatable (display nodes, plain
// game objects), stepped by the frame clock like the timers.
//
// Rules callers rely on:
// - start values are read when the delay has elapsed (on_start fires then);
// - the last frame sets exactly the end value;
// - cancel leaves the values where they are and never calls on_complete;
// - on_complete runs once, after the transition has left the running list,
//   so it may start another, cancel others, or see is_running() == false;
// - a target that has gone away ends its transition quietly.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/anim/animatable.hpp"
#include "platform/anim/easing.hpp"

namespace platform::anim {

using TransitionCallback = std::function<void(const std::shared_ptr<Animatable>& target)>;

struct TransitionParams {
  double time = 500;  // ms
  double delay = 0;   // ms
  // The empty braces let callers name only the fields they set without
  // -Wmissing-field-initializers.
  Easing easing{};      // a registry name or a function; linear when empty
  int iterations = 1;   // 0 or -1: for ever
  std::string tag{};    // lets an owner pause, resume or cancel its own set
  // Properties and their end values (start values for from()).
  std::vector<std::pair<std::string, double>> props{};
  TransitionCallback on_start{};
  TransitionCallback on_complete{};
  // When an iteration ends and another follows (once per update, also when
  // a stall skipped several).
  TransitionCallback on_repeat{};
};

class Transitions;
struct TransitionState;

class TransitionHandle {
 public:
  TransitionHandle() = default;
  explicit operator bool() const { return state_ != nullptr; }

  // False when it had already ended.
  bool cancel();
  bool pause();
  bool resume();
  // Not yet completed or cancelled (waiting for its delay and paused count).
  bool is_running() const;
  bool is_paused() const;

  friend bool operator==(const TransitionHandle& a, const TransitionHandle& b) {
    return a.state_ == b.state_;
  }

 private:
  friend class Transitions;
  explicit TransitionHandle(std::shared_ptr<TransitionState> s) : state_(std::move(s)) {}
  std::shared_ptr<TransitionState> state_;
};

class Transitions {
 public:
  Transitions();
  ~Transitions();
  Transitions(const Transitions&) = delete;
  Transitions& operator=(const Transitions&) = delete;

  // Animates the properties from their current values to the given ones.
  TransitionHandle to(std::weak_ptr<Animatable> target, TransitionParams params);
  // Sets the properties to the given values and animates back to the values
  // they had when the transition began.
  TransitionHandle from(std::weak_ptr<Animatable> target, TransitionParams params);

  void update(double now_ms);
  double now() const { return now_; }

  // Every running transition of the target; the count affected.
  int cancel(const Animatable& target);
  int pause(const Animatable& target);
  int resume(const Animatable& target);
  // Every running transition started with this tag.
  int cancel_tag(std::string_view tag);
  int pause_tag(std::string_view tag);
  int resume_tag(std::string_view tag);

  std::size_t running_count() const;
  // Cancels everything and sets the time back to 0.
  void reset();

  // Receives what a callback or an easing threw; by default a debug line.
  void set_error_handler(std::function<void(const std::string& what)> handler);

 private:
  friend class TransitionHandle;
  TransitionHandle start(std::weak_ptr<Animatable> target, TransitionParams params, bool reversed);
  void step(TransitionState& s);
  void apply(TransitionState& s, Animatable& target, double t);
  void finish(TransitionState& s, Animatable& target);
  void release(TransitionState& s);
  bool cancel(TransitionState& s);
  void settle();
  void sweep();
  void unlink(TransitionState& s);
  int for_target(const Animatable& target, bool (Transitions::*op)(TransitionState&));
  bool pause(TransitionState& s);
  bool resume(TransitionState& s);
  template <class Pred>
  int for_each_running(Pred match, bool (Transitions::*op)(TransitionState&));
  void call(const TransitionCallback& cb, const std::shared_ptr<Animatable>& target);
  void report(const std::string& what);

  std::vector<std::shared_ptr<TransitionState>> list_;
  // Running and not yet swept, by target address: the first of a list
  // linked through the states, so starting and sweeping allocate no index.
  std::unordered_map<const Animatable*, TransitionState*> by_target_;
  std::vector<std::shared_ptr<TransitionState>> graveyard_;
  std::size_t cancelled_ = 0;  // cancelled since the last sweep
  bool sweeping_ = false;
  std::function<void(const std::string&)> on_error_;
  double now_ = 0;
  bool updating_ = false;
};

// The transitions the main loop steps.
Transitions& transitions();

}  // namespace platform::anim
