#pragma once
// The debug menu: a green slide-out panel hanging off the right screen edge
// (a fish on its handle) holding every entry as a grid of buttons, and in
// the simulator a compact "VIDEO MENU" shown with the key "v". It lives only
// in debug runs with the setting `cf_debug`; the start-up loads it once and
// it stays above every scene for the rest of the run.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/_tmp/cf_slide_panel.hpp"
#include "platform/display/shapes.hpp"
#include "platform/input/touch.hpp"

namespace cf_debug_lib {

using Json = nlohmann::json;
namespace display = platform::display;

// The menu's buttons and entries, laid out like every developer panel's.
using MenuButton = cf_slide_panel::Button;
using MenuButtonPtr = cf_slide_panel::ButtonPtr;
using Entry = cf_slide_panel::Entry;
using cf_slide_panel::HandleRelease;
using cf_slide_panel::handle_release;
using cf_slide_panel::layout;
using cf_slide_panel::Slot;

// The entry list as the state gives it now (labels of switches follow it).
std::vector<Entry> build_entries();
// The list the panel was built from (empty before load()).
const std::vector<Entry>& menu_entries();
// The first button entry of that name, or null.
const Entry* find_entry(const std::string& name);

// Loads the module once: builds the panel and, in the simulator, listens
// for the key "v".
void load();
bool loaded();
void init();
bool key(const platform::input::KeyEvent& event);

// The panel: open or closed, at once or with a bounce.
void show(bool shown, bool instant = false);
bool panel_shown();
float open_x();
float closed_x();
display::NodePtr panel();
cf_slide_panel::PanelPtr slide_panel();
display::NodePtr video_menu();
// Shows or hides the VIDEO MENU (built on first use).
void show_video_menu(bool shown);

// The style of an ad event's popup: by its action and success.
int style_for(const Json& ad_event);
// Forwards an ad event to the on-screen display as a popup.
void osd_display_event(const Json& event);

// Ads forced off (remembering what was on) or restored.
void set_ads_off(bool off);

// Copies fields onto the current scene's pet, re-reads its look and lets the
// store pick its next clips. Nothing when the scene has no pet.
void refresh_pet(const Json& fields = Json::object());

// The module's state for the run.
struct ModuleState {
  bool fps = false;
  std::string draw_mode;
  display::NodePtr particlesStatusText;
  std::uint64_t particles_listener = 0;
  display::NodePtr safe_zone, soft_button, safe_area;
  display::NodePtr l_n, l_p, l_t, l_test;
  bool osd_ad_events_enabled = false;
  std::vector<std::uint64_t> ad_event_listeners;
  std::optional<Json> ads_off_saved;
  bool banner_flag_locked = false;
  bool gpgs_platform = false;  // the setting `is_gpgs_platform` when the menu loaded
};
ModuleState& state();

// The actions that change the game (cheats, switches) and those that inspect
// and switch the running program (tools), by entry name.
std::function<void(MenuButton&)> cheat_action(const std::string& name);
std::function<void(MenuButton&)> tool_action(const std::string& name);

// Debug line of the menu: "CF_LIB (<seconds>): message" while the setting
// `debug` was on at load.
void debug(const std::string& message);

// Forgets the menu (tests).
void reset();

}  // namespace cf_debug_lib
