// The shared spa and hospital helpers: outfits, close-up skins, attachment
// hooks, the tool cup, the candle and the progress bar.
#include "game/character/spa_items.hpp"

#include "game/character/lib_big_spine.hpp"
#include "game/effects/lib_particles.hpp"
#include "platform/anim/animatable.hpp"
#include "platform/effects/effects.hpp"
#include "tests/game/character/pet_fixture.hpp"

namespace {

using Strings = std::vector<std::string>;
namespace display = platform::display;

class SpaItemsTest : public PetTest {
 protected:
  std::vector<std::shared_ptr<lib_object::DisplayObject>> objects;
  // Some tests destroy a kept object themselves, so destroy must bear a second call here. The
  // objects go before the base fixture is taken down.
  void TearDown() override {
    for (auto& o : objects) o->destroy();
    objects.clear();
    PetTest::TearDown();
  }
  // A null result is passed through without being stored, so a test can still assert on it.
  template <class T>
  std::shared_ptr<T> keep(std::shared_ptr<T> o) {
    if (o) objects.push_back(o);
    return o;
  }
  // Takes raw Json so that a case can store a number, digit text or null.
  void wear(Json robe, Json hat, Json shoes) {
    lib_stats::set_character_data("clothes", robe, true);
    lib_stats::set_character_data("hat", hat, true);
    lib_stats::set_character_data("shoes", shoes, true);
  }
};

TEST_F(SpaItemsTest, TowelOutfitMatchesWhatThePetWears) {
  // The ids form three sets: 88, 63, 72, then 89, 64, 73, then 90, 65, 74. A spa robe decides the
  // set for what is missing, so 89 with hat 12 gives 64 and 73. Without a spa robe the turban
  // decides: 65 gives robe 90 and shoes 74, although 72 is worn. With neither, the first set is
  // used.
  struct Case {
    Json robe, hat, shoes;
    int want_robe, want_hat, want_shoes;
    Strings skins;
  } cases[] = {
      {89, 63, 72, 89, 63, 72, {"towel2", "towel1_hat"}},  // a robe and a turban of different sets are both kept
      {89, 12, 5, 89, 64, 73, {"towel2", "towel2_hat"}},
      {3, 65, 72, 90, 65, 74, {"towel3", "towel3_hat"}},   // from the turban the worn shoes are not looked at
      {nullptr, nullptr, nullptr, 88, 63, 72, {"towel1", "towel1_hat"}},
      {90, nullptr, 74, 90, 65, 74, {"towel3", "towel3_hat"}},
      {"88", 0, 0, 88, 63, 72, {"towel1", "towel1_hat"}},  // an id kept as digit text
  };
  for (auto& c : cases) {
    wear(c.robe, c.hat, c.shoes);
    Json o = spa_items::get_spa_clothes();
    SCOPED_TRACE(c.robe.dump() + " " + c.hat.dump() + " " + c.shoes.dump());
    EXPECT_EQ(o["clothes"], c.want_robe);
    EXPECT_EQ(o["hat"], c.want_hat);
    EXPECT_EQ(o["shoes"], c.want_shoes);
    EXPECT_EQ(o["keep_always_on"], true);
    EXPECT_EQ(o["always_on_categories"], Json::array({"hats"}));
    // With a scene name the same choice comes back as a list of skin names instead of a clothes
    // record: robe 89 becomes towel2 and turban 63 becomes towel1_hat.
    EXPECT_EQ(spa_items::get_spa_clothes("dentist").get<Strings>(), c.skins);
  }
}

TEST_F(SpaItemsTest, HospitalOutfitIsAFreshRecordEachCall) {
  Json a = spa_items::get_hospital_clothes(), b = spa_items::get_hospital_clothes();
  // Changed only after both records exist. If they shared storage, the new key would appear in b,
  // or in the later call compared with b at the end.
  a["doc_mask"] = true;
  EXPECT_FALSE(b.contains("doc_mask"));
  EXPECT_EQ(b, (Json{{"clothes", 105}, {"hat", 70}, {"shoes", 43}, {"keep_always_on", true},
                     {"always_on_categories", {"clothes", "hats"}}}));
  EXPECT_EQ(spa_items::get_hospital_clothes(), b);
}

TEST_F(SpaItemsTest, CloseUpSkinListPutsEyelashesFifthOnlyWhenThereAreAny) {
  lib_stats::set_character_data("color", 4);
  lib_stats::set_character_data("eyes_color", 2);
  wear(nullptr, nullptr, nullptr);
  // A stored 0 and a missing value both mean no eyelashes, and the list then closes up without a
  // gap or an empty name.
  for (Json lashes : {Json(0), Json(nullptr)}) {
    lib_stats::set_character_data("eyelashes", lashes, true);
    EXPECT_EQ(spa_items::get_character_skin("dentist"), (Strings{"c4", "pupils2", "c_no_tint", "towel1", "towel1_hat"}));
  }
  lib_stats::set_character_data("eyelashes", 3);
  wear(90, nullptr, nullptr);
  // With eyelashes 3 the extra skin sits between c_no_tint and the towel skins. The scene name
  // makes no difference here: an unknown one still gives the full list.
  EXPECT_EQ(spa_items::get_character_skin("whatever"),
            (Strings{"c4", "pupils2", "c_no_tint", "eyelashes3", "towel3", "towel3_hat"}));
}

// A new game's record names no fur: the close-up wears the first fur and
// tints that fur's parts, so the fur machine's hue shows on it.
TEST_F(SpaItemsTest, ThePlayersFurIsTheFirstUntilOneIsChosen) {
  EXPECT_TRUE(lib_stats::get_character_data("color", true).is_null());
  EXPECT_EQ(spa_items::own_fur_color(), 1);
  EXPECT_EQ(spa_items::setup_effect_attachments(spa_items::own_fur_color()).front(), "c1/d_head");
  lib_stats::set_character_data("color", 4);
  EXPECT_EQ(spa_items::own_fur_color(), 4);
}

// The sampled positions pin the order as well as the names. Index 2 matters most, because the body
// has its own cat_body/ prefix in front of the fur folder.
TEST_F(SpaItemsTest, EffectListHasThirtyTwoNamesAndNothingWhenOffOrWithoutAnId) {
  auto list = spa_items::setup_effect_attachments(7);
  ASSERT_EQ(list.size(), 32u);
  EXPECT_EQ(list.front(), "c7/d_head");
  EXPECT_EQ(list[2], "cat_body/c7/body");
  EXPECT_EQ(list[11], "c7/d_eyes_open_mouth");
  EXPECT_EQ(list[20], "c7/d_eyes9");
  EXPECT_EQ(list[30], "c7/d_snout10");
  EXPECT_EQ(list.back(), "c7/snout11");
  for (Json bad : {Json(nullptr), Json("")}) EXPECT_TRUE(spa_items::setup_effect_attachments(bad).empty());
  // Cleared first, so that the message found below can only come from the array passed next. Null
  // and empty text give an empty list too.
  platform::log::clear();
  EXPECT_TRUE(spa_items::setup_effect_attachments(Json::array({7})).empty());
  EXPECT_TRUE(platform::log::contains("fur colour id of the wrong type")) << "a fur id of the wrong type is named";
  state_env::set_constant("allow_attachment_effects", false);
  // Fur 7 gave 32 names above, so the empty list here comes from the switched-off constant alone.
  EXPECT_TRUE(spa_items::setup_effect_attachments(7).empty());
}

// A close-up figure with one slot per hook kind, built the way the treatment
// scenes build theirs: the image factory passes each picture through
// set_attachment_effect.
class HookTest : public SpaItemsTest {
 protected:
  std::shared_ptr<lib_big_spine::BigSpine> big;
  // Shared with the options function passed in build, so a test can change the opacities after the
  // figure exists and see them at the next pose.
  std::shared_ptr<platform::anim::Fields> bags = std::make_shared<platform::anim::Fields>();
  // Read once by build, so a test has to set it beforehand.
  bool with_options = true;

