// The town map as a player finds it: a saved game left in the town opens
// there with the house at the top and its places built; a tap to the right
// walks the pet, the circle turns under it and the game remembers the town.

#include <algorithm>
#include <cmath>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>

#include "platform/display/texture.hpp"
#include "platform/fs/fs.hpp"
#include "tests/e2e/cooking_scripts.hpp"
#include "tests/e2e/e2e.hpp"
#include "tests/support/env_guard.hpp"

class Town : public e2e::Case {
 protected:
  // A game in the town whose cow was milked ten minutes ago and rests an
  // hour (the game's own rest is none), with diamonds to wake it.
  void save_sleeping_cow() {
    const std::filesystem::path assets = home / "assets";
    std::filesystem::copy(platform::fs::root(platform::fs::Folder::Resource), assets,
                          std::filesystem::copy_options::recursive);
    e2e::Json c = e2e::read_json((assets / "core/constants.json").string());
    c["milking_timeout"] = 3600;
    std::ofstream(assets / "core/constants.json") << c.dump(1);
    environment = "POMSI_ASSETS=" + assets.string();
    const auto asleep = static_cast<std::int64_t>(std::time(nullptr)) - 600;
    save_game({{"tutorial_mode", false}, {"room", "home_zorarerar"}, {"cow_sleep", asleep}},
              {{"diamonds", 20}, {"level", 5}});
  }
};
using Json = nlohmann::json;

TEST_F(Town, ASavedGameInTheTownOpensThereAndATapTurnsTheWorld) {
  save_game({{"tutorial_mode", false}, {"room", "home_zorarerar"}});
  const std::string before = file("before.json");
  e2e::Outcome r = play("at 0 wait-scene home_zorarerar 900\n"
                        "at 20 report " + before + "\n"
                        "at 30 tap 400 250\n"
                        "at 200 quit\n");
  ASSERT_EQ(r.status, 0) << r.output;
  EXPECT_EQ(r.report["scene"]["current"], "home_zorarerar");
  const e2e::Json first = e2e::read_json(before);
  for (const char* n : {"world", "ground", "sky", "pomsi_home", "roof", "door", "pomsi_mobile", "spa", "hairdresser",
                        "friend_sign", "map", "map_back", "character"})
    EXPECT_TRUE(e2e::node(first, n).is_object()) << n;
  EXPECT_FALSE(e2e::node(first, "sea_12").is_object()) << "places out of view are not built";
  const float x0 = e2e::node(first, "pomsi_home").value("x", 0.f);
  const float x1 = e2e::node(r.report, "pomsi_home").value("x", 0.f);
  EXPECT_LT(x1, x0 - 5) << "walking right turns the house away to the left";
  EXPECT_EQ(saved_game()["game"]["room"], "home_zorarerar");
}

TEST_F(Town, TheWorldLinkOpensTheTown) {
  save_game({{"tutorial_mode", false}, {"room", "home_kitchen"}});
  e2e::Outcome r = play("at 0 wait-scene home_zorarerar 900\nat 10 quit\n", "--url pomsi://open?scene=world");
  ASSERT_EQ(r.status, 0) << r.output;
  EXPECT_EQ(r.report["scene"]["current"], "home_zorarerar");
  EXPECT_TRUE(e2e::node(r.report, "pomsi_home").is_object());
}

TEST_F(Town, TheSunTurnsTheTownToNightAndTheGameKeepsIt) {
  save_game({{"tutorial_mode", false}, {"room", "home_zorarerar"}, {"world_weather", "snow"}});
  e2e::Outcome r = play("at 0 wait-scene home_zorarerar 900\n"
                        "at 20 tap-node sun\n"
                        "at 200 quit\n");
  ASSERT_EQ(r.status, 0) << r.output;
  EXPECT_TRUE(e2e::node(r.report, "moon").is_object());
  EXPECT_FALSE(e2e::node(r.report, "sun").is_object()) << "the sun went down";
  EXPECT_GT(e2e::node(r.report, "darkness").value("alpha", 0.f), 0.f);
  EXPECT_TRUE(e2e::node(r.report, "hills_1_1").is_object());
  EXPECT_TRUE(e2e::node(r.report, "cloud_1").is_object());
  EXPECT_TRUE(e2e::node(r.report, "snow_1").is_object()) << "the snow piles by the car lie in view";
  EXPECT_EQ(saved_game()["game"]["night"], 1);
}

TEST_F(Town, HeldToTheSeaCarriedIntoTheBoatThePetFishes) {
  save_game({{"tutorial_mode", false}, {"room", "home_zorarerar"}});
  const std::string boat = file("boat.json");
  e2e::Outcome r = play("at 0 wait-scene home_zorarerar 900\n"
                        "at 10 touch began 400 250\n"
                        "at 1000 touch ended 400 250\n"
                        "at 1010 drag 240 185 300 130 20\n"
                        "at 1200 report " + boat + "\n"
                        "at 1210 tap-node fishing_rod\n"
                        "at 1300 quit\n",
                        "--seed 7");
  ASSERT_EQ(r.status, 0) << r.output;
  const e2e::Json at_sea = e2e::read_json(boat);
  EXPECT_TRUE(e2e::node(at_sea, "sea_2_1").is_object()) << "the held walk stopped at the sea";
  EXPECT_TRUE(e2e::node(at_sea, "boat").is_object()) << "dropped over the water, the pet sits in the boat";
  EXPECT_TRUE(e2e::node(at_sea, "fishing_rod").is_object());
  EXPECT_FALSE(e2e::node(r.report, "fishing_rod").is_object()) << "the rod is in the pet's paws";
  EXPECT_TRUE(e2e::node(r.report, "boat").is_object());
}

// At rest the boat rocks gently on the water; a cast that catches pops the
// fish up on the interface as it goes into the stock.
TEST_F(Town, TheBoatRocksAtRestAndACaughtFishPopsUp) {
  save_game({{"tutorial_mode", false}, {"room", "home_zorarerar"}});
  std::string script = "at 0 wait-scene home_zorarerar 900\n"
                       "at 10 touch began 400 250\n"
                       "at 1000 touch ended 400 250\n"
                       "at 1010 drag 240 185 300 130 20\n";
  for (int i = 0; i < 8; ++i)
    script += "at " + std::to_string(1200 + 5 * i) + " report " + file("rest_" + std::to_string(i) + ".json") + "\n";
  script += "at 1250 tap-node fishing_rod\n";
  // The catch comes late in the clip: looked at every 20 frames till then.
  for (int i = 0; i < 150; ++i)
    script += "at " + std::to_string(1300 + 20 * i) + " report " + file("cast_" + std::to_string(i) + ".json") + "\n";
  script += "at 4400 quit\n";
  e2e::Outcome r = play(script, "--seed 7");
  ASSERT_EQ(r.status, 0) << r.tail();
  double lo = 1e9, hi = -1e9;
  for (int i = 0; i < 8; ++i) {
    const e2e::Json hull = e2e::node(e2e::read_json(file("rest_" + std::to_string(i) + ".json")), "boat");
    ASSERT_TRUE(hull.is_object()) << "the pet sits in its boat";
    lo = std::min(lo, hull["y"].get<double>());
    hi = std::max(hi, hull["y"].get<double>());
  }
  EXPECT_GT(hi - lo, 0.05) << "the resting boat rocks";
  EXPECT_LT(hi - lo, 1) << "gently";
  bool popped = false;
  for (int i = 0; i < 150 && !popped; ++i) {
    const e2e::Json cast = e2e::read_json(file("cast_" + std::to_string(i) + ".json"));
    for (const auto& n : cast["nodes"]) popped = popped || n.value("name", "").rfind("prize_", 0) == 0;
  }
  const e2e::Json owned = e2e::read_json(file("documents/lib_stats_owned.json"));
  ASSERT_TRUE(owned["food"].contains("43")) << "this seed's first cast catches a fish";
  EXPECT_GE(owned["food"]["43"].value("qty", 0.0), 1);
  EXPECT_TRUE(popped) << "the fish pops up on the interface";
  EXPECT_TRUE(saved_game()["game"]["last_fish_caught"].is_number());
}

// What a player sees while the pet fishes, near the middle of the sea and at
// the right edge it can be dropped at: the rod's grip lies in the paw and the
// rod stays on the screen; a catch hangs from the rod's tip, large enough to
// see, on the screen and clear of the hull.
namespace {
using PartPoint = std::pair<double, double>;
PartPoint along_part(const e2e::Json& part, double share) {
  const auto& c = part["corners"];
  const PartPoint left{(c[0][0].get<double>() + c[1][0].get<double>()) / 2, (c[0][1].get<double>() + c[1][1].get<double>()) / 2};
  const PartPoint right{(c[2][0].get<double>() + c[3][0].get<double>()) / 2, (c[2][1].get<double>() + c[3][1].get<double>()) / 2};
  return {left.first + (right.first - left.first) * share, left.second + (right.second - left.second) * share};
}
double points_apart(PartPoint a, PartPoint b) { return std::hypot(a.first - b.first, a.second - b.second); }
}  // namespace

