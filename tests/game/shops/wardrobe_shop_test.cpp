// The clothes shop over a room: where it opens, switching categories and
// paging, selecting and trying on, buying with coins or diamonds, wearing
// and taking off, sets and the remove-clothes button, the video offer paid
// by the ad stand-in, and the refreshes on resume and after a level-up.
#include <gtest/gtest.h>

#include <algorithm>

#include "game/promotions/promo_birthday.hpp"
#include "game/core/startup_globals.hpp"
#include "game/shops/shop_wardrobe.hpp"
#include "game/state/lib_stats.hpp"
#include "game/state/state_defs.hpp"
#include "platform/log/log.hpp"
#include "tests/game/shops/shops_fixture.hpp"

namespace {

Json worn_look(const char* key) { return lib_stats::get_character_data(key, true); }

}  // namespace

// Runs on the shipped wardrobe, so the ids, prices and levels in these tests are those of the real
// table and have to follow it when it changes.
class WardrobeShopTest : public Shops {
 protected:
  void SetUp() override {
    Shops::SetUp();
    // Collects these events in `heard`, where the buying test looks for its tasks.
    record("daily_challenge");
    lib_stats::set_stats_data("level", 3, true);
    // The pet starts undressed, so a 0 read later means that nothing was put on or that it came
    // off again.
    for (const char* k : {"hat", "clothes", "accessory", "tail", "skin_set"}) lib_stats::set_character_data(k, 0);
  }
  std::shared_ptr<shops::WardrobeShop> wardrobe() { return shop<shops::WardrobeShop>(); }
  // Waits 600 ms instead of the default, which is meant for the bag of the shelf shops.
  void open_wardrobe() { open_shop("clothes", "home_bedroom", 600); }
  platform::display::NodePtr node(const std::string& name) {
    auto s = wardrobe();
    // Looks before reading, because `[]` on a missing name would add an empty entry to the shop's
    // own items.
    return s && s->items->count(name) ? (*s->items)[name] : nullptr;
  }
  void category(const std::string& name) { tap_control(node("button_" + name)); }
  void page(const char* arrow) { tap_control(node(arrow)); }
  // The ids the three previews show.
  std::vector<Json> slots() {
    // Gives the previews from left to right, with null for one that has no item. Not the same as
    // `slot()`, which gives the open dialog.
    std::vector<Json> out;
    for (auto& b : wardrobe()->bodies) out.push_back(b->fields.value("item_index", Json()));
    return out;
  }
  // `slot` counts from 1, as the node names do, while `bodies` and `locks` count from 0:
  // `select(1)` goes with `locks[0]`.
  void select(int slot) {
    tap_control(node("body_group_" + std::to_string(slot)));
    frame_step(300);
  }
  void press_price() { tap_control(wardrobe()->price_button); }
  // Pages the active category until the item shows in the first slot.
  void bring_first(int id) {
    auto s = wardrobe();
    // `list` is that of the active category, so the right tab has to be open first. `current_item`
    // counts from 1: an item at index 6 is position 7.
    for (std::size_t i = 0; i < s->list.size(); ++i)
      if (s->list[i]["array_index"] == id) s->current_item[s->active_button] = static_cast<int>(i) + 1;
    s->create_wardrobe_menu(s->active_button, "", true);
    // An id that is not in the list leaves the carousel where it was and fails here. The assertion
    // ends only this helper, not the test that called it.
    ASSERT_EQ(slots()[0], id);
  }
};

