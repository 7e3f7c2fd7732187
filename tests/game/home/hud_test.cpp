// The in-room HUD: the shared helpers, the guard, the dispatch between
// rooms, and the module's back key and text lookup.
#include <algorithm>
#include <cmath>
#include <fstream>
#include <set>

#include <gtest/gtest.h>

#include "game/core/constants.hpp"
#include "game/core/globals.hpp"
#include "game/core/languages.hpp"
#include "game/core/utils.hpp"
#include "game/character/lib_character.hpp"
#include "game/home/interface/interface_module.hpp"
#include "game/state/lib_daily_challenge.hpp"
#include "game/state/lib_stats.hpp"
#include "game/ui/rent_countdown.hpp"
#include "game/home/interface/popups.hpp"
#include "game/home/interface/shop_menu.hpp"
#include "game/home/interface/widgets.hpp"
#include "game/lib_ads/lib_ads.hpp"
#include "game/lib_ads/lib_ads_v2.hpp"
#include "game/services/gamenetworks/lib_gamenetworks.hpp"
#include "game/services/lib_notification.hpp"
#include "game/core/startup_globals.hpp"
#include "platform/fs/fs.hpp"
#include "platform/log/log.hpp"
#include "platform/native/native.hpp"
#include "tests/game/home/hud_fixture.hpp"

namespace hli = home_lib_interface;
namespace scene = platform::scene;

namespace {

// The product is rounded up: 99 * 1.5 = 148.5 gives 149, and the text "0.5" counts as a number and
// gives 50. A factor of 1 still rounds 9.2 up to 10. A negative, wordy or table factor leaves the
// price at 99, and a missing price is 0.
TEST_F(Hud, PriceFactorsRoundUpAndIgnoreBadEntries) {
  struct Case {
    scene::Json factor;
    scene::Json price;
    double expected;
  } cases[] = {{1.5, 99, 149}, {"0.5", 99, 50}, {-1, 99, 99}, {1.5, nullptr, 0}, {1, 9.2, 10}, {"lots", 99, 99},
               {scene::Json::object(), 99, 99}};
  for (const auto& c : cases) {
    globals().mirtal_settings["price_factors"] = {{"clothes", c.factor}};
    EXPECT_EQ(hli::calculate_item_price("clothes", c.price), c.expected) << c.factor.dump();
  }
  // Emptied so that the line found below can only come from the call with the bad table.
  platform::log::clear();
  globals().mirtal_settings["price_factors"] = "double";
  EXPECT_EQ(hli::calculate_item_price("clothes", 99), 99);
  EXPECT_TRUE(platform::log::contains("price_factors is not a table"));
}

// The more coins, the cheaper the diamond: 100 coins at 6 diamonds are about 17 coins each, 1000
// at 40 are 25 each and 50000 at 910 are about 55 each. The result never drops to nothing in the
// table: 0 coins still cost 1 diamond.
TEST_F(Hud, DiamondPricesFollowTheirSteps) {
  const std::pair<double, int> table[] = {{5, 1}, {100, 6}, {250, 15}, {1000, 40}, {5000, 140}, {50000, 910}, {0, 1}};
  for (const auto& [coins, diamonds] : table) EXPECT_EQ(hli::diamond_price(coins), diamonds) << coins;
}

TEST_F(Hud, ThousandsAreGroupedInTheLeadingNumberOnly) {
  EXPECT_EQ(hli::group_thousands("999"), "999");
  EXPECT_EQ(hli::group_thousands("1000"), "1 000");
  EXPECT_EQ(hli::group_thousands("1234567"), "1 234 567");
  // The sign is kept outside the grouping, and the second number stays whole because it is not at
  // the start of the text.
  EXPECT_EQ(hli::group_thousands("-12345 coins 12345"), "-12 345 coins 12345");
}

// Spanish writes a four-digit number whole and groups only longer ones; the
// amount's sign and what follows it are kept either way.
TEST_F(Hud, SpanishKeepsFourDigitsWhole) {
  // The grouping reads the current language at each call, so changing curr_lang is enough to
  // switch the rule within one test.
  globals().curr_lang = languages::load_texts_for(3);
  const std::pair<const char*, const char*> table[] = {
      {"999", "999"}, {"1000", "1000"}, {"-4321", "-4321"}, {"1000 x", "1000 x"},
      {"12345", "12 345"}, {"1234567", "1 234 567"}, {"-12345 coins 12345", "-12 345 coins 12345"}};
  for (const auto& [given, shown] : table) EXPECT_EQ(hli::group_thousands(given), shown) << given;
  globals().curr_lang = languages::load_texts_for(2);
  EXPECT_EQ(hli::group_thousands("1000"), "1 000") << "German groups four digits";
}

// A setting can only close the gate with a valid level above the player's: 6 against level 5 does.
// No key, an unknown key, a word and a negative number all leave videos enabled, and the word is
// also reported.
TEST_F(Hud, VideoLevelGateReadsItsSettingCarefully) {
  lib_stats::set_stats_data("level", 5, true);
  EXPECT_TRUE(hli::is_rewarded_video_level_enabled(std::nullopt));
  globals().mirtal_settings["rewarded_video_params"] = {{"gift_level", 6}, {"odd", "much"}, {"neg", -3}};
  EXPECT_FALSE(hli::is_rewarded_video_level_enabled("gift_level"));
  EXPECT_TRUE(hli::is_rewarded_video_level_enabled("missing"));
  platform::log::clear();
  EXPECT_TRUE(hli::is_rewarded_video_level_enabled("odd"));
  EXPECT_TRUE(hli::is_rewarded_video_level_enabled("neg"));
  EXPECT_TRUE(platform::log::contains("rewarded_video_params.odd is not a level"));
}

// The lock shown on an item follows the remote settings; a flag given as a
// number or a text counts as set, and a key of no icon falls back.
TEST_F(Hud, LockedIconsFollowTheirSettings) {
  // The kind "video" keeps its own icon even when locked_icon is "cart"; it takes the lock's icon
  // only when video_use_locked is set. "star" names no icon, so the video kind falls back to
  // "video" and the plain lock to "lock".
  struct Case {
    scene::Json params;
    const char* kind;
    const char* icon;
  } cases[] = {
      {nullptr, "", "lock"},
      {nullptr, "video", "video"},
      {{{"locked_icon", "cart"}}, "", "cart"},
      {{{"locked_icon", "cart"}}, "video", "video"},
      {{{"locked_icon", "key"}, {"video_use_locked", true}}, "video", "key"},
      {{{"locked_icon", "key"}, {"video_use_locked", 1}}, "video", "key"},
      {{{"locked_icon", "key"}, {"video_use_locked", "yes"}}, "video", "key"},
      {{{"locked_icon", "key"}, {"video_use_locked", false}}, "video", "video"},
      {{{"video_icon", "cart"}}, "video", "cart"},
      {{{"video_icon", "star"}, {"locked_icon", "star"}}, "video", "video"},
      {{{"video_icon", "star"}, {"locked_icon", "star"}}, "", "lock"},
  };
  for (const auto& c : cases) {
    // A null row removes the setting altogether, so the row before it cannot leave its icon
    // behind.
    if (c.params.is_null()) globals().mirtal_settings.erase("locked_icon_params");
    else globals().mirtal_settings["locked_icon_params"] = c.params;
    auto icon = hli::get_locked_icon(c.kind);
    ASSERT_TRUE(icon);
    EXPECT_EQ(icon->fields["icon"], c.icon) << c.params.dump() << " " << c.kind;
    // Each icon is taken off the display before the next row makes its own.
    icon->remove_self();
  }
}

// The debug lines show whole numbers as the player reads them, without a fraction.
TEST_F(Hud, DebugLinesShowWholeNumbers) {
  // Debug is turned on before the calls, because the lines are written while they run.
  globals().mirtal_settings["debug"] = true;
  lib_stats::set_stats_data("level", 5, true);
  globals().mirtal_settings["rewarded_video_params"] = {{"gift_level", 6}, {"shop_items_level", 2}};
  globals().mirtal_settings["price_factors"] = {{"clothes", 1.5}};
  platform::log::clear();
  // The second argument only names the place that asked. It shows up in the line after the
  // setting's key, while the call below without it logs the key alone.
  hli::is_rewarded_video_level_enabled("gift_level", "gift");
  hli::is_rewarded_video_level_enabled("shop_items_level");
  hli::calculate_item_price("clothes", 99);
  EXPECT_TRUE(platform::log::contains("WARNING: Rewarded video disabled (gift_level - gift) player level: 5/6"));
  EXPECT_TRUE(platform::log::contains("DEBUG: Rewarded video enabled (shop_items_level) player level: 5/2"));
  // 99 * 1.5 is 148.5, and the line shows the rounded price that the caller gets, not the product.
  EXPECT_TRUE(platform::log::contains("DEBUG: calculate_price for clothes from 99 to 149"));
}

TEST_F(Hud, TextsFallBackAndFillOnlyPlaceholdersWithArguments) {
  // A small table replaces the language, with one plain entry and one list, so no shipped text can
  // change the results.
  globals().curr_lang = {{"intf_unlocks_at", {{"text", "Unlocks at level %d (%s)"}}},
                         {"list", {{{"text", "one"}}, {{"text", "two"}}}}};
  EXPECT_EQ(hli::get_text("intf_unlocks_at", std::nullopt, std::nullopt, {12, "soon"}), "Unlocks at level 12 (soon)");
  // A placeholder without an argument is left as it is written.
  EXPECT_EQ(hli::get_text("intf_unlocks_at", std::nullopt, std::nullopt, {12}), "Unlocks at level 12 (%s)");
  // With no arguments at all the text is passed through as it stands.
  EXPECT_EQ(hli::get_text("intf_unlocks_at"), "Unlocks at level %d (%s)");
  // Numbered placeholders take their own argument, in the language's order;
  // one past the arguments, or numbered 0, stays as written.
  globals().curr_lang["turned"] = {{"text", "%2$d, %1$s, %3$s, %0$s, 100%%"}};
  // The turned order puts argument 2, the 4, before argument 1. The doubled percent sign becomes a
  // single one.
  EXPECT_EQ(hli::get_text("turned", std::nullopt, std::nullopt, {"word", 4}), "4, word, %3$s, %0$s, 100%");
  // The index counts from 1, so 2 is the second entry. An index past the end gives the default,
  // and a missing key without a default gives the key with its index, which makes the gap visible
  // on screen.
  EXPECT_EQ(hli::get_text("list", 2), "two");
  EXPECT_EQ(hli::get_text("list", 7, "none"), "none");
  EXPECT_EQ(hli::get_text("missing", 3), "missing[3]");
  EXPECT_EQ(hli::get_text("", std::nullopt, "plain"), "plain");
  // No key and no default is the empty text, not a missing translation.
  platform::log::clear();
  EXPECT_EQ(hli::get_text(""), "");
  EXPECT_FALSE(platform::log::contains("missing translation"));
}

// The HUD is one object for the whole run of rooms. A second new_interface moves it to the new
// scene, takes away the touch blocker and enables it, so references held by callers stay valid.
TEST_F(Hud, NewInterfaceBuildsOnceAndEnablesAgain) {
  auto& hud = open("home_kitchen");
  // The address is kept to prove that the later call returns to the same object and does not build
  // another.
  auto* first = &hud;
  EXPECT_TRUE(hud.is_enabled);
  EXPECT_EQ(hli::flags().current_scene, "home_kitchen");
  hud.enable(false);
  EXPECT_TRUE(hud.has_item("block_touch_rect"));
  hli::new_interface({{"current_scene", "home_bedroom"}});
  EXPECT_EQ(hli::module().main_interface.get(), first);
  EXPECT_TRUE(first->is_enabled);
  EXPECT_FALSE(first->has_item("block_touch_rect"));
  EXPECT_EQ(hli::flags().current_scene, "home_bedroom");
}

// The first HUD of a run signs in to game services when no special popup
// waits, and a start through a launch link opens none.
TEST_F(Hud, TheFirstHudSignsInAlsoAfterALaunchLinkChoseTheScene) {
  for (bool link : {false, true}) {
    // The HUD of the pass before is destroyed, since only a first HUD signs in.
    hli::destroy_interface();
    // The order matters: the old state and its call list are cleared first, then the service is
    // switched on and loaded, and only then does the session allow it.
    lib_gamenetworks::reset();
    startup_globals().gamenetworks = true;
    lib_gamenetworks::load();
    globals().session["gpgs"] = true;
    lib_stats::store().deeplink_scene_mode = link;
    open(link ? "home_kitchen" : "home_bedroom");
    const auto& calls = lib_gamenetworks::calls();
    // Counted exactly, so a second sign-in fails the test just as a missing one does.
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "signin"), 1) << "link " << link;
    // The mode is spent by the first HUD; left set, it would still mark later scenes as chosen by
    // the link.
    EXPECT_FALSE(lib_stats::store().deeplink_scene_mode);
  }
  lib_gamenetworks::reset();
  startup_globals().gamenetworks = false;
}

