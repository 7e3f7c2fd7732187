// The close-up of the bathroom sink: the pet's two front paws under the tap,
// with the soap, the tooth mug, the rubber duck on the water and the plug.
// Reached from the bathroom's sink; its home button and the back key lead
// back there.
#include "game/home/rooms/sink_scene.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include "game/audio/sounds.hpp"
#include "game/character/lib_character.hpp"
#include "game/core/startup_globals.hpp"
#include "game/core/utils.hpp"
#include "game/display/lib_object.hpp"
#include "game/display/ui_effects.hpp"
#include "game/ui/home_lib_interface.hpp"
#include "game/home/interface/interface_module.hpp"
#include "game/home/interface/main_interface.hpp"
#include "game/home/inventory/livingroom_objects.hpp"
#include "game/home/rooms/home_room.hpp"
#include "game/kit/kit.hpp"
#include "game/services/gamenetworks/lib_gamenetworks.hpp"
#include "game/state/lib_stats.hpp"
#include "game/state/state_env.hpp"
#include "platform/audio/audio.hpp"
#include "platform/display/shapes.hpp"
#include "platform/display/stage.hpp"
#include "platform/input/touch.hpp"
#include "platform/particles/particles.hpp"
#include "platform/physics/physics.hpp"
#include "platform/widget/push_button.hpp"

namespace home_rooms {

namespace {
namespace pd = platform::display;
namespace pp = platform::particles;
namespace ph = platform::physics;
using lib_object::DisplayObject;
using platform::display::Node;
using platform::display::NodePtr;
using platform::input::bus;

const std::string kSinkDir = "images/home/sink/";

void sink_debug(const std::string& m) { home_lib_inventory::debug("SINK: " + m); }

using kit::play;

double random_ms(int lo, int hi) { return state_env::random_int(lo, hi); }

}  // namespace

// Variants count from 1, so 6 reads rows[5], green with stripes. Null, 0, 11, a string or a float
// such as 3.0 all fall back to the first row, so callers get a usable colour whatever was stored.
SinkColour sink_colour(const Json& variant) {
  static const SinkColour rows[] = {{{172, 108, 255}, false}, {{255, 103, 24}, false},  {{255, 213, 56}, false},
                                    {{0, 209, 178}, false},   {{253, 245, 222}, false}, {{54, 209, 129}, true},
                                    {{192, 101, 216}, true},  {{242, 99, 141}, true},   {{242, 148, 53}, false},
                                    {{242, 148, 53}, false}};
  if (variant.is_number_integer() && variant.get<long long>() >= 1 && variant.get<long long>() <= 10)
    return rows[variant.get<long long>() - 1];
  // Null means nothing was stored and passes silently; only a value that is present but unusable
  // is logged.
  if (!variant.is_null()) sink_debug("sink variant " + variant.dump() + " has no colour; using row 1");
  return rows[0];
}

// Gives a picture number from 1 to 15 but not 7, because fur 7 borrows the picture of 5. The range
// is tested on the double before the cast, so 15.9 is accepted and cut to 15, while 0.5 and 16 are
// logged and become 1.
int paw_colour(const Json& fur) {
  if (fur.is_null()) return 1;
  // A colour stored as 3.0 is fur 3, as the pet's skins read it.
  if (!fur.is_number() || fur.get<double>() < 1 || fur.get<double>() >= 16) {
    sink_debug("fur colour " + fur.dump() + " has no paw picture; using colour 1");
    return 1;
  }
  const int c = fur.get<int>();
  return c == 7 ? 5 : c;
}

// True when the pet is flagged dirty or when more than kSinkDirtSeconds have gone by since the
// last wash; exactly that many still counts as washed. The flag must be the JSON boolean true, as
// the number 1 does not compare equal to it. With no stored time, last stays 0 and the whole of
// now counts as elapsed.
bool paws_dirty(const Json& last_wash, long long now, const Json& is_dirty) {
  if (is_dirty == true) return true;
  double last = 0;
  if (last_wash.is_number()) {
    last = last_wash.get<double>();
    // A stamp ahead of the clock, for instance after the device's time was set back, would give a
    // negative age. Taking it as now makes the age 0.
    if (last > static_cast<double>(now)) {
      sink_debug("sink_last_wash " + last_wash.dump() + " lies in the future; taken as now");
      last = static_cast<double>(now);
    }
  } else if (!last_wash.is_null()) {
    sink_debug("sink_last_wash " + last_wash.dump() + " is no time; taken as never");
  }
  return static_cast<double>(now) - last > kSinkDirtSeconds;
}

// dx and dy are the duck's offset from the middle of the water, and water is the picture's alpha,
// which serves as the fill level. With alpha 0.9, an offset of (100, -79) floats and (115, 0) does
// not. can_add_duck is a separate condition because a draining basin may still be above 0.85.
bool duck_floats(double water, bool can_add_duck, float dx, float dy) {
  return water > 0.85 && can_add_duck && std::abs(dx) < 115 && std::abs(dy) < 80;
}

namespace {

// The paws: two groups that drift, follow a finger each, and carry a sensor
// that pushes the duck away.
class Paws : public DisplayObject {
 public:
  float cx = 240, cy = 160;
  // Must be set before build(), which reads it once to decide whether the dirt pictures are made.
  bool dirty = false;
  std::vector<ph::BodyPtr> bodies;

  NodePtr group(const std::string& side) const { return (*groups).count(side) ? (*groups).at(side) : nullptr; }
  // Null when the paws were built without dirt. Sink::wash_paw relies on this to leave such paws
  // alone.
  NodePtr it_dirt(const std::string& side) const {
    return items && items->count(side + "_dirt") ? items->at(side + "_dirt") : nullptr;
  }

