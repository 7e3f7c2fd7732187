#pragma once
// What every ad network adapter shares: the bridge it picks when its module
// loads, its debug printer and status log, the single start with its single
// subscription to the network's native event, the mapping of native events to
// the normalized ad events (a status table per network, kept as data), and
// the column of test buttons. Each network's file (lib_ads_admob.cpp, ...)
// adds only what is its own.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/lib_ads/lib_ads_adapter.hpp"
#include "platform/display/node.hpp"
#include "platform/input/event_bus.hpp"
#include "platform/plugins/ad_plugins.hpp"
#include "platform/widget/push_button.hpp"

namespace lib_ads_contract {

using Json = nlohmann::json;
using Plugin = platform::plugins::AdPlugin;

// One row of a network's status table: a native type and status, the status
// log text ("" none), and the normalized answer ("" none).
struct Row {
  const char* type;
  const char* status;
  const char* log;
  const char* action;
  int success = -1;  // -1: no `success`; 0 / 1
  bool info = false;  // copies the native `info`
  int flag = -1;      // -1: leaves `rewarded_video_preloaded`; 0 / 1 sets it
  bool data = false;  // copies the native `data` (a reward's)
};
using Table = std::vector<Row>;

// The rows shared by most networks, by "type/status" ("interstitial/loaded").
const Row& common_row(const std::string& key);
// A table of common rows.
Table rows(std::initializer_list<const char*> keys);

// "interstitial" -> "interstitial_event", "rewardedVideo" -> "video_event", ...
std::string event_for_type(const std::string& type);

// The build's store (`targetPlatform`), `kestroEnterprise` and `debug`.
std::string store();
bool kestro();
bool debug_on();
// The common bridge rule: "itunes" with native plugins, or another store with
// native plugins and the Android plugins usable.
bool common_plugin_rule();

class Column;

class Network : public lib_ads_adapter::Adapter {
 public:
  Network(std::string name, std::string event_name, Table table);
  virtual ~Network();
  Network(const Network&) = delete;
  Network& operator=(const Network&) = delete;

  std::string provider, event_name, category;
  // Whether a native event must carry the network's `name` and `provider`.
  bool check_source = true;
  // The native field that holds the status ("phase" for a listener-style plugin).
  std::string status_key = "status";
  std::string caption;  // heads the printout of each native event
  // Hook fields that hold a key of the app's account (never printed in the clear).
  std::vector<std::string> secret_fields;
  Table table;
  bool initialized = false;
  // The cached rewarded state, for networks that keep one.
  bool keeps_flag = false;
  bool rewarded_video_preloaded = false;
  Plugin* plugin = nullptr;

  // The adapter's own operations.
  std::function<void(const Json& hook)> show_banner;
  std::function<void(const Json& event)> on_adsRequest;
  // The column of test buttons at (x, y).
  std::function<platform::display::NodePtr(float x, float y)> test;

  // "LIB_ADS_<NAME> (seconds): message", only with the setting `debug`.
  void debug(const std::string& message) const;
  // The status log {category "ads_<name>", action}.
  void status(const std::string& action) const;
  // A record printed one entry a line under `caption`, secrets masked.
  void print_r(const Json& value, const std::string& caption) const;
  // The network's test parameters (test_params), printed first.
  Json printed_test_params() const;

  // Loads the plugin "plugin.mirtal.lib_ads.<name>" (or `plugin_name`) when
  // `condition` holds, and sets its debug mode with `debug_op` (skipped when
  // empty or when the plugin lacks it).
  void load_plugin(bool condition, const std::string& plugin_name = "", const std::string& debug_op = "SetDebugMode",
                   const Json& debug_args = Json());
  bool has(const std::string& op) const { return plugin && plugin->has(op); }
  // The plugin's answer; null without the plugin or the operation.
  Json call(const std::string& op, const Json& args = Json::array()) const;
  bool call_bool(const std::string& op, const Json& args = Json::array()) const;

