// Installed apps, opening and the inline install sheet against the
// cross-promotion stand-in, and the fallbacks without it.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "game/core/globals.hpp"
#include "game/core/settings.hpp"
#include "game/core/utils.hpp"
#include "game/services/lib_installed_apps.hpp"
#include "platform/fs/fs.hpp"
#include "platform/log/log.hpp"
#include "platform/native/native.hpp"
#include "platform/plugins/crosspromo.hpp"
#include "tests/support/temp_home.hpp"

namespace {

using Json = nlohmann::json;
using platform::plugins::crosspromo;

class InstalledApps : public ::testing::Test {
 protected:
  std::unique_ptr<test_support::TempHome> home;
  // Addresses handed to the opener, in order. The opener returns true, so a false from open_app is
  // the module's own refusal and not a failed opening.
  std::vector<std::string> opened;
  // Read through the lambda at the time of the call, so a test can flip it halfway without
  // installing the lambda again.
  bool simulator = false;
  void SetUp() override {
    home = std::make_unique<test_support::TempHome>("installed-apps");
    platform::log::set_echo(false);
    reset_globals();
    globals().is_simulator = [this] { return simulator; };
    settings::load({{"targetPlatform", "play"}, {"kestroEnterprise", true}});
    lib_installed_apps::reset();
    platform::native::set_url_opener([this](const std::string& url) {
      opened.push_back(url);
      return true;
    });
  }
  void TearDown() override {
    // The opener captures this fixture, so it is replaced before the fixture goes away.
    platform::native::set_url_opener({});
    lib_installed_apps::reset();
    reset_globals();
    home.reset();
  }
  void store(const char* name) { settings::set("targetPlatform", name); }
};

TEST_F(InstalledApps, ThePluginAnswersWhereItIsUsed) {
  // The 7 is not text: it is skipped and the two names around it still come back, in their order.
  ASSERT_TRUE(utils::saveTable({{"installed", {"org.pomsi.garden", 7, "net.pomsi.farm"}}}, "crosspromo.json"));
  EXPECT_TRUE(lib_installed_apps::is_app_installed("org.pomsi.garden").first);
  EXPECT_FALSE(lib_installed_apps::is_app_installed("org.pomsi.bakery").first);
  auto [list, reason] = lib_installed_apps::get_installed_apps();
  ASSERT_TRUE(list.has_value());
  EXPECT_EQ(*list, (std::vector<std::string>{"org.pomsi.garden", "net.pomsi.farm"}));
  // Two single queries and one list have run by now, yet the log holds one set_debug_mode call.
  EXPECT_EQ(crosspromo().find("set_debug_mode").size(), 1u) << "the handle is taken once";

  // Who takes the handle: the stores, the enterprise switch, the disabling switch, the simulator.
  struct Case {
    const char* store;
    bool enterprise, disabled, sim, used;
  } cases[] = {{"play", true, false, false, true},    {"amazon", true, false, false, true},
               {"itunes", true, false, false, true},  {"windows", true, false, false, false},
               {"play", false, false, false, false},  {"play", true, true, false, false},
               {"play", true, false, true, false}};
  // There is no reset between the rows, so the switches must be read again at the call: "itunes"
  // has the plugin, and the "windows" row right after it must not, although the handle was taken
  // long before.
  for (const auto& c : cases) {
    store(c.store);
    settings::set("kestroEnterprise", c.enterprise);
    settings::set("installed_apps_disabled", c.disabled);
    simulator = c.sim;
    EXPECT_EQ(lib_installed_apps::has_installed_apps(), c.used) << c.store << c.enterprise << c.disabled << c.sim;
    const auto answer = lib_installed_apps::is_app_installed("org.pomsi.garden");
    EXPECT_EQ(answer.first, c.used);
    // The second value is the reason, and it is empty when the plugin gave the answer.
    EXPECT_EQ(answer.second, c.used ? "" : "not available");
  }
}

TEST_F(InstalledApps, WithoutThePluginNoListUnlessADebugSimulatorRunPretends) {
  simulator = true;
  auto none = lib_installed_apps::get_installed_apps();
  EXPECT_FALSE(none.first.has_value());
  EXPECT_EQ(none.second, "not available");
  settings::set("debug", true);
  settings::set("simulate_installed_apps", true);
  auto builtin = lib_installed_apps::get_installed_apps();
  ASSERT_TRUE(builtin.first.has_value());
  EXPECT_EQ(builtin.first->size(), 10u);
  // The reason stays "not available" even though a list is returned, so a caller has to test the
  // list and not the reason.
  EXPECT_EQ(builtin.second, "not available");
  settings::set("debug_installed_apps", Json{"a.b.c"});
  // The configured list replaces the ten built-in entries and is not added to them.
  EXPECT_EQ(*lib_installed_apps::get_installed_apps().first, std::vector<std::string>{"a.b.c"});
  // The disabling switch wins over the pretended list, with both debug settings still on.
  settings::set("installed_apps_disabled", true);
  EXPECT_FALSE(lib_installed_apps::get_installed_apps().first.has_value());
}

TEST_F(InstalledApps, OpeningAnAppByStore) {
  // With the plugin: the page goes along and the plugin decides.
  EXPECT_TRUE(lib_installed_apps::open_app("org.pomsi.garden"));
  ASSERT_EQ(crosspromo().find("open_app").size(), 1u);
  // No store address was passed, so the page sent along is built from the package name.
  EXPECT_EQ(crosspromo().find("open_app")[0].args,
            (Json{{"package", "org.pomsi.garden"}, {"store_url", "https://play.google.com/store/apps/details?id=org.pomsi.garden"}}));
  EXPECT_TRUE(opened.empty());

  // Without it the page opens as an address.
  settings::set("kestroEnterprise", false);
  // An empty `opens` means that no address may reach the opener.
  struct Case {
    const char* store;
    std::optional<std::string> app_store_id, store_url;
    bool answer;
    const char* opens;
  } cases[] = {
      {"play", std::nullopt, std::nullopt, true, "https://play.google.com/store/apps/details?id=org.pomsi.garden"},
      {"itunes", std::string("12345"), std::nullopt, true, "https://apps.apple.com/app/id12345"},
      {"itunes", std::nullopt, std::nullopt, false, ""},
      {"amazon", std::nullopt, std::nullopt, false, ""},
      {"amazon", std::nullopt, std::string("https://www.amazon.com/dp/B0"), true, "https://www.amazon.com/dp/B0"},
      {"play", std::nullopt, std::string("http://evil.example/x"), false, ""},
      {"play", std::nullopt, std::string("javascript:alert(1)"), false, ""},
  };
  // "itunes" needs the id, so "12345" gives .../id12345 and no id gives false. "amazon" needs an
  // address from the caller. In the last two rows the given address is refused, and the page that
  // "play" could build from the package does not take its place.
  for (const auto& c : cases) {
    // The check below looks at the first entry, which would otherwise be the address of an earlier
    // row.
    opened.clear();
    store(c.store);
    EXPECT_EQ(lib_installed_apps::open_app("org.pomsi.garden", c.app_store_id, c.store_url), c.answer) << c.store;
    EXPECT_EQ(opened.empty() ? "" : opened[0], c.opens) << c.store;
  }
}

TEST_F(InstalledApps, TheInlineInstallSendsOnlyTheFieldsItHas) {
  ASSERT_TRUE(utils::saveTable({{"inline_install", true}}, "crosspromo.json"));
  // An empty referrer counts as none: the first logged call carries the package alone.
  EXPECT_TRUE(lib_installed_apps::inline_install("org.pomsi.garden", std::nullopt, std::string("")));
  EXPECT_TRUE(lib_installed_apps::inline_install("org.pomsi.garden", std::string("42"),
                                                 std::string("utm_source=x&utm_campaign=icon"), std::string("store")));
  // "store" is passed on as a mode, while "other" is dropped without failing the call.
  EXPECT_TRUE(lib_installed_apps::inline_install("org.pomsi.garden", std::nullopt, std::nullopt, std::string("other")));
  const auto calls = crosspromo().find("inline_install");
  ASSERT_EQ(calls.size(), 3u);
  EXPECT_EQ(calls[0].args, (Json{{"package", "org.pomsi.garden"}}));
  EXPECT_EQ(calls[1].args, (Json{{"package", "org.pomsi.garden"}, {"app_id", "42"},
                                 {"referrer", "utm_source=x&utm_campaign=icon"}, {"mode", "store"}}));
  EXPECT_EQ(calls[2].args, (Json{{"package", "org.pomsi.garden"}}));
  settings::set("kestroEnterprise", false);
  EXPECT_FALSE(lib_installed_apps::inline_install("org.pomsi.garden"));
}

TEST_F(InstalledApps, ABrokenStandInFileReadsAsNothingInstalled) {
  // Three kinds of damage: valid JSON with text where the list belongs, JSON that is cut off, and
  // bytes that are no text at all.
  for (const char* body : {"{\"installed\": \"org.pomsi.garden\"}", "[1, 2", "\x01\x02\xff"}) {
    lib_installed_apps::reset();
    ASSERT_TRUE(platform::fs::write_file("crosspromo.json", platform::fs::Folder::Documents, body));
    EXPECT_FALSE(lib_installed_apps::is_app_installed("org.pomsi.garden").first) << body;
    auto list = lib_installed_apps::get_installed_apps().first;
    // The list is present but empty, unlike the missing list of a run without the plugin.
    ASSERT_TRUE(list.has_value());
    EXPECT_TRUE(list->empty());
  }
}

// The install type of a referrer: the paid markers first, then the
// cross-promotion campaigns and the house packages, then organic, then any
// other source.
TEST_F(InstalledApps, TheInstallTypeOfAReferrer) {
  // The prefixes end in a dot and are matched against the source, so net.pomsi.cars counts as a
  // house package and gives "crosspromo" even with an organic medium.
  settings::set("house_package_prefixes", Json::array({"org.pomsi.", "net.pomsi."}));
  const std::pair<const char*, const char*> cases[] = {
      {"", "unknown"},
      {"gclid=", "paid"},
      {"gad_source=1&utm_campaign=mg", "paid"},
      {"gbraid=x", "paid"},
      {"wbraid=x&utm_medium=organic", "paid"},
      {"utm_source=google-play&utm_medium=organic", "organic"},
      {"utm_source=google-play", "unknown"},
      {"utm_source=(not set)", "unknown"},
      {"utm_source=(not+set)", "unknown"},  // "+" is a space
      {"utm_campaign=icon", "crosspromo"},
      {"utm_campaign=MG", "unknown"},
      {"utm_source=net.pomsi.cars&utm_medium=organic", "crosspromo"},
      {"utm_source=newsletter&utm_medium=cpc", "other"},
      {"utm_source%3Dnewsletter%26utm_medium%3Dorganic", "organic"},  // wholly encoded
      {"utm%5Fsource=newsletter", "other"},                           // an encoded name
      {"utm_medium=organic&utm_source=x&utm_medium=cpc", "other"},   // the last medium counts
      {"utm_medium=cpc&utm_source=x&utm_medium=organic", "organic"},
      {"=utm_medium=organic", "organic"},                              // a name after a stray "="
      {"==utm_campaign=mg&=x", "crosspromo"},
  };
  // Some rows fix the order: "gad_source=1&utm_campaign=mg" is "paid" although mg alone is a
  // cross-promotion campaign, and "gclid=" counts without a value. Campaign names are compared
  // with their case, so "MG" matches nothing and, with no source, ends as "unknown".
  for (const auto& [referrer, type] : cases) EXPECT_EQ(lib_installed_apps::get_install_type(referrer), type) << referrer;
}

}  // namespace
