// The sink close-up: its rules by table (dirt on entry, paw colours, sink
// colours, the duck's float, fill and drain times), a visit on the real loop
// that washes both paws, and the friend-visit transit's way home.
#include <gtest/gtest.h>

#include "game/core/settings.hpp"
#include "game/home/interface/interface_module.hpp"
#include "game/home/rooms/sink_scene.hpp"
#include "platform/log/log.hpp"
#include "platform/particles/particles.hpp"
#include "platform/physics/physics.hpp"
#include "tests/game/home/room_scene_fixture.hpp"

using home_rooms::Json;

// Tests on this fixture call the rule functions with plain values and open no scene, so a failing
// row points at a rule and not at touch or timing.
class SinkRules : public RoomTest {};

TEST_F(SinkRules, PawsDirtOnEntry) {
  const long long now = 1000000;
  struct Case {
    Json last, dirty;
    bool expect;
    const char* log;
  };
  // A wash stays good for 180 units of time: an age of 180 is still clean, 181 is dirty. A true
  // flag beats a recent wash, as the fifth row shows with an age of 100. A stored value of the
  // wrong type counts as never washed, while a time in the future counts as clean; both leave a
  // message in the log.
  const Case cases[] = {{Json(), Json(), true, nullptr},
                        {Json(now - 100), Json(), false, nullptr},
                        {Json(now - 180), Json(), false, nullptr},
                        {Json(now - 181), Json(), true, nullptr},
                        {Json(now - 100), Json(true), true, nullptr},
                        {Json("yesterday"), Json(), true, "is no time"},
                        {Json(now + 5000), Json(), false, "lies in the future"}};
  for (const Case& c : cases) {
    // Cleared for each row, or a message from an earlier row could satisfy a later one.
    platform::log::clear();
    EXPECT_EQ(home_rooms::paws_dirty(c.last, now, c.dirty), c.expect) << c.last.dump();
    if (c.log) { EXPECT_TRUE(platform::log::contains(c.log)) << c.last.dump(); }
  }
}

TEST_F(SinkRules, PawAndSinkColoursWithTheirFallbacks) {
  struct Fur {
    Json fur;
    int picture;
  };
  // A fractional 3.0 reads as 3, and colour 7 borrows picture 5. Zero, a number past the known
  // colours, text and a missing value all fall back to picture 1.
  for (const Fur& f : {Fur{Json(), 1}, Fur{Json(3), 3}, Fur{Json(3.0), 3}, Fur{Json(7), 5}, Fur{Json(15), 15}, Fur{Json(0), 1},
                       Fur{Json(99), 1}, Fur{Json("grey"), 1}})
    EXPECT_EQ(home_rooms::paw_colour(f.fur), f.picture) << f.fur.dump();
  EXPECT_EQ(home_rooms::sink_colour(Json(1)).rgb, (std::array<int, 3>{172, 108, 255}));
  EXPECT_TRUE(home_rooms::sink_colour(Json(6)).stripes);
  EXPECT_FALSE(home_rooms::sink_colour(Json(9)).stripes);
  platform::log::clear();
  EXPECT_EQ(home_rooms::sink_colour(Json(11)).rgb, (std::array<int, 3>{172, 108, 255})) << "past the table: row 1";
  EXPECT_TRUE(platform::log::contains("sink variant 11 has no colour"));
}

TEST_F(SinkRules, TheDuckFloatsOnlyOnFullWaterNearTheMiddle) {
  struct Case {
    double water;
    bool can_add;
    float dx, dy;
    bool floats;
  };
  // The limits themselves are already outside: water must be above 0.85, 115 sideways is too far
  // while 114 passes, and 80 up is too far while 79 down passes. With all of that met, can_add
  // being false still keeps the duck from floating.
  for (const Case& c : {Case{0.86, true, 0, 0, true}, Case{0.85, true, 0, 0, false}, Case{0.86, false, 0, 0, false},
                        Case{0.86, true, 115, 0, false}, Case{0.86, true, -114, 79, true},
                        Case{0.86, true, 0, -80, false}})
    EXPECT_EQ(home_rooms::duck_floats(c.water, c.can_add, c.dx, c.dy), c.floats) << c.water << " " << c.dx << " " << c.dy;
  // The time covers just the missing part: 7500 for an empty sink, and 7500 * (1 - 0.4) = 4500
  // from a level of 0.4.
  EXPECT_DOUBLE_EQ(home_rooms::fill_time(0.4), 4500) << "a refill from the level reached";
  EXPECT_DOUBLE_EQ(home_rooms::fill_time(0), 7500);
  EXPECT_DOUBLE_EQ(home_rooms::drain_time(0.5), 2750);
  // The angle runs on past a full turn and is not wrapped to 6.25.
  EXPECT_FLOAT_EQ(home_rooms::paw_tilt(115, 215, 215), 366.25f);
}

