// The clothes shop's rules on a small wardrobe: paging, the order of the
// list (seasons, packs, rented items, sets), badges, discounts, the video
// offers, sets and the follow-up changes of the look.
#include <gtest/gtest.h>

#include "game/core/globals.hpp"
#include "game/shops/shop_wardrobe.hpp"
#include "game/state/lib_stats.hpp"
#include "game/state/state_defs.hpp"
#include "tests/game/shops/shops_fixture.hpp"

namespace {

// Builds one table entry. The extra keys are written last, so they add to the defaults or replace
// them: `item(4, 80, 0, 4, {{"tail", true}})` has the name "item_4", the skin "s4" and a tail
// flag.
Json item(int id, double price, int locked, int sort, Json extra = Json::object()) {
  Json e = {{"def_id", id}, {"name", "item_" + std::to_string(id)}, {"skin", "s" + std::to_string(id)},
            {"price", price}, {"locked", locked}, {"sort_index", sort}};
  for (auto& [k, v] : extra.items()) e[k] = v;
  return e;
}

// Reads `array_index`, which the shop's lists carry for each entry, so the order of a list can be
// compared as plain numbers.
std::vector<int> ids(const Json& list) {
  std::vector<int> out;
  for (const Json& e : list) out.push_back(e["array_index"].get<int>());
  return out;
}

// Takes the key of the saved look, which is not always the category's name: an item of "hats" is
// worn under "hat", one of "accesories" under "accessory" or "tail".
Json look(const char* key) { return lib_stats::get_character_data(key, true); }

}  // namespace

// Replaces the shipped wardrobe with a small one and puts the player at level 5, so each expected
// order, badge and offer below can be worked out from this table.
class WardrobeRules : public Shops {
 protected:
  void SetUp() override {
    Shops::SetUp();
    // Ids mostly equal positions, but the accessories go from 1 straight to 4. Set 3 names tail 4,
    // so its lookup has to go by id and not by place in the list.
    wardrobe = {
        {"sets",
         {item(1, 0, 0, 1, {{"is_skin_set", true}, {"skins", {{"clothes", 1}, {"hats", 1}}}}),
          item(2, 130, 0, 2, {{"is_skin_set", true}, {"skins", {{"clothes", 2}, {"hats", 0}, {"hair", 3}, {"hair_elastics", 2}}}}),
          item(3, 300, 9, 3, {{"is_skin_set", true}, {"skins", {{"clothes", 2}, {"tail", 4}}}}),
          item(4, 200, 0, 4, {{"is_skin_set", true}, {"pack", "summer"}, {"skins", {{"clothes", 1}}}}),
          item(5, 200, 0, 5, {{"is_skin_set", true}, {"season", "winter"}, {"skins", {{"clothes", 1}}}})}},
        {"clothes", {item(1, 0, 0, 1), item(2, 60, 0, 2), item(3, 70, 3, 3)}},
        {"hats",
         {item(1, 0, 0, 1), item(2, 40, 0, 2), item(3, 50, 6, 3), item(4, 50, 6, 2), item(5, 90, 9, 0),
          item(6, 90, 5, 6), item(7, 90, 6, 7, {{"pack", "summer"}})}},
        {"accesories", {item(1, 0, 0, 1), item(4, 80, 0, 4, {{"tail", true}})}},
        {"skins", {item(1, 0, 0, 1), item(2, 50, 0, 2)}},
        {"hair", {item(1, 0, 0, 1), item(2, 0, 0, 2), item(3, 0, 0, 3)}},
        {"hair_elastics", {item(1, 0, 0, 1, {{"hair_ids", {2}}}), item(2, 0, 0, 2, {{"hair_ids", {3}}})}},
    };
    state_defs::set_table("items_def_wardrobe", wardrobe);
    // With no price factors the prices stay as written in the table, which the discount figures
    // below count on.
    globals().mirtal_settings["price_factors"] = Json::object();
    lib_stats::set_stats_data("level", 5, true);
  }
  // Kept as a member so that a test can change one entry and install the table again; a change has
  // no effect until `set_table` is called.
  Json wardrobe;
};

