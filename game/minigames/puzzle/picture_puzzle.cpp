/*
 * Carries a panel puzzle from setup to results. build_panel wires the setup panel's buttons to the
 * game, play hides the panel and hands over to the subclass's start_game, and the subclass calls
 * finish when its picture is solved. A timer then puts up the catcher, and a touch on it or the
 * back key leads through end_touch to the results. A visible panel doubles as the sign that setup
 * is still open, which on_back and on_application_event both test.
 */
#include "game/minigames/puzzle/picture_puzzle.hpp"

#include <cmath>

#include "game/core/startup_globals.hpp"
#include "game/minigames/puzzle/puzzle_effects.hpp"
#include "game/minigames/ui_parts.hpp"
#include "platform/display/stage.hpp"
#include "platform/scene/scene.hpp"

namespace picture_puzzle {

namespace display = platform::display;

std::string picture_file(int index) { return std::string(kJigsawFolder) + "puzzle_" + std::to_string(index) + ".png"; }

void goto_menu() {
  platform::scene::Options o;
  o.effect = startup_globals().effect_next;
  o.time = startup_globals().effect_time;
  platform::scene::goto_scene("minigame_choose_menu", o);
}

void add_strips(display::Node* parent, const std::string& file, const std::string& name, bool upside_down) {
  const auto& m = display::stage().metrics();
  // Rounds up, so the last strip may run past the right edge: a width of 480 gives 5.05, so 6
  // strips covering 570.
  const int strips = static_cast<int>(std::ceil(m.actualContentWidth / 95));
  for (int i = 0; i < strips; ++i) {
    auto s = display::new_image(parent, file, 95, 360);
    s->name = name + "_" + std::to_string(i + 1);
    s->x = m.screenOriginX + 47.5f + 95 * i;
    s->y = m.contentHeight / 2;
    // With left-right mirroring, neighbours meet at the same edge of the picture, so the seams
    // match.
    if (i % 2 == 0) (upside_down ? s->yScale : s->xScale) = -1;
  }
}

void PanelGame::build_panel(setup_panel::Config config) {
  // The game owns the panel and the panel keeps these handlers, so a strong pointer in them would
  // form a cycle that never frees either. They must be set before config is moved into the panel.
  std::weak_ptr<PanelGame> w = std::static_pointer_cast<PanelGame>(shared_from_this());
  config.on_home = [] { goto_menu(); };
  config.on_play = [w] {
    if (auto g = w.lock()) g->play();
  };
  config.on_picture = [w](int) {
    if (auto g = w.lock()) g->set_puzzle_bg();
  };
  panel = setup_panel::new_setup_panel(std::move(config));
  panel->create();
  panel->update();
  (*items)["options"] = panel;
  set_puzzle_bg();
}

void PanelGame::set_puzzle_bg() {
  if (preview) preview->remove_self();
  const int index = panel->picture();
  const std::string file = panel->config.picture_file ? panel->config.picture_file(index) : picture_file(index);
  preview = display::new_image((*layers)["back"].get(), file, 255, 255);
  preview->name = "puzzle_bg";
  preview->x = bg_x;
  preview->y = bg_y;
}

void PanelGame::play() {
  // The slide puzzle ends an ad pause still standing under the panel before its board starts; the jigsaw
  // leaves it to its ad, whose end resumes the game.
  if (auto* u = ui(); play_ends_ad_pause && u && u->current_state == "ad_pause") {
    u->ad_pause_suspended = false;
    u->ad_pause(false);
  }
  panel->isVisible = false;
  panel->save_settings();
  if (auto* u = ui()) u->start_play_time();
  start_game();
}

void PanelGame::finish(int bonus, std::vector<std::pair<double, double>> bounce) {
  minigame_parts::sound("sp_finish");
  if (shine) puzzle_effects::start_shine(*this, shine, std::move(bounce));
  // Added first, since the text call takes the new total as well as the increase.
  score += bonus;
  const auto& m = display::stage().metrics();
  if (auto* u = ui())
    u->set_score_text(score, nlohmann::json{{"inc_score", bonus}, {"x", m.contentWidth / 2}, {"y", m.contentHeight / 2},
                                            {"fade", 250}, {"distance", 20}, {"size", 20}, {"play_delay", 500}});
  std::weak_ptr<PanelGame> w = std::static_pointer_cast<PanelGame>(shared_from_this());
  add_timer("end_catcher", 750, [w](platform::anim::TimerEvent&) {
    if (auto g = w.lock()) g->add_catcher();
  });
}

void PanelGame::add_catcher() {
  std::weak_ptr<PanelGame> w = std::static_pointer_cast<PanelGame>(shared_from_this());
  puzzle_effects::add_end_catcher(*this, "overlay_touch", [w] {
    if (auto g = w.lock()) g->end_touch();
  });
}

bool PanelGame::catcher_up() const { return items && items->count("overlay_touch") && items->at("overlay_touch")->parent(); }

// Reached by touch or by the back key. Erasing the entry makes catcher_up false, so a second back
// press does not open the results again.
void PanelGame::end_touch() {
  if (items) {
    if (auto it = items->find("overlay_touch"); it != items->end()) {
      it->second->remove_self();
      items->erase(it);
    }
  }
  if (auto* u = ui()) u->death_controller(false, minigame_parts::text("mng_puzzle_win"));
}

bool PanelGame::on_back() {
  if (panel && panel->isVisible) {
    // Hidden first, so another back press does not ask for the menu again.
    panel->isVisible = false;
    panel->enabled = false;
    goto_menu();
    return true;
  }
  if (catcher_up()) {
    end_touch();
    return true;
  }
  return false;
}

bool PanelGame::on_application_event(const std::string& kind) {
  if (kind != "suspend") return false;
  auto* u = ui();
  // pause_callback is a toggle, so without the test of paused a suspend during a pause would
  // resume the game.
  if (panel && !panel->isVisible && !paused && u && u->current_state == "game") {
    pause_callback();
    u->game_paused(true);
  }
  return true;
}

}  // namespace picture_puzzle
