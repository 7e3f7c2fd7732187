/*
 * Runs a tap puzzle on a grid of two-coloured heads. new_cat_level() draws two colours, a grid
 * size and a starting mix, and new_cat() builds one PaintHead per cell, whose touch area calls
 * back into tap() with the head's number. tap() flips that head and keeps second_count in step.
 * When the count reaches zero or the number of heads, it scores and builds the next grid,
 * otherwise it shows a splash. Timers and touch callbacks hold weak references, so they do nothing
 * once their object is gone.
 */
#include "game/minigames/puzzle/minigame_paint.hpp"

#include <cmath>

#include "game/minigames/minigame_scene_template.hpp"
#include "game/minigames/ui_parts.hpp"
#include "platform/display/stage.hpp"

namespace minigame_paint {

namespace display = platform::display;
using display::NodePtr;
using Json = nlohmann::json;
using minigame_lib_ui::random_int;

namespace {
constexpr const char* kPaintFolder = "images/minigames/minigame_paint/";
constexpr const char* kHeadFolder = "images/minigames/minigame_free_flow/";
// Slightly more than the 58 by 37 head picture, which leaves narrow gaps between neighbours.
constexpr float kCellW = 59.45f, kCellH = 38.85f;
// Red, green and blue from 0 to 255; the row for colour k is k - 1.
constexpr int kSplash[kColours][3] = {{105, 244, 133}, {73, 213, 253}, {48, 87, 224}, {166, 56, 228},
                                      {244, 98, 214},  {255, 238, 52}, {255, 83, 37}};
std::string head_file(int colour, const char* what) {
  return std::string(kHeadFolder) + "ff_" + std::to_string(colour) + "_" + what + ".png";
}
}  // namespace

// With last = 3, a drawn 3 becomes 4; with last = 7, a drawn 7 becomes 6, so the result stays
// within 1-7. A last of 0 matches no draw, so the first colour of a game passes unchanged.
int next_colour(int last, int drawn) {
  if (drawn != last) return drawn;
  return drawn == kColours ? drawn - 1 : drawn + 1;
}

// The level is clamped before indexing, so 0 reads the first row and 9 the fifth.
const std::vector<std::pair<int, int>>& sizes_of_level(int level) {
  static const std::vector<std::vector<std::pair<int, int>>> table = {
      {{2, 2}}, {{2, 3}, {3, 2}}, {{4, 2}, {5, 2}, {2, 4}}, {{4, 3}, {5, 3}, {4, 4}}, {{5, 4}, {5, 5}, {4, 5}}};
  return table[std::clamp(level, 1, 5) - 1];
}

std::pair<int, int> draw_grid_size(int level) {
  if (level <= 5) {
    const auto& options = sizes_of_level(level);
    return options[random_int(1, static_cast<int>(options.size())) - 1];
  }
  // One draw sets the lower limit for both sides. With 4 the grid holds 16 to 30 heads; with 2 it
  // can be as small as 4.
  const int least = random_int(1, 10) > 8 ? 2 : 4;
  const int columns = random_int(least, kMaxColumns);
  return {columns, random_int(least, kMaxRows)};
}

std::vector<bool> generate_color_array(int n) {
  std::vector<bool> second(n + 1, false);
  if (n < 1) return second;
  // For 4 heads m is 1 and for 30 it is 6. The smallest grid drawn has 4 heads, so no grid starts
  // already solved.
  const int m = static_cast<int>(std::lround(n / 5.0));
  int count = 0;
  // The assignment inside the sum stores the head's colour and counts it when it is the second
  // one.
  for (int i = 1; i <= n; ++i) count += (second[i] = random_int(1, 2) == 2);
  // Turns a head of colour `from` near a drawn one to the other colour.
  auto turn = [&](bool from) {
    // Ends only because the calls below are made while a head of colour `from` still exists. The
    // neighbours of r may fall outside 1 to n, hence the range test before the lookup.
    for (;;) {
      const int r = random_int(1, n);
      for (int k : {r, r + 1, r - 1})
        if (k >= 1 && k <= n && second[k] == from) {
          second[k] = !from;
          count += from ? -1 : 1;
          return;
        }
    }
  };
  while (count < m) turn(false);
  while (count > n - m) turn(true);
  return second;
}

namespace {

// One head: its own object, so that its blink and face timers stop with it.
class PaintHead : public lib_object::DisplayObject {
 public:
  NodePtr cat_layer, colour1, colour2, eyes, happy_eyes, mouth, happy_mouth;
  // Colour indexes of the two layers; `second` tells which of them is showing.
  int c1 = 1, c2 = 2;
  bool second = false, smiling = false;

