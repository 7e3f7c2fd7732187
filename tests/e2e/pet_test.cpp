// The pet as a player meets it: after five days away it is waiting sick, and
// however a lift by the finger ends, the pet lands back on its floor.
#include <ctime>
#include <fstream>

#include "tests/e2e/e2e.hpp"

namespace {

class Pet : public e2e::Case {
 protected:
  // A saved game last saved now, in the living room.
  void save_awake() {
    save_game({{"tutorial_mode", false},
               {"room", "home_livingroom"},
               {"last_update_time", static_cast<long long>(std::time(nullptr))}},
              {{"health", 100}});
  }
};

TEST_F(Pet, FiveDaysAwayTheGameOpensWithASickPet) {
  save_awake();
  e2e::Outcome r = play("at 0 wait-scene home_livingroom 900\n"
                        "at 30 quit\n",
                        "--clock-offset 432000");
  ASSERT_EQ(r.status, 0) << r.output;
  const e2e::Json& sick = r.report["record"]["game"]["sick"];
  ASSERT_TRUE(sick.is_object()) << r.report["record"]["game"].dump();
  bool marked = false;
  for (const auto& s : r.report["pet"]["skins"]) marked |= s == "sick_" + sick.value("name", "");
  EXPECT_TRUE(marked) << "the pet shows its illness";
}

TEST_F(Pet, ADayLessAwayItOpensHealthy) {
  save_awake();
  e2e::Outcome r = play("at 0 wait-scene home_livingroom 900\n"
                        "at 30 quit\n",
                        "--clock-offset 345600");
  ASSERT_EQ(r.status, 0) << r.output;
  EXPECT_TRUE(r.report["record"]["game"]["sick"].is_null());
}

TEST_F(Pet, ALiftThatEndsAwayFromThePetLandsItOnTheFloor) {
  save_awake();
  const std::string before = file("before.json");
  e2e::Outcome first = play("at 0 wait-scene home_livingroom 900\n"
                            "at 60 report " + before + "\n"
                            "at 61 quit\n");
  ASSERT_EQ(first.status, 0) << first.output;
  e2e::Json b = e2e::Json::parse(std::ifstream(before), nullptr, false);
  ASSERT_TRUE(b.is_object());
  const e2e::Json cat = e2e::node(b, "cat");
  ASSERT_TRUE(cat.is_object()) << "the room shows its pet";
  const double floor_y = b["pet"]["y"].get<double>();
  const int cx = static_cast<int>(cat["x"].get<double>() + cat["width"].get<double>() / 2);
  const int cy = static_cast<int>(cat["y"].get<double>() + cat["height"].get<double>() * 0.6);
  // Up and far to the corner: the carried pet stops inside its limits, the
  // finger goes on and is let go away from it.
  const std::string drag = "at 60 drag " + std::to_string(cx) + " " + std::to_string(cy) + " 478 2 30\n";
  const std::string during = file("during.json");
  e2e::Outcome r = play("at 0 wait-scene home_livingroom 900\n" + drag + "at 85 report " + during +
                        "\n"
                        "at 240 quit\n");
  ASSERT_EQ(r.status, 0) << r.output;
  e2e::Json d = e2e::Json::parse(std::ifstream(during), nullptr, false);
  ASSERT_TRUE(d.is_object());
  EXPECT_LT(d["pet"]["y"].get<double>(), floor_y - 50) << "the drag lifted the pet";
  EXPECT_NEAR(r.report["pet"]["y"].get<double>(), floor_y, 0.5) << "it came down where it stood";
}

}  // namespace
