/*
 * Runs a jigsaw round on top of a setup panel: the panel gives picture and difficulty, the jigsaw
 * functions handle the pieces, and JigsawGame adds points, hint and ending. Control comes back
 * through callbacks: once the puzzle is set up the intro solves and shuffles it, the score
 * callback adds points, and the win callback ends the round. The jigsaw calls take no puzzle
 * object, so they act on one shared puzzle, which the game destroys along with itself.
 */
#include "game/minigames/puzzle/minigame_jigsaw_puzzle.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "game/display/utils_screen.hpp"
#include "game/minigames/minigame_scene_template.hpp"
#include "game/minigames/puzzle/jigsaw.hpp"
#include "game/minigames/puzzle/picture_puzzle.hpp"
#include "game/minigames/puzzle/puzzle_effects.hpp"
#include "game/minigames/ui_parts.hpp"
#include "platform/display/stage.hpp"

namespace minigame_jigsaw_puzzle {

namespace display = platform::display;
using display::NodePtr;
using Json = nlohmann::json;
using picture_puzzle::kJigsawFolder;

// Built once, at the first call. Picture i sits at index i - 1, so callers clamp to 1 to 9 before
// subtracting.
const std::vector<Picture>& jigsaw_pictures() {
  static const std::vector<Picture> list = [] {
    std::vector<Picture> v;
    for (int i = 1; i <= 9; ++i) v.push_back({i, "image" + std::to_string(i), "puzzle_" + std::to_string(i) + ".png"});
    return v;
  }();
  return list;
}

// A difficulty other than 1 or 3 gets the middle row, so a wrong number still gives a usable
// level. Piece count times board scale is the same in each row: 3 x 0.53125, 4 x 0.3984375 and 5 x
// 0.31875 all give 1.59375. A new row should keep to that product.
const Level& jigsaw_levels(int d) {
  static const Level levels[3] = {
      {3, 0.53125f, 0.4f, {55, 425}, 60, 90},
      {4, 0.3984375f, 0.5f, {30, 75, 405, 450}, 70, 110},
      {5, 0.31875f, 0.6f, {30, 75, 405, 450}, 45, 60},
  };
  return levels[d == 1 ? 0 : d == 3 ? 2 : 1];
}

// Each difficulty has a pair of end bonuses, and death_callback takes one of the two by whether
// the hint was used.
const Points& jigsaw_points() {
  static const Points points{kPiecePoints, kHintPiecePoints, {{110, 60}, {225, 95}, {485, 185}}};
  return points;
}

setup_panel::Config panel_config() {
  setup_panel::Config c;
  c.file = kSettingsFile;
  c.defaults = {{"puzzle_index", 1}, {"difficulty", 2}};
  // Answers with a whole number in range, or null for anything else: 3.0 becomes 3, while 2.5,
  // text or a difficulty of 4 give null. Any key but puzzle_index is held to 1 to 3.
  c.check = [](const std::string& key, const Json& v) -> Json {
    if (!v.is_number()) return nullptr;
    const double d = v.get<double>();
    const double hi = key == "puzzle_index" ? 9 : 3;
    return std::floor(d) == d && d >= 1 && d <= hi ? Json(static_cast<int>(d)) : Json();
  };
  c.picture_file = [](int index) {
    return std::string(kJigsawFolder) + jigsaw_pictures()[std::clamp(index, 1, 9) - 1].image_file_name;
  };
  c.grid_file = [](int d) { return std::string(kJigsawFolder) + "grid_preview_" + std::to_string(d) + ".png"; };
  c.mask_file = std::string(kJigsawFolder) + "ui_mg_puzzle_mask.png";
  c.difficulty_texts = {"mng_easy", "mng_normal", "mng_hard"};
  return c;
}

namespace {

class JigsawGame : public picture_puzzle::PanelGame {
 public:
  // points is the rate for the next piece, not a total. hint_shown means the button is on offer
  // and hint_on that the hint is switched on; hint_used, once set, stays set.
  int points = jigsaw_points().piece, selected_level = 2;
  bool hint_used = false, hint_shown = false, hint_on = false, finished = false;
  NodePtr hint_button, hint_off, hint_on_image;

  std::weak_ptr<JigsawGame> weak() { return std::static_pointer_cast<JigsawGame>(shared_from_this()); }

