/*
 * Runs a jumping game in which a pet rides a spinning planet and a touch makes it leap towards the
 * next one. build fills pools of hidden pictures, seats the pet through the first add_level and
 * hooks up touch and frame events. Later add_level calls slide old bodies off to the left and
 * either turn a waiting pair or bring in a new group; slide_done then allows the next jump, while
 * move_bg_layer counts the steps and finally calls complete_game. Bodies borrow pictures through
 * take, with isVisible as the in-use mark, and return them in hand_back when destroyed.
 */
#include "game/minigames/dream/minigame_sweet_dreams.hpp"

#include <algorithm>
#include <cmath>

#include "game/audio/sounds.hpp"
#include "game/core/config.hpp"
#include "game/display/sprite_sheets_def.hpp"
#include "game/display/ui_effects.hpp"
#include "game/display/utils_screen.hpp"
#include "game/minigames/minigame_scene_template.hpp"
#include "game/minigames/ui_parts.hpp"
#include "game/ui/toggle_button.hpp"
#include "platform/audio/audio.hpp"
#include "platform/display/shapes.hpp"
#include "platform/display/stage.hpp"
#include "platform/display/texture.hpp"
#include "platform/log/log.hpp"
#include "platform/particles/particles.hpp"

namespace minigame_sweet_dreams {

namespace {

namespace pd = platform::display;
namespace pm = platform::math;
using minigame_lib_ui::random_int;
using platform::anim::TransitionParams;

const std::string kFolder = "images/minigames/minigame_sweet_dreams/";
const std::string kRecycle = "images/minigames/recycle/";

void debug(const std::string& message) { platform::log::debug("MINIGAME-SWEET-DREAMS", message); }

NodePtr image(pd::Node* parent, const std::string& file, float w, float h, float x = 0, float y = 0) {
  auto img = pd::new_image(parent, file, w, h);
  img->x = x;
  img->y = y;
  return img;
}

// Times are in milliseconds and props are end values, not offsets. A caller that wants a relative
// shift adds the present value itself, as slide_out does with x - W.
TransitionParams move(double ms, std::vector<std::pair<std::string, double>> props, const char* easing = "inOutSine") {
  TransitionParams t;
  t.time = ms;
  t.easing = easing;
  t.props = std::move(props);
  return t;
}

// lo and hi count steps, so rnd(65, 100, 0.01) gives 0.65 to 1.00 in hundredths.
double rnd(int lo, int hi, double step) { return random_int(lo, hi) * step; }

// The order is tied to planet_color_index, which runs from 1 to 4: new_planet reads entry index -
// 1 here, and burst_images picks the pieces for the same number. A reordering has to be made in
// both places.
const char* kColours[] = {"bubble_blue.png", "bubble_orange.png", "bubble_turkiz.png", "bubble_yellow.png"};

struct Animal {
  const char* file;
  float w, h;
};
// new_planet picks a row with random_int(0, 3), so that range must follow when a row is added or
// removed.
const Animal kAnimals[] = {{"bear.png", 72, 77.4f}, {"dinosaur.png", 86.1f, 68.6f}, {"dog.png", 60.5f, 82.5f},
                           {"pony.png", 98.7f, 70.7f}};

// Takes the 1-based planet_color_index; 1 and any number outside 2 to 4 use the default set. Each
// case returns three paths, colour 2 by repeating its single picture.
std::vector<std::string> burst_images(int colour) {
  switch (colour) {
    case 2: {
      const std::string f = "images/minigames/minigame_pop_balloons/pb_balloon9_particle1.png";
      return {f, f, f};
    }
    case 3:
      return {kRecycle + "balloon4_particle1.png", kRecycle + "balloon4_particle2.png", kRecycle + "balloon4_particle3.png"};
    case 4:
      return {kRecycle + "balloon3_particle1.png", kRecycle + "balloon3_particle2.png", kRecycle + "balloon3_particle3.png"};
    default:
      return {kRecycle + "balloon1_particle1.png", kRecycle + "balloon1_particle2.png", kRecycle + "balloon1_particle3.png"};
  }
}

struct PoolDef {
  const char* name;
  int count;
};
// The names are the keys used by take and get_item_index, and preload_planet_parts chooses what to
// build by name. A name without a branch there ends up in the sprite branch and gets the sparkle
// sheet. Counts above 36 would outrun the search in probe_pool.
const PoolDef kPools[] = {{"planets", 5},  {"shines", 5},  {"clocks", 5},   {"black_hole_multipy", 2},
                          {"black_hole_sprite", 2}, {"stars", 35}, {"sparkles", 10}};

// A star that pops in after its wait: to 1.25 in 120 ms, then 1 in 80 ms.
void pop_in(DisplayObject& owner, const std::string& key, const NodePtr& star, double wait) {
  star->xScale = star->yScale = 0.001f;
  // Held weakly, so a pop still waiting to finish does not keep a destroyed owner alive.
  std::weak_ptr<pd::Node> wo = owner.shared_from_this();
  auto up = move(120, {{"xScale", 1.25}, {"yScale", 1.25}}, "");
  // The wait may come in negative: new_dark_hole asks for -150 + 125 = -25 for its first star,
  // which then starts at once.
  up.delay = std::max(0.0, wait);
  up.on_complete = [wo, key, star](const auto&) {
    if (auto o = std::static_pointer_cast<DisplayObject>(wo.lock()))
      o->add_transition(key, star, move(80, {{"xScale", 1}, {"yScale", 1}}, ""));
  };
  owner.add_transition(key, star, up);
}

}  // namespace

// --- tables -------------------------------------------------------------------------------------------

double frame_factor(int fps) { return fps == 60 ? 1.0 : 1.5; }

// r is a draw from 1 to 10, and the hole is tested before the pair because its range lies on top.
// At level 10, 9 and 10 give a hole, 8 a pair and 1 to 7 a single planet; from level 25 on, 6 to
// 10 give a hole, 5 a pair and 1 to 4 a single.
GroupKind group_kind(int level, int r) {
  if (level <= 4) return GroupKind::Single;
  if (level <= 8) return r >= 8 ? GroupKind::Pair : GroupKind::Single;
  int hole, pair;  // the lowest draws of a hole and of a pair
  if (level <= 12) hole = 9, pair = 8;
  else if (level <= 18) hole = 8, pair = 6;
  else if (level <= 24) hole = 7, pair = 6;
  else hole = 6, pair = 5;
  if (r >= hole) return GroupKind::HoleAndPlanet;
  return r >= pair ? GroupKind::Pair : GroupKind::Single;
}

// s is a draw from 1 to 10. The tests go from the highest level down, so the first match is the
// right band: no explosions up to level 5, one draw in ten at levels 6 to 8, then two, three and
// four in ten, and five in ten from level 25.
bool explodes(int level, int s) {
  if (level >= 25) return s >= 6;
  if (level >= 19) return s >= 7;
  if (level >= 13) return s >= 8;
  if (level >= 9) return s >= 9;
  if (level >= 6) return s == 10;
  return false;
}

// Integer division makes steps of eight levels: 1 to 8 give the first value, 9 to 16 five more, 17
// to 24 ten more. Levels below 1 count as 1.
int landing_value(int level) { return kFirstLandingValue + 5 * ((std::max(level, 1) - 1) / 8); }

// Milliseconds for one full turn. Planet 2 gets 3940 plus jitter, and the floor of 1500 takes over
// from index 84, where the formula gives 1480. The jitter is added after the floor, so a result
// can still lie below 1500.
double spin_time(int index, int jitter) {
  if (index == 1) return 7500;
  return std::max(1500.0, 4000.0 - 30.0 * index) + jitter;
}

// i runs from 1 to n, starting from the point straight above the centre. With n = 6 the stars sit
// at 60, 120 and so on up to 360 degrees, which is the top again.
Point ring_position(int i, int n, double scale) {
  return pm::rotate_about({0, -80 * scale}, {0, 0}, i * 360.0 / n);
}

// Spaces n points 25 units apart along the line, centred on its midpoint. For n = 3 the offsets
// are -25, 0 and 25; for n = 4 they are -37.5, -12.5, 12.5 and 37.5. Higher i lies nearer to the
// end point.
Point line_position(Point from, Point to, int i, int n) {
  const double dx = to.x - from.x, dy = to.y - from.y, len = std::hypot(dx, dy);
  const Point mid{(from.x + to.x) / 2, (from.y + to.y) / 2};
  // Equal end points have no direction, and the division by len below would fail, so all points
  // fall on the midpoint.
  if (len <= 0) return mid;
  const double k = (i - 0.5 - n / 2.0) * 25 / len;
  return {mid.x + k * dx, mid.y + k * dy};
}

// The last star comes first: with n = 3 the waits are 300, 175 and 50 ms. On a line of stars this
// means they appear from the pet's side outwards.
double pop_in_wait(int i, int n) { return 50 + 125.0 * (n - i); }

// Overlap of two boxes: the star's reaches 10 to each side of its point, the pet's 15 to the left
// and right, 40 up and 5 down. Boxes that merely touch do not count, as the comparisons are
// strict.
bool picks_up(double sx, double sy, double px, double py) {
  return sx + 10 > px - 15 && sx - 10 < px + 15 && sy + 10 > py - 40 && sy - 10 < py + 5;
}

// Indices are 1-based, and 0 is returned just for an empty pool. The search steps before it tests,
// so the start slot itself is looked at last: with n = 5 and start 5, slot 1 is tried first.
int probe_pool(const std::vector<bool>& in_use, int start) {
  const int n = static_cast<int>(in_use.size());
  if (n == 0) return 0;
  int i = std::clamp(start, 1, n);
  // 36 steps go round the largest pool, 35 stars, at least once. If every slot is busy, the line
  // after the loop still names one, and take then moves that object to its new owner.
  for (int step = 0; step < 36; ++step) {
    i = i % n + 1;
    if (!in_use[i - 1]) return i;
  }
  return i % n + 1;
}

// H is the hole, C the pet's planet and N the planet beyond. The result is a quadratic curve whose
// control point is where a line from C meets a line from H. Its star points run from N back to C,
// so a small curve parameter is near the next planet.
HolePath hole_path(Point H, Point C, Point N, int draw, double cy) {
  HolePath p;
  const Point M{(N.x + C.x) / 2, (N.y + C.y) / 2};
  double theta = pm::angle(H, M);
  const double phi = 130 + 0.015 * (C.y - N.y) + draw;
  // The sign of s chooses the side: at 1000 the line from C climbs to the right, at -1000 it
  // descends to the right. The second case applies when the hole is higher on the screen than the
  // next planet.
  double s = 1000;
  if (H.y < N.y) {
    s = -1000;
    theta -= 180;
  }
  const double pr = pm::deg_to_rad(phi), tr = pm::deg_to_rad(theta);
  const Point a2{C.x - 1000 * std::cos(pr), C.y - s * std::sin(pr)};
  const Point b2{H.x + 1000 * std::cos(tr), H.y + s * std::sin(tr)};
  const auto I = pm::segment_intersection(C, a2, H, b2);
  // Both lines are finite, 1000 units long, so a missing crossing is possible; the flag lets the
  // caller log it.
  p.crossed = I.has_value();
  // Lines that miss leave the curve straight through the hole's side.
  p.crossing = I ? *I : Point{(C.x + N.x) / 2, H.y};
  p.star_p0 = N;
  p.star_p1 = p.crossing;
  p.star_p2 = C;
  p.fix_angle = H.y > cy ? 180 : -180;
  return p;
}

// --- the game --------------------------------------------------------------------------------------

std::shared_ptr<SweetDreams> new_minigame_sweet_dreams(std::function<minigame_lib_ui::MinigameUI*()> ui) {
  auto g = std::make_shared<SweetDreams>();
  g->name = "minigame_sweet_dreams";
  g->ui = std::move(ui);
  // build calls shared_from_this, which needs an owning shared_ptr, so it has to run here after
  // make_shared and not in a constructor.
  g->build();
  return g;
}

// The order matters: the layers come before anything inserted into them, the player before
// add_level so that level 1 can seat it, and the pools before add_level because new_planet takes
// its pictures from them.
void SweetDreams::build() {
  const auto& m = pd::stage().metrics();
  cx = m.contentWidth / 2;
  cy = m.contentHeight / 2;
  left = m.screenOriginX;
  top = m.screenOriginY;
  // The margin is taken as equal on both sides. With a content width of 480 and an origin of -44,
  // right becomes 524 and W 568.
  right = m.contentWidth - left;
  bottom = m.contentHeight - top;
  W = right - left;
  H = bottom - top;
  f = frame_factor(config::kFps);
  auto back = add_layer("back");
  add_layer("middle");
  add_layer("front");
  // Picture 2 is inserted before picture 1 and so lies beneath it. move_bg_layer fades the upper
  // one to let the lower one show through.
  current_background = 1;
  (*items)["background_2"] = image(back.get(), kFolder + "bg_2.png", W, 360, cx, cy);
  (*items)["background_1"] = image(back.get(), kFolder + "bg_1.png", W, 360, cx, cy);
  auto rotate = add_group("bg_rotate_group", "back");
  rotate->x = cx;
  rotate->y = cy;
  auto stars = std::make_shared<pd::Node>();
  stars->name = "bg_stars_group";
  // The star group sits inside the rotating one, so the sky can turn about the screen centre while
  // the stars slide on their own. It is entered in groups by hand because both move_bg_layer and
  // reposition_background look it up there.
  rotate->insert(stars);
  (*groups)["bg_stars_group"] = stars;
  for (int k = 1; k <= bg_stars_count; ++k) {
    const float x = static_cast<float>(random_int(static_cast<int>(left - 15), static_cast<int>(right + 15)));
    const float y = static_cast<float>(random_int(static_cast<int>(top - 15), static_cast<int>(bottom + 15)));
    // The rotating group stands at the screen centre, hence cx and cy are subtracted to turn
    // screen positions into local ones.
    auto s = image(stars.get(), kFolder + "star_" + std::to_string(random_int(1, 5)) + ".png", 9, 9, x - cx, y - cy);
    s->rotation = static_cast<float>(random_int(1, 360));
    s->xScale = s->yScale = static_cast<float>(rnd(125, 150, 0.01));
    (*items)["bg_star_" + std::to_string(k)] = s;
  }
  player = new_player();
  score = 0;
  paused = false;
  planets_count = 0;
  // add_level counts up before it uses the number, so starting from 0 makes its first call level
  // 1.
  current_level = 0;
  preload_planet_parts(true);
  add_level();
  init_balloon_pop_particles();
  auto touch = pd::new_rect(back.get(), cx, cy, W, H);
  touch->name = "bg_touch";
  // The rect is not drawn but still takes hits, which makes the whole screen one jump button.
  touch->isVisible = false;
  touch->isHitTestable = true;
  (*items)["bg_touch"] = touch;
  std::weak_ptr<SweetDreams> weak = std::static_pointer_cast<SweetDreams>(shared_from_this());
  touch->add_touch_listener([weak](const pd::TouchEvent& e) {
    auto g = weak.lock();
    // Mended: no leap while paused either, as it would start a flight update that the pause does not hold.
    if (g && e.phase == "began" && !g->completed && !g->paused && g->player && g->player->can_jump)
      g->player->jump();
    return true;
  });
  set_collect_stars(true);
  lib_object::extend_on_destroy(*this, [](DisplayObject& o) {
    auto& g = static_cast<SweetDreams&>(o);
    // The frame listeners go first, so no frame event reaches the player while it and the bodies
    // are being taken down.
    g.set_enter_frame_listener(false);
    g.set_collect_stars(false);
    // The bodies hand their pooled pictures back before the pools go.
    std::vector<std::string> bodies;
    // The keys are gathered before anything is destroyed, so destroy_item cannot disturb the map
    // while it is being walked.
    for (auto& [k, v] : *g.items)
      if (std::dynamic_pointer_cast<Body>(v)) bodies.push_back(k);
    for (auto& k : bodies) g.destroy_item(k);
    if (g.player) g.player->destroy();
    g.player.reset();
    g.preload_planet_parts(false);
  });
}

// Holes are found here as well, since they are stored under planet_ names too. Null means that the
// index has not been made, has been destroyed, or that the items are gone; add_level relies on
// this to tell which bodies are still on screen.
BodyPtr SweetDreams::body(int index) const {
  if (!items) return nullptr;
  auto it = items->find("planet_" + std::to_string(index));
  return it == items->end() ? nullptr : std::dynamic_pointer_cast<Body>(it->second);
}

void SweetDreams::add_score(int points) {
  score += points;
  if (auto* u = iface()) u->set_score_text(score);
}

// Gives the jump back once a level has slid into place. Both arrivals of a two-body group call it,
// which is harmless because it just sets a flag. The conditions stop a slide that ends after a
// death or the completion from allowing another jump.
void SweetDreams::slide_done() {
  if (player && !player->dying && !completed && !over) player->can_jump = true;
}

// The first call lays out two planets 300 apart and returns without a slide. Later calls expect
// player->current_planet to be the planet just landed on. Indices run on through the whole game,
// and planets_count is the highest one made.
void SweetDreams::add_level() {
  const int L = ++current_level;
  auto weak = std::static_pointer_cast<SweetDreams>(shared_from_this());
  std::weak_ptr<SweetDreams> w = weak;
  if (L == 1) {
    auto p1 = new_planet(1, cx - 150, cy, 0, false, false);
    new_planet(2, cx + 150, cy, 0, false, false);
    planets_count = 2;
    if (player && p1) {
      p1->layer("planet_player")->insert(player);
      const double r = 300;
      // The point above the planet, just beyond its rim, is turned by 300 degrees, and the pet
      // gets the same angle as its rotation so that it stands upright on the surface. As a child
      // of planet_player it then turns with the planet.
      const Point at = pm::rotate_about({0, -(p1->planet_width + kStandOffset)}, {0, 0}, r);
      player->x = static_cast<float>(at.x);
      player->y = static_cast<float>(at.y);
      player->rotation = static_cast<float>(r);
      player->current_planet = 1;
      player->can_jump = true;
    }
    return;
  }
  const int c = player ? player->current_planet : planets_count;
  const int n = planets_count;
  // Moves a body one screen width to the left. It is destroyed when the slide ends and not before,
  // because hand_back hides its pictures at that moment.
  auto slide_out = [this, w](const BodyPtr& b) {
    auto t = move(kShiftTime, {{"x", b->x - W}});
    const std::string key = b->name;
    t.on_complete = [w, key](const auto&) {
      if (auto g = w.lock()) g->destroy_item(key);
    };
    add_transition(key + "_move", b, t);
  };
  auto current = body(c);
  if (!current) {
    debug("add_level: the pet's planet " + std::to_string(c) + " is gone");
    return;
  }
  // Say planets 3 and 4 came as a pair. A landing on 3 finds 4 and just turns the pair, with no
  // new group; a landing on 4 finds no 5 and goes on to the part below.
  if (auto next = body(c + 1)) {
    // The nearer planet of a pair: the pair turns about its midpoint.
    if (auto prev = body(c - 1)) slide_out(prev);
    const Point mid{(current->x + next->x) / 2.0, (current->y + next->y) / 2.0};
    // The sign depends on which of the two is higher, so the two mirrored layouts turn in opposite
    // directions.
    const double turn = current->y < next->y ? -30 : 30;
    double dx = 0, dy = 0;
    for (const auto& b : {current, next}) {
      const Point to = pm::rotate_about({b->x, b->y}, mid, turn);
      // The background follows the pet, so the shift of its own planet is the one recorded.
      if (b == current) {
        dx = to.x - 100 - b->x;
        dy = to.y - b->y;
      }
      auto t = move(kShiftTime, {{"x", to.x - 100}, {"y", to.y}});
      // One callback is enough here, as both moves take the same time.
      if (b == next)
        t.on_complete = [w](const auto&) {
          if (auto g = w.lock()) g->slide_done();
        };
      add_transition(b->name + "_move", b, t);
    }
    move_bg_layer(dx, dy);
    return;
  }
  double dx = 0, dy = 0;
  // The last three indices cover the latest group and the planet before it. With n = 4 these are
  // 2, 3 and 4; indices already destroyed, or 0 when n is 2, come back as null and are skipped.
  for (int i = n - 2; i <= n; ++i) {
    auto b = body(i);
    if (!b) continue;
    if (i == c) {
      dx = (cx - 150) - b->x;
      dy = cy - b->y;
      add_transition(b->name + "_move", b, move(kShiftTime, {{"x", cx - 150}, {"y", cy}}));
    } else {
      slide_out(b);
    }
  }
  const GroupKind kind = group_kind(L, random_int(1, 10));
  // Kind is tested first, so a hole group makes no second draw and its planet does not explode.
  const bool boom = kind != GroupKind::HoleAndPlanet && explodes(L, random_int(1, 10));
  // Starts a new body at its target minus the shift, so old and new bodies move as one picture.
  // With cx = 240 and the pet's planet at x = 365, dx is 90 - 365 = -275; a body bound for 380
  // starts at 655 and travels the same 275 to the left.
  auto arrive = [this, w, dx, dy](const BodyPtr& b, float tx, float ty) {
    if (!b) return;
    b->x = static_cast<float>(tx - dx);
    b->y = static_cast<float>(ty - dy);
    auto t = move(kShiftTime, {{"x", tx}, {"y", ty}});
    t.on_complete = [w](const auto&) {
      if (auto g = w.lock()) g->slide_done();
    };
    add_transition(b->name + "_move", b, t);
  };
  int last = n;
  if (kind == GroupKind::Single) {
    // new_planet is given the start position, not the target, because add_stars measures its line
    // of stars from where the planet stands at that moment.
    const float tx = cx + 125 + random_int(-30, 30), ty = cy + random_int(-75, 75);
    arrive(new_planet(n + 1, tx - static_cast<float>(dx), ty - static_cast<float>(dy), boom ? 1 : 2, false, boom), tx,
           ty);
    last = n + 1;
  } else if (kind == GroupKind::Pair) {
    const int side = random_int(1, 2);
    const float nx = cx + 25 + random_int(0, 20);
    const float ny = side == 1 ? cy + random_int(-120, -50) : cy + random_int(50, 120);
    const float fx = cx + 125 + random_int(10, 30);
    // Keeps at least 150 between the heights of the pair. If the near planet is at cy - 60, the
    // far one is no higher than cy + 90, even when the draw says cy + 50.
    const float fy = side == 1 ? std::max(ny + 150, cy + random_int(50, 120))
                               : std::min(ny - 150, cy + static_cast<float>(random_int(-120, -50)));
    // At most one planet of a pair explodes; 0 matches neither test below.
    const int which = boom ? random_int(1, 2) : 0;
    arrive(new_planet(n + 1, nx - static_cast<float>(dx), ny - static_cast<float>(dy), 1, false, which == 1), nx, ny);
    arrive(new_planet(n + 2, fx - static_cast<float>(dx), fy - static_cast<float>(dy), 1, false, which == 2), fx, fy);
    last = n + 2;
  } else {
    const int side = random_int(1, 2);
    const float hy = side == 1 ? cy - random_int(120, 150) : cy + random_int(120, 150);
    const float py = side == 1 ? cy + random_int(0, 75) : cy - random_int(0, 75);
    const float hx = cx - random_int(-15, 15), px = cx + 125 + random_int(0, 30);
    // The hole is made before the planet behind it and therefore gets that planet's target as
    // arguments. Unlike new_planet it takes target positions plus the shift and does the
    // subtraction itself.
    arrive(new_dark_hole(n + 1, hx, hy, px, py, static_cast<float>(dx), static_cast<float>(dy)), hx, hy);
    arrive(new_planet(n + 2, px - static_cast<float>(dx), py - static_cast<float>(dy), 1, true, false), px, py);
    last = n + 2;
  }
  planets_count = last;
  move_bg_layer(dx, dy);
}

// Called once per slide with the shift of the pet's planet. The sky moves by a fraction of that
// shift, which gives depth, and the same call advances the fade of the backgrounds and the
// progress bar.
void SweetDreams::move_bg_layer(double dx, double dy) {
  auto rotate = groups->at("bg_rotate_group"), stars = groups->at("bg_stars_group");
  // This is an absolute angle, so it does not add up over levels: a dy of -100 turns the sky to 10
  // degrees. The slide of the stars below does add up, which is why reposition_background is
  // needed.
  add_transition("bg_rotate", rotate, move(kShiftTime, {{"rotation", -0.1 * dy}}));
  std::weak_ptr<SweetDreams> w = std::static_pointer_cast<SweetDreams>(shared_from_this());
  auto t = move(kShiftTime, {{"x", stars->x + 0.15 * dx}, {"y", stars->y + 0.25 * dy}});
  t.on_complete = [w](const auto&) {
    if (auto g = w.lock()) g->reposition_background();
  };
  add_transition("bg_stars_move", stars, t);
  bool complete = false;
  // Pictures 1 to 4 last ten calls apiece and fade a step with each of the first nine. The tenth
  // removes the picture and puts the one after next at the back, under the one now showing. At the
  // fortieth call picture 5 is left alone and the game is complete.
  if (current_background < 5) {
    const std::string key = "background_" + std::to_string(current_background);
    ++background_landings;
    if (background_landings < 10) {
      if (auto bg = items->count(key) ? items->at(key) : nullptr)
        add_transition("bg_fade", bg, move(kShiftTime, {{"alpha", 1 - kBackgroundFade * background_landings}}));
    } else {
      // The fade is cancelled before its target is destroyed.
      cancel_transition("bg_fade");
      destroy_item(key);
      background_landings = 0;
      ++current_background;
      const int next = current_background + 1;
      if (next <= 5) {
        auto bg = image((*layers)["back"].get(), kFolder + "bg_" + std::to_string(next) + ".png", W, 360, cx, cy);
        bg->to_back();
        (*items)["background_" + std::to_string(next)] = bg;
      } else {
        complete = true;
      }
    }
  }
  if (!stars_faded) {
    for (int k = 1; k <= bg_stars_count; ++k)
      if (auto it = items->find("bg_star_" + std::to_string(k)); it != items->end())
        it->second->alpha = std::max(0.f, it->second->alpha - static_cast<float>(kBackgroundFade / 4));
    // All the stars fade by the same step, so the first one speaks for the rest. Once it is near
    // zero, the loop is skipped on later calls.
    auto first = items->find("bg_star_1");
    if (first == items->end() || first->second->alpha <= 1e-4f) stars_faded = true;
  }
  progress_scale += kBackgroundFade / 4;
  // The bar is capped at full width, while progress_scale itself may grow past 1.
  if (auto* u = iface())
    if (auto fill = u->item("bar_fill"))
      add_transition("progress_increase", fill, move(250, {{"xScale", std::min(1.0, progress_scale)}}));
  // Left until last so that the slides and the bar are already under way. The completed flag then
  // keeps slide_done from allowing a jump when those slides end.
  if (complete) complete_game();
}

// Reuses stars that have drifted more than 15 units off the screen by bringing them back just past
// the right edge. The test is made in screen coordinates, since the group around the stars is both
// shifted and turned.
void SweetDreams::reposition_background() {
  auto stars = groups->at("bg_stars_group");
  for (int k = 1; k <= bg_stars_count; ++k) {
    auto it = items->find("bg_star_" + std::to_string(k));
    if (it == items->end()) continue;
    auto& s = it->second;
    const auto p = s->parent() ? s->parent()->local_to_content(s->x, s->y) : pd::Vec2{s->x, s->y};
    if (p.x < left - 15 || p.x > right + 15 || p.y < top - 15 || p.y > bottom + 15) {
      // Two statements, so that a seeded round draws in one order whatever the
      // compiler (height first, as the seeded rounds have always been played).
      const int y = random_int(static_cast<int>(top - 15), static_cast<int>(bottom + 15));
      const int x = random_int(static_cast<int>(right + 5), static_cast<int>(right + 15));
      const auto to = stars->content_to_local(static_cast<float>(x), static_cast<float>(y));
      s->x = to.x;
      s->y = to.y;
    }
  }
}

// The old listener is removed first, so repeated calls do not stack up. With keep set,
// flight_running retains its value; pause_callback uses this to remember whether a flight was
// under way.
void SweetDreams::set_enter_frame_listener(bool on, bool keep) {
  if (flight_listener) platform::input::bus().remove(flight_listener);
  flight_listener = 0;
  if (on) {
    std::weak_ptr<SweetDreams> w = std::static_pointer_cast<SweetDreams>(shared_from_this());
    flight_listener = platform::input::bus().add("enterFrame", [w](const Json&) {
      if (auto g = w.lock(); g && g->player) g->player->flight_update();
      return false;
    });
  }
  if (!keep) flight_running = on;
}

// Kept apart from the flight listener, as stars are checked whether or not a flight is running.
void SweetDreams::set_collect_stars(bool on) {
  if (stars_listener) platform::input::bus().remove(stars_listener);
  stars_listener = 0;
  if (!on) return;
  std::weak_ptr<SweetDreams> w = std::static_pointer_cast<SweetDreams>(shared_from_this());
  stars_listener = platform::input::bus().add("enterFrame", [w](const Json&) {
    if (auto g = w.lock(); g && g->player) g->player->collect_stars();
    return false;
  });
}

// With build false it takes the pooled pictures down, which must come after the bodies have handed
// theirs back. With build true it makes each object hidden and as a child of the game, the same
// place hand_back returns it to.
void SweetDreams::preload_planet_parts(bool build) {
  if (!build) {
    for (auto& [name, pool] : planet_parts)
      for (auto& o : pool)
        if (o) o->remove_self();
    planet_parts.clear();
    return;
  }
  planet_parts.clear();
  for (const auto& def : kPools) {
    auto& pool = planet_parts[def.name];
    const std::string name = def.name;
    for (int i = 1; i <= def.count; ++i) {
      NodePtr o;
      if (name == "planets") {
        o = image(this, kFolder + "bubble_blue.png", 120, 120);
      } else if (name == "shines") {
        o = image(this, kFolder + "bubble_fg_fixed.png", 120, 120);
        o->blend = pd::BlendMode::Add;
        o->alpha = 0.5f;
      } else if (name == "clocks") {
        o = image(this, kFolder + "clock.png", 75, 105);
        o->xScale = o->yScale = 0.95f;
      } else if (name == "black_hole_multipy") {
        o = image(this, kFolder + "black_hole_bg_multipy.png", 135, 135);
        o->blend = pd::BlendMode::Multiply;
      } else if (name == "stars") {
        o = image(this, kFolder + "star.png", 18.4f, 18.4f);
      } else {
        const bool hole = name == "black_hole_sprite";
        const auto& d = hole ? sprite_sheets_def::getBlackHoleData() : sprite_sheets_def::getSparkleParticlesData();
        auto sheet = pd::new_image_sheet(kFolder + (hole ? "black_hole_sheet.png" : "sparkle_sparkle.png"), d.frames,
                                         d.sheetContentWidth, d.sheetContentHeight);
        if (!sheet) {
          debug("preload_planet_parts: the sheet of " + name + " could not be made; a plain picture stands in");
          o = image(this, kFolder + (hole ? "black_hole_sheet.png" : "sparkle_sparkle.png"), 64, 64);
        } else {
          std::vector<pd::Sequence> seq;
          // The sequence name must stay "1", as new_dark_hole selects it by that name.
          if (hole) seq.push_back({"1", {1, 2, 3, 4, 5, 6}, 420, 0});
          else seq.push_back(sprite_sheets_def::getSparkleParticlesSequence());
          o = pd::new_sprite(this, sheet, seq);
          if (!hole) o->blend = pd::BlendMode::Add;
        }
      }
      o->name = name + "_" + std::to_string(i);
      // Hidden means free: get_item_index reads this flag as the only record of what is in use.
      o->isVisible = false;
      pool.push_back(o);
    }
  }
}

// Returns a 1-based index, or 0 for an unknown or empty pool. The random start varies which free
// object is chosen.
int SweetDreams::get_item_index(const std::string& pool) {
  auto it = planet_parts.find(pool);
  if (it == planet_parts.end() || it->second.empty()) return 0;
  std::vector<bool> busy;
  for (auto& o : it->second) busy.push_back(o && o->isVisible);
  return probe_pool(busy, random_int(1, static_cast<int>(busy.size())));
}

// Lends a pooled object to a body. With nothing free it takes one that is still shown elsewhere,
// so the result is null just for an empty or unknown pool. The caller has to store stars and
// sparkles in the body's own lists.
NodePtr SweetDreams::take(const std::string& pool, Body& owner, const NodePtr& parent) {
  const int i = get_item_index(pool);
  if (i <= 0) {
    debug("the pool " + pool + " is empty");
    return nullptr;
  }
  auto o = planet_parts[pool][i - 1];
  // An object still shown elsewhere is taken over: its old body forgets it.
  if (o->isVisible && items)
    for (auto& [k, v] : *items)
      if (auto b = std::dynamic_pointer_cast<Body>(v); b && b.get() != &owner) {
        // Without this, the old body's hand_back would later hide the object while its new owner
        // is showing it.
        std::erase(b->stars_imgs, o);
        std::erase(b->sparcles_imgs, o);
        std::erase_if(b->pooled, [&](const auto& p) { return p.first == pool && p.second == i; });
      }
  o->isVisible = true;
  // Clears what the last user left behind. The scale is not reset here: pop_in sets it for stars,
  // and hand_back restores it.
  o->alpha = pool == "shines" ? 0.5f : 1.f;
  o->x = o->y = 0;
  o->rotation = 0;
  o->fields["collected"] = false;
  if (parent) parent->insert(o);
  // Stars and sparkles are tracked in stars_imgs and sparcles_imgs; listing them here too would
  // return them twice.
  if (pool != "stars" && pool != "sparkles") owner.pooled.push_back({pool, i});
  return o;
}

void SweetDreams::init_balloon_pop_particles() {
  minigame_parts::BalloonPop b;
  b.weight = 0.1f;
  b.rate = 125;
  b.duration = 125;
  b.fade_in = 1;
  minigame_parts::init_balloon_pop((*layers)["front"].get(), 160, 240, b);
}

// Plays the ending on two timers. The flight starts at 750 ms, lasts 1000 and is followed by a
// bounce of 4 x 135 = 540, so it is over at 2290, before the end screen at 3000.
void SweetDreams::complete_game() {
  completed = true;
  if (player) {
    player->can_jump = false;
    // Stops a running clock, which would otherwise burst the planet and kill the pet during the
    // ending.
    if (auto b = body(player->current_planet)) b->cancel_spin();
  }
  if (auto* u = iface())
    if (auto bar = u->item("progress_bar")) {
      auto b = std::make_shared<ui_effects::BounceParams>();
      b->times = {300, 135, 135, 135, 135};
      b->scales = {1, 1.075, 1, 1.06, 1};
      ui_effects::bounce(bar, b);
    }
  std::weak_ptr<SweetDreams> w = std::static_pointer_cast<SweetDreams>(shared_from_this());
  add_timer("complete_flight", 750, [w](platform::anim::TimerEvent&) {
    auto g = w.lock();
    if (!g || !g->player) return;
    auto p = g->player;
    // The pet's angle on screen includes the turn of its planet. It is read before the move and
    // set again afterwards, so leaving the planet causes no visible jump.
    const float rot = p->world_rotation();
    p->move_into((*g->layers)["front"]);
    p->rotation = rot;
    minigame_parts::sound("excited_12");
    // A negative xScale means the pet faces the other way. The sign is carried through the growth
    // and the bounce so that it does not flip over.
    const double mirror = p->xScale < 0 ? -1 : 1;
    auto t = move(1000, {{"x", g->cx}, {"y", g->cy}, {"xScale", 2 * mirror}, {"yScale", 2},
                         {"rotation", mirror < 0 ? 0 : 360}});
    t.on_complete = [w, mirror](const auto&) {
      auto gg = w.lock();
      if (!gg || !gg->player) return;
      auto b = std::make_shared<ui_effects::BounceParams>();
      b->times = {135, 135, 135, 135};
      b->scales_x = {2.1 * mirror, 2 * mirror, 2.1 * mirror, 2 * mirror};
      b->scales_y = {2.1, 2, 2.1, 2};
      ui_effects::bounce(gg->player, b);
    };
    p->add_transition("complete_flight", p, t);
  });
  add_timer("complete_title", 3000, [w](platform::anim::TimerEvent&) {
    auto g = w.lock();
    if (!g) return;
    // Set before the end screen, so that a death_callback arriving later returns at once.
    g->over = true;
    if (auto* u = g->iface()) u->death_controller(true, minigame_parts::text("mng_game_completed"));
    // pause_callback is a toggle; calling it while already paused would start the game again.
    if (!g->paused) g->pause_callback();
  });
}

// Switches between paused and running. The frame listeners sit on the input bus and are taken off
// and put back here by hand, apart from pause(true). The flight one returns only if flight_running
// says that a flight was interrupted.
void SweetDreams::pause_callback() {
  set_enter_frame_listener(false, true);
  set_collect_stars(false);
  // Touches only visible sprites, so hidden ones in the pool are not set playing on resume.
  auto holes = [this](bool flag) {
    auto it = planet_parts.find("black_hole_sprite");
    if (it == planet_parts.end()) return;
    for (auto& o : it->second)
      if (auto s = std::dynamic_pointer_cast<pd::Sprite>(o); s && s->isVisible) {
        if (flag) s->pause();
        else s->play();
      }
  };
  if (!paused) {
    paused = true;
    pause(true);
    holes(true);
  } else {
    paused = false;
    pause(false);
    set_collect_stars(true);
    if (flight_running) set_enter_frame_listener(true, true);
    holes(false);
  }
}

void SweetDreams::death_callback(const Json&) {
  // Mended: only the first end counts; a later death would ask the interface for a second game-over screen.
  if (over) return;
  over = true;
  if (player) player->can_jump = false;
  if (auto* u = iface()) u->death_controller();
  if (!paused) pause_callback();
}

// --- bodies ------------------------------------------------------------------------------------------

NodePtr Body::layer(const std::string& key) const {
  if (!layers) return nullptr;
  auto it = layers->find(key);
  return it == layers->end() ? nullptr : it->second;
}

// stars_kind 0 gives no stars and no fade-in, 1 a ring, 2 a ring or a line by chance. The body is
// placed in the middle layer and in items before it borrows pictures. An exploding planet carries
// a clock in place of an animal.
BodyPtr SweetDreams::new_planet(int index, float x, float y, int stars_kind, bool weak_pull, bool exploding) {
  auto p = std::make_shared<Body>();
  p->game = std::static_pointer_cast<SweetDreams>(shared_from_this());
  p->index = index;
  p->name = "planet_" + std::to_string(index);
  p->x = x;
  p->y = y;
  p->planet_scale = rnd(65, 100, 0.01);
  // Despite the name this is half the drawn width, so in effect the radius: a scale of 0.8 gives
  // 120 * 0.8 / 2 = 48.
  p->planet_width = 120 * p->planet_scale / 2;
  p->pull_distance = kPullDistance * p->planet_scale;
  p->planet_velocity = weak_pull ? 0.85 : 1;
  (*layers)["middle"]->insert(p);
  (*items)[p->name] = p;
  auto back = p->add_layer("planet_back"), front = p->add_layer("planet_front");
  p->add_layer("planet_stars");
  p->add_layer("planet_player");
  // Only the back and front are scaled. The stars and the pet keep their own size, which is why
  // the star ring multiplies its radius by planet_scale itself.
  back->xScale = back->yScale = front->xScale = front->yScale = static_cast<float>(p->planet_scale);
  auto bubble = take("planets", *p, back);
  p->planet_color_index = random_int(1, 4);
  // Pooled bubbles may still carry the colour of an earlier planet, so the texture is set on each
  // use.
  if (bubble)
    if (auto img = std::dynamic_pointer_cast<pd::Image>(bubble))
      img->set_texture(pd::load_texture(kFolder + kColours[p->planet_color_index - 1], pd::BaseDir::Resource, 120, 120));
  take("shines", *p, front);
  // Must come before the stars, whose ring timer divides by spin_speed.
  p->spin_animation();
  if (stars_kind != 0) {
    // Stars appear for draws 3 to 5, so on three planets in five.
    if (random_int(1, 5) > 2) p->add_stars(stars_kind == 2 ? random_int(1, 2) : 1);
    p->alpha = 0;
    p->add_transition("fade_in", p, move(kShiftTime / 2, {{"alpha", 1}}, "outSine"));
  }
  if (exploding) {
    take("clocks", *p, back);
    auto clock = std::make_shared<pd::Node>();
    clock->name = "clock_group";
    front->insert(clock);
    (*p->groups)["clock_group"] = clock;
    (*p->items)["clock_bg"] = image(clock.get(), kFolder + "clock_back.png", 55, 55);
    auto lf = home_lib_interface::new_clock_half(clock.get(), -1, 27.5f, 55, kFolder + "clock_mask");
    auto rf = home_lib_interface::new_clock_half(clock.get(), 1, 27.5f, 55, kFolder + "clock_mask");
    (*p->items)["clock_fill_left"] = lf;
    (*p->items)["clock_fill_right"] = rf;
    auto pointer = image(clock.get(), kFolder + "clock_indicator.png", 5, 25);
    // Moves the pivot to the foot of the pointer, so that it sweeps round the dial.
    pointer->anchorY = 1;
    (*p->items)["clock_pointer"] = pointer;
    // The clock stays hidden until play_continue_clock is called with "play".
    clock->isVisible = false;
    p->planet_type = "exploding_planet";
  } else {
    const Animal& a = kAnimals[random_int(0, 3)];
    auto animal = image(back.get(), kFolder + a.file, a.w, a.h);
    animal->xScale = animal->yScale = static_cast<float>(rnd(80, 100, 0.01));
    animal->rotation = static_cast<float>(random_int(0, 360));
    (*p->items)["random_animal"] = animal;
  }
  p->on_pause = [](DisplayObject& o, bool flag) {
    auto& b = static_cast<Body&>(o);
    if (!b.planet_sound_loop) return;
    if (flag) platform::audio::pause(*b.planet_sound_loop);
    else platform::audio::resume(*b.planet_sound_loop);
  };
  lib_object::extend_on_destroy(*p, [](DisplayObject& o) { static_cast<Body&>(o).hand_back(); });
  return p;
}

// Takes the position the hole will have after the slide and subtracts the shift itself. Besides
// making the body, it lays the stars along the curved way and gives the player the data for flying
// it, so it needs the next planet's target as well.
BodyPtr SweetDreams::new_dark_hole(int index, float x, float y, float next_x, float next_y, float shift_x,
                                   float shift_y) {
  auto h = std::make_shared<Body>();
  h->game = std::static_pointer_cast<SweetDreams>(shared_from_this());
  h->index = index;
  h->name = "planet_" + std::to_string(index);
  h->planet_type = "dark_hole";
  h->x = x - shift_x;
  h->y = y - shift_y;
  h->planet_scale = rnd(90, 100, 0.01);
  h->planet_width = 135 * h->planet_scale / 2;
  h->pull_distance = kPullDistance * 0.75;
  h->planet_velocity = 0.5;
  h->spin_direction = 1;
  (*layers)["middle"]->insert(h);
  (*items)[h->name] = h;
  auto back = h->add_layer("planet_back");
  h->add_layer("planet_front");
  auto stars = h->add_layer("planet_stars");
  back->xScale = back->yScale = static_cast<float>(h->planet_scale);
  take("black_hole_multipy", *h, back);
  if (auto sprite = std::dynamic_pointer_cast<pd::Sprite>(take("black_hole_sprite", *h, back))) {
    sprite->set_sequence("1");
    sprite->play();
  }
  // The curved way, all before the level's shift.
  const Point H{h->x, h->y};
  auto pet_planet = player ? body(player->current_planet) : nullptr;
  const Point C = pet_planet ? Point{pet_planet->x, pet_planet->y} : Point{cx - 150.0 - shift_x, cy - shift_y};
  const Point N{next_x - shift_x, next_y - shift_y};
  const HolePath path = hole_path(H, C, N, random_int(0, 15), cy);
  if (!path.crossed) debug("new_dark_hole: the path's lines do not cross; it runs straight past the hole");
  const auto stars_curve = pm::quadratic_bezier({path.star_p0.x, path.star_p1.x, path.star_p2.x},
                                                {path.star_p0.y, path.star_p1.y, path.star_p2.y});
  // Stars go on the tenths strictly between a and b, which makes three to five of them: a = 3 and
  // b = 7 give 4, 5 and 6; a = 2 and b = 8 give 3 to 7.
  const int a = random_int(2, 3), b = random_int(7, 8);
  std::optional<Point> D;
  // The curve starts at the next planet, so counting down walks from the pet outwards.
  for (int i = 9; i >= 1; --i) {
    const Point P = stars_curve(i / 10.0);
    if (a < i && i < b) {
      if (auto s = take("stars", *h, stars)) {
        // Curve points are in the layer's coordinates, while the stars are children of the hole;
        // subtracting H converts them.
        s->x = static_cast<float>(P.x - H.x);
        s->y = static_cast<float>(P.y - H.y);
        h->stars_imgs.push_back(s);
        // The star nearest the pet starts at once, the next after 100 ms, then 225 and so on.
        pop_in(*h, "star_pop_" + std::to_string(i), s, -150 + 125.0 * (b - i));
      }
    }
    // Keeps the first point that lies farther from the pet's planet than the hole's planet_width.
    // needed_angle below is taken towards it, or towards N if no point is far enough.
    if (!D && pm::distance(P, C) > h->planet_width) D = P;
  }
  h->stars_count = static_cast<int>(h->stars_imgs.size());
  if (player) {
    player->curve_points = std::array<Point, 3>{C, Point{path.crossing.x + shift_x, path.crossing.y + shift_y},
                                                Point{N.x + shift_x, N.y + shift_y}};
    player->animation_progress = 0;
    player->fix_angle = path.fix_angle;
    player->needed_angle = pm::angle(C, D.value_or(N)) + 90;
  }
  h->alpha = 0;
  h->add_transition("fade_in", h, move(kShiftTime * 0.85, {{"alpha", 1}}, "outSine"));
  h->planet_sound_loop = minigame_parts::sound("dreams_magnet", -1);
  h->on_pause = [](DisplayObject& o, bool flag) {
    auto& b = static_cast<Body&>(o);
    if (!b.planet_sound_loop) return;
    if (flag) platform::audio::pause(*b.planet_sound_loop);
    else platform::audio::resume(*b.planet_sound_loop);
  };
  lib_object::extend_on_destroy(*h, [](DisplayObject& o) { static_cast<Body&>(o).hand_back(); });
  return h;
}

// Sets the time and direction of one turn. The first planet is slow and has a fixed direction; the
// others follow spin_time with up to 250 ms of jitter either way.
void Body::spin_animation() {
  if (index == 1) {
    spin_speed = 7500;
    spin_direction = 1;
  } else {
    spin_speed = spin_time(index, random_int(-250, 250));
    spin_direction = random_int(1, 2) == 1 ? 1 : -1;
  }
  // The clock of an exploding planet thus runs for exactly one turn.
  continue_count_time = spin_speed;
  // Back and pet layers turn alike, so the pet keeps its place on the surface. The front layer is
  // left out, which keeps the shine and the clock upright.
  for (const char* key : {"planet_back", "planet_player"}) {
    auto l = layer(key);
    if (!l) continue;
    auto t = move(spin_speed, {{"rotation", l->rotation + 360.0 * spin_direction}}, "");
    t.iterations = 0;
    add_transition(std::string("spin_") + key, l, t);
  }
}

// Stops the clock of an exploding planet; the transitions that turn the layers go on running.
void Body::cancel_spin() {
  if (planet_type == "exploding_planet") play_continue_clock("stop");
}

// Kind 1 sets five to seven stars in a moving ring, any other kind three or four in a fixed line
// towards the pet's planet.
void Body::add_stars(int kind) {
  auto g = game.lock();
  auto stars = layer("planet_stars");
  if (!g || !stars) return;
  if (kind == 1) {
    const int n = random_int(5, 7);
    for (int i = 1; i <= n; ++i) {
      auto s = g->take("stars", *this, stars);
      if (!s) continue;
      const Point at = ring_position(i, n, planet_scale);
      s->x = static_cast<float>(at.x);
      s->y = static_cast<float>(at.y);
      s->rotation = static_cast<float>(i * 360.0 / n);
      s->fields["angle"] = i * 360.0 / n;
      stars_imgs.push_back(s);
      pop_in(*this, "star_pop_" + std::to_string(i), s, pop_in_wait(i, n));
    }
    // The ring turns against its planet.
    std::weak_ptr<Body> wb = std::static_pointer_cast<Body>(shared_from_this());
    // Roughly two frames: at 60 frames per second this is about 31.3 ms.
    const double period = std::max(1.0, 2 * (1000.0 / config::kFps - 1));
    add_timer("stars_update", period, [wb](platform::anim::TimerEvent&) {
      auto b = wb.lock();
      if (!b) return;
      // Degrees per tick, against the planet's direction. A planet with a turn of 4000 ms moves
      // its ring by 1 degree, one of 2000 ms by 2.
      const double step = -4000.0 / b->spin_speed * b->spin_direction;
      for (auto& s : b->stars_imgs) {
        // A collected star is no longer steered, so this timer does not pull it back into the
        // ring.
        if (s->fields.value("collected", false)) continue;
        const double angle = s->fields.value("angle", 0.0) + step;
        s->fields["angle"] = angle;
        const Point at = pm::rotate_about({0, -80 * b->planet_scale}, {0, 0}, angle);
        s->x = static_cast<float>(at.x);
        s->y = static_cast<float>(at.y);
        s->rotation = static_cast<float>(angle);
      }
    }, 0);
  } else {
    // From this planet towards the pet's, both where they stand before the shift.
    const int n = random_int(3, 4);
    auto pet_planet = g->player ? g->body(g->player->current_planet) : nullptr;
    const Point from{x, y};
    const Point to = pet_planet ? Point{pet_planet->x, pet_planet->y} : Point{g->cx - 150.0, g->cy};
    for (int i = 1; i <= n; ++i) {
      auto s = g->take("stars", *this, stars);
      if (!s) continue;
      const Point at = line_position(from, to, i, n);
      // Stars are children of the planet, so the planet's position is taken off again.
      s->x = static_cast<float>(at.x - from.x);
      s->y = static_cast<float>(at.y - from.y);
      stars_imgs.push_back(s);
      pop_in(*this, "star_pop_" + std::to_string(i), s, pop_in_wait(i, n));
    }
  }
  // Counts the stars really obtained, which can be fewer than n if take returned null.
  stars_count = static_cast<int>(stars_imgs.size());
}

// "play" starts the countdown and any other mode shrinks the clock away. Both first cancel what is
// running, including the pointer's turn, whose end triggers the burst; a stop in time therefore
// prevents the explosion. Planets without a clock group return at once.
void Body::play_continue_clock(const std::string& mode) {
  auto clock = groups && groups->count("clock_group") ? groups->at("clock_group") : nullptr;
  if (!clock) return;
  auto rf = items->count("clock_fill_right") ? items->at("clock_fill_right") : nullptr;
  auto lf = items->count("clock_fill_left") ? items->at("clock_fill_left") : nullptr;
  auto pointer = items->count("clock_pointer") ? items->at("clock_pointer") : nullptr;
  cancel_transition("clock_fill_right");
  // Mended: the left half's turn is cancelled too, so a clock played again starts from a full dial.
  cancel_transition("clock_fill_left");
  cancel_transition("clock_pointer");
  if (planet_sound_loop) platform::audio::stop(*planet_sound_loop);
  planet_sound_loop.reset();
  cancel_timer("clock_bounce_delay");
  std::weak_ptr<Body> wb = std::static_pointer_cast<Body>(shared_from_this());
  if (mode == "play") {
    clock->isVisible = true;
    clock->xScale = clock->yScale = 0.001f;
    auto b = std::make_shared<ui_effects::BounceParams>();
    b->times = {120, 80, 50};
    b->scales = {1.15, 0.9, 1};
    ui_effects::bounce(clock, b);
    // The dial is drained in two halves, right then left. With 3940 ms in all, each half takes
    // 1970, while the pointer makes its full circle in the same 3940.
    const double half = continue_count_time / 2;
    if (rf && rf->mask_props()) rf->mask_props()->rotation = -180;
    if (lf && lf->mask_props()) lf->mask_props()->rotation = 0;
    if (rf) {
      auto t = move(half, {{"maskRotation", 0}}, "");
      // The left half starts from the end of the right one, so cancelling the right half also
      // keeps the left from starting.
      t.on_complete = [wb, lf, half](const auto&) {
        if (auto bb = wb.lock(); bb && lf) bb->add_transition("clock_fill_left", lf, move(half, {{"maskRotation", 180}}, ""));
      };
      add_transition("clock_fill_right", rf, t);
    }
    if (pointer) {
      pointer->rotation = 0;
      auto t = move(continue_count_time, {{"rotation", 360}}, "");
      t.on_complete = [wb](const auto&) {
        auto bb = wb.lock();
        auto g = bb ? bb->game.lock() : nullptr;
        if (!bb) return;
        // The pet dies first, then the clock and its ticking stop and the planet vanishes. The
        // back and front are just hidden here; the body itself stays until it is destroyed.
        if (g && g->player) g->player->explode_death();
        bb->play_continue_clock("stop");
        if (auto l = bb->layer("planet_back")) l->isVisible = false;
        if (auto l = bb->layer("planet_front")) l->isVisible = false;
        if (auto type = platform::particles::find_type("BalloonPop")) {
          Json images = Json::array();
          // The pieces are chosen by the planet's colour and must be set before the emitter
          // starts.
          for (auto& f : burst_images(bb->planet_color_index)) images.push_back(f);
          type->set_property("images", images);
        }
        if (auto em = platform::particles::find_emitter("BalloonPopEmmiter")) {
          em->x = bb->x;
          em->y = bb->y;
          em->start();
        }
      };
      add_transition("clock_pointer", pointer, t);
    }
    planet_sound_loop = minigame_parts::sound("dreams_tick", -1);
    add_timer("clock_bounce_delay", 866, [wb](platform::anim::TimerEvent&) {
      auto bb = wb.lock();
      if (!bb || !bb->groups || !bb->groups->count("clock_group")) return;
      auto c = std::make_shared<ui_effects::BounceParams>();
      // The pulse takes 4 x 125 = 500 ms and so is finished within the 866 ms of the timer.
      c->times = {125, 125, 125, 125};
      c->scales = {1.1, 1, 1.1, 1};
      ui_effects::bounce(bb->groups->at("clock_group"), c);
    }, 0);
  } else {
    auto b = std::make_shared<ui_effects::BounceParams>();
    b->times = {80, 120};
    b->scales = {1.15, 0.001};
    ui_effects::bounce(clock, b);
  }
}

// Runs when a body is destroyed and gives its borrowed pictures back to the game for reuse. All
// lists and the sound handle are cleared on the way, so a second call finds nothing left to
// return.
void Body::hand_back() {
  auto g = game.lock();
  // Moving the picture under the game takes it out of this body's tree, and hiding it marks it as
  // free. If the game no longer exists, there is no pool to return to and the picture is removed.
  auto put_back = [&](const NodePtr& o) {
    if (!o) return;
    if (g) g->insert(o);
    else o->remove_self();
    o->isVisible = false;
  };
  if (g)
    for (auto& [pool, i] : pooled) {
      auto it = g->planet_parts.find(pool);
      // Guards against pools that have been cleared in the meantime and indices outside 1 to size.
      if (it == g->planet_parts.end() || i < 1 || i > static_cast<int>(it->second.size())) continue;
      auto o = it->second[i - 1];
      if (auto s = std::dynamic_pointer_cast<pd::Sprite>(o)) s->pause();
      put_back(o);
    }
  pooled.clear();
  if (planet_sound_loop) platform::audio::fade_out(*planet_sound_loop, 250);
  planet_sound_loop.reset();
  // Stops the ring before its stars are returned, so the timer does not move pictures that belong
  // to another body.
  cancel_timer("stars_update");
  for (auto& s : stars_imgs) {
    put_back(s);
    // Fades, pops and collecting may have changed a star, so it goes back in its neutral state for
    // the next taker.
    s->rotation = 0;
    s->alpha = 1;
    s->xScale = s->yScale = 1;
    s->fields["collected"] = false;
  }
  stars_imgs.clear();
  for (auto& s : sparcles_imgs) put_back(s);
  sparcles_imgs.clear();
}

// --- the scene ----------------------------------------------------------------------------------------

void register_scene() {
  minigame_scene_template::set_constructor(
      "minigame_sweet_dreams", [](minigame_scene_template::MinigameScene& scene, const Json&) {
        auto* sc = &scene;
        // The game gets a function instead of a pointer, so the scene's interface is looked up
        // when it is needed. The lambda keeps a raw pointer to the scene, which therefore has to
        // outlive the game's use of it.
        auto game = new_minigame_sweet_dreams([sc] { return sc->minigame_ui.get(); });
        return minigame_scene_template::game_hooks(game);
      });
}

}  // namespace minigame_sweet_dreams
