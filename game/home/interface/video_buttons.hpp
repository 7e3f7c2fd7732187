#pragma once
// The large button that offers a rewarded video (a button image, its text
// with a shadow, an ad icon and an ad sticker), and the HUD's standing
// offer of coins for a video.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "game/display/lib_object.hpp"

namespace home_lib_interface {

using Json = nlohmann::json;

struct VideoButtonOptions {
  std::string mode = "default";  // "default", "red", "green"
  std::optional<std::string> rent_time;
  std::optional<float> text_size;
};

class VideoButton : public lib_object::DisplayObject {
 public:
  std::function<void(const platform::display::TouchEvent& event)> callback;
  VideoButtonOptions options;
  std::string original_text;
  std::optional<float> button_scale;
  bool is_enabled = true, is_activated = false, play_button_sound = false;
  float text_size = 13;
  // The size the chosen language entry gives, when it gives one.
  std::optional<float> lang_size;

  void set_size(float width, float height);
  void set_text(std::optional<std::string> text = std::nullopt, std::optional<float> max_width = std::nullopt);
  void set_video_mode(bool on);
  void set_grayscale_btn(bool available = false);
  void hide_all_icons();
  void activate(bool on);
  void enable(bool on) { is_enabled = on; }
  bool touch(const platform::display::TouchEvent& e);
  platform::display::NodePtr part(const std::string& key) const;

 private:
  bool focused_ = false;
};
using VideoButtonPtr = std::shared_ptr<VideoButton>;

VideoButtonPtr new_video_button(std::function<void(const platform::display::TouchEvent&)> callback, int text_index = 1,
                                const std::string& text_key = "", bool uppercase = false,
                                const VideoButtonOptions& options = {});

// The free-coins offer: shown while a video of "shop_video" can be played.
class RewardedCoinsButton : public lib_object::DisplayObject {
 public:
  bool is_activated = false;
  std::optional<int> last_shine_id;
  void rewarded_video_event(const Json& event);
  bool touch(const platform::display::TouchEvent& e);
  void animate(bool on);
  void activate(bool on);
  // The watch-video dialog's answer.
  void reward(const Json& action, bool reload);
  platform::input::ListenerId listener = 0;

 private:
  void shine_after(double delay);
  bool focused_ = false;
};
std::shared_ptr<RewardedCoinsButton> new_overlay_rewarded_coins_button();
// Lets the HUD's horizontal layout build the free-coins button (the start-up calls it).
void install_rewarded_coins_button();

}  // namespace home_lib_interface
