// The hall's play props in the running hall: masks and gloves pulled from
// their boxes onto the pet and thrown into the bin, the poster's swing, the
// water cooler's tank, cup stack and switch, a cup drunk by the seated pet,
// the desks' computer, mouse, pen, flower and magazines, and the spray.
#include <algorithm>
#include <filesystem>

#include "game/audio/sounds.hpp"
#include "game/character/lib_character.hpp"
#include "game/display/host.hpp"
#include "game/ui/home_lib_interface.hpp"
#include "game/hospital/hall_props.hpp"
#include "game/minigames/minigames.hpp"
#include "game/state/lib_stats.hpp"
#include "platform/audio/audio.hpp"
#include "platform/particles/emitter_file.hpp"
#include "platform/display/stage.hpp"
#include "platform/scene/scene.hpp"
#include "tests/game/display/wav_fixture.hpp"
#include "tests/game/hospital/hall_fixture.hpp"
#include "tests/support/drawn_alpha.hpp"

namespace hr = hospital_reception;
using platform::display::TouchEvent;

// The angle is first brought into 0 to 360 and then held on its own side of straight down: up to
// 180 it stops at 15, above that at 345. So -20 becomes 340 and then 345, while 375 becomes 15 and
// passes unchanged.
TEST(HallPropRules, ThePosterTurnsNoMoreThanFifteenDegrees) {
  struct Case {
    float in, out;
  } cases[] = {{0, 0}, {10, 10}, {15, 15}, {16, 15}, {179, 15}, {181, 345}, {344, 345}, {345, 345},
               {350, 350}, {-20, 345}, {375, 15}};
  for (const auto& c : cases) EXPECT_FLOAT_EQ(hr::clamp_poster(c.in), c.out) << c.in;
}

TEST(HallPropRules, TankLevelsAndTheCupsDownwardBand) {
  // The second number is the water's height scale once that pour is over: level 6 ends at 0.001,
  // the yScale that the pouring test below finds after six pours.
  EXPECT_EQ(hr::tank_level(1), (std::pair<float, float>{1, 0.85f}));
  EXPECT_EQ(hr::tank_level(4), (std::pair<float, float>{0.9f, 0.4f}));
  EXPECT_EQ(hr::tank_level(6), (std::pair<float, float>{0.4f, 0.001f}));
  // Up to 10 points sideways the cup is kept whatever the height. Beyond that the pull must point
  // down steeply enough: (30, 9) is about 73 degrees off straight down and keeps the cup, (30, 7)
  // is about 77 degrees off and loses it. Upward pulls such as (11, -40) lose it too.
  struct Case {
    float dx, dy;
    bool keeps;
  } cases[] = {{10, 0, true},   {-10, 3, true}, {11, 0, false}, {11, 2, false}, {11, 50, true},
               {-11, 50, true}, {30, 9, true} /* 73 degrees off straight down */, {30, 7, false}, {11, -40, false}};
  for (const auto& c : cases) EXPECT_EQ(hr::keeps_cup(c.dx, c.dy), c.keeps) << c.dx << "," << c.dy;
}

// Helpers for playing with the props by hand. Most tests pass made-up touch events straight to a
// prop's touch method, which skips the search for the node under the finger; where that search or
// the drag over several frames matters, they go through platform::input instead. Touch positions
// are content coordinates, so node positions are converted first.
class HallProps : public HallTest {
 protected:
  TouchEvent ev(const char* phase, float x, float y) {
    TouchEvent e;
    e.phase = phase;
    e.x = x;
    e.y = y;
    // One fixed id makes began, moved and ended read as the same finger.
    e.id = 7;
    return e;
  }
  // A node's x and y are in its parent's space, so the parent converts them; a node without a
  // parent already has them in the outermost space.
  platform::display::Vec2 at(const platform::display::Node& n) {
    return n.parent() ? n.parent()->local_to_content(n.x, n.y) : platform::display::Vec2{n.x, n.y};
  }
  // The piece now lying in the box, or null if there is none. A piece pulled out leaves the box's
  // items, so the next call finds its successor.
  std::shared_ptr<hr::AccessoryPiece> piece(const std::shared_ptr<hr::AccessoryBox>& box) {
    for (auto& [k, v] : *box->items)
      if (auto p = std::dynamic_pointer_cast<hr::AccessoryPiece>(v)) return p;
    return nullptr;
  }
  // Pulls the box's piece up by `up` points (and `side` sideways), then lets go at `to`.
  std::shared_ptr<hr::AccessoryPiece> pull(const std::shared_ptr<hr::AccessoryBox>& box, float up, float side = 0,
                                           std::optional<platform::display::Vec2> to = {}) {
    auto p = piece(box);
    EXPECT_TRUE(p);
    if (!p) return nullptr;
    const auto s = at(*p);
    // The finger starts 5 points above the piece's origin and y grows downwards, so s.y - 5 - up
    // is exactly `up` points higher than the start.
    EXPECT_TRUE(p->touch(ev("began", s.x, s.y - 5)));
    p->touch(ev("moved", s.x + side, s.y - 5 - up));
    // The jump to `to` comes only after the upward move has taken the piece out. A single move
    // straight there could go too far sideways and end the touch.
    if (to) p->touch(ev("moved", to->x, to->y));
    const auto end = to.value_or(platform::display::Vec2{s.x + side, s.y - 5 - up});
    p->touch(ev("ended", end.x, end.y));
    return p;
  }
  std::shared_ptr<hr::WaterCooler> cooler() { return std::dynamic_pointer_cast<hr::WaterCooler>(room->item("water_cooler")); }
  hr::CupPtr bottom_cup() {
    auto c = cooler();
    // Cups hang together by parent_cup, and the one without a parent is the bottom cup, the next
    // to be pulled. The links are weak, so each is locked before use; an empty stack gives null.
    for (auto cup = c->last_cup.lock(); cup; cup = cup->parent_cup.lock())
      if (!cup->parent_cup.lock()) return cup;
    return nullptr;
  }
  void press_switch() {
    auto c = cooler();
    auto off = c->items->at(c->items->at("on")->isVisible ? "on" : "off");
    // The false picks the switch; with true the same method takes a tap on the tank, which refills
    // it.
    c->touch(ev("began", 0, 0), false);
    c->touch(ev("ended", 0, 0), false);
  }
};

