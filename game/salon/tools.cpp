// The six hand tools held to the pet's head in the washing chair: the hair
// dryer, the scissors, the hairbrush and three shampoo bottles.
#include <algorithm>
#include <cmath>

#include "game/character/lib_character.hpp"
#include "game/effects/lib_particles.hpp"
#include "game/salon/salon_objects.hpp"
#include "game/state/lib_stats.hpp"
#include "platform/display/shapes.hpp"

namespace scene_hairdresser {

namespace pd = platform::display;
namespace lp = lib_particles;
namespace pp = platform::particles;

const Json& salon_tools_def() {
  auto look = [](const char* file, float w, float h, float ay = 0.5f, float sx = 1) {
    return Json{{"image", file}, {"width", w}, {"height", h}, {"anchor_y", ay}, {"scale_x", sx}};
  };
  static const Json d = {
      {"hairdryer",
       {{"kind", "hairdryer"}, {"shadow", look("tools/hairdryer_shadow.png", 60, 22)}, {"shadow_x", -1}, {"shadow_y", 20},
        {"inactive", look("tools/hairdryer_off.png", 59, 56)}, {"active", look("tools/hairdryer_on.png", 59, 56)},
        {"active_rotation", -90}, {"pickup", "hairdryer_pickup"}, {"drop", "hairdryer_drop"}}},
      {"scissors",
       {{"kind", "scissors"}, {"shadow", look("tools/scissors_shadow.png", 69, 40)}, {"shadow_x", -1}, {"shadow_y", 2},
        {"inactive", look("tools/scissors.png", 64, 41)},
        {"active", {{"sprite_data", "images.hairdresser.tools.scissors.scissors"}, {"image", "images/hairdresser/tools/scissors/scissors.png"}, {"width", 65}, {"height", 39}}},
        {"pickup", "scissors_pickup"}, {"drop", "scissors_drop"}}},
      {"hairbrush",
       {{"kind", "hairbrush"}, {"shadow", look("tools/hairbrush_shadow.png", 72, 37)}, {"shadow_x", 0}, {"shadow_y", 3},
        {"inactive", look("tools/hairbrush_off.png", 75, 44)}, {"active", look("tools/hairbrush_on.png", 75, 44)},
        {"pickup", "brush_pickup"}, {"drop", "brush_drop"}}},
      {"shampoo_1",
       {{"kind", "shampoo"}, {"shadow", look("basic_shadow_table.png", 31, 15)}, {"shadow_x", 0}, {"shadow_y", -4},
        {"inactive", look("shampoo/shampoo1_closed.png", 36, 75, 0.9733333333333334f, -1)},
        {"active", look("shampoo/shampoo1_open.png", 36, 75, 0.9733333333333334f, -1)}, {"active_rotation", -100},
        {"pickup", "gel_1_pickup"}, {"drop", "gel_1_drop"}, {"particle", "shampoo/shampoo_drop1.png"},
        {"emitter", {-2, -25}}, {"sound", "gel_1_spill"}, {"action_point", {-2, -25, 25}}}},
      {"shampoo_2",
       {{"kind", "shampoo"}, {"shadow", look("basic_shadow_table.png", 44, 20)}, {"shadow_x", 0}, {"shadow_y", -7},
        {"inactive", look("shampoo/shampoo2_closed.png", 42, 70, 0.9714285714285714f)},
        {"active", look("shampoo/shampoo2_open.png", 42, 70, 0.9714285714285714f)}, {"active_rotation", -25},
        {"pickup", "gel_2_pickup"}, {"drop", "gel_2_drop"}, {"particle", "shampoo/shampoo_drop2.png"},
        {"emitter", {-16, -16}}, {"is_pump", true}, {"pump_sound", "gel_2_spill"}, {"action_point", {-16, -16, 50}}}},
      {"shampoo_3",
       {{"kind", "shampoo"}, {"shadow", look("basic_shadow_table.png", 26, 13)}, {"shadow_x", 1}, {"shadow_y", -4},
        {"inactive", look("shampoo/shampoo3_closed.png", 42, 76, 0.8552631578947368f)},
        {"active", look("shampoo/shampoo3_open.png", 42, 76, 0.8552631578947368f)}, {"active_rotation", 45},
        {"pickup", "gel_3_pickup"}, {"drop", "gel_3_drop"}, {"particle", "shampoo/shampoo_drop3.png"},
        {"emitter", {1, 25}}, {"sound", "gel_3_spill"}, {"action_point", {1, 25, 25}}}}};
  return d;
}

ToolRange tool_range(const std::string& kind) {
  if (kind == "shampoo") return {20, 50, false};
  if (kind == "hairbrush") return {80, 80, true};
  return {80, 120, false};
}

int tool_step(const std::string& kind, bool working, float d) {
  const ToolRange r = tool_range(kind);
  if (!working) return d < r.start ? 1 : 0;
  return (r.stop_inclusive ? d >= r.stop : d > r.stop) ? -1 : 0;
}

int next_messy(int messy) { return messy == 1 ? 2 : (messy == 2 ? 0 : messy); }

namespace {

NodePtr make_look(SalonTool& t, const std::string& key, const Json& def, Node* parent) {
  if (def.contains("sprite_data")) {
    Json d = def;
    d["idx"] = key;
    d["group"] = key == "active" ? "active" : "inactive";
    d["layer"] = "tool";
    d["no_autoplay"] = true;
    t.load_def(Json::array({d}));
    return t.item(key);
  }
  auto img = t.add_picture(key, def["image"].get<std::string>(), def["width"].get<float>(), def["height"].get<float>(),
                           parent, 0, 0, def.value("anchor_y", 0.5f));
  if (img) img->xScale = def.value("scale_x", 1.0f);
  return img;
}

const char* flag_of(const std::string& kind) {
  if (kind == "hairdryer") return "is_hairdrying";
  if (kind == "scissors") return "is_scissoring";
  if (kind == "shampoo") return "is_shampooing";
  return "is_brushing";
}

std::string action_of(const std::string& kind, bool start) {
  const char* base = kind == "hairdryer" ? "hairdresser_hairdryer_" : kind == "scissors" ? "hairdresser_scissors_"
                     : kind == "shampoo" ? "hairdresser_shampoo_" : "hairdresser_brush_";
  return std::string(base) + (start ? "start" : "end");
}

int hair_color_or_default() {
  const Json c = lib_stats::get_character_data("hair_color_id");
  return c.is_number() && c.get<int>() > 0 ? c.get<int>() : default_hair_color_id();
}

}  // namespace

std::shared_ptr<SalonTool> new_salon_tool(const ObjectParams& p) {
  auto t = std::make_shared<SalonTool>();
  const Json& all = salon_tools_def();
  t->idx = p.sid;
  t->name = p.sid;
  t->def = all.contains(p.sid) ? all[p.sid] : Json::object();
  t->kind = t->def.value("kind", "default");
  t->params = Json{{"id", p.sid}};
  auto sh = t->add_layer("shadow");
  auto tool = t->add_layer("tool");
  auto active = t->add_group("active", "tool");
  auto inactive = t->add_group("inactive", "tool");
  if (t->def.contains("shadow"))
    if (auto s = make_look(*t, "shadow", t->def["shadow"], sh.get())) {
      s->x = t->def.value("shadow_x", 0.0f);
      s->y = t->def.value("shadow_y", 0.0f);
    }
  if (t->def.contains("active")) make_look(*t, "active", t->def["active"], active.get());
  if (t->def.contains("inactive")) make_look(*t, "inactive", t->def["inactive"], inactive.get());
  if (t->def.contains("action_point")) {
    const Json& a = t->def["action_point"];
    auto ap = t->add_area("action_point", tool.get(), a[0].get<float>(), a[1].get<float>(), 2);
    ap->isHitTestable = false;
    ap->fields["distance"] = a[2];
  }
  // The mark of the point the tool works from (see measure), named as every held tool's working point is.
  auto mark = pd::new_circle(t.get(), 0, 0, 1);
  mark->alpha = 0;
  mark->isHitTestable = false;
  mark->name = "action_point_" + p.sid;
  (*t->items)["working_point"] = mark;
  t->has_rotation = t->def.contains("active_rotation");
  t->active_rotation = t->def.value("active_rotation", 0.0f);
  if (t->has_rotation && t->def.contains("inactive")) {
    const Json& in = t->def["inactive"];
    const float shift = -in.value("height", 0.0f) * (in.value("anchor_y", 0.5f) - 0.5f);
    tool->y = shift;
    active->y = inactive->y = -shift;
  }
  t->pickup_sound = t->def.value("pickup", "");
  t->drop_sound = t->def.value("drop", "");
  t->x = p.x;
  t->y = p.y;
  if (p.group) p.group->insert(t);
  t->fields["particles_group"] = nullptr;
  t->cb.on_tool_in_range = nullptr;
  // The kind's creation.
  const std::string& kind = t->kind;
  debug("on_tool_create: " + kind);
  std::weak_ptr<Node> pg = p.particles_group;
  t->get_particles_group = [pg] { return pg.lock(); };
  if (kind == "hairdryer") {
    t->fx_field_name = "fx_shampoo_1014";
    lp::particle_params q;
    q.particle_id = "_hairsalon";
    q.group = active;
    q.x = 9;
    q.y = -24;
    q.particles_group = p.particles_group;
    t->emitter = lp::hairdryer_particles(q);
    auto ap = t->add_area("action_point", active.get(), 10, -20, 1);
    ap->isHitTestable = false;
    t->fx_field = pp::find_field(t->fx_field_name);
    if (!t->fx_field) {
      pp::FieldSettings fs;
      fs.kind = pp::FieldSettings::Kind::Directional;
      fs.strength = 100;
      fs.radius = 60;
      fs.effectId = kFxId;
      fs.rotation = -90;
      fs.enabled = false;
      t->fx_field = pp::create_field(t->fx_field_name, fs);
    }
  } else if (kind == "scissors") {
    t->start_scissors(false);
  } else if (kind == "shampoo") {
    t->particle_id = "hairdresser_" + p.sid;
    lp::particle_params q;
    q.particle_id = t->particle_id;
    q.group = tool;
    if (t->def.contains("emitter")) {
      q.x = t->def["emitter"][0].get<float>();
      q.y = t->def["emitter"][1].get<float>();
    }
    q.rotation = 0;
    q.particles_group = p.particles_group ? p.particles_group : NodePtr(t);
    lp::image_data d;
    d.image = {image(t->def.value("particle", ""))};
    d.width = 8;
    d.height = 13;
    q.particle_data = d;
    q.sound = t->def.value("sound", "");
    const bool pump = t->def.value("is_pump", false);
    q.one_shot = pump;
    if (pump) q.properties = {{"velocityStart", -40}, {"velocityVariation", -40}, {"fadeOutSpeed", -1.5}};
    t->emitter = lp::hair_shampoo_particles(q);
  }
  t->on_destroy = [](lib_object::DisplayObject& o) { static_cast<SalonTool&>(o).on_tool_destroy(); };
  t->activate(false, true);
  return t;
}

void SalonTool::on_tool_destroy() {
  debug("on_tool_destroy: " + kind);
  lp::particle_params q;
  q.destroy = true;
  if (kind == "hairdryer") {
    q.particle_id = "_hairsalon";
    lp::hairdryer_particles(q);
    emitter.reset();
    pp::delete_field(fx_field_name);
    fx_field.reset();
    stop_channel(hairdryer_sound_channel_id);
  } else if (kind == "scissors") {
    stop_channel(scissors_sound_channel_id);
    q.particle_id = "scissors";
    lp::hairdresser_hairbrush_particles(q);
  } else if (kind == "hairbrush") {
    q.particle_id = "hairbrush";
    lp::hairdresser_hairbrush_particles(q);
  } else if (kind == "shampoo") {
    q.particle_id = particle_id;
    lp::hair_shampoo_particles(q);
    emitter.reset();
  }
}

void SalonTool::activate(bool active, bool instant) {
  // Mended: the build's call runs though the tool starts inactive; skipped, both looks would show at once.
  if (activated_ && is_active == active) return;
  activated_ = true;
  is_active = active;
  if (auto g = group("active")) g->isVisible = active;
  if (auto g = group("inactive")) g->isVisible = !active;
  if (!has_rotation) return;
  cancel_transition("activate");
  auto tool = layer("tool");
  if (instant) {
    if (tool) tool->rotation = active ? active_rotation : 0;
    on_activate(active);
    return;
  }
  if (!active) on_activate(false);
  std::weak_ptr<SalonTool> weak = std::static_pointer_cast<SalonTool>(shared_from_this());
  tween(*this, "activate", tool, 150, {{"rotation", active ? active_rotation : 0}}, "outSine", [weak, active] {
    if (auto s = weak.lock(); s && active) s->on_activate(true);
  });
}

void SalonTool::on_grab(const Json& info) {
  if (info.value("mode", false) && info.value("phase", "") == "began") activate(true);
}
void SalonTool::on_park(const Json& info) {
  if (info.value("phase", "") == "began") activate(false);
}

void SalonTool::on_activate(bool active) {
  if (kind != "shampoo") return;
  debug(kind + " on_activate: " + (active ? "true" : "false"));
  switch_on(active);
  if (def.value("is_pump", false)) pump(active);
}

void SalonTool::switch_on(bool on) {
  debug(kind + " switch: " + (on ? "true" : "false"));
  if (kind == "hairdryer") {
    lp::particle_params q;
    q.particle_id = "_hairsalon";
    q.play = on;
    q.stop = !on;
    lp::hairdryer_particles(q);
    if (fx_field) on ? fx_field->enable() : fx_field->disable();
    if (on && !hairdryer_sound_channel_id) hairdryer_sound_channel_id = play("hairdryer", {.loops = -1});
    if (!on) stop_channel(hairdryer_sound_channel_id);
  } else if (kind == "shampoo") {
    lp::particle_params q;
    q.particle_id = particle_id;
    q.play = on;
    q.stop = !on;
    lp::hair_shampoo_particles(q);
    if (on && def.contains("pump_sound")) play(def["pump_sound"].get<std::string>());
  }
}

void SalonTool::pump(bool on) {
  cancel_timer("pump");
  if (!on) return;
  pump_active_look = true;
  std::weak_ptr<SalonTool> weak = std::static_pointer_cast<SalonTool>(shared_from_this());
  add_timer("pump", 250, [weak](platform::anim::TimerEvent&) {
    auto s = weak.lock();
    if (!s) return;
    s->pump_active_look = !s->pump_active_look;
    if (auto g = s->group("active")) g->isVisible = s->pump_active_look;
    if (auto g = s->group("inactive")) g->isVisible = !s->pump_active_look;
    if (s->pump_active_look) s->switch_on(true);
  }, 0);
}

void SalonTool::start_scissors(bool on) {
  auto sprite = std::dynamic_pointer_cast<pd::Sprite>(item("active"));
  if (on) {
    if (sprite) sprite->play();
    if (!scissors_sound_channel_id) scissors_sound_channel_id = play("scissors_cutting", {.loops = -1});
  } else {
    if (sprite) {
      sprite->pause();
      sprite->set_frame(1);
    }
    stop_channel(scissors_sound_channel_id);
  }
}

void SalonTool::play_particles() {
  lp::particle_params q;
  const bool scissors = kind == "scissors";
  q.particle_id = scissors ? "scissors" : "hairbrush";
  q.group = scissors ? group("active") : shared_from_this();
  q.x = scissors ? 20.0f : -12.0f;
  q.y = scissors ? -10.0f : -5.0f;
  if (scissors) q.rotation = 90;
  else q.emission_rate = 10;
  q.particles_group = get_particles_group ? get_particles_group() : nullptr;
  q.color_id = hair_color_or_default();
  q.tint_hair = particle_hair_tint();
  q.play = true;
  lp::hairdresser_hairbrush_particles(q);
}

void SalonTool::play_brush_sound() {
  if (brush_channel_id) return;
  std::weak_ptr<SalonTool> weak = std::static_pointer_cast<SalonTool>(shared_from_this());
  brush_channel_id = play("brush_use_" + std::to_string(brush_sound_id), {.done = [weak] {
    if (auto s = weak.lock()) s->brush_channel_id.reset();
  }});
  if (brush_channel_id) brush_sound_id = brush_sound_id == 1 ? 2 : 1;
}

void SalonTool::messy_step() {
  const Json m = lib_stats::get_character_data("messy_hair");
  const int messy = m.is_number() ? m.get<int>() : 0;
  if (messy <= 0) return;
  lib_stats::set_character_data("messy_hair", next_messy(messy));
  messy_counter = 0;
  if (auto* r = current_room())
    if (auto pet = r->pet()) pet->set_full_skin();
}

pd::Vec2 SalonTool::working_point() const {
  pd::Vec2 ref = local_to_content(0, 0);
  if (kind == "hairdryer") {
    auto g = group("active");
    if (g) ref = g->local_to_content(10, -20);
  } else if (kind == "shampoo") {
    // Where the drops land: straight down from the spout, whatever way the
    // bottle is turned.
    if (auto ap = item("action_point")) {
      ref = ap->local_to_content(0, 0);
      ref.y += ap->fields.value("distance", 0.0f);
    }
  } else if (kind == "hairbrush") {
    ref = local_to_content(-15, 0);
  }
  return ref;
}

bool SalonTool::measure(float& distance, float& dy) {
  const bool low = kind == "scissors" || kind == "hairbrush";
  auto head = head_point(low ? 20 : 0);
  if (!head) return false;
  const pd::Vec2 ref = working_point();
  // An invisible mark follows the point, so a report of the screen shows where the tool was measured from.
  if (auto mark = item("working_point")) {
    const auto l = content_to_local(ref.x, ref.y);
    mark->x = l.x;
    mark->y = l.y;
  }
  distance = std::hypot(ref.x - head->x, ref.y - head->y);
  dy = head->y - ref.y;  // above the head point when positive
  return true;
}

bool SalonTool::working_flag() const {
  auto* r = current_room();
  auto pet = r ? r->pet() : nullptr;
  return pet && pet->fields.value(flag_of(kind), false);
}

void SalonTool::set_working(bool on) {
  auto* r = current_room();
  auto pet = r ? r->pet() : nullptr;
  if (!pet) return;
  pet->fields[flag_of(kind)] = on;
  send_salon_action(action_of(kind, on));
  if (kind == "hairdryer") switch_on(on);
  if (kind == "scissors") start_scissors(on);
}

void SalonTool::on_tool_touch(const TouchEvent& e) {
  auto* r = current_room();
  auto pet = r ? r->pet() : nullptr;
  const bool ends = e.phase == "ended" || e.phase == "cancelled";
  if (e.phase == "began" && (kind == "scissors" || kind == "hairbrush")) {
    const Json h = lib_stats::get_character_data("hair");
    hair_on = h.is_number() && h.get<double>() > 0;
  }
  if (ends) {
    hair_on = false;
    if (kind == "hairdryer") {
      if (auto a = item("active")) a->yScale = 1;
      if (emitter) emitter->rotation = -90;
      if (pet) pet->fields["stopping_water"] = false;
    } else if (kind == "scissors") {
      if (auto a = item("active")) {
        a->xScale = 1;
        a->rotation = 0;
      }
    }
    if (kind == "shampoo") {
      if (pet) {
        pet->fields["is_shampooing"] = false;
        send_salon_action(action_of(kind, false), {"washing_chair"});
      }
    } else if (working_flag()) {
      set_working(false);
    }
    reset_pet_eyes();
    return;
  }
  const bool measured_phase = kind == "hairbrush" ? e.phase == "moved" : (e.phase == "began" || e.phase == "moved");
  if (!measured_phase || !pet) return;
  // Facing the pet.
  const float px = pet->local_to_content(0, 0).x, tx = local_to_content(0, 0).x;
  const bool left = tx < px;
  if (kind == "hairdryer") {
    if (auto a = item("active")) a->yScale = left ? -1.0f : 1.0f;
    if (emitter) emitter->rotation = left ? 90.0f : -90.0f;
    if (fx_field && emitter) fx_field->settings.rotation = emitter->rotation;
    if (fx_field) {
      auto c = local_to_content(0, 0);
      fx_field->settings.x = c.x;
      fx_field->settings.y = c.y;
    }
  } else if (kind == "scissors") {
    if (auto a = item("active")) {
      a->xScale = left ? 1.0f : -1.0f;
      a->rotation = left ? -20.0f : 20.0f;
    }
  }
  float d = 0, dy = 0;
  if (!measure(d, dy)) return;
  const bool seated = pet->current_state == "washing_chair";
  const bool working = working_flag();
  const int step = tool_step(kind, working, d);
  const bool at_head = d < tool_range(kind).start;
  if (at_head && cb.on_tool_in_range) cb.on_tool_in_range(*this, !seated);
  if (step > 0 && seated) {
    if (kind == "hairdryer") {
      if (!r->faucet_open()) {
        set_working(true);
      }
    } else {
      set_working(true);
      messy_counter = 0;
    }
  } else if (step < 0) {
    set_working(false);
    return;
  }
  // Between the start and the stop distance a working tool keeps going but does nothing more.
  if (!working_flag() || !at_head || !seated) return;
  if (kind == "hairdryer") {
    auto f = r->foam();
    if (!pet->fields.value("stopping_water", false) && f && f->water_running) {
      pet->fields["stopping_water"] = true;
      f->water_particles(false, 1000);
    }
  } else if (kind == "scissors") {
    if (hair_on) {
      if (dy < 20) play_particles();
      if (++messy_counter > 50) messy_step();
    }
  } else if (kind == "hairbrush") {
    play_brush_sound();
    if (hair_on) {
      if (dy < 40) play_particles();
      const Json m = lib_stats::get_character_data("messy_hair");
      if (m.is_number() && m.get<int>() > 0 && ++messy_counter > 50) messy_step();
    }
  }
}

}  // namespace scene_hairdresser
