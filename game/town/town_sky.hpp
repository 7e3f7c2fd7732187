#pragma once
// The town's sky and weather layers: the night sky with its stars, the
// falling rain and snow that scroll with the ground, the grey veil of a
// rainy or snowy day and the weather's looping sound.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/town/town_world.hpp"
#include "platform/particles/emitter_file.hpp"

namespace home_zorarerar {

class TownWeatherLayer : public platform::display::Node {
 public:
  std::string weather = "normal";
  bool is_dark = false;
  std::weak_ptr<World> world;
  NodePtr scroll, rain_darkness;
  // The rain emitter, then the three back and the three front snow tiles.
  std::vector<std::shared_ptr<platform::particles::FileEmitter>> emitters;
  std::optional<float> weather_world_zero;
  std::string curr_weather_sound;
  // Shop mode silences the weather.
  std::function<bool()> shop_mode;

  void init_weather();
  void set_weather(const std::string& kind, bool instant);
  void set_weather_emitter(const std::string& name, bool on, bool instant);
  void set_rain_darkness(bool on, bool instant, std::optional<double> time = std::nullopt);
  void weather_sound(bool on);
  void weather_event(const nlohmann::json& event);
  void update_weather_scroll();
  void show_tiles_in_view();
  void on_pause(bool paused);
  void on_destroy();
  ~TownWeatherLayer() override;

 private:
  friend std::shared_ptr<TownWeatherLayer> new_weather_layer(platform::display::Node*, std::weak_ptr<World>);
  std::optional<int> channel_;
  std::uint64_t listener_ = 0;
};

// The layer in `parent`, with its weather applied at once.
std::shared_ptr<TownWeatherLayer> new_weather_layer(platform::display::Node* parent, std::weak_ptr<World> world);

// Swaps the looping sound on `channel` for `want` (none: silence): the old
// one fades out over `fade_out_ms` (at once when 0), the new one fades in
// over 1500 ms.
void switch_loop(std::optional<int>& channel, const std::string& want, double fade_out_ms);

// The night-sky group over the day sky: the night sky and its stars, its
// alpha 0 by day and 1 at night.
NodePtr new_night_sky(platform::display::Node* parent);

}  // namespace home_zorarerar
