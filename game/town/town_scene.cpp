#include "game/town/town_scene.hpp"

#include "game/town/dont_disturb.hpp"
#include "game/town/dialog_garden.hpp"
#include "game/town/garden.hpp"
#include "game/town/town_moving_places.hpp"
#include "game/town/town_edit.hpp"
#include "game/town/town_particles.hpp"
#include "game/town/town_places.hpp"
#include "game/town/town_sky.hpp"
#include "game/core/constants.hpp"
#include "game/kit/kit.hpp"
#include "game/state/stats_callbacks.hpp"
#include "platform/anim/timers.hpp"
#include "platform/anim/transitions.hpp"
#include "platform/audio/audio.hpp"
#include "game/town/town_tween.hpp"
#include "game/display/lib_object.hpp"

#include "game/character/lib_character.hpp"
#include "game/audio/sounds.hpp"
#include "game/core/utils.hpp"
#include "game/ui/home_lib_interface.hpp"
#include "game/home/interface/interface_module.hpp"
#include "platform/input/event_bus.hpp"
#include "game/state/lib_stats.hpp"
#include "platform/display/shapes.hpp"
#include "platform/display/stage.hpp"
#include "platform/log/log.hpp"

namespace home_zorarerar {

namespace pd = platform::display;
namespace scene = platform::scene;

namespace {
TownScene* g_current = nullptr;
}

TownScene* TownScene::current() { return g_current; }

bool TownScene::in_boat() const { return pet && pet->current_state == "boat"; }

void TownScene::enable(bool on) {
  enabled = on;
  if (world) world->enable_world(on);
  if (sun_moon) sun_moon->enable(on && !home_lib_interface::flags().shop_mode);
  if (boat) boat->enable(on);
}

NodePtr TownHandle::item(const std::string& name) { return world_item(name); }
NodePtr TownHandle::view() { return scene_.world; }
bool TownHandle::has_world() const { return scene_.world != nullptr; }
std::optional<double> TownHandle::get_map_position(const std::string& place) {
  if (!scene_.world) return std::nullopt;
  auto at = scene_.world->get_map_position(place);
  return at ? std::optional<double>(*at) : std::nullopt;
}
NodePtr TownHandle::world_item(const std::string& name) {
  if (!scene_.world) return nullptr;
  auto it = scene_.world->items.find(name);
  return it == scene_.world->items.end() ? nullptr : it->second;
}

namespace {

// The follow-up of a clip the pet plays in the boat: its next idle at sea.
Json boat_idle_after() {
  return stats_callbacks::hold([](const Json&) {
    // Mended: a clip that ends after the pet left the boat chooses no boat idle.
    if (auto* t = TownScene::current(); t && t->in_boat()) t->select_boat_action();
  });
}

}  // namespace

TownScene::TownScene() {
  functions["edit"] = [this](const Json& a) {
    edit(a == true || (a.is_object() && a.value("on", false)));
    return Json();
  };
  // A speech bubble or a hint names the place the map turns to.
  functions["on_bbl_speech"] = [this](const Json& a) {
    if (!a.is_object() || !a.contains("pos") || a["pos"].is_null() || !world) return Json(false);
    open_at(a["pos"]);
    return Json(true);
  };
  functions["add_scene_char"] = [this](const Json& a) {
    const bool show = a == true || (a.is_object() && a.value("show", false));
    add_scene_char(show, a.is_object() && a.value("instant", false));
    return Json();
  };
  functions["snow_spots_edit"] = [](const Json& a) {
    toggle_snow_spots_edit(a == true || (a.is_object() && a.value("on", false)));
    return Json();
  };
  functions["on_start_shop_mode"] = [this](const Json&) {
    on_start_shop_mode();
    return Json();
  };
  functions["on_end_shop_mode"] = [this](const Json&) {
    on_end_shop_mode();
    return Json();
  };
  functions["set_cooked_food"] = [this](const Json& a) {
    set_cooked_food(a == true || (a.is_object() && a.value("success", false)));
    return Json();
  };
  // The back key counts only while the town is shown; one the interface did
  // not use leaves it ignored until the town is shown again.
  functions["onBackButtonPressed"] = [this](const Json&) {
    if (!is_loaded) return Json(false);
    is_loaded = false;
    is_loaded = home_lib_interface::onBackButtonPressed();
    return Json(is_loaded);
  };
  functions["set_map_position"] = [this](const Json& a) {
    return Json(world ? world->set_map_position(a.is_object() && a.contains("pos") ? a["pos"] : a) : false);
  };
  functions["closest_object"] = [this](const Json&) {
    auto c = world ? world->closest_object() : std::nullopt;
    return c ? Json(*c) : Json();
  };
}

void TownScene::create(const Json& params) {
  g_current = this;
  destroy_town_particles();
  // A new visit: nothing is on its way into a minigame.
  home_lib_interface::flags().going_to_minigame = false;
  const auto& m = pd::stage().metrics();
  sky = pd::new_image(view.get(), "images/zorarerar/nature/w_bg_1.png", m.actualContentWidth, 360);
  sky->name = "sky";
  sky->x = m.contentWidth / 2;
  sky->y = m.contentHeight / 2;
  sky_night = new_night_sky(view.get());
  world = World::create();
  hold_in_town_clip(*view, world);
  // Mended: top right below the HUD's counters, not 20 right of and 70 above the centre, where the
  // house at the map's top hid it and took its taps. In the world's sky over its clouds (behind the
  // whole world they covered it), under the land and the pet carried over it.
  {
    auto sky_layer = world->layers["sky_front"];
    const auto at = sky_layer->content_to_local(m.contentWidth - 60, 92);
    sun_moon = new_sun_moon(at.x, at.y, sky_layer.get());
  }
  init_town_particles();
  weather = new_weather_layer(view.get(), world);
  weather->shop_mode = [] { return home_lib_interface::flags().shop_mode; };
  // A touched flyer: a pet at sea stops fishing and goes on with its boat idles.
  world->flyer_reaction = [this](const std::string& action) {
    Json ev = {{"name", "stats_update"}, {"action", action}};
    if (in_boat()) {
      if (boat && boat->fishing) boat->fish(false);
      ev["action"] = action + "_boat";
      ev["anim_callback"] = boat_idle_after();
    }
    lib_stats::dispatchEvent(ev);
  };
  // The night gradient over the world, off by day and on at night, in a
  // layer whose alpha is the darkness of the place in view: the darkness
  // seen is the product of both.
  darkness_layer = pd::new_group(view.get());
  darkness_layer->name = "darkness_layer";
  {
    auto d = pd::new_rect(darkness_layer.get(), m.contentWidth / 2, m.contentHeight / 2, m.actualContentWidth,
                          m.actualContentHeight);
    d->fill.type = pd::Paint::Type::Gradient;
    d->fill.color = {0, 0, 0, 0.1f};
    d->fill.color2 = {0, 0, 0, static_cast<float>(constants::number("darkness_alpha", 0.6))};
    d->fill.direction = "down";
    d->blend = pd::BlendMode::Multiply;
    d->alpha = 0;
    d->name = "darkness";
    darkness = d;
  }
  // Over the world and its darkness: the pet's speech bubbles and the
  // developer's snow-pile editor.
  interface_layer = pd::new_group(view.get());
  interface_layer->name = "interface";
  // The place darkness follows the turning map; day and night stay as they are.
  world->on_darkness = [this](float v) {
    if (darkness_layer) darkness_layer->alpha = v;
  };
  sun_moon->set_darkness = [this](bool night) { set_darkness(night); };
  sun_moon->shop_mode = [] { return home_lib_interface::flags().shop_mode; };
  sun_moon->on_tap = [this] {
    if (!world || !pet) return;
    if (in_boat()) {
      // At sea the pet looks up from its boat and goes on with its boat idles.
      if (boat && boat->fishing) boat->fish(false);
      platform::input::bus().dispatch("stats_update",
                                      {{"action", "change_daytime_boat"},
                                       {"anim_callback", boat_idle_after()}});
      return;
    }
    world->spin(std::nullopt);
    platform::input::bus().dispatch("stats_update", {{"action", "change_daytime"}});
  };
  const bool at_night = lib_stats::get_game_data("night") == 1;
  sun_moon->change(at_night ? "moon" : "sun");
  set_darkness(at_night, true);
  std::weak_ptr<World> weak = world;
  sky->add_touch_listener([weak](const pd::TouchEvent& e) {
    if (auto w = weak.lock()) return w->touch(e);
    return false;
  });

  // Removed in destroy() and by the destructor, so `this` outlives it.
  frame_listener_ = platform::input::bus().add("enterFrame", [this](const Json&) {
    carry_step();
    if (world) world->ambient_sound(!home_lib_interface::flags().shop_mode);
    if (weather) {
      if (weather->weather == "rain" || weather->weather == "snow") weather->update_weather_scroll();
      else weather->weather_world_zero.reset();
    }
    return false;
  });
  auto& st = lib_stats::store();
  st.minigame_return_scene = nullptr;
  // Back from a place with music of its own: the radio plays again.
  if (st.reset_music)
    if (auto* s = sounds::manager()) s->startRadioMusic(true);
  st.reset_music = false;
  lib_stats::start_updating(true);
  lib_stats::set_game_data("room", kSceneName);
  if (params.is_object() && params.contains("pos")) world->set_map_position(params["pos"]);
  // No pet in the town while a friend is visited, in shop mode or while it
  // sleeps at home. Arriving at sea, the boat slides in with the scene change.
  add_scene_char(!st.friend_mode && !home_lib_interface::flags().shop_mode &&
                     lib_stats::get_game_data("cat_sleeping", true) != 1,
                 false);
  if (home_zorarerar::snow_spots_edit() || platform::scene::variable("snow_spots_edit") == true) snow_spots_edit(true);
}

void TownScene::snow_spots_edit(bool on) {
  if (!world) return;
  if (snow_edit) {
    snow_edit->destroy();
    snow_edit.reset();
  }
  if (on) {
    home_lib_snow_edit::EditorParams ep;
    ep.parent = interface_layer ? interface_layer.get() : view.get();
    ep.world = world;
    ep.code_list = snow_pos_def();
    ep.radius = world_radius;
    ep.core_x = pd::stage().metrics().contentWidth / 2;
    ep.core_y = world_radius + 200;
    ep.base_offset = weather_spot_offset;
    snow_edit = home_lib_snow_edit::new_editor(std::move(ep));
  } else {
    world->set_snow_spots(snow_pos_def());
  }
}

void toggle_snow_spots_edit(bool on) {
  home_zorarerar::snow_spots_edit() = on;
  platform::scene::set_variable("snow_spots_edit", on);
  platform::input::bus().dispatch("weather_event",
                                  {{"action", "weather_changed"}, {"weather", home_lib_interface::get_weather()}});
  if (auto* t = TownScene::current()) t->snow_spots_edit(on);
}

void TownScene::add_scene_char(bool show, bool instant) {
  auto& st = lib_stats::store();
  // The tutorial keeps a pet it has. Mended: a town opened straight from a
  // fresh game (the developer's --scene, a deep link) showed no pet at all.
  if (st.tutorial_mode && pet) return;
  if (!world) return;
  if (boat) put_cat_in_boat(false, true);
  if (pet) pet->destroy();
  pet.reset();
  world->pet.reset();
  st.random_animations = nullptr;
  if (!show) return;
  lib_character::Params pp;
  pp.pickup_callback = [this] { return on_pickup(); };
  pp.animation_file = "outside";
  pp.speech_group = interface_layer;
  // A dirty pet stays dirty on its walk.
  pp.is_dirty = lib_stats::get_game_data("is_dirty") == true;
  pet = lib_character::new_character(pp);
  if (!pet) return;
  world->layers["character"]->insert(pet);
  pet->x = core_x();
  pet->y = rest_y_ = pd::stage().metrics().contentHeight / 2 + 120;
  pet->xScale = pet->yScale = char_scale;
  pet->original_x = pet->x;
  pet->original_y = pet->y;
  pet->current_state = "floor";
  pet->set_move_limits(spin_left_x() - 1, spin_right_x() + 1);
  world->pet = pet;
  pet->touch_override = [this](const Json& e) { return character_touch(e); };
  pet->on_turn = [this] {
    if (boat) boat->fix_fishing();
  };
  pet->new_position_callback = [this] { new_position(); };
  pet->get_random_walk_borders = [this] { return random_walk_borders(); };
  // Mended: no get_y callback; the boat (boat_in) seats the pet level at its drop height, so its fall ends in the boat without a jump.
  world->new_position_callback = [this] { new_position(); };
  world->boat_speed = [this](float s) {
    if (boat) boat->start(s);
  };
  // The idle after sailing says nothing: the pet has just been moving.
  world->boat_idle = [this] { select_boat_action(true); };
  // Any fishing ends and the boat idle is chosen first; a refusal then replaces that idle, straight on the bus
  // (the need gate would answer a sick pet with the land's head shake).
  world->boat_touched = [this](bool allowed) {
    if (boat && boat->fishing) boat->fish(false);
    else select_boat_action();
    if (allowed) return;
    if (pet) pet->mute();
    platform::input::bus().dispatch("stats_update",
                                    {{"action", "deny_action_boat"}, {"anim_callback", boat_idle_after()}});
  };
  world->calc_char_offset();
  new_position();
  // A pet that arrives on the water sits in the boat.
  if (!world->can_walk(world->char_position())) put_cat_in_boat(true, instant);
  // Mended: a pet out in the town is awake; the night would mark it asleep in its bed while it walks the map.
  cat_was_sleeping = false;
}

bool TownScene::character_touch(const Json& e) {
  const std::string phase = e.value("phase", "");
  if (phase == "began") {
    boat_touch_y_ = e.value("y", 0.f);
    over_sea_ = false;
    if (pet) pet->clear_particles("E_HEARTS");
    if (pet && world && pet->current_state == "floor") world->spin(std::nullopt);
  }
  // The pet in the boat is lifted like one standing: the boat stays behind.
  // Mended: the pull counts upwards only, the rise the pet's own lift takes; a sideways pull left it standing on the sea.
  if (pet && pet->current_state == "boat" && phase == "moved" && boat_touch_y_ - e.value("y", 0.f) > 10)
    pet->current_state = "floor";
  return false;
}

Json TownScene::random_walk_borders() {
  if (!world || !pet) return Json();
  const auto& m = pd::stage().metrics();
  const float left = m.screenOriginX, right = m.screenOriginX + m.actualContentWidth;
  Json out = {{"min", left}, {"max", right}};
  world->calc_char_offset();
  if (!world->can_walk(world->char_position())) return Json();
  world->fix_flowers_layout(true);
  // A shore in view: x on the planet's rim, in screen coordinates.
  auto shore_x = [this](float angle) -> std::optional<float> {
    auto a = window_angle(world->world_zero, angle, world->world_size);
    if (!a) return std::nullopt;
    const float lx = core_x() + world_radius * std::cos((*a - 90) * 3.14159265f / 180);
    return world->local_to_content(lx, core_y()).x;
  };
  for (const auto& s : world->no_walk_sections) {
    if (auto x = shore_x(s.start); x && *x >= left && *x < right) out["max"] = *x;
    if (auto x = shore_x(s.finish); x && *x > left && *x < right) out["min"] = *x;
  }
  return out;
}

void TownScene::new_position() {
  if (!world || !pet) return;
  auto near = world->closest_object();
  if (!near) return;
  auto it = world->items.find(*near);
  const Json tag = it != world->items.end() && it->second ? it->second->fields.value("tag", Json()) : Json();
  auto& ra = lib_stats::store().random_animations;
  // The pet's idle follows the place it stands by.
  if (tag == "farming" && world->can_plant()) ra = {{"probability", 50}, {"name", "gardening"}};
  else if (tag == "basketball") ra = {{"probability", 50}, {"name", "basketball_trick"}};
  else if (tag == "football") ra = {{"probability", 50}, {"name", "football_trick"}};
  else ra = nullptr;
}

void TownScene::on_start_shop_mode() {
  if (world) {
    world->spin(std::nullopt);
    world->ambient_sound(false);
    // The statue's fountain goes quiet.
    if (auto it = world->items.find("statue"); it != world->items.end() && it->second) quiet_statue(*it->second);
  }
  if (weather) weather->weather_sound(false);
}

void TownScene::on_end_shop_mode() {
  if (weather) weather->weather_sound(true);
  if (sun_moon) sun_moon->enable(enabled);
}

void TownScene::set_cooked_food(bool done) {
  // The grill opens over a town that stays enabled; a meal not cooked changes nothing here.
  if (!done || !world) return;
  // The grill's scene wrote grill_food_cooked at its last press; the town
  // only shows the meal.
  world->show_grill_food();
  platform::input::bus().dispatch("stats_update", {{"action", "finish_cooking"}});
}

void TownScene::edit(bool on) {
  if (!world) return;
  if (on) {
    world->spin(std::nullopt);
    world->load_map(0.f);
  }
  world->enable_world(!on);
  edit_places(*world, on);
  if (boat) put_cat_in_boat(false, true);
  if (pet && pet->current_state == "boat") pet->current_state = "floor";
  if (sun_moon) sun_moon->enable(!on);
  if (darkness_layer) darkness_layer->isVisible = !on;
}

void TownScene::set_darkness(bool night, bool instant) {
  if (!world) return;
  auto& tr = platform::anim::transitions();
  tr.cancel_tag("set_darkness");
  tr.cancel_tag("set_bg");
  if (darkness_layer) darkness_layer->alpha = world->darkness_value;
  const float to = night ? 1.f : 0.f;
  for (const auto& [node, tag] : {std::pair{darkness, "set_darkness"}, std::pair{sky_night, "set_bg"}}) {
    if (!node) continue;
    if (instant) {
      node->alpha = to;
      continue;
    }
    auto t = tween(1000, night ? "inQuad" : "outSine", {{"alpha", to}});
    t.tag = tag;
    tr.to(node, t);
  }
  world->paint_hills(night, instant);
  world->change_daylight(night, instant);
  if (weather) {
    weather->is_dark = night;
    // The rain veil goes at night and comes back by day.
    weather->set_rain_darkness(weather->weather != "normal", instant, 1000);
  }
  platform::input::bus().dispatch("change_daytime", {{"mode", night ? "night" : "day"}});
  sleep_check(night, cat_was_sleeping);
}

void sleep_check(bool night, bool& cat_was_sleeping) {
  if (night) {
    if (!cat_was_sleeping) return;
    lib_stats::set_game_data("cat_sleeping", 1, true);
    lib_stats::set_game_data("in_bed", 1, true);
    lib_stats::set_update_timer_data("sleep");
    cat_was_sleeping = false;
    return;
  }
  if (lib_stats::get_game_data("cat_sleeping", true) != 1) return;
  const Json cover = lib_stats::get_game_data("bedroom_window_cover");
  const double closed = cover.is_number() ? cover.get<double>() / 54 : 0;
  if (closed >= constants::number("sleep_darkness", 0.75) && lib_stats::get_game_data("bedroom_lamp_on") != 1) return;
  lib_stats::set_game_data("cat_sleeping", 0, true);
  lib_stats::set_game_data("in_bed", 0, true);
  lib_stats::set_update_timer_data("default");
  cat_was_sleeping = true;
}

void TownScene::select_boat_action(bool no_speech) {
  // The pet's most pressing need shows in its idle at sea and in what it says next.
  Json ev = {{"action", "idle_boat"}};
  if (!lib_stats::health_priority().is_null()) {
    ev["action"] = lib_stats::mood_override("health") ? "idle_boat" : "idle_boat_sick";
    ev["speech_next"] = "hospital";
  } else if (lib_stats::wc_priority()) {
    ev["action"] = lib_stats::mood_override("wc") ? "idle_boat" : "idle_boat_wc";
    ev["speech_next"] = "toilet";
  } else if (lib_stats::food_priority()) {
    ev["action"] = lib_stats::mood_override("food") ? "idle_boat" : "idle_boat_hungry";
    ev["speech_next"] = "eat";
  } else {
    // The pet chooses again after each idle clip.
    ev["anim_callback"] = boat_idle_after();
    // A sleepy pet only ever speaks of sleep; a bored one that is not sleepy, of play.
    if (!no_speech) {
      if (lib_stats::sleep_priority()) {
        if (kit::random_int(1, 100) <= 30) ev["speech"] = "sleep";
      } else if (lib_stats::play_priority() && kit::random_int(1, 100) <= 20) {
        ev["speech"] = "play";
      }
    }
  }
  platform::input::bus().dispatch("stats_update", ev);
}

Json TownScene::on_pickup() {
  if (!pet || !world) return Json();
  // Carried over every place, in the drag layer; let go, back among them,
  // with the flowers sorted round it.
  auto into = [this](const std::string& layer) {
    auto l = world->layers[layer];
    if (!l || pet->parent() == l.get()) return;
    const auto c = pet->parent() ? pet->parent()->local_to_content(pet->x, pet->y) : pd::Vec2{pet->x, pet->y};
    const auto at = l->content_to_local(c.x, c.y);
    l->insert(pet);
    pet->x = at.x;
    pet->y = at.y;
  };
  if (pet->current_state == "air") into("drag");
  else if (pet->current_state == "floor") {
    into("character");
    world->fix_flowers_layout();
  }
  if (pet->current_state != "floor") {
    // Lifted: out of the boat while carried, into the drag layer. The lift
    // took the pet's height as its rest height; in the town that is always
    // the top of the planet, also when the pet sat sunk in the boat.
    pet->original_y = rest_y_;
    if (boat && boat->isVisible) put_cat_in_boat(false);
    world->spin(std::nullopt);
    return Json();
  }
  // Let go: the world stops and the flight's whoosh fades, also when the
  // pet was let go beyond a border while the world still turned.
  carry_spin_ = 0;
  world->spin(std::nullopt);
  drag_sound(false, true);
  world->calc_char_offset();
  if (world->can_walk(world->char_position())) return Json();
  put_cat_in_boat(true);
  // It sits down in the boat once its own fall has ended.
  pet_falling_ = true;
  return Json{{"drop_y", pet->original_y + kBoatSink}, {"drop_callback", stats_callbacks::hold([](const Json&) {
                if (auto* t = TownScene::current()) {
                  t->pet_falling_ = false;
                  t->seat_pet();
                }
              })}};
}

void TownScene::seat_pet() {
  if (!pet || !boat || pet->current_state != "boat" || !boat_arrived_ || pet_falling_) return;
  auto layer = boat->find("character");
  if (!layer || pet->parent() == layer.get()) return;
  platform::anim::transitions().cancel_tag("boat_cat");
  // In the boat's own layer the hull hides the pet's legs, and the pet rocks and tilts with it.
  layer->insert(pet);
  pet->x = 0;
  pet->y = -kBoatSink;
}

void TownScene::unseat_pet() {
  if (!pet || !boat || !world) return;
  auto layer = boat->find("character");
  auto land = world->layers["character"];
  if (!layer || !land || pet->parent() != layer.get()) return;
  const auto c = layer->local_to_content(pet->x, pet->y);
  const auto at = land->content_to_local(c.x, c.y);
  land->insert(pet);
  pet->x = at.x;
  pet->y = at.y;
}

float TownScene::boat_side_x() const {
  const auto& m = pd::stage().metrics();
  float from_start = 0, from_finish = 1;
  if (world && !world->no_walk_sections.empty()) {
    const float p = world->char_position();
    from_start = std::fabs(p - world->no_walk_sections.front().start);
    from_finish = std::fabs(world->no_walk_sections.front().finish - p);
  }
  return from_start < from_finish ? m.screenOriginX + m.actualContentWidth + kBoatWidth : m.screenOriginX - kBoatWidth;
}

void TownScene::put_cat_in_boat(bool into, bool instant) {
  if (into) boat_in(instant);
  else boat_out(instant);
}

void TownScene::boat_in(bool instant) {
  if (!pet || !world) return;
  if (!boat) {
    boat = new_boat(world->layers["character"].get());
    boat->world = world;
    boat->pet = pet;
    boat->select_boat_action = [this] { select_boat_action(); };
    boat->enable(enabled);
    world->layers["character"]->insert(0, boat);
  }
  auto& tr = platform::anim::transitions();
  tr.cancel_tag("boat");
  tr.cancel_tag("boat_cat");
  unseat_pet();
  boat_arrived_ = pet_falling_ = false;
  const double time = instant ? 0 : kBoatSlideMs;
  boat->rock(false);
  pet->current_state = "boat";
  boat->isVisible = true;
  boat->x = instant ? pet->x : boat_side_x();
  // The pet sits 5 above the boat's origin.
  // Mended: level at the pet's drop height, not on the sea's curve, so the pet's own fall ends in the boat without a jump.
  boat->y = pet->original_y + kBoatSink + 5;
  if (auto* m = sounds::manager()) m->play_sound("boat_in");
  // Mended: let go near the screen's edge, the pet is drawn in with its boat; the hull and rod had hung off the screen.
  float settle_x = pet->x;
  if (!instant && pet->parent()) {
    const auto& m = pd::stage().metrics();
    const auto c = pet->parent()->local_to_content(pet->x, pet->y);
    const float lo = m.screenOriginX + kBoatReach, hi = m.screenOriginX + m.actualContentWidth - kBoatReach;
    settle_x = pet->parent()->content_to_local(std::clamp(c.x, lo, hi), c.y).x;
  }
  // A pet let go above the sea falls to this height by itself.
  if (!instant && (pet->y >= pet->original_y - 0.5f || settle_x != pet->x)) {
    std::vector<std::pair<std::string, double>> to = {{"x", settle_x}};
    if (pet->y >= pet->original_y - 0.5f) to.emplace_back("y", pet->original_y + kBoatSink);
    auto sink = tween(time, "outSine", std::move(to));
    sink.tag = "boat_cat";
    tr.to(pet, sink);
  } else if (instant) {
    pet->y = pet->original_y + kBoatSink;
  }
  std::weak_ptr<Boat> weak = boat;
  auto arrived = [this, weak, instant] {
    auto b = weak.lock();
    if (!b || !pet || pet->current_state != "boat") return;
    boat_arrived_ = true;
    seat_pet();
    b->water_rings(true);
    b->rock(true, {.angle = 0.5, .time = 1200});
    b->fix_fishing();
    select_boat_action(true);
    if (!instant) clear_shore();
  };
  if (instant) {
    arrived();
    return;
  }
  auto slide = tween(time, "outSine", {{"x", settle_x}});
  slide.tag = "boat";
  slide.on_complete = [arrived](const auto&) { arrived(); };
  tr.to(boat, slide);
}

void TownScene::clear_shore() {
  if (!world || !pet || pet->current_state != "boat" || world->no_walk_sections.empty()) return;
  world->calc_char_offset();
  const float at = world->char_position();
  const auto& sea = world->no_walk_sections.front();
  float turn = 0;  // how far the pet's place on the map must move, in degrees
  if (at - sea.start < kShoreClear) turn = sea.start + kShoreClear - at;
  else if (sea.finish - at < kShoreClear) turn = sea.finish - kShoreClear - at;
  if (std::fabs(turn) < 1) return;
  // Mended: a boat let go by a shore floated on the beach; the map turns it clear of the sand.
  // The place grows as the world's rotation falls; the spin ends once it has turned that far.
  if (!world->spin(turn > 0 ? -1 : 1)) return;
  world->target_rotation = -turn;
}

void TownScene::boat_out(bool instant) {
  if (!boat) return;
  auto& tr = platform::anim::transitions();
  tr.cancel_tag("boat");
  tr.cancel_tag("boat_cat");
  // Back among the places, at the same spot on the screen.
  unseat_pet();
  boat_arrived_ = false;
  boat->reset();
  if (instant || !boat->isVisible) {
    boat->isVisible = false;
    return;
  }
  auto slide = tween(kBoatSlideMs, "inSine", {{"x", boat_side_x()}});
  slide.tag = "boat";
  std::weak_ptr<Boat> weak = boat;
  slide.on_complete = [weak](const auto&) {
    if (auto b = weak.lock()) b->isVisible = false;
  };
  tr.to(boat, slide);
}

void TownScene::carry_step() {
  if (!pet || !world) return;
  const bool carried = pet->current_state == "air";
  int want = 0;
  if (carried) {
    const auto c = pet->parent() ? pet->parent()->local_to_content(pet->x, pet->y) : pd::Vec2{pet->x, pet->y};
    if (c.x < spin_left_x()) want = 1;
    else if (c.x > spin_right_x()) want = -1;
  }
  if (carried) {
    // Over the sea the pet hangs ready to drop into its boat; tested every
    // frame like the spin, since a turning world brings the sea under a still
    // finger too.
    world->calc_char_offset();
    const bool over = !world->can_walk(world->char_position());
    if (over != over_sea_)
      platform::input::bus().dispatch("stats_update", {{"action", over ? "hanging_drop_start" : "hanging_drop_end"}});
    over_sea_ = over;
  }
  if (want == carry_spin_) return;
  carry_spin_ = want;
  if (want) {
    world->spin(want);
    drag_sound(true);
  } else {
    world->spin(std::nullopt);
    drag_sound(false, true);
  }
}

void TownScene::drag_sound(bool on, bool fade) {
  drag_timer_.cancel();
  if (drag_channel_) {
    if (on || !fade) platform::audio::stop(*drag_channel_);
    else platform::audio::fade_out(*drag_channel_, 300);
    drag_channel_.reset();
  }
  if (!on) return;
  auto* m = sounds::manager();
  if (!m) return;
  // The take-off whoosh, then the flight's loop.
  drag_channel_ = m->play_sound("fly_start");
  drag_timer_ = platform::anim::timers().perform_with_delay(1420, [this](platform::anim::TimerEvent&) {
    if (drag_channel_) platform::audio::stop(*drag_channel_);
    if (auto* s = sounds::manager()) drag_channel_ = s->play_sound("fly_loop", std::nullopt, -1);
  });
}

void TownScene::open_at(const Json& pos) {
  if (!world || pos.is_null()) return;
  if (!world->set_map_position(pos))
    platform::log::debug("zorarerar", "town: opening at the kept position; no place for " + pos.dump());
  // The pet is set down anew at the spot the map turned to: on its feet on
  // land, in its boat at sea. Mended: only a pet that is in the town (one
  // asleep at home stays there), and none in the tutorial, which keeps its pet.
  if (!pet || lib_stats::store().tutorial_mode) return;
  put_cat_in_boat(false, true);
  add_scene_char(true, true);
}

void TownScene::show(const std::string& phase, const Json& params) {
  if (phase != "did") return;
  home_lib_interface::new_interface({{"current_scene", name}});
  if (interface_town_mode) interface_town_mode("show");
  is_loaded = true;
  utils::logScreen(kSceneName);
}

void TownScene::hide(const std::string& phase) {
  if (phase == "will") {
    is_loaded = false;
    // The gardening and ball idles belong to the town's places.
    lib_stats::store().random_animations = nullptr;
    if (world) world->spin(std::nullopt);
    // The leaving pet no longer walks, idles or talks on the way out.
    if (pet) pet->stop_runtime();
  }
  if (phase == "did") {
    home_lib_interface::leave_edit_mode_with_scene();
    scene::remove_scene(name);
  }
}

TownScene::~TownScene() {
  drag_timer_.cancel();
  if (g_current == this) g_current = nullptr;
  if (frame_listener_) platform::input::bus().remove(frame_listener_);
}

void TownScene::destroy() {
  if (g_current == this) g_current = nullptr;
  if (frame_listener_) platform::input::bus().remove(frame_listener_);
  frame_listener_ = 0;
  if (boat) boat->on_destroy();
  boat.reset();
  if (weather) weather->on_destroy();
  weather.reset();
  if (snow_edit) snow_edit->destroy();
  snow_edit.reset();
  drag_timer_.cancel();
  if (drag_channel_) platform::audio::stop(*drag_channel_);
  drag_channel_.reset();
  if (world) world->on_destroy();
  destroy_town_particles();
  lib_stats::store().save_disabled = false;
  if (pet) pet->destroy();
  pet.reset();
  world.reset();
}

void register_scene() {
  home_lib_garden::register_places();
  home_lib_interface::register_garden_dialogs();
  home_lib_dont_disturb::register_place();
  register_moving_places();
  scene::register_scene(kSceneName, [] { return std::make_shared<TownScene>(); });
}

}  // namespace home_zorarerar
