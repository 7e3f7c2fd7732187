#pragma once
// What the data side and the popup of lib_promo share inside the module.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "game/promotions/lib_promo.hpp"
#include "platform/input/event_bus.hpp"

namespace lib_promo::detail {

struct State {
  // Data side.
  Json promo_data;  // null until the data and its images are on the device
  bool downloading_data = false;
  std::optional<std::int64_t> download_failed_at;
  std::string local_data_promo_name;
  std::optional<std::string> local_data_filename;
  bool cache_missing_logged = false, download_failure_logged = false;
  std::string refused_name_logged;
  RequestPtr request;  // the running attempt

  // Popup.
  std::weak_ptr<PromoPopup> popup;
  std::optional<std::int64_t> last_displayed;
  bool initialized = false, image_error_logged = false;
  std::string font;
  Json languages;  // null: the game's languages list
  platform::input::ListenerId system_listener = 0;
};
State& state();

void debug(const std::string& message);
std::int64_t now();
// A number from a file or a switch as a whole number, held within +-1e12 (a
// wild value must not overflow the conversion).
std::int64_t whole(double v);
// logEvent with `promo_name` (the setting's, as text, unless given).
void log_event(const std::string& name, Json params);
// The folder of a promotion's files in the caches folder ("promo/<name>/"):
// its `promo_dir` when that has this form, else from its `event_name`;
// nullopt when neither is a plain name.
std::optional<std::string> promo_folder(const Json& data);

}  // namespace lib_promo::detail
