// The nail studio's nails and paws, one step operation at a time.
#include <gtest/gtest.h>

#include <algorithm>

#include "game/audio/sounds.hpp"
#include "game/display/host.hpp"
#include "game/spa/spa_common.hpp"
#include "game/spa/spa_nail.hpp"
#include "game/state/lib_stats.hpp"
#include "platform/audio/audio.hpp"
#include "platform/log/log.hpp"
#include "tests/game/display/wav_fixture.hpp"
#include "tests/game/spa/spa_fixture.hpp"

namespace sn = spa_nail;
using spa_common::opacity;

class NailTest : public SpaTest {
 protected:
  std::shared_ptr<sn::Nail> nail = sn::new_nail({});
  void TearDown() override {
    nail->destroy();
    SpaTest::TearDown();
  }
  double dirt() { return opacity(*nail->item("dirt")); }
};

TEST_F(NailTest, DirtNeedsSoapBeforeWipingAndSoapStopsAtFourTenths) {
  EXPECT_DOUBLE_EQ(dirt(), 1);
  auto r = nail->clean_dirt();
  ASSERT_TRUE(r);
  EXPECT_FALSE(r->changed) << "no wiping before soap";
  EXPECT_DOUBLE_EQ(dirt(), 1);
  int soaped = 0;
  for (; soaped < 200; ++soaped) {
    r = nail->clean_dirt("soap");
    if (r->done) break;
    EXPECT_TRUE(r->changed);
  }
  EXPECT_TRUE(r->changed);
  EXPECT_DOUBLE_EQ(dirt(), 0.4) << "under 0.41 it snaps to 0.4";
  EXPECT_FALSE(nail->clean_dirt("soap")->changed) << "soap at 0.4 does nothing";
  // From 0.4 wiping takes it down to nothing; under 0.1 it is 0.
  int wipes = 0;
  for (r = nail->clean_dirt(); !r->done && wipes < 200; r = nail->clean_dirt()) ++wipes;
  EXPECT_DOUBLE_EQ(dirt(), 0);
  EXPECT_FALSE(nail->clean_dirt()->changed);
  // After one soap step wiping alone cleans it completely.
  nail->set_overlay("dirt", 2, "dirt");
  nail->soap_applied = false;
  EXPECT_TRUE(nail->clean_dirt("soap")->changed);
  EXPECT_NEAR(dirt(), 0.995, 1e-9);
  for (r = nail->clean_dirt(); !r->done && wipes < 1000; r = nail->clean_dirt()) ++wipes;
  EXPECT_DOUBLE_EQ(dirt(), 0);
  // Without dirt there is nothing to answer.
  nail->set_overlay("dirt", std::nullopt);
  EXPECT_FALSE(nail->clean_dirt());
}

TEST_F(NailTest, TheCareStepsCompleteOnTheirLastStroke) {
  // The cuticle: 35 pushes, then nothing.
  for (int i = 1; i < 35; ++i) EXPECT_EQ(nail->heal_cuticle(), false) << i;
  const auto c = nail->cuticle_corners();
  EXPECT_FLOAT_EQ(c[1].y, -34);
  EXPECT_FLOAT_EQ(c[0].y, 34 * 0.05f);
  EXPECT_FLOAT_EQ(c[0].x, 34 * 0.05f);
  EXPECT_FLOAT_EQ(c[3].x, -34 * 0.05f);
  EXPECT_EQ(nail->heal_cuticle(), true) << "the 35th push";
  EXPECT_EQ(nail->heal_cuticle(), std::nullopt) << "the 36th";
  h->advance(300);
  EXPECT_FALSE(nail->item("cuticle")->isVisible);
  // Grinding: the long nail goes under 0.7 of its height, then grinding does nothing.
  int grinds = 1;
  while (!nail->grind_nail() && grinds < 200) ++grinds;
  EXPECT_NEAR(grinds, 76, 1) << "0.004 a stroke to under 0.7";
  EXPECT_FALSE(nail->item("nail_long")->isVisible);
  EXPECT_FALSE(nail->grind_nail());
  // Buffing: 0.025 a stroke, above 0.95 full.
  int buffs = 1;
  while (!nail->polish_nail() && buffs < 100) ++buffs;
  EXPECT_NEAR(buffs, 39, 1) << "0.025 a stroke to above 0.95";
  EXPECT_FALSE(nail->polish_nail());
}

