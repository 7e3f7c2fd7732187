// The owned-items file ("lib_stats_owned.json") as the game state takes it:
// the one JSON reader, then every entry checked, then the counts read back.
#include "fuzz/fuzz.hpp"
#include "game/state/lib_stats.hpp"
#include "game/state/lib_stats_internal.hpp"
#include "game/state/state_env.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::quiet();
  auto owned = state_env::parse(fuzz::text(data, size));
  if (!owned || !owned->is_object()) return 0;
  lib_stats::detail::check_owned(*owned);
  // A named copy: a range-for over items() of a temporary reads it after its end.
  const nlohmann::json food = owned->value("food", nlohmann::json::object());
  for (const auto& [id, entry] : food.items()) {
    (void)entry;
    lib_stats::store().owned_items = *owned;
    lib_stats::get_food_qty(id);
  }
  state_env::dump(*owned);
  return 0;
}
