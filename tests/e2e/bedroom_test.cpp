// The bedroom as a player finds it: with the lamp off and the blind down a
// tap on the bed puts the pet to sleep, and it dreams; a tap on its head
// wakes it and it falls asleep again; the next start opens the bedroom with
// the pet asleep.
#include <set>

#include "platform/display/texture.hpp"
#include "tests/e2e/e2e.hpp"

class Bedroom : public e2e::Case {};

namespace {
constexpr const char* kBlindDown = "330 60 330 190 20";
constexpr const char* kBed = "100 160";
constexpr const char* kSleepingHead = "140 150";
}  // namespace

TEST_F(Bedroom, ADarkRoomAndABedTapPutThePetToSleepAndItDreams) {
  save_game({{"tutorial_mode", false}, {"room", "home_livingroom"}}, {{"sleep", 40}, {"wc", 10}, {"health", 90}, {"food", 90}});
  const std::string asleep = file("asleep.json"), woken = file("woken.json"), again = file("again.json");
  e2e::Outcome r = play(std::string("at 0 wait-scene home_livingroom 900\n"
                                    "at 10 tap-node button_next\n"
                                    "at 20 wait-scene home_bedroom 300\n"
                                    "at 30 drag ") + kBlindDown + "\n" +
                        "at 70 tap " + kBed + "\n" +
                        "at 100 report " + asleep + "\n" +
                        "at 700 tap " + kSleepingHead + "\n" +
                        "at 705 report " + woken + "\n" +
                        "at 900 report " + again + "\n" +
                        "at 910 quit\n");
  ASSERT_EQ(r.status, 0) << r.output;
  const e2e::Json a = e2e::read_json(asleep);
  EXPECT_EQ(a["scene"]["previous"], "home_livingroom");
  EXPECT_EQ(a["record"]["game"]["cat_sleeping"], 1);
  EXPECT_EQ(a["record"]["game"]["in_bed"], 1);
  EXPECT_EQ(a["pet"]["sequence"], "sleep");
  const e2e::Json w = e2e::read_json(woken);
  EXPECT_TRUE(e2e::node(w, "speech_bubble").is_null()) << "the tap closed the dream bubble";
  EXPECT_EQ(w["pet"]["sequence"], "wake_up");
  EXPECT_EQ(w["record"]["game"]["cat_sleeping"], 1) << "a woken pet keeps sleeping in the record";
  const e2e::Json g = e2e::read_json(again);
  EXPECT_NE(g["pet"]["sequence"], "wake_up");
  EXPECT_EQ(saved_game()["game"]["cat_sleeping"], 1) << "it fell asleep again in the dark";
}

TEST_F(Bedroom, AfterAWhileTheSleepingPetShowsADreamBubble) {
  save_game({{"tutorial_mode", false}, {"room", "home_bedroom"}, {"bedroom_window_cover", 54}},
            {{"sleep", 40}, {"wc", 10}, {"health", 90}, {"food", 90}});
  const std::string dreaming = file("dreaming.json");
  e2e::Outcome r = play(std::string("at 0 wait-scene home_bedroom 900\n"
                                    "at 10 tap ") + kBed + "\n" +
                        "at 620 report " + dreaming + "\n" +
                        "at 630 quit\n", "--seed 3");
  ASSERT_EQ(r.status, 0) << r.output;
  const e2e::Json d = e2e::read_json(dreaming);
  EXPECT_TRUE(e2e::node(d, "speech_bubble").is_object()) << "a dream bubble 4..7 s and 2.5 s after falling asleep";
}

