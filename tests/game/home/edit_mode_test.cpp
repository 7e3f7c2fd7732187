/*
 * Checks furniture editing at two levels. The first group of tests drives a bare room: edit()
 * enters and leaves the mode, edit_step() shows another variant, and room_callback() confirms or
 * takes back what is shown. The second group loads a real scene and goes through the HUD, whose
 * shop button puts up one edit stick per slot, with arrows and a price button. Both groups watch
 * selected_id on the furniture, which changes while browsing, against the saved room data, which
 * changes only on a confirmed choice. Simulated time has to be stepped after a press before its
 * result is read.
 */
#include <gtest/gtest.h>
#include <cmath>

#include "game/home/interface/edit_sticks.hpp"
#include "game/home/interface/interface_module.hpp"
#include "game/home/rooms/home_room.hpp"
#include "game/state/stats_callbacks.hpp"
#include "tests/game/home/room_fixture.hpp"

namespace hli = home_lib_interface;

// Works on a room with no HUD around it, so price_params on the room stands in for what the price
// button would be told.
class EditModeTest : public RoomTest {
 protected:
  inv::RoomPtr room;
  void SetUp() override {
    RoomTest::SetUp();
    room = make_room("bedroom");
    // The confirm test below counts these events in heard, so recording starts before any test
    // body runs.
    record("post_install_event");
  }
  // Puts a piece straight into the room's items under its slot key. The definition gets another
  // name, "test_" plus the key, and that name is the one used for owned items and save_name, so a
  // mix-up of the two shows.
  std::shared_ptr<inv::Furniture> slot(const std::string& key, Json def, Json id = 1) {
    inv::FurnitureParams p;
    p.def_name = "test_" + key;
    p.def = std::move(def);
    p.id = id;
    p.group = room->layer("middle").get();
    auto f = inv::new_furniture(p);
    // The tests compare selected_id with the starting variant, so it is set to match the id given
    // here.
    f->selected_id = id;
    (*room->items)[key] = f;
    return f;
  }
  // Variant ids count from 1 while the array counts from 0: variants(3) gives ids 1, 2 and 3 at
  // prices 0, 10 and 20, and index 1 is variant 2.
  static Json variants(int n) {
    Json d = Json::array();
    for (int i = 0; i < n; ++i) d.push_back({{"image", "v" + std::to_string(i + 1) + ".png"}, {"price", 10 * i}});
    return d;
  }
};

// Each row starts from variant 1 and takes one step, then checks the variant reached, the price
// parameters and the way back.
TEST_F(EditModeTest, ArrowsSkipExcludedVariantsAndSwitchedOffPacksNotOwned) {
  struct Case {
    const char* what;
    Json def;
    int step;
    bool own_pack_variant;
    int expected;
  };
  Json excluded = variants(3);
  // Indexes 1 and 2 are variants 2 and 3, which leaves variant 1 as the only one this bedroom may
  // show.
  excluded[1]["exclude_rooms"] = {{"bedroom", true}};
  excluded[2]["exclude_rooms"] = {{"bedroom", true}};
  Json packed = variants(3);
  // Only variant 2 belongs to the pack, so a step from 1 lands on 3 when it is skipped and on 2
  // when it is owned.
  packed[1]["pack"] = "halloween";
  Json elsewhere = variants(3);
  elsewhere[1]["exclude_rooms"] = {{"kitchen", true}};
  const Case cases[] = {
      {"one variant", variants(1), 1, false, 1},
      {"all others excluded here", excluded, 1, false, 1},
      {"all others excluded, backwards", excluded, -1, false, 1},
      {"excluded in another room only", elsewhere, 1, false, 2},
      {"a pack off, not owned", packed, 1, false, 3},
      {"a pack off, owned", packed, 1, true, 2},
      {"backwards wraps to the last", variants(4), -1, false, 4},
  };
  for (const auto& c : cases) {
    auto f = slot("carpet", c.def);
    // Ownership is not undone between rows. That does no harm because the row that expects the
    // pack variant to be skipped runs earlier, and the last row has no pack.
    if (c.own_pack_variant) lib_stats::save_owned_item("furniture", "test_carpet", 2);
    // A step of 0 begins editing the slot without moving, which fixes the variant to return to.
    // The next call makes the move.
    room->edit_step("carpet", Json::object(), 0);
    room->edit_step("carpet", Json::object(), c.step);
    EXPECT_EQ(f->selected_id, c.expected) << c.what;
    EXPECT_EQ(room->price_params["id"], c.expected) << c.what << ": the price button is still told";
    // The id follows the arrows while curr_id stays at the variant the slot had when editing
    // began.
    EXPECT_EQ(room->price_params["curr_id"], 1) << c.what;
    room->room_callback(false);
    EXPECT_EQ(f->selected_id, 1) << c.what << ": reverted";
    // Every row reuses the key "carpet", so the piece goes before the next one is placed.
    room->destroy_item("carpet");
  }
}

