// The spa reception as a player meets it: entering from the town and from
// each treatment room, its doors, the sign and the receptionist, the floor,
// the music, and its pictures.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "game/audio/sounds.hpp"
#include "game/core/settings.hpp"
#include "game/display/host.hpp"
#include "game/home/interface/interface_module.hpp"
#include "platform/audio/audio.hpp"
#include "platform/skeleton/animation.hpp"
#include "platform/skeleton/data.hpp"
#include "tests/game/display/wav_fixture.hpp"
#include "tests/game/spa/spa_fixture.hpp"

namespace sr = spa_reception;

// enter visits the living room first and then the reception, so the scene sees a previous scene
// outside the spa. That decides two things checked below: the visit is logged for analytics and
// the pet is greeted. A return from a treatment room does neither.
TEST_F(SpaTest, EnteringFromTheTownBuildsTheHallAndClearsTheRoom) {
  auto* sc = enter("home_livingroom");
  ASSERT_TRUE(sc && sc->room);
  EXPECT_TRUE(sc->room->is_extended());
  EXPECT_TRUE(game("room").is_null()) << "the game never starts in the spa";
  // These are EXPECTs with the key as message, so a single run names all the missing items instead
  // of stopping at the first.
  for (const char* k : {"floor", "wall", "overlay_left", "overlay_right", "overlay_top", "door_bath", "door_face",
                        "door_dentist", "painting", "desk_left", "flower", "desk_lamp", "shelf", "baby_powder",
                        "handkerchief_box", "sofa", "pillow_left", "pillow_green", "pillow_pink", "pillow_right", "mirror",
                        "wall_light_left", "wall_light_right", "chair", "desk_nails", "nails_polish", "nails_surface",
                        "laptop", "nails_sign", "trash_can", "desk_right", "bamboo", "desk_front_big", "fish_tank",
                        "desk_front_small", "perfume_1", "perfume_2", "perfume_3", "light_1", "light_10", "receptionist",
                        "darkness", "cat"})
    EXPECT_TRUE(sc->item(k)) << k;
  EXPECT_EQ(sc->item("door_dentist")->fields["scene_name"], "spa_dentist");
  EXPECT_EQ(sc->item("nails_sign")->fields["scene_name"], "spa_nails");
  // The two lights show both values of the type field: light_10 is marked as a lamp, while light_9
  // has an empty type.
  EXPECT_EQ(obj<sr::SpaLight>("light_10")->type, "lamp");
  EXPECT_EQ(obj<sr::SpaLight>("light_9")->type, "");
  EXPECT_FALSE(sc->item("darkness")->isVisible);
  EXPECT_EQ(analytics("spa_visited", "spa_room", "Reception"), 1);
  // The layers stack in their fixed order.
  const char* order[] = {"back", "receptionist", "middle", "character", "box", "trash", "front", "table", "darkness",
                         "interface", "edit_buttons"};
  // Comparing neighbours is enough: ten strictly rising pairs fix the order of all eleven layers.
  for (std::size_t i = 1; i < std::size(order); ++i)
    EXPECT_LT(sc->room->layer(order[i - 1])->index_in_parent(), sc->room->layer(order[i])->index_in_parent()) << order[i];
  // The pet walks in from a side to 100 beside the nail desk and is greeted.
  auto pet = sc->pet();
  ASSERT_TRUE(pet);
  // At most 100 steps of 100 ms, ten seconds of game time, so a pet that does not stop fails the
  // position check below instead of hanging the test.
  for (int i = 0; i < 100 && pet->walking(); ++i) h->advance(100);
  // Either side may be picked, so both stops pass: 375 - 100 = 275 and 375 + 100 = 475, to within
  // a point.
  EXPECT_TRUE(std::abs(pet->x - 275) < 1 || std::abs(pet->x - 475) < 1) << pet->x;
  h->advance(5000);
  EXPECT_EQ(count_action("friend_visit_start"), 1);
}

