// The face care played by finger: the creams painted, wiped and rolled, the
// progress and its one finish, the eyes, the fruit on them, and the layers
// and tools underneath.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "game/home/interface/interface_module.hpp"
#include "game/spa/spa_face.hpp"
#include "game/character/spa_items.hpp"
#include "platform/log/log.hpp"
#include "platform/skeleton/module.hpp"
#include "tests/game/spa/spa_fixture.hpp"
#include "tests/support/drawn_alpha.hpp"

namespace sf = spa_face;
using platform::display::Vec2;

class FaceTest : public SpaTest {
 protected:
  sf::FaceCare* game = nullptr;
  Vec2 finger_at_;
  void SetUp() override {
    SpaTest::SetUp();
    home_lib_interface::new_interface({{"current_scene", "spa_reception"}});
  }
  sf::FaceCare* open_room(double wait = 2000) {
    EXPECT_TRUE(platform::scene::goto_scene("spa_facecare"));
    h->advance(wait);
    auto* sc = dynamic_cast<spa_rooms::SpaRoomScene*>(platform::scene::get_scene("spa_facecare"));
    game = sc ? dynamic_cast<sf::FaceCare*>(sc->game.get()) : nullptr;
    return game;
  }
  // Target k's point on the screen.
  Vec2 target(std::size_t k) {
    const auto& t = game->targets[k];
    auto p = game->slot_point(t.slot);
    EXPECT_TRUE(p) << t.slot;
    return p ? Vec2{p->x + t.x_offset, p->y + t.y_offset} : Vec2{0, 0};
  }
  std::size_t first_of(const std::string& slot) {
    for (std::size_t k = 0; k < game->targets.size(); ++k)
      if (game->targets[k].slot == slot) return k;
    return 0;
  }
  // A point where a move of any tool reaches this area and no other: the
  // areas' reaches overlap, and the walk stops at the first target in reach.
  // The margin covers the head's sway (it moves as a whole) while a tool works.
  Vec2 spot(const std::string& slot) {
    constexpr float kSway = 9;
    for (std::size_t k = 0; k < game->targets.size(); ++k) {
      const auto& own = game->targets[k];
      if (own.slot != slot) continue;
      const Vec2 t = target(k);
      for (float dx = -20; dx <= 20; ++dx)
        for (float dy = -20; dy <= 20; ++dy) {
          if (std::hypot(dx, dy) > own.tolerance - kSway) continue;
          const Vec2 p{t.x + dx, t.y + dy};
          bool alone = true;
          for (std::size_t j = 0; j < game->targets.size() && alone; ++j) {
            const auto& o = game->targets[j];
            const Vec2 q = target(j);
            alone = o.slot == slot || std::hypot(p.x - q.x, p.y - q.y) > 1.3f * o.tolerance + kSway;
          }
          if (alone) return p;
        }
    }
    ADD_FAILURE() << "no point reaches " << slot << " alone";
    return target(first_of(slot));
  }
  Vec2 screen_of(const platform::display::NodePtr& n) { return n->parent()->local_to_content(n->x, n->y); }
  // Takes the tool and brings its work point to `p`; returns the finger.
  // Where a tool at rest is taken: on the brush's handle or the roller's.
  Vec2 grip_of(const sf::ToolPtr& t) { return t->local_to_content(0, -60); }
  std::int64_t take(const sf::ToolPtr& t, Vec2 p) {
    const Vec2 grip = grip_of(t);
    const std::int64_t f = ++finger;
    platform::input::touch("began", grip.x, grip.y, f, h->loop().now_ms());
    h->advance(300);
    finger_at_ = grip;
    for (int k = 0; k < 4; ++k) {
      const auto ap = t->action_point();
      finger_at_ = {finger_at_.x + (p.x - ap.x), finger_at_.y + (p.y - ap.y)};
      move(f);
    }
    return f;
  }
  void move(std::int64_t f) {
    platform::input::touch("moved", finger_at_.x, finger_at_.y, f, h->loop().now_ms());
    h->frames(1);
  }
  // `n` moves of one point back and forth in place (the work point stays on the target).
  void wiggle(std::int64_t f, int n) {
    for (int i = 0; i < n; ++i) {
      finger_at_.x += i % 2 ? 0.5f : -0.5f;
      move(f);
    }
  }
  void release(std::int64_t f) {
    platform::input::touch("ended", finger_at_.x, finger_at_.y, f, h->loop().now_ms());
    h->frames(1);
  }
  std::shared_ptr<sf::CottonPad> take_pad(Vec2 p, std::int64_t& f) {
    auto stack = std::dynamic_pointer_cast<sf::CottonStack>(game->item("cotton_pads"));
    const Vec2 c = *stack->top_pad();
    f = ++finger;
    platform::input::touch("began", c.x, c.y, f, h->loop().now_ms());
    h->frames(1);
    auto pad = std::dynamic_pointer_cast<sf::CottonPad>(game->item("cotton_pad_" + std::to_string(game->cotton_cntr)));
    EXPECT_TRUE(pad);
    finger_at_ = c;
    for (int k = 0; k < 4; ++k) {
      const auto ap = pad->action_point();
      finger_at_ = {finger_at_.x + (p.x - ap.x), finger_at_.y + (p.y - ap.y)};
      move(f);
    }
    return pad;
  }
  // Paints the slot fully with one brush, in place on its first target.
  void paint(const std::string& color, const std::string& slot, int moves = 125) {
    auto f = take(game->tool("brush_" + color), spot(slot));
    wiggle(f, moves);
    release(f);
    h->advance(600);
  }
};

