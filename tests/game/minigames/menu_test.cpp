// The games menu: badges, the hospital band, entering a minigame, unlocking
// for diamonds, the sick-potion and cow wake-up paths and the back key.
#include <algorithm>
#include <set>

#include "game/display/scroll_view.hpp"
#include "platform/plugins/game_services.hpp"
#include "platform/display/stage.hpp"
#include "game/minigames/ui_parts.hpp"
#include "game/services/gamenetworks/lib_gamenetworks.hpp"
#include "game/state/lib_stats.hpp"
#include "tests/game/minigames/minigame_fixture.hpp"

namespace {
// Position of a scene's entry in the sorted menu list.
int position_of(const std::string& scene_name) {
  // Sorts a copy, so the table of records keeps its order. The stable sort leaves entries with the
  // same sort_index as the table has them, and the result counts from 1 as the button names do. An
  // unknown scene gives -1, for which no button exists.
  std::vector<minigames_def::Record> recs = minigames_def::records();
  std::stable_sort(recs.begin(), recs.end(), [](auto& a, auto& b) { return a.sort_index < b.sort_index; });
  for (std::size_t i = 0; i < recs.size(); ++i)
    if (recs[i].scene_name == scene_name) return static_cast<int>(i) + 1;
  return -1;
}
// Hospital entries have a prefix of their own but share the numbering of the one sorted list, so
// the number is an entry's place in the whole list and not within its group.
std::string button(const std::string& scene_name) {
  bool hospital = scene_name.rfind("hospital", 0) == 0;
  return (hospital ? "hospital_button_" : "scene_button_") + std::to_string(position_of(scene_name));
}
}  // namespace

namespace hli = home_lib_interface;

// The menu under the main interface, as a player reaches it from a room,
// with the interface's own dialogs.
class MenuTest : public MinigameTest {
 protected:
  // The base set-up has to come first, as the interface is put on top of what it prepares.
  void SetUp() override {
    MinigameTest::SetUp();
    with_hud();
  }
  // Brings an entry into view and presses it. The result of the tap is not checked here, so the
  // test has to look at the scene or the dialog that follows.
  void tap_entry(const std::string& scene_name) {
    auto b = h->find(button(scene_name));
    ASSERT_TRUE(b) << scene_name;
    // Scroll the entry to the middle of the screen first.
    if (auto list = std::dynamic_pointer_cast<scroll_view::ScrollView>(h->find("items_menu")))
      list->scroll_to(160 - b->parent()->y);
    // One frame lets the scrolled position take effect before the tap aims at the button.
    h->frames(1);
    h->tap(button(scene_name));
    h->advance(400);
  }
};

TEST_F(MenuTest, BadgesFollowLevelAndOwnership) {
  // Ownership is set before the menu is entered, since the badges are made along with it.
  lib_stats::set_minigame_unlock("minigame_1010");
  go("minigame_choose_menu");
  // Gives the badge's kind, or "none" when the entry has no badge at all. An empty text means a
  // badge without a kind, so the two cases stay apart.
  auto badge = [&](const std::string& s) {
    auto n = h->find("button_lock_" + std::to_string(position_of(s)));
    return n ? n->fields.value("kind", "") : std::string("none");
  };
  EXPECT_EQ(badge("minigame_2048"), "new");         // locked 1 at level 1
  EXPECT_EQ(badge("minigame_1010"), "none");        // owned
  EXPECT_EQ(badge("minigame_fish_ninja"), "locked");  // level 4
  EXPECT_EQ(badge("minigame_block_blast"), "locked");  // level 16
  EXPECT_EQ(badge("coming_soon"), "none");
  // Every hospital entry shows the potion badge while the pet is healthy.
  for (const char* s : {"hospital_tail", "hospital_stomach", "hospital_fever", "hospital_eye", "hospital_head"})
    EXPECT_TRUE(h->find("potion_icon_" + std::to_string(position_of(s)))) << s;
  EXPECT_TRUE(h->find("hospital_band"));
}

