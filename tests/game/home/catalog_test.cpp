/*
 * Checks the furniture catalog table: the rows, ids and packs the game relies on, the pictures the
 * rows name, and what lookups and room objects do when data is missing or malformed. Catalog lists
 * are indexed from 0 while variant ids start at 1, so row 8 is id 9. The loaded table is cached
 * between calls, so a test that changes the price setting or the resource root calls
 * reset_for_tests() before reading again.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>

#include "tests/game/home/room_fixture.hpp"

namespace def = home_lib_inventory_def;

using CatalogTest = RoomTest;

TEST_F(CatalogTest, BathroomFloorRowsAndTheChristmasFactor) {
  struct Case {
    Json setting;
    double silver, gold;
  };
  // A missing, non-numeric or negative setting counts as a factor of 1; a numeric string works
  // like the number, so "2" and 2 both turn 250 into 500.
  for (const Case& c : {Case{nullptr, 250, 500}, Case{"2", 500, 1000}, Case{"abc", 250, 500}, Case{-3, 250, 500},
                        Case{2, 500, 1000}}) {
    if (c.setting.is_null()) globals().mirtal_settings.erase("christmas_price_factor");
    else settings::set("christmas_price_factor", c.setting);
    def::reset_for_tests();
    const Json& floors = def::catalog("bathroom_floor");
    ASSERT_EQ(floors.size(), 10u);
    EXPECT_EQ(floors[8]["price"].get<double>(), c.silver) << c.setting;
    EXPECT_EQ(floors[9]["price"].get<double>(), c.gold) << c.setting;
    EXPECT_EQ(floors[7]["price"].get<double>(), 5000) << "ordinary rows keep their price";
  }
  const Json& f = def::catalog("bathroom_floor");
  EXPECT_EQ(f[0]["name"], "Lavender Violet\nFloor");
  EXPECT_EQ(f[0]["floor"], "images/home/home_floor/bth_gr1.png");
  EXPECT_EQ(f[5]["tiles"], "images/home/home_floor/bth_romb6.png");
  EXPECT_EQ(f[2]["locked"], 14);
  EXPECT_EQ(f[8]["locked"], -1);
  EXPECT_EQ(f[9]["pack"], "christmas");
  EXPECT_EQ(f[4]["name_array"], "bath_floor");
  EXPECT_EQ(f[4]["name_index"], 5);
}

TEST_F(CatalogTest, TheIdsTheGameNamesExist) {
  // Tells an id that does not exist ("missing") from one that exists without a pack (an empty
  // string).
  auto pack = [](const char* cat, int id) {
    const Json* v = def::variant(cat, id);
    return v ? v->value("pack", "") : std::string("missing");
  };
  for (const char* c : {"bathroom_floor", "bathroom_wall", "kitchen_floor", "kitchen_wall", "livingroom_floor",
                        "livingroom_wall", "bedroom_floor", "bedroom_wall"})
    EXPECT_EQ(pack(c, 9), "christmas") << c;
  EXPECT_EQ(pack("kitchen_tiles", 12), "christmas");
  for (int id : {15, 16, 17}) EXPECT_EQ(pack("carpet", id), "christmas");
  EXPECT_EQ(pack("livingroom_bookshelf", 11), "christmas");
  EXPECT_EQ(def::variant("livingroom_bookshelf", 11)->value("kind", ""), "xmas_tree");
  for (int id : {26, 28}) EXPECT_EQ(pack("curtain", id), "christmas");
  for (int id : {12, 13}) EXPECT_EQ(pack("painting", id), "christmas");
  EXPECT_EQ(pack("livingroom_pillow", 12), "christmas");
  EXPECT_EQ(pack("bedroom_blanket", 17), "christmas");
  EXPECT_EQ(pack("kitchen_table", 17), "birthday");
  EXPECT_TRUE(def::variant("painting", 11)->value("is_selfie", false));
  EXPECT_NE(def::variant("spa_reception_furniture", 8), nullptr);
  EXPECT_NE(def::variant("curtain", 6), nullptr);
  EXPECT_EQ(def::catalog("spiderweb").size(), 4u);
  EXPECT_EQ(def::catalog("window_outside").size(), 2u);
  // Every catalog that is sold has a free first variant, which slots show by default.
  for (auto& [name, list] : def::table().items())
    if (list[0].contains("price")) { EXPECT_EQ(list[0]["locked"], 0) << name; }
}

// What a variant draws: the bytes of every picture it names, hashed (the
// pictures are written by one writer, so equal pixels make equal files) and
// every colour it lays over them; its name, price and lock are left out.
namespace {
// Reduces a variant to what reaches the screen by walking its JSON recursively: the keys in
// kNotDrawn are dropped at any depth, a .png path becomes a hash of the file's bytes, and other
// values such as colours pass through. The remaining keys are kept, so the same picture under two
// different keys still counts as a difference.
Json picture_of(const Json& v, const std::filesystem::path& assets) {
  static const std::set<std::string> kNotDrawn = {"name", "name_array", "name_index", "sort_index", "locked", "price",
                                                  "currency", "is_outside", "exclude_rooms", "season", "pack"};
  if (v.is_object()) {
    Json out = Json::object();
    for (auto& [k, x] : v.items())
      if (!kNotDrawn.count(k)) out[k] = picture_of(x, assets);
    return out;
  }
  if (v.is_array()) {
    Json out = Json::array();
    for (const Json& x : v) out.push_back(picture_of(x, assets));
    return out;
  }
  const std::string s = v.is_string() ? v.get<std::string>() : "";
  if (s.size() > 4 && s.compare(s.size() - 4, 4, ".png") == 0) {
    std::ifstream f(assets / s, std::ios::binary);
    if (!f) return "missing " + s;
    // std::hash need not give the same value in another run of the program, which is enough here
    // because the hashes are compared within one run.
    return std::to_string(std::hash<std::string>{}(std::string(std::istreambuf_iterator<char>(f), {})));
  }
  return v;
}
}  // namespace

// A player who buys another variant sees another picture: within every
// catalog that sells variants, no two draw the same.
TEST_F(CatalogTest, EveryVariantOnSaleDrawsAPictureOfItsOwn) {
  const auto assets = platform::fs::root(platform::fs::Folder::Resource);
  for (auto& [name, list] : def::table().items()) {
    // The checks run left to right, so list[0] is touched only on a non-empty list; a list whose
    // first row has no price is not on sale.
    if (!list.is_array() || list.empty() || !list[0].is_object() || !list[0].contains("price")) continue;
    std::map<std::string, int> seen;
    for (std::size_t i = 0; i < list.size(); ++i) {
      const std::string drawn = picture_of(list[i], assets).dump();
      EXPECT_EQ(drawn.find("missing "), std::string::npos) << name << " variant " << i + 1 << " names a missing picture";
      // emplace keeps the earlier entry on a duplicate, so at->second is the id of the first
      // variant with this drawing.
      const auto [at, fresh] = seen.emplace(drawn, static_cast<int>(i) + 1);
      EXPECT_TRUE(fresh) << name << ": variants " << at->second << " and " << i + 1 << " draw the same picture";
    }
  }
}

TEST_F(CatalogTest, BadIdsAndMissingCatalogs) {
  // Text, zero, past the end, negative, fractional and null ids give nullptr instead of a nearby
  // row.
  for (const Json& id : {Json("x"), Json(0), Json(999), Json(-1), Json(1.5), Json(nullptr)})
    EXPECT_EQ(def::variant("bathroom_floor", id), nullptr) << id;
  EXPECT_NE(def::variant("bathroom_floor", 1), nullptr);
  EXPECT_TRUE(def::catalog("no_such_catalog").empty());
  EXPECT_TRUE(platform::log::contains("no catalog no_such_catalog"));
}

TEST_F(CatalogTest, PackFurnitureFeedsTheSeasonalPacks) {
  Json items = def::pack_furniture("christmas");
  auto has = [&](const char* room, const char* slot, int id) {
    for (auto& it : items)
      if (it["room"] == room && it["slot"] == slot && it["id"] == id) return true;
    return false;
  };
  // Items are named by room and slot, not by catalog: bathroom_floor id 9 appears as room
  // bathroom, slot floor, and curtain 28 appears in art_room as curtain_left.
  EXPECT_TRUE(has("bathroom", "floor", 9));
  EXPECT_TRUE(has("bathroom", "floor", 10));
  EXPECT_TRUE(has("kitchen", "tiles", 12));
  EXPECT_TRUE(has("livingroom", "bookshelf", 11));
  EXPECT_TRUE(has("bedroom", "blanket", 17));
  EXPECT_TRUE(has("art_room", "curtain_left", 28));
  EXPECT_FALSE(has("kitchen", "table", 17));
  EXPECT_EQ(def::pack_furniture("birthday"), Json::parse(R"([{"room":"kitchen","slot":"table","id":17}])"));
}

TEST_F(CatalogTest, ObjectsWhoseCatalogIsMissingFromTheFileBuildEmpty) {
  auto dir = temp_home->path() / "res";
  std::filesystem::create_directories(dir / "data");
  {
    // The inner block closes the stream at its end, so the text is written out before the table
    // reads it.
    std::ofstream f(dir / "data/home_lib_inventory_def.json");
    f << R"({"bathroom_floor": [{"floor": "a.png"}], "trash": "not a list"})";
  }
  const auto old = platform::fs::root(platform::fs::Folder::Resource);
  platform::fs::set_root(platform::fs::Folder::Resource, dir);
  def::reset_for_tests();
  // Loads the table while the root still points at the temporary folder; the cached rows outlast
  // the switch back, and the objects below are built against them.
  def::table();
  platform::fs::set_root(platform::fs::Folder::Resource, old);
  auto w = inv::new_window({});
  EXPECT_FALSE(w->item_of("frame"));
  EXPECT_TRUE(platform::log::contains("no catalog window"));
  auto t = inv::new_trash({});
  // The trash entry is present but is a string, so it yields no image, just as an absent catalog
  // would.
  EXPECT_FALSE(t->items->count("image"));
  inv::FurnitureParams fp;
  fp.def_name = "kitchen_oven";
  auto f = inv::new_furniture(fp);
  EXPECT_TRUE(f->items->empty());
  auto r = make_room("kitchen");
  r->load_trash();
  EXPECT_FALSE(r->add_trash()) << "no pictures: nothing to throw";
  for (auto& o : std::vector<std::shared_ptr<lib_object::DisplayObject>>{w, t, f}) o->destroy();
  // A file that is not JSON leaves an empty table.
  {
    std::ofstream f2(dir / "data/home_lib_inventory_def.json");
    f2 << "{\"bathroom_floor\": [";
  }
  platform::fs::set_root(platform::fs::Folder::Resource, dir);
  def::reset_for_tests();
  EXPECT_TRUE(def::table().empty());
  platform::fs::set_root(platform::fs::Folder::Resource, old);
  EXPECT_TRUE(platform::log::contains("is not a JSON table"));
  // Drops the empty table so that the next user loads the real file again.
  def::reset_for_tests();
}