TEST(FaceTables, MaskAttachmentsNameTheirColourAndPart) {
  const struct {
    const char* name;
    bool ok;
    const char *color, *part;
  } cases[] = {{"f_mask_green_1", true, "green", "1"},
               {"f_mask_chocholate_top", true, "chocholate", "top"},
               {"f_mask_2", false, "", ""},
               {"d_eyes5", false, "", ""}};
  for (const auto& c : cases) {
    auto m = sf::parse_mask_attachment(c.name);
    ASSERT_EQ(m.has_value(), c.ok) << c.name;
    if (!m) continue;
    EXPECT_EQ(m->color, c.color);
    EXPECT_EQ(m->part, c.part);
  }
  EXPECT_EQ(sf::mask_slots().size(), 3u);
  std::size_t points = 0;
  for (const auto& s : sf::mask_slots()) points += s.points.size();
  EXPECT_EQ(points, 10u);
  EXPECT_TRUE(sf::facecare_clips("happy").empty());
  EXPECT_EQ(sf::facecare_clips("waiting").size(), 6u);
}

TEST_F(FaceTest, TheRoomIsBuiltWithElevenUnitsAndTakesNoTouchUntilTheChairArrives) {
  ASSERT_TRUE(open_room(800));
  EXPECT_FALSE(game->enabled);
  EXPECT_EQ(game->needed_progress, 11);
  EXPECT_EQ(game->targets.size(), 10u);
  for (const char* k : {"bg", "chair", "tulips", "fruit_plate", "tool_cup", "roller", "mask_chocholate", "mask_white",
                        "mask_honey", "mask_green", "mask_red", "cotton_pads", "brush_chocholate", "brush_red", "shelf",
                        "character", "interface"})
    EXPECT_TRUE(game->item(k)) << k;
  // During the slide a touch on a brush does nothing.
  auto brush = game->tool("brush_green");
  const Vec2 c = grip_of(brush);
  h->tap_at(c.x, c.y);
  EXPECT_FALSE(brush->fields.value("focus", false));
  h->advance(1200);
  EXPECT_TRUE(game->enabled);
  EXPECT_FLOAT_EQ((*game->layers)["character"]->x, 0);
  EXPECT_DOUBLE_EQ(game->percent(), 0);
}

TEST_F(FaceTest, RollingTheThreeCleanAreasFillsThreeUnits) {
  ASSERT_TRUE(open_room());
  auto roller = std::dynamic_pointer_cast<sf::FaceRoller>(game->tool("roller"));
  for (const char* slot : {"mask_1", "mask_2", "mask_top"}) {
    auto f = take(roller, spot(slot));
    wiggle(f, 105);
    release(f);
    h->advance(600);
  }
  EXPECT_NEAR(game->percent(), 300.0 / 11, 0.05);
  for (const char* slot : {"mask_1", "mask_2", "mask_top"}) EXPECT_DOUBLE_EQ(game->curr_progress[slot].roller, 1);
  // Rightwards turns the drum one way, leftwards the other.
  const float before = roller->drum_offset();
  roller->on_roll({0, 0}, {50, 0});
  EXPECT_NEAR(roller->drum_offset() - before, 1, 1e-5);
  roller->on_roll({50, 0}, {25, 0});
  EXPECT_NEAR(roller->drum_offset() - before, 0.5, 1e-5);
}

