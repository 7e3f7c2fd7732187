/*
 * Puts a tappable wheel toy into a home room while a wheel of fortune spin is available, and takes
 * it out once it breaks. The room's item "wof_toy" is the shared state: set-up stores it, and the
 * tap, edit and break paths look it up again and do nothing when it is gone. A tap either spins
 * the toy and then opens the wheel, or breaks it. The break and exit callbacks hold the room
 * weakly, so a closed room is skipped.
 */
#include "game/home/rooms/wheel_toy_room.hpp"

#include "game/character/lib_character.hpp"
#include "game/ui/home_lib_interface.hpp"
#include "game/home/interface/interface_module.hpp"
#include "game/home/interface/overlay_openers.hpp"

namespace home_rooms {

namespace {
namespace inv = home_lib_inventory;
namespace hli = home_lib_interface;

std::shared_ptr<inv::WofToy> toy_of(const RoomScene& s) {
  return s.room ? std::dynamic_pointer_cast<inv::WofToy>(s.room->item("wof_toy")) : nullptr;
}

bool pet_on_floor(const RoomScene& s) {
  auto p = s.room ? s.room->pet() : nullptr;
  return p && p->current_state == "floor";
}

// Breaks the toy and removes it when its parts are still; the HUD comes back.
void break_and_remove(RoomScene& s, const std::shared_ptr<inv::WofToy>& toy) {
  std::weak_ptr<inv::Room> weak = s.room;
  toy->break_apart([weak] {
    auto r = weak.lock();
    if (!r) return;
    hli::enable_interface(true);
    r->destroy_item("wof_toy");
  });
}

void on_tap(RoomScene& s, bool coins_off) {
  auto toy = toy_of(s);
  if (!toy) return;
  // Asked again at the tap, because the spin that was there at set-up may have been used since.
  const auto [available, free] = hli::check_wheel_of_fortune();
  auto& bus = platform::input::bus();
  if (available) {
    bus.dispatch("lib_ads_offer_event", Json::object());
    hli::enable_interface(false);
    if (pet_on_floor(s)) bus.dispatch("stats_update", {{"action", "wof_spin"}});
    // A plain copy, since a structured binding cannot be captured by a lambda before C++20.
    const bool free_spin = free;
    toy->spin(true, [free_spin, coins_off] {
      hli::show_wheel_of_fortune(true, free_spin);
      hli::enable_interface(true);
      if (coins_off) hli::enable_coins(false);
    });
  } else {
    if (pet_on_floor(s)) bus.dispatch("stats_update", {{"action", "wof_break"}});
    break_and_remove(s, toy);
  }
}

}  // namespace

void setup_wheel_toy(RoomScene& s, bool wheel_hooks) {
  if (!s.room) return;
  std::weak_ptr<inv::Room> weak = s.room;
  if (wheel_hooks) s.room->on_exit_wof = [weak](bool spun) {
    auto r = weak.lock();
    if (!r || !spun) return;
    auto p = r->pet();
    if (p && p->current_state == "floor") {
      r->add_timer("exit_wof", 0, [](platform::anim::TimerEvent&) {
        platform::input::bus().dispatch("stats_update", {{"action", "wof_spinned"}});
      });
    } else {
      platform::input::bus().dispatch("mood_override", Json::object());
    }
  };
  if (!hli::check_wheel_of_fortune().first) return;
  inv::WofToyParams p;
  p.x = 380;
  p.y = 293;
  auto layer = s.room->layer("wof");
  // A room with no "wof" layer gets the toy directly in its own group.
  p.group = layer ? layer.get() : s.room.get();
  p.callback = [&s, wheel_hooks] { on_tap(s, wheel_hooks); };
  auto toy = inv::new_wof_toy(std::move(p));
  toy->fields["idx"] = "wof_toy";
  (*s.room->items)["wof_toy"] = toy;
  // The toy is still built in edit mode and only hidden, so wheel_toy_edit can show it when
  // editing ends.
  if (hli::flags().keep_edit_mode) toy->isVisible = false;
}

void wheel_toy_edit(RoomScene& s, bool on) {
  auto toy = toy_of(s);
  if (!toy) return;
  toy->isVisible = on ? false : hli::check_wheel_of_fortune().first;
}

void break_wheel_toy(RoomScene& s) {
  auto toy = toy_of(s);
  if (!toy || !s.room) return;
  toy->enable(false);
  toy->broken = true;
  if (auto middle = s.room->layer("middle")) middle->insert(toy);
  std::weak_ptr<inv::Room> weak = s.room;
  s.room->add_timer("wof_break", 300, [weak, &s](platform::anim::TimerEvent&) {
    // The toy is looked up afresh, as it may have been destroyed during the 300 ms.
    auto r = weak.lock();
    auto t = r ? std::dynamic_pointer_cast<inv::WofToy>(r->item("wof_toy")) : nullptr;
    if (t) break_and_remove(s, t);
  });
}

}  // namespace home_rooms
