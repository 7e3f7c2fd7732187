/*
 * Plays the gift box through its round: it appears for a ready video or the day's free gift, opens
 * on a tap, pays diamonds, then refills or stays empty at the day's limit. A video box opens a
 * dialog, whose captured callback the tests feed with "give_reward" and "exit"; a free box is
 * opened by one tap and emptied by a second. Amounts and limits come from the gift_box_params
 * setting, the day's counts from the gift box data. Frame steps must outlast each animation before
 * the next tap or answer.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "game/core/utils.hpp"
#include "game/home/interface/interface_module.hpp"
#include "game/home/interface/popups.hpp"
#include "game/lib_ads/lib_ads.hpp"
#include "platform/fs/fs.hpp"
#include "tests/game/home/room_fixture.hpp"

namespace hli = home_lib_interface;
namespace scene = platform::scene;

namespace {
// Marks itself as allowing the box, and builds the interface only in the "did" phase.
class BoxRoom : public scene::Scene {
 public:
  BoxRoom() { fields["allow_gift_box"] = true; }
  void show(const std::string& phase, const scene::Json&) override {
    if (phase == "did") hli::new_interface({{"current_scene", name}});
  }
};
}  // namespace

class GiftBoxTest : public RoomTest {
 protected:
  // Belongs to the latest watch-video dialog; the counter beside it shows whether a tap really
  // opened a new one.
  hli::DialogCallback dialog;
  int dialogs = 0;
  inv::RoomPtr room;
  void SetUp() override {
    RoomTest::SetUp();
    lib_ads::reset();
    scene::register_scene("home_bedroom", [] { return std::make_shared<BoxRoom>(); });
    hli::register_dialog("new_watch_video_dialog", [this](const hli::DialogArgs& a) {
      dialog = a.callback;
      ++dialogs;
      return hli::new_stand_in_dialog("watch");
    });
    scene::goto_scene("home_bedroom");
    frame_step(50);
    globals().session["show_video"] = true;
    room = make_room("bedroom");
  }
  void TearDown() override {
    hli::register_dialog("new_watch_video_dialog", nullptr);
    hli::destroy_interface();
    lib_ads::reset();
    RoomTest::TearDown();
  }
  std::shared_ptr<inv::GiftBox> box() { return std::dynamic_pointer_cast<inv::GiftBox>(room->item("gift_box")); }
  // Needs a box in the room. The point lies 20 above the box's origin, turned into content
  // coordinates for tap.
  void tap_box() {
    auto b = box();
    auto c = b->local_to_content(0, -20);
    frame_step(1);
    // Cleared by hand, so the tap does not depend on where the box is in its hop.
    b->hopping = false;
    tap(c.x, c.y);
  }
  double diamonds() { return stats()["diamonds"].get<double>(); }
  // A new data object each time, so the tests see what was stored and not what an older object
  // remembers.
  Json today(const char* key) { return inv::new_gift_box_data().get_today_data(key); }
  // Replaces the whole setting: keys given in an earlier call do not carry over.
  void params(Json p) { settings::set("gift_box_params", std::move(p)); }
};

TEST_F(GiftBoxTest, AVideoGiftCountsOneShowForTwoDiamondsAndTheLimitHoldsTheRefill) {
  params({{"rewarded_amount", 2}, {"rewarded_limit", 3}});
  lib_ads::test_switch::ready_video(true);
  room->check_gift_box(Json::object());
  room->check_gift_box(Json::object());
  ASSERT_TRUE(box()) << "a video is ready";
  EXPECT_EQ(room->layer("box")->num_children(), 1u) << "one box only";
  const double before = diamonds();
  tap_box();
  frame_step(1100);
  ASSERT_EQ(dialogs, 1);
  dialog("error");         // the video starts
  dialog("give_reward");   // watched to the end
  dialog("exit");          // the dialog closes
  auto first = box()->part("give_diamonds_1"), second = box()->part("give_diamonds_2");
  ASSERT_TRUE(first && second);
  // At 100 ms only the first diamond flies; at 200 ms the second, due at 175, has joined it.
  frame_step(100);
  EXPECT_TRUE(first->isVisible);
  EXPECT_FALSE(second->isVisible) << "the second leaves 175 ms after the first";
  frame_step(100);
  EXPECT_TRUE(second->isVisible);
  frame_step(1000);
  EXPECT_EQ(diamonds(), before + 2);
  // One video counts once, however many diamonds it paid.
  EXPECT_EQ(today("rv_shows"), 1);
  EXPECT_EQ(globals().session["shown_videos"], 1);
  EXPECT_FALSE(box()->is_opened) << "a video was ready: refilled";
  // Two more gifts reach the limit of 3; the empty box then stays empty.
  for (int i = 0; i < 2; ++i) {
    tap_box();
    frame_step(1100);
    dialog("give_reward");
    dialog("exit");
    frame_step(1000);
  }
  EXPECT_EQ(today("rv_shows"), 3);
  EXPECT_FALSE(box()->part("full_box_group")->isVisible) << "no refill past the day's limit";
  lib_ads::test_switch::ready_video(true);
  frame_step(50);
  EXPECT_FALSE(box()->part("full_box_group")->isVisible);
  // A limit of 0 (or none) does not limit.
  params({{"rewarded_limit", 0}});
  EXPECT_TRUE(inv::new_gift_box_data().check_max_shows());
  params({{"rewarded_limit", -4}});
  EXPECT_TRUE(inv::new_gift_box_data().check_max_shows());
}

TEST_F(GiftBoxTest, TheFreeGiftAndAClosedDialogWithoutVideo) {
  // The amount is given as text on purpose; it has to count as the number 2.
  params({{"free_gift_enabled", true}, {"free_gift_amount", "2"}});
  room->check_gift_box(Json::object());
  ASSERT_TRUE(box()) << "the day's free gift comes without a video";
  EXPECT_TRUE(box()->free_gift_mode);
  EXPECT_TRUE(box()->part("giftbox_front_free")->isVisible);
  const double before = diamonds();
  tap_box();
  frame_step(1100);
  EXPECT_EQ(dialogs, 0);
  EXPECT_TRUE(box()->is_collectable);
  // The first tap only lifted the lid. This one collects, with no dialog in between.
  tap_box();
  frame_step(900);
  EXPECT_EQ(diamonds(), before + 2);
  EXPECT_TRUE(today("free_collected").is_number());
  EXPECT_EQ(game("free_gift_box_collected_time"), now);
  EXPECT_FALSE(box()->free_gift_mode);
  EXPECT_TRUE(today("rv_shows").is_null()) << "the free gift is no video";
  // The same box refills as a video box; closing its dialog before a video keeps the gift.
  lib_ads::test_switch::ready_video(true);
  frame_step(50);
  EXPECT_TRUE(box()->part("full_box_group")->isVisible);
  // The box is full again before its look changes, so the front is checked a second later.
  frame_step(1000);
  EXPECT_TRUE(box()->part("giftbox_front")->isVisible) << "the video look now";
  tap_box();
  frame_step(1100);
  ASSERT_EQ(dialogs, 1);
  // No "give_reward" came first, so the lid shuts and nothing is paid.
  dialog("exit");
  frame_step(400);
  EXPECT_FALSE(box()->is_opened) << "closed again, the gift still inside";
  EXPECT_EQ(diamonds(), before + 2);
}

// The glow round the lifted diamond grows in from half size and then pulses
// between 1 and 1.1; opening the box again must not start it any smaller.
TEST_F(GiftBoxTest, TheDiamondGlowPulsesBetweenOneAndALittleMoreOnEveryOpening) {
  lib_ads::test_switch::ready_video(true);
  room->check_gift_box(Json::object());
  ASSERT_TRUE(box());
  auto glow = box()->part("diamond_glow");
  ASSERT_TRUE(glow);
  for (int opening = 1; opening <= 3; ++opening) {
    tap_box();
    frame_step(1100);  // the lid is up and the diamond lifted
    ASSERT_EQ(dialogs, opening);
    // Start values outside the expected range, so the first sample replaces both.
    float lo = 9, hi = 0;
    // 40 steps of 50 ms watch two seconds of the pulse.
    for (int i = 0; i < 40; ++i) {
      frame_step(50);
      lo = std::min(lo, glow->xScale);
      hi = std::max(hi, glow->xScale);
    }
    EXPECT_GE(lo, 0.99f) << "opening " << opening << ": the pulse sinks only to full size";
    EXPECT_LE(hi, 1.11f) << "opening " << opening;
    // A glow standing still at 1 would pass both bounds above, so the spread is checked as well.
    EXPECT_GT(hi - lo, 0.05f) << "opening " << opening << ": it pulses";
    dialog("exit");  // closed before any video: the box shuts with the gift inside
    frame_step(400);
    ASSERT_FALSE(box()->is_opened);
  }
}

TEST_F(GiftBoxTest, DiamondsInFlightArePaidWhenTheRoomGoes) {
  params({{"free_gift_enabled", true}, {"free_gift_amount", 3}});
  room->check_gift_box(Json::object());
  const double before = diamonds();
  tap_box();
  frame_step(1100);
  tap_box();
  // At a spacing of 175 ms the third diamond would leave only after 350, so the box goes with part
  // of the gift not yet landed.
  frame_step(200);  // the first has landed or nearly so
  room->destroy_item("gift_box");
  EXPECT_EQ(diamonds(), before + 3) << "a gift recorded as given is paid in full";
}

TEST_F(GiftBoxTest, BadRecordsAndSettingsFallBack) {
  platform::fs::write_file("gift_box_data.json", platform::fs::Folder::Documents, "{\"17000");
  auto d = inv::new_gift_box_data();
  EXPECT_TRUE(d.load_data().empty()) << "a truncated file gives an empty record";
  // Text where a number belongs counts as 0, so one more show gives 1, with a line in the log.
  d.set_today_data("rv_shows", "lots");
  d.inc_video_shows();
  EXPECT_EQ(d.get_today_data("rv_shows"), 1);
  EXPECT_TRUE(platform::log::contains("rv_shows is not a number"));
  struct Amount {
    Json value;
    int expected;
  };
  // Numbers in text are read and 2.5 rounds to 3, while words, negative numbers and 0 fall back to
  // 1.
  for (const Amount& a : {Amount{"3", 3}, Amount{2.5, 3}, Amount{"many", 1}, Amount{-2, 1}, Amount{0, 1}}) {
    params({{"rewarded_amount", a.value}});
    auto b = inv::new_gift_box({});
    EXPECT_EQ(b->get_reward_amount(), a.expected) << a.value;
    b->destroy();
  }
  // Only a real true switches the daily free gift on; other values must not throw.
  for (const Json& on : {Json(1), Json("true"), Json::object()}) {
    params({{"free_gift_enabled", on}});
    EXPECT_FALSE(inv::new_gift_box_data().can_show_free_gift()) << on;
  }
  // Debug builds start a new day every ten minutes.
  settings::set("debug", true);
  inv::reset_for_tests();
  // Midnight plus 12:07. Two minutes later, 12:09, is in the same ten minutes; four minutes later,
  // 12:11, is in the next.
  const long long t = now - now % 86400 + 12 * 3600 + 7 * 60;
  EXPECT_EQ(d.get_today_idx(t), d.get_today_idx(t + 2 * 60));
  EXPECT_NE(d.get_today_idx(t), d.get_today_idx(t + 4 * 60));
  // A destroyed box ignores a late dialog answer.
  auto b = inv::new_gift_box({});
  std::weak_ptr<inv::GiftBox> weak = b;
  b->destroy();
  b.reset();
  // The caller's last pointer is gone by now, so the callback has to check the weak one before
  // using the box.
  inv::GiftBox::dialog_callback(weak, "exit");
  EXPECT_TRUE(platform::log::contains("new_gift_box bad object"));
}
