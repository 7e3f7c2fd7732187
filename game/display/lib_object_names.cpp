// Names of display objects for error reports, from the keys under which
// their owners keep them.
#include <array>

#include "game/display/lib_object.hpp"
#include "platform/scene/scene.hpp"

namespace lib_object {

namespace {

using platform::display::Node;
namespace scene = platform::scene;

// The label under which `owner` keeps `child`: items first, then groups, then layers.
std::optional<std::string> label_in(const DisplayObject& owner, const Node* child) {
  if (!child) return std::nullopt;
  const std::pair<const char*, const Registry<NodePtr>*> maps[] = {
      {"item ", &owner.items}, {"group ", &owner.groups}, {"layer ", &owner.layers}};
  for (const auto& [kind, reg] : maps) {
    if (!*reg) continue;
    for (const auto& [key, node] : **reg)
      if (node.get() == child) return kind + key;
  }
  return std::nullopt;
}

std::array<scene::Scene*, 3> shown_scenes() {
  return {scene::get_scene(scene::current_name()), scene::get_scene(scene::previous_name()),
          scene::get_scene(scene::overlay_name())};
}

std::optional<std::string> scene_label(const Node& node, const Node* owner, const Node* path_child) {
  std::optional<std::string> found;
  for (auto* sc : shown_scenes()) {
    if (!sc || !sc->view) continue;
    for (const Node* n : {owner, path_child})
      if (n && n->parent() == sc->view.get()) found = "scene " + sc->name;
  }
  if (found) return found;
  for (auto* sc : shown_scenes()) {
    if (!sc || !sc->view) continue;
    for (const Node* n = &node; n; n = n->parent())
      if (n == sc->view.get()) return "scene " + sc->name;
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::string> get_item_name(const Node& node) {
  // The nearest ancestor that keeps items, and its child on the way up.
  const DisplayObject* owner = nullptr;
  const Node* path_child = nullptr;
  for (const Node *child = &node, *p = node.parent(); p; child = p, p = p->parent()) {
    auto* obj = dynamic_cast<const DisplayObject*>(p);
    if (obj && obj->items) {
      owner = obj;
      if (child != &node) path_child = child;
      break;
    }
  }
  if (!owner) return std::nullopt;
  auto own = label_in(*owner, &node);
  if (!own) own = label_in(*owner, path_child);
  // The scene leads only a name whose owner has none of its own.
  auto lead = get_item_name(*owner);
  std::optional<std::string> scene;
  if (!lead) scene = scene_label(node, owner, path_child);
  if (own) return (lead ? *lead : scene ? *scene : std::string("(unknown)")) + " -> " + *own;
  // Without a key of its own, a node inside a named owner is not named after that owner.
  return scene;
}

}  // namespace lib_object
