// The debug menu's entries that inspect and switch the running program: pet
// test tools, debug switches, counters, physics drawing, the listener dump,
// the pet and the scene's content on and off, zoom, ruler, screen overlays,
// the interface and the menu's own handle, languages, ads, updating, game
// services, the installation data and the ad events on screen.
#include <map>

#include "game/core/utils_developer.hpp"
#include "game/_tmp/cf_debug_lib.hpp"
#include "game/_tmp/fps.hpp"
#include "game/_tmp/lib_debug_helper.hpp"
#include "game/_tmp/simulated_ads.hpp"
#include "game/character/lib_character.hpp"
#include "game/core/constants.hpp"
#include "game/core/globals.hpp"
#include "game/core/languages.hpp"
#include "game/services/launch_links.hpp"
#include "game/core/record.hpp"
#include "game/core/settings.hpp"
#include "game/core/startup_globals.hpp"
#include "game/core/utils.hpp"
#include "game/home/interface/interface_module.hpp"
#include "game/lib_ads/lib_ads.hpp"
#include "game/lib_ads/lib_ads_extras.hpp"
#include "game/lib_ads/lib_ads_v2.hpp"
#include "game/promotions/crosspromo_menu.hpp"
#include "game/services/gamenetworks/lib_gamenetworks.hpp"
#include "game/services/gamenetworks/lib_gpgs_v2.hpp"
#include "game/services/lib_firebase.hpp"
#include "game/state/lib_stats.hpp"
#include "platform/device/device.hpp"
#include "platform/display/stage.hpp"
#include "platform/input/event_bus.hpp"
#include "platform/log/log.hpp"
#include "platform/native/native.hpp"
#include "platform/particles/particles.hpp"
#include "platform/physics/physics.hpp"
#include "platform/plugins/nativeutils.hpp"
#include "platform/scene/scene.hpp"

