// The interface object and the scene template on stub games: fields, time
// bar, clocks, state table, continue prices and layouts, results, level done.
#include <algorithm>
#include "game/ui/generic_widgets.hpp"
#include "game/home/interface/video_buttons.hpp"
#include "game/core/utils.hpp"
#include "game/display/osd.hpp"
#include "game/services/gamenetworks/lib_gamenetworks.hpp"
#include "game/minigames/ui_parts.hpp"
#include "platform/display/stage.hpp"
#include "platform/plugins/game_services.hpp"
#include "platform/physics/physics.hpp"
#include "tests/game/minigames/minigame_fixture.hpp"

using minigame_lib_ui::MinigameUI;
using minigame_scene_template::Game;
using minigame_scene_template::MinigameScene;

namespace {

bool utils_save(const Json& j) { return utils::saveTable(j, "lib_ads.json"); }

// A game that only counts what the interface asks of it.
struct Stub {
  bool paused = false;
  int pauses = 0, continues = 0, deaths = 0;
  bool back_allowed = true;
};

Game stub_game(const std::shared_ptr<Stub>& st) {
  Game g;
  g.object = lib_object::new_object();
  g.object->name = "stub_game";
  g.pause_callback = [st] {
    st->paused = !st->paused;
    ++st->pauses;
  };
  g.death_callback = [st](const Json&) { ++st->deaths; };
  g.continue_callback = [st] {
    ++st->continues;
    st->paused = false;
  };
  g.is_paused = [st] { return st->paused; };
  return g;
}

}  // namespace

class InterfaceTest : public MinigameTest {
 protected:
  std::shared_ptr<Stub> st = std::make_shared<Stub>();
  std::vector<std::string> stubbed;
  void stub(const std::string& scene, std::function<void(Game&)> extra = {}) {
    auto s = st;
    minigame_scene_template::set_constructor(scene, [s, extra](MinigameScene&, const Json&) {
      Game g = stub_game(s);
      if (extra) extra(g);
      return g;
    });
    minigame_scene_template::register_built();
    stubbed.push_back(scene);
  }
  void TearDown() override {
    for (const auto& s : stubbed) minigame_scene_template::set_constructor(s, {});
    MinigameTest::TearDown();
  }
  float left_end(const std::string& prefix) {
    auto n = h->find(prefix + "left");
    return n ? n->local_to_content(0, 0).x : 0;
  }
  // A game over of the stub 2048 game at score 1200 (a reward of 12), then
  // its double-coins video watched with `factor` in the settings.
  void double_coins_video(const Json& factor, double extra, const char* shown_text) {
    settings::set("minigame_double_coins_factor", factor);
    lib_ads::test_switch::ready_video(true);
    stub("minigame_2048");
    go("minigame_2048");
    ui()->set_score_text(1200);
    const double before = coins();
    ui()->game_over();
    h->advance(1500);
    ASSERT_TRUE(h->find("double_coins_button"));
    h->tap("double_coins_button");
    h->advance(400);  // the pressed button bounces, then shows the video
    lib_ads::test_switch::end_video(true);
    EXPECT_EQ(coins(), before + 12 + extra);
    auto shown = std::dynamic_pointer_cast<platform::bmfont::BitmapText>(h->find("coins_text"));
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->text(), shown_text);
    EXPECT_TRUE(ui()->coins_were_doubled);
  }
  // A lost life of the stub game, as a game reports it.
  void lose_life() {
    ui()->disable_pause(true);
    st->paused = true;
    ui()->death_controller();
    h->advance(50);
  }
};

TEST_F(InterfaceTest, FieldWidthsGrowToTheLeftAndTheCoinFieldFollows) {
  stub("minigame_catch");
  go("minigame_catch");
  auto mid = h->find("score_bar_middle");
  auto right = h->find("score_bar_right");
  const float right_x = right->x;
  struct Step {
    double score;
    int digits;
  } steps[] = {{9, 1}, {10, 2}, {99, 2}, {100, 3}, {99, 2}};
  const float digit = ui()->item("score_text")->fields.value("text_size", 0.0f);
  for (const auto& s : steps) {
    ui()->set_score_text(s.score);
    EXPECT_FLOAT_EQ(mid->width(), std::max(digit * (s.digits - 1), 5.0f)) << s.score;
    EXPECT_FLOAT_EQ(right->x, right_x);
    EXPECT_NEAR(left_end("score_bar_"), left_end("coins_bar_"), 0.01) << s.score;
  }
}