TEST_F(Town, TheFishingPetHoldsItsRodAndItsCatchHangsFromTheLine) {
  // The rod's grip lies 22/300 along its picture, the paw 117/150 along the arm's.
  constexpr double grip = 22.0 / 300, paw = 117.0 / 150;
  for (const int drop_x : {300, 410}) {
    SCOPED_TRACE("dropped at x " + std::to_string(drop_x));
    clear_home();
    save_game({{"tutorial_mode", false}, {"room", "home_zorarerar"}});
    std::string script = "at 0 wait-scene home_zorarerar 900\n"
                         "at 10 touch began 400 250\n"
                         "at 1000 touch ended 400 250\n"
                         "at 1010 drag 240 185 " + std::to_string(drop_x) + " 130 20\n"
                         "at 1210 tap-node fishing_rod\n";
    for (int at = 1300; at <= 3600; at += 15)
      script += "at " + std::to_string(at) + " report " + file("f" + std::to_string(at) + ".json") + "\n";
    script += "at 3610 quit\n";
    e2e::Outcome r = play(script, "--seed 7");
    ASSERT_EQ(r.status, 0) << r.tail();
    int held = 0, caught = 0, taken = 0;
    std::optional<int> out_of_water;
    for (int at = 1300; at <= 3600; at += 15) {
      const e2e::Json rep = e2e::read_json(file("f" + std::to_string(at) + ".json"));
      const e2e::Json& parts = rep["pet"]["parts"];
      if (!parts.contains("fishing_rod") || !parts.contains("arm1")) continue;
      const std::string clip = rep["pet"]["clips"][0].is_string() ? rep["pet"]["clips"][0].get<std::string>() : "";
      SCOPED_TRACE("frame " + std::to_string(at) + " " + clip);
      const e2e::Json& rod = parts["fishing_rod"];
      // Held while waiting for a bite, at the bite and while pulling the catch out; the wave and the
      // lowered paw of two waiting clips leave the rod standing where it was held.
      const bool paw_away = clip == "boat_f_waiting2" || clip == "boat_f_waiting4";
      if (!paw_away && (clip.find("waiting") != std::string::npos || clip.find("pull") != std::string::npos ||
                        clip.find("fish_bites") != std::string::npos || clip.find("fish_letgo") != std::string::npos)) {
        ++held;
        EXPECT_LT(points_apart(along_part(rod, grip), along_part(parts["arm1"], paw)), 5) << "the grip is in the paw";
        for (const auto& c : rod["corners"]) {
          EXPECT_GE(c[0].get<double>(), 0);
          EXPECT_LE(c[0].get<double>(), 480) << "the rod stays on the screen";
        }
      }
      if (!parts.contains("ball") || parts["ball"]["attachment"].get<std::string>().rfind("catch_fish", 0) != 0) continue;
      const e2e::Json& fish = parts["ball"];
      const e2e::Json hull = e2e::node(rep, "boat");
      ASSERT_TRUE(hull.is_object());
      ++caught;
      taken += clip.find("catch") != std::string::npos;
      // The pull-out's first 100 ms fly the catch up out of the water to the line.
      if (!out_of_water) out_of_water = at;
      if (at - *out_of_water < 100) continue;
      // The line's end (the picture's left end) is at the rod's tip.
      EXPECT_LT(points_apart(along_part(fish, 0), along_part(rod, 1)), 4) << "the catch hangs from the rod's tip";
      EXPECT_GT(points_apart(along_part(fish, 0), along_part(fish, 1)), 30) << "large enough to see";
      for (const auto& c : fish["corners"]) {
        const double x = c[0].get<double>(), y = c[1].get<double>();
        EXPECT_TRUE(x >= 0 && x <= 480 && y >= 0 && y <= 320) << "on the screen: " << x << "," << y;
        EXPECT_LT(y, hull["y"].get<double>()) << "above the hull, not on it";
      }
    }
    EXPECT_GT(held, 10) << "the pet fished";
    if (drop_x == 300) {
      EXPECT_GT(caught, 0) << "this seed's first cast catches";
      EXPECT_GT(taken, 0) << "and the catch still hangs while the pet rejoices";
    }
  }
}

// The back key pauses the race; quitting and going home from its results
// returns to the town.
TEST_F(Town, ALockedCarIsBoughtThenDrivenToItsGameAndLeavingItReturnsToTheSameSpot) {
  save_game({{"tutorial_mode", false}, {"room", "home_zorarerar"}}, {{"diamonds", 200}});
  const std::string dialog = file("dialog.json"), before = file("before.json"), away = file("away.json");
  e2e::Outcome r = play("at 0 wait-scene home_zorarerar 900\n"
                        "at 10 tap 300 250\n"
                        "at 120 report " + before + "\n"
                        "at 130 tap-node button_lock\n"
                        "at 150 report " + dialog + "\n"
                        "at 160 tap-node price_tag\n"
                        "at 180 tap 331 192\n"

                        "at 300 wait-scene minigame_hill_racing 300\n"
                        "at 310 report " + away + "\n"
                        "at 320 key back\n"
                        "at 330 tap-node pause_confirm_quit\n"
                        "at 400 tap-node over_home\n"
                        "at 410 wait-scene home_zorarerar 300\n"
                        "at 440 quit\n");
  ASSERT_EQ(r.status, 0) << r.output;
  EXPECT_TRUE(e2e::node(e2e::read_json(dialog), "locked_dialog").is_object()) << "the lock icon opens the locked dialog";
  const e2e::Json at_game = e2e::read_json(away);
  EXPECT_EQ(at_game["scene"]["current"], "minigame_hill_racing");
  EXPECT_EQ(r.report["scene"]["current"], "home_zorarerar");
  EXPECT_FALSE(e2e::node(r.report, "button_lock").is_object()) << "the bought game keeps no lock";
  const e2e::Json first = e2e::read_json(before);
  EXPECT_NEAR(e2e::node(r.report, "pomsi_home").value("x", 0.f), e2e::node(first, "pomsi_home").value("x", 0.f), 2)
      << "the town opens where the pet stood";
  const e2e::Json saved = saved_game();
  EXPECT_LT(saved["stats"]["diamonds"].get<double>(), 200);
}

TEST_F(Town, AGardenBedIsSownGrowsWhileAwayIsSpedUpAndHarvested) {
  // Half an hour passes while away; a run that crossed local midnight would
  // meet the new day's reward over the bed, so the case runs in a time zone
  // where it is midday now.
  test_support::EnvGuard tz_guard({"TZ"});
  const std::time_t now = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  const int east = 12 - utc.tm_hour;  // hours to add to UTC for local midday
  setenv("TZ", ("MID" + std::to_string(-east)).c_str(), 1);
  tzset();
  save_game({{"tutorial_mode", false}, {"room", "home_zorarerar"}}, {{"coins", 500}, {"diamonds", 20}});
  const std::string seeds = file("seeds.json"), half = file("half.json"), timer = file("timer.json");
  e2e::Outcome r = play("at 0 wait-scene home_zorarerar 900\n"
                        "at 30 tap-node bed\n"
                        "at 40 report " + seeds + "\n"
                        "at 50 tap-node price_2\n"
                        "at 150 suspend\n"
                        "at 151 clock +1900\n"
                        "at 152 resume\n"
                        "at 300 report " + half + "\n"
                        "at 310 tap-node bed\n"
                        "at 320 report " + timer + "\n"
                        "at 330 tap-node price_tag\n"
                        "at 500 tap-node bed\n"
                        "at 600 quit\n",
                        "--url 'pomsi://open?scene=world&action=hint&zoom_item=pomsi_garden&zoom_x=-12'");
  ASSERT_EQ(r.status, 0) << r.output;
  EXPECT_TRUE(e2e::node(e2e::read_json(seeds), "choose_seed_dialog").is_object()) << "an empty bed offers seeds";
  const e2e::Json at_half = e2e::read_json(half);
  EXPECT_TRUE(e2e::node(at_half, "cauliflower_phase_2").is_object()) << "half the grow time passed while away";
  EXPECT_EQ(at_half["record"]["game"]["pomsi_garden_field_2"]["food_id"], 73) << "the bed keeps its planting";
  EXPECT_EQ(at_half["record"]["stats"]["coins"], 455) << "the second seed costs its coins";
  EXPECT_TRUE(e2e::node(e2e::read_json(timer), "grow_timer_dialog").is_object());
  const e2e::Json saved = saved_game();
  EXPECT_FALSE(saved["game"].contains("pomsi_garden_field_2")) << "the harvest ends the record";
  EXPECT_EQ(saved["stats"]["diamonds"], 19) << "the speed-up costs its diamond";
  const e2e::Json owned = e2e::read_json(file("documents/lib_stats_owned.json"));
  EXPECT_EQ(owned["food"]["73"]["qty"], 3) << "a bed gives three of its crop";
  EXPECT_FALSE(owned["food"]["73"].contains("owned")) << "a harvest does not unlock the food for sale";
}

