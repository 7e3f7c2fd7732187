// Small helpers of the utility table, Base64 and the image suffixes.
#include <fstream>
#include <set>

#include "core_fixture.hpp"
#include "game/core/config.hpp"
#include "game/core/utils.hpp"
#include "platform/display/stage.hpp"
#include "platform/text/codec.hpp"

TEST(Helpers, DirectionAndSign) {
  // Zero counts as the positive direction, so callers get 1 or -1 here and not 0.
  EXPECT_EQ(utils::get_direction(0), 1);
  EXPECT_EQ(utils::get_direction(-0.5), -1);
  EXPECT_EQ(utils::get_direction(3), 1);
  std::set<int> signs;
  // With even odds, 200 draws miss one of the signs with a chance of about 1 in 2^199, so the test
  // does not fail by bad luck. The set also shows that 0 is never among the draws.
  for (int i = 0; i < 200; ++i) signs.insert(utils::random_sign());
  EXPECT_EQ(signs, (std::set<int>{-1, 1}));
}

TEST_F(CoreTest, DifferentRandom) {
  std::set<int> seen;
  // With three arguments the first two are the bounds, both included, and the third is the value
  // to avoid.
  for (int i = 0; i < 300; ++i) seen.insert(utils::different_random(1, 3, 2));
  EXPECT_EQ(seen, (std::set<int>{1, 3}));
  seen.clear();
  // With two arguments the range starts at 1 and the second is the value to avoid: 1 to 5 without
  // 3.
  for (int i = 0; i < 400; ++i) seen.insert(utils::different_random(5, 3));
  EXPECT_EQ(seen, (std::set<int>{1, 2, 4, 5}));
  for (int i = 0; i < 50; ++i) EXPECT_EQ(utils::different_random(1), 1);
  // No other value in the range: returns at once instead of drawing for ever.
  EXPECT_EQ(utils::different_random(1, 1), 1);
  EXPECT_EQ(utils::different_random(4, 4, 4), 4);
  // The bounds are the wrong way round, so nothing can be drawn and the value to avoid comes back,
  // here 9.
  EXPECT_EQ(utils::different_random(5, 2, 9), 9);
  EXPECT_TRUE(platform::log::contains("different_random"));
}

TEST_F(CoreTest, ShuffleKeepsEveryEntryOnce) {
  Json list = Json::array();
  for (int i = 1; i <= 20; ++i) list.push_back(i);
  Json original = list;
  // A shuffle may by chance leave the order as it was, so it is enough that one of the five rounds
  // differs from the start. The multisets compare the contents without regard to order.
  bool moved = false;
  for (int round = 0; round < 5; ++round) {
    Json& same = utils::shuffle_array(list);
    // The same object comes back: the list is shuffled in place, not copied.
    EXPECT_EQ(&same, &list);
    std::multiset<int> a, b;
    for (auto& v : list) a.insert(v.get<int>());
    for (auto& v : original) b.insert(v.get<int>());
    EXPECT_EQ(a, b);
    moved = moved || list != original;
  }
  EXPECT_TRUE(moved);
  Json one = {7}, none = Json::array();
  EXPECT_EQ(utils::shuffle_array(one), Json({7}));
  EXPECT_EQ(utils::shuffle_array(none), Json::array());
}

TEST(Helpers, InArrayFormatTimeRgbLerp) {
  EXPECT_TRUE(utils::in_array("b", {"a", "b"}));
  // Numbers are compared by value, so the integer 2 matches 2.0. A null is not found even in a
  // list that holds one, and a second argument that is no list gives false.
  EXPECT_TRUE(utils::in_array(2, {1, 2.0}));
  EXPECT_FALSE(utils::in_array("c", {"a", "b"}));
  EXPECT_FALSE(utils::in_array(nullptr, {nullptr}));
  EXPECT_FALSE(utils::in_array("a", "a"));
  // 3725 s is 1 * 3600 + 2 * 60 + 5. Hours are neither padded nor turned into days, so 360000 s
  // shows as 100 hours.
  EXPECT_EQ(utils::formatTime(3725), "1:02:05");
  EXPECT_EQ(utils::formatTime(59), "0:00:59");
  EXPECT_EQ(utils::formatTime(0), "0:00:00");
  EXPECT_EQ(utils::formatTime(360000), "100:00:00");
  // Channels are divided by 255: 51 gives 0.2, and an alpha of 127.5 gives 0.5. A missing alpha
  // means opaque, and a null colour gives opaque white.
  auto c = utils::rgb2unit({255, 0, 51});
  EXPECT_EQ(c, (std::array<double, 4>{1, 0, 0.2, 1}));
  EXPECT_EQ(utils::rgb2unit_list({255, 0, 51}), Json({1.0, 0.0, 0.2, 1.0}));
  EXPECT_EQ(utils::rgb2unit(nullptr), (std::array<double, 4>{1, 1, 1, 1}));
  EXPECT_EQ(utils::rgb2unit({0, 0, 0, 127.5}), (std::array<double, 4>{0, 0, 0, 0.5}));
  EXPECT_EQ(utils::lerp(2, 4, 0.25), 2.5);
  EXPECT_TRUE(utils::testNetworkConnection());
}