  // Needs the head to be owned by a shared_ptr already, so it cannot be used from a constructor.
  std::weak_ptr<PaintHead> weak() { return std::static_pointer_cast<PaintHead>(shared_from_this()); }

  // Derives the whole face from `closed` and `smiling`. The wink is set in both colour layers, so
  // a head that changes colour in the middle of a blink still shows the right eyes.
  void show_face(bool closed) {
    eyes->isVisible = !closed && !smiling;
    happy_eyes->isVisible = !closed && smiling;
    mouth->isVisible = !smiling;
    happy_mouth->isVisible = smiling;
    colour1->find("wink")->isVisible = closed;
    colour2->find("wink")->isVisible = closed;
  }

  // Switches the colour; the colour index now shown.
  int change_cat() {
    // Both colours exist from the start, so a flip just swaps which layer is visible.
    second = !second;
    colour1->isVisible = !second;
    colour2->isVisible = second;
    minigame_parts::sound("paint_splash" + std::to_string(random_int(1, 5)));
    minigame_parts::bounce(cat_layer, {85, 60, 60, 60}, {0.95, 1.04, 0.97, 1});
    smile(true);
    return second ? c2 : c1;
  }

  void schedule_blink(double delay) {
    std::weak_ptr<PaintHead> w = weak();
    add_timer("blink_timer", delay, [w](platform::anim::TimerEvent&) {
      if (auto h = w.lock()) h->blink_eyes();
    });
  }
  // Closes the eyes for 70 to 120 ms, then opens them and schedules the next blink 10 to 17.5
  // seconds later, which keeps the cycle going.
  void blink_eyes() {
    show_face(true);
    std::weak_ptr<PaintHead> w = weak();
    add_timer("blink_timer", random_int(70, 120), [w](platform::anim::TimerEvent&) {
      auto h = w.lock();
      if (!h) return;
      h->show_face(false);
      h->schedule_blink(random_int(10000, 17500));
    });
  }

  void schedule_smile(double delay) {
    std::weak_ptr<PaintHead> w = weak();
    add_timer("face_change", delay, [w](platform::anim::TimerEvent&) {
      if (auto h = w.lock()) h->smile(true);
    });
  }
  // A smile lasts 1 to 2.5 seconds and then calls this again with false, which schedules the next
  // one. keep_still breaks that cycle, so a paused head gets no new timer.
  void smile(bool on, bool keep_still = false) {
    smiling = on;
    show_face(false);
    std::weak_ptr<PaintHead> w = weak();
    if (on) {
      add_timer("face_change", random_int(1000, 2500), [w](platform::anim::TimerEvent&) {
        if (auto h = w.lock()) h->smile(false);
      });
    } else if (!keep_still) {
      schedule_smile(random_int(20000, 30000));
    }
  }

  void pause_blink(bool on) {
    if (on) {
      cancel_timer("blink_timer");
      cancel_timer("face_change");
      // Also reopens eyes caught in the middle of a blink, as the timer that would have opened
      // them has just been cancelled.
      smile(false, true);
    } else {
      // Fresh random delays keep the heads from blinking together after a pause.
      schedule_blink(random_int(0, 17500));
      schedule_smile(random_int(20000, 30000));
    }
  }
};
using HeadPtr = std::shared_ptr<PaintHead>;

class PaintGame : public lib_object::DisplayObject {
 public:
  minigame_scene_template::MinigameScene* scene = nullptr;
  // levels counts the grids built so far; second_count is how many heads now show their second
  // colour and must follow every flip.
  int score = 0, levels = 0, heads_count = 0, second_count = 0, last_colour = 0, c1 = 0, c2 = 0, cols = 0, rows = 0;
  bool paused = false;
  double bar_seconds = kBarSeconds;
  std::vector<HeadPtr> heads;  // by number from 1 (entry 0 unused)
  // Which of the two splash images was used last; 0 before the first splash.
  int last_splash = 0;

