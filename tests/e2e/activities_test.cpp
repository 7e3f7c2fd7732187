// The creative activities reached as a player reaches them: the jelly from
// the kitchen, the grill from the town, the Christmas tree from the living
// room's bookshelf, the music room from the art room's piano and the easel
// from the art room's easel.
#include <algorithm>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "game/core/session.hpp"
#include "tests/e2e/cooking_scripts.hpp"
#include "tests/e2e/e2e.hpp"

class Activities : public e2e::Case {};

TEST_F(Activities, JellyWithTwoFruitsEndsOnTheKitchenTable) {
  save_game({{"tutorial_mode", false}, {"room", "home_kitchen"}, {"kitchen_visited", true}});
  const std::string fruits = file("fruits.json"), done = file("done.json");
  const int t = 160;  // the overlay is open
  std::string s = "at 0 wait-scene home_kitchen 900\n"
                  "at 20 tap 300 100\n"
                  "at 60 drag 325 110 240 256 12\n";  // the jelly tray
  s += e2e::jelly_steps(t);
  s += e2e::step(t + 1620, "report " + fruits);
  s += e2e::step(t + 1630, "tap-node cooking_arrow");
  s += e2e::step(t + 1840, "report " + done);
  s += e2e::step(t + 1850, "quit");
  e2e::Outcome r = play(s);
  ASSERT_EQ(r.status, 0) << r.tail();
  const e2e::Json f = e2e::read_json(fruits);
  EXPECT_EQ(f["scene"]["overlay"], "baking_scene_ice");
  EXPECT_TRUE(e2e::node(f, "grap_fruit_1").is_object());
  EXPECT_TRUE(e2e::node(f, "grap_fruit_2").is_object()) << "both fruits lie in the jelly";
  const e2e::Json d = e2e::read_json(done);
  EXPECT_EQ(d["scene"]["overlay"], "");
  EXPECT_TRUE(e2e::node(d, "unbaked_bread").is_object()) << "raw jelly on the table, for the fridge";
  EXPECT_TRUE(e2e::log_lines(r.report, "ERROR").empty());
}

// The meal is written at the third press: the back key in the close delay
// closes the overlay as a cancel, and the meal is on the grill table when
// the town is next built.
TEST_F(Activities, TheGrillsThirdPressKeepsTheMealThroughABackKey) {
  save_game({{"tutorial_mode", false}, {"room", "home_zorarerar"}});
  const std::string cooking = file("cooking.json");
  e2e::Outcome r = play("at 0 wait-scene home_zorarerar 900\n"
                        "at 20 tap-node grill\n"
                        "at 120 report " + cooking + "\n" +
                        e2e::grill_steps(130) +
                        "at 1830 key back\n"
                        "at 1900 quit\n",
                        "--url 'pomsi://open?scene=world&action=hint&zoom_item=grill&zoom_x=-8'");
  ASSERT_EQ(r.status, 0) << r.tail();
  EXPECT_EQ(e2e::read_json(cooking)["scene"]["overlay"], "baking_scene_grill");
  EXPECT_EQ(r.report["scene"]["overlay"], "");
  EXPECT_EQ(saved_game()["game"]["grill_food_cooked"], 1);
  e2e::Outcome again = play("at 0 wait-scene home_zorarerar 900\n"
                            "at 30 quit\n",
                            "--url 'pomsi://open?scene=world&action=hint&zoom_item=grill&zoom_x=-8'");
  ASSERT_EQ(again.status, 0) << again.tail();
  EXPECT_TRUE(e2e::node(again.report, "food").is_object()) << "the meal waits on the grill table";
  EXPECT_TRUE(e2e::log_lines(r.report, "ERROR").empty());
}

