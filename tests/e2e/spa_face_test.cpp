// The face care as a player finds it: from the town to the reception and in
// through the face door, a cream painted on each area of the face, wiped off
// with cotton pads and the clean skin rolled, a fruit slice on each eye, the
// tick and the finished dialog back to the reception, and the back key out
// to the town.
#include <filesystem>
#include <fstream>

#include "tests/e2e/spa_play.hpp"

namespace {

using Json = nlohmann::json;
using spa_play::P;

class SpaFace : public spa_play::Visit {
 protected:
  // The same way in for the calibration and the visit, so that the seeded
  // draws (the brushes' tilts among them) come out the same.
  void way_in() { to_face_care(); }
};

TEST_F(SpaFace, FromTheTownTheFaceIsTreatedAndTheTickLeadsBackToTheReception) {
  save_in_town();
  way_in();
  face_calibration("cal");
  line("quit");
  e2e::Outcome c = play(script, "--seed 5");
  ASSERT_EQ(c.status, 0) << c.tail();
  const spa_play::FaceSpots spots = read_face_calibration("cal");
  // A held tool shuts the eyes; the lids lie under the pupils, which must not show on them.
  for (const char* report : {"cal_head.json", "cal_roller.json"}) {
    const Json pupil = e2e::node(e2e::read_json(file(report)), "d_pupil1_l");
    ASSERT_TRUE(pupil.is_object()) << report;
    EXPECT_EQ(pupil.value("alpha", -1.0) > 0.5, std::string(report) == "cal_head.json") << report;
  }
  // The visit starts as fresh as the calibration did.
  clear_home();
  save_in_town();
  script.clear();
  way_in();
  line("report " + file("entered.json"));
  face_treatment(spots, file("painted.json"), file("rolled.json"));
  const std::string done = file("done.json"), back = file("back.json"), town = file("town.json");
  line("report " + done);
  at += 2;
  line("tap-node finish_button");
  at += 60;
  line("tap-node home_button");
  back_to_town(200, back, town);
  e2e::Outcome r = play(script, "--seed 5");
  ASSERT_EQ(r.status, 0) << r.tail();

  const Json in = e2e::read_json(file("entered.json"));
  EXPECT_EQ(in["scene"]["current"], "spa_facecare");
  const Json painted = e2e::read_json(file("painted.json"));
  for (const char* l : {"facemask_1", "facemask_2", "facemask_top"})
    EXPECT_TRUE(e2e::node(painted, l).is_object()) << l << " was painted";
  const Json rolled = e2e::read_json(file("rolled.json"));
  for (const char* l : {"facemask_1", "facemask_2", "facemask_top"})
    EXPECT_FALSE(e2e::node(rolled, l).is_object()) << l << " was wiped off";
  const Json d = e2e::read_json(done);
  ASSERT_TRUE(e2e::node(d, "finish_button").is_object()) << "the care is complete: the tick shows";
  for (const char* f : {"f_fruit2", "f_fruit5"}) EXPECT_TRUE(e2e::node(d, f).is_object()) << f << " lies on an eye";
  EXPECT_GT(e2e::stat(d, "fun"), 30) << "the needs moved at the spa's rates";
  const Json b = e2e::read_json(back);
  EXPECT_EQ(b["scene"]["current"], "spa_reception");
  EXPECT_EQ(b["scene"]["previous"], "spa_facecare");
  EXPECT_TRUE(e2e::node(b, "cat").is_object());
  const Json t = e2e::read_json(town);
  EXPECT_EQ(t["scene"]["current"], "home_zorarerar");
  EXPECT_TRUE(e2e::log_lines(t, "ERROR").empty()) << t["log"].dump();
  EXPECT_EQ(e2e::missing_assets(r.report), std::vector<std::string>{})
      << "the care, its tools and its finished dialog draw every picture";
  int face = 0;
  std::ifstream journal(file("documents/analytics.jsonl"));
  for (std::string l; std::getline(journal, l);)
    face += l.find("spa_visited") != std::string::npos && l.find("Face care") != std::string::npos;
  EXPECT_EQ(face, 1);
}

}  // namespace
