#include "platform/app/loop.hpp"
#include "platform/app/script.hpp"

#include <SDL.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cmath>
#include <cstdlib>
#include <exception>
#include <limits>
#include <map>
#include <set>
#include <string>
#include <thread>

#include "platform/display/shapes.hpp"
#include "platform/display/stage.hpp"
#include "platform/input/event_bus.hpp"
#include "platform/log/log.hpp"
#include "platform/net/net.hpp"

namespace platform::app {
namespace {
// Set by the newest Loop as it is constructed, before init, and cleared by its destructor.
Loop* g_current = nullptr;
// The exit signal caught, 0 while none.
volatile std::sig_atomic_t g_exit_signal = 0;

// Only stores the signal's number, because logging, allocating or saving is not allowed inside a
// signal handler. check_exit_signal picks the number up between frames. The number is not reset,
// so any second one of the three signals, even a different one, takes the branch below.
extern "C" void on_exit_signal(int sig) {
  // A second signal while the first is still being handled ends the run the
  // default way, so a stuck exit can always be interrupted.
  if (g_exit_signal) {
    std::signal(sig, SIG_DFL);
    // The signal is blocked while its own handler runs, so this one stays pending and takes its
    // default action as the handler returns.
    std::raise(sig);
    return;
  }
  g_exit_signal = sig;
}
}  // namespace

void catch_exit_signals() {
  for (int sig : {SIGHUP, SIGTERM, SIGINT}) {
    // Zeroed flags keep the handler installed after its first use, which the second-signal branch
    // relies on.
    struct sigaction sa {};
    sa.sa_handler = on_exit_signal;
    sigemptyset(&sa.sa_mask);
    sigaction(sig, &sa, nullptr);
  }
  // SDL would install its own handlers for two of them; ours hold for all three in every mode.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
}

Loop* current() { return g_current; }

namespace {

// SDL's drivers without a screen (chosen by SDL_VIDEODRIVER, or as SDL's last
// resort) show a window to nobody: only a headless run may use them.
bool screenless(const char* driver) {
  // SDL gives null while no video driver is running; that becomes an empty name and does not count
  // as screenless, so ask only after video has started.
  const std::string d = driver ? driver : "";
  return d == "offscreen" || d == "dummy";
}

// Starts video just to see which driver SDL picks, then closes it again. SDL counts its subsystem
// users, so the matching quit leaves any earlier start in place.
bool has_screen() {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
  const bool screen = !screenless(SDL_GetCurrentVideoDriver());
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  return screen;
}

}  // namespace

namespace {

// A whole number in [low, high], or an error naming the flag.
bool whole(const std::string& flag, const std::string& v, long long low, long long high, long long& out,
           std::vector<std::string>& errors) {
  char* end = nullptr;
  // strtoll sets errno on overflow but does not clear it on success, so an old ERANGE would
  // otherwise refuse a good number.
  errno = 0;
  long long n = std::strtoll(v.c_str(), &end, 10);
  // The whole text must be used up: "12x" stops at the x and is refused. On failure `out` keeps
  // its old value.
  if (v.empty() || !end || *end || errno == ERANGE || n < low || n > high) {
    errors.push_back(flag + " needs a whole number from " + std::to_string(low) + " to " + std::to_string(high) +
                     ", not '" + v + "'");
    return false;
  }
  out = n;
  return true;
}

bool number(const std::string& flag, const std::string& v, double& out, std::vector<std::string>& errors) {
  char* end = nullptr;
  double d = std::strtod(v.c_str(), &end);
  // strtod also reads "inf" and "nan", and turns an overflow into infinity; the isfinite test
  // refuses all of these.
  if (v.empty() || !end || *end || !std::isfinite(d) || std::abs(d) > kCenturySeconds) {
    errors.push_back(flag + " needs a number of seconds within a century either way, not '" + v + "'");
    return false;
  }
  out = d;
  return true;
}

// A flag's file name; an empty one is refused (it would name no file at all).
std::string file_name(const std::string& flag, const std::string& v, std::vector<std::string>& errors) {
  if (v.empty()) errors.push_back(flag + " needs a file name");
  return v;
}

}  // namespace

// Reads on after a mistake, so one run can report several. The options are therefore filled in
// even when `errors` is not empty, and the caller has to look there first.
Options parse_args(int argc, const char* const* argv) {
  Options o;
  // Flags without a value, then flags with one: a new flag is one more row.
  const std::map<std::string, bool Options::*> switches = {
      {"--headless", &Options::headless}, {"--developer", &Options::developer},
      {"--null-renderer", &Options::null_renderer}, {"--help", &Options::help}};
  const std::map<std::string, std::function<void(const std::string&, const std::string&)>> valued = {
      {"--scene",
       [&](const std::string& f, const std::string& v) {
         if (v.empty()) o.errors.push_back(f + " needs the name of a scene");
         o.scene = v;
       }},
      {"--screenshot", [&](const std::string& f, const std::string& v) { o.screenshot = file_name(f, v, o.errors); }},
      {"--url",
       [&](const std::string& f, const std::string& v) {
         if (v.empty()) o.errors.push_back(f + " needs a link");
         o.url = v;
       }},
      {"--play", [&](const std::string& f, const std::string& v) { o.play = file_name(f, v, o.errors); }},
      {"--report", [&](const std::string& f, const std::string& v) { o.report = file_name(f, v, o.errors); }},
      {"--load", [&](const std::string&, const std::string& v) { o.load = v; }},
      {"--frames",
       [&](const std::string& f, const std::string& v) {
         // The upper limit is int's own, so the cast loses nothing. 0 is accepted and runs no
         // frame, while -1 cannot be typed and stays the default for an endless run.
         long long n = 0;
         if (whole(f, v, 0, std::numeric_limits<int>::max(), n, o.errors)) o.frames = static_cast<int>(n);
       }},
      {"--clock-offset", [&](const std::string& f, const std::string& v) { number(f, v, o.clock_offset, o.errors); }},
      {"--seed",
       [&](const std::string& f, const std::string& v) {
         // 0 is a real seed here: the optional tells it apart from no seed given.
         long long n = 0;
         if (whole(f, v, 0, std::numeric_limits<std::uint32_t>::max(), n, o.errors))
           o.seed = static_cast<std::uint32_t>(n);
       }},
  };
  std::set<std::string> given;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (auto s = switches.find(a); s != switches.end()) {
      o.*(s->second) = true;
    } else if (auto v = valued.find(a); v != valued.end()) {
      // Two values for one option: neither is taken for the other.
      if (!given.insert(a).second) o.errors.push_back(a + " is given more than once");
      // The next argument is taken as the value whatever it looks like, so "--clock-offset -60"
      // works and "--scene --headless" names a scene "--headless". A repeated flag still uses up
      // its value, which keeps that value from being reported as an unknown argument too.
      if (i + 1 >= argc) o.errors.push_back(a + " needs a value");
      else v->second(a, argv[++i]);
    } else {
      o.errors.push_back("unknown argument '" + a + "'");
    }
  }
  // No frame is drawn, so there would be nothing to write.
  if (o.frames == 0 && !o.screenshot.empty()) o.errors.push_back("--screenshot needs --frames of 1 or more");
  // The development modules write the game's data files: never in a player's run.
  if (!o.load.empty() && !o.developer) o.errors.push_back("--load runs a development module only in a developer run (--developer)");
  return o;
}

