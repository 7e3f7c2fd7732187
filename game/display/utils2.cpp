/*
 * Builds images and groups for a display object, enters them in its registries and applies
 * optional settings, and moves nodes between layers by converting positions through content
 * coordinates. Named timers and transitions are passed straight to the owner.
 */
#include "game/display/utils2.hpp"

#include <cmath>

#include "game/display/object_def.hpp"
#include "game/display/utils_screen.hpp"
#include "platform/display/shapes.hpp"

namespace utils2 {
namespace {

using namespace platform::display;

// An unset position, alpha, rotation, scale or anchor is written with its default, not left alone.
// The common scale multiplies the axis scales: scale_x 2 with scale 0.5 gives 1. Blend mode,
// visibility, tint and touch change only when given.
void apply_options(Node& n, const NodeOptions& o) {
  n.x = o.x.value_or(0);
  n.y = o.y.value_or(0);
  n.alpha = o.alpha.value_or(1);
  n.rotation = o.rotation.value_or(0);
  n.xScale = o.scale_x.value_or(1);
  n.yScale = o.scale_y.value_or(1);
  n.anchorX = o.anchorX.value_or(0.5f);
  n.anchorY = o.anchorY.value_or(0.5f);
  float s = o.scale.value_or(1);
  n.xScale *= s;
  n.yScale *= s;
  if (o.blendMode) n.blend = blend_from_name(*o.blendMode);
  if (o.visible) n.isVisible = *o.visible;
  if (o.fillColor) n.tint = {(*o.fillColor)[0], (*o.fillColor)[1], (*o.fillColor)[2], (*o.fillColor)[3]};
  if (o.touch) n.add_touch_listener(o.touch);
  object_def::copy_params(n, o.properties);
}

}  // namespace

NodePtr create_image(lib_object::DisplayObject& owner, const std::string& key, Node* parent, const std::string& file,
                     float width, float height, const std::optional<NodeOptions>& options) {
  auto img = new_image(parent, file, width, height);
  // An owner without the registry still gets its image, just unregistered. A key used again points
  // to the newer image.
  if (owner.items) (*owner.items)[key] = img;
  if (options) {
    apply_options(*img, *options);
    if (options->debug) utils::show_coords(img);
  }
  return img;
}

NodePtr create_group(lib_object::DisplayObject& owner, const std::string& key, Node* parent,
                     const std::optional<NodeOptions>& options) {
  auto g = new_group(parent);
  if (owner.groups) (*owner.groups)[key] = g;
  if (options) {
    apply_options(*g, *options);
    g->anchorChildren = options->anchorChildren.value_or(false);
    if (options->debug) utils::show_coords(g);
  }
  return g;
}

std::pair<float, float> get_converted_pos(const Node& obj, const Node& target, float x, float y) {
  Vec2 c = obj.local_to_content(x, y);
  Vec2 l = target.content_to_local(c.x, c.y);
  return {l.x, l.y};
}

void convert_to_layer_with_position(const NodePtr& obj, Node& layer, const LayerMove& o) {
  if (!obj) return;
  Node* former = obj->parent();
  // The position must be converted before the insert, because the conversion depends on the node's
  // current parent. The former parent is read first for the same reason.
  auto [lx, ly] = get_converted_pos(*obj, layer, o.x, o.y);
  obj->x = lx;
  obj->y = ly;
  layer.insert(obj);
  if (o.convert_scale && former) {
    // The former parent's scale replaces the node's own; the two are not multiplied.
    obj->xScale = former->xScale;
    obj->yScale = former->yScale;
  }
}

void create_transition(lib_object::DisplayObject& owner, const std::string& name, const NodePtr& target,
                       platform::anim::TransitionParams params) {
  owner.add_transition(name, target, std::move(params));
}

void create_timer(lib_object::DisplayObject& owner, const std::string& name, double delay_ms,
                  platform::anim::TimerFn fn, int count) {
  owner.add_timer(name, delay_ms, std::move(fn), count);
}

double calculate_magnitude_between_to_points(double x1, double y1, double x2, double y2) {
  return std::hypot(x2 - x1, y2 - y1);
}

void remove_from_table(nlohmann::json& list, const nlohmann::json& value) {
  if (!list.is_array()) return;
  for (std::size_t i = 0; i < list.size(); ++i)
    if (list[i] == value) {
      // Erasing moves the later entries down, so the loop ends here instead of going on with a
      // stale index.
      list.erase(i);
      return;
    }
}

}  // namespace utils2
