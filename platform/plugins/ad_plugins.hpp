#pragma once
// Stand-ins for the maker's native ad plugins ("plugin.mirtal.lib_ads.<network>")
// and for its desktop-store ad library. This platform has no ad network: each
// stand-in takes the calls a real plugin takes, records them, and answers on
// the global event bus with the network's own native event, as a script says.
//
// A network's script comes from "ad_plugins.json" in the documents folder
// (read by load_ad_plugins_config()) or from configure():
//   {"admob": {"provider": "admob",          // the provider text the events carry
//              "init_ms": 100,               // ironSource's "IronsourceInit", AdColony's init answer
//              "impression": {...},          // ironSource: record raised after each display
//              "placements": {"rv-1": SCRIPT, "*": SCRIPT}}}
// SCRIPT (every key optional):
//   load: "loaded" | "noads" | "none" (no answer); info: the no-fill text
//   load_ms: delay of the answer; 0 answers during the load call
//   show: the statuses of a show, in order; show_ms: time between them
//   early: the statuses a tap on the placeholder's corner ends a show with
// Without a script a network is unreachable: every load is answered "noads"
// with info "no network" after 500 ms, and nothing is ever ready.
//
// A running show draws a plain full-screen placeholder naming the network;
// its corner control ("ad_plugin_close") ends the show early.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace platform::display {
class Node;
}

namespace platform::plugins {

using Json = nlohmann::json;

// What one plugin operation does with its arguments.
struct AdOp {
  enum class Role { Record, Load, Ready, Show, Banner, Init };
  std::string op;
  Role role = Role::Record;
  std::string type;     // native ad kind: "interstitial", "rewardedVideo", "banner", "native_ad"
  std::string kind;     // the readiness it keeps (the type, or its own for a second ad of one type)
  int placement = 0;    // argument index of the placement id; -1: the kind's last loaded placement
  Json answer;          // what a Record operation returns (null: nothing)
  std::vector<int> secret_args;  // masked in records and reports
};

struct AdProfile {
  std::string network;     // "admob"
  std::string event_name;  // "AdmobEvent"
  std::vector<AdOp> ops;
  // Default statuses of a show and of a show ended early, per kind.
  std::map<std::string, std::vector<std::string>> show, early;
  // A native answer to the plugin's init ({type, status}); null: none.
  Json init_answer;
  // The plugin raises "IronsourceInit" after init and impression records.
  bool ironsource_extras = false;
  // Events carry `ad_unit_id` = the placement.
  bool ad_unit_ids = false;
  // The network's own words for the answers of a load ("noads" -> "failed").
  std::map<std::string, std::string> words;
};

struct AdCall {
  std::string op;
  Json args;  // secrets masked
  double at_ms = 0;
};

// A secret's last four characters behind asterisks ("****1a2b").
std::string mask_secret(const Json& value);

// A plain full-screen placeholder of a running show naming the network, on
// the stage; a tap on its corner control ("ad_plugin_close") calls on_close.
std::shared_ptr<display::Node> new_show_placeholder(const std::string& network, const std::string& type,
                                                    const std::string& placement, std::function<void()> on_close);

class AdPlugin {
 public:
  explicit AdPlugin(AdProfile profile);
  ~AdPlugin();
  AdPlugin(const AdPlugin&) = delete;
  AdPlugin& operator=(const AdPlugin&) = delete;

  const AdProfile& profile() const { return profile_; }
  bool has(std::string_view op) const;
  // Records the call and does what the profile says; readiness answers a
  // boolean, a Record operation its fixed answer, others null. An operation
  // the profile lacks is recorded with a debug line and answers null.
  Json call(std::string_view op, const Json& args = Json::array());

  // The script (see the file comment); null goes back to an unreachable network.
  void configure(const Json& config);
  const Json& config() const { return config_; }
  std::string provider() const;

  // Raises the network's native event {name, provider, type, status, ...extra}.
  void raise(const std::string& type, const std::string& status, const Json& extra = Json::object());
  // Raises a raw event on the bus under the plugin's own record.
  void raise_named(const std::string& name, const Json& event);

  const std::vector<AdCall>& calls() const { return calls_; }
  int count(std::string_view op) const;
  const AdCall* last(std::string_view op) const;
  const std::vector<Json>& raised() const { return raised_; }
  bool loaded(const std::string& type, const std::string& placement) const;
  bool showing() const { return static_cast<bool>(show_); }
  // A tap on the placeholder's corner: the script's early statuses.
  void end_show_early();
  bool banner_shown() const { return banner_shown_; }
  Json report() const;
  void reset();