  // Builds both paw groups with their origin at the lower end of the picture, so the paw reaches
  // upwards and its upper end has negative local y. It uses shared_from_this(), so the object must
  // already be held by a shared_ptr; this work cannot move into a constructor.
  void build() {
    const Json fur = lib_stats::get_character_data("color", true);
    const int colour = paw_colour(fur);
    struct Side {
      const char* key;
      float x, lo, hi;
      bool mirrored;
    };
    // lo and hi limit each group's sideways travel. With cx at 240 the left one keeps to 115..215
    // and the right one to 265..365, so their origins stay at least 50 apart and cannot cross.
    for (const Side& sd : {Side{"left_hand_group", cx - 100, cx - 125, cx - 25, false},
                           Side{"right_hand_group", cx + 100, cx + 25, cx + 125, true}}) {
      auto g = add_group(sd.key);
      g->name = sd.key;
      g->x = sd.x;
      g->y = cy + 275;
      g->rotation = 360;
      // Mirroring the group rather than the picture also flips its local coordinates, so the same
      // local points serve both paws.
      if (sd.mirrored) g->xScale = -1;
      // The limits travel with the node, where both touch() and arm_animator() read them back.
      g->fields["boundary_left"] = sd.lo;
      g->fields["boundary_right"] = sd.hi;
      auto paw = pd::new_image(g.get(), kSinkDir + "paws/sink_paw_" + std::to_string(colour) + ".png", 110, 316);
      paw->anchorY = 1;
      paw->name = std::string(sd.key) + "_paw";
      lib_character::tint_fur(*paw);
      // The dirt lies over the paw as a separate picture, so washing can fade it without touching
      // the fur. Its key, such as left_hand_group_dirt, is what it_dirt() looks up.
      if (dirty) {
        const int pick = state_env::random_int(1, 2);
        auto d = pd::new_image(g.get(), kSinkDir + "paws/sink_paw_dirt_" + std::to_string(pick) + ".png", 110, 316);
        d->anchorY = 1;
        d->blend = pd::blend_from_name("multiply");
        d->name = std::string(sd.key) + "_dirt";
        (*items)[std::string(sd.key) + "_dirt"] = d;
      }
      // The listener lives on a group that this object owns, so strong pointers here would form a
      // cycle and keep both alive.
      std::weak_ptr<Paws> weak = std::static_pointer_cast<Paws>(shared_from_this());
      std::weak_ptr<Node> wg = g;
      g->add_touch_listener([weak, wg](const pd::TouchEvent& e) {
        auto s = weak.lock();
        auto gr = wg.lock();
        if (s && gr) s->touch(gr, e);
        return true;
      });
    }
  }

  // Gives each paw a sensor that reports contact without blocking the duck; the push itself comes
  // from the collision listener in Sink::add_duck_physics. It needs the groups from build(), and a
  // missing group is skipped.
  void add_sensors() {
    auto& world = ph::world();
    for (const char* k : {"left_hand_group", "right_hand_group"}) {
      auto g = group(k);
      if (!g) continue;
      ph::BodyDef d;
      d.type = ph::BodyType::Static;
      ph::FixtureDef f;
      // The offset of -275 puts the box near the upper end of the paw, not at the group's origin
      // below.
      f.shape = ph::Shape::box(50, 50, 0, -275);
      f.isSensor = true;
      d.fixtures = {f};
      if (auto b = world.add_body(g, d)) bodies.push_back(b);
    }
  }

  // A paw's point in screen coordinates: wash (-9, -273), soap (-9, -203).
  pd::Vec2 point(const std::string& side, float py) const {
    // Local -9 lands left of the origin on the left paw and right of it on the mirrored one. At
    // its starting place the left paw's wash point is (cx - 109, cy + 2). Without a group the
    // result is (0, 0).
    auto g = group(side);
    return g ? g->local_to_content(-9, py) : pd::Vec2{0, 0};
  }

  // Plays one leg of the idle drift and arms the next when it completes, so it runs until the
  // transition is cancelled. About half of the legs move the paw; the others tween to the present
  // position, which acts as a rest of 4 to 8 seconds.
  void arm_animator(const NodePtr& g) {
    const float lo = g->fields.value("boundary_left", 0.0f), hi = g->fields.value("boundary_right", 0.0f);
    float tx = g->x, ty = g->y, tr = g->rotation;
    if (state_env::random_int(1, 10) < 6) {
      // Each leg moves at most 5 units and stays within the limits: with lo at 115, a paw at 140
      // aims for 135 to 145, and one at 117 for 115 to 122.
      tx = static_cast<float>(state_env::random_int(static_cast<int>(std::max(lo, g->x - 5)),
                                                    static_cast<int>(std::min(hi, g->x + 5))));
      ty = static_cast<float>(state_env::random_int(static_cast<int>(std::max(cy + 250, g->y - 5)),
                                                    static_cast<int>(std::min(cy + 375, g->y + 5))));
      tr = paw_tilt(lo, hi, tx);
    }
    std::weak_ptr<Paws> weak = std::static_pointer_cast<Paws>(shared_from_this());
    std::weak_ptr<Node> wg = g;
    home_lib_inventory::tween(*this, g->name + "_drift", g, random_ms(4000, 8000), "inOutSine",
                              {{"x", tx}, {"y", ty}, {"rotation", tr}}, [weak, wg] {
                                auto s = weak.lock();
                                auto gr = wg.lock();
                                if (s && gr) s->arm_animator(gr);
                              });
  }

  // Drags a paw with the finger that took hold of it. Each group remembers its own finger id, so
  // two fingers can move the two paws at once.
  void touch(const NodePtr& g, const pd::TouchEvent& e) {
    if (e.phase == "began") {
      platform::input::set_focus(g, e.id);
      // The drift tweens x, y and rotation, so it would pull against the finger if it kept
      // running.
      cancel_transition(g->name + "_drift");
      auto p = g->parent()->content_to_local(e.x, e.y);
      // Keeping the distance between paw and finger stops a jump on the first move. A paw at 140
      // touched at 150 stores -10, so a finger at 170 puts it at 160.
      g->fields["dx"] = g->x - p.x;
      g->fields["dy"] = g->y - p.y;
      g->fields["finger"] = e.id;
      g->to_front();
    } else if (e.phase == "moved" && g->fields.value("finger", std::int64_t{-1}) == e.id) {
      const float lo = g->fields.value("boundary_left", 0.0f), hi = g->fields.value("boundary_right", 0.0f);
      auto p = g->parent()->content_to_local(e.x, e.y);
      // The tilt further down is worked out from the clamped x, so a finger beyond the limit
      // neither moves nor turns the paw any further.
      g->x = std::clamp(p.x + g->fields.value("dx", 0.0f), lo, hi);
      g->y = std::clamp(p.y + g->fields.value("dy", 0.0f), cy + 250, cy + 375);
      g->rotation = paw_tilt(lo, hi, g->x);
    } else if ((e.phase == "ended" || e.phase == "cancelled") && g->fields.value("finger", std::int64_t{-1}) == e.id) {
      // A cancelled touch needs the same ending as a lifted finger; otherwise focus would stay
      // taken and the paw would not drift again. The -1 marks the paw as not held.
      platform::input::set_focus(nullptr, e.id);
      g->fields["finger"] = -1;
      arm_animator(g);
    }
  }
};

// The names by which an emitter and its particle type are registered and later found. Creating,
// starting and deleting all go through these constants, so the names need to agree in one place
// only.
struct Emit {
  const char* emitter;
  const char* type;
};
constexpr Emit kSparkle{"SparkleEmmiter", "ShineEnd"}, kDrops{"WaterEmmiter", "WaterParticles"},
    kBubbles{"BTH_E_BUBBLES2", "BTH_P_BUBBLES2"}, kSparks{"BTH_E_BUBBLES_SPARK2", "BTH_P_BUBBLES_SPARK2"};

// The whole close-up: it builds the picture, and its touch handlers drive the water, the washing
// and the duck. Much of the state sits on the display nodes: the water's alpha is its level, and
// fields on the nodes hold the tap's state, can_add_duck and has_physics.
class Sink : public DisplayObject {
 public:
  float cx = 240, cy = 160;
  // The two cleaned flags start false and are set by wash_paw() alone, so they mean washed during
  // this visit, not merely free of dirt. The scene sets paws_were_dirty before build() and reads
  // it again when it ends.
  bool is_left_cleaned = false, is_right_cleaned = false, paws_were_dirty = false;
  // Sound channels of the running tap and the drain; empty means there is nothing to stop.
  std::optional<int> loop_channel, plug_audio;
  int dirt_count = 0;
  std::shared_ptr<Paws> paws;
  std::vector<ph::BodyPtr> walls;
  ph::BodyPtr duck_body;
  // The far past lets the first duck or soap sound through, since the time gone by then exceeds
  // any gap.
  double last_duck_sound = -1e9, last_shampoo = -1e9, shampoo_gap = 0;
  bool celebrated = false, leaving = false;
  std::function<void()> on_home;

