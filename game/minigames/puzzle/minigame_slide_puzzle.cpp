#include "game/minigames/puzzle/minigame_slide_puzzle.hpp"

#include <cmath>

#include "game/core/startup_globals.hpp"
#include "game/minigames/minigame_scene_template.hpp"
#include "game/minigames/puzzle/puzzle.hpp"
#include "game/minigames/puzzle/puzzle_effects.hpp"
#include "game/minigames/ui_parts.hpp"
#include "platform/display/stage.hpp"
#include "platform/scene/scene.hpp"

namespace minigame_slide_puzzle {

namespace display = platform::display;
using display::NodePtr;
using Json = nlohmann::json;

namespace {
constexpr const char* kJigsawFolder = "images/minigames/minigame_jigsaw/";
constexpr const char* kSlideFolder = "images/minigames/minigame_slide/";
// The picture and level of the running round.
int selected_puzzle = 1, settings_level = 2;

void goto_menu() {
  platform::scene::Options o;
  o.effect = startup_globals().effect_next;
  o.time = startup_globals().effect_time;
  platform::scene::goto_scene("minigame_choose_menu", o);
}
}  // namespace

int points_for(int difficulty) { return difficulty == 1 ? 350 : difficulty == 2 ? 1000 : difficulty == 3 ? 3000 : 0; }

std::string picture_file(int index) { return std::string(kJigsawFolder) + "puzzle_" + std::to_string(index) + ".png"; }

setup_panel::Config panel_config() {
  setup_panel::Config c;
  c.file = kSettingsFile;
  c.defaults = {{"puzzle_index", 1}, {"difficulty", 1}};
  c.check = [](const std::string& key, const Json& v) -> Json {
    if (!v.is_number()) return nullptr;
    const double d = v.get<double>();
    const bool whole = std::floor(d) == d;
    if (key == "puzzle_index") return whole && d >= 1 && d <= kPictures ? Json(static_cast<int>(d)) : Json();
    // A difficulty other than 1, 2 or 3 is read as normal.
    return whole && d >= 1 && d <= 3 ? Json(static_cast<int>(d)) : Json(2);
  };
  c.pictures = kPictures;
  c.picture_file = picture_file;
  c.grid_file = [](int d) { return std::string(kSlideFolder) + "slide_grid_" + std::to_string(d) + ".png"; };
  c.mask_file = std::string(kJigsawFolder) + "ui_mg_puzzle_mask.png";
  c.difficulty_texts = {"mng_easy", "mng_normal", "mng_hard"};
  return c;
}

namespace {

class SlideGame : public lib_object::DisplayObject {
 public:
  minigame_scene_template::MinigameScene* scene = nullptr;
  int score = 0, selected_level = 2;
  bool paused = false;
  setup_panel::SetupPanelPtr panel;
  NodePtr shine, preview;

  minigame_lib_ui::MinigameUI* ui() { return scene ? scene->minigame_ui.get() : nullptr; }
  std::weak_ptr<SlideGame> weak() { return std::static_pointer_cast<SlideGame>(shared_from_this()); }

