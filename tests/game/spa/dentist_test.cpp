// The dentist room played by finger: the targets drawn, each tool's cleaning
// rules, the progress, the finish at a release, the plate and the diamonds,
// and the frame's buttons and back key.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>

#include "game/core/settings.hpp"
#include "game/home/interface/interface_module.hpp"
#include "game/spa/spa_dentist.hpp"
#include "game/character/spa_items.hpp"
#include "platform/log/log.hpp"
#include "platform/skeleton/module.hpp"
#include "platform/skeleton/reader.hpp"
#include "platform/skeleton/skeleton.hpp"
#include "game/services/launch_links.hpp"
#include "tests/game/spa/spa_fixture.hpp"
#include "tests/support/drawn_alpha.hpp"

namespace sd = spa_dentist;
using platform::display::Vec2;

class DentistTest : public SpaTest {
 protected:
  sd::Dentist* game = nullptr;
  void SetUp() override {
    SpaTest::SetUp();
    record("post_install_event");
    home_lib_interface::new_interface({{"current_scene", "spa_reception"}});
  }
  sd::Dentist* open_room() {
    EXPECT_TRUE(platform::scene::goto_scene("spa_dentist"));
    h->advance(2000);  // the chair has arrived
    auto* sc = dynamic_cast<spa_rooms::SpaRoomScene*>(platform::scene::get_scene("spa_dentist"));
    game = sc ? dynamic_cast<sd::Dentist*>(sc->game.get()) : nullptr;
    return game;
  }
  // Draws exactly these targets (slot -> attachment), replacing the random draw.
  void only(const std::vector<std::pair<std::string, std::string>>& wanted) {
    for (auto& [kind, list] : game->targets)
      for (auto& t : list) game->character->add_attachment(t.slot, "0");
    game->targets.clear();
    game->needed_progress = 0;
    for (const auto& k : sd::target_kinds())
      for (const auto& def : k.slots)
        for (const auto& [slot, att] : wanted)
          if (def.slot == slot) {
            sd::Target t = def;
            t.attachment = att;
            game->targets[k.kind].push_back(t);
            game->character->add_attachment(slot, att);
            ++game->needed_progress;
          }
    h->frames(2);
  }
  Vec2 point_of(const std::string& slot, float dx = 0, float dy = 0) {
    auto p = game->slot_point(slot);
    EXPECT_TRUE(p) << slot;
    return p ? Vec2{p->x + dx, p->y + dy} : Vec2{0, 0};
  }
  // Picks the tool up by finger and brings its action point to `p`, then
  // moves it by (dx, dy) `moves` times; returns the finger.
  std::int64_t hold(const std::string& key, Vec2 p, int moves = 0, float dx = 0, float dy = 0) {
    auto t = game->tool(key);
    const auto c = t->parent()->local_to_content(t->x, t->y - 20);
    const std::int64_t f = ++finger;
    platform::input::touch("began", c.x, c.y, f, h->loop().now_ms());
    h->advance(400);  // lifted, out of the cup
    Vec2 finger_at = c;
    for (int k = 0; k < 4; ++k) {
      const auto ap = t->action_point();
      finger_at = {finger_at.x + (p.x - ap.x), finger_at.y + (p.y - ap.y)};
      platform::input::touch("moved", finger_at.x, finger_at.y, f, h->loop().now_ms());
      h->frames(1);
    }
    const auto ap = t->action_point();
    EXPECT_NEAR(ap.x, p.x, 0.5) << key;
    EXPECT_NEAR(ap.y, p.y, 0.5) << key;
    for (int i = 0; i < moves; ++i) {
      finger_at = {finger_at.x + dx, finger_at.y + dy};
      platform::input::touch("moved", finger_at.x, finger_at.y, f, h->loop().now_ms());
      h->frames(1);
    }
    last_finger_ = finger_at;
    return f;
  }
  void wiggle(std::int64_t f, int moves) {
    for (int i = 0; i < moves; ++i) {
      last_finger_.x += i % 2 ? 1.0f : -1.0f;
      platform::input::touch("moved", last_finger_.x, last_finger_.y, f, h->loop().now_ms());
      h->frames(1);
    }
  }
  void release(std::int64_t f) {
    platform::input::touch("ended", last_finger_.x, last_finger_.y, f, h->loop().now_ms());
    h->frames(1);
  }
  float alpha(const std::string& slot) { return game->character->skeleton->image(slot)->alpha; }
  Vec2 last_finger_;
};

