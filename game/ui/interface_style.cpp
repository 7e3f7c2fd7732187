/*
 * Supplies the style tables that controls are built from, along with helpers for images, prices,
 * level checks and dialog logging. The tables are built on first use and live until the program
 * ends, so the references handed out stay valid. Helpers that depend on remote settings read them
 * through setting, check the type of what they find, and fall back to a built-in value when an
 * entry is missing or malformed. The two dialog loggers share one offer record, which they clear
 * after each use.
 */
#include "game/ui/interface_style.hpp"

#include <cmath>
#include <iostream>
#include <regex>

#include "game/core/constants.hpp"
#include "game/core/globals.hpp"
#include "game/core/record.hpp"
#include "game/core/settings.hpp"
#include "game/core/utils.hpp"
#include "game/display/lib_display_metrics.hpp"
#include "game/audio/sounds.hpp"
#include "game/display/ui_effects.hpp"
#include "game/state/lib_stats.hpp"
#include "platform/display/shapes.hpp"
#include "platform/display/stage.hpp"
#include "platform/log/log.hpp"
#include "platform/widget/push_button.hpp"

namespace home_lib_interface {

namespace pd = platform::display;

ScreenMetrics screen() {
  // A platform stand-in: the desktop window can be resized, so the edges come from the stage's metrics at each call.
  const auto& mt = pd::stage().metrics();
  const auto now = lib_display_metrics::current();
  ScreenMetrics s;
  s.L = now.min_x;
  s.R = now.max_x;
  s.T = now.min_y;
  s.B = now.max_y;
  s.CX = now.center_x;
  s.CY = now.center_y;
  s.W = now.W;
  s.H = now.H;
  s.top_row_y = s.T + 25;
  // The larger of the two side insets serves both sides, which keeps the margins equal.
  const float inset = std::max(mt.safe.left, mt.safe.right);
  // An inset of 44 on a screen 568 wide gives a margin of 44. An inset of 8, or a width of exactly
  // 480, gives the plain 10.
  s.m = inset > 10 && s.W > 480 ? inset : 10;
  return s;
}

const Colours& colours() {
  static const Colours c;
  return c;
}

const TextSizes& text_sizes() {
  static const TextSizes t;
  return t;
}

const std::map<int, std::string>& scenes_def() {
  static const std::map<int, std::string> d = {{1, "home_bathroom"},   {2, "home_kitchen"},  {3, "home_livingroom"},
                                               {4, "home_bedroom"},    {5, "home_art_room"}, {6, "home_zorarerar"}};
  return d;
}

const std::map<std::string, int>& scenes_num_def() {
  // The reverse table is derived from scenes_def, so a new scene is entered once. Names must be
  // unique there, or the later index would replace the earlier one.
  static const std::map<std::string, int> d = [] {
    std::map<std::string, int> m;
    for (const auto& [i, s] : scenes_def()) m[s] = i;
    return m;
  }();
  return d;
}

std::optional<int> scene_index(const std::string& scene) {
  auto it = scenes_num_def().find(scene);
  if (it == scenes_num_def().end()) return std::nullopt;
  return it->second;
}

const std::vector<StatusDef>& status_def() {
  static const std::vector<StatusDef> d = {{"health", 1, 1}, {"food", 2, 2}, {"fun", 3, 3}, {"sleep", 4, 4}};
  return d;
}

// The entries ending in "_1" have no x, so a reader has to supply the horizontal position itself.
// Their which value is the same as that of the plain entry.
const std::map<std::string, ShopButtonDef>& shop_buttons_def() {
  static const std::map<std::string, ShopButtonDef> d = [] {
    auto e = [](const std::string& img, std::optional<float> x, float y, const std::string& which) {
      ShopButtonDef b;
      b.image = img + "_off.png";
      b.image_active = img + "_on.png";
      b.x = x;
      b.y = y;
      b.which = which;
      return b;
    };
    return std::map<std::string, ShopButtonDef>{
        {"food", e("ui_shop_button_food", 417.f, 80, "food")},
        {"food_1", e("ui_shop_button_food", std::nullopt, 250, "food")},
        {"clothes", e("ui_shop_button_wardrobe", 395.f, 80, "clothes")},
        {"meds", e("ui_shop_button_potions", 330.f, 70, "meds")},
        {"meds_1", e("ui_shop_button_potions", std::nullopt, 250, "meds")}};
  }();
  return d;
}

// A vector keeps the entries in the order written here, which a map keyed by kind would not.
const std::vector<ShopMenuDef>& shop_menu_def() {
  static const std::vector<ShopMenuDef> d = [] {
    auto e = [](const std::string& kind, const std::string& icon, float w, float h) {
      return ShopMenuDef{kind, "icons/" + icon + ".png", "icons/" + icon + "_active.png", w, h};
    };
    return std::vector<ShopMenuDef>{e("furniture", "ui_furniture", 19, 21), e("clothes", "ui_clothes", 24, 20),
                                    e("food", "ui_food", 20, 19), e("meds", "ui_potion", 17, 21),
                                    e("coins", "ui_coins", 19, 20)};
  }();
  return d;
}

// This table is returned for writing, unlike its neighbours, so a change made through the
// reference is seen by every later reader.
std::map<std::string, CurrencyIcon>& currency_icons_def() {
  static std::map<std::string, CurrencyIcon> d = {
      {"coins", {"ui_bar_coin_1.png", 15, 20, 3}},        {"diamonds", {"ui_bar_diamond_1.png", 15, 20, 3}},
      {"coins_xl", {"ui_bar_coin_xl.png", 22, 29, 5}},    {"diamonds_xl", {"ui_bar_diamond_xl.png", 22, 29, 5}},
      {"video", {"videos/video_icon.png", 25, 20, {}}},   {"video_xl", {"videos/video_icon.png", 25, 20, {}}}};
  return d;
}

const std::map<std::string, PriceBar>& price_bars_def() {
  static const std::map<std::string, PriceBar> d = {
      {"small",
       {"ui_point_bar_right.png", "ui_point_bar_middle.png", "ui_point_bar_active_right.png",
        "ui_point_bar_active_middle.png", 15, 20, 5, 20}},
      {"big",
       {"ui_point_bar_right_xl.png", "ui_point_bar_middle_xl.png", "ui_point_bar_active_right_xl.png",
        "ui_point_bar_active_middle_xl.png", 22, 29, 7, 29}},
      {"discount",
       {"discount/ui_point_bar_right_old_price.png", "discount/ui_point_bar_middle_old_price.png",
        "discount/ui_point_bar_right_old_price.png", "discount/ui_point_bar_middle_old_price.png", 15, 20, 5, 20}}};
  return d;
}

namespace {

StyleImage img(std::string image, float w, float h, std::string layer = "", float scale_x = 1) {
  StyleImage s;
  s.image = std::move(image);
  s.width = w;
  s.height = h;
  s.layer = std::move(layer);
  // The scale is stored only when it differs from 1. Otherwise it would take precedence over a
  // general scale set on the same image later.
  if (scale_x != 1) s.scale_x = scale_x;
  return s;
}

// tl/tr, bl/br, t, b, l/r, c with the corner, top/bottom edge, side edge and
// centre sizes; the right-hand pieces mirror the left-hand ones.
std::map<std::string, StyleImage> nine(const std::string& folder, const std::string& tl, const std::string& bl,
                                       const std::string& t, const std::string& b, const std::string& l,
                                       const std::string& c, std::array<float, 8> sz, const std::string& layer,
                                       const std::string& suffix = "", const std::string& key_suffix = "") {
  // suffix goes into the file name and key_suffix into the map key. With "_touch" and "_active"
  // the key "image_tl_active" gets the file "ui_box2_top_l_touch.png".
  auto f = [&](const std::string& base) { return folder + base + suffix + ".png"; };
  return {{"image_tl" + key_suffix, img(f(tl), sz[0], sz[1], layer)},
          {"image_tr" + key_suffix, img(f(tl), sz[0], sz[1], layer, -1)},
          {"image_bl" + key_suffix, img(f(bl), sz[0], sz[1], layer)},
          {"image_br" + key_suffix, img(f(bl), sz[0], sz[1], layer, -1)},
          {"image_t" + key_suffix, img(f(t), sz[2], sz[3], layer)},
          {"image_b" + key_suffix, img(f(b), sz[2], sz[3], layer)},
          {"image_l" + key_suffix, img(f(l), sz[4], sz[5], layer)},
          {"image_r" + key_suffix, img(f(l), sz[4], sz[5], layer, -1)},
          {"image_c" + key_suffix, img(f(c), sz[6], sz[7], layer)}};
}

}  // namespace

const std::map<std::string, std::map<std::string, StyleImage>>& ui_boxes_def() {
  static const std::map<std::string, std::map<std::string, StyleImage>> d = [] {
    std::map<std::string, std::map<std::string, StyleImage>> m;
    // The empty layer puts these pieces straight into the base group, so this box has no separate
    // pressed look.
    m["round"] = nine("", "ui_box_top_l", "ui_box_bottom_l", "ui_box_top", "ui_box_bottom", "ui_box_center_l",
                      "ui_box_center", {20, 20, 20, 20, 20, 100, 20, 100}, "");
    auto plain = nine("", "ui_box2_top_l", "ui_box2_bottom_l", "ui_box2_top", "ui_box2_bottom", "ui_box2_center_l",
                      "ui_box2_center", {20, 10, 20, 10, 20, 20, 20, 20}, "unactive");
    auto active = nine("", "ui_box2_top_l", "ui_box2_bottom_l", "ui_box2_top", "ui_box2_bottom", "ui_box2_center_l",
                       "ui_box2_center", {20, 10, 20, 10, 20, 20, 20, 20}, "active", "_touch", "_active");
    // insert skips keys that already exist. The "_active" ending keeps the two sets apart, so the
    // result holds all 18 pieces.
    plain.insert(active.begin(), active.end());
    m["round_no_edge"] = plain;
    // The video box uses its bottom pieces for the top as well.
    m["video"] = nine("videos/", "ui_box_video_bottom_l", "ui_box_video_bottom_l", "ui_box_video_bottom",
                      "ui_box_video_bottom", "ui_box_video_center_l", "ui_box_video_center",
                      {20, 20, 20, 20, 20, 52, 20, 52}, "");
    return m;
  }();
  return d;
}

const std::map<std::string, std::map<std::string, StyleImage>>& ui_bars_def() {
  static const std::map<std::string, std::map<std::string, StyleImage>> d = [] {
    // One end picture serves both sides, with the right one mirrored by a horizontal scale of -1.
    // Both states share the same sizes, so the layout fits either.
    auto bar = [](const std::string& end, const std::string& mid, const std::string& end_a, const std::string& mid_a,
                  float w, float h) {
      return std::map<std::string, StyleImage>{
          {"image_l", img(end, w, h, "unactive")},          {"image_c", img(mid, w, h, "unactive")},
          {"image_r", img(end, w, h, "unactive", -1)},      {"image_l_active", img(end_a, w, h, "active")},
          {"image_c_active", img(mid_a, w, h, "active")},   {"image_r_active", img(end_a, w, h, "active", -1)}};
    };
    return std::map<std::string, std::map<std::string, StyleImage>>{
        {"round_white", bar("ui_bar_white_end.png", "ui_bar_white_middle.png", "ui_bar_white_end_touch.png",
                            "ui_bar_white_middle_touch.png", 20, 35)},
        {"round_blue", bar("ui_bar_blue_end.png", "ui_bar_blue_middle.png", "ui_bar_blue_end.png",
                           "ui_bar_blue_middle.png", 20, 35)},
        {"square", bar("ui_box4_end.png", "ui_box4_middle.png", "ui_box4_end_touch.png", "ui_box4_middle_touch.png",
                       10, 28)}};
  }();
  return d;
}

const std::map<std::string, BoxIcon>& ui_box_icons_def() {
  static const std::map<std::string, BoxIcon> d = {{"friend", {img("ui_friends_icon.png", 22, 22)}},
                                                   {"games", {img("ui_games_icon.png", 19, 16)}},
                                                   {"settings", {img("ui_settings_icon.png", 18, 18)}}};
  return d;
}

const std::map<int, std::map<std::string, StyleImage>>& ui_switches_def() {
  // No layers are given because new_ui_switch assigns them from the "_active" ending when it
  // renames the keys.
  static const std::map<int, std::map<std::string, StyleImage>> d = {
      {1,
       {{"image_on", img("ui_switch_on.png", 43, 19)},
        {"image_off", img("ui_switch_off.png", 43, 19)},
        {"image_on_active", img("ui_switch_on_touch.png", 43, 19)},
        {"image_off_active", img("ui_switch_off_touch.png", 43, 19)}}}};
  return d;
}

const std::vector<ChallengeReward>& challenge_rewards_def() {
  static const std::vector<ChallengeReward> d = {
      {"1", 25, 0}, {"2", 50, 0}, {"3", 75, 0}, {"4", 100, 0}, {"5+", 0, 5}};
  return d;
}

const ChallengeReward& challenge_reward(int day) {
  const auto& d = challenge_rewards_def();
  // Days outside the table use its nearest end: day 0 gets the first entry and day 9 the last,
  // "5+". The index is one less than the day.
  const int i = std::clamp(day, 1, static_cast<int>(d.size()));
  return d[i - 1];
}

const std::map<std::string, StyleImage>& effect_icons_def() {
  static const std::map<std::string, StyleImage> d = {
      {"food", img("outside/ui_status2_icon_13.png", 11, 11)},
      {"health", img("outside/ui_status1_icon_13.png", 11, 11)},
      {"fun", img("outside/ui_status3_icon_13.png", 11, 11)}};
  return d;
}

const std::map<std::string, StyleImage>& locked_icons_def() {
  static const std::map<std::string, StyleImage> d = {{"lock", img("ui_icon_locked.png", 25, 25)},
                                                     {"cart", img("ui_icon_locked_cart.png", 25, 25)},
                                                     {"key", img("ui_icon_locked_key.png", 25, 25)},
                                                     {"video", img("videos/video_icon.png", 25, 20)}};
  return d;
}

// --- helpers ----------------------------------------------------------------

const Json& setting(const char* key) {
  // A reference is returned, so the null for a missing key has to outlive the call. Callers can
  // test the result's type without first asking whether the key exists.
  static const Json null;
  const Json& s = globals().mirtal_settings;
  if (!s.is_object()) return null;
  auto it = s.find(key);
  // The result points into the live settings and should not be kept past a point where they may be
  // replaced.
  return it == s.end() ? null : *it;
}

namespace {


// A number, or a text that is wholly a number.
std::optional<double> as_number(const Json& v) {
  if (v.is_number()) return v.get<double>();
  if (v.is_string()) return record::parse_number(v.get<std::string>());
  return std::nullopt;
}

// Whole numbers without a fraction ("5", not "5.0"), as the debug lines show them.
std::string as_text(const Json& v) { return record::to_text(v); }

}  // namespace

void debug(const std::string& message) {
  // Kept: the debug menu's "debug_mode" button switches `debug` at run time and expects these lines at once.
  if (settings::flag("debug")) platform::log::debug("HOME_LIB_INTERFACE", message);
}

// Warnings go out whatever the debug flag says, unlike the lines written by debug.
void warn(const std::string& message) { platform::log::debug("HOME_LIB_INTERFACE", "WARNING: " + message); }

NodePtr new_image_from_def(const StyleImage& e, pd::Node* group) {
  // A path that already begins with "images/" is used as it is, and any other is taken as relative
  // to the interface folder.
  const std::string file = e.image.rfind("images/", 0) == 0 ? e.image : std::string(kFolder) + e.image;
  auto i = pd::new_image(group, file, e.width, e.height);
  i->anchorX = e.anchor_x;
  i->anchorY = e.anchor_y;
  i->x = e.x;
  i->y = e.y;
  i->rotation = e.rotation;
  i->alpha = e.alpha;
  // Each axis prefers its own scale, then the common one, then 1. A mirrored piece with only
  // scale_x = -1 therefore gets -1 across and 1 down.
  i->xScale = e.scale_x.value_or(e.scale.value_or(1));
  i->yScale = e.scale_y.value_or(e.scale.value_or(1));
  return i;
}

NodePtr get_locked_icon(const std::string& kind) {
  const Json& p = setting("locked_icon_params");
  auto text = [&](const char* k) -> std::optional<std::string> {
    // The key is checked first because indexing a constant JSON object with a missing key is not
    // allowed.
    if (p.is_object() && p.contains(k) && p[k].is_string()) return p[k].get<std::string>();
    return std::nullopt;
  };
  // Any value but false counts as set, as the remote settings give flags (1, "yes", true).
  const bool video_locked = p.is_object() && record::truthy(p, "video_use_locked");
  std::string key;
  // The video icon is used only for the "video" kind, and only while the settings do not ask for
  // the ordinary lock on videos. Every other case takes the lock branch.
  if (kind == "video" && !video_locked) {
    key = text("video_icon").value_or("video");
    // A name from the settings may not be in the table, and at() below would throw on it, so the
    // built-in name replaces it.
    if (!locked_icons_def().count(key)) key = "video";
  } else {
    key = text("locked_icon").value_or("lock");
    if (!locked_icons_def().count(key)) key = "lock";
  }
  auto icon = new_image_from_def(locked_icons_def().at(key));
  // The chosen key is recorded because it can differ from the kind that was asked for.
  icon->fields["icon"] = key;
  return icon;
}

bool is_rewarded_video_level_enabled(const std::optional<std::string>& key, const Json& label) {
  // Without a key there is no level to require, so the settings and the player's level are not
  // read.
  if (!key) return true;
  const Json& p = setting("rewarded_video_params");
  double required = 0;
  if (p.is_object() && p.contains(*key)) {
    // Numbers and numeric texts both pass, but a negative one is treated as malformed. With "5" in
    // the settings, a player at level 4 is refused and one at level 5 is accepted.
    if (auto n = as_number(p[*key]); n && *n >= 0) required = *n;
    // Mended: an entry that is not a level would fail the comparison; it is named on the log and 0 stands.
    else warn("rewarded_video_params." + *key + " is not a level: " + p[*key].dump() + " (0 used)");
  } else if (!p.is_null() && !p.is_object()) {
    warn("rewarded_video_params is not a table: " + p.dump());
  }
  const Json l = lib_stats::get_stats_data("level", true);
  // A player without a stored level counts as level 1, so a requirement of 0 or 1 still passes.
  const double level = l.is_number() ? l.get<double>() : 1;
  const bool ok = required <= level;
  // Two switches apply to this line: the remote "debug" setting here and the local flag inside
  // debug.
  if (setting("debug") == true) {
    std::string line = ok ? "DEBUG: Rewarded video enabled (" : "WARNING: Rewarded video disabled (";
    line += *key;
    if (!label.is_null()) line += " - " + as_text(label);
    line += ") player level: " + as_text(Json(level)) + "/" + as_text(Json(required));
    debug(line);
  }
  return ok;
}

double calculate_item_price(const Json& kind, const Json& price) {
  // A price that is not a number counts as 0.
  double result = price.is_number() ? price.get<double>() : 0;
  const double before = result;
  double factor = 1;
  const Json& f = setting("price_factors");
  // The kind is turned into text because JSON keys are strings, so a kind given as the number 5
  // finds the entry "5".
  const std::string k = as_text(kind);
  if (f.is_object() && f.contains(k)) {
    if (auto n = as_number(f[k])) factor = *n;
    // Mended: a factor that is not a number is named on the log, so a mistyped remote value is seen; 1 stands.
    else warn("price_factors." + k + " is not a number: " + f[k].dump() + " (1 used)");
  } else if (!f.is_null() && !f.is_object()) {
    warn("price_factors is not a table: " + f.dump());
  }
  // The result is rounded up: 15 at a factor of 1.1 is 16.5 and costs 17. A fractional price is
  // rounded up even at the default factor of 1. A negative factor leaves the price exactly as it
  // came in.
  if (factor >= 0) result = std::ceil(result * factor);
  debug("DEBUG: calculate_price for " + k + " from " + as_text(Json(before)) + " to " + as_text(Json(result)));
  return result;
}

// The price grows more slowly than the coins and is rounded to a step that grows with it. At a
// rate of 10, 1000 coins give 100 to the power 0.8, about 39.8, which rounds in steps of 5 to 40.
int diamond_price(double coins) {
  // A rate of 0 or less is replaced by 10 below, which avoids a division by zero.
  const double rate = constants::number("coins_to_diamonds", 10);
  const double x = std::pow(std::max(0.0, coins) / (rate > 0 ? rate : 10), 0.8);
  // The limits apply to the diamond amount, not the coins: exactly 10 still uses steps of 1, and
  // exactly 100 already uses steps of 10.
  const double step = x >= 100 ? 10 : x > 10 ? 5 : 1;
  // At least one step is charged, so 0 or negative coins still cost 1 diamond.
  return static_cast<int>(std::max(1.0, std::floor(x / step + 0.5)) * step);
}

std::string group_thousands(const std::string& text) {
  // The first group is greedy, so the split falls before the last three digits of the leading run.
  // "1234567" becomes "1234 567", then "1 234 567". A text that does not begin with a digit or a
  // minus sign is never changed.
  static const std::regex head(R"(^(-?\d+)(\d{3}))");
  // Kept: the Spanish language table sets `group_four_digits` false, writing "1000" whole and "10 000" grouped.
  static const std::regex four(R"(^-?\d{4}(\D|$))");
  const Json& lang = globals().curr_lang;
  // Only an explicit false turns this on, so a language table without the entry groups four digits
  // as usual.
  if (lang.is_object() && lang.contains("group_four_digits") && lang["group_four_digits"] == false &&
      std::regex_search(text, four))
    return text;
  std::string s = text;
  for (;;) {
    std::string next = std::regex_replace(s, head, "$1 $2", std::regex_constants::format_first_only);
    // Once fewer than four digits stand at the front the pattern no longer matches, the text comes
    // back unchanged and the loop ends.
    if (next == s) return s;
    s = next;
  }
}

void fit_width(pd::Node& object, float max_width) {
  // Mended: a limit of 0 or less (a box narrower than its margins) would shrink the object to nothing; it is left alone.
  const float w = object.width();
  // An object is only ever shrunk: 200 wide with a limit of 150 gets a scale of 0.75 on both axes,
  // while one that already fits keeps its scales.
  if (max_width > 0 && w > 0 && max_width < w) object.xScale = object.yScale = max_width / w;
}

bool is_within_bounds(const pd::Node* object, const Json& touch) {
  // Without an object or usable coordinates the answer is true, so an event that carries no
  // position is not rejected as a miss.
  if (!object || !touch.is_object() || !touch.contains("x") || !touch.contains("y") || !touch["x"].is_number() ||
      !touch["y"].is_number())
    return true;
  return platform::widget::is_within_bounds(*object, touch["x"].get<float>(), touch["y"].get<float>());
}

void bounce(const NodePtr& object, std::function<void()> callback) {
  // With no object the function returns at once and the callback does not run, so nothing
  // essential should wait on it in that case.
  if (!object) return;
  if (auto* s = sounds::manager()) s->buttonSound();
  ui_effects::BounceParams p;
  p.name = "transition";
  p.times = {80, 70, 60};
  // Each scale pairs with the time at the same index: 0.9 over 80, 1.1 over 70, then 1 over 60, so
  // the object ends at its normal size.
  p.scales = {0.9, 1.1, 1};
  // A mirrored object has a negative xScale, and its direction is passed on so that the effect can
  // keep it.
  p.flipped = object->xScale < 0 ? -1 : 1;
  p.callback = std::move(callback);
  ui_effects::bounce(object, std::move(p));
}

OfferLog& offer_log() {
  static OfferLog l;
  return l;
}

void log_video_dialog(const std::string& clicked, const Json&, const std::string& location) {
  auto& o = offer_log();
  // Without a stored event name nothing is sent, but the record is still cleared below.
  if (o.log_video_dialog_event) {
    Json params;
    // The stored value may be a text or a boolean. "always" sends just the click, true adds the
    // location, and anything else, null included, is logged as no video.
    if (o.log_video_dialog_video == "always") {
      params = {{"log_video_dialog_event_clicked", clicked}};
    } else if (o.log_video_dialog_video == true) {
      params = {{"log_video_dialog_event", "has video"},
                {"log_video_dialog_event_clicked", clicked},
                {"log_video_dialog_event_location", location}};
    } else {
      // With no video the clicked argument is not used, and the reason the video was not ready is
      // sent instead.
      params = {{"log_video_dialog_event", "no video"},
                {"log_video_dialog_event_clicked", "no video"},
                {"log_video_dialog_event_location", location},
                {"log_video_dialog_video_reason", o.video_not_ready_reason}};
    }
    utils::logEvent(*o.log_video_dialog_event, params);
  }
  // Clearing the record makes a second call for the same dialog send nothing and keeps this
  // offer's values out of the next one.
  o.log_video_dialog_event.reset();
  o.log_video_dialog_video = nullptr;
  o.video_not_ready_reason = nullptr;
}

void log_speedup_dialog(const std::string& clicked, const Json&, const std::string& location) {
  auto& o = offer_log();
  if (o.log_speedup_dialog_event) {
    Json params;
    // There is no "always" case here, so any value other than true is logged as no video.
    if (o.log_speedup_dialog_video == true) {
      params = {{"log_speedup_dialog_event", "has video"},
                {"log_speedup_dialog_event_clicked", clicked},
                {"log_speedup_dialog_event_location", location}};
    } else {
      params = {{"log_speedup_dialog_event", "no video"},
                {"log_speedup_dialog_event_clicked", "no video"},
                {"log_speedup_dialog_event_location", location},
                {"log_speedup_dialog_video_reason", o.video_not_ready_reason}};
    }
    utils::logEvent(*o.log_speedup_dialog_event, params);
  }
  o.log_speedup_dialog_event.reset();
  o.log_speedup_dialog_video = nullptr;
  // This reason is shared with the video dialog's log, so whichever logger runs first clears it
  // for both.
  o.video_not_ready_reason = nullptr;
}

}  // namespace home_lib_interface
