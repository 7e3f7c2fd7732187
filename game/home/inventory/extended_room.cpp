// The wide room's camera: the room's x moves so that the pet stays in view.
#include <algorithm>

#include "game/character/lib_character.hpp"
#include "game/core/constants.hpp"
#include "game/home/inventory/home_lib_inventory.hpp"
#include "platform/display/stage.hpp"
#include "platform/input/touch.hpp"

namespace home_lib_inventory {

namespace {
// Distance the room moves in one enterFrame: the fixed speed of the carry in the "air" state, and
// the base that camera_speed_factor multiplies while fix_camera is set.
constexpr float kStep = 10;
}

ExtendedRoomPtr new_extended_room(const RoomParams& params) {
  auto room = std::make_shared<ExtendedRoom>();
  init_extended_room(*room, params);
  return room;
}

void init_extended_room(ExtendedRoom& r, const RoomParams& params) {
  auto* room = &r;
  init_room(*room, params);
  const auto& m = platform::display::stage().metrics();
  const float cx = m.contentWidth / 2, ox = m.screenOriginX, R = m.contentWidth - ox;
  room->room_width = params.width.value_or(m.actualContentWidth);
  room->params->operator[]("width") = *room->room_width;
  // These limits stop the room where its edge meets the screen's edge. With a content width of
  // 480, an origin of 0 and a room width of 800, x may run from -160 to 160. A room narrower than
  // the view gives a cam_min above cam_max.
  room->cam_min = cx - *room->room_width / 2 - ox;
  room->cam_max = *room->room_width / 2 - cx + ox;
  room->follow_left = ox + 160;
  room->follow_right = R - 160;
  room->carry_left = ox + 100;
  room->carry_right = R - 100;
  room->pet_min = params.char_min_x.value_or(static_cast<float>(constants::number("char_min_x", ox + 70)));
  room->pet_max = params.char_max_x.value_or(static_cast<float>(constants::number("char_max_x", R - 70)));
  room->x = 0;
}

void ExtendedRoom::position_camera(std::optional<float> to) {
  // enterFrame passes an empty value when the pet is already inside its zone, and the room then
  // stays where it is.
  if (!to) return;
  // std::clamp is undefined when its lower bound exceeds the upper one, so the limits are put in
  // order first for narrow rooms.
  x = std::clamp(*to, std::min(cam_min, cam_max), std::max(cam_min, cam_max));
}

void ExtendedRoom::start_camera(bool on, bool touchable) {
  // The old listeners go first, so repeated calls cannot leave two enterFrame handlers moving the
  // room twice a frame.
  platform::input::bus().remove(frame_);
  frame_ = 0;
  if (touch_) remove_listener(touch_);
  touch_ = 0;
  if (!on) return;
  // The listeners hold the room weakly, so that the camera does not keep a discarded room alive.
  std::weak_ptr<ExtendedRoom> weak = std::static_pointer_cast<ExtendedRoom>(shared_from_this());
  frame_ = platform::input::bus().add("enterFrame", [weak](const Json&) {
    if (auto r = weak.lock()) r->enterFrame();
    return false;
  });
  if (touchable)
    touch_ = add_touch_listener([weak](const TouchEvent& e) {
      auto r = weak.lock();
      return r ? r->touch(e) : false;
    });
}

void ExtendedRoom::enterFrame() {
  auto p = pet();
  if (!p || !p->parent()) return;
  const float px = p->parent()->local_to_content(p->x, p->y).x;
  const float x0 = x;
  std::optional<float> nx;
  if (p->current_state == "air") {
    float s = 0, zone = 0;
    if (px <= carry_left) s = kStep, zone = carry_left;
    else if (px >= carry_right) s = -kStep, zone = carry_right;
    if (s == 0) return;
    // Under the room's present position: the pet stays on the zone's edge as the room moves by s.
    auto local = p->parent()->content_to_local(zone - s, 0);
    // pet_min and pet_max are in the coordinates of the pet's parent, hence the conversion before
    // the clamp.
    p->x = std::clamp(local.x, pet_min, pet_max);
    position_camera(x0 + s);
    return;
  }
  if (friend_mode) return;
  if (p->fix_camera) {
    float lo = follow_left, hi = follow_right;
    // With lo equal to hi the zone shrinks to one point, and the pet is brought there from either
    // side.
    if (p->center_camera) lo = hi = scr.cx + p->fields.value("camera_offset", 0.0f);
    const float step = kStep * p->fields.value("camera_speed_factor", 1.0f);
    bool done = false;
    if (px < lo) {
      // The x that puts the pet right on lo caps the step. With lo 160, px 155 and x0 0, exact is
      // 5, so a step of 10 is cut to 5.
      const float exact = x0 + (lo - px);
      nx = x0 + step;
      if (*nx >= exact) nx = exact;
    } else if (px > hi) {
      const float exact = x0 + (hi - px);
      nx = x0 - step;
      if (*nx <= exact) nx = exact;
    }
    position_camera(nx);
    // Measured again after the move, since position_camera may have stopped the room short.
    // fix_camera is cleared once the pet stands within lo to hi, with 0.001 allowed for float
    // rounding.
    const float now_px = p->parent()->local_to_content(p->x, p->y).x;
    done = now_px >= lo - 0.001f && now_px <= hi + 0.001f;
    if (done) {
      p->fix_camera = false;
      p->center_camera = false;
      p->fields.erase("camera_speed_factor");
      p->fields.erase("camera_offset");
    }
    return;
  }
  if (p->freeze_camera) return;
  // The plain follow has no step limit: the room moves the whole missing distance in one frame.
  if (px < follow_left) nx = x0 + (follow_left - px);
  else if (px > follow_right) nx = x0 + (follow_right - px);
  position_camera(nx);
}

bool ExtendedRoom::touch(const TouchEvent& e) {
  auto* host = parent();
  const float tx = host ? host->content_to_local(e.x, e.y).x : e.x;
  if (e.phase == "began") {
    platform::input::set_focus(shared_from_this(), e.id);
    dragging_ = true;
    // Keeping the gap between finger and room means the room does not jump when the drag begins. A
    // touch at 300 with x at 40 stores 260, and a move to 310 gives x 50.
    drag_offset_ = tx - x;
  } else if (dragging_ && e.phase == "moved") {
    position_camera(tx - drag_offset_);
  } else if (e.phase == "ended" || e.phase == "cancelled") {
    platform::input::set_focus(nullptr, e.id);
    dragging_ = false;
    if (auto p = pet()) p->reset_eyes();
  }
  return true;
}

// Dragging is offered in friend mode, where enterFrame leaves the room alone unless the pet is in
// the "air" state.
void ExtendedRoom::on_scene_show() { start_camera(true, friend_mode); }

void ExtendedRoom::on_scene_hide(const std::string& phase) {
  if (phase == "will") start_camera(false);
}

void ExtendedRoom::super_on_destroy() {
  start_camera(false);
  Room::super_on_destroy();
}

}  // namespace home_lib_inventory
