// The prize wheel's rules (the draw, release speeds, friction and creep,
// the winner under the needle) and the wheel of fortune over a room: its
// modes, spins bought or watched and kept across openings, the free
// spin's retry, prizes awarded and collected, and bad prices.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "game/home/interface/overlay_openers.hpp"
#include "game/lib_ads/lib_ads.hpp"
#include "game/shops/wheel_of_fortune.hpp"
#include "game/state/lib_stats.hpp"
#include "game/state/state_defs.hpp"
#include "game/state/state_env.hpp"
#include "platform/log/log.hpp"
#include "tests/game/shops/shops_fixture.hpp"

namespace {

using shops::Json;

// A seeded random source of whole numbers.
shops::RandomInt seeded(unsigned seed) {
  // The state sits behind a shared pointer, so copies of the returned source go on with one
  // sequence instead of each restarting it. The unsigned product may wrap, which is well defined.
  auto state = std::make_shared<unsigned>(seed * 2654435761u + 1);
  return [state](int lo, int hi) {
    *state = *state * 1103515245u + 12345u;
    // The shift drops the low eight bits, which repeat after short periods in a generator of this
    // kind. Both ends are included: for 1 to 6 the remainder is 0 to 5, giving 1 to 6. hi must not
    // be below lo, since hi = lo - 1 would divide by zero.
    return lo + static_cast<int>((*state >> 8) % static_cast<unsigned>(hi - lo + 1));
  };
}

int count_named(const std::vector<Json>& prizes, const char* name) {
  int n = 0;
  // A prize without a name reads as empty text and so counts as no match; the comparison adds 0 or
  // 1. Each prize must be an object, as value() throws on other kinds.
  for (const Json& p : prizes) n += p.value("name", "") == name;
  return n;
}


}  // namespace

// Ids are 1-based places in the table: a to d are the cheap foods 1 to 4, e to h the dear ones 5
// to 8, the potions 9 to 14, the vending entry 15 and the disabled one 16. The twelve segments add
// up as retry, diamonds and coins, then 5 potions, 3 dear foods and 1 cheap one.
TEST(WheelRules, EveryDrawHoldsRetryFirstOneOfEachSpecialAndNoItemTwice) {
  const Json foods = Json::parse(R"([
    {"img": "a", "price": 5}, {"img": "b", "price": 8}, {"img": "c", "price": 10}, {"img": "d", "price": 12},
    {"img": "e", "price": 20}, {"img": "f", "price": 30}, {"img": "g", "price": 40}, {"img": "h", "price": 50},
    {"img": "p1", "is_potion": true}, {"img": "p2", "is_potion": true}, {"img": "p3", "is_potion": true},
    {"img": "p4", "is_potion": true}, {"img": "p5", "is_potion": true}, {"img": "p6", "is_potion": true},
    {"img": "v", "type": "vending", "price": 1}, {"img": "x", "disabled": true, "price": 1}])");
  // Many seeds, because a rule broken only by some draws could pass with one.
  for (unsigned seed = 1; seed <= 300; ++seed) {
    const std::vector<Json> p = shops::prepare_prizes(foods, seeded(seed));
    ASSERT_EQ(p.size(), 12u);
    EXPECT_EQ(p[0]["name"], "retry") << seed;
    EXPECT_EQ(count_named(p, "retry"), 1) << seed;
    EXPECT_EQ(count_named(p, "diamonds"), 1) << seed;
    EXPECT_EQ(count_named(p, "coins"), 1) << seed;
    std::set<int> ids;
    int potions = 0, dear = 0, cheap = 0;
    for (const Json& prize : p) {
      // Retry, diamonds and coins carry no item id and are left out of the item counts.
      if (!prize.contains("item_id")) continue;
      const int id = prize["item_id"];
      EXPECT_TRUE(ids.insert(id).second) << "item " << id << " twice, seed " << seed;
      EXPECT_NE(id, 15) << "vending";
      EXPECT_NE(id, 16) << "disabled";
      // Potions are sorted out first, since their ids 9 to 14 would also pass the test for a dear
      // food.
      if (prize["kind"] == "potion") ++potions;
      else if (id >= 5) ++dear;
      else ++cheap;
    }
    EXPECT_EQ(potions, 5);
    EXPECT_EQ(dear, 3) << "four dear foods are eligible";
    EXPECT_EQ(cheap, 1);
  }
  // With only three dear foods none is drawn: four cheap ones fill the rest.
  Json three = foods;
  // Removes h, the food at index 7, which leaves e, f and g as ids 5 to 7. The later entries move
  // down one, so the three foods added below get ids 16 to 18 and count as cheap.
  three.erase(three.begin() + 7);
  Json more_cheap = Json::parse(R"([{"img": "c1", "price": 1}, {"img": "c2", "price": 1}, {"img": "c3", "price": 1}])");
  for (auto& e : more_cheap) three.push_back(e);
  const std::vector<Json> p = shops::prepare_prizes(three, seeded(7));
  int dear = 0, cheap = 0;
  for (const Json& prize : p)
    if (prize.value("kind", "") == "food") (prize["item_id"].get<int>() >= 5 && prize["item_id"].get<int>() <= 7 ? dear : cheap)++;
  EXPECT_EQ(dear, 0);
  EXPECT_EQ(cheap, 4);
}

