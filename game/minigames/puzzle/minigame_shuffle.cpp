/*
 * Runs a shell game with three boxes, where box 3 hides the pet and the other two hide the poops.
 * plan_swap() draws each move as plain numbers, swap_once() and move_box() animate it, and
 * swap_done() either starts the next swap or opens picking for tap(). A right pick scores and
 * starts a longer, faster round, while a wrong one costs a life and repeats the round. The waits
 * between stages are named timers made by step(), which a continue cancels before it restarts the
 * round. The flags picking, closed and paused decide which input and animation run at a given
 * moment.
 */
#include "game/minigames/puzzle/minigame_shuffle.hpp"

#include <cmath>
#include <vector>

#include "game/audio/sounds.hpp"
#include "game/character/lib_character.hpp"
#include "game/minigames/minigame_scene_template.hpp"
#include "game/minigames/ui_parts.hpp"
#include "platform/display/stage.hpp"
#include "platform/log/log.hpp"
#include "platform/particles/particles.hpp"
#include "platform/skeleton/reader.hpp"
#include "platform/skeleton/skeleton.hpp"
#include "platform/skeleton/state.hpp"

namespace minigame_shuffle {

namespace display = platform::display;
namespace particles = platform::particles;
namespace sk = platform::skeleton;
using display::NodePtr;
using Json = nlohmann::json;
using minigame_lib_ui::random_int;

// Tested from the highest limit down, so the first match wins: 12 swaps give 100, 30 or more give
// 300, and 6 or fewer give 50.
int points_for_swaps(int n) {
  return n >= 30 ? 300 : n >= 25 ? 250 : n >= 20 ? 200 : n >= 15 ? 150 : n >= 11 ? 100 : n >= 7 ? 75 : 50;
}

// The speed is a time in milliseconds, so a lower value moves the boxes faster. At or below
// kFeintFloor it no longer changes.
double next_speed(double speed) { return speed > kFeintFloor ? speed - kSpeedStep : speed; }

// Draws one swap without touching the game. The a values belong to the box at `from`, the b values
// to the one at `to`, and all offsets are relative to where each box stands.
Swap plan_swap(double speed) {
  Swap s;
  s.from = random_int(1, 3);
  // Picks the lower or the higher of the two remaining places: from 2 gives 1 or 3, from 1 gives 2
  // or 3, from 3 gives 1 or 2.
  const int other = random_int(1, 2);
  // The two other places, in order.
  s.to = other == 1 ? (s.from == 1 ? 2 : 1) : (s.from == 3 ? 2 : 3);
  const int d = s.to > s.from ? 1 : -1;
  s.steps = std::abs(s.from - s.to);
  // Half the signed distance, because a move is played in two halves. From place 1 to 3, steps is
  // 2 and half is one full kSpacing.
  const float half = static_cast<float>(s.steps * d) * kSpacing / 2;
  // A swap across two places takes twice as long, which keeps the pace the same.
  s.half_ms = speed * s.steps;
  // Moving left, d is -1 already and box a passes in front. Moving right, a roll of 1 to 49 sends
  // it behind.
  int e = d;
  if (random_int(1, 100) < 50) e = -1;
  s.a_in_front = e == d;
  const float front_y = 25, back_y = -25;
  // The boxes bow apart vertically by 25 each way, so they pass around one another.
  s.a_y = s.a_in_front ? front_y : back_y;
  s.b_y = s.a_in_front ? back_y : front_y;
  // Half of the swaps slide along the line without the bow. A feint is drawn only among the
  // others, at 3 in 20, and only while the speed is above kFeintFloor.
  if (random_int(1, 2) == 2) {
    s.straight = true;
    s.a_y = s.b_y = 0;
  } else if (speed > kFeintFloor && random_int(1, 20) >= 18) {
    s.feint = true;
  }
  if (s.feint) {
    // In a feint each box goes 20 beyond the midpoint and then returns by the same amount, so the
    // two offsets sum to zero and the boxes end where they began. Each half gets 150 ms more.
    const float past = half + static_cast<float>(d) * 20;
    s.a_x = past;
    s.b_x = -past;
    s.a_second_x = -past;
    s.b_second_x = past;
    s.half_ms += 150;
  } else {
    // Two equal halves add up to the full distance to the other box's place.
    s.a_x = s.a_second_x = half;
    s.b_x = s.b_second_x = -half;
  }
  return s;
}

namespace {

constexpr const char* kFolder = "images/minigames/minigame_shuffle/";
std::string img(const std::string& f) { return std::string(kFolder) + f; }

// The step timers of the guessing cycle: a continue cancels whichever wait.
const char* const kStepTimers[] = {"intro_lift", "intro_clip", "intro_down", "intro_closed", "pet_clip",
                                   "right_score", "right_down", "right_next", "wrong_lift", "wrong_life",
                                   "wrong_down", "wrong_next", "next_swap", "death"};

// index is fixed and tells what the box holds; position is the place 1-3 where it stands now and
// changes with each real swap.
struct Box {
  int index = 1, position = 1;
  bool lifted = false;
  NodePtr group, shadow, image;
};

// Both pointers stay null when the skeleton data cannot be read, so users test `state` first.
struct Poop {
  std::shared_ptr<sk::Skeleton> skeleton;
  std::shared_ptr<sk::AnimationState> state;
};

class ShuffleGame : public lib_object::DisplayObject {
 public:
  minigame_scene_template::MinigameScene* scene = nullptr;
  std::array<Box, 3> boxes;
  lib_character::CharacterPtr pet;
  std::array<Poop, 2> poops;
  // swaps is the length of a round and grows by one with each right pick; swaps_left counts down
  // within the round.
  int swaps = kStartSwaps, swaps_left = 0, lives = kLives, score = 0, serial = 0;
  double speed = kStartSpeed;
  // picking is true from the last swap of a round until a box is tapped. closed means that the
  // contents are hidden, so poop_frame() can skip them.
  bool paused = false, picking = false, closed = false;
  // Empty until the first frame, which therefore advances the animation by zero instead of by the
  // whole clock value.
  std::optional<double> last_frame;
  platform::input::ListenerId frame_listener = 0;
  // The rat.
  std::shared_ptr<sk::Skeleton> rat;
  std::shared_ptr<sk::AnimationState> rat_state;
  NodePtr rat_group;
  // Distance per rat_step(); the sign is the direction, negative for left.
  float rat_speed = 0;
  // rat_pending covers the random delay before a run and rat_running the run itself; either one
  // blocks a second rat.
  bool rat_pending = false, rat_running = false, rat_squeaked = false;
  double rat_last = 0;

