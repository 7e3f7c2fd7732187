#include "game/core/database.hpp"

#include "game/core/globals.hpp"
#include "game/core/load_save.hpp"
#include "game/core/record.hpp"

namespace database {

bool new_() {
  if (!platform::fs::exists(kOptionsFile, platform::fs::Folder::Documents)) {
    load_save::Save({{"rate_dialog_first_show_date", globals().now_seconds()}, {"rate_dialog_choice", 1}}, kOptionsFile);
  }
  return true;
}

bool setRateDialog(double choice, double time) {
  Json data = load_save::Load(kOptionsFile).value_or(Json::object());
  data["rate_dialog_choice"] = choice;
  data["rate_dialog_first_show_date"] = time;
  load_save::Save(data, kOptionsFile);
  return true;
}

RateDialog getRateDialog() {
  Json data = load_save::Load(kOptionsFile).value_or(Json::object());
  return {record::number(record::find(data, "rate_dialog_choice")),
          record::number(record::find(data, "rate_dialog_first_show_date"))};
}

}  // namespace database
