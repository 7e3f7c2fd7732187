/*
 * Imitates a video ad plugin: it checks an ad answer, plays a timed mock video on the stage and
 * raises events to one listener. The order is init, load, show; each returns at once whether it
 * was accepted, and the outcome follows as events. loaded_ has one slot per type, whose generation
 * voids the steps of a replaced load, and show_ is the single show in progress. Playback runs
 * through four quartiles to the end card and then to close(). Delayed callbacks check that their
 * load, show or object state is still current before they act.
 */
#include "platform/plugins/xp_video.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <ctime>
#include <set>

#include "platform/display/shapes.hpp"
#include "platform/display/stage.hpp"
#include "platform/log/log.hpp"
#include "platform/text/json.hpp"

namespace platform::plugins {

using Json = nlohmann::json;

namespace {

constexpr double kInitMs = 100;
constexpr double kStageMs = 100;
constexpr double kDefaultVideoS = 20;
// Without a skip time from the show or the init, an interstitial may be
// skipped after 5 s and a rewarded video not at all.
constexpr double kInterstitialSkipS = 5;

// 64 hex digits are the 32 bytes of a SHA-256 digest; upper and lower case both pass.
bool is_hex_digest(const Json& v) {
  if (!v.is_string()) return false;
  const auto& s = v.get_ref<const std::string&>();
  return s.size() == 64 && std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isxdigit(c) != 0; });
}

double json_number(const Json& obj, const char* key, double fallback) {
  if (!obj.is_object()) return fallback;
  auto it = obj.find(key);
  return it != obj.end() && it->is_number() ? it->get<double>() : fallback;
}

}  // namespace

// State of one show, owned by show_. Timers and listeners hold it weakly and compare it with
// show_, so those of a closed show do nothing; a strong pointer in a listener would also form a
// cycle through `view`.
struct XpVideo::Show {
  std::string type;
  Json answer;
  std::shared_ptr<display::Node> view;
  std::shared_ptr<display::Text> label;
  std::optional<double> skip_s;  // nullopt: never
  double playback_ms = 0;
  int quartile = 0;
  // Set at the full quartile of a rewarded video and reported by onAdClosed.
  bool rewarded = false;
  bool end_card = false;
  // Touches that began on the player. A native player's view sees only
  // touches that start on it: the release of the touch that asked for the
  // show is no tap on the video.
  std::set<std::int64_t> pressed;
  // Takes the id out of the set, so one press allows one tap at most.
  bool own_tap(std::int64_t id) { return pressed.erase(id) > 0; }
};

double XpVideo::now_seconds() const {
  return now_ ? now_() : static_cast<double>(std::time(nullptr));
}

// A negative setting becomes 0, because later() drops negative delays and the step would never
// come.
double XpVideo::step_ms(const char* key, double fallback) const { return std::max(0.0, number(key, fallback)); }

// Only events that already carry "notified" have it switched on. The event is kept before the
// listener runs, and the listener may call back into this class, so callers set their state first
// and check show_ again if they go on.
void XpVideo::raise(Json event) {
  if (flag("notified", false) && event.contains("notified")) event["notified"] = true;
  raised_.push_back(event);
  if (listener_) listener_(event);
}

bool XpVideo::has(const std::string& op) const {
  if (const Json* missing = get("missing"); missing && missing->is_array())
    for (const Json& m : *missing)
      if (m == op) return false;
  return true;
}

