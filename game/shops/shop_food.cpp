/*
 * Builds the two shelves of the food shop and carries out what a press on a food does.
 * new_shop_food prepares the frame, the textures and one sorted list, and init_food_scroll then
 * turns the entries of that list into shelf items kept in `shown`. From there act sends a press to
 * the coin payment, the dialog for locked foods or the video offer. All three end in
 * add_item_to_bag, which adds the stock and updates the shelf. The dialog and video callbacks hold
 * a weak pointer and the item's key, and fall back to deliver_food when the shop or the item is
 * gone.
 */
#include <algorithm>
#include <cmath>

#include "game/audio/sounds.hpp"
#include "game/core/settings.hpp"
#include "game/core/utils.hpp"
#include "game/display/host.hpp"
#include "game/display/utils_screen.hpp"
#include "game/home/interface/interface_module.hpp"
#include "game/ui/interface_style.hpp"
#include "game/home/inventory/home_lib_inventory.hpp"
#include "game/shops/shelf_shop.hpp"
#include "game/state/lib_stats.hpp"
#include "game/state/state_defs.hpp"
#include "game/state/state_env.hpp"
#include "platform/bmfont/bitmap_text.hpp"
#include "platform/display/shapes.hpp"
#include "platform/log/log.hpp"
#include "platform/text/json.hpp"