TEST_F(NailTest, CoatsOfPolishAndGlitterReplaceEachOther) {
  auto paint = [&](int colour) {
    int n = 1;
    while (!nail->apply_polish(colour) && n < 500) ++n;
    return n;
  };
  EXPECT_NEAR(paint(1), 77, 1) << "0.0125 a stroke to above 0.95";
  ASSERT_EQ(nail->coats("polish").size(), 1u);
  EXPECT_EQ(nail->coats("polish")[0]->fields["idx"], "polish_1");
  // Colour 2 over a complete 1 rises from 0; when it completes, polish_1 goes.
  nail->apply_polish(2);
  ASSERT_EQ(nail->coats("polish").size(), 2u);
  EXPECT_NEAR(opacity(*nail->coats("polish")[1]), 0.0125, 1e-9);
  paint(2);
  ASSERT_EQ(nail->coats("polish").size(), 1u);
  EXPECT_EQ(nail->coats("polish")[0]->fields["idx"], "polish_2");
  // Back to colour 1: yet another coat.
  nail->apply_polish(1);
  EXPECT_EQ(nail->coats("polish").back()->fields["idx"], "polish_3");
  EXPECT_FALSE(nail->apply_polish(7)) << "no such colour";
  // Glitter 1 to 4 and 1 again keeps the last four coats.
  for (int g : {1, 2, 3, 4, 1}) {
    int n = 0;
    while (!nail->apply_glitter(g) && n < 500) ++n;
  }
  auto glitter = nail->coats("glitter");
  ASSERT_EQ(glitter.size(), 4u);
  EXPECT_EQ(glitter[0]->fields["idx"], "glitter_2");
  EXPECT_EQ(glitter[3]->fields["idx"], "glitter_5");
  EXPECT_EQ(nail->coats("polish").size(), 2u) << "glitter leaves the polish alone";
  // Polish fades the glitter 0.02 a stroke until it is gone.
  for (int i = 0; i < 50; ++i) nail->apply_polish(1);
  EXPECT_TRUE(nail->coats("glitter").empty());
}

TEST_F(NailTest, AStickerPressesOnAndGoesWithTheNail) {
  nail->fields["idx"] = "nail_2";
  nail->paw_idx = "paw_left";
  EXPECT_FALSE(nail->apply_sticker(nullptr));
  auto sticker = spa_common::image(nullptr, "images/spa/nails_scene/step4/decoration1.png", 21, 18);
  sticker->fields["idx"] = "sticker_copy_1";
  std::weak_ptr<platform::display::Node> gone = sticker;
  EXPECT_TRUE(nail->apply_sticker(sticker));
  EXPECT_EQ(sticker->fields["nail_idx"], "nail_2");
  EXPECT_EQ(sticker->fields["paw_idx"], "paw_left");
  EXPECT_TRUE(sticker->fields["is_parking"].get<bool>());
  EXPECT_LT(sticker->xScale, 0);
  h->advance(1400);
  EXPECT_TRUE(sticker->fields["is_parking"].get<bool>()) << "still pressing on";
  h->advance(200);
  EXPECT_FALSE(sticker->fields["is_parking"].get<bool>());
  EXPECT_FLOAT_EQ(sticker->xScale, -1);
  sticker.reset();
  nail->destroy();
  EXPECT_TRUE(gone.expired());
  nail = sn::new_nail({});
}

// A nail that goes while it is being filed takes its working sound with it.
// The file's sound this build lacks is put in the sound cache, so the mixer
// plays it on a real channel.
TEST_F(NailTest, ANailDestroyedMidStrokeStopsItsWorkingSound) {
  display_host::session()["sound"] = true;
  auto* m = &sounds::create();
  const auto wav = test_wav::fresh_dir("spa_nail_file") / "file.wav";
  test_wav::write(wav, 20000);
  m->sounds["spa_nail_pilling"] = platform::audio::load(wav.string());
  ASSERT_TRUE(m->sounds["spa_nail_pilling"]);
  nail->grind_nail();
  ASSERT_TRUE(nail->sound_channel) << "the file's sound plays";
  const int ch = *nail->sound_channel;
  ASSERT_TRUE(platform::audio::is_playing(ch));
  nail->destroy();
  EXPECT_FALSE(platform::audio::is_playing(ch));
  nail = sn::new_nail({});
}

