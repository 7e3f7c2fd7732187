#include "platform/log/log.hpp"
#include "platform/log/redact.hpp"

#include <gtest/gtest.h>

#include <regex>

namespace log = platform::log;

namespace {
struct Printing : ::testing::Test {
  void SetUp() override {
    log::clear();
    log::set_echo(true);
  }
  void TearDown() override {
    log::set_print_debug(false);
    log::set_echo(false);
  }
  static std::string printed(void (*emit)()) {
    ::testing::internal::CaptureStderr();
    emit();
    return ::testing::internal::GetCapturedStderr();
  }
};
}  // namespace

TEST(LogForm, TagInCapitalsWithTimeExceptTheFourUntimedTags) {
  log::set_echo(false);
  log::clear();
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
    log::clear();
    log::debug(module, "hello");
    ASSERT_EQ(log::recent().size(), 1u);
    EXPECT_TRUE(std::regex_match(log::recent()[0], std::regex(form))) << log::recent()[0];
  }
}

TEST_F(Printing, DebugLinesPrintOnlyInDebugRunsNoticesAlways) {
  log::set_print_debug(false);
  EXPECT_EQ(printed([] { log::debug("app", "quiet"); }), "");
  EXPECT_EQ(printed([] { log::missing(log::Missing::Sound, "a.ogg", "audio", "no a.ogg"); }), "");
  EXPECT_NE(printed([] { log::notice("main", "INFO: counted"); }).find("MAIN: INFO: counted"), std::string::npos);
  // Kept for reports all the same.
  EXPECT_TRUE(log::contains("quiet"));
  EXPECT_TRUE(log::contains("no a.ogg"));

  log::set_print_debug(true);
  EXPECT_NE(printed([] { log::debug("app", "loud"); }).find("APP ("), std::string::npos);
  log::set_echo(false);  // POMSI_QUIET silences even notices
  EXPECT_EQ(printed([] { log::notice("main", "INFO: counted"); }), "");
}

TEST(Redaction, OneRuleNamesTheSecretsAndBlanksTheirValuesInLines) {
  const std::pair<const char*, bool> names[] = {
      {"accessKey", true},   {"access_key", true},  {"api_key", true},   {"key", true},          {"session_id", true},
      {"sessionId", true},   {"cookie", true},      {"bearer", true},    {"credentials", true},  {"passcode", true},
      {"pin", true},         {"signature", true},   {"refreshToken", true}, {"gameanalytics_secret_key", true},
      {"Authorization", true}, {"password", true},  {"level", false},    {"spinner", false},     {"session_count", false},
      {"keyboard", false},   {"coins", false},      {"opinion", false},  {"", false},
  };
  for (const auto& [name, secret] : names) EXPECT_EQ(log::secret_name(name), secret) << name;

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
  for (const auto& [in, out] : lines) EXPECT_EQ(log::redact_line(in), out) << in;

  log::set_echo(false);
  log::clear();
  log::debug("net", "token=s3cr3t for the shop");
  EXPECT_TRUE(log::contains("token=<redacted> for the shop"));
  EXPECT_FALSE(log::contains("s3cr3t"));
}