TEST_F(HallProps, AMaskPulledSevenPointsSlidesBackAndEightTakesItOut) {
  auto desk = std::dynamic_pointer_cast<hr::AccessoriesDesk>(room->item("accesories_desk"));
  ASSERT_TRUE(desk && desk->maskbox);
  struct Case {
    float up, side;
    bool out;
  } cases[] = {{7, 0, false}, {8, 0, true}};
  for (const auto& c : cases) {
    auto p = pull(desk->maskbox, c.up, c.side);
    EXPECT_EQ(p->pulled_out, c.out) << c.up;
    // Long enough for a rejected mask to slide back, and for a new one to finish popping in after
    // one was taken.
    h->advance(300);
    if (!c.out) { EXPECT_FLOAT_EQ(p->y, 17) << "slid back to its place"; }
  }
  EXPECT_EQ(desk->maskbox->count, 2) << "a new mask popped in for the one taken";
  // Sideways: 10 points keep the touch, 11 end it.
  for (float side : {10.f, 11.f}) {
    // The gloves are used here so that the mask count checked above is left alone. Three points of
    // lift are too few to take a piece out, so only the sideways limit decides.
    auto p = piece(desk->glovebox);
    h->advance(300);
    const auto s = at(*p);
    p->touch(ev("began", s.x, s.y));
    p->touch(ev("moved", s.x + side, s.y - 3));
    EXPECT_EQ(p->focus, side <= 10) << side;
    p->touch(ev("ended", s.x + side, s.y - 3));
  }
  // A piece popping in takes no touch.
  auto fresh = piece(desk->maskbox);
  // No time passes between this pull and the next touch, so the new mask is still on its way up
  // and has to refuse the finger.
  pull(desk->maskbox, 20);
  auto popping = piece(desk->maskbox);
  ASSERT_NE(popping, fresh);
  const auto s = at(*popping);
  EXPECT_FALSE(popping->touch(ev("began", s.x, s.y)));
}

TEST_F(HallProps, MaskAndGlovesOnThePetGoIntoTheBinWithOneBounce) {
  auto desk = std::dynamic_pointer_cast<hr::AccessoriesDesk>(room->item("accesories_desk"));
  auto bin = std::dynamic_pointer_cast<hr::AccessoriesBin>(room->item("accesories_bin"));
  auto pet = room->pet();
  ASSERT_TRUE(desk && bin && pet);
  // The pet is put beside the desk so that its body is within the hall's visible part when the
  // pieces are dropped on it.
  pet->x = desk->x + 60;
  h->advance(100);
  for (auto& box : {desk->maskbox, desk->glovebox}) {
    pull(box, 30, 0, body(pet));
    h->advance(300);
  }
  // Wearing a piece shows in three places: the action raised, the scene variable and the pet's
  // custom clothes. The bin has to undo the last two together, or the pet and the scene would
  // disagree.
  EXPECT_EQ(count("mask_on"), 1);
  EXPECT_EQ(count("gloves_on"), 1);
  EXPECT_EQ(platform::scene::variable("has_doc_mask"), true);
  EXPECT_EQ(platform::scene::variable("has_doc_gloves"), true);
  const auto& skins = pet->skin_data;
  (void)skins;
  EXPECT_TRUE(pet->options.custom_clothes.value("doc_mask", false));
  EXPECT_TRUE(pet->options.custom_clothes.value("doc_gloves", false));
  // A second mask leaves one mask on.
  pull(desk->maskbox, 30, 0, body(pet));
  // Putting on a mask over a mask raises the action again but changes nothing worn. It is the
  // second mask that later flies to the bin, hence the name mask_2.
  EXPECT_EQ(count("mask_on"), 2);
  const auto b = at(*bin->items->at("front"));
  // The clothes come off inside this call, before any time passes. What flies to the bin
  // afterwards are separate items of the room, so the pet can be dressed again without waiting for
  // them.
  bin->touch(ev("began", b.x, b.y - 20));
  EXPECT_FALSE(pet->options.custom_clothes.value("doc_mask", false)) << "taken off at once";
  EXPECT_FALSE(pet->options.custom_clothes.value("doc_gloves", false));
  EXPECT_EQ(platform::scene::variable("has_doc_mask"), false);
  EXPECT_TRUE(room->item("gloves_1") && room->item("mask_2")) << "the copies fly";
  h->advance(420);
  EXPECT_TRUE(bin->is_bin_busy) << "the bin bounces as they land";
  h->advance(600);
  EXPECT_FALSE(bin->is_bin_busy);
  EXPECT_FALSE(room->item("gloves_1"));
  // Neither the room nor the bin may keep an entry for a thrown piece, or a later piece of the
  // same name would meet the old one.
  EXPECT_FALSE(bin->items->count("gloves_1") || bin->items->count("mask_2")) << "both gone into the bin";
  // Nothing worn: an empty bounce, and none more while it bounces.
  bin->touch(ev("began", b.x, b.y - 20));
  EXPECT_TRUE(bin->is_bin_busy);
  h->advance(200);
  // This tap comes 200 ms into the bounce. Had it started the bounce anew, that bounce would be
  // only 300 ms old at the check below.
  bin->touch(ev("began", b.x, b.y - 20));
  h->advance(300);
  EXPECT_FALSE(bin->is_bin_busy) << "the second tap started no bounce of its own";
}

TEST_F(HallProps, ThePosterSwingsWithinItsClampAndSettles) {
  auto bin = std::dynamic_pointer_cast<hr::AccessoriesBin>(room->item("accesories_bin"));
  auto poster = bin->items->at("poster");
  const auto pin = at(*poster);
  // The finger starts straight below the pin and moves to 60 points left and 20 below it, which is
  // about 72 degrees clockwise. The clamp brings that down to 15.
  bin->poster_touch(ev("began", pin.x, pin.y + 60));
  bin->poster_touch(ev("moved", pin.x - 60, pin.y + 20));
  EXPECT_FLOAT_EQ(poster->rotation, 15) << "clamped";
  EXPECT_TRUE(bin->swing_sound);
  bin->poster_touch(ev("ended", pin.x - 60, pin.y + 20));
  // The released poster swings out by itself, so its angle is compared with a tolerance of half a
  // degree.
  h->advance(2600);
  EXPECT_NEAR(poster->rotation, 0, 0.5);
}

// The poster hangs whole on the wall above the bin: its pin 194.25 points
// above the bin's foot, its top edge inside the screen.
TEST_F(HallProps, ThePosterHangsWholeOnTheWallAboveTheBin) {
  auto bin = std::dynamic_pointer_cast<hr::AccessoriesBin>(room->item("accesories_bin"));
  auto poster = bin->items->at("poster");
  const auto pin = at(*poster), foot = at(*bin);
  EXPECT_NEAR(pin.y, foot.y - 194.25f, 0.01f);
  // The picture is 105 points high and is pinned 5 percent below its top edge: 5.25 points reach
  // above the pin and 99.75 hang below it.
  EXPECT_GT(pin.y - 0.05f * 105, platform::display::stage().metrics().screenOriginY) << "the top edge shows";
  EXPECT_LT(pin.y + 0.95f * 105, at(*bin->items->at("back")).y - 71) << "it hangs above the bin";
}