// A second heart lost while the first is still shown (growing, held or
// shrinking) leaves both hearts empty.
TEST_F(InterfaceTest, HeartsLostInQuickSuccessionBothEmpty) {
  stub("minigame_catch");
  go("minigame_catch");
  for (double gap : {100.0, 350.0, 600.0}) {
    ui()->restart_lives();
    ui()->decrease_lives(1);
    h->advance(gap);
    ui()->decrease_lives(2);
    h->advance(1000);
    for (int n : {1, 2}) {
      EXPECT_FALSE(h->find("life_on_" + std::to_string(n))->isVisible) << gap << " heart " << n;
      EXPECT_TRUE(h->find("life_off_" + std::to_string(n))->isVisible) << gap << " heart " << n;
    }
    EXPECT_TRUE(h->find("life_on_3")->isVisible) << gap;
    EXPECT_FALSE(h->find("lost_life_group")->isVisible) << gap;
  }
}

TEST_F(InterfaceTest, TimeBarTicksAddsTimeAndEnds) {
  stub("minigame_paint");
  go("minigame_paint");
  ui()->set_progress_bar(10);
  h->advance(1005);
  EXPECT_EQ(ui()->current_time, 9);
  h->advance(9000);
  EXPECT_EQ(ui()->current_state, "timer_end");
  EXPECT_EQ(st->deaths, 1);
  EXPECT_TRUE(ui()->on_back_button() == false);  // nothing happens in timer_end
  EXPECT_EQ(ui()->current_state, "timer_end");

  // increase_progress(30, 2) at 25.4 s left (25 at the last tick) restarts at
  // 27 and grows the fill by a fifteenth; at 29 s it caps at 30.
  stub("minigame_free_flow");
  go("minigame_free_flow");
  ui()->set_progress_bar(25.4);
  auto fill = h->find("bar_fill");
  ui()->current_time = 25;
  fill->xScale = 0.5f;
  ui()->increase_progress(30, 2);
  EXPECT_EQ(ui()->current_time, 27);
  EXPECT_NEAR(fill->xScale, 0.5 + 1.0 / 15, 1e-5);
  ui()->current_time = 29;
  ui()->increase_progress(30, 2);
  EXPECT_EQ(ui()->current_time, 30);
}

// The time bar's fill shows through its mask along the whole bar, on a
// high-density screen as on a plain one: the mask is as wide as the bar.
TEST_F(InterfaceTest, TheTimeBarsMaskSpansTheBar) {
  auto& stage = platform::display::stage();
  const std::string before = stage.metrics().image_suffix();
  for (const auto& [suffix, scene] : {std::pair<std::string, std::string>{"", "minigame_free_flow"},
                                      {"-hd", "minigame_paint"}}) {
    SCOPED_TRACE(suffix);
    stage.set_image_suffixes({{suffix, 0}});
    stub(scene);
    go(scene);
    auto group = h->find("fill_group");
    ASSERT_TRUE(group && group->mask() && group->mask_props());
    const auto& m = *group->mask();
    ASSERT_TRUE(m.texture);
    const float points = m.texture->width / m.texture->pixel_scale * m.xScale;
    EXPECT_NEAR(points, 148, 2) << "the bar is 150 points wide";
  }
  stage.set_image_suffixes({{before, 0}});
}

TEST_F(InterfaceTest, PausePopupByButtonAndBackKeyAndPlayTimeExcludesIt) {
  stub("minigame_2048");
  go("minigame_2048");
  const double start = ui()->start_time;
  h->tap("pause_button");
  h->frames(2);
  EXPECT_EQ(ui()->current_state, "pause");
  EXPECT_TRUE(st->paused);
  h->advance(10000);
  ui()->on_back_button();  // back key in pause resumes
  EXPECT_EQ(ui()->current_state, "game");
  EXPECT_FALSE(st->paused);
  EXPECT_NEAR(ui()->start_time - start, 10000, 100);  // the tap's frames count too
  ui()->on_back_button();  // back key in game pauses
  EXPECT_EQ(ui()->current_state, "pause");
  h->tap("pause_resume");
  h->advance(400);
  EXPECT_EQ(ui()->current_state, "game");
  EXPECT_FALSE(st->paused);
  // Quitting from the popup ends the round with the quit reason.
  ui()->on_back_button();
  h->tap("pause_confirm_quit");
  h->advance(800);
  EXPECT_EQ(ui()->current_state, "game_over");
  EXPECT_EQ(last("minigames").value("minigame_end_reason", ""), "end_game");
}

