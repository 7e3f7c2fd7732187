#include "game/services/lib_gamenetworks.hpp"

#include <map>
#include <string>

#include "platform/log/log.hpp"

namespace lib_gamenetworks {
namespace {
bool g_loaded = false;
std::map<std::string, double, std::less<>> g_achievements, g_events;
void dropped(std::string_view what, std::string_view id) {
  platform::log::debug("LIB_GAMENETWORKS", "no game services: " + std::string(what) + " " + std::string(id) + " dropped");
}
}  // namespace

void load() {
  if (g_loaded) return;
  g_loaded = true;
  platform::log::debug("LIB_GAMENETWORKS", "INFO: no game-services backend on this platform");
}

bool loaded() { return g_loaded; }
bool signed_in() { return false; }

bool achievement_increment(std::string_view id, double steps) {
  g_achievements[std::string(id)] += steps;
  dropped("achievement", id);
  return false;
}

bool event_increment(std::string_view id, double steps) {
  g_events[std::string(id)] += steps;
  dropped("event", id);
  return false;
}

double recorded_achievement(std::string_view id) {
  auto it = g_achievements.find(id);
  return it == g_achievements.end() ? 0 : it->second;
}

double recorded_event(std::string_view id) {
  auto it = g_events.find(id);
  return it == g_events.end() ? 0 : it->second;
}

void reset() {
  g_loaded = false;
  g_achievements.clear();
  g_events.clear();
}

}  // namespace lib_gamenetworks
