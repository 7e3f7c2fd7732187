/*
 * Checks the log in three steps: the form a line takes, which calls reach stderr, and how
 * sensitive values are blanked before a line is kept. The kept lines and the echo and print-debug
 * switches are global to the log, so each test sets what it relies on before it emits. Tests that
 * only read the kept lines turn echo off, while the Printing fixture turns it on and captures
 * stderr.
 */
#include "platform/log/log.hpp"
#include "platform/log/redact.hpp"

#include <gtest/gtest.h>

#include <regex>

namespace plog = platform::log;

namespace {
struct Printing : ::testing::Test {
  void SetUp() override {
    plog::clear();
    plog::set_echo(true);
  }
  // Both switches outlive the test, so they are turned off here to keep later tests from printing.
  void TearDown() override {
    plog::set_print_debug(false);
    plog::set_echo(false);
  }
  // Takes a plain function pointer, so only lambdas without captures fit. Capture starts just
  // before the call and ends just after it, so the result holds that call's output alone.
  static std::string printed(void (*emit)()) {
    ::testing::internal::CaptureStderr();
    emit();
    return ::testing::internal::GetCapturedStderr();
  }
};
}  // namespace

TEST(LogForm, TagInCapitalsWithTimeExceptTheFourUntimedTags) {
  plog::set_echo(false);
  plog::clear();
  // The tag is matched whole and not by its start: "main" has no time, "main2" has one. Case in
  // the module name makes no difference to the printed tag.
  const std::pair<const char*, const char*> cases[] = {
      {"main", "^MAIN: hello$"},
      {"ui effects", "^UI EFFECTS: hello$"},
      {"LIB_CACHE", "^LIB_CACHE: hello$"},
      {"lib_object_position", "^LIB_OBJECT_POSITION: hello$"},
      {"spine_object", "^SPINE_OBJECT \\([0-9]+\\): hello$"},
      {"lib_system_ui", "^LIB_SYSTEM_UI \\([0-9]+\\): hello$"},
      {"main2", "^MAIN2 \\([0-9]+\\): hello$"},
  };
  for (const auto& [module, form] : cases) {
    plog::clear();
    plog::debug(module, "hello");
    // An assert, because the next line reads element 0 and must not run on an empty list. The
    // clear above makes that element this pass's line.
    ASSERT_EQ(plog::recent().size(), 1u);
    EXPECT_TRUE(std::regex_match(plog::recent()[0], std::regex(form))) << plog::recent()[0];
  }
}

TEST_F(Printing, DebugLinesPrintOnlyInDebugRunsNoticesAlways) {
  plog::set_print_debug(false);
  EXPECT_EQ(printed([] { plog::debug("app", "quiet"); }), "");
  EXPECT_EQ(printed([] { plog::missing(plog::Missing::Sound, "a.ogg", "audio", "no a.ogg"); }), "");
  // Debug printing is still off here, which shows that a notice does not depend on it.
  EXPECT_NE(printed([] { plog::notice("main", "INFO: counted"); }).find("MAIN: INFO: counted"), std::string::npos);
  // Kept for reports all the same.
  EXPECT_TRUE(plog::contains("quiet"));
  EXPECT_TRUE(plog::contains("no a.ogg"));

  plog::set_print_debug(true);
  // The search stops at the bracket because the time after it changes from run to run.
  EXPECT_NE(printed([] { plog::debug("app", "loud"); }).find("APP ("), std::string::npos);
  plog::set_echo(false);  // POMSI_QUIET silences even notices
  EXPECT_EQ(printed([] { plog::notice("main", "INFO: counted"); }), "");
}

TEST(Redaction, OneRuleNamesTheSecretsAndBlanksTheirValuesInLines) {
  // Names are judged by their word parts, not by substring: "pin" counts but "spinner" and
  // "opinion" do not, "key" counts but "keyboard" does not. Camel case and underscores give the
  // same answer, and an empty name is not secret.
  const std::pair<const char*, bool> names[] = {
      {"accessKey", true},   {"access_key", true},  {"api_key", true},   {"key", true},          {"session_id", true},
      {"sessionId", true},   {"cookie", true},      {"bearer", true},    {"credentials", true},  {"passcode", true},
      {"pin", true},         {"signature", true},   {"refreshToken", true}, {"gameanalytics_secret_key", true},
      {"Authorization", true}, {"password", true},  {"level", false},    {"spinner", false},     {"session_count", false},
      {"keyboard", false},   {"coins", false},      {"opinion", false},  {"", false},
  };
  for (const auto& [name, secret] : names) EXPECT_EQ(plog::secret_name(name), secret) << name;

  // Only the value goes, and the text around it stays readable: a query value ends at "&", a
  // quoted JSON value keeps its quotes, a bare number is replaced without any. A cookie header
  // loses all that follows the colon. The sentence with "session key: shop" is prose and must come
  // through unchanged.
  const std::pair<const char*, const char*> lines[] = {
      {"GET /x?pin=1234&page=2", "GET /x?pin=<redacted>&page=2"},
      {R"(session {"session_id":"abc","level":3})", R"(session {"session_id":"<redacted>","level":3})"},
      {R"({"accessKey": "AK", "pin": 42})", R"({"accessKey": "<redacted>", "pin": <redacted>})"},
      {"Authorization: Bearer xyz.123", "Authorization: Bearer <redacted>"},
      {"sent with bearer tok-9 today", "sent with bearer <redacted> today"},
      {"Cookie: id=77", "Cookie: <redacted>"},
      {"popup name refused as a session key: shop", "popup name refused as a session key: shop"},
      {"level=3 coins=10", "level=3 coins=10"},
  };
  for (const auto& [in, out] : lines) EXPECT_EQ(plog::redact_line(in), out) << in;

  plog::set_echo(false);
  plog::clear();
  plog::debug("net", "token=s3cr3t for the shop");
  // This reads the kept lines, so the value was blanked before storage and not just on printing.
  EXPECT_TRUE(plog::contains("token=<redacted> for the shop"));
  EXPECT_FALSE(plog::contains("s3cr3t"));
}
