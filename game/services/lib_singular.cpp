/*
 * Drives the attribution plugin from one shared state record that the functions and the bus
 * listeners read and write. load() picks the plugin or the simulator's substitute, and init()
 * builds on that: it checks the credentials, starts the plugin, attaches the listeners through
 * start() and then reads or creates the stored record. Outgoing events, whether from callers, the
 * ad counter or the analytics forwarder, pass through log_event() to send_event(). Attribution
 * answers travel the other way, from "singular_event" into the state and on to the bus. Loading
 * must come before sending, since without a plugin log_event() returns false.
 */
#include "game/services/lib_singular.hpp"

#include <cctype>

#include "game/core/globals.hpp"
#include "game/core/record.hpp"
#include "game/core/settings.hpp"
#include "game/core/utils.hpp"
#include "platform/input/event_bus.hpp"
#include "platform/log/log.hpp"
#include "platform/plugins/attribution.hpp"

namespace lib_singular {

bool log_first_open_event = true;
bool device_attribution_enabled = true;
// Both listener switches are read inside start(), so a change takes effect at the next init() or
// start(true), not at once.
bool on_analytics_event_enabled = false;
bool on_ads_event_enabled = false;

namespace {

namespace input = platform::input;
using platform::plugins::Attribution;

// Ad counts at which a milestone event falls due, with the name that also serves as its "sent"
// mark in the stored counter.
constexpr std::pair<int, const char*> kAdMilestones[] = {
    {1, "ads_displayed_01"}, {5, "ads_displayed_05"}, {10, "ads_displayed_10"}, {20, "ads_displayed_20"}};

// The plugin pointer is borrowed, not owned. It stays null on the simulator, where `simulator` is
// set instead; a listener id of 0 means not attached.
struct State {
  bool loaded = false, initialized = false, simulator = false;
  Attribution* plugin = nullptr;
  Json singular_data, device_attribution;
  input::ListenerId interstitial = 0, video = 0, analytics = 0, attribution = 0;
};
State g;

void debug(const std::string& m) {
  if (settings::flag("debug")) platform::log::debug("LIB_SINGULAR", m);
}
// The simulator's substitute only says what it would have done, in every build.
void not_on_simulator(const char* op) {
  platform::log::notice("LIB_SINGULAR", std::string("WARNING: Singular.") + op + " not available on simulator");
}
std::int64_t now() { return globals().now_seconds ? globals().now_seconds() : 0; }
// The simulator's substitute counts as a plugin: it is started like one, only saying so.
bool has_plugin() { return g.plugin || g.simulator; }

// The result matters to the ad counter: false, as on the simulator, leaves a milestone unmarked.
// Null data leaves out the "data" field; other data goes as dumped JSON text.
bool send_event(const std::string& name, const Json& data) {
  if (g.simulator) {
    not_on_simulator("log_event");
    return false;
  }
  if (!g.plugin) return false;
  Json rec = {{"name", name}};
  if (!data.is_null()) rec["data"] = record::dump(data);
  return g.plugin->log_event(rec);
}

// True means a known network's call was made; the plugin reports nothing back here.
bool send_impression(const std::string& network, const Json& impression) {
  if (!g.plugin || impression.is_null()) return false;
  if (network == "ironsource") g.plugin->ironsource_impression(impression);
  else if (network == "admob") g.plugin->admob_impression(impression);
  else {
    debug("WARNING: log_impression - bad provider: " + network);
    return false;
  }
  return true;
}

// The data may arrive as an object or as JSON text. Whatever yields no object becomes an empty
// one, so listeners can rely on getting an object.
void on_singular_event(const Json& e) {
  if (record::text(e, "action") != "device_attribution") return;
  Json data = e.contains("data") ? e["data"] : Json();
  if (data.is_string()) {
    auto parsed = record::parse(data.get<std::string>());
    data = parsed ? *parsed : Json();
  }
  if (!data.is_object()) data = Json::object();
  // Stored before the dispatch, so a listener that calls device_attribution() already sees the new
  // answer.
  g.device_attribution = data;
  input::bus().dispatch("singular_device_attribution", Json{{"data", data}});
}

void on_ads_event(const Json& e, bool rewarded) {
  if (record::text(e, "action") != "displayed") return;
  Json& counter = g.singular_data["ads_counter"];
  if (!counter.is_object()) counter = Json::object();
  const int cnt = static_cast<int>(record::number(counter, "cnt", 0)) + 1;
  counter["cnt"] = cnt;
  // Comparing with <= gives a missed milestone another chance: if "ads_displayed_05" is not handed
  // over at count 5, count 6 tries it again. The mark is set after a successful send, which stops
  // repeats.
  for (const auto& [at, name] : kAdMilestones)
    if (at <= cnt && !record::is_true(counter, name) && log_event(name)) counter[name] = true;
  utils::saveTable(g.singular_data, kFile);
  const std::string provider = record::text(e, "provider");
  // Ads from this provider still count towards the milestones above but send no "ad_displayed".
  if (provider != "mirtal")
    log_event("ad_displayed", {{"network", provider}, {"ad_type", rewarded ? "rewarded" : "interstitial"}});
}

void detach(input::ListenerId& id) {
  if (id) input::bus().remove(id);
  id = 0;
}

}  // namespace

void load() {
  if (g.loaded) return;
  // Set before the plugin is chosen, so a run that finds none does not look again until reset().
  g.loaded = true;
  if (globals().is_simulator && globals().is_simulator()) {
    g.simulator = true;
  } else if (settings::flag("kestroEnterprise")) {
    g.plugin = &platform::plugins::attribution();
    g.plugin->load_answers();
    g.plugin->set_debug_mode(settings::flag("debug"));
  }
}

bool loaded() { return g.loaded; }

void init(const InitParams& params) {
  load();
  if (g.initialized) {
    debug("already initialized");
    return;
  }
  if (!has_plugin()) {
    debug("plugin not ready");
    return;
  }
  const std::string key = settings::text("singular_api_key"), secret = settings::text("singular_secret");
  if (key.empty() || secret.empty()) {
    debug("missing credentials data");
    return;
  }
  // Set only once the plugin and credentials are there; the early returns above leave init() free
  // to be called again.
  g.initialized = true;
  Json start_record = {{"api_key", key},
                {"api_secret", secret},
                {"logging", settings::flag("debug")},
                {"odm_enabled", settings::flag("singular_odm_enabled")},
                {"device_attribution", device_attribution_enabled}};
  // An unset limit is left out of the record altogether, which differs from an explicit "false".
  if (params.limit_data_sharing) start_record["limit_data_sharing"] = *params.limit_data_sharing ? "true" : "false";
  if (g.simulator) not_on_simulator("init");
  else g.plugin->init(start_record);
  if (params.limit_data_sharing) {
    if (g.simulator) not_on_simulator("set_limit_data_sharing");
    else g.plugin->set_limit_data_sharing(*params.limit_data_sharing);
  }
  start(true);
  // A missing or non-object file counts as the first start. The same time goes into the file and
  // the event, and saving the file keeps the next start from counting as first.
  auto stored = utils::loadTable(kFile);
  if (stored && stored->is_object()) {
    g.singular_data = std::move(*stored);
  } else {
    const std::int64_t t = now();
    g.singular_data = {{"first_open", t}};
    if (log_first_open_event) log_event("first_open", {{"_timestamp", t}});
    utils::saveTable(g.singular_data, kFile);
  }
  if (settings::flag("debug") && g.simulator) not_on_simulator("get_limit_data_sharing");
  else if (settings::flag("debug"))
    debug(std::string("limit data sharing: ") + (g.plugin->get_limit_data_sharing() ? "true" : "false"));
}

// A missing status becomes "UNKNOWN" and so gets the limit; "obtained" is raised to "OBTAINED" and
// does not.
void init_with_cmp_data(const Json& consent) {
  std::string status = record::text(consent, "consent_status", "UNKNOWN");
  for (char& c : status) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  if (status == "OBTAINED") init({});
  else init({true});
}

bool initialized() { return g.initialized; }

void start(bool enabled) {
  // Detaching first lets start(true) run repeatedly without an event being handled twice.
  for (auto* id : {&g.interstitial, &g.video, &g.analytics, &g.attribution}) detach(*id);
  if (!enabled) return;
  auto& bus = input::bus();
  if (on_ads_event_enabled) {
    g.interstitial = bus.add("interstitial_event", [](const Json& e) {
      on_ads_event(e, false);
      return false;
    });
    g.video = bus.add("video_event", [](const Json& e) {
      on_ads_event(e, true);
      return false;
    });
  }
  if (on_analytics_event_enabled)
    g.analytics = bus.add("analytics_event", [](const Json& e) {
      Json out = forwarded(e, now());
      if (!out.is_null()) log_event(record::text(e, "log_name"), out);
      return false;
    });
  g.attribution = bus.add("singular_event", [](const Json& e) {
    on_singular_event(e);
    return false;
  });
}

bool log_event(std::string_view name, const Json& data) {
  // Handed to a loaded plugin whether or not init() has started it yet.
  if (name.empty()) return false;
  return send_event(std::string(name), data);
}

bool log_impression(std::string_view network, const Json& impression) {
  return send_impression(std::string(network), impression);
}

const Json& singular_data() { return g.singular_data; }
const Json& device_attribution() { return g.device_attribution; }

Json forwarded(const Json& event, std::int64_t now_seconds) {
  if (!event.is_object()) return nullptr;
  std::string name = record::text(event, "log_name");
  bool listed = false;
  for (const Json& n : record::list_or_empty(globals().mirtal_settings, "singular_forwarded_events"))
    listed = listed || (n.is_string() && n.get<std::string>() == name);
  if (!listed) return nullptr;
  Json data = {{"_timestamp", now_seconds}};
  // Parameters are written after `_timestamp`, so one of that name replaces it. A parameter
  // {"value": 3} is sent as the text of 3, without its wrapper.
  for (const auto& [k, v] : record::object_or_empty(event, "log_params").items())
    data[k] = record::to_text(v.is_object() && v.contains("value") ? v["value"] : v);
  return data;
}

void reset() {
  // Must precede clearing the state: the listener ids live there, and without them the listeners
  // could not be removed from the bus.
  start(false);
  if (g.plugin) g.plugin->reset();
  platform::plugins::attribution().reset();
  g = State{};
  log_first_open_event = true;
  device_attribution_enabled = true;
  on_analytics_event_enabled = false;
  on_ads_event_enabled = false;
}

}  // namespace lib_singular
