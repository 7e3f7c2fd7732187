/*
 * Builds the popup where the number of players and the board size are chosen, and keeps both in
 * its settings record. Touch areas, arrows and slider all end in set_mode or set_difficulty, which
 * clamp the value, store it and bring the pictures, knob and title into line. The enabled flag
 * gates the touch areas and the slider. new_setup_panel creates the nodes first and calls update()
 * last, since the setters look up items by name.
 */
#include "game/minigames/board/memory_panel.hpp"

#include <algorithm>

#include "game/minigames/ui_parts.hpp"
#include "platform/display/stage.hpp"
#include "platform/log/log.hpp"

namespace memory_panel {

namespace display = platform::display;
using namespace minigame_parts;

namespace {
constexpr float kSpan = 154;  // the slider's travel, as the markers stand
}

// The cuts lie near the midpoints between the stops 0, 25, 50, 75 and 100, so a released knob
// snaps to a stop close by: 30 reads as 2, which stands at 25.
int difficulty_for_value(double v) { return v <= 12 ? 1 : v <= 37 ? 2 : v <= 62 ? 3 : v <= 87 ? 4 : 5; }
// The inverse for the five stops: difficulty 3 gives 50. Anything below 1 gives 0 and anything
// above 5 gives 100.
double value_for_difficulty(int d) { return std::clamp(25.0 * (d - 1), 0.0, 100.0); }

void MemoryPanel::set_mode(int players) {
  settings.mode = std::clamp(players, 1, 4);
  // Each place holds a filled and a blank picture on the same spot, and just one of the two is
  // shown.
  for (int p = 1; p <= 4; ++p) {
    (*items)["player_on_" + std::to_string(p)]->isVisible = p <= settings.mode;
    (*items)["player_off_" + std::to_string(p)]->isVisible = p > settings.mode;
  }
  platform::log::debug("MINIGAME-MEMORY", "mode set to " + std::to_string(settings.mode));
}

void MemoryPanel::set_difficulty(int d) {
  settings.difficulty = std::clamp(d, 1, 5);
  // Setting the knob from the clamped difficulty is what makes it snap to its marker.
  if (slider) slider->set_value(value_for_difficulty(settings.difficulty));
  update_info(settings.difficulty);
  platform::log::debug("MINIGAME-MEMORY", "difficulty set to " + std::to_string(settings.difficulty));
}

// Changes the title alone and leaves the setting as it is, so a drag can preview a size without
// choosing it.
void MemoryPanel::update_info(int d) {
  if (auto t = std::dynamic_pointer_cast<platform::bmfont::BitmapText>((*items)["difficulty_info"]))
    t->set_text(memory_tables::board_size(d).title);
}

void MemoryPanel::update() {
  set_mode(settings.mode);
  set_difficulty(settings.difficulty);
}

void MemoryPanel::slider_event(const std::string& phase, double value, bool silent) {
  if (!slider) return;
  if (!enabled) {
    // While the panel is locked the knob is put back to the chosen difficulty, so it cannot show a
    // value that was not taken.
    slider->set_value(value_for_difficulty(settings.difficulty));
    return;
  }
  if (phase == "moved") {
    // A drag previews and its end decides: at 70 the title reads "6 x 5", and letting go there
    // stores difficulty 4 and moves the knob to 75.
    update_info(difficulty_for_value(value));
  } else if (phase == "ended") {
    if (!silent) button_sound();
    set_difficulty(difficulty_for_value(value));
  }
}

// Takes the two arrows and answers true for them; for any other button it answers false and leaves
// the press to the caller.
bool MemoryPanel::own_press(const versus::Press& press) {
  const bool left = press.name == "arrow_left";
  if (!left && press.name != "arrow_right") return false;
  std::weak_ptr<MemoryPanel> w = std::static_pointer_cast<MemoryPanel>(shared_from_this());
  // The left arrow is the right one's picture mirrored with an xScale of -1, so its bounce is
  // given -1 as well.
  bounce(press.button, {80, 70, 60}, {0.9, 1.1, 1}, left ? -1 : 1, [w, left] {
    auto s = w.lock();
    if (!s) return;
    const int next = s->settings.mode + (left ? -1 : 1);
    // The range has ends and does not wrap: left at one player gives 0, which changes nothing and
    // makes no sound.
    if (next >= 1 && next <= 4) {
      button_sound();
      s->set_mode(next);
    }
    // Set in both cases, as a press at the end of the range must also give the panel back.
    s->enabled = true;
  });
  return true;
}

std::shared_ptr<MemoryPanel> new_setup_panel(PanelParams params) {
  auto p = std::make_shared<MemoryPanel>();
  p->name = "setup_panel";
  // The trip through JSON runs the caller's values through settings_from, which clamps them.
  p->settings = memory_tables::settings_from(params.settings.to_json());
  p->callback = params.callback;
  p->x = params.x;
  p->y = params.y;
  auto* root = p.get();
  p->add_dim(root);
  p->add_box(root, "round", 230, 260, "setup_box");
  new_label(root, text("mng_setup"), 0, -108, 16, "setup_title");
  // The listeners below belong to the panel's own children; a strong pointer in them would keep
  // the panel alive in a cycle.
  std::weak_ptr<MemoryPanel> w = p;

  // Players.
  auto players = display::new_group(root);
  players->name = "players_box";
  (*p->groups)["players_box"] = players;
  players->y = -47;
  p->add_box(players.get(), "round_no_edge", 188, 80, "players_bg");
  new_label(players.get(), text("mng_players"), -84, -30, 11, "players_label")->anchorX = 0;
  const float step = 88.f / 3;
  for (int k = 1; k <= 4; ++k) {
    // The four places are centred on 0: about -44, -14.7, 14.7 and 44.
    const float x = (k - 2.5f) * step;
    for (auto [key, file] : {std::pair{"player_off_", "ui_icon_1player_blank.png"},
                             std::pair{"player_on_", "ui_icon_1player.png"}}) {
      auto icon = display::new_image(players.get(), std::string(kInterfaceFolder) + file, 25, 26);
      icon->name = key + std::to_string(k);
      icon->x = x;
      icon->y = 4;
      (*p->items)[icon->name] = icon;
    }
    auto area = display::new_rect(players.get(), x, 0, 25, 65);
    area->name = "player_place_" + std::to_string(k);
    area->fields["mode"] = k;
    // The area is invisible, and isHitTestable lets it take touches all the same.
    area->alpha = 0;
    area->isHitTestable = true;
    area->add_touch_listener([w, k](const display::TouchEvent& e) {
      auto s = w.lock();
      // A locked panel or the number already chosen does nothing, but the touch still counts as
      // handled.
      if (!s || !s->enabled || e.phase != "began" || s->settings.mode == k) return true;
      button_sound();
      s->set_mode(k);
      return true;
    });
  }
  p->add_button(players.get(), "arrow_left", std::string(kInterfaceFolder) + "ui_r_next.png",
                std::string(kInterfaceFolder) + "ui_r_next_touch.png", 35, 35, -76, 4)
      ->xScale = -1;
  p->add_button(players.get(), "arrow_right", std::string(kInterfaceFolder) + "ui_r_next.png",
                std::string(kInterfaceFolder) + "ui_r_next_touch.png", 35, 35, 76, 4);

  // Difficulty.
  auto diff = display::new_group(root);
  diff->name = "difficulty_box";
  (*p->groups)["difficulty_box"] = diff;
  diff->y = 35;
  p->add_box(diff.get(), "round_no_edge", 188, 68, "difficulty_bg");
  new_label(diff.get(), text("mng_difficulty"), -84, -24, 11, "difficulty_label")->anchorX = 0;
  (*p->items)["difficulty_info"] = new_label(diff.get(), "X x Y", 0, -8, 13, "difficulty_info");
  new_label(diff.get(), text("mng_easy"), -84, 0, 10, "easy_label")->anchorX = 0;
  new_label(diff.get(), text("mng_hard"), 84, 0, 10, "hard_label")->anchorX = 1;
  const float fifth = 188.f / 5;
  for (int d = 1; d <= 5; ++d) {
    // Each area is 37.6 wide less a gap of 2, so the first is centred on -75.2 and the last on
    // 75.2.
    auto area = display::new_rect(diff.get(), -94 + fifth * (d - 0.5f), 0, fifth - 2, 65);
    area->name = "difficulty_area_" + std::to_string(d);
    area->fields["value"] = d;
    area->alpha = 0;
    area->isHitTestable = true;
    area->add_touch_listener([w, d](const display::TouchEvent& e) {
      auto s = w.lock();
      if (!s || !s->enabled || e.phase != "began") return true;
      button_sound();
      s->set_difficulty(d);
      return true;
    });
    auto marker = display::new_image(diff.get(), std::string(kInterfaceFolder) + "ui_slider_marker.png", 7, 15);
    // The markers stand at -77, -38.5, 0, 38.5 and 77, one for each of the five stops.
    marker->x = -kSpan / 2 + kSpan * (d - 1) / 4;
    marker->y = 18;
  }
  // Added after the areas and markers, so the slider lies above them.
  p->slider = versus::new_slider(diff.get(), 0, 18);
  p->slider->listener = [w](const std::string& phase, double value, bool silent) {
    if (auto s = w.lock()) s->slider_event(phase, value, silent);
  };

  p->add_button(root, "button_home", std::string(kUiFolder) + "ui_mg_button_home.png",
                std::string(kUiFolder) + "ui_mg_button_home_touch.png", 45, 45, -40, 100);
  p->add_button(root, "button_play", std::string(kUiFolder) + "ui_mg_button_play.png",
                std::string(kUiFolder) + "ui_mg_button_play_touch.png", 45, 45, 40, 100);
  if (params.group) params.group->insert(p);
  // Needs the icons, the title and the slider in place, so it comes after all of them.
  p->update();
  p->enabled = true;
  return p;
}

}  // namespace memory_panel
