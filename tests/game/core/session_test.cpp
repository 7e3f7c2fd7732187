// The session record: creation, migration, active days and bad files.
#include <fstream>

#include "core_fixture.hpp"
#include "game/core/record.hpp"
#include "game/core/session.hpp"
#include "game/core/utils.hpp"
#include "platform/log/log.hpp"
#include "tests/support/raw_file.hpp"

using test_support::write_raw;

namespace {

// Follows the session record through start-ups: load_or_create reads session.dat, repairs or
// replaces what it finds, updates the day count and saves the result. The constants give whole
// days and hours from a fixed UTC time, so that a test can set now to an exact day and hour. The
// last test covers popup names, which become keys of the same record and so must not clash with
// its own fields.
constexpr std::int64_t kDay = 86400, kHour = 3600;
// 2023-11-14 10:00:00 UTC
constexpr std::int64_t kBase = 1699956000;

// Counts the time_manipulated events seen while the object lives, so it has to be made before
// load_or_create runs. Its handler holds this, and the destructor takes it off the bus.
struct Manipulated {
  int count = 0;
  platform::input::ListenerId id;
  Manipulated() {
    id = platform::input::bus().add("analytics_event", [this](const Json& ev) {
      if (ev["log_name"] == "time_manipulated" && ev["log_params"]["was_manipulated"] == true) ++count;
      return false;
    });
  }
  ~Manipulated() { platform::input::bus().remove(id); }
};

}  // namespace

TEST_F(CoreTest, NewSessionHasTheDefaults) {
  settings::set("push_notifications", true);
  now = kBase;
  Manipulated events;
  session::load_or_create();
  const Json& s = globals().session;
  EXPECT_EQ(s["music"], true);
  EXPECT_EQ(s["sound"], true);
  EXPECT_EQ(s["music_volume"], 0.5);
  EXPECT_EQ(s["sound_volume"], 1);
  EXPECT_EQ(s["music_index"], 1);
  EXPECT_EQ(s["show_video"], false);  // neither showAds nor force_show_rewarded
  EXPECT_EQ(s["notifications"], true);
  EXPECT_EQ(s["gpgs"], false);
  EXPECT_EQ(s["language_index"], 1);
  EXPECT_EQ(s["first_run"], kBase);
  EXPECT_EQ(s["last_active_day"], "20231114");
  EXPECT_EQ(s["last_active_hours"], "10");
  EXPECT_EQ(s["active_days"], 1);
  EXPECT_EQ(events.count, 0);
  EXPECT_EQ(utils::loadTable("session.dat").value(), s);
}

TEST_F(CoreTest, ShowVideoFollowsEitherAdSwitch) {
  settings::set("force_show_rewarded", true);
  session::load_or_create();
  EXPECT_EQ(globals().session["show_video"], true);
}

TEST_F(CoreTest, ActiveDaysAcrossStarts) {
  // The rows share one session.dat, so each builds on what the row before saved. On the second day
  // 05:00 is earlier than 10:00 yet is no set-back, because the day moved on; on the same day,
  // 07:00 after 10:00 is one. A return to an earlier day replaces the count with the text
  // time_manipulated, and later days do not bring the number back.
  struct Step {
    const char* what;
    std::int64_t at;
    Json active_days;
    int events;
  } steps[] = {
      {"first start", kBase, 1, 0},
      {"later the same day", kBase + 2 * kHour, 1, 0},
      {"next day at an earlier hour", kBase + kDay - 5 * kHour, 2, 0},
      {"several days without play add one", kBase + 5 * kDay, 3, 0},
      {"same day, clock set back by hours", kBase + 5 * kDay - 3 * kHour, 3, 1},
      {"clock set back to an earlier day", kBase + 2 * kDay, "time_manipulated", 1},
      {"never counts again", kBase + 9 * kDay, "time_manipulated", 0},
      {"but still logs while behind", kBase + 8 * kDay, "time_manipulated", 1},
  };
  for (const auto& st : steps) {
    SCOPED_TRACE(st.what);
    now = st.at;
    // Stands for a new start of the game: memory is emptied and the saved file carries over. The
    // clock hook is set again before load_or_create needs it.
    reset_globals();
    globals().now_seconds = [this] { return now; };
    settings::load(base_settings());
    Manipulated events;
    session::load_or_create();
    EXPECT_EQ(globals().session["active_days"], st.active_days);
    EXPECT_EQ(events.count, st.events);
    EXPECT_EQ(globals().session["first_run"], kBase);
    // The saved day follows the clock even backwards: the fall from 19 to 16 November is stored,
    // and the next row is compared with the 16th.
    EXPECT_EQ(globals().session["last_active_day"], session::day_text(st.at));
  }
}

TEST_F(CoreTest, MigrationFillsOnlyGpgsAndLanguage) {
  settings::set("game_services_enabled", true);
  utils::saveTable({{"music", false}, {"first_run", kBase}, {"last_active_day", "20231114"}, {"last_active_hours", "09"},
                    {"active_days", 4}},
                   "session.dat");
  now = kBase;
  session::load_or_create();
  const Json& s = globals().session;
  EXPECT_EQ(s["gpgs"], true);
  EXPECT_EQ(s["language_index"], 1);
  EXPECT_EQ(s["music"], false);
  // A missing sound stays missing, unlike gpgs and language_index, so an old record is not topped
  // up with all the defaults.
  EXPECT_FALSE(s.contains("sound"));
  EXPECT_EQ(s["active_days"], 4);
}