TEST_F(WardrobeRules, PagingStepsThreeAndWraps) {
  // Positions count from 1. From 7 of 7, three to the right is 10, which wraps to 3; from 1 of 7,
  // three to the left is -2, which wraps to 5. An empty list stays at 1.
  const struct {
    int from, length;
    const char* direction;
    int to;
  } cases[] = {{1, 7, "right", 4}, {4, 7, "right", 7}, {7, 7, "right", 3}, {1, 7, "left", 5},
               {1, 2, "right", 2}, {1, 1, "left", 1},  {1, 0, "right", 1}};
  for (const auto& c : cases) EXPECT_EQ(shops::page_step(c.from, c.length, c.direction), c.to) << c.from << c.direction;

  using Slots = std::array<std::optional<int>, 3>;
  // The three slots fill from the current position and start again at 1 past the end, so a list of
  // two shows its first item twice. An empty list leaves all three slots without a position.
  EXPECT_EQ(shops::slot_positions(7, 7), (Slots{7, 1, 2}));
  EXPECT_EQ(shops::slot_positions(1, 2), (Slots{1, 2, 1}));
  EXPECT_EQ(shops::slot_positions(1, 1), (Slots{1, 1, 1}));
  EXPECT_EQ(shops::slot_positions(1, 0), (Slots{}));
  EXPECT_EQ(shops::slot_positions(4, 3), (Slots{std::nullopt, 1, 2})) << "a list that shrank under the carousel";
}

TEST_F(WardrobeRules, TheListOrdersBySortIndexSeasonsPacksAndRents) {
  // Hats 5 and 4 sort before 1; the summer hat is gone while its pack is off.
  EXPECT_EQ(ids(shops::get_wardrobe_items("hats")), (std::vector<int>{5, 1, 2, 4, 3, 6}));
  // Owning hat 7 brings it back although its pack is still off; its sort index 7 puts it at the
  // end.
  lib_stats::save_owned_item("wardrobe", "hats", 7);
  EXPECT_EQ(ids(shops::get_wardrobe_items("hats")).back(), 7) << "an owned pack item stays";

  // A rented item comes first.
  lib_stats::save_rented_item("wardrobe", "hats", 6);
  // Hat 6 has sort index 6 and would stand near the end, so only the rent can have moved it to the
  // front.
  EXPECT_EQ(ids(shops::get_wardrobe_items("hats")).front(), 6);

  // Sets: pack and seasonal sets first, renumbered.
  globals().mirtal_settings["item_packs"] = {{"summer", true}};
  // The winter set 5 is still listed while its season is off, at its ordinary sort place. A pack
  // that is off removes its set instead, as the next list shows for set 4.
  EXPECT_EQ(ids(shops::get_wardrobe_items("sets")), (std::vector<int>{4, 1, 2, 3, 5}));
  globals().mirtal_settings["item_packs"] = {{"winter", true}};
  const Json sets = shops::get_wardrobe_items("sets");
  EXPECT_EQ(ids(sets), (std::vector<int>{5, 1, 2, 3})) << "the summer set is off, the winter set leads";

  // The log is cleared first, so the report can only come from the unknown category. That category
  // gives an empty list, not a failure.
  platform::log::clear();
  EXPECT_TRUE(shops::get_wardrobe_items("necklaces").empty());
  EXPECT_TRUE(reported("No array for necklaces"));
}

