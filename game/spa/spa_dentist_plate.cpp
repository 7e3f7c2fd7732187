// The dentist's reward: the covered plate of diamonds that refuses to open
// until the teeth are clean, and the shelf of diamonds that slides in then.
#include <cmath>

#include "game/spa/spa_common.hpp"
#include "game/spa/spa_dentist.hpp"
#include "game/state/state_env.hpp"
#include "platform/input/touch.hpp"

namespace spa_dentist {

namespace pd = platform::display;
using spa_common::image;
using spa_common::play;
using spa_common::tween;
using spa_common::weak_of;

// Built on the first call and shared from then on. The number ties everything together: id 3 has
// the picture diamond3.png and the attachment d_diamond3, and sits on the shelf as the item
// diamond_3.
const Json& diamonds_def() {
  static const Json d = [] {
    Json list = Json::array();
    for (int i = 1; i <= 6; ++i)
      list.push_back({{"def_id", i},
                      {"image", "diamond" + std::to_string(i) + ".png"},
                      {"width", 50},
                      {"height", 45},
                      {"attachment", "d_diamond" + std::to_string(i)}});
    return list;
  }();
  return d;
}

// atan2 gives -180 to 180, so the upper half of the circle is shifted up by a full turn. From (0,
// 0) to (0, -10), straight up, it gives -90, returned as 270.
float screen_angle(float fx, float fy, float tx, float ty) {
  float a = static_cast<float>(std::atan2(ty - fy, tx - fx) * 180.0 / M_PI);  // y grows downwards: clockwise
  if (a < 0) a += 360;
  return a;
}

namespace {
// fmod keeps the sign of its input, hence the second step: -365 becomes -5, then 355.
float wrap360(float a) {
  a = std::fmod(a, 360.0f);
  return a < 0 ? a + 360 : a;
}
}  // namespace

std::shared_ptr<DiamondsPlate> new_diamonds_plate(PlateParams p) {
  auto pl = std::make_shared<DiamondsPlate>();
  pl->name = "diamonds_plate";
  pl->fields["tool_kind"] = "plate";
  auto sh = image(pl->add_layer("shadow").get(), std::string(kDir) + "tool_shadow_multiply.png", 60, 24);
  sh->blend = pd::BlendMode::Multiply;
  sh->y = 20;
  (*pl->items)["shadow"] = sh;
  (*pl->items)["plate"] = image(pl->add_layer("back").get(), std::string(kDir) + "diamonds_plate.png", 88, 60);
  auto heap = image(pl->add_layer("middle").get(), std::string(kDir) + "diamonds.png", 60, 47);
  heap->name = "diamonds";
  (*pl->items)["diamonds"] = heap;
  auto front = pl->add_layer("front");
  // The cover's resting height belongs to the layer because reset() puts the cover itself back to
  // y 0.
  front->y = 9.6f;
  auto cover = image(front.get(), std::string(kDir) + "diamonds_cover.png", 80, 78, 0.5f, 0.8f);
  cover->name = "diamonds_cover";
  (*pl->items)["cover"] = cover;
  pl->x = p.x;
  pl->y = p.y;
  if (p.group) p.group->insert(pl);
  pl->drag_layer = p.drag_layer;
  // The cover keeps this listener and the plate keeps the cover, so a strong pointer here would be
  // a cycle that keeps the plate alive. The id is stored for open() to remove the listener.
  auto weak = weak_of(*pl);
  pl->cover_listener_ = cover->add_touch_listener([weak](const TouchEvent& e) {
    auto s = weak.lock();
    return s && s->touch(e);
  });
  return pl;
}

// Handles the cover while the plate is enabled and still shut. A drag can only tilt and stretch it
// within small limits; letting go springs it back and counts a refusal. Nothing here opens the
// plate, that takes a call to open().
bool DiamondsPlate::touch(const TouchEvent& e) {
  if (!enabled || opened) return false;
  auto cover = (*items)["cover"];
  auto sl = (*layers)["shadow"];
  // The cover's own position on the screen is the pivot for the angles; the finger's coordinates
  // are on the screen too.
  const auto c = cover->parent()->local_to_content(cover->x, cover->y);
  if (e.phase == "began") {
    reset(true);
    platform::input::set_focus(cover, e.id);
    focused_ = true;
    start_angle_ = screen_angle(c.x, c.y, e.x, e.y) + 90;
    start_x_ = e.x;
    start_y_ = e.y;
    pull_channel.reset();
    moved = false;
  } else if (e.phase == "moved" && focused_) {
    // The 90 added to both angles cancels out, leaving the turn since the touch began. Wrapping
    // keeps it right across zero: from 355 to 3 degrees is 93 - 445 = -352, which wraps to 8.
    const float delta = wrap360(screen_angle(c.x, c.y, e.x, e.y) + 90 - start_angle_);
    // Ten degrees either way is the limit; past it the cover keeps its last angle. A turn of 355
    // counts as -5 for the shadow, which shifts to -0.5.
    if (delta > 350 || delta < 10) {
      cover->rotation = delta;
      sl->x = 0.1f * (delta > 180 ? delta - 360 : delta);
      moved = true;
    }
    const float d = std::hypot(e.x - start_x_, e.y - start_y_);
    // Only a finger above its starting point stretches the cover. The distance counts sideways
    // travel too: 5 units reach the narrowest width of 0.95 and 20 units the full height of 1.2.
    if (e.y < start_y_) {
      cover->xScale = std::clamp(1 - 0.01f * d, 0.95f, 1.0f);
      cover->yScale = std::clamp(1 + 0.01f * d, 1.0f, 1.2f);
      sl->xScale = cover->xScale;
      sl->yScale = cover->yScale;
      // The channel stays set while the sound plays, so the stream of moves doesn't start it over
      // and over. Its end clears the channel, and a pull still going on then starts it again.
      if (!pull_channel) {
        auto weak = weak_of(*this);
        pull_channel = spa_common::play("spa_plate_pull", {.done = [weak] {
          if (auto s = weak.lock()) s->pull_channel.reset();
        }});
      }
      moved = true;
    } else {
      cover->xScale = cover->yScale = 1;
    }
  } else if ((e.phase == "ended" || e.phase == "cancelled") && focused_) {
    focused_ = false;
    platform::input::set_focus(nullptr, e.id);
    // A cover that was shifted springs back from where it is; a plain tap gets the wobble instead.
    if (moved) reset();
    else bounce();
    ++refusals;
    play("spa_plate_deny");
  }
  return true;
}

// Both the spring back and the bounce run under these two names, so cancelling them first stops
// either one before the new values are set.
void DiamondsPlate::reset(bool instant) {
  cancel_transition("reset");
  cancel_transition("reset_s");
  auto cover = (*items)["cover"];
  auto sl = (*layers)["shadow"];
  cover->y = 0;
  if (instant) {
    cover->rotation = 0;
    cover->xScale = cover->yScale = 1;
    sl->x = 0;
    sl->xScale = sl->yScale = 1;
    return;
  }
  // The cover turns home the short way: from 355 it goes on to 360 instead of back through the
  // whole circle. From 8 it returns to 0.
  add_transition("reset", cover,
                 tween(750, {{"rotation", cover->rotation > 320 ? 360 : 0}, {"xScale", 1}, {"yScale", 1}}, "outElastic"));
  add_transition("reset_s", sl, tween(750, {{"x", 0}, {"xScale", 1}, {"yScale", 1}}, "outElastic"));
}

// Two squeezes and a springy settle, for the cover and its shadow alike. Each step starts the next
// under the same name, so a reset() at any point can cancel the step then running.
void DiamondsPlate::bounce() {
  reset(true);
  auto weak = weak_of(*this);
  for (auto [key, node] : {std::pair{"reset", (*items)["cover"]}, std::pair{"reset_s", (*layers)["shadow"]}}) {
    const std::string k = key;
    auto n = node;
    add_transition(k, n, tween(100, {{"xScale", 0.95}, {"yScale", 1.1}}, "outSine", [weak, k, n] {
                     auto s = weak.lock();
                     if (!s) return;
                     s->add_transition(k, n, tween(100, {{"xScale", 1}, {"yScale", 1}}, "outSine", [weak, k, n] {
                                         auto s2 = weak.lock();
                                         if (!s2) return;
                                         s2->add_transition(k, n, tween(100, {{"xScale", 0.95}, {"yScale", 1.1}}, "outSine", [weak, k, n] {
                                                              if (auto s3 = weak.lock())
                                                                s3->add_transition(k, n, tween(750, {{"xScale", 1}, {"yScale", 1}}, "outElastic"));
                                                            }));
                                       }));
                   }));
  }
}

// The flag goes up first, so touches are refused during the flight and a second call returns
// without running its callback. The callback runs after the three steps, 150 + 250 + 250 ms, if
// the plate still exists.
void DiamondsPlate::open(std::function<void()> callback) {
  if (opened) return;
  opened = true;
  auto cover = (*items)["cover"];
  if (cover_listener_) cover->remove_listener(cover_listener_);
  cover_listener_ = 0;
  // Stops a running bounce and straightens the cover, so that the flight starts from its resting
  // place.
  reset(true);
  cancel_transition("open_cover");
  if (drag_layer) {
    // The screen position must be read before the cover changes parent; turned into the new
    // layer's coordinates, it keeps the cover from jumping.
    const auto c = cover->parent()->local_to_content(cover->x, cover->y);
    drag_layer->insert(cover);
    const auto l = drag_layer->content_to_local(c.x, c.y);
    cover->x = l.x;
    cover->y = l.y;
  }
  // Taken after the change of layer, since the flight is measured in the new parent's coordinates.
  // With y0 at 100 the cover rises to 50, then drops to 300.
  const float y0 = cover->y, x0 = cover->x;
  play("spa_plate_open");
  auto weak = weak_of(*this);
  add_transition("open_cover", cover, tween(150, {{"xScale", 1.2}, {"yScale", 0.8}}, "outSine", [weak, cover, x0, y0, callback] {
                   auto s = weak.lock();
                   if (!s) return;
                   // The sideways drift has its own name because it lasts through both the rise
                   // and the fall, 250 ms each, which follow one another under "open_cover".
                   s->add_transition("open_cover_x", cover, tween(500, {{"x", x0 + 50}}, ""));
                   s->add_transition("open_cover", cover, tween(250, {{"xScale", 0.9}, {"yScale", 1.1}, {"y", y0 - 50}}, "outSine", [weak, cover, y0, callback] {
                                       auto s2 = weak.lock();
                                       if (!s2) return;
                                       s2->add_transition("open_cover", cover, tween(250, {{"y", y0 + 200}, {"xScale", 1}, {"yScale", 1}}, "inSine", [weak, cover, callback] {
                                                            auto s3 = weak.lock();
                                                            if (!s3) return;
                                                            // Hidden before it goes back to the plate's layer,
                                                            // so the cover isn't seen there again.
                                                            cover->isVisible = false;
                                                            (*s3->layers)["front"]->insert(cover);
                                                            if (callback) callback();
                                                          }));
                                     }));
                 }));
}

// --- the shelf -----------------------------------------------------------------------------

std::shared_ptr<DiamondShelf> new_diamond_shelf(ShelfParams p) {
  auto s = std::make_shared<DiamondShelf>();
  s->name = "diamond_shelf";
  (*s->items)["shelf"] = image(s->add_layer("back").get(), std::string(kDir) + "shelf.png", 450, 77, 0.5f, 1);
  auto front = s->add_layer("front");
  int i = 0;
  for (const auto& d : diamonds_def()) {
    const int id = d["def_id"];
    auto img = image(front.get(), std::string(kDir) + d["image"].get<std::string>(), d["width"], d["height"]);
    // Six places 60 apart, centred on the shelf: -150, -90, -30, 30, 90, 150.
    img->x = -150.0f + 60.0f * static_cast<float>(i++);
    // The resting line; the hop and the pop both bring a diamond back to this same -45, so the
    // three must change together.
    img->y = -45;
    img->name = "diamond_" + std::to_string(id);
    img->fields["def_id"] = id;
    (*s->items)[img->name] = img;
    // The picture holds its own listener, so the listener may hold the picture only weakly.
    std::weak_ptr<Node> wd = img;
    auto cb = p.on_diamond_touch;
    img->add_touch_listener([wd, cb](const TouchEvent& e) {
      auto n = wd.lock();
      return n && cb && cb(e, n);
    });
  }
  s->xScale = s->yScale = 0.88f;
  s->x = p.x;
  s->y = p.y;
  if (p.group) p.group->insert(s);
  return s;
}

// Makes each diamond hop once, to between -70 and -60, and fall back to its line. Visibility is
// left alone, so a hidden diamond stays hidden.
void DiamondShelf::bounce_diamonds(double delay) {
  auto weak = weak_of(*this);
  for (const auto& d : diamonds_def()) {
    const std::string key = "diamond_" + std::to_string(d["def_id"].get<int>());
    auto n = (*items)[key];
    // One draw after the other, in the order the seeded rounds have always
    // been played, so that GCC and clang builds replay them alike.
    const int lift = state_env::random_int(-5, 5);
    const int ms = state_env::random_int(-10, 10);
    // Mended: the hop cancels a pop still growing under the same name, so the diamond takes its full size first.
    n->xScale = n->yScale = 1;
    auto up = tween(100 + ms, {{"y", -65 + lift}}, "inSine", [weak, n, key] {
      if (auto s = weak.lock()) s->add_transition(key, n, tween(250, {{"y", -45}}, "outBounce"));
    });
    // Only the rise waits; the fall is started by the end of the rise and follows at once.
    up.delay = delay;
    add_transition(key, n, up);
  }
}

// Pops a hidden diamond into view, now or after the delay. An id with no diamond on the shelf does
// nothing.
void DiamondShelf::show_diamond(int id, double delay) {
  const std::string key = "diamond_" + std::to_string(id);
  auto n = (*items)[key];
  if (!n) return;
  auto weak = weak_of(*this);
  auto pop = [weak, n, key] {
    auto s = weak.lock();
    if (!s) return;
    // Mended: the pop cancels a hop of the shelf under the same name, so the diamond is set back on its line.
    n->y = -45;
    // Set to a quarter size before it is made visible, so the diamond grows from small and doesn't
    // flash at full size.
    n->xScale = n->yScale = 0.25f;
    n->isVisible = true;
    s->add_transition(key, n, tween(850, {{"xScale", 1}, {"yScale", 1}}, "outElastic"));
  };
  if (delay <= 0) {
    pop();
    return;
  }
  // Mended: a timer, not a delayed transition under the diamond's name, which a hop of the shelf during the wait
  // would cancel and leave the diamond hidden for the rest of the visit.
  add_timer(key, delay, [pop](platform::anim::TimerEvent&) { pop(); });
}

}  // namespace spa_dentist
