// The pet's tables: data modules beside its skeleton.
#include <map>

#include "game/character/lib_character.hpp"
#include "game/state/lib_stats.hpp"
#include "game/state/state_env.hpp"
#include "platform/log/log.hpp"
#include "platform/skeleton/module.hpp"

namespace lib_character {

namespace {

const Json& module_or_empty(const char* name, const Json& empty) {
  static std::map<std::string, Json> cache;
  auto it = cache.find(name);
  if (it != cache.end()) return it->second;
  auto m = platform::skeleton::load_module(name);
  if (!m) platform::log::debug("character", std::string("WARNING: table missing: ") + name);
  return cache[name] = m ? *m : empty;
}

}  // namespace

// Clip ids 1 to 26 are the bed clips and 27 to 31 general ones, fixed; every
// variant of def_sequences names its clips by these ids.
const Json& def_animations() { return module_or_empty("images.cats.def_animations", Json::array()); }

const Json& def_sequences() { return module_or_empty("images.cats.def_sequences", Json::object()); }

const Json& def_hair_colors() {
  static Json with_gradients, plain;
  const Json& m = module_or_empty("images.cats.def_hair_colors", Json::object());
  if (plain.is_null()) {
    plain = m.value("colors", Json::array());
    with_gradients = plain;
    for (auto& g : m.value("gradients", Json::array())) with_gradients.push_back(g);
  }
  const Json* on = state_env::constant("hair_gradients_enabled");
  return on && on->is_boolean() && on->get<bool>() ? with_gradients : plain;
}

void install_animation_tables() { lib_stats::set_animation_tables(def_sequences(), def_animations()); }

}  // namespace lib_character
