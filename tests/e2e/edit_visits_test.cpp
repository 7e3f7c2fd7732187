// Furniture edit mode, the wheel toy and the gift box, a friend visit and the
// potion gate, as a player meets them from the saved room.
#include <ctime>
#include <fstream>

#include "tests/e2e/e2e.hpp"

namespace {

using Json = nlohmann::json;

// Each case here writes a saved game, plays a timed script through the game binary, and checks
// that the run ended with status 0 before it looks at any result. The evidence comes from three
// places: JSON reports the script writes at chosen moments, the report of the finished run in the
// outcome, and the saved game on disk. Reports taken before and after a step are compared, so the
// order and spacing of the script's steps are part of what is checked. The class adds only the
// setup for a ready video, which has to be in place before the run starts.
class EditAndVisits : public e2e::Case {
 protected:
  void videos_ready() {
    // The folder is made first because an ofstream creates no directories and would fail here
    // without a word.
    std::filesystem::create_directories(home / "documents");
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before a run can read it.
    std::ofstream(home / "documents" / "lib_ads.json") << R"({"video_ready": true, "video_end": "rewarded"})";
  }
};

// A link to the furniture shop opened while a finger holds the sponge: the
// sponge goes back to its place before edit mode switches it off, and after
// edit mode it is taken again.
TEST_F(EditAndVisits, ALinkToTheFurnitureShopUnderAHeldSpongeLetsItGo) {
  // During the tutorial a link changes no scene, so the tutorial is off.
  save_game({{"tutorial_mode", false}, {"room", "home_bathroom"}});
  // The finger goes down at 20 and lifts only at 130, after the edit report at 120. A sponge found
  // at rest in that report was therefore put back by the switch to edit mode, not by the lift.
  e2e::Outcome r = play("at 0 wait-scene home_bathroom 900\n"
                        "at 10 report " + file("rest.json") + "\n"
                        "at 20 touch began node bathroom_sponge\n"
                        "at 30 touch moved node bathroom_sponge 30 -40\n"
                        "at 40 report " + file("held.json") + "\n"
                        "at 50 open-url pomsi://open?scene=bathroom&action=shop&kind=furniture\n"
                        "at 120 report " + file("edit.json") + "\n"
                        "at 130 touch ended 300 120\n"
                        "at 140 tap-node button_close\n"
                        "at 180 report " + file("closed.json") + "\n"
                        "at 190 touch began node bathroom_sponge\n"
                        "at 200 touch moved node bathroom_sponge 30 -40\n"
                        "at 210 report " + file("again.json") + "\n"
                        "at 220 touch ended node bathroom_sponge\n"
                        "at 260 quit\n");
  ASSERT_EQ(r.status, 0) << r.output;
  auto at = [&](const char* f) { return e2e::node(e2e::read_json(file(f)), "bathroom_sponge"); };
  const Json rest = at("rest.json"), held = at("held.json"), edit = at("edit.json"), again = at("again.json");
  // Indexing a null Json by key throws, so a sponge absent from any of the four reports has to
  // stop the case here.
  ASSERT_TRUE(rest.is_object() && held.is_object() && edit.is_object() && again.is_object());
  // The scripted move is 30 across and -40 down the y axis, so y must differ. Without this check
  // the comparisons with the resting place below would also pass for a sponge that was never
  // picked up.
  EXPECT_NE(held["y"], rest["y"]) << "the finger carries the sponge";
  // The button_edit node serves as the sign of edit mode: present while it is on, null once it is
  // closed.
  EXPECT_TRUE(e2e::node(e2e::read_json(file("edit.json")), "button_edit").is_object()) << "edit mode is on";
  EXPECT_EQ(edit["x"], rest["x"]) << "the sponge is back in its place";
  EXPECT_EQ(edit["y"], rest["y"]);
  EXPECT_TRUE(e2e::node(e2e::read_json(file("closed.json")), "button_edit").is_null()) << "edit mode is over";
  EXPECT_NE(again["y"], rest["y"]) << "the sponge is taken again";
}

TEST_F(EditAndVisits, EditSticksTheWheelToyTheGiftBoxAndAFriendsHome) {
  videos_ready();
  save_game({{"tutorial_mode", false}, {"room", "home_livingroom"}});
  save_session({{"show_video", true}});
  e2e::Outcome r = play("at 0 wait-scene home_livingroom 900\n"
                        "at 30 report " + file("room.json") + "\n"
                        "at 40 tap-node button_shop\n"
                        "at 130 report " + file("edit.json") + "\n"
                        "at 140 tap-node button_edit\n"
                        "at 170 tap-node arrow_r\n"
                        "at 190 report " + file("stepped.json") + "\n"
                        "at 200 tap-node button_close\n"
                        "at 240 report " + file("closed.json") + "\n"
                        "at 250 tap-node button_friend\n"
                        "at 260 report " + file("visit0.json") + "\n"
                        "at 300 report " + file("visit.json") + "\n"
                        "at 310 tap-node button_next\n"
                        "at 320 wait-scene home_kitchen 300\n"
                        "at 330 report " + file("next_room.json") + "\n"
                        "at 650 report " + file("walked_in.json") + "\n"
                        "at 660 tap-node button_close\n"
                        "at 670 wait-scene home_livingroom 600\n"
                        "at 700 quit\n",
                        "--seed 3");
  ASSERT_EQ(r.status, 0) << r.output;
  const Json room = e2e::read_json(file("room.json"));
  EXPECT_TRUE(e2e::node(room, "wof_toy").is_object()) << "the wheel can be spun: its toy stands in the room";
  // This report precedes the tap on button_shop. It shows the box was there to begin with, which
  // gives the later null its meaning.
  EXPECT_TRUE(e2e::node(room, "gift_box").is_object()) << "a video is ready: the gift box stands there";
  const Json edit = e2e::read_json(file("edit.json"));
  EXPECT_TRUE(e2e::node(edit, "button_edit").is_object()) << "edit mode puts the sticks up";
  EXPECT_TRUE(e2e::node(edit, "gift_box").is_null()) << "and hides the box";
  const Json stepped = e2e::read_json(file("stepped.json"));
  EXPECT_TRUE(e2e::node(stepped, "arrow_r").is_object()) << "a stick opened its bar";
  const Json closed = e2e::read_json(file("closed.json"));
  EXPECT_TRUE(e2e::node(closed, "button_edit").is_null()) << "closing ends edit mode";
  const Json visit = e2e::read_json(file("visit.json"));
  EXPECT_EQ(visit["scene"]["current"], "home_bathroom") << "the friend button opens one of the friend's rooms";
  // The next of the friend's rooms: the friend's pet walks in after the player.
  const Json next_room = e2e::read_json(file("next_room.json"));
  EXPECT_EQ(next_room["scene"]["current"], "home_kitchen");
  const Json walked = e2e::read_json(file("walked_in.json"));
  // The scene changes at once, but the pet arrives later: the script leaves 320 steps between the
  // two reports before it expects friends_room to name the kitchen.
  EXPECT_EQ(walked["record"]["game"]["friends_room"], "home_kitchen") << "the pet has walked in";
  // Closing the visit goes home.
  EXPECT_EQ(r.report["scene"]["current"], "home_livingroom");
  const Json saved = saved_game();
  ASSERT_TRUE(saved.is_object());
  // An absent friends_room and a null one both count as a finished visit; only a string fails. The
  // contains test must come first, since indexing a const object by a missing key is undefined.
  EXPECT_FALSE(saved["game"].contains("friends_room") && saved["game"]["friends_room"].is_string())
      << "the visit is over";
}

// A prize hidden at home in the right pillow: nosing it throws the prize out,
// a tap picks it up into the player's stock.
TEST_F(EditAndVisits, AHiddenPrizeIsFoundAndPickedUp) {
  // The times come from the real clock, so they are fresh whenever the test is run, which a fixed
  // number would not be.
  const long long now = static_cast<long long>(std::time(nullptr));
  // The room is home_livingroom as a scene, but prize_locations files it under livingroom, without
  // the prefix.
  save_game({{"tutorial_mode", false},
             {"room", "home_livingroom"},
             {"prize_locations", {{"livingroom", {{"pillow_right", true}}}}},
             {"hidden_item_time", now},
             {"last_trash_found", now}});
  e2e::Outcome r = play("at 0 wait-scene home_livingroom 900\n"
                        "at 30 tap-node pillow_right\n"
                        "at 150 report " + file("thrown.json") + "\n"
                        "at 160 tap-node found_prize_1\n"
                        "at 200 quit\n",
                        "--seed 5");
  ASSERT_EQ(r.status, 0) << r.output;
  const Json thrown = e2e::read_json(file("thrown.json"));
  EXPECT_TRUE(e2e::node(thrown, "found_prize_1").is_object()) << "the prize lies on the floor";
  EXPECT_EQ(thrown["record"]["game"]["found_prizes"].size(), 1u);
  // A spot left behind as pillow_right: false would fail, because the object would still hold one
  // key. The entry has to be removed.
  EXPECT_TRUE(thrown["record"]["game"]["prize_locations"]["livingroom"].empty()) << "the spot is used up";
  const Json saved = saved_game();
  ASSERT_TRUE(saved.is_object());
  EXPECT_TRUE(saved["game"]["found_prizes"].empty()) << "picked up";
  EXPECT_TRUE(e2e::node(r.report, "found_prize_1").is_null());
}

}  // namespace