TEST_F(WardrobeShopTest, OpensOnSetsOrWhereActiveWardrobeSays) {
  const struct {
    Json asked;
    const char* category;
    Json first;
    const char* line;  // the problem reported, "" none
  } cases[] = {
      {nullptr, "sets", 1, ""},
      {{{"wardrobe", "hats"}, {"item_id", 5}}, "hats", 5, ""},
      // The level-up dialog's eyelashes box: no category of the shop, an ordinary start on sets.
      {{{"wardrobe", "eyelashes"}, {"item_id", 2}}, "sets", 1, ""},
      {{{"wardrobe", "hats"}, {"item_id", "five"}}, "hats", 1, "names no item id"},
      {{{"wardrobe", "hats"}, {"item_id", 404}}, "hats", 1, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.asked.dump());
    platform::log::clear();
    // Has to be set before the shop opens, because opening reads the request and clears it.
    startup_globals().active_wardrobe = c.asked;
    open_wardrobe();
    ASSERT_TRUE(wardrobe());
    EXPECT_EQ(scene::overlay_name(), "shop_wardrobe");
    EXPECT_EQ(wardrobe()->active_button, c.category);
    EXPECT_TRUE(wardrobe()->buttons[c.category]->is_activated);
    EXPECT_EQ(slots()[0], c.first);
    // A requested item is only brought to the first slot; the player still has to tap it before it
    // counts as selected.
    EXPECT_FALSE(wardrobe()->active_index) << "shown, not selected";
    EXPECT_TRUE(startup_globals().active_wardrobe.is_null()) << "read once";
    if (*c.line) {
      // A request with a wrong type is reported. An unknown id or a category the shop lacks falls
      // back quietly, to the category's first item or to sets.
      EXPECT_TRUE(reported(c.line));
    } else {
      EXPECT_FALSE(reported("active_wardrobe")) << "nothing to report";
    }
    // The shop is closed in each turn, so the next request meets a fresh opening.
    close_shop();
    EXPECT_EQ(scene::overlay_name(), "");
  }
}

TEST_F(WardrobeShopTest, CategoriesPagingAndTheTouchesThatSelectNothing) {
  open_wardrobe();
  category("hats");
  EXPECT_EQ(wardrobe()->active_button, "hats");
  EXPECT_FALSE(wardrobe()->buttons["sets"]->is_activated);
  EXPECT_EQ(slots(), (std::vector<Json>{1, 2, 3}));
  page("arrow_right");
  EXPECT_EQ(slots(), (std::vector<Json>{4, 5, 6}));
  page("arrow_left");
  page("arrow_left");
  // The category has 13 hats: one page left from 4 is 1, and the next is 1 - 3 + 13 = 11.
  EXPECT_EQ(slots(), (std::vector<Json>{11, 12, 13}));
  // A touch 26 points beside a preview's centre does nothing.
  auto g = node("body_group_2");
  // Turns the preview's own origin into content coordinates, so the tap can be placed at a
  // measured distance from its centre.
  const auto c = g->local_to_content(0, 0);
  tap(c.x + 26, c.y);
  frame_step(100);
  EXPECT_FALSE(wardrobe()->active_index);
  select(2);
  // `active_index` holds the item's id, here hat 12 in the second slot, not the number of the
  // slot.
  EXPECT_EQ(wardrobe()->active_index, 12);
  ASSERT_TRUE(wardrobe()->price_button);
  EXPECT_TRUE(wardrobe()->price_button->isVisible);
  // The active category again: the saved look, no selection, the carousel stays.
  category("hats");
  EXPECT_TRUE(wardrobe()->buttons["hats"]->is_activated);
  EXPECT_FALSE(wardrobe()->active_index);
  EXPECT_FALSE(wardrobe()->price_button->isVisible);
  EXPECT_EQ(slots(), (std::vector<Json>{11, 12, 13}));
  // Another category starts at its own first position.
  category("clothes");
  EXPECT_EQ(slots(), (std::vector<Json>{1, 2, 3}));
  category("hats");
  EXPECT_EQ(slots(), (std::vector<Json>{11, 12, 13})) << "kept per category while open";
}