const char* usage() {
  return "usage: pomsi [--headless] [--scene NAME] [--frames N] [--screenshot FILE] [--url URL] [--developer] "
         "[--load NAME] [--null-renderer] [--play FILE] [--report FILE] [--clock-offset SECONDS] [--seed N] [--help]";
}

Loop::Loop() {
  g_current = this;
  start_wall_ = std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
}

// Without SDL, or headless, time is counted from frames: 600 frames after the start the clock
// reads 10 seconds later, however long they took.
double Loop::wall_seconds() const {
  if (sdl_ && !options_.headless)
    return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count() +
           clock_offset_;
  return start_wall_ + now_ / 1000.0 + clock_offset_;
}

Loop::~Loop() {
  shutdown();
  // A newer loop may have taken the place meanwhile, and must keep it.
  if (g_current == this) g_current = nullptr;
}

// False means the run cannot go on as asked, yet a null renderer and a sized stage are in place by
// then on each of those paths.
bool Loop::init(const Options& options) {
  options_ = options;
  clock_offset_ = options.clock_offset;
  if (options.null_renderer) {
    init_null(options);
    // A window run without pixels still needs a screen to show its window on.
    return options.headless || has_screen();
  }
  // SDL reads this when video starts, so it has to be set before SDL_Init; the 1 replaces a driver
  // already set in the environment.
  if (options.headless) setenv("SDL_VIDEODRIVER", "offscreen", 1);
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
    log::notice("app", std::string("ERROR: SDL video is not available: ") + SDL_GetError());
    init_null(options);
    return false;
  }
  // Set as soon as SDL is up, so shutdown closes it even when init returns false further down.
  sdl_ = true;
  if (!options.headless && screenless(SDL_GetCurrentVideoDriver())) {
    log::debug("app", std::string("SDL's video driver '") + SDL_GetCurrentVideoDriver() + "' has no screen to show a window on");
    init_null(options);
    return false;
  }
  // GL attributes count only for windows created after them.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
  if (!options.headless) flags |= SDL_WINDOW_RESIZABLE;
  window_ = SDL_CreateWindow("Pomsi", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.window_w,
                             options.window_h, flags);
  if (window_) renderer_ = render::make_gl_renderer(window_, options.headless, !options.headless);
  // Reached with no renderer both when the window and when the GL context failed. Either way init
  // still succeeds, without pixels.
  if (!renderer_) {
    log::notice("app", "WARNING: no GL renderer, running with the null renderer");
    renderer_ = render::make_null_renderer();
  }
  int pw = options.window_w, ph = options.window_h;
  // On a high-density screen the drawable has more pixels than the window has units: 960x640 at
  // scale 2 gives 1920x1280. The stage is sized in these pixels.
  if (window_) SDL_GL_GetDrawableSize(window_, &pw, &ph);
  display::stage().resize(pw, ph);
  if (window_) SDL_GL_SetSwapInterval(options.headless ? 0 : 1);
  return true;
}