// Nine segments remain after retry, diamonds and coins. One potion of five and one cheap food of
// four can be placed, so 4 + 3 = 7 turn into retry, and the first segment makes 8. A table that is
// no array fills none of the nine: 9 + 1 = 10.
TEST(WheelRules, ATableTooShortFillsTheRestWithRetryAndSaysSo) {
  platform::log::clear();
  const Json foods = Json::parse(R"([{"img": "a", "price": 5}, {"img": "p1", "is_potion": true}])");
  const std::vector<Json> p = shops::prepare_prizes(foods, seeded(3));
  EXPECT_EQ(count_named(p, "retry"), 8) << "segment 1 and the seven nothing could fill";
  for (const Json& prize : p) EXPECT_TRUE(prize.is_object()) << "no segment is empty";
  EXPECT_TRUE(reported("short of 4 potions and 3 cheap foods"));
  EXPECT_EQ(count_named(shops::prepare_prizes(Json("broken"), seeded(3)), "retry"), 10);
}

TEST(WheelRules, ReleaseSpeeds) {
  const struct {
    double turn, elapsed;
    // Both bounds are inclusive, and equal bounds demand an exact speed. 50 over 100 gives 0.5,
    // and -50 gives the same, so the sign of the turn does not reach the result; 200 over 100
    // would be 2 but is held between 1.0 and 1.5.
    double low, high;
  } cases[] = {
      {0, 0, 0.6, 1.2},      // a tap
      {5, 100, 0.6, 1.2},    // a slow drag
      {200, 100, 1.0, 1.5},  // a flick
      {50, 100, 0.5, 0.5},   // as measured
      {-50, 100, 0.5, 0.5},
  };
  for (const auto& c : cases)
    for (unsigned seed = 1; seed <= 40; ++seed) {
      // A tap's speed comes from the random source, so each case is tried with forty seeds; the
      // zero elapsed time of the first case must not spoil the result.
      const double v = shops::release_speed(c.turn, c.elapsed, seeded(seed));
      EXPECT_GE(v, c.low) << c.turn << "/" << c.elapsed;
      EXPECT_LE(v, c.high) << c.turn << "/" << c.elapsed;
    }
}

// friction_step changes rotation and speed in place and returns true on the step that brings the
// wheel to rest. The needle is held at 0 here, so friction alone decides the distance: a start at
// 3 runs 1332 degrees, or 3.7 turns, in 206 steps.
TEST(WheelRules, FrictionTurnsTheWheelAsFarAtEveryFrameRate) {
  const struct {
    double speed, degrees;
    int frames;
  } cases[] = {{3, 1332, 206}, {1.2, 433, 161}, {0.2, 63, 99}};
  for (const auto& c : cases) {
    double rotation = 0, speed = c.speed;
    int frames = 0;
    while (!shops::friction_step(rotation, speed, 0)) ++frames;
    EXPECT_NEAR(rotation, c.degrees, 1) << c.speed;
    // The loop body does not run for the final step, the one that returns true, so that step is
    // added here.
    EXPECT_EQ(frames + 1, c.frames) << c.speed;
  }
}

