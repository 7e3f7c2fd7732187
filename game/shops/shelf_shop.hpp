#pragma once
// The food and potion shops: two shelves that scroll sideways, a shopping
// bag that slides in and can be dragged, item pictures that fly along an arc
// into the bag, price tags, and video offers that are greyed while no video
// is ready. ShelfShop holds what both shops share; FoodShop and PotionShop
// lay their rows and act on their touches.
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/display/lib_object.hpp"
#include "game/display/scroll_view.hpp"
#include "game/home/interface/price.hpp"
#include "game/ui/toggle_button.hpp"
#include "game/shops/shop_frame.hpp"

namespace shops {

// One shown item and its controls.
struct ShelfItem {
  std::string key;  // type "_" id, "_video" appended for the offer copy
  int id = 0;
  int row = 1;
  Json def;
  std::optional<double> price;
  std::string currency = "coins";
  bool locked = false, is_video = false, is_enabled = true;
  platform::display::NodePtr picture, group, mark;
  home_lib_interface::PriceTagPtr tag;
  home_lib_interface::ToggleButtonPtr lock, video;
};

struct ShelfLayout {
  std::string folder;      // "images/shop/food/", "images/shop/potions/"
  std::string backdrop;    // file of the folder
  float scroll_up = 25;    // the scroll's centre above the shelves' midpoint
  float extra_height = 20; // added to the span
  float pad_left = 10, pad_right = 10;
  float row_lower = 20;    // both rows lowered by this much
  std::string placement;   // the video placement
  std::string visited;     // the visit log's name
  std::string shelf = "images/shop/food/f_shelf.png";
  bool bag = true;         // without a bag the touches open when the shelves have come in
};

// The paper that lists a shelf item's effects, one line a need: an icon and
// its amount.
struct EffectPaper {
  std::string file;          // the paper's picture
  float width = 44, height = 22;
  float top = 0;             // the paper's upper edge in its group
  float icon_x = -13, text_x = -4;
  // Mended: darker than the light cyan (53, 214, 251), which did not read on the pale paper (0..255).
  std::array<float, 3> ink{0, 120, 190};
  struct Line {
    std::string icon, text;  // the icon's picture; no text: the icon alone
    float y = 0;             // the line's middle in the group
    std::optional<float> icon_x;  // none: the paper's
    float icon_w = 11, icon_h = 11;
  };
  std::vector<Line> lines;
};

class ShelfShop : public lib_object::DisplayObject {
 public:
  ShelfLayout layout;
  std::shared_ptr<scroll_view::ScrollView> scroll;
  platform::display::NodePtr bag, bag_front;
  std::map<std::string, ShelfItem> shown;  // by key
  bool touch_gate = false;  // item touches count once the bag has arrived
  bool flight_lock = false;
  int bag_count = 0;        // names the pictures in the bag
  bool offers_allowed = false;
  VideoSlot video_slot;
  float span = 0;

