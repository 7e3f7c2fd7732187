// The spa bath as a player finds it: from the town into the reception, where
// a perfume is held near the pet, a tissue thrown into the can and the pet
// carried onto the sofa and off again; through the bath's door, the pet into
// the tub, the hot water run, the sponge on its head, the blind pulled and
// let go, and ten seconds later the pet lifted out; home to the reception,
// out of the bath's door, and the back key to the town.
#include <cmath>
#include <ctime>
#include <fstream>

#include "tests/e2e/spa_play.hpp"

namespace {

using Json = nlohmann::json;
using spa_play::centre;
using spa_play::P;

class SpaBath : public spa_play::Visit {
 protected:
  // Today's task: a shower of ten seconds (a task from the pet's level 2 on).
  void save() { save_in_town(4, 2); }
  // A floor tap at the right walks the pet on and the room scrolls with it.
  void walk_right() {
    at = 300;
    line("tap 470 270");
    at = 560;
  }
  // From the town through the reception's bath door, the pet carried into
  // the tub and seated there, reported as "seated.json".
  void into_the_tub() {
    to_reception();
    at = 400;
    line("tap-node sign_bath 300");
    ++at;
    line("wait-scene spa_bath 300");
    at += 60;
    touch("began", {255, 240});
    for (P p : {P{255, 225}, P{190, 200}, P{125, 190}}) {
      ++at;
      touch("moved", p);
    }
    ++at;
    touch("ended", {125, 190});
    at += 60;
    line("report " + file("seated.json"));
    ++at;
  }
};
TEST_F(SpaBath, FromTheTownThroughTheReceptionIntoTheTubAndBackOut) {
  // Where the reception's things stand once the pet has walked in and on to the right, which scrolls the
  // room until the trash can shows beside the tissue box.
  save();
  to_reception();
  walk_right();
  line("report " + file("cal.json"));
  at += 1;
  line("quit");
  e2e::Outcome c = play(script, "--seed 5");
  ASSERT_EQ(c.status, 0) << c.tail();
  const Json cal = e2e::read_json(file("cal.json"));
  for (const char* n : {"perfume_1", "handkerchief_box", "cat", "door_bath"})
    ASSERT_TRUE(e2e::node(cal, n).is_object()) << n;
  const P pet{cal["pet"]["x"].get<float>(), cal["pet"]["y"].get<float>()};
  const P perfume = centre(e2e::node(cal, "perfume_1"));
  const P box = centre(e2e::node(cal, "handkerchief_box"));
  // Room points on the screen: the bottle stands at room x 255, the pet on room y 285.
  const float dx = perfume.x - 255, dy = pet.y - 285;
  const P can{573 + dx, 238 + dy};   // the trash can's foot; its mouth is 35 above

  clear_home();
  save();
  script.clear();
  to_reception();
  const std::string perfumed = file("perfumed.json"), thrown = file("thrown.json"), seated = file("seated.json"),
                    lifted = file("lifted.json"), in_tub = file("in_tub.json"), washed = file("washed.json"),
                    out = file("out.json"), back = file("back.json"), town = file("town.json");
  walk_right();
  // A perfume held up beside the pet's head.
  touch("began", perfume);
  for (int i = 1; i <= 8; ++i) {
    at += 3;
    touch("moved", {pet.x + 60 + (i % 2), pet.y - 70});
  }
  at += 2;
  line("report " + perfumed);
  at += 1;
  touch("ended", {pet.x + 60, pet.y - 70});
  // A tissue pulled out of its box and let go over the can's mouth from the left, the side that shows at the
  // screen's edge (less than 60 from the mouth takes it in).
  at += 60;
  touch("began", box);
  at += 15;
  touch("moved", {box.x + 10, box.y});
  at += 2;
  touch("moved", {can.x - 30, can.y - 30});
  at += 2;
  touch("ended", {can.x - 30, can.y - 30});
  at += 3;
  line("report " + thrown);
  // The pet carried onto the sofa: lifted by its body and brought over the
  // seat. The room scrolls while the carried pet is held near its edge, so the
  // finger follows the sofa where it is shown at each move.
  at += 90;
  touch("began", {pet.x, pet.y - 40});
  at += 1;
  touch("moved", {pet.x, pet.y - 60});
  for (int i = 0; i < 60; ++i) {
    at += 1;
    line("touch moved node sofa 0 20");
  }
  at += 1;
  line("touch ended node sofa 0 20");
  at += 40;
  line("report " + seated);
  // And lifted off again by its back, away from the sofa, to land on the floor.
  at += 1;
  line("touch began node cat -14 31");
  at += 1;
  line("touch moved node cat -14 15");
  at += 1;
  line("touch moved node sofa 170 -40");
  at += 1;
  line("touch ended node sofa 170 -40");
  at += 90;
  line("report " + lifted);
  at += 1;
  line("tap-node sign_bath 300");
  at += 1;
  line("wait-scene spa_bath 300");
  // In the bath: the pet from the carpet into the tub.
  at += 60;
  touch("began", {255, 240});
  at += 1;
  touch("moved", {255, 225});
  at += 1;
  touch("moved", {190, 200});
  at += 1;
  touch("moved", {125, 190});
  at += 1;
  touch("ended", {125, 190});
  // The ten seconds in the water count from the frame before the pet is let go in the tub.
  const long in_water = at - 1;
  // The hot water runs two seconds, then the valve is shut.
  at += 20;
  line("tap 83 210");
  at += 120;
  line("tap 83 210");
  at += 5;
  line("report " + in_tub);
  // The sponge combed over the pet's head.
  at += 1;
  touch("began", {228, 50});
  at += 15;
  for (float y = 140; y <= 200; y += 6)
    for (float x = 100; x <= 170; x += 7) {
      ++at;
      touch("moved", {x, y});
    }
  ++at;
  touch("ended", {170, 200});
  // The blind pulled down and let go.
  at += 60;
  touch("began", {142, 30});
  at += 2;
  touch("moved", {142, 50});
  at += 2;
  touch("moved", {142, 70});
  at += 2;
  touch("ended", {142, 70});
  at += 2;
  line("report " + washed);
  // A shampoo poured over the tub: ten drops of it turn the water.
  at += 1;
  line("touch began node shampoo_1");
  for (int i = 1; i <= 5; ++i) {
    at += 2;
    touch("moved", {330 + (150 - 330) * i / 5.0f, 130 + (150 - 130) * i / 5.0f});
  }
  for (int i = 0; i < 60; ++i) {
    ++at;
    touch("moved", {150 + (i % 2 ? 3.0f : -3.0f), 150});
    if (i == 30) line("report " + file("pouring.json"));
  }
  ++at;
  touch("ended", {150, 150});
  at += 60;
  line("report " + file("shampooed.json"));
  // A toy taken from the drawer (this seeded visit finds it shut) and let go over the tub lands in the water.
  at += 1;
  line("tap-node drawer_top");
  at += 30;
  line("touch began node toy_1");
  at += 20;
  for (int i = 1; i <= 4; ++i) {
    ++at;
    touch("moved", {340 + (120 - 340) * i / 4.0f, 190 + (160 - 190) * i / 4.0f});
  }
  ++at;
  touch("ended", {120, 160});
  at += 50;
  line("report " + file("toy.json"));
  // A candle, then the light switch twice, each touched while the pet sits in the water.
  at += 1;
  line("tap-node candle_1");
  at += 3;
  line("report " + file("candle.json"));
  at += 40;
  line("tap-node light_switch");
  at += 3;
  line("report " + file("switch.json"));
  at += 20;
  line("tap-node light_switch");
  at += 3;
  line("report " + file("switch_back.json"));
  at += 10;
  EXPECT_LT(at, in_water + 680) << "all of it within the ten seconds in the water";
  // Ten seconds after the water came, the pet is lifted out by its head and set down beside the tub.
  at = in_water + 680;
  for (float y = 118; y <= 200; y += 6) {
    touch("began", {130, y});
    ++at;
    touch("moved", {130, y - 13});
    ++at;
    touch("moved", {330, 150});
    ++at;
    touch("ended", {330, 150});
    at += 3;
  }
  at += 60;
  line("report " + out);
  // A towel rubbed over the pet on the floor.
  ++at;
  line("touch began node towel_1");
  for (int i = 1; i <= 4; ++i) {
    at += 2;
    touch("moved", {353 + (330 - 353) * i / 4.0f, 288 + (215 - 288) * i / 4.0f});
  }
  for (int i = 0; i < 40; ++i) {
    ++at;
    touch("moved", {330 + (i % 2 ? 6.0f : -6.0f), 215 + (i % 4 < 2 ? 8.0f : -8.0f)});
  }
  line("report " + file("dried.json"));
  ++at;
  touch("ended", {330, 215});
  at += 60;
  // Home: the room asks, the player leaves.
  ++at;
  line("tap-node exit_button");
  at += 40;
  line("tap-node confirm_button");
  back_to_town(120, back, town);
  e2e::Outcome r = play(script, "--seed 5");
  ASSERT_EQ(r.status, 0) << r.tail();

  const Json a = e2e::read_json(perfumed);
  EXPECT_EQ(a["pet"]["sequence"].get<std::string>().rfind("spa_perfuming", 0), 0u) << a["pet"].dump();
  const Json t = e2e::read_json(thrown);
  const Json trash = e2e::node(t, "trash_1");
  ASSERT_TRUE(trash.is_object()) << "the tissue became trash";
  EXPECT_LT(std::abs(centre(trash).x - can.x), 25) << "it goes into the can";
  const Json s = e2e::read_json(seated);
  EXPECT_EQ(s["pet"]["sequence"], "spa_sofa_drop") << s["pet"].dump();
  ASSERT_TRUE(e2e::node(s, "sofa").is_object());
  EXPECT_NEAR(s["pet"]["y"].get<float>(), 206 + dy + 8, 8) << "on the seat";
  EXPECT_NEAR(s["pet"]["x"].get<float>(), centre(e2e::node(s, "sofa")).x, 20) << "on the seat";
  const Json l = e2e::read_json(lifted);
  EXPECT_NEAR(l["pet"]["y"].get<float>(), pet.y, 2) << "back on the floor";
  const Json in = e2e::read_json(in_tub);
  EXPECT_EQ(in["scene"]["current"], "spa_bath");
  EXPECT_NEAR(in["pet"]["x"].get<float>(), 130, 1) << "the pet sits in the tub";
  const Json w = e2e::read_json(washed);
  EXPECT_TRUE(w["record"]["game"].contains("spa_bath_window_cover")) << w["record"]["game"].dump();
  const Json o = e2e::read_json(out);
  EXPECT_NEAR(o["pet"]["y"].get<float>(), 272, 2) << "lifted out onto the floor";
  // In the water the robe and the slippers are off and the turban stays on;
  // out of it the pet wears its robe and slippers again.
  auto wears = [](const Json& report, const std::string& category) {
    for (const auto& s : report["pet"]["skins"])
      if (s.get<std::string>().rfind(category + "_", 0) == 0) return true;
    return false;
  };
  for (const char* r : {"in_tub.json", "washed.json", "candle.json"}) {
    const Json tub = e2e::read_json(file(r));
    EXPECT_FALSE(wears(tub, "clothes")) << r << ": " << tub["pet"]["skins"].dump();
    EXPECT_FALSE(wears(tub, "shoes")) << r << ": " << tub["pet"]["skins"].dump();
    EXPECT_TRUE(wears(tub, "hats")) << r << ": " << tub["pet"]["skins"].dump();
  }
  EXPECT_TRUE(wears(o, "clothes") && wears(o, "shoes") && wears(o, "hats")) << o["pet"]["skins"].dump();
  const Json b = e2e::read_json(back);
  EXPECT_EQ(b["scene"]["current"], "spa_reception");
  EXPECT_EQ(b["scene"]["previous"], "spa_bath");
  const Json door = e2e::node(b, "door_bath");
  ASSERT_TRUE(door.is_object());
  EXPECT_LT(std::abs(b["pet"]["x"].get<float>() - centre(door).x), 110) << "out of the bath's door";
  const Json tw = e2e::read_json(town);
  EXPECT_EQ(tw["scene"]["current"], "home_zorarerar");
  EXPECT_TRUE(e2e::log_lines(tw, "ERROR").empty()) << tw["log"].dump();
  EXPECT_EQ(e2e::missing_assets(tw), std::vector<std::string>{});
  EXPECT_GT(e2e::stat(tw, "fun"), 30 + 2 + 2) << "perfuming and the sofa";
  EXPECT_GT(e2e::stat(tw, "health"), 30) << "the shampooing";
  const Json g = saved_game()["game"];
  EXPECT_TRUE(g.contains("spa_bath_window_cover"));
  // The tools, the candle and the switch.
  EXPECT_TRUE(e2e::node(e2e::read_json(file("shampooed.json")), "E_SHOWER_FOAM").is_object()) << "the water turned";
  const Json toy = e2e::node(e2e::read_json(file("toy.json")), "toy_1");
  ASSERT_TRUE(toy.is_object());
  EXPECT_LT(std::abs(centre(toy).x - 125), 110) << "the toy floats in the tub";
  EXPECT_LT(centre(toy).y, 273) << centre(toy).y;
  // The candle's flame went out or came on; the switch turned the room dark or light.
  const Json before = e2e::read_json(file("toy.json")), lit = e2e::read_json(file("candle.json")),
             switched = e2e::read_json(file("switch.json"));
  EXPECT_NE(e2e::node(before, "candle_1").value("height", 0.f), e2e::node(lit, "candle_1").value("height", 0.f));
  EXPECT_NE(e2e::node(lit, "darkness_snapshot").is_object(), e2e::node(switched, "darkness_snapshot").is_object());
  // The pouring plays the shampoo's sound, named by its id in the sound table.
  const Json poured = e2e::read_json(file("pouring.json"));
  bool pouring = false;
  for (const auto& snd : poured["sounds"]) {
    EXPECT_TRUE(snd["id"].is_string()) << snd.dump();
    pouring = pouring || snd["id"] == "spa_shampoo1";
  }
  EXPECT_TRUE(pouring) << poured["sounds"].dump();
  // The pet of the bath (not the reception's, still on the stage as the bath
  // was built) answers each: the light turned off and on again plays both
  // of its reactions in the water.
  const std::pair<const char*, const char*> reactions[] = {
      {"washed.json", "spa_shampooing"},          {"shampooed.json", "water_color_change"},
      {"toy.json", "toy_in_bath"},                {"candle.json", "spa_bath_touch_candle"},
      {"switch.json", "spa_bath_touch_candle"},   {"switch_back.json", "spa_bath_touch_candle"},
      {"dried.json", "spa_towel_drying"}};
  for (const auto& [report, sequence] : reactions) {
    const Json pet = e2e::read_json(file(report))["pet"];
    EXPECT_EQ(pet.value("sequence", "").rfind(sequence, 0), 0u) << report << ": " << pet.dump();
  }
  EXPECT_NE(e2e::read_json(file("switch.json"))["pet"]["sequence"], e2e::read_json(file("switch_back.json"))["pet"]["sequence"]);
  // The towel was rubbed over the pet and went home.
  EXPECT_TRUE(e2e::node(e2e::read_json(file("dried.json")), "towel_1").is_object());
  int bath = 0;
  std::ifstream journal(file("documents/analytics.jsonl"));
  for (std::string l; std::getline(journal, l);)
    bath += l.find("spa_visited") != std::string::npos && l.find("\"Bath\"") != std::string::npos;
  EXPECT_EQ(bath, 1);
  const Json challenge = e2e::read_json(file("documents/lib_challenge_data.json"));
  EXPECT_EQ(challenge.value("task", 0), 4) << challenge.dump();
  EXPECT_TRUE(challenge.value("is_completed", false)) << "ten seconds in the filled tub: " << challenge.dump();
}

// In the bath by the reception's door: the pet seated in the tub is lifted
// out by its chest, which shows above the water as its head does; then the
// cold water run until the tub freezes and shut while the ice cubes come:
// the tub stays frozen, so its wave of forty cubes still comes whole.
TEST_F(SpaBath, ThePetInTheTubIsLiftedByWhatShowsAndTheFrozenTubGrowsItsWholeWave) {
  save();
  into_the_tub();
  line("quit");
  e2e::Outcome c = play(script, "--seed 5");
  ASSERT_EQ(c.status, 0) << c.tail();
  const Json seated = e2e::read_json(file("seated.json"));
  ASSERT_EQ(seated["pet"]["sequence"], "spa_bath_idle") << "in the tub";
  // The chest, below the head and above the tub's rim: 70 above the pet's seat.
  const P chest{seated["pet"]["x"].get<float>(), seated["pet"]["y"].get<float>() - 70};

  // The same visit again, on past the report.
  clear_home();
  save();
  script.resize(script.rfind("at ", script.size() - 2));
  at -= 1;
  touch("began", chest);
  for (float dy : {6.f, 14.f, 24.f}) {
    ++at;
    touch("moved", {chest.x, chest.y - dy});
  }
  at += 2;
  line("report " + file("lifted.json"));
  ++at;
  touch("ended", {chest.x + 100, chest.y});
  at += 90;
  // Cold from 50: the tub freezes after about 3 s and the cubes come 700 ms later, one every 100 ms.
  line("tap-node valve_cold");
  at += 250;
  line("report " + file("shut.json"));
  ++at;
  line("tap-node valve_cold");
  at += 300;
  line("report " + file("later.json"));
  ++at;
  line("quit");
  e2e::Outcome r = play(script, "--seed 5");
  ASSERT_EQ(r.status, 0) << r.tail();
  EXPECT_EQ(e2e::read_json(file("lifted.json"))["pet"]["sequence"].get<std::string>().rfind("hanging", 0), 0u)
      << "a stroke up from the chest lifts the pet out";
  auto cubes = [](const Json& report) {
    int n = 0;
    for (const auto& node : report["nodes"]) n += node.value("name", "").rfind("ice_cube_", 0) == 0;
    return n;
  };
  const int shut = cubes(e2e::read_json(file("shut.json"))), later = cubes(e2e::read_json(file("later.json")));
  ASSERT_GT(shut, 0) << "the cubes had begun";
  ASSERT_LT(shut, 40) << "the wave was not over";
  EXPECT_EQ(later, 40) << "the frozen tub's wave goes on once the cold water is shut";
  EXPECT_TRUE(e2e::log_lines(r.report, "ERROR").empty());
}

// Each valve wears its water's colour: the cold one is blue and freezes the
// tub, the hot one red and leaves it unfrozen (read from the picture at each valve).
TEST_F(SpaBath, TheBlueValveRunsColdAndTheRedOneHot) {
  struct Case {
    const char* valve;
    bool cold;  // its face is blue in the picture and its water freezes the tub
  } cases[] = {{"valve_cold", true}, {"valve_hot", false}};
  for (const auto& c : cases) {
    clear_home();
    save_game({{"tutorial_mode", false}});
    const std::string shot = file("valves.png"), before = file("before.json"), after = file("after.json");
    e2e::Outcome r = play("at 0 wait-scene spa_bath 900\n"
                          "at 120 screenshot " + shot + "\n"
                          "at 121 report " + before + "\n"
                          "at 130 tap-node " + c.valve + "\n"
                          // Five seconds of running water: 50 degrees either way.
                          "at 450 report " + after + "\n"
                          "at 460 quit\n",
                          "--scene spa_bath --seed 7", true);
    ASSERT_EQ(r.status, 0) << c.valve << r.tail();
    const e2e::Picture pic = e2e::read_png(shot);
    ASSERT_TRUE(pic) << shot;
    const Json v = e2e::node(e2e::read_json(before), c.valve);
    ASSERT_TRUE(v.is_object()) << c.valve;
    // The valve's face, a little left of its middle (its white handle runs down the middle).
    const P m = centre(v);
    const int k = pic.w / 480, px = static_cast<int>((m.x - 8) * k), py = static_cast<int>(m.y * k);
    const std::uint8_t* rgb = &pic.rgba[(static_cast<std::size_t>(py) * pic.w + px) * 4];
    EXPECT_EQ(rgb[2] > rgb[0], c.cold) << c.valve << " at (" << px << ", " << py << "): " << int(rgb[0]) << " "
                                       << int(rgb[1]) << " " << int(rgb[2]);
    const float ice = e2e::node(e2e::read_json(after), "ice_bath").value("alpha", 0.f);
    EXPECT_EQ(ice > 0.5f, c.cold) << c.valve << ": the tub's ice at " << ice;
    EXPECT_TRUE(e2e::log_lines(r.report, "ERROR").empty());
  }
}

}  // namespace