TEST_F(MenuTest, EnteringAMinigameOwnsItAndWakesThePet) {
  // Both marks are set, asleep and in bed, because entering a game has to clear the two of them.
  lib_stats::set_game_data("cat_sleeping", 1, true);
  lib_stats::set_game_data("in_bed", 1, true);
  go("minigame_choose_menu");
  tap_entry("minigame_2048");
  EXPECT_EQ(platform::scene::current_name(), "minigame_2048");
  EXPECT_TRUE(lib_stats::is_minigame_owned("minigame_2048"));
  EXPECT_EQ(lib_stats::get_game_data("cat_sleeping", true), 0);
  EXPECT_EQ(lib_stats::get_game_data("in_bed", true), 0);
  // The results' home button leads back to the menu.
  ui()->game_over();
  h->advance(1500);
  h->tap("over_home");
  h->advance(800);
  EXPECT_EQ(platform::scene::current_name(), "minigame_choose_menu");
}

TEST_F(MenuTest, ClosedEntryUnlocksForDiamondsAndStays) {
  // Enough for the price: 200 coins are 20 diamonds at ten coins each, which leaves 30.
  lib_stats::set_stats_data("diamonds", 50);
  go("minigame_choose_menu");
  tap_entry("minigame_fish_ninja");  // price 200 coins: 20 diamonds
  ASSERT_EQ(dialog_name(), "locked_dialog");
  ASSERT_TRUE(tap_dialog("price_tag"));
  h->advance(400);
  EXPECT_EQ(diamonds(), 30);
  EXPECT_TRUE(lib_stats::is_minigame_owned("minigame_fish_ninja"));
  EXPECT_EQ(last("shopping_minigame").value("shopping_item", ""), "minigame_fish_ninja");
  // The badge is still there after the purchase but hidden. The menu is not built again, so the
  // lock has to vanish on the spot.
  EXPECT_FALSE(h->find("button_lock_" + std::to_string(position_of("minigame_fish_ninja")))->isVisible);
  EXPECT_EQ(platform::scene::current_name(), "minigame_choose_menu");
  EXPECT_FALSE(dialog());
  // Buying does not start the game; it takes a second press, which now leads straight in.
  tap_entry("minigame_fish_ninja");
  EXPECT_EQ(platform::scene::current_name(), "minigame_fish_ninja");
}

TEST_F(MenuTest, TooFewDiamondsOpenTheBuyMoreDialogAndChangeNothing) {
  // Three diamonds do not cover the price of 20. The purchase must be all or nothing, so the purse
  // and the ownership are both checked.
  lib_stats::set_stats_data("diamonds", 3);
  go("minigame_choose_menu");
  tap_entry("minigame_fish_ninja");
  ASSERT_TRUE(tap_dialog("price_tag"));
  h->advance(400);
  EXPECT_EQ(diamonds(), 3);
  EXPECT_FALSE(lib_stats::is_minigame_owned("minigame_fish_ninja"));
  EXPECT_EQ(dialog_name(), "buy_more_dialog");
}

TEST_F(MenuTest, PlaceholderOpensComingSoon) {
  // Even when marked as unlocked the placeholder must not lead anywhere. It opens the locked
  // dialog without a price tag, so there is nothing to buy.
  lib_stats::set_minigame_unlock("coming_soon");
  go("minigame_choose_menu");
  tap_entry("coming_soon");
  ASSERT_EQ(dialog_name(), "locked_dialog");
  EXPECT_FALSE(dialog()->find("price_tag"));
  EXPECT_TRUE(platform::scene::current_name() == "minigame_choose_menu");
  // The back key closes the dialog and stays.
  platform::scene::current()->call("onBackButtonPressed");
  EXPECT_FALSE(dialog());
  EXPECT_EQ(platform::scene::current_name(), "minigame_choose_menu");
}

TEST_F(MenuTest, SickPotionBoughtWithCoinsLeadsToTheTreatment) {
  // No potion is in stock here, so the price tag takes coins: 100 - 20 = 80.
  lib_stats::set_stats_data("coins", 100);
  go("minigame_choose_menu");
  tap_entry("hospital_fever");
  ASSERT_EQ(dialog_name(), "video_or_coins_dialog");
  ASSERT_TRUE(tap_dialog("price_tag"));
  h->advance(300);
  EXPECT_EQ(platform::scene::current_name(), "hospital_fever");
  EXPECT_EQ(coins(), 80);
  // The potion makes the pet ill with the disease that the chosen room treats, which is what the
  // treatment scene then works on.
  Json sick = lib_stats::health_priority();
  ASSERT_TRUE(sick.is_object());
  EXPECT_EQ(sick.value("disease_id", 0), 3);
}

