#include "game/town/town_sprites.hpp"

#include "platform/log/log.hpp"
#include "platform/skeleton/module.hpp"

namespace home_zorarerar {

namespace pd = platform::display;
using Json = nlohmann::json;

namespace {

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
  s.name = r.value("name", Json("")).is_string() ? r.value("name", "") : "";
  for (const Json& f : r["frames"]) {
    if (!f.is_number_integer()) {
      error = "sequence '" + s.name + "' has a frame that is not a whole number";
      return std::nullopt;
    }
    s.frames.push_back(f.get<int>());
  }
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
      error = "frame " + std::to_string(m.frames.size() + 1) + " is not a rectangle";
      return std::nullopt;
    }
    m.frames.push_back(r);
  }
  const Json seq = record.value("sequenceData", Json());
  for (const Json& r : seq.is_array() ? seq : Json::array({seq})) {
    auto s = read_sequence(r, error);
    if (!s) return std::nullopt;
    m.sequences.push_back(std::move(*s));
  }
  return m;
}

std::shared_ptr<pd::Sprite> new_map_image(pd::Node* parent, const Json& def) {
  auto text = [&def](const char* key) {
    return def.is_object() && def.contains(key) && def[key].is_string() ? def[key].get<std::string>() : std::string();
  };
  const std::string module = text("sprite_data"), image = text("image");
  auto fail = [&](const std::string& why) {
    platform::log::debug("zorarerar", "town: no picture from the sheet module '" + module + "': " + why);
    return nullptr;
  };
  if (module.empty() || image.empty()) return fail("the definition names no module or image");
  auto record = platform::skeleton::load_module(module);
  if (!record) return fail("the module is missing or not readable");
  std::string error;
  auto m = read_sheet_module(*record, error);
  if (!m) return fail(error);
  auto sheet = pd::new_image_sheet(image, m->frames, m->width, m->height);
  if (!sheet) return fail("its frames do not fit the sheet");
  auto sprite = pd::new_sprite(parent, sheet, m->sequences);
  if (def.contains("sequence") && def["sequence"].is_string() && !sprite->set_sequence(def["sequence"].get<std::string>()))
    platform::log::debug("zorarerar", "town: the sheet module '" + module + "' has no sequence " + def["sequence"].dump());
  if (!def.value("no_autoplay", false)) sprite->play();
  return sprite;
}

}  // namespace home_zorarerar
