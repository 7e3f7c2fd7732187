// The active-time counter.
#include "core_fixture.hpp"
#include "game/core/lib_active_time.hpp"
#include "game/core/utils.hpp"

namespace {
void system_event(const char* type) { platform::input::bus().dispatch("system", {{"type", type}}); }
}  // namespace

TEST_F(CoreTest, QueryBeforeStartGivesZeroAndNoFile) {
  EXPECT_EQ(lib_active_time::get_active_time(), 0);
  EXPECT_FALSE(lib_active_time::get_data());
  EXPECT_FALSE(std::filesystem::exists(documents() / "active_time.json"));
}

// 90000 ms is one and a half minutes, cut to 1. That query also saves the total, so the second
// launch starts from 90000 and reaches 180000, which is 3 minutes.
TEST_F(CoreTest, TwoLaunchesAddUp) {
  lib_active_time::start(true);
  run_ms = 90000;
  EXPECT_EQ(lib_active_time::get_active_time("minutes"), 1);
  reset_globals();  // the next launch
  globals().run_time_ms = [this] { return run_ms; };
  run_ms = 90000;
  lib_active_time::start(true);
  EXPECT_EQ(lib_active_time::get_data()->at("session"), 0);
  EXPECT_EQ(lib_active_time::get_active_time("minutes"), 3);
  EXPECT_EQ(utils::loadTable("active_time.json").value()["total"], 180000);
}

// Units are cut down, not rounded: 59900 ms is still 0 minutes and 1999.9 ms is 1999.
TEST_F(CoreTest, ActiveTimeRounding) {
  struct Case {
    double ms;
    const char* unit;
    double expected;
  } cases[] = {{59900, "minutes", 0}, {1999, "seconds", 1}, {1999.9, "", 1999}, {60000, "minutes", 1}, {0, "seconds", 0}};
  for (const auto& c : cases) {
    reset_globals();
    // Without this, the total saved by the previous case would be loaded and added.
    std::filesystem::remove(documents() / "active_time.json");
    globals().run_time_ms = [&] { return c.ms; };
    lib_active_time::start(true);
    EXPECT_EQ(lib_active_time::get_active_time(c.unit), c.expected) << c.ms << " " << c.unit;
  }
}

TEST_F(CoreTest, ApplicationEventsMark) {
  lib_active_time::start(true);
  lib_active_time::start(true);  // loads once and listens once
  EXPECT_EQ(platform::input::bus().count("system"), 1u);
  run_ms = 5000;
  system_event("applicationSuspend");
  EXPECT_EQ(utils::loadTable("active_time.json").value()["total"], 5000);
  run_ms = 9000;
  system_event("applicationResume");  // no mark, and the 4 s suspended do not count
  EXPECT_EQ(utils::loadTable("active_time.json").value()["total"], 5000);
  run_ms = 10000;
  // 5000 saved at the suspend plus the 1000 since the resume at 9000.
  EXPECT_EQ(lib_active_time::get_active_time(), 6000);
  // From here events no longer mark, so the exit at 20000 leaves 6000 in the file. The query below
  // then adds the 10000 since the last mark, giving 16 seconds.
  lib_active_time::start(false);
  run_ms = 20000;
  system_event("applicationExit");
  EXPECT_EQ(utils::loadTable("active_time.json").value()["total"], 6000);
  EXPECT_EQ(globals().utils.get_active_time("seconds"), 16);  // queries still mark
}

// A total that is not a number counts as zero, and the stored session of 123 is not added either.
TEST_F(CoreTest, BadActiveTimeFileStartsAtZero) {
  utils::saveTable({{"total", "lots"}, {"session", 123}}, "active_time.json");
  lib_active_time::start(true);
  run_ms = 1000;
  EXPECT_EQ(lib_active_time::get_active_time(), 1000);
}
