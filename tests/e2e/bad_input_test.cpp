// Inputs from outside the game that must end a run with the README's status
// and one line, never an abort: oversized or endless scripts, wild clock
// offsets, outputs named after the game's own files, outputs that cannot be
// written; and the signals that must save and end a run in every mode.
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <thread>

#include "game/state/lib_database.hpp"
#include "platform/fs/fs.hpp"
#include "tests/e2e/e2e.hpp"
#include "tests/e2e/start.hpp"

namespace {

using e2e::Json;
using Clock = std::chrono::steady_clock;

class BadInput : public e2e::Case {
 protected:
  int lock_fd = -1;
  // Holds the documents folder's lock as a running game would.
  bool hold_lock() {
    std::filesystem::create_directories(home / "documents");
    lock_fd = ::open(file("documents/pomsi.lock").c_str(), O_RDWR | O_CREAT, 0644);
    return lock_fd >= 0 && ::flock(lock_fd, LOCK_EX | LOCK_NB) == 0;
  }
  void TearDown() override {
    if (lock_fd >= 0) ::close(lock_fd);
    e2e::Case::TearDown();
  }
};

TEST_F(BadInput, EachEndsWithItsStatusAndOneLine) {
  std::filesystem::create_directories(home / "plays");
  {
    std::ofstream big(file("big.play"));
    std::string line = "at 0 key back # " + std::string(100, 'x') + "\n";
    for (std::size_t n = 0; n < (5u << 20) / line.size(); ++n) big << line;
  }
  std::ofstream(file("step.play")) << "at 0 quit\n";
  struct Case {
    const char* what;
    std::string args;
    int status;
    std::string says;
  } cases[] = {
      {"a folder as the script", "--play " + file("plays"), 2, "is a folder, not a file"},
      {"an endless script", "--play /dev/zero", 2, "is larger than 4 MB"},
      {"a script over the size limit", "--play " + file("big.play"), 2, "is larger than 4 MB"},
      {"a huge clock offset", "--frames 5 --clock-offset 1e308", 2, "--clock-offset needs a number of seconds within a century"},
      {"a clock offset past int64", "--frames 5 --clock-offset -9.3e18", 2, "within a century"},
      {"the report over the saved game", "--frames 5 --report " + file("documents/pomsi.db"), 2,
       "lies in one of the game's own folders"},
      {"a screenshot over a cache", "--frames 5 --screenshot " + file("caches/x.png"), 2,
       "lies in one of the game's own folders"},
      {"a screenshot without pixels", "--frames 5 --screenshot " + file("x.png"), 2,
       "--screenshot needs pixels, which --null-renderer does not draw"},
      {"an empty report name", "--frames 5 --report ''", 2, "--report needs a file name"},
      {"an empty script name", "--frames 5 --play ''", 2, "--play needs a file name"},
      {"an empty link", "--frames 5 --url ''", 2, "--url needs a link"},
      {"an option given twice", "--frames 10 --frames 20", 2, "--frames is given more than once"},
      {"a link given twice", "--frames 5 --url pomsi://open?scene=kitchen --url pomsi://open?scene=bathroom", 2,
       "--url is given more than once"},
  };
  save_game({{"tutorial_mode", false}}, {{"coins", 77}});
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    e2e::Outcome r = run("--headless --null-renderer " + c.args);
    EXPECT_EQ(r.status, c.status) << r.tail();
    EXPECT_NE(r.output.find(c.says), std::string::npos) << r.tail();
    EXPECT_EQ(r.output.find("bad_alloc"), std::string::npos);
  }
  EXPECT_EQ(saved_game()["stats"]["coins"], 77);  // the saved game is as it was
}

// A window run on SDL's offscreen driver has no screen to show its window on,
// with or without GL: status 5 and one line, and the saved game is untouched.
TEST_F(BadInput, AWindowRunWithoutAScreenEndsWithFive) {
  save_game({{"tutorial_mode", false}}, {{"coins", 77}});
  for (const char* args : {"--frames 5", "--null-renderer --frames 5"}) {
    SCOPED_TRACE(args);
    e2e::Outcome r = run(args);  // the harness runs on SDL's offscreen driver
    EXPECT_EQ(r.status, 5) << r.tail();
    EXPECT_NE(r.output.find("no display to open a window on"), std::string::npos) << r.tail();
  }
  EXPECT_EQ(saved_game()["stats"]["coins"], 77);
}