// Two different answers to a tap that does nothing. False means the HUD is locked and refused it.
// True means the tap was taken and dropped, because a popup is about to open, and the HUD stays
// enabled.
TEST_F(Hud, TheGuardRefusesWhileLockedAndSwallowsDuringPopups) {
  auto& hud = open("home_kitchen");
  hud.enable(false);
  EXPECT_FALSE(hud.button_handler({{"target", {{"name", "button_next"}}}}));
  hud.enable(true);
  hud.add_timer("popup_delay", 250, [](platform::anim::TimerEvent&) {});
  EXPECT_TRUE(hud.button_handler({{"target", {{"name", "button_next"}}}}));
  EXPECT_TRUE(hud.is_enabled);
  // 300 ms outlast the 250 ms timer, so the next check depends on wait_for_popup alone.
  frame_step(300);
  hud.wait_for_popup = true;
  EXPECT_TRUE(hud.button_handler({{"target", {{"name", "button_next"}}}}));
  EXPECT_TRUE(hud.is_enabled);
  EXPECT_EQ(scene::current_name(), "home_kitchen");
  hud.wait_for_popup = false;
  // A plain record is dispatched on a later frame, without bounce.
  EXPECT_TRUE(hud.button_handler({{"target", {{"name", "button_next"}}}}));
  // The HUD locks itself as soon as it takes the tap, so a second tap cannot start another move
  // before the first one is carried out.
  EXPECT_FALSE(hud.is_enabled);
  EXPECT_EQ(scene::current_name(), "home_kitchen");
  frame_step(400);
  EXPECT_EQ(scene::current_name(), "home_livingroom");
  EXPECT_TRUE(hud.is_enabled);
}

