// The settings screen: which boxes each build shows and where, the cloud
// switch on every store, the sliders, the version text, the emoji set's credit and the
// banner strip.
#include <filesystem>

#include "game/core/languages.hpp"
#include "game/ui/generic_widgets.hpp"
#include "game/services/lib_notification.hpp"
#include "game/screens/scene_settings.hpp"
#include "platform/bmfont/bitmap_text.hpp"
#include "platform/display/shapes.hpp"
#include "platform/display/stage.hpp"
#include "platform/input/touch.hpp"
#include "platform/plugins/notifications.hpp"
#include "platform/widget/slider.hpp"
#include "screens_fixture.hpp"

namespace {

class Settings : public ScreensTest {
 protected:
  bool switch_on(const std::string& name) {
    auto n = h->find("switch_" + name);
    // A missing node or one of another type makes the cast null and reads as off. A test that
    // expects off should therefore also show that the switch exists or can be turned on.
    auto* sw = dynamic_cast<home_lib_interface::UiSwitch*>(n.get());
    return sw && sw->is_selected;
  }
  // The box must exist, as the node is used without a check; the same holds for box_y.
  float box_x(const std::string& name) { return h->find("box_" + name)->x; }
  float box_y(const std::string& name) { return h->find("box_" + name)->y; }
};

TEST_F(Settings, EachBuildShowsItsCloudBoxOrNone) {
  struct Case {
    const char* what;
    Json overrides;
    bool facade;
    std::string variant;
    std::vector<std::string> present, absent;
  };
  // Each row gives the overrides, whether the facade is loaded, the expected cloud variant, and
  // the nodes that must and must not be there. An empty variant means that no cloud box is
  // expected.
  const Case cases[] = {
      {"no facade", Json::object(), false, "", {}, {"box_cloud", "switch_google_play"}},
      {"on the device, Google Play store", {{"local_game_services", true}, {"targetPlatform", "play"}}, true, "backup",
       {"box_cloud", "button_backup_info"}, {"switch_google_play", "button_cloud_save", "button_cloud_load"}},
      // Only Google Play's backend explains the backup: elsewhere its button would do nothing.
      {"on the device, another store", {{"local_game_services", true}, {"targetPlatform", "windows"}}, true, "",
       {}, {"box_cloud", "button_backup_info", "switch_google_play"}},
      {"Google Play", Json::object(), true, "google", {"switch_google_play", "button_cloud_save", "googleplay_badge"},
       {"button_backup_info"}},
      {"iCloud", {{"targetPlatform", "itunes"}, {"is_gpgs_platform", false}}, true, "icloud",
       {"switch_google_play", "button_cloud_save", "button_cloud_load"}, {"googleplay_badge"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case starts from empty modules, or the backend picked for one store would still be
    // there for the next. The simulator hook and the stats record go with the reset and are set
    // again.
    reset_modules();
    globals().is_simulator = [] { return false; };
    lib_stats::store().data = lib_stats::new_record();
    build(c.overrides, c.facade);
    open_settings();
    EXPECT_EQ(scene_settings::cloud_variant(), c.variant);
    for (const auto& n : c.present) EXPECT_TRUE(h->find(n)) << n;
    for (const auto& n : c.absent) EXPECT_FALSE(h->find(n)) << n;
    if (!c.variant.empty()) {
      // Language and sound in the first row, cloud and music in the second.
      EXPECT_EQ(box_y("language"), box_y("sound"));
      EXPECT_EQ(box_x("cloud"), box_x("language"));
      EXPECT_EQ(box_y("cloud"), box_y("music"));
    } else {
      // Without a cloud box the sound box takes its place: it stands in the language box's column
      // and shares a row with the music box.
      EXPECT_EQ(box_x("sound"), box_x("language"));
      EXPECT_EQ(box_y("sound"), box_y("music"));
    }
    // None of the cases sets push_notifications, so the low row stays away in every one of them.
    EXPECT_FALSE(h->find("box_notifications"));
    scene::hide_overlay();
    h->advance(300);
  }
}

// Where the backup box is shown, its button explains the backup.
TEST_F(Settings, TheBackupButtonExplainsTheBackupWhereItIsShown) {
  build({{"local_game_services", true}, {"targetPlatform", "play"}});
  open_settings();
  // Drops any alert raised while the screen opened, so the single alert counted below comes from
  // the tap.
  platform::native::reset();
  h->tap("button_backup_info");
  h->advance(400);
  auto alerts = platform::native::pending_alerts();
  ASSERT_EQ(alerts.size(), 1u);
  EXPECT_EQ(alerts.front().title, "GAME BACKUP");
  platform::native::reset();
}

TEST_F(Settings, TheBackupTitleFallsBackWithoutItsText) {
  build({{"local_game_services", true}, {"targetPlatform", "play"}});
  // Replaces all texts with a table that has only the settings title. It has to happen before the
  // screen opens, because the titles are made then.
  globals().curr_lang = {{"settings_title", {{"text", "SETTINGS"}}}};
  open_settings();
  auto title = std::dynamic_pointer_cast<platform::bmfont::BitmapText>(h->find("cloud_title"));
  ASSERT_TRUE(title);
  EXPECT_EQ(title->text(), "GAME BACKUP");
}

TEST_F(Settings, TheICloudSwitchStaysOffWithoutAnAccount) {
  for (const std::string account : {"no_account", "ok"}) {
    SCOPED_TRACE(account);
    reset_modules();
    globals().is_simulator = [] { return false; };
    lib_stats::store().data = lib_stats::new_record();
    // The status is set before the facade loads and again before check_connected, so both meet the
    // account state of this round.
    plugins::cloud_records().config.account_status = account;
    build({{"targetPlatform", "itunes"}, {"is_gpgs_platform", false}});
    plugins::cloud_records().config.account_status = account;
    lib_icloud::module().check_connected();
    open_settings();
    // The switch starts off even with a working account; only the tap connects. After it, "ok"
    // gives a switch that is on and no alert, and "no_account" a switch that is off and one alert.
    EXPECT_FALSE(switch_on("google_play"));
    h->tap("switch_google_play");
    h->advance(50);
    const bool ok = account == "ok";
    EXPECT_EQ(switch_on("google_play"), ok);
    // A missing key would read as null, which does not equal false, so a failed connection has to
    // be written to the session too.
    EXPECT_EQ(globals().session["icloud_connected"], ok);
    auto alerts = platform::native::pending_alerts();
    EXPECT_EQ(alerts.size(), ok ? 0u : 1u);
    if (!ok && !alerts.empty()) {
      EXPECT_EQ(alerts.front().title, "iCloud");
    }
    // The next round counts pending alerts from zero, so this round's must be gone.
    for (const auto& a : alerts) platform::native::cancel(a.handle);
    scene::hide_overlay();
    h->advance(300);
  }
}

TEST_F(Settings, ACancelledGoogleSignInLeavesTheSwitchOffAndGpgsFalse) {
  build();
  plugins::gpgs().config.sign_in = "cancel";
  open_settings();
  h->tap("switch_google_play");
  h->advance(50);
  // A tap is the player's own request, so the sign-in is not a silent one.
  EXPECT_EQ(plugins::gpgs().last("sign_in"), Json({{"silent", false}}));
  EXPECT_FALSE(switch_on("google_play"));
  EXPECT_EQ(globals().session["gpgs"], false);
}

TEST_F(Settings, OpeningWhileSignedInRaisesOneCompletedSignInEachTime) {
  build();
  plugins::gpgs().config.sign_in = "success";
  lib_gamenetworks::signin();
  // Recording begins after the first sign-in, so that one is not counted and only the events
  // raised by opening the screen remain.
  h->record("gameServicesEvent");
  for (int round = 1; round <= 2; ++round) {
    open_settings();
    EXPECT_TRUE(switch_on("google_play"));
    int completed = 0;
    for (const auto& e : h->events("gameServicesEvent"))
      if (e.value("action", "") == "user_signin" && e.value("status", "") == "true") ++completed;
    // The recorded events add up over the rounds: one after the first opening, two after the
    // second. A repeated event within one opening would break the count.
    EXPECT_EQ(completed, round);
    EXPECT_EQ(globals().session["gpgs"], true);
    scene::hide_overlay();
    h->advance(300);
  }
}

TEST_F(Settings, APressOnTheTrackSetsTheVolumeAtOnceAndTheEndSavesTheSession) {
  build();
  globals().session["music_volume"] = 0.2;
  open_settings();
  // Puts 0.2 in the file first, so the check during the drag can tell an early write from none.
  utils::saveSession();
  auto slider = std::dynamic_pointer_cast<platform::widget::Slider>(h->find("slider_music"));
  ASSERT_TRUE(slider);
  auto [x, y] = at("slider_music");
  platform::input::touch("began", x, y, 7, 0);
  h->advance(20);
  // The press lands on the middle of the track, which is 50 on the slider's scale of 0 to 100 and
  // 0.5 in the session.
  EXPECT_NEAR(globals().session["music_volume"].get<double>(), 0.5, 0.02);
  EXPECT_NEAR((*utils::loadTable("session.dat"))["music_volume"].get<double>(), 0.2, 1e-9)
      << "not written before the drag ends";
  // A quarter of the track to the right of the middle is about 75 on the slider, so about 0.75 is
  // expected in both the session and the file.
  const float to = x + slider->track_width() / 4;
  const double expected = slider->value_at(to) / 100;
  EXPECT_GT(expected, 0.5);
  platform::input::touch("moved", to, y, 7, 0);
  platform::input::touch("ended", to, y, 7, 0);
  h->advance(20);
  EXPECT_NEAR(globals().session["music_volume"].get<double>(), expected, 0.01);
  auto saved = utils::loadTable("session.dat");
  ASSERT_TRUE(saved);
  EXPECT_NEAR((*saved)["music_volume"].get<double>(), expected, 0.01);
}

// The handle follows the finger to where it is lifted (or where the system
// cancels the touch); the volume played and saved is the one the handle shows.
TEST_F(Settings, AFingerLiftedAwayFromItsLastMoveSavesTheVolumeTheHandleShows) {
  build();
  for (const char* end : {"ended", "cancelled"}) {
    SCOPED_TRACE(end);
    // Starts each ending from full volume, so the session value checked below has to come from
    // this round's drag.
    globals().session["sound_volume"] = 1.0;
    // Closes the screen left by the round before, so the next one is built with a slider that
    // reads the volume just set. In the first round there is nothing to close.
    scene::hide_overlay();
    h->advance(400);
    open_settings();
    auto slider = std::dynamic_pointer_cast<platform::widget::Slider>(h->find("slider_sound"));
    ASSERT_TRUE(slider);
    auto [x, y] = at("slider_sound");
    const float quarter = slider->track_width() / 4;
    platform::input::touch("began", x, y, 7, 0);
    // The last move goes a quarter to the left, about 0.25, and the finger is lifted a quarter to
    // the right, about 0.75. The bound of 0.6 below therefore fails if the lift point is ignored.
    platform::input::touch("moved", x - quarter, y, 7, 0);
    platform::input::touch(end, x + quarter, y, 7, 0);
    h->advance(20);
    const double shown = slider->value() / 100;
    EXPECT_GT(shown, 0.6);
    // Compared with the slider's own value rather than a fixed number, so the handle, the session
    // and the file must all agree.
    EXPECT_NEAR(globals().session["sound_volume"].get<double>(), shown, 0.01);
    auto saved = utils::loadTable("session.dat");
    ASSERT_TRUE(saved);
    EXPECT_NEAR((*saved)["sound_volume"].get<double>(), shown, 0.01);
  }
}

TEST_F(Settings, TheVersionTextNamesTheVersionAndTheStore) {
  struct Case {
    std::string device;
    Json overrides;
    std::string text;
  };
  // The text is "v.", the version, a dot, a letter for the store and then build_info if there is
  // one. The device's version wins over app_version, as 3.0 over 2.1 in the last row; an empty one
  // falls back to app_version, as 1.165 in the second.
  const Case cases[] = {
      {"2.1", Json::object(), "v.2.1.p"},
      {"", {{"app_version", "1.165"}}, "v.1.165.p"},
      {"3.0", {{"targetPlatform", "amazon"}, {"build_info", " (42)"}}, "v.3.0.a (42)"},
  };
  for (const auto& c : cases) {
    Json b = base_settings();
    for (auto& [k, v] : c.overrides.items()) b[k] = v;
    // Only the settings are loaded, since the text needs neither a facade nor an open screen.
    settings::load(b);
    EXPECT_EQ(scene_settings::version_text(c.device), c.text);
  }
}

// The language box names the language whose texts the game shows: a stored
// number beyond the list reads the first one's, and the box says so.
TEST_F(Settings, TheLanguageBoxNamesTheLanguageInUse) {
  build();
  for (const int stored : {2, 99}) {
    SCOPED_TRACE(stored);
    globals().session["language_index"] = stored;
    // The screen is opened anew for each stored number, because the name is set as the box is
    // built.
    open_settings();
    auto name = std::dynamic_pointer_cast<platform::bmfont::BitmapText>(h->find("language_name"));
    ASSERT_TRUE(name);
    // List numbers start at 1: 2 names its own entry, while 99 is beyond the list and must give
    // entry 1.
    const Json* entry = languages::entry(stored == 99 ? 1 : stored);
    ASSERT_TRUE(entry);
    EXPECT_EQ(name->text(), entry->value("name", ""));
    // The comparison above would also hold for an entry without a name, as both sides would be
    // empty.
    EXPECT_FALSE(name->text().empty());
    scene::hide_overlay();
    h->advance(300);
  }
}

TEST_F(Settings, TheEmojiCreditStandsOnTheBottomLineBesideTheVersion) {
  build();
  open_settings();
  // This line is a plain display text, unlike the titles, which are bitmap texts; a cast to the
  // other type would give null.
  auto credit = std::dynamic_pointer_cast<platform::display::Text>(h->find("credits_text"));
  ASSERT_TRUE(credit);
  EXPECT_NE(credit->text().find("Twemoji"), std::string::npos) << credit->text();
  EXPECT_NE(credit->text().find("CC BY 4.0"), std::string::npos) << credit->text();
  EXPECT_TRUE(credit->isVisible);
  const auto c = credit->content_bounds();
  const auto v = h->find("version_text")->content_bounds();
  const auto& m = platform::display::stage().metrics();
  EXPECT_GT(c.xMax - c.xMin, 0) << "the line has a width";
  EXPECT_GE(c.xMin, v.xMax) << "beside the version, not over it";
  // The right edge of the screen in content coordinates. The origin is negative when the screen is
  // wider than the content: with a width of 480 and an origin of -40 the edge is at 520.
  EXPECT_LE(c.xMax, m.contentWidth - m.screenOriginX + 0.5f) << "on the screen";
  EXPECT_NEAR(c.yMax, v.yMax, 0.5f) << "on the version's line";
}

TEST_F(Settings, WithABannerThePanelKeepsClearOfTheStrip) {
  // With the low row the panel is taller, its top higher.
  for (const Json& extra : {Json::object(), Json{{"push_notifications", true}}}) {
    SCOPED_TRACE(extra.dump());
    Json b = {{"showAds", true}};
    // Adds the round's extra key to showAds, so the banner is on in both rounds and only the low
    // row differs.
    b.update(extra);
    build(b);
    open_settings();
    auto frame = h->find("settings_frame");
    ASSERT_TRUE(frame);
    const auto f = frame->content_bounds();
    const auto& m = platform::display::stage().metrics();
    // y grows downwards, so with a screen origin of 0 the top of the frame may not lie above 64.5;
    // the half unit allows for rounding.
    EXPECT_GE(f.yMin, m.screenOriginY + 50 + 15 - 0.5f);
    // The dim still covers the screen.
    const auto d = h->find("full_bg")->content_bounds();
    EXPECT_LE(d.yMin, m.screenOriginY + 0.5f);
    scene::hide_overlay();
    h->advance(300);
  }
}

TEST_F(Settings, TheCloseButtonIgnoresTouchesDuringThePopIn) {
  build();
  scene::goto_scene("home_livingroom");
  h->advance(100);
  scene::show_overlay("scene_settings");
  // Only 30 ms after the overlay is shown the panel is still popping in, so the tap must leave it
  // open. The same tap after another 400 ms closes it.
  h->advance(30);
  h->tap("settings_close");
  h->advance(30);
  EXPECT_EQ(scene::overlay_name(), "scene_settings");
  h->advance(400);
  h->tap("settings_close");
  h->advance(500);
  EXPECT_EQ(scene::overlay_name(), "");
  // Built anew the next time.
  scene::show_overlay("scene_settings");
  h->advance(400);
  EXPECT_TRUE(h->find("settings_panel"));
}

// The notifications switch hands its state to the reminders module: a
// refused permission turns it back off, a granted one schedules the series,
// and off cancels it.
TEST_F(Settings, TheNotificationsSwitchSchedulesCancelsAndFollowsThePermission) {
  build({{"push_notifications", true}, {"notifications", Json::array({{{"alert", "one"}}, {{"alert", "two"}}})}});
  lib_notification::reset();
  // The permission is not granted yet and the player's answer will be a refusal, so the first tap
  // has to ask and then turn back.
  plugins::notifications().configure({{"granted", false}, {"permission_answer", "deny"}});
  globals().session["notifications"] = false;
  open_settings();
  ASSERT_TRUE(h->find("switch_notifications"));
  EXPECT_FALSE(switch_on("notifications"));

  h->tap("switch_notifications");
  // The permission answer may arrive after the tap, so a few frames pass before the switch is
  // read.
  h->frames(3);
  EXPECT_EQ(plugins::notifications().find("request_permission").size(), 1u) << "asked as the player's request";
  EXPECT_EQ(globals().session["notifications"], false);
  EXPECT_FALSE(switch_on("notifications")) << "the switch follows the refusal";

  plugins::notifications().configure({{"granted", true}});
  h->tap("switch_notifications");
  h->frames(3);
  EXPECT_TRUE(switch_on("notifications"));
  EXPECT_EQ(globals().session["notifications"], true);
  // One pending reminder for each of the two entries given to build.
  EXPECT_EQ(plugins::notifications().pending().size(), 2u);

  // Turning the switch on may already have cancelled older reminders, so the check looks for a
  // rise over this count rather than a fixed number.
  const std::size_t cancels = plugins::notifications().find("cancel_all").size();
  h->tap("switch_notifications");
  h->frames(1);
  EXPECT_EQ(globals().session["notifications"], false);
  EXPECT_GT(plugins::notifications().find("cancel_all").size(), cancels);
  EXPECT_TRUE(plugins::notifications().pending().empty());
  // reset_modules in the fixture does not cover the reminders module, so the test leaves it empty
  // itself.
  lib_notification::reset();
}

}  // namespace