TEST_F(InterfaceTest, DisarmedPauseIgnoresTheBackKey) {
  stub("minigame_catch");
  go("minigame_catch");
  ui()->disable_pause(true);
  ui()->on_back_button();
  EXPECT_EQ(ui()->current_state, "game");
  EXPECT_EQ(st->pauses, 0);
  h->tap("pause_button");
  EXPECT_EQ(ui()->current_state, "game");
}

TEST_F(InterfaceTest, ContinuePricesRiseAndResetWithTheRound) {
  lib_stats::set_stats_data("diamonds", 10);
  stub("minigame_catch");
  go("minigame_catch");
  for (int price = 1; price <= 3; ++price) {
    lose_life();
    ASSERT_EQ(ui()->current_state, "continue") << price;
    EXPECT_EQ(minigame_lib_ui::round_counters().continue_price, price);
    h->tap("cnt_price_button");
    h->advance(100);
    EXPECT_EQ(ui()->current_state, "game");
  }
  EXPECT_EQ(diamonds(), 10 - 1 - 2 - 3);
  EXPECT_EQ(st->continues, 3);
  go("minigame_level_restart");
  h->advance(400);
  ASSERT_EQ(platform::scene::current_name(), "minigame_catch");
  EXPECT_EQ(minigame_lib_ui::round_counters().continue_price, 1);
}

TEST_F(InterfaceTest, ContinuePopupLayouts) {
  stub("minigame_catch");
  struct Case {
    const char* what;
    int diamonds;
    bool video;
    int free;
    float height;
    bool video_shown, price_shown, exit_shown;
  } cases[] = {
      {"free", 0, false, 1, 158, true, false, true},
      {"video and diamonds", 5, true, 0, 200, true, true, false},
      {"video, no diamonds", 0, true, 0, 158, true, false, false},
      {"diamonds, no video", 5, false, 0, 156, false, true, false},
  };
  for (const auto& c : cases) {
    lib_stats::set_stats_data("diamonds", c.diamonds);
    lib_ads::reset();
    if (c.video) lib_ads::test_switch::ready_video(true);
    settings::set("minigame_free_continue_count", c.free);
    go("minigame_catch");
    lose_life();
    ASSERT_EQ(ui()->current_state, "continue") << c.what;
    auto box = std::dynamic_pointer_cast<home_lib_interface::UiBgBox>(h->find("continue_rect"));
    ASSERT_TRUE(box) << c.what;
    EXPECT_FLOAT_EQ(box->box_height, c.height) << c.what;
    EXPECT_EQ(h->find("videos_group")->isVisible, c.video_shown) << c.what;
    EXPECT_EQ(h->find("cnt_price_button")->isVisible, c.price_shown) << c.what;
    EXPECT_EQ(h->find("cnt_exit_button")->isVisible, c.exit_shown) << c.what;
    if (c.video_shown) {  // the free form shows no video icon
      auto vb = std::dynamic_pointer_cast<home_lib_interface::VideoButton>(h->find("video_button"));
      ASSERT_TRUE(vb) << c.what;
      EXPECT_EQ(vb->part("video_button_ad_icon")->isVisible, c.free == 0) << c.what;
    }
    go("minigame_level_restart");
    h->advance(400);
  }
}

TEST_F(InterfaceTest, NothingToOfferGoesToResultsAndTheClockEndsThePopup) {
  lib_stats::set_stats_data("diamonds", 0);
  stub("minigame_catch");
  go("minigame_catch");
  lose_life();
  EXPECT_EQ(ui()->current_state, "game_over");
  EXPECT_EQ(last("rewarded_video_continue_minigame").value("continue_minigame_kind", ""), "not_shown");

  lib_stats::set_stats_data("diamonds", 3);
  go("minigame_level_restart");
  h->advance(400);
  lose_life();
  ASSERT_EQ(ui()->current_state, "continue");
  h->advance(4100);
  EXPECT_EQ(ui()->current_state, "game_over");
  EXPECT_EQ(diamonds(), 3);
}