TEST(WheelRules, AHeldNeedleCreepsBackUntilItHangsFreeAndOneSegmentWins) {
  // The fine stride gives about 219 starting speeds from 0.2 up to nearly 3.2, so the wheel comes
  // to rest at many different places relative to the borders.
  for (double start = 0; start < 3; start += 0.0137) {
    double rotation = 0, speed = start + 0.2, needle = 0;
    int guard = 0;
    while (!shops::friction_step(rotation, speed, needle) && ++guard < 20000) needle = shops::needle_rotation_for(rotation);
    // The guard turns a wheel that creeps forever into a failure instead of a hang. Each step is
    // given the needle angle that followed from the rotation before it.
    ASSERT_LT(guard, 20000);
    EXPECT_LE(std::abs(needle), 5) << start;
    EXPECT_TRUE(shops::winning_segment(rotation, needle)) << "at rest on a border: " << rotation;
  }
}

TEST(WheelRules, TheSegmentUnderTheNeedle) {
  const struct {
    double rotation;
    // Optional, because a wheel resting on a border has no winner.
    std::optional<int> segment;
  } cases[] = {{0, 1}, {14.9, 1}, {15.1, 12}, {30, 12}, {90, 10}, {344.9, 2}, {345.1, 1}, {359, 1}, {720 + 30, 12},
               {-30, 2}};
  // Segments are 30 degrees wide and segment 1 is centred on the top at rotation 0, so it wins up
  // to 15 degrees either side. Turning clockwise brings the higher numbers up: 90 degrees is three
  // segments back from 1, which is 10. Full turns drop out, so 750 equals 30, and -30 gives 2.
  for (const auto& c : cases) EXPECT_EQ(shops::winning_segment(c.rotation, 0), c.segment) << c.rotation;
  // Off the borders exactly one segment wins.
  for (double r = 0; r < 360; r += 0.25)
    if (std::fmod(r, 30) != 15) { EXPECT_TRUE(shops::winning_segment(r, 0)) << r; }
  // At 5 degrees the nearest borders stand 10 degrees left and 20 degrees right of the top, and
  // the needle hangs free. At 25 the left one has passed the top and stands 10 degrees to its
  // right.
  EXPECT_EQ(shops::needle_rotation_for(5), 0);
  EXPECT_LT(shops::needle_rotation_for(25), -5) << "a pin right of the top pushes the needle's point right";
}

// --- the overlay ---------------------------------------------------------------------------

class Wof : public Shops {
 protected:
  void SetUp() override {
    Shops::SetUp();
    shops::register_wheel_scene();
    // Bought and watched spins are kept in scene variables that outlive the overlay, so both are
    // cleared before a test opens the wheel; otherwise one test's spin could arm the next.
    scene::set_variable("wof_video_watched_spin", false);
    scene::set_variable("wof_diamond_payed_spin", false);
    open("home_livingroom");
  }
  // Looks the wheel up on each call, so tests that close and reopen it do not hold on to the
  // earlier one. The namespace is needed because the member open_wheel below hides the function of
  // that name.
  shops::WheelOfFortune* wof() { return shops::open_wheel(); }
  void open_wheel(bool free_spin) {
    hli::show_wheel_of_fortune(true, free_spin);
    frame_step(400);
  }
  // Only taps the exit and waits; whether the overlay went away is left to the caller, as several
  // tests expect the exit to be refused.
  void close_wheel() {
    tap_control(wof()->exit_button);
    frame_step(400);
  }
  // Every segment holds the same prize, so any stop wins it.
  void fill(const Json& prize) {
    // The prizes are overwritten in the open wheel and then loaded again, so this must come after
    // open_wheel and before the spin.
    auto& w = *wof()->wheel;
    for (auto& p : w.prizes) p = prize;
    w.load_prizes();
  }
  // Until the wheel has stopped and its prize has grown in the hub.
  void spin_out() {
    // Both conditions are needed, because the wheel stands still before its prize is shown. The
    // limit of 1200 frames is 20 seconds; reaching it is not reported here and shows up in the
    // caller's checks.
    for (int i = 0; i < 1200 && (wof()->wheel->speed != 0 || !wof()->wheel->prize_shown); ++i) frame_step(1000.0 / 60);
    frame_step(1500);
  }
  Json game_data(const char* key) { return lib_stats::get_game_data(key, true); }
};