TEST_F(MenuTest, SickPotionOutOfCoinsOpensBuyMore) {
  lib_stats::set_stats_data("coins", 5);
  go("minigame_choose_menu");
  tap_entry("hospital_fever");
  ASSERT_TRUE(tap_dialog("price_tag"));
  h->advance(300);
  EXPECT_EQ(dialog_name(), "buy_more_dialog");
  EXPECT_EQ(coins(), 5);
  // The failed purchase must not leave the pet ill: the disease may be set after the payment has
  // gone through and not before.
  EXPECT_TRUE(lib_stats::health_priority().is_null());
  EXPECT_EQ(platform::scene::current_name(), "minigame_choose_menu");
}

TEST_F(MenuTest, OwnedPotionIsUsedAndTheCurrentDiseaseGoesStraightIn) {
  // The potion is looked up through the entry's own record, so the test holds even if the items
  // are numbered anew.
  const int potion = minigames_def::find_by_scene("hospital_eye")->potion_index;
  lib_stats::inc_food_qty(potion, 1);
  const double coins_before = coins();
  go("minigame_choose_menu");
  tap_entry("hospital_eye");
  ASSERT_TRUE(tap_dialog("price_tag"));
  h->advance(300);
  EXPECT_EQ(platform::scene::current_name(), "hospital_eye");
  // A potion in stock goes before coins: the stock falls from one to none and the purse stays as
  // it was.
  EXPECT_EQ(lib_stats::get_food_qty(potion), 0);
  EXPECT_EQ(coins(), coins_before);
  // Now sick with it: the entry has no potion badge and leads straight in.
  go("minigame_choose_menu");
  EXPECT_FALSE(h->find("potion_icon_" + std::to_string(position_of("hospital_eye"))));
  // No dialog and no second potion this time, since the stock is empty and the treatment is still
  // reached.
  tap_entry("hospital_eye");
  EXPECT_EQ(platform::scene::current_name(), "hospital_eye");
}

// The sick-potion video: watched it treats, skipped or left behind it
// grants nothing, not ready it opens the watch-video dialog's error.
TEST_F(MenuTest, SickPotionVideo) {
  settings::set("showAds", true);
  // leave means that the back key is pressed while the video runs, and rewarded is what the video
  // reports at its end. A null in clicked skips the check of the logged event.
  struct Case {
    const char* what;
    bool ready, leave, rewarded;
    const char* scene;
    const char* clicked;
  } cases[] = {
      {"watched", true, false, true, "hospital_stomach", "video watched"},
      {"skipped", true, false, false, "minigame_choose_menu", "video skipped"},
      {"left before its end", true, true, true, "home_kitchen", nullptr},
      {"not ready", false, false, false, "minigame_choose_menu", "error - no fill"},
  };
  // An empty scene takes the place of the room, and the room is stored as the pet's current one so
  // that the back key leads there.
  platform::scene::register_scene("home_kitchen", [] { return std::make_shared<platform::scene::Scene>(); });
  lib_stats::set_game_data("room", "home_kitchen", true);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The watched case leaves the pet ill, and with that illness the entry would lead straight in
    // without the dialog. Clearing it and the ads state gives each case the same start.
    lib_stats::set_disease(nullptr);
    lib_ads::reset();
    lib_ads::test_switch::ready_video(true);
    go("minigame_choose_menu");
    tap_entry("hospital_stomach");
    ASSERT_TRUE(dialog() && dialog()->find("video_tag"));
    // The video is taken away after the dialog has opened. The button is therefore still on show,
    // and the press on it finds nothing to play.
    if (!c.ready) lib_ads::test_switch::ready_video(false);
    // Emptied just before the press, so the event read below belongs to this case and not to an
    // earlier one.
    analytics.clear();
    ASSERT_TRUE(tap_dialog("video_tag"));
    h->advance(300);
    if (c.ready) {
      if (c.leave) {
        platform::scene::current()->call("onBackButtonPressed");
        h->advance(300);
      }
      // In the case that was left early the video still ends with a reward, but by then the room
      // is on screen. The late answer must neither treat the pet nor change the scene.
      lib_ads::test_switch::end_video(c.rewarded);
      h->advance(300);
    }
    EXPECT_EQ(platform::scene::current_name(), c.scene);
    // Treated and in the treatment scene have to go together: in the other three cases the pet
    // must stay healthy.
    const bool treated = std::string(c.scene) == "hospital_stomach";
    EXPECT_EQ(lib_stats::health_priority().is_object(), treated);
    if (c.clicked) { EXPECT_EQ(last("rewarded_video_sick_potion").value("log_video_dialog_event_clicked", ""), c.clicked) << Json(analytics).dump(); }
    if (!c.ready) { EXPECT_EQ(dialog_name(), "watch_video_dialog"); }
  }
}

