/*
 * Drives one display object through a simulated clock and checks what its registries of timers,
 * transitions, items, layers and groups hold before, during and after each event. A typical test
 * registers work on the object, moves time on through the harness, then reads counters, registries
 * or the log. Pausing and destroying get the closest look, because both reach from the object into
 * its items and what those items own. The sound tests build on the same fixture, adding a
 * generated wave file and host hooks that supply sounds and volumes.
 */
#include "game/display/lib_object.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "game/display/eyes.hpp"
#include "game/display/host.hpp"
#include "game/display/node_slots.hpp"
#include "platform/anim/anim.hpp"
#include "platform/audio/audio.hpp"
#include "platform/display/stage.hpp"
#include "platform/log/log.hpp"
#include "platform/particles/emitter_file.hpp"
#include "platform/particles/particles.hpp"
#include "tests/game/display/wav_fixture.hpp"
#include "tests/support/harness.hpp"

namespace {

// SDL_mixer marks a pause with SDL's tick count, which still reads 0 in the
// first millisecond after SDL starts, so a pause made at once would not show.
// These tests check the sound slot's bookkeeping, which the platform keeps
// the same without a device; this program runs without one.
const bool kSilentAudio = [] { return setenv("SDL_AUDIODRIVER", "pomsi-none", 1) == 0; }();

using namespace lib_object;
using platform::anim::TimerEvent;
using platform::anim::TransitionParams;

// The name "room" given to the object turns up in log lines that tests match, such as the
// expired-timer message, so changing it breaks them. Members are destroyed in reverse order and
// after TearDown: the object goes first, while the harness it runs on still exists.
class LibObjectTest : public ::testing::Test {
 protected:
  void SetUp() override {
    display_host::reset();
    display_host::settings()["debug"] = true;
    // Log checks search for a substring anywhere in the log, so a line left by an earlier test
    // could satisfy a later one.
    platform::log::clear();
    obj = new_object();
    obj->fields["idx"] = "room";
  }
  void TearDown() override { display_host::reset(); }
  test_support::Harness h;
  ObjectPtr obj;
};

// Advancing 200 ms passes both due times, 50 and 80. Had the first timer survived its replacement,
// the list would read 1, 2 instead of just 2. The final check shows that an expired timer also
// gives up its name.
TEST_F(LibObjectTest, ASecondTimerUnderANameReplacesTheFirst) {
  std::vector<int> fired;
  obj->add_timer("t", 50, [&](TimerEvent&) { fired.push_back(1); });
  obj->add_timer("t", 80, [&](TimerEvent&) { fired.push_back(2); });
  h.advance(200);
  EXPECT_EQ(fired, std::vector<int>{2});
  EXPECT_FALSE(obj->timers->count("t"));
}

// With a 20 ms delay and three runs, the entry is still there for runs one and two and gone when
// run three begins. That order lets the last callback start a new timer under the same name: if
// the entry were erased after the callback, the new one would be erased with it.
TEST_F(LibObjectTest, TimerEntryLeavesBeforeItsLastCallback) {
  std::vector<bool> present;
  bool restarted_kept = false;
  obj->add_timer(
      "t", 20,
      [&](TimerEvent& e) {
        present.push_back(obj->timers->count("t") > 0);
        if (e.count == 3) {
          // At 500 ms this timer is not due within the 150 ms the test runs, so its entry must
          // still be there at the end.
          obj->add_timer("t", 500, [](TimerEvent&) {});
          restarted_kept = obj->timers->count("t") > 0;
        }
      },
      3);
  h.advance(150);
  EXPECT_EQ(present, (std::vector<bool>{true, true, false}));
  EXPECT_TRUE(restarted_kept);
  EXPECT_TRUE(obj->timers->count("t"));
}

// As with timers, the entry leaves before the callback, so the callback can reuse the name.
TEST_F(LibObjectTest, TransitionEntryIsGoneWhenItsCallbackRuns) {
  auto box = platform::display::new_rect(obj.get(), 0, 0, 10, 10);
  int calls = 0;
  bool present_in_callback = true;
  TransitionParams p;
  p.time = 50;
  p.props = {{"x", 40}};
  p.on_complete = [&](const auto&) {
    ++calls;
    present_in_callback = obj->transitions->count("move") > 0;
  };
  obj->add_transition("move", box, p);
  EXPECT_TRUE(obj->transitions->count("move"));
  h.advance(100);
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(present_in_callback);
  // Cancelling a name that has already finished must do nothing; a second run of on_complete would
  // raise the count to 2.
  obj->cancel_transition("move");
  EXPECT_EQ(calls, 1);
  EXPECT_FLOAT_EQ(box->x, 40);
}

// The message lists just the arguments that are missing. An empty name counts as missing, so the
// timer call reports idx, time and callback, while the transition call passes the name "x" and is
// told about object and params alone. The layer and group calls return null as well as logging.
TEST_F(LibObjectTest, MissingArgumentsAreReported) {
  obj->add_timer("", std::nullopt, nullptr);
  EXPECT_TRUE(platform::log::contains("Add timer - missing parameters: idx time callback"));
  obj->add_transition("x", nullptr, std::nullopt);
  EXPECT_TRUE(platform::log::contains("Add transition - missing parameters: object params"));
  EXPECT_EQ(obj->add_layer(""), nullptr);
  EXPECT_TRUE(platform::log::contains("ERROR - add_layer: missing parameters"));
  EXPECT_EQ(obj->add_group(""), nullptr);
  EXPECT_TRUE(platform::log::contains("ERROR - add_group: missing parameters"));
  EXPECT_TRUE(platform::log::contains("OBJECT ("));
}

// The paused state has three values: unset, true and false. Resuming an object that was never
// paused leaves it unset and skips the hook, and a repeated pause is ignored. The hook runs on
// resume too, which is why the count ends at 2 after one real pause and one real resume.
TEST_F(LibObjectTest, PauseTwiceAndResumeNeverPaused) {
  int pauses = 0;
  obj->on_pause = [&](DisplayObject&, bool) { ++pauses; };
  obj->pause(false);
  EXPECT_EQ(pauses, 0);
  EXPECT_FALSE(obj->is_paused.has_value());
  obj->pause(true);
  obj->pause(true);
  EXPECT_EQ(pauses, 1);
  EXPECT_EQ(obj->is_paused, true);
  obj->pause(false);
  EXPECT_EQ(pauses, 2);
}

// One dead handle must not stop the walk over the others. The "later" timer has used 50 of its 100
// ms when the pause comes, stays silent for the next 300 ms, and needs 50 more after the resume,
// which the last 100 ms cover.
TEST_F(LibObjectTest, PauseSkipsAnExpiredTimerAndPausesTheRest) {
  int fired = 0, stored_fired = 0;
  // A timer the owner stores itself stays in the registry after it expires.
  (*obj->timers)["own"] = platform::anim::timers().perform_with_delay(10, [&](TimerEvent&) { ++stored_fired; });
  obj->add_timer("later", 100, [&](TimerEvent&) { ++fired; });
  h.advance(50);
  ASSERT_EQ(stored_fired, 1);
  obj->pause(true);
  // The tab-separated parts after the text are the timer's name and the object's idx.
  EXPECT_TRUE(platform::log::contains("timer has already expired\town\troom"));
  h.advance(300);
  EXPECT_EQ(fired, 0);
  obj->pause(false);
  h.advance(100);
  EXPECT_EQ(fired, 1);
}

// For timers the object keeps no record of who paused them: its resume restarts "t" although the
// first pause was made on the handle. Sprites marked check_paused behave differently, as the next
// test shows.
TEST_F(LibObjectTest, ResumeAlsoResumesWhatWasPausedOnItsOwn) {
  int fired = 0;
  obj->add_timer("t", 50, [&](TimerEvent&) { ++fired; });
  (*obj->timers)["t"].pause();
  obj->pause(true);
  obj->pause(false);
  h.advance(100);
  EXPECT_EQ(fired, 1);
}

// Four sprites and a nested object cover the choices pause makes per item. A plain sprite stops
// and plays again, ignore_pause keeps one playing, check_paused makes pause remember whether it
// was the one to stop it, and a nested object is paused and resumed in turn.
TEST_F(LibObjectTest, ItemsPauseByTheirKind) {
  auto sheet = platform::display::new_image_sheet_grid("images/test_sheet.png", 8, 8, 4);
  ASSERT_TRUE(sheet);
  auto make_sprite = [&](const std::string& key) {
    auto s = platform::display::new_sprite(obj.get(), sheet, {{"run", {1, 2, 3, 4}, 400, 0}});
    s->play();
    (*obj->items)[key] = s;
    return s;
  };
  auto plain = make_sprite("plain");
  auto free_running = make_sprite("free");
  free_running->fields["ignore_pause"] = true;
  auto checked = make_sprite("checked");
  checked->fields["check_paused"] = true;
  auto idle = make_sprite("idle");
  idle->fields["check_paused"] = true;
  // Stopped before the object pauses, so pause finds nothing to stop here and writes no was_paused
  // field. Without that field, resume leaves the sprite alone.
  idle->pause();
  auto child = new_object();
  obj->insert(child);
  (*obj->items)["child"] = child;

  TransitionParams p;
  p.time = 200;
  p.props = {{"x", 100}};
  // This transition sits in the node's own slot, not in the object's transitions registry, so
  // pause can reach it just by way of the item. The ignore_pause flag covers the sprite's playback
  // and not this slot.
  node_slots::of(*free_running).transition = platform::anim::transitions().to(free_running, p);

  obj->pause(true);
  EXPECT_FALSE(plain->isPlaying());
  EXPECT_TRUE(free_running->isPlaying());
  EXPECT_TRUE(node_slots::of(*free_running).transition.is_paused()) << "its transition pauses all the same";
  EXPECT_FALSE(checked->isPlaying());
  EXPECT_EQ(checked->fields.value("was_paused", false), true);
  EXPECT_FALSE(idle->fields.contains("was_paused"));
  EXPECT_EQ(child->is_paused, true);

  obj->pause(false);
  EXPECT_TRUE(plain->isPlaying());
  EXPECT_TRUE(checked->isPlaying());
  EXPECT_FALSE(idle->isPlaying()) << "only what pause stopped plays again";
  EXPECT_EQ(child->is_paused, false);
}

// The numbers follow from 10 particles a second over a run of 2000 ms, which makes 20 in full. The
// held emitter runs 500 ms, waits 1000, then runs 1000 more, so 1500 ms of its run are used and
// the count is still under 20. The last 600 ms carry it past 2000 and it stops at 20. Had its
// clock kept going during the pause, the run would have been over before that check.
TEST_F(LibObjectTest, PausingTheObjectHoldsItsEmittersAndResumeGoesOnWhereTheyWere) {
  namespace pp = platform::particles;
  pp::TypeSettings still;
  // A long life and no removal off screen mean that no particle disappears during the test, so the
  // number alive equals the number emitted.
  still.lifeTime = 100000;
  still.killOutsideScreen = false;
  ASSERT_TRUE(pp::create_type("P_HELD", still));
  ASSERT_TRUE(pp::create_type("P_FREE", still));
  auto held = pp::create_emitter("E_HELD", 100, 100);
  auto free_running = pp::create_emitter("E_FREE", 100, 100);
  held->attach("P_HELD", 10, 2000);
  free_running->attach("P_FREE", 10, 2000);
  free_running->fields["ignore_pause"] = true;
  for (auto& [key, e] : {std::pair{"held", held}, std::pair{"free", free_running}}) {
    obj->insert(e);
    (*obj->items)[key] = e;
  }
  // Its paused flag is what gets checked; no particle of this one is counted.
  auto file = pp::load_emitter_file("no_such_emitter.json");
  obj->insert(file);
  (*obj->items)["file"] = file;
  file->start();
  // Counts live particles by type name across the whole particle system, which is why the two
  // emitters use separate types.
  auto count = [](const std::string& type) {
    int n = 0;
    pp::for_each_particle([&](pp::Particle& p) { n += p.type_name() == type; });
    return n;
  };
  held->start();
  free_running->start();
  h.advance(500);
  int before = count("P_HELD");
  EXPECT_GT(before, 0);
  obj->pause(true);
  EXPECT_TRUE(held->is_paused());
  EXPECT_FALSE(free_running->is_paused());
  EXPECT_TRUE(file->is_paused());
  h.advance(1000);
  EXPECT_EQ(count("P_HELD"), before) << "a paused emitter emits nothing";
  EXPECT_EQ(count("P_FREE"), 15) << "ignore_pause keeps it emitting";
  obj->pause(false);
  EXPECT_FALSE(held->is_paused() || file->is_paused());
  EXPECT_TRUE(held->is_active()) << "the run was held, not ended";
  h.advance(1000);
  EXPECT_GT(count("P_HELD"), before);
  EXPECT_LT(count("P_HELD"), 20) << "its clock waited while paused";
  h.advance(600);
  EXPECT_EQ(count("P_HELD"), 20);
}

// Fixes the order of a destroy: the newest clean-up hook, then the one it extends, then the items,
// then the groups, and last after_destroy, when the object has already left the tree. Items may
// sit inside the object's groups, so removing groups earlier would pull the parent away from a
// child that is still cleaning up.
TEST_F(LibObjectTest, DestroyRunsTheChildsCleanUpBeforeTheParentsGroupsGo) {
  std::vector<std::string> order;
  auto group = obj->add_group("g", std::string("back"));
  auto child = new_object();
  group->insert(child);
  (*obj->items)["child"] = child;
  child->on_destroy = [&](DisplayObject&) { order.push_back("child on_destroy"); };
  // The test holds its own pointer to the group, so the group can still be asked for its parent
  // whatever the object has dropped. A non-null parent means the object has not removed it yet.
  child->after_destroy = [&](DisplayObject&) {
    order.push_back(group->parent() ? "child released, parent group still there" : "group gone too early");
  };
  // A specialised object keeps its base's clean-up and calls it.
  obj->on_destroy = [&](DisplayObject&) { order.push_back("base clean-up"); };
  extend_on_destroy(*obj, [&](DisplayObject&) { order.push_back("own clean-up"); });
  obj->after_destroy = [&](DisplayObject& o) { order.push_back(o.parent() ? "still in tree" : "after_destroy"); };
  int fired = 0;
  obj->add_timer("t", 10, [&](TimerEvent&) { ++fired; });
  obj->destroy();
  EXPECT_EQ(order, (std::vector<std::string>{"own clean-up", "base clean-up", "child on_destroy",
                                             "child released, parent group still there", "after_destroy"}));
  // The registries are released and not just emptied, so code that can run after destroy has to
  // test these pointers before using them.
  EXPECT_FALSE(obj->items || obj->groups || obj->layers || obj->timers || obj->transitions || obj->data);
  EXPECT_EQ(obj->parent(), nullptr);
  h.advance(50);
  EXPECT_EQ(fired, 0);
  // Again: the hooks run again, nothing else happens.
  order.clear();
  obj->destroy();
  EXPECT_EQ(order, (std::vector<std::string>{"own clean-up", "base clean-up", "after_destroy"}));
  // With the registry gone, adding a timer ends in a warning that names the object, the timer and
  // its delay.
  obj->add_timer("t", 10, [&](TimerEvent&) { ++fired; });
  EXPECT_TRUE(platform::log::contains("WARNING: no timers in object room for timer t 10"));
}

// The test's own pointer keeps the node alive after destroy_item, so its scale and parent can
// still be read. The unknown key is tried first and must be ignored. The timer lives in the node's
// slot and was due at 20 ms, so a run within the 50 ms would show that it was not cancelled.
TEST_F(LibObjectTest, DestroyItemCancelsItsTimerAndResetsItsScale) {
  auto img = platform::display::new_rect(obj.get(), 0, 0, 10, 10);
  img->xScale = img->yScale = 2;
  int fired = 0;
  node_slots::of(*img).timer = platform::anim::timers().perform_with_delay(20, [&](TimerEvent&) { ++fired; });
  (*obj->items)["img"] = img;
  obj->destroy_item("nothing");
  obj->destroy_item("img");
  h.advance(50);
  EXPECT_EQ(fired, 0);
  EXPECT_FLOAT_EQ(img->xScale, 1);
  EXPECT_EQ(img->parent(), nullptr);
  EXPECT_FALSE(obj->items->count("img"));
}

// The report has two parts: a message built from the node's idx and is_eaten fields, and a stack
// that names its ancestors. An ancestor with an idx field appears under it, like "shelf"; one
// without appears under its name, like "wrapper".
TEST_F(LibObjectTest, AMaskOnANodeThatLeftTheTreeIsReported) {
  std::vector<nlohmann::json> reports;
  display_host::host().unhandled_error = [&](const nlohmann::json& e) {
    reports.push_back(e);
    return true;
  };
  auto wrapper = platform::display::new_group();
  wrapper->name = "wrapper";
  auto holder = platform::display::new_group(wrapper.get());
  holder->fields["idx"] = "shelf";
  auto img = platform::display::new_rect(holder.get(), 0, 0, 4, 4);
  img->fields["idx"] = "cup";
  img->fields["is_eaten"] = false;
  img->set_mask(platform::display::make_texture(1, 1, {255, 255, 255, 255}));
  // Taken while the node is still in the tree, since the ancestors can no longer be reached after
  // remove_self.
  auto [message, stack] = mask_report(*img);
  EXPECT_EQ(message, "Set mask to nil: cup, is eaten false, parent = maybe floor?");
  EXPECT_NE(stack.find(" shelf"), std::string::npos);
  EXPECT_NE(stack.find(" wrapper"), std::string::npos);
  // Leaving the parent first and being destroyed as an item second is what triggers the report.
  // The item is removed from the registry all the same.
  img->remove_self();
  (*obj->items)["cup"] = img;
  obj->destroy_item("cup");
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0]["errorMessage"], "Set mask to nil: cup, is eaten false, parent = maybe floor?");
  EXPECT_FALSE(obj->items->count("cup"));
}