TEST_F(FaceTest, PaintingWipingAndRollingOneArea) {
  ASSERT_TRUE(open_room());
  const Vec2 k = spot("mask_1");
  // A cream not yet fully painted wipes off without counting.
  paint("green", "mask_1", 20);
  EXPECT_EQ(game->attachment_of("mask_1"), "f_mask_green_1");
  const double brushed = game->curr_progress["mask_1"].brush;
  EXPECT_GT(brushed, 0.2);
  EXPECT_LT(brushed, 1);
  std::int64_t f = 0;
  auto pad = take_pad(k, f);
  wiggle(f, 120);
  release(f);
  h->advance(600);
  EXPECT_EQ(game->attachment_of("mask_1"), "0");
  EXPECT_FALSE(game->item("facemask_1")) << "wiped empty, the layer is gone";
  EXPECT_DOUBLE_EQ(game->curr_progress["mask_1"].cotton, 0);
  EXPECT_DOUBLE_EQ(game->curr_progress["mask_1"].brush, brushed) << "no part ever falls";
  // Painted again until the brush part is full, then wiped: it counts.
  paint("green", "mask_1");
  EXPECT_DOUBLE_EQ(game->curr_progress["mask_1"].brush, 1);
  auto layer = game->mask_layer("mask_1");
  ASSERT_TRUE(layer);
  EXPECT_EQ(layer->pictures().size(), 1u) << "a fresh layer after the wipe";
  // The roller over a mask rolls nothing and bounces the pad stack.
  auto stack = std::dynamic_pointer_cast<sf::CottonStack>(game->item("cotton_pads"));
  h->advance(1000);
  f = take(game->tool("roller"), k);
  wiggle(f, 5);
  EXPECT_TRUE(stack->bouncing);
  EXPECT_DOUBLE_EQ(game->curr_progress["mask_1"].roller, 0);
  release(f);
  h->advance(600);
  pad = take_pad(k, f);
  wiggle(f, 200);
  EXPECT_DOUBLE_EQ(game->curr_progress["mask_1"].cotton, 1);
  EXPECT_EQ(game->attachment_of("mask_1"), "0");
  EXPECT_EQ(pad->finished.count("mask_1"), 1u);
  EXPECT_FALSE(pad->dirt().empty());
  EXPECT_LE(pad->dirt().size(), 5u);
  // Over the slot it wiped itself the pad sparkles; a fresh pad does nothing there.
  const int sparkles = pad->sparkles;
  wiggle(f, 10);
  EXPECT_EQ(pad->sparkles, sparkles + 1);
  release(f);
  h->advance(600);
  EXPECT_FALSE(game->item(pad->fields.value("idx", ""))) << "the pad fell off and is gone";
  auto fresh = take_pad(k, f);
  wiggle(f, 20);
  EXPECT_EQ(fresh->sparkles, 0);
  release(f);
}

TEST_F(FaceTest, GreenThenRedFadesInOverTheGreenAndTheBrushPartStaysAtOne) {
  ASSERT_TRUE(open_room());
  paint("green", "mask_2");
  paint("red", "mask_2", 2);
  EXPECT_EQ(game->attachment_of("mask_2"), "f_mask_red_2");
  auto layer = game->mask_layer("mask_2");
  ASSERT_TRUE(layer);
  auto pics = layer->pictures();
  ASSERT_EQ(pics.size(), 2u);
  EXPECT_EQ(pics[0]->fields["color"], "green");
  EXPECT_EQ(pics[1]->fields["color"], "red");
  paint("red", "mask_2");
  EXPECT_TRUE(layer->finished);
  EXPECT_EQ(layer->pictures().size(), 1u);
  EXPECT_EQ(layer->color, "red");
  EXPECT_DOUBLE_EQ(game->curr_progress["mask_2"].brush, 1);
}

