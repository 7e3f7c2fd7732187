// The pet object: what the game state sends reaches it as clips; its clip
// loading, identity, looks, events and touches.
#include <algorithm>
#include <deque>

#include "game/audio/sounds.hpp"
#include "game/state/state_defs.hpp"
#include "pet_fixture.hpp"
#include "platform/display/stage.hpp"
#include "platform/input/touch.hpp"
#include "platform/scene/scene.hpp"

namespace {

using Json = nlohmann::json;
using lib_character::Params;
namespace sk = platform::skeleton;

// Names match as whole strings, so a look for "hair_4" is not met by a longer name that begins
// with it.
bool has(const std::vector<std::string>& v, const std::string& s) { return std::find(v.begin(), v.end(), s) != v.end(); }

// The gate's answer and the clips are checked apart: dispatchEvent returns its verdict at once,
// while the clips are read from track 0 after one more frame.
TEST_F(PetTest, AGatedActionReachesThePetAsTheVariantsClipsAndARefusalAsItsOwn) {
  auto pet = make();
  ASSERT_TRUE(pet);
  record("stats_update");
  dice = {1, 1};  // first variant, one pass of the loop
  auto gate = lib_stats::dispatchEvent({{"action", "read_book"}, {"deny_action", "deny_action_bed"}, {"food_priority", true}});
  EXPECT_TRUE(gate.allowed);
  // A step shorter than a frame still runs one: the end lies 1 ms off, the 16.67 ms advance is cut
  // to it, and timers, transitions and enterFrame each get their turn.
  step(1);
  EXPECT_EQ(track(*pet), (std::vector<std::string>{"bed_book1", "bed_book2", "bed_book3", "bed_book4", "bed_book5"}));
  EXPECT_EQ(pet->curr_sequence, "read_book");
  EXPECT_EQ(pet->curr_action, "read_book");

  // A tired pet still reads: the books ask about food, not about sleep.
  stats()["sleep"] = 10;
  gate = lib_stats::dispatchEvent({{"action", "read_book"}, {"deny_action", "deny_action_bed"}, {"food_priority", true}});
  EXPECT_TRUE(gate.allowed) << gate.reason;

  // Sleep is still 10 from the request before, so both needs are low now; the reason must name
  // food, the one this request asks about.
  stats()["food"] = 10;
  gate = lib_stats::dispatchEvent({{"action", "read_book"}, {"deny_action", "deny_action_bed"}, {"food_priority", true}});
  EXPECT_FALSE(gate.allowed);
  EXPECT_EQ(gate.reason, "eat");
  step(1);
  // The whole track is compared, so the refusal has to replace the five reading clips and not
  // queue up behind them.
  EXPECT_EQ(track(*pet), (std::vector<std::string>{"bed_no"}));
}

TEST_F(PetTest, TheLastClipsEndHandsOnToTheFollowUp) {
  auto pet = make({.skip_off_screen_check = true});
  ASSERT_TRUE(pet);
  step(300);  // the pet updates from 250 ms on
  record("stats_update");
  dice = {1};
  // This goes straight onto the bus without asking the gate. The recorder hears it too, which is
  // why the request itself heads the list of actions below.
  platform::input::bus().dispatch("stats_update", {{"action", "deny_action_bed"}});
  step(1);
  ASSERT_EQ(track(*pet), (std::vector<std::string>{"bed_no"}));
  // With the 1 ms before, 701 ms of bed_no have run, short of its 833 ms. The next 300 ms bring it
  // to 1001 ms, past the end, and the follow-up must appear in between.
  step(700);
  EXPECT_EQ(actions(), std::vector<std::string>{"deny_action_bed"});  // only the request itself so far
  step(300);  // bed_no lasts 0.8333 s
  EXPECT_EQ(last_action(), "idle_bed");
  step(1);
  // rfind with position 0 is a test of the beginning, so whichever idle clip the dice pick will do
  // as long as its name starts with bed_idle.
  EXPECT_EQ(track(*pet)[0].rfind("bed_idle", 0), 0u);
}

TEST_F(PetTest, ClipsLoadByNameAndAFullListMakesRoomForTheNext) {
  auto pet = make();
  // A reference to the skeleton's own list and not a copy, so each size read below is the one
  // after the latest load.
  auto& list = pet->char_skeleton()->data()->animations;
  for (const char* c : {"bored1", "bored2", "bored3"}) ASSERT_TRUE(pet->load_clip(c)) << c;
  EXPECT_EQ(list.size(), 3u);
  // The list holds three. A fourth clip does not push out the oldest: the list is emptied first
  // and then takes the new one, so three becomes one and not three again.
  ASSERT_TRUE(pet->load_clip("burp1"));
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0]->name(), "burp1");
  // A five-clip sequence plays whole although only the last ones stay listed.
  pet->set_animation_sequence({{"sequence", {"3a", "bored4", "bored5", "burp2", "burp3"}}, {"anim_name", "random"}});
  // By the same rule the count runs from burp1's 1 to 2, 3, then 1, 2, 3 over the five clips. 3a
  // and bored4 have left the list by now, yet their track entries must still be there to name and
  // play.
  EXPECT_EQ(track(*pet), (std::vector<std::string>{"3a", "bored4", "bored5", "burp2", "burp3"}));
  EXPECT_LE(list.size(), 3u);
}