  minigame_lib_ui::MinigameUI* ui() { return scene ? scene->minigame_ui.get() : nullptr; }
  std::weak_ptr<ShuffleGame> weak() { return std::static_pointer_cast<ShuffleGame>(shared_from_this()); }
  static float cx() { return display::stage().metrics().contentWidth / 2; }
  static float cy() { return display::stage().metrics().contentHeight / 2; }
  // Place 2 is the centre of the screen; places 1 and 3 lie one kSpacing to either side.
  static float place_x(int p) { return cx() + static_cast<float>(p - 2) * kSpacing; }
  // The positions are a permutation of 1 to 3, so a place in that range finds exactly one box;
  // another value gives null.
  Box* box_at(int place) {
    for (auto& b : boxes)
      if (b.position == place) return &b;
    return nullptr;
  }
  NodePtr layer(const char* n) { return (*layers)[n]; }

  // Runs fn on the game after ms, unless the game is gone by then. The stages below chain by
  // calling it again from inside fn.
  void step(const char* name, double ms, std::function<void(ShuffleGame&)> fn) {
    std::weak_ptr<ShuffleGame> w = weak();
    add_timer(name, ms, [w, fn](platform::anim::TimerEvent&) {
      if (auto g = w.lock()) fn(*g);
    });
  }

