/*
 * Keeps the factories that build ad network adapters: one per network name, one simulated and one
 * for forced simulation. A factory is stored on registration and runs on each make call, which
 * picks the first suitable one and falls back to the simulated one. Adapters report back through
 * raise_unit_event, which puts their answer on the event bus.
 */
#include "game/lib_ads/lib_ads_adapter.hpp"

#include <map>

#include "platform/input/event_bus.hpp"

namespace lib_ads_adapter {
namespace {

// Built on first use, so a registration made during static initialisation elsewhere finds the map
// ready.
std::map<std::string, Factory>& registry() {
  static std::map<std::string, Factory> r;
  return r;
}
Factory& simulated() {
  static Factory f;
  return f;
}
Factory& forced() {
  static Factory f;
  return f;
}

}  // namespace

void register_adapter(const std::string& network, Factory factory) { registry()[network] = std::move(factory); }
void unregister_adapter(const std::string& network) { registry().erase(network); }
bool has_registered(const std::string& network) { return registry().count(network) > 0; }
void set_simulated_factory(Factory factory) { simulated() = std::move(factory); }
bool has_simulated() { return static_cast<bool>(simulated()); }

AdapterPtr make_simulated(const std::string& network) { return simulated() ? simulated()(network) : nullptr; }
void set_forced_simulation_factory(Factory factory) { forced() = std::move(factory); }
AdapterPtr make_forced_simulated(const std::string& network) {
  // The fallback depends on whether a forced factory is set; if that factory returns nullptr, so
  // does this.
  return forced() ? forced()(network) : make_simulated(network);
}

AdapterPtr make_adapter(const std::string& network) {
  // An empty factory, or one that returns nullptr, also falls through to the simulated adapter.
  if (auto it = registry().find(network); it != registry().end() && it->second)
    if (auto a = it->second(network)) return a;
  return make_simulated(network);
}

void reset_registry() {
  registry().clear();
  simulated() = nullptr;
  forced() = nullptr;
}

void raise_unit_event(const std::string& unit, const std::string& provider, const std::string& action,
                      std::optional<bool> success, const Json& extra) {
  Json e = extra.is_object() ? extra : Json::object();
  // Written after extra is copied, so provider and action replace fields of the same name there.
  // Without a success value, one inside extra stays.
  e["provider"] = provider;
  e["action"] = action;
  if (success) e["success"] = *success;
  platform::input::bus().dispatch(unit, std::move(e));
}

}  // namespace lib_ads_adapter
