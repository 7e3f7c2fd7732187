/*
 * Drives a room's floor litter through its whole life: adding pieces, saving and reloading them,
 * dragging, falling, binning and feeding them to a pet. The fixture gives a test a room whose
 * trash is already loaded. The tests then send touches, step frames, and compare the live piece
 * with the saved "livingroom_trash" record, because the two have to agree. A release only starts a
 * fall or a swallow, so frames must be stepped before its result can be checked.
 */
#include <gtest/gtest.h>

#include "game/audio/sounds.hpp"
#include "game/display/host.hpp"
#include "platform/audio/audio.hpp"
#include "tests/game/home/room_fixture.hpp"

class TrashTest : public RoomTest {
 protected:
  inv::RoomPtr room;
  void SetUp() override {
    RoomTest::SetUp();
    room = make_room();
    room->load_trash();
  }
  // Gives null when the key is gone or names an item of another type, so callers use keys they
  // have just added or loaded.
  std::shared_ptr<inv::Trash> piece(const std::string& key) {
    return std::dynamic_pointer_cast<inv::Trash>(room->item(key));
  }
  // The bin joins the room twice: its group is the "middle" layer, and the items table holds it
  // under "bin". A second call puts the new bin in that entry, and the first lives on only through
  // the pointer the caller kept.
  std::shared_ptr<inv::KitchenBin> add_bin(float x = 200, float y = 300, bool hideable = false) {
    inv::BinParams b;
    b.x = x;
    b.y = y;
    b.hideable = hideable;
    b.group = room->layer("middle").get();
    auto bin = inv::new_kitchen_bin(b);
    (*room->items)["bin"] = bin;
    return bin;
  }
  // Drags a piece by its centre to a content point and lets go.
  void carry(const std::string& key, float x, float y) {
    auto p = piece(key);
    // A piece's x and y are relative to its parent layer, while drag() takes content points, so
    // the start point has to be converted.
    auto c = p->parent()->local_to_content(p->x, p->y);
    drag(c.x, c.y, x, y);
  }
};

TEST_F(TrashTest, TheBandAndTheEleventhPiece) {
  EXPECT_FLOAT_EQ(room->trash_min_y, 290);
  EXPECT_FLOAT_EQ(room->trash_max_y, 295);
  // Twelve are asked for but the floor holds ten, so adding stops there and the key of the last
  // piece added comes back.
  EXPECT_EQ(room->add_trash(12), "trash_10");
  EXPECT_EQ(room->layer("trash")->num_children(), 10u);
  // With the floor full nothing is added and the result is empty.
  EXPECT_FALSE(room->add_trash());
  // A piece in the hand does not count.
  room->layer("table")->insert(room->item("trash_3"));
  // The limit counts the children of the "trash" layer: with trash_3 on the table nine are left
  // and one more fits. Its number still follows trash_10, as the piece on the table keeps its key
  // and its place in the record. That is why the record has 11 entries.
  EXPECT_EQ(room->add_trash(), "trash_11");
  Json rec = game("livingroom_trash");
  EXPECT_EQ(rec.size(), 11u);
  for (auto& [k, p] : rec.items()) {
    EXPECT_GE(p["y"].get<float>(), 290);
    EXPECT_LE(p["y"].get<float>(), 295);
    EXPECT_GE(p["x"].get<float>(), room->scr.floor_left);
    EXPECT_LE(p["x"].get<float>(), room->scr.floor_right);
  }
}

// A screen cut short above the band keeps the band as it is: new pieces still
// lie between 290 and 295, not in a band turned upside down.
TEST_F(TrashTest, AShortScreenKeepsTheBand) {
  room->scr.bottom = 298;
  room->load_trash();
  EXPECT_FLOAT_EQ(room->trash_min_y, 290);
  EXPECT_FLOAT_EQ(room->trash_max_y, 295);
  ASSERT_EQ(room->add_trash(10), "trash_10");
  const Json rec = game("livingroom_trash");
  for (auto& [k, p] : rec.items()) {
    EXPECT_GE(p["y"].get<float>(), 290) << k;
    EXPECT_LE(p["y"].get<float>(), 295) << k;
  }
}

