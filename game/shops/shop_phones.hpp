#pragma once
// The phone shop: phones on the upper shelf, ringtones on the lower one. A
// tap lifts an item (a ringtone also plays its preview) and shows it on the
// price button, which buys it for coins, sends a level-locked one to the
// locked dialog, or chooses an owned one.
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "game/home/interface/price.hpp"
#include "game/shops/shelf_shop.hpp"

namespace shops {

class PhoneShop : public ShelfShop {
 public:
  int cat_level = 1;
  std::map<std::string, int> selected;  // "phone", "ringtone" -> the chosen id
  // The active item, one for both shelves.
  std::string active_type, active_key;
  int active_index = 0;
  double active_price = 0;
  std::string active_name;
  bool active_owned = false, active_locked = false;
  std::optional<int> ring_channel;
  home_lib_interface::PriceButtonPtr price_button;

  void init_items_scroll(int row, const Json& list, const std::string& type);
  void buy_dialog(const std::string& mode);
  void buy_item();
  void use_item(bool is_selected);
  void cancel_ring_sound();
  void select(ShelfItem& item);
  bool on_price_button(const Json& event);

  platform::display::NodePtr new_picture(const ShelfItem& item) override;
  void act(ShelfItem& item, const platform::display::NodePtr& control, bool through_tag) override;
  platform::display::NodePtr highlight_of(const ShelfItem&, const platform::display::NodePtr& control) const override {
    return control;
  }
  bool acts_only_near() const override { return true; }
};
std::shared_ptr<PhoneShop> new_shop_phones();

}  // namespace shops
