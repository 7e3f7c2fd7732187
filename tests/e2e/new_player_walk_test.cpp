// A new player's way through the game from a first start (no save, no
// --scene), by taps and drags only: the welcome and the tutorial, each room
// and its furniture sticks, the kitchen's tray, the toilet, the wardrobe's
// set kept over a restart of the game, a minigame to its results and its
// restart, the town to the hospital, the spa's rooms and the salon, and
// along the town to each of its places, entered and left, or shown locked.
// Every report of the walk is read for texts drawn turned or mirrored.
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "tests/e2e/e2e.hpp"
#include "tests/e2e/hospital_play.hpp"
#include "tests/e2e/layout_check.hpp"

namespace {

using e2e::Json;

class NewPlayerWalk : public e2e::Case {
 protected:
  // The first start up to the kitchen the tutorial ends in, with a report
  // of each tutorial page (page1 .. page5).
  e2e::Script first_start() {
    daily_gift_collected = false;
    e2e::Script s;
    s.at(0, "wait-scene home_livingroom 900");
    s.at(40, "report " + file("welcome.json"));
    s.at(20, "tap-node accept_button");
    for (int page = 1; page <= 5; ++page) {
      s.at(80, "report " + file("page" + std::to_string(page) + ".json"));
      s.at(10, page < 5 ? "tap-node arrow_right" : "tap-node button_done");
    }
    s.at(110, "tap 20 300");  // the daily gift
    s.at(350, "wait-scene home_kitchen 10");
    return s;
  }
  void check_first_start() {
    EXPECT_FALSE(e2e::node(e2e::read_json(file("welcome.json")), "startup_dialog").is_null());
    const char* rooms[] = {"home_livingroom", "home_bathroom", "", "", "home_kitchen"};
    for (int page = 1; page <= 5; ++page) {
      const Json r = e2e::read_json(file("page" + std::to_string(page) + ".json"));
      EXPECT_FALSE(e2e::node(r, "tutorial_dialog").is_null()) << "page " << page;
      if (*rooms[page - 1]) {
        EXPECT_EQ(r["scene"]["current"], rooms[page - 1]) << "page " << page;
      }
    }
  }
  // Reports written by a script, each read back and checked for texts a
  // child would read the wrong way round.
  void no_turned_texts(const std::vector<std::string>& reports) {
    for (const auto& name : reports) {
      const Json r = e2e::read_json(file(name));
      ASSERT_TRUE(r.is_object()) << name;
      std::string turned;
      for (const auto& f : layout::check(name, r, nullptr))
        if (f.rule == "turned") turned += f.node + " " + f.detail + "\n";
      EXPECT_TRUE(turned.empty()) << name << ":\n" << turned;
    }
  }
  // From the room the games menu is opened in to the menu's first game, and
  // its pause button pressed.
  static void to_the_first_game_paused(e2e::Script& s) {
    s.at(5, "tap-node button_games");
    s.at(1, "wait-scene minigame_choose_menu 300");
    s.at(10, "tap-node scene_button_1");
    s.at(1, "wait-scene minigame_2048 300");
    s.at(60, "tap-node pause_button");
  }
  // From a room through the shop to the wardrobe's first set, a report
  // `before`, its use switch tapped and a report `after`.
  void the_first_sets_switch(e2e::Script& s, const std::string& before, const std::string& after) {
    s.at(60, "tap-node button_shop");
    s.at(30, "tap-node shop_button_clothes");
    s.at(60, "tap-node body_group_1");
    s.at(60, "report " + file(before));
    s.at(5, "tap-node ui_switch");
    s.at(60, "report " + file(after));
  }
  // From a room of the house to the town map.
  static void to_the_town(e2e::Script& s) {
    s.at(5, "tap-node button_world");
    s.at(1, "wait-scene home_zorarerar 300");
  }
  // From the spa's reception through the door of `sign` into `scene`, a
  // report `report` once it has settled, and out through its exit dialog.
  // `walks`: floor taps that walk the pet until the sign is in view, each
  // when the walk before it has ended.
  void spa_room(e2e::Script& s, const std::string& sign, const std::string& scene, const std::string& report,
                const std::vector<std::string>& walks = {}) {
    for (const auto& w : walks) {
      s.at(1, "tap " + w);
      s.at(200, "");
    }
    s.at(1, "tap-node " + sign + (walks.empty() ? "" : " 300"));
    s.at(1, "wait-scene " + scene + " 300");
    s.at(90, "report " + file(report));
    s.at(1, "tap-node exit_button");
    s.at(1, "wait-node want_to_exit_dialog 300");
    s.at(60, "tap-node confirm_button");
    s.at(1, "wait-scene spa_reception 300");
    s.at(60, "");
  }
  // Walks to the left along the town, one floor tap a walk, below the
  // garden's beds (a tap on a bed sows instead of walking) and right of the
  // corner's arrow button; with `stem`, a report `stem`N.json after the Nth walk.
  void walk_left(e2e::Script& s, int walks, const std::string& stem = "") {
    for (int n = 1; n <= walks; ++n) {
      s.at(1, "tap 50 300");
      s.at(119, stem.empty() ? "" : "report " + file(stem + std::to_string(n) + ".json"));
    }
  }
  // Once a friend's home was asked for: its report `visit`, its close
  // button, and the report `back` in the town.
  void leave_a_friends_home(e2e::Script& s, const std::string& visit, const std::string& back) {
    s.at(1, "wait-node button_next_friend 300");
    s.at(60, "report " + file(visit));
    s.at(1, "tap-node button_close");
    s.at(1, "wait-scene home_zorarerar 400");
    s.at(60, "report " + file(back));
  }
  void expect_a_friends_home_and_back(const std::string& visit, const std::string& back) {
    const Json v = e2e::read_json(file(visit));
    EXPECT_EQ(v["scene"]["previous"], "home_zorarerar") << visit;
    EXPECT_TRUE(named(v, "button_close").value("touch", false)) << visit;
    EXPECT_EQ(e2e::read_json(file(back))["scene"]["current"], "home_zorarerar") << back;
  }
  // The place stands on the screen of a town's report.
  static void expect_in_view(const Json& town, const std::string& place) {
    const Json p = named(town, place);
    ASSERT_TRUE(p.is_object()) << place << " is not built: the town reopened elsewhere";
    EXPECT_GT(centre(p).first, 0) << place;
    EXPECT_LT(centre(p).first, 480) << place;
  }
  // A run of a normal walk logs no error and no warning.
  static void clean_log(const e2e::Outcome& r) {
    for (const char* level : {"ERROR", "WARNING"})
      EXPECT_TRUE(e2e::log_lines(r.report, level).empty()) << r.report["log"].dump();
  }
  static Json named(const Json& report, const std::string& name) { return e2e::node(report, name); }
  // Every edit stick and every part of an open stick's bar (its ends, arrows,
  // price, name and lock line) lies on the 480 x 320 screen and off the
  // shop's tabs and the HUD's buttons, which would take its touches; one line
  // for each part that does not.
  static std::string misplaced_stick_parts(const std::string& where, const Json& report) {
    const Json& nodes = report["nodes"];
    auto edge = [](const Json& n, double dx, double dy) {
      return std::make_pair(n.value("x", 0.0) + dx * n.value("width", 0.0), n.value("y", 0.0) + dy * n.value("height", 0.0));
    };
    std::vector<const Json*> controls;
    for (const auto& n : nodes) {
      const std::string name = n.value("name", "");
      if (name.rfind("shop_button_", 0) == 0 || name == "button_close" || name == "button_shop" ||
          name == "button_next" || name == "button_prev" || name == "coins_display" || name == "diamonds_display")
        controls.push_back(&n);
    }
    auto of_a_stick = [&](const Json& n) {
      for (const Json* p = &n; p;) {
        const std::string name = p->value("name", "");
        if (name == "button_edit" || name.rfind("stick_", 0) == 0) return true;
        p = (*p)["parent"].is_number() ? &nodes[(*p)["parent"].get<std::size_t>()] : nullptr;
      }
      return false;
    };
    std::string out;
    for (const auto& n : nodes) {
      if (n.value("kind", "") == "group" || n.value("width", 0.0) <= 0 || n.value("height", 0.0) <= 0 || !of_a_stick(n))
        continue;
      const auto [l, t] = edge(n, 0, 0);
      const auto [r, b] = edge(n, 1, 1);
      const std::string text = n.contains("text") && n["text"].is_string() ? n["text"].get<std::string>() : "";
      const std::string what = where + ": " + n.value("name", "") + " " + text + " at " +
                               std::to_string(static_cast<int>(l)) + "," + std::to_string(static_cast<int>(t));
      if (l < -0.5 || t < -0.5 || r > 480.5 || b > 320.5) out += what + " runs off the screen\n";
      for (const Json* c : controls) {
        const auto [cl, ct] = edge(*c, 0, 0);
        const auto [cr, cb] = edge(*c, 1, 1);
        if (l < cr - 0.5 && cl < r - 0.5 && t < cb - 0.5 && ct < b - 0.5)
          out += what + " lies under " + c->value("name", "") + "\n";
      }
    }
    return out;
  }
  static std::pair<int, int> centre(const Json& n) {
    return {static_cast<int>(n["x"].get<double>() + n["width"].get<double>() / 2),
            static_cast<int>(n["y"].get<double>() + n["height"].get<double>() / 2)};
  }
};

// Each room in the order the arrows lead, the town outside the house, their
// furniture shop, and every stick of it opened in turn: the bar's price and
// name read upright, the left arrow stands left of the right one, and every
// stick and bar lies on the screen, clear of the shop's tabs.
TEST_F(NewPlayerWalk, TutorialRoomsAndEveryFurnitureStick) {
  const char* order[] = {"home_livingroom", "home_bedroom", "home_art_room", "home_zorarerar", "home_bathroom",
                         "home_kitchen"};
  // The first pass finds where each room's sticks stand.
  e2e::Script s = first_start();
  for (int i = 0; i < 6; ++i) {
    s.at(10, "tap-node button_next");
    s.at(1, std::string("wait-scene ") + order[i] + " 300");
    s.at(80, "report " + file(std::string(order[i]) + ".json"));
    s.at(5, "tap-node button_shop");
    s.at(100, "report " + file(std::string(order[i]) + "_edit.json"));
    s.at(5, "tap-node button_close");
    s.at(60, "");
  }
  s.at(1, "quit");
  e2e::Outcome first = play(s.text, "--seed 7");
  ASSERT_EQ(first.status, 0) << first.tail(3000);
  check_first_start();
  std::map<std::string, std::vector<std::pair<int, int>>> sticks;
  std::string misplaced;
  for (int i = 0; i < 6; ++i) {
    const Json r = e2e::read_json(file(std::string(order[i]) + ".json"));
    EXPECT_EQ(r["scene"]["current"], order[i]);
    const Json e = e2e::read_json(file(std::string(order[i]) + "_edit.json"));
    misplaced += misplaced_stick_parts(std::string(order[i]) + "_edit", e);
    // The stick and its button share the name; the button is the one that takes touches.
    for (const auto& n : e["nodes"])
      if (n.value("name", "") == "button_edit" && n.value("touch", false) && n.value("kind", "") != "group")
        sticks[order[i]].push_back(centre(n));
    if (sticks[order[i]].empty())
      for (const auto& n : e["nodes"])
        if (n.value("name", "") == "button_edit" && n.value("touch", false)) sticks[order[i]].push_back(centre(n));
    EXPECT_FALSE(sticks[order[i]].empty()) << order[i] << " shows no furniture sticks";
  }

  // The second pass opens every stick.
  clear_home();
  s = first_start();
  std::vector<std::string> reports;
  for (int i = 0; i < 6; ++i) {
    s.at(10, "tap-node button_next");
    s.at(1, std::string("wait-scene ") + order[i] + " 300");
    s.at(80, "tap-node button_shop");
    s.at(100, "");
    std::set<std::pair<int, int>> seen;
    int k = 0;
    for (auto at : sticks[order[i]]) {
      if (!seen.insert(at).second) continue;
      s.at(5, "tap " + std::to_string(at.first) + " " + std::to_string(at.second));
      const std::string name = std::string(order[i]) + "_stick" + std::to_string(++k);
      s.at(40, "report " + file(name + ".json"));
      // The next variant: most are for sale, with a price or a level lock.
      s.at(1, "tap-node arrow_r");
      s.at(40, "report " + file(name + "_next.json"));
      reports.push_back(name + ".json");
      reports.push_back(name + "_next.json");
    }
    s.at(5, "tap-node button_close");
    s.at(60, "");
  }
  s.at(1, "quit");
  e2e::Outcome r = play(s.text, "--seed 7");
  ASSERT_EQ(r.status, 0) << r.tail(3000);
  no_turned_texts(reports);
  int bars = 0;
  for (const auto& name : reports) {
    const Json rep = e2e::read_json(file(name));
    misplaced += misplaced_stick_parts(name, rep);
    const Json l = named(rep, "arrow_l"), rt = named(rep, "arrow_r");
    if (l.is_null() || rt.is_null()) continue;
    ++bars;
    EXPECT_LT(l["x"].get<double>(), rt["x"].get<double>()) << name << ": the arrows are swapped";
  }
  EXPECT_GE(bars, 10) << "a stick's bar opened in few rooms";
  EXPECT_TRUE(misplaced.empty()) << misplaced;
  // The living room's sofa, whose stick stands turned round: a price or a
  // lock line shows on its bar once the arrow stepped on.
  int priced = 0;
  for (const auto& name : reports) {
    if (name.find("_next") == std::string::npos) continue;
    const Json rep = e2e::read_json(file(name));
    for (const auto& n : rep["nodes"])
      if ((n.value("kind", "") == "bitmap_text" || n.value("kind", "") == "text") && n.value("y", 0.0) > 40) ++priced;
  }
  EXPECT_GT(priced, 0) << "no bar showed a price";
  clean_log(r);
}

// The kitchen's tray with a fourth food (its arrows shown) feeds from the
// middle of the bread; the pet let go over the closed toilet is shown the
// lid; the wardrobe's first set is put on by its switch, kept over a
// restart of the game, and taken off again.
TEST_F(NewPlayerWalk, TrayToiletAndTheWardrobesSetOverARestart) {
  e2e::Script s = first_start();
  s.at(5, "tap-node button_shop_food");
  s.at(60, "tap-node price_meal_1");
  s.at(60, "key back");
  s.at(60, "report " + file("tray.json"));
  s.at(1, "quit");
  e2e::Outcome first = play(s.text, "--seed 7");
  ASSERT_EQ(first.status, 0) << first.tail(3000);
  check_first_start();
  const Json tray = e2e::read_json(file("tray.json"));
  ASSERT_FALSE(named(tray, "arrow_left").is_null()) << "four foods show the tray's arrows";
  const Json bread = named(tray, "food_item_1"), cat = named(tray, "cat");
  ASSERT_TRUE(bread.is_object() && cat.is_object());
  const auto [bx, by] = centre(bread);
  const std::string bread_count = e2e::node_text(tray, "qty_number_1");

  clear_home();
  s = first_start();
  s.at(5, "tap-node button_shop_food");
  s.at(60, "tap-node price_meal_1");
  s.at(60, "key back");
  s.at(60, "report " + file("before_meal.json"));
  // The bread taken at its middle (its left part lay under an arrow) and
  // carried up towards the pet: it follows the finger.
  s.at(5, "touch began " + std::to_string(bx) + " " + std::to_string(by));
  for (int k = 1; k <= 10; ++k)
    s.at(2, "touch moved " + std::to_string(bx + (300 - bx) * k / 10) + " " + std::to_string(by + (170 - by) * k / 10));
  s.at(2, "report " + file("lifted.json"));
  s.at(1, "touch ended 300 170");
  s.at(200, "");
  // The bathroom: the pet carried over the closed toilet and let go.
  s.at(5, "tap-node button_prev");
  s.at(1, "wait-scene home_bathroom 300");
  s.at(60, "touch began node cat");
  s.at(20, "touch moved 150 150");
  s.at(5, "touch moved 95 140");
  s.at(10, "touch moved 92 140");
  s.at(1, "touch ended 92 140");
  s.at(30, "report " + file("toilet.json"));
  // The wardrobe: the first set, its switch on.
  s.at(60, "");
  the_first_sets_switch(s, "set_chosen.json", "set_on.json");
  s.at(200, "quit");
  e2e::Outcome r = play(s.text, "--seed 7");
  ASSERT_EQ(r.status, 0) << r.tail(3000);

  const Json before = e2e::read_json(file("before_meal.json")), lifted = e2e::read_json(file("lifted.json"));
  EXPECT_EQ(e2e::node_text(before, "qty_number_1"), bread_count);
  const Json carried = named(lifted, "food_item_1");
  ASSERT_TRUE(carried.is_object());
  const auto [cx, cy] = centre(carried);
  EXPECT_LT(std::abs(cx - 300) + std::abs(cy - 170), 60) << "the bread stayed on the tray (" << cx << ", " << cy << ")";

  const Json toilet = e2e::read_json(file("toilet.json"));
  EXPECT_EQ(toilet["scene"]["current"], "home_bathroom");
  EXPECT_FALSE(named(toilet, "toilet_lid_hint").is_null()) << "the closed lid refuses the pet without a sign";
  const Json bowl = named(toilet, "toilet");
  ASSERT_TRUE(bowl.is_object());
  EXPECT_GT(toilet["pet"]["x"].get<double>(), bowl["x"].get<double>() + bowl["width"].get<double>())
      << "the pet landed in front of the lid the hint shows";

  const Json chosen = e2e::read_json(file("set_chosen.json"));
  EXPECT_FALSE(named(chosen, "button_off").is_null()) << "the set is not worn yet";
  const Json on = e2e::read_json(file("set_on.json"));
  EXPECT_EQ(on["record"]["character"].value("skin_set", 0), 1) << on["record"]["character"].dump();
  EXPECT_NE(on["record"]["character"].value("hat", 0), 0);
  EXPECT_FALSE(named(on, "button_on").is_null());
  no_turned_texts({"before_meal.json", "lifted.json", "toilet.json", "set_chosen.json", "set_on.json"});

  // A restart of the game: the set is still worn, the switch shows it, and
  // turning it off takes it off.
  e2e::Script again;
  again.at(0, "wait-scene home_bathroom 900");
  the_first_sets_switch(again, "restarted.json", "set_off.json");
  again.at(1, "quit");
  e2e::Outcome second = play(again.text, "--seed 7");
  ASSERT_EQ(second.status, 0) << second.tail(3000);
  const Json restarted = e2e::read_json(file("restarted.json"));
  EXPECT_EQ(restarted["record"]["character"].value("skin_set", 0), 1);
  EXPECT_FALSE(named(restarted, "button_on").is_null()) << "the switch says the worn set is off";
  const Json off = e2e::read_json(file("set_off.json"));
  EXPECT_EQ(off["record"]["character"].value("skin_set", -1), 0);
  EXPECT_EQ(off["record"]["character"].value("hat", -1), 0);
  EXPECT_FALSE(named(off, "button_off").is_null());
  clean_log(second);
}

// The games menu's first game to its game-over screen through the pause
// dialog, its restart, and home again to the menu.
TEST_F(NewPlayerWalk, AMinigameToItsResultsAndItsRestart) {
  e2e::Script s = first_start();
  to_the_first_game_paused(s);
  s.at(60, "report " + file("paused.json"));
  s.at(5, "tap-node pause_confirm_quit");
  s.at(240, "report " + file("over.json"));
  s.at(5, "tap-node over_restart");
  s.at(1, "wait-scene minigame_level_restart 120");
  s.at(1, "wait-scene minigame_2048 300");
  s.at(60, "report " + file("again.json"));
  s.at(5, "tap-node pause_button");
  s.at(60, "tap-node pause_confirm_quit");
  s.at(240, "tap-node over_home");
  s.at(1, "wait-scene minigame_choose_menu 300");
  s.at(30, "report " + file("menu.json"));
  s.at(1, "quit");
  e2e::Outcome r = play(s.text, "--seed 7");
  ASSERT_EQ(r.status, 0) << r.tail(3000);
  check_first_start();
  EXPECT_FALSE(named(e2e::read_json(file("paused.json")), "pause_resume").is_null());
  const Json over = e2e::read_json(file("over.json"));
  EXPECT_EQ(e2e::node_text(over, "over_text"), "Game over");
  EXPECT_FALSE(named(over, "over_restart").is_null());
  const Json again = e2e::read_json(file("again.json"));
  EXPECT_EQ(again["scene"]["current"], "minigame_2048");
  EXPECT_TRUE(named(again, "over_restart").is_null()) << "a new round, not the old results";
  EXPECT_EQ(e2e::read_json(file("menu.json"))["scene"]["current"], "minigame_choose_menu");
  no_turned_texts({"paused.json", "over.json", "again.json", "menu.json"});
  clean_log(r);
}

// A round played makes a new player's pet sick; the town's road to the
// hospital, floor taps along the hall until every door has come into view,
// the sick eye's door and the whole treatment; then the spa's rooms and the
// salon's hood chair, each reached from the town.
TEST_F(NewPlayerWalk, TownHospitalTreatmentSpaAndSalon) {
  e2e::Script s = first_start();
  to_the_first_game_paused(s);
  s.at(40, "tap-node pause_confirm_quit");
  s.at(240, "tap-node over_home");
  s.at(1, "wait-scene minigame_choose_menu 300");
  s.at(30, "key back");
  s.at(120, "report " + file("sick.json"));
  to_the_town(s);
  s.at(30, "report " + file("town.json"));
  for (int k = 0; k < 8; ++k) s.at(k ? 80 : 30, "tap 460 250");
  s.at(80, "tap-node hospital 300");
  s.at(1, "wait-scene hospital_reception 300");
  s.at(60, "report " + file("hall_0.json"));
  // The doors right of where the hall starts; the fever's, left of it, on
  // the way back from the treatment.
  const int right = 10, taps = right + 12;
  for (int n = 1; n <= right; ++n) {
    s.at(10, "tap 430 315");
    s.at(170, "report " + file("hall_" + std::to_string(n) + ".json"));
  }
  s.at(1, "touch began node door_eye 0 -75");
  s.at(1, "touch ended node door_eye 0 -75");
  s.at(10, "wait-scene hospital_eye 400");
  s.at(110, "report " + file("eye.json"));
  hospital_play::eye(s);
  s.at(160, "report " + file("cured.json"));
  s.at(420, "tap-node home_button");
  s.at(10, "wait-scene hospital_reception 300");
  s.at(60, "");
  for (int n = right + 1; n <= taps; ++n) {
    s.at(10, "tap 60 310");  // the floor's lower left, clear of the spray bottle that stands there
    s.at(170, "report " + file("hall_" + std::to_string(n) + ".json"));
  }
  s.at(30, "key back");
  s.at(1, "wait-scene home_zorarerar 400");
  // The spa, back left of the hospital: the face care and the dentist from the reception's signs.
  s.at(30, "");
  walk_left(s, 3);
  s.at(1, "tap-node spa 300");
  s.at(1, "wait-scene spa_reception 400");
  s.at(60, "report " + file("spa.json"));
  spa_room(s, "sign_face", "spa_facecare", "spa_face.json", {"470 270", "470 270"});
  spa_room(s, "sign_dentist", "spa_dentist", "spa_dentist.json");
  s.at(1, "key back");
  s.at(1, "wait-scene home_zorarerar 400");
  // The salon: in, a walk to the chairs, and a tap on the hood chair's seat.
  s.at(30, "tap-node hairdresser");
  s.at(1, "wait-scene scene_hairdresser 900");
  s.at(270, "");
  // Four walks bring the hood chair into view.
  for (int k = 0; k < 4; ++k) s.at(k ? 150 : 1, "tap 470 290");
  s.at(210, "touch began node hairstyle_chair 0 151");
  s.at(2, "touch ended node hairstyle_chair 0 151");
  s.at(60, "report " + file("hood.json"));
  s.at(1, "tap-node button_close");
  s.at(1, "wait-scene home_zorarerar 600");
  s.at(40, "report " + file("salon_left.json"));
  s.at(1, "quit");
  e2e::Outcome r = play(s.text, "--seed 5");
  ASSERT_EQ(r.status, 0) << r.tail(3000);
  check_first_start();

  const Json sick = e2e::read_json(file("sick.json"));
  EXPECT_EQ(sick["record"]["game"]["sick"].value("name", ""), "eye") << "the round made the pet sick";
  EXPECT_EQ(e2e::read_json(file("town.json"))["scene"]["current"], "home_zorarerar");
  std::set<std::string> seen;
  std::vector<std::string> reports = {"sick.json", "town.json"};
  for (int n = 0; n <= taps; ++n) {
    const std::string name = "hall_" + std::to_string(n) + ".json";
    reports.push_back(name);
    const Json hall = e2e::read_json(file(name));
    for (const char* door : {"door_fever", "door_stomach", "door_head", "door_tail", "door_eye"}) {
      const Json d = named(hall, door);
      if (d.is_object() && centre(d).first > 40 && centre(d).first < 440) seen.insert(door);
    }
  }
  for (const char* door : {"door_fever", "door_stomach", "door_head", "door_tail", "door_eye"})
    EXPECT_TRUE(seen.count(door)) << door << " never came into view";
  EXPECT_EQ(e2e::read_json(file("eye.json"))["scene"]["current"], "hospital_eye");
  const Json cured = e2e::read_json(file("cured.json"));
  EXPECT_TRUE(cured["record"]["game"].value("sick", Json()).is_null()) << cured["record"]["game"].dump();
  EXPECT_EQ(e2e::read_json(file("spa.json"))["scene"]["current"], "spa_reception");
  EXPECT_EQ(e2e::read_json(file("spa_face.json"))["scene"]["current"], "spa_facecare");
  EXPECT_EQ(e2e::read_json(file("spa_dentist.json"))["scene"]["current"], "spa_dentist");
  const Json hood = e2e::read_json(file("hood.json"));
  EXPECT_EQ(hood["scene"]["current"], "scene_hairdresser");
  const Json pet = named(hood, "cat"), chair = named(hood, "hairstyle_chair");
  ASSERT_TRUE(pet.is_object() && chair.is_object());
  EXPECT_NEAR(centre(pet).first, centre(chair).first, 40) << "the pet sits in the hood chair";
  EXPECT_EQ(e2e::read_json(file("salon_left.json"))["scene"]["current"], "home_zorarerar") << "the salon closes to the town";
  for (const char* n : {"eye.json", "cured.json", "spa.json", "spa_face.json", "spa_dentist.json", "hood.json"})
    reports.push_back(n);
  no_turned_texts(reports);
  clean_log(r);
}

// A pet sick in its stomach taken to the hospital by taps: along the town
// to the hall, through the stomach's door, the gel, the probe and a tissue,
// a pill of the free bottle, and then the pill steered along the
// intestines' tube the way the screen draws it (which sides of each cell its
// pink runs out of, read from a screenshot where the report shows the
// cells), not the way the maze's table lays it, to the cure.
TEST_F(NewPlayerWalk, TheStomachsPillFollowsTheTubeAsDrawnToTheCure) {
  auto prepare = [this] { save_game(hospital_play::sick(2, "stomach", "stomach"), {{"health", 40}}); };
  prepare();
  e2e::Script s = hospital_play::from_the_hall("stomach");
  hospital_play::stomach_to_pills(s);
  hospital_play::swallow(s, 1);
  s.at(30, "");
  e2e::Script look = s;
  look.at(0, "report " + file("maze.json"));
  look.at(0, "screenshot " + file("maze.png"));
  look.at(1, "quit");
  const e2e::Outcome seen = play(look.text, "--seed 5", /*gl=*/true);
  ASSERT_EQ(seen.status, 0) << seen.tail(2000);
  const Json maze = e2e::read_json(file("maze.json"));
  ASSERT_EQ(maze["scene"]["current"], "hospital_stomach");
  const auto tube = hospital_play::drawn_tube(maze, e2e::read_png(file("maze.png")));
  ASSERT_GE(tube.size(), 20u) << "the tube drawn from the pill breaks off, forks or never ends: " << tube.size()
                              << " cells (" << file("maze.png") << ")";
  clear_home();
  prepare();
  hospital_play::steer_through(s, tube);
  s.at(300, "report " + file("cured.json"));
  hospital_play::home(s);
  s.at(30, "quit");
  const e2e::Outcome r = play(s.text, "--seed 5");
  ASSERT_EQ(r.status, 0) << r.tail(3000);
  const Json cured = e2e::read_json(file("cured.json"));
  EXPECT_EQ(cured["scene"]["current"], "hospital_stomach");
  EXPECT_TRUE(e2e::node(cured, "maze_pill").is_null()) << "the maze is still open";
  EXPECT_FALSE(e2e::node(cured, "home_button").is_null()) << "the finished dialog";
  EXPECT_EQ(r.report["scene"]["current"], "hospital_reception");
  EXPECT_TRUE(saved_game()["game"].value("sick", Json()).is_null()) << saved_game()["game"].dump();
  clean_log(r);
}

// The spa's bath and nail studio, each entered from the reception's signs
// and left through its exit dialog, and the reception left for the town.
TEST_F(NewPlayerWalk, TheSpasBathAndNailStudio) {
  e2e::Script s = first_start();
  to_the_town(s);
  s.at(18, "tap 460 250");  // a run to the right turns the spa into view
  s.at(12, "tap 460 250");
  s.at(106, "tap-node spa 300");
  s.at(1, "wait-scene spa_reception 400");
  s.at(60, "");
  // Left along the reception to the bath's door, above the perfume table at the lower left, and back
  // right a step, out of the way of the door.
  spa_room(s, "sign_bath", "spa_bath", "bath.json", {"200 280", "30 240", "30 240", "30 240", "330 280"});
  spa_room(s, "nails_sign", "spa_nails", "nails.json", {"400 240", "400 240", "400 240"});
  s.at(1, "key back");
  s.at(1, "wait-scene home_zorarerar 400");
  s.at(60, "report " + file("town.json"));
  s.at(1, "quit");
  e2e::Outcome r = play(s.text, "--seed 7");
  ASSERT_EQ(r.status, 0) << r.tail(3000);
  const Json bath = e2e::read_json(file("bath.json")), nails = e2e::read_json(file("nails.json"));
  EXPECT_EQ(bath["scene"]["current"], "spa_bath");
  for (const char* tool : {"valve_hot", "valve_cold", "sponge_1", "shampoo_1", "towel_1"})
    EXPECT_TRUE(named(bath, tool).value("touch", false)) << "the bath's " << tool << " takes no touch";
  EXPECT_EQ(nails["scene"]["current"], "spa_nails");
  for (const char* tool : {"soap", "cotton_pads"})
    EXPECT_TRUE(named(nails, tool).value("touch", false)) << "the studio's " << tool << " takes no touch";
  EXPECT_EQ(e2e::read_json(file("town.json"))["scene"]["current"], "home_zorarerar");
  no_turned_texts({"bath.json", "nails.json", "town.json"});
  clean_log(r);
}

// The town from the house leftwards to the far shore of the sea: each game
// place a new player's level does not reach shows its lock on it, the car
// by the house too, and the bank, open from the first level, shows none.
TEST_F(NewPlayerWalk, TheTownsGamePlacesShowTheirLocksToTheShore) {
  e2e::Script s = first_start();
  to_the_town(s);
  s.at(30, "report " + file("town_0.json"));
  const int walks = 39;
  walk_left(s, walks, "town_");
  s.at(1, "quit");
  e2e::Outcome r = play(s.text, "--seed 7");
  ASSERT_EQ(r.status, 0) << r.tail(3000);
  // Per place, whether it came into view, and whether a lock stood on it.
  std::map<std::string, bool> seen, locked;
  std::vector<std::string> reports;
  for (int n = 0; n <= walks; ++n) {
    const std::string name = "town_" + std::to_string(n) + ".json";
    reports.push_back(name);
    const Json town = e2e::read_json(file(name));
    ASSERT_EQ(town["scene"]["current"], "home_zorarerar") << name;
    std::vector<int> locks;
    for (const auto& n : town["nodes"])
      if (n.value("name", "") == "button_lock") locks.push_back(centre(n).first);
    for (const auto& n : town["nodes"]) {
      const std::string place = n.value("name", "");
      if (n.value("kind", "") != "group" || place.empty()) continue;
      const int x = centre(n).first;
      if (x < 40 || x > 440) continue;
      seen[place] = true;
      for (int l : locks)
        if (std::abs(l - x) < 30) locked[place] = true;
    }
  }
  for (const char* place : {"pomsi_mobile", "jazz_club", "cheese_tower", "circus", "ballsort", "block_blast", "cow",
                            "goal", "basket", "lake", "launchpad", "island"}) {
    EXPECT_TRUE(seen[place]) << place << " never came into view";
    EXPECT_TRUE(locked[place]) << place << " shows no lock";
  }
  for (const char* place : {"bank", "shop_clothes", "daily_challenge", "grill", "sea_shore_right"}) {
    EXPECT_TRUE(seen[place]) << place << " never came into view";
    EXPECT_FALSE(locked[place]) << place << " shows a lock";
  }
  no_turned_texts(reports);
  clean_log(r);
}

// By the house: the friend sign opens a friend's home and its close button
// returns to the town; the house's door leads to the kitchen, whose world
// button leads back.
TEST_F(NewPlayerWalk, TheFriendSignAndTheHouse) {
  e2e::Script s = first_start();
  to_the_town(s);
  s.at(30, "tap-node friend_sign");
  leave_a_friends_home(s, "sign_visit.json", "sign_back.json");
  s.at(1, "tap-node pomsi_home");
  s.at(1, "wait-scene home_kitchen 400");
  s.at(60, "report " + file("kitchen.json"));
  to_the_town(s);
  s.at(60, "report " + file("town.json"));
  s.at(1, "quit");
  e2e::Outcome r = play(s.text, "--seed 7");
  ASSERT_EQ(r.status, 0) << r.tail(3000);
  expect_a_friends_home_and_back("sign_visit.json", "sign_back.json");
  EXPECT_EQ(e2e::read_json(file("kitchen.json"))["scene"]["current"], "home_kitchen");
  EXPECT_FALSE(named(e2e::read_json(file("town.json")), "pomsi_home").is_null()) << "the town opens by the house";
  no_turned_texts({"sign_visit.json", "sign_back.json", "kitchen.json", "town.json"});
  clean_log(r);
}

// Left of the house: a neighbour's house opens a friend's home; further on
// the daily challenge's board opens its dialog, which closes again; and the
// clothes shop's door leads to the games menu, whose back key returns to the
// town where it was left.
TEST_F(NewPlayerWalk, ANeighbourTheChallengeBoardAndTheShop) {
  e2e::Script s = first_start();
  to_the_town(s);
  walk_left(s, 1);
  s.at(1, "tap-node neighbour_30");
  leave_a_friends_home(s, "neighbour_visit.json", "neighbour_back.json");
  s.at(1, "quit");
  e2e::Outcome r = play(s.text, "--seed 7");
  ASSERT_EQ(r.status, 0) << r.tail(3000);
  expect_a_friends_home_and_back("neighbour_visit.json", "neighbour_back.json");
  no_turned_texts({"neighbour_visit.json", "neighbour_back.json"});
  clean_log(r);

  clear_home();
  s = first_start();
  to_the_town(s);
  walk_left(s, 16);
  s.at(1, "tap-node daily_challenge");
  s.at(1, "wait-node daily_challenge_dialog 300");
  s.at(60, "report " + file("challenge.json"));
  s.at(1, "tap-node exit_button");
  s.at(60, "report " + file("challenge_closed.json"));
  walk_left(s, 1);
  s.at(1, "tap-node shop_clothes");
  s.at(1, "wait-scene minigame_choose_menu 400");
  s.at(60, "report " + file("menu.json"));
  s.at(1, "key back");
  s.at(1, "wait-scene home_zorarerar 400");
  s.at(60, "report " + file("back.json"));
  s.at(1, "quit");
  r = play(s.text, "--seed 7");
  ASSERT_EQ(r.status, 0) << r.tail(3000);
  EXPECT_TRUE(named(e2e::read_json(file("challenge_closed.json")), "daily_challenge_dialog").is_null());
  EXPECT_EQ(e2e::read_json(file("menu.json"))["scene"]["current"], "minigame_choose_menu");
  const Json back = e2e::read_json(file("back.json"));
  EXPECT_EQ(back["scene"]["current"], "home_zorarerar");
  expect_in_view(back, "shop_clothes");
  no_turned_texts({"challenge.json", "challenge_closed.json", "menu.json", "back.json"});
  clean_log(r);
}

// Further left: the bank's door leads to 2048, whose game-over home button
// returns to the town by the bank; by the far shore the grill's overlay
// opens with its meat and its home button closes it.
TEST_F(NewPlayerWalk, TheBankAndTheGrill) {
  e2e::Script s = first_start();
  to_the_town(s);
  walk_left(s, 21);
  s.at(1, "tap-node bank");
  s.at(1, "wait-scene minigame_2048 400");
  s.at(60, "report " + file("game.json"));
  s.at(1, "tap-node pause_button");
  s.at(60, "tap-node pause_confirm_quit");
  s.at(240, "tap-node over_home");
  s.at(1, "wait-scene home_zorarerar 400");
  s.at(60, "report " + file("bank_back.json"));
  walk_left(s, 16);
  s.at(1, "tap-node grill");
  s.at(100, "report " + file("grill.json"));
  s.at(1, "tap-node cooking_home");
  s.at(100, "report " + file("grill_closed.json"));
  s.at(1, "quit");
  e2e::Outcome r = play(s.text, "--seed 7");
  ASSERT_EQ(r.status, 0) << r.tail(3000);
  EXPECT_EQ(e2e::read_json(file("game.json"))["scene"]["current"], "minigame_2048");
  const Json back = e2e::read_json(file("bank_back.json"));
  EXPECT_EQ(back["scene"]["current"], "home_zorarerar");
  expect_in_view(back, "bank");
  const Json grill = e2e::read_json(file("grill.json"));
  EXPECT_EQ(grill["scene"]["overlay"], "baking_scene_grill");
  EXPECT_TRUE(named(grill, "meat_1").value("touch", false)) << "the grill shows no meat to cook";
  const Json closed = e2e::read_json(file("grill_closed.json"));
  EXPECT_EQ(closed["scene"]["current"], "home_zorarerar");
  EXPECT_EQ(closed["scene"]["overlay"], "");
  no_turned_texts({"game.json", "bank_back.json", "grill.json", "grill_closed.json"});
  clean_log(r);
}

}  // namespace