TEST_F(InterfaceTest, ContinueVideoWatchedSkippedAndNeverEnding) {
  lib_stats::set_stats_data("diamonds", 0);
  stub("minigame_catch");
  go("minigame_catch");
  // Watched: the thanks panel, then play continues.
  lib_ads::test_switch::ready_video(true);
  lose_life();
  h->tap("video_button");
  h->advance(400);
  EXPECT_TRUE(h->find("wait_text")->isVisible);
  EXPECT_TRUE(ui()->on_back_button());  // blocked while waiting
  lib_ads::test_switch::end_video(true);
  EXPECT_TRUE(h->find("video_end_group")->isVisible);
  h->tap("video_play");
  h->advance(400);
  EXPECT_EQ(ui()->current_state, "game");
  EXPECT_EQ(st->continues, 1);
  EXPECT_EQ(minigame_lib_ui::round_counters().continue_price, 1);  // a video does not raise the price

  // Skipped: the popup comes back, and with nothing left to offer it ends.
  lib_ads::test_switch::ready_video(true);
  lose_life();
  h->tap("video_button");
  h->advance(400);
  lib_ads::test_switch::end_video(false);
  h->frames(1);
  EXPECT_EQ(ui()->current_state, "game_over");

  // Never ending: after the bounded wait without a full-screen ad up the
  // popup goes on as for an unwatched video, not held on the wait text.
  go("minigame_level_restart");
  h->advance(400);
  lib_stats::set_stats_data("diamonds", 2);
  lib_ads::test_switch::ready_video(true);
  lose_life();
  h->tap("video_button");
  h->advance(400);
  lib_ads::state().fullscreen_adverisment_mode = false;  // the ad vanished without an end
  h->advance(minigame_lib_ui::kContinueVideoTimeout + 500);
  EXPECT_FALSE(h->find("wait_text")->isVisible);
  EXPECT_EQ(ui()->current_state, "continue");
  EXPECT_TRUE(h->find("cnt_price_button")->isVisible);
}

TEST_F(InterfaceTest, AdPauseHoldsTheGameAndEndsWithTheAd) {
  stub("minigame_2048");
  lib_ads::test_switch::cover(true, "network");
  go("minigame_2048");
  EXPECT_EQ(ui()->current_state, "ad_pause");
  EXPECT_TRUE(st->paused);
  h->advance(2000);
  lib_ads::test_switch::cover(false);
  h->advance(300);
  EXPECT_EQ(ui()->current_state, "game");
  EXPECT_FALSE(st->paused);
  EXPECT_GE(ui()->start_time, 2000);

  // The pause button during an ad pause opens the pause popup, which then holds.
  lib_ads::test_switch::cover(true, "network");
  go("minigame_level_restart");
  h->advance(400);
  ASSERT_EQ(ui()->current_state, "ad_pause");
  ui()->button_action("pause", nullptr);
  EXPECT_EQ(ui()->current_state, "pause");
  lib_ads::test_switch::cover(false);
  h->advance(300);
  EXPECT_EQ(ui()->current_state, "pause");
}

TEST_F(InterfaceTest, ResultsWithCoinFactorAndBestScores) {
  settings::set("minigame_coins_factor", 3);
  const double before = coins();
  stub("minigame_2048");
  go("minigame_2048");
  ui()->set_score_text(400);  // 4 coins at multiply 1
  ui()->game_over();
  EXPECT_EQ(coins(), before + 12);
  h->advance(400);
  EXPECT_EQ(h->find("coins_text")->fields.value("last_coins", 0), 4);
  EXPECT_FALSE(h->find("over_home")->isVisible);  // held for the stamp
  h->advance(700);
  EXPECT_EQ(h->find("coins_text")->fields.value("last_coins", 0), 12);
  h->advance(600);
  EXPECT_TRUE(h->find("over_home")->isVisible);
  EXPECT_EQ(minigame_lib_ui::scores::best("minigame_2048"), 400);
  auto result = [&] { return std::dynamic_pointer_cast<platform::bmfont::BitmapText>(h->find("result_text"))->text(); };
  EXPECT_EQ(result(), minigame_parts::text("mng_new_hiscore"));

  struct Case {
    double score;
    const char* result_key;
  } cases[] = {{400, "mng_new_hiscore"}, {100, "mng_try_again"}};
  for (const auto& c : cases) {
    go("minigame_level_restart");
    h->advance(400);
    ui()->set_score_text(c.score);
    ui()->game_over();
    h->advance(2000);
    EXPECT_EQ(result(), minigame_parts::text(c.result_key)) << c.score;
    EXPECT_EQ(minigame_lib_ui::scores::best("minigame_2048"), 400);
  }
  // Score 0: nothing stored, 0 coins, the round is still reported.
  go("minigame_level_restart");
  h->advance(400);
  const double c0 = coins();
  ui()->game_over();
  EXPECT_EQ(coins(), c0);
  EXPECT_EQ(last("minigame_earned_any_coins").value("did_earn_coins", -1), 0);
}

