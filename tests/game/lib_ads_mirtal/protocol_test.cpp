// What the house-ad adapter sends: the creative request's keys and values,
// the tokens the server reads back, the view size texts, the installed-apps
// text and its cut, the hook's extra keys and options, the referrer ping
// and the start's event.
#include "tests/game/lib_ads_mirtal/mirtal_fixture.hpp"

#include "game/core/record.hpp"
#include "platform/native/native.hpp"
#include "platform/text/codec.hpp"

namespace {

using namespace mirtal_test;

class Protocol : public MirtalCase {};

TEST_F(Protocol, TheCreativeRequestCarriesItsKeysInOrderAndTheServerReadsTheAdvertisingIdBack) {
  const std::string id = "1b4e28ba-2fa1-11d2-883f-0016d3cca427";
  // The id has to be saved and loaded before fresh_module(), because the module makes its token
  // from it when it is created.
  ASSERT_TRUE(utils::saveTable({{"adid", id}}, lib_ads_utils::ADID_FILENAME));
  ASSERT_TRUE(lib_ads_utils::load_adid());
  fresh_module();
  house->creative(test_support::HouseAdServer::no_fill());
  started();
  load_interstitial({{"pid", "house-1"}, {"url_params", "&seg=kids&o=evil"}});

  const auto req = server->requests();
  // The raw request line is searched because the order of the keys is under test. Looking for
  // "?o=" picks out the creative request, which begins with that key.
  std::string line;
  for (const auto& r : req)
    if (r.find("/mirtal_xp.php?o=") != std::string::npos) line = r;
  ASSERT_FALSE(line.empty());
  std::vector<std::string> keys;
  std::string_view q = line;
  // Cuts the query out of the request line: it starts after the "?" and ends at the space before
  // the HTTP version.
  q = q.substr(q.find('?') + 1);
  q = q.substr(0, q.find(' '));
  for (std::size_t at = 0; at < q.size();) {
    const auto amp = q.find('&', at);
    const auto piece = q.substr(at, amp == std::string_view::npos ? std::string_view::npos : amp - at);
    keys.emplace_back(piece.substr(0, piece.find('=')));
    if (amp == std::string_view::npos) break;
    at = amp + 1;
  }
  // The hook offered seg and o. The new key seg goes to the end, while o is dropped because the
  // request has its own. No installed apps are set up here, so ia and iae do not appear.
  EXPECT_EQ(keys, (std::vector<std::string>{"o", "s", "aaid", "w", "h", "a", "q", "app_version",
                                            "app_version_string", "build", "seg"}))
      << "the hook may add a key, never one of the request's own";

  const auto asked = house->asked("creative");
  ASSERT_EQ(asked.size(), 1u);
  const auto& p = asked[0];
  EXPECT_EQ(p.find("o")->second, "landscape");
  EXPECT_EQ(p.find("s")->second, "play");
  EXPECT_EQ(p.find("a")->second, "house-1");
  EXPECT_EQ(p.find("app_version")->second, "1.165");
  EXPECT_EQ(p.find("q")->second, "");
  EXPECT_EQ(p.count("o"), 1u);
  // The token decodes to the id of "adid.json" with that id as key, byte for byte.
  EXPECT_EQ(test_support::HouseAdServer::decrypt(p.find("aaid")->second, id), id);
  EXPECT_EQ(mod().aaid, xp::token(id, id));
}

TEST_F(Protocol, WithoutAnAdvertisingIdTheNullIdIsDataAndKeyOfEveryToken) {
  auto& a = mod();
  // No id file was saved in this test's home, so the adapter falls back to the null id. It is used
  // both as the data and as the key, so the tokens still have their usual form and the server can
  // read them with the same rule.
  EXPECT_EQ(a.adid, xp::kNullAdid);
  EXPECT_EQ(std::string(xp::kNullAdid).size(), 36u);
  EXPECT_EQ(test_support::HouseAdServer::decrypt(a.aaid, xp::kNullAdid), xp::kNullAdid);
  EXPECT_EQ(test_support::HouseAdServer::decrypt(a.own_token, xp::kNullAdid),
            std::string(xp::kNullAdid) + "org.pomsi.game");
}

TEST_F(Protocol, TheViewSizeTexts) {
  // The size is the content size widened by the screen origin on both sides, less the safe insets.
  // With an origin of -44 and -0.5 a content of 480 x 320 gives 480 + 88 = 568 and 320 + 1 = 321.
  // In portrait, insets of 20 and 14 leave 480 - 34 = 446. Fractions are kept, as in 480 + 20.5 =
  // 500.5.
  struct Case {
    const char* orientation;
    float content_w, content_h, origin_x, origin_y;
    platform::display::Insets safe;
    const char* w;
    const char* h;
  } cases[] = {
      {"landscape", 480, 320, 0, 0, {}, "480", "320"},
      {"landscape", 480, 320, -44, -0.5f, {}, "568", "321"},
      {"landscape", 480, 320, -10.25f, 0, {}, "500.5", "320"},
      {"portrait", 320, 480, 0, 0, {20, 14, 0, 0}, "320", "446"},
      {"portrait", 320, 480, -0.125f, 0, {0, 0, 0, 0}, "320.25", "480"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.orientation) + " " + c.w + " x " + c.h);
    settings::set("orientation", c.orientation);
    auto& st = platform::display::stage();
    st.set_content_size(c.content_w, c.content_h);
    st.resize(static_cast<int>(c.content_w), static_cast<int>(c.content_h));
    st.set_screen_origin(c.origin_x, c.origin_y);
    st.set_safe_insets(c.safe);
    // W and H are fixed when the module is made, so the stage and the orientation are set first
    // and a new module is made for each row.
    auto& a = *fresh_module();
    EXPECT_EQ(record::number_text(a.W), c.w);
    EXPECT_EQ(record::number_text(a.H), c.h);
  }
  // A third of a point comes out with fourteen significant digits.
  EXPECT_EQ(record::number_text(1000.0 / 3), "333.33333333333");
}

