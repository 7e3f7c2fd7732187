// The pet in the salon: its states, seating and lifting out of the stations,
// the drop zones while it is carried, the shake after washing, the foam
// skin, the floor profile and its arrival or return.
#include <algorithm>
#include <cmath>

#include "game/character/lib_character.hpp"
#include "game/display/utils_screen.hpp"
#include "game/effects/lib_particles.hpp"
#include "game/home/inventory/home_lib_inventory.hpp"
#include "game/salon/salon_objects.hpp"
#include "game/state/lib_stats.hpp"
#include "game/state/stats_callbacks.hpp"
#include "platform/display/stage.hpp"
#include "platform/input/event_bus.hpp"
#include "platform/skeleton/skeleton.hpp"

namespace scene_hairdresser {

namespace pd = platform::display;

// How long a wet pet may wait for its shake to end before it stands again.
constexpr double kShakeWaitMs = 3000;

const Json& def_character_y() {
  static const Json d = Json::array({{{"x_start", -800}, {"x_end", -500}, {"y_offset", -20}, {"change_dist", 75}},
                                     {{"x_start", 350}, {"x_end", 550}, {"y_offset", -20}, {"change_dist", 75}},
                                     {{"x_start", 1050}, {"x_end", 1300}, {"y_offset", 10}, {"change_dist", 75}}});
  return d;
}

const std::vector<Seating>& seating() {
  static const std::vector<Seating> s = {{"washing_chair", 130, 0, -50, 35},
                                         {"hairstyle_chair", 0, 0, -50, 30},
                                         {"makeup_chair", 27, 0, -50, 30},
                                         {"fur_machine", 0, 15, 0, 40}};
  return s;
}

std::string drop_zone(float px, float py, const std::vector<std::pair<float, float>>& refs) {
  const auto& s = seating();
  for (std::size_t i = 0; i < s.size() && i < refs.size(); ++i)
    if (std::abs(px - refs[i].first) < s[i].half_width && py > refs[i].second) return s[i].key;
  return "";
}

std::optional<pd::Vec2> head_point(float down) {
  auto* r = current_room();
  auto p = r ? r->pet() : nullptr;
  auto* sk = p ? p->char_skeleton() : nullptr;
  auto* slot = sk ? sk->findSlot("shampoo") : nullptr;
  if (!slot || !slot->bone) {
    if (sk) debug("the pet's skeleton has no slot \"shampoo\": no tool finds its head");
    return std::nullopt;
  }
  return sk->group()->local_to_content(slot->bone->worldX, -slot->bone->worldY + down);
}

std::optional<pd::Vec2> snout_point(float dy) {
  auto* r = current_room();
  auto p = r ? r->pet() : nullptr;
  auto* sk = p ? p->char_skeleton() : nullptr;
  auto img = sk ? sk->image("snout") : nullptr;
  if (!img) {
    if (p) debug("the pet's skeleton shows nothing in its slot \"snout\"");
    return std::nullopt;
  }
  return img->local_to_content(0, dy);
}

PetPtr SalonRoom::pet() const { return std::dynamic_pointer_cast<lib_character::Character>(item("cat")); }

std::string SalonRoom::get_character_state() const {
  auto p = pet();
  return p ? p->current_state : "unknown";
}

void SalonRoom::set_character_state(const std::string& state) {
  if (auto p = pet()) p->current_state = state;
}

bool SalonRoom::put_character_on_item(const std::string& key, bool taking_off) {
  auto p = pet();
  if (key.empty() || !p) return false;
  if (key == "makeup_chair")
    if (auto t = get<MakeupTable>("makeup_table")) t->switch_on(!taking_off);
  room->cancel_timer("on_insert_character");
  if (taking_off) {
    if (key == "washing_chair") {
      if (auto w = get<WashingChair>("washing_chair")) w->on_insert_character(false);
      if (auto f = foam()) f->auto_foam(false);
    }
    return true;
  }
  auto station = get<Station>(key);
  auto washing = get<WashingChair>(key);
  if (!item(key)) return false;
  if (!station && !washing) {
    debug("WARNING: missing insert_character() function for item: " + key);
    return false;
  }
  p->walk_to(std::nullopt);
  p->cancel_transition("posy_reset");
  p->mute();
  p->xScale = 1;
  p->set_char_flip(false, 1);
  p->set_char_shadow("show", key == "fur_machine");
  if (station) station->insert_character(p);
  else washing->insert_character(p);
  p->current_state = key;
  room->cancel_timer("shake_done");
  if (auto f = foam()) f->stop();
  if (key == "washing_chair") {
    std::weak_ptr<SalonRoom> weak = weak_from_this();
    after(*room, "on_insert_character", 750, [weak] {
      auto r = weak.lock();
      if (!r) return;
      if (auto w = r->get<WashingChair>("washing_chair")) w->on_insert_character(true);
      if (r->faucet_open())
        if (auto f = r->foam()) f->water_particles(true);
    });
  } else if (key == "makeup_chair") {
    if (auto t = get<MakeupTable>("makeup_table")) t->reset_sliders();
  }
  send_salon_action("hairdresser_put_on_" + key);
  float offset = 0;
  for (const auto& s : seating())
    if (key == s.key) offset = s.camera_offset;
  if (key == "hairstyle_chair") {
    const auto& m = pd::stage().metrics();
    auto cab = item("elastics_closet"), chair = item("hairstyle_chair");
    const float d = cab && chair ? std::abs(cab->x + 112 / 2.0f + 10 - chair->x) : 0;
    const float right = m.contentWidth - m.screenOriginX;
    offset = right - (c + d) - static_cast<float>(utils::get_safe_offset());
  }
  p->fix_camera = true;
  p->center_camera = true;
  p->fields["camera_offset"] = offset;
  p->fields["camera_speed_factor"] = 0.5;
  p->freeze_camera = true;
  return false;
}

void SalonRoom::add_character_shampoo(bool on) {
  auto p = pet();
  if (!p) {
    // Mended: with the pet gone first, its foam object would outlive it in the room's items.
    if (!on) room->destroy_item("shampoo_attachment");
    return;
  }
  if (on) {
    if (foam()) return;
    p->extra_skins = {"shampoo1"};
    std::weak_ptr<SalonRoom> weak = weak_from_this();
    p->on_before_createImage = [weak](const platform::skeleton::Attachment& a) -> NodePtr {
      auto r = weak.lock();
      if (!r || a.name.find("c/shampoo") == std::string::npos) return nullptr;
      auto f = r->foam();
      if (!f) {
        f = new_shampoo_attachment(r->layer("drag"), [weak] {
          auto rr = weak.lock();
          return rr && rr->faucet_open();
        });
        r->put("shampoo_attachment", f);
        f->enable(r->enabled);
      }
      return f;
    };
    p->set_full_skin();
    if (!foam()) debug("add_character_shampoo: the pet's skeleton has no shampoo attachment; no foam is drawn");
    return;
  }
  p->extra_skins.clear();
  p->on_before_createImage = nullptr;
  p->set_full_skin();
  room->destroy_item("shampoo_attachment");
}

void SalonRoom::on_character_dropped() {
  auto f = foam();
  if (!f || get_character_state() != "floor") return;
  const auto [wet, running] = f->stop();
  if (wet) {
    std::weak_ptr<SalonRoom> weak = weak_from_this();
    auto stand = [weak] {
      auto r = weak.lock();
      if (!r) return;
      r->room->cancel_timer("shake_done");
      if (r->get_character_state() == "waiting") r->set_character_state("floor");
    };
    const bool sent = send_salon_action("hairdresser_shake_water", {"floor"},
                                        {{"add_anim_callback", stats_callbacks::hold([stand](const Json&) { stand(); })}});
    if (sent) {
      set_character_state("waiting");
      // Mended: a shake refused by the needs or never ended left the pet waiting for good; it stands again after a bounded wait.
      after(*room, "shake_done", kShakeWaitMs, stand);
    }
  }
  if (running) {
    auto ch = layer("character");
    auto pos = f->local_to_content(0, 0);
    auto l = ch->content_to_local(pos.x, pos.y);
    lib_particles::particle_params q;
    q.play = true;
    q.x = l.x;
    q.y = l.y;
    q.group = ch;
    lib_particles::hairdresser_waterdrops_shake_particles(q);
  }
}

std::optional<bool> SalonRoom::character_touch(const Json& e) {
  auto p = pet();
  if (!p || room->friend_mode) return std::nullopt;
  const std::string st = p->current_state;
  const bool station = st == "washing_chair" || st == "hairstyle_chair" || st == "makeup_chair" || st == "fur_machine";
  if (st != "air" && !station) return false;
  const std::string phase = e.value("phase", "");
  const float x = e.value("x", 0.0f), y = e.value("y", 0.0f);
  if (phase == "began") {
    p->fields.erase("can_drop_on_item");
    p->can_drop = false;
    // Kept: the pet's own touch handling takes the focus and notes where the touch began; its lift out of a seat needs both.
    return false;
  }
  if (phase == "moved") {
    if (st == "air") {
      auto o = p->parent() ? p->parent()->local_to_content(p->x, p->y) : pd::Vec2{p->x, p->y};
      std::vector<std::pair<float, float>> refs;
      for (const auto& s : seating()) {
        auto it = item(s.key);
        auto rp = it ? it->local_to_content(s.ref_x, s.ref_y) : pd::Vec2{1e9f, 1e9f};
        refs.emplace_back(rp.x, rp.y);
      }
      const std::string zone = drop_zone(o.x, o.y, refs);
      if (zone.empty()) p->fields.erase("can_drop_on_item");
      else p->fields["can_drop_on_item"] = zone;
      if (!zone.empty() != p->can_drop) {
        send_salon_action(zone.empty() ? "hanging_drop_end" : "hanging_drop_start");
        p->can_drop = !zone.empty();
      }
      return false;
    }
    const float sy = e.value("yStart", y);
    // Mended: a drag 10 px long that rose less than the pet's own 10 px lift took the pet out of its
    // station without lifting it, and it dropped to the floor beneath the seat.
    if (sy - y > 10 && p->touch_on_spine(x, y)) {
      p->mute();
      auto pos = p->parent() ? p->parent()->local_to_content(p->x, p->y) : pd::Vec2{p->x, p->y};
      const float facing = p->xScale < 0 ? -1.0f : 1.0f;
      put_character_on_item(st, true);
      reset_character();
      auto l = p->parent()->content_to_local(pos.x, pos.y);
      p->x = l.x;
      p->y = l.y;
      p->xScale = facing;
      p->freeze_camera = false;
      return false;
    }
    return true;
  }
  if ((phase == "ended" || phase == "cancelled") && st == "air") {
    const std::string zone = p->fields.value("can_drop_on_item", "");
    p->fields.erase("can_drop_on_item");
    p->can_drop = false;
    // Kept: the pet's own release lands a carried pet after this answer, so
    // the seat is taken once it has; the seating then stops that fall.
    if (!zone.empty()) {
      std::weak_ptr<SalonRoom> weak = weak_from_this();
      after(*room, "drop_on_item", 0, [weak, zone] {
        if (auto r = weak.lock(); r && r->get_character_state() == "floor") r->put_character_on_item(zone);
      });
    }
    return false;
  }
  return phase == "ended" || phase == "cancelled" ? false : true;
}

void SalonRoom::reset_character() {
  debug("reset_character");
  auto p = pet();
  if (!p) return;
  p->xScale = p->xScale < 0 ? -1.0f : 1.0f;
  p->yScale = 1;
  if (auto l = layer("character")) l->insert(p);
  p->set_char_flip(true);
  p->set_follow_eyes(true);
  p->set_char_touch(true);
  p->set_char_shadow("show", true);
  p->current_state = "floor";
  p->char_flip_offset.reset();
  p->char_flip_base.reset();
}

Json SalonRoom::pickup_callback() {
  auto p = pet();
  if (!p) return Json();
  if (p->current_state == "air") {
    if (auto l = layer("table")) l->insert(p);
    return Json();
  }
  if (auto l = layer("character")) l->insert(p);
  auto y = room->calc_character_y(std::nullopt, true);
  std::weak_ptr<SalonRoom> weak = weak_from_this();
  return {{"drop_y", y ? Json(*y) : Json(p->original_y)},
          {"drop_callback", stats_callbacks::hold([weak](const Json&) {
             if (auto r = weak.lock()) r->on_character_dropped();
           })}};
}

void SalonRoom::floor_tap(const TouchEvent& e) {
  if (room->friend_mode) return;
  auto p = pet();
  if (!p) return;
  auto l = room->content_to_local(e.x, e.y);
  if (l.y < 215) return;
  if (p->current_state != "floor") return;
  // Mended: a tap on the floor before the fur machine walks the pet into it; standing there it covered the cabin's own tap.
  if (auto fm = item("fur_machine"); fm && fm->parent()) {
    const auto c = fm->parent()->local_to_content(fm->x, fm->y);
    const float at = room->content_to_local(c.x, c.y).x;
    if (std::abs(l.x - at) < kFurMachineFront) {
      std::weak_ptr<SalonRoom> weak = weak_from_this();
      p->walk_to(at, false, false, false, [weak] {
        if (auto r = weak.lock(); r && r->get_character_state() == "floor") r->put_character_on_item("fur_machine");
      });
      return;
    }
  }
  p->walk_to(l.x);
}

float SalonRoom::walk_in_stop(float middle) const {
  auto p = pet();
  auto back = layer("back");
  if (!p || !back) return middle;
  // Mended: a pet stopping over the tools on the tools table hid them and took the touches meant for them.
  // The tools' span, in the back layer's x:
  float left = 0, right = 0;
  bool any = false;
  for (int i = 1; i <= 3; ++i) {
    auto t = item("hair_tool_" + std::to_string(i));
    if (!t) continue;
    const auto b = t->content_bounds();
    const float l = back->content_to_local(b.xMin, 0).x, r = back->content_to_local(b.xMax, 0).x;
    left = any ? std::min(left, l) : l;
    right = any ? std::max(right, r) : r;
    any = true;
  }
  // Half the standing pet's body and arms, in points at the salon's scale
  // (its picture's width holds the tail and whiskers too, and changes with its pose).
  constexpr float half = 45;
  if (!any || middle + half <= left || middle - half >= right) return middle;
  // Beside the tools on the side nearer the middle (the walk keeps it inside its move limits).
  const float before = left - half, after = right + half;
  return middle - before < after - middle ? before : after;
}

void SalonRoom::on_add_scene_char(bool with_pet) {
  room->start_camera(true);
  auto p = pet();
  if (!with_pet || !p) return;
  if (character_return_coords) {
    const std::string s = character_return_state.empty() ? "floor" : character_return_state;
    const bool station = s == "washing_chair" || s == "hairstyle_chair" || s == "makeup_chair" || s == "fur_machine";
    if (station) {
      put_character_on_item(s);
    } else {
      p->fix_camera = true;
      p->x = character_return_coords->first;
      if (auto y = room->calc_character_y(std::nullopt, true)) p->y = *y;
    }
    character_return_coords.reset();
    character_return_state.clear();
  } else {
    lib_stats::set_character_dirty(false);
    room->position_camera(c + kRoomWidth / 2);
    auto ch = layer("character");
    const auto& m = pd::stage().metrics();
    p->x = ch->content_to_local(m.screenOriginX, 0).x - p->width();
    auto back = layer("back");
    p->walk_to(walk_in_stop(back->content_to_local(c, 0).x));
  }
  add_character_shampoo(true);
}

}  // namespace scene_hairdresser