TEST_F(DentistTest, TheDrawStaysInItsRangesOnePerSlot) {
  for (int round = 0; round < 5; ++round) {
    ASSERT_TRUE(open_room());
    std::set<std::string> slots;
    int total = 0;
    for (const auto& k : sd::target_kinds()) {
      const auto it = game->targets.find(k.kind);
      const int n = it == game->targets.end() ? 0 : static_cast<int>(it->second.size());
      EXPECT_GE(n, k.min) << k.kind;
      EXPECT_LE(n, k.max) << k.kind;
      if (it != game->targets.end())
        for (const auto& t : it->second) {
          EXPECT_TRUE(slots.insert(t.slot).second) << t.slot;
          EXPECT_TRUE(game->shows(t.slot, t.attachment)) << t.slot << " shows " << t.attachment;
        }
      total += n;
    }
    EXPECT_EQ(game->needed_progress, total);
    EXPECT_GE(total, 9);
    EXPECT_LE(total, 18);
    platform::scene::goto_scene("spa_reception");
    h->advance(300);
  }
}

TEST_F(DentistTest, AYellowToothUnderDirtWhitensOnlyOnceTheDirtIsBrushedOff) {
  ASSERT_TRUE(open_room());
  only({{"d_d3_yellow", "d_d3_yellow"}, {"d_d3_dirt", "d_d3_dirt"}});
  auto f = hold("whitener", point_of("d_d3_yellow", 2, 8));
  wiggle(f, 40);
  EXPECT_FLOAT_EQ(alpha("d_d3_yellow"), 1) << "dirt still on the tooth";
  release(f);
  h->advance(1500);
  f = hold("toothbrush", point_of("d_d3_dirt", 2, 8));
  wiggle(f, 40);
  release(f);
  h->advance(1500);
  EXPECT_EQ(game->targets["dirt"].size(), 0u);
  f = hold("whitener", point_of("d_d3_yellow", 2, 8));
  wiggle(f, 10);
  EXPECT_NEAR(alpha("d_d3_yellow"), 1 - 12 * 0.025, 0.06);
  // A half-whitened tooth counts by the opacity it has lost.
  const double pct = game->check_progress(false);
  EXPECT_GT(pct, 50);
  EXPECT_LT(pct, 75);
  wiggle(f, 40);
  release(f);
  EXPECT_EQ(game->remaining(), 0);
}

// Every tool hangs from the finger by its handle: wherever it was taken, its
// working end comes to rest a short reach from the finger and no lower than
// it, so the lower teeth and the tongue are reached with the finger on the
// screen.
TEST_F(DentistTest, EveryToolWorksAShortReachFromTheFingerWhereverItWasTaken) {
  ASSERT_TRUE(open_room());
  // Each tool taken at both ends of its picture as it rests.
  const struct {
    const char* key;
    Vec2 grabs[2];
  } tools[] = {{"toothbrush", {{309, 45}, {309, 100}}},     {"picker", {{340, 40}, {340, 100}}},
               {"whitener", {{435, 175}, {430, 220}}},      {"tounge_scratcher", {{372, 262}, {440, 292}}},
               {"mouthwash", {{426, 30}, {426, 120}}}};
  for (const auto& [key, grabs] : tools) {
    auto t = game->tool(key);
    ASSERT_TRUE(t) << key;
    for (const Vec2 grab : grabs) {
      const std::int64_t f = ++finger;
      platform::input::touch("began", grab.x, grab.y, f, h->loop().now_ms());
      h->advance(400);
      ASSERT_TRUE(t->can_drag) << key << " was taken at " << grab.x << "," << grab.y;
      const Vec2 held{240, 200};
      platform::input::touch("moved", held.x, held.y, f, h->loop().now_ms());
      h->frames(1);
      const auto ap = t->action_point();
      EXPECT_LT(std::hypot(ap.x - held.x, ap.y - held.y), 55) << key << " taken at " << grab.x << "," << grab.y;
      EXPECT_LE(ap.y, held.y + 1) << key;
      EXPECT_GE(ap.y, held.y - 45) << key << ": the tongue at the screen's foot is in reach";
      last_finger_ = held;
      release(f);
      h->advance(3000);
    }
  }
}