XpVideo::Answer XpVideo::init(Listener listener, const Json& options) {
  record("init", options);
  // The listener and options are replaced on every call, even one that is then refused or finds
  // the plugin already initialised.
  listener_ = std::move(listener);
  options_ = options.is_object() ? options : Json::object();
  parental_gate_ = options_.value("parental_gate", false);
  inline_install_ = options_.value("inline_install", false);
  stats_overlay_ = options_.value("stats_overlay", false);
  const std::string mode = text("init", "success");
  if (mode == "refuse") return {false, text("init_reason", "init_refused")};
  // init_ok_ is set by the timer below, so this applies only once a success has arrived; no second
  // event is raised.
  if (init_ok_) return {true, "already_initialized"};
  // Accepted, but no event ever follows: the case of a service that stays silent.
  if (mode == "none") return {true, ""};
  // reset() replaces alive_, so a callback from before a reset, or one that outlives this object,
  // finds the weak pointer expired.
  std::weak_ptr<bool> alive = alive_;
  const bool ok = mode != "failed";
  later(step_ms("init_ms", kInitMs), [this, alive, ok] {
    if (alive.expired()) return;
    // Set before the event, so the listener can call load() straight from onInitSuccess.
    init_ok_ = ok;
    if (ok) raise({{"phase", "onInitSuccess"}});
    else raise({{"phase", "onInitFailed"}, {"error", text("init_error", "init_failed")}});
  });
  return {true, ""};
}

// The checks run in a fixed order and the first that fails names the error; nullopt means the
// answer can be played.
std::optional<std::string> XpVideo::check_answer(const Json& answer) const {
  if (!answer.is_object()) return "invalid_response";
  if (answer.value("success", Json()) != Json(true)) return "no_fill";
  if (answer.value("format", Json()) != Json("video")) return "not_video";
  const Json& expires = answer.value("expires_at", Json());
  // The time is in seconds and the limit itself is too late: at 1000, an expires_at of 1000 is
  // expired and 1001 is not.
  if (!expires.is_number() || expires.get<double>() <= now_seconds()) return "expired";
  const Json video = answer.value("video", Json());
  if (!video.is_object() || !video.value("url", Json()).is_string()) return "no_video";
  // A stream leaves no file to compare, so it needs no digest.
  if (video.value("mode", Json("download")) == Json("stream")) return std::nullopt;
  const Json& digest = video.value("sha256", Json());
  if (!is_hex_digest(digest)) return "bad_sha256";
  // The file is taken to match unless the "files" setting gives another digest for its url, which
  // is how a damaged download is played out.
  std::string file_digest = digest.get<std::string>();
  if (const Json* files = get("files"); files && files->is_object()) {
    const std::string url = video["url"].get<std::string>();
    if (auto it = files->find(url); it != files->end() && it->is_string()) file_digest = it->get<std::string>();
  }
  if (file_digest == std::string(64, '0')) file_digest.clear();  // no file has that digest
  // Both sides go to lower case, since hex digests may come in either.
  std::string want = digest.get<std::string>(), have = file_digest;
  std::transform(want.begin(), want.end(), want.begin(), [](unsigned char c) { return std::tolower(c); });
  std::transform(have.begin(), have.end(), have.begin(), [](unsigned char c) { return std::tolower(c); });
  if (want != have) return "sha256_mismatch";
  return std::nullopt;
}

// Runs one step of a load `at` ms from now. It is skipped if the slot has gone or belongs to a
// newer load.
void XpVideo::stage(const std::string& type, int generation, double at, std::function<void()> fn) {
  std::weak_ptr<bool> alive = alive_;
  later(at, [this, alive, type, generation, fn = std::move(fn)] {
    if (alive.expired()) return;
    auto it = loaded_.find(type);
    if (it == loaded_.end() || it->second.generation != generation) return;  // a newer load replaced it
    fn();
  });
}

