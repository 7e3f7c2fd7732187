/*
 * Checks what the device layer reports: platform, environment, build, locale, screen and an
 * identifier kept on disk. Environment and locale can come from variables or from a value set in
 * code, and the tests show which one wins and how the set value is taken back. Such values hold
 * for the whole process, so each test undoes its own. The VendorId tests point the Documents
 * folder at a scratch folder and move it about, because the identifier belongs to that folder.
 */
#include "platform/device/device.hpp"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

#include "platform/fs/fs.hpp"
#include "platform/log/log.hpp"
#include "tests/support/env_guard.hpp"

namespace {

namespace device = platform::device;
namespace stdfs = std::filesystem;

TEST(Device, DesktopNamesMatchNoMobilePlatform) {
  const std::string name = device::platform_name();
  EXPECT_EQ(name, "linux");
  for (const char* mobile : {"Android", "android", "ios", "iPhone OS"}) EXPECT_NE(name, mobile);
  EXPECT_EQ(device::model(), "Linux PC");
  EXPECT_EQ(device::android_api_level(), 0);
  EXPECT_FALSE(device::platform_version().empty());
}

TEST(Device, EnvironmentComesFromTheVariableUnlessSet) {
  test_support::EnvGuard guard({"POMSI_ENVIRONMENT"}, true);
  // A null value stands for an unset variable. The match is exact: "Simulator" with a capital
  // counts as a device, like every value here but "simulator".
  const std::pair<const char*, const char*> cases[] = {
      {nullptr, "device"}, {"simulator", "simulator"}, {"device", "device"}, {"Simulator", "device"}, {"", "device"},
  };
  for (const auto& [value, expected] : cases) {
    if (value) {
      setenv("POMSI_ENVIRONMENT", value, 1);
    } else {
      unsetenv("POMSI_ENVIRONMENT");
    }
    EXPECT_EQ(device::environment(), expected) << (value ? value : "(unset)");
  }

  // The variable says the opposite of the value set next, so the result shows which of the two
  // wins.
  setenv("POMSI_ENVIRONMENT", "device", 1);
  EXPECT_TRUE(device::set_environment("simulator"));
  EXPECT_EQ(device::environment(), "simulator");
  EXPECT_TRUE(device::is_simulator());
  platform::log::clear();
  EXPECT_FALSE(device::set_environment("emulator"));
  EXPECT_TRUE(platform::log::contains("unknown environment"));
  // The refused name leaves the earlier setting in force.
  EXPECT_EQ(device::environment(), "simulator");
  EXPECT_TRUE(device::set_environment(""));
  // The set value is gone and the variable counts again, which still says device.
  EXPECT_EQ(device::environment(), "device");
  EXPECT_FALSE(device::is_simulator());
}

TEST(Device, Build) {
  const device::Build b = device::build();
  EXPECT_EQ(b.app_version, "1.165");
  EXPECT_EQ(b.mode, "release");
  EXPECT_FALSE(b.engine_build.empty());
  EXPECT_FALSE(b.architecture.empty());
}

TEST(Device, ParsesPosixLocaleNames) {
  struct Case {
    const char* text;
    const char* language;
    const char* country;
    const char* identifier;
  };
  // What follows a dot or an @ is dropped, a hyphen separates like an underscore, and case is put
  // right: "EN_us.utf8" gives en, US and en_US. Without a country the identifier is the language
  // alone; C and POSIX stand for English.
  const Case cases[] = {
      {"de_DE.UTF-8", "de", "DE", "de_DE"}, {"pt_BR", "pt", "BR", "pt_BR"},
      {"sr_RS@latin", "sr", "RS", "sr_RS"}, {"EN_us.utf8", "en", "US", "en_US"},
      {"en-GB", "en", "GB", "en_GB"},       {"fr", "fr", "", "fr"},
      {"C", "en", "", "en"},                {"POSIX", "en", "", "en"},
      {"C.UTF-8", "en", "", "en"},          {"", "en", "", "en"},
  };
  for (const Case& c : cases) {
    const device::Locale l = device::parse_locale(c.text);
    EXPECT_EQ(l.language, c.language) << c.text;
    EXPECT_EQ(l.country, c.country) << c.text;
    EXPECT_EQ(l.identifier, c.identifier) << c.text;
    // Parsing a name alone makes both languages equal; they can differ only once LANGUAGE comes
    // in, as in the next test.
    EXPECT_EQ(l.ui_language, c.language) << c.text;
  }
}

TEST(Device, LocaleReadsTheVariablesInPosixOrder) {
  test_support::EnvGuard guard({"LC_ALL", "LC_MESSAGES", "LANG", "LANGUAGE"}, true);
  // Removes any locale set in code, which would hide the variables.
  device::set_locale(std::nullopt);
  EXPECT_EQ(device::locale().identifier, "en");

  // The variables are set from weakest to strongest without clearing the earlier ones, so each
  // step shows the new one overruling the last.
  setenv("LANG", "de_DE.UTF-8", 1);
  EXPECT_EQ(device::locale().identifier, "de_DE");
  setenv("LC_MESSAGES", "fr_CA.UTF-8", 1);
  EXPECT_EQ(device::locale().identifier, "fr_CA");
  setenv("LC_ALL", "ru_RU.UTF-8", 1);
  const device::Locale all = device::locale();
  EXPECT_EQ(all.language, "ru");
  EXPECT_EQ(all.country, "RU");
  EXPECT_EQ(all.ui_language, "ru");

  // The first entry of this list changes only the language of the interface; language and country
  // still follow LC_ALL.
  setenv("LANGUAGE", "uk:en", 1);
  EXPECT_EQ(device::locale().ui_language, "uk");
  EXPECT_EQ(device::locale().language, "ru");
  // With the C locale LANGUAGE is ignored, though it still holds "uk:en": the answer is en, not
  // uk.
  setenv("LC_ALL", "C", 1);
  EXPECT_EQ(device::locale().ui_language, "en");

  device::set_locale(device::Locale{"ja", "ja", "JP", "ja_JP"});
  EXPECT_EQ(device::locale().identifier, "ja_JP");
  device::set_locale(std::nullopt);
  EXPECT_EQ(device::locale().identifier, "en");
}

TEST(Device, ScreenUsesTheDefaultWithoutVideoAndSdlWithIt) {
  // The default screen is used only while SDL video is down, so a test that left it running would
  // spoil the checks below.
  ASSERT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u);
  const device::Screen fallback = device::screen();
  EXPECT_EQ(fallback.width, 1440);
  EXPECT_EQ(fallback.height, 900);
  EXPECT_GT(fallback.dpi, 0);
  device::set_default_screen({1024, 768, 132});
  EXPECT_EQ(device::screen().width, 1024);
  EXPECT_EQ(device::screen().dpi, 132);
  // Replaces the 1024 x 768 screen, which would otherwise stay set after this test.
  device::set_default_screen({});