// The order is a ring: from home_zorarerar one arrow leads to the bathroom and the other to the
// art room. On a visit both of these places are skipped, so bedroom and bathroom are neighbours in
// either direction.
TEST_F(Hud, ArrowsWalkTheRoomOrderAtHomeAndOnAVisit) {
  struct Case {
    const char* from;
    bool visit;
    const char* button;
    const char* to;
  } cases[] = {{"home_zorarerar", false, "button_next", "home_bathroom"},
               {"home_zorarerar", false, "button_prev", "home_art_room"},
               {"home_bathroom", false, "button_prev", "home_zorarerar"},
               {"home_bedroom", true, "button_next", "home_bathroom"},
               {"home_bathroom", true, "button_prev", "home_bedroom"},
               {"home_kitchen", false, "button_next", "home_livingroom"}};
  for (const auto& c : cases) {
    // Set before the room opens, so the HUD is already in the visit when the arrow is pressed.
    lib_stats::store().friend_mode = c.visit;
    open(c.from);
    press(c.button);
    EXPECT_EQ(scene::current_name(), c.to) << c.from << " " << c.button;
    EXPECT_EQ(hli::flags().current_scene, c.to);
    // The direction goes with the arrow, not with the place in the order, so it also holds where
    // the ring closes.
    EXPECT_EQ(hli::flags().scene_direction, std::string(c.button) == "button_next" ? 1 : -1);
  }
  // With the switch off a friend's art room and town map are on the way too.
  constants::table();
  // Only this switch differs from the bedroom row above, where the same arrow led straight to the
  // bathroom.
  globals().constants["zorarerar_enabled"] = false;
  lib_stats::store().friend_mode = true;
  open("home_bedroom");
  press("button_next");
  EXPECT_EQ(scene::current_name(), "home_art_room");
  press("button_next");
  EXPECT_EQ(scene::current_name(), "home_zorarerar");
  // The visit is ended by hand, since the stats store is shared and no close button was pressed
  // here.
  lib_stats::store().friend_mode = false;
}

// A press on the gauge of the room already shown must still hand the HUD back enabled. The second
// press shows that the same button does travel when it names another room.
TEST_F(Hud, TheGaugeOfTheShownRoomChangesNothing) {
  auto& hud = open("home_kitchen");
  press("status_button", {{"scene_name", "home_kitchen"}});
  EXPECT_EQ(scene::current_name(), "home_kitchen");
  EXPECT_TRUE(hud.is_enabled);
  press("status_button", {{"scene_name", "home_bedroom"}});
  EXPECT_EQ(scene::current_name(), "home_bedroom");
}

TEST_F(Hud, TheActiveTimeGoesIntoTheCallersOwnLogParameters) {
  open("home_kitchen");
  // A reference to the shared function, with a copy kept beside it to put back at the end.
  auto& at = globals().utils.get_active_time;
  const auto kept = at;
  // Only minutes give 42, so a request in another unit would show up as 0.
  at = [](std::string_view unit) { return unit == "minutes" ? 42.0 : 0.0; };
  record("analytics_event");
  scene::Json event = {{"target",
                        {{"name", "status_button"},
                         {"scene_name", "home_kitchen"},
                         {"log_event_name", "gauge_click"},
                         {"log_event_params", {{"from", "gauge"}}}}}};
  // The handler is called directly with a named record, because it writes into that record and the
  // test reads it afterwards. The scene is the one already shown, so no move interferes.
  hli::module().main_interface->_button_handler(event);
  EXPECT_EQ(event["target"]["log_event_params"], (scene::Json{{"from", "gauge"}, {"total_active_time", 42}}));
  // A target without parameters gets a table of its own.
  scene::Json bare = {{"target", {{"name", "status_button"}, {"scene_name", "home_kitchen"}, {"log_event_name", "tap"}}}};
  hli::module().main_interface->_button_handler(bare);
  EXPECT_EQ(bare["target"]["log_event_params"], (scene::Json{{"total_active_time", 42}}));
  int sent = 0;
  // An event counts only if it has both the right name and the added time, so the time must be in
  // the parameters before the event is sent.
  for (auto& e : heard["analytics_event"])
    sent += e.value("log_name", "") == "gauge_click" && e["log_params"].value("total_active_time", 0) == 42;
  EXPECT_EQ(sent, 1);
  at = kept;
}

// A move that the scene side turns down must be undone as a whole: the scene flag stays on the
// kitchen, the HUD is enabled and the touch blocker is gone. With any of these left over the
// player could not go on.
TEST_F(Hud, ARefusedSceneChangeLeavesTheHudUsable) {
  auto& hud = open("home_kitchen");
  platform::log::clear();
  press("button_games", {{"game_name", "no_such_game"}});
  EXPECT_EQ(scene::current_name(), "home_kitchen");
  EXPECT_EQ(hli::flags().current_scene, "home_kitchen");
  EXPECT_TRUE(hud.is_enabled);
  EXPECT_FALSE(hud.has_item("block_touch_rect"));
  EXPECT_TRUE(platform::log::contains("refused"));
}

TEST_F(Hud, GamesAndWorldButtonsLeaveTheRoom) {
  auto& hud = open("home_bathroom");
  press("button_world");
  EXPECT_EQ(scene::current_name(), "home_zorarerar");
  EXPECT_EQ(hli::flags().scene_direction, -1);
  // The buttons change places in a later frame, not during the press.
  frame_step(100);
  // On the town map the world button gives way to the one that leads home.
  EXPECT_TRUE(hud.item("button_world_home")->isVisible);
  EXPECT_FALSE(hud.item("button_world")->isVisible);
  press("button_world");  // already on the town map
  EXPECT_EQ(scene::current_name(), "home_zorarerar");
  EXPECT_TRUE(hud.is_enabled);
  press("button_games");
  EXPECT_EQ(scene::current_name(), "minigame_choose_menu");
  // The games menu keeps the HUD but shows only part of it: the currency stays and the room's
  // other buttons go.
  EXPECT_FALSE(hud.layer("other")->isVisible);
  EXPECT_TRUE(hud.layer("currency")->isVisible);
}

TEST_F(Hud, BackKeyClosesTheShopThenAsksToQuit) {
  auto& hud = open("home_kitchen");
  press("button_buy", {{"which", "food"}});
  EXPECT_EQ(scene::overlay_name(), "shop_food");
  EXPECT_TRUE(hli::flags().shop_mode);
  // The item keeps its key while its name field changes, and the name is what the dispatch goes
  // by. The same button therefore closes the shop it opened.
  EXPECT_EQ(hud.item("button_shop")->fields["name"], "button_close");
  EXPECT_TRUE(hli::onBackButtonPressed());
  // Closing runs over several frames, so the flags and layers are read only after it.
  frame_step(400);
  EXPECT_FALSE(hli::flags().shop_mode);
  EXPECT_EQ(hud.item("button_shop")->fields["name"], "button_buy");
  EXPECT_TRUE(hud.layer("status")->isVisible);
  // Nothing open: the back key asks whether to quit; a scene that leaves by
  // itself gets false.
  EXPECT_FALSE(hli::onBackButtonPressed(true));
  EXPECT_TRUE(platform::native::pending_alerts().empty());
  EXPECT_TRUE(hli::onBackButtonPressed());
  frame_step(100);
  ASSERT_EQ(platform::native::pending_alerts().size(), 1u);
  // The question alone does not lock the HUD, so the player can go on after declining.
  EXPECT_TRUE(hud.is_enabled);
  // A disabled HUD swallows the key for rooms.
  hud.enable(false);
  EXPECT_TRUE(hli::onBackButtonPressed());
  EXPECT_FALSE(hli::onBackButtonPressed(true));
}