void Loop::init_null(const Options& options) {
  options_ = options;
  clock_offset_ = options.clock_offset;
  renderer_ = render::make_null_renderer();
  display::stage().resize(options.window_w, options.window_h);
}

void Loop::shutdown() {
  // The renderer goes first, while the window it draws to still exists. Clearing the pointer and
  // the flag lets the destructor call this again after an explicit shutdown.
  renderer_.reset();
  if (window_) SDL_DestroyWindow(window_);
  window_ = nullptr;
  if (sdl_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER);
  sdl_ = false;
}

void Loop::add_step(Phase phase, Step step) {
  steps_.emplace_back(phase, std::make_shared<Step>(std::move(step)));
}

void Loop::set_event_handler(std::function<void(const SDL_Event&)> handler) { handler_ = std::move(handler); }

void Loop::system_event(const std::string& type, nlohmann::json extra) {
  extra["type"] = type;
  input::bus().dispatch("system", extra);
}

void Loop::suspend() {
  // Minimizing and going to the background can both report the same pause; the flag lets one event
  // through for each change.
  if (suspended_) return;
  suspended_ = true;
  system_event("applicationSuspend");
}

void Loop::resume() {
  if (!suspended_) return;
  suspended_ = false;
  system_event("applicationResume");
}

void Loop::poll_events() {
  if (!sdl_) return;
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    if (handler_) handler_(e);
    switch (e.type) {
      case SDL_QUIT:
        exit_ = true;
        break;
      case SDL_APP_WILLENTERBACKGROUND: suspend(); break;
      case SDL_APP_DIDENTERFOREGROUND: resume(); break;
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_MINIMIZED) suspend();
        if (e.window.event == SDL_WINDOWEVENT_RESTORED) resume();
        if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED && window_) {
          int pw = 0, ph = 0;
          SDL_GL_GetDrawableSize(window_, &pw, &ph);
          display::stage().resize(pw, ph);
        }
        break;
      default: break;
    }
  }
}

void Loop::run_phase(Phase p) {
  // Goes by index and reads the size anew each time, because a step may grow the vector. A step
  // added for the running phase thus still runs in this frame. An exception is reported and the
  // next step goes on.
  for (std::size_t i = 0; i < steps_.size(); ++i) {
    if (steps_[i].first != p) continue;
    auto step = steps_[i].second;  // shared, not copied: a step may add steps
    try {
      (*step)(now_);
    } catch (const std::exception& ex) {
      input::report_unhandled_error(ex.what(), "\n\tin a frame step");
    }
  }
}

