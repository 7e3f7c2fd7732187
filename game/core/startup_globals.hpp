#pragma once
// The globals that the start-up sequence sets for the whole run: frame time,
// the update switch, image suffix, the scene-change effect, the back-key
// blockers that full-screen screens raise, and the record the clothes shop
// link leaves for the wardrobe. They live in the one Globals record
// (globals().startup), so a fresh globals() is a fresh set too;
// reset_startup_globals() renews only these.
#include <cstdint>
#include <memory>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

// The back-key block that full-screen screens raise. Each screen takes its own
// hold and gives it back when it goes, so closing one of two open screens
// never frees the back key under the other. It reads true while any hold is
// out, and otherwise the plain value that was last assigned. Holds share the
// block's state, so one outliving a reset of the globals is harmless.
class KeyBlock {
  struct State {
    bool plain = false;
    std::uint64_t next = 1;
    std::set<std::uint64_t> holds;
  };

 public:
  class Hold {
   public:
    Hold() = default;
    Hold(const Hold&) = delete;
    Hold& operator=(const Hold&) = delete;
    Hold(Hold&& o) noexcept = default;
    Hold& operator=(Hold&& o) noexcept {
      if (this != &o) {
        release();
        state_ = std::move(o.state_);
        id_ = o.id_;
      }
      return *this;
    }
    ~Hold() { release(); }
    // Gives the hold back (again is harmless).
    void release() {
      if (state_) state_->holds.erase(id_);
      state_.reset();
    }
    bool held() const { return state_ != nullptr; }

   private:
    friend class KeyBlock;
    Hold(std::shared_ptr<State> s, std::uint64_t id) : state_(std::move(s)), id_(id) {}
    std::shared_ptr<State> state_;
    std::uint64_t id_ = 0;
  };

  // A plain value under the holds (what callers without an owner set).
  KeyBlock& operator=(bool plain) {
    state_->plain = plain;
    return *this;
  }
  operator bool() const { return state_->plain || !state_->holds.empty(); }
  // A new hold; the block reads true until it is released or destroyed.
  [[nodiscard]] Hold take() {
    const auto id = state_->next++;
    state_->holds.insert(id);
    return Hold(state_, id);
  }
  std::size_t holds() const { return state_->holds.size(); }

 private:
  std::shared_ptr<State> state_ = std::make_shared<State>();
};

struct StartupGlobals {
  double frame_time = 0;          // ms between per-frame timers (1000 / fps - 1)
  bool updating_disabled = false;  // per-frame updates of rooms, pet, eyes skip their work
  std::string suffix;             // "" or "-hd"
  std::string effect_next = "crossFade";
  double effect_time = 100;  // ms
  // Held by full-screen house ads, cross-promotion creatives and the
  // parental gate (they handle the back key themselves) ...
  KeyBlock KEY_EVENT_BLOCKED;
  // ... and by a promotion popup (the back key is swallowed).
  bool KEY_EVENT_BLOCKED_HANDELED = false;
  // {wardrobe, item_id}: the category and item the wardrobe opens once; null when none.
  nlohmann::json active_wardrobe;
  // The ad layer was set up at launch (the global `lib_ads` is set).
  bool lib_ads = false;
  // The game-services facade was loaded (the global `gamenetworks` is set).
  bool gamenetworks = false;
};

StartupGlobals& startup_globals();
void reset_startup_globals();