// The cow rests an hour after milking; tapped in the games menu while it
// sleeps, milking offers the town's wake-up dialog, and its diamonds wake the
// cow and open the game.
TEST_F(Town, TheSleepingCowIsWokenForDiamondsFromTheGamesMenu) {
  save_sleeping_cow();
  const std::string dialog = file("dialog.json");
  e2e::Outcome r = play("at 0 wait-scene home_zorarerar 900\n"
                        "at 10 tap-node button_games\n"
                        "at 20 wait-scene minigame_choose_menu 300\n"
                        "at 40 tap-node scene_button_7\n"
                        "at 90 report " + dialog + "\n"
                        "at 100 tap-node price_tag\n"
                        "at 110 wait-scene minigame_milking 300\n"
                        "at 120 quit\n");
  ASSERT_EQ(r.status, 0) << r.tail();
  const e2e::Json d = e2e::read_json(dialog);
  EXPECT_EQ(d["scene"]["current"], "minigame_choose_menu");
  EXPECT_TRUE(e2e::node(d, "grow_timer_dialog").is_object()) << "the town's wake-up dialog, not a stand-in";
  EXPECT_TRUE(e2e::node(d, "progress_timer").is_object()) << "it counts the cow's rest down";
  EXPECT_EQ(r.report["scene"]["current"], "minigame_milking");
  EXPECT_EQ(e2e::stat(r.report, "diamonds"), 17) << "waking the cow costs milking's speed-up price";
  EXPECT_FALSE(r.report["record"]["game"].contains("cow_sleep")) << "the cow is awake";
}

// The same wake-up dialog opens on the sleeping cow in the town: its
// diamonds wake the cow, and the next touch leads to milking.
TEST_F(Town, TheSleepingCowInTheTownOffersTheSameWakeUpAndThenLeadsToMilking) {
  save_sleeping_cow();
  const std::string dialog = file("dialog.json");
  e2e::Outcome r = play("at 0 wait-scene home_zorarerar 900\n"
                        "at 30 tap-node cow_figure\n"
                        "at 80 report " + dialog + "\n"
                        "at 90 tap-node price_tag\n"
                        "at 150 tap-node cow_figure\n"
                        "at 160 wait-scene minigame_milking 600\n"
                        "at 170 quit\n",
                        "--url 'pomsi://open?scene=world&action=hint&zoom_item=cow&zoom_x=-12'");
  ASSERT_EQ(r.status, 0) << r.tail();
  const e2e::Json d = e2e::read_json(dialog);
  EXPECT_TRUE(e2e::node(d, "grow_timer_dialog").is_object()) << "the cow pen opens the wake-up dialog";
  EXPECT_TRUE(e2e::node(d, "progress_timer").is_object());
  EXPECT_EQ(r.report["scene"]["current"], "minigame_milking");
  EXPECT_EQ(e2e::stat(r.report, "diamonds"), 17);
}

TEST_F(Town, TheCarIsRestyledInEditModeAndTheChoiceIsKept) {
  save_game({{"tutorial_mode", false}, {"room", "home_zorarerar"}}, {{"coins", 500}, {"level", 2}});
  const std::string editing = file("editing.json");
  e2e::Outcome r = play("at 0 wait-scene home_zorarerar 900\n"
                        "at 20 tap-node button_shop\n"
                        "at 120 report " + editing + "\n"
                        "at 130 tap-node stick_pomsi_mobile_body\n"
                        "at 160 tap-node arrow_r\n"
                        "at 180 tap-node price_button\n"
                        "at 200 quit\n");
  ASSERT_EQ(r.status, 0) << r.output;
  EXPECT_TRUE(e2e::node(e2e::read_json(editing), "stick_pomsi_home_roof").is_object()) << "edit mode gives sticks";
  const e2e::Json saved = saved_game();
  EXPECT_EQ(saved["rooms"]["zorarerar"]["pomsi_mobile_body"], 2);
  EXPECT_EQ(saved["stats"]["coins"], 425) << "the second body costs its coins";
}

TEST_F(Town, QuickRingsAtTheRatsHouseOpenItsDoor) {
  save_game({{"tutorial_mode", false}, {"room", "home_zorarerar"}});
  std::string script = "at 0 wait-scene home_zorarerar 900\n";
  for (int i = 0; i < 5; ++i) script += "at " + std::to_string(30 + 10 * i) + " tap-node bell_handle\n";
  script += "at 90 quit\n";
  e2e::Outcome r = play(script, "--url 'pomsi://open?scene=world&action=hint&zoom_item=rat_house&zoom_x=-8' --seed 3");
  ASSERT_EQ(r.status, 0) << r.output;
  bool door_scene = false;
  for (const auto& n : r.report["nodes"])
    door_scene = door_scene || n.value("name", "").rfind("dnd_anim_day_", 0) == 0;
  EXPECT_TRUE(door_scene) << "five rings in a row open the door on a day scene";
}

namespace {
// The screenshot as pixels, and its mean brightness (0 to 255).
double brightness(const std::string& home, const std::string& name, std::size_t* colours = nullptr) {
  namespace display = platform::display;
  display::set_base_dir(display::BaseDir::Temporary, home);
  auto pic = display::load_texture(name, display::BaseDir::Temporary);
  if (!pic || pic->placeholder) return -1;
  double sum = 0;
  std::set<std::uint32_t> seen;
  std::size_t n = 0;
  for (std::size_t i = 0; i + 3 < pic->pixels.size(); i += 4 * 31, ++n) {
    sum += (pic->pixels[i] + pic->pixels[i + 1] + pic->pixels[i + 2]) / 3.0;
    seen.insert(pic->pixels[i] << 16 | pic->pixels[i + 1] << 8 | pic->pixels[i + 2]);
  }
  if (colours) *colours = seen.size();
  return n ? sum / static_cast<double>(n) : -1;
}
}  // namespace

TEST_F(Town, ScreenshotsShowTheTownByDayAndAtNightWithThePetAtSea) {
  save_game({{"tutorial_mode", false}, {"room", "home_zorarerar"}, {"world_weather", "snow"}});
  e2e::Outcome r = play("at 0 wait-scene home_zorarerar 900\n"
                        "at 30 screenshot " + file("day.png") + "\n"
                        "at 40 tap-node sun\n"
                        "at 60 touch began 400 250\n"
                        "at 1050 touch ended 400 250\n"
                        "at 1060 drag 240 185 300 130 20\n"
                        "at 1200 screenshot " + file("night.png") + "\n"
                        "at 1210 quit\n",
                        "", /*gl=*/true);
  ASSERT_EQ(r.status, 0) << r.output;
  std::size_t colours = 0;
  const double day = brightness(home.string(), "day.png", &colours);
  const double night = brightness(home.string(), "night.png");
  ASSERT_GT(day, 0) << "no screenshot by day";
  ASSERT_GT(night, 0) << "no screenshot at night";
  EXPECT_GT(colours, 20u) << "the town is drawn, not one flat colour";
  EXPECT_LT(night, day) << "the night is darker";
  EXPECT_TRUE(e2e::node(r.report, "boat").is_object()) << "the night picture has the pet in the boat";
  EXPECT_TRUE(e2e::log_lines(r.report, "does not compile").empty());
}

TEST_F(Town, AScreenshotShowsRipeCropsOnOneBedAndSproutsOnTheOther) {
  const auto now = static_cast<std::int64_t>(std::time(nullptr));
  save_game({{"tutorial_mode", false},
             {"room", "home_zorarerar"},
             {"pomsi_garden_field_1", {{"id", 1}, {"t", 0}, {"kind", "garden"}, {"food_id", 72}}},
             {"pomsi_garden_field_2", {{"id", 3}, {"t", now}, {"kind", "garden"}, {"food_id", 74}}}});
  std::string script = "at 0 wait-scene home_zorarerar 900\nat 30 screenshot " + file("garden.png") + "\n";
  e2e::Outcome r = play(script + "at 40 quit\n", "--url 'pomsi://open?scene=world&action=hint&zoom_item=pomsi_garden&zoom_x=-12'",
                        /*gl=*/true);
  ASSERT_EQ(r.status, 0) << r.output;
  EXPECT_GT(brightness(home.string(), "garden.png"), 0);
  EXPECT_TRUE(e2e::node(r.report, "cabbage_phase_3").is_object()) << "the left bed is ripe";
  EXPECT_TRUE(e2e::node(r.report, "pumpkin_phase_1").is_object()) << "the right bed has sprouts";
}