TEST_F(PetTest, AMissingClipEmptiesAFullListPlaysNothingAndFallsBackToIdle) {
  auto pet = make();
  pet->set_animation_sequence({{"sequence", {"bored1"}}, {"anim_name", "random"}});
  // bored1 came in with the sequence above, so these two fill the list to its three.
  for (const char* c : {"bored2", "bored3"}) pet->load_clip(c);
  auto& list = pet->char_skeleton()->data()->animations;
  ASSERT_EQ(list.size(), 3u);
  record("stats_update");
  record("analytics_event");
  bool called = false;
  // The callback has to travel inside a Json message, so hold keeps the function and hands back a
  // Json value that stands for it.
  Json cb = stats_callbacks::hold([&](const Json&) { called = true; });
  pet->set_animation_sequence({{"sequence", {"no_such_clip", "bored2"}}, {"anim_name", "eat"}, {"anim_callback", cb}});
  EXPECT_TRUE(list.empty()) << "a full list makes room before the clip is looked for";
  // Emptying the list does not touch the track: bored1 plays on, and bored2, listed after the
  // missing clip, is not queued either.
  EXPECT_EQ(track(*pet), (std::vector<std::string>{"bored1"}));
  EXPECT_TRUE(platform::log::contains("no clip module images.cats.animations.anim_no_such_clip"));
  int reports = 0;
  for (auto& e : heard["analytics_event"])
    reports += e.value("log_name", "") == "errors" && e.dump().find("anim_no_such_clip") != std::string::npos;
  EXPECT_EQ(reports, 1) << "the missing module goes to the error reports";
  step(1);
  EXPECT_EQ(actions(), std::vector<std::string>{"idle"});
  // The sequence did not start, so its end is not reported. Compare the next test, where one clip
  // did play and the callback is run.
  EXPECT_FALSE(called);
  // An idle that cannot play does not ask for itself again.
  heard["stats_update"].clear();
  // If a failed idle asked for idle again, the request would come back with each failure without
  // end. The fallback must therefore leave out a sequence that is itself named idle.
  pet->set_animation_sequence({{"sequence", {"no_such_clip"}}, {"anim_name", "idle"}});
  step(1);
  EXPECT_TRUE(actions().empty());
}

TEST_F(PetTest, AClipMissingInsideASequenceEndsTheSequenceAfterTheClipsBeforeIt) {
  auto pet = make();
  bool called = false;
  Json cb = stats_callbacks::hold([&](const Json&) { called = true; });
  // The break falls after a clip that can play. burp2 becomes the last of the sequence, and its
  // end has to run the callback that bored2's end would have run.
  pet->set_animation_sequence(
      {{"sequence", {"burp2", "no_such_clip", "bored2"}}, {"anim_name", "eat"}, {"anim_callback", cb}});
  EXPECT_EQ(track(*pet), (std::vector<std::string>{"burp2"}));
  step(1000);  // burp2 lasts 0.8333 s
  EXPECT_TRUE(called) << "the pet moves on instead of holding the last pose";
}

