// The brewing scene on the real loop, touched by finger: full brews, the
// grant's moment, the tubes' aim and door, the shelves' extras, the bottle's
// badge, and the ways out that must change scene once.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "game/audio/sounds.hpp"
#include "game/core/settings.hpp"
#include "game/display/host.hpp"
#include "game/home/interface/interface_module.hpp"
#include "game/hospital/potion.hpp"
#include "game/hospital/reception_room.hpp"
#include "game/minigames/minigames.hpp"
#include "game/state/lib_stats.hpp"
#include "game/state/state_defs.hpp"
#include "platform/audio/audio.hpp"
#include "platform/log/log.hpp"
#include "platform/particles/particles.hpp"
#include "platform/display/stage.hpp"
#include "platform/display/texture.hpp"
#include "tests/game/home/room_scene_fixture.hpp"
#include "tests/game/display/wav_fixture.hpp"
#include "tests/support/assets_overlay.hpp"

namespace hp = hospital_potions;

// Each test starts inside the brewing scene and drives it with finger touches. The helpers build
// on one another: brew calls pour, which sends its gesture through touch_at, and every wait runs
// on the loop's clock.
class PotionScene : public RoomSceneTest {
 protected:
  // A shared reference, so the scene's objects can still be read after the loop has moved to
  // another scene. It is null between a reset and the next start.
  std::shared_ptr<hp::PotionScene> s;
  // Names of the scenes gone to, in order. The visit made by SetUp is not among them, since the
  // observer is added after that change.
  std::vector<std::string> changes;
  std::uint64_t observer = 0;
  // The reception is registered too because leaving the brewing scene leads there. start comes
  // last: a fatal failure in it during SetUp makes the framework skip the test body.
  void SetUp() override {
    RoomSceneTest::SetUp();
    minigames::register_scenes();
    hospital_reception::register_scenes();
    start();
  }
  // Can be called again for another visit within a test; s is then replaced by the new scene.
  void start() {
    ASSERT_TRUE(platform::scene::goto_scene("hospital_potions"));
    h->advance(300);
    s = hp::current_potion_scene();
    ASSERT_TRUE(s);
    observer = platform::scene::add_observer([this](const std::string& op, const std::string& scene, const Json&) {
      if (op == "goto") changes.push_back(scene);
    });
  }
  // The observer's callback captures this fixture, so it is taken off before the fixture goes. The
  // scene reference is dropped before the base class tears down what lies under it.
  void TearDown() override {
    platform::scene::remove_observer(observer);
    s.reset();
    // Clears the factor so that a test which set it does not change the amounts granted in the
    // next one.
    settings::set("potions_amount_factor", nullptr);
    RoomSceneTest::TearDown();
  }
  // What the start-up's back-key listener does.
  void back_key() {
    auto* sc = platform::scene::current();
    if (sc && sc->has_function("onBackButtonPressed")) sc->functions["onBackButtonPressed"](nullptr);
  }
  // The touch is stamped with the loop's current time and followed by one frame, so successive
  // calls are successive frames and a gesture takes real loop time.
  void touch_at(const char* phase, float x, float y, std::int64_t f) {
    platform::input::touch(phase, x, y, f, h->loop().now_ms());
    h->frames(1);
  }
  // Takes tube i and carries it over the pot's mouth, jiggling the finger
  // so the aim is taken there; `hold_ms` later it is let go.
  void pour(int i, double hold_ms = 2300) {
    auto tube = s->holder()->hand()->tube(i);
    // The finger takes hold 20 below the tube's origin, but the travel further down is measured
    // from the origin to the mouth. Measuring from the grip would leave the tube 20 off its mark.
    const auto from = tube->local_to_content(0, 20);
    const auto mouth = s->device()->pot()->local_to_content(0, -72);
    const auto at = tube->local_to_content(0, 0);
    const float dx = mouth.x - at.x, dy = mouth.y - at.y;
    // Each gesture gets a fresh touch id, so it cannot be mistaken for the continuation of an
    // earlier one.
    const std::int64_t f = ++finger;
    touch_at("began", from.x, from.y, f);
    // The first ten moves cover the way in tenths and the other twenty stay at its end. There k %
    // 2 shifts x by one point from move to move, so the finger goes on reporting changes: k = 10
    // ends at dx, k = 11 at dx + 1.
    for (int k = 1; k <= 30; ++k)
      touch_at("moved", from.x + dx * std::min(k, 10) / 10 + k % 2, from.y + dy * std::min(k, 10) / 10, f);
    h->advance(hold_ms);
    touch_at("ended", from.x + dx, from.y + dy, f);
    h->advance(300);
  }
  void brew(std::initializer_list<int> tubes) {
    h->advance(2000);  // the door opens after a second
    for (int i : tubes) pour(i);
  }
  void press_start() {
    const auto p = s->device()->button()->local_to_content(0, 0);
    h->tap_at(p.x, p.y);
    h->frames(2);
  }
  void tap_bottle() {
    // Reads through the bottle without a check, so this may be called only once the bottle exists,
    // which the tests see after the third pour.
    const auto p = s->device()->potion()->local_to_content(0, 0);
    h->tap_at(p.x, p.y);
    h->frames(2);
  }
  // Steps the loop until `done` holds, at most `max_ms`.
  bool wait_for(const std::function<bool()>& done, double max_ms = 15000) {
    // The condition is tested before each 100 ms step, so one that already holds costs no time.
    // The last test after the loop covers the final step: with 15000 ms there are 150 steps and up
    // to 151 tests.
    for (double t = 0; t < max_ms; t += 100) {
      if (done()) return true;
      h->advance(100);
    }
    return done();
  }
  bool corked() {
    // A missing bottle counts as not corked, which lets wait_for poll this before the bottle is
    // there.
    auto b = s->device()->potion();
    return b && b->enabled;
  }
  int count(const std::string& scene) { return static_cast<int>(std::count(changes.begin(), changes.end(), scene)); }
};

