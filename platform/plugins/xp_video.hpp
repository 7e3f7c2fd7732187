#pragma once
// Stand-in for the maker's house-video plugin "plugin.mirtal.lib_ads.xp_video":
// it takes a house video answer (JSON text), "downloads" and checks it,
// plays it as a plain full-screen placeholder with quartiles, a skip control
// and an end card, and reports each phase to the listener given at init.
// Every call answers at once with (success, reason); the phases follow on
// later frames.
//
// Its file "xp_video.json" in the documents folder (or configure()) sets,
// every key optional:
//   version       what get_version answers ("2.4.0")
//   missing       optional operations it lacks: "get_version",
//                 "set_inline_install", "set_cta_defaults", "set_stats_overlay"
//   init          "success" (default) | "failed" (onInitFailed with init_error)
//                 | "refuse" (init answers false with init_reason) | "none"
//   init_ms       time to the init outcome (100)
//   load          "loaded" (default) | "failed" (load_error) | "bad_digest" |
//                 "expired" | "refuse" (load answers false with load_reason) | "none"
//   load_ms       time of each load stage (100)
//   files         {video url: its file's SHA-256}; an unlisted file matches
//                 the answer's digest, but no file has the digest of 64 zeros
//   show          "play" (default) | "fail" (onAdFailedToDisplay with show_error)
//                 | "refuse" (show answers false with show_reason)
//   playback_ms   the placeholder video's length (its duration_s, else 20 s)
//   store_opened  a click opens the store by itself (false)
//   notified      the phases say they were reported to the server (false)
//   ready         what is_ready answers, overriding the plugin's own state
//
// The placeholder ("xp_video_player") has a "xp_video_skip" control once the
// skip time has passed, and its end card an "xp_video_cta" install button and
// an "xp_video_close" control; a tap on the video itself is a click. Like a
// native player's own view, it takes only taps whose touch began on it.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/plugins/stand_in.hpp"

namespace platform::display {
class Node;
}

namespace platform::plugins {

class XpVideo : public StandIn {
 public:
  using Json = nlohmann::json;
  using Listener = std::function<void(const Json& event)>;
  // The immediate answer of a call: `success` as the plugin gives it (only
  // exactly true is a success), and its reason text (may be empty).
  struct Answer {
    Json success;
    std::string reason;
  };

  static constexpr const char* kName = "plugin.mirtal.lib_ads.xp_video";

  XpVideo() : StandIn("xp_video", "xp_video.json") {}

  // options {parental_gate, inline_install, inline_campaign, stats_overlay,
  // interstitial_skip_after_s, rewarded_skip_after_s, debug}
  Answer init(Listener listener, const Json& options);
  // {type, response | test_response, notify_url, notify_asku}
  Answer load(const Json& request);
  Json is_ready(const std::string& type);
  // {type, skip_after_s}: absent keeps the type's default given at init, 0
  // skippable at once, -1 never.
  Answer show(const Json& request);
  void set_parental_gate(bool on);
  Json clear_cache();
  // The optional operations ("missing" in the script takes them away).
  bool has(const std::string& op) const;
  Json get_version();
  void set_inline_install(bool on);
  Answer set_cta_defaults(const Json& params);
  void set_stats_overlay(bool on);

  // What a player does on the placeholder (tests call them too).
  bool showing() const { return static_cast<bool>(show_); }
  bool on_end_card() const;
  void tap_video();  // a click on the playing video
  void tap_skip();   // ends the video early, when skipping is allowed yet
  void tap_cta();    // the end card's install button
  void tap_close();  // closes the end card

  // The wall clock the expiry test reads (epoch seconds); the game gives its own.
  void set_clock(std::function<double()> now) { now_ = std::move(now); }
  // The phases raised so far, in order.
  const std::vector<Json>& raised() const { return raised_; }
  bool used() const { return !calls().empty(); }
  // {calls, raised}
  Json report() const;
  void reset() override;

 private:
  struct Loaded {
    Json answer;
    bool ready = false;
    int generation = 0;
  };
  struct Show;
  Listener listener_;
  Json options_ = Json::object();
  bool init_ok_ = false;
  bool parental_gate_ = false, inline_install_ = false, stats_overlay_ = false;
  Json cta_defaults_ = Json::object();
  std::map<std::string, Loaded> loaded_;
  std::map<std::string, std::string> cache_;  // video url -> digest, kept between loads
  std::shared_ptr<Show> show_;
  std::vector<Json> raised_;
  std::function<double()> now_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);

  void raise(Json event);
  double now_seconds() const;
  double step_ms(const char* key, double fallback) const;
  std::optional<std::string> check_answer(const Json& answer) const;
  void finish_load(const std::string& type, int generation, const Json& answer, double elapsed_ms);
  void stage(const std::string& type, int generation, double at, std::function<void()> fn);
  std::optional<double> skip_after(const std::string& type, const Json& request) const;
  void start_playback(const std::string& type, const Json& answer, std::optional<double> skip_s);
  void quartile(const std::weak_ptr<Show>& weak, int q);
  void end_card();
  void close(bool early);
  void click();
  // Whether a tap belongs to the player on screen: its touch began there.
  bool owns_tap(const std::weak_ptr<Show>& weak, std::int64_t touch_id);
};

XpVideo& xp_video();

}  // namespace platform::plugins