// The settings lie over the room as an overlay, so closing them empties the overlay name and
// brings back the status layer without a scene change.
TEST_F(Hud, SettingsOpenAndShut) {
  auto& hud = open("home_livingroom");
  press("button_settings");
  EXPECT_EQ(scene::overlay_name(), "scene_settings");
  EXPECT_FALSE(hud.layer("status")->isVisible);
  press("button_close");
  EXPECT_EQ(scene::overlay_name(), "");
  EXPECT_TRUE(hud.layer("status")->isVisible);
  EXPECT_TRUE(hud.is_enabled);
}

TEST_F(Hud, AFriendVisitGoesToAFriendsRoomAndBack) {
  // The stored room is the one the visit returns to at its end.
  lib_stats::set_game_data("room", "home_kitchen", true);
  auto& hud = open("home_kitchen");
  press("button_friend");
  EXPECT_TRUE(lib_stats::store().friend_mode);
  const std::string visited = scene::current_name();
  // Which friend's room opens is not fixed, so any of the three is accepted. The player's own
  // kitchen is not among them, which proves that the visit moved.
  EXPECT_TRUE(visited == "home_bathroom" || visited == "home_livingroom" || visited == "home_bedroom") << visited;
  frame_step(100);
  EXPECT_TRUE(hud.layer("visit_friend")->isVisible);
  EXPECT_TRUE(hud.has_item("button_next_friend"));
  press("button_close");
  // The home menu is hidden until the visit has really ended, while friend_mode still holds.
  EXPECT_FALSE(hud.layer("home_menu")->isVisible);
  EXPECT_TRUE(lib_stats::store().friend_mode);  // the visit ends 1500 ms later
  frame_step(1600);
  EXPECT_FALSE(lib_stats::store().friend_mode);
  EXPECT_EQ(scene::current_name(), "home_kitchen");
  EXPECT_EQ(hli::flags().current_scene, "home_kitchen");
  EXPECT_FALSE(hud.has_item("button_next_friend"));
}

// A tired pet visits only after the potion; the visit then starts once, on
// its own: the press is not dispatched again (its analytics, the scene's hook
// and the HUD's epilogue ran with the press).
TEST_F(Hud, AVisitWaitingForThePotionStartsOnceWhenThePotionIsTaken) {
  hli::DialogCallback pay;
  hli::register_dialog("new_video_or_coins_dialog", [&pay](const hli::DialogArgs& a) {
    pay = a.callback;
    return hli::new_stand_in_dialog("offer");
  });
  lib_stats::set_game_data("room", "home_kitchen", true);
  auto& hud = open("home_kitchen");
  int hooked = 0;
  scene::current()->functions["on_interface_event"] = [&hooked](const scene::Json& event) {
    // The hook may get something other than a record, and value() throws on that, so the type is
    // asked first.
    hooked += event.is_object() && event.value("target", scene::Json()).value("name", "") == "button_friend";
    return scene::Json();
  };
  // A sleep of 10 makes the pet too tired for a visit, and the one potion added below is what the
  // offer can use.
  stats()["sleep"] = 10;
  lib_stats::inc_food_qty(50, 1);
  // Recording starts before the press, so the press's own events are counted along with those of
  // the visit.
  record("analytics_event");
  record("update_character");
  press("button_friend", {{"log_event_name", "friend_bubble_click"}});
  // With the offer open nothing has moved yet: no visit, no new scene and no locked HUD.
  EXPECT_FALSE(lib_stats::store().friend_mode);
  EXPECT_EQ(scene::current_name(), "home_kitchen");
  EXPECT_TRUE(hud.is_enabled) << "the HUD works while the offer is open";
  ASSERT_TRUE(pay);
  // The answer has the shape of a tap on the potion, and its currency names the potion to use.
  pay({{"target", {{"currency", "potion_50"}}}});
  EXPECT_TRUE(lib_stats::store().friend_mode);
  frame_step(400);
  const std::string visited = scene::current_name();
  EXPECT_TRUE(visited == "home_bathroom" || visited == "home_livingroom" || visited == "home_bedroom") << visited;
  EXPECT_EQ(hli::flags().current_scene, visited);
  // The friend's room is stored as well and must agree with the scene that is shown.
  EXPECT_EQ(lib_stats::get_game_data("friends_room", true), visited);
  // Three counters for three sources: the press's own log name, the visit's log entry and the
  // reset of the eyes. Sending the press through the dispatch a second time would raise the first
  // to 2.
  int bubble = 0, visit = 0, eyes = 0;
  for (auto& e : heard["analytics_event"]) {
    bubble += e.value("log_name", "") == "friend_bubble_click";
    visit += e.value("log_name", "") == "visit_friend_button";
  }
  for (auto& e : heard["update_character"]) eyes += e.value("reset_eyes", false) == true;
  EXPECT_EQ(bubble, 1);
  EXPECT_EQ(visit, 1);
  EXPECT_EQ(eyes, 1);
  EXPECT_EQ(hooked, 1);
  // The registered function refers to pay, a local of this test, so it must not stay behind.
  hli::register_dialog("new_video_or_coins_dialog", nullptr);
}

}  // namespace

