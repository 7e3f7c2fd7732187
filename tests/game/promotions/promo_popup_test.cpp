// The promotion popup: when it may show, what it shows in which language,
// how touches and the back key end it, and the information button.
#include "tests/game/promotions/promo_fixture.hpp"

#include "game/display/osd.hpp"
#include "game/lib_ads/lib_ads.hpp"
#include "platform/display/stage.hpp"
#include "platform/input/touch.hpp"

namespace {

using namespace promo_test;
namespace fs = platform::fs;
namespace lp = lib_promo;

class PromoPopup : public PromoCase {
 protected:
  // The promotion "spring" on the device, ending on `end_date`.
  void ready(const Json& extra = Json::object(), const Json& data = promo_data("spring")) {
    // `extra` is applied after the default end date and can replace it. The routes are set before
    // make_ready(), whose first check may already start the download.
    Json p = {{"end_date", "5.3.2024"}};
    for (auto& [k, v] : extra.items()) p[k] = v;
    on("spring", p);
    serve("spring", data);
    ASSERT_TRUE(make_ready());
  }
  // Reads the saved record, not a counter in memory, so it also shows that a count was stored; a
  // record without "cnt" gives 0.
  int shown_count() { return static_cast<int>(record::number(lp::load_local_data(), "cnt", 0)); }
  std::string text_of(const std::string& name) {
    auto t = std::dynamic_pointer_cast<platform::display::Text>(h->find(name));
    return t ? t->text() : "<none>";
  }
  void tap_node(const std::string& name) {
    ASSERT_TRUE(h->tap(name)) << name;
    h->advance(20);
  }
};

// Day and month take one or two digits and must be in range, the year takes exactly four, and
// nothing may follow it: a trailing space or a third digit in the day is refused.
TEST(PromoDates, EndDatesParseOnlyAsDayMonthAndFourDigitYear) {
  struct Case {
    const char* text;
    bool parses;
  };
  for (const Case& c : std::vector<Case>{{"5.3.2024", true}, {"05.03.2024", true}, {"31.12.2024", true},
                                         {"5.3.24", false}, {"5/3/2024", false}, {"32.1.2024", false},
                                         {"1.13.2024", false}, {"5.3.2024 ", false}, {"", false}, {"..2024", false},
                                         {"005.3.2024", false}}) {
    EXPECT_EQ(lp::parse_end_date(c.text).has_value(), c.parses) << c.text;
  }
  const lp::Date d = *lp::parse_end_date("5.3.2024");
  struct Format {
    const char* language;
    int index;
    const char* shown;
  };
  // The same 5 March in each layout; English puts the month first, giving 03/05. "Unknown" with
  // index 18 still finds a format, so an index can pick the row when the name matches none.
  for (const Format& f : std::vector<Format>{{"English", 1, "03/05/2024"}, {"German", 4, "05.03.2024"},
                                             {"Korean", 7, "2024년 03월 05일"}, {"Swedish", 26, "2024-03-05"},
                                             {"Danish", 20, "05-03-2024"}, {"Unknown", 18, "2024年03月05日"}})
    EXPECT_EQ(lp::format_date(d, *lp::date_format_for(f.language, f.index)), f.shown) << f.language;
  // Neither the name nor the index matches a row here, so the result is empty and must not be
  // dereferenced.
  EXPECT_FALSE(lp::date_format_for("Klingon", 28));
}

TEST_F(PromoPopup, DatedTextsFollowThePlayersLanguageAndFallBackToEnglish) {
  const Json def = {{"English", "Ends %s"}, {"German", "Bis %s"}};
  const Json end = "5.3.2024";
  EXPECT_EQ(lp::popup_text(def, "English", 1, true, end), "Ends 03/05/2024");
  EXPECT_EQ(lp::popup_text(def, "German", 2, true, end), "Bis 05.03.2024");
  // Text and date fall back separately: the missing Spanish text becomes the English one, while
  // the date keeps the Spanish day-first order, 05/03 instead of 03/05.
  EXPECT_EQ(lp::popup_text(def, "Spanish", 3, true, end), "Ends 05/03/2024") << "English text, Spanish date";
  // A text with a %s but no usable end date gives an empty string, so the player never sees a bare
  // placeholder. This holds for a null date and for one in another notation.
  EXPECT_EQ(lp::popup_text(def, "English", 1, true, Json()), "");
  EXPECT_EQ(lp::popup_text(def, "English", 1, true, "2024-03-05"), "");
  // Without a %s in it the text comes back unchanged, even when a date is at hand.
  EXPECT_EQ(lp::popup_text({{"English", "No date"}}, "English", 1, true, end), "No date");
  EXPECT_EQ(lp::popup_text(def, "Klingon", 40, true, end), "") << "no date-format row";
  EXPECT_EQ(lp::popup_text(Json::object(), "German", 2, false, end), "");

  globals().session["language_index"] = 2;
  EXPECT_EQ(lp::player_language(), (std::pair<int, std::string>{2, "German"}));
  // The index falls back together with the name, so the pair still describes one language.
  globals().session["language_index"] = 17;
  EXPECT_EQ(lp::player_language(), (std::pair<int, std::string>{1, "English"})) << "no such entry in the list";
}

TEST_F(PromoPopup, TheEndDateItselfIsTheLastDayOfThePromotion) {
  on("spring", {{"end_date", "5.3.2024"}});
  // The last minute of the end date, followed below by the first minute of the next day. The clock
  // reads start_time at each call, so assigning it is enough to cross midnight.
  start_time = local_time(2024, 3, 5, 23, 59);
  EXPECT_TRUE(lp::is_enabled());
  EXPECT_TRUE(lp::is_enabled("spring"));
  // Given a name, the check also requires it to be the configured promotion.
  EXPECT_FALSE(lp::is_enabled("autumn"));
  start_time = local_time(2024, 3, 6, 0, 0);
  EXPECT_FALSE(lp::is_enabled());
  EXPECT_FALSE(lp::get_promo_button({}));
  lp::ButtonOptions forced;
  // With force the button is made even though the promotion is over; the default options just
  // above gave none.
  forced.force = true;
  EXPECT_TRUE(lp::get_promo_button(forced));
  on("spring", {{"end_date", "the fifth"}});
  EXPECT_TRUE(lp::is_enabled()) << "an end date that does not parse sets no end";
}

TEST_F(PromoPopup, TheAutomaticShowBuildsTheBuiltInLayoutWithTheDatedText) {
  ready();
  // Set before the show, because the texts are chosen when the popup is built.
  globals().session["language_index"] = 2;
  ASSERT_TRUE(lp::check_show_promo({true, true, false}));
  auto popup = lp::promo_popup();
  ASSERT_TRUE(popup);
  EXPECT_EQ(text_of("title"), "Frühlingsfest");
  EXPECT_EQ(text_of("event_info"), "Come and play");
  EXPECT_EQ(text_of("event_ends"), "Bis 05.03.2024");
  auto image = h->find("promo_image");
  ASSERT_TRUE(image);
  EXPECT_FLOAT_EQ(image->xScale, 0.8f);
  EXPECT_TRUE(h->find("close_button"));
  EXPECT_TRUE(startup_globals().KEY_EVENT_BLOCKED_HANDELED);
  EXPECT_EQ(shown_count(), 1) << "the count is saved";
  ASSERT_EQ(analytics("promo_shown").size(), 1u);
  EXPECT_EQ(analytics("promo_shown")[0], (Json{{"from_button", false}, {"promo_name", "spring"}}));
  // The front layer starts smaller and grows, so its scale is compared only after the animation,
  // and with the popup's own content_scale instead of 1.
  h->advance(300);
  EXPECT_FLOAT_EQ((*popup->layers)["front"]->xScale, popup->content_scale) << "grown to full size";
}

// Delay and limit are tested apart. The first show saves count 1 and the next is refused by the
// delay alone; at 60 seconds the second show brings the count to 2; at 200 the delay is long over,
// so only the limit of 2 can refuse.
TEST_F(PromoPopup, TwoAutomaticShowsAtMostAndTheButtonIsNeitherCountedNorDelayed) {
  ready({{"max_shows", 2}, {"session_delay", 60}});
  const lp::ShowOptions automatic{true, true, false};
  EXPECT_TRUE(lp::check_show_promo(automatic));
  lp::destroy_promo_popup();
  EXPECT_FALSE(lp::check_show_promo(automatic)) << "within the session delay";
  // Exactly the delay: a wait of 60 seconds already satisfies a session_delay of 60.
  offset = 60;
  EXPECT_TRUE(lp::check_show_promo(automatic));
  lp::destroy_promo_popup();
  offset = 200;
  EXPECT_FALSE(lp::check_show_promo(automatic)) << "the third automatic show";
  EXPECT_TRUE(lp::show_promo_popup());
  EXPECT_TRUE(lp::show_promo_popup()) << "the button again at once";
  // Two button shows later the count is still 2, which leaves room for just one more automatic
  // show when the limit becomes 3 below.
  EXPECT_EQ(shown_count(), 2);
  EXPECT_EQ(analytics("promo_shown").back()["from_button"], true);
  // The next run starts its delay afresh; the count stays.
  lp::reset();
  on("spring", {{"end_date", "5.3.2024"}, {"max_shows", "3"}, {"session_delay", 60}});
  ASSERT_TRUE(make_ready());
  EXPECT_TRUE(lp::check_show_promo(automatic)) << "a numeric text counts as its number";
  EXPECT_EQ(shown_count(), 3);
  lp::destroy_promo_popup();
  offset += 100;
  // Far outside the range of an integer. The count must stay negative after the show; wrapping
  // round to a large positive number would block later shows. It is read as a number here, since
  // shown_count() casts to int.
  ASSERT_TRUE(lp::save_local_data({{"cnt", -1e300}}));
  EXPECT_TRUE(lp::check_show_promo(automatic)) << "a wild count in the record is far below the limit";
  EXPECT_LT(record::number(lp::load_local_data(), "cnt", 0), 0);
}

TEST_F(PromoPopup, CheckOnlyBuildsAndCountsNothingButStillRemovesTheHint) {
  ready();
  h->record("deeplink");
  EXPECT_TRUE(lp::check_show_promo({true, true, true}));
  EXPECT_FALSE(lp::promo_popup());
  EXPECT_EQ(shown_count(), 0);
  // The real show follows the check at once and succeeds, so the check left neither a count nor a
  // delay behind.
  EXPECT_TRUE(lp::check_show_promo({true, true, false})) << "no delay was started";
  // One event per call, the check-only one included; recording therefore has to start before the
  // first call.
  ASSERT_EQ(h->events("deeplink").size(), 2u);
  EXPECT_EQ(h->events("deeplink")[0]["action"], "destroy_hint");
}

TEST_F(PromoPopup, AFullScreenAdRefusesEveryShowAndTheButtonSaysNotReady) {
  ready();
  // Global state that stays set until the test clears it below.
  lib_ads::state().fullscreen_adverisment_mode = true;
  EXPECT_FALSE(lp::check_show_promo({true, true, false}));
  EXPECT_FALSE(lp::show_promo_popup(true));
  h->advance(20);
  ASSERT_EQ(osd::items().size(), 2u) << "the notice and its shadow";
  auto text = std::dynamic_pointer_cast<platform::display::Text>(osd::items()[1]->node);
  ASSERT_TRUE(text);
  EXPECT_EQ(text->text(), lp::kNotReady);
  // Removes the first notice, so that the two items counted next belong to the second one alone.
  osd::destroy();
  const Json lang = globals().curr_lang;
  // An entry in the language table takes the place of the built-in kNotReady text.
  globals().curr_lang["promo_not_ready"] = {{"text", "NOCH NICHT BEREIT"}};
  EXPECT_FALSE(lp::show_promo_popup(true));
  h->advance(20);
  ASSERT_EQ(osd::items().size(), 2u);
  for (const auto& item : osd::items())
    EXPECT_EQ(std::dynamic_pointer_cast<platform::display::Text>(item->node)->text(), "NOCH NICHT BEREIT")
        << "the notice and its shadow speak the player's language";
  globals().curr_lang = lang;
  // Cleared before the last check, so that the disabled promotion is the only reason left for the
  // refusal.
  lib_ads::state().fullscreen_adverisment_mode = false;
  osd::destroy();
  on("spring", {{"enabled", false}});
  EXPECT_FALSE(lp::show_promo_popup(true));
  h->advance(20);
  EXPECT_TRUE(osd::items().empty()) << "no notice while the promotion is off";
}

TEST_F(PromoPopup, NotReadyDataStartsADownloadAndTheButtonShowsTheNotice) {
  // Parameters and routes are set but make_ready() is left out, so the first press finds no data.
  // That press itself starts the download, settle() lets it finish, and the second press succeeds.
  on("spring", {{"end_date", "5.3.2024"}});
  serve("spring", promo_data("spring"));
  EXPECT_FALSE(lp::show_promo_popup(true));
  h->advance(20);
  EXPECT_EQ(osd::items().size(), 2u);
  settle();
  EXPECT_TRUE(lp::show_promo_popup(true)) << "ready once the download is in";
  osd::destroy();
}

TEST_F(PromoPopup, TheBackKeyClosesThePopupAndRestoresTheFlagItFound) {
  ready();
  // The popup sets this flag while it is open and puts back the value it found. Starting from true
  // shows that closing does not simply write false.
  startup_globals().KEY_EVENT_BLOCKED_HANDELED = true;  // another layer below holds it
  ASSERT_TRUE(lp::show_promo_popup());
  EXPECT_TRUE(platform::input::key("back", "down"));
  EXPECT_FALSE(lp::promo_popup());
  EXPECT_TRUE(startup_globals().KEY_EVENT_BLOCKED_HANDELED) << "the value found, not false";
  startup_globals().KEY_EVENT_BLOCKED_HANDELED = false;
  ASSERT_TRUE(lp::show_promo_popup());
  // The second popup opens while the first has the flag set. Closing must still end at false, the
  // value from before the first show, not the true that the first one wrote.
  ASSERT_TRUE(lp::show_promo_popup()) << "a second show replaces the first";
  lp::destroy_promo_popup();
  EXPECT_FALSE(startup_globals().KEY_EVENT_BLOCKED_HANDELED);
  EXPECT_FALSE(h->find("promo_popup"));
}

TEST_F(PromoPopup, ALinkedElementOpensItsLinkAndATapElsewhereOnlyCloses) {
  Json data = promo_data("spring");
  data["images"]["promo_image"]["params"] = {{"url", "pomsi://open?scene=kitchen"}, {"is_button", true}};
  ready({}, data);
  std::vector<std::string> opened;
  lib_deeplink::InitOptions o;
  // The link names "kitchen", and this table turns it into the scene passed on, so the callback
  // receives "home_kitchen".
  o.allowed_scenes["kitchen"] = {"home_kitchen"};
  o.goto_scene_function = [&](const std::string& scene) { opened.push_back(scene); };
  lib_deeplink::init(o);
  ASSERT_TRUE(lp::show_promo_popup());
  // Lets the opening animation finish, so the tap meets the image at its final size and place.
  h->advance(300);
  tap_node("promo_image");
  EXPECT_EQ(opened, std::vector<std::string>{"home_kitchen"});
  EXPECT_FALSE(lp::promo_popup());
  ASSERT_EQ(analytics("promo_click").size(), 1u);
  EXPECT_EQ(analytics("promo_click")[0]["url"], "pomsi://open?scene=kitchen");

  ASSERT_TRUE(lp::show_promo_popup());
  h->advance(300);
  const auto m = platform::display::stage().metrics();
  // A point 5 units in from the left and bottom edges of the visible screen, away from the image.
  // The origin is part of the sum because the visible area can reach beyond the content area.
  h->tap_at(m.screenOriginX + 5, m.contentHeight - m.screenOriginY - 5);
  h->advance(20);
  EXPECT_FALSE(lp::promo_popup()) << "the dim background closes it";
  EXPECT_EQ(analytics("promo_click").size(), 1u);
}

// lib_deeplink::init is not called here, and SetUp has reset the handler. The tap on the image
// then acts like one on the background: the popup closes and no click is reported.
TEST_F(PromoPopup, WithoutTheDeepLinkHandlerALinkedElementFallsThroughToTheBackground) {
  Json data = promo_data("spring");
  data["images"]["promo_image"]["params"] = {{"url", "pomsi://open?scene=kitchen"}};
  ready({}, data);
  ASSERT_TRUE(lp::show_promo_popup());
  h->advance(300);
  tap_node("promo_image");
  EXPECT_FALSE(lp::promo_popup());
  EXPECT_TRUE(analytics("promo_click").empty());
}

TEST_F(PromoPopup, ReleasingTheCloseButtonOutsideItKeepsThePopupOpen) {
  ready();
  ASSERT_TRUE(lp::show_promo_popup());
  h->advance(300);
  auto close = h->find("close_button");
  ASSERT_TRUE(close);
  const auto b = close->content_bounds();
  // The centre is taken before the press, because the pressed look changes the button's scale and
  // with it the bounds.
  const float cx = (b.xMin + b.xMax) / 2, cy = (b.yMin + b.yMax) / 2;
  platform::input::touch("began", cx, cy, 7, globals().run_time_ms());
  EXPECT_LT(close->xScale, 1.0f) << "pressed look";
  // Sliding off the button, left and down, already restores its normal look; the release out there
  // must not count as a tap.
  platform::input::touch("moved", cx - 100, cy + 100, 7, globals().run_time_ms());
  EXPECT_FLOAT_EQ(close->xScale, 1.0f);
  platform::input::touch("ended", cx - 100, cy + 100, 7, globals().run_time_ms());
  h->advance(20);
  EXPECT_TRUE(lp::promo_popup());
  // The button still works after the abandoned press.
  tap_node("close_button");
  EXPECT_FALSE(lp::promo_popup());
}

TEST_F(PromoPopup, ElementParamsAreAClosedSetOfDisplayAndTouchFields) {
  Json data = promo_data("spring");
  // Accepted and refused fields side by side. x and alpha reach the node, alpha even as a numeric
  // text; the others checked below must not become fields of it, whatever their value.
  data["images"]["promo_image"]["params"] = {{"x", 12},          {"alpha", "0.5"},     {"isVisible", true},
                                             {"sound_id", "rm -rf"}, {"url", 5},       {"image", "other.png"},
                                             {"fill", "red"},    {"is_button", "yes"}, {"s_pressed", 100}};
  // The x of 1 loses to the element's own 12, while y stays 7 because the element sets none. The
  // remaining entries, among them an unknown idx and a plain string, must not stop the popup from
  // being built.
  data["layout"] = Json::array({{{"kind", "images"}, {"idx", "promo_image"}, {"params", {{"y", 7}, {"x", 1}}}},
                                {{"kind", "sounds"}, {"idx", "promo_image"}},
                                {{"kind", "texts"}, {"idx", "missing"}},
                                "not an entry"});
  // Gives the "sounds" entry of the layout an element to find, so that entry is not skipped merely
  // for a missing one.
  data["sounds"] = {{"promo_image", Json::object()}};
  ready({}, data);
  ASSERT_TRUE(lp::show_promo_popup());
  auto image = h->find("promo_image");
  ASSERT_TRUE(image);
  EXPECT_FLOAT_EQ(image->x, 12) << "the element's params win over the layout's";
  EXPECT_FLOAT_EQ(image->y, 7);
  EXPECT_FLOAT_EQ(image->alpha, 0.5f);
  for (const char* refused : {"sound_id", "url", "image", "fill", "is_button", "s_pressed"})
    EXPECT_FALSE(image->fields.contains(refused)) << refused;
  // The data still has a title text, but a layout in the data replaces the built-in one, which
  // would have placed it.
  EXPECT_FALSE(h->find("title")) << "entries not in the layout are not built";
}

TEST_F(PromoPopup, AnImageThatCannotBeBuiltShowsNothingAndIsLookedAtAgain) {
  ready();
  // Spoils the file in the cache after the promotion became ready; the server still holds the good
  // PNG for the second fetch.
  ASSERT_TRUE(fs::write_file("promo/spring/promo_image.png", fs::Folder::Caches, "<html>"));
  // The data is still held, so the readiness check passes it; the build does not.
  EXPECT_FALSE(lp::show_promo_popup());
  EXPECT_FALSE(h->find("promo_popup"));
  // A failed build must leave the key flag alone, since no popup exists whose closing would clear
  // it.
  EXPECT_FALSE(startup_globals().KEY_EVENT_BLOCKED_HANDELED);
  // Either event may report the failure, but the sum allows just one report in total.
  EXPECT_EQ(analytics("promo_image_error").size() + analytics("promo_cache_missing").size(), 1u);
  settle();
  EXPECT_TRUE(lp::show_promo_popup()) << "the image was fetched again";
}

TEST_F(PromoPopup, AResumeThatFindsTheImagesGoneClosesThePopupAndFetchesThemAgain) {
  ready();
  ASSERT_TRUE(lp::show_promo_popup());
  // The fixture never calls init, so it is called here before the resume event is sent.
  lp::init({"SourceSansPro-Bold.ttf", Json()});
  fs::remove("promo/spring/promo_image.png", fs::Folder::Caches);
  platform::input::bus().dispatch("system", {{"type", "applicationResume"}});
  EXPECT_FALSE(lp::promo_popup());
  settle();
  EXPECT_TRUE(cached("promo/spring/promo_image.png"));
}

TEST_F(PromoPopup, APromotionPastItsEndDateIsNotFetchedAtStart) {
  // 2024 is a leap year, so 29 February is directly before the fixture's 1 March. No request at
  // all and no failure event show that the fetch was not even tried.
  on("spring", {{"end_date", "29.2.2024"}});  // the day before the clock's today
  serve("spring", promo_data("spring"));
  lp::init({"SourceSansPro-Bold.ttf", Json()});
  settle();
  EXPECT_TRUE(requests().empty());
  EXPECT_TRUE(analytics("promo_download_failed").empty());
  on("spring", {{"end_date", "1.3.2024"}});  // today: still on
  // Returns the module to its starting state, so that the second init acts as a new start with the
  // new end date.
  lp::reset();
  lp::init({"SourceSansPro-Bold.ttf", Json()});
  settle();
  EXPECT_FALSE(requests().empty());
}

TEST_F(PromoPopup, TheInformationButtonOpensThePopupOnDemand) {
  ready();
  auto group = platform::display::new_group(&platform::display::stage().root());
  lp::ButtonOptions o;
  o.group = group;
  o.x = 100;
  o.y = 100;
  auto button = lp::get_promo_button(o);
  ASSERT_TRUE(button);
  EXPECT_EQ(button->parent(), group.get());
  tap_node("promo_info_button");
  EXPECT_TRUE(lp::promo_popup());
  // A show through the button leaves the saved count at 0, so it uses up none of the automatic
  // shows.
  EXPECT_EQ(shown_count(), 0);
  on("spring", {{"enabled", false}});
  EXPECT_FALSE(lp::get_promo_button(o));
}

TEST_F(PromoPopup, TheTemplateToolWritesOnlyInTheSimulator) {
  // Overrides the platform check; the tool must then return false and leave no file in Documents.
  globals().is_simulator = [] { return false; };
  EXPECT_FALSE(lp::generate_json_template({}));
  EXPECT_FALSE(fs::exists("promo_data.json", fs::Folder::Documents));
}

class PromoScreenshot : public PromoPopup {
 protected:
  void SetUp() override {
    // Has to come before the base SetUp, which hands the value to the harness; set afterwards it
    // would have no effect.
    gl = true;
    PromoPopup::SetUp();
  }
};

TEST_F(PromoScreenshot, ThePopupShowsItsImageOverTheDimmedScreenWithTheDatedText) {
  ready();
  ASSERT_TRUE(lp::show_promo_popup());
  h->advance(400);
  const std::string path = (home->path() / "promo_popup.png").string();
  ASSERT_TRUE(h->screenshot_png(path));
  EXPECT_TRUE(fs::exists(path, fs::Folder::Temporary) || std::filesystem::exists(path));
  const auto m = platform::display::stage().metrics();
  auto centre = h->pixel(m.contentWidth / 2, m.contentHeight / 2);
  ASSERT_TRUE(centre);
  // serve() answers images with a PNG of the single colour 60, 160, 90, so the middle of the
  // screen must show it. The tolerance of 0.05 is about 13 steps of 255.
  EXPECT_NEAR(centre->r, 60 / 255.0, 0.05) << "the promotion's image";
  EXPECT_NEAR(centre->g, 160 / 255.0, 0.05);
  auto corner = h->pixel(m.screenOriginX + 2, m.contentHeight - m.screenOriginY - 2);
  ASSERT_TRUE(corner);
  // The three channels together could reach 3, so a sum under 0.9 means a dark corner.
  EXPECT_LT(corner->r + corner->g + corner->b, 0.9) << "dimmed";
  // The session has no language_index here, so the English text and its month-first date are used.
  EXPECT_EQ(text_of("event_ends"), "Ends 03/05/2024");
  // Some light pixels of the dated line below the image.
  int light = 0;
  auto ends = h->find("event_ends");
  ASSERT_TRUE(ends);
  const auto b = ends->content_bounds();
  // Walks along the middle row of the text's bounds and counts bright pixels. At least four are
  // needed, which shows that letters were really drawn and not just a node created.
  for (float x = b.xMin; x < b.xMax; x += 1)
    if (auto p = h->pixel(x, (b.yMin + b.yMax) / 2); p && p->r > 0.6) ++light;
  EXPECT_GT(light, 3);
}

}  // namespace
