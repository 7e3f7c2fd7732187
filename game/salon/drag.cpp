// The room's drag handling of its props, and what each dragged prop does to
// the pet: towel drying, pouring, tool hints, blush strokes and wiping.
#include <algorithm>
#include <cmath>

#include "game/character/lib_character.hpp"
#include "game/home/inventory/home_lib_inventory.hpp"
#include "game/salon/salon_objects.hpp"
#include "game/state/lib_stats.hpp"
#include "platform/input/touch.hpp"

namespace scene_hairdresser {

namespace pd = platform::display;

void SalonRoom::set_draggable(const PropPtr& prop, bool on, const std::string& drag_layer) {
  if (!prop) return;
  prop->is_draggable = on;
  // The old listener goes first, so calling this twice does not handle each touch twice. Its
  // handle is kept in the prop's own fields.
  if (prop->fields.contains("drag_listener")) {
    prop->remove_listener(prop->fields["drag_listener"].get<std::uint64_t>());
    prop->fields.erase("drag_listener");
  }
  if (!on) return;
  prop->drag_layer = drag_layer;
  // The prop holds the listener, so a strong pointer to itself would never let it be freed. A room
  // that is gone makes the listener answer false.
  std::weak_ptr<SalonRoom> weak = weak_from_this();
  std::weak_ptr<Prop> wp = prop;
  prop->fields["drag_listener"] = prop->add_touch_listener([weak, wp](const TouchEvent& e) {
    auto r = weak.lock();
    return r ? r->drag_listener(wp, e) : false;
  });
  // A parking place set earlier is kept, such as the shelf position of a closet item; otherwise
  // the prop's present place becomes its home.
  if (!prop->park_x) prop->park_x = prop->x;
  if (!prop->park_y) prop->park_y = prop->y;
}

bool SalonRoom::drag_listener(const std::weak_ptr<Prop>& weak, const TouchEvent& e) {
  auto prop = weak.lock();
  if (!prop) return false;
  if (!enabled || !prop->enabled) {
    debug("disabled");
    return false;
  }
  // A filled answer ends the handling here, with that answer as the result. An empty one goes on
  // to the normal drag.
  if (prop->on_before_drag)
    if (auto answer = prop->on_before_drag(e)) return *answer;
  // All positions and offsets below are in this node's coordinates. If the drag layer does not
  // exist, the prop stays in its parent and is dragged there.
  auto drag = layer(prop->drag_layer);
  Node* host = drag ? drag.get() : prop->parent();
  if (!host) return false;
  const auto finger = host->content_to_local(e.x, e.y);
  bool handled = false;
  if (e.phase == "began") {
    platform::input::set_focus(prop, e.id);
    prop->isFocus = prop->dragging = true;
    // The place goes through content coordinates before and after the change of layer, so the prop
    // does not jump on screen when it is picked up.
    const auto at = prop->parent() ? prop->parent()->local_to_content(prop->x, prop->y) : pd::Vec2{prop->x, prop->y};
    if (drag) drag->insert(prop);
    const auto local = host->content_to_local(at.x, at.y);
    prop->x = local.x;
    prop->y = local.y;
    // The grip is kept as a distance: a prop at 100 held at 110 has offset -10, and a finger at
    // 150 puts it at 140.
    prop->offset_x = prop->x - finger.x;
    prop->offset_y = prop->y - finger.y;
    prop->last_x = finger.x;
    prop->last_y = finger.y;
    // Moves the grip bit by bit to the prop's wished offset, 2 sideways or 4 up and down every 10
    // ms. From -40 to -5 it takes eight steps to reach -8 and lands on -5 at the ninth, since the
    // rest is no longer than a step.
    auto glide = [this, weak](const char* timer, bool axis_x) {
      auto p = weak.lock();
      const auto target = axis_x ? p->touch_x_offset : p->touch_y_offset;
      float& off = axis_x ? p->offset_x : p->offset_y;
      if (!target || off == *target || (room->timers && room->timers->count(timer))) return;
      const float step = axis_x ? 2.0f : 4.0f;
      room->add_timer(timer, 10, [weak, timer, axis_x, step, this](platform::anim::TimerEvent&) {
        auto q = weak.lock();
        if (!q) return;
        float& o = axis_x ? q->offset_x : q->offset_y;
        const float t = axis_x ? *q->touch_x_offset : *q->touch_y_offset;
        if (std::abs(t - o) <= step) {
          o = t;
          room->cancel_timer(timer);
        } else {
          o += t > o ? step : -step;
        }
        // Placed from the last finger position, so the prop glides even while the finger rests.
        if (axis_x) q->x = q->last_x + o;
        else q->y = q->last_y + o;
      }, 50);
    };
    glide("touch_offset_x", true);
    glide("touch_offset_y", false);
    if (auto p = pet()) p->set_eyes_target(prop);
    handled = true;
  } else if (prop->isFocus && e.phase == "moved") {
    prop->x = finger.x + prop->offset_x;
    prop->y = finger.y + prop->offset_y;
    // A one-time request from a tool that sets its own offset, as blush_stroke does. Without it
    // the running glide would pull the prop back to its wished offset.
    if (prop->stop_touch_offset_x) {
      prop->stop_touch_offset_x = false;
      room->cancel_timer("touch_offset_x");
    }
    if (prop->stop_touch_offset_y) {
      prop->stop_touch_offset_y = false;
      room->cancel_timer("touch_offset_y");
    }
    handled = true;
  } else if (prop->isFocus && (e.phase == "ended" || e.phase == "cancelled")) {
    // A glide left running would go on moving the prop after release.
    room->cancel_timer("touch_offset_x");
    room->cancel_timer("touch_offset_y");
    platform::input::set_focus(nullptr, e.id);
    prop->isFocus = prop->dragging = false;
    reset_pet_eyes();
    handled = true;
  }
  if (handled) {
    // Called after the prop was moved, so the tool's own handling measures distances from its new
    // place.
    prop->on_drag(e);
    if (prop->cb.on_drag) prop->cb.on_drag(*prop, e);
  }
  // Updated for unhandled phases too; the glide timers read these two values between touch events.
  prop->last_x = finger.x;
  prop->last_y = finger.y;
  return true;
}

void SalonRoom::home_layer_park(Prop& prop, const Json& info, const std::string& home) {
  const std::string phase = info.value("phase", "");
  if (phase == "began") {
    // Disabled while it travels home, so it cannot be grabbed on the way.
    prop.enable(false);
  } else if (phase == "ended") {
    if (auto l = layer(home)) {
      // The prop returns to its home layer without moving on screen, again by way of content
      // coordinates. If that layer is missing it stays where it is, but is enabled all the same.
      const auto at = prop.parent() ? prop.parent()->local_to_content(prop.x, prop.y) : pd::Vec2{prop.x, prop.y};
      l->insert(prop.shared_from_this());
      const auto local = l->content_to_local(at.x, at.y);
      prop.x = local.x;
      prop.y = local.y;
    }
    prop.enable(true);
  }
}

// A refused tool only points to the washing chair. Otherwise a shampoo starts pouring under its
// own idx, and any tool counts as use of the salon.
void SalonRoom::tool_in_range(Prop& tool, bool refused) {
  if (refused) {
    hint("washing_chair", {{"finish_bounce", true}});
    return;
  }
  if (tool.kind == "shampoo")
    if (auto f = foam()) f->pour(true, tool.idx);
  post_install_event();
}

void SalonRoom::towel_touch(Prop& towel, const TouchEvent& e) {
  auto p = pet();
  if (e.phase == "moved") {
    if (!p || p->current_state != "washing_chair" || faucet_open()) return;
    auto head = head_point();
    if (!head) return;
    const auto o = towel.local_to_content(0, 0);
    const float d = std::hypot(o.x - head->x, o.y - head->y);
    // Drying starts below 20 and ends above 60. In between nothing changes, so at 40 a towel goes
    // on doing what it did, and a hand near the edge does not send start and end in turns.
    if (d < 20) {
      static_cast<SalonTowel&>(towel).play_towel_sound();
      if (!p->fields.value("is_toweling", false)) {
        p->fields["is_toweling"] = true;
        send_salon_action("hairdresser_towel_start");
      }
      auto f = foam();
      // The flag lets the request to stop the water go out once per drag; it is cleared when the
      // towel is let go.
      if (!p->fields.value("stopping_water", false) && f && f->water_running) {
        p->fields["stopping_water"] = true;
        f->water_particles(false, 1000);
      }
    } else if (d > 60 && p->fields.value("is_toweling", false)) {
      p->fields["is_toweling"] = false;
      send_salon_action("hairdresser_towel_end");
    }
    return;
  }
  if (e.phase == "ended" || e.phase == "cancelled") {
    if (p) {
      if (p->fields.value("is_toweling", false)) {
        p->fields["is_toweling"] = false;
        send_salon_action("hairdresser_towel_end");
      }
      p->fields["stopping_water"] = false;
    }
    reset_pet_eyes();
  }
}

// --- blush -----------------------------------------------------------------------------------

void SalonRoom::blush_park(Prop& brush, const Json& info) {
  const std::string phase = info.value("phase", "");
  if (phase == "began") {
    brush.enable(false);
    // The angle is brought into 0 to 360 so the brush turns the short way back: -90 becomes 270
    // and goes on to 360, while 90 goes down to 0. The final fmod makes 360 a plain 0.
    float r = std::fmod(brush.rotation, 360.0f);
    if (r < 0) r += 360;
    brush.rotation = r;
    tween(brush, "tool_r", brush.shared_from_this(), 150, {{"rotation", r > 180 ? 360 : 0}}, "outSine",
          [&brush] { brush.rotation = std::fmod(brush.rotation, 360.0f); });
  } else if (phase == "ended") {
    auto palette = get<BlushPalette>("blush");
    std::weak_ptr<Prop> wb = std::static_pointer_cast<Prop>(brush.shared_from_this());
    if (palette)
      palette->park_brush(brush, false, [wb] {
        if (auto b = wb.lock()) b->enable(true);
      });
    // Colour 0 means a clean brush, and blush_stroke paints nothing until a pad gives it a colour
    // again.
    static_cast<BlushBrush&>(brush).set_color(0);
  }
}

void SalonRoom::blush_end_action(lib_character::Character& p) {
  // The flag is read before it is cleared, so "applied" is sent only if the stroke changed the
  // blush. Both flags are cleared even when the pet's state keeps the action from going out.
  send_salon_action(p.fields.value("blush_applied", false) ? "hairdresser_blush_applied"
                                                           : "hairdresser_blush_apply_end",
                    {"makeup_chair"});
  p.fields["applying_blush"] = false;
  p.fields["blush_applied"] = false;
}

void SalonRoom::blush_stroke(Prop& prop, const TouchEvent& e) {
  auto& brush = static_cast<BlushBrush&>(prop);
  // Reset on every event, so the lift worked out below lasts only while the brush is over the
  // palette.
  brush.offset_y = 0;
  auto p = pet();
  if (e.phase == "began") {
    brush.pointing = false;
    return;
  }
  if (e.phase == "ended" || e.phase == "cancelled") {
    if (p && p->fields.value("applying_blush", false)) blush_end_action(*p);
    return;
  }
  if (e.phase != "moved") return;
  auto palette = get<BlushPalette>("blush");
  auto pic = palette ? palette->item("palette") : nullptr;
  auto tip = brush.item("action_point");
  if (!pic || !tip) return;
  const auto pc = pic->local_to_content(0, 0);
  const auto b = brush.local_to_content(0, 0);
  const auto t = tip->local_to_content(0, 0);
  const bool was_pointing = brush.pointing;
  // The width depends on whether the brush was already over the palette, so the old state has to
  // be read before it is changed.
  const float band = palette_band(was_pointing);
  float goal = 0;
  if (pc.x - band < b.x && b.x < pc.x + band) {
    brush.pointing = true;
    const Json* chosen = nullptr;
    for (const auto& tg : palette->targets) {
      auto c = palette->item(tg["idx"].get<std::string>())->local_to_content(0, 0);
      // Only a tip within 10 of a pad takes its colour, and the first such pad wins.
      if (std::hypot(c.x - t.x, c.y - t.y) < 10) {
        const int color = tg["blush_color"].get<int>();
        brush.set_color(color);
        brush.blush_particles(true, color);
        brush.play_brush_sound("palette");
        chosen = &tg;
        break;
      }
    }
    if (!chosen) {
      // No pad was touched, so the nearest one sideways is used for the lift alone; the colour
      // stays as it was.
      float best = 1e9f;
      for (const auto& tg : palette->targets) {
        auto c = palette->item(tg["idx"].get<std::string>())->local_to_content(0, 0);
        if (std::abs(c.x - b.x) < best) {
          best = std::abs(c.x - b.x);
          chosen = &tg;
        }
      }
    }
    if (chosen) {
      goal = 180;
      auto c = palette->item((*chosen)["idx"].get<std::string>())->local_to_content(0, 0);
      // Lifts the brush when the finger is less than 70 above the pad. A finger 30 above it gives
      // 70 - 30 = 40 and an offset of -40; one level with the pad or lower gives the full -70. The
      // glide is stopped, as it would overwrite this.
      if (c.y - e.y < 70) {
        brush.stop_touch_offset_y = true;
        brush.offset_y = -std::clamp(70 - (c.y - e.y), 0.0f, 70.0f);
      }
    }
  } else {
    brush.pointing = false;
    auto s = snout_point(-20);
    if (brush.blush_color > 0 && p && s) {
      const float d = std::hypot(t.x - s->x, t.y - s->y);
      const bool seated = p->current_state == "makeup_chair";
      if (d < 40) {
        if (seated) {
          brush.blush_particles(true);
          brush.play_brush_sound("character");
          // The result is empty when this blush is already worn, so only a real change marks the
          // stroke as applied. The alpha is updated on every move near the snout, changed or not.
          if (apply_selection("blush", brush.blush_color)) p->fields["blush_applied"] = true;
          p->blush_alpha = blush_stroke_alpha(p->blush_alpha);
        } else {
          hint("makeup_chair", {{"finish_bounce", true}});
        }
      }
      // A wider ring than the 40 that paints: between 40 and 80 a stroke already begun stays open,
      // and beyond 80 it ends.
      if (d < 80) {
        if (seated && !p->fields.value("applying_blush", false)) {
          p->fields["applying_blush"] = true;
          send_salon_action("hairdresser_blush_apply_start");
        }
      } else if (p->fields.value("applying_blush", false)) {
        blush_end_action(*p);
      }
    }
  }
  // A change of side makes the running turn wrong, so it is dropped and a new one to the new goal
  // starts below.
  if (brush.pointing != was_pointing) brush.cancel_transition("tool_r");
  brush.cancel_transition("rotate");
  // A turn still running already heads for this goal: the goal follows `pointing`, and a change of it cancelled the turn.
  if (!brush.transitions || !brush.transitions->count("tool_r"))
    tween(brush, "tool_r", brush.shared_from_this(), 150, {{"rotation", goal}});
}

// --- tissues ----------------------------------------------------------------------------------

void SalonRoom::tissue_touch(const TouchEvent& e) {
  auto box = get<TissueBox>("tissue_box");
  auto tissue = box ? box->get_tissue_pulled() : nullptr;
  if (!tissue) return;
  // The listener has to be in place before the repeated event, which starts the drag of the new
  // sheet with the finger that pulled it out of the box.
  set_draggable(tissue, true);
  std::weak_ptr<SalonRoom> weak = weak_from_this();
  tissue->cb.on_tool_touch = [weak](Prop& t, const TouchEvent& ev) {
    if (auto r = weak.lock()) r->tissue_wipe(t, ev);
  };
  TouchEvent again = e;
  again.phase = "began";
  tissue->dispatch_touch(again);
}

void SalonRoom::wipe_end_action(lib_character::Character& p) {
  send_salon_action(p.fields.value("blush_cleaned", false) ? "hairdresser_blush_removed"
                                                           : "hairdresser_blush_remove_end",
                    {"makeup_chair"});
  p.fields["cleaning_blush"] = false;
  p.fields["blush_cleaned"] = false;
}

void SalonRoom::tissue_wipe(Prop& prop, const TouchEvent& e) {
  auto& tissue = static_cast<TissueSheet&>(prop);
  auto p = pet();
  if (e.phase == "ended" || e.phase == "cancelled") {
    if (p && p->fields.value("cleaning_blush", false)) wipe_end_action(*p);
    return;
  }
  if (e.phase != "moved" || !p) return;
  auto s = snout_point(0);
  auto ap = tissue.item("action_point");
  if (!s || !ap) return;
  const auto a = ap->local_to_content(0, 0);
  const bool seated = p->current_state == "makeup_chair";
  // Wiping needs the tissue in a flat box about the snout, 50 to each side and 15 up or down. The
  // start and end actions below use a circle of 80 instead.
  if (std::abs(s->x - a.x) < 50 && std::abs(s->y - a.y) < 15) {
    if (seated) {
      const Json blush = lib_stats::get_character_data("blush");
      const double b = blush.is_number() ? blush.get<double>() : 0;
      if (b == 0) {
        // With no blush left the player is pointed to it, except with the sheet that has just
        // wiped it off, whose last strokes would otherwise bring up the hint.
        if (!tissue.just_cleaned) hint("blush", {{"finish_bounce", true}});
      } else {
        p->blush_alpha = blush_wipe_alpha(p->blush_alpha);
        // Each move thins the blush, and below 0.25 it is taken off in the character data.
        // apply_selection then returns a filled optional holding 0, which counts as true here.
        if (*p->blush_alpha < 0.25 && apply_selection("blush", 0)) {
          tissue.just_cleaned = true;
          p->fields["blush_cleaned"] = true;
        }
      }
      tissue.play_tissue_sound();
    } else {
      hint("makeup_chair", {{"finish_bounce", true}});
    }
  }
  const float d = std::hypot(s->x - a.x, s->y - a.y);
  if (d < 80) {
    if (seated && !p->fields.value("cleaning_blush", false)) {
      p->fields["cleaning_blush"] = true;
      send_salon_action("hairdresser_blush_remove_start");
    }
  } else if (p->fields.value("cleaning_blush", false)) {
    wipe_end_action(*p);
  }
}

}  // namespace scene_hairdresser
