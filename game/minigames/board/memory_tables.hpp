#pragma once
// Memory's tables: the board sizes by difficulty, the fifty food pictures
// with the nudges that centre them on a card, the players' colours and the
// seats around the board, and the settings record of "memory.json".
#include <array>
#include <string>

#include <nlohmann/json.hpp>

namespace memory_tables {

inline constexpr const char* kFolder = "images/minigames/minigame_memory/";
inline constexpr const char* kSettingsFile = "memory.json";

struct BoardSize {
  int size_x, size_y;
  const char* title;
  int add_score;
  float spacing_x = 4, spacing_y = 4;
};
// Difficulty 1..5; anything else reads row 1.
const BoardSize& board_size(int difficulty);

struct Picture {
  const char* file;  // in "images/shop/food/items/"
  float nudge_x, nudge_y;
};
inline constexpr int kPictures = 50;
// Picture id 1..50.
const Picture& picture(int id);

struct Player {
  const char* colour;  // the icon's, the mouse skin's and the stars' colour
  const char* icon;
  const char* name_text;
};
// Player 1..4 (clamped).
const Player& player(int p);

struct Seat {
  float x, y, mouse_y, scale_x, start_r, in_r, out_r;
};
// Player 1..4's seat on the current screen.
Seat seat(int p);

// {mode 1..4 players, difficulty 1..5}; a missing key reads 1, a value out
// of range is clamped into it, each with a debug line.
struct Settings {
  int mode = 1, difficulty = 1;
  nlohmann::json to_json() const { return {{"mode", mode}, {"difficulty", difficulty}}; }
};
Settings settings_from(const nlohmann::json& value);
// The file of the documents folder; a missing one is written with the
// defaults; one that does not read as a record reads as the defaults.
Settings load_settings();
bool save_settings(const Settings& settings);

// The card scale for a board on a screen w x h points (at most 1).
double card_scale(int difficulty, float w, float h);

}  // namespace memory_tables
