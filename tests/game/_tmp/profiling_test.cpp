// The profiling switch: disabled outside debug runs in the simulator, one
// profiler at a time, a report per stop.
#include <gtest/gtest.h>

#include "game/_tmp/lib_profiling.hpp"
#include "game/core/globals.hpp"
#include "game/core/settings.hpp"
#include "platform/device/device.hpp"
#include "platform/fs/fs.hpp"
#include "platform/log/log.hpp"
#include "platform/scene/scene.hpp"
#include "tests/support/harness.hpp"
#include "tests/support/temp_home.hpp"

namespace {

// Fixture for the profiling switch. It keeps debug on, so the environment each test chooses
// decides whether profiling runs. The tests start and stop through the one function start(), step
// frames between, and read the report file back from a temporary documents folder.
class Profiling : public ::testing::Test {
 protected:
  std::unique_ptr<test_support::TempHome> home;
  std::unique_ptr<test_support::Harness> h;
  void SetUp() override {
    home = std::make_unique<test_support::TempHome>("profiling");
    platform::log::set_echo(false);
    platform::log::clear();
    reset_globals();
    settings::load({{"targetPlatform", "windows"}, {"debug", true}});
    h = std::make_unique<test_support::Harness>();
    lib_profiling::reset();
  }
  // The profiler is cleared while the harness still exists, and the environment and globals are
  // put back because they outlive the fixture.
  void TearDown() override {
    lib_profiling::reset();
    platform::device::set_environment("");
    h.reset();
    reset_globals();
    home.reset();
  }
  // Empty when there is no such file, which is how a test sees that nothing was written.
  std::optional<std::string> report(const std::string& name) {
    return platform::fs::read_file("profile_" + name + ".txt", platform::fs::Folder::Documents);
  }
};

TEST_F(Profiling, OnADeviceItOnlySaysItIsDisabled) {
  platform::device::set_environment("device");
  lib_profiling::start(true);
  lib_profiling::start(false);
  EXPECT_TRUE(platform::log::contains("PROFILER: START (PROFILING DISABLED)"));
  EXPECT_TRUE(platform::log::contains("PROFILER: STOP (PROFILING DISABLED)"));
  EXPECT_EQ(lib_profiling::current(), "");
  EXPECT_FALSE(report("phases"));
}

TEST_F(Profiling, EachStopWritesTheReportAgain) {
  platform::device::set_environment("simulator");
  lib_profiling::start(false);  // nothing running: nothing written
  EXPECT_TRUE(platform::fs::list("", platform::fs::Folder::Documents).empty());
  lib_profiling::start(true);
  // Started without a name, the profiler is "phases".
  EXPECT_EQ(lib_profiling::current(), "phases");
  h->frames(10);
  lib_profiling::start(false);
  auto first = report("phases");
  ASSERT_TRUE(first);
  EXPECT_NE(first->find("render"), std::string::npos);
  EXPECT_NE(first->find("timers"), std::string::npos);
  // Overwrites the report so that the second stop has to write it anew. As no frames run in
  // between, equal text also shows that the figures are kept after a stop.
  ASSERT_TRUE(platform::fs::write_file("profile_phases.txt", platform::fs::Folder::Documents, "old"));
  lib_profiling::start(false);
  EXPECT_EQ(report("phases"), first) << "stopped again, written again";
  EXPECT_TRUE(platform::log::contains("PROFILER: STOP phases"));
}

TEST_F(Profiling, ASecondStartStopsAndWritesTheFirstAndAnUnknownNameStartsNothing) {
  platform::device::set_environment("simulator");
  lib_profiling::start(true, "frames");
  h->frames(5);
  // No stop before this: the second start must itself end "frames" and write its report. The count
  // of 5 is the frames stepped up to here.
  lib_profiling::start(true, "scenes");
  auto frames = report("frames");
  ASSERT_TRUE(frames);
  EXPECT_NE(frames->find("count 5"), std::string::npos);
  EXPECT_EQ(lib_profiling::current(), "scenes");
  // An unknown name must not end the running profiler either: "scenes" goes on and still writes
  // its report at the stop below.
  lib_profiling::start(true, "no_such_profiler");
  EXPECT_EQ(lib_profiling::current(), "scenes");
  h->frames(5);
  lib_profiling::start(false);
  auto scenes = report("scenes");
  ASSERT_TRUE(scenes);
  // Position 0 means that the report begins with this heading.
  EXPECT_EQ(scenes->rfind("scene operations\n", 0), 0u);
}

}  // namespace