TEST_F(PetTest, ASecondPetKeepsItsOwnIdentity) {
  auto main = make({.skip_off_screen_check = true});
  EXPECT_TRUE(main->is_main);
  EXPECT_EQ(main->event_id, lib_stats::default_event_id());
  // The second pet's building would make the player's pet sick now.
  lib_stats::set_game_data("next_sick_time", now - 10, true);
  // The flag must be set before the pet is built, since building is what reads it. With
  // next_sick_time 10 s in the past, only the preview's not being the main pet keeps the illness
  // away.
  lib_stats::store().return_from_minigame = true;
  auto preview = make({.skip_off_screen_check = true});
  EXPECT_FALSE(preview->is_main);
  EXPECT_NE(preview->event_id, main->event_id);
  EXPECT_TRUE(lib_stats::health_priority().is_null());
  // The message names its pet by event_id. Both pets are alive while it is sent, so the preview's
  // empty track shows that it passed the message by; make turns autoplay off, so no idle clip
  // blurs this.
  platform::input::bus().dispatch("update_character",
                                  {{"event_id", main->event_id}, {"anim_name", "random"}, {"sequence", {"burp1"}}});
  step(1);
  EXPECT_EQ(track(*main), (std::vector<std::string>{"burp1"}));
  EXPECT_TRUE(track(*preview).empty());
  // Once the first is gone a new pet is the player's again, and back from a minigame its time to fall ill has come.
  main->destroy();
  lib_stats::store().return_from_minigame = true;
  auto next = make();
  EXPECT_TRUE(next->is_main);
  EXPECT_FALSE(lib_stats::health_priority().is_null());
  EXPECT_TRUE(has(next->skin_names(), "sick_" + lib_stats::health_priority()["name"].get<std::string>()));
  // The preview is still alive while the player's pet falls ill, and its look must not pick up the
  // sick skin.
  EXPECT_FALSE(has(preview->skin_names(), "sick_" + lib_stats::health_priority()["name"].get<std::string>()));
}

TEST_F(PetTest, BuildingThePlayersPetRunsTheSicknessChecksOfItsReturn) {
  // One row is one return to the game: which reason is set, whether next_sick_time has passed, the
  // dice to come, and the diseases that may result. An empty pool goes with a row that stays
  // healthy.
  struct Case {
    const char* name;
    double away;
    bool minigame, visit;
    std::int64_t next_in;  // next_sick_time relative to now
    std::deque<int> dice;
    bool sick;
    std::vector<std::string> pool;
  };
  // The second die picks the disease. After a long absence or a minigame all five can come, and
  // after a visit the first three.
  const std::vector<std::string> all = {"tail", "stomach", "fever", "eye", "head"};
  const std::vector<std::string> visit = {"tail", "stomach", "fever"};
  // Five days are 5 * 86400 = 432000 s, and one second less is not enough. The first die of 100 in
  // the absence and minigame rows would fail a visit's limit of 20, so those rows show that no
  // such chance applies to them.
  const Case cases[] = {
      {"five days away", 432000, false, false, 600, {100, 5}, true, all},
      {"just under five days", 431999, false, false, -10, {1}, false, {}},
      {"minigame, time passed", 0, true, false, -10, {100, 3}, true, all},
      {"minigame, time to come", 0, true, false, 10, {1}, false, {}},
      {"visit, time passed, lucky die", 0, false, true, -10, {20, 3}, true, visit},
      {"visit, time passed, die above 20", 0, false, true, -10, {21}, false, {}},
      {"visit, time to come", 0, false, true, 10, {1}, false, {}},
      {"no return, time passed", 0, false, false, -10, {1}, false, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // An illness left from the row before would hide what this row does, so each starts with a
    // healthy pet and no remembered disease.
    lib_stats::set_game_data("sick", nullptr, true);
    lib_stats::set_game_data("last_disease", nullptr, true);
    lib_stats::set_game_data("next_sick_time", now + c.next_in, true);
    auto& st = lib_stats::store();
    st.away_seconds = c.away;
    st.return_from_minigame = c.minigame;
    st.return_from_visit = c.visit;
    dice = c.dice;
    auto pet = make();
    Json sick = lib_stats::get_game_data("sick", true);
    EXPECT_EQ(sick.is_object(), c.sick);
    if (c.sick) {
      EXPECT_TRUE(has(c.pool, sick.value("name", ""))) << sick.dump();
    }
    // Each reason answers once.
    EXPECT_EQ(st.away_seconds, 0);
    EXPECT_FALSE(st.return_from_minigame || st.return_from_visit);
    // The pet must go before the next row, or the next one built would not be the main pet and
    // would skip the checks. TearDown destroys it once more, so destroy has to bear a second call.
    pet->destroy();
  }
}

TEST_F(PetTest, TheTimeAwayIsMeasuredFromTheLastSaveWhenTheRecordLoads) {
  lib_stats::set_game_data("last_update_time", now - 432000, true);
  // The record is written as it stands, its last_update_time five days back. reload then has to
  // work out the 432000 s from it, where the test before set the number by hand.
  ASSERT_TRUE(lib_database::write_record(lib_stats::store().data));
  ASSERT_TRUE(lib_stats::reload());
  EXPECT_EQ(lib_stats::store().away_seconds, 432000);
  dice = {100};
  make();
  EXPECT_TRUE(lib_stats::get_game_data("sick", true).is_object());
}

TEST_F(PetTest, EatingMakesThePetSickOnlyPastBothCountsAndResetsTheTotalWhenItDoes) {
  // Illness needs five meals in this run, fifty in all, and a die of 10 or less on the meal that
  // meets both counts.
  struct Case {
    double total_before;
    int meals;
    int die;  // the chance die of the last meal
    bool sick;
    double total_after;
  };
  const Case cases[] = {
      {45, 5, 10, true, 0},    // the fifth meal of the run is the fiftieth in all
      {45, 5, 11, false, 50},  // the die misses: the count goes on
      {45, 4, 1, false, 49},   // too few meals this run
      {0, 10, 1, false, 10},   // too few in all
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.total_before << " + " << c.meals << " die " << c.die);
    // The count of this run lives in the store and outlasts a pet, so it is cleared for each row;
    // otherwise the five meals of the first would count toward the four of the third.
    lib_stats::store().eaten_this_run = 0;
    lib_stats::set_game_data("sick", nullptr, true);
    lib_stats::set_game_data("eaten_items", c.total_before, true);
    auto pet = make();
    for (int i = 0; i < c.meals; ++i) {
      // The die is set for the last meal alone, as no earlier one can meet both counts. In the
      // first row the fourth meal gives 4 and 49, and the fifth gives 5 and 50.
      if (i == c.meals - 1) dice = {c.die};
      pet->check_get_sick("eat", true);
    }
    Json sick = lib_stats::get_game_data("sick", true);
    EXPECT_EQ(sick.is_object(), c.sick);
    if (c.sick) {
      EXPECT_TRUE(sick["name"] == "stomach" || sick["name"] == "fever");
    }
    // A meal that brings illness sets the total back to 0. A miss keeps it: 45 + 5 stays 50, so
    // the following meals can try again.
    EXPECT_EQ(lib_stats::get_game_data("eaten_items", true), c.total_after);
    pet->destroy();
  }
}

