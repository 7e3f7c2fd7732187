/*
 * Moves numeric properties of a target along an easing curve, one step per update(). start()
 * records a state in list_ and links it into its target's chain, whose head is in by_target_;
 * step() then waits out the delay, reads the start values, writes eased values and repeats or
 * ends. Cancelling marks a state done but leaves it listed, so indexes and chains hold until
 * sweep() unlinks it and drops its callbacks. Handles share the state and reach its owner through
 * a raw pointer that the destructor clears.
 */
#include "platform/anim/transitions.hpp"

#include <algorithm>
#include <cmath>
#include <exception>

#include "platform/log/log.hpp"

namespace platform::anim {

struct TransitionProp {
  std::string key;
  double given = 0;  // the end value of to(), the start value of from()
  // Filled in by step() once the delay is over: start, change and end. Going from 10 to 30 gives b
  // = 10, c = 20, end = 30; end is kept because b + c can miss it by a rounding error.
  double b = 0, c = 0, end = 0;
  bool live = false;  // the target accepted the key
};

struct TransitionState {
  Transitions* owner = nullptr;
  std::weak_ptr<Animatable> target;
  // Also the key into by_target_. It is never dereferenced, as it can outlive the target.
  const Animatable* raw = nullptr;  // identity for cancel(target)
  double time = 500;
  double delay = 0;
  int iterations = 1;  // <= 0: for ever
  // Stays 0 on an endless transition, so it cannot overflow however long that runs.
  int iteration = 0;   // iterations completed
  bool reversed = false;
  std::string tag;
  EasingFn easing;
  std::vector<TransitionProp> props;
  TransitionCallback on_start, on_complete, on_repeat;