// A field of another type, or out of its range, takes its default: a value
// the game cannot use is neither used nor written back. One warning names the
// file and the fields.
TEST_F(CoreTest, SessionFieldsOfAnotherTypeTakeTheirDefaultsWithOneWarning) {
  for (const Json& bad : {Json::object(), Json("yes"), Json(5), Json::array(), Json(nullptr)}) {
    SCOPED_TRACE(bad.dump());
    platform::log::clear();
    utils::saveTable({{"show_video", bad}, {"music", false}, {"first_run", kBase - kDay}, {"active_days", 3}},
                     "session.dat");
    now = kBase;
    session::load_or_create();
    const Json& s = globals().session;
    EXPECT_EQ(s["show_video"], false);
    EXPECT_EQ(s["music"], false) << "a good field is kept";
    EXPECT_EQ(utils::loadTable("session.dat").value()["show_video"], false) << "the default is what is saved";
    int warnings = 0;
    // A line counts when it has the level, the file and the field together.
    for (const auto& line : platform::log::recent())
      warnings += line.find("WARNING") != std::string::npos && line.find("session.dat") != std::string::npos &&
                  line.find("show_video") != std::string::npos;
    EXPECT_EQ(warnings, 1);
  }
  // A volume of 7 and an index of 0 are numbers but lie outside the range, and are replaced just
  // as the wrong types are. achievements_completed has no default here and is dropped.
  utils::saveTable({{"first_run", "yesterday"}, {"last_active_day", 20231113}, {"last_active_hours", true},
                    {"active_days", {{"x", 1}}}, {"gpgs", "maybe"}, {"language_index", "two"},
                    {"music_volume", 7}, {"music_index", 0}, {"achievements_completed", "all"}},
                   "session.dat");
  now = kBase;
  EXPECT_NO_THROW(session::load_or_create());
  const Json& s = globals().session;
  EXPECT_EQ(s["gpgs"], false);
  EXPECT_EQ(s["music_volume"], 0.5);
  EXPECT_EQ(s["music_index"], 1);
  EXPECT_EQ(s["language_index"], 1);
  EXPECT_FALSE(s.contains("achievements_completed"));
  EXPECT_EQ(s["first_run"], kBase) << "a first run of another type counts as none";
  EXPECT_EQ(s["active_days"], 1);
  EXPECT_EQ(s["last_active_day"], "20231114");
}

TEST_F(CoreTest, RecordWithoutDayOrHourStillStarts) {
  utils::saveTable({{"first_run", kBase - kDay}, {"active_days", 3}}, "session.dat");
  now = kBase;
  Manipulated events;
  session::load_or_create();
  // A record with no saved day counts as a new day, taking 3 to 4, and is not reported as a clock
  // change.
  EXPECT_EQ(globals().session["active_days"], 4);
  EXPECT_EQ(events.count, 0);
  utils::saveTable({{"first_run", kBase - kDay}, {"active_days", 3}, {"last_active_day", "20231114"}}, "session.dat");
  session::load_or_create();
  // The saved day is today, so the count stays at 3, and the missing hour is not taken for a
  // set-back.
  EXPECT_EQ(globals().session["active_days"], 3);
  EXPECT_EQ(events.count, 0);
}

TEST_F(CoreTest, BadSessionFilesGiveDefaultsAndLoseNothing) {
  struct Case {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"truncated", "{\"music\":false,\"first_run\":1699"},
      {"empty", ""},
      {"binary", std::string("\0\x13\x37\xff\xfe", 5)},
      {"not a map", "[1,2,3]"},
      // Nested past the parse limit: unreadable, never a crash in the copy or the writer.
      {"deep", "{\"music\":" + std::string(100000, '[') + std::string(100000, ']') + "}"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The kept-aside name is built from the time, so each case gets its own minute and does not
    // meet the copy made by the case before.
    now += 60;
    write_raw(documents() / "session.dat", c.bytes);
    session::load_or_create();
    EXPECT_EQ(globals().session["music"], true);
    EXPECT_EQ(globals().session["active_days"], 1);
    auto aside = documents() / utils::kept_aside_name("session.dat", now);
    ASSERT_TRUE(std::filesystem::exists(aside));
    std::ifstream in(aside, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), c.bytes);
  }
}

TEST_F(CoreTest, PopupNamesThatMayBecomeSessionKeys) {
  for (const char* ok : {"christmas_1700000000", "promo_42", "birthday_a1"})
    EXPECT_TRUE(session::is_safe_popup_name(ok)) << ok;
  // The accepted names above have a digit after an underscore, and none of these do. Among them
  // are fields of the record itself, such as first_run, and pack switches such as
  // christmas_enabled.
  for (const char* bad : {"music", "language_index", "first_run", "ab_assignments", "christmas_enabled",
                          "halloween_disabled_by_user", "install_type_paid", "_x", "x_", "plain", "a_b/c", "a_b c", ""})
    EXPECT_FALSE(session::is_safe_popup_name(bad)) << bad;
  globals().session = {{"music", true}};
  EXPECT_FALSE(session::mark_popup_shown("music_volume"));
  EXPECT_TRUE(session::mark_popup_shown("christmas_5"));
  EXPECT_EQ(globals().session["christmas_5"], true);
  EXPECT_EQ(globals().session["music"], true);
}
