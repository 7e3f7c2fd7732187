#include "startup_fixture.hpp"

#include <vector>

#include "platform/display/shapes.hpp"
#include "platform/display/stage.hpp"
#include "platform/input/event_bus.hpp"
#include "platform/input/touch.hpp"

namespace {

namespace scene = platform::scene;
namespace display = platform::display;

// A wide room with a camera, a pet and a few items, or a town with a world.
struct FakeGame : launch_links::GameHandle {
  // Created without a parent; GameScene::create puts it into the scene's view, so the items are
  // part of a scene only once that scene has been entered.
  display::NodePtr group = display::new_group(nullptr);
  // Two separate sets: add fills only items, and world_items stays empty unless a test fills it.
  std::map<std::string, display::NodePtr> items, world_items;
  // The optional abilities of a room are all off at first, so a test turns on just those its link
  // needs.
  bool camera = false, world = false, has_y = false;
  // Left empty, it tells the caller that the room has no camera limits.
  std::optional<std::pair<double, double>> range;
  Json room_params = Json::object();
  // Keeps the camera calls in the order they arrive, so a test can check the sequence as well as
  // the result.
  std::vector<std::string> calls;
  double camera_x = 0;
  double flip = 0;

  // The position is relative to group. A name added twice would point to the newer rectangle only,
  // with the older one still in the group.
  display::NodePtr add(const std::string& name, float x, float y) {
    auto n = display::new_rect(group.get(), x, y, 10, 10);
    n->name = name;
    items[name] = n;
    return n;
  }
  // An unknown name gives nullptr, which is how a link's item counts as missing.
  display::NodePtr item(const std::string& name) override {
    auto it = items.find(name);
    return it == items.end() ? nullptr : it->second;
  }
  display::NodePtr view() override { return group; }
  Json params() const override { return room_params; }
  bool can_position_camera() const override { return camera; }
  void position_camera(double x) override {
    camera_x = x;
    calls.push_back("position_camera");
  }
  void start_camera(bool on, bool) override { calls.push_back(on ? "start_camera" : "stop_camera"); }
  std::optional<std::pair<double, double>> camera_range() const override { return range; }
  bool has_calc_character_y() const override { return has_y; }
  std::optional<double> calc_character_y() override { return 123; }
  void set_char_flip(bool, double x_scale) override { flip = x_scale; }
  bool has_world() const override { return world; }
  // Only "bakery" has a place on the map; any other name gives nullopt, the case of a target the
  // town doesn't know.
  std::optional<double> get_map_position(const std::string& place) override {
    return place == "bakery" ? std::optional<double>(40) : std::nullopt;
  }
  display::NodePtr world_item(const std::string& name) override {
    auto it = world_items.find(name);
    return it == world_items.end() ? nullptr : it->second;
  }
};

// A scene that also hands out a game. The game must be set before create runs, since create uses
// its group without a check.
struct GameScene : scene::Scene, launch_links::HasGameHandle {
  std::shared_ptr<FakeGame> game;
  // When this is null, the scene gets no on_bbl_speech function at all.
  std::vector<Json>* speech = nullptr;
  void create(const scene::Json&) override {
    view->insert(game->group);
    if (speech)
      functions["on_bbl_speech"] = [this](const Json& p) {
        speech->push_back(p);
        return Json();
      };
  }
  // The raw pointer stays owned by the shared game, which the fixture also holds, so it outlives a
  // change of scene.
  launch_links::GameHandle* get_game_handle() override { return game.get(); }
};

class LaunchLinksTest : public StartupTest {
 protected:
  std::vector<Json> pressed;
  std::vector<display::NodePtr> hands;
  int destroyed = 0, clicking = 0;
  // One game serves every scene that use_game_scene creates, so a test can prepare it before
  // entering and inspect it after the link.
  std::shared_ptr<FakeGame> game = std::make_shared<FakeGame>();
  std::vector<Json> speech;