  // Subscribes `listener` to `event`, removing its earlier subscription first.
  void subscribe(const std::string& event, platform::input::Listener listener);
  void unsubscribe(const std::string& event);
  // Subscribes on_adsRequest to the network's native event.
  void subscribe_native();
  // The plugin's arguments that a hook gives; nullopt when it lacks an id
  // they need. An empty one gives no arguments for every hook.
  using Ids = std::function<std::optional<Json>(const Json& hook)>;
  // One text field of the hook as the only argument.
  Ids id_of(const char* key) const;
  // A load or show by the hook's ids: the debug line `name` (`op` when
  // null); with the ids, the status log `log` and the plugin's `op`.
  std::function<void(const Json& hook)> call_step(const char* op, const char* log, Ids ids = {},
                                                  const char* name = nullptr);
  // The rewarded show of the networks that keep the cached flag: the debug
  // line and the status log; with the plugin, the ids and a ready video, the
  // flag cleared and the plugin's "show_video".
  std::function<void(const Json& hook)> rewarded_show(Ids ids = {});
  // The system-event listener of the networks that only print the type.
  void print_system_events();
  // The start of the networks that need `pid` and `sid`: once, whatever the
  // hook holds; with both ids the status log "init" and the plugin's
  // init(pid, sid); then the subscription.
  void init_with_pid_and_sid(const Json& hook);
  int subscriptions(const std::string& event) const;

  // The common mapping of a native event. Acts only on the network's event
  // name and provider (unless `check_source` is off), with text `type` and
  // status listed in the table;
  // `also` runs for a matched row before the answer is raised.
  void map_native(const Json& event, const std::function<void(const Row&)>& also = {});

  // Test-column rows every network shares: "Load interstitial" and "Show
  // interstitial"; "Load Rewarded", "Show Rewarded" and a readiness button that
  // prints "video ready: " and with `info` raises "info_event"; the
  // "Banner sticker: ON/OFF" switch over `flag` and `image`.
  void interstitial_buttons(Column& c, const Json& params);
  // With `needs_placement`, the ready button asks nothing without a plugin or a test placement (`sid`).
  void rewarded_buttons(Column& c, const Json& params, bool info = false, const std::string& ready = "Rewarded Ready",
                        bool needs_placement = false);
  void sticker_button(Column& c, bool& flag, int image);
  // A button that prints `prefix` and the answer of `ready` as a debug line.
  void ready_button(Column& c, const std::string& label, const std::string& prefix, std::function<bool()> ready);

  // A hook's text field; nullopt when missing, and when not text (with a debug line).
  std::optional<std::string> field(const Json& hook, const char* key) const;

 private:
  std::map<std::string, platform::input::ListenerId> listeners_;
};

// Adapter modules by network; each is made once per run, on its first request.
using Maker = std::function<std::shared_ptr<Network>()>;
void add_module(const std::string& network, Maker maker);
// The module of a network (made now when needed), or nullptr.
std::shared_ptr<Network> module(const std::string& network);
// The networks that have a module, in name order.
std::vector<std::string> module_names();
// Registers every module with the ad library's adapter registry.
void register_modules();
// Forgets every made module (tests).
void reset_modules();

// The test parameters of a network under the build's store, from the data
// module "lib_ads.lib_ads_settings_test"; an empty object when none.
Json test_params(const std::string& network);

// The column of test buttons: 150 x 30 Android-style buttons, 12-point labels,
// centred at x 75, 25 apart from `first_y`, one empty step between groups.
class Column {
 public:
  Column(float x, float y, float first_y = 15);
  platform::display::NodePtr group;
  float y;
  // A button named "ad_test_" + the label in lower case with underscores.
  platform::widget::PushButtonPtr button(const std::string& label, std::function<void()> action, float width = 150);
  // A button whose action gets the button itself (to relabel it).
  platform::widget::PushButtonPtr toggle(const std::string& label, std::function<void(platform::widget::PushButton&)> action,
                                         float width = 150);
  void gap(float steps = 1) { y += 25 * steps; }
  static void relabel(platform::widget::PushButton& button, const std::string& label);
  static std::string node_name(const std::string& label);
};

// A test panel's group: the bus listeners it takes go when it goes.
class PanelGroup : public platform::display::Node {
 public:
  ~PanelGroup() override;
  void listen(const std::string& event, platform::input::Listener fn);

 private:
  std::vector<platform::input::ListenerId> listeners_;
};

// Raises {name "info_event", provider, key: "true"/"false"}.
void raise_info(const std::string& provider, const std::string& key, bool value);

// The top safe-area inset in screen pixels: inset / content scale, rounded up.
int top_inset_pixels(float inset_points, float content_scale_y);
// The visible screen width in content units.
float visible_width();

}  // namespace lib_ads_contract