TEST_F(MenuTest, ASickPetDrinksTheHealingPotionBeforeAMinigame) {
  lib_stats::set_game_data("sick", "fever", true);
  // One healing potion in stock, so the dialog's price tag takes it from there, and the count back
  // at 0 proves it.
  lib_stats::inc_food_qty(52, 1);
  go("minigame_choose_menu");
  tap_entry("minigame_2048");
  ASSERT_EQ(dialog_name(), "video_or_coins_dialog");
  EXPECT_EQ(platform::scene::current_name(), "minigame_choose_menu");
  ASSERT_TRUE(tap_dialog("price_tag"));
  // After the cure the menu goes on to the game that was pressed, without a second tap, and marks
  // it as owned just like a direct entry.
  h->advance(400);
  EXPECT_EQ(platform::scene::current_name(), "minigame_2048");
  EXPECT_EQ(lib_stats::get_food_qty(52), 0);
  EXPECT_TRUE(lib_stats::is_minigame_owned("minigame_2048"));
}

// The wake-up dialog takes the diamonds itself and answers with the pressed
// button; the menu wakes the cow and enters milking, or plays the video.
class CowWakeUp : public MenuTest {
 protected:
  hli::DialogCallback answer;
  Json params;
  void SetUp() override {
    MenuTest::SetUp();
    // Takes the place of the real wake-up dialog. It keeps the callback and shows a plain dialog,
    // so nothing is answered until the test does so.
    hli::register_dialog("new_grow_timer_dialog", [this](const hli::DialogArgs& a) {
      answer = a.callback;
      params = a.args.is_array() && !a.args.empty() ? a.args[0] : Json();
      return hli::new_stand_in_dialog("grow_timer");
    });
    lib_stats::set_stats_data("level", 5);
    // The value is a time, not a flag: the cow sleeps until one hour from now, so it cannot wake
    // by itself during the test.
    lib_stats::set_game_data("cow_sleep", globals().now_seconds() + 3600, true);
  }
  void TearDown() override {
    // The registered function holds a pointer to this test, so it has to go before the test object
    // does.
    hli::register_dialog("new_grow_timer_dialog", nullptr);
    MenuTest::TearDown();
  }
};

TEST_F(CowWakeUp, PaidInTheDialogWakesTheCowAndEntersMilking) {
  go("minigame_choose_menu");
  tap_entry("minigame_milking");
  ASSERT_TRUE(answer);
  EXPECT_EQ(params.value("dialog_type", ""), "milk");
  EXPECT_EQ(params.value("item_index", 0), 27);
  EXPECT_EQ(params.value("can_pay_with_video", true), false);  // ads are off in this build
  // Tells the menu that the diamonds are already paid. No diamonds are set or checked here,
  // because taking them is the dialog's part.
  answer({{"target", {{"currency", "diamonds"}}}});
  h->advance(300);
  // Waking removes the stored time altogether, so the field reads as null and not as 0.
  EXPECT_TRUE(lib_stats::get_game_data("cow_sleep", true).is_null());
  EXPECT_EQ(platform::scene::current_name(), "minigame_milking");
  EXPECT_FALSE(lib_stats::is_minigame_owned("minigame_milking"));
}

