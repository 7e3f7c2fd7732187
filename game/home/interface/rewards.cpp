/*
 * Looks up the coins and diamonds for reaching a level, adds them to the player's stats and floats
 * a " + N" line with an icon for each kind gained. The level-up path runs through the lookup
 * first, then the stats, then the display, and the display can also be called alone for a reward
 * booked elsewhere.
 */
#include <cmath>

#include "game/display/host.hpp"
#include "game/display/osd.hpp"
#include "game/home/interface/interface_module.hpp"
#include "game/state/lib_stats.hpp"
#include "platform/bmfont/bitmap_text.hpp"
#include "platform/display/shapes.hpp"

namespace home_lib_interface {

namespace pd = platform::display;

// Levels below 1 are read as 1. A missing or non-numeric amount becomes 0 and a fraction is cut
// off (12.9 gives 12), so both keys are present as integers and callers can read them unchecked.
Json get_level_reward(int level) {
  // One rule for the whole game: the game state's.
  const Json r = lib_stats::level_reward(std::max(1, level));
  auto whole = [&](const char* k) {
    return r.is_object() && r.contains(k) && r[k].is_number() ? static_cast<int>(r[k].get<double>()) : 0;
  };
  return {{"coins", whole("coins")}, {"diamonds", whole("diamonds")}};
}

// Without a level the stored one is used, and if that is no number nothing is given. `silent`
// leaves out the display, not the reward.
void give_levelup_reward(std::optional<int> level, bool silent) {
  if (!level) {
    const Json l = lib_stats::get_stats_data("level", true);
    if (!l.is_number()) return;
    level = static_cast<int>(l.get<double>());
  }
  const Json r = get_level_reward(*level);
  const int coins = r["coins"].get<int>(), diamonds = r["diamonds"].get<int>();
  if (coins != 0) lib_stats::inc_stats_data("coins", coins, true, "challenges", false, "level_up");
  if (diamonds != 0) lib_stats::inc_stats_data("diamonds", diamonds, true, "challenges", false, "level_up");
  if (silent) return;
  if (coins > 0) show_osd_reward("coins", coins);
  // The diamonds line starts 20 lower when a coins line is shown too, so the two don't overlap.
  if (diamonds > 0) show_osd_reward("diamonds", diamonds, coins > 0 ? 20 : 0);
}

void show_osd_reward(const std::string& kind, double amount, float y_offset) {
  // Written as a negated comparison so that a NaN amount is turned away together with zero and
  // negatives.
  if ((kind != "coins" && kind != "diamonds") || !(amount > 0)) return;
  auto g = pd::new_group(nullptr);
  g->name = "osd_reward_" + kind;
  const std::string text = " + " + std::to_string(static_cast<long long>(std::llround(amount)));
  auto shadow = platform::bmfont::new_bitmap_text(g.get(), text, 1, 1, display_host::font_name(), 14);
  shadow->tint = {0, 0, 0, 0.5f};
  auto front = platform::bmfont::new_bitmap_text(g.get(), text, 0, 0, display_host::font_name(), 14);
  front->name = "amount";
  const std::string icon_file = std::string(kFolder) + (kind == "coins" ? "ui_bar_coin_xl.png" : "ui_bar_diamond_xl.png");
  auto icon = pd::new_image(g.get(), icon_file, 22, 29);
  icon->name = "icon";
  icon->x = front->width() / 2 + 11;
  icon->y = 8.5f;
  // Text and icon centred together on the group's origin.
  const float shift = -(front->width() + 22) / 2 + front->width() / 2;
  // With text 40 wide, text and icon reach from -20 to 42; the shift is -31 + 20 = -11, giving -31
  // to 31. The shadow moves along, being a child too.
  for (const auto& c : g->children()) c->x += shift;
  const ScreenMetrics s = screen();
  osd::Params p;
  p.obj = g;
  p.x = s.CX;
  p.y = s.CY + y_offset;
  p.fadeout_delay = 1000;
  p.fadeout_time = 500;
  p.distance = 100;
  osd::show(p);
}

}  // namespace home_lib_interface
