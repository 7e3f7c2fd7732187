// The offers and questions: watch-video by state, the video-or-coins gates
// and their one close record, buy-more, rate, locked prices and purchases,
// the Christmas tree price, the exit and finished dialogs.
#include <gtest/gtest.h>

#include "game/core/settings.hpp"
#include "game/home/interface/dialog_christmas.hpp"
#include "game/home/interface/dialog_offers.hpp"
#include "game/home/interface/dialog_small.hpp"
#include "game/home/interface/interface_module.hpp"
#include "game/ui/interface_style.hpp"
#include "game/home/interface/price.hpp"
#include "game/state/lib_stats.hpp"
#include "platform/display/shapes.hpp"
#include "platform/input/event_bus.hpp"
#include "platform/log/log.hpp"
#include "tests/game/dialogs/dialogs_fixture.hpp"

namespace {

// What the watch-video dialog tells its caller when the video is asked for.
const Json kStarted = {{"action", "error"}, {"reload", true}};

// Runs each offer or question from opening to its last callback and checks three things together:
// what the caller is told, what is taken from or added to the player's stock, and which analytics
// record goes out. recorder() collects the callbacks in order in `answers`, which tests that open
// several dialogs clear in between. Video and interstitial results are played by the ad layer's
// test switches, and frame_step() supplies the time that bounces and timers need. Several dialogs
// share the pending record in offer_log(), so tests also check that a close leaves nothing behind
// in it.
class Offers : public Dialogs {
 protected:
  std::vector<Json> answers;
  // The callback holds the fixture's address, so a dialog may call it only while the test is
  // running.
  hli::DialogCallback recorder() {
    return [this](const Json& a) { answers.push_back(a); };
  }
  double stat(const char* key) { return lib_stats::get_stats_data(key, true).get<double>(); }
  // Null for a closed dialog as well as for a missing item, so one check covers both.
  platform::display::NodePtr item(const std::string& key) {
    auto d = slot();
    return d && d->items->count(key) ? d->items->at(key) : nullptr;
  }
};

TEST_F(Offers, WatchVideoMessageOnlyShowsTheErrorAndLogsNothing) {
  auto& h = open("home_kitchen");
  h.show_watch_video_dialog(true, recorder(), 0, "", "coins");
  // The same method opens the dialog when given true and changes the open one when given a state
  // name.
  h.show_watch_video_dialog("set_error");
  frame_step(300);
  EXPECT_EQ(slot()->fields["video_state"], "error");
  EXPECT_FALSE(item("video_button")->isVisible);
  EXPECT_FALSE(slot()->groups->at("watch_group")->isVisible);
  tap(240, 150);  // the box closes in the error state
  // The box itself is a way out only in the error state. The caller hears one "exit", and nothing
  // is logged because no video was offered to press or refuse.
  frame_step(100);
  EXPECT_EQ(slot(), nullptr);
  EXPECT_EQ(answers, (std::vector<Json>{"exit"}));
  EXPECT_TRUE(analytics("rewarded_video_coins").empty());
}

TEST_F(Offers, WatchVideoByPlaybackOutcome) {
  struct Case {
    bool rewarded;
    // A watched video pays and then waits for the player to leave the thanks; a skipped one closes
    // by itself, so its list ends in "exit" without a reward.
    std::vector<Json> answers;
    const char* logged;
  } cases[] = {
      {true, {kStarted, "give_reward", "exit"}, "video watched"},
      {false, {kStarted, "exit"}, "video skipped"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.logged);
    answers.clear();
    // Records pile up over the loop, and the check for exactly one needs an empty list each time
    // round.
    heard["analytics_event"].clear();
    lib_ads::test_switch::ready_video(true);
    auto& h = open("home_kitchen");
    scene::current()->fields["allow_gift_box"] = true;  // where a video's result reaches this dialog
    h.show_watch_video_dialog(true, recorder(), 25, "shop_video", "coins");
    frame_step(300);
    tap_node(item("video_button"));
    frame_step(100);
    EXPECT_EQ(slot()->fields["video_state"], "wait");
    lib_ads::test_switch::end_video(c.rewarded);
    frame_step(100);
    // Only the rewarded dialog is still open here and needs its exit button pressed.
    if (c.rewarded) {
      EXPECT_EQ(slot()->fields["video_state"], "thanks");
      EXPECT_TRUE(item("thanks_text")->isVisible);
      tap_node(item("exit_button"));
      frame_step(300);
    }
    EXPECT_EQ(slot(), nullptr);
    EXPECT_EQ(answers, c.answers);
    auto ev = analytics("rewarded_video_coins");
    ASSERT_EQ(ev.size(), 1u);
    EXPECT_EQ(ev[0]["log_video_dialog_event_clicked"], c.logged);
  }
}

TEST_F(Offers, WatchVideoClosedWhileWaitingIgnoresALaterResult) {
  lib_ads::test_switch::ready_video(true);
  auto& h = open("home_kitchen");
  h.show_watch_video_dialog(true, recorder(), 3, "gift_box_video", "diamonds");
  frame_step(300);
  tap_node(item("video_button"));
  frame_step(100);
  tap_node(item("exit_button"));
  frame_step(300);
  EXPECT_EQ(slot(), nullptr);
  // Closing drops the hook through which a video result reaches the dialog, so the late result
  // below finds no receiver and no "give_reward" is added.
  EXPECT_EQ(hli::module().change_video_dialog_state, nullptr);
  lib_ads::test_switch::end_video(true);
  EXPECT_EQ(answers, (std::vector<Json>{kStarted, "exit"}));
  auto ev = analytics("rewarded_video_gift");
  ASSERT_EQ(ev.size(), 1u);
  // The record tells how far the player got: the video had been asked for but not finished.
  EXPECT_EQ(ev[0]["log_video_dialog_event_clicked"], "waiting for video");
  // "set_error" with another dialog open leaves it and says why.
  platform::log::clear();
  // The rate dialog now fills the slot, so the state change has no watch-video dialog to act on;
  // it must leave this one alone and log the name it was given.
  h.show_rate_dialog(true, recorder());
  h.show_watch_video_dialog("set_error");
  EXPECT_EQ(slot()->name, "rate_dialog");
  EXPECT_TRUE(platform::log::contains("set_error"));
}

// The back key closes the offer in its watch state with one "exit"; the
// close is logged under the currency's event, and another currency logs none.
TEST_F(Offers, WatchVideoBackKeyClosesOnceAndLogsByCurrency) {
  struct Case {
    const char* currency;
    // Null marks a currency without an event of its own; for that one both known events must stay
    // empty.
    const char* event;
  } cases[] = {{"coins", "rewarded_video_coins"}, {"diamonds", "rewarded_video_gift"}, {"stars", nullptr}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.currency);
    answers.clear();
    heard["analytics_event"].clear();
    lib_ads::test_switch::ready_video(true);
    auto& h = open("home_kitchen");
    h.show_watch_video_dialog(true, recorder(), 25, "shop_video", c.currency);
    frame_step(300);
    EXPECT_TRUE(hli::onBackButtonPressed()) << "the offer takes the key";
    frame_step(300);
    EXPECT_EQ(slot(), nullptr);
    EXPECT_EQ(answers, (std::vector<Json>{"exit"}));
    if (c.event) {
      auto ev = analytics(c.event);
      ASSERT_EQ(ev.size(), 1u);
      EXPECT_EQ(ev[0]["log_video_dialog_event_clicked"], "close");
    } else {
      EXPECT_TRUE(analytics("rewarded_video_coins").empty());
      EXPECT_TRUE(analytics("rewarded_video_gift").empty());
    }
  }
}