TEST_F(PetTest, LooksComeFromTheCharacterDataUnderTheirRules) {
  lib_stats::set_character_data("color", 3);
  lib_stats::set_character_data("eyes_color", 2);
  lib_stats::set_character_data("hair", 4);
  lib_stats::set_character_data("clothes", 5);
  auto pet = make();
  for (const char* s : {"skins_3", "eyes_2", "phone1", "hair_4", "clothes_5"}) EXPECT_TRUE(has(pet->skin_names(), s)) << s;
  pet->set_full_skin({{"hats", 2}});
  EXPECT_TRUE(has(pet->skin_names(), "hats_2"));
  EXPECT_FALSE(has(pet->skin_names(), "hair_4"));  // a hat hides the hair
  // A number of 0 takes the piece off; it does not ask for a skin named clothes_0.
  pet->set_full_skin({{"clothes", 0}});
  EXPECT_FALSE(has(pet->skin_names(), "clothes_5"));
  // Dirt is a flag on the pet and not part of the look passed in, so it shows after the skin is
  // put together again, here with no changes given.
  pet->is_dirty = true;
  pet->set_full_skin();
  EXPECT_TRUE(has(pet->skin_names(), "dirty"));
  EXPECT_EQ(pet->char_skeleton()->findSlot("dirt_body")->attachmentName, "dirt_body");
  // The expected red is read from skins_3 itself, so the check follows the picture data and fixes
  // no colour of its own.
  EXPECT_EQ(pet->char_skeleton()->findSlot("head")->attachment->color.r, pet->char_skeleton()->data()->findSkin("skins_3")
                                                                              ->getAttachment(pet->char_skeleton()->findSlot("head")->index, "head")
                                                                              ->color.r);
  // A pet with a look of its own wears none of the player's clothes.
  auto other = make({.event_id = "cat_1", .custom_skin_data = {{"color", 7}, {"eyes_color", 4}}});
  EXPECT_TRUE(has(other->skin_names(), "skins_7"));
  EXPECT_FALSE(has(other->skin_names(), "clothes_5"));
  // This pet has no custom data and so takes the player's look, less the two kinds named here.
  auto shop = make({.event_id = "cat_2", .exclude_skins = {"hair", "clothes"}});
  EXPECT_FALSE(has(shop->skin_names(), "hair_4"));
  EXPECT_FALSE(has(shop->skin_names(), "clothes_5"));
}

