/*
 * Plays both the user and the system for platform::native, so alerts, opened addresses, mail and
 * exit requests can be checked without a desktop. An alert is opened with show_alert, read back
 * through pending_alerts and closed by answer, cancel or reset, which the tests call themselves.
 * Addresses go to a recording opener that SetUp installs, so a test can compare the exact text
 * handed over and choose the opener's result. Open alerts and the opener outlive a single test,
 * which is why SetUp cancels leftovers and TearDown takes the opener away again.
 */
#include "platform/native/native.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/log/log.hpp"

namespace native = platform::native;

namespace {

// Every test starts with no open alert and a recording opener, so nothing is
// ever handed to the system.
class NativeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Tests below count the pending alerts and expect exactly their own, so one left open earlier
    // would break them.
    for (const auto& a : native::pending_alerts()) native::cancel(a.handle);
    // The opener captures this and is therefore valid only while the fixture lives; TearDown
    // replaces it with an empty one.
    native::set_url_opener([this](const std::string& url) {
      opened.push_back(url);
      return opener_answer;
    });
    // One test searches the log for a message, which an older entry could otherwise satisfy.
    platform::log::clear();
  }
  void TearDown() override { native::set_url_opener({}); }

  std::vector<std::string> opened;
  // Read at the moment the opener runs, so a test can still change it after SetUp.
  bool opener_answer = true;
};

TEST_F(NativeTest, AlertIsPendingUntilAnsweredAndCallsBackOnceWithTheButton) {
  std::vector<int> answers;
  const auto h = native::show_alert("Confirm", "Open the page?", {"No", "Yes"},
                                    [&](int i) { answers.push_back(i); });
  ASSERT_NE(h, 0u);
  auto open = native::pending_alerts();
  ASSERT_EQ(open.size(), 1u);
  EXPECT_EQ(open[0].handle, h);
  EXPECT_EQ(open[0].title, "Confirm");
  EXPECT_EQ(open[0].message, "Open the page?");
  EXPECT_EQ(open[0].buttons, (std::vector<std::string>{"No", "Yes"}));
  EXPECT_TRUE(answers.empty());

  // Buttons count from 1 in the order given, so 2 is "Yes"; 0 is what a cancelled alert reports.
  EXPECT_TRUE(native::answer(h, 2));
  EXPECT_EQ(answers, std::vector<int>{2});
  EXPECT_TRUE(native::pending_alerts().empty());

  // Closed alerts answer nothing more, whichever way they are asked.
  EXPECT_FALSE(native::answer(h, 1));
  EXPECT_FALSE(native::cancel(h));
  EXPECT_EQ(answers, std::vector<int>{2});
}

TEST_F(NativeTest, CancelCallsBackWithZero) {
  // Starting at -1 tells a callback that delivered 0 from one that never ran.
  int got = -1;
  const auto h = native::show_alert("T", "M", {"OK"}, [&](int i) { got = i; });
  EXPECT_TRUE(native::cancel(h));
  EXPECT_EQ(got, 0);
  EXPECT_TRUE(native::pending_alerts().empty());
}

TEST_F(NativeTest, ResetDropsTheOpenAlertsWithoutAnswerAndHidesTheIndicator) {
  int calls = 0;
  const auto h = native::show_alert("Confirm", "Exit?", {"No", "Yes"}, [&](int) { ++calls; });
  native::show_activity_indicator(true);
  // Unlike cancel, reset does not run the callback at all, not even with 0.
  native::reset();
  EXPECT_TRUE(native::pending_alerts().empty());
  EXPECT_FALSE(native::activity_indicator_shown());
  EXPECT_FALSE(native::answer(h, 2)) << "a dropped alert answers nothing";
  EXPECT_EQ(calls, 0);
}

TEST_F(NativeTest, AnswerOutsideTheButtonsIsRefusedAndTheAlertStaysOpen) {
  int calls = 0;
  const auto h = native::show_alert("T", "M", {"A", "B"}, [&](int) { ++calls; });
  // Two buttons allow 1 and 2. A refused answer must not use up the alert, so answering with 1
  // still works afterwards.
  EXPECT_FALSE(native::answer(h, 3));
  EXPECT_FALSE(native::answer(h, -1));
  EXPECT_FALSE(native::answer(h + 1000, 1));
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(native::pending_alerts().size(), 1u);
  EXPECT_TRUE(native::answer(h, 1));
  EXPECT_EQ(calls, 1);
}

