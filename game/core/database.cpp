/*
 * Keeps the rate dialog's choice and start time in the options file. new_() writes a first record
 * only when there is no file, setRateDialog() changes the two keys of the saved record, and
 * getRateDialog() checks what it reads and saves repaired values through setRateDialog().
 */
#include "game/core/database.hpp"

#include <cmath>
#include <string>
#include <vector>

#include "game/core/globals.hpp"
#include "game/core/load_save.hpp"
#include "game/core/record.hpp"
#include "platform/text/file_faults.hpp"

namespace database {

bool new_() {
  if (!platform::fs::exists(kOptionsFile, platform::fs::Folder::Documents)) {
    load_save::Save({{"rate_dialog_first_show_date", globals().now_seconds()}, {"rate_dialog_choice", 1}}, kOptionsFile);
  }
  return true;
}

bool setRateDialog(double choice, double time) {
  // Starting from the loaded record keeps other keys in the file; when nothing loads, the write
  // starts from an empty object.
  Json data = load_save::Load(kOptionsFile).value_or(Json::object());
  data["rate_dialog_choice"] = choice;
  data["rate_dialog_first_show_date"] = time;
  load_save::Save(data, kOptionsFile);
  return true;
}

RateDialog getRateDialog() {
  Json data = load_save::Load(kOptionsFile).value_or(Json::object());
  RateDialog out{record::number(record::find(data, "rate_dialog_choice")),
                 record::number(record::find(data, "rate_dialog_first_show_date"))};
  // Mended: a damaged entry leaves no time to count the wait from; entries no run of ours wrote are made again as new.
  std::vector<std::string> wrong;
  // Each value is repaired on its own: a choice of 3 becomes 1, while a valid time beside it
  // stays.
  if (!out.choice || (*out.choice != 1 && *out.choice != 2)) {
    wrong.push_back("rate_dialog_choice (not 1 or 2)");
    out.choice = 1;
  }
  if (!out.time || !std::isfinite(*out.time) || *out.time < 0) {
    wrong.push_back("rate_dialog_first_show_date (not a time)");
    out.time = static_cast<double>(globals().now_seconds());
  }
  if (!wrong.empty()) {
    platform::text::tell_wrong_fields("DATABASE", kOptionsFile, wrong);
    setRateDialog(*out.choice, *out.time);
  }
  return out;
}

}  // namespace database
