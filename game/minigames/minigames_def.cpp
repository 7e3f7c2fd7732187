/*
 * Builds the catalogue on first use from three constant tables, joined in a fixed order so that
 * each record's id is its position plus one. The list then sits in a single slot that every lookup
 * and JSON export reads. refresh_minigames_order changes places and levels inside that list
 * without moving records, so ids stay valid, and a second call works on what the first one left.
 * reset empties the slot, and the next read builds the tables' values again. The lock state and
 * the unlock price are worked out from the record passed in plus ownership, level or settings.
 */
#include "game/minigames/minigames_def.hpp"

#include <cmath>
#include <set>

#include "game/core/constants.hpp"
#include "game/core/globals.hpp"
#include "game/core/settings.hpp"
#include "game/state/lib_stats.hpp"
#include "platform/log/log.hpp"

namespace minigames_def {
namespace {

void dbg(const std::string& s) { platform::log::debug("MINIGAMES_DEF", s); }

struct Line {
  const char* scene;
  const char* img;
  int name_index;  // in "minigame_names"
  double sort;
  int price;
  int locked;  // -2: absent (closed until owned)
};

// from_line turns this value into an empty `locked`, which lock_state answers with Closed unless
// the game is owned.
constexpr int kAbsent = -2;

// Regular entries and placeholders; the hospital rows are added below.
constexpr Line kRegular[] = {
    {"minigame_catch", "icon_catch", 1, 10, 0, 1},
    {"minigame_cheese_builder", "icon_cheese_builder", 2, 20, 100, 2},
    {"minigame_fish_ninja", "icon_fish_ninja", 3, 30, 200, 4},
    {"minigame_free_flow", "icon_free_flow", 4, 40, 150, 3},
    {"minigame_paint", "icon_paint", 5, 50, 0, 1},
    {"minigame_pop_balloons", "icon_pop_balloons", 6, 60, 150, 3},
    {"minigame_runner", "icon_runner", 7, 300, 300, 6},
    {"minigame_shuffle", "icon_shuffle", 8, 70, 250, 5},
    {"minigame_simon_says", "icon_simon_says", 9, 80, 250, 5},
    {"minigame_trampoline", "icon_trampoline", 10, 90, 300, 6},
    {"minigame_2048", "icon_2048", 11, 5, 0, 1},
    {"minigame_1010", "icon_1010", 12, 15, 100, 2},
    {"minigame_four_in_a_row", "icon_four_in_a_row", 13, 100, 300, 7},
    {"minigame_jigsaw_puzzle", "icon_jigsaw_puzzle", 14, 110, 350, 7},
    {"minigame_slide_puzzle", "icon_slide_puzzle", 15, 120, 350, 8},
    {"minigame_memory", "icon_memory", 16, 25, 100, 2},
    {"minigame_space_shooter", "icon_space_shooter", 17, 130, 400, 9},
    {"minigame_basketball", "icon_basketball", 18, 140, 400, 9},
    {"minigame_football", "icon_football", 19, 150, 450, 10},
    {"minigame_stick_hero", "icon_stick_hero", 20, 160, 450, 10},
    {"minigame_hill_racing", "icon_hill_racing", 21, 170, 500, 11},
};
// Ids 22 to 26: the hospital treatments (disease ids 1 to 5).
constexpr Line kAfterHospital[] = {
    {"minigame_milking", "icon_milking", 27, 35, 0, 3},
    {"minigame_diver", "icon_diver", 28, 180, 500, 12},
    {"minigame_timbercat", "icon_timbercat", 29, 190, 550, 12},
    {"minigame_nightmare", "icon_nightmare", 30, 310, 600, 14},
    {"minigame_sweet_dreams", "icon_sweet_dreams", 31, 320, 600, 14},
    {"minigame_solitaire", "icon_solitaire", 32, 200, 550, 13},
    {"minigame_golf", "icon_golf", 33, 210, 600, 13},
    {"minigame_ballsort", "icon_ballsort", 34, 45, 200, 4},
    {"minigame_air_hockey", "icon_air_hockey", 35, 220, 650, 15},
    {"minigame_block_blast", "icon_block_blast", 36, 55, 800, 16},
    {"minigame_tic_tac_toe", "icon_tic_tac_toe", 37, 230, 300, 6},
    {"coming_soon", "icon_coming_soon", 38, 900, 0, -1},
    {"coming_soon", "icon_coming_soon", 38, 910, 0, -1},
};

// The disease id is not written here: build() numbers the rows 1 to 5 by position, so their order
// matters.
struct Hospital {
  const char* scene;
  const char* disease;
  int potion;
};
// Each door's potion is the one the potion desk brews for that disease.
constexpr Hospital kHospital[] = {
    {"hospital_tail", "tail", 61},     {"hospital_stomach", "stomach", 62}, {"hospital_fever", "fever", 63},
    {"hospital_eye", "eye", 64},       {"hospital_head", "head", 98},
};

Record from_line(const Line& l, int id) {
  Record r;
  r.id = id;
  r.scene_name = l.scene;
  r.img = l.img;
  r.name_array = "minigame_names";
  r.name_index = l.name_index;
  r.name = std::string(l.scene);
  r.sort_index = l.sort;
  r.price = l.price;
  if (l.locked != kAbsent) r.locked = l.locked;
  return r;
}

// The id is taken from the size before each push, which gives 1 to 21 for the regular games, 22 to
// 26 for the hospital doors and 27 onwards for the rest. Inserting a row anywhere but at the end
// renumbers all that follow.
std::vector<Record> build() {
  std::vector<Record> v;
  for (const auto& l : kRegular) v.push_back(from_line(l, static_cast<int>(v.size()) + 1));
  int disease = 1;
  for (const auto& h : kHospital) {
    Record r;
    r.id = static_cast<int>(v.size()) + 1;
    r.scene_name = h.scene;
    r.img = std::string("icon_") + h.scene;
    r.name_array = "game_names";
    r.name_index = r.id;
    r.name = h.scene;
    // Gives 1001 to 1005, behind every place in the other tables, the last of which is 910.
    r.sort_index = 1000 + disease;
    r.ordination_index = disease++;
    r.desease_name = h.disease;
    r.potion_index = h.potion;
    v.push_back(r);
  }
  for (const auto& l : kAfterHospital) v.push_back(from_line(l, static_cast<int>(v.size()) + 1));
  // Index 26 is id 27, milking; a row added before it would move this price to another game.
  v[26].speedup_price = 3;
  // Both placeholders share one scene name, so the id makes their internal names differ:
  // coming_soon_38 and coming_soon_39.
  for (auto& r : v)
    if (r.scene_name == "coming_soon") r.name = "coming_soon_" + std::to_string(r.id);
  return v;
}

// Empty means not built yet. Emptying it destroys the records, so a pointer or reference taken
// from records(), by_id() or find_by_scene() must not be kept across reset().
std::optional<std::vector<Record>>& slot() {
  static std::optional<std::vector<Record>> v;
  return v;
}

std::vector<Record>& mut() {
  auto& s = slot();
  if (!s) s = build();
  return *s;
}

}  // namespace

const std::vector<Record>& records() { return mut(); }

// Relies on the vector staying in id order: id 27 reads index 26, while 0, negative ids and ids
// past the end give nullptr.
const Record* by_id(int id) {
  const auto& v = records();
  return id >= 1 && id <= static_cast<int>(v.size()) ? &v[id - 1] : nullptr;
}

// Returns the first match in id order, so "coming_soon" gives record 38 and not 39.
const Record* find_by_scene(std::string_view scene_name) {
  for (const auto& r : records())
    if (r.scene_name == scene_name) return &r;
  return nullptr;
}

Json as_json() {
  Json out = Json::array();
  for (const auto& r : records()) {
    Json j = {{"scene_name", r.scene_name}};
    if (r.locked) j["locked"] = *r.locked;
    out.push_back(j);
  }
  return out;
}

Json to_json(const Record& r) {
  Json j = {{"id", r.id},           {"scene_name", r.scene_name}, {"img", r.img},
            {"name_array", r.name_array}, {"name_index", r.name_index}, {"name", r.name},
            {"sort_index", r.sort_index}, {"exposure", r.exposure}, {"price", r.price}};
  if (r.locked) j["locked"] = *r.locked;
  // The hospital fields go out together, keyed on the disease id, so a regular entry has none of
  // them, `disabled` included.
  if (r.ordination_index) {
    j["ordination_index"] = *r.ordination_index;
    j["desease_name"] = r.desease_name;
    j["potion_index"] = r.potion_index;
    j["disabled"] = r.disabled;
  }
  if (r.speedup_price) j["speedup_price"] = *r.speedup_price;
  return j;
}

int refresh_minigames_order() {
  const Json& s = globals().session;
  if (!s.is_object() || !s.contains("minigames_order")) return 0;
  const Json& order = s["minigames_order"];
  if (!order.is_object()) {
    dbg("minigames_order is not an object; nothing changed");
    return 0;
  }
  auto& recs = mut();
  // The places in use now, kept in step as entries move. Entries are handled one by one in key
  // order, so moving catch from 10 to 12 frees 10 for a later entry but not for an earlier one.
  std::set<double> places;
  for (const auto& r : recs) places.insert(r.sort_index);
  int changed = 0;
  for (auto it = order.begin(); it != order.end(); ++it) {
    Record* rec = nullptr;
    // Placeholders are left out because their shared scene name could not tell which of the two is
    // meant.
    for (auto& r : recs)
      if (r.scene_name == it.key() && r.scene_name != "coming_soon") rec = &r;
    if (!rec) {
      dbg("minigames_order: unknown scene " + it.key() + " dropped");
      continue;
    }
    const Json& v = it.value();
    if (!v.is_object()) {
      dbg("minigames_order: " + it.key() + " is not an object; dropped");
      continue;
    }
    bool touched = false;
    if (v.contains("sort_index")) {
      const Json& p = v["sort_index"];
      if (!p.is_number() || !std::isfinite(p.get<double>())) {
        dbg("minigames_order: sort_index of " + it.key() + " is no number; dropped");
      } else if (p.get<double>() != rec->sort_index && places.count(p.get<double>())) {
        dbg("minigames_order: place " + p.dump() + " of " + it.key() + " is taken; dropped");
      } else {
        places.erase(rec->sort_index);
        rec->sort_index = p.get<double>();
        places.insert(rec->sort_index);
        touched = true;
      }
    }
    if (v.contains("locked")) {
      const Json& l = v["locked"];
      // -1 is accepted and makes the entry a placeholder; anything lower is refused, so the
      // internal absent mark cannot come in from the session.
      if (!l.is_number_integer() || l.get<int>() < -1) {
        dbg("minigames_order: locked of " + it.key() + " is no level; dropped");
      } else {
        rec->locked = l.get<int>();
        touched = true;
      }
    }
    // Counts a record once even if both fields were taken, and also when the accepted value equals
    // the old one.
    if (touched) ++changed;
  }
  return changed;
}

void reset() { slot().reset(); }

// The order of the tests decides: a placeholder stays one even if owned, and ownership opens a
// game at any level. Otherwise a game locked at 5 is Closed at level 4, New at 5 and Open from 6.
Lock lock_state(const Record& r, int level) {
  if (r.locked && *r.locked == -1) return Lock::Placeholder;
  if (lib_stats::is_minigame_owned(r.scene_name)) return Lock::Open;
  if (!r.locked || *r.locked > level) return Lock::Closed;
  if (*r.locked == level) return Lock::New;
  return Lock::Open;
}

int unlock_diamonds(const Record& r) {
  const double per = constants::number("coins_to_diamonds", 10);
  if (settings::flag("discounted_locked_diamonds_prices")) {
    // Price 100 gives 10^0.8, about 6.3, so 6 diamonds. Price 300 gives about 15.2, which is
    // rounded in steps of 5 to 15. The lower bound of one step makes a price of 0 cost 1 diamond
    // here.
    const double d = std::pow(r.price / 10.0, 0.8);
    const double step = d >= 100 ? 10 : d > 10 ? 5 : 1;
    return static_cast<int>(std::max(1.0, std::round(d / step)) * step);
  }
  // Rounds up, so at 10 coins a diamond a price of 255 costs 26; a price of 0 stays 0.
  return static_cast<int>(std::ceil(r.price / per));
}

}  // namespace minigames_def