  NodePtr it(const std::string& k) const { return items && items->count(k) ? items->at(k) : nullptr; }
  NodePtr layer(const std::string& k) const { return layers && layers->count(k) ? layers->at(k) : nullptr; }
  bool tap_open() const { return it("pipe_base") && it("pipe_base")->fields.value("is_opened", false); }
  float water() const { return it("water") ? it("water")->alpha : 0; }
  bool has_physics() const { return it("duck") && it("duck")->fields.value("has_physics", false); }
  std::weak_ptr<Sink> weak() { return std::static_pointer_cast<Sink>(shared_from_this()); }

  // Makes a picture on a layer and files it under key, which is also its name. fly_back() and
  // touch() add _shadow to that name to find the matching shadow, so duck and duck_shadow, or soap
  // and soap_shadow, have to keep their pairing.
  NodePtr image(const std::string& layer_key, const std::string& key, const std::string& file, float w, float h, float x,
                float y) {
    auto img = pd::new_image(layer(layer_key).get(), kSinkDir + file, w, h);
    img->x = x;
    img->y = y;
    img->name = key;
    (*items)[key] = img;
    return img;
  }

  // The order matters. Layers come before pictures, the sink picture before init_toy_physics(),
  // which measures from it, and the paws' groups before their sensors and drift. The listeners
  // come after the items exist, because listen() quietly skips null.
  void build() {
    const auto& m = pd::stage().metrics();
    cx = m.contentWidth / 2;
    cy = m.contentHeight / 2;
    for (const char* l : {"back", "middle", "hands", "front", "interface"}) add_layer(l);
    image("back", "bg", "sink_bg.png", m.actualContentWidth, 360, cx, cy);
    image("back", "sink", "sink.png", 420, 300, cx, cy + 2);
    const SinkColour colour = sink_colour(lib_stats::get_room_data("bathroom", "sink"));
    const Json rgb = Json::array({colour.rgb[0], colour.rgb[1], colour.rgb[2]});
    const auto unit = utils::rgb2unit(rgb);
    // Each picture shows half of the sink, 210 wide and anchored at its right edge on cx. The
    // second copy is flipped about that edge, so the two together span the full 420.
    for (int side = 0; side < 2; ++side) {
      const std::string n = side ? "right" : "left";
      auto frame = image("back", "frame_" + n, "sink_frame_half.png", 210, 300, cx, cy + 2);
      frame->anchorX = 1;
      if (side) frame->xScale = -1;
      frame->tint = {static_cast<float>(unit[0]), static_cast<float>(unit[1]), static_cast<float>(unit[2]), 1};
      if (colour.stripes) {
        auto st = image("back", "stripes_" + n, "sink_stripes_half.png", 210, 300, cx, cy + 2);
        st->anchorX = 1;
        if (side) st->xScale = -1;
      }
      auto shade = image("back", "shade_" + n, "sink_shade_half.png", 210, 300, cx, cy + 2);
      shade->anchorX = 1;
      shade->blend = pd::blend_from_name("multiply");
      if (side) shade->xScale = -1;
      auto shine = image("back", "shine_" + n, "sink_shine_half.png", 210, 300, cx, cy + 2);
      shine->anchorX = 1;
      shine->alpha = 0.4f;
      shine->blend = pd::blend_from_name("add");
      if (side) shine->xScale = -1;
    }
    // An invisible touch target over the drain. It has alpha 0, so it is explicitly marked as
    // hit-testable to go on receiving touches.
    auto plug = pd::new_circle(layer("back").get(), cx, cy + 20, 20);
    plug->name = "sink_plug";
    plug->alpha = 0;
    plug->isHitTestable = true;
    plug->fields["type"] = "sink_plug";
    (*items)["sink_plug"] = plug;
    for (const char* k : {"water_splash_1", "water_splash_2"})
      image("front", k, std::string(k) + ".png", 40, 120, cx, cy - 27)->isVisible = false;
    image("back", "pipe_shadow", "sink_pipe_shadow.png", 70, 30, cx + 4, cy - 95);
    auto base = image("front", "pipe_base", "sink_pipe_base.png", 90, 50, cx, cy - 140);
    base->fields["type"] = "pipe";
    base->fields["is_opened"] = false;
    image("front", "pipe_top", "sink_pipe_top.png", 40, 40, cx, cy - 101)->fields["type"] = "pipe";
    auto water = image("back", "water", "sink_water.png", 300, 180, cx, cy + 22);
    // An empty basin has scale 0 and alpha 0. Filling and draining tween both together, and the
    // rest of the code reads alpha as the level.
    water->xScale = water->yScale = 0;
    water->alpha = 0;
    dirt_count = state_env::random_int(3, 5);
    for (int i = 1; i <= dirt_count; ++i) {
      const std::string k = "water_dirt_" + std::to_string(i);
      // One draw after the other, in the order the seeded rounds have always
      // been played, so that GCC and clang builds replay them alike.
      const int dy = state_env::random_int(-60, 60);
      const int dx = state_env::random_int(-100, 100);
      const int look = state_env::random_int(1, 3);
      auto f = image("back", k, "sink_dirt_" + std::to_string(look) + ".png", 30, 30, cx + dx, cy + 22 + dy);
      f->rotation = static_cast<float>(state_env::random_int(1, 360));
      // The specks are in place from the start but unseen; wash_paw() raises their alpha as dirt
      // comes off the paws.
      f->alpha = 0;
      scale_dirt(f);
    }
    image("back", "duck_shadow", "sink_duck_shadow.png", 50, 40, cx - 186 + 1, cy - 42 + 7);
    image("middle", "duck", "sink_duck.png", 50, 50, cx - 186, cy - 42)->fields["type"] = "duck";
    image("back", "mug_shadow", "sink_mug_shadow.png", 50, 30, cx - 142, cy - 121);
    // Shadow, mug and brush share one group, so the spin in brush_animation() turns them as one
    // piece. Its type is brush, and that is the name touch() tests for.
    auto mug = add_group("mug_group", "middle");
    mug->x = cx - 142;
    mug->y = cy - 121;
    mug->fields["type"] = "brush";
    for (const char* k : {"brush_shadow", "mug", "brush"}) {
      auto p = pd::new_image(mug.get(), kSinkDir + "sink_" + std::string(k) + ".png", 40, 50);
      p->name = k;
    }
    image("back", "soap_shadow", "sink_soap_shadow.png", 50, 30, cx + 154 + 3, cy - 112 + 6);
    image("middle", "soap", "sink_soap.png", 50, 30, cx + 154, cy - 112)->fields["type"] = "soap";

    paws = std::make_shared<Paws>();
    paws->cx = cx;
    paws->cy = cy;
    // The centre and the dirt flag have to be handed over before paws->build(), which positions
    // and dresses the paws from them.
    paws->dirty = paws_were_dirty;
    layer("hands")->insert(paws);
    (*items)["hands"] = paws;
    paws->build();
    make_particles();
    init_toy_physics();
    paws->add_sensors();
    for (const char* k : {"left_hand_group", "right_hand_group"})
      if (auto g = paws->group(k)) paws->arm_animator(g);
    for (const std::string k : {"pipe_base", "pipe_top", "sink_plug", "duck", "soap"}) listen(it(k));
    listen((*groups)["mug_group"]);

    auto exit = platform::widget::new_push_button(layer("interface").get(), kSinkDir + "sink_home.png",
                                                  kSinkDir + "sink_home_pressed.png", 40, 40);
    exit->name = "exit";
    exit->x = m.screenOriginX + 25;
    exit->y = m.screenOriginY + 25;
    (*items)["exit"] = exit;
    // The bounce lasts 80 + 100 + 80 = 260 ms before the scene changes. isPressed is set at once
    // and not cleared here, so further taps cannot request the change again.
    exit->on_release = [w = weak()](const Json&, const NodePtr& n) {
      auto s = w.lock();
      if (!s) return true;
      auto iface = s->layer("interface");
      if (iface->fields.value("isPressed", false)) return true;
      iface->fields["isPressed"] = true;
      play("button_sound");
      auto b = std::make_shared<ui_effects::BounceParams>();
      b->scales = {0.9, 1.05, 1};
      b->times = {80, 100, 80};
      // The sink may have been destroyed while the button was bouncing, so it is locked afresh
      // before on_home is called.
      b->callback = [w] {
        if (auto s2 = w.lock(); s2 && s2->on_home) s2->on_home();
      };
      ui_effects::bounce(n, b);
      return true;
    };
    // Developer panels draw above the sink, not under it on the hidden HUD.
    home_lib_interface::set_dbg_interface_handle(layer("interface"));
    play("sink_tran");
  }