TEST_F(WardrobeRules, BadgesTakeTheFirstThatApplies) {
  globals().session["show_video"] = true;
  // The offers must be chosen before the list is read, because the entries carry the offer's mark
  // with them.
  shops::set_rentable_items();
  Json hats = shops::get_wardrobe_items("hats");
  // Captures `hats` by reference and so sees each later reading of the list. An id that is not
  // listed gives "?", which keeps a missing item from passing as one without a badge.
  auto badge = [&](int id) -> std::string {
    for (const Json& e : hats)
      if (e["array_index"] == id) {
        auto b = shops::badge_of(e, "hats", 5);
        // Keeps only the file name. Without a slash `rfind` gives `npos`, and adding 1 wraps to 0,
        // so the whole string is kept.
        return b ? b->file.substr(b->file.rfind('/') + 1) : "";
      }
    return "?";
  };
  EXPECT_EQ(badge(1), "") << "free";
  EXPECT_EQ(badge(4), "video_icon.png") << "the lowest locked above the level, the lower sort";
  EXPECT_EQ(badge(3), "ui_icon_locked.png");
  EXPECT_EQ(badge(6), "ui_icon_new.png") << "locked at the level";
  lib_stats::save_rented_item("wardrobe", "hats", 3);
  // `hats` is a copy taken before the rent, so it has to be read again for the entry to show it.
  hats = shops::get_wardrobe_items("hats");
  EXPECT_EQ(badge(3), "ui_clock.png");
  lib_stats::save_owned_item("wardrobe", "hats", 6);
  // The list was not read again after the purchase, so `badge_of` takes ownership from the saved
  // state and not from the entry.
  EXPECT_EQ(badge(6), "") << "owned";
  globals().mirtal_settings["item_packs_params"] = {{"summer", {{"wardrobe_icon", true}}}};
  lib_stats::save_owned_item("wardrobe", "hats", 7);
  // Needed here: hat 7 was not in the earlier list, since its pack is off and only owning it
  // brings it in.
  hats = shops::get_wardrobe_items("hats");
  EXPECT_EQ(badge(7), "ui_icon_new.png") << "an owned item of a marked pack";
  // A discounted set at the level: the sticker.
  globals().mirtal_settings["wardrobe_discounts"] = {{"sets", {{{"ids", {2}}, {"discount", 25}}}}};
  const Json sets = shops::get_wardrobe_items("sets");
  for (const Json& e : sets)
    if (e["array_index"] == 2) {
      // Set 2 has the lock level 0, so 0 is passed as the level to stand exactly at it.
      EXPECT_EQ(shops::badge_of(e, "sets", 0)->file, "images/interface/discount/sale_sticker.png");
    }
}

TEST_F(WardrobeRules, DiscountsOnSetsAndTheirBadInput) {
  globals().mirtal_settings["wardrobe_discounts"] = {{"sets", {{{"ids", {2, 3}}, {"discount", 25}}}},
                                                     {"clothes", {{{"ids", {2}}, {"discount", 25}}}}};
  auto d = shops::get_discount("sets", 2);
  ASSERT_TRUE(d);
  // 130 less 25 percent is 97.5, which becomes 98.
  EXPECT_EQ((*d)["price"], 98);
  EXPECT_EQ((*d)["full_price"], 130);
  EXPECT_FALSE(shops::get_discount("clothes", 2)) << "only sets";
  EXPECT_FALSE(shops::get_discount("sets", 1)) << "not listed";

  // An empty `price` means no discount is expected, and a null `line` means no report is looked
  // for. 150 is reported and held to 100, so the set costs 0; -5 is held to 0, which is no
  // discount at all; the text "25" is read as a number.
  const struct {
    Json discount;
    std::optional<double> price;
    const char* line;
  } cases[] = {{"half", std::nullopt, "is no number"},
               {150, 0, "lies outside 0..100"},
               {-5, std::nullopt, "lies outside"},
               {"25", 98, nullptr}};
  for (const auto& c : cases) {
    platform::log::clear();
    globals().mirtal_settings["wardrobe_discounts"] = {{"sets", {{{"ids", {2}}, {"discount", c.discount}}}}};
    auto got = shops::get_discount("sets", 2);
    EXPECT_EQ(got.has_value(), c.price.has_value()) << c.discount;
    // Prices are compared only when both exist; a mismatch in presence has already failed above.
    if (got && c.price) {
      EXPECT_EQ((*got)["price"], *c.price);
    }
    if (c.line) {
      EXPECT_TRUE(reported(c.line)) << c.discount;
    }
  }
  // A category that holds text where a list belongs is reported and gives no discount.
  globals().mirtal_settings["wardrobe_discounts"] = {{"sets", "lots"}};
  platform::log::clear();
  EXPECT_FALSE(shops::get_discount("sets", 2));
  EXPECT_TRUE(reported("is no list"));
}