// Under the fur machine's hue only the fur turns: the paw's picture takes
// the hue, the pads over it keep their colour.
TEST_F(NailTest, TheFursHueTurnsThePawButNotItsPads) {
  lib_stats::set_character_data("hue_slider_value", 0.5);
  auto paw = sn::new_paw({.id = 1});
  auto fur = paw->find("paw_picture"), pads = paw->find("paw_pads");
  ASSERT_TRUE(fur && pads);
  ASSERT_TRUE(fur->effect());
  EXPECT_EQ(fur->effect()->name, "filter.hue");
  EXPECT_FALSE(pads->effect());
  const auto& layer = pads->parent()->children();
  EXPECT_GT(std::find(layer.begin(), layer.end(), pads), std::find(layer.begin(), layer.end(), fur)) << "drawn over the paw";
  paw->destroy();
  lib_stats::set_character_data("hue_slider_value", nlohmann::json(), true);
}

// The studio washes a paw by the length of each rub: 0.001 a point, a move
// that stands still does nothing, a jump counts at most 30 points.
TEST_F(NailTest, APawRubbedIsWashedByTheLengthOfTheRub) {
  auto paw = sn::new_paw({.id = 1});
  paw->add_dirt(1);
  auto dirt = paw->items->at("dirt");
  EXPECT_FALSE(paw->clean_dirt("soap", 0.f)->changed) << "a tool held still";
  for (int i = 0; i < 20; ++i) paw->clean_dirt("soap", 5.f);
  EXPECT_NEAR(dirt->alpha, 0.9, 1e-4) << "100 points of soap";
  paw->clean_dirt("soap", 500.f);
  EXPECT_NEAR(dirt->alpha, 0.87, 1e-4) << "a jump counts as 30 points";
  for (int i = 0; i < 100; ++i) paw->clean_dirt("soap", 30.f);
  EXPECT_FLOAT_EQ(dirt->alpha, 0.4f) << "soap stops where the pads take over";
  auto r = paw->clean_dirt("", 10.f);
  EXPECT_TRUE(r->changed);
  EXPECT_NEAR(dirt->alpha, 0.39, 1e-4);
  paw->destroy();
}

TEST_F(NailTest, APawTakesFiveTimesTheStrokesAndNamesAFurWithoutAPicture) {
  auto paw = sn::new_paw({.id = 3});
  EXPECT_FALSE(paw->clean_dirt("soap")) << "a paw without dirt answers nothing";
  paw->add_dirt(2);
  EXPECT_FALSE(paw->clean_dirt()->changed);
  EXPECT_TRUE(paw->clean_dirt("soap")->changed);
  int wipes = 0;
  auto r = paw->clean_dirt();
  while (!r->done && wipes < 2000) {
    r = paw->clean_dirt();
    ++wipes;
  }
  EXPECT_NEAR(wipes, 899, 2) << "0.999 down to 0.1 in steps of 0.001, then 0";
  paw->add_dirt(std::nullopt);
  EXPECT_FALSE(paw->clean_dirt());
  for (int i = 1; i <= 3; ++i) ASSERT_TRUE(paw->nail(i)) << i;
  EXPECT_FLOAT_EQ(paw->nail(1)->rotation, 30);
  paw->destroy();
  platform::log::clear();
  auto odd = sn::new_paw({.id = "3"});
  EXPECT_TRUE(platform::log::contains("fur colour id \"3\" is no whole number"));
  odd->destroy();
  platform::log::clear();
  auto whole = sn::new_paw({.id = 3.0});
  EXPECT_FALSE(platform::log::contains("is no whole number")) << "a colour stored as 3.0 is fur 3";
  whole->destroy();
}