  // The base fixture is set up first; settings, hooks and routes then go on top of it.
  void SetUp() override {
    StartupTest::SetUp();
    // The scheme must match the prefix that open_link writes.
    settings::load({{"debug", false}, {"url_scheme", "pomsi"}});
    lib_stats::store().tutorial_mode = false;
    auto& hk = launch_links::hooks();
    // Reads the store at each call instead of keeping a value, so a test can begin or end the
    // tutorial while a link is still at work.
    hk.tutorial_mode = [] { return lib_stats::store().tutorial_mode; };
    hk.main_interface_button_handler = [this](const Json& e) { pressed.push_back(e["target"]); };
    hk.new_hint_hand = [this] {
      auto hand = display::new_group(nullptr);
      hand->name = "hint_hand";
      // The rectangle gives the otherwise empty group a size, which the touch test needs to find
      // the middle of the hand.
      display::new_rect(hand.get(), 0, 0, 20, 20);
      hands.push_back(hand);
      return hand;
    };
    hk.click_hint = [this](const display::NodePtr&) { ++clicking; };
    // Really takes the hand off its parent, as the tests check through parent() as well as through
    // the counter.
    hk.destroy_hint = [this](const display::NodePtr& hand) {
      ++destroyed;
      hand->remove_self();
    };
    lib_deeplink::init(launch_links::routes(Json::object()));
  }

  // Registers the name with a factory that builds a new scene at each entry but passes in the same
  // game and speech list.
  void use_game_scene(const std::string& name) {
    scene::register_scene(name, [this] {
      auto s = std::make_shared<GameScene>();
      s->game = game;
      s->speech = &speech;
      return s;
    });
  }

  void go(const std::string& name) {
    scene::goto_scene(name);
    h->frames(2);
  }

  // The query is appended as it stands, without escaping, so a test can send malformed bytes too.
  void open_link(const std::string& query) {
    platform::input::bus().dispatch("system", {{"type", "applicationOpen"}, {"url", "pomsi://open?" + query}});
  }
};

TEST_F(LaunchLinksTest, WarmLinkOpensItsSceneWithTheCrossFadeAndThenRunsTheShop) {
  go("home_livingroom");
  std::vector<std::size_t> pressed_at_did;
  // Notes how many shop presses had happened when the kitchen reported "did"; a single 0 means it
  // was shown once, before the shop opened.
  auto id = scene::add_observer([&](const std::string& op, const std::string& name, const Json& o) {
    if (op == "show" && name == "home_kitchen" && o["phase"] == "did") pressed_at_did.push_back(pressed.size());
  });
  open_link("scene=kitchen&action=shop&kind=food");
  EXPECT_EQ(scene::current_name(), "home_kitchen");
  EXPECT_TRUE(scene::changing());
  // 84 ms is still inside the cross-fade; the further 50 ms bring the total to 134 ms and past its
  // end.
  h->advance(84);
  EXPECT_TRUE(scene::changing());  // the cross-fade takes 100 ms
  h->advance(50);
  scene::remove_observer(id);
  EXPECT_EQ(pressed_at_did, (std::vector<std::size_t>{0}));  // the shop opens after the show, not during it
  ASSERT_EQ(pressed.size(), 1u);
  EXPECT_EQ(pressed[0], (Json{{"name", "button_buy"}, {"which", "food"}, {"no_transition", true}}));
}

TEST_F(LaunchLinksTest, ShopKindsOpenOnlyInTheirRooms) {
  struct Case {
    const char* scene;
    const char* query;
    Json target;  // null: nothing opens
  };
  // The link's kind is not always the name the button gets: potions become "meds" and inapp
  // becomes "coins", where item_id is passed on as zoom_item_id. The same kind can open in one
  // room and do nothing in another.
  const std::vector<Case> cases = {
      {"home_livingroom", "action=shop&kind=food", nullptr},
      {"home_bathroom", "action=shop&kind=food", nullptr},
      {"home_kitchen", "action=shop&kind=food", {{"name", "button_buy"}, {"which", "food"}, {"no_transition", true}}},
      {"home_bathroom", "action=shop&kind=potions",
       {{"name", "button_buy"}, {"which", "meds"}, {"no_transition", true}}},
      {"home_zorarerar", "action=shop&kind=inapp&item_id=gems_3",
       {{"name", "button_buy"}, {"which", "coins"}, {"no_transition", true}, {"zoom_item_id", "gems_3"}}},
      {"home_art_room", "action=shop&kind=furniture",
       {{"name", "button_buy"}, {"which", "furniture"}, {"no_transition", true}}},
      {"spa_reception", "action=shop&kind=inapp", nullptr},
      {"home_kitchen", "action=shop&kind=clothes", nullptr},
      {"home_kitchen", "action=shop", nullptr},
      {"home_kitchen", "action=shop&kind=rockets", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.scene) + " " + c.query);
    // Emptied for each case, so a press from the case before can't be taken for this one's.
    pressed.clear();
    go(c.scene);
    open_link(c.query);
    if (c.target.is_null()) {
      EXPECT_TRUE(pressed.empty());
    } else {
      ASSERT_EQ(pressed.size(), 1u);
      EXPECT_EQ(pressed[0], c.target);
    }
  }
}