TEST_F(CoreTest, TimezoneAcrossDaylightSaving) {
  setenv("TZ", "Europe/Berlin", 1);
  tzset();
  struct Case {
    std::int64_t at;
    long offset;
  } cases[] = {
      {1711846799, 3600},  // 2024-03-31 00:59:59 UTC, just before the change
      {1711846800, 7200},  // 01:00:00 UTC, summer time begins
      {1720000000, 7200},  // July
      {1729990799, 7200},  // 2024-10-27 00:59:59 UTC
      {1729990800, 3600},  // winter time again
  };
  for (const auto& c : cases) {
    // The offset belongs to the moment in now, not to the day the test runs. The cases lie one
    // second before and exactly at both changes, so an offset kept from an earlier call would
    // fail.
    now = c.at;
    EXPECT_EQ(utils::get_timezone(), c.offset) << c.at;
  }
  setenv("TZ", "UTC", 1);
  tzset();
  EXPECT_EQ(utils::get_timezone(), 0);
}

TEST_F(CoreTest, SfxSuffixAndModules) {
  // The files that ship are ".ogg" whatever the target, also in the simulator.
  EXPECT_EQ(utils::get_sfx_suffix(), ".ogg");
  settings::set("targetPlatform", "itunes");
  EXPECT_EQ(utils::get_sfx_suffix(), ".ogg");
  globals().is_simulator = [] { return true; };
  EXPECT_EQ(utils::get_sfx_suffix(), ".ogg");
  EXPECT_TRUE(utils::isModuleAvailable("core.constants"));
  EXPECT_FALSE(utils::isModuleAvailable("_import.no_such_module"));
  EXPECT_FALSE(utils::isModuleAvailable(""));
}

TEST(Base64, SlicesJoinToTheOneStepCoding) {
  std::string input;
  // 385 bytes are 128 groups of three and one byte over, so 129 groups of four characters, 516 in
  // all. The last group ends in two '=' from index 514. Padding any earlier would mean that a
  // slice was cut at a length not divisible by three. The factor 37 is odd, so all 256 byte values
  // occur.
  for (int i = 0; i < 385; ++i) input += static_cast<char>((i * 37 + 11) & 0xFF);
  std::string encoded = utils::base64_encode(input);
  EXPECT_EQ(encoded, platform::text::base64_encode(input));
  EXPECT_EQ(encoded.size(), 516u);
  EXPECT_EQ(encoded.find('='), 514u);  // padding only in the last group
  EXPECT_EQ(utils::base64_decode(encoded), input);
  EXPECT_EQ(utils::base64_encode(""), "");
  EXPECT_EQ(utils::base64_decode(""), "");
  EXPECT_EQ(utils::base64_decode("Zm9v"), "foo");
  // A character outside the alphabet makes the whole result empty, not a partly decoded text.
  EXPECT_EQ(utils::base64_decode("not*base64"), "");
}

TEST_F(CoreTest, ImageSuffixes) {
  auto table = config::image_suffixes();
  // The threshold belongs to the larger images: 1.75 already takes "-hd".
  EXPECT_EQ(config::suffix_for_scale(table, 1.74), "");
  EXPECT_EQ(config::suffix_for_scale(table, 1.75), "-hd");
  globals().is_simulator = [] { return true; };
  EXPECT_EQ(config::suffix_for_scale(config::image_suffixes(), 1.0), "");  // no xhd_on.txt: release table
  char tmpl[] = "/tmp/pomsi-res-XXXXXX";
  std::filesystem::path res = mkdtemp(tmpl);
  // The temporary stream closes at the end of this statement, so the file exists before
  // image_suffixes() is asked again. Its presence in the resource root, together with the
  // simulator, selects the other table.
  std::ofstream(res / "xhd_on.txt") << "";
  platform::fs::set_root(platform::fs::Folder::Resource, res);
  EXPECT_EQ(config::suffix_for_scale(config::image_suffixes(), 1.0), "-xhd");
  EXPECT_EQ(config::suffix_for_scale(config::image_suffixes(), 0.015), "-hd");
  // The stage picks its files by the same table.
  config::apply_image_suffixes();
  EXPECT_STREQ(platform::display::stage().metrics().image_suffix(), "-xhd");
  // The stage is shared by the whole process and would keep the "-xhd" table for later tests.
  platform::display::stage().reset();
  platform::fs::set_root(platform::fs::Folder::Resource, {});
  std::filesystem::remove_all(res);
  EXPECT_EQ(std::string(dirs_def::block_blast), "images/minigames/minigame_block_blast/");
}