TEST_F(WardrobeShopTest, BuyWearTakeOffAndRefuse) {
  // Exactly the price of hat 3, so the purchase leaves 0 and the next hat cannot be paid for.
  set_purse(60, 0);
  open_wardrobe();
  category("hats");
  select(3);  // hat 3: 60 coins, level 2
  EXPECT_EQ(wardrobe()->price_button->state, "buy");
  EXPECT_EQ(wardrobe()->cat->skin_names().size() > 0, true);
  press_price();
  EXPECT_EQ(coins(), 0);
  EXPECT_TRUE(lib_stats::is_item_owned("wardrobe", "hats", 3));
  EXPECT_EQ(worn_look("hat"), 3);
  EXPECT_EQ(wardrobe()->price_button->state, "use");
  EXPECT_TRUE(wardrobe()->price_button->is_selected);
  // The pet's joy over the hat hands back to its looping idle.
  frame_step(5000);
  auto clip = wardrobe()->cat->state->getCurrent(0);
  ASSERT_TRUE(clip);
  EXPECT_EQ(clip->name(), "idle1");
  ASSERT_EQ(analytics("shopping_clothes").size(), 1u);
  // Buying also puts the hat on, so one press sends both the "buy" and the "change" task.
  std::vector<std::string> tasks;
  for (auto& e : heard["daily_challenge"]) tasks.push_back(e.value("task", ""));
  EXPECT_NE(std::find(tasks.begin(), tasks.end(), "hats_buy"), tasks.end());
  EXPECT_NE(std::find(tasks.begin(), tasks.end(), "hats_change"), tasks.end());
  // Off with the switch, on again.
  press_price();
  EXPECT_EQ(worn_look("hat"), 0);
  press_price();
  EXPECT_EQ(worn_look("hat"), 3);
  // Hat 4 costs 70: the buy-more dialog, nothing taken.
  page("arrow_right");
  select(1);
  press_price();
  EXPECT_EQ(popup_name(), "buy_more_dialog");
  EXPECT_EQ(coins(), 0);
  EXPECT_FALSE(lib_stats::is_item_owned("wardrobe", "hats", 4));
  // The refused purchase also leaves the hat worn before in place; trying on hat 4 has saved
  // nothing.
  EXPECT_EQ(worn_look("hat"), 3);
}

TEST_F(WardrobeShopTest, FurAndEyesStayOnAndANewFurResetsTheTint) {
  set_purse(100, 0);
  // A tint is saved first, so that its reset by the new fur can be seen. Furs of the category
  // "skins" are worn under "color".
  lib_stats::set_character_data("hue_slider_value", 0.5);
  open_wardrobe();
  category("skins");
  select(2);
  press_price();
  EXPECT_EQ(worn_look("color"), 2);
  EXPECT_EQ(worn_look("hue_slider_value"), 0);
  press_price();  // the switch cannot be turned off
  EXPECT_EQ(worn_look("color"), 2);
  EXPECT_TRUE(wardrobe()->price_button->is_selected);
}

TEST_F(WardrobeShopTest, ALockedHatForDiamondsKeepsTheBuyGuardUntilTheDialogCloses) {
  // No coins at all, so the purchase can only go through with diamonds.
  set_purse(0, 20);
  open_wardrobe();
  category("hats");
  bring_first(7);  // level 4
  select(1);
  // Hat 7 needs level 4 and the player has level 3, so the button offers the locked dialog and not
  // a purchase for coins.
  EXPECT_TRUE(wardrobe()->active_locked);
  EXPECT_EQ(wardrobe()->price_button->state, "locked");
  press_price();
  frame_step(400);
  // The guard stays up while the locked dialog is open, which keeps a second purchase from
  // starting; it falls once the dialog is paid and closed.
  EXPECT_TRUE(wardrobe()->purchase_in_progress);
  EXPECT_EQ(pay_locked_dialog(), 10);
  EXPECT_EQ(diamonds(), 10);
  EXPECT_TRUE(lib_stats::is_item_owned("wardrobe", "hats", 7));
  EXPECT_EQ(worn_look("hat"), 7);
  EXPECT_FALSE(wardrobe()->purchase_in_progress);
  ASSERT_EQ(analytics("shopping_clothes_diamonds").size(), 1u);
  EXPECT_EQ(analytics("shopping_clothes_diamonds")[0]["diamonds"], 10);
}

