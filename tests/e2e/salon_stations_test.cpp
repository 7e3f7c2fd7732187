// The salon's stations worked by a finger, as a player works them: the pet
// carried into the washing chair, the faucet, a shampoo poured over its head
// and rubbed in, the towel and the scissors at the head, the wet pet lifted
// out onto the floor; a clip from the closet beside it; the makeup corner's
// lashes, their colour, the blush and the tissue; the fur machine's slider.

#include <cmath>

#include "tests/e2e/e2e.hpp"
#include "tests/e2e/play_steps.hpp"

class SalonStations : public e2e::Case {};
using Json = nlohmann::json;

namespace {

using e2e::Steps;

// From the town's hairdresser into the salon: the pet has walked in.
Steps into_the_salon() {
  Steps s;
  s.go("wait-scene home_zorarerar 900", 2).town_runs_right(2);
  s.go("tap-node hairdresser 300", 10).go("wait-scene scene_hairdresser 900", 270);
  return s;
}

const Json& node(const Json& report, const char* name, const char* kind = nullptr) {
  static const Json none;
  for (const auto& n : report["nodes"])
    if (n.value("name", "") == name && (!kind || n.value("kind", "") == kind)) return n;
  return none;
}
// The foam on the pet's head: its picture's drawn width, 0 when none shows.
float foam_width(const Json& report) {
  const Json& n = node(report, "shampoo_1", "image");
  return n.is_object() ? n.value("width", 0.f) : 0.f;
}
const Json& look(const Json& report) { return report["record"]["character"]; }
// The hood chair's seat picture: the node "chair" within the hood chair.
const Json& seat(const Json& report) {
  static const Json none;
  const Json& nodes = report["nodes"];
  for (const auto& n : nodes) {
    if (n.value("name", "") != "chair") continue;
    for (Json p = n.value("parent", Json()); p.is_number(); p = nodes[p.get<std::size_t>()].value("parent", Json()))
      if (nodes[p.get<std::size_t>()].value("name", "") == "hairstyle_chair") return n;
  }
  return none;
}

}  // namespace

