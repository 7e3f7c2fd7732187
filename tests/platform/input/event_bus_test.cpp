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
  platform::input::ListenerId self = 0, victim = 0;
  self = bus.add("e", [&](const Json&) {
    order.push_back("self");
    bus.remove(self);
    bus.remove(victim);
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
