/*
 * Checks the hand that shows the player where to tap: its press and lift, the circle under it, the
 * sound, the repeats and its tie to a scene. Times follow from the start of an animation, so the
 * order and size of the advance steps matter. The played counts show how many presses were heard,
 * and deeplink events show that the hand's scene is being left.
 */
#include "widgets_fixture.hpp"

#include "game/display/lib_hint_hand.hpp"
#include "platform/display/shapes.hpp"
#include "platform/input/event_bus.hpp"

namespace {

namespace scene = platform::scene;
using lib_hint_hand::ClickOptions;

class HintHandTest : public WidgetTest {
 protected:
  lib_hint_hand::HintHandPtr hand;
  void SetUp() override {
    WidgetTest::SetUp();
    for (const char* n : {"room_a", "room_b"}) scene::register_scene(n, [] { return std::make_shared<Blank>(); });
    // The hand notes the current scene when it is made and listens to that one, so room_a has to
    // be up before new_hint_hand is called.
    scene::goto_scene("room_a");
    h->frames(1);
    hand = lib_hint_hand::new_hint_hand();
    scene::current()->view->insert(hand);
  }
  void TearDown() override {
    if (hand && hand->items) hand->destroy();
    hand.reset();
    WidgetTest::TearDown();
  }
  // The corner offsets of the quad tell the pose: path[0].x is -4 raised and 0 pressed, path[3].x
  // is 4 raised and 0 pressed. The cast is unchecked and relies on hand() being a quad.
  const platform::display::Quad& hand_image() { return static_cast<const platform::display::Quad&>(*hand->hand()); }
};

TEST_F(HintHandTest, IsBuiltInvisibleWithAStillTapCircle) {
  ASSERT_NE(hand->hand(), nullptr);
  ASSERT_NE(hand->hint(), nullptr);
  EXPECT_FLOAT_EQ(hand->hand()->alpha, 0);
  EXPECT_FLOAT_EQ(hand->hand()->rotation, -35);
  EXPECT_FLOAT_EQ(hand->hand()->width(), 32.2f);
  EXPECT_FLOAT_EQ(hand->hint()->xScale, 0.7f);
  EXPECT_FLOAT_EQ(hand->hint()->alpha, 0.75f);
  EXPECT_FALSE(std::static_pointer_cast<platform::display::Sprite>(hand->hint())->isPlaying());
  EXPECT_EQ(hand->scene_name(), "room_a");
}

TEST_F(HintHandTest, ClickingRepeatsEvery1300MsUntilDestroyed) {
  auto options = std::make_shared<ClickOptions>();
  std::vector<float> pose_at_down;
  options->callback = [&] { pose_at_down.push_back(hand_image().path[0].x); };
  hand->click_hint(options);
  EXPECT_FLOAT_EQ(hand->hand()->alpha, 1);
  EXPECT_FLOAT_EQ(hand_image().path[0].x, -4);  // raised
  h->advance(380);
  EXPECT_EQ(played["hint_hand"], 0);
  h->advance(34);
  EXPECT_EQ(played["hint_hand"], 1);
  EXPECT_TRUE(std::static_pointer_cast<platform::display::Sprite>(hand->hint())->isPlaying());
  h->advance(283);  // 700 ms: pressed, and lifting again
  EXPECT_EQ(pose_at_down, (std::vector<float>{0}));
  // Sounds come at about 400 ms and then 1300 ms apart. The clock stands at 697 + 3900 = 4597 ms,
  // just past the fourth at about 4300.
  h->advance(1300 * 3);
  EXPECT_EQ(played["hint_hand"], 4);
  hand->destroy();
  // More than two periods, so a loop that outlived destroy would be heard.
  h->advance(3000);
  EXPECT_EQ(played["hint_hand"], 4);
}

TEST_F(HintHandTest, CountedClicksFadeOutAndReportOnce) {
  struct Case {
    std::optional<int> num_clicks;
    bool no_loop;
    int clicks;
  };
  // A count of 0 still gives one click, and so does no_loop without a count. Six periods leave
  // room for three clicks and the fade.
  for (const Case& c : {Case{3, false, 3}, Case{1, false, 1}, Case{0, false, 1}, Case{std::nullopt, true, 1}}) {
    played.clear();
    auto options = std::make_shared<ClickOptions>();
    options->num_clicks = c.num_clicks;
    options->no_loop = c.no_loop;
    int hidden = 0;
    options->hide_callback = [&] { ++hidden; };
    hand->click_hint(options);
    h->advance(1300 * 6);
    EXPECT_EQ(played["hint_hand"], c.clicks);
    EXPECT_EQ(hidden, 1);
    EXPECT_FLOAT_EQ(hand->alpha, 0);
  }
}

TEST_F(HintHandTest, FadeOnDownFadesAtEveryTouchDownAndShowsAgain) {
  auto options = std::make_shared<ClickOptions>();
  options->fade_on_down = true;
  int downs = 0;
  options->callback = [&] { ++downs; };
  hand->click_hint(options);
  // The callback has run by 700 ms and the fade is over 250 ms later. This fades the whole object,
  // not just the hand image inside it.
  h->advance(700 + 250);
  EXPECT_EQ(downs, 1);
  EXPECT_FLOAT_EQ(hand->alpha, 0);
  h->advance(700);  // the next click has begun
  EXPECT_FLOAT_EQ(hand->alpha, 1);
}

TEST_F(HintHandTest, UpHintOnAnInvisibleHandStartsTheCircleButPlaysNoSound) {
  hand->isVisible = false;
  int done = 0;
  hand->animate_up_hint([&] { ++done; });
  h->advance(320);
  EXPECT_TRUE(std::static_pointer_cast<platform::display::Sprite>(hand->hint())->isPlaying());
  h->advance(500);
  EXPECT_EQ(played["hint_hand"], 0);
  EXPECT_EQ(done, 1);
  h->advance(300);
  EXPECT_FLOAT_EQ(hand->hand()->alpha, 0);
}

TEST_F(HintHandTest, HoldStaysPressedAndReleaseLifts) {
  int held = 0, released = 0;
  hand->animate_hold_hint({[&] { ++held; }, true});
  h->advance(800);
  EXPECT_EQ(held, 1);
  EXPECT_EQ(played["hint_hand"], 1);
  EXPECT_FALSE(std::static_pointer_cast<platform::display::Sprite>(hand->hint())->isPlaying());  // skip_hint
  EXPECT_FLOAT_EQ(hand_image().path[3].x, 0);
  EXPECT_FLOAT_EQ(hand->hand()->alpha, 1);
  hand->animate_release_hint([&] { ++released; });
  h->advance(550);
  EXPECT_EQ(released, 1);
  EXPECT_FLOAT_EQ(hand_image().path[3].x, 4);
  EXPECT_FLOAT_EQ(hand->hand()->alpha, 1);
}

TEST_F(HintHandTest, ItsSceneStartingToHideRaisesDestroyHintAtWillOnly) {
  std::vector<std::string> heard;
  h->record("deeplink");
  // Notes the phase together with the number of events so far. "will:1" shows that the event was
  // out by then, and "did:1" that the second phase added none.
  auto id = scene::add_observer([&](const std::string& op, const std::string& name, const Json& o) {
    if (op == "hide") heard.push_back(o["phase"].get<std::string>() + ":" +
                                      std::to_string(h->events("deeplink").size()));
  });
  scene::goto_scene("room_b");
  h->frames(2);
  scene::remove_observer(id);
  EXPECT_EQ(heard, (std::vector<std::string>{"will:1", "did:1"}));
  EXPECT_EQ(h->events("deeplink")[0]["action"], "destroy_hint");
  EXPECT_TRUE(platform::log::contains("DEBUG: on_scene_event"));
}

TEST_F(HintHandTest, DestroyRemovesTheListenerFromTheSceneItWasAddedToNotTheCurrentOne) {
  h->record("deeplink");
  scene::goto_scene("room_b");
  h->frames(2);
  ASSERT_EQ(h->events("deeplink").size(), 1u);
  // The listener sits on room_a. If destroy looked for it on the current scene, room_b, it would
  // stay behind, and the second hiding of room_a would raise a second event.
  hand->destroy();  // while room_b is current
  EXPECT_TRUE(platform::log::contains("DEBUG: on_destroy"));
  scene::goto_scene("room_a");
  h->frames(2);
  scene::goto_scene("room_b");  // room_a hides again
  h->frames(2);
  EXPECT_EQ(h->events("deeplink").size(), 1u);
}

TEST_F(HintHandTest, LoadSoundAddsTheEntryOnce) {
  std::map<std::string, std::pair<std::string, double>> table;
  lib_hint_hand::SoundTable t;
  t.has = [&](const std::string& id) { return table.count(id) > 0; };
  t.add = [&](const std::string& id, const std::string& file, double v) { table[id] = {file, v}; };
  lib_hint_hand::load_sound(t);
  lib_hint_hand::load_sound(t);
  ASSERT_EQ(table.size(), 1u);
  EXPECT_EQ(table["hint_hand"].first, "lib_hint_hand/tetris_tutorial_click.ogg");
  EXPECT_DOUBLE_EQ(table["hint_hand"].second, 1);
  // An entry the game has put there itself must survive another load_sound.
  table["hint_hand"] = {"mine.ogg", 0.3};
  lib_hint_hand::load_sound(t);
  EXPECT_EQ(table["hint_hand"].first, "mine.ogg");
  // Both functions are empty here, and calling an empty std::function throws, so load_sound has to
  // notice this and log instead.
  lib_hint_hand::load_sound({});
  EXPECT_TRUE(platform::log::contains("WARNING: failed to load sound !!!"));
}

}  // namespace