  double start = 0;  // when it was made (shifted by pauses)
  double begin = 0;  // when the current iteration began
  double paused_at = 0;
  bool begun = false;
  bool paused = false;
  bool done = false;     // completed, cancelled or its target is gone
  bool stepping = false; // its easing or a callback is on the stack
  // The other transitions of the same target (Transitions::by_target_).
  TransitionState* prev_of_target = nullptr;
  TransitionState* next_of_target = nullptr;
};

namespace {

void transition_error_default(const std::string& what) {
  log::debug("anim", "transition callback failed: " + what);
}

bool forever(const TransitionState& s) { return s.iterations <= 0; }

}  // namespace

// --- handle ---

bool TransitionHandle::cancel() {
  if (!state_ || !state_->owner) return false;
  // Kept in a local because cancel() drops the captures, and one of them may own this handle;
  // state_ is not read after that.
  Transitions& owner = *state_->owner;
  bool ok = owner.cancel(*state_);
  owner.settle();
  return ok;
}
bool TransitionHandle::pause() { return state_ && state_->owner && state_->owner->pause(*state_); }
bool TransitionHandle::resume() { return state_ && state_->owner && state_->owner->resume(*state_); }
bool TransitionHandle::is_running() const { return state_ && !state_->done; }
bool TransitionHandle::is_paused() const { return state_ && !state_->done && state_->paused; }

// --- transitions ---

Transitions::Transitions() : on_error_(transition_error_default) {}

// Handles can outlive this object: the null owner turns their calls into no-ops that return false,
// and done makes is_running() false.
Transitions::~Transitions() {
  for (auto& s : list_) {
    s->owner = nullptr;
    s->done = true;
    s->stepping = false;
    release(*s);
  }
}

TransitionHandle Transitions::to(std::weak_ptr<Animatable> target, TransitionParams params) {
  return start(std::move(target), std::move(params), false);
}

TransitionHandle Transitions::from(std::weak_ptr<Animatable> target, TransitionParams params) {
  return start(std::move(target), std::move(params), true);
}

TransitionHandle Transitions::start(std::weak_ptr<Animatable> target, TransitionParams params,
                                    bool reversed) {
  auto locked = target.lock();
  if (!locked) {
    log::debug("anim", "transition not started: the target is gone");
    return {};
  }
  auto s = std::make_shared<TransitionState>();
  s->owner = this;
  s->raw = locked.get();
  s->target = std::move(target);
  s->time = std::max(0.0, params.time);
  s->delay = std::max(0.0, params.delay);
  s->iterations = params.iterations;
  s->reversed = reversed;
  s->tag = std::move(params.tag);
  s->easing = params.easing.resolve();
  s->props.reserve(params.props.size());
  for (auto& [key, value] : params.props) s->props.push_back({std::move(key), value});
  s->on_start = std::move(params.on_start);
  s->on_complete = std::move(params.on_complete);
  s->on_repeat = std::move(params.on_repeat);
  s->start = now_;
  list_.push_back(s);
  // The newest state becomes the head of its target's chain. The raw pointers stay valid because
  // list_ owns the states and sweep() unlinks each one before letting it go.
  auto [head, fresh] = by_target_.try_emplace(s->raw, s.get());
  if (!fresh) {
    s->next_of_target = head->second;
    head->second->prev_of_target = s.get();
    head->second = s.get();
  }
  return TransitionHandle(std::move(s));
}

void Transitions::update(double now_ms) {
  if (updating_) {
    log::debug("anim", "transitions update called from a transition callback; ignored");
    return;
  }
  now_ = std::max(now_, now_ms);
  updating_ = true;
  // Transitions started by callbacks of this pass begin on the next one.
  const std::size_t n = list_.size();
  for (std::size_t i = 0; i < n; ++i) {
    // The reference survives growth of list_, which moves the shared pointers and not the states.
    TransitionState& s = *list_[i];  // the list only grows during the pass
    if (s.done || s.paused) continue;
    // A callback may cancel its own transition. The flag keeps release() from destroying the
    // function being run; the sweep after the pass drops it instead.
    s.stepping = true;
    try {
      step(s);
    } catch (const std::exception& e) {
      report(e.what());
    } catch (...) {
      report("unknown exception");
    }
    s.stepping = false;
  }
  updating_ = false;
  sweep();
}

void Transitions::sweep() {
  if (sweeping_) return;
  sweeping_ = true;
  // Dropped from the list first and released after: a capture's destructor
  // may start or cancel transitions.
  std::erase_if(list_, [this](const std::shared_ptr<TransitionState>& s) {
    if (!s->done) return false;
    unlink(*s);
    graveyard_.push_back(s);
    return true;
  });
  cancelled_ = 0;
  sweeping_ = false;
  while (!graveyard_.empty()) {
    // Taken out before release(), since a destructor run there may cancel transitions and set off
    // a nested sweep that uses graveyard_ too.
    auto s = std::move(graveyard_.back());
    graveyard_.pop_back();
    release(*s);
  }
}

// Only the head of a chain has no prev_of_target, so in that case the map entry moves on to the
// next state, or goes when none is left.
void Transitions::unlink(TransitionState& s) {
  if (s.next_of_target) s.next_of_target->prev_of_target = s.prev_of_target;
  if (s.prev_of_target) {
    s.prev_of_target->next_of_target = s.next_of_target;
  } else if (auto it = by_target_.find(s.raw); it != by_target_.end() && it->second == &s) {
    if (s.next_of_target)
      it->second = s.next_of_target;
    else
      by_target_.erase(it);
  }
  s.prev_of_target = s.next_of_target = nullptr;
}

void Transitions::step(TransitionState& s) {
  // Held for the whole step, so a callback that drops the last outside reference does not destroy
  // the target halfway.
  auto target = s.target.lock();
  if (!target) {
    s.done = true;
    log::debug("anim", "transition ended: its target is gone");
    return;
  }
  if (!s.begun) {
    if (now_ < s.start + s.delay) return;
    s.begun = true;
    // The scheduled time, not the frame's: made at 1000 with a delay of 200 and first stepped at
    // 1210, it begins at 1200 and t is already 10.
    s.begin = s.start + s.delay;
    for (auto& p : s.props) {
      // A key without a number stays not live and is passed over from here on; the other
      // properties and the callbacks carry on.
      auto current = target->get_number(p.key);
      if (!current) {
        log::debug("anim", "transition skips \"" + p.key + "\": the target has no such number");
        continue;
      }
      p.live = true;
      p.b = s.reversed ? p.given : *current;
      p.end = s.reversed ? *current : p.given;
      p.c = p.end - p.b;
    }
    call(s.on_start, target);
    // on_start may have cancelled or paused this transition, and then no value may be written.
    if (s.done || s.paused) return;
  }
  const double t = now_ - s.begin;
  if (t < s.time) {
    apply(s, *target, t);
    return;
  }
  // Whole iterations that ended by now; after a stall the phase is kept.
  const double ended = s.time > 0 ? std::floor(t / s.time) : 1;
  // With time 100 and t 250, ended is 2. If one iteration was already complete, a transition of 3
  // ends here and one of 5 goes on with 3 complete.
  const bool last = !forever(s) && s.iteration + ended >= s.iterations;
  if (!last) {
    // Not being last means iteration + ended is below iterations, so the cast and the sum fit in
    // an int.
    if (!forever(s)) s.iteration += static_cast<int>(ended);
    // Begun at 1000 with time 100, at 1250 it moves to 1200 and the curve resumes at 50. With zero
    // time there is no phase to keep, so it repeats once per update.
    s.begin = s.time > 0 ? s.begin + ended * s.time : now_;
    call(s.on_repeat, target);
    if (s.done || s.paused) return;
    apply(s, *target, now_ - s.begin);
    return;
  }
  s.iteration = s.iterations;
  // The order matters: on_complete sees the end values in place and is_running() already false.
  finish(s, *target);
  s.done = true;
  call(s.on_complete, target);
}

void Transitions::apply(TransitionState& s, Animatable& target, double t) {
  for (auto& p : s.props) {
    if (!p.live) continue;
    const double v = s.time > 0 ? s.easing(t, s.time, p.b, p.c) : p.end;
    if (!target.set_number(p.key, v)) {
      p.live = false;
      log::debug("anim", "transition stops \"" + p.key + "\": the target refused it");
    }
  }
}

void Transitions::finish(TransitionState& s, Animatable& target) {
  for (auto& p : s.props) {
    if (!p.live) continue;
    double v = p.end;
    if (s.time > 0) {
      // The easing still runs on the last frame (some are per-frame hooks);
      // a curve that lands on the end lands on it exactly.
      v = s.easing(s.time, s.time, p.b, p.c);
      // Relative to the larger of b and c, with a floor of 1: a change of 1000 from 0 allows 1e-6.
      // A curve that ends elsewhere by design keeps its own value.
      const double tolerance = 1e-9 * std::max({1.0, std::abs(p.b), std::abs(p.c)});
      if (std::abs(v - (p.b + p.c)) <= tolerance) v = p.end;
    }
    target.set_number(p.key, v);
  }
}

void Transitions::release(TransitionState& s) {
  // Drops the captures now (they may hold the owner of the handle) unless one
  // of them is running.
  if (s.stepping) return;
  s.easing = nullptr;
  s.on_start = nullptr;
  s.on_complete = nullptr;
  s.on_repeat = nullptr;
}

bool Transitions::cancel(TransitionState& s) {
  if (s.done) return false;
  // Set before release(), whose destructors may cancel this same state again and must get false.
  s.done = true;
  release(s);
  ++cancelled_;
  return true;
}

// Called after the cancelling loops, never inside them, because sweep() shortens list_ and cuts
// the chains. Of 10 listed, the fifth cancel does not sweep and the sixth does; during an update
// the sweep at its end does the work.
void Transitions::settle() {
  // Cancelled ones are swept in bulk, once they are half the list.
  if (cancelled_ * 2 > list_.size() && !updating_) sweep();
}

bool Transitions::pause(TransitionState& s) {
  if (s.done || s.paused) return false;
  s.paused = true;
  s.paused_at = now_;
  return true;
}

bool Transitions::resume(TransitionState& s) {
  if (s.done || !s.paused) return false;
  // Paused at 1000 and resumed at 1600, both times move by 600, so a pause costs neither delay nor
  // curve.
  const double shift = now_ - s.paused_at;
  s.start += shift;
  s.begin += shift;
  s.paused = false;
  return true;
}

template <class Pred>
int Transitions::for_each_running(Pred match, bool (Transitions::*op)(TransitionState&)) {
  int affected = 0;
  // Indexed: a cancel here never shrinks the list, but a callback could grow it.
  for (std::size_t i = 0; i < list_.size(); ++i) {
    TransitionState& s = *list_[i];
    // Counts only states that op changed; pausing one already paused adds nothing.
    if (!s.done && match(s) && (this->*op)(s)) ++affected;
  }
  return affected;
}

int Transitions::for_target(const Animatable& target, bool (Transitions::*op)(TransitionState&)) {
  auto it = by_target_.find(&target);
  if (it == by_target_.end()) return 0;
  int affected = 0;
  // Nothing here unlinks (sweeps wait for settle()).
  for (TransitionState* s = it->second; s; s = s->next_of_target) {
    // An address can come back for a new target once the old one is gone.
    if (!s->done && !s->target.expired() && (this->*op)(*s)) ++affected;
  }
  return affected;
}

int Transitions::cancel(const Animatable& target) {
  int n = for_target(target, &Transitions::cancel);
  settle();
  return n;
}
int Transitions::pause(const Animatable& target) { return for_target(target, &Transitions::pause); }
int Transitions::resume(const Animatable& target) { return for_target(target, &Transitions::resume); }
int Transitions::cancel_tag(std::string_view tag) {
  // An empty tag matches nothing, so it cannot hit all the untagged transitions.
  int n = for_each_running([&](const TransitionState& s) { return !tag.empty() && s.tag == tag; }, &Transitions::cancel);
  settle();
  return n;
}
int Transitions::pause_tag(std::string_view tag) {
  return for_each_running([&](const TransitionState& s) { return !tag.empty() && s.tag == tag; }, &Transitions::pause);
}
int Transitions::resume_tag(std::string_view tag) {
  return for_each_running([&](const TransitionState& s) { return !tag.empty() && s.tag == tag; }, &Transitions::resume);
}

std::size_t Transitions::running_count() const {
  return static_cast<std::size_t>(
      std::count_if(list_.begin(), list_.end(), [](const auto& s) { return !s->done; }));
}

void Transitions::reset() {
  for (auto& s : list_) cancel(*s);
  // Inside a callback the list must keep its length, as update() is still indexing it.
  if (!updating_) sweep();
  now_ = 0;
}

void Transitions::set_error_handler(std::function<void(const std::string& what)> handler) {
  // An empty handler brings back the default, so on_error_ is never empty.
  on_error_ = handler ? std::move(handler) : transition_error_default;
}

// Catches here rather than in update(), so a throwing on_start or on_repeat does not cost the
// frame its values. What an easing throws does reach update().
void Transitions::call(const TransitionCallback& cb, const std::shared_ptr<Animatable>& target) {
  if (!cb) return;
  try {
    cb(target);
  } catch (const std::exception& e) {
    report(e.what());
  } catch (...) {
    report("unknown exception");
  }
}

void Transitions::report(const std::string& what) {
  try {
    on_error_(what);
  } catch (...) {
    log::debug("anim", "transition error handler failed on: " + what);
  }
}

Transitions& transitions() {
  static Transitions instance;
  return instance;
}

}  // namespace platform::anim
