/*
 * Drives the scene manager through changes, overlays, removals and texture release, and checks
 * what its scenes were told and in what order. Factories registered by name build probe scenes
 * that append a line to g_log for each callback, and the tests compare or count those lines. Time
 * moves only through the numbers passed to scene::update, so a change with an effect needs updates
 * to finish, while one without an effect runs to its end inside the call. The manager, stage,
 * input and log are shared state, so the fixture resets them before each test.
 */
#include <gtest/gtest.h>

#include "platform/display/shapes.hpp"
#include "platform/display/stage.hpp"
#include "platform/display/texture.hpp"
#include "platform/display/texture_memory.hpp"
#include "platform/input/touch.hpp"
#include "platform/log/log.hpp"
#include "platform/scene/scene.hpp"

using namespace platform;
using scene::Json;

namespace {
std::vector<std::string> g_log;

// Writes its callbacks to g_log as "name callback phase". The factories set no name; the manager
// has to fill it in before create runs, or the lines could not be told apart.
struct Probe : scene::Scene {
  bool remove_self_on_hide = false;
  void create(const Json& p) override { g_log.push_back(name + " create"); }
  void show(const std::string& phase, const Json&) override {
    // Asks for the current scene from inside the callback, which pins down that the switch has
    // already happened by show "will".
    g_log.push_back(name + " show " + phase + " current=" + scene::current_name());
  }
  void hide(const std::string& phase) override {
    g_log.push_back(name + " hide " + phase);
    // Removal is asked for while the scene's own hide is still running, so the manager has to keep
    // the object alive until the call returns.
    if (phase == "did" && remove_self_on_hide) scene::remove_scene(name);
  }
  void destroy() override { g_log.push_back(name + " destroy"); }
};
}  // namespace

class SceneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    scene::reset();
    display::stage().reset();
    input::reset();
    log::clear();
    // Cleared after scene::reset(), so a callback set off by the reset leaves no line in the
    // test's log.
    g_log.clear();
    // A factory and not a finished object: a scene that was removed is built anew when it is next
    // entered.
    for (const char* n : {"a", "b", "menu"}) scene::register_scene(n, [] { return std::make_shared<Probe>(); });
    scene::register_scene("leaver", [] {
      auto p = std::make_shared<Probe>();
      p->remove_self_on_hide = true;
      return p;
    });
  }
  void TearDown() override { scene::reset(); }
};

TEST_F(SceneTest, PhaseOrderAcrossAChangeWithAnEffect) {
  scene::goto_scene("a");
  // Drops the lines from entering "a", leaving those of the change itself.
  g_log.clear();
  scene::goto_scene("b", {"crossFade", 100});
  EXPECT_TRUE(scene::changing());
  scene::update(0);
  scene::update(50);
  scene::update(120);
  // The old scene hears "will" before the new one is created, and both "did" calls come last, the
  // old scene's first.
  EXPECT_EQ(g_log, (std::vector<std::string>{"a hide will", "b create", "b show will current=b", "a hide did",
                                              "b show did current=b"}));
  EXPECT_EQ(scene::current_name(), "b");
  EXPECT_EQ(scene::previous_name(), "a");
  // A scene that does not remove itself stays loaded after the change, with its view hidden.
  EXPECT_FALSE(scene::get_scene("a")->view->isVisible);
}

TEST_F(SceneTest, EveryEffectEndsOnTheSceneFullyShown) {
  for (const char* effect : {"crossFade", "fade", "zoomInOut", "fromTop", ""}) {
    // The registered factories must survive this reset, as the loop does not register them again.
    scene::reset(true);
    scene::goto_scene("a");
    scene::goto_scene("b", {effect, 100});
    scene::update(0);
    scene::update(40);  // part way
    // 130 of 100 is a progress of 1.3: an effect that did not stop at its end would leave alpha,
    // scale or position past the final value.
    scene::update(130);  // a frame past the end
    const auto& v = *scene::get_scene("b")->view;
    EXPECT_FLOAT_EQ(v.alpha, 1) << effect;
    EXPECT_FLOAT_EQ(v.xScale, 1) << effect;
    EXPECT_FLOAT_EQ(v.x, 0) << effect;
    EXPECT_FLOAT_EQ(v.y, 0) << effect;
    EXPECT_FALSE(scene::changing()) << effect;
  }
}

TEST_F(SceneTest, UnknownSceneChangesNothing) {
  scene::goto_scene("a");
  EXPECT_FALSE(scene::goto_scene("nowhere"));
  EXPECT_EQ(scene::current_name(), "a");
  EXPECT_TRUE(log::contains("no scene named 'nowhere'"));
}

TEST_F(SceneTest, ASceneMayRemoveItselfInItsHideDid) {
  scene::goto_scene("leaver");
  scene::goto_scene("a");
  // No update is needed here: without an effect, hide "did" has run, and removed the scene, before
  // goto_scene returned.
  EXPECT_EQ(scene::get_scene("leaver"), nullptr);
  EXPECT_NE(std::find(g_log.begin(), g_log.end(), "leaver destroy"), g_log.end());
  scene::goto_scene("leaver");  // re-entry builds it fresh
  EXPECT_EQ(std::count(g_log.begin(), g_log.end(), "leaver create"), 2);
}

