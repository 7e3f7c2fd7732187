// The rate dialog: whether the request to rate the game is due, and the
// handling of the player's answer.
#include "game/core/database.hpp"
#include "game/core/globals.hpp"
#include "game/core/record.hpp"
#include "game/core/settings.hpp"
#include "game/core/utils.hpp"

namespace utils {

namespace {

// Answer 1 stores choice 2, and since rateDialog goes on only for a stored choice of 1, the
// request then stops coming up. Answer 2 stores 1 with the present time, so the wait in days
// starts again. Any other answer stores nothing.
void on_rate_answer(int answer) {
  double now = static_cast<double>(globals().now_seconds());
  if (answer == 1) {
    if (globals().services.open_url) globals().services.open_url(settings::text("ReviewURL"));
    database::setRateDialog(2, now);
  } else if (answer == 2) {
    database::setRateDialog(1, now);
  }
}

}  // namespace

bool rateDialog() {
  database::new_();
  if (!globals().utils.showRateDialog || !testNetworkConnection() || !settings::flag("rateDialog")) return false;
  auto stored = database::getRateDialog();
  double now = static_cast<double>(globals().now_seconds());

  bool first_run_rule = false;
  Json& session = globals().session;
  if (auto after = record::number(settings::get("rate_after_first_run"));
      after && record::number(session, "first_day_rate", 0) != 1) {
    // A session without first_run reads as started now, so the difference is 0 and a positive wait
    // is not over.
    double first_run = record::number(session, "first_run", now);
    if (now - first_run > *after) {
      first_run_rule = true;
      // saveSession skips a session that is not an object, so the mark needs one to be written at
      // all.
      if (!session.is_object()) session = Json::object();
      session["first_day_rate"] = 1;
      saveSession();
    }
  }

  // With rate_after_days at 3 the wait is 259200 seconds; without a stored time this stays false.
  bool days_passed = stored.time && *stored.time + 86400.0 * settings::number("rate_after_days") <= now;
  bool due = stored.choice == 1.0 && (days_passed || first_run_rule);
  if (!due) return false;
  if (globals().services.show_rate_dialog) globals().services.show_rate_dialog(true, on_rate_answer);
  return true;
}

}  // namespace utils