  // Null without a scene or its UI, so callers test the result.
  minigame_lib_ui::MinigameUI* ui() { return scene ? scene->minigame_ui.get() : nullptr; }
  std::weak_ptr<PaintGame> weak() { return std::static_pointer_cast<PaintGame>(shared_from_this()); }

  // Remembers its result, so two calls in a row differ. That is what keeps c1 and c2 of a grid
  // apart.
  int choose_new_color() { return last_colour = next_colour(last_colour, random_int(1, kColours)); }

  NodePtr colour_layer(display::Node* parent, int colour, const char* name) {
    auto l = display::new_group(parent);
    l->name = name;
    display::new_image(l.get(), head_file(colour, "head"), 58, 37)->name = "head";
    auto wink = display::new_image(l.get(), head_file(colour, "wink"), 29, 14);
    wink->name = "wink";
    wink->x = -1;
    wink->y = 4;
    wink->isVisible = false;
    return l;
  }

  void new_cat(float x, float y, int first, int second_colour, int n, bool shows_second) {
    auto h = std::make_shared<PaintHead>();
    // The name is also the key in items, by which destroy_heads() finds the head again.
    h->name = "cat_obj_" + std::to_string(n);
    (*layers)["front"]->insert(h);
    (*items)[h->name] = h;
    h->c1 = first;
    h->c2 = second_colour;
    h->second = shows_second;
    h->cat_layer = h->add_layer("cat_layer");
    h->cat_layer->x = x;
    h->cat_layer->y = y;
    display::Node* cl = h->cat_layer.get();
    h->colour1 = colour_layer(cl, first, "head_layer_1");
    h->colour2 = colour_layer(cl, second_colour, "head_layer_2");
    h->colour1->isVisible = !shows_second;
    h->colour2->isVisible = shows_second;
    auto part = [&](const char* file, float w, float hh, float px, float py) {
      auto im = display::new_image(cl, std::string(kHeadFolder) + file, w, hh);
      // Drops the four characters of ".png" to make the node's name.
      im->name = std::string(file).substr(0, std::string(file).size() - 4);
      im->x = px;
      im->y = py;
      return im;
    };
    h->eyes = part("ff_eyes_normal.png", 29, 14, -1, 4);
    h->happy_eyes = part("ff_eyes_happy.png", 29, 14, -1, 4);
    h->mouth = part("ff_mouth_normal.png", 10, 10, 0, 12);
    h->happy_mouth = part("ff_mouth_happy.png", 10, 10, 0, 12);
    // The whole head takes the touch, between its pictures too.
    auto area = display::new_rect(cl, 0, 0, 58, 37);
    area->isVisible = false;
    area->isHitTestable = true;
    std::weak_ptr<PaintGame> w = weak();
    // Captures the head's number and a weak game rather than the head itself; tap() looks the head
    // up when the touch arrives.
    area->add_touch_listener([w, n](const display::TouchEvent& e) {
      if (e.phase == "began")
        if (auto g = w.lock()) g->tap(n);
      return true;
    });
    // Head numbers start at 1, so n heads need n + 1 entries.
    if (static_cast<int>(heads.size()) <= n) heads.resize(n + 1);
    heads[n] = h;
    h->show_face(false);
    h->cat_layer->xScale = h->cat_layer->yScale = 0.0001f;
    const int r = random_int(0, 40);
    // The shared random r stretches all three steps, so a head takes 180 to 300 ms to pop in and
    // the grid does not appear in lockstep.
    minigame_parts::bounce(h->cat_layer, {70.0 + r, 60.0 + r, 50.0 + r}, {0.8, 1.15, 1});
    h->schedule_blink(random_int(0, 17500));
    h->schedule_smile(random_int(0, 30000));
  }