TEST_F(NativeTest, MoreThanTwoButtonsIsRefused) {
  bool called = false;
  EXPECT_EQ(native::show_alert("T", "M", {"A", "B", "C"}, [&](int) { called = true; }), 0u);
  EXPECT_TRUE(native::pending_alerts().empty());
  EXPECT_FALSE(called);
  EXPECT_TRUE(platform::log::contains("at most two buttons"));
}

TEST_F(NativeTest, AlertsStayInOrderAndACallbackMayOpenTheNextOne) {
  std::vector<std::string> log;
  // This callback opens an alert while the answer to "first" is still being handled. The new one
  // goes to the end, so the list becomes second, third.
  const auto first = native::show_alert("first", "", {"OK"}, [&](int) {
    log.push_back("first");
    native::show_alert("third", "", {"OK"}, [&](int) { log.push_back("third"); });
  });
  const auto second = native::show_alert("second", "", {"OK"}, [&](int) { log.push_back("second"); });
  ASSERT_EQ(native::pending_alerts().size(), 2u);
  EXPECT_EQ(native::pending_alerts()[0].handle, first);
  EXPECT_EQ(native::pending_alerts()[1].handle, second);

  native::answer(first, 1);
  auto open = native::pending_alerts();
  ASSERT_EQ(open.size(), 2u);
  EXPECT_EQ(open[0].title, "second");
  EXPECT_EQ(open[1].title, "third");
  // Answered last to first, so the recorded order shows that callbacks follow the answers and not
  // the list.
  native::answer(open[1].handle, 1);
  native::answer(open[0].handle, 1);
  EXPECT_EQ(log, (std::vector<std::string>{"first", "third", "second"}));
}

TEST_F(NativeTest, OpenUrlPassesOnlySafeSchemesToTheOpener) {
  struct Case {
    const char* url;
    bool accepted;
  };
  const Case cases[] = {
      {"https://example.com/privacy-policy.shtml", true},
      {"HTTPS://example.com/app_backup.php", true},
      {"https://play.example/store/apps/details?id=com.example.game", true},
      {"mailto:dev@example.com?subject=Hi", true},
      {"http://example.com/", false},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"market://details?id=com.example", false},
      {"itms-apps://itunes.example/app/id1", false},
      {"https://", false},
      {"https:///etc/passwd", false},
      {"https://example.com/a b", false},
      {"https://example.com/\n--option", false},
      {"", false},
  };
  for (const auto& c : cases) {
    opened.clear();
    EXPECT_EQ(native::open_url(c.url), c.accepted) << c.url;
    EXPECT_EQ(opened.size(), c.accepted ? 1u : 0u) << c.url;
    // A failed EXPECT does not stop the test, so the index needs its own check.
    if (c.accepted && !opened.empty()) {
      EXPECT_EQ(opened[0], c.url);
    }
  }
}

TEST_F(NativeTest, OpenUrlReportsTheOpenersFailure) {
  opener_answer = false;
  // The one recorded call tells an opener that failed from an address that was refused before
  // reaching it.
  EXPECT_FALSE(native::open_url("https://example.com/"));
  EXPECT_EQ(opened.size(), 1u);
}

TEST_F(NativeTest, ComposeMailEncodesRecipientSubjectAndBody) {
  // Both "\n" and "\r\n" turn into %0D%0A, a space becomes %20, and the "ü" is written as its two
  // UTF-8 bytes.
  EXPECT_TRUE(native::compose_mail("dev+ops@example.com", "Firebase installation data",
                                   "line one: a&b=c?\nSYSTEM: Linux 6.1\r\nü"));
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0],
            "mailto:dev%2Bops@example.com?subject=Firebase%20installation%20data"
            "&body=line%20one%3A%20a%26b%3Dc%3F%0D%0ASYSTEM%3A%20Linux%206.1%0D%0A%C3%BC");
}

TEST_F(NativeTest, ComposeMailCannotBeTurnedIntoAnotherScheme) {
  // The recipient is encoded, so a crafted one cannot end the mailto part.
  EXPECT_EQ(native::mailto_url("a?cc=x@y.z&bcc=", "", ""),
            "mailto:a%3Fcc%3Dx@y.z%26bcc%3D?subject=&body=");
}

TEST_F(NativeTest, ExitRequestIsSeenByTheLoop) {
  // SetUp does not lower this flag, so a test that requests an exit earlier in the same process
  // would make this check fail.
  EXPECT_FALSE(native::exit_requested());
  native::request_exit();
  EXPECT_TRUE(native::exit_requested());
}

}  // namespace
