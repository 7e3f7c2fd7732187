// A manicure as a player finds it: from the town into the reception and
// through the nail sign into the studio; the paws washed with soap and
// cotton pads, the nails cleaned with liquid soap and cotton sticks, the
// cuticles pushed, the nails filed and buffed, a nail painted, a sticker
// stuck on; back to the polish and on again, the tick and the finished
// dialog to the reception, where the pet comes out at the sign; then the
// face care through its door, and the reception and the town again.
//
// The tools lean by where they are held, so each step's tools are first
// held over the nails and reported; the run is replayed with those reports
// one step further each time (a seeded run replays the same game).
#include <cmath>
#include <fstream>
#include <map>
#include <vector>

#include "tests/e2e/spa_play.hpp"

namespace {

using Json = nlohmann::json;
using spa_play::centre;
using spa_play::P;
using spa_play::kPaws;
using spa_play::operator+;
using spa_play::operator-;

class SpaNails : public spa_play::NailVisit {
 protected:
  // The script as far as phase `upto` (1 to 6), each phase ending with the
  // calibration the next one needs.
  void build(int upto) {
    into_the_studio(5);  // today's task: soap the pet twice
    if (upto == 1) return;
    // Step 1: the soap on each paw, picked up once for each, then the pads.
    calibrate_on_paws();
    if (upto == 2) return;
    for (const char* p : kPaws) {
      ++at;
      line("touch began node soap");
      at += 15;
      scrub(finger("soap", p, paws[p] + P{0, 32}), 640);
      ++at;
      touch("ended", finger("soap", p, paws[p] + P{0, 32}));
      at += 80;
      // The second soaping of the day completes its task: the reward shows, and the back key closes it.
      if (p == std::string("paw_left")) {
        line("report " + file("reward.json"));
        ++at;
        line("key back");
        at += 40;
      }
    }
    for (const char* p : kPaws) {
      ++at;
      line("touch began node cotton_pads");
      ++copies;
      at += 15;
      scrub(finger("cotton_pads", p, paws[p] + P{0, 32}), 330);
      ++at;
      touch("ended", finger("cotton_pads", p, paws[p] + P{0, 32}));
      at += 20;
    }
    line("report " + file("step1.json"));
    tap_arrow("next_button");
    // Step 2: a drop of liquid soap on each nail, then a cotton stick for each.
    calibrate("liquid_soap", false, over_nails({0, -110}));
    calibrate("cotton_stick_1", true, over_nails({-10, -70}));
    if (upto == 3) return;
    soap_each_nail();
    int k = 0;
    for (const auto& n : nail_names()) {
      ++at;
      line("touch began node cotton_stick_" + std::to_string(k++ % 3 + 1));
      ++copies;
      at += 15;
      // The sticks lie one under the other in the box, but each is held by
      // its middle, so the first one's calibration serves them all.
      scrub(finger("cotton_stick_1", n, nails[n]), 260);
      ++at;
      touch("ended", finger("cotton_stick_1", n, nails[n]));
      at += 20;
    }
    line("report " + file("step2.json"));
    tap_arrow("next_button");
    // Step 3: pusher, file and polisher on each nail.
    for (const char* t : {"cuticle_tool", "file", "polisher"}) calibrate(t, false, over_nails({-20, -85}));
    if (upto == 4) return;
    push_file_and_buff();
    line("report " + file("step3.json"));
    tap_arrow("next_button");
    // Step 4: the middle nail of the left paw painted; step 5: a sticker on the right paw's.
    calibrate("nail_polish_3_brush", false, over_nails({0, -75}), 30);
    if (upto == 5) return;
    ++at;
    line("touch began node nail_polish_3_brush");
    at += 30;
    scrub(finger("nail_polish_3_brush", "paw_left_nail_2", nails["paw_left_nail_2"]), 100);
    ++at;
    touch("ended", {240, 200});
    at += 90;
    line("report " + file("step4.json"));
    tap_arrow("next_button");
    ++at;
    line("touch began node stickers_2_sticker_1");
    ++copies;
    at += 15;
    for (int i = 0; i < 4; ++i) {
      ++at;
      touch("moved", nails["paw_right_nail_2"] + P{0, 50});
    }
    at += 10;
    touch("ended", nails["paw_right_nail_2"] + P{0, 50});
    at += 100;
    line("report " + file("step5.json"));
    tap_arrow("prev_button");
    line("report " + file("back_to_4.json"));
    tap_arrow("next_button");
    line("tap-node finish_button");
    at += 60;
    line("tap-node home_button");
    ++at;
    line("wait-scene spa_reception 300");
    at += 5;
    line("report " + file("back.json"));
    at += 195;
    // On to the face care.
    ++at;
    line("tap 470 270");
    at += 260;
    line("tap-node sign_face 300");
    ++at;
    line("wait-scene spa_facecare 400");
    at += 300;  // the chair has arrived
    face_calibration("face_cal");
    if (upto == 6) return;
    line("report " + file("face_in.json"));
    face_treatment(face, file("painted.json"), file("rolled.json"));
    line("report " + file("done.json"));
    at += 2;
    line("tap-node finish_button");
    at += 60;
    line("tap-node home_button");
    back_to_town(200, file("back2.json"), file("town.json"));
  }
  spa_play::FaceSpots face{};
};

TEST_F(SpaNails, AManicureFromTheTownThenTheFaceCareAndBackToTheTown) {
  for (int upto = 1; upto <= 6; ++upto) {
    SCOPED_TRACE(upto);
    build(upto);
    line("quit");
    e2e::Outcome r = play(script, "--seed 7");
    ASSERT_EQ(r.status, 0) << r.tail();
    if (upto == 1) {
      const Json st = e2e::read_json(file("studio.json"));
      EXPECT_EQ(st["scene"]["current"], "spa_nails");
      read_studio(st);
      if (HasFatalFailure()) return;
    }
    ASSERT_TRUE(read_calibrations());
    if (upto == 6) face = read_face_calibration("face_cal");
  }
  build(7);
  e2e::Outcome r = play(script, "--seed 7");
  ASSERT_EQ(r.status, 0) << r.tail();

  // The studio step by step.
  const Json s1 = e2e::read_json(file("step1.json"));
  EXPECT_TRUE(e2e::node(s1, "next_button").is_object()) << "both paws washed";
  for (const char* st : {"step2.json", "step3.json"})
    EXPECT_TRUE(e2e::node(e2e::read_json(file(st)), "next_button").is_object()) << st << ": the step is done";
  EXPECT_TRUE(e2e::node(e2e::read_json(file("reward.json")), "challenge_reward_popup").is_object())
      << "the second soaping completes the day's task";
  const Json s4 = e2e::read_json(file("step4.json"));
  EXPECT_TRUE(e2e::node(s4, "nail_polish_3").is_object());
  EXPECT_TRUE(e2e::node(s4, "polish_1").is_object()) << "a coat of polish on a nail";
  const Json s5 = e2e::read_json(file("step5.json"));
  for (const char* n : {"finish_button", "prev_button", "glitter_1", "stickers_4"}) EXPECT_TRUE(e2e::node(s5, n).is_object()) << n;
  EXPECT_FALSE(e2e::node(s5, "next_button").is_object());
  const Json sticker = e2e::node(s5, "drag_tool_" + std::to_string(copies));
  ASSERT_TRUE(sticker.is_object()) << "the sticker stays on the nail";
  const P on = centre(sticker), nail = nails["paw_right_nail_2"];
  EXPECT_LT(std::hypot(on.x - nail.x, on.y - nail.y), 25);
  const Json b4 = e2e::read_json(file("back_to_4.json"));
  EXPECT_TRUE(e2e::node(b4, "nail_polish_1").is_object()) << "the polish is back";
  // Out at the sign, and on through the face care to the town.
  const Json b = e2e::read_json(file("back.json"));
  EXPECT_EQ(b["scene"]["current"], "spa_reception");
  EXPECT_EQ(b["scene"]["previous"], "spa_nails");
  const Json sign = e2e::node(b, "nails_sign");
  ASSERT_TRUE(sign.is_object());
  EXPECT_LT(std::abs(b["pet"]["x"].get<float>() - centre(sign).x), 40) << "the pet comes out at the sign";
  const Json d = e2e::read_json(file("done.json"));
  EXPECT_TRUE(e2e::node(d, "finish_button").is_object()) << "the face care is complete";
  for (const char* f : {"f_fruit2", "f_fruit5"}) EXPECT_TRUE(e2e::node(d, f).is_object()) << f;
  const Json b2 = e2e::read_json(file("back2.json"));
  EXPECT_EQ(b2["scene"]["previous"], "spa_facecare");
  const Json t = e2e::read_json(file("town.json"));
  EXPECT_EQ(t["scene"]["current"], "home_zorarerar");
  EXPECT_TRUE(e2e::log_lines(t, "ERROR").empty()) << t["log"].dump();
  EXPECT_EQ(e2e::missing_assets(t), std::vector<std::string>{});
  EXPECT_GT(e2e::stat(t, "fun"), 30) << "the needs moved at the spa's rates";
  // The day's task counted, and both rooms visited.
  const Json challenge = e2e::read_json(file("documents/lib_challenge_data.json"));
  EXPECT_EQ(challenge.value("task", 0), 5);
  EXPECT_TRUE(challenge.value("is_completed", false)) << challenge.dump();
  int nails_visits = 0, face_visits = 0;
  std::ifstream journal(file("documents/analytics.jsonl"));
  for (std::string l; std::getline(journal, l);) {
    if (l.find("spa_visited") == std::string::npos) continue;
    nails_visits += l.find("\"Nails\"") != std::string::npos;
    face_visits += l.find("Face care") != std::string::npos;
  }
  EXPECT_EQ(nails_visits, 1);
  EXPECT_EQ(face_visits, 1);
}

// A child's slow rub: the soap moved 6 points every 4 frames (90 points a
// second) back and forth across each paw for ten seconds. Each paw is washed
// by the length of the rub, so both reach the soap's floor (the bar's two
// thirds) however sparse the finger's moves; a step per move left them at 0.85.
TEST_F(SpaNails, AChildsSlowRubSoapsBothPawsInTenSecondsEach) {
  // The paws are found first: the calibration holds the soap over them.
  into_the_studio();
  line("quit");
  e2e::Outcome o = play(script, "--seed 7");
  ASSERT_EQ(o.status, 0) << o.tail();
  read_studio(e2e::read_json(file("studio.json")));
  if (HasFatalFailure()) return;
  into_the_studio();
  calibrate_on_paws();
  line("quit");
  e2e::Outcome c = play(script, "--seed 7");
  ASSERT_EQ(c.status, 0) << c.tail();
  ASSERT_TRUE(read_calibrations());

  into_the_studio();
  for (const char* p : kPaws) {
    const P f = finger("soap", p, paws[p] + P{0, 32});
    ++at;
    line("touch began node soap");
    at += 15;
    for (int i = 0; i < 150; ++i) {
      at += 4;
      const int k = i % 20;  // ten moves one way, ten back
      touch("moved", {f.x - 30 + 6 * static_cast<float>(k < 10 ? k : 20 - k), f.y});
    }
    ++at;
    touch("ended", f);
    at += 90;  // the soap back on its dish
  }
  line("report " + file("soaped.json"));
  ++at;
  line("quit");
  e2e::Outcome r = play(script, "--seed 7");
  ASSERT_EQ(r.status, 0) << r.tail();
  int seen = 0;
  const Json soaped = e2e::read_json(file("soaped.json"));
  for (const Json& n : soaped["nodes"]) {
    if (n.value("name", "") != "paw_dirt") continue;
    ++seen;
    EXPECT_NEAR(n.value("alpha", 1.0), 0.4, 0.005) << "soaped down to the floor the pads wipe from";
  }
  EXPECT_EQ(seen, 2);
  EXPECT_TRUE(e2e::log_lines(r.report, "ERROR").empty());
}

}  // namespace