// Pouring 3, 2, 4 gives the key "234" and so potion 52. The order is deliberately not ascending,
// which separates the sorted key from the board's pour order.
TEST_F(PotionScene, AFullBrewGrantsTheRecipesPotionAndTheBottleLeadsBackToTheHall) {
  // Amounts are compared with what was there before, so the test does not depend on the starting
  // stock.
  const int before = lib_stats::get_food_qty(52);
  brew({3, 2, 4});
  auto dev = s->device();
  EXPECT_EQ(dev->step, 3);
  EXPECT_TRUE(dev->is_full);
  EXPECT_TRUE(dev->busy) << "the full pot takes no fourth ingredient";
  ASSERT_TRUE(dev->potion());
  EXPECT_EQ(dev->potion()->index, "234");
  EXPECT_TRUE(dev->potion()->round()) << "the health potion's bottle";
  // The board: swatches in pour order, then the recipe's picture.
  auto board = s->board();
  EXPECT_EQ(board->num_colored, 3);
  EXPECT_EQ(board->colored_ids, (std::array<int, 3>{3, 2, 4}));
  EXPECT_TRUE(board->items->count("potion_drawing"));
  // An early tap on the bottle does nothing.
  h->advance(1500);
  tap_bottle();
  EXPECT_FALSE(s->is_finished);
  press_start();
  EXPECT_TRUE(dev->burner()->started);
  EXPECT_EQ(dev->step, 4);
  // 4000 ms of cooking, 1600 ms until the stream reaches the bottle, and 600 ms to spare.
  h->advance(4000 + 1600 + 600);
  EXPECT_TRUE(dev->potion()->filled_up);
  EXPECT_EQ(platform::scene::variable("potion_cooked"), 52);
  EXPECT_EQ(lib_stats::get_food_qty(52), before + 1);
  ASSERT_TRUE(wait_for([&] { return corked(); }, 8000)) << "corked and waiting";
  EXPECT_FALSE(dev->potion()->items->count("amount_sticker")) << "one potion shows no badge";
  // Two taps in a row: the second must not ask for another scene change, which the count of one
  // below proves.
  tap_bottle();
  tap_bottle();
  h->advance(2500);
  EXPECT_EQ(platform::scene::current_name(), "hospital_reception");
  EXPECT_EQ(count("hospital_reception"), 1);
  // The grant came when the bottle filled; the taps and the change of scene must not add a second
  // one.
  EXPECT_EQ(lib_stats::get_food_qty(52), before + 1);
  EXPECT_EQ(platform::scene::variable("potion_cooked"), false) << "the hall took the potion";
  auto room = hospital_reception::current_room();
  ASSERT_TRUE(room);
  auto table = std::dynamic_pointer_cast<home_lib_inventory::KitchenTable>(room->item("potions_table"));
  ASSERT_TRUE(table);
  EXPECT_NE(std::find(std::begin(table->last_ids), std::end(table->last_ids), 52), std::end(table->last_ids))
      << "the table turned to the brewed potion";
}

