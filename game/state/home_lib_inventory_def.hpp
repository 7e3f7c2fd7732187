#pragma once
// The furniture catalog: catalog name -> list of variants (ids from 1, the
// list index + 1). Read once from data/home_lib_inventory_def.json; the
// prices of the Christmas pack are multiplied by the setting
// `christmas_price_factor` when the table loads and stay fixed for the run.
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace home_lib_inventory_def {

using Json = nlohmann::json;

// The whole table (an empty map when the file is missing or not JSON).
const Json& table();
// The list of one catalog; an empty list, and a debug line, when the table
// has no such catalog.
const Json& catalog(std::string_view name);
// Variant `id` of a catalog, or nullptr (ids from 1; text ids and ids
// outside the list give nullptr).
const Json* variant(std::string_view name, const Json& id);
// The factor read at load: a missing, non-numeric or negative setting is 1.
double christmas_price_factor();
// The slot variants of a seasonal pack: [{room, slot, id}] for every
// home-room slot whose catalog has variants of the pack.
Json pack_furniture(const std::string& pack);
// The catalog behind a room's slot ("" when the slot has none).
std::string slot_catalog(std::string_view room, std::string_view slot);
// Loads again on the next call (tests change the settings first).
void reset_for_tests();

}  // namespace home_lib_inventory_def