  void build() {
    const auto& m = display::stage().metrics();
    for (const char* l : {"back", "front", "effects"}) add_layer(l);
    auto back = (*layers)["back"];
    const float screen_w = m.actualContentWidth;
    const int strips = static_cast<int>(std::ceil(screen_w / 95));
    for (int i = 0; i < strips; ++i) {
      auto s = display::new_image(back.get(), std::string(kSlideFolder) + "slide_bg.png", 95, 360);
      s->name = "slide_bg_" + std::to_string(i + 1);
      s->x = m.screenOriginX + 47.5f + 95 * i;
      s->y = m.contentHeight / 2;
      if (i % 2 == 0) s->xScale = -1;
    }
    const float cx = m.contentWidth / 2, cy = m.contentHeight / 2 + 17;
    shine = puzzle_effects::new_shine(back.get(), cx, cy);
    auto frame = display::new_image(back.get(), std::string(kJigsawFolder) + "puzzle_frame.png", 273.7f, 273.7f);
    frame->name = "slide_frame";
    frame->x = cx;
    frame->y = cy;
    std::weak_ptr<SlideGame> w = weak();
    auto config = panel_config();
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

  void set_puzzle_bg() {
    const auto& m = display::stage().metrics();
    if (preview) preview->remove_self();
    preview = display::new_image((*layers)["back"].get(), picture_file(panel->picture()), 255, 255);
    preview->name = "puzzle_bg";
    preview->x = m.contentWidth / 2;
    preview->y = m.contentHeight / 2 + 17;
  }

  void play() {
    if (auto* u = ui(); u && u->current_state == "ad_pause") {
      u->ad_pause_suspended = false;
      u->ad_pause(false);
    }
    panel->isVisible = false;
    panel->save_settings();
    if (auto* u = ui()) u->start_play_time();
    start_slide_game();
  }

  void start_slide_game() {
    selected_puzzle = panel->picture();
    settings_level = panel->difficulty() + 1;
    selected_level = settings_level;
    std::weak_ptr<SlideGame> w = weak();
    add_timer("start_game", 30, [w](platform::anim::TimerEvent&) {
      auto g = w.lock();
      if (!g) return;
      puzzle::Params p;
      p.num_x = p.num_y = settings_level;
      p.puzzle_img = picture_file(selected_puzzle);
      p.puzzle_w = p.puzzle_h = 300;
      p.y_offset = 17;
      p.insert_group = (*g->layers)["front"];
      p.callback_function = [w] {
        if (auto g2 = w.lock()) g2->death_callback();
      };
      puzzle::startGame(p);
    });
  }

  void pause_callback() {
    paused = !paused;
    pause(paused);
    if (panel) panel->pause(paused);
    puzzle::on_pause(paused);
  }

  void continue_callback() {}

  void death_callback(const Json& = nullptr) {
    minigame_parts::sound("sp_finish");
    puzzle_effects::start_shine(*this, shine);
    const int pts = points_for(selected_level - 1);
    score += pts;
    const auto& m = display::stage().metrics();
    if (auto* u = ui())
      u->set_score_text(score, Json{{"inc_score", pts}, {"x", m.contentWidth / 2}, {"y", m.contentHeight / 2},
                                    {"fade", 250}, {"distance", 20}, {"size", 20}, {"play_delay", 500}});
    std::weak_ptr<SlideGame> w = weak();
    add_timer("end_catcher", 750, [w](platform::anim::TimerEvent&) {
      auto g = w.lock();
      if (!g) return;
      puzzle_effects::add_end_catcher(*g, "overlay_touch", [w] {
        if (auto g2 = w.lock()) g2->end_touch();
      });
    });
  }

  bool catcher_up() const { return items && items->count("overlay_touch") && items->at("overlay_touch")->parent(); }

  void end_touch() {
    if (items) {
      if (auto it = items->find("overlay_touch"); it != items->end()) {
        it->second->remove_self();
        items->erase(it);
      }
    }
    if (auto* u = ui()) u->death_controller(false, minigame_parts::text("mng_puzzle_win"));
  }

  bool on_back() {
    if (panel && panel->isVisible) {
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

  bool on_application_event(const std::string& kind) {
    if (kind != "suspend") return false;
    auto* u = ui();
    if (panel && !panel->isVisible && !paused && u && u->current_state == "game") {
      pause_callback();
      u->game_paused(true);
    }
    return true;
  }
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
        auto game = minigame_scene_template::game_hooks(obj);
        std::weak_ptr<SlideGame> w = obj;
        game.on_back = [w] {
          auto g = w.lock();
          return g && g->on_back();
        };
        game.on_application_event = [w](const std::string& kind) {
          auto g = w.lock();
          return g && g->on_application_event(kind);
        };
        // The panel lies over the whole scene, the interface included.
        auto* sc = &scene;
        game.after_build = [w, sc](minigame_lib_ui::MinigameUI*) {
          if (auto g = w.lock(); g && g->panel) sc->view->insert(g->panel);
        };
        return game;
      });
}

}  // namespace minigame_slide_puzzle
