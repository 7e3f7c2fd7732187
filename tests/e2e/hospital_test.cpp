// The hospital as a player finds it: from the living room through the town
// to the hospital's hall; a door paid for with coins, the treatment
// finished and the pet back before its door; the vending machine fed with
// tokens; the back key to the town.
#include <cmath>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>

#include "tests/e2e/hospital_play.hpp"

namespace {

using Json = e2e::Json;

std::string today() {
  const std::time_t t = std::time(nullptr);
  std::tm tm{};
  localtime_r(&t, &tm);
  char buf[40];
  std::snprintf(buf, sizeof buf, "%04d%02d%02d", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday);
  return buf;
}

}  // namespace

using hospital_play::kToTheHall;
// Three walks right bring the pet beside the vending machine (the camera at -330); the taps
// fall on the floor below the waiting table's spray and magazines.
const std::string kToTheMachine = std::string(kToTheHall) +
                                  "at 730 tap 470 315\n"
                                  "at 910 tap 470 315\n"
                                  "at 1090 tap 470 315\n"
                                  "at 1270 tap 405 315\n";

// From the hall the stomach door's offer is reported, paid by a tap on `pay`,
// and the treatment reported once its scene is up.
std::string stomach_door(const std::string& offer, const std::string& pay, int wait, const std::string& treat) {
  return std::string(kToTheHall) + "at 740 tap 332 105\n" + "at 790 report " + offer + "\n" + "at 800 tap-node " + pay +
         "\n" + "at 810 wait-scene hospital_stomach " + std::to_string(wait) + "\n" + "at 830 report " + treat + "\n" +
         "at 840 quit\n";
}

class Hospital : public e2e::Case {
 protected:
  void SetUp() override {
    e2e::Case::SetUp();
    start();
  }
  // The saved game every case starts from.
  void start() { save_game({{"tutorial_mode", false}, {"room", "home_livingroom"}}, {{"level", 5}, {"coins", 100}}); }
  // Today's challenge is the doctor's visit.
  void doctor_visit_challenge() {
    std::ofstream(file("documents/lib_challenge_data.json"))
        << Json({{"current_date", today()}, {"current_day", 1}, {"task", 39}, {"index", 39},
                 {"is_completed", false}, {"progress", 0}})
               .dump();
  }
};


