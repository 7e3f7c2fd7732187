#pragma once
// The clothes shop: the pet on a lit stage, a row of category buttons and a
// carousel of three small preview pets, each wearing one item of the chosen
// category. A tap on a preview puts the item on the stage pet and shows its
// price button, which buys it (coins, or diamonds for a level-locked one),
// puts it on or takes it off; sets dress the whole outfit at once. In each
// category one level-locked item can be had for a rewarded video, and
// rented items come first with their countdown.
//
// The rules that work on the saved look and the definitions alone (the
// ordered list, the offers, badges, discounts, sets and the follow-up
// changes of a look) are free functions, so other screens can reach them.
#include <array>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/character/lib_character.hpp"
#include "game/display/lib_object.hpp"
#include "game/display/lib_object_spine.hpp"
#include "game/home/interface/price.hpp"
#include "game/ui/toggle_button.hpp"
#include "game/shops/shop_frame.hpp"

namespace shops {

// --- tables ------------------------------------------------------------------------

struct WardrobeCategory {
  const char* name;
  const char* img_on;
  const char* img_off;
  float width = 35, height = 35;
  float offset_x = 0, offset_y = 0;
};
// The eleven categories in button order.
const std::vector<WardrobeCategory>& wardrobe_categories();
bool is_wardrobe_category(const std::string& name);

// The character-data key a category dresses ("tail" for a tail item).
std::string category_stat_key(const std::string& category, bool is_tail = false);

struct SetKey {
  const char* key;        // the key in a set's `skins`
  const char* stat_name;  // the character-data key
  const char* def_name;   // the category it is owned under
};
// The fourteen set keys, in the order a set is applied.
const std::vector<SetKey>& set_stat_keys();
const SetKey* set_key(const std::string& key);

struct PreviewDef {
  std::vector<std::string> skins;
  float offset_x = 0, offset_y = 60;
  float lock_offset_x = 0, lock_offset_y = 0;
  std::string pose = "wardrobe_default";
  std::string skin_prefix;
};
// The preview look of a kind: a category, or "tail" for a tail item.
const PreviewDef& preview_def(const std::string& kind);

// --- definitions ---------------------------------------------------------------------

// The definition of item `id` of a category (its `def_id`, else its place
// from 1), or null.
const Json* wardrobe_item(const std::string& category, int id);
// The item's id: `def_id`, else its place in the list.
int wardrobe_id(const Json& entry, int position);
// Whether a season's or a pack's switch of `item_packs` is on.
bool pack_switched_on(const Json& name);
// A whole number of a definition field, else `otherwise`.
int def_int(const Json& entry, const char* key, int otherwise = 0);
// The coin price after the clothes factor (0 for none or bad input).
double factored_price(const Json& entry);
bool is_tail_item(const Json& entry);

// The skin a linked item uses with the id worn (or set) in its linked key:
// "<skin>_<linked id>"; the plain skin without a linked id.
std::string get_merged_skin_name(const Json& item, const Json& linked_id, const std::string& category);

// The ordered list of a category for the shop: a copy of the definitions,
// each entry with `array_index` (its id) and its shop `sort_index`, rented
// items first, switched-off packs left out unless owned, the category's
// video offer flagged `rentable`. Empty (and a debug line) for a category
// without a list.
Json get_wardrobe_items(const std::string& category);
// A copy of the sets with every pack or seasonal set renumbered before the
// others.
Json sort_sets(const Json& list);

// --- video offers ----------------------------------------------------------------------

// The category's offer: the unowned, unrented, priced item whose `locked`
// is the lowest above the player's level (then the lowest `sort_index`,
// then list order); nullopt when there is none.
std::optional<int> get_rentable_item(const std::string& category);
// Chooses the missing offers (and a new one for `category`) while the
// session's videos are on and allowed.
void set_rentable_items(const std::optional<std::string>& category = std::nullopt);
// Drops every offer (each opening chooses them anew).
void drop_rentable_items();
// The offer chosen for a category, nullopt when none.
std::optional<int> rentable_item(const std::string& category);

// --- prices and badges -------------------------------------------------------------------

// {currency, full_price, discount, price} for a discounted set, else nullopt.
std::optional<Json> get_discount(const std::string& category, int id);

struct Badge {
  std::string file;
  float width = 25, height = 25;
  bool is_lock = false;
};
// The carousel badge of a list entry, nullopt for none.
std::optional<Badge> badge_of(const Json& entry, const std::string& category, int cat_level);

// --- the look --------------------------------------------------------------------------

// Wears (or, in mode "use" with on false, takes off) a set: true when the
// item is a set. A single piece of clothing ends the worn set.
bool apply_skin_set(const std::string& category, int id, const std::string& mode, bool on);
// The follow-up changes after a character-data key changed.
void clear_dependent_data(const std::string& key, const Json& value);
// What the remove-clothes button takes off.
void remove_clothes();
// Whether any of the clothes, hat, accessory or tail is worn.
bool clothes_worn();

// The base skins, item skins and hair colour of a preview.
struct PreviewLook {
  std::vector<std::string> skins;
  Json hair_color_id;  // null: the saved colour
  std::string pose = "wardrobe_default";
  float offset_x = 0, offset_y = 60, lock_offset_x = 0, lock_offset_y = 0;
};
PreviewLook preview_look(const Json* entry, const std::string& category);
// The stage pet's try-on override for an item.
Json try_on_override(const Json& entry, const std::string& category);

// --- paging ------------------------------------------------------------------------------

// `current` stepped three times back ("left") or forward, wrapping.
int page_step(int current, int length, const std::string& direction);
// The list positions of the three slots from `first` (nullopt: empty list).
std::array<std::optional<int>, 3> slot_positions(int first, int length);

// --- the shop ----------------------------------------------------------------------------

class WardrobeShop : public lib_object::DisplayObject {
 public:
  std::string active_button;
  int cat_level = 1;
  Json list = Json::array();  // the active category's ordered items
  std::map<std::string, int> current_item;  // per category: the position in the first slot
  std::shared_ptr<lib_character::Character> cat;
  std::array<std::shared_ptr<lib_object_spine::SpineObject>, 3> bodies;
  std::array<platform::display::NodePtr, 3> body_groups, locks;
  std::map<std::string, home_lib_interface::ToggleButtonPtr> buttons;
  home_lib_interface::ToggleButtonPtr arrow_left, arrow_right, remove_clothes_button;
  home_lib_interface::PriceButtonPtr price_button;
  platform::display::NodePtr light, light_floor, promo_button;

