// Coin rules, settings rows, best scores and the catalogue's locks.
#include <fstream>

#include "game/core/globals.hpp"
#include "game/core/settings.hpp"
#include "game/core/utils.hpp"
#include "game/minigames/ui_parts.hpp"
#include <set>
#include "tests/game/minigames/minigame_fixture.hpp"

using namespace minigame_lib_ui;

// An entry is score times multiply over 100, cut to whole coins or rounded up by the setting: 156
// x 1.6 / 100 is 2.496, so 2 without rounding and 3 with it. 1500 x 2.2 comes to 33 either way, so
// an even result must not gain a coin, and a zero score pays nothing even when rounding up.
TEST_F(MinigameTest, ScoreToCoinsTable) {
  struct Case {
    double score, multiply;
    // The fourth argument overrules the setting: in the last case 150 / 100 is 1.5, and with
    // rounding on it still pays 1.
    bool round_up, no_round_up;
    int coins;
  } cases[] = {
      {156, 1.6, false, false, 2},   {156, 1.6, true, false, 3},  {1500, 2.2, false, false, 33},
      {1500, 2.2, true, false, 33},  {0, 1.6, true, false, 0},    {0, 1.6, false, false, 0},
      {150, 1, true, true, 1},  // milking: never rounded up
  };
  for (const auto& c : cases) {
    settings::set("minigame_coins_round_up", c.round_up);
    EXPECT_EQ(score_to_coins(c.score, c.multiply, 100, c.no_round_up), c.coins)
        << c.score << " x " << c.multiply << " round up " << c.round_up;
  }
  // The same rule through the real row: its divisor of 50 turns 75 into 1.5, and passing the row's
  // milking flag as the last argument keeps the result at 1 while the setting rounds up.
  settings::set("minigame_coins_round_up", true);
  const SettingsRow* milk = settings_row("minigame_milking");
  ASSERT_TRUE(milk);
  EXPECT_TRUE(milk->milking);
  EXPECT_EQ(*milk->score_to_coins_override, 50);
  EXPECT_EQ(score_to_coins(75, 1, 50, milk->milking), 1);
}

// A seeded run's round draws the same whatever the game drew before it; the
// next round of the scene, or another scene, draws anew; unseeded draws stay
// the game-wide generator's.
TEST_F(MinigameTest, SeededRoundsReplayWhateverCameBeforeThem) {
  // Six numbers from a range of a million make a chance match between two different sequences
  // practically impossible, so equal vectors mean the same random stream.
  auto draws = [] {
    std::vector<int> out;
    for (int i = 0; i < 6; ++i) out.push_back(random_int(1, 1000000));
    return out;
  };
  globals().seed = 7;
  start_round("minigame_2048");
  const auto first = draws();
  // Forgetting the counted rounds makes the next start the scene's first again; without this call
  // the start below would count as a restart and draw other numbers.
  reset_rounds();
  globals().random.discard(97);  // a room's animations before the game
  start_round("minigame_2048");
  EXPECT_EQ(draws(), first);
  start_round("minigame_2048");  // a restart
  EXPECT_NE(draws(), first);
  reset_rounds();
  // The rounds were reset just before, so this is a first round under the same seed, and only the
  // scene name can make the draws differ.
  start_round("minigame_catch");
  EXPECT_NE(draws(), first);
  globals().seed = 8;
  reset_rounds();
  start_round("minigame_2048");
  EXPECT_NE(draws(), first);

  // With no seed set, starting a round must not touch the game-wide generator: seeded with 3 both
  // times, it yields the same six numbers with or without start_round in between.
  globals().seed.reset();
  globals().random.seed(3);
  const auto unseeded = draws();
  globals().random.seed(3);
  start_round("minigame_2048");
  EXPECT_EQ(draws(), unseeded);
}