  // Each slot's region name is what the rules match: a fur part, an eyelash, a left and a right
  // eye bag, an eye bag that is also in the fur list, and a nose that no rule names. The slot
  // names are just handles for the tests.
  void build() {
    auto region = [](const char* n) { return Json{{"name", n}, {"width", 20}, {"height", 20}}; };
    Json data = {{"skeleton", {{"width", 40}, {"height", 40}}},
                 {"bones", {{{"name", "root"}}}},
                 {"slots",
                  {{{"name", "head"}, {"bone", "root"}, {"attachment", "head"}},
                   {{"name", "lash"}, {"bone", "root"}, {"attachment", "lash"}},
                   {{"name", "bag_l"}, {"bone", "root"}, {"attachment", "bag_l"}},
                   {{"name", "bag_r"}, {"bone", "root"}, {"attachment", "bag_r"}},
                   {{"name", "furbag"}, {"bone", "root"}, {"attachment", "furbag"}},
                   {{"name", "plain"}, {"bone", "root"}, {"attachment", "plain"}}}},
                 {"skins",
                  {{"default",
                    {{"head", {{"head", region("c7/d_head")}}},
                     {"lash", {{"lash", region("eyelashes/eyelashes2")}}},
                     {"bag_l", {{"bag_l", region("doc/eyebags_l")}}},
                     {"bag_r", {{"bag_r", region("doc/eyebags_r")}}},
                     {"furbag", {{"furbag", region("c7/eyebags_l_fur")}}},
                     {"plain", {{"plain", region("c7/nose")}}}}}}}};
    lib_object_spine::Params p;
    p.use_spine_table = true;
    p.spine_data = data;
    // Held by a shared pointer that the image factory captures, so the list lives as long as the
    // factory and not just until build returns.
    auto fur = std::make_shared<Strings>(spa_items::setup_effect_attachments(7));
    // Added by hand so that one picture fits two rules, which lets a test see which of them wins.
    fur->push_back("c7/eyebags_l_fur");
    // The function returns the shared bags at the time it is called. A null function stands for a
    // figure built without eye bag options.
    auto opts = with_options ? spa_items::EyebagOptions([b = bags] { return b; }) : nullptr;
    p.create_image = [fur, opts](platform::skeleton::Skeleton& s, const platform::skeleton::Attachment& a) {
      auto img = display::new_image(nullptr, a.name + ".png", a.width, a.height);
      return spa_items::set_attachment_effect(img, a.name, s, *fur, opts);
    };
    big = lib_big_spine::new_spine_object(p);
    ASSERT_TRUE(big->create());
    // One pose is run here, so the tests can look at effects and opacity straight after build.
    big->skeleton->updateWorldTransform();
  }
  display::Node& img(const char* slot) { return *big->skeleton->image(slot); }
  // A picture without an effect reads as empty text, so a test can compare names without testing
  // for presence first.
  std::string effect(const char* slot) { return img(slot).effect() ? img(slot).effect()->name : ""; }
  void TearDown() override {
    if (big) big->destroy();
    SpaItemsTest::TearDown();
  }
};

TEST_F(HookTest, EachAttachmentTakesTheFirstRuleThatMatches) {
  // Stored before build, because the first pose already puts the hue on the fur parts.
  lib_stats::set_character_data("hue_slider_value", 0.25);
  build();
  EXPECT_EQ(effect("head"), "filter.hue");
  EXPECT_EQ(effect("lash"), platform::effects::custom_name("gradient_fill_center"));
  // Named in the fur list as well as an eye bag: the fur tint only.
  bags->values["current_eyebags_alpha_left"] = 0.3;
  big->skeleton->updateWorldTransform();
  EXPECT_EQ(effect("furbag"), "filter.hue");
  // The opacity stays 1 although the left value is 0.3: the fur rule matched first, so the eye bag
  // rule was not applied to this picture.
  EXPECT_FLOAT_EQ(img("furbag").alpha, 1);
  EXPECT_EQ(effect("plain"), "");
  // Something that takes the tint off gets it back at the next pose.
  img("head").set_effect("");
  big->skeleton->updateWorldTransform();
  EXPECT_EQ(effect("head"), "filter.hue");
}

TEST_F(HookTest, EyeBagsFollowTheOptionsFrameByFrame) {
  build();
  EXPECT_FLOAT_EQ(img("bag_l").alpha, 1) << "a field not set keeps the skeleton's opacity";
  bags->values["current_eyebags_alpha_left"] = 1;
  bags->values["current_eyebags_alpha_right"] = 0.8;
  platform::anim::TransitionParams fade;
  fade.time = 1000;
  // Only the left value fades, from 1 to 0 over 1000 ms. After 500 ms it is near 0.5, with some
  // slack for the frame step, while the right one stays at 0.8.
  fade.props = {{"current_eyebags_alpha_left", 0}};
  platform::anim::transitions().to(bags, fade);
  step(500);
  // The fade changes the shared values, and the pictures take them over when the skeleton is
  // posed. Without this call the old opacity would still be read.
  big->skeleton->updateWorldTransform();
  EXPECT_NEAR(img("bag_l").alpha, 0.5, 0.03);
  EXPECT_FLOAT_EQ(img("bag_r").alpha, 0.8f);
  // 500 + 600 = 1100 ms is past the end of the fade, so the value must be exactly 0.
  step(600);
  big->skeleton->updateWorldTransform();
  EXPECT_FLOAT_EQ(img("bag_l").alpha, 0);
}

TEST_F(HookTest, WithoutOptionsOrWithEffectsOffNothingChanges) {
  with_options = false;
  build();
  big->skeleton->updateWorldTransform();
  EXPECT_FLOAT_EQ(img("bag_l").alpha, 1);
  // build replaces the pointer, so the first figure is destroyed before the second one is made.
  big->destroy();
  state_env::set_constant("allow_attachment_effects", false);
  with_options = true;
  // A left value of 0 would make the bag invisible if its rule still ran. The opacity of 1 below
  // shows that the constant switches that off too, even with options given.
  bags->values["current_eyebags_alpha_left"] = 0;
  build();
  EXPECT_EQ(effect("head"), "");
  EXPECT_EQ(effect("lash"), "");
  EXPECT_FLOAT_EQ(img("bag_l").alpha, 1);
}

// --- Tool cup ---------------------------------------------------------------

TEST_F(SpaItemsTest, ToolCupParksByKindOrByTheToolsOwnSpot) {
  auto cup = keep(spa_items::new_tool_cup({.def_name = "dentist", .x = 100, .y = 200}));
  ASSERT_TRUE(cup);
  EXPECT_EQ(cup->items->count("reflection"), 1u);
  auto face = keep(spa_items::new_tool_cup({.def_name = "facecare"}));
  EXPECT_EQ(face->items->count("reflection"), 0u);
  EXPECT_FALSE(spa_items::new_tool_cup({.def_name = "nowhere"}));
  // A tool's own park_coords replace the spot of its kind as a whole. The picker alone gets 6,
  // -20, rotation 7 and middle_front; with its own 3, -4 it falls back to rotation 0 and
  // middle_back, not to the picker's values. An unlisted rotation or layer takes those defaults.
  struct Case {
    Json fields;
    float x, y, r;
    const char* layer;
  } cases[] = {
      {{{"tool_kind", "toothbrush"}}, -17, -17, 0, "middle_back"},
      {{{"tool_kind", "picker"}}, 6, -20, 7, "middle_front"},
      {{{"tool_kind", "roller"}}, 0, -10, 7, "middle_back"},
      {{{"tool_kind", "sponge"}}, 0, 0, 0, "middle_back"},
      {{{"tool_kind", "picker"}, {"park_coords", {{"x", 3}, {"y", -4}}}}, 3, -4, 0, "middle_back"},
      {{{"park_coords", {{"x", 1}, {"y", 2}, {"r", 12}, {"layer", "middle_front"}}}}, 1, 2, 12, "middle_front"},
  };
  for (auto& c : cases) {
    auto tool = keep(lib_object::new_object());
    tool->fields = c.fields;
    tool->fields["is_parking"] = true;
    // The second argument parks at once: parent, position, rotation and flag are checked without
    // any time passing.
    cup->park(tool, true);
    SCOPED_TRACE(c.fields.dump());
    EXPECT_EQ(tool->parent(), cup->layers->at(c.layer).get());
    EXPECT_FLOAT_EQ(tool->x, c.x);
    EXPECT_FLOAT_EQ(tool->y, c.y);
    EXPECT_FLOAT_EQ(tool->rotation, c.r);
    EXPECT_EQ(tool->fields["is_parking"], false);
  }
  cup->park(nullptr, false);  // nothing happens
}

// The second call comes 100 ms into the first glide. If the first one were not cancelled, its
// later steps would still move the tool and end the parking early.
TEST_F(SpaItemsTest, AnimatedParkGlidesDropsAndASecondParkReplacesTheFirst) {
  auto scene = keep(lib_object::new_object());
  auto cup = keep(spa_items::new_tool_cup({.def_name = "dentist", .x = 100, .y = 200, .group = scene}));
  auto tool = keep(lib_object::new_object());
  scene->insert(tool);
  tool->fields = {{"tool_kind", "toothbrush"}, {"is_parking", true}};
  tool->rotation = 30;
  cup->park(tool);
  step(100);
  cup->park(tool);  // starts over from where it is
  step(250);
  // After the glide it hangs 45 px above its spot inside the cup.
  EXPECT_EQ(tool->parent(), cup->layers->at("middle_back").get());
  // The tool already belongs to the cup, but the flag stays true until it has dropped to its spot,
  // which the next 200 ms cover.
  EXPECT_TRUE(tool->fields["is_parking"].get<bool>());
  step(200);
  EXPECT_FLOAT_EQ(tool->y, -17);
  EXPECT_FALSE(tool->fields["is_parking"].get<bool>());
  // The remaining movement gets 600 ms more, 1050 ms after the second call in all, before x, scale
  // and the cleared park transition are checked.
  step(600);
  EXPECT_FLOAT_EQ(tool->x, -17);
  EXPECT_FLOAT_EQ(tool->yScale, 1);
  EXPECT_FLOAT_EQ(tool->rotation, 30) << "an animated park keeps the rotation";
  EXPECT_FALSE(tool->transitions->count("park"));
}

// --- Candle ----------------------------------------------------------------

TEST_F(SpaItemsTest, CandleSwitchesOnTouchAndOnlyWhileEnabled) {
  // Counts the switches. Two began touches give 2; the moved touch is handled but does not switch
  // or call back, and neither does a touch while disabled.
  int calls = 0;
  auto c = keep(spa_items::new_candle({.id = "bath_2", .callback = [&] { ++calls; }}));
  ASSERT_TRUE(c);
  EXPECT_TRUE(c->is_on);
  EXPECT_FLOAT_EQ(c->light()->y, -36.5f);
  EXPECT_EQ(c->items->at("glow")->effect()->name, platform::effects::custom_name("flag_shader_h"));
  EXPECT_FALSE(spa_items::new_candle({.id = "nowhere"}));
  display::TouchEvent began;
  began.phase = "began";
  EXPECT_TRUE(c->dispatch_touch(began));
  // The second touch arrives while the first change is probably still being animated, so the full
  // opacity and scale checked later show that the relighting won.
  step(100);
  EXPECT_TRUE(c->dispatch_touch(began));  // twice quickly: lit again
  display::TouchEvent moved;
  moved.phase = "moved";
  EXPECT_TRUE(c->dispatch_touch(moved)) << "every phase of an enabled candle is handled";
  step(800);
  EXPECT_TRUE(c->is_on);
  EXPECT_EQ(calls, 2);
  EXPECT_FLOAT_EQ(c->light()->alpha, 1);
  EXPECT_FLOAT_EQ(c->light()->xScale, 1);
  c->enable(false);
  EXPECT_FALSE(c->dispatch_touch(began)) << "a disabled candle lets the touch through";
  EXPECT_TRUE(c->is_on);
  EXPECT_EQ(calls, 2);
}

TEST_F(SpaItemsTest, BlowingOutTheSecondCandleMovesTheSharedSmokeToIt) {
  auto a = keep(spa_items::new_candle({.id = "reception"}));
  auto b = keep(spa_items::new_candle({.id = "bath_1", .x = 50}));
  // The flags put the candle out at once, which also starts the smoke. Asking for the smoke with
  // empty parameters then hands back the shared emitter, so the test can see which candle holds
  // it.
  a->glow(false, true);
  auto smoke = lib_particles::candle_smoke_particles({});
  ASSERT_TRUE(smoke);
  EXPECT_EQ(smoke->parent(), a.get());
  EXPECT_FLOAT_EQ(smoke->y, -40);
  EXPECT_EQ(a->items->at("glow")->effect(), std::nullopt);
  b->glow(false, true);
  EXPECT_EQ(lib_particles::candle_smoke_particles({}), smoke);
  EXPECT_EQ(smoke->parent(), b.get());
  EXPECT_FLOAT_EQ(smoke->y, -45);
  // Destroying a candle takes the shared emitter; the next puff makes a new one.
  b->destroy();
  // This candle is already out, yet asking again still gives a puff and so a new emitter. The test
  // keeps the old one in smoke, so its address cannot be reused and the comparison below is
  // reliable.
  a->glow(false, true);
  auto next = lib_particles::candle_smoke_particles({});
  EXPECT_NE(next, smoke);
  EXPECT_EQ(next->parent(), a.get());
}

TEST_F(SpaItemsTest, CandleFlameDrawnInALightnessGroupComesBackOnDestroy) {
  auto scene = keep(lib_object::new_object());
  auto dark = display::new_group(scene.get());
  // The group is shifted on purpose. The flame must still appear at x 100 on the screen, so moving
  // it into the group has to make up for the 10 points. Its y of 74 is 26 above the candle's 100.
  dark->x = 10;
  auto c = keep(spa_items::new_candle({.id = "reception", .x = 100, .y = 100, .group = scene, .lightness_group = dark}));
  // This reference keeps the flame alive after the candle is destroyed, so its parent can still be
  // read.
  auto light = c->light();
  EXPECT_EQ(light->parent(), dark.get());
  auto at = light->local_to_content(0, 0);
  EXPECT_FLOAT_EQ(at.x, 100);
  EXPECT_FLOAT_EQ(at.y, 74);
  c->destroy();
  EXPECT_NE(light->parent(), dark.get());
}

// --- Progress bar ----------------------------------------------------------

TEST_F(SpaItemsTest, ProgressBarClampsAndSweepsAtFiveHundredMsPerFill) {
  auto bar = keep(spa_items::new_progress_bar({.x = 240, .y = 25, .scale = 2}));
  // The base width scale of 1.75 is multiplied by the given scale: 1.75 * 2 = 3.5.
  EXPECT_FLOAT_EQ(bar->xScale, 3.5f);
  EXPECT_NEAR(bar->fill_scale(), 0.001, 1e-6) << "zero leaves a sliver";
  EXPECT_FLOAT_EQ(bar->items->at("fill")->x, -71.5f);
  // Progress is a percentage: 150 is clamped to 100, a fill scale of 1. The second argument skips
  // the sweep.
  bar->set_progress(150, true);
  EXPECT_DOUBLE_EQ(bar->fill_scale(), 1);
  bar->set_progress(0, true);
  // A sweep takes 500 ms for the whole bar, so 0 to 50 needs 250 ms: not there yet at 200 ms,
  // arrived at 270 ms.
  bar->set_progress(50);
  step(200);
  EXPECT_LT(bar->fill_scale(), 0.5);
  step(70);
  EXPECT_NEAR(bar->fill_scale(), 0.5, 1e-6);
  bar->set_progress(std::nan(""), true);
  EXPECT_NEAR(bar->fill_scale(), 0.001, 1e-6) << "a value that is no number counts as 0";
}

TEST_F(SpaItemsTest, ProgressBarPopsInAndOutAndAnInstantShowStopsThePop) {
  auto bar = keep(spa_items::new_progress_bar({}));
  bar->show(false, true);
  EXPECT_FALSE(bar->isVisible);
  bar->show(true);
  EXPECT_TRUE(bar->isVisible);
  step(150);
  // The pop overshoots: after 150 ms the bar is wider than its resting 1.75, and by 450 ms it has
  // settled.
  EXPECT_GT(bar->xScale, 1.75f);
  step(300);
  EXPECT_FLOAT_EQ(bar->xScale, 1.75f);
  EXPECT_FLOAT_EQ(bar->yScale, 1.5f);
  bar->show(false);
  step(400);
  EXPECT_FALSE(bar->isVisible);
  bar->show(true);
  step(100);
  // Comes 100 ms into a pop. It has to set the resting scales and also stop the running animation,
  // which would otherwise go on changing them during the following 300 ms.
  bar->show(true, true);
  step(300);
  EXPECT_FLOAT_EQ(bar->xScale, 1.75f);
  EXPECT_FLOAT_EQ(bar->yScale, 1.5f);
  EXPECT_TRUE(bar->isVisible);
}

}  // namespace
