#include "game/services/lib_firebase.hpp"

#include <exception>
#include <memory>

#include "game/core/globals.hpp"
#include "platform/anim/timers.hpp"
#include "platform/log/log.hpp"
#include "platform/plugins/remote_config.hpp"

namespace lib_firebase {
namespace {

constexpr double kFetchTimeoutMs = 60000;

struct State {
  bool loaded = false, off = false, warned = false, prepared = false;
};
State g;

}  // namespace

void load() {
  g.loaded = true;
  auto& rc = globals().services.remote_config;
  rc.init = [] { init_remote_config(); };
  rc.fetch = [](std::function<void(const std::string&)> cb) { fetch_remote_config(std::move(cb)); };
  rc.value = [](std::string_view key, std::string_view kind) { return get_remote_config_value(key, kind); };
}
bool loaded() { return g.loaded; }
bool switched_off() { return g.off; }

bool guarded(std::string_view name, const std::function<void()>& op) {
  if (g.off) return false;
  try {
    op();
    return true;
  } catch (const std::exception& e) {
    std::string what = e.what();
    if (what.find("not initialized") != std::string::npos) {
      g.off = true;
      platform::log::debug("LIB_FIREBASE", "WARNING: service not initialized; calls are off for this run");
    } else if (!g.warned) {
      g.warned = true;
      platform::log::debug("LIB_FIREBASE", "WARNING: " + std::string(name) + " failed: " + what);
    }
    return false;
  }
}

void init_remote_config() {
  auto& rc = platform::plugins::remote_config();
  guarded("init_remote_config", [&] {
    rc.init();
    g.prepared = rc.available();
  });
}

void fetch_remote_config(std::function<void(const std::string& result)> callback) {
  auto& rc = platform::plugins::remote_config();
  if (!g.prepared || !rc.available() || g.off) {
    if (callback) callback("failed");
    return;
  }
  struct Once {
    bool done = false;
    platform::anim::TimerHandle timeout;
    std::function<void(const std::string&)> cb;
  };
  auto once = std::make_shared<Once>();
  once->cb = std::move(callback);
  auto finish = [once](const std::string& result) {
    if (once->done) return;
    once->done = true;
    once->timeout.cancel();
    if (once->cb) once->cb(result);
  };
  once->timeout = platform::anim::timers().perform_with_delay(
      kFetchTimeoutMs, [finish](platform::anim::TimerEvent&) { finish("failed"); });
  if (!guarded("fetch_remote_config", [&] { rc.fetch(finish); })) finish("failed");
}

std::optional<Json> get_remote_config_value(std::string_view key, std::string_view kind) {
  std::optional<Json> out;
  guarded("get_remote_config_value", [&] { out = platform::plugins::remote_config().get_value(key, kind); });
  return out;
}

void reset() { g = State{}; }

}  // namespace lib_firebase
