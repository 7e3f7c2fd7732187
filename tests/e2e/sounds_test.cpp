// The game's sounds as a player hears them, read from the report's playing
// channels: a button's tap, a meal, the town's ambience by day and by night,
// a minigame's music and a solved level's fanfare, the hospital's music kept
// from its hall into a treatment.
#include <string>
#include <vector>

#include "tests/e2e/ballsort_play.hpp"
#include "tests/e2e/e2e.hpp"
#include "tests/e2e/hospital_play.hpp"

namespace {

using Json = e2e::Json;

// The channel playing the sound id in a report, or 0.
int channel_of(const Json& report, const std::string& id) {
  if (!report.is_object() || !report.contains("sounds") || !report["sounds"].is_array()) return 0;
  for (const auto& s : report["sounds"])
    if (s.value("id", Json()).is_string() && s["id"] == id) return s.value("channel", 0);
  return 0;
}

std::string playing(const Json& report) {
  return report.is_object() && report.contains("sounds") ? report["sounds"].dump() : "no report";
}

// A report every frame from `from` for `count` frames, into files r<N>.json;
// the sound a step starts is caught by the report of the frame it started in.
std::string reports(long from, int count, const std::string& dir) {
  std::string s;
  for (int i = 0; i < count; ++i)
    s += "at " + std::to_string(from + i) + " report " + dir + "/r" + std::to_string(i) + ".json\n";
  return s;
}

}  // namespace

class Sounds : public e2e::Case {
 protected:
  // The first of the reports written by `reports` that plays the id, or null.
  Json first_playing(int count, const std::string& id) {
    for (int i = 0; i < count; ++i) {
      Json r = e2e::read_json(file("r" + std::to_string(i) + ".json"));
      if (channel_of(r, id)) return r;
    }
    return Json();
  }
};

TEST_F(Sounds, AButtonTapPlaysTheButtonSound) {
  save_game({{"tutorial_mode", false}, {"room", "home_livingroom"}});
  e2e::Outcome r = play("at 0 wait-scene home_livingroom 900\n"
                        "at 20 tap-node button_games\n" +
                        reports(20, 20, home.string()) + "at 45 quit\n");
  ASSERT_EQ(r.status, 0) << r.tail();
  const Json t = first_playing(20, "button_sound");
  ASSERT_TRUE(t.is_object()) << "no report had the button's sound";
  for (const auto& s : t["sounds"]) {
    const bool button = s["id"] == "button_sound";
    EXPECT_TRUE(!button || s["path"].get<std::string>().find("sfx/snd_generic.ogg") != std::string::npos) << s.dump();
  }
}

// A one-shot is listed for as long as it plays: its length in frames, the
// same with an audio device as without one (a headless run anywhere).
TEST_F(Sounds, AOneShotIsListedForItsLengthWithOrWithoutADevice) {
  int frames[2] = {0, 0};
  const char* drivers[] = {"dummy", "no_such_driver"};
  for (int d = 0; d < 2; ++d) {
    SCOPED_TRACE(drivers[d]);
    clear_home();
    environment = std::string("SDL_AUDIODRIVER=") + drivers[d];
    save_game({{"tutorial_mode", false}, {"room", "home_livingroom"}});
    e2e::Outcome r = play("at 0 wait-scene home_livingroom 900\n"
                          "at 20 tap-node button_games\n" +
                          reports(20, 40, home.string()) + "at 65 quit\n");
    ASSERT_EQ(r.status, 0) << r.tail();
    for (int i = 0; i < 40; ++i) frames[d] += channel_of(e2e::read_json(file("r" + std::to_string(i) + ".json")), "button_sound") != 0;
  }
  EXPECT_GT(frames[0], 2) << "the button's sound lasts some frames";
  EXPECT_LT(frames[0], 40);
  EXPECT_NEAR(frames[1], frames[0], 1) << "without a device it lasts as long";
}

TEST_F(Sounds, AMealPlaysTheFoodGoingIntoTheMouth) {
  save_game({{"tutorial_mode", false}, {"room", "home_kitchen"}, {"kitchen_visited", true}},
            {{"food", 20}, {"wc", 50}, {"health", 90}});
  // The drag ends on the pet's mouth at frame 101.
  e2e::Outcome r = play("at 0 wait-scene home_kitchen 900\n"
                        "at 30 tap 435 170\n"
                        "at 80 drag 155 247 255 215 20\n" +
                        reports(95, 30, home.string()) + "at 130 quit\n",
                        "--seed 5");
  ASSERT_EQ(r.status, 0) << r.tail();
  EXPECT_GT(e2e::stat(r.report, "food"), 25) << "the meal was eaten";
  EXPECT_TRUE(first_playing(30, "suck_food").is_object()) << "no report had the meal's sound";
}

