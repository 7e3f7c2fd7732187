// The hall as a scene on the real loop, touched by finger: the carried pet
// seated on the chairs and lifted off again, a door touched twice before the
// scene changes, the token basket's refill and lock, a token taken during
// its hint or kept as a credit when the hall closes on it, and a bought copy
// fed to the seated pet or flying back untaken, and a cured pet made again
// over the hall.
#include <algorithm>

#include "game/character/lib_character.hpp"
#include "game/core/settings.hpp"
#include "game/hospital/reception_room.hpp"
#include "game/minigames/minigames.hpp"
#include "game/state/lib_stats.hpp"
#include "tests/game/hospital/hall_fixture.hpp"

namespace hr = hospital_reception;

class HallScene : public HallTest {
 protected:
  void touch_at(const char* phase, float x, float y, std::int64_t f) {
    platform::input::touch(phase, x, y, f, h->loop().now_ms());
    h->frames(1);
  }
};

TEST_F(HallScene, TheCarriedPetIsSeatedOnTheChairsAndAnUpwardDragLiftsItOff) {
  auto pet = room->pet();
  ASSERT_TRUE(pet);
  auto chairs = room->item("chairs");
  const auto start = body(pet);
  const auto over = room->local_to_content(chairs->x + 5, chairs->y - 60);
  const std::int64_t f = ++finger;
  touch_at("began", start.x, start.y, f);
  for (int i = 1; i <= 10; ++i)
    touch_at("moved", start.x + (over.x - start.x) * i / 10, start.y + (over.y - start.y) * i / 10, f);
  EXPECT_EQ(pet->current_state, "air");
  EXPECT_TRUE(pet->can_drop_on_sofa);
  EXPECT_EQ(count("hanging_drop_start"), 1);
  touch_at("ended", over.x, over.y, f);
  h->advance(100);
  EXPECT_EQ(pet->current_state, "sofa");
  const float d = pet->xScale < 0 ? -1.f : 1.f;
  EXPECT_FLOAT_EQ(pet->x, chairs->x + 15 * d) << "the middle seat";
  EXPECT_FLOAT_EQ(pet->y, chairs->y - 35);
  EXPECT_EQ(count("hospital_sofa_drop"), 1);

  // Dragged downwards the seated pet stays; upwards it is lifted.
  const auto seat = body(pet);
  const std::int64_t g = ++finger;
  touch_at("began", seat.x, seat.y, g);
  for (int i = 1; i <= 4; ++i) touch_at("moved", seat.x, seat.y + 5 * i, g);
  EXPECT_EQ(pet->current_state, "sofa");
  touch_at("ended", seat.x, seat.y + 20, g);
  const auto again = body(pet);
  const std::int64_t k = ++finger;
  touch_at("began", again.x, again.y, k);
  for (int i = 1; i <= 6; ++i) touch_at("moved", again.x, again.y - 8 * i, k);
  EXPECT_EQ(pet->current_state, "air");
  EXPECT_FLOAT_EQ(std::abs(pet->xScale), 1) << "standing size again";
  touch_at("ended", again.x - 150, again.y - 48, k);
}

TEST_F(HallScene, TheSeatIsChosenByWhereThePetIsLetGo) {
  auto pet = room->pet();
  auto chairs = room->item("chairs");
  ASSERT_TRUE(pet && chairs);
  struct Case {
    float dx, seat;
  } cases[] = {{-31, -68}, {20, 0}, {40, 68}};
  for (const auto& c : cases) {
    room->stand_pet();
    pet->x = chairs->x + c.dx;
    ASSERT_TRUE(room->seat_pet(true));
    const float d = pet->xScale < 0 ? -1.f : 1.f;
    EXPECT_FLOAT_EQ(pet->x, chairs->x + c.seat + 15 * d) << c.dx;
    EXPECT_EQ(pet->current_state, "sofa");
  }
}

TEST_F(HallScene, TwoTouchesOfTheOwnDoorWithinHalfASecondStillChangeOnce) {
  lib_stats::set_disease("fever");
  auto door = std::dynamic_pointer_cast<hr::Door>(room->item("door_1"));
  ASSERT_TRUE(door);
  platform::display::TouchEvent e;
  e.phase = "began";
  door->touch(e);
  EXPECT_TRUE(door->opened);
  h->advance(300);
  door->touch(e);
  EXPECT_FALSE(door->opened) << "closed again";
  EXPECT_EQ(count("enter_hospital_fever"), 2);
  h->advance(400);
  EXPECT_EQ(platform::scene::current_name(), "hospital_reception") << "the delay began again";
  h->advance(300);
  EXPECT_EQ(platform::scene::current_name(), "hospital_fever");
}