TEST_F(WardrobeRules, OffersFollowLevelOwnershipAndSwitches) {
  globals().session["show_video"] = true;
  shops::set_rentable_items();
  // Level counts before sort index: hat 5 has the lowest sort index, 0, but is locked at 9 and so
  // comes after hats 4 and 3.
  EXPECT_EQ(shops::rentable_item("hats"), 4) << "level 6 at sort 2 before level 6 at sort 3";
  lib_stats::save_owned_item("wardrobe", "hats", 4);
  // The offer is chosen anew for this one category, now that hat 4 is owned and drops out.
  shops::set_rentable_items("hats");
  EXPECT_EQ(shops::rentable_item("hats"), 3);
  lib_stats::save_owned_item("wardrobe", "hats", 3);
  lib_stats::save_owned_item("wardrobe", "hats", 5);
  shops::set_rentable_items("hats");
  EXPECT_FALSE(shops::rentable_item("hats")) << "every locked hat owned (the summer hat's pack is off)";
  EXPECT_EQ(shops::rentable_item("clothes"), std::nullopt) << "nothing above level 5";

  // Each switch keeps every offer away.
  const struct {
    const char* what;
    std::function<void()> set;
  } off[] = {
      {"videos off", [] { globals().session["show_video"] = false; }},
      {"disabled", [] { globals().mirtal_settings["rewarded_video_params"] = {{"rentable_clothes_disabled", true}}; }},
      {"below the level", [] { globals().mirtal_settings["rewarded_video_params"] = {{"shop_items_level", 9}}; }},
  };
  // Each case starts from no offers, videos on and empty settings. Otherwise the switch left by
  // the case before could hide one that does not work.
  for (const auto& c : off) {
    shops::drop_rentable_items();
    globals().session["show_video"] = true;
    globals().mirtal_settings["rewarded_video_params"] = Json::object();
    c.set();
    // Set 3, priced 300 and locked at 9, lies above level 5 and could be the offer, so an unmarked
    // list here is the switch's doing.
    for (const Json& e : shops::get_wardrobe_items("sets")) EXPECT_FALSE(e.value("rentable", false)) << c.what;
    EXPECT_FALSE(shops::rentable_item("sets")) << c.what;
  }
}

// The shop sells an item without a price as free, with no video badge: it
// is never the offer, however low its level and sort index.
TEST_F(WardrobeRules, AnItemWithoutAPriceIsNoVideoOffer) {
  Json unpriced = item(8, 0, 6, 0);
  // The builder always writes a price, so the key has to be taken out again. With level 6 and sort
  // index 0 the hat would otherwise come before hat 4.
  unpriced.erase("price");
  wardrobe["hats"].push_back(unpriced);
  state_defs::set_table("items_def_wardrobe", wardrobe);
  // `get_rentable_item` works the choice out from the table, so no stored offers need to be set
  // first.
  EXPECT_EQ(shops::get_rentable_item("hats"), 4);
  wardrobe["hats"].back()["price"] = 50;
  state_defs::set_table("items_def_wardrobe", wardrobe);
  EXPECT_EQ(shops::get_rentable_item("hats"), 8) << "priced, it is the offer";
}