TEST_F(EditModeTest, ASecondStickRevertsTheFirstAndAConfirmedChoiceIsKept) {
  // Starting at 2 rather than 1 tells a true return to the earlier variant apart from a reset to
  // the first one.
  auto carpet = slot("carpet", variants(4), 2);
  auto bed = slot("bed", variants(4));
  room->edit(true, Json::object());
  room->edit_step("carpet", Json::object(), 0);
  room->edit_step("carpet", Json::object(), 1);
  room->edit_step("carpet", Json::object(), 1);
  EXPECT_EQ(carpet->selected_id, 4);
  // Beginning on the bed ends the carpet's unconfirmed editing: it went 2, 3, 4 and is back at 2.
  room->edit_step("bed", Json::object(), 0);
  EXPECT_EQ(carpet->selected_id, 2) << "back to what it showed when its editing began";
  // The second argument maps variant ids to marks. Two steps take the bed from 1 to 3, the marked
  // one, so is_marked ends up true.
  room->edit_step("bed", {{"3", true}}, 1);
  room->edit_step("bed", {{"3", true}}, 1);
  EXPECT_TRUE(room->price_params["is_marked"].get<bool>());
  EXPECT_EQ(room->price_params["save_name"], "test_bed");
  room->room_callback(true);
  // Confirming writes the variant under the slot key "bed", not under the definition name that
  // save_name carries.
  EXPECT_EQ(lib_stats::get_room_data("bedroom", "bed"), 3);
  EXPECT_EQ(game("furniture_changed"), 1);
  ASSERT_EQ(heard["post_install_event"].size(), 1u);
  EXPECT_EQ(heard["post_install_event"][0]["id"], "furniture");
  // Further arrows start from the confirmed variant.
  room->edit_step("bed", Json::object(), 1);
  // The step has moved on from 3, yet curr_id reports 3, so the confirmed variant has become the
  // one to return to.
  EXPECT_EQ(room->price_params["curr_id"], 3);
  // Leaving edit mode with a variant shown but not confirmed takes it back.
  room->edit(false, Json::object());
  EXPECT_EQ(bed->selected_id, 3);
  EXPECT_TRUE(bed->enabled);
}

// A saved furniture change makes the pet react once edit mode ends; which action is sent depends
// on where the pet is and whether shop mode is on.
TEST_F(EditModeTest, WhatHappensAfterEditModeEnds) {
  struct Case {
    const char* what;
    Json in_bed, sleeping;
    bool shop;
    const char* action;  // "" none
  };
  const Case cases[] = {
      {"in bed, awake", 1, 0, false, "change_furniture_bed"},
      {"in bed, asleep", 1, 1, false, ""},
      {"on the floor", nullptr, nullptr, false, "change_furniture"},
      {"shop mode 100 ms later", nullptr, nullptr, true, ""},
  };
  bool bed_action = false;
  // The bed reaction carries a callback that has to end up in this hook; the flag shows that it
  // did.
  room->select_bed_action = [&] { bed_action = true; };
  for (const auto& c : cases) {
    // The rows share heard, and an action left from an earlier row would be taken for this row's
    // result.
    heard["stats_update"].clear();
    lib_stats::set_game_data("in_bed", c.in_bed);
    lib_stats::set_game_data("cat_sleeping", c.sleeping);
    // Leaving edit mode clears this flag, so each row has to set it again to get a reaction at
    // all.
    lib_stats::set_game_data("furniture_changed", 1);
    room->edit(false, Json::object());
    EXPECT_TRUE(game("furniture_changed").is_null()) << c.what << ": cleared all the same";
    // Shop mode goes on only after edit(false) has returned, so the last row passes only if the
    // flag is read when the delay of about 100 ms runs out.
    hli::flags().shop_mode = c.shop;
    frame_step(120);
    hli::flags().shop_mode = false;
    // Stays empty when no reaction came, which is what the sleeping and shop rows expect.
    std::string got;
    for (auto& e : heard["stats_update"])
      if (e.value("action", "").rfind("change_furniture", 0) == 0) got = e["action"];
    EXPECT_EQ(got, c.action) << c.what;
    if (got == "change_furniture_bed") {
      // The callback is run by hand, in place of the animation that would otherwise trigger it.
      for (auto& e : heard["stats_update"])
        if (e.value("action", "") == got) stats_callbacks::run(e["anim_callback"]);
      EXPECT_TRUE(bed_action);
    }
  }
  // No change saved: no reaction.
  heard["stats_update"].clear();
  // The last row already cleared furniture_changed, so this exit has nothing to react to.
  room->edit(false, Json::object());
  frame_step(120);
  EXPECT_TRUE(heard_actions().empty());
}

