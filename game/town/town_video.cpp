/*
 * Starts a rewarded video and reports its end through v.done. The session flag and the ad's
 * readiness are checked first, then the callback is registered, then the video is shown. The
 * result is the handle from claim_video, or null when no video was started.
 */
#include "game/town/town_video.hpp"

#include <memory>

#include "game/core/globals.hpp"
#include "game/core/utils.hpp"
#include "game/home/interface/interface_module.hpp"
#include "game/home/interface/main_interface.hpp"
#include "game/lib_ads/lib_ads.hpp"

namespace home_zorarerar {

using Json = nlohmann::json;

std::shared_ptr<int> play_speedup_video(const SpeedupVideo& v) {
  const Json& session = globals().session;
  // A missing flag, or any value but true, counts as off.
  const bool show_video = session.is_object() && session.value("show_video", Json(false)) == true;
  if (!show_video || !lib_ads::is_video_ready(v.placement).ready) {
    home_lib_interface::log_speedup_dialog("error - no fill", v.placement, v.location);
    if (auto& hud = home_lib_interface::module().main_interface) {
      hud->show_watch_video_dialog(true, {}, 0, "", "coins");
      hud->show_watch_video_dialog("set_error");
    }
    // v.done is not called on either null return, so callers must handle null themselves.
    return nullptr;
  }
  if (!home_lib_interface::module().main_interface) return nullptr;
  // The HUD hands the video's end to this one callback and then drops it.
  auto claim = home_lib_interface::claim_video([v](const Json& e) {
    const bool watched = e.value("success", false) == true;
    if (watched) {
      utils::logEvent("rewarded_video", {{"rewarded_video_reward", v.reward}});
      Json& ses = globals().session;
      if (ses.is_object()) ses["shown_videos"] = ses.value("shown_videos", 0) + 1;
      utils::saveSession();
    }
    home_lib_interface::log_speedup_dialog(watched ? "video watched" : "video skipped", v.placement, v.location);
    if (v.done) v.done(watched);
  });
  // Shown only after the claim, so the callback is in place when the video ends.
  lib_ads::show_video(v.placement);
  return claim;
}

}  // namespace home_zorarerar