// Lifted from the floor and carried over the washing chair, the pet is
// dropped into it; the faucet runs; the first bottle held with its spout over
// the head pours foam, which a finger rubs; with the faucet shut the towel
// dries the head, the scissors tidy the messy hair (1, 2, then 0), the dryer
// and the brush work at the head; lifted out wet and let go on the floor, the
// pet shakes and stands again, and walks on to the addons closet.
TEST_F(SalonStations, TheWashingChairByFingerFromCarryingInToTheShake) {
  save_game({{"tutorial_mode", false}, {"room", "home_zorarerar"}, {"is_dirty", true}}, {},
            {{"hair", 1}, {"hair_color_id", 3}, {"messy_hair", 1}});
  const std::string carried = file("carried.json"), seated = file("seated.json"), opened = file("opened.json"),
                    foamed = file("foamed.json"), rubbed = file("rubbed.json"), towel = file("towel.json"),
                    cut = file("cut.json"), shake = file("shake.json"), standing = file("standing.json"),
                    banded = file("banded.json"), clipped = file("clipped.json"), dried = file("dried.json"),
                    brushed = file("brushed.json");
  Steps s = into_the_salon();
  // Lifted by the body, carried over the chair's seat and let go.
  s.go("touch began 235 230", 2).move(235, 222, 2).move(235, 210, 2).move(300, 230, 2).move(380, 250, 2);
  s.move(441, 262, 2).move(441, 263, 2).report(carried).go("touch ended 441 263", 180).report(seated);
  s.go("tap 333 54", 20).report(opened);  // the faucet
  // The bottle: its spout comes down over the head; held there while the foam grows.
  s.go("touch began node shampoo_1", 40);
  for (int y = 40; y < 86; y += 3) s.move(398, y, 2);
  s.move(399, 85, 150).go("touch ended 399 85", 100).report(foamed);
  // Rubbing the foam.
  s.go("touch began 372 84");
  for (int k = 0; k < 60; ++k) s.move(372 + (k % 2 ? 8 : -8), 84 + k % 3);
  s.go("touch ended 372 84", 10).report(rubbed);
  s.go("tap 333 54", 30);  // the faucet shut
  // The towel's top edge brought down to the head and rubbed there.
  s.go("touch began node towel", 2);
  for (int y = 100; y < 175; y += 3) s.move(373, y, 2);
  for (int k = 0; k < 6; ++k) s.move(373 + (k % 2) * 4, 140 + (k % 5) * 6, 2);
  s.report(towel);
  for (int k = 6; k < 20; ++k) s.move(373 + (k % 2) * 4, 140 + (k % 5) * 6, 2);
  s.go("touch ended 373 150", 90);
  // The scissors snipping at the head.
  s.go("touch began node scissors", 40);
  for (int k = 0; k < 130; ++k) s.move(373 + (k % 2) * 3, 128 + k % 3);
  s.report(cut).go("touch ended 373 130", 90);
  // The dryer blowing at the head, then the brush drawn through the hair.
  s.go("touch began node hairdryer", 30);
  for (int k = 0; k < 30; ++k) s.move(380 + (k % 2) * 4, 120 + (k % 3) * 3, 2);
  s.report(dried).go("touch ended 380 120", 90);
  s.go("touch began node hairbrush", 30);
  for (int k = 0; k < 30; ++k) s.move(380 + (k % 2) * 4, 125 + (k % 3) * 3, 2);
  s.report(brushed).go("touch ended 380 125", 60);
  // Lifted out by the head, carried off the chair and let go on the floor.
  s.go("touch began 372 130", 2).move(372, 120, 2).move(372, 105, 2).move(330, 150, 2).move(280, 200, 2);
  s.move(230, 240, 2).move(200, 250, 2).go("touch ended 200 250", 30).report(shake);
  s.f += 200;
  s.report(standing);
  // Standing, it walks on to the addons closet: the door opens, a band is
  // tapped on; two pushes of the column bring the clips up, and one is tapped on.
  s.f += 8;
  for (int k = 0; k < 3; ++k) s.go("tap 470 250", 150);
  s.go("tap 218 150", 90).go("tap 224 154", 60).report(banded);
  s.go("drag 218 230 218 50 25", 40).go("drag 218 230 218 50 25", 40).go("tap 224 124", 60).report(clipped);
  s.go("quit");
  e2e::Outcome r = play(s.text, "--seed 7");
  ASSERT_EQ(r.status, 0) << r.tail();

  const Json c = e2e::read_json(carried), in = e2e::read_json(seated);
  EXPECT_EQ(c["pet"]["sequence"].get<std::string>().rfind("hanging", 0), 0u) << "the pet hangs from the finger";
  const Json &pet = e2e::node(in, "cat"), &chair = e2e::node(in, "washing_chair");
  ASSERT_TRUE(pet.is_object() && chair.is_object());
  EXPECT_NEAR(pet["x"].get<float>(), chair["x"].get<float>(), 12) << "let go over the seat, it sits in the chair";
  EXPECT_TRUE(e2e::node(e2e::read_json(opened), "faucet_o").is_object()) << "the water runs";
  const float grown = foam_width(e2e::read_json(foamed));
  EXPECT_GE(grown, 14) << "the foam has grown on the head";
  const Json rub = e2e::read_json(rubbed);
  EXPECT_GT(foam_width(rub), 0);
  EXPECT_LT(foam_width(rub), grown - 2) << "rubbing uses the foam up";
  EXPECT_EQ(look(rub)["messy_hair"], 1) << "rubbing leaves a level of 1 alone";
  const Json t = e2e::read_json(towel);
  EXPECT_TRUE(e2e::node(t, "faucet_c").is_object());
  EXPECT_EQ(t["pet"]["sequence"], "hairdresser_towel_start") << "the towel dries the head";
  const Json snip = e2e::read_json(cut);
  EXPECT_EQ(look(snip)["messy_hair"], 0) << "the scissors tidied the hair, 1 to 2 to 0";
  EXPECT_EQ(e2e::read_json(dried)["pet"]["sequence"], "hairdresser_hairdryer_start") << "the dryer blows at the head";
  EXPECT_EQ(e2e::read_json(brushed)["pet"]["sequence"], "hairdresser_brush_start") << "the brush at the head";
  const Json sh = e2e::read_json(shake);
  EXPECT_EQ(sh["pet"]["sequence"], "hairdresser_shake_water") << "the wet pet shakes on the floor";
  EXPECT_EQ(foam_width(sh), 0) << "the foam has gone";
  const Json up = e2e::read_json(standing);
  EXPECT_GT(std::abs(e2e::node(up, "cat")["x"].get<float>() - e2e::node(up, "washing_chair")["x"].get<float>()), 60)
      << "off the chair";
  const Json band = e2e::read_json(banded), clip = e2e::read_json(clipped);
  EXPECT_EQ(look(band)["hair_bands"], 2) << "a band from the addons closet, put on standing";
  EXPECT_EQ(band["pet"]["sequence"], "hairdresser_addons_on_floor");
  EXPECT_EQ(look(clip)["hair_clips"], 1) << "and a clip from further down its column";
  EXPECT_EQ(look(clip)["hair_bands"], 2);
  const Json saved = saved_game();
  EXPECT_EQ(saved["character"]["messy_hair"], 0);
  EXPECT_EQ(saved["character"]["hair_clips"], 1);
  EXPECT_EQ(saved["game"]["is_dirty"], false);
  EXPECT_TRUE(e2e::log_lines(r.report, "ERROR").empty());
  EXPECT_EQ(e2e::missing_assets(r.report), std::vector<std::string>{});
}

