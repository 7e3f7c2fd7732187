/*
 * Runs a ball-sorting puzzle in three layers: tables and random choices for difficulty, the Sort
 * rules, and a display object that shows a board and animates it. The settings panel opens first;
 * its play press picks a level, deals the tubes and enables touch after a delay. A tap changes
 * Sort at once and the pictures follow through chained transitions and timers, so Sort is ahead of
 * the screen while balls move. The flags `locked`, `rising` and a tube's `is_in_animation` hold
 * back taps until the pictures have caught up. A solved board adds to the score, plays its effects
 * and asks the interface for the next level. Callbacks hold the game weakly and look it up again
 * when they run.
 */
#include "game/minigames/puzzle/minigame_ballsort.hpp"

#include <algorithm>
#include <cmath>

#include "game/core/startup_globals.hpp"
#include "game/display/lib_easings.hpp"
#include "game/display/utils_screen.hpp"
#include "game/home/interface/interface_module.hpp"
#include "game/home/interface/main_interface.hpp"
#include "game/minigames/minigame_scene_template.hpp"
#include "game/minigames/ui_parts.hpp"
#include "game/state/lib_stats.hpp"
#include "platform/display/stage.hpp"
#include "platform/input/event_bus.hpp"
#include "platform/input/touch.hpp"
#include "platform/particles/particles.hpp"
#include "platform/scene/scene.hpp"