TEST_F(Town, AScreenshotShowsTheRatsHouseDuringADoorScene) {
  save_game({{"tutorial_mode", false}, {"room", "home_zorarerar"}});
  std::string script = "at 0 wait-scene home_zorarerar 900\n";
  for (int i = 0; i < 5; ++i) script += "at " + std::to_string(30 + 10 * i) + " tap-node bell_handle\n";
  script += "at 90 screenshot " + file("house.png") + "\nat 100 quit\n";
  e2e::Outcome r = play(script, "--url 'pomsi://open?scene=world&action=hint&zoom_item=rat_house&zoom_x=-8' --seed 3",
                        /*gl=*/true);
  ASSERT_EQ(r.status, 0) << r.output;
  EXPECT_GT(brightness(home.string(), "house.png"), 0);
  bool door_scene = false;
  for (const auto& n : r.report["nodes"]) door_scene = door_scene || n.value("name", "").rfind("dnd_anim_", 0) == 0;
  EXPECT_TRUE(door_scene);
}

TEST_F(Town, TheHomeButtonLeadsToTheKitchenAndTheWorldButtonBack) {
  save_game({{"tutorial_mode", false}, {"room", "home_zorarerar"}});
  e2e::Outcome r = play("at 0 wait-scene home_zorarerar 900\n"
                        "at 20 tap-node button_world_home\n"
                        "at 30 wait-scene home_kitchen 300\n"
                        "at 60 tap-node button_world\n"
                        "at 70 wait-scene home_zorarerar 300\n"
                        "at 100 quit\n");
  ASSERT_EQ(r.status, 0) << r.output;
  EXPECT_EQ(r.report["scene"]["current"], "home_zorarerar");
  EXPECT_EQ(r.report["scene"]["previous"], "home_kitchen");
}

TEST_F(Town, ByDayATouchedBirdMakesThePetReactAndAtNightAUfoIsShotDown) {
  save_game({{"tutorial_mode", false}, {"room", "home_zorarerar"}, {"night", 0}});
  // The first bird comes 5 to 10 seconds in and crosses the sky for many
  // more; out at sea nothing stands in front of it.
  const std::string at_sea = " --url 'pomsi://open?scene=world&action=hint&zoom_item=sea_7'";
  e2e::Outcome day = play("at 0 wait-scene home_zorarerar 900\n"
                          "at 660 report " + file("before.json") + "\n"
                          "at 670 tap-node bird_1 300\n"
                          "at 680 quit\n",
                          "--seed 5" + at_sea);
  ASSERT_EQ(day.status, 0) << day.output;
  const Json before = e2e::read_json(file("before.json"));
  ASSERT_TRUE(e2e::node(before, "bird_1").is_object()) << "a bird flies over the town by day";
  EXPECT_EQ(day.report["pet"]["sequence"], "bird_touch_boat") << "the pet watches from its boat";

  clear_home();
  save_game({{"tutorial_mode", false}, {"room", "home_zorarerar"}, {"night", 1}});
  // At night the first UFO comes 15 to 30 seconds in (with this seed it
  // crosses the sky from about 19 to 29 seconds).
  e2e::Outcome night = play("at 0 wait-scene home_zorarerar 900\n"
                            "at 1380 report " + file("ufo.json") + "\n"
                            "at 1400 tap-node bird_1 300\n"
                            "at 1410 quit\n",
                            "--seed 5" + at_sea);
  ASSERT_EQ(night.status, 0) << night.output;
  const Json ufo = e2e::node(e2e::read_json(file("ufo.json")), "bird_1");
  ASSERT_TRUE(ufo.is_object()) << "a UFO hovers over the town at night";
  EXPECT_FALSE(e2e::node(night.report, "bird_1").is_object()) << "one touch shoots it down";
  EXPECT_EQ(night.report["pet"]["sequence"], "ufo_touch_boat") << "the pet watches from its boat";
}

TEST_F(Town, RainFallsWithAVeilByDayLosesTheVeilAtNightAndTheSkylineLightsUp) {
  save_game({{"tutorial_mode", false}, {"room", "home_zorarerar"}, {"night", 0}, {"world_weather", "rain"}});
  e2e::Outcome r = play("at 0 wait-scene home_zorarerar 900\n"
                        "at 300 report " + file("day.json") + "\n"
                        "at 310 tap-node sun\n"
                        "at 600 quit\n",
                        "--url 'pomsi://open?scene=world&action=hint&zoom_item=city_1'");
  ASSERT_EQ(r.status, 0) << r.output;
  const Json day = e2e::read_json(file("day.json"));
  ASSERT_TRUE(e2e::node(day, "rain_emitter").is_object()) << "rain falls";
  const Json veil = e2e::node(day, "rain_darkness");
  ASSERT_TRUE(veil.is_object()) << "a rainy day is darker";
  EXPECT_GT(veil.value("alpha", 0.0), 0.5);
  EXPECT_TRUE(e2e::node(r.report, "rain_emitter").is_object()) << "it still rains at night";
  EXPECT_LT(e2e::node(r.report, "rain_darkness").value("alpha", 1.0), 0.01) << "but the night is not darkened further";
  EXPECT_TRUE(e2e::node(r.report, "sky_night").is_object());
  EXPECT_EQ(r.report["record"]["game"]["night"], 1);
}

TEST_F(Town, TheGrillCooksAMealThatIsDraggedToThePetsMouthAndEaten) {
  save_game({{"tutorial_mode", false}, {"room", "home_zorarerar"}}, {{"food", 40}});
  const std::string cooking = file("cooking.json"), cooked = file("cooked.json");
  e2e::Outcome r = play("at 0 wait-scene home_zorarerar 900\n"
                        "at 20 tap-node grill\n"
                        "at 120 report " + cooking + "\n" +
                        e2e::grill_steps(130) +
                        "at 2000 report " + cooked + "\n"
                        "at 2010 drag 160 165 214 210 20\n"  // to the mouth of the pet, which faces the grill
                        "at 2100 quit\n",
                        "--url 'pomsi://open?scene=world&action=hint&zoom_item=grill&zoom_x=-8'");
  ASSERT_EQ(r.status, 0) << r.output;
  EXPECT_EQ(e2e::read_json(cooking)["scene"]["overlay"], "baking_scene_grill") << "the grill opens over the town";
  const Json meal = e2e::node(e2e::read_json(cooked), "food");
  ASSERT_TRUE(meal.is_object()) << "the cooked meal lies on the table";
  EXPECT_GT(e2e::stat(r.report, "food"), 50) << "dropped at its mouth the meal is eaten (+15)";
  EXPECT_FALSE(e2e::node(r.report, "food").is_object()) << "and gone";
  EXPECT_FALSE(saved_game()["game"].contains("grill_food_cooked"));
}

TEST_F(Town, TheShopTakesThePetOffThePlanetUntilItCloses) {
  save_game({{"tutorial_mode", false}, {"room", "home_zorarerar"}});
  const std::string before = file("before.json"), shop = file("shop.json");
  e2e::Outcome r = play("at 0 wait-scene home_zorarerar 900\n"
                        "at 60 report " + before + "\n"
                        "at 70 tap-node button_shop\n"
                        "at 110 tap-node shop_button_food\n"
                        "at 150 report " + shop + "\n"
                        "at 160 tap-node button_close\n"
                        "at 220 quit\n");
  ASSERT_EQ(r.status, 0) << r.output;
  EXPECT_TRUE(e2e::read_json(before)["pet"]["x"].is_number()) << "the pet stands in the town";
  const Json s = e2e::read_json(shop);
  EXPECT_EQ(s["scene"]["overlay"], "shop_food");
  EXPECT_TRUE(s["pet"]["x"].is_null()) << "shop mode takes the pet off the planet";
  EXPECT_TRUE(r.report["pet"]["x"].is_number()) << "closing the shop brings the pet back";
  EXPECT_EQ(r.report["scene"]["current"], "home_zorarerar");
}

TEST_F(Town, ByTheGardenThePetPlantsAFlowerBeforeItsNose) {
  save_game({{"tutorial_mode", false}, {"room", "home_zorarerar"}});
  // Standing by the garden the pet's random idle is the gardening clip,
  // whose "flower" event plants a flower.
  e2e::Outcome r = play("at 0 wait-scene home_zorarerar 900\n"
                        "at 1800 quit\n",
                        "--seed 3 --url 'pomsi://open?scene=world&action=hint&zoom_item=pomsi_garden'");
  ASSERT_EQ(r.status, 0) << r.output;
  const Json flower = e2e::node(r.report, "flower_1");
  ASSERT_TRUE(flower.is_object()) << "a flower grows in the garden";
  EXPECT_LT(std::fabs(flower.value("x", 0.0) - r.report["pet"].value("x", 0.0)), 120) << "before the pet's nose";
  EXPECT_FALSE(e2e::node(r.report, "flower_2").is_object()) << "one flower until the pet moves on";
}

