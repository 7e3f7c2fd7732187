#pragma once
// The pet's birthday promotion in the wardrobe: a popup with the birthday
// picture, a title and a line saying until when clothes are free, in the
// player's language; an information button that opens it again. Switched
// by the `birthday_*` keys of `promo_params`; nothing is downloaded.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "game/display/lib_object.hpp"

namespace promotions::promo_birthday {

using Json = nlohmann::json;

inline constexpr const char* kCountFile = "promo_birthday_2024.json";
inline constexpr const char* kPicture = "promotions/promo_birthday.png";
inline constexpr const char* kFont = "OpenSans-Bold.ttf";
inline constexpr double kDefaultSessionDelay = 21600;

// One language's texts: `text` holds one "%s" for the date.
struct Row {
  int index;
  const char* name_english;
  const char* date_format;
  const char* title;
  const char* text;
};
// The rows of the first 16 languages, by index.
const Row* row_for_index(int index);
// The player's row: by the English name of the session's language in the
// game's languages list (nullptr for a listed language without a row), for
// an unlisted index by the index; nullptr from language 17 on.
const Row* player_row();
// The dated line of a row for a "dd.mm.yyyy" date; "" when it does not parse.
std::string dated_text(const Row& row, const std::string& date);

// `birthday_enabled` of promo_params.
bool is_enabled();

struct ShowOptions {
  bool check_count = false, check_session = false;
};
bool check_show_promo(const ShowOptions& options = {});

class Popup : public lib_object::DisplayObject {
 public:
  bool started = false;
  bool key_event_blocked_before = false;
  void create(const std::string& end_date);
  void show();
  bool touch(const platform::display::TouchEvent& e);
  void start(bool on);

 private:
  std::optional<std::int64_t> finger_;
};
using PopupPtr = std::shared_ptr<Popup>;
// Builds a popup over any that is open.
PopupPtr new_promo(const std::string& end_date);
// The popup opened last, while it is open.
PopupPtr popup();

struct ButtonParams {
  float x = 0, y = 0;
  platform::display::NodePtr group;
};
// The information button, or null while the promotion is off.
platform::display::NodePtr get_promo_button(const ButtonParams& params);

// Forgets the run's state (tests).
void reset();

}  // namespace promotions::promo_birthday
