// The bath room's tools: sponges on their hanger, shampoo bottles, towels on
// their stand, toys in the cabinet's drawer, and the stone decoration. Each
// gives its looks, pick-up and park moves, particles and sounds; the bath
// game does the dragging.
#include <algorithm>
#include <cmath>

#include "game/effects/lib_particles.hpp"
#include "game/spa/spa_bath.hpp"
#include "game/spa/spa_common.hpp"
#include "game/state/state_env.hpp"
#include "platform/audio/audio.hpp"
#include "platform/input/touch.hpp"
#include "platform/log/log.hpp"

namespace spa_bath {

namespace pd = platform::display;
namespace lp = lib_particles;
using spa_common::image;
using spa_common::play;
using spa_common::tween;
using spa_common::weak_of;

namespace {

std::string pic(const std::string& f) { return std::string(kDir) + f; }

// `ax` and `ay` mark the hanging point as fractions of the picture's width and height, and
// `bubble` is the picture the sponge's particles use. `pickup` and `park` are sound ids.
struct SpongeDef {
  const char* image;
  float w, h, ax, ay;
  const char *pickup, *park, *bubble;
};
// The rows stand in id order, since def_of() takes row id - 1. All three hang 10 units below their
// top edge: 10/55 of 55 for the first two, 1/6 of 60 for the third.
const SpongeDef kSponges[] = {{"tool1.png", 40, 55, 0.525f, 10.0f / 55, "spa_glove_pickup", "spa_glove_park", "bubble3.png"},
                              {"tool2.png", 30, 55, 7.0f / 15, 10.0f / 55, "spa_sponge_pickup", "spa_sponge_park", "bubble2.png"},
                              {"tool3.png", 50, 60, 0.46f, 1.0f / 6, "spa_lofa_pickup", "spa_lofa_park", "bubble1.png"}};

// `opened_rotation` is the tilt while pouring; `ex` and `ey` are passed to the particle emitter as
// its position, together with the group that tilts. `upside_down` marks a bottle whose pictures
// are turned half round.
struct ShampooDef {
  const char* image;
  float w, h, shadow_w;
  const char* drop;
  float opened_rotation, ex, ey;
  const char* sound;
  bool upside_down;
};
const ShampooDef kShampoos[] = {{"shampoo1.png", 35, 63, 33, "shampoo_drop1.png", -100, -1, -22, "spa_shampoo1", false},
                                {"shampoo2.png", 30, 67, 35, "shampoo_drop2.png", -100, -1, -18, "spa_shampoo2", false},
                                {"shampoo3.png", 37, 68, 25, "shampoo_drop3.png", 45, 1, 34, "spa_shampoo3", true}};

// `ay` is the picture's vertical anchor, and `px`, `py` are the toy's place inside the drawer, in
// the coordinates of the drawer's `toys` node. The `kind` "bubbles" is what switches on the
// particle code.
struct ToyDef {
  const char* image;
  float w, h, ay, px, py;
  const char *kind, *pickup, *park;
};
const ToyDef kToys[] = {{"toy1.png", 35, 50, 0.4f, -25, 15, "bubbles", "spa_heart_pickup", "spa_heart_park"},
                        {"toy2.png", 37, 37, 0.5f, 25, 15, "ball", "spa_ball_pickup", "spa_ball_park"},
                        {"toy3.png", 40, 30, 0.5f, -4, 18, "duck", "spa_duck_pickup", "spa_duck_park"}};

// `id` is taken by reference so that a bad one is corrected for the caller too: 7 becomes 1 and
// row 0 is returned. The builders call this before they use p.id in names, picture files and
// emitter keys, which keeps those in step with the chosen row.
template <class T>
const T& def_of(const T (&table)[3], int& id, const char* what) {
  if (id < 1 || id > 3) {
    platform::log::debug("spa", std::string("bath: no ") + what + " " + std::to_string(id) + "; the first is used");
    id = 1;
  }
  return table[id - 1];
}

// `obj` must already be owned by a shared_ptr, because shared_from_this() needs one. The position
// is also stored as orig_x and orig_y, which is where fly_home() later brings a bottle or towel
// back to.
template <class T>
void place(T& obj, ToolParams& p) {
  obj.x = obj.orig_x = p.x;
  obj.y = obj.orig_y = p.y;
  if (p.group) p.group->insert(obj.shared_from_this());
  p.group = nullptr;
}

// `to` is in content coordinates, so the node's own position, which is relative to its parent, is
// converted before measuring. Dividing by a fixed speed makes a longer way take longer: twice the
// distance gives twice the time.
double flight_ms(const Node& n, Vec2 to) {
  auto* parent = n.parent();
  const Vec2 from = parent ? parent->local_to_content(n.x, n.y) : Vec2{n.x, n.y};
  return std::hypot(to.x - from.x, to.y - from.y) / kParkSpeed;
}

// Squash and spring back: 1.05 x 0.9 in 50 ms, back in 750 ms.
// `squashed` runs between the two.
void squash(DisplayObject& o, const std::string& name, const NodePtr& target, std::function<void()> done = {},
            std::function<void()> squashed = {}) {
  // The callbacks hold weak references, so a waiting tween does not keep the object or its part
  // alive; if either is gone, the spring back and `done` are skipped. Both halves run under the
  // same `name`, so a single name stands for the whole movement.
  std::weak_ptr<Node> wt = target;
  auto weak = weak_of(o);
  o.add_transition(name, target, tween(50, {{"xScale", 1.05}, {"yScale", 0.9}}, "outSine", [weak, wt, name, done, squashed] {
                     auto s = weak.lock();
                     auto t = wt.lock();
                     if (!s || !t) return;
                     if (squashed) squashed();
                     s->add_transition(name, t, tween(750, {{"xScale", 1}, {"yScale", 1}}, "outElastic", done));
                   }));
}

// The shadow of a bottle or towel as it lands: back to full in 150 ms, squash and spring.
void shadow_home(DisplayObject& o) {
  // The count() test comes first because operator[] would add an empty "shadow" entry to an object
  // that has none.
  auto sh = o.items->count("shadow") ? (*o.items)["shadow"] : nullptr;
  if (!sh) return;
  std::weak_ptr<Node> ws = sh;
  auto weak = weak_of(o);
  o.add_transition("shadow", sh, tween(150, {{"xScale", 1}, {"yScale", 1}, {"alpha", 1}}, "", [weak, ws] {
                     auto s = weak.lock();
                     auto t = ws.lock();
                     if (s && t) squash(*s, "shadow", t);
                   }));
}

// A bottle or towel flies back to its own place in `layer`, drops in and
// squashes, sounding `sound` as it lands (a bottle) or once squashed (a towel,
// `sound_when_squashed`); `arrived` runs as it reaches the place.
void fly_home(BathTool& o, const NodePtr& layer, const std::string& sound, std::function<void(BathTool&)> arrived = {},
              bool sound_when_squashed = false) {
  auto weak = weak_of(o);
  std::weak_ptr<Node> wl = layer;
  auto* parent = o.parent();
  // The tool may hang under a different parent during the flight than at home. Its home is
  // therefore turned from the layer's coordinates into content ones, which give the distance, and
  // then into the current parent's, which the tween needs. Without a layer, orig_x and orig_y are
  // taken as content coordinates.
  const Vec2 home = layer ? layer->local_to_content(o.orig_x, o.orig_y) : Vec2{o.orig_x, o.orig_y};
  const Vec2 t = parent ? parent->content_to_local(home.x, home.y) : home;
  o.add_transition("park", o.shared_from_this(), tween(flight_ms(o, home), {{"x", t.x}, {"y", t.y}}, "outSine", [weak, wl, sound, arrived, sound_when_squashed] {
                     auto s = weak.lock();
                     if (!s) return;
                     if (arrived) arrived(*s);
                     // The flight ended in the old parent's coordinates. Once the tool is under
                     // its layer the same spot has other numbers, so x and y are set again from
                     // the stored place, after the insert.
                     if (auto l = wl.lock()) l->insert(s);
                     s->x = s->orig_x;
                     s->y = s->orig_y;
                     // The tool layer still carries the lift given at pick-up, and this lowers it
                     // to zero. Counted from arrival, the drop takes 150 ms, the squash 50 and the
                     // spring 750, so is_parking is cleared after about 950 ms.
                     s->add_transition("pick_up", s->tool(), tween(150, {{"x", 0}, {"y", 0}}, "", [weak, sound, sound_when_squashed] {
                                         auto s2 = weak.lock();
                                         if (!s2) return;
                                         if (!sound_when_squashed) play(sound);
                                         squash(*s2, "land", s2->tool(), [weak] {
                                           if (auto s3 = weak.lock()) s3->is_parking = false;
                                         }, [sound, sound_when_squashed] {
                                           if (sound_when_squashed) play(sound);
                                         });
                                       }));
                     shadow_home(*s);
                   }));
}


}  // namespace

// An invisible circle that takes no touches serves as the marker. As a child of the tool it
// follows the tool's moves, turns and scaling, and working_point() needs no arithmetic of its own.
// Set `name` before calling this, as the marker's name is built from it.
void BathTool::mark_working_point(float x, float y) {
  auto mark = platform::display::new_circle(this, x, y, 1);
  mark->alpha = 0;
  mark->isHitTestable = false;
  mark->name = "action_point_" + name;
  (*items)["action_point"] = mark;
}

// The result is in content coordinates, so it can be compared across tools with different parents.
// A tool without a marker, such as a toy from new_spa_toy(), answers with its own origin.
Vec2 BathTool::working_point() const {
  auto it = items->find("action_point");
  if (it == items->end() || !it->second) return local_to_content(0, 0);
  return local_to_content(it->second->x, it->second->y);
}

NodePtr BathTool::tool() const {
  auto it = layers->find("tool");
  return it == layers->end() ? nullptr : it->second;
}

// The plain version has no movement to wait for and runs `lift` at once. The overriding versions
// hand `lift` to a tween, so there it runs later, and a caller must not count on it having run
// when this returns.
void BathTool::on_pick_up(std::function<void()> lift) {
  if (lift) lift();
}

// --- sponges -----------------------------------------------------------------------

std::shared_ptr<Sponge> new_spa_sponge(ToolParams p) {
  auto s = std::make_shared<Sponge>();
  const SpongeDef& d = def_of(kSponges, p.id, "sponge");
  s->tool_kind = "sponge";
  s->def_id = p.id;
  s->name = "sponge_" + std::to_string(p.id);
  s->mark_working_point(0, -30);  // it washes what lies just above it
  s->pickup_sound_id = d.pickup;
  s->park_sound_id = d.park;
  s->add_layer("tool");
  auto g = s->add_group("tool", "tool");
  (*s->items)["image"] = image(g.get(), pic(d.image), d.w, d.h);
  // The hanging point lies at the origin; the group turns about the picture's centre.
  g->x = (0.5f - d.ax) * d.w;
  // For sponge 1 the shift is (0.5 - 0.525) * 40 = -1 across and 27.5 - 10 = 17.5 down. That puts
  // the hanging point on the sponge's origin, so parking can simply set the sponge's position to
  // that of the hook.
  g->y = (0.5f - d.ay) * d.h;
  lp::particle_params pp;
  pp.particle_data = lp::image_data{{pic(d.bubble)}, 25, 25};
  // This id is how later calls reach the emitter: play_particles() and the destroy handler below
  // pass the same number.
  pp.particle_id = std::to_string(p.id);
  pp.group = g;
  pp.particles_group = p.particles_group;
  pp.x = 0;
  pp.y = 0;
  lp::bath_sponge_particles(pp);
  place(*s, p);
  // The key is copied into the handler as a string, so the handler needs no reference to the
  // sponge and does not keep it alive.
  const std::string key = std::to_string(s->def_id);
  lib_object::extend_on_destroy(*s, [key](DisplayObject&) { lp::bath_sponge_particles({.destroy = true, .particle_id = key}); });
  return s;
}

// The turn is applied to the inner group and the lift to the layer around it, so the two tweens
// touch different nodes. `lift` hangs on the turn; both last 150 ms. Old tweens are cancelled
// first, as a sponge may be grabbed again while it is still settling from on_park().
void Sponge::on_pick_up(std::function<void()> lift) {
  cancel_transition("pick_up");
  cancel_transition("pick_up_layer");
  add_transition("pick_up", (*groups)["tool"], tween(150, {{"rotation", 135}}, "outSine", lift));
  add_transition("pick_up_layer", tool(), tween(150, {{"y", -30}}, "outSine"));
}

void Sponge::play_particles() {
  ++bursts;
  lp::particle_params pp;
  pp.particle_id = std::to_string(def_id);
  pp.play = true;
  lp::bath_sponge_particles(pp);
}

// Undoes the turn and lift of on_pick_up() on the inner parts. The sponge's own position is left
// alone here; SpongeHanger::park() moves that, under the separate name "park".
void Sponge::on_park() {
  cancel_transition("pick_up");
  cancel_transition("pick_up_layer");
  add_transition("pick_up", (*groups)["tool"], tween(250, {{"rotation", 0}}, "outSine"));
  add_transition("pick_up_layer", tool(), tween(250, {{"x", 0}, {"y", 0}}, "outSine"));
}

std::shared_ptr<SpongeHanger> new_sponge_hanger(float x, float y, Node* group) {
  auto h = std::make_shared<SpongeHanger>();
  h->name = "hanger";
  // The layers put a parked sponge between the hanger's bar and the hooks: the bar goes in "back",
  // the hooks in "front", and park() inserts sponges into "middle".
  auto back = h->add_layer("back");
  h->add_layer("middle");
  auto front = h->add_layer("front");
  (*h->items)["hanger"] = image(back.get(), pic("hanger.png"), 120, 37);
  for (int i = 1; i <= 3; ++i) {
    const Vec2 at = SpongeHanger::hook(i);
    auto hook = image(front.get(), pic("hang.png"), 10, 14, 0.5f, 1);
    hook->x = at.x;
    hook->y = at.y;
    (*h->items)["hook_" + std::to_string(i)] = hook;
  }
  h->x = x;
  h->y = y;
  if (group) group->insert(h);
  return h;
}

// Positions are in the hanger's own coordinates. The hook pictures and park() both read them from
// here, so a sponge hangs where its hook is drawn. An id outside 1 to 3 gives the hanger's origin.
Vec2 SpongeHanger::hook(int id) {
  static const float xs[] = {-48, -1, 44};
  if (id < 1 || id > 3) return {0, 0};
  return {xs[id - 1], -2};
}

void SpongeHanger::park(const std::shared_ptr<Sponge>& tool, bool instant) {
  if (!tool) return;
  // A sponge with its own park_coords uses those; otherwise the hook is picked by the sponge's id.
  const Vec2 at = tool->park_coords ? *tool->park_coords : hook(tool->def_id);
  auto middle = (*layers)["middle"];
  // The instant way skips the flight and the sound but leaves the same end state: under "middle",
  // on its hook, unturned and no longer parking.
  if (instant) {
    middle->insert(tool);
    tool->x = at.x;
    tool->y = at.y;
    tool->rotation = 0;
    tool->is_parking = false;
    return;
  }
  // The flight ends 20 units above the hook and the sponge then comes down onto it. For sponge 1,
  // whose hook is at (-48, -2), it first flies to (-48, -22) in the hanger's coordinates.
  const Vec2 above = local_to_content(at.x, at.y - 20);
  std::weak_ptr<Sponge> wt = tool;
  auto weak = weak_of(*this);
  auto* parent = tool->parent();
  const Vec2 target = parent ? parent->content_to_local(above.x, above.y) : above;
  tool->cancel_transition("park");
  tool->add_transition("park", tool, tween(flight_ms(*tool, above), {{"x", target.x}, {"y", target.y}, {"rotation", 0}}, "outSine", [weak, wt, at] {
                         auto s = weak.lock();
                         auto t = wt.lock();
                         if (!s || !t) return;
                         play(t->park_sound_id);
                         auto* tp = t->parent();
                         // During the descent the sponge is still under its old parent, so the
                         // hook's place is worked out again in that parent's coordinates. Only
                         // when the descent ends does it move under "middle" and take the hook's
                         // own coordinates.
                         const Vec2 c = s->local_to_content(at.x, at.y);
                         const Vec2 l = tp ? tp->content_to_local(c.x, c.y) : c;
                         t->add_transition("park", t, tween(150, {{"y", l.y}, {"yScale", 1.1}}, "outSine", [weak, wt, at] {
                                             auto s2 = weak.lock();
                                             auto t2 = wt.lock();
                                             if (!s2 || !t2) return;
                                             (*s2->layers)["middle"]->insert(t2);
                                             t2->x = at.x;
                                             t2->y = at.y;
                                             // The stretch to 1.1 springs back here, and
                                             // is_parking is cleared when that ends: 150 + 750 =
                                             // 900 ms after the flight.
                                             t2->add_transition("park", t2, tween(750, {{"yScale", 1}}, "outElastic", [wt] {
                                                                  if (auto t3 = wt.lock()) t3->is_parking = false;
                                                                }));
                                           }));
                       }));
}

// --- shampoo bottles -------------------------------------------------------------------

std::string ShampooBottle::emitter_key() const { return std::to_string(def_id); }

std::shared_ptr<ShampooBottle> new_shampoo_bottle(ToolParams p) {
  auto b = std::make_shared<ShampooBottle>();
  const ShampooDef& d = def_of(kShampoos, p.id, "shampoo");
  b->tool_kind = "shampoo";
  b->def_id = p.id;
  b->name = "shampoo_" + std::to_string(p.id);
  b->mark_working_point(0, 0);  // it pours while held over the tub
  b->pickup_sound_id = "spa_shampoo_pickup";
  b->opened_rotation = d.opened_rotation;
  auto back = b->add_layer("back");
  b->add_layer("tool");
  auto g = b->add_group("tool", "tool");
  auto shadow = image(back.get(), pic("shampoo_shadow.png"), d.shadow_w, 12);
  shadow->blend = pd::BlendMode::Multiply;
  shadow->y = -4;
  (*b->items)["shadow"] = shadow;
  const std::string open_pic = std::string("shampoo") + std::to_string(p.id) + "_open.png";
  for (const char* k : {"closed", "opened"}) {
    auto img = image(g.get(), pic(std::string(k) == "closed" ? d.image : open_pic), d.w, d.h);
    // A scale of -1 on both axes turns the picture half round without using `rotation`, which
    // stays free for the tilt of the group. Both the closed and the opened picture get it, so they
    // match when swapped.
    if (d.upside_down) {
      img->xScale = img->yScale = -1;
      img->y = 13.6f;
    }
    (*b->items)[k] = img;
  }
  // The bottle stands on its origin and tilts about its centre.
  g->y = -d.h / 2;
  lp::particle_params pp;
  // A platform stand-in: the particle engine draws each drop about its centre, not hanging from its top.
  pp.particle_data = lp::image_data{{pic(d.drop)}, 7, 12};
  pp.particle_id = b->emitter_key();
  pp.group = g;
  pp.particles_group = p.particles_group;
  pp.sound = d.sound;
  pp.x = d.ex;
  pp.y = d.ey;
  pp.particles_listener = p.particles_listener;
  // The area is optional. When given, its edges are passed on to the emitter as the "drawArea"
  // property; otherwise no such property is set.
  if (p.particles_area) {
    const auto& a = *p.particles_area;
    pp.properties = {{"drawArea", {{"l", a.xMin}, {"t", a.yMin}, {"r", a.xMax}, {"b", a.yMax}}}};
  }
  lp::bath_shampoo_particles(pp);
  place(*b, p);
  // This has to follow the building of both pictures and the group, because open() looks them up.
  // It hides the opened picture and sets the bottle upright without a tween.
  b->open(false, true);
  const std::string key = b->emitter_key();
  lib_object::extend_on_destroy(*b, [key](DisplayObject&) { lp::bath_shampoo_particles({.destroy = true, .particle_id = key}); });
  return b;
}

void ShampooBottle::open(bool on, bool instant) {
  // Mended: an instant call always applies; skipping it left the new bottle showing both pictures.
  if (opened == on && !instant) return;
  // The state and the pictures change at once, while the tilt takes 150 ms. When opening, the
  // drops wait for the end of the tilt; when closing, they stop before the bottle swings back.
  opened = on;
  (*items)["closed"]->isVisible = !on;
  (*items)["opened"]->isVisible = on;
  const float angle = on ? opened_rotation : 0;
  auto g = (*groups)["tool"];
  cancel_transition("open");
  if (instant) {
    g->rotation = angle;
    drops(on);
    return;
  }
  if (!on) drops(false);
  auto weak = weak_of(*this);
  add_transition("open", g, tween(150, {{"rotation", angle}}, "outSine", [weak, on] {
                   // `opened` is checked again because the bottle may have been closed while it
                   // was still tilting; drops must not start from a closed bottle.
                   if (auto s = weak.lock(); s && on && s->opened) s->drops(true);
                 }));
}

// Asking for the state it is already in does nothing, so repeated calls neither restart the
// emitter nor raise `pours`, which counts starts and not stops.
void ShampooBottle::drops(bool on) {
  if (on == pouring) return;
  pouring = on;
  if (on) ++pours;
  lp::particle_params pp;
  pp.particle_id = emitter_key();
  if (on) pp.play = true;
  else pp.stop = true;
  lp::bath_shampoo_particles(pp);
}

// The shadow shrinks and fades as the bottle rises; shadow_home() reverses this on landing.
// "pick_up" is also the name fly_home() uses for its final drop, so cancelling it stops a landing
// still in progress.
void ShampooBottle::on_pick_up(std::function<void()> lift) {
  cancel_transition("pick_up");
  cancel_transition("shadow");
  add_transition("pick_up", tool(), tween(150, {{"y", -30}}, "outSine", lift));
  add_transition("shadow", (*items)["shadow"], tween(150, {{"xScale", 0.25}, {"yScale", 0.25}, {"alpha", 0}}, "outSine"));
}

// Closing stops the drops at once, and the bottle turns upright during the flight home. The two
// movements do not clash, since one turns the inner group and the other moves the whole bottle.
void ShampooBottle::park(const NodePtr& layer) {
  open(false);
  fly_home(*this, layer, "spa_shampoo_park");
}

// --- towels --------------------------------------------------------------------------

std::shared_ptr<Towel> new_spa_towel(ToolParams p) {
  auto t = std::make_shared<Towel>();
  // Towels have no table because they differ just in their picture files, so the id is corrected
  // here before the names are built from it.
  if (p.id < 1 || p.id > 3) p.id = 1;
  t->tool_kind = "towel";
  t->def_id = p.id;
  t->name = "towel_" + std::to_string(p.id);
  t->mark_working_point(0, -30);  // it dries what lies just above it
  t->pickup_sound_id = "spa_towel_pickup";
  t->park_sound_id = "spa_towel_park";
  auto back = t->add_layer("back");
  t->add_layer("tool");
  auto g = t->add_group("tool", "tool");
  const std::string n = std::to_string(p.id);
  auto shadow = image(back.get(), pic("towel" + n + ".png"), 30, 50, 0.5f, 1);
  shadow->blend = pd::BlendMode::Multiply;
  shadow->y = 27;
  // The shadow is the towel's own picture, greyed, about half transparent and multiplied onto what
  // lies behind. Anchored at its bottom and 50 high, it spans -23 to 27, while the closed towel
  // spans -26 to 26, so one unit shows below the towel.
  shadow->tint = {200.0f / 255, 200.0f / 255, 200.0f / 255, 128.0f / 255};
  (*t->items)["shadow"] = shadow;
  (*t->items)["closed"] = image(g.get(), pic("towel" + n + ".png"), 30, 52);
  // Anchored at its top and placed half its height up: it unfolds downwards from the grip.
  auto open_img = image(g.get(), pic("towel" + n + "_open.png"), 45, 78, 0.5f, 0);
  // Half of 78 is 39, so the open towel spans -39 to 39 about the origin. Scaling works from the
  // top anchor, which keeps the upper edge still while the towel springs.
  open_img->y = -39;
  (*t->items)["opened"] = open_img;
  place(*t, p);
  t->opened = true;
  t->open(false);
  return t;
}

void Towel::open(bool on) {
  opened = on;
  (*items)["closed"]->isVisible = !on;
  auto img = (*items)["opened"];
  img->isVisible = on;
  cancel_transition("unfold");
  if (on) {
    // The spring starts narrow and long: at 1.2 the towel is 93.6 high and its lower edge is at
    // 54.6, from where it settles at 39. Closing has no tween and just swaps the pictures.
    img->xScale = 0.8f;
    img->yScale = 1.2f;
    add_transition("unfold", img, tween(1250, {{"xScale", 1}, {"yScale", 1}}, "outElastic"));
  }
}

void Towel::on_pick_up(std::function<void()> lift) {
  open(true);
  cancel_transition("pick_up");
  cancel_transition("shadow");
  add_transition("pick_up", tool(), tween(150, {{"y", -30}}, "outSine", lift));
  add_transition("shadow", (*items)["shadow"], tween(150, {{"xScale", 0.25}, {"yScale", 0.5}, {"alpha", 0}}, "outSine"));
}

void Towel::on_cleaning(bool on) {
  if (on) {
    // A set sound_channel means the sound is still playing, so this can be called over and over
    // during drying without layering sounds. When the sound ends, the done handler empties the
    // channel and the next call starts it again.
    if (sound_channel) return;
    auto weak = weak_of(*this);
    sound_channel = spa_common::play("spa_towel_move", {.done = [weak] {
      if (auto s = weak.lock()) s->sound_channel.reset();
    }});
    return;
  }
  // Emptying the channel here lets the next on_cleaning(true) start a new sound straight away.
  if (sound_channel) platform::audio::stop(*sound_channel);
  sound_channel.reset();
}

void Towel::park(const NodePtr& layer) {
  // fly_home() passes back the very object it was given, so the cast to Towel holds. The towel
  // folds on arrival, before it drops in, and its sound comes after the squash, 200 ms after
  // arrival and not 150.
  fly_home(*this, layer, "spa_towel_park", [](BathTool& t) { static_cast<Towel&>(t).open(false); }, true);
}

std::shared_ptr<DisplayObject> new_towel_base(float x, float y, Node* group) {
  auto b = std::make_shared<DisplayObject>();
  b->name = "towels_base";
  auto back = b->add_layer("back");
  (*b->items)["image"] = image(back.get(), pic("towel_base.png"), 115, 50);
  b->x = x;
  b->y = y;
  if (group) group->insert(b);
  return b;
}

// --- toys ----------------------------------------------------------------------------

std::shared_ptr<Toy> new_spa_toy(ToolParams p) {
  auto t = std::make_shared<Toy>();
  const ToyDef& d = def_of(kToys, p.id, "toy");
  t->tool_kind = "toy";
  t->def_id = p.id;
  t->name = "toy_" + std::to_string(p.id);
  t->kind = d.kind;
  t->pickup_sound_id = d.pickup;
  t->park_sound_id = d.park;
  t->park_coords = {d.px, d.py};
  if (t->kind == "bubbles") t->sound_id = "spa_heart_toy";
  auto layer = t->add_layer("tool");
  (*t->items)["image"] = image(layer.get(), pic(d.image), d.w, d.h, 0.5f, d.ay);
  // Unlike those of sponges and bottles, this emitter is made without an id. particles() and the
  // destroy handler address it the same way, so a second bubble toy would not have a key of its
  // own.
  if (t->kind == "bubbles") {
    lp::particle_params pp;
    pp.group = layer;
    pp.particles_group = p.particles_group;
    pp.y = -5;
    pp.sound = t->sound_id;
    lp::bubble_toy_particles(pp);
    lib_object::extend_on_destroy(*t, [](DisplayObject&) { lp::bubble_toy_particles({.destroy = true}); });
  }
  place(*t, p);
  return t;
}

// The 30 unit lift is split into two halves of 75 ms, and `lift` runs between them, with the toy
// 15 units up. It runs before the toy is checked, so it is called even if the toy has been
// destroyed by then.
void Toy::on_pick_up(std::function<void()> lift) {
  floating(false);
  auto weak = weak_of(*this);
  cancel_transition("pick_up");
  add_transition("pick_up", tool(), tween(75, {{"y", -15}}, "", [weak, lift] {
                   if (lift) lift();
                   if (auto s = weak.lock()) s->add_transition("pick_up", s->tool(), tween(75, {{"y", -30}}, "outSine"));
                 }));
}

// Mirrors the pick-up: half the time to reach -15, then `callback`, then the other half down to 0.
// A time of 100 gives 50 + 50 ms. The callback comes in the middle so that the toy can change
// parents while in the air. Zero or less means 250 ms.
void Toy::on_park_delayed(double time, std::function<void()> callback) {
  if (time <= 0) time = 250;
  auto weak = weak_of(*this);
  cancel_transition("pick_up");
  add_transition("pick_up", tool(), tween(time / 2, {{"y", -15}}, "", [weak, time, callback] {
                   if (callback) callback();
                   if (auto s = weak.lock()) s->add_transition("pick_up", s->tool(), tween(time / 2, {{"y", 0}}, "outSine"));
                 }));
}

void Toy::floating(bool on) {
  is_floating = on;
  float_on_water(*this, on);
}

// One call with true gives a short burst: a 50 ms timer calls this again with false. Calling it
// with true again before then cancels the old timer and starts a new 50 ms, so the bubbles run on.
// Toys of another kind ignore it.
void Toy::particles(bool on) {
  if (kind != "bubbles") return;
  bubbling = on;
  lp::particle_params pp;
  if (on) pp.play = true;
  else pp.stop = true;
  lp::bubble_toy_particles(pp);
  cancel_timer("stop_particles");
  if (!on) return;
  auto weak = weak_of(*this);
  add_timer("stop_particles", 50, [weak](platform::anim::TimerEvent&) {
    if (auto s = weak.lock()) s->particles(false);
  });
}

// --- the toy cabinet ---------------------------------------------------------------------

namespace {
// Parsed on the first call and then kept. The key "drawer_top" is also the name by which the code
// below finds the drawer part, so the two must be changed together.
const Json& bath_furniture_def() {
  static const Json d = Json::parse(R"([{
    "image": {"image": "images/spa/bath_scene/furniture.png", "width": 145, "height": 85, "anchor_y": 1},
    "drawer": {"closed": {"image": "images/spa/bath_scene/furniture_drawer_closed.png", "width": 105, "height": 58, "anchor_y": 0},
               "opened": {"image": "images/spa/bath_scene/furniture_drawer_open.png", "width": 105, "height": 58, "anchor_y": 0}},
    "drawers": {"drawer_top": {"x": -4.75, "y": -49.75}}}])");
  return d;
}
}  // namespace