  // The selection.
  std::optional<int> active_index;
  platform::display::NodePtr active_target;
  double active_price = 0;
  std::string active_name;
  bool active_owned = false, active_locked = false, is_tail = false;
  int active_count_index = 0;
  std::optional<Json> discount_data;
  bool purchase_in_progress = false;
  VideoSlot video_slot;
  std::function<void(const Json& event)> interface_video_callback;

  void add_buttons();
  void create_wardrobe_menu(const std::string& category, const std::string& direction = "", bool keep_selection = false);
  void add_cat_body(int slot, float x, float y);
  bool on_arrow_touch(const platform::display::TouchEvent& e, home_lib_interface::ToggleButton& arrow);
  void set_inactive_buttons(const std::string& name);
  void bounce_button(const platform::display::NodePtr& button);
  void light_animation(const std::string& kind);
  void refresh_breadcrumbs();
  void switch_category(const std::string& name);

  bool on_item_touch(const platform::display::TouchEvent& e, const platform::display::NodePtr& target, bool force_refresh = false);
  void select(const platform::display::NodePtr& target, bool force_refresh);
  // Selects a list entry shown in `slot` (0: not shown) through `target` (the
  // preview or badge touched; null keeps the last one).
  void select_entry(const Json& entry, int slot, const platform::display::NodePtr& target, bool force_refresh);
  // Plays one clip on the stage pet in the wardrobe's way, then its idle.
  void play_clip(const std::string& clip, bool to_setup, bool forced);
  void clear_selection();
  void buy_dialog(const std::string& mode);
  bool on_price_button(const Json& event);
  void buy_item();
  void use_item(bool on);
  void show_hide_remove_clothes(std::optional<bool> visible = std::nullopt);
  void on_remove_clothes();
  void start_video();
  void system(const Json& event);
  void level_changed();
  void rented_item_event();
  // The item at a slot (null for an empty one).
  const Json* slot_item(int slot) const;
  int slot_of(const platform::display::NodePtr& target) const;

 private:
  friend std::shared_ptr<WardrobeShop> new_shop_wardrobe();
  std::vector<platform::input::ListenerId> listeners_;
  platform::display::NodePtr pressed_;
  void refresh_selection();
  void highlight_preview(int slot, bool on);
};
using WardrobeShopPtr = std::shared_ptr<WardrobeShop>;
WardrobeShopPtr new_shop_wardrobe();

// Registers "shop_wardrobe".
void register_wardrobe_scene();

}  // namespace shops
