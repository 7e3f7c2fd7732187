// The creatives list against the loopback server: what is asked, what is
// kept, which pictures are fetched and which are refused, and the visible
// list that the installed apps and the threshold leave.
#include "tests/game/crosspromo/crosspromo_fixture.hpp"

#include "game/core/lib_cache.hpp"
#include "platform/fs/fs.hpp"
#include "platform/log/log.hpp"

namespace {

using namespace crosspromo_test;
namespace fs = platform::fs;

class Data : public CrosspromoCase {};

// The positions are served out of order as 3, 1, 2. The creative at 1 carries the sku from
// settings_json and drops out, so the stored and visible order is cars (2), then farm (3).
TEST_F(Data, TheFirstStartAsksOnceKeepsTheOtherAppsByPositionAndFetchesTheirPictures) {
  first_start(answer({creative("farm", 3), creative("game", 1, {{"app_sku", "org.pomsi.game"}}), creative("cars", 2)}));

  ASSERT_EQ(requests("/mirtal_igxp.php"), 1);
  // The query is built from the settings: s is targetPlatform and a is sku.
  EXPECT_EQ(server->requests()[0], "GET /mirtal_igxp.php?s=play&a=org.pomsi.game HTTP/1.1");
  const auto stored = utils::loadTable(xp::kCreativesFile);
  ASSERT_TRUE(stored);
  ASSERT_EQ((*stored)["assets_data"].size(), 2u) << "the game's own creative is left out";
  EXPECT_EQ((*stored)["assets_data"][0]["app_sku"], "org.pomsi.cars");
  EXPECT_EQ((*stored)["control_data"]["v"], 1) << "the answer is kept whole";
  EXPECT_EQ((*utils::loadTable(xp::kLocalFile))["last_update"], kEpoch + 5);
  // This 480 x 320 screen needs the plain icons and the landscape pictures.
  for (const char* f : {"cars_icon.png", "cars_landscape.png", "farm_icon.png", "farm_landscape.png"})
    EXPECT_TRUE(cached(f)) << f;
  EXPECT_FALSE(cached("farm_portrait.png"));
  // Counts cannot be negative, so a sum of 0 means that neither the portrait picture nor the hd
  // icon was asked for.
  EXPECT_EQ(requests("/xp/farm_portrait.png") + requests("/xp/farm_icon-hd.png"), 0);
  EXPECT_TRUE(xp::all_data_ready());
  EXPECT_EQ(visible_skus(), (std::vector<std::string>{"org.pomsi.cars", "org.pomsi.farm"}));
  EXPECT_TRUE(xp::check_images_downloaded());
}

// With its own creative left out the list is empty, and then neither the list file nor the date
// file is written. The one request counted is the one for the list.
TEST_F(Data, AnAnswerHoldingOnlyTheGameItselfStoresNothing) {
  first_start(answer({creative("game", 1, {{"app_sku", "org.pomsi.game"}})}));
  EXPECT_EQ(requests("/mirtal_igxp.php"), 1);
  EXPECT_FALSE(utils::fileExists(xp::kCreativesFile));
  EXPECT_FALSE(utils::fileExists(xp::kLocalFile));
  EXPECT_EQ(server->requests().size(), 1u) << "no picture is fetched";
  EXPECT_FALSE(xp::all_data_ready());
}

TEST_F(Data, ADailyRefreshThatBringsTheSameListRenewsOnlyItsDate) {
  const Json served = answer({creative("farm", 1), creative("cars", 2)});
  first_start(served);
  // The total includes the first list request and its pictures; the refresh may add exactly one to
  // it.
  const int asked = static_cast<int>(server->requests().size());
  // A day later, the next run.
  xp::reset();
  // offset is in seconds and counts from kEpoch, so the clock is now a full interval past the date
  // written by the first start.
  offset = xp::kRefreshSeconds;
  const auto before = fs::attributes(xp::kCreativesFile, fs::Folder::Documents);
  // The marker is a tell-tale: the module would not write it, so it survives only while the file
  // is left alone. assets_data is copied from the stored file, so the comparison with the new
  // answer still finds the same list.
  ASSERT_TRUE(utils::saveTable({{"marker", true}, {"assets_data", (*utils::loadTable(xp::kCreativesFile))["assets_data"]},
                                {"control_data", {{"v", 1}}}},
                               xp::kCreativesFile));
  xp::init();
  h->advance(5000);
  settle();
  EXPECT_EQ(requests("/mirtal_igxp.php"), 2) << "the refresh is asked";
  EXPECT_EQ(static_cast<int>(server->requests().size()), asked + 1) << "and no picture";
  EXPECT_TRUE((*utils::loadTable(xp::kCreativesFile))["marker"] == true) << "the file is not rewritten";
  EXPECT_GT((*utils::loadTable(xp::kLocalFile))["last_update"].get<std::int64_t>(), kEpoch + xp::kRefreshSeconds);
  (void)before;

  // A changed list is kept and its new picture fetched.
  xp::reset();
  // The offset is set, not added to, so two intervals from kEpoch are needed to make the list due
  // again after the refresh at one interval.
  offset = 2 * xp::kRefreshSeconds;
  test_support::serve_creatives(*server, answer({creative("farm", 1), creative("cars", 2), creative("bake", 3)}));
  xp::init();
  h->advance(5000);
  settle();
  // The marker is gone because a changed list replaces the whole file.
  EXPECT_FALSE((*utils::loadTable(xp::kCreativesFile)).contains("marker"));
  EXPECT_TRUE(cached("bake_icon.png"));
  EXPECT_EQ(visible_skus().size(), 3u);
}

// The date file holds last_update. Without it the module does not take the list for overdue: ten
// intervals have passed, yet the request count stays at the 1 of the first start, and the stored
// creative is still visible.
TEST_F(Data, WithoutItsDateFileTheStoredListIsNotRefreshedInThatRun) {
  first_start(answer({creative("farm", 1)}));
  xp::reset();
  offset = 10 * xp::kRefreshSeconds;
  fs::remove(xp::kLocalFile, fs::Folder::Documents);
  xp::init();
  h->advance(5000);
  settle(4);
  EXPECT_EQ(requests("/mirtal_igxp.php"), 1);
  EXPECT_EQ(visible_skus(), (std::vector<std::string>{"org.pomsi.farm"}));
}

TEST_F(Data, ADebugBuildRefreshesAtEveryFirstStart) {
  first_start(answer({creative("farm", 1)}));
  xp::reset();
  // The clock is not moved by an interval here, so the second request can come only from the debug
  // setting, which is changed after the reset and before the next init.
  settings::set("debug", true);
  xp::init();
  h->advance(5000);
  settle(4);
  EXPECT_EQ(requests("/mirtal_igxp.php"), 2);
  // The module's debug lines: its name, the time in parentheses, a colon and the message.
  EXPECT_TRUE(platform::log::contains("LIB CROSSPROMO ICON: (")) << "the module's line prefix";
}

// Each round serves one bad icon and then the right one. A picture needs both a good status and
// PNG content: HTML with 200 fails on its content, and a real PNG with 404 fails on its status.
// The last value in the dropped-connection case cuts the connection, so its 200 never counts.
TEST_F(Data, PicturesCountOnlyAsPngFilesFromARealAnswer) {
  struct Case {
    const char* what;
    test_support::Answer picture;
  } cases[] = {
      {"an HTML page with 200", {200, "<html>sorry</html>", "text/html"}},
      {"a PNG with 404", {404, test_support::png_bytes(4, 4), "image/png"}},
      {"a server error", {500, "", "text/plain"}},
      {"a dropped connection", {200, "", "image/png", {}, 0, true}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    xp::reset();
    // The round before ends with farm_icon.png in the cache, so the folder and the stored list
    // have to go, or the check that nothing is kept would fail on the old file.
    fs::remove("crosspromo_icon", fs::Folder::Caches);
    fs::remove(xp::kCreativesFile, fs::Folder::Documents);
    const Json served = answer({creative("farm", 1)});
    test_support::serve_creatives(*server, served);
    // This must follow serve_creatives, which routes a good picture to the same path, and come
    // before init, which starts the fetching.
    server->route("/xp/farm_icon.png", c.picture);
    xp::init();
    h->advance(5000);
    settle(8);
    EXPECT_FALSE(cached("farm_icon.png")) << "nothing is kept under the icon's name";
    EXPECT_FALSE(xp::check_images_downloaded());
    // Pictures are fetched one after another with the icon first, so a failed icon leaves the
    // landscape picture unfetched although the server has it.
    EXPECT_FALSE(cached("farm_landscape.png")) << "the chain ends at the failure";
    // The next try, when the server is right again, fetches it.
    test_support::serve_creatives(*server, served);
    // The good route is back and the module has not been reset, so this call alone has to pick the
    // chain up again from the failed icon.
    xp::download_images();
    settle(8);
    EXPECT_TRUE(cached("farm_icon.png"));
    EXPECT_TRUE(xp::check_images_downloaded());
  }
}

// Each creative differs from a good one in a single point. The first five drop out: a path with
// "..", a backslash, no sku, no landscape picture, and a width that is not a number. The last two
// stay: "40" can be read as 40, and a portrait picture is not needed on this landscape screen.
TEST_F(Data, CreativesThatCannotBeShownHereAreDroppedOnArrival) {
  Json bad_icon = creative("a", 1);
  bad_icon["icon"]["image"] = base + "/xp/../../pomsi.db";
  Json backslash = creative("b", 2);
  backslash["image_landscape"]["image"] = base + "/xp/a\\..\\x.png";
  Json no_sku = creative("c", 3);
  no_sku.erase("app_sku");
  Json no_picture = creative("d", 4);
  no_picture.erase("image_landscape");
  Json text_size = creative("e", 5);
  text_size["image_landscape"]["width"] = "wide";
  Json numeric_text_size = creative("f", 6);
  numeric_text_size["icon"]["width"] = "40";
  Json only_portrait_missing = creative("g", 7);
  only_portrait_missing.erase("image_portrait");
  first_start(answer({bad_icon, backslash, no_sku, no_picture, text_size, numeric_text_size, only_portrait_missing}));
  EXPECT_EQ(visible_skus(), (std::vector<std::string>{"org.pomsi.f", "org.pomsi.g"}));
  const auto stored = utils::loadTable(xp::kCreativesFile);
  ASSERT_TRUE(stored);
  EXPECT_EQ((*stored)["assets_data"][0]["icon"]["width"], 40) << "a numeric text size is kept as its number";
  // The refusal has to come before the request: no line sent to the server may hold "..", not even
  // one that the server would have turned down.
  for (const auto& req : server->requests()) EXPECT_EQ(req.find(".."), std::string::npos) << req;
  EXPECT_FALSE(fs::exists("pomsi.db", fs::Folder::Caches));
}

TEST_F(Data, CacheNamesArePlainPngFileNamesOnly) {
  const std::pair<const char*, std::optional<std::string>> cases[] = {
      {"https://h/x/icon.png", "icon.png"},
      {"https://h/x/icon-hd.png", "icon-hd.png"},
      {"icon_2.png", "icon_2.png"},
      {"https://h/x/../../pomsi.db", std::nullopt},
      {"https://h/x/a/../../x.png", "x.png"},
      {"https://h/x/..png", std::nullopt},
      {"https://h/x/a\\b.png", std::nullopt},
      {"https://h/x/icon.png?v=2", std::nullopt},
      {"https://h/x/icon.jpg", std::nullopt},
      {"https://h/x/", std::nullopt},
      {"https://h/x/.png", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& [url, want] : cases) EXPECT_EQ(xp::cache_file_name(url), want) << url;
  // The hd file and the plain file share one display name; a name without the -hd suffix comes
  // back unchanged.
  EXPECT_EQ(xp::display_name("icon-hd.png"), "icon.png");
  EXPECT_EQ(xp::display_name("icon.png"), "icon.png");
}

// crosspromo_host holds the loopback server throughout the loop, yet a refused
// crosspromo_endpoint_server gives no address at all. The endpoint takes precedence, and a bad one
// does not fall back to the host.
TEST_F(Data, OnlyHttpsOrALoopbackServerIsAsked) {
  const std::pair<const char*, bool> cases[] = {
      {"http://cross.example.com", false},
      {"ftp://cross.example.com", false},
      {"https://cross.example.com/", true},
  };
  for (const auto& [endpoint, asked] : cases) {
    settings::set("crosspromo_endpoint_server", endpoint);
    EXPECT_EQ(xp::list_url().has_value(), asked) << endpoint;
  }
  // Setting null takes the endpoint away, and the address is then made from network_mode and
  // crosspromo_host. It is plain http, accepted because the host is the loopback server.
  settings::set("crosspromo_endpoint_server", nullptr);
  EXPECT_EQ(*xp::list_url(), base + "/mirtal_igxp.php?s=play&a=org.pomsi.game");
  settings::set("crosspromo_host", nullptr);
  EXPECT_FALSE(xp::list_url()) << "no server set: nothing is asked";

  // A picture address in plain http to another host is not fetched.
  Json c = creative("farm", 1);
  c["icon"]["image"] = "http://pictures.example.com/xp/farm_icon.png";
  // The host was cleared above and has to be back before the start, or no list would be asked and
  // the picture checks would pass without testing anything.
  settings::set("crosspromo_host", server->host());
  first_start(answer({c}));
  EXPECT_FALSE(cached("farm_icon.png"));
  // The refused icon ends the chain, so the landscape picture is not asked for either, although
  // its address is on the loopback server.
  EXPECT_EQ(requests("/xp/farm_landscape.png"), 0);
}

// Installed creatives are hidden while their share of the list is below the threshold. With the
// default 100, one of three (33.3 %) is hidden, but three of three reach 100 % and all show again,
// so the list does not end up empty. At 0 the share is never below, so nothing is hidden; at -1
// installed ones are hidden whatever their share, even when that leaves no creative.
TEST_F(Data, TheInstalledShareAndTheThresholdDecideWhatIsHidden) {
  struct Case {
    // A number given as text is accepted; text that is not a number, such as "many", counts as the
    // default.
    Json threshold;  // null: the default 100
    Json installed;
    // Only a real false turns the hiding off; the text "no" leaves the default true in force.
    Json hide;       // xp_icon_hide_installed; null: default true
    std::vector<std::string> visible;
  } cases[] = {
      {nullptr, Json::array({"org.pomsi.farm"}), nullptr, {"org.pomsi.cars", "org.pomsi.bake"}},
      {nullptr, Json::array({"org.pomsi.farm", "org.pomsi.cars", "org.pomsi.bake"}), nullptr,
       {"org.pomsi.farm", "org.pomsi.cars", "org.pomsi.bake"}},
      {0, Json::array({"org.pomsi.farm"}), nullptr, {"org.pomsi.farm", "org.pomsi.cars", "org.pomsi.bake"}},
      {-1, Json::array({"org.pomsi.farm", "org.pomsi.cars", "org.pomsi.bake"}), nullptr, {}},
      // Two of three installed is 66.7 %: a threshold of 66.4 rounds to 66 and
      // hides nothing, one of 66.6 rounds to 67 and hides them.
      {"66.4", Json::array({"org.pomsi.farm", "org.pomsi.cars"}), nullptr,
       {"org.pomsi.farm", "org.pomsi.cars", "org.pomsi.bake"}},
      {66.6, Json::array({"org.pomsi.farm", "org.pomsi.cars"}), nullptr, {"org.pomsi.bake"}},
      {"many", Json::array({"org.pomsi.farm"}), nullptr, {"org.pomsi.cars", "org.pomsi.bake"}},
      {nullptr, Json::array({"org.pomsi.farm"}), false, {"org.pomsi.farm", "org.pomsi.cars", "org.pomsi.bake"}},
      {nullptr, Json::array({"org.pomsi.farm"}), "no", {"org.pomsi.cars", "org.pomsi.bake"}},
  };
  first_start(answer({creative("farm", 1), creative("cars", 2), creative("bake", 3)}));
  for (const auto& c : cases) {
    // A null in the table leaves its key out altogether, so these rows test the module's defaults
    // and not its reading of a null.
    Json params = Json::object();
    if (!c.threshold.is_null()) params["xp_icon_hide_threshold"] = c.threshold;
    if (!c.hide.is_null()) params["xp_icon_hide_installed"] = c.hide;
    settings::set("crosspromo_params", params);
    installed(c.installed);
    // The module was started once before the loop, so the visible list has to follow the settings
    // and the installed apps at each call.
    const Json visible = xp::visible_creatives();
    std::vector<std::string> got;
    for (const auto& cr : visible["assets_data"]) got.push_back(cr["app_sku"]);
    EXPECT_EQ(got, c.visible) << params.dump() << " " << c.installed.dump();
  }
  // Detection off: nothing counts as installed.
  settings::set("crosspromo_params", {{"xp_icon_installed_disabled", true}});
  installed(Json::array({"org.pomsi.farm"}));
  // Under the default rule farm would be hidden and 2 would remain; 3 shows that the installed
  // list is ignored.
  EXPECT_EQ(xp::visible_creatives()["assets_data"].size(), 3u);
}

TEST_F(Data, TwoCreativesWhosePicturesShareANameShareOneFile) {
  Json a = creative("farm", 1), b = creative("cars", 2);
  // The whole icon entry is copied, so both creatives name farm_icon.png. The second must find the
  // file already there and still count as ready to show.
  b["icon"] = a["icon"];
  first_start(answer({a, b}));
  EXPECT_EQ(requests("/xp/farm_icon.png"), 1);
  EXPECT_EQ(visible_skus().size(), 2u);
}

// The names to delete are taken from the stored list, so a creative that names the game's own
// files must not get them deleted. pomsi.db and session.dat are not PNG names, and the gallery
// snapshot is kept although it is a PNG and a creative names it.
TEST_F(Data, TheCacheCleaningDeletesOnlyOldPicturesLeftInTheDocumentsFolder) {
  Json c = creative("farm", 1);
  c["icon"]["image_hd"] = base + "/xp/pomsi.db";
  c["image_portrait"]["image"] = base + "/xp/gallery_snapshot_1_1.png";
  c["image_portrait"]["image_hd"] = base + "/xp/../session.dat";
  // The list is written straight to its file and init is not called: the cleaning has to work from
  // what lies on disk.
  ASSERT_TRUE(utils::saveTable({{"assets_data", Json::array({c})}}, xp::kCreativesFile));
  for (const char* f : {"farm_icon.png", "farm_landscape-hd.png", "pomsi.db", "gallery_snapshot_1_1.png", "session.dat"})
    ASSERT_TRUE(fs::write_file(f, fs::Folder::Documents, "x"));
  ASSERT_TRUE(fs::write_file("crosspromo_icon/old.png", fs::Folder::Caches, "x"));
  // The game's clock at the real date, so that file dates compare with it.
  offset = static_cast<std::int64_t>(std::time(nullptr)) - kEpoch;
  auto path = fs::path_for("crosspromo_icon/old.png", fs::Folder::Caches);
  // The date is set 31 days back by the real clock, which is why the game's clock was moved to the
  // real date above; from kEpoch the age would come out wrong.
  std::filesystem::last_write_time(*path, std::filesystem::file_time_type::clock::now() - std::chrono::hours(24 * 31));
  xp::clean_cache_once();
  EXPECT_FALSE(fs::exists("farm_icon.png", fs::Folder::Documents));
  EXPECT_FALSE(fs::exists("farm_landscape-hd.png", fs::Folder::Documents));
  for (const char* kept : {"pomsi.db", "gallery_snapshot_1_1.png", "session.dat"})
    EXPECT_TRUE(fs::exists(kept, fs::Folder::Documents)) << kept;
  EXPECT_FALSE(fs::exists("crosspromo_icon/old.png", fs::Folder::Caches)) << "a month-old picture leaves the cache";
  // Only the old picture goes; the folder itself stays for later downloads.
  EXPECT_TRUE(fs::exists("crosspromo_icon", fs::Folder::Caches));
}

// The four contents fail at different depths: JSON cut off in the middle, an array where an object
// is expected, assets_data that is not a list, and a list in which no entry is usable. The last
// one reads as JSON with the right outline, so the entries have to be checked as well.
TEST_F(Data, ACorruptListFileIsSetAsideAndTheListAskedAgain) {
  for (const char* bytes : {"{\"assets_data\": [", "[1, 2, 3]", "{\"assets_data\": 7}",
                            "{\"assets_data\": [{\"app_sku\": 5, \"icon\": \"x\"}, 3, null]}"}) {
    SCOPED_TRACE(bytes);
    xp::reset();
    // A new server starts its request count at zero, which lets each round expect exactly 1. Its
    // address is new as well, so base and crosspromo_host must follow before the creatives are
    // built.
    server = std::make_unique<test_support::LoopbackServer>();
    base = "http://" + server->host();
    settings::set("crosspromo_host", server->host());
    fs::remove("crosspromo_icon", fs::Folder::Caches);
    ASSERT_TRUE(fs::write_file(xp::kCreativesFile, fs::Folder::Documents, bytes));
    first_start(answer({creative("farm", 1)}));
    EXPECT_EQ(requests("/mirtal_igxp.php"), 1);
    EXPECT_EQ(visible_skus(), (std::vector<std::string>{"org.pomsi.farm"}));
  }
  // What could not be read is kept beside the new file, not lost.
  int aside = 0;
  // A position of 0 means that the name starts with this text, and the comparison adds 1 for each
  // such file. The final dot keeps crosspromo_icon.json itself out of the count.
  for (const auto& name : fs::list("", fs::Folder::Documents)) aside += name.find("crosspromo_icon.json.") == 0;
  EXPECT_GE(aside, 1);
}

}  // namespace
