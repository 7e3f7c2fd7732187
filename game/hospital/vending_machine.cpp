// The vending machine: nine foods behind the glass, credits from the
// basket's tokens, a bought copy falling into the tray, and the copy dragged
// to the pet's mouth. The tray's copies stay across visits until eaten.
#include <algorithm>
#include <cmath>

#include "game/audio/sounds.hpp"
#include "game/character/lib_character.hpp"
#include "game/core/utils.hpp"
#include "game/display/lib_easings.hpp"
#include "game/display/lib_object_position.hpp"
#include "game/display/utils_screen.hpp"
#include "game/home/inventory/home_lib_inventory.hpp"
#include "game/hospital/hall_props.hpp"
#include "game/hospital/reception_room.hpp"
#include "game/kit/kit.hpp"
#include "game/state/lib_stats.hpp"
#include "game/state/state_env.hpp"
#include "game/state/stats_callbacks.hpp"
#include "platform/display/shapes.hpp"
#include "platform/input/event_bus.hpp"
#include "platform/input/touch.hpp"

namespace hospital_reception {

namespace {

namespace pd = platform::display;
using platform::anim::TransitionParams;
using platform::input::bus;

// The size of a food behind the glass and in the tray. landing_range() and the start of the fall
// use it too, so the sums match what is drawn; a copy in the hand grows to 1.
constexpr float kScale = 0.6f;
const std::string kSub = std::string(kFolder) + "vending_machine/";

using kit::play;

const Json& food(int id) { return home_lib_inventory::food_def(id); }
// A food without a stored size counts as 40 by 60, both for its picture and for the landing sums.
float food_w(int id) { return food(id).value("w", 40.f); }
float food_h(int id) { return food(id).value("h", 60.f); }

}  // namespace

const std::vector<VendingFood>& vending_foods() {
  static const std::vector<VendingFood> v = {
      {82, true, false},     {83, true, false},  {84, true, false},  {85, false, false},
      {86, false, false},    {87, false, false}, {88, false, false}, {89, "right", false},
      {90, true, false},     {91, false, false}, {92, "left", true}, {93, false, false},
      {94, false, false},    {95, false, false}, {96, true, false},  {97, "right", true}};
  return v;
}

// Points into the static table, so the result stays valid. Null means the machine does not sell
// the id, which is how valid_vending_items() rejects stored records.
const VendingFood* vending_food(int id) {
  for (const auto& f : vending_foods())
    if (f.id == id) return &f;
  return nullptr;
}

// Rows run from top to bottom and columns from left to right, so index 4 is the middle slot. The y
// is where the food's bottom edge stands, since the slot pictures are anchored there.
const std::array<std::pair<float, float>, 9>& vending_slots() {
  static const std::array<std::pair<float, float>, 9> s{{{-37, -126}, {-10, -126}, {17, -126},
                                                         {-37, -88},  {-10, -88},  {17, -88},
                                                         {-37, -50},  {-10, -50},  {17, -50}}};
  return s;
}

// The table's rotate is a string or a flag. With true the column decides: the left one at -37
// gives 90, the middle at -10 and the right at 17 give -90. With false the food stays upright.
int landing_angle(const Json& rotate, float slot_x) {
  if (rotate == "left") return -90;
  if (rotate == "right") return 90;
  if (rotate == true) return slot_x < -15 ? 90 : -90;
  return 0;
}

// The x range a copy may land in, inside a tray from -50 to 28. An upright food keeps half its
// width free at both ends; a lying one keeps its full height free on the side it falls towards. A
// 40 by 60 food is 24 by 36 when scaled: upright -38 to 16, at -90 it is -14 to 28, at 90 it is
// -50 to -8.
std::pair<float, float> landing_range(float w, float h, int a) {
  const float W = w * kScale, H = h * kScale;
  const float lo = -50 + (a == 0 ? W / 2 : a == -90 ? H : 0);
  const float hi = 28 - (a == 0 ? W / 2 : a == 90 ? H : 0);
  return {lo, hi};
}

// Grows with the height above the landing line at -20, so foods seem to fall at a like speed: 418
// from the top row at -126, 304 from the middle one and 190 from the bottom.
double fall_time(float slot_y) { return std::abs(-20 - slot_y) * 3 + 100; }

// Keeps the sound records in their order and drops the others one by one, so a single bad entry
// does not empty the tray. Null gives an empty list without a warning. A record without an angle
// passes, and add_item() then takes it as 0.
Json valid_vending_items(const Json& stored) {
  Json out = Json::array();
  if (stored.is_null()) return out;
  if (!stored.is_array()) {
    debug("WARNING: vending_machine_items is " + stored.dump() + ", not a list; the tray starts empty");
    return out;
  }
  for (const Json& r : stored) {
    const bool ok = r.is_object() && r.contains("id") && r["id"].is_number_integer() && r.contains("x") &&
                    r["x"].is_number() && r.contains("y") && r["y"].is_number() &&
                    (!r.contains("r") || (r["r"].is_number() && (r["r"] == -90 || r["r"] == 0 || r["r"] == 90)));
    // The lookup runs only after ok has shown that id is an integer, because get<int> on a string
    // or an object would throw.
    if (!ok || !vending_food(r["id"].get<int>())) {
      debug("WARNING: vending_machine_items: the record " + r.dump() + " is left out of the tray");
      continue;
    }
    out.push_back(r);
  }
  return out;
}

// Null takes the fallback silently and true counts as 1. Anything else must be an integer from 0
// to 3, the numbers the machine has digits for; 4, false or 2.5 is logged and replaced by the
// fallback.
int stored_count(const Json& stored, const char* key, int fallback) {
  if (stored.is_null()) return fallback;
  if (stored == true) return 1;
  if (stored.is_number_integer() && stored.get<int>() >= 0 && stored.get<int>() <= 3) return stored.get<int>();
  debug(std::string("WARNING: ") + key + " is " + stored.dump() + ", not a whole number from 0 to 3; taken as " +
        std::to_string(fallback));
  return fallback;
}

std::shared_ptr<VendingMachine> new_vending_machine(float x, float y, Node* group) {
  auto m = std::make_shared<VendingMachine>();
  m->name = "vending_machine";
  for (const char* l : {"back", "food", "shelf", "food_drop", "front", "coin"}) m->add_layer(l);
  std::vector<int> ids;
  for (const auto& f : vending_foods()) ids.push_back(f.id);
  Json list = Json(ids);
  // Shuffling the whole list and giving its first nine ids to the slots keeps a food from
  // appearing twice; the other seven are absent from this machine.
  utils::shuffle_array(list);
  (*m->items)["back"] = hall_image((*m->layers)["back"].get(), "vending_machine_back.png", 128, 180, 0, 0, 0.5f, 1);
  for (float sy : {-51.f, -89.f, -127.f}) {
    auto shelf = pd::new_image((*m->layers)["shelf"].get(), kSub + "vending_machine_middle.png", 85, 13);
    shelf->x = -11;
    shelf->y = sy;
  }
  (*m->items)["front"] = hall_image((*m->layers)["front"].get(), "vending_machine_front.png", 128, 180, 0, 0, 0.5f, 1);
  auto light = pd::new_image((*m->layers)["front"].get(), kSub + "vending_machine_light.png", 35, 38);
  light->x = 44.5f;
  light->y = -134;
  light->alpha = 0;
  light->name = "vending_light";
  (*m->items)["light"] = light;
  // The four digits lie on the same spot over the light, and set_light_num() shows one of them
  // through alpha.
  for (int n = 0; n <= 3; ++n) {
    auto d = pd::new_image((*m->layers)["front"].get(), kSub + std::to_string(n) + ".png", 15, 18);
    d->x = 44.25f;
    d->y = -134;
    d->name = "vending_num_" + std::to_string(n);
    (*m->items)["num_" + std::to_string(n)] = d;
  }
  // The machine owns the pictures and they own their listeners, so a shared pointer captured there
  // would close a circle and keep the machine alive.
  std::weak_ptr<VendingMachine> weak = m;
  for (int s = 0; s < 9; ++s) {
    // slot_ids and vending_slots() count from 0, while item names and slot_touch() count from 1;
    // buy() takes the 1 off again.
    const int id = list[s].get<int>();
    m->slot_ids[s] = id;
    const Json& def = food(id);
    auto img = pd::new_image((*m->layers)["food"].get(), kSub + def.value("img", "missing") + ".png", food_w(id),
                             food_h(id));
    img->x = vending_slots()[s].first;
    img->y = vending_slots()[s].second;
    img->xScale = img->yScale = kScale;
    img->anchorY = 1;
    img->name = "vending_slot_" + std::to_string(s + 1);
    img->fields["id"] = id;
    img->fields["can_rotate"] = vending_food(id)->rotate;
    (*m->items)["slot_" + std::to_string(s + 1)] = img;
    img->add_touch_listener([weak, s](const TouchEvent& e) {
      auto self = weak.lock();
      return self && self->slot_touch(s + 1, e);
    });
  }
  auto coin = (*m->layers)["coin"];
  coin->x = 81.5f;
  coin->y = -86.7f;
  utils::set_thumb_mask(coin, kSub + "vending_machine_mask");
  m->can_buy = 0;
  m->set_light_num();
  place(m, x, y, group);
  return m;
}

// Relies on can_buy being 0 to 3; outside that range every digit would be transparent.
void VendingMachine::set_light_num() {
  for (int n = 0; n <= 3; ++n) (*items)["num_" + std::to_string(n)]->alpha = n == can_buy ? 1.f : 0.f;
  turn_light(can_buy > 0);
}

// Fades in to 0.55 and then hands over to a pulse towards 0.4, or fades out to 0. Both stages use
// the name "light", so the cancel at the top stops whichever is running before the new fade
// begins.
void VendingMachine::turn_light(bool on) {
  auto light = (*items)["light"];
  cancel_transition("light");
  TransitionParams t;
  t.time = 500;
  t.easing = on ? "outSine" : "inSine";
  t.props = {{"alpha", on ? 0.55 : 0.0}};
  if (on) {
    std::weak_ptr<VendingMachine> weak = std::static_pointer_cast<VendingMachine>(shared_from_this());
    t.on_complete = [weak](const auto&) {
      auto m = weak.lock();
      if (!m) return;
      TransitionParams pulse;
      pulse.time = 1100;
      pulse.easing = "continuousLoop";
      pulse.iterations = 0;
      pulse.props = {{"alpha", 0.4}};
      m->add_transition("light", (*m->items)["light"], pulse);
    };
  }
  add_transition("light", light, t);
}

void VendingMachine::set_can_buy(bool flag) {
  // Mended: held to 0..3; a token let go while the one before still slides in finds 2 and made a 4 with no digit.
  can_buy = std::clamp(can_buy + (flag ? 1 : -1), 0, 3);
  set_light_num();
  if (auto r = current_room()) r->load_save_vending_machine_items();
}

// Makes a tray copy from a record, for a purchase as well as for a saved food. The running number
// gives it a key of its own, such as "food_3", which the machine's items use and copy_touch()
// passes on when the copy is dragged. The callers decide when it may be touched: load_saved() at
// once, buy() after the fall.
std::shared_ptr<VendingCopy> VendingMachine::add_item(const Json& record) {
  ++food_cnt;
  const int id = record.value("id", 0);
  auto c = std::make_shared<VendingCopy>();
  c->idx = "food_" + std::to_string(food_cnt);
  c->name = "vending_" + c->idx;
  c->food_id = id;
  c->w = food_w(id);
  c->h = food_h(id);
  auto layer = c->add_layer("food");
  (*c->items)["image"] = pd::new_image(layer.get(), kSub + food(id).value("img", "missing") + ".png", c->w, c->h);
  c->x = record.value("x", 0.f);
  c->y = record.value("y", 0.f);
  c->rotation = record.value("r", 0.f);
  c->xScale = c->yScale = kScale;
  if (const auto* vf = vending_food(id)) c->dont_rotate_on_pickup = vf->dont_rotate_on_pickup;
  (*items)[c->idx] = c;
  (*layers)["food_drop"]->insert(c);
  std::weak_ptr<VendingMachine> weak = std::static_pointer_cast<VendingMachine>(shared_from_this());
  std::weak_ptr<VendingCopy> wc = c;
  c->listener = c->add_touch_listener([weak, wc](const TouchEvent& e) {
    auto m = weak.lock();
    auto copy = wc.lock();
    if (!m || !copy) return false;
    // Only a new touch is refused while the copy is falling or flying back; later phases still
    // pass, so a drag already under way can finish.
    if (!copy->touchable && e.phase == "began") return false;
    return m->copy_touch(copy, e);
  });
  return c;
}

void VendingMachine::load_saved(const Json& records) {
  if (!records.is_array()) return;
  for (const Json& r : records) {
    auto c = add_item(r);
    // eat() finds the entry to remove by comparing whole records, so the copy has to keep its
    // record unchanged.
    c->saved_array = r;
    c->touchable = c->landed = true;
  }
}

bool VendingMachine::slot_touch(int slot, const TouchEvent& e) {
  if (e.phase == "began") buy(slot);
  return true;
}

// Spends the credit, writes the record and only then plays the fall, so the purchase does not
// depend on the animation reaching its end. Without a credit the coin basket gives its hint, if
// the room has one, and nothing is bought.
bool VendingMachine::buy(int slot) {
  if (can_buy <= 0) {
    auto r = current_room();
    auto desk = r ? std::dynamic_pointer_cast<CoinsDesk>(r->item("coins_desk")) : nullptr;
    if (desk && desk->basket) desk->basket->hint();
    return false;
  }
  set_can_buy(false);
  play("vendor_soda_select");
  step_aside_from_tray();
  const int id = slot_ids[slot - 1];
  const auto [sx, sy] = vending_slots()[slot - 1];
  const float w = food_w(id), h = food_h(id);
  const int a = landing_angle(vending_food(id)->rotate, sx);
  const auto [lo, hi] = landing_range(w, h, a);
  // The landing place strays up to 5 points from the slot. If that leaves the range, a new place
  // is drawn within 10 points of the nearer end: an upright 40 by 60 food has -38 to 16, so -42 is
  // redrawn from -38 to -28, and 22 from 6 to 16.
  float lx = sx + state_env::random_int(-5, 5);
  if (lx < lo)
    lx = static_cast<float>(state_env::random_int(static_cast<int>(std::ceil(lo)), static_cast<int>(std::floor(lo + 10))));
  else if (lx > hi)
    lx = static_cast<float>(state_env::random_int(static_cast<int>(std::ceil(hi - 10)), static_cast<int>(std::floor(hi))));
  // std::clamp needs lo to be no greater than hi. That holds while the scaled width of an upright
  // food, or the scaled height of a lying one, is at most 78.
  lx = std::clamp(lx, lo, hi);
  // A slot picture is anchored at its bottom edge and the copy is not, so the copy starts half its
  // scaled height higher to cover it: a food 60 high in the row at -88 starts at -106.
  auto c = add_item({{"id", id}, {"x", sx}, {"y", sy - h * kScale * 0.5f}, {"r", 0}});
  // Mended: the record goes into the list at once, at the landing place; a scene left
  // while the copy still fell lost the food after its credit was spent.
  const Json record = {{"id", id}, {"x", lx}, {"y", -20}, {"r", a}};
  c->saved_array = record;
  if (auto r = current_room()) {
    if (!r->vending_machine_items) r->vending_machine_items = Json::array();
    r->vending_machine_items->push_back(record);
    r->load_save_vending_machine_items();
  }
  const double fall = fall_time(sy);
  const float s = a == -90 ? -1.f : 1.f;
  std::weak_ptr<VendingMachine> weak = std::static_pointer_cast<VendingMachine>(shared_from_this());
  std::weak_ptr<VendingCopy> wc = c;
  TransitionParams rise;
  // A short hop of 10 points comes before the drop. Its completion starts the drop under the same
  // name, and the copy becomes touchable only when that ends.
  rise.time = 100;
  rise.props = {{"y", c->y - 10}};
  rise.on_complete = [weak, wc, fall, a, lx, w, h, s](const auto&) {
    auto m = weak.lock();
    auto copy = wc.lock();
    if (!m || !copy) return;
    TransitionParams drop;
    drop.time = fall;
    drop.props = {{"rotation", a}, {"y", -20}, {"x", lx + (h - w) * 0.5f * s}};
    drop.on_complete = [wc](const auto&) {
      auto cc = wc.lock();
      if (!cc) return;
      cc->touchable = cc->landed = true;
      play("vendor_soda_drop");
    };
    copy->add_transition("fall", copy, drop);
  };
  c->add_transition("fall", c, rise);
  return true;
}

// Mended: a pet standing before the tray hid the bought food, which could then not be taken.
void VendingMachine::step_aside_from_tray() {
  auto room = current_room();
  auto pet = room ? room->pet() : nullptr;
  if (!pet || pet->current_state != "floor") return;
  // The tray: the machine's bottom, where the copies land.
  const auto left = local_to_content(-50, -40), right = local_to_content(30, 0);
  const auto b = pet->content_bounds();
  // The pet's body is the middle of its box (its tail and whiskers reach out).
  const float body_l = b.xMin + 0.3f * b.width(), body_r = b.xMax - 0.3f * b.width();
  // Nothing to do when the body is wholly left or right of the tray, or when the pet's box begins
  // below the tray's bottom edge; y grows downwards.
  if (body_r < left.x || body_l > right.x || b.yMin > right.y) return;
  // To the nearer side, clear of the tray.
  const float mid = (b.xMin + b.xMax) / 2, half = 0.2f * b.width() + 10;
  // half is half the body's width plus a gap of 10, so a box 200 wide, with a body of 80, stops
  // with its middle 50 from the tray's edge. A pet standing exactly in the middle goes right.
  const float to = mid < (left.x + right.x) / 2 ? left.x - half : right.x + half;
  pet->walk_to(room->content_to_local(to, 0).x);
}

// Pickup moves the copy into the room's drag layer, moves follow the finger, and release ends in
// eat() or fly_back(). A cancelled touch is treated as a release, so the copy is not left hanging
// in the drag layer.
bool VendingMachine::copy_touch(const std::shared_ptr<VendingCopy>& c, const TouchEvent& e) {
  auto room = current_room();
  if (!room) return true;
  auto pet = room->pet();
  auto drag = room->layer("drag");
  const bool sofa = pet && pet->current_state == "sofa";
  if (e.phase == "began") {
    play("vendor_soda_pickup");
    platform::input::set_focus(c, e.id);
    // Noted at the first pickup only, and before take_into_drag(), while x and y are still tray
    // coordinates. fly_back() reads them as such, and later pickups go back to the same place.
    if (!c->original_x) {
      c->original_x = c->x;
      c->original_y = c->y;
      c->original_r = c->rotation;
      c->original_scale = c->xScale;
    }
    room->take_into_drag(c, c->idx, *this);
    // The copy is now in the drag layer, so the finger is converted to that layer's coordinates
    // before the two are compared.
    const auto touch = drag->content_to_local(e.x, e.y);
    c->last_event_x = touch.x;
    c->last_event_y = touch.y;
    // The offset to the finger glides to 15 up and left while the copy follows the
    // finger, so the first move does not make it jump there.
    c->offset_x = c->x - touch.x;
    c->offset_y = c->y - touch.y;
    // The transition runs on this separate pair of numbers, not on the copy. follow() adds them to
    // the latest finger position, so the glide and the drag do not fight over x and y.
    auto offset = std::make_shared<platform::anim::Fields>();
    offset->values = {{"x", c->offset_x}, {"y", c->offset_y}};
    std::weak_ptr<VendingCopy> wglide = c;
    auto follow = [wglide, offset](double) {
      auto cc = wglide.lock();
      if (!cc) return;
      cc->offset_x = static_cast<float>(offset->values["x"]);
      cc->offset_y = static_cast<float>(offset->values["y"]);
      cc->x = cc->last_event_x + cc->offset_x;
      cc->y = cc->last_event_y + cc->offset_y;
    };
    TransitionParams glide;
    glide.time = 150;
    glide.props = {{"x", -15}, {"y", -15}};
    glide.easing = lib_easings::withEnterFrame(follow, std::string("linear"));
    // One more call after the end puts the final offset of -15 on the copy; follow() ignores its
    // argument.
    glide.on_complete = [follow](const auto&) { follow(1); };
    c->cancel_transition("glide");
    // Stored by hand because the target is the pair of numbers and not the copy. Filed under
    // "glide", it can be cancelled at release through the copy like its other transitions.
    if (c->transitions) (*c->transitions)["glide"] = platform::anim::transitions().to(offset, glide);
    TransitionParams up;
    up.time = 250;
    up.props = {{"xScale", 1}, {"yScale", 1}};
    if (!c->dont_rotate_on_pickup) up.props.push_back({"rotation", 0});
    c->add_transition("upright", c, up);
    if (pet) {
      pet->set_eyes_target(c);
      pet->mouth_opened = false;
      // near_mouth() measures against this point, taken once per pickup, while on_mouth() works
      // out the mouth afresh at release.
      pet->mouth_point = mouth_point_of(*pet);
    }
    return true;
  }
  // Moves and releases of a copy that is not in the drag layer are swallowed, so they cannot shift
  // or feed a food lying in the tray.
  if (c->parent() != drag.get()) return true;
  if (e.phase == "moved") {
    const auto touch = drag->content_to_local(e.x, e.y);
    c->last_event_x = touch.x;
    c->last_event_y = touch.y;
    c->x = touch.x + c->offset_x;
    c->y = touch.y + c->offset_y;
    lib_object_position::check_object_position(c.get());
    if (pet) mouth_follows(*room, *pet, *c);
    return true;
  }
  if (e.phase != "ended" && e.phase != "cancelled") return true;
  platform::input::set_focus(nullptr, e.id);
  // Without this the glide's follow() would go on writing x and y against the transition that
  // eat() or fly_back() is about to start.
  c->cancel_transition("glide");
  if (pet) {
    pet->set_eyes_target(nullptr);
    pet->reset_eyes();
  }
  if (pet && on_mouth(*pet, *c)) eat(c);
  else {
    fly_back(c);
    // On the sofa seat_pet(true) is tried first; the idle action is sent when the pet is not there
    // or that call returns false.
    if (pet && !(sofa && room->seat_pet(true))) bus().dispatch("stats_update", {{"action", "idle"}});
  }
  return true;
}

void VendingMachine::eat(const std::shared_ptr<VendingCopy>& c) {
  auto room = current_room();
  auto pet = room ? room->pet() : nullptr;
  if (!pet) return fly_back(c);
  const bool sofa = pet->current_state == "sofa";
  // The listener goes before the copy starts towards the mouth, so it cannot be picked up again on
  // the way.
  if (c->listener) c->remove_listener(c->listener);
  c->listener = 0;
  play("vendor_soda_use");
  if (sofa) lib_stats::dispatchEvent({{"action", "hospital_s_eat_wait"}}, true);
  else lib_stats::dispatchEvent({{"action", "open_mouth"}});
  pet->mute();
  const Json& m = pet->coords_mouth;
  const float hh = c->h;
  // Aims at the mouth with a shift for the pose plus half the food's unscaled height. For a food
  // 60 high that is 20 below the mouth point on the floor, and 32 below and 12 to the left on the
  // sofa, in the pet's own coordinates.
  const auto target = pet->local_to_content(m.value("x", 0.f) + (sofa ? -12.f : 0.f),
                                            m.value("y", 0.f) + (sofa ? 2.f : -10.f) + hh / 2);
  const auto local = c->parent()->content_to_local(target.x, target.y);
  TransitionParams t;
  t.time = 250;
  t.easing = "inSine";
  t.props = {{"x", local.x}, {"y", local.y}, {"xScale", 0.15}, {"yScale", 0.15}};
  std::weak_ptr<VendingCopy> wc = c;
  const Json effects = food(c->food_id).value("effects", Json::array());
  t.on_complete = [wc, sofa, effects](const auto&) {
    auto copy = wc.lock();
    auto r = current_room();
    if (!copy || !r) return;
    // The record is copied before destroy_item() takes the copy away, because the search below
    // still needs it. If the room is gone by now, the early return leaves the list untouched.
    const Json record = copy->saved_array;
    r->destroy_item(copy->idx);
    if (r->vending_machine_items) {
      auto& list = *r->vending_machine_items;
      for (auto it = list.begin(); it != list.end(); ++it)
        if (*it == record) {
          // Two equal records stand for two foods, so one is removed and the loop stops; the erase
          // has also made the iterator invalid.
          list.erase(it);
          break;
        }
    }
    // Called after the erase, so the room handles the list without the eaten food.
    r->load_save_vending_machine_items();
    bus().dispatch("mood_override", Json::object());
    if (sofa) {
      // The callback runs later, when the room may have been left, so it holds the room weakly.
      std::weak_ptr<ReceptionRoom> wr = r;
      bus().dispatch("stats_update", {{"action", "hospital_s_eat"},
                                      {"effects", effects},
                                      {"anim_callback", stats_callbacks::hold([wr](const Json&) {
                                         if (auto rr = wr.lock()) rr->seat_pet(true);
                                       })}});
    } else {
      bus().dispatch("stats_update", {{"action", "eat"}, {"effects", effects}});
    }
  };
  c->add_transition("eat", c, t);
}

// The resting place is in tray coordinates while the copy still sits in another layer, so it goes
// through content coordinates into the copy's current parent. The fallbacks cover a copy with no
// noted place.
void VendingMachine::fly_back(const std::shared_ptr<VendingCopy>& c) {
  auto tray = (*layers)["food_drop"];
  const auto at = tray->local_to_content(c->original_x.value_or(c->x), c->original_y.value_or(c->y));
  const auto local = c->parent()->content_to_local(at.x, at.y);
  TransitionParams t;
  t.time = 250;
  t.props = {{"x", local.x},
             {"y", local.y},
             {"rotation", c->original_r.value_or(c->rotation)},
             {"xScale", c->original_scale.value_or(kScale)},
             {"yScale", c->original_scale.value_or(kScale)}};
  // Mended: a copy caught again in its flight was dropped into the tray under the finger, and
  // the pet's eyes kept following it; like a falling copy it waits until it lies in the tray.
  c->touchable = false;
  std::weak_ptr<VendingMachine> weak = std::static_pointer_cast<VendingMachine>(shared_from_this());
  std::weak_ptr<VendingCopy> wc = c;
  t.on_complete = [weak, wc](const auto&) {
    auto m = weak.lock();
    auto copy = wc.lock();
    if (!m || !copy) return;
    copy->touchable = true;
    (*m->layers)["food_drop"]->insert(copy);
    // Back in the tray layer the same numbers mean another spot, so the tray coordinates are set
    // again after the insert. The copy's entry then moves from the room's items to the machine's.
    copy->x = copy->original_x.value_or(copy->x);
    copy->y = copy->original_y.value_or(copy->y);
    if (auto r = current_room()) r->items->erase(copy->idx);
    (*m->items)[copy->idx] = copy;
    play("vendor_soda_drop");
  };
  c->add_transition("back", c, t);
}

// --- feeding by drag ----------------------------------------------------------------------------

Json mouth_point_of(const lib_character::Character& pet) {
  const Json& m = pet.coords_mouth;
  // The point lies 15 below the mouth in the pet's own coordinates and is returned in content
  // coordinates, which near_mouth() compares with the food's place.
  const auto p = pet.local_to_content(m.value("x", 0.f), m.value("y", 0.f) + 15);
  return {{"x", p.x}, {"y", p.y}};
}

bool near_mouth(const lib_character::Character& pet, const Node& food) {
  // There is no point to measure from until a pickup has stored one, and a food without a parent
  // has no place in content coordinates; both count as not near.
  if (!pet.mouth_point.is_object() || !food.parent()) return false;
  const auto at = food.parent()->local_to_content(food.x, food.y);
  return std::hypot(at.x - pet.mouth_point.value("x", 0.f), at.y - pet.mouth_point.value("y", 0.f)) < 50;
}

// Mended: taken when the food's middle is at the mouth; the 50 points that open the
// mouth also took a food let go on the pet's knees.
bool on_mouth(const lib_character::Character& pet, const Node& food) {
  const Json& m = pet.coords_mouth;
  const auto mouth = pet.local_to_content(m.value("x", 0.f), m.value("y", 0.f));
  const auto b = food.content_bounds();
  return std::hypot((b.xMin + b.xMax) / 2 - mouth.x, (b.yMin + b.yMax) / 2 - mouth.y) < 28;
}

// Sends an action only when the food crosses the 50 point limit. mouth_opened remembers the side
// it was on, so the many moves of one drag do not restart the pet's animation.
void mouth_follows(ReceptionRoom& room, lib_character::Character& pet, const Node& food) {
  const bool sofa = pet.current_state == "sofa";
  const bool close = near_mouth(pet, food);
  if (close && !pet.mouth_opened) {
    pet.mouth_opened = true;
    if (sofa) lib_stats::dispatchEvent({{"action", "hospital_s_eat_wait"}}, true);
    else lib_stats::dispatchEvent({{"action", "open_mouth"}});
  } else if (!close && pet.mouth_opened) {
    pet.mouth_opened = false;
    if (!(sofa && room.seat_pet(true))) lib_stats::dispatchEvent({{"action", "idle"}});
  }
}

}  // namespace hospital_reception