// The pet stands at screen centre y + 120. What an action holds stays while
// it lasts: the walk clip through a long held walk, the hanging pose while
// carried. Let go over the sea, the pet's boat slides in from the side
// rather than appearing under it, the pet keeps to its boat idles, and
// pulled out, the boat slides away before it hides.
TEST_F(Town, HeldPosesLastAndTheBoatSlidesInAndOut) {
  save_game({{"tutorial_mode", false}, {"room", "home_zorarerar"}});
  struct Report {
    const char* name;
    int at;
  };
  const std::vector<Report> reports = {{"start", 5},     {"walking", 190},  {"carried", 420},
                                       {"boarding", 1532}, {"boarded", 1545}, {"at_sea", 1600},
                                       {"still_at_sea", 1800}, {"leaving", 1853}, {"left", 1875}};
  std::vector<std::pair<int, std::string>> steps = {
      // three seconds of a held walk to the right
      {10, "touch began 400 250"}, {200, "touch ended 400 250"},
      // lifted and carried for two and a half seconds
      {260, "touch began 240 255"}, {262, "touch moved 240 235"}, {264, "touch moved 240 205"},
      {430, "touch ended 240 205"},
      // on to the sea, then carried out over the water
      {500, "touch began 400 250"}, {1500, "touch ended 400 250"}, {1510, "drag 240 255 300 200 20"},
      // pulled out of the boat and held over land
      {1850, "touch began 300 255"}, {1851, "touch moved 300 235"}, {1852, "touch moved 300 200"},
      {1880, "quit"}};
  for (const Report& r : reports) steps.emplace_back(r.at, "report " + file(std::string(r.name) + ".json"));
  std::stable_sort(steps.begin(), steps.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::string script = "at 0 wait-scene home_zorarerar 900\n";
  for (const auto& [at, verb] : steps) script += "at " + std::to_string(at) + " " + verb + "\n";
  e2e::Outcome r = play(script, "--seed 7");
  ASSERT_EQ(r.status, 0) << r.tail();
  auto rep = [&](const char* name) { return e2e::read_json(file(std::string(name) + ".json")); };
  auto pet = [&](const char* name) { return rep(name)["pet"]; };

  EXPECT_NEAR(pet("start").value("y", 0.0), 160 + 120, 0.5) << "screen centre y + 120";
  EXPECT_EQ(pet("walking")["sequence"], "walk") << "three seconds into a held walk";
  EXPECT_EQ(pet("carried")["sequence"], "hanging") << "two and a half seconds in the air";

  const e2e::Json boarding = e2e::node(rep("boarding"), "boat");
  ASSERT_TRUE(boarding.is_object()) << "the boat comes at once";
  auto centre = [](const e2e::Json& n) { return n.value("x", 0.0) + n.value("width", 0.0) / 2; };
  EXPECT_GT(centre(boarding) - pet("boarding").value("x", 0.0), 20) << "still sliding in from the side";
  const e2e::Json boarded = e2e::node(rep("boarded"), "boat");
  ASSERT_TRUE(boarded.is_object());
  EXPECT_NEAR(centre(boarded), pet("boarded").value("x", 0.0), 1) << "under the pet after 100 ms";
  for (const char* at : {"at_sea", "still_at_sea"}) {
    const std::string sequence = pet(at).value("sequence", "");
    EXPECT_NE(sequence.find("boat"), std::string::npos) << at << ": " << sequence;
  }
  EXPECT_TRUE(e2e::node(rep("leaving"), "boat").is_object()) << "sliding away";
  EXPECT_TRUE(e2e::node(rep("left"), "boat").is_null()) << "hidden once off the screen";
}

// Carried from the shore out over the sea, the pet hangs ready to drop into
// the water, and carried back over land it says so again, once per crossing.
TEST_F(Town, ACarriedPetHangsReadyToDropOverTheSea) {
  save_game({{"tutorial_mode", false}, {"room", "home_zorarerar"}});
  e2e::Outcome r = play("at 0 wait-scene home_zorarerar 900\n"
                        "at 10 touch began 400 250\n"
                        "at 1000 touch ended 400 250\n"
                        "at 1010 touch began 240 255\n"
                        "at 1012 touch moved 240 235\n"
                        "at 1014 touch moved 240 205\n"
                        "at 1040 report " + file("shore.json") + "\n"
                        "at 1050 touch moved 300 200\n"
                        "at 1080 report " + file("sea.json") + "\n"
                        "at 1090 touch moved 305 200\n"
                        "at 1100 touch moved 240 205\n"
                        "at 1130 report " + file("land.json") + "\n"
                        "at 1140 touch ended 240 205\n"
                        "at 1200 quit\n",
                        "--seed 7");
  ASSERT_EQ(r.status, 0) << r.tail();
  EXPECT_EQ(e2e::read_json(file("shore.json"))["pet"]["sequence"], "hanging") << "lifted over the beach";
  EXPECT_EQ(e2e::read_json(file("sea.json"))["pet"]["sequence"], "hanging_drop_start") << "over the water";
  EXPECT_EQ(e2e::read_json(file("land.json"))["pet"]["sequence"], "hanging_drop_end") << "back over land";
}

// The boat sinks the pet a few points below its standing height however
// often it boards, and a pet carried back to land stands at that height
// again. The sea lies in front of the land, so the boat floats on water.
TEST_F(Town, EachBoardingSinksThePetTheSameAndLandGivesItsHeightBack) {
  save_game({{"tutorial_mode", false}, {"room", "home_zorarerar"}});
  std::string script = "at 0 wait-scene home_zorarerar 900\n"
                       "at 10 touch began 400 250\n"
                       "at 1000 touch ended 400 250\n";
  // Boarded from land, then lifted out and dropped into the water twice more.
  const char* drags[] = {"240 255 300 130 20", "300 255 300 130 20", "300 255 300 130 20"};
  int at = 1010;
  for (int i = 0; i < 3; ++i, at += 200)
    script += "at " + std::to_string(at) + " drag " + drags[i] + "\nat " + std::to_string(at + 190) + " report " +
              file("boarded_" + std::to_string(i) + ".json") + "\n";
  script += "at 1615 report " + file("seated.json") + "\n"
            "at 1615 screenshot " + file("boat.png") + "\n"
            "at 1620 drag 300 255 60 150 40\n"
            "at 1800 quit\n";
  e2e::Outcome r = play(script, "--seed 7", /*gl=*/true);
  ASSERT_EQ(r.status, 0) << r.tail();
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE("boarding " + std::to_string(i + 1));
    const e2e::Json b = e2e::read_json(file("boarded_" + std::to_string(i) + ".json"));
    // Within a hair: the pet sits in the rocking boat and rocks with it.
    EXPECT_NEAR(b["pet"]["y"].get<double>(), 285, 0.01) << "five below the standing height of 280";
    ASSERT_TRUE(e2e::node(b, "boat").is_object());
    // Within a point: at rest the boat rocks half a degree either way.
    EXPECT_NEAR(e2e::node(b, "boat")["y"].get<double>(), 227, 1);
  }
  EXPECT_TRUE(e2e::node(r.report, "boat").is_null()) << "carried back to land";
  EXPECT_EQ(r.report["pet"]["y"], 280);
  // Under the boat's hull the picture shows water, not the sandy road.
  namespace display = platform::display;
  display::set_base_dir(display::BaseDir::Temporary, home.string());
  auto pic = display::load_texture("boat.png", display::BaseDir::Temporary);
  ASSERT_TRUE(pic && !pic->placeholder);
  int blue = 0, sampled = 0;
  for (int x = 230; x <= 400; x += 10) {
    // Just below the boat's bottom (y 290) and down to the screen's edge, in points.
    for (int y = 296; y < 318; y += 4, ++sampled) {
      const std::size_t px = (static_cast<std::size_t>(y * pic->height / 320) * pic->width +
                              static_cast<std::size_t>(x * pic->width / 480)) * 4;
      const int red = pic->pixels[px], green = pic->pixels[px + 1], b = pic->pixels[px + 2];
      blue += b > red + 40 && b > green;
    }
  }
  EXPECT_GT(blue, sampled * 8 / 10) << blue << " of " << sampled << " samples under the boat are water";
  // The pet sits in the boat: its hull, red, hides the pet's legs.
  const e2e::Json seated = e2e::read_json(file("seated.json"));
  for (const char* leg : {"leg1", "leg2"}) {
    SCOPED_TRACE(leg);
    const e2e::Json& part = seated["pet"]["parts"][leg];
    ASSERT_TRUE(part.is_object());
    const double x = part["x"].get<double>(), y = part["y"].get<double>();
    const std::size_t px = (static_cast<std::size_t>(y * pic->height / 320) * pic->width +
                            static_cast<std::size_t>(x * pic->width / 480)) * 4;
    const int red = pic->pixels[px], green = pic->pixels[px + 1], b = pic->pixels[px + 2];
    EXPECT_TRUE(red > 180 && green < 110 && b < 110) << red << "," << green << "," << b << " at " << x << "," << y;
  }
}