TEST_F(SceneTest, ChangesAskedDuringAChangeWaitTheirTurn) {
  scene::goto_scene("a");
  scene::goto_scene("b", {"fade", 100});
  // Asked while the fade to "b" is under way, so it is held back and "b" stays current. The update
  // at 200 ends the fade and also carries out the waiting change, which has no effect of its own.
  scene::goto_scene("menu");
  EXPECT_EQ(scene::current_name(), "b");
  scene::update(0);
  scene::update(200);
  EXPECT_EQ(scene::current_name(), "menu");
}

TEST_F(SceneTest, ModalOverlayTakesTouchesAndHideIsHarmlessTwice) {
  scene::goto_scene("a");
  auto under = display::new_rect(scene::get_scene("a")->view.get(), 100, 100, 50, 50);
  int under_touches = 0;
  under->add_touch_listener([&](const display::TouchEvent&) { ++under_touches; return true; });
  input::touch("began", 100, 100, 0, 0);
  input::touch("ended", 100, 100, 0, 10);
  // One call for "began" and one for "ended".
  EXPECT_EQ(under_touches, 2);

  // The closing true makes the overlay modal: the next touch lands on the same point but the count
  // stays at 2. The scene below remains current and becomes the overlay's parent.
  scene::show_overlay("menu", {"", 0, Json::object(), true});
  EXPECT_EQ(scene::overlay_name(), "menu");
  EXPECT_EQ(scene::get_scene("menu")->parent, scene::get_scene("a"));
  input::touch("began", 100, 100, 0, 20);
  EXPECT_EQ(under_touches, 2);
  EXPECT_EQ(scene::current_name(), "a");

  scene::hide_overlay("crossFade", 100);
  // The first hide is still fading, so this one must not start another: "hide will" is counted
  // once.
  scene::hide_overlay("crossFade", 100);
  scene::update(0);
  scene::update(150);
  EXPECT_EQ(std::count(g_log.begin(), g_log.end(), "menu hide will"), 1);
  EXPECT_EQ(scene::overlay_name(), "");
  scene::hide_overlay();  // none open
}

TEST_F(SceneTest, SceneLayerStaysBelowLaterRootChildren) {
  // Added to the root before any scene is entered, yet the scene layer must still end up beneath
  // it.
  auto hud = display::new_group();
  scene::goto_scene("a");
  EXPECT_EQ(display::stage().root().children().front().get(), &scene::layer());
  EXPECT_EQ(display::stage().root().children().back(), hud);
}

TEST_F(SceneTest, VariablesLiveAcrossScenesAndObserversHearOperations) {
  std::vector<std::string> ops;
  scene::add_observer([&](const std::string& op, const std::string& n, const Json& o) {
    // Gives entries such as "show:a.will", or "goto:a" when the options carry no phase.
    ops.push_back(op + ":" + n + (o.contains("phase") ? "." + o["phase"].get<std::string>() : ""));
  });
  scene::set_variable("return_scene", "a");
  scene::goto_scene("a");
  scene::goto_scene("b");
  EXPECT_EQ(scene::variable("return_scene"), "a");
  EXPECT_TRUE(scene::variable("missing").is_null());
  scene::remove_scene("a");
  EXPECT_EQ(ops, (std::vector<std::string>{"goto:a", "create:a", "show:a.will", "show:a.did", "goto:b", "hide:a.will",
                                            "create:b", "show:b.will", "hide:a.did", "show:b.did", "remove:a"}));
  EXPECT_FALSE(scene::remove_scene("b"));  // the current scene stays
}

// An overlay that removes itself in its hide "did" is gone after every hide,
// with or without an effect, and comes back fresh each time it is shown; one
// that opens the next overlay from its hide "did" hands over cleanly.
TEST_F(SceneTest, AnOverlayShownAgainAndAgainIsDestroyedEachTimeItHides) {
  scene::goto_scene("a");
  // Odd rounds fade, even ones do not. Each round has its own stretch of time: round 3 updates at
  // 3000 and 3150 to show, then 3300 and 3450 to hide, and each gap of 150 outlasts the 100 of the
  // effect.
  for (int round = 0; round < 10; ++round) {
    const bool faded = round % 2 == 1;
    ASSERT_TRUE(scene::show_overlay("leaver", {faded ? "crossFade" : "", faded ? 100.0 : 0.0}));
    scene::update(round * 1000.0);
    scene::update(round * 1000.0 + 150);
    ASSERT_EQ(scene::overlay_name(), "leaver") << round;
    scene::hide_overlay(faded ? "fade" : "", faded ? 100 : 0);
    scene::update(round * 1000.0 + 300);
    scene::update(round * 1000.0 + 450);
    EXPECT_EQ(scene::overlay_name(), "") << round;
    EXPECT_EQ(scene::get_scene("leaver"), nullptr) << round;
    EXPECT_EQ(std::count(g_log.begin(), g_log.end(), "leaver destroy"), round + 1) << round;
  }
  EXPECT_EQ(std::count(g_log.begin(), g_log.end(), "leaver create"), 10);
  EXPECT_FALSE(log::contains("cannot be removed"));
  EXPECT_FALSE(log::contains("an overlay is open already"));
  EXPECT_EQ(scene::current_name(), "a");
}