  void listen(const NodePtr& n) {
    if (!n) return;
    std::weak_ptr<Node> wn = n;
    n->add_touch_listener([w = weak(), wn](const pd::TouchEvent& e) {
      auto s = w.lock();
      auto node = wn.lock();
      if (s && node) s->touch(node, e);
      return true;
    });
  }

  // Registers the four effects up front without starting them here: celebrate() starts the
  // sparkles, the tap the drops, the soap the bubbles, and an ended bubble the sparks.
  void make_particles() {
    const auto top = layer("interface");
    {
      pp::TypeSettings t;
      t.images = {kSinkDir + "sink_sparkle.png"};
      t.velocityStart = 130;
      t.velocityVariation = 120;
      t.directionVariation = 360;
      t.scaleStart = 0.6f;
      t.scaleVariation = 0.3f;
      t.scaleInSpeed = 0.05f;
      t.scaleMax = 3;
      t.fadeOutSpeed = -1.25f;
      t.fadeOutDelay = 600;
      t.lifeTime = 2500;
      t.additive = true;
      add_emitter(kSparkle, std::move(t), top, cx, cy + 25, 180, false, 150, 300, 500);
    }
    {
      pp::TypeSettings t;
      t.images = {kSinkDir + "sink_water_drop.png"};
      t.emissionShape = pp::Shape::Line;
      t.emissionRadius = 15;
      t.velocityStart = -50;
      t.velocityVariation = -100;
      t.directionVariation = 220;
      t.weight = 0.15f;
      t.alphaStart = 0.25f;
      t.fadeInSpeed = 5;
      t.fadeOutSpeed = -5;
      t.fadeOutDelay = 350;
      t.scaleStart = 0.3f;
      t.scaleVariation = 0.5f;
      t.scaleInSpeed = 0.25f;
      t.scaleMax = 0.7f;
      t.lifeTime = 5000;
      // The only looping emitter of the four, as drops must fall until pipe_animation() stops
      // them. The hands layer puts them among the paws, while the other effects sit on the
      // interface layer above.
      add_emitter(kDrops, std::move(t), layer("hands"), cx, cy + 6, -180, true, 75, 50, 50);
    }
    {
      pp::TypeSettings t;
      t.images = {kSinkDir + "sink_bubble.png"};
      t.emissionShape = pp::Shape::Ring;
      t.emissionRadius = 30;
      t.velocityStart = 5;
      t.velocityVariation = 15;
      t.directionVariation = 360;
      t.alphaStart = 0.5f;
      t.alphaVariation = 0.5f;
      t.fadeInSpeed = 0.1f;
      t.scaleStart = 0.1f;
      t.scaleVariation = 0.4f;
      t.scaleInSpeed = 0.25f;
      t.scaleMax = 1.5f;
      t.rotationWithEmitter = false;
      t.lifeTime = 2500;
      // A tapped bubble dies at once; the death listener attached further down answers with
      // sparks.
      t.onTouch = [](pp::Particle& p, const pd::TouchEvent&) {
        p.kill();
        return true;
      };
      add_emitter(kBubbles, std::move(t), top, cx, cy, 0, false, 10, 1000, 0);
      // The listener has to be attached after add_emitter(), which deletes any emitter of this
      // name and makes a new one.
      if (auto e = pp::find_emitter(kBubbles.emitter))
        e->set_death_listener([w = weak()](const pp::DeathEvent& d) {
          if (auto s = w.lock()) s->bubble_ended(d);
        });
    }
    {
      pp::TypeSettings t;
      t.images = {kSinkDir + "sink_spark.png"};
      t.imageWidth = 1;
      t.imageHeight = 10;
      t.emissionShape = pp::Shape::Disc;
      t.emissionRadius = 5;
      t.velocityStart = 50;
      t.velocityChange = -1;
      t.weight = 0.1f;
      t.autoOrientation = true;
      t.alphaStart = 0.75f;
      t.fadeOutSpeed = -1;
      t.fadeOutDelay = 1;
      t.scaleStart = 0.5f;
      t.scaleVariation = 0.5f;
      t.scaleOutSpeed = -3;
      t.scaleOutDelay = 1;
      t.lifeTime = 1000;
      add_emitter(kSparks, std::move(t), top, cx, cy, 0, false, 10, 0, 0);
    }
  }