// A refused command line leaves an empty home as it found it: an output named
// inside the game's folders (spelled directly or through a link, to a folder
// that does not exist yet) and an unknown development module are told before
// any folder is made.
TEST_F(BadInput, ARefusedRunMakesNoFolder) {
  const std::string elsewhere = file("elsewhere");
  struct Case {
    const char* what;
    std::string args;
    std::string says;
  } cases[] = {
      {"a report in the documents folder", "--report " + file("documents/r.json"), "lies in one of the game's own folders"},
      {"a report in the caches folder", "--report " + file("caches/r.json"), "lies in one of the game's own folders"},
      {"a report through a link to the home", "--report " + elsewhere + "/home/documents/r.json",
       "lies in one of the game's own folders"},
      {"a report through a link to the documents folder", "--report " + elsewhere + "/docs/r.json",
       "lies in one of the game's own folders"},
      {"a screenshot through a link into the caches", "--screenshot " + elsewhere + "/cache/x.png",
       "lies in one of the game's own folders"},
      {"an unknown development module", "--developer --load nosuch",
       "unknown development module 'nosuch'; the modules are: csv_parse"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    clear_home();
    std::filesystem::create_directories(elsewhere);
    std::filesystem::create_directory_symlink(home, elsewhere + "/home");
    std::filesystem::create_directory_symlink(home / "documents", elsewhere + "/docs");
    std::filesystem::create_directory_symlink(home / "caches", elsewhere + "/cache");
    e2e::Outcome r = run("--headless --null-renderer --frames 5 " + c.args);
    EXPECT_EQ(r.status, 2) << r.tail();
    EXPECT_NE(r.output.find(c.says), std::string::npos) << r.tail();
    for (const char* folder : {"documents", "caches", "tmp"})
      EXPECT_FALSE(std::filesystem::exists(home / folder)) << folder;
  }
}

// An assets folder copied as links to the originals (cp -rs) is read through
// them: every table and picture is there.
TEST_F(BadInput, AnAssetsCopyMadeOfLinksIsReadThroughThem) {
  const std::filesystem::path from = std::filesystem::absolute(platform::fs::root(platform::fs::Folder::Resource));
  const std::filesystem::path copy = home / "linked_assets";
  ASSERT_EQ(std::system(("cp -rs '" + from.string() + "' '" + copy.string() + "'").c_str()), 0);
  ASSERT_TRUE(std::filesystem::is_symlink(copy / "core/settings.json"));
  environment = "POMSI_ASSETS=" + copy.string();
  save_game({{"tutorial_mode", false}, {"room", "home_livingroom"}});
  e2e::Outcome r = play("at 0 wait-scene home_livingroom 900\nat 60 quit\n");
  ASSERT_EQ(r.status, 0) << r.tail();
  EXPECT_EQ(r.report["scene"]["current"], "home_livingroom");
  EXPECT_TRUE(e2e::missing_assets(r.report).empty()) << r.report["log"].dump(1);
  EXPECT_TRUE(e2e::node(r.report, "button_settings").is_object()) << "the HUD is built from its tables";
  EXPECT_TRUE(e2e::log_lines(r.report, "leads outside").empty()) << r.report["log"].dump(1);
}

TEST_F(BadInput, AScreenshotThatCannotBeWrittenFailsWithFourAndLeavesNoFile) {
  e2e::Outcome r = run("--headless --frames 5 --screenshot /dev/full");
  EXPECT_EQ(r.status, 4) << r.tail();
  EXPECT_NE(r.output.find("cannot write the screenshot /dev/full"), std::string::npos) << r.tail();
}

TEST_F(BadInput, AClockStepOfACenturyKeepsTheSavedTimeSane) {
  save_game({{"tutorial_mode", false}}, {{"coins", 40}});
  e2e::Outcome r = play("at 0 wait-scene home_livingroom 900\nat 10 clock +3155760000\nat 300 quit\n");
  ASSERT_EQ(r.status, 0) << r.tail();
  Json saved = saved_game();
  ASSERT_TRUE(saved["game"]["last_update_time"].is_number_integer());
  EXPECT_GT(saved["game"]["last_update_time"].get<std::int64_t>(), 0);
}

TEST_F(BadInput, AWildSavedTimeCountsNoTimeAway) {
  // A record whose last time is the most negative number: no catch-up runs on it.
  save_game({{"tutorial_mode", false}, {"last_update_time", INT64_MIN}}, {{"food", 80}, {"coins", 12}});
  e2e::Outcome r = play("at 0 wait-scene home_livingroom 900\nat 60 quit\n");
  ASSERT_EQ(r.status, 0) << r.tail();
  EXPECT_GT(e2e::stat(r.report, "food"), 70);
  EXPECT_EQ(e2e::stat(r.report, "coins"), 12);
  EXPECT_FALSE(e2e::log_lines(r.report, "last_update_time -9223372036854775808 is no time").empty());
}

TEST_F(BadInput, ARefusedSecondGameWritesNoReport) {
  ASSERT_TRUE(hold_lock());
  e2e::Outcome r = run("--headless --null-renderer --frames 5 --report " + file("second.json"));
  EXPECT_EQ(r.status, 6) << r.tail();
  EXPECT_FALSE(std::filesystem::exists(file("second.json")));
}

TEST_F(BadInput, SessionSecretsAreRedactedInTheReport) {
  save_session({{"accessKey", "AK-1"}, {"session_id", "S-2"}, {"cookie", "C-3"}, {"bearer", "B-4"},
                {"credentials", {{"user", "U-5"}}}, {"passcode", "P-6"}, {"pin", "1234"}, {"signature", "G-8"},
                {"nested", {{"apiToken", "T-9"}}}, {"level_name", "kept"}});
  e2e::Outcome r = play("at 0 wait-scene home_livingroom 900\nat 5 quit\n");
  ASSERT_EQ(r.status, 0) << r.tail();
  const Json& s = r.report["session"];
  for (const char* k : {"accessKey", "session_id", "cookie", "bearer", "credentials", "passcode", "pin", "signature"})
    EXPECT_EQ(s[k], "<redacted>") << k;
  EXPECT_EQ(s["nested"]["apiToken"], "<redacted>");
  EXPECT_EQ(s["level_name"], "kept");
  const std::string text = r.report.dump();
  for (const char* v : {"AK-1", "S-2", "C-3", "B-4", "U-5", "P-6", "G-8", "T-9"})
    EXPECT_EQ(text.find(v), std::string::npos) << v;
}

// The signals a desktop, a terminal or a service manager sends: each saves and ends the run promptly.
TEST_F(BadInput, HangupTerminateAndInterruptSaveAndExitInEveryMode) {
  struct Case {
    int sig;
    bool gl;
  } cases[] = {{SIGHUP, false}, {SIGTERM, false}, {SIGINT, false}, {SIGHUP, true}, {SIGTERM, true}, {SIGINT, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(strsignal(c.sig)) + (c.gl ? " with GL" : " without GL"));
    clear_home();
    save_game({{"tutorial_mode", false}}, {{"coins", 99}});
    const std::string report = file("report.json"), script = file("long.play");
    std::ofstream(script) << "at 0 wait-scene home_livingroom 900\nat 2000000 quit\n";
    std::vector<std::string> args = {"--headless", "--play", script, "--report", report};
    if (!c.gl) args.push_back("--null-renderer");
    pid_t pid = e2e::start(home, args);
    ASSERT_GT(pid, 0);
    // Past the start-up: the first periodic save has written a newer row.
    auto until = Clock::now() + std::chrono::seconds(30);
    while (Clock::now() < until && !std::filesystem::exists(file("documents/session.dat")))
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    auto sent = Clock::now();
    kill(pid, c.sig);
    int status = 0;
    const bool ended = e2e::wait_for_exit(pid, std::chrono::seconds(15), status);
    ASSERT_TRUE(ended) << "still running 15 s after the signal";
    // The loop stops within the frame; the exit save, the report and the teardown take their time on a busy
    // machine. Without the handlers the run would go on to its script's end, minutes away.
    EXPECT_LT(Clock::now() - sent, std::chrono::seconds(10));
    ASSERT_TRUE(WIFEXITED(status)) << "killed by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    EXPECT_EQ(WEXITSTATUS(status), 0);
    // The report is built after the exit event's save: both hold that save's time.
    Json r = e2e::read_json(report);
    ASSERT_TRUE(r.is_object());
    Json saved = saved_game();
    EXPECT_EQ(saved["stats"]["coins"], 99);
    EXPECT_EQ(saved["game"]["last_update_time"], r["record"]["game"]["last_update_time"]);
  }
}

}  // namespace

