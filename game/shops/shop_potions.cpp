/*
 * Builds the potion shop on the shared shelf frame: two rows of potions chosen by type, each with
 * a picture, a paper of effects and either a price tag or a video button. The factory fills the
 * layout and decides whether offers are allowed before the rows are laid out, because the row code
 * reads that flag. Both rows walk one shared list, into which a drawn offer is put as a marked
 * copy. A tap ends in a payment or in a rewarded video, and both ways raise the stock first and
 * then fly the bought amount to the bag.
 */
#include <algorithm>
#include <cmath>

#include "game/audio/sounds.hpp"
#include "game/core/settings.hpp"
#include "game/core/utils.hpp"
#include "game/display/host.hpp"
#include "game/display/utils_screen.hpp"
#include "game/ui/generic_widgets.hpp"
#include "game/home/interface/interface_module.hpp"
#include "game/ui/interface_style.hpp"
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

namespace {

constexpr const char* kPotionFolder = "images/shop/potions/";
constexpr const char* kPotionsFoodFolder = "images/shop/food/";
constexpr int kNeverOffered = 54;
// Mended: the rows' light blue (53, 214, 251) and pale red (244, 119, 123) read at under 3:1 on the white
// paper, below what every text of the game keeps; these are the same hues dark enough to read.
constexpr std::array<float, 3> kGoodInk = {0, 120, 190};
constexpr std::array<float, 3> kBadInk = {190, 40, 70};

void potions_debug(const std::string& line) { platform::log::debug("SHOP_POTIONS", line); }

using platform::text::text_of;

// The need "fun" is drawn with the happiness picture, the other needs under their own names:
// need_icon("fun", true) gives p_mini_icon_happiness_red.png.
std::string need_icon(const std::string& need, bool red) {
  const std::string base = need == "fun" ? "p_mini_icon_happiness" : "p_mini_icon_" + need;
  return base + (red ? "_red" : "") + ".png";
}

// How many potions one purchase gives, at least 1. The badge, the stock and the flights to the bag
// all use it, so they must keep asking here to agree.
int amount_factor(const Json& def) {
  return std::max(1, lib_stats::get_potions_amount_factor({{"location", "shop"}, {"potion_def", def}}));
}

// The paper's size digit: 1, 2 or 4.
int cloud_of(const Json& def) {
  // Only a whole number passes: a size written as 2.0 or as text is logged and drawn small. The
  // result becomes part of a file name and picks the paper's height, so a new size needs both.
  const Json c = def.value("cloud_size", Json());
  if (c.is_number_integer() && (c == 1 || c == 2 || c == 4)) return c.get<int>();
  potions_debug("WARNING: potion " + std::to_string(def.value("array_index", 0)) + " (" + name_of(def) +
        ") has no cloud_size of 1, 2 or 4 (" + c.dump() + "); the small paper is used");
  return 1;
}

}  // namespace

// Small and big potions stand on row 1, special and bad ones on row 2. Any other food gives 0, a
// row that new_shop_potions doesn't fill, so it stays off the shelves.
int potion_row(const Json& type) {
  if (!type.is_string()) return 0;
  const std::string t = type.get<std::string>();
  if (t == "potion_small" || t == "potion_big") return 1;
  if (t == "potion_special" || t == "potion_bad") return 2;
  return 0;
}

// The ids that a row may offer for a video. The previous offer is left out so that it doesn't come
// twice running; if it was the only fitting potion, the result is empty.
std::vector<int> potion_offer_candidates(const Json& list, std::optional<int> previous, int row) {
  std::vector<int> out;
  for (const Json& e : list) {
    if (!e.is_object() || e.value("is_video", false) || potion_row(e.value("type", Json())) != row) continue;
    const int id = e.value("array_index", 0);
    if (id == kNeverOffered || (previous && id == *previous)) continue;
    out.push_back(id);
  }
  return out;
}

std::shared_ptr<PotionShop> new_shop_potions() {
  auto s = std::make_shared<PotionShop>();
  s->name = "shop_potions";
  s->layout.folder = kPotionFolder;
  s->layout.backdrop = "potions_bg.png";
  s->layout.scroll_up = 15;
  s->layout.extra_height = 0;
  s->layout.pad_left = 0;
  s->layout.pad_right = 25;
  s->layout.row_lower = 0;
  s->layout.visited = "potions";
  const Json* placement = state_env::constant("rv_name_shop_potions");
  s->layout.placement = placement && placement->is_string() ? placement->get<std::string>() : "shop_potions_video";
  s->build_frame();
  Json list = prepared_list(state_defs::table("items_def_food"));
  const Json* enabled = state_env::constant("rv_potions_enabled");
  // Each condition must hold. An absent rv_potions_enabled counts as enabled, while one that is
  // present must be true.
  s->offers_allowed = (!enabled || *enabled == true) &&
                      (settings::flag("showAds") || settings::flag("force_show_rewarded")) && session_videos() &&
                      hli::is_rewarded_video_level_enabled("shop_items_level");
  // The rows share the list by reference, so an offer inserted for row 1 is still in it when row 2
  // is laid out; the row test on its type keeps it off the lower shelf.
  s->init_potions_scroll(1, list);
  s->init_potions_scroll(2, list);
  if (s->offers_allowed) {
    s->rewarded_video_event({{"action", "preload"}});
    s->listen_videos();
  }
  s->start_motion("shop_shelves");
  return s;
}