TEST_F(PotionScene, LeavingBeforeTheStreamReachesTheBottleGrantsNothingAndAfterItKeepsThePotion) {
  const int before = lib_stats::get_food_qty(62);
  // Both visits brew the set 1, 2, 4 in different orders, so both aim at potion 62 and one
  // starting amount serves for the whole test.
  brew({4, 1, 2});
  h->advance(1500);
  press_start();
  h->advance(4000 + 1000);  // cooking, the pipe under way
  EXPECT_FALSE(s->device()->potion()->filled_up);
  back_key();
  h->advance(500);
  EXPECT_EQ(lib_stats::get_food_qty(62), before);
  EXPECT_NE(platform::scene::variable("potion_cooked"), 62);
  // The pot steamed when it was left; the hall's desk smokes afresh all the same.
  auto room = hospital_reception::current_room();
  ASSERT_TRUE(room);
  auto desk = room->item("potion_desk");
  ASSERT_TRUE(desk);
  auto smoke = platform::particles::find_emitter("E_POTION_SMOKE");
  ASSERT_TRUE(smoke) << "the desk's smoke";
  bool in_desk = false;
  // The emitter is found by name alone, which does not tell whose it is. Climbing its parents
  // until the desk appears proves that it belongs to the hall and is not one left from the pot.
  for (auto* n = smoke->parent(); n; n = n->parent()) in_desk = in_desk || n == desk.get();
  EXPECT_TRUE(in_desk);

  start();
  brew({1, 2, 4});
  h->advance(1500);
  press_start();
  h->advance(4000 + 1600 + 700);
  ASSERT_TRUE(s->device()->potion()->filled_up);
  EXPECT_EQ(platform::scene::variable("potion_cooked"), 62);
  // Leaving by the home button keeps it.
  auto exit = (*s->items)["exit"];
  const auto p = exit->local_to_content(0, 0);
  h->tap_at(p.x, p.y);
  h->advance(800);
  EXPECT_EQ(platform::scene::current_name(), "hospital_reception");
  // Measured from before the first visit: the abandoned brew added nothing and the second added
  // one.
  EXPECT_EQ(lib_stats::get_food_qty(62), before + 1);
}

TEST_F(PotionScene, WithFactorThreeABrewAddsThreeAndShowsTheBadgeAndBadFactorsCountOne) {
  struct Case {
    Json factor;
    int added;
  };
  // Text, zero and a negative number all fall back to one potion; none of them may block the grant
  // or take stock away.
  for (const Case& c : {Case{3, 3}, Case{"abc", 1}, Case{0, 1}, Case{-2, 1}}) {
    SCOPED_TRACE(c.factor.dump());
    settings::set("potions_amount_factor", c.factor);
    // The first round uses the scene opened by SetUp, so its factor is set after that scene was
    // built and must still count. Later rounds find s empty and open a new scene.
    if (!s) start();
    const int before = lib_stats::get_food_qty(63);
    brew({5, 1, 4});
    h->advance(1500);
    press_start();
    EXPECT_TRUE(wait_for([&] { return corked(); }));
    EXPECT_EQ(lib_stats::get_food_qty(63), before + c.added);
    EXPECT_EQ(s->device()->potion()->items->count("amount_sticker"), c.added > 1 ? 1u : 0u);
    // The scene has to be left before s is dropped; otherwise the next round would start from
    // inside the same scene.
    back_key();
    h->advance(500);
    s.reset();
  }
}

TEST_F(PotionScene, HomeButtonBackKeyAndBottleTogetherChangeSceneOnce) {
  brew({1, 3, 5});
  h->advance(1500);
  press_start();
  ASSERT_TRUE(wait_for([&] { return corked(); }));
  // The button's place is worked out first, while the scene is certain to be whole; the three ways
  // out then follow with no wait for the change to finish.
  const auto p = (*s->items)["exit"]->local_to_content(0, 0);
  tap_bottle();
  back_key();
  h->tap_at(p.x, p.y);
  h->advance(2500);
  EXPECT_EQ(count("hospital_reception"), 1);
  EXPECT_EQ(platform::scene::current_name(), "hospital_reception");
}

TEST_F(PotionScene, TheBackKeyClosesAHudPopupAndKeepsTheScene) {
  home_lib_interface::new_interface({{"current_scene", "hospital_potions"}});
  auto& hud = home_lib_interface::module().main_interface;
  ASSERT_TRUE(hud);
  (*hud->items)["popup_dialog"] = platform::display::new_group(hud.get());
  h->advance(100);
  back_key();
  h->advance(300);
  // The first press is used up by the popup, so no scene change may be recorded. Only with the
  // popup gone does the second press leave.
  EXPECT_FALSE(hud->item("popup_dialog"));
  EXPECT_EQ(platform::scene::current_name(), "hospital_potions");
  EXPECT_TRUE(changes.empty());
  back_key();
  h->advance(300);
  EXPECT_EQ(count("hospital_reception"), 1);
}

