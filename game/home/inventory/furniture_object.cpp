// What every slot object shares: the variant lookup with its fallback, the
// weakly held touch listener, and pictures from `furniture_image` records.
#include "game/state/home_lib_inventory_def.hpp"
#include "game/home/inventory/home_lib_inventory.hpp"
#include "platform/display/shapes.hpp"

namespace home_lib_inventory {

namespace pd = platform::display;

// Turns catalog records into something a slot can show. A slot asks for a variant by its 1-based
// id: with three variants, id 3 reads def[2], while 0, 4 or a non-integer falls back to variant 1,
// and null comes back only when that entry is no object either. Pictures are built detached and
// join a group last, so a record without an image leaves the group untouched.
const Json* FurnitureObject::variant_for(const Json& want, const char* what) {
  auto find = [this](const Json& id) -> const Json* {
    if (!id.is_number_integer()) return nullptr;
    const long long i = id.get<long long>();
    if (!def.is_array() || i < 1 || i > static_cast<long long>(def.size()) || !def[i - 1].is_object()) return nullptr;
    return &def[static_cast<std::size_t>(i - 1)];
  };
  if (const Json* v = find(want)) return v;
  debug(std::string(what) + ": no variant " + want.dump() + " in " + (def_name.empty() ? "its list" : def_name) +
        "; showing variant 1");
  return find(1);
}

void FurnitureObject::listen_touch(const NodePtr& node) {
  // The node keeps the lambda, so a strong pointer here could keep the object alive through its
  // own node. Once the object is gone, the touch counts as not handled.
  std::weak_ptr<FurnitureObject> weak = std::static_pointer_cast<FurnitureObject>(shared_from_this());
  node->add_touch_listener([weak](const TouchEvent& e) {
    auto s = weak.lock();
    return s ? s->touch(e) : false;
  });
}

NodePtr FurnitureObject::item_of(const std::string& key) const {
  if (!items) return nullptr;
  auto it = items->find(key);
  return it == items->end() ? nullptr : it->second;
}

NodePtr new_def_image(const Json& r, Node* group) {
  if (!r.is_object() || !r.contains("image") || !r["image"].is_string()) {
    debug("new_def_image: a picture without an image: " + r.dump());
    return nullptr;
  }
  auto img = pd::new_image(nullptr, r["image"].get<std::string>(), r.value("width", 0.0f), r.value("height", 0.0f));
  img->remove_self();
  img->anchorX = r.value("anchor_x", 0.5f);
  img->anchorY = r.value("anchor_y", 0.5f);
  img->x = r.value("x", 0.0f);
  img->y = r.value("y", 0.0f);
  img->rotation = r.value("rotation", 0.0f);
  img->alpha = r.value("alpha", 1.0f);
  // `scale` serves as the default for both axes: scale 2 with scale_x -2 gives a mirrored picture
  // at -2 by 2.
  const float scale = r.value("scale", 1.0f);
  img->xScale = r.value("scale_x", scale);
  img->yScale = r.value("scale_y", scale);
  if (r.contains("blend") && r["blend"].is_string()) img->blend = pd::blend_from_name(r["blend"].get<std::string>());
  if (group) group->insert(img);
  return img;
}

}  // namespace home_lib_inventory