TEST_F(FaceTest, TheLastUnitShowsTheTickOnceAndFurtherWorkChangesNothing) {
  ASSERT_TRUE(open_room());
  for (auto& [slot, p] : game->curr_progress) p = {1, 1, 1};
  game->fruit_progress["fruit_left"] = 1;
  game->check_progress();
  EXPECT_FALSE(game->finished);
  game->fruit_progress["fruit_right"] = 1;
  game->check_progress();
  game->check_progress();
  EXPECT_TRUE(game->finished);
  EXPECT_EQ(game->finish_asks, 1);
  auto tick = game->interface()->finish_button.button;
  ASSERT_TRUE(tick);
  EXPECT_TRUE(tick->isVisible);
  auto bar = std::dynamic_pointer_cast<spa_items::ProgressBar>(game->interface()->progress_bar);
  h->advance(600);
  EXPECT_NEAR(bar->fill_scale(), 1, 1e-6);
}

TEST_F(FaceTest, TheEyesShutAtAPickUpAndOpenAfterTheReleaseUnlessAFruitLiesOnOne) {
  ASSERT_TRUE(open_room());
  auto f = take(game->tool("brush_white"), {100, 100});
  EXPECT_TRUE(game->eyes_closed());
  EXPECT_EQ(game->attachment_of("eyes"), "d_eyes5");
  release(f);
  h->advance(600);
  EXPECT_FALSE(game->eyes_closed());
  game->set_attachment("fruit_left", "f_fruit2");
  h->frames(1);
  f = take(game->tool("brush_white"), {100, 100});
  release(f);
  h->advance(600);
  EXPECT_TRUE(game->eyes_closed()) << "a fruit keeps them shut";
}

TEST_F(FaceTest, ShutEyesHideThePupilsDrawnOverThem) {
  ASSERT_TRUE(open_room());
  // The more opaque of the two pupils as the head draws them this frame.
  auto pupils = [&] {
    float most = 0;
    for (const char* s : {"d_pupil1_l", "d_pupil1_r"})
      if (auto img = game->character->skeleton->image(s)) most = std::max(most, img->alpha);
    return most;
  };
  EXPECT_GT(pupils(), 0.9f) << "open eyes show their pupils";
  auto f = take(game->tool("brush_white"), {100, 100});
  ASSERT_TRUE(game->eyes_closed());
  EXPECT_EQ(pupils(), 0.0f) << "the shut lids are drawn under the pupils: they must not show on them";
  release(f);
  h->advance(600);
  ASSERT_FALSE(game->eyes_closed());
  EXPECT_GT(pupils(), 0.9f);
}

TEST_F(FaceTest, ABrushLetGoInItsLiftGoesHomeWithoutEnteringTheDragLayer) {
  ASSERT_TRUE(open_room());
  auto brush = game->tool("brush_honey");
  auto* home = brush->parent();
  const Vec2 c = grip_of(brush);
  const std::int64_t f = ++finger;
  platform::input::touch("began", c.x, c.y, f, h->loop().now_ms());
  h->frames(1);
  EXPECT_TRUE(brush->fields.value("focus", false));
  platform::input::touch("ended", c.x, c.y, f, h->loop().now_ms());
  h->advance(1000);
  EXPECT_EQ(brush->parent(), home);
  EXPECT_FALSE(brush->parking());
  EXPECT_FALSE(brush->can_drag);
}

TEST_F(FaceTest, AFruitReleaseKeepsTheBarUpForASecondAndAPickUpThenNeedsNoPopIn) {
  ASSERT_TRUE(open_room());
  auto bar = std::dynamic_pointer_cast<spa_items::ProgressBar>(game->interface()->progress_bar);
  game->progress("show", true, true);
  game->progress("show", false, false, 1000);
  EXPECT_TRUE(game->timers->count("hide_progress"));
  h->advance(500);
  game->progress("show", true);
  EXPECT_FALSE(game->timers->count("hide_progress"));
  EXPECT_TRUE(bar->isVisible);
  h->advance(1500);
  EXPECT_TRUE(bar->isVisible) << "the cancelled hide never comes";
}

