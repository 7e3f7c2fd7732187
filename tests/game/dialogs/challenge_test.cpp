// The challenge and achievement reward popup and the daily challenge dialog:
// rewards by streak day, the doubling, the midnight countdown and a stale
// record replaced once.
#include <gtest/gtest.h>

#include <ctime>

#include "game/core/settings.hpp"
#include "game/core/utils.hpp"
#include "game/home/interface/dialog_challenge.hpp"
#include "game/state/lib_daily_challenge.hpp"
#include "game/state/lib_stats.hpp"
#include "platform/log/log.hpp"
#include "tests/game/dialogs/dialogs_fixture.hpp"

namespace {

// Checks what the reward popup pays and when, and how the daily dialog follows the tracker's
// record. The popup credits the wallet while it is being built, so the tests read the balance
// first and compare afterwards. The daily tests save a record, load it with challenge(), open a
// room and then show the dialog. The fixture's clock `now` decides which date the record carries
// and whether it still counts, so it is set before challenge() and moved by hand later to cross
// midnight.
class Challenge : public Dialogs {
 protected:
  void TearDown() override {
    // The tracker is cleared first, so a record loaded by one test does not reach the next.
    lib_daily_challenge::reset_for_tests();
    Dialogs::TearDown();
  }
  double stat(const char* key) { return lib_stats::get_stats_data(key, true).get<double>(); }
  std::string text(const std::string& key) {
    // An item that is not a bitmap text reads as an empty string, so the comparison fails instead
    // of dereferencing null.
    auto t = std::dynamic_pointer_cast<platform::bmfont::BitmapText>(slot()->items->at(key));
    return t ? t->text() : "";
  }
  // Local calendar date as eight digits: 5 January 2026 gives 20260105. tm counts years from 1900
  // and months from 0, hence both additions.
  std::string day(std::int64_t t) {
    std::time_t tt = static_cast<std::time_t>(t);
    std::tm tm{};
    localtime_r(&tt, &tm);
    char buf[40];
    std::snprintf(buf, sizeof buf, "%04d%02d%02d", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday);
    return buf;
  }
  // A tracker record for today (or another date) loaded as the game loads it.
  void challenge(int current_day, bool completed, std::int64_t date) {
    ASSERT_TRUE(utils::saveTable({{"current_date", day(date)}, {"current_day", current_day}, {"task", 1}, {"index", 1},
                                  {"is_completed", completed}, {"progress", 0}},
                                 "lib_challenge_data.json"));
    // Order matters: the record is saved, the tracker's state is dropped, and only then does
    // init() load it.
    lib_daily_challenge::reset_for_tests();
    lib_daily_challenge::init();
  }
};

TEST_F(Challenge, DayThreeRewardIsCreditedAtOnceAndDoubledByVideo) {
  lib_ads::test_switch::ready_video(true);
  auto& h = open("home_kitchen");
  const double c0 = stat("coins");
  h.items->erase("popup_dialog");
  // Day 3 is worth 75 coins, paid without any tap; the video offer can only add to it.
  auto d = hli::new_challenge_reward_popup(&h, "challenge", 3, "Feed Pomsi", nullptr);
  d->fields["dialog_type"] = "challenge_reward";
  (*h.items)["popup_dialog"] = d;
  h.on_popup_create();
  EXPECT_EQ(stat("coins"), c0 + 75);
  frame_step(300);
  tap(240, 160);  // the box waits while the offer stands
  EXPECT_EQ(slot(), d);
  tap_node(d->items->at("double_coins_button"));
  frame_step(300);
  // The video ends as watched, so the same 75 is paid again: 150 over the starting balance, which
  // is also what the label now shows.
  lib_ads::test_switch::end_video(true);
  EXPECT_EQ(stat("coins"), c0 + 150);
  EXPECT_EQ(text("amount_text"), "150");
  EXPECT_EQ(d->fields["coins_were_doubled"], true);
  tap(240, 160);  // now the box closes
  frame_step(50);
  EXPECT_EQ(slot(), nullptr);
  auto ev = analytics("rewarded_video_double_challenge");
  ASSERT_EQ(ev.size(), 1u);
  // The record carries the amount the video added, as text, not the doubled total.
  EXPECT_EQ(ev[0]["double_coins_watched_value"]["value"], "75");
}

TEST_F(Challenge, DaySevenGivesDiamondsAndAnUnknownAchievementGivesNothing) {
  auto& h = open("home_kitchen");
  const double d0 = stat("diamonds");
  auto p = hli::new_challenge_reward_popup(&h, "challenge", 7, "Feed Pomsi", nullptr);
  EXPECT_EQ(p->fields["currency"], "diamonds");
  EXPECT_EQ(stat("diamonds"), d0 + 5);
  auto done = std::dynamic_pointer_cast<platform::bmfont::BitmapText>(p->items->at("completed_text"));
  EXPECT_NE(done->text().find("7"), std::string::npos);
  // This popup was not put in the HUD's slot, so the test destroys it itself.
  p->destroy();
  // Videos off: the close names the reason.
  EXPECT_EQ(analytics("rewarded_video_double_challenge_not_shown").back()["double_coins_not_shown_reason"], "no_fill");
  // Emptied so that the search below matches only what the next popup logs.
  platform::log::clear();
  auto a = hli::new_challenge_reward_popup(&h, "achievement", 1, "", "achievement_nobody_has");
  EXPECT_TRUE(platform::log::contains("achievement_nobody_has"));
  EXPECT_EQ(stat("diamonds"), d0 + 5);
  a->destroy();
  // Once the settings define the achievement it pays: 5 from day 7 plus this reward of 5 gives d0
  // + 10.
  settings::set("achievements", {{"achievement_fisherman", {{"name_array", "achievements"}, {"name_index", 1}, {"reward", 5}}}});
  auto known = hli::new_challenge_reward_popup(&h, "achievement", 1, "", "achievement_fisherman");
  EXPECT_EQ(std::dynamic_pointer_cast<platform::bmfont::BitmapText>(known->items->at("title"))->text(), "Fisherman");
  EXPECT_EQ(stat("diamonds"), d0 + 10);
  known->destroy();
}

TEST_F(Challenge, StreakDaysTickedAndTodayHighlighted) {
  struct Case {
    int current_day;
    bool completed;
    // An unfinished day 3 ticks days 1 and 2 and lights box 3; finishing it ticks box 3 too. Day 8
    // lies past the five boxes, so the fifth stands for it: four ticks, box 5 lit.
    int ticked, highlighted;
  } cases[] = {{3, false, 2, 3}, {3, true, 3, 3}, {8, false, 4, 5}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.current_day);
    challenge(c.current_day, c.completed, now);
    auto& h = open("home_kitchen");
    h.show_daily_challenge_dialog();
    auto d = slot();
    ASSERT_NE(d, nullptr);
    ASSERT_EQ(d->name, "daily_challenge_dialog");
    int ticks = 0;
    for (int i = 1; i <= 5; ++i) {
      auto g = d->find("day_" + std::to_string(i));
      ASSERT_NE(g, nullptr);
      if (g->find("check_mark")) ++ticks;
      EXPECT_EQ(g->find("box_on") != nullptr, i == c.highlighted) << i;
    }
    EXPECT_EQ(ticks, c.ticked);
    h.destroy_popup();
  }
}

