// The pet's looks: which skins make up its figure.
#include <algorithm>
#include <map>
#include <set>

#include "game/character/lib_character.hpp"
#include "game/state/lib_stats.hpp"
#include "game/state/state_defs.hpp"
#include "platform/log/log.hpp"

namespace lib_character {

namespace {

// Character-data key -> wardrobe category.
const std::pair<const char*, const char*> kCategories[] = {
    {"color", "skins"},         {"eyes_color", "eyes"},   {"clothes", "clothes"},         {"hat", "hats"},
    {"accessory", "accesories"}, {"bottom", "bottom"},     {"shoes", "shoes"},             {"glasses", "glasses"},
    {"earrings", "earrings"},   {"necklace", "necklaces"}, {"eyelashes", "eyelashes"},    {"hair", "hair"},
    {"hair_elastics", "hair_elastics"}, {"hair_bands", "hair_bands"}, {"hair_clips", "hair_clips"},
    {"blush", "blush"},         {"skin_set", "sets"},      {"tail", "tail"}};
// These are wardrobe categories, the right-hand names of kCategories, not character-data keys: a
// hat is "hats" here and "hat" in the saved look. Hair, eyelashes, blush and tail are not listed,
// so they stay on when clothes are taken off.
const std::set<std::string> kClothing = {"clothes", "hats", "accesories", "bottom", "shoes", "glasses",
                                         "earrings", "necklaces", "sets"};
const std::set<std::string> kHairParts = {"hair", "hair_bands", "hair_clips", "hair_elastics"};
// What keep_always_on keeps of the pet's own look.
const std::set<std::string> kAlwaysOn = {"eyelashes", "earrings", "hair", "hair_elastics", "blush"};

// Ids come as numbers or as text. A fraction is cut off, "12" and "12abc" both give 12, and text
// that is no number or is too large ends as 0, which set_full_skin takes as nothing worn.
int id_of(const Json& v) {
  if (v.is_number()) return static_cast<int>(v.get<double>());
  if (v.is_string()) {
    try {
      return std::stoi(v.get<std::string>());
    } catch (...) {
    }
  }
  return 0;
}

const Json* wardrobe_entry(const std::string& category, int id) {
  const Json& w = state_defs::table("items_def_wardrobe");
  if (!w.contains(category) || !w[category].is_array()) return nullptr;
  // The first matching record wins. A record without def_id reads as id 0, so it can only match a
  // search for 0.
  for (auto& e : w[category])
    if (e.is_object() && id_of(e.value("def_id", Json())) == id) return &e;
  return nullptr;
}

// Whether a hairstyle takes elastics: the hair ids listed on the first
// elastics record of the wardrobe. Other hairstyles have no elastic pictures.
bool hair_takes_elastics(int hair_id) {
  const Json& w = state_defs::table("items_def_wardrobe");
  if (!w.is_object() || !w.contains("hair_elastics")) return false;
  const Json& list = w["hair_elastics"];
  if (!list.is_array() || list.empty() || !list[0].is_object() || !list[0].contains("hair_ids")) return false;
  const Json& ids = list[0]["hair_ids"];
  if (!ids.is_array()) return false;
  return std::any_of(ids.begin(), ids.end(), [&](const Json& i) { return id_of(i) == hair_id; });
}

// A record's own "skin" text wins; otherwise the name is built, so hat 7 becomes "hats_7". A tail
// is looked up among the accessories, but its built name still starts with "tail_".
std::string skin_of(const std::string& category, int id) {
  // Tails are accessories worn under a key of their own.
  if (const Json* e = wardrobe_entry(category == "tail" ? "accesories" : category, id); e && e->value("skin", Json()).is_string()) return (*e)["skin"];
  return category + "_" + std::to_string(id);
}

const Json* special_entry(const std::string& mode) {
  if (mode.empty()) return nullptr;
  const Json& w = state_defs::table("items_def_wardrobe");
  if (w.contains("special") && w["special"].is_array())
    for (auto& e : w["special"])
      if (e.is_object() && (e.value("name", Json()) == mode || e.value("key", Json()) == mode)) return &e;
  return nullptr;
}

// Beyond booleans and numbers, any value but null counts as set, even an empty string or the text
// "false". A j that is no object gives false, so callers can pass a null override.
bool flag(const Json& j, const char* key) {
  if (!j.is_object() || !j.contains(key)) return false;
  const Json& v = j[key];
  return v.is_boolean() ? v.get<bool>() : v.is_number() ? v.get<double>() != 0 : !v.is_null();
}

}  // namespace

// Gathers the raw look into skin_data and leaves the skeleton alone; set_full_skin turns it into
// pictures. Custom skin data replaces the saved look as a whole: a key missing there is not filled
// in from lib_stats.
void Character::refresh_skin_data() {
  Json look = Json::object();
  const bool custom = options.custom_skin_data.is_object();
  for (auto [key, _] : kCategories) {
    Json v = custom ? options.custom_skin_data.value(key, Json()) : lib_stats::get_character_data(key);
    if (!v.is_null()) look[key] = v;
  }
  // These two are not wardrobe categories, so they stay out of kCategories and set_full_skin reads
  // them straight from skin_data.
  for (const char* key : {"phone", "messy_hair"}) {
    Json v = custom ? options.custom_skin_data.value(key, Json()) : lib_stats::get_character_data(key);
    if (!v.is_null()) look[key] = v;
  }
  // An outfit given by the owner comes before the saved look.
  if (options.custom_clothes.is_object()) {
    const Json& cc = options.custom_clothes;
    if (flag(cc, "keep_always_on")) {
      std::set<std::string> prevented;
      for (auto& c : options.prevent_on_categories_def)
        if (c.is_string()) prevented.insert(c);
      // The sets hold category names while look is keyed by character data, so the test uses cat
      // and the erase uses key. Body colour and eyes are kept whatever the outfit says.
      for (auto [key, cat] : kCategories) {
        std::string c = cat;
        if (c == "skins" || c == "eyes") continue;
        if (!kAlwaysOn.count(c) || prevented.count(c)) look.erase(key);
      }
    }
    // Copied after the stripping above, which would otherwise remove the outfit's own pieces. A
    // hat of 0 here also counts: it replaces the saved hat and none is drawn.
    for (const char* key : {"clothes", "hat", "shoes"})
      if (cc.contains(key)) look[key] = cc[key];
  }
  skin_data = look;
}

// Null means no colour is being tried on. A tried colour of 0 is not null, so it is returned
// instead of the saved one.
Json Character::shown_hair_color() const {
  return tried_hair_color_.is_null() ? lib_stats::get_character_data("hair_color_id") : tried_hair_color_;
}

// Works in layers, each able to undo the one before: look, overrides, set pieces, undressing,
// excluded skins, special mode, hat over hair. A skin_data that is already loaded is not read
// again, so a change in the saved look needs refresh_skin_data first.
void Character::set_full_skin(const Json& override_skins) {
  if (!skeleton) return;
  if (!skin_data.is_object()) refresh_skin_data();
  std::map<std::string, int> cat;  // category -> id; 0 shows nothing
  for (auto [key, c] : kCategories)
    if (skin_data.contains(key)) cat[c] = id_of(skin_data[key]);
  // Override keys are category names already, so they go in unmapped: {"hats": 0} takes the hat
  // off for this call and leaves skin_data as it was.
  if (override_skins.is_object()) {
    for (auto& [k, v] : override_skins.items())
      if (k != "no_clothes") cat[k] = id_of(v);
  }
  // A set stands for its pieces.
  if (cat.count("sets") && cat["sets"] > 0) {
    // Pieces of the set replace what cat holds for the same category, overrides included.
    // Categories the set does not name keep their ids.
    if (const Json* e = wardrobe_entry("sets", cat["sets"]); e && e->value("skins", Json()).is_object())
      for (auto& [k, v] : (*e)["skins"].items()) cat[k] = id_of(v);
  }
  cat.erase("sets");
  // A hair colour is a tint of the hair pictures, not a skin: an override's
  // colour lasts until the next look without one.
  tried_hair_color_ = override_skins.is_object() && override_skins.contains("hair_color")
                          ? Json(id_of(override_skins["hair_color"]))
                          : Json();
  // Left in, colour 4 would reach the loop below and ask for a skin called "hair_color_4".
  cat.erase("hair_color");
  std::set<std::string> always_on;
  if (options.custom_clothes.is_object())
    for (auto& c : options.custom_clothes.value("always_on_categories", Json::array()))
      if (c.is_string()) always_on.insert(c);
  // Mended: in the tub a pet in an outfit (the spa's towels) keeps on only what the outfit keeps on
  // where an animation takes the clothes off, so a clip that re-dresses it never puts the robe on in the water.
  const bool bathing = current_state == "shower" && options.custom_clothes.is_object();
  if (flag(override_skins, "no_clothes") || bathing)
    for (auto& c : kClothing)
      if (!always_on.count(c)) cat.erase(c);
  // Runs after the always-on check, so an excluded category goes even if the outfit keeps it on.
  // Excluding "skins" or "eyes" does not hide them: they fall back to id 1 below.
  for (auto& c : options.exclude_skins)
    if (c.is_string()) cat.erase(c.get<std::string>());

  const Json* special = special_entry(special_mode);
  if (!special && !special_mode.empty())
    platform::log::debug("LIB_CHARACTER", "no wardrobe entry for the special mode '" + special_mode + "'; the pet keeps its look");
  Json rules = special ? *special : Json::object();
  // Must come before the hat check: once a mode has taken the hat off, the hair is no longer
  // hidden by it.
  if (flag(rules, "remove_clothes")) {
    std::set<std::string> keep;
    for (auto& c : rules.value("keep_categories", Json::array()))
      if (c.is_string()) keep.insert(c);
    for (auto& c : kClothing)
      if (!keep.count(c)) cat.erase(c);
  }
  // A hat hides the hair.
  if (cat.count("hats") && cat["hats"] > 0)
    for (auto& c : kHairParts) cat.erase(c);

  std::vector<std::string> names;
  // Body and eyes can't be missing, so an absent or zero id becomes 1.
  names.push_back(skin_of("skins", cat.count("skins") && cat["skins"] > 0 ? cat["skins"] : 1));
  names.push_back(skin_of("eyes", cat.count("eyes") && cat["eyes"] > 0 ? cat["eyes"] : 1));
  // The main pet gets a phone even if its look names none; other pets only when their look has the
  // key. A phone of 0 becomes "phone1".
  if (is_main || skin_data.contains("phone")) {
    int phone = id_of(skin_data.value("phone", Json(1)));
    names.push_back("phone" + std::to_string(phone > 0 ? phone : 1));
  }
  for (auto& [c, id] : cat) {
    if (c == "skins" || c == "eyes" || id <= 0) continue;
    // A mode that brings its own skin for a category replaces the pet's piece; the mode's skin is
    // added after this loop.
    if (rules.value("skins", Json::object()).contains(c)) continue;
    names.push_back(skin_of(c, id));
    // With elastics on, hair 5 without a skin of its own gives "hair_5" and also
    // "hair_5_elastic1". The elastics' own skin is added by their own turn in the loop.
    if (c == "hair" && cat.count("hair_elastics") && cat["hair_elastics"] > 0 && hair_takes_elastics(id))
      names.push_back(skin_of(c, id) + "_elastic1");
  }
  const Json skins = rules.value("skins", Json::object());  // items() must not outlive what it walks
  for (auto& [c, s] : skins.items())
    if (s.is_string()) names.push_back(s);
  if (special && special->value("skin", Json()).is_string()) names.push_back((*special)["skin"]);
  if (id_of(skin_data.value("messy_hair", Json(0))) > 0 && !wardrobe_mode && !cat.count("hats")) names.push_back("messy_hair");
  if (is_dirty && !flag(rules, "no_dirt")) names.push_back("dirty");
  // Cleared first, so a healthy pet, or a mode with no_sick, does not keep the index of an earlier
  // illness. Only the object form of the answer carries a disease_id; a plain string adds the skin
  // alone.
  sick_index = nullptr;
  if (is_main && !flag(rules, "no_sick")) {
    Json sick = lib_stats::health_priority();
    if (sick.is_object() && sick.value("name", Json()).is_string()) {
      names.push_back("sick_" + sick["name"].get<std::string>());
      sick_index = sick.value("disease_id", Json());
    } else if (sick.is_string()) {
      names.push_back("sick_" + sick.get<std::string>());
    }
  }
  if (options.custom_clothes.is_object()) {
    if (flag(options.custom_clothes, "doc_mask")) names.push_back("doc_mask");
    if (flag(options.custom_clothes, "doc_gloves")) names.push_back("doc_gloves");
  }
  for (auto& e : extra_skins) names.push_back(e);

  // A new skin is built on each call, so nothing from the previous look is carried over.
  auto combined = std::make_shared<sk::Skin>("full_skin");
  std::vector<std::string> used;
  for (auto& n : names) {
    auto s = skeleton->data()->findSkin(n);
    // One missing skin is logged and skipped while the rest of the look still shows. skin_names_
    // therefore lists only what was found.
    if (!s) {
      platform::log::debug("character", "WARNING: no skin " + n);
      continue;
    }
    combined->addSkin(*s);
    used.push_back(n);
  }
  skin_names_ = used;
  skeleton->setSkin(combined);
  skeleton->setToSetupPose();
}

}  // namespace lib_character
