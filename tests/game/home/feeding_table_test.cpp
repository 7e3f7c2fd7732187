// The feeding table: what its carousel shows of the owned foods, how it
// turns and loses entries, and the meal's effects.
#include <gtest/gtest.h>

#include <algorithm>

#include "game/display/host.hpp"
#include "game/display/lib_object_position.hpp"
#include "game/state/lib_stats.hpp"
#include "platform/bmfont/bitmap_text.hpp"
#include "platform/log/log.hpp"
#include "game/state/state_defs.hpp"
#include "game/state/stats_callbacks.hpp"
#include "tests/game/home/room_fixture.hpp"

// Most tests set the owned foods with own(), call build() and then show the table. The order
// matters, as the carousel is filled from the owned foods when the table is shown.
class FeedingTableTest : public RoomTest {
 protected:
  inv::RoomPtr room;
  std::shared_ptr<inv::KitchenTable> table;
  // Replaces the whole inventory, so nothing owned by an earlier row or test step is left. The
  // pairs are food id and quantity.
  void own(std::vector<std::pair<int, int>> foods) {
    lib_stats::store().owned_items = Json::object();
    for (auto [id, qty] : foods) lib_stats::inc_food_qty(id, qty);
  }
  // Makes a new room and table each time. No pet is attached, so tests that feed one set char_obj
  // themselves.
  void build() {
    room = make_room("kitchen");
    inv::KitchenTableParams p;
    p.x = 240;
    p.y = 250;
    p.group = room->layer("table").get();
    table = inv::new_kitchen_table(std::move(p));
  }
  // The food ids the three slots show (0 for an empty slot).
  std::vector<int> slots() {
    std::vector<int> out;
    for (int s = 1; s <= 3; ++s) {
      auto it = table->item_of("food_item_" + std::to_string(s));
      // A slot without an item, or an item without an id, counts as 0, which is no food's id.
      out.push_back(it ? it->fields.value("item_id", 0) : 0);
    }
    return out;
  }
  // True only when both arrows show, so one arrow alone would fail a row that expects them.
  bool arrows() { return table->item_of("arrow_left")->isVisible && table->item_of("arrow_right")->isVisible; }
  // A fresh table with these foods and a pet sitting at it, the table shown.
  void seat_pet(std::vector<std::pair<int, int>> foods, int food_need) {
    own(std::move(foods));
    // Decides whether the pet may refuse its meal: the tests use 5 for a hungry pet and 80 for one
    // that is not.
    lib_stats::set_stats_data("food", food_need);
    lib_stats::set_stats_data("wc", 10);
    build();
    auto pet = add_pet(room);
    pet->current_state = "table";
    table->char_obj = pet;
    // The true at the end leaves out the slide, so positions can be read right away.
    table->show(true, {}, true);
  }
};

TEST_F(FeedingTableTest, TheCarouselShowsWhatIsOwnedAndWrapsAround) {
  // A start of 3 among four foods shows positions 3 and 4 and then wraps to 1. Arrows are expected
  // only when there are more foods than the three slots can hold.
  struct Case {
    std::vector<std::pair<int, int>> owned;
    int start;
    std::vector<int> shown;
    bool arrows;
  } cases[] = {
      {{}, 1, {0, 0, 0}, false},
      {{{2, 1}}, 1, {2, 0, 0}, false},
      {{{1, 1}, {3, 2}}, 1, {1, 3, 0}, false},
      {{{1, 1}, {2, 1}, {3, 1}}, 1, {1, 2, 3}, false},
      {{{1, 1}, {2, 1}, {3, 1}, {4, 1}}, 3, {3, 4, 1}, true},
  };
  for (const auto& c : cases) {
    own(c.owned);
    build();
    table->show(true, {}, true);
    // Setting start changes nothing on screen until show_food_items lays the slots out again.
    table->start = c.start;
    table->show_food_items();
    EXPECT_EQ(slots(), c.shown) << c.owned.size() << " kinds";
    EXPECT_EQ(arrows(), c.arrows) << c.owned.size() << " kinds";
    EXPECT_EQ(table->food_table.size(), c.owned.size());
    table->destroy();
  }
}