// The medal comes 500 ms after the buttons on a new best only; a language
// that marks "mng_you_earned" with swap_texts puts the number above the label.
TEST_F(InterfaceTest, ResultsMedalOnANewBestAndSwappedEarnedRows) {
  stub("minigame_2048");
  go("minigame_2048");
  ui()->set_score_text(300);
  ui()->game_over();
  h->advance(1200);
  ASSERT_TRUE(h->find("over_home")->isVisible);
  EXPECT_TRUE(h->find("hiscore_badge"));
  EXPECT_LT(h->find("you_earned")->y, h->find("coins_text")->y);

  globals().curr_lang["mng_you_earned"]["swap_texts"] = true;
  go("minigame_level_restart");
  h->advance(400);
  ui()->set_score_text(100);  // below the best
  ui()->game_over();
  h->advance(1200);
  ASSERT_TRUE(h->find("over_home")->isVisible);
  EXPECT_FALSE(h->find("hiscore_badge"));
  EXPECT_GT(h->find("you_earned")->y, h->find("coins_text")->y);
  EXPECT_EQ(h->find("score_coin")->y, h->find("coins_text")->y);
}

TEST_F(InterfaceTest, GameOverInterstitialHoldsTheButtonsAtMostSixSecondsFromTheDecision) {
  lib_ads::test_switch::ready_interstitial(true);
  settings::set("showAds", true);
  stub("minigame_2048");
  go("minigame_2048");
  ui()->set_score_text(100);
  ui()->game_over();
  auto shown = [&] {
    auto home = h->find("over_home");
    return home && home->isVisible;
  };
  // The request goes out 1 s after the decision; this interstitial never reports its close.
  auto requested = [] {
    const auto& calls = lib_ads::state().calls;
    return std::any_of(calls.begin(), calls.end(), [](const lib_ads::Call& c) { return c.what == "show_interstitial"; });
  };
  int waited = 0;
  for (; waited < 3000 && !requested(); waited += 50) h->advance(50);
  ASSERT_TRUE(requested());
  EXPECT_FALSE(shown());
  h->advance(4850);  // at most 5.9 s after the decision
  EXPECT_FALSE(shown());
  EXPECT_FALSE(sent("interstitial_failed_buttons_timer"));
  h->advance(200);  // at least 6 s after it
  EXPECT_TRUE(shown());
  EXPECT_TRUE(sent("interstitial_failed_buttons_timer"));

  // With ads switched off the buttons come back at once.
  settings::set("showAds", false);
  lib_ads::test_switch::ready_interstitial(true);
  go("minigame_level_restart");
  h->advance(400);
  ui()->set_score_text(100);
  lib_ads::state().calls.clear();
  ui()->game_over();
  h->advance(400);
  EXPECT_TRUE(shown());
}

TEST_F(InterfaceTest, DoubleCoinsVideoTriplesWithFactorThree) { double_coins_video("3", 24, "36"); }

// A factor text that is only partly a number counts as the usual 2.
TEST_F(InterfaceTest, DoubleCoinsVideoDoublesWithAFactorTextNotWhollyANumber) { double_coins_video("3x", 12, "24"); }

TEST_F(InterfaceTest, LevelDoneAsksForAnInterstitialEveryTwo) {
  settings::set("interstitial_params", {{"new_placements", {{"level_done_every", 2}}}});
  lib_ads::test_switch::ready_interstitial(false);  // the switch plays the ad library
  stub("minigame_ballsort");
  go("minigame_ballsort");
  int next_levels = 0;
  auto round_trip = [&] {
    ui()->level_done(true, [&] { ++next_levels; });
    EXPECT_EQ(ui()->current_state, "level_done");
    h->advance(1100);
    h->tap("level_done_resume");
    h->advance(400);
    EXPECT_EQ(ui()->current_state, "game");
  };
  round_trip();  // 1st: no request
  EXPECT_FALSE(sent("new_placement_interstitial"));
  round_trip();  // 2nd: requested, not shown
  EXPECT_EQ(last("new_placement_interstitial").value("shown", true), false);
  EXPECT_FALSE(last("new_placement_interstitial").contains("reason")) << "the switch gives no reason";
  analytics.clear();
  lib_ads::test_switch::ready_interstitial(true);
  round_trip();  // 3rd tries again and shows
  EXPECT_EQ(last("new_placement_interstitial").value("shown", false), true);
  EXPECT_EQ(ui()->last_interstitial, 3);
  EXPECT_EQ(next_levels, 3);
  // Home from the popup ends the round as a quit.
  ui()->level_done(true);
  h->tap("level_done_home");
  h->advance(500);
  EXPECT_EQ(ui()->current_state, "game_over");
  EXPECT_EQ(last("minigames").value("minigame_end_reason", ""), "end_game");
}