TEST_F(DentistTest, AStainScrapedAgainstItsDirectionStaysAndPopsOnlyPastSeven) {
  ASSERT_TRUE(open_room());
  only({{"d_stain_a", "d_stain1"}});  // a stain scraped downwards
  const auto img = game->character->skeleton->image("d_stain_a");
  const float y0 = img->y;
  // From below, moving up through it: against its direction.
  auto f = hold("picker", point_of("d_stain_a", 0, 20), 40, 0, -0.5f);
  EXPECT_NEAR(img->y, y0, 0.1);
  EXPECT_EQ(game->remaining(), 1);
  release(f);
  h->advance(1500);
  // From above, moving down through it.
  f = hold("picker", point_of("d_stain_a", 0, -20), 20, 0, 1);
  int scraping = 0;
  const float stain_x = point_of("d_stain_a").x;
  for (int i = 0; i < 20 && game->remaining(); ++i) {
    last_finger_.y += 1;
    last_finger_.x += stain_x - game->tool("picker")->action_point().x;  // straight down through it
    platform::input::touch("moved", last_finger_.x, last_finger_.y, f, h->loop().now_ms());
    h->frames(1);
    ++scraping;
  }
  EXPECT_EQ(game->remaining(), 0) << "popped";
  EXPECT_GE(scraping, 2) << "one scraping move is never enough";
  EXPECT_FALSE(game->treatment_finished) << "finished only at the release";
  release(f);
  EXPECT_TRUE(game->treatment_finished);
}

// A pick rubbed up and down over a stain wears it by each stroke in its
// direction and takes it off, though the rub never draws the stain along
// below the hook; one long stroke onto it is not enough.
TEST_F(DentistTest, AStainRubbedUnderTheHookWearsOffStrokeByStroke) {
  ASSERT_TRUE(open_room());
  only({{"d_stain_a", "d_stain1"}});
  auto f = hold("picker", point_of("d_stain_a", 0, -10));
  auto pick = game->tool("picker");
  // Two moves within one frame, so the head holds still: 10 above the stain,
  // out of reach, then one stroke of 10 down onto its middle.
  auto aim = [&](float dy) {
    const Vec2 s = point_of("d_stain_a"), ap = pick->action_point();
    last_finger_.x += s.x - ap.x;
    last_finger_.y += s.y + dy - ap.y;
    platform::input::touch("moved", last_finger_.x, last_finger_.y, f, h->loop().now_ms());
  };
  aim(-10);
  aim(0);
  EXPECT_EQ(game->remaining(), 1) << "one stroke, however long, does not take it off";
  h->frames(1);
  int moves = 0;
  for (; moves < 12 && game->remaining(); ++moves) {
    last_finger_.y += moves % 2 ? 1.0f : -1.0f;
    platform::input::touch("moved", last_finger_.x, last_finger_.y, f, h->loop().now_ms());
    h->frames(1);
  }
  EXPECT_EQ(game->remaining(), 0) << "rubbed off";
  release(f);
}

TEST_F(DentistTest, AVisitWithoutBadBreathLetsTheMouthwashSprayForNothing) {
  ASSERT_TRUE(open_room());
  only({{"d_d1_dirt", "d_d1_dirt"}});
  auto mw = game->tool("mouthwash");
  auto f = hold("mouthwash", point_of("d_d1_dirt"));
  wiggle(f, 20);
  EXPECT_GT(mw->work_starts, 0) << "it sprays";
  EXPECT_EQ(game->remaining(), 1);
  release(f);
}

TEST_F(DentistTest, TheToothbrushOverCleanTeethCountsTheChallengeOncePerPickUp) {
  ASSERT_TRUE(open_room());
  only({{"d_d6_dirt", "d_d6_dirt"}});
  auto challenges = [this] {
    int n = 0;
    for (auto& e : heard["daily_challenge"]) n += e.value("task", "") == "teeth_brush";
    return n;
  };
  for (int pick = 1; pick <= 2; ++pick) {
    auto f = hold("toothbrush", point_of("d_d2_white", 0, 8));
    wiggle(f, 10);
    EXPECT_EQ(challenges(), pick);
    release(f);
    h->advance(1500);
  }
}