// The counterpart of the test above: an eye that is out of the tree and still masked must not be
// reported. Destroying the object must also take down the eye that is still live, including its
// frame listener.
TEST_F(LibObjectTest, AnEyeItemGoesWholeAndItsMaskIsNoStrayOne) {
  std::vector<nlohmann::json> reports;
  display_host::host().unhandled_error = [&](const nlohmann::json& e) {
    reports.push_back(e);
    return true;
  };
  auto& bus = platform::input::bus();
  // Others may listen to this event already, so the test compares with a starting count. The two
  // eyes add one listener each.
  const std::size_t listening = bus.count("enterFrame");
  auto group = platform::display::new_group(obj.get());
  for (const char* name : {"live", "taken_out"}) {
    eyes::EyeOptions o;
    o.target = platform::display::new_rect(obj.get(), 0, 0, 4, 4);  // follows it each frame
    auto eye = eyes::new_eye(o);
    group->insert(eye);
    eye->set_mask(platform::display::make_texture(1, 1, {255, 255, 255, 255}));
    (*obj->items)[name] = eye;
  }
  ASSERT_EQ(bus.count("enterFrame"), listening + 2);
  // An owner that destroyed its eye first leaves it masked out of the tree.
  std::static_pointer_cast<eyes::Eye>((*obj->items)["taken_out"])->destroy();
  auto live = (*obj->items)["live"];
  obj->destroy();
  // The streamed text is evaluated just when the check fails, so front() is not called on an empty
  // list.
  EXPECT_TRUE(reports.empty()) << reports.front().dump();
  EXPECT_EQ(bus.count("enterFrame"), listening);
  EXPECT_EQ(live->parent(), nullptr);
}

