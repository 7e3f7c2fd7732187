/*
 * Runs a game of bridging gaps with a stick: pressing grows it, lifting the finger drops it, and
 * its length decides whether the hero lands or falls. Control passes through timed callbacks, from
 * touch to grow, release, stick_flat and at_target; a landing goes on through makePlatform and
 * movePlatforms to scroll_end, which opens input again, while a miss leads to death_callback. The
 * flags input_ready, growing, jump_available and walking decide what a touch means at each stage.
 * The last entries of towers and sticks are the tower to reach and the stick in play, so the order
 * of both lists matters. The callbacks hold the game weakly and do nothing once it is gone.
 */
#include "game/minigames/arcade/minigame_stick_hero.hpp"

#include <algorithm>
#include <cmath>

#include "game/core/settings.hpp"
#include "game/core/startup_globals.hpp"
#include "game/minigames/arcade/sprite_sheets_def.hpp"
#include "game/minigames/arcade/arcade_parts.hpp"
#include "game/minigames/minigame_scene_template.hpp"
#include "game/minigames/ui_parts.hpp"
#include "platform/audio/audio.hpp"
#include "platform/display/stage.hpp"
#include "platform/input/event_bus.hpp"
#include "platform/input/touch.hpp"
#include "platform/log/log.hpp"
#include "platform/particles/particles.hpp"
#include "platform/skeleton/reader.hpp"
#include "platform/skeleton/skeleton.hpp"
#include "platform/skeleton/state.hpp"

