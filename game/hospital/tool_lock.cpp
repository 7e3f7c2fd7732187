// The video-or-coins lock of a treatment tool.
#include "game/hospital/tool_lock.hpp"

#include "game/core/constants.hpp"
#include "game/core/utils.hpp"
#include "game/display/host.hpp"
#include "game/home/interface/interface_module.hpp"
#include "game/ui/interface_style.hpp"
#include "game/home/interface/main_interface.hpp"
#include "game/lib_ads/lib_ads.hpp"
#include "game/state/lib_stats.hpp"
#include "platform/display/shapes.hpp"
#include "platform/input/event_bus.hpp"

namespace hospital {

namespace display = platform::display;

// price_key and placement_key are names looked up in the constants, not values. The remaining
// strings go out as they stand: kind to the level check and the offer, spend_item to the coin
// booking, and the two reward strings to the log.
LockDef pill_lock() {
  LockDef d;
  d.price_key = "rv_stomach_pill_price";
  d.placement_key = "rv_name_stomach_pill";
  d.kind = "hospital_pill";
  d.location = "stomach pill";
  d.image = "images/interface/popup_stomach.png";
  d.image_w = 53.2f;
  d.image_h = 69.35f;
  d.spend_item = "stomach_pills";
  d.coin_reward = "stomach_pill";
  d.video_reward = "stomach_pill";
  d.lock_x = -9;
  d.lock_y = 40;
  return d;
}

LockDef spray_lock() {
  LockDef d;
  d.price_key = "rv_tail_spray_price";
  d.placement_key = "rv_name_tail_spray";
  d.kind = "hospital_spray";
  d.location = "tail spray";
  d.image = "images/interface/popup_tail.png";
  d.image_w = 122.55f;
  d.image_h = 68.4f;
  d.spend_item = "tail_spray";
  // The two reward names differ for the spray, so a coin unlock and a video unlock are logged
  // under different names; for the pill they are equal.
  d.coin_reward = "hospital_spray";
  d.video_reward = "tail_spray";
  d.lock_x = -3;
  d.lock_y = 45;
  d.tap_sound = true;
  return d;
}

// A missing constant gives 10 without a word, while one of another type is also named in the
// scene's debug output when there is a scene. The cast drops the fraction, so 12.9 becomes 12.
int lock_price(const LockDef& def, TreatmentScene* scene) {
  const Json* v = constants::get(def.price_key);
  if (!v) return 10;
  if (v->is_number()) return static_cast<int>(v->get<double>());
  if (scene) scene->debug("WARNING: " + def.price_key + " " + v->dump() + " is no number; the price is 10");
  return 10;
}

std::string lock_placement(const LockDef& def) {
  const Json* v = constants::get(def.placement_key);
  return v && v->is_string() ? v->get<std::string>() : "hospital_tool_video";
}

namespace {
// A session that is no object, or that has no show_video entry, counts as videos off.
bool session_videos_on() {
  const Json& s = display_host::session();
  return s.is_object() && s.contains("show_video") && s["show_video"] == true;
}
}  // namespace

// The price and placement are read once, here, so later changes to the constants do not reach an
// existing lock. The tool and the tray are held weakly, and nothing is drawn or locked until
// lock(true) is called.
ToolLock::ToolLock(LockDef d, const std::shared_ptr<DisplayObject>& tool, const std::shared_ptr<Tray>& tray)
    : def(std::move(d)), tool_(tool), tray_(tray) {
  price = lock_price(def, tray ? tray->scene : nullptr);
  placement = lock_placement(def);
}

// alive_ turns false first: the callbacks capture a raw this and check that flag before they touch
// it.
ToolLock::~ToolLock() {
  *alive_ = false;
  if (listener_) platform::input::bus().remove(listener_);
  listener_ = 0;
  // A video still on screen ends without a reward for a tool that is gone.
  video_.release();
}

bool ToolLock::videos_allowed() const {
  return session_videos_on() && home_lib_interface::is_rewarded_video_level_enabled(std::string("potions_level"), def.kind);
}

// The price tag is answered from its own pointer because its node is named "lock_price", not
// "price". The other keys are child names, "lock" and "video". Before the first lock(true) the
// result is null.
NodePtr ToolLock::look(const std::string& key) const {
  if (key == "price") return price_tag_;
  if (!layer_) return nullptr;
  return layer_->find(key);
}

// The first lock(true) builds the layer; later calls only hide and show it again. lock(false) runs
// on_unlock on each call, even when the tool was not locked before.
void ToolLock::lock(bool locked) {
  auto tool = tool_.lock();
  if (!tool) return;
  // Kept: the stomach bottle's touch and the tail tray's drag handler stay attached and hand a
  // locked tool's touches to lock_touch first, so no deferred removal ever starts this timer.
  tool->cancel_timer("remove_touch");
  if (!locked) {
    is_locked = false;
    // Setting the id back to 0 lets a later lock(true) register again and keeps the destructor
    // from removing the listener twice.
    if (listener_) platform::input::bus().remove(listener_);
    listener_ = 0;
    if (layer_) layer_->isVisible = false;
    // Runs last, so the callback already finds is_locked false and the icons hidden.
    if (on_unlock) on_unlock();
    return;
  }
  is_locked = true;
  if (!layer_) {
    layer_ = tool->add_layer("locked");
    layer_->x = def.lock_x;
    layer_->y = def.lock_y;
    // The layer is a child of the tool and inherits its scale; the inverse cancels that. A tool at
    // 0.5 gives a layer scale of 2, so the icons keep their own size. A scale of 0 would divide by
    // zero and uses 1 instead.
    layer_->xScale = tool->xScale != 0 ? 1 / tool->xScale : 1;
    layer_->yScale = tool->yScale != 0 ? 1 / tool->yScale : 1;
    auto l = display::new_image(layer_.get(), "images/interface/ui_icon_locked.png", 25, 25);
    l->name = "lock";
    auto v = display::new_image(layer_.get(), "images/interface/videos/video_icon.png", 25, 20);
    v->name = "video";
    std::weak_ptr<bool> alive = alive_;
    ToolLock* self = this;
    price_tag_ = home_lib_interface::new_price([alive, self](const Json&, const NodePtr&) {
      if (!alive.expired() && *alive.lock()) self->pay_with_coins();
      return true;
    });
    home_lib_interface::PriceValue pv;
    pv.price = price;
    pv.currency = "coins";
    price_tag_->set_value(pv);
    // The tag grows leftwards from its right edge: move it so its middle is
    // on the lock point, where the lock and video icons are centred.
    price_tag_->x = price_tag_->cap_width() + price_tag_->str_width / 2;
    price_tag_->name = "lock_price";
    layer_->insert(price_tag_);
  }
  layer_->isVisible = true;
  // The listener below hears only later events, so the current look is chosen by a direct call.
  rewarded_video_event({{"action", "preload"}});
  // A second lock(true) in a row must not add a second listener, since only one id is kept for
  // removal.
  if (!listener_) {
    std::weak_ptr<bool> alive = alive_;
    ToolLock* self = this;
    listener_ = platform::input::bus().add("rewarded_video_event", [alive, self](const Json& e) {
      if (auto a = alive.lock(); a && *a) self->rewarded_video_event(e);
      return false;
    });
  }
}

// Hides all three looks and then shows exactly one: the video icon when ready, the lock icon when
// videos are allowed but none is ready, and the price when they are not allowed. With videos
// allowed, a forced false therefore gives the lock icon.
void ToolLock::rewarded_video_event(const Json& event, std::optional<bool> forced) {
  if (!is_locked || !layer_) return;
  if (!event.is_object() || event.value("action", "") != "preload") return;
  const bool allowed = videos_allowed();
  // The ad library is asked only when videos are allowed at all.
  bool ready = allowed && lib_ads::check_is_video_ready(placement).ready;
  if (forced) ready = *forced;
  for (const char* k : {"lock", "video"})
    if (auto n = layer_->find(k)) n->isVisible = false;
  if (price_tag_) price_tag_->isVisible = false;
  if (ready) layer_->find("video")->isVisible = true;
  else if (allowed) layer_->find("lock")->isVisible = true;
  else if (price_tag_) price_tag_->isVisible = true;
}

// Returns true on every path, so the locked tool's touches count as taken even when no offer
// opens.
bool ToolLock::lock_touch(const TouchEvent& e) {
  if (e.phase != "began") return true;
  auto tray = tray_.lock();
  if (!tray || !tray->scene || !tray->scene->is_loaded) return true;
  // While the price shows, the tag's own handler takes the payment, and a tap elsewhere on the
  // tool opens nothing.
  if (price_tag_ && price_tag_->isVisible) return true;
  if (def.tap_sound) play("button_sound");
  show_video_offer();
  return true;
}

void ToolLock::show_video_offer() {
  auto& hud = home_lib_interface::module().main_interface;
  if (!hud) return;
  std::weak_ptr<bool> alive = alive_;
  ToolLock* self = this;
  hud->show_video_or_coins_dialog(
      true,
      [alive, self](const Json& event) {
        if (auto a = alive.lock(); a && *a) self->on_offer_choice(event);
      },
      def.kind, placement, def.location,
      {{"image", def.image}, {"width", def.image_w}, {"height", def.image_h}, {"price", price}, {"currency", "coins"}});
}

// The dialog is closed before the choice is acted on. The currency is read from the event's target
// object if it has one, otherwise from the event itself.
void ToolLock::on_offer_choice(const Json& event) {
  auto& hud = home_lib_interface::module().main_interface;
  if (hud) hud->show_video_or_coins_dialog(false);
  std::string currency;
  if (event.is_object()) {
    if (event.contains("target") && event["target"].is_object()) currency = event["target"].value("currency", "");
    else currency = event.value("currency", "");
  }
  if (currency == "video") {
    // Readiness is asked again here, because a video that was ready when the offer opened may be
    // gone by the time the player answers.
    if (session_videos_on() && lib_ads::is_video_ready(placement).ready && hud) {
      std::weak_ptr<bool> alive = alive_;
      ToolLock* self = this;
      // The receiver is handed over before show_video, so a result that comes at once still finds
      // it.
      video_.hand([alive, self](const Json& e) {
        if (auto a = alive.lock(); a && *a) self->video_result(e);
      });
      // Takes the video icon away while this video is being used, whatever the readiness answer
      // is.
      rewarded_video_event({{"action", "preload"}}, false);
      lib_ads::show_video(placement);
    } else {
      home_lib_interface::log_video_dialog("error - no fill", placement, def.location);
      if (hud) {
        hud->show_watch_video_dialog(true, {}, 0, "", "coins");
        hud->show_watch_video_dialog("set_error");
      }
    }
    return;
  }
  pay_with_coins();
  // Logs the choice of coins, also when there were too few and the lock stayed.
  home_lib_interface::log_video_dialog("coins", placement, def.location);
}

// Only an ended playback with success true unlocks the tool. Any other result leaves the lock in
// place and is logged as skipped.
void ToolLock::video_result(const Json& event) {
  const bool ok = event.is_object() && event.value("action", "") == "playback_ended" && event.contains("success") &&
                  event["success"] == true;
  if (!ok) {
    if (auto tray = tray_.lock(); tray && tray->scene && event.is_object() &&
                                  (!event.contains("action") || !event.contains("success")))
      tray->scene->debug("WARNING: a video result without action or success: " + event.dump());
    home_lib_interface::log_video_dialog("video skipped", placement, def.location);
    return;
  }
  utils::logEvent("rewarded_video", {{"rewarded_video_reward", def.video_reward}});
  lock(false);
  home_lib_interface::log_video_dialog("video watched", placement, def.location);
  // Set for a watched video only; the coin path leaves the flag alone.
  if (auto tray = tray_.lock()) tray->dont_show_interstitial = true;
}

// A missing coin count is taken as 0 silently, one of a wrong type as 0 with a warning. Having
// exactly the price is enough: 10 coins pay a price of 10 and leave 0.
void ToolLock::pay_with_coins() {
  const Json coins = lib_stats::get_stats_data("coins", true);
  double have = 0;
  if (coins.is_number()) {
    have = coins.get<double>();
  } else if (!coins.is_null()) {
    if (auto tray = tray_.lock(); tray && tray->scene)
      tray->scene->debug("WARNING: coins " + coins.dump() + " is no number; counted as 0");
  }
  if (have >= price) {
    lib_stats::inc_stats_data("coins", -price, true, "minigames", false, def.spend_item);
    play("shop_coins");
    lock(false);
    utils::logEvent("rewarded_video", {{"coin_instead_of_video_reward", def.coin_reward}});
    return;
  }
  // Too few coins change neither the balance nor the lock; the player is only offered more.
  play("button_sound");
  if (auto& hud = home_lib_interface::module().main_interface)
    hud->show_buy_more_dialog(true, "coins",
                              {{"amount_needed", price}, {"category", "minigames"}, {"item_name", def.spend_item}});
}

}  // namespace hospital
