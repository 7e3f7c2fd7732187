#include "game/lib_ads/lib_ads_networks.hpp"

#include "platform/plugins/ad_plugins.hpp"

namespace lib_ads_networks {

void install() {
  using lib_ads_contract::add_module;
  add_module("admob", [] { return std::make_shared<Admob>(); });
  add_module("ironsource", [] { return std::make_shared<Ironsource>(); });
  add_module("vungle", [] { return std::make_shared<Vungle>(); });
  add_module("mintegral", [] { return std::make_shared<Mintegral>(); });
  add_module("mobvista", [] { return std::make_shared<Mobvista>(); });
  add_module("adcolony", [] { return std::make_shared<Adcolony>(); });
  add_module("applovin", [] { return std::make_shared<Applovin>(); });
  lib_ads_contract::register_modules();
  platform::plugins::load_ad_plugins_config();
}

}  // namespace lib_ads_networks