TEST_F(InterfaceTest, TemplateRowsOnStubGames) {
  // A physics row starts the world in create and resets it on destroy.
  stub("minigame_golf");
  go("minigame_golf");
  auto& world = platform::physics::world();
  EXPECT_TRUE(world.started());
  EXPECT_FLOAT_EQ(world.gravity().y, 9.8f);
  // Suspend in play opens the pause popup; on a popup it changes nothing.
  platform::scene::current()->call("onApplicationEvent", "suspend");
  EXPECT_EQ(ui()->current_state, "pause");
  EXPECT_EQ(st->pauses, 1);
  platform::scene::current()->call("onApplicationEvent", "suspend");
  EXPECT_EQ(st->pauses, 1);
  ui()->set_score_text(50);
  // No continue: memory's interface never opens the continue popup.
  stub("minigame_memory");
  go("minigame_memory");
  EXPECT_FALSE(world.started());
  EXPECT_EQ(ui()->last_score(), 0);  // a fresh round
  EXPECT_FALSE(ui()->game_continue);
  lib_stats::set_stats_data("diamonds", 10);
  lose_life();
  EXPECT_EQ(ui()->current_state, "game_over");
  // No interface: tic tac toe builds none; its own back key runs first.
  int own_back = 0;
  stub("minigame_tic_tac_toe", [&own_back](Game& g) {
    g.on_back = [&own_back] {
      ++own_back;
      return true;
    };
  });
  go("minigame_tic_tac_toe");
  EXPECT_FALSE(ui());
  EXPECT_TRUE(mscene()->game.object);
  platform::scene::current()->call("onBackButtonPressed");
  EXPECT_EQ(own_back, 1);
  // Leaving removes the scene: the game object is gone.
  std::weak_ptr<lib_object::DisplayObject> obj = mscene()->game.object;
  go("minigame_choose_menu");
  EXPECT_FALSE(platform::scene::get_scene("minigame_tic_tac_toe"));
  EXPECT_TRUE(obj.expired());
}

TEST_F(InterfaceTest, BadConstruction) {
  EXPECT_FALSE(minigame_lib_ui::new_minigame_ui("", [] {}, nullptr));
  EXPECT_TRUE(platform::log::contains("no scene name"));
  auto ui = minigame_lib_ui::new_minigame_ui("minigame_unknown", [] {}, [](const Json&) {});
  ASSERT_TRUE(ui);
  EXPECT_TRUE(platform::log::contains("no settings row for minigame_unknown"));
  EXPECT_FALSE(ui->row.can_continue);
  EXPECT_DOUBLE_EQ(ui->multiply, 1);
  EXPECT_FALSE((*ui->groups)["main_ui"]->isVisible);
  ui->set_score_text(500);
  ui->death_controller();
  EXPECT_EQ(ui->current_state, "game_over");
  ui->destroy();
}

TEST_F(InterfaceTest, RestartSceneWithoutAPreviousSceneGoesToTheMenu) {
  go("minigame_level_restart");
  h->advance(400);
  EXPECT_EQ(platform::scene::current_name(), "minigame_choose_menu");
}

TEST_F(InterfaceTest, AdsStandInFileReadiesAndEndsVideos) {
  ASSERT_TRUE(utils_save({{"video_ready", true}, {"video_end", "closed"}, {"video_ms", 500}}));
  lib_ads::load_stand_in();
  EXPECT_TRUE(lib_ads::is_video_ready("mng_continue_video").ready);
  h->record("rewarded_video_event");
  ASSERT_TRUE(lib_ads::show_video("mng_continue_video"));
  EXPECT_TRUE(lib_ads::state().fullscreen_adverisment_mode);
  h->advance(600);
  ASSERT_FALSE(h->events("rewarded_video_event").empty());
  EXPECT_EQ(h->events("rewarded_video_event").back().value("success", true), false);
  EXPECT_FALSE(lib_ads::state().fullscreen_adverisment_mode);
  EXPECT_TRUE(lib_ads::is_video_ready("x").ready);  // ready again for the next offer
}

