// The house video player over the plugin "plugin.mirtal.lib_ads.xp_video".
//
// Plugin events, as the listener receives them ({phase, fields}):
//   onInitSuccess                                        the plugin started
//   onInitFailed         error                           it did not
//   onAdLoadProgress     ad_type stage elapsed_ms bytes total kbps
//                        stage "json", "video_cache", "done" or a download stage
//   onAdLoaded           ad_type                         the video is ready
//   onAdFailedToLoad     ad_type error
//   onAdDisplayed        ad_type notified                on screen
//   onAdClicked          ad_type store_opened notified sku url creative_id
//   onAdProgress         ad_type quartile                100 at the end
//   onAdRewarded         ad_type notified
//   onAdClosed           ad_type error rewarded
//   onAdFailedToDisplay  ad_type error
// `notified`: the plugin has reported the event to the house-ad server itself.
#include "game/lib_ads/lib_ads_xp_video.hpp"

#include <cmath>
#include <cstdio>
#include <memory>

#include "game/core/globals.hpp"
#include "game/core/settings.hpp"
#include "game/lib_ads/lib_ads_contract.hpp"
#include "game/lib_ads/lib_ads_utils.hpp"
#include "game/services/parental_gate.hpp"
#include "platform/device/device.hpp"
#include "platform/display/shapes.hpp"
#include "platform/fs/fs.hpp"
#include "platform/display/stage.hpp"
#include "platform/input/event_bus.hpp"
#include "platform/log/log.hpp"
#include "platform/plugins/xp_video.hpp"

