// Every scene the running game registers starts with --scene NAME on a fresh
// home and takes a few seconds of play, taps in the middle of the screen, a
// time away and the back key, and a paused round is left, without a crash or
// an error escaping into the error reports.
#include <algorithm>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/e2e/e2e.hpp"
#include "tests/e2e/scene_list.hpp"

namespace {

using e2e::SceneCase;
using e2e::find_case;
using e2e::kScenes;
using e2e::registered_names;

// The error reports a run sent (each escaped error is one), as the analytics
// stand-in journals them.
std::vector<std::string> error_reports(const std::string& journal) {
  std::vector<std::string> out;
  std::ifstream in(journal);
  for (std::string line; std::getline(in, line);) {
    const e2e::Json entry = e2e::Json::parse(line, nullptr, false);
    if (entry.is_object() && entry.value("op", "") == "error") out.push_back(entry.value("name", line));
  }
  return out;
}

}  // namespace

class EveryScene : public e2e::Case {};

TEST_F(EveryScene, StartsByNameAndIsPlayedAndLeftWithoutAnError) {
  const e2e::Outcome listing = run("--headless --null-renderer --scene no_such_scene");
  EXPECT_EQ(listing.status, 2);
  const std::vector<std::string> names = registered_names(listing.output);
  ASSERT_FALSE(names.empty()) << listing.tail();
  for (const auto& c : kScenes)
    EXPECT_NE(std::find(names.begin(), names.end(), c.name), names.end()) << c.name << " is not registered";

  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    clear_home();
    const SceneCase* c = find_case(name);
    const std::string shown = c && c->lands_in ? c->lands_in : name;
    const std::string mid = file("mid.json");
    // A few seconds of play with two taps, a minute away from the game, the
    // back key.
    const e2e::Outcome r = play("at 0 wait-scene " + shown + " 900\n"
                                "at 60 tap 240 160\n"
                                "at 120 tap 240 160\n"
                                "at 150 suspend\n"
                                "at 151 clock +60\n"
                                "at 152 resume\n"
                                "at 180 report " + mid + "\n"
                                "at 181 key back\n"
                                "at 240 quit\n",
                                "--scene " + name);
    EXPECT_EQ(r.status, 0) << r.tail();
    EXPECT_EQ(e2e::missing_sounds(r.output), 0) << "every sound it played has its file: " << r.tail(600);
    EXPECT_TRUE(r.report.is_object()) << "no report";
    const e2e::Json seen = e2e::read_json(mid);
    const e2e::Json scene = seen.is_object() ? seen.value("scene", e2e::Json::object()) : e2e::Json::object();
    if (c && c->over) {
      EXPECT_EQ(scene.value("current", ""), c->over) << scene.dump();
      EXPECT_EQ(scene.value("overlay", ""), name) << scene.dump();
    } else {
      EXPECT_EQ(scene.value("current", ""), shown) << scene.dump();
    }
    if (shown != name) { EXPECT_EQ(scene.value("previous", ""), name) << scene.dump(); }
    for (const auto& e : error_reports(file("documents/analytics.jsonl"))) ADD_FAILURE() << "an error escaped:" << e;

    if (!c || !c->left_from_pause) continue;
    clear_home();
    const e2e::Outcome left = play("at 0 wait-scene " + name + " 900\n"
                                   "at 90 key back\n"
                                   "at 110 tap-node pause_confirm_quit\n"
                                   "at 200 tap-node over_home\n"
                                   "at 201 wait-scene minigame_choose_menu 300\n"
                                   "at 230 quit\n",
                                   "--scene " + name);
    EXPECT_EQ(left.status, 0) << "leaving: " << left.tail();
    for (const auto& e : error_reports(file("documents/analytics.jsonl")))
      ADD_FAILURE() << "an error escaped on leaving:" << e;
  }
}

TEST_F(EveryScene, DrawsEveryPictureItNames) {
  // The engine's demonstration names this file so that it shows the placeholder.
  const std::set<std::string> absent_on_purpose = {"images/demo/missing_cat.png"};
  const std::vector<std::string> names = registered_names(run("--headless --null-renderer --scene no_such_scene").output);
  ASSERT_FALSE(names.empty());
  std::map<std::string, std::set<std::string>> missing;  // file -> the screens that asked for it
  for (const std::string& name : names) {
    clear_home();
    const SceneCase* c = find_case(name);
    const std::string shown = c && c->lands_in ? c->lands_in : name;
    const e2e::Outcome r = play("at 0 wait-scene " + shown + " 900\n"
                                "at 240 quit\n",
                                "--scene " + name);
    EXPECT_EQ(r.status, 0) << name << ": " << r.tail();
    EXPECT_TRUE(r.report.is_object()) << name << ": no report";
    for (const std::string& f : e2e::missing_pictures(r.report))
      if (!absent_on_purpose.count(f)) missing[f].insert(name);
  }
  EXPECT_TRUE(missing.empty()) << missing.size() << " pictures are missing:" << e2e::missing_list(missing);
}
