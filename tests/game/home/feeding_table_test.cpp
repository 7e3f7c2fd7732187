// The feeding table: what its carousel shows of the owned foods, how it
// turns and loses entries, and the meal's effects.
#include <gtest/gtest.h>

#include "game/state/lib_stats.hpp"
#include "platform/bmfont/bitmap_text.hpp"
#include "game/state/state_defs.hpp"
#include "tests/game/home/room_fixture.hpp"

class FeedingTableTest : public RoomTest {
 protected:
  inv::RoomPtr room;
  std::shared_ptr<inv::KitchenTable> table;
  void own(std::vector<std::pair<int, int>> foods) {
    lib_stats::store().owned_items = Json::object();
    for (auto [id, qty] : foods) lib_stats::inc_food_qty(id, qty);
  }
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
      out.push_back(it ? it->fields.value("item_id", 0) : 0);
    }
    return out;
  }
  bool arrows() { return table->item_of("arrow_left")->isVisible && table->item_of("arrow_right")->isVisible; }
};

TEST_F(FeedingTableTest, TheCarouselShowsWhatIsOwnedAndWrapsAround) {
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
    table->start = c.start;
    table->show_food_items();
    EXPECT_EQ(slots(), c.shown) << c.owned.size() << " kinds";
    EXPECT_EQ(arrows(), c.arrows) << c.owned.size() << " kinds";
    EXPECT_EQ(table->food_table.size(), c.owned.size());
    table->destroy();
  }
}

TEST_F(FeedingTableTest, ArrowsWrapAndCountsAreCappedAt99) {
  own({{1, 150}, {2, 1}, {3, 1}, {4, 1}});
  build();
  table->show(true, {}, true);
  auto num = std::dynamic_pointer_cast<platform::bmfont::BitmapText>(table->item_of("qty_number_1"));
  ASSERT_TRUE(num);
  EXPECT_EQ(num->text(), "99");
  EXPECT_EQ(table->food_table[0]["count"], 150) << "the count itself stays whole";
  table->turn(-1);
  EXPECT_EQ(table->start, 4);
  EXPECT_EQ(slots(), (std::vector<int>{4, 1, 2}));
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
  EXPECT_EQ(table->start, 0);
  EXPECT_EQ(slots(), (std::vector<int>{0, 0, 0}));
}

TEST_F(FeedingTableTest, AMealCarriesExactlyOneWc) {
  const Json listed = Json::parse(R"({"name": "bread", "effects": [{"name": "food", "value": 10}, {"name": "wc", "value": 1}]})");
  const Json none = Json::parse(R"({"name": "tea", "effects": [{"name": "food", "value": 3}]})");
  const Json broken = Json::parse(R"({"name": "odd", "effects": {"food": 3}})");
  for (const Json* d : {&listed, &none, &broken}) {
    const Json e = inv::meal_effects(*d);
    int wc = 0;
    for (const Json& x : e) wc += x["name"] == "wc" ? x["value"].get<int>() : 0;
    EXPECT_EQ(wc, 1) << d->dump();
  }
  EXPECT_EQ(inv::meal_effects(broken).size(), 1u) << "effects that are no list add nothing";
}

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

namespace {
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
  ASSERT_TRUE(cake && cake->cake);
  auto layer = (*cake->layers)["cake"];
  const float rest = layer->y;
  auto step = [this](double ms) { frame_step(ms); };
  EXPECT_FLOAT_EQ(lowest_y(layer, 1950, step), rest) << "at least 2000 ms of waiting first";
  EXPECT_LT(lowest_y(layer, 1300, step), rest - 20) << "a hop by 3000 ms";
  frame_step(2000);  // the hop and its settling end
  inv::TouchEvent e;
  e.phase = "began";
  cake->on_touch(e);
  EXPECT_FLOAT_EQ(lowest_y(layer, 6000, step), rest) << "held: no hop";
  e.phase = "ended";
  cake->on_touch(e);
  EXPECT_LT(lowest_y(layer, 3300, step), rest - 20) << "let go: hopping again";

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
  EXPECT_FLOAT_EQ((*shine->items)["spin1"]->width(), 93.6f);
  EXPECT_FLOAT_EQ((*shine->items)["spin2"]->width(), 70.2f);
  frame_step(1000);
  EXPECT_TRUE(table->item_of("shine")) << "still shining";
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
  EXPECT_EQ(slots(), (std::vector<int>{2, 3, 4}));
  auto tmp = table->item_of("tmp_food");
  ASSERT_TRUE(tmp && room->animate_cooked_potion);
  auto num = std::dynamic_pointer_cast<platform::bmfont::BitmapText>(table->item_of("qty_number_2"));
  EXPECT_EQ(num->text(), "3") << "one of the four still on its way";
  room->animate_cooked_potion();
  frame_step(700);
  EXPECT_FALSE(table->item_of("tmp_food"));
  EXPECT_EQ(num->text(), "4");
}
