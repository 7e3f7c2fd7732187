// The doctor's masks and gloves: pulled out of their boxes on the table and
// dropped on the pet, which then wears them across the hospital's scenes;
// the bin under the poster takes them back off.
#include <cmath>

#include "game/audio/sounds.hpp"
#include "game/character/lib_character.hpp"
#include "game/display/lib_easings.hpp"
#include "game/display/lib_object_position.hpp"
#include "game/hospital/hall_props.hpp"
#include "platform/display/stage.hpp"
#include "platform/input/event_bus.hpp"
#include "platform/input/touch.hpp"
#include "platform/math/geometry.hpp"
#include "platform/scene/scene.hpp"

namespace hospital_reception {

namespace {

namespace pd = platform::display;

}  // namespace

// Any name other than "gloves" gives the mask. The two entries are static, so the pointers that
// boxes and pieces keep to them stay valid.
const AccessoryKind& accessory_kind(const std::string& name) {
  static const AccessoryKind mask{"mask", "maskbox_back.png", "maskbox_front.png", "mask.png", "mask_shadow.png",
                                  84, 42, 9, 17, "mask_pickup", "mask_use", "mask_drop", "has_doc_mask", "doc_mask",
                                  "mask_on"};
  static const AccessoryKind gloves{"gloves", "glovebox_back.png", "glovebox_front.png", "gloves.png",
                                    "gloves_shadow.png", 47, 28, 2, 0, "gloves_pickup", "gloves_use", "gloves_drop",
                                    "has_doc_gloves", "doc_gloves", "gloves_on"};
  return name == "gloves" ? gloves : mask;
}

void wear_accessory(const AccessoryKind& kind) {
  auto room = current_room();
  auto pet = room ? room->pet() : nullptr;
  // Without a pet nothing is recorded, not even the scene variable.
  if (!pet) return;
  hall_sound(kind.use);
  // The clothes may not be an object yet, and then one is made for the field to go into. An
  // existing one is kept, so a mask stays on when gloves are added.
  if (!pet->options.custom_clothes.is_object()) pet->options.custom_clothes = {{"keep_all_on", true}};
  platform::scene::set_variable(kind.variable, true);
  pet->options.custom_clothes[kind.field] = true;
  // The skin data is refreshed after the field is set and before the skin is put on, so the new
  // item shows.
  pet->refresh_skin_data();
  pet->set_full_skin();
  platform::input::bus().dispatch("stats_update", {{"action", kind.action}, {"speak", false}});
}

void take_off_accessories() {
  // The scene variables are cleared before the pet is looked up, so the accessories count as off
  // even when no pet is in the room.
  platform::scene::set_variable("has_doc_mask", false);
  platform::scene::set_variable("has_doc_gloves", false);
  auto room = current_room();
  auto pet = room ? room->pet() : nullptr;
  if (!pet || !pet->options.custom_clothes.is_object()) return;
  pet->options.custom_clothes.erase("doc_gloves");
  pet->options.custom_clothes.erase("doc_mask");
  pet->refresh_skin_data();
  pet->set_full_skin();
}

// --- the table and its boxes -----------------------------------------------------------------------

void AccessoriesDesk::enable(bool on) {
  enabled = on;
  // Pieces lying in a box follow this switch through their `box_enabled` callback, so they need no
  // call of their own.
  if (maskbox) maskbox->enable(on);
  if (glovebox) glovebox->enable(on);
}

std::shared_ptr<AccessoriesDesk> new_accesories_desk(float x, float y, Node* group) {
  auto desk = std::make_shared<AccessoriesDesk>();
  desk->name = "accesories_desk";
  (*desk->items)["table"] = hall_image(desk.get(), "table2.png", 210, 73, 0, 0, 0.5f, 1);
  auto box = [&](const std::string& kind, float bx, float by) {
    auto b = std::make_shared<AccessoryBox>();
    b->kind = &accessory_kind(kind);
    b->name = kind + "box";
    b->x = bx;
    b->y = by;
    desk->insert(b);
    (*desk->items)[b->name] = b;
    // The layers are added from back to front, and pieces go into the middle one, so they stand
    // between the box's two walls.
    auto back = b->add_layer("back");
    b->add_layer("middle");
    auto front = b->add_layer("front");
    (*b->items)["back"] = hall_image(back.get(), b->kind->box_back, 78, 42);
    (*b->items)["front"] = hall_image(front.get(), b->kind->box_front, 78, 42);
    b->spawn(true);
    return b;
  };
  desk->maskbox = box("mask", -46.5f, -66);
  desk->glovebox = box("gloves", 45, -66);
  place(desk, x, y, group);
  return desk;
}

std::shared_ptr<AccessoryPiece> AccessoryBox::new_piece() {
  auto p = std::make_shared<AccessoryPiece>();
  p->kind = kind;
  p->box = std::static_pointer_cast<AccessoryBox>(shared_from_this());
  p->holder = p->box;
  // Held weakly, because the box owns the piece through its items; a strong pointer in the piece's
  // callback would keep both alive for good.
  std::weak_ptr<AccessoryBox> wb = p->box;
  p->box_enabled = [wb] {
    auto b = wb.lock();
    return b && b->enabled;
  };
  (*p->items)["shadow"] = hall_image(p.get(), kind->shadow, kind->w, kind->h, 0, 0, 0.5f, 1);
  (*p->items)[kind->name] = hall_image(p.get(), kind->image, kind->w, kind->h, 0, 0, 0.5f, 1);
  p->listen();
  return p;
}

void AccessoryBox::spawn(bool instant) {
  // The running number gives every piece its own key, mask_1 then mask_2, so a fresh piece can lie
  // in the box while the last one is still carried or falling.
  ++count;
  auto p = new_piece();
  p->idx = kind->name + "_" + std::to_string(count);
  p->name = p->idx;
  p->fields["idx"] = p->idx;
  p->x = kind->place_x;
  p->y = kind->place_y;
  (*layers)["middle"]->insert(p);
  (*items)[p->idx] = p;
  if (instant) p->enabled = true;
  else pop_into_box(*this, p, 18, kind->place_y);
}

// Lifts a piece from `from_y` to `to_y` while it grows to full size. It cannot be grabbed until
// the growing ends.
void pop_into_box(DisplayObject& box, const std::shared_ptr<BoxPiece>& p, float from_y, float to_y) {
  p->enabled = false;
  // Both names belong to the box, not the piece, so a rise still running for an earlier piece is
  // stopped before the new one starts.
  box.cancel_transition("show_mask_1");
  box.cancel_transition("show_mask_2");
  p->y = from_y;
  box.add_transition("show_mask_1", p, hall_tween(250, {{"y", to_y}}, lib_easings::myOutBounceOnceFixed(1)));
  p->xScale = 0.6f;
  p->yScale = 0.8f;
  auto grow = hall_tween(250, {{"xScale", 1}, {"yScale", 1}}, "myOutBounceOnce");
  std::weak_ptr<BoxPiece> wp = p;
  grow.on_complete = [wp](const auto&) {
    if (auto pp = wp.lock()) pp->enabled = true;
  };
  box.add_transition("show_mask_2", p, grow);
}

void BoxPiece::listen() {
  // The old listener is removed first, so calling this again never leaves two on one piece.
  if (listener) remove_listener(listener);
  std::weak_ptr<BoxPiece> wp = std::static_pointer_cast<BoxPiece>(shared_from_this());
  listener = add_touch_listener([wp](const TouchEvent& e) {
    auto self = wp.lock();
    return self && self->touch(e);
  });
}

void fall_off_screen(DisplayObject& piece, const std::string& idx, float shown_height) {
  Node* space = piece.parent();
  if (!space) return;
  const auto& m = pd::stage().metrics();
  // The target is the screen's lower edge plus the piece's height, converted to the parent's
  // space, so a piece anchored at its foot ends wholly out of view.
  const auto target = space->content_to_local(screen_point(piece).x, m.contentHeight - m.screenOriginY + shown_height);
  // The time grows with the distance: 300 units take 0.8 * 300 + 150 = 390 ms.
  auto t = hall_tween(0.8 * std::abs(target.y - piece.y) + 150, {{"y", target.y}}, "inSine");
  t.on_complete = [idx](const auto&) {
    // The room destroys the piece by its key, so `idx` must be the key it is stored under there.
    if (auto r = current_room()) r->destroy_item(idx);
  };
  piece.add_transition("fall", piece.shared_from_this(), t);
}

void BoxPiece::fall(float shown_height) {
  // A falling piece can no longer be caught. The zero tells listen that there is nothing to
  // remove.
  if (listener) remove_listener(listener);
  listener = 0;
  fall_off_screen(*this, idx, shown_height);
}

bool BoxPiece::touch(const TouchEvent& e) {
  // Mended: a piece in the hand when its box was switched off stayed stuck in the drag layer; it is carried to its end.
  if (!enabled || (!pulled_out && !(box_enabled && box_enabled()))) return false;
  auto room = current_room();
  auto pet = room ? room->pet() : nullptr;
  // Held for the whole call, since on_released may have the room destroy this piece while the
  // method is still running.
  auto self = std::static_pointer_cast<BoxPiece>(shared_from_this());
  Node* space = parent();
  if (!space) return true;
  const auto finger = space->content_to_local(e.x, e.y);
  // Both ways out of a touch come through here. A piece that left the box goes to on_released; one
  // that did not slides back to its rest height.
  auto end = [&](const TouchEvent& ev) {
    platform::input::set_focus(nullptr, ev.id);
    focus = false;
    if (pet) {
      pet->set_eyes_target(nullptr);
      pet->reset_eyes();
    }
    if (pulled_out) on_released(ev);
    else if (rest_y) add_transition("slide_back", self, hall_tween(150, {{"y", *rest_y}}, "inSine"));
  };
  if (e.phase == "began") {
    platform::input::set_focus(self, e.id);
    focus = true;
    cancel_transition("slide_back");
    // Taken only at the first grab, so grabbing the piece again while it slides back does not make
    // a halfway height its rest.
    if (!rest_y) rest_y = y;
    // The distance to the finger is kept, so the piece does not jump to centre itself under the
    // touch.
    offset_x = x - finger.x;
    offset_y = y - finger.y;
    start_x = e.x;
    if (pet) pet->set_eyes_target(self);
    return true;
  }
  if (!focus) return true;
  if (e.phase == "moved") {
    if (!pulled_out) {
      // Until it is out the piece moves only up and down, and never below its rest height. With a
      // rest of 0, a y of -7 is still in the box and -8 is out.
      y = std::min(*rest_y, finger.y + offset_y);
      if (y < *rest_y - 7) {
        pulled_out = true;
        if (auto h = holder.lock(); room && h) room->take_into_drag(self, idx, *h);
        // The move to the drag layer may have changed the parent, so the offset is measured again
        // in the new space; with the old one the piece would jump.
        if (auto* now = parent()) {
          const auto f = now->content_to_local(e.x, e.y);
          offset_x = x - f.x;
          offset_y = y - f.y;
        }
        on_pulled_out();
      } else if (std::abs(e.x - start_x) > 10) {
        // More than 10 px sideways before the piece is out ends the grab, and it slides back.
        end(e);
      }
    } else {
      x = finger.x + offset_x;
      y = finger.y + offset_y;
      lib_object_position::check_object_position(this);
      on_carried(e);
    }
    return true;
  }
  if (e.phase == "ended" || e.phase == "cancelled") end(e);
  return true;
}

void AccessoryPiece::on_pulled_out() {
  if (auto s = items->at("shadow")) s->isVisible = false;
  hall_sound(kind->pickup);
  // The box is refilled as soon as a piece leaves, not when that piece lands.
  if (auto b = box.lock()) b->spawn(false);
}

void AccessoryPiece::on_released(const TouchEvent& e) {
  auto room = current_room();
  auto pet = room ? room->pet() : nullptr;
  // Dropped on the pet, the piece is worn and its item destroyed. Anywhere else, or with no pet,
  // it falls off the screen.
  if (pet && pet->touch_on_spine(e.x, e.y)) {
    wear_accessory(*kind);
    room->destroy_item(idx);
    return;
  }
  hall_sound(kind->drop);
  fall(kind->h);
}

// --- the bin and its poster ---------------------------------------------------------------------------

float clamp_poster(float r) {
  // Brings the angle into 0 to 360, then holds it within 15 degrees of upright, on the nearer
  // side: -5 becomes 355, 20 becomes 15, 200 becomes 345 and 370 becomes 10.
  r = std::fmod(r, 360.f);
  if (r < 0) r += 360;
  if (r > 15 && r <= 180) return 15;
  if (r > 180 && r < 345) return 345;
  return r;
}

std::shared_ptr<AccessoriesBin> new_accesories_bin(float x, float y, Node* group) {
  auto bin = std::make_shared<AccessoriesBin>();
  bin->name = "accesories_bin";
  auto back = bin->add_layer("back");
  bin->add_layer("middle");
  auto front = bin->add_layer("front");
  // The poster hangs from a pin 5 % of its height below its top edge, on the wall at the clock's height.
  auto poster = hall_image(back.get(), "poster.png", 70, 105, -3, -194.25f, 0.5f, 0.05f);
  (*bin->items)["poster"] = poster;
  (*bin->items)["shadow"] = hall_image(back.get(), "trashcan_shadow.png", 55, 35, 0, 5, 0.5f, 1);
  (*bin->items)["back"] = hall_image(back.get(), "trashcan_back.png", 53, 71, 0, 0, 0.5f, 1);
  auto f = hall_image(front.get(), "trashcan_front.png", 53, 71, 0, 0, 0.5f, 1);
  (*bin->items)["front"] = f;
  std::weak_ptr<AccessoriesBin> wb = bin;
  f->add_touch_listener([wb](const TouchEvent& e) {
    auto b = wb.lock();
    return !b || b->touch(e);
  });
  poster->add_touch_listener([wb](const TouchEvent& e) {
    auto b = wb.lock();
    return !b || b->poster_touch(e);
  });
  place(bin, x, y, group);
  return bin;
}

void AccessoriesBin::bounce_bin(bool to_bin) {
  // A bounce asked for during another is dropped with its sound, so gloves and a mask landing
  // together bounce the bin once.
  if (is_bin_busy) return;
  is_bin_busy = true;
  hall_sound(to_bin ? "gloves_mask_to_bin" : "toilet_cover");
  std::weak_ptr<AccessoriesBin> wb = std::static_pointer_cast<AccessoriesBin>(shared_from_this());
  auto done = [wb] {
    if (auto b = wb.lock()) b->is_bin_busy = false;
  };
  // The back squashes and the front wears the back's scale on every frame, so the two walls never part.
  auto copy_front = [wb] {
    auto b = wb.lock();
    if (!b) return;
    auto back = b->items->at("back"), front = b->items->at("front");
    front->xScale = back->xScale;
    front->yScale = back->yScale;
  };
  squash(*this, "scale_bin", {items->at("back")}, done, {"scale_bin"}, copy_front);
  squash(*this, "scale_shadow", {items->at("shadow")}, done, {"scale_shadow"});
}

bool AccessoriesBin::touch(const TouchEvent& e) {
  if (e.phase != "began") return true;
  auto room = current_room();
  auto pet = room ? room->pet() : nullptr;
  if (!pet || !pet->options.custom_clothes.is_object()) return true;
  const Json& cc = pet->options.custom_clothes;
  // Read before take_off_accessories below erases both fields; afterwards nothing would be left to
  // fly.
  const bool gloves = cc.value("doc_gloves", false), mask = cc.value("doc_mask", false);
  const auto bin_at = local_to_content(0, -60);
  // The flight takes place in the room, so the point 60 above the bin's origin is converted to the
  // room's space.
  const auto target = room->content_to_local(bin_at.x, bin_at.y);
  std::weak_ptr<AccessoriesBin> wb = std::static_pointer_cast<AccessoriesBin>(shared_from_this());
  auto fly = [&](const AccessoryKind& k, float rotation, float px, float py) {
    // The counter lives on the room and rises with every copy, so flights that overlap have
    // different keys. With both worn at the first tap they are gloves_1 and mask_2.
    const int n = room->fields.value("bin_copies", 0) + 1;
    room->fields["bin_copies"] = n;
    const auto from = pet->local_to_content(px, py);
    const auto local = room->content_to_local(from.x, from.y);
    auto copy = hall_image(room.get(), k.image, k.w, k.h, local.x, local.y);
    copy->rotation = rotation;
    const std::string key = k.name + "_" + std::to_string(n);
    copy->name = key;
    (*room->items)[key] = copy;
    std::weak_ptr<ReceptionRoom> wr = room;
    // The sideways move takes 400 ms, as long as the 300 ms to a point 30 above the target and the
    // 100 ms drop together, which bends the path into an arc.
    room->add_transition(key + "_x", copy, hall_tween(400, {{"x", target.x}, {"xScale", 0.6}, {"yScale", 0.6}}));
    auto up = hall_tween(300, {{"y", target.y - 30}});
    up.on_complete = [wr, wb, copy, key, target](const auto&) {
      auto r = wr.lock();
      if (!r) return;
      auto down = hall_tween(100, {{"y", target.y}});
      down.on_complete = [wr, wb, copy, key](const auto&) {
        auto r2 = wr.lock();
        auto b = wb.lock();
        if (!r2 || !b) return;
        // In the bin's middle layer the copy lies behind the front wall and sinks out of sight
        // there. Its key moves from the room's items to the bin's, where destroy_item looks for
        // it.
        move_keeping_place(copy, b->layers->at("middle").get());
        r2->items->erase(key);
        (*b->items)[key] = copy;
        b->bounce_bin(true);
        auto sink = hall_tween(100, {{"y", copy->y + 25}, {"xScale", 0.4}, {"yScale", 0.4}});
        sink.on_complete = [wb, key](const auto&) {
          if (auto bb = wb.lock()) bb->destroy_item(key);
        };
        b->add_transition(key, copy, sink);
      };
      r->add_transition(key + "_y", copy, down);
    };
    room->add_transition(key + "_y", copy, up);
  };
  if (gloves) fly(accessory_kind("gloves"), 170, 10, -45);
  if (mask) fly(accessory_kind("mask"), 18, 10, -80);
  // The pet is undressed at once, while the copies are still in the air.
  take_off_accessories();
  // With nothing to throw away the bin bounces right now. Otherwise it waits until a copy lands.
  if (!gloves && !mask) bounce_bin();
  return true;
}

bool AccessoriesBin::poster_touch(const TouchEvent& e) {
  auto poster = items->at("poster");
  Node* space = poster->parent();
  if (!space) return true;
  const auto f = space->content_to_local(e.x, e.y);
  // The finger's direction as seen from the poster's pin, which is the point it turns about.
  const double angle = platform::math::angle({poster->x, poster->y}, {f.x, f.y});
  if (e.phase == "began") {
    cancel_transition("slide_back");
    platform::input::set_focus(poster, e.id);
    poster_focus = true;
    // Remembering the finger's angle lets the poster turn by the change since the last event, so
    // it does not jump to the finger when grabbed.
    finger_angle = static_cast<float>(angle);
    swing_sound = false;
    return true;
  }
  if (!poster_focus) return true;
  if (e.phase == "moved") {
    poster->rotation = clamp_poster(poster->rotation + static_cast<float>(angle) - finger_angle);
    finger_angle = static_cast<float>(angle);
    // How far the poster leans, whichever the side: 350 and 10 both give 10.
    const float from_upright = std::min(poster->rotation, 360 - poster->rotation);
    if (!swing_sound && from_upright > 0.5f) {
      hall_sound("picture_move");
      // The moving sound plays once per grab, and the release sound follows only if it did.
      swing_sound = true;
    }
  } else if (e.phase == "ended" || e.phase == "cancelled") {
    platform::input::set_focus(nullptr, e.id);
    poster_focus = false;
    if (swing_sound) hall_sound("picture_release");
    swing_sound = false;
    // Swings back by the shorter way: from 350 on to 360, from 10 down to 0. A poster left at 360
    // is brought back to 0 by clamp_poster on the next drag.
    add_transition("slide_back", poster, hall_tween(2500, {{"rotation", poster->rotation > 180 ? 360 : 0}}, "outElastic"));
  }
  return true;
}

}  // namespace hospital_reception