TEST_F(Offers, VideoOrCoinsGatesAndTheReasonLeftForTheReport) {
  const Json potion = {{"potion_id", 50}, {"img", "potion_sleep"}, {"price", 20}, {"currency", "coins"}};
  struct Case {
    const char* what;
    bool videos, ready;
    int owned;
    double level_needed;
    // The tag appears only when every gate passes. Each failed gate leaves its own reason, except
    // switched-off videos, which leave none.
    bool video_tag;
    Json reason;
  } cases[] = {
      {"all gates pass", true, true, 0, 0, true, nullptr},
      {"potion owned", true, true, 2, 0, false, "potion_in_stock"},
      {"below the level", true, true, 0, 99, false, "disabled by level"},
      {"no video", true, false, 0, 0, false, "not_initialized"},
      {"videos off", false, true, 0, 0, false, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    globals().session["show_video"] = c.videos;
    // Forgets the video made ready in the previous round, otherwise the "no video" case would
    // still find one.
    lib_ads::reset();
    if (c.ready) lib_ads::test_switch::ready_video(true);
    settings::set("rewarded_video_params", {{"potions_level", c.level_needed}});
    const int have = lib_stats::get_food_qty(50);
    // The method adds a difference, so the amount is worked out to land on c.owned: with 2 in
    // stock and 0 wanted it adds -2.
    lib_stats::inc_food_qty(50, c.owned - have, true);
    auto& h = open("home_kitchen");
    h.show_video_or_coins_dialog(true, recorder(), "skip_sleep", "", "gate", potion);
    frame_step(300);
    EXPECT_EQ(item("video_tag") != nullptr, c.video_tag);
    // The reason stays in the shared log while the dialog is open and goes into the record sent on
    // closing.
    EXPECT_EQ(hli::offer_log().video_not_ready_reason, c.reason);
    auto price = std::dynamic_pointer_cast<hli::PriceTag>(item("price_tag"));
    ASSERT_NE(price, nullptr);
    // An owned potion replaces the coins as the means of payment, so the tag's currency becomes
    // the potion's own.
    EXPECT_EQ(price->currency, c.owned ? "potion_50" : "coins");
    if (c.owned) {
      // The owned potion is paid with the small flask, not with the offer's picture.
      ASSERT_TRUE(price->items->count("currency_icon"));
      auto icon = std::dynamic_pointer_cast<platform::display::Image>(price->items->at("currency_icon"));
      ASSERT_NE(icon, nullptr);
      ASSERT_NE(icon->texture(), nullptr);
      EXPECT_NE(icon->texture()->file.find("potion_popup"), std::string::npos) << icon->texture()->file;
    }
    h.destroy_popup();
  }
}

TEST_F(Offers, VideoOrCoinsExitSendsOneRecordAndLeavesNonePending) {
  // Two potions in stock close the video gate, which is why the record below says "no video" and
  // gives the stock as the reason.
  lib_stats::inc_food_qty(50, 2, true);
  auto& h = open("home_kitchen");
  h.show_video_or_coins_dialog(true, recorder(), "skip_sleep", "", "gate",
                               {{"potion_id", 50}, {"img", "potion_sleep"}, {"price", 20}, {"currency", "coins"}});
  frame_step(300);
  tap(240, 150);  // the box: nothing
  frame_step(50);
  EXPECT_NE(slot(), nullptr);
  EXPECT_TRUE(analytics("rewarded_video_too_tired").empty());
  tap_node(item("exit_button"));
  frame_step(300);
  EXPECT_EQ(slot(), nullptr);
  auto ev = analytics("rewarded_video_too_tired");
  ASSERT_EQ(ev.size(), 1u);
  EXPECT_EQ(ev[0]["log_video_dialog_event"], "no video");
  EXPECT_EQ(ev[0]["log_video_dialog_event_clicked"], "no video");
  EXPECT_EQ(ev[0]["log_video_dialog_event_location"], "gate");
  EXPECT_EQ(ev[0]["log_video_dialog_video_reason"], "potion_in_stock");
  // The pending record must be gone after sending, or the next dialog's close could send it again.
  EXPECT_FALSE(hli::offer_log().log_video_dialog_event.has_value());
  // Leaving by the exit button tells the caller nothing; only the record shows it.
  EXPECT_TRUE(answers.empty());
}

// A finger put on the box and lifted over the dim leaves the offer open and
// sends nothing; a tap on the dim closes it with its one record.
TEST_F(Offers, VideoOrCoinsClosesOnlyOnATouchThatBeganOnTheDim) {
  auto& h = open("home_kitchen");
  h.show_video_or_coins_dialog(true, recorder(), "skip_sleep", "", "gate",
                               {{"potion_id", 50}, {"img", "potion_sleep"}, {"price", 20}, {"currency", "coins"}});
  frame_step(300);
  touch("began", 240, 160);  // on the box
  touch("moved", 20, 300);
  touch("ended", 20, 300);  // lifted on the dim image
  ++finger;
  frame_step(50);
  EXPECT_NE(slot(), nullptr);
  EXPECT_TRUE(analytics("rewarded_video_too_tired").empty());
  // This touch begins and ends on the dim image, which is what closing requires; the one before it
  // began on the box.
  tap(20, 300);
  frame_step(50);
  EXPECT_EQ(slot(), nullptr);
  EXPECT_EQ(analytics("rewarded_video_too_tired").size(), 1u);
  EXPECT_TRUE(answers.empty());
}

TEST_F(Offers, RewardForVideoBadgeCloseRecordAndTheTagLeftToTheOpener) {
  auto& h = open("home_kitchen");
  // Potions: the count badge only for more than one.
  for (const Json& amount : {Json(3), Json("3"), Json(1)}) {
    SCOPED_TRACE(amount.dump());
    h.show_reward_for_video_dialog(true, recorder(), {{"dialog_type", "rewarded_potions"}, {"item_id", 50}, {"amount", amount}});
    frame_step(300);
    ASSERT_NE(item("item_image"), nullptr);
    EXPECT_EQ(item("amount_badge") != nullptr, amount != 1);
    h.destroy_popup();
  }
  // The potion dialogs above went through the same log, so it is emptied before the food records
  // are compared exactly.
  hli::offer_log() = {};
  // A shop food: the box does nothing; the dim image closes, answers "exit"
  // with its touch, and sends exactly one record holding only the clicked value.
  h.show_reward_for_video_dialog(true, recorder(), {{"dialog_type", "rewarded_food"}, {"item_id", 1}});
  frame_step(300);
  tap(240, 150);
  frame_step(50);
  EXPECT_NE(slot(), nullptr);
  EXPECT_TRUE(answers.empty());
  EXPECT_TRUE(analytics("rewarded_video_food_shop").empty());
  // A finger put on the box and lifted over the dim image closes nothing.
  touch("began", 240, 150);
  touch("moved", 30, 300);
  touch("ended", 30, 300);
  ++finger;
  frame_step(50);
  EXPECT_NE(slot(), nullptr);
  EXPECT_TRUE(answers.empty());
  tap(30, 300);
  frame_step(300);
  EXPECT_EQ(slot(), nullptr);
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_EQ(answers[0]["action"], "exit");
  // The answer is the touch event itself with an action added, so the caller can also read its
  // phase.
  EXPECT_EQ(answers[0]["phase"], "ended");
  EXPECT_EQ(analytics("rewarded_video_food_shop"), (std::vector<Json>{Json{{"log_video_dialog_event_clicked", "close"}}}));
  EXPECT_FALSE(hli::offer_log().log_video_dialog_event.has_value());
  // The kitchen table's food: the tag answers and the dialog stays for the
  // opener, whose report later goes out as the table's record.
  answers.clear();
  h.show_reward_for_video_dialog(true, recorder(),
                                 {{"dialog_type", "rewarded_food"}, {"item_id", 1}, {"is_on_table", true}});
  frame_step(300);
  tap_node(item("video_tag"));
  frame_step(50);
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_EQ(answers[0]["touch_on_price"], true);
  EXPECT_EQ(answers[0]["target"]["button_name"], "start_video");
  EXPECT_NE(slot(), nullptr);
  // Closing through the opener's call sends no record; the one for the table follows only when the
  // opener reports the outcome.
  h.show_reward_for_video_dialog(false);
  EXPECT_TRUE(analytics("rewarded_video_food_table").empty());
  // The source and place given here choose the event, so the report goes to the table's event and
  // not to the shop's.
  hli::log_video_dialog("video watched", "shop_food_video", "table food");
  EXPECT_EQ(analytics("rewarded_video_food_table"),
            (std::vector<Json>{Json{{"log_video_dialog_event_clicked", "video watched"}}}));
}

// The item id is the food's place in the food list; for several potions the
// place of their name differs, and the dialog must still show the potion it
// gives, set off by its own kind.
TEST_F(Offers, RewardForVideoShowsThePotionOfItsIdWhereItsNameSitsElsewhere) {
  auto& h = open("home_kitchen");
  const struct {
    int id;
    const char* img;
    // Four of these potions sit 9 points from the centre and the sleep potion 5, so a picture
    // chosen by the wrong list would also show in its position.
    float x;
  } cases[] = {{56, "orange_potion", 9}, {61, "tail_potion", 9}, {60, "rainbow_potion", 9}, {98, "head_potion", 9},
               {50, "sleep_potion", 5}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    h.show_reward_for_video_dialog(true, recorder(), {{"dialog_type", "rewarded_potions"}, {"item_id", c.id}});
    frame_step(300);
    auto image = std::dynamic_pointer_cast<platform::display::Image>(item("item_image"));
    ASSERT_NE(image, nullptr);
    ASSERT_NE(image->texture(), nullptr);
    EXPECT_NE(image->texture()->file.find(std::string("/") + c.img + ".png"), std::string::npos) << image->texture()->file;
    EXPECT_FLOAT_EQ(image->x, c.x);
    h.destroy_popup();
  }
}

TEST_F(Offers, LockedPricesBothWays) {
  struct Case {
    double coins;
    // The plain price is a tenth of the coins: 50 gives 5 and 20000 gives 2000. The discount grows
    // with the price, from 4 instead of 5 up to 440 instead of 2000, but an item of 0 coins costs
    // 1 diamond there and nothing in the plain list.
    int plain, discounted;
  } cases[] = {{50, 5, 4}, {1000, 100, 40}, {20000, 2000, 440}, {0, 0, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.coins);
    settings::set("discounted_locked_diamonds_prices", false);
    EXPECT_EQ(hli::locked_diamond_price(c.coins), c.plain);
    settings::set("discounted_locked_diamonds_prices", true);
    EXPECT_EQ(hli::locked_diamond_price(c.coins), c.discounted);
  }
  settings::set("discounted_locked_diamonds_prices", false);
  // An item without a price counts as 0 and does not throw.
  EXPECT_EQ(hli::locked_diamond_price(nullptr), 0);
}

TEST_F(Offers, LockedFoodBoughtWithExactlyEnoughOrHandedToBuyMore) {
  // The cake's 50 coins make 5 diamonds, so 5 is exactly enough and 4 is one short.
  for (int have : {5, 4}) {
    SCOPED_TRACE(have);
    answers.clear();
    lib_stats::set_stats_data("diamonds", have);
    std::vector<Json> closes;
    // Two separate callbacks: "callback" hears of a purchase, "close_callback" hears on either way
    // out whether something was bought.
    hli::DialogCallbacks cbs = {{"callback", recorder()}, {"close_callback", [&closes](const Json& a) { closes.push_back(a); }}};
    auto& h = open("home_kitchen");
    h.show_locked_dialog(true,
                         {{"name", "food"},
                          {"locked_def", {{"name", "cake"}, {"locked", 7}, {"price", 50}, {"img", "cake"}}},
                          {"locked_item", "the_cake_button"},
                          {"log_kind", "food"},
                          {"shopping_kind", "shopping_food"}},
                         cbs);
    frame_step(300);
    auto level = std::dynamic_pointer_cast<platform::bmfont::BitmapText>(item("level_text"));
    EXPECT_NE(level->text().find("7"), std::string::npos);
    tap_node(item("price_tag"));
    frame_step(100);
    if (have == 5) {
      EXPECT_EQ(stat("diamonds"), 0);
      // The locked_item passed in comes back untouched with the price paid, so the caller knows
      // which button to unlock.
      EXPECT_EQ(answers, (std::vector<Json>{{{"item", "the_cake_button"}, {"price", 5}}}));
      EXPECT_EQ(closes, (std::vector<Json>{true}));
      EXPECT_EQ(analytics("shopping_food").size(), 1u);
      EXPECT_EQ(slot(), nullptr);
    } else {
      // A purchase that fails takes nothing. The locked dialog closes with false and the slot is
      // handed to the buy-more dialog.
      EXPECT_EQ(stat("diamonds"), 4);
      EXPECT_TRUE(answers.empty());
      EXPECT_EQ(closes, (std::vector<Json>{false}));
      ASSERT_NE(slot(), nullptr);
      EXPECT_EQ(slot()->name, "buy_more_dialog");
      h.destroy_popup();
    }
  }
}

TEST_F(Offers, LockedUnknownKindShowsComingSoonAndTheDimNeedsItsOwnTouch) {
  platform::log::clear();
  auto& h = open("home_kitchen");
  // "hats" is not a kind the dialog knows, so it falls back to the coming-soon text and offers no
  // price to tap.
  h.show_locked_dialog(true, {{"name", "hats"}, {"locked_def", {{"locked", 3}}}});
  frame_step(300);
  EXPECT_TRUE(platform::log::contains("coming_soon"));
  EXPECT_EQ(item("price_tag"), nullptr);
  touch("began", 240, 160);  // on the box
  touch("moved", 20, 300);
  touch("ended", 20, 300);  // lifted on the dim image
  ++finger;
  frame_step(50);
  EXPECT_NE(slot(), nullptr);
  // Same rule as in the video-or-coins offer: the touch has to begin on the dim image to close.
  tap(20, 300);
  frame_step(50);
  EXPECT_EQ(slot(), nullptr);
}

TEST_F(Offers, BuyMoreLogsEveryEndedTouchAndItsCloseCallbackRunsOnlyWithoutTheShop) {
  std::vector<Json> closes;
  auto& h = open("home_kitchen");
  h.show_buy_more_dialog(true, "coins", {{"amount_needed", 500}, {"category", "food"}, {"item_name", "big\ncake"}},
                         {{"close_callback", [&closes](const Json& a) { closes.push_back(a); }}});
  frame_step(300);
  auto out = analytics("out_of_virtual_currency");
  ASSERT_EQ(out.size(), 1u);
  // The line break in the name becomes a space before the name is logged.
  EXPECT_EQ(out[0]["item_name"], "big cake");
  tap(240, 170);  // the box
  frame_step(50);
  ASSERT_NE(slot(), nullptr);
  // A tap on the box is logged with 0, meaning the shop was not chosen, and the dialog stays open.
  EXPECT_EQ(analytics("out_of_coins").back()["out_of_coins"], 0);
  tap_node(item("play_button"));
  frame_step(300);
  EXPECT_EQ(slot(), nullptr);
  // The play button leaves without the shop, so the close callback runs, with false.
  EXPECT_EQ(closes, (std::vector<Json>{false}));
}

TEST_F(Offers, RateAnswersTwoBeforeTheBounceAndOneAfterIt) {
  auto& h = open("home_kitchen");
  h.show_rate_dialog(true, recorder());
  frame_step(300);
  tap_node(item("exit_button"));
  // The exit button answers 2 at the touch, while the dialog is still in its slot until the bounce
  // ends.
  EXPECT_EQ(answers, (std::vector<Json>{2}));
  EXPECT_NE(slot(), nullptr);
  frame_step(300);
  EXPECT_EQ(slot(), nullptr);
  answers.clear();
  h.show_rate_dialog(true, recorder());
  frame_step(300);
  tap_node(item("rate_button"));
  // The rate button works the other way round: nothing is told at the touch, and 1 comes once the
  // bounce is over.
  EXPECT_TRUE(answers.empty());
  frame_step(300);
  EXPECT_EQ(answers, (std::vector<Json>{1}));
}

TEST_F(Offers, TreePriceIsWholeAndNeverACredit) {
  struct Case {
    Json factor;
    // The full price is 40 diamonds. "0.5" halves it to 20, "1.01" gives 40.4 and is rounded up to
    // 41, and 0 makes the tree free. Text that is no number, a missing factor and a negative one
    // all fall back to 40, so buying can never add diamonds.
    int price;
  } cases[] = {{"0.5", 20}, {0, 0}, {"x", 40}, {-1, 40}, {nullptr, 40}, {"1.01", 41}, {2, 80}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.factor.dump());
    EXPECT_EQ(hli::christmas_tree_price(c.factor), c.price);
  }
  // A factor of 0 must still allow the purchase: with no diamonds at all the tree is bought, and
  // the balance stays at 0 rather than being taken as too low.
  settings::set("christmas_price_factor", 0);
  lib_stats::set_stats_data("diamonds", 0);
  auto& h = open("home_kitchen");
  h.tree_unlock_dialog(true, recorder());
  frame_step(300);
  tap_node(item("price_tag"));
  frame_step(100);
  EXPECT_EQ(stat("diamonds"), 0);
  EXPECT_TRUE(lib_stats::is_item_owned("special", "christmas_tree", 1));
  EXPECT_EQ(answers.size(), 1u);
}

