// The price tag, the price button's states and the HUD's purchase of a
// furniture variant through it.
#include <gtest/gtest.h>

#include <algorithm>

#include "game/core/globals.hpp"
#include "game/core/settings.hpp"
#include "game/home/interface/price.hpp"
#include "platform/display/stage.hpp"
#include "tests/game/home/hud_fixture.hpp"

namespace {

namespace pd = platform::display;

// Two helpers on top of the HUD fixture. They let the tests compare the drawn bar with the text it
// carries, and the tests add their own stats and settings where a state depends on them.
class HudPrice : public Hud {
 protected:
  // Built with a null listener, because these tags are only measured and never pressed.
  hli::PriceTagPtr tag(const std::string& size = "small") {
    hli::PriceOptions o;
    o.size = size;
    return hli::new_price(nullptr, o);
  }
  // The named piece is dereferenced without a check, so the tag must already have its bar.
  float middle(const hli::PriceTagPtr& t) { return (*t->items)["bar_middle"]->width(); }
};

// The expected widths come to 5 points a letter or digit: "7" gives 5 and "ab12345" gives 35. The
// space that groups thousands adds less, so "1 000" is 4 * 5 + 2 = 22. A minimum width of 30
// overrides the few points of " 1 ".
TEST_F(HudPrice, TheTagWidensByCharactersAndKeepsToItsLimits) {
  struct Case {
    scene::Json price;
    std::optional<float> min_width;
    const char* shown;
    float middle;
  } cases[] = {{1000, std::nullopt, "1 000", 22}, {" 1 ", 30.f, " 1 ", 30}, {7, std::nullopt, "7", 5},
               {"ab12345", std::nullopt, "ab12345", 35}};
  for (const auto& c : cases) {
    auto t = tag();
    hli::PriceValue v;
    v.price = c.price;
    v.currency = "coins";
    v.min_width = c.min_width;
    t->set_value(v);
    EXPECT_EQ(t->price->text(), c.shown);
    // By characters, and never narrower than the amount and 3 points each
    // side: its last digit stays clear of the icon on the right cap.
    const float want = std::max(c.middle, t->price->width() + 6);
    // The table's figure is only a lower bound. Where the font draws the amount wider than that
    // less 6, the text's own width decides, so the check holds for either outcome.
    EXPECT_FLOAT_EQ(middle(t), want) << c.price.dump();
    EXPECT_FLOAT_EQ(t->str_width, want);
    EXPECT_TRUE(t->items->count("currency_icon"));
  }
  // As text, a text wider than the limit and a cap is held to the limit,
  // and shrunk to fit inside it.
  auto t = tag();
  hli::PriceValue v;
  v.price = "a rather long label for a tag";
  t->set_value(v, 50, true);
  const float natural = t->price->width();
  // 65 is the limit of 50 and 15 for the cap. A label that fitted within it would not be shrunk,
  // and the two checks below would then test the wrong case.
  ASSERT_GT(natural, 65);
  EXPECT_FLOAT_EQ(middle(t), 50);
  // The 44 is the limit of 50 less 3 points of padding on each side. The scale is multiplied in by
  // hand because width() is compared here as the unscaled width.
  EXPECT_NEAR(natural * t->price->xScale, 44, 0.01);
  // The same tag is used again on purpose: the bar must come back from 50 to the short text's own
  // size.
  v.price = "ab";
  t->set_value(v, 50, true);
  EXPECT_FLOAT_EQ(middle(t), t->price->width() + 6);
  // A text within the limit and a cap keeps its width: padding alone does
  // not push it over the limit and cut it down to 50.
  std::string within;
  // Adds one letter at a time until the text is wider than 59 points, which is 65 less the 6 of
  // padding. The stop at 40 letters ends the loop even if the width never grows.
  for (v.price = within; t->price->width() <= 59 && within.size() < 40;) {
    within += "a";
    v.price = within;
    t->set_value(v, 50, true);
  }
  // Both bounds are asserted because one wide letter could jump across the window from 59 to 65. A
  // 60-point text is the case wanted: with padding it needs 66, yet the bar must stay between 60
  // and 65.
  ASSERT_GT(t->price->width(), 59);
  ASSERT_LE(t->price->width(), 65);
  EXPECT_GE(middle(t), t->price->width());
  EXPECT_LE(middle(t), 65);
  // A currency without an icon shows none; the video tag gains the ad mark once.
  v.currency = "no_such_currency";
  t->set_value(v);
  EXPECT_FALSE(t->items->count("currency_icon"));
  v.currency = "video";
  v.price = "";
  t->set_value(v);
  // The second call meets a tag that already carries the mark, as happens when a shown tag is
  // refreshed.
  t->set_value(v);
  EXPECT_TRUE(t->items->count("ad_icon"));
}

// The level, the ownership and the record decide together. A lock of 0, a price of 0, an owned id
// or a record without a lock gives "use". A lock the level has reached, or -1, gives "buy". A lock
// above the level gives "locked", with the price turned from 1000 coins into 100 diamonds.
TEST_F(HudPrice, TheButtonShowsUseBuyOrLockedByTheRecord) {
  // Level 5 lies between the locks 2 and 12 of the table, so one variant can be bought and the
  // other is locked.
  lib_stats::set_stats_data("level", 5, true);
  // Owning variant 3 is what turns the third row into "use"; with the same lock and price, variant
  // 4 must be bought.
  lib_stats::save_owned_item("furniture", "sofa", 3);
  struct Case {
    scene::Json data;
    scene::Json id, curr_id;
    const char* state;
    const char* name;
    bool switch_on;
    const char* price;
  } cases[] = {
      {{{"locked", 0}, {"price", 50}}, 9, 1, "use", "use_switch_button", false, ""},
      {{{"locked", 2}, {"price", 0}}, nullptr, nullptr, "use", "buy_item_button", false, ""},
      {{{"locked", 2}, {"price", 50}}, 3, 3, "use", "use_switch_button", true, ""},
      {{{"locked", 2}, {"price", 50}}, 4, 0, "buy", "buy_item_button", false, "50"},
      {{{"locked", -1}, {"price", 120}}, 4, 0, "buy", "buy_item_button", false, "120"},
      {{{"locked", 12}, {"price", 1000}}, 4, 0, "locked", "buy_item_button", false, "100"},
      {{{"price", 70}}, 4, 0, "use", "use_switch_button", false, ""},
  };
  // One button serves all rows, so each update must also undo the state before it, as when the
  // "locked" row is followed by a "use" row.
  auto b = hli::new_price_button(nullptr);
  for (const auto& c : cases) {
    scene::Json p = {{"data", c.data}, {"save_group", "furniture"}, {"save_name", "sofa"}, {"id", c.id},
                     {"curr_id", c.curr_id}};
    b->update(p);
    EXPECT_EQ(b->state, c.state) << c.data.dump();
    EXPECT_EQ(b->name_field(), c.name) << c.data.dump();
    EXPECT_EQ((*b->layers)["use"]->isVisible, std::string(c.state) == "use");
    // The switch is checked only when there is an id, since the row without one shows the buy
    // button's name even in the "use" state.
    if (std::string(c.state) == "use" && !c.id.is_null()) { EXPECT_EQ(b->use_switch->is_selected, c.switch_on); }
    if (std::string(c.state) != "use") { EXPECT_EQ(b->tag->price->text(), c.price) << c.data.dump(); }
    EXPECT_EQ(b->locked_info->is_activated, std::string(c.state) == "locked");
    // A locked button stays enabled too, because its tap is what opens the offer to unlock.
    EXPECT_TRUE(b->is_enabled);
  }
  // The locked state writes the diamond currency into the caller's record;
  // with discounted prices 1000 coins are 40 diamonds.
  settings::set("discounted_locked_diamonds_prices", true);
  // The record needs a name of its own here, since update writes into it and the currency is read
  // back afterwards.
  scene::Json p = {{"data", {{"locked", 12}, {"price", 1000}}}, {"save_name", "sofa"}, {"id", 4}, {"curr_id", 0}};
  b->update(p);
  EXPECT_EQ(b->tag->price->text(), "40");
  EXPECT_EQ(p["data"]["currency"], "diamonds");
  // Switched back so that nothing run later finds 40 diamonds where the table above expects 100.
  settings::set("discounted_locked_diamonds_prices", false);
}

// A record with only set_on or set_state is a short form. It changes one flag, keeps the full
// record in params and does not make the button ready for the next tap; only a full update does
// that.
TEST_F(HudPrice, ShortFormsSetTheSwitchAndLeaveTheButtonBusy) {
  auto b = hli::new_price_button(nullptr);
  b->update({{"data", {{"locked", 0}}}, {"id", 2}, {"curr_id", 1}, {"save_name", "bed"}});
  EXPECT_FALSE(b->use_switch->is_selected);
  b->update({{"set_on", true}});
  EXPECT_TRUE(b->use_switch->is_selected);
  EXPECT_FALSE(b->is_enabled);
  // The id from the first update is still there, so the short form did not replace the stored
  // record.
  EXPECT_EQ(b->params["id"], 2);
  b->update({{"set_state", false}});
  EXPECT_FALSE(b->is_selected);
  // The argument is the button's own params field, so update has to cope with a record that is the
  // very one it stores.
  b->update(b->params);
  EXPECT_TRUE(b->is_enabled);
}

TEST_F(HudPrice, ADiscountMovesTheTagAndStrikesTheOldPrice) {
  lib_stats::set_stats_data("level", 5, true);
  auto b = hli::new_price_button(nullptr);
  // The resting place is noted before any discount, to measure both the shift and the return.
  const float x = b->tag->x;
  b->update({{"data", {{"locked", 1}, {"price", 100}}}, {"id", 1}, {"save_name", "rug"},
             {"discount_data", {{"price", 60}}}});
  EXPECT_EQ(b->tag->price->text(), "60");
  EXPECT_FLOAT_EQ(b->tag->x, x - 30);
  EXPECT_TRUE(b->items->count("discount_sticker"));
  EXPECT_FALSE(b->items->count("full_price"));
  EXPECT_TRUE(b->label->isVisible);
  // Only a discount that names a full price gets the struck-out amount, and the item's label then
  // gives up its place to it.
  b->update({{"data", {{"locked", 1}, {"price", 100}, {"name", "Rug"}}}, {"id", 1}, {"save_name", "rug"},
             {"discount_data", {{"price", 60}, {"full_price", 100}}}});
  EXPECT_TRUE(b->items->count("full_price_line"));
  EXPECT_FALSE(b->label->isVisible);
  // Without discount_data the tag returns to its first x. After two discounted updates this also
  // shows that the shift of 30 does not add up.
  b->update({{"data", {{"locked", 1}, {"price", 100}}}, {"id", 1}, {"save_name", "rug"}});
  EXPECT_FLOAT_EQ(b->tag->x, x);
  EXPECT_FALSE(b->items->count("discount_sticker"));
}

// The record could be bought at level 5, so the missing video is the only thing that holds the tap
// back.
TEST_F(HudPrice, AVideoOfferWithoutAVideoIsGreyAndItsTapDoesNothing) {
  lib_stats::set_stats_data("level", 5, true);
  int calls = 0;
  hli::PriceButtonOptions o;
  o.video = true;
  auto b = hli::new_price_button(
      [&](const scene::Json&, const pd::NodePtr&) {
        ++calls;
        return true;
      },
      o);
  pd::stage().root().insert(b);
  b->update({{"data", {{"locked", 1}, {"price", 100}}}, {"id", 1}, {"save_name", "hat"}, {"video", true}});
  EXPECT_TRUE((*b->layers)["video"]->isVisible);
  EXPECT_EQ(b->video_image->effect()->name, "filter.grayscale");
  pd::TouchEvent e;
  e.x = b->video_touch->x;
  e.y = b->video_touch->y;
  e.target = b->video_touch;
  // A whole press is sent, not just its start, because it is the lift that would call the
  // listener.
  for (const char* ph : {"began", "ended"}) {
    e.phase = ph;
    b->touch(e);
  }
  EXPECT_EQ(calls, 0);
  b->destroy();
}

// A touch the system cancels (an edge swipe, a call) only lets go of the tag
// or the button; a finger lifted on either presses it.
TEST_F(HudPrice, OnlyAFingerLiftedOnTheTagOrTheButtonPressesIt) {
  struct Case {
    const char* lift;
    int calls;
  } cases[] = {{"cancelled", 0}, {"ended", 1}};
  // Generic over the pressed object, since the tag and the button are different types. The point
  // is taken from the target's bounds, so the target must be on the stage first. Both phases carry
  // the same finger id, or the lift would not belong to the press.
  auto press = [](const auto& on, const pd::NodePtr& target, const char* lift) {
    const pd::Bounds b = target->content_bounds();
    pd::TouchEvent e;
    e.x = (b.xMin + b.xMax) / 2;
    e.y = (b.yMin + b.yMax) / 2;
    e.id = 5;
    e.target = target;
    for (const char* ph : {"began", lift}) {
      e.phase = ph;
      on->touch(e);
    }
  };
  for (const auto& c : cases) {
    int calls = 0;
    auto count = [&](const scene::Json&, const pd::NodePtr&) {
      ++calls;
      return true;
    };
    auto t = hli::new_price(count);
    pd::stage().root().insert(t);
    press(t, t, c.lift);
    EXPECT_EQ(calls, c.calls) << "tag, " << c.lift;
    // Checked for both endings: a cancelled touch must not leave the tag looking pressed either.
    EXPECT_FALSE(t->is_activated) << c.lift;
    t->remove_self();

    calls = 0;
    auto b = hli::new_price_button(count, {});
    pd::stage().root().insert(b);
    // The button gets a record before the press, because its state and its listener's data come
    // from update.
    b->update({{"data", {{"locked", 2}, {"price", 100}}}, {"id", 1}, {"save_name", "hat"}});
    press(b, b, c.lift);
    EXPECT_EQ(calls, c.calls) << "button, " << c.lift;
    b->destroy();
  }
}

// At a price of 120, 100 coins are too few: nothing is paid and the offer of more coins opens.
// With 150 the purchase goes through and leaves 30.
TEST_F(HudPrice, BuyingAVariantPaysOrAsksForMoreCoins) {
  struct Case {
    double coins;
    bool bought;
  } cases[] = {{100, false}, {150, true}};
  for (const auto& c : cases) {
    lib_stats::set_stats_data("coins", c.coins, true);
    // High enough that the purchase's experience raises no level; set
    // before the HUD shows it, so the HUD sees no level-up either.
    lib_stats::set_stats_data("level", 40, true);
    lib_stats::set_stats_data("progress", 0, true);
    // Each row opens a room of its own, after the stats are set, so the HUD starts from them.
    auto& hud = open(c.coins == 100 ? "home_kitchen" : "home_bedroom");
    int saved = 0;
    hli::update_price_button({{"data", {{"locked", 2}, {"price", 120}, {"name", "Lamp"}}},
                              {"save_group", "furniture"},
                              {"save_name", "lamp"},
                              {"id", 7},
                              {"curr_id", 1},
                              {"is_marked", true}},
                             [&](bool ok) { saved += ok; });
    ASSERT_TRUE(hud.has_item("price_button"));
    press("buy_item_button", {{"no_bounce", true}});
    EXPECT_EQ(stat("coins"), c.bought ? 30 : 100) << c.coins;
    EXPECT_EQ(lib_stats::is_item_owned("furniture", "lamp", 7), c.bought);
    EXPECT_EQ(saved, c.bought ? 1 : 0);
    // No popup is open after a purchase, so the pointer may be null and is tested before its name
    // is read.
    auto popup = hud.item("popup_dialog");
    EXPECT_EQ(popup ? popup->name : "", c.bought ? "" : "new_buy_more_dialog");
    auto b = std::dynamic_pointer_cast<hli::PriceButton>(hud.item("price_button"));
    // The same button follows the purchase. It goes over to "use" with its switch on, although the
    // record named variant 1 as the current one.
    EXPECT_EQ(b->state, c.bought ? "use" : "buy");
    if (c.bought) { EXPECT_TRUE(b->use_switch->is_selected); }
    hud.destroy_popup();
    // The callback refers to saved, which ends with this pass, so the button is taken away before
    // that.
    hud.destroy_item("price_button");
  }
}

// Level 2 is below the lock of 9, so the tap opens the locked dialog instead of taking coins.
// Ownership and the save callback wait for the dialog's answer.
TEST_F(HudPrice, ALockedVariantIsOfferedForDiamondsAndUnlockedByTheDialog) {
  open("home_kitchen");
  lib_stats::set_stats_data("level", 2, true);
  hli::DialogCallback unlock;
  hli::register_dialog("new_locked_dialog", [&](const hli::DialogArgs& a) {
    unlock = a.callback;
    // The record below has no name of its own, and the dialog is handed this one in its place.
    EXPECT_EQ(a.args[0]["name"], "no_image");
    return hli::new_stand_in_dialog("locked");
  });
  int saved = 0;
  hli::update_price_button({{"data", {{"locked", 9}, {"price", 300}}}, {"save_name", "lamp"}, {"id", 4},
                            {"curr_id", 1}},
                           [&](bool ok) { saved += ok; });
  press("buy_item_button", {{"no_bounce", true}});
  ASSERT_TRUE(unlock);
  EXPECT_EQ(saved, 0);
  unlock(true);
  EXPECT_TRUE(lib_stats::is_item_owned("furniture", "lamp", 4));
  EXPECT_EQ(saved, 1);
  // Taken out again because the registered function refers to locals of this test.
  hli::register_dialog("new_locked_dialog", nullptr);
}

}  // namespace
