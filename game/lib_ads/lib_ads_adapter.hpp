#pragma once
// The interface every ad network adapter offers the ad library, and the
// registry that maps a network name to its adapter. Each operation is
// optional: an empty one is an operation the adapter does not offer, and the
// library does not call it. Adapters answer through the four unit events
// ("banner_event", "interstitial_event", "video_event", "panel_event") on the
// global event bus; raise_unit_event() builds them in their one form.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace lib_ads_adapter {

using Json = nlohmann::json;
using HookOp = std::function<void(const Json& hook)>;

struct Adapter {
  std::string network;
  std::function<void(const Json& init_params)> init;
  HookOp load_banner, hide_banner, destroy_banner;
  HookOp load_interstitial, load_video, show_interstitial, show_video;
  std::function<bool(const Json& hook)> is_interstitial_ready;
  HookOp load_rewarded_video, show_rewarded_video;
  std::function<bool(const Json& hook)> is_rewarded_video_ready;
  HookOp load_panel, show_panel, hide_panel;
  std::function<void(const Json& event)> onSystemEvent;
};
using AdapterPtr = std::shared_ptr<Adapter>;
using Factory = std::function<AdapterPtr(const std::string& network)>;

// The adapter module of a network ("admob" -> its lib_ads_admob); the later
// adapter issues and the house ads register theirs here.
void register_adapter(const std::string& network, Factory factory);
void unregister_adapter(const std::string& network);
bool has_registered(const std::string& network);
// The network that plays every network without an adapter of its own, and in
// place of all of them when simulated ads are forced.
void set_simulated_factory(Factory factory);
bool has_simulated();
// The registered adapter, else the simulated one, else nullptr.
AdapterPtr make_adapter(const std::string& network);
// The simulated adapter (nullptr when none is installed).
AdapterPtr make_simulated(const std::string& network);
// The adapters of forced simulation (`debug` with `force_simulated_ads`): the
// simulated ad network's, else the simulated adapter above.
void set_forced_simulation_factory(Factory factory);
AdapterPtr make_forced_simulated(const std::string& network);
void reset_registry();

// {provider, action, success?, info?, format?, _event?} raised under `unit`.
void raise_unit_event(const std::string& unit, const std::string& provider, const std::string& action,
                      std::optional<bool> success = std::nullopt, const Json& extra = Json::object());

}  // namespace lib_ads_adapter