  void build() {
    for (const char* l : {"back", "front", "rat_layer", "interface"}) add_layer(l);
    auto bg = display::new_image(layer("back").get(), img("sh_bg.png"), 704, 360);
    bg->x = cx();
    bg->y = cy();
    // Each box draws a free place.
    std::vector<int> free{1, 2, 3};
    std::weak_ptr<ShuffleGame> w = weak();
    for (int i = 0; i < 3; ++i) {
      Box& b = boxes[i];
      b.index = i + 1;
      // Takes one of the places still free and removes it, so no two boxes share a place.
      const int k = random_int(1, static_cast<int>(free.size()));
      b.position = free[k - 1];
      free.erase(free.begin() + (k - 1));
      b.group = display::new_group(layer("front").get());
      b.group->name = "shuffle_box_group_" + std::to_string(b.index);
      b.group->x = place_x(b.position);
      b.group->y = cy() + 15;
      b.shadow = display::new_image(b.group.get(), img("sh_shadow.png"), 118, 27);
      b.shadow->y = 42;
    }
    // The particle type must exist before load_poop() attaches it. Pet and poops go into the
    // groups before the box images, so that the images cover them.
    init_poop_particles();
    load_player();
    load_poop();
    for (auto& b : boxes) {
      b.image = display::new_image(b.group.get(), img("sh_box.png"), 118, 110);
      b.image->name = "shuffle_box_" + std::to_string(b.index);
      // The listener keeps the fixed index, not the place, so a touch names the right box wherever
      // the swaps have taken it.
      const int index = b.index;
      b.image->add_touch_listener([w, index](const display::TouchEvent& e) {
        if (e.phase == "began")
          if (auto g = w.lock()) g->tap(index);
        return true;
      });
    }
    load_rat();
    // The input bus outlives this game, so the id is kept for teardown() to remove the listener.
    frame_listener = platform::input::bus().add("enterFrame", [w](const Json& e) {
      if (auto g = w.lock()) g->poop_frame(e.value("time", 0.0));
      return false;
    });
    // Intro: the pet is shown, then hidden, then the first sequence.
    step("intro_lift", 500, [](ShuffleGame& g) {
      // The pet is on view for 1700 ms, the lids then get 1000 ms to close, and only after that
      // does the first round begin.
      g.lift_all(true);
      g.play_character_animation("good", 125);
      g.step("intro_down", 1700, [](ShuffleGame& g2) {
        g2.lift_all(false);
        g2.step("intro_closed", 1000, [](ShuffleGame& g3) {
          g3.closed = true;
          g3.shuffle(g3.swaps);
        });
      });
    });
  }

  void load_player() {
    lib_character::Params p = lib_character::stage_params(0.5f);
    pet = lib_character::new_character(p);
    // The game goes on without a pet; box 3 still wins, and later uses of pet test for null.
    if (!pet) {
      platform::log::debug("MINIGAME-SHUFFLE", "the pet could not be built; its box stays empty");
      return;
    }
    pet->name = "shuffle_pet";
    pet->x = 17;
    pet->y = 40;
    pet->isVisible = false;
    pet->special_mode = "shuffle";
    // Inside the group of box 3 the pet travels with every swap by itself.
    boxes[2].group->insert(pet);
    pet->refresh_skin_data();
    pet->set_full_skin();
    if (auto* st = pet->char_state()) {
      // The handler is stored in the pet's own animation state, so a strong pointer here could
      // keep the pet alive through itself.
      std::weak_ptr<lib_character::Character> wp = pet;
      st->onEvent = [wp](int, const sk::Event& ev) {
        auto s = wp.lock();
        if (!s) return;
        const std::string& n = ev.name();
        // Translates the clip's events into sound sets; events with other names stay silent.
        const char* set = n == "shuffle1" ? "waves" : n == "shuffle1-2" ? "excited" : n == "shuffle2" ? "sad" : nullptr;
        if (set)
          if (auto* mgr = sounds::manager()) mgr->play_event_sound(set, true);
      };
      st->onComplete = [](int, int) {};
      st->onEnd = [](int) {};
    }
  }