// The row's own multiply is 1.6, which also marks the refused values: zero, negatives, plain text,
// arrays and the empty string fall back to it, while the number 3 and the numeric text "2.5" are
// taken. An accepted case must therefore not use 1.6, or the log check would expect a complaint
// about it.
TEST_F(MinigameTest, RemoteMultiplyReplacesOnlyAPositiveNumber) {
  const SettingsRow& row = *settings_row("minigame_1010");
  struct Case {
    Json value;
    double multiply;
  } cases[] = {{0, 1.6}, {-2, 1.6}, {"abc", 1.6}, {"2.5", 2.5}, {3, 3}, {Json::array({1}), 1.6}, {"", 1.6}};
  for (const auto& c : cases) {
    // Cleared for each case, as a complaint left from an earlier refused value would make the
    // check for an accepted one fail.
    platform::log::clear();
    settings::set("minigame_coins_mult", {{"minigame_1010", c.value}});
    EXPECT_DOUBLE_EQ(round_multiply("minigame_1010", row), c.multiply) << c.value.dump();
    // A remote value that is not taken is named, so a bad rollout shows in the log.
    EXPECT_EQ(platform::log::contains("minigame_coins_mult of minigame_1010"), c.multiply == 1.6) << c.value.dump();
  }
  platform::log::clear();
  // When the whole setting has the wrong type there is no entry to name, so the log line speaks of
  // the table and the row's 1.6 stands.
  settings::set("minigame_coins_mult", "not an object");
  EXPECT_DOUBLE_EQ(round_multiply("minigame_1010", row), 1.6);
  EXPECT_TRUE(platform::log::contains("minigame_coins_mult is not a table"));
}

TEST_F(MinigameTest, SettingsRowsAndLocalServices) {
  EXPECT_EQ(minigame_settings_def().size(), 31u);
  EXPECT_DOUBLE_EQ(get_score_multiply(), 1);
  EXPECT_TRUE(settings_row("minigame_2048")->has_leaderboards);
  EXPECT_TRUE(settings_row("minigame_golf")->show_balls);
  EXPECT_TRUE(settings_row("minigame_ballsort")->can_restart_current_level);
  settings::set("local_game_services", true);
  // The rows are reloaded after the setting changes, and then even minigame_2048, which had
  // leaderboards a few lines above, must have none.
  reload_settings();
  for (const auto& [name, row] : minigame_settings_def()) EXPECT_FALSE(row.has_leaderboards) << name;
}

// All games share one file, so each store has to carry the other entries along. The calls build on
// each other: 120 is stored, 120 again is accepted, 80 is refused, and both games' bests are read
// at the end.
TEST_F(MinigameTest, BestScoresKeepOtherGamesAndCountEqualAsBest) {
  std::optional<double> prev;
  EXPECT_FALSE(scores::store_if_best("minigame_2048", 0));  // 0 never stores
  EXPECT_FALSE(platform::fs::exists(scores::kFile, platform::fs::Folder::Documents));
  EXPECT_TRUE(scores::store_if_best("minigame_2048", 120));
  EXPECT_TRUE(scores::store_if_best("minigame_catch", 50));
  EXPECT_TRUE(scores::store_if_best("minigame_2048", 120, &prev));  // equal counts as new best
  EXPECT_EQ(prev, 120);
  // A refused score leaves the file alone: the best read next is still 120, not 80.
  EXPECT_FALSE(scores::store_if_best("minigame_2048", 80, &prev));
  EXPECT_EQ(scores::best("minigame_2048"), 120);
  EXPECT_EQ(scores::best("minigame_catch"), 50);
}

// Each case plants a damaged file, then reads, stores and reads again. Damage to the file as a
// whole must leave its bytes in a second file, while one bad entry is simply replaced and its
// neighbours stay.
TEST_F(MinigameTest, BadScoresFileLosesNothing) {
  namespace fs = platform::fs;
  struct Case {
    const char* what;
    // A std::string rather than a C string, because the binary case starts with a zero byte; its
    // length of 4 is passed explicitly so that the bytes after the zero are kept.
    std::string bytes;
    bool other_kept;  // "minigame_catch" survives inside the file
  } cases[] = {
      {"truncated", R"({"minigame_catch": 40, "minigame_2)", false},
      {"binary", std::string("\x00\xff\x13\x37", 4), false},
      {"wrong type", "[1, 2, 3]", false},
      {"wrong-typed entry", R"({"minigame_catch": 40, "minigame_2048": "lots"})", true},
  };
  for (const auto& c : cases) {
    fs::remove(scores::kFile, fs::Folder::Documents);
    // Copies put aside by the case before also start with "scores.dat"; left in place, they would
    // raise the count of one expected below.
    for (const auto& f : fs::list("", fs::Folder::Documents))
      if (f.rfind("scores.dat", 0) == 0) fs::remove(f, fs::Folder::Documents);
    ASSERT_TRUE(fs::write_file(scores::kFile, fs::Folder::Documents, c.bytes));
    // The read comes before the store, so a damaged file has to give no best score by itself,
    // before anything has rewritten it.
    EXPECT_FALSE(scores::best("minigame_2048")) << c.what;
    EXPECT_TRUE(scores::store_if_best("minigame_2048", 10)) << c.what;
    EXPECT_EQ(scores::best("minigame_2048"), 10) << c.what;
    if (c.other_kept) {
      EXPECT_EQ(scores::best("minigame_catch"), 40) << c.what;
    } else {
      // The unreadable file was kept aside, not overwritten.
      int aside = 0;
      for (const auto& f : fs::list("", fs::Folder::Documents))
        if (f != scores::kFile && f.find("scores.dat") != std::string::npos) {
          ++aside;
          EXPECT_EQ(fs::read_file(f, fs::Folder::Documents).value_or(""), c.bytes) << c.what;
        }
      // Exactly one copy, although the file was read both before and after the store.
      EXPECT_EQ(aside, 1) << c.what;
    }
  }
}

