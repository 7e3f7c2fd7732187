#pragma once
// The main loop. Every frame runs the same fixed order of phases:
//
//   1 Input        SDL events: touches, keys, window (suspend, resume, exit)
//   2 Services     answers queued by worker threads (audio completions, HTTP)
//   3 Timers
//   4 Transitions
//   5 Frame        "enterFrame" on the bus (particles, skeletons, game code)
//   6 Physics      world step, then bodies -> display objects
//   7 LateFrame    "lateEnterFrame": after every other per-frame update
//   8 FrameEnd     "lateUpdate": the event that closes the frame
//   9 Render       draw list, then the renderer
//
// The frame clock advances by a fixed step of 1000/60 ms per frame, so the
// run time (ms since launch) is the same on every machine and in tests.
//
// The wall clock (epoch seconds, what saved games and daily rules read) is
// the system clock in a window; in headless runs it is the start time plus
// the frame clock, so a scripted minute is a minute however fast the frames
// compute. Both add the offset that --clock-offset and `clock` steps set.
//
// A headless run computes its frames as fast as it can, except while an HTTP
// transfer is in flight: then each frame takes at least its step of real
// time, so the game's waits on a server (counted in frame time) give the
// transfer the real time they give it on a device.
#include <cstdint>
#include <functional>
#include <optional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/display/draw_list.hpp"
#include "platform/render/renderer.hpp"

struct SDL_Window;
union SDL_Event;

namespace platform::app {

enum class Phase { Input, Services, Timers, Transitions, Frame, Physics, LateFrame, FrameEnd, Render };

struct Options {
  bool headless = false;
  std::string scene;        // --scene NAME
  int frames = -1;          // --frames N (stop after N frames; -1 runs until closed)
  std::string screenshot;   // --screenshot FILE (the last frame as PNG)
  std::string url;          // --url URL (launch link)
  bool developer = false;   // --developer: a developer run ("simulator" environment)
  std::string load;         // --load NAME: a development module run once the game has started (developer runs)
  bool null_renderer = false;  // --null-renderer: no GL at all
  bool help = false;        // --help: the usage line, nothing run
  std::string play;         // --play FILE: an input script
  std::string report;       // --report FILE: a JSON state report at exit
  double clock_offset = 0;  // --clock-offset SECONDS: the wall clock starts this far ahead
  std::optional<std::uint32_t> seed;  // --seed N: the one random generator starts from N, not the clock
  int window_w = 960, window_h = 640;
  std::vector<std::string> errors;  // unknown or malformed arguments
};
Options parse_args(int argc, const char* const* argv);
// "usage: pomsi [--headless] ..." (one line, no newline).
const char* usage();

constexpr double kFrameMs = 1000.0 / 60.0;

class Loop {
 public:
  Loop();
  ~Loop();
  // Opens SDL video (the "offscreen" driver when headless) and a renderer;
  // falls back to the null renderer when no GL context can be had.
  bool init(const Options& options);
  // Logic-only loop for tests: no SDL, null renderer.
  void init_null(const Options& options = {});
  void shutdown();

  // A step of a phase, run in registration order within the phase.
  using Step = std::function<void(double now_ms)>;
  void add_step(Phase phase, Step step);
  // Runs after the frame has been drawn and before it is shown (screenshots,
  // input scripts); once per frame.
  void set_after_draw(std::function<void()> fn) { after_draw_ = std::move(fn); }
  // Hears how long each phase of every frame took, in wall-clock
  // milliseconds, with what ran around it (polling, the frame events,
  // drawing). Null removes it.
  void set_phase_observer(std::function<void(Phase, double ms)> observer) { phase_observer_ = std::move(observer); }
  // Receives every SDL event before the loop's own handling.
  void set_event_handler(std::function<void(const SDL_Event&)> handler);

  // One frame: every phase in order. Advances the clock first.
  void frame();
  // Runs until exit is asked for or options.frames frames have run, paced to
  // 60 frames a second when a window is shown (and headless while a transfer
  // is in flight); writes the screenshot.
  int run();
  void request_exit() { exit_ = true; }
  // Ends the run with `status` (the first non-zero status asked for wins).
  void fail(int status) {
    exit_ = true;
    if (!status_) status_ = status;
  }
  bool exit_requested() const { return exit_; }
  int exit_status() const { return status_; }

  // The wall clock, epoch seconds (see the top of this file).
  double wall_seconds() const;
  void move_clock(double seconds) { clock_offset_ += seconds; }

  double now_ms() const { return now_; }
  long frame_count() const { return frames_; }
  const Options& options() const { return options_; }
  render::Renderer& renderer() { return *renderer_; }
  const display::DrawList& last_draw_list() const { return list_; }
  // The list being built this frame; Render-phase steps may add to it.
  display::DrawList& draw_list() { return list_; }
  bool suspended() const { return suspended_; }
  // Raises the application events by hand (tests, and SDL window events).
  void suspend();
  void resume();

 private:
  Options options_;
  SDL_Window* window_ = nullptr;
  std::unique_ptr<render::Renderer> renderer_;
  std::vector<std::pair<Phase, std::shared_ptr<Step>>> steps_;
  nlohmann::json frame_events_[3];  // enterFrame, lateEnterFrame, lateUpdate
  std::function<void(const SDL_Event&)> handler_;
  std::function<void()> after_draw_;
  std::function<void(Phase, double)> phase_observer_;
  double start_wall_ = 0, clock_offset_ = 0;
  int status_ = 0;
  display::DrawList list_;
  double now_ = 0;
  long frames_ = 0;
  bool exit_ = false, suspended_ = false, started_ = false, sdl_ = false;
  void run_phase(Phase p);
  void dispatch_frame_event(int which, const char* name);
  void poll_events();
  void system_event(const std::string& type, nlohmann::json extra = nlohmann::json::object());
};

// The loop of the running program (null until one exists).
Loop* current();

}  // namespace platform::app