// Asking again for a known layer returns the same node with its position kept. An unknown parent
// layer is treated in two ways: a group that exists stays where it is and "nowhere" is ignored,
// while a new group has the layer "middle" created for it. That new layer becomes the last child,
// so it is drawn above the earlier ones.
TEST_F(LibObjectTest, LayersAndGroups) {
  auto back = obj->add_layer("back");
  auto front = obj->add_layer("front");
  EXPECT_EQ(back->fields["layer_idx"], "back");
  back->x = 5;
  EXPECT_EQ(obj->add_layer("back"), back);
  EXPECT_FLOAT_EQ(back->x, 5);
  EXPECT_TRUE(platform::log::contains("WARNING - layer already exists: back"));
  auto g = obj->add_group("g");
  EXPECT_EQ(g->parent(), obj.get());
  EXPECT_EQ(obj->add_group("g", std::string("nowhere")), g);
  EXPECT_EQ(g->parent(), obj.get());
  EXPECT_EQ(obj->add_group("g", std::string("front")), g);
  EXPECT_EQ(g->parent(), front.get());
  EXPECT_TRUE(platform::log::contains("WARNING - group reinserted to new parent: front"));
  auto g2 = obj->add_group("g2", std::string("middle"));
  EXPECT_TRUE(platform::log::contains("WARNING - creating groups parent layer: middle"));
  EXPECT_EQ(g2->parent(), obj->layers->at("middle").get());
  EXPECT_EQ(obj->children().back(), obj->layers->at("middle"));
}