// A floor locked to a higher level names that level after its text, with a
// space between.
TEST_F(EditAndVisits, ALockedFloorTellsTheLevelThatUnlocksIt) {
  save_game({{"tutorial_mode", false}, {"room", "home_bathroom"}});
  // The tap at 300 290 picks the floor by position, as it is not addressed by node name. Two
  // presses of arrow_r then step from the first floor to the third.
  e2e::Outcome r = play("at 0 wait-scene home_bathroom 900\n"
                        "at 30 tap-node button_shop\n"
                        "at 120 tap 300 290\n"
                        "at 150 tap-node arrow_r\n"
                        "at 170 tap-node arrow_r\n"
                        "at 200 quit\n");
  ASSERT_EQ(r.status, 0) << r.tail();
  const Json line = e2e::node(r.report, "unlock_text");
  ASSERT_TRUE(line.is_object()) << "the third floor is locked";
  // The whole text is compared, so "level14" without the space fails.
  EXPECT_EQ(line["text"], "Unlocks at level 14");
}

// While the furniture is being changed, the room's small things keep still:
// a tap on the radio or the camera does nothing until edit mode ends.
TEST_F(EditAndVisits, EditModeSwitchesTheRoomsSmallThingsOff) {
  save_game({{"tutorial_mode", false}, {"room", "home_livingroom"}});
  // The radio and the camera are tapped twice, in edit mode and after it, with a report following
  // each pair. The second pair shows that the same taps do work, so the first pair's silence is
  // down to edit mode.
  e2e::Outcome r = play("at 0 wait-scene home_livingroom 900\n"
                        "at 30 report " + file("before.json") + "\n"
                        "at 40 tap-node button_shop\n"
                        "at 130 tap-node radio\n"
                        "at 140 tap-node camera\n"
                        "at 145 report " + file("edit.json") + "\n"
                        "at 210 tap-node button_close\n"
                        "at 260 tap-node radio\n"
                        "at 280 tap-node camera\n"
                        "at 285 report " + file("after.json") + "\n"
                        "at 300 quit\n",
                        "--seed 4");
  ASSERT_EQ(r.status, 0) << r.tail();
  const Json before = e2e::read_json(file("before.json"));
  const Json edit = e2e::read_json(file("edit.json"));
  const Json after = e2e::read_json(file("after.json"));
  // With a null default, a session that holds no music_index yet compares equal to another without
  // one instead of throwing.
  EXPECT_EQ(edit["session"].value("music_index", Json()), before["session"].value("music_index", Json()))
      << "the radio kept its station in edit mode";
  // Searches the report's sounds for the camera's flash; an entry without an id reads as an empty
  // string and is passed over.
  auto flashed = [](const Json& report) {
    for (const auto& sound : report["sounds"])
      if (sound.value("id", "") == "camera_flash") return true;
    return false;
  };
  EXPECT_FALSE(flashed(edit)) << "the camera took no photo";
  EXPECT_NE(after["session"].value("music_index", Json()), before["session"].value("music_index", Json()))
      << "out of edit mode the radio changes station again";
  EXPECT_TRUE(flashed(after)) << "and the camera flashes";
}
