// The brewing scene's constant tables (ingredient and mix colours, recipes,
// shelf items) and the small helpers its parts share: moving a node between
// groups, the spinning glow, and the drag and drop of the shelves' extras.
#include <algorithm>
#include <cmath>

#include "game/audio/sounds.hpp"
#include "game/core/settings.hpp"
#include "game/display/lib_easings.hpp"
#include "game/hospital/potion.hpp"
#include "platform/display/shapes.hpp"
#include "platform/display/stage.hpp"
#include "platform/log/log.hpp"

namespace hospital_potions {

namespace pd = platform::display;
using platform::anim::TransitionParams;

void debug(const std::string& message) {
  // The flag is read on every call, so a change to it takes effect at once.
  if (settings::flag("debug")) platform::log::debug("HOSPITAL_POTIONS", message);
}

namespace {

// Indexed from zero, while ingredients are numbered from 1; ingredient_color does the shift.
const Rgb kIngredients[5] = {{255, 240, 0}, {248, 89, 63}, {76, 205, 106}, {64, 160, 255}, {196, 1, 253}};

// A key is the ingredient numbers in rising order, as recipe_key writes them; a row keyed "21"
// would never be found.
struct KeyedColor {
  const char* key;
  Rgb c;
};
// Covers all ten pairs of the five ingredients, so two different ingredients always have a colour.
// Some pairs share one, such as "15", "23" and "35".
const KeyedColor kMix2[] = {{"12", {246, 140, 57}},  {"13", {210, 255, 2}},   {"14", {76, 205, 106}},
                            {"15", {213, 240, 249}}, {"23", {213, 240, 249}}, {"24", {196, 1, 253}},
                            {"25", {234, 6, 183}},   {"34", {69, 239, 209}},  {"35", {213, 240, 249}},
                            {"45", {125, 47, 255}}};
// Covers all ten triples, again with shared colours: "123" and "134" look the same.
const KeyedColor kMix3[] = {{"123", {245, 137, 61}},  {"124", {255, 53, 46}},   {"125", {90, 206, 39}},
                            {"134", {245, 137, 61}},  {"135", {90, 206, 39}},   {"145", {249, 119, 225}},
                            {"234", {0, 156, 248}},   {"235", {159, 193, 255}}, {"245", {249, 119, 225}},
                            {"345", {159, 193, 255}}};
// The ten triples lead to six results: four of them have two recipes each, while "stomach" and
// "heal" have one. Rows with the same result repeat its data, so a change to one must be made in
// its twin too.
const Recipe kRecipes[] = {
    {"123", "tail", "cone", 3, 4, {247, 147, 61}, 4, 61},     {"124", "stomach", "cone", 1, 1, {254, 57, 44}, 1, 62},
    {"125", "head", "cone", 2, 2, {101, 213, 27}, 2, 98},     {"134", "tail", "cone", 3, 4, {247, 147, 61}, 4, 61},
    {"135", "head", "cone", 2, 2, {101, 213, 27}, 2, 98},     {"145", "fever", "cone", 4, 3, {249, 130, 230}, 3, 63},
    {"234", "heal", "circle", 6, 6, {0, 172, 252}, 6, 52},    {"235", "eye", "cone", 5, 5, {168, 201, 255}, 5, 64},
    {"245", "fever", "cone", 4, 3, {249, 130, 230}, 3, 63},   {"345", "eye", "cone", 5, 5, {168, 201, 255}, 5, 64}};

// The array length is deduced, so rows can be added without touching this. It returns a pointer
// into the constant table, which the caller does not own, or null for an unknown key.
template <std::size_t N>
const Rgb* find_color(const KeyedColor (&table)[N], const std::string& key) {
  for (const auto& row : table)
    if (key == row.key) return &row.c;
  return nullptr;
}

// Order matters: Holder::new_item draws the left branch from the first four rows and the right
// branch from the last four. A row moved across the middle would hang its item on the wrong side.
const std::array<TreeItemDef, 8> kTree = {{{"mg_tree_item1.png", 30, 40, -62, 2.3f, -33.7f},
                                           {"mg_tree_item2.png", 27, 40, -62, 2.3f, -33.7f},
                                           {"mg_tree_item3.png", 35, 35, -62, 2.3f, -33.7f},
                                           {"mg_tree_item4.png", 28, 29, -62, 2.3f, -33.7f},
                                           {"mg_tree_item5.png", 24, 32, 20, 22, -39},
                                           {"mg_tree_item6.png", 27, 40, 20, 24, -42},
                                           {"mg_tree_item7.png", 36, 27, 20, 23, -34},
                                           {"mg_tree_item8.png", 28, 28, 20, 25, -40}}};
// Holder::new_item draws a row from 1 to 6 for this table and the plate's, with that range written
// out there. A change in the number of rows has to be made in both places.
const std::array<JarItemDef, 6> kJar = {{{"mg_jar_item1.png", 43.2f, 49.5f, 0, 18},
                                         {"mg_jar_item2.png", 47, 46, 0, 24},
                                         {"mg_jar_item3.png", 45.9f, 43.2f, 0, 28},
                                         {"mg_jar_item4.png", 51.3f, 32.4f, -30, 19},
                                         {"mg_jar_item5.png", 46, 43, 0, 21},
                                         {"mg_jar_item6.png", 54.9f, 34.2f, -15, 15}}};
const std::array<PlateItemDef, 6> kPlate = {
    {{"mg_plate_item1.png", 48, 35, 0, 0, 15, "mg_plate_shadow2.png", 43, 23, 0, 10, 1, 1, 0},
     {"mg_plate_item2.png", 58.5f, 27, 6, 0, 15, "mg_plate_shadow2.png", 42.14f, 22.54f, -6, 10, 1.05f, 0.75f, -1},
     {"mg_plate_item3.png", 49.5f, 36, 1, 0, 15, "mg_plate_shadow1.png", 50.35f, 18.9f, 0, 10.5f, 1, 1, 0},
     {"mg_plate_item4.png", 43, 41, 0, 0, 20, "mg_plate_shadow2.png", 43, 23, 0, 10, 1, 1, 0},
     {"mg_plate_item5.png", 58.5f, 36, 1, 0, 15, "mg_plate_shadow2.png", 47.3f, 23, 0, 12, 1, 0.7f, 0},
     {"mg_plate_item6.png", 36, 41, 0, -4, 15, "mg_plate_shadow2.png", 38.7f, 23, 0, 15, 1, 0.7f, 0}}};

}  // namespace

// Takes its own copy, so the caller's order survives the sort. Sorting must come first because
// std::unique drops only neighbouring repeats: {3, 1, 3} becomes "13", and an empty list gives an
// empty key. Numbers need to be single digits, or 1 and 2 would read like 12.
std::string recipe_key(std::vector<int> ingredients) {
  std::sort(ingredients.begin(), ingredients.end());
  ingredients.erase(std::unique(ingredients.begin(), ingredients.end()), ingredients.end());
  std::string key;
  for (int i : ingredients) key += std::to_string(i);
  return key;
}

const Rgb* ingredient_color(int ingredient) {
  // Anything outside 1 to 5 gives null instead of reading past the table.
  return ingredient >= 1 && ingredient <= 5 ? &kIngredients[ingredient - 1] : nullptr;
}
// Finds pairs only; a key with one or three digits gives null here.
const Rgb* mix2_color(const std::string& key) { return find_color(kMix2, key); }
const Rgb* mix3_color(const std::string& key) { return find_color(kMix3, key); }

// Null means that the key is no finished recipe, as with "12"; callers have to test for it.
const Recipe* potion_recipe(const std::string& key) {
  for (const auto& r : kRecipes)
    if (key == r.key) return &r;
  return nullptr;
}

// Scales 0..255 to 0..1 and adds full opacity: {255, 240, 0} becomes about {1, 0.94, 0, 1}.
std::array<float, 4> unit(const Rgb& c) { return {c[0] / 255.f, c[1] / 255.f, c[2] / 255.f, 1.f}; }

const std::array<TreeItemDef, 8>& tree_items_def() { return kTree; }
const std::array<JarItemDef, 6>& jar_items_def() { return kJar; }
const std::array<PlateItemDef, 6>& plate_items_def() { return kPlate; }

// --- helpers --------------------------------------------------------------------------------------

void move_to_group(const NodePtr& object, const NodePtr& group) {
  if (!object || !group) return;
  pd::Vec2 screen{object->x, object->y};
  // The screen position has to be taken while the object is still in its old parent. Without a
  // parent, its own x and y serve as screen coordinates.
  if (auto* p = object->parent()) screen = p->local_to_content(object->x, object->y);
  // Only the position is carried over; rotation and scale stay as they are, so groups with
  // different scales would change the object's size on screen.
  const auto local = group->content_to_local(screen.x, screen.y);
  group->insert(object);
  object->x = local.x;
  object->y = local.y;
}

void Shine::start(bool on) {
  // Comes before the checks, so start(false) stops the glow at its present angle and a second
  // start(true) does not add another spin.
  cancel_transition("spin");
  if (!on || !items || !items->count("shine")) return;
  auto img = (*items)["shine"];
  TransitionParams t;
  t.time = time;
  t.props = {{"rotation", dir < 0 ? -360.0 : 360.0}};
  std::weak_ptr<Shine> w = std::static_pointer_cast<Shine>(shared_from_this());
  // The tween's target is a fixed angle, not an added turn, so on_complete puts the image back to
  // this one. Otherwise the next round would run from 360 to 360 and stand still. From a start of
  // 0 the step back cannot be seen.
  const float from = img->rotation;
  t.on_complete = [w, from](const auto&) {
    auto s = w.lock();
    if (!s || !s->items || !s->items->count("shine")) return;
    (*s->items)["shine"]->rotation = from;
    s->start(true);
  };
  add_transition("spin", img, t);
}

std::shared_ptr<Shine> new_shine(const ShineParams& p) {
  auto s = std::make_shared<Shine>();
  s->name = "shine";
  s->dir = p.dir;
  s->time = p.time;
  auto img = pd::new_image(s.get(), "images/effects/shine.png", 179 * p.scale, 179 * p.scale);
  img->blend = pd::BlendMode::Add;
  img->alpha = 0.2f;
  (*s->items)["shine"] = img;
  s->x = p.x;
  s->y = p.y;
  if (p.group) p.group->insert(s);
  // Must follow the storing of the image under "shine", without which start returns at once.
  s->start(true);
  return s;
}

void follow_touch(const std::shared_ptr<ShelfItem>& item) {
  // Ends the chain of timers set below: once the touch is over or the item is gone, no further
  // step is scheduled.
  if (!item || !item->isFocus) return;
  const float tx = item->t_start_x + (item->e_x - item->e_start_x) + item->x_offset;
  const float ty = item->t_start_y + (item->e_y - item->e_start_y) + item->y_offset;
  // Covers a fifth of the remaining way per call, which makes the item trail the finger softly.
  // From 100 towards 200 it goes to 120, then 136.
  item->x += (tx - item->x) * 0.2f;
  item->y += (ty - item->y) * 0.2f;
  auto scene = current_potion_scene();
  if (!scene) return;
  std::weak_ptr<ShelfItem> w = item;
  // Schedules the next step, so the item keeps closing in even while the finger rests. The weak
  // pointer may come back null, which the first check handles.
  scene->add_timer("fix_coords", 0, [w](platform::anim::TimerEvent&) { follow_touch(w.lock()); });
}

void Shelf::set_touch_offset(const std::shared_ptr<ShelfItem>& item, bool mode, std::optional<float> anchor_y,
                 std::function<void()> done) {
  if (!item) return;
  const std::string name = "lift_" + item->name;
  // Any earlier lift is dropped first, and its `done` does not run. With mode false that is all
  // that happens: the offsets keep their last values.
  cancel_transition(name);
  lifts.erase(name);
  if (!mode || !transitions) return;
  // The offsets (and the picture's vertical anchor, when one is given) ride on
  // a plain record; each frame of the lift steps the drag.
  auto rec = std::make_shared<platform::anim::Fields>();
  // Starts from the present offsets, so a lift begun partway does not jump.
  rec->values = {{"x", item->x_offset}, {"y", item->y_offset}};
  const bool anchored = anchor_y && item->picture;
  if (anchored) rec->values["anchor_y"] = item->picture->anchorY;
  // Holds the record for as long as the lift lasts, since `apply` refers to it only weakly.
  lifts[name] = rec;
  TransitionParams t;
  t.time = 200;
  std::weak_ptr<ShelfItem> wi = item;
  std::weak_ptr<platform::anim::Fields> wr = rec;
  auto apply = [wi, wr] {
    auto i = wi.lock();
    auto r = wr.lock();
    if (!i || !r) return;
    i->x_offset = static_cast<float>(r->values["x"]);
    i->y_offset = static_cast<float>(r->values["y"]);
    if (auto a = r->values.find("anchor_y"); a != r->values.end() && i->picture)
      i->picture->anchorY = static_cast<float>(a->second);
    follow_touch(i);
  };
  // The easing serves as a hook for each frame: it calls `apply`, which copies the record into the
  // item and moves it one step.
  t.easing = lib_easings::withEnterFrame([apply](double) { apply(); }, std::string("inOutSine"));
  t.props = {{"x", item->touch_offset_x}, {"y", item->touch_offset_y}};
  if (anchored) t.props.push_back({"anchor_y", *anchor_y});
  // The last values are applied before `done`, because the jar's callback reads the offsets to
  // work out its new start position.
  t.on_complete = [apply, done](const auto&) {
    apply();
    if (done) done();
  };
  (*transitions)[name] = platform::anim::transitions().to(rec, t);
}

bool over_pot(const CookingDevice& device, float sx, float sy) {
  auto pot = device.pot();
  if (!pot) return false;
  // The target is a point 100 above the pot's origin, with a box of 60 by 100 around it, edges
  // excluded. With the centre at x = 300, 329 is a hit and 330 is not.
  const auto p = pot->local_to_content(0, -100);
  return std::abs(sx - p.x) < 30 && std::abs(sy - p.y) < 50;
}

void drop_bg_item(Shelf& shelf, const std::shared_ptr<ShelfItem>& item, bool released, double delay) {
  if (!item) return;
  auto scene = shelf.scene.lock();
  auto device = scene ? scene->device() : nullptr;
  if (!released) {
    const auto at = item->parent() ? item->parent()->local_to_content(item->x, item->y) : pd::Vec2{item->x, item->y};
    // The release below relies on this stored answer and does not test the position again.
    item->drop_in_pot = device && over_pot(*device, at.x, at.y);
    return;
  }
  // Set before the fall or the splash begins, so that touch refuses the item from now on.
  item->released = true;
  item->touchable = false;
  if (item->listener) item->remove_listener(item->listener);
  item->listener = 0;
  std::weak_ptr<Shelf> ws = std::static_pointer_cast<Shelf>(shelf.shared_from_this());
  // Copied out because the callbacks run later, when the item may no longer exist.
  const std::string side = item->side, type = item->type, key = item->name;
  auto renew = [ws, side, key, delay] {
    auto s = ws.lock();
    if (!s) return;
    // The wait begins when `renew` is called, after the splash or the fall, not at the release.
    s->add_timer("delay_new_item_" + key, delay, [ws, side](platform::anim::TimerEvent&) {
      if (auto s2 = ws.lock()) s2->new_item(side);
    });
  };
  auto* snd = sounds::manager();
  // An item over a pot that is not accepting extras takes the path below and falls like any other
  // miss.
  if (item->drop_in_pot && device && device->accepts_bg_items && device->pot()) {
    device->pot()->handle_dropped_item(item, [type, renew] {
      if (auto* m = sounds::manager()) m->play_sound(type + "_item_use");
      renew();
    });
    return;
  }
  if (snd) snd->play_sound(type + "_item_drop");
  const auto& m = pd::stage().metrics();
  const float screen_y = item->parent() ? item->parent()->local_to_content(item->x, item->y).y : item->y;
  // The way from the item to the bottom of the visible screen, plus 50 to take it out of sight. On
  // a height of 480 with the origin at 0, an item at 300 falls 230.
  const float fall = m.actualContentHeight - (screen_y - m.screenOriginY) + 50;
  TransitionParams t;
  // One millisecond per unit of fall, and at least 1 in case the item is already below the edge.
  t.time = std::max(1.f, fall);
  t.easing = "inSine";
  t.props = {{"y", item->y + fall}};
  t.on_complete = [renew](const auto&) { renew(); };
  shelf.add_transition("drop_" + key, item, t);
}

}  // namespace hospital_potions
