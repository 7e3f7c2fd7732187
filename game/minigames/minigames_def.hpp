#pragma once
// The minigame catalogue: one record per entry of the games menu, in id
// order (a record's id is its position from 1; id 27 is milking), the lock
// rules of the menu and the remote minigame order.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace minigames_def {

using Json = nlohmann::json;

struct Record {
  int id = 0;
  std::string scene_name;  // "minigame_...", "hospital_...", or "coming_soon"
  std::string img;
  std::string name_array;  // language list of the shown name
  int name_index = 0;
  std::string name;  // internal name
  double sort_index = 0;
  double exposure = 0.25;
  int price = 0;               // coins
  std::optional<int> locked;   // pet level from which it is open; -1 placeholder
  std::optional<int> ordination_index;  // hospital: disease id
  std::string desease_name;
  int potion_index = 0;
  bool disabled = false;
  std::optional<int> speedup_price;
};

// The records as they now stand (a remote order may have changed them).
const std::vector<Record>& records();
const Record* by_id(int id);
const Record* find_by_scene(std::string_view scene_name);
// The records as the daily-challenge definitions read them:
// [{scene_name, locked}], placeholders with locked -1.
Json as_json();
// One record with every field the dialogs read (absent optionals left out).
Json to_json(const Record& r);

// Applies the order kept in the session key `minigames_order`. Its form: an
// object from scene name to {sort_index (number), locked (whole number)},
// either field optional. Unknown scenes, wrong types and duplicate places are
// dropped with a debug line; a value of another form changes nothing.
// Ownership is never touched. Returns the number of records changed.
int refresh_minigames_order();
void reset();

// Lock state of a regular entry for a pet of level L.
enum class Lock { Placeholder, Open, Closed, New };
Lock lock_state(const Record& r, int level);
// The diamonds of an early unlock (the locked dialog's "games" form).
int unlock_diamonds(const Record& r);

}  // namespace minigames_def