namespace minigame_ballsort {

namespace display = platform::display;
namespace particles = platform::particles;
using display::NodePtr;
using Json = nlohmann::json;
using minigame_lib_ui::random_int;

// --- rules ------------------------------------------------------------------------------

Difficulty difficulty(int d) {
  // The rows give the smallest and largest tube count and the points. Out-of-range difficulties
  // are clamped, so 0 reads the first row and 9 the last.
  static constexpr Difficulty kTable[4] = {{4, 5, 100}, {5, 6, 150}, {6, 7, 200}, {7, 8, 250}};
  return kTable[std::clamp(d, 1, 4) - 1];
}
double bonus_limit_seconds(int tubes) {
  // One limit for each tube count from 4 to 8, reached by subtracting 4: 6 tubes read index 2,
  // which is 14 seconds. Counts outside that range take the nearest end.
  static constexpr double kLimit[5] = {9, 11, 14, 16, 19};
  return kLimit[std::clamp(tubes, 4, 8) - 4];
}
double tube_scale(int tubes) {
  // Same indexing as the time limits: more tubes on the board mean smaller ones, from full size at
  // 4 to 0.75 at 8.
  static constexpr double kScale[5] = {1, 0.9, 0.85, 0.8, 0.75};
  return kScale[std::clamp(tubes, 4, 8) - 4];
}
// Turns a slider position into a difficulty. The limits belong to the upper band, so 25 is already
// 2 and 75 is already 4.
int difficulty_at(double v) { return v < 25 ? 1 : v < 50 ? 2 : v < 75 ? 3 : 4; }
// The slider's resting place for a difficulty. Each stop must lie inside its own band of
// difficulty_at, or a saved choice would come back as another one: 33 gives 2, 66 gives 3, 100
// gives 4.
double stop_of(int d) { return d == 1 ? 0 : d == 2 ? 33 : d == 3 ? 66 : 100; }

// Gives a random image number to each colour number, without repeats. Of the images 1 to 13 either
// 7 or 12 is left out, so the two are never on a board together and 12 remain to choose from.
std::vector<int> colour_map(int colours) {
  std::vector<int> images;
  const int left_out = random_int(1, 2) == 1 ? 7 : 12;
  for (int i = 1; i <= 13; ++i)
    if (i != left_out) images.push_back(i);
  // A Fisher-Yates shuffle from the end down; the -1 turns the drawn 1-based position into an
  // index.
  for (std::size_t i = images.size(); i >= 2; --i) std::swap(images[i - 1], images[random_int(1, static_cast<int>(i)) - 1]);
  // The clamp to 12 matters: a larger resize would fill up with zeros, which are not image
  // numbers.
  images.resize(std::clamp(colours, 0, 12));
  return images;
}

// The limit itself still earns the bonus: 4 tubes in exactly 9 seconds count, 9.01 do not.
int bonus_for_time(int tubes, double seconds) { return seconds <= bonus_limit_seconds(tubes) ? kTimeBonus : 0; }
int level_points(int d, int tubes, double seconds) { return difficulty(d).points + bonus_for_time(tubes, seconds); }

setup_panel::Config panel_config() {
  setup_panel::Config c;
  c.file = kSettingsFile;
  c.defaults = {{"mode", 1}, {"difficulty", 1}};
  c.require_all = false;
  c.absent = {{"difficulty", 2}};
  c.damaged_is_missing = true;
  // Filters a stored value by key. A null result marks it as unusable: text, fractions such as 2.5
  // and numbers outside 1 to 4 are refused, while 3.0 passes and becomes the integer 3.
  c.check = [](const std::string& key, const Json& v) -> Json {
    if (key == "mode") return 1;  // ball sort always plays and writes mode 1
    if (!v.is_number()) return nullptr;
    const double d = v.get<double>();
    return std::floor(d) == d && d >= 1 && d <= 4 ? Json(static_cast<int>(d)) : Json();
  };
  c.picture_key = "";
  c.difficulty_texts = {"mng_easy", "mng_hard"};
  c.difficulties = 4;
  c.area_width = 35;
  c.stop_of = stop_of;
  c.difficulty_at = difficulty_at;
  c.fallback_difficulty = 2;
  c.box_width = 225;
  c.box_height = 190;
  c.slider_sounds = true;
  return c;
}

// Compares the tube's top ball with the lifted one. An empty tube matches whatever is lifted; with
// nothing lifted, a tube holding balls does not match.
bool Sort::is_color_match(int t) const {
  const auto& tube = tubes_[t];
  return tube.empty() || (colour_ && tube.back() == *colour_);
}
bool Sort::is_eprouvette_full_or_empty(int t) const {
  const auto n = tubes_[t].size();
  return n == 0 || static_cast<int>(n) == kCapacity;
}
// True for an empty tube as well: all_of then has nothing to test, so front() is not called on an
// empty vector.
bool Sort::is_all_same_color(int t) const {
  const auto& tube = tubes_[t];
  return std::all_of(tube.begin(), tube.end(), [&](int c) { return c == tube.front(); });
}
// Room is tested here and colour in is_color_match; a drop into another tube needs both.
bool Sort::accepts(int t) const { return static_cast<int>(tubes_[t].size()) < kCapacity && is_color_match(t); }

// One tap, seen from two states: nothing lifted, or a ball in hand. `from_` and `colour_` are set
// and cleared together, and the lifted ball is in no tube meanwhile. A tap outside the tubes, or
// on an empty one with nothing lifted, changes nothing.
Sort::Tap Sort::tap(int t) {
  if (t < 0 || t >= static_cast<int>(tubes_.size())) return Tap::Nothing;
  if (!from_) {
    if (tubes_[t].empty()) return Tap::Nothing;
    colour_ = tubes_[t].back();
    tubes_[t].pop_back();
    from_ = t;
    return Tap::Lifted;
  }
  // The ball's own tube takes it back without a test of colour or room, since lifting it left a
  // free place there.
  if (t == *from_ || accepts(t)) {
    tubes_[t].push_back(*colour_);
    from_.reset();
    colour_.reset();
    return Tap::Dropped;
  }
  // Refused: the ball goes back first, which clears the lifted state, and the repeated tap then
  // lifts from `t`. That tube cannot be empty, because an empty one would have accepted the ball.
  // So after Returned a ball is in hand again, now from `t`, and callers must show both moves.
  tubes_[*from_].push_back(*colour_);
  from_.reset();
  colour_.reset();
  tap(t);
  return Tap::Returned;
}

// A lifted ball leaves the board unsolved whatever the tubes hold. A tube of one colour that is
// only partly filled does not count either.
bool Sort::solved() const {
  if (from_) return false;
  for (int t = 0; t < static_cast<int>(tubes_.size()); ++t)
    if (!is_eprouvette_full_or_empty(t) || !is_all_same_color(t)) return false;
  return true;
}

// --- the scene --------------------------------------------------------------------------

namespace {

constexpr const char* kFolder = "images/minigames/minigame_ballsort/";
std::string img(const std::string& f) { return std::string(kFolder) + f; }
// Resting height of the k-th ball, counted from 1 at the bottom. The tube's origin is its foot and
// y grows downwards, so ball 1 lies at -30, ball 2 at -70.
float ball_y(int k) { return -40.f * k + 10; }
// Heights in the tube's own units. The glass is 196 high, so both places lie above its rim.
constexpr float kLiftedY = -220, kGlowY = -250;

// One step of a ball's squash and stretch: to (x, y) scale in `time` ms.
struct Squash {
  double x, y, time;
  const char* easing;
  const char* sound = nullptr;  // played as the step begins
};

// The pictures of one tube. `eprouvette_balls` follows the same order as the tube in Sort, and its
// last entry is the one that rises. While `is_in_animation` is set, taps on this tube are ignored.
struct TubeView {
  NodePtr group, back, balls, glow_layer, glow, front, shadow;
  std::vector<NodePtr> eprouvette_balls;  // bottom up, the lifted one not among them
  bool is_in_animation = false;
};

// Joins the rules to their pictures. `level`, `colours`, `scale` and `level_start` outlive a
// restart of the same board, while `sort` and `tubes` are built anew for each deal. `scene` is not
// owned.
class BallsortGame : public lib_object::DisplayObject {
 public:
  minigame_scene_template::MinigameScene* scene = nullptr;
  setup_panel::SetupPanelPtr panel;
  int score = 0, diff = 1, tube_count = 0, serial = 0;
  // Counts the boards dealt: the steps of a ball still moving when its board is cleared find a newer
  // count and stop, so they never shake or flag the tubes dealt after it.
  int board = 0;
  double scale = 1, level_start = 0;
  bool paused = false, locked = true, rising = false;
  minigame_ballsort_levels::Level level;  // colour numbers, in the dealt order
  std::vector<int> colours;               // colour number -> image
  std::unique_ptr<Sort> sort;
  std::vector<TubeView> tubes;
  NodePtr lifted;
  NodePtr flash;