class SinkSceneTest : public RoomSceneTest {
 protected:
  // Sends one touch event stamped with the loop's own clock, then runs a frame so that the scene
  // has handled it before the next event. The id `f` ties began, moved and ended together as one
  // finger.
  void press(std::int64_t f, const char* phase, float x, float y) {
    platform::input::touch(phase, x, y, f, h->loop().now_ms());
    h->frames(1);
  }
  // Both paws under the stream with two fingers, held `ms`.
  void wash(double ms) {
    // The second finger goes down before the first one moves, so both paws are held at the same
    // time. They end at 215 and 265, 25 to either side of the x of 240 where the tests tap the
    // tap.
    press(71, "began", 140, 250);
    press(72, "began", 340, 250);
    press(71, "moved", 215, 250);
    press(72, "moved", 265, 250);
    h->advance(ms);
    press(71, "ended", 215, 250);
    press(72, "ended", 265, 250);
  }
  // Counts the heard events whose `key` holds `value`. An event without that key compares as an
  // empty text, and an event never heard gives 0.
  int count(const std::string& event, const std::string& key, const std::string& value) {
    int n = 0;
    for (auto& e : heard[event]) n += e.value(key, "") == value;
    return n;
  }
};

TEST_F(SinkSceneTest, AFullWashIsRewardedOnceAndTheHudSparklesAgainAfterIt) {
  record("mood_override");
  // Made before the sink opens, so that leaving it has something foreign to clear. The locals live
  // to the end of the test, so the empty lookups further down come from the scene's exit and not
  // from the test letting go.
  auto hud_type = platform::particles::create_type("HUD_P_SPARKLE", platform::particles::TypeSettings{});
  auto hud_emitter = platform::particles::create_emitter("HUD_E_SPARKLE");
  ASSERT_TRUE(platform::scene::goto_scene("sink_scene"));
  h->advance(300);
  ASSERT_TRUE(h->find("left_hand_group_dirt")) << "the first visit ever has dirty paws";
  h->tap_at(240, 59);  // the tap opens
  wash(3500);
  EXPECT_LE(h->find("left_hand_group_dirt")->alpha, 0.001f);
  EXPECT_LE(h->find("right_hand_group_dirt")->alpha, 0.001f);
  ASSERT_TRUE(platform::particles::find_emitter("SparkleEmmiter"));
  EXPECT_TRUE(platform::particles::find_emitter("SparkleEmmiter")->is_active()) << "the celebration";
  auto* sc = platform::scene::current();
  ASSERT_TRUE(sc);
  // Both calls come before the loop advances, while `sc` is still the current scene. The counts of
  // 1 below would show a second reward.
  sc->call("onBackButtonPressed", Json());
  sc->call("onBackButtonPressed", Json());  // once only
  h->advance(300);
  EXPECT_EQ(platform::scene::current()->name, "home_bathroom");
  EXPECT_EQ(heard["mood_override"].size(), 1u);
  EXPECT_EQ(count("daily_challenge", "task", "hands_washed"), 1);
  EXPECT_EQ(count("stats_update", "action", "hands_washed"), 1);
  EXPECT_EQ(game("sink_last_wash"), now);
  EXPECT_FALSE(platform::particles::find_emitter("SparkleEmmiter")) << "the close-up's own emitters go";
  EXPECT_FALSE(platform::particles::find_emitter("HUD_E_SPARKLE")) << "leaving clears the whole particle library";
  EXPECT_FALSE(platform::particles::find_type("HUD_P_SPARKLE"));
  EXPECT_FALSE(platform::physics::world().running()) << "the world it started is stopped";
  // The HUD, shown again in the bathroom, makes its bar's sparkles afresh.
  ASSERT_TRUE(home_lib_interface::module().main_interface);
  lib_stats::store().updates_disabled = true;
  // Setting a level needs the bar's emitter, which has to be created anew because the library was
  // emptied on the way out of the sink.
  home_lib_interface::set_level(std::nullopt, 60);
  auto sparkles = platform::particles::find_emitter("UI_E_PROGRESS");
  ASSERT_TRUE(sparkles);
  EXPECT_TRUE(sparkles->is_active());
  (void)hud_type;
  (void)hud_emitter;
}

// With the setting `debug` on, the sink hands the HUD the layer of its home
// button for developer panels and takes it back as it closes.
TEST_F(SinkSceneTest, TheSinkLendsItsInterfaceLayerToTheHudWhileItIsOpen) {
  settings::set("debug", true);
  home_lib_interface::new_interface({{"current_scene", "home_bathroom"}});
  // A reference to the module's slot, not a copy: the last check asks whichever HUD sits there
  // after the return to the bathroom.
  auto& hud = home_lib_interface::module().main_interface;
  ASSERT_TRUE(hud);
  ASSERT_TRUE(platform::scene::goto_scene("sink_scene"));
  h->advance(300);
  // Holding the layer keeps it alive beyond the scene. The handle can therefore be empty at the
  // end only if it was reset, not because the layer was freed.
  const auto held = hud->dbg_interface_handle.lock();
  ASSERT_TRUE(held);
  ASSERT_TRUE(h->find("exit"));
  EXPECT_EQ(h->find("exit")->parent(), held.get());
  platform::scene::current()->call("onBackButtonPressed", Json());
  h->advance(300);
  EXPECT_EQ(platform::scene::current()->name, "home_bathroom");
  EXPECT_FALSE(hud->dbg_interface_handle.lock()) << "taken back with the sink";
  settings::set("debug", false);
}