// The fur machine stores a hue while the pet is shown: its fur pictures turn
// at the next frame, and a fur being tried on in the shop shows unturned.
TEST_F(PetTest, TheFurTakesAStoredHueAtOnceAndNoneWhileAnotherFurIsTriedOn) {
  auto pet = make({.skip_off_screen_check = true});
  ASSERT_TRUE(pet);
  step(300);
  auto head = [&] { return pet->char_skeleton()->image("head"); };
  // The stored value is a share of the full circle: 0.25 gives 90 degrees and 0.5 gives 180. -1
  // stands for a picture without the hue filter, which no checked angle can be mistaken for.
  auto angle = [&]() -> float {
    const auto& e = head()->effect();
    return e && e->name == "filter.hue" ? e->inputs.at("angle")[0] : -1.0f;
  };
  ASSERT_TRUE(head());
  lib_stats::set_character_data("hue_slider_value", 0.25);
  // 20 ms make two frames, one of 16.67 ms and one of the rest, so the new hue must be taken up
  // without the look being set again.
  step(20);
  EXPECT_NEAR(angle(), 90, 0.01);
  EXPECT_FALSE(pet->char_skeleton()->image("eyes")->effect().has_value()) << "only the fur turns";
  lib_stats::set_character_data("hue_slider_value", 0.5);
  step(20);
  EXPECT_NEAR(angle(), 180, 0.01);
  pet->block_tint_fur = true;
  step(20);
  // Blocking has to take the filter off the picture. Merely ceasing to update it would leave the
  // old 180.
  EXPECT_EQ(angle(), -1.0f);
}

// A new game's record names no hair colour: hair drawn before one is chosen
// wears the first colour, as it would with the first chosen.
TEST_F(PetTest, HairWithoutAChosenColourWearsTheFirst) {
  ASSERT_TRUE(lib_stats::get_character_data("hair_color_id").is_null());
  platform::display::Node unset, first;
  lib_character::tint_hair(unset);
  lib_character::tint_hair(first, "image", 1);
  EXPECT_EQ(unset.tint.r, first.tint.r);
  EXPECT_EQ(unset.tint.g, first.tint.g);
  EXPECT_EQ(unset.tint.b, first.tint.b);
  // Equality alone would hold just as well if both nodes came out white.
  EXPECT_FALSE(unset.tint.r == 1 && unset.tint.g == 1 && unset.tint.b == 1) << "the first colour is no white";
}

// Every pet of the player's look turns its fur by the stored hue, a second
// one too; a pet with a look of its own (a patient, a guest) turns only by
// the hue that look names. A tail warmer is a costume over the tail, pictures
// of its own that the fur's hue leaves alone.
TEST_F(PetTest, TheHueTurnsTheFurOfEveryPetOfItsLookAndNoCostume) {
  lib_stats::set_character_data("hue_slider_value", 0.25);
  auto own = make({.skip_off_screen_check = true});
  auto second = make({.event_id = "title_pet", .skip_off_screen_check = true});
  auto guest = make({.event_id = "cat_1", .custom_skin_data = {{"color", 2}}, .skip_off_screen_check = true});
  auto turned_guest = make({.event_id = "cat_2", .custom_skin_data = {{"color", 2}, {"hue_slider_value", 0.5}},
                            .skip_off_screen_check = true});
  ASSERT_TRUE(own && second && guest && turned_guest);
  step(100);
  // -2 means the slot has no picture and -1 that its picture is not turned. Kept as one value, a
  // missing tail would pass for a costume that the hue leaves alone.
  auto angle = [](const lib_character::Character& pet, const char* slot) -> float {
    auto image = pet.char_skeleton()->image(slot);
    if (!image) return -2.0f;
    const auto& e = image->effect();
    return e && e->name == "filter.hue" ? e->inputs.at("angle")[0] : -1.0f;
  };
  EXPECT_NEAR(angle(*own, "head"), 90, 0.01);
  EXPECT_NEAR(angle(*second, "head"), 90, 0.01);
  EXPECT_EQ(angle(*guest, "head"), -1.0f);
  EXPECT_NEAR(angle(*turned_guest, "head"), 180, 0.01);
  for (int warmer : {8, 9, 10}) {
    own->set_full_skin({{"accesories", warmer}});
    step(20);
    own->char_skeleton()->updateWorldTransform();  // the slots' new pictures, as a drawn frame makes them
    for (const char* slot : {"tail", "tail2"}) {
      const auto* s = own->char_skeleton()->findSlot(slot);
      ASSERT_TRUE(s && s->attachment) << warmer << " " << slot;
      EXPECT_NE(s->attachment->name, std::string("pet/") + slot) << "the warmer is no recoloured tail";
      EXPECT_EQ(angle(*own, slot), -1.0f) << warmer << " " << slot;
    }
  }
}