  minigame_lib_ui::MinigameUI* ui() { return scene ? scene->minigame_ui.get() : nullptr; }
  std::weak_ptr<BallsortGame> weak() { return std::static_pointer_cast<BallsortGame>(shared_from_this()); }
  // Appends a running number, so that several transitions or timers of one kind can run side by
  // side under different names.
  std::string next(const char* what) { return std::string(what) + "_" + std::to_string(++serial); }

  static void send_minigame(bool start) {
    platform::input::bus().dispatch("minigame", {{"which", "minigame_ballsort"}, {"start", start}});
  }

  void build() {
    const auto& m = display::stage().metrics();
    for (const char* l : {"back", "front", "interface"}) add_layer(l);
    auto bg = display::new_image((*layers)["back"].get(), img("ball_sort_bg2.png"), 704, 360);
    bg->x = m.contentWidth / 2;
    bg->y = m.contentHeight / 2;
    auto white = display::new_rect((*layers)["interface"].get(), m.contentWidth / 2, m.contentHeight / 2,
                                   m.actualContentWidth, m.actualContentHeight);
    white->fill = display::Paint::solid({1, 1, 1, 1});
    flash = white;
    flash->alpha = 0;
    flash->name = "ballsort_flash";
    init_win_particles();
    restart();
  }

  void init_win_particles() {
    // The particle type is registered by name outside this object, so one left by an earlier game
    // is reused.
    if (particles::find_type("WinParticles")) return;
    particles::TypeSettings s;
    s.images = {"images/particles/star_particle.png"};
    s.imageWidth = s.imageHeight = 90;
    s.velocityStart = 40;
    s.directionVariation = 360;
    s.velocityChange = 1.25f;
    s.alphaStart = 0;
    s.alphaVariation = 1;
    s.fadeInSpeed = 2;
    s.fadeOutSpeed = -1;
    s.fadeOutDelay = 700;
    s.scaleStart = 0.25f;
    s.scaleInSpeed = 0.25f;
    s.scaleOutSpeed = -0.5f;
    s.scaleMax = 1;
    s.weight = 0;
    s.emissionShape = particles::Shape::Point;
    s.lifeTime = 3000;
    s.rotationVariation = 360;
    s.rotationChange = 240;
    s.killOutsideScreen = false;
    s.rotationWithEmitter = false;
    particles::create_type("WinParticles", std::move(s));
  }

  // Shows the settings panel. The game owns the panel and the panel holds these callbacks, so they
  // capture the game weakly; a strong pointer would make a cycle that keeps both alive.
  void restart() {
    auto config = panel_config();
    std::weak_ptr<BallsortGame> w = weak();
    config.on_play = [w] {
      if (auto g = w.lock()) g->play();
    };
    config.on_home = [w] {
      auto g = w.lock();
      if (!g) return;
      // The scene to return to is used once: its name is copied out before the stored value is
      // cleared. Without a usable name the choice menu is opened.
      auto& ret = lib_stats::store().minigame_return_scene;
      const std::string target =
          ret.is_string() && !ret.get<std::string>().empty() ? ret.get<std::string>() : "minigame_choose_menu";
      ret = nullptr;
      platform::scene::Options o;
      o.effect = startup_globals().effect_next;
      o.time = startup_globals().effect_time;
      platform::scene::goto_scene(target, o);
      send_minigame(false);
      if (g->panel) g->panel->enabled = true;
    };
    panel = setup_panel::new_setup_panel(std::move(config));
    panel->create();
    panel->update();
    (*items)["options"] = panel;
  }

  // The difficulty is read and saved while the panel still exists. The panel is dropped last, and
  // its empty pointer is what on_back and the application-event hook later read as "the game is
  // running".
  void play() {
    diff = panel->difficulty();
    panel->settings = {{"mode", 1}, {"difficulty", diff}};
    panel->save_settings();
    if (auto* u = ui()) u->start_play_time();
    start(true);
    send_minigame(true);
    destroy_item("options");
    panel->destroy();
    panel.reset();
  }

  void clean_board() {
    // The count goes up before the pictures go, so a rise or fall still under way finds itself out
    // of date.
    ++board;
    for (auto& t : tubes)
      if (t.group) t.group->remove_self();
    tubes.clear();
    if (lifted) lifted->remove_self();
    lifted.reset();
    // Must be cleared here: the callback of an interrupted rise sees the newer count and returns
    // before clearing it, and the next board would then ignore taps.
    rising = false;
  }