TEST_F(Wof, TheFreeSpinWinsCoinsThatTheBarsShowOnlyOnceCollected) {
  globals().session["show_video"] = false;
  set_purse(10, 0);
  open_wheel(true);
  ASSERT_TRUE(wof());
  EXPECT_EQ(scene::overlay_name(), "wheel_of_fortune");
  EXPECT_TRUE(wof()->buy_state.spin_enabled);
  EXPECT_TRUE(wof()->wheel->enabled);
  EXPECT_FALSE(wof()->wheel->dark->isVisible);
  EXPECT_FALSE(wof()->video_button->isVisible);
  EXPECT_EQ(game_data("wof_spin_price"), 1);
  fill(shops::special_prize("coins"));
  // The same button buys, spins and collects depending on the wheel's state. Armed by the free
  // spin, it spins here although the purse holds no diamonds.
  tap_control(wof()->buy_button);
  EXPECT_TRUE(wof()->waiting_for_collect);
  EXPECT_GT(wof()->wheel->speed, 1.0) << "a tap's speed, a few frames on";
  // 2.4 is twice the 1.2 that tops a tap's release speed.
  EXPECT_LE(wof()->wheel->speed, 2.4);
  close_wheel();
  EXPECT_EQ(scene::overlay_name(), "wheel_of_fortune") << "no exit while the wheel turns";
  spin_out();
  // The 100 coins are in the purse as soon as the prize is shown, on top of the 10 from the start;
  // the hold checked next keeps the bars back until the prize is collected.
  EXPECT_EQ(coins(), 110);
  EXPECT_TRUE(lib_stats::store().interface_update_onhold);
  EXPECT_EQ(game_data("wof_last_spin"), now) << "the free spin is used";
  EXPECT_EQ(wof()->mode, "collect");
  EXPECT_FALSE(wof()->waiting_for_collect);
  tap_control(wof()->buy_button);  // collect
  frame_step(400);
  EXPECT_FALSE(wof()->wheel->prize_shown);
  EXPECT_FALSE(lib_stats::store().interface_update_onhold);
  EXPECT_EQ(wof()->mode, "buy") << "as after opening without a spin";
  EXPECT_FALSE(wof()->wheel->enabled);
  close_wheel();
  EXPECT_EQ(scene::overlay_name(), "");
}

TEST_F(Wof, ARetryOnTheFreeSpinKeepsItDueAndTheExitClosed) {
  // 90000 seconds is 25 hours, more than a day, so the free spin is due.
  lib_stats::set_game_data("wof_last_spin", now - 90000, true);
  open_wheel(true);
  fill(shops::special_prize("retry"));
  tap_control(wof()->buy_button);
  spin_out();
  // A retry sets the stamp to exactly one day back rather than to now, which keeps the free spin
  // due.
  EXPECT_EQ(game_data("wof_last_spin"), now - 86400);
  EXPECT_TRUE(wof()->waiting_for_collect);
  EXPECT_TRUE(wof()->buy_state.spin_enabled) << "armed again";
  EXPECT_TRUE(wof()->wheel->enabled);
  close_wheel();
  EXPECT_EQ(scene::overlay_name(), "wheel_of_fortune");
  // Sends the close event itself, so the refusal is shown to hold for more than the exit control.
  press("button_close");  // as the back key does
  EXPECT_EQ(scene::overlay_name(), "wheel_of_fortune");
  // A potion next time: one unit, not unlocked.
  const Json potion = {{"kind", "potion"}, {"item_id", 50}, {"image", "images/shop/potions/x.png"}, {"width", 72},
                       {"height", 65}};
  fill(potion);
  // Read before the spin, so that the check below measures the one unit won and not what the
  // player already had.
  const int before = lib_stats::get_food_qty(50);
  tap_control(wof()->buy_button);
  spin_out();
  EXPECT_EQ(lib_stats::get_food_qty(50), before + 1);
  EXPECT_FALSE(lib_stats::is_food_owned(50));
  // Unlike the retry, a real prize uses the free spin up.
  EXPECT_EQ(game_data("wof_last_spin"), now);
}

TEST_F(Wof, ClosingUnspunLeavesTheFreeSpinDue) {
  lib_stats::set_game_data("wof_last_spin", now - 90000, true);
  open_wheel(true);
  close_wheel();
  EXPECT_EQ(scene::overlay_name(), "");
  EXPECT_EQ(game_data("wof_last_spin"), now - 90000);
  // The second value tells whether an opening now would be free.
  EXPECT_TRUE(hli::check_wheel_of_fortune().second) << "still free";
  open_wheel(true);
  EXPECT_TRUE(wof()->buy_state.spin_enabled) << "each opening starts afresh";
}