XpVideo::Answer XpVideo::load(const Json& request) {
  Json args = request.is_object() ? request : Json::object();
  // The answer and the tokens stay out of the record: its size and whether
  // a notify address and click token came are enough to follow a test.
  Json kept = {{"type", args.value("type", Json())}};
  const bool test = args.contains("test_response");
  // When both are given, test_response wins over response.
  const Json text_v = args.value(test ? "test_response" : "response", Json());
  kept["test"] = test;
  kept["bytes"] = text_v.is_string() ? text_v.get_ref<const std::string&>().size() : 0;
  kept["notify_url"] = args.value("notify_url", Json()).is_string();
  kept["notify_asku"] = args.value("notify_asku", Json()).is_string();
  record("load", kept);
  const Json type_v = args.value("type", Json());
  if (!type_v.is_string()) return {false, "bad_type"};
  const std::string type = type_v.get<std::string>();
  if (!init_ok_) return {false, "not_initialized"};
  // Only the type on screen is blocked; another type can load during a show.
  if (show_ && show_->type == type) return {false, "showing"};
  const std::string mode = text("load", "loaded");
  if (mode == "refuse") return {false, text("load_reason", "load_refused")};
  if (!text_v.is_string()) return {false, "no_response"};
  Loaded& slot = loaded_[type];
  const int generation = slot.generation + 1;
  // The new generation voids the timers of an earlier load, and a video of this type that was
  // ready is lost, even if the new load fails.
  slot = Loaded{Json(), false, generation};
  // The slot stays unready with no timer, so the load hangs until another load replaces it.
  if (mode == "none") return {true, ""};

  auto parsed = text::parse_json(text_v.get<std::string>());
  const Json answer = parsed ? *parsed : Json();
  std::optional<std::string> error = check_answer(answer);
  // An error in the answer itself comes before the one the settings ask for.
  if (!error && mode == "failed") error = text("load_error", "download_failed");
  if (!error && mode == "bad_digest") error = "sha256_mismatch";
  if (!error && mode == "expired") error = "expired";

  const double step = step_ms("load_ms", kStageMs);
  // With a step of 100 ms, a download reports json at 100, its halves at 200 and 300, and finishes
  // at 300. A cached video finishes at 200 and a stream at 100.
  double at = step;
  stage(type, generation, at, [this, type, step] {
    raise({{"phase", "onAdLoadProgress"}, {"ad_type", type}, {"stage", "json"}, {"elapsed_ms", step}});
  });
  if (error) {
    stage(type, generation, at, [this, type, e = *error] {
      // Erased before the event, so the listener can start a new load of this type without this
      // step removing it.
      loaded_.erase(type);
      raise({{"phase", "onAdFailedToLoad"}, {"ad_type", type}, {"error", e}});
    });
    return {true, ""};
  }
  const Json& video = answer["video"];
  const std::string url = video["url"].get<std::string>();
  const bool stream = video.value("mode", Json("download")) == Json("stream");
  const double total = json_number(video, "bytes", -1);
  // Both url and digest must equal those of an earlier finished load; the same address with a new
  // digest downloads again.
  const bool cached = !stream && cache_.count(url) && cache_[url] == video.value("sha256", "");
  if (cached) {
    at += step;
    stage(type, generation, at, [this, type, total, at] {
      raise({{"phase", "onAdLoadProgress"}, {"ad_type", type}, {"stage", "video_cache"}, {"elapsed_ms", at},
             {"bytes", total}, {"total", total}, {"digest_ms", 3}});
    });
  } else if (!stream) {
    for (int half = 1; half <= 2; ++half) {
      at += step;
      const double bytes = total > 0 ? total * half / 2 : 0;
      // KiB per second for half the file: 2,048,000 bytes with a 100 ms step give 1000 KiB in 0.1
      // s, so 10000. An unknown size (-1) gives 0 here and for the bytes, while `total` stays -1.
      const double kbps = step > 0 && total > 0 ? (total / 2 / 1024) / (step / 1000) : 0;
      stage(type, generation, at, [this, type, bytes, total, kbps, at] {
        raise({{"phase", "onAdLoadProgress"}, {"ad_type", type}, {"stage", "download"}, {"elapsed_ms", at},
               {"bytes", bytes}, {"total", total}, {"kbps", kbps}});
      });
    }
  }
  stage(type, generation, at, [this, type, generation, answer, at] { finish_load(type, generation, answer, at); });
  return {true, ""};
}