TEST_F(HallProps, SixPoursEmptyTheTankTheSeventhClicksAndATapRefills) {
  auto c = cooler();
  ASSERT_TRUE(c);
  for (int i = 1; i <= 6; ++i) {
    // The cooler is disabled until the pour has ended, so a press in between would be lost; that
    // is why each round waits 1200 ms. The animation number counts the pours and picks the tank
    // level.
    press_switch();
    EXPECT_FALSE(c->enabled) << "pouring";
    h->advance(1200);
    EXPECT_TRUE(c->enabled) << i;
    EXPECT_EQ(c->animation, i);
  }
  EXPECT_NEAR(c->items->at("water")->yScale, 0.001, 1e-3);
  // With the tank empty the switch only flips on and springs back within 200 ms. The count has to
  // stay at 6, because there is no seventh level to show.
  press_switch();
  EXPECT_TRUE(c->items->at("on")->isVisible) << "the seventh click";
  EXPECT_EQ(c->animation, 6);
  h->advance(200);
  EXPECT_FALSE(c->items->at("on")->isVisible);
  EXPECT_TRUE(c->enabled);
  // A tap on the tank takes the count back to 0 at once or during the refill, and the water is at
  // full height again by 1100 ms.
  c->touch(ev("ended", 0, 0), true);
  h->advance(1100);
  EXPECT_EQ(c->animation, 0);
  EXPECT_FLOAT_EQ(c->items->at("water")->yScale, 1);
}

TEST_F(HallProps, ACupPulledFifteenStaysSixteenComesOutAndTheStackRefills) {
  auto c = cooler();
  ASSERT_EQ(c->calc_curr_cup_count(), 5);
  auto cup = bottom_cup();
  ASSERT_TRUE(cup);
  const auto s = at(*cup);
  // The finger takes hold 10 points above the cup's origin, and the pull is measured from there:
  // s.y + 5 is 15 points down, s.y + 6 is 16.
  cup->touch(ev("began", s.x, s.y - 10));
  cup->touch(ev("moved", s.x, s.y + 5));
  EXPECT_TRUE(cup->in_holder) << "15 points down";
  cup->touch(ev("moved", s.x, s.y + 6));
  EXPECT_FALSE(cup->in_holder) << "16 points down";
  EXPECT_EQ(room->item(cup->idx), cup) << "in the room's drag layer";
  // A tap on the new bottom cup while it still rises into place keeps the refill.
  auto next = bottom_cup();
  ASSERT_TRUE(next && next != cup);
  const auto n = at(*next);
  // No time has passed since the first cup came out, so this one is still moving. Letting it go
  // must not stop the animation that ends with a new cup on the stack.
  next->touch(ev("began", n.x, n.y - 10));
  next->touch(ev("ended", n.x, n.y - 10));
  h->advance(400);
  EXPECT_EQ(c->calc_curr_cup_count(), 5) << "a new cup dropped onto the stack";
  // Let go away from the tap and the pet, the empty cup crumples and falls.
  cup->touch(ev("ended", s.x + 200, s.y - 100));
  EXPECT_TRUE(cup->items->at("crumbled")->isVisible);
  h->advance(1500);
  EXPECT_FALSE(room->item(cup->idx));
}

TEST_F(HallProps, ACupFilledUnderTheTapIsDrunkByTheSeatedPet) {
  auto c = cooler();
  auto pet = room->pet();
  ASSERT_TRUE(c && pet);
  const double food = lib_stats::get_stats_data("food").get<double>();
  // A known amount of food, so that the last check can tell that the drink raised it.
  lib_stats::set_stats_data("food", 40);
  (void)food;
  auto cup = bottom_cup();
  const auto s = at(*cup);
  cup->touch(ev("began", s.x, s.y - 10));
  cup->touch(ev("moved", s.x, s.y + 20));
  ASSERT_FALSE(cup->in_holder);
  const auto tap = c->local_to_content(0, -33);
  // The finger holds the cup 10 points above its origin, so it goes 10 points above the spot under
  // the tap. The two assignments then set the cup exactly there, in the drag layer's own
  // coordinates.
  cup->touch(ev("moved", tap.x + (s.x - s.x), tap.y - 10));
  cup->x = room->layer("drag")->content_to_local(tap.x, tap.y).x;
  cup->y = room->layer("drag")->content_to_local(tap.x, tap.y).y;
  cup->touch(ev("ended", tap.x, tap.y));
  EXPECT_EQ(c->cup, cup) << "taken under the tap";
  // The cooler takes hold of the cup at the release, but in_water_cooler is checked only after the
  // cup had 300 ms to slide into place. The switch is pressed after that, so the water lands in a
  // standing cup.
  h->advance(300);
  EXPECT_TRUE(cup->in_water_cooler);
  press_switch();
  h->advance(1200);
  EXPECT_TRUE(cup->is_full);
  EXPECT_EQ(c->animation, 1);
  pet->x = room->item("chairs")->x;
  ASSERT_TRUE(room->seat_pet(true));
  h->advance(100);
  const auto u = at(*cup);
  cup->touch(ev("began", u.x, u.y));
  EXPECT_FALSE(cup->in_water_cooler);
  // The mouth is read only after the pet has sat down, since the pose moves it. The point is used
  // as a touch position, so it is in content coordinates and must be converted before the cup is
  // put there.
  const Json mp = pet->mouth_point;
  ASSERT_TRUE(mp.is_object());
  const float mx = mp.value("x", 0.f), my = mp.value("y", 0.f);
  cup->touch(ev("moved", mx, my));
  auto drag = room->layer("drag");
  const auto m = drag->content_to_local(mx, my);
  cup->x = m.x;
  cup->y = m.y;
  // The cup was moved by assignment, which no touch handler sees. This second move makes the cup
  // compare its new place with the mouth and open it.
  cup->touch(ev("moved", mx, my));
  EXPECT_TRUE(pet->mouth_opened);
  // Letting go at the open mouth counts as drinking: the eat action is raised, the food rises and
  // the cup leaves the room.
  cup->touch(ev("ended", mx, my));
  h->advance(400);
  EXPECT_EQ(count("eat"), 1) << "the seated pet still gets eat";
  EXPECT_FALSE(room->item(cup->idx));
  EXPECT_GT(lib_stats::get_stats_data("food").get<double>(), 40);
}

TEST(HallPropRules, TheWindowDarkensForBadWeatherByDayOnly) {
  // Only the number 1 counts as night. A null, a 0 and the text "1" read as day, so bad weather
  // darkens the window then.
  struct Case {
    const char* weather;
    Json night;
    bool dark;
  } cases[] = {{"normal", 0, false}, {"rain", 0, true}, {"snow", nullptr, true},
               {"rain", 1, false},   {"snow", 1, false}, {"rain", "1", true}};
  for (const auto& c : cases) EXPECT_EQ(hr::window_darkens(c.weather, c.night), c.dark) << c.weather << " " << c.night;
}