TEST_F(Wof, TheArmedBuyButtonSpinsOnlyOnAReleaseOnItsBar) {
  globals().session["show_video"] = false;
  // With an empty purse, a press wrongly taken as a purchase would bring up buy_more_dialog, which
  // is checked for below.
  set_purse(0, 0);
  open_wheel(true);
  ASSERT_TRUE(wof()->buy_state.spin_enabled);
  // Looked up with count first, so a missing bar fails the next assertion instead of throwing from
  // at().
  auto cover = wof()->items->count("spin_touch") ? wof()->items->at("spin_touch") : nullptr;
  ASSERT_TRUE(cover);
  const auto c = centre(cover);
  // Pressed, slid off the bar and let go there: no spin, still armed, the look restored.
  touch("began", c.x, c.y);
  EXPECT_TRUE(wof()->buy_button->is_activated);
  touch("moved", c.x, c.y - 80);
  EXPECT_FALSE(wof()->buy_button->is_activated);
  touch("ended", c.x, c.y - 80);
  // A new finger number keeps the next press from being read as part of this gesture.
  ++finger;
  frame_step(50);
  EXPECT_FALSE(wof()->buy_button->is_activated);
  EXPECT_TRUE(wof()->buy_state.spin_enabled);
  EXPECT_FALSE(wof()->waiting_for_collect);
  EXPECT_EQ(wof()->wheel->speed, 0);
  EXPECT_EQ(diamonds(), 0);
  EXPECT_NE(popup_name(), "buy_more_dialog") << "an armed press never buys";
  // A touch the system cancels on the bar only lets go: no spin, still armed, the look restored.
  touch("began", c.x, c.y);
  touch("cancelled", c.x, c.y);
  ++finger;
  frame_step(50);
  EXPECT_FALSE(wof()->buy_button->is_activated);
  EXPECT_TRUE(wof()->buy_state.spin_enabled);
  EXPECT_FALSE(wof()->waiting_for_collect);
  EXPECT_EQ(wof()->wheel->speed, 0);
  // A finger lifted on the bar spins.
  touch("began", c.x, c.y);
  touch("ended", c.x, c.y);
  ++finger;
  frame_step(50);
  // Starting the spin disarms the button at once, so a second tap cannot spin again on the same
  // right.
  EXPECT_FALSE(wof()->buy_state.spin_enabled);
  EXPECT_TRUE(wof()->waiting_for_collect);
  EXPECT_GT(wof()->wheel->speed, 1.0);
  EXPECT_FALSE(cover->isHitTestable) << "disarmed, the bar is the price button's again";
}

TEST_F(Wof, ABoughtSpinIsKeptAcrossReopeningAndTooFewDiamondsAskForMore) {
  globals().session["show_video"] = false;
  // One diamond is exactly the price, so the purchase empties the purse.
  set_purse(0, 1);
  open_wheel(false);
  EXPECT_EQ(wof()->mode, "buy");
  EXPECT_TRUE(wof()->buy_button->isVisible);
  EXPECT_FALSE(wof()->wheel->enabled);
  EXPECT_TRUE(wof()->wheel->dark->isVisible);
  // The first tap only pays and arms the wheel; the spin needs another, which is why the wheel can
  // be closed in between.
  tap_control(wof()->buy_button);
  EXPECT_EQ(diamonds(), 0);
  EXPECT_TRUE(wof()->buy_state.spin_enabled);
  EXPECT_TRUE(scene::variable("wof_diamond_payed_spin") == true);
  close_wheel();
  open_wheel(false);
  EXPECT_TRUE(wof()->buy_state.spin_enabled) << "the bought spin waits";
  EXPECT_TRUE(wof()->wheel->enabled);
  fill(shops::special_prize("diamonds"));
  // Spins the kept right at no further cost: the purse goes from 0 to 5, just the prize.
  tap_control(wof()->buy_button);
  spin_out();
  EXPECT_EQ(diamonds(), 5);
  // The variable must be cleared once the spin is used, or each later opening would be armed
  // again.
  EXPECT_FALSE(scene::variable("wof_diamond_payed_spin") == true);
  tap_control(wof()->buy_button);
  frame_step(400);
  EXPECT_EQ(wof()->mode, "buy");
  set_purse(0, 0);
  tap_control(wof()->buy_button);
  EXPECT_EQ(popup_name(), "buy_more_dialog");
  EXPECT_EQ(diamonds(), 0);
  EXPECT_EQ(wof()->mode, "buy");
}