TEST_F(PotionScene, TheDoorSwallowsEarlyTouchesAndClosesAfterTheThirdTube) {
  auto holder = s->holder();
  auto hand = holder->hand();
  auto tube = hand->tube(2);
  // During the first second the glass covers the tubes.
  const auto p = tube->local_to_content(0, 20);
  const std::int64_t f = ++finger;
  touch_at("began", p.x, p.y, f);
  touch_at("ended", p.x, p.y, f);
  // The hint ends when a tube is taken, so a hint still running shows that this touch reached no
  // tube.
  EXPECT_TRUE(hand->keep_hinting) << "the glass took the touch";
  h->advance(2000);
  pour(1);
  EXPECT_FALSE(hand->keep_hinting) << "a tube taken ends the hint";
  // Two tubes must leave the door open, so that its closing below can be put down to the third.
  pour(2);
  EXPECT_TRUE(holder->is_open);
  // The third tube let go while it pours: the door closes 2400 ms later.
  pour(3, 800);
  EXPECT_FALSE(holder->is_open);
  EXPECT_TRUE(s->device()->is_full);
  // A tube that poured can be carried again but pours nothing.
  h->advance(3000);
  // Carrying tube 1 to the mouth a second time repeats the whole gesture, yet the step must stay
  // at 3.
  pour(1);
  EXPECT_EQ(s->device()->step, 3);
}

// Untouched, the tubes hop every 4000 ms, left to right 130 ms apart; the
// first tube taken ends the hops for the visit.
TEST_F(PotionScene, TheTubesHopInTurnEveryFourSecondsUntilOneIsTaken) {
  auto hand = s->holder()->hand();
  // Smaller y is higher. The margin of half a point keeps tiny differences from the slot's
  // position from counting as a hop.
  const auto lifted = [&](int i) { return hand->tube(i)->y < hand->tube(i)->y_start - 0.5f; };
  // The moment each tube first leaves its slot.
  std::vector<double> first(6, -1);
  // Tubes are numbered from 1, so entry 0 stays unused; -1 means not seen yet.
  std::vector<double> again(6, -1);
  const double t0 = h->loop().now_ms();
  // Stops as soon as the last tube's second hop is seen. The 9000 ms limit leaves room for two
  // periods of 4000 ms and the stagger of four times 130 ms.
  for (double t = 0; t < 9000 && again[5] < 0; t += 10) {
    for (int i = 1; i <= 5; ++i) {
      const bool up = lifted(i);
      const double now = h->loop().now_ms() - t0;
      // A hop spans many samples of 10 ms. The second time is therefore taken only when more than
      // 1000 ms have passed since the first, or the same hop would count twice.
      if (up && first[i] < 0) first[i] = now;
      else if (up && first[i] >= 0 && again[i] < 0 && now - first[i] > 1000) again[i] = now;
    }
    h->advance(10);
  }
  for (int i = 1; i <= 5; ++i) {
    ASSERT_GE(first[i], 0) << "tube " << i << " never hopped";
    ASSERT_GE(again[i], 0) << "tube " << i << " hopped only once";
    EXPECT_NEAR(again[i] - first[i], 4000, 30) << "tube " << i;
  }
  for (int i = 2; i <= 5; ++i) EXPECT_NEAR(first[i] - first[i - 1], 130, 30) << "tube " << i;
  pour(1);
  h->advance(200);
  EXPECT_FALSE(hand->keep_hinting);
  // 900 steps of 10 ms cover 9000 ms, more than two hop periods. Tube 1 is left out because it has
  // just been carried.
  for (int t = 0; t < 900; ++t) {
    h->advance(10);
    for (int i = 2; i <= 5; ++i) ASSERT_FALSE(lifted(i)) << "tube " << i << " hopped after a tube was taken";
  }
}

TEST_F(PotionScene, ShelfExtrasSinkIntoThePotOnlyOverItsMouthAndAfterTheFirstIngredient) {
  auto dev = s->device();
  const auto mouth = dev->pot()->local_to_content(0, -100);
  // The three points fix the edges: 29 across and 49 down is still over the pot, while 40 across
  // or 50 down is not.
  EXPECT_TRUE(hp::over_pot(*dev, mouth.x + 29, mouth.y + 49));
  EXPECT_FALSE(hp::over_pot(*dev, mouth.x + 40, mouth.y)) << "40 to the side is off the mouth";
  EXPECT_FALSE(hp::over_pot(*dev, mouth.x, mouth.y + 50));
  auto tree = std::dynamic_pointer_cast<hp::Shelf>((*s->items)["tree"]);
  ASSERT_TRUE(tree);
  auto item = std::dynamic_pointer_cast<hp::ShelfItem>(tree->items->at("left_item_1"));
  ASSERT_TRUE(item);
  // Before the first ingredient the item falls off the screen, and a new one grows.
  auto drag_to = [&](const std::shared_ptr<hp::ShelfItem>& it, float x, float y) {
    const auto from = it->local_to_content(0, -10);
    const std::int64_t f = ++finger;
    touch_at("began", from.x, from.y, f);
    // Ten moves carry the item there and thirty more hold the finger still, giving the item time
    // to catch up before it is let go.
    for (int k = 1; k <= 40; ++k) touch_at("moved", from.x + (x - from.x) * std::min(k, 10) / 10, from.y + (y - from.y) * std::min(k, 10) / 10, f);
    touch_at("ended", x, y, f);
  };
  // The place is 15 across and 40 down from the mouth, well inside the accepted area, so it is the
  // missing first ingredient that keeps the item out.
  drag_to(item, mouth.x + 15, mouth.y + 40);
  EXPECT_TRUE(item->released);
  h->advance(1500);
  EXPECT_TRUE(tree->items->count("left_item_2")) << "a new item on the same branch";
  const int row = std::dynamic_pointer_cast<hp::ShelfItem>(tree->items->at("left_item_2"))->row;
  EXPECT_TRUE(row >= 1 && row <= 4);
  h->advance(1000);
  pour(2);
  ASSERT_TRUE(dev->accepts_bg_items);
  auto next = std::dynamic_pointer_cast<hp::ShelfItem>(tree->items->at("left_item_2"));
  drag_to(next, mouth.x + 15, mouth.y + 40);
  h->advance(100);
  // The item's parent tells whether it was taken: it now hangs in the pot's own layer for dropped
  // items and no longer on the shelf.
  EXPECT_TRUE(next->parent() == (*dev->pot()->layers)["drop_items"].get()) << "taken into the pot";
  h->advance(1500);
  EXPECT_EQ(dev->step, 1) << "extras never change the brew";
}

