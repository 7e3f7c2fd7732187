// The garden's dialogs as the HUD opens them: the speed-up price paid in
// diamonds (or refused), the video tag, the speed-up log at most once, the
// seed columns with their prices, grow times and locks, frames that press
// their tags, and which gestures on the dim close which dialog.
#include <gtest/gtest.h>

#include "game/core/languages.hpp"
#include "game/core/settings.hpp"
#include "game/ui/dialog_frame.hpp"
#include "game/home/interface/interface_module.hpp"
#include "game/home/interface/main_interface.hpp"
#include "game/home/interface/price.hpp"
#include "game/state/lib_stats.hpp"
#include "game/lib_ads/lib_ads.hpp"
#include "game/town/dialog_garden.hpp"
#include "game/town/garden.hpp"
#include "platform/log/log.hpp"
#include "tests/game/home/hud_fixture.hpp"

namespace {

// Drives the dialogs through the HUD with real touches, then checks what the opener was told, what
// was spent and which analytics went out.
class GardenDialogs : public Hud {
 protected:
  // What the openers' callbacks received: the whole event from a timer dialog, the column number
  // from a seed dialog. An empty list means that the opener was not called.
  std::vector<Json> answers;
  // The dialogs are registered and the analytics recorder is attached before the room opens, so no
  // test runs without them.
  void SetUp() override {
    Hud::SetUp();
    hli::register_dialogs();
    hli::register_garden_dialogs();
    globals().curr_lang = languages::load_texts_for(1);
    record("analytics_event");
    open("home_kitchen");
  }
  hli::MainInterface& hud() { return *hli::module().main_interface; }
  // Looks the popup up again at each call, because a refused purchase puts another dialog into the
  // same slot. It is null when the slot is empty or holds something other than a FrameDialog.
  std::shared_ptr<hli::FrameDialog> slot() { return std::dynamic_pointer_cast<hli::FrameDialog>(hud().item("popup_dialog")); }
  // Null stands for a missing dialog as well as a missing item, so a test can check that a tag is
  // absent without looking for the dialog first.
  platform::display::NodePtr item(const std::string& key) {
    auto d = slot();
    return d && d->items->count(key) ? d->items->at(key) : nullptr;
  }
  std::pair<float, float> centre(const platform::display::NodePtr& n) {
    auto b = n->content_bounds();
    return {(b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2};
  }
  // A failed ASSERT leaves this helper and not the calling test. The 100 ms afterwards let the tap
  // take effect before the caller checks it.
  void tap_node(const platform::display::NodePtr& n) {
    ASSERT_TRUE(n);
    auto [x, y] = centre(n);
    tap(x, y);
    frame_step(100);
  }
  // Returns the parameters of the recorded events with this name, in the order they were sent. The
  // recording grows through a test, so tests with several rounds clear it in between.
  std::vector<Json> analytics(const std::string& name) {
    std::vector<Json> out;
    for (auto& e : heard["analytics_event"])
      if (e.value("log_name", Json()) == name) out.push_back(e.value("log_params", Json()));
    return out;
  }
  // Throws when the stat is missing or no number, so it suits stats that the test has set or that
  // have a default.
  double stat(const char* key) { return lib_stats::get_stats_data(key, true).get<double>(); }
  // The cow's wake-up dialog as the games menu opens it (milking's price: 3 diamonds).
  void open_milk(bool video = false, double rest = 3600) {
    // The rest began 600 seconds ago, so the time left is `rest` minus 600: 3000 seconds by
    // default, and 2 seconds for a rest of 602.
    hud().show_grow_timer_dialog(true,
                                 {{"dialog_type", "milk"}, {"item_index", 27}, {"start_time", now - 600},
                                  {"time_difference", rest}, {"can_pay_with_video", video}},
                                 {{"callback", [this](const Json& e) { answers.push_back(e); }}});
    frame_step(300);
  }
  void open_seeds(const std::string& kind) {
    // The dialog hands back the number of the chosen column, counted from 1, and not the food's
    // id.
    hli::show_choose_grow_food_dialog(true, {kind, [this](int i) { answers.push_back(i); }});
    frame_step(300);
  }
  // Gives an empty text for an item that is missing or is not bitmap text, so a wrong key fails
  // the comparison instead of crashing.
  std::string text_of(const std::string& key) {
    auto t = std::dynamic_pointer_cast<platform::bmfont::BitmapText>(item(key));
    return t ? t->text() : "";
  }
};

}  // namespace

TEST_F(GardenDialogs, TheSpeedUpIsPaidInDiamondsOrSendsThePlayerToBuyMore) {
  struct Case {
    double diamonds;
    bool paid;
  } cases[] = {{3, true}, {2, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.diamonds);
    // Both cases share one fixture, so the answers and the recorded events of the first are
    // dropped before the second.
    answers.clear();
    heard["analytics_event"].clear();
    lib_stats::set_stats_data("diamonds", c.diamonds);
    open_milk();
    ASSERT_TRUE(slot());
    EXPECT_EQ(slot()->name, "grow_timer_dialog") << "the HUD's opener builds the town's dialog";
    auto tag = std::dynamic_pointer_cast<hli::PriceTag>(item("price_tag"));
    ASSERT_TRUE(tag);
    EXPECT_EQ(tag->price->text(), " 3 ");
    EXPECT_EQ(tag->currency, "diamonds");
    EXPECT_EQ(tag->fields["type"], "buy");
    EXPECT_EQ(tag->fields["price"], 3);
    tap_node(tag);
    // The tap on the tag is logged once, whether or not the player can pay.
    const auto logged = analytics("rewarded_video_speedup");
    ASSERT_EQ(logged.size(), 1u);
    if (c.paid) {
      // The price is 3. With 3 diamonds the payment goes through and closes the dialog, while with
      // 2 the same slot then holds the dialog for buying more.
      EXPECT_EQ(stat("diamonds"), 0) << "exactly the price leaves none";
      ASSERT_EQ(answers.size(), 1u);
      EXPECT_EQ(answers[0]["target"]["currency"], "diamonds");
      EXPECT_EQ(slot(), nullptr);
      EXPECT_EQ(analytics("grow_speedup_milk").size(), 1u);
      EXPECT_EQ(logged[0]["log_speedup_dialog_event_clicked"], "no video");
      EXPECT_EQ(logged[0]["log_speedup_dialog_event_location"], "speedup_milk");
    } else {
      EXPECT_EQ(stat("diamonds"), 2) << "nothing is spent";
      EXPECT_TRUE(answers.empty()) << "the opener hears nothing";
      ASSERT_TRUE(slot());
      EXPECT_EQ(slot()->name, "buy_more_dialog");
    }
    // The refused case leaves its dialog open, and it would be in the way of whatever opens next.
    hud().destroy_popup();
  }
}

TEST_F(GardenDialogs, TheSpeedUpLogIsSentOnceByTheExitAndNeverByTheCountdownsEnd) {
  open_milk();
  tap_node(item("exit_button"));
  frame_step(300);
  EXPECT_EQ(slot(), nullptr);
  auto logged = analytics("rewarded_video_speedup");
  ASSERT_EQ(logged.size(), 1u);
  EXPECT_EQ(logged[0]["log_speedup_dialog_event"], "no video");
  // The exit has already sent the log. A second report made directly must add nothing, because
  // sending it clears the armed offer.
  hli::log_speedup_dialog("video watched", nullptr, "speedup_milk");
  EXPECT_EQ(analytics("rewarded_video_speedup").size(), 1u) << "the first call disarmed the log";

  heard["analytics_event"].clear();
  open_milk(false, 602);  // two seconds of rest left
  for (int s = 0; s < 4; ++s) {
    // The wall clock and the frame time move together, since the countdown is measured from `now`
    // while the frames run the dialog. Four seconds cover the 2 of rest and the 1 before the
    // dialog closes.
    ++now;
    frame_step(1000);
  }
  EXPECT_EQ(slot(), nullptr) << "the dialog closes a second after the countdown's end";
  EXPECT_TRUE(analytics("rewarded_video_speedup").empty());
}

TEST_F(GardenDialogs, TheVideoTagNeedsTheOpenersLeaveAndTheLevelAndGoesStraightToTheOpener) {
  // The video tag needs both the opener's can_pay_with_video and a level of at least
  // potions_level. Level 3 with leave and level 4 without it each show no tag, and level 4 with
  // leave shows it.
  settings::set("rewarded_video_params", {{"potions_level", 4}});
  lib_stats::set_stats_data("level", 3);
  open_milk(true);
  EXPECT_EQ(item("button_video"), nullptr) << "below potions_level";
  EXPECT_GT(item("price_tag")->x, 0) << "alone, the tag is centred (its origin is its right edge)";
  hud().destroy_popup();
  lib_stats::set_stats_data("level", 4);
  open_milk(false);
  EXPECT_EQ(item("button_video"), nullptr) << "the opener offers no video";
  hud().destroy_popup();
  heard["analytics_event"].clear();
  open_milk(true);
  auto video = std::dynamic_pointer_cast<hli::PriceTag>(item("button_video"));
  ASSERT_TRUE(video);
  auto tag = std::dynamic_pointer_cast<hli::PriceTag>(item("price_tag"));
  EXPECT_FLOAT_EQ(video->x, -5) << "the video tag ends left of the centre";
  // A tag's x is its right edge, so subtracting its width gives the left one. With the video tag
  // ending at -5 and this edge above 0, the two cannot overlap.
  EXPECT_GT(tag->x - tag->content_bounds().width(), 0) << "the price tag starts right of it";
  EXPECT_FLOAT_EQ(video->str_width, tag->str_width);
  tap_node(video);
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_EQ(answers[0]["target"]["currency"], "video");
  // Tapping the video tag tells the opener but leaves the dialog up, unlike a payment in diamonds,
  // which closes it.
  EXPECT_TRUE(slot()) << "the opener closes the dialog before its video";
  // The opener normally sends this report, so the test does it in its place. The logged offer
  // reads "has video" because the dialog was opened with a video tag.
  hli::log_speedup_dialog("video watched", nullptr, "speedup_milk");
  auto logged = analytics("rewarded_video_speedup");
  ASSERT_EQ(logged.size(), 1u);
  EXPECT_EQ(logged[0]["log_speedup_dialog_event"], "has video");
}

TEST_F(GardenDialogs, SeedColumnsShowGrowTimesAndCoinOrLockedDiamondPrices) {
  // At level 1 the first two seeds are open and sold for coins. The third needs level 6, so its
  // tag turns to diamonds and the lock and the unlock level are shown.
  lib_stats::set_stats_data("level", 1);
  open_seeds("garden");
  ASSERT_TRUE(slot());
  EXPECT_EQ(slot()->name, "choose_seed_dialog");
  const std::string minutes = hli::get_text("intf_minutes"), hours = hli::get_text("intf_hours");
  EXPECT_EQ(text_of("grow_time_1"), "30 " + minutes) << "cabbage grows half an hour";
  EXPECT_EQ(text_of("grow_time_3"), "2 " + hours);
  struct Column {
    const char* tag;
    const char* price;
    const char* currency;
    bool locked;
  } columns[] = {{"price_1", " 40 ", "coins", false}, {"price_2", " 45 ", "coins", false},
                 {"price_3", " 5 ", "diamonds", true}};  // pumpkin, 50 coins, level 6
  for (const auto& c : columns) {
    SCOPED_TRACE(c.tag);
    auto tag = std::dynamic_pointer_cast<hli::PriceTag>(item(c.tag));
    ASSERT_TRUE(tag);
    EXPECT_EQ(tag->price->text(), c.price);
    EXPECT_EQ(tag->currency, c.currency);
    // The tag's type has to agree with its currency: buy_diamonds for a locked seed and buy_coins
    // for an open one.
    EXPECT_EQ(tag->fields["type"], c.locked ? "buy_diamonds" : "buy_coins");
  }
  EXPECT_TRUE(slot()->find("lock_3"));
  EXPECT_TRUE(slot()->find("unlocks_at_3"));
  EXPECT_FALSE(slot()->find("lock_2"));
  EXPECT_TRUE(slot()->find("effect_1_food")) << "the food's effects with icons";
  EXPECT_FALSE(slot()->find("effect_1_wc")) << "an effect without an icon is not shown";
}

TEST_F(GardenDialogs, ASeedIsBoughtByItsTagOrFrameAndTooFewCoinsPlantNothing) {
  lib_stats::set_stats_data("coins", 100);
  open_seeds("tree");
  // The tap lands on the picture's frame and not on the tag. It buys all the same: 15 of the 100
  // coins are taken, which leaves 85.
  tap_node(slot()->find("frame_2"));
  EXPECT_EQ(answers, (std::vector<Json>{2})) << "the pear's column, handed back as 2";
  EXPECT_EQ(stat("coins"), 85);
  EXPECT_EQ(slot(), nullptr);

  answers.clear();
  open_seeds("tree");
  auto frame = slot()->find("frame_1");
  auto [x, y] = centre(frame);
  // The gesture is played phase by phase. Touching the frame activates the tag under it, but a
  // release 200 to the side must buy nothing and leave the dialog open.
  touch("began", x, y);
  EXPECT_TRUE(std::dynamic_pointer_cast<hli::PriceTag>(item("price_1"))->is_activated) << "the frame presses its tag";
  touch("moved", x + 200, y);
  touch("ended", x + 200, y);
  // The separate touch calls share one finger id, so it is raised here to make the next tap a new
  // touch.
  ++finger;
  frame_step(100);
  EXPECT_TRUE(answers.empty()) << "slid off the picture, nothing is bought";
  EXPECT_TRUE(slot());

  // Five coins do not cover the price. The opener is not called, the coins stay, and the dialog
  // for buying more takes the slot.
  lib_stats::set_stats_data("coins", 5);
  tap_node(item("price_1"));
  EXPECT_TRUE(answers.empty());
  EXPECT_EQ(stat("coins"), 5);
  ASSERT_TRUE(slot());
  EXPECT_EQ(slot()->name, "buy_more_dialog");
}

TEST_F(GardenDialogs, ALockedSeedIsUnlockedForDiamondsAndPlantedWithoutCoins) {
  lib_stats::set_stats_data("level", 1);
  lib_stats::set_stats_data("coins", 100);
  lib_stats::set_stats_data("diamonds", 10);
  open_seeds("tree");  // cherry: 20 coins, level 4: 2 diamonds
  tap_node(item("price_3"));
  ASSERT_TRUE(slot());
  // A locked seed's tag does not take the diamonds itself. It opens a second dialog in the same
  // slot, and the tag of that one pays.
  ASSERT_EQ(slot()->name, "locked_dialog");
  frame_step(300);
  tap_node(item("price_tag"));
  frame_step(300);
  EXPECT_EQ(answers, (std::vector<Json>{3}));
  // Two of the 10 diamonds go, and the opener still hears column 3, so unlocking also plants this
  // first seed.
  EXPECT_EQ(stat("diamonds"), 8);
  EXPECT_EQ(stat("coins"), 100) << "no coins on top of the diamonds";
  // Unlocking marks the food as owned but adds none to the stock. Ownership is what turns the tag
  // to coins when the dialog is opened again.
  EXPECT_TRUE(lib_stats::is_food_owned(68));
  EXPECT_EQ(lib_stats::get_food_qty(68), 0) << "unlocked, not stocked";
  open_seeds("tree");
  EXPECT_EQ(std::dynamic_pointer_cast<hli::PriceTag>(item("price_3"))->currency, "coins") << "from now on, coins";
}

TEST_F(GardenDialogs, ADragFromTheBoxToTheDimClosesTheSeedDialogButNotTheTimer) {
  struct Case {
    bool seeds;
    bool closes;
  } cases[] = {{true, true}, {false, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.seeds ? "seeds" : "timer");
    if (c.seeds) open_seeds("bush");
    else open_milk();
    ASSERT_TRUE(slot());
    // The touch starts at (240, 80) on the box and ends at (20, 20) on the dim. The seed dialog
    // takes such a release as a wish to close, while the timer dialog stays open.
    drag(240, 160 - 80, 20, 20);  // inside the box's upper half, out to the corner
    frame_step(300);
    EXPECT_EQ(slot() == nullptr, c.closes);
    hud().destroy_popup();
  }
}

TEST_F(GardenDialogs, TheSpeedUpVideoRipensTheBedOnlyWhenWatchedByAPlotStillThere) {
  lib_ads::reset();
  globals().session["show_video"] = true;
  struct Case {
    bool rewarded, destroyed;
    const char* logged;
  } cases[] = {{true, false, "video watched"}, {false, false, "video skipped"}, {true, true, nullptr}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.rewarded ? "watched" : "skipped") + (c.destroyed ? ", plot gone" : ""));
    heard["analytics_event"].clear();
    // The counter is set back for each case, so 1 afterwards means that this very video was
    // counted.
    globals().session["shown_videos"] = 0;
    lib_ads::test_switch::ready_video(true);
    // The plot is made directly and planted, with no dialog opened, so its record under "bed"
    // holds a growing crop when the speed-up starts.
    auto bed = home_lib_garden::new_garden_plot({{"def_name", "field"}, {"id", 1}, {"save_name", "bed"}});
    bed->plant(1);
    // No dialog is there to arm the offer log, and a report made without it would send nothing.
    hli::offer_log().log_speedup_dialog_event = "rewarded_video_speedup";  // as the dialog arms it
    hli::offer_log().log_speedup_dialog_video = true;
    // The event has the shape in which the dialog hands its tapped tag to the opener; the currency
    // "video" selects the video instead of a payment.
    bed->speed_up({{"target", {{"currency", "video"}}}});
    // The plot goes while the video is still running, so the end of the video reaches a handler
    // whose plot no longer exists.
    if (c.destroyed) bed->destroy();
    lib_ads::test_switch::end_video(c.rewarded);
    frame_step(1500);
    const Json record = lib_stats::get_game_data("bed", true);
    // Ripening, counting the video and logging the reward go together. They need a video watched
    // to its end and a plot that is still there.
    const bool ripe = c.rewarded && !c.destroyed;
    EXPECT_EQ(record["t"] == 0, ripe) << "a speed-up stores the time 0";
    EXPECT_EQ(globals().session["shown_videos"], ripe ? 1 : 0);
    EXPECT_EQ(analytics("rewarded_video").size(), ripe ? 1u : 0u);
    const auto logged = analytics("rewarded_video_speedup");
    if (c.logged) {
      ASSERT_EQ(logged.size(), 1u);
      EXPECT_EQ(logged[0]["log_speedup_dialog_event_clicked"], c.logged);
    }
    if (!c.destroyed) bed->destroy();
    // Removes the saved bed, so the next case does not start from a crop that is already planted
    // or ripe.
    lib_stats::set_game_data("bed", nullptr, true);
  }
  EXPECT_FALSE(hli::module().main_interface->video_callback) << "the HUD let go of the handler";
}

