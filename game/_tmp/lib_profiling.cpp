/*
 * Measures a debug run in the simulator with one of three profilers: time per frame-loop phase,
 * time per scene operation, or the length of frames. start() builds the chosen profiler and hooks
 * it into the loop or the scene system, and the figures gather in the profiler itself until it is
 * stopped, when they are written as a text file to the documents folder. The phase and frame
 * profilers use the loop's single observer slot, so a running one must be stopped before another
 * starts.
 */
#include "game/_tmp/lib_profiling.hpp"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <map>
#include <sstream>
#include <vector>

#include "game/core/settings.hpp"
#include "platform/app/loop.hpp"
#include "platform/device/device.hpp"
#include "platform/fs/fs.hpp"
#include "platform/log/log.hpp"
#include "platform/scene/scene.hpp"

namespace lib_profiling {
namespace {

namespace app = platform::app;
using Clock = std::chrono::steady_clock;

void print(const std::string& m) {
  if (settings::flag("debug")) platform::log::debug("PROFILER", m);
}

const char* phase_name(app::Phase p) {
  switch (p) {
    case app::Phase::Input: return "input";
    case app::Phase::Services: return "services";
    case app::Phase::Timers: return "timers";
    case app::Phase::Transitions: return "transitions";
    case app::Phase::Frame: return "frame";
    case app::Phase::Physics: return "physics";
    case app::Phase::LateFrame: return "late frame";
    case app::Phase::FrameEnd: return "frame end";
    case app::Phase::Render: return "render";
  }
  return "?";
}

struct Total {
  double ms = 0;
  long calls = 0;
};

// Lines "name  total ms  calls  mean ms", the largest total first.
std::string by_time(const std::map<std::string, Total>& totals, const std::string& title) {
  // The map is ordered by name, so the rows are copied out to be sorted by time; the stable sort
  // leaves equal totals in name order.
  std::vector<std::pair<std::string, Total>> rows(totals.begin(), totals.end());
  std::stable_sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a.second.ms > b.second.ms; });
  std::ostringstream out;
  out << title << "\n";
  char line[256];
  std::snprintf(line, sizeof line, "%-32s %12s %8s %10s\n", "name", "total ms", "calls", "mean ms");
  out << line;
  for (const auto& [name, t] : rows) {
    // snprintf cuts a row that is too long for the buffer. The mean of 12 ms over 4 calls is
    // 3.0000, and no calls gives 0 instead of a division by zero.
    std::snprintf(line, sizeof line, "%-32s %12.3f %8ld %10.4f\n", name.c_str(), t.ms, t.calls,
                  t.calls ? t.ms / t.calls : 0.0);
    out << line;
  }
  return out.str();
}

// The frame loop's phases, the largest total first.
class PhaseProfiler {
 public:
  void start() {
    if (auto* loop = app::current(); loop)
      loop->set_phase_observer([this](app::Phase p, double ms) {
        Total& t = totals_[phase_name(p)];
        t.ms += ms;
        ++t.calls;
      });
  }
  std::string stop() {
    // The observer is taken off before the totals are read.
    if (auto* loop = app::current()) loop->set_phase_observer(nullptr);
    return by_time(totals_, "frame loop phases");
  }

 private:
  std::map<std::string, Total> totals_;
};

// Scene operations from "will" to "did", by operation and scene.
class SceneProfiler {
 public:
  void start() {
    // A second start would register another observer and lose the first one's id.
    if (observer_) return;
    observer_ = platform::scene::add_observer([this](const std::string& op, const std::string& name, const nlohmann::json& o) {
      const std::string phase = o.is_object() ? o.value("phase", "") : "";
      // Operation and scene together, so the hide of one scene and the show of the next are timed
      // apart even when they overlap.
      const std::string key = op + " " + name;
      if (phase == "will") began_[key] = Clock::now();
      else if (phase == "did") {
        auto it = began_.find(key);
        // The operation began before the profiler did, so its length is unknown and it is left
        // out.
        if (it == began_.end()) return;
        Total& t = totals_[key];
        t.ms += std::chrono::duration<double, std::milli>(Clock::now() - it->second).count();
        ++t.calls;
        began_.erase(it);
      }
    });
  }
  void stop() {
    if (observer_) platform::scene::remove_observer(observer_);
    observer_ = 0;
  }
  std::string report() const { return by_time(totals_, "scene operations"); }

 private:
  std::uint64_t observer_ = 0;
  std::map<std::string, Clock::time_point> began_;
  std::map<std::string, Total> totals_;
};

