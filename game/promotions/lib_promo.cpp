/*
 * Keeps whether init() has run and the font name it was given, hands both to callers, and forgets
 * them in reset(); init() starts no download.
 */
#include "game/promotions/lib_promo.hpp"

#include "platform/log/log.hpp"

namespace lib_promo {
namespace {
bool g_initialized = false;
std::string g_font;
}  // namespace

void init(const InitParams& params) {
  g_initialized = true;
  g_font = params.font_name;
  platform::log::debug("LIB_PROMO", "INFO: no promotion server; nothing to download");
}

bool initialized() { return g_initialized; }
const std::string& font_name() { return g_font; }

void reset() {
  g_initialized = false;
  g_font.clear();
}

}  // namespace lib_promo
