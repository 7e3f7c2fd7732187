// The bathroom's toilet road and the bedroom's sleep, as scenes on the loop.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <set>

#include "game/audio/sounds.hpp"
#include "game/display/host.hpp"
#include "game/display/lib_object_position.hpp"
#include "game/home/inventory/bathroom_objects.hpp"
#include "game/home/inventory/bedroom_objects.hpp"
#include "game/home/interface/interface_module.hpp"
#include "game/home/interface/main_interface.hpp"
#include "game/home/interface/popups.hpp"
#include "game/state/state_defs.hpp"
#include "platform/audio/audio.hpp"
#include "platform/log/log.hpp"
#include "platform/particles/particles.hpp"
#include "tests/game/home/room_scene_fixture.hpp"
#include "tests/support/drawn_alpha.hpp"

namespace {

// Returns the middle of the node's bounds in content coordinates, the ones touches use, so tests
// aim at the picture itself and keep working when the layout moves.
platform::display::Vec2 centre_of(const inv::NodePtr& n) {
  const auto b = n->content_bounds();
  return {(b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2};
}

// Base for the bathroom tests. enter builds the room from the needs it is given and finds the
// toilet; the helpers then act through real touches or the HUD's own handler, and count reads what
// the game sent in return.
class BathroomTest : public RoomSceneTest {
 protected:
  std::shared_ptr<inv::Toilet> toilet;
  home_rooms::RoomScene* sc = nullptr;
  // The needs are saved before go because the room is built from the record. A wc of 95 stands for
  // a pet that needs the toilet and 10 for one that does not. A failed assertion leaves this
  // helper alone, so sc or toilet may then be null in the test.
  void enter(double wc, Json health = 90) {
    lib_stats::set_stats_data("wc", wc);
    lib_stats::set_stats_data("health", health);
    lib_stats::set_game_data("last_shower", now + 3600);  // not made dirty on entry
    sc = go("home_bathroom");
    ASSERT_TRUE(sc && sc->room && sc->room->pet());
    toilet = std::dynamic_pointer_cast<inv::Toilet>(sc->room->item("toilet"));
    ASSERT_TRUE(toilet);
  }
  void tap_toilet() {
    const auto c = centre_of(toilet->item_of("toilet"));
    h->tap_at(c.x, c.y);
  }
  // Counts the actions still in the heard record; a test that cares about one step clears that
  // record just before it.
  int count(const std::string& action) {
    auto a = heard_actions();
    return static_cast<int>(std::count(a.begin(), a.end(), action));
  }
  // The HUD's shop button, as a launch link to the furniture shop presses it, and the way back.
  void open_furniture_mode() {
    // Calls the HUD's handler directly, with no touch of its own, so a finger that already holds
    // something stays down while edit mode starts.
    home_lib_interface::module().main_interface->button_handler({{"target", {{"name", "button_buy"}}}});
    h->advance(600);
    ASSERT_TRUE(home_lib_interface::flags().edit_mode);
  }
  // Undoes open_furniture_mode from the inside out: the menu, then edit mode, then shop mode, with
  // 600 ms for the HUD to settle.
  void close_furniture_mode() {
    auto& hud = *home_lib_interface::module().main_interface;
    hud.end_shop_menu();
    hud.end_edit_mode();
    hud.end_shop_mode();
    h->advance(600);
  }
};

TEST_F(BathroomTest, TheFirstTouchOpensTheLidAndTheNextSeatsAPetThatNeedsToGo) {
  // At 95 the pet needs to go, so opening the lid already reports flush_toilet, while the pet
  // itself stays on the floor until the second tap.
  enter(95);
  tap_toilet();
  EXPECT_TRUE(toilet->is_opened);
  EXPECT_EQ(game("bathroom_toilet_opened"), 1);
  EXPECT_EQ(count("flush_toilet"), 1) << "the lid opened for a pet that needs to go";
  EXPECT_EQ(sc->room->pet()->current_state, "floor") << "the first touch only opens the lid";
  tap_toilet();
  EXPECT_EQ(sc->room->pet()->current_state, "toilet");
  // The toilet refers to its pet weakly, so the reference has to be locked before it can be
  // compared.
  EXPECT_EQ(toilet->cat_ref.lock(), sc->room->pet());
}

TEST_F(BathroomTest, AnOpenToiletTouchedWithoutTheNeedClosesWithADenialAndStopsTheSmell) {
  struct Case {
    double wc;
    Json health;
    bool speech;
  };
  // Two reasons for a denial: at 10 the pet has no need, and at 95 it has one but is sick with a
  // health of 5. Only the second denial comes with the speech about the hospital.
  for (const Case& c : {Case{10, 90, false}, Case{95, 5, true}}) {
    // Saving null in the healthy case clears whatever the record held, so the sickness is decided
    // by this case alone.
    lib_stats::set_game_data("sick", c.speech ? Json(1) : Json());
    enter(c.wc, c.health);
    // Opens the lid directly, so the tap below is a touch on a toilet that is already open and not
    // the one that lifts the lid.
    toilet->open(true, true);
    toilet->smell(true);
    lib_stats::set_game_data("bathroom_toilet_smell", 1);
    // Drops what entering and opening sent, so a deny_action found below comes from the tap.
    heard.clear();
    tap_toilet();
    EXPECT_FALSE(toilet->is_opened) << c.wc;
    EXPECT_FALSE(toilet->is_smelling);
    EXPECT_EQ(game("bathroom_toilet_smell"), 0);
    EXPECT_NE(sc->room->pet()->current_state, "toilet");
    bool denied = false, spoke = false;
    for (auto& e : heard["stats_update"])
      if (e.value("action", "") == "deny_action") {
        denied = true;
        spoke = e.value("speech", "") == "hospital";
      }
    EXPECT_TRUE(denied);
    EXPECT_EQ(spoke, c.speech) << "a sick pet is told about the hospital";
    // Takes the scene down so that the next case enters a newly built bathroom.
    platform::scene::reset(true);
  }
}

// Three pulls on the chain make two flushes, since the second falls within the first. Both flushes
// count for the daily task, but flush_toilet_effect is sent once, for the flush that had a smell
// to clear.
TEST_F(BathroomTest, AFlushClearsASmellOnceAndAlwaysCountsTheTask) {
  enter(10);
  toilet->smell(true);
  lib_stats::set_game_data("bathroom_toilet_smell", 1);
  const auto chain = centre_of(toilet->item_of("pulley_touch"));
  h->tap_at(chain.x, chain.y);
  h->tap_at(chain.x, chain.y);  // while the first flush runs: not taken
  // Runs 100 ms past the flush's length; a pull before that would be ignored like the second one.
  h->advance(inv::kFlushMs + 100);
  EXPECT_FALSE(toilet->is_smelling);
  EXPECT_EQ(game("bathroom_toilet_smell"), 0);
  EXPECT_EQ(count("flush_toilet_effect"), 1);
  h->tap_at(chain.x, chain.y);
  h->advance(inv::kFlushMs + 100);
  EXPECT_EQ(count("flush_toilet_effect"), 1) << "a toilet that did not smell";
  int flushes = 0;
  for (auto& e : heard["daily_challenge"]) flushes += e.value("task", "") == "toilet_flush";
  EXPECT_EQ(flushes, 2);
}

TEST_F(BathroomTest, EachToothbrushGrabAsksAnewWhetherTheTeethMayBeBrushed) {
  enter(10);
  auto pet = sc->room->pet();
  pet->fields["brushing_teeth"] = true;  // an answer from an earlier pick-up
  // In the "air" state the new grab has to answer no, and that answer must replace the stale true
  // set above.
  pet->current_state = "air";
  lib_stats::set_game_data("eaten_items", 3);
  auto brush = std::dynamic_pointer_cast<inv::BathroomTool>(sc->room->item("toothbrush"));
  ASSERT_TRUE(brush);
  const auto c = centre_of((*brush->items)["rest"]);
  // Hands the three phases straight to the tool at one point, bypassing hit testing, so the grab
  // itself is what decides.
  for (const char* phase : {"began", "moved", "ended"}) {
    inv::TouchEvent e;
    e.phase = phase;
    e.x = c.x;
    e.y = c.y;
    e.id = finger;
    brush->touch(e);
  }
  // The default of true makes a missing field fail as well: the grab has to write false, not
  // merely leave the field out.
  EXPECT_FALSE(pet->fields.value("brushing_teeth", true));
  EXPECT_EQ(count("brush_teeth_end"), 0);
  // The saved 3 is still there, where a finished brushing would have changed it.
  EXPECT_EQ(game("eaten_items"), 3) << "nothing was brushed";
}

TEST_F(BathroomTest, AToolDestroyedMidDragLeavesNoFingerCaptured) {
  enter(10);
  auto sponge = std::dynamic_pointer_cast<inv::BathroomTool>(sc->room->item("sponge"));
  ASSERT_TRUE(sponge);
  const auto c = centre_of((*sponge->items)["rest"]);
  const std::int64_t f = ++finger;
  platform::input::touch("began", c.x, c.y, f, h->loop().now_ms());
  h->frames(1);
  // Makes sure that the finger really was captured, since the check after the destruction would
  // otherwise pass for nothing.
  ASSERT_TRUE(platform::input::focus(f));
  // Destroying the tool has to release the finger it holds, or later touches with that id would go
  // to an object that is no longer in the room.
  sc->room->destroy_item("sponge");
  EXPECT_FALSE(platform::input::focus(f));
}

TEST_F(BathroomTest, FiveQuickTapsOnTheBottleKeepItOpenAndBlowOnce) {
  enter(10);
  auto bottle = std::dynamic_pointer_cast<inv::BubblesBottle>(sc->room->item("bubbles_bottle"));
  ASSERT_TRUE(bottle);
  const auto c = centre_of((*bottle->items)["closed"]);
  // Five taps 180 ms apart span about 900 ms, inside the single second that one blow covers, and
  // each tap starts the 1400 ms until closing afresh.
  for (int i = 0; i < 5; ++i) {
    h->tap_at(c.x, c.y);
    h->advance(180);
  }
  EXPECT_TRUE(bottle->opened);
  int blows = 0;
  for (auto& a : heard_actions()) blows += a == "blow_bubbles";
  EXPECT_EQ(blows, 1) << "one blow for the taps within its second";
  // About 180 ms have passed since the last tap, so this reaches some 1580 ms, beyond the closing
  // time.
  h->advance(1400);
  EXPECT_FALSE(bottle->opened) << "closed 1400 ms after the last tap";
  bottle->clear();
  EXPECT_FALSE(bottle->is_blowing);
}

TEST_F(BathroomTest, TheSinkAnswersAReleaseOverItAndThePaperRestsWhileItGrowsBack) {
  enter(10);
  auto sink = std::dynamic_pointer_cast<inv::Sink>(sc->room->item("sink"));
  ASSERT_TRUE(sink);
  int taps = 0;
  // Replaces the sink's callback with a counter, so a tap is counted and does not lead away from
  // the bathroom.
  sink->tap_callback = [&taps] { ++taps; };
  const auto c = centre_of(sink->item_of("image"));
  // The release point decides: 200 px above the sink the touch counts for nothing, while 5 px to
  // the side it is still over the picture and counts as a tap.
  drag(c.x, c.y, c.x, c.y - 200);  // released outside
  EXPECT_EQ(taps, 0);
  drag(c.x, c.y, c.x + 5, c.y);
  EXPECT_EQ(taps, 1);

  auto paper = std::dynamic_pointer_cast<inv::ToiletPaper>(sc->room->item("toilet_paper"));
  ASSERT_TRUE(paper);
  const auto p = centre_of((*paper->items)["roll"]);
  // The paper starts unrolled. The first tap takes it away and it is back within 600 ms; the
  // second tap falls into that time, so the daily task is counted once.
  h->tap_at(p.x, p.y);
  EXPECT_FALSE(paper->unrolled);
  h->tap_at(p.x, p.y);  // while it grows back: nothing
  h->advance(600);
  EXPECT_TRUE(paper->unrolled);
  int unrolls = 0;
  for (auto& e : heard["daily_challenge"]) unrolls += e.value("task", "") == "paper_unroll";
  EXPECT_EQ(unrolls, 1);
}

// In a friend's home neither the sink nor its door takes the player to the
// close-up sink.
TEST_F(BathroomTest, AFriendsSinkLeadsNowhere) {
  // Friend mode and the friend's data must be in the store before the room is built. The room is
  // entered with go because enter would save needs to the record first.
  lib_stats::store().friend_mode = true;
  lib_stats::store().friend_data = inv::new_friend_data();
  sc = go("home_bathroom");
  ASSERT_TRUE(sc && sc->room);
  auto sink = std::dynamic_pointer_cast<inv::Sink>(sc->room->item("sink"));
  ASSERT_TRUE(sink);
  int taps = 0;
  sink->tap_callback = [&taps] { ++taps; };
  for (const char* part : {"image", "door"}) {
    auto n = sink->item_of(part);
    ASSERT_TRUE(n) << part;
    const auto c = centre_of(n);
    drag(c.x, c.y, c.x + 2, c.y);
    EXPECT_EQ(taps, 0) << "the " << part << " led to the sink";
  }
  // The store outlives the scene, so friend mode is switched off again here.
  lib_stats::store().friend_mode = false;
}

TEST_F(BathroomTest, SavedLidAndSmellOfTheWrongTypeSayWhatTheyAreAndLeaveTheToiletShut) {
  lib_stats::set_game_data("bathroom_toilet_opened", "yes");
  lib_stats::set_game_data("bathroom_toilet_smell", Json::array());
  // The messages come while the room is being built, so the log is cleared before enter and not
  // after it.
  platform::log::clear();
  enter(10);
  EXPECT_FALSE(toilet->is_opened);
  EXPECT_FALSE(toilet->is_smelling);
  EXPECT_TRUE(platform::log::contains("bathroom_toilet_opened is \"yes\""));
  EXPECT_TRUE(platform::log::contains("bathroom_toilet_smell is []"));
  // The unreadable value is treated as a shut lid but stays in the record as it was; the room does
  // not overwrite it with a default.
  EXPECT_EQ(game("bathroom_toilet_opened"), "yes") << "nothing lost";
}

TEST_F(BathroomTest, AShakeWithNoPetOnTheToiletSquashesTheBowlAloneAndASecondDuringItChangesNothing) {
  enter(10);
  platform::input::bus().dispatch("wc_shake", Json());
  EXPECT_TRUE(toilet->is_shaking);
  // The second shake arrives while the first runs. It must not start over or squash the bowl
  // further, and 900 ms after it the scale is back at exactly 1.
  platform::input::bus().dispatch("wc_shake", Json());
  EXPECT_EQ(sc->room->pet()->current_state, "floor");
  h->advance(900);
  EXPECT_FALSE(toilet->is_shaking);
  EXPECT_FLOAT_EQ(toilet->item_of("toilet")->xScale, 1);
}

// The brush enters the open bowl only from above its rim, scrubs no deeper than
// 25 below it and within its walls, leaves it upwards, and flies home when let go.
TEST_F(BathroomTest, TheToiletBrushScrubsInsideTheOpenBowlAndFliesBackToItsCup) {
  enter(10);
  toilet->open(true, true);
  auto brush = toilet->item_of("brush");
  ASSERT_TRUE(brush);
  // In the toilet's own coordinates the rim lies at y = -H and y grows downwards, so -H - 10 is 10
  // px above the rim and -H + 10 is 10 px inside the bowl.
  const float H = toilet->bowl_h, W = toilet->bowl_w;
  auto front = (*toilet->layers)["front"];
  auto brush_layer = (*toilet->layers)["brush"];
  const auto grab = centre_of(brush);
  const auto l = toilet->content_to_local(grab.x, grab.y);
  const float ox = l.x - brush->x, oy = l.y - brush->y;  // the finger's offset from the tip
  const std::int64_t f = 91;
  // Takes the place wanted for the tip, adds the grip offset and converts to content coordinates,
  // since it is the finger that is sent and the brush that follows.
  auto move_tip = [&](float x, float y) {
    const auto c = toilet->local_to_content(x + ox, y + oy);
    platform::input::touch("moved", c.x, c.y, f, h->loop().now_ms());
    h->frames(1);
  };
  platform::input::touch("began", grab.x, grab.y, f, h->loop().now_ms());
  h->frames(1);
  EXPECT_EQ(brush->parent(), front.get());
  EXPECT_EQ(brush->index_in_parent(), static_cast<int>(front->num_children()) - 1) << "held on top";
  move_tip(0, -H - 10);
  EXPECT_FALSE(brush->fields.value("inserted", false)) << "above the rim";
  move_tip(0, -H + 10);
  EXPECT_TRUE(brush->fields.value("inserted", false));
  EXPECT_EQ(brush->index_in_parent(), 0) << "behind the bowl while in it";
  // Asks for a point far to the right and 100 px below the rim. The brush stops at both limits: 15
  // px short of half the bowl's width, and 25 px below the rim.
  move_tip(W, -H + 100);
  EXPECT_FLOAT_EQ(brush->x, W / 2 - 15);
  EXPECT_FLOAT_EQ(brush->y, -H + 25);
  move_tip(0, -H - 10);
  EXPECT_FALSE(brush->fields.value("inserted", false)) << "lifted out";
  EXPECT_EQ(brush->index_in_parent(), static_cast<int>(front->num_children()) - 1);
  move_tip(0, -H + 5);
  ASSERT_TRUE(brush->fields.value("inserted", false));
  // The finger is lifted exactly where it last moved to, so the flight home starts with the tip 5
  // px below the rim.
  const auto end = toilet->local_to_content(ox, -H + 5 + oy);
  platform::input::touch("ended", end.x, end.y, f, h->loop().now_ms());
  h->frames(1);
  EXPECT_TRUE(toilet->is_parking);
  EXPECT_FALSE(brush->fields.value("inserted", false));
  // After 60 ms the brush has risen but not moved sideways; going straight for the cup would draw
  // it through the bowl's wall.
  h->advance(60);
  EXPECT_FLOAT_EQ(brush->x, 0) << "lifted straight up first";
  EXPECT_LT(brush->y, -H + 5);
  // Lets the rest of the flight run, a little over 520 ms in all, after which the brush is back in
  // its own layer at its resting place.
  h->advance(460);
  EXPECT_FALSE(toilet->is_parking);
  EXPECT_EQ(brush->parent(), brush_layer.get());
  EXPECT_FLOAT_EQ(brush->x, -50);
  EXPECT_FLOAT_EQ(brush->y, -6);
}

// The shop button pressed under a finger (a launch link) lets go whatever that
// finger holds before edit mode switches it off, and the finger lifting later
// changes nothing: the toilet brush flies home and the pet stops watching it,
// each hand tool goes back to rest.
TEST_F(BathroomTest, ABrushHeldWhenEditModeStartsGoesHomeAtOnce) {
  enter(10);
  auto brush = toilet->item_of("brush");
  ASSERT_TRUE(brush);
  auto pet = sc->room->pet();
  const auto grab = centre_of(brush);
  const std::int64_t f = 93;
  platform::input::touch("began", grab.x, grab.y, f, h->loop().now_ms());
  h->frames(1);
  platform::input::touch("moved", grab.x + 40, grab.y - 30, f, h->loop().now_ms());
  h->frames(1);
  // The pet has to be watching the brush before edit mode starts, or the later check that it
  // stopped would prove nothing.
  ASSERT_EQ(pet->eyes_target(), brush);
  open_furniture_mode();
  ASSERT_FALSE(toilet->enabled);
  EXPECT_TRUE(platform::input::focus(f) != brush) << "the finger lets go";
  EXPECT_TRUE(pet->eyes_target() != brush) << "the pet stops watching it";
  EXPECT_FALSE(toilet->is_parking);
  // Home means the right layer as well as the right position: while held the brush sits in the
  // front layer.
  EXPECT_EQ(brush->parent(), (*toilet->layers)["brush"].get());
  EXPECT_FLOAT_EQ(brush->x, -50);
  EXPECT_FLOAT_EQ(brush->y, -6);
  // The finger was released by the toilet, not lifted by the player, so its late "ended" must find
  // nothing to act on.
  platform::input::touch("ended", grab.x + 40, grab.y - 30, f, h->loop().now_ms());
  h->frames(1);
  EXPECT_FLOAT_EQ(brush->x, -50);
  close_furniture_mode();
  EXPECT_TRUE(toilet->enabled);
}

TEST_F(BathroomTest, AHandToolHeldWhenEditModeStartsIsLetGoAtOnce) {
  enter(10);
  // Raised before each grab, so every tool gets a finger id that no earlier one has used.
  std::int64_t f = 190;
  for (const char* kind : {"brush", "sponge", "towel", "toothbrush"}) {
    SCOPED_TRACE(kind);
    sc->room->pet()->x = 60;  // out of the finger's way
    auto tool = std::dynamic_pointer_cast<inv::BathroomTool>(sc->room->item(kind));
    ASSERT_TRUE(tool);
    // The towel and the toothbrush take the finger on their "hand" picture and the other two on
    // "rest", so the touch has to start there.
    const bool hand_taken = std::string(kind) == "towel" || std::string(kind) == "toothbrush";
    const auto c = centre_of((*tool->items)[hand_taken ? "hand" : "rest"]);
    platform::input::touch("began", c.x, c.y, ++f, h->loop().now_ms());
    // Gives the tool time to change to its in-hand look before it is moved.
    h->advance(200);
    platform::input::touch("moved", c.x + 30, c.y - 40, f, h->loop().now_ms());
    h->frames(1);
    ASSERT_TRUE(tool->active) << "taken by the finger";
    open_furniture_mode();
    EXPECT_TRUE(platform::input::focus(f) != tool->target) << "the finger lets go";
    EXPECT_FALSE(tool->active) << "back at rest";
    EXPECT_FALSE(tool->is_parking);
    platform::input::touch("ended", c.x + 30, c.y - 40, f, h->loop().now_ms());
    h->frames(1);
    // The tool was already put back, and the late lift must neither pick it up nor start a flight
    // home.
    EXPECT_FALSE(tool->active);
    close_furniture_mode();
    EXPECT_TRUE(tool->enabled);
    ASSERT_TRUE(sc->room->pet()) << "back in the room";
  }
}

// The buzzing starts half a second after the flies show, never twice, and not
// at all when the smell goes before it.
TEST_F(BathroomTest, TheFliesBuzzOnlyWhileShownAndASmellClearedAtOnceBuzzesNever) {
  // Turns the sound on and creates the sounds for this test alone. The destructor releases them
  // even when an assertion leaves the test early, and it runs before the fixture's TearDown.
  struct SoundsOn {
    SoundsOn() {
      display_host::session()["sound"] = true;
      sounds::create();
    }
    ~SoundsOn() { sounds::release(); }
  } sounds_on;
  enter(10);
  toilet->smell(true);
  EXPECT_FALSE(toilet->flies_channel);
  h->advance(600);
  ASSERT_TRUE(toilet->flies_channel);
  // Copied because the toilet empties flies_channel when the buzzing stops, and the channel is
  // still needed to ask whether it plays.
  const int channel = *toilet->flies_channel;
  EXPECT_TRUE(platform::audio::is_playing(channel));
  toilet->smell(false);
  EXPECT_TRUE(toilet->flies_channel) << "buzzing while the flies fade";
  // The fade has run out by now: the channel is given back, the sound has stopped and the flies
  // are hidden.
  h->advance(600);
  EXPECT_FALSE(toilet->flies_channel);
  EXPECT_FALSE(platform::audio::is_playing(channel));
  EXPECT_FALSE(toilet->item_of("flies")->isVisible);

  // The smell goes 300 ms after it came, before the buzzing is due at 500. The next 300 ms pass
  // that point, so a start that had not been cancelled would show up as a channel, with the silent
  // flag or without it.
  for (bool silent : {false, true}) {
    toilet->smell(true);
    h->advance(300);
    toilet->smell(false, silent);
    h->advance(300);  // past the buzzing's start, still within the fade
    EXPECT_FALSE(toilet->flies_channel) << "the buzzing was still to come; silent " << silent;
    h->advance(600);
    EXPECT_FALSE(toilet->item_of("flies")->isVisible);
    EXPECT_FALSE(toilet->flies_channel);
  }
}

// A shake lifts or sinks the seated pet and brings it back to where it sat.
TEST_F(BathroomTest, AShakeMovesTheSeatedPetAndBringsItBack) {
  enter(10);
  auto pet = platform::display::new_group(toilet.get());  // stands in for the seated pet
  pet->y = -40;
  const float rest = pet->y;
  // The toilet moves whatever cat_ref points to, so a plain group is enough to see the movement.
  toilet->cat_ref = pet;
  platform::input::bus().dispatch("wc_shake", Json());
  // Ten frames land in the middle of the shake, where the pet must be off its resting height.
  h->frames(10);
  EXPECT_NE(pet->y, rest);
  h->advance(900);
  EXPECT_FLOAT_EQ(pet->y, rest);
  // The group is still alive through the local pointer, so an empty reference means that the
  // toilet itself let go.
  EXPECT_FALSE(toilet->cat_ref.lock()) << "let go after the shake";
  EXPECT_FALSE(toilet->is_shaking);
}

TEST_F(BathroomTest, EditModeClosesTheSinkAndStopsTheSmellAtOnceAndTheSmellComesBackAfter) {
  // Saved before entering, so the room comes up already smelling.
  lib_stats::set_game_data("bathroom_toilet_smell", 1);
  enter(10);
  ASSERT_TRUE(toilet->is_smelling);
  auto sink = std::dynamic_pointer_cast<inv::Sink>(sc->room->item("sink"));
  ASSERT_TRUE(sink);
  sink->open(true);
  ASSERT_TRUE(sink->opened);
  // The checks follow without a step of the loop, so closing and stopping have to happen within
  // the call itself and not through a fade.
  sc->functions["edit"](true);
  EXPECT_FALSE(sink->opened);
  EXPECT_FALSE(toilet->is_smelling);
  sc->functions["edit"](false);
  EXPECT_TRUE(toilet->is_smelling);
}

TEST_F(BathroomTest, TheToiletBrushDraggedUpStaysBelowAShownAdBanner) {
  lib_object_position::load();
  display_host::settings()["showAds"] = true;
  // The drag limit needs both the setting and a banner that reports itself as shown, and both are
  // set before the room is entered.
  display_host::host().banner_shown = [] { return true; };
  enter(10);
  auto brush = toilet->item_of("brush");
  ASSERT_TRUE(brush);
  const auto c = centre_of(brush);
  const std::int64_t f = 78;
  platform::input::touch("began", c.x, c.y, f, h->loop().now_ms());
  h->frames(1);
  // The finger goes to y = 5, nearly the top of the screen, while the brush has to stop lower; the
  // finger is followed only as far as the banner allows.
  platform::input::touch("moved", c.x, 5, f, h->loop().now_ms());
  h->frames(1);
  EXPECT_GE(brush->content_bounds().yMin, lib_object_position::banner_drag_offset() - 0.01)
      << "the brush's top, not its tip, keeps below the banner";
  platform::input::touch("ended", c.x, 5, f, h->loop().now_ms());
  h->advance(500);
  // The settings and the host hook are shared by the whole process, so both are put back for the
  // tests that follow.
  display_host::settings()["showAds"] = false;
  display_host::host().banner_shown = nullptr;
}

// Every hand tool, not only the toilet brush, keeps its picture below a
// shown banner while the finger drags it up past the screen's top.
TEST_F(BathroomTest, EachHandToolDraggedUpStaysBelowAShownAdBanner) {
  lib_object_position::load();
  display_host::settings()["showAds"] = true;
  display_host::host().banner_shown = [] { return true; };
  enter(10);
  // The pet is moved aside because it would otherwise take touches meant for a tool behind it.
  sc->room->pet()->x = 60;  // out of the finger's way
  std::int64_t f = 90;
  for (const char* kind : {"brush", "sponge", "towel", "toothbrush"}) {
    SCOPED_TRACE(kind);
    auto tool = std::dynamic_pointer_cast<inv::BathroomTool>(sc->room->item(kind));
    ASSERT_TRUE(tool);
    // The towel and the toothbrush take the finger on their hidden in-hand picture.
    const bool hand_taken = std::string(kind) == "towel" || std::string(kind) == "toothbrush";
    const auto c = centre_of((*tool->items)[hand_taken ? "hand" : "rest"]);
    platform::input::touch("began", c.x, c.y, ++f, h->loop().now_ms());
    h->advance(200);  // the in-hand look has settled
    ASSERT_TRUE(tool->active) << "taken by the finger";
    platform::input::touch("moved", c.x, 2, f, h->loop().now_ms());
    h->frames(1);
    // The small allowance absorbs float rounding in the change of coordinates.
    EXPECT_GE(tool->target->content_bounds().yMin, lib_object_position::banner_drag_offset() - 0.01);
    platform::input::touch("ended", c.x, 2, f, h->loop().now_ms());
    // The tool flies back to its place before the next one is taken.
    h->advance(600);
  }
  display_host::settings()["showAds"] = false;
  display_host::host().banner_shown = nullptr;
}

TEST_F(BathroomTest, TheReflectionShowsOnlyOnTheGlass) {
  enter(10);
  auto mirror = std::dynamic_pointer_cast<inv::Mirror>(sc->room->item("mirror"));
  ASSERT_TRUE(mirror && mirror->reflection_group && mirror->reflection_group->mask());
  const auto glass = centre_of(mirror->item_of("glass"));
  // Asks the mask itself about single points: the middle of the glass shows, while 3 px to its
  // right and 8 px above it nothing does.
  EXPECT_TRUE(mirror->reflection_group->mask_shows(glass.x, glass.y));
  const auto edge = mirror->item_of("glass")->content_bounds();
  EXPECT_FALSE(mirror->reflection_group->mask_shows(edge.xMax + 3, glass.y)) << "beside the glass";
  EXPECT_FALSE(mirror->reflection_group->mask_shows(glass.x, edge.yMin - 8)) << "above the glass";
}

// A reflection in progress when the mirror changes its look (edit mode) ends
// with it: the mirror must not stay busy, nor keep the old picture, for good.
TEST_F(BathroomTest, AMirrorRestyledMidReflectionReflectsAgain) {
  enter(10);
  auto mirror = std::dynamic_pointer_cast<inv::Mirror>(sc->room->item("mirror"));
  ASSERT_TRUE(mirror);
  auto pet = sc->room->pet();
  mirror->reflect(*pet);
  ASSERT_TRUE(mirror->is_reflecting);
  // Leaves the reflection partly run, so that the change of variant interrupts it.
  h->advance(600);
  mirror->set(2);
  h->advance(3000);
  EXPECT_FALSE(mirror->is_reflecting);
  // The old reflection's picture must be gone from the mirror, not merely faded out.
  EXPECT_EQ(mirror->item_of("reflection_pet"), nullptr);
  mirror->reflect(*pet);
  EXPECT_TRUE(mirror->is_reflecting) << "the next tap shows a new reflection";
  ASSERT_TRUE(mirror->fader);
  // Three seconds cover a whole reflection, so by now the busy flag is cleared and the fader is
  // back at full opacity.
  h->advance(3000);
  EXPECT_FALSE(mirror->is_reflecting);
  EXPECT_FLOAT_EQ(mirror->fader->alpha, 1.0f) << "the new glass is opaque again";
}

// Each of the bathroom's hand tools acts with the point its picture draws as
// its working end (the brush's bristles, the toothbrush's head, the middle of
// the sponge and the towel, the shower's rose): that point lies on the tool
// as drawn; held with that point just beyond the pet in eight directions the
// tool does nothing, held on the pet it acts.
TEST_F(BathroomTest, EachToolActsWhereItsPictureDrawsItsWorkingEnd) {
  using platform::display::Vec2;
  struct Row {
    const char* tool;
    bool in_bath;
    Vec2 end;  // the working end, from the dragged object's origin
    // Where the working end acts (the pet, its head or its mouth).
    std::function<bool(Vec2)> on_target;
    std::function<bool()> acted;
  };
  // Counts the reports of one daily task since heard was last cleared.
  auto tasks = [&](const std::string& task) {
    int n = 0;
    for (auto& e : heard["daily_challenge"]) n += e.value("task", "") == task;
    return n;
  };
  // Looks the pet up on each call, because every row enters the room anew and gets another pet.
  auto pet = [&] { return sc->room->pet(); };
  // The offsets are in pixels with y downwards, so {-44, -26} lies 44 to the left of and 26 above
  // the object's origin. The sponge is listed twice since its target differs: on the floor the
  // whole pet, in the bath the part that touch_on_spine reports with its third argument true.
  const Row rows[] = {
      {"brush", false, {-44, -26}, [&](Vec2 p) { return pet()->touch_on_spine(p.x, p.y); },
       [&] { return count("brush_fur") > 0; }},
      {"sponge", false, {0, -30}, [&](Vec2 p) { return pet()->touch_on_spine(p.x, p.y); },
       [&] { return tasks("use_soap") > 0; }},
      {"sponge", true, {0, -30}, [&](Vec2 p) { return pet()->touch_on_spine(p.x, p.y, true); },
       [&] { return tasks("use_soap") > 0; }},
      {"towel", true, {0, -25}, [&](Vec2 p) { return pet()->touch_on_spine(p.x, p.y); },
       [&] { return count("wipe_up") > 0; }},
      {"toothbrush", false, {-57, -3}, [&](Vec2 p) { return pet()->touch_on_mouth(p.x, p.y); },
       [&] { return tasks("teeth_brush") > 0; }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.tool) + (row.in_bath ? " in the bath" : " on the floor"));
    // Leaves the bathroom left over from the row before, so that enter builds a new one; on the
    // first row there is no scene yet.
    if (sc) go("home_kitchen");
    enter(10);
    if (row.in_bath) {
      h->tap_at(440, 225);  // the tub
      h->advance(300);
      ASSERT_EQ(pet()->current_state, "shower");
    }
    // Lets the pet settle, after which heard is cleared so that nothing sent by the entry or the
    // tub counts as the tool acting.
    h->advance(500);
    heard.clear();
    auto tool = std::dynamic_pointer_cast<inv::BathroomTool>(sc->room->item(row.tool));
    ASSERT_TRUE(tool);
    // Taken where it takes the finger: the towel and the toothbrush by their
    // hidden in-hand pictures.
    Vec2 at = centre_of((*tool->items)[tool->target == tool ? "rest" : "hand"]);
    const std::int64_t f = ++finger;
    platform::input::touch("began", at.x, at.y, f, h->loop().now_ms());
    h->advance(300);
    ASSERT_TRUE(tool->active) << "not taken at " << at.x << "," << at.y;
    // Gives the place of the working end in content coordinates, worked out from the tool's
    // present position, so it stays right after each move.
    auto working = [&] {
      const auto& t = tool->target;
      return t->parent()->local_to_content(t->x + row.end.x, t->y + row.end.y);
    };
    // Shifts the finger by the distance between the working end and the wanted point. With the end
    // at (100, 100) and a target of (130, 90) the finger moves by 30 and -10, wherever on the tool
    // it holds.
    auto aim = [&](Vec2 p) {
      const Vec2 w = working();
      at = {at.x + p.x - w.x, at.y + p.y - w.y};
      platform::input::touch("moved", at.x, at.y, f, h->loop().now_ms());
      h->frames(1);
    };
    // Moves the tool once, so that the picture is checked as it looks under a moving finger.
    aim({at.x + 1, at.y + 1});
    EXPECT_GT(test_support::drawn_alpha(*tool->target, working(), 3), 0.5f)
        << "the working end is not on the tool as drawn";
    // The target's middle, and along each of eight rays its farthest point.
    Vec2 sum{0, 0};
    // Counts the points of a 2 px grid over the 480 by 320 screen that lie on the target; their
    // mean is taken as its middle.
    int n = 0;
    for (float x = 0; x < 480; x += 2)
      for (float y = 0; y < 320; y += 2)
        if (row.on_target({x, y})) sum = {sum.x + x, sum.y + y}, ++n;
    // Guards the division below, and also catches a target that is nowhere on the screen.
    ASSERT_GT(n, 0);
    const Vec2 mid{sum.x / n, sum.y / n};
    // The points outside come first: acted() looks at everything heard since the clear, so once
    // the tool has acted it can no longer turn false.
    for (int k = 0; k < 8; ++k) {
      const float a = static_cast<float>(k) * 3.14159265f / 4;
      // Keeps the farthest radius that still hits and does not stop at the first miss, so a gap in
      // the target is not taken for its edge. A hit at 40 and none beyond gives 40, and the tool
      // is held at 46.
      float edge = 0;
      for (float r = 0; r < 260; r += 1)
        if (row.on_target({mid.x + r * std::cos(a), mid.y + r * std::sin(a)})) edge = r;
      aim({mid.x + (edge + 6) * std::cos(a), mid.y + (edge + 6) * std::sin(a)});
      EXPECT_FALSE(row.acted()) << "acted 6 px beyond the target at " << k * 45 << " degrees";
    }
    Vec2 on = mid;
    if (!row.on_target(on))  // a target with a hole in its middle: its first point
      for (float x = 0; x < 480 && !row.on_target(on); x += 2)
        for (float y = 0; y < 320 && !row.on_target(on); y += 2) on = {x, y};
    // Sends three moves that swing 2 px left, right and left again around the point, so the tool
    // is seen moving on the target and not just arriving there.
    for (int i = 0; i < 3; ++i) aim({on.x + (i % 2 ? 2.f : -2.f), on.y});
    EXPECT_TRUE(row.acted()) << "not acting on the target";
    platform::input::touch("ended", at.x, at.y, f, h->loop().now_ms());
    h->advance(600);
  }
}

// The fur brush over the pet's hair throws hairs only while its brushing
// point is at most a little above the hair point; they fly in the room and
// go with it.
TEST_F(BathroomTest, TheBrushThrowsHairsFromTheHairPointDownAndTheyEndWithTheRoom) {
  using platform::display::Vec2;
  // The pet's hair is saved before entering, since the room builds the pet from the record.
  lib_stats::set_character_data("hair", 1);
  lib_stats::set_character_data("messy_hair", 0);
  enter(10);
  h->advance(500);
  auto pet = sc->room->pet();
  auto* sk = pet->char_skeleton();
  // The position of this slot's bone serves as the hair point against which the brush is measured.
  auto* slot = sk ? sk->findSlot("shampoo") : nullptr;
  ASSERT_TRUE(slot && slot->bone);
  auto brush = std::dynamic_pointer_cast<inv::BathroomTool>(sc->room->item("brush"));
  ASSERT_TRUE(brush);
  Vec2 at = centre_of((*brush->items)["rest"]);
  const std::int64_t f = ++finger;
  platform::input::touch("began", at.x, at.y, f, h->loop().now_ms());
  h->advance(300);
  ASSERT_TRUE(brush->active);
  // Gives null both for a missing emitter and for one that has stopped, so the checks below ask
  // whether hairs are flying now.
  auto hairs = [] {
    auto e = platform::particles::find_emitter("E_HAIRBRUSH_PARTICLESbathroom");
    return e && e->is_active() ? e : nullptr;
  };
  // Puts the brushing point (45 px left of and 25 px above the brush) `dy` below the hair point.
  auto aim = [&](float dy) {
    // The skeleton's y axis points up and the display's points down, hence the minus sign.
    const auto hair = sk->group()->local_to_content(slot->bone->worldX, -slot->bone->worldY);
    const auto& t = brush->target;
    const Vec2 w = t->parent()->local_to_content(t->x - 45, t->y - 25);
    // Moves the finger by what the brushing point lacks to the hair point plus dy. A negative dy
    // holds the brush above the hair: -30 leaves it 30 px higher.
    at = {at.x + hair.x - w.x, at.y + hair.y + dy - w.y};
    platform::input::touch("moved", at.x, at.y, f, h->loop().now_ms());
    h->frames(1);
  };
  // The heights come down towards the hair: nothing at 30, 25 and 21 px above it, then hairs at
  // 15, so the limit lies between 15 and 21 px.
  for (float dy : {-30.f, -25.f, -21.f}) {
    aim(dy);
    EXPECT_FALSE(hairs()) << "hairs with the brush " << -dy << " px above the hair";
  }
  aim(-15);
  auto e = hairs();
  ASSERT_TRUE(e) << "no hairs with the brush 15 px above the hair";
  // Being a child of the room is what makes the emitter go when the room goes.
  EXPECT_EQ(e->parent(), sc->room.get()) << "the hairs fly in the room";
  platform::input::touch("ended", at.x, at.y, f, h->loop().now_ms());
  h->advance(600);
  go("home_kitchen");
  // Looks the emitter up directly and not through hairs(), because a stopped emitter that was left
  // behind would count as a failure too.
  EXPECT_FALSE(platform::particles::find_emitter("E_HAIRBRUSH_PARTICLESbathroom")) << "left behind by the bathroom";
}

// The shower's water falls from the rose as drawn: the drops start where the
// picture's rose faces down, and the pet in the bath gets wet only with the
// rose above the bath's middle, not 20 px beside it.
TEST_F(BathroomTest, TheShowerWetsThePetFromItsDrawnRose) {
  using platform::display::Vec2;
  enter(10);
  auto pet = sc->room->pet();
  auto bath = std::dynamic_pointer_cast<inv::Bath>(sc->room->item("bath"));
  ASSERT_TRUE(bath);
  h->tap_at(440, 225);  // the tub
  h->advance(800);
  ASSERT_EQ(pet->current_state, "shower");
  heard.clear();
  // The rose's place in the shower's own coordinates, converted on each call because the shower
  // moves with the finger.
  auto rose = [&] { return bath->shower->local_to_content(-5, 10); };
  // The finger takes the shower by its circle, so the touch begins at the circle's origin.
  Vec2 at = bath->circle->local_to_content(0, 0);
  const std::int64_t f = ++finger;
  platform::input::touch("began", at.x, at.y, f, h->loop().now_ms());
  h->advance(200);
  auto shower_image = h->find("shower_image");
  ASSERT_TRUE(shower_image);
  EXPECT_GT(test_support::drawn_alpha(*shower_image, rose(), 3), 0.5f) << "the drops start off the drawn rose";
  // The daily task cat_shower is taken as the sign that water reached the pet.
  auto wet = [&] {
    int n = 0;
    for (auto& e : heard["daily_challenge"]) n += e.value("task", "") == "cat_shower";
    return n > 0;
  };
  const float middle = bath->local_to_content(0, 0).x;
  // Changes the finger's x alone by the distance the rose lacks, so the shower stays at one height
  // and only its sideways position is tested.
  auto rose_to = [&](float x) {
    const Vec2 r = rose();
    at = {at.x + x - r.x, at.y};
    platform::input::touch("moved", at.x, at.y, f, h->loop().now_ms());
    h->frames(1);
  };
  // The dry positions have to come before the wet one, since wet() remembers any report since the
  // clear.
  for (float dx : {-20.f, 20.f, -24.f, 24.f}) {
    rose_to(middle + dx);
    EXPECT_FALSE(wet()) << "wet with the rose " << dx << " px beside the bath's middle";
  }
  rose_to(middle);
  EXPECT_TRUE(wet()) << "dry under the rose";
  platform::input::touch("ended", at.x, at.y, f, h->loop().now_ms());
  h->advance(600);
}

// The shower washes a dirty pet clean in the game at once while its dirt
// fades; taken out of the bath during the fade it is clean at once, and dirt
// it gets right after (a dirtying potion) is not washed off by that fade.
TEST_F(BathroomTest, APetTakenOutDuringTheDirtFadeIsCleanAtOnceAndKeepsDirtGotAfterwards) {
  using platform::display::Vec2;
  // Saved before entering, so the pet comes into the room already dirty.
  lib_stats::set_game_data("is_dirty", true);
  enter(10);
  auto pet = sc->room->pet();
  auto bath = std::dynamic_pointer_cast<inv::Bath>(sc->room->item("bath"));
  ASSERT_TRUE(bath && pet->is_dirty);
  h->tap_at(440, 225);  // the tub
  h->advance(800);
  ASSERT_EQ(pet->current_state, "shower");
  Vec2 at = bath->circle->local_to_content(0, 0);
  const std::int64_t f = ++finger;
  platform::input::touch("began", at.x, at.y, f, h->loop().now_ms());
  h->frames(1);
  const Vec2 rose = bath->shower->local_to_content(-5, 10);
  // Brings the rose over the bath's middle: the finger moves by the difference between the two and
  // keeps its height.
  at = {at.x + bath->local_to_content(0, 0).x - rose.x, at.y};
  platform::input::touch("moved", at.x, at.y, f, h->loop().now_ms());
  h->advance(300);
  platform::input::touch("ended", at.x, at.y, f, h->loop().now_ms());
  h->frames(1);
  // Dirt is kept in two places. The record is clean as soon as the washing takes effect, while the
  // pet's own flag stays set until the fade ends, and the gap between them is what this test works
  // in.
  EXPECT_EQ(lib_stats::get_game_data("is_dirty"), false) << "the game is clean as the fade begins";
  ASSERT_TRUE(pet->is_dirty) << "the dirt still fades";

  h->tap_at(150, 300);  // the floor
  h->frames(1);
  ASSERT_EQ(pet->current_state, "floor");
  EXPECT_FALSE(pet->is_dirty) << "the rest of the dirt went at once";

  // Makes the pet dirty anew in the record, in its own flag and in its skin, as something met
  // right after the bath would.
  lib_stats::set_character_dirty(true);
  pet->is_dirty = true;
  pet->set_full_skin();
  // Gives the old fade 2.5 seconds in which a leftover end of it could still clear the new dirt;
  // both places must remain dirty.
  h->advance(2500);
  EXPECT_TRUE(pet->is_dirty) << "the old fade washed the new dirt off";
  EXPECT_EQ(lib_stats::get_game_data("is_dirty"), true);
}

// Taken out of the bath by its head, the pet stays where it sat and faces
// the same way, follows the finger from there and, let go, lands on the
// floor; a finger let go before the pet has left the bath's height lands it
// too.
TEST_F(BathroomTest, APetLiftedOutOfTheBathKeepsItsPlaceAndFacingAndLandsOnTheFloor) {
  enter(10);
  auto pet = sc->room->pet();
  auto bath = std::dynamic_pointer_cast<inv::Bath>(sc->room->item("bath"));
  ASSERT_TRUE(bath && bath->circle);
  // Both ways out of the bath are tried in one room: the first pass ends with the pet on the
  // floor, and the second seats it in the tub again.
  for (const bool carried_on : {true, false}) {
    SCOPED_TRACE(carried_on ? "carried on" : "let go at once");
    h->tap_at(440, 225);  // the tub
    h->advance(800);
    ASSERT_EQ(pet->current_state, "shower");
    // Kept as plus or minus 1 and compared with xScale later, so that one comparison covers both
    // the direction and the full size.
    const float facing = pet->xScale < 0 ? -1.0f : 1.0f;
    // A point of the head clear of the shower's handle, which hangs over the bath, and on the head
    // still after a move up and aside that lifts the pet off but does not yet carry it (up by less
    // than 10 px).
    const auto b = pet->content_bounds();
    const auto handle = bath->circle->content_bounds();
    auto free_head = [&](float x, float y) {
      return pet->touch_on_spine(x, y, true) &&
             (x < handle.xMin - 2 || x > handle.xMax + 2 || y < handle.yMin - 2 || y > handle.yMax + 2);
    };
    // Zero means not found yet; it stops the outer loop once a point is taken and fails the
    // assertion if none was.
    float hx = 0, hy = 0;
    for (float y = b.yMin; y < b.yMax && !hx; y += 2)
      for (float x = b.xMin; x < b.xMax; x += 2) {
        // Both the touch point and the place the finger moves to next must be on the head, as the
        // first move goes 8 px right and 7 px up.
        if (free_head(x, y) && free_head(x + 8, y - 7)) {
          hx = x, hy = y;
          break;
        }
      }
    ASSERT_TRUE(hx) << "no free point on the head";
    // Taken in content coordinates because the pet's local position is not comparable once it has
    // left the bath.
    const auto seat = pet->parent()->local_to_content(pet->x, pet->y);
    const std::int64_t f = ++finger;
    platform::input::touch("began", hx, hy, f, h->loop().now_ms());
    h->frames(1);
    ASSERT_EQ(platform::input::focus(f), pet) << "the pet has the finger";
    platform::input::touch("moved", hx + 8, hy - 7, f, h->loop().now_ms());
    h->frames(1);
    ASSERT_EQ(pet->current_state, "floor") << "out of the bath";
    const auto out = pet->parent()->local_to_content(pet->x, pet->y);
    EXPECT_NEAR(out.x, seat.x, 1) << "not moved to its floor place";
    EXPECT_NEAR(out.y, seat.y, 1);
    EXPECT_EQ(pet->xScale, facing) << "facing kept, at full size";
    // Follows the finger's last height, so that the lift happens where the finger already is in
    // either pass.
    float end_y = hy - 7;
    if (carried_on) {
      // Away from the bath, which would seat it again.
      platform::input::touch("moved", 150, hy - 40, f, h->loop().now_ms());
      h->frames(1);
      ASSERT_EQ(pet->current_state, "air");
      const auto held = pet->parent()->local_to_content(pet->x, pet->y);
      EXPECT_NEAR(held.x, 150, 1) << "follows the finger";
      end_y = hy - 40;
    }
    platform::input::touch("ended", carried_on ? 150 : hx + 8, end_y, f, h->loop().now_ms());
    // Leaves time for the fall; the pet must then stand at its own floor height even if it was let
    // go only 7 px above where it sat.
    h->advance(1500);
    EXPECT_EQ(pet->current_state, "floor");
    EXPECT_FLOAT_EQ(pet->y, pet->original_y) << "on the floor, not at the bath's height";
    EXPECT_FLOAT_EQ(pet->original_y, 289);
  }
}

// Base for the bedroom tests. enter saves the light and bed state the test asks for and then
// builds the room; a tap on the bed shows what the pet makes of it.
class BedroomTest : public RoomSceneTest {
 protected:
  home_rooms::RoomScene* sc = nullptr;
  // Saves every key given, then fixed needs of 40 for sleep and 10 for the toilet, and only then
  // enters. A test that wants other needs has to set them after this call, or they are
  // overwritten.
  void enter(Json game_data) {
    for (auto& [k, v] : game_data.items()) lib_stats::set_game_data(k, v);
    lib_stats::set_stats_data("sleep", 40);
    lib_stats::set_stats_data("wc", 10);
    sc = go("home_bedroom");
    ASSERT_TRUE(sc && sc->room && sc->room->pet());
  }
  void tap_bed() {
    auto bed = std::dynamic_pointer_cast<inv::Bed>(sc->room->item("bed"));
    // Aims 10 px below the top edge of the bed's back, halfway across.
    const auto b = bed->item_of("bed_back")->content_bounds();
    h->tap_at((b.xMin + b.xMax) / 2, b.yMin + 10);
  }
  int count_action(const std::string& action) {
    auto a = heard_actions();
    return static_cast<int>(std::count(a.begin(), a.end(), action));
  }
};

TEST_F(BedroomTest, ABedTapSleepsOnlyWhereTheRoomIsDark) {
  struct Case {
    float cover;
    int lamp, night;
    bool asleep;
  };
  // A cover of 54 is closed. The limit is above 40: at 40.5 the room counts as dark and at 40 it
  // does not. A lit lamp spoils the dark even behind a closed cover, and at night an open cover
  // does not.
  for (const Case& c : {Case{54, 0, 0, true}, Case{40.5f, 0, 0, true}, Case{40, 0, 0, false}, Case{54, 1, 0, false},
                        Case{0, 0, 1, true}}) {
    enter({{"bedroom_window_cover", c.cover}, {"bedroom_lamp_on", c.lamp}, {"night", c.night}});
    tap_bed();
    EXPECT_EQ(sc->room->pet()->current_state, "bed");
    EXPECT_EQ(game("cat_sleeping"), c.asleep ? 1 : 0) << c.cover << " lamp " << c.lamp << " night " << c.night;
    // The record outlives the scene, so besides the reset the sleeping and in-bed entries are
    // cleared; the next case would otherwise start with the pet already in bed.
    platform::scene::reset(true);
    lib_stats::set_game_data("cat_sleeping", 0);
    lib_stats::set_game_data("in_bed", nullptr);
  }
}

// The bed clips are drawn for the unflipped pet: one walked in facing the
// other way is laid in the bed turned back, at 0.8 of its size.
TEST_F(BedroomTest, APetLaidInTheBedFacesItsUnflippedWay) {
  for (float facing : {1.0f, -1.0f}) {
    enter({{"bedroom_lamp_on", 1}});
    auto pet = sc->room->pet();
    // Turns the pet one way or the other before the tap; both must end with the same positive
    // scale of 0.8.
    pet->set_char_flip(true, facing);
    tap_bed();
    ASSERT_EQ(pet->current_state, "bed");
    EXPECT_FLOAT_EQ(pet->xScale, 0.8f) << facing;
    EXPECT_FLOAT_EQ(pet->yScale, 0.8f) << facing;
    platform::scene::reset(true);
    lib_stats::set_game_data("cat_sleeping", 0);
    lib_stats::set_game_data("in_bed", nullptr);
  }
}

TEST_F(BedroomTest, TheLampSwitchedOnWakesASleepingPetAndAFloorTapBelowTheLineTakesItOut) {
  enter({{"bedroom_window_cover", 54}});
  tap_bed();
  ASSERT_EQ(game("cat_sleeping"), 1);
  auto lamp = std::dynamic_pointer_cast<inv::BedroomLamp>(sc->room->item("lamp"));
  // The checks follow with no step of the loop between, so the waking must happen within the
  // switch itself.
  lamp->switch_on(true);
  EXPECT_EQ(game("cat_sleeping"), 0) << "woken at once by the light";
  EXPECT_EQ(heard_actions().back(), "wake_up");
  h->tap_at(400, 245);  // on the floor line: the pet stays in the bed
  EXPECT_EQ(sc->room->pet()->current_state, "bed");
  // One pixel decides: at y = 245 the tap still belongs to the line and is ignored, and at 246 it
  // is on the floor.
  h->tap_at(400, 246);
  EXPECT_EQ(sc->room->pet()->current_state, "floor");
  EXPECT_TRUE(game("in_bed").is_null());
}

TEST_F(BedroomTest, ACarriedPetLandsInTheBedOnlyWithin55PixelsOfIt) {
  // Tests both sides of the limit on the left and on the right: 54 px lands in the bed, while
  // exactly 55 does not.
  for (const float dx : {-54.0f, 54.0f, 55.0f, -55.0f}) {
    // With the cover at 0 the room is light, so a pet that lands in the bed lies awake there.
    enter({{"bedroom_window_cover", 0}});
    auto pet = sc->room->pet();
    // Held low on its body, so the drag up to the bed lifts it.
    const auto c = pet->parent()->local_to_content(pet->x, pet->y - 20);
    const float bed_x = sc->room->item("bed")->local_to_content(0, 0).x;
    drag(c.x, c.y, bed_x + dx, 240);
    h->advance(600);
    EXPECT_EQ(pet->current_state, std::abs(dx) < 55 ? "bed" : "floor") << dx;
    platform::scene::reset(true);
    lib_stats::set_game_data("in_bed", nullptr);
  }
}

TEST_F(BedroomTest, AToyLetGoAboveTheBedLiesInItElseItGoesHome) {
  struct Case {
    float dx, above;
    bool in_bed;
  };
  // The toy has to be less than 60 px to the side and more than 40 px above the bed: 59 and 41
  // pass, while 60 to the side or 40 above fails by a single pixel.
  for (const Case& c : {Case{59, 41, true}, Case{-59, 41, true}, Case{60, 41, false}, Case{0, 40, false}}) {
    enter(Json::object());
    auto toy = std::dynamic_pointer_cast<inv::BedroomToy>(sc->room->item("toy"));
    ASSERT_TRUE(toy);
    auto front = sc->room->layer("front");
    // Stands in for the drag: the toy is put into the front layer at the exact point, and its
    // ended callback is then called directly, so no rounding of a finger's path can blur the
    // limit.
    front->insert(toy);
    const auto bed = sc->room->item("bed")->local_to_content(0, 0);
    const auto at = front->content_to_local(bed.x + c.dx, bed.y - c.above);
    toy->x = at.x;
    toy->y = at.y;
    toy->options.ended_callback(toy);
    h->advance(100);
    // On its way home the toy passes in front of the room; standing there it is back in the middle.
    if (!c.in_bed) {
      EXPECT_EQ(toy->parent(), front.get()) << c.dx << " " << c.above;
    }
    // Together with the 100 ms before, 400 ms have passed and the flight home is over.
    h->advance(300);
    EXPECT_EQ(game("bedroom_toy_in_bed"), c.in_bed ? 1 : 0) << c.dx << " " << c.above;
    if (!c.in_bed) {
      EXPECT_EQ(toy->parent(), sc->room->layer("middle").get());
      EXPECT_FLOAT_EQ(toy->x, toy->options.x);
      EXPECT_FLOAT_EQ(toy->y, toy->options.y);
    }
    platform::scene::reset(true);
  }
}

TEST_F(BedroomTest, TheShelfShowsEveryToyButTheOneOutAndSwapsThem) {
  lib_stats::set_room_data("bedroom", "toy", 2);
  enter(Json::object());
  auto shelf = std::dynamic_pointer_cast<inv::Furniture>(sc->room->item("toy_shelf"));
  ASSERT_TRUE(shelf);
  EXPECT_FALSE(shelf->item_of("toy_2")->isVisible);
  // The shelf closes the gap left by the toy that is out: toys 1, 3 and 4 stand at -35, -12 and
  // 11, which is 23 px apart.
  EXPECT_FLOAT_EQ(shelf->item_of("toy_1")->x, -35);
  EXPECT_FLOAT_EQ(shelf->item_of("toy_3")->x, -12);
  EXPECT_FLOAT_EQ(shelf->item_of("toy_4")->x, 11);
  // Toy 2 comes back as toy 3 goes out, and it takes over toy 3's place at -12; the others do not
  // move up.
  inv::swap_toy(*shelf, 2, 3);
  EXPECT_TRUE(shelf->item_of("toy_2")->isVisible);
  EXPECT_FLOAT_EQ(shelf->item_of("toy_2")->x, -12);
  EXPECT_FALSE(shelf->item_of("toy_3")->isVisible);
}

TEST_F(BedroomTest, AKeptToyThatNamesNoToyIsToyOneAndTheShelfHidesIt) {
  // A number beyond the toys, a zero, a number kept as text and a fraction. Each falls back to toy
  // 1 in the room and on the shelf alike, so the two cannot disagree about which toy is out.
  for (const Json& kept : {Json(99), Json(0), Json("2"), Json(2.5)}) {
    SCOPED_TRACE(kept.dump());
    lib_stats::set_room_data("bedroom", "toy", kept);
    enter(Json::object());
    auto shelf = std::dynamic_pointer_cast<inv::Furniture>(sc->room->item("toy_shelf"));
    auto toy = std::dynamic_pointer_cast<inv::BedroomToy>(sc->room->item("toy"));
    ASSERT_TRUE(shelf && toy);
    EXPECT_EQ(toy->id, 1);
    EXPECT_FALSE(shelf->item_of("toy_1")->isVisible) << "toy 1 is out, not on the shelf as well";
    EXPECT_TRUE(shelf->item_of("toy_2")->isVisible);
    // With toy 1 out, toy 2 takes the first place on the shelf.
    EXPECT_FLOAT_EQ(shelf->item_of("toy_2")->x, -35);
    go("home_livingroom");
  }
}

TEST_F(BedroomTest, ASavedToyInBedAsTextSaysSoAndTheToyStaysHome) {
  // The number 1 would put the toy into the bed; the same digit as text does not count, and the
  // log says what was found.
  lib_stats::set_game_data("bedroom_toy_in_bed", "1");
  platform::log::clear();
  enter(Json::object());
  auto toy = sc->room->item("toy");
  EXPECT_EQ(toy->parent(), sc->room->layer("middle").get());
  EXPECT_TRUE(platform::log::contains("bedroom_toy_in_bed is \"1\""));
}

TEST_F(BedroomTest, APetInTheBedIsTappedStrokedOrLiftedByHowLongAndWhereTheFingerGoes) {
  enter(Json::object());  // a light room: the pet lies awake
  tap_bed();
  auto pet = sc->room->pet();
  ASSERT_EQ(pet->current_state, "bed");
  ASSERT_EQ(game("cat_sleeping"), 0);
  // The head: the upper part of the pet, well above the blanket.
  const auto b = pet->content_bounds();
  // Takes a point 30 % of the way down the pet, which the assertion below confirms to be its head.
  const float hx = (b.xMin + b.xMax) / 2, hy = b.yMin + (b.yMax - b.yMin) * 0.3f;
  ASSERT_TRUE(pet->touch_on_spine(hx, hy, true));
  h->tap_at(hx, hy);
  EXPECT_EQ(heard_actions().back(), "bed_hit") << "a quick tap";

  const std::int64_t f = ++finger;
  platform::input::touch("began", hx, hy, f, h->loop().now_ms());
  h->advance(600);  // held past two ticks
  // Moving 21 px sideways and hardly up makes this a stroke and not a lift.
  platform::input::touch("moved", hx + 21, hy + 2, f, h->loop().now_ms());
  h->frames(1);
  EXPECT_EQ(pet->current_state, "bed_pleased") << "a stroke after 500 ms of holding";
  platform::input::touch("ended", hx + 21, hy + 2, f, h->loop().now_ms());
  // The stroke lasts as long as moves keep coming; 1200 ms without one is past its one-second
  // limit.
  h->advance(1200);
  EXPECT_EQ(pet->current_state, "bed") << "a second without a move ends the stroke";

  // A new finger moves up at once in three steps of 8 px, 24 in all. With no holding time before
  // it, the upward path means lifting the pet out of the bed.
  const std::int64_t g = ++finger;
  platform::input::touch("began", hx, hy, g, h->loop().now_ms());
  h->frames(1);
  for (int i = 1; i <= 3; ++i) {
    platform::input::touch("moved", hx, hy - 8.0f * i, g, h->loop().now_ms());
    h->frames(1);
  }
  EXPECT_EQ(pet->current_state, "air") << "dragged up out of the bed";
  EXPECT_TRUE(game("in_bed").is_null());
  platform::input::touch("ended", hx, hy - 24, g, h->loop().now_ms());
  h->advance(800);
}

// The cuddle sent every second of a stroke keeps the pet happy without
// cutting its cuddle clip short: the clip plays on past a second, and the pet
// cuddles for as long as the stroke lasts.
TEST_F(BedroomTest, ALongStrokePlaysTheCuddleClipsWholeUntilItEnds) {
  enter(Json::object());
  tap_bed();
  auto pet = sc->room->pet();
  ASSERT_EQ(pet->current_state, "bed");
  const auto b = pet->content_bounds();
  const float hx = (b.xMin + b.xMax) / 2, hy = b.yMin + (b.yMax - b.yMin) * 0.3f;
  const std::int64_t f = ++finger;
  platform::input::touch("began", hx, hy, f, h->loop().now_ms());
  h->advance(600);
  float x = hx + 21;
  platform::input::touch("moved", x, hy + 2, f, h->loop().now_ms());
  h->frames(1);
  ASSERT_EQ(pet->current_state, "bed_pleased");
  // Keeps the furthest time any clip has reached. If the cuddle sent each second restarted the
  // clip, this would stay near one second and could not pass 1.5.
  float longest = 0;
  std::set<std::string> clips;
  for (int i = 0; i < 20; ++i) {  // five seconds of stroking
    // Moves 6 px left and right in turn, so the finger keeps stroking without drifting off the
    // head.
    x += i % 2 ? 6 : -6;
    platform::input::touch("moved", x, hy + 2, f, h->loop().now_ms());
    h->advance(250);
    auto e = pet->state->getCurrent(0);
    ASSERT_TRUE(e);
    clips.insert(e->name());
    longest = std::max(longest, e->time);
  }
  EXPECT_GE(count_action("cuddle"), 3) << "a cuddle each second";
  EXPECT_GT(longest, 1.5f) << "no cuddle restarts the clip";
  // rfind with a start of 0 tests for a prefix, so each clip seen during the stroke must have a
  // name beginning with bed_cuddle.
  for (const auto& c : clips) EXPECT_EQ(c.rfind("bed_cuddle", 0), 0u) << c << " during the stroke";
  platform::input::touch("ended", x, hy + 2, f, h->loop().now_ms());
  h->advance(1200);
  EXPECT_EQ(pet->current_state, "bed");
  EXPECT_NE(pet->state->getCurrent(0)->name().rfind("bed_cuddle", 0), 0u) << "the stroke's end ends the cuddling";
}

TEST_F(BedroomTest, TheActionInTheBedFollowsTheNeedsWhenTheyMayKeepThePetAwake) {
  struct Case {
    bool allow_with_needs;
    double wc, food, cover;
    const char* action;
    const char* speech;  // "" none
  };
  // Ordered to show the priority: the toilet wins over hunger, hunger over sleep, and the light
  // decides when nothing else does. With the constant on, needs no longer keep the pet awake, but
  // in a light room they still change the idle action.
  const Case cases[] = {
      {false, 95, 90, 54, "idle_bed_wc", "toilet"},   // the toilet first
      {false, 10, 5, 54, "idle_bed_hungry", "eat"},   // then hunger
      {false, 10, 90, 54, "sleep", ""},               // dark and no need: asleep
      {false, 10, 90, 0, "idle_bed", ""},             // light: awake
      {true, 95, 90, 54, "sleep", ""},                // needs may not keep it awake
      {true, 95, 90, 0, "idle_bed_with_need", ""},    // awake with a need
  };
  for (const Case& c : cases) {
    state_env::set_constant("allow_sleep_when_has_needs", c.allow_with_needs);
    enter({{"bedroom_window_cover", c.cover}});
    // Set after enter, which has just saved a toilet need of 10.
    lib_stats::set_stats_data("wc", c.wc);
    lib_stats::set_stats_data("food", c.food);
    heard.clear();
    tap_bed();
    std::string action, speech;
    for (auto& e : heard["stats_update"]) {
      const std::string a = e.value("action", "");
      // Other actions may be sent by the same tap; only sleep and the idle_bed family are of
      // interest, and the last of them is kept.
      if (a == "sleep" || a.rfind("idle_bed", 0) == 0) {
        action = a;
        speech = e.value("speech_next", "");
      }
    }
    EXPECT_EQ(action, c.action) << c.wc << " " << c.food << " " << c.cover << " " << c.allow_with_needs;
    EXPECT_EQ(speech, c.speech) << c.action;
    platform::scene::reset(true);
    lib_stats::set_game_data("cat_sleeping", 0);
    lib_stats::set_game_data("in_bed", nullptr);
  }
  // The constant is shared by all tests, so it is switched back on once the cases are done.
  state_env::set_constant("allow_sleep_when_has_needs", true);
}

TEST_F(BedroomTest, EditModeTakesTheToyOutOfTheBedAndPutsItBackAfter) {
  // Saved before entering, so the room puts the toy into the bed while it is being built.
  lib_stats::set_game_data("bedroom_toy_in_bed", 1);
  enter(Json::object());
  auto toy = sc->room->item("toy");
  auto bed = std::dynamic_pointer_cast<inv::Bed>(sc->room->item("bed"));
  ASSERT_EQ(toy->parent(), (*bed->layers)["toy"].get());
  sc->functions["edit"](true);
  EXPECT_EQ(toy->parent(), sc->room->layer("middle").get());
  EXPECT_FALSE(sc->room->item("bag")->isVisible);
  // Edit mode moves the toy on the screen but leaves the record alone, and the saved 1 is still
  // there when the mode ends.
  EXPECT_EQ(game("bedroom_toy_in_bed"), 1) << "left as it was";
  sc->functions["edit"](false);
  EXPECT_EQ(toy->parent(), (*bed->layers)["toy"].get());
  EXPECT_TRUE(sc->room->item("bag")->isVisible);
}

TEST_F(BedroomTest, AToyVariantChangedInEditModeSwapsTheShelfAndADeclinedPriceSwapsItBack) {
  lib_stats::set_room_data("bedroom", "toy", 1);
  enter(Json::object());
  auto shelf = std::dynamic_pointer_cast<inv::Furniture>(sc->room->item("toy_shelf"));
  ASSERT_TRUE(shelf);
  // Remembers where toy 2 stands on the shelf, because toy 1 must take exactly that place when the
  // two change.
  const float second_x = shelf->item_of("toy_2")->x;
  sc->functions["edit"](true);
  // Steps the toy's variant on by one, from 1 to 2, as the edit mode's arrow would.
  sc->room->edit_step("toy", Json::object(), 1);
  ASSERT_EQ(std::dynamic_pointer_cast<inv::BedroomToy>(sc->room->item("toy"))->id, 2);
  EXPECT_TRUE(shelf->item_of("toy_1")->isVisible) << "the old toy is back on the shelf";
  EXPECT_FLOAT_EQ(shelf->item_of("toy_1")->x, second_x);
  EXPECT_FALSE(shelf->item_of("toy_2")->isVisible);
  // False stands for a price that was not paid: the room returns to the earlier variant, and the
  // shelf has to follow it back.
  sc->room->room_callback(false);  // the price was declined: the first toy is out again
  EXPECT_FALSE(shelf->item_of("toy_1")->isVisible);
  EXPECT_TRUE(shelf->item_of("toy_2")->isVisible);
}

// Edit mode sends the toy home at once even while it is still on its way
// into the bed; the toy must take the finger again afterwards.
TEST_F(BedroomTest, AToySentHomeByEditModeMidFlightTakesTheFingerAgain) {
  enter(Json::object());
  auto toy = std::dynamic_pointer_cast<inv::BedroomToy>(sc->room->item("toy"));
  auto bed = std::dynamic_pointer_cast<inv::Bed>(sc->room->item("bed"));
  ASSERT_TRUE(toy && bed);
  bed->insert_toy(toy, {}, false);
  // Two frames leave the toy in the middle of its flight, as the assertion after them checks.
  h->frames(2);
  ASSERT_TRUE(toy->is_parking);
  sc->functions["edit"](true);
  sc->functions["edit"](false);
  // Waits past the point where the interrupted flight would have ended; a leftover end of it would
  // put the toy into the bed or leave it marked as parking.
  h->advance(400);
  EXPECT_EQ(toy->parent(), sc->room->layer("middle").get());
  EXPECT_FALSE(toy->is_parking);
  sc->room->pet()->x = 60;  // out of the finger's way
  const auto c = centre_of(toy->item_of("toy"));
  const std::int64_t f = 79;
  platform::input::touch("began", c.x, c.y, f, h->loop().now_ms());
  h->advance(100);
  EXPECT_TRUE(toy->can_move) << "lifted by the finger";
  platform::input::touch("ended", c.x, c.y, f, h->loop().now_ms());
  h->advance(400);
}

// Adds a pet that is asleep and the means to wait for its dreams. asleep darkens the room and taps
// the bed, next_dream runs the loop until a new bubble is ready, and potion_bubble repeats that
// until the sleep potion is offered.
class SleepingBedroomTest : public BedroomTest {
 protected:
  void asleep(double sleep_need = 40) {
    enter({{"bedroom_window_cover", 54}});
    // Set after enter, which saves 40 itself, so that a test can begin with another need.
    lib_stats::set_stats_data("sleep", sleep_need);
    tap_bed();
    ASSERT_EQ(game("cat_sleeping"), 1);
  }
  // Runs the dream cycle until the next dream bubble has faded in; "" when
  // none came within two minutes.
  std::string next_dream(double sleep_need, inv::NodePtr* bubble = nullptr) {
    auto pet = sc->room->pet();
    // 240 steps of 500 ms make the two minutes. The sleep need is written again on every step, so
    // sleeping cannot shift it while the test waits.
    for (int i = 0; i < 240; ++i) {
      lib_stats::set_stats_data("sleep", sleep_need);
      h->advance(500);
      auto b = pet->speech_bubble();
      // The pointer comparison keeps a bubble that is still up from being counted twice, and the
      // ready field holds the answer back until it has faded in.
      if (b && b != last_bubble && b->fields.value("ready", false)) {
        last_bubble = b;
        if (bubble) *bubble = b;
        return b->fields.value("dreams_name", "");
      }
    }
    return "";
  }
  // The next bubble that offers the sleep potion (two rounds at most).
  inv::NodePtr potion_bubble() {
    // Eight bubbles are two rounds of four kinds, enough to meet the potion even when the first
    // bubbles finish a round begun earlier.
    inv::NodePtr bubble;
    for (int i = 0; i < 8; ++i)
      if (next_dream(40, &bubble) == "sleep_potion") return bubble;
    return nullptr;
  }
  // Holding the last bubble also keeps its memory in use, so a new bubble cannot get the same
  // address and be taken for the old one.
  inv::NodePtr last_bubble;
};

// The queue keeps its place for the whole run, so the first bubbles may end a
// round begun before this test; every full round after that offers each kind
// once.
TEST_F(SleepingBedroomTest, EachRoundOfDreamsOffersEveryKindOnceAndThePotionOnlyToATiredPet) {
  asleep();
  std::vector<std::string> seen;
  for (int i = 0; i < 12; ++i) seen.push_back(next_dream(40));
  const std::set<std::string> four = {"runner", "nightmare", "sweet_dreams", "sleep_potion"};
  // Checks whether count rounds of the given size, beginning at start, each hold exactly the given
  // kinds. Equal sets of equal size mean that no kind is missing or doubled.
  auto rounds_from = [&](std::size_t start, std::size_t size, const std::set<std::string>& kinds, std::size_t count) {
    for (std::size_t r = 0; r < count; ++r) {
      std::set<std::string> round(seen.begin() + start + r * size, seen.begin() + start + (r + 1) * size);
      if (round != kinds) return false;
    }
    return true;
  };
  bool aligned = false;
  // Tries each length the unfinished first round can have. Its bubbles must all differ, and with
  // at most 4 of them 8 of the 12 remain, which is two full rounds.
  for (std::size_t start = 0; start <= 4 && !aligned; ++start)
    aligned = std::set<std::string>(seen.begin(), seen.begin() + start).size() == start && rounds_from(start, 4, four, 2);
  EXPECT_TRUE(aligned) << testing::PrintToString(seen);

  seen.clear();
  // At a need of 95 the potion is not offered and a round has three kinds, so 4 leftover bubbles
  // and two rounds of three need 10.
  for (int i = 0; i < 10; ++i) seen.push_back(next_dream(95));
  const std::set<std::string> three = {"runner", "nightmare", "sweet_dreams"};
  aligned = false;
  for (std::size_t start = 0; start <= 4 && !aligned; ++start)
    aligned = std::set<std::string>(seen.begin(), seen.begin() + start).size() == start && rounds_from(start, 3, three, 2);
  EXPECT_TRUE(aligned) << "refilled at a sleep need of 95: " << testing::PrintToString(seen);
}

TEST_F(SleepingBedroomTest, TheFriendButtonStopsTheDreams) {
  asleep();
  sc->functions["on_interface_event"](Json{{"target", {{"name", "button_other"}}}});
  // The control: any other button's event must leave the dreams coming, or the silence below could
  // have another cause.
  EXPECT_FALSE(next_dream(40).empty()) << "other buttons leave the dreams running";
  sc->functions["on_interface_event"](Json{{"target", {{"name", "button_friend"}}}});
  heard.clear();
  // The empty string means that two whole minutes passed without a bubble.
  EXPECT_EQ(next_dream(40), "");
  EXPECT_EQ(count_action("deep_nightmare") + count_action("deep_sleep"), 0);
}

// A dream phase puts its bubble up 2.5 s after it begins; a pet woken in
// between (by the lamp, or by a tap after which it falls asleep again) gets
// no dream bubble from the phase it left.
TEST_F(SleepingBedroomTest, APetWokenBeforeItsDreamBubbleRisesGetsNone) {
  for (const bool by_lamp : {true, false}) {
    asleep();
    heard.clear();
    // Steps of 100 ms catch the beginning of a phase within a tenth of a second, long before its
    // bubble is due at 2.5 s.
    for (int i = 0; i < 200 && count_action("deep_nightmare") == 0; ++i) {
      lib_stats::set_stats_data("sleep", 40);
      h->advance(100);
    }
    ASSERT_EQ(count_action("deep_nightmare"), 1) << "a dream phase began";
    auto pet = sc->room->pet();
    ASSERT_FALSE(pet->speech_bubble()) << "its bubble is still to come";
    if (by_lamp) {
      std::dynamic_pointer_cast<inv::BedroomLamp>(sc->room->item("lamp"))->switch_on(true);
      ASSERT_EQ(game("cat_sleeping"), 0);
    } else {
      const auto pb = pet->content_bounds();
      h->tap_at((pb.xMin + pb.xMax) / 2, pb.yMin + (pb.yMax - pb.yMin) * 0.3f);
      ASSERT_EQ(heard_actions().back(), "wake_up");
    }
    // Runs past the 2.5 s at which the abandoned phase would have put up its bubble.
    h->advance(3000);
    auto b = pet->speech_bubble();
    // Some other bubble may be showing; what must not appear is one with a dream's name.
    EXPECT_FALSE(b && b->fields.contains("dreams_name")) << (by_lamp ? "woken by the lamp" : "woken by a tap");
    platform::scene::reset(true);
    // The lamp was left on by the first pass, and the next one could not fall asleep in the light.
    lib_stats::set_game_data("bedroom_lamp_on", 0);
    lib_stats::set_game_data("cat_sleeping", 0);
    lib_stats::set_game_data("in_bed", nullptr);
  }
}

TEST_F(SleepingBedroomTest, ThePotionIsPaidWithAnOwnedOneOrCoinsAndTooFewCoinsSpendNothing) {
  home_lib_interface::DialogCallback pay;
  Json buy_more;
  // Catches the dialog's callback and not its look, so the test can choose the payment itself.
  home_lib_interface::register_dialog("new_video_or_coins_dialog", [&pay](const home_lib_interface::DialogArgs& a) {
    pay = a.callback;
    return home_lib_interface::new_stand_in_dialog("offer");
  });
  home_lib_interface::register_dialog("new_buy_more_dialog", [&buy_more](const home_lib_interface::DialogArgs& a) {
    buy_more = a.args;
    return home_lib_interface::new_stand_in_dialog("buy_more");
  });
  asleep();
  const inv::NodePtr bubble = potion_bubble();
  ASSERT_TRUE(bubble);
  const auto c = centre_of(bubble);
  h->tap_at(c.x, c.y);
  h->advance(100);
  ASSERT_TRUE(pay) << "the bubble opened the offer";

  const Json potion = inv::food_def(50);
  const std::string cur = potion.value("currency", "coins");
  const double price = potion.value("price", 0.0);
  ASSERT_GT(price, 0);
  // One short of the price, so the payment has to be refused without taking anything, and the pet
  // sleeps on.
  lib_stats::set_stats_data(cur, price - 1);
  pay(Json{{"target", {{"currency", cur}}}});
  EXPECT_EQ(lib_stats::get_stats_data(cur), price - 1) << "nothing spent";
  EXPECT_TRUE(buy_more.is_array()) << "short of coins: the buy-more dialog";
  EXPECT_EQ(game("cat_sleeping"), 1);

  const int owned = lib_stats::get_food_qty(50);
  lib_stats::inc_food_qty(50, 1);
  heard.clear();
  // The currency name potion_50 pays with an owned item: the count goes up by one above and must
  // be back at its old value here.
  pay(Json{{"target", {{"currency", "potion_50"}}}});
  EXPECT_EQ(lib_stats::get_food_qty(50), owned) << "exactly the one owned potion, no extra ones";
  EXPECT_EQ(game("cat_sleeping"), 0);
  EXPECT_EQ(sc->room->pet()->current_state, "floor");
  EXPECT_EQ(count_action("eat_potion_good"), 1);
  // The registered callbacks hold references to this test's local variables, so they are removed
  // before those go out of scope.
  home_lib_interface::register_dialog("new_video_or_coins_dialog", nullptr);
  home_lib_interface::register_dialog("new_buy_more_dialog", nullptr);
}

TEST_F(SleepingBedroomTest, WithoutItem50TheDreamOffersNoPotionAndSaysWhy) {
  const Json foods = state_defs::table("items_def_food");
  // Cuts the table to its first 49 entries, which takes away item 50 and leaves the rest; the full
  // copy above is put back at the end.
  state_defs::set_table("items_def_food", Json(foods.begin(), foods.begin() + 49));
  bool offered = false;
  home_lib_interface::register_dialog("new_video_or_coins_dialog", [&offered](const home_lib_interface::DialogArgs&) {
    offered = true;
    return home_lib_interface::new_stand_in_dialog("offer");
  });
  asleep();
  // The bubble still appears without the item; it is the tap on it that finds nothing to sell,
  // logs the reason and leaves the pet asleep.
  const inv::NodePtr bubble = potion_bubble();
  ASSERT_TRUE(bubble);
  platform::log::clear();
  const auto c = centre_of(bubble);
  h->tap_at(c.x, c.y);
  h->advance(100);
  EXPECT_FALSE(offered);
  EXPECT_TRUE(platform::log::contains("no item 50 in the food table"));
  EXPECT_EQ(game("cat_sleeping"), 1);
  home_lib_interface::register_dialog("new_video_or_coins_dialog", nullptr);
  state_defs::set_table("items_def_food", foods);
}

// A record that has the pet asleep lays it in the bed either way; it sleeps
// on deeply only when the record also has it lying there and the room lets it.
TEST_F(BedroomTest, ASleepingPetEntersDeepAsleepOnlyWhereItLayInABedInTheDark) {
  struct Case {
    Json in_bed;
    int cover, lamp;
    // The first case meets all the conditions, and each of the others breaks one: no saved bed, a
    // lit lamp, an open cover.
    bool deep;
  } cases[] = {{1, 54, 0, true}, {nullptr, 54, 0, false}, {1, 54, 1, false}, {1, 0, 0, false}};
  for (const auto& c : cases) {
    lib_stats::set_game_data("in_bed", c.in_bed);
    enter({{"cat_sleeping", 1}, {"bedroom_window_cover", c.cover}, {"bedroom_lamp_on", c.lamp}});
    const std::string what = "in_bed " + c.in_bed.dump() + " cover " + std::to_string(c.cover) + " lamp " +
                             std::to_string(c.lamp);
    EXPECT_EQ(sc->room->pet()->current_state, "bed") << what;
    EXPECT_EQ(game("cat_sleeping"), c.deep ? 1 : 0) << what;
    EXPECT_EQ(count_action("deep_sleep"), c.deep ? 1 : 0) << what;
    // A pet that may not sleep on is simply awake when the room opens; no wake_up action is sent
    // for it.
    EXPECT_EQ(count_action("wake_up"), 0) << what;
    platform::scene::reset(true);
    heard.clear();
  }
}

TEST_F(BedroomTest, ASleepingPetWhoseBedVariantIsGoneSleepsInTheFirstBed) {
  // The saved variant does not exist, so the room logs the fallback and shows variant 1, and the
  // sleeping pet has to be laid in that bed all the same.
  lib_stats::set_room_data("bedroom", "bed", 99);
  platform::log::clear();
  enter({{"cat_sleeping", 1}, {"in_bed", 1}, {"bedroom_window_cover", 54}});
  EXPECT_TRUE(platform::log::contains("bed: no variant 99 in bedroom_bed; showing variant 1"));
  auto bed = std::dynamic_pointer_cast<inv::Bed>(sc->room->item("bed"));
  ASSERT_TRUE(bed && bed->item_of("bed_back"));
  EXPECT_EQ(sc->room->pet()->current_state, "bed");
  EXPECT_EQ(sc->room->pet()->parent(), (*bed->layers)["character"].get());
  EXPECT_EQ(game("cat_sleeping"), 1);
}

TEST_F(BedroomTest, AToyVariantWithoutSoundsSaysSoAndIsStillCarriedToTheBed) {
  enter(Json::object());
  auto toy = std::dynamic_pointer_cast<inv::BedroomToy>(sc->room->item("toy"));
  ASSERT_TRUE(toy);
  // The list counts from 0 and the variants from 1, so entry 0 belongs to variant 1; set(1) below
  // applies it again without its sounds.
  toy->def[0].erase("sound_id");
  platform::log::clear();
  toy->set(1);
  EXPECT_TRUE(platform::log::contains("toy: variant 1 has no sounds"));
  sc->room->pet()->x = 60;  // out of the finger's way
  const auto c = centre_of(toy->item_of("toy"));
  const auto bed = sc->room->item("bed")->local_to_content(0, 0);
  // Lets the toy go level with the bed's middle and 110 px above it, well inside the range that
  // puts it into the bed.
  drag(c.x, c.y, bed.x, bed.y - 110);
  h->advance(400);
  EXPECT_EQ(game("bedroom_toy_in_bed"), 1) << "carried into the bed all the same";
}

TEST_F(BedroomTest, AToyCarriedUpStaysBelowAShownAdBanner) {
  lib_object_position::load();
  display_host::settings()["showAds"] = true;
  display_host::host().banner_shown = [] { return true; };
  enter(Json::object());
  auto toy = std::dynamic_pointer_cast<inv::BedroomToy>(sc->room->item("toy"));
  ASSERT_TRUE(toy);
  sc->room->pet()->x = 60;  // out of the finger's way
  const auto c = centre_of(toy->item_of("toy"));
  const std::int64_t f = 77;
  platform::input::touch("began", c.x, c.y, f, h->loop().now_ms());
  h->advance(100);
  // The finger goes to the very top of the screen, and the toy's picture has to stop below the
  // banner.
  platform::input::touch("moved", c.x, 0, f, h->loop().now_ms());
  h->frames(1);
  EXPECT_GE(toy->item_of("toy")->content_bounds().yMin, lib_object_position::banner_drag_offset() - 0.01);
  platform::input::touch("ended", c.x, 0, f, h->loop().now_ms());
  h->advance(400);
  display_host::settings()["showAds"] = false;
  display_host::host().banner_shown = nullptr;
}

}  // namespace