TEST_F(FaceTest, FruitIsCaughtUnderFortyPointsLeftEyeFirstAndTheShelfNeverRunsOut) {
  ASSERT_TRUE(open_room());
  auto plate = std::dynamic_pointer_cast<sf::FruitPlate>(game->item("fruit_plate"));
  auto shelf = std::dynamic_pointer_cast<sf::FruitShelf>(game->item("shelf"));
  const Vec2 pc = screen_of(plate);
  h->tap_at(pc.x, pc.y - 5);
  h->advance(800);
  EXPECT_TRUE(plate->opened);
  EXPECT_FALSE(shelf->opened) << "the first touch only lifts the cover";
  h->tap_at(pc.x, pc.y - 5);
  h->advance(400);
  ASSERT_TRUE(shelf->opened);
  auto pupil = [&](const char* slot) { return *game->slot_point(slot); };
  const Vec2 left = pupil("d_pupil1_l"), right = pupil("d_pupil1_r");
  ASSERT_LT(std::hypot(left.x - right.x, left.y - right.y), 78) << "both eyes within reach of their middle";
  // Drops a copy of fruit 3 `dx` right of the pupil of `slot` (or between
  // both pupils). The last move and the release come in one frame, so the
  // head's sway cannot shift the pupil in between.
  auto drop = [&](const char* slot, float dx) {
    auto fruit = shelf->fruit(3);
    const Vec2 c = screen_of(fruit);
    const std::int64_t f = ++finger;
    platform::input::touch("began", c.x, c.y, f, h->loop().now_ms());
    h->frames(1);
    auto copy = game->item("drag_fruit_" + std::to_string(game->fruit_cnt));
    EXPECT_TRUE(copy);
    h->advance(300);  // the lift has ended
    EXPECT_GT(test_support::drawn_alpha(*copy, screen_of(copy), 2), 0.5f) << "the slice is caught by its middle, which is drawn";
    auto goal = [&] {
      // Away from the other eye, so that only this one could catch it.
      const Vec2 l = pupil("d_pupil1_l"), r = pupil("d_pupil1_r");
      const float away = std::string(slot ? slot : "") == "d_pupil1_r" ? (r.x > l.x ? 1.0f : -1.0f) : (l.x > r.x ? 1.0f : -1.0f);
      if (slot) return Vec2{pupil(slot).x + away * dx, pupil(slot).y};
      return Vec2{(l.x + r.x) / 2, (l.y + r.y) / 2};
    };
    Vec2 fa = c;
    for (int i = 0; i < 3; ++i) {
      const Vec2 now = screen_of(copy), to = goal();
      fa = {fa.x + to.x - now.x, fa.y + to.y - now.y};
      platform::input::touch("moved", fa.x, fa.y, f, h->loop().now_ms());
      if (i < 2) h->frames(1);
    }
    platform::input::touch("ended", fa.x, fa.y, f, h->loop().now_ms());
    h->advance(1200);
    EXPECT_TRUE(shelf->fruit(3)->isVisible) << "the shelf's fruit is back";
  };
  drop("d_pupil1_r", 40);
  EXPECT_EQ(game->attachment_of("fruit_right"), "0") << "40 points away it falls";
  EXPECT_DOUBLE_EQ(game->percent(), 0);
  drop("d_pupil1_r", 39);
  EXPECT_EQ(game->attachment_of("fruit_right"), "f_fruit3");
  EXPECT_NEAR(game->percent(), 100.0 / 11, 1e-6);
  // Between the eyes, within reach of both: the left one.
  drop(nullptr, 0);
  EXPECT_EQ(game->attachment_of("fruit_left"), "f_fruit3");
  EXPECT_NEAR(game->percent(), 200.0 / 11, 1e-6);
  EXPECT_TRUE(game->eyes_closed());
  // Off the face and beside the head: gone, and the progress stays.
  auto on_face = game->character->skeleton->image("fruit_right");
  ASSERT_TRUE(on_face && on_face->fields.value("on_face", false));
  const Vec2 fc = screen_of(on_face);
  const std::int64_t f = ++finger;
  platform::input::touch("began", fc.x, fc.y, f, h->loop().now_ms());
  h->frames(2);
  EXPECT_EQ(game->attachment_of("fruit_right"), "0");
  platform::input::touch("moved", 240, 40, f, h->loop().now_ms());
  h->frames(1);
  platform::input::touch("ended", 240, 40, f, h->loop().now_ms());
  h->advance(1000);
  EXPECT_EQ(game->attachment_of("fruit_right"), "0");
  EXPECT_NEAR(game->percent(), 200.0 / 11, 1e-6);
  EXPECT_TRUE(game->eyes_closed()) << "the left eye still holds its fruit";
}