// The dryer held left of the seated pet turns to face it and blows from its
// drawn nozzle, 20 px right of and 10 px above the finger: with the nozzle
// about 110 px from the head it stays off, with the nozzle at the head it
// blows.
TEST_F(SalonStations, TheDryerHeldLeftOfThePetBlowsFromItsDrawnNozzle) {
  save_game({{"tutorial_mode", false}, {"room", "home_zorarerar"}}, {}, {{"hair", 1}});
  const std::string far = file("far.json"), near = file("near.json");
  Steps s = into_the_salon();
  s.go("touch began 235 230", 2).move(235, 222, 2).move(235, 210, 2).move(300, 230, 2).move(380, 250, 2);
  s.move(441, 262, 2).move(441, 263, 2).go("touch ended 441 263", 180);  // into the washing chair
  s.go("touch began node hairdryer", 30);
  for (int k = 0; k < 10; ++k) s.move(240 + (k % 2) * 2, 105, 2);
  s.report(far);
  for (int k = 0; k < 10; ++k) s.move(340 + (k % 2) * 2, 105, 2);
  s.report(near).go("touch ended 340 105", 30).go("quit");
  e2e::Outcome r = play(s.text);
  ASSERT_EQ(r.status, 0) << r.tail();
  EXPECT_NE(e2e::read_json(far)["pet"]["sequence"], "hairdresser_hairdryer_start") << "blowing from 110 px";
  EXPECT_EQ(e2e::read_json(near)["pet"]["sequence"], "hairdresser_hairdryer_start") << "the nozzle at the head";
  EXPECT_TRUE(e2e::log_lines(r.report, "ERROR").empty());
}