// A returning pet starts at the x of its door and walks 50 to 100 points towards the receptionist.
// From 240 it ends between 290 and 340, from 510 between 410 and 460. From the sign at 375, level
// with her, it goes left.
TEST_F(SpaTest, ComingBackFromEachRoom) {
  struct Case {
    const char* room;
    const char* door;
    float x;
    bool faces_right;
  };
  // The receptionist sits at 375: the pet turns towards her.
  const Case cases[] = {{"spa_dentist", "door_dentist", 240, true}, {"spa_bath", "door_bath", -30, true},
                        {"spa_facecare", "door_face", 510, false}, {"spa_nails", "nails_sign", 375, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.room);
    // Recorded actions pile up over the loop's passes, so the counts are taken before entering and
    // compared as differences afterwards.
    const int exits = count_action(std::string("exit_") + c.room), greets = count_action("friend_visit_start");
    const int visits = analytics("spa_visited", "spa_room", "Reception");
    auto* sc = enter(c.room);
    ASSERT_TRUE(sc && sc->pet());
    EXPECT_EQ(analytics("spa_visited", "spa_room", "Reception"), visits) << "entered from inside the spa";
    auto pet = sc->pet();
    // The cast gives null for an item that is not a SpaDoor, and the opening and shutting checks
    // are then skipped.
    auto door = std::dynamic_pointer_cast<sr::SpaDoor>(sc->item(c.door));
    if (door) {
      EXPECT_TRUE(door->opened);
      // enter has already let 300 ms pass since the scene change; another 300 ms takes the door
      // past its 500 ms.
      h->advance(300);
      EXPECT_FALSE(door->opened) << "shut 500 ms later";
    }
    EXPECT_EQ(pet->xScale > 0, c.faces_right) << pet->xScale;
    for (int i = 0; i < 50 && pet->walking(); ++i) h->advance(100);
    // The sign gives the direction and the size gives the distance. The bounds below leave one
    // point of slack around 50 and 100.
    const float walked = pet->x - c.x;
    EXPECT_GE(std::abs(walked), 49.0f);
    EXPECT_LE(std::abs(walked), 101.0f);
    EXPECT_EQ(walked > 0, c.faces_right);
    EXPECT_EQ(count_action(std::string("exit_") + c.room), exits + 1);
    EXPECT_EQ(count_action("friend_visit_start"), greets);
  }
}

TEST_F(SpaTest, DoorsLeadIntoTheirRoomsAndTheLastChoiceWins) {
  auto* sc = enter("home_livingroom");
  ASSERT_TRUE(sc);
  auto bath = obj<sr::SpaDoor>("door_bath");
  auto face = obj<sr::SpaDoor>("door_face");
  ASSERT_TRUE(bath && face);
  for (int i = 0; i < 100 && sc->pet()->walking(); ++i) h->advance(100);  // out of the way
  // The camera's own movement is switched off before it is placed, and a frame is run before at()
  // is used. at() reads the positions of that moment, so a camera moving later would make the tap
  // points miss.
  sc->room->start_camera(false);
  sc->room->position_camera(0);
  h->frames(1);
  // Below the inside picture the leaf hangs 18 points further: no door there.
  const auto below = at(bath, 0, 10);
  h->tap_at(below.x, below.y);
  EXPECT_FALSE(bath->opened);
  // y grows downwards, so -70 is a point above the door's origin, inside the picture that takes
  // the tap.
  const auto sign = at(bath, 0, -70);
  h->tap_at(sign.x, sign.y);
  EXPECT_TRUE(bath->opened);
  EXPECT_EQ(count_action("enter_spa_bath"), 1);
  h->advance(100);
  // Opened by a direct call, with no tap. From here the pending scene change must lead to the face
  // room, although the bath door started it.
  face->open(true);  // the second door within the 500 ms
  EXPECT_EQ(count_action("enter_spa_facecare"), 1);
  h->tap_at(sign.x, sign.y);  // the first door tapped again: it shuts, the change goes on
  EXPECT_FALSE(bath->opened);
  // Tapping an open door shuts it without counting as another entrance, so the action stays at
  // one.
  EXPECT_EQ(count_action("enter_spa_bath"), 1);
  h->advance(700);
  EXPECT_EQ(platform::scene::current_name(), "spa_facecare");
  // The extra two seconds would expose a leftover change to the bath, scheduled by the first door
  // and not replaced by the second.
  h->advance(2000);
  EXPECT_EQ(platform::scene::current_name(), "spa_facecare") << "one change only";
}