TEST_F(GardenDialogs, AVideoThatIsNotReadyShowsTheWatchVideoErrorAndKeepsTheCropGrowing) {
  lib_ads::reset();
  globals().session["show_video"] = true;
  auto bed = home_lib_garden::new_garden_plot({{"def_name", "field"}, {"id", 2}, {"save_name", "bed"}});
  bed->plant(1);
  hli::offer_log().log_speedup_dialog_event = "rewarded_video_speedup";
  hli::offer_log().log_speedup_dialog_video = true;
  // After the reset no video has been made ready, so the request fails at once. The player gets
  // the error dialog, the log reports that there was no fill, and the stored time stays other than
  // 0.
  bed->speed_up({{"target", {{"currency", "video"}}}});
  frame_step(300);
  ASSERT_TRUE(slot());
  EXPECT_EQ(slot()->name, "watch_video_dialog");
  EXPECT_EQ(slot()->fields["video_state"], "error");
  const auto logged = analytics("rewarded_video_speedup");
  ASSERT_EQ(logged.size(), 1u);
  EXPECT_EQ(logged[0]["log_speedup_dialog_event_clicked"], "error - no fill");
  EXPECT_NE(lib_stats::get_game_data("bed", true)["t"], 0);
  bed->destroy();
}

TEST_F(GardenDialogs, AWakeUpDialogForAMinigameTheCatalogueLacksSaysSoAndAsksOneDiamond) {
  lib_stats::set_stats_data("diamonds", 5);
  // Index 99 matches no minigame, so no price can be looked up. The dialog opens all the same with
  // a price of 1 diamond and writes the problem to the log.
  hud().show_grow_timer_dialog(true, {{"dialog_type", "milk"}, {"item_index", 99}, {"start_time", now}, {"time_difference", 60}},
                               {{"callback", [this](const Json& e) { answers.push_back(e); }}});
  frame_step(300);
  ASSERT_TRUE(slot());
  EXPECT_TRUE(platform::log::contains("the grow-timer dialog names no minigame 99"));
  EXPECT_EQ(std::dynamic_pointer_cast<hli::PriceTag>(item("price_tag"))->price->text(), " 1 ");
  tap_node(item("price_tag"));
  // The fallback price is really charged, 5 becoming 4, and the opener is answered as for a known
  // minigame.
  EXPECT_EQ(stat("diamonds"), 4);
  EXPECT_EQ(answers.size(), 1u);
}