std::shared_ptr<ToyDrawer> new_toy_drawer(float x, float y, Node* group) {
  auto d = std::make_shared<ToyDrawer>();
  home_lib_inventory::FurnitureParams fp;
  fp.def = bath_furniture_def();
  fp.id = 1;
  fp.x = x;
  fp.y = y;
  fp.group = group;
  home_lib_inventory::init_furniture(*d, fp);
  d->name = "drawer";
  d->toys = std::make_shared<pd::Node>();
  d->toys->name = "toys";
  // Mended: the open drawer is one picture, and beneath it the toys were hidden and lost their touches.
  if (auto part = std::dynamic_pointer_cast<home_lib_inventory::FurniturePart>(d->item_of("drawer_top")))
    (*part->layers)["opened"]->insert(d->toys);
  else
    d->insert(d->toys);
  std::weak_ptr<ToyDrawer> weak = d;
  // The drawer stores this function in itself, so it holds the drawer weakly; a shared_ptr here
  // would be a cycle that keeps the drawer alive for good.
  d->on_open = [weak](bool opened, const NodePtr&) {
    if (auto s = weak.lock()) s->on_drawer_open(opened);
  };
  d->listen_touch(d);
  // As the drawer is destroyed, the `toys` node is moved from the part's "opened" layer to
  // directly under the drawer.
  lib_object::extend_on_destroy(*d, [](DisplayObject& o) {
    auto& s = static_cast<ToyDrawer&>(o);
    if (s.toys) s.insert(s.toys);
  });
  return d;
}

