// The bookshelf with its game box (or the Christmas tree), the camera, the
// sofa pillows, the sofa and the radio: they animate, play their sounds and
// hand the player's taps to the living room.
#include "game/home/inventory/livingroom_objects.hpp"

#include "game/ui/christmas_tree.hpp"

#include "game/audio/sounds.hpp"
#include "game/core/settings.hpp"
#include "game/core/utils.hpp"
#include "game/display/host.hpp"
#include "game/state/home_lib_inventory_def.hpp"
#include "game/home/inventory/room_particles.hpp"
#include "game/kit/kit.hpp"
#include "game/state/lib_stats.hpp"
#include "game/state/state_env.hpp"
#include "platform/display/shapes.hpp"
#include "platform/display/stage.hpp"
#include "platform/input/touch.hpp"
#include "platform/particles/particles.hpp"

namespace home_lib_inventory {

namespace pd = platform::display;
namespace pp = platform::particles;
using platform::input::bus;

namespace {
// Ends in a slash, because file names are appended to it directly.
const std::string kLivingroomDir = "images/home/livingroom/";

using kit::play;

using kit::weak_of;

// Compares in content coordinates, as touch events give them; a point exactly on an edge counts as
// inside.
bool inside(const Node& node, float x, float y) {
  const auto b = node.content_bounds();
  return x >= b.xMin && x <= b.xMax && y >= b.yMin && y <= b.yMax;
}
}  // namespace

// The setting is asked first and only on request. A host without the banner hook counts as showing
// none.
bool banner_on(bool with_show_ads) {
  if (with_show_ads && !settings::flag("showAds")) return false;
  auto& h = display_host::host();
  return h.banner_shown && h.banner_shown();
}

// The name is the handle cancel_transition takes later. A null easing is handed on as an empty
// string.
void tween(DisplayObject& owner, const std::string& name, const NodePtr& target, double time, const char* easing,
           std::vector<std::pair<std::string, double>> props, std::function<void()> done) {
  owner.add_transition(name, target, kit::tween(time, std::move(props), easing ? easing : "", std::move(done)));
}

// --- bookshelf -------------------------------------------------------------------

bool xmas_tree_lit(const Furniture& shelf) {
  // The kind alone is not enough: the picture must really be a tree object, its lights switched
  // on, and at least one light hung. With an ordinary picture the cast gives null and the answer
  // is false.
  if (shelf.variant().value("kind", "") != "xmas_tree") return false;
  auto tree = std::dynamic_pointer_cast<christmas_tree::TreeObject>(shelf.item_of("image"));
  return tree && tree->lights_state && tree->light_count() > 0;
}

// Wraps catalog furniture: on_set shows either the tree or the game box, depending on the
// variant's is_custom, and is run again whenever the furniture calls it.
std::shared_ptr<Furniture> new_livingroom_bookshelf(BookshelfParams params) {
  auto gamebox = std::move(params.gamebox_callback);
  auto on_set_cb = std::move(params.on_set_callback);
  auto xmas = std::move(params.xmas_tree_callback);
  params.furniture.def_name = "livingroom_bookshelf";
  // The tree's touches end in the HUD's Christmas-tree button when the
  // finger is still on the tree.
  std::shared_ptr<std::weak_ptr<Furniture>> self = std::make_shared<std::weak_ptr<Furniture>>();
  auto ended = params.furniture.ended_callback;
  // This callback has to exist before the furniture does, so it captures a shared holder that is
  // filled once new_furniture returns. The pointer inside is weak, so the shelf does not own
  // itself. The caller's own ended callback still runs afterwards in every case.
  params.furniture.ended_callback = [self, ended, xmas](const TouchEvent& e) {
    auto f = self->lock();
    if (f && f->variant().value("is_custom", false)) {
      auto tree = f->item_of("image");
      if (e.phase == "ended" && tree && inside(*tree, e.x, e.y) && xmas) xmas();
    }
    if (ended) ended(e);
  };
  auto f = new_furniture(std::move(params.furniture));
  *self = f;
  std::weak_ptr<Furniture> weak = f;
  f->on_set = [weak, gamebox, on_set_cb] {
    auto s = weak.lock();
    if (!s) return;
    const Json& v = s->variant();
    if (v.value("is_custom", false)) {
      // Both items go before the tree takes the "image" place. With the box gone, a later change
      // back to a plain shelf finds no "game_box" and builds a new one.
      s->destroy_item("game_box");
      s->destroy_item("image");
      // The decorated tree as a picture: built without a touch listener.
      auto tree = christmas_tree::new_christmas_tree();
      tree->xScale = tree->yScale = v.value("scale", 1.0f);
      tree->y = v.value("y", 0.0f);
      (*s->layers)["back"]->insert(tree);
      (*s->items)["image"] = tree;
      s->listen_touch(tree);
    } else if (!s->item_of("game_box")) {
      auto box = pd::new_image((*s->layers)["front"].get(), kLivingroomDir + "lvr_game_box.png", 35, 16);
      box->name = "game_box";
      box->y = -83;
      (*s->items)["game_box"] = box;
      if (gamebox) {
        std::weak_ptr<Node> wbox = box;
        // The box and the shelf are held weakly, since the listener is stored on the box itself.
        box->add_touch_listener([wbox, weak, gamebox](const TouchEvent& e) {
          auto b = wbox.lock();
          auto shelf = weak.lock();
          // A bookshelf switched off (edit mode) lets the finger through its box.
          if (!b || !shelf || !shelf->enabled) return false;
          if (e.phase == "began") {
            // Focus keeps this finger's later phases coming to the box even after it slides off,
            // which is why the release is tested against the bounds.
            platform::input::set_focus(b, e.id);
          } else if (e.phase == "ended" || e.phase == "cancelled") {
            platform::input::set_focus(nullptr, e.id);
            // Mended: a touch the system cancelled only lets go; only a finger lifted on the box opens the games.
            if (e.phase == "ended" && inside(*b, e.x, e.y)) gamebox();
          }
          return true;
        });
      }
    }
    // A variant change rebuilds the drawers and doors on top of the front layer; the box stays above them.
    if (auto box = s->item_of("game_box")) box->to_front();
    if (on_set_cb) on_set_cb(*s);
  };
  // new_furniture returned before on_set was assigned, so the first dressing is done by hand.
  f->on_set();
  return f;
}

// --- camera ------------------------------------------------------------------------

std::shared_ptr<Camera> new_livingroom_camera(CameraParams params) {
  auto c = std::make_shared<Camera>();
  c->name = "camera";
  auto img = pd::new_image(c.get(), kLivingroomDir + "lvr_camera.png", 49, 24);
  // Anchored at the bottom edge, so the object's y is the place the camera stands on.
  img->anchorY = 1;
  (*c->items)["camera"] = img;
  c->x = params.x;
  c->y = params.y;
  if (params.group) params.group->insert(c);
  // The group is needed only for the insert above; clearing it keeps a raw pointer, which could
  // outlive the group, out of the stored options.
  params.group = nullptr;
  c->options = std::move(params);
  auto weak = weak_of(*c);
  c->add_touch_listener([weak](const TouchEvent& e) {
    auto s = weak.lock();
    if (!s || !s->enabled) return false;
    if (e.phase == "began") s->take_photo();
    return true;
  });
  return c;
}

// Disables the camera for the length of the flash, so taps cannot stack shots. Both kinds of flash
// end in `done`, which enables it again.
void Camera::take_photo() {
  enabled = false;
  auto weak = weak_of(*this);
  // The big flash gives the camera back before its callback, the small one after it.
  auto done = [weak, big = options.big_flash] {
    auto s = weak.lock();
    if (!s) return;
    if (big) s->enabled = true;
    if (s->options.callback) s->options.callback();
    if (!big) s->enabled = true;
  };
  if (options.big_flash) {
    const auto& m = pd::stage().metrics();
    // The rectangle is a child of the camera, so the middle of the screen has to be converted into
    // the camera's own coordinates.
    auto local = content_to_local(m.contentWidth / 2, m.contentHeight / 2);
    auto white = pd::new_rect(this, local.x, local.y, m.actualContentWidth, m.actualContentHeight);
    white->name = "big_flash";
    (*items)["big_flash"] = white;
    // The white sheet is destroyed before `done`, so the callback already runs without it.
    tween(*this, "flash", white, 800, "linear", {{"alpha", 0}}, [weak, done] {
      if (auto s = weak.lock()) s->destroy_item("big_flash");
      done();
    });
    return;
  }
  play("camera_flash");
  // The small flash is made once and reused. Looking with count first avoids leaving an empty
  // "flash" entry behind.
  NodePtr flash = items->count("flash") ? (*items)["flash"] : nullptr;
  if (!flash) {
    flash = pd::new_image(this, kLivingroomDir + "lvr_camera_flash.png", 170, 146);
    flash->x = -9;
    flash->y = -20;
    flash->alpha = 0.5f;
    flash->blend = pd::blend_from_name("add");
    (*items)["flash"] = flash;
  }
  flash->xScale = flash->yScale = 0.01f;
  flash->isVisible = true;
  std::weak_ptr<Node> wf = flash;
  // Grows to 1.25 in 75 ms and shrinks in another 75, so the camera is back after about 150 ms. At
  // the peak the 170 px picture is about 212 px wide.
  tween(*this, "flash", flash, 75, "outQuad", {{"xScale", 1.25}, {"yScale", 1.25}}, [weak, wf, done] {
    auto s = weak.lock();
    auto f = wf.lock();
    if (!s || !f) return;
    tween(*s, "flash", f, 75, "outSine", {{"xScale", 0.001}, {"yScale", 0.001}}, [wf, done] {
      // Hidden rather than destroyed, for the next photo to use again.
      if (auto f2 = wf.lock()) f2->isVisible = false;
      done();
    });
  });
}

// --- pillows -----------------------------------------------------------------------

std::optional<float> pillow_jump_depth(const std::string& action) {
  if (action == "act_sofa1") return 2.0f;
  if (action == "act_sofa2") return 3.0f;
  if (action == "act_sofa3") return 4.0f;
  return std::nullopt;
}

// Goes with pillow_jump_depth: "act_sofa2" presses the pillows 3 px down and the sofa to 0.95 of
// its height. On nullopt the jump listeners do nothing.
std::optional<float> sofa_jump_squash(const std::string& action) {
  if (action == "act_sofa1") return 0.97f;
  if (action == "act_sofa2") return 0.95f;
  if (action == "act_sofa3") return 0.9f;
  return std::nullopt;
}

std::shared_ptr<Pillow> new_livingroom_pillow(PillowParams params) {
  auto p = std::make_shared<Pillow>();
  p->def_name = params.def_name;
  p->def = home_lib_inventory_def::catalog(p->def_name);
  p->name = "pillow";
  p->x = params.x;
  p->y = params.y;
  if (params.group) params.group->insert(p);
  params.group = nullptr;
  p->options = std::move(params);
  // set reads options.flipped, so the options must be stored before this call.
  p->set(p->options.id);
  p->listen_touch(p);
  auto weak = weak_of(*p);
  // In friend mode nothing is subscribed and jump_listener_ stays 0, which the destroy hook below
  // checks.
  if (!lib_stats::store().friend_mode)
    p->jump_listener_ = bus().add("sofa_jump", [weak](const Json& e) {
      if (auto s = weak.lock()) s->sofa_jump(e.value("action", ""), e.value("value", 0));
      return false;
    });
  // Emitters are found by name in a registry outside the pillow, so the ones it made are deleted
  // here by name. The listener is removed as well, so the bus does not keep a handler for a pillow
  // that is gone.
  lib_object::extend_on_destroy(*p, [](DisplayObject& o) {
    auto& s = static_cast<Pillow&>(o);
    if (s.jump_listener_) bus().remove(s.jump_listener_);
    s.jump_listener_ = 0;
    for (const auto& name : s.emitters_) pp::delete_emitter(name);
    s.emitters_.clear();
  });
  return p;
}

// An id without a variant leaves the pillow without a picture and with id 1; jump and sofa_jump
// then return early. Touches are enabled again at the end either way.
void Pillow::set(const Json& want) {
  enabled = false;
  const Json* v = variant_for(want, "pillow");
  destroy_item("pillow");
  id = v ? want : Json(1);
  if (v)
    if (auto img = new_def_image(*v, this)) {
      // Mirroring is kept in the sign of xScale; the animations read it back from there.
      img->xScale = options.flipped ? -1.0f : 1.0f;
      (*items)["pillow"] = img;
    }
  enabled = true;
}

// Brings a picture caught in mid-bounce back to rest, so the next animation does not start from a
// tilted or squashed pose. xScale is left alone because its sign holds the mirroring.
void Pillow::reset() {
  cancel_transition("bounce");
  auto pic = item_of("pillow");
  if (!pic) return;
  pic->y = 0;
  pic->rotation = 0;
  pic->yScale = 1;
}

bool Pillow::touch(const TouchEvent& e) {
  if (!enabled) return false;
  if (e.phase == "began") {
    play("pillow_touch");
    // jump switches `enabled` off until the landing, so further taps on the way are refused. The
    // callback below therefore runs at the start of the jump, not at its end.
    jump();
    bus().dispatch("nosing", {{"target", "pillow"}, {"item", fields.value("idx", name)}});
    if (options.callback) options.callback();
  }
  return true;
}

// Rises 30 px in 150 ms and drops back with a bounce in 500, about 650 ms in all. Any earlier
// jump, pending feathers and sofa bounce are cancelled first, so two animations never pull at the
// same picture.
void Pillow::jump(std::function<void()> callback) {
  auto pic = item_of("pillow");
  if (!pic) return;
  enabled = false;
  jumping = true;
  cancel_transition("jump");
  cancel_timer("splash");
  reset();
  // A mirrored pillow goes from -1 to -0.9; without the sign it would turn over on its way to 0.9.
  const float sign = pic->xScale < 0 ? -1.0f : 1.0f;
  auto weak = weak_of(*this);
  std::weak_ptr<Node> wp = pic;
  tween(*this, "jump", pic, 150, "outSine", {{"y", -30}, {"xScale", 0.9 * sign}, {"yScale", 1.1}},
        [weak, wp, sign, callback] {
          auto s = weak.lock();
          auto p = wp.lock();
          if (!s || !p) return;
          // Feathers come 100 ms into the fall, about 250 ms after the jump began.
          s->add_timer("splash", 100, [weak](platform::anim::TimerEvent&) {
            if (auto s2 = weak.lock()) s2->splash();
          });
          tween(*s, "jump", p, 500, "outBounce", {{"y", 0}, {"xScale", sign}, {"yScale", 1}}, [weak, callback] {
            auto s2 = weak.lock();
            if (!s2) return;
            // Runs while `enabled` is still false and `jumping` still true; both change right
            // after it.
            if (callback) callback();
            s2->enabled = true;
            s2->jumping = false;
          });
        });
}

// Makes an emitter on first use and returns its name, for example
// "LVR_E_FEATHERSpillowsofa_jump_1" for the id "pillow". Pillows with the same particles_id get
// the same emitter, and only the one that made it lists it for deletion. The options count only at
// that first making.
std::string Pillow::emitter(const std::string& suffix, const PresetOptions& o) {
  PresetOptions opts = o;
  opts.name = options.particles_id + suffix;
  const std::string name = "LVR_E_FEATHERS" + opts.name;
  if (!pp::find_emitter(name)) {
    init_feather_particles(opts);
    emitters_.push_back(name);
  }
  return name;
}

void Pillow::splash() {
  auto e = pp::find_emitter(emitter("", {}));
  if (!e) return;
  // Moved over only when it hangs elsewhere; an emitter already running is left to go on, not
  // restarted.
  if (e->parent() != this) insert(e);
  e->x = 0;
  e->y = 0;
  if (!e->is_active()) e->start();
}

// Strength 1 is a light puff; any other value gives heavier, faster feathers at four times the
// rate. Each strength has its own emitter, so their settings do not mix.
void Pillow::sofa_splash(int strength) {
  PresetOptions o;
  if (strength == 1) {
    o.weight = 0.1f;
  } else {
    o.weight = 0.15f;
    o.velocityStart = 150;
    o.directionVariation = 15;
    o.lifeTime = 4000;
    o.fadeOutDelay = 1200;
  }
  const std::string name = emitter("sofa_jump_" + std::to_string(strength), o);
  auto e = pp::find_emitter(name);
  if (!e) return;
  // The rate belongs to the particle type, whose name has P where the emitter's has E; the rest of
  // the two names must stay the same.
  e->set_rate("LVR_P_FEATHERS" + options.particles_id + "sofa_jump_" + std::to_string(strength),
              strength == 1 ? 1.0f : 4.0f);
  if (e->parent() != this) insert(e);
  e->x = 0;
  e->y = 0;
  if (!e->is_active()) e->start();
}

// The pillow's answer to someone jumping on the sofa. It stays still when the room forbids it,
// when the action is unknown, or during its own jump, which already moves the same picture.
void Pillow::sofa_jump(const std::string& action, int value) {
  if (options.prevent_bounce_check && options.prevent_bounce_check()) return;
  if (jumping) return;
  const auto depth = pillow_jump_depth(action);
  auto pic = item_of("pillow");
  if (!depth || !pic) return;
  reset();
  const float sign = pic->xScale < 0 ? -1.0f : 1.0f;
  const double d = *depth;
  auto weak = weak_of(*this);
  std::weak_ptr<Node> wp = pic;
  // For "act_sofa3" the pillow sinks to 4 in 120 ms, waits 75, springs to -4 in 125 and settles at
  // 0 in 120, about 440 ms in all. The tilt swings from 5 to -5 degrees with it, reversed for a
  // mirrored pillow.
  tween(*this, "bounce", pic, 120, "inSine", {{"y", d}, {"yScale", 0.9}, {"rotation", 5 * sign}}, [weak, wp, d, sign] {
    auto s = weak.lock();
    auto p = wp.lock();
    if (!s || !p) return;
    // Built by hand because the tween helper takes no delay.
    platform::anim::TransitionParams t;
    t.delay = 75;
    t.time = 125;
    t.easing = "outSine";
    t.props = {{"y", -d}, {"yScale", 1}, {"rotation", -5 * sign}};
    t.on_complete = [weak, wp](const auto&) {
      auto s2 = weak.lock();
      auto p2 = wp.lock();
      if (s2 && p2) tween(*s2, "bounce", p2, 120, "inSine", {{"y", 0}, {"rotation", 0}});
    };
    s->add_transition("bounce", p, t);
  });
  // Feathers start together with the press; a value of 0 presses the pillow without any.
  if (value == 1 || value == 2) sofa_splash(value);
}

// --- sofa --------------------------------------------------------------------------

std::shared_ptr<Furniture> new_livingroom_sofa(SofaParams params) {
  params.furniture.def_name = "livingroom_sofa";
  auto cb = std::move(params.callback);
  auto prevent = std::move(params.prevent_bounce_check);
  auto f = new_furniture(std::move(params.furniture));
  // Read once here; a sofa built in friend mode takes neither taps nor jump events.
  const bool visiting = lib_stats::store().friend_mode;
  std::weak_ptr<Furniture> weak = f;
  // The listener sits on the picture, not on the sofa, so this also serves as on_set and can hang
  // it on the picture of a later variant.
  auto listen = [weak, cb, visiting] {
    auto s = weak.lock();
    auto pic = s ? s->item_of("image") : nullptr;
    if (!pic || visiting || !cb) return;
    pic->add_touch_listener([weak, cb](const TouchEvent& e) {
      auto s2 = weak.lock();
      if (!s2 || !s2->enabled) return false;
      if (e.phase == "began") cb(e);
      return true;
    });
  };
  f->on_set = listen;
  // The first picture was set inside new_furniture, before on_set existed.
  listen();
  if (!visiting) {
    // The bus holds the sofa only weakly; the id is kept for the destroy hook, which takes the
    // listener off again.
    const auto id = bus().add("sofa_jump", [weak, prevent](const Json& e) {
      auto s = weak.lock();
      if (!s || (prevent && prevent())) return false;
      const auto squash = sofa_jump_squash(e.value("action", ""));
      auto pic = s->item_of("image");
      if (!squash || !pic) return false;
      std::weak_ptr<Node> wp = pic;
      pic->xScale = 1;
      // For "act_sofa1" the sofa sinks to 0.97 in 120 ms, holds 50 and rises in 125. It turns
      // upward at 170 ms, a little before the pillows, which wait until 195.
      tween(*s, "sofa_bounce", pic, 120, "inSine", {{"yScale", *squash}}, [weak, wp] {
        auto s2 = weak.lock();
        auto p = wp.lock();
        if (!s2 || !p) return;
        platform::anim::TransitionParams t;
        t.delay = 50;
        t.time = 125;
        t.easing = "outSine";
        t.props = {{"yScale", 1}};
        s2->add_transition("sofa_bounce", p, t);
      });
      return false;
    });
    lib_object::extend_on_destroy(*f, [id](DisplayObject&) { bus().remove(id); });
  }
  return f;
}

// --- radio -------------------------------------------------------------------------

namespace {
// A loudspeaker's place and resting scale. The name serves both as its key in `items` and as the
// name of its transition.
struct Cone {
  const char* name;
  float x, y, scale;
};
constexpr Cone kCones[] = {{"speaker_left_small", -32, -40, 0.6f},
                           {"speaker_left_large", -32, -16, 0.9f},
                           {"speaker_right_small", 32, -40, 0.6f},
                           {"speaker_right_large", 32, -16, 0.9f}};
}  // namespace

std::shared_ptr<Radio> new_livingroom_radio(RadioParams params) {
  auto r = std::make_shared<Radio>();
  r->name = "radio";
  auto body = pd::new_image(r.get(), kLivingroomDir + "lvr_radio.png", 60, 40);
  body->anchorY = 1;
  (*r->items)["radio"] = body;
  for (const auto& c : kCones) {
    auto cone = pd::new_image(r.get(), kLivingroomDir + "lvr_speaker.png", 24, 24);
    cone->x = c.x;
    cone->y = c.y;
    cone->xScale = cone->yScale = c.scale;
    // boom_bounce finds cones by name and takes the resting scale from this field, not from the
    // current scale, so beats do not add up.
    cone->fields["start_scale"] = c.scale;
    (*r->items)[c.name] = cone;
  }
  auto sheet = pd::new_image_sheet_grid(kLivingroomDir + "lvr_radio_display.png", 30, 10, 9);
  // Without a sheet the radio simply has no display; set_play_radio allows for that.
  if (sheet) {
    auto display = pd::new_sprite(r.get(), sheet, {{"play", {1, 2, 3, 4, 5, 6, 7, 8}, 650, 0}, {"stop", {9}, 0, 1}});
    display->y = -28;
    display->set_sequence("stop");
    (*r->items)["display"] = display;
  }
  r->x = params.x;
  r->y = params.y;
  if (params.group) params.group->insert(r);
  params.group = nullptr;
  r->options = std::move(params);
  auto weak = weak_of(*r);
  body->add_touch_listener([weak](const TouchEvent& e) {
    auto s = weak.lock();
    if (!s || !s->enabled) return false;
    if (e.phase == "began") s->tap();
    return true;
  });
  if (auto* m = sounds::manager()) {
    // The cycle's one silent place follows the last station; a stored index beyond it names nothing.
    const Json& session = display_host::session();
    const Json idx = session.is_object() ? session.value("music_index", Json()) : Json();
    const auto n = static_cast<long long>(m->radio_stations().size());
    // With 5 stations, 0 to 6 pass. The check only writes a debug line; what is played comes from
    // getCurrentStation below.
    if (!idx.is_null() && (!idx.is_number_integer() || idx.get<long long>() < 0 || idx.get<long long>() > n + 1))
      debug("radio: station index " + idx.dump() + " is past the list of " + std::to_string(n) + "; the radio is off");
    r->set_play_radio(m->getCurrentStation());
  }
  // The note emitters are found by fixed names outside the radio, so they are cleared away
  // explicitly when it goes.
  lib_object::extend_on_destroy(*r, [](DisplayObject&) {
    init_notes_particles({.destroy = true});
    if (auto* m = sounds::manager(); m && m->music_off()) m->radioSoundEffect(std::nullopt, false);
  });
  return r;
}

// Moves to the next station and shows the result. No manager or no station means off, and the
// callback runs last, so it sees the new is_on.
bool Radio::tap() {
  utils::logEvent("change_radio_music", {{"music_changed", true}});
  std::optional<std::string> station;
  if (auto* m = sounds::manager()) station = m->setNextRadioStation();
  set_play_radio(station);
  if (options.callback) options.callback(*this);
  bus().dispatch("nosing", {{"target", "radio"}, {"item", fields.value("idx", name)}});
  return true;
}

// Only whether there is a station matters here, not which one: changing from one station to
// another while on returns early and leaves cones, display and notes running.
void Radio::set_play_radio(const std::optional<std::string>& station) {
  auto display = std::dynamic_pointer_cast<pd::Sprite>((*items)["display"]);
  if (!station) {
    if (!is_on) return;
    is_on = false;
    play_boom(false);
    if (display) {
      display->set_sequence("stop");
      display->pause();
    }
    // Stopped, not deleted, so the next switch-on can find and restart them.
    for (const char* n : {"NotesEmmiter1", "NotesEmmiter2"})
      if (auto e = pp::find_emitter(n); e && e->is_active()) e->stop();
    return;
  }
  if (is_on) return;
  is_on = true;
  play_boom(true);
  if (display) {
    display->set_sequence("play");
    display->play();
  }
  // The first name stands for the pair: if it is missing, the notes are set up anew.
  if (!pp::find_emitter("NotesEmmiter1")) init_notes_particles();
  for (const char* n : {"NotesEmmiter1", "NotesEmmiter2"})
    if (auto e = pp::find_emitter(n)) {
      if (e->parent() != this) insert(e);
      if (!e->is_active()) e->start();
    }
}

// Running beats are cancelled first, so switching on cannot leave an old chain beside the new one.
// Switching off then eases each cone back to its resting scale in 100 ms.
void Radio::play_boom(bool on) {
  for (const auto& c : kCones) cancel_transition(c.name);
  if (on) {
    boom_bounce("speaker_left_small", "speaker_left_large");
    boom_bounce("speaker_right_small", "speaker_right_large");
    return;
  }
  for (const auto& c : kCones)
    if (auto cone = (*items)[c.name]) tween(*this, c.name, cone, 100, "linear", {{"xScale", c.scale}, {"yScale", c.scale}});
}

// One beat of a small and a large cone, which starts the next one itself. The time is drawn anew
// for each beat and each side, so left and right drift apart while the two cones of a side stay
// together.
void Radio::boom_bounce(const std::string& small, const std::string& large) {
  const double p = state_env::random_int(200, 300);
  auto weak = weak_of(*this);
  for (const std::string& key : {small, large}) {
    auto cone = (*items)[key];
    if (!cone) continue;
    const double s0 = cone->fields.value("start_scale", 1.0);
    std::weak_ptr<Node> wc = cone;
    // Only the large cone starts the next beat. If both did, the chains would double with every
    // beat: 1, 2, 4.
    const bool last = key == large;
    // The swell is a fixed 0.1, so 0.6 goes to 0.7 and 0.9 to 1.0. Out and back take p each, 400
    // to 600 ms a beat.
    tween(*this, key, cone, p, "linear", {{"xScale", s0 + 0.1}, {"yScale", s0 + 0.1}}, [weak, wc, key, s0, p, last, small, large] {
      auto s = weak.lock();
      auto c = wc.lock();
      if (!s || !c) return;
      tween(*s, key, c, p, "linear", {{"xScale", s0}, {"yScale", s0}}, [weak, last, small, large] {
        // Checking is_on here ends the chain once the radio is off.
        if (auto s2 = weak.lock(); s2 && last && s2->is_on) s2->boom_bounce(small, large);
      });
    });
  }
}

}  // namespace home_lib_inventory