TEST_F(HallProps, AWeatherChangeInTheHallBringsRainAndClearsAgain) {
  auto w = std::dynamic_pointer_cast<hr::ReceptionWindow>(room->item("window"));
  ASSERT_TRUE(w);
  EXPECT_FALSE(w->items->count("weather_emitter"));
  // This goes through the interface and not through the window, so it also proves that the hall
  // passes the change on. The emitter is there when the call returns; the darkness follows later.
  home_lib_interface::set_weather("rain");
  EXPECT_TRUE(w->items->count("weather_emitter")) << "rain at once";
  auto dark = w->items->at("weather_darkness");
  h->advance(1400);
  EXPECT_FLOAT_EQ(dark->alpha, 0) << "the sky waits 1.5 s";
  // By now 3600 ms have passed since the rain began, which covers the 1500 ms wait and the fade
  // after it.
  h->advance(2200);
  EXPECT_FLOAT_EQ(dark->alpha, 1);
  // A pause holds the rain and a resume lets it go on.
  w->pause(true);
  auto em = std::dynamic_pointer_cast<platform::particles::FileEmitter>(w->items->at("weather_emitter"));
  ASSERT_TRUE(em);
  EXPECT_TRUE(em->is_paused());
  w->pause(false);
  EXPECT_FALSE(em->is_paused());
  // Clearing up runs in the same two steps: the emitter goes at once, the darkness fades out over
  // the next moments.
  home_lib_interface::set_weather("normal");
  EXPECT_FALSE(w->items->count("weather_emitter"));
  h->advance(2100);
  EXPECT_FLOAT_EQ(dark->alpha, 0);
  // Weather the town does not know reads as normal.
  lib_stats::set_game_data("world_weather", "fog", true);
  w->set_weather(true);
  EXPECT_FALSE(w->items->count("weather_emitter"));
  EXPECT_FLOAT_EQ(dark->alpha, 0);
}

TEST_F(HallProps, CurtainsReversedMidMoveGoOnFromTheMirroredFrameAndLampsToggle) {
  auto w = std::dynamic_pointer_cast<hr::ReceptionWindow>(room->item("window"));
  auto right = std::dynamic_pointer_cast<platform::display::Sprite>(w->items->at("curtain_right"));
  ASSERT_TRUE(right);
  EXPECT_EQ(right->frame(), 7) << "open at the start";
  w->open(false);
  h->advance(150);
  // The checks below hold the frame between 2 and 6, so 7 - mid is a frame from 1 to 5 that the
  // other sequence has. Stopped at frame 3, the curtain goes on from frame 4 of "open", so it does
  // not jump to the start of that sequence.
  const int mid = right->frame();
  ASSERT_GT(mid, 1);
  ASSERT_LT(mid, 7);
  w->open(true);
  EXPECT_EQ(right->sequence(), "open");
  EXPECT_EQ(right->frame(), 7 - mid);
  auto lamp = std::dynamic_pointer_cast<hr::DoorLight>(room->item("light_1"));
  ASSERT_TRUE(lamp);
  EXPECT_TRUE(lamp->is_on);
  for (bool on : {false, true}) {
    const auto p = at(*lamp);
    // Real touches, so the lamp must also be found under the finger. A frame runs between press
    // and release, so that both are handled separately.
    platform::input::touch("began", p.x, p.y, 99, h->loop().now_ms());
    h->frames(1);
    platform::input::touch("ended", p.x, p.y, 99, h->loop().now_ms());
    h->advance(150);
    EXPECT_EQ(lamp->is_on, on);
    EXPECT_FLOAT_EQ(lamp->layers->at("light")->alpha, on ? 1 : 0);
  }
}

// A curtain tap while the last curtain sound plays fades that sound out; once
// it has ended, its channel is no longer the curtains' to fade, even when the
// lamp's sound now plays on it.
TEST_F(HallProps, ACurtainTapFadesOnlyACurtainSoundStillPlaying) {
  const auto dir = test_wav::fresh_dir("hall_curtains");
  // The lengths matter: the curtain sound is over after 700 ms, while the lamp's sound started
  // then still plays at every later check.
  test_wav::write(dir / "curtain.wav", 600);
  test_wav::write(dir / "bulb.wav", 3000);
  // On the frame clock a sound ends when the loop's clock has passed its length.
  platform::audio::set_frame_clocked(true);
  struct RealClockAfter {
    ~RealClockAfter() { platform::audio::set_frame_clocked(false); }
  } real_clock_after;
  display_host::session()["sound"] = true;
  // The test's own files replace the cached sounds under the ids that the window and the lamp ask
  // for, so their lengths are known.
  auto& cache = sounds::create().sounds;
  for (const char* id : {"curtain_open", "curtain_close"}) cache[id] = platform::audio::load((dir / "curtain.wav").string());
  cache["spa_bulb"] = platform::audio::load((dir / "bulb.wav").string());
  auto w = std::dynamic_pointer_cast<hr::ReceptionWindow>(room->item("window"));
  auto lamp = std::dynamic_pointer_cast<hr::DoorLight>(room->item("light_1"));
  ASSERT_TRUE(w && lamp);
  const std::string bulb = (dir / "bulb.wav").string();
  // A channel number alone does not tell whose sound is on it, since a free channel is given out
  // again. The path is compared as well.
  auto plays = [](int channel, const std::string& path) {
    return platform::audio::is_playing(channel) && platform::audio::playing_path(channel) == path;
  };
  w->open(false);
  ASSERT_TRUE(w->sound_channel);
  const int ended = *w->sound_channel;
  h->advance(700);
  ASSERT_FALSE(platform::audio::is_playing(ended)) << "the curtain sound has ended";
  // The lamp starts its sound while the channel of the ended curtain sound is free, so it lands on
  // the same number. A window that still faded that number would cut off the lamp.
  lamp->turn(false);
  ASSERT_TRUE(plays(ended, bulb)) << "the lamp's sound took the free channel";
  w->open(true);
  ASSERT_TRUE(w->sound_channel);
  const int playing = *w->sound_channel;
  // Only 50 of the 600 ms have played when the curtains are tapped again, so this time there is a
  // curtain sound to fade.
  h->advance(50);
  w->open(false);
  h->advance(150);
  EXPECT_FALSE(platform::audio::is_playing(playing)) << "the curtain sound still playing faded out";
  EXPECT_TRUE(plays(ended, bulb)) << "the lamp's sound plays on";
}

TEST(HallPropRules, ADropFadesOutByTheSoil) {
  struct Case {
    float bottom, drop, vy, fade;
    double lead;
  } cases[] = {{100, 80, 0.1f, -5, 0},     // 200 ms to fall, 200 ms to fade: at once
               {100, 40, 0.1f, -5, 400},   // 600 ms to fall
               {100, 95, 0.05f, -10, 50},  // near the edge: 5 + 2.5 points, 150 ms
               {100, 80, 0, -5, 0}};
  // The lead is how long a drop falls before its fade begins: the time to reach the soil less the
  // time to fade, and not below 0. With 60 points at 0.1 per ms the fall takes 600 ms, and a fade
  // of -5 per second takes 200, which leaves 400. A speed of 0 gives 0 instead of a division by
  // zero.
  for (const auto& c : cases) EXPECT_NEAR(hr::drop_fade_lead(c.bottom, c.drop, c.vy, c.fade), c.lead, 1e-6) << c.drop;
}