// Loading sorts by y first and by pos only between equals, then numbers the pieces afresh. Here
// trash_5 (290, pos 4) becomes 1, trash_2 (290, pos 9) becomes 2, trash_8 (292) becomes 3 and
// trash_7 (295) becomes 4. The pos of 1 does not help trash_8, since its y is larger.
TEST_F(TrashTest, LoadSortsAndRenumbers) {
  lib_stats::set_game_data("livingroom_trash", Json::parse(R"({
    "trash_7": {"x": 100, "y": 295, "r": 3, "xs": 1, "id": 2, "pos": 7},
    "trash_2": {"x": 200, "y": 290, "r": 0, "xs": -1, "id": 1, "pos": 9},
    "trash_5": {"x": 300, "y": 290, "r": 0, "xs": 1, "id": 3, "pos": 4},
    "trash_8": {"x": 150, "y": 292, "id": 77, "pos": 1}})"));
  auto r = make_room();
  r->load_trash();
  Json rec = game("livingroom_trash");
  ASSERT_EQ(rec.size(), 4u);
  EXPECT_EQ(rec["trash_1"]["x"], 300) << "equal y: lower pos first";
  EXPECT_EQ(rec["trash_2"]["x"], 200);
  EXPECT_EQ(rec["trash_3"]["x"], 150);
  EXPECT_EQ(rec["trash_4"]["x"], 100);
  EXPECT_EQ(rec["trash_4"]["pos"], 4);
  // An unknown picture number is logged but does not cost the piece: all four are still there.
  EXPECT_TRUE(platform::log::contains("no trash picture 77"));
  const auto& kids = r->layer("trash")->children();
  ASSERT_EQ(kids.size(), 4u);
  EXPECT_EQ(kids.back()->name, "trash_4") << "lower on the screen is drawn in front";
  // A record that is a plain number has no pieces to read; the load must log it and carry on.
  lib_stats::set_game_data("livingroom_trash", 5);
  auto r2 = make_room();
  r2->load_trash();
  EXPECT_TRUE(platform::log::contains("trash record of livingroom is not a table"));
}

// The keys move during the load, so the checks below use the new ones. The old trash_2 keeps x 150
// and goes to the band's top, which makes it the new trash_1. The old trash_1 keeps y 293, gets
// the middle of the floor as its x and becomes trash_2. The old trash_4 at 295 becomes trash_3,
// because the entry that was just a 5 is dropped.
TEST_F(TrashTest, DamagedRecordsKeepTheirPiecesAndNameTheFault) {
  lib_stats::set_game_data("livingroom_trash", Json::parse(R"({
    "trash_1": {"y": 293, "id": 0},
    "trash_2": {"x": 150, "y": "low", "id": 2},
    "trash_3": 5,
    "trash_4": {"x": 300, "y": 295, "r": "tilted", "xs": "no", "pos": "last", "id": 1}})"));
  auto r = make_room();
  r->load_trash();
  Json rec = game("livingroom_trash");
  ASSERT_EQ(rec.size(), 3u) << "only the piece that is no record goes";
  // Picture ids count from 1 up to the size of the catalog, so the id 0 above has to be replaced
  // by one in that range.
  const int pictures = static_cast<int>(home_lib_inventory_def::catalog("trash").size());
  for (auto& [k, p] : rec.items()) {
    EXPECT_TRUE(p["x"].is_number() && p["y"].is_number()) << k;
    EXPECT_GE(p["id"].get<int>(), 1) << k;
    EXPECT_LE(p["id"].get<int>(), pictures) << k;
  }
  EXPECT_EQ(rec["trash_1"]["x"], 150) << "the one placed on the band's top comes first";
  EXPECT_FLOAT_EQ(rec["trash_2"]["x"].get<float>(), (r->scr.floor_left + r->scr.floor_right) / 2);
  EXPECT_FLOAT_EQ(rec["trash_2"]["y"].get<float>(), 293);
  EXPECT_EQ(rec["trash_3"]["r"], 0) << "words where numbers belong are read as the defaults";
  EXPECT_EQ(rec["trash_3"]["xs"], 1);
  // The log names pieces by the keys they had before renumbering.
  EXPECT_TRUE(platform::log::contains("trash piece trash_1 has no place"));
  EXPECT_TRUE(platform::log::contains("trash piece trash_2 has no place"));
  EXPECT_TRUE(platform::log::contains("no trash picture 0"));
  EXPECT_TRUE(platform::log::contains("trash piece trash_3 is broken"));
}

