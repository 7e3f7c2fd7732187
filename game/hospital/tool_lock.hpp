#pragma once
// The lock of a treatment tool that is unlocked, for the visit only, by its
// coin price or a watched rewarded video: the stomach's second pill bottle
// and the tail's spray. The lock shows a video icon, a lock icon or the coin
// price, opens the video-or-coins offer and pays.
#include "game/hospital/treatment.hpp"
#include "game/home/interface/price.hpp"
#include "game/shops/shop_frame.hpp"

namespace hospital {

struct LockDef {
  std::string price_key, placement_key;  // constants
  std::string kind, location, image, spend_item, coin_reward, video_reward;
  float image_w = 0, image_h = 0;
  float lock_x = 0, lock_y = 0;
  bool tap_sound = false;  // the spray plays "button_sound" before its offer
};
LockDef pill_lock();
LockDef spray_lock();

// The price and the placement read from the constants: a price that is no
// number is named and taken as 10.
int lock_price(const LockDef& def, TreatmentScene* scene);
std::string lock_placement(const LockDef& def);

class ToolLock {
 public:
  ToolLock(LockDef def, const std::shared_ptr<DisplayObject>& tool, const std::shared_ptr<Tray>& tray);
  ~ToolLock();
  ToolLock(const ToolLock&) = delete;
  ToolLock& operator=(const ToolLock&) = delete;

  LockDef def;
  int price = 10;
  std::string placement;
  bool is_locked = false;
  // Runs when the tool is unlocked (it then works as it should).
  std::function<void()> on_unlock;

  void lock(bool locked);
  // Chooses the look for a "preload" event; `forced` replaces the ready answer.
  void rewarded_video_event(const Json& event, std::optional<bool> forced = std::nullopt);
  // The touch on the locked tool: opens the offer (true when it took the touch).
  bool lock_touch(const TouchEvent& e);
  void show_video_offer();
  void on_offer_choice(const Json& event);
  void pay_with_coins();
  void video_result(const Json& event);
  bool videos_allowed() const;
  NodePtr look(const std::string& key) const;

 private:
  std::weak_ptr<DisplayObject> tool_;
  std::weak_ptr<Tray> tray_;
  NodePtr layer_;
  std::shared_ptr<home_lib_interface::PriceTag> price_tag_;
  platform::input::ListenerId listener_ = 0;
  shops::VideoSlot video_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace hospital