namespace shops {

namespace pd = platform::display;
namespace hli = home_lib_interface;
namespace inv = home_lib_inventory;

namespace {

constexpr const char* kFoodFolder = "images/shop/food/";

void debug(const std::string& line) { platform::log::debug("SHOP_FOOD", line); }

using platform::text::text_of;

// The first of the two keys with a number above 0 wins, so {"width": 0, "w": 60} gives 60, and an
// entry with neither gives `otherwise`.
float size_of(const Json& def, const char* a, const char* b, float otherwise) {
  for (const char* k : {a, b})
    if (def.contains(k) && def[k].is_number() && def[k].get<double>() > 0) return def[k].get<float>();
  return otherwise;
}

// A missing or non-numeric `locked` counts as level 0, which no cat level of 0 or more falls short
// of, so such a food is not locked.
double level_of(const Json& def) {
  return def.is_object() && def.contains("locked") && def["locked"].is_number() ? def["locked"].get<double>() : 0;
}

// The need "fun" has its icon under another file name; the other needs are spelled as in the file.
// With names that passed is_need the result is one of the four icons new_shop_food loads.
std::string need_icon(const std::string& need) {
  if (need == "fun") return "p_mini_icon_happiness.png";
  return "p_mini_icon_" + need + ".png";
}

// The filter for effect names: one that fails here has no icon, so its line is left off the paper.
bool is_need(const std::string& n) { return n == "food" || n == "health" || n == "fun" || n == "sleep"; }

// Adds the stock of a delivery, also when the shop is gone.
void deliver_food(int id, bool video) { lib_stats::inc_food_qty(id, 1, video); }

}  // namespace

// The shelf of a food type, or 0 for a type that has no place on the shelves. "row1" and "row2"
// let the table name the shelf directly. A null type also gives 0, which init_food_scroll relies
// on for entries without one.
int food_row(const Json& type) {
  if (!type.is_string()) return 0;
  const std::string t = type.get<std::string>();
  if (t == "warm_drink" || t == "sweet" || t == "fruit" || t == "row1") return 1;
  if (t == "meal" || t == "vege" || t == "cold_drink" || t == "row2") return 2;
  return 0;
}

// Owning the food cancels both the lock and the mark. At cat level 5 an unowned food of level 6 is
// locked, one of level 5 gets the mark, and one of level 4 gets neither.
LockState food_lock(const Json& def, int cat_level) {
  const int id = def.value("array_index", 0);
  const bool owned = lib_stats::is_food_owned(id);
  const double level = level_of(def);
  return {!owned && level > cat_level, !owned && level == cat_level};
}

// Collects the ids that may become the video offer, in list order, and prefers foods the player
// can't buy with coins yet. choose_offer calls it through OfferDraw::candidates.
std::vector<int> food_offer_candidates(const Json& list, std::optional<int> previous, int cat_level) {
  // "row1" and "row2" are not in this list: foods of those types stand on the shelves but are not
  // drawn as an offer.
  static const std::vector<std::string> kTypes = {"warm_drink", "sweet", "fruit", "cold_drink", "meal", "vege"};
  std::vector<int> all, locked;
  for (const Json& e : list) {
    if (!e.is_object() || e.value("is_video", false)) continue;
    const std::string type = text_of(e, "type");
    if (std::find(kTypes.begin(), kTypes.end(), type) == kTypes.end()) continue;
    // A food of a switched-off pack is left out of the draw: its row would not show the offer.
    if (e.value("no_rewarded", false) == true || !pack_on(e)) continue;
    const Json p = e.value("price", Json());
    // Foods below a price of 5, or without a numeric price, are not offered; a price of exactly 5
    // is enough.
    if (!p.is_number() || p.get<double>() < 5) continue;
    const int id = e.value("array_index", 0);
    // Leaving out the last offer makes a new draw bring a different food. If it was the only one
    // that qualified, the result is empty and there is no offer.
    if (previous && id == *previous) continue;
    all.push_back(id);
    if (food_lock(e, cat_level).locked) locked.push_back(id);
  }
  // With locked ids 7, 9 and 12 the draw is among those three only. With just 7 and 9 it is among
  // all the candidates, those two included.
  return locked.size() >= 3 ? locked : all;
}

// cat_level and offers_allowed have to be set before the init_food_scroll calls, which read both.
std::shared_ptr<FoodShop> new_shop_food() {
  auto s = std::make_shared<FoodShop>();
  s->name = "shop_food";
  s->layout.folder = kFoodFolder;
  s->layout.backdrop = "f_bg-18.png";
  s->layout.visited = "food";
  const Json* placement = state_env::constant("rv_name_shop_food");
  s->layout.placement = placement && placement->is_string() ? placement->get<std::string>() : "shop_food_video";
  s->cat_level = lib_stats::level();
  s->build_frame();
  for (const char* f : {"ui_status_top_11.png", "ui_status_top_12.png", "p_mini_icon_food.png", "p_mini_icon_health.png",
                        "p_mini_icon_happiness.png", "p_mini_icon_sleep.png"})
    s->load_texture(std::string(kFoodFolder) + f);
  s->load_texture(std::string(hli::kFolder) + "ui_exclamation.png");
  // A copy of the definitions, so the video entry inserted later doesn't reach the shared table.
  Json list = prepared_list(state_defs::table("items_def_food"));
  const Json* enabled = state_env::constant("rv_food_enabled");
  // A missing rv_food_enabled counts as on, while a value other than true turns the offers off.
  // The ad settings, the session and the level rule must agree as well.
  s->offers_allowed = (!enabled || *enabled == true) &&
                      (settings::flag("showAds") || settings::flag("force_show_rewarded")) && session_videos() &&
                      hli::is_rewarded_video_level_enabled("shop_items_level");
  // Both calls work on the same list, and the row 1 pass puts the video copy at its front. Row 2
  // is filled before that, and would skip the copy in any case.
  s->init_food_scroll(2, list);
  s->init_food_scroll(1, list);
  if (s->offers_allowed) {
    s->rewarded_video_event({{"action", "preload"}});
    s->listen_videos();
  }
  s->start_motion("shop_shelves");
  return s;
}

// Foods with an `object_def` table are built as food objects, the others as a plain image. The
// caller inserts the node and sets its place.
pd::NodePtr FoodShop::new_picture(const ShelfItem& item) {
  const Json& def = item.def;
  if (def.contains("object_def") && def["object_def"].is_object()) {
    inv::FoodObjectParams p;
    p.mode = "shop";
    return inv::new_food_object(def, p);
  }
  const std::string img = text_of(def, "img");
  // A food without a picture stays on the shelf with "missing.png" and can still be bought.
  if (img.empty()) debug("WARNING: food " + std::to_string(item.id) + " (" + name_of(def) + ") has no picture");
  return pd::new_image(nullptr, std::string(kFoodFolder) + "items/" + (img.empty() ? "missing" : img) + ".png",
                       size_of(def, "width", "w", 84), size_of(def, "height", "h", 76));
}

// Fills one shelf from left to right, 80 units per food. An entry that is skipped doesn't move
// `x`, so it leaves no gap. For row 1 the video offer is chosen first and added to `list`, which
// is why the list is passed by reference.
void FoodShop::init_food_scroll(int row, Json& list) {
  auto content = scroll->content;
  if (row == 1 && offers_allowed) {
    OfferDraw d;
    d.stats_key = "shop_food_rv";
    d.row = 1;
    d.reload_s = state_env::constant_number("rv_food_reload_time", 28800);
    d.now = state_env::now();
    // The level is captured by value, so the function in `d` holds no pointer to the shop.
    const int level = cat_level;
    d.candidates = [level](const Json& l, std::optional<int> previous) {
      return food_offer_candidates(l, previous, level);
    };
    offer_id = choose_offer(list, d);
    if (offer_id) {
      // entry_by_id points into `list`, and the insertion below would invalidate that pointer, so
      // the entry is copied first. The original stays in the list: the same food can be on offer
      // for a video and on sale for coins.
      Json copy = *entry_by_id(list, *offer_id);
      copy["currency"] = "video";
      copy["is_video"] = true;
      list.insert(list.begin(), copy);
    }
  }
  const float line = row_y(row);
  float x = row == 1 ? 40 + static_cast<float>(utils::get_safe_offset()) : 80;
  float right = 0;
  for (const Json& def : list) {
    const bool video = def.value("is_video", false) == true;
    if (!pack_on(def)) continue;
    if (!video && def.contains("type") && food_row(def["type"]) == 0) {
      // Potions and the vending machine's foods are sold elsewhere; any other type is a fault of the table.
      const Json& t = def["type"];
      // Reported in the row 2 pass only, so that one entry gives one debug line and not two.
      if (row == 2 && potion_row(t) == 0 && t != "vending")
        debug("WARNING: food " + std::to_string(def.value("array_index", 0)) + " (" + name_of(def) +
              ") has an unknown type " + t.dump() + "; it is not on the shelves");
      continue;
    }
    // The video copy goes to row 1 whatever its type. An offered "meal" thus stands in row 1 with
    // a video button and in row 2 with its price.
    if (video ? row != 1 : food_row(def.value("type", Json())) != row) continue;
    ShelfItem item;
    item.id = def.value("array_index", 0);
    item.row = row;
    item.def = def;
    item.is_video = video;
    // The suffix keeps the two copies of a food apart in `shown`: "meal_7" for coins,
    // "meal_7_video" for the offer.
    item.key = text_of(def, "type") + "_" + std::to_string(item.id) + (video ? "_video" : "");
    if (!video) {
      item.price = price_of(def);
      // Leaving before anything is inserted means an unpriced food puts no parts on the shelf.
      // Past this point an item that is no video has a price, which the tag code below
      // dereferences.
      if (!item.price) continue;
    }
    const LockState lock = food_lock(def, cat_level);
    // The offer is open even for a food above the cat's level; only the coin copy carries the
    // lock.
    item.locked = !video && lock.locked;

    if (def.contains("food_glow") && def["food_glow"].is_object()) {
      auto glow = inv::new_food_glow(def["food_glow"], content.get());
      glow->x = x;
      glow->y = line - 5;
      (*items)["glow_" + item.key] = glow;
    }
    item.picture = new_picture(item);
    content->insert(item.picture);
    item.picture->name = item.key;
    item.picture->x = x;
    item.picture->y = line + item.picture->fields.value("y_offset", 0.0f);
    item.picture->fields["def_index"] = item.id;
    item.picture->fields["is_locked"] = item.locked;
    if (item.price) item.picture->fields["price"] = *item.price;
    if (video) item.picture->fields["is_video"] = true;
    if (def.contains("object_def")) (*items)["food_" + item.key] = item.picture;

    // The paper with the effects above the food.
    item.group = pd::new_group(content.get());
    item.group->name = "paper_" + item.key;
    item.group->x = x;
    item.group->y = line - 30;
    std::vector<std::pair<std::string, double>> effects;
    if (def.contains("effects") && def["effects"].is_array())
      for (const Json& e : def["effects"])
        if (e.is_object() && is_need(text_of(e, "name")) && e.contains("value") && e["value"].is_number())
          effects.emplace_back(text_of(e, "name"), e["value"].get<double>());
    // The paper has room for two lines, so the first two usable effects win.
    if (effects.size() > 2) effects.resize(2);
    const bool two = effects.size() > 1;
    EffectPaper ep;
    // The smaller paper also serves a food without effects. With two effects the height is 32 and
    // the lines sit at -12 and -2.
    ep.file = std::string(kFoodFolder) + (two ? "ui_status_top_12.png" : "ui_status_top_11.png");
    ep.width = 44;
    ep.height = two ? 32 : 22;
    ep.top = -20;
    for (std::size_t i = 0; i < effects.size(); ++i)
      ep.lines.push_back({std::string(kFoodFolder) + need_icon(effects[i].first), effect_text(effects[i].second, false),
                          -12 + 10 * static_cast<float>(i)});
    auto paper = add_effect_paper(item.group.get(), ep);
    if (lock.mark && !video) {
      item.mark = shared_image(item.group.get(), std::string(hli::kFolder) + "ui_exclamation.png", 15, 15);
      item.mark->name = "mark_" + item.key;
      // Mended: inside the paper's corner the mark covered the effect lines, so on a paper with lines it sits
      // just outside the corner, however wide the lines made it.
      item.mark->x = effects.empty() ? 22 - 1 : paper->width() / 2 + 1;
      item.mark->y = effects.empty() ? -20 + 2 : -20 - 2;
      item.picture->fields["mark_idx"] = item.key;
    }

    if (video) {
      item.video = new_video_button(item.key);
      content->insert(item.video);
      item.video->x = x;
      item.video->y = line + 39;
      item.video->fields["def_index"] = item.id;
      item.video->fields["name"] = item.key;
      attach_touch(item.video, item.key);
    } else {
      item.tag = new_tag(item.key, "coins");
      hli::PriceValue v;
      v.price = *item.price;
      v.currency = "coins";
      item.tag->set_value(v);
      content->insert(item.tag);
      // Measured after set_value, so that the width includes the price; the shift by half of it
      // depends on that.
      item.tag->x = x + item.tag->content_bounds().width() / 2;
      item.tag->y = line + 38;
      item.tag->fields["price"] = *item.price;
      item.tag->fields["def_index"] = item.id;
      // False even for a locked food: its tag is hidden until the unlock, and add_item_to_bag then
      // only has to show it.
      item.tag->fields["is_locked"] = false;
      item.tag->fields["target_item"] = item.key;
      // The tag of a locked food is built all the same and hidden, so an unlock just swaps the
      // visibility of tag and lock.
      if (item.locked) {
        item.tag->isVisible = false;
        hli::ToggleOptions o;
        o.unactive_name = std::string(hli::kFolder) + "ui_icon_locked.png";
        o.active_name = std::string(hli::kFolder) + "ui_icon_locked_touch.png";
        o.width = o.height = 25;
        o.touch = false;
        item.lock = hli::new_toggle_button(o);
        item.lock->name = "lock_" + item.key;
        content->insert(item.lock);
        item.lock->x = x;
        item.lock->y = line + 35;
        item.lock->fields["def_index"] = item.id;
        item.lock->fields["name"] = item.key;
        attach_touch(item.lock, item.key);
      }
    }
    attach_touch(item.picture, item.key);
    right = x + 40;
    // `item` is moved from here on, so everything that needs it must come before this line.
    shown[item.key] = std::move(item);
    x += 80;
  }
  // Three foods in row 2 stand at x 80, 160 and 240, so `right` ends at 280 and the content needs
  // 280 plus pad_right. The maximum keeps a short row from going below the width in the options.
  scroll->set_scroll_width(std::max(scroll->options.scroll_width, right + layout.pad_right));
}

// Decides between video, coins and the dialog for locked foods. A press through the tag is handled
// as a coin purchase; a video item has no price, so such a press on it ends at the price check.
void FoodShop::act(ShelfItem& item, const pd::NodePtr& control, bool through_tag) {
  auto* sm = sounds::manager();
  if (item.is_video && !through_tag) {
    if (item.is_enabled) start_video_offer(item.key);
    return;
  }
  if (through_tag || !item.locked) {
    if (!item.price) return;
    // The null passed on marks a coin purchase for add_item_to_bag.
    if (pay("coins", *item.price, "food", name_of(item.def))) add_item_to_bag(item.key, nullptr);
    return;
  }
  if (sm) sm->play_sound("button_sound");
  auto& hud = hli::module().main_interface;
  if (!hud) return;
  // The dialog can answer after the shop has closed. The weak pointer doesn't keep the shop alive,
  // and the copied key and id are enough to deliver the food without it.
  std::weak_ptr<FoodShop> weak = std::static_pointer_cast<FoodShop>(shared_from_this());
  const std::string key = item.key;
  const int id = item.id;
  hli::DialogCallbacks callbacks;
  callbacks["callback"] = [weak, key, id](const Json& answer) {
    // An answer without a price becomes 0 and not null, because null would be taken for a coin
    // purchase.
    const Json paid = answer.is_object() && answer.contains("price") ? answer["price"] : Json(0);
    if (auto self = weak.lock(); self && self->find(key)) self->add_item_to_bag(key, paid);
    else deliver_food(id, false);
  };
  hud->show_locked_dialog(true,
                          {{"name", "food"},
                           {"locked_def", item.def},
                           {"locked_item", {{"name", item.lock ? item.lock->name : key}, {"def_index", id}}},
                           {"log_kind", "food"},
                           {"shopping_kind", "shopping_food"}},
                          callbacks);
}

// `how` tells the kind of purchase: null for coins, true for a video, another value for the dialog
// of a locked food. An unknown key returns before any stock is added, so the callbacks check find
// first and use deliver_food otherwise.
void FoodShop::add_item_to_bag(const std::string& key, const Json& how) {
  ShelfItem* item = find(key);
  if (!item) return;
  const bool video = how == true;
  // A coin purchase has already sounded with its payment.
  if (!how.is_null())
    if (auto* sm = sounds::manager()) sm->play_sound("shop_coins");
  deliver_food(item->id, video);
  if (how.is_null()) utils::logEvent("shopping_food", {{"shopping_item", name_of(item->def)}});
  const float off = item->def.contains("bag_off") && item->def["bag_off"].is_number() ? item->def["bag_off"].get<float>() : 0;
  fly_to_bag(*item, -15, 12, -30 - off, -20 - off);
  // A video gives one piece of food and leaves lock and mark alone.
  if (!video && item->locked) {
    // Unlocked for diamonds: buyable for coins at once.
    item->locked = false;
    if (item->lock) item->lock->isVisible = false;
    if (item->tag) item->tag->isVisible = true;
    item->picture->fields["is_locked"] = false;
  }
  // Dropping the pointer as well as the node keeps the next purchase of this food from removing
  // the mark again.
  if (!video && item->mark) {
    item->mark->remove_self();
    item->mark.reset();
    item->picture->fields.erase("mark_idx");
  }
}

// The reward function looks the item up again by key, since the shelf may be gone when the video
// ends. Both log events are written whether or not the shop is still there.
void FoodShop::start_video_offer(const std::string& key) {
  ShelfItem* item = find(key);
  if (!item) return;
  std::weak_ptr<FoodShop> weak = std::static_pointer_cast<FoodShop>(shared_from_this());
  const int id = item->id;
  run_video_offer({{"dialog_type", "rewarded_food"}, {"item_id", id}}, "shop food", [weak, key, id] {
    if (auto self = weak.lock(); self && self->find(key)) self->add_item_to_bag(key, true);
    else deliver_food(id, true);
    utils::logEvent("rewarded_video", {{"rewarded_video_reward", "food"}});
    utils::logEvent("rewarded_video_food", {{"rewarded_video_reward", key}});
  });
}

}  // namespace shops