TEST_F(FeedingTableTest, ASlotBouncesOnlyWhenItsFoodChanged) {
  own({{1, 1}, {2, 1}, {3, 1}});
  build();
  auto bouncing = [&](int slot) {
    // The transitions map may not exist yet, which counts as no bounce.
    return table->transitions && table->transitions->count("bounce_" + std::to_string(slot)) > 0;
  };
  table->show(true, {}, true);
  for (int s = 1; s <= 3; ++s) EXPECT_TRUE(bouncing(s)) << "a new table shows every food with a bounce, slot " << s;
  // Lets the first bounces end, so that one found after the second show must be new.
  frame_step(400);
  table->show(false, {}, true);
  own({{1, 1}, {3, 1}, {4, 1}});  // slot 1 keeps food 1; slots 2 and 3 change
  table->show(true, {}, true);
  EXPECT_EQ(slots(), (std::vector<int>{1, 3, 4}));
  EXPECT_FALSE(bouncing(1)) << "same food in the same slot";
  EXPECT_TRUE(bouncing(2));
  EXPECT_TRUE(bouncing(3));
}

TEST_F(FeedingTableTest, ArrowsWrapAndCountsAreCappedAt99) {
  // 150 is above the cap, which limits only the number drawn beside the food.
  own({{1, 150}, {2, 1}, {3, 1}, {4, 1}});
  build();
  table->show(true, {}, true);
  auto num = std::dynamic_pointer_cast<platform::bmfont::BitmapText>(table->item_of("qty_number_1"));
  ASSERT_TRUE(num);
  EXPECT_EQ(num->text(), "99");
  EXPECT_EQ(table->food_table[0]["count"], 150) << "the count itself stays whole";
  auto left = table->item_of("arrow_left");
  const auto at = left->parent()->local_to_content(left->x, left->y);
  touch("began", at.x, at.y);
  touch("ended", at.x + 60, at.y);  // let go outside: nothing turns
  ++finger;
  // The finger was lifted 60 px to the side of the arrow, so the carousel stays at 1.
  EXPECT_EQ(table->start, 1);
  tap(at.x, at.y);
  // One step back from position 1 wraps to the last, 4, and the slots then show 4, 1 and 2.
  EXPECT_EQ(table->start, 4);
  EXPECT_EQ(slots(), (std::vector<int>{4, 1, 2}));
  frame_step(250);
  // The left arrow is a mirrored picture, so the bounce has to keep the sign of its horizontal
  // scale.
  EXPECT_FLOAT_EQ(left->xScale, -0.8f) << "bounced, still mirrored";
  EXPECT_FLOAT_EQ(left->yScale, 0.8f);
  // The first turn wraps from 4 to 1 and the second goes on to 2.
  table->turn(1);
  table->turn(1);
  EXPECT_EQ(table->start, 2);
  table->start = 4;
  table->turn(1);
  EXPECT_EQ(table->start, 1);
}

