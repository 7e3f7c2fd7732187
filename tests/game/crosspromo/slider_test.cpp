// The creatives slider: where it opens, how the pages follow arrows, swipes
// and drags around the ring, what each page's button does through the
// question for parents, and how it closes.
#include "tests/game/crosspromo/crosspromo_fixture.hpp"

#include "game/lib_ads/lib_ads_extras.hpp"
#include "game/promotions/lib_crosspromo_icon_slider.hpp"
#include "platform/input/touch.hpp"
#include "platform/native/native.hpp"

namespace {

using namespace crosspromo_test;

// Plays the creatives slider with taps, raw touches and key events, and judges it by page
// positions, dots, view requests at the loopback server and recorded plugin calls. open() supplies
// the creatives, builds the slider and waits out the fade-in; cases about the fade-in or an empty
// list build it themselves. drag() stamps its own touch times, so a gesture's speed does not
// depend on frames. The system's page opener is replaced for the length of a case, so store pages
// land in `opened`.
class Slider : public CrosspromoCase {
 protected:
  std::vector<std::string> opened;  // pages handed to the system
  void SetUp() override {
    CrosspromoCase::SetUp();
    // Returning true reports the page as opened. The lambda holds `this`, so it must not outlive
    // the fixture.
    platform::native::set_url_opener([this](const std::string& url) {
      opened.push_back(url);
      return true;
    });
  }
  void TearDown() override {
    // Removed first, since the opener writes into a member of this fixture.
    platform::native::set_url_opener({});
    CrosspromoCase::TearDown();
  }
  // Three creatives ready, and the slider open at `sku` and faded in.
  xp::SliderPtr open(const std::string& sku, int creatives = 3) {
    const Json all[] = {creative("farm", 1), creative("cars", 2), creative("bake", 3)};
    Json list = Json::array();
    // Takes the first `creatives` entries, so the count must lie between 0 and 3, the size of
    // `all`.
    for (int i = 0; i < creatives; ++i) list.push_back(all[i]);
    first_start({{"assets_data", list}});
    auto s = xp::new_crosspromo(sku);
    h->advance(250);
    // Lets the opening page's view report reach the server, so that request counts taken
    // afterwards are settled.
    platform::net::pump_until_idle(40);
    return s;
  }
  // Counts from 1, while `pages` counts from 0: middle 2 is pages[1].
  int middle(const xp::Slider& s) { return s.get_middle_creative().first; }
  // A dot that does not exist and one that is hidden both read as off.
  bool dot_on(int i) {
    auto d = h->find("dot_on_" + std::to_string(i));
    return d && d->isVisible;
  }
  // A flick or a drag on the pages: `dx` points in `ms`, in `steps` moves.
  void drag(float dx, double ms, int steps = 4) {
    const std::int64_t finger = 7;
    double t = h->loop().now_ms();
    platform::input::touch("began", 240, 160, finger, t);
    // No frame runs between the touches; their time stamps alone carry the speed. drag(40, 200)
    // moves to x = 250, 260, 270 and 280 at 50, 100, 150 and 200 ms, almost level, one point off
    // in y.
    for (int i = 1; i <= steps; ++i) platform::input::touch("moved", 240 + dx * i / steps, 161, finger, t + ms * i / steps);
    platform::input::touch("ended", 240 + dx, 161, finger, t + ms);
    h->frames(1);
  }
  // Answers the question for parents rightly (or cancels it).
  void answer_gate(bool right = true) {
    auto g = parental_gate::open_gate();
    ASSERT_TRUE(g);
    if (!right) {
      g->press("cancel");
      return;
    }
    for (char c : std::to_string(g->question.sum())) g->press(std::string(1, c));
    g->press("continue");
    // Gives the answer time to take effect before the caller looks; the cancel path above returns
    // without advancing.
    h->advance(1100);
  }
};

TEST_F(Slider, ItOpensAtTheAppAskedWithItsDotAndReportsThatPageOnce) {
  auto s = open("org.pomsi.cars");
  EXPECT_EQ(middle(*s), 2);
  EXPECT_TRUE(dot_on(2));
  EXPECT_FALSE(dot_on(1));
  EXPECT_EQ(requests("/xp/view"), 1);
  EXPECT_EQ(server->requests().back(), "GET /xp/view?c=cars HTTP/1.1");
  EXPECT_TRUE(startup_globals().KEY_EVENT_BLOCKED) << "the scenes' back key stays out";
  EXPECT_FLOAT_EQ(s->alpha, 1);
  // The key block has to be lifted by destroy() itself, as no frame runs before the next check.
  s->destroy();
  EXPECT_FALSE(startup_globals().KEY_EVENT_BLOCKED);

  // An unknown app opens the first page.
  auto first = xp::new_crosspromo("org.pomsi.nothing");
  EXPECT_EQ(middle(*first), 1);
  EXPECT_TRUE(dot_on(1));
}

TEST_F(Slider, TouchesWaitForTheFadeIn) {
  // open() would already have waited out the fade-in, so the slider is built directly here.
  first_start(answer({creative("farm", 1), creative("cars", 2)}));
  auto s = xp::new_crosspromo("");
  EXPECT_FLOAT_EQ(s->alpha, 0.01f);
  ASSERT_TRUE(h->tap("arrow_right"));
  // Long enough for a complete page move, so a tap that was merely held back until the fade-in
  // ended would show up as page 2.
  h->advance(600);
  EXPECT_EQ(middle(*s), 1) << "a tap during the fade-in is swallowed";
  ASSERT_TRUE(h->tap("arrow_right"));
  h->advance(600);
  EXPECT_EQ(middle(*s), 2);
}

TEST_F(Slider, ArrowsWrapAroundTheRingBothWays) {
  auto s = open("org.pomsi.farm");
  // From page 1 the path is 2, 3, 1 with the right arrow, then 3, 2 with the left, crossing the
  // end of the ring once each way.
  const std::pair<const char*, int> steps[] = {{"arrow_right", 2}, {"arrow_right", 3}, {"arrow_right", 1},
                                               {"arrow_left", 3},  {"arrow_left", 2}};
  for (const auto& [arrow, want] : steps) {
    ASSERT_TRUE(h->tap(arrow));
    // A second tap during the move is swallowed.
    h->advance(100);
    // Were this tap counted, the middle would end up one page beyond `want`.
    ASSERT_TRUE(h->tap(arrow));
    h->advance(600);
    EXPECT_EQ(middle(*s), want) << arrow;
    EXPECT_TRUE(dot_on(want));
    EXPECT_FLOAT_EQ(s->pages[static_cast<std::size_t>(want - 1)]->x, 0);
  }
  platform::net::pump_until_idle(40);
  // The opening page plus five moves make six; a page that returns to the middle is reported
  // again.
  EXPECT_EQ(requests("/xp/view"), 6) << "each page that comes to the middle is reported";
  EXPECT_FLOAT_EQ(h->find("arrow_left")->xScale, -1) << "the left arrow stays mirrored after its bounce";
}

TEST_F(Slider, AFlickTurnsOnePageAndASlowDragSnapsToTheNearerPage) {
  auto s = open("org.pomsi.cars");
  // Only 40 points, far less than half a page, so it is the speed and not the distance that turns
  // the page.
  drag(40, 200);
  h->advance(700);
  EXPECT_EQ(middle(*s), 1) << "a quick flick to the right brings the previous page";
  drag(-40, 200);
  h->advance(700);
  EXPECT_EQ(middle(*s), 2) << "and to the left the next";

  // Slowly, three quarters of the way to the next page: it takes the middle.
  drag(-360, 1000, 12);
  h->advance(800);
  // At 360 points for three quarters, a page is 480 wide. The drag goes past the halfway point of
  // 240, so the next page is the nearer one.
  EXPECT_EQ(middle(*s), 3);
  EXPECT_FLOAT_EQ(s->pages[2]->x, 0);
  // Slowly, a quarter of the way: the same page snaps back and is not
  // reported again.
  platform::net::pump_until_idle(40);
  // Taken once the earlier reports have settled, so an extra view from the snap back would show as
  // a difference.
  const int views = requests("/xp/view");
  drag(-120, 1000, 6);
  h->advance(800);
  EXPECT_EQ(middle(*s), 3);
  EXPECT_FLOAT_EQ(s->pages[2]->x, 0);
  platform::net::pump_until_idle(40);
  EXPECT_EQ(requests("/xp/view"), views);
  // A flick that is mostly upward is no swipe.
  double t = h->loop().now_ms();
  platform::input::touch("began", 240, 200, 9, t);
  // 20 points across against 60 up: quick enough for a flick, but its direction rules it out.
  platform::input::touch("moved", 260, 140, 9, t + 100);
  platform::input::touch("ended", 260, 140, 9, t + 150);
  h->advance(800);
  EXPECT_EQ(middle(*s), 3);
}

TEST_F(Slider, TheNeighboursKeepPaceWithTheMovingPageInEveryFrame) {
  auto s = open("org.pomsi.cars");
  ASSERT_TRUE(h->tap("arrow_right"));
  // Checked after each single frame, because a neighbour placed from the previous frame's position
  // would leave a gap or overlap that is gone once the move ends.
  for (int i = 0; i < 20; ++i) {
    h->frames(1);
    const float x2 = s->pages[1]->x;
    EXPECT_FLOAT_EQ(s->pages[0]->x, x2 - s->W);
    EXPECT_FLOAT_EQ(s->pages[2]->x, x2 + s->W);
  }
}

TEST_F(Slider, WithTwoCreativesTheOtherPageStandsOnTheSideTheMiddleLeaves) {
  // With two pages the other one is both previous and next, so its side has to follow the
  // direction of the move.
  auto s = open("org.pomsi.farm", 2);
  ASSERT_TRUE(h->tap("arrow_left"));
  // Six frames land in the middle of the move, where the side can still be seen; at rest the check
  // would say nothing about it.
  h->frames(6);
  EXPECT_GT(s->pages[0]->x, 0) << "the first page moves right";
  EXPECT_FLOAT_EQ(s->pages[1]->x, s->pages[0]->x - s->W) << "the second comes in from the left";
  h->advance(600);
  EXPECT_EQ(middle(*s), 2);
}

TEST_F(Slider, OneCreativeShowsNoArrowsNoDotsAndDoesNotMove) {
  auto s = open("", 1);
  EXPECT_FALSE(h->find("arrow_left"));
  EXPECT_FALSE(h->find("dots"));
  // Far and slow enough to change the page if there were another, so an unmoved page shows that
  // the drag was ignored.
  drag(-300, 1000);
  h->advance(600);
  EXPECT_FLOAT_EQ(s->pages[0]->x, 0);
  platform::net::pump_until_idle(40);
  EXPECT_EQ(requests("/xp/view"), 1);
}

TEST_F(Slider, AnEmptyListShowsOnlyTheBackdropTheStickerAndTheClose) {
  // No first_start() comes before this, so the slider is built without a creatives list.
  auto s = xp::new_crosspromo("");
  h->advance(250);
  EXPECT_TRUE(s->pages.empty());
  for (const char* n : {"crosspromo_slider_bg", "crosspromo_ad", "crosspromo_close"}) EXPECT_TRUE(h->find(n)) << n;
  EXPECT_FALSE(h->find("arrow_right"));
  ASSERT_TRUE(h->tap("crosspromo_close"));
  h->advance(500);
  EXPECT_FALSE(h->find("crosspromo_slider"));
}

TEST_F(Slider, TheBackKeyClosesItEvenWhileItFadesInAndTheBannerComesBack) {
  first_start(answer({creative("farm", 1), creative("cars", 2)}));
  auto s = xp::new_crosspromo("");
  // Two frames keep the slider inside its fade-in, when taps are still swallowed; the back key
  // must work even then.
  h->frames(2);
  // The return value tells whether the key was taken. Both halves of the press are, so neither
  // reaches another listener.
  EXPECT_TRUE(platform::input::key("back", "down"));
  EXPECT_TRUE(platform::input::key("back", "up"));
  EXPECT_FALSE(platform::input::key("space", "down")) << "other keys pass";
  h->advance(400);
  EXPECT_FALSE(h->find("crosspromo_slider"));
  EXPECT_FALSE(startup_globals().KEY_EVENT_BLOCKED);
  const auto& opens = h->events("on_crosspromo_open");
  ASSERT_FALSE(opens.empty());
  // The last event counts, as opening may have recorded one too; mode false marks the close.
  EXPECT_EQ(opens.back()["mode"], false);
}

TEST_F(Slider, TheCloseButtonClosesOnlyOnAReleaseInsideIt) {
  auto s = open("");
  auto close = h->find("crosspromo_close");
  const auto b = close->content_bounds();
  const float cx = (b.xMin + b.xMax) / 2, cy = (b.yMin + b.yMax) / 2;
  platform::input::touch("began", cx, cy, 3, h->loop().now_ms());
  // Released 100 points left of and below the centre, outside the button. The tap that follows
  // shows the button still works after such a release.
  platform::input::touch("ended", cx - 100, cy + 100, 3, h->loop().now_ms());
  h->advance(500);
  EXPECT_TRUE(h->find("crosspromo_slider"));
  ASSERT_TRUE(h->tap("crosspromo_close"));
  h->advance(500);
  EXPECT_FALSE(h->find("crosspromo_slider"));
}

TEST_F(Slider, TheDownloadButtonLeadsOutOnlyThroughTheQuestionForParents) {
  settings::set("parental_gate", true);
  parental_gate::reset();
  auto s = open("org.pomsi.cars");
  ASSERT_TRUE(h->tap("download_button_2"));
  h->advance(300);
  ASSERT_EQ(analytics("crosspromo_creative_touched").size(), 1u);
  // The parameters are compared as a JSON string here, not as an object, so key order and spacing
  // matter.
  EXPECT_EQ(analytics("crosspromo_creative_touched")[0], R"({"app_name":"cars","installed":false})");
  ASSERT_TRUE(parental_gate::open_gate()) << "the gate comes first";
  EXPECT_TRUE(opened.empty());
  // The back key closes the gate only; the slider and its key block stay.
  platform::input::key("back", "down");
  platform::input::key("back", "up");
  h->advance(300);
  EXPECT_FALSE(parental_gate::open_gate());
  EXPECT_TRUE(h->find("crosspromo_slider"));
  EXPECT_TRUE(startup_globals().KEY_EVENT_BLOCKED);

  // Cancelled: nothing opens.
  ASSERT_TRUE(h->tap("download_button_2"));
  h->advance(300);
  // Cancelling opens nothing and leaves the slider up with its key block still in force.
  answer_gate(false);
  EXPECT_TRUE(opened.empty());
  EXPECT_TRUE(startup_globals().KEY_EVENT_BLOCKED);

  // Answered: no install sheet on this device, so the store page opens.
  ASSERT_TRUE(h->tap("download_button_2"));
  h->advance(300);
  answer_gate();
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0], "https://play.google.com/store/apps/details?id=org.pomsi.cars");
  const auto sheets = platform::plugins::crosspromo().find("inline_install");
  // The install sheet is requested first and the store page follows when it does not show. One
  // call after three taps also proves that the two unanswered questions never reached the plugin.
  ASSERT_EQ(sheets.size(), 1u);
  EXPECT_EQ(sheets[0].args["package"], "org.pomsi.cars");
  EXPECT_EQ(sheets[0].args["referrer"], "utm_source=org.pomsi.game&utm_campaign=icon&utm_content=cars-1");
}