namespace {

// Marks sit on two levels: one on the main shop button and one on the tab inside the shop. Opening
// the shop clears the outer one, in memory, on the HUD and in the file, while the tab's mark
// stays.
TEST_F(Hud, BreadcrumbsMarkTheShopButtonAndClearItInTheShop) {
  hli::set_breadcrumbs({{"action", "reset"}});
  hli::set_breadcrumbs({{"action", "add"}, {"category", "phones_box"}, {"items", {{{"id", 1}}}}});
  EXPECT_TRUE(hli::breadcrumbs().empty());
  // Item 9999 is not owned, so it sets a mark, which the phones category before it did not.
  hli::set_breadcrumbs({{"action", "add"}, {"category", "food_box"}, {"items", {{{"id", 9999}}}}});
  // A call without an action still saves, so the file holds both marks before the HUD is opened.
  hli::set_breadcrumbs({{"menu", "main_menu"}, {"save", true}});
  EXPECT_TRUE(hli::breadcrumb_marked("main_menu", "button_shop"));
  EXPECT_TRUE(hli::breadcrumb_marked("shop_menu", "shop_button_food"));
  auto& hud = open("home_kitchen");
  EXPECT_TRUE(hud.has_item("mark_icon_button_shop"));
  EXPECT_FALSE(hud.has_item("mark_icon_button_games"));
  press("button_buy", {{"which", "food"}});
  EXPECT_FALSE(hli::breadcrumb_marked("main_menu", "button_shop"));
  EXPECT_FALSE(hud.has_item("mark_icon_button_shop"));
  // Read back from the file, since a mark cleared only in memory would return at the next start.
  auto saved = utils::loadTable("breadcrumbs.json");
  ASSERT_TRUE(saved);
  EXPECT_FALSE((*saved)["main_menu"].contains("button_shop"));
  EXPECT_EQ((*saved)["shop_menu"]["shop_button_food"], true);
}

// A level-up empties the marks, then marks each category in which something
// is not owned yet: an owned first item does not hide an unowned second one.
TEST_F(Hud, BreadcrumbsFollowTheLastLevelUpOnly) {
  // Either the file was there and is now removed, or it never existed; both are the start this
  // test needs.
  ASSERT_TRUE(platform::fs::remove("breadcrumbs.json", platform::fs::Folder::Documents) ||
              !platform::fs::exists("breadcrumbs.json", platform::fs::Folder::Documents));
  hli::set_breadcrumbs({{"action", "load"}});
  auto saved = utils::loadTable("breadcrumbs.json");
  ASSERT_TRUE(saved) << "a missing file is written at once";
  EXPECT_EQ(*saved, scene::Json::object());

  // What is owned decides the rows below: hat 1, eyes 5, one of food 3 and the first minigame.
  lib_stats::save_owned_item("wardrobe", "hats", 1);
  lib_stats::save_owned_item("wardrobe", "eyes", 5);
  lib_stats::inc_food_qty(3, 1, false);
  const scene::Json minigames = {{{"scene_name", "minigame_one"}}, {{"scene_name", "minigame_two"}}};
  lib_stats::set_minigame_unlock("minigame_one");
  hli::set_breadcrumbs({{"action", "reset"}});
  struct Add {
    const char* category;
    scene::Json items;
    scene::Json def;
  } adds[] = {
      {"hat_box", {{{"id", 1}}, {{"id", 2}}}, nullptr},                // owned, then new: marks
      {"food_box", {{{"id", 3}}}, nullptr},                            // all owned: nothing
      {"top_box", {{{"subcategory", "eyes"}, {"id", 5}}}, nullptr},   // tested in its own category: owned
      {"phones_box", {{{"id", 1}}}, nullptr},                          // no marks for phones
      {"minigames_box", {{{"id", 1}}}, minigames},                     // owned
      {"minigames_box", {{{"id", 2}}}, nullptr},                       // no list to look it up in
      {"food_box", {{{"id", 3}}, {{"id", 9999}}}, nullptr},            // marks
  };
  for (const auto& a : adds) {
    scene::Json p = {{"action", "add"}, {"category", a.category}, {"items", a.items}};
    // The minigame list is passed only where the row has one. Without it an id cannot be turned
    // into a scene name, and nothing is marked.
    if (!a.def.is_null()) p["def"] = a.def;
    hli::set_breadcrumbs(p);
  }
  // The hat sets three marks: the shop button, the clothes tab and the hats button. The food adds
  // only its tab, since the shop button is marked already.
  const scene::Json first = {{"main_menu", {{"button_shop", true}}},
                             {"shop_menu", {{"shop_button_clothes", true}, {"shop_button_food", true}}},
                             {"skin_menu", {{"button_hats", true}}}};
  EXPECT_EQ(hli::breadcrumbs(), first);
  EXPECT_EQ(*utils::loadTable("breadcrumbs.json"), scene::Json::object()) << "adding writes nothing";
  hli::set_breadcrumbs({{"menu", "main_menu"}, {"refresh", true}, {"save", true}});
  EXPECT_EQ(*utils::loadTable("breadcrumbs.json"), first);

  // The second level-up starts from nothing, so the file ends up with the games button alone and
  // none of the shop marks from the first.
  hli::set_breadcrumbs({{"action", "reset"}});
  hli::set_breadcrumbs({{"action", "add"}, {"category", "minigames_box"}, {"items", {{{"id", 2}}}}, {"def", minigames}});
  hli::set_breadcrumbs({{"menu", "main_menu"}, {"refresh", true}, {"save", true}});
  const scene::Json second = {{"main_menu", {{"button_games", true}}}};
  EXPECT_EQ(*utils::loadTable("breadcrumbs.json"), second);
}

// Removing a mark that is not set leaves the file and the HUD's marks as they were.
TEST_F(Hud, RemovingAnUnsetBreadcrumbNeitherWritesNorRedraws) {
  hli::set_breadcrumbs({{"action", "reset"}});
  hli::set_breadcrumbs({{"action", "add"}, {"category", "food_box"}, {"items", {{{"id", 9999}}}}});
  // From here on the file and the HUD hold the mark, and the reset below takes it only out of
  // memory. Any write or redraw by the removal would therefore show up as a lost mark.
  hli::set_breadcrumbs({{"action", "save"}});
  auto& hud = open("home_kitchen");
  ASSERT_TRUE(hud.has_item("mark_icon_button_shop"));
  hli::set_breadcrumbs({{"action", "reset"}});  // in memory only
  hli::set_breadcrumbs({{"action", "remove"}, {"menu", "main_menu"}, {"button", "button_shop"}, {"refresh", true}});
  EXPECT_TRUE(hud.has_item("mark_icon_button_shop")) << "no redraw";
  auto saved = utils::loadTable("breadcrumbs.json");
  ASSERT_TRUE(saved);
  EXPECT_EQ((*saved)["main_menu"]["button_shop"], true) << "no write";
}

TEST_F(Hud, UnreadableBreadcrumbsStartWithoutMarks) {
  // Three kinds of damage: text that breaks off, valid JSON that is a list, and a table in which
  // two of the three menus are not tables.
  for (const char* bytes : {R"({"main_menu": {"button_sh)", "[1, 2]",
                             R"({"main_menu": true, "skin_menu": 4, "shop_menu": {"shop_button_food": true}})"}) {
    ASSERT_TRUE(platform::fs::write_file("breadcrumbs.json", platform::fs::Folder::Documents, bytes));
    // The problems so far are counted first, so only lines from this load are looked at. The last
    // text has two bad menus and must still give a single line.
    const std::size_t before = platform::log::problems().size();
    hli::set_breadcrumbs({{"action", "load"}});
    EXPECT_FALSE(hli::breadcrumb_marked("main_menu", "button_shop")) << bytes;
    const auto problems = platform::log::problems();
    int said = 0;
    for (std::size_t i = before; i < problems.size(); ++i) said += problems[i].find("breadcrumbs.json") != std::string::npos;
    EXPECT_EQ(said, 1) << bytes << ": one line for the one file";
  }
  EXPECT_TRUE(hli::breadcrumb_marked("shop_menu", "shop_button_food"));  // the good menu is kept
}

}  // namespace

