// The remote promotion in the running game: fetched once the remote values
// are in, shown by the HUD in the next room it is built in, counted in the
// device record, and its linked image opens the link's room.
#include "game/core/globals.hpp"
#include "game/core/lib_cache.hpp"
#include "game/core/record.hpp"
#include "game/home/interface/interface_module.hpp"
#include "game/promotions/lib_promo.hpp"
#include "platform/net/net.hpp"
#include "platform/widget/push_button.hpp"
#include "startup_fixture.hpp"
#include "tests/support/crosspromo_server.hpp"

namespace {

namespace scene = platform::scene;

class PromoRoom : public StartupTest {
 protected:
  static constexpr const char* kData = "/promo/spring/promo_data.json";
  test_support::LoopbackServer server;

  void SetUp() override {
    StartupTest::SetUp();
    Json data = {{"event_name", "spring"},
                 {"texts", {{"title", {{"English", "Spring party"}}}, {"event_ends", {{"English", "Until %s"}}}}},
                 {"images",
                  {{"promo_image",
                    {{"image", "promo_image.png"},
                     {"width", 480},
                     {"height", 270},
                     {"params", {{"url", "pomsi://open?scene=kitchen"}}}}}}}};
    server.route(kData, test_support::Answer{200, data.dump()});
    // Held back until the first room is built, so the download can never win
    // the race with the start-up.
    server.hold(kData);
    server.route("/promo/spring/promo_image.png",
                 test_support::Answer{200, test_support::png_bytes(48, 27), "image/png"});
    overrides = {{"network_mode", "http://"},
                 {"promo_host", server.host()},
                 {"promo_params", {{"enabled", true}, {"promo_name", "spring"}, {"end_date", "31.12.2099"}}}};
  }
  // Starts the game in the saved room, then lets the promotion's data come.
  void start_then_release() {
    start_and_settle();
    server.release(kData);
    for (int i = 0; i < 20 && !lib_promo::check_show_promo({false, false, true}); ++i) {
      platform::net::pump_until_idle(50);
      h->advance(50);
    }
  }
  void arrive(const std::string& room) {
    scene::goto_scene(room);
    h->advance(600);
    ASSERT_EQ(scene::current_name(), room);
  }
  int shows() { return static_cast<int>(record::number(lib_promo::load_local_data(), "cnt", 0)); }
};

TEST_F(PromoRoom, TheLivingRoomShowsThePromotionOnceAndItsImageOpensTheLinkedRoom) {
  save_game({{"tutorial_mode", false}, {"room", "home_bedroom"}});
  start_then_release();
  ASSERT_TRUE(lib_promo::initialized());
  ASSERT_TRUE(lib_promo::check_show_promo({false, false, true})) << "the promotion is on the device";
  EXPECT_FALSE(lib_promo::promo_popup());

  arrive("home_livingroom");
  ASSERT_TRUE(lib_promo::promo_popup()) << "the HUD asked for the automatic show";
  EXPECT_EQ(shows(), 1) << "the show is counted on the device";
  EXPECT_TRUE(h->find("promo_image"));
  ASSERT_TRUE(h->tap("promo_image"));
  h->advance(800);
  EXPECT_FALSE(lib_promo::promo_popup());
  EXPECT_EQ(scene::current_name(), "home_kitchen") << "the link's room";

  arrive("home_livingroom");
  EXPECT_FALSE(lib_promo::promo_popup()) << "one automatic show per device";
  EXPECT_EQ(shows(), 1);
}

// The promotion and the level-up share the HUD's one popup slot: a room that
// shows the promotion keeps the level-up pending for the next room instead of
// opening both over each other.
TEST_F(PromoRoom, APromotionTakesTheRoomAndAPendingLevelUpWaitsForTheNext) {
  save_game({{"tutorial_mode", false}, {"room", "home_bedroom"}});
  start_then_release();
  ASSERT_TRUE(lib_promo::check_show_promo({false, false, true}));
  globals().session["show_new_level"] = true;
  arrive("home_livingroom");
  auto& hud = home_lib_interface::module().main_interface;
  ASSERT_TRUE(hud);
  ASSERT_TRUE(lib_promo::promo_popup());
  EXPECT_FALSE(hud->item("popup_dialog")) << "no level-up over the promotion";
  EXPECT_EQ(globals().session["show_new_level"], true) << "the level-up stays pending";

  lib_promo::destroy_promo_popup();
  arrive("home_kitchen");
  EXPECT_FALSE(lib_promo::promo_popup());
  auto level_up = hud->item("popup_dialog");
  ASSERT_TRUE(level_up) << "the next room shows the pending level-up";
  EXPECT_EQ(level_up->fields.value("dialog_type", ""), "level_up_reward");
}

TEST_F(PromoRoom, DuringTheTutorialTheRoomShowsNoPromotionButTheButtonDoes) {
  overrides["promo_params"]["ui_button"] = true;
  save_game({{"tutorial_mode", true}, {"room", "home_bedroom"}});
  start_then_release();
  arrive("home_livingroom");
  EXPECT_FALSE(lib_promo::promo_popup());
  EXPECT_EQ(shows(), 0);
  auto button = home_lib_interface::module().main_interface
                    ? home_lib_interface::module().main_interface->item("promo_button")
                    : nullptr;
  ASSERT_TRUE(button) << "the HUD offers the promotion button";
  // It stands under the world button.
  auto world = home_lib_interface::module().main_interface->item("button_world");
  ASSERT_TRUE(world);
  EXPECT_EQ(button->x, world->x);
  EXPECT_EQ(button->y, world->y + 33);
  auto push = std::dynamic_pointer_cast<platform::widget::PushButton>(button);
  ASSERT_TRUE(push);
  push->press(push->target());  // as a tap hands it over
  h->advance(50);
  EXPECT_TRUE(lib_promo::promo_popup());
  EXPECT_EQ(shows(), 0) << "shows on demand are not counted";
}

}  // namespace