TEST_F(FeedingTableTest, TheLastUnitLeavesTheCarousel) {
  // Slot 1 showing the last entry at the start: the carousel goes on from 1.
  own({{1, 1}, {2, 1}, {3, 1}, {4, 1}});
  build();
  table->show(true, {}, true);
  table->start = 4;
  table->show_food_items();
  // With start at 4, slot 1 shows food 4. Its only unit goes, three entries remain, and position 4
  // no longer exists.
  table->take_unit(1);
  EXPECT_EQ(table->start, 1);
  EXPECT_EQ(slots(), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(lib_stats::get_food_qty(4), 0);
  table->destroy();
  // Slot 3 with the start at the last position: the start becomes the new last.
  own({{1, 1}, {2, 1}, {3, 1}, {4, 1}});
  build();
  table->show(true, {}, true);
  table->start = 4;
  table->show_food_items();
  table->take_unit(3);  // food 2 at position 2
  // Foods 1, 3 and 4 remain, so position 3 is food 4, the one that already led the carousel.
  EXPECT_EQ(table->start, 3);
  table->destroy();
  // The only entry: an empty list and start 0; a unit left keeps the entry.
  own({{1, 2}});
  build();
  table->show(true, {}, true);
  table->take_unit(1);
  EXPECT_EQ(table->food_table[0]["count"], 1);
  table->take_unit(1);
  EXPECT_TRUE(table->food_table.empty());
  // With no entries there is no valid position, and 0 stands for that.
  EXPECT_EQ(table->start, 0);
  EXPECT_EQ(slots(), (std::vector<int>{0, 0, 0}));
}

// A food's listed wc already holds the meal's step (a big meal lists 2); one
// that lists none gets a single step.
TEST_F(FeedingTableTest, AMealCarriesTheFoodsOwnWcOrOneStep) {
  // The four definitions cover a food with one wc step, one with two, one with none, and one whose
  // effects are an object instead of a list.
  const Json listed = Json::parse(R"({"name": "bread", "effects": [{"name": "food", "value": 10}, {"name": "wc", "value": 1}]})");
  const Json big = Json::parse(R"({"name": "hot_dog", "effects": [{"name": "food", "value": 30}, {"name": "wc", "value": 2}]})");
  const Json none = Json::parse(R"({"name": "tea", "effects": [{"name": "food", "value": 3}]})");
  const Json broken = Json::parse(R"({"name": "odd", "effects": {"food": 3}})");
  const std::pair<const Json*, int> cases[] = {{&listed, 1}, {&big, 2}, {&none, 1}, {&broken, 1}};
  for (const auto& [d, want] : cases) {
    const Json e = inv::meal_effects(*d);
    int wc = 0;
    // The values are added up so that a second wc entry would show: bread would give 2 if a step
    // were added to the one it lists.
    for (const Json& x : e) wc += x["name"] == "wc" ? x["value"].get<int>() : 0;
    EXPECT_EQ(wc, want) << d->dump();
  }
  EXPECT_EQ(inv::meal_effects(broken).size(), 1u) << "effects that are no list add nothing";
}

// char_obj is never set here, so there is nobody to take the food.
TEST_F(FeedingTableTest, ATapWithoutAPetFliesBackAndEatsNothing) {
  own({{1, 3}});
  build();
  table->show(true, {}, true);
  frame_step(50);
  auto it = table->item_of("food_item_1");
  ASSERT_TRUE(it);
  auto c = it->parent()->local_to_content(it->x, it->y);
  tap(c.x, c.y);
  frame_step(400);
  EXPECT_EQ(lib_stats::get_food_qty(1), 3);
  for (const auto& a : heard_actions()) EXPECT_NE(a, "eat");
}

TEST_F(FeedingTableTest, OnlyALiftedTapFeedsAPetAtTheTableNotACancelledTouch) {
  // Both endings go through the same touch, so the phase alone decides whether the pet eats.
  for (const char* end : {"cancelled", "ended"}) {
    // A need of 5 keeps the pet from refusing, which would look the same as a touch that fed
    // nothing.
    seat_pet({{1, 3}}, 5);
    frame_step(50);
    heard.clear();
    auto it = table->item_of("food_item_1");
    ASSERT_TRUE(it);
    const auto c = it->parent()->local_to_content(it->x, it->y);
    touch("began", c.x, c.y);
    frame_step(20);
    touch(end, c.x, c.y);
    frame_step(400);
    const bool fed = std::string(end) == "ended";
    EXPECT_EQ(lib_stats::get_food_qty(1), fed ? 2 : 3) << end;
    const auto a = heard_actions();
    EXPECT_EQ(std::count(a.begin(), a.end(), "eat"), fed ? 1 : 0) << end;
    table->destroy();
    room->destroy();
  }
}

namespace {
// Steps time in pieces of 50 ms and returns the smallest y seen, including the one at the start. A
// smaller y is higher on screen, so a result below the rest position means the node rose.
float lowest_y(const inv::NodePtr& n, double ms, const std::function<void(double)>& step) {
  float low = n->y;
  for (double t = 0; t < ms; t += 50) {
    step(50);
    low = std::min(low, n->y);
  }
  return low;
}
}  // namespace

TEST_F(FeedingTableTest, TheBirthdayCakeHopsEveryFewSecondsButNotWhileHeldNorInTheShop) {
  own({{105, 1}});
  build();
  table->show(true, {}, true);
  auto cake = std::dynamic_pointer_cast<inv::FoodObject>(table->item_of("food_item_1"));
  // Only a food with the cake flag is expected to have the separate layer that hops.
  ASSERT_TRUE(cake && cake->cake);
  auto layer = (*cake->layers)["cake"];
  const float rest = layer->y;
  auto step = [this](double ms) { frame_step(ms); };
  EXPECT_FLOAT_EQ(lowest_y(layer, 1950, step), rest) << "at least 2000 ms of waiting first";
  // Together with the wait above this reaches 3250 ms, which leaves 250 ms for a hop that starts
  // as late as 3000 to rise by 20.
  EXPECT_LT(lowest_y(layer, 1300, step), rest - 20) << "a hop by 3000 ms";
  frame_step(2000);  // the hop and its settling end
  inv::TouchEvent e;
  e.phase = "began";
  // The event goes straight to the cake with only its phase set, because no position is needed to
  // hold it.
  cake->on_touch(e);
  EXPECT_FLOAT_EQ(lowest_y(layer, 6000, step), rest) << "held: no hop";
  e.phase = "ended";
  cake->on_touch(e);
  EXPECT_LT(lowest_y(layer, 3300, step), rest - 20) << "let go: hopping again";

  // The same food built for the shop, to show that the hop depends on where it stands and not on
  // the definition alone.
  auto shop = inv::new_food_object(inv::food_def(105), {"shop", 0, 0, room.get()});
  const float shop_rest = (*shop->layers)["cake"]->y;
  EXPECT_FLOAT_EQ(lowest_y((*shop->layers)["cake"], 6000, step), shop_rest) << "the shop's cake stands still";
  EXPECT_FLOAT_EQ(shop->fields.value("y_offset", 1.0f), 0);
}

TEST_F(FeedingTableTest, TheRewardShineIsSizedByItsScalesAndFadesAway) {
  own({{1, 1}});
  build();
  table->show(true, {}, true);
  table->start_shine(true, 10, 5, nullptr, true);
  auto shine = std::dynamic_pointer_cast<inv::UnlockShine>(table->item_of("shine"));
  ASSERT_TRUE(shine);
  // The two widths differ, 93.6 against 70.2, so a shine that used one scale for both pictures
  // would fail.
  EXPECT_FLOAT_EQ((*shine->items)["spin1"]->width(), 93.6f);
  EXPECT_FLOAT_EQ((*shine->items)["spin2"]->width(), 70.2f);
  frame_step(1000);
  EXPECT_TRUE(table->item_of("shine")) << "still shining";
  // 2300 ms after the start in all, by which time the fade has ended and the item has been
  // removed.
  frame_step(1300);
  EXPECT_FALSE(table->item_of("shine")) << "faded out and gone";
}

TEST_F(FeedingTableTest, AnArrivingPotionScrollsIntoSlotTwoAndFliesIn) {
  own({{1, 1}, {2, 1}, {3, 4}, {4, 1}});
  build();
  table->show(true, {}, true);
  table->scroll_to_food_item(9999, 0, -100, *room);
  EXPECT_FALSE(room->animate_cooked_potion) << "a food not on the table changes nothing";
  EXPECT_EQ(table->start, 1);
  table->scroll_to_food_item(3, 0, -100, *room);
  // Food 3 is brought to the middle slot, so the carousel starts at food 2.
  EXPECT_EQ(slots(), (std::vector<int>{2, 3, 4}));
  auto tmp = table->item_of("tmp_food");
  ASSERT_TRUE(tmp && room->animate_cooked_potion);
  auto num = std::dynamic_pointer_cast<platform::bmfont::BitmapText>(table->item_of("qty_number_2"));
  // The number already drawn stays one short until the flying potion lands, while the stock is 4
  // all along.
  EXPECT_EQ(num->text(), "3") << "one of the four still on its way";
  // Scrolling only leaves this function on the room; the flight starts when it is called, and the
  // count is corrected at its end.
  room->animate_cooked_potion();
  frame_step(700);
  EXPECT_FALSE(table->item_of("tmp_food"));
  EXPECT_EQ(num->text(), "4");
}

// The hospital's table feeds a pet waiting on a sofa: the room seats it
// again where it would otherwise go idle.
class SofaFeedingTest : public FeedingTableTest {
 protected:
  lib_character::CharacterPtr pet;
  std::vector<bool> seated;  // the `silent` of each put_on_sofa call
  // What the room's hook answers: true when it could seat the pet, false when the table has to
  // fall back to idle.
  bool seats = true;
  // Sets up potions 56, two of them, and 57, just one, with a pet already on the sofa. Without the
  // hook the room has no way to seat it.
  void build_hospital(bool with_room_hook = true) {
    own({{56, 2}, {57, 1}});
    room = make_room("kitchen");
    if (with_room_hook)
      room->put_on_sofa = [this](bool silent) {
        seated.push_back(silent);
        // Does what a room that seats the pet would do, so the table finds the expected state
        // after the call.
        if (seats) pet->current_state = "sofa";
        return seats;
      };
    pet = add_pet(room, 240, 150);
    pet->current_state = "sofa";
    pet->force_eat_table_state = true;
    inv::KitchenTableParams p;
    p.kind = "hospital";
    p.x = 240;
    p.y = 250;
    p.group = room->layer("table").get();
    table = inv::new_kitchen_table(std::move(p));
    // The seating hook belongs to the room, so this table is given the room as its game.
    table->game = room;
    table->char_obj = pet;
    table->show(true, {}, true);
    // Drops whatever building the scene sent, so that the tests count only their own actions.
    heard.clear();
  }
  // Looks the food up by id, so a test need not know which slot it landed in; null when it is not
  // shown.
  inv::NodePtr item(int food) {
    for (int s = 1; s <= 3; ++s)
      if (auto it = table->item_of("food_item_" + std::to_string(s)); it && it->fields.value("item_id", 0) == food)
        return it;
    return nullptr;
  }
  platform::display::Vec2 at(const inv::NodePtr& n) { return n->parent()->local_to_content(n->x, n->y); }
  // Aims 15 units past the mouth's own y in the pet's coordinates and converts that to content
  // coordinates for the drag.
  platform::display::Vec2 mouth() {
    return pet->local_to_content(pet->coords_mouth.value("x", 0.0f), pet->coords_mouth.value("y", 0.0f) + 15);
  }
  std::vector<Json> events(const std::string& action) {
    std::vector<Json> out;
    for (auto& e : heard["stats_update"])
      if (e.value("action", "") == action) out.push_back(e);
    return out;
  }
};

TEST_F(SofaFeedingTest, LeavingTheMouthSeatsThePetAgainUnlessNoRoomDoesIt) {
  // The number of idles is 3 whenever the pet is not seated: two for leaving the mouth and one for
  // letting go.
  struct Case {
    bool hook, seats;
    std::size_t idles;
    const char* what;
  } cases[] = {
      {true, true, 0, "the room seats the pet: no idle"},
      {true, false, 3, "the room cannot seat it: idle"},
      {false, false, 3, "no room hook: idle"},
  };
  for (const auto& c : cases) {
    // The fixture's list outlives a row, so it is emptied before the calls of this row are
    // counted.
    seated.clear();
    seats = c.seats;
    build_hospital(c.hook);
    EXPECT_FALSE(table->transitions && table->transitions->count("bounce_1")) << "the hospital lays out without a bounce";
    auto it = item(56);
    ASSERT_TRUE(it);
    const auto from = at(it), m = mouth(), away = platform::display::Vec2{from.x, from.y + 20};
    // The finger goes to the mouth, away, back, away again and is lifted there, so the mouth opens
    // twice and no meal begins.
    touch("began", from.x, from.y);
    touch("moved", m.x, m.y);
    touch("moved", away.x, away.y);
    touch("moved", m.x, m.y);
    touch("moved", away.x, away.y);
    touch("ended", away.x, away.y);
    ++finger;
    const auto a = heard_actions();
    EXPECT_EQ(std::count(a.begin(), a.end(), "hospital_s_eat_wait"), 2) << c.what;
    EXPECT_EQ(std::count(a.begin(), a.end(), "open_mouth"), 0) << c.what;
    // Out of the mouth twice, then let go away from it.
    EXPECT_EQ(static_cast<std::size_t>(std::count(a.begin(), a.end(), "idle")), c.idles) << c.what;
    // One call for each time the pet would otherwise have gone idle, each with silent set.
    if (c.hook) { EXPECT_EQ(seated, std::vector<bool>(3, true)) << c.what << ": always silent"; }
    frame_step(400);
    EXPECT_EQ(lib_stats::get_food_qty(56), 2) << c.what;
    table->destroy();
    room->destroy();
  }
}

TEST_F(SofaFeedingTest, APotionDrunkOnTheSofaIsTheHospitalsEatingAndSeatsThePetAfterItsAnimation) {
  struct Case {
    // Potion 57 sends two actions and only the second carries effects; potion 56 sends one that
    // carries them itself. The state decides between the sofa's action and the ordinary reaction
    // to a bad potion.
    int potion;
    const char* state;
    std::vector<std::string> actions;  // after the meal's first action
    std::vector<bool> effects;         // whether each carries effects
  } cases[] = {
      {56, "sofa", {"hospital_s_eat"}, {true}},
      {57, "sofa", {"hospital_s_eat", "hospital_s_eat"}, {false, true}},
      {56, "floor", {"eat_potion_bad"}, {true}},
      {57, "floor", {"eat_potion_bad", "get_sick"}, {false, true}},
  };
  for (const auto& c : cases) {
    seated.clear();
    build_hospital();
    // Overrides the sofa state that build_hospital set, for the rows where the pet is on the
    // floor.
    pet->current_state = c.state;
    auto it = item(c.potion);
    ASSERT_TRUE(it);
    const auto from = at(it), m = mouth();
    drag(from.x, from.y, m.x, m.y);
    const bool sofa = std::string(c.state) == "sofa";
    auto a = heard_actions();
    EXPECT_EQ(std::count(a.begin(), a.end(), sofa ? "hospital_s_eat_wait" : "open_mouth"), 2) << c.state
        << ": the mouth opens, then the meal begins";
    frame_step(300);
    std::vector<Json> meal;
    for (auto& e : heard["stats_update"]) {
      const std::string n = e.value("action", "");
      // hospital_s_eat is compared whole, so the waiting action hospital_s_eat_wait is not counted
      // as part of the meal.
      if (n == "hospital_s_eat" || n.rfind("eat_potion", 0) == 0 || n == "get_sick") meal.push_back(e);
    }
    ASSERT_EQ(meal.size(), c.actions.size()) << c.potion << " " << c.state;
    for (std::size_t i = 0; i < meal.size(); ++i) {
      EXPECT_EQ(meal[i]["action"], c.actions[i]);
      EXPECT_EQ(meal[i].contains("effects"), c.effects[i]) << c.potion << " " << i;
      EXPECT_EQ(meal[i].contains("add_anim_callback"), sofa) << "only the sofa's meal seats the pet again";
    }
    // One unit is used: 56 goes from 2 to 1 and 57 from 1 to 0.
    EXPECT_EQ(lib_stats::get_food_qty(c.potion), c.potion == 56 ? 1 : 0);
    // The meal has been sent, but the pet is seated only when its animation callback runs, which
    // happens below.
    EXPECT_TRUE(seated.empty());
    if (sofa) {
      if (meal.size() > 1) {
        // The callback of the first action runs late, so it has to look at the pet's state at that
        // moment rather than at the start of the meal.
        pet->current_state = "air";  // picked up meanwhile
        stats_callbacks::run(meal[0]["add_anim_callback"]);
        EXPECT_TRUE(seated.empty()) << "a pet that left the sofa is not seated";
      }
      pet->current_state = "sofa";
      stats_callbacks::run(meal.back()["add_anim_callback"]);
      EXPECT_EQ(seated, std::vector<bool>{true});
    }
    table->destroy();
    room->destroy();
  }
}

TEST_F(FeedingTableTest, BadFoodDataAndAGoneVariantAreNamedAndTheTableStillFeeds) {
  // Replaces the food table with one that has faults: plain has no img and its effects are an
  // object, odd has a text for sort_index.
  state_defs::set_table("items_def_food", Json::parse(R"([
    {"name": "plain", "effects": {"food": 3}},
    {"name": "odd", "img": "apple", "sort_index": "x", "effects": [{"name": "food", "value": 4}]},
    {"name": "gone", "img": "apple"}
  ])"));
  own({{1, 2}, {2, 1}});
  // Written straight into the store to get a negative count for food 3, which must not take up a
  // slot.
  lib_stats::store().owned_items["food"]["3"]["qty"] = -4;
  room = make_room("kitchen");
  inv::KitchenTableParams p;
  p.id = 99;
  p.x = 240;
  p.y = 250;
  p.group = room->layer("table").get();
  table = inv::new_kitchen_table(std::move(p));
  EXPECT_TRUE(platform::log::contains("table: no variant 99 in kitchen_table; showing variant 1"));
  ASSERT_TRUE(table->item_of("table"));
  auto pet = add_pet(room);
  table->char_obj = pet;
  table->show(true, {}, true);
  EXPECT_EQ(slots(), (std::vector<int>{1, 2, 0})) << "a negative count lists nothing; a bad sort_index sorts as 0";
  EXPECT_TRUE(platform::log::contains("food plain has no img"));
  auto it = table->item_of("food_item_1");
  ASSERT_TRUE(it);
  const auto c = it->parent()->local_to_content(it->x, it->y);
  heard.clear();
  tap(c.x, c.y);
  frame_step(400);
  std::vector<Json> eaten;
  for (auto& e : heard["stats_update"])
    if (e.value("action", "") == "eat" && e.contains("effects")) eaten.push_back(e["effects"]);
  ASSERT_EQ(eaten.size(), 1u);
  // The faulty effects are dropped, and the meal still carries its single wc step.
  EXPECT_EQ(eaten[0], Json::parse(R"([{"name": "wc", "value": 1}])"));
  EXPECT_TRUE(platform::log::contains("the effects of plain are no list"));
  EXPECT_EQ(lib_stats::get_food_qty(1), 1);
  // Puts the ordinary definitions back, so later tests do not read this table.
  state_defs::reset();
}

TEST_F(FeedingTableTest, AGlowPulsesEveryTwoSecondsAndTurnsOnceIn15) {
  room = make_room("kitchen");
  auto glow = inv::new_food_glow(Json::parse(R"({"scale": 1.1, "y": -4})"), room.get());
  auto img = (*glow->items)["glow"];
  // The base scale of 1.2 times the 1.1 from the record gives 1.32.
  EXPECT_FLOAT_EQ(img->xScale, 1.32f);
  EXPECT_FLOAT_EQ(img->y, -4);
  frame_step(1000);
  EXPECT_NEAR(img->alpha, 0.28, 0.005) << "faintest half way";
  frame_step(1000);
  EXPECT_NEAR(img->alpha, 0.35, 0.005);
  frame_step(5500);
  // 1000, 1000 and 5500 ms make 7500, half of the 15 second turn, so the angle is 180 degrees.
  EXPECT_NEAR(img->rotation, 180, 2);
  // A value that is no record falls back to the base scale and no offset.
  auto plain = inv::new_food_glow(Json("not a record"), room.get());
  EXPECT_FLOAT_EQ((*plain->items)["glow"]->xScale, 1.2f);
  EXPECT_FLOAT_EQ((*plain->items)["glow"]->y, 0);
  // On the table the glow lies behind its food.
  own({{105, 1}});
  build();
  table->show(true, {}, true);
  auto g = table->item_of("food_glow_1"), it = table->item_of("food_item_1");
  ASSERT_TRUE(g && it);
  EXPECT_FLOAT_EQ(it->y, -7) << "the cake's y_offset";
  EXPECT_FLOAT_EQ(g->y, it->y) << "the glow takes the item's place";
  const auto& kids = table->main->children();
  // Children are drawn in order, so the glow has to come before the food to lie behind it.
  EXPECT_LT(std::find(kids.begin(), kids.end(), g), std::find(kids.begin(), kids.end(), it));
}

TEST_F(FeedingTableTest, AFoodCannotBeDraggedUnderTheAdBanner) {
  // The banner's drag offset checked below depends on these positions, so they are loaded first.
  lib_object_position::load();
  display_host::settings()["showAds"] = true;
  display_host::host().banner_shown = [] { return true; };
  own({{1, 1}});
  build();
  table->show(true, {}, true);
  auto it = table->item_of("food_item_1");
  const auto from = it->parent()->local_to_content(it->x, it->y);
  touch("began", from.x, from.y);
  // Drags to the very top of the screen, well into the area kept for the banner.
  touch("moved", from.x, 0);
  EXPECT_GE(it->content_bounds().yMin, lib_object_position::banner_drag_offset() - 0.01);
  touch("ended", from.x, 0);
  // Settings and host are shared by all tests, so the banner is switched off again at the end.
  display_host::settings()["showAds"] = false;
  display_host::host().banner_shown = nullptr;
}

TEST_F(FeedingTableTest, APetThatIsNotHungryRefusesOnADrawBelow25AndAHungryOneNever) {
  // 24 and 25 sit on either side of the limit. The last row draws 1, which would mean refusal, but
  // a need of 5 makes the pet hungry, so it eats.
  struct Case {
    int draw;
    int food;  // the pet's food need
    bool refused;
  } cases[] = {{24, 80, true}, {25, 80, false}, {1, 5, false}};
  for (const auto& c : cases) {
    seat_pet({{1, 2}}, c.food);
    const int draw = c.draw;
    // Only the draw from 1 to 100 is fixed; every other range returns its lower bound, which keeps
    // the rest of the run predictable.
    state_env::hooks().random_int = [draw](int lo, int hi) { return lo == 1 && hi == 100 ? draw : lo; };
    heard.clear();
    auto it = table->item_of("food_item_1");
    const auto from = it->parent()->local_to_content(it->x, it->y);
    // The mouth is stored in the table's coordinates, not the pet's, and is converted for the
    // drag.
    const auto mouth = table->local_to_content(table->mouth.x, table->mouth.y);
    drag(from.x, from.y, mouth.x, mouth.y);
    frame_step(400);
    // The hook is removed before the next row builds its room, so the fixed draw does not reach
    // into it.
    state_env::hooks().random_int = nullptr;
    const auto a = heard_actions();
    EXPECT_EQ(std::count(a.begin(), a.end(), "eat_no"), c.refused ? 1 : 0) << c.draw << " " << c.food;
    EXPECT_EQ(lib_stats::get_food_qty(1), c.refused ? 2 : 1) << c.draw << " " << c.food;
    table->destroy();
    room->destroy();
  }
}

TEST_F(FeedingTableTest, SlidingOutMidSlideContinuesFromWhereTheTableIsAndOnlyTheLastCallbackRuns) {
  own({{1, 1}});
  build();
  int in = 0, out = 0;
  // Without the third argument the table slides, which the test needs in order to interrupt it.
  table->show(true, [&in] { ++in; });
  EXPECT_TRUE(table->shown && table->isVisible);
  frame_step(100);
  // Taken in the middle of the slide; the slide out has to begin from this very height.
  const float mid = table->main->y;
  EXPECT_GT(mid, 0) << "still on its way up";
  table->show(false, [&out] { ++out; });
  EXPECT_FALSE(table->shown) << "shown follows the call, not the slide";
  EXPECT_FLOAT_EQ(table->main->y, mid) << "no jump";
  frame_step(400);
  // The callback given to the first show is dropped when the second call replaces its slide, so
  // only out is counted.
  EXPECT_EQ(in, 0) << "the stopped slide tells nothing";
  EXPECT_EQ(out, 1);
  EXPECT_FALSE(table->isVisible);
  // Hidden, the table rests 110 below its shown position, and its food items are removed.
  EXPECT_FLOAT_EQ(table->main->y, 110);
  EXPECT_FALSE(table->item_of("food_item_1"));
}
