// The tool tray's frame: layers, the home button, the drag of every tool
// (pick-up, glide, move, release, return), the refusal, the end sparkle,
// the shelf's slide and the cure.
#include <cmath>
#include <cstdint>

#include "game/core/startup_globals.hpp"
#include "game/core/utils.hpp"
#include "game/display/ui_effects.hpp"
#include "game/hospital/treatment.hpp"
#include "game/home/interface/interface_module.hpp"
#include "game/home/interface/main_interface.hpp"
#include "game/state/lib_stats.hpp"
#include "platform/input/event_bus.hpp"
#include "platform/input/touch.hpp"
#include "platform/particles/particles.hpp"

namespace hospital {

namespace display = platform::display;
namespace anim = platform::anim;
namespace pp = platform::particles;

namespace {
// The tool's address makes the key, so two tools alive at once never share one. Pick-up and
// release build the same key for the same tool, which ties its shadow fades together.
std::string glide_key(const Tool& t) { return "glide_" + std::to_string(reinterpret_cast<std::uintptr_t>(&t)); }
}  // namespace

Tray::Tray(TreatmentScene& s) : scene(&s) {}

std::shared_ptr<Patient> Tray::patient() const { return scene ? scene->patient : nullptr; }

// Gives null both before the layers exist and for an unknown key, so callers test the result.
NodePtr Tray::layer(const std::string& key) {
  if (!layers) return nullptr;
  auto it = layers->find(key);
  return it == layers->end() ? nullptr : it->second;
}

// The layers come first because the home button is placed in "interface" and is not built without
// it. The destroy hook is added here, so a tray that skips this call does not get its cleanup from
// it.
void Tray::base_create(const std::vector<std::string>& keys) {
  for (auto& k : keys) add_layer(k);
  build_home_button();
  lib_object::extend_on_destroy(*this, [](DisplayObject& o) { static_cast<Tray&>(o).on_destroy_tray(); });
}

void Tray::on_destroy_tray() {
  if (frame_listener_) platform::input::bus().remove(frame_listener_);
  frame_listener_ = 0;
  for (auto& t : current_side_menu_items)
    if (t) t->destroy();
  current_side_menu_items.clear();
}

void Tray::build_home_button() {
  const Screen s = screen();
  auto iface = layer("interface");
  if (!iface) return;
  // The screen's inset replaces the usual 10 only when it is larger and the screen is wider than
  // 480. An inset of 44 on a width of 568 puts the button at left + 59; otherwise it sits at left
  // + 25.
  const float inset = s.safe > 10 && s.width > 480 ? s.safe : 10;
  auto exit = platform::widget::new_push_button(iface.get(), "images/interface/ui_button_home.png",
                                                "images/interface/ui_button_home_touch.png", 35, 35);
  exit->name = "exit";
  exit->x = s.left + 15 + inset;
  exit->y = s.top + 25;
  (*items)["exit"] = exit;
  iface->fields["isPressed"] = false;
  // The button is kept in the tray's own items, so a strong pointer in its callback would form a
  // cycle and keep the tray alive.
  std::weak_ptr<Tray> weak = std::static_pointer_cast<Tray>(shared_from_this());
  exit->on_release = [weak](const Json&, const NodePtr&) {
    if (auto t = weak.lock()) t->home_release();
    return true;
  };
}

// isPressed is set before the bounce and the question, so a second tap does nothing meanwhile.
// Only an answer other than yes, given before the cure, sets it back.
void Tray::home_release() {
  auto iface = layer("interface");
  if (!iface || !scene) return;
  if (iface->fields.value("isPressed", false)) return;
  iface->fields["isPressed"] = true;
  if (scene->is_cured) return;
  play("button_sound");
  std::weak_ptr<Tray> weak = std::static_pointer_cast<Tray>(shared_from_this());
  auto answer = [weak](const Json& yes) {
    auto t = weak.lock();
    if (!t || !t->scene) return;
    // Mended: a question opened just before the cure began only closes from then on, so the cure is not lost.
    if (t->scene->is_cured) return;
    if (yes == true) {
      utils::logEvent("hospital_minigame_exited", {{"scene_name", t->scene->name}});
      lib_stats::set_hospital_mode(false);
      // The hide clears it as well; cleared here at once since the change may land a frame later.
      t->scene->is_loaded = false;
      platform::scene::goto_scene("hospital_reception");
    } else if (auto l = t->layer("interface")) {
      l->fields["isPressed"] = false;
    }
  };
  auto b = std::make_shared<ui_effects::BounceParams>();
  b->scales = {0.9, 1.05, 1};
  b->times = {80, 100, 80};
  b->callback = [weak, answer] {
    auto t = weak.lock();
    if (!t) return;
    auto& hud = home_lib_interface::module().main_interface;
    // Mended: a treatment started on its own has no HUD to ask, so it leaves as if confirmed instead of going dead.
    if (!hud) return answer(true);
    hud->show_want_to_exit_dialog(true, answer, t->no_interstitial());
  };
  ui_effects::bounce((*items)["exit"], b);
}

// The touch listener is added once per tool and stays on it. Later calls only switch takes_touches
// on again, which is why on_move_tool tests that flag first.
void Tray::attach(const ToolPtr& tool) {
  std::weak_ptr<Tool> wt = tool;
  std::weak_ptr<Tray> weak = std::static_pointer_cast<Tray>(shared_from_this());
  tool->takes_touches = true;
  if (tool->listening) return;
  tool->listening = true;
  tool->add_touch_listener([weak, wt](const TouchEvent& e) {
    auto t = weak.lock();
    auto tool = wt.lock();
    return t && tool && t->on_move_tool(*tool, e);
  });
}

void Tray::detach(Tool& tool) {
  tool.takes_touches = false;
  // Focus is dropped only if this tool holds it; clearing it regardless could cut off another
  // tool's drag.
  if (tool.focused) {
    tool.focused = false;
    platform::input::set_focus(nullptr);
  }
}

bool Tray::locked(Tool& tool, const std::string& phase) { return false; }

// Runs one drag from "began" through "moved" to "ended" or "cancelled". "began" takes the focus
// and records the grip, "moved" follows the finger, and the last phase releases the tool and sends
// it home unless it stays. A cancelled touch is treated like a normal release.
bool Tray::on_move_tool(Tool& tool, const TouchEvent& e) {
  if (!tool.takes_touches) return false;
  Node* parent = tool.parent();
  auto finger = parent ? parent->content_to_local(e.x, e.y) : display::Vec2{e.x, e.y};
  if (locked(tool, e.phase)) return false;
  auto self = std::static_pointer_cast<Tool>(tool.shared_from_this());
  if (e.phase == "began") {
    if (moves_to_over())
      if (auto over = layer("over"); over && tool.parent() != over.get()) {
        // The screen position is read before the insert and turned into the new layer's
        // coordinates after it, so the tool does not jump when the two parents are placed
        // differently.
        auto at = to_screen(tool);
        over->insert(self);
        auto l = over->content_to_local(at.x, at.y);
        tool.x = l.x;
        tool.y = l.y;
      }
    // The parent may have just changed, and the finger must be in the same coordinates as the
    // tool.
    parent = tool.parent();
    finger = parent ? parent->content_to_local(e.x, e.y) : display::Vec2{e.x, e.y};
    tool.last_x = finger.x;
    tool.last_y = finger.y;
    // A tool caught on its way back would otherwise be pulled by both the transition and the
    // finger.
    if (tool.transition()) tool.transition().cancel();
    tool.transition() = {};
    // The home position is recorded on the first pick-up only. A tool with home x 100 that is
    // caught at 160 during its return still goes back to 100.
    if (!tool.original_x) {
      tool.original_x = tool.x;
      tool.original_y = tool.y;
      if (eye_order() && !tool.original_scale) tool.original_scale = tool.xScale;
    }
    if (!tool.pickup_sound.empty()) play(tool.pickup_sound);
    platform::input::set_focus(self, e.id);
    tool.focused = true;
    tool.to_front();
    if (auto p = patient(); p && p->character) {
      p->character->set_follow_eyes(true);
      p->character->set_eyes_target(self);
    }
    // Keeps the distance between tool and finger. A tool at 100 gripped at 90 gives 10, so a
    // finger moved to 150 puts the tool at 160.
    tool.x_start = tool.x - tool.last_x;
    tool.y_start = tool.y - tool.last_y;
    // Must follow the two lines above, since activate computes the glide from x_start and y_start.
    if (tool.glides) activate(true, tool);
    if (tool.on_activate) tool.on_activate(true);
    tool.in_use = true;
    pick_up_actions(tool);
    if (tool.shadow) tween(*this, "shadow_" + glide_key(tool), tool.shadow, {{"alpha", 0}}, 50);
    // Decides once for the whole drag whether the tool may act; the move and release checks below
    // read tool_allowed and do not ask again.
    check_tool(tool);
    tool_selected = true;
    return true;
  }
  // Later phases count only for a tool that took the focus at "began", so a finger sliding onto a
  // resting tool does not move it.
  if (!tool.focused) return false;
  tool.last_x = finger.x;
  tool.last_y = finger.y;
  if (e.phase == "moved") {
    tool.x = tool.last_x + tool.x_start;
    tool.y = tool.last_y + tool.y_start;
    if (tool_allowed) move_check(tool);
    return true;
  }
  if (e.phase != "ended" && e.phase != "cancelled") return true;
  platform::input::set_focus(nullptr, e.id);
  tool.focused = false;
  if (tool.on_activate) tool.on_activate(false);
  if (eye_order() && !stays(tool) && !tool.drop_sound.empty()) play(tool.drop_sound);
  // Mended: every tray gates its release checks as the fever does: a refused, finished tool has
  // nothing to end, and its pet keeps its "no" (a finished cream tube would end the treatment clip again).
  if (tool_allowed) release_check(tool);
  if (auto p = patient(); p && p->character) p->character->set_eyes_target(nullptr);
  // Asked after release_check, so anything that call changed about staying is counted.
  const bool stay = stays(tool);
  if (tool.shadow && !stay) {
    std::weak_ptr<Node> ws = tool.shadow;
    const double a = tool.shadow_start_alpha;
    tween(*this, "shadow_" + glide_key(tool), tool.shadow, {{"alpha", a}}, 50, "", {}, shadow_delay());
  }
  // Pick-up emptied the transition, so one found here was started during the drag or its release
  // and is left to run instead of the return.
  if (!stay && !tool.transition()) back_transition(tool);
  tool_selected = false;
  return true;
}

// x_start and y_start are offsets from the finger, not positions, so the glide's targets are
// offsets as well, shifted by the tool's own grip correction.
void Tray::activate(bool on, Tool& tool) {
  glide(*this, glide_key(tool), tool, tool.x_start - glide_off_x(tool), tool.y_start - tool.touch_off_y);
  tool.active = on;
}

// A value that was never recorded falls back to the current position or rotation, or to scale 1. A
// tool with only original_scale 0.8 returns to 0.8 on both axes.
void Tray::back_transition(Tool& tool) {
  return_started(tool);
  std::weak_ptr<Tool> wt = std::static_pointer_cast<Tool>(tool.shared_from_this());
  std::weak_ptr<Tray> weak = std::static_pointer_cast<Tray>(shared_from_this());
  anim::TransitionParams p;
  p.time = 300;
  p.easing = "inOutQuad";
  const float sx = tool.original_scale.value_or(1);
  p.props = {{"x", tool.original_x.value_or(tool.x)},
             {"y", tool.original_y.value_or(tool.y)},
             {"xScale", sx},
             {"yScale", tool.original_scale_y.value_or(sx)},
             {"rotation", tool.original_rotation.value_or(tool.rotation)}};
  p.on_complete = [wt, weak](const std::shared_ptr<anim::Animatable>&) {
    auto t = wt.lock();
    auto tray = weak.lock();
    if (!t) return;
    // Emptied before returned runs, so a transition started in there is not wiped afterwards.
    t->transition() = {};
    if (tray) tray->returned(*t);
  };
  tool.transition() = anim::transitions().to(wt, p);
}

// refusal_quiet only suppresses the pet's "no"; the tool stays disallowed for this drag either
// way.
void Tray::check_tool(Tool& tool) {
  tool_allowed = true;
  if (may_act(tool)) return;
  tool_allowed = false;
  if (refusal_quiet()) return;
  refuse();
}

void Tray::refuse() {
  std::weak_ptr<Tray> weak = std::static_pointer_cast<Tray>(shared_from_this());
  after(*this, "wrong_delay", 350, [weak] {
    if (auto t = weak.lock())
      if (auto p = t->patient()) p->set_animation("no", false);
  });
}

// dt counts frames of a 60 per second clock, not time: a gap of 33.3 ms gives about 2. The first
// event has no predecessor and gives 1.
void Tray::track_dt() {
  std::weak_ptr<Tray> weak = std::static_pointer_cast<Tray>(shared_from_this());
  frame_listener_ = platform::input::bus().add("enterFrame", [weak](const Json& e) {
    auto t = weak.lock();
    if (!t) return false;
    const double now = e.value("time", 0.0);
    t->dt = t->last_frame_ < 0 ? 1 : (now - t->last_frame_) / (1000.0 / 60.0);
    // Two events with the same time would give 0, and a clock that ran backwards a negative step;
    // both become 1, so dt stays positive and finite.
    if (t->dt <= 0 || !std::isfinite(t->dt)) t->dt = 1;
    t->last_frame_ = now;
    return false;
  });
}

// Prepares the sparkle, which end_sparkle later finds by the emitter's name. dx and dy shift it
// from the screen centre. If the type or the emitter cannot be made, it returns, and end_sparkle
// then finds nothing to start.
void Tray::init_end_particles(float dx, float dy) {
  const Screen s = screen();
  // Emitter and type are looked up by fixed names, so the ones from an earlier call are removed
  // before new ones are made.
  pp::delete_emitter("SparkleEmmiter");
  pp::delete_type("ShineEnd");
  pp::TypeSettings t;
  t.images = {"images/interface/ui_particle_blink.png"};
  t.imageWidth = t.imageHeight = 20;
  t.additive = true;
  t.velocityStart = 130;
  t.velocityVariation = 120;
  t.directionVariation = 360;
  t.rotationStart = 180;
  t.scaleStart = 0.6f;
  t.scaleVariation = 0.3f;
  t.scaleInSpeed = 0.05f;
  t.scaleMax = 3;
  t.fadeOutDelay = 600;
  t.fadeOutSpeed = -1.25f;
  t.lifeTime = 2500;
  t.killOutsideScreen = false;
  if (!pp::create_type("ShineEnd", std::move(t))) return;
  auto em = pp::create_emitter("SparkleEmmiter", s.cx + dx, s.cy + dy, 180, false, false);
  if (!em) return;
  em->attach("ShineEnd", 150, 300, 500);
  // The sparkle goes into the "particles" layer if the tray has one, otherwise into "interface".
  if (auto top = layer("particles") ? layer("particles") : layer("interface")) top->insert(em);
}

void Tray::end_sparkle() {
  if (auto em = pp::find_emitter("SparkleEmmiter")) em->start();
}

void Tray::slide(const NodePtr& shelf, float x, double delay, double time, const char* easing, const std::string& sound,
                 std::function<void()> done) {
  if (!shelf) return;
  // A waiting timer and a running move share the name "menu_show"; both are cancelled so that the
  // latest slide decides where the shelf ends.
  cancel_timer("menu_show");
  cancel_transition("menu_show");
  std::weak_ptr<Tray> weak = std::static_pointer_cast<Tray>(shared_from_this());
  std::weak_ptr<Node> ws = shelf;
  // The move starts only after the delay, when the caller's character pointer may no longer be
  // valid, so the text is copied.
  std::string easing_name = easing ? easing : "";
  after(*this, "menu_show", delay, [weak, ws, x, time, easing_name, sound, done] {
    auto t = weak.lock();
    auto sh = ws.lock();
    if (!t || !sh) return;
    // Plays when the shelf starts to move, not when slide is called.
    if (!sound.empty()) play(sound);
    tween(*t, "menu_show", sh, {{"x", x}}, time, easing_name.c_str(), done);
  });
}

// Clears the disease before announcing the change, so listeners to "stats_update" already read the
// healed state. With a HUD the scene changes when the finished dialog calls back; without one it
// changes at once.
void Tray::cure(const std::string& icon) {
  lib_stats::set_disease(nullptr);
  platform::input::bus().dispatch("stats_update", {{"action", "heal"}});
  const std::string scene_name = scene ? scene->name : "";
  utils::logEvent("hospital_minigame_finished", {{"scene_name", scene_name}});
  platform::input::bus().dispatch("post_install_event", {{"kind", "user_interacted"}, {"id", "hospital_minigame"}});
  // Captures nothing from the tray, so the dialog can still call it after the tray is gone.
  auto home = [] {
    const auto& g = startup_globals();
    platform::scene::Options o;
    o.effect = g.effect_next;
    o.time = 2 * g.effect_time;
    platform::scene::goto_scene("hospital_reception", o);
  };
  if (auto& hud = home_lib_interface::module().main_interface)
    hud->show_game_finished_dialog(true, [home](const Json&) { home(); }, no_interstitial(),
                                   {{"img", icon}, {"w", 75}, {"h", 75}});
  else
    home();
}

}  // namespace hospital
