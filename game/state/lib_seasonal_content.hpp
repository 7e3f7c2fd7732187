#pragma once
// Seasonal packs (Christmas, Halloween, birthday, ...): at the next scene
// change after `set_check_flag`, the first pack of `remote_item_packs` that
// `item_packs` switches on (and the player did not switch off) becomes the
// active pack; the pack that ends leaves the rooms, the one that starts
// dresses the pet, furnishes the rooms and gives its food once.
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

namespace lib_seasonal_content {

using Json = nlohmann::json;

// First load: installs the scene-change hook.
void init();
void set_check_flag();
bool check_pending();
// The check itself; returns the pack now active ("" for none).
std::string check();
// Home-room slots showing a variant of `pack` go back to variant 1.
void reset_pack(const std::string& pack);
// Writes the pack's furniture into the rooms.
void set_pack(const std::string& pack);
// Applies a starting pack: furniture, clothes, food.
void apply_pack(const std::string& pack);

// The pack's furniture variants [{room, slot, id}] (from the furniture catalog).
void set_furniture_source(std::function<Json(const std::string& pack)> source);

// Markers of packs already switched on once live in their own table of the
// stats ("pack_markers"), so no remote name can reach a real stat.
bool marker_set(const std::string& field);
void clear_marker(const std::string& field);

void reset_for_tests();

}  // namespace lib_seasonal_content