// Each coordinate is judged on its own. A value out of range is ignored rather than clamped: x
// stays at the last accepted 200, not at the limit, while y follows the finger to 250. The second
// move is the reverse, with y refused and x taken.
TEST_F(TrashTest, DragLimitsKeepTheOtherCoordinateMoving) {
  room->add_trash();
  auto p = piece("trash_1");
  p->x = 200;
  p->y = 290;
  touch("began", 200, 290);
  touch("moved", 10, 250);
  EXPECT_FLOAT_EQ(p->x, 200) << "beyond the left limit";
  EXPECT_FLOAT_EQ(p->y, 250);
  touch("moved", 250, 319);
  EXPECT_FLOAT_EQ(p->x, 250);
  EXPECT_FLOAT_EQ(p->y, 250) << "below floor_y";
  touch("ended", 250, 319);
}

// A piece let go above the band's top at 290 falls to it, from 200 as well as from 270. One let go
// at 296 is already lower than that and stays where it is.
TEST_F(TrashTest, TheThreeFalls) {
  struct Case {
    float y, end_y;
    const char* sound_free_note;
  };
  for (const Case& c : {Case{200, 290, "hops"}, Case{270, 290, "bounces"}, Case{296, 296, "stays"}}) {
    auto key = room->add_trash();
    ASSERT_TRUE(key);
    auto p = piece(*key);
    auto start = p->parent()->local_to_content(p->x, p->y);
    drag(start.x, start.y, 240, c.y);
    // A falling piece cannot be grabbed until it has landed. The 296 case has no fall, so it is
    // left out of this check.
    if (c.y < 290) { EXPECT_FALSE(p->enabled) << c.sound_free_note; }
    frame_step(600);
    EXPECT_FLOAT_EQ(p->y, c.end_y) << c.sound_free_note;
    EXPECT_TRUE(p->enabled);
    EXPECT_EQ(p->parent(), room->layer("trash").get());
    EXPECT_FLOAT_EQ(game("livingroom_trash")[*key]["y"].get<float>(), c.end_y);
  }
}

// Each fall sounds when the piece meets the floor, not when it is let go.
TEST_F(TrashTest, TheFallsSoundWhenThePieceLands) {
  // On the frame clock a play stays on its channel until the clock passes its length.
  platform::audio::set_frame_clocked(true);
  // The frame clock setting belongs to the audio platform and outlives the test, so it is put back
  // on the skip path too.
  if (!platform::audio::init()) {
    platform::audio::set_frame_clocked(false);
    GTEST_SKIP() << "no audio device";
  }
  display_host::session()["sound"] = true;
  sounds::create();
  auto sounding = [](const char* id) {
    // Looks through channels 1 to 32 for one that is playing a file whose path contains the id.
    for (int c = 1; c <= 32; ++c)
      if (platform::audio::is_playing(c) && platform::audio::playing_path(c).find(id) != std::string::npos) return true;
    return false;
  };
  struct Case {
    float y;
    const char* sound;
  };
  // The dot in "trash_floor." matters: without it the id would also match the path of
  // "trash_floor_2nd".
  for (const Case& c : {Case{200, "trash_floor."}, Case{270, "trash_floor_2nd"}}) {
    auto key = room->add_trash();
    ASSERT_TRUE(key);
    carry(*key, 240, c.y);
    EXPECT_FALSE(sounding(c.sound)) << c.y;
    // A fall takes 2.5 for each unit of height, and 20 more gets safely past the landing: 245 from
    // y 200, 70 from y 270.
    frame_step(2.5 * (290 - c.y) + 20);
    EXPECT_TRUE(sounding(c.sound)) << c.y;
    frame_step(1000);
  }
  sounds::release();
  platform::audio::shutdown();
  platform::audio::set_frame_clocked(false);
}