// The salt shaker, turned over in the hand, salts the meat from its drawn
// cap: the cap (12 px left of and above the finger) held 60 px beside the
// food spot lays nothing, held on it lays the salt there.
// The bread's tools: the flour bag brought over the bowl from the left tips at
// its pour place over the bowl's right side; the mixer held in the bowl dips
// its beaters under the bowl's front wall (drawn after it).
TEST_F(Activities, TheBreadsToolsPourOverTheBowlAndMixUnderItsFrontWall) {
  save_game({{"tutorial_mode", false}, {"room", "home_kitchen"}, {"kitchen_visited", true}});
  const std::string tipped = file("tipped.json"), mixing = file("mixing.json");
  std::string script = "at 0 wait-scene home_kitchen 900\n"
                       "at 20 tap 300 100\n"
                       "at 60 drag 275 110 240 256 12\n" +
                       e2e::bread_steps(180);
  script += e2e::step(180 + 40, "report " + tipped);
  script += e2e::step(180 + 700, "report " + mixing) + e2e::step(180 + 710, "quit");
  // The report steps go in frame order.
  std::vector<std::string> lines;
  std::istringstream in(script);
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  std::stable_sort(lines.begin(), lines.end(),
                   [](const std::string& a, const std::string& b) { return std::stol(a.substr(3)) < std::stol(b.substr(3)); });
  script.clear();
  for (const auto& l : lines) script += l + "\n";
  e2e::Outcome r = play(script);
  ASSERT_EQ(r.status, 0) << r.tail();
  const e2e::Json t = e2e::read_json(tipped);
  const e2e::Json bag = e2e::node(t, "flour_2"), bowl = e2e::node(t, "bowl");
  ASSERT_TRUE(bag.is_object() && bowl.is_object()) << "the bag pours";
  const double bag_x = bag["x"].get<double>() + bag["width"].get<double>() / 2,
               bowl_x = bowl["x"].get<double>() + bowl["width"].get<double>() / 2;
  EXPECT_GT(bag_x, bowl_x) << "the bag tips over the bowl's right side";
  EXPECT_TRUE(e2e::overlaps(bag, bowl) || bag["y"].get<double>() + bag["height"].get<double>() < bowl["y"].get<double>());
  const e2e::Json m = e2e::read_json(mixing);
  std::ptrdiff_t hands = -1, front = -1, k = 0;
  for (const auto& n : m["nodes"]) {
    if (n.value("name", "") == "mixer_hands_2" || n.value("name", "") == "mixer_hands_3") hands = k;
    if (n.value("name", "") == "bowl_front") front = k;
    ++k;
  }
  ASSERT_GE(hands, 0) << "the mixer runs in the bowl";
  EXPECT_GT(front, hands) << "the bowl's front wall is drawn over the beaters";
  EXPECT_TRUE(e2e::log_lines(r.report, "ERROR").empty());
}

// The mixer pushed deep into the bowl, as a child does, rests its beaters on
// the bowl's floor inside its drawn walls and mixes there: ten seconds of
// wiggling down in the bowl fill the bar and the dough goes to the kitchen.
TEST_F(Activities, TheMixerPushedDeepIntoTheBowlRestsInsideItAndMixes) {
  save_game({{"tutorial_mode", false}, {"room", "home_kitchen"}, {"kitchen_visited", true}});
  const std::string mixing = file("mixing.json"), done = file("done.json");
  std::string script = "at 0 wait-scene home_kitchen 900\n"
                       "at 20 tap 300 100\n"
                       "at 60 drag 275 110 240 256 12\n";
  script += e2e::step(180, "drag 150 150 240 165 10");  // the flour bag over the bowl
  script += e2e::step(500, "drag 330 150 240 165 10");  // the water jug
  script += e2e::step(830, "touch began 430 105");
  // Down past the bowl's mouth to 60 points below where the beaters mix, then
  // wiggled there for ten seconds.
  for (int i = 1; i <= 8; ++i)
    script += e2e::step(830 + i, "touch moved " + std::to_string(430 - 21 * i) + " " + std::to_string(105 + 3 * i));
  for (int i = 1; i <= 600; ++i) {
    const int k = i % 8;
    script += e2e::step(838 + i, "touch moved " + std::to_string(263 - 12 + 3 * (k < 4 ? k : 8 - k)) + " " +
                                     std::to_string(130 + (i % 2) * 4));
    if (i == 180) script += e2e::step(838 + i, "report " + mixing);
  }
  script += e2e::step(1440, "touch ended 263 130");
  script += e2e::step(1700, "report " + done) + e2e::step(1701, "quit");
  e2e::Outcome r = play(script);
  ASSERT_EQ(r.status, 0) << r.tail();
  const e2e::Json m = e2e::read_json(mixing);
  e2e::Json hands;
  for (const char* n : {"mixer_hands_2", "mixer_hands_3"})
    if (!hands.is_object()) hands = e2e::node(m, n);
  const e2e::Json front = e2e::node(m, "bowl_front");
  ASSERT_TRUE(hands.is_object()) << "the mixer runs down in the bowl";
  ASSERT_TRUE(front.is_object());
  // The beaters' pictures end above the bowl's drawn bottom (its picture's lowest 4 points are clear).
  EXPECT_LE(hands.value("y", 0.0) + hands.value("height", 0.0), front.value("y", 0.0) + front.value("height", 0.0) - 4)
      << "the beaters stay inside the bowl";
  EXPECT_NE(e2e::read_json(done)["scene"]["overlay"], "baking_scene") << "the bar filled and the dough went to the kitchen";
  EXPECT_TRUE(e2e::log_lines(r.report, "ERROR").empty());
}

