/*
 * Turns JSON definitions into pictures on the map. When a definition names a sheet module,
 * new_map_image has sheet_sprite load it, read_sheet_module check it and the frames cut from the
 * image. A failure on that path comes back as a null object with a reason in a string, and the
 * plain image takes its place. Position, scale and colour are then applied in the same way to
 * either kind of picture.
 */
#include "game/town/town_sprites.hpp"

#include "game/core/utils.hpp"
#include "platform/log/log.hpp"
#include "platform/skeleton/module.hpp"

namespace home_zorarerar {

namespace pd = platform::display;
using Json = nlohmann::json;

namespace {

// Takes any JSON number and cuts off a fraction, so 12.7 reads as 12. On failure `out` keeps its
// value.
bool whole(const Json& r, const char* key, int& out) {
  auto it = r.find(key);
  if (it == r.end() || !it->is_number()) return false;
  out = it->get<int>();
  return true;
}

std::optional<pd::Sequence> read_sequence(const Json& r, std::string& error) {
  if (!r.is_object() || !r.contains("frames") || !r["frames"].is_array()) {
    error = "a sequence without a list of frames";
    return std::nullopt;
  }
  pd::Sequence s;
  // The type is tested first because value() throws when a stored name is not a string; such a
  // name becomes empty.
  s.name = r.value("name", Json("")).is_string() ? r.value("name", "") : "";
  for (const Json& f : r["frames"]) {
    // Stricter than whole(): a frame of 2.0 is refused, not converted.
    if (!f.is_number_integer()) {
      error = "sequence '" + s.name + "' has a frame that is not a whole number";
      return std::nullopt;
    }
    s.frames.push_back(f.get<int>());
  }
  // Time and loop count are optional; when missing or of the wrong type, the defaults of Sequence
  // stay.
  if (r.contains("time") && r["time"].is_number()) s.time = r["time"].get<double>();
  int loops = 0;
  if (whole(r, "loopCount", loops)) s.loopCount = loops;
  return s;
}

}  // namespace

std::optional<SheetModule> read_sheet_module(const Json& record, std::string& error) {
  if (!record.is_object() || !record.contains("sheet") || !record["sheet"].is_object()) {
    error = "no sheet record";
    return std::nullopt;
  }
  const Json& sheet = record["sheet"];
  SheetModule m;
  if (!whole(sheet, "sheetContentWidth", m.width) || !whole(sheet, "sheetContentHeight", m.height)) {
    error = "the sheet has no size";
    return std::nullopt;
  }
  if (!sheet.contains("frames") || !sheet["frames"].is_array() || sheet["frames"].empty()) {
    error = "the sheet has no frames";
    return std::nullopt;
  }
  for (const Json& f : sheet["frames"]) {
    pd::FrameRect r;
    if (!f.is_object() || !whole(f, "x", r.x) || !whole(f, "y", r.y) || !whole(f, "width", r.w) ||
        !whole(f, "height", r.h)) {
      // Frames are counted from 1: with two already stored, the bad one is reported as frame 3.
      error = "frame " + std::to_string(m.frames.size() + 1) + " is not a rectangle";
      return std::nullopt;
    }
    m.frames.push_back(r);
  }
  // A single record is wrapped into a list of one. A missing field becomes null, is wrapped too
  // and fails in read_sequence, while an empty list passes and gives no sequences.
  const Json seq = record.value("sequenceData", Json());
  for (const Json& r : seq.is_array() ? seq : Json::array({seq})) {
    auto s = read_sequence(r, error);
    if (!s) return std::nullopt;
    m.sequences.push_back(std::move(*s));
  }
  return m;
}

namespace {

// The sheet sprite a definition names, or null (with the reason in `why`).
std::shared_ptr<pd::Sprite> sheet_sprite(pd::Node* parent, const Json& def, const std::string& module,
                                         const std::string& image, MapImage& out, std::string& why) {
  if (image.empty()) {
    why = "the definition names no image";
    return nullptr;
  }
  auto record = platform::skeleton::load_module(module);
  if (!record) {
    why = "the module is missing or not readable";
    return nullptr;
  }
  auto m = read_sheet_module(*record, why);
  if (!m) return nullptr;
  auto sheet = pd::new_image_sheet(image, m->frames, m->width, m->height);
  if (!sheet) {
    why = "its frames do not fit the sheet";
    return nullptr;
  }
  // Every failure returns before this point, so a failed attempt leaves no sprite in the parent
  // for the plain image to cover.
  auto sprite = pd::new_sprite(parent, sheet, m->sequences);
  // An unknown sequence name is only logged; the sprite is still used.
  if (def.contains("sequence") && def["sequence"].is_string() && !sprite->set_sequence(def["sequence"].get<std::string>()))
    platform::log::debug("zorarerar", "town: the sheet module '" + module + "' has no sequence " + def["sequence"].dump());
  // Comes after set_sequence, so that playback begins with the chosen sequence.
  if (!def.value("no_autoplay", false)) sprite->play();
  out.sheet = sheet;
  return sprite;
}

// A missing key or a value that is not a number gives the fallback instead of throwing.
float number(const Json& def, const char* key, float otherwise) {
  auto it = def.find(key);
  return it != def.end() && it->is_number() ? it->get<float>() : otherwise;
}

}  // namespace

MapImage new_map_image(const Json& def, pd::Node* parent) {
  MapImage out;
  // The result has a null object here, so callers must test it before use.
  if (!def.is_object()) {
    platform::log::debug("zorarerar", "town: a picture definition that is not a record: " + def.dump());
    return out;
  }
  auto text = [&def](const char* key) {
    return def.contains(key) && def[key].is_string() ? def[key].get<std::string>() : std::string();
  };
  const std::string module = text("sprite_data"), image = text("image");
  if (!module.empty()) {
    // Mended: a sheet module that cannot be read leaves the plain image on the map, not an empty spot.
    std::string why;
    out.object = sheet_sprite(parent, def, module, image, out, why);
    if (!out.object)
      platform::log::debug("zorarerar", "town: no picture from the sheet module '" + module + "': " + why +
                                            " (the plain image stands in)");
  }
  // Reached both when no module is named and when the module failed.
  if (!out.object) out.object = pd::new_image(parent, image, number(def, "width", 0), number(def, "height", 0));
  pd::Node& o = *out.object;
  o.anchorX = number(def, "anchor_x", 0.5f);
  o.anchorY = number(def, "anchor_y", 0.5f);
  o.x = number(def, "x", 0);
  o.y = number(def, "y", 0);
  o.rotation = number(def, "rotation", 0);
  o.alpha = number(def, "alpha", 1);
  if (def.contains("visible") && def["visible"].is_boolean()) o.isVisible = def["visible"].get<bool>();
  // The common scale fills in for whichever axis has none: scale 2 with scale_x 3 gives 3 by 2.
  const float scale = number(def, "scale", 1);
  o.xScale = number(def, "scale_x", scale);
  o.yScale = number(def, "scale_y", scale);
  if (def.contains("blend") && def["blend"].is_string()) o.blend = pd::blend_from_name(def["blend"].get<std::string>());
  // A list with fewer than three channels is ignored. The tint's own alpha stays 1, leaving
  // opacity to `alpha`.
  if (def.contains("tint") && def["tint"].is_array() && def["tint"].size() >= 3) {
    const auto c = utils::rgb2unit(def["tint"]);
    o.tint = {static_cast<float>(c[0]), static_cast<float>(c[1]), static_cast<float>(c[2]), 1};
  }
  return out;
}

}  // namespace home_zorarerar