TEST_F(DentistTest, AToolGoingHomeCannotBeTakenAndTheHeadAnswersBeforeTheChair) {
  ASSERT_TRUE(platform::scene::goto_scene("spa_dentist"));
  h->advance(300);
  auto* sc = dynamic_cast<spa_rooms::SpaRoomScene*>(platform::scene::get_scene("spa_dentist"));
  game = dynamic_cast<sd::Dentist*>(sc->game.get());
  ASSERT_TRUE(game);
  EXPECT_FALSE(game->enabled) << "the chair is still sliding in";
  auto t = game->tool("mouthwash");
  const auto c = t->parent()->local_to_content(t->x, t->y - 40);
  h->tap_at(c.x, c.y);
  EXPECT_EQ(t->parent(), (*game->layers)["tools"].get()) << "not taken";
  h->advance(1700);
  ASSERT_TRUE(game->enabled);
  auto f = hold("mouthwash", {200, 200});
  release(f);
  EXPECT_TRUE(t->parking());
  const auto now = t->parent()->local_to_content(t->x, t->y - 40);
  const std::int64_t f2 = ++finger;
  platform::input::touch("began", now.x, now.y, f2, h->loop().now_ms());
  h->frames(1);
  EXPECT_FALSE(t->can_drag) << "a parking tool refuses the touch";
  platform::input::touch("ended", now.x, now.y, f2, h->loop().now_ms());
  h->advance(2000);
  EXPECT_FALSE(t->parking());
}

TEST_F(DentistTest, TheFinishOpensThePlateAndDiamondsStickOnlyNearATooth) {
  ASSERT_TRUE(open_room());
  only({{"d_tongue_spots", "d_tongue_spots"}});
  auto f = hold("tounge_scratcher", point_of("d_tongue_spots", 0, -20));
  wiggle(f, 200);
  EXPECT_EQ(game->remaining(), 0);
  release(f);
  EXPECT_TRUE(game->treatment_finished);
  h->advance(1500);
  auto plate = std::dynamic_pointer_cast<sd::DiamondsPlate>((*game->items)["diamonds_plate"]);
  EXPECT_TRUE(plate->opened);
  auto shelf = std::dynamic_pointer_cast<sd::DiamondShelf>((*game->items)["shelf"]);
  EXPECT_TRUE(shelf->opened);
  EXPECT_TRUE(game->interface()->finish_button.button->isVisible);
  // A diamond dropped far from every tooth falls and is back on the shelf 200 ms later.
  auto d = (*shelf->items)["diamond_2"];
  const auto dc = d->parent()->local_to_content(d->x, d->y);
  std::int64_t g = ++finger;
  platform::input::touch("began", dc.x, dc.y, g, h->loop().now_ms());
  h->frames(1);
  EXPECT_FALSE(d->isVisible);
  platform::input::touch("moved", 400, 150, g, h->loop().now_ms());
  h->advance(600);
  platform::input::touch("ended", 400, 150, g, h->loop().now_ms());
  h->advance(250);
  EXPECT_FALSE(d->isVisible) << "not yet back";
  h->advance(400);
  EXPECT_TRUE(d->isVisible);
  // One dropped on a tooth (the diamond hangs 50 above the finger once lifted).
  const auto tooth = point_of("d_d4_white", 2, 9);
  g = ++finger;
  platform::input::touch("began", dc.x, dc.y, g, h->loop().now_ms());
  h->frames(1);
  platform::input::touch("moved", tooth.x, tooth.y + 50, g, h->loop().now_ms());
  h->advance(700);
  platform::input::touch("moved", tooth.x, tooth.y + 50, g, h->loop().now_ms());
  h->frames(1);
  platform::input::touch("ended", tooth.x, tooth.y + 50, g, h->loop().now_ms());
  h->advance(300);
  EXPECT_TRUE(game->shows("d4_diamond", "d_diamond2"));
}

// Taps on the plate's heap while a dropped diamond is on its way back: the
// shelf's hop and the diamond's pop share the diamond's name, and neither may
// leave it hidden, off its line or half grown.
TEST_F(DentistTest, ADiamondComesBackWholeThroughTheShelfsHops) {
  ASSERT_TRUE(open_room());
  only({{"d_tongue_spots", "d_tongue_spots"}});
  auto f = hold("tounge_scratcher", point_of("d_tongue_spots", 0, -20));
  wiggle(f, 200);
  release(f);
  h->advance(1500);
  auto plate = std::dynamic_pointer_cast<sd::DiamondsPlate>((*game->items)["diamonds_plate"]);
  auto shelf = std::dynamic_pointer_cast<sd::DiamondShelf>((*game->items)["shelf"]);
  ASSERT_TRUE(plate->opened && shelf->opened);
  auto heap = (*plate->items)["diamonds"];
  const auto hc = heap->parent()->local_to_content(heap->x, heap->y);
  auto d = (*shelf->items)["diamond_3"];
  const auto dc = d->parent()->local_to_content(d->x, d->y);
  const std::int64_t g = ++finger;
  platform::input::touch("began", dc.x, dc.y, g, h->loop().now_ms());
  h->frames(1);
  platform::input::touch("moved", 400, 150, g, h->loop().now_ms());
  h->advance(300);
  platform::input::touch("ended", 400, 150, g, h->loop().now_ms());
  h->advance(150);
  h->tap_at(hc.x, hc.y);  // shuts the shelf: its hop runs across the diamond's pop
  EXPECT_FALSE(shelf->opened);
  h->advance(250);
  EXPECT_TRUE(d->isVisible) << "popped back";
  h->tap_at(hc.x, hc.y);  // opens it again while the diamond still grows
  EXPECT_TRUE(shelf->opened);
  h->advance(1500);
  for (int id = 1; id <= 6; ++id) {
    SCOPED_TRACE(id);
    auto n = (*shelf->items)["diamond_" + std::to_string(id)];
    EXPECT_TRUE(n->isVisible);
    EXPECT_FLOAT_EQ(n->y, -45);
    EXPECT_FLOAT_EQ(n->xScale, 1);
  }
}