TEST_F(Activities, TheSaltShakerSaltsTheMeatFromItsDrawnCap) {
  save_game({{"tutorial_mode", false}, {"room", "home_zorarerar"}});
  const std::string beside = file("beside.json"), on = file("on.json");
  e2e::Outcome r = play("at 0 wait-scene home_zorarerar 900\n"
                        "at 20 tap-node grill\n"
                        "at 130 drag 415 122 220 210 15\n"  // meat 2 onto the board; the spices come
                        "at 330 touch began 415 70\n"
                        "at 350 touch moved 292 192\n"
                        "at 360 report " + beside + "\n" +
                        "at 370 touch moved 232 192\n"
                        "at 380 report " + on + "\n" +
                        "at 390 touch ended 232 192\n"
                        "at 420 quit\n",
                        "--url 'pomsi://open?scene=world&action=hint&zoom_item=grill&zoom_x=-8'");
  ASSERT_EQ(r.status, 0) << r.tail();
  EXPECT_FALSE(e2e::node(e2e::read_json(beside), "spice_item_1").is_object()) << "salted 60 px beside the meat";
  const e2e::Json salt = e2e::node(e2e::read_json(on), "spice_item_1");
  ASSERT_TRUE(salt.is_object()) << "no salt from the cap on the meat";
  // The board's food spot is (220, 180); the grains lie around it.
  EXPECT_NEAR(salt["x"].get<double>() + salt["width"].get<double>() / 2, 220, 4);
  EXPECT_NEAR(salt["y"].get<double>() + salt["height"].get<double>() / 2, 180, 4);
  EXPECT_TRUE(e2e::log_lines(r.report, "ERROR").empty());
}

// A first side left on the grill for 20 s runs the degree mark to the end of
// its bar, and the flip shows the burn at its darkest.
TEST_F(Activities, AFirstSideLeftTwentySecondsShowsTheFullBurn) {
  save_game({{"tutorial_mode", false}, {"room", "home_zorarerar"}});
  const std::string before = file("before.json"), flipped = file("flipped.json");
  const int at = 130;
  std::string script = "at 0 wait-scene home_zorarerar 900\n"
                       "at 20 tap-node grill\n";
  script += e2e::step(at, "drag 415 122 220 210 15");       // a meat onto the board
  script += e2e::step(at + 170, "tap-node cooking_arrow");   // to the grill
  script += e2e::step(at + 270, "drag 323 143 167 245 15");  // onto the grill at about at + 286
  script += e2e::step(at + 286 + 1200, "report " + before);
  script += e2e::step(at + 286 + 1210, "tap 167 245");      // flipped 20 s after it landed
  script += e2e::step(at + 286 + 1250, "report " + flipped);
  script += e2e::step(at + 286 + 1260, "quit");
  e2e::Outcome r = play(script, "--url 'pomsi://open?scene=world&action=hint&zoom_item=grill&zoom_x=-8'");
  ASSERT_EQ(r.status, 0) << r.tail();
  const e2e::Json mark = e2e::node(e2e::read_json(before), "degree_mark");
  ASSERT_TRUE(mark.is_object());
  EXPECT_NEAR(mark.value("x", 0.0) + mark.value("width", 0.0) / 2, 240 + 122, 1) << "the mark at the bar's end";
  const e2e::Json burn = e2e::node(e2e::read_json(flipped), "burn");
  ASSERT_TRUE(burn.is_object()) << "the flipped side shows its burn";
  EXPECT_NEAR(burn.value("alpha", 0.0), 1, 1e-3);
}