// Both targets must reach the same room. Each pass goes back through the living room, so the
// second one starts from a newly entered reception and not from the nail studio.
TEST_F(SpaTest, TheSignAndTheReceptionistLeadToTheNailStudio) {
  for (bool on_her : {false, true}) {
    SCOPED_TRACE(on_her ? "receptionist" : "sign");
    auto* sc = enter("home_livingroom");
    ASSERT_TRUE(sc);
    for (int i = 0; i < 100 && sc->pet()->walking(); ++i) h->advance(100);
    sc->pet()->x = 0;  // away from the desk
    sc->room->start_camera(false);
    sc->room->position_camera(-200);
    h->frames(1);
    platform::display::NodePtr target = on_her ? sc->item("receptionist") : sc->item("nails_sign");
    // The sign is tapped at its own origin, the receptionist 60 points above hers.
    auto p = on_her ? at(target, 0, -60) : at(target);
    h->tap_at(p.x, p.y);
    h->advance(800);
    EXPECT_EQ(platform::scene::current_name(), "spa_nails");
  }
}

// The taps at y 212 and y 300 lie on either side of the limit but do not fix where it runs. The
// pet rests at 275 or 475, so a tap at x 150 is far enough away to need a walk.
TEST_F(SpaTest, FloorTapsWalkThePetOnlyOnTheFloorsLowerPart) {
  auto* sc = enter("home_livingroom");
  auto pet = sc->pet();
  for (int i = 0; i < 100 && pet->walking(); ++i) h->advance(100);
  sc->room->start_camera(false);
  sc->room->position_camera(0);
  h->frames(1);
  const float x0 = pet->x;
  h->tap_at(150, 212);  // room y 212: the wall's foot
  // Half a second is allowed so that a walk begun by mistake would show up as a changed x.
  h->advance(500);
  EXPECT_FLOAT_EQ(pet->x, x0);
  h->tap_at(150, 300);
  h->advance(300);
  EXPECT_TRUE(pet->walking());
}

TEST_F(SpaTest, InShopModeNoPetIsBuiltUntilTheShopCloses) {
  // The flag has to be set before entering, because building the scene is when the pet would be
  // added. It is cleared again before add_scene_char is called by name, which then brings the pet
  // in.
  home_lib_interface::flags().shop_mode = true;
  auto* sc = enter("home_livingroom");
  ASSERT_TRUE(sc);
  EXPECT_FALSE(sc->pet());
  home_lib_interface::flags().shop_mode = false;
  sc->call("add_scene_char", true);
  ASSERT_TRUE(sc->pet());
  EXPECT_TRUE(sc->pet()->walking()) << "it walks in";
}

TEST_F(SpaTest, ASleepingPetWakesUp) {
  // Both flags are stored before the scene is entered, and entering must overwrite them with 0.
  lib_stats::set_game_data("cat_sleeping", 1);
  lib_stats::set_game_data("in_bed", 1);
  enter("home_livingroom");
  EXPECT_EQ(game("cat_sleeping"), 0);
  EXPECT_EQ(game("in_bed"), 0);
}

TEST_F(SpaTest, TheReceptionistsVoiceIsRaisedOnlyUnderAllowPitch) {
  for (bool allow : {true, false}) {
    SCOPED_TRACE(allow);
    settings::set("allow_pitch", allow);
    // The first pass ends in the living room, so the second one comes in through the kitchen,
    // which makes its first step a real scene change too.
    auto* sc = enter(allow ? "home_livingroom" : "home_kitchen");
    ASSERT_TRUE(sc);
    auto rec = std::dynamic_pointer_cast<lib_character::Character>(sc->item("receptionist"));
    ASSERT_TRUE(rec);
    EXPECT_EQ(rec->events_sound_channel, 31);
    EXPECT_DOUBLE_EQ(rec->events_sound_volume, 0.9);
    EXPECT_DOUBLE_EQ(rec->pitch, allow ? 1.2 : 1);
    EXPECT_FLOAT_EQ(rec->xScale, 0.85f);
    std::weak_ptr<lib_character::Character> gone = rec;
    // The test's own reference must go before the scene is left. Otherwise it would keep her alive
    // and the weak pointer could not expire.
    rec.reset();
    platform::scene::goto_scene("home_livingroom");
    h->advance(300);
    EXPECT_TRUE(gone.expired());
  }
  settings::set("allow_pitch", false);
}

