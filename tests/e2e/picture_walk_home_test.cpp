// The home and the town walked as a player walks them, from a new game's
// tutorial on: every room with what can be touched in it touched, edit mode in
// each room through every furniture variant, what the rooms open, cook and
// play, and the town turned all the way round. No picture on the way may be a labelled placeholder; a case that
// meets one lists every such file with the stage of the walk that showed it.
#include <algorithm>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/fs/fs.hpp"
#include "tests/e2e/cooking_scripts.hpp"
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
      for (const std::string& id : e2e::missing_sound_names(report))
        if (seen.insert("sound " + id).second) missing["sound " + id].insert(where);
    };
    for (std::size_t i = 0; i < w.stages().size(); ++i)
      file_under(e2e::read_json(file("stage" + std::to_string(i) + ".json")), w.stages()[i]);
    file_under(r.report, "the end of the walk");
    EXPECT_EQ(e2e::missing_sounds(r.output), 0) << r.tail(600);
  }

  void expect_every_picture_drawn() {
    EXPECT_TRUE(missing.empty()) << missing.size() << " pictures and sounds are missing:" << e2e::missing_list(missing);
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

// What the rooms open and what the kitchen and the town cook, as a player
// gets to them: a hungry pet fed from the fridge and a food baked in the
// oven, bread and jelly made, a meal grilled in the town and eaten, the
// Christmas tree decorated, paws washed at the sink, a picture painted and
// every instrument of the music room played. Each is its own run.
TEST_F(PictureWalkHome, WhatTheRoomsOpenCookAndPlay) {
  const Json hungry = {{"food", 20}, {"wc", 50}, {"health", 90}};
  const Json kitchen = {{"tutorial_mode", false}, {"room", "home_kitchen"}, {"kitchen_visited", true}};
  struct Run {
    Json game;
    Json rooms;  // furniture chosen in the saved rooms
    std::string args;
    void (*steps)(Walk&);
  };
  const Run runs[] = {
      {kitchen, nullptr, "",
       [](Walk& w) {
         w.then("wait-scene home_kitchen 900", 30).stage("the kitchen's fridge and oven");
         w.tap("fridge", 40).then("drag 155 247 255 215 20", 80);  // a food to the pet's mouth
         w.then("drag 155 247 45 210 20", 230);                   // one into the oven, baked
         w.then("tap 45 180", 30).then("drag 45 215 274 207 15", 60);  // the oven opened, the food taken and eaten
       }},
      {kitchen, nullptr, "",
       [](Walk& w) {
         w.then("wait-scene home_kitchen 900", 20).stage("the kitchen's bread");
         w.then("tap 300 100", 40).then("drag 275 110 240 256 12", 1).then("wait-node cooking_home 300", 100);
         w.block(e2e::bread_steps(0), 1600);  // the overlay closes by itself with the dough made
       }},
      {kitchen, nullptr, "",
       [](Walk& w) {
         w.then("wait-scene home_kitchen 900", 20).stage("the kitchen's jelly");
         w.then("tap 300 100", 40).then("drag 325 110 240 256 12", 1).then("wait-node cooking_home 300", 100);
         w.block(e2e::jelly_steps(0), 1630).tap("cooking_arrow", 250);
       }},
      {{{"tutorial_mode", false}, {"room", "home_zorarerar"}}, nullptr,
       "--url 'pomsi://open?scene=world&action=hint&zoom_item=grill&zoom_x=-8'",
       [](Walk& w) {
         w.then("wait-scene home_zorarerar 900", 20).stage("the town's grill").tap("grill", 1);
         w.then("wait-scene baking_scene_grill 120", 110).block(e2e::grill_steps(0), 1870);
         w.then("drag 160 165 214 210 20", 90);  // the meal to the mouth of the pet, which faces the grill
       }},
      {{{"tutorial_mode", false}, {"room", "home_livingroom"}}, {{"livingroom", {{"bookshelf", 11}}}}, "",
       [](Walk& w) {
         w.then("wait-scene home_livingroom 900", 20).stage("the Christmas tree").tap("christmas_tree", 1);
         w.then("wait-scene christmas_tree 120", 40);
         // A ball, a light and a candy pulled off their columns onto the tree.
         for (const char* drag : {"340 30 184 200 20", "402 36 200 150 20", "452 27 170 230 20"})
           w.then(std::string("drag ") + drag, 60);
         w.tap("lights_toggle", 40).then("touch began node lights_mode_2*", 1).then("touch ended node lights_mode_2*", 40);
         w.tap("flip_toggle", 40).tap("tree_home", 1).then("wait-scene home_livingroom 120", 60);
       }},
      {{{"tutorial_mode", false}, {"room", "home_bathroom"}}, nullptr, "",
       [](Walk& w) {
         w.then("wait-scene home_bathroom 900", 20).stage("the sink").tap("bathroom_sink", 1);
         w.then("wait-scene sink_scene 120", 20).then("tap 240 59", 10);  // the tap turned on
         // Both paws under the water.
         w.then("touch began 140 250 1", 0).then("touch began 340 250 2", 2);
         w.then("touch moved 180 250 1", 0).then("touch moved 300 250 2", 2);
         w.then("touch moved 215 250 1", 0).then("touch moved 265 250 2", 256);
         w.then("touch ended 215 250 1", 0).then("touch ended 265 250 2", 20);
         w.tap("sink_plug", 50).then("key back", 1).then("wait-scene home_bathroom 120", 60);
       }},
      {{{"tutorial_mode", false}, {"room", "home_bathroom"}}, nullptr, "",
       [](Walk& w) {
         // The pet let go over the closed lid: a hint hand taps the lid, with its click.
         w.then("wait-scene home_bathroom 900", 20).stage("the hint hand on the toilet's lid");
         w.then("touch began node cat", 20).then("touch moved 150 150", 5).then("touch moved 95 140", 10);
         w.then("touch moved 92 140", 1).then("touch ended 92 140", 240);
       }},
      {{{"tutorial_mode", false}, {"room", "home_art_room"}, {"art_room_lamp_on", 1}}, nullptr, "",
       [](Walk& w) {
         w.then("wait-scene home_art_room 900", 20).stage("the easel").tap("easel_canvas", 1);
         w.then("wait-scene home_gallery_drawing 120", 30);
         w.then("drag 200 150 300 200 10", 20).then("drag 180 220 320 120 10", 20);  // two strokes
         w.tap("stickers_toggle", 80).then("drag 426 77 250 160 12", 30);            // a sticker
         w.tap("drawing_home", 1).then("wait-scene home_art_room 120", 40);
         w.stage("the music room").tap("piano_body", 1).then("wait-scene music_room 120", 40);
         for (const char* instrument : {"switch_drums", "switch_bass", "switch_flute", "switch_piano"})
           w.tap(instrument, 40).then("tap 200 250", 20).then("tap 280 250", 40);
         w.tap("music_home", 1).then("wait-scene home_art_room 120", 40);
       }},
  };
  for (const Run& run : runs) {
    clear_home();
    record_patch = run.rooms.is_null() ? Json::object() : Json{{"rooms", run.rooms}};
    save_game(run.game, hungry);
    Walk w(home.string());
    run.steps(w);
    SCOPED_TRACE(w.stages().front());
    walk(w, "--seed 5 " + run.args);
  }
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
  // Seen at the shore: let go over the water, the boat settles clear of it.
  sea.then("touch ended 400 250", 10).stage("at the shore").then("drag 240 185 300 130 20", 190);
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