namespace lib_ads_xp_video {
namespace {

namespace display = platform::display;
using Plugin = platform::plugins::XpVideo;

// Stands between the house-ad adapter and the video player plugin: it loads the plugin on first
// use, starts it, passes requests on and brings its events back. One module object holds the state
// and the listeners. An event runs through listener, then the replaceable plugin listener, then
// core_listener, which updates the state before the client hears of it. Loads need init and then
// the onInitSuccess event, not just an accepted init. The second half builds a debug panel that
// uses the adapter's operations where they are filled in and the player's own otherwise, with test
// answers made by test_response.
constexpr const char* kModule = "lib_ads_xp_video";

// The maker's test media and the app every test answer advertises.
constexpr const char* TEST_ASSETS_URL = "https://xpv.pomsi.example.org/test/media/";
// Both base addresses are defaults; test_response prefers the ones in the settings.
constexpr const char* TEST_UI_URL = "https://xpv.pomsi.example.org/test/ui/";
// One test video with the facts an answer has to state about it. They must describe the real file,
// since size and digest are sent along as they stand.
struct Media {
  const char* video;
  int width, height;
  const char* endcard;
  double bytes;
  const char* sha256;
};
// The two entries differ in shape so that test_response can follow the stage's orientation.
constexpr Media kPortrait{"portrait.mp4", 1080, 1920, "endcard_portrait.jpg", 4'718'592,
                          "5f1c2a7e9b0d43c8a6e1f27b3d9c4e8a0b6f1d2c3e4a5b6c7d8e9f0a1b2c3d4e"};
constexpr Media kLandscape{"landscape.mp4", 1920, 1080, "endcard_landscape.jpg", 5'242'880,
                           "9a8b7c6d5e4f30211f2e3d4c5b6a79880f1e2d3c4b5a69788796a5b4c3d2e1f0"};
// apple_id is used for the itunes store and sku for the other store's address; the sku is sent in
// both cases.
struct Target {
  const char* app;
  const char* sku;
  const char* apple_id;
};
constexpr Target TEST_TARGET{"Pomsi Bakery", "org.example.pomsi.bakery", "1000000017"};

// Weak pointers, so events that arrive after the panel is gone write nowhere and do not keep its
// texts alive.
struct PanelLines {
  std::weak_ptr<display::Text> status, load, event;
};

// Everything that reset() must bring back to the start lives in this one object, so a single
// assignment does it.
struct Module {
  bool loaded = false;
  // Points to the plugin object the platform keeps; null means the player is not available here.
  Plugin* plugin = nullptr;
  State state;
  // The listener given to the latest init call; it is called after the module has updated its own
  // state.
  Listener client;
  // The plugin's listener goes through here, so the test panel can wrap it.
  Listener plugin_listener;
  // Keeps the panel from wrapping the listener a second time.
  bool wrapped = false;
  PanelLines lines;
  // A platform stand-in: the game draws the player, so it holds the back key that a native player takes itself.
  KeyBlock::Hold player_hold;
};

// Gives the object without loading the plugin. reset() relies on that, while other callers go
// through module().
Module& raw() {
  static Module m;
  return m;
}

// The adapter's wiring, kept apart from the module: filling it at start-up
// must not load the plugin before the settings are there.
PanelHost& host_slot() {
  // Lives outside Module, so reset() leaves the adapter's operations in place.
  static PanelHost h;
  return h;
}

void core_listener(const Json& event);

// The game's own answer comes first when it is set, which lets it override what the device
// reports.
bool simulator() { return globals().is_simulator ? globals().is_simulator() : platform::device::is_simulator(); }

// The plugin exists only on a device of an enterprise build whose store can
// reach native plugins.
// A platform stand-in: in the simulator the stand-in plugin plays when its file is in the documents folder.
void load_plugin(Module& m) {
  const std::string store = settings::text("targetPlatform");
  if (!settings::flag("kestroEnterprise") || !(store == "itunes" || lib_ads_utils::use_android_plugins)) return;
  Plugin& p = platform::plugins::xp_video();
  const bool file = platform::fs::exists(p.file(), platform::fs::Folder::Documents);
  if (file) p.load_answers();  // a file that does not read leaves the defaults, and says so
  // Leaving early keeps m.plugin null, and that null is what the rest of the module reads as not
  // available.
  if (simulator() && !file) {
    if (settings::flag("debug"))
      platform::log::debug(kModule, "LIB_ADS_XP_VIDEO: plugin not available: no " + p.file() + " in the simulator");
    return;
  }
  // The plugin follows the same clock that test_response uses for expires_at, so test answers and
  // the player agree on the time.
  p.set_clock([] { return static_cast<double>(globals().now_seconds ? globals().now_seconds() : 0); });
  m.plugin = &p;
}

// The plugin is looked for once, on the first use, and a negative result stays until reset(). The
// settings that load_plugin reads must therefore be in place before anything here is called.
Module& module() {
  Module& m = raw();
  if (!m.loaded) {
    // Marked before the work, so a call that comes back here during the loading does not start it
    // again.
    m.loaded = true;
    m.plugin_listener = core_listener;
    load_plugin(m);
  }
  return m;
}

bool debug_on() { return settings::flag("debug"); }

// The module's state and the back key are settled before the client runs, so a client that asks
// ready_for_loads from inside its handler gets the new answer.
void core_listener(const Json& event) {
  Module& m = module();
  if (debug_on()) platform::log::debug(kModule, "LIB_ADS_XP_VIDEO: event " + event.dump());
  const Json phase = event.value("phase", Json());
  if (phase == "onInitSuccess" || phase == "onInitFailed") {
    m.state.init_success = phase == "onInitSuccess";
    // A failed start clears the flag, or init would answer success without trying again.
    if (phase == "onInitFailed") m.state.initialized = false;
  }
  // A repeated display event takes no second hold; the one taken here is given back when the ad
  // closes or fails to display.
  if (phase == "onAdDisplayed" && !m.player_hold.held()) m.player_hold = startup_globals().KEY_EVENT_BLOCKED.take();
  if (phase == "onAdClosed" || phase == "onAdFailedToDisplay") m.player_hold.release();
  if (m.client) {
    Listener client = m.client;  // the client may replace itself while it runs
    client(event);
  }
}

// A plain JSON true is needed for success; another value in its place reads as a failure with the
// plugin's reason.
Result answer(const Plugin::Answer& a) { return {a.success == Json(true), a.reason}; }

// Null stands for a setting that is absent, which lets init leave the option out altogether.
Json setting_or_null(const char* key) {
  const Json* v = settings::get(key);
  return v ? *v : Json();
}

}  // namespace

// The reference is to the live state, so changes made through it, such as the end card look, count
// from then on.
State& state() { return module().state; }

bool available() { return module().plugin != nullptr; }

// A number is turned into its printed form, so 3 becomes "3"; other kinds of value give no
// version.
std::optional<std::string> plugin_version() {
  Module& m = module();
  if (!m.plugin || !m.plugin->has("get_version")) return std::nullopt;
  const Json v = m.plugin->get_version();
  if (v.is_string()) return v.get<std::string>();
  if (v.is_number()) return v.dump();
  return std::nullopt;
}

// init_success stays unset until the plugin's event arrives, and unset does not equal true.
// Between an accepted init and that event the player is therefore not ready.
bool ready_for_loads() {
  Module& m = module();
  return m.plugin && m.state.initialized && m.state.init_success == true;
}

// Looks the current listener up at each event, so a wrapper put on after init still sees what
// follows.
void listener(const Json& event) {
  Module& m = module();
  if (m.plugin_listener) m.plugin_listener(event);
}

// A later call on a started player swaps the client and answers success; the options of that call
// are not used.
Result init(Listener client, const InitOptions& options) {
  Module& m = module();
  m.client = std::move(client);
  if (m.state.initialized) return {true, ""};
  if (!m.plugin) return {false, "plugin_not_available"};
  // Both fields are set before the plugin is called, because its init event may arrive during the
  // call and must not be overwritten afterwards.
  m.state.initialized = true;
  m.state.init_success.reset();
  // Mended: the plugin opens the store by itself on some clicks; as every way out of the game, it asks the
  // parents' gate whenever the game's own gate is on, whatever the caller or the test panel passed.
  const bool gate = parental_gate::is_enabled();
  if (gate != options.parental_gate && debug_on())
    platform::log::debug(kModule, "LIB_ADS_XP_VIDEO: the plugin's parental gate follows the gate itself");
  Json opts = {{"parental_gate", gate},
               {"inline_install", options.inline_install},
               {"inline_campaign", INLINE_CAMPAIGN},
               {"stats_overlay", debug_on() && settings::flag("xp_video_stats")},
               {"debug", debug_on()}};
  // Sent just when the setting exists, so without it the choice of skip time is the plugin's.
  if (Json s = setting_or_null("xp_video_interstitial_skip_after_s"); !s.is_null()) opts["interstitial_skip_after_s"] = s;
  if (Json s = setting_or_null("xp_video_rewarded_skip_after_s"); !s.is_null()) opts["rewarded_skip_after_s"] = s;
  const Result r = answer(m.plugin->init([](const Json& e) { listener(e); }, opts));
  // Refused at once: the flag is taken back so that init can be tried again.
  if (!r.success) m.state.initialized = false;
  return r;
}

// The answer's text is passed on unread, under a key that tells the plugin whether it is a test. A
// true result means the request was accepted; readiness is announced by a later event and asked
// with is_ready.
Result load(const std::string& ad_type, const std::string& answer_text, bool test, const std::string& notify_url,
            const std::string& click_token) {
  if (!ready_for_loads()) return {false, "not_initialized"};
  Json request = {{"type", ad_type}, {"notify_url", notify_url}, {"notify_asku", click_token}};
  request[test ? "test_response" : "response"] = answer_text;
  return answer(module().plugin->load(request));
}

bool is_ready(const std::string& ad_type) {
  return ready_for_loads() && module().plugin->is_ready(ad_type) == Json(true);
}

// Needs the plugin but does not ask whether a video is ready; the plugin's own answer covers that.
// Without skip_after_s the field is left out, which differs from sending 0.
Result show(const std::string& ad_type, std::optional<double> skip_after_s) {
  Module& m = module();
  if (!m.plugin) return {false, "no_plugin"};
  Json request = {{"type", ad_type}};
  if (skip_after_s) request["skip_after_s"] = *skip_after_s;
  return answer(m.plugin->show(request));
}

// The argument decides just whether a debug line is written; the value sent is the gate's own.
void set_parental_gate(bool on) {
  Module& m = module();
  if (!m.plugin) return;
  // Mended: the game's own gate decides, as at the start.
  const bool gate = parental_gate::is_enabled();
  if (gate != on && debug_on())
    platform::log::debug(kModule, "LIB_ADS_XP_VIDEO: the plugin's parental gate follows the gate itself");
  m.plugin->set_parental_gate(gate);
}

// Does nothing with a plugin that lacks the function.
void set_inline_install(bool on) {
  Module& m = module();
  if (m.plugin && m.plugin->has("set_inline_install")) m.plugin->set_inline_install(on);
}

// Parameters that are not an object are sent as an empty one, the same value the panel uses for no
// defaults.
Result set_cta_defaults(const Json& params) {
  Module& m = module();
  if (!m.plugin) return {false, "no_plugin"};
  if (!m.plugin->has("set_cta_defaults")) return {false, "not_supported"};
  return answer(m.plugin->set_cta_defaults(params.is_object() ? params : Json::object()));
}

bool clear_cache() {
  Module& m = module();
  return m.plugin && m.plugin->clear_cache() == Json(true);
}

// Builds the text a house-ad server would answer, so load can be tried without one. The scenario
// changes single fields of an otherwise complete answer, and an empty name means "ok". The end
// card follows the look chosen in the panel at the time of the call.
std::string test_response(const std::string& ad_type, const std::string& scenario_in) {
  const std::string scenario = scenario_in.empty() ? "ok" : scenario_in;
  const std::int64_t now = globals().now_seconds ? globals().now_seconds() : 0;
  const std::string request_id = "test-" + ad_type + "-" + scenario + "-" + std::to_string(now);
  // A refusal carries no media, so it is answered before the stage and the look are read.
  if (scenario == "nofill")
    return Json{{"success", false}, {"reason", "capped"}, {"info", "capped"}, {"request_id", request_id}}.dump();

  const auto& metrics = display::stage().metrics();
  // A stage 1920 wide and 1080 high takes the landscape video; a square one falls to portrait.
  const Media& media = metrics.actualContentWidth > metrics.actualContentHeight ? kLandscape : kPortrait;
  const std::string base = settings::text("xp_video_test_assets_url", TEST_ASSETS_URL);
  Json video = {{"url", base + media.video},
                {"mode", scenario == "stream" ? "stream" : "download"},
                {"bytes", media.bytes},
                {"width", media.width},
                {"height", media.height},
                {"duration_s", 20}};
  // The wrong digest is for trying out the player's check, while a streamed video gets no digest
  // at all.
  if (scenario == "bad_sha") video["sha256"] = std::string(64, '0');
  else if (scenario != "stream") video["sha256"] = media.sha256;

  const bool itunes = settings::text("targetPlatform") == "itunes";
  const TestEndcard& look = module().state.test_endcard;
  Json endcard = Json::object();
  // The image is sent when no mode is chosen. "no_image" thus works by leaving it out, "disabled"
  // adds its flag and "disabled_cta" adds both flags.
  if (!look.mode) endcard["image"] = base + media.endcard;
  if (look.mode == "disabled" || look.mode == "disabled_cta") endcard["disabled"] = true;
  if (look.mode == "disabled_cta") endcard["show_cta"] = true;
  if (look.cta_x) endcard["cta_x"] = *look.cta_x;
  if (look.cta_y) endcard["cta_y"] = *look.cta_y;
  if (look.button_color) endcard["button_color"] = *look.button_color;
  if (look.button_text_color) endcard["button_text_color"] = *look.button_text_color;
  if (look.button_text) endcard["button_text"] = *look.button_text;
  endcard["duration_s"] = 0;
  // The look holds a bare file name, which is joined to the base address here.
  if (look.button_image) endcard["button_image"] = settings::text("xp_video_test_ui_url", TEST_UI_URL) + *look.button_image;

  // With the clock at 1000000, "expired" gives 999940, a minute ago, and the other scenarios give
  // 1086400, a day ahead.
  Json out = {{"success", true},
              {"format", "video"},
              {"request_id", request_id},
              {"expires_at", scenario == "expired" ? now - 60 : now + 86400},
              {"creative_id", ad_type == "rewarded" ? 9002 : 9001},
              {"app", TEST_TARGET.app},
              {"sku", TEST_TARGET.sku},
              {"url", itunes ? std::string("https://apps.apple.com/app/id") + TEST_TARGET.apple_id
                             : std::string("https://play.google.com/store/apps/details?id=") + TEST_TARGET.sku},
              {"video", video},
              {"endcard", endcard}};
  if (itunes) out["store_id"] = TEST_TARGET.apple_id;
  if (look.close_x) out["close_x"] = *look.close_x;
  // The corner is split into two axes: "tr" sets x, "bl" sets y, "br" sets both, and no choice
  // leaves both out for the top left.
  if (look.ad_sticker == "tr" || look.ad_sticker == "br") out["ad_sticker_x"] = 1;
  if (look.ad_sticker == "bl" || look.ad_sticker == "br") out["ad_sticker_y"] = 1;
  return out.dump();
}


// ---- the debug test panel ----

namespace {

namespace pw = platform::widget;

// 4718592 bytes print as "4.50 MB", since 1048576 bytes count as one. A missing or negative size
// prints as "?".
std::string megabytes(const Json& v) {
  if (!v.is_number() || v.get<double>() < 0) return "?";
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.2f MB", v.get<double>() / 1048576.0);
  return buf;
}

std::string fixed(double v, int decimals) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
  return buf;
}

// A missing field reads as 0, so progress lines can be built from events that carry part of the
// numbers.
double num(const Json& e, const char* key) {
  const Json v = e.value(key, Json());
  return v.is_number() ? v.get<double>() : 0;
}

// A string is shown without quotes; other values appear as their JSON text.
std::string text_of(const Json& v) { return v.is_string() ? v.get<std::string>() : v.dump(); }

// Mended: a long line at its full width ran over the next panel; it is drawn smaller to fit the 150-point column.
constexpr float kLineWidth = 150;

void write(const std::weak_ptr<display::Text>& line, const std::string& text) {
  auto t = line.lock();
  if (!t) return;
  t->set_text(text);
  const float w = t->width();
  t->xScale = t->yScale = w > kLineWidth ? kLineWidth / w : 1;
}

// The load line: one text per progress stage.
std::string progress_line(const Json& e) {
  const std::string stage = e.value("stage", std::string("?"));
  const std::string type = e.value("ad_type", std::string("?"));
  if (stage == "done")
    return type + " loaded in " + fixed(num(e, "elapsed_ms") / 1000, 2) + " s (video " + megabytes(e.value("total", Json())) + ")";
  if (stage == "json") return "load json: " + fixed(num(e, "elapsed_ms"), 0) + " ms";
  // The stand-in plugin reports a cache hit's digest time as its own `digest_ms`.
  if (stage == "video_cache")
    return "load video: cache hit " + megabytes(e.value("total", Json())) + ", digest " + fixed(num(e, "digest_ms"), 0) + " ms";
  // The remaining stages are downloads. With 1048576 of 4194304 bytes the line holds "1.00 MB /
  // 4.00 MB 25%".
  std::string out = "load " + stage + " " + megabytes(e.value("bytes", Json())) + " / " + megabytes(e.value("total", Json()));
  const double total = num(e, "total");
  // An unknown total would mean a division by zero, so the percentage is left out.
  if (total > 0) out += " " + fixed(100 * num(e, "bytes") / total, 0) + "%";
  out += " " + fixed(num(e, "kbps"), 0) + " KB/s " + fixed(num(e, "elapsed_ms") / 1000, 2) + " s";
  return out;
}

// The status line of every other event.
std::string status_line(const Json& e) {
  // Fields are added when the event has them, so one function serves events of different shapes.
  std::string out = e.value("phase", std::string("?"));
  if (e.contains("ad_type")) out += " " + text_of(e["ad_type"]);
  if (e.contains("error") && !e["error"].is_null()) out += " " + text_of(e["error"]);
  if (e.contains("quartile")) out += " q" + text_of(e["quartile"]);
  if (e.contains("rewarded")) out += " rewarded=" + text_of(e["rewarded"]);
  if (e.contains("source")) out += " source=" + text_of(e["source"]);
  return out;
}

std::string on_off(bool on) { return on ? "on" : "off"; }

// The adapter's operation when it has filled it, else the player's own.
PanelHost effective_host() {
  // Works on a copy, so the defaults do not end up in the adapter's own slot and later additions
  // there still count for the next panel.
  PanelHost h = host_slot();
  if (!h.init)
    h.init = [] {
      // Without an adapter nobody waits for the events, hence the empty client; the panel sees
      // them through the wrapped listener.
      return lib_ads_xp_video::init([](const Json&) {}, {settings::flag("parental_gate"), settings::flag("lib_ads_inline_install")});
    };
  // Comes after the default for init, so it copies an operation that can be called.
  if (!h.init_video) h.init_video = h.init;
  if (!h.video_enabled) h.video_enabled = [] { return settings::flag("xp_video_enabled") && ready_for_loads(); };
  if (!h.test_load)
    h.test_load = [](const std::string& type, const std::optional<std::string>& text) {
      // No text means that the server is to be asked, and the player by itself has no way to do
      // that.
      if (!text) return Result{false, "no_adapter"};
      return load(type, *text, true, "", "");
    };
  if (!h.interstitial_ready) h.interstitial_ready = [] { return is_ready("interstitial"); };
  if (!h.rewarded_ready) h.rewarded_ready = [] { return is_ready("rewarded"); };
  if (!h.show)
    h.show = [](const std::string& type, const Json& options) {
      const Json s = options.value("skip_after_s", Json());
      const Result r = lib_ads_xp_video::show(type, s.is_number() ? std::optional<double>(s.get<double>()) : std::nullopt);
      // A refused show is written here because the default operation returns nothing to the
      // button.
      if (!r.success) write(module().lines.status, "show: false " + r.reason);
    };
  if (!h.inline_install_enabled) h.inline_install_enabled = [] { return settings::flag("lib_ads_inline_install"); };
  return h;
}

// The panel's own choices, shared by its buttons.
struct PanelState {
  // Held by a shared pointer in the buttons' closures, so the choices last as long as the buttons.
  std::string type = "interstitial";
  int skip = 0;  // index into kSkips
  int cta_preset = 0;
  // Weak, because the buttons' closures own this state; strong pointers back to the buttons would
  // form a ring that is never freed.
  std::weak_ptr<pw::PushButton> interstitial, rewarded;
};

// An unset value means that the field is not sent, which is not the same as 0 seconds.
struct Skip {
  const char* label;
  std::optional<double> value;
};
// The Skip button counts through these modulo 4, so that number must change along with the list.
const Skip kSkips[] = {{"type default", std::nullopt}, {"0 s", 0.0}, {"10 s", 10.0}, {"off", -1.0}};

struct CtaPreset {
  const char* label;
  Json params;
};
// Built once and kept for the life of the program, so references to an entry stay valid in the
// buttons' handlers.
const std::vector<CtaPreset>& cta_presets() {
  static const std::vector<CtaPreset> p = {
      {"none", Json::object()},
      {"orange, Get it", {{"button_color", "#FF9800"}, {"button_text_color", "#000000"}, {"button_text", "Get it"}}},
      {"purple, Install", {{"button_color", "#8E24AA"}, {"button_text", "Install"}}}};
  return p;
}

// One end-card field of the next test answer: its options, the first "none".
struct LookOption {
  const char* label;
  const char* field;
  std::vector<std::pair<std::string, Json>> options;  // shown name, value (null: unset)
};

const std::vector<LookOption>& look_options() {
  static const std::vector<LookOption> o = {
      {"Button", "button_color", {{"none", nullptr}, {"green", "#2EB82E"}, {"red", "#E53935"}, {"blue", "#1E88E5"}}},
      {"Text color", "button_text_color", {{"none", nullptr}, {"white", "#FFFFFF"}, {"black", "#000000"}}},
      {"Text", "button_text", {{"none", nullptr}, {"Play", "Play"}, {"Download now", "Download now"}, {"Play now", "Play now"}}},
      {"Endcard", "mode", {{"image", nullptr}, {"no image", "no_image"}, {"disabled", "disabled"}, {"disabled + CTA", "disabled_cta"}}},
      {"CTA image",
       "button_image",
       {{"none", nullptr},
        {"button2_green-hd.png", "button2_green-hd.png"},
        {"button2_red-hd.png", "button2_red-hd.png"},
        {"button2_blue-hd.png", "button2_blue-hd.png"},
        {"play_button_green-hd.png", "play_button_green-hd.png"},
        {"play_button_red-hd.png", "play_button_red-hd.png"},
        {"play_button_blue-hd.png", "play_button_blue-hd.png"}}},
      {"CTA x", "cta_x", {{"default", nullptr}, {"0", 0}, {"0.5", 0.5}, {"1", 1}}},
      {"CTA y", "cta_y", {{"default", nullptr}, {"0", 0}, {"0.5", 0.5}, {"1", 1}}},
      {"Close", "close_x", {{"right", nullptr}, {"left", 0}}},
      {"Ad label", "ad_sticker", {{"top left", nullptr}, {"top right", "tr"}, {"bottom left", "bl"}, {"bottom right", "br"}}}};
  return o;
}

// Null, or a value of the wrong kind, clears the field. That is how the first option of each list
// takes a choice back.
void set_look(TestEndcard& look, const std::string& field, const Json& v) {
  auto text = [&v]() -> std::optional<std::string> { return v.is_string() ? std::optional<std::string>(v.get<std::string>()) : std::nullopt; };
  auto number = [&v]() -> std::optional<double> { return v.is_number() ? std::optional<double>(v.get<double>()) : std::nullopt; };
  if (field == "button_color") look.button_color = text();
  else if (field == "button_text_color") look.button_text_color = text();
  else if (field == "button_text") look.button_text = text();
  else if (field == "mode") look.mode = text();
  else if (field == "button_image") look.button_image = text();
  else if (field == "cta_x") look.cta_x = number();
  else if (field == "cta_y") look.cta_y = number();
  else if (field == "close_x") look.close_x = number();
  else if (field == "ad_sticker") look.ad_sticker = text();
}

// Buttons carry names of their own, apart from the other panels' "ad_test_" ones.
pw::PushButtonPtr named(pw::PushButtonPtr b) {
  // Expects a name that starts with "ad_test_": the eight characters are cut, so "ad_test_show"
  // becomes "xp_video_show". A shorter name would make substr throw.
  b->name = "xp_video_" + b->name.substr(std::string("ad_test_").size());
  return b;
}

// The wrapper is put on once although test() may build several panels, since a second layer would
// write each event twice. It reads the lines from the module at each event, so it follows the
// newest panel.
void wrap_listener_once() {
  Module& m = module();
  if (m.wrapped) return;
  m.wrapped = true;
  Listener inner = m.plugin_listener;
  m.plugin_listener = [inner](const Json& e) {
    Module& mm = module();
    // Progress has a line of its own; otherwise the quick stream of progress events would wipe out
    // the last status.
    if (e.value("phase", Json()) == "onAdLoadProgress") write(mm.lines.load, progress_line(e));
    else write(mm.lines.status, status_line(e));
    // The earlier listener still runs afterwards, so the state and the client get the event as
    // they would without a panel.
    if (inner) inner(e);
  };
}

}  // namespace