TEST_F(SceneTest, AnOverlayMayOpenTheNextOneFromItsHideDid) {
  // The base hide runs first and removes this scene, then the next overlay is opened from the same
  // call. That works only if the overlay slot is already free when "did" is sent.
  struct Switcher : Probe {
    void hide(const std::string& phase) override {
      Probe::hide(phase);
      if (phase == "did") scene::show_overlay("menu");
    }
  };
  scene::register_scene("switcher", [] {
    auto p = std::make_shared<Switcher>();
    p->remove_self_on_hide = true;
    return p;
  });
  scene::goto_scene("a");
  scene::show_overlay("switcher");
  scene::hide_overlay();
  // "menu" is open as soon as hide_overlay returns, so the outgoing overlay's clean-up must not
  // clear the newcomer.
  EXPECT_EQ(scene::overlay_name(), "menu");
  EXPECT_EQ(scene::get_scene("switcher"), nullptr);
  scene::hide_overlay();
  EXPECT_EQ(scene::overlay_name(), "");
  EXPECT_FALSE(log::contains("cannot be removed"));
  EXPECT_FALSE(log::contains("an overlay is open already"));
}

// A screen that shows its own picture and one the other screen shows too.
struct Pictures : Probe {
  // Set by the factory, since create reads it.
  std::string own;
  void create(const Json& p) override {
    Probe::create(p);
    display::new_image(view.get(), own, 100, 50);
    display::new_image(view.get(), "images/none/shared_frame.png", 10, 10);
  }
};

TEST_F(SceneTest, LeavingAScreenReleasesThePicturesOnlyItShowed) {
  // Both screens remove themselves on leaving, and their own pictures have the same size, so the
  // expected memory is the same whichever is showing.
  for (const char* n : {"hall", "salon"})
    scene::register_scene(n, [n] {
      auto p = std::make_shared<Pictures>();
      p->remove_self_on_hide = true;
      p->own = std::string("images/none/") + n + "_floor.png";
      return p;
    });
  display::clear_texture_cache();
  // Measured as a starting point, so textures that live outside the cache do not upset the sums.
  const std::size_t base = display::texture_memory().bytes;
  // Four bytes a pixel: 5,000 pixels for the screen's own picture and 100 for the shared one make
  // 20,400 bytes.
  const std::size_t hall = (100 * 50 + 10 * 10) * 4;
  scene::goto_scene("hall");
  ASSERT_EQ(display::texture_memory().bytes, base + hall);
  // Keeps just the id. Holding the texture itself would keep it alive and defeat the check at the
  // end.
  const std::uint32_t frame = display::load_texture("images/none/shared_frame.png")->id;
  for (int round = 0; round < 3; ++round) {
    scene::goto_scene("salon");
    scene::update(0);  // frees the hall
    // The current screen's floor and the shared frame; a third entry would be the floor of the
    // screen just left.
    EXPECT_EQ(display::texture_cache_size(), 2u) << round;
    EXPECT_EQ(display::texture_memory().bytes, base + hall) << round;
    scene::goto_scene("hall");
    scene::update(0);
    EXPECT_EQ(display::texture_cache_size(), 2u) << round;
    EXPECT_EQ(display::texture_memory().bytes, base + hall) << round;
  }
  // The picture both screens show was never let go.
  EXPECT_EQ(display::load_texture("images/none/shared_frame.png")->id, frame);
  display::clear_texture_cache();
}

// A shop's node kept by a closure (a timer, a completion) for a few frames
// after its scene is freed: its picture still leaves the cache soon after.
TEST_F(SceneTest, APictureHeldPastTheScreensRemovalGoesSoonAfter) {
  scene::register_scene("shop", [] {
    auto p = std::make_shared<Pictures>();
    p->remove_self_on_hide = true;
    p->own = "images/none/shop_wall.png";
    return p;
  });
  display::clear_texture_cache();
  scene::goto_scene("shop");
  // Holding the view also holds its child images, and through them both textures.
  std::shared_ptr<display::Node> straggler = scene::get_scene("shop")->view;
  scene::goto_scene("a");
  scene::update(0);  // frees the shop, but the straggler still holds its view
  EXPECT_EQ(display::texture_cache_size(), 2u);
  straggler.reset();
  // Runs to about 985 on the update clock with no further scene change, so the cache has to drop
  // the pictures during ordinary updates. "a" shows none, hence zero.
  for (int frame = 0; frame < 60; ++frame) scene::update(frame * 16.7);
  EXPECT_EQ(display::texture_cache_size(), 0u) << "the cache kept the freed shop's pictures";
}