// The arrow in the bottom-right corner shows while the spices and, later, the
// decorations stand on the shelf; it covers none of them.
TEST_F(Activities, TheGrillsArrowLeavesTheShelfsSpicesAndDecorationsFree) {
  save_game({{"tutorial_mode", false}, {"room", "home_zorarerar"}});
  const std::string spices = file("spices.json"), decor = file("decor.json");
  const int at = 130;
  const std::string steps = e2e::grill_steps(at);
  const std::size_t second_press = steps.find("at " + std::to_string(at + 1570));
  std::string script = "at 0 wait-scene home_zorarerar 900\n"
                       "at 20 tap-node grill\n";
  script += steps.substr(0, steps.find("at " + std::to_string(at + 170)));
  script += e2e::step(at + 168, "report " + spices);
  script += steps.substr(steps.find("at " + std::to_string(at + 170)), second_press - steps.find("at " + std::to_string(at + 170)));
  script += e2e::step(at + 1570, "tap-node cooking_arrow");
  script += e2e::step(at + 1730, "report " + decor);
  script += e2e::step(at + 1740, "quit");
  e2e::Outcome r = play(script, "--url 'pomsi://open?scene=world&action=hint&zoom_item=grill&zoom_x=-8'");
  ASSERT_EQ(r.status, 0) << r.tail();
  struct Stage {
    std::string path;
    std::vector<std::string> entries;
  };
  const Stage stages[] = {{spices, {"spice_1", "spice_2", "spice_3", "spice_4", "sauce_bowl_1", "sauce_bowl_2"}},
                          {decor, {"decor_1", "decor_2", "decor_3", "decor_4"}}};
  for (const auto& st : stages) {
    SCOPED_TRACE(st.path);
    const e2e::Json rep = e2e::read_json(st.path);
    const e2e::Json arrow = e2e::node(rep, "cooking_arrow");
    ASSERT_TRUE(arrow.is_object()) << "the arrow shows";
    // The rack and what lies on it stand under the top bar.
    const e2e::Json bar = e2e::node(rep, "cooking_top_bar");
    ASSERT_TRUE(bar.is_object());
    for (const char* rack : {"grill_rack_left", "grill_rack_right"})
      EXPECT_FALSE(e2e::overlaps(bar, e2e::node(rep, rack))) << rack << " " << e2e::node(rep, rack).dump();
    for (const auto& name : st.entries) {
      const e2e::Json entry = e2e::node(rep, name);
      ASSERT_TRUE(entry.is_object()) << name;
      EXPECT_FALSE(e2e::overlaps(arrow, entry)) << name << " " << entry.dump() << " under the arrow " << arrow.dump();
      EXPECT_FALSE(e2e::overlaps(bar, entry)) << name << " " << entry.dump() << " under the top bar";
    }
  }
}