TEST_F(FaceTest, AMaskLayerTakes121StrokesToFillAnd180ToWipeAndKeepsTenColours) {
  ASSERT_TRUE(open_room());
  auto layer = sf::new_face_mask_layer();
  layer->add_facemask("f_mask_green_1", 40, 30, "green");
  int moves = 0;
  while (layer->pictures().back()->fields.value("opacity", 0.0) < 1 && moves < 500) {
    layer->apply_mask();
    ++moves;
  }
  EXPECT_EQ(moves, 121);
  EXPECT_FALSE(layer->finished);
  EXPECT_DOUBLE_EQ(layer->check_progress(), 1);
  layer->apply_mask();
  EXPECT_TRUE(layer->finished);
  int wipes = 0;
  while (!layer->clean_mask() && wipes < 500) ++wipes;
  EXPECT_EQ(wipes + 1, 180);
  EXPECT_DOUBLE_EQ(layer->check_progress(), 0);
  // Green then red: green starts fading once red is at 0.6, and goes at once when red is full.
  layer->add_facemask("f_mask_green_1", 40, 30, "green");
  for (int i = 0; i < 130; ++i) layer->apply_mask();
  layer->add_facemask("f_mask_red_1", 40, 30, "red");
  EXPECT_FALSE(layer->finished);
  auto green = layer->pictures().front();
  for (int i = 0; i < 66; ++i) layer->apply_mask();  // red just under 0.6
  EXPECT_FLOAT_EQ(green->alpha, 1);
  layer->apply_mask();
  EXPECT_LT(green->alpha, 1);
  for (int i = 0; i < 60 && !layer->finished; ++i) layer->apply_mask();
  EXPECT_EQ(layer->pictures().size(), 1u);
  // Eleven colours keep the ten newest.
  for (int i = 0; i < 11; ++i) layer->add_facemask("f_mask_white_1", 40, 30, i % 2 ? "white" : "honey");
  EXPECT_EQ(layer->pictures().size(), 10u);
  // Wiping takes the lower ones first; the top one goes last.
  auto top = layer->pictures().back();
  for (int i = 0; i < 400 && layer->pictures().size() > 1; ++i) layer->clean_mask();
  EXPECT_EQ(layer->pictures().back(), top);
  layer->destroy();
}

TEST_F(FaceTest, ToolsCountTheirBurstsAcrossStrokesAndKeepOneSound) {
  ASSERT_TRUE(open_room());
  auto brush = std::dynamic_pointer_cast<sf::MaskBrush>(game->tool("brush_chocholate"));
  const float r = brush->fields["park_coords"]["r"];
  EXPECT_EQ(std::fmod(r, 3.0f), 0);
  EXPECT_LE(std::abs(r), 12);
  for (int i = 0; i < 7; ++i) brush->facemask_particles(nullptr);
  EXPECT_EQ(brush->cream_bursts, 1) << "every 4th painting move";
  brush->facemask_particles(nullptr);
  EXPECT_EQ(brush->cream_bursts, 2);
  for (int i = 0; i < 7; ++i) brush->start(true);
  brush->start(false);  // a release in between
  EXPECT_EQ(brush->sparkles, 0);
  for (int i = 0; i < 3; ++i) brush->start(true);
  EXPECT_EQ(brush->sparkles, 1) << "the count goes on across strokes";
  // The pad's dirt: a new overlay per colour change, at most five.
  std::int64_t f = 0;
  auto pad = take_pad({240, 40}, f);
  for (const char* c : {"green", "red", "white", "honey", "chocholate", "green"}) pad->apply_dirt(c);
  EXPECT_EQ(pad->dirt().size(), 5u);
  EXPECT_FLOAT_EQ(pad->dirt().back()->alpha, 0.01f);
  release(f);
}

