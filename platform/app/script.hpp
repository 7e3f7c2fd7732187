#pragma once
// Input scripts (--play FILE): plain text, one step a line, "#" starts a
// comment. A step is "at F VERB ARGS..."; F counts frames from the start of
// the run, not counting the frames a wait-scene step held the script. A step
// at F runs once F frames have been drawn (at 0: after the first), before
// that frame is shown, in the order of the file.
//
//   at F tap X Y                         began now, ended a frame later
//   at F touch began|moved|ended X Y [FINGER]
//   at F touch began|moved|ended node NAME [DX DY]   at the node's centre now (finger 1);
//                                        a NAME ending in "*" aims at the topmost shown node
//                                        whose name begins so, and is skipped when none is shown
//   at F drag X1 Y1 X2 Y2 FRAMES         began, FRAMES moves, then ended
//   at F tap-node NAME [MAX_FRAMES]      the centre of the topmost shown node; with MAX_FRAMES it
//                                        first holds until that node's middle is on the screen
//   at F key back|NAME                   down and up (an SDL key name, any case)
//   at F open-url URL                    the running game is opened with the link URL
//   at F screenshot FILE | report FILE
//   at F wait-scene NAME [MAX_FRAMES]    holds until NAME is shown (600)
//   at F wait-node NAME [MAX_FRAMES]     holds until a node named NAME is shown (600)
//   at F clock +SECONDS                  moves the wall clock forward (at most a century)
//   at F suspend | resume | quit
//
// Coordinates are content points of the 480 x 320 content area. A script is at
// most kMaxScriptBytes; drags and waits last at most kMaxStepFrames.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/app/loop.hpp"

namespace platform::app {

// Exit statuses of a run.
inline constexpr int kExitUsage = 2;   // bad arguments, or a script that cannot be read
inline constexpr int kExitScript = 3;  // a step the script cannot perform (or a malformed line)
inline constexpr int kExitOutput = 4;  // a report or screenshot that cannot be written
inline constexpr int kExitNoDisplay = 5;  // no display for a window, and no --headless
inline constexpr int kExitInUse = 6;      // another run holds the documents folder

// Bounds on what a script may ask: its size, a drag's or a wait's frames.
inline constexpr std::size_t kMaxScriptBytes = std::size_t{4} << 20;
inline constexpr long kMaxStepFrames = 60L * 60 * 10;  // ten minutes
// The farthest --clock-offset and a `clock` step may move the wall clock.
inline constexpr double kCenturySeconds = 100 * 365.25 * 86400;

// True when `path` (relative to the working folder; symlinks followed) lies
// in one of the game's own folders (documents, caches, temporary files,
// resources). Options and steps that name a file to write are refused then,
// so a run never overwrites a file of the game's own.
bool game_owns(const std::string& path);

// SIGHUP, SIGTERM and SIGINT end a run as closing the window does: the loop
// finishes the frame it is in, raises the exit event (the game saves) and
// returns. A second signal before that ends the process at once.
void catch_exit_signals();

struct ScriptStep {
  int line = 0;  // in the file, from 1
  long frame = 0;
  std::string verb;
  std::string text;  // phase, node, key, file or scene name
  std::string node;  // touch: the node aimed at, "" for a point
  float x = 0, y = 0, x2 = 0, y2 = 0;
  long count = 0;          // drag frames, wait-scene's most frames
  std::int64_t finger = 1;
  double seconds = 0;
};

struct Script {
  std::string file;
  std::vector<ScriptStep> steps;  // in file order
};

// nullopt with `error` ("FILE:LINE: what is wrong") for the first bad line.
std::optional<Script> parse_script(std::string_view text, const std::string& file, std::string& error);
// Reads and parses a file; `status` is kExitUsage when it cannot be read and
// kExitScript when a line is malformed.
std::optional<Script> load_script(const std::string& path, std::string& error, int& status);

// Plays a script on a loop, one look a frame after drawing. A failing step
// prints one line naming its script line and ends the run with its status.
// A headless run without --frames ends after the last step.
class ScriptPlayer {
 public:
  ScriptPlayer(Script script, Loop& loop);
  ~ScriptPlayer();
  ScriptPlayer(const ScriptPlayer&) = delete;
  ScriptPlayer& operator=(const ScriptPlayer&) = delete;
  // Called by the loop after each frame is drawn.
  void after_frame();
  bool finished() const;
  // The line of the last failure, "" while none.
  const std::string& failure() const { return failure_; }

 private:
  struct Touch {
    long due;  // loop frame
    std::string phase;
    float x, y;
    std::int64_t finger;
  };
  Script script_;
  Loop& loop_;
  std::size_t next_ = 0;
  long held_ = 0, waited_ = 0;
  std::int64_t next_finger_ = 1000;
  std::vector<Touch> touches_;
  std::string failure_;
  bool run_(const ScriptStep& s);
  void fail_(const ScriptStep& s, const std::string& what, int status);
};

}  // namespace platform::app
