// The script reader and the report, through the binary: every verb in one
// run, and each way a script or an output can fail with its exit status.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "tests/e2e/e2e.hpp"

namespace {

using e2e::Json;

// Plays short scripts through the game binary and compares the exit status, the printed line and
// the JSON report with what each script should give. One run uses a whole set of verbs, a table of
// broken scripts gives one run per row, and the remaining runs look at key names, waits and what
// is left after a failure. The expected statuses are 3 for a step that cannot be performed, 2 for
// a script that cannot be read or a report path that is refused, and 4 for an output that cannot
// be written. Where a saved game matters, save_game must come before play, since the run starts
// from it.
class Script : public e2e::Case {};

TEST_F(Script, EveryVerbRunsAndTheReportHasItsFixedKeys) {
  const std::string shot = file("shot.png"), mid = file("mid.json");
  // The opening line and the end of the first touch line are # remarks, so passing over both kinds
  // is part of what this run proves. GL is switched on because the screenshot step needs pixels;
  // without it that step fails with status 4, as a row of the table below shows.
  e2e::Outcome r = play("# one of each verb\n"
                    "at 0 wait-scene home_livingroom 900\n"
                    "at 1 tap 240 160\n"
                    "at 2 touch began 100 100 7   # a finger of its own\n"
                    "at 3 touch moved 120 100 7\n"
                    "at 4 touch ended 140 100 7\n"
                    "at 5 drag 100 200 300 200 5\n"
                    "at 6 tap-node home_livingroom\n"
                    "at 20 key back\n"
                    "at 21 screenshot " + shot + "\n"
                    "at 22 report " + mid + "\n"
                    "at 23 clock +60\n"
                    "at 24 suspend\n"
                    "at 25 resume\n"
                    "at 40 quit\n"
                    "at 500 tap 1 1\n",  // never reached: the run quit
                    "", /*gl=*/true);
  ASSERT_EQ(r.status, 0) << r.output;
  EXPECT_TRUE(std::filesystem::file_size(shot) > 0);
  // The parse below is told not to throw, so a missing file would turn into a discarded value.
  // Stopping here names the real cause.
  ASSERT_TRUE(std::filesystem::exists(mid));
  // The report written in mid-run and the one left at the end must have the same shape, so both go
  // through the same checks.
  for (const Json& rep : {r.report, Json::parse(std::ifstream(mid), nullptr, false)}) {
    for (const char* k : {"scene", "record", "session", "pet", "nodes", "sounds", "counts", "log"})
      EXPECT_TRUE(rep.contains(k)) << k;
    EXPECT_EQ(rep["scene"]["current"], "home_livingroom");
    for (const char* k : {"current", "previous", "overlay"}) EXPECT_TRUE(rep["scene"].contains(k)) << k;
    for (const char* k : {"clips", "sequence", "x", "y", "facing", "skins", "hair_color"}) EXPECT_TRUE(rep["pet"].contains(k)) << k;
    for (const char* k : {"timers", "transitions", "particles", "emitters"}) EXPECT_TRUE(rep["counts"].contains(k));
    Json view = e2e::node(rep, "home_livingroom");
    // A name that is not among the nodes gives null, and reading a kind or width from that would
    // say nothing useful, so the test stops and prints the nodes.
    ASSERT_TRUE(view.is_object()) << rep["nodes"].dump();
    EXPECT_EQ(view["kind"], "group");
    EXPECT_GT(view["width"].get<double>(), 0);
    // Every node carries the full set of keys, text included, whatever its kind, so a reader of
    // the report need not test for them.
    for (const Json& n : rep["nodes"])
      for (const char* k : {"name", "kind", "x", "y", "width", "height", "alpha", "text"})
        EXPECT_TRUE(n.contains(k)) << n.dump();
    EXPECT_TRUE(rep["record"].contains("game") && rep["record"].contains("stats"));
  }
}

// One row of the table: a whole script, and how its run must end.
struct Failing {
  const char* what;
  std::string script;
  int status;
  // Matched as a part of the output, so a row may leave out the prefix or the tail of the message.
  std::string line;  // what the one line printed says
};

TEST_F(Script, AStepItCannotPerformEndsTheRunWithItsStatusAndOneLine) {
  // The folder does not exist, so opening a file in it fails. The same string builds both the
  // script and the expected message.
  const std::string unwritable = "/nonexistent-pomsi-dir/out.json";
  const Failing cases[] = {
      {"unknown verb", "at 0 dance\n", 3, "script.play:1: unknown verb 'dance'"},
      {"frame not a number", "# c\n\nat soon tap 1 2\n", 3, "script.play:3: 'soon' is not a frame number"},
      {"missing argument", "at 0 tap 1\n", 3, "script.play:1: expected 'at F tap X Y'"},
      {"no verb", "at 3\n", 3, "script.play:1: expected 'at F VERB ...'"},
      {"frames out of order", "at 5 tap 1 1\nat 2 tap 1 1\n", 3, "script.play:2: frame 2 comes before"},
      {"bad touch phase", "at 0 touch lifted 1 1\n", 3, "touch phase must be began, moved or ended"},
      {"unknown key", "at 0 key nosuchkey\n", 3, "script.play:1: unknown key 'nosuchkey'"},
      {"clock backwards", "at 0 clock -60\n", 3, "clock needs seconds forward"},
      {"clock beyond a century", "at 0 clock +1e308\n", 3, "script.play:1: clock moves at most a century"},
      {"endless drag", "at 0 drag 1 1 2 2 1000000000\n", 3, "script.play:1: drag FRAMES must be a whole number from 1 to 36000"},
      {"endless wait", "at 0 wait-scene home_livingroom 99999999\n", 3, "wait-scene MAX_FRAMES must be a whole number up to 36000"},
      {"report over the saved game", "at 0 report " + file("documents/pomsi.db") + "\n", 2, "lies in one of the game's own folders"},
      {"missing node", "at 0 wait-scene home_livingroom 900\nat 1 tap-node no_such_node\n", 3,
       "script.play:2: no shown node named 'no_such_node' in scene 'home_livingroom'"},
      {"scene never reached", "at 0 wait-scene spa_reception 30\n", 3,
       "script.play:1: scene 'spa_reception' was not shown within 30 frames"},
      {"node never shown", "at 0 wait-scene home_livingroom 900\nat 1 wait-node no_such_node 20\n", 3,
       "script.play:2: node 'no_such_node' was not shown within 20 frames (now 'home_livingroom')"},
      {"endless tap-node wait", "at 0 tap-node button_world 99999999\n", 3,
       "tap-node MAX_FRAMES must be a whole number up to 36000"},
      {"node never in view", "at 0 wait-scene home_livingroom 900\nat 1 tap-node no_such_node 20\n", 3,
       "script.play:2: node 'no_such_node' did not come into view within 20 frames (now 'home_livingroom')"},
      {"a node name of a megabyte, cut in the line", "at 0 wait-scene home_livingroom 900\nat 1 tap-node " + std::string(1 << 20, 'n') + "\n", 3,
       "script.play:2: no shown node named '" + std::string(80, 'n') + "... (1048576 bytes)' in scene 'home_livingroom'"},
      {"report step unwritable", "at 0 report " + unwritable + "\n", 4,
       "script.play:1: cannot write the report: cannot open '" + unwritable + "'"},
      {"screenshot without pixels", "at 0 screenshot " + file("x.png") + "\n", 4,
       "script.play:1: cannot write the screenshot"},
      // A child's finger is always on the screen.
      {"a tap below the screen", "at 0 wait-scene home_livingroom 900\nat 1 tap 20 330\n", 3,
       "script.play:2: a tap at 20, 330 is off the screen"},
      {"a touch beside a node that ends off the screen", "at 0 wait-scene home_livingroom 900\nat 1 touch began node button_world 0 -400\n", 3,
       "is off the screen"},
      {"a drag out past the right edge", "at 0 wait-scene home_livingroom 900\nat 1 drag 400 200 500 200 5\n", 3,
       "script.play:2: a drag from 400, 200 to 500, 200 leaves the screen"},
  };
  for (const auto& c : cases) {
    // Many rows share one set of checks, so the trace tells which script a failure belongs to.
    SCOPED_TRACE(c.what);
    e2e::Outcome r = play(c.script);
    // The checks in this loop do not stop the test, so one bad row still lets the rows after it
    // run.
    EXPECT_EQ(r.status, c.status) << r.output;
    EXPECT_NE(r.output.find(c.line), std::string::npos) << r.tail();
    // The row with the megabyte name would break this limit at once if the name were echoed whole.
    EXPECT_LT(r.output.size(), 8000u) << "one short line, whatever the script holds";
  }
}

// A tap is made only on what shows: the town's hairdresser, round the map
// from where the town opens, is not tapped beyond the screen's edge.
TEST_F(Script, ATapOnANodeOffTheScreenFailsTheRun) {
  save_game({{"tutorial_mode", false}, {"room", "home_zorarerar"}});
  e2e::Outcome r = play("at 0 wait-scene home_zorarerar 900\nat 1 tap-node hairdresser\n");
  EXPECT_EQ(r.status, 3) << r.output;
  // The expected text stops just before the coordinates, so moving the hairdresser on the map does
  // not break the test as long as it stays off the screen.
  EXPECT_NE(r.output.find("script.play:2: node 'hairdresser' is not on the screen in scene 'home_zorarerar' (its middle at "),
            std::string::npos)
      << r.tail();
}

// Key names are matched whatever their case: "Escape" and "BACKSPACE" are
// the back key as "escape" is, and lead from the spa back to the town.
TEST_F(Script, KeyNamesAreMatchedWithoutCase) {
  save_game({{"tutorial_mode", false}, {"room", "home_zorarerar"}});
  // The trip to the spa is made twice so that each spelling has its own way back to the town. A
  // tap on a node off the screen fails the run, so spa has to be in view by the time its tap-node
  // gives up after 300 frames.
  e2e::Outcome r = play("at 0 wait-scene home_zorarerar 900\n"
                        "at 2 tap 460 250\n"
                        "at 14 tap 460 250\n"
                        "at 20 tap-node spa 300\n"
                        "at 30 wait-scene spa_reception 400\n"
                        "at 300 key Escape\n"
                        "at 310 wait-scene home_zorarerar 400\n"
                        "at 382 tap 460 250\n"
                        "at 394 tap 460 250\n"
                        "at 400 tap-node spa 300\n"
                        "at 410 wait-scene spa_reception 400\n"
                        "at 700 key BACKSPACE\n"
                        "at 710 wait-scene home_zorarerar 400\n"
                        "at 720 quit\n");
  // A key that is not known, or a wait whose scene never comes, ends the run with 3. Status 0
  // therefore covers both spellings, while the scene below speaks only for the last one.
  EXPECT_EQ(r.status, 0) << r.output;
  EXPECT_EQ(r.report["scene"]["current"], "home_zorarerar");
}

TEST_F(Script, AFailedStepStillLeavesTheReportOfWhereItStopped) {
  e2e::Outcome r = play("at 0 wait-scene home_livingroom 900\nat 10 tap-node no_such_node\n");
  EXPECT_EQ(r.status, 3);
  // A run that failed still has to hand over a full report; without an object here the lookups
  // below would have nothing to read.
  ASSERT_TRUE(r.report.is_object()) << r.output;
  EXPECT_EQ(r.report["scene"]["current"], "home_livingroom");
  // The reason for the stop belongs in the report's log as well as in the printed output.
  EXPECT_FALSE(e2e::log_lines(r.report, "no shown node named 'no_such_node'").empty());
}

TEST_F(Script, AnUnreadableScriptOrUnwritableReportStopsBeforeTheRun) {
  // Here run takes the bare command line, because the script path itself is at fault: missing.play
  // is never created.
  e2e::Outcome r = run("--headless --null-renderer --play " + file("missing.play"));
  EXPECT_EQ(r.status, 2) << r.output;
  EXPECT_NE(r.output.find("cannot read the script '" + file("missing.play") + "'"), std::string::npos) << r.output;

  // No script this time, only a frame count, so the report path is the one thing that can fail.
  r = run("--headless --null-renderer --frames 5 --report /nonexistent-pomsi-dir/report.json");
  EXPECT_EQ(r.status, 4) << r.output;
  EXPECT_NE(r.output.find("cannot write the report '/nonexistent-pomsi-dir/report.json'"), std::string::npos)
      << r.output;
}

}  // namespace

// A wait for a node holds the script until the node is shown, then goes on.
TEST_F(Script, AWaitForANodeHoldsUntilItIsShown) {
  // The quit is set one frame after the wait, so it is the wait and not the spacing of the steps
  // that gives the change of scene its time. If ground did not show within 600 frames the run
  // would end with 3 instead of 0.
  e2e::Outcome r = play("at 0 wait-scene home_livingroom 900\n"
                        "at 1 tap-node button_world\n"
                        "at 2 wait-node ground 600\n"
                        "at 3 quit\n");
  ASSERT_EQ(r.status, 0) << r.output;
  EXPECT_EQ(r.report["scene"]["current"], "home_zorarerar");
}