TEST_F(Slider, AnInstalledAppOpensAndAShownSheetEndsThere) {
  settings::set("parental_gate", true);
  parental_gate::reset();
  installed(Json::array({"org.pomsi.farm"}));
  // With hiding turned off, the installed farm keeps its place as page 1.
  settings::set("crosspromo_params", {{"xp_icon_hide_installed", false}});
  auto s = open("org.pomsi.farm");
  ASSERT_EQ(middle(*s), 1);
  ASSERT_TRUE(h->tap("download_button_1"));
  h->advance(300);
  answer_gate();
  const auto apps = platform::plugins::crosspromo().find("open_app");
  ASSERT_EQ(apps.size(), 1u);
  EXPECT_EQ(apps[0].args["package"], "org.pomsi.farm");
  EXPECT_EQ(analytics("crosspromo_creative_touched")[0], R"({"app_name":"farm","installed":true})");

  // From here the device can show the install sheet, so the second page's button should end there.
  platform::plugins::crosspromo().configure({{"installed", Json::array({"org.pomsi.farm"})}, {"inline_install", true}});
  ASSERT_TRUE(h->tap("arrow_right"));
  h->advance(600);
  ASSERT_TRUE(h->tap("download_button_2"));
  h->advance(300);
  answer_gate();
  EXPECT_TRUE(opened.empty()) << "the install sheet showed; no store page";
}