// Whatever the wardrobe sells, alone or with the hair it goes with, and
// the skirt that follows each top, names a skin the pet's skeleton has: an
// elastic only on a hairstyle that takes elastics, each top by its def_id.
TEST_F(PetTest, EveryLookOfTheWardrobeNamesSkinsTheSkeletonHas) {
  const Json& w = state_defs::table("items_def_wardrobe");
  // Each pair joins the key a look uses with the wardrobe table's category, and the two often
  // differ: hat and hats, color and skins. The table is const, so indexing it requires each
  // category to exist.
  const std::pair<const char*, const char*> keys[] = {
      {"color", "skins"},       {"eyes_color", "eyes"}, {"clothes", "clothes"},   {"hat", "hats"},
      {"accessory", "accesories"}, {"bottom", "bottom"}, {"shoes", "shoes"},      {"glasses", "glasses"},
      {"earrings", "earrings"}, {"necklace", "necklaces"}, {"eyelashes", "eyelashes"}, {"hair", "hair"},
      {"hair_bands", "hair_bands"}, {"hair_clips", "hair_clips"}, {"blush", "blush"}, {"skin_set", "sets"}};
  std::vector<Json> looks;
  for (const auto& [key, category] : keys)
    for (const Json& e : w[category]) looks.push_back({{key, e["def_id"]}});
  // Every hairstyle with every elastic, as a friend may wear it.
  for (const Json& h : w["hair"])
    for (const Json& e : w["hair_elastics"]) looks.push_back({{"hair", h["def_id"]}, {"hair_elastics", e["def_id"]}});
  int n = 0;
  for (const Json& look : looks) {
    // The running number gives each pet an event_id of its own, look_1, look_2 and so on.
    // skin_names then lists what the pet made of the look, and each name must be found in the
    // skeleton.
    auto pet = make({.event_id = "look_" + std::to_string(++n), .custom_skin_data = look});
    ASSERT_TRUE(pet);
    for (const std::string& skin : pet->skin_names())
      EXPECT_NE(pet->char_skeleton()->data()->findSkin(skin), nullptr) << skin << " for " << look.dump();
    pet->destroy();
    // make put the pet at the back of the list, so this drops just that one and the many looks do
    // not pile up until TearDown.
    pets.pop_back();
  }
  auto pet = make();
  ASSERT_TRUE(pet);
  for (const Json& top : w["clothes"]) {
    // The skirt's name ends in the top's def_id: a top with def_id 5 needs the skin bottom_11_5.
    const std::string skirt = "bottom_11_" + std::to_string(top["def_id"].get<int>());
    EXPECT_NE(pet->char_skeleton()->data()->findSkin(skirt), nullptr) << skirt;
  }
}

TEST_F(PetTest, ClipEventsAreRelayedOutsideAVisit) {
  auto pet = make({.skip_off_screen_check = true});
  step(300);
  record("on_fishing");
  pet->set_animation_sequence({{"sequence", {"boat_f_end"}}, {"anim_name", "fishing_other"}});
  step(1900);
  ASSERT_EQ(heard["on_fishing"].size(), 1u);
  EXPECT_EQ(heard["on_fishing"][0]["action"], "stop");
  lib_stats::store().friend_mode = true;
  pet->set_animation_sequence({{"sequence", {"boat_f_end"}}, {"anim_name", "fishing_other"}});
  step(1900);
  // The list was not cleared after the first run, so a count still at 1 means the same clip sent
  // nothing on during the visit.
  EXPECT_EQ(heard["on_fishing"].size(), 1u);
}

