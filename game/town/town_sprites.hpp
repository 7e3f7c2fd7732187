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

// One picture of the town from a definition record: the sprite of the sheet
// module `sprite_data` cut from `image` (its `sequence`, playing unless
// `no_autoplay`), else the image file `image` at `width` x `height`; then
// `anchor_x`, `anchor_y` (0.5), `x`, `y`, `rotation`, `alpha`, `visible`
// (when given), `scale_x` / `scale_y` (else `scale`, else 1), `blend` and
// `tint` (0-255 channels). A module that is missing or malformed draws the
// plain image, with a debug line. Inserted into `parent` when given; no
// object for a definition that is not a record.
struct MapImage {
  platform::display::NodePtr object;
  platform::display::ImageSheetPtr sheet;  // none for a plain image
};
MapImage new_map_image(const nlohmann::json& def, platform::display::Node* parent = nullptr);

}  // namespace home_zorarerar