TEST_F(HallProps, TwentyFiveDropsOpenEachBlossomAndTheHundredthOnlyCounts) {
  auto b = std::dynamic_pointer_cast<hr::Bonsai>(room->item("bonsai"));
  ASSERT_TRUE(b);
  h->advance(50);
  ASSERT_TRUE(b->fx_initialized) << "the soil strip is made on the next frame";
  // The event is built by hand, so the count of drops is exact and does not hang on how many
  // particles happen to hit the strip.
  platform::particles::FieldEvent e;
  e.phase = "enter";
  e.typeName = "P_WATERING_PARTICLES";
  e.vy = 0.1f;
  platform::particles::FieldEvent other = e;
  other.typeName = "P_HOSPITAL_SPRAY";
  auto open_blooms = [&] {
    int n = 0;
    for (int i = 1; i <= 3; ++i) n += b->items->at("bloom_" + std::to_string(i))->isVisible;
    return n;
  };
  for (int drops = 1; drops <= 100; ++drops) {
    // A spray particle entering the strip comes before each water drop. If it counted, the first
    // 25 rounds would add up to 50 drops and the checks would fail.
    b->on_drop(other);
    b->on_drop(e);
    if (drops % 25 == 0) {
      // The action is raised on every 25th drop, also on the 100th, but there are only three
      // blossoms: after 100 drops the action count is 4 and the open blossoms stay at 3.
      EXPECT_EQ(count("watering_bonsai"), drops / 25) << drops;
      EXPECT_EQ(open_blooms(), std::min(3, drops / 25)) << drops;
    }
  }
  EXPECT_EQ(b->grow_id, 4);
  // Petals fly from the open blossoms; the shake takes 450 ms and ignores taps meanwhile.
  b->touch(ev("began", 0, 0));
  EXPECT_TRUE(b->is_busy);
  h->advance(300);
  EXPECT_TRUE(b->is_busy);
  h->advance(250);
  EXPECT_FALSE(b->is_busy);
}

TEST_F(HallProps, TheHeldCanPoursOntoTheBonsaiUntilItsThreeBlossomsOpen) {
  auto b = std::dynamic_pointer_cast<hr::Bonsai>(room->item("bonsai"));
  auto desk = std::dynamic_pointer_cast<hr::WateringCanDesk>(room->item("watering_can_desk"));
  ASSERT_TRUE(b && desk && desk->can);
  // Scrolls the hall so that its x of 1195 stands at screen x 240. The can and the pot have to be
  // on the screen, because this test uses real touches.
  room->position_camera(240 - 1195);
  h->advance(100);
  auto can = desk->can;
  const auto grip = at(*can);
  platform::input::touch("began", grip.x, grip.y - 20, 42, h->loop().now_ms());
  h->frames(1);
  EXPECT_TRUE(can->isFocus);
  // The spout (41, -44 at 30 degrees) over the soil strip 32 points above the pot.
  const auto soil = b->local_to_content(0, -32);
  // Turned by 30 degrees, the point (41, -44) lies at about (57, -18) from the can's origin. A
  // finger 55 points left of the strip's middle therefore brings the spout nearly over that
  // middle.
  const float tx = soil.x - 55, ty = soil.y - 30;
  // The way is split into ten moves with a frame after each, as a dragging finger would send them.
  for (int i = 1; i <= 10; ++i) {
    platform::input::touch("moved", grip.x + (tx - grip.x) * i / 10, grip.y - 20 + (ty - grip.y + 20) * i / 10, 42,
                           h->loop().now_ms());
    h->frames(1);
  }
  h->advance(300);
  EXPECT_TRUE(platform::particles::find_emitter("E_WATERING_PARTICLES")) << "pouring once tilted";
  // Real drops fall at their own pace, so the test waits until the third blossom is open, for 40
  // seconds at most, and a can that misses fails the check without hanging the run.
  for (int i = 0; i < 400 && b->grow_id < 3; ++i) h->advance(100);
  EXPECT_EQ(b->grow_id, 3) << "three blossoms open";
  platform::input::touch("ended", tx, ty, 42, h->loop().now_ms());
  h->frames(1);
  EXPECT_FALSE(can->loop_channel) << "the loop stops at once";
  h->advance(1000);
  EXPECT_FLOAT_EQ(can->y, -50) << "back on its table";
  EXPECT_TRUE(can->enabled);
}

TEST_F(HallProps, ATissueWipesThePetUntilItIsAwayForMoreThan200Ms) {
  auto shelf = std::dynamic_pointer_cast<hr::TissueShelf>(room->item("tissue_shelf"));
  auto pet = room->pet();
  ASSERT_TRUE(shelf && pet);
  // The last tissue found in the box, or null. One pulled out is no longer among these items, so
  // after a pull this gives the new tissue.
  auto tissue_of = [&] {
    std::shared_ptr<hr::Tissue> t;
    for (auto& [k, v] : *shelf->tissues->items)
      if (auto p = std::dynamic_pointer_cast<hr::Tissue>(v)) t = p;
    return t;
  };
  // Both poses are played in the same room. The seated pet's actions end in _s, so their counts
  // start at 0 in the second round.
  for (bool seated : {false, true}) {
    h->advance(300);
    if (seated) {
      pet->x = room->item("chairs")->x;
      ASSERT_TRUE(room->seat_pet(true));
    }
    const std::string s = seated ? "_s" : "";
    auto t = tissue_of();
    ASSERT_TRUE(t);
    const auto p = at(*t);
    t->touch(ev("began", p.x, p.y - 5));
    // The finger began 5 points above the tissue's origin, so p.y - 12 is 7 points up and p.y - 13
    // is 8.
    t->touch(ev("moved", p.x, p.y - 12));
    EXPECT_FALSE(t->pulled_out) << "7 points up stay in the box";
    t->touch(ev("moved", p.x, p.y - 13));
    ASSERT_TRUE(t->pulled_out) << "8 points up";
    EXPECT_NE(tissue_of(), t) << "a new tissue pops up";
    const auto on = body(pet);
    t->touch(ev("moved", on.x, on.y));
    EXPECT_EQ(count("handkerchief_start" + s), 1);
    const auto off = pet->local_to_content(0, 0);
    // The tissue leaves the pet here, but the wiping does not end yet: a short slip off the body
    // must not break the clip.
    t->touch(ev("moved", off.x + 300, off.y - 200));
    h->advance(150);
    // The wiping clip moves the pet: the finger finds its body again.
    const auto again = body(pet);
    t->touch(ev("moved", again.x, again.y));
    // By now 450 ms have passed since the tissue left, well over the limit. That no end was raised
    // shows that coming back cancels the wait and does not merely delay it.
    h->advance(300);
    EXPECT_EQ(count("handkerchief_end" + s), 0) << "back within 200 ms";
    t->touch(ev("moved", off.x + 300, off.y - 200));
    h->advance(250);
    EXPECT_EQ(count("handkerchief_end" + s), 1);
    const auto back_on = body(pet);
    t->touch(ev("moved", back_on.x, back_on.y));
    EXPECT_EQ(count("handkerchief_start" + s), 2);
    // Letting go ends the wiping at once, without the 200 ms wait, and so brings the count of ends
    // level with the count of starts.
    t->touch(ev("ended", back_on.x, back_on.y));
    EXPECT_EQ(count("handkerchief_end" + s), 2) << "let go over the pet";
    EXPECT_TRUE(t->items->at("tissue_drop")->isVisible) << "crumpled";
    h->advance(1500);
    EXPECT_FALSE(room->item(t->idx));
  }
  // A sideways move of 11 points lets the tissue sink back.
  h->advance(300);
  auto t = tissue_of();
  const auto p = at(*t);
  t->touch(ev("began", p.x, p.y));
  t->touch(ev("moved", p.x + 11, p.y - 3));
  EXPECT_FALSE(t->focus);
  h->advance(200);
  EXPECT_FLOAT_EQ(t->y, -17.5f);
}