TEST_F(EditModeTest, EditModeHidesTheRoomsExtrasAndSendsTheRatOff) {
  room->add_trash(2);
  // A rat has to be out already for the test to see it being sent off.
  room->rat_run({{"spawn_x", 200}, {"direction", 1}, {"run_out", true}});
  // The callback does nothing; the timer is there only so that its removal by edit(true) can be
  // seen.
  room->add_timer("rat_run", 5000, [](platform::anim::TimerEvent&) {});
  room->edit(true, Json::object());
  EXPECT_FALSE(room->layer("trash")->isVisible);
  EXPECT_FALSE(room->layer("goodies")->isVisible);
  EXPECT_FALSE(room->layer("darkness")->isVisible);
  EXPECT_DOUBLE_EQ(room->rat()->speed, 700);
  EXPECT_FALSE(room->rat()->enabled);
  EXPECT_FALSE(room->timers->count("rat_run"));
  room->edit(false, Json::object());
  EXPECT_TRUE(room->layer("trash")->isVisible);
  EXPECT_TRUE(room->rat()->enabled);
}

TEST_F(EditModeTest, NewVariantMarksAtTheirLevel) {
  // bedroom_floor: variant 3 unlocks at level 5, 2 at 2, 4 at 8.
  EXPECT_EQ(hli::new_variant_ids("bedroom_floor", 5), (Json{{"3", true}}));
  // Level 4 gives nothing although variant 2 unlocked at level 2: a variant is marked at exactly
  // its own level, not at later ones.
  EXPECT_TRUE(hli::new_variant_ids("bedroom_floor", 4).empty());
  lib_stats::save_owned_item("furniture", "bedroom_floor", 3);
  EXPECT_TRUE(hli::new_variant_ids("bedroom_floor", 5).empty()) << "owned";
  EXPECT_TRUE(hli::new_variant_ids("no_such_catalog", 5).empty());
}

// Through the running HUD: the shop button's furniture mode in the bedroom.
class EditSticksTest : public RoomTest {
 protected:
  // The scenes opened below are looked up by name, so the rooms are registered before any
  // goto_scene.
  void SetUp() override {
    RoomTest::SetUp();
    home_rooms::register_rooms();
  }
  // The HUD and the scene are taken down before the base fixture, whose state they were built on.
  void TearDown() override {
    hli::destroy_interface();
    platform::scene::reset();
    RoomTest::TearDown();
  }
  // Finds the sticks among the HUD's items by their type. The list is a copy of shared pointers,
  // so a stick can still be inspected after the HUD has dropped it.
  std::vector<hli::EditButtonPtr> sticks() {
    std::vector<hli::EditButtonPtr> out;
    auto& hud = hli::module().main_interface;
    // Before a scene is open, or after the HUD is gone, the list is simply empty.
    if (hud && hud->items)
      for (auto& [k, v] : *hud->items)
        if (auto s = std::dynamic_pointer_cast<hli::EditButton>(v)) out.push_back(s);
    return out;
  }
  // Presses the stick's button directly, without a touch, and waits for the opening to finish.
  void press_stick(const hli::EditButtonPtr& s) {
    s->button_edit->press({{"name", "button_edit"}});
    frame_step(300);
  }
  // Opens `room` and its furniture mode through the HUD's shop button, its sticks popped in.
  void open_edit_mode(const char* room) {
    // A failed ASSERT here returns from this helper only, not from the test that called it, so the
    // tests check the HUD or the sticks again themselves.
    ASSERT_TRUE(platform::scene::goto_scene(room));
    frame_step(300);
    ASSERT_TRUE(hli::module().main_interface);
    hli::module().main_interface->button_handler({{"target", {{"name", "button_buy"}}}});
    // Long enough for the sticks to finish popping in; the first test below expects their scale to
    // be 1 by then.
    frame_step(1600);
  }
};