  void load_poop() {
    sk::SkeletonJson reader(0.25f);
    auto data = reader.readSkeletonDataModule("images.minigames.minigame_shuffle.poop.skeleton_poop");
    for (int i = 0; i < 2; ++i) {
      if (data) {
        auto& pp = poops[i];
        pp.skeleton = std::make_shared<sk::Skeleton>(data);
        pp.skeleton->images_dir = img("poop/");
        // One set of skeleton data serves both poops, while each gets its own skeleton and
        // animation state.
        auto grp = pp.skeleton->group();
        grp->name = "shuffle_poop_" + std::to_string(i + 1);
        grp->x = 7;
        grp->y = 28;
        boxes[i].group->insert(grp);
        pp.state = std::make_shared<sk::AnimationState>(std::make_shared<sk::AnimationStateData>(data));
        pp.state->setAnimationByName(0, "animation", true);
        // Applied once here so that the poop has a proper pose before the first frame arrives.
        pp.state->apply(*pp.skeleton);
        pp.skeleton->updateWorldTransform();
      } else if (i == 0) {
        platform::log::debug("MINIGAME-SHUFFLE", "the poop's skeleton module could not be read; the boxes hide no poop");
      }
      // Created whether or not the skeleton could be read. teardown() deletes the emitters by
      // these same names.
      if (auto em = particles::create_emitter("PoopEmitter" + std::to_string(i + 1))) {
        em->x = 8;
        em->y = 14;
        em->loop = true;
        boxes[i].group->insert(em);
        em->attach("PoopParticles", 5, 300);
        em->start();
      }
    }
  }

  void init_poop_particles() {
    // The type is registered by name outside this object and may still be there from an earlier
    // game.
    if (particles::find_type("PoopParticles")) return;
    particles::TypeSettings s;
    s.images = {img("sh_poop_stink.png")};
    s.imageWidth = 14;
    s.imageHeight = 38;
    s.velocityStart = 10;
    s.velocityVariation = 5;
    s.directionVariation = 15;
    s.alphaStart = 0;
    s.fadeInSpeed = 3;
    s.fadeOutSpeed = -1;
    s.fadeOutDelay = 500;
    s.scaleStart = 0.3f;
    s.scaleVariation = 0.5f;
    s.scaleInSpeed = 0.05f;
    s.weight = -0.005f;
    s.emissionShape = particles::Shape::Disc;
    s.emissionRadius = 10;
    s.killOutsideScreen = true;
    s.lifeTime = 5000;
    s.autoOrientation = true;
    // A platform stand-in: the particle layer blends normal or additive only; additive is nearest to screen.
    s.additive = true;
    particles::create_type("PoopParticles", std::move(s));
  }

  void load_rat() {
    sk::SkeletonJson reader(0.25f);
    auto data = reader.readSkeletonDataModule("images.minigames.minigame_cheese_builder.rat.cb_mouse_skeleton");
    // rat stays null in this case, and run_rat_animation() then returns at once.
    if (!data) {
      platform::log::debug("MINIGAME-SHUFFLE", "the rat's skeleton module could not be read; no rat runs");
      return;
    }
    rat = std::make_shared<sk::Skeleton>(data);
    rat->images_dir = "images/minigames/minigame_cheese_builder/rat/";
    rat_group = rat->group();
    rat_group->name = "shuffle_rat";
    rat_group->isVisible = false;
    layer("rat_layer")->insert(rat_group);
    rat_state = std::make_shared<sk::AnimationState>(std::make_shared<sk::AnimationStateData>(data));
    rat_state->setAnimationByName(0, "animation", true);
    std::weak_ptr<ShuffleGame> w = weak();
    rat_group->add_touch_listener([w](const display::TouchEvent& e) {
      auto g = w.lock();
      // A touch that is not the start of a tap on a running rat is reported as unhandled.
      if (!g || e.phase != "began" || !g->rat_running) return false;
      // Each touch turns the rat round and makes it faster: 8 becomes -14, and a second touch
      // gives 24.5. The picture is mirrored to match.
      g->rat_speed *= -1.75f;
      g->rat_group->xScale = -g->rat_group->xScale;
      return true;
    });
  }

  void run_rat_animation() {
    if (!rat || rat_pending || rat_running) return;
    const auto& m = display::stage().metrics();
    const float left = m.screenOriginX, right = m.contentWidth - m.screenOriginX;
    rat_speed = static_cast<float>(random_int(8, 10));
    rat_group->x = left - 50;
    rat_group->xScale = 1;
    // Half of the runs start at the right edge, with both the speed and the picture reversed.
    if (random_int(1, 2) == 2) {
      rat_group->x = right + 50;
      rat_group->xScale = -1;
      rat_speed = -rat_speed;
    }
    rat_group->y = static_cast<float>(random_int(static_cast<int>(cy() + 70), static_cast<int>(m.contentHeight - m.screenOriginY)));
    rat_pending = true;
    rat_squeaked = false;
    std::weak_ptr<ShuffleGame> w = weak();
    // The delay grows with the round: with 10 swaps it lies between 100 and 5000 ms, so the rat
    // may cross at different points of the shuffle.
    add_timer("rat_delay", random_int(100, 500 * swaps), [w](platform::anim::TimerEvent&) {
      auto g = w.lock();
      if (!g) return;
      g->rat_pending = false;
      g->rat_running = true;
      g->rat_group->isVisible = true;
      g->rat_last = minigame_parts::now();
      // Repeats until rat_step() cancels it when the rat has left the screen.
      g->add_timer("rat_step", 30, [w](platform::anim::TimerEvent&) {
        if (auto g2 = w.lock()) g2->rat_step();
      }, 0);
    });
  }