namespace {

// Where a stroke up lifts the pet seated in the tub: its ear and its cap,
// both drawn above the water and above the head's own touch box; the faucet
// behind it.
TEST_F(SpaBath, ThePetInTheTubIsLiftedByItsEarOrCapAndTheBlindStays) {
  auto to_the_tub = [&] {
    clear_home();
    save();
    script.clear();
    into_the_tub();
  };
  to_the_tub();
  line("quit");
  e2e::Outcome c = play(script, "--seed 5");
  ASSERT_EQ(c.status, 0) << c.tail();
  const Json seated = e2e::read_json(file("seated.json"));
  ASSERT_EQ(seated["pet"]["sequence"], "spa_bath_idle") << "in the tub";
  // The faucet stands at the tub's back: drawn before the seated pet (the
  // report lists what is shown in drawing order), never over its head.
  int faucet = -1, pet = -1, i = 0;
  for (const Json& n : seated["nodes"]) {
    if (n.value("name", "") == "faucet" && faucet < 0) faucet = i;
    if (n.value("name", "") == "cat" && pet < 0) pet = i;
    ++i;
  }
  ASSERT_GE(faucet, 0);
  EXPECT_LT(faucet, pet);
  const Json& parts = seated["pet"]["parts"];
  ASSERT_TRUE(parts.contains("hat") && parts.contains("ear2")) << parts.dump().substr(0, 300);
  // The cap's upper part: from its middle most of the way to its top edge's middle.
  const Json& hc = parts["hat"]["corners"];
  const P hat{parts["hat"]["x"].get<float>(), parts["hat"]["y"].get<float>()};
  const P top{(hc[0][0].get<float>() + hc[3][0].get<float>()) / 2, (hc[0][1].get<float>() + hc[3][1].get<float>()) / 2};
  const struct {
    const char* what;
    P at;
  } spots[] = {{"ear", {parts["ear2"]["x"].get<float>(), parts["ear2"]["y"].get<float>()}},
               {"cap", {hat.x + 0.6f * (top.x - hat.x), hat.y + 0.6f * (top.y - hat.y)}}};
  for (const auto& s : spots) {
    SCOPED_TRACE(s.what);
    to_the_tub();
    touch("began", s.at);
    for (float dy : {6.f, 14.f, 24.f}) {
      ++at;
      touch("moved", {s.at.x, s.at.y - dy});
    }
    at += 2;
    line("report " + file("lifted.json"));
    ++at;
    touch("ended", {s.at.x + 100, s.at.y});
    at += 30;
    line("quit");
    e2e::Outcome r = play(script, "--seed 5");
    ASSERT_EQ(r.status, 0) << r.tail();
    const Json lifted = e2e::read_json(file("lifted.json"));
    EXPECT_EQ(lifted["pet"]["sequence"].get<std::string>().rfind("hanging", 0), 0u) << "a stroke up from the " << s.what << " lifts the pet out";
    const Json before = e2e::node(seated, "cover"), after = e2e::node(lifted, "cover");
    ASSERT_TRUE(before.is_object() && after.is_object());
    EXPECT_EQ(before.value("y", 0.0), after.value("y", 0.0)) << "the blind stays where it was";
    EXPECT_TRUE(e2e::log_lines(r.report, "ERROR").empty());
  }
}

}  // namespace