// The frames' wall-clock durations.
class FrameProfiler {
 public:
  void start() {
    if (auto* loop = app::current())
      loop->set_phase_observer([this](app::Phase p, double ms) {
        // Phase times add up until Render closes the frame: phases of 2, 3 and 6 ms make one frame
        // of 11 ms.
        current_ += ms;
        if (p != app::Phase::Render) return;
        frames_.push_back(current_);
        current_ = 0;
      });
  }
  void stop() {
    if (auto* loop = app::current()) loop->set_phase_observer(nullptr);
  }
  std::string report() const {
    double sum = 0, worst = 0;
    for (double d : frames_) {
      sum += d;
      worst = std::max(worst, d);
    }
    const double mean = frames_.empty() ? 0 : sum / frames_.size();
    double var = 0;
    for (double d : frames_) var += (d - mean) * (d - mean);
    // The sample deviation, divided by n - 1: frames of 10 and 20 ms have a mean of 15 and a
    // deviation of 7.0711. A single frame gives 0.
    const double sd = frames_.size() > 1 ? std::sqrt(var / (frames_.size() - 1)) : 0;
    char text[256];
    std::snprintf(text, sizeof text, "frames\ncount %zu\nmean ms %.4f\nworst ms %.4f\nstandard deviation ms %.4f\n",
                  frames_.size(), mean, worst, sd);
    return text;
  }

 private:
  double current_ = 0;
  std::vector<double> frames_;
};

// One of the three pointers is set, matching the name. They are pointers so that a profiler keeps
// its address when this struct is moved into cur(); its observer holds that address.
struct Current {
  std::string name;
  std::unique_ptr<PhaseProfiler> phases;
  std::unique_ptr<SceneProfiler> scenes;
  std::unique_ptr<FrameProfiler> frames;
};
std::optional<Current>& cur() {
  static std::optional<Current> c;
  return c;
}
std::optional<bool>& enabled_cache() {
  static std::optional<bool> e;
  return e;
}

void stop_current() {
  auto& c = cur();
  if (!c) return;
  const std::string file = "profile_" + c->name + ".txt";
  std::string text;
  if (c->phases) {
    text = c->phases->stop();
  } else if (c->scenes) {
    c->scenes->stop();
    text = c->scenes->report();
  } else if (c->frames) {
    c->frames->stop();
    text = c->frames->report();
  }
  // A failed write is only logged; the figures are not kept elsewhere.
  const bool ok = platform::fs::write_file(file, platform::fs::Folder::Documents, text);
  print("STOP " + c->name + (ok ? ": " + file : " (ERROR: cannot write " + file + ")"));
}

}  // namespace

bool enabled() {
  auto& e = enabled_cache();
  // Worked out once and kept until reset(), so a later change of the debug flag does not alter the
  // answer.
  if (!e) e = settings::flag("debug") && platform::device::is_simulator();
  return *e;
}

void start(bool on, const std::optional<std::string>& which) {
  if (!enabled()) {
    // Seen only in a debug run outside the simulator, since print() is silent without the debug
    // flag.
    print(std::string(on ? "START" : "STOP") + " (PROFILING DISABLED)");
    return;
  }
  auto& c = cur();
  if (!on) {
    stop_current();
    return;
  }
  const std::string name = which.value_or("phases");
  // Checked before anything is stopped, so a mistyped name leaves the running profiler at work.
  if (name != "phases" && name != "scenes" && name != "frames") {
    print("no profiler named " + name);
    return;
  }
  // Mended: a replaced profiler left running would call into a freed object (and two share the
  // frame loop's one observer), so it is stopped and written first.
  if (c) stop_current();
  Current next;
  next.name = name;
  if (name == "phases") {
    next.phases = std::make_unique<PhaseProfiler>();
    next.phases->start();
  } else if (name == "scenes") {
    next.scenes = std::make_unique<SceneProfiler>();
    next.scenes->start();
  } else {
    next.frames = std::make_unique<FrameProfiler>();
    next.frames->start();
  }
  c = std::move(next);
  print("START " + name);
}

std::string current() { return cur() ? cur()->name : ""; }

// Ends the profiler without writing a file. The observers must be removed before c is emptied, or
// they would call into freed objects.
void reset() {
  auto& c = cur();
  if (c) {
    if (c->phases) c->phases->stop();
    if (c->scenes) c->scenes->stop();
    if (c->frames) c->frames->stop();
  }
  c.reset();
  enabled_cache().reset();
}

}  // namespace lib_profiling