// The pet standing before her own door covers most of its doorway: a tap on
// her there opens the door, a drag upwards from there still lifts her, and a
// tap on her away from any doorway opens nothing.
TEST_F(HallScene, ATapOnThePetBeforeADoorOpensTheDoorADragStillLiftsHer) {
  lib_stats::set_disease("fever");
  auto pet = room->pet();
  auto door = std::dynamic_pointer_cast<hr::Door>(room->item("door_1"));
  ASSERT_TRUE(pet && door);
  room->position_camera(240 - door->x);
  pet->x = door->x;
  h->advance(100);
  const auto doorway = door->items->at("inside")->content_bounds();
  // A point of the pet's picture inside the doorway.
  platform::display::Vec2 on{};
  for (float y = doorway.yMax - 2; y > doorway.yMin; y -= 4)
    if (pet->touch_on_spine(door->local_to_content(0, 0).x, y)) on = {door->local_to_content(0, 0).x, y};
  ASSERT_GT(on.y, 0) << "the pet does not cover the doorway";
  const std::int64_t lift = ++finger;
  touch_at("began", on.x, on.y, lift);
  for (int i = 1; i <= 6; ++i) touch_at("moved", on.x, on.y - 8 * i, lift);
  EXPECT_EQ(pet->current_state, "air") << "dragged upwards she is lifted";
  touch_at("ended", on.x, on.y - 48, lift);
  EXPECT_FALSE(door->opened) << "a drag is no tap on the door";
  h->advance(1500);
  ASSERT_EQ(pet->current_state, "floor");
  // Between the doors a tap on her is hers alone.
  pet->x = door->x + 150;
  h->advance(100);
  const auto away = body(pet);
  const std::int64_t elsewhere = ++finger;
  touch_at("began", away.x, away.y, elsewhere);
  touch_at("ended", away.x, away.y, elsewhere);
  EXPECT_FALSE(door->opened);
  EXPECT_EQ(count("enter_hospital_fever"), 0);
  pet->x = door->x;
  h->advance(100);
  const std::int64_t tap = ++finger;
  touch_at("began", on.x, on.y, tap);
  EXPECT_FALSE(door->opened) << "the door answers the finger's lift";
  touch_at("ended", on.x + 2, on.y, tap);
  EXPECT_TRUE(door->opened) << "the tap on the pet reached the door behind her";
  EXPECT_EQ(count("enter_hospital_fever"), 1);
}

TEST_F(HallScene, AHealthyPetsDoorOffersItsPotionAndWaitsForThePayment) {
  auto door = std::dynamic_pointer_cast<hr::Door>(room->item("door_2"));
  ASSERT_TRUE(door);
  lib_stats::set_stats_data("coins", 10);
  platform::display::TouchEvent e;
  e.phase = "began";
  door->touch(e);
  EXPECT_FALSE(door->opened) << "a healthy pet gets the offer";
  // Too few coins: nothing is taken and the door stays shut.
  door->on_sick_potion_pay({{"target", {{"currency", "coins"}}}});
  EXPECT_EQ(lib_stats::get_stats_data("coins"), 10);
  EXPECT_FALSE(door->opened);
  // A video that is not ready takes nothing either.
  door->on_sick_potion_pay({{"target", {{"currency", "video"}}}});
  EXPECT_FALSE(door->opened);
  // An owned potion is used: one unit, no price, and the door opens.
  lib_stats::inc_food_qty(62, 2);
  door->on_sick_potion_pay({{"target", {{"currency", "potion_62"}}}});
  EXPECT_EQ(lib_stats::get_food_qty(62), 1);
  EXPECT_EQ(lib_stats::get_stats_data("coins"), 10);
  EXPECT_TRUE(door->opened);
  EXPECT_EQ(lib_stats::health_priority().value("name", ""), "stomach");
}