TEST_F(DentistTest, TheCoverRefusesBeforeTheEnd) {
  ASSERT_TRUE(open_room());
  auto plate = std::dynamic_pointer_cast<sd::DiamondsPlate>((*game->items)["diamonds_plate"]);
  auto cover = (*plate->items)["cover"];
  const auto c = cover->parent()->local_to_content(cover->x, cover->y - 20);
  const std::int64_t f = ++finger;
  platform::input::touch("began", c.x, c.y, f, h->loop().now_ms());
  h->frames(1);
  platform::input::touch("moved", c.x, c.y - 40, f, h->loop().now_ms());
  h->frames(1);
  EXPECT_FLOAT_EQ(cover->yScale, 1.2f) << "pulled up, stretched to its limit";
  EXPECT_FLOAT_EQ(cover->xScale, 0.95f);
  platform::input::touch("ended", c.x, c.y - 40, f, h->loop().now_ms());
  h->advance(1000);
  EXPECT_FALSE(plate->opened);
  EXPECT_EQ(plate->refusals, 1);
  h->tap_at(c.x, c.y);
  h->advance(1200);
  EXPECT_EQ(plate->refusals, 2);
  EXPECT_NEAR(cover->xScale, 1, 0.01);
}

TEST_F(DentistTest, TheHomeButtonAsksOnceAndStayingKeepsTheRoomPlayable) {
  ASSERT_TRUE(open_room());
  auto ui = game->interface();
  ui->home_release();
  ui->home_release();
  h->advance(400);
  auto& hud = home_lib_interface::module().main_interface;
  ASSERT_TRUE(hud);
  EXPECT_FALSE(game->enabled);
  auto* sc = platform::scene::get_scene("spa_dentist");
  sc->call("onBackButtonPressed");  // the back key answers the question: stay
  h->advance(400);
  EXPECT_TRUE(game->enabled);
  EXPECT_FALSE(ui->exit_button.is_pressed);
  EXPECT_EQ(platform::scene::current_name(), "spa_dentist");
}

// With the setting `debug` on, the room hands the HUD its interface layer
// for developer panels and takes it back as it goes; a layer of the
// reception's does not clear the room's.
TEST_F(DentistTest, TheRoomLendsItsInterfaceLayerToTheHudWhileItIsOpen) {
  settings::set("debug", true);
  auto& hud = home_lib_interface::module().main_interface;
  ASSERT_TRUE(hud);
  ASSERT_TRUE(open_room());
  const auto held = hud->dbg_interface_handle.lock();
  ASSERT_TRUE(held);
  EXPECT_EQ(held, game->layers->at("interface"));
  EXPECT_EQ(game->interface()->parent(), held.get()) << "the layer of the room's buttons";
  const auto other = platform::display::new_group(nullptr);
  home_lib_interface::clear_dbg_interface_handle(other.get());
  EXPECT_EQ(hud->dbg_interface_handle.lock(), held);
  EXPECT_TRUE(platform::scene::goto_scene("spa_reception"));
  h->advance(800);
  EXPECT_EQ(platform::scene::get_scene("spa_dentist"), nullptr);
  EXPECT_FALSE(hud->dbg_interface_handle.lock()) << "taken back with the room";
  settings::set("debug", false);
}

TEST_F(DentistTest, TheRoomHandsOutItsGameObjectToLinksAndDeveloperTools) {
  ASSERT_TRUE(open_room());
  auto* sc = dynamic_cast<launch_links::HasGameHandle*>(platform::scene::get_scene("spa_dentist"));
  ASSERT_TRUE(sc);
  auto* handle = sc->get_game_handle();
  ASSERT_TRUE(handle);
  EXPECT_EQ(handle->view().get(), game);
  EXPECT_EQ(handle->item("interface"), game->interface());
  EXPECT_FALSE(handle->item("no_such_item"));
}