TEST_F(Bedroom, AStartWhileThePetSleepsOpensTheBedroomWithThePetAsleep) {
  save_game({{"tutorial_mode", false}, {"room", "home_kitchen"}, {"cat_sleeping", 1}, {"in_bed", 1},
             {"bedroom_window_cover", 54}},
            {{"sleep", 40}, {"wc", 10}, {"health", 90}, {"food", 90}});
  e2e::Outcome r = play("at 0 wait-scene home_bedroom 900\nat 30 quit\n");
  ASSERT_EQ(r.status, 0) << r.output;
  EXPECT_EQ(r.report["scene"]["current"], "home_bedroom");
  EXPECT_EQ(r.report["pet"]["sequence"], "deep_sleep");
  EXPECT_EQ(r.report["pet"]["x"], 153) << "in the bed";
  EXPECT_EQ(saved_game()["game"]["cat_sleeping"], 1);
}

TEST_F(Bedroom, ASleepingPetWithTheLampOnOrTheSleepNeedFullLiesAwake) {
  const e2e::Json cases[] = {
      {{"lamp", 1}, {"sleep", 40}},
      {{"lamp", 0}, {"sleep", 100}},
  };
  for (const auto& c : cases) {
    save_game({{"tutorial_mode", false}, {"room", "home_bedroom"}, {"cat_sleeping", 1}, {"in_bed", 1},
               {"bedroom_window_cover", 54}, {"bedroom_lamp_on", c["lamp"]}},
              {{"sleep", c["sleep"]}, {"wc", 10}, {"health", 90}, {"food", 90}});
    e2e::Outcome r = play("at 0 wait-scene home_bedroom 900\nat 30 quit\n");
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(r.report["pet"]["x"], 153) << c.dump();
    EXPECT_EQ(saved_game()["game"]["cat_sleeping"], 0) << c.dump();
  }
}

TEST_F(Bedroom, APictureOfTheBedroomAtNightWithThePetAsleep) {
  save_game({{"tutorial_mode", false}, {"room", "home_bedroom"}, {"cat_sleeping", 1}, {"in_bed", 1}, {"night", 1},
             {"daytime", 2}, {"bedroom_lamp_on", 0}},
            {{"sleep", 40}, {"wc", 10}, {"health", 90}, {"food", 90}});
  const std::string shot = file("night.png");
  e2e::Outcome r = play("at 0 wait-scene home_bedroom 900\nat 30 screenshot " + shot + "\nat 40 quit\n", "", true);
  ASSERT_EQ(r.status, 0) << r.output;
  EXPECT_EQ(r.report["pet"]["sequence"], "deep_sleep");
  EXPECT_TRUE(e2e::node(r.report, "total_darkness").is_object()) << "the lamp is off";
  EXPECT_GT(std::filesystem::file_size(shot), 1000u);
}

// The pet asleep in bed lies inside it: under the bed's rail, between its
// legs, the picture shows the bed's base and none of the pet's orange fur.
TEST_F(Bedroom, ThePetAsleepInBedShowsNoPawsUnderTheBed) {
  save_game({{"tutorial_mode", false}, {"room", "home_bedroom"}, {"cat_sleeping", 1}, {"in_bed", 1},
             {"bedroom_lamp_on", 0}, {"bedroom_window_cover", 54}},
            {{"sleep", 20}});
  e2e::Outcome r = play("at 0 wait-scene home_bedroom 900\n"
                        "at 120 screenshot " + file("asleep.png") + "\n"
                        "at 130 quit\n",
                        "", /*gl=*/true);
  ASSERT_EQ(r.status, 0) << r.tail();
  ASSERT_NE(r.report["pet"]["sequence"].get<std::string>().find("sleep"), std::string::npos);
  const e2e::Json bed = e2e::node(r.report, "bed");
  ASSERT_TRUE(bed.is_object());
  namespace display = platform::display;
  display::set_base_dir(display::BaseDir::Temporary, home.string());
  auto pic = display::load_texture("asleep.png", display::BaseDir::Temporary);
  ASSERT_TRUE(pic && !pic->placeholder);
  const float sx = pic->width / 480.f, sy = pic->height / 320.f;
  const double pet_x = r.report["pet"].value("x", 0.0);
  const double floor_y = bed.value("y", 0.0) + bed.value("height", 0.0);
  int fur = 0;
  // The strip above the floor line, around the pet's middle.
  for (int y = static_cast<int>((floor_y - 35) * sy); y < static_cast<int>((floor_y - 4) * sy); ++y)
    for (int x = static_cast<int>((pet_x - 40) * sx); x < static_cast<int>((pet_x + 40) * sx); ++x) {
      const std::size_t p = (static_cast<std::size_t>(y) * pic->width + x) * 4;
      const int red = pic->pixels[p], green = pic->pixels[p + 1], blue = pic->pixels[p + 2];
      fur += red > 60 && red > green + 20 && green > blue + 10;  // orange, also in the dark room
    }
  EXPECT_EQ(fur, 0) << "orange fur below the bed's rail";
}

