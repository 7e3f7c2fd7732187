#pragma once
// Two reward controls: the double-coins button (a rewarded video doubles,
// or for minigame coins triples, the amount shown above it) and the
// coins-factor stamp that drops "x2" onto a minigame's coins when a coin
// multiplier is active. Both scatter coin particles.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "game/display/lib_object.hpp"
#include "platform/bmfont/bitmap_text.hpp"

namespace home_lib_interface {

using BitmapTextPtr = std::shared_ptr<platform::bmfont::BitmapText>;

struct DoubleCoinsParams {
  float x = 0, y = 0;
  platform::display::NodePtr group;
  BitmapTextPtr coins_text;     // fields["last_coins"]: the amount credited
  BitmapTextPtr diamonds_text;  // fields["last_diamonds"]
  std::optional<double> reward_factor;  // 3 triples coins; else doubles
  std::string video_name = "minigame_game_over_video";
  std::string log_rv_reward;
  std::string log_kind;
  bool is_minigame_achievement = false;
  float emitter_x = 0, emitter_y = -60;
  std::function<void()> ui_fix_callback;
};

class DoubleCoinsButton : public lib_object::DisplayObject {
 public:
  DoubleCoinsParams params;
  std::string currency;  // "coins", "diamonds", "both"
  int reward_factor = 2;
  bool coins_were_doubled = false, log_factor_events = false, enabled = true, is_activated = false;

  void double_game_coins(bool success);
  void set_grayscale();
  void enable(bool on) { enabled = on; }
  void activate(bool on);
  bool touch(const platform::display::TouchEvent& event);

 private:
  bool pressed_ = false, focused_ = false;
  std::uint64_t listener_ = 0;
  friend std::shared_ptr<DoubleCoinsButton> new_double_coins_button(DoubleCoinsParams params);
};
using DoubleCoinsButtonPtr = std::shared_ptr<DoubleCoinsButton>;
DoubleCoinsButtonPtr new_double_coins_button(DoubleCoinsParams params);

struct StampParams {
  double factor = 2;
  float x = 0, y = 0;
  platform::display::NodePtr group;
  BitmapTextPtr coins_text;
  std::optional<double> final_coins;
  float emitter_x = 0, emitter_y = -60;
  std::function<void()> ui_fix_callback;
};

class CoinsFactorStamp : public lib_object::DisplayObject {
 public:
  StampParams params;
  float text_width = 0;
  void play(double delay = 0);
  void update_position();
};
using CoinsFactorStampPtr = std::shared_ptr<CoinsFactorStamp>;
CoinsFactorStampPtr new_coins_factor_stamp(StampParams params);

// Bounces a text of an amount that changed (100 and 50 ms, 1.25 and 1).
void bounce_amount(const platform::display::NodePtr& text);

}  // namespace home_lib_interface