TEST_F(WardrobeShopTest, ASetDressesEverythingAndRemoveClothesUndressesIt) {
  set_purse(500, 0);
  // Set 3 has no glasses, so a worn pair shows whether the old outfit is cleared.
  lib_stats::set_character_data("glasses", 2);
  open_wardrobe();
  select(3);  // set 3: clothes 3 and hat 3, 250 coins at level 3
  EXPECT_EQ(wardrobe()->price_button->state, "buy");
  press_price();
  EXPECT_EQ(coins(), 250);
  EXPECT_EQ(worn_look("skin_set"), 3);
  EXPECT_EQ(worn_look("clothes"), 3);
  EXPECT_EQ(worn_look("hat"), 3);
  EXPECT_EQ(worn_look("glasses"), 0) << "what the set lacks comes off";
  EXPECT_TRUE(lib_stats::is_item_owned("wardrobe", "clothes", 3));
  EXPECT_TRUE(lib_stats::is_item_owned("wardrobe", "hats", 3));
  EXPECT_TRUE(node("remove_clothes_button")->isVisible);
  tap_control(node("remove_clothes_button"));
  for (const char* k : {"clothes", "hat", "skin_set"}) EXPECT_EQ(worn_look(k), 0) << k;
  EXPECT_FALSE(node("remove_clothes_button")->isVisible);
  // The selection goes together with the clothes, so the resume event below meets a shop with
  // nothing selected.
  EXPECT_FALSE(wardrobe()->active_index);
  // The refresh on resume does nothing without a selection.
  platform::input::bus().dispatch("system", {{"type", "applicationResume"}});
  EXPECT_FALSE(wardrobe()->active_index);
}

TEST_F(WardrobeShopTest, ASetOfOwnedPartsIsOwnedWithoutPaying) {
  set_purse(0, 0);
  lib_stats::save_owned_item("wardrobe", "clothes", 3);
  lib_stats::save_owned_item("wardrobe", "hats", 3);
  open_wardrobe();
  select(3);  // set 3: clothes 3 and hat 3, both owned
  // Nothing has been pressed and the purse is empty: selecting the set is enough for the shop to
  // see that both parts are owned and to record the set as owned.
  EXPECT_TRUE(lib_stats::is_item_owned("wardrobe", "sets", 3));
  EXPECT_EQ(wardrobe()->price_button->state, "use");
}

TEST_F(WardrobeShopTest, TheRefreshFollowsTheSelectedItemNotItsSlot) {
  open_wardrobe();
  category("hats");
  select(2);
  ASSERT_EQ(wardrobe()->active_index, 2);
  // Hat 5 now stands in the slot where hat 2 was selected, so a refresh that went by slot would
  // select the wrong item.
  page("arrow_right");
  platform::input::bus().dispatch("system", {{"type", "applicationResume"}});
  EXPECT_EQ(wardrobe()->active_index, 2) << "not hat 5 of the same slot";
  EXPECT_EQ(shops::rentable_item("hats"), 7);
  // The level is saved before the event goes out, so a refresh that reads the saved level already
  // finds 4.
  lib_stats::set_stats_data("level", 4, true);
  platform::input::bus().dispatch("level_changed", {{"level", 4}});
  EXPECT_EQ(wardrobe()->active_index, 2);
  EXPECT_EQ(wardrobe()->cat_level, 4);
  // At level 4 hats 7 and 8 no longer lie above the player, so hat 9 is the next one to offer.
  EXPECT_EQ(shops::rentable_item("hats"), 9) << "the offer moves to the new lowest locked hat";
}