// The pet walks in and stops beside the tools table, not over it: the
// dryer, the scissors and the brush stay in sight, and a drag that starts on
// the scissors lifts the scissors, not the pet.
TEST_F(SalonStations, AfterTheWalkInTheToolsStayInSightAndTheScissorsComeUp) {
  save_game({{"tutorial_mode", false}, {"room", "home_zorarerar"}}, {}, {{"hair", 1}});
  const std::string arrived = file("arrived.json"), held = file("held.json");
  Steps s = into_the_salon();
  s.f += 200;
  s.report(arrived).go("touch began node scissors", 4).move(300, 150, 4).move(330, 120, 4).report(held);
  s.go("touch ended 330 120", 10).go("quit");
  e2e::Outcome r = play(s.text, "--seed 7");
  ASSERT_EQ(r.status, 0) << r.tail();
  const Json a = e2e::read_json(arrived), h = e2e::read_json(held);
  ASSERT_EQ(a["pet"]["sequence"].get<std::string>().rfind("walk", 0), std::string::npos) << "the pet has arrived";
  // The pet's body, half its picture's width about its feet, clear of each tool.
  const float pet_x = a["pet"]["x"].get<float>(), half = e2e::node(a, "cat")["width"].get<float>() / 4;
  for (const char* tool : {"hairdryer", "scissors"}) {
    const Json& t = e2e::node(a, tool);
    ASSERT_TRUE(t.is_object()) << tool;
    const float left = t["x"].get<float>(), right = left + t["width"].get<float>();
    EXPECT_TRUE(pet_x + half <= left || pet_x - half >= right) << tool << " " << left << ".." << right << " pet " << pet_x;
  }
  EXPECT_EQ(h["pet"]["sequence"].get<std::string>().rfind("hanging", 0), std::string::npos) << "the pet stays on the floor";
  EXPECT_NEAR(e2e::node(h, "scissors")["y"].get<float>(), 120 - e2e::node(h, "scissors")["height"].get<float>() / 2, 30)
      << "the scissors follow the finger";
  EXPECT_TRUE(e2e::log_lines(r.report, "ERROR").empty());
}

// The hood chair seats a standing pet by a tap on any part of its seat a
// child would tap: the back, the middle of the cushion, either arm. A
// hairstyle tapped first bounces the chair, which shows where to go.
TEST_F(SalonStations, ATapAnywhereOnTheHoodChairsSeatSeatsThePet) {
  save_game({{"tutorial_mode", false}, {"room", "home_zorarerar"}}, {}, {{"hair", 1}});
  // Points of the seat's picture (158 x 149, its origin 125 below its top): the back, the cushion, the arms.
  const std::pair<const char*, std::pair<int, int>> kSpots[] = {
      {"back", {79, 30}}, {"cushion", {79, 88}}, {"left arm", {35, 85}}, {"right arm", {123, 85}}};
  for (const auto& [where, at] : kSpots) {
    clear_home();
    save_game({{"tutorial_mode", false}, {"room", "home_zorarerar"}}, {}, {{"hair", 1}});
    const std::string walked = file("walked.json"), hinted = file("hinted.json"), seated = file("seated.json");
    Steps s = into_the_salon();
    for (int k = 0; k < 4; ++k) s.go("tap 470 290", 200);
    s.go("tap 420 290", 200);
    s.f += 60;
    s.report(walked).go("tap-node hairstyle_3 60", 8).report(hinted);
    s.f += 100;
    // From the middle of the chair's group, whose bounds run from the raised hood's top (400 above
    // the seat's origin) to the foot (24 below it).
    const std::string spot = std::to_string(at.first - 79) + " " + std::to_string(at.second + 63);
    s.go("touch began node hairstyle_chair " + spot, 2).go("touch ended node hairstyle_chair " + spot, 60);
    s.report(seated).go("quit");
    e2e::Outcome r = play(s.text, "--seed 7");
    ASSERT_EQ(r.status, 0) << where << r.tail();
    EXPECT_EQ(e2e::read_json(walked)["pet"]["sequence"].get<std::string>().rfind("hairdresser_put_on", 0), std::string::npos)
        << where << ": the pet stands on the floor first";
    EXPECT_GT(seat(e2e::read_json(hinted))["width"].get<float>(), 158.5f)
        << where << ": the hairstyle tapped with the pet on the floor squashes the chair";
    const Json in = e2e::read_json(seated);
    const Json &pet = e2e::node(in, "cat"), &chair = seat(in);
    ASSERT_TRUE(pet.is_object() && chair.is_object()) << where;
    const auto mid = [](const Json& n) { return n["x"].get<float>() + n["width"].get<float>() / 2; };
    EXPECT_NEAR(mid(pet), mid(chair), 40) << where << ": the pet sits in the chair";
  }
}

