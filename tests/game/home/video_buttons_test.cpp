#include <gtest/gtest.h>

#include "game/home/interface/interface_module.hpp"
#include "game/home/interface/popups.hpp"
#include "game/home/interface/privacy_button.hpp"
#include "game/services/parental_gate.hpp"
#include "game/home/interface/video_buttons.hpp"
#include "game/lib_ads/lib_ads.hpp"
#include "platform/bmfont/bitmap_text.hpp"
#include "platform/native/native.hpp"
#include "tests/game/home/room_fixture.hpp"
#include "tests/game/home/hud_fixture.hpp"

namespace hli = home_lib_interface;
namespace scene = platform::scene;

class VideoButtonTest : public RoomTest {};

TEST_F(VideoButtonTest, SizesTextsAndMarks) {
  int calls = 0;
  auto b = hli::new_video_button([&](const platform::display::TouchEvent&) { ++calls; });
  platform::display::adopt(nullptr, b);
  b->x = 240;
  b->y = 160;
  b->set_size(131.75f, 36.75f);
  // The scale comes from the width: 131.75 / 171 = 0.7705. The text is shifted left by 19 at that
  // scale, -19 * 0.7705 = -14.64, and its shadow with it. The ad icon goes by the height instead,
  // 36.75 / 42 = 0.875.
  EXPECT_NEAR(*b->button_scale, 0.7705, 0.0001);
  EXPECT_NEAR(b->part("video_button_text")->x, -14.64, 0.01);
  EXPECT_NEAR(b->part("video_button_text_shadow")->x, -14.64, 0.01);
  EXPECT_NEAR(b->part("video_button_ad_icon")->xScale, 36.75 / 42, 0.0001);
  EXPECT_FLOAT_EQ(b->part("video_button_ad_sticker")->x, b->part("video_button_ad_icon")->x);
  // The default widest text is 105 times the scale: about 80.9.
  b->set_text(std::string(200, 'W'));
  auto t = b->part("video_button_text");
  // width() is the unscaled width, so it is multiplied by xScale to get the width on screen. Two
  // hundred letters are far too wide, which forces the text down to the limit.
  EXPECT_NEAR(t->width() * t->xScale, 80.9, 0.5);
  // Without the ad icon there is nothing to make room for, so the text moves to the middle;
  // switching back restores the shift.
  b->set_video_mode(false);
  EXPECT_FALSE(b->part("video_button_ad_icon")->isVisible);
  EXPECT_FLOAT_EQ(t->x, 0);
  b->set_video_mode(true);
  EXPECT_TRUE(b->part("video_button_ad_sticker")->isVisible);
  EXPECT_NEAR(t->x, -19 * 0.7705, 0.01);
  b->set_grayscale_btn();
  ASSERT_TRUE(b->part("video_button_active")->effect());
  EXPECT_EQ(b->part("video_button_active")->effect()->name, "filter.grayscale");
  // Passing true takes the grayscale filter off again.
  b->set_grayscale_btn(true);
  EXPECT_FALSE(b->part("video_button_active")->effect());
  // A release outside calls nothing; inside it calls back once.
  b->play_button_sound = true;
  touch("began", 240, 160);
  touch("moved", 10, 10);
  // Sliding off the button lets go of it before the finger is lifted, so the release that follows
  // finds nothing to trigger.
  EXPECT_FALSE(b->is_activated);
  touch("ended", 10, 10);
  ++finger;
  EXPECT_EQ(calls, 0);
  tap(240, 160);
  EXPECT_EQ(calls, 1);
  // Unknown modes look like the default one.
  auto odd = hli::new_video_button({}, 1, "", false, {.mode = "purple"});
  // 171 is the width of the default picture and 140 that of the red one, so the width tells which
  // picture was chosen.
  EXPECT_FLOAT_EQ(odd->part("video_button_active")->width(), 171);
  auto red = hli::new_video_button({}, 2, "", false, {.mode = "red"});
  EXPECT_FLOAT_EQ(red->part("video_button_active")->width(), 140);
  b->destroy();
  odd->destroy();
  red->destroy();
}

