// The clothes shop as a player reaches it: from the bedroom's wardrobe, a
// hat bought with coins and worn, one refused when too poor, a level-locked
// one paid with diamonds, and the pet in the room wearing what was bought.
#include "tests/e2e/e2e.hpp"

// Plays one scripted visit to the clothes shop and then checks the JSON reports that the script
// wrote on the way. The whole run is over before the first check, so every report file is a
// snapshot of its own moment: the shop opened, a hat bought, a hat refused, a locked hat opened,
// the shop closed. The fixture's helpers read the purse and the worn look out of such a report,
// while ownership comes from the saved stats file.
class WardrobeE2e : public e2e::Case {
 protected:
  // Gives null for a missing file, table or category, so the caller can tell "nothing saved" from
  // an empty category. The result is a copy, because the file's JSON is local to this call.
  e2e::Json owned(const std::string& category) {
    const e2e::Json o = e2e::read_json(file("documents/lib_stats_owned.json"));
    if (!o.is_object() || !o.contains("wardrobe") || !o["wardrobe"].is_object()) return nullptr;
    const e2e::Json& w = o["wardrobe"];
    return w.contains(category) ? w[category] : e2e::Json();
  }
  // A currency missing from the report reads as -1, which cannot pass for an empty purse of 0.
  double purse(const e2e::Json& report, const char* currency) { return report["record"]["stats"].value(currency, -1.0); }
  e2e::Json look(const e2e::Json& report, const char* key) { return report["record"]["character"].value(key, e2e::Json()); }
};

TEST_F(WardrobeE2e, FromTheBedroomsWardrobeAHatIsBoughtWornRefusedAndUnlocked) {
  // The purse is cut to fit the steps below: 60 coins pay for hat 3 exactly, and 10 of the 20
  // diamonds open hat 7, which level 3 does not reach.
  save_game({{"tutorial_mode", false}, {"room", "home_bedroom"}}, {{"coins", 60}, {"diamonds", 20}, {"level", 3}},
            {{"hat", 0}, {"clothes", 0}});
  const std::string shop = file("shop.json"), bought = file("bought.json"), poor = file("poor.json"),
                    locked = file("locked.json"), closed = file("closed.json");
  // The arrow moves the slots on by three hats, so the first slot holds hat 4 after one tap and
  // hat 7 after two.
  e2e::Outcome r = play("at 0 wait-scene home_bedroom 900\n"
                        "at 30 tap-node wardrobe\n"
                        "at 90 tap-node button_shop_clothes\n"
                        "at 100 wait-scene shop_wardrobe 300\n"
                        "at 160 report " + shop + "\n"
                        "at 170 tap-node button_hats\n"
                        // Hats 1, 2 and 3 stand in the slots; the third costs the 60 coins at level 3.
                        "at 200 tap-node body_group_3\n"
                        "at 240 tap-node price_button\n"
                        "at 280 report " + bought + "\n"
                        // Hat 4 costs 70 of the 0 coins left.
                        "at 290 tap-node arrow_right\n"
                        "at 320 tap-node body_group_1\n"
                        "at 360 tap-node price_button\n"
                        "at 400 report " + poor + "\n"
                        "at 410 key back\n"
                        // Hat 7 waits for level 4: 10 diamonds open it.
                        "at 450 tap-node arrow_right\n"
                        "at 480 tap-node body_group_1\n"
                        "at 520 tap-node price_button\n"
                        "at 580 tap-node price_tag\n"
                        "at 640 report " + locked + "\n"
                        "at 650 tap-node button_close\n"
                        "at 720 report " + closed + "\n"
                        "at 730 quit\n");
  // The report files mean something only after a run that ended normally, so a failed run stops
  // here with the tail of its output.
  ASSERT_EQ(r.status, 0) << r.tail();
  const e2e::Json s = e2e::read_json(shop);
  EXPECT_EQ(s["scene"]["overlay"], "shop_wardrobe");
  for (const char* n : {"cat", "body_group_1", "body_group_2", "body_group_3", "button_sets", "arrow_left", "arrow_right"})
    EXPECT_TRUE(e2e::node(s, n).is_object()) << n;

  const e2e::Json b = e2e::read_json(bought);
  EXPECT_EQ(purse(b, "coins"), 0);
  EXPECT_EQ(look(b, "hat"), 3);
  const e2e::Json p = e2e::read_json(poor);
  EXPECT_FALSE(e2e::node(p, "buy_more_dialog").is_null());
  EXPECT_EQ(purse(p, "coins"), 0);
  EXPECT_EQ(look(p, "hat"), 3);
  const e2e::Json l = e2e::read_json(locked);
  EXPECT_EQ(purse(l, "diamonds"), 10);
  EXPECT_EQ(look(l, "hat"), 7);
  // The owned hats are keyed by their number as text.
  const e2e::Json hats = owned("hats");
  ASSERT_TRUE(hats.is_object()) << hats.dump();
  EXPECT_TRUE(hats.contains("3"));
  EXPECT_TRUE(hats.contains("7"));
  EXPECT_FALSE(hats.contains("4")) << "refused for too few coins";

  const e2e::Json c = e2e::read_json(closed);
  EXPECT_EQ(c["scene"]["overlay"], "");
  // The quotes are part of the search, so a longer name such as hats_70 would not match.
  const std::string skins = c["pet"]["skins"].dump();
  EXPECT_NE(skins.find("\"hats_7\""), std::string::npos) << skins;
  EXPECT_TRUE(e2e::log_lines(r.report, "ERROR").empty());
}