// The round under the main interface, which hosts the buy-more dialog and
// the potion offer.
class InterfaceUnderHud : public InterfaceTest {
 protected:
  void SetUp() override {
    InterfaceTest::SetUp();
    with_hud();
  }
};

// Diamonds short at the press: the popup waits hidden, its clock held,
// under the buy-more dialog and comes back when the dialog closes.
TEST_F(InterfaceUnderHud, ContinueShortOfDiamondsOpensBuyMoreAndComesBack) {
  lib_stats::set_stats_data("diamonds", 5);
  stub("minigame_catch");
  go("minigame_catch");
  lose_life();
  ASSERT_EQ(ui()->current_state, "continue");
  lib_stats::set_stats_data("diamonds", 0);
  h->tap("cnt_price_button");
  h->advance(100);
  ASSERT_TRUE(dialog());
  EXPECT_EQ(dialog()->name, "buy_more_dialog");
  EXPECT_FALSE(h->find("continue_group")->isVisible);
  EXPECT_TRUE(home_lib_interface::module().main_interface->minigame_mode);
  h->advance(5000);  // longer than the clock: it is held
  EXPECT_EQ(ui()->current_state, "continue");
  ASSERT_TRUE(tap_dialog("exit_button"));
  h->advance(400);
  EXPECT_FALSE(dialog());
  EXPECT_TRUE(h->find("continue_group")->isVisible);
  EXPECT_EQ(ui()->current_state, "continue");
  h->advance(4500);  // the resumed clock ends the popup
  EXPECT_EQ(ui()->current_state, "game_over");
  EXPECT_EQ(diamonds(), 0);
}

// A restart first passes the potion gate: a sick pet is offered the
// healing potion, and the round restarts once it is drunk.
TEST_F(InterfaceUnderHud, RestartOfASickPetWaitsForThePotion) {
  stub("minigame_catch");
  go("minigame_catch");
  lib_stats::set_game_data("sick", "fever", true);
  lib_stats::inc_food_qty(52, 1);
  ui()->game_over();
  h->advance(1500);
  h->tap("over_restart");
  h->advance(400);
  ASSERT_TRUE(dialog());
  EXPECT_EQ(dialog()->name, "video_or_coins_dialog");
  EXPECT_EQ(platform::scene::current_name(), "minigame_catch");
  ASSERT_TRUE(tap_dialog("price_tag"));
  h->advance(700);
  EXPECT_EQ(platform::scene::previous_name(), "minigame_level_restart");
  EXPECT_EQ(platform::scene::current_name(), "minigame_catch");
  EXPECT_EQ(lib_stats::get_food_qty(52), 0);
}

// A restart asks the potion gate with the HUD's minigame mode set; the round's
// end clears it, so the menu shown next keeps its coin and diamond counters.
TEST_F(InterfaceUnderHud, RestartThenHomeLeavesTheMenuItsCounters) {
  stub("minigame_catch");
  go("minigame_catch");
  ui()->game_over();
  h->advance(1500);
  h->tap("over_restart");
  h->advance(700);
  ASSERT_EQ(platform::scene::previous_name(), "minigame_level_restart");
  auto& hud = home_lib_interface::module().main_interface;
  EXPECT_FALSE(hud->minigame_mode);
  ui()->game_over();
  h->advance(1500);
  h->tap("over_home");
  h->advance(1500);
  ASSERT_EQ(platform::scene::current_name(), "minigame_choose_menu");
  EXPECT_TRUE(hud->isVisible);
  for (const char* counter : {"coins_display", "diamonds_display"}) {
    auto c = h->find(counter);
    ASSERT_TRUE(c) << counter;
    bool shown = true;
    for (const platform::display::Node* n = c.get(); n; n = n->parent()) shown = shown && n->isVisible;
    EXPECT_TRUE(shown) << counter;
  }
}

