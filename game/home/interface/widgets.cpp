/*
 * Builds and drives three kinds of HUD control: the need gauges, the level display and the
 * currency counters. Factory functions assemble the image nodes, register or name the parts that
 * later code looks up, and set a starting state; callers then push in values, and the objects move
 * a fill or lay out a bar. A gauge that settles announces check_critical_status on the event bus,
 * and the vertical level display answers by scanning the gauges for its own exclamation mark. The
 * two currency counters find each other through module().main_interface so that they share one
 * width. Callbacks for animation, touch and the bus hold weak pointers, so the objects must be
 * owned by a shared_ptr.
 */
#include "game/home/interface/widgets.hpp"

#include <cmath>

#include "game/core/constants.hpp"
#include "game/core/settings.hpp"
#include "game/core/utils.hpp"
#include "game/display/host.hpp"
#include "game/display/ui_effects.hpp"
#include "game/display/utils_screen.hpp"
#include "game/effects/lib_particles.hpp"
#include "game/ui/home_lib_interface.hpp"
#include "game/home/interface/interface_module.hpp"
#include "game/state/lib_stats.hpp"
#include "platform/display/shapes.hpp"
#include "platform/input/event_bus.hpp"
#include "platform/input/touch.hpp"
#include "platform/particles/particles.hpp"
#include "platform/widget/push_button.hpp"