TEST_F(Slider, TheReferrerEncodesTheCreativeIdAndInlineInstallFollowsItsSwitches) {
  settings::set("sku", "org.pomsi.game");
  // "&" becomes %26 and "=" becomes %3D, so an id cannot add a parameter of its own; the next
  // check reads the result back and still finds a crosspromo install, not one from gclid.
  EXPECT_EQ(xp::icon_referrer("7&gclid=x"), "utm_source=org.pomsi.game&utm_campaign=icon&utm_content=7%26gclid%3Dx");
  EXPECT_EQ(lib_installed_apps::get_install_type(xp::icon_referrer("7&gclid=x")), "crosspromo");
  EXPECT_EQ(xp::icon_referrer(12), "utm_source=org.pomsi.game&utm_campaign=icon&utm_content=12");
  EXPECT_EQ(xp::icon_referrer(""), "utm_source=org.pomsi.game&utm_campaign=icon");
  // A null id drops utm_content entirely instead of sending it without a value.
  EXPECT_EQ(xp::icon_referrer(nullptr), "utm_source=org.pomsi.game&utm_campaign=icon");
  // A boolean in the parameters decides first and has the opposite sense: true disables. Anything
  // else, such as "x", falls through to the setting, and with neither given the store decides,
  // play on and amazon off.
  struct Case {
    Json params_switch, setting;
    const char* store;
    bool enabled;
  } cases[] = {
      {nullptr, nullptr, "play", true},   {nullptr, nullptr, "amazon", false}, {true, nullptr, "play", false},
      {false, nullptr, "amazon", true},   {"x", true, "amazon", true},        {nullptr, false, "play", false},
  };
  for (const auto& c : cases) {
    // A null switch becomes an empty object, so the key is absent and not present with a null
    // value.
    settings::set("crosspromo_params",
                  c.params_switch.is_null() ? Json::object() : Json{{"xp_icon_inline_disabled", c.params_switch}});
    settings::set("crosspromo_icon_inline_install", c.setting);
    settings::set("targetPlatform", c.store);
    EXPECT_EQ(xp::inline_install_enabled(), c.enabled) << c.params_switch << " " << c.setting << " " << c.store;
  }
}

TEST_F(Slider, WithTheGateSwitchedOffTheButtonLeadsOutAtOnce) {
  settings::set("parental_gate", false);
  parental_gate::reset();
  auto s = open("org.pomsi.cars");
  ASSERT_TRUE(h->tap("download_button_2"));
  h->advance(300);
  EXPECT_FALSE(parental_gate::open_gate());
  // No install sheet is configured in this case, so the tap ends at the store page without any
  // question.
  EXPECT_EQ(opened.size(), 1u);
}

}  // namespace