// A caller's wish to skip the interstitial (the third argument) changes nothing.
TEST_F(Offers, FinishedDialogHoldsItsButtonForTheInterstitial) {
  lib_ads::test_switch::ready_interstitial(true);
  bool home = false;
  auto& h = open("home_kitchen");
  h.show_game_finished_dialog(true, [&home](const Json&) { home = true; }, true,
                              {{"img", "x.png"}, {"w", 75}, {"h", 75}});
  frame_step(300);
  // With an interstitial ready the button is held back, so the player cannot leave just before the
  // ad comes up.
  EXPECT_FALSE(item("home_button")->isVisible);
  // The key reports itself as handled, yet the dialog stays and the callback is not run; otherwise
  // the key would be a way round the hidden button.
  EXPECT_TRUE(hli::onBackButtonPressed());  // swallowed
  EXPECT_NE(slot(), nullptr);
  EXPECT_FALSE(home);
  // 300 + 800 = 1100 ms since opening, just past the interstitial's 1000 ms.
  frame_step(800);
  EXPECT_TRUE(lib_ads::state().fullscreen_adverisment_mode);  // shown after 1000 ms
  // 6100 ms in total, past the 6 s fallback that brings the button back even if no close event
  // arrives.
  frame_step(5000);
  EXPECT_TRUE(item("home_button")->isVisible);
  EXPECT_TRUE(hli::onBackButtonPressed());
  EXPECT_TRUE(home);
  EXPECT_EQ(slot(), nullptr);
}