// Builds the panel around a snapshot of the operations, so an adapter must have filled
// panel_host() beforehand. Opening it also wraps the listener and clears the plugin's
// call-to-action defaults.
display::NodePtr test(float x, float y) {
  Module& m = module();
  wrap_listener_once();
  auto panel = std::make_shared<lib_ads_contract::PanelGroup>();
  panel->name = "xp_video_panel";
  panel->x = x;
  panel->y = y;
  const PanelHost host = effective_host();

  auto line = [&](const std::string& name, float ly, display::Color c) {
    auto t = display::new_text(panel.get(), "", 75, ly, "DejaVuSans", 10);
    t->name = name;
    t->tint = c;
    return t;
  };
  auto status = line("xp_video_status", 0, {0, 0, 0, 1});
  auto load_line = line("xp_video_load", 13, {0.05f, 0.1f, 0.45f, 1});
  auto event_line = line("xp_video_event", 26, {0.45f, 0.1f, 0.5f, 1});
  // The newest panel takes over the lines; an older one that is still on screen gets no more
  // player events.
  m.lines = {status, load_line, event_line};
  const std::optional<std::string> pv = plugin_version();
  write(status, "mirtal " + (host.version ? host.version() : std::string("(no adapter)")) + " / xp_video " + VERSION +
                    (pv ? " / plugin " + *pv : std::string(" / no plugin")) + " / video " + on_off(host.video_enabled()));

  // These are the events the ad layer sees, in contrast to the plugin events on the status line;
  // the provider test leaves out the other networks.
  for (const char* ev : {"interstitial_event", "video_event"}) {
    std::weak_ptr<display::Text> weak = event_line;
    const std::string name = ev;
    panel->listen(ev, [weak, name](const Json& e) {
      if (e.value("provider", Json()) != "mirtal") return false;
      std::string out = name + " " + e.value("action", std::string("?"));
      if (e.contains("success")) out += " success=" + text_of(e["success"]);
      if (e.contains("info") && !e["info"].is_null()) out += " " + text_of(e["info"]);
      write(weak, out);
      return false;
    });
  }

  auto st = std::make_shared<PanelState>();
  // Finds the status line at each call, so the handlers do not hold on to the text object.
  auto say = [](const std::string& text) { write(module().lines.status, text); };
  auto report_init = [say](const Result& r) {
    say("init: " + std::string(r.success ? "true" : "false") + (r.reason.empty() ? "" : " " + r.reason));
  };
  lib_ads_contract::Column c(0, 0, 45);
  named(c.button("Init", [host, report_init] { report_init(host.init()); }));
  named(c.toggle("Video enabled: " + on_off(settings::flag("xp_video_enabled")), [host, report_init](pw::PushButton& b) {
    const bool on = !settings::flag("xp_video_enabled");
    settings::set("xp_video_enabled", on);
    lib_ads_contract::Column::relabel(b, "Video enabled: " + on_off(on));
    // Switching on also starts the player, while switching off just stores the setting.
    if (on) report_init(host.init_video());
  }));

  // The two ad types share one row.
  auto relabel_types = [st] {
    if (auto b = st->interstitial.lock()) lib_ads_contract::Column::relabel(*b, st->type == "interstitial" ? "> Interstitial" : "Interstitial");
    if (auto b = st->rewarded.lock()) lib_ads_contract::Column::relabel(*b, st->type == "rewarded" ? "> Rewarded" : "Rewarded");
  };
  const float row = c.y;
  auto inter = named(c.button("Interstitial", [st, relabel_types] {
    st->type = "interstitial";
    relabel_types();
  }, 78));
  // The column's position is put back so that the second button lands beside the first. Their x
  // values are 80 apart and the buttons 78 wide, which leaves a gap of 2.
  c.y = row;
  auto rew = named(c.button("Rewarded", [st, relabel_types] {
    st->type = "rewarded";
    relabel_types();
  }, 78));
  inter->x = 35;
  rew->x = 115;
  st->interstitial = inter;
  st->rewarded = rew;
  relabel_types();

  for (std::size_t i = 0; i < look_options().size(); ++i) {
    const LookOption& o = look_options()[i];
    // A counter of its own for each button, shared so that the handler can change it between
    // presses.
    auto index = std::make_shared<std::size_t>(0);
    named(c.toggle(std::string(o.label) + ": " + o.options[0].first, [i, index, say](pw::PushButton& b) {
      const LookOption& opt = look_options()[i];
      *index = (*index + 1) % opt.options.size();
      const auto& [shown, value] = opt.options[*index];
      set_look(module().state.test_endcard, opt.field, value);
      lib_ads_contract::Column::relabel(b, std::string(opt.label) + ": " + shown);
      say(std::string(opt.field) + " = " + (value.is_null() ? std::string("none") : text_of(value)) + " (next load)");
    }));
  }

  // Brings the plugin in line with the "none" that the new button shows, as an earlier panel may
  // have left a preset behind.
  set_cta_defaults(Json::object());
  named(c.toggle("App CTA: none", [st, say](pw::PushButton& b) {
    st->cta_preset = (st->cta_preset + 1) % static_cast<int>(cta_presets().size());
    const CtaPreset& p = cta_presets()[static_cast<std::size_t>(st->cta_preset)];
    const Result r = set_cta_defaults(p.params);
    lib_ads_contract::Column::relabel(b, std::string("App CTA: ") + p.label);
    // The label moves on even when the plugin refuses; the reason then appears on the status line.
    say(std::string("cta defaults: ") + p.label + (r.success ? "" : " (" + r.reason + ")"));
  }));

  auto report_load = [say](const std::string& what, const Result& r) {
    say("load " + what + ": " + (r.success ? "true" : "false") + (r.reason.empty() ? "" : " " + r.reason));
  };
  for (const auto& scenario : TEST_SCENARIOS)
    named(c.button("Load: " + scenario, [host, st, scenario, report_load] {
      // The answer is built at the press, so it carries the current time, ad type, orientation and
      // end card look.
      report_load(scenario, host.test_load(st->type, test_response(st->type, scenario)));
    }));
  named(c.button("Load: static (sim)", [host, st, report_load] {
    const std::int64_t now = globals().now_seconds ? globals().now_seconds() : 0;
    // An answer with an assets object and no video, for the path where the house ad is not a
    // video.
    const Json fake = {{"success", true}, {"request_id", "test-static-" + std::to_string(now)}, {"assets", Json::object()}};
    report_load("static", host.test_load(st->type, fake.dump()));
  }));
  // No text asks the adapter to fetch a real answer; without an adapter this reports "no_adapter".
  named(c.button("Load: server", [host, st, report_load] { report_load("server", host.test_load(st->type, std::nullopt)); }));
  named(c.button("Is ready?", [host, say] {
    const bool i = host.interstitial_ready(), r = host.rewarded_ready();
    say(std::string("ready int: ") + (i ? "true" : "false") + " rv: " + (r ? "true" : "false"));
    // The result also goes out on the event bus, with the flags as words and not as booleans.
    platform::input::bus().dispatch("info_event", Json{{"name", "info_event"},
                                                        {"provider", "mirtal"},
                                                        {"interstitial_ready", i ? "true" : "false"},
                                                        {"rewarded_video_ready", r ? "true" : "false"}});
  }));
  named(c.toggle("Skip: type default", [st](pw::PushButton& b) {
    st->skip = (st->skip + 1) % 4;
    lib_ads_contract::Column::relabel(b, std::string("Skip: ") + kSkips[st->skip].label);
  }));
  named(c.button("Show", [host, st] {
    Json options = Json::object();
    // "type default" adds nothing to the options, while "off" sends -1.
    if (kSkips[st->skip].value) options["skip_after_s"] = *kSkips[st->skip].value;
    host.show(st->type, options);
  }));
  named(c.toggle("Parental gate: " + on_off(settings::flag("parental_gate")), [](pw::PushButton& b) {
    const bool on = !settings::flag("parental_gate");
    // The setting is stored before the call, because set_parental_gate passes on what the gate
    // itself reports and not this value.
    settings::set("parental_gate", on);
    set_parental_gate(on);
    lib_ads_contract::Column::relabel(b, "Parental gate: " + on_off(on));
  }));
  // init asks for the overlay just in debug mode as well, so the button is offered under the same
  // condition.
  if (debug_on())
    named(c.toggle("Stats overlay: " + on_off(settings::flag("xp_video_stats")), [](pw::PushButton& b) {
      const bool on = !settings::flag("xp_video_stats");
      settings::set("xp_video_stats", on);
      Module& mm = module();
      if (mm.plugin && mm.plugin->has("set_stats_overlay")) mm.plugin->set_stats_overlay(on);
      lib_ads_contract::Column::relabel(b, "Stats overlay: " + on_off(on));
    }));
  named(c.toggle("Inline install: " + on_off(host.inline_install_enabled()), [host](pw::PushButton& b) {
    settings::set("lib_ads_inline_install", !host.inline_install_enabled());
    // Read back after the change, because the adapter may decide the value by more than the
    // setting; the plugin and the label then get what really holds.
    const bool now = host.inline_install_enabled();
    set_inline_install(now);
    lib_ads_contract::Column::relabel(b, "Inline install: " + on_off(now));
  }));
  named(c.button("Clear cache", [say] { say(std::string("clear cache: ") + (clear_cache() ? "true" : "false")); }));
  panel->insert(c.group);
  return panel;
}

// Hands out the slot itself for the adapter to fill, without touching the plugin.
PanelHost& panel_host() { return host_slot(); }

// Forgets the plugin, the state, the client and the panel's wrapper. The next use loads the plugin
// again from the settings of that moment, and init has to be called anew.
void reset() { raw() = Module{}; }

}  // namespace lib_ads_xp_video
