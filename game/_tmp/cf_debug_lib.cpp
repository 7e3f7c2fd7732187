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
#include "game/display/scroll_view.hpp"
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

display::Color rgb(double r, double g, double b, double a = 255) {
  return {static_cast<float>(r / 255), static_cast<float>(g / 255), static_cast<float>(b / 255),
          static_cast<float>(a / 255)};
}
// The menu's palette.
const display::Color kBg = rgb(0, 128, 0, 192), kStroke = rgb(0, 96, 0), kLogo = rgb(0, 96, 0),
                     kHandle = rgb(0, 255, 0, 128);

struct Screen {
  float left, right, top, bottom, cx, cy, w, h;
};
Screen screen() {
  const auto& m = display::stage().metrics();
  return {m.screenOriginX,           m.contentWidth - m.screenOriginX, m.screenOriginY,
          m.contentHeight - m.screenOriginY, m.contentWidth / 2,       m.contentHeight / 2,
          m.contentWidth - 2 * m.screenOriginX, m.contentHeight - 2 * m.screenOriginY};
}

struct Menu {
  bool loaded = false;
  bool print = false;  // the setting `debug` at load
  std::vector<Entry> entries;
  display::NodePtr panel, handle, logo;
  std::shared_ptr<scroll_view::ScrollView> scroll;
  bool shown = false;
  anim::TransitionHandle show_tr;
  float grab_dx = 0;
  bool handle_focus = false;
  display::NodePtr video;
  std::vector<std::pair<std::string, MenuButtonPtr>> video_buttons;
  std::uint64_t key_listener = 0, scene_observer = 0;
  anim::TimerHandle raise_timer;
};
Menu& menu() {
  static Menu m;
  return m;
}

// A frame that takes every touch landing on it and does nothing with it.
void swallow_touches(display::Node& n) {
  n.add_touch_listener([](const display::TouchEvent&) { return true; });
  n.add_tap_listener([](const display::TouchEvent&) { return true; });
}

Json session_value(const std::string& key) {
  const Json& s = globals().session;
  return s.is_object() && s.contains(key) ? s[key] : Json();
}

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
      {"dirty_rooms", "Dirty rooms"}, {"add_trash", "Add trash"}, {nullptr, nullptr}, {nullptr, nullptr},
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

std::string pack_label(const std::string& pack) {
  const Json v = session_value(pack + "_enabled");
  return (record::truthy(&v) ? "Disable " : "Enable ") + pack;
}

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

void move_panel_to(float x, bool instant) {
  Menu& m = menu();
  m.show_tr.cancel();
  if (instant) {
    m.panel->x = x;
    return;
  }
  anim::TransitionParams p;
  p.time = std::fabs(m.panel->x - x) / 0.75;
  p.easing = "outBounce";
  p.props = {{"x", x}};
  m.show_tr = anim::transitions().to(m.panel, p);
}

bool handle_touch(const display::TouchEvent& e) {
  Menu& m = menu();
  if (e.phase == "began") {
    m.show_tr.cancel();
    input::set_focus(m.handle, e.id);
    m.handle_focus = true;
    m.grab_dx = e.x - m.panel->x;
  } else if (e.phase == "moved" && m.handle_focus) {
    m.panel->x = std::clamp(e.x - m.grab_dx, open_x(), closed_x());
  } else if ((e.phase == "ended" || e.phase == "cancelled") && m.handle_focus) {
    input::set_focus(nullptr, e.id);
    m.handle_focus = false;
    switch (handle_release(e.xStart - e.x)) {
      case HandleRelease::Open: show(true); break;
      case HandleRelease::Close: show(false); break;
      case HandleRelease::Toggle: show(!m.shown); break;
      case HandleRelease::Back: show(m.shown); break;
    }
  }
  return true;
}

