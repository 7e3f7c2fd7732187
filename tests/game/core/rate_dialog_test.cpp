// The rate dialog's timing and answers.
#include "core_fixture.hpp"
#include "game/core/database.hpp"
#include "game/core/load_save.hpp"
#include "game/core/utils.hpp"
#include "platform/log/log.hpp"

namespace {

class RateTest : public CoreTest {
 protected:
  int shown = 0;
  std::function<void(int)> answer;
  std::vector<std::string> opened;
  void SetUp() override {
    CoreTest::SetUp();
    settings::set("rateDialog", true);
    settings::set("rate_after_days", 3);
    globals().session = {{"first_run", now}};
    globals().utils.showRateDialog = true;
    // Keeps the callback instead of answering, so a test can call answer itself at the clock time
    // it wants.
    globals().services.show_rate_dialog = [this](bool show, std::function<void(int)> a) {
      EXPECT_TRUE(show);
      ++shown;
      answer = std::move(a);
    };
    globals().services.open_url = [this](const std::string& url) {
      opened.push_back(url);
      return true;
    };
  }
};

}  // namespace

TEST_F(RateTest, NewInstallMakesTheFileAndWaits) {
  EXPECT_FALSE(utils::rateDialog());
  auto stored = database::getRateDialog();
  EXPECT_EQ(stored.choice, 1);
  EXPECT_EQ(stored.time, now);
  EXPECT_EQ(shown, 0);
}

TEST_F(RateTest, DueAfterTheDays) {
  std::int64_t start = now;
  utils::rateDialog();
  // Three days are 259200 seconds: one second short is not due, the exact second is.
  now = start + 259200 - 1;
  EXPECT_FALSE(utils::rateDialog());
  now = start + 259200;
  EXPECT_TRUE(utils::rateDialog());
  EXPECT_EQ(shown, 1);
}

TEST_F(RateTest, FirstRunRuleFiresOnce) {
  settings::set("rate_after_first_run", 600);
  std::int64_t first = now;
  utils::rateDialog();  // makes the file
  now = first + 600;
  // This rule needs more than 600 seconds since first_run, so 600 does not fire and 601 does. The
  // three-day wait is far from over, so the dialog can come from this rule alone.
  EXPECT_FALSE(utils::rateDialog());
  now = first + 601;
  EXPECT_TRUE(utils::rateDialog());
  EXPECT_EQ(globals().session["first_day_rate"], 1);
  EXPECT_EQ(utils::loadTable("session.dat").value()["first_day_rate"], 1);
  now = first + 1000;
  EXPECT_FALSE(utils::rateDialog());
}

TEST_F(RateTest, Answers) {
  std::int64_t start = now;
  utils::rateDialog();
  now = start + 3 * 86400;
  ASSERT_TRUE(utils::rateDialog());
  answer(2);  // later: the wait starts again
  EXPECT_EQ(database::getRateDialog().time, now);
  EXPECT_FALSE(utils::rateDialog());
  now += 3 * 86400;
  ASSERT_TRUE(utils::rateDialog());
  answer(1);  // rate
  EXPECT_EQ(opened, (std::vector<std::string>{"https://x.test/r"}));
  // The two numberings differ: answer 1 from the dialog is stored as choice 2, which keeps the
  // dialog away even 30 days later.
  EXPECT_EQ(database::getRateDialog().choice, 2);
  now += 30 * 86400;
  EXPECT_FALSE(utils::rateDialog());
}

TEST_F(RateTest, NothingShownWhenNotAsked) {
  std::int64_t start = now;
  utils::rateDialog();
  now = start + 10 * 86400;
  globals().utils.showRateDialog = false;
  EXPECT_FALSE(utils::rateDialog());
  globals().utils.showRateDialog = true;
  settings::set("rateDialog", false);
  EXPECT_FALSE(utils::rateDialog());
  EXPECT_EQ(shown, 0);
  settings::set("rateDialog", true);
  globals().services.show_rate_dialog = nullptr;  // no main interface yet
  // rateDialog still reports the dialog as due with no service to show it, so the empty function
  // must not be called.
  EXPECT_TRUE(utils::rateDialog());
}

TEST_F(RateTest, OptionsFileInTheKeyValueForm) {
  utils::rateDialog();
  EXPECT_EQ(load_save::Load("options.data").value(),
            (Json{{"rate_dialog_choice", 1}, {"rate_dialog_first_show_date", now}}));
}

// Entries no run wrote (another type, a choice that is neither 1 nor 2) are
// told in one line naming the file, and the file starts its wait afresh.
TEST_F(RateTest, OptionsOfAnotherTypeAreToldAndMadeAgain) {
  const std::pair<const char*, Json> cases[] = {
      {"text", {{"rate_dialog_choice", "lots"}, {"rate_dialog_first_show_date", "soon"}}},
      {"a choice of 7", {{"rate_dialog_choice", 7}, {"rate_dialog_first_show_date", now - 100}}},
  };
  for (const auto& [what, data] : cases) {
    SCOPED_TRACE(what);
    load_save::Save(data, "options.data");
    // Cleared after Save, so the count below covers just what getRateDialog logs.
    platform::log::clear();
    const auto stored = database::getRateDialog();
    EXPECT_EQ(stored.choice, 1);
    int told = 0;
    for (const auto& l : platform::log::recent()) told += l.find("options.data") != std::string::npos;
    EXPECT_EQ(told, 1);
    EXPECT_EQ(load_save::Load("options.data").value()["rate_dialog_choice"], 1);
    EXPECT_EQ(database::getRateDialog().time, stored.time) << "the file holds what was told";
  }
  EXPECT_FALSE(utils::rateDialog()) << "the wait starts again";
}