// Tired in bed by day with the blind up, the pet stays awake (the room is not
// dark) and asks for the dark with the window's picture beside its head, not
// over its face; the blind pulled down, it falls asleep.
TEST_F(Bedroom, TiredInALightRoomThePetAsksForTheBlindBesideItsHeadAndSleepsOnceItIsDown) {
  save_game({{"tutorial_mode", false}, {"room", "home_bedroom"}, {"bedroom_lamp_on", 0}},
            {{"sleep", 5}, {"wc", 10}, {"health", 90}, {"food", 90}});
  std::string script = std::string("at 0 wait-scene home_bedroom 900\nat 10 tap ") + kBed + "\n";
  // The hint comes 4 to 7 s after the pet lies down and shows for 4 s.
  for (int f = 300; f <= 720; f += 20) script += "at " + std::to_string(f) + " report " + file("awake_" + std::to_string(f) + ".json") + "\n";
  script += std::string("at 730 drag ") + kBlindDown + "\nat 800 report " + file("dark.json") + "\nat 801 quit\n";
  e2e::Outcome r = play(script, "--seed 3");
  ASSERT_EQ(r.status, 0) << r.tail();
  bool hinted = false;
  for (int f = 300; f <= 720; f += 20) {
    const e2e::Json a = e2e::read_json(file("awake_" + std::to_string(f) + ".json"));
    EXPECT_EQ(a["record"]["game"]["cat_sleeping"], 0) << f;
    EXPECT_EQ(a["record"]["game"]["in_bed"], 1) << f;
    const e2e::Json back = e2e::node(a, "speech_back"), cat = e2e::node(a, "cat");
    if (!back.is_object()) continue;
    hinted = true;
    EXPECT_TRUE(e2e::node(a, "speech_icon").is_object()) << "a picture, not words";
    EXPECT_TRUE(e2e::node(a, "speech_text").is_null()) << e2e::node(a, "speech_text").dump();
    ASSERT_TRUE(cat.is_object());
    // Only the head shows above the bed's rail: the upper part of the pet's box.
    const float head_bottom = cat.value("y", 0.f) + cat.value("height", 0.f) * 0.45f;
    const float bx0 = back.value("x", 0.f), bx1 = bx0 + back.value("width", 0.f);
    const float by0 = back.value("y", 0.f), by1 = by0 + back.value("height", 0.f);
    const float cx0 = cat.value("x", 0.f) + cat.value("width", 0.f) * 0.2f, cx1 = cat.value("x", 0.f) + cat.value("width", 0.f) * 0.8f;
    EXPECT_FALSE(bx1 > cx0 && bx0 < cx1 && by1 > cat.value("y", 0.f) && by0 < head_bottom)
        << "the bubble " << back.dump() << " covers the head of " << cat.dump();
  }
  EXPECT_TRUE(hinted) << "no hint within 12 s";
  const e2e::Json d = e2e::read_json(file("dark.json"));
  EXPECT_EQ(d["record"]["game"]["cat_sleeping"], 1) << "asleep once the blind is down";
}

