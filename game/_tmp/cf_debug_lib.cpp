/*
 * Turns a fixed list of named specs into entries with labels and callbacks, then shows them in two
 * places: a slide panel with the whole list and a centred menu with a chosen dozen. load() does
 * this once and has to come before the video menu is first shown, because that menu picks its
 * buttons from the loaded entries. The callbacks come from cheat_action() and tool_action(). Ad
 * events take a separate path: osd_display_event() picks a style and dispatches them on the input
 * bus. reset() removes listeners and nodes before it clears the two state objects.
 */
#include "game/_tmp/cf_debug_lib.hpp"

#include <algorithm>
#include <cmath>
#include <ctime>
#include <map>
#include <random>

#include "game/_tmp/osd/lib_osd_events.hpp"
#include "game/core/globals.hpp"
#include "game/core/record.hpp"
#include "game/core/settings.hpp"
#include "game/core/utils.hpp"
#include "game/core/utils_developer.hpp"
#include "game/display/scroll_view.hpp"
#include "game/lib_ads/lib_ads_v2.hpp"
#include "platform/anim/timers.hpp"
#include "platform/anim/transitions.hpp"
#include "platform/device/device.hpp"
#include "platform/display/stage.hpp"
#include "platform/input/event_bus.hpp"
#include "platform/log/log.hpp"
#include "platform/math/random.hpp"
#include "platform/scene/scene.hpp"

