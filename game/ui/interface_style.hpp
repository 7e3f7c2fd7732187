#pragma once
// The head of the in-room interface module: screen metrics, image folders,
// colours and text sizes, the style tables the HUD widgets take their images
// from, the room order, and the small helpers that the HUD and other screens
// share (prices, the locked icon, the video level gate, the bounce, the
// touch-inside test, the offer analytics, the debug printer).
#include <array>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/display/node.hpp"

namespace home_lib_interface {

using Json = nlohmann::json;
using platform::display::NodePtr;

struct ScreenMetrics {
  float L = 0, R = 480, T = 0, B = 320, CX = 240, CY = 160, W = 480, H = 320;
  float top_row_y = 25;
  float m = 10;  // side margin: the safe inset on wide screens
};
// Taken from the stage now (the stage may change between tests).
ScreenMetrics screen();

inline constexpr const char* kFolder = "images/interface/";
inline constexpr const char* kShopMenuFolder = "images/interface/shop_menu/";
inline constexpr const char* kMinigameUiFolder = "images/minigames/ui_minigames/";
inline constexpr const char* kNextLevelFolder = "images/interface/next_level/";
inline constexpr const char* kVideosFolder = "images/interface/videos/";
inline constexpr const char* kDailyChallengeFolder = "images/interface/daily_challenge/";
inline constexpr const char* kDailyRewardFolder = "images/interface/daily_reward/";
inline constexpr const char* kChristmasFolder = "images/christmas_tree/ui/";
inline constexpr const char* kWheelFolder = "images/wheel/";
inline constexpr const char* kOutsideFolder = "images/interface/outside/";
inline constexpr const char* kFoodFolder = "images/shop/food/items/";
inline constexpr const char* kPotionsFolder = "images/shop/potions/";
inline constexpr const char* kShopFolder = "images/shop/";
inline constexpr const char* kCrosspromoFolder = "images/interface/ingame_crosspromo/";
inline constexpr const char* kKitchenFolder = "images/home/kitchen/";

struct Colours {
  std::array<float, 3> title{54 / 255.f, 143 / 255.f, 153 / 255.f};
  // Mended: a darker orange than (255, 181, 0), which did not read on the white and pale-blue dialog grounds.
  std::array<float, 3> highlight{210 / 255.f, 100 / 255.f, 0.f};
  std::array<float, 3> amount{85 / 255.f, 31 / 255.f, 31 / 255.f};
  std::array<float, 3> shadow_yellow{1.f, 0.9019607843137255f, 0.f};
};
const Colours& colours();

struct TextSizes {
  float title = 16, body = 13.5f, reward = 20, list = 15, timer = 12, box_title = 11, small = 10, smallest = 9;
};
const TextSizes& text_sizes();

// One image of a style table.
struct StyleImage {
  std::string image;
  float width = 0, height = 0;
  float anchor_x = 0.5f, anchor_y = 0.5f, x = 0, y = 0, rotation = 0, alpha = 1;
  std::optional<float> scale_x, scale_y, scale;
  std::string layer;
};

// The room order, from 1.
const std::map<int, std::string>& scenes_def();
const std::map<std::string, int>& scenes_num_def();
// The index of a scene of the room order, or nothing.
std::optional<int> scene_index(const std::string& scene);

struct StatusDef {
  std::string name;
  int scene_id = 0, image_id = 0;
};
const std::vector<StatusDef>& status_def();

struct ShopButtonDef {
  std::string image, image_active;
  float width = 31.5f, height = 31.5f;
  std::optional<float> x;  // nothing: the screen's centre
  float y = 0;
  std::string which;
};
const std::map<std::string, ShopButtonDef>& shop_buttons_def();

struct ShopMenuDef {
  std::string kind, image, image_on;
  float width = 0, height = 0;
};
const std::vector<ShopMenuDef>& shop_menu_def();

struct CurrencyIcon {
  std::string image;
  float width = 0, height = 0;
  std::optional<float> spacing;
};
// Open for additions (the potion offer adds its own keys).
std::map<std::string, CurrencyIcon>& currency_icons_def();

struct PriceBar {
  std::string inactive_side, inactive_mid, active_side, active_mid;
  float side_w = 0, side_h = 0, mid_w = 0, mid_h = 0;
};
const std::map<std::string, PriceBar>& price_bars_def();

// Nine-piece boxes: the pieces by key (image_tl ... image_c, and "_active"
// twins for round_no_edge).
const std::map<std::string, std::map<std::string, StyleImage>>& ui_boxes_def();
// Three-piece bars of the text box.
const std::map<std::string, std::map<std::string, StyleImage>>& ui_bars_def();
struct BoxIcon {
  StyleImage image;
  float spacing = 12, offset_x = -2;
};
const std::map<std::string, BoxIcon>& ui_box_icons_def();
// image_on, image_off, image_on_active, image_off_active of set 1.
const std::map<int, std::map<std::string, StyleImage>>& ui_switches_def();

struct ChallengeReward {
  std::string label;
  int coins = 0, diamonds = 0;
};
// Days past the last use the last entry (challenge_reward()).
const std::vector<ChallengeReward>& challenge_rewards_def();
const ChallengeReward& challenge_reward(int day);

const std::map<std::string, StyleImage>& effect_icons_def();
const std::map<std::string, StyleImage>& locked_icons_def();

// --- helpers ----------------------------------------------------------------

// The debug printer: "HOME_LIB_INTERFACE (<seconds>): <message>" while the
// setting `debug` is on.
void debug(const std::string& message);
// Bad input from settings or files: always written, "WARNING: " first.
void warn(const std::string& message);
// A build setting (null when missing).
const Json& setting(const char* key);

// A new image of the locked icon, its key in fields["icon"].
NodePtr get_locked_icon(const std::string& kind = "");
bool is_rewarded_video_level_enabled(const std::optional<std::string>& key, const Json& label = nullptr);
// The price times the setting `price_factors`[kind], rounded up.
double calculate_item_price(const Json& kind, const Json& price);
// Whole diamonds for a coin price on the discounted scale.
int diamond_price(double coins);
std::string group_thousands(const std::string& text);
void fit_width(platform::display::Node& object, float max_width);
NodePtr new_image_from_def(const StyleImage& entry, platform::display::Node* group = nullptr);
bool is_within_bounds(const platform::display::Node* object, const Json& touch);
// The press feedback: "button_sound" and a 0.9 / 1.1 / 1 bounce; the
// callback runs after it. A missing object does nothing.
void bounce(const NodePtr& object, std::function<void()> callback = {});

struct OfferLog {
  std::optional<std::string> log_video_dialog_event;
  Json log_video_dialog_video;  // true, false, "always" or null
  Json video_not_ready_reason;
  std::optional<std::string> log_speedup_dialog_event;
  Json log_speedup_dialog_video;
};
OfferLog& offer_log();
void log_video_dialog(const std::string& clicked, const Json& video_name, const std::string& location);
void log_speedup_dialog(const std::string& clicked, const Json& video_name, const std::string& location);

}  // namespace home_lib_interface