TEST_F(HallProps, LeavingTheHallTakesTheSoilStripAndAPouringLoopWithIt) {
  auto b = std::dynamic_pointer_cast<hr::Bonsai>(room->item("bonsai"));
  h->advance(50);
  ASSERT_TRUE(platform::particles::find_field("bonsai"));
  std::weak_ptr<hr::Bonsai> gone = b;
  // The test's own pointers must go first: b would keep the bonsai alive, and room the hall that
  // owns it, and the weak pointer could then never run out.
  b.reset();
  room.reset();
  ASSERT_TRUE(platform::scene::goto_scene("minigame_choose_menu"));
  h->advance(400);
  EXPECT_FALSE(gone.lock());
  EXPECT_FALSE(platform::particles::find_field("bonsai")) << "no field reports into a bonsai that is gone";
  EXPECT_FALSE(platform::particles::find_emitter("E_WATERING_PARTICLES"));
}

TEST_F(HallProps, TheReceptionDeskComputerMousePenAndFlowerAnswerTaps) {
  auto desk = std::dynamic_pointer_cast<hr::ReceptionDesk>(room->item("reception_desk"));
  ASSERT_TRUE(desk && desk->computer && desk->mouse && desk->pen && desk->flower);
  // The screen lights on the first tap; the second darkens the glow behind it too.
  auto& lights = *desk->computer->items;
  // At the start the two lights disagree: the front is dark and the back is lit. From the first
  // tap on they switch together.
  EXPECT_FLOAT_EQ(lights.at("light_front")->alpha, 0);
  EXPECT_FLOAT_EQ(lights.at("light_back")->alpha, 1);
  for (bool on : {true, false}) {
    desk->computer->touch(ev("began", 0, 0));
    h->advance(300);
    EXPECT_EQ(desk->computer->is_on, on);
    EXPECT_FLOAT_EQ(lights.at("light_front")->alpha, on ? 1 : 0);
    EXPECT_FLOAT_EQ(lights.at("light_back")->alpha, on ? 1 : 0);
  }
  // The mouse hops left from its place and right again.
  EXPECT_EQ(hr::mouse_hop_range(0), (std::pair<int, int>{-12, -10}));
  EXPECT_EQ(hr::mouse_hop_range(-1), (std::pair<int, int>{0, 2}));
  auto mouse = desk->mouse->layers->at("mouse");
  for (int i = 0; i < 4; ++i) {
    // The direction is taken before the tap, since the tap changes the very position it depends
    // on.
    const bool left = mouse->x >= 0;
    desk->mouse->touch(ev("began", 0, 0));
    h->advance(300);
    EXPECT_TRUE(left ? mouse->x >= -12 && mouse->x <= -10 : mouse->x >= 0 && mouse->x <= 2) << mouse->x;
    EXPECT_TRUE(mouse->y >= -3 && mouse->y <= 4) << mouse->y;
  }
  // Pen and flower squash for 450 ms and ignore taps meanwhile.
  auto pen = desk->pen;
  pen->touch(ev("began", 0, 0));
  EXPECT_TRUE(pen->is_busy);
  h->advance(300);
  // A squash begun again here would last until 750 ms; the check at 500 ms tells the two cases
  // apart.
  pen->touch(ev("began", 0, 0));
  h->advance(200);
  EXPECT_FALSE(pen->is_busy) << "the tap at 300 ms did not start the squash again";
  EXPECT_FLOAT_EQ(pen->items->at("pen")->xScale, 1);
}

TEST_F(HallProps, TheFlowerLeavesTheBlossomToThePetInFrontButAlwaysTakesThePot) {
  auto desk = std::dynamic_pointer_cast<hr::ReceptionDesk>(room->item("reception_desk"));
  auto pet = room->pet();
  ASSERT_TRUE(desk && pet);
  auto flower = desk->flower;
  // The pet stands in front of the flower.
  pet->walk_to(std::nullopt);
  pet->x = desk->x + 125;
  h->advance(100);
  const auto on_pet = body(pet);
  // The last argument tells the blossom from the pot. The blossom looks for the pet's body under
  // the finger and returns false there, which leaves the touch to the pet; the pot does not look.
  EXPECT_FALSE(flower->touch(ev("began", on_pet.x, on_pet.y), false)) << "the pet gets it";
  EXPECT_FALSE(flower->is_busy);
  EXPECT_TRUE(flower->touch(ev("began", on_pet.x, on_pet.y), true)) << "through the pot";
  EXPECT_TRUE(flower->is_busy);
  EXPECT_TRUE(platform::particles::find_emitter("E_HOSPITAL_FLOWER_PARTICLES")) << "petals";
  EXPECT_EQ(count("touch_flower"), 1);
  // A busy flower still takes the touch, so that it does not fall through to something behind, but
  // it raises no second action.
  EXPECT_TRUE(flower->touch(ev("began", on_pet.x, on_pet.y), true));
  EXPECT_EQ(count("touch_flower"), 1) << "busy";
  h->advance(500);
  EXPECT_FALSE(flower->is_busy);
  // A seated pet gets petals but no touch_flower.
  pet->x = room->item("chairs")->x;
  ASSERT_TRUE(room->seat_pet(true));
  // The point lies far from the pet, so the blossom accepts it. Only the pose then decides that no
  // touch_flower is raised.
  EXPECT_TRUE(flower->touch(ev("began", -1000, -1000), false));
  EXPECT_TRUE(flower->is_busy);
  EXPECT_EQ(count("touch_flower"), 1);
  // The pot's rectangle answers a real touch on the screen.
  h->advance(500);
  const auto pot = flower->local_to_content(1, -25);
  // The pet must stand, or the action would not be raised, and must be out of the way, or the real
  // touch could go to it.
  room->stand_pet();
  pet->x = desk->x - 300;
  h->frames(1);
  platform::input::touch("began", pot.x, pot.y, 51, h->loop().now_ms());
  h->frames(1);
  platform::input::touch("ended", pot.x, pot.y, 51, h->loop().now_ms());
  EXPECT_TRUE(flower->is_busy);
  EXPECT_EQ(count("touch_flower"), 2);
}