TEST_F(DentistTest, AfterTheTickTheBackKeyOnlyClosesTheFinishedDialog) {
  ASSERT_TRUE(open_room());
  only({});
  game->check_diamonds_unlock();
  h->advance(1500);
  auto ui = game->interface();
  ui->finish_release();
  h->advance(400);
  int minigame = 0;
  for (auto& e : heard["post_install_event"]) minigame += e.value("id", "") == "spa_minigame";
  EXPECT_EQ(minigame, 1);
  auto* sc = platform::scene::get_scene("spa_dentist");
  sc->call("onBackButtonPressed");
  h->advance(800);
  EXPECT_EQ(platform::scene::current_name(), "spa_reception") << "the closed dialog leads to the reception";
  h->advance(1000);
  EXPECT_EQ(platform::scene::current_name(), "spa_reception");
}

TEST(SkeletonRuntime, KeepsWhatTheGameSetsAndSwapsASlotsPictureOnAnAttachmentChange) {
  namespace sk = platform::skeleton;
  auto data = sk::SkeletonJson(0.25f).readSkeletonDataModule("images.spa.dentist_spine.skeleton_dentist");
  ASSERT_TRUE(data);
  sk::Skeleton head(data);
  head.set_image_factory([](sk::Skeleton&, const sk::Attachment& a) -> platform::display::NodePtr {
    return std::make_shared<platform::display::Quad>(platform::display::Node::Kind::Rect, a.width, a.height);
  });
  ASSERT_TRUE(head.setAttachment("d_d1_dirt", "d_d1_dirt"));
  head.updateWorldTransform();
  auto img = head.image("d_d1_dirt");
  ASSERT_TRUE(img);
  img->alpha = 0.4f;
  img->y += 6;
  img->yScale = 1.3f;
  const float y = img->y;
  head.updateWorldTransform();
  EXPECT_FLOAT_EQ(img->alpha, 0.4f);
  EXPECT_FLOAT_EQ(img->y, y);
  EXPECT_FLOAT_EQ(img->yScale, 1.3f);
  ASSERT_TRUE(head.setAttachment("d_stain_a", "d_stain1"));
  head.updateWorldTransform();
  auto first = head.image("d_stain_a");
  ASSERT_TRUE(head.setAttachment("d_stain_a", "d_stain2"));
  head.updateWorldTransform();
  EXPECT_NE(head.image("d_stain_a"), first) << "the new attachment has a picture of its own";
  EXPECT_FALSE(first->parent()) << "the old picture was taken out";
}

class DentistPictureTest : public DentistTest {
 protected:
  void SetUp() override {
    gl = true;
    DentistTest::SetUp();
  }
};

TEST_F(DentistPictureTest, TheFinishedRoomWithTheShelfUpTwoDiamondsAndTheTick) {
  ASSERT_TRUE(open_room());
  only({});
  game->check_diamonds_unlock();
  h->advance(1500);
  game->character->add_attachment("d2_diamond", "d_diamond1");
  game->character->add_attachment("dd3_diamond", "d_diamond4");
  h->advance(1200);
  EXPECT_TRUE(game->interface()->finish_button.button->isVisible);
  EXPECT_TRUE(game->shows("d2_diamond", "d_diamond1"));
  auto dir = std::filesystem::path(temp_home->path()) / "pictures";
  std::filesystem::create_directories(dir);
  const std::string file = (dir / "spa_dentist_finished.png").string();
  ASSERT_TRUE(h->screenshot_png(file));
  EXPECT_GT(std::filesystem::file_size(file), 1000u);
}

TEST_F(DentistTest, APoppedStainLeavesTheOtherStainsWhereTheyAre) {
  ASSERT_TRUE(open_room());
  only({{"d_stain_a", "d_stain1"}, {"d_stain_b", "d_stain2"}});
  auto f = hold("picker", point_of("d_stain_a", 0, -20), 20, 0, 1);
  const float stain_x = point_of("d_stain_a").x;
  for (int i = 0; i < 20 && game->remaining() == 2; ++i) {
    last_finger_.y += 1;
    last_finger_.x += stain_x - game->tool("picker")->action_point().x;
    platform::input::touch("moved", last_finger_.x, last_finger_.y, f, h->loop().now_ms());
    h->frames(1);
  }
  release(f);
  h->frames(2);
  ASSERT_EQ(game->remaining(), 1);
  EXPECT_EQ(game->targets["stain"][0].slot, "d_stain_b");
  EXPECT_TRUE(game->shows("d_stain_a", "0")) << "the popped stain's slot is empty";
  EXPECT_TRUE(game->shows("d_stain_b", "d_stain2")) << "the other stain is still there to scrape";
}

