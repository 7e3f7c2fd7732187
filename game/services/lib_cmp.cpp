#include "game/services/lib_cmp.hpp"

#include "game/core/settings.hpp"
#include "platform/input/event_bus.hpp"
#include "platform/log/log.hpp"

namespace lib_cmp {
namespace {
bool g_initialized = false;
}

void init(const InitParams& params) {
  g_initialized = true;
  std::string info = !settings::flag("show_cmp") ? "cmp disabled"
                     : !settings::flag("showAds") ? "ads disabled"
                                                  : "CMP plugin not available";
  Json result = {{"result", "failed"}, {"info", info}};
  platform::log::debug("LIB_CMP", "init: failed (" + info + ")");
  platform::input::bus().dispatch("lib_cmp_event", {{"phase", "init"}, {"result", "failed"}, {"info", info}});
  if (params.callback) params.callback(result);
}

bool initialized() { return g_initialized; }
bool can_request_ads() { return false; }
void reset() { g_initialized = false; }

}  // namespace lib_cmp