TEST_F(HallProps, TheMagazinesLeafThroughOnceAndIgnoreTapsMeanwhile) {
  auto desk = std::dynamic_pointer_cast<hr::WaitingDesk>(room->item("waiting_desk"));
  ASSERT_TRUE(desk && desk->magazines);
  auto sprite = std::dynamic_pointer_cast<platform::display::Sprite>(desk->magazines->items->at("magazines"));
  ASSERT_TRUE(sprite) << "the sheet was read";
  EXPECT_FALSE(sprite->isPlaying()) << "still until tapped";
  desk->magazines->touch(ev("began", 0, 0));
  EXPECT_TRUE(desk->magazines->playing());
  h->advance(200);
  const int frame = sprite->frame();
  EXPECT_GT(frame, 1);
  desk->magazines->touch(ev("began", 0, 0));
  // A restart would put the sprite back on frame 1, below the frame noted before the second tap.
  EXPECT_GE(sprite->frame(), frame) << "not restarted";
  h->advance(600);
  EXPECT_FALSE(desk->magazines->playing()) << "played once";
  desk->magazines->touch(ev("began", 0, 0));
  EXPECT_TRUE(desk->magazines->playing()) << "and again on the next tap";
}

// Fixture for the spray, which works by the frame while it is held and so is played with real
// touches. grab(), nozzle_to() and release() share `finger`, the last place of the touch:
// nozzle_to() shifts it by the distance still missing, so grab() must come first.
class HallSpray : public HallProps {
 protected:
  std::shared_ptr<hr::DisinfectantSpray> spray;
  platform::display::Vec2 finger{};
  void SetUp() override {
    HallProps::SetUp();
    auto desk = std::dynamic_pointer_cast<hr::WaitingDesk>(room->item("waiting_desk"));
    ASSERT_TRUE(desk && desk->spray);
    spray = desk->spray;
    room->position_camera(240 - 322);
    h->advance(100);
  }
  void TearDown() override {
    // The fixture's own pointer goes before the base class takes the scene down, or it would keep
    // the spray alive beyond its hall.
    spray.reset();
    HallProps::TearDown();
  }
  // The pet standing still beside the waiting table; nothing without one.
  std::shared_ptr<lib_character::Character> pet_by_the_table() {
    auto pet = room->pet();
    if (!pet) return nullptr;
    pet->walk_to(std::nullopt);
    pet->x = 322 - 110;
    h->advance(100);
    return pet;
  }
  platform::display::Vec2 nozzle() { return spray->local_to_content(hr::DisinfectantSpray::kNozzleX, hr::DisinfectantSpray::kNozzleY); }
  void grab() {
    // A point 30 points above the spray's origin, on the bottle and away from the nozzle.
    finger = spray->local_to_content(0, -30);
    platform::input::touch("began", finger.x, finger.y, 61, h->loop().now_ms());
    h->frames(1);
    ASSERT_TRUE(spray->isFocus);
  }
  // Moves the finger so that the nozzle comes to `to`.
  void nozzle_to(platform::display::Vec2 to) {
    // The nozzle is measured again after a frame, so the second round makes up for whatever the
    // first left over while the held spray was settling.
    for (int i = 0; i < 2; ++i) {
      const auto n = nozzle();
      finger.x += to.x - n.x;
      finger.y += to.y - n.y;
      platform::input::touch("moved", finger.x, finger.y, 61, h->loop().now_ms());
      h->frames(1);
    }
  }
  void release() {
    platform::input::touch("ended", finger.x, finger.y, 61, h->loop().now_ms());
    h->frames(1);
  }
  int mist() {
    int n = 0;
    platform::particles::for_each_particle([&](platform::particles::Particle& p) {
      // Dead particles may still be visited, so they are left out of the count.
      n += !p.dead() && p.type_name() == "P_HOSPITAL_SPRAY";
    });
    return n;
  }
};

TEST_F(HallSpray, HeldStillItPuffsButDisinfectsOnlyAsTheNozzleMovesOverThePet) {
  auto pet = pet_by_the_table();
  ASSERT_TRUE(pet);
  grab();
  h->advance(200);
  EXPECT_FALSE(platform::particles::find_emitter("E_HOSPITAL_SPRAY")) << "the first burst waits 250 ms";
  h->advance(100);
  EXPECT_TRUE(platform::particles::find_emitter("E_HOSPITAL_SPRAY"));
  EXPECT_GT(mist(), 0);
  EXPECT_FLOAT_EQ(spray->items->at("shadow")->isVisible, false) << "held";
  // The nozzle is tested against the pet on a move only, so a spray held still raises nothing
  // however long it puffs.
  h->advance(1500);
  EXPECT_EQ(count("disinfectant_start"), 0) << "never without a move";
  // Over the pet, off and back within 250 ms: one start.
  const auto on = body(pet);
  nozzle_to(on);
  EXPECT_EQ(count("disinfectant_start"), 1);
  EXPECT_EQ(pet->fields.value("disinfectant", false), true);
  nozzle_to({on.x + 200, on.y - 150});
  // The nozzle is away for 150 ms and then back for 300. An end that was only postponed would have
  // come by then, since 250 ms is the limit.
  h->advance(150);
  nozzle_to(body(pet));
  h->advance(300);
  EXPECT_EQ(count("disinfectant_start"), 1);
  EXPECT_EQ(count("disinfectant_end"), 0);
  // Off for longer ends it.
  nozzle_to({on.x + 200, on.y - 150});
  // This absence is longer than 250 ms, so the end is raised while the spray is still in the hand
  // and still puffing.
  h->advance(300);
  EXPECT_EQ(count("disinfectant_end"), 1);
  EXPECT_EQ(pet->fields.value("disinfectant", true), false);
  // Back on, and let go over the pet: the end at once.
  nozzle_to(body(pet));
  EXPECT_EQ(count("disinfectant_start"), 2);
  // Letting go over the pet does not wait for the limit: the end comes with the release, and the
  // flag cannot stay set on the pet.
  release();
  EXPECT_EQ(count("disinfectant_end"), 2);
  EXPECT_EQ(count("disinfectant_start_sit") + count("disinfectant_end_sit"), 0);
  // The mist left in the air fades; the spray flies back to its table.
  h->advance(2500);
  // The resting place in the table's own coordinates. Only there does the spray show its shadow
  // and take touches again.
  EXPECT_FLOAT_EQ(spray->x, 44);
  EXPECT_FLOAT_EQ(spray->y, -42);
  EXPECT_TRUE(spray->enabled);
  EXPECT_TRUE(spray->items->at("shadow")->isVisible);
}