// Cancelling stops both the named timer and the one in the object's own slot but leaves the dead
// handle in the registry, so a later destroy has to cope with handles that are already cancelled.
// The paused state stays unset.
TEST_F(LibObjectTest, CancelAllKeepsHandlesAndDestroyStillWorks) {
  int fired = 0;
  obj->add_timer("t", 30, [&](TimerEvent&) { ++fired; });
  obj->timer() = platform::anim::timers().perform_with_delay(30, [&](TimerEvent&) { ++fired; });
  obj->cancel_all();
  EXPECT_TRUE(obj->timers->count("t"));
  EXPECT_EQ(obj->is_paused, std::nullopt);
  h.advance(60);
  EXPECT_EQ(fired, 0);
  obj->destroy();
}

// A width without a height is not enough for a container, and the result is a plain group. A
// container reports the size it was given, whereas a group's width comes from its children, here
// one rectangle 30 wide. An object made without a parent hangs from the stage root.
TEST_F(LibObjectTest, ContainerOnlyWithBothSizes) {
  EXPECT_EQ(new_object({true, 100.0f, std::nullopt})->kind(), Node::Kind::Group);
  auto c = new_object({true, 100.0f, 50.0f});
  EXPECT_EQ(c->kind(), Node::Kind::Container);
  EXPECT_FLOAT_EQ(c->width(), 100);
  auto g = new_object();
  platform::display::new_rect(g.get(), 0, 0, 30, 20);
  EXPECT_FLOAT_EQ(g->width(), 30);
  EXPECT_EQ(g->parent(), &platform::display::stage().root());
}