TEST_F(Wof, AWatchedVideoArmsTheVideoButtonAndOneEndingAfterTheWheelClosedGivesNothing) {
  settings::set("showAds", true);
  lib_stats::set_stats_data("level", 20, true);
  frame_step(800);  // the level bar runs to full before the level's reward opens
  // The jump to level 20 opens a reward popup; it is removed so that it does not stand over the
  // wheel.
  hli::module().main_interface->destroy_popup();
  lib_ads::test_switch::ready_video(true);
  open_wheel(false);
  ASSERT_TRUE(wof()->video_button->isVisible);
  EXPECT_EQ(wof()->mode, "video");
  tap_control(wof()->video_button);
  EXPECT_EQ(lib_ads::state().playing_video, "wof_video");
  lib_ads::test_switch::end_video(true);
  frame_step(100);
  EXPECT_TRUE(wof()->video_state.spin_enabled);
  EXPECT_TRUE(wof()->wheel->enabled);
  EXPECT_EQ(globals().session["shown_videos"], 1);
  ASSERT_EQ(analytics("rewarded_video").size(), 1u);
  close_wheel();
  open_wheel(false);
  EXPECT_TRUE(wof()->video_state.spin_enabled) << "the watched spin waits";
  // Another video, left playing when the wheel closes.
  fill(shops::special_prize("coins"));
  // Uses up the watched spin, so the variable checked at the end could only be set by the second
  // video.
  tap_control(wof()->video_button);
  spin_out();
  tap_control(wof()->video_button);  // collect
  frame_step(400);
  lib_ads::test_switch::ready_video(true);
  frame_step(50);
  tap_control(wof()->video_button);
  // The wheel closes while the video still plays, so the video's end finds no wheel to arm.
  close_wheel();
  lib_ads::test_switch::end_video(true);
  frame_step(100);
  EXPECT_FALSE(scene::variable("wof_video_watched_spin") == true);
}

TEST_F(Wof, ACounterClockwiseDragOrOneOnTheHubDoesNotTurnTheWheel) {
  open_wheel(true);
  auto& w = *wof()->wheel;
  const auto hub = centre(w.hub);
  // Crosses 20 points over the middle of the hub, a drag that stays off the wheel's face.
  drag(hub.x - 10, hub.y, hub.x + 10, hub.y);
  EXPECT_EQ(w.speed, 0) << "the hub takes the touch";
  EXPECT_TRUE(w.enabled);
  // Down the left side of the face is counter-clockwise.
  const float x = hub.x - 90;
  touch("began", x, hub.y - 44);
  for (int i = 1; i <= 6; ++i) {
    // Six moves of 14 take the finger from 44 above the hub's middle to 40 below it, where it is
    // released. The rotation is checked after each one, so even a brief turn backwards would show.
    touch("moved", x, hub.y - 44 + 14 * i);
    frame_step(16);
    EXPECT_NEAR(w.turning->rotation, 0, 0.01);
  }
  touch("ended", x, hub.y + 40);
  ++finger;
  EXPECT_GE(w.speed, 1.2) << "the release still spins it clockwise";
  EXPECT_LE(w.speed, 2.4);
}

TEST_F(Wof, BadSpinPricesFallBackToOneDiamond) {
  // Text, a negative number and a fraction: three ways not to be a usable whole price.
  for (const Json& bad : {Json("three"), Json(-3), Json(0.5)}) {
    // Emptied in each round, so the message found belongs to this value and not to the one before.
    platform::log::clear();
    state_env::set_constant("wof_spin_price", bad);
    EXPECT_EQ(shops::wof_spin_price_constant(), 1) << bad.dump();
    EXPECT_TRUE(reported("wof_spin_price is no whole number")) << bad.dump();
  }
  state_env::set_constant("wof_spin_price", 2);
  // The constant is good again and only the saved price is bad, so the fallback is the constant's
  // 2 and not the 1 used above.
  lib_stats::set_game_data("wof_spin_price", "lots", true);
  EXPECT_EQ(shops::wof_saved_spin_price(), 2);
  open_wheel(true);
  EXPECT_EQ(game_data("wof_spin_price"), 2) << "a free opening writes the price";
}