// The nozzle is drawn at the tip of the bottle's head, and only it
// disinfects: held just off the top of the pet's head (in eight directions)
// it starts nothing, whatever of the bottle lies over the pet; a little onto
// the pet, it does.
TEST_F(HallSpray, OnlyTheDrawnNozzleDisinfectsAndJustOffThePetNothing) {
  auto pet = pet_by_the_table();
  ASSERT_TRUE(pet);
  grab();
  h->advance(300);
  // This ties the nozzle constants to the picture: the pixels around that point must really be
  // drawn.
  EXPECT_GT(test_support::drawn_alpha(*spray, nozzle(), 4), 0.5f) << "the nozzle is not on the bottle as drawn";
  // From a point on the body the edge climbs one point at a time until the next step up would
  // leave the pet. The result is the highest touchable point in that column, and the limit at 0
  // ends the climb in any case.
  platform::display::Vec2 edge = body(pet);
  while (edge.y > 0 && pet->touch_on_spine(edge.x, edge.y - 1)) edge.y -= 1;
  constexpr float kMiss = 6;
  for (int k = 0; k < 8; ++k) {
    const float a = static_cast<float>(k) * 3.14159265f / 4;
    // The circle has a radius of 6 and its middle lies 8 points above the edge. Its lowest point,
    // at 90 degrees, is thus still 2 points above the pet, and its highest is 14 above.
    nozzle_to({edge.x + kMiss * std::cos(a), edge.y - kMiss - 2 + kMiss * std::sin(a)});
    EXPECT_EQ(count("disinfectant_start"), 0) << "started off the pet at " << k * 45 << " degrees";
  }
  nozzle_to({edge.x, edge.y + 6});
  EXPECT_EQ(count("disinfectant_start"), 1) << "not started 6 onto the pet";
  release();
}

TEST_F(HallSpray, TheSeatedPetGetsTheSitVariantsAndIsSeatedAgainSilently) {
  auto pet = room->pet();
  ASSERT_TRUE(pet);
  pet->x = room->item("chairs")->x;
  ASSERT_TRUE(room->seat_pet(true));
  h->advance(200);
  // Sitting down the first time has raised this action already, so seating again shows only as a
  // rise above this number.
  const int seated = count("hospital_sofa_drop");
  grab();
  nozzle_to(body(pet));
  EXPECT_EQ(count("disinfectant_start_sit"), 1);
  EXPECT_EQ(count("disinfectant_start"), 0);
  nozzle_to({finger.x + 200, finger.y - 200});
  h->advance(300);
  ASSERT_EQ(count("disinfectant_end_sit"), 1);
  // The pet is seated again when its clip ends, so the test looks every 100 ms, for 6 seconds at
  // most.
  for (int i = 0; i < 60 && count("hospital_sofa_drop") == seated; ++i) h->advance(100);
  ASSERT_GT(count("hospital_sofa_drop"), seated) << "seated again once the clip ended";
  EXPECT_EQ(pet->current_state, "sofa");
  for (const auto& e : h->events("stats_update")) {
    // The missing-value default is true, so an event without the speak field fails as well: the
    // action must say outright that the pet stays silent.
    if (e.value("action", "") == "hospital_sofa_drop") { EXPECT_EQ(e.value("speak", true), false); }
  }
  release();
}

TEST_F(HallSpray, WithoutAPetTheSprayStillPuffsAndRaisesNothing) {
  // The pet is the room's item "cat"; with it gone, room->pet() is null and the spray has nothing
  // to test its nozzle against.
  room->destroy_item("cat");
  h->frames(1);
  ASSERT_FALSE(room->pet());
  grab();
  // A move is needed here, because it is the move that looks for the pet; a spray held still would
  // not reach that step.
  nozzle_to({finger.x - 50, finger.y});
  h->advance(1000);
  EXPECT_GT(mist(), 0);
  release();
  for (const char* a : {"disinfectant_start", "disinfectant_end", "disinfectant_start_sit", "disinfectant_end_sit"})
    EXPECT_EQ(count(a), 0) << a;
  h->advance(1500);
  EXPECT_FLOAT_EQ(spray->x, 44);
}

namespace {
class HallDrawn : public HallProps {
 protected:
  // The constructor runs before SetUp, so the switch to real drawing is already set when the scene
  // and its window are made.
  HallDrawn() { gl = true; }
};
}  // namespace

TEST_F(HallDrawn, TheWindowDarkensInTheRainBesideTheLitDoorsAndTheMaskedPet) {
  auto w = std::dynamic_pointer_cast<hr::ReceptionWindow>(room->item("window"));
  auto pet = room->pet();
  ASSERT_TRUE(w && pet);
  room->position_camera(240 - 297);
  pet->walk_to(std::nullopt);
  pet->x = 297 - 120;
  // The mask is put on directly, without the drag from the box, since only its look on the pet
  // matters here.
  hr::wear_accessory(hr::accessory_kind("mask"));
  lib_stats::set_game_data("night", 0, true);
  home_lib_interface::set_weather("rain");
  // Past the 1.5 second wait and the fade, so the picture shows the sky at its darkest.
  h->advance(3700);
  ASSERT_TRUE(w->items->count("weather_emitter"));
  EXPECT_FLOAT_EQ(w->items->at("weather_darkness")->alpha, 1) << "bad weather by day darkens the sky";
  EXPECT_TRUE(pet->options.custom_clothes.value("doc_mask", false));
  const std::string path = testing::TempDir() + "hall_window_rain.png";
  ASSERT_TRUE(h->screenshot_png(path));
  // The picture is not compared with a stored one. The size is a rough sign that something was
  // drawn, as an empty screen packs into a much smaller file.
  EXPECT_GT(std::filesystem::file_size(path), 5000u);
}

// The spray held by its bottle, its nozzle on the pet's head, puffing.
TEST_F(HallDrawn, TheSprayPuffsFromItsNozzleOverThePet) {
  auto desk = std::dynamic_pointer_cast<hr::WaitingDesk>(room->item("waiting_desk"));
  auto pet = room->pet();
  ASSERT_TRUE(desk && desk->spray && pet);
  room->position_camera(240 - 322);
  pet->walk_to(std::nullopt);
  pet->x = 322 - 110;
  h->advance(300);
  auto spray = desk->spray;
  platform::display::Vec2 f = spray->local_to_content(0, -30);
  platform::input::touch("began", f.x, f.y, 61, h->loop().now_ms());
  h->frames(1);
  const auto head = pet->local_to_content(0, -150);
  // The same two rounds of measuring and moving that HallSpray's nozzle_to() makes, written out
  // because this fixture does not derive from it.
  for (int i = 0; i < 2; ++i) {
    const auto n = spray->local_to_content(hr::DisinfectantSpray::kNozzleX, hr::DisinfectantSpray::kNozzleY);
    f = {f.x + head.x - n.x, f.y + head.y - n.y};
    platform::input::touch("moved", f.x, f.y, 61, h->loop().now_ms());
    h->frames(1);
  }
  // The first burst comes 250 ms after the grab, so the mist is in the air when the picture is
  // taken. The release follows only afterwards, to show the spray still in the hand.
  h->advance(450);
  const std::string path = testing::TempDir() + "hall_spray_held.png";
  ASSERT_TRUE(h->screenshot_png(path));
  EXPECT_GT(std::filesystem::file_size(path), 5000u);
  platform::input::touch("ended", f.x, f.y, 61, h->loop().now_ms());
}