TEST_F(Activities, ABallDroppedOnTheTreeHangsInTheLivingRoom) {
  record_patch = {{"rooms", {{"livingroom", {{"bookshelf", 11}}}}}};
  save_game({{"tutorial_mode", false}, {"room", "home_livingroom"}});
  const std::string tree = file("tree.json");
  e2e::Outcome r = play("at 0 wait-scene home_livingroom 900\n"
                        "at 20 tap-node christmas_tree\n"
                        "at 30 wait-scene christmas_tree 120\n"
                        "at 60 drag 340 30 184 200 20\n"  // the first ball, pulled sideways off its column
                        "at 100 report " + tree + "\n"
                        "at 110 tap-node tree_home\n"
                        "at 130 wait-scene home_livingroom 120\n"
                        "at 160 quit\n");
  ASSERT_EQ(r.status, 0) << r.tail();
  const e2e::Json t = e2e::read_json(tree);
  EXPECT_EQ(t["scene"]["current"], "christmas_tree");
  const e2e::Json file_now = e2e::read_json(file("documents/christmas_tree_data.json"));
  ASSERT_TRUE(file_now.is_object()) << "saved as the scene hid";
  ASSERT_EQ(file_now["others"].size(), 1u);
  EXPECT_EQ(file_now["others"][0]["category_name"], "ball");
  EXPECT_EQ(r.report["scene"]["current"], "home_livingroom");
  EXPECT_TRUE(e2e::node(r.report, "loaded_other_1").is_object()) << "the ball hangs on the bookshelf's tree";
  EXPECT_TRUE(e2e::log_lines(r.report, "ERROR").empty());
}

// The grill from the town and the tree from the living room open, close and
// open again in one visit.
TEST_F(Activities, TheGrillAndTheTreeOpenAgainAfterClosing) {
  save_game({{"tutorial_mode", false}, {"room", "home_zorarerar"}});
  std::string s = "at 0 wait-scene home_zorarerar 900\n";
  for (int i = 0; i < 3; ++i) {
    const int t = 20 + 200 * i;
    s += e2e::step(t, "tap-node grill");
    s += e2e::step(t + 100, "report " + file("grill" + std::to_string(i) + ".json"));
    s += e2e::step(t + 110, i % 2 ? "key back" : "tap-node cooking_home");
    s += e2e::step(t + 190, "report " + file("town" + std::to_string(i) + ".json"));
  }
  s += e2e::step(700, "quit");
  e2e::Outcome r = play(s, "--url 'pomsi://open?scene=world&action=hint&zoom_item=grill&zoom_x=-8'");
  ASSERT_EQ(r.status, 0) << r.tail();
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(e2e::read_json(file("grill" + std::to_string(i) + ".json"))["scene"]["overlay"], "baking_scene_grill") << i;
    const e2e::Json t = e2e::read_json(file("town" + std::to_string(i) + ".json"));
    EXPECT_EQ(t["scene"]["overlay"], "") << i;
    EXPECT_EQ(t["scene"]["current"], "home_zorarerar") << i;
  }
  EXPECT_TRUE(e2e::log_lines(r.report, "ERROR").empty()) << r.report["log"].dump();

  clear_home();
  record_patch = {{"rooms", {{"livingroom", {{"bookshelf", 11}}}}}};
  save_game({{"tutorial_mode", false}, {"room", "home_livingroom"}});
  s = "at 0 wait-scene home_livingroom 900\n";
  for (int i = 0; i < 3; ++i) {
    const int t = 20 + 200 * i;
    s += e2e::step(t, "tap-node christmas_tree");
    s += e2e::step(t + 10, "wait-scene christmas_tree 120");
    s += e2e::step(t + 60, "report " + file("tree" + std::to_string(i) + ".json"));
    s += e2e::step(t + 70, i % 2 ? "key back" : "tap-node tree_home");
    s += e2e::step(t + 80, "wait-scene home_livingroom 120");
    s += e2e::step(t + 120, "report " + file("room" + std::to_string(i) + ".json"));
  }
  s += e2e::step(700, "quit");
  r = play(s);
  ASSERT_EQ(r.status, 0) << r.tail();
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(e2e::read_json(file("tree" + std::to_string(i) + ".json"))["scene"]["current"], "christmas_tree") << i;
    EXPECT_EQ(e2e::read_json(file("room" + std::to_string(i) + ".json"))["scene"]["current"], "home_livingroom") << i;
  }
  EXPECT_TRUE(e2e::log_lines(r.report, "ERROR").empty()) << r.report["log"].dump();
}

