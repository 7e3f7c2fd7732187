// The dentist as a player finds it: from the town to the reception and in
// through the dentist's door, every tool combed over the pet's mouth until
// the teeth are clean, the tick and the finished dialog back to the
// reception, and the back key out to the town; the mouthwash aimed by the
// tip of its drawn nozzle.
#include <cmath>
#include <ctime>
#include <fstream>
#include <map>

#include "tests/e2e/spa_play.hpp"

namespace {

using Json = nlohmann::json;
using spa_play::centre;
using spa_play::P;

// Where each tool is taken: near its top, so that its working point reaches
// the mouth with the finger still on the screen.
const std::map<std::string, P> kGrab = {{"toothbrush", {309, 120}}, {"picker", {340, 120}}, {"whitener", {433, 165}},
                                        {"tounge_scratcher", {409, 279}}, {"mouthwash", {426, 30}}};
const char* const kKinds[][2] = {{"toothbrush", "toothbrush"}, {"picker", "picker"}, {"whitener", "whitener"},
                                 {"tounge_scratcher", "scratcher"}, {"mouthwash", "mouthwash"}};

class SpaDentist : public spa_play::Visit {};

TEST_F(SpaDentist, FromTheTownEveryTargetIsCleanedAndTheTickLeadsBackToTheReception) {
  save_in_town(2);  // today's task: brush the teeth

  // Where the tools work once taken: one short run with each tool held still.
  for (auto& [key, kind] : kKinds) {
    (void)kind;
    at = 150;
    touch("began", kGrab.at(key));
    at += 30;
    touch("moved", {240, 160});
    at += 2;
    line("report " + file(std::string("cal_") + key + ".json"));
    at += 1;
    touch("ended", {240, 160});
    at += 10;
    line("quit");
    e2e::Outcome c = play(script, "--scene spa_dentist --seed 3");
    script.clear();
    ASSERT_EQ(c.status, 0) << c.tail();
  }
  std::map<std::string, P> delta;
  const Json cal = e2e::read_json(file("cal_whitener.json"));
  for (auto& [key, kind] : kKinds) {
    const Json r = e2e::read_json(file(std::string("cal_") + key + ".json"));
    const Json ap = e2e::node(r, std::string("action_point_") + kind);
    ASSERT_TRUE(ap.is_object()) << key;
    const P a = centre(ap);
    delta[key] = {a.x - 240, a.y - 160};
  }
  // The mouth, from the picture of tooth d3 (at (-20, 15) of the jaw, in skeleton units).
  const Json d3 = e2e::node(cal, "d_d3_white");
  ASSERT_TRUE(d3.is_object());
  const P base = centre(d3);
  auto jaw = [&](float x, float y) { return P{base.x + (x + 20) * 0.25f, base.y - (y - 15) * 0.25f}; };
  std::map<std::string, P> tooth;
  for (int i = 0; i < 6; ++i) tooth["d" + std::to_string(i + 1)] = jaw(-100.f + 40 * i, 15);
  for (int i = 0; i < 4; ++i) tooth["dd" + std::to_string(i + 1)] = jaw(-60.f + 40 * i, -35);

  const std::string done = file("done.json"), back = file("back.json"), town = file("town.json");
  to_dentist();
  line("report " + file("entered.json"));
  // Each tool: taken, its action point brought to each spot and moved there in small steps.
  auto comb = [&](const std::string& key, const std::vector<P>& spots, int moves, float dx, float dy, bool sweep) {
    ++at;
    touch("began", kGrab.at(key));
    at += 30;
    for (const P& s : spots)
      for (int i = 0; i < moves; ++i) {
        P f{s.x - delta[key].x, s.y - delta[key].y};
        if (sweep) f = {f.x + dx * i, f.y + dy * i};
        else f = {f.x + (i % 2 ? dx : -dx), f.y + (i % 2 ? dy : -dy)};
        ++at;
        touch("moved", f);
      }
    ++at;
    touch("ended", {240, 160});
    at += 120;
  };
  const char* const teeth[] = {"d1", "d2", "d3", "d4", "d5", "d6", "dd1", "dd2", "dd3", "dd4"};
  const float offsets[][2] = {{2, 8}, {0, 8}, {2, 8}, {2, 9}, {-2, 8}, {3, 8}, {-1, -4}, {0, -4}, {-1, -5}, {0, -5}};
  std::vector<P> targets;
  for (int i = 0; i < 10; ++i) targets.push_back({tooth[teeth[i]].x + offsets[i][0], tooth[teeth[i]].y + offsets[i][1]});
  comb("toothbrush", targets, 46, 0.5f, 0, false);
  // Brushing the clean teeth completed today's task: its reward popup is closed first.
  line("report " + file("brushed.json"));
  ++at;
  line("tap-node exit_button");
  at += 60;
  comb("whitener", targets, 46, 0.5f, 0, false);
  comb("tounge_scratcher", {{jaw(0, -80).x, jaw(0, -80).y - 20}}, 190, 0.5f, 0, false);
  comb("mouthwash", {jaw(0, -20)}, 190, 1, 0, false);
  // The stains: scraped downwards on the upper teeth, upwards on the lower ones, each along lines 2 apart across its width and beyond.
  std::vector<P> down, up;
  for (float x : {-80.f, -40.f, 0.f, 40.f, 80.f}) {
    const P c = jaw(x, 15);
    for (int dx = -10; dx <= 10; dx += 2) down.push_back({c.x + static_cast<float>(dx), c.y - 4});
  }
  for (float x : {-40.f, 0.f, 40.f}) {
    const P c = jaw(x, -35);
    for (int dx = -10; dx <= 10; dx += 2) up.push_back({c.x + static_cast<float>(dx), c.y + 4});
  }
  line("report " + file("before_pick.json"));
  comb("picker", down, 16, 0, 1, true);
  comb("picker", up, 16, 0, -1, true);
  line("report " + done);
  at += 2;
  line("tap-node finish_button");
  at += 60;
  line("tap-node home_button");
  back_to_town(200, back, town);
  e2e::Outcome r = play(script, "--seed 3");
  std::string left;  // popups over the picker and the targets still shown when the tick was looked for
  {
    const Json bp = e2e::read_json(file("before_pick.json"));
    for (const auto& n : bp["nodes"])
      if (n.value("name", "").find("popup") != std::string::npos || n.value("name", "").find("dialog") != std::string::npos)
        left += "[" + n.value("name", "") + "] ";
    const Json dd = e2e::read_json(done);
    for (const auto& n : dd["nodes"]) {
      const std::string nm = n.value("name", "");
      if ((nm.find("_yellow") != std::string::npos || nm.find("_dirt") != std::string::npos || nm.find("d_stain") == 0 ||
           nm.find("tongue") != std::string::npos || nm.find("bad_breath") != std::string::npos) && n.value("alpha", 0.f) > 0.1f)
        left += nm + "@" + std::to_string(n.value("x", 0.f)) + "," + std::to_string(n.value("y", 0.f)) + "a" + std::to_string(n.value("alpha", 0.f)) + " ";
    }
  }
  ASSERT_EQ(r.status, 0) << r.tail() << "\nleft: " << left;

  const Json brushed = e2e::read_json(file("brushed.json"));
  EXPECT_TRUE(e2e::node(brushed, "challenge_reward_popup").is_object()) << "the teeth_brush task was completed";
  const Json in = e2e::read_json(file("entered.json"));
  EXPECT_EQ(in["scene"]["current"], "spa_dentist");
  const Json d = e2e::read_json(done);
  const Json tick = e2e::node(d, "finish_button");
  ASSERT_TRUE(tick.is_object()) << "the treatment was finished: the tick shows; left: " << left;
  EXPECT_GT(e2e::stat(d, "fun"), 30) << "the needs moved at the spa's rates";
  const Json b = e2e::read_json(back);
  EXPECT_EQ(b["scene"]["current"], "spa_reception");
  EXPECT_EQ(b["scene"]["previous"], "spa_dentist");
  EXPECT_TRUE(e2e::node(b, "cat").is_object());
  const Json t = e2e::read_json(town);
  EXPECT_EQ(t["scene"]["current"], "home_zorarerar");
  EXPECT_TRUE(e2e::log_lines(t, "ERROR").empty()) << t["log"].dump();
  EXPECT_EQ(e2e::missing_assets(t), std::vector<std::string>{});
  // The way back from the dentist is no new visit of the spa.
  int reception = 0;
  std::ifstream journal(file("documents/analytics.jsonl"));
  for (std::string l; std::getline(journal, l);)
    reception += l.find("spa_visited") != std::string::npos && l.find("Reception") != std::string::npos;
  EXPECT_EQ(reception, 1);
  const Json after = e2e::read_json(file("documents/lib_challenge_data.json"));
  EXPECT_EQ(after["progress"], 1) << after.dump();
}

}  // namespace

