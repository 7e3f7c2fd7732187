#pragma once
// What the three parts of lib_crosspromo_icon share inside the module.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/promotions/lib_crosspromo_icon.hpp"
#include "platform/anim/timers.hpp"
#include "platform/input/event_bus.hpp"
#include "platform/net/net.hpp"

namespace lib_crosspromo_icon::detail {

struct State {
  // Data layer.
  Json games_data = Json::object();
  std::optional<std::vector<std::string>> installed_apps;
  std::optional<std::int64_t> image_download_started;
  platform::anim::TimerHandle download_images_delay_timer, download_data_delay_timer;
  bool reloading_creatives_data = false;
  bool cache_cleaned = false;
  std::optional<std::string> orientation, suffix;
  platform::net::Handle list_request = 0, picture_request = 0;

  // Button and start-up.
  std::weak_ptr<Button> button;
  std::weak_ptr<Slider> slider;
  std::optional<int> last_icon_id;
  bool initialized = false;
  bool all_data_ready = false;
  platform::input::ListenerId firebase_listener = 0, system_listener = 0;
};
State& state();

void debug(const std::string& message);
std::int64_t now();
bool pending(const platform::anim::TimerHandle& timer);
// The creatives of a list object (an empty array when it has none).
const Json& assets(const Json& list);
// The banner rule book, when it is installed.
void check_show_banner(const std::string& phase);
// "button_sound" through the sound manager.
void button_sound();

// A finger still held by a node inside `owner` lets go.
void release_focus_within(const platform::display::Node& owner, std::optional<std::int64_t> finger);

// The slider closed: the button's cycle goes on 250 ms later.
void on_slider_destroyed(const Slider& slider);

}  // namespace lib_crosspromo_icon::detail