MenuButtonPtr make_button(display::Node* parent, const std::string& node_name, const Entry& e, float w, float h,
                          float radius, float size) {
  auto b = std::make_shared<MenuButton>(w, h, radius, size);
  b->name = node_name;
  b->set_label(e.label);
  auto cb = e.callback;
  b->on_release = [cb](MenuButton& pressed) {
    if (cb) cb(pressed);
  };
  display::adopt(parent, b);
  return b;
}

void build_panel() {
  Menu& m = menu();
  const Screen s = screen();
  m.panel = display::new_group(nullptr);
  m.panel->name = "cf_debug_panel";
  auto bg = display::new_group(m.panel.get());
  bg->name = "bg";
  auto layer = display::new_group(m.panel.get());
  layer->name = "menu";
  const float fw = s.w - 40, fh = s.h - 40;
  auto frame = display::new_rounded_rect(bg.get(), fw / 2, 0, fw, fh, 10);
  frame->name = "cf_debug_frame";
  frame->fill = display::Paint::solid(kBg);
  frame->strokeColor = kStroke;
  frame->strokeWidth = 3;
  swallow_touches(*frame);
  auto handle = display::new_rounded_rect(bg.get(), -2 - 7.5f, 0, 15, 50, 7.5f);
  handle->name = "cf_debug_handle";
  handle->fill = display::Paint::solid(kHandle);
  handle->strokeColor = kStroke;
  handle->strokeWidth = 3;
  handle->isHitTestable = true;
  handle->add_touch_listener(handle_touch);
  m.handle = handle;
  auto logo = display::new_text(bg.get(), "<\xC2\xB0)))>{", handle->x, 0, kBold, 8);
  logo->name = "cf_debug_logo";
  logo->tint = kLogo;
  logo->rotation = 270;
  m.logo = logo;

  scroll_view::Options o;
  o.x = 10;
  o.y = -fh / 2 + 10;
  o.width = fw - 40;
  o.height = fh - 40;
  o.scroll_height = 800;
  m.scroll = scroll_view::new_scroll_view(layer.get(), o);
  m.scroll->name = "cf_debug_scroll";
  for (const Slot& slot : layout(m.entries)) {
    const Entry& e = m.entries[slot.entry];
    auto b = make_button(m.scroll->content.get(), "cf_debug_button_" + e.name, e, 100, 14, 7, 10);
    b->x = slot.x + 50;
    b->y = slot.y + 7;
    b->fit_width = 95;
    b->set_label(e.label);
  }
  m.panel->y = s.cy;
  m.panel->x = closed_x();
  m.shown = false;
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
  const Screen s = screen();
  std::vector<std::vector<const Entry*>> rows;
  for (const auto& names : video_rows()) {
    std::vector<const Entry*> row;
    for (const auto& n : names)
      if (const Entry* e = find_entry(n)) row.push_back(e);
    if (!row.empty()) rows.push_back(row);
  }
  std::size_t cols = 1;
  for (const auto& r : rows) cols = std::max(cols, r.size());
  const std::size_t nrows = std::max<std::size_t>(1, rows.size());
  const float w = cols * 130.f + (cols - 1) * 10.f + 24, h = 20 + nrows * 16.f + (nrows - 1) * 10.f + 16 + 12;
  m.video = display::new_group(nullptr);
  m.video->name = "cf_debug_video_menu";
  m.video->x = s.cx;
  m.video->y = s.cy;
  auto frame = display::new_rounded_rect(m.video.get(), 0, 0, w, h, 10);
  frame->fill = display::Paint::solid(kBg);
  frame->strokeColor = kStroke;
  frame->strokeWidth = 3;
  swallow_touches(*frame);
  auto title = display::new_text(m.video.get(), "VIDEO MENU", -w / 2 + 12, -h / 2 + 10, kBold, 11);
  title->anchorX = 0;
  title->tint = kHandle;
  Entry close{"close", "X", "button", [](MenuButton&) { show_video_menu(false); }};
  auto x = make_button(m.video.get(), "cf_debug_video_close", close, 16, 16, 8, 10);
  x->x = w / 2;
  x->y = -h / 2;
  m.video_buttons.clear();
  for (std::size_t r = 0; r < rows.size(); ++r)
    for (std::size_t c = 0; c < rows[r].size(); ++c) {
      const Entry& e = *rows[r][c];
      auto b = make_button(m.video.get(), "cf_debug_video_" + e.name, e, 130, 16, 8, 10);
      b->x = -w / 2 + 12 + c * 140.f + 65;
      b->y = -h / 2 + 20 + r * 26.f + 8;
      b->fit_width = 130 * 0.95f;
      b->set_label(e.label);
      m.video_buttons.emplace_back(e.name, b);
    }
  auto hint = display::new_text(m.video.get(), "If interface is hidden, use Q button on your keyboard to exit scenes.",
                                0, h / 2 - 14, kBold, 9);
  hint->tint = kHandle;
  m.video->isVisible = false;
}

}  // namespace