  void build() {
    const auto& m = display::stage().metrics();
    for (const char* l : {"back", "front", "effects"}) add_layer(l);
    auto back = (*layers)["back"];
    picture_puzzle::add_strips(back.get(), std::string(kJigsawFolder) + "wood.png", "wood", true);
    auto tint = display::new_rect(back.get(), m.contentWidth / 2, m.contentHeight / 2, m.actualContentWidth, 360);
    tint->fill = display::Paint::solid({255 / 255.f, 199 / 255.f, 79 / 255.f, 1});
    tint->alpha = 0.6f;
    const float cx = m.contentWidth / 2, cy = m.contentHeight / 2 + 17;
    shine = puzzle_effects::new_shine(back.get(), cx, cy);
    auto frame = display::new_image(back.get(), std::string(kJigsawFolder) + "puzzle_frame.png", 273.7f, 273.7f);
    frame->name = "jigsaw_frame";
    frame->x = cx;
    frame->y = cy;
    bg_x = cx;
    bg_y = cy;
    build_panel(panel_config());
    build_hint();
  }

  void build_hint() {
    const auto& m = display::stage().metrics();
    // The group is made without a parent, so the destroy hook removes it itself.
    hint_button = display::new_group(nullptr);
    hint_button->name = "button_hint";
    const double inset = utils::get_safe_offset();
    // With a safe inset of 30 the button sits 45 from the left edge; without one it sits at 25.
    hint_button->x = m.screenOriginX + (inset > 0 ? static_cast<float>(inset) + 15 : 25);
    hint_button->y = m.screenOriginY + 23;
    hint_off = display::new_image(hint_button.get(), std::string(kJigsawFolder) + "ui_mg_hint_off.png", 33.75f, 33.75f);
    hint_on_image = display::new_image(hint_button.get(), std::string(kJigsawFolder) + "ui_mg_hint_on.png", 33.75f, 33.75f);
    hint_on_image->isVisible = false;
    hint_button->isVisible = false;
    std::weak_ptr<JigsawGame> w = weak();
    hint_button->add_touch_listener([w](const display::TouchEvent& e) {
      if (e.phase == "began")
        if (auto g = w.lock()) g->hint_touch();
      return true;
    });
    (*items)["button_hint"] = hint_button;
  }

  // During a pause only the wish is stored, and pause_callback shows the button when play resumes.
  void show_hint(bool on) {
    hint_shown = on;
    hint_button->isVisible = on && !paused;
  }

  void hint_touch() {
    if (!hint_button->isVisible) return;
    hint_on = !hint_on;
    hint_off->isVisible = !hint_on;
    hint_on_image->isVisible = hint_on;
    minigame_parts::button_sound();
    minigame_parts::bounce(hint_button, {80, 70, 60}, {0.9, 1.1, 1});
    // The first touch lowers the piece rate and the end bonus for the rest of the round, even if
    // the hint is switched off again.
    hint_used = true;
    points = jigsaw_points().hint_piece;
    // The preview is toggled, not set, so this must run exactly once for each flip of hint_on or
    // the button image and the preview part ways.
    jigsaw::toggle_preview();
  }

  void start_game() override { start_jigsaw_game(); }

  // The panel is read now and the puzzle set up 30 ms later, so the picture travels in the capture
  // and the difficulty in selected_level.
  void start_jigsaw_game() {
    selected_level = panel->difficulty();
    const int picture = panel->picture();
    std::weak_ptr<JigsawGame> w = weak();
    add_timer("start_game", 30, [w, picture](platform::anim::TimerEvent&) {
      auto g = w.lock();
      if (!g) return;
      const Level& lv = jigsaw_levels(g->selected_level);
      jigsaw::Params p;
      p.image = jigsaw_pictures()[std::clamp(picture, 1, 9) - 1].image_file_name;
      p.image_width = p.image_height = 255;
      p.cnt_x = p.cnt_y = lv.cnt;
      p.board_scale = lv.board_scale;
      p.shuffled_scale = lv.shuffled_scale;
      p.over_images = true;
      p.auto_create = true;
      p.snap_back_to_shuffled = true;
      p.fix_on_snap = true;
      p.preview = false;
      // Half of 85 percent of the frame's 273.7 plus 11 gives about 127.3, so the puzzle starts
      // that far left of and above the frame's centre.
      const float off = 0.85f * 273.7f / 2 + 11;
      p.start_x = g->bg_x - off;
      p.start_y = g->bg_y - off;
      p.group = (*g->layers)["front"];
      p.score_callback = [w](float x, float y) {
        if (auto g2 = w.lock()) g2->piece_points(x, y);
      };
      p.win_callback = [w] {
        if (auto g2 = w.lock()) g2->death_callback();
      };
      p.callback = [w] {
        if (auto g2 = w.lock()) g2->intro();
      };
      jigsaw::init(p);
    });
  }

