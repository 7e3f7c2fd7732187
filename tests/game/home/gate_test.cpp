#include <gtest/gtest.h>

#include "game/home/interface/gate.hpp"
#include "game/home/interface/interface_module.hpp"
#include "game/home/interface/popups.hpp"
#include "game/lib_ads/lib_ads.hpp"
#include "tests/game/home/room_fixture.hpp"
#include "tests/game/home/hud_fixture.hpp"

namespace hli = home_lib_interface;
namespace scene = platform::scene;

class GateTest : public RoomTest {
 protected:
  hli::DialogCallback pay;
  Json offer_args;
  int went = 0;
  void SetUp() override {
    RoomTest::SetUp();
    lib_ads::reset();
    scene::register_scene("home_kitchen", [] { return std::make_shared<PlainRoom>(); });
    hli::register_dialog("new_video_or_coins_dialog", [this](const hli::DialogArgs& a) {
      pay = a.callback;
      offer_args = a.args;
      return hli::new_stand_in_dialog("offer");
    });
    scene::goto_scene("home_kitchen");
    frame_step(50);
    globals().session["show_video"] = true;
  }
  void TearDown() override {
    // The registered dialog captures this fixture, so it is taken out before the fixture goes.
    hli::register_dialog("new_video_or_coins_dialog", nullptr);
    hli::destroy_interface();
    lib_ads::reset();
    RoomTest::TearDown();
  }
  void ask(bool skip = false, const std::string& kind = "", std::shared_ptr<lib_object::DisplayObject> owner = nullptr) {
    hli::check_can_play_minigame([this] { ++went; }, skip, kind, owner, "minigame");
  }
  // Answers the latest offer, so an ask() that really opened one must come first.
  void choose(const std::string& currency) { pay({{"target", {{"currency", currency}}}}); }
  void tired() { stats()["sleep"] = 10; }
  void sick() { lib_stats::set_game_data("sick", "fever", true); }
  // Each potion that takes effect is heard as a stats_update with this action; the comparison adds
  // 1 or 0.
  double applied_count() {
    double n = 0;
    for (auto& e : heard["stats_update"]) n += e.value("action", "") == "apply_potion_effects";
    return n;
  }
};

TEST_F(GateTest, WhichPotionAndWhoGoesAtOnce) {
  struct Case {
    const char* what;
    bool sick, tired, skip, hospital;
    const char* kind;
    int potion;
    const char* offer;
  };
  // Sickness comes before tiredness, so a pet with both is offered 52, not 50. A visit changes
  // only the name of the offer, while skip and hospital mode open the gate whatever the pet's
  // state.
  const Case cases[] = {
      {"healthy and rested", false, false, false, false, "", 0, ""},
      {"sick and tired", true, true, false, false, "", 52, "skip_heal"},
      {"tired", false, true, false, false, "", 50, "skip_sleep"},
      {"tired, a visit", false, true, false, false, "friend", 50, "friend_sleep"},
      {"sick, a visit", true, false, false, false, "friend", 52, "friend_heal"},
      {"skip_check", true, true, true, false, "", 0, ""},
      {"tired in the hospital", false, true, false, true, "", 0, ""},
  };
  for (const auto& c : cases) {
    went = 0;
    // Cleared so that an offer from the row before cannot pass for one of this row.
    offer_args = nullptr;
    lib_stats::set_game_data("sick", c.sick ? Json("fever") : Json(), true);
    stats()["sleep"] = c.tired ? 10 : 90;
    lib_stats::store().hospital_mode = c.hospital;
    EXPECT_EQ(hli::gate_potion(c.skip), c.potion) << c.what;
    ask(c.skip, c.kind);
    EXPECT_EQ(went, c.potion == 0 ? 1 : 0) << c.what;
    if (c.potion) {
      ASSERT_TRUE(offer_args.is_array()) << c.what;
      EXPECT_EQ(offer_args[1], c.offer) << c.what;
      EXPECT_EQ(offer_args[2], "heal_sleep_potion_video");
      EXPECT_EQ(offer_args[4]["potion_id"], c.potion);
    }
    lib_stats::store().hospital_mode = false;
  }
}