// Daylight wakes a pet that slept at home in a light bedroom when the town
// opens, and it comes out into the town; the night the sun is then turned to
// does not send that pet, awake on the planet, back to bed.
TEST_F(Town, APetTheDaylightWokeStaysUpInTheTownAtNight) {
  save_game({{"tutorial_mode", false}, {"room", "home_bedroom"}, {"cat_sleeping", 1}, {"in_bed", 1},
             {"bedroom_lamp_on", 1}, {"night", 0}});
  e2e::Outcome r = play("at 0 wait-scene home_zorarerar 900\n"
                        "at 20 report " + file("day.json") + "\n"
                        "at 30 tap-node sun\n"
                        "at 200 quit\n",
                        "--url pomsi://open?scene=world");
  ASSERT_EQ(r.status, 0) << r.tail();
  const e2e::Json day = e2e::read_json(file("day.json"));
  EXPECT_EQ(day["record"]["game"]["cat_sleeping"], 0) << "woken by the daylight";
  EXPECT_TRUE(day["pet"]["x"].is_number()) << "and out in the town";
  EXPECT_EQ(r.report["record"]["game"]["night"], 1);
  EXPECT_EQ(r.report["record"]["game"]["cat_sleeping"], 0);
  EXPECT_EQ(r.report["record"]["game"]["in_bed"], 0);
  EXPECT_TRUE(r.report["pet"]["x"].is_number()) << "still out in the town";
  const e2e::Json g = saved_game()["game"];
  EXPECT_EQ(g["cat_sleeping"], 0);
}

// Each colour of the house's walls shows on the house: stepping through the
// first five side colours in edit mode gives five different pictures of it.
TEST_F(Town, EachWallColourOfTheHouseDrawsItsOwnPicture) {
  save_game({{"tutorial_mode", false}, {"room", "home_zorarerar"}}, {{"coins", 2000}, {"level", 20}});
  std::string script = "at 0 wait-scene home_zorarerar 900\n"
                       "at 20 tap-node button_shop\n"
                       "at 120 tap-node stick_pomsi_home_side\n";
  for (int i = 0; i < 5; ++i) {
    const int at = 160 + 40 * i;
    if (i) script += "at " + std::to_string(at) + " tap-node arrow_r\n";
    script += "at " + std::to_string(at + 30) + " screenshot " + file("side_" + std::to_string(i + 1) + ".png") + "\n";
  }
  script += "at " + std::to_string(160 + 40 * 5) + " report " + file("edit.json") + "\nat 400 quit\n";
  e2e::Outcome r = play(script, "", /*gl=*/true);
  ASSERT_EQ(r.status, 0) << r.tail();
  const e2e::Json house = e2e::node(e2e::read_json(file("edit.json")), "pomsi_home");
  ASSERT_TRUE(house.is_object());
  namespace display = platform::display;
  display::set_base_dir(display::BaseDir::Temporary, home.string());
  // The house's own pixels, below its roof.
  auto walls = [&](int n) {
    auto pic = display::load_texture("side_" + std::to_string(n) + ".png", display::BaseDir::Temporary);
    std::vector<std::uint8_t> out;
    if (!pic || pic->placeholder) return out;
    const float sx = pic->width / 480.f, sy = pic->height / 320.f;
    const int x0 = static_cast<int>(house.value("x", 0.f) * sx), x1 = static_cast<int>((house.value("x", 0.f) + house.value("width", 0.f)) * sx);
    const int y1 = static_cast<int>((house.value("y", 0.f) + house.value("height", 0.f)) * sy);
    for (int y = std::max(0, y1 - static_cast<int>(60 * sy)); y < std::min(pic->height, y1); ++y)
      for (int x = std::max(0, x0); x < std::min(pic->width, x1); ++x)
        for (int c = 0; c < 3; ++c) out.push_back(pic->pixels[(static_cast<std::size_t>(y) * pic->width + x) * 4 + c]);
    return out;
  };
  std::vector<std::vector<std::uint8_t>> shots;
  for (int n = 1; n <= 5; ++n) {
    shots.push_back(walls(n));
    ASSERT_FALSE(shots.back().empty()) << "no picture of colour " << n;
  }
  for (int a = 0; a < 5; ++a)
    for (int b = a + 1; b < 5; ++b) EXPECT_NE(shots[a], shots[b]) << "colours " << a + 1 << " and " << b + 1 << " look the same";
}

// The garden's seed dialog: one hour is "1 hour", each effect's icon stands
// clear of the text before it, and the unlock badge hangs below the box
// with its lock clear of the level.
TEST_F(Town, TheSeedDialogsTimesEffectsAndBadgeReadCleanly) {
  save_game({{"tutorial_mode", false}, {"room", "home_zorarerar"}}, {{"level", 1}});
  e2e::Outcome r = play("at 0 wait-scene home_zorarerar 900\n"
                        "at 30 tap-node field_1\n"
                        "at 100 quit\n",
                        "--url 'pomsi://open?scene=world&action=hint&zoom_item=pomsi_garden&zoom_x=-8'");
  ASSERT_EQ(r.status, 0) << r.tail();
  auto n = [&](const std::string& name) { return e2e::node(r.report, name); };
  auto right = [](const Json& j) { return j.value("x", 0.0) + j.value("width", 0.0); };
  ASSERT_TRUE(n("choose_seed_dialog").is_object());
  EXPECT_EQ(n("grow_time_1")["text"], "30 minutes");
  EXPECT_EQ(n("grow_time_2")["text"], "1 hour");
  EXPECT_EQ(n("grow_time_3")["text"], "2 hours");
  for (const char* column : {"1", "2", "3"}) {
    SCOPED_TRACE(std::string("column ") + column);
    const Json food_text = n(std::string("effect_text_") + column + "_food");
    const Json heart = n(std::string("effect_") + column + "_health");
    ASSERT_TRUE(food_text.is_object() && heart.is_object());
    EXPECT_LE(right(food_text), heart.value("x", 0.0)) << "the heart stands after the food's \"%\"";
  }
  const Json badge = n("unlocks_at_3");
  ASSERT_TRUE(badge.is_object());
  EXPECT_EQ(n("unlock_text")["text"], "Unlocks at level 6");
  EXPECT_LE(right(n("unlock_text")) + 2, n("unlock_icon").value("x", 0.0)) << "the lock stands clear of the 6";
  // The box, 234 high, is centred on the screen.
  EXPECT_GT(badge.value("y", 0.0), 160 + 234 / 2) << "below the box's bottom edge, not across it";
}

// Walked right to the sea's end (tapping ahead of the pet until it stops),
// the pet stands on land, and so does the hospital by the water: under its
// feet and under the hospital's wall the picture shows no water.
TEST_F(Town, AtTheSeasEndThePetAndTheHospitalStandOnLand) {
  save_game({{"tutorial_mode", false}, {"room", "home_zorarerar"}});
  std::string script = "at 0 wait-scene home_zorarerar 900\n";
  for (int i = 0; i < 14; ++i) script += "at " + std::to_string(30 + 90 * i) + " tap 420 292\n";
  const std::string shot = file("sea_end.png"), at_end = file("sea_end.json");
  script += "at 1600 report " + at_end + "\nat 1600 screenshot " + shot + "\nat 1601 quit\n";
  e2e::Outcome r = play(script, "--seed 7", /*gl=*/true);
  if (r.output.find("no GL renderer") != std::string::npos) GTEST_SKIP() << "no offscreen GL on this machine";
  ASSERT_EQ(r.status, 0) << r.tail();
  const e2e::Json end = e2e::read_json(at_end);
  const e2e::Json hospital = e2e::node(end, "hospital");
  ASSERT_TRUE(hospital.is_object()) << "the hospital is in view at the sea's end";
  namespace display = platform::display;
  display::set_base_dir(display::BaseDir::Temporary, home.string());
  auto pic = display::load_texture("sea_end.png", display::BaseDir::Temporary);
  ASSERT_TRUE(pic && !pic->placeholder);
  auto water = [&](float x, float y) {
    const std::size_t px = (static_cast<std::size_t>(y * pic->height / 320) * pic->width +
                            static_cast<std::size_t>(x * pic->width / 480)) * 4;
    const int red = pic->pixels[px], green = pic->pixels[px + 1], blue = pic->pixels[px + 2];
    return blue > red + 40 && blue > green;
  };
  const float px = end["pet"]["x"].get<float>(), py = end["pet"]["y"].get<float>();
  for (float dx : {-24.f, -12.f, 0.f, 12.f, 24.f}) EXPECT_FALSE(water(px + dx, py + 4)) << "under the pet's feet at " << px + dx;
  const float left = hospital["x"].get<float>(), width = hospital["width"].get<float>();
  const float base = hospital["y"].get<float>() + hospital["height"].get<float>() + 2;
  for (float f : {0.1f, 0.3f, 0.5f, 0.7f, 0.9f}) EXPECT_FALSE(water(left + width * f, base)) << "under the hospital at " << left + width * f;
}