TEST_F(Challenge, CountdownReachesMidnightAndTheDialogRenewsItself) {
  // The count runs to 23:59:59 rather than 24:00:00, so 23:59:58 leaves one second and midnight
  // itself leaves 23:59:59.
  EXPECT_EQ(hli::time_to_midnight(23, 59, 58), "00:00:01");
  EXPECT_EQ(hli::time_to_midnight(0, 0, 0), "23:59:59");
  now = local(23, 59, 58);
  challenge(2, true, now);
  auto& h = open("home_kitchen");
  h.show_daily_challenge_dialog();
  auto d = slot();
  EXPECT_NE(text("clock_text").find("00:00:01"), std::string::npos);
  now += 1;
  // Clock and frames are moved separately: `now` changes what the countdown says, the frames let
  // the dialog refresh.
  frame_step(1000);
  EXPECT_NE(text("clock_text").find("00:00:00"), std::string::npos);
  EXPECT_EQ(slot(), d);
  now += 2;  // past midnight
  frame_step(1300);
  ASSERT_NE(slot(), nullptr);
  EXPECT_NE(slot(), d);
  EXPECT_EQ(lib_daily_challenge::get_challenge()["current_day"], 3);  // yesterday's was done
}

TEST_F(Challenge, StaleRecordIsReplacedBeforeAnythingShows) {
  challenge(4, false, now);
  auto& h = open("home_kitchen");
  now += 2 * 86400;  // two days on with the game open: the record has gone stale
  ASSERT_FALSE(lib_daily_challenge::is_challenge_valid());
  h.show_daily_challenge_dialog();
  ASSERT_NE(slot(), nullptr);
  EXPECT_FALSE(slot()->isVisible) << "the stale task's frame is never drawn";
  frame_step(50);
  auto d = slot();
  ASSERT_NE(d, nullptr);
  EXPECT_TRUE(d->isVisible);
  // Day 4 was left undone and two days went by, so the streak starts again at day 1.
  EXPECT_EQ(d->fields["shown_day"], 1);
  EXPECT_TRUE(lib_daily_challenge::is_challenge_valid());
}

}  // namespace
