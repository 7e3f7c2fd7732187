// What ends up on the pet's face in the face care: the covered fruit plate,
// the fruit shelf, and the face-mask layer a mask slot shows (one cream
// picture per colour painted there).
#include <algorithm>
#include <cmath>

#include "game/display/ui_effects.hpp"
#include "game/spa/spa_common.hpp"
#include "game/spa/spa_face.hpp"
#include "game/state/state_env.hpp"

namespace spa_face {

namespace pd = platform::display;
using spa_common::image;
using spa_common::play;
using spa_common::tween;
using spa_common::weak_of;

// The table is built on the first call and every later call returns the same one. Entry 0 is
// f_fruit1 and entry 5 is f_fruit6, so ids count from 1 and the index is id - 1. The width carries
// a sign: its size is the drawn width, and a minus asks fruit_slice for a mirrored picture.
const std::vector<FruitDef>& fruit_defs() {
  static const std::vector<FruitDef> d = [] {
    std::vector<FruitDef> out;
    for (int i = 1; i <= 6; ++i) {
      const std::string n = "f_fruit" + std::to_string(i);
      out.push_back({std::string(kHeadDir) + n + ".png", -63.05f, 58.5f, n});
    }
    return out;
  }();
  return d;
}

// Each slot pairs two names, one for the right side and one for the left. Both entries keep the
// same order of fields.
const std::vector<EyeSlot>& eye_fruit_slots() {
  static const std::vector<EyeSlot> e = {{"d_pupil1_r", "fruit_right"}, {"d_pupil1_l", "fruit_left"}};
  return e;
}

// An id outside 1 to 6 is pulled to the nearest end, so 0 gives the first fruit and 9 the sixth,
// and the table is never read out of range.
NodePtr fruit_slice(Node* parent, int id) {
  const auto& d = fruit_defs()[static_cast<std::size_t>(std::clamp(id, 1, 6) - 1)];
  auto img = image(parent, d.image, std::abs(d.width), d.height);
  // The picture is made with the positive width, 63.05, and the mirroring lives in xScale alone.
  // Code that scales a slice later has to keep that sign, as show_fruit does.
  if (d.width < 0) img->xScale = -1;
  return img;
}

// --- fruit plate --------------------------------------------------------------------------

std::shared_ptr<FruitPlate> new_fruit_plate(ToolParams p) {
  auto pl = std::make_shared<FruitPlate>();
  pl->name = "fruit_plate";
  pl->fields["tool_kind"] = "fruit_plate";
  for (const char* l : {"shadow", "back", "middle", "front"}) pl->add_layer(l);
  (*pl->layers)["front"]->y = 10;
  auto sh = image((*pl->layers)["shadow"].get(), std::string(kDir) + "tool_shadow_purple.png", 120, 35);
  sh->y = 18;
  sh->blend = pd::BlendMode::Multiply;
  (*pl->items)["shadow"] = sh;
  (*pl->items)["plate"] = image((*pl->layers)["back"].get(), std::string(kDir) + "friut_plate.png", 140, 65);
  (*pl->items)["fruit"] = image((*pl->layers)["middle"].get(), std::string(kDir) + "fruit.png", 105, 51);
  // The anchor lies at 0.8 of the height, so 64 of the lid's 80 points are above its y and 16
  // below. The squash and stretch in open therefore work from near the rim instead of the middle.
  auto cover = image((*pl->layers)["front"].get(), std::string(kDir) + "fruit_top.png", 130, 80, 0.5f, 0.8f);
  cover->name = "fruit_plate_cover";
  (*pl->items)["cover"] = cover;
  // The touch area is a circle of radius 60 flattened to 0.6, an ellipse 120 wide and 72 high. It
  // is fully transparent, hence the explicit hit-test flag.
  auto touch = pd::new_circle((*pl->layers)["front"].get(), 0, -5, 60);
  touch->yScale = 0.6f;
  touch->alpha = 0;
  touch->isHitTestable = true;
  touch->name = "fruit_plate_touch";
  touch->fields["tool_kind"] = "fruit_plate";
  (*pl->items)["touch"] = touch;
  pl->x = p.x;
  pl->y = p.y;
  if (p.group) p.group->insert(pl);
  return pl;
}

// Opens the plate once. The flag is set before the animation, so a second call, even during the
// first, returns at once and its callback is not run. The lid squashes for 150 ms, rises for 250
// and drops behind the plate for 200, then the callback runs, about 600 ms after the call. If the
// plate is gone by the next step, the chain ends without the callback.
void FruitPlate::open(std::function<void()> callback) {
  if (opened) return;
  opened = true;
  play("spa_food_lid_off");
  auto cover = (*items)["cover"];
  // The resting height is read before anything moves, since the later targets are all measured
  // from it.
  const float y0 = cover->y;
  auto weak = weak_of(*this);
  add_transition("open", cover, tween(150, {{"xScale", 1.2}, {"yScale", 0.8}}, "outSine", [weak, cover, y0, callback] {
                   auto s = weak.lock();
                   if (!s) return;
                   s->add_transition("open", cover, tween(250, {{"xScale", 0.9}, {"yScale", 1.1}, {"y", y0 - 60}}, "outSine", [weak, cover, y0, callback] {
                                       auto s2 = weak.lock();
                                       if (!s2) return;
                                       play("spa_plate_open");
                                       // Behind the plate now, in the lower layer: the front layer's 10 points go into its y.
                                       auto back = (*s2->layers)["back"];
                                       back->insert(0, cover);
                                       cover->y += (*s2->layers)["front"]->y;
                                       // With y0 at 0 the lid rises to -60, becomes -50 when the
                                       // front layer's 10 is added, and ends at 0 + 10 + 15 = 25.
                                       const float end = y0 + (*s2->layers)["front"]->y + 15;
                                       s2->add_transition("open", cover, tween(200, {{"y", end}, {"xScale", 1}, {"yScale", 0.7}}, "inSine", [weak, cover, callback] {
                                                            if (!weak.lock()) return;
                                                            cover->isVisible = false;
                                                            if (callback) callback();
                                                          }));
                                     }));
                 }));
}

void FruitPlate::bounce_fruit() {
  ui_effects::BounceParams b;
  b.times = {80, 100, 80};
  b.scales = {0.95, 1.05, 1};
  ui_effects::bounce((*items)["fruit"], std::move(b));
}

// --- fruit shelf -------------------------------------------------------------------------------

std::shared_ptr<FruitShelf> new_fruit_shelf(ShelfParams p) {
  auto s = std::make_shared<FruitShelf>();
  s->name = "fruit_shelf";
  auto back = s->add_layer("back");
  auto front = s->add_layer("front");
  (*s->items)["shelf"] = image(back.get(), "images/spa/dentist_scene/shelf.png", 450, 77, 0.5f, 1);
  auto listener = p.on_fruit_touch;
  for (int i = 1; i <= 6; ++i) {
    auto f = fruit_slice(front.get(), i);
    // Six fruits 60 apart run from -150 to 150, centred on the shelf.
    f->x = -150.0f + 60.0f * static_cast<float>(i - 1);
    f->y = -45;
    const std::string key = "fruit_" + std::to_string(i);
    f->name = "shelf_" + key;
    f->fields["def_id"] = i;
    f->fields["idx"] = key;
    // The listener is stored on the fruit itself, so it may hold only a weak pointer: a strong one
    // would form a cycle and keep the fruit alive.
    std::weak_ptr<Node> wf = f;
    f->add_touch_listener([listener, wf](const TouchEvent& e) {
      auto n = wf.lock();
      // Without a listener, or once the fruit is gone, the touch is reported as not handled.
      return n && listener && listener(e, n);
    });
    (*s->items)[key] = f;
  }
  s->xScale = s->yScale = 0.88f;
  s->x = p.x;
  s->y = p.y;
  if (p.group) p.group->insert(s);
  return s;
}

// Gives null for an id that has no entry, and the callers here test for that.
NodePtr FruitShelf::fruit(int id) const {
  auto it = items->find("fruit_" + std::to_string(id));
  return it == items->end() ? nullptr : it->second;
}

// Makes the fruits hop after the delay. The random rise time and height are drawn now, separately
// for each fruit, so they leave the shelf together but do not move in step.
void FruitShelf::bounce_fruit(double delay) {
  auto weak = weak_of(*this);
  for (int i = 1; i <= 6; ++i) {
    auto f = fruit(i);
    if (!f) continue;
    const std::string key = "hop_" + std::to_string(i);
    const double up = 100 + state_env::random_int(-10, 10);
    const double top = -65 + state_env::random_int(-5, 5);
    add_timer(key, delay, [weak, f, key, up, top](platform::anim::TimerEvent&) {
      auto s = weak.lock();
      if (!s) return;
      s->add_transition(key, f, tween(up, {{"y", top}}, "inSine", [weak, f, key] {
                          // The landing height, -45, is the one new_fruit_shelf gives the fruits.
                          // If one changes, the other must too, or a hop leaves the fruit off its
                          // place.
                          if (auto s2 = weak.lock()) s2->add_transition(key, f, tween(250, {{"y", -45}}, "outBounce"));
                        }));
    });
  }
}

// Pops one fruit up from a quarter of its size. No id, or an id without a fruit, does nothing.
void FruitShelf::show_fruit(std::optional<int> id) {
  if (!id) return;
  auto f = fruit(*id);
  if (!f) return;
  // The sign keeps a mirrored slice mirrored: it grows from -0.25 to -1, where a target of 1 would
  // turn it over on the way.
  const float sign = f->xScale < 0 ? -1.0f : 1.0f;
  f->xScale = 0.25f * sign;
  f->yScale = 0.25f;
  f->isVisible = true;
  add_transition("show_" + std::to_string(*id), f, tween(850, {{"xScale", sign}, {"yScale", 1}}, "outElastic"));
}

// --- face-mask layer ------------------------------------------------------------------------------

namespace {
double opacity(const NodePtr& n) { return spa_common::opacity(*n); }
void set_opacity(const NodePtr& n, double a) { spa_common::set_opacity(*n, a); }
}  // namespace

std::shared_ptr<FaceMaskLayer> new_face_mask_layer() {
  auto l = std::make_shared<FaceMaskLayer>();
  l->name = "face_mask_layer";
  l->add_layer("masks");
  return l;
}

// Returns a copy of the child list, oldest picture first and the top one last. The painting and
// cleaning loops rely on the copy, because they destroy pictures while walking through it.
std::vector<NodePtr> FaceMaskLayer::pictures() const {
  if (!layers) return {};
  auto it = layers->find("masks");
  if (it == layers->end()) return {};
  return std::vector<NodePtr>(it->second->children().begin(), it->second->children().end());
}

// Lays a new, almost clear picture on top of the others. The counter only goes up, so a key is not
// reused after its picture is destroyed, and the picture carries its key in idx so it can be
// destroyed by it.
void FaceMaskLayer::add_facemask(const std::string& img, float width, float height, const std::string& mask_color) {
  ++cntr;
  const std::string key = "image_" + std::to_string(cntr);
  auto p = image((*layers)["masks"].get(), std::string(kHeadDir) + img + ".png", width, height);
  p->name = img;
  set_opacity(p, 0.1);
  p->fields["idx"] = key;
  p->fields["color"] = mask_color;
  (*items)[key] = p;
  auto all = pictures();
  // At most ten pictures stay: the eleventh pushes out the oldest, which lies at the bottom.
  if (all.size() > 10) destroy_item(all.front()->fields.value("idx", ""));
  // Only the first colour counts at once. A later one takes over in apply_mask, when its picture
  // is more than half opaque.
  if (color.empty()) color = mask_color;
  finished = false;
}

// One step of painting. The top picture gains 0.0075 a call, so from 0.1 it needs about 54 calls
// to pass 0.5 and give the layer its colour, and about 120 to be full. The call after that sets
// finished.
void FaceMaskLayer::apply_mask() {
  auto all = pictures();
  if (all.empty()) return;
  auto top = all.back();
  double a = opacity(top);
  if (a < 1) {
    a = std::min(1.0, a + 0.0075);
    set_opacity(top, a);
    if (a > 0.5) color = top->fields.value("color", color);
  } else {
    finished = true;
  }
  // The pictures below stay as they are until the top one reaches 0.6, so the old cream does not
  // thin out before the new one covers it.
  if (a < 0.6 && !finished) return;
  // The walk starts just below the top picture, which must stay. With a single picture the body
  // never runs.
  for (std::size_t i = all.size() - 1; i-- > 0;) {
    const auto& n = all[i];
    // A finished mask drops everything beneath it in this same call; before that each lower
    // picture fades by 0.015 and goes at 0.1.
    const double o = finished ? 0 : std::max(0.0, opacity(n) - 0.015);
    set_opacity(n, o);
    if (o <= 0.1) destroy_item(n->fields.value("idx", ""));
  }
}

// One step of wiping: every picture loses 0.005, about 180 calls from full to 0.1. Returns true
// once none is left, and at once for an empty layer.
bool FaceMaskLayer::clean_mask() {
  auto all = pictures();
  // Taken before the loop, so a faded top picture outlasts the call that removes the last one
  // under it and goes on the next call.
  const bool only = all.size() == 1;
  for (std::size_t i = all.size(); i-- > 0;) {
    const auto& n = all[i];
    const double o = std::max(0.0, opacity(n) - 0.005);
    set_opacity(n, o);
    const bool is_top = i + 1 == all.size();
    if (o <= 0.1 && (!is_top || only)) destroy_item(n->fields.value("idx", ""));
  }
  return pictures().empty();
}

// The strongest picture decides, with its opacity doubled and capped: 0.25 gives 0.5, and 0.5 or
// more gives 1. A fresh colour over a full mask therefore does not lower the progress. No picture
// gives 0.
double FaceMaskLayer::check_progress() const {
  double best = 0;
  for (const auto& n : pictures()) best = std::max(best, std::min(1.0, opacity(n) * 2));
  return best;
}

}  // namespace spa_face
