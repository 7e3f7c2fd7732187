// The nightmare on the stepped loop: thirty good swipes win with 2490 points,
// the water of room 2 and a wrong door lose, a pause in the middle of a room
// change or of the waves holds them, a suspension pauses the game behind its
// popup, and a dream from the bedroom credits sleep by the bar's fill.
#include "game/minigames/dream/minigame_nightmare.hpp"
#include "game/audio/sounds.hpp"
#include "platform/audio/audio.hpp"
#include "platform/display/shapes.hpp"
#include "platform/log/log.hpp"
#include "tests/game/minigames/minigame_fixture.hpp"

using minigame_nightmare::Nightmare;

namespace {

class NightmareTest : public MinigameTest {
 protected:
  Nightmare* game() {
    auto* s = mscene();
    return s ? dynamic_cast<Nightmare*>(s->game.object.get()) : nullptr;
  }
  // Waits for the light of the current room.
  void wait_light() {
    for (int i = 0; i < 100 && !game()->current()->lights_on; ++i) h->advance(50);
    ASSERT_TRUE(game()->current()->lights_on);
  }
  std::string good_way() {
    const auto& d = game()->current()->direction;
    return d == "all" ? "bottom" : d;
  }
};

}  // namespace

TEST_F(NightmareTest, ThirtyGoodSwipesWinWithTheFullScoreAndBar) {
  go("minigame_nightmare");
  ASSERT_TRUE(game());
  EXPECT_FLOAT_EQ(ui()->item("bar_fill")->xScale, 0.001f) << "the bar starts empty";
  for (int room = 1; room <= 30; ++room) {
    wait_light();
    game()->move_rooms(good_way());
    h->advance(800);
    ASSERT_FALSE(game()->over && !game()->goal) << "lost in room " << room;
  }
  EXPECT_TRUE(game()->goal);
  EXPECT_EQ(game()->score, 2490);
  EXPECT_NEAR(game()->progress_scale, 1.0, 1e-9);
  EXPECT_EQ(game()->current()->direction, "all") << "the last room shines everywhere";
  // The pet celebrates and walks out; then the win.
  for (int i = 0; i < 100 && ui()->current_state != "game_over"; ++i) h->advance(100);
  EXPECT_EQ(ui()->current_state, "game_over");
  EXPECT_FLOAT_EQ(ui()->item("bar_fill")->xScale, 1.f);
}

TEST_F(NightmareTest, TheWaterOfRoomTwoAndAWrongDoorLose) {
  struct Case {
    bool wrong_door;
  } cases[] = {{false}, {true}};
  for (const auto& c : cases) {
    go("minigame_nightmare");
    wait_light();
    game()->move_rooms("left");  // room 1 takes any way
    h->advance(800);
    ASSERT_EQ(game()->rooms_count, 2);
    wait_light();
    if (c.wrong_door) {
      game()->move_rooms(game()->current()->alarm_doors);
      h->advance(800);
      EXPECT_EQ(game()->animation_state.rfind("hit", 0), 0u) << "the pet runs into the door";
    } else {
      h->advance(minigame_nightmare::water_deadline(2) + 100);
      EXPECT_TRUE(game()->animation_state == "water" || game()->animation_state == "over");
    }
    EXPECT_TRUE(game()->over) << c.wrong_door;
    EXPECT_FALSE(game()->goal);
    EXPECT_EQ(game()->score, 54);
    h->advance(2100);
    EXPECT_EQ(ui()->current_state, "game_over") << c.wrong_door;
    go("minigame_choose_menu");
  }
}

TEST_F(NightmareTest, ASwipeBeforeTheLightOfRoomTwoLoses) {
  go("minigame_nightmare");
  game()->move_rooms("top");  // room 1 takes a swipe before its light too
  h->advance(800);
  ASSERT_FALSE(game()->current()->lights_on);
  game()->move_rooms(good_way());
  EXPECT_TRUE(game()->over);
}

TEST_F(NightmareTest, APauseHoldsTheRoomChangeAndTheWaves) {
  go("minigame_nightmare");
  wait_light();
  game()->move_rooms("right");
  h->advance(200);
  game()->pause_callback();
  h->advance(3000);
  EXPECT_TRUE(game()->room(1)) << "the old room has not slid out while paused";
  game()->pause_callback();
  h->advance(800);
  EXPECT_FALSE(game()->room(1));
  wait_light();
  h->advance(500);
  game()->pause_callback();
  h->advance(10000);
  EXPECT_FALSE(game()->over) << "the water waits while paused";
  game()->pause_callback();
  h->advance(minigame_nightmare::water_deadline(2));
  EXPECT_TRUE(game()->over) << "and keeps the rest of its time";
}