// Her clips' sounds play on channel 31 at her pitch, also outside developer
// builds; once the reception is gone a sound there plays at pitch 1.
TEST_F(SpaTest, TheReceptionistsClipSoundsPlayAtHerPitchOnHerChannel) {
  auto& m = sounds::create();
  m.toggleSound(true);
  const auto wav = test_wav::fresh_dir("spa_receptionist") / "hello.wav";
  test_wav::write(wav, 20000);
  // One file stands behind both greeting ids, so the path check below holds whichever of the two
  // is played.
  for (const char* id : {"spa_receptionist_hello_1", "spa_receptionist_hello_2"}) {
    m.sounds[id] = platform::audio::load(wav.string());
    ASSERT_TRUE(m.sounds[id]);
  }
  const bool debug = settings::flag("debug");
  settings::set("debug", false);  // a player's build
  platform::skeleton::EventData data;
  data.name = "spa_receptionist_hello_1";
  platform::skeleton::Event ev;
  // The event keeps a bare pointer to data, which therefore has to outlive it.
  ev.data = &data;
  for (bool allow : {true, false}) {
    SCOPED_TRACE(allow);
    settings::set("allow_pitch", allow);
    auto* sc = enter(allow ? "home_livingroom" : "home_kitchen");
    ASSERT_TRUE(sc);
    auto rec = std::dynamic_pointer_cast<lib_character::Character>(sc->item("receptionist"));
    ASSERT_TRUE(rec);
    // Shifting the room by cx minus her x puts her in the middle of the screen. With a centre of
    // 240 and her x at 375 the room would move to -135.
    sc->room->position_camera(-(rec->x - sc->room->scr.cx));  // she keeps quiet while the camera is elsewhere
    h->frames(1);
    ASSERT_FALSE(rec->wholly_off_screen());
    // The handler is called directly, so the test does not depend on when a clip reaches its sound
    // event.
    rec->on_clip_event(0, ev);
    ASSERT_TRUE(platform::audio::is_playing(31));
    EXPECT_EQ(platform::audio::playing_path(31), wav.string());
    EXPECT_DOUBLE_EQ(platform::audio::pitch(31), allow ? 1.2 : 1);
    rec.reset();
    platform::scene::goto_scene("home_livingroom");
    h->advance(300);
    // The same sound on the same channel, but played without a character: a pitch of 1 shows that
    // her 1.2 did not stay behind on the channel.
    m.play_sound("spa_receptionist_hello_1", std::nullopt, std::nullopt, 31);
    ASSERT_TRUE(platform::audio::is_playing(31));
    EXPECT_DOUBLE_EQ(platform::audio::pitch(31), 1);
    // Silence the channel, or the next pass could mistake this sound for hers.
    platform::audio::stop(31);
  }
  settings::set("allow_pitch", false);
  settings::set("debug", debug);
  sounds::release();
}

TEST_F(SpaTest, TheMusicVolumeOfTheSessionIsReadSafely) {
  struct Case {
    nlohmann::json value;
    double expected;
  };
  // Null and text fall back to full volume, while numbers are clamped to 0..1: -1 becomes 0 and 5
  // becomes 1.
  const Case cases[] = {{nullptr, 1}, {0.4, 0.4}, {"loud", 1}, {-1, 0}, {5, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value.dump());
    display_host::session()["music_volume"] = c.value;
    EXPECT_DOUBLE_EQ(sr::music_volume(), c.expected);
  }
  display_host::session().erase("music_volume");
}