  // solve gets 1000 ms and the shuffle waits for 1500, which leaves the whole picture in view for
  // a moment. The hint is offered only from the shuffle on, when the panel's preview goes.
  void intro() {
    std::weak_ptr<JigsawGame> w = weak();
    add_timer("intro_sound", 500, [](platform::anim::TimerEvent&) { minigame_parts::sound("jp_transition"); });
    jigsaw::solve(1000);
    add_timer("intro_shuffle", 1500, [w](platform::anim::TimerEvent&) {
      auto g = w.lock();
      if (!g) return;
      g->show_hint(true);
      if (g->preview) g->preview->isVisible = false;
      const Level& lv = jigsaw_levels(g->selected_level);
      jigsaw::ShuffleParams sp;
      sp.mode = "sides";
      sp.columns = lv.columns;
      sp.margin_top = lv.margin_top;
      sp.margin_bottom = lv.margin_bottom;
      jigsaw::shuffle(sp);
    });
  }

  // Uses the rate in force at this moment, so pieces placed before the first hint keep their
  // higher points.
  void piece_points(float x, float y) {
    score += points;
    if (auto* u = ui())
      u->set_score_text(score, Json{{"inc_score", points}, {"x", x}, {"y", y - 5}, {"fade", 125}, {"distance", 15},
                                    {"size", 15}, {"play_delay", 75}});
  }

  // The puzzle is paused by its own call because it does not belong to this object; pause covers
  // the game's timers, such as those of the intro.
  void pause_callback() override {
    paused = !paused;
    jigsaw::pause_reset(paused);
    hint_button->isVisible = hint_shown && !paused;
    pause(paused);
  }

  void continue_callback() {}

  void death_callback(const Json& = nullptr) {
    // A second call would pay the bonus again.
    if (finished) return;
    finished = true;
    const Points::Bonus& b = jigsaw_points().of(selected_level);
    finish(hint_used ? b.hint : b.no_hint, {{1.15, 500}, {0.9, 450}, {1, 400}});
    show_hint(false);
    // The whole picture fades in from the effects layer over the finished pieces. It was hidden at
    // the shuffle, so it is made visible first and starts from alpha 0.
    if (preview) {
      (*layers)["effects"]->insert(preview);
      preview->isVisible = true;
      preview->alpha = 0;
      platform::anim::TransitionParams p;
      p.time = 750;
      p.props = {{"alpha", 1}};
      add_transition("puzzle_bg_fade", preview, p);
    }
  }
};

std::shared_ptr<JigsawGame> as_game(const lib_object::ObjectPtr& g) { return std::dynamic_pointer_cast<JigsawGame>(g); }

}  // namespace

lib_object::ObjectPtr new_jigsaw_puzzle_minigame(minigame_scene_template::MinigameScene& scene) {
  auto g = std::make_shared<JigsawGame>();
  g->name = "minigame_jigsaw_puzzle";
  g->scene = &scene;
  // The puzzle, the panel and the button are ended here by hand. The latter two are tested because
  // either may not exist.
  lib_object::extend_on_destroy(*g, [](lib_object::DisplayObject& o) {
    jigsaw::destroy();
    auto& s = static_cast<JigsawGame&>(o);
    if (s.panel) s.panel->destroy();
    if (s.hint_button) s.hint_button->remove_self();
  });
  g->build();
  return g;
}

View view_of(const lib_object::ObjectPtr& game) {
  View v;
  if (auto g = as_game(game)) {
    v.score = g->score;
    v.points = g->points;
    v.selected_level = g->selected_level;
    v.paused = g->paused;
    v.hint_used = g->hint_used;
    // Reports whether the button can be seen, not the flag of the same name, so it is false during
    // a pause.
    v.hint_shown = g->hint_button && g->hint_button->isVisible;
    v.finished = g->finished;
  }
  return v;
}

// The panel stays owned by the game; the result is null for another kind of object.
setup_panel::SetupPanel* panel_of(const lib_object::ObjectPtr& game) {
  auto g = as_game(game);
  return g ? g->panel.get() : nullptr;
}

void register_scene() {
  minigame_scene_template::set_constructor(
      "minigame_jigsaw_puzzle", [](minigame_scene_template::MinigameScene& scene, const Json&) {
        // The name passed here must match the key under which build_hint stores the button in
        // items.
        return picture_puzzle::panel_game_hooks(as_game(new_jigsaw_puzzle_minigame(scene)), scene, {"button_hint"});
      });
}

}  // namespace minigame_jigsaw_puzzle