namespace {

// The bar is built once per shop visit and follows the open shop. The open tab is selected and
// disabled, and its mark goes only when the player moves on to another tab.
TEST_F(Hud, ShopTabsSelectTheOpenShopAndClearItsMarkOnLeaving) {
  hli::set_breadcrumbs({{"action", "reset"}});
  hli::set_breadcrumbs({{"action", "add"}, {"category", "food_box"}, {"items", {{{"id", 9999}}}}, {"save", true}});
  auto& hud = open("home_kitchen");
  press("button_buy", {{"which", "food"}});
  auto bar = std::dynamic_pointer_cast<hli::ShopMenu>(hud.item("shop_menu"));
  ASSERT_TRUE(bar);
  EXPECT_EQ(bar->selected_item, "food");
  EXPECT_TRUE(bar->tab("food")->selected);
  EXPECT_FALSE(bar->tab("food")->is_enabled);
  EXPECT_TRUE(bar->items->count("mark_icon_food"));
  // Tabs lie between the home button and the shop button, in order.
  const float home_right = hud.item("button_close")->x + 17.5f;
  // A tab's x is relative to the bar, so the bar's own x is added before it is compared with a
  // button outside. The next check compares two tabs and needs no such step.
  EXPECT_GT(bar->tab("furniture")->x + bar->x, home_right);
  EXPECT_LT(bar->tab("furniture")->x, bar->tab("clothes")->x);
  press("button_buy", {{"which", "clothes"}});
  // The pointer is the same as before, so the tab references held by the test stay good after the
  // change of shop.
  EXPECT_EQ(hud.item("shop_menu"), bar);  // built once
  EXPECT_EQ(scene::overlay_name(), "shop_wardrobe");
  EXPECT_TRUE(bar->tab("clothes")->selected);
  EXPECT_FALSE(hli::breadcrumb_marked("shop_menu", "shop_button_food"));
  press("button_buy", {{"which", "phones"}});
  // The phones have no tab of their own, so their shop must clear the selection and not leave the
  // clothes tab lit.
  for (const char* k : {"furniture", "clothes", "food", "meds", "coins"}) EXPECT_FALSE(bar->tab(k)->selected) << k;
  press("button_buy", {{"which", "coins"}});
  EXPECT_EQ(scene::overlay_name(), "shop_inapps");
  EXPECT_TRUE(bar->tab("coins")->selected);
  EXPECT_FALSE(hli::flags().edit_mode);
  press("button_close");
  // Closing removes the bar itself; the next visit builds a new one.
  EXPECT_FALSE(hud.has_item("shop_menu"));
  EXPECT_FALSE(hli::flags().shop_mode);
}

// A tab opens its shop only for a finger that began on it and lifted on it;
// the open shop's own tab lets the touch through.
TEST_F(Hud, AShopTabOpensItsShopOnlyForAPressLiftedOnIt) {
  auto& hud = open("home_kitchen");
  press("button_buy", {{"which", "food"}});
  auto bar = std::dynamic_pointer_cast<hli::ShopMenu>(hud.item("shop_menu"));
  ASSERT_TRUE(bar);
  auto tab = bar->tab("clothes");
  ASSERT_TRUE(tab);
  const auto b = tab->content_bounds();
  // The third value is 80 points below the middle, far enough to count as off the tab.
  const float cx = (b.xMin + b.xMax) / 2, cy = (b.yMin + b.yMax) / 2, off = cy + 80;
  // Sends the phase straight to the bar and hands back its answer, which tells whether the touch
  // was taken.
  auto send = [&](const std::shared_ptr<hli::ShopTab>& t, const char* phase, float y, std::int64_t finger) {
    platform::display::TouchEvent e;
    e.phase = phase;
    e.x = cx;
    e.y = y;
    e.id = finger;
    return bar->touch(t, e);
  };
  struct Case {
    const char* what;
    std::vector<std::pair<const char*, bool>> steps;  // phase, on the tab
    bool opens;
  } cases[] = {
      {"slid off before lifting", {{"began", true}, {"moved", false}, {"ended", false}}, false},
      {"slid on from elsewhere", {{"moved", true}, {"ended", true}}, false},
      {"cancelled by the system", {{"began", true}, {"cancelled", true}}, false},
      {"pressed and lifted", {{"began", true}, {"ended", true}}, true},
  };
  // Each row uses a new finger id, so a press left open by one row cannot be finished by the next.
  std::int64_t finger = 40;
  for (const Case& k : cases) {
    for (const auto& [phase, on] : k.steps) send(tab, phase, on ? cy : off, finger);
    ++finger;
    frame_step(400);
    // The opening row comes last. The three before it must leave the food shop open, which is also
    // what makes the clothes tab pressable for it.
    EXPECT_EQ(scene::overlay_name(), k.opens ? "shop_wardrobe" : "shop_food") << k.what;
    if (!k.opens) {
      EXPECT_TRUE((*tab->layers)["off"]->isVisible) << k.what << ": the tab looks as before";
    }
  }
  // The clothes shop is open by now, so its tab is the one that lets the touch pass.
  EXPECT_FALSE(send(bar->tab("clothes"), "began", cy, finger)) << "the open shop's tab takes no touch";
}

// The switch takes away only the shop that sells coins. The food shop still opens, and its bar has
// no coins tab, for which tab() gives back an empty pointer.
TEST_F(Hud, WithoutCoinShopsFourTabsShareTheBar) {
  globals().mirtal_settings["disable_shop"] = true;
  // The store screen's request leads to the games menu instead.
  open("home_kitchen");
  press("button_buy", {{"which", "coins"}});
  EXPECT_EQ(scene::current_name(), "minigame_choose_menu");
  EXPECT_EQ(scene::overlay_name(), "");
  auto& hud = open("home_kitchen");
  press("button_buy", {{"which", "food"}});
  auto bar = std::dynamic_pointer_cast<hli::ShopMenu>(hud.item("shop_menu"));
  ASSERT_TRUE(bar);
  EXPECT_TRUE(bar->tab("meds"));
  EXPECT_FALSE(bar->tab("coins"));
}

}  // namespace

