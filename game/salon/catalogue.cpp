// What the whole salon shares: its values, the closets' catalogue, and the
// single road by which a look choice reaches the character data.
#include <algorithm>
#include <cmath>

#include "game/audio/sounds.hpp"
#include "game/character/lib_character.hpp"
#include "game/core/constants.hpp"
#include "game/core/settings.hpp"
#include "game/kit/kit.hpp"
#include "game/salon/salon_objects.hpp"
#include "game/state/lib_stats.hpp"
#include "game/state/state_defs.hpp"
#include "platform/input/event_bus.hpp"
#include "platform/log/log.hpp"
#include "platform/particles/particles.hpp"

namespace scene_hairdresser {

namespace {

using platform::input::bus;

// A null value means the catalogue is not built yet. That is the state the static starts in, and
// the one reset_catalogue puts it back to.
Json& catalogue_cache() {
  static Json c;
  return c;
}

// Two pictures of one size: the item over its shadow.
Json pair_item(const std::string& file, const std::string& shadow, float w, float h) {
  // The "layer" names match the two layers new_closet_item adds, shadow first and item second, so
  // the item is drawn over its shadow.
  return Json::array({{{"idx", "shadow"}, {"image", image(shadow)}, {"width", w}, {"height", h}, {"layer", "shadow"}},
                      {{"idx", "item"}, {"image", image(file)}, {"width", w}, {"height", h}, {"layer", "item"}}});
}

// The "skin" pair is what a closet later passes to its on_apply_item callback, and "item" is the
// picture list the closet item loads. Callers may add "kind", "offset_x" or "offset_y", which are
// read with defaults.
Json record(const std::string& category, int id, Json item) {
  return {{"skin", {{"category", category}, {"id", id}}}, {"item", std::move(item)}};
}

// The idx and group names are a contract with closets.cpp: new_closet_item tints "spray_color",
// ClosetItem::activate swaps the groups "active" and "inactive", and spray_particles measures
// "spray_can". Renaming one here silently drops that behaviour, because each lookup there
// tolerates a missing piece.
Json spray_look() {
  auto pic = [](const char* idx, const char* file, const char* group = nullptr) {
    Json d = {{"idx", idx}, {"image", image(std::string("hair_spray/") + file)}, {"width", 30}, {"height", 53},
              {"anchor_y", 1}, {"layer", "item"}};
    // The key is left out altogether for pictures that belong to no group, instead of being stored
    // as null.
    if (group) d["group"] = group;
    return d;
  };
  Json look = Json::array();
  look.push_back({{"idx", "shadow"}, {"image", image("hair_spray/hairdresser_spray_shadow.png")}, {"width", 34},
                  {"height", 18}, {"y", -7}, {"layer", "shadow"}});
  look.push_back(pic("spray_color", "hairdresser_spray_back.png"));
  look.push_back(pic("spray_can", "hairdresser_spray.png"));
  Json multiply = pic("multiply", "hairdresser_spray_multiply.png");
  multiply["blend"] = "multiply";
  look.push_back(multiply);
  look.push_back(pic("overlay_1", "hairdresser_spray_overlay1.png"));
  look.push_back(pic("overlay_2", "hairdresser_spray_overlay2.png"));
  look.push_back(pic("active", "hairdresser_spray_lid_on.png", "active"));
  look.push_back(pic("inactive", "hairdresser_spray_lid_off.png", "inactive"));
  return look;
}

// The top-level keys are the names a closet lists in its categories. They need not equal the
// category inside the records: "hair_sprays" holds records whose category is "hair_color_id", the
// character value a spray changes.
Json build_catalogue() {
  Json c = Json::object();
  // Width and height of elastics 1 to 7, read at i - 1, so elastic 4 is 47 by 30. The loop bound
  // and this table have to grow together.
  static const int sizes[7][2] = {{41, 27}, {42, 30}, {42, 27}, {47, 30}, {48, 20}, {46, 32}, {41, 28}};
  Json elastics = Json::array();
  for (int i = 1; i <= 7; ++i) {
    // The seventh elastic alone has "_small" in its file name: its picture is
    // hair_elastics/hair_elastic7_small_closet.png, while the third is
    // hair_elastics/hair_elastic3_closet.png.
    const std::string base = "hair_elastics/hair_elastic" + std::to_string(i) + (i == 7 ? "_small" : "") + "_closet";
    elastics.push_back(record("hair_elastics", i, pair_item(base + ".png", base + "_shadow.png",
                                                            static_cast<float>(sizes[i - 1][0]),
                                                            static_cast<float>(sizes[i - 1][1]))));
  }
  c["hair_elastics"] = elastics;
  // Clips and bands follow the wardrobe's own lists, one shelf per item.
  const Json& wardrobe = state_defs::table("items_def_wardrobe");
  for (const char* cat : {"hair_clips", "hair_bands"}) {
    Json list = Json::array();
    // The conditional yields a temporary whose life the reference extends, so a missing category
    // simply gives an empty list and no shelves.
    const Json& items = wardrobe.is_object() && wardrobe.contains(cat) ? wardrobe[cat] : Json::array();
    const std::string folder = std::string(cat) + "/";
    // The comparison goes through std::string because == between two char pointers would compare
    // addresses, not text.
    const std::string stem = cat == std::string("hair_clips") ? "hair_clip" : "hair_band";
    for (std::size_t i = 0; i < items.size(); ++i) {
      // Ids are positions counted from 1, since 0 stands for nothing worn. The third clip gets id
      // 3 and the picture hair_clips/hair_clip3_closet.png, so reordering the wardrobe's list
      // changes what an id means.
      const int id = static_cast<int>(i + 1);
      const std::string base = folder + stem + std::to_string(id) + "_closet";
      list.push_back(record(cat, id, pair_item(base + ".png", base + "_shadow.png", 44, 30)));
    }
    c[cat] = list;
  }
  Json sprays = Json::array();
  // Kept: the closets read these records as JSON, which holds no function; the closet item tints "spray_color" itself.
  const Json& colors = lib_character::def_hair_colors();
  for (std::size_t i = 0; colors.is_array() && i < colors.size(); ++i) {
    // A disabled colour loses its shelf but still uses up its number. With entry 2 disabled the
    // sprays carry ids 1, 3, 4 and so on, which keeps every id equal to the table position plus
    // one, as particle_hair_tint expects.
    if (colors[i].is_object() && colors[i].value("disabled", false)) continue;
    Json r = record("hair_color_id", static_cast<int>(i + 1), spray_look());
    r["kind"] = "spray";
    // Added to the item's y in SalonCloset::create_interior, so a spray stands 10 lower on its
    // shelf than an elastic does.
    r["offset_y"] = 10;
    sprays.push_back(r);
  }
  c["hair_sprays"] = sprays;
  return c;
}

}  // namespace

// The flag only decides whether the text is logged. Callers build the message, dumps included,
// even when the flag is off.
void debug(const std::string& message) {
  if (settings::flag("debug")) platform::log::debug("SCENE_HAIRDRESSER", message);
}

std::string image(const std::string& name) { return std::string(kImages) + name; }

// Falls back to colour 1 when the constant is absent or is not a number, so callers get a number
// in either case.
int default_hair_color_id() {
  const Json* v = constants::get("default_hair_color_id");
  return v && v->is_number() ? v->get<int>() : 1;
}

// Reads the hair_ids of the first elastic only and takes them as valid for all elastics. Any
// missing or wrongly shaped step gives an empty array, which makes takes_elastics answer false for
// every hair.
Json elastic_hair_ids() {
  const Json& w = state_defs::table("items_def_wardrobe");
  const Json& list = w.is_object() && w.contains("hair_elastics") ? w["hair_elastics"] : Json();
  if (!list.is_array() || list.empty() || !list[0].is_object() || !list[0].contains("hair_ids")) return Json::array();
  const Json& ids = list[0]["hair_ids"];
  return ids.is_array() ? ids : Json::array();
}

// Ids are compared as doubles, so 3 and 3.0 are the same hair. A null or non-numeric hair takes no
// elastics.
bool takes_elastics(const Json& hair) {
  if (!hair.is_number()) return false;
  for (const auto& id : elastic_hair_ids())
    if (id.is_number() && id.get<double>() == hair.get<double>()) return true;
  return false;
}

// Holds the elastic that was worn when the player changed to a hair that takes none, so that
// apply_hair_rules can put it back later. It lives in memory only, apart from the character data,
// and null means nothing is remembered.
Json& remembered_elastics() {
  static Json r;
  return r;
}

// Builds on the first call and hands out a reference to the cache itself. Whoever keeps that
// reference over a reset_catalogue call finds it null, so take what is needed and let go, as
// prepare_items_def does by copying records.
const Json& closet_items_def() {
  if (catalogue_cache().is_null()) catalogue_cache() = build_catalogue();
  return catalogue_cache();
}

// Needed after a change to the wardrobe or colour tables, as the built catalogue is otherwise kept
// for good. It also forgets the remembered elastic.
void reset_catalogue() {
  catalogue_cache() = nullptr;
  remembered_elastics() = nullptr;
}

// In these categories, choosing the value already worn takes it off. Elastics are left out, so
// choosing the worn elastic again changes nothing.
bool is_toggle_category(const std::string& c) {
  return c == "hair_clips" || c == "hair_bands" || c == "eyelashes";
}

namespace {
bool zero_or_none(const Json& v) { return v.is_null() || (v.is_number() && v.get<double>() == 0); }
}  // namespace

// Keeps elastics and colour in step with a new hair. Going from a hair with elastic 4 to one that
// takes none stores 4 in remembered_elastics and sets 0. Going back finds 0 worn and restores 4,
// or uses elastic 1 if nothing is remembered.
void apply_hair_rules(const std::string& category, const Json& value) {
  if (category != "hair") return;
  // Read before any write below, because the branches overwrite this value and one of them still
  // has to remember it.
  const Json worn = lib_stats::get_character_data("hair_elastics");
  // With no hair, the elastic is dropped without being remembered and the colour returns to the
  // default.
  if (zero_or_none(value)) {
    lib_stats::set_character_data("hair_elastics", 0);
    lib_stats::set_character_data("hair_color_id", default_hair_color_id());
  } else {
    if (takes_elastics(value)) {
      Json e = worn;
      if (zero_or_none(e)) e = zero_or_none(remembered_elastics()) ? Json(1) : remembered_elastics();
      lib_stats::set_character_data("hair_elastics", e);
    } else {
      remembered_elastics() = worn;
      lib_stats::set_character_data("hair_elastics", 0);
    }
    // A colour already chosen survives a change of hair; the default fills in only where none is
    // set.
    if (zero_or_none(lib_stats::get_character_data("hair_color_id")))
      lib_stats::set_character_data("hair_color_id", default_hair_color_id());
  }
  lib_stats::set_character_data("hair_applied_with_set", 0);
}

// Returns nullopt when nothing was stored, otherwise the value that was stored, which may be 0.
// Callers therefore test whether the optional is filled, not the number in it: blush_stroke and
// tissue_wipe rely on that to tell a real change from a repeat.
std::optional<Json> apply_selection(const std::string& category, const Json& given) {
  debug("apply_selection: " + category + " = " + given.dump());
  if (category.empty()) return std::nullopt;
  // Null is turned into 0, so taking something off has one stored form.
  Json value = given.is_null() ? Json(0) : given;
  const Json current = lib_stats::get_character_data(category);
  if (current == value || (current.is_number() && value.is_number() && current.get<double>() == value.get<double>())) {
    if (!is_toggle_category(category)) return std::nullopt;
    // Tapping clip 3 while clip 3 is worn ends up here: 0 is stored and returned, and the steps
    // below run as for any other change.
    value = 0;
  }
  // This has to come before the new value is stored, as the outgoing colour is saved here as
  // prev_hair_color_id.
  if (category == "hair_color_id") {
    lib_stats::set_game_data("prev_hair_color_id", current);
    lib_character::hair_t_image = lib_character::hair_t_shine = lib_character::hair_t_shadow = 0;
  } else if (category == "hair") {
    // A new hairstyle starts at messy level 0 of the levels 0, 1 and 2.
    lib_stats::set_character_data("messy_hair", 0);
  }
  // The choice is stored first, then the hair rules, and only then is the pet refreshed. One
  // refresh so covers the hair along with the elastics and colour the rules changed.
  lib_stats::set_character_data(category, value);
  apply_hair_rules(category, value);
  post_install_event();
  if (auto* r = current_room()) {
    if (auto p = r->pet()) {
      p->refresh_skin_data();
      p->set_full_skin();
    }
    if (auto t = r->get<MakeupTable>("makeup_table")) t->update_reflection();
    r->refresh_closets(false);
  }
  // This tests the value after the toggle, so a second tap on the same lashes reports them as off.
  if (category == "eyelashes")
    send_salon_action(zero_or_none(value) ? "hairdresser_eyelashes_off" : "hairdresser_eyelashes_on");
  else if (category == "hair_bands" || category == "hair_clips" || category == "hair_elastics")
    send_salon_action("hairdresser_addons_on_off");
  return value;
}

// Only writes debug messages about odd saved values; it corrects nothing. Values that are simply
// absent are mostly passed over, as a new character has none.
void check_saved_look() {
  const Json& w = state_defs::table("items_def_wardrobe");
  // Stays 0 when the wardrobe has no hair list, and then every saved hair above 0 is reported.
  // Hair 0 is accepted, as it means no hair.
  const std::size_t hairs = w.is_object() && w.contains("hair") && w["hair"].is_array() ? w["hair"].size() : 0;
  const Json hair = lib_stats::get_character_data("hair");
  if (!hair.is_null() && (!hair.is_number() || hair.get<double>() < 0 || hair.get<double>() > static_cast<double>(hairs)))
    debug("saved hair " + hair.dump() + " is no hairstyle of the wardrobe; it is kept, and a new choice replaces it");
  const Json color = lib_stats::get_character_data("hair_color_id");
  const Json& colors = lib_character::def_hair_colors();
  // Colour 0 means none and is skipped. Otherwise ids run from 1 to the size of the table: with 12
  // colours, 12 passes and 13 is reported.
  if (color.is_number() && color.get<int>() != 0 &&
      (color.get<int>() < 1 || !colors.is_array() || color.get<int>() > static_cast<int>(colors.size())))
    debug("hair colour " + color.dump() + " has no entry; the hair is drawn untinted");
  const Json hue = lib_stats::get_character_data("hue_slider_value");
  if (!hue.is_null() && (!hue.is_number() || hue.get<double>() < 0 || hue.get<double>() > 1))
    debug("hue_slider_value " + hue.dump() + " is no fraction from 0 to 1; the fur machine starts at natural fur");
  for (const char* k : {"eyelashes_col_1", "eyelashes_col_2"}) {
    const Json r = lib_stats::get_character_data(k);
    // The knob may travel 67 to either side of the middle, so -67 is accepted and -70 is reported.
    if (r.is_object() && r.contains("x") && r["x"].is_number() && std::abs(r["x"].get<double>()) > 67)
      debug(std::string(k) + " has its knob at " + r["x"].dump() + "; it stands at the slider's end");
  }
  const Json messy = lib_stats::get_character_data("messy_hair");
  if (!messy.is_null() && !(messy == 0 || messy == 1 || messy == 2))
    debug("messy_hair " + messy.dump() + " is no level (0, 1 or 2); the scissors and brush leave it");
  if (elastic_hair_ids().empty()) debug("the wardrobe's elastics list names no hair_ids: no hair takes elastics");
}

// Returns false only when a pet is present and its state is not in a non-empty allowed list. With
// no pet the list is not checked and the event still goes out, without an event_id. An event_id
// supplied in extra is kept.
bool send_salon_action(const std::string& action, const std::vector<std::string>& allowed, const Json& extra) {
  std::string name = action;
  Json event = extra.is_object() ? extra : Json::object();
  auto* r = current_room();
  if (auto p = r ? r->pet() : nullptr) {
    // Mended: named by its own id, the salon's pet answers, also while the town's pet kept below holds the main id.
    if (!event.contains("event_id")) event["event_id"] = p->event_id;
    // An empty state is checked as "unknown", so it fails any allowed list that does not name that
    // word.
    const std::string state = p->current_state.empty() ? "unknown" : p->current_state;
    if (!allowed.empty() && std::find(allowed.begin(), allowed.end(), state) == allowed.end()) {
      debug("animation: " + action + " - state not allowed: " + state);
      return false;
    }
    // On the floor some actions have their own variants: "hairdresser_addons_on_off" goes out as
    // "hairdresser_addons_on_floor". The swap comes after the state check, and no new name is
    // itself in the left column, so an action is renamed at most once.
    if (state == "floor") {
      static const std::pair<const char*, const char*> renames[] = {
          {"hairdresser_hairspray_start", "hairdresser_hairspray_start_floor"},
          {"hairdresser_hairspray_stop", "hairdresser_hairspray_stop_floor"},
          {"hairdresser_addons_on_off", "hairdresser_addons_on_floor"}};
      for (const auto& [from, to] : renames)
        if (name == from) {
          debug("replacing action: " + name + " with " + to);
          name = to;
        }
    }
  }
  // Written last, so an "action" key inside extra cannot replace the chosen name.
  event["action"] = name;
  bus().dispatch("stats_update", event);
  return true;
}

void reset_pet_eyes() {
  auto* r = current_room();
  if (auto p = r ? r->pet() : nullptr) {
    p->set_eyes_target(nullptr);
    p->reset_eyes();
  }
}

void post_install_event() {
  bus().dispatch("post_install_event", {{"kind", "user_interacted"}, {"id", "hairsalon"}});
}

// The returned function captures nothing and looks the colour up on each call, so it can outlive
// the spray that asked for it. Ids count from 1, and an empty part name means "image". An unknown
// id or a colour that is not six characters leaves the particle as it was.
std::function<void(platform::particles::Particle&, const std::string&, int)> particle_hair_tint() {
  return [](platform::particles::Particle& particle, const std::string& part, int color_id) {
    const Json& colors = lib_character::def_hair_colors();
    if (color_id < 1 || !colors.is_array() || color_id > static_cast<int>(colors.size())) return;
    const Json& c = colors[static_cast<std::size_t>(color_id - 1)];
    const std::string hex = c.is_object() ? c.value(part.empty() ? "image" : part, "") : "";
    if (hex.size() != 6) return;
    // Each pair of hex digits becomes a fraction: "ff8000" gives 1.0, about 0.5 and 0. The
    // particle keeps its own alpha.
    auto byte = [&](int i) { return static_cast<float>(std::stoi(hex.substr(i, 2), nullptr, 16)) / 255.0f; };
    particle.color = {byte(0), byte(2), byte(4), particle.color.a};
  };
}

// Offsets are parts of a full hue circle, to be added by spray_hue. A null fur counts as fur 1 and
// gives -26/360, about -0.072; any other value that is not a number, and any fur not listed, gives
// 0.
double hue_offset_by_fur(const Json& fur) {
  const int f = fur.is_number() ? fur.get<int>() : (fur.is_null() ? 1 : 0);
  switch (f) {
    case 1: case 8: return -26.0 / 360;
    case 2: return -21.0 / 360;
    case 3: return -23.0 / 360;
    case 4: return -31.0 / 360;
    case 5: return -32.0 / 360;
    case 9: return 0.16;
    case 14: return 0.45;
    case 15: return 0.44;
    default: return 0;
  }
}

// Wraps the sum back into 0 to 1: 0.9 + 0.16 = 1.06 becomes 0.06, and 0.05 - 0.072 becomes about
// 0.978. One step each way is enough for a fraction from 0 to 1 and an offset smaller than 1. An
// exact 1 stays 1.
double spray_hue(double fraction, double offset) {
  double h = fraction + offset;
  if (h > 1) h -= 1;
  if (h < 0) h += 1;
  return h;
}

// --- small helpers shared by every object --------------------------------------------

void tween(lib_object::DisplayObject& owner, const std::string& name, const NodePtr& target, double ms,
           std::vector<std::pair<std::string, double>> props, const char* easing, std::function<void()> done,
           double delay, std::function<void()> started) {
  // Without a target nothing is started, and done is not called either, so callers must not wait
  // for it.
  if (!target) return;
  auto t = kit::tween(ms, std::move(props), easing ? easing : "", std::move(done));
  t.delay = delay;
  // The wrapper is set only for a filled function, since calling an empty std::function throws.
  if (started) t.on_start = [started](const auto&) { started(); };
  owner.add_transition(name, target, t);
}

void after(lib_object::DisplayObject& owner, const std::string& name, double ms, std::function<void()> fn) {
  // The timer keeps a copy of fn and all it captures. Callers capture weak pointers, because a
  // strong pointer to the owner would sit inside the owner's own timer and keep it alive.
  owner.add_timer(name, ms, [fn](platform::anim::TimerEvent&) { fn(); });
}

void stop_channel(std::optional<int>& channel) {
  // Clearing the channel matters as much as stopping it: play_spray_sound starts a sound only
  // while no channel is held. An empty channel is left alone, so this may be called repeatedly.
  if (channel) platform::audio::stop(*channel);
  channel.reset();
}

}  // namespace scene_hairdresser