// The item is kept only as a number: "big" becomes null while the category still counts, and "12"
// arrives as the number 12.
TEST_F(LaunchLinksTest, ClothesLinkLeavesTheWardrobeItsCategoryAndANumericItemOnly) {
  go("home_bedroom");
  open_link("action=shop&kind=clothes&cat=hats&item=big");
  EXPECT_EQ(startup_globals().active_wardrobe, (Json{{"wardrobe", "hats"}, {"item_id", nullptr}}));
  ASSERT_EQ(pressed.size(), 1u);
  EXPECT_EQ(pressed[0]["which"], "clothes");
  open_link("action=shop&kind=clothes&cat=shoes&item=12");
  EXPECT_EQ(startup_globals().active_wardrobe, (Json{{"wardrobe", "shoes"}, {"item_id", 12}}));
}

TEST_F(LaunchLinksTest, WithoutAMainInterfaceTheShopDoesNothing) {
  // An empty function stands for the absent interface; calling it would throw, so the link has to
  // check it first.
  launch_links::hooks().main_interface_button_handler = nullptr;
  go("home_kitchen");
  open_link("action=shop&kind=food");
  EXPECT_TRUE(pressed.empty());
}

// During the tutorial an opened link neither changes the scene nor runs its
// action; afterwards the same link does both.
TEST_F(LaunchLinksTest, DuringTheTutorialAWarmLinkChangesNoScene) {
  go("home_livingroom");
  lib_stats::store().tutorial_mode = true;
  open_link("scene=kitchen&action=shop&kind=food");
  h->advance(200);
  EXPECT_EQ(scene::current_name(), "home_livingroom");
  EXPECT_TRUE(pressed.empty());
  lib_stats::store().tutorial_mode = false;
  open_link("scene=kitchen&action=shop&kind=food");
  h->advance(200);
  EXPECT_EQ(scene::current_name(), "home_kitchen");
  EXPECT_EQ(pressed.size(), 1u);
}

// The link is accepted while the tutorial is off and its action waits for the kitchen. By the time
// the action is due the condition has turned false, so the shop stays shut.
TEST_F(LaunchLinksTest, TheConditionIsAskedWhenTheActionRunsNotWhenTheLinkArrives) {
  go("home_livingroom");
  open_link("scene=kitchen&action=shop&kind=food");
  lib_stats::store().tutorial_mode = true;  // the tutorial began while the kitchen was opening
  h->advance(200);
  EXPECT_TRUE(pressed.empty());
}

TEST_F(LaunchLinksTest, HintPlacesAClickingHandBesideTheItemInItsParent) {
  use_game_scene("home_bathroom");
  auto towel = game->add("towel", 100, 50);
  go("home_bathroom");
  open_link("action=hint&item=towel&x=5&y=abc&flip=1");
  ASSERT_EQ(hands.size(), 1u);
  auto hand = hands[0];
  // Sharing the item's parent puts both in the same coordinates, so the offset simply adds up: 100
  // + 5 = 105.
  EXPECT_EQ(hand->parent(), towel->parent());
  EXPECT_FLOAT_EQ(hand->x, 105);
  EXPECT_FLOAT_EQ(hand->y, 50);  // letters count as no offset
  EXPECT_FLOAT_EQ(hand->xScale, -1);
  EXPECT_EQ(clicking, 1);
  ASSERT_TRUE(lib_deeplink::module().hint_hand.has_value());

  // A second hint removes the first hand before showing the new one.
  open_link("action=hint&item=towel");
  EXPECT_EQ(destroyed, 1);
  ASSERT_EQ(hands.size(), 2u);
  EXPECT_EQ(hands[0]->parent(), nullptr);
  EXPECT_FLOAT_EQ(hands[1]->xScale, 1);

  // The "deeplink" event removes it; a second one finds nothing to remove.
  platform::input::bus().dispatch("deeplink", {{"action", "destroy_hint"}});
  // The counter reaches 2 from the replaced hand and the first event; this repeat must not raise
  // it to 3.
  platform::input::bus().dispatch("deeplink", {{"action", "destroy_hint"}});
  EXPECT_EQ(destroyed, 2);
  EXPECT_FALSE(lib_deeplink::module().hint_hand.has_value());
}

