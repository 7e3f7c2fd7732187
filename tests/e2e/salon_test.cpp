// The hairdresser salon as a player finds it: a tap on the town's
// hairdresser opens the salon with its stations and props, the pet walks in
// clean, the close button leads back to the town, and a second visit builds
// a fresh room.

#include "tests/e2e/e2e.hpp"

class Salon : public e2e::Case {};
using Json = nlohmann::json;

namespace {

bool shown(const Json& report, const char* name) { return e2e::node(report, name).is_object(); }

}  // namespace

TEST_F(Salon, TheTownsHairdresserOpensAFreshSalonEveryVisitAndTheCloseButtonLeadsBack) {
  save_game({{"tutorial_mode", false}, {"room", "home_zorarerar"}, {"is_dirty", true}}, {},
            {{"hair", 1}, {"hair_color_id", 3}, {"messy_hair", 1}});
  const std::string in = file("in.json"), open = file("open.json"), back = file("back.json"), again = file("again.json");
  e2e::Outcome r = play("at 0 wait-scene home_zorarerar 900\n"
                        "at 20 tap-node hairdresser\n"
                        "at 30 wait-scene scene_hairdresser 900\n"
                        "at 40 report " + in + "\n"
                        // The pet has walked in; the faucet is opened.
                        "at 400 tap 442 193\n"
                        "at 480 tap 333 54\n"
                        "at 500 report " + open + "\n"
                        "at 510 tap-node button_close\n"
                        "at 520 wait-scene home_zorarerar 600\n"
                        "at 560 report " + back + "\n"
                        "at 570 tap-node hairdresser\n"
                        "at 580 wait-scene scene_hairdresser 900\n"
                        "at 600 report " + again + "\n"
                        "at 610 quit\n");
  ASSERT_EQ(r.status, 0) << r.tail();
  const Json first = e2e::read_json(in);
  EXPECT_EQ(first["scene"]["current"], "scene_hairdresser");
  for (const char* n : {"washing_chair", "hairstyle_chair", "hairstyle_screen", "makeup_table", "makeup_chair",
                        "fur_machine", "towel", "broom", "shampoo_1", "hairdryer", "scissors", "hairbrush", "addons_closet", "sprays_closet",
                        "elastics_closet", "blush", "blush_brush", "tissue_box", "perfume", "flowers", "button_close",
                        "coins_display"})
    EXPECT_TRUE(shown(first, n)) << n;
  EXPECT_FALSE(shown(first, "status_button_food")) << "the salon's menu shows no need bars";
  EXPECT_FALSE(shown(first, "button_next")) << "nor room arrows";
  EXPECT_LT(e2e::node(first, "cat").value("x", 1000.f), 40) << "the pet walks in from the left";
  const Json opened = e2e::read_json(open);
  EXPECT_TRUE(shown(opened, "faucet_o")) << "seated in the washing chair, the faucet opens";
  EXPECT_EQ(e2e::read_json(back)["scene"]["current"], "home_zorarerar");
  const Json second = e2e::read_json(again);
  EXPECT_TRUE(shown(second, "faucet_c")) << "a second visit finds the faucet shut";
  EXPECT_FALSE(shown(second, "faucet_o"));
  EXPECT_LT(e2e::node(second, "cat").value("x", 1000.f), 40) << "and the pet walking in again";
  EXPECT_EQ(saved_game()["game"]["is_dirty"], false) << "a pet that arrives in the salon is clean";
}
