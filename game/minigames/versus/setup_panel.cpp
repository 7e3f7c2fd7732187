/*
 * Builds the panel where one or two players and a difficulty are chosen, and turns those choices
 * into a JSON record and back. Accepted touches on the player areas, the level areas and the
 * slider end in set_mode or set_difficulty, which store the choice in `settings` and then bring
 * the widgets into line with it. The slider holds a free value from 0 to 100 and reports it
 * through its listener; the panel turns it into a level and snaps the handle to that level's stop.
 * A button release clears the popup's `enabled` flag, which the panel's other touch handlers check
 * too, before the press goes out.
 */
#include "game/minigames/versus/setup_panel.hpp"

#include <algorithm>

#include "game/core/utils.hpp"
#include "game/display/sprite_sheets_def.hpp"
#include "game/ui/toggle_button.hpp"
#include "game/minigames/ui_parts.hpp"
#include "platform/display/stage.hpp"
#include "platform/fs/fs.hpp"
#include "platform/input/touch.hpp"
#include "platform/log/log.hpp"
#include "platform/text/file_faults.hpp"
#include "platform/widget/push_button.hpp"

namespace versus {

namespace display = platform::display;
using namespace minigame_parts;

// --- The shared touch rule ----------------------------------------------------------------

NodePtr Popup::add_button(display::Node* parent, const std::string& name, const std::string& image,
                          const std::string& pressed_image, float w, float h, float x, float y,
                          const std::string& press_name) {
  home_lib_interface::ToggleOptions o;
  o.unactive_name = image;
  o.active_name = pressed_image.empty() ? image : pressed_image;
  o.width = w;
  o.height = h;
  // Held weakly because the button hangs below the popup, so a strong pointer in its listener
  // would keep both alive for good. shared_from_this needs a popup that a shared_ptr already owns,
  // so buttons cannot be added from a popup's constructor.
  std::weak_ptr<Popup> self = std::static_pointer_cast<Popup>(shared_from_this());
  // The press may carry another name than the button's own, which stays the key in `items`.
  const std::string pressed_as = press_name.empty() ? name : press_name;
  // The toggle button passes an end of the touch only while the finger is
  // still on it; the first such release disables the popup.
  auto b = home_lib_interface::new_toggle_button(
      o, [self, pressed_as](const display::TouchEvent& e, home_lib_interface::ToggleButton& button) {
        auto p = self.lock();
        // Mended: a touch the system cancels only lets go; only a finger lifted on the control presses it.
        if (!p || !p->enabled || e.phase != "ended") return;
        // Cleared before the handlers run, so that a handler which enables the popup again has the
        // last word.
        p->enabled = false;
        Press press{pressed_as, p->press_settings(), button.shared_from_this(), false};
        // The popup gets the first chance at the press, and the callback hears it when own_press
        // returns false. With neither acting, the popup simply stays disabled.
        if (!p->own_press(press) && p->callback) p->callback(press);
      });
  b->name = name;
  b->x = x;
  b->y = y;
  if (parent) parent->insert(b);
  if (items) (*items)[name] = b;
  return b;
}

NodePtr Popup::add_box(display::Node* parent, const std::string& def_id, float w, float h, const std::string& name) {
  return minigame_parts::new_bg_box(parent, def_id, w, h, name);
}

NodePtr Popup::add_dim(display::Node* parent) {
  const auto& m = display::stage().metrics();
  // Mended: two points past each screen edge, as an edge-to-edge picture leaves a bright hairline once scaled.
  auto dim = display::new_image(parent, std::string(kUiFolder) + "ui_mg_bg.png", m.actualContentWidth + 4, 360);
  dim->name = "dim_bg";
  dim->alpha = 0.5f;
  dim->isHitTestable = true;
  dim->add_touch_listener([](const display::TouchEvent&) { return true; });
  return dim;
}

// --- Settings ----------------------------------------------------------------------------

Settings settings_from(const Json& value, const std::string& file) {
  Settings s;
  // Json::value throws on anything but an object, so other forms leave here with the defaults.
  if (!value.is_object()) {
    platform::log::debug("VERSUS", file + " holds no settings record; playing one player at normal");
    return s;
  }
  std::vector<std::string> wrong;
  // A missing field reads as null and keeps its default without being listed as wrong. The fields
  // are judged apart: mode "multi" with difficulty 7 gives two players at level 2 and one entry in
  // `wrong`.
  const Json mode = value.value("mode", Json());
  if (mode == "single" || mode == "multi") {
    s.mode = mode.get<std::string>();
  } else if (!mode.is_null()) {
    wrong.push_back("mode (not \"single\" or \"multi\")");
  }
  const Json d = value.value("difficulty", Json());
  // The integer test comes first, so get<int> never meets a string; a 2.0 in the file is a float
  // and counts as wrong.
  if (d.is_number_integer() && d.get<int>() >= 1 && d.get<int>() <= 3) {
    s.difficulty = d.get<int>();
  } else if (!d.is_null()) {
    wrong.push_back("difficulty (not 1, 2 or 3)");
  }
  platform::text::tell_wrong_fields("VERSUS", file, wrong);
  return s;
}

Settings load_settings(const std::string& file) {
  // A file that is there but is no settings record was kept aside by loadTable, in its one line.
  auto table = utils::loadTable(file, platform::fs::Folder::Documents, utils::Shape::Object);
  if (!table) {
    Settings s;
    // The result of the write is not looked at: the caller gets the defaults even if the file
    // could not be made.
    save_settings(file, s);
    return s;
  }
  return settings_from(*table, file);
}

bool save_settings(const std::string& file, const Settings& settings) { return utils::saveTable(settings.to_json(), file); }

// Both limits belong to normal: 24.9 gives 1, 25 and 75 give 2, 75.1 gives 3.
int level_for_value(double v) { return v < 25 ? 1 : v > 75 ? 3 : 2; }
// Each stop maps back to its own level through level_for_value, so snapping the handle cannot
// change the level.
double value_for_level(int level) { return level == 1 ? 0 : level == 3 ? 100 : 50; }

// --- Slider ------------------------------------------------------------------------------

namespace {
constexpr float kSpan = 154;  // where the three stop markers stand
}

// Moves the handle and the fill without calling the listener, which lets the panel call it from
// inside a slider event without a loop. The handle runs from -77 to 77; a value of 25 puts it at
// -38.5.
void Slider::set_value(double v) {
  value = std::clamp(v, 0.0, 100.0);
  if (handle) handle->x = static_cast<float>(-kSpan / 2 + value / 100 * kSpan);
  if (fill) {
    // The fill is anchored at its left end and grows to the right. At 50 the scale is 77 / 8 =
    // 9.625, and the floor of 0.01 keeps it from reaching zero at value 0.
    fill->xScale = static_cast<float>(std::max(0.01, value / 100 * kSpan / 8));
    fill->x = -kSpan / 2;
  }
}

// A disabled slider still takes touches and calls its listener; it just stops following the
// finger.
void Slider::enable(bool on) {
  alpha = on ? 1.f : 0.7f;
  enabled = on;
}

double Slider::value_at(float content_x) const {
  const auto local = content_to_local(content_x, 0);
  // Measured over the full width of 170 from the centre: a local x of -85 gives 0, 0 gives 50 and
  // 42.5 gives 75. A finger past either end is clamped.
  return std::clamp(100.0 * (local.x + width / 2) / width, 0.0, 100.0);
}

bool Slider::on_touch(const display::TouchEvent& e) {
  auto self = std::static_pointer_cast<Slider>(shared_from_this());
  // Moves and releases count only for a touch that began on this track and took the focus there.
  const bool focused = platform::input::focus(e.id) == track;
  if (e.phase == "began") {
    // A tap on the track picks the level under the finger at once.
    if (listener) listener("ended", value_at(e.x), true);
    // With the focus set, the drag goes on when the finger slides off the track. The "began" that
    // follows carries the value as the listener above left it: a tap at 80 snaps to hard, so it
    // reports 100.
    platform::input::set_focus(track, e.id);
    if (listener) listener("began", value, false);
  } else if (focused && e.phase == "moved") {
    if (enabled) set_value(value_at(e.x));
    if (listener) listener("moved", value, false);
  } else if (focused && (e.phase == "ended" || e.phase == "cancelled")) {
    // A cancelled touch gives the focus back as well and is reported as "ended", so the handle
    // does not stay between two stops.
    platform::input::set_focus(nullptr, e.id);
    if (enabled) set_value(value_at(e.x));
    if (listener) listener("ended", value, false);
  }
  return true;
}

std::shared_ptr<Slider> new_slider(display::Node* parent, float x, float y) {
  auto s = std::make_shared<Slider>();
  s->name = "difficulty_slider";
  s->x = x;
  s->y = y;
  if (parent) parent->insert(s);
  const auto& sd = sprite_sheets_def::getSliderSheetData();
  auto sheet = display::new_image_sheet(std::string(kInterfaceFolder) + "slider_sheet_empty.png", sd.frames,
                                        sd.sheetContentWidth, sd.sheetContentHeight);
  // One frame of the sheet, stretched to w points.
  auto piece = [&](int frame, const char* name, float x, float w) -> NodePtr {
    auto p = display::new_sprite(s.get(), sheet, {{"frame", {frame}}});
    p->name = name;
    p->x = x;
    // Frame numbers start at 1, the sheet's vector at 0.
    p->xScale = w / sheet->frames[frame - 1].w;
    return p;
  };
  if (sheet) {
    // The three pieces meet without a gap: at a width of 170 the left end covers -85 to -77, the
    // middle -77 to 77 and the right end 77 to 85.
    const float half = s->width / 2;
    piece(3, "slider_left", -half + 4, 8);
    piece(1, "slider_middle", 0, s->width - 16);
    piece(2, "slider_right", half - 4, 8);
    s->fill = piece(4, "slider_fill", 0, 8);
    s->fill->anchorX = 0;
    s->handle = piece(5, "slider_handle", 0, 15);
  } else {
    // Without the sheet the slider is drawn plainly and still works.
    auto bar = display::new_rect(s.get(), 0, 0, s->width, 15);
    bar->fill = display::Paint::solid({0.82f, 0.74f, 0.62f, 1});
    auto fill = display::new_rect(s.get(), 0, 0, 8, 11);
    fill->name = "slider_fill";
    fill->anchorX = 0;
    fill->fill = display::Paint::solid({0.95f, 0.62f, 0.2f, 1});
    s->fill = fill;
    s->handle = display::new_rect(s.get(), 0, 0, 15, 15);
    s->handle->name = "slider_handle";
  }
  // The whole track takes touches, over the frames.
  auto track = display::new_rect(s.get(), 0, 0, s->width, 25);
  track->name = "slider_track";
  track->isVisible = false;
  track->isHitTestable = true;
  s->track = track;
  std::weak_ptr<Slider> w = s;
  track->add_touch_listener([w](const display::TouchEvent& e) {
    auto sl = w.lock();
    return sl ? sl->on_touch(e) : true;
  });
  s->set_value(50);
  return s;
}

// --- Setup panel -------------------------------------------------------------------------

void SetupPanel::set_mode(const std::string& mode) {
  const bool single = mode == "single";
  // Mended: any other mode shows two players and is stored as "multi"; kept as given, the file would read it back as one player.
  settings.mode = single ? "single" : "multi";
  for (auto [name, on] : {std::pair{"dot_single", single}, std::pair{"dot_multi", !single}}) {
    auto it = items->find(name);
    if (it == items->end()) continue;
    set_pressed(it->second, on);
  }
  // Two-player mode greys the slider out unless the game asked to keep it.
  const bool slider_on = single || params.slider_in_multi;
  // The slider sits in the difficulty box, so the two fades multiply: it shows at about half, fainter than the labels.
  if (slider) slider->enable(slider_on);
  if (difficulty_box) difficulty_box->alpha = slider_on ? 1.f : 0.7f;
  // update() comes through here too, so the game hears the starting mode once while the panel is
  // still being built.
  if (params.on_mode) params.on_mode(settings.mode);
}

// Any level but 1 and 3 becomes 2, so the stored level stays within 1 to 3.
void SetupPanel::set_difficulty(int level) {
  if (level != 1 && level != 3) level = 2;
  settings.difficulty = level;
  if (slider) slider->set_value(value_for_level(level));
}

void SetupPanel::update() {
  set_mode(settings.mode);
  set_difficulty(settings.difficulty);
}

void SetupPanel::slider_event(const std::string& phase, double value, bool silent) {
  if (!slider) return;
  // The slider may already have moved its handle while the popup itself is disabled, so the handle
  // goes back to the stored level's stop.
  if (!slider->enabled || !enabled) {
    slider->set_value(value_for_level(settings.difficulty));
    return;
  }
  // Dragging leaves the level alone until the release: let go at 60, it becomes level 2 and the
  // handle jumps to 50.
  if (phase != "ended") return;
  if (!silent) button_sound();
  set_difficulty(level_for_value(value));
}

std::shared_ptr<SetupPanel> new_setup_panel(PanelParams params) {
  auto p = std::make_shared<SetupPanel>();
  p->name = "setup_panel";
  // A null record is swapped for the defaults beforehand, which spares the debug line that
  // settings_from writes for a non-object.
  p->settings = settings_from(params.settings.is_null() ? Settings{}.to_json() : params.settings, "the setup panel");
  p->callback = params.callback;
  p->params = params;
  p->params.group = nullptr;  // the panel keeps no reference to its group
  p->x = params.x;
  p->y = params.y;
  auto* root = p.get();
  (*p->items)["bg"] = p->add_dim(root);
  (*p->items)["frame"] = p->add_box(root, "round", 225, 260, "setup_box");
  (*p->items)["title"] = new_label(root, text("mng_setup"), 0, -108, 16, "setup_title");

  // Players.
  auto players = display::new_group(root);
  players->name = "players_box";
  (*p->items)["players_box"] = players;
  players->y = -47;
  p->add_box(players.get(), "round_no_edge", 188, 80, "players_bg");
  auto plabel = new_label(players.get(), text("mng_players"), -84, -30, 11, "players_label");
  plabel->anchorX = 0;
  std::weak_ptr<SetupPanel> w = p;
  for (auto [mode, x, icon, iw] : {std::tuple{"single", -45.f, "ui_icon_1player.png", 25.f},
                                   std::tuple{"multi", 45.f, "ui_icon_2player.png", 52.f}}) {
    auto icon_image = display::new_image(players.get(), std::string(kUiFolder) + icon, iw, 26);
    icon_image->x = x;
    icon_image->y = -4;
    auto dot = new_image_button(players.get(), std::string(kUiFolder) + "ui_dot_11.png",
                                std::string(kUiFolder) + "ui_dot_12.png", 15, 15,
                                std::string("dot_") + mode);
    dot->x = x;
    dot->y = 22;
    (*p->items)[std::string("dot_") + mode] = dot;
    const std::string place = mode == std::string("single") ? "1" : "2";
    (*p->items)[place + "_player_icon_off"] = dot->children()[0];
    (*p->items)[place + "_player_icon_on"] = dot->children()[1];
    // The 60 by 60 area spans both the icon and the dot below it, which ends at 29.5. It is fully
    // transparent, so it must be marked hit-testable to get touches.
    auto area = display::new_rect(players.get(), x, 0, 60, 60);
    area->name = std::string("players_") + mode;
    (*p->items)[std::string(mode == std::string("single") ? "1" : "2") + "_player_icon_touch"] = area;
    area->alpha = 0;
    area->isHitTestable = true;
    area->fields["mode"] = mode;
    const std::string m = mode;
    area->add_touch_listener([w, m](const display::TouchEvent& e) {
      auto s = w.lock();
      if (!s || !s->enabled || e.phase != "began") return true;
      // Touching the mode already chosen makes no sound and does not call on_mode again.
      if (s->settings.mode == m) return true;
      button_sound();
      s->set_mode(m);
      return true;
    });
  }

  // Difficulty.
  auto diff = display::new_group(root);
  diff->name = "difficulty_box";
  (*p->items)["difficulty_box"] = diff;
  diff->y = 35;
  p->difficulty_box = diff;
  p->add_box(diff.get(), "round_no_edge", 188, 68, "difficulty_bg");
  auto dlabel = new_label(diff.get(), text("mng_difficulty"), -84, -24, 11, "difficulty_label");
  dlabel->anchorX = 0;
  const float span = 154;
  for (auto [level, key, x] : {std::tuple{1, "mng_easy", -span / 2}, std::tuple{2, "mng_normal", 0.f},
                               std::tuple{3, "mng_hard", span / 2}}) {
    auto l = new_label(diff.get(), text(key), x, -6, 11, std::string("level_") + std::to_string(level));
    if (level == 1) l->anchorX = 0, l->x = -span / 2 - 4;
    if (level == 3) l->anchorX = 1, l->x = span / 2 + 4;
    auto marker = display::new_image(diff.get(), std::string(kUiFolder) + "ui_slider_marker.png", 7, 15);
    marker->x = x;
    marker->y = 16;
    auto area = display::new_rect(diff.get(), x, -4, 50, 65);
    area->name = std::string("level_area_") + std::to_string(level);
    (*p->items)[std::string("difficulty_") + (level == 1 ? "easy" : level == 2 ? "norm" : "hard") + "_touch"] = area;
    area->alpha = 0;
    area->isHitTestable = true;
    area->fields["value"] = level;
    const int lv = level;
    area->add_touch_listener([w, lv](const display::TouchEvent& e) {
      auto s = w.lock();
      // The level areas follow the slider's state, so they are dead whenever two-player mode
      // disables it.
      if (!s || !s->enabled || e.phase != "began" || !s->slider || !s->slider->enabled) return true;
      button_sound();
      s->set_difficulty(lv);
      return true;
    });
  }
  // Made after the level areas so that it lies above them: they reach down to 28.5, over the
  // track's 3.5 to 28.5, and would otherwise take the touches that start a drag.
  p->slider = new_slider(diff.get(), 0, 16);
  (*p->items)["difficulty_slider"] = p->slider;
  p->slider->listener = [w](const std::string& phase, double value, bool silent) {
    if (auto s = w.lock()) s->slider_event(phase, value, silent);
  };

  p->add_button(root, "button_home", std::string(kUiFolder) + "ui_mg_button_home.png",
                std::string(kUiFolder) + "ui_mg_button_home_touch.png", 45, 45, -33, 100);
  p->add_button(root, "button_play", std::string(kUiFolder) + "ui_mg_button_play.png",
                std::string(kUiFolder) + "ui_mg_button_play_touch.png", 45, 45, 33, 100);
  // Taken from the argument, since the panel's own copy of the group was cleared above.
  if (params.group) params.group->insert(p);
  // Runs once the dots, the slider and the difficulty box exist, because set_mode skips whichever
  // it does not find. Touches are let in after that.
  p->update();
  p->enabled = true;
  return p;
}

}  // namespace versus