  // Deals a board. With `new_level` false the stored level, image map, scale and start time are
  // kept, so a restarted board looks the same and its bonus clock runs on. The old pictures must
  // be gone already, because new tubes are appended to `tubes`.
  void start(bool new_level) {
    locked = true;
    // pause_callback toggles, so it is called here just when the game is paused, to set the new
    // deal running.
    if (paused) pause_callback();
    if (new_level) {
      const auto range = difficulty(diff);
      tube_count = random_int(range.min_tubes, range.max_tubes);
      scale = tube_scale(tube_count);
      const auto& list = minigame_ballsort_levels::levels().at(tube_count);
      level = list[random_int(1, static_cast<int>(list.size())) - 1];
      int largest = 0;
      for (const auto& t : level)
        for (int c : t) largest = std::max(largest, c);
      // Colour numbers start at 0, so the highest one plus 1 is the number of images needed:
      // colours 0 to 3 need 4.
      colours = colour_map(largest + 1);
      level_start = minigame_parts::now();
      // Shuffles the order of the tubes, not the balls inside them, so the same stored level can
      // look different without becoming another puzzle.
      for (std::size_t i = level.size(); i >= 2; --i) std::swap(level[i - 1], level[random_int(1, static_cast<int>(i)) - 1]);
    }
    std::vector<std::vector<int>> images;
    for (const auto& t : level) {
      images.emplace_back();
      for (int c : t) images.back().push_back(colours[c]);
    }
    sort = std::make_unique<Sort>(images);
    std::weak_ptr<BallsortGame> w = weak();
    // With 4 tubes this unlocks after 840 ms, while the fourth tube's first ball lands at 1000 ms.
    // Tubes still being dealt are then guarded by their own `is_in_animation`.
    add_timer("unlock", tube_count * 210.0, [w](platform::anim::TimerEvent&) {
      if (auto g = w.lock()) g->locked = false;
    });
    const auto& m = display::stage().metrics();
    // Spreads the tubes evenly about the middle of a 480-wide area, reaching up to 30 beyond it on
    // wide screens. With V = 570 and 4 tubes the margin is 30, the width 536 and the step about
    // 126.1, which puts the first tube at about 48.8 and the last at about 427.2.
    const float V = m.actualContentWidth, margin = std::min(V - 480, 30.f);
    const float width = 480 - tube_count + 2 * margin, s = width / (tube_count + 0.25f);
    // Without side margin the tubes shrink a little more. This is done for a new level alone, as a
    // restart keeps `scale` and would otherwise shrink it again.
    if (margin <= 0 && new_level) scale *= 0.95;
    for (int i = 1; i <= tube_count; ++i) new_eprouvette(i, s * (i - 0.375f) - margin, m.contentHeight / 2 + 120);
  }

  // Builds tube `i`, counted from 1, and starts its deal. It must be called in rising order of
  // `i`, since the tube is appended and the callbacks find it again as tubes[i - 1]. The children
  // go in from back to front, which puts the balls between the two halves of the glass.
  void new_eprouvette(int i, float x, float y) {
    TubeView t;
    t.group = display::new_group((*layers)["front"].get());
    t.group->name = "tube_" + std::to_string(i);
    t.group->x = x;
    t.group->y = y;
    t.group->xScale = t.group->yScale = static_cast<float>(scale);
    t.shadow = display::new_image(t.group.get(), img("ball_sort_shadow.png"), 58, 23);
    t.shadow->anchorY = 1;
    t.shadow->y = 7;
    t.back = display::new_image(t.group.get(), img("ball_sort_tube_ellipse_back.png"), 65, 196);
    t.back->anchorY = 1;
    t.balls = display::new_group(t.group.get());
    t.front = display::new_image(t.group.get(), img("ball_sort_tube_ellipse_front.png"), 65, 196);
    t.front->anchorY = 1;
    // Over the front glass, the glow sweeps down inside the glass only: its
    // layer takes the glass's mask.
    t.glow_layer = display::new_group(t.group.get());
    t.glow = display::new_image(t.glow_layer.get(), img("grid_glow.png"), 20, 100);
    t.glow->name = "glass_glow_" + std::to_string(i);
    t.glow->y = kGlowY;
    t.glow->alpha = 0.8f;
    t.glow->rotation = 45;
    t.glow->blend = display::BlendMode::Add;
    utils::ThumbMaskOptions mask;
    mask.offset_y = -98;
    utils::set_thumb_mask(t.glow_layer, img("ball_sort_tube_glass_ellipse_mask"), mask);
    // An unseen touch area larger than the glass: it reaches from 10 below the foot to 240 above
    // it, so a ball held at -220 can be tapped too.
    auto area = display::new_rect(t.group.get(), 0, -115, 70, 250);
    area->isVisible = false;
    area->isHitTestable = true;
    area->name = "tube_touch_" + std::to_string(i);
    std::weak_ptr<BallsortGame> w = weak();
    std::weak_ptr<display::Node> wa = area;
    area->add_touch_listener([w, wa, i](const display::TouchEvent& e) {
      auto g = w.lock();
      if (!g) return true;
      auto a = wa.lock();
      if (!a) return true;
      // A tap is the touch that began on this tube, while the board was free:
      // a finger sliding in from elsewhere, or one laid down during a deal,
      // lifts nothing when it comes up.
      if (e.phase == "began") {
        if (!g->locked) platform::input::set_focus(a, e.id);
      } else if ((e.phase == "ended" || e.phase == "cancelled") && platform::input::focus(e.id) == a) {
        // The focus is released before the tap is acted on, whatever comes of it, so the finger
        // does not stay bound to this tube.
        platform::input::set_focus(nullptr, e.id);
        // Mended: a touch the system cancels only lets go; only a finger lifted on the control presses it.
        if (e.phase == "ended" && !g->locked && !g->paused) g->select_top_ball(i - 1);
      }
      return true;
    });
    // The deal: the glass settles from 30 above, the shadow grows.
    const double delay = 200 + 100.0 * i;
    for (auto& [node, to] : {std::pair{t.back, 0.f}, std::pair{t.front, -0.15f}}) {
      node->y = to - 30;
      platform::anim::TransitionParams p;
      p.time = 500;
      p.delay = delay;
      p.easing = std::string("outQuart");
      p.props = {{"y", to}};
      add_transition(next("glass"), node, p);
    }
    t.shadow->xScale = t.shadow->yScale = 0.6f;
    t.shadow->alpha = 0.5f;
    {
      platform::anim::TransitionParams p;
      p.time = 500;
      p.delay = delay;
      p.easing = std::string("outQuart");
      p.props = {{"xScale", 1}, {"yScale", 1}, {"alpha", 1}};
      add_transition(next("shadow"), t.shadow, p);
    }
    // Held until the top ball lands. It has the longest delay in its tube and so arrives last.
    t.is_in_animation = true;
    const auto& balls = sort->tubes()[i - 1];
    const auto& m = display::stage().metrics();
    for (std::size_t k = 1; k <= balls.size(); ++k) {
      auto b = display::new_image(t.balls.get(), img("ball_sort" + std::to_string(balls[k - 1]) + ".png"), 37, 40);
      b->name = "ball_" + std::to_string(balls[k - 1]);
      b->fields["color_index"] = balls[k - 1];
      b->fields["id"] = ++serial;
      const float land = ball_y(static_cast<int>(k));
      // The stack, in its order, stands above the screen's top edge: the bottom ball lowest.
      b->y = t.group->content_to_local(0, m.screenOriginY).y - 40.f * static_cast<float>(k);
      platform::anim::TransitionParams p;
      p.time = 500;
      // Balls fall as a wave, by place in the tube and by tube: ball 3 of tube 2 starts after 500
      // ms and lands at 1000.
      p.delay = 100.0 * k + 100.0 * i;
      p.easing = lib_easings::myOutBounceOnceFixed(12);
      p.props = {{"y", land}};
      const bool top = k == balls.size();
      p.on_complete = [w, i, top](const auto&) {
        minigame_parts::sound("ball_fall");
        if (auto g = w.lock(); g && top && i - 1 < static_cast<int>(g->tubes.size())) g->tubes[i - 1].is_in_animation = false;
      };
      add_transition(next("deal_ball"), b, p);
      t.eprouvette_balls.push_back(b);
    }
    // No ball will land in an empty tube to clear the flag, so it is cleared here; otherwise the
    // tube would refuse taps.
    if (balls.empty()) t.is_in_animation = false;
    tubes.push_back(t);
  }

