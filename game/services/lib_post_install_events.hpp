#pragma once
// Engagement milestones. Counts the "post_install_event"s ({kind, id}) over
// the install and per play day (a stretch of at least 24 hours) in
// "post_install_events.json", and sends each milestone's name to
// attribution once, when its count is reached: "tutorial_completed", the
// second and third openings ("early_retained", "early_very_retained"), the
// rewarded videos watched ("ads_viewer_1" .. "ads_viewer_12") and, on the
// first three play days, 3, 6 and 12 different kinds of interaction
// ("engaged_day1_3" .. "engaged_day3_12").
#include <string>

#include <nlohmann/json.hpp>

namespace lib_post_install_events {

using Json = nlohmann::json;

inline constexpr const char* kFile = "post_install_events.json";

// Reads the file, runs the play-day check and listens (once per run).
void load();
void init();
void post_install_event(const Json& event);
// A successful "playback_ended" counts as "rv_watched".
void rewarded_video_event(const Json& event);
// Sends a milestone once (marked as sent even when attribution is off);
// milestones themselves go without data.
void log_event(const std::string& name, const Json& data = nullptr);
void check_play_day();
bool save_data();
const Json& data();
void reset();

}  // namespace lib_post_install_events
