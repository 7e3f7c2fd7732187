// The spa as a player finds it: the town's spa place opens the reception,
// where the pet walks in wearing its towel to the spa music; a door leads into
// a treatment room and the room's home button back out of its door; the back
// key leads to the town and the radio.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "platform/fs/fs.hpp"
#include "tests/e2e/e2e.hpp"

namespace {

using Json = nlohmann::json;

class Spa : public e2e::Case {
 protected:
  int count(const Json& report, const std::string& needle) {
    return static_cast<int>(e2e::log_lines(report, needle).size());
  }
};

TEST_F(Spa, TheTownsSpaPlaceOpensTheReceptionAndTheBackKeyLeadsBackToTheTown) {
  save_game({{"tutorial_mode", false}, {"room", "home_zorarerar"}});
  const std::string in = file("in.json"), out = file("out.json");
  e2e::Outcome r = play("at 0 wait-scene home_zorarerar 900\n"
                        "at 2 tap 460 250\n"
                        "at 14 tap 460 250\n"
                        "at 20 tap-node spa 300\n"
                        "at 30 wait-scene spa_reception 400\n"
                        "at 400 report " + in + "\n"
                        "at 410 key back\n"
                        "at 420 wait-scene home_zorarerar 400\n"
                        "at 500 report " + out + "\n"
                        "at 510 quit\n");
  ASSERT_EQ(r.status, 0) << r.tail();
  const Json a = e2e::read_json(in);
  EXPECT_EQ(a["scene"]["current"], "spa_reception");
  EXPECT_EQ(a["scene"]["previous"], "home_zorarerar");
  EXPECT_FALSE(a["record"]["game"].contains("room")) << "the game never starts in the spa";
  for (const char* n : {"door_bath", "door_dentist", "door_face", "nails_sign", "receptionist", "fish_tank", "cat",
                        "perfume_1", "baby_powder", "laptop", "bamboo", "trash_can"})
    EXPECT_TRUE(e2e::node(a, n).is_object()) << n;
  EXPECT_EQ(a["pet"]["y"], 285);
  const Json b = e2e::read_json(out);
  EXPECT_EQ(b["scene"]["current"], "home_zorarerar");
  EXPECT_EQ(count(b, "ERROR"), 0) << b["log"].dump();
}

TEST_F(Spa, ADoorLeadsIntoItsRoomAndTheHomeButtonBackOutOfThatDoor) {
  save_game({{"tutorial_mode", false}, {"room", "home_zorarerar"}});
  const std::string inside = file("inside.json"), back = file("back.json");
  e2e::Outcome r = play("at 0 wait-scene home_zorarerar 900\n"
                        "at 2 tap 460 250\n"
                        "at 14 tap 460 250\n"
                        "at 20 tap-node spa 300\n"
                        "at 30 wait-scene spa_reception 400\n"
                        "at 300 tap 100 255\n"  // the floor between the desks: the pet walks off the door
                        "at 420 tap-node sign_dentist\n"
                        "at 430 wait-scene spa_dentist 300\n"
                        "at 500 report " + inside + "\n"
                        "at 510 tap-node exit_button\n"
                        "at 550 tap-node confirm_button\n"
                        "at 560 wait-scene spa_reception 300\n"
                        "at 800 report " + back + "\n"
                        "at 810 quit\n",
                        "--seed 7");
  ASSERT_EQ(r.status, 0) << r.tail();
  const Json a = e2e::read_json(inside);
  EXPECT_EQ(a["scene"]["current"], "spa_dentist");
  const Json b = e2e::read_json(back);
  EXPECT_EQ(b["scene"]["current"], "spa_reception");
  EXPECT_EQ(b["scene"]["previous"], "spa_dentist");
  // The pet comes out of the dentist's door at the room's centre and walks towards the receptionist.
  EXPECT_GT(b["pet"]["x"].get<double>(), 240 + 40) << b["pet"].dump();
  EXPECT_EQ(count(b, "ERROR"), 0) << b["log"].dump();
}

// While a door's 500 ms change waits the doors still take touches: a second
// door chosen wins, and the chosen door tapped again shuts with its sound
// while the change goes on.
TEST_F(Spa, WhileADoorChangeWaitsTheLastDoorWinsAndTheOpenOneCanBeShut) {
  save_game({{"tutorial_mode", false}, {"room", "home_zorarerar"}});
  const std::string shut = file("shut.json");
  const std::string to_reception = "at 0 wait-scene home_zorarerar 900\n"
                                   "at 2 tap 460 250\n"
                                   "at 14 tap 460 250\n"
                                   "at 20 tap-node spa 300\n"
                                   "at 30 wait-scene spa_reception 400\n"
                                   "at 300 tap 100 255\n";
  e2e::Outcome r = play(to_reception +
                        // The bath's and the dentist's signs, both in view here.
                        "at 420 tap-node sign_bath 300\n"
                        "at 440 tap-node sign_dentist 5\n"
                        "at 450 wait-scene spa_dentist 300\n"
                        "at 460 quit\n",
                        "--seed 4");
  ASSERT_EQ(r.status, 0) << r.tail();
  EXPECT_EQ(r.report["scene"]["current"], "spa_dentist");
  EXPECT_EQ(r.report["scene"]["previous"], "spa_reception") << "one change, to the dentist";

  clear_home();
  save_game({{"tutorial_mode", false}, {"room", "home_zorarerar"}});
  r = play(to_reception +
           "at 420 tap-node sign_dentist\n"
           "at 440 tap-node door_inside_dentist\n"
           "at 442 report " + shut + "\n"
           "at 450 wait-scene spa_dentist 300\n"
           "at 460 quit\n",
           "--seed 4");
  ASSERT_EQ(r.status, 0) << r.tail();
  const Json a = e2e::read_json(shut);
  bool door_close = false;
  for (const auto& snd : a["sounds"]) door_close = door_close || snd.value("id", Json()) == "door_close";
  EXPECT_TRUE(door_close) << a["sounds"].dump();
  EXPECT_TRUE(e2e::node(a, "sign_dentist").is_object()) << "the door shows shut again";
  EXPECT_EQ(r.report["scene"]["current"], "spa_dentist");
}

TEST_F(Spa, TheSpaLinkWakesASleepingPetAndAQuitInTheSpaRestartsAtHome) {
  save_game({{"tutorial_mode", false}, {"room", "home_bedroom"}, {"cat_sleeping", 1}, {"in_bed", 1}});
  e2e::Outcome r = play("at 0 wait-scene spa_reception 900\nat 60 quit\n", "--url 'pomsi://open?scene=spa'");
  ASSERT_EQ(r.status, 0) << r.tail();
  EXPECT_EQ(r.report["scene"]["current"], "spa_reception");
  const Json g = saved_game()["game"];
  EXPECT_EQ(g["cat_sleeping"], 0);
  EXPECT_EQ(g["in_bed"], 0);
  EXPECT_FALSE(g.contains("room") && g["room"] == "home_spa_reception");
  e2e::Outcome again = play("at 0 wait-scene home_livingroom 900\nat 10 quit\n");
  ASSERT_EQ(again.status, 0) << again.tail();
  EXPECT_EQ(again.report["scene"]["current"], "home_livingroom");
}

// The developer menu's speech list makes the pet say the spa bubble; a tap
// on the bubble opens the reception, counted as a visit from outside.
TEST_F(Spa, ASpaBubbleOpensTheReception) {
  const std::filesystem::path assets = home / "assets";
  std::filesystem::copy(platform::fs::root(platform::fs::Folder::Resource), assets,
                        std::filesystem::copy_options::recursive);
  Json s = e2e::read_json((assets / "core/settings.json").string());
  s["debug"] = true;
  s["cf_debug"] = true;
  std::ofstream(assets / "core/settings.json") << s.dump(1);
  environment = "POMSI_ASSETS=" + assets.string();
  save_game({{"tutorial_mode", false}, {"room", "home_livingroom"}});
  // Where the bubble's row is in the list: the rows past the list's foot are scrolled up first.
  const std::string menu = file("menu.json");
  // The menu's panel opened by its handle; its "Speech" entry closes it again.
  const std::string speech = "at 30 tap-node cf_debug_handle\nat 75 tap-node cf_debug_button_toggle_speech_test\n";
  e2e::Outcome m = play("at 0 wait-scene home_livingroom 900\n" + speech +
                        "at 120 report " + menu + "\n"
                        "at 130 quit\n");
  ASSERT_EQ(m.status, 0) << m.tail();
  const Json list = e2e::read_json(menu);
  const Json box = e2e::node(list, "debug_speech_menu"), row = e2e::node(list, "debug_speech_spa_face");
  ASSERT_TRUE(box.is_object() && row.is_object()) << list["nodes"].dump();
  const float top = box.value("y", 0.f), row_y = row.value("y", 0.f);
  // Drags of 100 points up, from the list's foot, until the row shows in its top half.
  std::string drags;
  int at = 120;
  for (float y = row_y; y > top + 140; y -= 100, at += 25) {
    char d[96];
    std::snprintf(d, sizeof d, "at %d drag 40 %.0f 40 %.0f 20\n", at, top + 140, top + 40);
    drags += d;
  }
  const std::string said = file("said.json"), in = file("in.json");
  const std::string rest = "at " + std::to_string(at + 10) + " tap-node debug_speech_spa_face\n"
                           "at " + std::to_string(at + 20) + " report " + said + "\n"
                           "at " + std::to_string(at + 30) + " tap-node speech_bubble\n"
                           "at " + std::to_string(at + 40) + " wait-scene spa_reception 300\n"
                           "at " + std::to_string(at + 150) + " report " + in + "\n"
                           "at " + std::to_string(at + 160) + " quit\n";
  e2e::Outcome r = play("at 0 wait-scene home_livingroom 900\n" + speech + drags + rest);
  ASSERT_EQ(r.status, 0) << r.tail();
  ASSERT_TRUE(e2e::node(e2e::read_json(said), "speech_bubble").is_object()) << r.tail();
  const Json a = e2e::read_json(in);
  EXPECT_EQ(a["scene"]["current"], "spa_reception");
  EXPECT_EQ(a["scene"]["previous"], "home_livingroom");
  int visits = 0;
  std::ifstream journal(file("documents/analytics.jsonl"));
  std::string lines;
  for (std::string l; std::getline(journal, l);)
    if (l.find("spa_visited") != std::string::npos && l.find("Reception") != std::string::npos) {
      ++visits;
      lines += l + "\n";
    }
  EXPECT_EQ(visits, 1) << lines;
}

}  // namespace
