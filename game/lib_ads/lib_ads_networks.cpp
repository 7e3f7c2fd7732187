/*
 * Registers a factory for each ad network under its short name and then hands the collected list
 * to the ad library. The factories only describe how to make an adapter, so installing builds none
 * of them here. The order inside install counts: additions first, registration after them, and the
 * plugin configuration last.
 */
#include "game/lib_ads/lib_ads_networks.hpp"

#include "game/core/settings.hpp"
#include "game/lib_ads/lib_ads_mirtal.hpp"
#include "platform/plugins/ad_plugins.hpp"

namespace lib_ads_networks {

std::string setting_text(const char* key) { return settings::text(key); }

void install() {
  using lib_ads_contract::add_module;
  add_module("admob", [] { return std::make_shared<Admob>(); });
  add_module("ironsource", [] { return std::make_shared<Ironsource>(); });
  add_module("vungle", [] { return std::make_shared<Vungle>(); });
  add_module("mintegral", [] { return std::make_shared<Mintegral>(); });
  add_module("mobvista", [] { return std::make_shared<Mobvista>(); });
  add_module("adcolony", [] { return std::make_shared<Adcolony>(); });
  add_module("applovin", [] { return std::make_shared<Applovin>(); });
  add_module("appodeal", [] { return std::make_shared<Appodeal>(); });
  add_module("avocarrot", [] { return std::make_shared<Avocarrot>(); });
  add_module("chartboost", [] { return std::make_shared<Chartboost>(); });
  add_module("fyber", [] { return std::make_shared<Fyber>(); });
  add_module("kidoz", [] { return std::make_shared<Kidoz>(); });
  add_module("unityads", [] { return std::make_shared<Unityads>(); });
  add_module("huawei", [] { return std::make_shared<Huawei>(); });
  add_module("inmobi", [] { return std::make_shared<Inmobi>(); });
  // One class serves these four names and is told which one it is. The pointer is captured by
  // value and refers to a string literal, so it stays valid after the loop ends.
  for (const char* n : {"mytarget", "onemobile", "smaato", "startapp"})
    add_module(n, [n] { return std::make_shared<BannerNetwork>(n); });
  add_module("superawesome", [] { return std::make_shared<Superawesome>(); });
  lib_ads_mirtal::install();
  // Comes after the additions above, because it passes on the list they have filled.
  lib_ads_contract::register_modules();
  platform::plugins::load_ad_plugins_config();
}

}  // namespace lib_ads_networks
