// The home and the town walked as a player walks them, from a new game's
// tutorial on: every room with what can be touched in it touched, edit mode in
// each room through every furniture variant, and the town turned all the way
// round. No picture on the way may be a labelled placeholder; a case that
// meets one lists every such file with the stage of the walk that showed it.
#include <algorithm>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/fs/fs.hpp"
#include "tests/e2e/e2e.hpp"

namespace {

using Json = e2e::Json;

// A walk written as a player's steps on the harness's self-counting script,
// each step a number of frames after the one before, in stages: the run
// reports at the end of each stage.
class Walk {
 public:
  // Stage reports go into `folder`.
  explicit Walk(std::string folder) : folder_(std::move(folder)) {}
  // `verb` now, the next step `gap` frames later.
  Walk& then(const std::string& verb, int gap = 30) {
    script_.at(gap_, verb);
    gap_ = gap;
    return *this;
  }
  // A tap on the named node, as a finger lifts where it went down.
  Walk& tap(const std::string& node, int gap = 30) { return then("tap-node " + node, gap); }
  // The same `dy` points below the node's centre.
  Walk& tap_below(const std::string& node, int dy, int gap = 30) {
    const std::string at = node + " 0 " + std::to_string(dy);
    return then("touch began node " + at, 1).then("touch ended node " + at, gap - 1);
  }
  // Steps whose frames count from 0 (the cooking helpers' form), played from
  // here; the walk goes on `length` frames later.
  Walk& block(const std::string& steps, int length) {
    script_.at(gap_, "");
    std::istringstream in(steps);
    for (std::string line; std::getline(in, line);) {
      std::istringstream words(line);
      std::string at, rest;
      long frame = 0;
      if (!(words >> at >> frame) || at != "at") continue;
      std::getline(words, rest);
      script_.text += "at " + std::to_string(script_.frame + frame) + rest + "\n";
    }
    gap_ = length;
    return *this;
  }
  Walk& stage(const std::string& name) {
    end_stage();
    stages_.push_back(name);
    return *this;
  }
  // The script with a report at the end of each stage and a quit.
  std::string script() {
    end_stage();
    e2e::Script s = script_;
    s.at(gap_ + 10, "quit");
    return s.text;
  }
  const std::vector<std::string>& stages() const { return stages_; }

 private:
  void end_stage() {
    if (stages_.size() > reported_) {
      then("report " + folder_ + "/stage" + std::to_string(reported_) + ".json", 5);
      reported_ = stages_.size();
    }
  }
  e2e::Script script_;
  int gap_ = 0;
  std::string folder_;
  std::vector<std::string> stages_;
  std::size_t reported_ = 0;
};

// The furnishing table: each slot's variants.
Json furnishing_table() {
  return e2e::read_json(
      (platform::fs::root(platform::fs::Folder::Resource) / "data/home_lib_inventory_def.json").string());
}

// The most variants any slot has: stepping a slot's arrow that often shows
// each of its variants at least once.
int most_variants() {
  std::size_t most = 0;
  const Json table = furnishing_table();
  if (table.is_object())
    for (const auto& [slot, variants] : table.items())
      if (variants.is_array()) most = std::max(most, variants.size());
  return static_cast<int>(most);
}

// Where to tap each edit stick a report shows, one point per stick: at its
// lower end, clear of the shop bar's tabs that may hang over a stick's top.
std::vector<std::pair<int, int>> stick_points(const Json& report) {
  std::vector<std::pair<int, int>> out;
  if (!report.is_object() || !report.contains("nodes")) return out;
  for (const auto& n : report["nodes"]) {
    if (n.value("name", "") != "button_edit") continue;
    const std::pair<int, int> c{static_cast<int>(n.value("x", 0.0) + n.value("width", 0.0) / 2),
                                static_cast<int>(n.value("y", 0.0) + n.value("height", 0.0) - 5)};
    if (std::find(out.begin(), out.end(), c) == out.end()) out.push_back(c);
  }
  return out;
}

// The rooms in the order the HUD's next arrow leads through them from the
// kitchen, with what a player touches in each (a name twice: touched twice).
struct Room {
  const char* scene;
  std::vector<std::string> touched;
  // What opens a screen of its own (and that screen), closed by the back key.
  std::vector<std::pair<std::string, std::string>> opens = {};
};
const std::vector<Room> kRooms = {
    {"home_livingroom",
     {"light_switch", "light_switch", "cover_touch", "curtain", "painting", "bookshelf", "camera", "wool", "sofa",
      "pillow_left", "pillow_right", "radio", "radio", "fishbowl", "fish", "carpet", "floor"},
     {{"wof_toy", "wheel_of_fortune"}}},
    {"home_bedroom",
     {"lamp", "lamp", "cover_touch", "curtain", "painting", "lamp_drawer", "wardrobe", "toy_shelf", "toy_2", "toy_3",
      "toy_4", "toy_5", "toy_6", "toy_7", "toy_8", "bed", "blanket", "toy", "clock", "books", "carpet", "floor"},
     {{"bag", "shop_wardrobe"}}},
    {"home_art_room",
     {"light_switch", "light_switch", "cover_touch", "curtain_right", "tool_1", "tool_2", "tool_3", "tool_4",
      "tool_5", "bg_book", "bg_headset", "carpet", "floor"},
     {{"easel_canvas", "home_gallery_drawing"}, {"piano_body", "music_room"}}},
    {"home_zorarerar", {}},
    {"home_bathroom",
     {"light_switch", "light_switch", "med_cabinet", "med_cabinet", "bubbles_bottle", "toilet_paper",
      "bathroom_mirror", "bathroom_brush", "bath", "shower_head", "bathroom_sponge", "bathroom_towel", "toilet",
      "toilet_brush", "floor"},
     {{"bathroom_sink", "sink_scene"}}},
    {"home_kitchen",
     {"light_switch", "light_switch", "fridge", "fridge", "oven", "sink", "sink", "drawer_left", "drawer_right",
      "upper_drawer", "upper_drawer", "tool_1", "tool_2", "tool_3", "tool_4", "tool_5", "pot_1", "pot_2", "teapot",
      "bin", "fridge_note", "carpet", "floor"}},
};

}  // namespace

