/*
 * Builds a decorated Christmas tree from a catalogue and a saved file, lets decorations be hung,
 * replaced and cleared, and writes the result back. Saved entries are checked against the
 * catalogue, turned into pictures carrying their category and 1-based item index in `fields`, and
 * put in the layer named by the item's group; saving reads those same fields and layers again.
 * Each picture is also registered by name in `items`. Lights get a separate glow picture in
 * `light_shine`, whose `state` field decides whether the animation may touch it. The layers must
 * be added before anything is hung, and the lights hung before their glows start.
 */
#include "game/ui/christmas_tree.hpp"

#include <algorithm>
#include <cmath>

#include "game/core/settings.hpp"
#include "game/core/utils.hpp"
#include "game/display/host.hpp"
#include "game/state/state_env.hpp"
#include "platform/display/shapes.hpp"

namespace christmas_tree {

namespace pd = platform::display;
using platform::math::Point;

namespace {

const std::string kDir = "images/christmas_tree/";
// Built from `kDir`, so it has to stay below it: globals of one source file are initialised in the
// order they are written.
const std::string kDecor = kDir + "decorations/";
// Every `group` in the catalogue has to be one of these names, because pictures are inserted
// through `layer(item->group)` without a null check.
const char* const kLayers[] = {"back", "pot_group", "tree_group", "garland", "pearl", "other", "light", "light_shine"};

void debug(const std::string& m) { display_host::debug("CHRISTMAS_TREE", m); }

// Free decorations of one picture: `count` items "chr_<stem>_<i>", locked
// from `locked_from` on.
std::vector<DecorationItem> free_items(const std::string& stem, int count, int locked_from, const std::string& group,
                                       float size, float off_y = 0) {
  // `i` counts from 1, so `locked_from` is the first locked number: 8 items with `locked_from` 4
  // leave 1 to 3 free and lock 4 to 8. Icon and hung picture share one image and one size.
  std::vector<DecorationItem> out;
  for (int i = 1; i <= count; ++i) {
    const std::string img = "chr_" + stem + "_" + std::to_string(i);
    out.push_back({img, size, size, img, size, size, i >= locked_from, group, off_y});
  }
  return out;
}

// Whole-tree overlays: an icon of their own and a picture the tree's size.
std::vector<DecorationItem> single_items(const std::string& stem, int count, int locked_from, const std::string& group,
                                         float w, float h) {
  // Unlike the free decorations, icon and hung picture are two different images: the icon is a
  // fixed 38 by 38 while the overlay takes `w` by `h`.
  std::vector<DecorationItem> out;
  for (int i = 1; i <= count; ++i)
    out.push_back({"chr_icon_" + stem + "_" + std::to_string(i), 38, 38, "chr_" + stem + "_" + std::to_string(i), w, h,
                   i >= locked_from, group, 0});
  return out;
}

// Accepts a number or a string that is a number to its last character: "0" gives 0, while "50%"
// stops after two of three characters and gives 1. Missing, malformed and other values also give
// 1, so a broken setting leaves the locks in place.
double price_factor(const Json& v) {
  if (v.is_number()) return v.get<double>();
  if (v.is_string()) {
    try {
      std::size_t used = 0;
      const std::string s = v.get<std::string>();
      const double d = std::stod(s, &used);
      if (used == s.size()) return d;
    } catch (...) {
    }
  }
  return 1;
}

// The order of the checks matters: `value` throws on anything but an object, and the category must
// be a string before it is looked up. A missing `item_index` becomes null, which `find_item`
// refuses. On failure `why` holds the end of a log sentence; on success it is left untouched.
bool placement_ok(const Json& e, std::string& why) {
  if (!e.is_object()) return why = "is no record", false;
  if (!e.contains("category_name") || !e["category_name"].is_string()) return why = "names no category", false;
  if (!tree_decorations_def().count(e["category_name"].get<std::string>())) return why = "names no category", false;
  if (!find_item(e["category_name"].get<std::string>(), e.value("item_index", Json())))
    return why = "names no item of the catalogue", false;
  if (!e.value("pos_x", Json()).is_number() || !e.value("pos_y", Json()).is_number())
    return why = "has no position", false;
  return true;
}

}  // namespace

// Gives the categories a fixed order, which the catalogue cannot do since its map sorts by name.
// Each name here is also a key of `build_catalogue`; keep the two in step when adding one.
const std::vector<std::string>& categories() {
  static const std::vector<std::string> c = {"tree",  "pot",   "ball",  "romb", "point",  "star",  "light", "garland",
                                             "pearl", "candy", "stick", "sock", "ribbon", "flake", "gift"};
  return c;
}

// An item's place in its vector, counted from 1, is the index stored in the saved tree. Reordering
// or inserting items would therefore change what existing saves show; append new ones at the end.
std::map<std::string, std::vector<DecorationItem>> build_catalogue(const Json& factor) {
  std::map<std::string, std::vector<DecorationItem>> c;
  for (int i = 1; i <= 6; ++i) {
    const std::string n = std::to_string(i);
    c["tree"].push_back({"chr_icon_tree_" + n, 38, 38, "chr_tree_" + n, 189, 246, i >= 2, "tree_group", 0});
    c["pot"].push_back({"chr_icon_pot_" + n, 38, 38, "chr_pot_" + n, 41, 36, i >= 2, "pot_group", 0});
  }
  // The balls are listed in their own order, so position and picture number differ: index 2 is
  // chr_ball_4 and index 4, the first locked one, is chr_ball_5.
  const int balls[] = {1, 4, 6, 5, 7, 2, 3, 8, 9, 10, 11, 12, 13, 14};
  for (int i = 0; i < 14; ++i) {
    const std::string img = "chr_ball_" + std::to_string(balls[i]);
    c["ball"].push_back({img, 38, 38, img, 38, 38, i + 1 >= 4, "other", 0});
  }
  c["romb"] = free_items("romb", 8, 4, "other", 34);
  c["point"] = free_items("point", 6, 4, "other", 30);
  c["star"] = free_items("star", 6, 3, "other", 38, 2);
  c["light"] = free_items("light", 6, 3, "light", 26);
  c["garland"] = single_items("garland", 4, 2, "garland", 189, 246);
  c["pearl"] = single_items("pearl", 4, 2, "pearl", 189, 246);
  c["candy"] = free_items("candy", 6, 3, "other", 38, 3);
  c["stick"] = free_items("stick", 4, 3, "other", 38, 3);
  c["sock"] = free_items("sock", 4, 3, "other", 38, 3);
  c["ribbon"] = free_items("ribbon", 4, 3, "other", 38);
  c["flake"] = free_items("flake", 6, 3, "other", 34);
  c["gift"] = free_items("gift", 6, 3, "other", 38, 2);
  // A factor of exactly 0 makes everything free, so the locks set above are lifted in one pass
  // over the finished catalogue.
  if (price_factor(factor) == 0)
    for (auto& [name, items] : c)
      for (auto& item : items) item.locked = false;
  return c;
}

// The setting is read once, at the first call; a later change has no effect while the program
// runs. As the map is never rebuilt, pointers into it from `find_item` stay valid.
const std::map<std::string, std::vector<DecorationItem>>& tree_decorations_def() {
  static const auto c = [] {
    const Json* v = settings::get("christmas_price_factor");
    return build_catalogue(v ? *v : Json());
  }();
  return c;
}

// Indexes are 1-based: 1 gives the first element, while 0 and size + 1 give null. Null also
// answers an unknown category and any value not stored as an integer, such as 2.0 or "2", so
// callers can pass raw saved values.
const DecorationItem* find_item(const std::string& category, const Json& index) {
  const auto& c = tree_decorations_def();
  auto it = c.find(category);
  if (it == c.end() || !index.is_number_integer()) return nullptr;
  const long long i = index.get<long long>();
  if (i < 1 || i > static_cast<long long>(it->second.size())) return nullptr;
  return &it->second[static_cast<std::size_t>(i - 1)];
}

// Points are in the tree's own coordinates, with negative y upwards. The last point repeats the
// first, which closes the shape when it is drawn as a line.
const std::vector<Point>& drop_outline() {
  static const std::vector<Point> p = {
      {10, -285},  {34, -215},  {66, -200},   {56, -174},  {80, -162},   {89, -128},  {62, -120},
      {95, -100},  {87, -77},   {115, -40},   {95, 28},    {-95, 28},    {-115, -40}, {-103, -64},
      {-82, -80},  {-93, -110}, {-61, -126},  {-87, -130}, {-82, -157},  {-54, -170}, {-72, -175},
      {-70, -198}, {-41, -213}, {-10, -285},  {10, -285}};
  return p;
}

// Returns a picture without a parent, so the caller has to insert it in a layer, or null when the
// catalogue has no such item. `category_name` and `item_index` must be set here: `save_tree`
// writes them and `lights_shine` recognises a light by them.
NodePtr new_decoration(const std::string& category, int index, bool icon) {
  const DecorationItem* item = find_item(category, index);
  if (!item) return nullptr;
  auto img = pd::new_image(nullptr, kDecor + (icon ? item->icon : item->out_img) + ".png", icon ? item->icon_w : item->out_w,
                           icon ? item->icon_h : item->out_h);
  img->remove_self();
  img->fields["category_name"] = category;
  img->fields["item_index"] = index;
  return img;
}

// Always answers an object, empty when the file is missing, unreadable or of another type. The
// caller relies on this, because it reads keys with `value`, which throws on other types.
Json load_tree() {
  if (!utils::fileExists(kTreeFile)) {
    debug("no christmas tree file found, load new");
    return Json::object();
  }
  auto t = utils::loadTable(kTreeFile);
  if (!t || !t->is_object()) {
    debug("christmas tree file cannot be read; the plain tree is used");
    return Json::object();
  }
  debug("loaded christmas tree data file");
  return *t;
}

// Null both for an unknown name and when the tree has no layer map.
NodePtr TreeObject::layer(const std::string& name) const {
  if (!layers) return nullptr;
  auto it = layers->find(name);
  return it == layers->end() ? nullptr : it->second;
}

// Searches by the picture itself, not by its name, and drops only the entry in `items`; the
// picture stays in its layer until the caller removes it. Returning right after the erase matters,
// since the iterator is no longer valid.
void TreeObject::forget(const NodePtr& decoration) {
  if (!items || !decoration) return;
  for (auto it = items->begin(); it != items->end(); ++it)
    if (it->second == decoration) {
      items->erase(it);
      return;
    }
}

std::size_t TreeObject::light_count() const {
  auto l = layer("light");
  return l ? l->num_children() : 0;
}

// Without a listener the same tree is built for display only: its decorations get neither touch
// handling nor a `parent_name`. Damaged parts of the save are logged and skipped one by one, so
// one bad entry does not cost the rest of the tree.
TreePtr new_christmas_tree(pd::TouchListener listener) {
  auto t = std::make_shared<TreeObject>();
  t->name = "christmas_tree";
  t->listener = std::move(listener);
  for (const char* l : kLayers) t->add_layer(l);
  const Json data = load_tree();
  // The type is tested before the value is read, so a missing or non-boolean state means lights
  // off instead of an exception.
  t->lights_state = data.value("lights_state", Json()).is_boolean() && data["lights_state"].get<bool>();
  const Json mode = data.value("lights_mode", Json());
  if (mode.is_number_integer() && mode.get<int>() >= 1 && mode.get<int>() <= 3) t->lights_mode = mode.get<int>();
  else if (!mode.is_null()) debug("lights_mode " + mode.dump() + " is no pattern; pattern 1 is used");

  // With `fallback` the answer always has a value, item 1 at worst, which is why the pot and tree
  // calls below may dereference it directly. Without it, an absent or unknown index means that
  // overlay is not hung.
  auto index_of = [&](const char* key, const std::string& category, bool fallback) -> std::optional<int> {
    const Json v = data.value(key, Json());
    if (v.is_null()) return fallback ? std::optional<int>(1) : std::nullopt;
    if (find_item(category, v)) return v.get<int>();
    debug(std::string(key) + " " + v.dump() + " names no " + category + "; " + (fallback ? "item 1 is used" : "left out"));
    return fallback ? std::optional<int>(1) : std::nullopt;
  };
  t->add_unique_decoration("pot", *index_of("pot_index", "pot", true), {});
  t->add_unique_decoration("tree", *index_of("tree_index", "tree", true), {});
  for (const char* cat : {"garland", "pearl"})
    if (auto i = index_of((std::string(cat) + "_index").c_str(), cat, false))
      if (auto pic = t->add_unique_decoration(cat, *i, t->listener); pic && t->listener) pic->fields["parent_name"] = "tree";

  for (const char* key : {"others", "lights"}) {
    const Json list = data.value(key, Json());
    if (list.is_null()) continue;
    if (!list.is_array()) {
      debug(std::string(key) + " is no list; left out");
      continue;
    }
    // This only goes into the picture's name; the layer it is inserted in comes from the catalogue
    // item's group.
    const std::string layer_name = std::string(key) == "others" ? "other" : "light";
    for (std::size_t i = 0; i < list.size(); ++i) {
      const Json& e = list[i];
      std::string why;
      if (!placement_ok(e, why)) {
        debug(std::string(key) + " entry " + std::to_string(i + 1) + " " + why + "; left out");
        continue;
      }
      const std::string cat = e["category_name"].get<std::string>();
      const int index = e["item_index"].get<int>();
      const DecorationItem* item = find_item(cat, index);
      // Mended: a whole-tree overlay has its one place and is read from its own key; listed among the
      // free decorations it would hang a second time.
      if (item->single()) {
        debug(std::string(key) + " entry " + std::to_string(i + 1) + " (" + cat + ") is no free decoration; left out");
        continue;
      }
      auto pic = new_decoration(cat, index);
      // The number is the entry's position in the saved list, skipped entries included: if entry 2
      // of "others" is refused, the third still becomes loaded_other_3. Names stay unique, as
      // `items` needs.
      const std::string name = "loaded_" + layer_name + "_" + std::to_string(i + 1);
      pic->name = name;
      pic->fields["name"] = name;
      pic->x = e["pos_x"].get<float>();
      pic->y = e["pos_y"].get<float>();
      const Json flip = e.value("flip", Json(1));
      if (flip == -1) pic->xScale = -1;
      else if (flip != 1) debug(name + " flip " + flip.dump() + " is neither 1 nor -1; shown unmirrored");
      if (t->listener) {
        pic->fields["parent_name"] = "tree";
        pic->add_touch_listener(t->listener);
      }
      t->layer(item->group)->insert(pic);
      (*t->items)[name] = pic;
    }
  }
  auto shadow = pd::new_image(t->layer("back").get(), kDir + "chr_tree_shadow.png", 188, 73);
  shadow->y = 12;
  shadow->alpha = 0.75f;
  shadow->name = "tree_shadow";
  (*t->items)["shadow"] = shadow;
  // Comes last because glows are made from the lights already hanging in their layer.
  if (t->lights_state) t->lights_controller(true);
  return t;
}

// One picture per category: the category is the key in `items`, so the earlier one is destroyed
// before the new one is registered. The catalogue check comes first, so an unknown index leaves
// the present picture hanging. Tree and pot ignore `touch`.
NodePtr TreeObject::add_unique_decoration(const std::string& category, int index, pd::TouchListener touch) {
  const DecorationItem* item = find_item(category, index);
  if (!item) {
    debug(category + " " + std::to_string(index) + " is not in the catalogue");
    return nullptr;
  }
  destroy_item(category);
  auto pic = new_decoration(category, index);
  pic->name = category;
  pic->fields["name"] = category;
  if (category != "pot") pic->y = kTreeY;
  if (category != "tree" && category != "pot" && touch) pic->add_touch_listener(std::move(touch));
  layer(item->group)->insert(pic);
  (*items)[category] = pic;
  return pic;
}

// Tree, pot and shadow stay. The children are copied first because `remove_self` changes the list
// being walked. Each light's glow goes with it, as it lives in another layer and would otherwise
// remain shining.
void TreeObject::remove_all_items() {
  destroy_item("garland");
  destroy_item("pearl");
  for (const char* l : {"other", "light"}) {
    auto layer_node = layer(l);
    for (const auto& pic : std::vector<NodePtr>(layer_node->children())) {
      if (std::string(l) == "light") lights_shine("remove", pic);
      forget(pic);
      pic->remove_self();
    }
  }
}

// Free decorations are taken from the layers' children in order, so loading hangs them in the same
// order again. A picture that is in neither layer at this moment is not saved. Empty lists and
// absent overlays are left out, which the loader reads as nothing to hang.
void TreeObject::save_tree() {
  Json out = {{"lights_state", lights_state}, {"lights_mode", lights_mode}};
  auto index_of = [&](const char* key) -> Json {
    auto it = items->find(key);
    return it == items->end() ? Json() : it->second->fields.value("item_index", Json());
  };
  out["tree_index"] = index_of("tree").is_null() ? Json(1) : index_of("tree");
  out["pot_index"] = index_of("pot").is_null() ? Json(1) : index_of("pot");
  if (!index_of("garland").is_null()) out["garland_index"] = index_of("garland");
  if (!index_of("pearl").is_null()) out["pearl_index"] = index_of("pearl");
  for (const auto& [key, layer_name] : {std::pair{"others", "other"}, std::pair{"lights", "light"}}) {
    Json list = Json::array();
    for (const auto& pic : layer(layer_name)->children())
      list.push_back({{"category_name", pic->fields.value("category_name", "")},
                      {"item_index", pic->fields.value("item_index", 1)},
                      {"pos_x", pic->x},
                      {"pos_y", pic->y},
                      {"flip", pic->xScale < 0 ? -1 : 1}});
    if (!list.empty()) out[key] = list;
  }
  if (!utils::saveTable(out, kTreeFile)) debug("christmas tree file cannot be written; the last one stays");
  else debug("saved christmas tree file");
}

// Stores the outline in content coordinates as the tree stands now. Call it again after the tree
// is moved or scaled, or `in_drop_area` goes on testing the old place.
void TreeObject::add_tree_polygon(bool show_outline) {
  polygon.clear();
  for (const Point& p : drop_outline()) {
    const pd::Vec2 c = local_to_content(static_cast<float>(p.x), static_cast<float>(p.y));
    polygon.push_back({c.x, c.y});
  }
  if (show_outline) {
    auto line = std::make_shared<pd::Line>();
    for (const Point& p : drop_outline()) line->append(static_cast<float>(p.x), static_cast<float>(p.y));
    line->strokeWidth = 2;
    line->name = "tree_outline";
    layer("light_shine")->insert(line);
  }
}

bool TreeObject::in_drop_area(float cx, float cy) const {
  return platform::math::point_in_polygon({cx, cy}, polygon);
}

// Only glows carry a `state` field, which keeps the outline drawn in the same layer out of the
// animation.
std::vector<NodePtr> TreeObject::glows() const {
  auto l = layer("light_shine");
  std::vector<NodePtr> out;
  if (l)
    for (const auto& g : l->children())
      if (g->fields.contains("state")) out.push_back(g);
  return out;
}

// The glow is found under the light's name plus "_shine", for example loaded_light_2_shine. "show"
// makes or reuses it and moves it to the light, "hide" keeps it but bars the animation from it,
// and "remove" destroys it. Decorations other than lights are ignored.
void TreeObject::lights_shine(const std::string& action, const NodePtr& deco) {
  if (!deco || deco->fields.value("category_name", "") != "light" || !items) return;
  const std::string key = deco->fields.value("name", deco->name) + "_shine";
  auto it = items->find(key);
  NodePtr glow = it == items->end() ? nullptr : it->second;
  if (action == "show") {
    if (!lights_state) return;
    if (!glow) {
      glow = pd::new_image(layer("light_shine").get(),
                           kDecor + "chr_light_shine_" + std::to_string(deco->fields.value("item_index", 1)) + ".png", 38, 38);
      glow->blend = pd::BlendMode::Add;
      // The name has to equal the key in `items`, because fades and timers are stored under names
      // derived from it.
      glow->name = key;
      (*items)[key] = glow;
    }
    // Light and glow sit in different layers, so the position goes through content coordinates to
    // land on the same spot.
    const pd::Vec2 at = deco->local_to_content(0, 0);
    const pd::Vec2 here = layer("light_shine")->content_to_local(at.x, at.y);
    glow->x = here.x;
    glow->y = here.y;
    glow->fields["state"] = "shown";
    glow->isVisible = true;
  } else if (glow && action == "hide") {
    remove_shine_animations(glow);
    glow->fields["state"] = "hidden";
  } else if (glow && action == "remove") {
    // Stops the fade and timer while the glow still exists, since they are found by its name.
    remove_shine_animations(glow);
    destroy_item(key);
  }
}

// Leaves the glow invisible but at full alpha, so a caller that wants it lit only has to set
// `isVisible`. Clearing `cycling` lets pattern 3 start a new cycle for it.
void TreeObject::remove_shine_animations(const NodePtr& glow) {
  cancel_transition(glow->name + "_fade");
  cancel_timer(glow->name + "_cycle");
  glow->fields.erase("cycling");
  glow->isVisible = false;
  glow->alpha = 1;
}

// Glows have to exist before the animator runs, as it only works on those already in the layer.
// Switching off keeps them, merely stopped and invisible.
void TreeObject::lights_controller(bool on) {
  if (on)
    for (const auto& pic : std::vector<NodePtr>(layer("light")->children())) lights_shine("show", pic);
  lights_animator(on);
}

void TreeObject::set_lights_state(std::optional<bool> on) {
  if (!on || *on == lights_state) return;
  // Set before the controller runs, because "show" does nothing while `lights_state` is false.
  lights_state = *on;
  lights_controller(*on);
}

void TreeObject::set_lights_mode(std::optional<int> mode) {
  if (!mode || *mode == lights_mode) return;
  if (*mode < 1 || *mode > 3) {
    debug("lights mode " + std::to_string(*mode) + " is no pattern; kept " + std::to_string(lights_mode));
    return;
  }
  lights_mode = *mode;
  lights_animator(true);
}

// A glow is a plain picture with no timers of its own: its fade and cycle are kept on the
// tree under the glow's name, and end with the glow (remove_shine_animations) or the tree.
void TreeObject::blink_cycle(const NodePtr& glow) {
  // The timer starts together with the fade: out in 75, next step after 250 to 500, so the glow is
  // dark for 175 to 425. It then fades in over 75 and waits 500 to 750 before the next round. The
  // callbacks hold weak pointers, since the tree keeps its own timers and strong ones would keep
  // it alive.
  glow->fields["cycling"] = true;
  std::weak_ptr<pd::Node> wg = glow;
  std::weak_ptr<TreeObject> self = std::static_pointer_cast<TreeObject>(shared_from_this());
  platform::anim::TransitionParams out;
  out.time = 75;
  out.props = {{"alpha", 0}};
  add_transition(glow->name + "_fade", glow, out);
  add_timer(glow->name + "_cycle", state_env::random_int(250, 500), [self, wg](platform::anim::TimerEvent&) {
    auto t = self.lock();
    auto g = wg.lock();
    if (!t || !g || !t->items) return;
    platform::anim::TransitionParams in;
    in.time = 75;
    in.props = {{"alpha", 1}};
    t->add_transition(g->name + "_fade", g, in);
    t->add_timer(g->name + "_cycle", state_env::random_int(500, 750), [self, wg](platform::anim::TimerEvent&) {
      auto t2 = self.lock();
      auto g2 = wg.lock();
      // A glow hidden in the meantime ends its cycle here instead of fading on.
      if (t2 && g2 && t2->items && g2->fields.value("state", "") != "hidden") t2->blink_cycle(g2);
    });
  });
}

// Restarts from a clean state: the running pattern timer and every glow's fade and cycle are
// cancelled first, so two patterns never overlap. Called with false it stops there, leaving all
// glows dark.
void TreeObject::lights_animator(bool on) {
  cancel_timer("light_anim");
  for (const auto& g : glows()) {
    remove_shine_animations(g);
    // Mended: a glow hidden while its light is carried stays hidden until it is dropped.
    if (on && g->fields.value("state", "") != "hidden") g->isVisible = true;
  }
  if (!on) return;
  std::weak_ptr<TreeObject> self = std::static_pointer_cast<TreeObject>(shared_from_this());
  auto pattern = [self](platform::anim::TimerEvent&) {
    auto t = self.lock();
    if (!t || !t->items) return;
    for (const auto& g : t->glows()) {
      if (g->fields.value("state", "") == "hidden") continue;
      std::weak_ptr<pd::Node> wg = g;
      platform::anim::TransitionParams p;
      // Pattern 1 moves all glows together: 2000 out and 2000 back, which leaves 2000 at full
      // light before the next tick at 6000.
      if (t->lights_mode == 1) {
        p.time = 2000;
        p.props = {{"alpha", 0}};
        p.on_complete = [self, wg](const auto&) {
          auto t2 = self.lock();
          auto g2 = wg.lock();
          if (!t2 || !g2 || !t2->items) return;
          platform::anim::TransitionParams back;
          back.time = 2000;
          back.props = {{"alpha", 1}};
          t2->add_transition(g2->name + "_fade", g2, back);
        };
        t->add_transition(g->name + "_fade", g, p);
      } else if (t->lights_mode == 2) {
        // Each glow is drawn on its own at every tick, with an even chance of going to full or to
        // dark; one that draws its present value does not change.
        p.time = 125;
        p.props = {{"alpha", state_env::random_int(1, 2) == 1 ? 1 : 0}};
        t->add_transition(g->name + "_fade", g, p);
      } else if (!g->fields.value("cycling", false)) {
        // Pattern 3 only starts cycles, which then renew themselves in `blink_cycle`. The flag
        // stops later ticks from starting a second one, so they pick up just the glows shown
        // since. The random delay up to 500 keeps the glows out of step.
        g->fields["cycling"] = true;
        t->add_timer(g->name + "_cycle", state_env::random_int(0, 500), [self, wg](platform::anim::TimerEvent&) {
          auto t2 = self.lock();
          auto g2 = wg.lock();
          if (t2 && g2 && t2->items) t2->blink_cycle(g2);
        });
      }
    }
  };
  // The interval is fixed here while the callback reads `lights_mode` at each tick, so a change of
  // mode has to come through this method again to get its own interval.
  const double every = lights_mode == 1 ? 6000 : lights_mode == 2 ? 850 : 2500;
  // Patterns 1 and 3 begin at once; pattern 2 leaves the glows fully lit until its first tick at
  // 850.
  if (lights_mode != 2) {
    platform::anim::TimerEvent first;
    pattern(first);
  }
  add_timer("light_anim", every, pattern, 0);
}

}  // namespace christmas_tree