  // Lifts the picture of the top ball after Sort has lifted its own. The ball stays in the tube's
  // group until drop moves it. `rising` blocks taps on the whole board until the ball is up, so a
  // drop does not begin from halfway.
  void rise(int t) {
    auto& tube = tubes[t];
    lifted = tube.eprouvette_balls.back();
    tube.eprouvette_balls.pop_back();
    minigame_parts::sound("select_vial");
    rising = true;
    tube.is_in_animation = true;
    platform::anim::TransitionParams p;
    // 2 ms per unit of height: a ball at -30 takes 380 ms, one at -150 takes 140.
    p.time = 2 * std::fabs(lifted->y - kLiftedY);
    p.easing = std::string("outSine");
    p.props = {{"y", kLiftedY}};
    std::weak_ptr<BallsortGame> w = weak();
    p.on_complete = [w, t, gen = board](const auto&) {
      auto g = w.lock();
      if (!g || g->board != gen) return;
      g->rising = false;
      if (t < static_cast<int>(g->tubes.size())) g->tubes[t].is_in_animation = false;
    };
    add_transition("rise", lifted, p);
    squash(lifted, {{0.9, 1.1, 200, "inSine"}, {1, 1, p.time, "outExpo"}});
  }

  // The ball's scale through the steps, one after another; a step of no
  // time is taken at once.
  void squash(const NodePtr& ball, std::vector<Squash> steps, std::size_t k = 0) {
    if (k >= steps.size()) return;
    const std::string name = "ball_scale_" + std::to_string(ball->fields.value("id", 0));
    const Squash st = steps[k];
    if (st.sound) minigame_parts::sound(st.sound);
    if (st.time <= 0) {
      ball->xScale = static_cast<float>(st.x);
      ball->yScale = static_cast<float>(st.y);
      squash(ball, std::move(steps), k + 1);
      return;
    }
    platform::anim::TransitionParams p;
    p.time = st.time;
    p.easing = std::string(st.easing);
    p.props = {{"xScale", st.x}, {"yScale", st.y}};
    std::weak_ptr<BallsortGame> w = weak();
    p.on_complete = [w, ball, steps, k](const auto&) {
      if (auto g = w.lock()) g->squash(ball, steps, k + 1);
    };
    add_transition(name, ball, p);
  }

