#include "game/spa/spa_carry.hpp"

#include "game/character/lib_character.hpp"
#include "platform/input/event_bus.hpp"

namespace spa_carry {

void begin(lib_character::Character& pet) {
  pet.can_drop_on_sofa = false;
  pet.can_drop = false;
}

void move(lib_character::Character& pet, const Json& e, const DropZone& zone) {
  // Mended: tested at the finger, where this move puts the pet; taken from the pet before the move, a quick drop onto the zone missed.
  const bool over = zone.over && zone.over(e.value("x", 0.0f), e.value("y", 0.0f));
  pet.can_drop_on_sofa = over;
  if (over == pet.can_drop) return;
  pet.can_drop = over;
  platform::input::bus().dispatch("stats_update", {{"action", over ? "hanging_drop_start" : "hanging_drop_end"}});
}

bool release(lib_character::Character& pet, const DropZone& zone, lib_object::DisplayObject& owner) {
  const bool over = pet.can_drop_on_sofa;
  pet.can_drop_on_sofa = false;
  pet.can_drop = false;
  if (!over || !zone.seat) return false;
  // The pet's own handling drops it right after this; the seat then stops that fall.
  auto seat = zone.seat;
  std::weak_ptr<lib_character::Character> weak = std::static_pointer_cast<lib_character::Character>(pet.shared_from_this());
  owner.add_timer("carry_seat", 0, [weak, seat](platform::anim::TimerEvent&) {
    auto p = weak.lock();
    if (p && p->current_state == "floor") seat();
  });
  return true;
}

bool lift_off(lib_character::Character& pet, const Json& e, const std::function<void()>& reset) {
  const float y = e.value("y", 0.0f), sy = e.value("yStart", y);
  // Mended: a stroke 10 px long that rose less than the pet's own 10 px lift
  // took the pet out of its seat without lifting it, and it stood in the air.
  if (!(sy - y > 10)) return false;
  pet.mute();
  auto* parent = pet.parent();
  const auto screen = parent ? parent->local_to_content(pet.x, pet.y) : platform::display::Vec2{pet.x, pet.y};
  const float facing = pet.xScale < 0 ? -1.0f : 1.0f;
  reset();
  auto* now = pet.parent();
  const auto l = now ? now->content_to_local(screen.x, screen.y) : screen;
  pet.x = l.x;
  pet.y = l.y;
  pet.xScale = facing;
  return true;
}

}  // namespace spa_carry