  // Reads `second` after change_cat() has flipped it. In a 2 by 2 grid with one head in the second
  // colour, tapping that head brings second_count to 0 and scores 4 * 5 = 20 points.
  void tap(int n) {
    if (paused || n >= static_cast<int>(heads.size()) || !heads[n]) return;
    const int colour = heads[n]->change_cat();
    second_count += heads[n]->second ? 1 : -1;
    if (second_count == 0 || second_count == heads_count) {
      const int points = heads_count * kPointsPerHead;
      score += points;
      const auto& m = display::stage().metrics();
      if (auto* u = ui())
        u->set_score_text(score, Json{{"inc_score", points}, {"x", m.contentWidth / 2}, {"y", m.contentHeight / 2 + 12},
                                      {"fade", 200}, {"size", 24}});
      // Must follow the score change, since new_cat_level() takes a score above zero as the sign
      // that old heads need clearing. The return then skips the splash, because heads[n] is no
      // longer the tapped head.
      new_cat_level();
      if (auto* u = ui()) u->increase_progress(bar_seconds, 1);
      return;
    }
    splash(n, colour);
  }

  void splash(int n, int colour) {
    // Alternating two images lets one splash finish while the next tap starts another.
    const int use = last_splash == 1 ? 2 : 1;
    last_splash = use;
    const std::string key = "color_particle_" + std::to_string(use);
    auto s = items->at(key);
    // Both halves are stopped before the image is reused; an old fade left running would hide the
    // new splash when it completed.
    cancel_transition(key);
    cancel_transition(key + "_b");
    s->isVisible = true;
    s->x = heads[n]->cat_layer->x - 3;
    s->y = heads[n]->cat_layer->y + 2;
    s->xScale = s->yScale = 0.25f;
    s->alpha = 1;
    s->rotation = static_cast<float>(random_int(0, 360));
    const auto* c = kSplash[std::clamp(colour, 1, kColours) - 1];
    s->tint = {c[0] / 255.f, c[1] / 255.f, c[2] / 255.f, 1};
    platform::anim::TransitionParams grow;
    grow.time = 90;
    grow.props = {{"xScale", 0.7}, {"yScale", 0.7}};
    std::weak_ptr<PaintGame> w = weak();
    // The second half grows the image on to full size while it fades, then hides it for the next
    // use.
    grow.on_complete = [w, key, s](const auto&) {
      auto g = w.lock();
      if (!g) return;
      platform::anim::TransitionParams fade;
      fade.time = 90;
      fade.props = {{"xScale", 1}, {"yScale", 1}, {"alpha", 0.1}};
      fade.on_complete = [s](const auto&) { s->isVisible = false; };
      g->add_transition(key + "_b", s, fade);
    };
    add_transition(key, s, grow);
  }

  // Runs before a new grid is built, because the new heads take the same names again.
  void destroy_heads() {
    for (std::size_t n = 1; n < heads.size(); ++n)
      if (heads[n]) destroy_item(heads[n]->name);
    heads.clear();
  }

  void new_cat_level() {
    if (score > 0) {
      minigame_parts::sound("paint_lvl_up");
      destroy_heads();
    }
    c1 = choose_new_color();
    c2 = choose_new_color();
    // levels is raised only at the end of this method, so the first grid is drawn for level 1.
    std::tie(cols, rows) = draw_grid_size(levels + 1);
    heads_count = cols * rows;
    second_count = 0;
    const auto start = generate_color_array(heads_count);
    for (int n = 1; n <= heads_count; ++n) second_count += start[n];
    const auto& m = display::stage().metrics();
    int n = 0;
    // Numbers run down each column: with 2 columns and 3 rows, heads 1 to 3 fill the first column
    // and 4 to 6 the second.
    for (int i = 1; i <= cols; ++i)
      for (int j = 1; j <= rows; ++j) {
        ++n;
        // The columns are centred: with two of them the offsets are -0.5 and +0.5 cells, or about
        // 29.7 to either side.
        new_cat(m.contentWidth / 2 + kCellW * (i - 0.5f - cols / 2.f), m.contentHeight / 2 - 5 + kCellH * (j - rows / 2.f), c1,
                c2, n, start[n]);
      }
    ++levels;
  }

