// The face care's fruit: the shelf sliding up and down, and a slice dragged
// from the shelf or off an eye, caught by the nearer eye or dropped.
#include <algorithm>
#include <cmath>

#include "game/spa/spa_common.hpp"
#include "game/spa/spa_face.hpp"
#include "game/state/state_env.hpp"
#include "platform/display/stage.hpp"
#include "platform/input/touch.hpp"

namespace spa_face {

namespace pd = platform::display;
namespace sk = platform::skeleton;
using spa_common::play;
using spa_common::tween;

namespace {
// Bottom edge of the visible screen in content coordinates, not just the content height: with a
// contentHeight of 320 and a screenOriginY of -20 it gives 340.
float fruit_bottom_edge() { return pd::stage().metrics().contentHeight - pd::stage().metrics().screenOriginY; }
}  // namespace

// The opened flag flips before the slide starts, so repeating the same request mid-slide does
// nothing, while the opposite request cancels the slide and turns the shelf around.
void FaceCare::open_shelf(bool open, bool instant) {
  auto shelf = std::dynamic_pointer_cast<FruitShelf>(item("shelf"));
  if (!shelf || shelf->opened == open) return;
  shelf->opened = open;
  // Cancelled ahead of the instant branch too, otherwise a slide still running would overwrite the
  // y set there.
  cancel_transition("open_shelf");
  const float y = open ? fruit_bottom_edge() : fruit_bottom_edge() + 80;
  if (instant) {
    shelf->y = y;
    return;
  }
  shelf->bounce_fruit(100);
  add_transition("open_shelf", shelf, tween(150, {{"y", y}}, "outSine"));
  play(open ? "spa_shelf_in" : "spa_shelf_out");
}

// Serves two kinds of node: a resting slice, on the shelf or an eye, whose "began" creates a drag
// copy, and that copy, which takes the later phases through the finger carry. Each path returns
// true, even for touches it ignores.
bool FaceCare::on_fruit_touch(const TouchEvent& e, const NodePtr& fruit) {
  auto drag = (*layers)["drag"];
  const bool is_copy = fruit->fields.value("drag_copy", false);
  std::weak_ptr<FaceCare> weak = std::static_pointer_cast<FaceCare>(shared_from_this());
  if (e.phase == "began" && !is_copy) {
    // A slice without a def_id reads as 0 and falls out at the range check, since ids start at 1.
    const int id = fruit->fields.value("def_id", 0);
    if (id < 1 || id > static_cast<int>(fruit_defs().size())) return true;
    const bool from_face = fruit->fields.value("on_face", false);
    // Taken in content coordinates because the copy lives in the drag layer, under another parent,
    // and read before the eye slot is emptied.
    const auto c = fruit->parent() ? fruit->parent()->local_to_content(fruit->x, fruit->y) : Vec2{fruit->x, fruit->y};
    float sx = fruit->xScale, sy = fruit->yScale, rot = fruit->rotation;
    if (from_face) {
      set_attachment(fruit->fields.value("fruit_slot_name", ""), "0");
      // With on_face cleared the eye picture's listener turns touches away until a new slice has
      // settled there.
      fruit->fields["on_face"] = false;
      // The same factor of 2 that fruit_dropped applies to the attachment's scale, so the slice
      // keeps its size when moving between face and drag layer.
      sx *= 2;
      sy *= 2;
      rot = -rot;
    } else {
      // Hidden rather than removed; fruit_dropped brings it back through show_fruit once the copy
      // has landed or fallen.
      fruit->isVisible = false;
    }
    // The counter gives each copy its own key, so one still falling keeps its item and transition
    // apart from the next one picked up.
    const std::string key = "drag_fruit_" + std::to_string(++fruit_cnt);
    auto copy = fruit_slice(drag.get(), id);
    const auto l = drag->content_to_local(c.x, c.y);
    copy->x = l.x;
    copy->y = l.y;
    copy->xScale = sx;
    copy->yScale = sy;
    copy->rotation = rot;
    copy->name = key;
    copy->fields = {{"drag_copy", true}, {"idx", key}, {"def_id", id}, {"from_face", from_face}};
    (*items)[key] = copy;
    // Mirrored slices have a negative xScale. Keeping the sign lets -0.8 grow to -1.5 instead of
    // passing through zero and flipping.
    const float sign = sx < 0 ? -1.0f : 1.0f;
    add_transition(key + "_grow", copy, tween(1000, {{"xScale", 1.5 * sign}, {"yScale", 1.5}}, "outElastic"));
    held_fruit_ = copy;
    fruit_carry_.begin(copy, *drag, e, [weak](const TouchEvent& ev, const NodePtr& n) {
      auto s = weak.lock();
      return s && s->on_fruit_touch(ev, n);
    });
    close_eyes(true);
    play("spa_pick_fruit");
    progress("show", true);
    return true;
  }
  // Only the copy in hand reacts; one already released and on its way to an eye or the floor is
  // ignored.
  if (!is_copy || held_fruit_ != fruit) return true;
  if (e.phase == "moved") {
    // Within 100 ms the slice rises 50 points above the finger, clear of it.
    fruit_carry_.move(*this, fruit, *drag, e);
    return true;
  }
  if (e.phase != "ended" && e.phase != "cancelled") return true;
  fruit_carry_.end(*this, fruit, e);
  // Cleared before the drop so that the gliding copy can't be dragged again.
  held_fruit_ = nullptr;
  fruit_dropped(fruit);
  progress("show", false, false, 1000);
  return true;
}

void FaceCare::fruit_dropped(const NodePtr& copy) {
  auto drag = (*layers)["drag"];
  const std::string key = copy->fields.value("idx", "");
  const int id = copy->fields.value("def_id", 1);
  const bool from_face = copy->fields.value("from_face", false);
  auto shelf = std::dynamic_pointer_cast<FruitShelf>(item("shelf"));
  std::weak_ptr<FaceCare> weak = std::static_pointer_cast<FaceCare>(shared_from_this());
  const Vec2 at = copy->parent()->local_to_content(copy->x, copy->y);
  // Without a character there are no eyes to test, and the slice simply falls.
  sk::Skeleton* skel = character ? character->skeleton.get() : nullptr;
  const auto& eyes = eye_fruit_slots();
  // The left eye first: a slice between both eyes goes there.
  for (auto it = eyes.rbegin(); skel && it != eyes.rend(); ++it) {
    auto pupil = skel->image(it->slot);
    // Mended: an eye whose fruit slot the skeleton lacks catches nothing, so the slice falls rather than vanish
    if (!pupil || !pupil->parent() || attachment_of(it->slot).empty() || !skel->findSlot(it->fruit_slot)) continue;
    const Vec2 p = pupil->parent()->local_to_content(pupil->x, pupil->y);
    // The catch radius excludes its edge: a pupil 24 across and 32 down is exactly 40 away and
    // misses.
    if (std::hypot(at.x - p.x, at.y - p.y) >= 40) continue;
    const FruitDef& def = fruit_defs()[static_cast<std::size_t>(std::clamp(id, 1, 6) - 1)];
    const std::string fruit_slot = it->fruit_slot;
    auto att = skel->getAttachment(fruit_slot, def.attachment);
    // The copy glides to the size and angle the attachment will have: a scale of 0.5 becomes 1, a
    // rotation of 30 becomes 120, but a rotation of 0 stays 0.
    const double tsx = att ? att->scaleX * 2 : 2, tsy = att ? att->scaleY * 2 : 2;
    const double trot = att && att->rotation != 0 ? att->rotation + 90 : 0;
    const float sign = copy->xScale < 0 ? -1.0f : 1.0f;
    const auto l = drag->content_to_local(p.x, p.y);
    add_transition(key, copy, tween(250, {{"x", l.x}, {"y", l.y}, {"xScale", sign * tsx}, {"yScale", tsy}, {"rotation", trot}}, "inSine",
                                    [weak, key, id, from_face, fruit_slot, p, shelf, attachment = def.attachment] {
                                      auto s = weak.lock();
                                      if (!s) return;
                                      // The slot gets its picture before the copy is destroyed, so
                                      // the eye isn't bare in between.
                                      s->set_attachment(fruit_slot, attachment);
                                      // An eye counts once: lifting its slice and laying another
                                      // adds no further progress.
                                      if (s->fruit_progress[fruit_slot] < 1) {
                                        s->fruit_progress[fruit_slot] = 1;
                                        s->check_progress(true);
                                      }
                                      // Only a slice from the shelf left a hidden one behind, so
                                      // one moved from eye to eye restores nothing.
                                      if (!from_face && shelf) shelf->show_fruit(id);
                                      s->destroy_item(key);
                                      s->finish_particles(p.x, p.y);
                                      play("spa_drop_face_food");
                                      // The slot's picture is looked up when the timer fires, not
                                      // now. If the slot shows none by then, the slice neither
                                      // springs nor becomes draggable.
                                      s->add_timer("settle_" + fruit_slot, 20, [weak, fruit_slot, id, attachment](platform::anim::TimerEvent&) {
                                        auto s2 = weak.lock();
                                        if (!s2 || !s2->character || !s2->character->skeleton) return;
                                        auto img = s2->character->skeleton->image(fruit_slot);
                                        if (!img) return;
                                        // The resting scale, read before the squeeze, is what the
                                        // spring returns to.
                                        const float sx = img->xScale, sy = img->yScale;
                                        const std::string k = "settle_" + fruit_slot;
                                        // Marked, and so draggable again, once it has sprung back.
                                        auto mark = [weak, img, fruit_slot, id, attachment] {
                                          if (!weak.lock()) return;
                                          img->fields["def_id"] = id;
                                          img->fields["on_face"] = true;
                                          img->fields["fruit_slot_name"] = fruit_slot;
                                          img->fields["attachment_name"] = attachment;
                                          // The flag keeps a picture that is marked again from
                                          // getting a second listener, which would handle one
                                          // touch twice.
                                          if (!img->fields.value("fruit_listener", false)) {
                                            img->fields["fruit_listener"] = true;
                                            std::weak_ptr<Node> wi = img;
                                            img->add_touch_listener([weak, wi](const TouchEvent& ev) {
                                              auto s3 = weak.lock();
                                              auto n = wi.lock();
                                              if (!s3 || !n || !n->fields.value("on_face", false)) return false;
                                              return s3->on_fruit_touch(ev, n);
                                            });
                                          }
                                        };
                                        // Both halves share one key: 100 ms down to 0.9 of the
                                        // size, then 750 ms back, after which mark runs.
                                        s2->add_transition(k, img, tween(100, {{"xScale", sx * 0.9}, {"yScale", sy * 0.9}}, "outSine", [weak, img, sx, sy, k, mark] {
                                                             if (auto s3 = weak.lock()) s3->add_transition(k, img, tween(750, {{"xScale", sx}, {"yScale", sy}}, "outElastic", mark));
                                                           }));
                                      });
                                    }));
    return;
  }
  // Caught by no eye: the slice falls off the screen and the eyes open
  // unless the other one holds a fruit.
  const float end = drag->content_to_local(0, fruit_bottom_edge() + copy->height()).y;
  add_transition(key, copy, tween(150, {{"y", end}}, "inSine", [weak, key, id, from_face, shelf] {
                   auto s = weak.lock();
                   if (!s) return;
                   if (!from_face && shelf) shelf->show_fruit(id);
                   s->destroy_item(key);
                 }));
  close_eyes(false, 100.0 * state_env::random_int(2, 5));  // 200, 300, 400 or 500 ms, as after a tool
  play("spa_drop_to_floor");
}

}  // namespace spa_face
