/*
 * The first load() starts a one-shot timer that reports "not_available", and the connected flag
 * follows the latest status reported.
 */
#include "game/services/lib_icloud.hpp"

#include <string_view>

#include "platform/anim/timers.hpp"
#include "platform/log/log.hpp"

namespace lib_icloud {
namespace {
bool g_loaded = false, g_connected = false;
platform::anim::TimerHandle g_check;
}  // namespace

void load() {
  if (g_loaded) return;
  g_loaded = true;
  g_check = platform::anim::timers().perform_with_delay(100, [](platform::anim::TimerEvent&) {
    on_account_status("not_available");
  });
}

bool loaded() { return g_loaded; }
bool is_connected() { return g_connected; }

void on_account_status(const char* status) {
  g_connected = std::string_view(status) == "ok";
  platform::log::debug("LIB_ICLOUD", std::string("account: ") + status);
}

void reset() {
  // Cancelled so that a pending check can't report after the reset; load() may then start another.
  g_check.cancel();
  g_loaded = g_connected = false;
}

}  // namespace lib_icloud