  void rat_step() {
    const auto& m = display::stage().metrics();
    const double now = minigame_parts::now();
    // The clip follows the real time since the last step, at 1200 ms per animation second, while
    // the position moves by a fixed amount per step. A clock that runs backwards counts as zero.
    rat_state->update(static_cast<float>(std::max(0.0, now - rat_last) / 1200));
    rat_last = now;
    rat_state->apply(*rat);
    rat->updateWorldTransform();
    rat_group->x += rat_speed;
    // The flag limits the sound to once per run, even if a touch sends the rat through the middle
    // again.
    if (!rat_squeaked && std::fabs(rat_group->x - cx()) < 200) {
      rat_squeaked = true;
      minigame_parts::sound("mouse_run");
    }
    const float left = m.screenOriginX, right = m.contentWidth - m.screenOriginX;
    // Both sides are tested because a touch can reverse the rat. The limit of 200 lies well beyond
    // the starting point 50 outside the edge, so a run does not end as it begins.
    if (rat_group->x < left - 200 || rat_group->x > right + 200) {
      cancel_timer("rat_step");
      rat_running = false;
      rat_group->isVisible = false;
    }
  }

  void poop_frame(double now) {
    const double dt = last_frame ? std::max(0.0, now - *last_frame) : 0;
    // Updated even while paused or closed; otherwise the first frame afterwards would jump by the
    // whole time spent waiting.
    last_frame = now;
    if (paused || closed) return;
    for (int i = 0; i < 2; ++i) {
      auto& pp = poops[i];
      if (!pp.state) continue;
      // The second poop gains 0.0025 s a frame, so the two drift out of step.
      pp.state->update(static_cast<float>(dt / 950 + (i == 1 ? 0.0025 : 0)));
      pp.state->apply(*pp.skeleton);
      pp.skeleton->updateWorldTransform();
    }
  }

  // A chain of corner moves on a box image: each step either moves the
  // named corners or waits, and may play a sound at its end.
  struct Corner {
    double time;
    std::optional<float> to;  // none: a wait
    const char* easing;
    const char* sound;
  };
  // Plays step k and calls itself with k + 1 when that step ends, until the list runs out. The
  // list is shared, so it lives as long as a pending callback needs it.
  void corner_chain(const std::shared_ptr<std::vector<Corner>>& steps, std::size_t k, int index,
                    std::array<const char*, 2> corners, bool with_sound) {
    if (k >= steps->size()) return;
    const Corner c = (*steps)[k];
    std::weak_ptr<ShuffleGame> w = weak();
    auto next = [w, steps, k, index, corners, with_sound, c] {
      auto g = w.lock();
      if (!g) return;
      if (c.sound && with_sound) minigame_parts::sound(c.sound);
      // Waits and moves both come through here, so a sound is played at the end of its step and
      // not at the start.
      g->corner_chain(steps, k + 1, index, corners, with_sound);
    };
    const std::string name = "box_corners_" + std::to_string(index);
    if (!c.to) {
      add_timer(name, c.time, [next](platform::anim::TimerEvent&) { next(); });
      return;
    }
    platform::anim::TransitionParams p;
    p.time = c.time;
    p.easing = std::string(c.easing);
    p.props = {{corners[0], *c.to}, {corners[1], *c.to}};
    p.on_complete = [next](const auto&) { next(); };
    add_transition(name, boxes[index - 1].image, p);
  }