// Popups won at one spot at once stand one above the other; one elsewhere,
// or at the same spot once the first has gone, keeps its place.
TEST_F(InterfaceTest, PopupsAtOneSpotStackInsteadOfOverprinting) {
  stub("minigame_trampoline");
  go("minigame_trampoline");
  auto placed = [&] {
    h->frames(1);
    std::vector<float> ys;
    for (const auto& p : osd::items())
      if (p && p->node) ys.push_back(p->node->y);
    return ys;
  };
  ui()->set_score_text(5, {{"inc_score", 5}, {"x", 200}, {"y", 150}, {"size", 16}});
  ui()->set_score_text(15, {{"inc_score", 10}, {"x", 204}, {"y", 150}, {"size", 16}});
  ui()->set_score_text(20, {{"inc_score", 5}, {"x", 60}, {"y", 150}, {"size", 16}});
  auto ys = placed();
  ASSERT_EQ(ys.size(), 3u);
  EXPECT_LE(ys[1], ys[0] - 14) << "the second popup clears the first";
  EXPECT_FLOAT_EQ(ys[2], ys[0]) << "one far aside keeps its height";
  h->advance(2000);
  ui()->set_score_text(25, {{"inc_score", 5}, {"x", 200}, {"y", 150}, {"size", 16}});
  ys = placed();
  ASSERT_FALSE(ys.empty());
  EXPECT_FLOAT_EQ(ys.back(), ys.front()) << "the spot is free again";
}

// The continue clock's face fills as two halves: the right half's mask turns
// from -180 to 0 degrees in the first two seconds, the left half's from 0 to
// 180 in the next two; the buy-more wait holds both with the pointer.
TEST_F(InterfaceTest, ContinueClockFillsItsTwoHalvesInTurn) {
  lib_stats::set_stats_data("diamonds", 5);
  stub("minigame_catch");
  go("minigame_catch");
  lose_life();
  ASSERT_EQ(ui()->current_state, "continue");
  auto right = h->find("clock_fill_right"), left = h->find("clock_fill_left");
  ASSERT_TRUE(right && left && right->mask_props() && left->mask_props());
  auto angles = [&] { return std::make_pair(right->mask_props()->rotation, left->mask_props()->rotation); };
  h->advance(1000);
  EXPECT_NEAR(angles().first, -90, 6);
  EXPECT_FLOAT_EQ(angles().second, 0);
  h->advance(2000);
  EXPECT_FLOAT_EQ(angles().first, 0);
  EXPECT_NEAR(angles().second, 90, 6);
  ui()->play_continue_clock("pause");
  const auto held = angles();
  const float pointer = h->find("clock_pointer")->rotation;
  h->advance(2000);
  EXPECT_EQ(angles(), held);
  EXPECT_FLOAT_EQ(h->find("clock_pointer")->rotation, pointer);
  EXPECT_EQ(ui()->current_state, "continue");
}

// With online game services the results submit the score and count the
// coins toward the money-maker achievement, and show the leaderboard
// button between home and restart; it opens the game's leaderboard.
TEST_F(InterfaceTest, ResultsWithOnlineGameServices) {
  startup_globals().gamenetworks = true;
  settings::set("game_services_enabled", true);
  settings::set("is_gpgs_platform", true);
  settings::set("kestroEnterprise", true);
  settings::set("leaderboards", {{"minigame_2048", {{settings::text("targetPlatform"), "CgkI_2048"}}}});
  globals().is_simulator = [] { return false; };
  lib_gamenetworks::reset();
  platform::plugins::reset_game_service_plugins();
  platform::plugins::gpgs().config.sign_in = "success";
  lib_gamenetworks::load();
  h->advance(150);
  lib_gamenetworks::signin();
  globals().session["gpgs"] = true;
  stub("minigame_2048");
  go("minigame_2048");
  ui()->set_score_text(1200);
  ui()->game_over();
  h->advance(1500);
  const auto& calls = lib_gamenetworks::calls();
  EXPECT_NE(std::find(calls.begin(), calls.end(), "submit_score:minigame_2048:1200"), calls.end());
  EXPECT_EQ(lib_gamenetworks::recorded_achievement("achievement_money_maker"), 12);
  auto board = h->find("over_leaderboards");
  ASSERT_TRUE(board && board->isVisible);
  EXPECT_FLOAT_EQ(board->x, 0);
  EXPECT_FLOAT_EQ(h->find("over_home")->x, -70);
  EXPECT_FLOAT_EQ(h->find("over_restart")->x, 70);
  h->tap("over_leaderboards");
  h->advance(500);
  EXPECT_NE(std::find(calls.begin(), calls.end(), "show_leaderboard:minigame_2048"), calls.end());
  EXPECT_EQ(platform::plugins::gpgs().last("leaderboards_show"), Json({{"leaderboard_id", "CgkI_2048"}}));
  startup_globals().gamenetworks = false;
  lib_gamenetworks::reset();
  platform::plugins::reset_game_service_plugins();
}
