/*
 * Keeps one shared table of named values in globals().constants. table() loads the data file at
 * first use and hands it with the stage's edges to build(), which adds the derived values and
 * stores the result. The other functions go through table(), so none of them needs an earlier
 * set-up call.
 */
#include "game/core/constants.hpp"

#include "game/core/globals.hpp"
#include "game/core/record.hpp"
#include "game/core/utils.hpp"
#include "platform/display/stage.hpp"
#include "platform/log/log.hpp"

namespace constants {

const Json& build(const Json& raw, double screen_origin_x, double actual_content_width) {
  Json t = raw.is_object() ? raw : Json::object();
  // These three follow the critical limit wherever it is set.
  Json limit = t.contains("status_critical_limit") ? t["status_critical_limit"] : Json(25);
  t["priority_food"] = limit;
  t["priority_sleep"] = limit;
  t["priority_play"] = limit;
  // Keeps 70 points from either screen edge: an origin of -40 and a width of 560 give 30 and 450.
  t["char_min_x"] = screen_origin_x + 70;
  t["char_max_x"] = screen_origin_x + actual_content_width - 70;
  t["debug_scaling"] = false;
  globals().constants = std::move(t);
  return globals().constants;
}

const Json& table() {
  Json& c = globals().constants;
  if (c.is_object()) return c;
  auto raw = utils::loadTable("core/constants.json", platform::fs::Folder::Resource);
  if (!raw) platform::log::debug("CONSTANTS", "ERROR: core/constants.json missing");
  const auto& m = platform::display::stage().metrics();
  return build(raw.value_or(Json::object()), m.screenOriginX, m.actualContentWidth);
}

const Json* get(std::string_view name) { return record::find(table(), name); }

double number(std::string_view name, double fallback) { return record::number(table(), name, fallback); }

void set_debug_scaling(bool on) {
  // Builds the table first; writing into a null value would create an object with this one key,
  // which table() would then take for the finished table.
  table();
  globals().constants["debug_scaling"] = on;
}

}  // namespace constants