// --- MenuButton ---------------------------------------------------------------------

MenuButton::MenuButton(float w, float h, float radius, float text_size) {
  shape = display::new_rounded_rect(this, 0, 0, w, h, radius);
  shape->strokeWidth = 2;
  shape->isHitTestable = true;
  text = display::new_text(this, "", 0, 0, kBold, text_size);
  set_pressed(false);
  // On the button itself: a touch on its label reaches it before the scroll view it sits in.
  add_touch_listener([this](const display::TouchEvent& e) { return touch(e); });
}

void MenuButton::set_label(const std::string& label) {
  text->set_text(label);
  text->xScale = text->yScale = 1;
  const float tw = text->width();
  if (fit_width > 0 && tw > fit_width) text->xScale = text->yScale = fit_width / tw;
}

void MenuButton::set_pressed(bool pressed) {
  pressed_ = pressed;
  shape->fill = display::Paint::solid(pressed ? kLogo : kHandle);
  shape->strokeColor = pressed ? kHandle : kLogo;
  text->tint = pressed ? kHandle : kLogo;
}

bool MenuButton::touch(const display::TouchEvent& e) {
  auto self = std::static_pointer_cast<MenuButton>(shared_from_this());
  if (e.phase == "began") {
    input::set_focus(self, e.id);
    focused_ = true;
    set_pressed(true);
  } else if (e.phase == "moved" && focused_) {
    // A drag that leaves the button hands the touch to the scroll view under it.
    const Menu& m = menu();
    if (m.scroll && m.scroll->hand_over(e)) {
      focused_ = false;
      set_pressed(false);
      return true;
    }
    set_pressed(shape->content_bounds().contains(e.x, e.y));
  } else if ((e.phase == "ended" || e.phase == "cancelled") && focused_) {
    input::set_focus(nullptr, e.id);
    focused_ = false;
    const bool inside = pressed_ && e.phase == "ended";
    set_pressed(false);
    if (inside && on_release) on_release(*self);
  }
  return true;
}

// --- the list -----------------------------------------------------------------------