TEST_F(SinkSceneTest, CleanPawsEarnNothingAndOnePawIsNotAWash) {
  // A wash 60 old with the flag off is clean by the rule table, so the same full wash as in the
  // rewarded visit must send nothing and leave the stored time alone.
  lib_stats::set_game_data("sink_last_wash", now - 60);
  lib_stats::set_game_data("is_dirty", false);
  ASSERT_TRUE(platform::scene::goto_scene("sink_scene"));
  h->advance(300);
  EXPECT_FALSE(h->find("left_hand_group_dirt")) << "washed a minute ago";
  h->tap_at(240, 59);
  wash(3500);
  platform::scene::goto_scene("home_bathroom");
  h->advance(300);
  EXPECT_EQ(count("stats_update", "action", "hands_washed"), 0);
  EXPECT_EQ(game("sink_last_wash"), now - 60);

  // Dirty again: one paw only is washed, nothing is sent.
  lib_stats::set_game_data("is_dirty", true);
  // The stored wash is still just 60 old here, so the dirt comes from the flag alone.
  ASSERT_TRUE(platform::scene::goto_scene("sink_scene"));
  h->advance(300);
  ASSERT_TRUE(h->find("left_hand_group_dirt"));
  h->tap_at(240, 59);
  // The left paw gets the same 3500 ms that clean it in a full wash; the right one is never
  // touched.
  press(73, "began", 140, 250);
  press(73, "moved", 215, 250);
  h->advance(3500);
  press(73, "ended", 215, 250);
  platform::scene::goto_scene("home_bathroom");
  h->advance(300);
  // The counts run from the start of the test, so these zeros cover both visits.
  EXPECT_EQ(count("stats_update", "action", "hands_washed"), 0);
  EXPECT_EQ(count("daily_challenge", "task", "hands_washed"), 0);
}

// A game paused and left freezes the particle library; the close-up's
// water still drips from the open tap.
TEST_F(SinkSceneTest, TheTapDripsAfterAGameLeftTheParticlesFrozen) {
  platform::particles::freeze();
  ASSERT_TRUE(platform::scene::goto_scene("sink_scene"));
  h->advance(300);
  h->tap_at(240, 59);  // the tap opens
  h->advance(500);
  EXPECT_FALSE(platform::particles::frozen());
  EXPECT_GT(platform::particles::live_count(), 0u) << "the water drops fall";
  platform::scene::goto_scene("home_bathroom");
  h->advance(300);
}

TEST_F(SinkSceneTest, TheTransitLeadsHome) {
  // An empty scene gives the cases a neutral place to start from, with no room that writes game
  // data.
  platform::scene::register_scene("blank", [] { return std::make_shared<platform::scene::Scene>(); });
  struct Case {
    Json sleeping, room;
    bool next_friend;
    const char* to;
  };
  // The first case runs before any room has built the HUD: the next-friend
  // path then goes home as well.
  for (const Case& c : {Case{Json(), Json("home_kitchen"), true, "home_kitchen"},
                        Case{Json(1), Json("home_kitchen"), false, "home_bedroom"},
                        Case{Json(0), Json("home_kitchen"), false, "home_kitchen"},
                        Case{Json(), Json(), false, "home_livingroom"},
                        Case{Json(), Json("no_such_scene"), false, "home_livingroom"}}) {
    // Leave the last room first: its clean-up writes the game data too.
    platform::scene::goto_scene("blank");
    // The old room has to be gone before the data below is written, or its clean-up could
    // overwrite the case's values.
    h->advance(100);
    // Removes the HUD so that the next-friend path finds none, whatever ran before.
    if (c.next_friend) home_lib_interface::destroy_interface();
    lib_stats::set_game_data("cat_sleeping", c.sleeping);
    lib_stats::set_game_data("room", c.room);
    platform::scene::Options o;
    o.params = {{"next_friend", c.next_friend}};
    ASSERT_TRUE(platform::scene::goto_scene("home_visit_friend", o));
    // Long enough for the transit scene to open and pass on to the room, so the name checked is
    // the final one.
    h->advance(400);
    ASSERT_TRUE(platform::scene::current());
    EXPECT_EQ(platform::scene::current()->name, c.to) << c.room.dump();
  }
}