TEST_F(Sounds, TheTownPlaysItsDayAmbienceThenItsNightOne) {
  save_game({{"tutorial_mode", false}, {"room", "home_zorarerar"}, {"night", 0}});
  const std::string day = file("day.json"), night = file("night.json");
  e2e::Outcome r = play("at 0 wait-scene home_zorarerar 900\n"
                        "at 30 report " + day + "\n"
                        "at 40 tap-node sun\n"
                        // The day's bed fades out over a second and a half.
                        "at 200 report " + night + "\n"
                        "at 210 quit\n",
                        "--seed 5");
  ASSERT_EQ(r.status, 0) << r.tail();
  const Json d = e2e::read_json(day), n = e2e::read_json(night);
  EXPECT_GT(channel_of(d, "amb_cont"), 0) << playing(d);
  EXPECT_EQ(channel_of(d, "amb_cont_night"), 0) << playing(d);
  EXPECT_GT(channel_of(n, "amb_cont_night"), 0) << playing(n);
  EXPECT_EQ(channel_of(n, "amb_cont"), 0) << playing(n);
  EXPECT_EQ(saved_game()["game"]["night"], 1);
}

// The statue's fountain plays its water while its jets run; leaving the town
// takes the statue away and its water with it, whatever room comes next.
TEST_F(Sounds, TheFountainFallsSilentWhenTheTownIsLeft) {
  save_game({{"tutorial_mode", false}, {"room", "home_zorarerar"}});
  const std::string on = file("on.json");
  e2e::Outcome r = play("at 0 wait-scene home_zorarerar 900\n"
                        "at 30 tap-node statue\n"
                        "at 100 report " + on + "\n"
                        "at 110 tap-node button_world_home\n"
                        "at 120 wait-scene home_kitchen 300\n"
                        "at 200 quit\n",
                        "--seed 3 --url 'pomsi://open?scene=world&action=hint&zoom_item=statue&zoom_x=-12'");
  ASSERT_EQ(r.status, 0) << r.tail();
  const Json o = e2e::read_json(on);
  ASSERT_GT(channel_of(o, "fountain"), 0) << "a touch starts the fountain: " << playing(o);
  EXPECT_EQ(r.report["scene"]["current"], "home_kitchen");
  EXPECT_EQ(channel_of(r.report, "fountain"), 0) << playing(r.report);
}

TEST_F(Sounds, AMinigameHasItsMusicOnTheMusicChannel) {
  const std::string in = file("in.json");
  e2e::Outcome r = play("at 0 wait-scene minigame_block_blast 900\n"
                        "at 30 report " + in + "\n"
                        "at 40 quit\n",
                        "--scene minigame_block_blast");
  ASSERT_EQ(r.status, 0) << r.tail();
  const Json j = e2e::read_json(in);
  EXPECT_GT(channel_of(j, "block_blast_bg_music"), 0) << playing(j);
  EXPECT_EQ(channel_of(j, "mng_bg_all"), 0) << "the games menu's music gave way: " << playing(j);
}

TEST_F(Sounds, TheHospitalMusicPlaysOnOneChannelFromTheHallIntoATreatment) {
  save_game({{"tutorial_mode", false}, {"room", "home_livingroom"}}, {{"level", 5}, {"coins", 100}});
  const std::string hall = file("hall.json"), treat = file("treat.json");
  std::string script = hospital_play::kToTheHall;
  script += "at 730 report " + hall + "\n"
            "at 740 tap 332 105\n"
            "at 800 tap-node price_tag\n"
            "at 810 wait-scene hospital_stomach 300\n"
            "at 900 report " + treat + "\n"
            "at 910 quit\n";
  e2e::Outcome r = play(script, "--seed 5");
  ASSERT_EQ(r.status, 0) << r.tail();
  const Json h = e2e::read_json(hall), t = e2e::read_json(treat);
  const int ch = channel_of(h, "amb_hospital_music");
  EXPECT_GT(ch, 0) << playing(h);
  EXPECT_EQ(channel_of(t, "amb_hospital_music"), ch) << playing(t);
  EXPECT_EQ(t["scene"]["current"], "hospital_stomach");
}

TEST_F(Sounds, ASolvedLevelPlaysItsWinFanfare) {
  save_game({{"tutorial_mode", false}}, {{"coins", 100}, {"level", 4}});
  const std::string args = "--url pomsi://open?scene=minigames --seed 6";
  const std::string dealt = file("dealt.json");
  e2e::Outcome first = play(std::string(ballsort_play::kToBallsort) + "at 260 report " + dealt + "\n", args);
  ASSERT_EQ(first.status, 0) << first.tail(3000);
  const auto moves = test_support::solve_sort(ballsort_play::tubes_of(e2e::read_json(dealt)));
  ASSERT_FALSE(moves.empty());

  clear_home();
  save_game({{"tutorial_mode", false}}, {{"coins", 100}, {"level", 4}});
  std::string script = ballsort_play::kToBallsort;
  long at = 260;
  for (auto [from, to] : moves) {
    script += "at " + std::to_string(at) + " tap-node tube_" + std::to_string(from + 1) + "\n";
    script += "at " + std::to_string(at + 45) + " tap-node tube_" + std::to_string(to + 1) + "\n";
    at += 110;
  }
  // The last ball lands, and the fanfare follows a moment later.
  const int count = 150;
  e2e::Outcome r = play(script + reports(at - 60, count, home.string()) + "at " + std::to_string(at + 100) + " quit\n", args);
  ASSERT_EQ(r.status, 0) << r.tail(3000);
  const Json won = first_playing(count, "finish_game");
  ASSERT_TRUE(won.is_object()) << "no report had the fanfare";
  EXPECT_EQ(won["scene"]["current"], "minigame_ballsort");
}