class PictureWalkHome : public e2e::Case {
 protected:
  // Each picture drawn as a placeholder, with the stages that showed it.
  std::map<std::string, std::set<std::string>> missing;

  // Plays the walk and files every placeholder under the first stage that
  // reported it. The run must get through its whole script.
  void walk(Walk& w, const std::string& args = "") {
    const std::string script = w.script();
    const e2e::Outcome r = play(script, args);
    ASSERT_EQ(r.status, 0) << r.tail();
    std::set<std::string> seen;
    auto file_under = [&](const Json& report, const std::string& where) {
      for (const std::string& f : e2e::missing_pictures(report))
        if (seen.insert(f).second) missing[f].insert(where);
    };
    for (std::size_t i = 0; i < w.stages().size(); ++i)
      file_under(e2e::read_json(file("stage" + std::to_string(i) + ".json")), w.stages()[i]);
    file_under(r.report, "the end of the walk");
    EXPECT_EQ(e2e::missing_sounds(r.output), 0) << r.tail(600);
  }

  void expect_every_picture_drawn() {
    std::ostringstream list;
    for (const auto& [picture, where] : missing) {
      list << "\n  " << picture << " (";
      const char* sep = "";
      for (const auto& w : where) list << sep << w, sep = "; ";
      list << ")";
    }
    EXPECT_TRUE(missing.empty()) << missing.size() << " pictures are missing:" << list.str();
  }
};

// A new game: the welcome, the tutorial's pages, the daily gift, then each
// room by the HUD's arrow with everything in it touched, and the screens the
// rooms open (the wheel, the wardrobe, the easel, the music room, the sink)
// opened and closed.
TEST_F(PictureWalkHome, ANewGamesTutorialAndEveryRoomWithItsThingsTouched) {
  daily_gift_collected = false;
  Walk w(home.string());
  w.stage("the welcome and the tutorial")
      .then("wait-scene home_livingroom 900", 60)
      .tap("accept_button", 50);
  for (int page = 0; page < 4; ++page) w.tap("arrow_right", 90);
  w.tap("button_done", 120).stage("the daily gift").then("wait-node collect_button 900", 30);
  // The gift box opens and its prizes fly to the counters before the dialog goes.
  w.tap("collect_button", 420);
  for (const Room& room : kRooms) {
    w.stage(room.scene).tap("button_next", 10).then("wait-scene " + std::string(room.scene) + " 300", 60);
    for (const auto& [thing, screen] : room.opens)
      w.tap(thing, 10)
          .then("wait-scene " + screen + " 300", 150)
          .then("key back", 40)
          .then("wait-scene " + std::string(room.scene) + " 600", 60);
    for (const std::string& thing : room.touched) w.tap(thing, 40);
  }
  walk(w, "--seed 5");
  expect_every_picture_drawn();
}