// A fruit taken from the tree eases its picture's pivot from near its foot to
// its middle along the 200 ms lift, and settles hanging with its middle at the
// fruit's touch offset from a finger that holds still.
TEST_F(PotionScene, ATreeItemTakenEasesItsPictureToHangByItsMiddleAtTheTouchOffset) {
  auto tree = std::dynamic_pointer_cast<hp::Shelf>((*s->items)["tree"]);
  ASSERT_TRUE(tree);
  auto item = std::dynamic_pointer_cast<hp::ShelfItem>(tree->items->at("left_item_1"));
  ASSERT_TRUE(item && item->picture);
  // The pivot must start clearly below the middle, or the easing to 0.5 would leave nothing to
  // observe.
  const float rest = item->picture->anchorY;
  ASSERT_GT(rest, 0.6f);
  const auto origin = item->local_to_content(0, 0);
  const auto at = item->local_to_content(0, -10);
  const std::int64_t f = ++finger;
  touch_at("began", at.x, at.y, f);
  EXPECT_NEAR(item->picture->anchorY, rest, 0.05f) << "no jump at the pick-up";
  h->advance(100);
  EXPECT_LT(item->picture->anchorY, rest - 0.05f);
  EXPECT_GT(item->picture->anchorY, 0.55f) << "still on its way at half the lift";
  h->advance(900);
  EXPECT_FLOAT_EQ(item->picture->anchorY, 0.5f);
  // The drawn bounds are measured, not the item's position, because moving the pivot shifts the
  // picture while the item's origin can stay where it is.
  const auto b = item->picture->content_bounds();
  EXPECT_NEAR((b.xMin + b.xMax) / 2, origin.x + item->touch_offset_x, 1.5f);
  EXPECT_NEAR((b.yMin + b.yMax) / 2, origin.y + item->touch_offset_y, 1.5f);
  touch_at("ended", at.x, at.y, f);
}

