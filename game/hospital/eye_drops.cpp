// The eye drops bottle and the area sparkle the treatments share.
#include "game/hospital/eye_drops.hpp"

#include "game/effects/lib_particles.hpp"
#include "platform/display/shapes.hpp"
#include "platform/particles/particles.hpp"

namespace hospital {

namespace display = platform::display;

// The point comes in screen coordinates and is converted to the chosen layer's own. With no
// `layer` and no interface layer nothing is shown.
void area_sparkle(Patient& patient, display::Vec2 at, NodePtr layer) {
  auto top = layer ? layer : patient.layer("interface");
  if (!top) return;
  auto l = top->content_to_local(at.x, at.y);
  lib_particles::particle_params p;
  p.group = top;
  p.particles_group = top;
  p.x = l.x;
  p.y = l.y;
  p.play = true;
  lib_particles::area_sparkle_particles(p);
}

void cream_particles(const std::string& type, const std::string& emitter, const NodePtr& parent, bool quick, float rate) {
  namespace pp = platform::particles;
  // Whatever was left under these names is deleted first, the emitter before the type it may use,
  // so a second call starts with its own settings.
  pp::delete_emitter(emitter);
  pp::delete_type(type);
  pp::TypeSettings t;
  const std::string eye = "images/hospital/hospital_eye/";
  t.images = {eye + "e_cream_p1.png", eye + "e_cream_p2.png", eye + "e_cream_p3.png"};
  t.imageWidth = 23;
  t.imageHeight = 18;
  t.velocityVariation = 2;
  t.directionVariation = 360;
  t.scaleStart = 0.6f;
  t.scaleVariation = 0.2f;
  t.scaleInSpeed = 0.8f;
  t.scaleMax = 1;
  // Blobs that are not quick hold their size for 600 ms and their opacity for 900 ms before they
  // go.
  t.scaleOutSpeed = quick ? -2.0f : -0.5f;
  t.scaleOutDelay = quick ? 0 : 600;
  t.fadeOutSpeed = -0.8f;
  t.fadeOutDelay = quick ? 0 : 900;
  t.lifeTime = 10000;
  t.emissionShape = pp::Shape::Disc;
  t.emissionRadius = 5;
  if (!pp::create_type(type, std::move(t))) return;
  auto em = pp::create_emitter(emitter, 0, 0, 0, false, false);
  if (!em) return;
  em->attach(type, rate, 20, 0);
  if (parent) parent->insert(em);
}

EyeDropsPtr new_eye_drops(Tray& tray, const NodePtr& parent, const std::string& image, float w, float h, bool fever) {
  auto d = std::make_shared<EyeDrops>();
  d->fever = fever;
  // Kept as a weak pointer, so activate_drop has to lock it and gives up when the tray is gone.
  d->tray = std::static_pointer_cast<Tray>(tray.shared_from_this());
  d->create(image, w, h);
  if (parent) parent->insert(d);
  return d;
}

void EyeDrops::create(const std::string& image, float w, float h) {
  add_layer("back");
  add_layer("front");
  (*items)["bottle"] = display::new_image(layers->at("back").get(), image, w, h);
  type = "eye_drops";
}

namespace {
// How far a drop falls from the nozzle before it lands.
// Mended: a short fall from the drawn nozzle tip, so the drop goes in where the child aims, not 18 px further on.
constexpr float kDropFall = 6;
}  // namespace

display::Vec2 EyeDrops::landing() const {
  // Adds the short fall to the nozzle's screen point: a tip at y 200 lands at 206. The aiming test
  // and the falling drop both use this point, so they agree.
  const auto tip = action_point(*this);
  return {tip.x, tip.y + kDropFall};
}

bool EyeDrops::lands_on(const Node& eye) const { return on_picture(eye, landing()); }

// Runs as a chain: each landing calls this again for the same eye, until `is_dropping` is false or
// the eye is cured.
void EyeDrops::activate_drop(const NodePtr& eye) {
  auto t = tray.lock();
  if (!t || !eye) return;
  auto patient = t->patient();
  if (!patient) return;
  // In the fever variant a cured eye takes no more drops. Once both eyes are cured the closing
  // animation is started, and `tool_done` keeps that to one time.
  if (fever && eye->fields.value("is_cured", false)) {
    auto l = patient->slot_image("doc_eye_l"), r = patient->slot_image("doc_eye_r");
    if (l && r && l->fields.value("is_cured", false) && r->fields.value("is_cured", false) && !tool_done) {
      tool_done = true;
      patient->set_animation("doc_eyedrop_end", true);
    }
    return;
  }
  // The "drop" item marks a drop on its way; while it is there no second one starts.
  if (!is_dropping || (items && items->count("drop") && (*items)["drop"])) return;
  auto over = t->layer("over");
  if (!over) return;
  if (!fever) play("eye_drops_use");
  const float dw = fever ? 18 : 27, dh = fever ? 27 : 40.5f;
  auto drop = display::new_image(over.get(), "images/hospital/hospital_fever/f_eye_drops_particle.png", dw, dh);
  // The drop swells at the nozzle, hanging from it, then falls to where it lands.
  drop->anchorY = 0;
  drop->xScale = drop->yScale = 0.01f;
  auto at = action_point(*this);
  auto l = over->content_to_local(at.x, at.y);
  auto end = landing();
  auto land = over->content_to_local(end.x, end.y);
  drop->x = l.x;
  drop->y = l.y;
  drop->rotation = 0;
  (*items)["drop"] = drop;
  if (fever) play("eye_drops_use");
  std::weak_ptr<EyeDrops> weak = std::static_pointer_cast<EyeDrops>(shared_from_this());
  std::weak_ptr<Node> we = eye;
  auto landed = [weak, we] {
    auto s = weak.lock();
    auto e = we.lock();
    if (!s) return;
    if (s->items && s->items->count("drop")) {
      if (auto d = (*s->items)["drop"]) d->remove_self();
      // The mark has to go before activate_drop is called below, or that call would refuse the
      // next drop.
      s->items->erase("drop");
    }
    auto tr = s->tray.lock();
    auto p = tr ? tr->patient() : nullptr;
    if (!e || !p) return;
    const std::string fade = s->fever ? "fade_fever" : "fade_eye";
    // Above 0.4 a drop takes 0.2 off, so an eye at 1 fades towards 0.8. At 0.4 or below this is
    // the last drop, and it clears the eye fully. The fade's 300 ms match the 150 + 150 ms the
    // next drop needs.
    if (e->alpha > 0.4f) {
      tween(*s, fade, e, {{"alpha", std::max(0.0f, e->alpha - 0.2f)}}, 300);
      s->activate_drop(e);
      return;
    }
    // Set before the call below, which then takes the cured branch and can finish the fever
    // treatment.
    e->fields["is_cured"] = true;
    if (s->fever) {
      tween(*s, fade, e, {{"alpha", 0}}, 300);
      s->activate_drop(e);
      return;
    }
    // Here the finish waits for the fade: sound and sparkle come at each cleared eye, the closing
    // animation only when both are cured.
    tween(*s, fade, e, {{"alpha", 0}}, 300, "", [weak, we] {
      auto s2 = weak.lock();
      auto e2 = we.lock();
      auto tr2 = s2 ? s2->tray.lock() : nullptr;
      auto p2 = tr2 ? tr2->patient() : nullptr;
      if (!s2 || !e2 || !p2) return;
      play("eye_drops_done");
      area_sparkle(*p2, to_screen(*e2));
      auto l = p2->slot_image("cloudy_eye_l"), r = p2->slot_image("cloudy_eye_r");
      if (l && r && l->fields.value("is_cured", false) && r->fields.value("is_cured", false) && !s2->tool_done) {
        p2->set_animation("doc_eyedrop_end", false);
        s2->tool_done = true;
      }
    });
  };
  std::weak_ptr<Node> wd = drop;
  tween(*this, "drop_fall", drop, {{"xScale", 0.4}, {"yScale", 0.4}}, 150, "", [weak, wd, dh, land, landed] {
    auto s = weak.lock();
    auto d = wd.lock();
    if (!s || !d) return;
    // The anchor moves from the drop's top to its bottom, and y moves by the drawn height to keep
    // it in place: 40.5 * 0.4 = 16.2. The drop then shrinks towards its lower edge, which ends at
    // the landing point.
    d->anchorY = 1;
    d->y += dh * d->yScale;
    tween(*s, "drop_fall", d, {{"y", land.y}, {"xScale", 0.01}, {"yScale", 0.01}}, 150, "", landed);
  });
}

}  // namespace hospital