class SoundSlotTest : public LibObjectTest {
 protected:
  void SetUp() override {
    // The base set-up resets the host, so it has to run before the session value and the hooks are
    // put in place.
    LibObjectTest::SetUp();
    dir = test_wav::fresh_dir("slot");
    test_wav::write(dir / "loop.wav");
    display_host::session()["sound"] = true;
    display_host::host().load_sound = [this](const std::string& id) -> platform::audio::SoundHandle {
      // Both known ids play the same file and differ in volume alone: "other" has 0.5 in the table
      // and "loop" has no entry. Any other id gives null, which is how the unknown-sound case
      // arises.
      if (id != "loop" && id != "other") return nullptr;
      return platform::audio::load((dir / "loop.wav").string());
    };
    display_host::host().table_volume = [](const std::string& id) -> std::optional<double> {
      if (id == "other") return 0.5;
      return std::nullopt;
    };
    // Keeps the first two channels out of automatic choice, so a played sound lands on channel 3
    // or higher.
    platform::audio::reserve_channels(2);
    // The audio clock outlives reset_platform(); a fade started before the
    // first frame of this loop would otherwise count from the last test's time.
    platform::audio::update(0);
  }
  std::filesystem::path dir;
  // With -1 the sound repeats until something stops it, so no test here depends on the length of
  // the file.
  SoundOptions looping() {
    SoundOptions o;
    o.loops = -1;
    return o;
  }
};