  // Runs three animations side by side: the shadow, the height of the image and the bending of its
  // corners. `lifted` changes at once, before any of them has finished.
  void box_lift(bool lift, int index, bool with_sound, double time = 500) {
    Box& b = boxes[index - 1];
    b.lifted = lift;
    std::weak_ptr<ShuffleGame> w = weak();
    platform::anim::TransitionParams sh;
    sh.time = time;
    sh.props = {{"xScale", lift ? 0.8 : 1}, {"yScale", lift ? 0.8 : 1}, {"alpha", lift ? 0.35 : 1}};
    add_transition("box_shadow_" + std::to_string(index), b.shadow, sh);
    // The pet appears as soon as its box starts to rise but is hidden only when the lid is down
    // again, so it never vanishes in plain view.
    if (index == 3 && lift && pet) pet->isVisible = true;
    platform::anim::TransitionParams mv;
    mv.time = time;
    mv.props = {{"y", lift ? -95 : 0}};
    mv.on_complete = [w, index, lift](const auto&) {
      auto g = w.lock();
      // Checks `lifted` again, since the box may have been raised once more while it was coming
      // down.
      if (g && index == 3 && !lift && g->pet && !g->boxes[2].lifted) g->pet->isVisible = false;
    };
    add_transition("box_move_y_" + std::to_string(index), b.image, mv);
    std::shared_ptr<std::vector<Corner>> steps;
    if (lift) {
      // The opening sound comes after the first 125 ms. The whole chain takes 700 ms, so the box
      // still wobbles for a moment after the 500 ms rise.
      steps = std::make_shared<std::vector<Corner>>(std::vector<Corner>{
          {125, 3.f, "inQuad", "shuff_open"}, {325, std::nullopt, "", nullptr}, {125, -1.f, "inOutSine", nullptr},
          {125, 0.f, "inOutSine", nullptr}});
      corner_chain(steps, 0, index, {"path.y2", "path.y3"}, with_sound);
    } else {
      // The landing sound comes after 125 + 325 + 125 = 575 ms, just after the 500 ms drop has
      // ended.
      steps = std::make_shared<std::vector<Corner>>(std::vector<Corner>{
          {125, -5.f, "inQuad", nullptr}, {325, std::nullopt, "", nullptr}, {125, 4.f, "inOutSine", "cheese_fall"},
          {125, 0.f, "inOutSine", nullptr}});
      corner_chain(steps, 0, index, {"path.y1", "path.y4"}, with_sound);
    }
  }

  void lift_all(bool lift) {
    bool first = true;
    for (auto& b : boxes) {
      // Skips boxes already in the wanted state. After a wrong pick the tapped box is up, so only
      // the other two rise, and just the first one moved carries the sound.
      if (b.lifted == lift) continue;
      box_lift(lift, b.index, first);
      first = false;
    }
  }

  void play_character_animation(const std::string& kind, double delay) {
    if (!pet) return;
    const char* clip;
    if (kind == "good") {
      // Two in three good picks play "shuffle1" and one in three "shuffle1-2"; the bad clips are
      // equally likely.
      const int k = random_int(1, 3);
      clip = k == 3 ? "shuffle1-2" : "shuffle1";
    } else {
      clip = random_int(1, 2) == 1 ? "shuffle2" : "shuffle2-2";
    }
    const std::string c = clip;
    step("pet_clip", delay, [c](ShuffleGame& g) {
      if (!g.pet) return;
      // Clears what the previous clip left behind on the skeleton before the new one starts.
      if (auto* s = g.pet->char_skeleton()) s->setToSetupPose();
      g.pet->set_char_animation(c, false, true, true);
    });
  }

  void shuffle(int n) {
    swaps_left = n;
    swap_once();
  }

  // Moves a box in two halves, speeding up in the first and slowing down in the second. The start
  // point is captured once, so the second target does not depend on where the first half really
  // ended.
  void move_box(Box& b, float first_x, float first_y, float second_x, double half, bool last_of_pair) {
    std::weak_ptr<ShuffleGame> w = weak();
    const float x0 = b.group->x, y0 = b.group->y;
    const int index = b.index;
    platform::anim::TransitionParams p1;
    p1.time = half;
    p1.easing = std::string("inQuad");
    p1.props = {{"x", x0 + first_x}, {"y", y0 + first_y}};
    p1.on_complete = [w, index, x0, y0, first_x, second_x, half, last_of_pair](const auto&) {
      auto g = w.lock();
      if (!g) return;
      platform::anim::TransitionParams p2;
      p2.time = half;
      p2.easing = std::string("outQuad");
      p2.props = {{"x", x0 + first_x + second_x}, {"y", y0}};
      p2.on_complete = [w, last_of_pair](const auto&) {
        auto g2 = w.lock();
        // Both boxes of a pair take the same time, so one of them reports the end; if both did,
        // swap_done() would count the swap twice.
        if (g2 && last_of_pair) g2->swap_done();
      };
      g->add_transition("box_move_" + std::to_string(index), g->boxes[index - 1].group, p2);
    };
    add_transition("box_move_" + std::to_string(index), b.group, p1);
  }