namespace {

// The notifications start (and may ask for their permission) at a HUD show,
// but never while a full-screen ad is up nor in the 10 s after it closed.
TEST_F(Hud, NotificationsStartNoSoonerThanTenSecondsAfterAFullScreenAd) {
  // The test's own clock, which the game reads through now_seconds, so the seconds can be stepped
  // without waiting.
  std::int64_t now = 1'800'000'000;
  globals().now_seconds = [&] { return now; };
  lib_notification::reset();
  // The setting and the session both allow notifications, so the ad is the only thing left to hold
  // them back.
  settings::set("push_notifications", true);
  globals().session["notifications"] = true;
  lib_ads::test_switch::cover(true);
  open("home_livingroom");
  EXPECT_FALSE(lib_notification::initialized()) << "an ad is on screen";
  now += 30;
  // The ten seconds count from this moment, not from when the ad came up 30 s earlier.
  lib_ads::test_switch::cover(false);
  now += 9;
  platform::log::clear();
  open("home_kitchen");
  EXPECT_FALSE(lib_notification::initialized()) << "9 s after the ad closed";
  EXPECT_TRUE(platform::log::contains("notifications_init_blocked due to ad on screen / just closed"));
  // The tenth second is already enough: blocked at 9, started at 10.
  now += 1;
  open("home_bathroom");
  EXPECT_TRUE(lib_notification::initialized()) << "10 s after";
  // The ad library keeps its own time of the last ad, which counts as well.
  lib_notification::reset();
  // Here no ad covers the screen, and the library's own time stamp alone must hold the start back.
  lib_ads_v2::load().global_last_ad_shown = now;
  now += 9;
  open("home_livingroom");
  EXPECT_FALSE(lib_notification::initialized()) << "9 s after the library's last ad";
  lib_ads_v2::reset();
  lib_notification::reset();
}

// The remaining time is worked out from the clock at every tick and not counted down, so time
// spent away is made up at once.
TEST_F(Hud, RentCountdownTicksAndReportsALateEndOnce) {
  std::int64_t now = 1'000'000;
  globals().now_seconds = [&] { return now; };
  int ends = 0;
  auto c = hli::new_rent_countdown([&] { ++ends; });
  platform::display::adopt(nullptr, c);
  // 3661 s are one hour, one minute and one second.
  c->set_value(now + 3661);
  EXPECT_EQ(c->text(), "01:01:01");
  // The clock and the frames are moved separately: the clock changes the remaining time, and the
  // frame step lets the timer tick.
  now += 1;
  frame_step(1000);
  EXPECT_EQ(c->text(), "01:01:00");
  // Away for two hours: the next tick finds the end passed.
  now += 7200;
  frame_step(1000);
  // 3660 s were left and 7200 have passed. The text stops at zero instead of turning negative.
  EXPECT_EQ(c->text(), "00:00:00");
  EXPECT_EQ(ends, 1);
  now += 5;
  frame_step(3000);
  EXPECT_EQ(ends, 1);
  // The timer is gone after the end, which is why further frames cannot report it again.
  EXPECT_FALSE(c->timers->count("countdown_timer"));
  c->destroy();
}

TEST_F(Hud, ItemsOfOtherModulesTakeTheirPlacesInTheTopRow) {
  globals().mirtal_settings["show_crosspromo_button"] = true;
  // Empty groups stand for the two items, since only their places are tested.
  hli::module().new_crosspromo_button = [] { return platform::display::new_group(nullptr); };
  hli::module().new_rewarded_coins_button = [](hli::MainInterface&) { return platform::display::new_group(nullptr); };
  auto& hud = open("home_kitchen");
  const auto s = hli::screen();
  ASSERT_TRUE(hud.has_item("button_crosspromo"));
  ASSERT_TRUE(hud.has_item("rewarded_coins"));
  EXPECT_FLOAT_EQ(hud.item("rewarded_coins")->x, s.R - 35);
  EXPECT_FLOAT_EQ(hud.item("rewarded_coins")->y, s.top_row_y + 115);
  // Under 510 points the friend button gives its slot to the row behind it;
  // the row then follows the coin bar with the others.
  EXPECT_FALSE(hud.has_item("button_friend"));
  // Measured from the shop button, so the check does not depend on the screen's width. The offsets
  // are -176 here and -99 for the world button, which keeps 77 points between the two.
  EXPECT_FLOAT_EQ(hud.item("button_crosspromo")->x - hud.item("button_shop")->x, -299 + 33 + 90);
  EXPECT_FLOAT_EQ(hud.item("button_world")->x - hud.item("button_shop")->x, -222 + 33 + 90);
  // The factories belong to the shared module, so they are emptied for the HUDs built later.
  hli::module().new_crosspromo_button = nullptr;
  hli::module().new_rewarded_coins_button = nullptr;
}

// A target the HUD cannot use is reported and still answered with true. None of these taps may
// lock the HUD or leave the room, whatever is wrong with the record.
TEST_F(Hud, TargetsWithoutANameOrAnActionAreReported) {
  auto& hud = open("home_kitchen");
  platform::log::clear();
  EXPECT_TRUE(hud._button_handler({{"target", {{"kind", "button"}}}}));
  EXPECT_TRUE(platform::log::contains("a HUD target without a name"));
  EXPECT_TRUE(hud._button_handler({{"target", {{"name", "button_teleport"}}}}));
  EXPECT_TRUE(platform::log::contains("no HUD action for the target \"button_teleport\""));
  // The cross-promotion icon handles its own taps; its name is no HUD action.
  EXPECT_TRUE(hud._button_handler({{"target", {{"name", "button_crosspromo"}}}}));
  EXPECT_TRUE(platform::log::contains("no HUD action for the target \"button_crosspromo\""));
  EXPECT_TRUE(hud._button_handler({{"target", "not a record"}}));
  EXPECT_TRUE(hud.is_enabled);
  EXPECT_EQ(scene::current_name(), "home_kitchen");
  int custom = 0;
  // A handler registered under a target's name is called for it, which gives other code a way to
  // add buttons without a HUD action.
  hud.custom_button_handlers["promo_button"] = [&](const scene::Json&) { ++custom; };
  hud._button_handler({{"target", {{"name", "promo_button"}}}});
  EXPECT_EQ(custom, 1);
}

TEST_F(Hud, TheShopRoofDropsInOnce) {
  auto& hud = open("home_kitchen");
  press("button_buy", {{"which", "food"}});
  auto roof = hud.layer("shop_bg");
  EXPECT_TRUE(roof->isVisible);
  EXPECT_FLOAT_EQ(roof->y, 0);
  // Called directly, with no frame step after it, so a roof animation started anew would still be
  // among the transitions below.
  hud._button_handler({{"target", {{"name", "button_buy"}, {"which", "clothes"}}}});
  EXPECT_FLOAT_EQ(roof->y, 0);
  EXPECT_FALSE(hud.transitions->count("show_roof"));
}

TEST_F(Hud, TheFirstRemoteSettingsChooseTheShopButtonsShop) {
  auto& hud = open("home_kitchen");
  // The settings change after the HUD is built, so the button can learn of them only through the
  // event.
  globals().mirtal_settings["ui_params"] = {{"shop_button_opens_iap", true}};
  platform::input::bus().dispatch("firebase_remote_config_event", {{"action", "fetched"}});
  // "fetched" is not yet the update, so the button keeps the furniture shop it started with.
  EXPECT_EQ(hud.item("button_shop")->fields["which"], "furniture");
  platform::input::bus().dispatch("firebase_remote_config_event", {{"action", "update"}});
  EXPECT_EQ(hud.item("button_shop")->fields["which"], "coins");
  // Only the first update counts.
  globals().mirtal_settings["ui_params"] = {{"shop_button_opens_iap", false}};
  platform::input::bus().dispatch("firebase_remote_config_event", {{"action", "update"}});
  EXPECT_EQ(hud.item("button_shop")->fields["which"], "coins");
}

TEST_F(Hud, OnResumeTheBarsJumpToTheStoredNeeds) {
  open("home_kitchen");
  // The stats stop changing by themselves, so the value read back is exactly the one written.
  lib_stats::store().updates_disabled = true;
  // Written straight into the stored data, past the HUD, as a change that the bars have not been
  // told about.
  lib_stats::store().data["stats"]["food"] = 35;
  platform::input::bus().dispatch("system", {{"type", "applicationResume"}});
  // Read with no frame in between, so the bar must have jumped and not be on its way to 35.
  EXPECT_EQ(hli::get_status("food"), 35);
}

TEST_F(Hud, TheBigGamesButtonShowsPlayableGamesInTurn) {
  globals().mirtal_settings["ui_direction"] = "vertical";
  globals().mirtal_settings["ui_params"] = {
      {"mng_button_big", true}, {"mng_button_auto_refresh", true}, {"mng_button_refresh_delay", "soon"}};
  // At level 4 only two games qualify: minigame_a, with a lock of 1, and minigame_e, with none.
  // The lock of 9 is too high, the lock of -1 is left out, and so is the entry with an
  // ordination_index.
  lib_stats::set_stats_data("level", 4, true);
  hli::module().minigames_def = [] {
    return scene::Json::array({{{"scene_name", "minigame_a"}, {"img", "a"}, {"locked", 1}},
                               {{"scene_name", "hospital_b"}, {"img", "b"}, {"ordination_index", 2}},
                               {{"scene_name", "minigame_c"}, {"img", "c"}, {"locked", -1}},
                               {{"scene_name", "minigame_d"}, {"img", "d"}, {"locked", 9}},
                               {{"scene_name", "minigame_e"}, {"img", "e"}}});
  };
  auto& hud = open("home_kitchen");
  auto games = hud.item("button_games");
  ASSERT_TRUE(games->find("icon_group"));
  // A set, because the test asks which games appear and not which comes first. Four pictures are
  // enough to show both when they take turns.
  std::set<std::string> seen;
  // A delay that is not a number waits the default 5 s between pictures.
  for (int i = 0; i < 4; ++i) {
    seen.insert(games->fields["games_icon"].get<std::string>());
    EXPECT_TRUE(hud.timers->count("refresh_button_games_timer"));
    // Slightly more than the default 5000 ms, so each step brings one change.
    frame_step(5050);
  }
  EXPECT_EQ(seen, (std::set<std::string>{"minigame_a", "minigame_e"}));
  hli::refresh_button_games({{"stop", true}});
  EXPECT_FALSE(hud.timers->count("refresh_button_games_timer"));
  hli::module().minigames_def = nullptr;
}

// The games button's refresh delay: a number, or numeric text as the remote
// settings may write it; anything else waits the default 5 s.
TEST_F(Hud, TheGamesButtonReadsItsDelayFromNumbersAndNumericText) {
  globals().mirtal_settings["ui_direction"] = "vertical";
  hli::module().minigames_def = [] { return scene::Json::array({{{"scene_name", "minigame_a"}, {"img", "a"}}}); };
  struct Case {
    scene::Json delay;
    double ms;
  };
  // Spaces around the number are ignored and "0x10" is read as hexadecimal, giving 16. Text after
  // the number makes all of it invalid, so "1500ms" gives the default and not 1500.
  for (const Case& c : {Case{2500, 2500}, Case{" 1500 ", 1500}, Case{"0x10", 16}, Case{"1500ms", 5000}}) {
    globals().mirtal_settings["ui_params"] = {
        {"mng_button_big", true}, {"mng_button_auto_refresh", true}, {"mng_button_refresh_delay", c.delay}};
    auto& hud = open("home_kitchen");
    // Asked for outright, because the timer must be set again with this row's delay.
    hli::refresh_button_games({{"force_refresh", true}});
    ASSERT_TRUE(hud.timers && hud.timers->count("refresh_button_games_timer")) << c.delay;
    EXPECT_EQ(hud.timers->at("refresh_button_games_timer").delay(), c.ms) << c.delay;
  }
  hli::module().minigames_def = nullptr;
}

// The big shop and games looks that the remote settings ask for show in the
// vertical column, which makes room for them; the horizontal row keeps its
// plain buttons, so that no big background covers the buttons beside it.
TEST_F(Hud, TheBigShopAndGamesButtonsShowOnlyWhereThereIsRoom) {
  // Each layout in a room of its own, so that the HUD is built afresh.
  for (const bool vertical : {false, true}) {
    SCOPED_TRACE(vertical ? "vertical" : "horizontal");
    globals().mirtal_settings["ui_direction"] = vertical ? "vertical" : "horizontal";
    globals().mirtal_settings["ui_params"] = {{"shop_button_big", true}, {"mng_button_big", true}};
    auto& hud = open(vertical ? "home_livingroom" : "home_kitchen");
    auto shop = hud.item("button_shop");
    auto games = hud.item("button_games");
    ASSERT_TRUE(shop && games);
    EXPECT_EQ(shop->find("big_bg") != nullptr, vertical);
    EXPECT_EQ(games->find("big_bg") != nullptr, vertical);
    // The HUD outlives a change of room, so it is destroyed for the next layout to be built from
    // its own settings.
    hli::destroy_interface();
  }
}

TEST_F(Hud, AnOpenChallengeMarksTheChallengeButton) {
  auto& hud = open("home_kitchen");
  // Whether a challenge is already open depends on the state at the start, so the missing mark is
  // checked only when there is none.
  if (lib_daily_challenge::get_challenge().is_null()) { EXPECT_FALSE(hud.has_item("challenge_exclamation")); }
  lib_daily_challenge::choose_new_task();
  ASSERT_TRUE(lib_daily_challenge::get_challenge().is_object());
  // The task was chosen after the HUD was built, so the mark has to be asked for again.
  hud.challenge_exclamation();
  ASSERT_TRUE(hud.has_item("challenge_exclamation"));
  EXPECT_FLOAT_EQ(hud.item("challenge_exclamation")->x, hud.item("button_challenge")->x + 10);
}

}  // namespace

