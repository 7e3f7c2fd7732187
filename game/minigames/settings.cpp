// Settings rows of the minigame scenes and the score-to-coins rule.
#include <cmath>
#include <cstdint>
#include <map>
#include <random>
#include <string>

#include "game/core/globals.hpp"
#include "game/core/settings.hpp"
#include "game/kit/kit.hpp"
#include "game/minigames/minigame_lib_ui.hpp"
#include "platform/log/log.hpp"

namespace minigame_lib_ui {
namespace {

// One line of the table below, kept as plain constant data. The table fills it by position, so a
// new or moved field has to be moved in every line of kRows too; two neighbouring bools that swap
// places would still compile.
struct RowLine {
  const char* scene;
  bool lives, bar, level, restart, cont;
  double multiply;
  bool boards;
};

// lives, time bar, level, restart, continue, multiply, leaderboards.
constexpr RowLine kRows[] = {
    {"minigame_catch", true, false, false, true, true, 3.2, true},
    {"minigame_cheese_builder", true, false, false, true, true, 5, true},
    {"minigame_fish_ninja", true, false, false, true, true, 3.3, true},
    {"minigame_free_flow", false, true, true, true, true, 5.7, true},
    {"minigame_paint", false, true, false, true, true, 0.7, true},
    {"minigame_pop_balloons", true, false, false, true, true, 6.7, true},
    {"minigame_runner", false, true, false, false, false, 0.5, true},
    {"minigame_shuffle", true, false, true, true, true, 2.3, true},
    {"minigame_simon_says", true, false, true, true, true, 4.6, true},
    {"minigame_trampoline", true, false, false, true, true, 3.2, true},
    {"minigame_2048", false, false, false, true, true, 1, true},
    {"minigame_1010", false, false, false, true, true, 1.6, true},
    {"minigame_four_in_a_row", false, false, false, true, false, 1, false},
    {"minigame_jigsaw_puzzle", false, false, false, true, false, 5.8, false},
    {"minigame_slide_puzzle", false, false, false, true, false, 11.2, false},
    {"minigame_memory", false, false, false, true, false, 0.8, false},
    {"minigame_space_shooter", false, true, false, true, true, 1.5, true},
    {"minigame_basketball", false, true, false, true, true, 2.2, true},
    {"minigame_football", true, false, false, true, true, 11.1, true},
    {"minigame_stick_hero", false, false, false, true, true, 64, true},
    {"minigame_hill_racing", false, true, false, true, true, 1.4, true},
    {"minigame_milking", false, true, false, false, true, 1, true},
    {"minigame_diver", false, true, false, true, true, 20.2, true},
    {"minigame_timbercat", false, true, false, true, true, 5.8, true},
    {"minigame_nightmare", false, true, false, false, false, 0.9, false},
    {"minigame_sweet_dreams", false, true, false, false, false, 2.7, false},
    {"minigame_solitaire", false, false, false, true, true, 1.9, true},
    {"minigame_golf", false, false, true, true, true, 8.5, true},
    {"minigame_ballsort", false, false, false, true, true, 3.3, true},
    {"minigame_air_hockey", false, false, false, true, true, 3.5, false},
    {"minigame_block_blast", false, false, false, true, true, 3.7, false},
};

// Turns the constant table into the map that the lookups use, then adds the few values that belong
// to a single scene.
std::map<std::string, SettingsRow> build_rows() {
  std::map<std::string, SettingsRow> rows;
  // Read once per build: a later change of the flag shows in the rows after reload_settings, not
  // before.
  const bool local_services = settings::flag("local_game_services");
  for (const auto& l : kRows) {
    SettingsRow r;
    r.show_lives = l.lives;
    r.show_progress_bar = l.bar;
    r.show_level = l.level;
    r.can_restart = l.restart;
    r.can_continue = l.cont;
    r.score_multiply = l.multiply;
    // Local game services switch the leaderboards off for every scene, whatever its table line
    // says.
    r.has_leaderboards = l.boards && !local_services;
    rows[l.scene] = r;
  }
  // These lines must come after the loop, which assigns whole rows and would wipe them. The names
  // have to match the table exactly, because operator[] quietly adds a default row for an unknown
  // name.
  rows["minigame_milking"].milking = true;
  rows["minigame_milking"].score_to_coins_override = 50;
  rows["minigame_golf"].show_balls = true;
  rows["minigame_ballsort"].can_restart_current_level = true;
  return rows;
}

// Empty until the first lookup, so the flag behind the rows is not read during static
// initialisation.
std::optional<std::map<std::string, SettingsRow>>& rows_slot() {
  static std::optional<std::map<std::string, SettingsRow>> rows;
  return rows;
}

// A number, or a text that is wholly a number.
std::optional<double> as_number(const Json& v) {
  if (v.is_number()) return v.get<double>();
  if (!v.is_string()) return std::nullopt;
  const auto& s = v.get_ref<const std::string&>();
  if (s.empty()) return std::nullopt;
  // stod stops at the first character it can't use and reports how far it got: "2.5" uses 3 of 3
  // and passes, "2.5x" uses 3 of 4 and is refused. It throws on text without a number and on one
  // out of range, and it accepts "inf" and "nan", hence the finite check.
  std::size_t used = 0;
  try {
    double d = std::stod(s, &used);
    if (used == s.size() && std::isfinite(d)) return d;
  } catch (...) {
  }
  return std::nullopt;
}

}  // namespace

// Builds the rows on first use and hands out the same map afterwards.
const std::map<std::string, SettingsRow>& minigame_settings_def() {
  auto& rows = rows_slot();
  if (!rows) rows = build_rows();
  return *rows;
}

// Replaces the whole map at once, so row pointers and references taken before this call must not
// be used after it; look the row up again.
void reload_settings() { rows_slot() = build_rows(); }

// Null for a scene without a row. The pointer looks into the shared map and holds until
// reload_settings.
const SettingsRow* settings_row(std::string_view scene_name) {
  const auto& rows = minigame_settings_def();
  auto it = rows.find(std::string(scene_name));
  return it == rows.end() ? nullptr : &it->second;
}

// Computes score x multiply / divisor and makes it whole. A score of 1,510 at 2.2 over 100 is
// 33.22: 34 coins when rounding up is on, 33 when the flag is off or no_round_up is set. Zero and
// negative values take the floor in either case.
int score_to_coins(double score, double multiply, double divisor, bool no_round_up) {
  double value = score * multiply / divisor;
  // Mended: a divisor of 0 (or a score that is no number) gives 0 coins rather than a value no whole number holds.
  if (!std::isfinite(value)) return 0;
  // The small offset keeps values that land a hair above a whole number in
  // double precision (1,500 x 2.2 / 100) from being rounded up once more.
  if (value > 0 && !no_round_up && settings::flag("minigame_coins_round_up"))
    return static_cast<int>(std::ceil(value - 0.0001));
  return static_cast<int>(std::floor(value));
}

double get_score_to_coins() { return 100; }

// The multiply for one scene: a usable entry in the minigame_coins_mult setting wins over the
// row's own. A missing setting or scene falls back silently, while a wrong type or a number not
// above 0 is logged first. So 2.5 and "2.5" both give 2.5, and 0 or "abc" give the row's value.
double round_multiply(std::string_view scene_name, const SettingsRow& row) {
  const Json* mult = settings::get("minigame_coins_mult");
  if (!mult || mult->is_null()) return row.score_multiply;
  if (!mult->is_object()) {
    platform::log::debug("minigame", "minigame_coins_mult is not a table of scenes: " + mult->dump());
    return row.score_multiply;
  }
  auto it = mult->find(std::string(scene_name));
  if (it == mult->end()) return row.score_multiply;
  auto n = as_number(*it);
  if (n && *n > 0) return *n;
  platform::log::debug("minigame", "minigame_coins_mult of " + std::string(scene_name) +
                                       " is no number above 0, the game's own multiply holds: " + it->dump());
  return row.score_multiply;
}

namespace {

// The repeatable stream used while a seed is set. It is kept apart from globals().random, so draws
// made there don't shift a round's sequence.
std::mt19937& round_stream() {
  static std::mt19937 stream{0};
  return stream;
}

// Rounds begun per scene while a seed is set. std::less<> lets find take a string_view without
// building a string.
std::map<std::string, std::uint32_t, std::less<>>& rounds_started() {
  static std::map<std::string, std::uint32_t, std::less<>> counts;
  return counts;
}

// FNV-1a: the same name gives the same number on every build and platform
// (std::hash does not promise that).
std::uint32_t stable_hash(std::string_view text) {
  // Unsigned arithmetic wraps at 32 bits by definition, and reading the bytes as unsigned char
  // gives the same values where plain char is signed.
  std::uint32_t h = 2166136261u;
  for (unsigned char c : text) h = (h ^ c) * 16777619u;
  return h;
}

// Chosen anew on each draw, so setting or clearing the seed takes effect at once.
std::mt19937& source() { return globals().seed ? round_stream() : globals().random; }

}  // namespace

// Call before a round's first draw. With a seed set, the stream is reseeded from the seed, the
// scene and the round's number, so the third round of a scene draws the same numbers whichever
// other scenes were played in between. Without a seed it does nothing.
void start_round(std::string_view scene_name) {
  if (!globals().seed) return;
  auto it = rounds_started().find(scene_name);
  if (it == rounds_started().end()) it = rounds_started().emplace(std::string(scene_name), 0).first;
  // The count goes up before it is used: a scene's first round is seeded with 1, its second with
  // 2.
  std::seed_seq seq{*globals().seed, stable_hash(scene_name), ++it->second};
  round_stream().seed(seq);
}

// Makes the next start_round of each scene count as its first again, and puts the stream back to
// the state it is created in.
void reset_rounds() {
  rounds_started().clear();
  round_stream().seed(0);
}

int random_int(int lo, int hi) { return kit::random_int(lo, hi, source()); }

// From 0 up to but not including 1. The distribution keeps nothing between calls; the state is in
// the source.
double random_real() { return std::uniform_real_distribution<double>(0.0, 1.0)(source()); }

}  // namespace minigame_lib_ui