  void swap_once() {
    minigame_parts::sound("shuff_move");
    const Swap s = plan_swap(speed);
    Box* a = box_at(s.from);
    Box* b = box_at(s.to);
    if (!a || !b) return;
    // The places change hands before the animation starts, and swap_done() later uses them to set
    // the boxes exactly. A feint leaves them alone because its boxes come back.
    if (!s.feint) std::swap(a->position, b->position);
    // The stacking order must agree with the bow of the paths, so that the box passing in front is
    // also drawn in front.
    if (s.a_in_front) {
      a->group->to_front();
      b->group->to_back();
    } else {
      a->group->to_back();
      b->group->to_front();
    }
    move_box(*a, s.a_x, s.a_y, s.a_second_x, s.half_ms, false);
    move_box(*b, s.b_x, s.b_y, s.b_second_x, s.half_ms, true);
  }

  void swap_done() {
    // A feint counts as a swap too, so it uses up one of the round's moves.
    --swaps_left;
    // Places land exactly, whatever the easing left over.
    for (auto& b : boxes) {
      b.group->x = place_x(b.position);
      b.group->y = cy() + 15;
    }
    if (swaps_left > 0) {
      // The pause between swaps is the speed itself, so it shortens as the boxes get faster.
      step("next_swap", speed, [](ShuffleGame& g) { g.swap_once(); });
    } else {
      picking = true;
    }
  }

  void tap(int index) {
    if (paused || !picking) return;
    // Closes picking at once, so a second tap cannot open another box in the same round. Clearing
    // `closed` lets the poops animate again now that a lid is rising.
    picking = false;
    closed = false;
    box_lift(true, index, true);
    if (index == 3) {
      play_character_animation("good", 125);
      // Taken before swaps is raised, so the points match the round just played.
      const int pts = points_for_swaps(swaps);
      score += pts;
      // The score is already added; only its display waits 750 ms for the lid to rise.
      step("right_score", 750, [pts](ShuffleGame& g) {
        auto* u = g.ui();
        if (!u) return;
        float px = 0, py = 0;
        if (g.pet) {
          // The pet's coordinates are relative to its box, which may stand at any of the three
          // places, so they are converted to screen content before the text is placed.
          auto c = g.pet->parent()->local_to_content(g.pet->x, g.pet->y);
          px = c.x;
          py = c.y;
        }
        u->set_score_text(g.score, Json{{"inc_score", pts}, {"x", px + 40}, {"y", py - 35}, {"fade", 125}, {"size", 15}});
      });
      step("right_down", 1500, [](ShuffleGame& g) {
        g.box_lift(false, 3, true);
        if (auto* u = g.ui()) u->increase_game_level();
        g.step("right_next", 800, [](ShuffleGame& g2) {
          g2.closed = true;
          // Speed and length change while all lids are down, and before shuffle() reads them for
          // the new round.
          g2.speed = next_speed(g2.speed);
          ++g2.swaps;
          g2.shuffle(g2.swaps);
          // Two rounds in five after a right pick may bring a rat; a rat still on its way makes
          // the call do nothing.
          if (random_int(1, 5) > 3) g2.run_rat_animation();
        });
      });
      return;
    }
    play_character_animation("bad", 750);
    // Two timers run side by side from the tap. All boxes rise at 800 ms, the life is taken at
    // 1400 ms, and the lids come down at 800 + 1800 = 2600 ms.
    step("wrong_lift", 800, [](ShuffleGame& g) {
      g.lift_all(true);
      g.step("wrong_down", 1800, [](ShuffleGame& g2) {
        // The life has been taken by now. If it was the last one, the chain stops here and the
        // boxes stay open until a continue.
        if (g2.lives <= 0) return;
        g2.lift_all(false);
        g2.step("wrong_next", 800, [](ShuffleGame& g3) {
          g3.closed = true;
          g3.shuffle(g3.swaps);
        });
      });
    });
    step("wrong_life", 1400, [](ShuffleGame& g) {
      minigame_parts::sound("shuff_wrong");
      // The UI gets the count as it was before this life is taken away, so the order of these two
      // lines matters.
      if (auto* u = g.ui()) u->decrease_lives(g.lives);
      --g.lives;
      if (g.lives <= 0) g.death_callback();
    });
  }