// The music file this build lacks is put in the sound cache, so the mixer
// plays it on a real channel.
TEST_F(SpaTest, TheSpaMusicKeepsOneChannelAcrossTheRoomsAndStopsOutsideTheSpa) {
  display_host::session()["music_volume"] = 0.8;
  auto& m = sounds::create();
  const auto wav = test_wav::fresh_dir("spa_music") / "music.wav";
  test_wav::write(wav, 20000);
  m.sounds["amb_spa_reception_music"] = platform::audio::load(wav.string());
  ASSERT_TRUE(m.sounds["amb_spa_reception_music"]);
  // The cache entry has to exist by now, since entering the reception is what starts the music.
  enter("home_livingroom");
  ASSERT_TRUE(m.spa_music_channel);
  // Copied, because the stored channel is emptied on leaving the spa and the last check still
  // needs the number.
  const int ch = *m.spa_music_channel;
  EXPECT_TRUE(platform::audio::is_playing(ch));
  EXPECT_EQ(platform::audio::playing_path(ch), wav.string());
  h->advance(2000);
  EXPECT_NEAR(platform::audio::volume(ch), 0.8, 1e-6);
  // Each room is visited and left again. The channel number must stay the same both ways while the
  // volume moves between 0.8 and 0.8 / 2 = 0.4; the 1200 ms waits let the fades finish.
  for (const char* room : {"spa_dentist", "spa_nails", "spa_facecare", "spa_bath"}) {
    SCOPED_TRACE(room);
    ASSERT_TRUE(platform::scene::goto_scene(room));
    h->advance(1200);
    EXPECT_EQ(m.spa_music_channel, ch);
    EXPECT_NEAR(platform::audio::volume(ch), 0.4, 1e-6) << "half in the rooms";
    ASSERT_TRUE(platform::scene::goto_scene("spa_reception"));
    h->advance(1200);
    EXPECT_EQ(m.spa_music_channel, ch) << "no second music";
    EXPECT_NEAR(platform::audio::volume(ch), 0.8, 1e-6);
  }
  ASSERT_TRUE(platform::scene::goto_scene("home_livingroom"));
  h->advance(1500);
  EXPECT_FALSE(m.spa_music_channel);
  EXPECT_NE(platform::audio::playing_path(ch), wav.string()) << "faded out (the room's own sounds may take the channel)";
  sounds::release();
  display_host::session().erase("music_volume");
}

TEST_F(SpaTest, AnUnknownPreviousSpaSceneCountsAsAFirstEntrance) {
  // An empty door name means there is no door to come back through.
  EXPECT_EQ(sr::return_door("spa_unknown"), "");
  EXPECT_FALSE(sr::is_spa_room("spa_unknown"));
  EXPECT_EQ(sr::return_door("spa_nails"), "nails_sign");
}

class SpaPictureTest : public SpaTest {
 protected:
  void SetUp() override {
    // Set before the base SetUp runs, so that the flag is already in place when the base prepares
    // the test.
    gl = true;
    SpaTest::SetUp();
  }
};

TEST_F(SpaPictureTest, TheReceptionAfterAWalkInFromTheLeftAndScrolledToItsRightEnd) {
  // The hook returns the lower bound for every random pick, which makes the walk-in repeatable:
  // the pet stops at 375 - 100 = 275. It must be installed before entering, where the side is
  // chosen, and is removed at the end.
  state_env::hooks().random_int = [](int lo, int) { return lo; };  // the left side
  auto* sc = enter("home_livingroom");
  ASSERT_TRUE(sc && sc->pet());
  for (int i = 0; i < 100 && sc->pet()->walking(); ++i) h->advance(100);
  EXPECT_NEAR(sc->pet()->x, 275, 1);
  auto dir = std::filesystem::path(temp_home->path()) / "pictures";
  std::filesystem::create_directories(dir);
  ASSERT_TRUE(h->screenshot_png((dir / "spa_reception_walked_in.png").string()));
  auto range = sc->room->camera_range();
  ASSERT_TRUE(range);
  sc->room->start_camera(false);
  // The low end of the range is the room's right end: moving the room left, to -232.5, brings its
  // right side into view.
  sc->room->position_camera(range->first);
  h->frames(2);
  EXPECT_FLOAT_EQ(sc->room->x, -232.5f);
  const std::string file = (dir / "spa_reception_right.png").string();
  ASSERT_TRUE(h->screenshot_png(file));
  // The size check catches an empty or truncated picture. What the picture shows is not compared.
  EXPECT_GT(std::filesystem::file_size(file), 1000u);
  state_env::hooks().random_int = nullptr;
}