// Edit mode in every room and the town: each stick opened in turn and its
// arrow stepped through all the slot's variants, the seasonal ones too.
TEST_F(PictureWalkHome, EditModeInEveryRoomThroughEveryFurnitureVariant) {
  const int steps = most_variants();
  ASSERT_GT(steps, 1) << "the furnishing table lists the variants";
  for (const char* room : {"home_kitchen", "home_bedroom", "home_art_room", "home_bathroom", "home_livingroom",
                           "home_zorarerar"}) {
    SCOPED_TRACE(room);
    clear_home();
    const e2e::AssetsOverride packs(home, {{"item_packs", {{"christmas", true}, {"halloween", true}, {"birthday", true}}}});
    // A high level, so no stick is hidden behind a level gate.
    save_game({{"tutorial_mode", false}, {"room", room}, {"kitchen_visited", true}}, {{"level", 100}});
    const std::string sticks = file("sticks.json");
    const e2e::Outcome first = play("at 0 wait-scene " + std::string(room) + " 900\n"
                                    "at 30 tap-node button_shop\n"
                                    "at 130 report " + sticks + "\n"
                                    "at 140 quit\n");
    ASSERT_EQ(first.status, 0) << first.tail();
    const auto points = stick_points(e2e::read_json(sticks));
    ASSERT_FALSE(points.empty()) << "edit mode shows the sticks";
    Walk w(home.string());
    w.then("wait-scene " + std::string(room) + " 900", 30);
    for (const auto& [x, y] : points) {
      w.stage(std::string(room) + ": the stick at " + std::to_string(x) + "," + std::to_string(y));
      w.tap("button_shop", 160).then("tap " + std::to_string(x) + " " + std::to_string(y), 40);
      // Low on the arrow: a stick high on the wall opens its bar half under
      // the shop bar's tabs.
      for (int i = 0; i < steps; ++i) w.tap_below("arrow_r", 8, 12);
      w.tap("button_close", 60);
    }
    walk(w, "--seed 5");
    if (HasFailure()) return;
  }
  expect_every_picture_drawn();
}

// The town turned all the way round: running one way over the land to the
// far shore, then the other way to the sea and across it in the boat. Every
// place of the circle comes into view.
TEST_F(PictureWalkHome, TheTownTurnedAllTheWayRound) {
  save_game({{"tutorial_mode", false}, {"room", "home_zorarerar"}});
  std::set<std::string> shown;
  auto note_shown = [&](const Walk& w) {
    for (std::size_t i = 0; i < w.stages().size(); ++i) {
      const Json r = e2e::read_json(file("stage" + std::to_string(i) + ".json"));
      if (r.contains("nodes"))
        for (const auto& n : r["nodes"]) shown.insert(n.value("name", ""));
    }
  };
  // A second touch soon after the first runs; held, the pet runs on until
  // the sea stops it.
  Walk land(home.string());
  land.then("wait-scene home_zorarerar 900", 30).stage("the town as it opens");
  land.then("touch began 40 250", 4).then("touch ended 40 250", 6);
  land.then("touch began 40 250", 100);
  for (int i = 0; i < 24; ++i) land.stage("the land, running left (" + std::to_string(i) + ")").then("touch moved 40 250", 100);
  land.then("touch ended 40 250", 30);
  walk(land, "--seed 7");
  note_shown(land);

  clear_home();
  save_game({{"tutorial_mode", false}, {"room", "home_zorarerar"}});
  Walk sea(home.string());
  sea.then("wait-scene home_zorarerar 900", 10).stage("to the sea").then("touch began 400 250", 990);
  sea.then("touch ended 400 250", 10).then("drag 240 185 300 130 20", 190);
  sea.stage("into the boat").then("touch began 440 250", 100);
  for (int i = 0; i < 30; ++i) sea.stage("across the sea (" + std::to_string(i) + ")").then("touch moved 440 250", 100);
  sea.then("touch ended 440 250", 30);
  walk(sea, "--seed 7");
  note_shown(sea);

  for (const char* place : {"pomsi_home", "pomsi_mobile", "friend_sign", "spa", "hairdresser", "hairdresser_sign",
                            "hospital", "sea_rocks1", "island", "grill", "statue", "tnt", "launchpad", "lake",
                            "basket", "goal", "cow", "block_blast", "ballsort", "circus", "cheese_tower", "rat_house",
                            "bank", "jazz_club", "shop_clothes", "daily_challenge", "pomsi_garden", "pomsi_orchard_1",
                            "pomsi_orchard_2", "pomsi_bush_1", "pomsi_bush_2", "neighbour_22", "neighbour_30"})
    EXPECT_TRUE(shown.count(place)) << place << " never came into view";
  expect_every_picture_drawn();
}
