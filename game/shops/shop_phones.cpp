/*
 * Runs the shop for phones and ringtones, shown as two shelf rows filled from the
 * items_def_specials table. new_shop_phones builds the frame, reads the current choices and fills
 * each row through init_items_scroll. A tap arrives in act and goes to select, which lifts the
 * picture, previews a ringtone and copies the item's details into the active_ fields. buy_dialog
 * draws the price button from those fields and on_price_button acts on them, so they must describe
 * the item of active_key before the button is refreshed. selected is kept apart from them and
 * holds the choice in use for each type.
 */
#include "game/shops/shop_phones.hpp"

#include <cmath>

#include "game/audio/sounds.hpp"
#include "game/core/utils.hpp"
#include "game/display/utils_screen.hpp"
#include "game/home/interface/interface_module.hpp"
#include "game/kit/kit.hpp"
#include "game/ui/interface_style.hpp"
#include "game/state/lib_stats.hpp"
#include "game/state/state_defs.hpp"
#include "platform/audio/audio.hpp"
#include "platform/log/log.hpp"

namespace shops {

namespace pd = platform::display;
namespace hli = home_lib_interface;

namespace {

constexpr const char* kShopFolder = "images/shop/";
constexpr const char* kPhonesFolder = "images/shop/phones/";
constexpr float kLift = 24, kTurn = 8;
constexpr double kLiftMs = 250;

void phones_debug(const std::string& line) { platform::log::debug("SHOP_PHONES", line); }

// A missing key or a value of another type gives the fallback, so callers need no checks of their
// own on table entries.
double number_of(const Json& def, const char* key, double otherwise) {
  return def.is_object() && def.contains(key) && def[key].is_number() ? def[key].get<double>() : otherwise;
}

int chosen(const char* type) {
  // Mended: a stored 0 or less names no item (the pet's look shows phone 1 for it); the shop takes the first as the choice.
  const std::optional<int> id = whole_of(lib_stats::get_character_data(type, true));
  return id && *id > 0 ? *id : 1;
}

using kit::play;

}  // namespace

std::shared_ptr<PhoneShop> new_shop_phones() {
  auto s = std::make_shared<PhoneShop>();
  s->name = "shop_phones";
  s->layout.folder = kPhonesFolder;
  s->layout.backdrop = "phone_shop_bg.png";
  s->layout.shelf = std::string(kPhonesFolder) + "ph_shelf.png";
  s->layout.visited = "phones";
  s->layout.bag = false;
  // Read before the rows are filled, because init_items_scroll compares each item's locked level
  // with it.
  s->cat_level = lib_stats::level();
  s->build_frame();
  // The keys are the same type names that the rows, the owned items and the character data use.
  s->selected = {{"phone", chosen("phone")}, {"ringtone", chosen("ringtone")}};
  const Json table = state_defs::table("items_def_specials");
  for (const auto& [row, type] : {std::pair<int, const char*>{1, "phone"}, {2, "ringtone"}}) {
    const Json defs = table.is_object() && table.contains(type) ? table[type] : Json();
    if (!defs.is_array()) phones_debug(std::string("WARNING: items_def_specials has no list of ") + type);
    s->init_items_scroll(row, prepared_list(defs), type);
  }
  s->start_motion("shop_phone");
  // A preview never outlives the shop.
  lib_object::extend_on_destroy(*s, [](lib_object::DisplayObject& o) {
    auto& shop = static_cast<PhoneShop&>(o);
    shop.cancel_ring_sound();
    shop.selected.clear();
    shop.price_button.reset();
  });
  return s;
}

// Lays one row out from left to right, 80 apart, and enters each item in shown under its key.
void PhoneShop::init_items_scroll(int row, const Json& list, const std::string& type) {
  auto content = scroll->content;
  const float line = row_y(row);
  float x = 50 + static_cast<float>(utils::get_safe_offset());
  float right = 0;
  for (const Json& def : list) {
    ShelfItem item;
    item.id = def.value("array_index", 0);
    item.row = row;
    item.def = def;
    // Type and id joined, such as phone_3; select cuts the type off again at the last underscore.
    item.key = type + "_" + std::to_string(item.id);
    item.price = price_of(def);
    // Mended: an entry without a valid price could be neither bought nor shown on the button; it stays off the shelf.
    if (!item.price) continue;
    // Half the height puts the shadow at the picture's foot, and shadow_off raises it: a height of
    // 60 with an offset of 5 gives line + 25.
    const float h = static_cast<float>(number_of(def, "h", 60));
    // A shadow_off of false (as the table writes "none") counts as 0.
    const float shadow_y = line + h / 2 - static_cast<float>(number_of(def, "shadow_off", 0));
    auto shadow = shared_image(content.get(), std::string(kPhonesFolder) + "phone_shadow.png", 29, 7);
    shadow->x = x;
    shadow->y = shadow_y;
    item.picture = new_picture(item);
    content->insert(item.picture);
    item.picture->name = item.key;
    item.picture->x = x;
    item.picture->y = line;
    // rest_y keeps the shelf height, because y itself changes while select lifts the picture.
    item.picture->fields = {{"rest_y", line}, {"def_index", item.id}, {"type", type}};
    const double locked = number_of(def, "locked", 0);
    // Only items not yet owned get a mark. At cat_level 5, a locked value of 6 shows the lock, 5
    // shows the new mark, and 4 or 0 shows none.
    if (!lib_stats::is_item_owned("wardrobe", type, item.id) && locked != 0 && locked >= cat_level) {
      item.locked = locked > cat_level;
      item.mark = shared_image(content.get(), std::string(hli::kFolder) + (item.locked ? "ui_icon_locked.png" : "ui_icon_new.png"),
                               25, 25);
      item.mark->name = (item.locked ? "lock_" : "new_") + item.key;
      item.mark->x = x;
      item.mark->y = shadow_y + 15;
      item.mark->fields = {{"def_index", item.id}, {"type", type}};
      attach_touch(item.mark, item.key);
    }
    attach_touch(item.picture, item.key);
    right = x + 40;
    // The item is moved into the map, so nothing after this may read it. The touch handlers were
    // given the key, not the local item.
    shown[item.key] = std::move(item);
    x += 80;
  }
  // Taking the larger width lets the second row widen the scroll but not cut off a longer first
  // row.
  scroll->set_scroll_width(std::max(scroll->options.scroll_width, right + layout.pad_right));
}

// Returns an image without a parent, which init_items_scroll inserts. The table's img is a path
// below images/shop/ without its extension, hence the folder in the placeholder's name.
pd::NodePtr PhoneShop::new_picture(const ShelfItem& item) {
  const Json& def = item.def;
  std::string img = def.contains("img") && def["img"].is_string() ? def["img"].get<std::string>() : "";
  if (img.empty()) {
    phones_debug("WARNING: " + item.key + " (" + name_of(def) + ") has no picture; a placeholder stands in");
    img = "phones/missing";
  }
  return pd::new_image(nullptr, std::string(kShopFolder) + img + ".png", static_cast<float>(number_of(def, "w", 60)),
                       static_cast<float>(number_of(def, "h", 60)));
}

void PhoneShop::act(ShelfItem& item, const pd::NodePtr&, bool) { select(item); }

void PhoneShop::select(ShelfItem& item) {
  // A second tap on the active item changes nothing and does not replay its ringtone.
  if (item.key == active_key) return;
  const std::string type = item.key.substr(0, item.key.rfind('_'));
  play("shop_change_clothes");
  if (type == "ringtone") {
    // Stops the previous preview first, so two ringtones do not overlap.
    cancel_ring_sound();
    if (auto* sm = sounds::manager()) ring_channel = sm->play_sound("shop_phone_" + std::to_string(item.id));
  }
  // Works from rest_y and cancels the running lift, so quick taps do not add up: a picture resting
  // at 200 rises to 176 and returns to exactly 200.
  auto move = [this](ShelfItem& it, bool up) {
    const float rest = it.picture->fields.value("rest_y", it.picture->y);
    cancel_transition("lift_" + it.key);
    platform::anim::TransitionParams p;
    p.time = kLiftMs;
    p.easing = "inOutSine";
    p.props = {{"y", up ? rest - kLift : rest}, {"rotation", up ? kTurn : 0.0f}};
    add_transition("lift_" + it.key, it.picture, p);
  };
  // Has to run before active_key is overwritten, as this is the last use of the old key.
  if (ShelfItem* before = find(active_key)) move(*before, false);
  move(item, true);
  active_key = item.key;
  active_type = type;
  active_index = item.id;
  active_price = item.price.value_or(0);
  active_name = name_of(item.def);
  // The choice in use counts as owned even if it was never bought, as with the default item 1.
  active_owned = lib_stats::is_item_owned("wardrobe", type, item.id) || selected[type] == item.id;
  // Asks for the level again instead of using cat_level. A level equal to the locked value is
  // enough.
  active_locked = !active_owned && lib_stats::level(true) < number_of(item.def, "locked", 0);
  buy_dialog(active_price == 0 || active_owned ? "use" : "buy");
  // The item was locked when the shelf was built but is open now, so its lock goes. A new mark
  // stays, since item.locked is false there.
  if (!active_locked && item.locked && item.mark) item.mark->isVisible = false;
}

void PhoneShop::buy_dialog(const std::string& mode) {
  ShelfItem* item = find(active_key);
  if (!item) return;
  // The button is created on the first selection and reused afterwards; later calls only update
  // it.
  if (!price_button) {
    std::weak_ptr<PhoneShop> weak = std::static_pointer_cast<PhoneShop>(shared_from_this());
    hli::PriceButtonOptions o;
    o.toggle = false;
    price_button = hli::new_price_button(
        [weak](const Json& event, const pd::NodePtr&) {
          auto self = weak.lock();
          return self ? self->on_price_button(event) : false;
        },
        o);
    (*layers)["interface"]->insert(price_button);
    (*items)["price_button"] = price_button;
    const hli::ScreenMetrics s = hli::screen();
    price_button->x = s.CX - o.width / 2;
    price_button->y = s.CY + 125;
  }
  // A copy, so setting the price to 0 for the button leaves the shelf item's own data unchanged.
  Json data = item->def;
  // Mended: the current choice shows the use switch even when never bought; at its price the button asked to buy what the pet has.
  if (active_owned) data["price"] = 0;
  const bool current = selected[active_type] == active_index;
  // curr_id equals id only for the choice in use: item 3 sends 3 and 3 when it is chosen,
  // otherwise 3 and 0.
  price_button->update(Json{{"data", data},
                            {"id", active_index},
                            {"curr_id", mode == "use" && current ? active_index : 0},
                            {"save_group", "wardrobe"},
                            {"save_name", active_type}});
}

bool PhoneShop::on_price_button(const Json& event) {
  // Earlier touch phases are taken but do nothing.
  if (!event.is_object() || event.value("phase", "") != "ended") return true;
  mark_interacted();
  const Json target = event.value("target", Json::object());
  const std::string name = target.is_object() ? target.value("name", "") : "";
  ShelfItem* item = find(active_key);
  if (!item) return true;
  if (name == "use_switch_button") {
    // The switch can only be turned on; turning it off is undone at once, so each type keeps a
    // choice.
    if (target.value("is_selected", false) == true) use_item(true);
    else price_button->update(Json{{"set_on", true}});  // the choice stays
    return true;
  }
  // Checked before the coins, so a locked item leads to its own dialog whatever the balance is.
  if (active_locked) {
    play("button_sound");
    auto& hud = hli::module().main_interface;
    if (!hud) return true;
    std::weak_ptr<PhoneShop> weak = std::static_pointer_cast<PhoneShop>(shared_from_this());
    const std::string key = active_key;
    hli::DialogCallbacks callbacks;
    // buy_item works on the active_ fields, so the callback remembers the key and does nothing if
    // another item has been selected since.
    callbacks["callback"] = [weak, key](const Json&) {
      if (auto self = weak.lock(); self && self->active_key == key) self->buy_item();
    };
    hud->show_locked_dialog(true,
                            {{"name", "no_image"},
                             {"locked_def", item->def},
                             {"locked_item", {{"name", "price_button"}, {"def_index", active_index}}},
                             {"log_kind", "phone"},
                             {"shopping_kind", "shopping_phone"}},
                            callbacks);
    return true;
  }
  const Json coins = lib_stats::get_stats_data("coins", true);
  // A balance equal to the price is enough; one that is no number goes to the dialog below.
  if (coins.is_number() && coins.get<double>() >= active_price) {
    lib_stats::inc_stats_data("coins", -active_price, true, "phones", false, active_name);
    lib_stats::currency_to_xp(active_price, "coins");
    const std::string bought = active_name;
    buy_item();
    utils::logEvent("shopping_phone", {{"shopping_item", bought}});
    return true;
  }
  play("button_sound");
  if (auto& hud = hli::module().main_interface)
    hud->show_buy_more_dialog(true, "coins",
                              {{"amount_needed", active_price}, {"category", "phones"}, {"item_name", active_name}});
  return true;
}

// Takes no coins itself; on the button's direct route they are deducted before the call. It stores
// the item as owned and puts it to use at once.
void PhoneShop::buy_item() {
  play("shop_coins");
  lib_stats::save_owned_item("wardrobe", active_type, active_index);
  lib_stats::set_character_data(active_type, active_index);
  selected[active_type] = active_index;
  active_owned = true;
  active_locked = false;
  // Comes after selected and active_owned are set, since buy_dialog reads both to show the switch
  // as on instead of a price.
  buy_dialog("use");
  if (ShelfItem* item = find(active_key); item && item->mark) item->mark->isVisible = false;
}

void PhoneShop::use_item(bool is_selected) {
  if (!is_selected) return;
  lib_stats::set_character_data(active_type, active_index);
  // Kept in step with the stored character data, so the next buy_dialog recognises the item as the
  // choice in use.
  selected[active_type] = active_index;
}

void PhoneShop::cancel_ring_sound() {
  if (ring_channel) platform::audio::stop(*ring_channel);
  // Forgets the channel, so a later call cannot stop a sound that is no longer this preview.
  ring_channel.reset();
}

}  // namespace shops