TEST_F(HallScene, TheLastTokenRefillsTheBasketUnderALockThatCoinsOpen) {
  auto desk = std::dynamic_pointer_cast<hr::CoinsDesk>(room->item("coins_desk"));
  auto machine = std::dynamic_pointer_cast<hr::VendingMachine>(room->item("vending_machine"));
  ASSERT_TRUE(desk && desk->basket && machine);
  auto& basket = *desk->basket;
  EXPECT_FALSE(basket.is_locked) << "the first visit's three free tokens";
  EXPECT_EQ(basket.get_coins_count(), 3);
  for (int n = 3; n >= 1; --n) {
    auto coin = basket.coin(n);
    ASSERT_TRUE(coin) << n;
    // Dragged from its place to the slot and let go.
    const auto from = coin->local_to_content(0, 0);
    const auto slot = room->local_to_content(machine->x + 50, machine->y - 88);
    platform::display::TouchEvent e;
    e.id = ++finger;
    for (const char* phase : {"began", "moved", "ended"}) {
      e.phase = phase;
      e.x = e.phase == "began" ? from.x : slot.x;
      e.y = e.phase == "began" ? from.y : slot.y;
      basket.coin_touch(coin, e);
    }
    h->advance(600);
  }
  EXPECT_EQ(machine->can_buy, 3);
  EXPECT_TRUE(basket.is_locked);
  EXPECT_EQ(basket.get_coins_count(), 0) << "a locked basket counts as empty";
  EXPECT_EQ(lib_stats::get_game_data("vending_machine_coins"), 0);
  EXPECT_EQ(lib_stats::get_game_data("vending_machine_can_buy"), 3);
  // No video is ready: the lock shows the price or the plain lock; the price pays at once.
  EXPECT_NE(basket.lock_icon(), "video");
  EXPECT_NE(basket.lock_icon(), "");
  lib_stats::set_stats_data("coins", 25);
  basket.pay_with_coins();
  EXPECT_FALSE(basket.is_locked);
  EXPECT_EQ(lib_stats::get_stats_data("coins"), 0);
  EXPECT_EQ(lib_stats::get_game_data("vending_machine_coins"), 3);
  // Without credit a food's touch only hints at the basket.
  machine->can_buy = 0;
  EXPECT_FALSE(machine->buy(1));
  EXPECT_TRUE(basket.is_hinting);
  EXPECT_FALSE(basket.hint()) << "a hint running takes no other";
}

TEST_F(HallScene, ABoughtCopyIsSavedAtOnceAndFedToTheSeatedPet) {
  auto machine = std::dynamic_pointer_cast<hr::VendingMachine>(room->item("vending_machine"));
  auto pet = room->pet();
  ASSERT_TRUE(machine && pet);
  machine->can_buy = 1;
  ASSERT_TRUE(machine->buy(1));
  // Left during the fall, the food and the spent credit are both kept.
  const auto saved = lib_stats::get_game_data("vending_machine_items");
  ASSERT_EQ(saved.size(), 1u);
  EXPECT_EQ(saved[0]["y"], -20);
  EXPECT_EQ(lib_stats::get_game_data("vending_machine_can_buy"), 0);
  h->advance(700);
  pet->x = room->item("chairs")->x;
  ASSERT_TRUE(room->seat_pet(true));
  std::shared_ptr<hr::VendingCopy> copy;
  for (auto& [k, v] : *machine->items)
    if (auto c = std::dynamic_pointer_cast<hr::VendingCopy>(v)) copy = c;
  ASSERT_TRUE(copy && copy->touchable);
  machine->eat(copy);
  h->advance(400);
  EXPECT_EQ(count("hospital_s_eat"), 1);
  EXPECT_EQ(count("eat"), 0);
  EXPECT_TRUE(lib_stats::get_game_data("vending_machine_items").empty());
  EXPECT_EQ(room->item(copy->idx), nullptr);
}

// A token taken while it bounces as the machine's hint stays where the finger
// holds it, and let go away from the slot it lies at its own place again.
TEST_F(HallScene, ATokenTakenMidHintFollowsTheFingerAndRestsAtItsPlace) {
  auto desk = std::dynamic_pointer_cast<hr::CoinsDesk>(room->item("coins_desk"));
  ASSERT_TRUE(desk && desk->basket);
  auto& basket = *desk->basket;
  ASSERT_FALSE(basket.is_locked);
  auto coin = basket.coin(3);
  ASSERT_TRUE(coin);
  const auto rest = std::pair{coin->x, coin->y};
  ASSERT_TRUE(basket.hint());
  h->advance(100);  // half way up the first bounce
  const auto from = coin->local_to_content(0, 0);
  platform::display::TouchEvent e;
  e.id = ++finger;
  e.phase = "began";
  e.x = from.x;
  e.y = from.y;
  basket.touch(e);
  e.phase = "moved";
  e.x = from.x + 60;  // away from the slot, which is on the left
  e.y = from.y + 30;
  basket.coin_touch(coin, e);
  const auto held = coin->local_to_content(0, 0);
  h->advance(300);
  const auto later = coin->local_to_content(0, 0);
  EXPECT_NEAR(later.x, held.x, 0.5);
  EXPECT_NEAR(later.y, held.y, 0.5) << "the hint's bounce goes on no more";
  e.phase = "ended";
  basket.coin_touch(coin, e);
  h->advance(600);
  ASSERT_EQ(basket.coin(3), coin) << "back in the basket";
  EXPECT_FLOAT_EQ(coin->x, rest.first);
  EXPECT_FLOAT_EQ(coin->y, rest.second);
  EXPECT_FLOAT_EQ(coin->xScale, 1);
  EXPECT_FLOAT_EQ(coin->yScale, 1);
  EXPECT_TRUE(basket.hint()) << "the next hint runs";
}