  // Names are registered globally, so leftovers from an earlier visit are deleted before the new
  // ones are made. If creation fails the effect is simply absent, which is why the users of
  // find_emitter() test for null.
  void add_emitter(const Emit& e, pp::TypeSettings t, const NodePtr& parent, float x, float y, float dir, bool loop,
                   float rate, double duration, double delay) {
    pp::delete_emitter(e.emitter);
    pp::delete_type(e.type);
    if (!pp::create_type(e.type, std::move(t))) return;
    auto em = pp::create_emitter(e.emitter, x, y, dir, false, loop);
    if (!em) return;
    em->attach(e.type, rate, duration, delay);
    if (parent) parent->insert(em);
  }

  // One spark emitter serves all bubbles: it is moved to where the bubble ended, resized and
  // started again. The radius follows the bubble's size, so scale 1 gives 18.3 and scale 0.5 gives
  // 9.15. About half of the bubbles also make a sound.
  void bubble_ended(const pp::DeathEvent& d) {
    auto sparks = pp::find_emitter(kSparks.emitter);
    if (!sparks) return;
    // The event carries screen coordinates, while an emitter's x and y are relative to its parent.
    auto p = sparks->parent() ? sparks->parent()->content_to_local(d.screenX, d.screenY) : pd::Vec2{d.x, d.y};
    sparks->x = p.x;
    sparks->y = p.y;
    if (auto t = pp::find_type(kSparks.type)) t->settings.emissionRadius = d.scale * 61 * 0.3f;
    sparks->start(true);
    if (state_env::random_int(1, 2) == 1) play("bubble_" + std::to_string(state_env::random_int(1, 6)));
  }

  // Lets a speck shrink to 0.9 and grow back to 1, turning up to 3 degrees each way, then calls
  // itself for the next round. Its _breathe key differs from the key of the drain's fade, so
  // cancelling the fade leaves the breathing alone.
  void scale_dirt(const NodePtr& f) {
    std::weak_ptr<Node> wf = f;
    const double turn1 = f->rotation + state_env::random_int(-3, 3);
    platform::anim::TransitionParams a;
    a.time = random_ms(2000, 4000);
    a.props = {{"xScale", 0.9}, {"yScale", 0.9}, {"rotation", turn1}};
    a.on_complete = [w = weak(), wf](const auto&) {
      auto s = w.lock();
      auto fl = wf.lock();
      if (!s || !fl) return;
      platform::anim::TransitionParams b;
      b.time = random_ms(2000, 4000);
      b.props = {{"xScale", 1}, {"yScale", 1}, {"rotation", fl->rotation + state_env::random_int(-3, 3)}};
      b.on_complete = [w, wf](const auto&) {
        auto s2 = w.lock();
        auto f2 = wf.lock();
        if (s2 && f2) s2->scale_dirt(f2);
      };
      s->add_transition(fl->name + "_breathe", fl, b);
    };
    add_transition(f->name + "_breathe", f, a);
  }

  // --- the tap, the wash and the plug ---

  void play_water_loop(bool on) {
    // Stopping the old channel first means that repeated calls cannot leave two endless loops
    // playing.
    if (loop_channel) platform::audio::stop(*loop_channel);
    loop_channel.reset();
    if (on) loop_channel = play("sink_water", {.volume = 1.0, .loops = -1});
  }

  void stop_drain_sound() {
    if (plug_audio) platform::audio::stop(*plug_audio);
    plug_audio.reset();
  }

  // Toggles the tap. The timer, the water tween, the fading specks and the drain sound are
  // cancelled in both directions: closing then leaves the water at the level it has reached, and
  // opening during a drain fills again from there.
  void pipe_animation() {
    play("sink_tap");
    // The washing hangs on this timer, so leaving it running would go on cleaning paws under a
    // closed tap.
    cancel_timer("water_flow");
    cancel_transition("water_fill");
    for (int i = 1; i <= dirt_count; ++i) cancel_transition("water_dirt_" + std::to_string(i));
    stop_drain_sound();
    auto base = it("pipe_base");
    auto water = it("water");
    if (tap_open()) {
      base->fields["is_opened"] = false;
      it("water_splash_1")->isVisible = false;
      it("water_splash_2")->isVisible = false;
      if (auto e = pp::find_emitter(kDrops.emitter)) e->stop();
      play_water_loop(false);
      return;
    }
    base->fields["is_opened"] = true;
    // Undoes the ban set by sink_plug_touch(), so the duck may be dropped in again once the level
    // is high enough.
    water->fields["can_add_duck"] = true;
    it("water_splash_1")->isVisible = true;
    add_timer("water_flow", kWashTickMs, [w = weak()](platform::anim::TimerEvent&) {
      if (auto s = w.lock()) s->wash_tick();
    }, 0);
    if (auto e = pp::find_emitter(kDrops.emitter)) e->start();
    // The fresh stream drives a floating duck away from the middle.
    if (has_physics()) push_duck(cx, cy);
    if (water->alpha < 1)
      home_lib_inventory::tween(*this, "water_fill", water, fill_time(water->alpha), "linear",
                                {{"xScale", 1}, {"yScale", 1}, {"alpha", 1}});
    play_water_loop(true);
  }