TEST_F(Activities, DrumsForTenSecondsInTheMusicRoomLeaveTheNeedsAlone) {
  save_game({{"tutorial_mode", false}, {"room", "home_art_room"}, {"art_room_lamp_on", 1}}, {{"food", 60}, {"fun", 60}});
  const std::string open = file("open.json"), playing = file("playing.json");
  e2e::Outcome r = play("at 0 wait-scene home_art_room 900\n"
                        "at 20 tap-node piano_body\n"
                        "at 80 report " + open + "\n"
                        "at 90 tap-node switch_drums\n"
                        "at 690 report " + playing + "\n"
                        "at 700 tap-node music_home\n"
                        "at 760 quit\n");
  ASSERT_EQ(r.status, 0) << r.tail();
  const e2e::Json o = e2e::read_json(open), p = e2e::read_json(playing);
  EXPECT_EQ(o["scene"]["overlay"], "music_room");
  EXPECT_TRUE(e2e::node(p, "music_next").is_object()) << "a song plays";
  EXPECT_EQ(e2e::stat(p, "food"), e2e::stat(o, "food")) << "needs stand still while the room is open";
  EXPECT_EQ(e2e::stat(p, "fun"), e2e::stat(o, "fun"));
  EXPECT_TRUE(e2e::node(p, "switch_drums_on").is_object()) << "the drums are on";
  EXPECT_EQ(r.report["scene"]["overlay"], "");
  EXPECT_EQ(r.report["scene"]["current"], "home_art_room");
  EXPECT_TRUE(e2e::log_lines(r.report, "ERROR").empty());
}

// The lit song circle: which song plays (0 when none is lit).
static int song_shown(const e2e::Json& report) {
  int lit = 0;
  for (const auto& n : report["nodes"]) {
    const std::string name = n.value("name", "");
    if (name.rfind("song_circle_", 0) == 0 && name.size() > 15 && name.compare(name.size() - 3, 3, "_on") == 0)
      lit = std::stoi(name.substr(12, name.size() - 15));
  }
  return lit;
}

// The arrows beside the song circles go to the previous and next song, and
// wrap round at either end.
TEST_F(Activities, TheMusicRoomsArrowsStepThroughTheSongsAndWrapRound) {
  save_game({{"tutorial_mode", false}, {"room", "home_art_room"}, {"art_room_lamp_on", 1}});
  std::string script = "at 0 wait-scene home_art_room 900\n"
                       "at 20 tap-node piano_body\n"
                       "at 90 tap-node switch_drums\n"
                       "at 200 report " + file("first.json") + "\n";
  const char* taps[] = {"music_prev", "music_next", "music_next", "music_prev"};
  for (int i = 0; i < 4; ++i) {
    script += e2e::step(210 + 60 * i, std::string("tap-node ") + taps[i]);
    script += e2e::step(250 + 60 * i, "report " + file("tap" + std::to_string(i) + ".json"));
  }
  script += e2e::step(500, "quit");
  e2e::Outcome r = play(script);
  ASSERT_EQ(r.status, 0) << r.tail();
  const e2e::Json first = e2e::read_json(file("first.json"));
  int songs = 0;
  for (const auto& n : first["nodes"])
    if (n.value("name", "").rfind("song_circle_", 0) == 0 && n.value("name", "").find("_o") == std::string::npos) ++songs;
  ASSERT_GT(songs, 1) << first["nodes"].dump().substr(0, 3000);
  EXPECT_EQ(song_shown(first), 1);
  const int expected[] = {songs, 1, 2, 1};
  for (int i = 0; i < 4; ++i)
    EXPECT_EQ(song_shown(e2e::read_json(file("tap" + std::to_string(i) + ".json"))), expected[i]) << taps[i] << " " << i;
  EXPECT_TRUE(e2e::log_lines(r.report, "ERROR").empty()) << r.report["log"].dump();
}