// The pet's suggestion bubbles hand their place to the HUD: the games
// bubble opens the games menu, a room's bubble moves to that room, and a
// place the HUD does not know leaves the room with a warning.
TEST_F(Hud, ThePetsSuggestionBubblesLeadWhereTheyName) {
  struct Case {
    const char* bubble;
    const char* lands;
  } cases[] = {{"minigames", "minigame_choose_menu"}, {"home_bedroom", "home_bedroom"}, {"nowhere", "home_kitchen"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bubble);
    open("home_kitchen");
    platform::log::clear();
    // Sent over the input bus with the source "speech", the way a bubble reports its tap, and not
    // as a press on a HUD button.
    platform::input::bus().dispatch("status_button", {{"scene_name", c.bubble}, {"src", "speech"}});
    frame_step(400);
    EXPECT_EQ(scene::current_name(), c.lands);
    // The warning is expected for the unknown place alone; the two good places must not log it.
    EXPECT_EQ(platform::log::contains("a speech bubble names no place"), std::string(c.bubble) == "nowhere");
  }
}

// A bubble that leads out of the rooms passes the needs gate as the town's
// doors do: a sick pet is offered the healing potion before the spa, and
// goes there once it is given; the hospital's bubble leads there unchecked.
TEST_F(Hud, ABubbleOutOfTheRoomsAsksForThePotionFirst) {
  Json offer;
  hli::DialogCallback pay;
  // Keeps both the callback and the arguments, to answer the offer and to check what it was made
  // for.
  hli::register_dialog("new_video_or_coins_dialog", [&](const hli::DialogArgs& a) {
    pay = a.callback;
    offer = a.args;
    return hli::new_stand_in_dialog("offer");
  });
  for (const char* s : {"spa_reception", "hospital_reception"})
    scene::register_scene(s, [] { return std::make_shared<PlainRoom>(); });
  // The record comes from the real speech table, so the test follows the places the bubbles
  // actually name. It is copied before the source is added, which leaves the table as it was.
  auto tap = [](const char* id) {
    Json e = lib_character::speech_def()[id];
    e["src"] = "speech";
    platform::input::bus().dispatch("status_button", e);
  };
  lib_stats::set_game_data("sick", "fever", true);
  // One healing potion in stock, the same number that the answer names later.
  lib_stats::inc_food_qty(52, 1);
  open("home_kitchen");
  tap("spa_bath");
  frame_step(400);
  EXPECT_EQ(scene::current_name(), "home_kitchen");
  ASSERT_TRUE(offer.is_array());
  // The offer carries its reason and the place the pet was heading for, so the move can go on
  // after the potion.
  EXPECT_EQ(offer[1], "skip_heal");
  EXPECT_EQ(offer[3], "spa");
  pay({{"target", {{"currency", "potion_52"}}}});
  frame_step(400);
  EXPECT_EQ(scene::current_name(), "spa_reception");
  // Sick again, the hospital's bubble goes at once.
  offer = nullptr;
  // The potion healed the pet, so it is made sick again. Otherwise the hospital would open without
  // showing that the check is skipped.
  lib_stats::set_game_data("sick", "fever", true);
  open("home_kitchen");
  tap("hospital");
  frame_step(400);
  EXPECT_EQ(scene::current_name(), "hospital_reception");
  // The offer was emptied before the tap, so a null here proves that no dialog was opened.
  EXPECT_TRUE(offer.is_null());
  // The registered function refers to offer and pay, which end with this test.
  hli::register_dialog("new_video_or_coins_dialog", nullptr);
}