// Under the hood the new hairstyle takes elastic 1 of itself; the small
// cabinet's window shows one shelf, so a push brings the second elastic up
// and a tap puts it on.
TEST_F(SalonStations, AnElasticFromTheSmallCabinetAfterANewHairstyle) {
  save_game({{"tutorial_mode", false}, {"room", "home_zorarerar"}}, {}, {{"hair", 1}, {"messy_hair", 0}});
  const std::string styled = file("styled.json"), second = file("second.json");
  Steps s = into_the_salon();
  // Four walks bring the hood chair into view.
  for (int k = 0; k < 4; ++k) s.go("tap 470 290", 150);
  s.f += 10;
  s.go("touch began node hairstyle_chair 0 121", 2).go("touch ended node hairstyle_chair 0 121", 96);
  s.go("drag 409 140 409 60 20", 60).go("tap-node hairstyle_3", 230).report(styled);
  s.go("tap 403 250", 92).go("drag 409 245 409 195 12", 40).go("tap 409 226", 60).report(second).go("quit");
  e2e::Outcome r = play(s.text, "--seed 7");
  ASSERT_EQ(r.status, 0) << r.tail();
  const Json a = e2e::read_json(styled), b = e2e::read_json(second);
  EXPECT_EQ(look(a)["hair"], 2);
  EXPECT_EQ(look(a)["hair_elastics"], 1) << "hair that takes elastics gets the first";
  EXPECT_EQ(look(b)["hair_elastics"], 2) << "the tapped elastic";
  EXPECT_EQ(b["pet"]["sequence"], "hairdresser_addons_on_off");
  EXPECT_EQ(saved_game()["character"]["hair_elastics"], 2);
  EXPECT_TRUE(e2e::log_lines(r.report, "ERROR").empty());
  EXPECT_EQ(e2e::missing_assets(r.report), std::vector<std::string>{});
}

// In the makeup chair: a lash sample tapped on, the left slider pushed up
// for their colour, the brush loaded at the first pan and stroked over the
// cheeks, a tissue pulled out and wiped over them until the blush is gone.
// Lifted out and carried on, the pet sits in the fur machine, whose slider
// colours its fur.
TEST_F(SalonStations, TheMakeupCornerAndTheFurMachineByFinger) {
  save_game({{"tutorial_mode", false}, {"room", "home_zorarerar"}}, {}, {{"hair", 1}});
  const std::string lashes = file("lashes.json"), loaded = file("loaded.json"), blushed = file("blushed.json"),
                    wiped = file("wiped.json"), furred = file("furred.json");
  Steps s = into_the_salon();
  // Walked along to the makeup chair and sat down in it.
  for (int k = 0; k < 7; ++k) s.go("tap 470 290", 200);
  s.f += 200;
  // By the makeup table the floor is tapped in front of it, below the blush brush, until the chair is in view.
  for (int k = 0; k < 3; ++k) s.go("tap 440 315", 200);
  s.go("touch began node makeup_chair -20 -20", 2).go("touch ended node makeup_chair -20 -20", 298);
  s.go("tap-node eyelashes_2", 50).go("drag 142 125 142 80 20", 50).report(lashes);
  s.f += 10;
  // The brush down onto the first pan, slowly.
  s.go("touch began node blush_brush 0 20", 2);
  const int to_pan[][2] = {{140, 240}, {110, 220}, {80, 210}, {60, 205}, {45, 200}};
  for (const auto& p : to_pan) s.move(p[0], p[1], 2);
  for (int k = 0; k < 45; ++k) s.move(42 + k % 2, 200 + k, 2);
  s.report(loaded);
  // Out of the palette's band and over the face.
  s.move(120, 200, 3).move(200, 200, 3).move(230, 190, 3);
  for (int y = 140; y < 240; y += 8)
    for (int x = 200; x < 330; x += 10) s.move(x, y);
  s.report(blushed).go("touch ended 300 230", 120);
  // A tissue out of its box and over the face, twice across.
  s.go("touch began node tissue_1", 2).move(225, 270, 2).move(225, 250, 2);
  for (int rep = 0; rep < 2; ++rep)
    for (int y = 130; y < 250; y += 4)
      for (int x = 200; x < 330; x += 10) s.move(x, y);
  s.go("touch ended 300 240", 120).report(wiped);
  // Lifted out by the body and carried to the right; taps walk it into the fur machine.
  s.go("touch began 260 200", 2).move(260, 190, 2).move(260, 180, 2).move(300, 190, 2).move(350, 200, 2);
  s.move(400, 220, 2).move(450, 240, 2).move(460, 245, 2).go("touch ended 460 245", 205);
  for (int k = 0; k < 4; ++k) s.go("tap 470 235", 200);
  s.f += 2;
  s.go("touch began 191 142", 2);
  for (int k = 1; k <= 30; ++k) s.move(191, 142 - 2 * k);
  s.go("touch ended 191 82", 60).report(furred).go("quit");
  e2e::Outcome r = play(s.text, "--seed 7");
  ASSERT_EQ(r.status, 0) << r.tail();

  const Json l = e2e::read_json(lashes);
  EXPECT_EQ(look(l)["eyelashes"], 2) << "the tapped lashes";
  ASSERT_TRUE(look(l)["eyelashes_col_1"].is_object()) << "the slider stored their colour";
  EXPECT_TRUE(look(l)["eyelashes_col_1"]["color"].is_array());
  EXPECT_NE(look(e2e::read_json(loaded))["blush"], 1) << "loading the brush puts nothing on the pet";
  EXPECT_EQ(look(e2e::read_json(blushed))["blush"], 1) << "the first pan's colour on the cheeks";
  EXPECT_EQ(look(e2e::read_json(wiped))["blush"], 0) << "wiped off";
  const Json f = e2e::read_json(furred);
  EXPECT_EQ(f["pet"]["sequence"], "hairdresser_furspray_stop") << "sprayed in the machine";
  EXPECT_TRUE(look(f)["hue_slider_value"].is_number()) << "the fur machine's colour";
  EXPECT_GT(look(f)["hue_slider_x"].get<double>(), -82) << "the knob moved up its bar";
  const Json saved = saved_game();
  EXPECT_EQ(saved["character"]["eyelashes"], 2);
  EXPECT_EQ(saved["character"]["blush"], 0);
  EXPECT_TRUE(saved["character"]["hue_slider_value"].is_number());
  EXPECT_TRUE(e2e::log_lines(r.report, "ERROR").empty());
  EXPECT_EQ(e2e::missing_assets(r.report), std::vector<std::string>{});
}

