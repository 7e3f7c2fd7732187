// Each adapter's table of native statuses: the normalized answer (event,
// action, success, info), the status-log line and the cached rewarded flag,
// and what every table ignores.
#include <sstream>

#include "tests/game/lib_ads_networks/networks_fixture.hpp"

namespace networks_test {
namespace {

using namespace lib_ads_networks;

// The expectations for one adapter: how to build and start it, the native event it listens to, and
// one row per status. This is test data, distinct from lib_ads_contract::Network, the base that
// the factory returns.
struct Network {
  std::string name, event;
  // A factory and not an instance, because the test builds a new adapter for each row and no state
  // may pass from one row to the next.
  std::function<std::shared_ptr<lib_ads_contract::Network>()> make;
  Json init_params;
  // "type status event action success info log flag"; "-" for none.
  std::vector<const char*> rows;
  // The plugin calls the adapter's listener itself, with the status as "phase".
  bool listener = false;
};

// Rows shared by networks that use these words for interstitials. Read the second as: status noads
// must give interstitial_event with action preload, success false and the native info copied, a
// log line interstitial_noads, and an untouched rewarded flag. In the clicked row the dashes mean
// that only the log line is expected.
const char* kInterstitial[] = {
    "interstitial loaded interstitial_event preload 1 - interstitial_loaded -",
    "interstitial noads interstitial_event preload 0 info interstitial_noads -",
    "interstitial closed interstitial_event closed - - interstitial_closed -",
    "interstitial clicked - - - - interstitial_clicked -",
};
// Leaves out loaded and noads, because networks differ on whether these change the cached flag:
// admob adds them with 1 and 0, ironsource with "-".
const char* kRewarded[] = {
    "rewardedVideo show_video_finished video_event playback_ended 1 - rewarded_finished -",
    "rewardedVideo show_video_error video_event playback_ended 0 - rewarded_error -",
    "rewardedVideo clicked - - - - rewarded_clicked -",
};
// A banner has no preload step of its own here: loaded answers with action show and success true,
// noads with show and success false. Unlike the interstitial noads row, the banner one expects no
// info to be copied.
const char* kBanner[] = {
    "banner loaded banner_event show 1 - banner_loaded -",
    "banner noads banner_event show 0 - banner_noads -",
    "banner clicked - - - - banner_clicked -",
};

// Builds the rows of a network that follows the common interstitial and rewarded tables, adding
// the banner table on request and then the network's own rows. Pass false for banner when the
// network does not answer banner statuses; vungle and mobvista do so and list "banner loaded" as
// ignored. Only pointers are copied, which is fine for string literals because they live as long
// as the program.
std::vector<const char*> with(std::initializer_list<const char*> own, bool banner) {
  std::vector<const char*> out(std::begin(kInterstitial), std::end(kInterstitial));
  out.insert(out.end(), std::begin(kRewarded), std::end(kRewarded));
  if (banner) out.insert(out.end(), std::begin(kBanner), std::end(kBanner));
  out.insert(out.end(), own);
  return out;
}

// Rows of several networks beyond the common ones.
std::vector<const char*> join(std::initializer_list<std::vector<const char*>> parts) {
  // Appends the parts in order and drops no duplicates, so a row present in two parts is simply
  // tested twice. Two parts that contradict each other on one status would make one of their rows
  // fail.
  std::vector<const char*> out;
  for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}
// Networks differ on the word for an interstitial coming up: some send opened, others displayed,
// and both must end as the action displayed. kDisplayed also demands that opened is ignored, while
// this row makes no claim about displayed.
const std::vector<const char*> kOpened = {"interstitial opened interstitial_event displayed - - interstitial_displayed -"};
const std::vector<const char*> kDisplayed = {"interstitial displayed interstitial_event displayed - - interstitial_displayed -",
                                             "interstitial opened - - - - - -"};
// Rewarded rows of the networks that keep the flag and copy no `info`.
const std::vector<const char*> kRewardedFlagged = {
    "rewardedVideo loaded video_event preload 1 - rewarded_loaded 1",
    "rewardedVideo noads video_event preload 0 - rewarded_noads 0",
    "rewardedVideo show_video_finished video_event playback_ended 1 - rewarded_finished -",
    "rewardedVideo show_video_error video_event playback_ended 0 - rewarded_error -",
    "rewardedVideo show_video_aborted video_event playback_ended 0 - rewarded_aborted -",
    "rewardedVideo show_video_started video_event displayed - - rewarded_displayed -",
    "rewardedVideo clicked - - - - rewarded_clicked -",
    "rewardedVideo closed - - - - - -",
};
// Copies of the arrays as vectors, since join() takes vectors; with() reads the arrays directly.
const std::vector<const char*> kInter(std::begin(kInterstitial), std::end(kInterstitial));
const std::vector<const char*> kBanners(std::begin(kBanner), std::end(kBanner));

// Builds the whole table anew on each call. Networks name the same moment differently, so rows are
// shared only where the words agree: kidoz reports a missing ad as failed, unityads ends an
// interstitial with finished, and fyber closes one on show_interstitial_closed while plain closed
// is ignored. A row with nothing but dashes after its status says that the adapter must stay
// silent, which pins down words that other networks use.
std::vector<Network> networks() {
  // One class, BannerNetwork, serves several networks that differ by the name it is given. The
  // lambda inside keeps the name as a pointer, so callers must pass something that outlives the
  // table, as the literals below do.
  auto banner_network = [](const char* name, const char* event, Json init, std::vector<const char*> rewarded) {
    // Interstitial and banner rows are the same for all of these; only the rewarded rows come from
    // the caller. onemobile passes a single row there, which expects a rewarded load to be
    // ignored.
    return Network{name, event, [name] { return std::make_shared<BannerNetwork>(name); }, std::move(init),
                   join({kInter, kOpened, kBanners, rewarded})};
  };
  // appodeal is the one entry with listener set, so its event name stays empty and is never
  // dispatched. Its loaded and failed rows expect a log line but no normalized event. For the
  // other entries the event name must be exactly the one the adapter subscribes to. A wrong name
  // would still satisfy the rows that expect silence, so it shows only through rows that expect an
  // answer or a log line.
  return {
      {"appodeal", "", [] { return std::make_shared<Appodeal>(); }, Json::object(),
       {"interstitial loaded - - - - interstitial_loaded -", "interstitial failed - - - - interstitial_noads -",
        "interstitial displayed interstitial_event displayed - - interstitial_displayed -",
        "interstitial closed interstitial_event closed - - interstitial_closed -",
        "interstitial clicked - - - - interstitial_clicked -", "rewardedVideo loaded - - - - rewarded_loaded -",
        "rewardedVideo failed - - - - rewarded_noads -",
        "rewardedVideo playbackBegan video_event displayed - - rewarded_displayed -",
        "rewardedVideo playbackEnded video_event playback_ended 1 - rewarded_finished -",
        "rewardedVideo closed video_event closed - - rewarded_closed -",
        "rewardedVideo clicked - - - - rewarded_clicked -", "banner loaded - - - - banner_loaded -",
        "banner failed - - - - banner_noads -", "banner clicked - - - - banner_clicked -", "banner init - - - - - -",
        "interstitial noads - - - - - -"},
       true},
      {"avocarrot", "AvocarrotEvent", [] { return std::make_shared<Avocarrot>(); }, Json::object(),
       join({kInter, kDisplayed, kBanners,
             {"rewardedVideo loaded video_event preload 1 - rewarded_loaded 1",
              "rewardedVideo noads video_event preload 0 - rewarded_noads 0",
              "rewardedVideo show_video_finished video_event playback_ended 1 - rewarded_finished -",
              "rewardedVideo show_video_aborted video_event playback_ended 0 - rewarded_aborted -",
              "rewardedVideo show_video_started video_event displayed - - rewarded_displayed -",
              "rewardedVideo clicked - - - - rewarded_clicked -", "rewardedVideo show_video_error - - - - - -"}})},
      {"chartboost", "ChartboostEvent", [] { return std::make_shared<Chartboost>(); }, {{"pid", "app"}, {"sid", "sig"}},
       join({{"interstitial loaded interstitial_event preload 1 - interstitial_loaded -",
              "interstitial noads interstitial_event preload 0 - interstitial_noads -",
              "interstitial closed interstitial_event closed - - interstitial_closed -",
              "interstitial clicked - - - - interstitial_clicked -", "banner loaded - - - - - -",
              "rewardedVideo opened - - - - - -"},
             kOpened, kRewardedFlagged})},
      {"fyber", "FyberEvent", [] { return std::make_shared<Fyber>(); }, {{"pid", "app"}, {"sid", "key"}},
       join({{"interstitial loaded interstitial_event preload 1 - interstitial_loaded -",
              "interstitial noads interstitial_event preload 0 info interstitial_noads -",
              "interstitial displayed interstitial_event displayed - - interstitial_displayed -",
              "interstitial show_interstitial_error interstitial_event closed - - interstitial_error -",
              "interstitial show_interstitial_closed interstitial_event closed - - interstitial_closed -",
              "interstitial show_interstitial_clicked - - - - interstitial_clicked -",
              "interstitial opened - - - - - -", "interstitial closed - - - - - -",
              "rewardedVideo loaded video_event preload 1 - rewarded_loaded 1",
              "rewardedVideo noads video_event preload 0 - rewarded_noads 0",
              "rewardedVideo show_video_finished video_event playback_ended 1 - rewarded_finished -",
              "rewardedVideo show_video_error video_event playback_ended 0 - rewarded_error -",
              "rewardedVideo show_video_aborted video_event playback_ended 0 - rewarded_aborted -",
              "rewardedVideo show_video_started video_event displayed - - rewarded_displayed -",
              "rewardedVideo closed - - - - - -", "rewardedVideo clicked - - - - - -"},
             kBanners})},
      {"kidoz", "KidozEvent", [] { return std::make_shared<Kidoz>(); }, {{"pid", "p"}, {"sid", "s"}},
       {"interstitial loaded interstitial_event preload 1 - interstitial_loaded -",
        "interstitial failed interstitial_event preload 0 - interstitial_noads -",
        "interstitial displayed interstitial_event displayed - - interstitial_displayed -",
        "interstitial closed interstitial_event closed - - interstitial_closed -",
        "banner loaded banner_event show 1 - banner_loaded -", "banner failed banner_event show 0 - banner_noads -",
        "panelView loaded panel_event preload 1 - panel_loaded -", "panelView failed panel_event preload 0 - panel_noads -",
        "panelView displayed panel_event displayed - - panel_displayed -",
        "panelView closed panel_event closed - - panel_closed -",
        "rewardedVideo loaded video_event preload 1 - rewarded_loaded -",
        "rewardedVideo failed video_event preload 0 - rewarded_noads -",
        "rewardedVideo displayed video_event displayed - - rewarded_displayed -",
        "rewardedVideo reward video_event playback_ended 1 - rewarded_finished -",
        "rewardedVideo closed video_event closed - - rewarded_closed -", "interstitial noads - - - - - -",
        "interstitial clicked - - - - - -", "rewardedVideo show_video_finished - - - - - -"}},
      {"unityads", "UnityAdsEvent", [] { return std::make_shared<Unityads>(); }, {{"pid", "game"}},
       {"interstitial loaded interstitial_event preload 1 - interstitial_loaded -",
        "interstitial noads interstitial_event preload 0 - interstitial_noads -",
        "interstitial displayed interstitial_event displayed - - interstitial_displayed -",
        "interstitial finished interstitial_event closed - - interstitial_closed -",
        "rewardedVideo loaded video_event preload 1 - rewarded_loaded -",
        "rewardedVideo noads video_event preload 0 - rewarded_noads -",
        "rewardedVideo show_video_started video_event displayed - - rewarded_displayed -",
        "rewardedVideo show_video_finished video_event playback_ended 1 - rewarded_finished -",
        "rewardedVideo show_video_aborted video_event playback_ended 0 - rewarded_aborted -",
        "rewardedVideo show_video_error - - - - - -", "rewardedVideo closed - - - - - -",
        "interstitial closed - - - - - -", "banner loaded - - - - - -"}},
      {"huawei", "HuaweiAdsEvent", [] { return std::make_shared<Huawei>(); }, Json::object(),
       join({kInter, kDisplayed, kBanners,
             {"rewardedVideo loaded video_event preload 1 - rewarded_loaded -",
              "rewardedVideo noads video_event preload 0 - rewarded_noads -",
              "rewardedVideo show_video_finished video_event playback_ended 1 - rewarded_finished -",
              "rewardedVideo show_video_error video_event playback_ended 0 - rewarded_error -",
              "rewardedVideo show_video_cancelled video_event playback_ended 0 - rewarded_cancelled -",
              "rewardedVideo show_video_started video_event displayed - - rewarded_displayed -",
              "rewardedVideo clicked - - - - rewarded_clicked -", "rewardedVideo closed - - - - - -"}})},
      {"inmobi", "InMobiEvent", [] { return std::make_shared<Inmobi>(); }, Json::object(),
       join({kInter, kOpened, kBanners, kRewardedFlagged})},
      banner_network("mytarget", "MyTargetEvent", Json::object(), kRewardedFlagged),
      banner_network("onemobile", "OnemobileEvent", {{"pid", "p"}}, {"rewardedVideo loaded - - - - - -"}),
      banner_network("smaato", "SmaatoEvent", {{"pid", "p"}}, kRewardedFlagged),
      banner_network("startapp", "StartAppEvent", {{"pid", "p"}}, kRewardedFlagged),
      {"superawesome", "SuperawesomeEvent", [] { return std::make_shared<Superawesome>(); }, Json::object(),
       join({kInter, kDisplayed,
             {"rewardedVideo loaded video_event preload 1 - rewarded_loaded -",
              "rewardedVideo noads video_event preload 0 - rewarded_noads -",
              "rewardedVideo show_video_finished video_event playback_ended 1 - rewarded_finished -",
              "rewardedVideo show_video_error video_event playback_ended 0 - rewarded_error -",
              "rewardedVideo show_video_started video_event displayed - - rewarded_displayed -",
              "rewardedVideo closed video_event closed - - rewarded_closed -",
              "rewardedVideo clicked - - - - rewarded_clicked -", "rewardedVideo show_video_aborted - - - - - -",
              "banner loaded - - - - - -"}})},
      {"admob", "AdmobEvent", [] { return std::make_shared<Admob>(); }, {{"pid", "p"}, {"sid", "app"}},
       with({"interstitial opened interstitial_event displayed - - interstitial_displayed -",
             "rewardedVideo loaded video_event preload 1 - rewarded_loaded 1",
             "rewardedVideo noads video_event preload 0 - rewarded_noads 0",
             "rewardedVideo show_video_aborted video_event playback_ended 0 - rewarded_aborted -",
             "rewardedVideo show_video_started video_event displayed - - rewarded_displayed -",
             "rewardedVideo closed - - - - - -", "rewardedVideo show_video_cancelled - - - - - -",
             "native_ad loaded native_ad_event preload 1 - - -", "native_ad noads native_ad_event preload 0 info - -",
             "native_ad closed native_ad_event closed - - - -", "native_ad opened native_ad_event displayed - - - -",
             "native_ad clicked - - - - - -", "interstitial displayed - - - - - -"},
            true)},
      {"ironsource", "IronsourceEvent", [] { return std::make_shared<Ironsource>(); }, {{"pid", "key"}},
       with({"interstitial opened interstitial_event displayed - - interstitial_displayed -",
             "rewardedVideo loaded video_event preload 1 - rewarded_loaded -",
             "rewardedVideo noads video_event preload 0 - rewarded_noads -",
             "rewardedVideo opened video_event displayed - - rewarded_displayed -",
             "rewardedVideo show_video_aborted video_event playback_ended 0 - rewarded_aborted -",
             "rewardedVideo closed video_event closed - - rewarded_closed -",
             "rewardedVideo show_video_started - - - - - -"},
            true)},
      {"vungle", "VungleEvent", [] { return std::make_shared<Vungle>(); }, {{"pid", "app"}, {"sid", Json::array({"a"})}},
       with({"interstitial opened interstitial_event displayed - - interstitial_displayed -",
             "rewardedVideo loaded video_event preload 1 - rewarded_loaded 1",
             "rewardedVideo noads video_event preload 0 - rewarded_noads 0",
             "rewardedVideo show_video_aborted video_event playback_ended 0 - rewarded_aborted -",
             "rewardedVideo show_video_started video_event displayed - - rewarded_displayed -",
             "rewardedVideo closed - - - - - -", "banner loaded - - - - - -"},
            false)},
      {"mintegral", "MintegralEvent", [] { return std::make_shared<Mintegral>(); }, {{"pid", "app"}},
       with({"interstitial opened interstitial_event displayed - - interstitial_displayed -",
             "rewardedVideo loaded video_event preload 1 - rewarded_loaded -",
             "rewardedVideo noads video_event preload 0 - rewarded_noads -",
             "rewardedVideo show_video_aborted video_event playback_ended 0 - rewarded_aborted -",
             "rewardedVideo show_video_started video_event displayed - - rewarded_displayed -",
             "rewardedVideo closed - - - - - -"},
            true)},
      {"mobvista", "MobvistaEvent", [] { return std::make_shared<Mobvista>(); }, {{"pid", "app"}},
       with({"interstitial opened interstitial_event displayed - - interstitial_displayed -",
             "rewardedVideo loaded video_event preload 1 - rewarded_loaded 1",
             "rewardedVideo noads video_event preload 0 - rewarded_noads 0",
             "rewardedVideo show_video_aborted video_event playback_ended 0 - rewarded_aborted -",
             "rewardedVideo show_video_started video_event displayed - - rewarded_displayed -",
             "banner loaded - - - - - -"},
            false)},
      {"adcolony", "AdColonyEvent", [] { return std::make_shared<Adcolony>(); }, {{"pid", "app"}, {"sid", "z1,z2"}},
       with({"interstitial opened interstitial_event displayed - - interstitial_displayed -",
             "rewardedVideo loaded video_event preload 1 - rewarded_loaded 1",
             "rewardedVideo noads video_event preload 0 - rewarded_noads 0",
             "rewardedVideo show_video_aborted video_event playback_ended 0 - rewarded_aborted -",
             "rewardedVideo show_video_started video_event displayed - - rewarded_displayed -",
             "init success - - - - - -"},
            false)},
      {"applovin", "ApplovinEvent", [] { return std::make_shared<Applovin>(); }, Json::object(),
       with({"interstitial displayed interstitial_event displayed - - interstitial_displayed -",
             "interstitial opened - - - - - -",
             "rewardedVideo loaded video_event preload 1 - rewarded_loaded -",
             "rewardedVideo noads video_event preload 0 - rewarded_noads -",
             "rewardedVideo show_video_cancelled video_event playback_ended 0 - rewarded_cancelled -",
             "rewardedVideo show_video_started video_event displayed - - rewarded_displayed -",
             "rewardedVideo show_video_aborted - - - - - -"},
            false)},
  };
}

class StatusTables : public NetworksCase {};

// Sends one native status per row to a newly built adapter and compares four things with the row:
// the normalized event, its fields, the status-log line and the cached rewarded flag.
TEST_F(StatusTables, EachNativeStatusGivesItsAnswerLogLineAndFlag) {
  store("play", true);
  // The range-for keeps the returned vector alive until the loop ends, so the references into it
  // stay valid.
  for (const Network& n : networks()) {
    for (const char* row : n.rows) {
      // Splits the row on white space into exactly eight words, so no column may contain a space
      // or be left out. A row that is too short leaves the last strings empty, and an empty string
      // is not "-": it would be checked as a real expectation.
      std::istringstream in(row);
      std::string type, status, event, action, success, info, log, flag;
      in >> type >> status >> event >> action >> success >> info >> log >> flag;
      // All rows fail on the same few lines, so the network and the row text are what tell a
      // reader which one broke.
      SCOPED_TRACE(n.name + ": " + row);
      // Recorded events pile up over all rows, so each row is judged by the difference. The count
      // is taken before the adapter exists, which means that a normalized event sent by its
      // construction or init() would fail the row too.
      const std::size_t before = normalized_count();
      auto a = n.make();
      a->init(n.init_params);
      // Cleared after init(), so that log lines written during the start cannot satisfy the log
      // check or break the one that expects no line at all.
      platform::log::clear();
      // Starts from the opposite of the expected value: 1 begins at false and 0 at true, so the
      // adapter has to write the flag for the row to pass. A row with "-" begins at true and must
      // still be true at the end.
      a->rewarded_video_preloaded = flag == "1" ? false : true;  // so a set shows
      const bool was = a->rewarded_video_preloaded;
      // The expected status travels under another key for a listener, and the same key is used
      // again below to look inside the attached native event.
      const std::string key = n.listener ? "phase" : "status";
      // Each event carries an info text, even where the row has "-" for it. That way a missing
      // info in the answer shows that the adapter left it out, not that there was nothing to copy.
      const Json sent = {{"provider", n.name}, {"type", type}, {key, status}, {"info", "why"}};
      // Either way the clock is not stepped afterwards, so the answer has to be there by the time
      // this call returns.
      if (n.listener) a->on_adsRequest(sent);
      else native(n.event, sent);
      if (event == "-") {
        // The count covers all five ad events, so an ignored status may not turn up under another
        // event name either.
        EXPECT_EQ(normalized_count(), before);
      } else {
        // Exactly one more: an adapter from an earlier row that still answered would show up here
        // as a second event. It is an ASSERT because the next line takes the last recorded event,
        // which must exist; a failure therefore ends the test and skips the remaining rows.
        ASSERT_EQ(normalized_count(), before + 1);
        const Json& e = events(event).back();
        EXPECT_EQ(e["provider"], n.name);
        EXPECT_EQ(e["action"], action);
        // Three outcomes are told apart: "1" is true, "0" is false and "-" means the key must be
        // absent. A closed interstitial, for example, has no success field at all, which is not
        // the same as success false.
        if (success == "-") EXPECT_FALSE(e.contains("success"));
        else EXPECT_EQ(e["success"], success == "1");
        // Checks only that info is present or absent. The interstitial noads row of admob expects
        // it, the rewarded noads row does not.
        EXPECT_EQ(e.contains("info"), info == "info");
        // The answer keeps the native record under "_event", so code that receives it can still
        // read fields that the normalized form drops.
        EXPECT_EQ(e["_event"][key], status) << "the native event rides along";
      }
      // The category is "ads_" plus the network's name, as in ads_admob. A dash forbids any line
      // of that category, not just a certain action; the native_ad rows of admob use this, as they
      // expect an event but no status log.
      if (log != "-") EXPECT_TRUE(logged("ads_" + n.name, log));
      else EXPECT_FALSE(platform::log::contains("\"category\":\"ads_" + n.name + "\"")) << "no status-log line";
      // Compared with the value set before the event was sent, so a row without a flag fails if
      // the status clears it.
      if (flag == "-") EXPECT_EQ(a->rewarded_video_preloaded, was);
      else EXPECT_EQ(a->rewarded_video_preloaded, flag == "1");
    }
  }
}

// Feeds malformed and foreign events to a single running adapter. None may produce an answer, and
// the adapter must still work when they are over.
TEST_F(StatusTables, AnotherProviderBadFieldsAndNumbersAreIgnoredWithADebugLine) {
  store("play", true);
  auto a = make<Admob>();
  a->init({{"sid", "app"}});
  // Each record spoils one thing in an otherwise good event: in turn another network's provider,
  // no type, no status, a number as type, a number as status, an unknown status word and a number
  // as provider. If one gets through, the spoiled field names the check that let it pass.
  const Json bad[] = {
      {{"provider", "ironsource"}, {"type", "interstitial"}, {"status", "loaded"}},
      {{"provider", "admob"}, {"status", "loaded"}},
      {{"provider", "admob"}, {"type", "interstitial"}},
      {{"provider", "admob"}, {"type", 3}, {"status", "loaded"}},
      {{"provider", "admob"}, {"type", "interstitial"}, {"status", 1}},
      {{"provider", "admob"}, {"type", "interstitial"}, {"status", "exploded"}},
      {{"provider", 7}, {"type", "interstitial"}, {"status", "loaded"}},
  };
  for (const Json& e : bad) native("AdmobEvent", e);
  // Sent straight to the bus because native() adds a "name" key, and nlohmann throws when a string
  // value is indexed by key. The adapter has to cope with a payload that is no object at all.
  platform::input::bus().dispatch("AdmobEvent", Json("not a record"));
  // Checked once after all eight events, so it says that none was answered but not which one was
  // at fault.
  EXPECT_EQ(normalized_count(), 0u);
  // Two different refusals are logged. A type or status that is missing or not text gets this
  // line, while a pair of texts that the table does not know, such as interstitial/exploded, is
  // named in the other. A single matching line is enough for each check.
  EXPECT_TRUE(platform::log::contains("native event without a text type or status; ignored"));
  EXPECT_TRUE(platform::log::contains("native event interstitial/exploded not handled"));
  // The same event name with the network's own provider still works afterwards.
  native("AdmobEvent", {{"provider", "admob"}, {"type", "interstitial"}, {"status", "loaded"}});
  // The good event is the first to be counted. It shows that the earlier zero came from the checks
  // and not from a lost subscription.
  EXPECT_EQ(normalized_count(), 1u);
}

}  // namespace
}  // namespace networks_test
