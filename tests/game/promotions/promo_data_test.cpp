// The promotion's download against the loopback server: what is asked, what
// is kept, each status of a failed attempt, the version that forces a fresh
// download and the wait after a failure.
#include "tests/game/promotions/promo_fixture.hpp"

#include "game/core/lib_cache.hpp"

namespace {

using namespace promo_test;
namespace fs = platform::fs;
namespace lp = lib_promo;

// Runs the promotion's download against a loopback server and checks the request lines, the cached
// files, the device record and the analytics. A test switches a promotion on and sets the server's
// routes, then either runs one attempt and reads its result or asks ensure_promo_data, which
// answers whether the promotion is ready now and may start a download for a later call. Data and
// images lie in Caches, while the record with the version lies in Documents. A module reset plays
// the next run: the files stay and the state in memory goes.
class PromoData : public PromoCase {};

TEST_F(PromoData, AGoodPromotionIsStoredWithItsImageAfterExactlyTwoRequests) {
  on("spring");
  serve("spring", promo_data("spring"));
  const Json r = attempt();
  EXPECT_EQ(r["status"], "success") << r.dump().substr(0, 400);
  EXPECT_EQ(r["success"], true);
  EXPECT_EQ(r["downloaded"], true);
  // The data file comes first because it names the image. A first download carries no "?ts=" in
  // its addresses.
  EXPECT_EQ(requests(), (std::vector<std::string>{"GET /promo/spring/promo_data.json HTTP/1.1",
                                                  "GET /promo/spring/promo_image.png HTTP/1.1"}));
  auto stored = lib_cache::load_table("promo/spring/promo_data.json");
  ASSERT_TRUE(stored);
  EXPECT_EQ((*stored)["promo_dir"], "promo/spring/");
  EXPECT_EQ((*stored)["texts"]["title"]["English"], "Spring party");
  EXPECT_TRUE(lp::is_png_file("promo/spring/promo_image.png"));
  EXPECT_TRUE(lp::promo_images_present(*stored));
}

// One row of the failure table: the parameters, the server's routes and the result expected from a
// single attempt.
struct FailureCase {
  const char* label;
  Json params;  // promo_params
  // Null where the attempt must end before it reaches the server.
  std::function<void(test_support::LoopbackServer&)> serve;
  const char* status;
  std::string info;  // "" with check_info false: not compared
  bool check_info;
  // Shows how far the attempt came: 0 is refused by its parameters, 1 stops at the data file, 2
  // stops at the image.
  int requests;
};

TEST_F(PromoData, EachFailedAttemptNamesItsStatusAndLeavesNothingBehind) {
  const std::string png = test_support::png_bytes(8, 8);
  const Json good = promo_data("spring");
  auto data_answer = [](const std::string& body, int status = 200, const std::string& type = "application/json") {
    // Captures by value, because the returned function runs in the loop below, when the arguments
    // of data_answer are gone.
    return [=](test_support::LoopbackServer& s) {
      s.route("/promo/spring/promo_data.json", test_support::Answer{status, body, type});
    };
  };
  auto with_image = [&](test_support::Answer image) {
    // The copy matters here too: the image is a parameter that ends with the outer call.
    return [=](test_support::LoopbackServer& s) {
      s.route("/promo/spring/promo_data.json", test_support::Answer{200, good.dump()});
      s.route("/promo/spring/promo_image.png", image);
    };
  };
  const Json spring = {{"enabled", true}, {"promo_name", "spring"}};
  // The rows go from the parameters over the data file to the image. "../../session.dat.png" ends
  // in .png but is a path, so it fails on the data and no image is asked for. The 10 MB body
  // begins with a real PNG, so its start does not give it away; its message is left uncompared.
  const std::vector<FailureCase> cases = {
      {"no name", {{"enabled", true}}, nullptr, "promo_error", "missing promo name", true, 0},
      {"switched off", {{"enabled", false}, {"promo_name", "spring"}}, nullptr, "promo_error", "promo is disabled", true, 0},
      {"a path for a name", {{"enabled", true}, {"promo_name", "../x"}}, nullptr, "promo_error", "bad promo name", true, 0},
      {"a name with a slash", {{"enabled", true}, {"promo_name", "a/b"}}, nullptr, "promo_error", "bad promo name", true, 0},
      {"another promotion's data", spring, data_answer(promo_data("autumn").dump()), "data_error",
       "event_name autumn is not promo_name spring", true, 1},
      {"304 with an empty body", spring, data_answer("", 304), "data_error", "", true, 1},
      {"not JSON", spring, data_answer("<html>busy</html>", 200, "text/html"), "data_error", "<html>busy</html>", true, 1},
      {"server error", spring, data_answer("oops", 500, "text/plain"), "http_error", "oops", true, 1},
      {"images as a list", spring, data_answer(promo_data("spring", {{"images", Json::array({1, 2})}}).dump()),
       "data_error", "images is not an object", true, 1},
      {"texts as a number", spring, data_answer(promo_data("spring", {{"texts", 7}}).dump()), "data_error",
       "texts is not an object", true, 1},
      {"an image named as a path", spring,
       data_answer(promo_data("spring", {{"images", {{"promo_image", {{"image", "../../session.dat.png"}}}}}}).dump()),
       "data_error", "image promo_image has no plain .png name: \"../../session.dat.png\"", true, 1},
      {"an image that is a page", spring, with_image({200, "<html>login</html>", "text/html"}), "assets_error",
       "asset is not a png, content_type: text/html", true, 2},
      {"an image that is missing", spring, with_image({404, "", "text/plain"}), "assets_error", "asset status: 404",
       true, 2},
      {"an image of 10 MB", spring, with_image({200, png + std::string(10u << 20, 'x'), "image/png"}), "assets_error",
       "", false, 2},
  };
  for (const FailureCase& c : cases) {
    SCOPED_TRACE(c.label);
    // Module state, server and cache are all renewed, so the request count and the leftovers
    // belong to this row alone.
    lp::reset();
    server = std::make_unique<test_support::LoopbackServer>();
    // The setting has to follow the new server, or the attempt would still go to the previous one.
    settings::set("promo_host", server->host());
    fs::remove("promo", fs::Folder::Caches);
    params(c.params);
    if (c.serve) c.serve(*server);
    const Json r = attempt();
    EXPECT_EQ(r["status"], c.status) << r.dump().substr(0, 300);
    EXPECT_EQ(r["success"], false);
    if (c.check_info) { EXPECT_EQ(r["info"], c.info); }
    EXPECT_EQ(static_cast<int>(requests().size()), c.requests);
    // When the image fails, the data file has already been accepted, so the row checks for the
    // image and for the address that failed.
    if (std::string(c.status) == "assets_error") {
      EXPECT_FALSE(cached("promo/spring/promo_image.png")) << "no file is left behind";
      EXPECT_EQ(r["url"], "http://" + server->host() + "/promo/spring/promo_image.png");
    } else {
      EXPECT_FALSE(cached("promo/spring/promo_data.json")) << "nothing is stored";
    }
    // From promo/ the name "../x" would lead to x beside it, so both places are checked.
    EXPECT_FALSE(fs::exists("promo/x", fs::Folder::Caches) || fs::exists("x", fs::Folder::Caches));
  }
}

TEST_F(PromoData, WithoutAHostTheAttemptEndsWithAnAddressError) {
  settings::set("promo_host", "");
  on("spring");
  const Json r = attempt();
  EXPECT_EQ(r["status"], "url_error");
  // An empty host is reported as a missing address, not as a failed request.
  EXPECT_EQ(r["info"], "missing url");
  settings::set("promo_host", "promo.example.org");
  settings::set("network_mode", "http://");
  EXPECT_EQ(attempt()["status"], "url_error") << "plain http goes only to a local server";
}

TEST_F(PromoData, CachedDataAndImagesOfTheSameVersionNeedNoRequestAndLeaveTheRecordAlone) {
  on("spring", {{"promo_version", 2}});
  serve("spring", promo_data("spring"));
  ASSERT_TRUE(make_ready());
  EXPECT_EQ(lp::check_promo_version("get"), 2);
  // Taken after the first download, so any later request shows up as a difference.
  const auto before = requests().size();
  // The next run, with the version now given as text.
  lp::reset();
  on("spring", {{"promo_version", "2"}});
  EXPECT_EQ(lp::check_promo_version("check"), true) << "\"2\" and 2 are the same version";
  const Json r = attempt();
  EXPECT_EQ(r["status"], "success");
  // Success does not mean that something was fetched: with everything in the cache, `downloaded`
  // is false.
  EXPECT_EQ(r["downloaded"], false);
  EXPECT_EQ(requests().size(), before);
  EXPECT_TRUE(make_ready());
  EXPECT_EQ(requests().size(), before);
  // The stored 2 is a number. Had the second run written its own "2", this comparison would fail,
  // since JSON text and number are not equal.
  EXPECT_EQ(lp::load_local_data()["version"], 2) << "the record keeps what it had";
}

TEST_F(PromoData, ANewVersionFetchesEverythingAgainAndIsRecordedOnlyAfterSuccess) {
  on("spring", {{"promo_version", 1}});
  serve("spring", promo_data("spring"));
  ASSERT_TRUE(make_ready());
  lp::reset();
  on("spring", {{"promo_version", 3}});
  // The data route still works, so the attempt gets past the first file and fails on the image.
  server->route("/promo/spring/promo_image.png", test_support::Answer{500, "down", "text/plain"});
  EXPECT_FALSE(make_ready());
  // Keeping 1 in the record lets the next run see 3 as new again.
  EXPECT_EQ(lp::load_local_data()["version"], 1) << "a failed attempt keeps the old version";
  const auto lines = requests();
  // Two lines come from the first download and two from the forced one; the check guards the
  // indexes used below.
  ASSERT_GE(lines.size(), 4u);
  // The value after "ts=" varies, so the test compares just the beginning of the line.
  EXPECT_EQ(lines[2].rfind("GET /promo/spring/promo_data.json?ts=", 0), 0u) << lines[2];
  EXPECT_EQ(lines[3].rfind("GET /promo/spring/promo_image.png?ts=", 0), 0u) << lines[3];
  // The image of version 1 is gone as well, not left to pass for the new one.
  EXPECT_FALSE(cached("promo/spring/promo_image.png"));

  lp::reset();
  serve("spring", promo_data("spring"));
  EXPECT_TRUE(make_ready());
  EXPECT_EQ(lp::load_local_data()["version"], 3);
}

TEST_F(PromoData, AfterAFailureAtNoonTheNextAttemptWaitsUntilHalfPastTwelve) {
  start_time = local_time(2024, 3, 1, 12, 0);
  on("spring");
  server->route("/promo/spring/promo_data.json", test_support::Answer{500, "down", "text/plain"});
  // False because the download has just begun; settle() lets it finish before the requests are
  // counted.
  EXPECT_FALSE(lp::ensure_promo_data());
  settle();
  ASSERT_EQ(requests().size(), 1u);
  const auto failed = analytics("promo_download_failed");
  ASSERT_EQ(failed.size(), 1u);
  // The code travels as text, "500", beside the start of the answer as info.
  EXPECT_EQ(failed[0], (Json{{"status", "http_error"}, {"info", "down"}, {"code", "500"}, {"promo_name", "spring"}}));
  const std::int64_t failed_at = globals().now_seconds();
  // The offset is measured from the clock at the failure, so adding it brings the time to
  // 12:29:59. From noon that is 1799 seconds, and the wait of 1800 is not over.
  offset = local_time(2024, 3, 1, 12, 29) + 59 - failed_at;
  EXPECT_FALSE(lp::ensure_promo_data());
  settle();
  EXPECT_EQ(requests().size(), 1u) << "12:29:59 is too early";
  offset = local_time(2024, 3, 1, 12, 30) - failed_at;
  serve("spring", promo_data("spring"));
  EXPECT_FALSE(lp::ensure_promo_data()) << "an attempt started now helps a later call";
  settle();
  // The one failed request and then the data file and the image of the new attempt.
  EXPECT_EQ(requests().size(), 3u);
  EXPECT_TRUE(lp::ensure_promo_data());
  EXPECT_EQ(analytics("promo_download_failed").size(), 1u) << "once per run";
}

TEST_F(PromoData, ImagesTakenFromTheCacheMakeThePromotionNotReadyAndAreFetchedAgain) {
  on("spring");
  serve("spring", promo_data("spring"));
  ASSERT_TRUE(make_ready());
  // The data file stays, so readiness has to depend on the image files too.
  fs::remove("promo/spring/promo_image.png", fs::Folder::Caches);
  EXPECT_FALSE(lp::ensure_promo_data());
  EXPECT_EQ(analytics("promo_cache_missing").size(), 1u);
  // The refused call has itself started the repair, and once it settles the next call finds the
  // promotion ready.
  settle();
  EXPECT_TRUE(lp::ensure_promo_data());
  EXPECT_EQ(requests().back(), "GET /promo/spring/promo_image.png HTTP/1.1");
}

TEST_F(PromoData, StoredDataOfAnotherPromotionIsReplacedByTheServersFile) {
  on("spring");
  // The file is readable and in the right place; its event_name is what tells that it belongs to
  // another promotion.
  ASSERT_TRUE(lib_cache::save_table(promo_data("autumn"), "promo/spring/promo_data.json"));
  serve("spring", promo_data("spring"));
  EXPECT_EQ(attempt()["downloaded"], true);
  EXPECT_EQ((*lib_cache::load_table("promo/spring/promo_data.json"))["event_name"], "spring");
}

TEST_F(PromoData, TheDeviceRecordIsNamedByThePromotionAndABrokenOneCountsAsNew) {
  on("spring");
  EXPECT_EQ(lp::local_data_filename(), "promo/lib_promo_data_spring.json");
  ASSERT_TRUE(fs::write_file("promo/lib_promo_data_spring.json", fs::Folder::Documents, "{\"cnt\": 1,"));
  // A damaged record reads as an empty object, so callers can look up fields without a special
  // case.
  EXPECT_EQ(lp::load_local_data(), Json::object());
  // Neither the parameters nor the record hold a version here, and 0 equals 0.
  EXPECT_EQ(lp::check_promo_version("check"), true) << "no version counts as 0";
  // Valid JSON of the wrong shape is treated like a file that cannot be read.
  ASSERT_TRUE(fs::write_file("promo/lib_promo_data_spring.json", fs::Folder::Documents, "[1, 2]"));
  EXPECT_EQ(lp::load_local_data(), Json::object());
  on("../x");
  EXPECT_FALSE(lp::local_data_filename()) << "no path is built from a refused name";
  // With no file name there is nowhere to write, so saving reports false.
  EXPECT_FALSE(lp::save_local_data({{"cnt", 1}}));
  EXPECT_FALSE(lp::is_enabled());
}

TEST_F(PromoData, CleaningKeepsTheRecordsAndRemovesOnlySubFolders) {
  ASSERT_TRUE(fs::write_file("promo/lib_promo_data_spring.json", fs::Folder::Documents, "{}"));
  // One level deeper than the record, which lies directly in promo/; that depth decides what goes.
  ASSERT_TRUE(fs::write_file("promo/old/leftover.png", fs::Folder::Documents, "x"));
  lp::clean_cache();
  EXPECT_TRUE(fs::exists("promo/lib_promo_data_spring.json", fs::Folder::Documents));
  // The folder itself is removed, not just the file in it.
  EXPECT_FALSE(fs::exists("promo/old", fs::Folder::Documents));
}

}  // namespace
