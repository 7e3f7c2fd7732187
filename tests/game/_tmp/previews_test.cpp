// The preview exporter on stand-in scenes: the room pictures' size, a scene
// that never shows, and the town strips turning the map round.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

#include "game/_tmp/lib_developer_functions.hpp"
#include "game/services/launch_links.hpp"
#include "game/state/lib_stats.hpp"
#include "game/town/town_world.hpp"
#include "platform/display/shapes.hpp"
#include "platform/display/stage.hpp"
#include "platform/fs/fs.hpp"
#include "platform/log/log.hpp"
#include "platform/scene/scene.hpp"
#include "tests/support/harness.hpp"
#include "tests/support/temp_home.hpp"

namespace {

namespace dev = lib_developer_functions;
namespace pd = platform::display;
namespace ps = platform::scene;
using Json = nlohmann::json;

// Stands in for a scene's game handle. A stub scene puts its game object into obj and view() hands
// it out. has_world() goes by the object's actual type, so a room's plain node answers no and the
// town's World answers yes, and both stub scenes can share this class.
class StubHandle : public launch_links::GameHandle {
 public:
  pd::NodePtr obj;
  pd::NodePtr item(const std::string&) override { return nullptr; }
  pd::NodePtr view() override { return obj; }
  bool has_world() const override { return std::dynamic_pointer_cast<home_zorarerar::World>(obj) != nullptr; }
};

// A room whose game object is one rectangle `w` wide and 500 high, its left edge at -100.
class StubRoom : public ps::Scene, public launch_links::HasGameHandle {
 public:
  explicit StubRoom(float w) : w_(w) {}
  void create(const Json&) override {
    handle_.obj = std::make_shared<pd::Node>();
    view->insert(handle_.obj);
    // The rectangle is placed by its centre: for w = 700 that is x = 250, so it spans -100 to 600.
    // The odd left edge shows whether the exporter moves the object into place, and the height of
    // 500 whether it cuts at 360.
    pd::new_rect(handle_.obj.get(), w_ / 2 - 100, 250, w_, 500);
  }
  launch_links::GameHandle* get_game_handle() override { return &handle_; }

 private:
  float w_;
  StubHandle handle_;
};

// The town's parts the strips use: the sky layers and the world with its land image.
class StubTown : public ps::Scene, public launch_links::HasGameHandle {
 public:
  std::shared_ptr<home_zorarerar::World> world;
  // Draws the sky, then the world, then the darkness. Sky and darkness start exactly as wide as
  // the screen, so the strip test can tell that the exporter widened them. A world size of 360 is
  // what gives eight strips.
  void create(const Json&) override {
    const auto& m = pd::stage().metrics();
    pd::new_rect(view.get(), m.contentWidth / 2, m.contentHeight / 2, m.actualContentWidth, m.actualContentHeight)->name = "sky";
    world = home_zorarerar::World::create();
    world->world_size = 360;
    home_zorarerar::hold_in_town_clip(*view, world);
    // The world builds its land image; something drawn after it shows that the strips bring it to the front.
    pd::new_rect(world->layers["land"].get(), 0, 0, 10, 10)->name = "in_front";
    pd::new_rect(view.get(), m.contentWidth / 2, m.contentHeight / 2, m.actualContentWidth, m.actualContentHeight)->name = "darkness";
    handle_.obj = world;
  }
  void destroy() override {
    // The scene may be destroyed without ever having been created, and then there is no world.
    if (world) world->on_destroy();
  }
  launch_links::GameHandle* get_game_handle() override { return &handle_; }

