#include "game/services/lib_gamenetworks.hpp"

#include <string>

#include "platform/log/log.hpp"

namespace lib_gamenetworks {
namespace {
bool g_loaded = false;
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

bool achievement_increment(std::string_view id, double) {
  dropped("achievement", id);
  return false;
}

bool event_increment(std::string_view id, double) {
  dropped("event", id);
  return false;
}

void reset() { g_loaded = false; }

}  // namespace lib_gamenetworks
