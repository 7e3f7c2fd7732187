/*
 * Runs a climbing game in which a tap left or right moves the pet up one height of a tree. build()
 * sets up the layers, the first screen, the pet and the listeners; after that touch() feeds tap(),
 * which judges the side, scrolls the layers, adds a screen above, drops the oldest below and keeps
 * the score. The pet's clips form a small state machine: play_pet() sets animation_state and
 * on_clip_done() picks what follows, ending in death_callback() after a failed jump. The flag
 * can_touch gates the taps, and layer_y holds the scroll target that the layers move towards.
 * Listeners, timers and transitions hold the game weakly, so none of them keeps it alive.
 */
#include "game/minigames/bar/minigame_timbercat.hpp"

#include <algorithm>
#include <cmath>
#include <map>

#include "game/audio/sounds.hpp"
#include "game/character/lib_character.hpp"
#include "game/core/startup_globals.hpp"
#include "game/display/osd.hpp"
#include "game/minigames/arcade/arcade_parts.hpp"
#include "game/minigames/bar/tree_hole_sheet.hpp"
#include "game/minigames/ui_parts.hpp"
#include "platform/audio/audio.hpp"
#include "platform/input/event_bus.hpp"
#include "platform/log/log.hpp"
#include "platform/skeleton/reader.hpp"
#include "platform/skeleton/skeleton.hpp"
#include "platform/skeleton/state.hpp"