namespace cf_debug_lib {
namespace {

namespace anim = platform::anim;
namespace input = platform::input;

constexpr const char* kBold = "DejaVuSans-Bold";

namespace sp = cf_slide_panel;

// The menu's palette.
const sp::Palette& green() {
  static const sp::Palette p{sp::rgb(0, 128, 0, 192), sp::rgb(0, 96, 0), sp::rgb(0, 96, 0), sp::rgb(0, 255, 0, 128)};
  return p;
}

// The single menu instance behind menu(). The slide and video pointers stay null until they are
// built, and key_listener is 0 while no key listener is registered.
struct Menu {
  bool loaded = false;
  bool print = false;  // the setting `debug` at load
  std::vector<Entry> entries;
  sp::PanelPtr slide;
  display::NodePtr video;
  // Each button is stored beside its entry name, so show_video_menu() can find the ones to
  // relabel.
  std::vector<std::pair<std::string, MenuButtonPtr>> video_buttons;
  std::uint64_t key_listener = 0;
};
Menu& menu() {
  static Menu m;
  return m;
}

// Returns a copy, or null when the session is no object or lacks the key. The contains() test is
// needed because operator[] on a const Json requires the key to exist.
Json session_value(const std::string& key) {
  const Json& s = globals().session;
  return s.is_object() && s.contains(key) ? s[key] : Json();
}

// An empty label means that state_label() computes the text when the entries are built.
struct Spec {
  const char* name;
  const char* label;
};
// The entry list in order; a null name is a break.
const std::vector<Spec>& specs() {
  static const std::vector<Spec> list = {
      {"toggle_xmas", ""}, {"toggle_halloween", ""}, {"toggle_birthday", ""}, {"toggle_wof", ""},
      {"snow_spots_edit", ""}, {nullptr, nullptr}, {nullptr, nullptr},
      {"scene_hairdresser", "Hairdresser"}, {"clothes", "Random clothes"}, {"unlock_clothes", "Unlock all clothes"},
      {nullptr, nullptr}, {nullptr, nullptr},
      {"scene_character_test", "Character test"}, {"toggle_speech_test", "Speech"}, {"mood_override_osd", "Mood osd"},
      {nullptr, nullptr},
      {"welcome_dialog", "Welcome dialog"}, {"rent_items", "Rent clothes"}, {"end_rented_items", "Unrent clothes"},
      {"daily_reward_dialog", "Daily reward dialog"}, {nullptr, nullptr}, {nullptr, nullptr},
      {"dirty_rooms", "Dirty rooms"}, {"add_trash", "Add trash"},
      {nullptr, nullptr}, {nullptr, nullptr},
      {"fps", "FPS"}, {"scene_debug_ui", "Scene Debug UI"}, {"debug_mode", "Debug mode"}, {"debug_osd", "Debug OSD"},
      {"db_saving", "DB Saving"}, {"draw_mode", "Draw mode"}, {"particles_cnt", "Particles cnt"},
      {"enter_frame", "Runtime"}, {"toggle_char", "Character"}, {"toggle_game", "Room"}, {"toggle_zoom", "Zoom"},
      {"ruller", "Ruller"}, {nullptr, nullptr},
      {"toggle_safe_zone", "Safe Zone"}, {"toggle_soft_button", "Soft button"}, {"toggle_safe_area", "Safe Area"},
      {nullptr, nullptr},
      {"toggle_interface", "Interface"}, {"hide_debug_fish", "Hide debug fish"}, {"languages", "Languages"},
      {nullptr, nullptr}, {nullptr, nullptr},
      {"load_simulated_ads", "Simulated ads"}, {"toggle_ads", "Ads ON"}, {"toggle_updating", "Updating"},
      {nullptr, nullptr}, {nullptr, nullptr},
      {"xp_inc", "Level up"}, {"money_inc", "Give money"}, {"money_dec", "Take money"},
      {"diamonds_inc", "Give diamonds"}, {"diamonds_dec", "Take diamonds"}, {"food_inc", "Give food"},
      {"food_dec", "Take food"}, {"heal", "Heal"}, {"wc", "WC need"}, {"set_dirty", "Set Dirty"},
      {"tired", "Tired"}, {"phone_call", "Phone call"}, {nullptr, nullptr},
      {"items_everywhere", "Hide items"}, {nullptr, nullptr}, {nullptr, nullptr},
      {"crosspromo_http", "Crosspromo http"}, {"crosspromo_https", "Crosspromo https"}, {nullptr, nullptr},
      {nullptr, nullptr},
      {"gpgs_snapshots_load", "Load snapshots"}, {"gpgs_snapshots_dialog", "Show snapshots"},
      {"gpgs_achievement", "Send achievement"}, {nullptr, nullptr}, {nullptr, nullptr},
      {"rate_dialog", "Rate dialog"}, {nullptr, nullptr}, {nullptr, nullptr},
      {"firebase_data", "Firebase data"}, {"osd_ad_events", "Ad Events"},
  };
  return list;
}

// The label names the opposite of the current state: with christmas_enabled true in the session,
// "christmas" gives "Disable christmas".
std::string pack_label(const std::string& pack) {
  const Json v = session_value(pack + "_enabled");
  return (record::truthy(&v) ? "Disable " : "Enable ") + pack;
}

// Covers the five specs that have an empty label. Another name gives an empty text.
std::string state_label(const std::string& name) {
  if (name == "toggle_xmas") return pack_label("christmas");
  if (name == "toggle_halloween") return pack_label("halloween");
  if (name == "toggle_birthday") return pack_label("birthday");
  if (name == "toggle_wof")
    return std::string("Wheel of fortune: ") + (settings::flag("debug_hide_wof") ? "hidden" : "shown");
  if (name == "snow_spots_edit")
    return std::string("Snow spots edit: ") + (platform::scene::variable("snow_spots_edit") == true ? "on" : "off");
  return "";
}

// --- the panel -----------------------------------------------------------------

MenuButtonPtr make_button(display::Node* parent, const std::string& node_name, const Entry& e, float w, float h,
                          float radius, float size) {
  auto b = std::make_shared<MenuButton>(w, h, radius, size, green());
  b->name = node_name;
  b->set_label(e.label);
  // The callback is copied, so the button does not depend on the entry staying alive. It may be
  // empty, and calling an empty std::function throws, hence the check before the call.
  auto cb = e.callback;
  b->on_release = [cb](MenuButton& pressed) {
    if (cb) cb(pressed);
  };
  display::adopt(parent, b);
  return b;
}

void build_panel() {
  Menu& m = menu();
  sp::Options o;
  o.name = "cf_debug";
  o.colors = green();
  m.slide = std::make_shared<sp::Panel>(o);
  m.slide->add_buttons(m.entries);
}

// --- the VIDEO MENU --------------------------------------------------------------

const std::vector<std::vector<std::string>>& video_rows() {
  static const std::vector<std::vector<std::string>> rows = {
      {"toggle_interface", "hide_debug_fish", "toggle_char"},
      {"unlock_clothes", "food_inc"},
      {"money_inc", "diamonds_inc", "xp_inc"},
      {"heal", "clothes", "toggle_ads"},
      {"toggle_wof"}};
  return rows;
}

void build_video_menu() {
  Menu& m = menu();
  const auto s = utils::screen_edges();
  // These pointers lead into menu().entries. They hold only because that list does not change
  // while the menu is being built.
  std::vector<std::vector<const Entry*>> rows;
  for (const auto& names : video_rows()) {
    std::vector<const Entry*> row;
    for (const auto& n : names)
      if (const Entry* e = find_entry(n)) row.push_back(e);
    if (!row.empty()) rows.push_back(row);
  }
  // Both counts are kept at 1 or more: they are unsigned, so subtracting 1 from 0 below would wrap
  // to a huge size.
  std::size_t cols = 1;
  for (const auto& r : rows) cols = std::max(cols, r.size());
  const std::size_t nrows = std::max<std::size_t>(1, rows.size());
  // Buttons are 130 by 16 with gaps of 10. With all five rows and three columns, w is 390 + 20 +
  // 24 = 434 and h is 20 + 80 + 40 + 16 + 12 = 168.
  const float w = cols * 130.f + (cols - 1) * 10.f + 24, h = 20 + nrows * 16.f + (nrows - 1) * 10.f + 16 + 12;
  m.video = display::new_group(nullptr);
  m.video->name = "cf_debug_video_menu";
  m.video->x = s.cx;
  m.video->y = s.cy;
  auto frame = display::new_rounded_rect(m.video.get(), 0, 0, w, h, 10);
  frame->fill = display::Paint::solid(green().bg);
  frame->strokeColor = green().stroke;
  frame->strokeWidth = 3;
  sp::swallow_touches(*frame);
  auto title = display::new_text(m.video.get(), "VIDEO MENU", -w / 2 + 12, -h / 2 + 10, kBold, 11);
  title->anchorX = 0;
  title->tint = green().handle;
  // This entry is local, which is fine because make_button() copies its label and callback. The
  // button is then centred on the frame's top right corner.
  Entry close{"close", "X", "button", [](MenuButton&) { show_video_menu(false); }};
  auto x = make_button(m.video.get(), "cf_debug_video_close", close, 16, 16, 8, 10);
  x->x = w / 2;
  x->y = -h / 2;
  m.video_buttons.clear();
  for (std::size_t r = 0; r < rows.size(); ++r)
    for (std::size_t c = 0; c < rows[r].size(); ++c) {
      const Entry& e = *rows[r][c];
      auto b = make_button(m.video.get(), "cf_debug_video_" + e.name, e, 130, 16, 8, 10);
      // Positions count from the menu's centre. The steps are button plus gap, 130 + 10 and 16 +
      // 10, while 65 and 8 lead from a button's edge to its middle. In the 434 by 168 menu the
      // columns fall at -140, 0 and 140 and the rows run from -56 to 48, above the hint at 70.
      b->x = -w / 2 + 12 + c * 140.f + 65;
      b->y = -h / 2 + 20 + r * 26.f + 8;
      b->fit_width = 130 * 0.95f;
      // make_button() has already set this label, but before fit_width was given, so it is set
      // once more with the limit of 123.5 in place.
      b->set_label(e.label);
      m.video_buttons.emplace_back(e.name, b);
    }
  auto hint = display::new_text(m.video.get(), "If interface is hidden, use Q button on your keyboard to exit scenes.",
                                0, h / 2 - 14, kBold, 9);
  hint->tint = green().handle;
  m.video->isVisible = false;
  sp::keep_in_front(m.video);
}

}  // namespace

// --- the list -----------------------------------------------------------------------

std::vector<Entry> build_entries() {
  std::vector<Entry> out;
  auto add = [&out](const Spec& sp) {
    if (!sp.name) {
      out.push_back({"", "", "break", {}});
      return;
    }
    std::string label = sp.label && *sp.label ? sp.label : state_label(sp.name);
    // Cheats are asked first, so a name known to both sides gets the cheat. If neither knows it,
    // the entry is still listed, with an empty callback.
    auto fn = cheat_action(sp.name);
    if (!fn) fn = tool_action(sp.name);
    out.push_back({sp.name, label, "button", fn});
  };
  for (const Spec& sp : specs()) add(sp);
  if (settings::text("targetPlatform") == "itunes") {
    add({nullptr, nullptr});
    add({nullptr, nullptr});
    add({"request_idfa", "Request IDFA"});
  }
  return out;
}

const std::vector<Entry>& menu_entries() { return menu().entries; }

// Breaks are skipped by their kind. The pointer goes stale once load() or reset() replaces the
// list, so use it at once and do not store it.
const Entry* find_entry(const std::string& name) {
  for (const auto& e : menu().entries)
    if (e.kind == "button" && e.name == name) return &e;
  return nullptr;
}

// --- the module ---------------------------------------------------------------------

void debug(const std::string& message) {
  // The flag is read once in load(): nothing is printed before that, and a later change of the
  // setting has no effect here.
  if (menu().print) platform::log::debug("CF_LIB", message);
}

void load() {
  Menu& m = menu();
  if (m.loaded) return;
  // Set before the work below, so a nested call returns at once. The order that follows matters
  // too: print must be known before init() logs, and the entries must exist before init() builds
  // the panel from them.
  m.loaded = true;
  m.print = settings::flag("debug");
  state().gpgs_platform = settings::flag("is_gpgs_platform");
  m.entries = build_entries();
  init();
}

bool loaded() { return menu().loaded; }

void init() {
  Menu& m = menu();
  debug("init()");
  // A repeated init() keeps the panel it has and only raises it again.
  if (!m.slide) build_panel();
  m.slide->raise();
  if (platform::device::is_simulator()) {
    // The old listener goes first, so calling init() again never leaves two registered for the
    // same key.
    if (m.key_listener) input::remove_key_listener(m.key_listener);
    m.key_listener = input::add_key_listener(key);
  }
}

bool key(const platform::input::KeyEvent& event) {
  // Only the press counts. The release of the same key arrives with another phase and must not
  // toggle the menu back.
  if (event.keyName != "v" || event.phase != "down") return false;
  Menu& m = menu();
  // A menu that is not built yet counts as hidden, so the first press builds and shows it.
  show_video_menu(!(m.video && m.video->isVisible));
  return true;
}

void show(bool shown, bool instant) {
  if (auto& p = menu().slide) p->show(shown, instant);
}

// This and the pointer getters below may be called before the panel or menu exists; they then give
// false or null.
bool panel_shown() { return menu().slide && menu().slide->shown; }
float open_x() { return utils::screen_edges().left + 50; }
float closed_x() { return utils::screen_edges().right; }
display::NodePtr panel() { return menu().slide ? menu().slide->root : nullptr; }
sp::PanelPtr slide_panel() { return menu().slide; }
display::NodePtr video_menu() { return menu().video; }

void show_video_menu(bool shown) {
  Menu& m = menu();
  // The menu is built on the first call even when shown is false; it starts out hidden.
  if (!m.video) build_video_menu();
  if (shown) {
    m.video->to_front();
    // The labels date from when the menu was built, so the three that depend on changing state are
    // computed again on each showing. A filled ads_off_saved means that ads are off at the moment.
    for (auto& [name, b] : m.video_buttons) {
      if (name == "toggle_ads") b->set_label(state().ads_off_saved ? "Ads OFF" : "Ads ON");
      if (name == "toggle_wof") b->set_label(state_label("toggle_wof"));
      if (name == "hide_debug_fish") b->set_label(m.slide && m.slide->handle_visible() ? "Hide debug fish" : "Show debug fish");
    }
  }
  m.video->isVisible = shown;
}

// The lookup key is the action, plus an underscore and the success value if there is one. The
// action "clicked" alone gives 7; with a success value the longer key is not in the table and the
// style falls back to 1, as it does for an event without an action.
int style_for(const Json& ad_event) {
  static const std::map<std::string, int> styles = {
      {"preload_true", 3},    {"preload_false", 5},        {"clicked", 7},
      {"displayed", 4},       {"closed", 8},               {"initialize_true", 3},
      {"initialize_false", 5}, {"playback_ended_true", 6}, {"playback_ended_false", 5}};
  if (!ad_event.is_object() || !ad_event.contains("action") || ad_event["action"].is_null()) return 1;
  std::string key = record::to_text(ad_event["action"]);
  if (ad_event.contains("success") && !ad_event["success"].is_null()) key += "_" + record::to_text(ad_event["success"]);
  auto it = styles.find(key);
  return it == styles.end() ? 1 : it->second;
}

void osd_display_event(const Json& event) {
  // The path is set before load() so that it is in place when the display library loads, and the
  // library is loaded before the event is dispatched to it.
  lib_osd_settings::OSD_LIB_PATH() = "_tmp.osd.";
  lib_osd::load();
  const auto s = utils::screen_edges();
  // Rounding inwards keeps x on the screen: edges of -10.5 and 330.7 allow -10 to 330.
  std::uniform_int_distribution<int> d(static_cast<int>(std::ceil(s.left)), static_cast<int>(std::floor(s.right)));
  const int x = d(globals().random);
  input::bus().dispatch("osd_display",
                        {{"depth", 10}, {"data", event}, {"x", x}, {"y", s.bottom}, {"style_id", style_for(event)}});
}

ModuleState& state() {
  static ModuleState s;
  return s;
}

void reset() {
  Menu& m = menu();
  sp::reset_front();
  // The listener and the menu's node are released while their id and pointer are still known;
  // assigning a fresh Menu below forgets both.
  if (m.key_listener) input::remove_key_listener(m.key_listener);
  if (m.video) m.video->remove_self();
  m = Menu{};
  ModuleState& s = state();
  for (auto id : s.ad_event_listeners) input::bus().remove(id);
  if (s.particles_listener) input::bus().remove(s.particles_listener);
  // The banner flag is unpinned only if this module's state says it was locked, and only if the
  // ads layer exists. This has to happen before the state is cleared.
  if (s.banner_flag_locked)
    if (auto* layer = lib_ads_v2::get()) layer->banner_flag_pinned = false;
  // Nodes that were never created are null and are skipped; the others are taken out of the
  // display tree before their pointers are dropped.
  for (auto* n : {&s.particlesStatusText, &s.safe_zone, &s.soft_button, &s.safe_area, &s.l_n, &s.l_p, &s.l_t, &s.l_test})
    if (*n) (*n)->remove_self();
  s = ModuleState{};
}

}  // namespace cf_debug_lib
