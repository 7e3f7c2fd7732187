// The banner and interstitial waterfalls and the interstitial show path.
#include "game/core/globals.hpp"
#include "game/core/settings.hpp"
#include "game/core/utils.hpp"
#include "game/lib_ads/lib_ads.hpp"
#include "game/lib_ads/lib_ads_fields.hpp"
#include "game/lib_ads/lib_ads_v2.hpp"
#include "platform/log/log.hpp"

namespace lib_ads_v2 {

using lib_ads_fields::is_true;
using lib_ads_fields::num_of;
using lib_ads_fields::text_of;
namespace {

// Drives the banner and interstitial waterfalls and the interstitial show, together with the cap
// and waiting tests the rewarded waterfall shares. A load call moves the road map's counter to a
// position and hands its hook to the adapter; a "success" mark on that hook is what lets
// show_interstitial go on, and the show puts the counter back to 0. The interstitial side can also
// jump to a counted house position and run a second, backfill round. A first run time that is
// absent or not a number reads as 0, which makes the first-open delays count from time 0.
double first_run() {
  const Json& s = globals().session;
  return s.is_object() && s.contains("first_run") ? as_number(s["first_run"]).value_or(0) : 0;
}

}  // namespace

// A hook that loaded, or was never tried, does not wait. With a retry time of 60, a try 45 seconds
// ago still waits (45 < 60) and one exactly 60 seconds ago does not.
bool cooling_down(const Json& hook, double retry_time) {
  if (is_true(hook, "success")) return false;
  if (!hook.contains("last_try")) return false;
  auto last = as_number(hook["last_try"]);
  return last && static_cast<double>(now()) - *last < retry_time;
}

// With a cap of 3 the hook is closed once its third show is counted (3 >= 3). A cap of 0 closes it
// from the start, as a missing count reads as 0.
bool hook_capped(const Json& hook, double default_cap) {
  return num_of(hook, "displayed", 0) >= num_of(hook, "cap", default_cap);
}

// Asked at the end of a round, where one capped hook is enough to choose the longer-term delay of
// the unit over the round retry time.
bool any_hook_capped(const RoadMap& rm, double default_cap) {
  for (const Json& h : rm.hooks)
    if (hook_capped(h, default_cap)) return true;
  return false;
}

bool Layer::ad_unit_enabled(std::string_view unit) const {
  // A test driving the switch decides the rewarded unit itself.
  if (lib_ads::switch_engaged()) return unit == "video" && lib_ads::state().video_unit;
  // Switching ads off leaves the rewarded unit available as long as show_rewarded is on.
  if (!(settings::flag("showAds") || (show_rewarded && unit == "video"))) return false;
  auto it = road_map.find(std::string(unit));
  return it != road_map.end() && !it->second.hooks.empty();
}

// Answers false when the banner is off, held back or out of positions, and nothing when a load was
// started or cannot be served now. keep_state tells whether a banner hidden on purpose stays
// hidden: a plain call lifts that hold, a continuing one respects it.
std::optional<bool> Layer::show_banner(bool next, bool keep_state) {
  if (!ad_unit_enabled("banner") || banners_disabled) return false;
  if (!first_open_checked_banner) {
    if (static_cast<double>(now()) - first_run() < settings::number("fo_delay_banner", 0)) return false;
    // Once the delay has passed, it is not tested again for the life of this object.
    first_open_checked_banner = true;
  }
  if (!keep_state) keep_banner_hidden = false;
  if (keep_banner_hidden) return false;
  RoadMap& rm = road_map["banner"];
  // The border comes before the serving test, so it is up even when no banner can be asked for at
  // the moment.
  show_banner_border(true, rm.hook_at(1));
  if (!check_can_serve("banner").ok) return std::nullopt;
  int pos = rm.counter;
  if (pos == 0) next = true;
  if (next) {
    pos += 1;
    if (pos > static_cast<int>(rm.hooks.size())) pos = 1;
    // Back at the position where the round began: the timer takes over, and starting_id is cleared
    // so that the next call opens a new round.
    if (rm.starting_id && pos == *rm.starting_id) {
      rm.starting_id.reset();
      set_preload_timer("banner", C.ROUND_RETRY_TIME);
      return false;
    }
    rm.counter = pos;
    if (!rm.starting_id) rm.starting_id = pos;
  }
  Json* hook = rm.hook_at(pos);
  if (!hook) return std::nullopt;
  const std::string p = text_of(*hook, "p");
  const bool passed = cooling_down(*hook, C.NO_FILL_RETRY_TIME);
  if (!passed && is_provider_ready(p)) {
    auto& lib = providers_data[p].lib;
    if (text_of(*hook, "ty") == "banner" && lib->load_banner) lib->load_banner(*hook);
    return std::nullopt;
  }
  // The next position is tried by a nested call with keep_state on. The depth is bounded, because
  // starting_id ends the round after one pass.
  return show_banner(true, true);
}

// Goes through the hooks of the whole road map, as a banner from an earlier position may still
// exist. An adapter without a destroy operation is asked to hide instead.
void Layer::hide_banner(bool destroy, bool keep_state) {
  if (!keep_state) keep_banner_hidden = true;
  if (auto it = road_map.find("banner"); it != road_map.end())
    for (const Json& hook : it->second.hooks) {
      // Looked up with find, since indexing would add an empty record for an unknown provider.
      auto rec = providers_data.find(text_of(hook, "p"));
      if (rec == providers_data.end() || !rec->second.lib) continue;
      auto& lib = rec->second.lib;
      if (destroy && lib->destroy_banner) lib->destroy_banner(hook);
      else if (lib->hide_banner) lib->hide_banner(hook);
    }
  show_banner_border(false, nullptr, destroy);
}

// Allows one load at a time and answers false when a round has ended, nothing when a load runs or
// cannot start. Without a cap reached, the end of the ordinary round opens a backfill round in the
// same call; the end of that one, or a cap, resets the map and leaves the next attempt to the
// timer.
std::optional<bool> Layer::preload_interstitial() {
  if (interstitials_disabled) return std::nullopt;
  if (!check_can_serve("interstitial").ok) return std::nullopt;
  auto rmi = road_map.find("interstitial");
  if (rmi == road_map.end()) return std::nullopt;
  RoadMap& rm = rmi->second;
  if (rm.listen_to) {
    // An adapter that never answers blocks the waterfall just for this long. A missing listen_time
    // reads as 0 and so counts as long past.
    if (static_cast<double>(now() - rm.listen_time.value_or(0)) < C.LOAD_ANSWER_TIMEOUT) return std::nullopt;
    rm.listen_to.reset();
  }
  if (rm.hooks.empty()) return std::nullopt;
  // A round that ended answers false, also when the backfill round run at once after it loads.
  bool round_ended = false;
  const int n = static_cast<int>(rm.hooks.size());
  // Every step below moves at least one position on or ends the round, and a
  // closed house position is never jumped to again, so the advance ends
  // within one pass per round (plus the skipped positions).
  for (int guard = 0; guard < 4 * n + 8; ++guard) {
    // A house position closed in an earlier round is open again when a new round begins.
    if (!rm.starting_id) rm.house_closed.clear();
    int pos = rm.counter + 1;
    if (pos > n) pos = 1;
    const int house = xp_position_counter + 1;
    bool house_closed = rm.house_closed.count(house) > 0;
    if (!house_closed && check_xp_backfill_only) {
      try {
        // A check that throws counts as the position being open, so a failing callback does not
        // stop the waterfall.
        house_closed = check_xp_backfill_only(house);
      } catch (...) {
        house_closed = false;
      }
    }
    bool at_house = false;
    // In counted mode the house hook at the counted position goes before the ordinary order. With
    // xp_position_counter at 1 the jump goes to position 2, provided a house hook stands there.
    if (xp_counted_mode && !xp_backfill_mode.value_or(false) && !house_closed) {
      if (Json* hh = rm.hook_at(house); hh && text_of(*hh, "p") == C.HOUSE_NETWORK) {
        pos = house;
        at_house = true;
      }
    }
    if ((rm.starting_id && pos == *rm.starting_id) || rm.mode == "skipped") {
      rm.starting_id.reset();
      if (!rm.skipped.empty()) {
        rm.mode = "skipped";
        rm.last_provider_shown.reset();
        pos = rm.skipped.front();
        rm.skipped.erase(rm.skipped.begin());
        // The position now comes from the skipped list, so a failure here must not close the
        // counted house position.
        at_house = false;
      } else {
        const bool capped = any_hook_capped(rm, C.DEFAULT_CAP["interstitial"]);
        // In the backfill round house hooks are no longer tied to their counted position, so
        // positions passed over before may load now.
        if (!capped && !xp_backfill_mode.value_or(false)) {
          xp_backfill_mode = true;
          rm.counter = 0;
          rm.house_closed.clear();
          round_ended = true;
          continue;
        }
        reset_road_map("interstitial");
        xp_position_counter = 0;
        xp_backfill_mode.reset();
        set_preload_timer("interstitial", capped ? C.PRELOAD_DELAY["interstitial"] : C.ROUND_RETRY_TIME);
        return false;
      }
    }
    rm.counter = pos;
    if (!rm.starting_id) rm.starting_id = pos;
    Json& hook = *rm.hook_at(pos);
    const std::string p = text_of(hook, "p");
    const bool house_hook = p == C.HOUSE_NETWORK;
    bool may = is_provider_ready(p);
    // In the ordinary counted round a house hook reached by plain stepping is passed over unless
    // it stands at the counted position and that is open.
    if (may && house_hook && xp_counted_mode && !xp_backfill_mode.value_or(false) && (pos != house || house_closed))
      may = false;
    if (may && hook_capped(hook, C.DEFAULT_CAP["interstitial"])) {
      may = false;
      if (house_hook && xp_counted_mode && !xp_backfill_mode.value_or(false)) {
        // A capped house hook moves the count on and starts the order again from the top. If house
        // position 2 is capped, position 3 is looked at next, and without a house hook there the
        // walk resumes at position 1.
        ++xp_position_counter;
        rm.counter = 0;
        rm.starting_id.reset();
        continue;
      }
    }
    if (may && cooling_down(hook, C.NO_FILL_RETRY_TIME)) may = false;
    if (may && !xp_counted_mode && num_of(hook, "fpe", 0) == 1 && rm.last_provider_shown == p) {
      may = false;
      rm.skipped.push_back(pos);
    }
    if (may && is_provider_ready(p)) {
      // The old mark goes before the load, or the show would take an earlier success for this one.
      // cooling_down has read it by now.
      hook.erase("success");
      auto& lib = providers_data[p].lib;
      const std::string ty = text_of(hook, "ty");
      // An unknown type yields an empty operation. The reference keeps the conditional's temporary
      // alive until the end of the block.
      const auto& op = ty == "interstitial_video" ? lib->load_video : ty == "interstitial" ? lib->load_interstitial
                                                                                          : lib_ads_adapter::HookOp();
      if (op) {
        rm.listen_to = p;
        rm.listen_time = now();
        op(hook);
      }
      return round_ended ? std::optional<bool>(false) : std::nullopt;
    }
    // A house hook that cannot load at its counted position keeps that
    // position closed for the rest of the round, so the jump cannot return.
    if (at_house) rm.house_closed.insert(house);
  }
  debug("interstitial waterfall stopped: no position could be tried");
  return false;
}

// Guards the pace of interstitials: the delay after the first run, the refused first try and the
// time between ads. A hook whose "s" is 1 passes the first try. Passing with check_only off stamps
// the time the next spacing is measured from.
Answer Layer::should_show_interstitial(const Json& hook, bool check_only) {
  if (!first_open_checked_interstitial) {
    if (static_cast<double>(now()) - first_run() < settings::number("fo_delay_interstitial", 0))
      return {false, "first_open_delay"};
    first_open_checked_interstitial = true;
  }
  if (!was_tried_before) {
    if (num_of(hook, "s", 0) == 1) {
      if (!check_only) was_tried_before = true;
    } else {
      was_tried_before = true;
      return {false, "first_try"};
    }
  } else if (std::abs(static_cast<double>(global_last_ad_shown - now())) < get_min_time_between_ads()) {
    return {false, "time_between_ads"};
  }
  if (!check_only) {
    global_last_ad_shown = now();
    set_data("last_suspend", global_last_ad_shown);
  }
  return {true, std::nullopt};
}

// Collects all refusals first and changes the screen afterwards. The hook is copied and passed
// through the remote override, so settings for this hook name do not alter the road map. force
// skips the pacing test but not the need for a loaded ad.
Answer Layer::show_interstitial(const Json& hook_name_value, bool force, bool panel_off, bool check_only) {
  if (interstitials_disabled) return {false, "interstitials_disabled"};
  if (auto a = check_can_serve("interstitial"); !a.ok) return a;
  if (!hook_name_value.is_string() || !hook_names.count(hook_name_value.get<std::string>())) return {false, "bad_hook_name"};
  const std::string hook_name = hook_name_value.get<std::string>();
  auto rmi = road_map.find("interstitial");
  if (rmi == road_map.end() || rmi->second.hooks.empty()) return {false, "no_roadmap"};
  RoadMap& rm = rmi->second;
  Json copy;
  if (Json* at = rm.hook_at(rm.counter)) copy = check_remote_hook_settings_override(hook_name, utils::copy_table(*at));
  if (!copy.is_object() || !is_true(copy, "success")) {
    // A show that finds nothing loaded asks for a load, so a later one can succeed; a mere check
    // or an overridden hook does not.
    if (!check_only && !is_true(copy, "override")) preload_interstitial();
    return {false, "not_loaded"};
  }
  if (!force)
    if (auto g = should_show_interstitial(copy, check_only); !g.ok) return g;
  const std::string p = text_of(copy, "p");
  if (!is_provider_ready(p)) return {false, "bad_provider"};
  last_interstitial_hookname = hook_name;
  last_interstitial_xp_mode.reset();
  if (p == C.HOUSE_NETWORK && copy.contains("xp_mode") && copy["xp_mode"].is_string())
    last_interstitial_xp_mode = copy["xp_mode"].get<std::string>();
  if (!check_only) {
    hide_banner(false, true);
    hide_panel(true);
    panel_disabled_on_next_show = panel_off;
  }
  auto& lib = providers_data[p].lib;
  const std::string ty = text_of(copy, "ty");
  const auto& op = ty == "interstitial_video" ? lib->show_video : ty == "interstitial" ? lib->show_interstitial
                                                                                      : lib_ads_adapter::HookOp();
  if (!op) return {false, "bad_ad_type"};
  // A check ends here, after the same tests as a show and before the loading screen, the counts
  // and the adapter.
  if (check_only) return {true, std::nullopt};
  show_ad_loading_screen(true);
  set_fullscreen(true, "interstitial");
  set_display_watch(true, ty + " " + p + " " + hook_name);
  // The road map's own hook keeps the counts; the adapter sees the copy.
  // Mended: counted before the adapter is called, so an adapter answering at once cannot misplace the count.
  Json& own = *rm.hook_at(rm.counter);
  rm.last_provider_shown = p;
  if (rm.mode != "skipped") {
    rm.skipped.clear();
    rm.mode.reset();
  }
  own["displayed"] = num_of(own, "displayed", 0) + 1;
  // The raised count is written to the other hooks with the same nonzero "mid", so all of them use
  // up one cap.
  if (const double mid = num_of(own, "mid", 0); mid != 0)
    for (Json& h : rm.hooks)
      if (&h != &own && num_of(h, "mid", 0) == mid) h["displayed"] = own["displayed"];
  // The loaded ad is spent; a counter of 0 keeps a second show from finding its "success" mark.
  rm.counter = 0;
  sync_game_state();
  op(copy);
  return {true, std::nullopt};
}

// Goes through show_interstitial_fn when that is set, so a replaced show path also answers the
// question.
Answer Layer::check_will_show_interstitial(const Json& hook_name, bool force) {
  return show_interstitial_fn ? show_interstitial_fn(hook_name, force, false, true)
                              : show_interstitial(hook_name, force, false, true);
}

// Reports whether the current hook is loaded, without the pacing test or a hook name;
// show_interstitial may still refuse.
bool Layer::is_interstitial_available() {
  if (interstitials_disabled || !check_can_serve("interstitial").ok) return false;
  auto rmi = road_map.find("interstitial");
  if (rmi == road_map.end()) return false;
  const Json* h = rmi->second.hook_at(rmi->second.counter);
  return h && is_true(*h, "success");
}

// Clears the show counts as well as the mode, so capped hooks are open again and the house count
// starts from its first position.
void Layer::disable_xp_backfill_mode() {
  if (auto it = road_map.find("interstitial"); it != road_map.end())
    for (Json& h : it->second.hooks) h["displayed"] = 0;
  xp_position_counter = 0;
  xp_backfill_mode = false;
}

}  // namespace lib_ads_v2