// A close-up skeleton that lacks one stain slot: the draw that would use it
// leaves that target out, so the visit can still be finished.
TEST_F(DentistTest, ATargetWhoseSlotTheSkeletonLacksIsLeftOut) {
  const auto real = platform::fs::root(platform::fs::Folder::Resource);
  const std::string rel = "images/spa/dentist_spine/skeleton_dentist.json";
  nlohmann::json sk = nlohmann::json::parse(std::ifstream(real / rel));
  auto& slots = sk["slots"];
  slots.erase(std::remove_if(slots.begin(), slots.end(), [](const nlohmann::json& s) { return s.value("name", "") == "d_stain_a"; }),
              slots.end());
  for (auto& [name, skin] : sk["skins"].items()) skin.erase("d_stain_a");
  for (auto& [name, clip] : sk["animations"].items())
    if (clip.contains("slots")) clip["slots"].erase("d_stain_a");
  AssetsOverlay changed({{rel, std::optional<std::string>(sk.dump())}});
  platform::log::clear();
  state_env::hooks().random_int = [](int lo, int) { return lo; };  // three stains, the first slots of the list
  ASSERT_TRUE(open_room());
  EXPECT_TRUE(platform::log::contains("the close-up has no d_stain_a showing d_stain1; that target is left out"));
  ASSERT_EQ(game->targets["stain"].size(), 2u);
  EXPECT_EQ(game->targets["stain"][0].slot, "d_stain_b");
  int drawn = 0;
  for (auto& [kind, list] : game->targets) drawn += static_cast<int>(list.size());
  EXPECT_EQ(game->needed_progress, drawn);
}

// Each tool cleans with its drawn working end, held by the finger: the
// brush's head, the pick's hook, the scratcher's loop, the lamp's lit face and
// the mouthwash's nozzle. That point lies on the tool as drawn; brought just
// beyond its target's reach in eight directions the tool cleans nothing,
// brought within it, it does.
TEST_F(DentistTest, EachToolCleansWithItsDrawnEndAndOnlyWithinItsReach) {
  const struct {
    const char *tool, *slot, *attachment;
    float reach;
  } rows[] = {{"toothbrush", "d_d3_dirt", "d_d3_dirt", 3},    {"picker", "d_stain_a", "d_stain1", 2},
              {"whitener", "d_d3_yellow", "d_d3_yellow", 8}, {"tounge_scratcher", "d_tongue_spots", "d_tongue_spots", 8},
              {"mouthwash", "d_bad_breath", "d_bad_breath", 20}};
  ASSERT_TRUE(open_room());
  for (const auto& row : rows) {
    SCOPED_TRACE(row.tool);
    only({{row.slot, row.attachment}});
    ASSERT_EQ(game->remaining(), 1);
    const auto& list = game->targets.begin()->second;
    ASSERT_EQ(list.size(), 1u);
    const sd::Target tg = list[0];
    auto img = game->character->skeleton->image(row.slot);
    ASSERT_TRUE(img);
    // A scraped stain stretches; anything else that cleans fades.
    float stretch = 0;  // as the skeleton first poses it
    auto target = [&] { return point_of(row.slot, tg.x_offset, tg.y_offset); };
    auto cleaned = [&] { return img->alpha < 1 || img->yScale != stretch || game->remaining() == 0; };
    // Down and up by a point at `off` from the target, followed as the head
    // sways: the way a stain is scraped and a tooth rubbed.
    auto rub = [&](std::int64_t f, Vec2 off) {
      auto t = game->tool(row.tool);
      for (int i = 0; i < 12; ++i) {
        const Vec2 c = target(), ap = t->action_point();
        last_finger_.x += c.x + off.x - ap.x;
        last_finger_.y += c.y + off.y + (i % 2 ? 0.0f : 1.0f) - ap.y;
        platform::input::touch("moved", last_finger_.x, last_finger_.y, f, h->loop().now_ms());
        h->frames(1);
      }
    };
    const float miss = tg.tolerance + 3;
    for (int k = 0; k < 8; ++k) {
      const float a = static_cast<float>(k) * 3.14159265f / 4;
      const Vec2 off{miss * std::cos(a), miss * std::sin(a) - (std::sin(a) < -0.1f ? 1.0f : 0.0f)};
      // Taken up far out on that side (the mouth opens meanwhile), then brought in.
      const Vec2 t = target();
      auto f = hold(row.tool, {t.x + 3 * off.x, t.y + 3 * off.y});
      if (k == 0) {
        stretch = img->yScale;
        const auto ap = game->tool(row.tool)->action_point();
        EXPECT_GT(test_support::drawn_alpha(*game->tool(row.tool), ap, 4), 0.5f)
            << "the action point (" << ap.x - last_finger_.x << ", " << ap.y - last_finger_.y << ") from the finger is not on the tool as drawn";
      }
      rub(f, off);
      EXPECT_FALSE(cleaned()) << "cleaned " << miss << " from its target at " << k * 45 << " degrees";
      release(f);
      h->advance(2000);
    }
    // Below the target: a stain gives way only to a pick scraping down from under its middle.
    const Vec2 off{row.reach * 0.7f, row.reach * 0.7f};
    const Vec2 t = target();
    auto f = hold(row.tool, {t.x + off.x, t.y + off.y});
    rub(f, off);
    EXPECT_TRUE(cleaned()) << "not cleaning " << row.reach << " from its target";
    release(f);
    h->advance(2000);
  }
}