TEST_F(CowWakeUp, AWatchedVideoWakesTheCowAndASkippedOneDoesNot) {
  settings::set("showAds", true);
  // The skipped video comes first and leaves the cow asleep for the second round. The other way
  // round, the cow would already be awake and the dialog would not be needed.
  for (bool watched : {false, true}) {
    SCOPED_TRACE(watched);
    lib_ads::test_switch::ready_video(true);
    go("minigame_choose_menu");
    tap_entry("minigame_milking");
    ASSERT_TRUE(answer);
    answer({{"target", {{"currency", "video"}}}});
    h->advance(100);
    lib_ads::test_switch::end_video(watched);
    h->advance(300);
    EXPECT_EQ(lib_stats::get_game_data("cow_sleep", true).is_null(), watched);
    EXPECT_EQ(platform::scene::current_name(), watched ? "minigame_milking" : "minigame_choose_menu");
    // Forgets the old callback, so the check in the next round proves that the dialog was opened
    // again.
    answer = nullptr;
  }
}

TEST_F(MenuTest, AchievementsScreenHidesTheTopBar) {
  go("minigame_choose_menu");
  auto bar = h->find("menu_home_button");
  platform::input::bus().dispatch("achievements_display_event", {{"phase", "show"}});
  // The button sits two groups deep, and it is the outer group, the whole bar, that the event
  // hides and shows.
  EXPECT_FALSE(bar->parent()->parent()->isVisible);
  platform::input::bus().dispatch("achievements_display_event", {{"phase", "hide"}});
  EXPECT_TRUE(bar->parent()->parent()->isVisible);
}

TEST_F(MenuTest, BackKeyLeavesForTheRoom) {
  platform::scene::register_scene("home_kitchen", [] { return std::make_shared<platform::scene::Scene>(); });
  // The back key reads the stored room to know where to go, so the room has to exist as a scene
  // and be set before the press.
  lib_stats::set_game_data("room", "home_kitchen", true);
  go("minigame_choose_menu");
  platform::scene::current()->call("onBackButtonPressed");
  h->advance(300);
  EXPECT_EQ(platform::scene::current_name(), "home_kitchen");
  // Leaves a mark for the room that the player comes from the games.
  EXPECT_TRUE(lib_stats::store().return_from_minigame);
}

TEST_F(MenuTest, ADragOnAnEntryScrollsTheList) {
  go("minigame_choose_menu");
  auto list = h->find("items_menu");
  ASSERT_TRUE(list);
  // The list's second child is the part that moves; the list itself stays in place.
  auto content = list->children()[1];
  const float y0 = content->y;
  h->drag(button("minigame_shuffle"), 0, -80, 8);
  // The finger goes up by 80, but a move of more than 40 is enough, which leaves room for the part
  // of the drag that is used up before scrolling starts. The press on the entry must be dropped,
  // so the scene stays.
  EXPECT_LT(content->y, y0 - 40);
  EXPECT_EQ(platform::scene::current_name(), "minigame_choose_menu");
  h->drag(button("minigame_shuffle"), 0, 900, 8);
  EXPECT_FLOAT_EQ(content->y, y0);  // no bounce past the top
}

TEST_F(MenuTest, MoreGamesButtonNarrowsTheGridOnAFourByThreeScreen) {
  settings::set("showAds", true);
  // The size is changed before the menu is entered, because the columns are laid out when it is
  // built.
  platform::display::stage().resize(640, 480);
  go("minigame_choose_menu");
  ASSERT_TRUE(h->find("more_games_button"));
  std::set<float> xs, ys;
  // Collects the distinct columns and rows of the regular entries. 60 is just an upper limit:
  // numbers without such a button are skipped, and hospital entries go by another name. The sets
  // are sorted, so begin() is the first column and rbegin() the last row.
  for (int p = 1; p <= 60; ++p)
    if (auto b = h->find("scene_button_" + std::to_string(p))) {
      xs.insert(b->parent()->x);
      ys.insert(b->parent()->y);
    }
  EXPECT_EQ(xs.size(), 5u);
  const auto& m = platform::display::stage().metrics();
  // The first column still starts at the screen centre minus 190.
  EXPECT_FLOAT_EQ(*xs.begin() + m.screenOriginX, m.contentWidth / 2 - 190);
  // The heading sits 66 below the last regular row.
  EXPECT_FLOAT_EQ(h->find("hospital_heading")->y, *ys.rbegin() + 66);
}