  // Runs at every kWashTickMs while the tap is open. The second splash takes the opposite of the
  // first, so exactly one shows at a time, and each paw is offered a wash step.
  void wash_tick() {
    auto s1 = it("water_splash_1"), s2 = it("water_splash_2");
    s1->isVisible = !s1->isVisible;
    s2->isVisible = !s1->isVisible;
    wash_paw("left_hand_group", is_left_cleaned, is_right_cleaned);
    wash_paw("right_hand_group", is_right_cleaned, is_left_cleaned);
  }

  // Takes one step of dirt off a paw whose wash point is within 50 units of the centre. At its
  // starting place the left paw's point is about 109 away, so it has to be brought to the water
  // first. cleaned is a reference to the Sink's own flag, and the other flag is only read.
  void wash_paw(const std::string& side, bool& cleaned, bool other_cleaned) {
    auto dirt = paws ? paws->it_dirt(side) : nullptr;
    if (!dirt || cleaned) return;
    const auto p = paws->point(side, -273);
    if (std::hypot(p.x - cx, p.y - cy) >= 50) return;
    // The remaining dirt is counted in a field, starting from 1 when absent. The alpha would be a
    // poor counter, as a 50 ms tween is still moving it.
    const double next = dirt->fields.value("dirt", 1.0) - kWashStep;
    dirt->fields["dirt"] = next;
    home_lib_inventory::tween(*this, side + "_wash", dirt, 50, "linear", {{"alpha", std::max(0.0, next)}});
    // Repeated subtraction of a fraction may stop just short of zero: ten steps of 0.1 from 1
    // leave about 1.4e-16. The tolerance counts that as done.
    if (next <= 1e-9) {
      cleaned = true;
      // The first paw to finish finds the other flag still false, so the celebration waits for the
      // second; celebrated then keeps it to one.
      if (other_cleaned && !celebrated) celebrate();
    }
    // What leaves the paws shows up in the water at a third of the rate. One whole paw adds about
    // 0.33 to each speck and both add about 0.67, unless the water is drained in between.
    for (int i = 1; i <= dirt_count; ++i)
      if (auto f = it("water_dirt_" + std::to_string(i))) f->alpha = std::min(1.0f, f->alpha + static_cast<float>(kWashStep / 3));
  }

  void celebrate() {
    celebrated = true;
    if (auto e = pp::find_emitter(kSparkle.emitter)) e->start();
    add_timer("end_sound_delay", 400, [](platform::anim::TimerEvent&) { play("healthy"); });
  }

  // Drains the basin, but only when there is water and the tap is closed. A second touch during
  // the drain restarts the tween from the present level and keeps the sound that is already
  // playing.
  void sink_plug_touch() {
    auto water = it("water");
    if (!(water->alpha > 0) || tap_open()) return;
    if (!plug_audio) plug_audio = play("sink_drain");
    water->fields["can_add_duck"] = false;
    cancel_transition("water_fill");
    const double t = drain_time(water->alpha);
    // Uses the same water_fill key as the filling, so cancelling that one name in pipe_animation()
    // stops whichever is running.
    home_lib_inventory::tween(*this, "water_fill", water, t, "linear", {{"xScale", 0.15}, {"yScale", 0.15}, {"alpha", 0}},
                              [w = weak()] {
                                auto s = w.lock();
                                if (s && s->plug_audio) platform::audio::fade_out(*s->plug_audio, 250);
                                // Forgetting the channel once the fade has begun keeps a later
                                // stop_drain_sound() from acting on it.
                                if (s) s->plug_audio.reset();
                              });
    if (has_physics()) {
      // The body goes before the flight starts; the simulation would otherwise move the duck
      // against the tween.
      add_duck_physics(false);
      fly_back(it("duck"), 400);
    }
    // The specks vanish ahead of the water: a drain of 2000 ms clears them in 1200.
    for (int i = 1; i <= dirt_count; ++i)
      if (auto f = it("water_dirt_" + std::to_string(i)))
        home_lib_inventory::tween(*this, "water_dirt_" + std::to_string(i), f, 0.6 * t, "linear", {{"alpha", 0}});
  }

  // --- the duck ---

  void init_toy_physics() {
    // Fences the basin with eight invisible static bars, so the floating duck stays inside. Each
    // bar is centred on the middle of an edge and turned along it. The first edge runs from (-175,
    // 10) to (-125, -80) relative to the sink: length about 103, centre (-150, -35), angle about
    // -61 degrees.
    auto sink = it("sink");
    const float sx = sink->x, sy = sink->y;
    const pd::Vec2 pts[] = {{sx - 175, sy + 10}, {sx - 125, sy - 80}, {sx, sy - 110},      {sx + 125, sy - 80},
                            {sx + 175, sy + 10}, {sx + 125, sy + 100}, {sx, sy + 150}, {sx - 125, sy + 100}};
    auto& world = ph::world();
    for (int k = 0; k < 8; ++k) {
      const pd::Vec2 a = pts[k], b = pts[(k + 1) % 8];
      const float len = std::hypot(b.x - a.x, b.y - a.y);
      auto wall = pd::new_rect(layer("back").get(), (a.x + b.x) / 2, (a.y + b.y) / 2, len, 10);
      wall->rotation = std::atan2(b.y - a.y, b.x - a.x) * 180 / 3.14159265f;
      wall->isVisible = false;
      wall->name = "bath_wall_" + std::to_string((k + 1) % 8 + 1);
      ph::BodyDef d;
      d.type = ph::BodyType::Static;
      ph::FixtureDef f;
      // Full bounce and no friction on the walls help a drifting duck keep moving after it hits
      // one.
      f.bounce = 1;
      f.density = 10;
      f.friction = 0;
      d.fixtures = {f};
      if (auto body = world.add_body(wall, d)) walls.push_back(body);
    }
  }