// Let go over the sea near the screen's right edge, or just past the shore,
// the pet's boat settles wholly in view on open water (read under its hull in
// the picture), its rod on the screen, and a tap on the rod starts the fishing.
TEST_F(Town, LetGoByTheEdgeOrTheShoreTheBoatSettlesInViewOnWaterAndFishes) {
  struct Case {
    const char* where;
    const char* drag;
  } cases[] = {{"by the right edge", "drag 240 255 440 150 30"}, {"just past the shore", "drag 240 255 300 130 20"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.where);
    clear_home();
    save_game({{"tutorial_mode", false}, {"room", "home_zorarerar"}});
    const std::string shot = file("settled.png"), settled = file("settled.json"), fishing = file("fishing.json");
    e2e::Outcome r = play("at 0 wait-scene home_zorarerar 900\n"
                          "at 10 touch began 400 250\n"
                          "at 1000 touch ended 400 250\n"
                          "at 1010 " + std::string(c.drag) + "\n"
                          "at 1300 screenshot " + shot + "\n"
                          "at 1301 report " + settled + "\n"
                          "at 1310 tap-node fishing_rod\n"
                          "at 1400 report " + fishing + "\n"
                          "at 1401 quit\n",
                          "--seed 7", /*gl=*/true);
    ASSERT_EQ(r.status, 0) << r.tail();
    const Json rep = e2e::read_json(settled);
    const Json hull = e2e::node(rep, "boat"), rod = e2e::node(rep, "fishing_rod");
    ASSERT_TRUE(hull.is_object() && rod.is_object()) << "the pet sits in its boat";
    for (const Json& n : {hull, rod}) {
      EXPECT_GE(n.value("x", -1.0), 0) << n.dump();
      EXPECT_LE(n.value("x", 0.0) + n.value("width", 0.0), 480) << n.dump();
    }
    const e2e::Picture pic = e2e::read_png(shot);
    ASSERT_TRUE(pic) << shot;
    const int k = pic.w / 480;
    int blue = 0, sampled = 0;
    const int x0 = static_cast<int>(hull.value("x", 0.0)), x1 = x0 + static_cast<int>(hull.value("width", 0.0));
    for (int x = x0 + 4; x < x1 - 4; x += 8) {
      // Just below the hull's bottom, down to the screen's edge, in points.
      for (int y = 296; y < 318; y += 4, ++sampled) {
        const std::uint8_t* p = &pic.rgba[(static_cast<std::size_t>(y * k) * pic.w + static_cast<std::size_t>(x * k)) * 4];
        blue += p[2] > p[0] + 40 && p[2] > p[1];
      }
    }
    EXPECT_GT(blue, sampled * 9 / 10) << blue << " of " << sampled << " samples under the hull are water";
    const Json after = e2e::read_json(fishing);
    EXPECT_FALSE(e2e::node(after, "fishing_rod").is_object()) << "the rod is in the pet's paws";
    EXPECT_EQ(after["pet"].value("sequence", "").rfind("fishing", 0), 0u) << after["pet"].dump().substr(0, 300);
  }
}

// Carried up into the sky, the pet is drawn over the sun, which hangs in the
// sky over the clouds and under the land.
TEST_F(Town, ThePetCarriedIntoTheSkyPassesInFrontOfTheSun) {
  save_game({{"tutorial_mode", false}, {"room", "home_zorarerar"}});
  const std::string held = file("held.json");
  e2e::Outcome r = play("at 0 wait-scene home_zorarerar 900\n"
                        "at 40 touch began 240 255\n"
                        "at 42 touch moved 240 235\n"
                        "at 44 touch moved 240 205\n"
                        "at 50 touch moved 300 120\n"
                        "at 56 report " + held + "\n"
                        "at 60 touch ended 300 120\n"
                        "at 80 quit\n");
  ASSERT_EQ(r.status, 0) << r.tail();
  const Json rep = e2e::read_json(held);
  ASSERT_EQ(rep["pet"]["sequence"], "hanging");
  // The report lists what is shown in drawing order; the carried pet is in
  // the world's character layer.
  int sun = -1, pet = -1, clouds = -1, i = 0;
  for (const Json& n : rep["nodes"]) {
    const std::string name = n.value("name", "");
    if (name == "sun" && sun < 0) sun = i;
    if (name == "clouds" && clouds < 0) clouds = i;
    if (name == "character" && clouds >= 0 && pet < 0) pet = i;
    ++i;
  }
  ASSERT_GE(sun, 0);
  ASSERT_GE(pet, 0);
  EXPECT_GT(sun, clouds) << "over the clouds, so a tap on it reaches it";
  EXPECT_LT(sun, pet) << "the carried pet is drawn over the sun";
}

// At sea a touch sails the boat: its engine runs while the pet travels and
// stops with the pet; a touch that would reach land is refused.
TEST_F(Town, TheBoatSailsWithTheTouchAndItsEngineStopsWithIt) {
  save_game({{"tutorial_mode", false}, {"room", "home_zorarerar"}});
  const std::string sailing = file("sailing.json"), still = file("still.json");
  e2e::Outcome r = play("at 0 wait-scene home_zorarerar 900\n"
                        "at 30 touch began 400 250\n"
                        "at 1020 touch ended 400 250\n"
                        "at 1030 drag 240 185 300 130 20\n"
                        "at 1120 touch began 400 250\n"
                        "at 1180 report " + sailing + "\n"
                        "at 1190 touch ended 400 250\n"
                        "at 1260 report " + still + "\n"
                        "at 1270 quit\n");
  ASSERT_EQ(r.status, 0) << r.output;
  auto engine = [](const e2e::Json& j) {
    for (const auto& s : j["sounds"])
      if (s.value("id", "") == "boat_move") return true;
    return false;
  };
  const e2e::Json s = e2e::read_json(sailing);
  ASSERT_TRUE(e2e::node(s, "boat").is_object()) << "the pet sits in the boat";
  EXPECT_TRUE(engine(s)) << "the engine runs while the boat sails";
  EXPECT_FALSE(engine(e2e::read_json(still))) << "and stops with it";
  EXPECT_TRUE(e2e::log_lines(r.report, "ERROR").empty());
}

// Carried past the screen's right border the pet turns the world with the
// flight's whoosh; let go there, the world stops and the whoosh fades out.
TEST_F(Town, APetLetGoAtTheEdgeStopsTheWorldAndItsFlightSound) {
  save_game({{"tutorial_mode", false}, {"room", "home_zorarerar"}});
  const std::string held = file("held.json"), dropped = file("dropped.json");
  e2e::Outcome r = play("at 0 wait-scene home_zorarerar 900\n"
                        "at 10 touch began 240 255\n"
                        "at 12 touch moved 240 235\n"
                        "at 14 touch moved 240 205\n"
                        "at 30 touch moved 470 205\n"
                        "at 200 report " + held + "\n"
                        "at 210 touch ended 470 205\n"
                        "at 700 report " + dropped + "\n"
                        "at 710 quit\n");
  ASSERT_EQ(r.status, 0) << r.tail();
  auto whoosh = [](const e2e::Json& j) {
    for (const auto& s : j["sounds"])
      if (s.value("id", "").rfind("fly_", 0) == 0) return true;
    return false;
  };
  const e2e::Json h = e2e::read_json(held), d = e2e::read_json(dropped);
  EXPECT_TRUE(whoosh(h)) << "the flight sound plays while the world turns";
  EXPECT_FALSE(whoosh(d)) << "and ends once the pet is let go";
}

// The portal's coin hovers up and down in a smooth sway: it reaches both ends
// of its 10 points and never drops back in one frame.
TEST_F(Town, ThePortalsCoinHoversWithoutJumping) {
  save_game({{"tutorial_mode", false}, {"room", "home_zorarerar"}});
  std::string script = "at 0 wait-scene home_zorarerar 900\n";
  std::vector<std::string> reports;
  for (int at = 30; at <= 330; at += 12) {
    reports.push_back(file("coin" + std::to_string(at) + ".json"));
    script += "at " + std::to_string(at) + " report " + reports.back() + "\n";
  }
  script += "at 340 quit\n";
  e2e::Outcome r = play(script, "--url 'pomsi://open?scene=world&action=hint&zoom_item=block_blast'");
  ASSERT_EQ(r.status, 0) << r.tail();
  std::vector<float> ys;
  for (const auto& f : reports) {
    const Json rep = e2e::read_json(f);
    const Json frame = e2e::node(rep, "portal_front");
    ASSERT_TRUE(frame.is_object()) << f;
    // The coin of the portal, not a coin of the interface.
    for (const auto& n : rep["nodes"])
      if (n.value("name", "") == "coin" && std::fabs(n.value("x", 0.f) - frame.value("x", 0.f)) < 100) {
        ys.push_back(n.value("y", 0.f));
        break;
      }
  }
  ASSERT_EQ(ys.size(), reports.size());
  float worst = 0;
  for (std::size_t i = 1; i < ys.size(); ++i) worst = std::max(worst, std::fabs(ys[i] - ys[i - 1]));
  const auto [lo, hi] = std::minmax_element(ys.begin(), ys.end());
  EXPECT_GT(*hi - *lo, 8) << "it sways through its whole height";
  EXPECT_LT(worst, 4) << "and never jumps back";
}

