// The tissue box: rise, pick-up through the tray's glide, the drag in the
// box's turned layer, crumple and fall.
#include "game/hospital/tissues.hpp"

#include "platform/audio/audio.hpp"
#include "platform/input/touch.hpp"

namespace hospital {

namespace display = platform::display;

namespace {
// Runs one tissue after another through the same cycle: new_tissue builds it and starts its rise,
// touch opens and moves it, and finish crumples it while the next is made. The box handles touches
// and calls the tray's hooks, whereas the tissue holds its pictures and their tweens. The two
// share the flag tissues_finished: finish reads it to switch the box off, and new_tissue makes
// nothing for a box that is off. Links back to the box and from callbacks are weak, so neither
// object keeps the other alive through them.
const std::string kStomachFolder = "images/hospital/hospital_stomach/";
}

TissueValues head_tissues() {
  TissueValues v;
  v.head = true;
  v.folder = "images/hospital/hospital_head/";
  v.box_back = "tissue_box1_back.png";
  v.box_front = "tissue_box1_front.png";
  v.pickup_sound = "x_ray_tissue_pickup";
  v.use_sound = "x_ray_tissue_use";
  v.drop_sound = "x_ray_tissue_drop";
  return v;
}

TissueValues stomach_tissues() {
  TissueValues v;
  v.head = false;
  v.folder = kStomachFolder;
  v.box_w = 68;
  v.box_h = 114;
  v.box_back = "tissue_box_back.png";
  v.box_front = "tissue_box_front.png";
  v.in_x = -14.5f;
  v.in_y = 5;
  v.mid_y = -32;
  v.pickup_sound = "tissue_pickup";
  v.use_sound = "tissue_use";
  v.drop_sound = "tissue_drop";
  return v;
}

// create runs as a second step because new_tissue calls shared_from_this, which needs the box to
// be held by a shared pointer already.
TissueBoxPtr new_tissues(Tray& tray, const NodePtr& parent, TissueValues values) {
  auto box = std::make_shared<TissueBox>();
  box->values = std::move(values);
  box->tray = std::static_pointer_cast<Tray>(tray.shared_from_this());
  box->name = "tissues";
  if (parent) parent->insert(box);
  box->create();
  return box;
}

void TissueBox::create() {
  // The box's front picture shares the layer "middle" with the tissues, so the order within that
  // layer decides whether a tissue sits inside the box or before it. The layer "front" receives
  // tissues once they fall.
  auto back = add_layer("back");
  auto middle = add_layer("middle");
  add_layer("front");
  (*items)["box_back"] = display::new_image(back.get(), values.folder + values.box_back, values.box_w, values.box_h);
  (*items)["box_front"] = display::new_image(middle.get(), values.folder + values.box_front, values.box_w, values.box_h);
  enabled = true;
  new_tissue();
}

void TissueBox::new_tissue() {
  if (!enabled) return;
  auto middle = layers->at("middle");
  auto t = std::make_shared<Tissue>();
  // The number keeps growing, so a falling tissue and the one rising after it have separate item
  // names and separate fall tweens.
  t->id = ++tissue_id;
  t->name = "tissue_" + std::to_string(t->id);
  t->type = "tissues";
  t->touch_off_x = -50;
  t->touch_off_y = -20;
  std::weak_ptr<TissueBox> weak = std::static_pointer_cast<TissueBox>(shared_from_this());
  t->box = weak;
  (*items)[t->name] = t;
  set_action_point(*t, -20, -50);  // where wipe_point wipes from
  middle->insert(t);
  (*items)["box_front"]->to_front();
  std::weak_ptr<Tissue> wt = t;
  t->add_touch_listener([weak, wt](const TouchEvent& e) {
    auto b = weak.lock();
    auto tissue = wt.lock();
    return b && tissue && b->touch(*tissue, e);
  });
  t->create(values);
  t->init();
}

void Tissue::create(const TissueValues& values) {
  auto layer = add_layer("tissue");
  // The tissue's three pictures come from the stomach folder for both boxes; values.folder selects
  // the box pictures alone.
  auto in = display::new_image(layer.get(), kStomachFolder + "tissue_in.png", 34, 69);
  in->x = values.in_x;
  in->y = values.in_y;
  in->xScale = 0.01f;
  in->yScale = 0.5f;
  (*items)["tissue_in"] = in;
  mid_y = values.mid_y;
  auto out = display::new_image(layer.get(), kStomachFolder + "tissue_out.png", 70, 73);
  out->x = -14.5f;
  out->y = -40.7f;
  out->alpha = 0;
  out->path = {display::Vec2{10, 0}, display::Vec2{30, 0}, display::Vec2{-30, 0}, display::Vec2{-15, 0}};
  (*items)["tissue_out"] = out;
  auto end = display::new_image(layer.get(), kStomachFolder + "tissue_crumbled.png", 41, 36);
  end->x = -14.5f;
  end->y = -40.7f;
  end->alpha = 0;
  (*items)["tissue_end"] = end;
}

// A head tissue rises from y 0 to -14, a stomach tissue from 5 to -32. Until the 300 ms are over
// enabled stays false and touch turns the finger away.
void Tissue::init() {
  std::weak_ptr<Tissue> wt = std::static_pointer_cast<Tissue>(shared_from_this());
  tween(*this, "rise", (*items)["tissue_in"], {{"y", mid_y}, {"xScale", 1}, {"yScale", 1}}, 300, "inOutSine", [wt] {
    if (auto tissue = wt.lock()) tissue->enabled = true;
  });
}

void Tissue::start(std::function<void()> callback) {
  // The folded tissue fades while the open one unskews.
  tween(*this, "open_in", (*items)["tissue_in"], {{"alpha", 0}}, 200, "", std::move(callback));
  tween(*this, "open_out", (*items)["tissue_out"],
        {{"alpha", 1}, {"path.x1", 0}, {"path.x2", 0}, {"path.x3", 0}, {"path.x4", 0}}, 200);
}

display::Vec2 TissueBox::wipe_point(const Tissue& t) { return to_screen(t, -20, -50); }

// Calls may come on every move: one made while the last sound still plays is dropped, so sounds
// don't pile up.
void TissueBox::wipe_sound() {
  if (sound_channel && platform::audio::is_playing(*sound_channel)) return;
  sound_channel = play(values.use_sound);
}

bool TissueBox::touch(Tissue& t, const TouchEvent& e) {
  if (!t.enabled) return false;
  auto middle = layers->at("middle");
  // The finger is measured in the layer the tissue lives in, so a drag follows it even when the
  // box is turned; raw screen distances would then lead the tissue astray.
  const auto finger = middle->content_to_local(e.x, e.y);
  auto self = std::static_pointer_cast<Tissue>(t.shared_from_this());
  auto tr = tray.lock();
  auto p = tr ? tr->patient() : nullptr;
  if (e.phase == "began") {
    // A transition still moving the tissue would pull against the finger and spoil the start point
    // stored below, so it ends first.
    if (t.transition()) t.transition().cancel();
    t.transition() = {};
    if (p && p->character) {
      p->character->set_follow_eyes(true);
      p->character->set_eyes_target(self);
    }
    platform::input::set_focus(self, e.id);
    t.focused = true;
    t.x_start = t.x;
    t.y_start = t.y;
    t.e_start_x = finger.x;
    t.e_start_y = finger.y;
    t.last_x = t.last_y = 0;
    if (tr) tr->activate(true, t);
    t.start({});
    t.to_front();
    play(values.pickup_sound);
    return true;
  }
  if (!t.focused) return true;
  if (e.phase == "moved") {
    t.last_x = finger.x - t.e_start_x;
    t.last_y = finger.y - t.e_start_y;
    t.x = t.x_start + t.last_x;
    t.y = t.y_start + t.last_y;
    if (check_tissue) check_tissue(t, false);
    return true;
  }
  if (e.phase == "ended" || e.phase == "cancelled") on_end_touch(t);
  return true;
}

void TissueBox::on_end_touch(Tissue& t) {
  platform::input::set_focus(nullptr);
  t.focused = false;
  if (on_release) on_release();
  if (auto tr = tray.lock())
    if (auto p = tr->patient(); p && p->character) p->character->set_eyes_target(nullptr);
  // The check has to come before finish, which reads tissues_finished to learn whether this was
  // the last tissue.
  if (check_tissue) check_tissue(t, true);
  t.finish();
  new_tissue();
}

void Tissue::finish() {
  auto b = box.lock();
  if (!b) return;
  enabled = false;
  auto self = std::static_pointer_cast<Tissue>(shared_from_this());
  auto front = b->layers->at("front");
  // The screen place is read before the move to the new layer and converted back after it, so the
  // tissue doesn't jump.
  const auto at = to_screen(*this);
  front->insert(self);
  const auto l = front->content_to_local(at.x, at.y);
  x = l.x;
  y = l.y;
  const bool last = tissues_finished;
  if (last) b->enabled = false;
  play(b->values.drop_sound);
  auto out = (*items)["tissue_out"], end = (*items)["tissue_end"];
  std::weak_ptr<Node> wo = out;
  // The open picture fades only to 0.8, so it must be hidden at the end to leave just the crumpled
  // one.
  tween(*this, "crumple_out", out, {{"xScale", 0.2}, {"yScale", 0.2}, {"alpha", 0.8}}, 100, "", [wo] {
    if (auto o = wo.lock()) o->isVisible = false;
  });
  tween(*this, "crumple_end", end, {{"alpha", 1}}, 100);
  // Falls almost straight down on the screen, whatever the box's turn.
  const float drift = front->local_to_content(x, 250).x - to_screen(*this).x;
  std::weak_ptr<TissueBox> weak = b;
  // If the point (x, 250) shows at screen x 340 and the tissue at 320, the drift is 20 and the
  // target x is 20 less. The box owns this tween, and the tissue's name in it lets falls overlap.
  tween(*b, "fall_" + name, self, {{"x", x - drift}, {"y", 250}}, 500, "inBack", [weak, last] {
    auto bx = weak.lock();
    if (bx && last && bx->on_last_fall) bx->on_last_fall();
  });
}

}  // namespace hospital