// Asks the drawer part itself, and answers false if there is no such part.
bool ToyDrawer::drawer_open() const {
  auto part = std::dynamic_pointer_cast<home_lib_inventory::FurniturePart>(item_of("drawer_top"));
  return part && part->opened;
}

void ToyDrawer::open_drawer(bool on, bool silent) {
  auto part = std::dynamic_pointer_cast<home_lib_inventory::FurniturePart>(item_of("drawer_top"));
  if (!part) return;
  part->open(on, silent);
  opened = check_opened();
  on_drawer_open(opened);
}

// Gives the toys a jolt when the drawer opens; nothing happens on closing. Children of `toys` that
// are not Toy objects are skipped.
void ToyDrawer::on_drawer_open(bool is_open) {
  if (!is_open || !toys) return;
  for (const auto& c : toys->children()) {
    auto toy = std::dynamic_pointer_cast<Toy>(c);
    if (!toy) continue;
    int n = state_env::random_int(-2, 2);
    // Zero is replaced by 0.1 so that every toy moves. Width and height change in opposite
    // directions: n = 2 starts a toy at 0.8 x 1.2, n = -1 at 1.1 x 0.9.
    const float d = n == 0 ? 0.1f : static_cast<float>(n) / 10;
    toy->xScale = 1 - d;
    toy->yScale = 1 + d;
    std::weak_ptr<Toy> wt = toy;
    // Only the next wobble replaces this one, and it sets its own start, so
    // no toy is left at a cut-off scale.
    toy->add_transition("wobble", toy, tween(1000 + 200.0 * state_env::random_int(1, 3), {{"xScale", 1}, {"yScale", 1}}, "outElastic"));
  }
}