void XpVideo::finish_load(const std::string& type, int generation, const Json& answer, double elapsed_ms) {
  const Json& video = answer["video"];
  const std::string url = video["url"].get<std::string>();
  const bool stream = video.value("mode", Json("download")) == Json("stream");
  // Entered only at the end, so a load that failed or was replaced leaves nothing in the cache.
  if (!stream) cache_[url] = video.value("sha256", "");
  // Marked ready before the events, so the listener can call show() from onAdLoaded.
  loaded_[type] = Loaded{answer, true, generation};
  const double total = json_number(video, "bytes", -1);
  raise({{"phase", "onAdLoadProgress"}, {"ad_type", type}, {"stage", "done"}, {"elapsed_ms", elapsed_ms},
         {"bytes", stream ? 0.0 : total}, {"total", total}});
  raise({{"phase", "onAdLoaded"}, {"ad_type", type}});
}

Json XpVideo::is_ready(const std::string& type) {
  record("is_ready", {{"type", type}});
  // A "ready" setting overrides the real state and is returned as it is, whatever its JSON type.
  if (const Json* forced = get("ready")) return *forced;
  auto it = loaded_.find(type);
  return init_ok_ && it != loaded_.end() && it->second.ready && !(show_ && show_->type == type);
}

// The show's request comes first, then the init option for the type, then the default. A rewarded
// video with no setting gives nullopt, an interstitial gives 5, and any negative number means
// never.
std::optional<double> XpVideo::skip_after(const std::string& type, const Json& request) const {
  Json v = request.value("skip_after_s", Json());
  if (!v.is_number()) v = options_.value(type == "rewarded" ? "rewarded_skip_after_s" : "interstitial_skip_after_s", Json());
  if (!v.is_number()) return type == "rewarded" ? std::nullopt : std::optional<double>(kInterstitialSkipS);
  const double s = v.get<double>();
  if (s < 0) return std::nullopt;
  return s;
}

XpVideo::Answer XpVideo::show(const Json& request) {
  const Json args = request.is_object() ? request : Json::object();
  record("show", args);
  const Json type_v = args.value("type", Json());
  if (!type_v.is_string()) return {false, "bad_type"};
  const std::string type = type_v.get<std::string>();
  // One show at a time, whatever the type.
  if (show_) return {false, "already_showing"};
  auto it = loaded_.find(type);
  if (!init_ok_ || it == loaded_.end() || !it->second.ready) return {false, "not_ready"};
  const std::string mode = text("show", "play");
  // A refusal comes before the slot is erased, so the video stays ready; "fail" below uses it up.
  if (mode == "refuse") return {false, text("show_reason", "show_refused")};
  // Copied, because erasing the slot destroys its answer.
  const Json answer = it->second.answer;
  loaded_.erase(it);  // a video plays once
  std::weak_ptr<bool> alive = alive_;
  if (mode == "fail") {
    // Reported after show() has returned; show_ is never set, so no onAdClosed follows.
    later(0, [this, alive, type] {
      if (alive.expired()) return;
      raise({{"phase", "onAdFailedToDisplay"}, {"ad_type", type}, {"error", text("show_error", "display_failed")}});
    });
    return {true, ""};
  }
  start_playback(type, answer, skip_after(type, args));
  return {true, ""};
}