// Two extras sunk one after the other share one bubbling sound, which ends
// only after the later set of bubbles; each extra's shelf grows a new one.
TEST_F(PotionScene, TwoExtrasInQuickSuccessionKeepOneBubblingSoundUntilTheLaterSetEnds) {
  // The sound this build lacks is put in the sound cache, so the mixer plays it on a real channel.
  const auto wav = test_wav::fresh_dir("potion_bubbles") / "bubbles.wav";
  test_wav::write(wav, 20000);
  display_host::session()["sound"] = true;
  sounds::create().sounds["tree_item_bubbles"] = platform::audio::load(wav.string());
  // Counts the channels playing this very file. A count, and not a plain yes or no, is what
  // reveals two copies of the sound playing at once.
  auto bubbling = [path = wav.string()] {
    int n = 0;
    for (int c = 0; c <= 32; ++c) n += platform::audio::is_playing(c) && platform::audio::playing_path(c) == path;
    return n;
  };
  auto dev = s->device();
  auto pot = dev->pot();
  auto tree = std::dynamic_pointer_cast<hp::Shelf>((*s->items)["tree"]);
  ASSERT_TRUE(tree);
  h->advance(2000);
  pour(2);
  ASSERT_TRUE(dev->accepts_bg_items);
  const auto mouth = pot->local_to_content(0, -100);
  // The gesture is shorter than in the shelf test above, twelve moves in place of forty, so that
  // the second extra follows while the first is still bubbling. A failed check here ends just this
  // helper, not the test.
  auto drop_in = [&](const std::string& key) {
    auto it = std::dynamic_pointer_cast<hp::ShelfItem>(tree->items->at(key));
    ASSERT_TRUE(it) << key;
    const auto from = it->local_to_content(0, -10);
    const float x = mouth.x + 15, y = mouth.y + 40;
    const std::int64_t f = ++finger;
    touch_at("began", from.x, from.y, f);
    for (int k = 1; k <= 12; ++k)
      touch_at("moved", from.x + (x - from.x) * std::min(k, 10) / 10, from.y + (y - from.y) * std::min(k, 10) / 10, f);
    touch_at("ended", x, y, f);
  };
  drop_in("left_item_1");
  drop_in("right_item_1");
  // The later set begins with the eighth bubble.
  int most = 0;
  // Runs frame by frame and samples the sound each time, so even a brief overlap of two copies
  // would raise the peak. The limit of 300 frames keeps a missing eighth bubble from hanging the
  // test.
  for (int i = 0; i < 300 && !pot->items->count("bubble_8"); ++i) {
    h->frames(1);
    most = std::max(most, bubbling());
  }
  ASSERT_TRUE(pot->items->count("bubble_8")) << "both extras bubbled";
  bool heard = false;
  for (int i = 0; i < 168; ++i) {  // 2.8 s: past the earlier set's end, within the later one's
    h->frames(1);
    most = std::max(most, bubbling());
    heard = heard || bubbling() > 0;
  }
  EXPECT_TRUE(heard);
  // Exactly one copy: zero would mean that the earlier set's end had cut the sound off, two that
  // the later extra had started its own.
  EXPECT_EQ(bubbling(), 1) << "still bubbling for the later set";
  h->advance(800);
  EXPECT_EQ(bubbling(), 0) << "and quiet after it";
  EXPECT_EQ(most, 1) << "one bubbling sound at a time";
  EXPECT_TRUE(tree->items->count("left_item_2") && tree->items->count("right_item_2")) << "both branches grew again";
}

TEST_F(PotionScene, EachPourRaisesTheLevelAThirdAndTheThirdBlendsTheTwoLowest) {
  h->advance(2000);
  auto liquid = s->device()->pot()->liquid();
  // The empty level is 53 and each pour lifts the surface by 76 / 3, about 25.33: 53, 27.67, 2.33,
  // -23.
  const float levels[3] = {27.67f, 2.33f, -23};
  const int order[3] = {4, 3, 1};
  for (int k = 0; k < 3; ++k) {
    pour(order[k]);
    SCOPED_TRACE(order[k]);
    EXPECT_NEAR(liquid->y, levels[k], 0.01);
    // After any pour the top takes the colour of the ingredient just added.
    EXPECT_EQ(liquid->color_def.current.top, *hp::ingredient_color(order[k]));
  }
  // Of 4, 3 and 1 the two lowest ids are 1 and 3, hence the key "13". The second fill takes
  // ingredient 1, the last one poured.
  EXPECT_EQ(liquid->color_def.current.fill1, *hp::mix2_color("13")) << "not the mix of the last two poured";
  EXPECT_EQ(liquid->color_def.current.fill2, *hp::ingredient_color(1));
  EXPECT_TRUE(s->device()->burner()->can_start);
  EXPECT_EQ(s->device()->potion()->index, "134");
}

TEST_F(PotionScene, AStartPressBeforeThePotIsFullOnlyLightsTheButtonWhileHeld) {
  brew({2, 5});
  press_start();
  auto dev = s->device();
  EXPECT_FALSE(dev->burner()->started);
  // Checked right after the tap, while the button is still lit; 400 ms later it must not have
  // stayed on, since two ingredients do not start the cooking.
  EXPECT_TRUE(dev->button()->enabled);
  h->advance(400);
  EXPECT_FALSE(dev->button()->stay_on);
  EXPECT_EQ(dev->step, 2);
}

TEST_F(PotionScene, ARecipePotionMissingFromTheFoodsIsNotAddedAndTheBrewStillEnds) {
  Json foods = state_defs::table("items_def_food");
  ASSERT_TRUE(foods.is_array() && foods.size() >= 52);
  // Rows count from 0 and ids from 1, so potion 52 sits in row 51; the size check above keeps this
  // write inside the table.
  foods[51] = nullptr;
  state_defs::set_table("items_def_food", foods);
  const int before = lib_stats::get_food_qty(52);
  settings::set("debug", true);
  // Emptied first, so that the line looked for below can come only from this brew.
  platform::log::clear();
  brew({2, 3, 4});
  h->advance(1500);
  press_start();
  ASSERT_TRUE(wait_for([&] { return corked(); }));
  EXPECT_EQ(lib_stats::get_food_qty(52), before);
  EXPECT_NE(platform::scene::variable("potion_cooked"), 52);
  EXPECT_TRUE(platform::log::contains("is not in items_def_food")) << "a clear line names the missing potion";
  settings::set("debug", false);
  // The bottle has to lead back to the hall even when nothing was granted, or the player would be
  // stuck with a finished brew.
  tap_bottle();
  h->advance(2500);
  EXPECT_EQ(platform::scene::current_name(), "hospital_reception");
  state_defs::reset();
}

