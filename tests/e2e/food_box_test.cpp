// The kitchen table's video food box as a player meets it: with a video
// ready the box joins the table, its dialog's video button plays the video,
// and the watched video gives the food.
#include "tests/e2e/e2e.hpp"

#include <fstream>

class FoodBox : public e2e::Case {};

TEST_F(FoodBox, AWatchedVideoTurnsTheBoxIntoItsFood) {
  save_game({{"tutorial_mode", false}, {"room", "home_kitchen"}, {"kitchen_visited", true}},
            {{"food", 20}, {"wc", 10}, {"health", 90}});
  save_session({{"show_video", true}});
  std::ofstream(file("documents/lib_ads.json")) << R"({"video_ready": true, "video_end": "rewarded", "video_ms": 100})";
  const std::string offered = file("offered.json");
  e2e::Outcome r = play("at 0 wait-scene home_kitchen 900\n"
                        "at 30 tap 435 170\n"
                        "at 120 report " + offered + "\n"
                        "at 200 tap 122 225\n"  // the box's left side, clear of the seated pet

                        "at 230 tap-node video_tag\n"
                        "at 330 quit\n");
  ASSERT_EQ(r.status, 0) << r.output;
  const e2e::Json o = e2e::read_json(offered);
  EXPECT_TRUE(e2e::node(o, "food_item_1").is_object()) << "the box fills slot 1";
  EXPECT_TRUE(e2e::node(o, "food_item_2").is_object()) << "the foods moved one slot on";
  EXPECT_TRUE(e2e::node(o, "tag_group_1").is_null()) << "the box has no count tag";
  EXPECT_EQ(r.report["session"].value("shown_videos", 0), 1) << "the video was watched and counted";
}
