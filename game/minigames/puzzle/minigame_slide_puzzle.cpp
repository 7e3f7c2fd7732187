/*
 * Runs one round of the slide puzzle: it draws the scene, opens the setup panel and, once Play
 * calls start_game, passes the chosen picture and level to the engine in puzzle.cpp. The engine
 * calls death_callback when the board is solved, and finish in the base class then scores the
 * round. The engine and the current choice live in module state, not in the object, so the destroy
 * hook has to shut the engine down itself.
 */
#include "game/minigames/puzzle/minigame_slide_puzzle.hpp"

#include <cmath>

#include "game/minigames/minigame_scene_template.hpp"
#include "game/minigames/puzzle/picture_puzzle.hpp"
#include "game/minigames/puzzle/puzzle.hpp"
#include "game/minigames/puzzle/puzzle_effects.hpp"
#include "game/minigames/ui_parts.hpp"
#include "platform/display/stage.hpp"

namespace minigame_slide_puzzle {

namespace display = platform::display;
using display::NodePtr;
using Json = nlohmann::json;

namespace {
constexpr const char* kSlideFolder = "images/minigames/minigame_slide/";
// The picture and level of the running round.
int selected_puzzle = 1, settings_level = 2;
}  // namespace

int points_for(int difficulty) { return difficulty == 1 ? 350 : difficulty == 2 ? 1000 : difficulty == 3 ? 3000 : 0; }

std::string picture_file(int index) { return picture_puzzle::picture_file(index); }

setup_panel::Config panel_config() {
  setup_panel::Config c;
  c.file = kSettingsFile;
  c.defaults = {{"puzzle_index", 1}, {"difficulty", 1}};
  c.check = [](const std::string& key, const Json& v) -> Json {
    // A value that is not a number becomes 0, which both range tests turn down; get<double> would
    // throw on a string. The range is tested before the cast, so a huge number never reaches int.
    // Picture 3.0 gives 3 and 3.5 gives null; difficulty 7 gives 2.
    const double d = v.is_number() ? v.get<double>() : 0;
    const bool whole = v.is_number() && std::floor(d) == d;
    if (key == "puzzle_index") return whole && d >= 1 && d <= kPictures ? Json(static_cast<int>(d)) : Json();
    // A difficulty other than 1, 2 or 3, of whatever type, is read as normal.
    return whole && d >= 1 && d <= 3 ? Json(static_cast<int>(d)) : Json(2);
  };
  c.pictures = kPictures;
  c.picture_file = picture_file;
  c.grid_file = [](int d) { return std::string(kSlideFolder) + "slide_grid_" + std::to_string(d) + ".png"; };
  c.mask_file = std::string(picture_puzzle::kJigsawFolder) + "ui_mg_puzzle_mask.png";
  c.difficulty_texts = {"mng_easy", "mng_normal", "mng_hard"};
  return c;
}

namespace {

class SlideGame : public picture_puzzle::PanelGame {
 public:
  // One above the panel's difficulty, so 2 for the easiest; also the grid's columns minus one.
  int selected_level = 2;

  std::weak_ptr<SlideGame> weak() { return std::static_pointer_cast<SlideGame>(shared_from_this()); }

  // Needs an object already held by a shared_ptr, because build_panel calls shared_from_this.
  void build() {
    const auto& m = display::stage().metrics();
    for (const char* l : {"back", "front", "effects"}) add_layer(l);
    auto back = (*layers)["back"];
    picture_puzzle::add_strips(back.get(), std::string(kSlideFolder) + "slide_bg.png", "slide_bg", false);
    const float cx = m.contentWidth / 2, cy = m.contentHeight / 2 + 17;
    shine = puzzle_effects::new_shine(back.get(), cx, cy);
    // 273.7 is the engine's 322 frame at its 0.85 scale, so this frame and the one on the board
    // coincide, both centred 17 below the middle.
    auto frame = display::new_image(back.get(), std::string(picture_puzzle::kJigsawFolder) + "puzzle_frame.png", 273.7f, 273.7f);
    frame->name = "slide_frame";
    frame->x = cx;
    frame->y = cy;
    // Set before build_panel, which places the preview at once.
    bg_x = cx;
    bg_y = cy;
    play_ends_ad_pause = true;
    build_panel(panel_config());
  }

  void start_game() override { start_slide_game(); }

  void start_slide_game() {
    selected_puzzle = panel->picture();
    settings_level = panel->difficulty() + 1;
    selected_level = settings_level;
    std::weak_ptr<SlideGame> w = weak();
    add_timer("start_game", 30, [w](platform::anim::TimerEvent&) {
      auto g = w.lock();
      if (!g) return;
      puzzle::Params p;
      // Difficulty 2 gives level 3, num_x 3 and so a 4 x 4 grid, as the engine adds one.
      p.num_x = p.num_y = settings_level;
      p.puzzle_img = picture_file(selected_puzzle);
      p.puzzle_w = p.puzzle_h = 300;
      p.y_offset = 17;
      p.insert_group = (*g->layers)["front"];
      // The engine keeps this callback even after destroy, so it holds the game weakly; a strong
      // pointer would keep a finished round alive.
      p.callback_function = [w] {
        if (auto g2 = w.lock()) g2->death_callback();
      };
      puzzle::startGame(p);
    });
  }

  void pause_callback() override {
    paused = !paused;
    pause(paused);
    if (panel) panel->pause(paused);
    puzzle::on_pause(paused);
  }

  void continue_callback() {}

  // Runs when the board is solved. Level 3 stands for difficulty 2 and pays 1000 points; the shine
  // takes 800 + 550 + 500 = 1850 ms to settle.
  void death_callback(const Json& = nullptr) { finish(points_for(selected_level - 1), {{1.1, 800}, {0.95, 550}, {1, 500}}); }
};

std::shared_ptr<SlideGame> as_game(const lib_object::ObjectPtr& g) { return std::dynamic_pointer_cast<SlideGame>(g); }

}  // namespace

lib_object::ObjectPtr new_slide_puzzle_minigame(minigame_scene_template::MinigameScene& scene) {
  auto g = std::make_shared<SlideGame>();
  g->name = "minigame_slide_puzzle";
  g->scene = &scene;
  lib_object::extend_on_destroy(*g, [](lib_object::DisplayObject& o) {
    puzzle::destroy();
    auto& s = static_cast<SlideGame&>(o);
    if (s.panel) s.panel->destroy();
  });
  g->build();
  return g;
}

setup_panel::SetupPanel* panel_of(const lib_object::ObjectPtr& game) {
  auto g = as_game(game);
  return g ? g->panel.get() : nullptr;
}
int score_of(const lib_object::ObjectPtr& game) {
  auto g = as_game(game);
  return g ? g->score : 0;
}

void register_scene() {
  minigame_scene_template::set_constructor(
      "minigame_slide_puzzle", [](minigame_scene_template::MinigameScene& scene, const Json&) {
        auto obj = as_game(new_slide_puzzle_minigame(scene));
        auto game = picture_puzzle::panel_game_hooks(obj, scene);
        return game;
      });
}

}  // namespace minigame_slide_puzzle