  // Puts the duck into the simulation or takes it out. push holds from x, from y, to x, to y and
  // gives a direction only: (100, 100) to (130, 140) is (30, 40), length 50, so the impulse is
  // (1.2, 1.6), of strength 2 whatever the distance.
  void add_duck_physics(bool on, std::optional<std::array<float, 4>> push = std::nullopt) {
    auto duck = it("duck");
    if (!duck) return;
    auto& world = ph::world();
    if (!on) {
      if (!has_physics()) return;
      if (duck_body) world.remove_body(duck_body);
      duck_body.reset();
      duck->fields["has_physics"] = false;
      return;
    }
    if (has_physics()) return;
    // push_duck() clears has_physics while keeping the body, so a body that is still valid is
    // reused and only receives a new impulse.
    if (!duck_body || !duck_body->valid()) {
      ph::BodyDef d;
      d.type = ph::BodyType::Dynamic;
      ph::FixtureDef f;
      f.shape = ph::Shape::circle(25);
      f.bounce = 0.5f;
      f.density = 1;
      f.friction = 1;
      d.fixtures = {f};
      d.linearDamping = d.angularDamping = 0.25f;
      duck_body = world.add_body(duck, d);
      if (duck_body)
        duck_body->add_collision_listener([w = weak()](const ph::Collision& c) {
          auto s = w.lock();
          auto other = c.object2.lock();
          if (!s || c.phase != "began" || !other || !s->paws) return;
          // Walls collide with the duck too, but they bounce it by themselves; only a paw leads to
          // an extra push.
          if (other->name != "left_hand_group" && other->name != "right_hand_group") return;
          // The same point as the sensor's centre, so the duck moves away from the paw's upper
          // end.
          auto centre = other->local_to_content(0, -275);
          s->push_duck(centre.x, centre.y);
        });
    }
    duck->fields["has_physics"] = true;
    if (!duck_body || !push) return;
    float dx = (*push)[2] - (*push)[0], dy = (*push)[3] - (*push)[1];
    // A tap without a drag, or a duck exactly in the middle, gives no direction, so a random one
    // is used. Both draws can still be 0, which the length test catches before the division.
    if (dx == 0) dx = static_cast<float>(state_env::random_int(-10, 10));
    if (dy == 0) dy = static_cast<float>(state_env::random_int(-10, 10));
    const float len = std::hypot(dx, dy);
    if (len > 0) duck_body->apply_linear_impulse(dx / len * 2, dy / len * 2);
    duck_body->apply_angular_impulse(static_cast<float>(state_env::random_int(-15, 15)));
  }

  // Pushed away from (x, y) in screen coordinates.
  void push_duck(float x, float y) {
    auto duck = it("duck");
    if (!duck) return;
    auto d = duck->parent()->local_to_content(duck->x, duck->y);
    // Cleared only to get past the early return in add_duck_physics(); the body itself stays.
    duck->fields["has_physics"] = false;
    add_duck_physics(true, std::array<float, 4>{x, y, d.x, d.y});
  }

  // Returns a dragged item to its parking place, which touch() recorded at the first pick-up.
  // Until it lands, the transition field makes touch() refuse a new grab, which would compete with
  // the tween.
  void fly_back(const NodePtr& item, double time) {
    const float px = item->fields.value("park_x", item->x), py = item->fields.value("park_y", item->y);
    const bool duck = item->name == "duck";
    // The floating duck may have turned several times, so it goes to the full turn at or below its
    // angle and does not unwind them all: 800 becomes 720 and -30 becomes -360. Both look upright.
    const double rot = duck ? std::floor(item->rotation / 360) * 360 : 0;
    item->fields["transition"] = true;
    std::weak_ptr<Node> wi = item;
    home_lib_inventory::tween(*this, item->name + "_back", item, time, "outSine", {{"x", px}, {"y", py}, {"rotation", rot}},
                              [w = weak(), wi, duck] {
                                auto s = w.lock();
                                auto i = wi.lock();
                                if (!s || !i) return;
                                i->fields["transition"] = false;
                                // Picking an item up moved it to the front layer, so it goes back
                                // to its own layer on landing, and only then does its shadow
                                // return.
                                s->layer("middle")->insert(i);
                                if (auto sh = s->it(i->name + "_shadow")) sh->isVisible = true;
                                if (!duck) play("sink_release");
                              });
  }

  // --- touches of the tap, plug, duck, mug and soap ---

  void touch(const NodePtr& n, const pd::TouchEvent& e) {
    // The type field decides the behaviour: tap, plug and mug react once when touched, while duck
    // and soap are dragged.
    const std::string type = n->fields.value("type", "");
    if (type == "pipe" || type == "sink_plug" || type == "brush") {
      if (e.phase != "began") return;
      if (type == "pipe") pipe_animation();
      else if (type == "sink_plug") sink_plug_touch();
      else brush_animation(n);
      return;
    }
    if (e.phase == "began") {
      if (n->fields.value("transition", false)) return;
      if (type == "duck") {
        // A duck lifted out of the water must leave the simulation, or body and finger would both
        // move it.
        if (has_physics()) add_duck_physics(false);
        const double now = e.time;
        // Quick repeated touches stay silent until 350 ms have passed since the last duck sound
        // that was played.
        if (now - last_duck_sound >= 350) {
          play("sink_duck_touch");
          last_duck_sound = now;
        }
      } else {
        play("sink_soap");
      }
      platform::input::set_focus(n, e.id);
      n->fields["finger"] = e.id;
      auto p = n->parent()->content_to_local(e.x, e.y);
      n->fields["dx"] = n->x - p.x;
      n->fields["dy"] = n->y - p.y;
      // Recorded once only, because a later pick-up may start from the water and would overwrite
      // the place at the rim.
      if (!n->fields.contains("park_x")) {
        n->fields["park_x"] = n->x;
        n->fields["park_y"] = n->y;
      }
      layer("front")->insert(n);
      if (auto sh = it(n->name + "_shadow")) sh->isVisible = false;
    } else if (n->fields.value("finger", std::int64_t{-1}) != e.id) {
      return;
    } else if (e.phase == "moved") {
      auto p = n->parent()->content_to_local(e.x, e.y);
      n->x = p.x + n->fields.value("dx", 0.0f);
      n->y = p.y + n->fields.value("dy", 0.0f);
      if (type == "soap") soap_event(n, e.time);
    } else if (e.phase == "ended" || e.phase == "cancelled") {
      platform::input::set_focus(nullptr, e.id);
      n->fields["finger"] = -1;
      if (type == "duck") {
        auto c = n->parent()->local_to_content(n->x, n->y);
        auto water = it("water");
        if (duck_floats(water->alpha, water->fields.value("can_add_duck", false), c.x - cx, c.y - (cy + 20))) {
          layer("middle")->insert(n);
          // The line from the start to the end of the drag sets the direction of the push.
          // Returning here skips fly_back(), so the shadow stays hidden while the duck floats.
          add_duck_physics(true, std::array<float, 4>{e.xStart, e.yStart, e.x, e.y});
          play("sink_duck_in");
          return;
        }
        play("sink_duck_rel");
      }
      fly_back(n, 300);
    }
  }

