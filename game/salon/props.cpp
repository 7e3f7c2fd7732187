// The behaviours the salon's props share: carried and glided home, bounced
// by a tap, shown selected; and the salon's back wall.
#include <algorithm>
#include <cmath>
#include <utility>

#include "game/display/scroll_view.hpp"
#include "game/salon/salon_objects.hpp"
#include "platform/display/shapes.hpp"
#include "platform/input/touch.hpp"

namespace scene_hairdresser {

namespace pd = platform::display;

// The group insert uses shared_from_this(), so a shared_ptr must already own the prop; a
// constructor cannot call this. Without a group only the position is set.
void place(Prop& obj, const ObjectParams& p) {
  obj.x = p.x;
  obj.y = p.y;
  if (p.group) p.group->insert(obj.shared_from_this());
}

NodePtr Prop::item(const std::string& key) const {
  if (!items) return nullptr;
  auto it = items->find(key);
  return it == items->end() ? nullptr : it->second;
}
NodePtr Prop::layer(const std::string& key) const {
  if (!layers) return nullptr;
  auto it = layers->find(key);
  return it == layers->end() ? nullptr : it->second;
}
NodePtr Prop::group(const std::string& key) const {
  if (!groups) return nullptr;
  auto it = groups->find(key);
  return it == groups->end() ? nullptr : it->second;
}

// A null parent means the prop itself. The picture is registered under key, replacing an earlier
// entry, and item() finds it there later. A null result means no image was made and nothing
// registered, so callers test it before setting anchors.
NodePtr Prop::add_picture(const std::string& key, const std::string& file, float w, float h, Node* parent, float px,
                          float py, float anchor_y) {
  auto img = pd::new_image(parent ? parent : this, image(file), w, h);
  if (!img) return nullptr;
  img->name = key;
  img->x = px;
  img->y = py;
  img->anchorY = anchor_y;
  if (items) (*items)[key] = img;
  return img;
}

// A negative h selects a circle that uses w as its only size: w = 30, h = -1 gives a circle, w =
// 30, h = 20 a rectangle. The node is not drawn but still takes touches.
NodePtr Prop::add_area(const std::string& key, Node* parent, float px, float py, float w, float h) {
  NodePtr n;
  if (h < 0) n = pd::new_circle(parent ? parent : this, px, py, w);
  else n = pd::new_rect(parent ? parent : this, px, py, w, h);
  n->name = key;
  n->isVisible = false;
  n->isHitTestable = true;
  if (items) (*items)[key] = n;
  return n;
}

void Prop::listen(const NodePtr& node) {
  if (!node) return;
  // The listener is stored on the node, which may be a child of this prop, so strong references to
  // either would form a cycle that keeps both alive.
  std::weak_ptr<Prop> weak = std::static_pointer_cast<Prop>(shared_from_this());
  node->add_touch_listener([weak, target = std::weak_ptr<Node>(node)](const TouchEvent& e) {
    auto self = weak.lock();
    if (!self) return false;
    TouchEvent copy = e;
    copy.target = target;
    return self->touch(copy);
  });
}

// --- items of a scrolling column ---------------------------------------------------

void ListTouch::touch(const TouchEvent& e, const NodePtr& item, scroll_view::ScrollView* column, float tolerance,
                      const std::function<void()>& on_tap) {
  if (!item) return;
  if (e.phase == "began") {
    platform::input::set_focus(item, e.id);
    focused_ = item;
    return;
  }
  // item is known to be non-null here, so an expired or cleared focus never matches. Moves and
  // lifts that did not begin on this item, or whose touch went to the column, stop here.
  if (focused_.lock() != item) return;
  if (e.phase == "moved") {
    // Only vertical travel counts. With a tolerance of 10, a finger going from y 200 to 211 gives
    // the touch to the column, while 210 can still end as a tap. Clearing focused_ keeps the later
    // lift from calling on_tap.
    if (std::abs(e.y - e.yStart) > tolerance) {
      focused_.reset();
      if (column) column->take_focus(e);
      reset_pet_eyes();
    }
    return;
  }
  if (e.phase == "ended" || e.phase == "cancelled") {
    platform::input::set_focus(nullptr, e.id);
    focused_.reset();
    // Mended: a touch the system cancels only lets go; only a finger lifted on the control presses it.
    if (e.phase == "ended" && item->content_bounds().contains(e.x, e.y) && on_tap) on_tap();
    reset_pet_eyes();
  }
}

// The listener reads enabled at each touch, so switching the owner later needs no new
// registration. It sits on the column's first child; a column without children gets none.
void lock_while_disabled(Prop& owner, scroll_view::ScrollView& column) {
  if (column.children().empty()) return;
  std::weak_ptr<Prop> weak = std::static_pointer_cast<Prop>(owner.shared_from_this());
  column.children().front()->add_touch_listener([weak](const TouchEvent&) {
    auto s = weak.lock();
    return s && !s->enabled;
  });
}

// --- drag -----------------------------------------------------------------------------

void Prop::on_drag(const TouchEvent& e) {
  if (e.phase == "began") {
    if (has_start()) start(true);
    grab(true);
  } else if (e.phase == "ended" || e.phase == "cancelled") {
    if (has_start()) start(false);
    std::weak_ptr<Prop> weak = std::static_pointer_cast<Prop>(shared_from_this());
    // The release waits for the glide to finish, so the prop keeps its carried scale and hidden
    // shadow all the way home.
    park([weak] {
      if (auto s = weak.lock()) s->grab(false);
    });
  }
  on_tool_touch(e);
  if (cb.on_tool_touch) cb.on_tool_touch(*this, e);
}

void Prop::grab(bool mode) {
  if (auto sh = layer("shadow")) sh->isVisible = !mode;
  std::weak_ptr<Prop> weak = std::static_pointer_cast<Prop>(shared_from_this());
  auto call = [weak, mode](const char* phase) {
    auto s = weak.lock();
    if (!s) return;
    const Json info = {{"phase", phase}, {"mode", mode}};
    s->on_grab(info);
    if (s->cb.on_grab) s->cb.on_grab(*s, info);
    if (mode && std::string(phase) == "began" && !s->pickup_sound.empty()) play(s->pickup_sound);
  };
  const float to = mode ? grabbed_scale : 1;
  tween(*this, "grab", shared_from_this(), mode ? 1000 : 750, {{"xScale", to}, {"yScale", to}}, "outElastic",
        [call] { call("ended"); }, 0, [call] { call("began"); });
}

void Prop::cancel_transition(std::optional<std::string> name) {
  // is_parking is otherwise cleared when the glide completes, so cutting it short must clear it
  // here. The name is tested before it is moved into the base call.
  if (name && *name == "park" && transitions && transitions->count("park")) is_parking = false;
  lib_object::DisplayObject::cancel_transition(std::move(name));
}

void Prop::park(std::function<void()> done) {
  cancel_transition("park");
  float tx = park_x.value_or(0), ty = park_y.value_or(0);
  auto home = park_group_handle.lock();
  // park_x and park_y are local to the home group, but the animated x and y belong to the current
  // parent. Converting through content space keeps the same screen point: with unscaled groups at
  // 100 (home) and 40 (parent), a park_x of 5 becomes 65.
  if (home && parent()) {
    auto c = home->local_to_content(tx, ty);
    auto l = parent()->content_to_local(c.x, c.y);
    tx = l.x;
    ty = l.y;
  }
  const double dist = std::hypot(tx - x, ty - y);
  std::weak_ptr<Prop> weak = std::static_pointer_cast<Prop>(shared_from_this());
  platform::anim::TransitionParams t;
  // 1000 units take 750 ms; anything up to 333 units takes the minimum of 250 ms.
  t.time = std::max(250.0, 0.75 * dist);
  t.easing = "outSine";
  t.props = {{"x", tx}, {"y", ty}};
  t.on_start = [weak](const auto&) {
    auto s = weak.lock();
    if (!s) return;
    s->is_parking = true;
    const Json info = {{"phase", "began"}};
    s->on_park(info);
    if (s->cb.on_park) s->cb.on_park(*s, info);
  };
  t.on_complete = [weak, done](const auto&) {
    auto s = weak.lock();
    if (!s) return;
    s->is_parking = false;
    // After the insert, x and y are read in the home group's coordinates, so the converted target
    // must be replaced by the local one. done and the ended callbacks run afterwards and find the
    // prop already home.
    if (auto h = s->park_group_handle.lock()) {
      h->insert(s);
      s->x = s->park_x.value_or(0);
      s->y = s->park_y.value_or(0);
    }
    if (done) done();
    const Json info = {{"phase", "ended"}};
    s->on_park(info);
    if (s->cb.on_park) s->cb.on_park(*s, info);
    if (!s->drop_sound.empty()) play(s->drop_sound);
  };
  add_transition("park", shared_from_this(), t);
}

// --- bounce ---------------------------------------------------------------------------------

void Prop::bounce(const BounceOptions& o) {
  // Taps during a bounce are dropped. The flag clears after the image's last step, at 200 + 200 +
  // 200 + 750 = 1350 ms times speed, so a speed of 2 is slower, not faster.
  if (is_bouncing) return;
  auto img = item(o.image), sh = item(o.shadow);
  if (!img) return;
  if (!o.sound.empty()) play(o.sound);
  is_bouncing = true;
  if (!rest_y_) rest_y_ = img->y;
  const float ry = *rest_y_;
  const double k = o.speed;
  std::weak_ptr<Prop> weak = std::static_pointer_cast<Prop>(shared_from_this());
  auto jump = o.jump_callback;
  tween(*this, "bounce_o", img, 200 * k, {{"xScale", 1.2}, {"yScale", 0.8}}, "outSine", [weak, img, ry, k, jump] {
    auto s = weak.lock();
    if (!s) return;
    if (jump) jump();
    tween(*s, "bounce_o", img, 200 * k, {{"xScale", 0.9}, {"yScale", 1.1}, {"y", ry - 15}}, "outSine", [weak, img, ry, k] {
      auto s2 = weak.lock();
      if (!s2) return;
      tween(*s2, "bounce_o", img, 200 * k, {{"xScale", 1.2}, {"yScale", 0.8}, {"y", ry}}, "inSine", [weak, img, k] {
        auto s3 = weak.lock();
        if (!s3) return;
        tween(*s3, "bounce_o", img, 750 * k, {{"xScale", 1}, {"yScale", 1}}, "outElastic", [weak] {
          if (auto s4 = weak.lock()) s4->is_bouncing = false;
        });
      });
    });
  });
  if (!sh) return;
  // The shadow's steps last as long as the image's, so it is smallest and palest when the picture
  // is 15 units up.
  tween(*this, "bounce_s", sh, 200 * k, {{"xScale", 1.2}, {"yScale", 0.8}}, "outSine", [weak, sh, k] {
    auto s = weak.lock();
    if (!s) return;
    tween(*s, "bounce_s", sh, 200 * k, {{"xScale", 0.3}, {"yScale", 0.3}, {"alpha", 0.5}}, "outSine", [weak, sh, k] {
      auto s2 = weak.lock();
      if (!s2) return;
      tween(*s2, "bounce_s", sh, 200 * k, {{"xScale", 1.2}, {"yScale", 0.8}, {"alpha", 1}}, "inSine", [weak, sh, k] {
        if (auto s3 = weak.lock()) tween(*s3, "bounce_s", sh, 750 * k, {{"xScale", 1}, {"yScale", 1}}, "outElastic");
      });
    });
  });
}

// --- selected look ------------------------------------------------------------------------------

void Prop::set_selected(bool selected, bool instant) {
  // While is_selected is still empty, even a call with false goes through and applies the resting
  // look.
  if (is_selected && *is_selected == selected) return;
  auto it = item(selected_params.item_idx);
  if (!it) it = group(selected_params.item_idx);
  auto sh = item(selected_params.shadow_idx);
  // Rest values are captured once and offsets are computed from them, so toggling in mid-tween
  // cannot drift. A rest y of -40 gives -50 when selected and -40 again afterwards.
  if (it && !rest_item_y_) rest_item_y_ = it->y;
  if (sh && !rest_shadow_y_) {
    rest_shadow_y_ = sh->y;
    rest_shadow_alpha_ = sh->alpha;
  }
  const double ms = selected ? 1000 : 500;
  const char* easing = selected ? "outElastic" : "outBounce";
  auto apply = [&](const NodePtr& n, const std::string& name, std::vector<std::pair<std::string, double>> props) {
    if (!n) return;
    // A tween still running would overwrite the values that the instant branch sets directly.
    cancel_transition(name);
    if (instant) {
      for (auto& [k, v] : props) n->set_number(k, v);
    } else {
      tween(*this, name, n, ms, std::move(props), easing);
    }
  };
  if (it) {
    const double s = selected ? 1.1 : 1;
    apply(it, "set_selected_o", {{"y", *rest_item_y_ - (selected ? 10 : 0)}, {"xScale", s}, {"yScale", s}});
    if (selected_params.outline) {
      if (selected) {
        lib_object::ShadowOptions o;
        o.outline_size = 1;
        o.shadow_size = 0;
        o.ignore_holes = 1;
        o.dont_make_snapshot = true;
        add_shadow_shader(selected_params.item_idx, "items", o);
      } else {
        it->set_effect("");
      }
    }
  }
  if (sh) {
    const double s = selected ? selected_params.s_scale : 1;
    apply(sh, "set_selected_s",
          {{"y", *rest_shadow_y_ + (selected ? 3 : 0)}, {"xScale", s}, {"yScale", s},
           {"alpha", *rest_shadow_alpha_ * (selected ? 0.6 : 1)}});
  }
  is_selected = selected;
}

// --- the wall ------------------------------------------------------------------------------------

std::shared_ptr<SalonWall> new_salon_wall(const ObjectParams& p) {
  auto w = std::make_shared<SalonWall>();
  w->name = "wall";
  for (int n = 1; n <= kWallTiles; ++n) {
    // With anchorX at 0, tile n starts at (n - 1) * kWallTile, so the tiles meet edge to edge from
    // the wall's left side.
    auto t = w->add_picture("wall_" + std::to_string(n), "hairdresser_background.png", kWallTile, 227, w.get(),
                            (n - 1) * kWallTile, 0, 0);
    if (t) t->anchorX = 0;
  }
  if (auto g = w->add_picture("gradient", "wall_gradient.png", kRoomWidth, 227, w.get(), 0, -1, 0)) g->anchorX = 0;
  if (auto e = w->add_picture("edge", "wall_edge.png", kRoomWidth, 22, w.get(), 0, 242, 1)) e->anchorX = 0;
  place(*w, p);
  return w;
}

}  // namespace scene_hairdresser
