// The unit events of the adapters, the panel's show and hide, the
// displayed-ads milestones, the application events and the audio pause.
#include "game/audio/sounds.hpp"
#include "game/core/globals.hpp"
#include "game/core/settings.hpp"
#include "game/core/utils.hpp"
#include "game/lib_ads/lib_ads_fields.hpp"
#include "game/lib_ads/lib_ads_v2.hpp"
#include "platform/audio/audio.hpp"
#include "platform/log/log.hpp"
#include "platform/particles/particles.hpp"

namespace lib_ads_v2 {

using lib_ads_fields::is_true;
using lib_ads_fields::run_ms;
using lib_ads_fields::num_of;
using lib_ads_fields::text_of;
namespace {

// Delay before sound returns after an ad; timer units are milliseconds, unlike kBannerAfterAdS
// below, which is in seconds.
constexpr double kAudioResumeMs = 1000;
constexpr double kBannerAfterAdS = 1;

bool success_of(const Json& e) { return is_true(e, "success"); }
void raise(const char* name, Json e = Json::object()) { platform::input::bus().dispatch(name, std::move(e)); }

}  // namespace

// Only "show" answers matter. The result is written into the hook the banner waterfall stands at,
// if there is one; a failure goes straight back into show_banner, while a success clears
// starting_id.
void Layer::on_banner_event(const Json& e) {
  if (text_of(e, "action") != "show") return;
  RoadMap& rm = road_map["banner"];
  if (Json* h = rm.hook_at(rm.counter)) {
    (*h)["last_try"] = now();
    (*h)["success"] = success_of(e);
  }
  set_preload_timer("banner");
  if (!success_of(e)) {
    show_banner(true, true);
    return;
  }
  rm.starting_id.reset();
  C.PRELOAD_AFTER_TIME["banner"] = 5;
}

// Handles three actions: "preload" moves the waterfall, "closed" ends the full-screen state and
// arms the next loads, "displayed" starts the display watch and the counters. Other actions change
// nothing.
void Layer::on_interstitial_event(const Json& e) {
  const std::string action = text_of(e, "action");
  const std::string provider = text_of(e, "provider");
  std::optional<std::string> unit_id;
  if (e.is_object() && e.contains("_event") && e["_event"].is_object()) {
    const Json& ne = e["_event"];
    if (ne.contains("ad_unit_id") && ne["ad_unit_id"].is_string()) unit_id = ne["ad_unit_id"].get<std::string>();
  }
  // An ad whose raw event names an override unit was loaded outside the waterfall, so its preload
  // answer must not move the waterfall, and its close reloads that same unit.
  const bool overridden = unit_id && is_override_ad_unit_id(*unit_id).has_value();
  RoadMap& rm = road_map["interstitial"];
  if (action == "preload") {
    // An answer counts only while the waterfall is running and waits for this very provider.
    // Clearing listen_to next makes a second answer from the same provider fall out here.
    if (overridden || rm.counter <= 0 || !rm.listen_to || provider != *rm.listen_to) return;
    rm.listen_to.reset();
    Json* h = rm.hook_at(rm.counter);
    if (h) {
      (*h)["last_try"] = now();
      (*h)["success"] = success_of(e);
    }
    set_preload_timer("interstitial");
    if (!success_of(e)) {
      // In counted mode without backfill, a failed house ad gives up its position: the position
      // counter moves on by one and the waterfall is put back to 0 before the next preload.
      if (xp_counted_mode && !xp_backfill_mode.value_or(false) && provider == C.HOUSE_NETWORK) {
        ++xp_position_counter;
        rm.counter = 0;
        rm.starting_id.reset();
      }
      preload_interstitial();
      return;
    }
    // A loaded house ad is tagged with the way it got its place: "waterfall" outside counted mode,
    // otherwise "backfill" or "position". A load from another network during backfill ends the
    // backfill instead.
    if (provider == C.HOUSE_NETWORK && h)
      (*h)["xp_mode"] = !xp_counted_mode ? "waterfall" : xp_backfill_mode.value_or(false) ? "backfill" : "position";
    else if (provider != C.HOUSE_NETWORK && xp_counted_mode && xp_backfill_mode.value_or(false))
      disable_xp_backfill_mode();
    rm.starting_id.reset();
  } else if (action == "closed") {
    set_fullscreen(false);
    on_display_watch_closed();
    global_last_ad_shown = now();
    set_preload_timer("banner", kBannerAfterAdS);
    set_preload_timer("interstitial", C.PRELOAD_DELAY["interstitial"]);
    // The override unit is loaded again at once through its own provider, because the waterfall
    // timer armed above does not stand for it.
    if (overridden) {
      auto rec = providers_data.find(provider);
      if (rec != providers_data.end() && rec->second.lib && rec->second.lib->load_interstitial)
        rec->second.lib->load_interstitial({{"sid", *unit_id}});
    }
    // The banner rules listen for this event and ask again whether the banner may show; they
    // refuse while a full-screen ad is on, so the full-screen state is left first.
    raise("interstitialClose");
    on_ios_ads_event({{"mode", true}});
  } else if (action == "displayed") {
    on_display_watch_displayed();
    // A house ad whose format is not "video" leaves the game's sound running; every other ad
    // silences it.
    if (!(provider == C.HOUSE_NETWORK && text_of(e, "format") != "video")) on_ios_ads_event({{"mode", false}});
    // Only ads of other networks advance the position here; house ads advance it when their
    // preload fails.
    if (xp_counted_mode && !xp_backfill_mode.value_or(false) && provider != C.HOUSE_NETWORK) ++xp_position_counter;
    log_ads_displayed(e);
  }
}

// Turns rewarded video events into "rewarded_video_event" for the game. rewarded_video_success
// carries the outcome from "playback_ended" to "closed": it is cleared on display, set when
// playback ends and cleared again on close.
void Layer::on_video_event(const Json& e) {
  const std::string action = text_of(e, "action");
  RoadMap& rm = road_map["video"];
  if (action == "preload") {
    if (rm.counter <= 0 || !rm.listen_to || text_of(e, "provider") != *rm.listen_to) return;
    rm.listen_to.reset();
    if (Json* h = rm.hook_at(rm.counter)) {
      (*h)["last_try"] = now();
      (*h)["success"] = success_of(e);
    }
    raise("rewarded_video_event", {{"action", "preload"}, {"success", success_of(e)}});
    set_preload_timer("video");
    if (!success_of(e)) {
      // A failed load is tried again only after the configured delay, and only when videos load by
      // themselves.
      if (auto_load_video) set_preload_timer("video", C.PRELOAD_DELAY["video"]);
      return;
    }
    rm.starting_id.reset();
  } else if (action == "playback_ended") {
    last_video_shown_time = run_ms();
    set_fullscreen(false);
    on_display_watch_closed();
    global_last_ad_shown = now();
    was_tried_before = true;
    rewarded_video_success = success_of(e);
    raise("rewarded_video_event", {{"action", "playback_ended"}, {"success", success_of(e)}});
    if (auto_load_video) set_preload_timer("video", C.PRELOAD_DELAY["video"]);
    set_preload_timer("banner", kBannerAfterAdS);
    on_ios_ads_event({{"mode", true}});
  } else if (action == "closed") {
    last_video_shown_time = run_ms();
    set_fullscreen(false);
    on_display_watch_closed();
    global_last_ad_shown = now();
    // A video closed without a successful end still owes the game an answer, so a failed
    // "playback_ended" is raised here. After a success this is skipped, or the reward would be
    // followed by a failure.
    if (!rewarded_video_success) {
      raise("rewarded_video_event", {{"action", "playback_ended"}, {"success", false}});
      if (auto_load_video) set_preload_timer("video", C.PRELOAD_DELAY["video"]);
      set_preload_timer("banner", kBannerAfterAdS);
    }
    rewarded_video_success = false;
    on_ios_ads_event({{"mode", true}});
  } else if (action == "displayed") {
    on_display_watch_displayed();
    on_ios_ads_event({{"mode", false}});
    rewarded_video_success = false;
    // The view counts towards the hook name's caps once it is on screen.
    if (last_video_hookname && *last_video_hookname != "no_hookname_provided") {
      Json history = get_data(*last_video_hookname);
      // Stored data of another shape is replaced by an empty list, so the time can be appended.
      if (!history.is_array()) history = Json::array();
      history.push_back(now());
      set_data(*last_video_hookname, history);
    }
    log_ads_displayed(e);
  }
}

// Without a hook at the current counter the answer is dropped. A failure asks for another preload;
// a success calls show_panel with keep_state, so a panel hidden while it was loading stays hidden.
void Layer::on_panel_event(const Json& e) {
  if (text_of(e, "action") != "preload") return;
  RoadMap& rm = road_map["panel"];
  Json* h = rm.hook_at(rm.counter);
  if (!h) return;
  (*h)["last_try"] = now();
  (*h)["success"] = success_of(e);
  if (!success_of(e)) {
    preload_panel(true);
    return;
  }
  rm.starting_id.reset();
  show_panel(false, true);
}

// Returns false when the panel is held back on purpose, and nullopt otherwise, whether it was
// shown, is being loaded or cannot be served. A panel that is not ready is preloaded, and
// on_panel_event calls back here once it has loaded.
std::optional<bool> Layer::show_panel(bool hide, bool keep_state) {
  if (hide) {
    keep_panel_hidden = true;
    return false;
  }
  if (!keep_state) keep_panel_hidden = false;
  if (keep_panel_hidden) return false;
  // Skips a single show: the flag is used up here, so the next call goes on.
  if (panel_disabled_on_next_show) {
    panel_disabled_on_next_show = false;
    return false;
  }
  auto rmi = road_map.find("panel");
  if (!check_can_serve("panel").ok || rmi == road_map.end() || rmi->second.hooks.empty()) return std::nullopt;
  RoadMap& rm = rmi->second;
  Json* h = rm.hook_at(rm.counter);
  const std::string p = h ? text_of(*h, "p") : "";
  // The order of the tests matters: the provider's lib is reached only after is_provider_ready
  // accepts it. A hook without "success" compares null with true and so counts as not loaded.
  if (h && h->value("success", Json()) == true && is_provider_ready(p) && text_of(*h, "ty") == "panel" &&
      providers_data[p].lib->show_panel)
    providers_data[p].lib->show_panel(*h);
  else
    preload_panel(true);
  return std::nullopt;
}

// The hide goes to the provider of every panel hook, not just the current one. With keep_state the
// sticky hidden flag is left as it was.
void Layer::hide_panel(bool keep_state) {
  if (!keep_state) keep_panel_hidden = true;
  auto rmi = road_map.find("panel");
  if (rmi == road_map.end()) return;
  for (const Json& h : rmi->second.hooks) {
    auto rec = providers_data.find(text_of(h, "p"));
    if (rec != providers_data.end() && rec->second.lib && rec->second.lib->hide_panel) rec->second.lib->hide_panel(h);
  }
}

void Layer::log_ads_displayed(const Json& e) {
  if (!ads_displayed_logging) return;
  const std::string name = text_of(e, "name");
  if ((name != "video_event" && name != "interstitial_event") || text_of(e, "action") != "displayed" ||
      text_of(e, "provider") == C.HOUSE_NETWORK)
    return;
  Json rec = get_data("ads_counter");
  if (!rec.is_object()) rec = Json::object();
  // A missing or unreadable count starts from 0, so the first display stores 1.
  const double cnt = num_of(rec, "cnt", 0) + 1;
  rec["cnt"] = cnt;
  for (const auto& m : ads_displayed_milestones) {
    // A milestone logs once: with a count of 5 it is passed over at 4, logged at 5, and skipped
    // from then on because its name is in the record. One added later with a lower count is logged
    // at the next display.
    if (rec.contains(m.name) || m.count > cnt) continue;
    utils::logEvent(m.name, Json::object());
    rec[m.name] = true;
  }
  set_data("ads_counter", rec);
}

// Adapters get each event first, then the layer acts on it. A resume restarts the ads only after a
// suspension longer than MAX_SUSPEND_TIME; a shorter one keeps timers and loaded ads.
void Layer::on_application_event(const Json& e) {
  for (auto& [name, rec] : providers_data)
    if (rec.lib && rec.lib->onSystemEvent) rec.lib->onSystemEvent(e);
  const std::string type = text_of(e, "type");
  if (type == "applicationExit") {
    stop_all_timers();
  } else if (type == "applicationSuspend") {
    last_suspended = now();
    set_display_watch(false);
  } else if (type == "applicationResume" && (settings::flag("showAds") || show_rewarded)) {
    if (static_cast<double>(now() - last_suspended) > C.MAX_SUSPEND_TIME) {
      debug("resume after a long suspension: restarting the ads");
      // Old timers go first, so none fires into the freshly started state. hide_panel(true) keeps
      // the player-facing hidden flag unchanged across the restart.
      stop_all_timers();
      hide_banner(true, true);
      hide_panel(true);
      initialized = false;
      init();
    }
  }
}

void Layer::stop_all_timers() {
  autoinit_timer.cancel();
  cancel_provider_init_timers();
  // Each timer is cancelled before clear() drops its handle, since nothing could reach it
  // afterwards.
  for (auto& [unit, t] : preload_timers) t.cancel();
  preload_timers.clear();
}

void Layer::on_ios_ads_event(const Json& e) {
  if (settings::text("targetPlatform") != "itunes" || !e.is_object()) return;
  // Only an explicit false pauses the sound; a missing or non-boolean mode reads as true and
  // resumes it.
  const bool mode = !(e.contains("mode") && e["mode"].is_boolean()) || e["mode"].get<bool>();
  if (!mode) {
    platform::audio::pause_all();
    platform::audio::set_master_volume(0.0001);
    return;
  }
  platform::anim::timers().perform_with_delay(kAudioResumeMs, [](platform::anim::TimerEvent&) {
    platform::audio::resume_all();
    const Json& ses = globals().session;
    // resume_all also wakes the background music, so it is paused again when the session has music
    // off, before the volume goes back up. The setting is read when the timer fires, so a change
    // made during the delay counts.
    const bool music_off = ses.is_object() && ses.contains("music") && ses["music"] == false;
    if (music_off)
      if (auto* m = sounds::manager())
        if (m->channels.bgMusic) platform::audio::pause(*m->channels.bgMusic);
    platform::audio::set_master_volume(1);
  });
  platform::particles::reset_last_frame_time();
}

}  // namespace lib_ads_v2