  // A driver chosen in the environment goes first; the hint only lets the test run without a
  // display.
  if (!std::getenv("SDL_VIDEODRIVER")) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) GTEST_SKIP() << "no video driver: " << SDL_GetError();
  SDL_DisplayMode mode{};
  ASSERT_EQ(SDL_GetDesktopDisplayMode(0, &mode), 0) << SDL_GetError();
  // Asked before the video system is shut down, since afterwards the default screen would answer.
  const device::Screen live = device::screen();
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  EXPECT_EQ(live.width, mode.w);
  EXPECT_EQ(live.height, mode.h);
  EXPECT_GT(live.dpi, 0);
}

class VendorId : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string templ = (stdfs::temp_directory_path() / "pomsi-device-test-XXXXXX").string();
    // mkdtemp writes the final name over the X's in place, so it needs the string's own buffer,
    // and the path is taken only afterwards.
    ASSERT_NE(mkdtemp(templ.data()), nullptr);
    scratch_ = templ;
    use_documents(scratch_ / "documents");
  }
  void TearDown() override {
    platform::fs::set_root(platform::fs::Folder::Documents, {});
    // With an error code remove_all does not throw on a file it cannot delete, so a failed
    // clean-up does not fail the test.
    std::error_code ec;
    stdfs::remove_all(scratch_, ec);
  }
  void use_documents(const stdfs::path& p) { platform::fs::set_root(platform::fs::Folder::Documents, p); }

  // Accepts upper-case version 4 identifiers only: 36 characters, the version digit 4 at index 14
  // and a variant digit 8, 9, A or B at index 19.
  static bool is_uuid4(const std::string& s) {
    if (s.size() != 36 || s[14] != '4' || std::string("89AB").find(s[19]) == std::string::npos) return false;
    for (std::size_t i = 0; i < s.size(); ++i) {
      const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
      // Catches both a missing dash at 8, 13, 18 or 23 and a dash anywhere else.
      if (dash != (s[i] == '-')) return false;
      if (!dash && std::string("0123456789ABCDEF").find(s[i]) == std::string::npos) return false;
    }
    return true;
  }

  stdfs::path scratch_;
};

TEST_F(VendorId, IsMadeOnceAndKeptInTheDocumentsFolder) {
  const std::string id = device::identifier_for_vendor();
  EXPECT_TRUE(is_uuid4(id)) << id;
  EXPECT_EQ(device::identifier_for_vendor(), id);
  // The file holds the bare identifier, without a line end.
  EXPECT_EQ(platform::fs::read_file("identifier_for_vendor.txt", platform::fs::Folder::Documents), id);

  // Another installation gets another identifier; the first one is still there.
  use_documents(scratch_ / "other");
  const std::string other = device::identifier_for_vendor();
  EXPECT_TRUE(is_uuid4(other));
  EXPECT_NE(other, id);
  use_documents(scratch_ / "documents");
  // The identifier is not simply remembered for the process: after the switch back, the first
  // folder's own one is given again.
  EXPECT_EQ(device::identifier_for_vendor(), id);
}

TEST_F(VendorId, ADamagedFileIsReplaced) {
  ASSERT_TRUE(platform::fs::write_file("identifier_for_vendor.txt", platform::fs::Folder::Documents, "garbage"));
  const std::string id = device::identifier_for_vendor();
  EXPECT_TRUE(is_uuid4(id)) << id;
  EXPECT_EQ(platform::fs::read_file("identifier_for_vendor.txt", platform::fs::Folder::Documents), id);
}

TEST_F(VendorId, WithoutAWritableFolderItHoldsForTheRunAndIsKeptLater) {
  // A plain file cannot have a folder below it, so creating documents there fails whatever rights
  // the test runs with.
  std::ofstream(scratch_ / "blocker") << "a file where the folder should be";
  use_documents(scratch_ / "blocker" / "documents");
  platform::log::clear();
  const std::string id = device::identifier_for_vendor();
  EXPECT_TRUE(is_uuid4(id));
  EXPECT_TRUE(platform::log::contains("lasts for this run only"));
  EXPECT_EQ(device::identifier_for_vendor(), id);

  use_documents(scratch_ / "documents");
  // The folder has no identifier yet, so the one already handed out in this run is written there
  // instead of a new one being made.
  EXPECT_EQ(device::identifier_for_vendor(), id);
  EXPECT_EQ(platform::fs::read_file("identifier_for_vendor.txt", platform::fs::Folder::Documents), id);
}

}  // namespace
