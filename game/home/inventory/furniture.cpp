// Generic furniture: a catalog variant's pictures, its doors and drawers,
// and the "nosing" a part sends when it opens.
#include "game/audio/sounds.hpp"
#include "game/state/home_lib_inventory_def.hpp"
#include "game/home/inventory/home_lib_inventory.hpp"
#include "game/kit/kit.hpp"
#include "platform/input/touch.hpp"

namespace home_lib_inventory {

namespace {

using kit::play;

// While its layer is hidden, a closed door still takes the taps that close it again.
void keep_touchable(Node& layer) {
  // Only the layer and its direct children are marked, so the pictures have to be in the layer
  // before this is called.
  layer.isHitTestable = true;
  for (auto& c : layer.children()) c->isHitTestable = true;
}

std::shared_ptr<FurniturePart> new_part(const Json& data, bool drawer, const FurnitureParams& fp) {
  auto part = std::make_shared<FurniturePart>();
  part->data = data;
  part->is_drawer = drawer;
  part->sound_open = fp.sound_open;
  part->sound_close = fp.sound_close;
  auto closed = part->add_layer("closed");
  auto opened = part->add_layer("opened");
  if (auto img = new_def_image(data.value("closed", Json()), closed.get())) (*part->items)["closed"] = img;
  // A drawer's front goes into the opened layer after the opened picture and so lies over it; both
  // appear and vanish together.
  if (drawer) {
    if (auto img = new_def_image(data.value("opened", Json()), opened.get())) (*part->items)["opened"] = img;
    if (data.contains("front"))
      if (auto img = new_def_image(data["front"], opened.get())) (*part->items)["front"] = img;
  } else {
    if (auto img = new_def_image(data.value("opened", Json()), opened.get())) {
      (*part->items)["opened_left"] = img;
      if (data.value("mirrored", false)) {
        auto right = new_def_image(data["opened"], opened.get());
        // Mended: the second half mirrors the first one's own scale, so a scaled double door stays even
        right->xScale = -img->xScale;
        // The right half is a second picture of the same record, reflected about the part's
        // centre: a left half at x -40 with scale 1 gets a right half at 40 with scale -1.
        right->x = -img->x;
        (*part->items)["opened_right"] = right;
      }
    }
  }
  part->x = data.value("x", 0.0f);
  part->y = data.value("y", 0.0f);
  // Comes after the pictures, since it sets which layer shows and marks a door's closed pictures
  // touchable. Silent, so building a room plays no sounds.
  part->open(false, true);
  return part;
}

}  // namespace

void FurniturePart::open(bool on, bool silent) {
  auto closed = (*layers)["closed"];
  auto opened_layer = (*layers)["opened"];
  closed->isVisible = !on;
  if (!is_drawer) keep_touchable(*closed);
  opened_layer->isVisible = on;
  opened = on;
  if (silent) return;
  // Drawers have fixed sounds; the sounds given in the parameters are heard only from doors.
  if (is_drawer) play(on ? "drawer_open" : "drawer_close");
  else play(on ? sound_open : sound_close);
}

std::shared_ptr<Furniture> new_furniture(FurnitureParams params) {
  auto f = std::make_shared<Furniture>();
  // The object must already be owned by a shared pointer here, because init_furniture uses
  // shared_from_this to put it into its group.
  init_furniture(*f, std::move(params));
  return f;
}

void init_furniture(Furniture& furniture, FurnitureParams params) {
  Furniture* f = &furniture;
  f->def_name = params.def_name;
  f->def = params.def.is_array() ? params.def : home_lib_inventory_def::catalog(params.def_name);
  f->name = params.def_name.empty() ? "furniture" : params.def_name;
  // The layers have to exist before set runs, as it puts the pictures into them.
  f->add_layer("back");
  f->add_layer("middle");
  f->add_layer("front");
  Node* group = params.group;
  // Cleared before the parameters are stored, so the options keep no raw pointer to a group that
  // may go away first.
  params.group = nullptr;
  f->options = std::move(params);
  f->set(f->options.id);
  if (f->options.x) f->x = *f->options.x;
  if (f->options.y) f->y = *f->options.y;
  if (group) group->insert(f->shared_from_this());
}

void Furniture::set(const Json& want) {
  // Touches are refused while the parts are swapped. The end of set enables the furniture whatever
  // its state was before, and without calling on_enable, so a caller wanting it off has to disable
  // it afterwards.
  enabled = false;
  const Json* v = variant_for(want, "furniture");
  const bool direct = want.is_number_integer() && want.get<long long>() >= 1 &&
                      want.get<long long>() <= static_cast<long long>(def.size());
  // Only a whole number from 1 to the catalog's size is kept as the id. With 12 variants, 12
  // stays, while 0, 13 or a text is recorded as 1.
  id = direct ? want : Json(1);
  for (const char* k : {"shadow", "image", "door", "second_door", "inside"}) destroy_item(k);
  // Drawer names come from the variant, so the old ones are known only from this list; it must be
  // used before it is emptied.
  for (const auto& k : drawers_) destroy_item(k);
  drawers_.clear();
  // Without a variant this becomes an empty object, not null, so touch can still read keys with
  // defaults.
  variant_ = v ? *v : Json::object();
  const Json& var = variant_;
  auto in_layer = [&](const Json& rec, const char* fallback) {
    const std::string l = rec.is_object() ? rec.value("layer", "") : "";
    auto it = layers->find(l);
    // A missing or unknown layer name falls back to the caller's choice: back for the image,
    // middle for the inside.
    return it != layers->end() ? it->second.get() : (*layers)[fallback].get();
  };
  // A custom variant gets no pictures or parts here, but on_set still runs for it.
  if (v && !var.value("is_custom", false)) {
    if (var.contains("shadow"))
      if (auto img = new_def_image(var["shadow"], (*layers)["back"].get())) (*items)["shadow"] = img;
    if (var.contains("image"))
      if (auto img = new_def_image(var["image"], in_layer(var["image"], "back"))) (*items)["image"] = img;
    if (var.contains("inside") && !options.no_inside)
      if (auto img = new_def_image(var["inside"], in_layer(var["inside"], "middle"))) {
        img->name = "inside";
        (*items)["inside"] = img;
      }
    auto front = (*layers)["front"];
    if (var.contains("drawer") && var.contains("drawers") && var["drawers"].is_object()) {
      for (auto& [key, pos] : var["drawers"].items()) {
        auto part = new_part(var["drawer"], true, options);
        part->name = key;
        // The drawers share one picture record, so the position in it is replaced by each drawer's
        // own.
        part->x = pos.value("x", 0.0f);
        part->y = pos.value("y", 0.0f);
        front->insert(part);
        (*items)[key] = part;
        drawers_.push_back(key);
        listen_touch(part);
      }
    }
    for (const char* d : {"door", "second_door"}) {
      if (!var.contains(d) || !var[d].is_object()) continue;
      auto part = new_part(var[d], false, options);
      part->name = d;
      front->insert(part);
      (*items)[d] = part;
      listen_touch(part);
    }
  }
  // Runs when the new parts are in place and before touches are accepted again.
  if (on_set) on_set();
  enabled = true;
}

void Furniture::enable(bool on) {
  enabled = on;
  if (on_enable) on_enable(on);
}

bool Furniture::check_opened() const {
  // at() throws for a missing key, so each name in drawers_ must have its item; set fills and
  // empties the two together.
  for (const auto& k : drawers_)
    if (auto p = std::dynamic_pointer_cast<FurniturePart>(items->at(k)); p && p->opened) return true;
  for (const char* d : {"door", "second_door"})
    if (auto it = items->find(d); it != items->end())
      if (auto p = std::dynamic_pointer_cast<FurniturePart>(it->second); p && p->opened) return true;
  return false;
}

void Furniture::open(bool on, const NodePtr& part) {
  // The hook gets the present state, not the wanted one, and by returning false it stops the
  // change before any part moves.
  if (on_before_open && !on_before_open(opened)) return;
  if (!part) {
    std::vector<std::string> keys = drawers_;
    keys.push_back("door");
    keys.push_back("second_door");
    for (const auto& k : keys)
      if (auto it = items->find(k); it != items->end())
        if (auto p = std::dynamic_pointer_cast<FurniturePart>(it->second)) p->open(on);
  } else if (auto p = std::dynamic_pointer_cast<FurniturePart>(part)) {
    p->open(on);
  }
  // Worked out anew from the parts: after closing one of two open drawers the furniture still
  // counts as open.
  opened = check_opened();
  if (on_open) on_open(opened, part);
}

bool Furniture::touch(const TouchEvent& e) {
  if (!enabled) return false;
  auto target = e.target.lock();
  // Kept: the oven and the fridge lock an open door this way, so a touch reaches the food behind it.
  if (target && target->fields.value("locked", false)) return false;
  if (e.phase == "began") {
    if (!variant_.value("is_custom", false)) {
      auto part = std::dynamic_pointer_cast<FurniturePart>(target);
      const bool self = target.get() == this;
      if (part || self) {
        // A touched part toggles by its own state and leaves the others alone; a touch on the
        // furniture itself toggles all of them by the common state.
        const bool was = part ? part->opened : opened;
        open(!was, part);
        // Read again because on_before_open may have refused, so "nosing" goes out only when
        // something really opened, not on closing.
        const bool now_open = part ? part->opened : opened;
        if (now_open) {
          // A platform stand-in: the event bus carries JSON, so the part and the object travel by name and slot key.
          Json nosing = {{"target", part ? part->name : name}, {"item", fields.value("idx", name)},
                         {"spawn_offset_y", variant_.value("prize_spawn_offset_y", 0.0)}};
          // A part opened by the game itself, not searched by the player.
          if (part && part->fields.value("nosing_blocked", false)) nosing["nosing_blocked"] = true;
          platform::input::bus().dispatch("nosing", nosing);
        }
      }
      if (options.callback) options.callback(target, variant_.value("cb_params", Json()));
    } else if (target) {
      // With a custom variant the touch is held by its target, so its end arrives even if the
      // finger has slid off.
      platform::input::set_focus(target, e.id);
      focused_ = target;
    }
    if (options.began_callback) options.began_callback(e);
  } else if (e.phase == "ended" || e.phase == "cancelled") {
    // Only the target that took the focus gives it back. Ordinary variants take none in this
    // method, so ended_callback is not called for them.
    if (auto f = focused_.lock(); f && f == target) {
      platform::input::set_focus(nullptr, e.id);
      focused_.reset();
      if (options.ended_callback) options.ended_callback(e);
    }
  }
  return true;
}

}  // namespace home_lib_inventory