// Held still and let go where it rests, the tongue scratcher has no way to
// travel: it must still lie turned on the counter as it did before.
TEST_F(DentistTest, TheScratcherHeldStillAndLetGoLiesBackOnTheCounter) {
  ASSERT_TRUE(open_room());
  auto t = game->tool("tounge_scratcher");
  ASSERT_TRUE(t);
  auto g = (*t->groups)["tool"];
  ASSERT_NEAR(g->rotation, -70, 0.01);
  // How long it is held, and how far it is then moved (a step shorter than a frame's travel).
  for (auto [hold_ms, dx] : {std::pair{0.0, 0.0f}, {300.0, 0.0f}, {300.0, 2.0f}}) {
    const auto c = t->parent()->local_to_content(t->x, t->y);
    const std::int64_t f = ++finger;
    platform::input::touch("began", c.x, c.y, f, h->loop().now_ms());
    h->advance(hold_ms);
    h->frames(1);
    if (dx != 0) {
      platform::input::touch("moved", c.x + dx, c.y, f, h->loop().now_ms());
      h->frames(1);
    }
    platform::input::touch("ended", c.x + dx, c.y, f, h->loop().now_ms());
    h->advance(2000);
    EXPECT_FALSE(t->parking()) << hold_ms;
    EXPECT_NEAR(g->rotation, -70, 0.01) << "held " << hold_ms << " ms";
    EXPECT_NEAR(g->x, 0, 0.01) << hold_ms;
    EXPECT_NEAR(g->y, 0, 0.01) << hold_ms;
  }
}

// Taken by its far end, the scratcher's shadows slide out under the finger;
// back home they must lie under the scratcher again, whether the slide was
// cut short by a quick release or had long ended.
TEST_F(DentistTest, TheScratchersShadowsLieUnderItAgainAfterItIsParked) {
  ASSERT_TRUE(open_room());
  auto t = game->tool("tounge_scratcher");
  ASSERT_TRUE(t);
  auto layer = (*t->layers)["shadow"];
  for (double hold_ms : {50.0, 400.0}) {
    const auto c = t->parent()->local_to_content(t->x + 30, t->y - 5);
    const std::int64_t f = ++finger;
    platform::input::touch("began", c.x, c.y, f, h->loop().now_ms());
    h->advance(hold_ms);
    if (hold_ms > 150) {
      EXPECT_GT(std::fabs(layer->x), 10) << "the slide has run";
    }
    platform::input::touch("moved", c.x - 80, c.y - 60, f, h->loop().now_ms());
    h->frames(1);
    platform::input::touch("ended", c.x - 80, c.y - 60, f, h->loop().now_ms());
    h->advance(3000);
    EXPECT_FALSE(t->parking()) << hold_ms;
    EXPECT_NEAR(layer->x, 0, 0.01) << "held " << hold_ms << " ms";
    EXPECT_NEAR(layer->xScale, 1, 0.01) << hold_ms;
    for (const char* k : {"shadow_1", "shadow_2"}) {
      EXPECT_NEAR((*t->items)[k]->alpha, 1, 0.01) << k;
      EXPECT_NEAR((*t->items)[k]->xScale, 1, 0.01) << k;
    }
  }
}
