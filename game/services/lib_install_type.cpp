#include "game/services/lib_install_type.hpp"

#include "game/core/settings.hpp"
#include "platform/log/log.hpp"

namespace lib_install_type {
namespace {
bool g_started = false, g_loaded = false;
void debug(const char* m) {
  if (settings::flag("debug")) platform::log::debug("LIB_INSTALL_TYPE", m);
}
}  // namespace

void start() {
  if (g_started) return;
  g_started = true;
  debug("INFO: no install referrer and no attribution here; no decision");
}

bool started() { return g_started; }

void set_remote_config_loaded() {
  if (g_loaded) return;
  g_loaded = true;
  debug("INFO: remote values loaded");
}

bool remote_config_loaded() { return g_loaded; }
void reset() { g_started = g_loaded = false; }

}  // namespace lib_install_type