  // Moves a ball's picture into tube `t`: sideways above the glass, then down. Sort already holds
  // the ball here, so this follows a tap and decides nothing. The ball joins `eprouvette_balls` at
  // once, before it lands, which keeps that list level with Sort.
  void drop(int t, NodePtr ball) {
    auto& tube = tubes[t];
    // Into the tube's group, keeping its place on the screen.
    auto c = ball->parent()->local_to_content(ball->x, ball->y);
    tube.balls->insert(ball);
    auto l = tube.balls->content_to_local(c.x, c.y);
    ball->x = l.x;
    ball->y = l.y;
    ball->xScale = ball->yScale = 1;
    const int k = static_cast<int>(tube.eprouvette_balls.size());
    tube.eprouvette_balls.push_back(ball);
    tube.is_in_animation = true;
    // `k` counts the balls already there, so the new one takes place k + 1: onto two balls it
    // lands at -110.
    const float target = ball_y(k + 1);
    // The glide takes 1 ms per unit and the fall 3 ms. From -220 to the bottom place at -30 the
    // fall lasts 570 ms.
    const double glide = std::fabs(ball->x);
    const double fall = 3 * std::fabs(target - ball->y);
    std::weak_ptr<BallsortGame> w = weak();
    const int gen = board;
    // The second half of the drop, run at once or after the glide. In the 570 ms fall the first
    // touch comes at about 415 ms, which leaves about 215 for the second squash step. A fall from
    // -220 to -150 lasts 210 ms and that step comes out negative, so squash applies it without a
    // transition.
    auto fall_in = [w, t, ball, target, fall, gen] {
      auto g = w.lock();
      if (!g || g->board != gen) return;
      // It first touches its place at 8/11 of the fall, squashed, then springs back.
      g->squash(ball, {{0.8, 1.2, 200, "inSine"},
                       {1.1, 0.9, fall * 8 / 11 - 200, "inExpo"},
                       {1, 1, 100, "outSine", "ball_fall"}});
      platform::anim::TransitionParams f;
      f.time = std::max(1.0, fall);
      f.easing = lib_easings::myOutBounceOnceFixed(12);
      f.props = {{"y", target}};
      f.on_complete = [w, t, gen](const auto&) {
        if (auto g2 = w.lock(); g2 && g2->board == gen && t < static_cast<int>(g2->tubes.size()))
          g2->tubes[t].is_in_animation = false;
      };
      g->add_transition(g->next("fall"), ball, f);
      // Timed to the first touch, not to the end of the bounce. The tube still refuses taps then,
      // so Sort's content for it is unchanged since the drop.
      g->add_timer(g->next("touch_down"), fall * 8 / 11, [w, t, gen](platform::anim::TimerEvent&) {
        auto g2 = w.lock();
        if (!g2 || g2->board != gen || t >= static_cast<int>(g2->tubes.size())) return;
        g2->tube_reacts(t);
      });
    };
    // A ball already over the tube's axis falls at once.
    if (glide <= 0) return fall_in();
    squash(ball, {{1.2, 0.8, 0.7 * glide, "outSine"}, {0.8, 1.2, 0.3 * glide, "inSine"}});
    platform::anim::TransitionParams gx;
    gx.time = glide;
    gx.easing = std::string("outCubic");
    gx.props = {{"x", 0}};
    gx.on_complete = [fall_in](const auto&) { fall_in(); };
    add_transition(next("glide"), ball, gx);
  }

  void tube_reacts(int t) {
    auto& tube = tubes[t];
    // The shadow sits inside the scaled group, so it returns to 1, while the group has to return
    // to the board's own scale.
    const double ts = scale;
    bounce_scale(tube.group, ts, ts * 0.96, ts, ts);
    bounce_scale(tube.shadow, 0.9, 0.95, 1, 1);
    // Asked of Sort at each landing, so a ball lifted from a finished tube and put back there sets
    // off the effect again.
    if (static_cast<int>(sort->tubes()[t].size()) == kCapacity && sort->is_all_same_color(t)) {
      for (auto& b : tube.eprouvette_balls) expose(b);
      platform::anim::TransitionParams sweep;
      sweep.time = 1000;
      sweep.easing = std::string("outSine");
      sweep.props = {{"y", 50}};
      NodePtr glow = tube.glow;
      sweep.on_complete = [glow](const auto&) { glow->y = kGlowY; };
      // Put back above the glass before the sweep as well as after it, so a sweep that was cut
      // short does not make the next one start halfway.
      glow->y = kGlowY;
      add_transition(next("glow_sweep"), glow, sweep);
      minigame_parts::sound("complete_vial");
    }
  }

  // A node's scale to (x, y) in 100 ms and back to (back_x, back_y) in 100 ms.
  void bounce_scale(const NodePtr& n, double x, double y, double back_x, double back_y) {
    // The name comes from the node's address, so the group and its shadow bounce under separate
    // names, while both halves of one bounce share theirs.
    const std::string name = "bounce_" + std::to_string(reinterpret_cast<std::uintptr_t>(n.get()));
    platform::anim::TransitionParams down;
    down.time = 100;
    down.easing = std::string("outSine");
    down.props = {{"xScale", x}, {"yScale", y}};
    std::weak_ptr<BallsortGame> w = weak();
    down.on_complete = [w, n, name, back_x, back_y](const auto&) {
      platform::anim::TransitionParams up;
      up.time = 100;
      up.easing = std::string("inSine");
      up.props = {{"xScale", back_x}, {"yScale", back_y}};
      if (auto g = w.lock()) g->add_transition(name, n, up);
    };
    add_transition(name, n, down);
  }