TEST_F(FaceTest, AMaskAttachmentOfAnUnknownColourAndAHeadWithoutEyeSlotsAreNamed) {
  const auto real = platform::fs::root(platform::fs::Folder::Resource);
  const std::string rel = "images/spa/dentist_spine/skeleton_dentist.json";
  nlohmann::json sk = nlohmann::json::parse(std::ifstream(real / rel));
  auto& slots = sk["slots"];
  for (const char* gone : {"d_pupil1_l", "fruit_right"}) {
    slots.erase(std::remove_if(slots.begin(), slots.end(), [&](const nlohmann::json& s) { return s.value("name", "") == gone; }),
                slots.end());
    for (auto& [name, skin] : sk["skins"].items()) skin.erase(gone);
    for (auto& [name, clip] : sk["animations"].items())
      if (clip.contains("slots")) clip["slots"].erase(gone);
  }
  sk["skins"]["default"]["mask_1"]["f_mask_blue_1"] = sk["skins"]["default"]["mask_1"]["f_mask_green_1"];
  AssetsOverlay changed({{rel, std::optional<std::string>(sk.dump())}});
  platform::log::clear();
  ASSERT_TRUE(open_room());
  EXPECT_TRUE(platform::log::contains("the head has no slot d_pupil1_l; fruit on that eye cannot be laid"));
  EXPECT_TRUE(platform::log::contains("the head has no slot fruit_right; fruit on that eye cannot be laid"));
  game->set_attachment("mask_1", "f_mask_blue_1");
  h->frames(2);
  EXPECT_TRUE(platform::log::contains("the mask attachment f_mask_blue_1 names no cream colour"));
  EXPECT_FALSE(game->mask_layer("mask_1"));
  // The room still plays: the roller rolls the other areas, a fruit finds no eye and falls.
  auto f = take(game->tool("roller"), spot("mask_2"));
  wiggle(f, 20);
  release(f);
  EXPECT_GT(game->curr_progress["mask_2"].roller, 0);
}

// A whole visit by finger: every area painted, wiped and rolled, a fruit on
// each eye, then the tick leads through the finished dialog to the reception.
TEST_F(FaceTest, AVisitByFingerReachesTheTickAndTheReception) {
  record("post_install_event");
  ASSERT_TRUE(open_room());
  const char* colours[] = {"chocholate", "white", "honey"};
  int c = 0;
  for (const char* slot : {"mask_1", "mask_2", "mask_top"}) {
    paint(colours[c++], slot);
    std::int64_t f = 0;
    take_pad(spot(slot), f);
    wiggle(f, 200);
    release(f);
    h->advance(600);
    f = take(game->tool("roller"), spot(slot));
    wiggle(f, 105);
    release(f);
    h->advance(600);
  }
  EXPECT_NEAR(game->percent(), 900.0 / 11, 1e-6);
  EXPECT_FALSE(game->finished);
  game->fruit_progress["fruit_left"] = game->fruit_progress["fruit_right"] = 1;
  game->check_progress(true);
  ASSERT_TRUE(game->finished);
  h->advance(1200);
  auto ui = game->interface();
  const auto tick = ui->finish_button.button;
  ASSERT_TRUE(tick && tick->isVisible);
  const Vec2 t = tick->parent()->local_to_content(tick->x, tick->y);
  h->tap_at(t.x, t.y);
  h->advance(800);
  EXPECT_EQ(heard["post_install_event"].size(), 1u);
  platform::scene::get_scene("spa_facecare")->call("onBackButtonPressed");  // closes the finished dialog
  h->advance(1500);
  EXPECT_EQ(platform::scene::current_name(), "spa_reception");
}

class FacePictureTest : public FaceTest {
 protected:
  void SetUp() override {
    gl = true;
    FaceTest::SetUp();
  }
};