// Times the rooms, the town and the daily gift read from the saved game:
// a value that is no time within a century is taken as unset, before any
// arithmetic meets it.
TEST_F(BadInput, WildTimesInTheSavedGameAreTakenAsUnset) {
  const double now = static_cast<double>(std::time(nullptr));
  save_game({{"tutorial_mode", false},
             {"last_visit_livingroom", 1e308},
             {"last_shower", -1e308},
             {"cow_sleep", 1e308},
             {"wof_last_spin", 9.3e18},
             {"next_sick_time", 1e308},
             {"free_gift_box_collected_time", -9.3e18}},
            {{"food", 80}, {"coins", 12}});
  Json rec = saved_game();
  rec["daily_reward_dates"] = Json::array({1e308, now});
  rec["daily_reward_start_date"] = -1e308;
  rec["num_of_daily_reward_given"] = 1;
  platform::fs::set_root(platform::fs::Folder::Documents, home / "documents");
  ASSERT_TRUE(lib_database::write_record(rec));
  lib_database::close();
  platform::fs::set_root(platform::fs::Folder::Documents, {});
  e2e::Outcome r = play("at 0 wait-scene home_livingroom 900\n"
                        "at 30 tap-node button_world\n"
                        "at 60 wait-scene home_zorarerar 600\n"
                        "at 60 quit\n");
  ASSERT_EQ(r.status, 0) << r.tail();
  for (const char* key : {"last_visit_livingroom", "last_shower", "free_gift_box_collected_time"})
    EXPECT_FALSE(e2e::log_lines(r.report, std::string("saved ") + key).empty()) << key;
  EXPECT_EQ(r.report["scene"]["current"], "home_zorarerar") << "the town with its cow and garden built";
  const Json saved = saved_game();
  for (const auto& t : saved["daily_reward_dates"]) EXPECT_LT(t.get<double>(), now + 86400) << saved.dump();
  EXPECT_GE(saved["daily_reward_start_date"].get<double>(), 0);
}
