/*
 * Keeps the shared mode flags and the stored weather, and runs the button that shows the weather.
 * A change is written to the game data, saved and then announced on the input bus, where the
 * button hears it and rebuilds its icons if the kind differs. A tap on the button does not change
 * the weather here; it only calls the callback given at creation.
 */
#include "game/ui/home_lib_interface.hpp"

#include "game/state/lib_stats.hpp"
#include "platform/display/shapes.hpp"
#include "platform/input/touch.hpp"

namespace home_lib_interface {

namespace {
namespace pd = platform::display;

bool in_cycle(const std::string& w) { return w == "normal" || w == "rain" || w == "snow"; }

std::string icon_base(const std::string& kind) {
  if (kind == "night") return "ui_r_weather_clear_night";
  if (kind == "rain") return "ui_r_weather_rain";
  if (kind == "snow") return "ui_r_weather_snow";
  // "day" and any unlisted kind end up with the clear day picture.
  return "ui_r_weather_clear_day";
}
}  // namespace

Flags& flags() {
  static Flags f;
  return f;
}

std::string get_weather() {
  Json w = lib_stats::get_game_data("world_weather", true);
  // The type is tested first because reading a string out of another JSON type throws.
  if (w.is_string() && in_cycle(w.get<std::string>())) return w.get<std::string>();
  return "normal";
}

void set_weather(const std::string& weather) {
  const std::string w = in_cycle(weather) ? weather : "normal";
  // The value is stored before the event goes out, because listeners such as the weather button
  // read it back through get_weather.
  lib_stats::set_game_data("world_weather", w, true);
  lib_stats::save();
  platform::input::bus().dispatch("weather_event", {{"action", "weather_changed"}, {"weather", w}});
}

void next_weather() {
  const std::string w = get_weather();
  set_weather(w == "normal" ? "rain" : w == "rain" ? "snow" : "normal");
}

std::string WeatherButton::get_kind() const {
  const std::string w = get_weather();
  // Rain and snow take precedence over night, so a rainy night shows the rain icon.
  if (w != "normal") return w;
  return lib_stats::get_game_data("night") == 1 ? "night" : "day";
}

void WeatherButton::refresh() {
  const std::string k = get_kind();
  // An unchanged kind keeps its images. On a new button kind is still empty, so the first call
  // builds them.
  if (k == kind) return;
  kind = k;
  // The old pair is removed before new images are made under the same two keys.
  destroy_item("icon_normal");
  destroy_item("icon_pressed");
  auto layer = (*layers)["icon"];
  const std::string base = "images/interface/" + icon_base(k);
  auto normal = pd::new_image(layer.get(), base + ".png", 35, 35);
  auto pressed = pd::new_image(layer.get(), base + "_active.png", 35, 35);
  normal->name = "icon_normal";
  pressed->name = "icon_pressed";
  pressed->isVisible = false;
  (*items)["icon_normal"] = normal;
  (*items)["icon_pressed"] = pressed;
}

void WeatherButton::set_pressed(bool flag) {
  if (!items) return;
  if (auto it = items->find("icon_pressed"); it != items->end()) it->second->isVisible = flag;
  if (auto it = items->find("icon_normal"); it != items->end()) it->second->isVisible = !flag;
}

bool WeatherButton::weather_event(const Json& event) {
  const std::string a = event.value("action", "");
  if (a == "weather_changed" || a == "light_changed") refresh();
  return false;
}

bool WeatherButton::touch(const pd::TouchEvent& e) {
  auto self = shared_from_this();
  auto inside = [&] {
    auto b = content_bounds();
    return e.x >= b.xMin && e.x <= b.xMax && e.y >= b.yMin && e.y <= b.yMax;
  };
  if (e.phase == "began") {
    platform::input::set_focus(self, e.id);
    focused_ = true;
    set_pressed(true);
  } else if (focused_ && e.phase == "moved") {
    // The focus stays while the finger is outside, so returning to the button shows it pressed
    // again.
    set_pressed(inside());
  } else if (focused_ && (e.phase == "ended" || e.phase == "cancelled")) {
    platform::input::set_focus(nullptr, e.id);
    focused_ = false;
    set_pressed(false);
    // The target is the button's own record (its name and bounce flag), as the HUD's dispatch reads targets.
    if (e.phase == "ended" && inside() && callback) callback({{"target", fields}});
  }
  return true;
}

std::shared_ptr<WeatherButton> new_weather_button(std::function<void(const Json& event)> callback) {
  auto b = std::make_shared<WeatherButton>();
  b->name = "button_weather";
  b->fields["name"] = "button_weather";
  b->fields["callback_bounce"] = true;
  b->callback = std::move(callback);
  b->add_layer("icon");
  b->refresh();
  std::weak_ptr<WeatherButton> weak = b;
  b->listener_ = platform::input::bus().add("weather_event", [weak](const Json& e) {
    if (auto s = weak.lock()) return s->weather_event(e);
    return false;
  });
  b->add_touch_listener([weak](const pd::TouchEvent& e) {
    auto s = weak.lock();
    return s ? s->touch(e) : false;
  });
  // The destroy hook carries the listener's id alone, so it needs no pointer to the button to take
  // it off the bus.
  const auto id = b->listener_;
  lib_object::extend_on_destroy(*b, [id](lib_object::DisplayObject&) { platform::input::bus().remove(id); });
  return b;
}

void reset_for_tests() { flags() = Flags{}; }

}  // namespace home_lib_interface
