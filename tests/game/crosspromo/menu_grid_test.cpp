// The grid: rows of six with installed games on a row of their own, the
// badges, the background's height, and the tap action behind the question
// for parents.
#include "tests/game/crosspromo/menu_fixture.hpp"

#include <set>

namespace more_games_test {
namespace {

// Lists here are stored fresh with their icons, so open_grid() builds the grid at once and no test
// has to wait for the server. Positions on the grid count from 1 in showing order, while
// openDownloadURL() takes an index from 0 into the stored list; the two part ways as soon as
// installed games are moved to the end.
class MoreGamesGrid : public MoreGamesCase {
 protected:
  // Rows (by y) and the positions on each, in showing order.
  std::vector<std::vector<std::string>> rows() {
    std::vector<std::vector<std::string>> out;
    // Lies far from any icon, so the first one always opens a row and back() has something to add
    // to. Comparing y exactly works because icons of one row get the same value.
    float y = -1e9f;
    for (const auto& icon : icons()) {
      if (icon->y != y) out.emplace_back();
      y = icon->y;
      out.back().push_back(icon->fields.value("app_name", ""));
    }
    return out;
  }
};

// The installed block starts a new row, but not a second one when the row before is already full:
// six and one installed give {6, 1} with no gap. Background heights follow the row reached after
// the last icon. Six games fill the first row and move on, so they need 2.5 steps just as seven
// do, while five in one row need 1.5.
TEST_F(MoreGamesGrid, RowsOfSixAndTheInstalledGamesBlock) {
  struct Case {
    const char* what;
    int games, installed;
    bool new_block;
    std::vector<std::size_t> row_sizes;
    float background;  // in row steps
  } cases[] = {
      {"seven games", 7, 0, true, {6, 1}, 2.5f},
      {"six and one installed", 7, 1, true, {6, 1}, 2.5f},
      {"exactly six", 6, 0, true, {6}, 2.5f},
      {"three and two installed", 5, 2, true, {3, 2}, 2.5f},
      {"three and two installed, no block", 5, 2, false, {5}, 1.5f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    mg::reset();
    settings::set("crosspromo_params", Json{{"more_games_sort_new_block", c.new_block}});
    const Json list = games(c.games);
    Json skus = Json::array();
    for (int i = 0; i < c.installed; ++i) skus.push_back(list[static_cast<std::size_t>(i)]["app_sku"]);
    installed(skus);
    stored(list);
    // Row steps of 200 make every height here taller than the screen.
    ASSERT_TRUE(open_grid(200));
    std::vector<std::size_t> sizes;
    for (const auto& r : rows()) sizes.push_back(r.size());
    EXPECT_EQ(sizes, c.row_sizes);
    // 2.5 steps of 200 make 500, which is compared exactly. 1.5 steps make 300, for which the
    // check asks just for a height of at least 320.
    if (c.background * 200 > 400) EXPECT_FLOAT_EQ(background->height(), c.background * 200);
    else EXPECT_GE(background->height(), 320);
    // Sorting is on in each case, so the installed game with the highest index comes last, with or
    // without a row of its own.
    if (c.installed) {
      // The installed games come last, with the play badge.
      EXPECT_EQ(rows().back().back(), list[static_cast<std::size_t>(c.installed - 1)]["app_name"]);
      EXPECT_EQ(badges().back(), "play");
    }
    close_grid();
  }
}

TEST_F(MoreGamesGrid, IconsSitOnTheColumnAndRowStepsAndTheViewScrollsOverThem) {
  stored(games(8));
  ASSERT_TRUE(open_grid());
  const auto all = icons();
  ASSERT_EQ(all.size(), 8u);
  EXPECT_FLOAT_EQ(all[0]->x, 50);
  EXPECT_FLOAT_EQ(all[0]->y, 15);
  // The sixth icon stands at 430 and ends the row; the seventh returns to x 50 and goes one step
  // down, to y 103.
  EXPECT_FLOAT_EQ(all[5]->x, 50 + 5 * 76);
  EXPECT_FLOAT_EQ(all[6]->x, 50);
  EXPECT_FLOAT_EQ(all[6]->y, 15 + 88);
  EXPECT_FLOAT_EQ(all[0]->width(), 55.25f);
  EXPECT_FLOAT_EQ(all[0]->height(), 76.5f);
  // The badge sits at the icon centre plus its offset.
  auto badge = h->find("more_games_badge_download_1");
  ASSERT_TRUE(badge);
  // The offset is 23 to the right and 37 up, which puts the badge at 73 and -22, by the icon's
  // upper right corner.
  EXPECT_FLOAT_EQ(badge->x, 50 + 23);
  EXPECT_FLOAT_EQ(badge->y, 15 - 37);
  EXPECT_FLOAT_EQ(badge->width(), 25);
  // 88 + 76.5 is one row step plus an icon's height, 164.5, so the scroll range has to take in the
  // second row.
  EXPECT_GT(view->options.scroll_height, 88 + 76.5f);
}

// farm is installed and so moves behind cars and bake, which is why the badges read new, download,
// play although farm is first in the list.
TEST_F(MoreGamesGrid, BadgesShowPlayForInstalledGamesNewOnceAndAPressedLook) {
  Json list = {game("1", "farm"), game("2", "cars"), game("3", "bake")};
  list[0]["new"] = true;  // installed and new: play wins
  list[1]["new"] = true;
  installed(Json::array({"org.pomsi.farm"}));
  stored(list);
  ASSERT_TRUE(open_grid());
  EXPECT_EQ(badges(), (std::vector<std::string>{"new", "download", "play"}));
  // The new badge has no pressed image: pressed, it shows its normal one.
  auto icon = icons()[0];
  // Pressing swaps two badge nodes by visibility, and releasing has to bring the normal one back.
  mg::activate(icon, true);
  EXPECT_FALSE(h->find("more_games_badge_new_1")->isVisible);
  auto pressed = std::dynamic_pointer_cast<platform::display::Image>(h->find("more_games_badge_pressed_1"));
  ASSERT_TRUE(pressed);
  EXPECT_TRUE(pressed->isVisible);
  EXPECT_NE(pressed->texture()->file.find("new.png"), std::string::npos);
  mg::activate(icon, false);
  EXPECT_TRUE(h->find("more_games_badge_new_1")->isVisible);
  auto download_pressed = std::dynamic_pointer_cast<platform::display::Image>(h->find("more_games_badge_pressed_2"));
  EXPECT_NE(download_pressed->texture()->file.find("ui_icon_download_touch.png"), std::string::npos);
  close_grid();
  ASSERT_TRUE(open_grid());
  EXPECT_EQ(badges(), (std::vector<std::string>{"download", "download", "play"})) << "new only once";
}

// The two switches have opposite senses: params_switch true turns the sheet off, setting true
// turns it on, and nullptr leaves either unset. The remote one decides first, then the setting,
// then the store, where play alone gets the sheet. So amazon with false and false still shows it.
// A sheet that could not be shown falls back to the page.
TEST_F(MoreGamesGrid, ATapOpensTheGameTheStoreSheetOrThePageByStoreAndSwitch) {
  struct Case {
    const char* what;
    const char* store;
    Json params_switch, setting;
    bool sheet_shown;
    const char* expect;  // "sheet", "open_app" or "page"
  } cases[] = {
      {"play, no switch", "play", nullptr, nullptr, true, "sheet"},
      {"play, sheet not shown", "play", nullptr, nullptr, false, "page"},
      {"amazon", "amazon", nullptr, nullptr, true, "page"},
      {"itunes", "itunes", nullptr, nullptr, true, "open_app"},
      {"remote switch wins over the setting", "amazon", false, false, true, "sheet"},
      {"remote switch off", "play", true, nullptr, true, "page"},
      {"setting on", "amazon", nullptr, true, true, "sheet"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    mg::reset();
    // Clears the calls of the round before, so that find() counts this tap alone; the answer for
    // the sheet is then set anew.
    platform::plugins::crosspromo().reset();
    platform::plugins::crosspromo().configure({{"inline_install", c.sheet_shown}});
    opened.clear();
    settings::set("targetPlatform", c.store);
    settings::set("crosspromo_params", c.params_switch.is_null() ? Json::object() : Json{{"more_games_inline_disabled", c.params_switch}});
    settings::set("more_mirtal_games_inline_install", c.setting);
    stored(Json::array({game("1", "farm")}));
    ASSERT_TRUE(open_grid());
    const std::size_t logged = analytics("crosspromo_menu").size();
    mg::openDownloadURL(0);
    const auto sheets = platform::plugins::crosspromo().find("inline_install");
    const auto apps = platform::plugins::crosspromo().find("open_app");
    // Turned into a string because two const char pointers would be compared by address.
    if (std::string(c.expect) == "sheet") {
      ASSERT_EQ(sheets.size(), 1u);
      EXPECT_EQ(sheets[0].args["package"], "org.pomsi.farm");
      EXPECT_EQ(sheets[0].args["referrer"], "utm_source=org.pomsi.game&utm_campaign=mg");
      EXPECT_TRUE(opened.empty());
    } else if (std::string(c.expect) == "open_app") {
      ASSERT_EQ(apps.size(), 1u);
      EXPECT_EQ(apps[0].args["store_url"], "https://play.google.com/store/apps/details?id=org.pomsi.farm");
    } else {
      EXPECT_EQ(opened, std::vector<std::string>{"https://play.google.com/store/apps/details?id=org.pomsi.farm"});
    }
    // One event per tap whichever way the game was opened, and the store in it is the one set for
    // this round.
    ASSERT_EQ(analytics("crosspromo_menu").size(), logged + 1);
    EXPECT_EQ(analytics("crosspromo_menu").back(),
              (Json{{"app_sku", "org.pomsi.farm"}, {"installed", false}, {"app_id", "1"}, {"store", c.store}}));
    close_grid();
  }
}

// farm is shown last because it is installed, yet index 0 opens it: the argument counts in the
// stored list. The bare game has neither sku nor store address, and index 7 lies past the two
// games; neither may log an event, since nothing was opened.
TEST_F(MoreGamesGrid, InstalledGamesOpenAndAGameWithNothingToOpenLogsNothing) {
  Json bare = {{"app_id", "9"}, {"app_name", "bare"}, {"url_icon", host() + "/icons/bare.png"}};
  installed(Json::array({"org.pomsi.farm"}));
  stored({game("1", "farm"), bare});
  ASSERT_TRUE(open_grid());
  mg::openDownloadURL(0);
  const auto apps = platform::plugins::crosspromo().find("open_app");
  ASSERT_EQ(apps.size(), 1u);
  EXPECT_EQ(apps[0].args["package"], "org.pomsi.farm");
  ASSERT_EQ(analytics("crosspromo_menu").size(), 1u);
  EXPECT_EQ(analytics("crosspromo_menu")[0]["installed"], true);
  mg::openDownloadURL(1);
  mg::openDownloadURL(7);  // gone from the list meanwhile
  EXPECT_EQ(analytics("crosspromo_menu").size(), 1u);
  EXPECT_TRUE(opened.empty());
  EXPECT_TRUE(platform::plugins::crosspromo().find("inline_install").empty());
}

// Both the opening and its analytics event wait for the answer. A cancelled question drops the tap
// for good, so the second tap has to bring up a new question and not pass on the strength of the
// first.
TEST_F(MoreGamesGrid, NothingLeavesTheGameBeforeTheQuestionForParentsIsAnswered) {
  settings::set("parental_gate", true);
  parental_gate::reset();
  stored(Json::array({game("1", "farm")}));
  ASSERT_TRUE(open_grid());
  mg::openDownloadURL(0);
  auto gate = parental_gate::open_gate();
  ASSERT_TRUE(gate);
  EXPECT_TRUE(platform::plugins::crosspromo().find("inline_install").empty());
  gate->press("cancel");
  h->advance(300);
  EXPECT_TRUE(platform::plugins::crosspromo().find("inline_install").empty());
  EXPECT_TRUE(analytics("crosspromo_menu").empty());

  mg::openDownloadURL(0);
  gate = parental_gate::open_gate();
  ASSERT_TRUE(gate);
  // The sum is typed digit by digit, as the gate takes one key per press.
  for (char ch : std::to_string(gate->question.sum())) gate->press(std::string(1, ch));
  gate->press("continue");
  h->advance(1200);
  EXPECT_EQ(platform::plugins::crosspromo().find("inline_install").size(), 1u);
}

TEST_F(MoreGamesGrid, WithoutParametersNothingIsBuilt) {
  // No scroll view is opened first: the missing parameters have to be noticed before anything on
  // the stage is used.
  EXPECT_FALSE(mg::init(std::nullopt));
  EXPECT_FALSE(mg::grid_group());
  EXPECT_TRUE(platform::log::contains("Params missing. Exiting..."));
}

}  // namespace
}  // namespace more_games_test