void XpVideo::start_playback(const std::string& type, const Json& answer, std::optional<double> skip_s) {
  namespace display = platform::display;
  auto sh = std::make_shared<Show>();
  sh->type = type;
  sh->answer = answer;
  sh->skip_s = skip_s;
  // The playback_ms setting wins over the answer's duration_s. A 20 s video gives 20000 ms, with
  // quartiles at 5000, 10000, 15000 and 20000.
  sh->playback_ms = step_ms("playback_ms", json_number(answer.value("video", Json()), "duration_s", kDefaultVideoS) * 1000);
  // Set before the timers and listeners below are made, as each compares its own show with this
  // one.
  show_ = sh;

  const auto& m = display::stage().metrics();
  auto g = display::new_group(nullptr);
  g->name = "xp_video_player";
  // Centred on the content area but sized by the actual one, so that it also covers the margins
  // outside the content.
  auto bg = display::new_rect(g.get(), m.contentWidth / 2, m.contentHeight / 2, m.actualContentWidth, m.actualContentHeight);
  bg->name = "xp_video_screen";
  bg->tint = {0.08f, 0.1f, 0.16f, 1};
  std::weak_ptr<Show> weak = sh;
  bg->add_touch_listener([weak](const display::TouchEvent& e) {
    if (auto s = weak.lock()) {
      // The id stays after the release, for the tap to consume through owns_tap(). The buttons
      // added later have tap listeners only and rely on the presses collected here.
      if (e.phase == "began") s->pressed.insert(e.id);
      else if (e.phase == "cancelled") s->pressed.erase(e.id);
    }
    return true;
  });
  bg->add_tap_listener([this, weak](const display::TouchEvent& e) {
    if (owns_tap(weak, e.id)) tap_video();
    return true;
  });
  auto title = display::new_text(g.get(), "house video: " + answer.value("app", std::string("?")), m.contentWidth / 2,
                                 m.contentHeight / 2 - 14, "DejaVuSans-Bold", 16);
  title->name = "xp_video_title";
  sh->label = display::new_text(g.get(), type + " 0%", m.contentWidth / 2, m.contentHeight / 2 + 12, "DejaVuSans", 12);
  sh->label->name = "xp_video_quartile";
  sh->label->tint = {0.75f, 0.75f, 0.8f, 1};
  display::stage().root().insert(g);
  sh->view = g;

  // Waits for a later frame, so show() has returned before the listener hears of it.
  later(0, [this, weak] {
    auto s = weak.lock();
    if (!s || s != show_) return;
    raise({{"phase", "onAdDisplayed"}, {"ad_type", s->type}, {"notified", false}});
  });
  // With nullopt no button is ever made, and tap_skip() then does nothing.
  if (skip_s) {
    later(*skip_s * 1000, [this, weak] {
      auto s = weak.lock();
      // The skip time may lie beyond the end of the video; no button is added once the end card is
      // up.
      if (!s || s != show_ || s->end_card) return;
      const auto& mm = display::stage().metrics();
      auto skip = display::new_rect(s->view.get(), mm.screenOriginX + mm.actualContentWidth - 36, mm.screenOriginY + 20, 56, 24);
      skip->name = "xp_video_skip";
      skip->tint = {0.3f, 0.3f, 0.35f, 1};
      skip->add_tap_listener([this, weak](const display::TouchEvent& e) {
        if (owns_tap(weak, e.id)) tap_skip();
        return true;
      });
      auto t = display::new_text(s->view.get(), "Skip", skip->x, skip->y, "DejaVuSans", 11);
      t->name = "xp_video_skip_label";
    });
  }
  for (int q = 1; q <= 4; ++q)
    later(sh->playback_ms * q / 4, [this, weak, q] { quartile(weak, q * 25); });
}

// Called by the four timers with 25, 50, 75 and 100; the last one leads on to the reward and the
// end card.
void XpVideo::quartile(const std::weak_ptr<Show>& weak, int q) {
  auto sh = weak.lock();
  if (!sh || sh != show_ || sh->end_card) return;
  sh->quartile = q;
  if (sh->label) sh->label->set_text(sh->type + " " + std::to_string(q) + "%");
  raise({{"phase", "onAdProgress"}, {"ad_type", sh->type}, {"quartile", q}});
  // The listener may have closed or reset the show during the event, so it is compared once more
  // before going on.
  if (q < 100 || sh != show_) return;
  if (sh->type == "rewarded") {
    // Set before the event, so a close from within the listener already reports the reward.
    sh->rewarded = true;
    raise({{"phase", "onAdRewarded"}, {"ad_type", sh->type}, {"notified", false}});
    if (sh != show_) return;
  }
  end_card();
}

