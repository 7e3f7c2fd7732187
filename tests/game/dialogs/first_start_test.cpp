// The first start: the plain and age-gate welcome, the language list that
// rebuilds it, the five tutorial pages and the continue after them.
#include <gtest/gtest.h>

#include <ctime>

#include "game/core/settings.hpp"
#include "game/home/interface/dialog_dropdown.hpp"
#include "game/home/interface/dialog_startup.hpp"
#include "game/home/interface/dialog_tutorial.hpp"
#include "game/state/lib_stats.hpp"
#include "tests/game/dialogs/dialogs_fixture.hpp"

namespace {

// Drives a new player's path from the welcome dialog through the language list and the tutorial
// pages to the sign-in that follows. Every test starts with the tutorial flag on; welcome() then
// opens the room and dialog, and accept() presses its button, which ends the welcome only if a
// year is chosen or no age is asked. The chosen list entry lives in the HUD field
// welcome_selected_age, so a test can preset it before the dialog is built and read it back
// afterwards. The outcome is read from the session values, the dialog slots and the recorded
// analytics.
class FirstStart : public Dialogs {
 protected:
  // The base set-up runs first because it resets the state that the lines below then change.
  void SetUp() override {
    Dialogs::SetUp();
    hli::tutorial_marks() = {};
    lib_stats::store().tutorial_mode = true;
    // The flag is held twice, as a member and in the stored game data, and the tests read both, so
    // both are set.
    lib_stats::store().data["game"]["tutorial_mode"] = true;
    record("post_install_event");
  }
  int year() {
    std::time_t t = static_cast<std::time_t>(now);
    std::tm tm{};
    localtime_r(&t, &tm);
    return tm.tm_year + 1900;
  }
  // The setting is written before the dialog is shown because it picks the variant to build. The
  // 400 ms let the dialog finish appearing, so the next tap is not ignored.
  void welcome(bool age_gate) {
    settings::set("show_age_gate", age_gate);
    open("home_livingroom");
    hud().show_startup_dialog(true);
    frame_step(400);
  }
  // Gives null both for an empty slot and for a missing item, so tests can assert that a control
  // is absent.
  platform::display::NodePtr node(const std::string& slot_key, const std::string& item) {
    auto d = slot(slot_key);
    return d && d->items->count(item) ? d->items->at(item) : nullptr;
  }
  // Needs an open welcome with its button: tap_node() reads the node's bounds without a null
  // check.
  void accept() {
    tap_node(node("startup_dialog", "accept_button"));
    frame_step(100);
  }
};

TEST_F(FirstStart, BirthYearDecidesCoppaAtThirteenYears) {
  // Entry 1 is this year; the separator stands at 15, so 14 years back is entry 16.
  struct Case {
    int position, years_back;
    bool child;
  } cases[] = {{14, 13, true}, {16, 14, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.years_back);
    // Entries before the separator are one off from the age and those after it two off: entry 14
    // is 13 years back, entry 16 is 14 years back.
    EXPECT_EQ(hli::birth_year_list(year())[c.position - 1], std::to_string(year() - c.years_back));
    EXPECT_EQ(hli::is_child_age(year(), year() - c.years_back), c.child);
  }
  open("home_livingroom");
  // Preset on the HUD before the welcome is built, so the list opens on entry 14 and no scrolling
  // is needed.
  hud().fields["welcome_selected_age"] = 14;
  welcome(true);
  accept();
  EXPECT_EQ(globals().session["coppa"], true);
  // A child is also kept out of the game services sign-in, and the record's "owned" is "1" for a
  // child.
  EXPECT_EQ(globals().session["gpgs"], false);
  ASSERT_EQ(analytics("shopping_boat").size(), 1u);
  EXPECT_EQ(analytics("shopping_boat")[0]["owned"], "1");
  EXPECT_EQ(lib_stats::get_game_data("tutorial_mode", true), false);
  EXPECT_EQ(slot("startup_dialog"), nullptr);
  ASSERT_NE(slot("popup_dialog_tutorial"), nullptr);
  EXPECT_EQ(slot("popup_dialog_tutorial")->fields["page"], 1);
}

TEST_F(FirstStart, AWelcomeLeftOpenOverNewYearCountsAgesFromTheYearItShows) {
  std::tm eve{};
  eve.tm_year = 2026 - 1900;
  eve.tm_mon = 11;
  eve.tm_mday = 31;
  eve.tm_hour = 23;
  eve.tm_min = 59;
  eve.tm_sec = 30;
  // A negative value lets mktime work out whether summer time applies, so the local time stays
  // 23:59:30.
  eve.tm_isdst = -1;
  now = static_cast<double>(std::mktime(&eve));
  open("home_livingroom");
  hud().fields["welcome_selected_age"] = 14;  // 2013, thirteen years before the list's first year
  welcome(true);
  ASSERT_NE(slot("startup_dialog")->find("year_2026"), nullptr);
  // The clock is now 00:01:30 on 1 January 2027. Counted from 2027, a birth year of 2013 would
  // give 14 years and no child; counted from the list's own first year it gives 13.
  now += 120;  // past midnight: 2027
  accept();
  EXPECT_EQ(globals().session["coppa"], true) << "2013 on the list of 2026 is thirteen years";
  ASSERT_EQ(analytics("shopping_boat").size(), 1u);
  EXPECT_EQ(analytics("shopping_boat")[0]["owned"], "1");
}

TEST_F(FirstStart, SeparatorAtTheCentreLineOnlyPulsesTheArrows) {
  welcome(true);
  auto d = slot("startup_dialog");
  ASSERT_NE(d, nullptr);
  // The HUD stays hidden while the welcome is open; the plain welcome test sees it return after
  // the accept.
  EXPECT_FALSE(hud().isVisible);
  auto list = node("startup_dialog", "age_arrow_up");
  ASSERT_NE(list, nullptr);
  // No dot is shown while the separator is chosen.
  for (auto* y : {"year_2000", "year_1990"}) {
    auto entry = d->find(y);
    ASSERT_NE(entry, nullptr);
    EXPECT_FALSE(entry->find("selected_dot")->isVisible);
  }
  accept();
  // The same dialog must still be there: without a year nothing is decided, so no record is sent
  // and the coppa value stays null.
  EXPECT_EQ(slot("startup_dialog"), d);
  EXPECT_TRUE(analytics("shopping_boat").empty());
  EXPECT_TRUE(list->fields.value("pulsing", false));
  EXPECT_TRUE(globals().session.value("coppa", Json()).is_null());
}

TEST_F(FirstStart, HeldArrowStepsEvery200MsAndStopsAtTheNewestYear) {
  welcome(true);
  auto up = node("startup_dialog", "age_arrow_up");
  auto c = centre(up);
  touch("began", c.x, c.y);
  // Steps fall at 0, 200, 400, 600, 800 and 1000 ms, which makes six; 1100 ms leaves a margin
  // before the seventh.
  frame_step(1100);  // a step at once and one every 200 ms
  EXPECT_FLOAT_EQ(up->xScale, 1.15f);
  touch("ended", c.x, c.y);
  // The next touch needs a new finger number, as a lifted finger is not used again.
  ++finger;
  frame_step(300);
  EXPECT_FLOAT_EQ(up->xScale, 1);
  // From the separator (15), six steps up: entry 9.
  accept();
  ASSERT_EQ(analytics("shopping_boat").size(), 1u);
  EXPECT_EQ(hud().fields["welcome_selected_age"], 9);
  // Without the stored choice the next welcome starts at the separator again instead of at entry
  // 9.
  hud().fields.erase("welcome_selected_age");
  // Held long enough it ends at entry 1, this year, and stays there.
  lib_stats::store().data["game"]["tutorial_mode"] = true;
  welcome(true);
  up = node("startup_dialog", "age_arrow_up");
  c = centre(up);
  touch("began", c.x, c.y);
  // From entry 15 only 14 steps lead to entry 1, while 4000 ms has time for about 20, so the hold
  // runs well into the end of the list.
  frame_step(4000);
  touch("ended", c.x, c.y);
  ++finger;
  frame_step(300);
  accept();
  EXPECT_EQ(hud().fields["welcome_selected_age"], 1);
  EXPECT_EQ(globals().session["coppa"], true);  // this year: a baby
}

TEST_F(FirstStart, PlainWelcomeMarksEveryPlayerAChildAndLogsTheLanguageOnce) {
  welcome(false);
  EXPECT_EQ(node("startup_dialog", "age_arrow_up"), nullptr);
  accept();
  // With no age asked the player counts as a child, and no age record is sent.
  EXPECT_EQ(globals().session["coppa"], true);
  ASSERT_EQ(analytics("language_choosen").size(), 1u);
  EXPECT_EQ(analytics("language_choosen")[0]["language_name"], "English");
  EXPECT_TRUE(analytics("shopping_boat").empty());
  EXPECT_NE(slot("popup_dialog_tutorial"), nullptr);
  EXPECT_TRUE(hud().isVisible);
}

TEST_F(FirstStart, LanguageListRebuildsTheWelcomeInTheNewLanguageKeepingTheYear) {
  open("home_livingroom");
  hud().fields["welcome_selected_age"] = 20;
  welcome(true);
  tap_node(node("startup_dialog", "language_button"));
  frame_step(400);
  // The list takes the place of the welcome, which is closed; the chosen year survives because it
  // is kept on the HUD, not in the dialog.
  EXPECT_EQ(slot("startup_dialog"), nullptr);
  auto list = slot("dropdown_dialog");
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(hud().fields["welcome_selected_age"], 20);
  auto row = list->find("language_row_2");
  ASSERT_NE(row, nullptr);
  tap_node(row);
  frame_step(400);
  EXPECT_EQ(globals().session["language_index"], 2);
  EXPECT_EQ(slot("dropdown_dialog"), nullptr);
  // Choosing a row closes the list and builds a new welcome, whose year is still entry 20.
  ASSERT_NE(slot("startup_dialog"), nullptr);
  accept();
  EXPECT_EQ(globals().session["coppa"], false);  // entry 20: 18 years back
}

TEST_F(FirstStart, DropdownDragOf16PointsScrollsAndAShortOneChooses) {
  open("home_livingroom");
  hud().show_dropdown_menu(true, "language", 1, "startup_dialog");
  frame_step(400);
  auto list = slot("dropdown_dialog");
  ASSERT_NE(list, nullptr);
  auto row = list->find("language_row_3");
  auto c = centre(row);
  touch("began", c.x, c.y);
  // A move of 16 points counts as a scroll, so lifting the finger on a row chooses nothing; the 10
  // points further down still count as a tap.
  touch("moved", c.x, c.y - 16);
  touch("ended", c.x, c.y - 16);
  ++finger;
  frame_step(100);
  EXPECT_EQ(slot("dropdown_dialog"), list);
  EXPECT_FALSE(globals().session.contains("language_index") && globals().session["language_index"] == 3);
  // Measured again because the drag has moved the row.
  c = centre(row);
  touch("began", c.x, c.y);
  touch("moved", c.x, c.y - 10);
  touch("ended", c.x, c.y - 10);
  ++finger;
  frame_step(100);
  EXPECT_EQ(globals().session["language_index"], 3);
  EXPECT_EQ(slot("dropdown_dialog"), nullptr);
}

TEST_F(FirstStart, DropdownOpensAtItsTopOrWithTheMarkedRowInView) {
  struct Case {
    int position, count;
    // Rows 3 and 4 of 10 need no shift. Row 5 moves the list by 88 - 112.5 = -24.5, while rows 7
    // and 10 both get -57.5, where the shift stops at the end of the list. Row 12 of 10 does not
    // exist and leaves the list at its top.
    float offset;
  } cases[] = {{3, 10, 0}, {4, 10, 0}, {5, 10, 88 - 112.5f}, {10, 10, 80 - 137.5f}, {7, 10, 80 - 137.5f}, {12, 10, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.position);
    EXPECT_FLOAT_EQ(hli::dropdown_start_offset(c.position, c.count), c.offset);
  }
}

TEST_F(FirstStart, TutorialPagesMoveTheRoomAndDoneEndsTheTutorial) {
  open("home_livingroom");
  hud().show_tutorial_dialog(true, 1, true);
  frame_step(400);
  auto page = slot("popup_dialog_tutorial");
  ASSERT_NE(page, nullptr);
  tap_node(page->items->at("arrow_left"));  // page 1: disabled
  frame_step(300);
  EXPECT_EQ(slot("popup_dialog_tutorial"), page);
  struct Step {
    const char* control;
    // Living room, bathroom, bedroom, living room, kitchen are the rooms of pages 1 to 5. Going
    // back from page 2 to page 1 checks that a turn to the left changes the room too.
    int page;
    const char* room;
  } steps[] = {{"arrow_right", 2, "home_bathroom"}, {"arrow_left", 1, "home_livingroom"},
               {"arrow_right", 2, "home_bathroom"}, {"arrow_right", 3, "home_bedroom"},
               {"arrow_right", 4, "home_livingroom"}, {"arrow_right", 5, "home_kitchen"}};
  for (const auto& s : steps) {
    SCOPED_TRACE(s.page);
    tap_node(slot("popup_dialog_tutorial")->items->at(s.control));
    // A page turn also changes the room, so it gets longer than the 300 to 400 ms a dialog needs.
    frame_step(1200);
    ASSERT_NE(slot("popup_dialog_tutorial"), nullptr);
    EXPECT_EQ(slot("popup_dialog_tutorial")->fields["page"], s.page);
    EXPECT_EQ(scene::current_name(), s.room);
  }
  // Page 1 was shown twice but the beginning is logged once. The completion is already logged on
  // reaching page 5, before the done button is pressed.
  EXPECT_EQ(analytics("tutorial_begin").size(), 1u);
  EXPECT_EQ(analytics("tutorial_complete").size(), 1u);
  EXPECT_FALSE(slot("popup_dialog_tutorial")->items->count("arrow_right"));
  tap_node(slot("popup_dialog_tutorial")->items->at("button_done"));
  frame_step(400);
  EXPECT_EQ(slot("popup_dialog_tutorial"), nullptr);
  EXPECT_FALSE(lib_stats::store().tutorial_mode);
  ASSERT_FALSE(heard["post_install_event"].empty());
  EXPECT_EQ(heard["post_install_event"].back()["kind"], "tutorial_completed");
}

TEST_F(FirstStart, SpeechComesASecondAfterThePageAndATurnCancelsIt) {
  open("home_bathroom");
  hud().show_tutorial_dialog(true, 2, false);
  // The page is 900 ms old here and silent; 200 ms later it has passed its second and the pet
  // speaks.
  frame_step(900);
  auto page = slot("popup_dialog_tutorial");
  ASSERT_NE(page, nullptr);
  auto pet = std::dynamic_pointer_cast<lib_character::Character>(page->items->at("cat"));
  ASSERT_NE(pet, nullptr);
  EXPECT_EQ(pet->speech_id(), "");
  frame_step(200);
  EXPECT_EQ(pet->speech_id(), "toilet");
  // Page 1 has no speech; page 2 turned before its second passes says nothing.
  hud().show_tutorial_dialog(true, 2, false);
  frame_step(500);
  hud().show_tutorial_dialog(true, 3, false);
  // Page 2 was opened 1200 ms ago, so its speech would have come by now had the turn not cancelled
  // it. Page 3 is only 700 ms old and speaks after the next 400.
  frame_step(700);
  pet = std::dynamic_pointer_cast<lib_character::Character>(slot("popup_dialog_tutorial")->items->at("cat"));
  EXPECT_EQ(pet->speech_id(), "");
  frame_step(400);
  EXPECT_EQ(pet->speech_id(), "sleep");
}

TEST_F(FirstStart, DimAreaEndsTheTutorialAndTheSignInWaitsForTheSpecialsPopup) {
  startup_globals().gamenetworks = true;
  lib_gamenetworks::load();
  globals().session["gpgs"] = true;
  // The sign-in is wanted only with services loaded, gpgs allowed and no child; the promotion set
  // below puts a popup in its way.
  globals().session["coppa"] = false;
  settings::set("promotion_popup", "christmas_2026");
  open("home_kitchen");
  hud().show_tutorial_dialog(true, 3, false);
  frame_step(100);
  tap(10, 310);
  frame_step(300);
  EXPECT_EQ(slot("popup_dialog_tutorial"), nullptr);
  // The flag is raised while the sign-in waits, yet no call has been made. Closing the popup makes
  // exactly one call and lowers the flag.
  EXPECT_TRUE(hli::module().gpgs_already_signing_in);
  // Held by reference, so the second count below also sees calls added after this line.
  const auto& calls = lib_gamenetworks::calls();
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "user_signin"), 0);
  ASSERT_NE(hud().item("popup_dialog"), nullptr);
  hud().destroy_popup();
  frame_step(100);
  EXPECT_FALSE(hli::module().gpgs_already_signing_in);
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "user_signin"), 1);
}

}  // namespace

namespace {
// Takes over the set-up and helpers of FirstStart under its own suite name.
class PrivacyTab : public FirstStart {};
}  // namespace

// Both welcome variants carry the privacy tab (the plain one upside down
// under its box), and a build that hides it shows none.
TEST_F(PrivacyTab, ShownOnBothWelcomesUnlessTheBuildHidesIt) {
  for (bool age_gate : {false, true}) {
    SCOPED_TRACE(age_gate);
    welcome(age_gate);
    auto tab = node("startup_dialog", "privacy_button");
    ASSERT_NE(tab, nullptr);
    EXPECT_TRUE(tab->isVisible);
    // The slot is emptied and the closing given time, so the second variant is not checked against
    // the first one's tab.
    hli::close_dialog_slot(&hud(), "startup_dialog");
    frame_step(300);
  }
  settings::set("hide_privacy_button", true);
  welcome(false);
  ASSERT_NE(slot("startup_dialog"), nullptr);
  EXPECT_EQ(node("startup_dialog", "privacy_button"), nullptr);
  // Put back by hand, since the setting was changed by hand too.
  settings::set("hide_privacy_button", false);
}