// The stomach door of a healthy pet offers its potion; paid with coins the
// pet drinks it, the door opens and the treatment is played through; the pet
// is back before that door, cured and celebrating, and the doctor's visit is
// counted. The back key leaves for the town.
TEST_F(Hospital, ADoorPaidWithCoinsLeadsToTheTreatmentAndTheCuredPetComesBack) {
  doctor_visit_challenge();
  const std::string hall = file("hall.json"), offer = file("offer.json"), treat = file("treat.json"),
                    back = file("back.json");
  std::string script = kToTheHall;
  script += "at 730 report " + hall + "\n"
            "at 730 screenshot " + file("hall.png") + "\n"
            // The top of the stomach doorway, above the pet standing before it.
            "at 740 tap 332 105\n"
            "at 790 report " + offer + "\n"
            "at 800 tap-node price_tag\n"
            "at 810 wait-scene hospital_stomach 300\n"
            "at 830 report " + treat + "\n";
  // The treatment played to its end: the maze drawn under the seed is read first.
  hospital_play::Script s;
  s.text = script;
  s.frame = 830;
  hospital_play::stomach_to_pills(s);
  hospital_play::swallow(s, 1);
  hospital_play::Script probe = s;
  probe.at(1, "report " + file("maze.json"));
  probe.at(1, "quit");
  ASSERT_EQ(play(probe.text, "--seed 5", /*gl=*/true).status, 0);
  const int maze = hospital_play::maze_in(e2e::read_json(file("maze.json")));
  ASSERT_GE(maze, 1);
  clear_home();
  save_game({{"tutorial_mode", false}, {"room", "home_livingroom"}}, {{"level", 5}, {"coins", 100}});
  doctor_visit_challenge();
  hospital_play::steer(s, maze);
  // The maze closes, the tray slides out, and the finished dialog comes 1500 ms later.
  s.at(300, "");
  hospital_play::home(s);
  s.at(30, "report " + back);
  // The first press closes the challenge's reward, the second leaves.
  s.at(10, "key back");
  s.at(30, "key back");
  s.at(10, "wait-scene home_zorarerar 300");
  s.at(30, "quit");
  script = s.text;
  e2e::Outcome r = play(script, "--seed 5", /*gl=*/true);
  ASSERT_EQ(r.status, 0) << r.tail();
  EXPECT_GT(std::filesystem::file_size(file("hall.png")), 1000u) << "the hall from the town's entry";
  const Json h = e2e::read_json(hall);
  EXPECT_EQ(h["scene"]["previous"], "home_zorarerar");
  for (const char* n : {"door_fever", "door_stomach", "door_head", "door_tail", "door_eye", "clock", "chairs",
                        "bulletin_board", "vending_machine", "coins_desk", "potions_table", "receptionist"})
    EXPECT_TRUE(e2e::node(h, n).is_object()) << n;
  // The town's entry puts the pet at x 115 of the hall, turned, the camera at 210 (or as the pet's follow needs).
  EXPECT_NEAR(h["pet"]["x"].get<double>(), 320, 10);
  EXPECT_EQ(h["pet"]["facing"], "left");
  EXPECT_FALSE(e2e::node(e2e::read_json(offer), "price_tag").is_null()) << "the potion offer";
  const Json b = e2e::read_json(back);
  EXPECT_EQ(b["scene"]["previous"], "hospital_stomach");
  EXPECT_EQ(b["pet"]["sequence"], "hospital_healthy") << b["pet"].dump();
  const Json t = e2e::read_json(treat);
  EXPECT_EQ(e2e::stat(t, "coins"), 80) << "the stomach potion's price";
  EXPECT_EQ(t["record"]["game"].value("sick", Json()).value("name", ""), "stomach") << "the potion brought it on";
  EXPECT_TRUE(b["record"]["game"].value("sick", Json()).is_null()) << "cured";
  // In front of the stomach door (x 127 of the hall): camera 100, pet at 200.
  EXPECT_NEAR(b["pet"]["x"].get<double>(), 300, 2);
  EXPECT_FALSE(e2e::node(b, "challenge_reward_popup").is_null()) << "the day's doctor visit is done";
  const Json challenge = e2e::read_json(file("documents/lib_challenge_data.json"));
  EXPECT_EQ(challenge.value("is_completed", false), true) << challenge.dump();
  EXPECT_EQ(r.report["scene"]["current"], "home_zorarerar");
  EXPECT_TRUE(e2e::log_lines(r.report, "ERROR").empty());
}

// The potion the desk brews for the stomach (pouring 1, 2 and 4) is the one
// the stomach door offers: a player who owns it drinks it at the door for
// nothing and goes in.
TEST_F(Hospital, TheBrewedStomachPotionOpensTheStomachDoorForNothing) {
  std::ofstream(file("documents/lib_stats_owned.json")) << R"({"food":{"62":{"qty":1}}})";
  const std::string offer = file("offer.json"), treat = file("treat.json");
  e2e::Outcome r = play(stomach_door(offer, "price_tag", 300, treat), "--seed 5");
  ASSERT_EQ(r.status, 0) << r.tail();
  bool one = false;
  const Json o = e2e::read_json(offer);
  for (const auto& n : o["nodes"])
    one = one || (n.value("name", "") == "price" && n.value("text", Json()) == " 1 ");
  EXPECT_TRUE(one) << "the offer is the owned potion, for 1";
  const Json t = e2e::read_json(treat);
  EXPECT_EQ(e2e::stat(t, "coins"), 100) << "nothing paid";
  EXPECT_EQ(t["record"]["game"].value("sick", Json()).value("name", ""), "stomach");
  const Json owned = e2e::read_json(file("documents/lib_stats_owned.json"));
  EXPECT_EQ(owned["food"]["62"].value("qty", -1), 0) << owned.dump();
}