void XpVideo::end_card() {
  namespace display = platform::display;
  auto sh = show_;
  if (!sh) return;
  const Json card = sh->answer.value("endcard", Json::object());
  const bool disabled = card.value("disabled", false);
  // Three cases: an enabled card shows picture and button, a disabled one with show_cta shows the
  // button alone, and a disabled one without it closes the show at once.
  const bool cta = !disabled || card.value("show_cta", false);
  if (disabled && !cta) {
    close(false);
    return;
  }
  // From here on tap_video() and tap_skip() are ignored, while tap_cta() and tap_close() take
  // effect.
  sh->end_card = true;
  std::weak_ptr<Show> weak = sh;
  // Both are absent when the skip time was never reached, hence the tests.
  if (auto skip = sh->view->find("xp_video_skip")) skip->remove_self();
  if (auto skip = sh->view->find("xp_video_skip_label")) skip->remove_self();
  const auto& m = display::stage().metrics();
  if (!disabled) {
    auto pic = display::new_rect(sh->view.get(), m.contentWidth / 2, m.contentHeight / 2, m.actualContentWidth * 0.8f,
                                 m.actualContentHeight * 0.7f);
    pic->name = "xp_video_endcard";
    pic->tint = card.contains("image") ? display::Color{0.35f, 0.5f, 0.7f, 1} : display::Color{0.25f, 0.25f, 0.3f, 1};
    pic->add_tap_listener([this, weak](const display::TouchEvent& e) {
      if (owns_tap(weak, e.id)) tap_cta();
      return true;
    });
  }
  // cta_x and cta_y are fractions of the visible screen from its top left corner: with origin 0
  // and 320 by 480, the defaults 0.5 and 0.8 put the centre at 160, 384.
  const float cx = m.screenOriginX + m.actualContentWidth * static_cast<float>(json_number(card, "cta_x", 0.5));
  const float cy = m.screenOriginY + m.actualContentHeight * static_cast<float>(json_number(card, "cta_y", 0.8));
  auto button = display::new_rect(sh->view.get(), cx, cy, 120, 32);
  button->name = "xp_video_cta";
  button->tint = {0.18f, 0.72f, 0.18f, 1};
  button->add_tap_listener([this, weak](const display::TouchEvent& e) {
    if (owns_tap(weak, e.id)) tap_cta();
    return true;
  });
  const Json label = card.value("button_text", Json());
  auto t = display::new_text(sh->view.get(), label.is_string() ? label.get<std::string>() : "Install", cx, cy, "DejaVuSans-Bold", 12);
  t->name = "xp_video_cta_label";
  // Only a close_x of 0 puts the close button on the left; any other value, or none, puts it on
  // the right.
  const bool left = sh->answer.value("close_x", Json()) == Json(0);
  auto x = display::new_rect(sh->view.get(), left ? m.screenOriginX + 20 : m.screenOriginX + m.actualContentWidth - 20,
                             m.screenOriginY + 20, 28, 28);
  x->name = "xp_video_close";
  x->tint = {0.85f, 0.3f, 0.3f, 1};
  x->add_tap_listener([this, weak](const display::TouchEvent& e) {
    if (owns_tap(weak, e.id)) tap_close();
    return true;
  });
}

// The press is consumed only when the show is still the current one, so the order of the tests
// matters.
bool XpVideo::owns_tap(const std::weak_ptr<Show>& weak, std::int64_t touch_id) {
  auto sh = weak.lock();
  return sh && sh == show_ && sh->own_tap(touch_id);
}

bool XpVideo::on_end_card() const { return show_ && show_->end_card; }