TEST_F(GateTest, AnOwnedPotionCoinsEqualToThePriceAndTooFewCoins) {
  tired();
  // Read before the extra potion is added, so coming back to this number means one was taken.
  const int own = lib_stats::get_food_qty(50);
  lib_stats::inc_food_qty(50, 1);
  ask();
  choose("potion_50");
  EXPECT_EQ(went, 1);
  EXPECT_EQ(lib_stats::get_food_qty(50), own) << "exactly one taken";
  EXPECT_EQ(game("cat_sleeping"), 0);
  EXPECT_TRUE(hli::module().prevent_levelup_popup.value_or(false));
  // Price and currency come from the offer itself, so the test holds when the potion's price
  // changes.
  const Json def = offer_args[4];
  const double price = def["price"].get<double>();
  const std::string cur = def.value("currency", "coins");
  stats()[cur] = price;
  // The potion has cured the pet; without this the gate would open at once and no offer would
  // come.
  tired();
  ask();
  choose(cur);
  EXPECT_EQ(went, 2);
  EXPECT_EQ(stats()[cur].get<double>(), 0) << "paying the whole balance works";
  stats()[cur] = price - 1;
  tired();
  ask();
  choose(cur);
  EXPECT_EQ(went, 2) << "too few: the pet stays";
  EXPECT_EQ(stats()[cur].get<double>(), price - 1);
  // One for the owned potion and one for the exact payment; the refused payment applies nothing.
  EXPECT_EQ(applied_count(), 2);
}

TEST_F(GateTest, TheVideoPathAndAnOwnerDestroyedMeanwhile) {
  sick();
  ask();
  lib_ads::test_switch::ready_video(true);
  choose("video");
  lib_ads::test_switch::end_video(true);
  // The result of the video is acted on in a later frame, not inside end_video.
  frame_step(50);
  EXPECT_EQ(went, 1);
  EXPECT_EQ(globals().session["shown_videos"], 1);
  // Skipped: nothing.
  sick();
  ask();
  lib_ads::test_switch::ready_video(true);
  choose("video");
  lib_ads::test_switch::end_video(false);
  frame_step(50);
  EXPECT_EQ(went, 1);
  // The owner (a menu, a game) is gone before the video ends: the result is dropped.
  sick();
  auto owner = lib_object::new_object();
  ask(false, "", owner);
  lib_ads::test_switch::ready_video(true);
  choose("video");
  owner->destroy();
  lib_ads::test_switch::end_video(true);
  frame_step(50);
  EXPECT_EQ(went, 1);
  // Still only the first video's cure: neither the skipped one nor the one without an owner added
  // to it.
  EXPECT_EQ(applied_count(), 1);
  // A screen that asked for a video after this one keeps its reward when the
  // older owner goes.
  sick();
  auto older = lib_object::new_object();
  ask(false, "", older);
  lib_ads::test_switch::ready_video(true);
  choose("video");
  int newer = 0;
  // This claim takes the place of the older request, so destroying the older owner must not
  // release it. It ends once the result is delivered.
  auto claim = hli::claim_video([&newer](const Json&) { ++newer; });
  older->destroy();
  EXPECT_TRUE(hli::holds_video(claim));
  lib_ads::test_switch::end_video(true);
  frame_step(50);
  EXPECT_EQ(newer, 1);
  EXPECT_EQ(went, 1);
  EXPECT_FALSE(hli::holds_video(claim));
  // No video ready: the watch-video dialog in its error state, nobody goes.
  lib_ads::test_switch::ready_video(false);
  // The pet is still sick, since the last video rewarded the newer claim and not the gate, so an
  // offer opens again.
  ask();
  choose("video");
  EXPECT_EQ(went, 1);
  EXPECT_TRUE(hli::module().main_interface->item("popup_dialog"));
}