TEST_F(MenuTest, EntryWithoutItsNameTextShowsItsInternalName) {
  // A missing text must not leave the button blank or stop the menu. The entry falls back to its
  // scene name, and the log says which text was not found.
  globals().curr_lang["minigame_names"].erase("11");  // 2048's name
  go("minigame_choose_menu");
  auto label = std::dynamic_pointer_cast<platform::bmfont::BitmapText>(
      h->find("scene_text_" + std::to_string(position_of("minigame_2048"))));
  ASSERT_TRUE(label);
  EXPECT_EQ(label->text(), "minigame_2048");
  EXPECT_TRUE(platform::log::contains("no name text minigame_names[11] for minigame_2048"));
}

// On a build with game services: signed out only the sign-in button shows
// and a press starts a sign-in; connected the leaderboards and achievements
// buttons open the service's lists; on-device services have no leaderboards.
TEST_F(MenuTest, GameServicesButtonsFollowTheConnection) {
  // All these switches have to be set before load(), and the old connection and plugins are
  // cleared first, so that the service starts signed out.
  startup_globals().gamenetworks = true;
  settings::set("game_services_enabled", true);
  settings::set("is_gpgs_platform", true);
  settings::set("kestroEnterprise", true);
  globals().is_simulator = [] { return false; };
  lib_gamenetworks::reset();
  platform::plugins::reset_game_service_plugins();
  lib_gamenetworks::load();
  h->advance(150);
  platform::scene::register_scene("home_kitchen", [] { return std::make_shared<platform::scene::Scene>(); });
  // Goes by way of the room so that the menu is built again; its buttons then follow the new state
  // of the connection.
  auto reenter = [&] {
    go("home_kitchen");
    go("minigame_choose_menu");
  };
  // Counts a missing button and a hidden one alike as not shown.
  auto shown = [&](const char* n) {
    auto b = h->find(n);
    return b && b->isVisible;
  };
  auto asked = [](const std::string& call) {
    const auto& c = lib_gamenetworks::calls();
    return std::find(c.begin(), c.end(), call) != c.end();
  };
  go("minigame_choose_menu");
  EXPECT_TRUE(shown("button_signin"));
  EXPECT_FALSE(shown("button_leaderboards"));
  EXPECT_FALSE(shown("button_achievements"));
  // The fallback is true, so the check fails if the menu did not write the field at all.
  EXPECT_EQ(globals().session.value("gpgs", true), false);
  h->tap("button_signin");
  h->advance(300);
  EXPECT_TRUE(asked("user_signin"));
  // The stand-in service refuses it: the menu reads the connection again.
  EXPECT_EQ(globals().session.value("gpgs", true), false);
  EXPECT_TRUE(shown("button_signin"));

  platform::plugins::gpgs().config.sign_in = "success";
  lib_gamenetworks::signin();
  bool signed_in_event = false;
  // The listener notes the event and returns false. It points at a local variable, so it is
  // removed as soon as the menu is back.
  auto id = platform::input::bus().add("gameServicesEvent", [&](const Json&) { return signed_in_event = true, false; });
  reenter();
  platform::input::bus().remove(id);
  EXPECT_TRUE(signed_in_event);
  EXPECT_FALSE(shown("button_signin"));
  h->tap("button_leaderboards");
  h->advance(300);
  h->tap("button_achievements");
  h->advance(300);
  EXPECT_TRUE(asked("show_leaderboards"));
  EXPECT_TRUE(asked("show_achievements"));

  settings::set("local_game_services", true);
  reenter();
  // With on-device services the leaderboards button is not made at all, rather than hidden, and
  // the achievements button moves to the place of the sign-in button.
  EXPECT_FALSE(h->find("button_leaderboards"));
  EXPECT_FLOAT_EQ(h->find("button_achievements")->x, h->find("button_signin")->x);
  // The switch and the plugins are global and outlive this test, so they are put back for the
  // tests that follow.
  startup_globals().gamenetworks = false;
  lib_gamenetworks::reset();
  platform::plugins::reset_game_service_plugins();
}