TEST_F(Protocol, TheInstalledAppsTextShortensTheHousePrefixesAndStopsAt1250Characters) {
  using V = std::vector<std::string>;
  // At 1,310 characters this id is over the limit by itself. The text then stays empty, and the
  // short id after it is not tried.
  const std::string long_id = "com.other." + std::string(1300, 'x');
  const std::string filler = "com.f." + std::string(1234, 'y');  // 1,240 characters
  // Ids are joined with ";" until one does not fit, and the list ends there. After the filler's
  // 1,240 characters, "com.a.b.c.d.e.f" would make 1,240 + 1 + 15 = 1,256, so it is left out, and
  // so is "c.d", although that would fit. "a.bcdefgh" makes 1,240 + 1 + 9 = 1,250 and is kept, as
  // the limit itself is allowed.
  struct Case {
    const char* what;
    V packages;
    std::string plain;
  } cases[] = {
      {"both prefixes", {"org.pomsi.farm", "net.pomsi.cars", "com.other.app"}, "p.farm;n.cars;com.other.app"},
      {"prefix in the middle", {"x.org.pomsi.a"}, "x.p.a"},
      {"empty list", {}, ""},
      {"a first id past the limit", {long_id, "com.short"}, ""},
      {"later shorter ids are not tried", {filler, "com.a.b.c.d.e.f", "c.d"}, filler},
      {"exactly the limit", {filler, "a.bcdefgh"}, filler + ";a.bcdefgh"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The second argument asks for the plain text; without it the result is base64. The limit
    // counts plain characters, so the encoded form may be longer: 1,250 characters become 1,668.
    const std::string text = xp::installed_apps_text(c.packages, true);
    EXPECT_EQ(text, c.plain);
    EXPECT_LE(text.size(), xp::kInstalledAppsLimit);
    EXPECT_EQ(xp::installed_apps_text(c.packages, false), c.plain.empty() ? "" : platform::text::base64_encode(c.plain));
  }
}

TEST_F(Protocol, InstalledAppsRideAlongUnlessSwitchedOffOrTheChildsDevice) {
  // iae tells the server how to read ia: "1" for base64, "0" for plain text. When the list is
  // switched off, by the local setting or by the one in crosspromo_params, both keys stay away and
  // value() gives "" for them.
  struct Case {
    const char* what;
    Json settings;
    Json session;
    std::string ia;  // "" for none
    const char* iae;
  } cases[] = {
      {"encoded", Json::object(), Json::object(), platform::text::base64_encode("p.farm;com.other.app"), "1"},
      {"plain", {{"lib_ads_mirtal_installed_apps_no_encode", true}}, Json::object(), "p.farm;com.other.app", "0"},
      {"switched off", {{"lib_ads_mirtal_installed_apps_disabled", true}}, Json::object(), "", ""},
      {"switched off remotely", {{"crosspromo_params", {{"xp_lib_ads_installed_disabled", true}}}}, Json::object(), "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Loading the build again removes the switches set by the previous row, which would otherwise
    // carry over.
    settings::load(build);
    for (auto& [k, v] : c.settings.items()) settings::set(k, v);
    globals().session = c.session;
    lib_installed_apps::reset();
    platform::plugins::crosspromo().configure({{"installed", {"org.pomsi.farm", "com.other.app"}}});
    // Made after the settings and the installed list are in place, because the module reads them
    // when it is created.
    fresh_module();
    house->creative(test_support::HouseAdServer::no_fill());
    const std::size_t before = house->asked("creative").size();
    started();
    load_interstitial();
    const auto asked = house->asked("creative");
    ASSERT_EQ(asked.size(), before + 1);
    EXPECT_EQ(test_support::HouseAdServer::value(asked.back(), "ia"), c.ia);
    EXPECT_EQ(test_support::HouseAdServer::value(asked.back(), "iae"), c.iae);
  }
}

TEST_F(Protocol, AHooksExtraKeysAndOptionsAreHeldToWhatIsSafe) {
  // The text is split at "&" before the values are decoded, so "a%26b" becomes the value "a&b" and
  // cannot bring in a further key. Names that the adapter's own requests use are dropped, and so
  // are pieces without "=", with an empty key or with a space in the key. One bad piece does not
  // spoil the rest: ok=1 is kept. Something that is not a text gives no keys.
  struct Case {
    Json url_params;
    lib_ads_net::Query kept;
  } cases[] = {
      {"seg=kids&lang=de", {{"seg", "kids"}, {"lang", "de"}}},
      {"&seg=a%26b", {{"seg", "a&b"}}},
      {"aaid=forged&a=other&ia=x&cn=clicked&rid=1&tpl=t", {}},
      {"novalue&=x&se g=1&ok=1", {{"ok", "1"}}},
      {7, {}},
      {nullptr, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.url_params.dump());
    EXPECT_EQ(xp::url_params({{"url_params", c.url_params}}), c.kept);
  }
  // The hook gives seconds and the request takes milliseconds, held between 1 and 60 seconds: 0
  // becomes 1000 and 100000 becomes 60000. Numeric text such as "12" counts as a number, and
  // anything unreadable falls back to 30 seconds.
  struct Timeout {
    Json params;
    int ms;
  } timeouts[] = {
      {Json::object(), 30000},
      {{{"timeout", 5}}, 5000},
      {{{"timeout", "12"}}, 12000},
      {{{"timeout", 0}}, 1000},
      {{{"timeout", 100000}}, 60000},
      {{{"timeout", "soon"}}, 30000},
      {{{"timeout", 5}, {"headers", {{"X-Evil", "1"}}}, {"response", "file"}}, 5000},
  };
  for (const auto& t : timeouts) {
    SCOPED_TRACE(t.params.dump());
    const auto o = xp::request_options({{"request_params", t.params}});
    EXPECT_EQ(o.timeout_ms, t.ms);
    // The timeout is the one option taken over. The last row also offers a header and a response
    // kind, and the header must not reach the request.
    EXPECT_TRUE(o.headers.empty());
    EXPECT_TRUE(o.body.empty());
  }
}

TEST_F(Protocol, TheReferrerPingGoesOncePerInstallAndOnlyASuccessMarksIt) {
  // An answer without success leaves the marker unwritten: the next start asks again.
  house->referrer(Answer{200, R"({"success": false})"});
  started();
  ASSERT_EQ(house->asked("referrer").size(), 1u);
  const auto referrers = house->asked("referrer");
  const auto& p = referrers[0];
  EXPECT_EQ(p.size(), 2u) << "ref and asku only";
  EXPECT_EQ(test_support::HouseAdServer::value(p, "ref"), "ref");
  EXPECT_EQ(test_support::HouseAdServer::decrypt(test_support::HouseAdServer::value(p, "asku"), xp::kNullAdid),
            std::string(xp::kNullAdid) + "org.pomsi.game");
  EXPECT_FALSE(utils::fileExists(xp::kReferrerFile));

  // A damaged marker counts as none.
  ASSERT_TRUE(platform::fs::write_file(xp::kReferrerFile, platform::fs::Folder::Documents, "{checked"));
  // The body claims success but the status is 500. Both have to be good before the marker is
  // written.
  house->referrer(Answer{500, R"({"success": true})"});
  fresh_module();
  started();
  EXPECT_EQ(house->asked("referrer").size(), 2u);
  // The damaged file is still on disk, so its existence would prove nothing; the content is
  // compared instead.
  EXPECT_NE(utils::loadTable(xp::kReferrerFile), Json({{"checked", true}})) << "a failed ping marks nothing";

  house->referrer(Answer{200, R"({"success": true})"});
  fresh_module();
  started();
  EXPECT_EQ(house->asked("referrer").size(), 3u);
  EXPECT_EQ(utils::loadTable(xp::kReferrerFile), Json({{"checked", true}}));

  // A new module has no memory of the ping in the run before, so it is the marker file that keeps
  // the count at three.
  fresh_module();
  started();
  EXPECT_EQ(house->asked("referrer").size(), 3u) << "marked: no ping";
}

TEST_F(Protocol, TheStartsEventCarriesNoIdentifierAndASecondStartOnlyRepeatsIt) {
  // A folder inside the old cache, with a file in it, makes sure that the removal takes the whole
  // tree and not just an empty folder.
  platform::fs::make_dirs("xpcache/old", platform::fs::Folder::Documents);
  ASSERT_TRUE(platform::fs::write_file("xpcache/old/t.json", platform::fs::Folder::Documents, "{}"));
  // The pid is a number here, and the event must carry it as the text "7".
  auto& a = started(7);
  EXPECT_TRUE(a.initialized);
  EXPECT_FALSE(platform::fs::exists("xpcache", platform::fs::Folder::Documents)) << "the old documents cache goes";
  EXPECT_TRUE(platform::fs::exists("xpcache", platform::fs::Folder::Caches));
  // Starting the same module again reports success once more, with an info that tells the two
  // events apart, but does not send the referrer ping again.
  a.init({{"pid", 7}});
  const auto& e = events("lib_ads_event");
  ASSERT_EQ(e.size(), 2u);
  for (const auto& ev : e) {
    EXPECT_EQ(ev["action"], "initialize");
    EXPECT_EQ(ev["provider"], "mirtal");
    EXPECT_EQ(ev["success"], true);
    EXPECT_EQ(ev["AppId"], "7");
    EXPECT_FALSE(ev.contains("ADID"));
    EXPECT_FALSE(ev.contains("AAID"));
  }
  EXPECT_FALSE(e[0].contains("info"));
  EXPECT_EQ(e[1]["info"], "Already inititalized");
  EXPECT_EQ(house->asked("referrer").size(), 1u);
}

TEST_F(Protocol, BeforeItsStartALoadAnswersNotInitializedAndAHookWithoutPidNothing) {
  // The answer is given within the call itself: the event is checked without settle(), and no
  // request is needed for it.
  mod().load_interstitial({{"pid", "house-1"}});
  ASSERT_EQ(events("interstitial_event").size(), 1u);
  EXPECT_EQ(last("interstitial_event")["info"], "not initialized");
  EXPECT_EQ(last("interstitial_event")["success"], false);
  mod().load_rewarded_video({{"pid", "house-1"}});
  EXPECT_EQ(last("video_event")["info"], "not initialized");
  started();
  // With no pid there is nothing to ask for, and the hook is dropped silently. The count of one
  // below is the event from before the start.
  mod().load_interstitial({{"sid", "x"}});
  settle();
  EXPECT_EQ(events("interstitial_event").size(), 1u);
  EXPECT_TRUE(house->asked("creative").empty());
}

TEST_F(Protocol, OpeningThePromotedApp) {
  auto& plugin = platform::plugins::crosspromo();
  std::vector<std::string> opened;
  // Records the addresses instead of opening them. The lambda refers to the local `opened`, so the
  // opener is taken out again at the end of the test, before that list is gone.
  platform::native::set_url_opener([&](const std::string& url) {
    opened.push_back(url);
    return true;
  });
  // The install sheet is tried when lib_ads_inline_install is on and not disabled in
  // crosspromo_params; otherwise, or when the sheet is refused, the store page is opened. A plain
  // http page is not opened. The creative id is encoded within the referrer, so "b&gclid=1"
  // becomes "b%26gclid%3D1" and cannot add a parameter of its own; an empty id leaves utm_content
  // out.
  struct Case {
    const char* what;
    Json settings;
    bool sheet;  // the store's install sheet shows
    std::string sku, url, creative_id;
    bool ok;
    std::string how, referrer, opened;
  } cases[] = {
      {"inline", {{"lib_ads_inline_install", true}}, true, "org.pomsi.farm", "https://s/x", "b&gclid=1", true, "inline",
       "utm_source=org.pomsi.game&utm_campaign=xp&utm_content=b%26gclid%3D1", ""},
      {"inline switched off remotely", {{"lib_ads_inline_install", true}, {"crosspromo_params", {{"xp_lib_ads_inline_disabled", true}}}},
       true, "org.pomsi.farm", "https://s/x", "", true, "store", "", "https://s/x"},
      {"the sheet refused", {{"lib_ads_inline_install", true}}, false, "org.pomsi.farm", "https://s/x", "", true, "store",
       "utm_source=org.pomsi.game&utm_campaign=xp", "https://s/x"},
      {"no switch", Json::object(), true, "org.pomsi.farm", "https://s/x", "", true, "store", "", "https://s/x"},
      {"plain http page", Json::object(), true, "org.pomsi.farm", "http://s/x", "", false, "", "", ""},
      {"nothing to open", Json::object(), true, "", "", "", false, "", "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    settings::load(build);
    for (auto& [k, v] : c.settings.items()) settings::set(k, v);
    lib_installed_apps::reset();
    // Clears the sheets recorded for the previous row, so that find() below sees this row's calls
    // alone.
    plugin.reset();
    plugin.configure({{"inline_install", c.sheet}});
    opened.clear();
    const auto r = xp::open_promoted_app(c.sku, c.url, c.creative_id, "xp");
    EXPECT_EQ(r.ok, c.ok);
    EXPECT_EQ(r.how, c.how);
    const auto sheets = plugin.find("inline_install");
    if (c.referrer.empty()) {
      EXPECT_TRUE(sheets.empty());
    } else {
      // The refused sheet counts as well: it was asked for once, with its referrer, before the
      // store page was opened in its place.
      ASSERT_EQ(sheets.size(), 1u);
      EXPECT_EQ(sheets[0].args.value("referrer", ""), c.referrer);
      EXPECT_EQ(sheets[0].args.value("package", ""), c.sku);
    }
    EXPECT_EQ(opened.empty() ? "" : opened[0], c.opened);
  }
  platform::native::set_url_opener(nullptr);
}

TEST_F(Protocol, TheTokensAndTheInstalledAppsNeverReachTheLog) {
  // A real id is used so that the tokens and the id searched for are those of an ordinary player
  // and not built on the null id.
  ASSERT_TRUE(utils::saveTable({{"adid", "9f0e8d7c-6b5a-4938-8271-605f4e3d2c1b"}}, lib_ads_utils::ADID_FILENAME));
  ASSERT_TRUE(lib_ads_utils::load_adid());
  platform::plugins::crosspromo().configure({{"installed", {"org.pomsi.farm", "com.other.app"}}});
  fresh_module();
  house->template_version("tpl_basic.json", 3);
  house->creative(house->static_answer());
  platform::log::clear();
  started();
  load_interstitial();
  ASSERT_EQ(statuses(), (std::vector<std::string>{"loaded"}));
  // Shows that logging was working during the load. With an empty log the searches below would
  // pass without proving anything.
  ASSERT_TRUE(platform::log::contains("creative request")) << "the request itself is logged";
  const auto& a = mod();
  ASSERT_FALSE(a.installed_apps.empty());
  // Both forms are looked for, because a value put into a logged address would appear there
  // URL-encoded and a search for the raw text would miss it.
  for (const std::string& secret : {a.aaid, a.own_token, a.installed_apps, a.adid})
    for (const std::string& form : {secret, platform::text::url_encode(secret)})
      EXPECT_FALSE(platform::log::contains(form)) << form;
}

TEST_F(Protocol, AddressesOutsideTheAddressRuleAreNeverAsked) {
  // A plain-http server that is not this machine.
  settings::set("crosspromo_endpoint_server", "http://ads.example.com");
  fresh_module();
  // Plain http is accepted for the loopback server the other tests use, but not for another host.
  // The adapter then has no endpoint, so the load ends in a noads without a request and the start
  // sends no ping.
  EXPECT_FALSE(mod().endpoint);
  started();
  load_interstitial();
  EXPECT_EQ(last("MirtalAdsEvent")["info"], "Error: no house-ad server");
  EXPECT_TRUE(server->requests().empty()) << "no creative request, no referrer ping";

  // A picture on a plain-http host that is not this machine.
  settings::load(build);
  fresh_module();
  house->template_version("tpl_basic.json", 3);
  Json answer = house->static_answer();
  answer["assets"]["assets"]["bg"] = "ads.example.com/bg.png";
  house->creative(answer);
  started();
  load_interstitial();
  EXPECT_EQ(last("MirtalAdsEvent")["info"], "Error: bad asset datahttp://ads.example.com/bg.png");
  EXPECT_EQ(server->count("/xpimg/bg.png"), 0);
}

}  // namespace