// A language may give its button text a size of its own: it sets the
// font and the base that tells one line from two; a text that runs over
// two lines shrinks to 0.9 of what its width alone allows.
TEST_F(VideoButtonTest, TheLanguageEntrysSizeSetsTheFontAndTheFit) {
  // The language table is shared by the whole program; the copy is put back at the end of the
  // test.
  Json saved = globals().curr_lang;
  globals().curr_lang["intf_video_button1"] = {{"text", "Watch"}, {"size", 20}};
  globals().curr_lang["wof_spin_again"] = {{"text", "Again"}};
  struct Case {
    const char* key;
    std::optional<float> option;
    float size;
  } cases[] = {{"", std::nullopt, 20}, {"", 9.0f, 20}, {"wof_spin_again", 9.0f, 9}, {"wof_spin_again", std::nullopt, 13}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.key) + (c.option ? " with a size" : ""));
    auto b = hli::new_video_button({}, 1, c.key, false, {.text_size = c.option});
    auto t = std::dynamic_pointer_cast<platform::bmfont::BitmapText>(b->part("video_button_text"));
    ASSERT_TRUE(t);
    EXPECT_FLOAT_EQ(t->size(), c.size);
    EXPECT_FLOAT_EQ(t->xScale, 1) << "one short line keeps its size";
    b->set_text("Go\nnow", 1);
    // The widest text allowed is set to 1, so fitting by width alone gives 1 / width. For a text
    // 30 wide that is 0.0333, and the second line brings it down to 0.03.
    const float width_alone = 1 / t->width();
    EXPECT_NEAR(t->xScale, 0.9f * width_alone, 1e-5);
    b->destroy();
  }
  globals().curr_lang = saved;
}

class FreeCoinsTest : public RoomTest {
 protected:
  hli::DialogCallback dialog;
  void SetUp() override {
    RoomTest::SetUp();
    lib_ads::reset();
    hli::install_rewarded_coins_button();
    scene::register_scene("home_kitchen", [] { return std::make_shared<PlainRoom>(); });
    // Takes the place of the dialog that offers the video and keeps its callback, so a test can
    // report a reward, an exit or an error itself.
    hli::register_dialog("new_watch_video_dialog", [this](const hli::DialogArgs& a) {
      dialog = a.callback;
      return hli::new_stand_in_dialog("watch");
    });
    globals().session["show_video"] = true;
  }
  void TearDown() override {
    // The registered function holds a pointer to this fixture, so it has to be removed before the
    // fixture is gone.
    hli::register_dialog("new_watch_video_dialog", nullptr);
    hli::destroy_interface();
    lib_ads::reset();
    RoomTest::TearDown();
  }
  // Enters the kitchen and builds the interface only where that is still needed, so it can be
  // called again after destroy_interface() and then gives a new button. The result is null when
  // the interface has no such item.
  std::shared_ptr<hli::RewardedCoinsButton> open() {
    if (scene::current_name() != "home_kitchen") scene::goto_scene("home_kitchen");
    frame_step(50);
    if (!hli::module().main_interface) hli::new_interface({{"current_scene", "home_kitchen"}});
    return std::dynamic_pointer_cast<hli::RewardedCoinsButton>(hli::module().main_interface->item("rewarded_coins"));
  }
};

TEST_F(FreeCoinsTest, ShownOnlyWhileAVideoCanBePlayed) {
  struct Case {
    const char* what;
    bool tutorial;
    int level_needed;
    bool disable_ui_rv;
    bool shown;
  };
  const Case cases[] = {
      {"a video is ready", false, 0, false, true},
      {"the tutorial runs", true, 0, false, false},
      {"the level is too low", false, 99, false, false},
      {"the scene asks for no offer", false, 0, true, false},
  };
  // A video stays ready through all the cases, so a hidden button can only be due to the one
  // condition its case changes.
  lib_ads::test_switch::ready_video(true);
  for (const auto& c : cases) {
    auto b = open();
    ASSERT_TRUE(b) << "the horizontal layout builds it";
    lib_stats::store().tutorial_mode = c.tutorial;
    settings::set("rewarded_video_params", {{"shop_coins_level", c.level_needed}});
    scene::current()->fields["disable_ui_rv"] = c.disable_ui_rv;
    // The conditions are changed after the button was built; the preload event makes it look at
    // them again.
    platform::input::bus().dispatch("rewarded_video_event", {{"action", "preload"}, {"success", true}});
    EXPECT_EQ(b->isVisible, c.shown) << c.what;
    // Each condition is put back and the interface destroyed, so the next case starts from a new
    // button and neutral settings.
    lib_stats::store().tutorial_mode = false;
    settings::set("rewarded_video_params", Json::object());
    scene::current()->fields["disable_ui_rv"] = false;
    hli::destroy_interface();
  }
}