void ToyDrawer::park(const std::shared_ptr<Toy>& toy, bool instant) {
  if (!toy || !toys) return;
  const Vec2 at = toy->park_coords;
  if (instant) {
    toys->insert(toy);
    toy->x = at.x;
    toy->y = at.y;
    toy->rotation = 0;
    toy->is_parking = false;
    return;
  }
  // The place in the drawer is turned into content coordinates for the flight time, then into the
  // toy's present parent's for the tween, as the toy changes parents only after it arrives.
  const Vec2 screen = toys->local_to_content(at.x, at.y);
  auto* parent = toy->parent();
  const Vec2 t = parent ? parent->content_to_local(screen.x, screen.y) : screen;
  auto weak = std::static_pointer_cast<ToyDrawer>(shared_from_this());
  std::weak_ptr<ToyDrawer> wd = weak;
  std::weak_ptr<Toy> wt = toy;
  toy->cancel_transition("park");
  toy->add_transition("park", toy, tween(flight_ms(*toy, screen), {{"x", t.x}, {"y", t.y}, {"rotation", 0}}, "outSine", [wd, wt, at] {
    auto d = wd.lock();
    auto ty = wt.lock();
    if (!d || !ty) return;
    bool opened_here = false;
    // A toy that finds the drawer shut opens it and is counted in opened_for; one that finds it
    // open is not counted and will not shut it. If the drawer is shut by hand and a second toy
    // opens it again, the count is 2, and the drawer waits for both to settle.
    if (!d->drawer_open()) {
      d->open_drawer(true);
      opened_here = true;
    }
    if (opened_here) ++d->opened_for;
    // The callback comes after 50 ms, at the top of the hop. There the toy moves under `toys` and
    // takes its park_coords, which count from that node.
    ty->on_park_delayed(100, [wd, wt, at] {
      auto d2 = wd.lock();
      auto t2 = wt.lock();
      if (!d2 || !t2) return;
      d2->toys->insert(t2);
      t2->x = at.x;
      t2->y = at.y;
      play(t2->park_sound_id);
    });
    // The 100 ms match the hop above, so the squash starts as the toy touches down. It ends its
    // parking 100 + 100 + 750 = 950 ms after arrival.
    ty->add_timer("park_land", 100, [wd, wt, opened_here](platform::anim::TimerEvent&) {
      auto t3 = wt.lock();
      if (!t3) return;
      t3->add_transition("land", t3, tween(100, {{"xScale", 1.1}, {"yScale", 0.9}}, "outSine", [wd, wt, opened_here] {
        auto t4 = wt.lock();
        if (!t4) return;
        // Parked once it has sprung back; the last toy parking that opened the drawer shuts it.
        t4->add_transition("land", t4, tween(750, {{"xScale", 1}, {"yScale", 1}}, "outElastic", [wd, wt, opened_here] {
          auto t5 = wt.lock();
          if (!t5) return;
          t5->is_parking = false;
          auto d5 = wd.lock();
          if (!d5 || !opened_here) return;
          if (--d5->opened_for == 0 && d5->drawer_open()) d5->open_drawer(false);
        }));
      }));
    });
  }));
}