  // Makes bubbles while the soap is dragged near a paw. The sideways limit is 60 to either side,
  // but the vertical test is one-sided: with a paw point at y 300, soap at 181 counts, 180 does
  // not, and anything lower on the screen does.
  void soap_event(const NodePtr& soap, double now) {
    auto c = soap->parent()->local_to_content(soap->x, soap->y);
    bool near = false;
    for (const char* side : {"left_hand_group", "right_hand_group"}) {
      const auto p = paws->point(side, -203);
      if (std::abs(c.x - p.x) < 60 && p.y - c.y < 120) near = true;
    }
    if (!near) return;
    if (auto e = pp::find_emitter(kBubbles.emitter)) {
      auto l = e->parent() ? e->parent()->content_to_local(c.x, c.y) : c;
      e->x = l.x;
      e->y = l.y;
      // The emitter does not loop, so it is started again whenever it has run out, but not while
      // active, as this runs on each move of the finger.
      if (!e->is_active()) e->start();
    }
    if (now - last_shampoo >= shampoo_gap) {
      char id[24];
      std::snprintf(id, sizeof id, "sink_shampoo_%02d", state_env::random_int(1, 6));
      play(id);
      last_shampoo = now;
      // Drawing a new gap of 50 to 150 ms after each sound keeps the rubbing from sounding like a
      // steady beat.
      shampoo_gap = random_ms(50, 150);
    }
    bus().dispatch("daily_challenge", {{"task", "use_soap"}});
  }

  // Two full turns in either direction bring the mug back to the angle it began with. A touch is
  // ignored while brush_rotate is still listed, so spins do not pile up and end at a slant.
  void brush_animation(const NodePtr& mug) {
    if (transitions && transitions->count("brush_rotate")) return;
    const double turn = state_env::random_int(1, 2) == 1 ? 720 : -720;
    home_lib_inventory::tween(*this, "brush_rotate", mug, 2250, "outCubic", {{"rotation", mug->rotation + turn}});
    play("sink_cup");
  }
};

}  // namespace

namespace {

// Wraps the Sink in a scene's life: create() builds it, show() unlocks the back key, hide() clears
// the particles and updates the pet's state, and destroy() records the wash and releases sound,
// physics and multitouch.
class SinkScene : public platform::scene::Scene {
 public:
  SinkScene() {
    functions["onBackButtonPressed"] = [this](const Json&) {
      // Before the scene is fully shown, and once it is leaving, the key is still reported as
      // handled but does nothing, so it cannot trigger a second change.
      if (!is_loaded_) return Json(true);
      is_loaded_ = false;
      platform::scene::goto_scene("home_bathroom");
      return Json(true);
    };
  }

  void create(const Json&) override {
    auto& world = ph::world();
    // The basin is seen from above, so nothing pulls the duck down the screen.
    world.set_gravity(0, 0);
    if (!world.running()) {
      world.start();
      // Remembers whether this scene started the world, so that destroy() does not stop one that
      // was already running.
      started_world_ = true;
    }
    // A game paused and left may have frozen the particles; the drops and bubbles here move.
    pp::wake();
    // Needed for holding both paws at once; destroy() turns it off again.
    platform::input::set_multitouch(true);
    if (sink_) sink_->destroy();
    sink_ = std::make_shared<Sink>();
    sink_->name = "sink";
    // Has to come before build(), which passes the value on to the paws.
    sink_->paws_were_dirty = paws_dirty(lib_stats::get_game_data("sink_last_wash", true), state_env::now(),
                                        lib_stats::get_game_data("is_dirty", true));
    view->insert(sink_);
    sink_->on_home = [] { platform::scene::goto_scene("home_bathroom"); };
    sink_->build();
  }

  void show(const std::string& phase, const Json&) override {
    if (phase != "did") return;
    is_loaded_ = true;
    utils::logScreen("sink_scene");
    utils::logEvent("sink_scene", {{"minigame_played", "sink_scene"}});
  }

  void hide(const std::string& phase) override {
    if (phase == "will") {
      // Every emitter and type goes; the HUD makes its bar's sparkles afresh on its next move.
      pp::cleanup();
      is_loaded_ = false;
      // A visit with paws that were already free of dirt does not get here, because the flags are
      // set only by washing dirt off.
      if (both_clean()) {
        bus().dispatch("mood_override", Json::object());
        lib_stats::set_character_dirty(false);
      }
    } else if (phase == "did") {
      platform::scene::remove_scene("sink_scene");
    }
  }

  // Rewards a full wash and then tears down. The flags live in the Sink, so they are read before
  // it is destroyed and reset. The time stored here is what paws_dirty() measures from on the next
  // visit.
  void destroy() override {
    platform::input::set_multitouch(false);
    if (sink_ && sink_->paws_were_dirty && sink_->paws && both_clean()) {
      bus().dispatch("daily_challenge", {{"task", "hands_washed"}});
      lib_stats::set_game_data("sink_last_wash", state_env::now());
      if (startup_globals().gamenetworks && lib_gamenetworks::loaded())
        lib_gamenetworks::increment_achievement("achievement_clean_hands", 1);
      bus().dispatch("stats_update", {{"action", "hands_washed"}});
    }
    if (sink_) {
      // The tap's sound loops without end on an audio channel, so leaving with the tap open would
      // keep it playing if it were not stopped here.
      sink_->play_water_loop(false);
      sink_->stop_drain_sound();
      // The handle refers to a layer of this sink, so it is withdrawn before that layer is
      // destroyed.
      home_lib_interface::clear_dbg_interface_handle(sink_->layer("interface").get());
      sink_->destroy();
    }
    sink_.reset();
    if (started_world_) ph::world().stop();
    started_world_ = false;
  }

 private:
  std::shared_ptr<Sink> sink_;
  bool is_loaded_ = false, started_world_ = false;
  bool both_clean() const { return sink_ && sink_->is_left_cleaned && sink_->is_right_cleaned; }
};

}  // namespace

void register_sink_scene() {
  platform::scene::register_scene("sink_scene", [] { return std::make_shared<SinkScene>(); });
}

}  // namespace home_rooms