class PotionSceneDrawn : public PotionScene {
 protected:
  // Set in the constructor because the base SetUp runs after it and before the test body.
  PotionSceneDrawn() { gl = true; }
};

TEST_F(PotionSceneDrawn, TheWorkbenchWhileCookingShowsLiquidSteamAndTheBoard) {
  brew({1, 2, 4});
  h->advance(1500);
  press_start();
  // 2500 ms lies inside the 4000 ms of cooking, so the picture is taken with the pot at step 4.
  h->advance(2500);
  const std::string path = testing::TempDir() + "potions_cooking.png";
  ASSERT_TRUE(h->screenshot_png(path));
  // A floor on the file's size catches an empty or failed drawing; it does not compare the picture
  // with another.
  EXPECT_GT(std::filesystem::file_size(path), 5000u);
  EXPECT_EQ(s->device()->step, 4) << "drawn while cooking";
  EXPECT_TRUE(s->board()->items->count("potion_drawing"));
}

// A picture too small for its frames gives no sheet: the tubes pour unseen
// and the bottle fills without the pipe's stream, in the sheets' own times.
TEST_F(PotionScene, TubesAndPipeWithoutTheirSheetsStillBrewAndGrant) {
  namespace pd = platform::display;
  const std::string tiny = testing::TempDir() + "tiny_sheet.png";
  // Four by four pixels of four bytes each, 64 bytes in all: a valid picture, but too small to be
  // cut into frames.
  ASSERT_TRUE(pd::save_png(tiny, 4, 4, std::vector<std::uint8_t>(4 * 4 * 4, 200)));
  std::ifstream in(tiny, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Kept in a named variable so that the replaced pictures last until the end of the test; a
  // temporary would be gone after this statement.
  AssetsOverlay changed({{"images/hospital/hospital_potions/emptying.png", bytes},
                         {"images/hospital/hospital_potions/pipe.png", bytes}},
                        /*files=*/false);
  settings::set("debug", true);
  platform::log::clear();
  platform::scene::remove_observer(observer);
  // The scene opened by SetUp was built with the real pictures. Going to the hall and back builds
  // it anew with the tiny ones.
  ASSERT_TRUE(platform::scene::goto_scene("hospital_reception"));
  h->advance(300);
  start();
  EXPECT_TRUE(platform::log::contains("has no liquid sheet")) << "a clear line for the tubes";
  EXPECT_TRUE(platform::log::contains("the pipe's sheet pipe.png could not be made"));
  const int before = lib_stats::get_food_qty(52);
  brew({2, 3, 4});
  auto dev = s->device();
  EXPECT_TRUE(dev->is_full);
  for (int i = 1; i <= 5; ++i) {
    auto tube = s->holder()->hand()->tube(i);
    // Two of the five tubes were not poured, so the check is limited to those that went into the
    // pot.
    if (tube && tube->in_pot) {
      EXPECT_TRUE(tube->done) << "tube " << i << " finished its pour";
    }
  }
  h->advance(1500);
  press_start();
  ASSERT_TRUE(wait_for([&] { return dev->potion() && dev->potion()->filled_up; }, 10000));
  EXPECT_EQ(lib_stats::get_food_qty(52), before + 1);
  ASSERT_TRUE(wait_for([&] { return corked(); }));
  tap_bottle();
  h->advance(2500);
  EXPECT_EQ(platform::scene::current_name(), "hospital_reception");
  settings::set("debug", false);
}

TEST_F(PotionScene, InDebugBuildsTheHudsDebugPanelsGoToTheScenesInterfaceWhileItIsShown) {
  const bool was = settings::flag("debug");
  platform::scene::remove_observer(observer);
  // Without the setting first, then with it, so that the last round leaves a handle set for the
  // check after the loop.
  for (bool debug : {false, true}) {
    settings::set("debug", debug);
    ASSERT_TRUE(platform::scene::goto_scene("hospital_reception"));
    h->advance(300);
    auto& hud = home_lib_interface::module().main_interface;
    ASSERT_TRUE(hud) << "the hall builds the HUD";
    ASSERT_TRUE(platform::scene::goto_scene("hospital_potions"));
    h->advance(300);
    auto scene = hp::current_potion_scene();
    ASSERT_TRUE(scene);
    // The handle is weak: lock gives null when it was not set or its layer is gone, so the HUD
    // does not keep the scene's layer alive.
    auto held = hud->dbg_interface_handle.lock();
    if (debug) {
      EXPECT_EQ(held, scene->layers->at("interface")) << "the scene's interface layer";
    } else {
      EXPECT_FALSE(held) << "not without the debug setting";
    }
  }
  ASSERT_TRUE(platform::scene::goto_scene("hospital_reception"));
  h->advance(500);
  EXPECT_FALSE(home_lib_interface::module().main_interface->dbg_interface_handle.lock()) << "cleared as the scene hides";
  // Puts back the value read at the start, whatever it was, since both values were used on the
  // way.
  settings::set("debug", was);
  s.reset();
}

// The chalkboard keeps the pour order, takes no fourth swatch, draws the
// potion only once the running stroke is done, and its chalk falls silent
// when the scene goes mid-stroke.
TEST_F(PotionScene, TheChalkboardColoursInPourOrderAndThePotionWaitsForTheStroke) {
  const auto wav = test_wav::fresh_dir("potion_chalk") / "chalk.wav";
  test_wav::write(wav, 60000);
  display_host::session()["sound"] = true;
  sounds::create().sounds["blackboard_write"] = platform::audio::load(wav.string());
  auto writing = [wav] { return test_wav::playing(wav); };
  auto board = s->board();
  ASSERT_TRUE(board);
  const int poured[] = {4, 1, 2};
  for (int id : poured) {
    board->draw_on_board(id);
    // 2100 ms lets one stroke end before the next swatch is asked for.
    h->advance(2100);
  }
  for (int k = 0; k < 3; ++k) {
    // Swatches are named by position from 1, while their id field holds the ingredient: coloring_1
    // carries 4 here.
    auto swatch = board->items->at("coloring_" + std::to_string(k + 1));
    const auto u = hp::unit(*hp::ingredient_color(poured[k]));
    EXPECT_EQ(swatch->fields.value("id", 0), poured[k]);
    EXPECT_FLOAT_EQ(swatch->tint.r, u[0]) << k;
    EXPECT_FLOAT_EQ(swatch->tint.g, u[1]) << k;
    EXPECT_FLOAT_EQ(swatch->tint.b, u[2]) << k;
    EXPECT_FLOAT_EQ(swatch->alpha, 1) << k;
  }
  board->draw_on_board(5);
  EXPECT_EQ(board->num_colored, 3);
  EXPECT_EQ(board->items->at("coloring_1")->fields.value("id", 0), 4) << "a fourth pour changes nothing";

  // A stroke runs (a swatch redrawn) when the potion is asked for: it waits.
  auto chalk = board->chalk();
  // Drawn directly through the chalk with no callback, which starts a stroke without adding to the
  // three swatches.
  chalk->draw(board->items->at("coloring_3"), nullptr);
  h->advance(200);
  board->draw_potion(1);
  auto picture = board->items->at("potion_drawing");
  // 1700 ms into a stroke of about 2100, so the chalk is still busy and the picture must not have
  // begun to show.
  h->advance(1500);
  EXPECT_FLOAT_EQ(picture->alpha, 0) << "the running stroke is not cut short";
  EXPECT_TRUE(chalk->is_drawing);
  h->advance(1400);  // the first stroke is home; the potion's has reached the board
  EXPECT_GT(picture->alpha, 0);
  EXPECT_TRUE(writing());

  // Leaving mid-stroke stops the chalk's sound.
  ASSERT_TRUE(platform::scene::goto_scene("hospital_reception"));
  h->advance(300);
  EXPECT_FALSE(writing());
}

// The chalk's scribble runs straight across the board although the chalk is
// slanted, and however the stroke ends the chalk lies whole at its rest.
TEST_F(PotionScene, TheChalkScribblesStraightAcrossAndRestsWholeAfterTheStroke) {
  auto board = s->board();
  ASSERT_TRUE(board);
  auto chalk = board->chalk();
  ASSERT_TRUE(chalk);
  auto stick = chalk->items->at("image");
  auto at = [](const auto& n) { return n->local_to_content(0, 0); };
  const auto rest = at(stick);
  // Two strokes, because a rest position that drifts a little each time would show itself in the
  // second.
  for (int stroke = 0; stroke < 2; ++stroke) {
    chalk->draw(board->items->at("coloring_1"), nullptr);
    h->advance(700);  // at the board's top, going down
    float widest = 0, highest = 0;
    for (int f = 0; f < 40; ++f) {
      h->frames(1);
      const auto a = at(stick), b = at(chalk);
      // The stick is measured against the chalk's own group, which takes the group's travel down
      // the board out of the result and leaves the scribble alone.
      widest = std::max(widest, std::abs(a.x - b.x));
      highest = std::max(highest, std::abs(a.y - b.y));
    }
    EXPECT_GT(widest, 5) << "it scribbles";
    EXPECT_LT(highest, 0.5) << "to the right and back, not along the slant";
    h->advance(1400);
    EXPECT_FALSE(chalk->is_drawing);
    EXPECT_NEAR(at(stick).x, rest.x, 0.01) << stroke;
    EXPECT_NEAR(at(stick).y, rest.y, 0.01) << stroke;
  }
}
