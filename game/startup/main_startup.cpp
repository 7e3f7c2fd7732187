/*
 * Takes the program from its settings to the first scene in a chain of delayed steps. load applies
 * the configuration and sets a timer for start_function, which prepares errors, random numbers and
 * fonts and goes on, through a backup check where that is enabled, to on_game_state_checked. That
 * opens the session and calls launch_game, which sets up sound, links, game state and ads and sets
 * the timer for delayed_step, where the scene opens. One State records the phase, the timers and
 * the listeners, so reset can undo them. The order matters: the scene choice reads the game state
 * and the launch link, so both must be ready before it.
 */
#include "game/startup/main_startup.hpp"

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "game/_tmp/cf_debug_lib.hpp"
#include "game/_tmp/cf_debug_panels.hpp"
#include "game/_tmp/developer_modules.hpp"
#include "game/_tmp/fps.hpp"
#include "game/_tmp/console.hpp"
#include "game/audio/sounds.hpp"
#include "game/character/lib_character.hpp"
#include "game/core/config.hpp"
#include "game/core/globals.hpp"
#include "game/core/languages.hpp"
#include "game/services/launch_links.hpp"
#include "game/home/interface/interface_module.hpp"
#include "game/core/lib_active_time.hpp"
#include "game/core/record.hpp"
#include "game/core/remote_values.hpp"
#include "game/core/session.hpp"
#include "game/core/settings.hpp"
#include "game/core/startup_globals.hpp"
#include "game/core/utils.hpp"
#include "game/display/lib_easings.hpp"
#include "game/display/lib_hint_hand.hpp"
#include "game/display/lib_object.hpp"
#include "game/display/lib_object_position.hpp"
#include "game/display/lib_object_spine.hpp"
#include "game/display/lib_overlay.hpp"
#include "game/display/lib_system_ui.hpp"
#include "game/display/utils_screen.hpp"
#include "game/effects/lib_particles.hpp"
#include "game/lib_ads/lib_ads.hpp"
#include "game/lib_ads/lib_ads_extras.hpp"
#include "game/lib_ads/lib_ads_networks.hpp"
#include "game/lib_ads/lib_ads_rv_delay.hpp"
#include "game/lib_ads/lib_ads_utils.hpp"
#include "game/_tmp/simulated_ads.hpp"
#include "game/lib_ads/lib_ads_v2.hpp"
#include "game/services/lib_installed_apps.hpp"
#include "game/promotions/lib_promo.hpp"
#include "game/services/lib_cmp.hpp"
#include "game/services/lib_deeplink.hpp"
#include "game/services/lib_firebase.hpp"
#include "game/services/gamenetworks/game_services.hpp"
#include "game/services/gamenetworks/lib_gamenetworks.hpp"
#include "game/home/interface/privacy_button.hpp"
#include "game/services/gamenetworks/lib_icloud.hpp"
#include "game/services/lib_install_type.hpp"
#include "game/services/lib_post_install_events.hpp"
#include "game/services/lib_remote_config.hpp"
#include "game/home/interface/dialog_startup.hpp"
#include "game/home/interface/main_interface.hpp"
#include "game/services/lib_singular.hpp"
#include "game/shaders/preload_shaders.hpp"
#include "game/state/lib_daily_challenge.hpp"
#include "game/state/lib_restore_backup.hpp"
#include "game/state/lib_seasonal_content.hpp"
#include "game/state/lib_stats.hpp"
#include "game/state/state_env.hpp"
#include "platform/anim/timers.hpp"
#include "platform/device/device.hpp"
#include "platform/input/event_bus.hpp"
#include "platform/input/touch.hpp"
#include "platform/log/log.hpp"
#include "platform/scene/scene.hpp"
#include "platform/math/random.hpp"