// From the town, the dryer, the scissors and the brush held over the head of
// the pet walking on the floor leave it on its way and stay silent (the
// tools work only at the washing chair); held at the head of the seated pet
// each works with its sound, measured from the point it reports.
TEST_F(SalonStations, TheHandToolsWorkWithTheirSoundsAtTheSeatedPetsHeadAndLeaveTheWalkingPetAlone) {
  const Json look = {{"hair", 1}, {"hair_color_id", 2}, {"messy_hair", 1}};
  save_game({{"tutorial_mode", false}, {"room", "home_zorarerar"}}, {}, look);
  // The pet sent walking to the right, away from the tools table, the dryer
  // taken and held over its head, then drawn back to the left.
  Steps s = into_the_salon();
  s.f += 200;
  s.go("tap 470 260", 10).report(file("walking.json"));
  s.go("touch began node hairdryer", 10);
  for (int k = 0; k < 40; ++k) s.move(static_cast<float>(360 - 2 * k), 170, 2);
  s.report(file("floor_dryer.json")).go("touch ended 280 170", 10).go("quit");
  e2e::Outcome f = play(s.text, "--seed 7");
  ASSERT_EQ(f.status, 0) << f.tail();
  // Where the pet stands in the room: the camera follows it, so it is read against the washing chair.
  auto room_x = [](const Json& r) {
    const Json chair = e2e::node(r, "washing_chair");
    return chair.is_object() ? r["pet"]["x"].get<float>() - chair["x"].get<float>() : NAN;
  };
  auto heard = [](const Json& report, const std::string& prefix) {
    for (const auto& x : report["sounds"])
      if (x.value("id", "").rfind(prefix, 0) == 0) return true;
    return false;
  };
  const Json walking = e2e::read_json(file("walking.json")), floor = e2e::read_json(file("floor_dryer.json"));
  ASSERT_EQ(walking["pet"]["sequence"], "walk");
  EXPECT_GT(room_x(floor), room_x(walking) + 40) << "the pet keeps walking its way, not after the dryer";
  EXPECT_FALSE(heard(floor, "hairdryer")) << "the dryer blows only at the washing chair";

  // Into the washing chair, then each tool held at the head.
  clear_home();
  save_game({{"tutorial_mode", false}, {"room", "home_zorarerar"}}, {}, look);
  s = into_the_salon();
  s.go("touch began 235 230", 2).move(235, 222, 2).move(235, 210, 2).move(300, 230, 2).move(380, 250, 2);
  s.move(441, 262, 2).move(441, 263, 2).go("touch ended 441 263", 180);
  const struct {
    const char* tool;
    int x, y;
    const char* sequence;
    const char* sound;
  } tools[] = {{"hairdryer", 380, 120, "hairdresser_hairdryer_start", "hairdryer"},
               {"scissors", 373, 128, "hairdresser_scissors_start", "scissors_cutting"},
               {"hairbrush", 380, 125, "hairdresser_brush_start", "brush_use_"}};
  for (const auto& t : tools) {
    s.go(std::string("touch began node ") + t.tool, 30);
    for (int k = 0; k < 40; ++k) s.move(static_cast<float>(t.x + (k % 2) * 4), static_cast<float>(t.y + (k % 3) * 3), 2);
    s.report(file(std::string("held_") + t.tool + ".json"));
    s.go("touch ended " + std::to_string(t.x) + " " + std::to_string(t.y), 90);
  }
  s.go("quit");
  e2e::Outcome r = play(s.text, "--seed 7");
  ASSERT_EQ(r.status, 0) << r.tail();
  for (const auto& t : tools) {
    const Json h = e2e::read_json(file(std::string("held_") + t.tool + ".json"));
    EXPECT_EQ(h["pet"]["sequence"], t.sequence) << t.tool;
    EXPECT_TRUE(heard(h, t.sound)) << t.tool << " is heard";
    EXPECT_TRUE(e2e::node(h, std::string("action_point_") + t.tool).is_object()) << t.tool << " reports where it works";
  }
  EXPECT_TRUE(e2e::log_lines(r.report, "ERROR").empty());
}

