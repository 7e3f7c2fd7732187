#include "game/_tmp/csv_parse.hpp"

#include <cmath>
#include <set>

#include "game/_tmp/converter_output.hpp"
#include "game/core/load_save.hpp"
#include "game/core/record.hpp"
#include "game/core/utils.hpp"
#include "platform/fs/fs.hpp"
#include "platform/log/log.hpp"

namespace csv_parse {

namespace {

namespace fs = platform::fs;

void say(const std::string& line) { platform::log::notice("CSV_PARSE", line); }

// A cell that reads as a finite number becomes that number, whole ones as
// integers, so the table reads back from its text as it was.
std::optional<Json> number(const std::string& cell) {
  // Decimal only: a cell such as 0x10 stays text.
  if (cell.find_first_of("xX") != std::string::npos) return std::nullopt;
  auto v = record::parse_number(cell);
  if (!v || !std::isfinite(*v)) return std::nullopt;
  if (std::floor(*v) == *v && std::fabs(*v) < 9.0e15) return Json(static_cast<std::int64_t>(*v));
  return Json(*v);
}

Json id_list(const std::string& cell) {
  Json out = Json::array();
  for (const auto& piece : split(cell, "-")) out.push_back(number(piece).value_or(Json()));
  // An empty position at the end is no position at all.
  while (!out.empty() && out.back().is_null()) out.erase(out.size() - 1);
  return out;
}

bool convert(const char* csv_path, const char* module, Json (*build)(const platform::text::CsvTable&)) {
  auto text = fs::read_file(csv_path, fs::Folder::Resource);
  if (!text) {
    say(std::string("ERROR: cannot read ") + csv_path + "; " + module + " not converted");
    return false;
  }
  auto csv = platform::text::read_csv(*text, 0, csv_path);
  if (!csv) {
    say(std::string("ERROR: ") + csv_path + " is not a readable table (an unmatched quote); " + module +
        " not converted");
    return false;
  }
  const auto target = converter_output::target_for(module);
  std::string error;
  if (!converter_output::write_module(module, target, module_text(build(*csv)), error)) {
    say("ERROR: " + error + "; " + module + " not converted");
    return false;
  }
  // Progress prints under the tool's own prefix, without the time.
  platform::log::notice("CSV EXPORTED", std::string(csv_path) + " -> " + target.file);
  return true;
}

}  // namespace

Json animations_table(const platform::text::CsvTable& csv) {
  Json out = Json::array();
  for (const auto& row : csv.rows) {
    Json rec = Json::object();
    for (const auto& [key, cell] : row) rec[key] = cell;
    out.push_back(std::move(rec));
  }
  return out;
}

Json sequences_table(const platform::text::CsvTable& csv) {
  static const std::set<std::string> id_lists = {"id_animation_start", "id_animation_loop", "id_animation_end"};
  Json out = Json::object();
  for (const auto& row : csv.rows) {
    const auto name = row.find("name");
    // Mended: a row without a name has no sequence to join; it is left out with a line instead of stopping the run.
    if (name == row.end() || name->second.empty()) {
      say("a sequence row without a name is left out");
      continue;
    }
    Json& group = out[name->second];
    if (!group.is_array()) group = Json::array();
    Json variant = Json::object();
    for (const auto& [key, cell] : row) {
      if (cell.empty() || key.empty()) continue;
      if (id_lists.count(key)) {
        variant[key] = id_list(cell);
      } else if (key == "next_animations") {
        variant[key] = split(cell, "-");
      } else {
        variant[key] = number(cell).value_or(Json(cell));
      }
    }
    variant["id"] = static_cast<std::int64_t>(group.size() + 1);
    group.push_back(std::move(variant));
  }
  return out;
}

std::string module_text(const Json& table) { return "return " + utils::table_2_literal(table); }

bool run() {
  if (!fs::attributes("_import", fs::Folder::Resource)) {
    say("ERROR: no _import folder in the resource folder; nothing converted");
    return false;
  }
  return convert(kAnimationsCsv, kAnimationsModule, animations_table) &&
         convert(kSequencesCsv, kSequencesModule, sequences_table);
}

}  // namespace csv_parse