// Starts with a hat, glasses, hair and loose elastic on, to show that a set replaces the whole
// outfit and does not just add its own parts.
TEST_F(WardrobeRules, ASetReplacesTheOutfitAndIsOwnedPartByPart) {
  lib_stats::set_character_data("hat", 2);
  lib_stats::set_character_data("glasses", 1);
  lib_stats::set_character_data("hair", 2);
  lib_stats::set_character_data("hair_elastics", 1);
  lib_stats::set_character_data("messy_hair", 1);
  // True means the category was a set that has been handled; single items give false further down.
  EXPECT_TRUE(shops::apply_skin_set("sets", 2, "buy", true));
  EXPECT_EQ(look("clothes"), 2);
  EXPECT_TRUE(look("hat").is_null() || look("hat") == 0) << "a hat the set lacks comes off";
  EXPECT_EQ(look("glasses"), 0);
  EXPECT_EQ(look("hair"), 3);
  EXPECT_EQ(look("hair_elastics"), 2) << "the set's own elastic";
  EXPECT_EQ(look("messy_hair"), 0);
  EXPECT_EQ(look("skin_set"), 2);
  EXPECT_EQ(look("hair_applied_with_set"), 1);
  EXPECT_TRUE(lib_stats::is_item_owned("wardrobe", "clothes", 2));
  EXPECT_TRUE(lib_stats::is_item_owned("wardrobe", "hair", 3));
  // The 0 in the set's "hats" means no hat, so it must not be saved as an owned item.
  EXPECT_FALSE(lib_stats::is_item_owned("wardrobe", "hats", 0));

  // A tail goes to its own key and is owned under the accessories.
  EXPECT_TRUE(shops::apply_skin_set("sets", 3, "buy", true));
  EXPECT_EQ(look("tail"), 4);
  EXPECT_TRUE(lib_stats::is_item_owned("wardrobe", "accesories", 4));
  EXPECT_EQ(look("hair"), 0) << "a set without hair takes the hair off";

  // A single top ends the set; a fur keeps it.
  EXPECT_FALSE(shops::apply_skin_set("skins", 2, "use", true));
  // Set 3 is still on from the step before, which is why 3 is expected here and 0 after the top
  // changes.
  EXPECT_EQ(look("skin_set"), 3);
  EXPECT_FALSE(shops::apply_skin_set("clothes", 3, "use", true));
  EXPECT_EQ(look("skin_set"), 0);

  // A part the wardrobe lacks is left off and named; the rest is worn.
  wardrobe["sets"][0]["skins"] = {{"clothes", 3}, {"hats", 77}};
  state_defs::set_table("items_def_wardrobe", wardrobe);
  platform::log::clear();
  EXPECT_TRUE(shops::apply_skin_set("sets", 1, "buy", true));
  EXPECT_EQ(look("clothes"), 3);
  EXPECT_EQ(look("hat"), 0);
  EXPECT_FALSE(lib_stats::is_item_owned("wardrobe", "hats", 77));
  EXPECT_TRUE(reported("set 1 names a missing hats 77"));

  // Off: all fourteen keys cleared.
  shops::apply_skin_set("sets", 2, "use", true);
  // The set is put on just before, so the keys checked below hold values other than 0, such as
  // hair 3 and elastic 2, and the clearing can be seen.
  shops::apply_skin_set("sets", 2, "use", false);
  for (const char* k : {"clothes", "hair", "hair_elastics", "skin_set", "hair_applied_with_set"}) EXPECT_EQ(look(k), 0) << k;
}

TEST_F(WardrobeRules, RemovingClothesKeepsTheSalonsHair) {
  // The flag tells whose hair it is: 1 means the set brought it, so it goes with the clothes; 0
  // means it was chosen apart and stays.
  for (int with_set : {0, 1}) {
    SCOPED_TRACE(with_set);
    for (const char* k : {"clothes", "hat", "accessory", "tail", "shoes", "eyelashes", "hair", "hair_color_id"})
      lib_stats::set_character_data(k, 2);
    lib_stats::set_character_data("skin_set", 2);
    lib_stats::set_character_data("hair_applied_with_set", with_set);
    EXPECT_TRUE(shops::clothes_worn());
    shops::remove_clothes();
    for (const char* k : {"clothes", "hat", "accessory", "tail", "shoes", "skin_set"}) EXPECT_EQ(look(k), 0) << k;
    EXPECT_EQ(look("hair"), with_set ? 0 : 2);
    EXPECT_EQ(look("eyelashes"), with_set ? 0 : 2);
    EXPECT_EQ(look("hair_color_id"), with_set ? 0 : 2);
    EXPECT_EQ(look("hair_applied_with_set"), 0);
    // With the flag at 0 the pet still has hair 2 here, so hair alone does not count as clothes
    // worn.
    EXPECT_FALSE(shops::clothes_worn());
  }
}

TEST_F(WardrobeRules, FollowUpChangesOfTheLook) {
  lib_stats::set_character_data("hue_slider_value", 0.4);
  shops::clear_dependent_data("color", 2);
  EXPECT_EQ(look("hue_slider_value"), 0);

  lib_stats::set_character_data("hair_elastics", 1);  // fits hair 2 only
  // The new hair is passed as an argument and never saved here; elastic 1 lists only hair 2 in
  // `hair_ids`, so it stays now and goes with hair 3.
  shops::clear_dependent_data("hair", 2);
  EXPECT_EQ(look("hair_elastics"), 1);
  shops::clear_dependent_data("hair", 3);
  EXPECT_EQ(look("hair_elastics"), 0);
  for (const char* k : {"hair_bands", "hair_clips", "hair_elastics"}) lib_stats::set_character_data(k, 1);
  shops::clear_dependent_data("hair", 0);
  for (const char* k : {"hair_bands", "hair_clips", "hair_elastics"}) EXPECT_EQ(look(k), 0) << k;
}