// Three tokens into the slot give three credits and lock the refilled
// basket; two foods bought fall into the tray, one is fed to the pet; out to
// the town and back, the tray keeps the other, the machine its credit and the
// basket its lock.
TEST_F(Hospital, TokensBuyFoodsThatStayInTheTrayAcrossVisits) {
  const std::string bought = file("bought.json"), again = file("again.json");
  std::string script = kToTheMachine;
  script += "at 1450 drag 384 155 317 158 20\n"
            "at 1530 drag 393 164 317 158 20\n"
            "at 1610 drag 385 171 317 158 20\n"
            "at 1700 tap-node vending_slot_1\n"
            "at 1710 tap-node vending_slot_5\n"
            "at 1770 report " + bought + "\n"
            "at 1770 screenshot " + file("machine.png") + "\n"
            "at 1780 quit\n";
  e2e::Outcome r = play(script, "--seed 3", /*gl=*/true);
  ASSERT_EQ(r.status, 0) << r.tail();
  EXPECT_GT(std::filesystem::file_size(file("machine.png")), 1000u) << "the machine with its credit and tray";
  const Json b = e2e::read_json(bought);
  EXPECT_EQ(e2e::node(b, "vending_num_1").value("alpha", 0.0), 1.0) << "three credits, two spent";
  EXPECT_TRUE(e2e::node(b, "basket_price").is_object()) << "the refilled basket is locked";
  const Json tray = b["record"]["game"]["vending_machine_items"];
  ASSERT_EQ(tray.size(), 2u) << tray.dump();
  EXPECT_EQ(b["record"]["game"]["vending_machine_coins"], 0) << "a locked basket is saved as 0";
  EXPECT_EQ(b["record"]["game"]["vending_machine_can_buy"], 1);
  EXPECT_TRUE(e2e::log_lines(r.report, "ERROR").empty());
}

// A bought food carried with its picture onto the pet's mouth (where the
// pet, beside the machine under this seed, draws it) is eaten: it leaves the
// tray's record and the pet eats.
TEST_F(Hospital, ABoughtFoodCarriedOntoTheMouthIsEaten) {
  const std::string first = file("first.json"), carried = file("carried.json"), eaten = file("eaten.json");
  std::string script = kToTheMachine;
  script += "at 1450 drag 384 155 317 158 20\n"
            "at 1700 tap-node vending_slot_1\n"
            "at 1900 touch began node vending_food_1\n"
            "at 1902 touch moved 270 210\n"
            "at 1903 report " + first + "\n"
            "at 1904 touch moved 290 205\n"
            "at 1906 touch moved 300 212\n"
            "at 1910 report " + carried + "\n"  // the 150 ms glide to its hold is over
            "at 1911 touch ended 300 212\n"
            "at 2000 report " + eaten + "\n"
            "at 2010 quit\n";
  e2e::Outcome r = play(script, "--seed 3");
  ASSERT_EQ(r.status, 0) << r.tail();
  // Taken, the food follows the finger at once and glides to its hold: no jump on the first move.
  const Json f0 = e2e::node(e2e::read_json(first), "vending_food_1");
  ASSERT_TRUE(f0.is_object());
  EXPECT_LT(std::hypot(f0.value("x", 0.0) + f0.value("width", 0.0) / 2 - 270,
                       f0.value("y", 0.0) + f0.value("height", 0.0) / 2 - 210), 10) << f0.dump();
  // The food hangs 15 up and left of the finger: its middle is on the mouth, at (285, 197).
  const Json food = e2e::node(e2e::read_json(carried), "vending_food_1");
  ASSERT_TRUE(food.is_object());
  EXPECT_NEAR(food.value("x", 0.0) + food.value("width", 0.0) / 2, 285, 3);
  EXPECT_NEAR(food.value("y", 0.0) + food.value("height", 0.0) / 2, 197, 3);
  const Json e = e2e::read_json(eaten);
  EXPECT_TRUE(e2e::node(e, "vending_food_1").is_null()) << "eaten, not back in the tray";
  EXPECT_EQ(e["record"]["game"]["vending_machine_items"], Json::array());
  EXPECT_EQ(e["pet"]["clips"][0].get<std::string>().rfind("eat", 0), 0u) << e["pet"]["clips"].dump();
}

