/*
 * Holds the fixed rows behind a memory board, works out seats and card size from the screen, and
 * reads and writes the player's choice. The row functions take numbers from 1 and bring a number
 * out of range back to a row that exists, so callers get a valid reference to static data.
 * Settings pass through settings_from whether they come from the file or from a panel, which keeps
 * both numbers within their ranges.
 */
#include "game/minigames/board/memory_tables.hpp"

#include <algorithm>

#include "game/core/utils.hpp"
#include "platform/display/stage.hpp"
#include "platform/fs/fs.hpp"
#include "platform/log/log.hpp"
#include "platform/text/file_faults.hpp"

namespace memory_tables {

namespace {
void dbg(const std::string& m) { platform::log::debug("MINIGAME-MEMORY", m); }
}  // namespace

const BoardSize& board_size(int d) {
  // Each size must give an even number of cards, or start() deals nothing: these give 6, 12, 20,
  // 30 and 48. The largest needs 24 different pictures.
  static const BoardSize rows[5] = {
      {3, 2, "3 x 2", 100}, {4, 3, "4 x 3", 150}, {5, 4, "5 x 4", 150}, {6, 5, "6 x 5", 200}, {8, 6, "8 x 6", 250},
  };
  return rows[d >= 1 && d <= 5 ? d - 1 : 0];
}

const Picture& picture(int id) {
  // A row's place is its picture id, counted from 1. The array's length is kPictures, so with too
  // few rows the last ones would have a null file name.
  static const Picture rows[kPictures] = {
      {"f_drink1.png", 3, 2},     {"f_drink2.png", 3, 2},     {"f_drink5.png", 3, -2},    {"f_drink3.png", 0, -6},
      {"f_drink4.png", 3, -2},    {"f_sweets2.png", -1, -10}, {"f_sweets1.png", -1, -10}, {"f_sweets3.png", -1, -10},
      {"f_sweets12.png", 0, -3},  {"f_sweets11.png", 0, -2},  {"f_sweets8.png", 0, -8},   {"f_sweets9.png", 0, -8},
      {"f_sweets7.png", 0, -8},   {"f_sweets15.png", -1, 0},  {"f_sweets13.png", -1, 4},  {"f_sweets14.png", -1, 0},
      {"f_sweets4.png", 0, -5},   {"f_sweets6.png", 0, -4},   {"f_sweets5.png", 0, -4},   {"f_sweets10.png", 1, 3},
      {"f_vege1.png", 1, -4},     {"f_vege2.png", 0, -4},     {"f_vege3.png", -1, -12},   {"f_vege4.png", -1, -5},
      {"f_vege7.png", -1, -6},    {"f_vege5.png", -1, -6},    {"f_vege6.png", -1, -6},    {"f_vege8.png", -1, -7},
      {"f_fruit1.png", -2, -1},   {"f_fruit2.png", 0, -5},    {"f_fruit3.png", 0, -5},    {"f_fruit5.png", 3, -4},
      {"f_fruit4.png", 4, -4},    {"f_fruit6.png", 0, 2},     {"f_fruit7.png", 0, -6},    {"f_meal4.png", 1, -6},
      {"f_meal6.png", 0, -10},    {"f_meal5.png", 0, -6},     {"f_meal1.png", 0, -7},     {"f_meal2.png", 0, -4},
      {"f_meal11.png", 2, -2},    {"f_meal10.png", 1, -5},    {"f_meal12.png", 0, -6},    {"f_meal3.png", 0, -3},
      {"f_meal9.png", 0, -4},     {"f_meal7.png", -1, -6},    {"f_meal8.png", 1, -2},     {"f_meal13.png", 0, -7},
      {"f_meal14.png", 0, -8},    {"f_drink6.png", 4, 3},
  };
  return rows[std::clamp(id, 1, kPictures) - 1];
}

const Player& player(int p) {
  static const Player rows[4] = {
      {"blue", "m_player_blue.png", "mng_player_blue"},
      {"red", "m_player_red.png", "mng_player_red"},
      {"yellow", "m_player_yellow.png", "mng_player_yellow"},
      {"green", "m_player_green.png", "mng_player_green"},
  };
  return rows[std::clamp(p, 1, 4) - 1];
}

// Turns go round the screen: upper left, upper right, lower right, lower left. Players 1 and 4
// share the left edge and 2 and 3 the right, which set_mouse uses to choose between sliding and
// swinging.
Seat seat(int p) {
  const auto& m = platform::display::stage().metrics();
  const float left = m.screenOriginX, right = m.contentWidth - m.screenOriginX, cy = m.contentHeight / 2;
  switch (std::clamp(p, 1, 4)) {
    // out_r and start_r meet at one point: coming from seat 4, a figure 90 below the pivot turned
    // by -270 lies 90 to its left, and so does one 90 above it turned by -90. The swap happens
    // there, beyond the screen's edge.
    case 1: return {left + 10, cy + 10, -90, 1, -90, 0, -270};
    case 2: return {right - 10, cy + 10, -90, -1, 90, 0, 270};
    case 3: return {right - 10, cy + 10, 90, -1, -90, 0, -270};
    default: return {left + 10, cy + 10, 90, 1, 90, 0, 270};
  }
}

Settings settings_from(const nlohmann::json& v) {
  Settings s;
  if (!v.is_object()) {
    dbg("memory.json holds no settings record; one player on the smallest board");
    return s;
  }
  std::vector<std::string> wrong;
  auto read = [&](const char* key, int lo, int hi, int& out) {
    const auto it = v.find(key);
    // A missing or null key keeps the default of 1 and is not listed as wrong.
    if (it == v.end() || it->is_null()) return;
    if (!it->is_number()) {
      wrong.push_back(std::string(key) + " (not a number)");
      return;
    }
    const double n = it->get<double>();
    // The test is made on the double, before the cast, so a huge number cannot overflow the int.
    // It is written negated so that NaN fails it too and reads as the lower bound. A mode of 7
    // becomes 4.
    if (!(n >= lo && n <= hi)) {
      out = n > hi ? hi : lo;
      wrong.push_back(std::string(key) + " (not from " + std::to_string(lo) + " to " + std::to_string(hi) + ")");
      return;
    }
    // Fractions within the range are cut off: 2.9 reads as 2.
    out = static_cast<int>(n);
  };
  read("mode", 1, 4, s.mode);
  read("difficulty", 1, 5, s.difficulty);
  platform::text::tell_wrong_fields("MINIGAME-MEMORY", kSettingsFile, wrong);
  return s;
}

Settings load_settings() {
  // A file that is there but holds no settings record was kept aside by loadTable, in its one line.
  const bool exists = utils::fileExists(kSettingsFile);
  auto table = exists ? utils::loadTable(kSettingsFile, platform::fs::Folder::Documents, utils::Shape::Object)
                      : std::nullopt;
  if (!exists) {
    Settings s;
    save_settings(s);
    return s;
  }
  // A file that exists but gave no table yields the defaults, which are not written from here.
  if (!table) return {};
  return settings_from(*table);
}

bool save_settings(const Settings& s) { return utils::saveTable(s.to_json(), kSettingsFile); }

double card_scale(int difficulty, float w, float h) {
  const BoardSize& b = board_size(difficulty);
  // Leaves 20 points free at each side and the gaps between the cards. On a 480 x 320 screen the 8
  // x 6 board gets 51.5 across and about 41.7 down, so the scale is about 0.5.
  const double per_w = (w - (b.size_x - 1) * b.spacing_x - 2 * 20) / b.size_x;
  // The 40 above and 10 below are the same margins start() uses to centre the board; the two must
  // change together.
  const double per_h = (h - (b.size_y - 1) * b.spacing_y - 40 - 10) / b.size_y;
  return std::min(1.0, std::min(per_w, per_h) / 84);
}

}  // namespace memory_tables