TEST_F(EditSticksTest, TheShopButtonPutsAStickAtEverySlotAndOneOpensAtATime) {
  // The level is set before edit mode opens because the sticks get their new_ids when they are
  // made.
  stats()["level"] = 5;
  open_edit_mode("home_bedroom");
  auto& hud = hli::module().main_interface;
  ASSERT_TRUE(hud);
  EXPECT_TRUE(hli::flags().edit_mode);
  auto all = sticks();
  ASSERT_GE(all.size(), 3u);
  bool floor_is_new = false;
  for (auto& s : all) {
    EXPECT_FLOAT_EQ(s->xScale, 1) << "popped in";
    if (s->options.item == "floor") floor_is_new = !s->button_edit->fields["new_ids"].empty();
  }
  EXPECT_TRUE(floor_is_new) << "a floor unlocks at level 5";
  press_stick(all[0]);
  EXPECT_TRUE(all[0]->expanded);
  EXPECT_TRUE(all[0]->items->count("arrow_r"));
  press_stick(all[1]);
  EXPECT_FALSE(all[0]->expanded) << "the first closes";
  EXPECT_TRUE(all[1]->expanded);
  // An arrow steps the slot's variant.
  auto* sc = dynamic_cast<home_rooms::RoomScene*>(platform::scene::current());
  ASSERT_TRUE(sc);
  // The stick's item name is the slot key in the room, which links a stick to the furniture it
  // changes.
  auto obj = std::dynamic_pointer_cast<inv::FurnitureObject>(sc->room->item(all[1]->options.item));
  ASSERT_TRUE(obj);
  const Json before = obj->selected_id;
  auto arrow = (*all[1]->items)["arrow_r"];
  // The arrow's x and y are relative to its parent, while a tap needs content coordinates.
  auto c = arrow->parent()->local_to_content(arrow->x, arrow->y);
  tap(c.x, c.y);
  frame_step(300);
  EXPECT_NE(obj->selected_id, before);
  // Ending edit mode removes the sticks and the unconfirmed variant.
  hud->end_edit_mode();
  frame_step(50);
  EXPECT_TRUE(sticks().empty());
  // Nothing was bought, so the variant shown by the arrow is given up when the mode ends.
  EXPECT_EQ(obj->selected_id, before);
}

// The bathroom floor stepped to variant 2 (75 coins): too few coins change nothing, enough buy and keep it.
TEST_F(EditSticksTest, BuyingAFloorVariantWithTooFewAndEnoughCoins) {
  stats()["level"] = 5;
  open_edit_mode("home_bathroom");
  auto& hud = hli::module().main_interface;
  ASSERT_TRUE(hud);
  hli::EditButtonPtr floor;
  for (auto& s : sticks())
    if (s->options.item == "floor") floor = s;
  ASSERT_TRUE(floor);
  press_stick(floor);
  ASSERT_TRUE(floor->price_button);
  EXPECT_EQ(hud->item("price_button"), floor->price_button) << "the open stick's price button is the HUD's";
  auto arrow = (*floor->items)["arrow_r"];
  auto c = arrow->parent()->local_to_content(arrow->x, arrow->y);
  tap(c.x, c.y);
  frame_step(300);
  auto* sc = dynamic_cast<home_rooms::RoomScene*>(platform::scene::current());
  auto obj = std::dynamic_pointer_cast<inv::FurnitureObject>(sc->room->item("floor"));
  // Both purchases below rely on variant 2 being the one shown, so the test stops here otherwise.
  ASSERT_EQ(obj->selected_id, 2);
  // 50 is less than the price of 75, so this first attempt has to fail.
  stats()["coins"] = 50;
  hud->button_handler({{"target", {{"name", "buy_item_button"}}}});
  frame_step(300);
  EXPECT_EQ(stats()["coins"], 50) << "too few: nothing bought";
  EXPECT_NE(lib_stats::get_room_data("bathroom", "floor"), 2);
  EXPECT_TRUE(hud->item("popup_dialog")) << "the buy-more dialog";
  // The dialog from the failed attempt is closed before buying again.
  hud->destroy_popup();
  stats()["coins"] = 100;
  hud->button_handler({{"target", {{"name", "buy_item_button"}}}});
  frame_step(300);
  // 100 minus 75 leaves 25, so the price was taken once.
  EXPECT_EQ(stats()["coins"], 25);
  EXPECT_EQ(lib_stats::get_room_data("bathroom", "floor"), 2);
  // Leaving edit mode keeps it, and the bar's price button goes with the stick.
  hud->end_edit_mode();
  frame_step(100);
  EXPECT_EQ(obj->selected_id, 2);
  EXPECT_FALSE(hud->item("price_button"));
}