// Floor taps to the right walk the pet through the salon to the fur machine;
// a tap on the floor before the machine walks it in, where a pet standing in
// front of the cabin would cover the cabin's own tap.
TEST_F(SalonStations, FloorTapsWalkThePetIntoTheFurMachine) {
  auto walk = [&] {
    Steps s = into_the_salon();
    for (int i = 0; i < 16; ++i) s.go("tap 440 315", 200);
    return s;
  };
  save_game({{"tutorial_mode", false}, {"room", "home_zorarerar"}});
  Steps first = walk();
  first.report(file("near.json")).go("quit");
  e2e::Outcome c = play(first.text, "--seed 3");
  ASSERT_EQ(c.status, 0) << c.tail();
  const Json near = e2e::read_json(file("near.json"));
  const Json machine = node(near, "fur_machine");
  ASSERT_TRUE(machine.is_object()) << "the machine is in view after the walk";
  const float middle = machine.value("x", 0.f) + machine.value("width", 0.f) / 2;
  ASSERT_GT(middle, 40);
  ASSERT_LT(middle, 440);
  EXPECT_GT(std::abs(near["pet"].value("x", 0.f) - middle), 10) << "still beside it";

  clear_home();
  save_game({{"tutorial_mode", false}, {"room", "home_zorarerar"}});
  Steps again = walk();
  again.go("tap " + std::to_string(static_cast<int>(middle)) + " 315", 500).report(file("in.json")).go("quit");
  e2e::Outcome r = play(again.text, "--seed 3");
  ASSERT_EQ(r.status, 0) << r.tail();
  const Json in = e2e::read_json(file("in.json"));
  const Json held = node(in, "fur_machine");
  ASSERT_TRUE(held.is_object());
  const float now = held.value("x", 0.f) + held.value("width", 0.f) / 2;
  EXPECT_LT(std::abs(in["pet"].value("x", 0.f) - now), 30) << "in the cabin";
  EXPECT_LT(in["pet"].value("y", 0.f), 260) << "lifted off the floor into the cabin";
  EXPECT_TRUE(e2e::log_lines(r.report, "ERROR").empty());
}