TEST_F(PetTest, ClipEventSoundsFollowTheChannelRulesAndTheirPlace) {
  auto main = make({.skip_off_screen_check = true});
  auto other = make({.event_id = "cat_1", .skip_off_screen_check = true});
  record("mood_override");
  // An event holds a pointer to its data, so these must live as long as the events made from them;
  // a temporary handed to ev would leave the pointer dangling.
  sk::EventData sofa{"act_sofa2"}, blink{"blink"}, watering{"watering"};
  auto ev = [](const sk::EventData& d, std::string text = "") {
    sk::Event e;
    e.data = &d;
    e.stringValue = std::move(text);
    return e;
  };
  using Sound = std::optional<lib_character::Character::EventSound>;
  // Two empty results count as the same, and an empty one against a sound does not. The fields are
  // compared only once both are known to be there.
  auto same = [](const Sound& got, const Sound& want) {
    if (!got || !want) return got.has_value() == want.has_value();
    return got->set == want->set && got->keep == want->keep && got->channel == want->channel &&
           got->volume == want->volume;
  };
  using ES = lib_character::Character::EventSound;
  EXPECT_TRUE(same(main->event_sound(ev(blink)), ES{"blink", false, sounds::event_channel, 1}));
  EXPECT_TRUE(same(main->event_sound(ev(blink, "free_channel")), ES{"blink", true, std::nullopt, 1}));
  // The same jump sounds different by place: floor_ is put before the name at home off the sofa,
  // while on a visit or on the sofa the plain name is used.
  EXPECT_TRUE(same(main->event_sound(ev(sofa)), ES{"floor_act_sofa2", false, sounds::event_channel, 1}));
  lib_stats::store().friend_mode = true;
  EXPECT_TRUE(same(main->event_sound(ev(sofa)), ES{"act_sofa2", false, sounds::event_channel, 1}));
  lib_stats::store().friend_mode = false;
  main->current_state = "sofa";
  EXPECT_TRUE(same(main->event_sound(ev(sofa)), ES{"act_sofa2", false, sounds::event_channel, 1}));
  // Another cat never takes the player's pet's voice channel.
  EXPECT_TRUE(same(other->event_sound(ev(blink)), ES{"blink", true, std::nullopt, 1}));
  other->events_sound_channel = 5;
  other->events_sound_volume = 0.5;
  // With a channel of its own the other cat no longer needs a free one: keep turns false and its
  // own volume of 0.5 replaces 1.
  EXPECT_TRUE(same(other->event_sound(ev(blink)), ES{"blink", false, 5, 0.5}));
  other->x = -100000;
  EXPECT_TRUE(same(other->event_sound(ev(blink)), std::nullopt));
  main->isVisible = false;
  EXPECT_TRUE(same(main->event_sound(ev(blink)), std::nullopt));
  main->isVisible = true;
  // Watering sounds only on the town map.
  EXPECT_TRUE(same(main->event_sound(ev(watering)), std::nullopt));
  platform::scene::register_scene("home_zorarerar", [] { return std::make_shared<platform::scene::Scene>(); });
  ASSERT_TRUE(platform::scene::goto_scene("home_zorarerar"));
  platform::scene::update(0);
  EXPECT_TRUE(same(main->event_sound(ev(watering)), ES{"watering", false, sounds::event_channel, 1}));
  // The current scene is shared by all that follows, so it is put back before the jumps below.
  platform::scene::reset();

  // On the sofa the jump also lifts the mood for a time that grows with fun.
  record("sofa_jump");
  stats()["fun"] = 40;
  // The pet is still in the sofa state set above. A fun of 40 gives an override_time of 4.
  main->on_clip_event(0, ev(sofa));
  ASSERT_EQ(heard["mood_override"].size(), 1u);
  EXPECT_DOUBLE_EQ(heard["mood_override"][0]["override_time"].get<double>(), 4);
  main->current_state = "floor";
  main->on_clip_event(0, ev(sofa));
  EXPECT_EQ(heard["mood_override"].size(), 1u);
  // The jump is announced both times, on the sofa and on the floor; the mood message came with the
  // first alone.
  EXPECT_EQ(heard["sofa_jump"].size(), 2u);
}

TEST_F(PetTest, ALiftedPetLandsOnItsFloorHoweverTheFingerLeaves) {
  struct Case {
    const char* name;
    bool end_on_pet;
    const char* phase;
  };
  const Case cases[] = {
      {"released on the pet", true, "ended"},
      {"released away from the pet", false, "ended"},
      {"touch cancelled away from the pet", false, "cancelled"},
  };
  std::int64_t finger = 10;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto pet = make({.skip_off_screen_check = true});
    // The touches here go through the platform's input and not straight to the pet, so it has to
    // be on the stage to be found under the finger.
    platform::display::stage().root().insert(pet);
    pet->x = 240;
    pet->y = 250;  // its floor; no owner told it so
    pet->current_state = "floor";
    pet->set_move_limits(200, 280);
    pet->char_skeleton()->updateWorldTransform();
    auto pts = pet->char_skeleton()->attachment_outline(*pet->char_skeleton()->findSlot("body_box"));
    // The mean of the outline's points gives a spot in the body box. It is turned into content
    // coordinates because touches are given in those.
    float bx = 0, by = 0;
    for (auto p : pts) bx += p.x / pts.size(), by += p.y / pts.size();
    auto body = pet->char_skeleton()->group()->local_to_content(bx, by);
    // A new id for each row keeps a finger that was not let go in one row from answering for the
    // next.
    ++finger;
    platform::input::touch("began", body.x, body.y, finger, frame_ms);
    platform::input::touch("moved", body.x, body.y - 40, finger, frame_ms);
    ASSERT_EQ(pet->current_state, "air");
    // Far to the side: the pet stops at its limit and the finger leaves it.
    float ex = c.end_on_pet ? body.x : 470, ey = body.y - 60;
    platform::input::touch("moved", ex, ey, finger, frame_ms);
    EXPECT_LE(pet->x, 280);
    // In two rows the finger is at x 470 while the pet stopped at 280 or less, so the end of the
    // touch must reach the pet through its hold on the finger and not by position.
    platform::input::touch(c.phase, ex, ey, finger, frame_ms);
    EXPECT_EQ(pet->current_state, "floor");
    EXPECT_FALSE(platform::input::focus(finger)) << "the finger is let go";
    step(2000);
    EXPECT_NEAR(pet->y, 250, 0.01);
    pet->remove_self();
    pet->destroy();
  }
}