// --- the stones --------------------------------------------------------------------------

std::shared_ptr<Stones> new_spa_stones(float x, float y, Node* group, std::function<void()> touch_callback) {
  auto s = std::make_shared<Stones>();
  s->name = "stones";
  s->touch_callback = std::move(touch_callback);
  auto pile = s->add_layer("pile");
  pile->x = -18;
  auto stone = s->add_layer("stone");
  stone->x = 29;
  // `bottom` anchors a piece at its lower edge instead of its centre, and `layer` says which of
  // the two separately bouncing groups it belongs to.
  struct Piece {
    const char *key, *file;
    float w, h, x, y;
    const char* layer;
    bool bottom;
  };
  static const Piece pieces[] = {{"shadow_pile", "stone_shadow2.png", 66, 25, 0, -19, "pile", false},
                                 {"stone_1", "stone1.png", 65, 33, -1, -11, "pile", true},
                                 {"stone_2", "stone2.png", 48, 33, 2, -37, "pile", true},
                                 {"stone_3", "stone3.png", 33, 21, 1, -59, "pile", true},
                                 {"flower_2", "stone_flower2.png", 26, 23, -2, -32, "pile", false},
                                 {"shadow_stone", "stone_shadow1.png", 45, 18, 0, -8, "stone", false},
                                 {"stone_4", "stone4.png", 35, 24, 2, -2, "stone", true},
                                 {"flower_1", "stone_flower1.png", 29, 18, -6, -10, "stone", false}};
  for (const auto& pc : pieces) {
    auto img = image((*s->layers)[pc.layer].get(), pic(pc.file), pc.w, pc.h, 0.5f, pc.bottom ? 1.0f : 0.5f);
    img->x = pc.x;
    img->y = pc.y;
    // The resting height is stored because bounce() moves y. Jumps are measured from this value
    // and return to it, so repeated bounces do not let a piece drift.
    img->fields["orig_y"] = pc.y;
    img->fields["idx"] = pc.key;
    (*s->items)[pc.key] = img;
  }
  for (const char* l : {"pile", "stone"}) {
    auto layer = (*s->layers)[l];
    layer->fields["idx"] = l;
    std::weak_ptr<Stones> weak = s;
    const std::string key = l;
    // A bounce starts when the touch begins; the later phases are still answered with true, so the
    // stones keep the whole touch to themselves.
    layer->add_touch_listener([weak, key](const TouchEvent& e) {
      auto self = weak.lock();
      if (!self) return false;
      if (e.phase == "began") self->bounce(key);
      return true;
    });
  }
  s->x = x;
  s->y = y;
  if (group) group->insert(s);
  return s;
}

