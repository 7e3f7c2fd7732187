// The pet object: building, clip loading, clip lists, events and listeners.
#include "game/character/lib_character.hpp"

#include <algorithm>
#include <cmath>

#include "game/audio/sounds.hpp"
#include "game/core/settings.hpp"
#include "game/display/host.hpp"
#include "game/state/lib_stats.hpp"
#include "game/state/saved_time.hpp"
#include "game/state/state_env.hpp"
#include "game/state/stats_callbacks.hpp"
#include "platform/anim/timers.hpp"
#include "platform/audio/audio.hpp"
#include "platform/display/shapes.hpp"
#include "platform/input/event_bus.hpp"
#include "platform/input/touch.hpp"
#include "platform/log/log.hpp"
#include "platform/skeleton/module.hpp"
#include "platform/skeleton/reader.hpp"

namespace lib_character {

namespace {

using platform::input::bus;

void debug(const std::string& m) { platform::log::debug("character", m); }

// True when a whole number from 1 to 100 falls within the constant's percent.
bool chance(const char* constant, double fallback) {
  return state_env::random_int(1, 100) <= state_env::constant_number(constant, fallback);
}

bool truthy(const Json& v) {
  if (v.is_boolean()) return v.get<bool>();
  if (v.is_number()) return v.get<double>() != 0;
  return !v.is_null();
}

std::string text(const Json& v, const std::string& fallback = "") { return v.is_string() ? v.get<std::string>() : fallback; }

// The pet that holds the player's pet's id now; a second one built without an
// id gets an id of its own, so it neither answers the first one's events nor
// runs the player's pet's sickness check.
std::weak_ptr<Character>& main_pet() {
  static std::weak_ptr<Character> pet;
  return pet;
}
int extra_pets = 0;

bool is_sofa_event(const std::string& n) { return n == "act_sofa1" || n == "act_sofa2" || n == "act_sofa3"; }

// Clip events that the pet passes on as global events (outside a visit).
void relay(Character& pet, const sk::Event& ev) {
  const std::string& n = ev.name();
  if (is_sofa_event(n)) {
    bus().dispatch("sofa_jump", {{"action", n}, {"value", ev.intValue}, {"event_id", pet.event_id}});
    if (pet.current_state == "sofa") {
      Json fun = lib_stats::get_stats_data("fun", true);
      double f = fun.is_number() ? fun.get<double>() : 100;
      bus().dispatch("mood_override", {{"override_time", 10 * f / 100}});
    }
  } else if (n == "act_hit_floor") {
    bus().dispatch("before_cat_fall", {{"action", n}});
    bus().dispatch("mood_override", {{"action", "clear"}});
  } else if (n == "wc_fall") {
    bus().dispatch("wc_shake", {{"action", n}});
  } else if (n == "spit_out") {
    bus().dispatch("spit_out_trash", {{"action", n}});
  } else if (n == "phone_call") {
    bus().dispatch("phone_call",
                   {{"caller", ev.stringValue}, {"phase", ev.intValue == 1 ? "ended" : "began"}, {"event_id", pet.event_id}});
  } else if (n == "particles") {
    bus().dispatch("start_particles", {{"which", ev.stringValue}, {"value", ev.intValue}, {"event_id", pet.event_id}});
  } else if (n == "fishing_stop") {
    bus().dispatch("on_fishing", {{"action", "stop"}});
  } else if (n == "catch_fish") {
    bus().dispatch("on_fishing", {{"action", "catch_fish"}});
  } else if (n == "flower") {
    bus().dispatch("spawn_flower_event", {{"which", ev.stringValue}});
  }
}

}  // namespace

Character::Character(Params p, lib_object_spine::Params spine) : SpineObject(std::move(spine)), options(std::move(p)) {}

std::weak_ptr<Character> Character::weak_pet() {
  return std::static_pointer_cast<Character>(shared_from_this());
}

bool Character::load_clip(const std::string& name) {
  auto& data = *skeleton->data();
  if (data.findAnimation(name)) return true;
  // A full list makes room at once, whether or not the clip then loads;
  // entries that still play hold their own clips.
  if (data.animations.size() >= 3) data.animations.clear();
  std::string module = "images.cats.animations.anim_" + name;
  auto record = sk::load_module(module);
  if (!record) {
    debug("ERROR: no clip module " + module);
    display_host::report_error("module '" + module + "' not found", "");
    return false;
  }
  sk::SkeletonJson reader(0.25f * options.spine_scale);
  if (reader.readAnimation(data, *record, name)) return true;
  display_host::report_error("clip " + name + " cannot be read: " + reader.error, "");
  return false;
}

void Character::setup() {
  auto weak = weak_pet();
  state->on_missing_animation = [weak](std::string_view name) {
    auto s = weak.lock();
    return s && s->load_clip(std::string(name));
  };
  state->onEnd = [weak](int track) {
    if (auto s = weak.lock()) s->on_entry_end(track);
  };
  state->onComplete = [](int, int) {};
  state->onEvent = [weak](int track, const sk::Event& ev) {
    if (auto s = weak.lock()) s->on_clip_event(track, ev);
  };
  before_updateWorldTransform = [weak] {
    if (auto s = weak.lock()) s->move_eyes();
  };
}

void Character::on_entry_end(int track) {
  auto e = state->getCurrent(track);
  if (!e || !e->fields.contains("anim_callback")) return;
  Json cb = e->fields["anim_callback"];
  e->fields.erase("anim_callback");
  stats_callbacks::run(cb, {{"current_state", current_state}});
  if (random_walk_ready_ && can_random_walk && !options.cant_walk && current_state == "floor" && !walking_) {
    random_walk_ready_ = random_walk_armed_ = false;
    random_walk();
  }
}

void Character::random_walk() {
  float lo = move_min_, hi = move_max_;
  if (get_random_walk_borders) {
    Json b = get_random_walk_borders();
    if (!b.is_object() || !b.value("min", Json()).is_number() || !b.value("max", Json()).is_number()) return;
    lo = b["min"].get<float>();
    hi = b["max"].get<float>();
    if (!b.value("local_coords", false) && parent()) {
      // Screen borders: into the pet's floor coordinates.
      lo = parent()->content_to_local(lo, 0).x;
      hi = parent()->content_to_local(hi, 0).x;
    }
    if (lo > hi) std::swap(lo, hi);
  }
  lo = std::max(lo, move_min_);
  hi = std::min(hi, move_max_);
  constexpr float kLeast = 50;
  const float left = x - lo, right = hi - x;
  const float room = std::max(left, right);
  if (room < kLeast) return;
  const float d = static_cast<float>(state_env::random_int(static_cast<int>(kLeast), static_cast<int>(room)));
  walk_to(right >= left ? x + d : x - d);
}

void Character::on_clip_event(int, const sk::Event& ev) {
  if (!lib_stats::store().friend_mode) relay(*this, ev);
  auto sound = event_sound(ev);
  if (!sound) return;
  if (auto* m = sounds::manager()) m->play_event_sound(sound->set, sound->keep, sound->channel, sound->volume, pitch);
}

void Character::set_pitch(double p) {
  if (!settings::flag("allow_pitch") || !events_sound_channel) return;
  pitch = p;
  platform::audio::hold_pitch(*events_sound_channel, p);
}

std::optional<Character::EventSound> Character::event_sound(const sk::Event& ev) const {
  const std::string& name = ev.name();
  if (!isVisible || name.empty()) return std::nullopt;
  // Other cats on a wide scene keep quiet while the camera is elsewhere.
  if (!is_main && wholly_off_screen()) return std::nullopt;
  EventSound out{name};
  if (is_sofa_event(name)) {
    if (!lib_stats::store().friend_mode && current_state != "sofa") out.set = "floor_" + name;
  } else if (name == "watering") {
    if (state_env::scene_name() != "home_zorarerar") return std::nullopt;
  } else if (name == "phone_ring_1") {
    Json id = is_main ? lib_stats::get_character_data("ringtone") : ringtone_id;
    out.set = "phone_ring_" + (id.is_number() ? std::to_string(id.get<int>()) : text(id, "1"));
  }
  out.volume = events_sound_volume;
  if (is_main) {
    // The voice channel is cut for the next sound unless the clip asks to overlap.
    out.keep = ev.stringValue == "free_channel";
    if (!out.keep) out.channel = events_sound_channel.value_or(sounds::event_channel);
  } else {
    // Never the player's pet's voice channel: its own when the scene gave one.
    out.keep = !events_sound_channel;
    out.channel = events_sound_channel;
  }
  return out;
}

void Character::set_animation_sequence(const Json& payload) {
  const std::string anim_name = text(payload.value("anim_name", Json()));
  if (walking_ && anim_name != "walk" && anim_name.rfind("walk_", 0) != 0) walk_to(std::nullopt, false, true);
  if (truthy(payload.value("to_setup", Json()))) {
    skeleton->setToSetupPose();
    set_full_skin(truthy(payload.value("no_clothes", Json())) ? Json{{"no_clothes", true}} : Json());
  }
  if (auto now = state->getCurrent(0)) {
    if (now->fields.contains("anim_callback")) stats_callbacks::release(now->fields["anim_callback"]);
    now->fields.erase("anim_callback");
  }
  const Json seq = payload.contains("sequence") && payload["sequence"].is_array() ? payload["sequence"] : Json::array();
  // A walk clip repeats for as long as the walk lasts; the walk's end asks for idle itself.
  const bool walk_anim = anim_name == "walk" || anim_name.rfind("walk_", 0) == 0;
  // So does a clip asked for while the pet is carried, until it is let go.
  const bool loop = truthy(payload.value("is_loop", Json())) || (walk_anim && (walking_ || walk_held)) ||
                    (carried_ && seq.size() == 1);
  Json cb = payload.value("anim_callback", Json());
  if (!seq.empty()) {
    // Mended: the first clip is looked up before the track is cleared, and a clip that cannot load
    // hands over to idle; a cleared track with no end callback would leave the pet frozen.
    const std::string first = text(seq[0]);
    if (!load_clip(first)) {
      stats_callbacks::release(cb);
      const std::string id = event_id;
      if (walk_anim) {
        debug("WARNING: walk clip " + first + " is missing; the pet glides");
      } else if (anim_name != "idle") {
        debug("WARNING: sequence " + anim_name + " falls back to idle: clip " + first + " is missing");
        add_timer("fallback_idle", 0, [id](platform::anim::TimerEvent&) {
          bus().dispatch("stats_update", {{"action", "idle"}, {"to_setup", true}, {"event_id", id}});
        });
      } else {
        debug("WARNING: idle clip " + first + " is missing; the pet stays still");
      }
      stats_callbacks::run(payload.value("event_callback", Json()));
      return;
    }
    state->clearTrack(0);
    auto last = state->setAnimationByName(0, first, loop);
    if (!loop) {
      for (std::size_t i = 1; i < seq.size(); ++i) {
        auto e = state->addAnimationByName(0, text(seq[i]), false, 0);
        // Mended: the clips before a missing one still play, and the end callback rides on the last
        // of them; left off, the pet would hold that pose until a touch or an action moved it.
        if (!e) break;
        last = e;
      }
    }
    state->apply(*skeleton);
    skeleton->updateWorldTransform();
    if (last && stats_callbacks::is_handle(cb)) last->fields["anim_callback"] = cb;
    curr_action = text(payload.value("action", Json()));
    curr_sequence = anim_name;
  }
  if (payload.contains("random_walk") && !options.cant_walk) {
    if (truthy(payload["random_walk"])) {
      // One wait at a time: repeated requests do not put the walk off.
      if (!random_walk_armed_) {
        random_walk_armed_ = true;
        auto weak = weak_pet();
        add_timer("random_walk", state_env::random_int(15, 30) * 1000.0, [weak](platform::anim::TimerEvent&) {
          if (auto s = weak.lock()) s->random_walk_ready_ = true;
        });
      }
    } else {
      random_walk_armed_ = random_walk_ready_ = false;
      cancel_timer("random_walk");
    }
  }
  stats_callbacks::run(payload.value("event_callback", Json()));
}

void Character::set_char_animation(const std::string& clip, bool loop, bool to_setup, bool forced,
                                   const std::string& mode) {
  if ((wardrobe_mode || mode == "wardrobe") && !forced) {
    // Trying on clothes: the pet only breaks off its plain idle.
    auto now = state->getCurrent(0);
    if (now && now->name() != "idle1") return;
  }
  set_animation_sequence({{"sequence", {clip}}, {"is_loop", loop}, {"to_setup", to_setup}, {"anim_name", clip}});
}

bool Character::pose_held() const {
  return walk_held || carried_ || current_state == "air" || current_state == "boat";
}

bool Character::refuse_land_idle(const Json& request) {
  // The land idles (the picker's own, and the one after a fall) never break
  // into a held pose; what ends the hold asks for its idle itself.
  const std::string action = text(request.value("action", Json()));
  if ((action != "idle" && action != "dummy_event") || !pose_held()) return false;
  stats_callbacks::release(request.value("anim_callback", Json()));
  stats_callbacks::run(request.value("event_callback", Json()));
  return true;
}

void Character::on_update_character(const Json& event) {
  if (text(event.value("event_id", Json()), lib_stats::default_event_id()) != event_id) return;
  if (event.value("anim_name", Json()).is_string() && refuse_land_idle(event)) return;
  if (truthy(event.value("reset_eyes", Json()))) {
    set_eyes_target(nullptr);
    reset_eyes();
  }
  if (truthy(event.value("refresh_skin", Json()))) {
    refresh_skin_data();
    set_full_skin();
  }
  if (!event.value("anim_name", Json()).is_string()) return;
  if (lib_stats::store().friend_mode && walking_ && (x < move_min_ || x > move_max_)) return;
  // The newest request of a frame wins; the ones it replaces hand back their callbacks.
  for (auto& p : pending_) stats_callbacks::release(p.value("anim_callback", Json()));
  pending_.assign(1, event);
  auto weak = weak_pet();
  add_timer("update_character", 0, [weak](platform::anim::TimerEvent&) {
    auto s = weak.lock();
    if (!s || s->pending_.empty()) return;
    Json ev = s->pending_.back();
    s->pending_.clear();
    // A hold that began since the request came in keeps its pose too.
    if (s->refuse_land_idle(ev)) return;
    s->set_animation_sequence(ev);
    if (!s->options.cant_talk && ev.value("speech", Json()).is_string()) s->speak(ev["speech"]);
  });
}

void Character::listen(bool on) {
  auto& b = bus();
  if (update_listener_) b.remove(update_listener_);
  update_listener_ = 0;
  if (!on || options.force_no_events) return;
  auto weak = weak_pet();
  update_listener_ = b.add("update_character", [weak](const Json& e) {
    if (auto s = weak.lock()) s->on_update_character(e);
    return false;
  });
}

void Character::set_animation_speed(double divisor) { params.spine_speed = divisor > 0 ? divisor : 1000; }

void Character::pause(bool flag) {
  SpineObject::pause(flag);
  spine_paused = flag;
  start(!flag && runtime_on_);
  listen(!flag && runtime_on_);
}

void Character::stop_runtime() {
  walk_to(std::nullopt, false, true);
  runtime_on_ = false;
  start(false);
  listen(false);
}

void Character::start_runtime() {
  runtime_on_ = true;
  if (!options.force_no_update) start(true);
  listen(true);
}

void Character::check_get_sick(const std::string& reason, bool count) {
  if (!is_main) return;
  auto& st = lib_stats::store();
  if (reason == "eat") {
    if (!count) return;
    double eaten = lib_stats::get_game_data("eaten_items", true).is_number()
                       ? lib_stats::get_game_data("eaten_items", true).get<double>()
                       : 0;
    lib_stats::set_game_data("eaten_items", eaten + 1, true);
    ++st.eaten_this_run;
    if (truthy(lib_stats::health_priority())) return;
    if (st.eaten_this_run < state_env::constant_number("get_sick_eat_count", 5) ||
        eaten + 1 < state_env::constant_number("get_sick_eat_count_total", 50))
      return;
    if (chance("get_sick_probability_on_eat", 10)) {
      lib_stats::set_disease(Json::array({"stomach", "fever"}));
      lib_stats::set_game_data("eaten_items", 0, true);
    }
    return;
  }
  // The first check of a run answers for the time away; the flags of the
  // scene the player came back from are used once.
  double away = st.away_seconds;
  bool from_minigame = st.return_from_minigame;
  bool from_visit = st.return_from_visit;
  st.away_seconds = 0;
  st.return_from_minigame = false;
  st.return_from_visit = false;
  if (truthy(lib_stats::health_priority())) return;
  static const Json all = {"tail", "stomach", "fever", "eye", "head"};
  if (away >= state_env::constant_number("get_sick_on_game_run_timeout", 432000)) {
    if (chance("get_sick_on_game_run_probability", 100)) lib_stats::set_disease(all);
    return;
  }
  if (!from_minigame && !from_visit) return;
  const auto next = lib_stats::game_data_time("next_sick_time", true);
  if (next && state_env::now() < *next) return;
  if (from_minigame) {
    if (chance("get_sick_probability_on_minigame", 100)) lib_stats::set_disease(all);
  } else if (chance("get_sick_probability_on_visit", 20)) {
    lib_stats::set_disease(Json::array({"tail", "stomach", "fever"}));
  }
}

void release_main_pet() {
  if (auto old = main_pet().lock()) old->is_main = false;
  main_pet().reset();
}

void Character::destroy() {
  if (main_pet().lock().get() == this) main_pet().reset();
  is_main = false;
  listen(false);
  auto& b = bus();
  for (auto* id : {&system_listener_, &particles_listener_, &phone_listener_}) {
    if (*id) b.remove(*id);
    *id = 0;
  }
  if (stage_touch_listener_) platform::input::remove_global_touch_listener(stage_touch_listener_);
  stage_touch_listener_ = 0;
  close_bubble(false);
  sleep(false);
  drop_emitters();
  for (auto& p : pending_) stats_callbacks::release(p.value("anim_callback", Json()));
  pending_.clear();
  SpineObject::destroy();
}

namespace {

// The hue the pet's fur shows: the stored one, none while the shop tries
// another fur on.
std::optional<double> shown_fur_hue(const Character& pet) {
  if (pet.block_tint_fur) return std::nullopt;
  // A pet given a look of its own (a patient, a guest) wears only the hue that look names.
  const Json& custom = pet.options.custom_skin_data;
  Json v = custom.is_object() ? custom.value("hue_slider_value", Json()) : lib_stats::get_character_data("hue_slider_value");
  if (!v.is_number()) return std::nullopt;
  return v.get<double>();
}

// The two eyelash colour records the pet shows: the stored ones, or those of
// its own look; black where a look names none.
Json shown_eyelash_colors(const Character& pet) {
  const Json& custom = pet.options.custom_skin_data;
  Json out = Json::array();
  for (const char* key : {"eyelashes_col_1", "eyelashes_col_2"}) {
    Json v = custom.is_object() ? custom.value(key, Json()) : lib_stats::get_character_data(key);
    out.push_back(v.is_object() ? v : Json{{"color", {0, 0, 0, 1}}});
  }
  return out;
}

}  // namespace

CharacterPtr new_character(Params p) {
  lib_object_spine::Params sp;
  sp.json_filename = "images/cats/skeleton_cat";
  sp.use_spine_table = true;
  sp.spine_scale = 0.25f * (p.spine_scale > 0 ? p.spine_scale : 1);
  sp.images_dir = "images/cats/";
  sp.skip_off_screen_check = p.skip_off_screen_check;
  sp.initital_frame_refresh_delay = -1;
  auto pet = std::make_shared<Character>(p, sp);
  const std::string main_id = lib_stats::default_event_id();
  if (p.event_id.empty()) {
    auto other = main_pet().lock();
    if (other && other != pet && other->is_main) {
      pet->event_id = main_id + "_" + std::to_string(++extra_pets + 1);
    } else {
      pet->event_id = main_id;
      pet->is_main = true;
      main_pet() = pet;
    }
  } else {
    pet->event_id = p.event_id;
  }
  pet->is_dirty = p.is_dirty;
  std::weak_ptr<Character> weak = pet;
  pet->params.create_image = [weak](sk::Skeleton& skel, const sk::Attachment& a) -> NodePtr {
    auto s = weak.lock();
    NodePtr img;
    if (s && s->on_before_createImage) img = s->on_before_createImage(a);
    if (!img) img = platform::display::new_image(nullptr, skel.images_dir + a.name + ".png", a.width, a.height);
    if (!s || !img) return img;
    const std::string& n = a.name;
    auto fur = std::find_if(s->apply_effect_to_attachments.begin(), s->apply_effect_to_attachments.end(),
                            [&](const std::string& f) { return "pet/" + f == n; });
    if (fur != s->apply_effect_to_attachments.end()) {
      // The fur takes the stored hue, and again each time the fur machine
      // (or a fur tried on in the shop) changes it.
      auto shown = std::make_shared<std::optional<double>>(shown_fur_hue(*s));
      if (*shown) tint_fur(*img, **shown);
      skel.set_image_hook(img, [weak, shown](Node& node) {
        auto t = weak.lock();
        if (!t) return;
        const std::optional<double> hue = shown_fur_hue(*t);
        if (hue == *shown) return;
        *shown = hue;
        if (hue) tint_fur(node, *hue);
        else node.set_effect("");
      });
    } else if (const std::string part = hair_part(n); !part.empty()) {
      // The pet's own hair runs on from the colour it wore before a change;
      // a colour being tried on shows at once.
      skel.set_image_hook(img, [weak, part](Node& node) {
        auto t = weak.lock();
        const Json tried = t ? t->tried_hair_color_ : Json();
        tint_hair(node, part, tried, tried.is_null());
      });
    } else if (n == "pet/eyelashes") {
      // The lashes show the two-colour gradient of their records, and again
      // each time the salon's sliders store new ones. The gradient is their
      // whole colour: the dark tint the skeleton data gives them (for views
      // that draw them untinted) is taken off after each pose.
      auto shown = std::make_shared<Json>(shown_eyelash_colors(*s));
      tint_eyelashes(*img, (*shown)[0], (*shown)[1]);
      skel.set_image_hook(img, [weak, shown](Node& node) {
        auto t = weak.lock();
        if (!t) return;
        node.tint = {1, 1, 1, node.tint.a};
        Json now = shown_eyelash_colors(*t);
        if (now == *shown && node.effect()) return;
        *shown = std::move(now);
        tint_eyelashes(node, (*shown)[0], (*shown)[1]);
      });
    } else if (n == "pet/blush") {
      skel.set_image_hook(img, [weak](Node& node) {
        if (auto t = weak.lock(); t && t->blush_alpha) node.alpha = static_cast<float>(*t->blush_alpha);
      });
    }
    return img;
  };
  const Json* effects_on = state_env::constant("allow_attachment_effects");
  if (!(effects_on && effects_on->is_boolean() && !effects_on->get<bool>()))
    pet->apply_effect_to_attachments = {"head", "ear", "body", "arm", "leg", "tail", "tail2", "eyelids_closed", "eyelids_half"};
  if (!pet->create()) {
    debug("ERROR: the pet could not be built");
    return nullptr;
  }
  pet->set_offscreen_check(!p.skip_off_screen_check);
  if (!p.force_no_shadow) {
    auto shadow = std::make_shared<platform::display::Circle>(70 * sp.spine_scale);
    shadow->fill = platform::display::Paint::solid({0, 0, 0, 0.18f});
    shadow->yScale = 0.28f;
    pet->insert(0, shadow);
    pet->shadow = shadow;
  }
  pet->setup();
  pet->touch_on_ = p.char_touch && !p.force_no_touch;
  pet->flip_on_ = p.char_flip;
  pet->follow_eyes_ = p.follow_eyes && !p.force_no_follow_eyes;
  if (!p.force_no_touch) {
    pet->add_touch_listener([weak](const platform::display::TouchEvent& t) {
      auto s = weak.lock();
      if (!s) return false;
      return s->touch({{"phase", t.phase}, {"x", t.x}, {"y", t.y}, {"xStart", t.xStart}, {"yStart", t.yStart}, {"id", t.id}});
    });
  }
  if (pet->is_main) pet->check_get_sick("create");
  pet->refresh_skin_data();
  pet->set_full_skin();
  pet->system_listener_ = bus().add("system", [weak](const Json& e) {
    auto s = weak.lock();
    if (!s || text(e.value("type", Json())) != "applicationResume") return false;
    if (s->current_state == "shower" || s->current_state == "bed") {
      std::string action = s->curr_action.empty() ? s->curr_sequence : s->curr_action;
      if (!action.empty())
        bus().dispatch("stats_update", {{"action", action}, {"to_setup", true}, {"event_id", s->event_id}});
    }
    return false;
  });
  pet->phone_listener_ = bus().add("phone_call", [weak](const Json& e) {
    if (auto s = weak.lock()) s->on_phone_call(e);
    return false;
  });
  pet->particles_listener_ = bus().add("start_particles", [weak](const Json& e) {
    if (auto s = weak.lock()) s->on_start_particles(e);
    return false;
  });
  pet->stage_touch_listener_ = platform::input::add_global_touch_listener([weak](const platform::display::TouchEvent& t) {
    if (auto s = weak.lock()) s->on_stage_touch(t);
  });
  // Poses once on the next turn, starts updating a moment later.
  pet->add_timer("first_pose", 0, [weak](platform::anim::TimerEvent&) {
    if (auto s = weak.lock()) s->refresh_frame();
  });
  pet->runtime_on_ = true;
  pet->listen(true);
  if (!p.force_no_update) {
    pet->add_timer("start_update", 250, [weak](platform::anim::TimerEvent&) {
      if (auto s = weak.lock(); s && s->runtime_on_) s->start(true);
    });
  }
  if (!p.no_autoplay)
    bus().dispatch("stats_update", {{"action", "idle"}, {"to_setup", true}, {"speak", false}, {"event_id", pet->event_id}});
  return pet;
}

}  // namespace lib_character