TEST_F(SoundSlotTest, PlayStoresTheChannelWithItsVolume) {
  auto ch = obj->play_sound("other", looping());
  ASSERT_TRUE(ch);
  EXPECT_GE(*ch, 3);
  EXPECT_DOUBLE_EQ(platform::audio::volume(*ch), 0.5);
  EXPECT_TRUE(platform::log::contains("play sound other on channel " + std::to_string(*ch) + " at volume 0.5"));
  EXPECT_EQ(obj->sound_channel(), ch);
  obj->destroy();
  EXPECT_FALSE(platform::audio::is_playing(*ch));
}

TEST_F(SoundSlotTest, SoundOffOrUnknownIdPlaysNothing) {
  display_host::session()["sound"] = false;
  EXPECT_EQ(obj->play_sound("loop", looping()), std::nullopt);
  display_host::session()["sound"] = true;
  EXPECT_EQ(obj->play_sound("no_such_sound"), std::nullopt);
  EXPECT_TRUE(platform::log::contains("no sound for id no_such_sound"));
}

// The end of the first playback is noticed while frames run, after the second has taken the slot.
// The clean-up therefore has to check that the slot still holds its own channel before clearing
// it; otherwise the newer sound would be lost to the object, and destroy could not stop it.
TEST_F(SoundSlotTest, AnOlderPlaybacksEndLeavesTheNewerOneInTheSlot) {
  auto a = obj->play_sound("loop", looping());
  auto b = obj->play_sound("loop", looping());
  ASSERT_TRUE(a && b);
  ASSERT_NE(*a, *b);
  platform::audio::stop(*a);
  h.frames(2);
  EXPECT_EQ(obj->sound_channel(), b);
  obj->destroy();
  EXPECT_FALSE(platform::audio::is_playing(*b)) << "a looping sound never outlives its owner";
}

