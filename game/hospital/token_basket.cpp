// The coins desk and its basket of three tokens: a token dragged into the
// vending machine's slot gives one credit; the last token refills the
// basket at once but locks it until the player pays 25 coins or watches a
// rewarded video.
#include <algorithm>
#include <cmath>

#include "game/audio/sounds.hpp"
#include "game/character/lib_character.hpp"
#include "game/core/constants.hpp"
#include "game/core/globals.hpp"
#include "game/core/utils.hpp"
#include "game/display/lib_easings.hpp"
#include "game/display/lib_object_position.hpp"
#include "game/home/interface/interface_module.hpp"
#include "game/ui/interface_style.hpp"
#include "game/home/interface/price.hpp"
#include "game/hospital/reception_room.hpp"
#include "game/kit/kit.hpp"
#include "game/lib_ads/lib_ads.hpp"
#include "game/state/lib_stats.hpp"
#include "game/state/state_env.hpp"
#include "platform/display/shapes.hpp"
#include "platform/display/stage.hpp"
#include "platform/input/event_bus.hpp"
#include "platform/input/touch.hpp"

namespace hospital_reception {

namespace {

namespace pd = platform::display;
using platform::anim::TransitionParams;

// Carries a token from the basket to the machine and keeps the lock that follows. A press reaches
// the basket first, which gives the topmost token its own listener and hands the press on; the
// token then moves in the room's drag layer, and its release chooses between a flight into the
// slot and a flight back. The basket refuses new presses during the flight, and the landing opens
// it again. The lock is a separate state: tokens stay in place under it, so a watched video or a
// payment has only to lift it.
constexpr const char* kVideo = "hospital_vending_video";
constexpr const char* kLocation = "vending machine";

using kit::play;

// Videos count as on unless the session holds show_video as false; a missing session or a missing
// key leaves them on.
bool videos_on() {
  const Json& s = globals().session;
  return !s.is_object() || s.value("show_video", true) != false;
}

// Gives null for a null room, a missing item or an item of another type, so callers test the
// result before use.
std::shared_ptr<VendingMachine> machine_of(const ReceptionRoomPtr& room) {
  return room ? std::dynamic_pointer_cast<VendingMachine>(room->item("vending_machine")) : nullptr;
}

}  // namespace

// The basket needs its own flag because its touch handler reads that one, and a token's flight
// switches it off and on without touching the desk's.
void CoinsDesk::enable(bool on) {
  enabled = on;
  if (basket) basket->enabled = on;
}

std::shared_ptr<CoinsDesk> new_coins_desk(float x, float y, Node* group) {
  auto desk = std::make_shared<CoinsDesk>();
  desk->name = "coins_desk";
  (*desk->items)["table"] = hall_image(desk.get(), "coins_table.png", 89, 67, 0, 0, 0.5f, 1);
  auto b = std::make_shared<Basket>();
  b->name = "basket";
  // The price must be set before the first lock(true), which builds the price tag from it once.
  b->price = constants::number("rv_vending_machine_price", 10);
  desk->insert(b);
  b->y = -51;
  desk->basket = b;
  (*desk->items)["basket"] = b;
  for (const char* l : {"back", "middle", "front"}) b->add_layer(l);
  (*b->items)["shadow"] = hall_shadow((*b->layers)["back"].get(), "basket_shadow.png", 49, 19, 0, -10);
  (*b->items)["back"] = hall_image((*b->layers)["back"].get(), "basket_back.png", 61, 42, 0, 0, 0.5f, 1);
  (*b->items)["front"] = hall_image((*b->layers)["front"].get(), "basket_front.png", 61, 42, 0, 0, 0.5f, 1);
  // spawn_coins ends by unlocking, so the lock(true) further down has to come after it for a new
  // basket to start locked.
  b->spawn_coins(true);
  std::weak_ptr<Basket> weak = b;
  b->add_touch_listener([weak](const TouchEvent& e) {
    auto self = weak.lock();
    return self && self->touch(e);
  });
  b->lock(true);
  // The bus listener and the claimed video callback are registered outside the basket, so they
  // have to be given back when it is destroyed.
  lib_object::extend_on_destroy(*b, [](DisplayObject& o) {
    auto& basket = static_cast<Basket&>(o);
    if (basket.video_listener) platform::input::bus().remove(basket.video_listener);
    basket.video_listener = 0;
    home_lib_interface::release_video(basket.interface_video_callback);
  });
  place(desk, x, y, group);
  b->constructing = false;
  return desk;
}

std::shared_ptr<Coin> Basket::new_coin(int number) {
  auto c = std::make_shared<Coin>();
  c->number = number;
  // The same key serves the basket's items and, during a drag, the room's; coin() rebuilds it from
  // the number to find a token.
  c->idx = "coin_" + std::to_string(number);
  c->name = c->idx;
  (*c->items)["shadow"] = hall_image(c.get(), "coin_shadow.png", 38, 25);
  (*c->items)["coin"] = hall_image(c.get(), "coin.png", 38, 25);
  return c;
}

std::shared_ptr<Coin> Basket::coin(int number) const {
  if (!items) return nullptr;
  auto it = items->find("coin_" + std::to_string(number));
  return it == items->end() ? nullptr : std::dynamic_pointer_cast<Coin>(it->second);
}

// Replaces whatever tokens are left with a full set of three. The animated form sets is_hinting
// for its whole length, which keeps hint() from bouncing a token that is still falling.
void Basket::spawn_coins(bool no_animation) {
  if (!no_animation) is_hinting = true;
  const auto& m = pd::stage().metrics();
  for (int n = 1; n <= 3; ++n) {
    if (coin(n)) destroy_item("coin_" + std::to_string(n));
    auto c = new_coin(n);
    (*layers)["middle"]->insert(c);
    c->x = places[n - 1].first;
    c->y = places[n - 1].second;
    c->rotation = static_cast<float>(state_env::random_int(-5, 5));
    (*items)[c->idx] = c;
    if (no_animation) continue;
    play("token_refill");
    // The resting height is kept before the token is lifted above the screen, as it is where the
    // fall must end.
    const float land = c->y;
    // From just above the top of the visible screen.
    c->y = (*layers)["middle"]->content_to_local(0, m.screenOriginY - 10).y;
    TransitionParams t;
    t.time = 250;
    // The tokens start 0, 100 and 200 ms after the call, so the third lands last, at 450 ms, and
    // it alone clears is_hinting.
    t.delay = (n - 1) * 100;
    t.easing = lib_easings::myOutBounceOnceFixed(3);
    t.props = {{"y", land}};
    if (n == 3) {
      std::weak_ptr<Basket> weak = std::static_pointer_cast<Basket>(shared_from_this());
      t.on_complete = [weak](const auto&) {
        if (auto b = weak.lock()) b->is_hinting = false;
      };
    }
    add_transition("refill_" + std::to_string(n), c, t);
  }
  lock(false);
}

// A locked basket counts as empty although its tokens are in place. Otherwise the highest number
// present is the count, and a token flying back adds one: with 2 on top and one returning the
// result is 3. The clamp keeps that sum between 1 and 3.
int Basket::get_coins_count() const {
  if (is_locked) return 0;
  int top = 0;
  for (int n = 3; n >= 1 && !top; --n)
    if (coin(n)) top = n;
  if (returning_coin) return std::clamp(top + 1, 1, 3);
  return top;
}

// Brings a freshly built, full and locked basket to a stored count. A count of 2 removes token 3
// and unlocks, 3 removes nothing, and 0 or less leaves the basket full and locked.
void Basket::load_coins(int count) {
  if (count <= 0) return;
  for (int n = count + 1; n <= 3; ++n)
    if (coin(n)) destroy_item("coin_" + std::to_string(n));
  lock(false);
}

bool Basket::hint() {
  if (is_hinting) return false;
  std::shared_ptr<Coin> top;
  for (int n = 3; n >= 1 && !top; --n) top = coin(n);
  if (!top) return false;
  is_hinting = true;
  // The rest height is noted before the bounce moves the token, so that a pick-up in mid-bounce
  // can put it back there.
  if (!top->original_y) top->original_y = top->y;
  play("vendor_touch");
  const float y0 = *top->original_y;
  struct Step {
    float dy, sx, sy, ms;
  };
  // Heights are relative to the rest: a token resting at -40 goes to -60, -40, -42 and back to -40
  // in 525 ms. The last step must end at offset 0 and scale 1, or the token would stay out of
  // shape.
  static const Step steps[] = {{-20, 1.1f, 0.95f, 200}, {0, 0.95f, 1.1f, 200}, {-2, 1.03f, 0.98f, 75}, {0, 1, 1, 50}};
  std::weak_ptr<Basket> weak = std::static_pointer_cast<Basket>(shared_from_this());
  std::weak_ptr<Coin> wc = top;
  // Each step's transition holds the chain; a bounce cancelled by a pick-up lets it go.
  auto run = std::make_shared<std::function<void(int)>>();
  // The function refers to itself weakly, since a strong reference would make it own itself and
  // never be freed.
  std::weak_ptr<std::function<void(int)>> chain = run;
  *run = [weak, wc, y0, chain](int k) {
    auto b = weak.lock();
    auto c = wc.lock();
    // Step 4 lies past the end of the table and means the bounce is done; a token that has gone
    // ends it early, and both ways release is_hinting.
    if (!b || !c || k == 4) {
      if (b) b->is_hinting = false;
      return;
    }
    TransitionParams t;
    t.time = steps[k].ms;
    t.easing = "inSine";
    t.props = {{"y", y0 + steps[k].dy}, {"xScale", steps[k].sx}, {"yScale", steps[k].sy}};
    t.on_complete = [next = chain.lock(), k](const auto&) { (*next)(k + 1); };
    b->add_transition("hint", c, t);
  };
  (*run)(0);
  return true;
}

void Basket::lock(bool flag) {
  auto& bus = platform::input::bus();
  // Dropping the old listener first means that locking twice in a row leaves one listener, not
  // two.
  if (video_listener) bus.remove(video_listener);
  video_listener = 0;
  is_locked = flag;
  auto locked = layers && layers->count("locked") ? (*layers)["locked"] : nullptr;
  if (flag) {
    // The icons and the price tag are built at the first lock and merely shown again at later
    // ones.
    if (!locked) {
      locked = add_layer("locked");
      locked->y = -2;
      auto l = pd::new_image(locked.get(), "images/interface/ui_icon_locked.png", 25, 25);
      l->name = "basket_lock";
      (*items)["lock"] = l;
      auto v = pd::new_image(locked.get(), "images/interface/videos/video_icon.png", 25, 20);
      v->name = "basket_video";
      (*items)["video"] = v;
      std::weak_ptr<Basket> weak = std::static_pointer_cast<Basket>(shared_from_this());
      auto tag = home_lib_interface::new_price([weak](const Json&, const NodePtr&) {
        if (auto b = weak.lock()) b->pay_with_coins();
        return true;
      });
      tag->name = "basket_price";
      tag->set_value({price, "coins"});
      locked->insert(tag);
      tag->x = tag->width() / 2;
      (*items)["price"] = tag;
    }
    locked->isVisible = true;
    // This call picks the icon, and it does nothing unless is_locked is set and the icons exist,
    // so it follows both.
    rewarded_video_event({{"action", "preload"}});
    std::weak_ptr<Basket> weak = std::static_pointer_cast<Basket>(shared_from_this());
    video_listener = bus.add("rewarded_video_event", [weak](const Json& e) {
      if (auto b = weak.lock()) b->rewarded_video_event(e);
      return false;
    });
    return;
  }
  // The first spawn_coins unlocks before any lock layer exists; it stops here and doesn't reach
  // the room.
  if (!locked) return;
  locked->isVisible = false;
  if (auto room = current_room()) room->load_save_vending_machine_items();
}

// Reads the icons' own visibility, not the layer's, so after an unlock it still names the icon
// chosen last.
std::string Basket::lock_icon() const {
  if (!items) return "";
  for (const char* k : {"video", "lock", "price"})
    if (auto it = items->find(k); it != items->end() && it->second->isVisible) return k;
  return "";
}

// Leaves exactly one icon visible: the video when one is ready, the lock when videos are allowed
// but none is ready, the price when they aren't allowed. `forced` replaces readiness alone, so a
// forced false still shows the lock or the price according to what is allowed.
void Basket::rewarded_video_event(const Json& event, std::optional<bool> forced) {
  if (!is_locked || event.value("action", "") != "preload" || !items || !items->count("lock")) return;
  const bool allowed =
      videos_on() && home_lib_interface::is_rewarded_video_level_enabled("potions_level", "hospital_reception - vending_machine");
  bool ready = allowed && lib_ads::check_is_video_ready(kVideo).ready;
  if (forced) ready = *forced;
  (*items)["video"]->isVisible = ready;
  (*items)["lock"]->isVisible = !ready && allowed;
  (*items)["price"]->isVisible = !ready && !allowed;
}

bool Basket::touch(const TouchEvent& e) {
  if (e.phase != "began" || !enabled) return e.phase != "began";
  if (is_locked) {
    show_video_offer();
    return true;
  }
  std::shared_ptr<Coin> top;
  // Tokens leave from the highest number down, which is why a missing token 1 later means that the
  // basket is empty.
  for (int n = 3; n >= 1 && !top; --n) top = coin(n);
  if (!top) return true;
  std::weak_ptr<Basket> weak = std::static_pointer_cast<Basket>(shared_from_this());
  std::weak_ptr<Coin> wc = top;
  top->listener = top->add_touch_listener([weak, wc](const TouchEvent& ev) {
    auto b = weak.lock();
    auto c = wc.lock();
    return b && c && b->coin_touch(c, ev);
  });
  // The press was delivered to the basket, so the token gets a copy with itself as the target;
  // later phases come through its own listener and the focus.
  TouchEvent ev = e;
  ev.target = top;
  return coin_touch(top, ev);
}

bool Basket::coin_touch(const std::shared_ptr<Coin>& c, const TouchEvent& e) {
  auto room = current_room();
  auto pet = room ? room->pet() : nullptr;
  NodePtr drag = room ? room->layer("drag") : nullptr;
  if (e.phase == "began") {
    if (!drag) return true;
    platform::input::set_focus(c, e.id);
    // Mended: a token taken while it bounced as a hint went on bouncing away from the finger;
    // the bounce ends at its rest, where the token is taken from.
    if (transitions && transitions->count("hint")) {
      cancel_transition("hint");
      is_hinting = false;
      if (c->original_y) c->y = *c->original_y;
      c->xScale = c->yScale = 1;
    }
    // The rest place is stored once and serves every later return. It is read after a bounce has
    // been undone, so it is never a point in mid-air.
    if (!c->original_x) c->original_x = c->x, c->original_y = c->y;
    room->take_into_drag(c, c->idx, *this);
    // The grip offset is taken after the move to the drag layer, because only then are the token
    // and the finger in the same coordinates.
    const auto touch = drag->content_to_local(e.x, e.y);
    c->offset_x = c->x - touch.x;
    c->offset_y = c->y - touch.y;
    TransitionParams t;
    t.time = 250;
    t.props = {{"rotation", -90}};
    c->add_transition("turn", c, t);
    (*c->items)["shadow"]->isVisible = false;
    play("token_pickup");
    if (pet) pet->set_eyes_target(c);
    return true;
  }
  // Later phases count only while the token is in the drag layer, so a stray event can't move one
  // that lies elsewhere.
  if (!c->parent() || c->parent() != drag.get()) return true;
  if (e.phase == "moved") {
    const auto touch = drag->content_to_local(e.x, e.y);
    c->x = touch.x + c->offset_x;
    c->y = touch.y + c->offset_y;
    lib_object_position::check_object_position(c.get());
    return true;
  }
  if (e.phase != "ended" && e.phase != "cancelled") return true;
  platform::input::set_focus(nullptr, e.id);
  if (c->listener) c->remove_listener(c->listener);
  c->listener = 0;
  // No further token can be taken while this one flies; the landing step of either flight sets the
  // flag again.
  enabled = false;
  if (pet) {
    pet->set_eyes_target(nullptr);
    pet->reset_eyes();
  }
  auto machine = machine_of(room);
  bool in = false;
  if (machine) {
    // The distance is measured in the room's coordinates from a point 50 right of the machine's
    // origin and 88 above it. A token let go 20 right of and 20 below that point is about 28.3
    // away and goes in; at 30 or more it flies back, as it does when the machine already holds 3
    // credits.
    const auto at = c->parent()->local_to_content(c->x, c->y);
    const auto local = room->content_to_local(at.x, at.y);
    in = std::hypot(local.x - (machine->x + 50), local.y - (machine->y - 88)) < 30 && machine->can_buy < 3;
  }
  if (in) into_slot(c);
  else back_to_basket(c);
  return true;
}

void Basket::into_slot(const std::shared_ptr<Coin>& c) {
  auto room = current_room();
  auto machine = machine_of(room);
  if (!room || !machine) return back_to_basket(c);
  if (auto pet = room->pet(); pet && pet->current_state == "floor")
    platform::input::bus().dispatch("stats_update", {{"action", "touch_coin"}});
  // Counted at release, since the credit itself comes only after the flight and the slide, 500 ms
  // later; the slide's end takes it off again.
  ++machine->credits_coming;
  const float shown_w = 38 * std::abs(c->xScale);
  auto* drag = c->parent();
  // At full scale the token flies to 43 + 19 = 62 points right of the machine's origin; the slide
  // then takes it 57 points left while it shrinks.
  const auto target = room->local_to_content(machine->x + 43 + shown_w / 2, machine->y - 89);
  const auto local = drag->content_to_local(target.x, target.y);
  TransitionParams t;
  t.time = 250;
  t.props = {{"x", local.x}, {"y", local.y}};
  std::weak_ptr<Basket> weak = std::static_pointer_cast<Basket>(shared_from_this());
  std::weak_ptr<Coin> wc = c;
  t.on_complete = [weak, wc](const auto&) {
    auto b = weak.lock();
    auto coin = wc.lock();
    auto r = current_room();
    auto m = machine_of(r);
    if (!b || !coin || !r || !m) return;
    play("token_use");
    auto slot = (*m->layers)["coin"];
    // The screen place is read while the token still has its old parent, then turned into the slot
    // layer's coordinates so the change doesn't show.
    const auto at = coin->parent()->local_to_content(coin->x, coin->y);
    const auto in_slot = slot->content_to_local(at.x, at.y);
    slot->insert(coin);
    coin->x = in_slot.x;
    coin->y = in_slot.y;
    r->items->erase(coin->idx);
    // After a refill the same coin names come round again, so the running number keeps a token in
    // the slot from replacing an earlier one among the machine's items.
    static int passed = 0;  // names the tokens passing through the slot
    const std::string key = "token_" + coin->idx + "_" + std::to_string(++passed);
    (*m->items)[key] = coin;
    TransitionParams slide;
    slide.time = 250;
    slide.props = {{"x", coin->x - 1.5 * 38 * std::abs(coin->xScale)}, {"xScale", 0.7}, {"yScale", 0.7}};
    std::weak_ptr<VendingMachine> wm = m;
    slide.on_complete = [wm, key](const auto&) {
      auto mm = wm.lock();
      if (!mm) return;
      mm->credits_coming = std::max(0, mm->credits_coming - 1);
      mm->set_can_buy(true);
      // The token is removed last, once its credit has been given.
      mm->destroy_item(key);
    };
    m->add_transition(key, coin, slide);
    // With token 1 gone the basket is empty. The refill comes first because it ends by unlocking;
    // in the other order the new tokens would be free.
    if (!b->coin(1)) {
      b->spawn_coins();
      b->lock(true);
    }
    b->enabled = true;
  };
  c->add_transition("move", c, t);
}

void Basket::back_to_basket(const std::shared_ptr<Coin>& c) {
  play("token_drop");
  // Holding the token here lets get_coins_count include it while it is on its way back.
  returning_coin = c;
  auto* drag = c->parent();
  auto middle = (*layers)["middle"];
  // The rest place belongs to the basket's middle layer but the token flies in the drag layer, so
  // the target is converted; on landing the stored numbers are set directly.
  const auto at = middle->local_to_content(c->original_x.value_or(0), c->original_y.value_or(0));
  const auto local = drag->content_to_local(at.x, at.y);
  TransitionParams t;
  t.time = 250;
  t.props = {{"x", local.x}, {"y", local.y}, {"rotation", state_env::random_int(-5, 5)}};
  std::weak_ptr<Basket> weak = std::static_pointer_cast<Basket>(shared_from_this());
  std::weak_ptr<Coin> wc = c;
  t.on_complete = [weak, wc](const auto&) {
    auto b = weak.lock();
    auto coin = wc.lock();
    if (!b || !coin) return;
    (*b->layers)["middle"]->insert(coin);
    coin->x = coin->original_x.value_or(0);
    coin->y = coin->original_y.value_or(0);
    (*coin->items)["shadow"]->isVisible = true;
    // The returning mark is cleared and the token listed again within the same callback, so the
    // count doesn't drop in between.
    b->returning_coin.reset();
    if (auto r = current_room()) r->items->erase(coin->idx);
    (*b->items)[coin->idx] = coin;
    b->enabled = true;
  };
  c->add_transition("move", c, t);
}

void Basket::show_video_offer() {
  auto& hud = home_lib_interface::module().main_interface;
  if (!hud) return;
  std::weak_ptr<Basket> weak = std::static_pointer_cast<Basket>(shared_from_this());
  hud->show_video_or_coins_dialog(
      true,
      [weak](const Json& answer) {
        if (auto b = weak.lock()) b->on_video_choice(answer);
      },
      "vending_machine", kVideo, kLocation,
      {{"image", "images/interface/popup_coins.png"}, {"width", 101.65}, {"height", 75.05}, {"price", price},
       {"currency", "coins"}});
}

void Basket::on_video_choice(const Json& event) {
  auto& hud = home_lib_interface::module().main_interface;
  if (!hud) return;
  hud->show_video_or_coins_dialog(false);
  // The choice may lie in the event's target or in the event itself. Anything other than "video",
  // a missing currency included, leads to payment in coins.
  const Json& t = event.is_object() && event.contains("target") ? event["target"] : event;
  const std::string currency = t.is_object() ? t.value("currency", "") : "";
  if (currency == "video") {
    // Readiness is asked again here because it may have changed while the dialog was open.
    if (videos_on() && lib_ads::is_video_ready(kVideo).ready) {
      std::weak_ptr<Basket> weak = std::static_pointer_cast<Basket>(shared_from_this());
      // The callback is claimed before the video starts, so its result has somewhere to go. Only a
      // success of true unlocks; a skipped video leaves the lock as it was.
      interface_video_callback = home_lib_interface::claim_video([weak](const Json& ev) {
        auto b = weak.lock();
        if (!b) return;
        b->interface_video_callback.reset();
        if (ev.value("success", false) == true) {
          utils::logEvent("rewarded_video", {{"rewarded_video_reward", "vending_machine"}});
          b->lock(false);
          home_lib_interface::log_video_dialog("video watched", kVideo, kLocation);
        } else {
          home_lib_interface::log_video_dialog("video skipped", kVideo, kLocation);
        }
      });
      if (auto r = current_room()) r->force_rewarded_video_event(false);
      lib_ads::show_video(kVideo);
    } else {
      home_lib_interface::log_video_dialog("error - no fill", kVideo, kLocation);
      hud->show_watch_video_dialog(true, {}, 0, "", "coins");
      hud->show_watch_video_dialog("set_error");
    }
  } else {
    pay_with_coins();
    home_lib_interface::log_video_dialog("coins", kVideo, kLocation);
  }
  // Picks the lock icon afresh after the choice; if the payment has just unlocked the basket, this
  // returns at once.
  rewarded_video_event({{"action", "preload"}});
}

void Basket::pay_with_coins() {
  const Json have = lib_stats::get_stats_data("coins", true);
  // Having exactly the price is enough: at a price of 10, 10 coins unlock the basket and 9 open
  // the dialog for buying more. A balance that isn't a number is treated as too little, and the
  // lock stays.
  if (have.is_number() && have.get<double>() >= price) {
    lib_stats::inc_stats_data("coins", -price, true, "food", false, "vending_machine_coins");
    play("shop_coins");
    lock(false);
    utils::logEvent("rewarded_video", {{"coin_instead_of_video_reward", "vending_machine"}});
    return;
  }
  if (auto* s = sounds::manager()) s->buttonSound();
  if (auto& hud = home_lib_interface::module().main_interface)
    hud->show_buy_more_dialog(true, "coins",
                              {{"amount_needed", price}, {"category", "food"}, {"item_name", "vending_machine_coins"}});
}

}  // namespace hospital_reception