// `bouncing` is kept for each layer, so the pile and the single stone can bounce at the same time,
// but a touch on one that is still moving is ignored, without sound or touch_callback. A key not
// seen before reads as false.
void Stones::bounce(const std::string& key) {
  if (bouncing[key]) return;
  auto layer = (*layers)[key];
  if (!layer) return;
  if (touch_callback) touch_callback();
  bouncing[key] = true;
  play(key == "pile" ? "spa_stone_pile" : "spa_stone_small");
  auto weak = std::static_pointer_cast<Stones>(shared_from_this());
  std::weak_ptr<Stones> ws = weak;
  // The layer is pressed flat and released in 150 ms each, and the single pieces jump after that,
  // so their jumps start from an unscaled layer.
  add_transition("bounce_" + key, layer, tween(150, {{"xScale", 1.2}, {"yScale", 0.8}}, "outSine", [ws, key] {
    auto s = ws.lock();
    if (!s) return;
    s->add_transition("bounce_" + key, (*s->layers)[key], tween(150, {{"xScale", 1}, {"yScale", 1}}, "inSine", [ws, key] {
      auto s2 = ws.lock();
      if (!s2) return;
      // One factor scales both height and time for the whole layer. With 1.2, stone_3 rises 80 *
      // 1.2 = 96 units from -59 to -155 in 240 ms and falls back in 600 ms.
      const double f = state_env::random_int(100, 130) / 100.0;
      s2->last_factor = f;
      // In the layer's order of pieces; they jump from the last to the first.
      static const std::vector<std::pair<const char*, float>> pile = {{"stone_1", 20}, {"stone_2", 40}, {"stone_3", 80}, {"flower_2", 30}};
      static const std::vector<std::pair<const char*, float>> single = {{"stone_4", 40}, {"flower_1", 20}};
      const auto& list = key == "pile" ? pile : single;
      for (auto it = list.rbegin(); it != list.rend(); ++it) {
        auto piece = (*s2->items)[it->first];
        const float oy = piece->fields.value("orig_y", piece->y);
        std::weak_ptr<Node> wp = piece;
        const std::string name = std::string("jump_") + it->first;
        s2->add_transition(name, piece, tween(200 * f, {{"y", oy - it->second * f}}, "outSine", [ws, wp, oy, f, name, key] {
          auto s3 = ws.lock();
          if (!s3) return;
          // The first piece down frees the layer: the pieces all land together.
          s3->add_transition(name, wp.lock(), tween(500 * f, {{"y", oy}}, "outBounce", [ws, key] {
            if (auto s4 = ws.lock()) s4->bouncing[key] = false;
          }));
        }));
      }
      auto shadow = (*s2->items)[key == "pile" ? "shadow_pile" : "shadow_stone"];
      std::weak_ptr<Node> wsh = shadow;
      // The shadow uses the same 200 and 500 ms times the factor as the jumps, so it is smallest
      // when the pieces are highest and full again as they land.
      s2->add_transition("shadow_" + key, shadow, tween(200 * f, {{"xScale", 0.5}, {"yScale", 0.5}}, "outSine", [ws, wsh, f, key] {
        if (auto s5 = ws.lock()) s5->add_transition("shadow_" + key, wsh.lock(), tween(500 * f, {{"xScale", 1}, {"yScale", 1}}, "outBounce"));
      }));
    }));
  }));
}

}  // namespace spa_bath
