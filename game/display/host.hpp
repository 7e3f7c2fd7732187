#pragma once
// What the display toolkit and the sound manager need from the application
// core and from the sound manager, in one place. Each hook, when set,
// replaces the application core's own (tests set them); the sound hooks are
// set by the sound manager while it exists, and `banner_shown` by the ad
// layer, which lies above this toolkit.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/audio/audio.hpp"

namespace display_host {

using Json = nlohmann::json;

struct Host {
  std::function<Json&()> settings;
  std::function<Json&()> session;
  std::function<void()> save_session;
  // The error listener of the utility table: {errorMessage, stackTrace}.
  std::function<bool(const Json& event)> unhandled_error;
  // A developer run in the simulator environment.
  std::function<bool()> is_simulator;
  // `is_banner_shown` of the ad layer; empty while no ad layer exists.
  std::function<bool()> banner_shown;
  // The font of the current language's texts.
  std::function<std::string()> font_name;

  // The sound manager, once it exists.
  // The loaded sound of an id, loading it when the table has it; null else.
  std::function<platform::audio::SoundHandle(const std::string& id)> load_sound;
  // The table volume of an id, when its entry has one.
  std::function<std::optional<double>(const std::string& id)> table_volume;
  // play_sound of the manager with a volume; the channel used.
  std::function<std::optional<int>(const std::string& id, std::optional<double> volume)> play_sound;
};

Host& host();
// Fresh application globals and empty hooks (tests).
void reset();

// The build settings table and the session record (null until start-up has
// one).
Json& settings();
Json& session();
void save_session();
bool is_simulator();
std::string font_name();

// Exactly true.
bool flag(std::string_view key);
double number(std::string_view key, double fallback);
std::string text(std::string_view key, std::string_view fallback = "");
bool debug_on();

// A debug line of `module`, printed only while the setting `debug` is true.
void debug(std::string_view module, std::string_view message);
// Hands an error event to the error listener; a debug line when none is set.
void report_error(const std::string& message, const std::string& stack);

// A number written the way the game's texts write numbers: 1, 0.5, 38.81.
std::string num_text(double v);

}  // namespace display_host