// An interstitial that closes early brings the home button back at once; one
// that closes after the 6 s fallback pops the button in once more.
TEST_F(Offers, FinishedDialogShowsItsButtonWhenTheInterstitialCloses) {
  lib_ads::test_switch::ready_interstitial(true);
  bool home = false;
  auto& h = open("home_kitchen");
  h.show_game_finished_dialog(true, [&home](const Json&) { home = true; }, false,
                              {{"img", "x.png"}, {"w", 75}, {"h", 75}});
  // Past the 1000 ms at which the interstitial is shown, and well before the fallback.
  frame_step(1500);
  auto button = item("home_button");
  ASSERT_TRUE(button);
  EXPECT_FALSE(button->isVisible);
  // Stands for the ad layer's own event; the dialog listens for it on the bus.
  platform::input::bus().dispatch("interstitialClose", Json::object());
  EXPECT_TRUE(button->isVisible);
  EXPECT_FLOAT_EQ(button->xScale, 0.0001f) << "it pops in from nothing";
  frame_step(300);
  EXPECT_FLOAT_EQ(button->xScale, 1);
  // 1500 + 300 + 5000 = 6800 ms after opening.
  frame_step(5000);  // past the fallback, which the early close cancelled
  platform::input::bus().dispatch("interstitialClose", Json::object());
  EXPECT_FLOAT_EQ(button->xScale, 0.0001f) << "popped in once more";
  frame_step(300);
  // With the button shown the back key works like pressing it: the callback runs and the dialog
  // closes.
  EXPECT_TRUE(hli::onBackButtonPressed());
  EXPECT_TRUE(home);
  EXPECT_EQ(slot(), nullptr);
  // The closed dialog no longer hears the event.
  platform::input::bus().dispatch("interstitialClose", Json::object());
}

TEST_F(Offers, ExitConfirmedAnswersBeforeTheInterstitial) {
  lib_ads::test_switch::ready_interstitial(true);
  auto& h = open("home_kitchen");
  // Starts as true, so the check below fails if the callback is never run.
  bool ad_at_answer = true;
  h.show_want_to_exit_dialog(
      true,
      [this, &ad_at_answer](const Json& a) {
        answers.push_back(a);
        // Taken inside the callback, as the order can be seen only at that moment: afterwards the
        // ad is up in either case.
        ad_at_answer = lib_ads::state().fullscreen_adverisment_mode;
      },
      true);
  frame_step(300);
  tap_node(item("confirm_button"));
  frame_step(300);
  EXPECT_EQ(answers, (std::vector<Json>{true}));
  EXPECT_FALSE(ad_at_answer);
  EXPECT_TRUE(lib_ads::state().fullscreen_adverisment_mode);
  answers.clear();
  h.show_want_to_exit_dialog(true, recorder());
  frame_step(300);
  // Leaving by the dim image counts as a no and is answered at once, without waiting for a frame.
  tap(20, 300);
  EXPECT_EQ(answers, (std::vector<Json>{false}));
}

}  // namespace