// A room's mouse waits a second or more before it first peeks; a pause and
// resume in that wait must not send it out early.
TEST_F(NightmareTest, AMouseThatHasNotPeekedStaysHiddenThroughAPause) {
  go("minigame_nightmare");
  std::shared_ptr<platform::display::Sprite> mouse;
  for (int room = 1; room <= 10 && !mouse; ++room) {
    auto r = game()->current();
    if (r->items->count("mouse")) {
      mouse = std::dynamic_pointer_cast<platform::display::Sprite>(r->items->at("mouse"));
      break;
    }
    wait_light();
    game()->move_rooms(good_way());
    h->advance(700);  // the new room built at the swipe; its mouse still waits
  }
  ASSERT_TRUE(mouse) << "no room of ten had a mouse";
  ASSERT_FALSE(mouse->isPlaying());
  game()->pause_callback();
  h->advance(100);
  game()->pause_callback();
  h->advance(50);
  EXPECT_FALSE(mouse->isPlaying()) << "the resume sent the mouse out before its time";
}

TEST_F(NightmareTest, ASuspensionPausesPlayButNotTheResult) {
  go("minigame_nightmare");
  auto* s = mscene();
  s->call("onApplicationEvent", "suspend");
  EXPECT_TRUE(game()->paused);
  EXPECT_EQ(ui()->current_state, "pause");
  s->call("onBackButtonPressed");
  EXPECT_FALSE(game()->paused) << "the back key resumes";
  game()->death_callback();
  h->advance(2100);
  ASSERT_EQ(ui()->current_state, "game_over");
  s->call("onApplicationEvent", "suspend");
  EXPECT_EQ(ui()->current_state, "game_over");
  EXPECT_FALSE(game()->paused);
}

TEST_F(NightmareTest, ADreamFromTheBedroomCreditsSleepByTheFillWhenLeft) {
  struct Case {
    double sleep, fill, after;
    const char* return_scene;
  } cases[] = {{50, 0.001, 50.1, "home_bedroom"},
               {0, 1, 100, "home_bedroom"},
               {95, 1, 100, "home_bedroom"},
               {50, 1, 50, "minigame_choose_menu"}};
  for (const auto& c : cases) {
    lib_stats::set_stats_data("sleep", c.sleep);
    platform::scene::Options o;
    o.params = {{"return_scene", c.return_scene}};
    ASSERT_TRUE(platform::scene::goto_scene("minigame_nightmare", o));
    h->advance(300);
    ui()->item("bar_fill")->xScale = static_cast<float>(c.fill);
    lib_stats::set_stats_data("sleep", c.sleep);
    platform::scene::goto_scene("minigame_choose_menu");
    h->advance(50);
    EXPECT_NEAR(lib_stats::get_stats_data("sleep").get<double>(), c.after, 0.05) << c.sleep << " " << c.fill;
    h->advance(300);
  }
}

TEST_F(NightmareTest, AReturnSceneThatIsNoTextIsNamedAndTheSceneLeftIsUsed) {
  go("minigame_choose_menu");
  settings::set("debug", true);
  platform::log::clear();
  platform::scene::Options o;
  o.params = {{"return_scene", 5}};
  ASSERT_TRUE(platform::scene::goto_scene("minigame_nightmare", o));
  h->advance(300);
  ASSERT_TRUE(mscene());
  EXPECT_EQ(mscene()->return_scene, "minigame_choose_menu");
  EXPECT_TRUE(platform::log::contains("return_scene is 5, not a scene name"));
}

// Leaving a dream starts the radio again once: the scene's destroy, after the
// hide has already cleared the game, must not start it a second time.
TEST_F(NightmareTest, LeavingADreamStartsTheRadioOnce) {
  auto& snd = sounds::create();
  go("minigame_choose_menu");
  ASSERT_TRUE(platform::scene::goto_scene("minigame_nightmare"));
  h->advance(1500);  // the radio the entry started has faded out under the dream's music
  platform::scene::goto_scene("minigame_choose_menu");
  h->advance(50);
  ASSERT_TRUE(snd.channels.bgMusic);
  const std::string radio = platform::audio::playing_path(*snd.channels.bgMusic);
  ASSERT_FALSE(radio.empty());
  int playing = 0;
  for (int ch = 1; ch <= 32; ++ch)
    if (platform::audio::is_playing(ch) && platform::audio::playing_path(ch) == radio) ++playing;
  EXPECT_EQ(playing, 1);
  sounds::release();
}
