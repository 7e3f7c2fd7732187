/*
 * Holds the furniture table in one static State, filled by load() on the first call of table(),
 * catalog(), variant(), christmas_price_factor() or pack_furniture(). The Christmas factor is read
 * before the table, and prices are multiplied while loading, so later callers read finished
 * numbers. catalog() picks a list out of the table and variant() picks a row out of that list. A
 * second, hard-coded table maps room slots to catalog names; slot_catalog() reads it alone, while
 * pack_furniture() joins it with the loaded lists.
 */
#include "game/state/home_lib_inventory_def.hpp"

#include "game/core/settings.hpp"
#include "platform/fs/fs.hpp"
#include "platform/log/log.hpp"

namespace home_lib_inventory_def {

namespace {

constexpr const char* kFile = "data/home_lib_inventory_def.json";

// References from table() and catalog() and pointers from variant() lead into this table, so rows
// obtained before reset_for_tests() must not be used after it.
struct State {
  bool loaded = false;
  Json table = Json::object();
  double factor = 1;
};
State& st() {
  static State s;
  return s;
}

// Lookup misses are logged only with the debug setting on; load() logs its own errors directly,
// whatever that setting says.
void debug(const std::string& m) {
  if (settings::flag("debug")) platform::log::debug("HOME_LIB_INVENTORY", m);
}

// Accepts a number or a text that is a number to its last character: "0.5" gives 0.5, while "0.5x"
// stops after 3 of 4 characters and gives 1. stod throws on text without a number, which also ends
// as 1. The last test is written as !(f >= 0) so that NaN, which fails every comparison, falls
// back to 1 too.
double read_factor() {
  const Json* v = settings::get("christmas_price_factor");
  double f = 1;
  if (v && v->is_number()) {
    f = v->get<double>();
  } else if (v && v->is_string()) {
    try {
      std::size_t used = 0;
      const std::string s = v->get<std::string>();
      f = std::stod(s, &used);
      if (used != s.size()) f = 1;
    } catch (...) {
      f = 1;
    }
  }
  // Mended: a negative factor would sell Christmas furniture for less than nothing.
  if (!(f >= 0)) f = 1;
  return f;
}

void load() {
  auto& s = st();
  // Set before the file is read, so a missing or broken file is reported once and leaves an empty
  // table instead of being read again on each lookup.
  s.loaded = true;
  s.factor = read_factor();
  s.table = Json::object();
  auto text = platform::fs::read_file(kFile, platform::fs::Folder::Resource);
  if (!text) {
    platform::log::debug("HOME_LIB_INVENTORY", std::string("ERROR: ") + kFile + " missing");
    return;
  }
  // With exceptions turned off, bad JSON comes back as a discarded value, which is not an object
  // and so ends in the check below.
  Json j = Json::parse(*text, nullptr, false);
  if (!j.is_object()) {
    platform::log::debug("HOME_LIB_INVENTORY", std::string("ERROR: ") + kFile + " is not a JSON table");
    return;
  }
  // Top-level entries that are no lists stay in the table unpriced; catalog() treats them as
  // absent. With a factor of 0.5 a Christmas price of 200 becomes 100. The prices are changed in
  // j, before it is moved into the state.
  for (auto& [name, list] : j.items()) {
    if (!list.is_array()) continue;
    for (auto& v : list)
      if (v.is_object() && v.value("pack", "") == "christmas" && v.contains("price") && v["price"].is_number())
        v["price"] = v["price"].get<double>() * s.factor;
  }
  s.table = std::move(j);
}

// Room slots and the catalogs they show (rooms of the home and the spa reception).
const Json& slots() {
  // Several slots may share one catalog: drawer_left and drawer_right both show kitchen_drawer,
  // and the bedroom's toy_shelf shows kitchen_shelf. A change to one catalog therefore reaches all
  // the slots that name it.
  static const Json t = {
      {"bathroom",
       {{"floor", "bathroom_floor"}, {"wall", "bathroom_wall"}, {"toilet", "bathroom_toilet"},
        {"sink", "bathroom_sink"}, {"mirror", "bathroom_mirror"}, {"med_cabinet", "bathroom_med_cabinet"},
        {"bath", "bathroom_bath"}, {"table", "bathroom_table"}}},
      {"kitchen",
       {{"floor", "kitchen_floor"}, {"wall", "kitchen_wall"}, {"tiles", "kitchen_tiles"}, {"shelf", "kitchen_shelf"},
        {"oven", "kitchen_oven"}, {"drawer_left", "kitchen_drawer"}, {"drawer_right", "kitchen_drawer"},
        {"sink", "kitchen_sink"}, {"fridge", "kitchen_fridge"}, {"upper_drawer", "kitchen_upper_drawer"},
        {"carpet", "carpet"}, {"table", "kitchen_table"}}},
      {"livingroom",
       {{"floor", "livingroom_floor"}, {"wall", "livingroom_wall"}, {"window", "window"}, {"curtain", "curtain"},
        {"bookshelf", "livingroom_bookshelf"}, {"table", "livingroom_table"}, {"sofa", "livingroom_sofa"},
        {"pillow_left", "livingroom_pillow"}, {"pillow_right", "livingroom_pillow"}, {"painting", "painting"},
        {"carpet", "carpet"}, {"fish", "livingroom_fish"}, {"wool", "livingroom_ball"}}},
      {"bedroom",
       {{"floor", "bedroom_floor"}, {"wall", "bedroom_wall"}, {"window", "window"}, {"curtain", "curtain"},
        {"lamp_drawer", "bedroom_lamp_drawer"}, {"bed", "bedroom_bed"}, {"blanket", "bedroom_blanket"},
        {"painting", "painting"}, {"drawer", "livingroom_tv_drawer"}, {"wardrobe", "bedroom_wardrobe"},
        {"carpet", "carpet"}, {"toy", "bedroom_toy"}, {"toy_shelf", "kitchen_shelf"}, {"lamp", "bedroom_lamp"},
        {"clock", "bedroom_clock"}}},
      {"art_room",
       {{"floor", "art_room_floor"}, {"wall", "art_room_wall"}, {"window_left", "window"},
        {"window_right", "window"}, {"curtain_left", "curtain"}, {"curtain_right", "curtain"},
        {"carpet", "art_room_carpet"}, {"shelf_top", "kitchen_shelf"}, {"shelf_bottom", "kitchen_shelf"}}},
      {"spa_reception", {{"wall", "spa_reception_wall"}}},
  };
  return t;
}

}  // namespace

const Json& table() {
  if (!st().loaded) load();
  return st().table;
}

const Json& catalog(std::string_view name) {
  // Static, so the reference returned for an unknown name stays valid after the call.
  static const Json empty = Json::array();
  const Json& t = table();
  auto it = t.find(std::string(name));
  if (it == t.end() || !it->is_array()) {
    debug("ERROR: no catalog " + std::string(name));
    return empty;
  }
  return *it;
}

const Json* variant(std::string_view name, const Json& id) {
  // A float id is accepted when it has no fraction: 3.0 is taken as 3, while 2.5 gives nullptr.
  if (!id.is_number_integer() && !(id.is_number_float() && id.get<double>() == static_cast<long long>(id.get<double>())))
    return nullptr;
  const long long i = id.is_number_integer() ? id.get<long long>() : static_cast<long long>(id.get<double>());
  const Json& list = catalog(name);
  // The range is checked before the index is formed: id 3 reads list[2], and 0 or a negative id
  // never reaches the subtraction.
  if (i < 1 || i > static_cast<long long>(list.size())) return nullptr;
  const Json& v = list[static_cast<std::size_t>(i - 1)];
  return v.is_object() ? &v : nullptr;
}

double christmas_price_factor() {
  // Loads first, so the factor returned is the one the prices were multiplied by.
  if (!st().loaded) load();
  return st().factor;
}

std::string slot_catalog(std::string_view room, std::string_view slot) {
  const Json& t = slots();
  auto r = t.find(std::string(room));
  if (r == t.end()) return "";
  auto s = r->find(std::string(slot));
  return s == r->end() ? "" : s->get<std::string>();
}

// Walks slots, not catalogs, so a variant in a shared catalog is listed once per slot. A pack
// variant at index 4 of "window" gives id 5 four times: living room, bedroom, and the art room's
// left and right windows. Within a slot the ids rise; a catalog the table lacks adds nothing.
Json pack_furniture(const std::string& pack) {
  Json out = Json::array();
  for (auto& [room, list] : slots().items()) {
    if (room == "spa_reception") continue;
    for (auto& [slot, cat] : list.items()) {
      const Json& rows = catalog(cat.get<std::string>());
      // Every variant of the pack, so a pack that ends finds each of them; one
      // that starts leaves the slot on its last.
      for (std::size_t i = 0; i < rows.size(); ++i)
        if (rows[i].is_object() && rows[i].value("pack", "") == pack)
          out.push_back({{"room", room}, {"slot", slot}, {"id", static_cast<int>(i + 1)}});
    }
  }
  return out;
}

void reset_for_tests() { st() = State{}; }

}  // namespace home_lib_inventory_def
