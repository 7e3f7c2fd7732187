// The HUD's promotion button as a player uses it again and again: each press
// opens the popup, and each way of closing it (the close button, the back
// key, a tap on the dim background) leaves the room working and the button
// ready for the next press.
#include "tests/e2e/e2e.hpp"
#include "tests/support/crosspromo_server.hpp"

namespace {

using Json = nlohmann::json;

class PromotionButton : public e2e::Case {
 protected:
  test_support::LoopbackServer server;
  void SetUp() override {
    e2e::Case::SetUp();
    const Json promo = {{"event_name", "summer"},
                        {"texts", {{"title", {{"English", "Summer fair"}}}}},
                        {"images", {{"promo_image", {{"image", "promo_image.png"}, {"width", 480}, {"height", 270}}}}}};
    server.route("/promo/summer/promo_data.json", test_support::Answer{200, promo.dump()});
    for (const char* name : {"promo_image.png", "promo_image-hd.png"})
      server.route(std::string("/promo/summer/") + name,
                   test_support::Answer{200, test_support::png_bytes(48, 27), "image/png"});
    save_game({{"tutorial_mode", false}, {"room", "home_kitchen"}});
  }
};

TEST_F(PromotionButton, EveryPressOpensThePopupAndEveryCloseGivesTheRoomBack) {
  // No automatic show (max_shows 0): only the button opens it.
  e2e::AssetsOverride assets(home, {{"network_mode", "http://"},
                                    {"promo_host", server.host()},
                                    {"promo_params",
                                     {{"enabled", true},
                                      {"promo_name", "summer"},
                                      {"end_date", "31.12.2099"},
                                      {"max_shows", 0},
                                      {"ui_button", true}}}});
  auto step = [](int frame, const std::string& what) { return "at " + std::to_string(frame) + " " + what + "\n"; };
  // The HUD offers the button once the data and its image are on the device:
  // the player walks to the living room and back twice meanwhile.
  std::string s = "at 0 wait-scene home_kitchen 900\n";
  for (int i = 0; i < 2; ++i) {
    s += step(20 + 80 * i, "tap-node button_next") + step(21 + 80 * i, "wait-scene home_livingroom 300");
    s += step(60 + 80 * i, "tap-node button_prev") + step(61 + 80 * i, "wait-scene home_kitchen 300");
  }
  s += step(180, "wait-node promo_button 600");
  const char* closes[] = {"tap-node close_button", "key back", "tap-node promo_bg*"};
  int at = 190;
  for (int i = 0; i < 3; ++i) {
    s += step(at, "tap-node promo_button");
    s += step(at + 20, "report " + file("open_" + std::to_string(i) + ".json"));
    s += step(at + 30, closes[i]);
    s += step(at + 50, "report " + file("closed_" + std::to_string(i) + ".json"));
    at += 60;
  }
  s += step(at, "quit");
  e2e::Outcome r = play(s);
  server.stop();
  ASSERT_EQ(r.status, 0) << r.tail();
  for (int i = 0; i < 3; ++i) {
    const Json open = e2e::read_json(file("open_" + std::to_string(i) + ".json"));
    const Json closed = e2e::read_json(file("closed_" + std::to_string(i) + ".json"));
    ASSERT_TRUE(open.is_object() && closed.is_object()) << i;
    EXPECT_TRUE(e2e::node(open, "promo_popup").is_object()) << "press " << i << " opens the popup";
    EXPECT_EQ(e2e::node(open, "title")["text"], "Summer fair") << i;
    EXPECT_TRUE(e2e::node(closed, "promo_popup").is_null()) << closes[i] << " closes it";
    EXPECT_EQ(closed["scene"]["current"], "home_kitchen") << closes[i] << " leaves the room as it was";
    EXPECT_TRUE(e2e::node(closed, "promo_button").is_object()) << i;
  }
  EXPECT_TRUE(e2e::log_lines(r.report, "ERROR").empty()) << r.report["log"].dump();
}

}  // namespace