namespace home_lib_interface {

namespace pd = platform::display;
namespace bm = platform::bmfont;

namespace {

std::string font() { return display_host::font_name(); }

using utils::whole_text;

// The name matters beyond display: CurrencyDisplay::layout finds its parts by these strings, and
// the gauge copies named parts into its items map. Renaming a part here means renaming it at those
// lookups too.
NodePtr img(pd::Node* parent, const std::string& file, float w, float h, const std::string& name) {
  auto i = pd::new_image(parent, std::string(kFolder) + file, w, h);
  i->name = name;
  return i;
}

double critical_limit() { return constants::number("status_critical_limit", 25); }

// Turns a 0 to 100 value into the fill's y, where smaller is higher: 0 gives 14 (empty), 25 gives
// 7, 50 gives 0 and 100 gives -14 (full). The clamp keeps a value outside the range at one of the
// two ends.
float gauge_offset(double value) { return static_cast<float>(std::clamp(14 - 28 * value / 100, -14.0, 14.0)); }

void send_update_character() {
  platform::input::bus().dispatch("update_character", {{"reset_eyes", true}, {"event_id", "main_character"}});
}

}  // namespace

// --- need gauges ----------------------------------------------------------------

float StatusButton::fill_offset() const { return fill ? fill->y : 14; }

// Uses the transition name "progress", the same one set_progress cancels, so a new value can
// replace a running move. The done step is skipped when the gauge has been destroyed before the
// move ends.
void StatusButton::move_fill(float to, double ms, std::function<void()> done) {
  platform::anim::TransitionParams p;
  p.props = {{"y", to}};
  p.time = ms;
  std::weak_ptr<StatusButton> weak = std::static_pointer_cast<StatusButton>(shared_from_this());
  p.on_complete = [weak, done](const std::shared_ptr<platform::anim::Animatable>&) {
    if (weak.lock() && done) done();
  };
  add_transition("progress", fill, p);
}

// Brings the mark in line with value, which already holds the target, and tells listeners to look
// again. A value exactly on the limit counts as critical. The argument fully is false halfway
// through a move, when the timed stat has to stay disabled until the fill arrives.
void StatusButton::settle(bool fully) {
  mark->isVisible = value.value_or(0) <= critical_limit();
  if (fully) lib_stats::disable_timed_stat(stat, false);
  platform::input::bus().dispatch("check_critical_status");
}

// Returns the clamped target at once, while the fill may still be travelling. The travel takes 100
// ms a point, so a run from empty to full, 28 points, lasts 2800 ms.
double StatusButton::set_progress(std::optional<double> v, bool no_trans) {
  const double target = std::clamp(v.value_or(0), 0.0, 100.0);
  // value holds the target and not the drawn position, so repeating the same number during a move
  // lets that move finish instead of restarting it. Before the first call value is empty, which is
  // why even an initial 0 goes through.
  if (value && *value == target) return target;
  cancel_transition("progress");
  // The start is read from the fill itself, so a move that was interrupted halfway goes on from
  // where it stands and is timed by the distance that remains.
  const float from = fill_offset(), to = gauge_offset(target);
  value = target;
  if (no_trans) {
    fill->y = to;
    settle(true);
    return target;
  }
  // Disabled for as long as the fill moves; settle(true) at the end of the last leg lifts it
  // again.
  lib_stats::disable_timed_stat(stat, true);
  const float line = gauge_offset(critical_limit());
  const double ms = std::abs(to - from) * 100;
  std::weak_ptr<StatusButton> weak = std::static_pointer_cast<StatusButton>(shared_from_this());
  auto finish = [weak] {
    if (auto s = weak.lock()) s->settle(true);
  };
  // A move that passes the critical line is split there, so that the mark changes as the fill
  // crosses and not at the end. With a limit of 25 the line is at 7: going from 0 to 100 takes 700
  // ms to the line and 2100 ms for the rest. The comparisons are strict, so a move that starts or
  // ends exactly on the line stays in one leg.
  const bool crosses = (from < line && to > line) || (from > line && to < line);
  if (!crosses) {
    move_fill(to, ms, finish);
  } else {
    const double first = std::abs(line - from) * 100;
    move_fill(line, first, [weak, to, ms, first, finish] {
      auto s = weak.lock();
      if (!s) return;
      s->settle(false);
      s->move_fill(to, ms - first, finish);
    });
  }
  return target;
}

void StatusButton::enable(bool on) {
  is_enabled = on;
  if (button) button->set_enabled(on);
}

// Swaps glow and shadow for a finger's press only. It leaves is_selected alone, which is why its
// callers check that flag before clearing the glow.
void StatusButton::touch_activate(bool on) {
  glow->isVisible = on;
  shadow->isVisible = !on;
  is_activated = on;
}

// Selects the gauge whose scene is the given one and gives its glow an endless pulse. The earlier
// pulse is stopped and the scale put back to 0.97 first, because a pulse can be halted at any size
// and activate may run repeatedly on the same gauge.
void StatusButton::activate(const std::string& scene) {
  is_selected = scene == scene_name;
  glow->isVisible = is_selected;
  shadow->isVisible = !is_selected;
  ui_effects::BounceParams stop;
  stop.name = "transition";
  stop.action = "stop";
  ui_effects::bounce(glow, std::move(stop));
  glow->xScale = glow->yScale = 0.97f;
  if (!is_selected) return;
  ui_effects::BounceParams pulse;
  pulse.name = "transition";
  pulse.times = {1000, 1000, 160};
  pulse.scales = {0.9, 0.97, 0.97};
  pulse.easings = {{1, "outQuad"}, {2, "inQuad"}};
  pulse.loop = true;
  ui_effects::bounce(glow, std::move(pulse));
}

// Checks the finger on each frame, because it can slide off the button or lose its focus without a
// release arriving here. While the focus holds, the glow follows pressed(); once it is gone, the
// glow is cleared and the watch removes itself. Any earlier watch is dropped first, so a gauge has
// at most one listener.
void StatusButton::start_watch(std::int64_t finger) {
  stop_watch();
  std::weak_ptr<StatusButton> weak = std::static_pointer_cast<StatusButton>(shared_from_this());
  watch_ = platform::input::bus().add("enterFrame", [weak, finger](const Json&) {
    auto s = weak.lock();
    if (!s) return false;
    if (platform::input::focus(finger) != s->button) {
      s->touch_activate(false);
      s->stop_watch();
    } else {
      s->touch_activate(s->button->pressed());
    }
    return false;
  });
}

// Can be called repeatedly: the id is zeroed after removal, and 0 means that no watch is running.
void StatusButton::stop_watch() {
  if (watch_) platform::input::bus().remove(watch_);
  watch_ = 0;
}

StatusButtonPtr new_status_button(int index, std::function<void(const Json& event, const NodePtr& node)> callback) {
  auto g = std::make_shared<StatusButton>();
  // The index counts from 1 while the table counts from 0, so index 1 takes the first entry.
  const StatusDef& d = status_def().at(static_cast<std::size_t>(index - 1));
  g->id = index;
  g->stat = d.name;
  g->scene_name = scenes_def().at(d.scene_id);
  g->idx = "status_button_" + d.name;
  g->name = g->idx;
  g->fields["stat"] = d.name;
  g->callback = std::move(callback);
  g->shadow = img(g.get(), "ui_status_shadow.png", 35, 35, "shadow");
  g->glow = img(g.get(), "ui_status_glow.png", 35, 35, "glow");
  g->glow->blend = pd::BlendMode::Add;
  g->glow->isVisible = false;
  img(g.get(), "ui_status_bg.png", 30, 30, "bg");
  auto fill_layer = pd::new_group(g.get());
  fill_layer->name = "fill_layer";
  utils::set_thumb_mask(fill_layer, std::string(kFolder) + "mask_ui_status");
  g->fill = pd::new_group(fill_layer.get());
  g->fill->name = "fill";
  auto orange = img(g->fill.get(), "ui_status_fill_orange.png", 29, 29, "fill_image");
  // Anchored at its top edge, the orange image hangs below the fill group's y. Moving the group
  // from 14 up to -14 therefore raises the visible level inside the masked layer.
  orange->anchorY = 0;
  g->fill->y = 14;
  auto shine = img(g.get(), "ui_status_shine.png", 30, 30, "shine");
  shine->blend = pd::BlendMode::Add;
  const std::string icon = std::string(kFolder) + "ui_status" + std::to_string(d.image_id);
  g->button = platform::widget::new_push_button(nullptr, icon + ".png", icon + "_touch.png", 30, 30);
  g->insert(g->button);
  g->button->name = "status_button";
  g->button->fields = {{"name", "status_button"}, {"kind", "button"}, {"scene_name", g->scene_name},
                       {"no_bounce", true}, {"need", d.name}};
  g->mark = img(g.get(), "ui_exclamation.png", 15, 15, "mark");
  g->mark->x = 11;
  g->mark->y = -11;
  g->mark->isVisible = false;
  for (const NodePtr& n : {g->shadow, g->glow, g->fill, g->mark, NodePtr(g->button)}) (*g->items)[n->name] = n;
  // The listeners below are stored in a button that this gauge owns. A shared_ptr captured there
  // would form a cycle and the gauge would never be freed.
  std::weak_ptr<StatusButton> weak = g;
  // The touch button's own press pattern, with the glow and its watcher.
  g->button->add_touch_listener([weak](const pd::TouchEvent& e) {
    auto s = weak.lock();
    if (!s) return false;
    // Read before the button handles the touch, because handling an end or a cancel can release
    // the focus, and the test below would then miss that this finger was holding the button.
    const bool focused_before = platform::input::focus(e.id) == s->button;
    const bool handled = s->button->touch(e);
    if (handled && e.phase == "began" && !s->is_selected) {
      s->touch_activate(true);
      s->start_watch(e.id);
    } else if (focused_before && (e.phase == "ended" || e.phase == "cancelled")) {
      // A selected gauge keeps the glow that activate gave it; only a glow raised by the press is
      // cleared.
      if (!s->is_selected) s->touch_activate(false);
      s->stop_watch();
    }
    return handled;
  });
  g->button->on_release = [weak](const Json& event, const NodePtr&) {
    auto s = weak.lock();
    if (!s) return false;
    if (!s->is_selected) s->touch_activate(false);
    s->stop_watch();
    if (s->scene_name != flags().current_scene) {
      // Disabled before the bounce starts, so a second tap during the animation cannot run the
      // callback twice. StatusButton::enable(true) makes it usable again.
      s->button->set_enabled(false);
      std::weak_ptr<StatusButton> w = s;
      bounce(s, [w, event] {
        auto s2 = w.lock();
        if (s2 && s2->callback) s2->callback(event, s2->button);
      });
    } else {
      send_update_character();
    }
    return true;
  };
  // The frame listener is held by the bus and not by the gauge, so it has to be removed explicitly
  // when the gauge is destroyed.
  lib_object::extend_on_destroy(*g, [](lib_object::DisplayObject& o) { static_cast<StatusButton&>(o).stop_watch(); });
  // Places the fill without animation and runs settle, so a new gauge starts at 0 with its mark
  // already worked out.
  g->set_progress(0, true);
  return g;
}

StatusButtonPtr StatusMenu::gauge(const std::string& stat) const {
  if (!items) return nullptr;
  auto it = items->find("status_button_" + stat);
  return it == items->end() ? nullptr : std::dynamic_pointer_cast<StatusButton>(it->second);
}

// Returns JSON null when the parameters are malformed or name an unknown stat, and otherwise the
// clamped target: a value of 140 gives 100. A no_trans entry, when given, must be a boolean.
Json StatusMenu::set(const Json& params) {
  if (!params.is_object() || !params.contains("what") || !params["what"].is_string() || !params.contains("value") ||
      !params["value"].is_number())
    return nullptr;
  auto g = gauge(params["what"].get<std::string>());
  if (!g) return nullptr;
  return g->set_progress(params["value"].get<double>(), params.value("no_trans", false) == true);
}

// An empty result means that there is no such gauge, which differs from a gauge standing at 0.
std::optional<double> StatusMenu::get(const std::string& what) const {
  auto g = gauge(what);
  if (!g) return std::nullopt;
  return g->value.value_or(0);
}

void StatusMenu::enable(bool on) {
  is_enabled = on;
  for (const auto& d : status_def())
    if (auto g = gauge(d.name)) g->enable(on);
}

void StatusMenu::activate(const std::string& scene_name) {
  for (const auto& d : status_def()) {
    auto g = gauge(d.name);
    if (!g) continue;
    g->activate(scene_name);
    // The glow and shadow are 35 points wide but the gauges stand 33 apart, so neighbours overlap.
    // Sending the selected gauge to the back keeps its pulsing glow from covering the others.
    if (g->is_selected) g->to_back();
  }
}

StatusMenuPtr new_status_menu(std::function<void(const Json& event, const NodePtr& node)> callback, bool vertical) {
  auto m = std::make_shared<StatusMenu>();
  m->name = "status";
  for (std::size_t i = 0; i < status_def().size(); ++i) {
    auto g = new_status_button(static_cast<int>(i + 1), callback);
    // The first gauge is at y 32.5 and the next at 65.5; in a row they are at x 22, 55 and so on.
    if (vertical) g->y = 32.5f + 33 * static_cast<float>(i);
    else g->x = 22 + 33 * static_cast<float>(i);
    m->insert(g);
    (*m->items)[g->idx] = g;
  }
  // Runs after the loop because activate finds the gauges through the items map filled there.
  m->activate(flags().current_scene);
  return m;
}

// --- level display -----------------------------------------------------------------

float LevelDisplay::target_of(double p) const {
  // For the bar, 0 gives x -72, 50 gives 0 and 100 gives 72. For the badge the y falls from 13 to
  // -12, and anything below 100 is squeezed by 0.97: 50 gives 0.875 and 99 gives about -11. A
  // nearly full badge thus stays visibly short of full, and only 100 reaches -12.
  if (!vertical) return static_cast<float>(std::clamp(-72 + 144 * p / 100, -72.0, 72.0));
  double f = p / 100;
  if (f < 1) f *= 0.97;
  return static_cast<float>(std::clamp(13 - 25 * f, -12.0, 13.0));
}

float LevelDisplay::fill_position() const { return vertical ? fill->y : fill->x; }

// Animates one leg along x for the bar or y for the badge. A null easing leaves the transition's
// default in place, and done runs only if the display still exists.
void LevelDisplay::move(float to, double ms, const char* easing, std::function<void()> done) {
  if (vertical) follow_sparkles(ms);
  platform::anim::TransitionParams p;
  p.props = {{vertical ? "y" : "x", to}};
  p.time = ms;
  if (easing) p.easing = easing;
  std::weak_ptr<LevelDisplay> weak = std::static_pointer_cast<LevelDisplay>(shared_from_this());
  p.on_complete = [weak, done](const std::shared_ptr<platform::anim::Animatable>&) {
    if (weak.lock() && done) done();
  };
  add_transition("progress", fill, p);
}

void LevelDisplay::sparkle() {
  namespace pp = platform::particles;
  // The emitter is looked up by its global name and built on first use, so later moves reuse it.
  // The destroy hook in new_level_display deletes it by the same name.
  auto emitter = pp::find_emitter("UI_E_PROGRESS");
  if (!emitter) {
    if (!pp::find_type("UI_P_PROGRESS"))
      pp::create_type("UI_P_PROGRESS", Json{{"images", {std::string(kFolder) + "ui_particle_blink.png"}},
                                            {"imageWidth", 20},
                                            {"imageHeight", 20},
                                            {"velocityStart", 10},
                                            {"directionVariation", 360},
                                            {"alphaStart", 1},
                                            {"scaleStart", 0.2},
                                            {"scaleVariation", 0.3},
                                            {"scaleInSpeed", 0.5},
                                            {"scaleMax", 1},
                                            {"weight", 0},
                                            {"emissionShape", "line"},
                                            {"emissionRadius", 75},
                                            {"lifeTime", 750},
                                            // A platform stand-in: additive blending for "screen",
                                            // which the particle renderer does not offer.
                                            {"additive", true}});
    emitter = pp::create_emitter("UI_E_PROGRESS");
    if (!emitter) return;
    emitter->attach("UI_P_PROGRESS", 30, 500);
    insert(emitter);
  }
  if (!emitter->is_active()) emitter->start();
}

void LevelDisplay::follow_sparkles(double leg_ms) {
  lib_particles::particle_params q;
  auto emitter = lib_particles::level_progress_particles(q);
  // The duration is set before the second call starts playback. A leg of 100 ms still sparkles for
  // 300 ms, and a long one for no more than 1000 ms.
  if (emitter) lib_particles::set_emission_duration(emitter, "P_LEVEL_PROGRESS", std::clamp(leg_ms, 300.0, 1000.0));
  lib_particles::particle_params p;
  p.stop = true;
  p.play = true;
  p.target = fill;
  p.group = badge;
  p.target_y = 1;
  lib_particles::level_progress_particles(p);
}

double LevelDisplay::set_progress(double p, bool no_trans) {
  p = std::clamp(p, 0.0, 100.0);
  const int player = lib_stats::level(true);
  // An unchanged value needs no move, only a fresh level number. Zero is let through, because the
  // first placement at 0 has to happen, and a level gained while the progress stays 0 still has to
  // run the fill round.
  if (p == progress && p != 0) {
    set_level(player);
    return progress;
  }
  const float to = target_of(p);
  cancel_transition("progress");
  const float empty = target_of(0), full = target_of(100);
  // The time runs with the fill's travel: 5 ms a point along the 144-point
  // bar, 25 ms a point up the 25-point badge.
  const double per_point = vertical ? 25 : 5;
  auto ms_for = [per_point](float a, float b) { return std::abs(b - a) * per_point; };
  const float at = fill_position();
  progress = p;
  // Immediate placement moves the fill only; the level number is not refreshed on this path.
  if (no_trans) {
    if (vertical) fill->y = to;
    else fill->x = to;
    return p;
  }
  if (!vertical && to != at) sparkle();
  std::weak_ptr<LevelDisplay> weak = std::static_pointer_cast<LevelDisplay>(shared_from_this());
  // The bar fills to the right but the badge fills upwards, where y gets smaller, so the
  // comparison is reversed.
  const bool ahead = vertical ? to < at : to > at;
  // After an eased move a fill that ends exactly full starts the next level.
  auto wrap_at_full = [weak, full, empty] {
    auto s = weak.lock();
    // The exact comparison works because full and a target for 100 come from the same target_of
    // call with the same input; a lower target does not wrap.
    if (!s || s->fill_position() != full) return;
    if (s->vertical) s->fill->y = empty;
    else s->fill->x = empty;
    s->set_level(lib_stats::level(true));
  };
  // When the player has gained a level and the new target is not ahead, the fill runs to full, the
  // number changes, the fill jumps to empty and a second leg goes on to the target. On the bar, 80
  // to 20 moves from 43.2 to 72 in 144 ms, then from -72 to -43.2 in another 144 ms. Without a
  // gained level, a target that is not ahead starts no move.
  if (!ahead && level < player) {
    move(full, ms_for(at, full), nullptr, [weak, empty, to, ms_for, wrap_at_full] {
      auto s = weak.lock();
      if (!s) return;
      s->set_level(lib_stats::level(true));
      if (s->vertical) s->fill->y = empty;
      else s->fill->x = empty;
      s->move(to, ms_for(empty, to), "outSine", wrap_at_full);
    });
  } else if (ahead) {
    move(to, ms_for(at, to), "outSine", wrap_at_full);
  }
  return p;
}

// Missing or smaller numbers become 1. An unchanged level returns early, so the reward below is
// tied to a change of number. The new level is stored before the HUD and reward calls, so a nested
// call with the same number ends at that check.
int LevelDisplay::set_level(std::optional<int> l, bool silent) {
  const int v = std::max(1, l.value_or(1));
  if (v == level) return level;
  level = v;
  number->set_text(std::to_string(v));
  // Mended: at size 16 two digits ("30") run past the star's outline, so a wider number is shrunk to fit.
  number->xScale = number->yScale = 1;
  fit_width(*number, 17);
  if (!silent) {
    if (auto& hud = module().main_interface) hud->check_show_next_level(true);
    // Mended: silent: the level-up dialog that comes lists the reward, and
    // the floating amounts, at the screen's centre, would run across its title
    // and rows, over the texts the child reads.
    give_levelup_reward(v, true);
  }
  return level;
}

// The mark shows while at least one gauge is critical. Without a HUD or status menu it is hidden,
// and the horizontal display has no mark to set.
void LevelDisplay::check_critical_status() {
  bool any = false;
  if (auto& hud = module().main_interface)
    if (auto menu = std::dynamic_pointer_cast<StatusMenu>(hud->item("status")))
      for (const auto& d : status_def())
        if (auto g = menu->gauge(d.name); g && g->critical()) any = true;
  if (mark) mark->isVisible = any;
}

void LevelDisplay::touch(const pd::TouchEvent& e) {
  if (e.phase != "ended" && e.phase != "cancelled") return;
  auto& hud = module().main_interface;
  // Mended: a touch the system cancels only lets go; only a finger lifted on the control presses it.
  if (e.phase == "ended" && hud && hud->is_enabled && !hud->has_item("popup_dialog") && !is_touch) {
    // is_touch blocks a second press until the bounce has ended and the dialog has been asked for;
    // the interface is disabled for the same span.
    is_touch = true;
    enable_interface(false);
    std::weak_ptr<LevelDisplay> weak = std::static_pointer_cast<LevelDisplay>(shared_from_this());
    bounce((*layers)["level"], [weak] {
      auto s = weak.lock();
      if (!s) return;
      if (auto& h = module().main_interface) h->show_rewards_dialog(true, s->level, true);
      s->is_touch = false;
      enable_interface(true);
    });
  }
  send_update_character();
}

LevelDisplayPtr new_level_display(bool vertical) {
  auto d = std::make_shared<LevelDisplay>();
  d->name = "level";
  d->vertical = vertical;
  auto back = d->add_layer("back");
  auto prog = d->add_layer("progress");
  auto lvl = d->add_layer("level");
  ToggleOptions o;
  o.unactive_name = "ui_level.png";
  o.active_name = "ui_level_touch.png";
  std::weak_ptr<LevelDisplay> weak = d;
  // Touch is switched off in the options because the listener added below passes the touches to
  // the badge itself.
  o.touch = false;
  d->badge = new_toggle_button(o, [weak](const pd::TouchEvent& e, ToggleButton&) {
    if (auto s = weak.lock()) s->touch(e);
  });
  d->badge->name = "level_badge";
  // The badge's press pattern reports only a release over the badge; one
  // that slid off still recentres the pet's eyes.
  d->badge->add_touch_listener([weak](const pd::TouchEvent& e) {
    auto s = weak.lock();
    if (!s || !s->badge) return false;
    // Taken before the badge handles the touch, since handling the release may drop the focus that
    // this test needs.
    const bool held = platform::input::focus(e.id) == s->badge;
    const bool handled = s->badge->touch(e);
    if (held && (e.phase == "ended" || e.phase == "cancelled") &&
        !platform::widget::is_within_bounds(*s->badge, e.x, e.y))
      send_update_character();
    return handled;
  });
  lvl->insert(d->badge);
  if (!vertical) {
    img(back.get(), "ui_status_pb_bg_shadow.png", 150, 11, "pb_shadow");
    img(back.get(), "ui_status_pb_bg.png", 150, 9, "pb_bg");
    img(back.get(), "ui_status_pb_empty.png", 144, 5, "pb_empty");
    utils::set_thumb_mask(prog, std::string(kFolder) + "mask_ui_status_pb");
    d->fill = img(prog.get(), "ui_status_pb_fill.png", 144, 5, "level_fill");
    // With the anchor on its right edge, x is the front of the fill. At -72 the 144-point image
    // lies wholly to the left of the bar, and at 72 it covers the bar exactly.
    d->fill->anchorX = 1;
    d->fill->x = -72;
    lvl->x = 72;
    lvl->y = 12;
  } else {
    auto unactive = (*d->badge->layers)["unactive"];
    auto g = pd::new_group(unactive.get());
    g->name = "progress";
    g->y = -0.9f;
    utils::ThumbMaskOptions mo;
    mo.scale = 0.85;
    utils::set_thumb_mask(g, std::string(kFolder) + "mask_ui_status", mo);
    d->fill = img(g.get(), "ui_status_fill_orange.png", 29, 29, "level_fill");
    // Anchored at the top edge, so y is the fill's surface: 13 is empty and -12 is full, matching
    // target_of.
    d->fill->anchorY = 0;
    d->fill->y = 13;
    d->mark = img(lvl.get(), "ui_exclamation.png", 15, 15, "level_mark");
    d->mark->x = 12;
    d->mark->y = -12;
    d->mark->isVisible = false;
    // Only the vertical form listens, as only it has a mark. The gauges dispatch this event from
    // settle, and the id is kept so that the destroy hook can unsubscribe.
    d->critical_listener_ = platform::input::bus().add("check_critical_status", [weak](const Json&) {
      if (auto s = weak.lock()) s->check_critical_status();
      return false;
    });
  }
  d->number = bm::new_bitmap_text(lvl.get(), "1", 0, -3, font(), 16);
  d->number->name = "level_text";
  // In the amounts' dark ink: white does not read on the yellow badge.
  const auto& ink = colours().amount;
  d->number->tint = {ink[0], ink[1], ink[2], 1};
  (*d->items)["level_text"] = d->number;
  (*d->items)["level_fill"] = d->fill;
  lib_object::extend_on_destroy(*d, [](lib_object::DisplayObject& o) {
    auto& self = static_cast<LevelDisplay&>(o);
    if (self.critical_listener_) platform::input::bus().remove(self.critical_listener_);
    self.critical_listener_ = 0;
    lib_particles::particle_params gone;
    gone.destroy = true;
    lib_particles::level_progress_particles(gone);
    // The emitter and particle type are registered globally by name and would outlive the display.
    // Left in place, the emitter would be found by the next display's sparkle, which would then
    // not insert one of its own.
    if (auto e = platform::particles::find_emitter("UI_E_PROGRESS")) {
      e->stop();
      e->clear();
      platform::particles::delete_emitter("UI_E_PROGRESS");
    }
    platform::particles::delete_type("UI_P_PROGRESS");
  });
  d->set_progress(0, true);
  return d;
}

// --- currency counters ----------------------------------------------------------------

float CurrencyDisplay::content_width() const {
  const float spacing = currency_data ? currency_data->spacing.value_or(0) : 0;
  // Mended: laid out by the bar's own sizes the first digit touches the icon; 3 more points keep them apart.
  constexpr float kIconGap = 3;
  return amount->width() + spacing + kIconGap;
}

// Lays the bar out leftwards from x 0, with W as the stretchable middle. For W 40 the middle spans
// -53 to -13, and the end piece and the icon are both centred at -60.5. The amount is
// right-aligned at -16, so longer numbers grow towards the icon.
void CurrencyDisplay::layout(float W) {
  auto put = [&](const char* key, float x, std::optional<float> w = std::nullopt) {
    if (auto n = find(key)) {
      n->x = x;
      if (w) n->set_width(*w);
    }
  };
  put("bar_left", -6.5f);
  put("bar_middle", -13, W);
  put("bar_middle_active", -13, W);
  put("bar_right", -13 - W - 7.5f);
  put("bar_right_active", -13 - W - 7.5f);
  put("currency_icon", -13 - W - 7.5f);
  amount->x = -16;
}

// The disable_shop setting overrides the caller: while it is on, enable(true) still leaves the
// counter disabled.
void CurrencyDisplay::enable(bool on) {
  const bool enabled = on && !settings::flag("disable_shop");
  set_enabled(enabled);
  fields["is_enabled"] = enabled;
}

void CurrencyDisplay::activate(bool on) {
  set_pressed(on);
  fields["is_activated"] = on;
}

void CurrencyDisplay::set_value(std::optional<double> v, bool force) {
  const double n = std::max(0.0, v.value_or(0));
  // An unchanged number is skipped unless forced. The check for the "value" field lets the first
  // call through even when the number equals the starting one.
  if (n == value && !force && fields.contains("value")) return;
  value = n;
  fields["value"] = n;
  amount->set_text(group_thousands(whole_text(n)));
  float W = content_width();
  auto& hud = module().main_interface;
  std::shared_ptr<CurrencyDisplay> other;
  if (hud) {
    auto coins = std::dynamic_pointer_cast<CurrencyDisplay>(hud->item("coins_display"));
    auto diamonds = std::dynamic_pointer_cast<CurrencyDisplay>(hud->item("diamonds_display"));
    if (coins && diamonds) {
      // Both counters take the wider content, so a longer coin amount also widens the diamonds
      // bar. Until both are in the HUD, a counter uses its own width.
      W = std::max(coins->content_width(), diamonds->content_width());
      other = coins.get() == this ? diamonds : coins;
    }
  }
  // The partner is laid out again with force set, and a forced call does not call its own partner,
  // which ends the recursion after one step.
  if (other && !force) other->set_value(other->value, true);
  layout(W);
  // Comes after both layouts, so the buttons are corrected against the final widths.
  if (hud) hud->correct_ui_buttons_x();
}

CurrencyDisplayPtr new_currency_display(std::function<bool(const Json&, const NodePtr&)> callback,
                                        const std::string& currency) {
  auto c = std::make_shared<CurrencyDisplay>();
  c->currency = currency;
  c->name = currency + "_display";
  c->fields = {{"name", "button_buy"}, {"which", "coins"}, {"currency", currency}};
  // Kept: the push button this counter is built on swaps its pressed and normal looks by the children
  // "over" and "default", so those two layers carry its names; "front" is shared by both.
  auto active = pd::new_group(c.get());
  active->name = "over";
  active->isVisible = false;
  auto unactive = pd::new_group(c.get());
  unactive->name = "default";
  auto front = pd::new_group(c.get());
  front->name = "front";
  auto mid = img(unactive.get(), "ui_point_bar_middle.png", 5, 20, "bar_middle");
  // Anchored at the right edge, so set_width in layout stretches the middle to the left while its
  // right end stays at -13.
  mid->anchorX = 1;
  auto mid_a = img(active.get(), "ui_point_bar_middle_touch.png", 5, 20, "bar_middle_active");
  mid_a->anchorX = 1;
  img(unactive.get(), "ui_point_bar_right.png", 15, 20, "bar_right")->xScale = -1;
  img(active.get(), "ui_point_bar_right_touch.png", 15, 20, "bar_right_active")->xScale = -1;
  img(front.get(), "ui_point_bar_left.png", 13, 20, "bar_left")->xScale = -1;
  // Any currency other than "diamonds" gets the coins icon.
  const auto& icon = currency_icons_def().at(currency == "diamonds" ? "diamonds" : "coins");
  // This is a pointer into the icon table and not a copy, so the table entry has to outlive the
  // counter; content_width reads its spacing.
  c->currency_data = &icon;
  img(front.get(), icon.image, icon.width, icon.height, "currency_icon")->xScale = -1;
  c->amount = bm::new_bitmap_text(front.get(), "0", -16, -2, font(), 10);
  c->amount->name = "value";
  c->amount->anchorX = 1;
  c->amount->tint = {colours().amount[0], colours().amount[1], colours().amount[2], 1};
  c->on_release = std::move(callback);
  std::weak_ptr<CurrencyDisplay> weak = c;
  c->add_touch_listener([weak](const pd::TouchEvent& e) {
    auto s = weak.lock();
    return s ? s->touch(e) : false;
  });
  // A new counter starts disabled and unpressed, and its owner has to call enable(true) before it
  // can be used.
  c->enable(false);
  c->activate(false);
  // Forced, so the first layout is done without laying out a partner that may already be in the
  // HUD.
  c->set_value(0, true);
  return c;
}

}  // namespace home_lib_interface