// A stick destroyed while open, one by one rather than by the end of edit
// mode, must not leave its dead price button as the HUD's.
TEST_F(EditSticksTest, AnOpenStickDestroyedOnItsOwnUnlinksItsPriceButton) {
  open_edit_mode("home_bedroom");
  auto& hud = hli::module().main_interface;
  ASSERT_TRUE(hud);
  auto all = sticks();
  ASSERT_GE(all.size(), 2u);
  press_stick(all[0]);
  press_stick(all[1]);
  ASSERT_TRUE(all[1]->price_button);
  ASSERT_EQ(hud->item("price_button"), all[1]->price_button);
  // The first stick closed when the second opened, so the HUD's price button now belongs to the
  // second. Removing the first must not clear it.
  hud->destroy_item("button_edit_" + all[0]->options.item);
  EXPECT_EQ(hud->item("price_button"), all[1]->price_button) << "a closed stick leaves the link alone";
  hud->destroy_item("button_edit_" + all[1]->options.item);
  EXPECT_FALSE(hud->item("price_button"));
  hud->end_edit_mode();
  frame_step(50);
}

// An arrow steps only for a finger lifted on it: one that slides off, or a
// touch the system cancels, leaves the variant as it was.
TEST_F(EditSticksTest, AnArrowStepsOnlyForATouchEndedOnIt) {
  open_edit_mode("home_bathroom");
  hli::EditButtonPtr floor;
  for (auto& s : sticks())
    if (s->options.item == "floor") floor = s;
  ASSERT_TRUE(floor);
  press_stick(floor);
  auto* sc = dynamic_cast<home_rooms::RoomScene*>(platform::scene::current());
  ASSERT_TRUE(sc);
  auto obj = std::dynamic_pointer_cast<inv::FurnitureObject>(sc->room->item("floor"));
  ASSERT_TRUE(obj);
  auto arrow = (*floor->items)["arrow_r"];
  const auto c = arrow->parent()->local_to_content(arrow->x, arrow->y);
  // The phase that ends the touch, how far the finger has slid from the arrow by then, and whether
  // the variant should change.
  struct Case {
    const char* end;
    float away;
    bool steps;
  } cases[] = {{"ended", 0, true}, {"ended", 60, false}, {"cancelled", 0, false}};
  for (const Case& k : cases) {
    // Read again for each row, because the first row does change the variant.
    const Json before = obj->selected_id;
    touch("began", c.x, c.y);
    if (k.away) touch("moved", c.x, c.y + k.away);
    touch(k.end, c.x, c.y + k.away);
    // The next row counts as a new finger rather than more of the same touch.
    ++finger;
    frame_step(300);
    EXPECT_EQ(obj->selected_id != before, k.steps) << k.end << " " << k.away << " px from the arrow";
  }
  hli::module().main_interface->end_edit_mode();
  frame_step(50);
}

// The bed, the toy and the toy shelf are built by the bedroom itself rather
// than from its slot list; they get sticks like every other slot, and the
// toy's stands by the toy, which edit mode has already sent home from the bed.
TEST_F(EditSticksTest, EveryBedroomSlotHasAStickAndTheToysStandsByTheToy) {
  // Set before the scene is built, so that the toy starts in the bed and edit mode has something
  // to send home.
  lib_stats::set_game_data("bedroom_toy_in_bed", 1);
  open_edit_mode("home_bedroom");
  std::map<std::string, hli::EditButtonPtr> by_slot;
  for (auto& s : sticks()) by_slot[s->options.item] = s;
  for (const char* slot : {"lamp_drawer", "window", "curtain", "bed", "drawer", "wardrobe", "carpet", "painting", "floor",
                           "wall", "toy", "blanket", "toy_shelf"})
    EXPECT_TRUE(by_slot.count(slot)) << "no stick for " << slot;
  auto* sc = dynamic_cast<home_rooms::RoomScene*>(platform::scene::current());
  // Indexing the map with a missing key would insert an empty pointer, so the toy's stick is
  // checked for first.
  ASSERT_TRUE(sc && by_slot.count("toy"));
  auto toy = sc->room->item("toy");
  ASSERT_EQ(toy->parent(), sc->room->layer("middle").get()) << "home on its drawer";
  // Toy and stick may have different parents, so both positions are turned into content
  // coordinates before they are compared.
  const auto t = toy->parent()->local_to_content(toy->x, toy->y);
  const auto& st = by_slot["toy"];
  const auto at = st->parent()->local_to_content(st->x, st->y);
  EXPECT_LT(std::abs(at.x - t.x), 40) << "beside the toy on its drawer, not where it lay in the bed";
  EXPECT_LT(std::abs(at.y - t.y), 40);
}
