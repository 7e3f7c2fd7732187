#pragma once
// Definition records (`object_def`) turned into display nodes. A record is
// JSON: {idx, layer, group, sprite_data, sequence, frame, no_autoplay, fill,
// shape, shape_params, image, width, height, anchor_x, anchor_y, x, y,
// rotation, alpha, visible, scale_x, scale_y, scale, blend, tint, unit_tint,
// path, params, filter, filter_params}; every field optional. The display
// object's load_def makes a whole list into its layers, groups and items.
#include <memory>
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

#include "platform/display/shapes.hpp"

namespace object_def {

using Json = nlohmann::json;

// The made node (null when the source cannot be made) and, for a sprite, its
// image sheet. The node goes on top of `parent` when one is given.
std::pair<platform::display::NodePtr, platform::display::ImageSheetPtr> add_image(
    const Json& def, platform::display::Node* parent = nullptr, platform::display::ImageSheetPtr sheet = nullptr);

// True when the record names something add_image can make.
bool has_source(const Json& def);

// A data module by dotted name ("images.ui.button_sheet" is
// images/ui/button_sheet.json under the resource folder), loaded once and
// shared; null when missing or not JSON.
std::shared_ptr<Json> data_module(const std::string& name);
void clear_data_modules();

// Copies a map of fields onto a node: the node's own properties by their
// names (isVisible, isHitTestable, alpha, x, y, ...), anything else into its
// fields.
void copy_params(platform::display::Node& node, const Json& params);

}  // namespace object_def