 private:
  struct Show;
  AdProfile profile_;
  Json config_;
  std::vector<AdCall> calls_;
  std::vector<Json> raised_;
  std::map<std::string, std::map<std::string, bool>> loaded_;  // type -> placement -> ready
  std::map<std::string, std::string> current_;                 // type -> last loaded placement
  std::shared_ptr<Show> show_;
  bool banner_shown_ = false;
  std::shared_ptr<bool> alive_;
  const AdOp* find(std::string_view op) const;
  Json script(const std::string& placement) const;
  std::string placement_of(const AdOp& op, const Json& args) const;
  void load(const AdOp& op, const std::string& placement);
  void start_show(const std::string& type, const std::string& placement);
  void finish_show();
  void step_show(const std::weak_ptr<Show>& show);
  void after(double ms, std::function<void()> fn);
};

// The stand-in for a plugin name ("plugin.mirtal.lib_ads.admob"), or nullptr
// when no such plugin exists. One stand-in per name for the run.
AdPlugin* ad_plugin(std::string_view plugin_name);
// The profiles this platform has stand-ins for, by network.
const std::map<std::string, AdProfile>& ad_profiles();
// Reads "ad_plugins.json" from the documents folder and configures every
// stand-in by network (the desktop library's entries too). A missing file
// changes nothing; a malformed one changes nothing either and says so in a
// debug line (false), and an entry that is no object leaves its network
// unreachable.
bool load_ad_plugins_config();
// Every stand-in made so far (plugins and desktop entries).
std::vector<std::pair<std::string, AdPlugin*>> ad_plugins_in_use();
// {name: {calls, raised}} of every stand-in in use, secrets masked.
Json ad_plugins_report();
void reset_ad_plugins();

// The stand-in for a network's published plugin that caches one ad of each
// kind by itself and reports its phases to the listener given at the start
// ({provider, type: the kind, phase, data}). Its script, "appodeal" in
// "ad_plugins.json" (every key optional):
//   cached: {"interstitial": true, "rewardedVideo": true, "banner": true}
//   cache_ms: time to fill (or fail) after the start and after each show
//   show: {kind: [phases]}, show_ms, early: {kind: [phases]}, reward: data
// Without a script nothing is ever cached and every kind fails.
class AppodealPlugin {
 public:
  using Listener = std::function<void(const Json& event)>;
  // options {appKey, testMode, autoCache, adTypes (optional list of kinds)}.
  void init(Listener listener, const Json& options);
  bool isLoaded(const std::string& kind, const Json& options = Json());
  void show(const std::string& kind, const Json& options = Json());
  void hide(const std::string& kind);

  void configure(const Json& config);
  const std::vector<AdCall>& calls() const { return calls_; }
  int count(std::string_view op) const;
  const std::vector<Json>& raised() const { return raised_; }
  bool showing() const { return static_cast<bool>(view_); }
  bool banner_shown() const { return banner_shown_; }
  // A tap on the placeholder's corner: the script's early phases.
  void end_show_early();
  Json report() const;
  void reset();

 private:
  Json config_;
  Listener listener_;
  std::vector<AdCall> calls_;
  std::vector<Json> raised_;
  std::map<std::string, bool> cached_;
  std::vector<std::string> kinds_;
  std::string showing_kind_;
  std::vector<std::string> phases_;
  std::size_t next_ = 0;
  std::shared_ptr<display::Node> view_;
  bool banner_shown_ = false;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
  void record(std::string op, Json args);
  void phase(const std::string& kind, const std::string& phase, const Json& data = Json());
  void cache(const std::string& kind);
  void step();
  void finish();
  void after(double ms, std::function<void()> fn);
};
// The published plugin, present on every store and build.
AppodealPlugin& appodeal_plugin();

// The desktop store's ad library: one entry per network, each taking an
// operation text first. Loads and shows answer through the networks' native
// events ("AdmobEvent", "ChartboostEvent", "FyberEvent").
class MirtalWin {
 public:
  // `name` prefixes its entries in the report ("lib_mirtal_win.Admob").
  explicit MirtalWin(std::string name = "lib_mirtal_win") : name_(std::move(name)) {}
  using Callback = std::function<void(bool loaded)>;
  // "load_interstitial", "isLoaded" (callback), "show_interstitial",
  // "load_banner", "show_banner", "hide_banner", "load_video", "show_video",
  // "isVideoLoaded" (callback), "on_pause", "on_resume", "on_destroy".
  void Admob(const std::string& op, const Json& args = Json::array(), const Callback& callback = {});
  // "load", "show", "on_pause", "on_resume", "destroy", "isLoaded" (returned).
  bool Chartboost(const std::string& op, const Json& args = Json::array());
  // "init", "load_interstitial", "show_interstitial", "load_video",
  // "show_video", "create_banner", "show_banner", "hide_banner", "destroy_banner".
  void Fyber(const std::string& op, const Json& args = Json::array());
  AdPlugin& entry(const std::string& network);

 private:
  std::string name_;
};
MirtalWin& lib_mirtal_win();
// The maker's library module "mirtalLib" of the App Store build: the same
// Fyber entry as the desktop library's.
MirtalWin& mirtal_lib();

}  // namespace platform::plugins