// A shampoo poured over the tub when the back key asks whether to leave: the
// bottle let go behind the question closes and goes home, and staying finds
// it on the cabinet, pouring nothing.
TEST_F(SpaBath, ABottleLetGoBehindTheExitQuestionStopsPouringAndGoesHome) {
  save();
  to_reception();
  at = 400;
  line("tap-node sign_bath 300");
  ++at;
  line("wait-scene spa_bath 300");
  at += 60;
  line("report " + file("start.json"));
  ++at;
  line("touch began node shampoo_1");
  for (int i = 1; i <= 5; ++i) {
    at += 2;
    touch("moved", {330 + (150 - 330) * i / 5.0f, 130 + (150 - 130) * i / 5.0f});
  }
  at += 30;
  line("key back");
  for (int i = 0; i < 20; ++i) {
    ++at;
    touch("moved", {150 + (i % 2 ? 3.0f : -3.0f), 150});
  }
  ++at;
  touch("ended", {150, 150});
  at += 60;
  line("report " + file("asked.json"));
  ++at;
  line("tap-node cancel_button");
  at += 90;
  line("report " + file("stayed.json"));
  ++at;
  line("quit");
  e2e::Outcome r = play(script, "--seed 5");
  ASSERT_EQ(r.status, 0) << r.tail();

  const Json start = e2e::node(e2e::read_json(file("start.json")), "shampoo_1");
  ASSERT_TRUE(start.is_object());
  const Json asked = e2e::read_json(file("asked.json"));
  EXPECT_TRUE(e2e::node(asked, "want_to_exit_dialog").is_object()) << "the question is open";
  const Json stayed = e2e::read_json(file("stayed.json"));
  EXPECT_EQ(stayed["scene"]["current"], "spa_bath");
  EXPECT_FALSE(e2e::node(stayed, "want_to_exit_dialog").is_object());
  for (const char* f : {"asked.json", "stayed.json"}) {
    const Json rep = e2e::read_json(file(f));
    for (const auto& snd : rep["sounds"]) EXPECT_NE(snd["id"], "spa_shampoo1") << f << ": still pouring";
  }
  const Json bottle = e2e::node(stayed, "shampoo_1");
  ASSERT_TRUE(bottle.is_object());
  EXPECT_NEAR(centre(bottle).x, centre(start).x, 2) << "back on the cabinet";
  EXPECT_NEAR(centre(bottle).y, centre(start).y, 2) << "back on the cabinet";
}
