#include "platform/app/script.hpp"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <map>
#include <optional>
#include <sstream>

#include "platform/app/report.hpp"
#include "platform/display/stage.hpp"
#include "platform/fs/fs.hpp"
#include "platform/fs/paths.hpp"
#include "platform/input/event_bus.hpp"
#include "platform/input/touch.hpp"
#include "platform/log/log.hpp"
#include "platform/render/renderer.hpp"
#include "platform/scene/scene.hpp"

namespace platform::app {
namespace {

constexpr long kDefaultWaitFrames = 600;
// A word of the script quoted in an error line is cut to this many bytes.
constexpr std::size_t kMaxQuotedBytes = 80;

// `w` as an error line quotes it: cut (at a character's start) when long.
std::string quoted_word(const std::string& w) {
  if (w.size() <= kMaxQuotedBytes) return w;
  std::size_t cut = kMaxQuotedBytes;
  while (cut > 0 && (static_cast<unsigned char>(w[cut]) & 0xc0) == 0x80) --cut;
  return w.substr(0, cut) + "... (" + std::to_string(w.size()) + " bytes)";
}

bool to_long(const std::string& w, long low, long& out, long high = std::numeric_limits<long>::max()) {
  char* end = nullptr;
  errno = 0;
  long n = std::strtol(w.c_str(), &end, 10);
  if (w.empty() || *end || errno == ERANGE || n < low || n > high) return false;
  out = n;
  return true;
}

bool to_float(const std::string& w, float& out) {
  char* end = nullptr;
  float f = std::strtof(w.c_str(), &end);
  if (w.empty() || *end || !std::isfinite(f)) return false;
  out = f;
  return true;
}

// Fills the step from the words after the verb; "" when they fit, else what is wrong.
std::string read_args(ScriptStep& s, const std::vector<std::string>& a) {
  auto count = [&](std::size_t lo, std::size_t hi, const char* form) -> std::string {
    if (a.size() < lo || a.size() > hi) return std::string("expected 'at F ") + form + "'";
    return "";
  };
  auto point = [&](std::size_t i, float& x, float& y) {
    return to_float(a[i], x) && to_float(a[i + 1], y);
  };
  const std::string& v = s.verb;
  std::string e;
  if (v == "tap") {
    if (!(e = count(2, 2, "tap X Y")).empty()) return e;
    if (!point(0, s.x, s.y)) return "tap needs two numbers";
  } else if (v == "touch") {
    if (a.size() >= 2 && a[1] == "node") {
      if (a.size() != 3 && a.size() != 5) return "expected 'at F touch began|moved|ended node NAME [DX DY]'";
      s.text = a[0];
      if (s.text != "began" && s.text != "moved" && s.text != "ended")
        return "touch phase must be began, moved or ended, not '" + quoted_word(s.text) + "'";
      s.node = a[2];
      if (a.size() == 5 && !point(3, s.x, s.y)) return "touch node offsets must be two numbers";
      return "";
    }
    if (!(e = count(3, 4, "touch began|moved|ended X Y [FINGER]")).empty()) return e;
    s.text = a[0];
    if (s.text != "began" && s.text != "moved" && s.text != "ended")
      return "touch phase must be began, moved or ended, not '" + quoted_word(s.text) + "'";
    if (!point(1, s.x, s.y)) return "touch needs two numbers";
    long f = 1;
    if (a.size() == 4 && !to_long(a[3], 0, f)) return "touch finger must be a whole number";
    s.finger = f;
  } else if (v == "drag") {
    if (!(e = count(5, 5, "drag X1 Y1 X2 Y2 FRAMES")).empty()) return e;
    if (!point(0, s.x, s.y) || !point(2, s.x2, s.y2)) return "drag needs four numbers";
    if (!to_long(a[4], 1, s.count, kMaxStepFrames))
      return "drag FRAMES must be a whole number from 1 to " + std::to_string(kMaxStepFrames);
  } else if (v == "tap-node") {
    if (!(e = count(1, 2, "tap-node NAME [MAX_FRAMES]")).empty()) return e;
    s.text = a[0];
    if (a.size() == 2 && !to_long(a[1], 0, s.count, kMaxStepFrames))
      return "tap-node MAX_FRAMES must be a whole number up to " + std::to_string(kMaxStepFrames);
  } else if (v == "screenshot" || v == "report") {
    if (!(e = count(1, 1, (v + " FILE").c_str())).empty()) return e;
    s.text = a[0];
  } else if (v == "key") {
    if (!(e = count(1, 1, "key back|NAME")).empty()) return e;
    // Key names are SDL's, lower-cased as the input layer hands them on.
    s.text = a[0];
    std::transform(s.text.begin(), s.text.end(), s.text.begin(), [](unsigned char c) { return std::tolower(c); });
    if (s.text != "back" && SDL_GetKeyFromName(s.text.c_str()) == SDLK_UNKNOWN)
      return "unknown key '" + quoted_word(a[0]) + "'";
  } else if (v == "open-url") {
    if (!(e = count(1, 1, "open-url URL")).empty()) return e;
    s.text = a[0];
  } else if (v == "wait-scene" || v == "wait-node") {
    if (!(e = count(1, 2, (v + " NAME [MAX_FRAMES]").c_str())).empty()) return e;
    s.text = a[0];
    s.count = kDefaultWaitFrames;
    if (a.size() == 2 && !to_long(a[1], 0, s.count, kMaxStepFrames))
      return v + " MAX_FRAMES must be a whole number up to " + std::to_string(kMaxStepFrames);
  } else if (v == "clock") {
    if (!(e = count(1, 1, "clock +SECONDS")).empty()) return e;
    std::string w = a[0];
    if (!w.empty() && w[0] == '+') w.erase(0, 1);
    char* end = nullptr;
    double d = std::strtod(w.c_str(), &end);
    if (w.empty() || *end || !std::isfinite(d) || d < 0 || w[0] == '-')
      return "clock needs seconds forward, like +7200";
    if (d > kCenturySeconds) return "clock moves at most a century (" + std::to_string(std::lround(kCenturySeconds)) + " seconds)";
    s.seconds = d;
  } else if (v == "suspend" || v == "resume" || v == "quit") {
    if (!(e = count(0, 0, v.c_str())).empty()) return e;
  } else {
    return "unknown verb '" + quoted_word(v) + "'";
  }
  return "";
}

// Where a node's middle is, for the lines that say why a step failed.
std::string middle_text(const display::Node& n) {
  const auto b = n.content_bounds();
  return std::to_string(static_cast<int>((b.xMin + b.xMax) / 2)) + ", " +
         std::to_string(static_cast<int>((b.yMin + b.yMax) / 2));
}

// The middle of the part of a node's box that lies on the screen, when that
// part is at least a fingertip (kShownSide points, or the whole node where it
// is smaller) each way.
std::optional<display::Vec2> on_screen_part(const display::Node& n) {
  constexpr float kShownSide = 16;
  const auto b = n.content_bounds();
  const auto& m = display::stage().metrics();
  const float left = std::max(b.xMin, m.screenOriginX), right = std::min(b.xMax, m.screenOriginX + m.actualContentWidth);
  const float top = std::max(b.yMin, m.screenOriginY), bottom = std::min(b.yMax, m.screenOriginY + m.actualContentHeight);
  const float need_w = std::min(kShownSide, b.xMax - b.xMin), need_h = std::min(kShownSide, b.yMax - b.yMin);
  if (right < left || bottom < top || right - left < need_w || bottom - top < need_h) return std::nullopt;
  return display::Vec2{(left + right) / 2, (top + bottom) / 2};
}

// Where a child's finger can be: on the visible screen.
bool point_on_screen(float x, float y) {
  const auto& m = display::stage().metrics();
  return x >= m.screenOriginX && x <= m.screenOriginX + m.actualContentWidth && y >= m.screenOriginY &&
         y <= m.screenOriginY + m.actualContentHeight;
}

// A place a child would tap: the node's middle is on the visible screen.
bool middle_on_screen(const display::Node& n) {
  const auto b = n.content_bounds();
  return point_on_screen((b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2);
}

// For a name pattern ("bug_*"): the topmost shown match whose middle, moved by the offset, is on the screen,
// the one of them a child's finger can follow; null when there is none.
display::NodePtr reachable_match(const std::string& pattern, float dx, float dy) {
  const std::string stem = pattern.substr(0, pattern.size() - 1);
  const auto all = shown_nodes();
  for (auto it = all.rbegin(); it != all.rend(); ++it) {
    const auto& n = *it->node;
    if (n.name.empty() || n.name.rfind(stem, 0) != 0) continue;
    const auto b = n.content_bounds();
    if (point_on_screen((b.xMin + b.xMax) / 2 + dx, (b.yMin + b.yMax) / 2 + dy)) return it->node;
  }
  return nullptr;
}

std::string point_text(float x, float y) {
  return std::to_string(static_cast<int>(std::lround(x))) + ", " + std::to_string(static_cast<int>(std::lround(y)));
}

}  // namespace

bool game_owns(const std::string& path) {
  // Resolved without touching the disk: the folders may not exist yet, and a
  // refused run must leave none behind.
  const auto target = fs::resolved(path);
  if (!target) return false;
  for (fs::Folder f : {fs::Folder::Documents, fs::Folder::Caches, fs::Folder::Temporary, fs::Folder::Resource}) {
    const auto base = fs::resolved(fs::root_path(f));
    if (!base || base->empty()) continue;
    auto b = base->begin(), t = target->begin();
    for (; b != base->end() && t != target->end() && *b == *t; ++b, ++t) {}
    // A root spelled with a trailing '/' ends in an empty part.
    if (b == base->end() || (std::next(b) == base->end() && b->empty())) return true;
  }
  return false;
}

std::optional<Script> parse_script(std::string_view text, const std::string& file, std::string& error) {
  Script script;
  script.file = file;
  std::istringstream in{std::string(text)};
  std::string raw;
  int line = 0;
  while (std::getline(in, raw)) {
    ++line;
    if (auto hash = raw.find('#'); hash != std::string::npos) raw.erase(hash);
    std::istringstream words(raw);
    std::vector<std::string> w;
    for (std::string x; words >> x;) w.push_back(x);
    if (w.empty()) continue;
    auto bad = [&](const std::string& what) {
      error = file + ":" + std::to_string(line) + ": " + what;
      return std::nullopt;
    };
    ScriptStep s;
    s.line = line;
    if (w[0] != "at" || w.size() < 3) return bad("expected 'at F VERB ...'");
    if (!to_long(w[1], 0, s.frame)) return bad("'" + quoted_word(w[1]) + "' is not a frame number");
    s.verb = w[2];
    std::string e = read_args(s, {w.begin() + 3, w.end()});
    if (!e.empty()) return bad(e);
    if (!script.steps.empty() && s.frame < script.steps.back().frame)
      return bad("frame " + std::to_string(s.frame) + " comes before the line above's frame " +
                 std::to_string(script.steps.back().frame));
    script.steps.push_back(std::move(s));
  }
  return script;
}

std::optional<Script> load_script(const std::string& path, std::string& error, int& status) {
  status = kExitUsage;
  std::error_code ec;
  if (std::filesystem::is_directory(path, ec)) {
    error = "the script '" + path + "' is a folder, not a file";
    return std::nullopt;
  }
  // Read one byte past the limit so a longer file (or an endless device) is told apart.
  std::ifstream f(path, std::ios::binary);
  std::string text;
  if (f) {
    text.resize(kMaxScriptBytes + 1);
    f.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<std::size_t>(f.gcount()));
  }
  if (!f.is_open() || f.bad()) {
    error = "cannot read the script '" + path + "'";
    return std::nullopt;
  }
  if (text.size() > kMaxScriptBytes) {
    error = "the script '" + path + "' is larger than " + std::to_string(kMaxScriptBytes >> 20) + " MB";
    return std::nullopt;
  }
  auto s = parse_script(text, path, error);
  status = kExitScript;
  if (!s) return s;
  for (const ScriptStep& step : s->steps)
    if ((step.verb == "report" || step.verb == "screenshot") && game_owns(step.text)) {
      error = path + ":" + std::to_string(step.line) + ": '" + quoted_word(step.text) + "' lies in one of the game's own folders";
      status = kExitUsage;  // as when the command line names one
      return std::nullopt;
    }
  status = 0;
  return s;
}

ScriptPlayer::ScriptPlayer(Script script, Loop& loop) : script_(std::move(script)), loop_(loop) {
  loop_.set_after_draw([this] { after_frame(); });
}

ScriptPlayer::~ScriptPlayer() { loop_.set_after_draw(nullptr); }

bool ScriptPlayer::finished() const { return next_ >= script_.steps.size() && touches_.empty(); }

void ScriptPlayer::fail_(const ScriptStep& s, const std::string& what, int status) {
  failure_ = "pomsi: script " + script_.file + ":" + std::to_string(s.line) + ": " + what;
  std::fprintf(stderr, "%s\n", failure_.c_str());
  log::debug("app", "ERROR: " + failure_.substr(7));
  next_ = script_.steps.size();
  touches_.clear();
  loop_.fail(status);
}

void ScriptPlayer::after_frame() {
  if (!failure_.empty()) return;
  const long frame = loop_.frame_count();
  // Touches that belong to taps and drags started earlier.
  std::vector<Touch> due;
  std::erase_if(touches_, [&](const Touch& t) {
    if (t.due > frame) return false;
    due.push_back(t);
    return true;
  });
  for (const auto& t : due) input::touch(t.phase, t.x, t.y, t.finger, loop_.now_ms());

  const long script_frame = frame - held_;
  while (next_ < script_.steps.size() && script_.steps[next_].frame <= script_frame) {
    const ScriptStep& s = script_.steps[next_];
    // A waiting step holds the script (every later step with it) until what
    // it waits for is there, or fails once its frames are up; true while held.
    auto hold = [&](bool there, const std::function<std::string()>& why) {
      if (there) {
        waited_ = 0;
        return false;
      }
      if (waited_ >= s.count) {
        fail_(s, why(), kExitScript);
        return true;
      }
      ++waited_;
      ++held_;
      return true;
    };
    // A tap-node with a wait holds the script, as a child waits, until the
    // node is shown with its middle on the screen (a place turning into view).
    if (s.verb == "tap-node" && s.count > 0) {
      auto n = find_shown(s.text);
      if (hold(n && middle_on_screen(*n), [&] {
            return "node '" + quoted_word(s.text) + "' did not come into view within " + std::to_string(s.count) +
                   " frames (now '" + scene::current_name() + "'" + (n ? ", its middle at " + middle_text(*n) : "") + ")";
          }))
        return;
    }
    if (s.verb == "wait-scene" || s.verb == "wait-node") {
      const bool node = s.verb == "wait-node";
      bool shown = node ? find_shown(s.text) != nullptr
                        : (scene::current_name() == s.text && !scene::changing()) || scene::overlay_name() == s.text;
      if (hold(shown, [&] {
            return std::string(node ? "node '" : "scene '") + quoted_word(s.text) + "' was not shown within " +
                   std::to_string(s.count) + " frames (now '" + scene::current_name() + "')";
          }))
        return;
      ++next_;
      continue;
    }
    ++next_;
    if (!run_(s) || loop_.exit_requested()) return;
  }
  if (finished() && loop_.options().headless && loop_.options().frames < 0) loop_.request_exit();
}

bool ScriptPlayer::run_(const ScriptStep& s) {
  const long frame = loop_.frame_count();
  const double now = loop_.now_ms();
  const std::string& v = s.verb;
  if (v == "tap" || v == "tap-node") {
    float x = s.x, y = s.y;
    if (v == "tap-node") {
      auto n = find_shown(s.text);
      if (!n) {
        fail_(s, "no shown node named '" + quoted_word(s.text) + "' in scene '" + scene::current_name() + "'", kExitScript);
        return false;
      }
      // A child taps only what shows: the middle of the node's part on the
      // screen; a node with too little of it there (scrolled away, not yet
      // walked to) fails the step.
      const auto shown = on_screen_part(*n);
      if (!shown) {
        fail_(s, "node '" + quoted_word(s.text) + "' is not on the screen in scene '" + scene::current_name() +
                     "' (its middle at " + middle_text(*n) + ")",
              kExitScript);
        return false;
      }
      x = shown->x;
      y = shown->y;
    } else if (!point_on_screen(x, y)) {
      fail_(s, "a tap at " + point_text(x, y) + " is off the screen", kExitScript);
      return false;
    }
    std::int64_t finger = ++next_finger_;
    input::touch("began", x, y, finger, now);
    touches_.push_back({frame + 1, "ended", x, y, finger});
  } else if (v == "touch") {
    float x = s.x, y = s.y;
    if (!s.node.empty()) {
      const bool pattern = s.node.back() == '*';
      auto n = pattern ? reachable_match(s.node, s.x, s.y) : find_shown(s.node);
      // A name pattern ("bug_*") that nothing shown matches within the finger's reach skips the step.
      if (!n && pattern) return true;
      if (!n) {
        fail_(s, "no shown node named '" + quoted_word(s.node) + "' in scene '" + scene::current_name() + "'", kExitScript);
        return false;
      }
      auto b = n->content_bounds();
      x += (b.xMin + b.xMax) / 2;
      y += (b.yMin + b.yMax) / 2;
    }
    if (!point_on_screen(x, y)) {
      fail_(s, "a touch at " + point_text(x, y) + " is off the screen", kExitScript);
      return false;
    }
    input::touch(s.text, x, y, s.finger, now);
  } else if (v == "drag") {
    // The screen has no holes, so a straight drag whose ends are on it stays on it.
    if (!point_on_screen(s.x, s.y) || !point_on_screen(s.x2, s.y2)) {
      fail_(s, "a drag from " + point_text(s.x, s.y) + " to " + point_text(s.x2, s.y2) + " leaves the screen",
            kExitScript);
      return false;
    }
    std::int64_t finger = ++next_finger_;
    input::touch("began", s.x, s.y, finger, now);
    for (long i = 1; i <= s.count; ++i) {
      float t = static_cast<float>(i) / static_cast<float>(s.count);
      touches_.push_back({frame + i, "moved", s.x + (s.x2 - s.x) * t, s.y + (s.y2 - s.y) * t, finger});
    }
    touches_.push_back({frame + s.count + 1, "ended", s.x2, s.y2, finger});
  } else if (v == "key") {
    input::key(s.text, "down");
    input::key(s.text, "up");
  } else if (v == "screenshot") {
    if (!render::screenshot_png(loop_.renderer(), s.text)) {
      fail_(s, "cannot write the screenshot '" + quoted_word(s.text) + "'", kExitOutput);
      return false;
    }
  } else if (v == "report") {
    std::string error;
    if (!write_report(s.text, error)) {
      fail_(s, "cannot write the report: " + error, kExitOutput);
      return false;
    }
  } else if (v == "clock") {
    loop_.move_clock(s.seconds);
  } else if (v == "open-url") {
    // The running game is opened again from outside with a link.
    input::bus().dispatch("system", nlohmann::json{{"type", "applicationOpen"}, {"url", s.text}});
  } else if (v == "suspend") {
    loop_.suspend();
  } else if (v == "resume") {
    loop_.resume();
  } else if (v == "quit") {
    loop_.request_exit();
  }
  return true;
}

}  // namespace platform::app