// A copy let go away from the pet flies back to the tray; a finger that
// catches it in that flight does not take it, and the pet's eyes are free.
TEST_F(HallScene, ACopyFlyingBackToTheTrayIsNotCaughtOnTheWay) {
  auto machine = std::dynamic_pointer_cast<hr::VendingMachine>(room->item("vending_machine"));
  auto pet = room->pet();
  ASSERT_TRUE(machine && pet);
  room->position_camera(240 - machine->x);
  pet->x = machine->x - 300;
  machine->can_buy = 1;
  ASSERT_TRUE(machine->buy(8));
  h->advance(700);
  std::shared_ptr<hr::VendingCopy> copy;
  for (auto& [k, v] : *machine->items)
    if (auto c = std::dynamic_pointer_cast<hr::VendingCopy>(v)) copy = c;
  ASSERT_TRUE(copy && copy->touchable);
  const auto tray = std::pair{copy->x, copy->y};
  const auto at = copy->local_to_content(0, 0);
  const std::int64_t f = ++finger;
  touch_at("began", at.x, at.y, f);
  ASSERT_EQ(copy->parent(), room->layer("drag").get()) << "taken from the tray";
  for (int i = 1; i <= 5; ++i) touch_at("moved", at.x - 12 * i, at.y - 16 * i, f);
  touch_at("ended", at.x - 60, at.y - 80, f);
  h->advance(80);
  const auto flying = copy->local_to_content(0, 0);
  const std::int64_t g = ++finger;
  touch_at("began", flying.x, flying.y, g);
  // Held on past the flight's end.
  for (int i = 1; i <= 24; ++i) touch_at("moved", flying.x + 2 * i, flying.y - 2 * i, g);
  touch_at("ended", flying.x + 48, flying.y - 48, g);
  h->advance(600);
  EXPECT_EQ(copy->parent(), machine->layers->at("food_drop").get());
  EXPECT_FLOAT_EQ(copy->x, tray.first);
  EXPECT_FLOAT_EQ(copy->y, tray.second);
  EXPECT_EQ(pet->eyes_target(), nullptr) << "the eyes do not stay on the copy";
  // Lying in the tray it is taken again.
  const auto again = copy->local_to_content(0, 0);
  const std::int64_t k = ++finger;
  touch_at("began", again.x, again.y, k);
  EXPECT_EQ(copy->parent(), room->layer("drag").get());
  touch_at("ended", again.x, again.y, k);
  h->advance(600);
}

// The hall left the moment a token is let go over the slot: the token is not
// lost, the machine keeps it as its credit at the next visit.
TEST_F(HallScene, ATokenOnItsWayIntoTheSlotWhenTheHallClosesIsKeptAsACredit) {
  auto desk = std::dynamic_pointer_cast<hr::CoinsDesk>(room->item("coins_desk"));
  auto machine = std::dynamic_pointer_cast<hr::VendingMachine>(room->item("vending_machine"));
  ASSERT_TRUE(desk && desk->basket && machine);
  auto coin = desk->basket->coin(3);
  ASSERT_TRUE(coin);
  const auto from = coin->local_to_content(0, 0);
  const auto slot = room->local_to_content(machine->x + 50, machine->y - 88);
  platform::display::TouchEvent e;
  e.id = ++finger;
  for (const char* phase : {"began", "moved", "ended"}) {
    e.phase = phase;
    e.x = e.phase == "began" ? from.x : slot.x;
    e.y = e.phase == "began" ? from.y : slot.y;
    desk->basket->coin_touch(coin, e);
  }
  h->advance(100);
  desk.reset();
  machine.reset();
  coin.reset();
  room.reset();
  ASSERT_TRUE(platform::scene::goto_scene("minigame_choose_menu"));
  h->advance(400);
  EXPECT_EQ(lib_stats::get_game_data("vending_machine_coins"), 2);
  EXPECT_EQ(lib_stats::get_game_data("vending_machine_can_buy"), 1) << "the token let go is the machine's credit";
}

