/*
 * Exercises the event bus through its public calls: listeners are added under an event name,
 * dispatch runs them before it returns, and a true answer from one marks the event as handled.
 * Each test builds its own bus, so nothing passes from one test to the next, and captured locals
 * record what the listeners heard. The later tests cover listeners changed in mid-dispatch, the
 * release of captures, and a channel used in place of a name.
 */
#include "platform/input/event_bus.hpp"

#include <gtest/gtest.h>

using platform::input::EventBus;
using platform::input::Json;

TEST(EventBus, DispatchIsSynchronousAndCarriesTheName) {
  EventBus bus;
  std::string seen;
  bus.add("stats_update", [&](const Json& e) {
    seen = e.value("name", "") + ":" + e.value("action", "");
    return false;
  });
  bus.dispatch("stats_update", {{"action", "eat"}});
  EXPECT_EQ(seen, "stats_update:eat");
}

TEST(EventBus, DoubleAddRegistersTwiceAndRemoveIsById) {
  EventBus bus;
  int calls = 0;
  auto fn = [&](const Json&) { ++calls; return false; };
  auto a = bus.add("e", fn);
  bus.add("e", fn);
  bus.dispatch("e");
  EXPECT_EQ(calls, 2);
  bus.remove(a);
  bus.remove(a);  // harmless twice
  bus.dispatch("e");
  EXPECT_EQ(calls, 3);
  EXPECT_EQ(bus.count("e"), 1u);
}

TEST(EventBus, ListenersMayRemoveThemselvesAndAddOthersDuringDispatch) {
  EventBus bus;
  std::vector<std::string> order;
  // Both ids exist before the lambdas because the first listener captures them by reference. They
  // get their real values as add returns, which is before the first dispatch reads them.
  platform::input::ListenerId self = 0, victim = 0;
  self = bus.add("e", [&](const Json&) {
    order.push_back("self");
    bus.remove(self);
    bus.remove(victim);
    // A listener added in mid-dispatch waits for the next one, so "late" is missing from the first
    // order and present in the second.
    bus.add("e", [&](const Json&) { order.push_back("late"); return false; });
    return false;
  });
  victim = bus.add("e", [&](const Json&) { order.push_back("victim"); return false; });
  bus.dispatch("e");
  EXPECT_EQ(order, (std::vector<std::string>{"self"}));
  bus.dispatch("e");
  EXPECT_EQ(order, (std::vector<std::string>{"self", "late"}));
}

TEST(EventBus, HandledWhenAnyListenerAnswersTrue) {
  EventBus bus;
  bus.add("e", [](const Json&) { return true; });
  bus.add("e", [](const Json&) { return false; });
  EXPECT_TRUE(bus.dispatch("e"));
  EXPECT_FALSE(bus.dispatch("other"));
}

TEST(EventBus, ManyRemovedLeaveTheRestInOrderAndRelease) {
  EventBus bus;
  std::vector<platform::input::ListenerId> ids;
  std::vector<int> heard;
  // Each listener copies held, so its count falls back to 1 only when the bus has destroyed all
  // fifty callbacks, those removed one by one included.
  auto held = std::make_shared<int>(0);
  for (int i = 0; i < 50; ++i)
    ids.push_back(bus.add("e", [&heard, i, held](const Json&) { heard.push_back(i); return false; }));
  // A nonzero remainder means removal, so the multiples of 7 from 0 to 49 stay: eight listeners.
  for (int i = 0; i < 50; ++i)
    if (i % 7) bus.remove(ids[i]);
  EXPECT_EQ(bus.count("e"), 8u);
  bus.dispatch("e");
  EXPECT_EQ(heard, (std::vector<int>{0, 7, 14, 21, 28, 35, 42, 49}));
  bus.remove_all("e");
  EXPECT_EQ(held.use_count(), 1);  // the removed listeners' captures are gone
  EXPECT_TRUE(bus.names().empty());
  EXPECT_FALSE(bus.dispatch("e"));
}

TEST(EventBus, AChannelDispatchesLikeItsNameAndSurvivesClear) {
  EventBus bus;
  auto& ch = bus.channel("enterFrame");
  std::string seen;
  bus.add("enterFrame", [&](const Json& e) { seen = e.value("name", ""); return false; });
  Json ev{{"time", 1}};
  bus.dispatch(ch, ev);
  EXPECT_EQ(seen, "enterFrame");
  EXPECT_FALSE(ev.contains("name"));  // the caller's event is left as it was
  bus.clear();
  seen.clear();
  // The reference taken before clear() must still be usable: it finds no listeners now, and finds
  // the one added next under the same name.
  EXPECT_FALSE(bus.dispatch(ch, ev));
  bus.add("enterFrame", [&](const Json&) { seen = "again"; return false; });
  bus.dispatch(ch, ev);
  EXPECT_EQ(seen, "again");
}

TEST(EventBus, ARemovedListenersCapturesMayCallTheBusAsTheyDie) {
  EventBus bus;
  platform::input::ListenerId other = bus.add("e", [](const Json&) { return false; });
  struct Cleanup {
    EventBus& bus;
    platform::input::ListenerId id;
    ~Cleanup() { bus.remove(id); }
  };
  auto c = std::make_shared<Cleanup>(Cleanup{bus, other});
  auto id = bus.add("e", [c](const Json&) { return false; });
  // From here the listener's capture is the last owner of the Cleanup object, so its destructor
  // calls back into the bus when the bus lets that listener go.
  c.reset();
  bus.remove(id);
  EXPECT_EQ(bus.count("e"), 0u);
}