TEST_F(MinigameTest, CatalogueInvariants) {
  const auto& recs = minigames_def::records();
  // A failed size check stops the test here, since the next lines index record 26 directly.
  ASSERT_GE(recs.size(), 27u);
  EXPECT_EQ(recs[26].scene_name, "minigame_milking");
  EXPECT_EQ(recs[26].speedup_price, 3);
  std::set<double> places;
  int hospital = 0;
  for (const auto& r : recs) {
    // insert reports false for a value already in the set, so two records sharing a sort index
    // fail here with the later one's scene name.
    EXPECT_TRUE(places.insert(r.sort_index).second) << r.scene_name;
    if (r.ordination_index) {
      ++hospital;
      EXPECT_EQ(r.scene_name.rfind("hospital", 0), 0u);
      EXPECT_TRUE(minigame_parts::list_text("game_names", r.id)) << r.scene_name;
    } else if (r.scene_name == "coming_soon") {
      // A lock of -1 is what lock_state turns into Placeholder, whatever the level or ownership.
      EXPECT_EQ(r.locked, -1);
    } else {
      EXPECT_TRUE(minigame_parts::list_text(r.name_array, r.name_index)) << r.scene_name;
    }
  }
  EXPECT_EQ(hospital, 5);
  // The reverse direction: each scene with a settings row needs a catalogue record,
  // minigame_four_in_a_row being the one exception.
  for (const auto& [scene, row] : minigame_settings_def())
    if (scene != "minigame_four_in_a_row") { EXPECT_TRUE(minigames_def::find_by_scene(scene)) << scene; }
}

// With a lock of 4 the game is Closed at level 3, New at exactly 4 and Open at 9. Without a lock
// level no player level opens it, only ownership, and ownership also beats a level not yet
// reached: lock 9 at level 3 is Open when owned.
TEST_F(MinigameTest, LockRules) {
  using minigames_def::Lock;
  minigames_def::Record r;
  r.scene_name = "minigame_test_game";
  struct Case {
    std::optional<int> locked;
    int level;
    bool owned;
    Lock state;
  } cases[] = {
      {-1, 5, false, Lock::Placeholder}, {-1, 5, true, Lock::Placeholder}, {std::nullopt, 50, false, Lock::Closed},
      {std::nullopt, 1, true, Lock::Open}, {4, 3, false, Lock::Closed},       {4, 4, false, Lock::New},
      {4, 9, false, Lock::Open},           {9, 3, true, Lock::Open},
  };
  for (const auto& c : cases) {
    r.locked = c.locked;
    // Ownership lives in a shared store, so it is wiped before each case; otherwise the owned
    // second case would make the third, unowned one Open.
    lib_stats::store().owned_items.erase("minigames");
    if (c.owned) lib_stats::set_minigame_unlock(r.scene_name);
    EXPECT_EQ(minigames_def::lock_state(r, c.level), c.state)
        << (c.locked ? *c.locked : -9) << " at " << c.level << " owned " << c.owned;
  }
  lib_stats::store().owned_items.erase("minigames");
  // A price factor of 0 opens an unowned game without a lock level even at level 1, but a
  // placeholder stays a placeholder.
  settings::set("price_factors", {{"minigames", 0}});
  r.locked = std::nullopt;
  EXPECT_EQ(minigames_def::lock_state(r, 1), Lock::Open);
  r.locked = -1;
  EXPECT_EQ(minigames_def::lock_state(r, 1), Lock::Placeholder);
}