  // Brightens a ball and lets it fade back, about 810 ms with both delays. The filter is removed
  // at the end, not left on at zero strength.
  void expose(const NodePtr& b) {
    b->set_effect("filter.exposure");
    platform::anim::TransitionParams up;
    up.time = 350;
    up.delay = 130;
    up.easing = std::string("inSine");
    up.props = {{"effect.exposure", 0.75}};
    std::weak_ptr<BallsortGame> w = weak();
    up.on_complete = [w, b](const auto&) {
      platform::anim::TransitionParams down;
      down.time = 250;
      down.delay = 80;
      down.easing = std::string("outSine");
      down.props = {{"effect.exposure", 0}};
      down.on_complete = [b](const auto&) { b->set_effect(""); };
      if (auto g = w.lock()) g->add_transition("expose_" + std::to_string(b->fields.value("id", 0)), b, down);
    };
    add_transition("expose_" + std::to_string(b->fields.value("id", 0)), b, up);
  }

  void select_top_ball(int t) {
    if (rising || tubes[t].is_in_animation) return;
    // Read before the tap, because a refused ball makes tap() replace the source tube with the new
    // one.
    const auto from = sort->lifted_from();
    const auto result = sort->tap(t);
    if (result == Sort::Tap::Nothing) return;
    if (result == Sort::Tap::Lifted) return rise(t);
    // The old picture is taken out of `lifted` first, since rise() stores the next ball there.
    NodePtr ball = lifted;
    lifted.reset();
    if (result == Sort::Tap::Dropped) {
      minigame_parts::sound("move_to_vial");
      drop(t, ball);
      check_if_level_finsihed();
      return;
    }
    // Refused: back to its own tube, then this tube's top ball rises.
    ball->x = 0;
    drop(*from, ball);
    rise(t);
  }

  // Sort is solved as soon as the last ball is tapped home, while its picture still has to travel;
  // hence the wait. Locking right away stops further taps and a restart from breaking into it.
  void check_if_level_finsihed() {
    if (!sort->solved()) return;
    locked = true;
    std::weak_ptr<BallsortGame> w = weak();
    add_timer("complete_level", 900, [w](platform::anim::TimerEvent&) {
      if (auto g = w.lock()) g->complete_level();
    });
  }

  // The clock starts with a new level's deal and is read in complete_level, so the deal and the
  // 900 ms wait after the last tap count as well. Restarting the board does not reset it.
  int get_bonus_score_for_time() {
    return bonus_for_time(tube_count, (minigame_parts::now() - level_start) / 1000);
  }
  void increase_score_per_difficulty() { score += difficulty(diff).points + get_bonus_score_for_time(); }
  void increase_score() {
    if (auto* u = ui()) u->set_score_text(score);
  }

  // Ends a solved level in three stages: the score now, the burst of stars after 400 ms, the
  // interface's level-done step after 2000 ms. The board stays locked throughout; the next deal
  // unlocks it.
  void complete_level() {
    increase_score_per_difficulty();
    increase_score();
    std::weak_ptr<BallsortGame> w = weak();
    add_timer("finish_game", 400, [w](platform::anim::TimerEvent&) {
      auto g = w.lock();
      if (!g) return;
      minigame_parts::sound("finish_game");
      int k = 0;
      for (auto& t : g->tubes)
        for (auto& b : t.eprouvette_balls) {
          g->expose(b);
          // Emitters are numbered by ball and reused from level to level. The destroy hook removes
          // the numbers 1 to 64, so a board with more balls would need a higher limit there.
          const std::string name = "WinEmitter_" + std::to_string(++k);
          auto em = particles::find_emitter(name);
          if (!em) {
            em = particles::create_emitter(name);
            if (!em) continue;
            (*g->layers)["front"]->insert(em);
            em->attach("WinParticles", 50, 100);
          }
          auto p = b->parent()->local_to_content(b->x, b->y);
          auto l = em->parent()->content_to_local(p.x, p.y);
          em->x = l.x;
          em->y = l.y;
          em->start();
        }
    });
    add_timer("level_done", 2000, [w](platform::anim::TimerEvent&) {
      auto g = w.lock();
      if (!g) return;
      if (auto* u = g->ui()) {
        // Switched off before the level-done step; next_level switches it on again by a timer.
        u->ballsort_hack = false;
        u->level_done(true, [w] {
          if (auto g2 = w.lock()) g2->next_level();
        });
      }
    });
  }

  void white_flash() {
    flash->alpha = 1;
    platform::anim::TransitionParams p;
    p.time = 240;
    p.props = {{"alpha", 0}};
    add_transition("flash", flash, p);
  }

  // The old board is cleared before the deal, as start() does not do it. Difficulty and total
  // score carry over.
  void next_level() {
    clean_board();
    start(true);
    white_flash();
    // Set only after the popup's play press is over, so that press never pauses the game.
    std::weak_ptr<BallsortGame> w = weak();
    add_timer("ballsort_hack", 1, [w](platform::anim::TimerEvent&) {
      if (auto g = w.lock(); g && g->ui()) g->ui()->ballsort_hack = true;
    });
  }