namespace minigame_stick_hero {

namespace display = platform::display;
namespace particles = platform::particles;
namespace sk = platform::skeleton;
using lib_object::NodePtr;
using minigame_lib_ui::random_int;
using namespace minigame_parts;
using arcade_parts::to;

namespace {

constexpr const char* kFolder = "images/minigames/minigame_stick_hero/";
// The x in the game layer where the hero waits for a new stick. Stick feet, gaps and landing sums
// are measured from here, and movePlatforms scrolls the hero back to it.
constexpr float kHeroX = 80;

// Scales per-frame steps to the frame rate: a 33 ms frame gives 1 and a 16 ms frame 0.5, so twice
// the frames at half the step cover the same distance per second.
double step_factor() { return startup_globals().frame_time > 20 ? 1 : 0.5; }
// Period of the stick's growth timer in milliseconds; without a positive measured frame time it
// falls back to about 15.7, slightly under one frame at 60 per second.
double frame_time() { return startup_globals().frame_time > 0 ? startup_globals().frame_time : 1000.0 / 60 - 1; }

}  // namespace

// Kinds run from 1 to 5, and a number outside that range is clamped to the nearest. In each row
// the last three numbers add up to the first, as in 67 = 4 + 58 + 5; keep that sum when changing a
// row.
const TowerKind& stick_towers(int kind) {
  static const TowerKind kinds[5] = {{67, 4, 58, 5}, {173, 44, 70, 59}, {48, 4, 38, 6}, {100, 15, 73, 12}, {30, 3, 22, 5}};
  return kinds[std::clamp(kind, 1, 5) - 1];
}

// Compares the tip of the fallen stick with the flat top of the next tower; both edges count as
// landing. With a gap of 100, a start_offset of 4 and a top_width of 58, the top spans x 184 to
// 242, so lengths from 104 to 162 land.
std::string stick_result(float length, float gap, int kind) {
  const TowerKind& k = stick_towers(kind);
  const float tip = kHeroX + length, left = kHeroX + gap + k.start_offset;
  if (tip < left) return "short";
  if (tip > left + k.top_width) return "long";
  return "land";
}

// Only a stick that is too short is forgiven, and only while the score is still 0; one that is too
// long costs the round even with the assist on.
bool assist_forgives(const std::string& result, bool assist, int score) {
  return result == "short" && assist && score < 1;
}

// A missing setting means off, and so does a value of another type, such as 1 or "true", which is
// also logged.
bool assist_setting() {
  const nlohmann::json* v = settings::get("minigame_assist");
  if (!v) return false;
  if (v->is_boolean()) return v->get<bool>();
  platform::log::debug("MINIGAME-STICK-HERO", "minigame_assist " + v->dump() + " is not true or false; the assist is off");
  return false;
}

// Takes hero_x as the hero's front edge and accepts three overlapping ranges, so a near miss still
// counts. For a star at 200 that is 32 wide and a hero 60 wide, the front may be anywhere from 164
// to 251: the first and third tests cover 164 to 226, the middle one 214 to 251.
bool star_collected(float star_x, float star_width, float hero_x, float hero_width) {
  const float left = star_x - star_width / 2, right = star_x + star_width / 2;
  const float front = hero_x, middle = hero_x - hero_width / 2;
  return (left <= front + 20 && front <= right) || (left <= middle && middle <= right + 5) ||
         (left - 10 <= front && front <= right + 10);
}

// State made afresh by build, which has to create it before calling the other methods, since they
// dereference it without a check.
struct StickHero::Impl {
  std::shared_ptr<sk::Skeleton> skeleton;
  std::shared_ptr<sk::AnimationState> state;
  NodePtr hero;
  // Empty at the start and after a pause, which makes the next animation step zero long instead of
  // as long as the pause.
  std::optional<double> last_frame;
  std::optional<int> grow_channel;
  std::uint64_t frame_listener = 0, touch_listener = 0;
  NodePtr surface;
  std::vector<NodePtr> clouds, fogs, blocks;
  // Runs parallel to fogs: entry n is the speed of fog n, so the two must be appended to and
  // replaced together.
  std::vector<double> fog_speed;
  // The left and top edges of the visible screen, its size and the sea's horizon line; build
  // overwrites these defaults from the stage metrics.
  float L = 0, T = 0, W = 480, H = 320, horizon = 206;
  int serial = 0;
  // True from movePlatforms to scroll_end. Meanwhile the transitions own the fogs' x, and
  // background_animation must not move them too.
  bool scrolling = false;
};

NodePtr StickHero::hero() const { return impl_->hero; }

// Falls back to 100 when there is no hero or its bounds are empty, so that the star test never
// works with a zero width.
float StickHero::hero_width() const {
  const float w = impl_->hero ? impl_->hero->content_bounds().width() : 0;
  return w > 0 ? w : 100;
}

float StickHero::hero_height() const {
  const float h = impl_->hero ? impl_->hero->content_bounds().height() : 0;
  return h > 0 ? h : 100;
}

// Finds only the newest star, by the current star_index; null when none has been made or items no
// longer holds it.
NodePtr StickHero::star() const {
  auto it = items->find("star_" + std::to_string(star_index));
  return it == items->end() ? nullptr : it->second;
}

// Order matters here: the measures come first because the scenery and towers are placed by them,
// and the hero is loaded before makePlatform, which brings him to the front.
void StickHero::build() {
  impl_ = std::make_shared<Impl>();
  auto& I = *impl_;
  const auto& m = display::stage().metrics();
  I.L = m.screenOriginX;
  I.T = m.screenOriginY;
  // The origin is subtracted for both sides: a content width of 480 with an origin of -40 gives a
  // visible width of 560. Since the layers are shifted by L and T, game coordinates start at 0 on
  // the visible edge.
  I.W = m.contentWidth - 2 * m.screenOriginX;
  I.H = m.contentHeight - 2 * m.screenOriginY;
  for (const char* l : {"screen_group", "cloud_group", "block_group", "background_group", "game_group", "fog_group",
                        "top_group"})
    add_layer(l)->x = I.L;
  for (auto& [k, l] : *layers) l->y = I.T;
  ground = I.H - 100;
  // Caps the stick's growth. Its foot stands at ground + 2, so a full stick ends 12 units below
  // the top of the screen whatever the height; at a height of 320 the cap is 210, above the widest
  // gap of 150.
  longest = I.H - 110;
  I.horizon = I.H - 114;
  auto sg = (*layers)["screen_group"];
  // Covers the visible screen to receive the touches; touch later checks that the finger being
  // lifted has its focus on this node.
  I.surface = display::new_rect(sg.get(), I.W / 2, I.H / 2, I.W, I.H);
  I.surface->name = "stick_touch";
  I.surface->isHitTestable = true;
  auto sky = display::new_image(sg.get(), std::string(kFolder) + "stick_sky.png", I.W, 248);
  sky->anchorY = 0;
  sky->x = I.W / 2;
  auto glow = display::new_image(sg.get(), std::string(kFolder) + "stick_sunshine.png", 201, 201);
  glow->x = I.W / 2 + 150;
  glow->y = I.horizon - 20;
  auto sun = display::new_image(sg.get(), std::string(kFolder) + "stick_sun.png", 126, 126);
  sun->x = glow->x;
  sun->y = glow->y;
  auto sea = display::new_image((*layers)["background_group"].get(), std::string(kFolder) + "stick_sea.png", I.W, 114);
  sea->name = "stick_sea";
  sea->anchorY = 1;
  sea->x = I.W / 2;
  sea->y = I.H;
  const int clouds = random_int(4, 6), fogs = random_int(6, 10);
  for (int n = 0; n < clouds; ++n) new_cloud(n, true);
  for (int n = 0; n < fogs; ++n) new_fog(n, true);
  for (int n = 0; n < 4; ++n) new_block(n, true);
  auto line = display::new_image((*layers)["background_group"].get(), std::string(kFolder) + "stick_horizon.png", I.W, 1);
  line->x = I.W / 2;
  line->y = I.horizon;
  load_player();
  makePlatform();

  init_star_pickup_particles();

  // The surface belongs to the game and its listener is stored with it, so a strong pointer here
  // would form a cycle and keep the game alive.
  std::weak_ptr<StickHero> w = std::static_pointer_cast<StickHero>(shared_from_this());
  I.touch_listener = I.surface->add_touch_listener([w](const display::TouchEvent& e) {
    auto g = w.lock();
    return g ? g->touch(e) : true;
  });
  I.frame_listener = platform::input::bus().add("enterFrame", [w](const nlohmann::json& e) {
    if (auto g = w.lock()) g->frame(e.value("time", 0.0));
    return false;
  });
  lib_object::SoundOptions amb;
  amb.loops = -1;
  play_sound("hero_amb", amb);
}

// The particle type is looked up first because it may remain from an earlier game, while the
// emitter is made on each build and deleted in teardown.
void StickHero::init_star_pickup_particles() {
  if (!particles::find_type("StarPickup")) {
    particles::TypeSettings s;
    s.images = {"images/minigames/minigame_runner/r_particle.png"};
    s.imageWidth = 17;
    s.imageHeight = 20;
    s.alphaStart = 0.9f;
    s.fadeInSpeed = 3;
    s.fadeOutSpeed = -3;
    s.fadeOutDelay = 150;
    s.scaleStart = 0.7f;
    s.scaleVariation = 0.3f;
    s.scaleInSpeed = 0.1f;
    s.scaleMax = 1;
    s.rotationVariation = 360;
    s.rotationChange = 40;
    s.emissionShape = particles::Shape::Disc;
    s.emissionRadius = 20;
    s.lifeTime = 800;
    particles::create_type("StarPickup", std::move(s));
  }
  if (auto em = particles::create_emitter("StarPickupEmmiter", 0, 0, 0, false, false)) {
    (*layers)["top_group"]->insert(em);
    em->attach("StarPickup", 20, 400);
  }
}

// At the start the cloud is appended and spread by slot, so slot 2 falls between x 300 and 450.
// Later it takes over slot n from beyond the right edge, and the caller must already have removed
// the old node.
void StickHero::new_cloud(int n, bool initial) {
  auto& I = *impl_;
  static const float sizes[3][2] = {{87, 52}, {178, 107}, {104, 71}};
  const int k = random_int(1, 3);
  auto c = display::new_image((*layers)["cloud_group"].get(), std::string(kFolder) + "stick_cloud_" + std::to_string(k) + ".png",
                              sizes[k - 1][0], sizes[k - 1][1]);
  c->anchorY = 1;
  c->y = I.horizon + random_int(0, 20);
  c->x = initial ? random_int(0, 150) + 150.f * n : I.W + random_int(100, 300);
  if (random_int(1, 2) == 2) c->xScale = -1;
  if (initial) I.clouds.push_back(c);
  else I.clouds[n] = c;
}

void StickHero::new_fog(int n, bool initial) {
  auto& I = *impl_;
  static const float sizes[3][2] = {{280, 40}, {500, 40}, {320, 30}};
  const int k = random_int(1, 3);
  auto f = display::new_image((*layers)["fog_group"].get(), std::string(kFolder) + "stick_fog_" + std::to_string(k) + ".png",
                              sizes[k - 1][0], sizes[k - 1][1]);
  f->y = I.horizon + random_int(40, 100);
  f->x = initial ? random_int(0, 150) + 150.f * n : I.W + random_int(100, 300);
  if (random_int(1, 2) == 2) f->xScale = -1;
  // Gives 0.2 to 0.6 units a frame at a step factor of 1, and half that at 0.5. The speed is drawn
  // once per fog and kept until the fog is replaced.
  const double speed = step_factor() * random_int(40, 120) / 200.0;
  if (initial) I.fogs.push_back(f), I.fog_speed.push_back(speed);
  else I.fogs[n] = f, I.fog_speed[n] = speed;
}

// Unlike clouds and fogs, blocks do not drift between scrolls; they move only in movePlatforms and
// are replaced in scroll_end.
void StickHero::new_block(int n, bool initial) {
  auto& I = *impl_;
  static const float sizes[4][2] = {{137, 25}, {65, 18}, {73, 25}, {55, 15}};
  const int k = random_int(1, 4);
  auto b = display::new_image((*layers)["block_group"].get(), std::string(kFolder) + "stick_block_" + std::to_string(k) + ".png",
                              sizes[k - 1][0], sizes[k - 1][1]);
  b->anchorY = 1;
  b->y = I.horizon;
  b->x = initial ? random_int(0, 120) + 120.f * n : I.W + random_int(100, 300);
  if (random_int(1, 2) == 2) b->xScale = -1;
  if (initial) I.blocks.push_back(b);
  else I.blocks[n] = b;
}

void StickHero::background_animation() {
  auto& I = *impl_;
  if (!background_running) return;
  // At a step factor of 0.5 this is 0.0375 a frame, or 2.25 units a second at 60 frames; a factor
  // of 1 at 30 frames comes to the same.
  const double cloud_step = step_factor() * 75 / 1000;
  for (std::size_t n = 0; n < I.clouds.size(); ++n) {
    I.clouds[n]->x -= static_cast<float>(cloud_step);
    if (I.clouds[n]->x <= -100) {
      I.clouds[n]->remove_self();
      new_cloud(static_cast<int>(n), false);
    }
  }
  if (I.scrolling) return;
  for (std::size_t n = 0; n < I.fogs.size(); ++n) {
    I.fogs[n]->x -= static_cast<float>(I.fog_speed[n]);
    if (I.fogs[n]->x <= -150) {
      I.fogs[n]->remove_self();
      new_fog(static_cast<int>(n), false);
    }
  }
}

// When the skeleton cannot be read, a still picture takes the hero's place and I.state stays null.
// The frame and animation code test for that, so the game plays on without animation.
void StickHero::load_player() {
  auto& I = *impl_;
  auto gg = (*layers)["game_group"];
  sk::SkeletonJson reader(0.25f);
  auto data = reader.readSkeletonDataModule("images.minigames.minigame_stick_hero.stick_hero_skeleton");
  if (!data) {
    platform::log::debug("MINIGAME-STICK-HERO", "the hero's skeleton module stick_hero_skeleton could not be read; a picture stands in");
    auto g = display::new_group(gg.get());
    auto img = display::new_image(g.get(), std::string(kFolder) + "c_mini/ninja.png", 60, 80);
    img->anchorY = 1;
    I.hero = g;
  } else {
    I.skeleton = std::make_shared<sk::Skeleton>(data);
    I.skeleton->images_dir = std::string(kFolder) + "c_mini/";
    I.hero = I.skeleton->group();
    gg->insert(I.hero);
    I.state = std::make_shared<sk::AnimationState>(std::make_shared<sk::AnimationStateData>(data));
    I.state->onEvent = [](int, const sk::Event& e) {
      if (e.name() == "step") sound("hero_step");
    };
  }
  I.hero->name = "stick_hero";
  I.hero->x = kHeroX;
  I.hero->y = ground;
  (*items)["hero"] = I.hero;
  set_ninja_ani("ninja_idle");
}

void StickHero::set_ninja_ani(const std::string& name) {
  auto& I = *impl_;
  if (!I.state) return;
  // Clears what the previous animation left on the bones, since a new one moves only the bones it
  // has keys for.
  I.skeleton->setToSetupPose();
  if (!I.state->setAnimationByName(0, name, true))
    platform::log::debug("MINIGAME-STICK-HERO", "the hero has no animation " + name);
  if (I.hero) I.hero->fields["animation"] = name;
}

// The event time is in milliseconds and the skeleton wants seconds, and a clock that steps back
// counts as zero. The pose must be updated, then applied, and only then turned into world
// transforms.
void StickHero::frame(double now) {
  auto& I = *impl_;
  if (paused) return;
  if (I.state) {
    const double dt = I.last_frame ? std::max(0.0, now - *I.last_frame) / 1000 : 0;
    I.state->update(static_cast<float>(dt));
    I.state->apply(*I.skeleton);
    I.skeleton->updateWorldTransform();
  }
  I.last_frame = now;
  background_animation();
}

// The first call sets out the starting tower and its neighbour without a scroll. Later calls put
// one new tower beyond the right edge and let movePlatforms bring it in, so input stays closed
// until scroll_end.
void StickHero::makePlatform() {
  auto& I = *impl_;
  auto gg = (*layers)["game_group"];
  auto make = [&](int kind, float x) {
    const TowerKind& k = stick_towers(kind);
    auto t = display::new_image(gg.get(), std::string(kFolder) + "stick_tower_" + std::to_string(kind) + ".png", k.width, 164);
    t->anchorX = 0;
    t->anchorY = 0;
    t->x = x;
    t->y = ground - 7;
    t->name = "stick_tower_" + std::to_string(++towers_made);
    t->fields["kind"] = kind;
    Tower tw{t, kind, 0};
    return tw;
  };
  const int limited[3] = {1, 2, 4};
  // Counted by towers made, not by the list: old towers leave the list once they scroll off.
  auto draw_kind = [&] { return towers_made < 4 ? limited[random_int(0, 2)] : random_int(1, 5); };
  if (first_tower) {
    const TowerKind& k4 = stick_towers(4);
    // Places the tower so that the middle of its top lies under the hero's starting x.
    towers.push_back(make(4, kHeroX - (k4.start_offset + k4.top_width / 2)));
    const float gap = static_cast<float>(random_int(60, 150));
    Tower next = make(draw_kind(), kHeroX + gap);
    next.gap = gap;
    towers.push_back(next);
    first_tower = false;
    I.hero->to_front();
    return;
  }
  const float gap = static_cast<float>(random_int(60, 150));
  const int kind = draw_kind();
  Tower next = make(kind, I.W + 140);
  // The gap is stored because the node's x is only a starting point off screen here; the landing
  // test and the star's position rely on the gap, not on that x.
  next.gap = gap;
  towers.push_back(next);
  I.hero->to_front();
  movePlatforms(next);
}

// Shifts the game layer left by the distance the hero walked, him included. If he stands at 240
// the shift is 160: he returns to 80 and a tower at 100 goes to -60. The new tower instead slides
// to 80 plus its gap. Blocks move by just 10 and fogs by 100, which gives a sense of depth.
void StickHero::movePlatforms(const Tower& next) {
  auto& I = *impl_;
  const float shift = I.hero->x - kHeroX;
  I.scrolling = true;
  auto gg = (*layers)["game_group"];
  std::weak_ptr<StickHero> w = std::static_pointer_cast<StickHero>(shared_from_this());
  struct Move {
    std::string name;
    NodePtr node;
    platform::anim::TransitionParams params;
  };
  std::vector<Move> moves;
  for (auto& child : gg->children()) {
    const float target = child == next.node ? kHeroX + next.gap : child->x - shift;
    moves.push_back({"game_group_" + std::to_string(++I.serial), child, to(500, {{"x", target}})});
  }
  for (auto& b : I.blocks) moves.push_back({"block_trans_" + std::to_string(++I.serial), b, to(500, {{"x", b->x - 10}})});
  for (auto& f : I.fogs) moves.push_back({"fog_trans_" + std::to_string(++I.serial), f, to(500, {{"x", f->x - 100}})});
  // The scroll ends with the last of its moves, made last and so finished
  // after all the others in the same frame.
  moves.back().params.on_complete = [w](const auto&) {
    if (auto g = w.lock()) g->scroll_end();
  };
  for (auto& m : moves) add_transition(m.name, m.node, m.params);
}

void StickHero::scroll_end() {
  auto& J = *impl_;
  J.scrolling = false;
  for (std::size_t n = 0; n < J.blocks.size(); ++n)
    if (J.blocks[n]->x <= -100) J.blocks[n]->remove_self(), new_block(static_cast<int>(n), false);
  for (std::size_t n = 0; n < J.fogs.size(); ++n)
    if (J.fogs[n]->x <= -150) J.fogs[n]->remove_self(), new_fog(static_cast<int>(n), false);
  bool star_added = false;
  // Draws of 61 to 100 bring a star, roughly two scrolls in five.
  if (random_int(0, 100) > 60 && towers.size() >= 2) {
    const Tower& here = towers[towers.size() - 2];
    const Tower& there = towers.back();
    const TowerKind& hk = stick_towers(here.kind);
    const TowerKind& tk = stick_towers(there.kind);
    // Halves the space between the two tower tops. A hero who landed stands 8 short of his tower's
    // edge, so a is 88 after the scroll; with a gap of 100 and a start_offset of 4, b is 184 and
    // the star hangs at 136.
    const float a = here.node->x + hk.start_offset + hk.top_width, b = kHeroX + there.gap + tk.start_offset;
    new_star((a + b) / 2);
    star_added = true;
  }
  // At most one object a scroll: the rearmost of the game layer (a star,
  // a tower or a stick) once it lies wholly off the left edge.
  if (!star_added) remove_rearmost();
  // Set last, so no stick can be started until the towers are at rest.
  input_ready = true;
}

void StickHero::remove_rearmost() {
  auto gg = (*layers)["game_group"];
  NodePtr rear;
  for (const auto& c : gg->children())
    if (c) {
      rear = c;
      break;
    }
  // Bounds are in screen coordinates, hence the comparison with L rather than 0. The hero is never
  // removed, even if he is the rearmost.
  if (!rear || rear == hero() || rear->content_bounds().xMax >= impl_->L) return;
  if (rear->fields.value("name", "") == "star") {
    destroy_item(rear->name);
    return;
  }
  // The node has to leave the lists as well as the screen, because other methods find the current
  // tower and stick by position from the end.
  std::erase_if(towers, [&](const Tower& t) { return t.node == rear; });
  std::erase(sticks, rear);
  rear->remove_self();
}

void StickHero::new_star(float x) {
  ++star_index;
  auto sheet = sprite_sheets_def::sheet(sprite_sheets_def::kStarSheet, sprite_sheets_def::getStarSpriteSheetData());
  std::vector<int> frames = {1, 2, 3, 4, 5, 6, 7};
  // The seven pictures of the sheet are followed by 21 repeats of the first, so the star rests for
  // three quarters of its 28-frame cycle.
  frames.insert(frames.end(), 21, 1);
  NodePtr s;
  if (sheet) {
    auto sp = display::new_sprite((*layers)["game_group"].get(), sheet, {{"play", frames, 1950, 0}});
    sp->play();
    s = sp;
  } else {
    s = display::new_image((*layers)["game_group"].get(), sprite_sheets_def::kStarSheet, 32, 32);
  }
  s->name = "star_" + std::to_string(star_index);
  // The field is the same for every star and is what remove_rearmost tests; the node's own name
  // carries the number and is its key in items.
  s->fields["name"] = "star";
  s->fields["index"] = star_index;
  s->x = x;
  s->y = ground - 80;
  s->alpha = 0;
  s->to_back();
  (*items)[s->name] = s;
  add_transition("star_trans_" + std::to_string(star_index), s, to(250, {{"alpha", 1}}));
}

bool StickHero::touch(const display::TouchEvent& e) {
  if (paused) return true;
  auto& I = *impl_;
  if (e.phase == "began") {
    // Mended: a second finger while one stick grows starts no second stick.
    if (input_ready && !growing) grow(e);
    else if (!input_ready && jump_available) jump();
  } else if ((e.phase == "ended" || e.phase == "cancelled") && growing && platform::input::focus(e.id) == I.surface) {
    // A touch the system cancels releases the stick as a lifted finger does.
    release(e.id);
  }
  return true;
}

// The stick is anchored at its lower right corner on kHeroX, so turning it by 90 degrees lays it
// over the gap with its tip at kHeroX plus its length, just as stick_result assumes.
void StickHero::grow(const display::TouchEvent& e) {
  auto& I = *impl_;
  jump_available = true;
  growing = true;
  platform::input::set_focus(I.surface, e.id);
  auto stick = display::new_image((*layers)["game_group"].get(), std::string(kFolder) + "stick_gr.png", 3, 4);
  stick->name = "stick";
  stick->anchorX = 1;
  stick->anchorY = 1;
  stick->x = kHeroX;
  stick->y = ground + 2;
  // Matches the picture's height of 4, because yScale is the length divided by 4: a length of 104
  // needs a scale of 26. At a step factor of 0.5 the stick gains 2 a tick and gets there in 50
  // ticks.
  stick->fields["length"] = 4;
  sticks.push_back(stick);
  I.grow_channel = sound("hero_grow");
  set_ninja_ani("ninja_grow");
  std::weak_ptr<StickHero> w = std::static_pointer_cast<StickHero>(shared_from_this());
  add_timer("plank_timer", frame_time(),
            [w](platform::anim::TimerEvent&) {
              auto g = w.lock();
              if (!g || g->sticks.empty()) return;
              auto s = g->sticks.back();
              float len = s->fields.value("length", 4.f);
              if (len < g->longest) {
                len = std::min(g->longest, len + static_cast<float>(4 * step_factor()));
                s->fields["length"] = len;
                s->yScale = len / 4;
              } else {
                g->stop_grow_sound();
              }
            },
            0);
}

// May be called repeatedly, as the growth timer does on each tick at full length: the channel is
// forgotten after the first stop, so a later call cannot stop another sound that has taken it
// over.
void StickHero::stop_grow_sound() {
  if (impl_->grow_channel) platform::audio::stop(*impl_->grow_channel);
  impl_->grow_channel.reset();
}

void StickHero::release(std::int64_t id) {
  platform::input::set_focus(nullptr, id);
  growing = false;
  stop_grow_sound();
  cancel_timer("plank_timer");
  // With input closed and jump_available still true from grow, a new touch now means a jump, both
  // while the stick falls and while the hero walks.
  input_ready = false;
  sound("hero_squeak");
  auto stick = sticks.back();
  auto p = to(500, {{"rotation", 90}}, "inQuad");
  std::weak_ptr<StickHero> w = std::static_pointer_cast<StickHero>(shared_from_this());
  p.on_complete = [w](const auto&) {
    if (auto g = w.lock()) g->stick_flat();
  };
  add_transition("plank_trans", stick, p);
}

// Decides the outcome before the hero takes a step; the result then travels with the walk's
// callback to at_target, so the walk and its ending cannot disagree.
void StickHero::stick_flat() {
  sound("hero_on_stone");
  set_ninja_ani("ninja_walk");
  walking = true;
  const Tower& next = towers.back();
  auto stick = sticks.back();
  const float length = stick->fields.value("length", 4.f);
  const std::string result = stick_result(length, next.gap, next.kind);
  std::weak_ptr<StickHero> w = std::static_pointer_cast<StickHero>(shared_from_this());
  // A forgiven stick swings on down, fades and is dropped from the list, and the player tries the
  // same gap again. The hero never leaves his tower, and input opens only after the fade.
  if (assist_forgives(result, assist_setting(), score)) {
    set_ninja_ani("ninja_idle");
    walking = false;
    jump_available = false;
    add_timer("plank_timer", 3 * frame_time(), [w](platform::anim::TimerEvent&) {
      auto g = w.lock();
      if (!g) return;
      auto s = g->sticks.back();
      auto turn = to(300, {{"rotation", 180}}, "inQuad");
      std::weak_ptr<display::Node> ws = s;
      turn.on_complete = [w, ws](const auto&) {
        auto g2 = w.lock();
        auto s2 = ws.lock();
        if (!g2 || !s2) return;
        auto fade = to(200, {{"alpha", 0}});
        fade.on_complete = [w, ws](const auto&) {
          auto g3 = w.lock();
          auto s3 = ws.lock();
          if (!g3) return;
          if (s3) {
            g3->sticks.erase(std::remove(g3->sticks.begin(), g3->sticks.end(), s3), g3->sticks.end());
            s3->remove_self();
          }
          g3->input_ready = true;
        };
        g2->add_transition("plank_trans", s2, fade);
      };
      g->add_transition("plank_trans", s, turn);
    });
    return;
  }
  const TowerKind& k = stick_towers(next.kind);
  // A landing ends 8 units short of the top's far edge; a miss ends at the stick's tip. With a gap
  // of 100, a start_offset of 4 and a top_width of 58 the target is 234, reached in 702 ms, as the
  // time is three times the target's x.
  const float target = result == "land" ? kHeroX + next.gap + k.start_offset + k.top_width - 8 : kHeroX + length;
  auto p = to(target * 3, {{"x", target}});
  p.on_complete = [w, result](const auto&) {
    if (auto g = w.lock()) g->at_target(result);
  };
  add_transition("player_trans", hero(), p);
}

// After a landing, input stays closed until the scroll started by makePlatform ends. After a miss
// the hero drops by his own height past the bottom edge, and only then does death_callback run.
void StickHero::at_target(const std::string& result) {
  set_ninja_ani("ninja_idle");
  walking = false;
  jump_available = false;
  auto* u = ui ? ui() : nullptr;
  if (result == "land") {
    ++score;
    if (u) u->set_score_text(score);
    makePlatform();
    return;
  }
  sound("hero_fall");
  if (u) u->set_round_info("death_cause", result == "short" ? "stick_short" : "stick_long");
  std::weak_ptr<StickHero> w = std::static_pointer_cast<StickHero>(shared_from_this());
  auto fall = to(400, {{"y", impl_->H + hero_height()}}, "inQuad");
  fall.on_complete = [w](const auto&) {
    if (auto g = w.lock()) g->death_callback();
  };
  add_transition("player_trans", hero(), fall);
  add_transition("plank_trans", sticks.back(), to(300, {{"rotation", 180}}, "inQuad"));
}

// One jump per stick, since only grow sets jump_available again. It takes 125 ms up, a wait of 25
// and 75 down, and moves y alone under its own transition name, so the walk along x continues
// beneath it.
void StickHero::jump() {
  jump_available = false;
  sound("hero_jump");
  set_ninja_ani("ninja_jump");
  auto h = hero();
  std::weak_ptr<StickHero> w = std::static_pointer_cast<StickHero>(shared_from_this());
  auto up = to(125, {{"y", ground - 60}}, "outSine");
  up.on_complete = [w](const auto&) {
    auto g = w.lock();
    if (!g) return;
    // The star is tested once, at the top of the jump, against the x the walk has reached by then.
    // Its point goes into the same score as landings.
    if (auto s = g->star()) {
      const float sw = s->content_bounds().width();
      if (star_collected(s->x, sw > 0 ? sw : 32, g->hero()->x, g->hero_width())) {
        sound("hero_star");
        if (auto em = particles::find_emitter("StarPickupEmmiter")) {
          em->x = s->x;
          em->y = s->y;
          em->start();
        }
        ++g->score;
        // The popup is placed on the screen; the game's layers start at its left and top edges.
        if (auto* u = g->ui ? g->ui() : nullptr)
          u->set_score_text(g->score, {{"inc_score", 1}, {"x", s->x + 15 + g->impl_->L}, {"y", s->y - 5 + g->impl_->T},
                                       {"fade", 150}, {"size", 15}, {"distance", 15}});
        g->destroy_item(s->name);
      }
    }
    g->add_timer("jump_wait_timer", 25, [w](platform::anim::TimerEvent&) {
      auto g2 = w.lock();
      if (!g2) return;
      auto down = to(75, {{"y", g2->ground}}, "inSine");
      down.on_complete = [w](const auto&) {
        // Reads walking at touchdown, not at take-off, because the hero may have started or
        // finished his walk while in the air.
        if (auto g3 = w.lock()) g3->set_ninja_ani(g3->walking ? "ninja_walk" : "ninja_idle");
      };
      g2->add_transition("jump_trans", g2->hero(), down);
    });
  };
  add_transition("jump_trans", h, up);
}

void StickHero::death_callback(const nlohmann::json&) {
  background_running = false;
  if (auto* u = ui ? ui() : nullptr) u->disable_pause(true);
  std::weak_ptr<StickHero> w = std::static_pointer_cast<StickHero>(shared_from_this());
  // The game pauses itself before the interface decides.
  arcade_parts::show_over(*this, 500, ui, [w] {
    if (auto g = w.lock()) g->pause_callback();
    particles::wake();
  });
}

// Puts the hero back on the tower before the gap he missed. The fall must be cancelled first, or
// it would go on pulling him down from the restored position.
void StickHero::continue_callback() {
  if (!sticks.empty()) sticks.back()->isVisible = false;
  if (auto* u = ui ? ui() : nullptr) u->disable_pause(false);
  cancel_transition("player_trans");
  auto h = hero();
  if (towers.size() >= 2) {
    const Tower& here = towers[towers.size() - 2];
    const TowerKind& k = stick_towers(here.kind);
    // If the starting tower is still in its first place and nothing has been scored, he returns to
    // the middle of its top; otherwise he stands 8 units from its far edge, where a landing would
    // have left him.
    h->x = towers.size() == 2 && score == 0 && here.kind == 4 && std::fabs(here.node->x + k.start_offset + k.top_width / 2 - kHeroX) < 0.5f
               ? kHeroX
               : here.node->x + k.start_offset + k.top_width - 8;
  }
  h->y = ground;
  background_running = true;
  // pause_callback is a toggle, so it is called only when the game is paused; otherwise this would
  // pause it.
  if (paused) pause_callback();
  input_ready = true;
}

// Switches between paused and running. Pausing during growth stops the timer and gives up the
// finger but leaves growing set; held_at_pause then makes the resume drop the stick at the length
// it had reached.
void StickHero::pause_callback() {
  auto& I = *impl_;
  if (!paused) {
    if (growing) {
      cancel_timer("plank_timer");
      platform::input::set_focus(nullptr, -1);
      held_at_pause = true;
    }
    paused = true;
    background_running = false;
    pause(true);
  } else {
    paused = false;
    background_running = true;
    I.last_frame.reset();
    pause(false);
    if (held_at_pause) {
      held_at_pause = false;
      // Follows pause(false), so that the stick's fall begins in a running game.
      release(-1);
    }
  }
}

// The frame listener sits on a shared event bus that outlives the game and must be taken off by
// hand. The checks on impl_ allow a call before build has run.
void StickHero::teardown() {
  if (impl_ && impl_->frame_listener) platform::input::bus().remove(impl_->frame_listener);
  if (impl_) stop_grow_sound();
  cancel_sound();
  particles::delete_emitter("StarPickupEmmiter");
}

std::shared_ptr<StickHero> new_stick_hero_minigame(std::function<minigame_lib_ui::MinigameUI*()> ui) {
  return arcade_parts::make_game<StickHero>("minigame_stick_hero", std::move(ui));
}

void register_scene() {
  arcade_parts::register_game<StickHero>("minigame_stick_hero", new_stick_hero_minigame);
}

}  // namespace minigame_stick_hero
