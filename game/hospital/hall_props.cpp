// What the hall's props share: their pictures, the squash they give when
// tapped, the wall and the floor, and the carrying of a prop that flies home when let go.
#include <algorithm>
#include <cmath>

#include "game/hospital/hall_props.hpp"
#include "game/hospital/reception_room.hpp"
#include "game/audio/sounds.hpp"
#include "game/display/lib_easings.hpp"
#include "game/display/lib_object_position.hpp"
#include "game/display/object_def.hpp"
#include "platform/display/shapes.hpp"
#include "platform/display/stage.hpp"
#include "platform/display/texture.hpp"
#include "platform/input/touch.hpp"
#include "platform/math/geometry.hpp"

namespace hospital_reception {

namespace pd = platform::display;
using platform::anim::TransitionParams;

// Gives the hall's props their common tools: pictures, tweens, a squash, the wall and floor, and
// dragging. For a draggable prop, set_draggable adds a listener that passes touches to drag_touch,
// which moves the prop and then calls its on_drag hooks. The default on_drag grabs the prop when
// the touch begins and parks it when the touch ends; park returns it to its first parent, flies it
// home and enables it again. Hooks in `own` run before those in `params_hooks`, and defaults fill
// only the places a prop has left empty.
NodePtr hall_image(Node* parent, const std::string& file, float w, float h, float x, float y, float ax, float ay) {
  auto img = pd::new_image(parent, std::string(kFolder) + file, w, h);
  img->x = x;
  img->y = y;
  img->anchorX = ax;
  img->anchorY = ay;
  return img;
}

// Multiply blending darkens what lies beneath, so white parts of the picture leave no mark.
NodePtr hall_shadow(Node* parent, const std::string& file, float w, float h, float x, float y) {
  auto s = hall_image(parent, file, w, h, x, y);
  s->blend = pd::BlendMode::Multiply;
  return s;
}

void hall_sound(const std::string& id) {
  if (auto* s = sounds::manager()) s->play_sound(id);
}

// The result is only a description: a caller may still change it, as set_darkness does with the
// delay, before handing it to add_transition.
TransitionParams hall_tween(double ms, std::vector<std::pair<std::string, double>> props,
                            platform::anim::Easing easing) {
  TransitionParams t;
  t.time = ms;
  t.props = std::move(props);
  t.easing = std::move(easing);
  return t;
}

// A node's x and y are in its parent's coordinates, so the parent converts them; without a parent
// they are taken as screen coordinates.
pd::Vec2 screen_point(const Node& n) { return n.parent() ? n.parent()->local_to_content(n.x, n.y) : pd::Vec2{n.x, n.y}; }

void move_keeping_place(const NodePtr& node, Node* to) {
  if (!node || !to) return;
  // Both points are worked out before the insert, which changes the parent they are measured from.
  // Position alone is carried over; the new parent's scale and rotation apply as they are.
  const auto at = screen_point(*node);
  const auto local = to->content_to_local(at.x, at.y);
  to->insert(node);
  node->x = local.x;
  node->y = local.y;
}

lib_particles::particle_params particles_at(float x, float y, const NodePtr& group) {
  lib_particles::particle_params p;
  p.play = true;
  p.x = x;
  p.y = y;
  p.group = group;
  return p;
}

// No emitter is handed in: the preset is called by flags, first to stop, then to destroy.
void stop_and_destroy(lib_particles::EmitterPtr (*preset)(const lib_particles::particle_params&)) {
  lib_particles::particle_params stop;
  stop.stop = true;
  preset(stop);
  lib_particles::particle_params gone;
  gone.destroy = true;
  preset(gone);
}

// Plays four scale steps on all `nodes` together, 150 + 125 + 100 + 75 = 450 ms, then calls
// `done`. The first node's transitions drive the chain, so `nodes` must hold at least one node for
// `done` to run, and cancelling that node's transition ends the squash without it.
void squash(DisplayObject& owner, const std::string& name, const std::vector<NodePtr>& nodes,
            std::function<void()> done, std::vector<std::string> names, std::function<void()> each_frame) {
  // Names given by the caller are kept and the rest filled in: with name "cup", one given name and
  // three nodes, the others become "cup_1" and "cup_2".
  for (std::size_t i = names.size(); i < nodes.size(); ++i) names.push_back(name + "_" + std::to_string(i));
  // Each row is x scale, y scale and milliseconds. The scales are absolute, so a node ends at 1, 1
  // whatever scale it had before.
  static const float kSteps[4][3] = {{1.05f, 0.95f, 150}, {0.97f, 1.03f, 125}, {1.01f, 0.96f, 100}, {1, 1, 75}};
  std::weak_ptr<Node> weak = owner.shared_from_this();
  auto step = std::make_shared<std::function<void(int)>>();
  *step = [weak, names, nodes, done, each_frame, ws = std::weak_ptr<std::function<void(int)>>(step)](int k) {
    // Each step is held by the transition that calls the next, so a cancelled squash frees the chain.
    auto chain = ws.lock();
    if (!chain) return;
    auto o = std::static_pointer_cast<DisplayObject>(weak.lock());
    if (!o) return;
    if (each_frame) each_frame();
    // Step 4 is past the last row, so the squash is over.
    if (k == 4) {
      if (done) done();
      return;
    }
    for (std::size_t i = 0; i < nodes.size(); ++i) {
      TransitionParams t;
      t.time = kSteps[k][2];
      t.props = {{"xScale", kSteps[k][0]}, {"yScale", kSteps[k][1]}};
      // One node alone carries the chain; with a callback on each, the next step would start once
      // per node.
      if (i == 0) {
        t.on_complete = [chain, k](const auto&) {
          (*chain)(k + 1);
        };
        // The easing is wrapped so that the hook runs on each frame of the tween while the curve
        // stays the same.
        if (each_frame) t.easing = lib_easings::withEnterFrame([each_frame](double) { each_frame(); }, t.easing);
      }
      o->add_transition(names[i], nodes[i], t);
    }
  };
  (*step)(0);
}

// x and y are in the coordinates of `group`; when it is null the prop keeps the parent it has.
void place(const PropPtr& prop, float x, float y, Node* group) {
  prop->x = x;
  prop->y = y;
  if (group) group->insert(prop);
  prop->enable(true);
}

// A layer called "shadow" wins over an item of that name. Null means the prop has none, which grab
// checks for.
NodePtr Prop::shadow_node() const {
  if (layers)
    if (auto l = layers->find("shadow"); l != layers->end()) return l->second;
  if (items)
    if (auto it = items->find("shadow"); it != items->end()) return it->second;
  return nullptr;
}

// --- wall and floor ------------------------------------------------------------------------------

namespace {

// Without a callback the piece takes no touches: they reach the room below.
void listen_backdrop(const PropPtr& p, std::function<void(const TouchEvent&)> callback) {
  if (!callback) return;
  std::weak_ptr<Prop> weak = p;
  // The callback hears just the start of a touch, but the later phases are claimed as well.
  p->add_touch_listener([weak, callback](const TouchEvent& e) {
    auto self = weak.lock();
    if (!self || !self->enabled) return false;
    if (e.phase == "began" && callback) callback(e);
    return true;
  });
}

}  // namespace

PropPtr new_reception_wall(const BackdropParams& params) {
  auto wall = std::make_shared<Prop>();
  wall->name = "wall";
  for (const char* l : {"back", "middle", "front"}) wall->add_layer(l);
  (*wall->items)["wall"] = hall_image(wall.get(), "background.png", kHallWidth, 223, 0, 0, 0, 0);
  (*wall->items)["edge"] = hall_image(wall.get(), "wall_edge.png", kHallWidth, 15, 0, 221, 0, 0);
  const int n = static_cast<int>(std::ceil(kHallWidth / 200));
  // Half of what the strips overrun the hall, so they sit evenly. A hall 900 wide would need 5
  // strips with h = 50, at x 50, 250 and so on to 850.
  const float h = 0.5f * (n * 200 - kHallWidth);
  for (int i = 1; i <= n; ++i)
    for (const auto& [row, y] : {std::pair<const char*, float>{"_top", 114}, {"_bottom", 165}}) {
      auto strip = hall_image(wall.get(), "background_decoration.png", 200, 45, (i - 0.5f) * 200 - h, y);
      strip->alpha = 0.4f;
      // The name is also the item key, so it carries both column and row, as in
      // "decoration_1_top"; otherwise strips would replace one another.
      strip->name = "decoration_" + std::to_string(i) + row;
      (*wall->items)[strip->name] = strip;
    }
  wall->x = params.x;
  wall->y = params.y;
  if (params.group) params.group->insert(wall);
  listen_backdrop(wall, params.callback);
  return wall;
}

PropPtr new_reception_floor(const BackdropParams& params) {
  auto floor = std::make_shared<Prop>();
  floor->name = "floor";
  const float width = params.width.value_or(pd::stage().metrics().actualContentWidth);
  const float height = params.height.value_or(128);
  // The picture is made larger by these factors and then scaled back, so it shows at the size
  // asked for: a height of 128 is made as 131.072 and drawn at 128. For a width of 1040 the fill
  // is 1280 wide and repeats 12.5 times.
  const float sx = 0.8125f, sy = 0.9765625f;
  // The texture repeats every 102.4 units across and spans the full height.
  // A platform stand-in: a scaled image fill repeats by itself, so no texture wrap mode is switched.
  auto [node, sheet] = object_def::add_image({{"width", width / sx},
                                               {"height", height / sy},
                                               {"anchor_x", 0},
                                               {"anchor_y", 1},
                                               {"fill", {{"image", std::string(kFolder) + "floor.png"},
                                                         {"grid_x", (width / sx) / (0.8 * 128)}}}},
                                              floor.get());
  auto rect = std::dynamic_pointer_cast<pd::Quad>(node);
  if (!rect) return floor;
  rect->name = "floor_tiles";
  rect->xScale = sx;
  rect->yScale = sy;
  // The floor widens towards the viewer: its bottom corners move out.
  rect->path[1].x = -50;
  // These offsets shrink with xScale, so 50 here shows as about 41 units.
  rect->path[2].x = 50;
  (*floor->items)["floor"] = rect;
  floor->x = params.x;
  floor->y = params.y;
  if (params.group) params.group->insert(floor);
  listen_backdrop(floor, params.callback);
  return floor;
}

// --- carried props ---------------------------------------------------------------------------------

double park_time(float distance) { return std::max(250.0, 0.75 * distance); }

// May be called again at any time: the old listener is removed first, so listeners do not pile up.
// Turning dragging off leaves the hooks and the parking place as they were.
void ReceptionRoom::set_draggable(const PropPtr& prop, bool flag, const std::string& drag_layer) {
  if (!prop) return;
  prop->is_draggable = flag;
  if (prop->drag_listener) prop->remove_listener(prop->drag_listener);
  prop->drag_listener = 0;
  if (!flag) return;
  prop->drag_layer = drag_layer;
  std::weak_ptr<ReceptionRoom> room = self();
  std::weak_ptr<Prop> weak = prop;
  prop->drag_listener = prop->add_touch_listener([room, weak](const TouchEvent& e) {
    auto r = room.lock();
    auto p = weak.lock();
    return r && p && r->drag_touch(p, e);
  });
  // Hooks the prop already has are kept, so set its own ones before this call. The prop should be
  // at its resting place by then, as that may be recorded as its home.
  add_drag_behaviour(*prop);
}

bool ReceptionRoom::drag_touch(const PropPtr& prop, const TouchEvent& e) {
  if (!enabled || !prop->enabled) return false;
  // An empty layer name means the prop is dragged within its present parent.
  NodePtr into = prop->drag_layer.empty() ? nullptr : layer(prop->drag_layer);
  Node* drag = into ? into.get() : prop->parent();
  if (!drag) return false;
  // Measured in the layer that will hold the prop, so that it can be compared directly with the
  // prop's x and y.
  const auto touch = drag->content_to_local(e.x, e.y);
  if (prop->own.on_before_drag) prop->own.on_before_drag(*prop, e);
  if (e.phase == "began") {
    // With the focus, later phases of this finger still reach the prop when the finger slides off
    // it.
    platform::input::set_focus(prop, e.id);
    prop->isFocus = true;
    // Recorded once, at the first pickup. A prop caught again while still in the drag layer would
    // otherwise take that layer for its home.
    if (!prop->original_parent.lock() && prop->parent()) prop->original_parent = prop->parent()->shared_from_this();
    const auto at = prop->parent() ? prop->parent()->local_to_content(prop->x, prop->y) : pd::Vec2{prop->x, prop->y};
    const auto local = drag->content_to_local(at.x, at.y);
    drag->insert(prop);
    prop->x = local.x;
    prop->y = local.y;
    // Keeps the prop from jumping under the finger: a prop at 100 touched at 90 stores 10, and a
    // move to 150 puts it at 160.
    prop->offset_x = prop->x - touch.x;
    prop->offset_y = prop->y - touch.y;
  } else if (prop->isFocus) {
    if (e.phase == "moved") {
      prop->x = touch.x + prop->offset_x;
      prop->y = touch.y + prop->offset_y;
      lib_object_position::check_object_position(prop.get());
    } else if (e.phase == "ended" || e.phase == "cancelled") {
      // A cancelled touch lets go just like a lifted finger, and the focus is released before the
      // hooks below start the flight home.
      platform::input::set_focus(nullptr, e.id);
      prop->isFocus = false;
    }
  }
  if (prop->own.on_drag) prop->own.on_drag(*prop, e);
  if (prop->params_hooks.on_drag) prop->params_hooks.on_drag(*prop, e);
  return true;
}

void ReceptionRoom::add_drag_behaviour(Prop& prop) {
  // A prop with its own on_drag gets none of this, so that function has to call start, grab, park
  // and the tool hooks itself.
  if (!prop.own.on_drag)
    prop.own.on_drag = [](Prop& p, const TouchEvent& e) {
      if (e.phase == "began") {
        // Stops the flight so that the tween and the finger do not both move the prop. is_parking
        // is cleared by hand, because the callback that clears it belongs to the cancelled tween.
        p.cancel_transition("park");
        p.is_parking = false;
        if (p.own.start) p.own.start(p, true);
        if (p.grab) p.grab(p, true);
      } else if (e.phase == "ended" || e.phase == "cancelled") {
        if (p.own.start) p.own.start(p, false);
        // The prop shrinks back once it is home, or at once if it has no park. `p` is captured by
        // reference, which holds because the default park locks the prop before calling `done`; a
        // custom park must do the same.
        if (p.park) p.park(p, [&p] {
          if (p.grab) p.grab(p, false);
        });
        else if (p.grab) p.grab(p, false);
      }
      if (p.own.on_tool_touch) p.own.on_tool_touch(p, e);
      if (p.params_hooks.on_tool_touch) p.params_hooks.on_tool_touch(p, e);
    };
  if (!prop.grab)
    prop.grab = [](Prop& p, bool mode) {
      if (auto s = p.shadow_node()) s->isVisible = !mode;
      const float to = mode ? p.grabbed_scale.value_or(1.1f) : 1.f;
      TransitionParams t;
      t.time = mode ? 1000 : 750;
      t.easing = "outElastic";
      t.props = {{"xScale", to}, {"yScale", to}};
      std::weak_ptr<Node> weak = p.shared_from_this();
      // Hooks hear "began" and "ended" for both directions, so they need `mode` to tell a pickup
      // (true) from a putting down (false).
      auto hook = [weak, mode](const char* phase) {
        auto self = std::static_pointer_cast<Prop>(weak.lock());
        if (!self) return;
        const Json ev = {{"phase", phase}, {"mode", mode}};
        if (self->own.on_grab) self->own.on_grab(*self, ev);
        if (self->params_hooks.on_grab) self->params_hooks.on_grab(*self, ev);
      };
      t.on_start = [hook](const auto&) { hook("began"); };
      t.on_complete = [hook](const auto&) { hook("ended"); };
      p.add_transition("grab", p.shared_from_this(), t);
    };
  if (!prop.park) {
    // Home is where the prop stands now, in its present parent, unless a place was set beforehand.
    if (!prop.park_x) prop.park_x = prop.x;
    if (!prop.park_y) prop.park_y = prop.y;
    prop.park = [](Prop& p, std::function<void()> done) {
      p.cancel_transition("park");
      p.is_parking = false;
      const float tx = p.park_x.value_or(0), ty = p.park_y.value_or(0);
      // The prop goes back to its first parent before the flight, keeping its place on screen,
      // because park_x and park_y are in that parent's coordinates. If that parent is gone, it
      // flies within the present one.
      if (auto home = p.original_parent.lock(); home && home.get() != p.parent()) {
        const auto at = p.parent() ? p.parent()->local_to_content(p.x, p.y) : pd::Vec2{p.x, p.y};
        const auto local = home->content_to_local(at.x, at.y);
        home->insert(p.shared_from_this());
        p.x = local.x;
        p.y = local.y;
      }
      TransitionParams t;
      // Measured after the change of parent, so both points share one system. A flight of 400
      // points takes 300 ms; anything under about 333 takes the minimum of 250.
      t.time = park_time(static_cast<float>(platform::math::distance({p.x, p.y}, {tx, ty})));
      t.easing = "outSine";
      t.props = {{"x", tx}, {"y", ty}};
      std::weak_ptr<Node> weak = p.shared_from_this();
      auto prop_of = [weak] { return std::static_pointer_cast<Prop>(weak.lock()); };
      t.on_start = [prop_of](const auto&) {
        auto self = prop_of();
        if (!self) return;
        self->is_parking = true;
        // While disabled, the prop is refused by drag_touch, so it cannot be caught until it
        // lands.
        if (self->enabled) self->enable(false);
        else self->enabled = false;
        const Json ev = {{"phase", "began"}};
        if (self->own.on_park) self->own.on_park(*self, ev);
        if (self->params_hooks.on_park) self->params_hooks.on_park(*self, ev);
      };
      t.on_complete = [prop_of, done](const auto&) {
        auto self = prop_of();
        if (!self) return;
        self->is_parking = false;
        // `done` runs before the prop takes touches again, so its shrinking has been started
        // before a new pickup can begin. The "ended" hooks come last and find the prop enabled,
        // whatever its state before the flight.
        if (done) done();
        self->enable(true);
        const Json ev = {{"phase", "ended"}};
        if (self->own.on_park) self->own.on_park(*self, ev);
        if (self->params_hooks.on_park) self->params_hooks.on_park(*self, ev);
      };
      p.add_transition("park", p.shared_from_this(), t);
    };
  }
}

}  // namespace hospital_reception
