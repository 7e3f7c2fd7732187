/*
 * Keeps a two-level table of marks, menu name to button name to true, that leads the player to
 * things not owned yet. Marks change only in set_breadcrumbs, which picks a branch by action and
 * then, if wanted, writes the table to disk and redraws a menu; breadcrumb_marked just asks. The
 * table is one static behind all of these functions, and "load" replaces it outright. So "load"
 * has to come before any call that saves, or the file is overwritten with whatever memory holds.
 */
#include <array>
#include <string>
#include <vector>

#include "game/core/utils.hpp"
#include "game/home/interface/interface_module.hpp"
#include "game/home/interface/shop_menu.hpp"
#include "game/home/interface/widgets.hpp"
#include "game/state/lib_stats.hpp"
#include "platform/text/file_faults.hpp"

namespace home_lib_interface {

namespace {

constexpr const char* kFile = "breadcrumbs.json";

// The last three fields name the button to mark in "main_menu", "shop_menu" and "skin_menu". An
// empty string means no mark at that level; null is not allowed, as set_breadcrumbs reads the
// first character.
struct CrumbDef {
  const char* category;
  const char* test;  // "minigame", "wardrobe", "furniture", "food"
  const char* subcategory;
  const char* main_menu;
  const char* shop_menu;
  const char* skin_menu;
};

// The row count is part of the type: a row removed without lowering it leaves an entry of null
// pointers, which the category search would then compare with a string.
const std::array<CrumbDef, 15>& breadcrumbs_def() {
  static const std::array<CrumbDef, 15> d = {{
      {"minigames_box", "minigame", "", "button_games", "", ""},
      {"fur_box", "wardrobe", "skins", "button_shop", "shop_button_clothes", "button_skins"},
      {"eyes_box", "wardrobe", "eyes", "button_shop", "shop_button_clothes", "button_eyes"},
      {"top_box", "wardrobe", "clothes", "button_shop", "shop_button_clothes", "button_clothes"},
      {"hat_box", "wardrobe", "hats", "button_shop", "shop_button_clothes", "button_hats"},
      {"accesories_box", "wardrobe", "accesories", "button_shop", "shop_button_clothes", "button_accesories"},
      {"eyelashes_box", "wardrobe", "eyelashes", "button_shop", "shop_button_clothes", "button_eyelashes"},
      {"bottoms_box", "wardrobe", "bottom", "button_shop", "shop_button_clothes", "button_bottom"},
      {"shoes_box", "wardrobe", "shoes", "button_shop", "shop_button_clothes", "button_shoes"},
      {"glasses_box", "wardrobe", "glasses", "button_shop", "shop_button_clothes", "button_glasses"},
      {"earrings_box", "wardrobe", "earrings", "button_shop", "shop_button_clothes", "button_earrings"},
      {"necklaces_box", "wardrobe", "necklaces", "button_shop", "shop_button_clothes", "button_necklaces"},
      {"costumes_box", "wardrobe", "costumes", "button_shop", "shop_button_clothes", "button_costumes"},
      {"furniture_box", "furniture", "", "button_shop", "shop_button_furniture", ""},
      {"food_box", "food", "", "button_shop", "shop_button_food", ""},
  }};
  return d;
}

// Starts as null and becomes an object on first use, so go through breadcrumbs() before reading it
// by menu name.
Json& table() {
  static Json t;
  return t;
}

// Keeps only menus that are tables of marks; says in one line what it dropped.
Json checked(const Json& read) {
  Json out = Json::object();
  std::vector<std::string> wrong;
  for (const auto& [menu, marks] : read.items()) {
    if (!marks.is_object()) {
      wrong.push_back("menu \"" + menu + "\" (not a table)");
      continue;
    }
    out[menu] = Json::object();
    // Only a literal true survives. Other values are dropped without being listed in `wrong`, and
    // a menu left with no marks stays as an empty table.
    for (const auto& [button, v] : marks.items())
      if (v == true) out[menu][button] = true;
  }
  platform::text::tell_wrong_fields("HOME_LIB_INTERFACE", kFile, wrong);
  return out;
}

bool owned(const CrumbDef& d, const Json& item, const Json& def) {
  const Json id = item.is_object() && item.contains("id") ? item["id"] : Json();
  const std::string test = d.test;
  if (test == "food") return lib_stats::is_food_owned(id);
  if (test == "minigame") {
    if (!def.is_array() || !id.is_number_integer()) return true;
    const int i = id.get<int>();
    // Ids count from 1: with 8 games, id 8 reads def[7], while 0 and 9 are answered as owned and
    // so raise no mark.
    if (i < 1 || i > static_cast<int>(def.size())) return true;
    return lib_stats::is_minigame_owned(def[i - 1].value("scene_name", ""));
  }
  // The item's own subcategory wins over the one in the table of categories.
  const std::string sub = item.is_object() && item.contains("subcategory") && item["subcategory"].is_string()
                              ? item["subcategory"].get<std::string>()
                              : d.subcategory;
  return lib_stats::is_item_owned(test == "furniture" ? "furniture" : "wardrobe", sub, id);
}

}  // namespace

const Json& breadcrumbs() {
  if (!table().is_object()) table() = Json::object();
  return table();
}

void set_breadcrumbs(const Json& params) {
  const Json p = params.is_object() ? params : Json::object();
  const std::string action = p.contains("action") && p["action"].is_string() ? p["action"].get<std::string>() : "";
  bool save = p.value("save", false) == true;
  bool refresh = p.value("refresh", false) == true;
  if (action == "reset") {
    // Clears memory only; the file keeps its marks unless the caller also passes `save`.
    table() = Json::object();
  } else if (action == "load") {
    if (utils::fileExists(kFile)) {
      // A file that is no table was kept aside by the load; it starts without marks.
      auto read = utils::loadTable(kFile, utils::Folder::Documents, utils::Shape::Object);
      table() = read ? checked(*read) : Json::object();
    } else {
      table() = Json::object();
      save = true;
    }
  } else if (action == "save") {
    save = true;
  } else {
    breadcrumbs();
    if (action == "add") {
      const std::string cat = p.value("category", "");
      const CrumbDef* d = nullptr;
      for (const auto& e : breadcrumbs_def())
        if (cat == e.category) d = &e;
      if (d && p.contains("items") && p["items"].is_array()) {
        // One item not owned is enough to mark the category, so the search stops there.
        bool fresh = false;
        for (const auto& item : p["items"])
          if (!owned(*d, item, p.value("def", Json()))) {
            fresh = true;
            break;
          }
        if (fresh) {
          // Marks the whole path to the item: for hat_box that is button_shop, shop_button_clothes
          // and button_hats. The marks reach the disk only if the caller passed `save`.
          if (*d->main_menu) table()["main_menu"][d->main_menu] = true;
          if (*d->shop_menu) table()["shop_menu"][d->shop_menu] = true;
          if (*d->skin_menu) table()["skin_menu"][d->skin_menu] = true;
        }
      }
    } else if (action == "remove") {
      const std::string menu = p.value("menu", ""), button = p.value("button", "");
      auto& t = table();
      if (!menu.empty() && !button.empty() && t.contains(menu) && t[menu].is_object() && t[menu].contains(button)) {
        t[menu].erase(button);
        save = true;
      } else {
        // Nothing was erased, so there is nothing to redraw; a `save` the caller asked for still
        // runs.
        refresh = false;
      }
    }
  }
  if (save) utils::saveTable(breadcrumbs(), kFile);
  if (!refresh) return;
  auto& hud = module().main_interface;
  if (!hud) return;
  // Only these two menus are redrawn from here; a changed "skin_menu" mark shows in the table
  // alone.
  if (p.value("menu", "") == "main_menu") hud->refresh_breadcrumbs();
  else if (p.value("menu", "") == "shop_menu")
    if (auto bar = std::dynamic_pointer_cast<ShopMenu>(hud->item("shop_menu"))) bar->refresh_breadcrumbs();
}

bool breadcrumb_marked(const std::string& menu, const std::string& button) {
  const Json& t = breadcrumbs();
  return t.contains(menu) && t[menu].is_object() && t[menu].value(button, false) == true;
}

}  // namespace home_lib_interface