// The piece goes in when it is let go less than 15 to the side of the bin and at a height inside
// the window: 14 is in and 15 is out, 201 is in while 200 and 290 are out. A binned piece leaves
// both the room and the record.
TEST_F(TrashTest, TheBinWindowAndItsRecord) {
  auto bin = add_bin(200, 300);
  struct Case {
    float dx, y;
    bool in;
  };
  for (const Case& c : {Case{14, 250, true}, Case{15, 250, false}, Case{0, 290, false}, Case{0, 201, true},
                        Case{0, 200, false}}) {
    auto key = room->add_trash();
    carry(*key, 200 + c.dx, c.y);
    frame_step(1500);
    EXPECT_EQ(!room->item(*key), c.in) << c.dx << "," << c.y;
    EXPECT_EQ(!game("livingroom_trash").contains(*key), c.in) << c.dx << "," << c.y;
  }
  // Only the cases (14, 250) and (0, 201) go in, so the daily challenge hears of two pick-ups.
  int picked = 0;
  for (auto& e : heard["daily_challenge"]) picked += e["task"] == "pick_up_trash";
  EXPECT_EQ(picked, 2);
}

TEST_F(TrashTest, FedToThePetSwallowedAndSpatOut) {
  auto pet = add_pet(room);
  room->add_trash();
  auto p = piece("trash_1");
  auto c = p->parent()->local_to_content(p->x, p->y);
  touch("began", c.x, c.y);
  // Picking the piece up is enough to make the pet wait; it need not come near the mouth first.
  EXPECT_EQ(pet->current_state, "waiting_for_trash");
  const float mx = pet->mouth_point["x"].get<float>(), my = pet->mouth_point["y"].get<float>();
  touch("moved", mx, my);
  EXPECT_TRUE(pet->mouth_opened);
  touch("ended", mx, my);
  // The pet remembers the piece in its mouth by key, and the field is removed again after the
  // spit-out.
  EXPECT_EQ(pet->fields.value("trash_idx", ""), "trash_1");
  frame_step(300);
  // Swallowing only hides the piece. The same object is shown again later, which is why p stays
  // usable.
  EXPECT_FALSE(p->isVisible);
  auto acts = heard_actions();
  EXPECT_NE(std::find(acts.begin(), acts.end(), "eat_trash"), acts.end());
  platform::input::bus().dispatch("spit_out_trash");
  frame_step(600);
  EXPECT_TRUE(p->isVisible);
  EXPECT_FLOAT_EQ(p->y, room->trash_min_y);
  EXPECT_EQ(pet->current_state, "floor");
  EXPECT_FALSE(pet->fields.contains("trash_idx"));
  // The listener for the spit-out goes away once it has been used. The second feeding below must
  // add exactly one again, or a single event would be handled twice.
  EXPECT_EQ(platform::input::bus().count("spit_out_trash"), 0u);

  // The spat-out piece can be fed again, and is spat out again.
  c = p->parent()->local_to_content(p->x, p->y);
  touch("began", c.x, c.y);
  ASSERT_EQ(pet->current_state, "waiting_for_trash");
  touch("moved", pet->mouth_point["x"].get<float>(), pet->mouth_point["y"].get<float>());
  touch("ended", pet->mouth_point["x"].get<float>(), pet->mouth_point["y"].get<float>());
  EXPECT_EQ(pet->fields.value("trash_idx", ""), "trash_1");
  EXPECT_EQ(platform::input::bus().count("spit_out_trash"), 1u);
  frame_step(300);
  platform::input::bus().dispatch("spit_out_trash");
  frame_step(600);
  EXPECT_TRUE(p->isVisible);
  EXPECT_FLOAT_EQ(p->xScale, 1);
  EXPECT_EQ(pet->current_state, "floor");
}