  void pause_callback() {
    paused = !paused;
    // Particles are frozen for the whole program and the pet has its own pause, so both are
    // handled beside the game's own pause().
    paused ? particles::freeze() : particles::wake();
    pause(paused);
    if (pet) pet->pause(paused);
  }

  void death_callback(const Json& = nullptr) {
    // Pausing is switched off during the 2000 ms wait, as pause_callback() is a toggle and an
    // earlier pause would turn the call below into a resume.
    if (auto* u = ui()) u->disable_pause(true);
    step("death", 2000, [](ShuffleGame& g) {
      g.pause_callback();
      // pause_callback() has just frozen the particles; this lets them move again while the game
      // itself stays paused.
      particles::wake();
      if (auto* u = g.ui()) u->death_controller();
    });
  }

  // Gives one life and replays the round with the same number of swaps and the same speed.
  void continue_callback() {
    lives = 1;
    if (paused) pause_callback();
    if (auto* u = ui()) u->disable_pause(false);
    closed = false;
    // Drops whatever wait was left from before the end, so that an old chain cannot start a second
    // shuffle beside the new one.
    for (const char* t : kStepTimers) cancel_timer(t);
    step("continue_down", 1000, [](ShuffleGame& g) {
      g.lift_all(false);
      g.step("continue_next", 800, [](ShuffleGame& g2) {
        g2.closed = true;
        g2.shuffle(g2.swaps);
      });
    });
  }

  // Releases what is registered outside the object: the frame listener and the two named emitters.
  // Resetting the id keeps a second call from removing the listener again.
  void teardown() {
    if (frame_listener) platform::input::bus().remove(frame_listener);
    frame_listener = 0;
    for (const char* e : {"PoopEmitter1", "PoopEmitter2"}) particles::delete_emitter(e);
  }
};

std::shared_ptr<ShuffleGame> as_game(const lib_object::ObjectPtr& g) { return std::dynamic_pointer_cast<ShuffleGame>(g); }

}  // namespace

lib_object::ObjectPtr new_shuffle_minigame(minigame_scene_template::MinigameScene& scene) {
  auto g = std::make_shared<ShuffleGame>();
  g->name = "minigame_shuffle";
  g->scene = &scene;
  // Hooked up before build() registers the frame listener and the emitters. The cast holds because
  // the hook is attached to a ShuffleGame.
  lib_object::extend_on_destroy(*g, [](lib_object::DisplayObject& o) { static_cast<ShuffleGame&>(o).teardown(); });
  g->build();
  return g;
}

View view_of(const lib_object::ObjectPtr& game) {
  View v;
  if (auto g = as_game(game)) {
    v.swaps = g->swaps;
    v.swaps_left = g->swaps_left;
    v.lives = g->lives;
    v.score = g->score;
    v.speed = g->speed;
    v.picking = g->picking;
    v.closed = g->closed;
    v.paused = g->paused;
    for (int i = 0; i < 3; ++i) {
      v.position[i] = g->boxes[i].position;
      v.lifted[i] = g->boxes[i].lifted;
    }
    // Counts a rat that is still waiting for its delay as running.
    v.rat_running = g->rat_running || g->rat_pending;
    v.rat_speed = g->rat_speed;
  }
  return v;
}

void register_scene() {
  minigame_scene_template::set_constructor("minigame_shuffle",
                                           [](minigame_scene_template::MinigameScene& scene, const Json&) {
                                             return minigame_scene_template::game_hooks(
                                                 as_game(new_shuffle_minigame(scene)));
                                           });
}

}  // namespace minigame_shuffle