namespace cf_debug_lib {
namespace {

namespace scene = platform::scene;
namespace input = platform::input;
using Action = std::function<void(MenuButton&)>;

void invert_setting(const char* key) { settings::set(key, !settings::flag(key)); }

// Finds the current scene's game through the HasGameHandle interface. A null scene passes the
// dynamic_cast as null, so no scene, a scene without the interface and a scene without a game all
// give null; a caller that must tell them apart repeats the cast.
launch_links::GameHandle* game_handle() {
  auto* h = dynamic_cast<launch_links::HasGameHandle*>(scene::current());
  return h ? h->get_game_handle() : nullptr;
}

// --- pet and scene ------------------------------------------------------------

void speech_test() {
  // Each logged word marks a lookup that succeeded, so the log shows where the chain stopped:
  // "scene" without "game" means the scene gave no game handle.
  auto* s = scene::current();
  if (!s) return;
  debug("scene");
  auto* game = game_handle();
  if (!game) return;
  debug("game");
  auto pet = std::dynamic_pointer_cast<lib_character::Character>(game->item("cat"));
  if (!pet) return;
  debug("character");
  pet->toggle_debug_speech_menu();
}

void toggle_char() {
  auto* s = scene::current();
  auto* game = game_handle();
  if (!s || !game || !s->has_function("add_scene_char")) return;
  // The "cat" item decides the direction: missing, the call asks for `show` true; present, for
  // `show` false. No flag is kept here, so the entry follows a pet added or removed elsewhere.
  s->call("add_scene_char", {{"show", game->item("cat") == nullptr}});
}

void toggle_game() {
  auto* s = scene::current();
  // The cast asks whether this scene can hold a game, game_handle() whether it holds one now.
  // Without the first test a scene of another kind would have create() called on it, since
  // game_handle() is null there too.
  if (!s || !dynamic_cast<launch_links::HasGameHandle*>(s)) return;
  if (game_handle()) s->destroy();
  else s->create(Json::object());
}

// --- counters -------------------------------------------------------------------

void toggle_fps() {
  ModuleState& st = state();
  // Switching off needs both the flag and a live counter. If the counter was destroyed elsewhere
  // while `fps` stayed true, the press falls through and builds a new one instead of calling
  // destroy() on null.
  if (auto c = fps::PerformanceOutput::current(); st.fps && c) {
    c->destroy();
    st.fps = false;
    return;
  }
  auto c = fps::PerformanceOutput::new_();
  const auto e = utils::screen_edges();
  c->group->x = e.left + 10;
  c->group->y = e.bottom - 8;
  c->framerate->tint = {1, 0, 0, 1};
  c->group->to_front();
  st.fps = true;
}

void toggle_particles() {
  ModuleState& st = state();
  // The text pointer is the on/off state. Switching off removes the bus listener as well as the
  // text; dropping the text alone would leave a callback running at each frame.
  if (st.particlesStatusText) {
    input::bus().remove(st.particles_listener);
    st.particles_listener = 0;
    st.particlesStatusText->remove_self();
    st.particlesStatusText.reset();
    return;
  }
  const auto& m = display::stage().metrics();
  auto t = display::new_text(nullptr, "PARTICLES: 0", m.contentWidth / 4, utils::screen_edges().bottom - 8, "DejaVuSans-Bold", 8);
  t->name = "cf_debug_particles";
  t->tint = {1, 0, 0, 1};
  st.particlesStatusText = t;
  std::weak_ptr<display::Text> weak = t;
  st.particles_listener = input::bus().add("enterFrame", [weak](const Json&) {
    if (auto text = weak.lock()) text->set_text("PARTICLES: " + std::to_string(platform::particles::live_count()));
    return false;
  });
}

void listener_dump() {
  auto line = [](const std::string& s) { platform::log::notice("CF_LIB", s); };
  line(" ");
  line(std::string(58, '-'));
  // The heading is padded to the rule's width: the 11 characters of "-- RUNTIME " and 47 dashes
  // make 58.
  line("-- RUNTIME " + std::string(47, '-'));
  // A platform stand-in: the bus keeps no fields of its own, so its event names with their listener counts stand in.
  for (const auto& n : input::bus().names()) line("-- RUNTIME \t" + n + "\t" + std::to_string(input::bus().count(n)));
  line(" ");
  line("-- RUNTIME enterFrame function listeners");
  for (const auto& [id, fn] : input::bus().listeners("enterFrame"))
    line("-- RUNTIME \t" + std::to_string(id) + "\t" + fn);
  line(" ");
  // A platform stand-in: the bus holds only function listeners, so the section of table listeners stays empty.
  line("-- RUNTIME enterFrame table listeners");
  line(std::string(58, '-'));
  line(std::string(58, '-'));
  line(" ");
}

// --- screen overlays --------------------------------------------------------------

void toggle_overlay(display::NodePtr& slot, const std::function<display::NodePtr()>& make) {
  // The slot itself is the state: filled means the overlay is on. `make` runs only when the slot
  // is empty, so positions and sizes are worked out anew at each switch-on.
  if (slot) {
    slot->remove_self();
    slot.reset();
    return;
  }
  slot = make();
}

display::NodePtr outline(float cx, float cy, float w, float h, display::Color c, const std::string& name) {
  auto r = display::new_rect(nullptr, cx, cy, w, h);
  r->name = name;
  r->fill = display::Paint::none();
  r->strokeColor = c;
  r->strokeWidth = 2;
  return r;
}

// --- interface and handle -------------------------------------------------------------

display::NodePtr interface_target() {
  // Prefers the node behind `dbg_interface_handle` while it is alive and falls back to the whole
  // main interface once that weak reference has expired. Null means there is no interface, which
  // callers must allow for.
  auto& hud = home_lib_interface::module().main_interface;
  if (!hud) return nullptr;
  if (auto h = hud->dbg_interface_handle.lock()) return h;
  return hud;
}

void set_handle_visible(bool on) {
  if (auto p = slide_panel()) p->set_handle_visible(on);
}

void toggle_interface() {
  bool visible = true;
  if (auto target = interface_target()) {
    visible = !target->isVisible;
    target->isVisible = visible;
  }
  // The banner goes with the interface when that has just been hidden. The layer pointer can be
  // null, and then there is nothing to tell.
  if (!visible)
    if (auto* layer = lib_ads_v2::get()) {
      layer->hide_banner(true);
      layer->set_banner_shown(false);
    }
  show(false);
  set_handle_visible(visible);
  // cf_debug_panels::follow_interface listens for this event: a panel that follows it slides shut
  // and gives its handle the same visibility. The field must be a boolean, or that listener
  // ignores the event.
  input::bus().dispatch("dbg_event", {{"interface_visibility", visible}});
}

// --- languages ------------------------------------------------------------------------------

void step_language(int s) {
  const Json& list = languages::list();
  const int n = list.is_array() ? static_cast<int>(list.size()) : 0;
  if (n == 0) return;
  Json& ses = globals().session;
  // A session without a whole-number `language_index` counts as language 1, so with two or more
  // languages a first step forward lands on 2.
  int i = ses.is_object() && ses.contains("language_index") && ses["language_index"].is_number_integer()
              ? ses["language_index"].get<int>()
              : 1;
  // Languages are numbered from 1 to n and wrap at both ends: with 12 of them, 12 + 1 = 13 becomes
  // 1, and 1 - 1 = 0 becomes 12.
  i += s;
  if (i > n) i = 1;
  if (i < 1) i = n;
  globals().curr_lang = languages::load_texts_for(i);
  if (!ses.is_object()) ses = Json::object();
  ses["language_index"] = i;
  utils::saveSession();
  const Json* e = languages::entry(i);
  const std::string name = e && e->is_object() ? e->value("name_english", "") : "";
  debug("set language to: " + name);
  // The name label exists only while the language row is open; otherwise the cast yields null and
  // the step still takes effect.
  if (auto t = std::dynamic_pointer_cast<display::Text>(state().l_t)) t->set_text(name);
}

void toggle_languages() {
  ModuleState& st = state();
  // `l_t` stands for the whole row: its four nodes are made together and removed together, so
  // testing one is enough and the loop can use each pointer unchecked.
  if (st.l_t) {
    for (auto* n : {&st.l_t, &st.l_p, &st.l_n, &st.l_test}) {
      (*n)->remove_self();
      n->reset();
    }
    return;
  }
  const auto e = utils::screen_edges();
  const float y = e.bottom - 6;
  const display::Color yellow{1, 1, 0, 1};
  const Json* entry = languages::entry(globals().session.is_object() ? globals().session.value("language_index", 1) : 1);
  auto t = display::new_text(nullptr, entry && entry->is_object() ? entry->value("name_english", "") : "", e.right - 100,
                             y, "DejaVuSans-Bold", 8);
  t->name = "cf_debug_language";
  t->anchorX = 1;
  t->tint = yellow;
  t->add_touch_listener([](const display::TouchEvent&) { return true; });
  st.l_t = t;
  // Captures the layout by reference, which holds because it is called only while this function
  // runs. The touch listener lives longer, so it copies `step`. Acting on "began" alone makes one
  // press one step.
  auto arrow = [&](float x, int step, const char* name) {
    auto r = display::new_rounded_rect(nullptr, x, y, 20, 10, 5);
    r->name = name;
    r->fill = display::Paint::solid(yellow);
    r->add_touch_listener([step](const display::TouchEvent& ev) {
      if (ev.phase == "began") step_language(step);
      return true;
    });
    return r;
  };
  st.l_p = arrow(e.right - 75, -1, "cf_debug_language_prev");
  st.l_n = arrow(e.right - 50, 1, "cf_debug_language_next");
  auto q = display::new_text(nullptr, " ? ", e.right - 25, y, "DejaVuSans-Bold", 8);
  q->name = "cf_debug_font_test";
  q->tint = yellow;
  q->add_touch_listener([](const display::TouchEvent& ev) {
    if (ev.phase == "began") scene::show_overlay("_tmp.scene_font_test");
    return true;
  });
  st.l_test = q;
}

// --- services ---------------------------------------------------------------------------------

void firebase_data() {
  const std::string address = settings::text("debug_report_email");
  if (address.empty()) {
    debug("Firebase data: no address in the setting debug_report_email");
    return;
  }
  lib_firebase::send_installation_data_to_email(address);
}

void toggle_ad_events(MenuButton& b) {
  ModuleState& st = state();
  st.osd_ad_events_enabled = !st.osd_ad_events_enabled;
  b.set_label(st.osd_ad_events_enabled ? "Disable Ad Events" : "Enable Ad Events");
  // Old listeners go first in either direction, so switching on cannot register an event twice,
  // and switching off needs nothing more.
  for (auto id : st.ad_event_listeners) input::bus().remove(id);
  st.ad_event_listeners.clear();
  if (!st.osd_ad_events_enabled) return;
  for (const char* name : {"interstitial_event", "video_event", "banner_event"})
    st.ad_event_listeners.push_back(input::bus().add(name, [](const Json& e) {
      osd_display_event(e);
      return false;
    }));
}

}  // namespace

// Finds what a menu entry does by its name. The table is static and built at the first call; its
// lambdas capture nothing, so what must last between presses is kept outside them, as in
// ModuleState, the settings or the scene. An unknown name gives an empty Action, which throws
// std::bad_function_call when called, so the caller must test it.
Action tool_action(const std::string& name) {
  static const std::map<std::string, Action> actions = {
      {"scene_character_test",
       [](MenuButton&) {
         if (scene::current_name() != "_tmp.scene_character_test") {
           scene::goto_scene("_tmp.scene_character_test");
           if (auto& hud = home_lib_interface::module().main_interface) hud->isVisible = false;
         }
         show(false);
       }},
      {"toggle_speech_test",
       [](MenuButton&) {
         speech_test();
         show(false);
       }},
      {"mood_override_osd", [](MenuButton&) { invert_setting("debug_mood_override"); }},
      {"fps", [](MenuButton&) { toggle_fps(); }},
      {"scene_debug_ui",
       [](MenuButton&) {
         auto* s = scene::current();
         if (!s || !s->has_function("debug_ui")) return;
         // The flag is kept in the scene's own fields, not in ModuleState, so each scene has its
         // own state, and one without the flag starts by switching on.
         const bool on = !(s->fields.value("scene_debug_ui_loaded", false));
         s->fields["scene_debug_ui_loaded"] = on;
         s->call("debug_ui", on);
       }},
      {"debug_mode",
       [](MenuButton&) {
         invert_setting("debug");
         // Read back after the inversion, so that the log's switch takes the new value and not the
         // old one.
         platform::log::set_print_debug(settings::flag("debug"));
       }},
      {"debug_osd", [](MenuButton&) { invert_setting("debug_osd"); }},
      {"db_saving", [](MenuButton&) { lib_stats::store().debug_save_disabled = !lib_stats::store().debug_save_disabled; }},
      {"draw_mode",
       [](MenuButton&) {
         ModuleState& st = state();
         // Any mode but "hybrid" leads to "hybrid", so an unset mode goes there at the first press
         // and to "normal" at the second.
         st.draw_mode = st.draw_mode == "hybrid" ? "normal" : "hybrid";
         platform::physics::world().set_draw_mode(st.draw_mode);
       }},
      {"particles_cnt", [](MenuButton&) { toggle_particles(); }},
      {"enter_frame", [](MenuButton&) { listener_dump(); }},
      {"toggle_char", [](MenuButton&) { toggle_char(); }},
      {"toggle_game", [](MenuButton&) { toggle_game(); }},
      {"toggle_zoom",
       [](MenuButton&) {
         const Json* v = constants::get("debug_scaling");
         // A constant that is missing or not a boolean counts as off, so the press switches the
         // scaling on.
         constants::set_debug_scaling(!(v && v->is_boolean() && v->get<bool>()));
       }},
      {"ruller", [](MenuButton&) { lib_debug_helper::new_ruller(); }},
      {"toggle_safe_zone",
       [](MenuButton&) {
         toggle_overlay(state().safe_zone, [] {
           const auto& m = display::stage().metrics();
           // The edges come from the screen origin and the insets and are then turned into the
           // centre and size outline() takes. With origin x -20, a width of 360 and insets of 10
           // left and right: l = -10, w = 340, and the centre is -10 + 170 = 160.
           const float l = m.screenOriginX + m.safe.left, t = m.screenOriginY + m.safe.top;
           const float w = m.actualContentWidth - m.safe.left - m.safe.right;
           const float h = m.actualContentHeight - m.safe.top - m.safe.bottom;
           return outline(l + w / 2, t + h / 2, w, h, {1, 0, 0, 1}, "cf_debug_safe_zone");
         });
       }},
      {"toggle_soft_button",
       [](MenuButton&) {
         toggle_overlay(state().soft_button, [] {
           const auto e = utils::screen_edges();
           auto r = display::new_rounded_rect(nullptr, e.cx, e.bottom - 10, 180, 5, 2);
           r->name = "cf_debug_soft_button";
           r->fill = display::Paint::solid({0, 0, 0, 0.5f});
           r->strokeColor = {0, 0, 0, 1};
           r->strokeWidth = 2;
           return display::NodePtr(r);
         });
       }},
      {"toggle_safe_area",
       [](MenuButton&) {
         toggle_overlay(state().safe_area, [] {
           // The frame starts at 0, 0: a centre of 240, 160 with a size of 480 by 320 covers x 0
           // to 480 and y 0 to 320. Portrait, the default, swaps the two axes.
           if (settings::text("orientation", "portrait") == "landscape")
             return outline(240, 160, 480, 320, {0, 1, 0, 1}, "cf_debug_safe_area");
           return outline(160, 240, 320, 480, {0, 1, 0, 1}, "cf_debug_safe_area");
         });
       }},
      {"toggle_interface", [](MenuButton&) { toggle_interface(); }},
      {"hide_debug_fish",
       [](MenuButton& b) {
         auto p = slide_panel();
         const bool visible = !(p && p->handle_visible());
         set_handle_visible(visible);
         show(false);
         b.set_label(visible ? "Hide debug fish" : "Show debug fish");
       }},
      {"languages", [](MenuButton&) { toggle_languages(); }},
      {"load_simulated_ads",
       [](MenuButton& b) {
         simulated_ads::load_simulated_ads(true, !simulated_ads::simulated_ads_loaded());
         b.set_label(simulated_ads::simulated_ads_loaded() ? "Unload sim ads" : "Load sim ads");
       }},
      {"toggle_ads",
       [](MenuButton& b) {
         // A snapshot held in `ads_off_saved` means the ads are forced off, so its presence gives
         // the direction, and the label read afterwards names the state now in force.
         set_ads_off(!state().ads_off_saved);
         b.set_label(state().ads_off_saved ? "Ads OFF" : "Ads ON");
       }},
      {"toggle_updating",
       [](MenuButton&) {
         if (globals().utils.set_updating_disabled)
           globals().utils.set_updating_disabled(!startup_globals().updating_disabled);
       }},
      {"crosspromo_http",
       [](MenuButton&) {
         crosspromo_menu::set_network_mode(false);
         crosspromo_menu::askForDownload(0);
       }},
      {"crosspromo_https",
       [](MenuButton&) {
         crosspromo_menu::set_network_mode(true);
         crosspromo_menu::askForDownload(0);
       }},
      {"gpgs_snapshots_load",
       [](MenuButton&) {
         if (state().gpgs_platform && startup_globals().gamenetworks) lib_gpgs_v2::load().load_snapshots(true);
       }},
      {"gpgs_snapshots_dialog",
       [](MenuButton&) {
         if (state().gpgs_platform && startup_globals().gamenetworks)
           lib_gpgs_v2::load().show_snapshots_dialog("");
       }},
      {"gpgs_achievement",
       [](MenuButton&) {
         if (state().gpgs_platform && startup_globals().gamenetworks && lib_gamenetworks::loaded())
           lib_gamenetworks::increment_achievement("achievement_mouse_hunter", 1);
       }},
      {"firebase_data", [](MenuButton&) { firebase_data(); }},
      {"osd_ad_events", [](MenuButton& b) { toggle_ad_events(b); }},
      {"request_idfa",
       [](MenuButton&) {
         if (platform::device::is_simulator() || !settings::flag("kestroEnterprise")) return;
         platform::plugins::nativeutils().SetDebugMode(settings::flag("debug"));
         // A platform stand-in: the native utilities here offer no request_idfa_permission, so there is no prompt to call.
         debug("request_idfa_permission: the native utilities have no prompt here");
       }},
  };
  auto it = actions.find(name);
  return it == actions.end() ? Action{} : it->second;
}

// Forces the ads off or puts back what was there before. The snapshot in `ads_off_saved` is the
// state: the first call with true takes it and the next call with false uses it up, so repeated
// calls in either direction do not lose the original values.
void set_ads_off(bool off) {
  ModuleState& st = state();
  auto* layer = lib_ads_v2::get();
  Json& ses = globals().session;
  if (!ses.is_object()) ses = Json::object();
  if (off) {
    // A second call with true must not take a new snapshot: it would store the forced values, such
    // as showAds = false, and the restore would then leave the ads off.
    if (!st.ads_off_saved) {
      Json saved = Json::object();
      for (const char* k : {"showAds", "force_show_rewarded", "banners_disabled", "rewarded_videos_disabled"})
        saved[k] = settings::get(k) ? *settings::get(k) : Json();
      saved["show_video"] = ses.contains("show_video") ? ses["show_video"] : Json();
      if (layer) saved["interstitials_disabled"] = layer->interstitials_disabled;
      st.ads_off_saved = saved;
    }
    if (layer) {
      layer->hide_banner(true);
      layer->hide_panel();
      layer->is_banner_shown = false;
    }
    utils::removeSimulateAds();
    settings::set("showAds", false);
    settings::set("force_show_rewarded", false);
    settings::set("banners_disabled", true);
    settings::set("rewarded_videos_disabled", true);
    ses["show_video"] = false;
    if (layer) {
      // The refresh comes after the settings are written, and the layer's own
      // `interstitials_disabled` is set after the refresh; the restoring branch keeps the same
      // order.
      layer->refresh_mirtal_settings();
      layer->interstitials_disabled = true;
    }
    if (!st.banner_flag_locked) {
      st.banner_flag_locked = true;
      if (layer) {
        layer->is_banner_shown = false;
        layer->banner_flag_pinned = true;
      }
    }
  } else if (st.ads_off_saved) {
    // Copied out first because reset() destroys the stored snapshot. With that empty, the next
    // call with true takes a fresh one.
    const Json saved = *st.ads_off_saved;
    st.ads_off_saved.reset();
    for (const char* k : {"showAds", "force_show_rewarded", "banners_disabled", "rewarded_videos_disabled"}) {
      // Null in the snapshot records that the setting had no value, so its key is erased instead
      // of being set to null.
      if (saved[k].is_null()) globals().mirtal_settings.erase(k);
      else settings::set(k, saved[k]);
    }
    if (saved["show_video"].is_null()) ses.erase("show_video");
    else ses["show_video"] = saved["show_video"];
    if (layer) {
      layer->refresh_mirtal_settings();
      // The key is absent when there was no layer at the time of the snapshot. `saved` is const,
      // and [] with a missing key on a const Json is undefined, so contains() comes first.
      if (saved.contains("interstitials_disabled")) layer->interstitials_disabled = saved["interstitials_disabled"] == true;
    }
    if (st.banner_flag_locked) {
      st.banner_flag_locked = false;
      if (layer) {
        layer->banner_flag_pinned = false;
        layer->is_banner_shown = false;
      }
    }
    auto target = interface_target();
    // The banner is asked for when the interface is visible or there is none; while
    // toggle_interface() keeps it hidden, the banner stays away too.
    if ((!target || target->isVisible) && lib_banners_logic::loaded()) lib_banners_logic::check_show_banner("show", "did");
  } else {
    debug("set_ads_off(false): ads were not forced off, nothing to restore");
  }
  // Sent on every path, also after a call that found nothing to restore.
  input::bus().dispatch("rewarded_video_event", {{"action", "preload"}});
}

}  // namespace cf_debug_lib