// The pet was put back on its floor with a piece in its mouth: the spit-out
// finds it no longer waiting, so the piece stays hidden until the room is
// built again, and the pet's mouth is empty for the next piece.
TEST_F(TrashTest, APetThatStoppedWaitingCanEatTheNextPiece) {
  auto pet = add_pet(room);
  room->add_trash();
  // A failed ASSERT in here leaves only the lambda, and the test goes on after the call.
  auto feed = [&](const std::string& key) {
    auto p = piece(key);
    auto c = p->parent()->local_to_content(p->x, p->y);
    touch("began", c.x, c.y);
    ASSERT_EQ(pet->current_state, "waiting_for_trash");
    const float mx = pet->mouth_point["x"].get<float>(), my = pet->mouth_point["y"].get<float>();
    touch("moved", mx, my);
    EXPECT_TRUE(pet->mouth_opened) << key;
    touch("ended", mx, my);
    EXPECT_EQ(pet->fields.value("trash_idx", ""), key);
    frame_step(300);
  };
  // The place is copied now because the rebuilt room numbers its pieces again; at the end the
  // hidden piece is found by its position, not by its key.
  const Json first_place = game("livingroom_trash")["trash_1"];
  feed("trash_1");
  pet->current_state = "floor";
  platform::input::bus().dispatch("spit_out_trash");
  frame_step(600);
  EXPECT_FALSE(piece("trash_1")->isVisible) << "not spat out by a pet that no longer waits";
  EXPECT_FALSE(pet->fields.contains("trash_idx"));
  // The hidden piece still holds trash_1, so the new one gets the next number.
  ASSERT_EQ(room->add_trash(), "trash_2");
  feed("trash_2");
  platform::input::bus().dispatch("spit_out_trash");
  frame_step(600);
  EXPECT_TRUE(piece("trash_2")->isVisible);
  EXPECT_EQ(pet->current_state, "floor");
  auto again = make_room();
  again->load_trash();
  bool found = false;
  // Kept in a named variable because items() refers to the object it walks and does not own it.
  const Json rebuilt = game("livingroom_trash");
  for (auto& [k, p] : rebuilt.items())
    found |= p["x"] == first_place["x"] && p["y"] == first_place["y"];
  EXPECT_TRUE(found) << "the hidden piece lies at its place in the rebuilt room";
}

// Played for real: the pet's eating clip spits the piece out by itself.
TEST_F(TrashTest, TheSwallowedPieceComesBackWhenTheEatingClipSpitsItOut) {
  auto pet = add_pet(room);
  room->add_trash();
  auto p = piece("trash_1");
  auto c = p->parent()->local_to_content(p->x, p->y);
  touch("began", c.x, c.y);
  const float mx = pet->mouth_point["x"].get<float>(), my = pet->mouth_point["y"].get<float>();
  touch("moved", mx, my);
  touch("ended", mx, my);
  frame_step(300);
  ASSERT_FALSE(p->isVisible) << "swallowed";
  // Nothing is dispatched here: this stretch has to cover the rest of the clip, its spit-out and
  // the fall to the band's top.
  frame_step(3000);
  EXPECT_TRUE(p->isVisible);
  EXPECT_FLOAT_EQ(p->y, room->trash_min_y);
  EXPECT_FALSE(pet->fields.contains("trash_idx"));
  EXPECT_EQ(pet->current_state, "floor");
}

TEST_F(TrashTest, ASickPetRefusesAndThePieceFalls) {
  auto pet = add_pet(room);
  lib_stats::set_disease("fever");
  room->add_trash();
  auto p = piece("trash_1");
  auto c = p->parent()->local_to_content(p->x, p->y);
  touch("began", c.x, c.y);
  // The refusal is settled when the piece is picked up. Letting go over the mouth then counts as
  // an ordinary drop, so the piece falls to the floor.
  ASSERT_TRUE(pet->dont_want_it);
  const float mx = pet->mouth_point["x"].get<float>(), my = pet->mouth_point["y"].get<float>();
  touch("moved", mx, my);
  touch("ended", mx, my);
  EXPECT_FALSE(pet->fields.contains("trash_idx"));
  frame_step(800);
  EXPECT_TRUE(p->isVisible);
  EXPECT_FLOAT_EQ(p->y, room->trash_min_y);
  EXPECT_EQ(pet->current_state, "floor");
}

TEST_F(TrashTest, AHideableBinRisesWhileAPieceIsCarried) {
  auto bin = add_bin(140, 330, true);
  EXPECT_FALSE(bin->isVisible);
  // While hidden the bin waits 60 below its place: 330 + 60 = 390.
  EXPECT_FLOAT_EQ(bin->y, 390);
  room->add_trash();
  auto p = piece("trash_1");
  auto c = p->parent()->local_to_content(p->x, p->y);
  touch("began", c.x, c.y);
  // is_shown changes at once with the touch, but y glides there, so the position is checked only
  // after frames have run.
  EXPECT_TRUE(bin->is_shown);
  frame_step(1300);
  EXPECT_NEAR(bin->y, 330, 0.5);
  touch("ended", c.x, c.y);
  EXPECT_FALSE(bin->is_shown);
  auto standing = add_bin(200, 245, false);
  standing->show(false);
  EXPECT_TRUE(standing->isVisible) << "a standing bin ignores show";
}