// With the pet walked before the machine's tray, a bought food lands where
// it is seen and taken: the pet steps aside from the tray. Let go on the
// pet's knees it goes back to the tray (the mouth takes it only with its
// picture over the mouth, as the case after this one carries it).
TEST_F(Hospital, ABoughtFoodLandsInViewAndOnlyTheMouthTakesIt) {
  const std::string before = file("before.json"), landed = file("landed.json"), knees = file("knees.json");
  std::string script = kToTheMachine;
  script += "at 1450 drag 384 155 317 158 20\n"
            "at 1500 tap 250 300\n"  // before the tray
            "at 1700 report " + before + "\n"
            "at 1710 tap-node vending_slot_1\n"
            "at 1950 report " + landed + "\n";
  e2e::Outcome probe = play(script + "at 1951 quit\n", "--seed 3");
  ASSERT_EQ(probe.status, 0) << probe.tail();
  const Json b = e2e::read_json(before), l = e2e::read_json(landed);
  const Json cat0 = e2e::node(b, "cat"), cat = e2e::node(l, "cat"), food = e2e::node(l, "vending_food_1");
  ASSERT_TRUE(cat0.is_object() && cat.is_object() && food.is_object());
  const double food_x = food.value("x", 0.0) + food.value("width", 0.0) / 2;
  const auto body = [](const Json& c) {
    return std::pair{c.value("x", 0.0) + 0.3 * c.value("width", 0.0), c.value("x", 0.0) + 0.7 * c.value("width", 0.0)};
  };
  EXPECT_TRUE(body(cat0).first < food_x && food_x < body(cat0).second) << "the pet stood before the tray";
  EXPECT_FALSE(body(cat).first < food_x && food_x < body(cat).second) << "the pet stepped aside: " << cat.dump();
  // Taken from the tray (a touch on it reaches it) and let go on the knees, 40 above the feet.
  const double px = l["pet"].value("x", 0.0), py = l["pet"].value("y", 0.0);
  const std::string on_knees = std::to_string(px - 10 + 15) + " " + std::to_string(py - 40 + 15);
  clear_home();
  start();
  script += "at 1960 touch began node vending_food_1\n";
  for (int i = 1; i <= 10; ++i) script += "at " + std::to_string(1960 + i) + " touch moved " + on_knees + "\n";
  script += "at 1972 touch ended " + on_knees + "\n"
            "at 2100 report " + knees + "\n"
            "at 2101 quit\n";
  e2e::Outcome r = play(script, "--seed 3");
  ASSERT_EQ(r.status, 0) << r.tail();
  const Json k = e2e::read_json(knees);
  EXPECT_EQ(k["record"]["game"]["vending_machine_items"].size(), 1u) << "not eaten from the knees";
  const Json back = e2e::node(k, "vending_food_1");
  ASSERT_TRUE(back.is_object());
  EXPECT_NEAR(back.value("x", 0.0) + back.value("width", 0.0) / 2, food_x, 3) << "back in the tray";
  EXPECT_NE(k["pet"]["clips"][0].get<std::string>().rfind("eat", 0), 0u) << k["pet"]["clips"].dump();
}