 private:
  StubHandle handle_;
};

class Previews : public ::testing::Test {
 protected:
  std::unique_ptr<test_support::TempHome> home;
  std::unique_ptr<test_support::Harness> h;
  void SetUp() override {
    home = std::make_unique<test_support::TempHome>("previews");
    platform::log::set_echo(false);
    platform::log::clear();
    lib_stats::reset_for_tests();
    h = std::make_unique<test_support::Harness>(true);
  }
  // Reverse order of the set-up: exporter and scenes go while the harness still stands, and the
  // temporary home last, because the documents folder lies in it.
  void TearDown() override {
    dev::reset();
    ps::reset();
    h.reset();
    home.reset();
  }
  // Steps the harness clock by 500 ms and stops as soon as the exporter is done, so a generous
  // limit costs nothing. The limit is in stepped time: 60000 means at most 120 steps.
  void run_until_done(double limit_ms) {
    for (double t = 0; dev::running() && t < limit_ms; t += 500) h->advance(500);
    ASSERT_FALSE(dev::running()) << "still working after " << limit_ms << " ms";
  }
  // Width and height of a PNG of the documents folder (0, 0 when missing).
  std::pair<int, int> png_size(const std::string& name) {
    std::ifstream in(home->path() / "documents" / name, std::ios::binary);
    unsigned char b[24] = {};
    // A file shorter than 24 bytes gives 0, 0 just like a missing one.
    if (!in.read(reinterpret_cast<char*>(b), 24)) return {0, 0};
    // PNG numbers have their highest byte first: 0, 0, 2, 188 is 2 * 256 + 188 = 700.
    auto be = [&](int i) { return b[i] << 24 | b[i + 1] << 16 | b[i + 2] << 8 | b[i + 3]; };
    return {be(16), be(20)};
  }
};

TEST(PreviewStrips, TheMapIsTurnedEveryStepRoundTheWholeMap) {
  // 360 / 50 is 7.2, so an eighth strip is needed for the rest: 0, -50 and so on to -350. With 45
  // the division is exact and there is no ninth at -360, which would repeat the first. A step of 0
  // gives no strips instead of an endless list.
  const auto eight = dev::strip_turns(360, 50);
  ASSERT_EQ(eight.size(), 8u);
  EXPECT_EQ(eight.front(), 0);
  EXPECT_EQ(eight.back(), -350);
  EXPECT_EQ(dev::strip_turns(360, 45).size(), 8u);
  EXPECT_EQ(dev::strip_turns(360, 360).size(), 1u);
  EXPECT_TRUE(dev::strip_turns(360, 0).empty());
}

TEST_F(Previews, EachRoomIsPicturedWholeWideAndItsTop360PointsHighAndAMissingOneIsPassedBy) {
  for (const auto& name : dev::preview_scenes()) {
    // Left unregistered, so the exporter has to give up on it and carry on with the others.
    if (name == "home_art_room") continue;  // never shows
    // One room is wider than the rest, which shows that the picture's width follows the object and
    // is not fixed.
    const float w = name == "hospital_reception" ? 1500 : 700;
    // w is captured by value because the factory runs later, when this loop is over.
    ps::register_scene(name, [w] { return std::make_shared<StubRoom>(w); });
  }
  dev::export_previews();
  // The limit has to exceed the 30 s spent waiting for the missing room, plus the time for the
  // rooms that do show.
  run_until_done(60000);
  // Pictures are never smaller than one pixel a point. At a scale of 1.5 a 700 by 360 room would
  // give 1050 by 540.
  const float scale = std::max(1.0f, pd::stage().metrics().scale);
  EXPECT_EQ(png_size("home_kitchen.png"), std::make_pair(int(std::ceil(700 * scale)), int(std::ceil(360 * scale))));
  EXPECT_EQ(png_size("hospital_reception.png"),
            std::make_pair(int(std::ceil(1500 * scale)), int(std::ceil(360 * scale))));
  EXPECT_TRUE(platform::log::contains("Saving image scene_hairdresser"));
  EXPECT_TRUE(platform::log::contains("ERROR: home_art_room was not shown within 30 s; no picture of it"));
  EXPECT_EQ(png_size("home_art_room.png"), std::make_pair(0, 0));
  EXPECT_EQ(platform::fs::list("", platform::fs::Folder::Documents).size(), 7u);
  // The object's left edge stands at the container's left edge.
  auto box = h->find("preview_scene_hairdresser");
  ASSERT_TRUE(box);
  auto b = box->children()[0]->content_bounds();
  // The container is placed by its centre, so its edges lie half of 700 to the left and half of
  // 360 above.
  EXPECT_NEAR(b.xMin, box->x - 350, 0.01);
  EXPECT_NEAR(b.yMin, box->y - 180, 0.01);
}

TEST_F(Previews, TheTownStripsTurnTheWidenedMapRound) {
  ps::register_scene("home_livingroom", [] { return std::make_shared<StubRoom>(480); });
  std::shared_ptr<StubTown> town;
  // The factory keeps the scene it makes in the local, so that the test can look into the town
  // after the export. It stays null if the town was never entered.
  ps::register_scene(dev::kTownScene, [&town] { return town = std::make_shared<StubTown>(); });
  ps::goto_scene("home_livingroom");
  h->advance(200);
  dev::export_world_previews();
  run_until_done(30000);
  ASSERT_TRUE(town);
  EXPECT_EQ(ps::current_name(), dev::kTownScene);
  for (int k = 1; k <= 8; ++k)
    EXPECT_TRUE(platform::log::contains("Saving image world_" + std::to_string(k) + ".png")) << k;
  EXPECT_FALSE(platform::log::contains("Saving image world_9.png"));
  EXPECT_TRUE(platform::log::contains("World previews done (8)"));
  // -350 and 10 are the same direction on a circle of 360, and the world keeps its zero point
  // within that range.
  EXPECT_FLOAT_EQ(town->world->world_zero, 10) << "the last strip turned to 350 degrees";
  const float strip_w = pd::stage().metrics().actualContentWidth * 2.2f;
  const float scale = std::max(1.0f, pd::stage().metrics().scale);
  EXPECT_EQ(png_size("world_8.png").first, int(std::ceil(strip_w * scale)));
  EXPECT_FLOAT_EQ(h->find("sky")->width(), strip_w);
  EXPECT_FLOAT_EQ(h->find("darkness")->width(), strip_w);
  EXPECT_FLOAT_EQ(h->find("town_clip")->width(), strip_w) << "the town's own clip would cut the strip to the screen";
  // Two more land images either side on the circle, the real one in front.
  auto ground = h->find("ground");
  ASSERT_TRUE(ground && ground->parent());
  std::vector<float> turns;
  for (const auto& c : ground->parent()->children())
    if (c->name == "preview_land") {
      turns.push_back(c->rotation);
      // The group stands 848 points below the land image and its child 848 above the group, so
      // unturned it would cover the real land. Turning the group therefore swings the copy along
      // the circle instead of spinning it on the spot.
      EXPECT_FLOAT_EQ(c->y, ground->y - 140 + 988);
      EXPECT_FLOAT_EQ(c->children()[0]->y, -848);
    }
  ASSERT_EQ(turns.size(), 2u);
  EXPECT_NEAR(turns[0], 41.74, 0.01);
  EXPECT_NEAR(turns[1], -41.74, 0.01);
  // The last child is drawn in front. The stub added a rectangle after the land, so the land is
  // last only if the exporter moved it there.
  EXPECT_EQ(ground->parent()->children().back(), ground);
  auto box = h->find("world_previews");
  ASSERT_TRUE(box);
  EXPECT_FLOAT_EQ(box->width(), strip_w);
  EXPECT_TRUE(box->find("ground")) << "the town hangs in the strip's container";
}

}  // namespace
