#pragma once
// The shops over plain rooms with the HUD and its dialogs: opening by the
// HUD's buy request, the open shop's object, and the run clock following
// the frame clock so the visit rule can be timed.
#include <memory>
#include <string>

#include "game/core/globals.hpp"
#include "game/shops/shelf_shop.hpp"
#include "game/shops/shop_inapps.hpp"
#include "game/shops/shops.hpp"
#include "platform/log/log.hpp"
#include "tests/game/dialogs/dialogs_fixture.hpp"

// Whether a line with "ERROR" or "WARNING" that holds `needle` was logged.
inline bool reported(const std::string& needle) {
  for (const auto& line : platform::log::problems())
    if (line.find(needle) != std::string::npos) return true;
  return false;
}

class Shops : public Dialogs {
 protected:
  void SetUp() override {
    Dialogs::SetUp();
    shops::register_scenes();
    globals().run_time_ms = [this] { return frame_ms; };
    record("rewarded_video_event");
  }
  // Opens a shop over the room through the HUD, and waits for the bag.
  void open_shop(const std::string& which, const std::string& room = "home_kitchen", double wait = 2100) {
    if (platform::scene::current_name() != room) open(room);
    // As the rooms' store buttons and the tab bar ask for it.
    hli::module().main_interface->_button_handler({{"target", {{"name", "button_buy"}, {"which", which}}}});
    frame_step(wait);
  }
  template <class T>
  std::shared_ptr<T> shop() {
    auto* s = shops::open_shop();
    return s ? std::dynamic_pointer_cast<T>(s->object) : nullptr;
  }
  std::shared_ptr<shops::FoodShop> food() { return shop<shops::FoodShop>(); }
  std::shared_ptr<shops::PotionShop> potions() { return shop<shops::PotionShop>(); }
  std::shared_ptr<shops::Store> store() { return shop<shops::Store>(); }
  void close_shop() {
    hli::module().main_interface->_button_handler({{"target", {{"name", "button_close"}}}});
    frame_step(100);
  }
  // A tap in the middle of a control, as a finger gives it.
  void tap_control(const platform::display::NodePtr& n) {
    ASSERT_TRUE(n);
    tap_node(n);
    frame_step(50);
  }
  // Pays the open locked dialog's price with its price tag and lets the purchase land: the price
  // paid, or -1 (a failure) when no locked dialog with a tag is open.
  double pay_locked_dialog() {
    auto dialog = slot();
    if (!dialog || dialog->name != "locked_dialog") {
      ADD_FAILURE() << "no locked dialog is open: " << (dialog ? dialog->name : "none");
      return -1;
    }
    auto tag = dialog->find("price_tag");
    if (!tag) {
      ADD_FAILURE() << "the locked dialog has no price tag";
      return -1;
    }
    const double price = tag->fields.value("price", 0.0);
    tap_control(tag);
    frame_step(400);
    return price;
  }
  double coins() { return lib_stats::get_stats_data("coins", true).get<double>(); }
  double diamonds() { return lib_stats::get_stats_data("diamonds", true).get<double>(); }
  void set_purse(double c, double d) {
    lib_stats::set_stats_data("coins", c, true);
    lib_stats::set_stats_data("diamonds", d, true);
  }
  std::string popup_name() {
    auto p = hli::module().main_interface ? hli::module().main_interface->item("popup_dialog") : nullptr;
    return p ? p->name : "";
  }
  // Scrolls the shelf so that the item stands in the middle of the screen.
  void into_view(shops::ShelfShop& s, const shops::ShelfItem& item) {
    s.scroll->scroll_to(240 - item.picture->x);
    frame_step(20);
  }
  // The first shown item of a row that is not the video offer.
  shops::ShelfItem* first_item(shops::ShelfShop& s, int row, bool locked = false) {
    shops::ShelfItem* best = nullptr;
    for (auto& [k, item] : s.shown)
      if (item.row == row && !item.is_video && item.locked == locked && (!best || item.picture->x < best->picture->x))
        best = &item;
    return best;
  }
};
