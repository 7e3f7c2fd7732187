#pragma once
// Animated pictures of the town built from sheet modules: a module gives the
// frame rectangles of one sheet image and the named sequences played from it.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/display/shapes.hpp"

namespace home_zorarerar {

struct SheetModule {
  std::vector<platform::display::FrameRect> frames;
  int width = 0, height = 0;
  std::vector<platform::display::Sequence> sequences;  // the first plays by default
};

// Reads a sheet module's record: `sheet` {frames, sheetContentWidth,
// sheetContentHeight} and `sequenceData` (one record or a list). Nothing and
// a line in `error` when a field is missing or of the wrong type.
std::optional<SheetModule> read_sheet_module(const nlohmann::json& record, std::string& error);

// Builds the sprite a definition names: {image, sprite_data (the module
// name), optional sequence, optional no_autoplay}. Null with a debug line
// when the module is missing or malformed.
// Kept: its callers, the place-part builder (add_place_part) and the flyers
// (spawn_bird), make plain pictures and set the anchor, position, scale and
// tint fields themselves, adding their own (mirroring, catalog tints), so this
// builds only the sheet sprite.
std::shared_ptr<platform::display::Sprite> new_map_image(platform::display::Node* parent, const nlohmann::json& def);

}  // namespace home_zorarerar
