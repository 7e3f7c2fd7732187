// The head, stomach and tail treatments: the rules kept as data (brain
// snap, shelves, nerves, mazes, tail slots, the fleas' spawn line and sides),
// the scanner's lock line and timing, the tissues' rise, the maze pill's
// motion and crash, the video-or-coins lock, and the fleas' counts.
#include <map>
#include <set>

#include "game/core/constants.hpp"
#include "game/core/settings.hpp"
#include "game/display/host.hpp"
#include "game/hospital/hospital_scenes.hpp"
#include "game/hospital/pill_maze.hpp"
#include "game/hospital/tissues.hpp"
#include "game/hospital/tool_lock.hpp"
#include "game/hospital/treatment_rules.hpp"
#include "game/ui/dialog_frame.hpp"
#include "game/home/interface/interface_module.hpp"
#include "game/lib_ads/lib_ads.hpp"
#include "game/state/lib_stats.hpp"
#include "game/state/state_env.hpp"
#include "platform/log/log.hpp"
#include "platform/math/random.hpp"
#include "platform/particles/particles.hpp"
#include "tests/game/home/room_scene_fixture.hpp"
#include "tests/support/drawn_alpha.hpp"

namespace {

using hospital::Json;
using hospital::Point;
using hospital::TouchEvent;
namespace scene = platform::scene;

// The id is fixed at 7, so a began, moved and ended built by separate calls carry the same touch
// id and read as one finger's drag.
TouchEvent ev(const char* phase, float x, float y) {
  TouchEvent e;
  e.phase = phase;
  e.x = x;
  e.y = y;
  e.id = 7;
  return e;
}

// --- Rules ------------------------------------------------------------------

TEST(TreatmentRules, ABrainPieceSnapsOnlyUnder30PointsFromItsOwnTarget) {
  // Piece numbers run from 1 while the table is indexed from 0, hence the minus one below; p1 is
  // piece 1 and is kept for the swapped checks at the end.
  const auto& p1 = hospital::brain_pieces()[0];
  // The limit itself is outside: 29.9 snaps and 30 does not, on either side of the target. Piece 6
  // repeats the edge with 29.99 and 30.01, so the rule is not tied to one piece's size.
  struct Case {
    int piece;
    double dx;
    bool snaps;
  } cases[] = {{1, 0, true}, {1, 29.9, true}, {1, 30, false}, {1, -29.9, true}, {6, 29.99, true}, {6, 30.01, false}};
  for (const auto& c : cases) {
    const auto& b = hospital::brain_pieces()[static_cast<std::size_t>(c.piece - 1)];
    // The origin is the middle of the bottom edge: the full height lies above it.
    EXPECT_EQ(hospital::brain_snaps(c.piece, {b.target_x + c.dx, b.target_y + b.h}), c.snaps) << c.piece << " " << c.dx;
  }
  // Right on another piece's silhouette: no.
  const auto& p2 = hospital::brain_pieces()[1];
  // The dragged piece keeps its own height in the sum, so its silhouette lies exactly on the other
  // piece's target. A refusal therefore comes from the piece's number and not from a stray offset.
  EXPECT_FALSE(hospital::brain_snaps(1, {p2.target_x, p2.target_y + p1.h}));
  EXPECT_FALSE(hospital::brain_snaps(2, {p1.target_x, p1.target_y + p2.h}));
}

// The first three entries are the left shelf and the last three the right. Pool 1 gives two pieces
// to the left and one to the right, so the other pool fills the remaining one and two places.
TEST(TreatmentRules, EachShelfHoldsTwoPiecesOfOnePoolAndOneOfTheOther) {
  std::set<std::array<int, 6>> seen;
  for (std::uint32_t seed = 1; seed <= 300; ++seed) {
    platform::math::fix_random_seed(seed);
    const auto s = hospital::brain_shelves();
    // Six distinct numbers in the set prove that no piece is dealt twice.
    std::set<int> all(s.begin(), s.end());
    ASSERT_EQ(all.size(), 6u);
    int left_first = 0, right_first = 0;
    for (int i = 0; i < 3; ++i) left_first += hospital::brain_pieces()[static_cast<std::size_t>(s[i] - 1)].pool == 1;
    for (int i = 3; i < 6; ++i) right_first += hospital::brain_pieces()[static_cast<std::size_t>(s[i] - 1)].pool == 1;
    EXPECT_EQ(left_first, 2);
    EXPECT_EQ(right_first, 1);
    seen.insert(s);
  }
  // Three pieces of each pool can be ordered in 3! = 6 ways, and 6 * 6 = 36 deals. 300 fixed seeds
  // have to reach them all, so a shuffle that favours some orders enough to miss one fails here.
  EXPECT_EQ(seen.size(), 36u) << "every order of both pools comes up";
}

TEST(TreatmentRules, NervesDrawThreeColoursAndA45AlwaysTakesEndImageTwo) {
  // Counts the picks of kind 45, so that the check on their end image cannot pass merely because
  // none was drawn.
  int with45 = 0;
  for (std::uint32_t seed = 1; seed <= 300; ++seed) {
    platform::math::fix_random_seed(seed);
    const auto picks = hospital::pick_nerves();
    std::set<int> colours, ends;
    for (auto& p : picks) {
      colours.insert(p.colour);
      ASSERT_TRUE(hospital::nerve_kind(p.kind)) << p.kind;
      if (p.kind == "45") {
        EXPECT_EQ(p.end_image, 2);
        ++with45;
      } else {
        ends.insert(p.end_image);
      }
    }
    EXPECT_EQ(colours.size(), 3u);
    // The set drops duplicates, so equal sizes mean that the picks other than 45 all have
    // different end images. With one 45 among three picks, the set must hold two.
    EXPECT_EQ(ends.size(), static_cast<std::size_t>(std::count_if(picks.begin(), picks.end(),
                                                                   [](auto& p) { return p.kind != "45"; })));
  }
  EXPECT_GT(with45, 0);
}

TEST(TreatmentRules, TheFiveMazesWalkToTheirEndsWithTheTablesCounts) {
  // Cells on each maze's walk, start and end included. An edit to a maze's grid that changes its
  // walk has to change the number here too.
  const int lengths[] = {20, 20, 20, 24, 20};
  for (int m = 1; m <= 5; ++m) {
    const auto walk = hospital::save_path(hospital::mazes_def()[static_cast<std::size_t>(m - 1)]);
    ASSERT_TRUE(walk.error.empty()) << m << ": " << walk.error;
    const int L = static_cast<int>(walk.path.size());
    EXPECT_EQ(L, lengths[m - 1]) << m;
    // A path entry is a (row, column) pair counted from 1, so the walk enters in the first column
    // and leaves in the sixth.
    EXPECT_EQ(walk.path.front().second, 1);
    EXPECT_EQ(walk.path.back().second, 6);
    // Pill 1 has a checkpoint for half of the cells and pill 2 for all of them, and half of either
    // are visible. A walk of 20 gives 10 with 5 visible, then 20 with 10 visible; the walk of 24
    // gives 12 with 6, then 24 with 12.
    for (int pill : {1, 2}) {
      const auto cps = hospital::maze_checkpoints(L, pill);
      const auto visible = std::count_if(cps.begin(), cps.end(), [](auto& c) { return !c.silent; });
      EXPECT_EQ(static_cast<int>(cps.size()), pill == 1 ? L / 2 : L) << m;
      EXPECT_EQ(visible, pill == 1 ? L / 4 : L / 2) << m;
      EXPECT_EQ(cps.back().cell, L) << "the last checkpoint is the end cell";
      EXPECT_FALSE(cps.back().silent);
    }
  }
}

TEST(TreatmentRules, AMazeWhoseWalkLeavesTheGridOrNeverEndsIsNamed) {
  hospital::MazeDef leaves = hospital::mazes_def()[0];
  leaves.grid[0] = {9, 1, 1, 1, 1, 1};  // runs off the right edge
  EXPECT_NE(hospital::save_path(leaves).error.find("leaves the grid"), std::string::npos);
  hospital::MazeDef loop = hospital::mazes_def()[0];
  loop.grid[0] = {9, 6, 0, 0, 0, 0};
  loop.grid[1] = {0, 4, 3, 0, 0, 0};  // back up into the start row's used cell
  loop.grid[1][2] = 3;
  // Together with the row set above, the top row now reads 9, 6, 6, 0, 0, 0. Just the presence of
  // an error is checked for this maze, since what matters is that the walk stops at all.
  loop.grid[0][2] = 6;
  const auto w = hospital::save_path(loop);
  EXPECT_FALSE(w.error.empty());
  hospital::MazeDef hole = hospital::mazes_def()[0];
  // A 0 is an empty cell. Emptying the second cell of the top row leaves the walk with nothing to
  // enter after its first step.
  hole.grid[0][1] = 0;
  EXPECT_NE(hospital::save_path(hole).error.find("no tube"), std::string::npos);
}

TEST(TreatmentRules, TailSlotsAreTakenFarthestFirstAndBigDirtOnlyOnDirtSlots) {
  // The height decides how many slots there are: 25 at 320 and 28 at 400. The taller tail is the
  // one used for the picks below.
  auto slots = hospital::tail_item_slots(320);
  EXPECT_EQ(slots.dirt.size() + slots.leaf.size() + slots.trash.size() + slots.hair.size(), 25u) << "under 340";
  auto tall = hospital::tail_item_slots(400);
  EXPECT_EQ(tall.dirt.size() + tall.leaf.size() + tall.trash.size() + tall.hair.size(), 28u);
  platform::math::fix_random_seed(4);
  // Each pick uses up a slot inside tall, so these calls depend on one another: three big pieces
  // of dirt empty the dirt list, and the fourth request has to come back empty.
  for (int i = 0; i < 3; ++i) {
    auto at = hospital::calculate_position(tall, "dirt-big");
    ASSERT_TRUE(at);
    bool on_dirt = false;
    for (auto& d : tall.dirt) on_dirt |= d.x == at->x && d.y == at->y;
    EXPECT_TRUE(on_dirt);
  }
  EXPECT_FALSE(hospital::calculate_position(tall, "dirt-big")) << "the three dirt slots are gone";
  EXPECT_TRUE(hospital::calculate_position(tall, "dirt-small")) << "small dirt may lie on a leaf slot";
  // Later picks come from the five farthest from what is taken.
  for (int n = 0; n < 10; ++n) {
    // A copy made before the pick, so that both the free slots and the chosen one are measured
    // against the places taken earlier. Measured against the updated list, a chosen slot listed
    // there would be at distance 0 from itself.
    auto before = tall.taken_positions;
    std::vector<double> dists;
    auto consider = [&](std::vector<hospital::TailSlot>& l) {
      for (auto& s : l)
        if (!s.taken) {
          // The smallest distance to a taken place is what counts for a slot. 1000 is just a
          // starting value for the minimum.
          double d = 1000;
          for (auto& t : before) d = std::min(d, platform::math::distance({s.x, s.y}, t));
          dists.push_back(d);
        }
    };
    consider(tall.dirt), consider(tall.leaf), consider(tall.trash), consider(tall.hair);
    std::sort(dists.rbegin(), dists.rend());
    auto at = hospital::calculate_position(tall, "hair");
    ASSERT_TRUE(at);
    double d = 1000;
    for (auto& t : before) d = std::min(d, platform::math::distance(*at, t));
    // The list is sorted from far to near, so index 4 is the fifth farthest slot. With distances
    // 90, 80, 70, 60, 50, 40 a pick at 50 passes and one at 40 fails. Comparing distances rather
    // than slots lets ties pass.
    EXPECT_GE(d, dists[std::min<std::size_t>(4, dists.size() - 1)]);
  }
}

TEST(TreatmentRules, TheFleaLineAndStretchesAndSides) {
  // The line is not one straight slope: y goes from 17 to 21 and then down to -40, while h grows
  // from 30 to 50 and shrinks back to 30. The samples lie on different parts of it.
  struct Case {
    float x, y, h;
  } line[] = {{102, 17, 30}, {310, -40, 30}, {126, 21, 35}, {250, 0, 50}, {300, -32.5f, 40}};
  for (auto& c : line) {
    const auto [y, h] = hospital::get_bug_y_by_x(c.x);
    EXPECT_FLOAT_EQ(y, c.y) << c.x;
    EXPECT_FLOAT_EQ(h, c.h) << c.x;
  }
  platform::math::fix_random_seed(9);
  // Shared by both calls in the loop: get_bug_x keeps its tally of used stretches here, so the
  // array has to outlive the single draw and start at zero.
  std::array<int, 8> counters{};
  for (int i = 0; i < 200; ++i) {
    const float root = hospital::get_bug_x(counters, 102), tip = hospital::get_bug_x(counters, 206);
    EXPECT_GE(root, 102);
    EXPECT_LE(root, 206);
    EXPECT_GE(tip, 206);
    EXPECT_LE(tip, 310);
  }
  // 200 rounds of two draws make 400, which over eight stretches is 50 each. A purely random
  // choice would stray further than the 2 allowed.
  for (int c : counters) EXPECT_NEAR(c, 50, 2) << "the least used stretches are taken";
  hospital::BugSides sides;
  // Empty at first, so the first comparison is false and both runs start at 1. The comparison has
  // to come before last_up and last_left are updated, or every draw would look like a repeat.
  std::optional<bool> last_up, last_left;
  int run_up = 0, run_left = 0;
  for (int i = 0; i < 2000; ++i) {
    // The sides object carries the memory from call to call. A side may come three times in a row,
    // and the fourth draw must then switch; up and left are limited independently.
    hospital::choose_bug_side(sides);
    run_up = sides.up == last_up ? run_up + 1 : 1;
    run_left = sides.left == last_left ? run_left + 1 : 1;
    last_up = sides.up;
    last_left = sides.left;
    EXPECT_LE(run_up, 3);
    EXPECT_LE(run_left, 3);
  }
  // Draws and the kind they give when the visit's one-tap kind is 1: up to 49 that kind, 50 to 84
  // kind 2, from 85 kind 4. The second argument replaces the low range's answer, so a draw of 10
  // with 3 gives kind 3.
  const int first_kind_draws[][2] = {{1, 1}, {49, 1}, {50, 2}, {84, 2}, {85, 4}, {100, 4}};
  for (auto& d : first_kind_draws) EXPECT_EQ(hospital::bug_kind(d[0], 1), d[1]) << d[0];
  EXPECT_EQ(hospital::bug_kind(10, 3), 3);
  // Both results fit one minus the mean: three ones leave 0, and 0, 0.5, 1 and 0.5 average 0.5 and
  // leave 0.5.
  EXPECT_FLOAT_EQ(hospital::wad_dirt({1, 1, 1}), 0);
  EXPECT_FLOAT_EQ(hospital::wad_dirt({0, 0.5f, 1, 0.5f}), 0.5f);
}

// A flea needs frames and at least a walk and a death; anything less is
// named, and frame numbers outside the sheet are dropped.
TEST(TreatmentRules, AFleaSheetNeedsFramesAndTwoSequences) {
  // Two frames side by side, numbered from 1 in the sequences, so 1 and 2 exist and the 9 used
  // below does not.
  const Json frames = {{"frames", {{{"x", 0}, {"y", 0}, {"width", 30}, {"height", 20}},
                                   {{"x", 30}, {"y", 0}, {"width", 30}, {"height", 20}}}}};
  // The cases go from nothing at all to a complete sheet, each getting one step further. In the
  // last but one, frame 9 is dropped, which leaves the death without frames, so it no longer
  // counts as a sequence.
  struct Case {
    Json data;
    const char* error;
  } cases[] = {
      {Json(), "no data"},
      {Json::array(), "no data"},
      {Json::object(), "no frames"},
      {{{"options", {{"frames", "many"}}}, {"sequences", {{{"name", "walk"}, {"frames", {1}}}}}}, "no frames"},
      {{{"options", frames}, {"sequences", {{{"name", "walk"}, {"frames", {1, 2}}}}}}, "fewer than two sequences"},
      {{{"options", frames}, {"sequences", {{{"name", "walk"}, {"frames", {1, 2}}}, {{"name", "dead"}, {"frames", {9}}}}}},
       "fewer than two sequences"},
      {{{"options", frames}, {"sequences", {{{"name", "walk"}, {"frames", {1, 2}}}, {{"name", "dead"}, {"frames", {2}}}}}},
       ""},
  };
  for (const auto& c : cases) {
    // The null entry is passed as a null pointer, so the absent sheet is covered as well as the
    // present one of the wrong type. Both report "no data".
    const auto sheet = hospital::read_flea_sheet(c.data.is_null() ? nullptr : &c.data);
    EXPECT_EQ(sheet.error, c.error) << c.data.dump();
    if (!*c.error) {
      EXPECT_EQ(sheet.sequences.back().name, "dead") << "the death is the last";
    }
  }
}

// --- Scenes -----------------------------------------------------------------

class Treatments : public RoomSceneTest {
 protected:
  void SetUp() override {
    RoomSceneTest::SetUp();
    hospital::register_scenes();
    // An empty scene is enough here: the flea tests go to it to leave one tail visit before the
    // next seed starts another.
    if (!scene::has_scene("hospital_reception"))
      scene::register_scene("hospital_reception", [] { return std::make_shared<scene::Scene>(); });
  }
  // The disease is set before the scene change, and 400 ms are run before the current scene is
  // read. A failed change is recorded but does not stop the test, so callers check the returned
  // pointer before using it.
  hospital::TreatmentScene* visit(const std::string& name, const char* disease) {
    lib_stats::set_disease(disease);
    EXPECT_TRUE(scene::goto_scene(name));
    h->advance(400);
    return hospital::current_scene();
  }
  platform::display::NodePtr node(const std::string& name) { return h->find(name); }
  // The state fixture's dice answer each draw's low end; these visits draw
  // from the game's own generator instead, seeded here.
  void seeded_dice(std::uint32_t seed) {
    state_env::hooks().random_int = nullptr;
    platform::math::fix_random_seed(seed);
  }
  // A tail visit drawn from `seed`, its fleas coming and its magnified view open.
  hospital::Patient* magnified_tail(std::uint32_t seed) {
    seeded_dice(seed);
    auto* sc = visit("hospital_tail", "tail");
    if (!sc || !sc->patient || !hospital::spawn_fleas(*sc->patient, false) || !hospital::open_magnifier(*sc->patient))
      return nullptr;
    return sc->patient.get();
  }
};

TEST_F(Treatments, TheScannerHangsAbove120LocksThereAndTheBrainFollowsTenSecondsLater) {
  auto* sc = visit("hospital_head", "head");
  ASSERT_TRUE(sc && sc->patient);
  auto m = node("machine_1");
  ASSERT_TRUE(m);
  // Pulled down to 119 and let go: it hangs there.
  m->dispatch_touch(ev("began", 240, 0));
  // The machine rests at y -79, so a pull of 119 + 79 = 198 points brings it to 119, one short of
  // the lock line.
  m->dispatch_touch(ev("moved", 240, 0 + 119 + 79));
  m->dispatch_touch(ev("ended", 240, 198));
  EXPECT_FLOAT_EQ(m->y, 119);
  h->advance(1000);
  EXPECT_FLOAT_EQ(m->y, 119);
  // Above its start it does not go.
  m->dispatch_touch(ev("began", 240, 100));
  m->dispatch_touch(ev("moved", 240, -300));
  EXPECT_FLOAT_EQ(m->y, -79);
  // The finger came down at 100 with the machine at 119, so at 101 it asks for 119 + 1 = 120, just
  // on the lock line. The excursion up to -300 in between leaves no offset behind.
  m->dispatch_touch(ev("moved", 240, 100 + 1));
  EXPECT_FLOAT_EQ(m->y, 120) << "picked up again where it hung";
  m->dispatch_touch(ev("moved", 240, 300));
  EXPECT_FLOAT_EQ(m->y, 120) << "locked: further moves change nothing";
  m->dispatch_touch(ev("ended", 240, 300));
  // 9900 ms is just before the ten seconds and the next 200 ms step just past them, so the delay
  // is pinned from both sides.
  h->advance(9900);
  EXPECT_FALSE(node("brain_group1"));
  h->advance(200);
  EXPECT_TRUE(node("brain_group1")) << "ten seconds after the lock line";
  EXPECT_TRUE(sc->patient->current_clip().rfind("doc_head_idle", 0) == 0) << sc->patient->current_clip();
}

TEST_F(Treatments, TheScannersClampsKeepTheirSideAndSizeAsTheyLeaveAndRejoinTheShakingMachine) {
  auto* sc = visit("hospital_head", "head");
  ASSERT_TRUE(sc && sc->patient && sc->patient->groups);
  auto m = node("machine_1");
  ASSERT_TRUE(m);
  auto& groups = *sc->patient->groups;
  // The scale a clamp is drawn at on screen, with its sign: negative is mirrored.
  auto look = [](const platform::display::NodePtr& n) {
    float sx = n->xScale, sy = n->yScale;
    for (auto* q = n->parent(); q; q = q->parent()) sx *= q->xScale, sy *= q->yScale;
    return std::pair{sx, sy};
  };
  const char* clamps[] = {"edge_group1", "edge_group2", "edge_group_fg3", "edge_group_fg4"};
  std::map<std::string, std::pair<float, float>> before;
  for (const char* c : clamps) {
    ASSERT_TRUE(groups.count(c)) << c;
    before[c] = look(groups.at(c));
  }
  EXPECT_LT(before["edge_group2"].first, 0) << "the right clamp is drawn mirrored";
  m->dispatch_touch(ev("began", 240, 0));
  // A pull of 200 from -79 would reach 121, past the line, so this single move locks the machine
  // and starts the clock for the steps below.
  m->dispatch_touch(ev("moved", 240, 200));
  m->dispatch_touch(ev("ended", 240, 200));
  // The scan starts 3000 ms after the lock: the upper clamps stand apart from the shake.
  h->advance(3100);
  for (const char* c : {"edge_group1", "edge_group2"}) {
    ASSERT_EQ(groups.at(c)->parent(), sc->patient->layer("front").get()) << c;
    EXPECT_NEAR(look(groups.at(c)).first, before[c].first, 1e-4) << c << " while scanning";
    EXPECT_NEAR(look(groups.at(c)).second, before[c].second, 1e-4) << c << " while scanning";
  }
  // At 8000 ms the scan ends and every clamp rides in the machine's front again, before the zoom.
  h->advance(5000);
  for (const char* c : clamps) {
    ASSERT_EQ(groups.at(c)->parent(), groups.at("machine_1_front").get()) << c;
    const auto now = look(groups.at(c));
    // The names tell the clamps apart: character 10 is an underscore in edge_group_fg3 and
    // edge_group_fg4 and a digit in the upper two. The fg clamps are held to fixed values, with
    // fg4 mirrored at -0.55, and the upper ones to their look before the scan.
    EXPECT_NEAR(now.first, c[10] == '_' ? (c[13] == '4' ? -0.55f : 0.55f) : before[c].first, 1e-4) << c;
    EXPECT_NEAR(now.second, 0.55f, 1e-4) << c;
  }
}

TEST_F(Treatments, ATissueTakesNoTouchWhileItRises) {
  // The scene is built by hand and never entered through a scene change, so the tray made on it
  // has to be destroyed by hand at the end, while sc still exists.
  hospital::TreatmentScene sc({});
  sc.view = platform::display::new_group();
  auto tray = std::make_shared<hospital::Tray>(sc);
  tray->base_create({"menu", "over", "interface"});
  sc.view->insert(tray);
  auto box = hospital::new_tissues(*tray, tray->layer("menu"), hospital::stomach_tissues());
  auto t = std::dynamic_pointer_cast<hospital::Tissue>(box->items->at("tissue_1"));
  ASSERT_TRUE(t);
  EXPECT_FALSE(box->touch(*t, ev("began", 0, 0))) << "rising";
  // The same touch that was refused above is accepted after 320 ms, so the rise alone was the
  // reason.
  h->advance(320);
  EXPECT_TRUE(box->touch(*t, ev("began", 0, 0)));
  box->touch(*t, ev("ended", 300, 300));
  h->advance(50);
  EXPECT_TRUE(box->items->count("tissue_2")) << "a tissue let go anywhere is used up";
  tray->destroy();
}

TEST_F(Treatments, TheMazePillMovesAtMostFivePointsAFrameAndCrashesBackToItsCheckpoint) {
  hospital::TreatmentScene sc({});
  sc.view = platform::display::new_group();
  auto tray = std::make_shared<hospital::Tray>(sc);
  tray->base_create({"menu", "over", "interface"});
  sc.view->insert(tray);
  auto maze = hospital::new_maze(*tray, tray->layer("over"), 1, 1);
  h->advance(400);
  auto& pill = *maze->pill;
  const float x0 = pill.x, y0 = pill.y;
  // The target is 400 points away, so the pull towards it is far above the limit and the step is
  // cut to 5, however long the frame.
  maze->to = Point{x0 + 400, y0};
  maze->move_pill(50);  // a slow frame
  EXPECT_FLOAT_EQ(pill.x, x0 + 5);
  // 40 points at 0.075 are 3, below the limit of 5, so the pill goes from x0 + 5 to x0 + 8. For a
  // frame of 1 the limit takes over at about 67 points.
  maze->to = Point{pill.x + 40, y0};
  maze->move_pill(1);
  EXPECT_NEAR(pill.x, x0 + 5 + 40 * 0.075, 1e-3) << "under the limit: 0.075 of the way";
  // The top tip in the tube's wall (28 points above the axis): back to the start.
  maze->to.reset();
  pill.x = x0;
  pill.y = y0 - 21;
  // The crash is found here, but the way back takes time, so the position is compared after 700
  // ms. The target has to stay empty, or the pill would be drawn off again.
  maze->check_pill();
  EXPECT_FALSE(maze->to);
  h->advance(700);
  EXPECT_FLOAT_EQ(pill.x, x0);
  EXPECT_FLOAT_EQ(pill.y, y0);
  // Pill 1 in the 20-cell maze has 10 checkpoints, of which 5 are visible. The other 5 count as
  // finished although the pill has passed none, and the crash does not take them away.
  EXPECT_EQ(maze->checkpoints_finished, 5) << "the silent ones of pill 1";
  tray->destroy();
}

// What a child steers by is the tube drawn in each cell: every cell of the
// five mazes, as its picture lies turned on the screen, shows the tube
// running out of a side exactly where its invisible walls let the pill
// through, and the cells one after another along the tube's walk meet with
// open sides.
TEST_F(Treatments, EveryMazeCellIsDrawnOpenWhereItsWallsLetThePillThrough) {
  struct Side {
    const char* name;
    double dx, dy;
  };
  const Side sides[] = {{"left", -1, 0}, {"right", 1, 0}, {"top", 0, -1}, {"bottom", 0, 1}};
  for (int m = 1; m <= 5; ++m) {
    hospital::TreatmentScene sc({});
    sc.view = platform::display::new_group();
    auto tray = std::make_shared<hospital::Tray>(sc);
    tray->base_create({"menu", "over", "interface"});
    sc.view->insert(tray);
    auto maze = hospital::new_maze(*tray, tray->layer("over"), 1, m);
    h->advance(400);
    auto front = maze->layers->at("front");
    // Drawn open: the tube's paint half a cell out from the centre, a few points inside the cell's edge.
    auto drawn_open = [&](int r, int c, const Side& s) {
      auto cell = maze->items->at("cell_" + std::to_string(r) + "_" + std::to_string(c));
      const Point o = hospital::maze_cell_centre(r, c);
      const auto at = front->local_to_content(static_cast<float>(o.x + 27 * s.dx), static_cast<float>(o.y + 27 * s.dy));
      return test_support::drawn_alpha(*cell, at) > 0.5f;
    };
    const auto& def = hospital::mazes_def()[static_cast<std::size_t>(m - 1)];
    for (int r = 1; r <= 4; ++r)
      for (int c = 1; c <= 6; ++c) {
        const int id = def.grid[static_cast<std::size_t>(r - 1)][static_cast<std::size_t>(c - 1)];
        if (id == 0) continue;
        const Point o = hospital::maze_cell_centre(r, c);
        const auto walls = hospital::maze_cell_walls(id, o);
        for (const auto& s : sides) {
          // Walled: the way from the centre to just past the cell's edge (where the tube's end caps stand) meets a wall.
          bool walled = false;
          // Walks outwards in half-point steps to 40, beyond the 27 at which the paint is sampled.
          // A wall met anywhere on the way closes that side.
          for (double t = 0; t <= 40 && !walled; t += 0.5)
            for (const auto& poly : walls)
              if (platform::math::point_in_polygon({o.x + t * s.dx, o.y + t * s.dy}, poly)) walled = true;
          // The comparison fails in both directions: paint leading into a wall, and a free way
          // with no paint.
          EXPECT_EQ(drawn_open(r, c, s), !walled)
              << "maze " << m << " cell (" << r << ", " << c << ") id " << id << ": its " << s.name << " side is drawn "
              << (walled ? "open where a wall stands" : "closed where the pill may pass");
        }
      }
    const auto path = hospital::save_path(def).path;
    for (std::size_t i = 1; i < path.size(); ++i) {
      const auto [r0, c0] = path[i - 1];
      const auto [r1, c1] = path[i];
      // Path pairs are (row, column) while a side is (x, y), so the column difference becomes dx.
      // From (1, 1) to (1, 2) gives dx 1 and dy 0, the right side, and the next cell must be open
      // to its left.
      const Side there{"next", static_cast<double>(c1 - c0), static_cast<double>(r1 - r0)};
      const Side back{"previous", -there.dx, -there.dy};
      EXPECT_TRUE(drawn_open(r0, c0, there) && drawn_open(r1, c1, back))
          << "maze " << m << ": the tube is drawn broken between (" << r0 << ", " << c0 << ") and (" << r1 << ", " << c1
          << ")";
    }
    tray->destroy();
  }
}

// Gives the lock tests a scene, a tray and a tool without visiting a real treatment. The scene is
// marked loaded by hand because no scene change does it.
class Lock : public Treatments {
 protected:
  hospital::TreatmentScene sc{{}};
  std::shared_ptr<hospital::Tray> tray;
  std::shared_ptr<lib_object::DisplayObject> tool;
  void SetUp() override {
    Treatments::SetUp();
    sc.view = platform::display::new_group();
    sc.is_loaded = true;
    tray = std::make_shared<hospital::Tray>(sc);
    tray->base_create({"menu", "over", "interface"});
    tool = std::make_shared<lib_object::DisplayObject>();
    tray->layer("menu")->insert(tool);
  }
  // The tray goes first, while its scene and the display are still there. The ads are reset so
  // that a video made ready in one test is not offered in the next, and the base class comes last.
  void TearDown() override {
    tray->destroy();
    lib_ads::reset();
    Treatments::TearDown();
  }
  // Returns the first of the three looks that is visible, or an empty string. It reads the look's
  // own flag and not its parent's, which is why the unlocked state is checked on the parent
  // instead.
  std::string look(hospital::ToolLock& l) {
    for (const char* k : {"video", "lock", "price"})
      if (auto n = l.look(k); n && n->isVisible) return k;
    return "";
  }
};

TEST_F(Lock, TheLookFollowsTheSwitchTheLevelAndTheReadyVideo) {
  // The needed level is 3, so 5 is enough and 1 is not. The video look needs the switch, the level
  // and a ready video; with just the video absent it is the plain lock, and with the switch off or
  // the level too low it is the price.
  struct Case {
    bool show_video;
    int level;
    bool ready;
    const char* look;
  } cases[] = {{true, 5, true, "video"}, {true, 5, false, "lock"}, {false, 5, true, "price"}, {true, 1, true, "price"}};
  for (const auto& c : cases) {
    display_host::session()["show_video"] = c.show_video;
    lib_stats::set_stats_data("level", c.level, true);
    settings::set("rewarded_video_params", {{"potions_level", 3}});
    lib_ads::test_switch::ready_video(c.ready);
    auto fresh = std::make_shared<lib_object::DisplayObject>();
    tray->layer("menu")->insert(fresh);
    hospital::ToolLock l(hospital::pill_lock(), fresh, tray);
    l.lock(true);
    EXPECT_EQ(look(l), c.look) << c.show_video << " " << c.level << " " << c.ready;
    l.lock(false);
    EXPECT_FALSE(l.look("lock")->parent()->isVisible) << "unlocked: the look is gone";
  }
}

// Video levels that are no table or no number are named and read as no
// level needed: the ready video is offered.
TEST_F(Lock, RewardedVideoParamsOfTheWrongTypeAreNamedAndNeedNoLevel) {
  display_host::session()["show_video"] = true;
  // Level 1 would fall short of the 3 used in the test above, so seeing the video look proves that
  // the unreadable value demands no level.
  lib_stats::set_stats_data("level", 1, true);
  lib_ads::test_switch::ready_video(true);
  struct Case {
    Json params;
    const char* line;
  } cases[] = {{"three", "rewarded_video_params is not a table"},
               {{{"potions_level", "three"}}, "rewarded_video_params.potions_level is not a level"},
               {{{"potions_level", -2}}, "rewarded_video_params.potions_level is not a level"}};
  for (const auto& c : cases) {
    settings::set("rewarded_video_params", c.params);
    // Cleared for each case because the last two expect the same line, and an earlier one would
    // otherwise satisfy the later check.
    platform::log::clear();
    auto fresh = std::make_shared<lib_object::DisplayObject>();
    tray->layer("menu")->insert(fresh);
    hospital::ToolLock l(hospital::pill_lock(), fresh, tray);
    l.lock(true);
    EXPECT_TRUE(platform::log::contains(c.line)) << c.params.dump();
    EXPECT_EQ(look(l), "video") << c.params.dump();
    EXPECT_TRUE(l.is_locked);
  }
}

TEST_F(Lock, PriceAndCoinsThatAreNoNumbersAreNamedAndNothingIsTaken) {
  // An absent price and one that is text both fall back to 10, while the pill's own price reads
  // 25, so the fallback cannot be mistaken for the real price.
  auto missing = hospital::pill_lock();
  missing.price_key = "no_such_price";
  EXPECT_EQ(hospital::lock_price(missing, &sc), 10);
  auto text = hospital::pill_lock();
  text.price_key = "rv_name_tail_spray";  // a placement name, no number
  platform::log::clear();
  EXPECT_EQ(hospital::lock_price(text, &sc), 10);
  EXPECT_TRUE(platform::log::contains("is no number; the price is 10"));
  EXPECT_EQ(hospital::lock_price(hospital::pill_lock(), &sc), 25);

  display_host::session()["show_video"] = false;
  hospital::ToolLock l(hospital::pill_lock(), tool, tray);
  l.lock(true);
  // The price is 25, so 24 coins must leave both the lock and the purse as they were. Later 30
  // coins pay it and leave 5.
  lib_stats::set_stats_data("coins", 24, true);
  l.pay_with_coins();
  EXPECT_TRUE(l.is_locked) << "one coin short";
  EXPECT_EQ(lib_stats::get_stats_data("coins", true), 24);
  lib_stats::set_stats_data("coins", "lots", true);
  platform::log::clear();
  l.pay_with_coins();
  EXPECT_TRUE(l.is_locked);
  EXPECT_TRUE(platform::log::contains("coins \"lots\" is no number"));
  lib_stats::set_stats_data("coins", 30, true);
  l.pay_with_coins();
  EXPECT_FALSE(l.is_locked);
  EXPECT_EQ(lib_stats::get_stats_data("coins", true), 5);
}

TEST_F(Lock, OnlyAWatchedVideoUnlocksAndAGoneToolIgnoresItsVideo) {
  home_lib_interface::register_dialogs();
  home_lib_interface::new_interface({{"current_scene", "home_kitchen"}});
  display_host::session()["show_video"] = true;
  lib_ads::test_switch::ready_video(true);
  // Held by pointer so that a lock can be destroyed at a chosen moment, as the second one is in
  // the middle of its video.
  auto l = std::make_unique<hospital::ToolLock>(hospital::pill_lock(), tool, tray);
  l->lock(true);
  platform::log::clear();
  // A result without the success field is logged and ignored, which is a different path from the
  // explicit false below; neither may unlock.
  l->video_result({{"action", "playback_ended"}});
  EXPECT_TRUE(l->is_locked);
  EXPECT_TRUE(platform::log::contains("without action or success"));
  l->video_result({{"action", "playback_ended"}, {"success", false}});
  EXPECT_TRUE(l->is_locked) << "a skipped video gives nothing";
  l->on_offer_choice({{"target", {{"currency", "video"}}}});
  h->advance(50);
  lib_ads::test_switch::end_video(true);
  h->advance(50);
  EXPECT_FALSE(l->is_locked);
  EXPECT_TRUE(tray->dont_show_interstitial);
  // A second lock whose tool goes while its video plays.
  tray->dont_show_interstitial = false;
  auto again = std::make_unique<hospital::ToolLock>(hospital::pill_lock(), tool, tray);
  again->lock(true);
  lib_ads::test_switch::ready_video(true);
  again->on_offer_choice({{"target", {{"currency", "video"}}}});
  h->advance(50);
  again.reset();
  lib_ads::test_switch::end_video(true);
  h->advance(50);
  EXPECT_FALSE(tray->dont_show_interstitial) << "nobody takes that reward";
}

TEST_F(Treatments, TwentyFleasComeAtMostThreeAtATimeOfOneOneTapKind) {
  // Gathered over all the visits, unlike kinds, which starts empty for each: one visit may show
  // just one of the kinds 1 and 3, and the four seeds together must show both.
  std::set<int> one_tap_kinds;
  for (std::uint32_t seed : {2u, 3u, 8u, 11u}) {
    auto* tail = magnified_tail(seed);
    ASSERT_TRUE(tail) << seed;
    std::set<int> kinds;
    int most_alive = 0, highest = 0;
    // A ceiling of 600 steps of 100 ms, one minute of game time, so that a stalled spawn ends in a
    // failed check instead of an endless loop.
    for (int step = 0; step < 600 && tail->items; ++step) {
      h->advance(100);
      int alive = 0;
      for (auto& [k, v] : *tail->items) {
        // The patient's items hold more than fleas. A flea has a name of the form bug_ and a
        // number, and its kind in bug_id; the number gives how many have come so far, dead ones
        // included.
        if (k.rfind("bug_", 0) != 0 || !v->fields.contains("bug_id")) continue;
        highest = std::max(highest, std::stoi(k.substr(4)));
        kinds.insert(v->fields["bug_id"].get<int>());
        if (v->fields.value("is_dead", false)) continue;
        ++alive;
        // One tap per flea and step, so a flea of kind 4 needs three steps to die and the next
        // ones are held back meanwhile.
        v->dispatch_touch(ev("began", v->x, v->y));
      }
      most_alive = std::max(most_alive, alive);
      // Stops when the twentieth has come and none is alive; at a pause between two fleas alive
      // can be 0 as well, so both conditions are needed.
      if (highest == 20 && alive == 0) break;
    }
    EXPECT_EQ(highest, 20) << seed;
    EXPECT_LE(most_alive, 3);
    EXPECT_FALSE(kinds.count(1) && kinds.count(3)) << "one one-tap kind a visit";
    for (int k : {1, 3})
      if (kinds.count(k)) one_tap_kinds.insert(k);
    h->advance(1500);
    EXPECT_TRUE(node("menu_bandage_1")) << "twenty killed: the bandage rolls";
    scene::goto_scene("hospital_reception");
    h->advance(400);
  }
  // This rests on the seeds chosen above. A change in the number or order of random draws during a
  // visit can make other seeds necessary.
  EXPECT_EQ(one_tap_kinds.size(), 2u) << "either one-tap kind may be the visit's";
}

// In the magnified view a flea dies at its kind's count of taps: one for
// kinds 1 and 3, two for kind 2, three for kind 4; fewer only make it jump.
TEST_F(Treatments, EachFleaKindDiesAtItsOwnCountOfTaps) {
  const std::map<int, int> taps = {{1, 1}, {2, 2}, {3, 1}, {4, 3}};
  std::set<int> seen;
  for (std::uint32_t seed : {2u, 3u, 8u, 11u}) {
    auto* tail = magnified_tail(seed);
    ASSERT_TRUE(tail) << seed;
    h->advance(700);
    // Names of fleas already tested, so that one that is still listed in a later step is not
    // tapped again.
    std::set<std::string> tapped;
    for (int step = 0; step < 80 && tail->items; ++step) {
      h->advance(100);
      // The new fleas are collected first because the taps and the time run below can add or
      // remove items, which must not happen while the map is being walked. The copied pointer also
      // keeps a flea alive after it has left the map.
      std::vector<std::pair<std::string, platform::display::NodePtr>> fresh;
      for (auto& [k, v] : *tail->items)
        if (k.rfind("bug_", 0) == 0 && v->fields.contains("bug_id") && !v->fields.value("is_dead", false) &&
            !tapped.count(k))
          fresh.emplace_back(k, v);
      for (auto& f : fresh) {
        const std::string name = f.first;
        auto bug = f.second;
        tapped.insert(name);
        // A kind missing from the table makes at() throw, so an unknown flea fails the test
        // instead of passing unnoticed.
        const int kind = bug->fields["bug_id"].get<int>(), need = taps.at(kind);
        seen.insert(kind);
        for (int n = 1; n <= need; ++n) {
          bug->dispatch_touch(ev("began", bug->x, bug->y));
          // Checked after every tap and not just the last: for kind 4 the flea must be alive after
          // taps 1 and 2 and dead after tap 3. Its position is read anew for each tap, since it
          // jumps in between.
          EXPECT_EQ(bug->fields.value("is_dead", false), n == need) << "kind " << kind << ", tap " << n;
          h->advance(250);
        }
      }
    }
    scene::goto_scene("hospital_reception");
    h->advance(400);
  }
  EXPECT_TRUE(seen.count(2) && seen.count(4)) << "both kinds that take more than one tap came";
}

// The spray's first press sends the magnifier away; a press let go before
// the can has turned makes no mist, a held one does.
TEST_F(Treatments, AShortSprayPressMakesNoMistAndTheFirstPressSendsTheMagnifierAway) {
  auto* sc = visit("hospital_tail", "tail");
  ASSERT_TRUE(sc && sc->menu);
  // Counts the living particles of the spray's type over the whole particle system, so particles
  // of other effects do not disturb the result.
  auto mist = [] {
    int n = 0;
    platform::particles::for_each_particle([&](platform::particles::Particle& p) {
      n += !p.dead() && p.type_name() == "P_TAIL_SPRAY";
    });
    return n;
  };
  ASSERT_TRUE(hospital::press_spray(*sc->menu));
  auto spray = node("spray"), magnifier = node("magnifier");
  ASSERT_TRUE(spray && magnifier);
  // Read right after the press and before any time has run, so it is the magnifier's place on the
  // shelf.
  const float at_rest = magnifier->x;
  h->advance(100);
  spray->dispatch_touch(ev("ended", 400, 200));
  h->advance(600);
  EXPECT_EQ(mist(), 0) << "let go after 100 ms";
  EXPECT_GT(magnifier->x, at_rest + 50) << "off the shelf";
  auto spray_tool = std::dynamic_pointer_cast<hospital::Tool>(spray);
  ASSERT_TRUE(spray_tool);
  // Touches are given in screen coordinates, and the can may lie elsewhere after the first press,
  // so its place is asked for again.
  const auto p = hospital::to_screen(*spray_tool);
  spray->dispatch_touch(ev("began", p.x, p.y));
  h->advance(600);
  EXPECT_GT(mist(), 0) << "held: the mist flows";
  // Lifts the finger so that the can is not still held when the test is torn down.
  spray->dispatch_touch(ev("ended", p.x, p.y));
}

}  // namespace
