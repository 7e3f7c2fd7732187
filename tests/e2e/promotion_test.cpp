// The remote promotion as a store build with a promotion running meets it:
// the game fetches the promotion's data and image from the promotion server
// (a local one here), writes its device record, and the next room the player
// enters shows the popup once; closing it and walking the rooms never brings
// it back, because the one automatic show of this promotion is spent.
#include <fstream>

#include "tests/e2e/e2e.hpp"
#include "tests/support/crosspromo_server.hpp"

namespace {

using Json = nlohmann::json;

class Promotion : public e2e::Case {
 protected:
  test_support::LoopbackServer server;
  static constexpr int kRounds = 24;

  Json promo() {
    return {{"event_name", "spring"},
            {"texts",
             {{"title", {{"English", "Spring party"}}},
              {"event_info", {{"English", "Come and play in the garden"}}},
              {"event_ends", {{"English", "Until %s"}}}}},
            {"images", {{"promo_image", {{"image", "promo_image.png"}, {"width", 480}, {"height", 270}}}}}};
  }
  void SetUp() override {
    e2e::Case::SetUp();
    server.route("/promo/spring/promo_data.json", test_support::Answer{200, promo().dump()});
    // The server keeps each image under its plain and its "-hd" name.
    for (const char* name : {"promo_image.png", "promo_image-hd.png"})
      server.route(std::string("/promo/spring/") + name,
                   test_support::Answer{200, test_support::png_bytes(48, 27), "image/png"});
    save_game({{"tutorial_mode", false}, {"room", "home_kitchen"}});
  }
  // The popup shows at the first room built once the download is in, so the
  // script walks between the kitchen and the living room; before each walk a
  // popup that is open is closed by a tap on its dim background (the touch
  // steps are skipped while none is shown).
  std::string walk() {
    // The first room may already show it when the download was quick; the
    // HUD opens it a quarter of a second after the room.
    std::string s = "at 0 wait-scene home_kitchen 900\nat 29 report " + file("start.json") + "\n";
    int at = 30;
    for (int i = 0; i < kRounds; ++i) {
      const bool to_living = i % 2 == 0;
      // Closed again just before the walk, so a popup that the download opened meanwhile is not what the walk taps.
      for (int close : {at, at + 8}) {
        s += "at " + std::to_string(close) + " touch began node promo_bg*\n";
        s += "at " + std::to_string(close + 1) + " touch ended node promo_bg*\n";
      }
      s += "at " + std::to_string(at + 10) + " tap-node " + (to_living ? "button_next" : "button_prev") + "\n";
      s += "at " + std::to_string(at + 11) + " wait-scene " + (to_living ? "home_livingroom" : "home_kitchen") + " 300\n";
      s += "at " + std::to_string(at + 40) + " report " + file("round_" + std::to_string(i) + ".json") + "\n";
      at += 50;
    }
    return s + "at " + std::to_string(at) + " quit\n";
  }
};

TEST_F(Promotion, ThePopupFromThePromotionServerShowsOnceInARoomAndNotAgain) {
  e2e::AssetsOverride assets(home, {{"network_mode", "http://"},
                                    {"promo_host", server.host()},
                                    {"promo_params",
                                     {{"enabled", true},
                                      {"promo_name", "spring"},
                                      {"promo_version", 4},
                                      {"end_date", "31.12.2099"},
                                      {"max_shows", 1}}}});
  e2e::Outcome r = play(walk());
  server.stop();
  ASSERT_EQ(r.status, 0) << r.tail();

  const auto lines = server.requests();
  ASSERT_EQ(lines.size(), 2u) << "one data file and one image";
  // A first download of version 4 is a fresh one: both carry "?ts=".
  EXPECT_EQ(lines[0].rfind("GET /promo/spring/promo_data.json?ts=", 0), 0u) << lines[0];
  EXPECT_EQ(lines[1].rfind("GET /promo/spring/promo_image", 0), 0u) << lines[1];
  EXPECT_NE(lines[1].find(".png?ts="), std::string::npos) << "only the variant of this screen" << lines[1];
  for (const auto& line : lines) EXPECT_EQ(line.substr(line.size() - 9), " HTTP/1.1") << line;

  std::vector<std::string> shown;  // the reports that show the popup
  int first = -1;                  // the round that showed it (-1: the first room)
  if (!e2e::node(e2e::read_json(file("start.json")), "promo_popup").is_null()) shown.push_back(file("start.json"));
  for (int i = 0; i < kRounds; ++i) {
    const std::string name = file("round_" + std::to_string(i) + ".json");
    const Json report = e2e::read_json(name);
    ASSERT_TRUE(report.is_object()) << i;
    EXPECT_EQ(report["scene"]["current"], i % 2 == 0 ? "home_livingroom" : "home_kitchen") << i;
    if (e2e::node(report, "promo_popup").is_null()) continue;
    shown.push_back(name);
    if (first < 0 && shown.size() == 1) first = i;
  }
  ASSERT_EQ(shown.size(), 1u) << "exactly one room shows the popup";
  const Json with_popup = e2e::read_json(shown[0]);
  EXPECT_TRUE(e2e::node(with_popup, "promo_image").is_object());
  EXPECT_TRUE(e2e::node(with_popup, "close_button").is_object());
  EXPECT_EQ(e2e::node(with_popup, "event_ends")["text"], "Until 12/31/2099");
  EXPECT_EQ(e2e::node(with_popup, "title")["text"], "Spring party");
  EXPECT_LT(first + 2, kRounds) << "the room is left and entered again after the popup";
  EXPECT_TRUE(e2e::node(r.report, "promo_popup").is_null());

  // The device record: the downloaded version and the one automatic show.
  const Json record = e2e::read_json(file("documents/promo/lib_promo_data_spring.json"));
  ASSERT_TRUE(record.is_object()) << "the device record is written";
  EXPECT_EQ(record["version"], 4);
  EXPECT_EQ(record["cnt"], 1);
  const bool hd = lines[1].find("-hd.png") != std::string::npos;
  std::ifstream image(file(std::string("caches/promo/spring/promo_image") + (hd ? "-hd" : "") + ".png"), std::ios::binary);
  EXPECT_TRUE(image.good()) << "the image is kept in the caches folder";
}

}  // namespace