TEST_F(FacePictureTest, ThreeMasksAndAFruitOnEachEye) {
  ASSERT_TRUE(open_room());
  paint("green", "mask_1");
  paint("honey", "mask_2");
  paint("red", "mask_top");
  game->set_attachment("fruit_left", "f_fruit1");
  game->set_attachment("fruit_right", "f_fruit4");
  h->advance(1500);
  for (const char* s : {"mask_1", "mask_2", "mask_top"}) EXPECT_TRUE(game->mask_layer(s)) << s;
  auto dir = std::filesystem::path(temp_home->path()) / "pictures";
  std::filesystem::create_directories(dir);
  ASSERT_TRUE(h->screenshot_png((dir / "spa_facecare_masks_and_fruit.png").string()));
}

// The roller and the brushes work with their drawn head, the cotton pads
// with their middle, held by the finger:
// that point lies on the tool as drawn; brought just beyond an area's reach
// in eight directions the tool does nothing to it, brought within, it
// works. (The margin is the head's sway while a tool works.)
TEST_F(FaceTest, EachToolWorksWithItsDrawnHeadAndOnlyWithinItsReach) {
  constexpr float kSway = 9;
  ASSERT_TRUE(open_room());
  const std::size_t k0 = first_of("mask_1");
  const sf::MaskTarget only = game->targets[k0];
  game->targets = {only};
  for (const char* k : {"roller", "brush_white", "brush_green", "brush_honey", "brush_chocholate"}) {
    SCOPED_TRACE(k);
    auto t = game->tool(k);
    ASSERT_TRUE(t);
    const bool roller = std::string(k) == "roller";
    auto worked = [&] {
      const auto& p = game->curr_progress["mask_1"];
      return (roller ? p.roller : p.brush) > 0;
    };
    const float miss = only.tolerance + kSway + 1;
    for (int d = 0; d < 8; ++d) {
      const float a = static_cast<float>(d) * 3.14159265f / 4;
      const Vec2 c = target(0);
      const auto f = take(t, {c.x + miss * std::cos(a), c.y + miss * std::sin(a)});
      if (d == 0) {
        const auto ap = t->action_point();
        EXPECT_GT(test_support::drawn_alpha(*t, ap, 4), 0.5f)
            << "the action point (" << ap.x - finger_at_.x << ", " << ap.y - finger_at_.y << ") from the finger";
      }
      wiggle(f, 10);
      EXPECT_FALSE(worked()) << "worked " << miss << " from the area's point at " << d * 45 << " degrees";
      release(f);
      h->advance(1500);
    }
    const Vec2 c = target(0);
    const float reach = only.tolerance - kSway - 1;
    const auto f = take(t, {c.x + reach * 0.7f, c.y - reach * 0.7f});
    wiggle(f, 10);
    EXPECT_TRUE(worked()) << "not working " << reach << " from the area's point";
    release(f);
    h->advance(1500);
    game->curr_progress["mask_1"] = {};
    game->set_attachment("mask_1", "0");
  }
  // A cotton pad wipes a painted area with its drawn middle.
  paint("green", "mask_1");
  ASSERT_DOUBLE_EQ(game->curr_progress["mask_1"].brush, 1);
  // A pad takes up the cream it wipes.
  auto wiped = [&](const std::shared_ptr<sf::CottonPad>& pad) { return !pad->dirt().empty(); };
  const float miss = only.tolerance + kSway + 1;
  for (int d = 0; d < 8; ++d) {
    const float a = static_cast<float>(d) * 3.14159265f / 4;
    const Vec2 c = target(0);
    std::int64_t f = 0;
    auto pad = take_pad({c.x + miss * std::cos(a), c.y + miss * std::sin(a)}, f);
    ASSERT_TRUE(pad);
    if (d == 0) {
      const auto ap = pad->action_point();
      EXPECT_GT(test_support::drawn_alpha(*pad, ap, 4), 0.5f) << "the pad's action point is not on it as drawn";
    }
    wiggle(f, 10);
    EXPECT_FALSE(wiped(pad)) << "wiped " << miss << " from the area's point at " << d * 45 << " degrees";
    release(f);
    h->advance(1000);
  }
  const Vec2 c = target(0);
  const float reach = only.tolerance - kSway - 1;
  std::int64_t f = 0;
  auto pad = take_pad({c.x + reach * 0.7f, c.y - reach * 0.7f}, f);
  wiggle(f, 10);
  EXPECT_TRUE(wiped(pad)) << "not wiping " << reach << " from the area's point";
  release(f);
}