  void start_same_level() { start(false); }

  void restart_current_level_callback() {
    // Covers both the start of a deal and a board already solved, whose pending timers still use
    // its pictures.
    if (locked) return;
    clean_board();
    start_same_level();
    white_flash();
  }

  // Toggles, so two calls cancel out. Particles run apart from this object's own timers and
  // transitions and have to be stopped separately.
  void pause_callback() {
    paused = !paused;
    paused ? particles::freeze() : particles::wake();
    pause(paused);
  }
  void death_callback(const Json& = nullptr) {}
  void continue_callback() {}

  // The back key, while the scene is loaded: an overlay closes first (the
  // HUD's close), then a HUD dialog, then the panel's home, else the
  // interface's own step.
  bool is_loaded = false;
  // Returns true when the key is dealt with. `is_loaded` is down while the step runs, so a second
  // press arriving meanwhile is swallowed; it goes up again except when the scene is being left.
  bool on_back() {
    if (!is_loaded) return true;
    is_loaded = false;
    auto& hud = home_lib_interface::module().main_interface;
    bool handled = true;
    if (!platform::scene::overlay_name().empty()) {
      platform::scene::hide_overlay();
      if (hud) {
        hud->minigame_mode = true;
        hud->_button_handler({{"target", {{"name", "button_close"}}}});
      }
    } else if (hud && hud->items && hud->items->count("popup_dialog") && (*hud->items)["popup_dialog"]) {
      home_lib_interface::onBackButtonPressed();
    } else if (panel && panel->isVisible) {
      // Disabled, a home or play press is already under way: leaving as well
      // would start a second scene change.
      if (panel->enabled) panel->config.on_home();
      return true;  // leaving
    } else {
      handled = false;
    }
    is_loaded = true;
    return handled;
  }
};

std::shared_ptr<BallsortGame> as_game(const lib_object::ObjectPtr& g) {
  return std::dynamic_pointer_cast<BallsortGame>(g);
}

}  // namespace

lib_object::ObjectPtr new_ballsort_minigame(minigame_scene_template::MinigameScene& scene) {
  auto g = std::make_shared<BallsortGame>();
  g->name = "minigame_ballsort";
  g->scene = &scene;
  // Cleans up what lives outside the object: a panel still open, the HUD's mode flag and the named
  // emitters.
  lib_object::extend_on_destroy(*g, [](lib_object::DisplayObject& o) {
    auto& b = static_cast<BallsortGame&>(o);
    if (b.panel) b.panel->destroy();
    if (auto& hud = home_lib_interface::module().main_interface) hud->minigame_mode = false;
    for (int k = 1; k <= 64; ++k) particles::delete_emitter("WinEmitter_" + std::to_string(k));
  });
  // Building waits until the shared pointer exists: the callbacks made here use shared_from_this,
  // which would throw inside the constructor.
  g->build();
  return g;
}

// A snapshot, except for `sort`, which points into the game and goes stale at the next deal.
// Another kind of object gives the default View.
View view_of(const lib_object::ObjectPtr& game) {
  View v;
  if (auto g = as_game(game)) {
    v.score = g->score;
    v.difficulty = g->diff;
    v.tubes = g->tube_count;
    v.locked = g->locked;
    v.sort = g->sort.get();
  }
  return v;
}

// Null for another kind of object, and also once play has been pressed and the panel is gone.
setup_panel::SetupPanel* panel_of(const lib_object::ObjectPtr& game) {
  auto g = as_game(game);
  return g ? g->panel.get() : nullptr;
}

void register_scene() {
  minigame_scene_template::set_constructor(
      "minigame_ballsort", [](minigame_scene_template::MinigameScene& scene, const Json&) {
        auto obj = as_game(new_ballsort_minigame(scene));
        auto game = minigame_scene_template::game_hooks(obj);
        std::weak_ptr<BallsortGame> w = obj;
        // The hooks hold the game weakly too; once it is gone this one reports the key as not
        // handled.
        game.on_back = [w] {
          auto g = w.lock();
          return g && g->on_back();
        };
        game.on_shown = [w] {
          if (auto g = w.lock()) g->is_loaded = true;
        };
        // While the panel shows, a suspension changes nothing.
        game.on_application_event = [w](const std::string& kind) {
          auto g = w.lock();
          return g && kind == "suspend" && g->panel && g->panel->isVisible;
        };
        auto* sc = &scene;
        // Runs with or without an interface: the restart hook needs one, the panel does not. The
        // panel goes into the scene's view here, and the event says that no round is running yet.
        game.after_build = [w, sc](minigame_lib_ui::MinigameUI* ui) {
          auto g = w.lock();
          if (!g) return;
          if (ui) {
            ui->restart_current_level_callback = [w] {
              if (auto g2 = w.lock()) g2->restart_current_level_callback();
            };
            ui->ballsort_hack = true;
          }
          if (g->panel) sc->view->insert(g->panel);
          BallsortGame::send_minigame(false);
        };
        return game;
      });
}

}  // namespace minigame_ballsort