std::vector<Entry> build_entries() {
  std::vector<Entry> out;
  auto add = [&out](const Spec& sp) {
    if (!sp.name) {
      out.push_back({"", "", "break", {}});
      return;
    }
    std::string label = sp.label && *sp.label ? sp.label : state_label(sp.name);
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

const Entry* find_entry(const std::string& name) {
  for (const auto& e : menu().entries)
    if (e.kind == "button" && e.name == name) return &e;
  return nullptr;
}

std::vector<Slot> layout(const std::vector<Entry>& entries) {
  std::vector<Slot> out;
  int column = 1;
  float top = 0;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const bool brk = entries[i].kind == "break";
    if (column > 3 || brk) {
      column = 1;
      top += 19;
    }
    if (brk) continue;
    out.push_back({i, (column - 1) * 110.f, top});
    ++column;
  }
  return out;
}

HandleRelease handle_release(float d) {
  if (std::fabs(d) >= 50) return d > 0 ? HandleRelease::Open : HandleRelease::Close;
  if (std::fabs(d) <= 2) return HandleRelease::Toggle;
  return HandleRelease::Back;
}

// --- the module ---------------------------------------------------------------------

void debug(const std::string& message) {
  if (menu().print) platform::log::debug("CF_LIB", message);
}

void load() {
  Menu& m = menu();
  if (m.loaded) return;
  m.loaded = true;
  m.print = settings::flag("debug");
  m.entries = build_entries();
  init();
}

bool loaded() { return menu().loaded; }

void init() {
  Menu& m = menu();
  debug("init()");
  if (!m.panel) build_panel();
  m.panel->y = screen().cy;
  m.panel->to_front();
  // Screens built after the menu (the HUD of a new room) must not cover it.
  if (!m.scene_observer)
    m.scene_observer = platform::scene::add_observer([](const std::string& op, const std::string&, const Json& o) {
      if (op != "show" || o.value("phase", "") != "did") return;
      Menu& mm = menu();
      mm.raise_timer.cancel();
      mm.raise_timer = anim::timers().perform_with_delay(1, [](anim::TimerEvent&) {
        Menu& m2 = menu();
        if (m2.panel) m2.panel->to_front();
        if (m2.video) m2.video->to_front();
      });
    });
  if (platform::device::is_simulator()) {
    if (m.key_listener) input::remove_key_listener(m.key_listener);
    m.key_listener = input::add_key_listener(key);
  }
}

bool key(const platform::input::KeyEvent& event) {
  if (event.keyName != "v" || event.phase != "down") return false;
  Menu& m = menu();
  show_video_menu(!(m.video && m.video->isVisible));
  return true;
}

void show(bool shown, bool instant) {
  Menu& m = menu();
  if (!m.panel) return;
  m.panel->to_front();
  move_panel_to(shown ? open_x() : closed_x(), instant);
  m.shown = shown;
}

bool panel_shown() { return menu().shown; }
float open_x() { return screen().left + 50; }
float closed_x() { return screen().right; }
display::NodePtr panel() { return menu().panel; }
display::NodePtr video_menu() { return menu().video; }

void show_video_menu(bool shown) {
  Menu& m = menu();
  if (!m.video) build_video_menu();
  if (shown) {
    m.video->to_front();
    for (auto& [name, b] : m.video_buttons) {
      if (name == "toggle_ads") b->set_label(state().ads_off_saved ? "Ads OFF" : "Ads ON");
      if (name == "toggle_wof") b->set_label(state_label("toggle_wof"));
      if (name == "hide_debug_fish") b->set_label(m.handle && m.handle->alpha > 0 ? "Hide debug fish" : "Show debug fish");
    }
  }
  m.video->isVisible = shown;
}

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
  lib_osd_settings::OSD_LIB_PATH() = "_tmp.osd.";
  lib_osd::load();
  const Screen s = screen();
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
  m.show_tr.cancel();
  m.raise_timer.cancel();
  if (m.scene_observer) platform::scene::remove_observer(m.scene_observer);
  if (m.key_listener) input::remove_key_listener(m.key_listener);
  if (m.panel) m.panel->remove_self();
  if (m.video) m.video->remove_self();
  m = Menu{};
  ModuleState& s = state();
  for (auto id : s.ad_event_listeners) input::bus().remove(id);
  if (s.particles_listener) input::bus().remove(s.particles_listener);
  if (s.banner_lock_listener) input::bus().remove(s.banner_lock_listener);
  for (auto* n : {&s.particlesStatusText, &s.safe_zone, &s.soft_button, &s.safe_area, &s.l_n, &s.l_p, &s.l_t, &s.l_test})
    if (*n) (*n)->remove_self();
  s = ModuleState{};
}

}  // namespace cf_debug_lib