TEST_F(Activities, StrokesAndAStickerAtTheEaselHangOnTheRoomsEasel) {
  save_game({{"tutorial_mode", false}, {"room", "home_art_room"}, {"art_room_lamp_on", 1}});
  const std::string painting = file("painting.json"), after = file("after.json");
  e2e::Outcome r = play("at 0 wait-scene home_art_room 900\n"
                        "at 20 tap 95 150\n"
                        "at 70 drag 200 150 300 200 10\n"
                        "at 90 drag 180 220 320 120 10\n"
                        "at 110 tap-node stickers_toggle\n"
                        "at 190 drag 426 77 250 160 12\n"
                        "at 215 report " + painting + "\n"
                        "at 220 tap-node drawing_home\n"
                        "at 280 report " + after + "\n"
                        "at 290 quit\n",
                        "", true);
  ASSERT_EQ(r.status, 0) << r.tail();
  EXPECT_EQ(e2e::read_json(painting)["scene"]["overlay"], "home_gallery_drawing");
  EXPECT_TRUE(e2e::node(e2e::read_json(painting), "sticker_1").is_object()) << "the sticker came off the list";
  const e2e::Json a = e2e::read_json(after);
  EXPECT_EQ(a["scene"]["overlay"], "");
  EXPECT_EQ(a["scene"]["current"], "home_art_room");
  EXPECT_TRUE(e2e::node(a, "canvas").is_object()) << "the painting shows on the room's easel";
  EXPECT_TRUE(std::filesystem::exists(file("documents/gallery_snapshot_1_1.png")));
  EXPECT_EQ(e2e::read_json(file("documents/gallery_snapshots")), e2e::Json::array({1}));
  EXPECT_TRUE(e2e::log_lines(r.report, "ERROR").empty());
}

// The list names a painting and an image of an unfinished session that are
// both gone: the room's easel stays empty, the easel opens on a blank sheet,
// and the new painting is saved under the next number and hangs in the room.
TEST_F(Activities, APaintingGoneFromTheDocumentsIsFollowedByTheNextNumber) {
  save_game({{"tutorial_mode", false}, {"room", "home_art_room"}, {"art_room_lamp_on", 1}});
  std::ofstream(file("documents/gallery_snapshots")) << e2e::Json::array({1, "gallery_tmp_snapshot3.png"}).dump();
  const std::string room = file("room.json"), easel = file("easel.json"), after = file("after.json");
  e2e::Outcome r = play("at 0 wait-scene home_art_room 900\n"
                        "at 10 report " + room + "\n"
                        "at 20 tap 95 150\n"
                        "at 60 report " + easel + "\n"
                        "at 70 drag 200 150 300 200 10\n"
                        "at 100 tap-node drawing_home\n"
                        "at 160 report " + after + "\n"
                        "at 170 quit\n",
                        "", true);
  ASSERT_EQ(r.status, 0) << r.tail();
  EXPECT_FALSE(e2e::node(e2e::read_json(room), "canvas").is_object()) << "nothing to hang";
  const e2e::Json e = e2e::read_json(easel);
  EXPECT_EQ(e["scene"]["overlay"], "home_gallery_drawing");
  EXPECT_TRUE(e2e::node(e2e::read_json(after), "canvas").is_object()) << "the new painting hangs on the room's easel";
  EXPECT_TRUE(std::filesystem::exists(file("documents/gallery_snapshot_1_2.png")));
  EXPECT_EQ(e2e::read_json(file("documents/gallery_snapshots")), e2e::Json::array({2}));
  EXPECT_TRUE(e2e::log_lines(r.report, "ERROR").empty()) << r.report["log"].dump();
}

