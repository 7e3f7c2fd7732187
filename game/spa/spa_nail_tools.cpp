/*
 * Creates the studio's tools and runs their life from pick-up through work to the way home. A
 * creator builds the bare object with its layers, adds pictures, invisible action points and any
 * particle emitter, and inserts it into its group last. Picking up usually moves an inner part to
 * the finger while the object keeps its place, and turning follows the finger's angle or its side
 * of the screen. Parking undoes this through named transitions, and the parking flag is cleared at
 * the end. Callbacks hold tools weakly, since a tool can be destroyed while a transition or timer
 * is pending.
 */
#include "game/spa/spa_nail_tools.hpp"

#include <algorithm>
#include <cmath>

#include "game/effects/lib_particles.hpp"
#include "game/spa/spa_common.hpp"
#include "game/state/state_env.hpp"
#include "platform/audio/audio.hpp"
#include "platform/display/stage.hpp"
#include "platform/log/log.hpp"

namespace spa_nail {

namespace pd = platform::display;
namespace lp = lib_particles;
using spa_common::opacity;
using spa_common::play;
using spa_common::set_opacity;
using spa_common::tween;
using spa_common::weak_of;

namespace {

void tools_debug(const std::string& line) { platform::log::debug("spa_nails", line); }

// The file is relative to the scene's image folder. Position and anchor default to the parent's
// origin and the picture's middle.
NodePtr pic(Node* parent, const std::string& file, float w, float h, float x = 0, float y = 0, float ax = 0.5f,
            float ay = 0.5f) {
  auto img = spa_common::image(parent, std::string(kDir) + file, w, h, ax, ay);
  img->x = x;
  img->y = y;
  return img;
}

NodePtr shadow_pic(Node* parent, const std::string& file, float w, float h, float y) {
  auto s = pic(parent, file, w, h, 0, y);
  s->blend = pd::BlendMode::Multiply;
  return s;
}

// An unseen circle of radius 1 marks where the tool touches. It hangs on the part that moves, so
// its content position follows every lift, turn and mirroring without further sums.
void action_point(NailTool& t, Node* parent, int n, float x, float y) {
  auto c = pd::new_circle(parent, x, y, 1);
  c->alpha = 0;
  c->name = "action_point_" + std::to_string(n);
  (*t.items)["action_point_" + std::to_string(n)] = c;
}

// Common start of the creators. An empty kind leaves the tool_kind field out and gives a
// placeholder name for the creator to replace. The starting position is also stored as orig_x and
// orig_y, the place the tool returns to.
template <class T>
std::shared_ptr<T> make(const ToolParams& p, const char* kind, std::initializer_list<const char*> layers) {
  auto t = std::make_shared<T>();
  t->tool_kind = kind;
  if (*kind) t->fields["tool_kind"] = kind;
  t->name = *kind ? kind : "nail_tool";
  for (const char* l : layers) t->add_layer(l);
  t->x = t->orig_x = p.x;
  t->y = t->orig_y = p.y;
  return t;
}

// Called last, so the tool enters the group fully built. Without a group it stays unattached and
// lives only through the returned pointer.
template <class T>
std::shared_ptr<T> place(std::shared_ptr<T> t, const ToolParams& p) {
  if (p.group) p.group->insert(t);
  return t;
}

// The clock of the transitions, in milliseconds. Lift end times are measured on it so that the
// time left can be used directly as a tween length.
double now() { return platform::anim::transitions().now(); }

// A finished transition may still have its entry in the table, so finding the name is not enough.
bool running(const DisplayObject& o, const std::string& name) {
  if (!o.transitions) return false;
  auto it = o.transitions->find(name);
  return it != o.transitions->end() && it->second.is_running();
}

// fmod keeps the sign of its input, hence the correction: -30 becomes 330 and 725 becomes 5.
double wrap360(double a) {
  a = std::fmod(a, 360);
  return a < 0 ? a + 360 : a;
}

// The side of the screen a point lies on once it is far enough from the
// centre line: -1 right of it, 1 left of it; 0 while it is within `band`.
int side_of(float x, float band, bool force) {
  const float cx = pd::stage().metrics().contentWidth / 2;
  // With a content width of 400 and a band of 60, x = 250 gives 0 and x = 300 gives -1. Forcing
  // skips the band, and a point exactly on the centre line then counts as left.
  if (!force && std::fabs(x - cx) <= band) return 0;
  return x > cx ? -1 : 1;
}

// A 'pop' of one of several children: any new call cuts the running one
// short, which leaves its child at full size.
void pop(DisplayObject& owner, NodePtr& popping, const NodePtr& n, float sx, float sy, double ms) {
  // Cancelled before the scale is reset, otherwise the old tween could write its own scale over
  // the 1.
  owner.cancel_transition("pop");
  if (popping) popping->xScale = popping->yScale = 1;
  popping = nullptr;
  if (!n) return;
  n->xScale = sx;
  n->yScale = sy;
  popping = n;
  std::weak_ptr<DisplayObject> weak = std::static_pointer_cast<DisplayObject>(owner.shared_from_this());
  // The slot is a member of the owner, so this raw pointer is valid only while the owner lives.
  // The callback checks the weak pointer before writing through it.
  NodePtr* slot = &popping;
  owner.add_transition("pop", n, tween(ms, {{"xScale", 1}, {"yScale", 1}}, "outElastic", [weak, slot] {
                         if (weak.lock()) *slot = nullptr;
                       }));
}

// Appends a random number from 1 to count, which must match the number of sounds that exist under
// the base name.
std::string pick(const char* base, int count) { return base + std::to_string(state_env::random_int(1, count)); }

}  // namespace

// --- the contract ---------------------------------------------------------------------------

NodePtr NailTool::layer(const std::string& key) const {
  if (!layers) return nullptr;
  auto it = layers->find(key);
  return it == layers->end() ? nullptr : it->second;
}

NodePtr NailTool::group(const std::string& key) const {
  if (!groups) return nullptr;
  auto it = groups->find(key);
  return it == groups->end() ? nullptr : it->second;
}

NodePtr NailTool::item(const std::string& key) const {
  if (!items) return nullptr;
  auto it = items->find(key);
  return it == items->end() ? nullptr : it->second;
}

// Returns the points in number order and skips absent ones. The limit of 3 fits the polisher,
// which has the most; a tool with more would need it raised.
std::vector<NodePtr> NailTool::action_points() const {
  std::vector<NodePtr> out;
  for (int i = 1; i <= 3; ++i)
    if (auto a = item("action_point_" + std::to_string(i))) out.push_back(a);
  return out;
}

// The tool's working position in content coordinates. The first action point is preferred because
// the lifted part can be far from the object's own x and y.
Vec2 NailTool::position() const {
  auto a = item("action_point_1");
  if (a && a->parent()) return a->parent()->local_to_content(a->x, a->y);
  return parent() ? parent()->local_to_content(x, y) : Vec2{x, y};
}

void NailTool::on_pick_up(float, float, std::function<void()> callback, std::optional<double>) {
  // Without a lift of its own the tool counts as picked up at once, so the callback runs before
  // this returns.
  if (callback) callback();
}

// Movement and turn are separate transitions so that aim can replace the turn without disturbing
// the movement. The done callback hangs on the movement alone. The part and the end time are kept
// for aim.
void NailTool::lift(const NodePtr& part, double ms, float tx, float ty, double rotation, std::function<void()> done) {
  lift_part_ = part;
  lift_end_ = now() + ms;
  add_transition("pick_up", part, tween(ms, {{"x", tx}, {"y", ty}}, "outSine", std::move(done)));
  add_transition("pick_up_turn", part, tween(ms, {{"rotation", rotation}}, "outSine"));
}

void NailTool::aim(double rotation) {
  // Before a first lift there is no part to turn, so the call is ignored.
  if (!lift_part_) return;
  // While the lift runs its turn is aimed anew, within the time it has left.
  if (running(*this, "pick_up_turn")) {
    // If 150 of 200 ms have passed, the new turn gets the remaining 50 and still ends with the
    // movement. The minimum of 1 ms keeps the length positive at the very end.
    add_transition("pick_up_turn", lift_part_, tween(std::max(1.0, lift_end_ - now()), {{"rotation", rotation}}, "outSine"));
    return;
  }
  lift_part_->rotation = static_cast<float>(rotation);
}

// Sends the tool home in stages: the turn is undone and the object travels, it changes parent on
// arrival, the front settles, and a short squash follows. With a front layer, parking ends after
// the travel time plus about 700 ms.
void NailTool::return_home(Node* home, const HomeStyle& st) {
  // Anything left from the lift would otherwise keep pulling the parts while they go home.
  for (const char* t : {"pick_up", "pick_up_turn", "turn", "slide", "return", "shadow", "settle", "squash"}) cancel_transition(t);
  auto front = layer("front");
  auto back = layer("back");
  auto turner = st.turn_front_group ? group("front") : front;
  const Vec2 home_c = home ? home->local_to_content(orig_x, orig_y) : Vec2{orig_x, orig_y};
  const Vec2 here_c = parent() ? parent()->local_to_content(x, y) : Vec2{x, y};
  // The distance in points doubles as the travel time in milliseconds, with 50 as the minimum: 300
  // points take 300 ms, and the front is straightened in the first 150.
  const double d = std::max(50.0, static_cast<double>(std::hypot(home_c.x - here_c.x, home_c.y - here_c.y)));
  // When the front layer itself turns, one transition handles rotation and x together. When a
  // group inside it turns, the two are driven separately. The layer's y is left for the settle
  // step after arrival.
  if (turner && turner == front) {
    add_transition("turn", front, tween(d / 2, {{"rotation", 0}, {"x", 0}}, st.turn_easing));
  } else {
    if (turner) add_transition("turn", turner, tween(d / 2, {{"rotation", 0}}, st.turn_easing));
    if (front) add_transition("slide", front, tween(d / 2, {{"x", 0}}, st.slide_easing));
  }
  // The tool travels inside its present parent, so the home position is expressed in that parent's
  // coordinates.
  const Vec2 target = parent() ? parent()->content_to_local(home_c.x, home_c.y) : home_c;
  auto weak = weak_of(*this);
  std::weak_ptr<Node> wh = home ? home->shared_from_this() : nullptr;
  add_transition("return", shared_from_this(), tween(d, {{"x", target.x}, {"y", target.y}}, st.move_easing, [weak, wh, st] {
    auto s = weak.lock();
    if (!s) return;
    // The insert comes first: orig_x and orig_y count from the home group, so they are right only
    // once the tool is its child.
    if (auto h = wh.lock()) h->insert(s);
    s->x = s->orig_x;
    s->y = s->orig_y;
    if (st.sound_at_arrival && *st.sound) play(st.sound);
    // Squeezes a part for 50 ms and lets it spring back for 500. Front and shadow use different
    // transition names so they can run side by side, and only the front's run, marked last, ends
    // parking.
    auto squash = [weak, st](const NodePtr& n, bool last) {
      auto s2 = weak.lock();
      if (!s2 || !n) return;
      s2->add_transition(last ? "squash" : "shadow", n, tween(50, {{"xScale", st.squash_x}, {"yScale", st.squash_y}}, "outSine", [weak, n, last] {
                           auto s3 = weak.lock();
                           if (!s3) return;
                           s3->add_transition(last ? "squash" : "shadow", n, tween(500, {{"xScale", 1}, {"yScale", 1}}, "outElastic", [weak, last] {
                                                auto s4 = weak.lock();
                                                if (s4 && last) s4->set_parking(false);
                                              }));
                         }));
    };
    auto f = s->layer("front");
    if (f) {
      s->add_transition("settle", f, tween(150, {{"x", 0}, {"y", 0}}, "linear", [weak, f, st, squash] {
                          if (!weak.lock()) return;
                          if (!st.sound_at_arrival && *st.sound) play(st.sound);
                          squash(f, true);
                        }));
    } else {
      // With no front layer there is no squash to wait for, so parking ends on arrival.
      s->set_parking(false);
    }
    // Brings back the shadow that picking up had shrunk and faded out.
    if (st.shadow)
      if (auto b = s->layer("back"))
        s->add_transition("shadow", b, tween(150, {{"xScale", 1}, {"yScale", 1}, {"alpha", 1}}, "linear", [b, squash] { squash(b, false); }));
  }));
  (void)back;
}

void NailTool::work_sound(const std::string& id) { spa_common::play_once<NailTool>(*this, &NailTool::sound_channel, id); }

// An active call plays the sound and sets a 100 ms timer that stops it. The sound therefore ends
// by itself when the finger rests and no inactive call arrives.
void NailTool::scrub_sound(bool active, const std::string& id) {
  if (!active) {
    cancel_timer("stop_sound");
    if (sound_channel) platform::audio::stop(*sound_channel);
    sound_channel.reset();
    return;
  }
  work_sound(id);
  auto weak = weak_of(*this);
  add_timer("stop_sound", 100, [weak](platform::anim::TimerEvent&) {
    if (auto s = weak.lock()) s->scrub_sound(false, "");
  });
}

// Angle of a point as seen from a pivot 100 points below the bottom centre of the screen. Up is 0
// and it grows clockwise: a point level with the pivot gives 90 on the right and 270 on the left.
double fan_angle(Vec2 p) {
  const auto& m = pd::stage().metrics();
  const float qx = m.contentWidth / 2, qy = m.contentHeight - m.screenOriginY + 100;
  const double deg = std::atan2(static_cast<double>(p.y) - qy, static_cast<double>(p.x) - qx) * 180 / M_PI;
  const double a = wrap360(deg + 90);
  return a > 360 - 1e-6 ? 0 : a;  // straight up is 0, whatever the rounding
}

// --- soap -------------------------------------------------------------------------------------

std::shared_ptr<NailTool> new_soap_stand(ToolParams p) {
  auto t = make<NailTool>(p, "", {"back", "front"});
  t->name = "soap_stand";
  shadow_pic(t->layer("back").get(), "step1/liquid_soap_shadow.png", 115, 70, 17);
  pic(t->layer("back").get(), "step1/soap_bg.png", 108, 83);
  return place(t, p);
}

// The emitter sits at the action point, 45 above the bottom edge by which the picture is anchored.
// It is set to loop, and on_cleaning starts and stops it.
std::shared_ptr<Soap> new_soap(ToolParams p) {
  auto t = make<Soap>(p, "soap", {"back", "front"});
  auto front = t->layer("front");
  pic(front.get(), "step1/soap.png", 97, 78, 0, 0, 0.5f, 1);
  action_point(*t, front.get(), 1, 4, -45);
  lp::paw_soap_particles({.loop = true, .x = 4, .y = -45, .group = front, .particles_group = p.particles_group});
  lib_object::extend_on_destroy(*t, [](DisplayObject& o) {
    // Sound and foam are stopped while the emitter still exists; destroying it comes second.
    static_cast<Soap&>(o).on_cleaning(false);
    lp::paw_soap_particles({.destroy = true});
  });
  return place(t, p);
}

// Only the front layer goes to the finger; the tool's own x and y stay as they were. The finger is
// therefore converted to local coordinates, and the soap is held 10 points up and left of it.
void Soap::on_pick_up(float px, float py, std::function<void()> callback, std::optional<double>) {
  play("spa_hands_pickup");
  const auto l = content_to_local(px, py);
  lift(layer("front"), 200, l.x - 10, l.y - 10, 30, std::move(callback));
}

bool Soap::park(Node* home) {
  return_home(home, {.turn_easing = "linear", .slide_easing = "linear", .move_easing = "linear", .squash_x = 0.9f,
                     .squash_y = 1.05f, .sound = "spa_hands_park"});
  return true;
}

// The foaming flag makes the emitter's stop go out only after a start, so repeated inactive calls
// do not send it again. The sound is stopped in either case.
void Soap::on_cleaning(bool active, int) {
  if (active) {
    lp::paw_soap_particles({.play = true});
    foaming = true;
    scrub_sound(true, pick("spa_hand_soap", 2));
    return;
  }
  // The foam already on the paw stays.
  if (foaming) lp::paw_soap_particles({.stop = true});
  foaming = false;
  scrub_sound(false, "");
}

// --- cotton pads -----------------------------------------------------------------------------

std::shared_ptr<CottonPads> new_cotton_pads(ToolParams p) {
  auto t = make<CottonPads>(p, "cotton_pads", {"back", "middle", "front"});
  pic(t->layer("back").get(), "step1/cotton_pad_box_bg.png", 97, 110);
  for (int i = 1; i <= 5; ++i) {
    // Each pad lies 8 points above the one before, so pad 5 is on top at -32. top_pad relies on
    // that number. The middle layer holds them between the back and front pictures of the box.
    auto pad = pic(t->layer("middle").get(), "step1/cotton_pad.png", 80, 75, 0, -8.0f * (i - 1));
    pad->name = "cotton_pads_pad_" + std::to_string(i);
    (*t->items)["cotton_pad_" + std::to_string(i)] = pad;
  }
  pic(t->layer("front").get(), "step1/cotton_pad_box_fg.png", 97, 110);
  return place(t, p);
}

// The flag stays set until both tweens are through, about 850 ms. A caller asking for bounces only
// when still is ignored during that time, while others start the bounce anew.
void CottonPads::bounce(bool only_when_still) {
  if (only_when_still && bouncing) return;
  auto mid = layer("middle");
  bouncing = true;
  auto weak = weak_of(*this);
  add_transition("bounce", mid, tween(100, {{"xScale", 1.1}, {"yScale", 0.9}}, "outSine", [weak, mid] {
                   auto s = weak.lock();
                   if (!s) return;
                   s->add_transition("bounce", mid, tween(750, {{"xScale", 1}, {"yScale", 1}}, "outElastic", [weak] {
                                       if (auto s2 = weak.lock()) s2->bouncing = false;
                                     }));
                 }));
}

Vec2 CottonPads::top_pad() const {
  auto pad = item("cotton_pad_5");
  // Without a top pad the box's own position is given, also in content coordinates.
  if (!pad || !pad->parent()) return parent() ? parent()->local_to_content(x, y) : Vec2{x, y};
  return pad->parent()->local_to_content(pad->x, pad->y);
}

std::shared_ptr<CottonPad> new_cotton_pad(ToolParams p) {
  auto t = make<CottonPad>(p, "cotton_pad", {"back"});
  auto back = t->layer("back");
  pic(back.get(), "step1/cotton_pad.png", 80, 75);
  // A second picture of the same size lies over the pad and starts invisible; cleaning raises its
  // opacity.
  auto dirt = pic(back.get(), "step1/cotton_pad_dirt.png", 80, 75);
  set_opacity(*dirt, 0);
  (*t->items)["dirt"] = dirt;
  action_point(*t, back.get(), 1, 0, 0);
  lib_object::extend_on_destroy(*t, [](DisplayObject& o) { static_cast<CottonPad&>(o).on_cleaning(false); });
  return place(t, p);
}

void CottonPad::on_pick_up(float px, float py, std::function<void()> callback, std::optional<double>) {
  const auto l = content_to_local(px, py);
  // The pad has a back layer only, so that is the part lifted. It is held 30 points above the
  // finger.
  lift(layer("back"), 200, l.x, l.y - 30, 45, std::move(callback));
  play("spa_cotton_pickup");
}

void CottonPad::on_cleaning(bool active, int) {
  if (!active) {
    scrub_sound(false, "");
    return;
  }
  // A fresh pad is fully dirty after about 100 active calls, and the minimum holds it at 1 from
  // then on.
  if (auto d = item("dirt")) set_opacity(*d, std::min(1.0, opacity(*d) + 0.01));
  scrub_sound(true, pick("spa_cotton_pad", 5));
}

double CottonPad::dirt() const {
  auto d = item("dirt");
  return d ? opacity(*d) : 0;
}

// --- liquid soap ------------------------------------------------------------------------------

std::shared_ptr<LiquidSoap> new_liquid_soap(ToolParams p) {
  auto t = make<LiquidSoap>(p, "liquid_soap", {"back", "front"});
  // The group's origin is the turning point. The pictures are shifted by (32, 55) inside it, which
  // puts them around (0, -55) of the tool, while the pump and its action point stay at the origin
  // and so keep their place when the bottle turns or mirrors.
  auto g = t->add_group("front", "front");
  g->x = -32;
  g->y = -110;
  for (const char* k : {"straight", "angled", "fg"}) {
    auto img = pic(g.get(), std::string("step1/liquid_soap_bottle_") + k + ".png", 81, 121, 32, 55);
    (*t->items)[std::string("bottle_") + k] = img;
  }
  auto pump = pd::new_group(g.get());
  (*t->groups)["pump"] = pump;
  // Kept: 15 lower than (24, -7), where our own liquid_soap_push.png stands its stem in the bottle's neck.
  pic(pump.get(), "step1/liquid_soap_push.png", 70, 41, 24, 8);
  action_point(*t, pump.get(), 1, 0, 0);
  shadow_pic(t->layer("back").get(), "step1/liquid_soap_shadow.png", 90, 66, -20);
  lp::liquid_soap_particles({.loop = true, .x = -10, .y = 0, .r = -110, .group = pump, .particles_group = p.particles_group});
  t->tilt(false);
  lib_object::extend_on_destroy(*t, [](DisplayObject& o) {
    auto& s = static_cast<LiquidSoap&>(o);
    if (auto pm = s.group("pump")) s.insert(pm);
    lp::liquid_soap_particles({.destroy = true});
  });
  return place(t, p);
}

// Exactly one of the two bottle pictures shows; the fg picture is left alone.
void LiquidSoap::tilt(bool on) {
  if (auto a = item("bottle_angled")) a->isVisible = on;
  if (auto s = item("bottle_straight")) s->isVisible = !on;
}

// This bottle ignores the angle and follows the finger's side of the screen. Right of centre gives
// -1, which mirrors the group and turns it to 45; left gives 1 and -45.
double LiquidSoap::fix_rotation(double, bool, float px, float, bool force) {
  const int s = side_of(px, 60, force);
  // Inside the middle band, or on the side already taken, nothing happens, so small moves do not
  // restart the turn.
  if (s == 0 || s == side) return 0;
  side = s;
  auto g = group("front");
  g->xScale = static_cast<float>(s);
  add_transition("turn", g, tween(100, {{"rotation", -45.0 * s}}, "linear"));
  return 0;
}

void LiquidSoap::on_pick_up(float px, float py, std::function<void()> callback, std::optional<double>) {
  cancel_transition("pick_up");
  cancel_transition("shadow");
  // Clearing the side makes the forced call below take effect even if the bottle was last held on
  // the same side.
  side = 0;
  tilt(true);
  fix_rotation(0, false, px, py, true);
  const auto l = content_to_local(px, py);
  // The 32 cancels the group's x of -32, so the pump ends straight above the finger, 110 points
  // up.
  add_transition("pick_up", layer("front"), tween(150, {{"x", l.x + 32}, {"y", l.y}}, "outSine", std::move(callback)));
  add_transition("shadow", layer("back"), tween(150, {{"xScale", 0.25}, {"yScale", 0.25}, {"alpha", 0}}, "outSine"));
  play("spa_hand_cleaner_pickup");
}

// Runs strokes of 250 ms down and 250 ms up until switched off. Switching off clears the flag,
// which each stroke checks before it begins, and raises the pump within 50 ms.
void LiquidSoap::pump(bool on) {
  auto pm = group("pump");
  if (!pm) return;
  if (!on) {
    pumping = false;
    add_transition("pump", pm, tween(50, {{"y", 0}}, "linear"));
    return;
  }
  // Cleaning calls repeat with every move; without this return each would restart the stroke from
  // the top.
  if (pumping) return;
  pumping = true;
  auto weak = weak_of(*this);
  // The function needs itself to start the next stroke, but it captures only a weak pointer. A
  // strong one would form a cycle that is never freed; the owning reference is the tool's member.
  auto stroke_ptr = std::make_shared<std::function<void()>>();
  *stroke_ptr = [weak, pm, w = std::weak_ptr<std::function<void()>>(stroke_ptr)] {
    auto s = weak.lock();
    if (!s || !s->pumping) return;
    play("spa_hand_cleaner");
    s->add_transition("pump", pm, tween(250, {{"y", 15}}, "outSine", [weak, pm, w] {
                        auto s2 = weak.lock();
                        if (!s2) return;
                        s2->add_transition("pump", pm, tween(250, {{"y", 0}}, "outSine", [w] {
                                             if (auto f = w.lock()) (*f)();
                                           }));
                      }));
  };
  // The stroke keeps itself while the bottle lives.
  pump_stroke_ = stroke_ptr;
  (*stroke_ptr)();
}

void LiquidSoap::on_cleaning(bool active, int) {
  pump(active);
  if (active) lp::liquid_soap_particles({.play = true});
  else lp::liquid_soap_particles({.stop = true});
}

bool LiquidSoap::park(Node* home) {
  tilt(false);
  // The mirroring is undone here because the way home resets only rotation, position and the
  // squash scales of the layers, not this group's xScale.
  if (auto g = group("front")) g->xScale = 1;
  return_home(home, {.turn_front_group = true, .turn_easing = "linear", .slide_easing = "linear", .move_easing = "outSine",
                     .squash_x = 1.05f, .squash_y = 0.9f, .sound = "spa_hand_cleaner_park", .shadow = true});
  return true;
}

// --- cotton sticks ---------------------------------------------------------------------------

std::shared_ptr<CottonSticks> new_cotton_sticks(ToolParams p) {
  auto t = make<CottonSticks>(p, "", {"back", "front"});
  t->name = "cotton_sticks";
  pic(t->layer("back").get(), "step1/cotton_stick_bg.png", 155, 118);
  const float ys[] = {-33, -8, 17};
  for (int i = 1; i <= 3; ++i) {
    // The box holds complete stick tools, marked in_box and stored under keys such as
    // cotton_stick_2, which show_stick builds again from the id.
    auto s = new_cotton_stick({.x = 0, .y = ys[i - 1], .group = t->layer("front").get(), .id = i});
    const std::string key = "cotton_stick_" + std::to_string(i);
    s->fields["in_box"] = true;
    s->fields["idx"] = key;
    s->name = key;
    (*t->items)[key] = s;
  }
  return place(t, p);
}

void CottonSticks::show_stick(bool visible, int id) {
  auto s = item("cotton_stick_" + std::to_string(id));
  if (!s) return;
  if (!visible) {
    s->isVisible = false;
    return;
  }
  s->isVisible = true;
  // The stick reappears narrow and tall and springs to full size. A pop still running on another
  // stick is cut short first.
  pop(*this, popping_, s, 0.8f, 1.2f, 750);
}

std::shared_ptr<CottonStick> new_cotton_stick(ToolParams p) {
  auto t = make<CottonStick>(p, "cotton_stick", {"back", "front"});
  // A missing id becomes 1 and others are forced into 1 to 3, the range of the stick pictures.
  const int id = std::clamp(p.id.value_or(1), 1, 3);
  t->def_id = id;
  t->fields["def_id"] = id;
  shadow_pic(t->layer("back").get(), "step1/cotton_stick_shadow.png", 128, 25, 0);
  auto front = t->layer("front");
  pic(front.get(), "step1/cotton_stick" + std::to_string(id) + ".png", 128, 25);
  for (int end : {1, 2}) {
    // The patches are anchored by their outer edge at 64 points, half the stick's length. The
    // first is mirrored so that it also reaches inwards: it covers -64 to -41, the second 41 to
    // 64.
    auto d = pic(front.get(), "step1/cotton_stick_dirt.png", 23, 25, end == 1 ? -64.0f : 64.0f, 0, 1, 0.5f);
    if (end == 1) d->xScale = -1;
    set_opacity(*d, 0);
    (*t->items)["dirt_" + std::to_string(end)] = d;
  }
  // The points lie within the two dirt patches and share their numbers, so the point that touches
  // is also the end that gets dirty.
  action_point(*t, front.get(), 1, -50, 0);
  action_point(*t, front.get(), 2, 50, 0);
  return place(t, p);
}

double CottonStick::fix_rotation(double angle, bool only_value, float, float, bool) {
  // The picture lies flat at rotation 0, so a quarter turn stands it along the finger's ray: angle
  // 10 gives 100, and 300 gives 30.
  const double r = wrap360(angle + 90);
  if (!only_value) aim(r);
  return r;
}

void CottonStick::on_pick_up(float px, float py, std::function<void()> callback, std::optional<double> angle) {
  // Asks for the value only, because the lift just below starts the turn itself. Without an angle
  // the stick is held at 60.
  const double r = angle ? fix_rotation(*angle, true, 0, 0) : 60;
  const auto l = content_to_local(px, py);
  lift(layer("front"), 200, l.x - 11, l.y - 20, r, std::move(callback));
  add_transition("shadow", layer("back"), tween(150, {{"xScale", 0.8}, {"yScale", 0.1}, {"alpha", 0}}, "outSine"));
  play("spa_stick_pick_up");
}

void CottonStick::on_park() {
  auto f = layer("front");
  cancel_transition("pick_up_turn");
  // Wrapped first because the choice below expects 0 to 360. The stick may lie either way round:
  // from 80 it goes to 0, from 100 to 180.
  f->rotation = static_cast<float>(wrap360(f->rotation));
  add_transition("pick_up", f, tween(200, {{"y", 0}, {"rotation", f->rotation < 90 ? 0 : 180}}, "outSine"));
}

void CottonStick::on_cleaning(bool active, int point) {
  if (!active) {
    sound_channel.reset();  // it plays to its end
    return;
  }
  // Point 2 dirties the second end and any other number the first, by 0.01 a call.
  if (auto d = item("dirt_" + std::to_string(point == 2 ? 2 : 1))) set_opacity(*d, std::min(1.0, opacity(*d) + 0.01));
  work_sound(pick("spa_stick", 3));
}

double CottonStick::dirt(int end) const {
  auto d = item("dirt_" + std::to_string(end));
  return d ? opacity(*d) : 0;
}

// --- care tools ---------------------------------------------------------------------------------

namespace {
// One care tool's picture size, its offset from the finger when held, and its action points in the
// coordinates of the unturned picture.
struct CareDef {
  const char* kind;
  float w, h, grab_x, grab_y;
  std::vector<Vec2> points;
};
const CareDef* care_def(int id) {
  // Static, so the pointers handed out stay valid for the rest of the run. Ids count from 1 and
  // the array from 0; an id outside 1 to 3 gives null.
  static const CareDef defs[] = {{"file", 50, 160, -20, -40, {{0, -43}, {0, -63}}},
                                 {"cuticle_tool", 33, 130, -25, -30, {{7, -60}}},
                                 {"polisher", 50, 150, -20, -40, {{0, -40}, {0, 0}, {0, 40}}}};
  return id >= 1 && id <= 3 ? &defs[id - 1] : nullptr;
}
}  // namespace

std::shared_ptr<CareTool> new_tool(ToolParams p) {
  int id = p.id.value_or(1);
  // Mended: an unknown id makes the file rather than a tool without pictures or action points.
  if (!care_def(id)) {
    tools_debug("no care tool " + std::to_string(id) + "; the file is made");
    id = 1;
  }
  const CareDef& def = *care_def(id);
  auto t = make<CareTool>(p, def.kind, {"back", "front"});
  t->def_id = id;
  t->fields["def_id"] = id;
  t->grab_x = def.grab_x;
  t->grab_y = def.grab_y;
  const std::string n = std::to_string(id);
  auto back = t->layer("back");
  shadow_pic(back.get(), "step2/tool" + n + "_shadow.png", def.w, def.h, 0);
  back->rotation = -75;
  auto g = t->add_group("tool", "front");
  // The tool rests tilted by -75 inside the front layer. The layer's own rotation is added to
  // that, which is why fix_rotation adds 75 to the angle.
  g->rotation = -75;
  pic(g.get(), "step2/tool" + n + ".png", def.w, def.h);
  // Placed in the tool group, so the points turn and mirror with the picture.
  for (std::size_t i = 0; i < def.points.size(); ++i) action_point(*t, g.get(), static_cast<int>(i + 1), def.points[i].x, def.points[i].y);
  // Only the file makes dust, so the emitter and the hook that destroys it belong to id 1.
  if (id == 1) {
    lp::nails_grind_particles({.x = def.points[0].x, .y = def.points[0].y, .group = g, .particles_group = p.particles_group});
    lib_object::extend_on_destroy(*t, [](DisplayObject&) { lp::nails_grind_particles({.destroy = true}); });
  }
  return place(t, p);
}

double CareTool::fix_rotation(double angle, bool only_value, float, float, bool) {
  // Angle 0 gives 75 and stands the tool upright. Angle 20 gives 95, above 75, so the tool is
  // mirrored; angle 340 wraps to 55 and is not.
  const double r = wrap360(angle + 75);
  const float s = r > 75 ? -1.0f : 1.0f;
  // Callers wanting just the value leave before anything changes, so on_pick_up can ask for its
  // target ahead of the lift.
  if (only_value) return r;
  aim(r);
  lift_side = s;
  if (auto g = group("tool")) g->xScale = s;
  return r;
}

float CareTool::side() const {
  auto g = group("tool");
  return g ? g->xScale : 1;
}

void CareTool::on_pick_up(float px, float py, std::function<void()> callback, std::optional<double> angle) {
  const double r = angle ? fix_rotation(*angle, true, 0, 0) : 45;
  // The side is only noted here and applied when the lift ends. A turn during the lift overwrites
  // it, so the last one counts.
  lift_side = angle && r > 75 ? -1.0f : 1.0f;
  const auto l = content_to_local(px, py);
  auto weak = weak_of(*this);
  auto front = layer("front");
  lift(front, 150, l.x + grab_x, l.y + grab_y, r, [weak, callback] {
    auto t = weak.lock();
    if (!t) return;
    // Mended: a finger crossing the fan's middle during the lift ends on the side of its last move, not its first.
    if (auto g = t->group("tool")) g->xScale = t->lift_side;
    if (callback) callback();
    // Brings the layer's rotation back into 0 to 360 once the lift is over, after the callback has
    // run.
    if (auto f = t->layer("front")) f->rotation = static_cast<float>(wrap360(f->rotation));
  });
  add_transition("shadow", layer("back"), tween(150, {{"xScale", 0.25}, {"yScale", 0.25}, {"alpha", 0}}, "outSine"));
  play("spa_pickup_item");
}

bool CareTool::park(Node* home) {
  // The way home straightens the front layer but does not touch this group's mirroring.
  if (auto g = group("tool")) g->xScale = 1;
  return_home(home, {.turn_easing = "outSine", .slide_easing = "outSine", .move_easing = "linear", .squash_x = 0.9f,
                     .squash_y = 1.05f, .sound = "spa_drop_item", .sound_at_arrival = true, .shadow = true});
  return true;
}

void CareTool::grind(bool active, int point) {
  if (!active) {
    particle_delay_counter = 0;
    return;
  }
  // Five calls are counted silently and the sixth releases a burst. An inactive call resets the
  // count, so each new stroke waits the full five again.
  if (++particle_delay_counter <= 5) return;
  particle_delay_counter = 0;
  auto a = item("action_point_" + std::to_string(point == 2 ? 2 : 1));
  // The emitter's y is set for each burst, so the dust rises from the point in use: -43 for the
  // first, -63 for the second.
  last_dust_y = a ? a->y : 0;
  ++dust_bursts;
  lp::nails_grind_particles({.play = true, .one_shot = true, .y = last_dust_y});
}

void CareTool::on_cleaning(bool active, int point) {
  if (tool_kind == "file") grind(active, point);
}

// --- polish ------------------------------------------------------------------------------------------

namespace {
std::string with_id(const std::string& pattern, int id) {
  std::string s = pattern;
  // Replaces every mark in the pattern. The loop ends because the digits put in cannot form a new
  // mark.
  for (auto at = s.find("{id}"); at != std::string::npos; at = s.find("{id}")) s.replace(at, 4, std::to_string(id));
  return s;
}
}  // namespace

// Returns the bottle, while the tool that works is the brush inside it: the brush carries the
// tool_kind field and the bottle has none. The id is forced into 1 to 6.
std::shared_ptr<PolishBottle> new_nail_polish(ToolParams p) {
  const int id = std::clamp(p.id.value_or(1), 1, 6);
  auto b = make<PolishBottle>(p, "", {"back", "middle", "front"});
  b->name = "nail_polish";
  b->def_id = id;
  b->fields["def_id"] = id;
  pic(b->layer("back").get(), with_id("step3/bottle{id}_back.png", id), 75, 113, 0, 0, 0.5f, 1);
  shadow_pic(b->layer("back").get(), "step3/polish_shadow.png", 65, 50, -12);
  pic(b->layer("front").get(), with_id("step3/bottle{id}_front.png", id), 75, 113, 0, 0, 0.5f, 1);
  auto brush = std::make_shared<PolishBrush>();
  brush->tool_kind = "nail_polish";
  brush->fields["tool_kind"] = "nail_polish";
  brush->def_id = id;
  brush->fields["def_id"] = id;
  brush->name = "brush";
  brush->x = brush->orig_x = 0;
  brush->y = brush->orig_y = -95;
  // The brush moves between these two layers, so it can pass behind the bottle's front picture. It
  // refers to them weakly because the bottle already owns the brush.
  brush->rest = b->layer("front");
  brush->dip = b->layer("middle");
  auto tl = brush->add_layer("tool");
  (*brush->items)["brush_image"] = pic(tl.get(), with_id("step3/polish_top_brush{id}.png", id), 43, 110, 0, 23);
  (*brush->items)["cap"] = pic(tl.get(), with_id("step3/polish_top{id}.png", id), 43, 69);
  action_point(*brush, tl.get(), 1, 0, 70);
  // The emitter is registered under the colour id, and the bursts and the destroy call must use
  // the same id to reach it.
  lp::nail_polish_particles({.x = 0, .y = 70, .r = 180, .group = tl, .particles_group = p.particles_group,
                             .particle_id = std::to_string(id),
                             .particle_data = lp::image_data{{std::string(kDir) + with_id("step3/particle{id}.png", id)}, 20, 20}});
  lib_object::extend_on_destroy(*brush, [id](DisplayObject& o) {
    auto& br = static_cast<PolishBrush&>(o);
    br.rest.reset();
    br.dip.reset();
    lp::nail_polish_particles({.destroy = true, .particle_id = std::to_string(id)});
  });
  b->layer("front")->insert(brush);
  (*b->items)["brush"] = brush;
  b->open(false);
  return place(b, p);
}

std::shared_ptr<PolishBrush> PolishBottle::brush() const { return std::dynamic_pointer_cast<PolishBrush>(item("brush")); }

void PolishBottle::open(bool on) {
  if (auto br = brush()) br->open(on);
}

// Takes the brush home, at once or by an animated way. The quick path skips sound and movement of
// the cap and closes the bottle directly.
void PolishBottle::park(const std::shared_ptr<PolishBrush>& br, bool at_once) {
  if (!br) return;
  auto front = layer("front");
  if (at_once) {
    front->insert(br);
    br->x = br->orig_x;
    br->y = br->orig_y;
    br->set_parking(false);
    br->open(false);
    return;
  }
  Node* p = br->parent();
  Vec2 from{br->x, br->y}, to{br->orig_x, br->orig_y};
  float dist = 0;
  // The front and middle layers are treated as one coordinate space, so a brush in either needs no
  // conversion. From elsewhere the home position is converted into the brush's present parent,
  // where it travels.
  if (p == front.get() || p == layer("middle").get()) {
    dist = std::hypot(to.x - from.x, to.y - from.y);
  } else if (p) {
    const Vec2 home = front->local_to_content(br->orig_x, br->orig_y);
    const Vec2 here = p->local_to_content(br->x, br->y);
    dist = std::hypot(home.x - here.x, home.y - here.y);
    to = p->content_to_local(home.x, home.y);
  }
  auto weak = weak_of(*this);
  std::weak_ptr<PolishBrush> wb = br;
  // The way takes 100 ms plus one per point of distance, so 150 points take 250 ms.
  br->add_transition("return", br, tween(100 + dist, {{"x", to.x}, {"y", to.y}}, "linear", [weak, wb] {
                       auto s = weak.lock();
                       auto b = wb.lock();
                       if (!s || !b) return;
                       s->layer("front")->insert(b);
                       b->x = b->orig_x;
                       b->y = b->orig_y;
                       // Parking stays set until on_parked has put the cap back, and its callback
                       // clears it.
                       b->on_parked([wb] {
                         if (auto b2 = wb.lock()) b2->set_parking(false);
                       });
                     }));
}

void PolishBrush::open(bool on) {
  if (auto b = item("brush_image")) b->isVisible = on;
  if (auto c = item("cap")) c->isVisible = !on;
}

double PolishBrush::fix_rotation(double angle, bool only_value, float, float, bool) {
  // The brush tip points down at rotation 0, hence the half turn. The result lies above -180 and
  // up to 180: angle 350 gives 170, and 10 gives -170.
  double r = wrap360(angle + 180);
  if (r > 180) r -= 360;
  if (!only_value) {
    // While the brush is still coming out of the bottle a turn would drive it through the glass,
    // so the value waits for the end of the lift.
    if (lifting_) pending_rotation_ = r;
    else aim(r);
  }
  return r;
}

// The brush rises to -38 in 50 ms, moves to the middle layer, then rises to -85 in another 100.
// Only then does it turn and the callback run.
void PolishBrush::on_pick_up(float, float, std::function<void()> callback, std::optional<double> angle) {
  const double r = angle ? fix_rotation(*angle, true, 0, 0) : 60;
  pending_rotation_ = r;
  lifting_ = true;
  // Set by hand because this lift does not go through the shared one, and aim does nothing without
  // it.
  lift_part_ = layer("tool");
  play("spa_polish_pickup");
  auto tl = layer("tool");
  auto weak = weak_of(*this);
  add_transition("pick_up", tl, tween(50, {{"y", -38}}, "linear", [weak, tl, callback] {
    auto s = weak.lock();
    if (!s) return;
    if (auto b = s->item("brush_image")) {
      b->isVisible = true;
      b->xScale = 0.75f;
      b->rotation = 4;
    }
    if (auto d = s->dip.lock()) {
      // Read before the insert and converted back after it, so the brush does not jump when its
      // parent changes.
      const Vec2 c = s->parent() ? s->parent()->local_to_content(s->x, s->y) : Vec2{s->x, s->y};
      d->insert(s);
      const Vec2 l = d->content_to_local(c.x, c.y);
      s->x = l.x;
      s->y = l.y;
    }
    s->add_transition("pick_up", tl, tween(100, {{"y", -85}}, "linear", [weak, tl, callback] {
      auto s2 = weak.lock();
      if (!s2) return;
      if (auto c = s2->item("cap")) c->isVisible = false;
      if (auto b = s2->item("brush_image")) b->xScale = 1;
      // From here on fix_rotation aims directly. The end time set next lets aim replace the turn
      // within the 250 ms it has.
      s2->lifting_ = false;
      s2->lift_end_ = now() + 250;
      s2->add_transition("pick_up_turn", tl, tween(250, {{"rotation", s2->pending_rotation_}}, "outSine"));
      if (callback) callback();
    }));
  }));
}

void PolishBrush::on_park() {
  // Ends the waiting for a pending angle, since the cancelled movement will not reach the step
  // that clears this flag.
  lifting_ = false;
  cancel_transition("pick_up");
  add_transition("pick_up_turn", layer("tool"), tween(100, {{"rotation", 0}}, "outSine"));
}

// Runs the lift backwards: cap on, down to -38 in the middle layer, then into the front layer with
// the brush hidden, and a bounce to 0. The callback comes after about 600 ms.
void PolishBrush::on_parked(std::function<void()> callback) {
  auto tl = layer("tool");
  cancel_transition("pick_up_turn");
  if (auto c = item("cap")) c->isVisible = true;
  if (auto b = item("brush_image")) {
    b->xScale = 0.75f;
    b->rotation = 4;
  }
  tl->rotation = 0;
  // Above -38 the brush had not yet left the bottle's neck during its lift, so it need not go
  // behind the front picture again.
  if (tl->y <= -38)
    if (auto d = dip.lock()) d->insert(shared_from_this());
  auto weak = weak_of(*this);
  add_transition("pick_up", tl, tween(100, {{"y", -38}}, "linear", [weak, tl, callback] {
    auto s = weak.lock();
    if (!s) return;
    play("spa_polish_park");
    if (auto r = s->rest.lock()) r->insert(s);
    if (auto b = s->item("brush_image")) b->isVisible = false;
    s->add_transition("pick_up", tl, tween(500, {{"y", 0}}, "outBounce", callback));
  }));
}

void PolishBrush::particles() {
  // Every fifth call gives a burst, while the paint sound is requested on every call.
  if (++particles_cntr >= 5) {
    particles_cntr = 0;
    ++bursts;
    lp::nail_polish_particles({.play = true, .one_shot = true, .particle_id = std::to_string(def_id)});
  }
  work_sound(pick("spa_nail_paint", 4));
}

// --- glitter -----------------------------------------------------------------------------------------

std::shared_ptr<Glitter> new_glitter(ToolParams p) {
  // The range 1 to 4 matches the glitter overlays a nail accepts.
  const int id = std::clamp(p.id.value_or(1), 1, 4);
  auto t = make<Glitter>(p, "glitter", {"back", "front"});
  t->def_id = id;
  t->fields["def_id"] = id;
  shadow_pic(t->layer("back").get(), "step4/bottle_shadow.png", 50, 35, -12);
  auto g = t->add_group("front", "front");
  // The group's origin lies near the bottle's mouth, and the pictures are shifted against it.
  // Tilting therefore swings the bottle around the action point, which stays in place.
  g->x = -5;
  g->y = -65;
  pic(g.get(), with_id("step4/bottle_glitter{id}.png", id), 36, 66, 5, 28.5f);
  pic(g.get(), "step4/bottle.png", 53, 73, 5, 28.5f);
  action_point(*t, g.get(), 1, 0, 0);
  // A grain fades only once it has landed: until then its fading starts at
  // the end of its life.
  lp::nail_glitter_particles({.x = 0, .y = -5, .r = 0, .group = g, .particles_group = p.particles_group,
                              .properties = {{"fadeOutSpeed", -2}, {"fadeOutDelay", 2500}},
                              .particle_id = std::to_string(id),
                              .particle_data = lp::image_data{{std::string(kDir) + with_id("step4/particle{id}.png", id)}, 35, 35}});
  lib_object::extend_on_destroy(*t, [id](DisplayObject&) { lp::nail_glitter_particles({.destroy = true, .particle_id = std::to_string(id)}); });
  return place(t, p);
}

double Glitter::fix_rotation(double, bool, float px, float, bool force) {
  const int s = side_of(px, 75, force);
  if (s == 0 || s == side) return 0;
  side = s;
  // Changing sides interrupts pouring: the bottle returns to its 45 degree pose, and start has to
  // tilt it again before glitter falls.
  tilted = can_apply_glitter = false;
  auto g = group("front");
  g->xScale = curr_xScale = static_cast<float>(s);
  add_transition("turn", g, tween(100, {{"rotation", -45.0 * s}}, "linear"));
  return 0;
}

void Glitter::on_pick_up(float px, float py, std::function<void()> callback, std::optional<double>) {
  cancel_transition("pick_up");
  cancel_transition("shadow");
  tilted = false;
  side = 0;
  fix_rotation(0, false, px, py, true);
  const auto l = content_to_local(px, py);
  add_transition("pick_up", layer("front"), tween(150, {{"x", l.x}, {"y", l.y}}, "outSine", std::move(callback)));
  add_transition("shadow", layer("back"), tween(150, {{"xScale", 0.25}, {"yScale", 0.25}, {"alpha", 0}}, "outSine"));
  play("spa_sparkles_pickup");
}

// True means that glitter falls and may be applied on this call. The first active call begins a
// 100 ms tilt to 120 degrees, and calls return false until it has finished.
bool Glitter::start(bool active) {
  auto g = group("front");
  if (!g) return false;
  if (active) {
    if (!tilted) {
      tilted = true;
      auto weak = weak_of(*this);
      add_transition("turn", g, tween(100, {{"rotation", -120.0 * g->xScale}}, "", [weak] {
                       // Copies the tilted flag instead of setting true, so a bottle righted in
                       // the meantime does not begin to pour.
                       if (auto s = weak.lock()) s->can_apply_glitter = s->tilted;
                     }));
    }
    if (!can_apply_glitter) return false;
    // One burst and one sound request on every sixth pouring call.
    if (++particle_delay_counter > 5) {
      particle_delay_counter = 0;
      ++bursts;
      lp::nail_glitter_particles({.play = true, .one_shot = true, .particle_id = std::to_string(def_id)});
      work_sound(pick("spa_nail_sparkles", 2));
    }
    return true;
  }
  if (!tilted) return false;
  tilted = can_apply_glitter = false;
  particle_delay_counter = 0;
  auto t = tween(100, {{"rotation", -45.0 * g->xScale}});
  // The bottle stays tipped for another 100 ms before it goes back to 45 degrees.
  t.delay = 100;
  add_transition("turn", g, t);
  return false;
}

bool Glitter::park(Node* home) {
  if (auto g = group("front")) g->xScale = curr_xScale = 1;
  // Both flags are cleared before the way home, so the next pick-up begins with an upright bottle.
  tilted = can_apply_glitter = false;
  return_home(home, {.turn_front_group = true, .turn_easing = "outSine", .slide_easing = "linear", .move_easing = "linear",
                     .squash_x = 1.05f, .squash_y = 0.9f, .sound = "spa_sparkles_park", .sound_at_arrival = true,
                     .shadow = true});
  return true;
}

// --- stickers ----------------------------------------------------------------------------------------

double sticker_return_ms(double distance) { return distance > 1 ? 100 * std::log(distance) : 0; }

std::shared_ptr<Sticker> new_sticker(ToolParams p) {
  // Width and height for each sticker design. The clamp below keeps the index inside the table.
  static const float sizes[][2] = {{21, 18}, {21, 21}, {23, 22}, {22, 22}};
  const int id = std::clamp(p.id.value_or(1), 1, 4);
  // A sticker has no layers: its picture hangs directly on it, and the whole object moves and
  // scales.
  auto t = make<Sticker>(p, "sticker", {});
  t->def_id = id;
  t->fields["def_id"] = id;
  pic(t.get(), "step4/decoration" + std::to_string(id) + ".png", sizes[id - 1][0], sizes[id - 1][1]);
  // It sticks where its middle is: the point the studio finds the nail by.
  action_point(*t, t.get(), 1, 0, 0);
  return place(t, p);
}

void Sticker::on_pick_up(float, float, std::function<void()> callback, std::optional<double>) {
  xScale = 1;  // one taken off a nail shows the right way round in the finger
  play("spa_sticker_pick_up");
  if (callback) callback();
}

std::shared_ptr<Stickers> new_stickers(ToolParams p) {
  const int id = std::clamp(p.id.value_or(1), 1, 4);
  auto t = make<Stickers>(p, "stickers", {"back", "front"});
  t->def_id = id;
  t->fields["def_id"] = id;
  shadow_pic(t->layer("back").get(), "step4/pack_shadow.png", 75, 23, 40);
  auto front = t->layer("front");
  pic(front.get(), with_id("step4/pack_top{id}.png", id), 75, 25, 0, -44, 0.5f, 0);
  pic(front.get(), "step4/pack_back.png", 75, 88);
  for (int i = 1; i <= 4; ++i) {
    // Odd numbers go left and even ones right; 1 and 2 form the upper row, 3 and 4 the lower.
    const float sx = i % 2 ? -14.0f : 14.0f, sy = i <= 2 ? -4.0f : 21.0f;
    // The line after this takes the layer's last child as the background, so nothing may be
    // inserted in between. The sticker is added later and lies over it.
    pic(front.get(), with_id("step4/decoration{id}_bg.png", id), 25, 25, sx, sy);
    (*t->items)["sticker_bg_" + std::to_string(i)] = front->children().back();
    auto s = new_sticker({.x = sx, .y = sy, .group = front.get(), .id = id});
    const std::string key = "sticker_" + std::to_string(i);
    // This key names the sticker in slot, park and show_sticker, and apply_sticker stores it on
    // the nail under the same key.
    s->fields["idx"] = key;
    s->fields["in_box"] = true;
    s->name = key;
    (*t->items)[key] = s;
  }
  return place(t, p);
}

std::shared_ptr<Sticker> Stickers::slot(const std::string& idx) const { return std::dynamic_pointer_cast<Sticker>(item(idx)); }

// Moves the sticker back over its slot without changing its parent, so the target is expressed in
// the parent it has now. Its rotation goes to that of the pack.
void Stickers::park(const std::shared_ptr<Sticker>& s, std::function<void()> callback) {
  if (!s) return;
  play("spa_sticker_park");
  auto front = layer("front");
  const Vec2 home = front->local_to_content(s->orig_x, s->orig_y);
  Node* p = s->parent();
  const Vec2 here = p ? p->local_to_content(s->x, s->y) : Vec2{s->x, s->y};
  const Vec2 to = p ? p->content_to_local(home.x, home.y) : home;
  // The time grows with the logarithm of the distance: 10 points take about 230 ms and 100 points
  // about 460. One point or less gives 0.
  const double ms = sticker_return_ms(std::hypot(home.x - here.x, home.y - here.y));
  std::weak_ptr<Sticker> ws = s;
  // The callback runs even if the sticker has been destroyed meanwhile; only the parking flag
  // needs it alive.
  auto done = [ws, callback] {
    if (auto st = ws.lock()) st->set_parking(false);
    if (callback) callback();
  };
  if (ms <= 0) {
    // Let go on its slot: it is home at once.
    s->x = to.x;
    s->y = to.y;
    s->rotation = rotation;
    done();
    return;
  }
  // The transition belongs to the pack and is named after the sticker, so several stickers can
  // return at the same time.
  add_transition("park_" + s->fields.value("idx", s->name), s, tween(ms, {{"x", to.x}, {"y", to.y}, {"rotation", rotation}}, "outSine", done));
}

void Stickers::show_sticker(bool visible, const std::string& idx, bool animate) {
  auto s = item(idx);
  // Ends a running pop at full size before anything else, also when a sticker is being hidden or
  // the key is unknown.
  pop(*this, popping_, nullptr, 1, 1, 0);
  if (!s) return;
  s->isVisible = visible;
  if (visible && animate) pop(*this, popping_, s, 0.25f, 0.25f, 1000);
}

// --- the table -----------------------------------------------------------------------------------------

const std::map<std::string, ToolCreator>& nail_tool_creators() {
  // Built on the first call and kept, so the returned reference stays valid. Each lambda turns the
  // creator's own pointer type into the common one.
  static const std::map<std::string, ToolCreator> t = {
      {"new_soap_stand", [](ToolParams p) -> ToolPtr { return new_soap_stand(p); }},
      {"new_soap", [](ToolParams p) -> ToolPtr { return new_soap(p); }},
      {"new_cotton_pads", [](ToolParams p) -> ToolPtr { return new_cotton_pads(p); }},
      {"new_cotton_pad", [](ToolParams p) -> ToolPtr { return new_cotton_pad(p); }},
      {"new_liquid_soap", [](ToolParams p) -> ToolPtr { return new_liquid_soap(p); }},
      {"new_cotton_sticks", [](ToolParams p) -> ToolPtr { return new_cotton_sticks(p); }},
      {"new_cotton_stick", [](ToolParams p) -> ToolPtr { return new_cotton_stick(p); }},
      {"new_tool", [](ToolParams p) -> ToolPtr { return new_tool(p); }},
      {"new_nail_polish", [](ToolParams p) -> ToolPtr { return new_nail_polish(p); }},
      {"new_glitter", [](ToolParams p) -> ToolPtr { return new_glitter(p); }},
      {"new_stickers", [](ToolParams p) -> ToolPtr { return new_stickers(p); }},
      {"new_sticker", [](ToolParams p) -> ToolPtr { return new_sticker(p); }},
  };
  return t;
}

// An unknown name gives an empty creator, which the caller must test for before calling it.
ToolCreator nail_tool_creator(const std::string& name) {
  const auto& t = nail_tool_creators();
  auto it = t.find(name);
  if (it != t.end()) return it->second;
  tools_debug("no tool constructor " + name + "; that tool is left out");
  return {};
}

}  // namespace spa_nail