namespace {

// The mouthwash as a player aims it: the tip of its nozzle found in its
// picture while it is held, a finger that brings that drawn tip onto the
// bad breath sprays the breath away.
TEST_F(SpaDentist, TheMouthwashsDrawnNozzleOnTheBadBreathClearsIt) {
  auto held_at = [&] {
    at = 150;
    touch("began", kGrab.at("mouthwash"));
    for (int i = 0; i < 30; ++i) {
      ++at;
      touch("moved", {300.f + static_cast<float>(i % 2), 150});
    }
  };
  held_at();
  ++at;
  line("report " + file("held.json"));
  ++at;
  line("quit");
  ASSERT_EQ(play(script, "--scene spa_dentist --seed 1").status, 0);
  script.clear();
  const Json held = e2e::read_json(file("held.json"));
  // The bottle's picture (101 wide) is the held tool's left and top edge; its nozzle ends
  // 4.5 in from that left edge, 19 below the top.
  const Json mw = e2e::node(held, "mouthwash");
  ASSERT_TRUE(mw.is_object());
  const P tip{mw.value("x", 0.f) + 4.5f * mw.value("width", 0.f) / 101, mw.value("y", 0.f) + 19};
  const Json breath = e2e::node(held, "bad_breath_cloud");
  ASSERT_TRUE(breath.is_object()) << "this seed's visit has bad breath";
  const P b = centre(breath);
  clear_home();
  held_at();
  // The finger stays as far from the drawn tip as it was, the tip on the breath.
  const P f{301 + b.x - tip.x, 150 + b.y - tip.y};
  for (int i = 0; i < 150; ++i) {
    ++at;
    touch("moved", {f.x + static_cast<float>(i % 2), f.y});
  }
  ++at;
  line("report " + file("sprayed.json"));
  ++at;
  line("quit");
  e2e::Outcome r = play(script, "--scene spa_dentist --seed 1");
  ASSERT_EQ(r.status, 0) << r.tail();
  const Json sprayed = e2e::read_json(file("sprayed.json"));
  const Json after = e2e::node(sprayed, "bad_breath_cloud");
  EXPECT_TRUE(!after.is_object() || after.value("alpha", 1.f) < 0.5f) << "the breath was sprayed: " << after.dump();
  EXPECT_TRUE(e2e::log_lines(r.report, "ERROR").empty()) << r.report["log"].dump();
}

}  // namespace