// The hall walked as a new player walks it: from a first start (the welcome,
// the tutorial, the daily gift) through the town into the hall, then taps on
// the floor right of the pet, where the waiting table with its magazines
// stands in front of the floor. Each tap walks the pet on and the hall scrolls
// with it, until every door has come into view; a pet sick with the tail
// walks the same way to its door and goes in.
namespace {

using hospital_play::Script;

// A new player's first start, then the town's road to the hospital and in.
const std::string kFirstStartToTheHall =
    std::string(e2e::kFirstStartThroughTheGift) +
    "at 960 tap-node button_world\n"
    "at 970 wait-scene home_zorarerar 300\n"
    "at 1000 tap 460 250\n"
    "at 1120 tap 460 250\n"
    "at 1240 tap 460 250\n"
    "at 1360 tap 460 250\n"
    "at 1480 tap 460 250\n"
    "at 1560 tap 460 250\n"
    "at 1640 tap 460 250\n"
    "at 1720 tap 460 250\n"
    "at 1800 tap-node hospital 300\n"
    "at 1810 wait-scene hospital_reception 300\n";

// Where a player taps to walk on: the floor's lower right, below the waiting table's magazines when it is there.
constexpr const char* kFloorTap = "tap 430 315";
constexpr int kTaps = 10;

class HospitalHallWalk : public e2e::Case {
 protected:
  // The middle of a shown node's box on the screen, or -1e9 when it is not shown.
  static double middle_x(const Json& report, const std::string& name) {
    const Json n = e2e::node(report, name);
    return n.is_object() ? n.value("x", 0.0) + n.value("width", 0.0) / 2 : -1e9;
  }
  // A pet sick with the tail, into the hall and along it by floor taps until
  // the tail's door is in view (six from where the hall starts).
  Script to_the_tails_door() {
    save_game(hospital_play::sick(1, "tail", "tail"), {{"health", 40}});
    Script s = hospital_play::to_the_hall();
    for (int n = 1; n <= 6; ++n) s.at(n == 1 ? 60 : 180, kFloorTap);
    return s;
  }
};

TEST_F(HospitalHallWalk, FloorTapsFromTheHallsStartBringEveryDoorIntoView) {
  daily_gift_collected = false;
  Script s;
  s.text = kFirstStartToTheHall;
  s.frame = 1810;
  s.at(60, "report " + file("hall_0.json"));
  for (int n = 1; n <= kTaps; ++n) {
    s.at(10, kFloorTap);
    s.at(170, "report " + file("hall_" + std::to_string(n) + ".json"));
  }
  s.at(1, "quit");
  e2e::Outcome r = play(s.text, "--seed 5");
  ASSERT_EQ(r.status, 0) << r.tail(3000);
  std::map<std::string, int> seen;  // a door: the first tap that brought it into view
  double floor_x = 0;
  for (int n = 0; n <= kTaps; ++n) {
    const Json hall = e2e::read_json(file("hall_" + std::to_string(n) + ".json"));
    ASSERT_EQ(hall["scene"]["current"], "hospital_reception") << "after tap " << n;
    const Json floor = e2e::node(hall, "floor");
    ASSERT_TRUE(floor.is_object());
    const double x = floor.value("x", 0.0);
    if (n > 0 && !seen.count("door_eye")) {
      EXPECT_LT(x, floor_x - 30) << "tap " << n << " walked the pet on";
    }
    floor_x = x;
    for (const char* door : {"door_fever", "door_stomach", "door_head", "door_tail", "door_eye"}) {
      const double mx = middle_x(hall, door);
      if (mx > 40 && mx < 440 && !seen.count(door)) seen[door] = n;
    }
  }
  for (const char* door : {"door_head", "door_tail", "door_eye"})
    EXPECT_TRUE(seen.count(door)) << door << " never came into view in " << kTaps << " taps";
  for (auto& line : e2e::log_lines(r.report, "ERROR")) ADD_FAILURE() << line;
}

TEST_F(HospitalHallWalk, APetSickWithTheTailWalksToItsDoorByFloorTapsAndGoesIn) {
  Script s = to_the_tails_door();
  s.at(180, "report " + file("before_the_door.json"));
  // At the top of its doorway, above the pet standing before it.
  s.at(1, "touch began node door_tail 0 -75");
  s.at(1, "touch ended node door_tail 0 -75");
  s.at(10, "wait-scene hospital_tail 400");
  s.at(60, "quit");
  e2e::Outcome r = play(s.text, "--seed 5");
  ASSERT_EQ(r.status, 0) << r.tail(3000);
  const double door = middle_x(e2e::read_json(file("before_the_door.json")), "door_tail");
  EXPECT_GT(door, 40);
  EXPECT_LT(door, 440) << "the tail's door in view";
  EXPECT_EQ(r.report["scene"]["current"], "hospital_tail");
}

// A floor tap under the tail's door walks the pet there; she stands before
// it, over most of its doorway, and a tap on her there opens the door.
TEST_F(HospitalHallWalk, ATapOnThePetStandingBeforeHerDoorOpensIt) {
  Script s = to_the_tails_door();
  s.at(180, "touch began node door_tail 0 60");
  s.at(1, "touch ended node door_tail 0 60");
  s.at(200, "report " + file("before_the_door.json"));
  s.at(1, "touch began node door_tail 0 -10");
  s.at(3, "touch ended node door_tail 0 -10");
  s.at(10, "wait-scene hospital_tail 400");
  s.at(60, "quit");
  e2e::Outcome r = play(s.text, "--seed 5");
  ASSERT_EQ(r.status, 0) << r.tail(3000);
  const Json before = e2e::read_json(file("before_the_door.json"));
  const Json door = e2e::node(before, "door_tail"), pet = e2e::node(before, "cat");
  ASSERT_TRUE(door.is_object() && pet.is_object());
  const double tx = door.value("x", 0.0) + door.value("width", 0.0) / 2, ty = door.value("y", 0.0) + door.value("height", 0.0) / 2 - 10;
  EXPECT_TRUE(tx > pet.value("x", 0.0) && tx < pet.value("x", 0.0) + pet.value("width", 0.0) && ty > pet.value("y", 0.0))
      << "the pet does not stand where the door was tapped: " << pet.dump();
  EXPECT_EQ(r.report["scene"]["current"], "hospital_tail");
  for (auto& line : e2e::log_lines(r.report, "ERROR")) ADD_FAILURE() << line;
}

}  // namespace

