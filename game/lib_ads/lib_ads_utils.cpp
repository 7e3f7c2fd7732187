/*
 * Keeps the ad settings and identifiers that adapters share as plain globals, and turns ad status
 * records into analytics events. load() copies the consent, plugin and logging switches out of the
 * settings, so it has to run before anything reads them; reset() puts them back to their defaults.
 * The advertising id moves between its file and ADID through the load and save functions. log()
 * filters each record against a fixed list and adds the hook name that the mediation layer last
 * stored.
 */
#include "game/lib_ads/lib_ads_utils.hpp"

#include "game/core/globals.hpp"
#include "game/core/settings.hpp"
#include "game/core/utils.hpp"
#include "game/lib_ads/lib_ads_v2.hpp"
#include "platform/device/device.hpp"
#include "platform/log/log.hpp"
#include "platform/plugins/nativeutils.hpp"
#include "platform/text/crypto.hpp"

namespace lib_ads_utils {

std::optional<std::string> ADID;
bool gdpr_request = false;
bool gdpr_consent = false;
bool use_android_plugins = false;
// Empty until something attaches it, and again after reset(). Calling an empty std::function
// throws, so test it first.
std::function<Json(const Json&)> get_ironsource_ad_impression_extras;

namespace {

constexpr const char* kTestDevices = "lib_ads/test_devices.json";
// A copy taken by load(); a later change of the setting has no effect on log() until load() runs
// again.
bool g_logging_disabled = false;

void debug(const std::string& m) { platform::log::debug("LIB_ADS_UTILS", m); }

// Exact action names that may become analytics events. A record such as "interstitial_closed" is
// not listed and leaves only a debug line.
const char* kLogged[] = {"interstitial_displayed", "interstitial_clicked", "rewarded_finished", "rewarded_displayed",
                         "rewarded_clicked"};

}  // namespace

void load() {
  const bool dbg = settings::flag("debug");
  const std::string store = settings::text("targetPlatform");
  use_android_plugins = (store == "play" || store == "amazon" || store == "huawei") && !platform::device::is_simulator();
  // Both consent flags can be true only in debug mode: with `debug` off and `gdpr_consent` on, the
  // result is still false.
  gdpr_request = dbg && settings::flag("gdpr_request");
  gdpr_consent = dbg && settings::flag("gdpr_consent");
  g_logging_disabled = settings::flag("lib_ads_logging_disabled");
}

// Clears memory only. The id file stays, so a following load_adid() can bring the same ADID back.
void reset() {
  ADID.reset();
  gdpr_request = gdpr_consent = use_android_plugins = false;
  g_logging_disabled = false;
  get_ironsource_ad_impression_extras = nullptr;
}

std::vector<std::string> get_test_devices(const std::optional<std::string>& store) {
  // An absent store means the build's own target. value_or evaluates its argument first, so the
  // setting is read even when a store is passed.
  std::string s = store.value_or(settings::text("targetPlatform"));
  if (s == "amazon" || s == "huawei") s = "play";
  auto lists = utils::loadTable(kTestDevices, platform::fs::Folder::Resource);
  std::vector<std::string> out;
  // A missing list file, a root that is no object, an unknown store and an entry that is no array
  // all give an empty result. The checks run in this order because each relies on the one before.
  if (!lists || !lists->is_object() || !lists->contains(s) || !(*lists)[s].is_array()) return out;
  for (const Json& id : (*lists)[s])
    if (id.is_string()) out.push_back(id.get<std::string>());
  return out;
}

bool native_utils_available() {
  return settings::flag("kestroEnterprise") && !platform::device::is_simulator() && !settings::flag("nativeutils_disabled");
}

std::optional<std::string> get_admob_test_device_id() {
  const std::string platform = platform::device::platform_name();
  if (platform == "android" || platform == "Android") {
    // Checked before nativeutils() is touched, so the plugin is not called on a simulator or where
    // the settings rule it out.
    if (!native_utils_available()) {
      debug("native_utils not available");
      return std::nullopt;
    }
    const std::string id = platform::plugins::nativeutils().get_android_id();
    // An empty id would still hash to a well-formed value, the same on each device without an id,
    // so it must be refused before hashing.
    if (id.empty()) {
      debug("android_id not available");
      return std::nullopt;
    }
    // Made safe: the hashed id is an identifier too, so it is not printed.
    return platform::text::md5_hex(id, platform::text::HexCase::Upper);
  }
  if (platform == "ios") {
    const std::string idfv = platform::device::identifier_for_vendor();
    if (idfv.empty()) {
      debug("idfv not available");
      return std::nullopt;
    }
    return platform::text::md5_hex(idfv);
  }
  debug("admob test device id is not available for current platform: " + platform);
  return std::nullopt;
}

// ADID changes only when a usable id is found; on each nullopt path it keeps its earlier value.
std::optional<std::string> load_adid() {
  if (utils::fileExists(ADID_FILENAME)) {
    auto t = utils::loadTable(ADID_FILENAME);
    if (t && t->is_object()) {
      auto it = t->find("adid");
      // The type test has to precede get_ref, which throws when the value is not a string.
      if (it != t->end() && it->is_string() && !it->get_ref<const std::string&>().empty()) {
        ADID = it->get<std::string>();
        // Made safe: the advertising id itself is never printed.
        debug("using saved ADID");
        return ADID;
      }
      // Mended: an empty id counts as none, so the start makes a fresh random id instead of using "".
      debug("ADID file holds no id");
      return std::nullopt;
    }
  }
  debug("ADID not saved");
  return std::nullopt;
}

void save_adid(const std::optional<std::string>& adid, bool uuid) {
  // Mended: an empty id is no id, as load_adid reads it, so no file is written that only makes a fresh id later.
  if (!adid || adid->empty()) return;
  // Replaces the stored table with both fields. load_adid reads back only "adid"; `uuid` is just
  // recorded beside it.
  utils::saveTable({{"adid", *adid}, {"uuid", uuid}}, ADID_FILENAME);
  ADID = adid;
  debug("saved new ADID");  // Made safe: without the id itself
}

// Removes the file but leaves ADID in memory as it is until reset() or the next successful load or
// save.
void delete_adid() {
  utils::deleteTable(ADID_FILENAME);
  debug(std::string("Delete adid file: ") + ADID_FILENAME);
}

void log(const Json& record) {
  // Comes first, so disabled logging also silences the debug dump below.
  if (g_logging_disabled) return;
  if (settings::flag("debug")) debug("----\n" + record.dump() + "\n----");
  if (!record.is_object()) return;
  // Gives an empty string for a missing or non-text field, so the single empty test below covers
  // each of these cases.
  auto text = [&](const char* k) {
    auto it = record.find(k);
    return it != record.end() && it->is_string() ? it->get<std::string>() : std::string();
  };
  const std::string category = text("category");
  const std::string action = text("action");
  if (category.empty() || action.empty()) return;
  bool listed = false;
  for (const char* a : kLogged) listed = listed || action == a;
  if (!listed) {
    debug("event not logged (not on list): " + action + " / " + category);
    return;
  }
  Json params = {{"network", category}};
  const bool interstitial = action.find("interstitial") != std::string::npos;
  // The hook name is not in the record; it comes from the layer's last shown hook of that kind.
  // The layer must therefore store it before the display is logged, or the event carries the
  // earlier name.
  if (const auto* lib = lib_ads_v2::get()) {
    const auto& hook = interstitial ? lib->last_interstitial_hookname : lib->last_video_hookname;
    if (hook) params["hook_name"] = *hook;
    if (interstitial && category == "ads_mirtal" && lib->last_interstitial_xp_mode)
      params["xp_mode"] = *lib->last_interstitial_xp_mode;
  }
  utils::logEvent(action, params);
  // Displays outside the house network are logged a second time under one common name. For
  // category "ads_unityads" and action "interstitial_displayed", the first event keeps the
  // action's name, and "ad_displayed" follows with network "ads_unityads" and ad_type
  // "interstitial".
  if (category != "ads_mirtal" && (action == "interstitial_displayed" || action == "rewarded_displayed")) {
    Json p = {{"network", category}, {"ad_type", interstitial ? "interstitial" : "rewarded"}};
    if (params.contains("hook_name")) p["hook_name"] = params["hook_name"];
    utils::logEvent("ad_displayed", p);
  }
}

// Reads no settings: it marks each listed network true for both stores and prints the result as a
// table and as one line of JSON. operator[] creates a store's object on first use.
void get_lib_ads_config_json() {
  Json table = Json::object();
  for (const char* store : {"play", "amazon"})
    for (const char* n : {"adcolony", "admob", "applovin", "avocarrot", "chartboost", "fyber", "inmobi", "ironsource",
                          "kidoz", "mobvista", "mytarget", "startapp", "superawesome", "unityads", "vungle", "smaato",
                          "onemobile"})
      table[store][n] = true;
  utils::print_r(table, "lib_ads_config");
  debug(table.dump());
}

}  // namespace lib_ads_utils