TEST_F(LaunchLinksTest, ATouchOnTheHandRemovesIt) {
  use_game_scene("home_bathroom");
  game->add("towel", 100, 50);
  go("home_bathroom");
  open_link("action=hint&item=towel");
  ASSERT_EQ(hands.size(), 1u);
  // Taps the middle of the hand's bounds in content coordinates, since its own x and y are
  // relative to its parent.
  auto b = hands[0]->content_bounds();
  h->tap_at((b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2);
  EXPECT_EQ(destroyed, 1);
  EXPECT_FALSE(lib_deeplink::module().hint_hand.has_value());
}

TEST_F(LaunchLinksTest, HiddenOrMissingHintItemsShowNoHand) {
  use_game_scene("home_bathroom");
  game->add("towel", 100, 50)->isVisible = false;
  game->world = true;
  go("home_bathroom");
  open_link("action=hint&item=towel");
  open_link("action=hint&item=nothing");
  open_link("action=hint&item=towel&ui=1");  // no interface item of that name
  EXPECT_TRUE(hands.empty());
  // An item of the interface is found while the scene has a game object...
  auto hud = display::new_group(nullptr);
  auto button = display::new_rect(hud.get(), 40, 30, 10, 10);
  // Until this hook is set there is no interface to search, which is why the earlier ui=1 link
  // found nothing. It knows only "button_buy".
  launch_links::hooks().main_interface_item = [button](const std::string& name) -> display::NodePtr {
    return name == "button_buy" ? button : nullptr;
  };
  open_link("action=hint&item=button_buy&ui=1&x=5");
  ASSERT_EQ(hands.size(), 1u);
  EXPECT_EQ(hands[0]->parent(), hud.get());
  EXPECT_FLOAT_EQ(hands[0]->x, 45);
  // ...and also in a scene without one, where only the interface can be searched.
  scene::register_scene("minigame_choose_menu", [] { return std::make_shared<scene::Scene>(); });
  go("minigame_choose_menu");
  // The towel still exists in the fake game, but this scene offers no game handle, so neither link
  // adds a second hand.
  open_link("action=hint&item=towel");
  open_link("action=hint&zoom_item=towel&item=towel");
  EXPECT_EQ(hands.size(), 1u);
  open_link("action=hint&item=button_buy&ui=1&y=-8");
  ASSERT_EQ(hands.size(), 2u);
  EXPECT_EQ(hands[1]->parent(), hud.get());
  // The button's y of 30 and the offset of -8 give 22.
  EXPECT_FLOAT_EQ(hands[1]->y, 22);
}

TEST_F(LaunchLinksTest, ZoomMovesTheCameraAndPlacesThePetBesideTheItem) {
  const auto& m = display::stage().metrics();
  use_game_scene("spa_reception");
  game->camera = true;
  game->has_y = true;
  // The limits are wide enough that the pet's computed place is not cut off, so the plain formula
  // can be checked.
  game->room_params = {{"char_min_x", 0}, {"char_max_x", 10000}};
  game->add("desk", 50, 10);
  auto cat = game->add("cat", 0, 0);
  go("spa_reception");
  open_link("action=hint&zoom_item=desk&zoom_x=20");
  // The camera is stopped before it is placed and started again afterwards, in exactly this order.
  EXPECT_EQ(game->calls, (std::vector<std::string>{"stop_camera", "position_camera", "start_camera"}));
  // The desk's x of 50 plus the link's 20.
  double X = 70;  // the desk in the game's coordinates plus zoom_x
  // Moves the room so that X lands in the middle of the content: at a content width of 480, for
  // example, the camera would go to 240 - 70 = 170.
  EXPECT_DOUBLE_EQ(game->camera_x, m.contentWidth / 2.0 - X);
  // Left of the middle: the pet stands on the right, facing the desk.
  EXPECT_FLOAT_EQ(cat->x, static_cast<float>(X + m.actualContentWidth / 4.0));
  EXPECT_FLOAT_EQ(cat->y, 123);
  EXPECT_DOUBLE_EQ(game->flip, -1);
}

TEST_F(LaunchLinksTest, ZoomTargetsFromALinkAreClampedToTheRoom) {
  use_game_scene("spa_reception");
  game->camera = true;
  // These camera limits and the character limits below are separate: the first bound camera_x, the
  // second bound the pet's x.
  game->range = std::make_pair(-600.0, 0.0);
  game->room_params = {{"char_min_x", 40}, {"char_max_x", 900}};
  game->add("desk", 50, 10);
  auto cat = game->add("cat", 0, 0);
  cat->y = 77;
  go("spa_reception");
  for (const char* zoom : {"1e300", "-1e300", "inf", "nan"}) {
    SCOPED_TRACE(zoom);
    open_link(std::string("action=hint&zoom_item=desk&zoom_x=") + zoom);
    // A comparison with NaN is false, so these range checks would also fail if a NaN got through
    // to the camera or the pet.
    EXPECT_GE(game->camera_x, -600);
    EXPECT_LE(game->camera_x, 0);
    EXPECT_GE(cat->x, 40);
    EXPECT_LE(cat->x, 900);
    EXPECT_FLOAT_EQ(cat->y, 77);  // the room gives no height: the old one stays
  }
}

// In the town the link goes through the scene's on_bbl_speech function, which gets the place's
// name and not its map position of 40. An offset that is no number becomes 0, and the unknown
// castle sends nothing.
TEST_F(LaunchLinksTest, ZoomInTheTownTurnsTheMapThroughTheScene) {
  use_game_scene("home_zorarerar");
  game->world = true;
  go("home_zorarerar");
  open_link("action=hint&zoom_item=bakery&zoom_x=x");
  ASSERT_EQ(speech.size(), 1u);
  EXPECT_EQ(speech[0], (Json{{"pos", {{"object", "bakery"}, {"offset", 0}}}}));
  open_link("action=hint&zoom_item=castle");
  EXPECT_EQ(speech.size(), 1u);
}

TEST_F(LaunchLinksTest, SceneParametersArriveAsValidText) {
  Json heard;
  // A scene whose on_scene_load function copies its parameters into the test's own variable, to be
  // examined after the link has run.
  struct Loader : scene::Scene {
    Json* heard;
    void create(const scene::Json&) override {
      functions["on_scene_load"] = [this](const Json& p) {
        *heard = p;
        return Json();
      };
    }
  };
  scene::register_scene("home_kitchen", [&] {
    auto s = std::make_shared<Loader>();
    s->heard = &heard;
    return s;
  });
  go("home_kitchen");
  // The bytes ff and fe can't occur in valid UTF-8, so the note needs repair on the way, while the
  // percent sign in item must come through undecoded.
  open_link("action=on_scene_load&note=\xff\xfe" "ok&item=a%20b");
  ASSERT_TRUE(heard.is_object());
  EXPECT_EQ(heard["item"], "a%20b");
  // Writing out JSON throws on text that is not valid UTF-8, so this shows the note was repaired.
  EXPECT_NO_THROW(heard.dump());
  EXPECT_NE(heard["note"].get<std::string>().find("ok"), std::string::npos);
}

TEST_F(LaunchLinksTest, NumbersFromLinks) {
  lib_deeplink::Params p = {{"a", "12.5"}, {"b", "x"}, {"c", "0x10"}, {"d", "inf"}, {"e", ""}};
  EXPECT_DOUBLE_EQ(launch_links::number_or_zero(p, "a"), 12.5);
  EXPECT_DOUBLE_EQ(launch_links::number_or_zero(p, "b"), 0);
  // A hexadecimal text counts as a number: 0x10 is 16.
  EXPECT_DOUBLE_EQ(launch_links::number_or_zero(p, "c"), 16);
  // Infinity can be parsed but is no usable offset, so it gives 0, just as letters, an empty text
  // and an absent key do.
  EXPECT_DOUBLE_EQ(launch_links::number_or_zero(p, "d"), 0);
  EXPECT_DOUBLE_EQ(launch_links::number_or_zero(p, "e"), 0);
  EXPECT_DOUBLE_EQ(launch_links::number_or_zero(p, "missing"), 0);
}

}  // namespace
