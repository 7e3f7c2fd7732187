#pragma once
// The store screen: the exchange box (1000 coins for 10 diamonds) and the
// box that pays coins for a rewarded video, side by side in a sideways
// scroll, over the room like the shops.
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "game/display/lib_object.hpp"
#include "game/display/scroll_view.hpp"
#include "game/home/interface/price.hpp"
#include "game/shops/shop_frame.hpp"

namespace shops {

inline constexpr int kExchangeBox = 16, kVideoBox = 17;

struct StoreBox {
  int def_id = 0;
  bool is_video = false, grayscale = false;
  double price = 0, increase = 0;
  platform::display::NodePtr group, sticker;
  std::shared_ptr<platform::bmfont::BitmapText> amount_text;
  platform::display::NodePtr amount_icon;
  home_lib_interface::PriceTagPtr tag;
};

class Store : public lib_object::DisplayObject {
 public:
  std::shared_ptr<scroll_view::ScrollView> scroll;
  std::map<int, StoreBox> boxes;
  std::optional<int> video_box;  // its def_id while shown
  double video_reward = 0;
  VideoSlot video_slot;
  float margin = 0, row_width = 0;

  void add_inapps(const Json& zoom_item_id);
  bool add_inapp_box(int def_id, float x, float y);
  void grayscale_box(int def_id, bool enabled);
  void rewarded_video_event(const Json& event, std::optional<bool> force = std::nullopt);
  // The exchange, after the box's bounce.
  void buy_item(int def_id);
  void exchange();
  void start_video();
  void video_reward_callback(const Json& event);
  void set_amount(StoreBox& box, double amount);

 private:
  friend std::shared_ptr<Store> new_store(const Json& params);
  platform::input::ListenerId listener_ = 0;
  struct Press {
    int def_id = 0;
    bool pressed = false;
  };
  std::optional<Press> press_;
  bool box_touch(const platform::display::TouchEvent& e, int def_id);
  void act(int def_id);
};

std::shared_ptr<Store> new_store(const Json& params);
void register_store_scene();

// Which boxes the store shows, in order.
std::vector<int> store_boxes();
// The amount the video box pays when the store opens.
double video_amount();
// The scroll target for `zoom_item_id` given the box's x, the margin, the
// visible width and the row's width: 0 when nothing is named or the row is
// narrower than the view.
float zoom_target(std::optional<float> box_x, float margin, float visible_width, float row_width);
// `zoom_item_id` as a list number (a number or a text of digits), else
// nullopt with a debug line (absent: nullopt without one).
std::optional<int> zoom_id(const Json& value);

}  // namespace shops