// Reports the click and leaves the show open. The store is not really opened: the setting only
// adds an open_store record and the flag in the event.
void XpVideo::click() {
  auto sh = show_;
  if (!sh) return;
  const bool store = flag("store_opened", false);
  if (store) record("open_store", {{"sku", sh->answer.value("sku", Json())}, {"parental_gate", parental_gate_}});
  raise({{"phase", "onAdClicked"}, {"ad_type", sh->type}, {"store_opened", store}, {"notified", false},
         {"sku", sh->answer.value("sku", Json())}, {"url", sh->answer.value("url", Json())},
         {"creative_id", sh->answer.value("creative_id", Json())}});
}

void XpVideo::tap_video() {
  if (show_ && !show_->end_card) click();
}

void XpVideo::tap_cta() {
  if (show_ && show_->end_card) click();
}

void XpVideo::tap_skip() {
  // The button must be on screen, so a direct call cannot skip earlier than a touch could.
  if (!show_ || show_->end_card || !show_->view->find("xp_video_skip")) return;
  close(true);
}

void XpVideo::tap_close() {
  if (show_ && show_->end_card) close(false);
}

void XpVideo::close(bool early) {
  // show_ is emptied before the event, so the listener may start the next show from onAdClosed;
  // the local pointer keeps this one alive until the end.
  auto sh = std::move(show_);
  show_.reset();
  if (!sh) return;
  if (sh->view) sh->view->remove_self();
  Json e = {{"phase", "onAdClosed"}, {"ad_type", sh->type}, {"rewarded", sh->rewarded}};
  // Present only when the show was skipped; a close from the end card carries no error.
  if (early) e["error"] = "skipped";
  raise(e);
}

void XpVideo::set_parental_gate(bool on) {
  record("set_parental_gate", {{"on", on}});
  parental_gate_ = on;
}

Json XpVideo::clear_cache() {
  record("clear_cache");
  // Loaded videos stay ready; the next load of each url goes through the download steps again.
  cache_.clear();
  return true;
}

Json XpVideo::get_version() {
  record("get_version");
  return text("version", "2.4.0");
}

void XpVideo::set_inline_install(bool on) {
  record("set_inline_install", {{"on", on}});
  inline_install_ = on;
}

XpVideo::Answer XpVideo::set_cta_defaults(const Json& params) {
  record("set_cta_defaults", params);
  // Anything but an object clears the earlier defaults, and the call still succeeds.
  cta_defaults_ = params.is_object() ? params : Json::object();
  return {true, ""};
}

void XpVideo::set_stats_overlay(bool on) {
  record("set_stats_overlay", {{"on", on}});
  stats_overlay_ = on;
}

// Gives the calls with their arguments masked as recorded, and the events in the order they were
// raised.
Json XpVideo::report() const {
  Json calls = Json::array();
  for (const auto& c : this->calls()) calls.push_back({{"op", c.op}, {"args", c.args}});
  return {{"calls", calls}, {"raised", raised_}};
}

void XpVideo::reset() {
  // The base cancels the pending timers first. The player is then removed without an onAdClosed,
  // so a listener hears nothing of a reset.
  StandIn::reset();
  if (show_ && show_->view) show_->view->remove_self();
  show_.reset();
  *alive_ = false;
  // A fresh token: weak pointers taken before this no longer lock, and later calls take theirs
  // from the new one.
  alive_ = std::make_shared<bool>(true);
  listener_ = nullptr;
  options_ = Json::object();
  init_ok_ = parental_gate_ = inline_install_ = stats_overlay_ = false;
  cta_defaults_ = Json::object();
  loaded_.clear();
  cache_.clear();
  raised_.clear();
  // Drops a clock that was set, so now_seconds() is back on system time.
  now_ = nullptr;
}

XpVideo& xp_video() {
  static XpVideo p;
  return p;
}

}  // namespace platform::plugins
