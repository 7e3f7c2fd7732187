// The blush table: the palette with three pans and a cup, the blush brush,
// and the tissue box from which a tissue can always be pulled.
#include <algorithm>
#include <cmath>

#include "game/effects/lib_particles.hpp"
#include "game/salon/salon_objects.hpp"
#include "platform/display/shapes.hpp"
#include "platform/display/stage.hpp"
#include "platform/input/touch.hpp"

namespace scene_hairdresser {

namespace pd = platform::display;
namespace lp = lib_particles;

// Scales channels from 0..255 to 0..1: pan 2 gives about 1, 0.51, 0.80 with alpha 1. A number
// outside 1..3 gives a null Json.
Json powder_color(int pan) {
  static const int c[3][3] = {{246, 168, 247}, {255, 130, 203}, {255, 139, 141}};
  if (pan < 1 || pan > 3) return Json();
  return {c[pan - 1][0] / 255.0, c[pan - 1][1] / 255.0, c[pan - 1][2] / 255.0, 1};
}

float palette_band(bool pointing) { return pointing ? 45 + 70 : 45; }

// No alpha yet means bare skin, 0. One stroke takes 0.5 to 0.51, but 0.905 goes straight to 1, so
// the last tenth need not be rubbed in step by step.
double blush_stroke_alpha(std::optional<double> alpha) {
  const double a = std::clamp(alpha.value_or(0) + 0.01, 0.0, 1.0);
  return a > 0.9 ? 1 : a;
}

// Here a missing alpha counts as full, so the first wipe gives 0.99. There is no jump at the end:
// from 1 it takes about a hundred calls to reach 0.
double blush_wipe_alpha(std::optional<double> alpha) { return std::clamp(alpha.value_or(1) - 0.01, 0.0, 1.0); }

// --- palette -------------------------------------------------------------------------------------

std::shared_ptr<BlushPalette> new_blush_palette(const ObjectParams& p) {
  auto b = std::make_shared<BlushPalette>();
  b->name = "blush";
  auto pal = b->add_layer("palette");
  // The cup's parts are placed relative to this offset, and so is a brush parked in it.
  auto cup = b->add_layer("cup");
  cup->x = 62;
  cup->y = 21;
  auto targets = b->add_layer("targets");
  b->add_picture("shadow", "blush/blush_palette_shadow.png", 123, 30, pal.get(), -22, 8);
  b->add_picture("palette", "blush/blush_palette.png", 119, 41, pal.get(), -22, 0);
  b->add_picture("cup_shadow", "basic_shadow_table.png", 34, 20, cup.get(), 0, -7);
  // The order of these three groups matters: a brush put into cup_interior is drawn over the cup's
  // back and behind its front.
  auto cb = b->add_group("cup_back", "cup");
  b->add_group("cup_interior", "cup");
  auto cf = b->add_group("cup_front", "cup");
  b->add_picture("cup_back", "blush/hairdresser_pot_back.png", 40, 47, cb.get(), 0, 0, 1);
  b->add_picture("cup_front", "blush/hairdresser_pot_front.png", 40, 47, cf.get(), 0, 0, 1);
  const float tx[] = {-57, -22, 13};
  for (int i = 1; i <= 3; ++i) {
    const std::string key = "target_" + std::to_string(i);
    auto t = b->add_area(key, targets.get(), tx[i - 1], -4, 15);
    // The areas are markers that take no touches. The `targets` list carries their places together
    // with the pan number, the same 1..3 that powder_color and set_color use.
    t->isHitTestable = false;
    t->yScale = 0.7f;
    t->alpha = 0.85f;
    b->targets.push_back({{"idx", key}, {"x", tx[i - 1]}, {"y", -4}, {"blush_color", i}});
  }
  place(*b, p);
  return b;
}

// Leaves the brush at (-5, -5) with a tilt of 20. The instant way also moves it into the cup; the
// animated way keeps its parent, so the brush must already be in cup_interior for these
// coordinates to mean the cup.
void BlushPalette::park_brush(Prop& brush, bool instant, std::function<void()> on_done) {
  brush.cancel_transition("park_brush");
  auto interior = group("cup_interior");
  if (instant) {
    if (interior) interior->insert(brush.shared_from_this());
    brush.x = -5;
    brush.y = -5;
    brush.rotation = 20;
    if (on_done) on_done();
    return;
  }
  auto node = brush.shared_from_this();
  std::weak_ptr<Prop> wb = std::static_pointer_cast<Prop>(node);
  // Slides for 150 ms, then tilts for 500 ms. Both steps use the name "park_brush", so one cancel
  // stops whichever is running; on_done is handed to the second step and is not called if the
  // brush is gone after the first.
  tween(brush, "park_brush", node, 150, {{"x", -5}, {"y", -5}}, "", [wb, on_done] {
    auto b = wb.lock();
    if (!b) return;
    tween(*b, "park_brush", b, 500, {{"rotation", 20}}, "outBounce", on_done);
  });
}

// --- brush -----------------------------------------------------------------------------------------

std::shared_ptr<BlushBrush> new_blush_brush(const ObjectParams& p) {
  auto b = std::make_shared<BlushBrush>();
  b->name = "blush_brush";
  b->kind = "blush_brush";
  b->pickup_sound = "beauty_brush_pickup";
  b->drop_sound = "beauty_brush_drop";
  b->touch_x_offset = 0;
  b->touch_y_offset = 0;
  b->particles_group = p.particles_group;
  auto in = b->add_layer("inactive");
  auto on = b->add_layer("active");
  b->add_picture("brush_off", "blush/blush_brush_off.png", 26, 68, in.get(), 0, 0, 1);
  auto off_g = b->add_group("blush_off", "inactive");
  auto on_pic = b->add_picture("brush_on", "blush/blush_brush_on.png", 26, 68, on.get(), 0, 0, 1);
  (void)on_pic;
  auto on_g = b->add_group("blush_on", "active");
  // The overlays exist for both layers and set_color treats them alike, so activate can switch
  // layers without bringing the colour up to date.
  for (int i = 1; i <= 3; ++i) {
    b->add_picture("blush_off_" + std::to_string(i), "blush/blush_brush" + std::to_string(i) + "_off.png", 26, 68,
                   off_g.get(), 0, 0, 1);
    b->add_picture("blush_on_" + std::to_string(i), "blush/blush_brush" + std::to_string(i) + "_on.png", 26, 68,
                   on_g.get(), 0, 0, 1);
  }
  auto ap = b->add_area("action_point", b.get(), 0, -60, 2);
  ap->isHitTestable = false;
  // set_color returns early when the colour is unchanged; -1 differs from 0, so the call below
  // really hides the overlays. is_active is set to true before activate(false) for the same
  // reason.
  b->blush_color = -1;
  b->set_color(0, true);
  b->is_active = true;
  b->activate(false);
  // The particles are addressed by their id and not owned through the brush's items, so they are
  // ended here along with it.
  b->on_destroy = [](lib_object::DisplayObject&) {
    lp::particle_params q;
    q.destroy = true;
    q.particle_id = "blush_brush";
    lp::blush_particles(q);
  };
  place(*b, p);
  return b;
}

void BlushBrush::activate(bool on) {
  if (is_active == on) return;
  is_active = on;
  if (auto l = layer("active")) l->isVisible = on;
  if (auto l = layer("inactive")) l->isVisible = !on;
  // Straightens the tilt that parking gave the brush; switching off leaves the rotation to
  // park_brush.
  if (on) tween(*this, "rotate", shared_from_this(), 250, {{"rotation", 0}}, "outSine");
}

// 0 is a clean brush, 1..3 the pans. Without `instant`, 0 fades out the overlays, while a new
// colour fades in on top and the old one stays beneath: going from 1 to 3 leaves overlay 1 at full
// alpha under 3.
void BlushBrush::set_color(int color, bool instant) {
  if (color == blush_color) return;
  blush_color = color;
  for (int i = 1; i <= 3; ++i)
    for (const char* k : {"blush_off_", "blush_on_"}) {
      auto img = item(k + std::to_string(i));
      if (!img) continue;
      const std::string name = k + std::to_string(i);
      if (instant) {
        img->alpha = i == color ? 1.0f : 0.0f;
      } else if (color == 0) {
        tween(*this, name, img, 500, {{"alpha", 0}}, "outSine");
      } else if (i == color) {
        img->to_front();
        img->alpha = 0;
        tween(*this, name, img, 500, {{"alpha", 1}}, "outSine");
      }
    }
}

void BlushBrush::on_tool_touch(const TouchEvent& e) {
  if (e.phase == "began") {
    // A brush picked up while still settling into the cup would otherwise go on being moved by the
    // parking.
    cancel_transition("park_brush");
    activate(true);
  } else if (e.phase == "ended" || e.phase == "cancelled") {
    activate(false);
  }
}

void BlushBrush::blush_particles(bool on, std::optional<int> color) {
  lp::particle_params q;
  q.particle_id = "blush_brush";
  if (!on) {
    q.stop = true;
    lp::blush_particles(q);
    return;
  }
  // A colour that is passed in takes the place of the brush's own. With a clean brush the result
  // is 0 and nothing starts, though particles already playing are not stopped either.
  const int c = color.value_or(blush_color);
  if (c < 1 || c > 3) return;
  auto ap = item("action_point");
  // The brush itself is the group, so x and y are the action point's place in the brush's
  // coordinates; -60 repeats the value used when that point was made.
  q.group = shared_from_this();
  q.x = ap ? ap->x : 0;
  q.y = ap ? ap->y : -60;
  q.particles_group = particles_group;
  q.properties = {{"colorStart", powder_color(c)}};
  q.play = true;
  lp::blush_particles(q);
}

void BlushBrush::play_brush_sound(const std::string& where) {
  // A set id means a sound is still playing, so repeated strokes do not pile up. Moving from the
  // palette to the face changes the sound once the running one has ended and cleared the id.
  if (brush_channel_id) return;
  std::weak_ptr<BlushBrush> weak = std::static_pointer_cast<BlushBrush>(shared_from_this());
  brush_channel_id = play(where == "palette" ? "beauty_brush_powder_use" : "beauty_brush_use", {.done = [weak] {
    if (auto s = weak.lock()) s->brush_channel_id.reset();
  }});
}

// --- tissues -------------------------------------------------------------------------------------

namespace {

std::shared_ptr<TissueSheet> new_tissue_sheet(const ObjectParams& p) {
  auto t = std::make_shared<TissueSheet>();
  t->kind = "tissue";
  t->pickup_sound = "tissue_pickup";
  t->drop_sound = "tissue_drop";
  t->touch_y_offset = 0;
  // The three pictures lie on the same spot, and set_mode picks the visible one by alpha.
  t->add_picture("box", "tissues/tissue_in.png", 31, 43, t.get(), 0, 0, 1);
  t->add_picture("drag", "tissues/tissue_out.png", 38, 42, t.get(), 0, 0, 1);
  t->add_picture("drop", "tissues/tissue_crumbled.png", 20, 19, t.get(), 0, 0, 1);
  auto ap = t->add_area("action_point", t.get(), 0, -21, 2);
  ap->isHitTestable = false;
  t->set_mode("box");
  // The small size from which show() lets the sheet spring up; show(true) sets it to 1 at once.
  if (auto b = t->item("box")) b->xScale = b->yScale = 0.25f;
  place(*t, p);
  return t;
}

}  // namespace

void TissueSheet::set_mode(const std::string& mode) {
  for (const char* k : {"box", "drag", "drop"})
    if (auto i = item(k)) i->alpha = mode == k ? 1.0f : 0.0f;
}

void TissueSheet::show(bool instant) {
  auto b = item("box");
  if (!b) return;
  if (instant) {
    b->xScale = b->yScale = 1;
  } else {
    b->xScale = b->yScale = 0.25f;
    tween(*this, "show", b, 1250, {{"xScale", 1}, {"yScale", 1}}, "outElastic");
  }
}

// Changes from the boxed look to the dragged one. The drag picture starts pinched through its
// corner offsets, fades in for 50 ms above the box picture, and then unfolds for 150 ms as the
// offsets go to 0.
void TissueSheet::pull_out() {
  auto d = std::dynamic_pointer_cast<pd::Quad>(item("drag"));
  if (!d) return;
  d->path[0] = {1, -0.5f};
  d->path[1] = {8, -1};
  d->path[2] = {-8.5f, -1};
  d->path[3] = {-1, -0.5f};
  d->alpha = 0;
  std::weak_ptr<TissueSheet> weak = std::static_pointer_cast<TissueSheet>(shared_from_this());
  tween(*this, "pull_out", d, 50, {{"alpha", 1}}, "", [weak, d] {
    auto s = weak.lock();
    if (!s) return;
    // Hides the box picture just when the drag picture has reached full alpha, so there is no
    // moment without a visible sheet.
    s->set_mode("drag");
    tween(*s, "pull_out", d, 150,
          {{"path.x1", 0}, {"path.x2", 0}, {"path.x3", 0}, {"path.x4", 0},
           {"path.y1", 0}, {"path.y2", 0}, {"path.y3", 0}, {"path.y4", 0}}, "");
  });
}

// A used tissue does not go back to the box: it crumples and falls out of the screen.
void TissueSheet::park(std::function<void()>) {
  set_mode("drop");
  const auto& m = pd::stage().metrics();
  // 50 below the visible edge. With a content height of 320 and a screen origin of -20 this is 320
  // + 20 + 50 = 390.
  const float bottom = m.contentHeight - m.screenOriginY + 50;
  // The tween moves y in the parent's coordinates, so the content position is converted first.
  const float to = parent() ? parent()->content_to_local(0, bottom).y : bottom;
  play("tissue_drop");
  std::weak_ptr<TissueSheet> weak = std::static_pointer_cast<TissueSheet>(shared_from_this());
  // 2 ms for each unit of distance, so a fall of 200 takes 400 ms and the average speed is the
  // same from any height.
  tween(*this, "drop", shared_from_this(), 2 * std::abs(to - y), {{"y", to}}, "outSine", [weak] {
    auto s = weak.lock();
    if (!s) return;
    // new_tissue sets on_dropped so that the box removes the sheet by its key; a sheet without it
    // destroys itself.
    if (s->on_dropped) s->on_dropped();
    else s->destroy();
  });
}

void TissueSheet::play_tissue_sound() {
  // As with the brush, the id blocks a second sound until the done callback clears it.
  if (tissue_channel_id) return;
  std::weak_ptr<TissueSheet> weak = std::static_pointer_cast<TissueSheet>(shared_from_this());
  tissue_channel_id = play("tissue_use", {.done = [weak] {
    if (auto s = weak.lock()) s->tissue_channel_id.reset();
  }});
}

std::shared_ptr<TissueBox> new_tissue_box(const ObjectParams& p) {
  auto b = std::make_shared<TissueBox>();
  b->name = "tissue_box";
  // Kept for later: on_tissue_touch is called from here when a sheet comes out.
  b->params_ = p;
  auto back = b->add_layer("back");
  // Made between back and front, so that sheets stick out from behind the front of the box.
  b->add_layer("interior");
  auto front = b->add_layer("front");
  b->add_picture("box_back", "tissues/blush_tissues_back.png", 78, 39, back.get(), 0, 0, 1);
  b->add_picture("box_front", "tissues/blush_tissues_front.png", 78, 39, front.get(), 0, 0, 1);
  // Needs the "interior" layer, so it follows the layers.
  b->new_tissue(true);
  place(*b, p);
  return b;
}

std::shared_ptr<TissueSheet> TissueBox::new_tissue(bool instant) {
  // The number goes up with each sheet and is not reused, because a pulled sheet can still be in
  // `items` under its key while the next one is in the box.
  ++tissue_cntr;
  const std::string key = "tissue_" + std::to_string(tissue_cntr);
  ObjectParams tp;
  tp.x = 0;
  tp.y = -7;
  tp.group = layer("interior").get();
  auto t = new_tissue_sheet(tp);
  t->idx = key;
  t->name = key;
  std::weak_ptr<TissueBox> weak = std::static_pointer_cast<TissueBox>(shared_from_this());
  // Weak, since the box holds the sheet in `items` and a strong pointer back would keep both
  // alive.
  t->on_dropped = [weak, key] {
    if (auto s = weak.lock()) s->destroy_item(key);
  };
  (*items)[key] = t;
  t->show(instant);
  std::weak_ptr<TissueSheet> wt = t;
  // The listener's id is stored on the sheet so that tissue_touched can remove it once the sheet
  // is out.
  t->fields["box_listener"] = t->add_touch_listener([weak, wt](const TouchEvent& e) {
    auto s = weak.lock();
    return s ? s->tissue_touched(wt, e) : false;
  });
  t->enable(true);
  return t;
}

void TissueBox::bounce() {
  auto self = shared_from_this();
  // Holding `self` keeps `this` valid until the second half of the bounce has been started.
  tween(*this, "bounce", self, 150, {{"xScale", 0.95}, {"yScale", 1.05}}, "outSine", [this, self] {
    tween(*this, "bounce", self, 750, {{"xScale", 1}, {"yScale", 1}}, "outElastic");
  });
}

// Passes the setting on to the Props among the items, which includes a pulled sheet that is still
// listed; plain pictures fail the cast and are skipped.
void TissueBox::enable(bool on) {
  enabled = on;
  if (!items) return;
  for (auto& [k, v] : *items)
    if (auto p = std::dynamic_pointer_cast<Prop>(v)) p->enable(on);
}

// A press starts a 50 ms pull. If the finger stays down, the sheet leaves the box and a new one
// takes its place; if it lets go sooner, the sheet sinks back.
bool TissueBox::tissue_touched(const std::weak_ptr<TissueSheet>& wt, const TouchEvent& e) {
  auto t = wt.lock();
  if (!t) return true;
  if (!enabled) return true;
  if (e.phase == "began") {
    // y grows downwards, so a press at -25, on the part sticking out, starts a pull and one at -10
    // does not.
    if (t->content_to_local(e.x, e.y).y > -20) return true;
    platform::input::set_focus(t, e.id);
    // Marks the time between press and release from the box; both the callback below and the
    // release branch test it, so one of them handles the touch.
    t->fields["pulling"] = true;
    bounce();
    std::weak_ptr<TissueBox> weak = std::static_pointer_cast<TissueBox>(shared_from_this());
    // A copy, because the callback runs after the event reference has gone out of use.
    const TouchEvent began = e;
    tween(*t, "pull_" + t->idx, t, 50, {{"y", -30}}, "outSine", [weak, wt, began] {
      auto s = weak.lock();
      auto tt = wt.lock();
      if (!s || !tt || !tt->fields.value("pulling", false)) return;
      tt->fields.erase("pulling");
      // Frees the finger before on_tissue_touch is called, so that the receiver can take the same
      // touch over.
      platform::input::set_focus(nullptr, began.id);
      // From here on the sheet no longer answers to the box, which would otherwise start another
      // pull on it.
      tt->remove_listener(tt->fields["box_listener"].get<std::uint64_t>());
      tt->fields.erase("box_listener");
      tt->pull_out();
      // Set before on_tissue_touch, so the receiver finds the sheet that came out and not its
      // successor.
      s->pulled = tt;
      s->new_tissue(false);
      if (s->params_.on_tissue_touch) s->params_.on_tissue_touch(began);
    });
    return true;
  }
  // Reached when the finger leaves within the 50 ms. Erasing the flag and cancelling the tween
  // both keep the pull from completing; -7 is the resting height given in new_tissue.
  if ((e.phase == "ended" || e.phase == "cancelled") && t->fields.value("pulling", false)) {
    platform::input::set_focus(nullptr, e.id);
    t->fields.erase("pulling");
    t->cancel_transition("pull_" + t->idx);
    tween(*t, "sink", t, 50, {{"y", -7}}, "inSine");
  }
  return true;
}

}  // namespace scene_hairdresser
