// The rewarded waterfall, the show, the readiness question with its caps per
// hook name, and the panel loads.
#include <limits>

#include "game/core/globals.hpp"
#include "game/core/settings.hpp"
#include "game/lib_ads/lib_ads_fields.hpp"
#include "game/lib_ads/lib_ads_v2.hpp"
#include "platform/log/log.hpp"

namespace lib_ads_v2 {

using lib_ads_fields::is_true;
using lib_ads_fields::run_ms;
using lib_ads_fields::num_of;
using lib_ads_fields::text_of;

// Runs the rewarded video waterfall and the panel loads over the shared road map, whose hooks sit
// at positions counted from 1. preload_video moves the counter along until a network is asked to
// load, show_video spends the hook the counter stands on and puts the counter back to 0, and
// is_video_ready answers whether a show could start now. Both of the latter fall back to
// select_ready_video_hook when the counter holds no hook. The caps per hook name are judged in
// is_video_ready alone, so a caller asks it before show_video.
bool cooling_down(const Json& hook, double retry_time);
bool hook_capped(const Json& hook, double default_cap);
bool any_hook_capped(const RoadMap& rm, double default_cap);

namespace {

constexpr std::int64_t kDay = 86400;
constexpr std::int64_t kHour = 3600;

}  // namespace

// Walks on from the stored counter, so a later call continues after the position tried last.
// Answers false when a round has ended and nothing when a position was taken or the unit cannot
// run. With three hooks and a fresh map, positions 1, 2 and 3 are tried; the fourth step wraps to
// 1, meets starting_id and ends the round.
std::optional<bool> Layer::preload_video() {
  if (rewarded_videos_disabled) return std::nullopt;
  if (!check_can_serve("video").ok) return std::nullopt;
  auto rmi = road_map.find("video");
  if (rmi == road_map.end() || rmi->second.hooks.empty()) return std::nullopt;
  RoadMap& rm = rmi->second;
  const int n = static_cast<int>(rm.hooks.size());
  for (int guard = 0; guard < 4 * n + 8; ++guard) {
    int pos = rm.counter + 1;
    if (pos > n) pos = 1;
    if ((rm.starting_id && pos == *rm.starting_id) || rm.mode == "skipped") {
      // Positions held back by the "fpe" rule get their turn once the normal round is over, one
      // per step. last_provider_shown is forgotten first, or the same rule would hold them back
      // again.
      rm.starting_id.reset();
      if (!rm.skipped.empty()) {
        rm.mode = "skipped";
        rm.last_provider_shown.reset();
        pos = rm.skipped.front();
        rm.skipped.erase(rm.skipped.begin());
      } else {
        // The caps are read before reset_road_map, because they decide the delay and the reset
        // works on the same map.
        const bool capped = any_hook_capped(rm, C.DEFAULT_CAP["video"]);
        reset_road_map("video");
        set_preload_timer("video", capped ? C.PRELOAD_DELAY["video"] : C.ROUND_RETRY_TIME);
        return false;
      }
    }
    rm.counter = pos;
    if (!rm.starting_id) rm.starting_id = pos;
    Json& hook = *rm.hook_at(pos);
    const std::string p = text_of(hook, "p");
    bool may = is_provider_ready(p) && !hook_capped(hook, C.DEFAULT_CAP["video"]) &&
               !cooling_down(hook, C.NO_FILL_RETRY_TIME);
    // A hook with "fpe" 1 does not follow a show of its own provider; it waits in the skipped list
    // until the rest of the round has been tried.
    if (may && num_of(hook, "fpe", 0) == 1 && rm.last_provider_shown == p) {
      may = false;
      rm.skipped.push_back(pos);
    }
    if (may) {
      auto& lib = providers_data[p].lib;
      if (text_of(hook, "ty") == "rewarded_video" && lib->load_rewarded_video) {
        // Noted before the load call, so an adapter that answers from inside the call finds itself
        // expected.
        rm.listen_to = p;
        lib->load_rewarded_video(hook);
      }
      return std::nullopt;
    }
  }
  return false;
}

// Takes the first position, in road map order, whose network says it already holds a video. The
// no-fill wait is not looked at, since the network is asked directly. The choice is written back
// as if a load had succeeded: show_video insists on "success", and clearing starting_id lets the
// next preload begin a new round.
std::optional<int> Layer::select_ready_video_hook(RoadMap& entry) {
  for (int pos = 1; pos <= static_cast<int>(entry.hooks.size()); ++pos) {
    Json& h = *entry.hook_at(pos);
    const std::string p = text_of(h, "p");
    if (p.empty() || text_of(h, "ty") != "rewarded_video" || !is_provider_ready(p)) continue;
    if (hook_capped(h, C.DEFAULT_CAP["video"])) continue;
    auto& lib = providers_data[p].lib;
    if (!lib->is_rewarded_video_ready || !lib->is_rewarded_video_ready(h)) continue;
    entry.counter = pos;
    entry.starting_id.reset();
    h["success"] = true;
    set_preload_timer("video");
    return pos;
  }
  return std::nullopt;
}

void Layer::show_video(const std::optional<std::string>& hook_name) {
  if (rewarded_videos_disabled || !check_can_serve("video").ok) return;
  auto rmi = road_map.find("video");
  if (rmi == road_map.end() || rmi->second.hooks.empty()) return;
  RoadMap& rm = rmi->second;
  int pos = rm.counter;
  if (!rm.hook_at(pos)) pos = select_ready_video_hook(rm).value_or(0);
  Json* hook = rm.hook_at(pos);
  if (!hook) return;
  const std::string p = text_of(*hook, "p");
  if (!is_true(*hook, "success") || !is_provider_ready(p) || text_of(*hook, "ty") != "rewarded_video" ||
      !providers_data[p].lib->show_rewarded_video)
    return;
  // The second argument keeps the banner's state, so hiding it for the video does not set
  // keep_banner_hidden.
  hide_banner(false, true);
  hide_panel(true);
  // Mended: the hook name's view is recorded when the video is on screen ("displayed"), not here, so a show that
  // never comes up does not spend a capped offer's view.
  show_ad_loading_screen(true);
  set_fullscreen(true, "rewarded");
  last_video_hookname = hook_name.value_or("no_hookname_provided");
  last_video_shown_time = run_ms();
  set_display_watch(true, "rewarded " + p + " " + *last_video_hookname);
  // Mended: the counts are kept before the adapter's show, so an answer it gives at once finds them made.
  rm.last_provider_shown = p;
  // During the skipped pass the list is kept, so the positions still waiting get their turn after
  // this show.
  if (rm.mode != "skipped") {
    rm.skipped.clear();
    rm.mode.reset();
  }
  (*hook)["displayed"] = num_of(*hook, "displayed", 0) + 1;
  // Hooks with the same nonzero "mid" share one count: if two of them stand at 2 and one is shown,
  // both stand at 3 and reach their caps by the shared number.
  if (const double mid = num_of(*hook, "mid", 0); mid != 0)
    for (Json& h : rm.hooks)
      if (&h != hook && num_of(h, "mid", 0) == mid) h["displayed"] = (*hook)["displayed"];
  // Position 0 holds no hook, so the video just spent cannot be shown twice; the next show needs a
  // new load or a network found ready.
  rm.counter = 0;
  sync_game_state();
  // The adapter gets a copy, taken after the count was raised, so changes to the road map during
  // the show do not reach the data it works with.
  const Json shown = *hook;
  providers_data[p].lib->show_rewarded_video(shown);
}

// Tests from the general to the particular and names the first obstacle. On success the reason
// still carries its starting text, "unknown" or "videos_disabled", so the flag alone is the
// answer.
Answer Layer::is_video_ready(const std::optional<std::string>& hook_name, bool check_only) {
  if (rewarded_videos_disabled) return {false, "rewarded_videos_disabled"};
  if (!initialized) return {false, "not_initialized"};
  std::string reason = "unknown";
  if (!show_rewarded) {
    reason = "videos_disabled";
    if (!settings::flag("showAds")) return {false, reason};
  }
  if (!check_can_serve("video").ok) return {false, "cant_serve"};
  auto rmi = road_map.find("video");
  if (rmi == road_map.end() || rmi->second.hooks.empty()) return {false, "bad_video_roadmap"};
  RoadMap& rm = rmi->second;
  int pos = rm.counter;
  // After a reset or a show the position holds no hook: a network that
  // already has a video again is looked for.
  if (!rm.hook_at(pos)) pos = select_ready_video_hook(rm).value_or(pos);
  Json* hook = rm.hook_at(pos);
  if (!hook) return {false, "bad_hook_settings_" + std::to_string(pos)};
  const std::string p = text_of(*hook, "p");
  if (!is_provider_ready(p)) return {false, "bad_provider"};
  if (text_of(*hook, "ty") != "rewarded_video") return {false, "bad_type"};
  auto& lib = providers_data[p].lib;
  if (!lib->is_rewarded_video_ready) return {false, "missing_check_function"};
  const bool ready = lib->is_rewarded_video_ready(*hook);
  if (!ready) {
    reason = "no_fill";
    // A timer already waiting is left alone; otherwise repeated questions would keep pushing the
    // next load back.
    if (!check_only && auto_load_video && !preload_timers.count("video")) set_preload_timer("video", 1);
    return {false, reason};
  }
  if (hook_name && hook->contains(*hook_name) && (*hook)[*hook_name].is_object()) {
    const Json& caps = (*hook)[*hook_name];
    // A cap that is absent or not a number caps nothing.
    constexpr double kNoCap = std::numeric_limits<double>::infinity();
    const double day = caps.contains("shows_per_day") ? as_number(caps["shows_per_day"]).value_or(kNoCap) : kNoCap;
    const double hour = caps.contains("shows_per_hour") ? as_number(caps["shows_per_hour"]).value_or(kNoCap) : kNoCap;
    if (day < kNoCap || hour < kNoCap) {
      if (day <= 0 || hour <= 0) return {false, "hookname_disabled"};
      // The history is a list of view times. Entries that are not numbers or are older than a day
      // are dropped and the shorter list is stored, whichever answer follows. With shows_per_hour
      // 2 and views 10 minutes, 50 minutes and 5 hours ago, last_hour is 2 and last_day 3, so the
      // hour cap answers.
      Json history = get_data(*hook_name);
      if (history.is_array()) {
        const std::int64_t t = now();
        Json kept = Json::array();
        int last_hour = 0;
        for (const Json& v : history) {
          auto at = as_number(v);
          if (!at || *at < static_cast<double>(t - kDay)) continue;
          kept.push_back(v);
          if (*at > static_cast<double>(t - kHour)) ++last_hour;
        }
        const int last_day = static_cast<int>(kept.size());
        set_data(*hook_name, kept);
        if (hour <= last_hour) return {false, "hour_cap_reached"};
        if (day <= last_day) return {false, "day_cap_reached"};
      }
    }
  }
  return {true, reason};
}

// Unless next is set, the position the counter stands on is tried again before moving on; a
// counter of 0 has no hook and forces a step. With two hooks that both fail from a fresh map, 1
// and 2 are tried, the wrap to 1 meets starting_id and the answer is false. The counter then still
// stands on 2.
std::optional<bool> Layer::preload_panel(bool next) {
  if (!check_can_serve("panel").ok) return std::nullopt;
  auto rmi = road_map.find("panel");
  if (rmi == road_map.end() || rmi->second.hooks.empty()) return std::nullopt;
  RoadMap& rm = rmi->second;
  const int n = static_cast<int>(rm.hooks.size());
  for (int guard = 0; guard <= n + 1; ++guard) {
    int pos = rm.counter;
    if (pos == 0) next = true;
    if (next) {
      pos += 1;
      if (pos > n) pos = 1;
      if (rm.starting_id && pos == *rm.starting_id) {
        rm.starting_id.reset();
        return false;
      }
      rm.counter = pos;
      if (!rm.starting_id) rm.starting_id = pos;
    }
    Json& hook = *rm.hook_at(pos);
    const std::string p = text_of(hook, "p");
    if (!cooling_down(hook, C.NO_FILL_RETRY_TIME) && is_provider_ready(p)) {
      auto& lib = providers_data[p].lib;
      if (text_of(hook, "ty") == "panel" && lib->load_panel) lib->load_panel(hook);
      return std::nullopt;
    }
    next = true;
  }
  return false;
}

}  // namespace lib_ads_v2