TEST_F(WardrobeShopTest, ARentedHatComesFirstWithItsClockAndIsWornLikeAnOwnedOne) {
  // Rented before the shop opens, so the list is built with hat 8 already in front.
  lib_stats::save_rented_item("wardrobe", "hats", 8);
  open_wardrobe();
  category("hats");
  EXPECT_EQ(slots()[0], 8);
  ASSERT_TRUE(wardrobe()->locks[0]);
  EXPECT_EQ(wardrobe()->locks[0]->fields["file"], "images/interface/videos/ui_clock.png");
  select(1);
  EXPECT_EQ(wardrobe()->price_button->state, "use");
  EXPECT_TRUE(wardrobe()->price_button->countdown->isVisible);
  press_price();
  // Wearing needs the rent alone; the hat was never bought.
  EXPECT_EQ(worn_look("hat"), 8);
  // A rent that ends redraws the carousel from the same list.
  platform::input::bus().dispatch("rented_item_event");
  EXPECT_EQ(slots()[0], 8);
  // The selection survives the redraw and still names hat 8.
  EXPECT_EQ(wardrobe()->active_index, 8);
}

TEST_F(WardrobeShopTest, TheVideoOfferIsPaidByTheAdStandInAndMovesOn) {
  lib_ads::test_switch::ready_video(true);
  open_wardrobe();
  category("hats");
  // At level 3 the offer is hat 7 (level 4, before hat 8).
  EXPECT_EQ(shops::rentable_item("hats"), 7);
  bring_first(7);
  ASSERT_TRUE(wardrobe()->locks[0]);
  EXPECT_EQ(wardrobe()->locks[0]->fields["file"], "images/interface/videos/video_icon.png");
  select(1);
  auto video = wardrobe()->price_button->video_touch;
  ASSERT_TRUE(video);
  tap_control(video);
  EXPECT_EQ(lib_ads::state().playing_video, "clothes_video");
  // Ends the video as watched to the end, and only then is the hat given; the tap alone just
  // starts the ad.
  lib_ads::test_switch::end_video(true);
  frame_step(100);
  EXPECT_TRUE(lib_stats::is_item_owned("wardrobe", "hats", 7));
  EXPECT_EQ(worn_look("hat"), 7);
  ASSERT_EQ(analytics("rewarded_video_clothes").size(), 1u);
  EXPECT_EQ(analytics("rewarded_video_clothes")[0]["rewarded_video_reward_cloth"], "hats_7");
  EXPECT_EQ(globals().session["shown_videos"], 1);
  // Hat 7 is owned now and drops out, so the offer passes to hat 8 while hat 7 stays selected.
  EXPECT_EQ(shops::rentable_item("hats"), 8);
  EXPECT_EQ(wardrobe()->active_index, 7);
  EXPECT_EQ(wardrobe()->price_button->state, "use");
  // Closing drops the offers.
  close_shop();
  EXPECT_TRUE(lib_stats::store().rentable_items.is_null());
}

TEST_F(WardrobeShopTest, ClosingDuringTheVideoGrantsNothing) {
  lib_ads::test_switch::ready_video(true);
  open_wardrobe();
  category("hats");
  bring_first(7);
  select(1);
  tap_control(wardrobe()->price_button->video_touch);
  // The shop goes away while the ad is still playing, so the end of the video finds no shop to
  // give the hat.
  close_shop();
  lib_ads::test_switch::end_video(true);
  frame_step(100);
  EXPECT_FALSE(lib_stats::is_item_owned("wardrobe", "hats", 7));
  EXPECT_EQ(worn_look("hat"), 0);
  open_wardrobe();
  // The abandoned video must not leave anything behind that keeps the shop from opening.
  EXPECT_TRUE(wardrobe()) << "opens again";
}

