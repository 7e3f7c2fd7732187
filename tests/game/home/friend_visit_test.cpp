/*
 * Follows hidden prizes from the choice of spots, through the nosing that finds them and the throw
 * to the floor, to the tap that adds them to the food stock, and also covers a friend's random
 * looks and the pet's walk-in. The state lies in lib_stats game data: prize_locations holds open
 * spots, prizes the pool to draw from, found_prizes what lies on the floors. A typical test writes
 * these records, builds a room, dispatches a nosing and reads the records back. Records must be in
 * place before on_create, which already acts on them.
 */
#include <gtest/gtest.h>

#include <random>
#include <set>

#include "game/state/state_defs.hpp"
#include "tests/game/home/room_fixture.hpp"

class FriendVisitTest : public RoomTest {
 protected:
  // The fixed seed repeats the same draws on each run, so the tests that wait for every outcome to
  // turn up do not pass or fail by luck.
  std::mt19937 rng{7};
  void SetUp() override {
    RoomTest::SetUp();
    lib_stats::set_game_data("last_shower", now, true);
  }
  // Call this before the first draw of a test. Both bounds are inclusive, and the hook captures
  // the fixture, so it must not be used after the fixture is gone.
  void real_dice() {
    state_env::hooks().random_int = [this](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  }
  // Spots are grouped by room, then object; an object holds true when it is one whole spot, or a
  // map of parts. {"kitchen": {"fridge": {"door": true}, "oven": true}} counts 2, and an object
  // whose map has been emptied counts 0.
  static int spot_count(const Json& spots) {
    int n = 0;
    for (auto& [room, objs] : spots.items())
      for (auto& [k, e] : objs.items()) n += e.is_object() ? static_cast<int>(e.size()) : 1;
    return n;
  }
  // A room with an object that has two drawer parts.
  inv::RoomPtr kitchen_with(const char* key, std::vector<const char*> parts) {
    auto r = make_room("kitchen");
    auto obj = lib_object::new_object();
    obj->name = key;
    obj->x = 200;
    obj->y = 150;
    r->layer("middle")->insert(obj);
    for (auto p : parts) {
      auto part = platform::display::new_rect(obj.get(), 0, 0, 10, 10);
      part->name = p;
      (*obj->items)[p] = part;
    }
    (*r->items)[key] = obj;
    // Runs last, when the object and its parts are already in the room's items.
    r->on_create();
    return r;
  }
  // A null target leaves the key out of the event altogether. The tests look for the prize right
  // after this call, with no frame in between, so the find has to happen inside the dispatch.
  void nose(const char* item, const char* target) {
    Json e = {{"item", item}};
    if (target) e["target"] = target;
    platform::input::bus().dispatch("nosing", e);
  }
  // A search from the end that may start only at position 0 is a test for the prefix. Prizes still
  // in the air count as well as landed ones.
  int prizes_on_floor(const inv::RoomPtr& r) {
    int n = 0;
    for (auto& [k, v] : *r->items) n += k.rfind("found_prize_", 0) == 0;
    return n;
  }
};

TEST_F(FriendVisitTest, AFriendsHomeHidesOneToFivePrizesInDistinctSpots) {
  real_dice();
  std::set<int> counts;
  std::set<std::string> rooms_seen;
  bool two_parts_of_one_object = false;
  // Enough visits for each count from 1 to 5, each room and the rarer case of two parts in one
  // object to turn up.
  for (int i = 0; i < 400; ++i) {
    const Json d = inv::new_friend_data();
    const Json& spots = d["game"]["prize_locations"];
    const int n = spot_count(spots);
    counts.insert(n);
    for (auto& [room, objs] : spots.items()) {
      rooms_seen.insert(room);
      for (auto& [k, e] : objs.items()) {
        // A plain true must match a listed spot with an empty part name; a map must contain the
        // part of a listed spot.
        bool known = false;
        for (const auto& s : inv::prize_spots_def())
          known |= room == s.room && k == s.object && (e == true ? s.part[0] == 0 : e.contains(s.part));
        EXPECT_TRUE(known) << room << " " << k << " " << e.dump();
        if (e.is_object() && e.size() == 2) two_parts_of_one_object = true;
      }
    }
    EXPECT_EQ(d["stats"]["fun"], 100);
    EXPECT_EQ(d["stats"]["wc"], 0);
    EXPECT_TRUE(d["game"]["found_prizes"].empty());
    EXPECT_FALSE(d["rooms"].contains("art_room"));
  }
  // Comparing whole sets also rules out a visit with no prize or with six.
  EXPECT_EQ(counts, (std::set<int>{1, 2, 3, 4, 5}));
  EXPECT_EQ(rooms_seen, (std::set<std::string>{"bathroom", "kitchen", "livingroom", "bedroom"}));
  EXPECT_TRUE(two_parts_of_one_object);
  EXPECT_EQ(inv::prize_spots_def().size(), 33u);
  EXPECT_STREQ(inv::prize_spots_def()[32].part, "second_door");
  // At home: one spot and nothing else.
  const Json mine = inv::new_friend_data(true);
  EXPECT_EQ(spot_count(mine["game"]["prize_locations"]), 1);
  EXPECT_FALSE(mine.contains("rooms"));
  EXPECT_FALSE(mine["game"].contains("prizes"));
}

TEST_F(FriendVisitTest, ThePoolHoldsEachAllowedFoodOnceAndTwoPotions) {
  real_dice();
  const Json& foods = state_defs::table("items_def_food");
  for (bool christmas : {false, true}) {
    settings::set("item_packs", christmas ? Json{{"christmas", true}} : Json::object());
    const Json pool = inv::new_friend_data()["game"]["prizes"];
    std::set<int> seen;
    int potions = 0, packed = 0;
    for (const Json& id : pool) {
      // The second member of insert's result is false for an id already seen, which is how a
      // repeat in the pool fails.
      EXPECT_TRUE(seen.insert(id.get<int>()).second) << "once: " << id;
      // Food ids start at 1 while the table is indexed from 0.
      const Json& f = foods[id.get<std::size_t>() - 1];
      potions += f.value("is_potion", false);
      packed += f.contains("pack");
      if (f.contains("pack")) { EXPECT_EQ(f["pack"], "christmas"); }
    }
    EXPECT_EQ(potions, 2);
    // With no pack switched on the pool may hold no packed food; with christmas on it must hold at
    // least one.
    EXPECT_EQ(packed > 0, christmas);
  }
}

TEST_F(FriendVisitTest, LooksAndSlotsSkipDisabledExcludedAndSwitchedOffPacks) {
  real_dice();
  Json w = state_defs::table("items_def_wardrobe");
  // Everything is disabled first, then index 2, which is id 3, is allowed again. The entry at
  // index 4 is replaced as a whole, so it has no disabled flag and exclude_friend alone has to
  // keep it out.
  for (auto& e : w["clothes"]) e["disabled"] = true;
  w["clothes"][2].erase("disabled");             // clothes 3 only
  w["clothes"][4] = {{"exclude_friend", true}};  // never
  w["hats"] = Json::array({{{"pack", "halloween"}}});  // a switched-off pack: no hat ever
  for (auto& e : w["hair_elastics"]) e["disabled"] = true;
  state_defs::set_table("items_def_wardrobe", w);
  std::set<int> clothes;
  for (int i = 0; i < 200; ++i) {
    const Json c = inv::new_friend_data()["character"];
    clothes.insert(c["clothes"].get<int>());
    EXPECT_EQ(c["hat"], 0);
    EXPECT_EQ(c["hair_elastics"], 1) << "the fallback when none qualifies";
    // An accessory and a necklace are never worn together.
    if (c["accessory"] != 0) { EXPECT_EQ(c["necklace"], 0); }
    if (c["eyelashes"] == 0) EXPECT_FALSE(c.contains("eyelashes_col_1"));
    else EXPECT_EQ(c["eyelashes_col_1"]["color"].size(), 4u);
  }
  // 0 is the draw of no clothes, so it turns up beside the one allowed id.
  EXPECT_EQ(clothes, (std::set<int>{0, 3}));
}

TEST_F(FriendVisitTest, TheFridgesSecondDoorIsAnotherSpot) {
  lib_stats::set_game_data("prize_locations", {{"kitchen", {{"fridge", {{"door", true}}}}}});
  lib_stats::set_game_data("last_trash_found", now);  // no trash this time
  auto r = kitchen_with("fridge", {"door", "second_door"});
  // The door holds the prize, so nosing the second door gives nothing and must not use up the spot
  // either.
  nose("fridge", "second_door");
  EXPECT_EQ(prizes_on_floor(r), 0);
  nose("fridge", "door");
  EXPECT_EQ(prizes_on_floor(r), 1);
  nose("fridge", "door");
  EXPECT_EQ(prizes_on_floor(r), 1) << "found once";
  EXPECT_EQ(game("found_prizes").size(), 1u);
  EXPECT_TRUE(state_env::logged_events().size() > 0);
  r->destroy();
  // A new room lays out the recorded prizes again, so without this the next kitchen would start
  // with one on its floor and the count of 3 below would come out as 4.
  lib_stats::set_game_data("found_prizes", nullptr);
  // Both drawers of one object can hide a prize; the whole-object spot needs no part.
  lib_stats::set_game_data("prize_locations",
                           {{"kitchen", {{"drawer_left", {{"drawer_top", true}, {"drawer_bottom", true}}}, {"oven", true}}}});
  auto r2 = kitchen_with("drawer_left", {"drawer_top", "drawer_bottom"});
  // Entered in the items only, in no layer and after on_create, and still found: the object is
  // looked up when the nosing arrives.
  auto oven = lib_object::new_object();
  (*r2->items)["oven"] = oven;
  nose("drawer_left", "drawer_top");
  nose("drawer_left", "drawer_bottom");
  nose("oven", "door_of_oven");
  EXPECT_EQ(prizes_on_floor(r2), 3);
  // The found parts are gone but the object's empty map stays behind. It no longer counts as an
  // open spot, so it must not block the next hiding at home.
  EXPECT_TRUE(game("prize_locations")["kitchen"]["drawer_left"].empty());
}

TEST_F(FriendVisitTest, AtHomeOneSpotAtATimeAfter180Seconds) {
  struct Case {
    const char* what;
    Json spots;
    Json last_hidden;  // seconds ago, null: never
    bool hides;
  };
  // Two conditions must both hold: no open spot is left anywhere, and 180 seconds or more have
  // passed since the last hiding. A missing time counts as long enough.
  const Case cases[] = {
      {"never hidden", nullptr, nullptr, true},
      {"179 s", nullptr, 179, false},
      {"180 s", nullptr, 180, true},
      {"a spot is left", {{"bedroom", {{"clock", true}}}}, 1000, false},
      {"only found parts", {{"kitchen", {{"drawer_left", Json::object()}}}}, 1000, true},
  };
  for (const auto& c : cases) {
    lib_stats::set_game_data("prize_locations", c.spots);
    lib_stats::set_game_data("hidden_item_time", c.last_hidden.is_null() ? Json() : Json(now - c.last_hidden.get<int>()));
    // A bathroom, though the records name the bedroom and the kitchen: a spot left in one room
    // holds back hiding in the whole home.
    auto r = make_room("bathroom");
    r->on_create();
    const Json spots = game("prize_locations");
    if (c.hides) {
      EXPECT_EQ(spot_count(spots), 1) << c.what;
      EXPECT_EQ(game("hidden_item_time"), now) << c.what;
    } else {
      // Without a new hiding the record stays exactly as it was, a null included.
      EXPECT_EQ(spots, c.spots) << c.what;
    }
  }
}

TEST_F(FriendVisitTest, AtHomeAFoundSpotYieldsTrashAfter120SecondsAtOneInFour) {
  struct Case {
    const char* what;
    Json last_trash;
    int roll;
    bool friends;
    bool trash;
  };
  // Trash needs 120 seconds since the last trash, a roll of 25 or less and the player's own home.
  // The rows sit on both sides of each limit: 25 and 26, 119 and 120.
  const Case cases[] = {
      {"none before, roll 25", nullptr, 25, false, true},
      {"none before, roll 26", nullptr, 26, false, false},
      {"119 s", 119, 1, false, false},
      {"120 s", 120, 1, false, true},
      {"a friend's spots", nullptr, 1, true, false},
  };
  for (const auto& c : cases) {
    lib_stats::store().friend_mode = c.friends;
    lib_stats::store().friend_data = c.friends ? inv::new_friend_data() : Json();
    lib_stats::set_game_data("found_prizes", nullptr);
    lib_stats::set_game_data("prize_locations", {{"kitchen", {{"oven", true}}}});
    lib_stats::set_game_data("last_trash_found", c.last_trash.is_null() ? Json() : Json(now - c.last_trash.get<int>()));
    auto r = kitchen_with("oven", {});
    const auto before = r->layer("trash")->num_children();
    // Queued only now, after the friend data and the room are made, so that their own draws cannot
    // use up the roll meant for the nosing.
    dice = {c.roll};
    nose("oven", nullptr);
    dice.clear();
    EXPECT_EQ(r->layer("trash")->num_children() > before, c.trash) << c.what;
    // A find gives either trash or a prize, never both and never neither.
    EXPECT_EQ(prizes_on_floor(r) == 1, !c.trash) << c.what;
    if (c.trash) { EXPECT_EQ(game("last_trash_found"), now) << c.what; }
    r->destroy();
    lib_stats::store().friend_mode = false;
  }
}

TEST_F(FriendVisitTest, PoolEntriesThatAreNotAllowedAndAnEmptyPoolGiveAllowedFoods) {
  // 82 is a vending item, 75 is marked no_hidden: each is replaced by a random allowed food.
  for (const Json& pool : {Json::array({82}), Json::array({75}), Json::array(), Json("broken")}) {
    lib_stats::set_game_data("prizes", pool);
    lib_stats::set_game_data("found_prizes", nullptr);
    lib_stats::set_game_data("prize_locations", {{"kitchen", {{"oven", true}}}});
    lib_stats::set_game_data("last_trash_found", now);
    auto r = kitchen_with("oven", {});
    nose("oven", nullptr);
    const Json found = game("found_prizes");
    ASSERT_EQ(found.size(), 1u) << pool;
    // The records form an object keyed by prize name, so the first value is the only prize,
    // whatever its name.
    const int id = found.begin().value()["item_id"].get<int>();
    EXPECT_TRUE(inv::prize_allowed(inv::food_def(id))) << pool << " gave " << id;
    // An entry that is not allowed is still taken out: [82] ends as an empty pool although the
    // prize is another food.
    if (pool.is_array() && !pool.empty()) { EXPECT_TRUE(game("prizes").empty()) << "the drawn entry is used up"; }
    r->destroy();
  }
}

TEST_F(FriendVisitTest, AThrownPrizeLandsAndAPickUpAddsItToTheStock) {
  lib_stats::set_game_data("prizes", Json::array({1}));
  lib_stats::set_game_data("prize_locations", {{"kitchen", {{"oven", true}}}});
  lib_stats::set_game_data("last_trash_found", now);
  auto r = kitchen_with("oven", {});
  const int before = lib_stats::get_food_qty(1);
  nose("oven", nullptr);
  auto prize = r->item("found_prize_1");
  ASSERT_TRUE(prize);
  // Written at the moment of the find with the landing place, not the place in flight, so it can
  // be compared with the prize once the throw is over.
  const Json rec = game("found_prizes")["found_prize_1"];
  EXPECT_EQ(rec["item_id"], 1);
  EXPECT_EQ(rec["room"], "kitchen");
  EXPECT_EQ(rec["y"], 275);
  frame_step(1600);
  EXPECT_FLOAT_EQ(prize->x, rec["x"].get<float>());
  EXPECT_FLOAT_EQ(prize->y, 275);
  EXPECT_FLOAT_EQ(prize->xScale, 0.75f);
  // The prize's position is relative to its parent, while tap takes content coordinates.
  auto c = prize->parent()->local_to_content(prize->x, prize->y);
  tap(c.x, c.y);
  EXPECT_EQ(lib_stats::get_food_qty(1), before + 1);
  // Stock and record change at the tap, but the object lives on until its flight to the bar ends.
  // Its listeners must go at once, or a second tap would add the food twice.
  EXPECT_FALSE(prize->has_touch_listeners()) << "a prize on its way to the bar takes no more taps";
  tap(c.x, c.y);
  EXPECT_EQ(lib_stats::get_food_qty(1), before + 1);
  EXPECT_TRUE(game("found_prizes").empty());
  ASSERT_FALSE(heard["daily_challenge"].empty());
  EXPECT_EQ(heard["daily_challenge"].back()["task"], "hidden_item_home");
  frame_step(400);
  EXPECT_FALSE(r->item("found_prize_1")) << "gone after its flight";
}

TEST_F(FriendVisitTest, FoundPrizesStayRenumberedAndClamped) {
  lib_stats::set_game_data("found_prizes", {{"found_prize_7", {{"item_id", 1}, {"x", -500}, {"y", 270}, {"room", "kitchen"}}},
                                            {"found_prize_9", {{"item_id", 2}, {"x", 200}, {"y", 275}, {"room", "bedroom"}}},
                                            {"found_prize_3", {{"item_id", 9999}, {"x", 200}, {"y", 275}, {"room", "kitchen"}}}});
  auto r = make_room("kitchen");
  r->on_create();
  const Json found = game("found_prizes");
  ASSERT_EQ(found.size(), 3u) << "nothing lost, other rooms' prizes kept";
  // Numbers 3, 7 and 9 close up to 1, 2 and 3, with records of other rooms and unknown foods
  // included.
  for (int i = 1; i <= 3; ++i) EXPECT_TRUE(found.contains("found_prize_" + std::to_string(i)));
  EXPECT_EQ(prizes_on_floor(r), 1) << "the unknown food lies nowhere";
  EXPECT_TRUE(platform::log::contains("names no food"));
  for (auto& [k, v] : *r->items)
    if (k.rfind("found_prize_", 0) == 0) { EXPECT_FLOAT_EQ(v->x, r->scr.floor_left); }
  // Records of the wrong type are kept as they are, with a line.
  lib_stats::set_game_data("found_prizes", "lots");
  lib_stats::set_game_data("prize_locations", Json::array({1, 2}));
  auto r2 = make_room("kitchen");
  r2->on_create();
  EXPECT_EQ(game("found_prizes"), "lots");
  EXPECT_TRUE(platform::log::contains("found prizes of the wrong type"));
  EXPECT_TRUE(platform::log::contains("hidden-prize spots of the wrong type"));
  // Nosing with the damaged records still in place must be survived too.
  nose("oven", nullptr);
  platform::input::bus().dispatch("nosing", {{"target", "door"}});
  EXPECT_TRUE(platform::log::contains("nosing without an item"));
}

TEST_F(FriendVisitTest, TheFriendsPetWalksInFromTheSideThePlayerCameFrom) {
  lib_stats::store().friend_mode = true;
  struct Case {
    int direction;
    float start_x;  // relative to the edges: L - 100 or R + 100
  };
  for (const Case c : {Case{1, -100}, Case{-1, 580}}) {
    home_lib_interface::flags().scene_direction = c.direction;
    // The last room differs from the one being entered, which is what makes the pet walk in rather
    // than stand there.
    lib_stats::set_game_data("friends_room", "home_kitchen", true);
    auto r = make_room("bedroom");
    auto pet = add_pet(r);
    r->friend_walk_in();
    EXPECT_FALSE(pet->isVisible);
    // The content edges are 0 and 480, so the pet starts 100 outside one of them: at -100 for
    // direction 1, at 580 for -1.
    EXPECT_FLOAT_EQ(pet->x, c.start_x);
    dice.clear();
    frame_step(3100);
    EXPECT_TRUE(pet->isVisible);
    // The walk records the new room, so the second bedroom below finds the pet already at home
    // there.
    EXPECT_EQ(game("friends_room"), "home_bedroom");
    // Back in the room the visit began in, the pet stays where it stands.
    auto r2 = make_room("bedroom");
    auto pet2 = add_pet(r2, 300);
    r2->friend_walk_in();
    EXPECT_TRUE(pet2->isVisible);
    EXPECT_FLOAT_EQ(pet2->x, 300);
  }
  // A pet the scene keeps hidden neither moves nor shows up later.
  lib_stats::set_game_data("friends_room", "home_kitchen", true);
  auto r3 = make_room("bedroom");
  auto hidden = add_pet(r3, 300);
  // Hidden before the call, unlike the pets above, which friend_walk_in itself hides until they
  // enter. The recorded room must not move on either.
  hidden->isVisible = false;
  r3->friend_walk_in();
  frame_step(5100);
  EXPECT_FALSE(hidden->isVisible);
  EXPECT_FLOAT_EQ(hidden->x, 300);
  EXPECT_EQ(game("friends_room"), "home_kitchen");
  // Picking up in a friend's home counts the friend task.
  lib_stats::store().friend_data = inv::new_friend_data();
  lib_stats::set_game_data("prize_locations", {{"kitchen", {{"oven", true}}}});
  auto r = kitchen_with("oven", {});
  nose("oven", nullptr);
  frame_step(1600);
  auto prize = r->item("found_prize_1");
  ASSERT_TRUE(prize);
  // The friend's pool is random, so the id is read from the prize itself.
  const int id = prize->fields["data"]["item_id"].get<int>();
  const int own = lib_stats::get_food_qty(id);
  auto c = prize->parent()->local_to_content(prize->x, prize->y);
  tap(c.x, c.y);
  EXPECT_EQ(heard["daily_challenge"].back()["task"], "hidden_item_friend");
  // Friend mode ends before the last count, so that it is read as the player's own stock.
  lib_stats::store().friend_mode = false;
  EXPECT_EQ(lib_stats::get_food_qty(id), own + 1) << "into the player's own stock";
}
