// The fever treatment played by finger from a save sick with fever, entered
// as a player enters it, from the town through the hall's door: every tool of both steps, the ear
// view's germs under the laser, the finished dialog's home button. The saved
// game is healthy afterwards; a quit halfway keeps the fever.
#include <algorithm>
#include <filesystem>
#include <fstream>

#include "tests/e2e/hospital_play.hpp"

namespace {

const e2e::Json kFeverish = {{"tutorial_mode", false},
                         {"room", "home_livingroom"},
                         {"sick",
                          {{"disease_id", 3},
                           {"name", "fever"},
                           {"animation", "sick_fever"},
                           {"animation_sit", "sick_fever_sit"}}}};

// Entered through the fever's door in the hall.
struct FeverScript : hospital_play::Script {
  FeverScript() : hospital_play::Script(hospital_play::from_the_hall("fever")) {}
  void hold(const std::string& node, float dx, float dy, int frames) { moves(node, dx, dy, frames, 0); }
  // Picks a tool up, keeps it at the node's offset, lets it go there.
  void use(const std::string& tool, const std::string& node, float dx, float dy, int frames) {
    at(2, "touch began node " + tool);
    hold(node, dx, dy, frames);
    at(1, "touch ended node " + node + " " + std::to_string(dx) + " " + std::to_string(dy));
  }
  // Both steps up to the ear view: the thermometer in the mouth (reported
  // into `thermometer`), the ice pack on the forehead, a spoon of syrup; then
  // drops into both eyes, balm on every rash, the glass at the ear.
  void to_the_ear(const std::vector<std::string>& rashes, const std::string& thermometer) {
    use("thermometer", "mouth", 19.1f, 44.1f, 20);
    at(290, "report " + thermometer);
    use("ice", "doc_fever", 0, 43.7f, 20);
    at(230, "");
    use("syrup_bottle", "mouth", 69.5f, 25, 20);
    at(240, "");
    at(2, "touch began node eye_drops");
    hold("doc_eye_l", 73.3f, -9.3f, 150);
    hold("doc_eye_r", 73.3f, -9.3f, 150);
    at(1, "touch ended node doc_eye_r 73.3 -9.3");
    at(40, "touch began node cream");
    for (auto& r : rashes) hold(r, 78.7f, 53.7f, 100);
    at(1, "touch ended 20 20");
    at(40, "touch began node glass");
    hold("l_ear_over", 22.1f, 58.5f, 15);
    at(1, "touch ended node l_ear_over 22.1 58.5");
  }
};

class HospitalFever : public e2e::Case {
 protected:
  std::vector<std::string> shown(const e2e::Json& report, const std::string& prefix) {
    std::vector<std::string> out;
    for (auto& n : report["nodes"]) {
      const std::string name = n.value("name", "");
      if (name.rfind(prefix, 0) == 0 && std::find(out.begin(), out.end(), name) == out.end()) out.push_back(name);
    }
    return out;
  }
  // Analytics lines naming the event.
  int logged(const std::string& name) {
    int n = 0;
    std::ifstream in(file("documents/analytics.jsonl"));
    for (std::string line; std::getline(in, line);) n += line.find("\"" + name + "\"") != std::string::npos;
    return n;
  }
};

TEST_F(HospitalFever, EveryToolCuresThePetAndTheHomeButtonLeavesForTheReception) {
  save_game(kFeverish, {{"health", 40}});
  // The symptoms drawn under this seed: which rashes and how many germs.
  const std::string probe = file("probe.json");
  FeverScript p;
  p.at(90, "report " + probe);
  p.at(1, "quit");
  e2e::Outcome first = play(p.text, "--seed 7");
  ASSERT_EQ(first.status, 0) << first.tail();
  const e2e::Json seen = e2e::read_json(probe);
  const auto rashes = shown(seen, "doc_rash");
  const auto germs = shown(seen, "ear_germ");
  ASSERT_GE(rashes.size(), 4u) << seen["nodes"].dump();
  ASSERT_GE(germs.size(), 3u);

  clear_home();
  save_game(kFeverish, {{"health", 40}});
  FeverScript s;
  s.at(90, "report " + file("start.json"));
  s.to_the_ear(rashes, file("thermometer.json"));
  s.at(100, "report " + file("ear.json"));
  s.at(2, "touch began node laser");
  for (std::size_t g = 1; g <= germs.size(); ++g) s.hold("germ_" + std::to_string(g), 98.8f, 94.6f, 130);
  s.at(1, "touch ended 400 300");
  s.at(240, "report " + file("cured.json"));
  s.at(420, "tap-node home_button");
  s.at(10, "wait-scene hospital_reception 300");
  s.at(30, "quit");
  e2e::Outcome r = play(s.text, "--seed 7");
  ASSERT_EQ(r.status, 0) << r.tail(3000);
  EXPECT_EQ(r.report["scene"]["current"], "hospital_reception");
  EXPECT_EQ(e2e::read_json(file("start.json"))["scene"]["previous"], "hospital_reception") << "in through the door";
  const e2e::Json thermometer = e2e::read_json(file("thermometer.json"));
  EXPECT_FALSE(e2e::node(thermometer, "power_bar_group").is_null()) << "the fever bar shows";
  const e2e::Json ear = e2e::read_json(file("ear.json"));
  EXPECT_EQ(shown(ear, "germ_").size(), germs.size()) << "one germ per ear-germ mark";
  const e2e::Json game = saved_game();
  EXPECT_TRUE(game["game"].value("sick", e2e::Json()).is_null()) << game["game"].dump();
  EXPECT_NEAR(game["stats"].value("health", 0.0), 100, 0.5) << "healed (and a moment of the reception's decay)";
  EXPECT_GT(game["game"].value("next_sick_time", 0.0), 0);
  EXPECT_GE(logged("hospital_minigame"), 1);
  EXPECT_GE(logged("hospital_minigame_finished"), 1);
  EXPECT_TRUE(e2e::log_lines(r.report, "ERROR").empty());
  EXPECT_EQ(e2e::missing_assets(r.report), std::vector<std::string>{});
}

// The laser burns a germ with the end of its beam, where the flash is drawn
// (98.8, 94.6 up-left of the finger): a finger that keeps that end on a
// wandering germ kills it, while its handle's end (93.5, 93.5 down-right of
// the finger), or the finger itself, kept on the germ does not.
TEST_F(HospitalFever, TheLasersBeamEndBurnsAGermItsHandleDoesNot) {
  save_game(kFeverish, {{"health", 40}});
  FeverScript p;
  p.at(90, "report " + file("probe.json"));
  p.at(1, "quit");
  e2e::Outcome first = play(p.text, "--seed 7");
  ASSERT_EQ(first.status, 0) << first.tail();
  const auto rashes = shown(e2e::read_json(file("probe.json")), "doc_rash");
  struct Try {
    const char* what;
    float dx, dy;
    bool burns;
  } tries[] = {{"the beam's end", 98.8f, 94.6f, true}, {"the handle's end", -93.5f, -93.5f, false},
               {"the finger", 0, 0, false}};
  for (const Try& t : tries) {
    SCOPED_TRACE(t.what);
    clear_home();
    save_game(kFeverish, {{"health", 40}});
    FeverScript s;
    s.at(90, "");
    s.to_the_ear(rashes, file("thermometer.json"));
    s.at(100, "touch began node laser");
    s.hold("germ_1", t.dx, t.dy, 160);
    s.at(1, "touch ended 400 300");
    s.at(60, "report " + file("after.json"));
    s.at(1, "quit");
    e2e::Outcome r = play(s.text, "--seed 7");
    ASSERT_EQ(r.status, 0) << r.tail(3000);
    const e2e::Json after = e2e::read_json(file("after.json"));
    const e2e::Json germ = e2e::node(after, "germ_1");
    ASSERT_TRUE(germ.is_object()) << "the ear view shows its germs";
    bool dead = false;
    for (const auto& n : after["nodes"])
      if (n.value("name", "") == "dead_germ") {
        // Its germ is the nearest listed node it hangs from.
        const auto& parent = after["nodes"][n["parent"].get<std::size_t>()];
        dead = dead || parent.value("name", "") == "germ_1";
      }
    EXPECT_EQ(dead, t.burns);
  }
}

// A child trying the tools in turn: the ice pack, then the still closed
// syrup, both before the thermometer; the pack is refused with the pet's
// shaken head and her "no" heard, the closed bottle takes no touch, and
// nothing else happens.
TEST_F(HospitalFever, ToolsTriedBeforeTheThermometerGetTheHeardNoOnlyForThePack) {
  save_game(kFeverish, {{"health", 40}});
  FeverScript s;
  s.at(90, "");
  for (const char* tool : {"ice", "syrup_bottle"}) {
    s.at(2, std::string("touch began node ") + tool);
    s.at(2, std::string("touch moved node ") + tool + " 0 -30");
    s.at(36, "report " + file(std::string(tool) + ".json"));
    s.at(1, std::string("touch ended node ") + tool + " 0 -30");
    s.at(60, "");
  }
  s.at(1, "quit");
  e2e::Outcome r = play(s.text, "--seed 7");
  ASSERT_EQ(r.status, 0) << r.tail(3000);
  for (const char* tool : {"ice", "syrup_bottle"}) {
    const e2e::Json at = e2e::read_json(file(std::string(tool) + ".json"));
    bool heard = false;
    for (auto& sound : at["sounds"]) heard = heard || sound.value("id", "").rfind("eating_no", 0) == 0;
    EXPECT_EQ(heard, std::string(tool) == "ice") << tool << ": " << at["sounds"].dump();
    EXPECT_TRUE(e2e::node(at, "power_bar_group").is_null()) << tool;
  }
  for (auto& line : e2e::log_lines(r.report, "ERROR")) ADD_FAILURE() << line;
}

TEST_F(HospitalFever, AQuitHalfwayKeepsTheFever) {
  save_game(kFeverish, {{"health", 40}});
  FeverScript s;
  s.at(90, "touch began node thermometer");
  s.hold("mouth", 19.1f, 44.1f, 20);
  s.at(1, "touch ended node mouth 19.1 44.1");
  s.at(60, "key back");
  s.at(40, "tap-node confirm_button");
  s.at(10, "wait-scene hospital_reception 300");
  s.at(30, "quit");
  e2e::Outcome r = play(s.text, "--seed 7");
  ASSERT_EQ(r.status, 0) << r.tail(3000);
  EXPECT_EQ(r.report["scene"]["current"], "hospital_reception");
  const e2e::Json game = saved_game();
  EXPECT_EQ(game["game"].value("sick", e2e::Json()).value("name", ""), "fever") << game["game"].dump();
  EXPECT_GE(logged("hospital_minigame_exited"), 1);
  EXPECT_EQ(logged("hospital_minigame_finished"), 0);
}

}  // namespace
