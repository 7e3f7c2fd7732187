#pragma once
// The game's start-up: the entry module that runs once when the application
// starts. It installs the run's globals, wires the back key and the
// application events, starts the services in a fixed order with fixed delays
// (load; start 500 ms later; the backup check; session, texts and consent;
// the launch step; 250 ms later the first scene) and then stays out of the
// way.
//
// Modules of other subsystems that are not part of this program yet are
// reached through hooks(); an empty hook is a module that is absent.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "game/core/languages.hpp"

namespace main_startup {

using Json = nlohmann::json;

enum class Phase { None, Loaded, Started, BackupChecked, SessionReady, Launched, FirstScene };

struct Options {
  Json launch_args = Json::object();  // {url} of a launch link
  std::string first_scene;            // replaces the first-scene rule (developer runs)
  bool developer = false;             // --developer: the debug build in the simulator
  std::string load;                   // --load: a development module run with the first scene (developer runs)
  // Starts the game's random source here instead of at the clock (a replayable run).
  std::optional<std::uint32_t> seed;
  // The build settings table; null reads the build's own (core/settings.json).
  Json build_settings = nullptr;
};

struct Hooks {
  // The bitmap-font manager.
  std::function<void()> configure_bitmap_fonts = languages::configure_bitmap_fonts;
};
Hooks& hooks();

// The load steps; the rest follows on timers of the frame clock.
void load(const Options& options = {});
Phase phase();
// The scene the first-scene rule picks now (game state and launch link).
std::string first_scene_name();

// A developer run: the debug build in the simulator (--developer). The
// developer tools, their scenes and the development commands exist only there.
bool developer_run();

// Installed into the utility table by the start function.
void set_updating_disabled(bool flag);

// Forgets listeners, timers and phase (tests).
void reset();

}  // namespace main_startup