  // A toggle, so callers that need a certain state check `paused` first. Entry 0 of heads is null
  // and is skipped.
  void pause_callback() {
    paused = !paused;
    for (auto& h : heads)
      if (h) h->pause_blink(paused);
  }

  void death_callback(const Json& = nullptr) {
    // Pausing at once stops further taps during the 850 ms before the results; the test keeps the
    // toggle from resuming a paused game.
    if (!paused) pause_callback();
    std::weak_ptr<PaintGame> w = weak();
    add_timer("show_over", 850, [w](platform::anim::TimerEvent&) {
      if (auto g = w.lock())
        if (auto* u = g->ui()) u->death_controller();
    });
  }

  void continue_callback() {
    if (auto* u = ui()) u->disable_pause(false);
    if (paused) pause_callback();
    // Also the amount that later solved grids pass to increase_progress().
    bar_seconds = kBarSecondsAfterContinue;
    if (auto* u = ui()) u->set_progress_bar(kBarSecondsAfterContinue);
  }

  void build() {
    const auto& m = display::stage().metrics();
    for (const char* l : {"back", "front", "effects", "interface"}) add_layer(l);
    auto bg = display::new_image((*layers)["back"].get(), std::string(kPaintFolder) + "p_bg.png", 704, 360);
    bg->name = "p_bg";
    bg->x = m.contentWidth / 2;
    bg->y = m.contentHeight / 2;
    // Both splash images wait hidden in items, where splash() looks them up with at(), so they
    // must exist before the first tap.
    for (int i = 1; i <= 2; ++i) {
      auto s = display::new_image((*layers)["effects"].get(), std::string(kPaintFolder) + "p_particle.png", 76, 74);
      s->name = "color_particle_" + std::to_string(i);
      s->isVisible = false;
      (*items)[s->name] = s;
    }
    new_cat_level();
    std::weak_ptr<PaintGame> w = weak();
    // The UI is looked up when the timer fires, after build() has returned.
    add_timer("start_bar", 1, [w](platform::anim::TimerEvent&) {
      if (auto g = w.lock())
        if (auto* u = g->ui()) u->set_progress_bar(kBarSeconds);
    });
  }
};

// Null when the object is not a paint game; view_of() then returns its zero defaults.
std::shared_ptr<PaintGame> as_game(const lib_object::ObjectPtr& g) { return std::dynamic_pointer_cast<PaintGame>(g); }

}  // namespace

lib_object::ObjectPtr new_paint_minigame(minigame_scene_template::MinigameScene& scene) {
  auto g = std::make_shared<PaintGame>();
  g->name = "minigame_paint";
  g->scene = &scene;
  // build() needs weak references to the game, so it runs here, once the shared_ptr exists, and
  // not in a constructor.
  g->build();
  return g;
}

View view_of(const lib_object::ObjectPtr& game) {
  View v;
  auto g = as_game(game);
  if (!g) return v;
  v.score = g->score;
  v.levels = g->levels;
  v.heads = g->heads_count;
  v.second = g->second_count;
  v.first_colour = g->c1;
  v.second_colour = g->c2;
  v.columns = g->cols;
  v.rows = g->rows;
  v.bar_seconds = g->bar_seconds;
  // Sized like heads, so entry 0 is present and stays false.
  v.shows_second.assign(g->heads.size(), false);
  for (std::size_t n = 1; n < g->heads.size(); ++n) v.shows_second[n] = g->heads[n] && g->heads[n]->second;
  return v;
}

void register_scene() {
  minigame_scene_template::set_constructor("minigame_paint", [](minigame_scene_template::MinigameScene& scene, const Json&) {
    return minigame_scene_template::game_hooks(as_game(new_paint_minigame(scene)));
  });
}

}  // namespace minigame_paint
