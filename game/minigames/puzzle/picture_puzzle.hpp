#pragma once
// What the picture puzzles share around their boards: the setup panel over
// the scene, the chosen picture behind the board, Play (saving the choice
// and starting the play-time clock), the end catcher, the back key and the
// suspend rule, and the striped background.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "game/display/lib_object.hpp"
#include "game/minigames/minigame_scene_template.hpp"
#include "game/minigames/puzzle/setup_panel.hpp"

namespace picture_puzzle {

inline constexpr const char* kJigsawFolder = "images/minigames/minigame_jigsaw/";
// Picture 1-9 of the nine puzzle pictures.
std::string picture_file(int index);
void goto_menu();
// Strips of `file` (95 x 360) side by side across the visible width; every
// other one, from the first, mirrored (left-right, or upside down).
void add_strips(platform::display::Node* parent, const std::string& file, const std::string& name,
                bool upside_down);

class PanelGame : public lib_object::DisplayObject {
 public:
  minigame_scene_template::MinigameScene* scene = nullptr;
  setup_panel::SetupPanelPtr panel;
  platform::display::NodePtr preview;  // "puzzle_bg"
  platform::display::NodePtr shine;
  bool paused = false;
  int score = 0;
  bool play_ends_ad_pause = false;  // Play first ends a standing ad pause

  minigame_lib_ui::MinigameUI* ui() { return scene ? scene->minigame_ui.get() : nullptr; }
  // Builds the panel with home, play and picture changes wired.
  void build_panel(setup_panel::Config config);
  // The panel's picture at 255 x 255 at (x, y) in the layer "back".
  void set_puzzle_bg();
  float bg_x = 240, bg_y = 177;
  void play();
  virtual void start_game() = 0;
  virtual void pause_callback() = 0;
  // The solved picture: the finishing sound, the shine growing through
  // `bounce`, the bonus on the score at the centre, and 750 ms later the
  // invisible catcher whose first touch opens the results.
  void finish(int bonus, std::vector<std::pair<double, double>> bounce);
  void add_catcher();
  bool catcher_up() const;
  void end_touch();
  bool on_back();
  bool on_application_event(const std::string& kind);
};

// The scene hooks of a panel game: the usual ones, its own back key and
// suspend, and the panel (with any of `over`) laid above the interface.
template <class T>
minigame_scene_template::Game panel_game_hooks(const std::shared_ptr<T>& obj, minigame_scene_template::MinigameScene& scene,
                                               std::vector<std::string> over = {}) {
  auto game = minigame_scene_template::game_hooks(obj);
  std::weak_ptr<T> w = obj;
  game.on_back = [w] {
    auto g = w.lock();
    return g && g->on_back();
  };
  game.on_application_event = [w](const std::string& kind) {
    auto g = w.lock();
    return g && g->on_application_event(kind);
  };
  auto* sc = &scene;
  game.after_build = [w, sc, over](minigame_lib_ui::MinigameUI*) {
    auto g = w.lock();
    if (!g) return;
    for (const auto& key : over)
      if (g->items && g->items->count(key)) sc->view->insert(g->items->at(key));
    if (g->panel) sc->view->insert(g->panel);
  };
  return game;
}

}  // namespace picture_puzzle