TEST_F(WardrobeShopTest, TheBirthdayPromotionGreetsOncePerRunAndItsInfoButtonOpensItAgain) {
  // The promotion keeps its state outside the shop, so it is reset here and again at the end to
  // keep the tests apart.
  promotions::promo_birthday::reset();
  open_wardrobe();
  EXPECT_FALSE(wardrobe()->promo_button) << "off while the setting is absent";
  EXPECT_FALSE(promotions::promo_birthday::popup());
  close_shop();
  // The setting changes between two visits, because the button and the greeting are decided when
  // the shop opens.
  globals().mirtal_settings["promo_params"] = {{"birthday_enabled", true}, {"birthday_end_date", "05.03.2024"}};
  open_wardrobe();
  auto greeting = promotions::promo_birthday::popup();
  ASSERT_TRUE(greeting) << "the wardrobe greets with the birthday popup";
  auto button = wardrobe()->promo_button;
  ASSERT_TRUE(button);
  const hli::ScreenMetrics m = hli::screen();
  EXPECT_NEAR(button->x, m.R - 30, 1);
  EXPECT_NEAR(button->y, m.B - 30, 1);
  tap(m.CX - 100, m.B - 10);
  frame_step(50);
  EXPECT_FALSE(promotions::promo_birthday::popup()) << "a tap closes it";
  close_shop();
  open_wardrobe();
  // There was no reset since the first greeting, so this opening still counts as the same session.
  EXPECT_FALSE(promotions::promo_birthday::popup()) << "not again within the session delay";
  tap_control(wardrobe()->promo_button);
  ASSERT_TRUE(promotions::promo_birthday::popup()) << "the info button opens it";
  tap(m.CX, m.CY);
  frame_step(50);
  EXPECT_FALSE(promotions::promo_birthday::popup());
  promotions::promo_birthday::reset();
}

TEST_F(WardrobeShopTest, ADiscountedSetAboveTheLevelCostsDiamondsOfTheFullPrice) {
  // Works on a copy, which takes effect once it is installed below. Index 2 holds set 3.
  Json w = state_defs::table("items_def_wardrobe");
  w["sets"][2]["price"] = 130;
  w["sets"][2]["locked"] = 9;
  state_defs::set_table("items_def_wardrobe", w);
  globals().mirtal_settings["wardrobe_discounts"] = {{"sets", {{{"ids", {3}}, {"discount", 25}}}}};
  set_purse(500, 20);
  open_wardrobe();
  select(3);
  // 130 less 25 percent is 97.5, shown as 98 coins.
  EXPECT_EQ(wardrobe()->active_price, 98);
  EXPECT_EQ(wardrobe()->price_button->state, "locked");
  press_price();
  frame_step(400);
  auto dialog = slot();
  ASSERT_TRUE(dialog);
  auto tag = dialog->find("price_tag");
  ASSERT_TRUE(tag);
  // Taken from the full price: 130 / 10 is 13, while the discounted 98 would give 10.
  EXPECT_EQ(tag->fields.value("price", 0), 13) << "130 / 10, rounded up";
}

TEST_F(WardrobeShopTest, PreviewsFrameTheHeadTheTailOrTheWholePet) {
  // Whether the first preview draws the pet's head, body and tail.
  const struct {
    const char* category;
    int first;  // 0: the category's first item
    bool head, body, tail;
  } cases[] = {
      {"sets", 0, true, true, true},         {"clothes", 0, true, true, false}, {"bottom", 0, true, true, false},
      {"shoes", 0, true, true, false},       {"necklaces", 0, true, true, false}, {"accesories", 0, true, true, false},
      {"accesories", 8, false, false, true},  // a tail
      {"hats", 0, true, false, false},       {"glasses", 0, true, false, false}, {"earrings", 0, true, false, false},
      {"eyes", 0, true, false, false},       {"skins", 0, true, true, true},
  };
  open_wardrobe();
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.category) + " " + std::to_string(c.first));
    // The tab is tapped only when it is not open yet, since the shop starts on sets and the
    // accessories come twice in a row.
    if (wardrobe()->active_button != c.category) category(c.category);
    if (c.first) bring_first(c.first);
    // `image` gives null for a slot in which nothing is drawn, so the test can tell which parts a
    // preview leaves out.
    auto& skel = *wardrobe()->bodies[0]->skeleton;
    EXPECT_EQ(skel.image("head") != nullptr, c.head);
    EXPECT_EQ(skel.image("eyes") != nullptr, c.head);
    EXPECT_EQ(skel.image("body") != nullptr, c.body);
    EXPECT_EQ(skel.image("leg1") != nullptr, c.body);
    EXPECT_EQ(skel.image("tail") != nullptr, c.tail);
  }
  // What the item itself brings shows in every frame.
  category("hats");
  EXPECT_NE(wardrobe()->bodies[0]->skeleton->image("hat"), nullptr);
  category("accesories");
  bring_first(8);
  const auto costume = wardrobe()->bodies[0]->skeleton->findSlot("tail");
  ASSERT_TRUE(costume && costume->attachment);
  // A drawn tail alone would not tell whose it is; the colour of its attachment does.
  EXPECT_NE(costume->attachment->color.r, 1.0f) << "the item's own tail, not the pet's";
}