void Loop::dispatch_frame_event(int which, const char* name) {
  // Kept from frame to frame with their "name" already set, so a steady
  // frame's dispatches allocate nothing.
  nlohmann::json& e = frame_events_[which];
  // The name is stored only the first time, so each `which` (0 to 2) must keep to one name.
  if (e.is_null()) e = {{"name", name}, {"time", 0.0}, {"frame", 0}};
  e["time"] = now_;
  e["frame"] = frames_;
  auto& bus = input::bus();
  bus.dispatch(bus.channel(name), e);
}

void Loop::frame() {
  if (!started_) {
    started_ = true;
    nlohmann::json launch = nlohmann::json::object();
    if (!options_.url.empty()) launch["url"] = options_.url;
    system_event("applicationStart", launch);
  }
  ++frames_;
  // Multiplied from the count, not summed, so rounding errors do not pile up: frame 3 is at 50 ms.
  now_ = frames_ * kFrameMs;
  auto mark = std::chrono::steady_clock::now();
  auto lap = [&](Phase p) {
    if (!phase_observer_) return;
    const auto t = std::chrono::steady_clock::now();
    // Copied, since the observer may replace or remove itself while it runs. Its own time falls
    // into the next phase, as `t` was read before the call.
    auto observer = phase_observer_;
    observer(p, std::chrono::duration<double, std::milli>(t - mark).count());
    mark = t;
  };
  run_phase(Phase::Input);
  poll_events();
  lap(Phase::Input);
  run_phase(Phase::Services);
  lap(Phase::Services);
  run_phase(Phase::Timers);
  lap(Phase::Timers);
  run_phase(Phase::Transitions);
  // Sprites move on before "enterFrame", so its listeners see this frame's picture.
  display::update_sprites(now_);
  lap(Phase::Transitions);
  dispatch_frame_event(0, "enterFrame");
  run_phase(Phase::Frame);
  lap(Phase::Frame);
  run_phase(Phase::Physics);
  lap(Phase::Physics);
  dispatch_frame_event(1, "lateEnterFrame");
  run_phase(Phase::LateFrame);
  lap(Phase::LateFrame);
  dispatch_frame_event(2, "lateUpdate");
  run_phase(Phase::FrameEnd);
  lap(Phase::FrameEnd);
  render::set_effect_time(static_cast<float>(now_ / 1000.0));
  // Render steps run after the rebuild; anything added to the list in an earlier phase is lost
  // here.
  list_.clear();
  list_.build(display::stage().root());
  run_phase(Phase::Render);
  renderer_->draw(list_, display::stage().metrics());
  lap(Phase::Render);
  if (after_draw_) after_draw_();
}

namespace {
void check_exit_signal(Loop& loop) {
  if (!g_exit_signal || loop.exit_requested()) return;
  log::debug("app", "INFO: signal " + std::to_string(g_exit_signal) + ": the game saves and exits");
  loop.request_exit();
}
}  // namespace

int Loop::run() {
  Uint64 start = sdl_ ? SDL_GetTicks64() : 0;
  // Catches a signal that came during start-up, before any frame is run.
  check_exit_signal(*this);
  while (!exit_ && (options_.frames < 0 || frames_ < options_.frames)) {
    const auto began = std::chrono::steady_clock::now();
    frame();
    check_exit_signal(*this);
    // Worked out before present(), because the back buffer's contents are undefined once it has
    // been swapped. With 3 frames asked for, this turns true after the third.
    bool last = exit_ || (options_.frames >= 0 && frames_ >= options_.frames);
    if (last && !options_.screenshot.empty()) {
      if (render::screenshot_png(*renderer_, options_.screenshot)) {
        log::debug("app", "INFO: wrote " + options_.screenshot);
      } else {
        // The run still ends as every run does: the game saves on the exit event.
        log::notice("app", "ERROR: cannot write the screenshot " + options_.screenshot);
        fail(kExitOutput);
        break;
      }
    }
    renderer_->present();
    if (sdl_ && !options_.headless) {
      // Pace to the frame clock.
      double due = frames_ * kFrameMs;
      double real = static_cast<double>(SDL_GetTicks64() - start);
      if (due > real) SDL_Delay(static_cast<Uint32>(due - real));
    } else if (net::in_flight() > 0) {
      // Unpaced frames would run the game's time-outs out long before a
      // busy machine has delivered the answer.
      std::this_thread::sleep_until(
          began + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                      std::chrono::duration<double, std::milli>(kFrameMs)));
    }
  }
  // Sent on every normal way out of the loop, including a failed screenshot and a run of 0 frames.
  system_event("applicationExit");
  return status_;
}

}  // namespace platform::app