TEST_F(FreeCoinsTest, AWatchedVideoGivesTwentyFiveCoinsOnce) {
  lib_ads::test_switch::ready_video(true);
  auto b = open();
  ASSERT_TRUE(b && b->isVisible);
  frame_step(500);
  // Another preload causes no second pop-in.
  platform::input::bus().dispatch("rewarded_video_event", {{"action", "preload"}, {"success", true}});
  // Checked with no frame in between: a pop-in started again would show as a scale other than 1.
  EXPECT_FLOAT_EQ(b->xScale, 1);
  const double coins = stats()["coins"].get<double>();
  auto button = (*b->items)["button"];
  auto c = button->local_to_content(0, 0);
  tap(c.x, c.y);
  ASSERT_TRUE(dialog);
  // The reward is paid on "give_reward" alone. The "exit" after it must add nothing, so the sum
  // grows by 25 and not by 50.
  dialog("give_reward");
  dialog("exit");
  EXPECT_EQ(stats()["coins"].get<double>(), coins + 25);
  EXPECT_EQ(globals().session["shown_videos"], 1);
  // When the last video starts playing the button hides.
  lib_ads::test_switch::ready_video(false);
  // The callback takes a table as well as a plain word. With no video ready any more, this report
  // makes the button hide.
  dialog(Json{{"action", "error"}, {"reload", true}});
  EXPECT_FALSE(b->isVisible);
}

class PrivacyTest : public RoomTest {
 protected:
  std::vector<std::string> opened;
  void SetUp() override {
    RoomTest::SetUp();
    platform::native::set_url_opener([this](const std::string& url) {
      opened.push_back(url);
      return true;
    });
    settings::set("web_host", "example.test");
    settings::set("parental_gate", true);
    parental_gate::reset();
  }
  void TearDown() override {
    // Answers whatever is still open, so that no alert is left for the next test to count.
    for (auto& a : platform::native::pending_alerts()) platform::native::answer(a.handle, 0);
    platform::native::set_url_opener({});
    RoomTest::TearDown();
  }
};

TEST_F(PrivacyTest, TheTabAsksFirstAndOpensThePageOnlyOnYes) {
  auto b = hli::new_privacy_button();
  platform::display::adopt(nullptr, b);
  const float x = b->x, y = b->y;
  // Slid off and released outside: nothing.
  touch("began", x, y);
  EXPECT_TRUE(b->is_activated);
  touch("moved", x, y - 100);
  EXPECT_FALSE(b->is_activated);
  touch("ended", x, y - 100);
  ++finger;
  EXPECT_TRUE(platform::native::pending_alerts().empty());
  // A touch the system cancels on the button only lets go; a finger lifted there asks.
  touch("began", x, y);
  touch("cancelled", x, y);
  ++finger;
  EXPECT_FALSE(b->is_activated);
  EXPECT_TRUE(platform::native::pending_alerts().empty());
  touch("began", x, y);
  touch("ended", x, y);
  ++finger;
  auto alerts = platform::native::pending_alerts();
  ASSERT_EQ(alerts.size(), 1u);
  // Answers count the alert's buttons from 1: the first closes it, the second leads on to the
  // question for parents.
  platform::native::answer(alerts[0].handle, 1);
  EXPECT_TRUE(opened.empty()) << "the first button opens nothing";
  tap(x, y);
  alerts = platform::native::pending_alerts();
  ASSERT_EQ(alerts.size(), 1u);
  platform::native::answer(alerts[0].handle, 2);
  EXPECT_TRUE(opened.empty()) << "not before the question for parents";
  auto gate = parental_gate::open_gate();
  ASSERT_NE(gate, nullptr);
  // The keypad takes one character at a time, so a sum of 42 is entered as "4" and then "2" before
  // "continue".
  for (char c : std::to_string(gate->question.sum())) gate->press(std::string(1, c));
  gate->press("continue");
  // The page is not opened on the key press itself; frames have to run first.
  frame_step(1100);
  ASSERT_EQ(opened.size(), 1u);
  // The host is the "web_host" setting from SetUp.
  EXPECT_EQ(opened[0], "https://example.test/privacy-policy.shtml");
  // Only https pages leave the game.
  EXPECT_FALSE(hli::leave_app("http://example.test/x"));
  EXPECT_EQ(opened.size(), 1u);
  b->flip();
  // Flipping mirrors the bar vertically, which shows as a negative yScale.
  EXPECT_FLOAT_EQ((*b->items)["bar_middle"]->yScale, -1);
  b->destroy();
}