// Today's challenge is to paint a picture: the painting left on the easel
// completes it.
TEST_F(Activities, APaintingLeftOnTheEaselCompletesTodaysPaintingChallenge) {
  save_game({{"tutorial_mode", false}, {"room", "home_art_room"}, {"art_room_lamp_on", 1}}, {{"level", 5}});
  const long long now = static_cast<long long>(std::time(nullptr));
  std::ofstream(file("documents/lib_challenge_data.json"))
      << e2e::Json({{"current_date", session::day_text(now)}, {"current_day", 1}, {"task", 40}, {"index", 40},
                    {"is_completed", false}, {"progress", 0}})
             .dump();
  e2e::Outcome r = play("at 0 wait-scene home_art_room 900\n"
                        "at 20 tap 95 150\n"
                        "at 70 drag 200 150 300 200 10\n"
                        "at 100 tap-node drawing_home\n"
                        "at 200 quit\n",
                        "", true);
  ASSERT_EQ(r.status, 0) << r.tail();
  const e2e::Json after = e2e::read_json(file("documents/lib_challenge_data.json"));
  EXPECT_EQ(after["task"], 40);
  EXPECT_EQ(after.value("is_completed", false), true) << after.dump();
}

// The back key while a finger still paints: the stroke is finished and
// kept, the painting saved once and the easel closed; the finger's later
// moves and its lifting reach nothing.
TEST_F(Activities, TheBackKeyDuringAStrokeKeepsItAndLeavesOnce) {
  save_game({{"tutorial_mode", false}, {"room", "home_art_room"}, {"art_room_lamp_on", 1}});
  const std::string during = file("during.json"), after = file("after.json");
  e2e::Outcome r = play("at 0 wait-scene home_art_room 900\n"
                        "at 20 tap 95 150\n"
                        "at 70 drag 200 150 300 200 10\n"
                        "at 90 touch began 180 220 2\n"
                        "at 92 touch moved 220 200 2\n"
                        "at 94 touch moved 260 180 2\n"
                        "at 96 report " + during + "\n"
                        "at 97 key back\n"
                        "at 100 touch moved 300 160 2\n"
                        "at 104 key back\n"
                        "at 106 touch moved 320 150 2\n"
                        "at 110 touch ended 320 150 2\n"
                        "at 180 report " + after + "\n"
                        "at 190 quit\n",
                        "", true);
  ASSERT_EQ(r.status, 0) << r.tail();
  EXPECT_EQ(e2e::read_json(during)["scene"]["overlay"], "home_gallery_drawing");
  const e2e::Json a = e2e::read_json(after);
  EXPECT_EQ(a["scene"]["overlay"], "");
  EXPECT_EQ(a["scene"]["current"], "home_art_room") << "the second back key is the room's, which stays";
  EXPECT_TRUE(e2e::node(a, "canvas").is_object()) << "the painting hangs on the room's easel";
  EXPECT_TRUE(std::filesystem::exists(file("documents/gallery_snapshot_1_1.png")));
  EXPECT_FALSE(std::filesystem::exists(file("documents/gallery_snapshot_1_2.png"))) << "saved once";
  EXPECT_EQ(e2e::read_json(file("documents/gallery_snapshots")), e2e::Json::array({1}));
  EXPECT_TRUE(e2e::log_lines(r.report, "ERROR").empty());
}

// Started alone, the tree has no HUD beneath: its home button and the back
// key (pressed twice, the second ignored) still lead home, to the living room,
// and the tree is saved on the way.
TEST_F(Activities, TheTreeStartedAloneGoesHomeByItsHomeButtonOrTheBackKey) {
  for (const char* way : {"tap-node tree_home", "key back\nat 31 key back"}) {
    SCOPED_TRACE(way);
    clear_home();
    save_game({{"tutorial_mode", false}, {"room", "home_livingroom"}});
    e2e::Outcome r = play(std::string("at 0 wait-scene christmas_tree 900\n"
                                      "at 30 ") + way + "\n"
                              "at 40 wait-scene home_livingroom 300\n"
                              "at 100 quit\n",
                          "--scene christmas_tree");
    ASSERT_EQ(r.status, 0) << r.tail();
    EXPECT_EQ(r.report["scene"]["current"], "home_livingroom");
    EXPECT_TRUE(e2e::node(r.report, "button_settings").is_object()) << "the room brings its HUD";
    EXPECT_TRUE(std::filesystem::exists(home / "documents/christmas_tree_data.json"));
    EXPECT_TRUE(e2e::log_lines(r.report, "ERROR").empty()) << r.report["log"].dump();
  }
}