namespace minigame_timbercat {

namespace display = platform::display;
namespace sk = platform::skeleton;
using arcade_parts::to;
using lib_object::NodePtr;
using minigame_lib_ui::random_int;
using minigame_parts::sound;

namespace {

constexpr const char* kFolder = "images/minigames/minigame_timbercat/";
constexpr float kPetDx = 75;
constexpr float kScreenHeight = 1440;

std::string img(const std::string& name) { return std::string(kFolder) + name; }
// Scales the speeds that are applied once a frame: at a frame time of 20 or less each step is
// halved, so the pace per second stays about the same.
double step_factor() { return startup_globals().frame_time > 20 ? 1 : 0.5; }
void debug(const std::string& m) { platform::log::debug("MINIGAME-TIMBERCAT", m); }

display::Color sky_colour(int k) {
  static const int c[5][3] = {{250, 211, 112}, {255, 119, 135}, {184, 119, 230}, {114, 94, 230}, {72, 39, 178}};
  // The clamp makes 1 to 5 the usable range; other values of k take the nearest colour.
  const auto* v = c[std::clamp(k, 1, 5) - 1];
  return {v[0] / 255.f, v[1] / 255.f, v[2] / 255.f, 1};
}

// The sky of screen k: colour k at the bottom to k + 1 at the top, plain
// colour 5 from the fifth screen on.
display::Paint sky_paint(int k) {
  display::Paint p;
  if (k >= 5) return display::Paint::solid(sky_colour(5));
  p.type = display::Paint::Type::Gradient;
  p.direction = "down";
  p.color = sky_colour(k + 1);
  p.color2 = sky_colour(k);
  return p;
}

// The background trees: offset from cx and width.
constexpr float kTrees[18][2] = {{-327, 9},  {-290, 16}, {-251, 11}, {-214, 22}, {-176, 8},  {-139, 14},
                                 {-108, 25}, {-82, 10},  {-58, 18},  {52, 12},   {79, 21},   {104, 7},
                                 {136, 17},  {171, 24},  {207, 10},  {243, 19},  {284, 13},  {327, 8}};

std::string other_side(const std::string& side) { return side == "right" ? "left" : "right"; }

}  // namespace

sk::SkeletonDataPtr bird_skeleton(const std::string& module) {
  // A failed read is only logged and comes back as null, which load_bird() answers by adding no
  // bird.
  auto data = sk::SkeletonJson(0.1375f).readSkeletonDataModule(module);
  if (!data) debug("the bird skeleton " + module + " could not be read; the sky has no birds");
  return data;
}

const LevelDef& timbercat_levels_def(int level) {
  // Each row is clock_offset, broken_delay, broken_possibility. A lower last number means more
  // broken branches, as a roll of 1 to 10 must exceed it: level 1's 10 can never be beaten, so
  // that level has none, while level 7's 7 breaks on 8, 9 or 10.
  static const LevelDef rows[kMaxLevel] = {{6, 3, 10}, {7, 3, 9}, {8, 2, 9}, {9, 2, 8}, {10, 1, 7}, {11, 1, 7}, {12, 0, 7}};
  return rows[std::clamp(level, 1, kMaxLevel) - 1];
}

std::vector<HeightPlan> plan_screen(const LevelDef& level, int& clock_count) {
  std::vector<HeightPlan> out;
  // These two counters start afresh on each screen, so the gaps they enforce do not reach across a
  // seam, unlike the clock's.
  int broken_count = 0, hole_count = 0;
  for (int i = 1; i <= kHeights; ++i) {
    HeightPlan h;
    h.image = random_int(1, 2);
    h.side = random_int(1, 2) == 1 ? "right" : "left";
    ++broken_count;
    // The delay is tested first: with a delay of 3, three heights after a broken branch, or after
    // the start of the screen, stay whole, and the fourth is the first that can roll.
    if (broken_count > level.broken_delay && random_int(1, 10) > level.broken_possibility) {
      broken_count = 0;
      h.broken = true;
    }
    ++clock_count;
    // Clocks come at a fixed interval of clock_offset + 1 heights. At level 1 (offset 6), starting
    // from 0, they sit at heights 7, 14 and 21; the count leaves the screen at 3, so the next
    // clock is at height 4 of the following screen.
    if (clock_count > level.clock_offset) {
      clock_count = 0;
      h.clock = true;
    }
    ++hole_count;
    // At least three heights without a hole come first, then each further height has a chance of 2
    // in 10.
    if (hole_count > 3 && random_int(1, 10) > 8) {
      hole_count = 0;
      h.hole = true;
      h.hole_dx = random_int(-15, 15);
      h.hole_set = random_int(1, 3);
      h.hole_anim = random_int(1, 3);
    }
    out.push_back(h);
  }
  return out;
}

// The skeleton and its animation state are kept beside the node because game_loop() has to advance
// and pose them itself on each frame.
struct Bird {
  NodePtr node;
  std::shared_ptr<sk::Skeleton> skeleton;
  std::shared_ptr<sk::AnimationState> state;
  float speed = 0;
};

struct Timbercat::Impl {
  arcade_parts::Screen s{};
  std::shared_ptr<lib_character::Character> cat;
  NodePtr stars;
  sk::SkeletonDataPtr bird_data;
  // Set before the first read, so a missing skeleton is tried and logged once and not again for
  // every bird.
  bool bird_data_read = false;
  std::vector<std::vector<display::Sequence>> hole_sequences;
  // The entry has to be erased along with its screen, as tap() does, or the birds' skeletons would
  // outlive it.
  std::map<int, std::vector<Bird>> birds;  // by screen number
  std::optional<double> last_frame;
  std::uint64_t frame_listener = 0;
  // Makes the timer names in pick_up_clock() unique.
  int serial = 0;
};

NodePtr Timbercat::layer(const char* name) const {
  auto it = layers->find(name);
  return it == layers->end() ? nullptr : it->second;
}
NodePtr Timbercat::cat() const { return impl_->cat; }
NodePtr Timbercat::stars() const { return impl_->stars; }
float Timbercat::stand_y() const { return impl_->s.bottom - 36; }

// The pointer leads into the screens vector, so it is good only until a screen is added or erased.
// A number that is not live gives nullptr.
TreeScreen* Timbercat::screen(int k) {
  for (auto& s : screens)
    if (s.number == k) return &s;
  return nullptr;
}

// The order matters: the layers and the level must be set before the first screen is built, since
// add_game_screen() draws into the layers and plans its heights from current_level_def. The object
// must already be owned by a shared_ptr, because shared_from_this() is used here.
void Timbercat::build() {
  impl_ = std::make_shared<Impl>();
  auto& I = *impl_;
  I.s = arcade_parts::screen();
  I.hole_sequences = sprite_sheets_def::getTreeHoleSequences();
  for (const char* l : {"back", "stars_layer", "wood_layer", "player_layer", "effects"}) add_layer(l);
  current_level = 1;
  current_level_def = timbercat_levels_def(1);
  add_new_bg_screen();

  auto st = display::new_image(layer("stars_layer").get(), "images/minigames/minigame_runner/r_stars.png", 704, 360);
  st->name = "stars";
  st->x = I.s.cx;
  st->y = I.s.cy + 75;
  st->alpha = 0;
  // The star image carries the touch listener for the whole game, so it is marked hit-testable
  // while its alpha is still 0.
  st->isHitTestable = true;
  (*items)["stars"] = st;
  I.stars = st;
  std::weak_ptr<Timbercat> w = std::static_pointer_cast<Timbercat>(shared_from_this());
  st->add_touch_listener([w](const display::TouchEvent& e) {
    auto g = w.lock();
    return g ? g->touch(e) : false;
  });

  current_tree = 1;
  // Height 0 is the ground: the first tap goes to height 1 and finds no branch to leave. The
  // position "middle" equals neither side, so that tap also moves the pet sideways whichever side
  // it is on.
  current_branch = 0;
  player_position = "middle";
  load_player();

  // The id is kept for teardown(), which removes the listener from the shared bus.
  I.frame_listener = platform::input::bus().add("enterFrame", [w](const nlohmann::json& e) {
    if (auto g = w.lock()) g->game_loop(e.value("time", 0.0));
    return false;
  });
  // The ambience runs through pauses, so it is not the object's own channel.
  ambient_sound = sound("timber_amb", -1, 1.0);
}

void Timbercat::load_player() {
  auto& I = *impl_;
  lib_character::Params p = lib_character::stage_params(0.55f);
  I.cat = lib_character::new_character(p);
  std::weak_ptr<Timbercat> w = std::static_pointer_cast<Timbercat>(shared_from_this());
  // The game stays playable without a pet: play_pet() then replaces the end of each clip with a
  // timer.
  if (!I.cat) {
    debug("the pet could not be built; the climb goes on without it");
  } else {
    I.cat->name = "cat";
    I.cat->x = I.s.cx;
    I.cat->y = stand_y();
    I.cat->special_mode = "timbercat";
    I.cat->original_y = stand_y();
    layer("player_layer")->insert(I.cat);
    (*items)["cat"] = I.cat;
    I.cat->refresh_skin_data();
    I.cat->set_full_skin();
    if (auto* state = I.cat->char_state()) {
      // The end of a clip is what moves the state machine on, so clips are started without looping
      // in play_pet().
      state->onComplete = [w](int, int) {
        if (auto g = w.lock()) g->on_clip_done();
      };
      state->onEnd = [](int) {};
      state->onEvent = [](int, const sk::Event& e) {
        if (auto* m = sounds::manager()) m->play_event_sound(e.name(), e.stringValue == "free_channel");
      };
    }
  }
  // Taps open 400 ms after the build: 300 until the first idle clip and another 100 from there.
  add_timer("start_anim", 300, [w](platform::anim::TimerEvent&) {
    auto g = w.lock();
    if (!g) return;
    g->animation_count = 1;
    g->play_pet("timber_idle1", "stand");
    g->add_timer("start_touch", 100, [w](platform::anim::TimerEvent&) {
      if (auto g2 = w.lock()) g2->can_touch = true;
    });
  });
}

void Timbercat::play_pet(const std::string& clip, const std::string& state) {
  animation_state = state;
  auto& I = *impl_;
  auto* st = I.cat ? I.cat->char_state() : nullptr;
  if (st) {
    // Clears what the last clip left on bones and slots that the new clip does not key.
    if (auto* skel = I.cat->char_skeleton()) skel->setToSetupPose();
    // The state was stored above, before the clip starts, so on_clip_done() sees the new state
    // whichever way the step ends.
    if (st->setAnimationByName(0, clip, false)) return;
  }
  // Without the clip the state machine still moves on, so a fall still ends
  // the life.
  debug("the pet has no clip " + clip + "; its step ends without it");
  std::weak_ptr<Timbercat> w = std::static_pointer_cast<Timbercat>(shared_from_this());
  add_timer("clip_stand_in", 400, [w](platform::anim::TimerEvent&) {
    if (auto g = w.lock()) g->on_clip_done();
  });
}

// Chooses the next clip from the state of the one that ended. The state "jump" has no case here:
// the pet holds that pose until the hop set up in tap() lands and plays "timber_land". A
// "jump_fail" clip has to run out before the life ends.
void Timbercat::on_clip_done() {
  if (animation_state == "stand") {
    ++animation_count;
    // After a "timber_idle2" the count restarts at 0, so at least two "timber_idle1" clips play
    // before the next one, which then has a chance of 3 in 10.
    if (animation_count > 2 && random_int(1, 10) > 7) {
      animation_count = 0;
      play_pet("timber_idle2", "stand");
    } else {
      play_pet("timber_idle1", "stand");
    }
  } else if (animation_state == "jump_start") {
    play_pet("timber_jump_pose" + std::to_string(random_int(1, 2)), "jump");
  } else if (animation_state == "jump_land") {
    animation_count = 1;
    play_pet("timber_idle1", "stand");
  } else if (animation_state == "jump_fail") {
    death_callback();
  }
}

void Timbercat::add_new_bg_screen() {
  // screen_count counts the screens ever built, not the live ones, so the numbers keep rising
  // after old screens are removed.
  const int k = screen_count + 1;
  auto node = add_game_screen(k);
  // Screen 1 stands at 0, screen 2 at -1440: each is moved up by one full screen within the wood
  // layer.
  node->y = -kScreenHeight * (k - 1);
  // Behind the screens below it: the top branches of a screen stand across
  // the seam, and the next screen's trees and trunk start there.
  layer("wood_layer")->insert(node);
  node->to_back();
  (*items)["bg_screen" + std::to_string(k)] = node;
  screen_count = k;
}

std::shared_ptr<lib_object::DisplayObject> Timbercat::add_game_screen(int k) {
  auto& I = *impl_;
  const auto& s = I.s;
  auto scr = lib_object::new_object();
  // load_bird() reads the screen number back out of this name, so it must be set before the birds
  // are loaded and must end in the number.
  scr->name = "bg_screen" + std::to_string(k);
  TreeScreen entry;
  entry.number = k;
  entry.node = scr;

  // 1. The sky, in the back layer, stacked with the screens.
  auto sky = display::new_rect(layer("back").get(), s.cx, -kScreenHeight * (k - 1) - s.height, s.width, kScreenHeight);
  sky->name = "bg_gradient";
  sky->fill = sky_paint(k);
  (*scr->items)["bg_gradient"] = sky;

  // Adds a picture to the screen's node. Only pieces given a key enter the items table, where
  // tap() finds them again, for example as "branch_7".
  auto image = [&](const std::string& file, float w, float h, float x, float y, const std::string& key = "") {
    auto i = display::new_image(scr.get(), file, w, h);
    i->x = x;
    i->y = y;
    if (!key.empty()) (*scr->items)[key] = i, i->name = key;
    return i;
  };
  // 2. The ground of the first screen.
  if (k == 1) {
    image(img("tc_bottom.png"), s.width, 75, s.cx, s.bottom - 37.5f);
    image(img("tc_mist.png"), s.width, 75, s.cx, s.bottom - 75 - 37.5f);
    image("images/minigames/minigame_basketball/b_hills.png", 704, 33, s.cx, s.bottom - 75 - 16.5f);
  }
  // 3. Clouds.
  const int clouds = random_int(5, 10);
  for (int n = 0; n < clouds; ++n) entry.clouds.push_back(load_cloud(*scr));
  // 4. The background trees, tinted with the sky.
  int tuft = 0;
  for (const auto& t : kTrees) {
    const float x = s.cx + t[0], w = t[1];
    // Four pieces of 360 fill the 1440 of a screen. The half-transparent sky gradient laid over
    // them makes the tree fade into its background.
    for (int j = 0; j < 4; ++j) image(img("tc_tree.png"), w, 360, x, s.bottom - 45 - 180 - 360.f * j);
    auto tint = display::new_rect(scr.get(), x, s.bottom - 45 - 720, w, 1440);
    tint->fill = sky_paint(k);
    tint->alpha = 0.35f;
    if (k == 1) {
      auto g = image(img("tc_grass_" + std::to_string(tuft % 4 + 1) + ".png"), 24, 14, x, s.bottom - 48);
      ++tuft;
      g->anchorY = 1;
    }
  }
  // 5. Birds.
  const int birds = random_int(1, 3);
  for (int n = 0; n < birds; ++n) load_bird(*scr);
  // 6. The trunk.
  for (int j = 0; j < 4; ++j) image(img("tc_trunk.png"), 67, 360, s.cx, s.bottom - 215 - 360.f * j);
  if (k == 1) {
    auto g = image(img("tc_grass_5.png"), 90, 50, s.cx, s.bottom - 35);
    g->anchorY = 0.7f;
  }
  // 7. The heights.
  entry.heights = plan_screen(current_level_def, clock_count);
  auto branch = [&](const std::string& file, const std::string& side, float y, const std::string& key) {
    auto b = image(img(file), 165, 49, side == "right" ? s.cx + 22 : s.cx - 22, y, key);
    // The picture hangs by its right end, at the trunk's edge. A right-hand branch is the same
    // picture mirrored about that end, and animate_branch() later tells the side from the sign of
    // xScale.
    b->anchorX = 1;
    if (side == "right") b->xScale = -1;
    b->fields["side"] = side;
    return b;
  };
  for (int i = 1; i <= kHeights; ++i) {
    const HeightPlan& h = entry.heights[i - 1];
    // Height 24 of one screen lies 60 below height 1 of the next: bottom - 1475 against bottom -
    // 95 - 1440 = bottom - 1535. The spacing is therefore even across the seam.
    const float y = (s.bottom - 35) - kStep * i;
    const std::string n = std::to_string(i);
    branch("tc_branch_" + std::to_string(h.image) + ".png", h.side, y, "branch_" + n);
    if (h.broken) {
      // A broken branch is two pieces. Only "branch_broken_" falls when the pet lands on it;
      // "branch_broken2_" stays at the trunk.
      branch("tc_branch_3_1.png", other_side(h.side), y, "branch_broken2_" + n);
      branch("tc_branch_3_2.png", other_side(h.side), y, "branch_broken_" + n);
    }
    if (h.clock) {
      auto c = add_clock(*scr, "branch_clock_" + n);
      c->x = h.side == "right" ? s.cx + 72 : s.cx - 72;
      c->y = y - 30;
    }
    if (h.hole) {
      const float x = s.cx + h.hole_dx;
      auto sheet = sprite_sheets_def::sheet(sprite_sheets_def::kTreeHoleSheet, sprite_sheets_def::getTreeHoleData());
      const auto& seqs = I.hole_sequences;
      if (!sheet || seqs.size() < 3) {
        debug("the tree-hole sheet or its sequences are missing; no hole at height " + n);
        // The hole is the last thing placed at a height, so skipping on loses nothing else.
        continue;
      }
      auto sp = display::new_sprite(scr.get(), sheet, seqs[h.hole_set - 1]);
      sp->x = x;
      sp->y = y - 27;
      if (x < s.cx) sp->xScale = -1;
      if (!sp->set_sequence("anim" + std::to_string(h.hole_anim)))
        debug("the tree-hole sequence anim" + std::to_string(h.hole_anim) + " is missing");
      sp->play();
      sp->name = "tree_hole_" + n;
      (*scr->items)[sp->name] = sp;
    }
  }
  // This may move the vector's elements, which ends any pointer obtained from screen().
  screens.push_back(std::move(entry));
  return scr;
}

NodePtr Timbercat::add_clock(lib_object::DisplayObject& scr, const std::string& name) {
  auto g = display::new_group(&scr);
  g->name = name;
  // The icon bobs inside the group, so its y is relative and the caller can place the group
  // freely. Hiding the group hides the icon with it.
  auto icon = display::new_image(g.get(), img("tc_icon_time.png"), 23.25f, 27);
  icon->name = "clock_icon";
  (*scr.items)[name] = g;
  std::weak_ptr<display::Node> wi = icon;
  std::weak_ptr<display::Node> ws = scr.shared_from_this();
  // The bob: up 4, down to 2, without end.
  auto bob = std::make_shared<std::function<void(bool)>>();
  *bob = [wi, ws, name, weak_bob = std::weak_ptr<std::function<void(bool)>>(bob)](bool up) {
    auto i = wi.lock();
    auto o = std::static_pointer_cast<lib_object::DisplayObject>(ws.lock());
    // Once the icon or its screen is gone, no further transition starts and the bob ends.
    if (!i || !o) return;
    auto p = to(1350, {{"y", up ? -4.0 : 2.0}}, "inOutSine");
    // The running transition keeps the bob alive; cancelling it ends it.
    p.on_complete = [b = weak_bob.lock(), up](const auto&) {
      if (b) (*b)(!up);
    };
    o->add_transition(name + "_bob", i, p);
  };
  (*bob)(true);
  return g;
}

void Timbercat::pick_up_clock(const NodePtr& clock) {
  std::weak_ptr<display::Node> wc = clock;
  // The clock disappears as the pet arrives, one jump time after the tap. Each pickup has its own
  // timer name, so a quick second pickup does not share a timer with the first.
  add_timer("clock_pick_" + std::to_string(++impl_->serial), kJumpMs, [wc](platform::anim::TimerEvent&) {
    auto c = wc.lock();
    if (!c) return;
    sound("hill_star");
    c->isVisible = false;
  });
}

NodePtr Timbercat::load_cloud(lib_object::DisplayObject& scr) {
  const auto& s = impl_->s;
  static const float sizes[3][2] = {{77, 18}, {39, 15}, {56, 20}};
  const int k = random_int(1, 3);
  auto c = display::new_image(&scr, "images/zorarerar/nature/w_cloud_" + std::to_string(k) + ".png", sizes[k - 1][0],
                              sizes[k - 1][1]);
  c->x = static_cast<float>(random_int(static_cast<int>(s.left) + 100, static_cast<int>(s.right) + 300));
  c->y = s.cy + random_int(-1250, 20);
  c->alpha = 0.75f;
  if (random_int(1, 2) == 2) c->xScale = -1;
  // Points per frame, 0.2 to 0.25 before the frame factor. game_loop() reads the value back and
  // subtracts it, so clouds drift to the left.
  c->fields["speed"] = step_factor() * random_int(200, 250) / 1000.0;
  return c;
}

NodePtr Timbercat::load_bird(lib_object::DisplayObject& scr) {
  auto& I = *impl_;
  if (!I.bird_data_read) {
    I.bird_data_read = true;
    I.bird_data = bird_skeleton();
  }
  if (!I.bird_data) return nullptr;
  Bird b;
  b.skeleton = std::make_shared<sk::Skeleton>(I.bird_data);
  b.skeleton->images_dir = img("bird/");
  const std::string skin = "bird_" + std::to_string(random_int(1, 3));
  if (!b.skeleton->setSkin(skin)) debug("the bird has no skin " + skin);
  b.skeleton->setToSetupPose();
  b.state = std::make_shared<sk::AnimationState>(std::make_shared<sk::AnimationStateData>(I.bird_data));
  const std::string fly = random_int(1, 10) <= 3 ? "fly_2" : "fly_1";
  if (!b.state->setAnimationByName(0, fly, true)) debug("the bird has no clip " + fly);
  b.node = b.skeleton->group();
  b.node->name = "bird";
  scr.insert(b.node);
  const auto& s = I.s;
  b.node->x = s.cx + random_int(-300, 300);
  b.node->y = s.cy + random_int(-1250, 20);
  b.speed = static_cast<float>(step_factor() * random_int(150, 300) / 100.0);
  // The unmirrored picture goes with leftward flight, so a bird with positive speed gets xScale
  // -1. game_loop() flips both together to keep them matched.
  if (random_int(1, 2) == 1) b.speed = -b.speed;
  else b.node->xScale = -1;
  // Poses the bird once now, so it is not shown in its setup pose before the first frame.
  b.state->apply(*b.skeleton);
  b.skeleton->updateWorldTransform();
  const int k = std::stoi(scr.name.substr(std::string("bg_screen").size()));
  I.birds[k].push_back(b);
  return b.node;
}

void Timbercat::game_loop(double now) {
  auto& I = *impl_;
  if (paused) {
    // Forgetting the last time makes dt 0 on the first frame after a pause, so the birds' clips do
    // not leap ahead by its length.
    I.last_frame.reset();
    return;
  }
  // The event's time is in milliseconds and the animation state takes seconds. A clock that steps
  // back counts as no time.
  const double dt = I.last_frame ? std::max(0.0, now - *I.last_frame) / 1000 : 0;
  I.last_frame = now;
  for (auto& scr : screens) {
    for (auto& b : I.birds[scr.number]) {
      b.state->update(static_cast<float>(dt));
      b.state->apply(*b.skeleton);
      b.skeleton->updateWorldTransform();
      b.node->x += b.speed;
      // A bird 75 points past either edge turns round and returns at a new random height.
      if (b.node->x < I.s.left - 75 || b.node->x > I.s.right + 75) {
        b.speed = -b.speed;
        b.node->xScale = -b.node->xScale;
        b.node->y = I.s.cy + random_int(-1250, 20);
      }
    }
    for (auto& c : scr.clouds) c->x -= c->fields.value("speed", 0.0f);
  }
}

bool Timbercat::touch(const display::TouchEvent& e) {
  // The top strip with the interface's bar takes no climbing taps.
  if (e.y < 55) return false;
  // Other phases, and taps during a fall or a pause, do nothing but are still reported as handled.
  if (e.phase == "began" && can_touch && !dying && !paused) tap(e.x);
  return true;
}

// Carries out one whole step of the climb. Position, scroll and score change at once, while the
// visible moves run on as transitions; a good tap therefore reopens can_touch before returning and
// the next one need not wait for the landing. A wrong tap leaves it closed until
// continue_callback().
void Timbercat::tap(float x) {
  auto& I = *impl_;
  const auto& s = I.s;
  TreeScreen* target_screen = nullptr;
  int tree = current_tree, height = current_branch + 1;
  // From height 24 of a screen the climb goes on at height 1 of the next.
  if (height > kHeights) ++tree, height = 1;
  target_screen = screen(tree);
  // Leaves before anything has changed, so a missing screen costs the player nothing.
  if (!target_screen) {
    debug("no screen " + std::to_string(tree) + " to climb onto");
    return;
  }
  // 1.
  can_touch = false;
  sound("timber_jump");
  cancel_transition("scroll_wood");
  cancel_transition("scroll_back");
  cancel_transition("stars_fade");
  // 2, 3.
  const std::string side = x > s.cx ? "right" : "left";
  NodePtr leaving;
  if (current_branch > 0)
    if (TreeScreen* here = screen(current_tree)) leaving = (*here->node->items)["branch_" + std::to_string(current_branch)];
  current_tree = tree;
  current_branch = height;
  // Copied, because the screens vector may grow or shrink further down.
  const HeightPlan plan = target_screen->heights[height - 1];
  auto& titems = *target_screen->node->items;
  const std::string n = std::to_string(height);
  next_branch_obj = titems["branch_" + n];
  current_clock_obj = titems.count("branch_clock_" + n) ? titems["branch_clock_" + n] : nullptr;
  NodePtr breaking = titems.count("branch_broken_" + n) ? titems["branch_broken_" + n] : nullptr;
  // 4.
  const bool wrong = side != plan.side;
  // Three outcomes follow: the good side, a wrong side with a broken branch, and a wrong side with
  // nothing. With the good branch on the left, a right tap is always wrong, and broken only if the
  // plan has a broken branch there.
  const bool broken = wrong && plan.broken;
  auto* u = ui ? ui() : nullptr;
  std::weak_ptr<Timbercat> w = std::static_pointer_cast<Timbercat>(shared_from_this());
  // 5.
  if (side != player_position && I.cat) {
    add_transition("cat_move", I.cat, to(kJumpMs, {{"x", side == "left" ? s.cx - kPetDx : s.cx + kPetDx}}, "outSine"));
    I.cat->xScale = side == "left" ? -1.f : 1.f;
    player_position = side;
  } else if (side != player_position) {
    player_position = side;
  }
  // 6.
  if (broken && u) u->set_progress_bar(std::nullopt);
  // Noted now because the life ends only after the fail clip; death_callback() takes an empty
  // cause to mean that time ran out.
  if (wrong) death_cause = broken ? "broken_branch" : "wrong_side";
  // 7.
  if (plan.hole) sound("timber_owl_" + std::to_string(random_int(1, 3)));
  // 8.
  if (!wrong || broken) {
    if (I.cat) {
      // The hop rises for 187.5 ms and drops for 62.5 ms, 250 in total, so it lands together with
      // the sideways move and the scroll. A broken branch gets the same hop and gives way only on
      // landing.
      auto up = to(kJumpMs * 0.75, {{"y", stand_y() - 20}}, "outSine");
      std::weak_ptr<display::Node> wb = breaking, wn = next_branch_obj;
      up.on_complete = [w, broken, wb, wn](const auto&) {
        auto g = w.lock();
        if (!g || !g->impl_->cat) return;
        auto down = to(kJumpMs * 0.25, {{"y", g->stand_y()}}, "inSine");
        down.on_complete = [w, broken, wb, wn](const auto&) {
          auto g2 = w.lock();
          if (!g2) return;
          if (broken) {
            if (auto b = wb.lock()) g2->animate_branch(b, "branch_fall");
            g2->play_pet("timercat_fail", "jump_fail");
            sound("timber_fall");
          } else {
            if (auto b = wn.lock()) g2->animate_branch(b, "jump_end");
            g2->play_pet("timber_land", "jump_land");
            sound("timber_jump_" + std::to_string(random_int(1, 4)));
          }
        };
        g->add_transition("cat_hop", g->impl_->cat, down);
      };
      add_transition("cat_hop", I.cat, up);
    } else if (broken) {
      if (breaking) animate_branch(breaking, "branch_fall");
      play_pet("timercat_fail", "jump_fail");
    }
  } else {
    // Mended: the hop of a tap just before would land the pet after this fall and the life would never end.
    cancel_transition("cat_hop");
    if (u) u->set_progress_bar(std::nullopt);
    play_pet("timercat_fail", "jump_fail");
    sound("timber_fall");
  }
  // 9.
  if (leaving) animate_branch(leaving, "jump_start");
  // 10.
  auto wood = layer("wood_layer"), back = layer("back");
  const float wood_y = wood->y;
  // The target is added up here and not read from the layer. If a second quick tap cuts the first
  // scroll short at 40, it still heads for 120 and not 100, so the branches stay in line with the
  // pet.
  layer_y += kStep;
  add_transition("scroll_wood", wood, to(kJumpMs, {{"y", layer_y}}, "inOutSine"));
  add_transition("scroll_back", back, to(kJumpMs, {{"y", layer_y}}, "inOutSine"));
  // 11. Measured where the layers stand before this tap's scroll.
  if (!screens.empty() && wood_y + screens.back().node->y > 2 * s.height) add_new_bg_screen();
  // The size check keeps at least one screen alive. The number is saved first, as the front entry
  // is erased below while its birds still have to be found by it.
  if (screens.size() > 1 && wood_y + screens.front().node->y > 5 * s.height) {
    const int k = screens.front().number;
    destroy_item("bg_screen" + std::to_string(k));
    I.birds.erase(k);
    screens.erase(screens.begin());
    // Holds the number of the oldest screen still live, which is one above the screen just
    // removed.
    last_removed = k + 1;
  }
  // 12.
  if (screen_count > 3 && I.stars->alpha < 1)
    add_transition("stars_fade", I.stars, to(500, {{"alpha", std::min(1.0, I.stars->alpha + 0.025)}}));
  // 13.
  if (wrong) return;
  // The score still excludes this tap. The bar starts on the first good one, and a level rises on
  // the tap after a multiple of 25: with 25 points the 26th good tap brings level 2, and level 7
  // comes at 150.
  if (score == 0) {
    if (u) u->set_progress_bar(kTimeLimit);
  } else if (score % 25 == 0 && current_level < kMaxLevel) {
    ++current_level;
    current_level_def = timbercat_levels_def(current_level);
  }
  if (current_clock_obj && current_clock_obj->isVisible) {
    pick_up_clock(current_clock_obj);
    if (u) u->increase_progress(kTimeLimit, 2);
    // The clock sits in the scrolling wood layer and the popup in the player layer, so the
    // position is converted from one to the other. The popup is then pushed 35 points outwards,
    // away from the trunk.
    const auto at = current_clock_obj->local_to_content(0, 0);
    const auto local = layer("player_layer")->content_to_local(at.x, at.y);
    osd::Params p;
    p.text = minigame_parts::text("mng_time_add");
    p.font = minigame_parts::font();
    p.outline = minigame_parts::kPopupOutline;
    p.x = local.x + (local.x > s.cx ? 35 : -35);
    p.y = local.y + 15;
    p.size = 12;
    p.fadeout_delay = 150;
    p.distance = 25;
    p.group = layer("player_layer");
    osd::show(p);
  }
  play_pet("timber_jump", "jump_start");
  ++score;
  if (u) u->set_score_text(score);
  can_touch = true;
}

void Timbercat::animate_branch(const NodePtr& branch, const std::string& kind) {
  if (!branch) return;
  // The branch's address gives each branch its own name for timers and transitions, so several can
  // move at the same time.
  const std::string name = "branch_anim_" + std::to_string(reinterpret_cast<std::uintptr_t>(branch.get()));
  const float sign = branch->xScale < 0 ? -1.f : 1.f;  // a right-hand branch turns the other way
  std::weak_ptr<display::Node> wb = branch;
  std::weak_ptr<Timbercat> w = std::static_pointer_cast<Timbercat>(shared_from_this());
  struct Key {
    double ms;
    double angle;
    const char* easing;
  };
  std::vector<Key> keys;
  if (kind == "jump_start") keys = {{50, -3, nullptr}, {50, 0, nullptr}};
  else if (kind == "jump_end") keys = {{125, -1, "inSine"}, {125, 0, "outSine"}, {125, -0.5, "inSine"}, {125, 0, "outSine"}};
  if (kind == "branch_fall") {
    // The branch gives way 150 ms after the call. One on the left turns by 75 and moves 50 to the
    // left while it drops 200; one on the right turns by -75 and moves to the right.
    add_timer(name, 150, [w, wb, name, sign](platform::anim::TimerEvent&) {
      auto g = w.lock();
      auto b = wb.lock();
      if (!g || !b) return;
      sound("timber_crack");
      g->add_transition(name, b,
                        to(725, {{"rotation", 75 * sign}, {"x", b->x - 50 * sign}, {"y", b->y + 200}}, "outSine"));
    });
    return;
  }
  // Stops a fall that is still waiting on this branch, so it does not start in the middle of the
  // sway.
  cancel_timer(name);
  auto run = std::make_shared<std::function<void(std::size_t)>>();
  *run = [w, wb, name, sign, keys, weak_run = std::weak_ptr<std::function<void(std::size_t)>>(run)](std::size_t i) {
    auto g = w.lock();
    auto b = wb.lock();
    // Also the normal end of the chain: each finished key starts the next until the list runs out.
    // An unknown kind has no keys and so moves nothing.
    if (!g || !b || i >= keys.size()) return;
    auto p = to(keys[i].ms, {{"rotation", keys[i].angle * sign}}, keys[i].easing);
    p.on_complete = [r = weak_run.lock(), i](const auto&) {
      if (r) (*r)(i + 1);
    };
    g->add_transition(name, b, p);
  };
  (*run)(0);
}

void Timbercat::death_callback(const nlohmann::json&) {
  auto* u = ui ? ui() : nullptr;
  // Copied before the check for a second call, because continue_callback() decides by this value
  // whether the pet fell or the time ran out.
  if (u) current_state = u->current_state;
  if (dying) return;
  dying = true;
  if (u) u->set_round_info("death_cause", death_cause.value_or("time"));
  death_cause.reset();
  arcade_parts::show_over(*this, 300, ui);
}

void Timbercat::continue_callback() {
  auto& I = *impl_;
  dying = false;
  auto* u = ui ? ui() : nullptr;
  if (u) {
    u->disable_pause(false);
    u->set_progress_bar(kTimeLimit);
  }
  if (paused) pause_callback();
  // After a fall the pet has to be put back; when the time ran out it is still on its branch and
  // nothing moves. The failed tap had already advanced the height and the scroll, so the climb
  // resumes from there without a point for that height.
  if (current_state != "timer_end") {
    if (next_branch_obj) animate_branch(next_branch_obj, "jump_end");
    play_pet("timber_land", "jump_land");
    // A fall leaves player_position on the wrong side, so the good branch is the opposite one.
    const std::string side = player_position == "right" ? "left" : "right";
    if (I.cat) {
      // A move still running would otherwise carry the pet away from the place set here.
      cancel_transition("cat_move");
      cancel_transition("cat_hop");
      I.cat->x = side == "left" ? I.s.cx - kPetDx : I.s.cx + kPetDx;
      I.cat->xScale = side == "left" ? -1.f : 1.f;
      I.cat->y = stand_y();
    }
    player_position = side;
    // The clock at the height of the fall is taken away without giving any time.
    if (current_clock_obj) current_clock_obj->isVisible = false;
  }
  can_touch = true;
}

void Timbercat::pause_callback() {
  paused = !paused;
  if (!paused) impl_->last_frame.reset();
  pause(paused);
}

void Timbercat::teardown() {
  // Nothing to undo if build() never ran. The listener id and the sound are cleared once released,
  // so a second call does not release them again.
  if (!impl_) return;
  if (impl_->frame_listener) platform::input::bus().remove(impl_->frame_listener);
  impl_->frame_listener = 0;
  if (ambient_sound) platform::audio::stop(*ambient_sound);
  ambient_sound.reset();
  impl_->birds.clear();
}

std::shared_ptr<Timbercat> new_timbercat_minigame(std::function<minigame_lib_ui::MinigameUI*()> ui) {
  return arcade_parts::make_game<Timbercat>("minigame_timbercat", std::move(ui));
}

void register_scene() { arcade_parts::register_game<Timbercat>("minigame_timbercat", new_timbercat_minigame); }

}  // namespace minigame_timbercat