TEST_F(PetTest, HitBoxesAndLiftingByAnUpwardDrag) {
  auto pet = make();
  pet->original_y = 0;
  pet->char_skeleton()->updateWorldTransform();
  auto group = pet->char_skeleton()->group();
  auto at = [&](const char* slot) {
    auto pts = pet->char_skeleton()->attachment_outline(*pet->char_skeleton()->findSlot(slot));
    float x = 0, y = 0;
    for (auto p : pts) x += p.x / pts.size(), y += p.y / pts.size();
    return group->local_to_content(x, y);
  };
  auto head = at("head_box"), body = at("body_box"), tail = at("tail_box2");
  EXPECT_TRUE(pet->touch_on_spine(head.x, head.y, true));
  // With the third argument true only the head box counts, so the body is missed here and hit on
  // the next line without it.
  EXPECT_FALSE(pet->touch_on_spine(body.x, body.y, true));
  EXPECT_TRUE(pet->touch_on_spine(body.x, body.y));
  EXPECT_TRUE(pet->touch_on_spine(tail.x, tail.y));
  EXPECT_FALSE(pet->touch_on_spine(head.x + 300, head.y));

  record("stats_update");
  int pickups = 0;
  // The comma counts the call and then returns an empty Json. One lift and one release bring the
  // count to 2.
  pet->options.pickup_callback = [&] { return ++pickups, Json(); };
  EXPECT_TRUE(pet->touch({{"phase", "began"}, {"x", body.x}, {"y", body.y}}));
  // 5 points up is still a touch and leaves the pet on the floor; the 40 points that follow lift
  // it.
  pet->touch({{"phase", "moved"}, {"x", body.x}, {"y", body.y - 5}});
  EXPECT_EQ(pet->current_state, "floor");
  pet->touch({{"phase", "moved"}, {"x", body.x}, {"y", body.y - 40}});
  EXPECT_EQ(pet->current_state, "air");
  EXPECT_EQ(last_action(), "hanging");
  pet->touch({{"phase", "ended"}, {"x", body.x}, {"y", body.y - 40}});
  EXPECT_EQ(pet->current_state, "floor");
  EXPECT_EQ(last_action(), "idle");
  EXPECT_EQ(pickups, 2);
  heard["stats_update"].clear();
  // A fall from at most 40 points takes about 200 ms at this pace, so one second is ample. The
  // actions were cleared just before, which ties dummy_event to the landing.
  step(1000);  // 5 ms a point
  EXPECT_NEAR(pet->y, 0, 0.01);
  EXPECT_TRUE(has(actions(), "dummy_event"));
}

TEST_F(PetTest, WalksAtItsOwnPaceAndTurnsToTheWay) {
  auto pet = make();
  record("stats_update");
  pet->walk_to(-130);
  EXPECT_LT(pet->xScale, 0);
  EXPECT_EQ(last_action(), "walk");
  // The pace is 65 points a second, so one second covers half of the 130 and the whole way takes
  // two. A frame moves the pet about 1.1 points, and the 1.5 of leeway allows for one frame of
  // lag.
  step(1000);
  EXPECT_NEAR(pet->x, -65, 1.5);
  step(1100);
  EXPECT_NEAR(pet->x, -130, 0.01);
  EXPECT_EQ(last_action(), "idle");
  // A negative xScale faces left, the way of the walk. The flip has to bring it back above zero.
  pet->set_char_flip(true, 1);
  EXPECT_GT(pet->xScale, 0);
}

}  // namespace
