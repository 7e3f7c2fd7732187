#pragma once
// The garden's dialogs in the HUD's popup slot: the countdown bar, the
// grow-timer dialog (a growing crop, or the resting cow) with its diamond
// and video speed-ups, and the choose-seed dialog with its three crops.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "game/display/lib_object.hpp"

namespace home_lib_interface {

class FrameDialog;
using Json = nlohmann::json;

// Hours, minutes and seconds, two digits at least each: 01:05:09, 100:00:00.
std::string countdown_text(std::int64_t seconds);

class ProgressTimer : public lib_object::DisplayObject {
 public:
  std::int64_t end_time = 0;
  double time_diff = 1;
  bool is_enabled = true;
  bool ended = false;
  std::function<std::int64_t()> now;
  // Runs once, 1000 ms after the end (the holder closes): destroy_popup by default.
  std::function<void()> on_end;
  std::string text() const;
  float fill() const;
  void set_clock();
  void enable(bool on) { is_enabled = on; }
};
// {start_time, time_diff}: shows the time at once and counts down each second.
std::shared_ptr<ProgressTimer> new_progress_timer(std::int64_t start_time, double time_diff);

struct GrowTimerParams {
  std::string dialog_type = "grow";  // "grow" or "milk"
  int item_index = 0;                // a food id, or the milking minigame's id
  std::string item_name;
  std::function<void(const Json& event)> callback;  // {target {currency}}
  std::int64_t start_time = 0;
  double time_difference = 0;
  bool can_pay_with_video = false;
};
// Builds the dialog (opening, not yet placed in a slot).
std::shared_ptr<FrameDialog> new_grow_timer_dialog(const GrowTimerParams& params);
// Through the HUD's opener when there is a HUD, so every opener (the garden,
// the cow pen, the games menu) shows this one dialog.
void show_grow_timer_dialog(bool show, const GrowTimerParams& params = {});

struct ChooseSeedParams {
  std::string dialog_type;  // "tree", "bush", "garden"
  std::function<void(int index)> callback;
};
// Null when the plot kind has no grow list.
std::shared_ptr<FrameDialog> new_choose_grow_food_dialog(const ChooseSeedParams& params);
void show_choose_grow_food_dialog(bool show, const ChooseSeedParams& params = {});

// Makes these the HUD's "new_grow_timer_dialog" and
// "new_choose_grow_food_dialog" constructors.
void register_garden_dialogs();

// The seed's price tag: coins when the food is unlocked or within the
// player's level, else ceil(coins / coins_to_diamonds) diamonds.
struct SeedPrice {
  bool diamonds = false;
  int price = 0;
};
SeedPrice seed_price(const Json& food, int food_id, int level);

}  // namespace home_lib_interface