// The basket's first three tokens come once; every later visit loads what
// was stored, a stored true credit reading as one.
TEST_F(HallScene, AFirstVisitGivesThreeTokensLaterVisitsLoadTheStoredState) {
  EXPECT_EQ(lib_stats::get_game_data("vending_machine_got_free_coins"), true);
  {
    auto desk = std::dynamic_pointer_cast<hr::CoinsDesk>(room->item("coins_desk"));
    ASSERT_TRUE(desk && desk->basket);
    EXPECT_EQ(desk->basket->get_coins_count(), 3);
  }
  room.reset();
  ASSERT_TRUE(platform::scene::goto_scene("minigame_choose_menu"));
  h->advance(400);
  lib_stats::set_game_data("vending_machine_coins", 0);
  lib_stats::set_game_data("vending_machine_can_buy", true);
  ASSERT_TRUE(platform::scene::goto_scene("hospital_reception"));
  h->advance(300);
  room = hr::current_room();
  ASSERT_TRUE(room);
  auto desk = std::dynamic_pointer_cast<hr::CoinsDesk>(room->item("coins_desk"));
  auto machine = std::dynamic_pointer_cast<hr::VendingMachine>(room->item("vending_machine"));
  ASSERT_TRUE(desk && desk->basket && machine);
  EXPECT_EQ(desk->basket->get_coins_count(), 0) << "no second gift of tokens";
  EXPECT_EQ(machine->can_buy, 1);
}

// The receptionist's voice is played raised only while the setting allows
// pitch; the channel keeps no pitch between sounds, so the character does.
TEST_F(HallScene, TheReceptionistsVoiceIsRaisedOnlyUnderAllowPitch) {
  for (bool allow : {false, true}) {
    SCOPED_TRACE(allow);
    settings::set("allow_pitch", allow);
    room.reset();
    ASSERT_TRUE(platform::scene::goto_scene("minigame_choose_menu"));
    h->advance(400);
    ASSERT_TRUE(platform::scene::goto_scene("hospital_reception"));
    h->advance(300);
    room = hr::current_room();
    ASSERT_TRUE(room);
    auto rec = std::dynamic_pointer_cast<lib_character::Character>(room->item("receptionist"));
    ASSERT_TRUE(rec);
    EXPECT_EQ(rec->events_sound_channel, 31);
    EXPECT_DOUBLE_EQ(rec->events_sound_volume, 0.9);
    EXPECT_DOUBLE_EQ(rec->pitch, allow ? 1.2 : 1);
  }
  settings::set("allow_pitch", false);
}

// Back cured from the tail treatment, the pet gets the tail's disease id and the visit and the cure are
// counted; a pet made again over the hall (a shop opened and closed) is marked cured as well, but the
// same cure is not counted a second time.
TEST_F(HallScene, ACuredPetMadeAgainIsMarkedCuredButCountedOnce) {
  struct Treatment : platform::scene::Scene {};
  platform::scene::register_scene("hospital_tail", [] { return std::make_shared<Treatment>(); });
  ASSERT_TRUE(platform::scene::goto_scene("hospital_tail"));
  h->advance(300);
  h->record("daily_challenge");
  ASSERT_TRUE(platform::scene::goto_scene("hospital_reception"));
  h->advance(300);
  auto tasks = [this](const std::string& task) {
    int n = 0;
    for (const auto& e : h->events("daily_challenge")) n += e.value("task", "") == task;
    return n;
  };
  auto hall = hr::current_room();
  ASSERT_TRUE(hall);
  ASSERT_TRUE(hall->pet());
  EXPECT_EQ(hall->pet()->cured_index, 1);
  EXPECT_EQ(tasks("doctor_visit"), 1);
  EXPECT_EQ(tasks("desease_cured_tail"), 1);
  auto* s = platform::scene::current();
  ASSERT_TRUE(s && s->has_function("add_scene_char"));
  s->functions["add_scene_char"](false);
  EXPECT_FALSE(hall->pet());
  s->functions["add_scene_char"](true);
  ASSERT_TRUE(hall->pet());
  EXPECT_EQ(hall->pet()->cured_index, 1);
  EXPECT_EQ(tasks("doctor_visit"), 1);
  EXPECT_EQ(tasks("desease_cured_tail"), 1);
}
