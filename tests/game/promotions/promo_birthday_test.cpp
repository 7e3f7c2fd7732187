// The birthday popup of the wardrobe: its switch, its limits, its texts per
// language, and how it ends.
#include "tests/game/promotions/promo_fixture.hpp"

#include "platform/display/shapes.hpp"
#include "platform/display/stage.hpp"
#include "platform/input/touch.hpp"

namespace {

using namespace promo_test;
namespace fs = platform::fs;
namespace pb = promotions::promo_birthday;

// Opens the birthday popup under varying parameters and reads the outcome from the display tree,
// the back-key flag and the count file. The first field of ShowOptions asks for a counted show,
// held to the maximum and written to the file; the second asks for the wardrobe's check, held to a
// delay within the run. A call with neither, as for the button, passes both limits. Popups stack,
// so a test that reads texts destroys the open one before showing the next.
class Birthday : public PromoCase {
 protected:
  void birthday(const Json& extra = Json::object()) {
    Json p = {{"birthday_enabled", true}};
    // The extra entries go in after the switch, so they can override it too.
    for (auto& [k, v] : extra.items()) p[k] = v;
    params(p);
  }
  std::string text_of(const std::string& name) {
    auto t = std::dynamic_pointer_cast<platform::display::Text>(h->find(name));
    return t ? t->text() : "<none>";
  }
  int count() {
    auto rec = utils::loadTable(pb::kCountFile);
    // A missing file and a stored zero both give 0, so tests that must prove nothing was written
    // look for the file itself.
    return rec ? static_cast<int>(record::number(*rec, "cnt", 0)) : 0;
  }
};

TEST_F(Birthday, EverySixteenRowsDateLineHoldsExactlyOnePlaceForTheDate) {
  // Row numbers start at 1, and 17 gives a null row.
  for (int i = 1; i <= 16; ++i) {
    const pb::Row* row = pb::row_for_index(i);
    ASSERT_TRUE(row) << i;
    const std::string text = row->text;
    EXPECT_NE(text.find("%s"), std::string::npos) << row->name_english;
    // The first and the last match are at the same place, so there is a single "%s" to fill.
    EXPECT_EQ(text.find("%s"), text.rfind("%s")) << row->name_english;
    EXPECT_NE(std::string(row->title).find("Pomsi"), std::string::npos) << row->name_english;
    EXPECT_EQ(pb::dated_text(*row, "5.3.2024"), "") << "one-digit day and month do not parse";
  }
  EXPECT_FALSE(pb::row_for_index(17));
  // The input is day.month.year. Row 1 turns 05.03.2024 into 03/05/2024, month first, while row 4
  // keeps the German order.
  EXPECT_EQ(pb::dated_text(*pb::row_for_index(1), "05.03.2024"), "All clothes are free until 03/05/2024!");
  EXPECT_EQ(pb::dated_text(*pb::row_for_index(4), "05.03.2024"), "Alle Kleider sind bis zum 05.03.2024 gratis!");
}

TEST_F(Birthday, OffItGivesNoButtonAndShowsNothing) {
  params({{"birthday_enabled", "true"}});
  EXPECT_FALSE(pb::is_enabled()) << "only the boolean switches it on";
  // Refused even with both options set, so the switch comes before the limits.
  EXPECT_FALSE(pb::check_show_promo({true, true}));
  EXPECT_FALSE(pb::get_promo_button({0, 0, nullptr}));
  EXPECT_FALSE(h->find("promo_birthday_popup"));
}

TEST_F(Birthday, ThePlayersLanguagePicksTheRowAndLanguage17ShowsThePictureAlone) {
  birthday({{"birthday_end_date", "05.03.2024"}});
  // The index of the game's list is not the row number: 2 leads to the text of row 4.
  globals().session["language_index"] = 2;  // German in the game's list
  ASSERT_TRUE(pb::check_show_promo());
  EXPECT_EQ(text_of("promo_birthday_title"), "Pomsis Geburtstagsparty!");
  EXPECT_EQ(text_of("promo_birthday_text"), "Alle Kleider sind bis zum 05.03.2024 gratis!");
  pb::popup()->destroy();  // an open popup is not closed by the next
  // With no language in the session the English row is used.
  globals().session.erase("language_index");
  ASSERT_TRUE(pb::check_show_promo());
  EXPECT_EQ(text_of("promo_birthday_text"), "All clothes are free until 03/05/2024!");
  pb::popup()->destroy();
  globals().session["language_index"] = 17;
  ASSERT_TRUE(pb::check_show_promo());
  EXPECT_TRUE(h->find("promo_birthday_image"));
  EXPECT_FALSE(h->find("promo_birthday_title"));
  EXPECT_FALSE(h->find("promo_birthday_text"));
}

TEST_F(Birthday, WithoutAnEndDateTheLineNamesTodayAndABadOneLeavesItEmpty) {
  // 9 July, so the month-first English line must read 07/09/2024.
  start_time = local_time(2024, 7, 9);
  birthday();
  ASSERT_TRUE(pb::check_show_promo());
  EXPECT_EQ(text_of("promo_birthday_text"), "All clothes are free until 07/09/2024!");
  pb::popup()->destroy();
  birthday({{"birthday_end_date", "5.3.2024"}});
  ASSERT_TRUE(pb::check_show_promo());
  // A date that does not parse leaves the line empty instead of falling back to today, and the
  // popup still opens.
  EXPECT_EQ(text_of("promo_birthday_text"), "");
  EXPECT_EQ(h->find("promo_birthday_popup").get(), pb::popup().get());
}

TEST_F(Birthday, TheWardrobesSessionCheckShowsOncePerDelayAndNeverTouchesTheCountFile) {
  birthday({{"birthday_session_delay", 100}});
  const pb::ShowOptions wardrobe{false, true};
  EXPECT_TRUE(pb::check_show_promo(wardrobe)) << "the first visit of a run";
  EXPECT_FALSE(pb::check_show_promo(wardrobe));
  offset = 99;
  EXPECT_FALSE(pb::check_show_promo(wardrobe));
  // The delay is inclusive: 99 seconds after the show is too early and 100 is enough. The refused
  // call at 99 did not restart the wait, or this one would fail.
  offset = 100;
  EXPECT_TRUE(pb::check_show_promo(wardrobe));
  EXPECT_FALSE(fs::exists(pb::kCountFile, fs::Folder::Documents));
}

TEST_F(Birthday, CountedShowsStopAtTheMaximumGivenAsNumberOrText) {
  for (const Json& max : {Json(2), Json("2")}) {
    SCOPED_TRACE(max.dump());
    // The second round, with the maximum as text, must start from zero again.
    utils::deleteTable(pb::kCountFile);
    birthday({{"birthday_max_shows", max}});
    EXPECT_TRUE(pb::check_show_promo({true, false}));
    EXPECT_TRUE(pb::check_show_promo({true, false}));
    // With a maximum of 2 the counts 0 and 1 pass and 2 is refused. The refused call is not
    // counted, so the file stays at 2.
    EXPECT_FALSE(pb::check_show_promo({true, false}));
    EXPECT_EQ(count(), 2);
    EXPECT_TRUE(pb::check_show_promo()) << "the button is not counted";
    EXPECT_EQ(count(), 2);
  }
}

TEST_F(Birthday, ABrokenCountFileCountsFromZeroAndIsKeptAside) {
  birthday();
  ASSERT_TRUE(fs::write_file(pb::kCountFile, fs::Folder::Documents, "{\"cnt\": "));
  EXPECT_TRUE(pb::check_show_promo({true, false}));
  EXPECT_EQ(count(), 1);
  bool kept = false;
  for (const auto& name : fs::list("", fs::Folder::Documents))
    kept = kept || (name != pb::kCountFile && name.find("promo_birthday_2024") != std::string::npos);
  EXPECT_TRUE(kept) << "the unreadable file is kept aside";
  // Readable JSON whose count is not a number: it is taken as 0, and this show then writes 1.
  ASSERT_TRUE(fs::write_file(pb::kCountFile, fs::Folder::Documents, "{\"cnt\": \"many\"}"));
  EXPECT_TRUE(pb::check_show_promo({true, false}));
  EXPECT_EQ(count(), 1);
  // 1e300 does not fit an int, so the limit has to hold without relying on a plain cast.
  ASSERT_TRUE(fs::write_file(pb::kCountFile, fs::Folder::Documents, "{\"cnt\": 1e300}"));
  EXPECT_FALSE(pb::check_show_promo({true, false})) << "a wild count is far above the limit";
  globals().session["language_index"] = 1e300;
  EXPECT_FALSE(pb::player_row());
}

TEST_F(Birthday, ATapAnywhereClosesItTheBackKeyDoesNotAndTheFlagComesBack) {
  birthday();
  // The flag is already set before the first popup, so closing must bring back true and not simply
  // clear it.
  startup_globals().KEY_EVENT_BLOCKED_HANDELED = true;
  ASSERT_TRUE(pb::check_show_promo());
  auto first = pb::popup();
  ASSERT_TRUE(pb::check_show_promo());
  auto second = pb::popup();
  EXPECT_NE(second, first);
  EXPECT_TRUE(first->parent()) << "an open popup is not closed first";
  platform::input::key("back", "down");
  h->advance(20);
  EXPECT_TRUE(second->parent()) << "the back key is swallowed";
  h->advance(300);
  const auto m = platform::display::stage().metrics();
  // Three units inside the screen's corner, measured from its origin, which shows that a tap
  // beside the picture closes the popup as well.
  h->tap_at(m.screenOriginX + 3, m.screenOriginY + 3);
  h->advance(20);
  EXPECT_FALSE(second->parent()) << "a tap closes the popup on top";
  ASSERT_TRUE(first->parent());
  EXPECT_TRUE(startup_globals().KEY_EVENT_BLOCKED_HANDELED) << "the popup beneath still holds the back key";
  h->advance(300);
  h->tap_at(m.screenOriginX + 3, m.screenOriginY + 3);
  h->advance(20);
  EXPECT_FALSE(first->parent());
  EXPECT_FALSE(h->find("promo_birthday_popup"));
  EXPECT_TRUE(startup_globals().KEY_EVENT_BLOCKED_HANDELED) << "the value it found";
  // The same from the other start value: true while the popup is open, and false again afterwards.
  startup_globals().KEY_EVENT_BLOCKED_HANDELED = false;
  ASSERT_TRUE(pb::check_show_promo());
  EXPECT_TRUE(startup_globals().KEY_EVENT_BLOCKED_HANDELED);
  ASSERT_TRUE(h->tap("promo_birthday_image"));
  h->advance(20);
  EXPECT_FALSE(startup_globals().KEY_EVENT_BLOCKED_HANDELED);
}

TEST_F(Birthday, TheInformationButtonOpensThePopupUncounted) {
  // A maximum of 0 would refuse any counted show, so the popup opening here proves that the button
  // skips the limit.
  birthday({{"birthday_max_shows", 0}});
  // The group hangs on the stage's root so that the tap can find the button.
  auto group = platform::display::new_group(&platform::display::stage().root());
  auto button = pb::get_promo_button({40, 50, group});
  ASSERT_TRUE(button);
  EXPECT_EQ(button->parent(), group.get());
  EXPECT_FLOAT_EQ(button->x, 40);
  ASSERT_TRUE(h->tap("promo_button"));
  h->advance(20);
  EXPECT_TRUE(pb::popup());
  EXPECT_FALSE(fs::exists(pb::kCountFile, fs::Folder::Documents));
}

}  // namespace