TEST_F(MinigameTest, RemoteOrderIsValidated) {
  // Both places are read before the refresh, because the refresh writes into the same catalogue
  // records.
  const double catch_place = minigames_def::find_by_scene("minigame_catch")->sort_index;
  const double paint_place = minigames_def::find_by_scene("minigame_paint")->sort_index;
  globals().session["minigames_order"] = {
      {"minigame_nowhere", {{"sort_index", 1}}},                // unknown scene
      {"minigame_2048", {{"sort_index", "first"}}},             // wrong type
      {"minigame_catch", {{"sort_index", paint_place}}},        // place taken
      {"minigame_memory", {{"sort_index", 1.5}, {"locked", 7}}},  // fine
      {"minigame_1010", 3},                                     // not an object
  };
  // The return value counts the entries taken: one of five. Refused entries do not stop the rest,
  // as the good one comes fourth.
  EXPECT_EQ(minigames_def::refresh_minigames_order(), 1);
  EXPECT_EQ(minigames_def::find_by_scene("minigame_catch")->sort_index, catch_place);
  EXPECT_EQ(minigames_def::find_by_scene("minigame_memory")->sort_index, 1.5);
  EXPECT_EQ(minigames_def::find_by_scene("minigame_memory")->locked, 7);
  EXPECT_TRUE(platform::log::contains("unknown scene minigame_nowhere"));
  globals().session["minigames_order"] = "garbage";
  EXPECT_EQ(minigames_def::refresh_minigames_order(), 0);
  // Taking a remote lock level for a game does not make it owned.
  EXPECT_FALSE(lib_stats::is_minigame_owned("minigame_memory"));
}

TEST_F(MinigameTest, DebugPrinterPrefixesAndWhenItReadsTheSetting) {
  using minigame_scene_template::MinigameScene;
  struct Case {
    const char* scene;
    const char* prefix;
  } cases[] = {{"minigame_golf", "MINIGAME GOLF("},
               {"minigame_solitaire", "MINIGAME SOLITAIRE("},
               {"minigame_basketball", "MINIGAME-BASKETBALL ("},
               {"minigame_2048", "minigame_2048 ("},
               {"minigame_four_in_a_row", "MINIGAME-FOUR-IN-A-ROW ("}};
  settings::set("debug", true);
  for (const auto& c : cases) {
    platform::log::clear();
    MinigameScene(*minigame_scene_template::row(c.scene)).debug("built");
    EXPECT_TRUE(platform::log::contains(c.prefix)) << c.scene;
    EXPECT_TRUE(platform::log::contains("): built")) << c.scene;
  }
  // Memory reads the switch once, when its scene is loaded; the others at
  // every line.
  MinigameScene memory(*minigame_scene_template::row("minigame_memory"));
  // Both scenes are built while the setting is still on. Switching it off afterwards tells them
  // apart: the one that read it at loading keeps printing, the other falls silent.
  MinigameScene golf(*minigame_scene_template::row("minigame_golf"));
  settings::set("debug", false);
  platform::log::clear();
  memory.debug("still");
  golf.debug("quiet");
  EXPECT_TRUE(platform::log::contains("MINIGAME-MEMORY ("));
  EXPECT_FALSE(platform::log::contains("quiet"));
}

// The game objects' own lines (built, destroyed) go through their scene's
// printer: its prefix and the time, and only with the setting `debug`.
TEST_F(MinigameTest, GameObjectLinesGoThroughTheScenePrinter) {
  struct Case {
    const char* scene;
    const char* built;
    const char* destroyed;
  } cases[] = {{"minigame_solitaire", "MINIGAME SOLITAIRE(", "Destroy solitaire minigame"},
               {"minigame_trampoline", "MINIGAME-TRAMPOLINE (", "Destroy trampoline minigame"},
               {"minigame_hill_racing", "MINIGAME-HILL-RACING (", "Destroy hill racing minigame"}};
  for (const auto& c : cases) {
    settings::set("debug", true);
    platform::log::clear();
    go(c.scene);
    ASSERT_TRUE(mscene()) << c.scene;
    // Prefix and text must stand in one and the same line; two separate searches of the log could
    // be met by two unrelated lines.
    bool built = false;
    for (const auto& line : platform::log::recent())
      if (line.find(c.built) != std::string::npos && line.find("): new_") != std::string::npos) built = true;
    EXPECT_TRUE(built) << c.scene;
    // Leaving for another scene is what destroys the game object, so its closing line can only be
    // looked for after this.
    go("minigame_2048");
    EXPECT_TRUE(platform::log::contains(c.destroyed)) << c.scene;
    settings::set("debug", false);
    platform::log::clear();
    go(c.scene);
    go("minigame_2048");
    EXPECT_FALSE(platform::log::contains("): new_")) << c.scene;
    EXPECT_FALSE(platform::log::contains(c.destroyed)) << c.scene;
  }
}