// A potion without a picture name is logged and drawn with missing.png, so it still has a node to
// tap.
pd::NodePtr PotionShop::new_picture(const ShelfItem& item) {
  const std::string img = text_of(item.def, "img");
  if (img.empty()) potions_debug("WARNING: potion " + std::to_string(item.id) + " (" + name_of(item.def) + ") has no picture");
  return pd::new_image(nullptr, std::string(kPotionFolder) + (img.empty() ? "missing" : img) + ".png", 72, 65);
}

void PotionShop::init_potions_scroll(int row, Json& list) {
  auto content = scroll->content;
  if (offers_allowed) {
    OfferDraw d;
    d.stats_key = "shop_potions_rv";
    d.row = row;
    d.reload_s = state_env::constant_number("rv_potions_reload_time", 28800);
    d.now = state_env::now();
    // The lambda carries the row by value, so the draw considers only potions of the shelf being
    // filled.
    d.candidates = [row](const Json& l, std::optional<int> previous) {
      return potion_offer_candidates(l, previous, row);
    };
    if (auto id = choose_offer(list, d)) {
      offers[row] = *id;
      // The entry is copied before the insertion, which shifts the list's elements. The copy keeps
      // its type, passes the row test below and, being first in the list, stands first on its
      // shelf.
      Json copy = *entry_by_id(list, *id);
      copy["currency"] = "video";
      copy["is_video"] = true;
      list.insert(list.begin(), copy);
    }
  }
  const float line = row_y(row);
  // x moves on by 94 only for a potion that is really placed, so skipped entries leave no gap: the
  // third one stands 188 right of the first.
  float x = 60 + static_cast<float>(utils::get_safe_offset());
  float right = 0;
  for (const Json& def : list) {
    if (potion_row(def.value("type", Json())) != row) continue;
    const bool video = def.value("is_video", false) == true;
    ShelfItem item;
    item.id = def.value("array_index", 0);
    item.row = row;
    item.def = def;
    item.is_video = video;
    // The suffix keeps the offer apart from the same potion sold normally, as in
    // potion_small12_video beside potion_small12. Without it the second would overwrite the first
    // in shown.
    item.key = text_of(def, "type") + std::to_string(item.id) + (video ? "_video" : "");
    if (!video) {
      item.price = price_of(def);
      // A potion without a price, or with a currency other than coins or diamonds, is left out
      // before any node is made for it.
      if (!item.price) continue;
      item.currency = text_of(def, "currency");
      if (item.currency != "coins" && item.currency != "diamonds") {
        potions_debug("WARNING: potion " + std::to_string(item.id) + " (" + name_of(def) + ") has no currency of coins or diamonds; not for sale");
        continue;
      }
    }
    const int factor = amount_factor(def);
    item.picture = new_picture(item);
    content->insert(item.picture);
    item.picture->name = item.key;
    item.picture->x = x;
    item.picture->y = line - 3;
    item.picture->fields["def_index"] = item.id;
    item.picture->fields["name"] = name_of(def);
    item.picture->fields["def_name"] = item.key;
    if (item.price) item.picture->fields["price"] = *item.price;
    item.picture->fields["currency"] = video ? "video" : item.currency;
    if (video) item.picture->fields["is_video"] = true;
    if (factor > 1) {
      hli::CircleCountParams cp;
      cp.number = factor;
      auto badge = hli::new_circle_count(cp);
      badge->name = "badge_" + item.key;
      content->insert(badge);
      badge->x = x + 10;
      badge->y = item.picture->y + 22;
    }

    item.group = pd::new_group(content.get());
    item.group->name = "paper_" + item.key;
    item.group->x = x + (row == 1 ? 32 : 28);
    item.group->y = item.picture->y - (row == 1 ? 32 : 29);
    const int cloud = cloud_of(def);
    EffectPaper ep;
    // Row and size are the two closing digits: row 2 with size 4 loads ui_status_right_24.png at
    // height 47.
    ep.file = std::string(kPotionsFoodFolder) + "ui_status_right_" + std::to_string(row) + std::to_string(cloud) + ".png";
    ep.width = 49;
    ep.height = cloud == 1 ? 17 : cloud == 2 ? 27 : 47;
    ep.icon_x = -10.5f;
    ep.text_x = -2.5f;
    ep.ink = row == 1 ? kGoodInk : kBadInk;
    int line_no = 0;
    if (def.contains("effects") && def["effects"].is_array()) {
      for (const Json& e : def["effects"]) {
        if (!e.is_object()) continue;
        const std::string n = text_of(e, "name");
        const double value = e.contains("value") && e["value"].is_number() ? e["value"].get<double>() : 0;
        const float first = 8;
        if (n == "all") {
          // "all" spreads into the four needs with the same value, on lines at 8, 18, 28 and 38.
          int i = 0;
          for (const char* need : {"food", "health", "fun", "sleep"})
            ep.lines.push_back({std::string(kPotionsFoodFolder) + need_icon(need, false), effect_text(value, true),
                                first + 10 * static_cast<float>(i++)});
        } else if (n == "random") {
          ep.lines.push_back({std::string(kPotionsFoodFolder) + "p_mini_icon_surprise.png", "", first + 5, 3.f, 20, 15});
        } else if (n == "food" || n == "health" || n == "fun" || n == "sleep") {
          ep.lines.push_back({std::string(kPotionsFoodFolder) + need_icon(n, row == 2), effect_text(value, true),
                              first + 10 * static_cast<float>(line_no)});
        }
        // The line advances for an unknown effect name too, which leaves an empty line; the third
        // effect stands at 28 whatever came before it.
        ++line_no;
      }
    }
    const float paper_right = item.group->x + add_effect_paper(item.group.get(), ep)->width() / 2;

    if (video) {
      item.video = new_video_button(item.key);
      content->insert(item.video);
      item.video->x = x - (row == 1 ? 5 : 8.5f);
      item.video->y = line + 39;
      item.video->fields["def_index"] = item.id;
      item.video->fields["target_item"] = item.key;
      item.video->fields["name"] = item.key;
      attach_touch(item.video, item.key);
    } else {
      item.tag = new_tag(item.key, item.currency);
      hli::PriceValue v;
      v.price = *item.price;
      v.currency = item.currency;
      item.tag->set_value(v);
      content->insert(item.tag);
      // The width is measured after set_value, since the price text changes it; half of it centres
      // the tag under the paper.
      const float w = item.tag->content_bounds().width();
      item.tag->x = item.group->x - w / 2 - (item.currency == "diamonds" ? 3 : 0);
      item.tag->y = line + 38;
      item.tag->fields["price"] = *item.price;
      item.tag->fields["currency"] = item.currency;
      item.tag->fields["def_index"] = item.id;
      item.tag->fields["target_item"] = item.key;
    }
    attach_touch(item.picture, item.key);
    // The shelf scrolls far enough to show the last paper whole.
    right = std::max(x + 36, paper_right);
    // The item is moved into the map, so nothing may read it below this point.
    shown[item.key] = std::move(item);
    x += 94;
  }
  // The width only grows: the second row can't cut short a longer first one.
  scroll->set_scroll_width(std::max(scroll->options.scroll_width, right + layout.pad_right));
}