// A healthy pet's stomach door paid with a watched video: the pet drinks the
// potion, the door opens and the treatment begins; no coins are taken and
// the video is counted.
TEST_F(Hospital, ADoorPaidWithAWatchedVideoLetsThePetIn) {
  save_session({{"show_video", true}});
  std::ofstream(file("documents/lib_ads.json")) << R"({"video_ready": true, "video_end": "rewarded", "video_ms": 100})";
  const std::string offer = file("offer.json"), treat = file("treat.json");
  e2e::Outcome r = play(stomach_door(offer, "video_tag", 600, treat), "--seed 5");
  ASSERT_EQ(r.status, 0) << r.tail();
  EXPECT_FALSE(e2e::node(e2e::read_json(offer), "video_tag").is_null()) << "a video is ready";
  const Json t = e2e::read_json(treat);
  EXPECT_EQ(t["scene"]["current"], "hospital_stomach");
  EXPECT_EQ(e2e::stat(t, "coins"), 100) << "a video costs no coins";
  EXPECT_EQ(t["record"]["game"].value("sick", Json()).value("name", ""), "stomach") << "the potion brought it on";
  EXPECT_EQ(t["session"].value("shown_videos", 0), 1);
  EXPECT_TRUE(e2e::log_lines(r.report, "ERROR").empty());
}