// Entered from either side the pet faces the way it came; laid in the bed by
// a tap it lies the way the bed's clips are drawn, unflipped.
TEST_F(Bedroom, ATapOnTheBedLaysThePetUnflippedFromEitherSide) {
  std::set<std::string> entered;
  for (const auto& [room, button] : {std::pair{"home_livingroom", "button_next"}, std::pair{"home_art_room", "button_prev"}}) {
    clear_home();
    save_game({{"tutorial_mode", false}, {"room", room}, {"bedroom_lamp_on", 1}},
              {{"sleep", 40}, {"wc", 10}, {"health", 90}, {"food", 90}});
    const std::string before = file("before.json"), after = file("after.json");
    e2e::Outcome r = play(std::string("at 0 wait-scene ") + room + " 900\n" + "at 10 tap-node " + button + "\n" +
                          "at 20 wait-scene home_bedroom 300\n" + "at 60 report " + before + "\n" + "at 70 tap " +
                          kBed + "\n" + "at 100 report " + after + "\n" + "at 110 quit\n");
    ASSERT_EQ(r.status, 0) << r.output;
    entered.insert(e2e::read_json(before)["pet"]["facing"].get<std::string>());
    const e2e::Json a = e2e::read_json(after);
    EXPECT_EQ(a["record"]["game"]["in_bed"], 1) << room;
    EXPECT_EQ(a["pet"]["facing"], "right") << room;
  }
  EXPECT_EQ(entered.size(), 2u) << "the two doors turn the pet both ways";
}

// Lifted by its head out of the bed, the pet stays under the finger: it does
// not jump to where it first stood on the floor, however the drag begins.
TEST_F(Bedroom, ThePetLiftedOutOfTheBedStaysWhereItLay) {
  save_game({{"tutorial_mode", false}, {"room", "home_bedroom"}, {"bedroom_lamp_on", 1}},
            {{"sleep", 40}, {"wc", 10}, {"health", 90}, {"food", 90}});
  const std::string lying = file("lying.json"), lifting = file("lifting.json"), carried = file("carried.json"),
                    landed = file("landed.json");
  e2e::Outcome r = play(std::string("at 0 wait-scene home_bedroom 900\n"
                                    "at 10 tap ") + kBed + "\n" +
                        "at 60 report " + lying + "\n" +
                        "at 70 touch began " + kSleepingHead + "\n" +
                        "at 80 touch moved 152 146\n" +
                        "at 81 report " + lifting + "\n" +
                        "at 90 touch moved 160 120\n" +
                        "at 91 report " + carried + "\n" +
                        "at 95 touch moved 400 150\n" +
                        "at 100 touch ended 400 150\n" +
                        "at 160 report " + landed + "\n" +
                        "at 170 quit\n");
  ASSERT_EQ(r.status, 0) << r.output;
  const e2e::Json l = e2e::read_json(lying), m = e2e::read_json(lifting), c = e2e::read_json(carried);
  ASSERT_EQ(l["record"]["game"]["in_bed"], 1);
  EXPECT_NEAR(m["pet"]["x"].get<double>(), l["pet"]["x"].get<double>(), 15) << "the pet jumped away from the bed";
  EXPECT_NEAR(m["pet"]["y"].get<double>(), l["pet"]["y"].get<double>(), 15) << "the pet jumped away from the bed";
  const e2e::Json& game = m["record"]["game"];
  EXPECT_TRUE(!game.contains("in_bed") || game["in_bed"].is_null()) << "out of the bed";
  EXPECT_NEAR(c["pet"]["x"].get<double>(), 160, 40);
  EXPECT_LT(c["pet"]["y"].get<double>(), 200) << "carried, not on the floor";
  EXPECT_NEAR(e2e::read_json(landed)["pet"]["y"].get<double>(), 289, 2) << "let go away from the bed, it lands on the floor";
}