namespace main_startup {
namespace {

namespace anim = platform::anim;
namespace input = platform::input;
namespace scene = platform::scene;

// Milliseconds. The first two add up along the chain: 500 from load to start_function and 250 from
// launch_game to the first scene, so the scene opens no sooner than 750 ms after load.
constexpr double kStartDelayMs = 500;
constexpr double kFirstSceneDelayMs = 250;
constexpr double kIcloudStoreDelayMs = 2000;
constexpr double kResumeDelayMs = 100;
constexpr const char* kPromoFont = "SourceSansPro-Bold.ttf";

// The setting is read at each call, so lines start to appear as soon as load or a developer file
// turns debug on.
void debug(const std::string& message) {
  if (settings::flag("debug")) platform::log::debug("MAIN", message);
}

// What one start leaves behind, kept in a single value so that reset can replace it whole. A
// listener id of 0 means that none is registered.
struct State {
  Options options;
  Hooks hooks;
  Phase phase = Phase::None;
  bool launched = false;
  std::vector<anim::TimerHandle> timers;
  std::uint64_t key_listener = 0;
  input::ListenerId system_listener = 0, ads_listener = 0;
};
State& st() {
  static State s;
  return s;
}

// Runs fn once after ms and keeps the handle, so that reset can cancel a step still waiting.
// Timers that have already fired are dropped here, before the new one is added, so the list does
// not grow with every resume.
void after(double ms, std::function<void()> fn) {
  auto& timers = st().timers;
  std::erase_if(timers, [](const anim::TimerHandle& t) { return t.is_expired(); });
  timers.push_back(anim::timers().perform_with_delay(ms, [fn = std::move(fn)](anim::TimerEvent&) { fn(); }));
}

// A plain line of the program (no tag), printed in every build; POMSI_QUIET silences it like the log.
void print_line(const std::string& line) {
  const char* quiet = std::getenv("POMSI_QUIET");
  // An unset or empty variable, or one that starts with 0, leaves the line printed; "1" or "yes"
  // silences it.
  if (!(quiet && *quiet && *quiet != '0')) std::fprintf(stderr, "%s\n", line.c_str());
}

bool debug_simulator() { return developer_run(); }

Json& session_record() {
  // Returns the global session itself, first turned into an empty object if it is null or of
  // another type, so callers can write keys straight into it. Delayed code calls this again
  // instead of keeping the reference.
  Json& s = globals().session;
  if (!s.is_object()) s = Json::object();
  return s;
}

void call_scene(const char* fn, const Json& args = Json::object()) {
  // With no current scene, or one without that function, the call is dropped. The scene's answer
  // is not passed back.
  if (auto* sc = scene::current(); sc && sc->has_function(fn)) sc->call(fn, args);
}

// --- listeners of the whole run ---------------------------------------------

bool on_key(const input::KeyEvent& e) {
  auto& g = startup_globals();
  // Tested before the other flag, so it wins when both are set. The difference is the answer:
  // false here reports the key as not handled, while true below swallows it.
  if (g.KEY_EVENT_BLOCKED) {
    debug("KEY_EVENT_BLOCKED");
    return false;
  }
  if (g.KEY_EVENT_BLOCKED_HANDELED) {
    debug("KEY_EVENT_BLOCKED AND HANDELED");
    return true;
  }
  // The platform hands over the Android back key, and "q" in developer runs, as "back".
  if (e.keyName != "back") return false;
  // The scene is called on the press alone, so one tap of the key acts once. The release is still
  // reported as handled, and so is a press that the scene turned down.
  if (e.phase == "down") call_scene("onBackButtonPressed");
  return true;
}

bool on_system(const Json& e) {
  std::string type = record::text(e, "type");
  if (type == "applicationSuspend") {
    call_scene("onApplicationEvent", "suspend");
  } else if (type == "applicationResume") {
    // Each resume has its own clear, 100 ms after it, whatever came between.
    after(kResumeDelayMs, [] {
      if (globals().utils.set_updating_disabled) globals().utils.set_updating_disabled(false);
    });
    // The scene hears of the resume at once, before the delayed call above switches updating back
    // on.
    call_scene("onApplicationEvent", "resume");
  }
  // The event is left unhandled, so other system listeners can get it too.
  return false;
}

// --- steps --------------------------------------------------------------------

std::string choose_first_scene(bool mark_link);

void goto_first_scene() {
  std::string name = choose_first_scene(true);
  // The choice above is made even when an option replaces it, so a launch link still sets
  // deeplink_scene_mode in the game state.
  if (!st().options.first_scene.empty()) name = st().options.first_scene;
  if (!scene::has_scene(name)) {
    // Mended: a saved room from another version, or a link to a place this build lacks, would leave no scene.
    platform::log::debug("MAIN", "INFO: no scene '" + name + "' in this build; opening home_livingroom");
    name = "home_livingroom";
  }
  scene::Options o;
  // launch_game put the crossfade and its 100 ms into these globals, so it has to run before this
  // step.
  o.effect = startup_globals().effect_next;
  o.time = startup_globals().effect_time;
  platform::log::debug("MAIN", "INFO: first scene " + name);
  scene::goto_scene(name, o);
  st().phase = Phase::FirstScene;
}

void delayed_step() {
  const Json* gs = settings::get("game_services_enabled");
  // get<bool> throws on a value of another type, so the type is tested first and a string or
  // number counts as off.
  bool services = settings::flag("is_gpgs_platform") && gs && gs->is_boolean() && gs->get<bool>();
  if (services || settings::text("targetPlatform") == "itunes") {
    lib_gamenetworks::load();
    startup_globals().gamenetworks = true;
  }
  goto_first_scene();
  lib_post_install_events::load();
  // Sent after load, so that whatever the module sets up is in place when the event goes out.
  input::bus().dispatch("post_install_event", {{"kind", "game_opened"}});
  if (settings::flag("cf_debug")) cf_debug_lib::load();
  // The developer side panels come with the menu in debug runs only.
  if (settings::flag("debug") && settings::flag("cf_debug")) cf_debug_panels::load();
  if (!st().options.load.empty() && developer_run()) developer_modules::load(st().options.load);
}

// What the game state asks of the in-room interface and the game services.
void connect_interface_hooks() {
  // These hooks look the HUD up at each call and keep no pointer, because it comes and goes with
  // the scenes. Most calls made without a HUD do nothing.
  auto& ui = state_env::interface();
  ui.destroy_interface = [] { home_lib_interface::destroy_interface(); };
  ui.check_show_challenge = [](bool force) {
    if (auto& hud = home_lib_interface::module().main_interface) hud->check_show_challenge(force);
  };
  ui.challenge_exclamation = [] {
    if (auto& hud = home_lib_interface::module().main_interface) hud->challenge_exclamation();
  };
  ui.exists = [] { return home_lib_interface::module().main_interface != nullptr; };
  ui.show_start_dialog = [] {
    if (auto& hud = home_lib_interface::module().main_interface) hud->show_startup_dialog(true);
  };
  ui.get_achievements = [] {
    // Calls made before the services are loaded are dropped, not queued; the same goes for the two
    // hooks below.
    if (lib_gamenetworks::loaded()) lib_gamenetworks::get_achievements();
  };
  ui.achievement_increment = [](const std::string& id, double steps) {
    if (lib_gamenetworks::loaded()) lib_gamenetworks::increment_achievement(id, steps);
  };
  ui.event_increment = [](const std::string& id, double steps) {
    if (lib_gamenetworks::loaded()) lib_gamenetworks::submit_event(id, steps);
  };
  // The account's own state, not the facade's sign-in: that also needs the session's flag, which a reset has just cleared.
  ui.icloud_load = [] { lib_icloud::load(); };
  ui.icloud_is_connected = [] { return lib_icloud::is_connected(); };
  auto& gs = game_services::hooks();
  gs.show_achievements = [] {
    if (auto& hud = home_lib_interface::module().main_interface) hud->show_achievements(true);
    else {
      // With no HUD to host them, the achievements open as a modal overlay over the current scene.
      scene::Options o;
      o.isModal = true;
      scene::show_overlay("scene_achievements", o);
    }
  };
  gs.check_show_achievement = [] {
    if (auto& hud = home_lib_interface::module().main_interface) hud->check_show_achievement();
  };
  gs.leave_app = [](const std::string& url) { return home_lib_interface::leave_app(url); };
}

void setup_ads() {
  lib_installed_apps::init();
  lib_ads_networks::install();
  simulated_ads::install();
  auto& ads = lib_ads_v2::load();
  startup_globals().lib_ads = true;
  lib_ads_rv_delay::load(ads);
  lib_ads::load_stand_in();
  lib_interstitial_params::attach(ads);
  // Automatic start is held back here. When launch_game has called this function, the remote
  // config callback turns it on, after the settings have been applied.
  ads.autoinit(false);
  lib_exit_shop_ad::load_exit_shop_ad(&ads);
  globals().services.set_min_time_between_ads = [](double seconds) {
    // The ads object is fetched at each call, so the hook does nothing while there is none.
    if (auto* a = lib_ads_v2::get()) a->set_min_time_between_ads(Json(seconds));
  };
  if (settings::flag("ironsource_impressions_log_firebase"))
    lib_ads_utils::get_ironsource_ad_impression_extras = [](const Json&) {
      return Json{{"player_level", {{"value", lib_stats::level(true)}, {"kind", "integer"}}}};
    };
}

void on_ads_event(const Json& e) {
  State& s = st();
  // Everything but "init" is just logged. The first "init" removes the listener, so the gift box
  // is decided once per start.
  if (record::text(e, "phase") != "init") {
    debug("lib_ads_v2_event: " + record::dump(e));
    return;
  }
  input::bus().remove(s.ads_listener);
  s.ads_listener = 0;
  bool gift = false;
  auto* ads = lib_ads_v2::get();
  // The free gift box stands in for rewarded videos. If it is allowed and the ads are loaded but
  // the "video" unit is off, gift becomes true; without an ads object it stays false.
  if (settings::flag("allow_free_gift_box") && startup_globals().lib_ads && ads) gift = !ads->ad_unit_enabled("video");
  settings::set("give_free_gift_box", gift);
}

// A named function and not a lambda, as is hud_item, because on_hud later compares the address
// stored in the hook with this one to tell whether the hook is its own.
void hud_press(const Json& event) {
  if (auto& hud = home_lib_interface::module().main_interface) hud->_button_handler(event);
}

platform::display::NodePtr hud_item(const std::string& name) {
  auto& hud = home_lib_interface::module().main_interface;
  return hud ? hud->item(name) : nullptr;
}

// What the launch-link routes reach of the hint hand and the game state.
void connect_launch_links() {
  auto& hk = launch_links::hooks();
  if (!hk.tutorial_mode) hk.tutorial_mode = [] { return lib_stats::store().tutorial_mode; };
  if (!hk.new_hint_hand) hk.new_hint_hand = []() -> platform::display::NodePtr { return lib_hint_hand::new_hint_hand(); };
  if (!hk.click_hint)
    hk.click_hint = [](const platform::display::NodePtr& n) {
      if (auto hand = std::dynamic_pointer_cast<lib_hint_hand::HintHand>(n)) hand->click_hint();
    };
  if (!hk.destroy_hint)
    hk.destroy_hint = [](const platform::display::NodePtr& n) {
      // A hint hand cleans up after itself; any other node is simply taken off the display.
      if (auto hand = std::dynamic_pointer_cast<lib_hint_hand::HintHand>(n)) hand->destroy();
      else n->remove_self();
    };
  // The HUD's dispatch and items while a HUD exists (hooks someone else
  // filled are left alone).
  home_lib_interface::module().on_hud = [](bool exists) {
    auto& h = launch_links::hooks();
    using Press = void (*)(const Json&);
    using Item = platform::display::NodePtr (*)(const std::string&);
    if (!exists) {
      // target gives null when the hook is empty or holds another kind of callable, so a hook
      // filled by someone else survives the end of the HUD.
      if (auto* f = h.main_interface_button_handler.target<Press>(); f && *f == &hud_press)
        h.main_interface_button_handler = nullptr;
      if (auto* f = h.main_interface_item.target<Item>(); f && *f == &hud_item) h.main_interface_item = nullptr;
      return;
    }
    if (!h.main_interface_button_handler) h.main_interface_button_handler = &hud_press;
    if (!h.main_interface_item) h.main_interface_item = &hud_item;
  };
}

// The developer console prints what the error reports hand it.
void connect_console() {
  auto& sv = globals().services;
  sv.console_start = [](int font_size) {
    console::Options o;
    o.font_size = static_cast<float>(font_size);
    console::start(o);
  };
  sv.console_print = [](const std::string& text, const std::string& colour) { console::print(text, colour); };
}

void load_hint_hand_sound() {
  lib_hint_hand::SoundTable table;
  // Without a sound manager the table goes out with empty functions. launch_game makes the manager
  // before it calls this.
  if (sounds::manager()) {
    // The manager is looked up again at the time of the call, since the table's functions may
    // outlive it.
    table.has = [](const std::string& id) { return sounds::manager() && sounds::manager()->sounds_def.count(id) > 0; };
    table.add = [](const std::string& id, const std::string& file, double volume) {
      if (auto* m = sounds::manager()) m->sounds_def[id] = {file, volume, ""};
    };
  }
  lib_hint_hand::load_sound(table);
}

void launch_game() {
  State& s = st();
  // A second call returns here, so listeners, modules and the first scene's timer are not set up
  // twice.
  if (s.launched) return;
  s.launched = true;
  utils::init_firebase_analytics();
  if (!sounds::manager()) sounds::create();
  if (auto* m = sounds::manager()) m->startRadioMusic(true);
  lib_particles::set_sound_resolver([](const std::string& id) {
    auto* m = sounds::manager();
    // With no manager the particles get an empty path.
    return m ? m->sound_path(id) : std::string();
  });
  lib_object_spine::play_event_sound = [](const std::string& name) {
    if (auto* m = sounds::manager()) m->play_event_sound(name, true);
  };

  auto& g = startup_globals();
  g.suffix = std::get<0>(utils::getSuffix());
  g.effect_next = "crossFade";
  g.effect_time = 100;

  if (settings::flag("showAds") && !settings::flag("banners_disabled")) lib_banners_logic::load();

  load_hint_hand_sound();
  connect_launch_links();
  // A copy, so the developer's "debug_launch_args" can replace the arguments without changing the
  // stored options. They do so in a developer run and only if they are an object.
  Json launch_args = s.options.launch_args;
  if (debug_simulator())
    if (const Json* dbg = settings::get("debug_launch_args"); dbg && dbg->is_object()) launch_args = *dbg;
  // The link has to be taken in before the first scene is chosen, because choose_first_scene asks
  // this module for its target.
  lib_deeplink::init(launch_links::routes(launch_args));

  // Filled before the state starts, so that a request to the interface made during lib_stats::init
  // already finds its hook.
  connect_interface_hooks();
  // Needed before the age gate test below, which reads tutorial_mode from the store.
  lib_stats::init();
  // The pet's clips and sequences: the store picks the pet's next clips from them.
  lib_character::install_animation_tables();
  lib_daily_challenge::init();

  // With the age gate on, the start-up dialog sets the ads up once the player has given a birth year.
  if (!settings::flag("show_age_gate") || !lib_stats::store().tutorial_mode) setup_ads();
  else home_lib_interface::start_ads_hook() = [] { setup_ads(); };
  home_lib_interface::start_first_start_trigger();
  utils::frame_rate_display() = [] { return fps::PerformanceOutput::new_()->group; };

  // Returns false, so other listeners can get the event as well.
  s.ads_listener = input::bus().add("lib_ads_v2_event", [](const Json& e) {
    on_ads_event(e);
    return false;
  });

  // Values stored earlier take effect now, so the start does not have to wait for the network. The
  // callback below applies the stored values again once the load reports back.
  remote_values::apply_stored_remote_settings();
  lib_install_type::start();
  lib_firebase::load();
  if (settings::flag("firebase_remote_config")) {
    lib_firebase::init_remote_config();
    // The in-app defaults: each remote key's build value.
    Json defaults = Json::object();
    // A key that has no setting is left out of the defaults and not passed as null.
    for (const Json& k : record::list_or_empty(remote_values::table(), "keys"))
      if (const Json* v = settings::get(record::text(k, "key"))) defaults[record::text(k, "key")] = *v;
    lib_firebase::set_remote_config_defaults(defaults);
  }
  remote_values::load_firebase_remote_config([] {
    lib_install_type::set_remote_config_loaded();
    // Applied before autoinit(true) and the promotions, so both start with the updated settings.
    remote_values::apply_stored_remote_settings();
    // With the age gate on, the ads may not be set up yet when this callback runs.
    if (startup_globals().lib_ads)
      if (auto* ads = lib_ads_v2::get()) ads->autoinit(true);
    lib_promo::init({kPromoFont});
  });

  if (!s.key_listener) s.key_listener = input::add_key_listener(on_key);
  if (!s.system_listener) s.system_listener = input::bus().add("system", on_system);
  s.phase = Phase::Launched;
  // The first scene waits for its own timer, so everything above is finished before it is built.
  after(kFirstSceneDelayMs, delayed_step);
}

void on_game_state_checked() {
  State& s = st();
  s.phase = Phase::BackupChecked;
  // The session is loaded before the reference below is taken, as the lines that follow read and
  // change its keys.
  session::load_or_create();
  Json& ses = session_record();
  // The account is asked once. Two seconds later the answer is written to the session and saved,
  // so a start that finds the key skips this block.
  if (settings::flag("kestroEnterprise") && settings::text("targetPlatform") == "itunes" &&
      !ses.contains("icloud_connected")) {
    lib_icloud::load();
    after(kIcloudStoreDelayMs, [] {
      session_record()["icloud_connected"] = lib_icloud::is_connected();
      utils::saveSession();
    });
  }
  if (settings::flag("is_development_machine")) {
    // Development machines start muted. The change is made in the session in memory and is not
    // saved here.
    ses["music"] = false;
    ses["sound"] = false;
  }
  if (settings::flag("debug")) utils::print_r(ses, "Session:");
  // The seasonal packs hook the scene changes and answer set_check_flag from here on.
  lib_seasonal_content::init();
  // Set before seasonal_request below, so the hook is there if the request goes through it.
  globals().services.request_remote_config = [] { lib_remote_config::request_startup_config(); };
  globals().services.singular_log_event = [](const std::string& name, const Json& params) {
    return lib_singular::log_event(name, params);
  };
  if (!settings::flag("disable_remote_config")) remote_values::seasonal_request();
  languages::load_texts();
  s.phase = Phase::SessionReady;
  // The callback may come later, and launch_game does not wait for it. Singular is started from
  // inside it, once there is a result.
  lib_cmp::init({[](const Json& result) {
    if (settings::flag("singular_enabled")) lib_singular::init({true});
    else debug("singular is disabled");
  }});
  launch_game();
}

void start_function() {
  State& s = st();
  lib_overlay::load();
  // A platform stand-in: the UTF-8 text functions are the platform's own (platform/text), so nothing loads them.
  lib_easings::load();
  const Json* version = settings::get("app_version");
  std::string target = settings::text("targetPlatform");
  // The version is followed by a dot and the first letter of the target: "1.2" on "itunes" prints
  // as "1.2.i". With no version it prints "nil", and an empty target adds no letter.
  print_line("Xxxxxxxxxxxxx " + settings::text("appName") + " " + (version ? record::to_text(*version) : "nil") + "." +
             target.substr(0, 1) + " - " + platform::device::build().engine_build + " xxxxxxxxxxxxxX");
  // A platform stand-in: the particle library's per-frame update is run by the main loop from the first frame.
  utils::handleErrors();
  utils::enable_scene_info_in_non_fatals();
  globals().seed = st().options.seed;
  // A given seed makes the game's random numbers repeatable. Without one, the platform's generator
  // is seeded from the clock, if there is one.
  if (st().options.seed) globals().random.seed(*st().options.seed);
  else if (globals().now_seconds) platform::math::seed_random(static_cast<std::uint32_t>(globals().now_seconds()));
  // on_system calls this hook after a resume, so it is filled before that listener is registered
  // in launch_game.
  globals().utils.set_updating_disabled = set_updating_disabled;
  set_updating_disabled(false);
  globals().utils.get_device_language = [] { return languages::get_device_language(); };
  if (s.hooks.configure_bitmap_fonts) s.hooks.configure_bitmap_fonts();
  s.phase = Phase::Started;
  // The check carries on through the callback, so the rest of the start depends on it being
  // called; without the backup feature the step runs directly.
  if (settings::flag("can_use_android_backup")) lib_restore_backup::check(on_game_state_checked);
  else on_game_state_checked();
}

}  // namespace

Hooks& hooks() { return st().hooks; }
Phase phase() { return st().phase; }

void set_updating_disabled(bool flag) {
  // This just stores the flag in the start-up globals; whatever does the updating has to read it
  // there.
  startup_globals().updating_disabled = flag;
  debug(std::string("set_updating_disabled: ") + (flag ? "true" : "false"));
}

namespace {
std::string choose_first_scene(bool mark_link) {
  std::string name = "home_livingroom";
  const Json room = lib_stats::get_game_data("room");
  // A sleeping cat outranks the saved room, and a launch link outranks both. With "spa_bath" saved
  // and cat_sleeping at 1 the result is "home_bedroom"; a link then replaces that, unless the
  // tutorial is running.
  if (lib_stats::get_game_data("cat_sleeping") == 1) name = "home_bedroom";
  else if (room.is_string() && !room.get<std::string>().empty()) name = room.get<std::string>();
  if (lib_stats::store().tutorial_mode != true) {
    if (auto link = lib_deeplink::get_goto_scene()) {
      name = *link;
      if (mark_link) lib_stats::store().deeplink_scene_mode = true;
    }
  }
  return name;
}
}  // namespace

// Passes false, so asking for the name leaves deeplink_scene_mode untouched. The answer does not
// include the first_scene option or the fallback for an unknown scene.
std::string first_scene_name() { return choose_first_scene(false); }

// An unset is_simulator hook counts as a real device, so the answer is then false.
bool developer_run() { return settings::flag("debug") && globals().is_simulator && globals().is_simulator(); }

void load(const Options& options) {
  State& s = st();
  // Stored first, because the delayed steps read the seed, the first scene and the launch
  // arguments from here long after the caller has returned.
  s.options = options;
  // The application configuration, in force before the first step as the device's would be.
  config::apply();
  // A platform stand-in: the desktop window has no device status bar to hide.
  if (options.build_settings.is_object()) settings::load(options.build_settings);
  else settings::load_build();
  // A developer run is the debug build in the simulator.
  if (options.developer) settings::set("debug", true);
  // Debug lines (missing pictures and sounds among them) are printed only in
  // debug runs; otherwise the exit line counts the missing files.
  platform::log::set_print_debug(settings::flag("debug"));
  // Comes after the settings are loaded, since the test itself reads "debug". Values in the
  // developer's file replace those from the build.
  if (debug_simulator() && utils::isModuleAvailable("_import.is_dev_machine")) {
    if (auto dev = utils::loadTable("_import/is_dev_machine.json", platform::fs::Folder::Resource);
        dev && dev->is_object())
      for (auto& [k, v] : dev->items()) settings::set(k, v);
  }
  connect_console();
  globals().utils.get_item_name = [](const platform::display::Node& n) { return lib_object::get_item_name(n); };
  lib_object_position::load();
  lib_object_position::listen_to_banner_changes(true);
  lib_active_time::start(true);
  globals().utils.get_active_time = [](std::string_view unit) { return lib_active_time::get_active_time(unit); };
  // A platform stand-in: display objects take anchors directly, so no reference-point compatibility layer is loaded.
  startup_globals().frame_time = 1000.0 / config::kFps - 1;
  preload_shaders::load();
  lib_system_ui::load();
  s.phase = Phase::Loaded;
  // load returns before the game has started; the rest needs a loop that runs the timers.
  after(kStartDelayMs, start_function);
}

void reset() {
  State& s = st();
  // Waiting steps are cancelled before the state is replaced, so none of them can fire into the
  // new one.
  for (auto& t : s.timers) t.cancel();
  if (s.key_listener) input::remove_key_listener(s.key_listener);
  if (s.system_listener) input::bus().remove(s.system_listener);
  if (s.ads_listener) input::bus().remove(s.ads_listener);
  // The caller's hooks outlive a reset, so they need not be filled again before the next load.
  // Globals and hooks placed in other modules are not touched here.
  Hooks keep = std::move(s.hooks);
  s = State{};
  s.hooks = std::move(keep);
}

}  // namespace main_startup