// A tap on the picture lights the control that acts for it, the video button or the price tag.
pd::NodePtr PotionShop::highlight_of(const ShelfItem& item, const pd::NodePtr& control) const {
  if (control != item.picture) return control;
  if (item.video) return item.video;
  return item.tag;
}

// An offer has no price, so a tap reaching it through a tag stops at the price test. For the
// others pay comes first, and when it refuses nothing is given.
void PotionShop::act(ShelfItem& item, const pd::NodePtr&, bool through_tag) {
  const int factor = amount_factor(item.def);
  if (item.is_video && !through_tag) {
    if (item.is_enabled) start_video_offer(item.key);
    return;
  }
  if (!item.price) return;
  const std::string name = name_of(item.def);
  if (!pay(item.currency, *item.price, "potions", name)) return;
  lib_stats::inc_food_qty(item.id, factor);
  add_item_to_bag(item.key, factor);
  utils::logEvent("shopping_potions", {{"shopping_item", name}});
}

void PotionShop::add_item_to_bag(const std::string& key, int amount) {
  ShelfItem* item = find(key);
  if (!item) return;
  const int n = std::max(1, amount);
  // The flights start 150 apart, closer when there are many: 4 potions use 150, 10 use 100, so the
  // last one starts before 1000.
  const double gap = std::min(150.0, 1000.0 / n);
  for (int i = 0; i < n; ++i) fly_to_bag(*item, -15, 25, -35, -15, gap * i);
}

void PotionShop::start_video_offer(const std::string& key) {
  ShelfItem* item = find(key);
  if (!item) return;
  std::weak_ptr<PotionShop> weak = std::static_pointer_cast<PotionShop>(shared_from_this());
  const int id = item->id;
  const Json def = item->def;
  const int factor = amount_factor(def);
  run_video_offer({{"dialog_type", "rewarded_potions"}, {"item_id", id}, {"amount", factor}}, "shop potions",
                  [weak, key, id, def] {
                    // The callback works on its own copies of id and def, so the potions are
                    // credited even if the shop has closed; only the flight to the bag needs the
                    // shop.
                    const int n = amount_factor(def);
                    lib_stats::inc_food_qty(id, n);
                    if (auto self = weak.lock()) self->add_item_to_bag(key, n);
                    utils::logEvent("rewarded_video", {{"rewarded_video_reward", "potion"}});
                    utils::logEvent("rewarded_video_potion", {{"rewarded_video_reward_potion", name_of(def)}});
                  });
}

}  // namespace shops