// A finger that walks the pet and is lifted over a place ends the walk there:
// the circle stands still after the release.
TEST_F(Town, AHoldLiftedOverAPlaceStopsTheWalk) {
  save_game({{"tutorial_mode", false}, {"room", "home_zorarerar"}});
  const std::string before = file("before.json"), lifted = file("lifted.json"), later = file("later.json");
  e2e::Outcome r = play("at 0 wait-scene home_zorarerar 900\n"
                        "at 19 report " + before + "\n"
                        "at 20 touch began 420 250\n"
                        "at 60 touch moved node pomsi_home\n"
                        "at 61 touch ended node pomsi_home\n"
                        "at 70 report " + lifted + "\n"
                        "at 160 report " + later + "\n"
                        "at 170 quit\n");
  ASSERT_EQ(r.status, 0) << r.output;
  const e2e::Json a = e2e::read_json(lifted), b = e2e::read_json(later);
  ASSERT_TRUE(e2e::node(a, "pomsi_home").is_object());
  EXPECT_LT(e2e::node(a, "pomsi_home").value("x", 0.f), e2e::node(e2e::read_json(before), "pomsi_home").value("x", 0.f) - 5)
      << "the hold walked the pet";
  ASSERT_TRUE(e2e::node(b, "pomsi_home").is_object()) << "the house stays in view";
  EXPECT_NEAR(e2e::node(b, "pomsi_home").value("x", 0.f), e2e::node(a, "pomsi_home").value("x", 0.f), 0.01);
  EXPECT_TRUE(e2e::log_lines(r.report, "ERROR").empty());
}

// A link that opens another screen while a room's or the town's furniture
// is being edited takes the edit sticks down with the room left: the next
// screen opens without leftover sticks.
TEST_F(Town, ALinkOutOfEditModeLeavesNoEditSticks) {
  const struct {
    const char* room;
    const char* link;
    const char* to;
  } cases[] = {{"home_zorarerar", "kitchen", "home_kitchen"}, {"home_livingroom", "world", "home_zorarerar"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.room);
    clear_home();
    save_game({{"tutorial_mode", false}, {"room", c.room}});
    const std::string editing = file("editing.json");
    e2e::Outcome r = play(std::string("at 0 wait-scene ") + c.room + " 900\n"
                          "at 30 tap-node button_shop\n"
                          "at 130 report " + editing + "\n"
                          "at 140 open-url pomsi://open?scene=" + c.link + "\n"
                          "at 150 wait-scene " + c.to + " 600\n"
                          "at 200 quit\n");
    ASSERT_EQ(r.status, 0) << r.tail();
    ASSERT_TRUE(e2e::node(e2e::read_json(editing), "button_edit").is_object()) << "the furniture is edited";
    EXPECT_EQ(r.report["scene"]["current"], c.to);
    EXPECT_TRUE(e2e::node(r.report, "button_edit").is_null()) << "no edit stick is left over the next screen";
  }
}

// A hint that turns the map to a place on land while the pet sits in its
// boat at sea puts the pet on its feet there; one that turns it out to sea
// puts a standing pet into the boat.
TEST_F(Town, AHintTurningTheMapMovesThePetOutOfOrIntoItsBoat) {
  save_game({{"tutorial_mode", false}, {"room", "home_zorarerar"}});
  e2e::Outcome r = play("at 0 wait-scene home_zorarerar 900\n"
                        "at 10 touch began 400 250\n"
                        "at 1000 touch ended 400 250\n"
                        "at 1010 drag 240 185 300 130 20\n"
                        "at 1200 report " + file("at_sea.json") + "\n"
                        "at 1210 open-url pomsi://open?scene=world&action=hint&zoom_item=pomsi_garden\n"
                        "at 1300 report " + file("on_land.json") + "\n"
                        "at 1310 open-url pomsi://open?scene=world&action=hint&zoom_item=sea_5\n"
                        "at 1400 quit\n",
                        "--seed 7");
  ASSERT_EQ(r.status, 0) << r.tail();
  ASSERT_TRUE(e2e::node(e2e::read_json(file("at_sea.json")), "boat").is_object()) << "the pet sits in its boat";
  const e2e::Json land = e2e::read_json(file("on_land.json"));
  EXPECT_TRUE(e2e::node(land, "boat").is_null()) << "the boat left with the pet out of it";
  EXPECT_EQ(land["pet"]["y"], 280) << "standing by the garden";
  EXPECT_TRUE(e2e::node(r.report, "boat").is_object()) << "turned out to sea, the pet sits in its boat";
  EXPECT_NEAR(r.report["pet"]["y"].get<double>(), 285, 0.01) << "sitting in the rocking boat";
}

// Touching the basket or the goal throws its own ball across the place, and
// once the ball has landed the touch goes on to the place's minigame.
TEST_F(Town, TheBasketAndTheGoalThrowTheirBallThenOpenTheirGame) {
  struct Case {
    const char *place, *zoom_x, *scene;
  };
  // Each place turned aside, so that the pet standing in the middle covers no ball.
  for (const Case& c : {Case{"basket", "-12", "minigame_basketball"}, Case{"goal", "12", "minigame_football"}}) {
    SCOPED_TRACE(c.place);
    clear_home();
    save_game({{"tutorial_mode", false}, {"room", "home_zorarerar"}}, {{"level", 30}});
    const std::string url =
        std::string("--url 'pomsi://open?scene=world&action=hint&zoom_item=") + c.place + "&zoom_x=" + c.zoom_x + "'";
    // The place's own ball: the one shown node "ball" with the place among its ancestors.
    auto ball_of = [&c](const e2e::Json& rep) {
      const e2e::Json& nodes = rep["nodes"];
      for (const e2e::Json& n : nodes) {
        if (n["name"] != "ball") continue;
        for (e2e::Json up = n["parent"]; up.is_number(); up = nodes[up.get<std::size_t>()]["parent"])
          if (nodes[up.get<std::size_t>()]["name"] == c.place) return n;
      }
      return e2e::Json();
    };
    const std::string before = file("before.json"), flying = file("flying.json");
    e2e::Outcome r0 = play("at 0 wait-scene home_zorarerar 900\n"
                           "at 60 report " + before + "\n"
                           "at 61 quit\n",
                           url);
    ASSERT_EQ(r0.status, 0) << r0.tail();
    const e2e::Json a = ball_of(e2e::read_json(before));
    ASSERT_TRUE(a.is_object()) << "the ball is shown by its place";
    const std::string at = std::to_string(a["x"].get<int>()) + " " + std::to_string(a["y"].get<int>());
    e2e::Outcome r = play("at 0 wait-scene home_zorarerar 900\n"
                          "at 60 tap " + at + "\n"
                          "at 80 report " + flying + "\n"
                          "at 300 quit\n",
                          url);
    ASSERT_EQ(r.status, 0) << r.tail();
    const e2e::Json b = ball_of(e2e::read_json(flying));
    ASSERT_TRUE(b.is_object());
    EXPECT_GT(std::hypot(b["x"].get<double>() - a["x"].get<double>(), b["y"].get<double>() - a["y"].get<double>()), 10)
        << "the touch throws the ball";
    EXPECT_EQ(r.report["scene"]["current"], c.scene);
    EXPECT_TRUE(e2e::log_lines(r.report, "WARNING").empty()) << r.tail();
    EXPECT_TRUE(e2e::log_lines(r.report, "ERROR").empty()) << r.tail();
  }
}

// Touching the TNT box lights it for a moment, then it stands dark again,
// and the next touch lights it again.
TEST_F(Town, TheTntBoxLightsUpOnEachTouch) {
  save_game({{"tutorial_mode", false}, {"room", "home_zorarerar"}});
  const std::string lit_1 = file("lit_1.json"), dark_1 = file("dark_1.json"), lit_2 = file("lit_2.json");
  e2e::Outcome r = play("at 0 wait-scene home_zorarerar 900\n"
                        "at 30 tap-node tnt_off\n"
                        "at 32 report " + lit_1 + "\n"
                        "at 200 report " + dark_1 + "\n"
                        "at 210 tap-node tnt_off\n"
                        "at 212 report " + lit_2 + "\n"
                        "at 260 quit\n",
                        "--url 'pomsi://open?scene=world&action=hint&zoom_item=tnt&zoom_x=-12' --seed 3");
  ASSERT_EQ(r.status, 0) << r.output;
  EXPECT_TRUE(e2e::node(e2e::read_json(lit_1), "tnt_on").is_object()) << "the first touch lights the box";
  EXPECT_FALSE(e2e::node(e2e::read_json(dark_1), "tnt_on").is_object()) << "it goes dark again";
  EXPECT_TRUE(e2e::node(e2e::read_json(dark_1), "tnt_off").is_object());
  EXPECT_TRUE(e2e::node(e2e::read_json(lit_2), "tnt_on").is_object()) << "the second touch lights it again";
}