  // The layers, backdrop, shelves, scroll view and bag.
  void build_frame();
  // The shelves' opening motion and the bag's arrival that opens the gate.
  void start_motion(const std::string& sound);
  // The preload handler: every offer is enabled while a video can be shown
  // (`force` replaces the check).
  void rewarded_video_event(const Json& event, std::optional<bool> force = std::nullopt);
  void listen_videos();
  // The offer dialog, then the video: `grant` runs when the video ends with
  // its reward; the outcomes go to the offer-dialog log under `location`.
  void run_video_offer(const Json& dialog_params, const std::string& location, std::function<void()> grant);
  // Row line inside the scroll content.
  float row_y(int row) const;
  // A picture of the item as on the shelf (an image, or a food object).
  virtual platform::display::NodePtr new_picture(const ShelfItem& item) = 0;
  // Flies one picture of the item from its shelf place into the bag.
  void fly_to_bag(const ShelfItem& item, float land_x_min, float land_x_max, float land_y_min, float land_y_max,
                  double delay_ms = 0);
  // The touch handling every shown control gets: `act` runs when the touch
  // acts (with whether it came through the price tag).
  void attach_touch(const platform::display::NodePtr& control, const std::string& key);
  virtual void act(ShelfItem& item, const platform::display::NodePtr& control, bool through_tag) = 0;
  // Whether a touch acts only when it ends within 25 points of the control's centre.
  virtual bool acts_only_near() const { return false; }
  // The control a touch on `control` presses.
  virtual platform::display::NodePtr highlight_of(const ShelfItem& item, const platform::display::NodePtr& control) const;
  void press(const platform::display::NodePtr& control, bool on) const;
  // A price tag for the item whose taps act on it.
  home_lib_interface::PriceTagPtr new_tag(const std::string& key, const std::string& currency);
  home_lib_interface::ToggleButtonPtr new_video_button(const std::string& key);
  platform::display::NodePtr shared_image(platform::display::Node* parent, const std::string& file, float w, float h);
  // The paper and its lines in `group`: the lines stand on the paper (it is
  // their panel) in ink that reads on its white, and the paper grows to hold
  // its widest line and every line. Returns the paper.
  platform::display::NodePtr add_effect_paper(platform::display::Node* group, const EffectPaper& paper);
  void greyscale(const platform::display::NodePtr& node, bool on) const;
  ShelfItem* find(const std::string& key);

 protected:
  platform::input::ListenerId video_listener_ = 0;
  std::optional<float> bag_grab_;  // finger x minus bag x while the bag is dragged
  struct Press {
    std::string key;
    platform::display::NodePtr control, highlight;
    float x0 = 0, y0 = 0;
    bool pressed = false;
  };
  std::optional<Press> press_;
  int newest_flight_ = 0;
  bool control_touch(const platform::display::TouchEvent& e, const platform::display::NodePtr& control,
                     const std::string& key);
  bool bag_touch(const platform::display::TouchEvent& e);
  void on_shop_destroy();
};

class FoodShop : public ShelfShop {
 public:
  int cat_level = 1;
  std::optional<int> offer_id;
  void init_food_scroll(int row, Json& list);
  // how: null for a coin purchase, true for a video reward, a number of
  // diamonds for an unlock through the locked dialog.
  void add_item_to_bag(const std::string& key, const Json& how);
  platform::display::NodePtr new_picture(const ShelfItem& item) override;
  void act(ShelfItem& item, const platform::display::NodePtr& control, bool through_tag) override;
  void start_video_offer(const std::string& key);
};
std::shared_ptr<FoodShop> new_shop_food();

class PotionShop : public ShelfShop {
 public:
  std::map<int, int> offers;  // row -> potion id
  void init_potions_scroll(int row, Json& list);
  // Only animates: `amount` pictures of the potion into the bag.
  void add_item_to_bag(const std::string& key, int amount);
  platform::display::NodePtr new_picture(const ShelfItem& item) override;
  void act(ShelfItem& item, const platform::display::NodePtr& control, bool through_tag) override;
  platform::display::NodePtr highlight_of(const ShelfItem& item, const platform::display::NodePtr& control) const override;
  void start_video_offer(const std::string& key);
};
std::shared_ptr<PotionShop> new_shop_potions();

// The food shop's row of a type (1 or 2), 0 for types it doesn't show.
int food_row(const Json& type);
// The potion shop's row of a type, 0 for types it doesn't show.
int potion_row(const Json& type);
// An effect line's text: food lines "+" value "%"; potion lines without a
// sign at exactly 100 and with "-" below 0.
std::string effect_text(double value, bool potion);
// The food offer's candidates: sold foods of the offer types, priced at
// least 5, without `no_rewarded`, of a pack that is on, other than
// `previous`; the locked ones alone when there are 3 or more.
std::vector<int> food_offer_candidates(const Json& list, std::optional<int> previous, int cat_level);
// A potion row's offer candidates (never id 54, never `previous`).
std::vector<int> potion_offer_candidates(const Json& list, std::optional<int> previous, int row);
// Whether the food is locked for the pet's level and whether it shows "!".
struct LockState {
  bool locked = false, mark = false;
};
LockState food_lock(const Json& def, int cat_level);

}  // namespace shops
