// The runner's track: houses of 82-point segments on six roof levels, joined
// or spaced, scrolling left and replaced off the right; the stars above the
// roofs; the rat that hunts on the roofs, jumps from house to house and
// bites the stars that reach it.
#include <algorithm>
#include <cmath>

#include "game/character/lib_character.hpp"
#include "game/minigames/arcade/sprite_sheets_def.hpp"
#include "game/minigames/dream/minigame_runner.hpp"
#include "game/minigames/ui_parts.hpp"
#include "platform/display/shapes.hpp"
#include "platform/skeleton/reader.hpp"
#include "platform/skeleton/skeleton.hpp"
#include "platform/skeleton/state.hpp"

namespace minigame_runner {

namespace display = platform::display;
namespace physics = platform::physics;
namespace sk = platform::skeleton;
using minigame_lib_ui::random_int;
using platform::anim::TimerEvent;
using physics_common::tween;

// y grows downwards, but this is a height above the bottom edge: level 1 gives 138, the full
// picture, level 3 gives 100 and level 6 gives 43. Levels outside 1 to 6 are clamped.
float roof_height(int level) { return 138 - 19.f * (std::clamp(level, 1, 6) - 1); }

// Level 3 gives 1, 2, 4, 5, 6 and level 1 gives 2, 3, 4. For a level from 1 to 6 there are at
// least three choices, and new_house relies on that when it picks from the list.
std::vector<int> next_levels(int level) {
  std::vector<int> out;
  for (int l = level - 3; l <= level + 3; ++l)
    if (l >= 1 && l <= 6 && l != level) out.push_back(l);
  return out;
}

// Row 1 is centred 51 points below the roof and row 2 99 points below. Level 3 stands 100 high and
// still shows both centres, level 4 stands 81 and shows one, and level 6 with 43 shows none.
int window_rows(int level) { return level <= 3 ? 2 : level <= 5 ? 1 : 0; }

// For two segments this gives 123 to 164. The next house is placed 82 points beyond the right
// edge, so the two origins end up 205 to 246 apart, and as the house is 164 long the gap is 41 to
// 82 points.
std::pair<int, int> spaced_range(int n) {
  return {static_cast<int>(std::ceil((n - 0.5) * kSegment)), static_cast<int>(n * kSegment)};
}

// A smaller y is higher. The peak is 50 points above the higher of the two roofs, and the leg with
// the longer way gets more time. At speed 5 a level jump takes 525 ms each way, a climb 565 up and
// 485 down; the sum is 1050 ms in each case.
RatJump rat_jump_times(float rat_y, float target_roof, double speed) {
  RatJump j{2625 / speed, 2625 / speed, target_roof - 50};
  if (rat_y < target_roof) {
    j.peak_y = rat_y - 50;
    j.up_ms = 2425 / speed;
    j.down_ms = 2825 / speed;
  } else if (target_roof < rat_y) {
    j.up_ms = 2825 / speed;
    j.down_ms = 2425 / speed;
  }
  return j;
}

namespace {

NodePtr world_image(display::Node* parent, const std::string& file, float w, float h, float x = 0, float y = 0) {
  auto img = display::new_image(parent, std::string(kFolder) + file, w, h);
  img->x = x;
  img->y = y;
  return img;
}

// The star glint shared with the other games' stars: one frame layout for the one sheet.
std::shared_ptr<display::Sprite> star_sprite(display::Node* parent) {
  auto sheet = sprite_sheets_def::sheet(sprite_sheets_def::kStarSheet, sprite_sheets_def::getStarSpriteSheetData());
  if (!sheet) return nullptr;
  return display::new_sprite(parent, sheet, {{"play", {1, 2, 3, 4, 5, 6, 7, 1}, 650, 1}});
}

}  // namespace

// Places the same window in the opposite state, hidden, over the visible one, and swaps the two
// once. The timer has one fixed name per house, which fits new_house asking for at most one such
// window.
void House::add_changing_window(const std::string& window_key, const std::string& state, float x, float y, int style,
                                double speed) {
  const std::string other = state == "on" ? "off" : "on";
  auto img = world_image(layers->at("house_layer").get(), "r_window" + std::to_string(style) + "_" + other + ".png", 26,
                         26, x, y);
  img->isVisible = false;
  (*items)["second_" + window_key] = img;
  std::weak_ptr<House> w = std::static_pointer_cast<House>(shared_from_this());
  // Divided by speed so that the swap happens while the house is still on its way: at speed 5 it
  // comes after 2 to 4.8 seconds.
  add_timer("window", random_int(10000, 24000) / speed, [w, window_key](TimerEvent&) {
    auto h = w.lock();
    if (!h || !h->items) return;
    if (auto a = h->items->count(window_key) ? h->items->at(window_key) : nullptr) a->isVisible = false;
    if (auto b = h->items->count("second_" + window_key) ? h->items->at("second_" + window_key) : nullptr)
      b->isVisible = true;
  });
}

// Builds one house with its windows, body and perhaps a star, and decides how far behind it the
// next will follow. The random draws and the changes to house_level, star_offset and speed_level
// carry over to the next call, so houses have to be built in track order.
std::shared_ptr<House> Runner::new_house(const std::string& key, std::optional<int> segments, std::optional<float> x) {
  const int n = segments.value_or(random_int(2, 4));
  const int style = random_int(1, 3);
  // After a joined pair the next distance is always a spaced one; after a spaced one it is joined
  // nine times in ten. So more than two houses never join in a row.
  if (!joined_follower && random_int(1, 10) > 1) {
    // The next house starts 82 points past the right edge, so n - 1 puts it flush against this one
    // and n - 2 lets it cover this one's last segment.
    next_house_offset = (random_int(1, 2) == 1 ? n - 2 : n - 1) * kSegment;
    joined_follower = true;
  } else {
    const auto [lo, hi] = spaced_range(n);
    next_house_offset = static_cast<float>(random_int(lo, hi));
    joined_follower = false;
  }
  auto h = std::make_shared<House>();
  h->name = key;
  h->key = key;
  h->segments = n;
  h->fields["name"] = "house";
  h->fields["parent_name"] = key;
  layer("houses_layer")->insert(h);
  (*items)[key] = h;
  auto house_layer = h->add_layer("house_layer");
  const auto levels = next_levels(house_level);
  house_level = levels[static_cast<std::size_t>(random_int(1, static_cast<int>(levels.size())) - 1)];
  h->level = house_level;
  bool has_changing = false;
  for (int i = 1; i <= n; ++i) {
    // The first segment takes the left wall and the last the right wall, which needs at least two
    // segments to show both.
    const std::string file = i == 1 ? "r_house1.png" : i == n ? "r_house3.png" : "r_house2.png";
    const float sx = kSegment * (i - 1);
    (*h->items)["house_side_" + std::to_string(i)] = world_image(house_layer.get(), file, kSegment, kSegmentHeight, sx, 0);
    for (int row = 1; row <= window_rows(house_level); ++row) {
      const std::string state = random_int(1, 2) == 1 ? "on" : "off";
      const std::string wkey = "house_window_" + std::to_string(row) + "_" + std::to_string(i);
      const float wy = row == 1 ? -18.f : 30.f;
      (*h->items)[wkey] = world_image(house_layer.get(), "r_window" + std::to_string(style) + "_" + state + ".png", 26, 26, sx, wy);
      if (!has_changing && random_int(1, 10) > 8) {
        has_changing = true;
        h->add_changing_window(wkey, state, sx, wy, style, speed_level);
      }
    }
  }
  h->x = x.value_or(s.right + kSegment);
  // The picture is 138 high and placed by its middle, so its top comes out at bottom -
  // roof_height. Elsewhere y - 69 is used to get the roof back.
  h->y = s.bottom + 69 - roof_height(house_level);
  // The spot where the rat takes off, 20.5 points before the right end: 102.5 for a house of two
  // segments, whose wall ends at 123.
  h->edge_x = kSegment * (n - 0.75f);
  physics::BodyDef def;
  def.type = physics::BodyType::Static;
  physics::FixtureDef f;
  // The body stops 8.2 points short of the picture on either side, so a runner drops slightly
  // before the drawn edge.
  const float end = 32.8f + kSegment * (n - 1);
  f.shape = physics::Shape::polygon({{-32.8f, -69}, {end, -69}, {end, 69}, {-32.8f, 69}});
  f.friction = 0.1f;
  f.bounce = 0;
  def.fixtures = {f};
  if (!physics::world().add_body(h, def)) debug("ERROR: no body for " + key);
  // Counts houses down to the next star. From 3 the first star comes with the third house; after
  // that it is mostly one per house, and two times in ten a house is left out.
  if (--star_offset < 1) {
    star_offset = random_int(1, 10) > 8 ? 2 : 1;
    ++stars_count;
    // Over the middle of the house and 69 points above its roof; new_star then scatters it around
    // that point.
    new_star(stars_count, h->x + kSegment * (n - 1) / 2, h->y - 138);
  }
  // Each house makes the game a little faster: twenty houses add 0.7. Scrolling, the sky and the
  // rat's jumps all read this value, so they stay in step.
  speed_level += 0.035;
  return h;
}

// Scrolls the track by one step, then removes, replaces and triggers according to the new
// positions. The houses stand in the layer in the order they were built, left to right, and
// rat_jump depends on that order.
void Runner::update_houses_positions(double delta) {
  const float step = static_cast<float>(speed_level * kScrollFactor * delta);
  float rightmost = s.left;
  auto houses = layer("houses_layer");
  std::vector<std::shared_ptr<House>> list;
  for (const auto& c : houses->children())
    if (auto h = std::dynamic_pointer_cast<House>(c)) list.push_back(h);
  for (std::size_t i = 0; i < list.size(); ++i) {
    auto& h = list[i];
    h->x -= step;
    // By then the house's right end is 41 points past the left edge. The flag keeps the removal
    // from being booked again on each step of the 200 ms wait.
    if (!h->removal_pending && h->x < s.left - kSegment * h->segments) {
      h->removal_pending = true;
      auto w = weak();
      const std::string key = h->key;
      add_timer("remove_" + key, 200, [w, key](TimerEvent&) {
        if (auto g = w.lock()) g->destroy_item(key);
      });
    } else if (h->x > rightmost) {
      rightmost = h->x;
    }
    // A window of 20 points around the take-off spot, wide enough not to be skipped by a step
    // shorter than that; the flag makes the house trigger one jump only.
    if (!h->has_jumped && std::abs(h->x + h->edge_x - rat_x) < 10) {
      h->has_jumped = true;
      // i counts from zero, so i + 1 is the position of the following house, the one to land on.
      rat_jump(static_cast<int>(i) + 1);
    }
  }
  // No house right of the left edge leaves rightmost at s.left, which also asks for a new house on
  // any screen wider than the offset.
  if (rightmost <= s.right - next_house_offset) {
    ++house_count;
    new_house("house" + std::to_string(house_count));
  }
  // Mended: every star still moves in the frame one is removed (at most one a frame), so none lags its roof.
  bool removed = false;
  // Walks over a copy, because destroying a star changes the layer's own list.
  for (const auto& c : std::vector<NodePtr>(layer("stars_layer")->children())) {
    auto star = std::dynamic_pointer_cast<Star>(c);
    auto sp = star ? star->sprite() : nullptr;
    if (!sp) continue;
    // The sprite is moved, not the star's group, because the body sits on the sprite. The bob
    // changes only y, so the two do not disturb each other.
    sp->x -= step;
    if (!removed && sp->x < s.left - 100) {
      removed = true;
      destroy_item("star_" + std::to_string(star->index));
    }
  }
  // The rat no longer keeps pace once the round is over, so it is carried off with the roofs. The
  // pet goes too after a loss but stays on screen after a win.
  if (is_game_over) {
    if (rat_group) rat_group->x -= step;
    if (!is_won && cat) cat->x -= step;
  }
}

std::shared_ptr<display::Sprite> Star::sprite() const {
  return items && items->count("star") ? std::dynamic_pointer_cast<display::Sprite>(items->at("star")) : nullptr;
}

// Swings the star between 10 points above and 5 below original_y, 1250 ms a leg, each leg starting
// the other. original_y has to be set before the first call.
void Star::animation(int leg) {
  auto sp = sprite();
  if (!sp) return;
  std::weak_ptr<Star> w = std::static_pointer_cast<Star>(shared_from_this());
  auto t = tween(1250, "inOutSine", {{"y", leg == 0 ? original_y - 10 : original_y + 5}});
  t.on_complete = [w, leg](const auto&) {
    if (auto st = w.lock()) st->animation(1 - leg);
  };
  add_transition("bob", sp, t);
}

std::shared_ptr<Star> Runner::new_star(int number, float x, float y) {
  auto star = std::make_shared<Star>();
  star->name = "star_" + std::to_string(number);
  star->index = number;
  layer("stars_layer")->insert(star);
  auto sp = star_sprite(star.get());
  if (!sp) {
    debug("ERROR: the star's sheet could not be made; no star " + std::to_string(number));
    // The star is already in its layer here but not yet in items, so it has to be destroyed by
    // hand.
    star->destroy();
    return nullptr;
  }
  sp->name = "star";
  sp->fields["name"] = "star";
  sp->fields["index"] = number;
  sp->x = x + sp->width() / 8 + random_int(-75, 75);
  sp->y = y - sp->height() / 2 + random_int(-25, 25);
  star->original_y = sp->y;
  (*star->items)["star"] = sp;
  (*items)[star->name] = star;
  physics::BodyDef def;
  def.type = physics::BodyType::Static;
  physics::FixtureDef f;
  f.isSensor = true;
  f.friction = 0.1f;
  f.bounce = 0;
  def.fixtures = {f};
  if (!physics::world().add_body(sp, def)) debug("ERROR: no body for star " + std::to_string(number));
  std::weak_ptr<Star> w = star;
  // Replays the glint every two seconds from its first frame; the timer belongs to the star and
  // holds it weakly.
  star->add_timer("sparkle", 2000, [w](TimerEvent&) {
    auto st = w.lock();
    if (auto p = st ? st->sprite() : nullptr) {
      p->set_sequence("play");
      p->play();
    }
  }, 0);
  star->animation();
  return star;
}

// The rat is two objects: a group that is drawn and moved, and an unseen box that touches things.
// If the skeleton cannot be read the group still exists, so jumps and bites go on without a
// picture.
void Runner::load_enemy() {
  sk::SkeletonJson reader(0.25f);
  auto data = reader.readSkeletonDataModule("images.minigames.minigame_runner.rat.rat_skeleton");
  rat_group = display::new_group(layer("enemy").get());
  rat_group->name = "rat";
  rat_group->x = rat_x;
  rat_group->y = s.cy;
  (*items)["rat"] = rat_group;
  if (!data) {
    debug("ERROR: the rat's skeleton module rat_skeleton could not be read; an unseen rat hunts");
  } else {
    rat = std::make_shared<sk::Skeleton>(data);
    rat->images_dir = std::string(kFolder) + "rat/";
    rat_group->insert(rat->group());
    rat_state = std::make_shared<sk::AnimationState>(std::make_shared<sk::AnimationStateData>(data));
    rat_state->setAnimationByName(0, "hunt", true);
  }
  enemy_rect = display::new_rect(layer("player").get(), rat_x + 15, s.cy - 45, 58, 83);
  enemy_rect->name = "enemy_rect";
  enemy_rect->isVisible = false;
  enemy_rect->fields["name"] = "enemy";
  (*items)["enemy_rect"] = enemy_rect;
  physics::BodyDef def;
  def.type = physics::BodyType::Dynamic;
  // A sleeping body could miss a star scrolling into it while the rat itself stands still.
  def.isSleepingAllowed = false;
  def.isFixedRotation = true;
  physics::FixtureDef f;
  f.isSensor = true;
  f.friction = 0;
  f.bounce = 0;
  def.fixtures = {f};
  enemy_body = physics::world().add_body(enemy_rect, def);
  if (!enemy_body) debug("ERROR: no body for the rat's box");
}

void Runner::rat_clip(const std::string& clip, bool loop) {
  if (!rat || !rat_state) return;
  // The pose is reset first, so parts moved by the old clip and left alone by the new one do not
  // stay bent.
  rat->setToSetupPose();
  rat_state->setAnimationByName(0, clip, loop);
}

// Sends the rat to the house at `index`, counted from zero, in a rise and a fall that both end at
// fixed heights. The earlier jump and its pending landing shake are cancelled first, so they
// cannot act on this one.
void Runner::rat_jump(int index) {
  if (is_game_over || !rat_group) return;
  cancel_transition("rat_jump");
  cancel_timer("screen_shake_timer");
  std::vector<std::shared_ptr<House>> list;
  for (const auto& c : layer("houses_layer")->children())
    if (auto h = std::dynamic_pointer_cast<House>(c)) list.push_back(h);
  // Without a following house there is nowhere to land, and the rat stays at its present height.
  if (index < 1 || static_cast<std::size_t>(index) >= list.size()) return;
  auto target = list[static_cast<std::size_t>(index)];
  const float roof = target->y - 69;
  const RatJump j = rat_jump_times(rat_group->y, roof, speed_level);
  rat_clip("jump", false);
  auto w = weak();
  auto up = tween(j.up_ms, "inOutQuad", {{"y", j.peak_y}});
  const double down_ms = j.down_ms;
  up.on_complete = [w, roof, down_ms](const auto&) {
    if (auto g = w.lock(); g && g->rat_group)
      g->add_transition("rat_jump", g->rat_group, tween(down_ms, "inOutCubic", {{"y", roof}}));
  };
  add_transition("rat_jump", rat_group, up);
  // A jump cut short by the pet's death leaves the rat biting it; after a win it hunts on as it is carried off.
  add_timer("rat_restart", (j.up_ms + j.down_ms) * 0.8, [w](TimerEvent&) {
    if (auto g = w.lock(); g && !(g->is_game_over && !g->is_won)) g->rat_clip("hunt", true);
  });
  std::weak_ptr<House> wh = target;
  // Slightly before touchdown: at speed 5 after 1010 of the 1050 ms, so the sound and the shake
  // meet the landing.
  add_timer("screen_shake_timer", j.up_ms + j.down_ms - 200 / speed_level, [w, wh](TimerEvent&) {
    auto g = w.lock();
    auto h = wh.lock();
    if (!g || !h) return;
    minigame_parts::sound("cheese_fall");
    // Each leg of the shake starts the next from its completion.
    struct Shake {
      static void run(const std::weak_ptr<House>& wh, float y0, int k) {
        // Offset from the resting height and time in ms of each leg. The roof dips by 2, 1.5 and 1
        // points and comes back after each, 164 ms in all. Offsets are taken from y0, not from the
        // current y, so the house ends exactly where it stood.
        static const double s[6][2] = {{2, 25}, {0, 25}, {1.5, 27}, {0, 27}, {1, 30}, {0, 30}};
        auto h = wh.lock();
        if (!h || k >= 6) return;
        auto t = tween(s[k][1], nullptr, {{"y", y0 + s[k][0]}});
        t.on_complete = [wh, y0, k](const auto&) { run(wh, y0, k + 1); };
        h->add_transition("shake", h, t);
      }
    };
    Shake::run(wh, h->y, 0);
  });
}

}  // namespace minigame_runner
