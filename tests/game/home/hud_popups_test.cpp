// The HUD's popup gate and dialog openers: the order of the pending popups,
// the scene rules, the daily gift, the seasonal announcement once per key,
// the placement under a banner and the closing rules.
#include <gtest/gtest.h>

#include "game/home/interface/overlay_openers.hpp"
#include "game/core/globals.hpp"
#include "game/lib_ads/lib_ads_v2.hpp"
#include "platform/log/log.hpp"
#include "tests/game/home/hud_fixture.hpp"

namespace {

class HudPopups : public Hud {
 protected:
  std::vector<std::pair<std::string, scene::Json>> built;
  void SetUp() override {
    Hud::SetUp();
    for (const char* n : {"new_challenge_reward_popup", "new_rewards_dialog"}) {
      const std::string name = n;
      hli::register_dialog(name, [this, name](const hli::DialogArgs& a) {
        built.emplace_back(name, a.args);
        return hli::new_stand_in_dialog(name);
      });
    }
  }
  void TearDown() override {
    for (const char* n : {"new_challenge_reward_popup", "new_rewards_dialog"}) hli::register_dialog(n, nullptr);
    Hud::TearDown();
  }
  scene::Json& session() { return globals().session; }
  // Gives an empty string both without a HUD and without an open popup, so tests can compare names
  // with no null checks.
  std::string popup() {
    auto& hud = hli::module().main_interface;
    auto p = hud ? hud->item("popup_dialog") : nullptr;
    return p ? p->name : "";
  }
  // Removes the dialog directly, without a button or the back key, then waits long enough for the
  // gate to bring the next pending popup.
  void close_popup() {
    hli::module().main_interface->destroy_popup();
    frame_step(300);
  }
};

TEST_F(HudPopups, PendingPopupsOpenOneAtATimeInTheirOrder) {
  // Three kinds are pending at once, and the two achievements count separately, so four popups
  // follow one another.
  session()["show_new_level"] = true;
  session()["show_challenge"] = true;
  session()["achievements_completed"] = {"first_bath", "first_meal"};
  auto& hud = open("home_kitchen");
  // Every press waits while the gate's timer runs.
  EXPECT_TRUE(hud.button_handler({{"target", {{"name", "button_next"}}}}));
  frame_step(300);
  EXPECT_EQ(scene::current_name(), "home_kitchen");
  EXPECT_EQ(popup(), "new_rewards_dialog");
  EXPECT_EQ(hud.item("popup_dialog")->fields["dialog_type"], "level_up_reward");
  // The flag is turned to false and stays in the session, and the challenge is still untouched
  // because one pass opens one popup.
  EXPECT_EQ(session()["show_new_level"], false);
  EXPECT_EQ(session()["show_challenge"], true);
  close_popup();
  EXPECT_EQ(popup(), "new_challenge_reward_popup");
  // The challenge's line depends on which challenge the day drew (earlier tests in this
  // program may have drawn one); the popup's kind and index are what this order decides.
  ASSERT_EQ(built.back().second.size(), 3u);
  EXPECT_EQ(built.back().second[0], "challenge");
  EXPECT_EQ(built.back().second[1], 1);
  EXPECT_TRUE(built.back().second[2].is_string());
  EXPECT_EQ(session()["show_challenge"], false);
  close_popup();
  EXPECT_EQ(built.back().second, (scene::Json{"achievement", "first_bath"}));
  // Achievements are taken from the front of the list: two names, then one, and with the last one
  // the key itself is erased rather than left as an empty list.
  EXPECT_EQ(session()["achievements_completed"], scene::Json{"first_meal"});
  close_popup();
  EXPECT_EQ(built.back().second, (scene::Json{"achievement", "first_meal"}));
  EXPECT_FALSE(session().contains("achievements_completed"));
  close_popup();
  EXPECT_EQ(popup(), "");
}

TEST_F(HudPopups, EachCheckKeepsItsPopupPendingOutsideItsScenes) {
  // A level-up waits in the minigame menu, on a visit to a friend and in shop mode. A challenge is
  // allowed in the menu and on a visit, but waits during the minigame itself.
  struct Case {
    const char* key;
    const char* scene;
    bool friend_visit, shop;
    bool shows;
  } cases[] = {{"show_new_level", "minigame_choose_menu", false, false, false},
               {"show_new_level", "home_zorarerar", false, false, true},
               {"show_new_level", "home_kitchen", true, false, false},
               {"show_new_level", "home_kitchen", false, true, false},
               {"show_challenge", "minigame_choose_menu", false, false, true},
               {"show_challenge", "minigame_runner", false, false, false},
               {"show_challenge", "home_kitchen", true, false, true}};
  scene::register_scene("minigame_runner", [] { return std::make_shared<scene::Scene>(); });
  for (const auto& c : cases) {
    open("home_bathroom");
    // Clears a popup left by the previous case, which would otherwise be taken for this one's.
    hli::module().main_interface->destroy_item("popup_dialog");
    session()[c.key] = true;
    lib_stats::store().friend_mode = c.friend_visit;
    hli::flags().shop_mode = c.shop;
    scene::goto_scene(c.scene);
    frame_step(50);
    // The minigame scenes are bare scenes that never call new_interface, so the call is made by
    // hand. A PlainRoom has already made it once by itself.
    hli::new_interface({{"current_scene", c.scene}});
    frame_step(300);
    EXPECT_EQ(!popup().empty(), c.shows) << c.key << " in " << c.scene;
    // A shown popup leaves its key false, and one held back leaves it true for a later scene.
    EXPECT_EQ(session()[c.key], !c.shows) << c.key << " in " << c.scene;
    // These flags live outside the HUD, so they would carry over into the next case's opening of
    // the bathroom.
    lib_stats::store().friend_mode = false;
    hli::flags().shop_mode = false;
    session().erase(c.key);
  }
}

TEST_F(HudPopups, ClosingTheWheelOrTheSettingsBringsAPendingLevelUp) {
  for (const char* overlay : {"wheel_of_fortune", "scene_settings"}) {
    SCOPED_TRACE(overlay);
    auto& hud = open("home_kitchen");
    frame_step(300);
    if (std::string(overlay) == "wheel_of_fortune") hli::show_wheel_of_fortune(true, false);
    else hud.show_settings(true);
    frame_step(300);
    ASSERT_EQ(scene::overlay_name(), overlay);
    // Set only once the overlay is up and the gate's first pass is over, so it is the closing that
    // has to bring the popup.
    session()["show_new_level"] = true;
    // press steps 400 ms, which covers both the overlay's closing and the gate's wait.
    press("button_close");
    EXPECT_TRUE(scene::overlay_name().empty());
    EXPECT_EQ(popup(), "new_rewards_dialog");
    close_popup();
  }
}

TEST_F(HudPopups, AnUncollectedGiftComesBackAndItsCrossCollectsIt) {
  // A single gift date one day back (86400 seconds) makes the next gift due today.
  lib_stats::store().data["daily_reward_dates"] = scene::Json::array({now - 86400});
  auto& hud = open("home_livingroom");
  frame_step(300);
  ASSERT_EQ(popup(), "new_daily_reward_dialog");
  // The back key closes it without collecting: it is back 250 ms later.
  EXPECT_TRUE(hli::onBackButtonPressed());
  EXPECT_EQ(popup(), "");
  frame_step(300);
  ASSERT_EQ(popup(), "new_daily_reward_dialog");
  const double coins = stat("coins"), diamonds = stat("diamonds");
  auto cross = std::dynamic_pointer_cast<platform::widget::PushButton>(hud.item("popup_dialog")->find("button_cross"));
  ASSERT_TRUE(cross);
  cross->press({{"name", "button_cross"}});
  frame_step(300);
  EXPECT_EQ(popup(), "");
  // Collecting credits both currencies and records today beside yesterday's date, which makes two
  // dates.
  EXPECT_EQ(stat("coins"), coins + 200);
  EXPECT_EQ(stat("diamonds"), diamonds + 10);
  EXPECT_EQ(lib_stats::get_daily_reward_dates().dates.size(), 2u);
  // Showing the HUD again runs the gate once more, and the recorded date keeps the gift from
  // returning.
  hli::new_interface({{"current_scene", "home_livingroom"}});
  frame_step(300);
  EXPECT_EQ(popup(), "");
}

TEST_F(HudPopups, TheGiftWaitsWhileTheGameHeadsIntoAMinigame) {
  lib_stats::store().data["daily_reward_dates"] = scene::Json::array({now - 86400});
  hli::flags().going_to_minigame = true;
  open("home_livingroom");
  frame_step(300);
  EXPECT_EQ(popup(), "");
  hli::flags().going_to_minigame = false;
  // The check runs when the HUD is shown, so the scene is announced again after the flag is
  // cleared.
  hli::new_interface({{"current_scene", "home_livingroom"}});
  frame_step(300);
  EXPECT_EQ(popup(), "new_daily_reward_dialog");
}

TEST_F(HudPopups, TheSeasonalAnnouncementShowsOncePerKey) {
  globals().mirtal_settings["promotion_popup"] = "christmas_2026";
  open("home_livingroom");
  // No wait for the gate's timer is needed here: the announcement is already open after the 50 ms
  // that open steps.
  EXPECT_EQ(popup(), "new_specials_dialog");
  // The announcement's key becomes a session entry of its own. The session outlives the HUD, so
  // destroying the interface does not forget it.
  EXPECT_EQ(session()["christmas_2026"], true);
  // A restart of the HUD does not show it again; a new key does.
  hli::destroy_interface();
  open("home_kitchen");
  EXPECT_EQ(popup(), "");
  hli::destroy_interface();
  globals().mirtal_settings["promotion_popup"] = "christmas_2027";
  open("home_bedroom");
  EXPECT_EQ(popup(), "new_specials_dialog");
  // A key that names one of the session's own keys is never written.
  hli::destroy_interface();
  // The entry exists before the announcement is tried, and it is false, so a check for a true
  // value alone would not protect it.
  session()["music"] = false;
  globals().mirtal_settings["promotion_popup"] = "music";
  open("home_bathroom");
  EXPECT_EQ(popup(), "");
  EXPECT_EQ(session()["music"], false);
  // In the tutorial nothing shows and nothing is marked.
  hli::destroy_interface();
  lib_stats::store().tutorial_mode = true;
  globals().mirtal_settings["promotion_popup"] = "christmas_2028";
  open("home_zorarerar");
  EXPECT_EQ(popup(), "");
  EXPECT_FALSE(session().contains("christmas_2028"));
}

TEST_F(HudPopups, SessionKeysOfTheWrongTypeAreReportedAndKept) {
  session()["show_new_level"] = "yes";
  session()["achievements_completed"] = "first_bath";
  // Emptied before the room opens, so the messages found below come from this pass.
  platform::log::clear();
  open("home_kitchen");
  frame_step(300);
  EXPECT_EQ(popup(), "");
  EXPECT_TRUE(platform::log::contains("show_new_level is not true or false"));
  EXPECT_TRUE(platform::log::contains("achievements_completed is not a list"));
  EXPECT_EQ(session()["achievements_completed"], "first_bath");
}

TEST_F(HudPopups, UnderABannerATallFrameMovesDown) {
  globals().mirtal_settings["showAds"] = true;
  lib_ads_v2::load().is_banner_shown = true;
  auto& hud = open("home_kitchen");
  const float cy = hli::screen().CY;
  // Half of 235 is 117.5, so the frame's top is cy - 117.5 below the screen's top. If that is
  // under 55 + 15 = 70, the dialog moves down by the difference: with a cy of 160 the top is at
  // 42.5 and the move is 27.5. A height of 120 puts the top at 100, so nothing moves.
  struct Case {
    float height;
    float y;
  } cases[] = {{235, 55 - (cy - 117.5f) + 15}, {120, 0}};
  for (const auto& c : cases) {
    // The builder refers to this pass's case, so it is registered anew in each pass and removed
    // after the loop.
    hli::register_dialog("new_locked_dialog", [&c](const hli::DialogArgs&) {
      auto d = hli::new_stand_in_dialog("locked");
      (*d->items)["bg_rect"]->fields["box_height"] = c.height;
      return d;
    });
    hud.show_locked_dialog(true);
    auto d = std::dynamic_pointer_cast<hli::HudDialog>(hud.item("popup_dialog"));
    ASSERT_TRUE(d);
    EXPECT_FLOAT_EQ(d->y, std::max(0.f, c.y)) << c.height;
    // The backdrop moves up inside the dialog by as much as the dialog moves down, so the two add
    // up to cy and it stays centred on the screen.
    EXPECT_FLOAT_EQ((*d->items)["full_bg"]->y, cy - std::max(0.f, c.y)) << c.height;
    EXPECT_EQ(d->parent(), hli::module().popups_layer.get());
  }
  hli::register_dialog("new_locked_dialog", nullptr);
  // The banner state belongs to the ads library and not to the HUD, so it is put back here.
  lib_ads_v2::reset();
}

TEST_F(HudPopups, OpenersReplaceAndCloseTheOrdinaryDialog) {
  auto& hud = open("home_kitchen");
  int closed = 0;
  // Only a close that passes 2, the value the back key gives, is counted.
  hud.show_rate_dialog(true, [&](const scene::Json& a) { closed += a == 2; });
  EXPECT_EQ(popup(), "new_rate_dialog");
  // A new dialog replaces it without its on_close.
  hud.show_want_to_exit_dialog(true);
  EXPECT_EQ(popup(), "new_want_to_exit_dialog");
  EXPECT_EQ(closed, 0);
  // Asking one opener to hide closes the ordinary dialog that is open, even though a different
  // opener showed it.
  hud.show_buy_more_dialog(false);
  EXPECT_EQ(popup(), "");
  // In shop mode the rate dialog neither opens nor closes anything.
  hud.show_game_finished_dialog(true);
  hli::flags().shop_mode = true;
  hud.show_rate_dialog(true);
  EXPECT_EQ(popup(), "new_game_finished_dialog");
  hli::flags().shop_mode = false;
  // The back key: a locked popup stays; an ordinary one closes through on_close.
  hud.item("popup_dialog")->fields["back_button_disabled"] = true;
  // The key counts as handled even when the popup refuses to close.
  EXPECT_TRUE(hli::onBackButtonPressed());
  EXPECT_EQ(popup(), "new_game_finished_dialog");
  // The lock applies to the back key only: another opener can still replace the locked dialog.
  hud.show_rate_dialog(true, [&](const scene::Json& a) { closed += a == 2; });
  EXPECT_TRUE(hli::onBackButtonPressed());
  EXPECT_EQ(popup(), "");
  EXPECT_EQ(closed, 1);
}

TEST_F(HudPopups, TheDropdownFromTheSettingsReturnsToThem) {
  auto& hud = open("home_kitchen");
  hud.show_settings(true);
  frame_step(50);
  ASSERT_EQ(scene::overlay_name(), "scene_settings");
  // The last argument names where the menu was opened from, and it decides that closing leads back
  // to the settings.
  hud.show_dropdown_menu(true, "language", 1, "settings");
  frame_step(50);
  EXPECT_EQ(scene::overlay_name(), "");
  // The dropdown has its own slot in the HUD, apart from popup_dialog.
  EXPECT_TRUE(hud.has_item("dropdown_dialog"));
  EXPECT_TRUE(hli::onBackButtonPressed());
  frame_step(50);
  EXPECT_FALSE(hud.has_item("dropdown_dialog"));
  EXPECT_EQ(scene::overlay_name(), "scene_settings");
}

TEST_F(HudPopups, AFinishedVideoReachesItsCallbackOnce) {
  auto& hud = open("home_kitchen");
  int calls = 0;
  hud.video_callback = [&](const scene::Json& e) { calls += e["success"] == true; };
  // A preload event is not the end of a video, so it neither calls the callback nor uses it up.
  platform::input::bus().dispatch("rewarded_video_event", {{"action", "preload"}});
  EXPECT_EQ(calls, 0);
  // The same ending is sent twice: the first uses up the callback, and the second finds none.
  for (int i = 0; i < 2; ++i)
    platform::input::bus().dispatch("rewarded_video_event", {{"action", "playback_ended"}, {"success", true}});
  EXPECT_EQ(calls, 1);
  // A reward dialog with a double-coins button takes the next one.
  hud.show_rewards_dialog(true);
  bool doubled = false;
  // The HUD's own callback is spent by now, so the next ending goes to the one held by the open
  // dialog, which gets just the success as a bool.
  std::dynamic_pointer_cast<hli::HudDialog>(hud.item("popup_dialog"))->double_game_coins = [&](bool ok) {
    doubled = ok;
  };
  platform::input::bus().dispatch("rewarded_video_event", {{"action", "playback_ended"}, {"success", true}});
  EXPECT_TRUE(doubled);
}

TEST_F(HudPopups, TheLevelUpCreditsAnOfflineRewardOnce) {
  session()["show_new_level"] = true;
  // This marks a level gained without its reward having been credited yet.
  session()["give_level_reward"] = true;
  lib_stats::set_stats_data("level", 3, true);
  const double coins = stat("coins");
  const auto reward = hli::get_level_reward(3);
  open("home_kitchen");
  frame_step(300);
  EXPECT_EQ(popup(), "new_rewards_dialog");
  EXPECT_EQ(stat("coins"), coins + reward["coins"].get<double>());
  // Erasing the key is what keeps the reward from being credited a second time when the HUD is
  // shown again below.
  EXPECT_FALSE(session().contains("give_level_reward"));
  close_popup();
  hli::new_interface({{"current_scene", "home_kitchen"}});
  frame_step(300);
  EXPECT_EQ(stat("coins"), coins + reward["coins"].get<double>());
}

TEST_F(HudPopups, TheRateDialogIsOfferedOnlyWhileAHudExists) {
  // The service is an empty function until a HUD installs it, so callers have to test it before
  // calling.
  EXPECT_FALSE(globals().services.show_rate_dialog);
  open("home_kitchen");
  ASSERT_TRUE(globals().services.show_rate_dialog);
  int answer = 0;
  // The answer arrives as a plain int, and the back key gives the same 2 that a dialog's on_close
  // receives.
  globals().services.show_rate_dialog(true, [&](int a) { answer = a; });
  EXPECT_EQ(popup(), "new_rate_dialog");
  EXPECT_TRUE(hli::onBackButtonPressed());
  EXPECT_EQ(answer, 2);
  // Taking the HUD down must also remove the service, or a later call would reach an interface
  // that no longer exists.
  hli::destroy_interface();
  EXPECT_FALSE(globals().services.show_rate_dialog);
}

}  // namespace