TEST_F(WardrobeShopTest, AStagePetTryingASetOnWearsItsHairColourUntilItIsLeft) {
  // High enough for set 7 to be sold for coins later in the test, not locked.
  lib_stats::set_stats_data("level", 7, true);
  lib_stats::set_character_data("hair", 1);
  lib_stats::set_character_data("hair_color_id", 2);
  // Colour ids count from 1 and the list from 0. The hex text is read as one number and shifted by
  // 16 bits to leave the red part: "ff8000" gives 255, so 1.0.
  const auto tint_of = [](int id) {
    const Json& c = lib_character::def_hair_colors()[static_cast<std::size_t>(id - 1)];
    const unsigned v = std::stoul(c["image"].get<std::string>(), nullptr, 16);
    return static_cast<float>(v >> 16) / 255.0f;
  };
  open_wardrobe();
  auto hair_red = [this] {
    // A frame has to run first for a new tint to reach the drawn hair. Without hair the result is
    // -1, which no tint can equal.
    frame_step(20);
    auto img = wardrobe()->cat->skeleton->image("hair");
    return img ? img->tint.r : -1.0f;
  };
  EXPECT_NEAR(hair_red(), tint_of(2), 0.01);
  bring_first(7);  // set 7: hair 2 in hair colour 3
  select(1);
  EXPECT_EQ(wardrobe()->cat->shown_hair_color(), 3);
  EXPECT_NEAR(hair_red(), tint_of(3), 0.01);
  EXPECT_EQ(worn_look("hair_color_id"), 2) << "trying on saves nothing";
  EXPECT_EQ(wardrobe()->bodies[0]->fields["hair_color_id"], 3) << "the preview shows it too";
  // A single piece keeps the pet's own colour; leaving the set takes its colour back.
  category("clothes");
  // Leaving the sets drops the tried-on colour 3 and shows the saved colour 2 again.
  EXPECT_EQ(wardrobe()->cat->shown_hair_color(), 2);
  EXPECT_NEAR(hair_red(), tint_of(2), 0.01);
  select(1);
  EXPECT_EQ(wardrobe()->cat->shown_hair_color(), 2);
  // Bought, the set's colour is the pet's own.
  set_purse(1000, 0);
  category("sets");
  bring_first(7);
  select(1);
  ASSERT_EQ(wardrobe()->price_button->state, "buy");
  press_price();
  // Buying saves the set's colour over the old one, and the flag records that the hair came with
  // the set.
  EXPECT_EQ(worn_look("hair_color_id"), 3);
  EXPECT_EQ(worn_look("hair_applied_with_set"), 1);
  EXPECT_NEAR(hair_red(), tint_of(3), 0.01);
  close_shop();
  // The colour is still there after the shop closes, so it was saved and not just shown on the
  // stage.
  EXPECT_EQ(worn_look("hair_color_id"), 3);
}
