/*
 * Turns the native events of ad networks into normalized ad events by table lookup, and gives the
 * adapters their plugin access, one-time start, module registry and test buttons. Makers must be
 * added before register_modules runs; it hands the ad library a lazy lookup, so a network is built
 * on its first request. Once started, the network listens on the bus, and an event passes through
 * on_adsRequest to map_native, which picks a row and raises the answer. Many closures hold a raw
 * `this`, so a Network must outlive its test column, while its destructor removes its own bus
 * subscriptions.
 */
#include "game/lib_ads/lib_ads_contract.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "game/core/settings.hpp"
#include "game/core/utils.hpp"
#include "game/lib_ads/lib_ads_utils.hpp"
#include "platform/display/shapes.hpp"
#include "platform/display/stage.hpp"
#include "platform/log/log.hpp"
#include "platform/skeleton/module.hpp"

namespace lib_ads_contract {
namespace {

// Built once on the first call, then shared read-only. After type, status, log and action the
// positional values are success, info, flag and data, so {"rewardedVideo", "loaded", ..., 1,
// false, 1} means success, no `info` copied, cached flag set.
const std::map<std::string, Row>& common() {
  static const std::map<std::string, Row> rows = [] {
    const Row list[] = {
        {"interstitial", "loaded", "interstitial_loaded", "preload", 1},
        {"interstitial", "noads", "interstitial_noads", "preload", 0, true},
        {"interstitial", "opened", "interstitial_displayed", "displayed"},
        {"interstitial", "displayed", "interstitial_displayed", "displayed"},
        {"interstitial", "closed", "interstitial_closed", "closed"},
        {"interstitial", "clicked", "interstitial_clicked", ""},
        {"rewardedVideo", "loaded", "rewarded_loaded", "preload", 1, false, 1},
        {"rewardedVideo", "noads", "rewarded_noads", "preload", 0, false, 0},
        {"rewardedVideo", "opened", "rewarded_displayed", "displayed"},
        {"rewardedVideo", "show_video_started", "rewarded_displayed", "displayed"},
        {"rewardedVideo", "show_video_finished", "rewarded_finished", "playback_ended", 1},
        {"rewardedVideo", "show_video_error", "rewarded_error", "playback_ended", 0},
        {"rewardedVideo", "show_video_aborted", "rewarded_aborted", "playback_ended", 0},
        {"rewardedVideo", "show_video_cancelled", "rewarded_cancelled", "playback_ended", 0},
        {"rewardedVideo", "closed", "rewarded_closed", "closed"},
        {"rewardedVideo", "clicked", "rewarded_clicked", ""},
        {"banner", "loaded", "banner_loaded", "show", 1},
        {"banner", "noads", "banner_noads", "show", 0},
        {"banner", "clicked", "banner_clicked", ""},
        {"native_ad", "loaded", "", "preload", 1},
        {"native_ad", "noads", "", "preload", 0, true},
        {"native_ad", "closed", "", "closed"},
        {"native_ad", "opened", "", "displayed"},
        {"native_ad", "clicked", "", ""},
    };
    std::map<std::string, Row> m;
    // emplace keeps the first row of a repeated key, so a second "interstitial/loaded" in the list
    // would be dropped silently.
    for (const Row& r : list) m.emplace(std::string(r.type) + "/" + r.status, r);
    return m;
  }();
  return rows;
}

// Makers stay for the whole run; `made` holds the shared instances and can be emptied on its own,
// after which the makers build new ones.
struct Modules {
  std::map<std::string, Maker> makers;
  std::map<std::string, std::shared_ptr<Network>> made;
};
// A function-local static is constructed on first use, so add_module also works from static
// initializers that run before this file's own.
Modules& mods() {
  static Modules m;
  return m;
}

std::string upper(std::string s) {
  // toupper is undefined for negative values, which a plain char can hold for non-ASCII bytes,
  // hence the cast to unsigned char.
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

// Keys whose values are never printed in the clear.
bool secret_key(const std::string& k) {
  return k == "app_key" || k == "appKey" || k == "test_devices" || k == "device_id" || k == "hashed_id" ||
         settings::is_secret(k);
}

// Builds a masked copy and leaves the input unchanged. Secrecy is decided by key: a matching key
// masks its whole value, even a nested record, while other records and arrays are searched
// recursively. With `sid` in `extra`, {"a": {"sid": "x"}} keeps `a` and masks only the inner
// value.
Json masked(const Json& v, const std::vector<std::string>& extra) {
  if (v.is_object()) {
    Json out = Json::object();
    for (auto& [k, x] : v.items()) {
      const bool secret = secret_key(k) || std::find(extra.begin(), extra.end(), k) != extra.end();
      out[k] = secret ? Json(platform::plugins::mask_secret(x)) : masked(x, extra);
    }
    return out;
  }
  if (v.is_array()) {
    Json out = Json::array();
    for (const Json& x : v) out.push_back(masked(x, extra));
    return out;
  }
  return v;
}

}  // namespace

// An unknown key yields a static row of empty texts, not null pointers, so the row can still be
// compared and dereferenced. Its success and flag stay -1.
const Row& common_row(const std::string& key) {
  auto it = common().find(key);
  if (it == common().end()) {
    static const Row none{"", "", "", ""};
    return none;
  }
  return it->second;
}

// Rows are copied in the order given, and that order matters because map_native takes the first
// match.
Table rows(std::initializer_list<const char*> keys) {
  Table t;
  for (const char* k : keys) t.push_back(common_row(k));
  return t;
}

std::string event_for_type(const std::string& type) {
  if (type == "interstitial") return "interstitial_event";
  if (type == "rewardedVideo") return "video_event";
  if (type == "banner") return "banner_event";
  if (type == "panelView") return "panel_event";
  if (type == "native_ad") return "native_ad_event";
  return "";
}

std::string store() { return settings::text("targetPlatform"); }
bool kestro() { return settings::flag("kestroEnterprise"); }
bool debug_on() { return settings::flag("debug"); }
bool common_plugin_rule() { return kestro() && (store() == "itunes" || lib_ads_utils::use_android_plugins); }

Network::Network(std::string name, std::string event, Table t)
    : provider(std::move(name)), event_name(std::move(event)), category("ads_" + provider), table(std::move(t)) {
  network = provider;
  caption = upper(provider) + " NATIVE ADS EVENT:";
  // Default handler. A network may assign its own, for instance to pass `also` to map_native;
  // subscribe_native reads the member at each event, so a later replacement takes effect without a
  // new subscription.
  on_adsRequest = [this](const Json& e) { map_native(e); };
}

// The subscribed closures capture `this`; leaving them on the bus would let an event reach a
// destroyed object.
Network::~Network() {
  for (auto& [event, id] : listeners_) platform::input::bus().remove(id);
}

void Network::debug(const std::string& message) const {
  if (debug_on()) platform::log::debug("LIB_ADS_" + upper(provider), message);
}

void Network::status(const std::string& action) const { lib_ads_utils::log({{"category", category}, {"action", action}}); }

void Network::print_r(const Json& value, const std::string& caption) const {
  if (!debug_on()) return;
  debug(caption);
  // Made safe: app keys, device ids and the network's own secret fields print masked, never in the clear.
  utils::print_r(masked(value, secret_fields), "LIB_ADS_" + upper(provider) + " ");
}

Json Network::printed_test_params() const {
  const Json t = test_params(provider);
  print_r(t, provider + " test params:");
  return t;
}

void Network::load_plugin(bool condition, const std::string& plugin_name, const std::string& debug_op,
                          const Json& debug_args) {
  // Cleared first, so a repeated call whose condition fails or whose plugin is absent does not
  // keep the earlier bridge.
  plugin = nullptr;
  if (!condition) return;
  plugin = platform::plugins::ad_plugin(plugin_name.empty() ? "plugin.mirtal.lib_ads." + provider : plugin_name);
  if (!plugin) {
    debug("no native plugin here");
    return;
  }
  // The default `debug_args` is null, not an array, and is replaced by one argument, the current
  // debug setting: [true] or [false]. A caller's array is passed as it is, even when empty.
  if (!debug_op.empty() && plugin->has(debug_op))
    plugin->call(debug_op, debug_args.is_array() ? debug_args : Json::array({debug_on()}));
}

// A missing plugin or operation gives null instead of an error, so callers need has() only when
// they must choose another path.
Json Network::call(const std::string& op, const Json& args) const {
  if (!plugin || !plugin->has(op)) return nullptr;
  return plugin->call(op, args);
}

// Only a real boolean true counts; null, a number or the text "true" reads as false.
bool Network::call_bool(const std::string& op, const Json& args) const {
  Json a = call(op, args);
  return a.is_boolean() && a.get<bool>();
}

void Network::subscribe(const std::string& event, platform::input::Listener listener) {
  auto& bus = platform::input::bus();
  // The old listener goes before its id is overwritten; otherwise both would fire and the first
  // could no longer be removed.
  if (auto it = listeners_.find(event); it != listeners_.end()) bus.remove(it->second);
  listeners_[event] = bus.add(event, std::move(listener));
}

void Network::unsubscribe(const std::string& event) {
  if (auto it = listeners_.find(event); it != listeners_.end()) {
    platform::input::bus().remove(it->second);
    // Erasing the id keeps the destructor from removing the same subscription again.
    listeners_.erase(it);
  }
}

void Network::subscribe_native() {
  subscribe(event_name, [this](const Json& e) {
    if (on_adsRequest) on_adsRequest(e);
    return false;
  });
}

void Network::init_with_pid_and_sid(const Json& hook) {
  debug("init");
  if (initialized) return;
  // Set before the ids are checked, so a hook without them also uses up the single start. The
  // subscription below still happens in that case, and a second call changes nothing.
  initialized = true;
  auto pid = field(hook, "pid"), sid = field(hook, "sid");
  if (pid && sid) {
    status("init");
    call("init", {*pid, *sid});
  }
  subscribe_native();
}

// The returned closure keeps `key` as a bare pointer, so pass a string literal or other text that
// outlives it. For key "sid", {"sid": "a"} gives ["a"], and a hook without it gives nullopt, which
// stops the caller's step.
Network::Ids Network::id_of(const char* key) const {
  return [this, key](const Json& hook) -> std::optional<Json> {
    auto id = field(hook, key);
    if (!id) return std::nullopt;
    return Json::array({*id});
  };
}

// `op`, `log` and `name` are also kept as pointers and must outlive the closure. A missing id
// leaves only the debug line. With the ids, the status is logged even when the plugin is absent,
// because call() then just returns null.
std::function<void(const Json& hook)> Network::call_step(const char* op, const char* log, Ids ids, const char* name) {
  return [this, op, log, ids = std::move(ids), name](const Json& hook) {
    debug(name ? name : op);
    const std::optional<Json> args = ids ? ids(hook) : Json::array();
    if (!args) return;
    status(log);
    call(op, *args);
  };
}

// Unlike call_step, the status is logged before any check, so it records the request and not a
// started video. The readiness function is looked up when the show runs, so it may be assigned
// after this closure is built.
std::function<void(const Json& hook)> Network::rewarded_show(Ids ids) {
  return [this, ids = std::move(ids)](const Json& hook) {
    debug("show_rewarded_video");
    status("rewarded_show");
    const std::optional<Json> args = ids ? ids(hook) : Json::array();
    if (!plugin || !args || !is_rewarded_video_ready(hook)) return;
    // Cleared before the call, so a "loaded" event dispatched during the show can set the flag
    // again without being overwritten here.
    rewarded_video_preloaded = false;
    call("show_video", *args);
  };
}

void Network::print_system_events() {
  onSystemEvent = [this](const Json& e) { debug("onSystemEvent: " + (e.is_object() ? e.value("type", "") : std::string())); };
}

int Network::subscriptions(const std::string& event) const { return listeners_.count(event) ? 1 : 0; }

// Filters the event, finds its row, then logs, updates the flag, runs `also` and raises the
// answer, in that order. With the common row, a "rewardedVideo"/"loaded" event logs
// "rewarded_loaded", sets the flag if the network keeps one, and raises "video_event" with action
// "preload" and success true.
void Network::map_native(const Json& e, const std::function<void(const Row&)>& also) {
  print_r(e, caption);
  if (!e.is_object()) {
    debug("native event is not a record; ignored");
    return;
  }
  auto text = [&](const char* k) -> std::optional<std::string> {
    auto it = e.find(k);
    if (it == e.end() || !it->is_string()) return std::nullopt;
    return it->get<std::string>();
  };
  // A missing or non-text field is nullopt, which differs from any string, so such an event is
  // dropped here without a further debug line.
  if (check_source && (text("name") != event_name || text("provider") != provider)) return;
  const auto type = text("type"), st = text(status_key.c_str());
  if (!type || !st) {
    debug("native event without a text type or " + status_key + "; ignored");
    return;
  }
  // The first match wins; a later row with the same type and status is never reached.
  const auto row = std::find_if(table.begin(), table.end(), [&](const Row& r) { return *type == r.type && *st == r.status; });
  if (row == table.end()) {
    debug("native event " + *type + "/" + *st + " not handled");
    return;
  }
  if (*row->log) status(row->log);
  if (keeps_flag && row->flag >= 0) rewarded_video_preloaded = row->flag == 1;
  // Runs after the flag update and before the action test, so `also` sees the new flag and is
  // called for rows without an answer too, such as "clicked".
  if (also) also(*row);
  if (!*row->action) return;
  Json extra = {{"_event", e}};
  // `info` and `data` are copied only if the row asks for them and the event has them; the full
  // event always travels under `_event`.
  if (row->info && e.contains("info")) extra["info"] = e["info"];
  if (row->data && e.contains("data")) extra["data"] = e["data"];
  lib_ads_adapter::raise_unit_event(event_for_type(row->type), provider, row->action,
                                    row->success < 0 ? std::nullopt : std::optional<bool>(row->success == 1), extra);
}

// Missing and null are silent, while a value such as 123 adds a debug line; all three give
// nullopt. An empty string counts as present.
std::optional<std::string> Network::field(const Json& hook, const char* key) const {
  if (!hook.is_object()) return std::nullopt;
  auto it = hook.find(key);
  if (it == hook.end() || it->is_null()) return std::nullopt;
  if (!it->is_string()) {
    debug(std::string("hook field ") + key + " is not a text; taken as missing");
    return std::nullopt;
  }
  return it->get<std::string>();
}

// `params` is copied into the closures, but the load and show functions are read through `this` at
// each press.
void Network::interstitial_buttons(Column& c, const Json& params) {
  c.button("Load interstitial", [this, params] { load_interstitial(params); });
  c.button("Show interstitial", [this, params] { show_interstitial(params); });
}

void Network::rewarded_buttons(Column& c, const Json& params, bool info, const std::string& ready,
                               bool needs_placement) {
  c.button("Load Rewarded", [this, params] { load_rewarded_video(params); });
  c.button("Show Rewarded", [this, params] { show_rewarded_video(params); });
  c.button(ready, [this, params, info, needs_placement] {
    if (needs_placement && (!plugin || !field(params, "sid"))) return;
    const bool r = is_rewarded_video_ready(params);
    debug(std::string("video ready: ") + (r ? "true" : "false"));
    if (info) raise_info(provider, "rewarded_ready", r);
  });
}

void Network::ready_button(Column& c, const std::string& label, const std::string& prefix, std::function<bool()> ready) {
  c.button(label, [this, prefix, ready = std::move(ready)] { debug(prefix + (ready() ? "true" : "false")); });
}

// `flag` is held by reference, so the variable must outlive the button. It flips and the label
// changes even without a plugin, since only the plugin calls depend on has().
void Network::sticker_button(Column& c, bool& flag, int image) {
  auto label = [&flag] { return std::string("Banner sticker: ") + (flag ? "ON" : "OFF"); };
  c.toggle(label(), [this, &flag, image, label](platform::widget::PushButton& b) {
    flag = !flag;
    if (has("set_auto_banner_sticker")) {
      call("set_auto_banner_sticker", {flag, image});
      debug("auto banner sticker: " + call("get_auto_banner_sticker").dump());
      call("show_banner_sticker", {flag});
    }
    Column::relabel(b, label());
  });
}

// Adding a network again replaces its maker, but an instance already made stays in use until
// reset_modules.
void add_module(const std::string& network, Maker maker) { mods().makers[network] = std::move(maker); }

std::shared_ptr<Network> module(const std::string& network) {
  auto& m = mods();
  if (auto it = m.made.find(network); it != m.made.end()) return it->second;
  auto mk = m.makers.find(network);
  if (mk == m.makers.end()) return nullptr;
  auto made = mk->second();
  // Stored only after the maker returns, so an exception in it caches nothing and the next request
  // tries again.
  m.made[network] = made;
  return made;
}

std::vector<std::string> module_names() {
  std::vector<std::string> out;
  for (auto& [n, mk] : mods().makers) out.push_back(n);
  return out;
}

// Covers only makers added so far. The registered function defers to module(), so registering
// builds no network.
void register_modules() {
  for (const auto& name : module_names())
    lib_ads_adapter::register_adapter(name, [](const std::string& network) -> lib_ads_adapter::AdapterPtr {
      return module(network);
    });
}

// Drops only this registry's references: a network held elsewhere lives on with its subscriptions,
// beside the new one made on the next request.
void reset_modules() { mods().made.clear(); }

// Looks up store, then network, and returns a copy. Any missing level gives an empty object, so
// callers can use value() on the result without a check.
Json test_params(const std::string& network) {
  auto mod = platform::skeleton::load_module("lib_ads.lib_ads_settings_test");
  if (!mod || !mod->is_object()) return Json::object();
  auto s = mod->find(store());
  if (s == mod->end() || !s->is_object()) return Json::object();
  auto n = s->find(network);
  if (n == s->end()) return Json::object();
  if (!n->is_object()) {
    platform::log::debug("LIB_ADS", "test table entry for " + network + " is not a record; none used");
    return Json::object();
  }
  return *n;
}

Column::Column(float x, float gy, float first_y) : group(platform::display::new_group(nullptr)), y(first_y) {
  group->x = x;
  group->y = gy;
}

// A run of other characters becomes one underscore: "Banner sticker: ON" gives
// "ad_test_banner_sticker_on". The prefix already ends in one, so a label of symbols alone gives
// "ad_test".
std::string Column::node_name(const std::string& label) {
  std::string out = "ad_test_";
  for (char c : label) {
    if (std::isalnum(static_cast<unsigned char>(c))) out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    else if (!out.empty() && out.back() != '_') out += '_';
  }
  while (!out.empty() && out.back() == '_') out.pop_back();
  return out;
}

platform::widget::PushButtonPtr Column::button(const std::string& label, std::function<void()> action, float width) {
  auto b = platform::widget::new_android_button(group.get(), label, width, 30, 12);
  b->name = node_name(label);
  b->x = 75;
  b->y = y;
  b->on_release = [action = std::move(action)](const Json&, const platform::display::NodePtr&) {
    if (action) action();
    return true;
  };
  // `y` is the centre of the next button: from 15, two buttons sit at 15 and 40, leaving 65, and
  // gap() moves the third to 90.
  y += 25;
  return b;
}

platform::widget::PushButtonPtr Column::toggle(const std::string& label,
                                               std::function<void(platform::widget::PushButton&)> action, float width) {
  auto b = button(label, nullptr, width);
  // The closure is stored in the button itself; a shared pointer here would be a cycle that keeps
  // the button alive forever.
  std::weak_ptr<platform::widget::PushButton> weak = b;
  b->on_release = [weak, action = std::move(action)](const Json&, const platform::display::NodePtr&) {
    if (auto self = weak.lock(); self && action) action(*self);
    return true;
  };
  return b;
}

// Changes the visible text only: the node name stays as made from the first label, and a button
// without a text child "label" is left alone.
void Column::relabel(platform::widget::PushButton& button, const std::string& label) {
  if (auto t = std::dynamic_pointer_cast<platform::display::Text>(button.find("label"))) t->set_text(label);
}

PanelGroup::~PanelGroup() {
  for (auto id : listeners_) platform::input::bus().remove(id);
}

// Listeners are not keyed by event, so listening twice to the same event keeps both until the
// group is destroyed.
void PanelGroup::listen(const std::string& event, platform::input::Listener fn) {
  listeners_.push_back(platform::input::bus().add(event, std::move(fn)));
}

// The value goes out as text, not as a boolean: key "rewarded_ready" with true adds
// "rewarded_ready": "true".
void raise_info(const std::string& provider, const std::string& key, bool value) {
  platform::input::bus().dispatch("info_event", Json{{"name", "info_event"}, {"provider", provider}, {key, value ? "true" : "false"}});
}

int top_inset_pixels(float inset_points, float content_scale_y) {
  if (content_scale_y <= 0) return 0;
  // The small subtraction absorbs float noise before rounding up: 88.00001 gives 88 instead of 89,
  // while 20 / 0.6 = 33.33 still gives 34.
  return static_cast<int>(std::ceil(inset_points / content_scale_y - 1e-4f));
}

float visible_width() {
  const auto& m = platform::display::stage().metrics();
  // screenOriginX is negative when the screen is wider than the content area: a width of 320 with
  // an origin of -20 gives 320 + 40 = 360.
  return m.contentWidth - 2 * m.screenOriginX;
}

}  // namespace lib_ads_contract
