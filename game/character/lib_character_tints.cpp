// Fur, hair and eyelash tints of the pet's pictures.
#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "game/character/lib_character.hpp"
#include "game/character/hair_particle_tint.hpp"
#include "game/state/lib_stats.hpp"
#include "platform/effects/effects.hpp"
#include "platform/particles/particles.hpp"

namespace lib_character {

// Colours the pet's pictures: fur by a hue turn, hair by a tint or a gradient from the colour
// table, eyelashes by a gradient. Colours not given are read from the saved character data. Hair
// can blend over from its previous colour: repeated tint_hair() calls advance these three
// counters, one for each hair part, until the drawn parts are through and the previous colour is
// cleared.
int hair_t_image = 0, hair_t_shine = 0, hair_t_shadow = 0;

namespace {

using platform::display::Color;

// Takes six or eight hex digits, with or without a #: "ff8000" gives 1, 0.502, 0 and alpha 1.
// Another length, or a pair std::stoi throws on, yields nothing.
std::optional<Color> parse_hex(const Json& v) {
  if (!v.is_string()) return std::nullopt;
  std::string h = v.get<std::string>();
  if (!h.empty() && h[0] == '#') h.erase(0, 1);
  if (h.size() != 6 && h.size() != 8) return std::nullopt;
  auto byte = [&](int i) { return std::stoi(h.substr(i, 2), nullptr, 16) / 255.0f; };
  try {
    return Color{byte(0), byte(2), byte(4), h.size() == 8 ? byte(6) : 1.0f};
  } catch (...) {
    return std::nullopt;
  }
}

// A colour record {r, g, b[, a]} (0..1) or a hex text.
Color colour_of(const Json& v, Color fallback) {
  if (auto c = parse_hex(v)) return *c;
  if (v.is_object() && v.contains("r"))
    return Color{v.value("r", 0.0f), v.value("g", 0.0f), v.value("b", 0.0f), v.value("a", 1.0f)};
  if (v.is_array() && v.size() >= 3)
    return Color{v[0].get<float>(), v[1].get<float>(), v[2].get<float>(), v.size() > 3 ? v[3].get<float>() : 1.0f};
  return fallback;
}

// Ids count from 1, so id 3 is table[2]; 0, an id past the end or a non-integer gives null.
// Gradients stand after the plain colours, so plain ids hold either way, while a gradient's id
// gives null with gradients switched off.
const Json* hair_entry(const Json& id) {
  const Json& table = def_hair_colors();
  if (!id.is_number_integer()) return nullptr;
  long long i = id.get<long long>();
  if (i < 1 || static_cast<std::size_t>(i) > table.size()) return nullptr;
  return &table[static_cast<std::size_t>(i - 1)];
}

// A part other than shine or shadow counts as image.
int& counter(const std::string& part) {
  if (part == "shine") return hair_t_shine;
  if (part == "shadow") return hair_t_shadow;
  return hair_t_image;
}

}  // namespace

void tint_fur(Node& image, std::optional<double> hue) {
  if (!hue) {
    // With no hue given and none saved, the picture is left as it is.
    Json v = lib_stats::get_character_data("hue_slider_value");
    if (!v.is_number()) return;
    hue = v.get<double>();
  }
  platform::effects::define_builtin_filters();
  image.set_effect("filter.hue");
  // The hue is a share of a full turn: 0.25 gives 90 degrees.
  image.set_effect_input("angle", {static_cast<float>(360 * *hue), 0, 0, 0});
}

// The result is the part's key in a colour entry; an empty text means the picture is not hair.
std::string hair_part(const std::string& name) {
  if (name.find("clothes/hair/shine/") != std::string::npos) return "shine";
  if (name.find("clothes/hair/shadow/") != std::string::npos) return "shadow";
  if (name.find("clothes/hair/base/") != std::string::npos) return "image";
  // The placeholder skeleton's hair pictures.
  if (name.rfind("pet/hair_", 0) == 0 && name != "pet/hair_elastic" && name != "pet/hair_band" &&
      name != "pet/hair_clip")
    return "image";
  return "";
}

void tint_hair(Node& image, const Json& part_arg, const Json& color_arg, bool blend) {
  // The two-argument form passes the colour id where the part stands.
  Json part = part_arg, color_id = color_arg;
  if (part.is_number()) {
    color_id = part;
    part = "image";
  }
  const std::string p = part.is_string() ? part.get<std::string>() : "image";
  if (color_id.is_null()) color_id = lib_stats::get_character_data("hair_color_id");
  // A new game's record has no hair colour: its hair wears the first.
  if (color_id.is_null()) color_id = 1;
  const Json* entry = hair_entry(color_id);
  if (!entry) return;
  Color c = colour_of(entry->value(p, Json()), Color{1, 1, 1, 1});
  if (blend) {
    const Json* prev = hair_entry(lib_stats::get_game_data("prev_hair_color_id"));
    // Each blending call moves its part on by one frame, so the length of the blend depends on one
    // call per part and frame.
    int& t = counter(p);
    if (prev && t < kHairBlendFrames) {
      Color from = colour_of(prev->value(p, Json()), c);
      // Halfway through, k is 0.5, and a channel going from 0.2 to 0.8 stands at 0.5.
      float k = static_cast<float>(++t) / kHairBlendFrames;
      c = Color{from.r + (c.r - from.r) * k, from.g + (c.g - from.g) * k, from.b + (c.b - from.b) * k, 1};
      // A part the pet has no picture of never counts: the blend ends when
      // every part that is drawn has run its frames.
      auto done = [](int n) { return n == 0 || n >= kHairBlendFrames; };
      if (t >= kHairBlendFrames && done(hair_t_image) && done(hair_t_shine) && done(hair_t_shadow))
        lib_stats::set_game_data("prev_hair_color_id", nullptr);
    }
  }
  // The blended colour serves here just for an end the gradient lacks. The tint turns white so as
  // not to colour the gradient, and the picture's own alpha stays.
  if (entry->contains("gradient")) {
    const Json& g = (*entry)["gradient"];
    Color a = colour_of(g.value("from", Json()), c), b = colour_of(g.value("to", Json()), c);
    image.set_effect(platform::effects::custom_name("gradient_fill"));
    image.set_effect_input("color1", {a.r, a.g, a.b, 1});
    image.set_effect_input("color2", {b.r, b.g, b.b, 1});
    image.set_effect_input("rotation", {90, 0, 0, 0});
    image.tint = Color{1, 1, 1, image.tint.a};
    return;
  }
  image.tint = Color{c.r, c.g, c.b, image.tint.a};
}

// An id outside the table leaves the particle alone. A part the entry lacks falls back to the
// particle's own colour, and its alpha is kept in either case.
void tint_hair_particle(platform::particles::Particle& particle, const std::string& part, int color_id) {
  const Json* entry = hair_entry(color_id);
  if (!entry) return;
  const Color c = colour_of(entry->value(part.empty() ? "image" : part, Json()), particle.color);
  particle.color = Color{c.r, c.g, c.b, particle.color.a};
}

// A null record is read from the character data; an end with no readable colour becomes black.
void tint_eyelashes(Node& image, const Json& first, const Json& second, double offset) {
  Json r1 = first.is_null() ? lib_stats::get_character_data("eyelashes_col_1") : first;
  Json r2 = second.is_null() ? lib_stats::get_character_data("eyelashes_col_2") : second;
  Color black{0, 0, 0, 1};
  Color a = r1.is_object() ? colour_of(r1.value("color", Json()), black) : black;
  Color b = r2.is_object() ? colour_of(r2.value("color", Json()), black) : black;
  image.set_effect(platform::effects::custom_name("gradient_fill_center"));
  image.set_effect_input("color1", {a.r, a.g, a.b, 1});
  image.set_effect_input("color2", {b.r, b.g, b.b, 1});
  image.set_effect_input("rotation", {90, 0, 0, 0});
  image.set_effect_input("offset", {static_cast<float>(offset), 0, 0, 0});
}

}  // namespace lib_character
