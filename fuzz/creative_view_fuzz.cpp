// A house-ad layout template from the server, built into the creative view
// and taken down again, as the adapter shows and closes a static creative.
#include "fuzz/fuzz.hpp"
#include "game/core/record.hpp"
#include "game/lib_ads/lib_ads_mirtal_view.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::quiet();
  auto tpl = record::parse(fuzz::text(data, size));
  if (!tpl) return 0;
  static const nlohmann::json creative = {
      {"assets", {{"back", "cdn.example/xp/back.png"}, {"button", "cdn.example/xp/button.png"}}},
      {"url", "https://example.org/app"}, {"sku", "org.example.app"}, {"creative_id", 7},
      {"rating_show", true}, {"rating_value", 4.5}, {"users_show", true}, {"users_value", 12500}};
  auto view = std::dynamic_pointer_cast<lib_ads_mirtal_view::CreativeView>(
      lib_ads_mirtal_view::new_creative_view(creative, *tpl, "xpcache", 320, 480, {}));
  if (view) view->destroy();
  return 0;
}