TEST_F(WardrobeRules, PreviewsAndTryOnsOfSetsAndSingles) {
  const Json* set3 = shops::wardrobe_item("sets", 3);
  ASSERT_TRUE(set3);
  wardrobe["accesories"][1]["hide_tail"] = true;
  state_defs::set_table("items_def_wardrobe", wardrobe);
  // The pointer leads into the table, and `set_table` has just replaced that table, so it has to
  // be fetched again before use.
  set3 = shops::wardrobe_item("sets", 3);
  const shops::PreviewLook l = shops::preview_look(set3, "sets");
  // Set 3 brings clothes 2 and tail 4, hence "s2" and "s4". The tail's `hide_tail` changes the
  // base skin to one without the pet's own tail.
  EXPECT_EQ(l.skins, (std::vector<std::string>{"wardrobe_cat_no_tail", "s2", "s4"}));
  Json bad = *set3;
  bad["skins"]["hats"] = 99;
  platform::log::clear();
  // The missing hat is left out and reported; the three skins from before remain.
  EXPECT_EQ(shops::preview_look(&bad, "sets").skins.size(), 3u);
  EXPECT_TRUE(reported("names a missing hats 99"));

  Json tail = *shops::wardrobe_item("accesories", 4);
  // Entries of the shop's lists carry this index, so it is added to the copy taken from the table.
  tail["array_index"] = 4;
  EXPECT_EQ(shops::preview_look(&tail, "accesories").skins.front(), "wardrobe_tail");
  EXPECT_EQ(shops::try_on_override(tail, "accesories"), (Json{{"tail", 4}}));
  Json hat = *shops::wardrobe_item("hats", 2);
  hat["array_index"] = 2;
  // Trying a hat on also sets the hair and its ornaments to 0, for the try-on only; nothing is
  // saved.
  EXPECT_EQ(shops::try_on_override(hat, "hats"),
            (Json{{"hats", 2}, {"hair", 0}, {"hair_bands", 0}, {"hair_clips", 0}, {"hair_elastics", 0}}));
  Json linked = {{"skin", "bottom_11"}, {"linked_skin", "clothes"}};
  lib_stats::set_character_data("clothes", 3);
  // A linked skin takes the number of the worn piece as its ending: clothes 3 turn "bottom_11"
  // into "bottom_11_3", and with no clothes there is no ending.
  EXPECT_EQ(shops::preview_look(&linked, "bottom").skins.back(), "bottom_11_3");
  lib_stats::set_character_data("clothes", 0);
  EXPECT_EQ(shops::preview_look(&linked, "bottom").skins.back(), "bottom_11");
  Json eyes = {{"skin", "eyes_2"}};
  EXPECT_EQ(shops::preview_look(&eyes, "eyes").skins.back(), "wardrobe_eyes_2");
}

// A level of 0 makes an item free to wear: a shipped item that has a price
// must name the level from which it is sold, or its price is never asked.
TEST(WardrobeTable, EveryPricedItemIsSoldFromALevel) {
  // Drops tables that other tests have installed, so the shipped wardrobe is the one that is
  // checked.
  state_defs::reset();
  const Json& w = state_defs::table("items_def_wardrobe");
  ASSERT_TRUE(w.is_object());
  int priced = 0;
  for (const auto& [category, list] : w.items()) {
    if (!list.is_array()) continue;
    for (const Json& e : list) {
      // The order matters: `value` throws on an entry that is no object, and a price that is no
      // number has to be passed over before it is read as a double.
      if (!e.is_object() || !e.value("price", Json(0)).is_number() || e.value("price", 0.0) <= 0) continue;
      ++priced;
      EXPECT_NE(e.value("locked", 0), 0) << category << " " << e.value("name", "");
    }
  }
  // Without this count an empty wardrobe would pass, since the loop would have nothing to check.
  EXPECT_GT(priced, 100);
}
