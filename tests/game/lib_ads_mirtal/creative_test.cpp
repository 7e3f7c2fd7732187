// A static creative from the house-ad server: its template (cached or
// fetched), its pictures and what counts as one, every answer that ends in
// no ad, the names that may not become files, the statistics pings, and the
// translation of the adapter's own event for the ad library.
#include "tests/game/lib_ads_mirtal/mirtal_fixture.hpp"

#include "game/core/lib_cache.hpp"

namespace {

using namespace mirtal_test;
using test_support::HouseAdServer;

class Creative : public MirtalCase {
 protected:
  // The info of the last "noads", "" when the load did not end in one.
  std::string noads_info() {
    // Searches from the newest event back, because the record keeps growing through a test: in a
    // table of cases this finds the noads of the current case and not one left by an earlier case.
    // A noads event without an info also gives "".
    for (auto it = events("MirtalAdsEvent").rbegin(); it != events("MirtalAdsEvent").rend(); ++it)
      if ((*it)["status"] == "noads") return it->value("info", "");
    return "";
  }
};

TEST_F(Creative, AStaticCreativeFetchesItsTemplateAndPicturesIntoTheCacheAndIsLoadedOnce) {
  house->template_version("tpl_basic.json", 3);
  house->creative(house->static_answer());
  started();
  load_interstitial();

  EXPECT_EQ(statuses(), (std::vector<std::string>{"loaded"}));
  const Json e = last("interstitial_event");
  EXPECT_EQ(e["action"], "preload");
  EXPECT_EQ(e["success"], true);
  EXPECT_EQ(e["provider"], "mirtal");
  EXPECT_EQ(e["format"], "static");
  EXPECT_EQ(e["_event"]["status"], "loaded");
  EXPECT_TRUE(mod().is_interstitial_ready(Json()));
  for (const char* f : {"tpl_basic.json", "bg.png", "button.png"}) EXPECT_TRUE(cached(f)) << f;
  // The file stored is the template with its version beside its layout. That version is what a
  // later creative's tpl_version is compared with, so a cached file without it could not be
  // reused.
  auto stored = lib_cache::load_table("xpcache/tpl_basic.json");
  ASSERT_TRUE(stored);
  EXPECT_EQ((*stored)["version"], 3);
  EXPECT_TRUE((*stored)["layout"].is_object());

  // The template request carries the template's name and also the a value of the creative request,
  // which is the pid given to the load.
  const auto tpl = house->asked("template");
  ASSERT_EQ(tpl.size(), 1u);
  EXPECT_EQ(HouseAdServer::value(tpl[0], "tpl"), "tpl_basic.json");
  EXPECT_EQ(HouseAdServer::value(tpl[0], "a"), "house-1") << "on the base of the creative request";
  ASSERT_EQ(house->pings(), (std::vector<std::string>{"loaded"}));
  EXPECT_EQ(HouseAdServer::value(house->asked("ping")[0], "rid"), "rid-1");

  // Ready: a second load asks nothing.
  const std::size_t asked = server->requests().size();
  // The repeated load is answered from the ad already held. The ad library gets an
  // interstitial_event saying so, but no second MirtalAdsEvent is raised, so the statuses still
  // hold the single "loaded" from the first load.
  load_interstitial();
  EXPECT_EQ(server->requests().size(), asked);
  EXPECT_EQ(last("interstitial_event")["info"], "already loaded");
  EXPECT_EQ(statuses().size(), 1u);
}

TEST_F(Creative, ACachedTemplateServesCreativesUpToItsVersion) {
  // The server hands out version 3 whatever the creative asks for. In the "3 for 4" case the
  // fetched template is therefore still older than the 4 requested, and the creative loads all the
  // same: the version decides whether to fetch, it does not judge the fetched file.
  house->template_version("tpl_basic.json", 3);
  // A cached template is used when its version is a number not below tpl_version: 3 serves 3, and
  // 3 serves the text "2", which is read as a number. If either version is missing or not numeric,
  // or the file does not parse, the template is fetched again and replaces the cached one.
  struct Case {
    const char* what;
    Json cached;  // null: the file holds `raw`
    std::string raw;
    Json tpl_version;
    bool fetched;
  } cases[] = {
      {"version 3 for 3", {{"version", 3}, {"layout", test_support::house_layout()}}, "", 3, false},
      {"version 3 for numeric text 2", {{"version", 3}, {"layout", test_support::house_layout()}}, "", "2", false},
      {"version 3 for 4", {{"version", 3}, {"layout", test_support::house_layout()}}, "", 4, true},
      {"no version", {{"layout", test_support::house_layout()}}, "", 3, true},
      {"version not numeric", {{"version", "new"}, {"layout", test_support::house_layout()}}, "", 3, true},
      {"tpl_version missing", {{"version", 3}, {"layout", test_support::house_layout()}}, "", nullptr, true},
      {"a damaged file", nullptr, "{\"version\": 3, \"lay", 3, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The folder is emptied so that a template stored by the previous case cannot serve this one.
    // It is made again at once because the case's own file is written before the adapter has
    // started.
    platform::fs::remove("xpcache", platform::fs::Folder::Caches);
    platform::fs::make_dirs("xpcache", platform::fs::Folder::Caches);
    if (c.cached.is_null())
      ASSERT_TRUE(platform::fs::write_file("xpcache/tpl_basic.json", platform::fs::Folder::Caches, c.raw));
    else
      ASSERT_TRUE(lib_cache::save_table(c.cached, "xpcache/tpl_basic.json"));
    Json answer = house->static_answer("tpl_basic.json", c.tpl_version);
    // Passing a null to static_answer leaves the key present with a null value. Erasing it makes
    // the answer one that really lacks tpl_version.
    if (c.tpl_version.is_null()) answer["assets"].erase("tpl_version");
    house->creative(answer);
    // The module of the previous case still holds a ready interstitial and would answer "already
    // loaded" without a request, so a new one is made before the load.
    fresh_module();
    // The server's list of requests runs on through the whole table, so a fetch shows as a
    // difference of one and not as an absolute count.
    const std::size_t before = house->asked("template").size();
    started();
    load_interstitial();
    EXPECT_EQ(house->asked("template").size(), before + (c.fetched ? 1 : 0));
    EXPECT_EQ(statuses().back(), "loaded");
    EXPECT_EQ((*lib_cache::load_table("xpcache/tpl_basic.json"))["version"], 3);
  }
}

TEST_F(Creative, APictureCountsOnlyAsAPngServedAsImagePng) {
  // Each failing answer breaks one check and passes the others. The 404 carries a good PNG, so its
  // status alone refuses it; the HTML page has the right type, so only its bytes give it away. The
  // content type is compared as a whole, which is why "image/png; charset=utf-8" fails although
  // the picture is good. "*" accepts whatever non-empty text a dropped connection gives.
  struct Case {
    const char* what;
    Answer answer;
    std::string info;  // "" for loaded
  } cases[] = {
      {"slow but good", {200, test_support::png_bytes(4, 4), "image/png", {}, 400}, ""},
      {"with a charset", {200, test_support::png_bytes(4, 4), "image/png; charset=utf-8"},
       "asset content_type error: image/png; charset=utf-8"},
      {"not found", {404, test_support::png_bytes(4, 4), "image/png"}, "asset status: 404"},
      {"an HTML page called a PNG", {200, "<html>sorry</html>", "image/png"}, "asset data error: not a PNG"},
      {"dropped", {200, "", "image/png", {}, 0, true}, "*"},
  };
  house->template_version("tpl_basic.json", 3);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Without this the button.png stored by the first, good case would still be there, and the
    // later cases could neither fetch it nor show that a refused picture leaves no file.
    platform::fs::remove("xpcache", platform::fs::Folder::Caches);
    house->picture("button.png", c.answer);
    house->creative(house->static_answer());
    fresh_module();
    h->events("MirtalAdsEvent");
    started();
    load_interstitial();
    // Twelve more rounds on top of those in load_interstitial, to give the picture that is
    // answered late time to arrive before the result is read.
    settle(12);
    if (c.info.empty()) {
      EXPECT_EQ(statuses().back(), "loaded");
      EXPECT_TRUE(cached("button.png"));
      continue;
    }
    // The other picture, bg.png, is still served properly in these cases. One refused picture is
    // enough to turn the whole creative into a noads.
    EXPECT_EQ(statuses().back(), "noads");
    if (c.info != "*") EXPECT_EQ(noads_info(), c.info);
    else EXPECT_FALSE(noads_info().empty());
    EXPECT_FALSE(cached("button.png")) << "the file is deleted";
    EXPECT_FALSE(mod().is_interstitial_ready(Json()));
    EXPECT_EQ(last("interstitial_event")["success"], false);
  }
}

TEST_F(Creative, AnswersThatBringNoAd) {
  house->template_version("tpl_basic.json", 3);
  // The three altered answers differ from a good static answer in a single field, so the request
  // gets as far as the step that reads that field and reports that step's own text.
  Json no_assets = house->static_answer();
  no_assets["assets"]["assets"] = "bg.png";
  Json no_template = house->static_answer();
  no_template["assets"].erase("template");
  Json numeric_template = house->static_answer();
  numeric_template["assets"]["template"] = 12;
  // The status is judged before the body: the 500 carries the same body as "no fill" but reports
  // its status and no details. A 204 is refused too, although it is a success code in HTTP. An
  // answer with status 200 but no usable creative gives "Creative request failed", with the
  // server's reason in details when it sent one. A null in details stands for none, since value()
  // below gives null for a missing key.
  struct Case {
    const char* what;
    Answer answer;
    std::string info;
    Json details;
  } cases[] = {
      {"no fill", {200, HouseAdServer::no_fill().dump()}, "Creative request failed", "capped"},
      {"not JSON", {200, "<html>busy</html>", "text/html"}, "Creative request failed", nullptr},
      {"server error", {500, HouseAdServer::no_fill().dump()}, "creative status: 500", nullptr},
      {"no content", {204, ""}, "creative status: 204", nullptr},
      {"a video while house videos are off", {200, HouseAdServer::video_answer().dump()}, "video_not_supported", nullptr},
      {"no template", {200, no_template.dump()}, "Error: template failed", nullptr},
      {"a numeric template name", {200, numeric_template.dump()}, "Error: template failed", nullptr},
      {"pictures not a record", {200, no_assets.dump()}, "Error: missing assets data", nullptr},
      {"unknown template", {200, house->static_answer("tpl_none.json").dump()}, "Error: layout template failed",
       "no such template"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    house->creative(c.answer);
    fresh_module();
    // Exactly one event may follow a load. A failure reported twice, or a step that carries on
    // after reporting, would break the count below.
    const std::size_t before = events("MirtalAdsEvent").size();
    started();
    load_interstitial();
    ASSERT_EQ(events("MirtalAdsEvent").size(), before + 1);
    const Json e = last("MirtalAdsEvent");
    EXPECT_EQ(e["status"], "noads");
    EXPECT_EQ(e["info"], c.info);
    EXPECT_EQ(e.value("details", Json()), c.details);
    const Json u = last("interstitial_event");
    EXPECT_EQ(u["action"], "preload");
    EXPECT_EQ(u["success"], false);
    EXPECT_EQ(u["info"], c.info);
  }
  EXPECT_TRUE(house->pings().empty()) << "no ad, no ping";
}

TEST_F(Creative, AStaticAnswerToARewardedRequestIsRefused) {
  house->creative(house->static_answer());
  started();
  // A rewarded load needs the house video; the test entry skips that gate.
  mod().rewarded = std::make_unique<xp::HouseRequest>(mod(), "house-rv", "rewarded");
  // The request object is called directly, so the events checked below come from the answer's
  // format being refused and not from the adapter's own rewarded load.
  mod().rewarded->load_creative({{"pid", "house-rv"}});
  settle();
  EXPECT_EQ(last("MirtalAdsEvent")["info"], "static_not_allowed");
  EXPECT_EQ(last("MirtalAdsEvent")["request_id"], "rid-1");
  EXPECT_EQ(last("video_event")["action"], "preload");
  EXPECT_EQ(last("video_event")["success"], false);
  // The refusal comes before the template step, so an answer of the wrong format costs no further
  // request and puts nothing in the cache.
  EXPECT_TRUE(house->asked("template").empty());
}

TEST_F(Creative, NamesFromTheServerBecomeFilesOnlyAsPlainNamesInTheCache) {
  // A file outside the cache that a name with "../" could reach. It is read again after the table,
  // and a changed text would show that a server's name was followed out of the cache folder.
  ASSERT_TRUE(platform::fs::write_file("pomsi.db", platform::fs::Folder::Documents, "saved game"));
  // A template name must be a plain file name: separators, ".." and an empty text are refused. A
  // picture's address must be a text whose file name is plain and ends in .png. The backslash case
  // matters because a backslash separates folders on some platforms.
  struct Case {
    const char* what;
    Json answer;
    std::string info;
  } cases[] = {
      {"a template up two folders", house->static_answer("../../pomsi.db"), "Error: template failed"},
      {"a template in a folder", house->static_answer("sub/t.json"), "Error: template failed"},
      {"a template named '..'", house->static_answer(".."), "Error: template failed"},
      {"an empty template name", house->static_answer(""), "Error: template failed"},
      {"a picture up two folders",
       house->static_answer("tpl_basic.json", 3, {{"bg", "a/../../x.png"}}), "Error: bad asset data"},
      {"a backslash name", house->static_answer("tpl_basic.json", 3, {{"bg", "..\\..\\x.png"}}), "Error: bad asset data"},
      {"a picture that is no .png", house->static_answer("tpl_basic.json", 3, {{"bg", "bg.db"}}), "Error: bad asset data"},
      {"a picture address that is a number", house->static_answer("tpl_basic.json", 3, {{"bg", 5}}),
       "Error: bad asset data5"},
  };
  // The template itself is available, so the cases with a bad picture pass the template step and
  // fail at the picture, not earlier.
  house->template_version("tpl_basic.json", 3);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    house->creative(c.answer);
    fresh_module();
    started();
    load_interstitial();
    const Json e = last("MirtalAdsEvent");
    EXPECT_EQ(e["status"], "noads");
    // rfind with position 0 tests for a prefix. The info ends with the address that was refused,
    // so the number 5 gives "Error: bad asset data5", while the template cases have nothing to
    // append.
    EXPECT_EQ(e["info"].get<std::string>().rfind(c.info, 0), 0u) << e["info"];
  }
  EXPECT_EQ(*platform::fs::read_file("pomsi.db", platform::fs::Folder::Documents), "saved game");
  // Looks at what the whole table left behind: nothing beside xpcache in the caches folder and,
  // inside it, no name but those of the good answer.
  for (const auto& name : platform::fs::list("", platform::fs::Folder::Caches)) EXPECT_EQ(name, "xpcache");
  for (const auto& name : platform::fs::list("xpcache", platform::fs::Folder::Caches))
    EXPECT_TRUE(name == "tpl_basic.json" || name == "bg.png" || name == "button.png") << name;
  // The refused template names are also missing from the requests, so the name is checked before
  // the server is asked for it and not just before the file is written.
  for (const auto& t : house->asked("template")) EXPECT_EQ(HouseAdServer::value(t, "tpl"), "tpl_basic.json");
}

TEST_F(Creative, TheTranslationForTheAdLibrary) {
  // A row gives the adapter's own event and the event the library should get. A show_failed
  // arrives as "closed" with success false, so the library still learns that the show is over. The
  // reward arrives as "playback_ended" with success true, apart from "closed". A click on a
  // rewarded ad, "completed" and "display_error" raise nothing.
  struct Case {
    const char* type;
    const char* status;
    const char* unit;  // "" none
    const char* action;
    int success;  // -1: no field
    bool info;
  } cases[] = {
      {"interstitial", "loaded", "interstitial_event", "preload", 1, false},
      {"interstitial", "noads", "interstitial_event", "preload", 0, true},
      {"interstitial", "displayed", "interstitial_event", "displayed", -1, false},
      {"interstitial", "clicked", "interstitial_event", "clicked", -1, false},
      {"interstitial", "closed", "interstitial_event", "closed", -1, false},
      {"interstitial", "show_failed", "interstitial_event", "closed", 0, true},
      {"interstitial", "completed", "", "", -1, false},
      {"interstitial", "display_error", "", "", -1, false},
      {"rewarded", "loaded", "video_event", "preload", 1, false},
      {"rewarded", "noads", "video_event", "preload", 0, true},
      {"rewarded", "displayed", "video_event", "displayed", -1, false},
      {"rewarded", "rewarded", "video_event", "playback_ended", 1, false},
      {"rewarded", "clicked", "", "", -1, false},
      {"rewarded", "closed", "video_event", "closed", -1, true},
      {"rewarded", "show_failed", "video_event", "closed", 0, true},
      {"rewarded", "completed", "", "", -1, false},
  };
  started();
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.type) + " " + c.status);
    // Both events are counted, so a translation sent under the wrong name is noticed as well as a
    // missing one.
    const std::size_t ints = events("interstitial_event").size(), vids = events("video_event").size();
    // The info is sent with each row, whatever its status. The table's last column therefore tells
    // where the translation passes it on and where it drops it.
    platform::input::bus().dispatch("MirtalAdsEvent", Json{{"type", c.type},
                                                          {"provider", "mirtal"},
                                                          {"status", c.status},
                                                          {"request_id", "r"},
                                                          {"format", "video"},
                                                          {"info", "why"}});
    const std::size_t now_ints = events("interstitial_event").size(), now_vids = events("video_event").size();
    if (!*c.unit) {
      EXPECT_EQ(now_ints + now_vids, ints + vids);
      continue;
    }
    const bool video = std::string(c.unit) == "video_event";
    ASSERT_EQ(now_ints, ints + (video ? 0 : 1));
    ASSERT_EQ(now_vids, vids + (video ? 1 : 0));
    const Json e = last(c.unit);
    EXPECT_EQ(e["action"], c.action);
    EXPECT_EQ(e["provider"], "mirtal");
    EXPECT_EQ(e["format"], "video");
    EXPECT_EQ(e["_event"]["status"], c.status);
    // A missing success is not the same as false: "displayed" or "clicked" has no outcome to
    // report, so the field must be absent.
    if (c.success < 0) EXPECT_FALSE(e.contains("success"));
    else EXPECT_EQ(e["success"], c.success == 1);
    EXPECT_EQ(e.contains("info"), c.info);
  }
  // Another provider's event is not this adapter's.
  const std::size_t before = events("interstitial_event").size();
  // Type and status match the first row of the table, which does raise an interstitial_event. The
  // provider is what makes the adapter ignore this one.
  platform::input::bus().dispatch("MirtalAdsEvent", Json{{"type", "interstitial"}, {"provider", "admob"}, {"status", "loaded"}});
  EXPECT_EQ(events("interstitial_event").size(), before);
}

}  // namespace