// The fade would finish at 100 ms, well inside the 200 ms that follow, and must not touch the
// sound started after the cancel. Fade and cancel both end the first sound, yet its callback may
// run once.
TEST_F(SoundSlotTest, FadeThenCancelThenPlayKeepsTheNewChannel) {
  int ended = 0;
  SoundOptions first = looping();
  first.callback = [&] { ++ended; };
  obj->play_sound("loop", first);
  obj->fade_sound(100);
  obj->cancel_sound();
  EXPECT_EQ(obj->sound_channel(), std::nullopt);
  auto fresh = obj->play_sound("loop", looping());
  h.advance(200);
  EXPECT_EQ(ended, 1);
  EXPECT_EQ(obj->sound_channel(), fresh);
  EXPECT_TRUE(platform::audio::is_playing(*fresh));
}

// The slot stays filled while the fade is under way, so the sound can still be cancelled or
// paused, and empties once the fade is over.
TEST_F(SoundSlotTest, AFadedSoundClearsTheSlotAtItsEnd) {
  obj->play_sound("loop", looping());
  obj->fade_sound(100);
  EXPECT_TRUE(obj->sound_channel());
  h.advance(200);
  EXPECT_EQ(obj->sound_channel(), std::nullopt);
}

TEST_F(SoundSlotTest, PauseHoldsTheSound) {
  // The variable was set during static initialisation, before any fixture started audio. If that
  // failed, the test stops here with a clear cause instead of failing now and then on the pause
  // check.
  ASSERT_TRUE(kSilentAudio);
  auto ch = obj->play_sound("loop", looping());
  ASSERT_TRUE(ch);
  obj->pause(true);
  EXPECT_TRUE(platform::audio::is_paused(*ch));
  obj->pause(false);
  EXPECT_TRUE(platform::audio::is_playing(*ch));
}

}  // namespace
