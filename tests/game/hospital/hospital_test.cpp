// The treatment frame on the real loop: the glide, the refusal, the home
// button and the back key, fresh visits, the music, the clip rules, the
// symptoms drawn, and bad input named without a crash.
#include <random>
#include <set>

#include "game/audio/sounds.hpp"
#include "game/display/host.hpp"
#include "game/effects/lib_particles.hpp"
#include "game/hospital/hospital_scenes.hpp"
#include "game/ui/dialog_frame.hpp"
#include "game/core/settings.hpp"
#include "game/home/interface/interface_module.hpp"
#include "platform/display/shapes.hpp"
#include "platform/display/texture.hpp"
#include "platform/log/log.hpp"
#include "platform/particles/particles.hpp"
#include "tests/game/home/room_scene_fixture.hpp"

namespace {

using hospital::Json;
using hospital::TouchEvent;
namespace scene = platform::scene;

// Shared ground for the treatment tests: the base fixture supplies the loop h, and the helpers
// enter a treatment, build touches, find tools and read the recorded analytics.
class HospitalTest : public RoomSceneTest {
 protected:
  void SetUp() override {
    RoomSceneTest::SetUp();
    hospital::register_scenes();
    // Going to hospital_reception is how these tests leave a treatment, so an empty scene stands
    // in unless one is already registered under that name.
    if (!scene::has_scene("hospital_reception"))
      scene::register_scene("hospital_reception", [] { return std::make_shared<scene::Scene>(); });
    // Recording has to start before the first visit, or logged() would miss the events of that
    // visit.
    h->record("analytics_event");
  }
  // The disease is stored before the scene change so that it is in place while the treatment is
  // built. The 400 ms let the change run. The scene check does not stop the test, so callers
  // assert the returned pointer; it belongs to the shown scene and must not be used after leaving
  // it.
  hospital::TreatmentScene* visit(const std::string& name, const char* disease) {
    lib_stats::set_disease(disease);
    EXPECT_TRUE(scene::goto_scene(name));
    h->advance(400);
    return hospital::current_scene();
  }
  void with_hud() {
    home_lib_interface::register_dialogs();
    home_lib_interface::new_interface({{"current_scene", "home_kitchen"}});
  }
  // Adds one for each recorded event whose log_name matches; an event without that field reads as
  // an empty name and is passed over.
  int logged(const std::string& name) {
    int n = 0;
    for (auto& e : h->events("analytics_event")) n += e.value("log_name", "") == name;
    return n;
  }
  // Every touch carries id 9, so began, moved and ended read as one finger. No target is set,
  // because these touches are handed straight to on_move_tool.
  TouchEvent touch(const char* phase, float x, float y) {
    TouchEvent e;
    e.phase = phase;
    e.x = x;
    e.y = y;
    e.id = 9;
    return e;
  }
  // Gives null both when nothing has that name and when the found node is not a Tool, so callers
  // assert it before use.
  hospital::ToolPtr tool(const std::string& name) { return std::dynamic_pointer_cast<hospital::Tool>(h->find(name)); }
  bool sick() { return !lib_stats::get_game_data("sick", true).is_null(); }
};

// The touch is at 200,150 and the tool must settle at that point plus its touch offset. The tick
// counts follow the longer axis: tenths of the distance rounded up, plus two. In the last case x
// goes from 220 to 155, 65 pixels, so seven steps and two more make 9.
TEST_F(HospitalTest, AGrabbedToolGlidesToItsSettlingPointInTenPixelSteps) {
  // A scene built by hand with nothing but a view, so no treatment of its own moves the tools
  // while the glide is measured.
  hospital::TreatmentScene sc({});
  sc.view = platform::display::new_group();
  auto tray = std::make_shared<hospital::Tray>(sc);
  tray->base_create({"menu", "over", "interface"});
  struct Case {
    float grab_dx, grab_dy, off_x, off_y;
    int ticks;
  } cases[] = {{0, 0, 0, 0, 2}, {-40, -65, -40, -65, 2}, {35, 0, 0, 0, 6}, {-3, 95, 0, 0, 12}, {20, 20, -45, -25, 9}};
  for (const auto& c : cases) {
    auto t = std::make_shared<hospital::Tool>();
    tray->layer("menu")->insert(t);
    t->x = 200 + c.grab_dx;
    t->y = 150 + c.grab_dy;
    t->touch_off_x = c.off_x;
    t->touch_off_y = c.off_y;
    tray->attach(t);
    // The timers share one clock that keeps running between cases, so each case counts on from its
    // present time instead of starting at zero.
    double now = platform::anim::timers().now();
    ASSERT_TRUE(tray->on_move_tool(*t, touch("began", 200, 150)));
    int moves = 0;
    float px = t->x, py = t->y;
    // Thirty ticks of 10 ms outlast the longest glide, 95 pixels in 12 ticks, so the checks after
    // the loop see the tool at rest.
    for (int i = 0; i < 30; ++i) {
      now += 10;
      platform::anim::timers().update(now);
      if (t->x != px || t->y != py || i < c.ticks) {
        // The limit holds for each axis by itself, so a diagonal step may be longer than 10
        // pixels; the extra thousandth absorbs float rounding.
        EXPECT_LE(std::abs(t->x - px), 10.001f);
        EXPECT_LE(std::abs(t->y - py), 10.001f);
      }
      if (i < c.ticks) ++moves;
      px = t->x;
      py = t->y;
    }
    SCOPED_TRACE(std::to_string(c.grab_dx) + "," + std::to_string(c.grab_dy));
    EXPECT_FLOAT_EQ(t->x, 200 + c.off_x);
    EXPECT_FLOAT_EQ(t->y, 150 + c.off_y);
    // The glide's timer is named after the tool's address, which keeps the glides of several tools
    // apart. It must be gone once the tool has settled, or it would go on setting the position.
    EXPECT_FALSE(t->timers->count("glide_" + std::to_string(reinterpret_cast<std::uintptr_t>(t.get()))))
        << "done after " << c.ticks << " ticks";
    // The finger is lifted before the tool is destroyed, so the tray is not left holding a tool
    // that is gone when the next case begins.
    tray->on_move_tool(*t, touch("ended", 200, 150));
    t->destroy();
  }
  // The tray was built on the local scene, so it is taken down while that scene still exists.
  tray->destroy();
}

// Counted from the first pick-up, the second comes at 150 ms, the pet is still quiet at 400 ms and
// says no by 550 ms. The wait therefore runs from the latest refusal: a new pick-up puts the
// answer off.
TEST_F(HospitalTest, ARefusedToolMakesThePetSayNoOnceAfterTheLastPickUp) {
  auto* sc = visit("hospital_fever", "fever");
  ASSERT_TRUE(sc && sc->menu && sc->patient);
  h->advance(1200);
  auto ice = tool("ice");
  ASSERT_TRUE(ice);
  // The tool's own origin in content coordinates, so the touch lands on the tool wherever the tray
  // has placed it.
  auto at = ice->local_to_content(0, 0);
  // The ice pack before the thermometer: refused.
  ASSERT_TRUE(sc->menu->on_move_tool(*ice, touch("began", at.x, at.y)));
  sc->menu->on_move_tool(*ice, touch("ended", at.x, at.y));
  h->advance(150);
  ASSERT_TRUE(sc->menu->on_move_tool(*ice, touch("began", at.x, at.y)));
  sc->menu->on_move_tool(*ice, touch("ended", at.x, at.y));
  h->advance(250);
  EXPECT_NE(sc->patient->current_clip(), "doc_no") << "350 ms after the first pick-up the second one counts";
  h->advance(150);
  EXPECT_EQ(sc->patient->current_clip(), "doc_no");
  // A refusal must leave the disease as it was.
  EXPECT_TRUE(sick());
}

// Drives one dialog from two sides, the home button and the back key, through the states not
// loaded, open, closed by "no", confirmed, and cured while open.
TEST_F(HospitalTest, HomeButtonAndBackKeyFollowTheTreatmentsState) {
  with_hud();
  auto* sc = visit("hospital_eye", "eye");
  ASSERT_TRUE(sc && sc->menu);
  h->advance(300);
  auto exit = sc->menu->items->at("exit");
  // Not loaded: the key does nothing.
  sc->is_loaded = false;
  // The wait after the key gives a dialog time to appear, so finding no confirm button means that
  // none was opened.
  sc->back_key();
  h->advance(400);
  EXPECT_FALSE(h->find("confirm_button"));
  sc->is_loaded = true;
  // The key opens the question, closes it as its "no", opens it again.
  sc->back_key();
  h->advance(400);
  ASSERT_TRUE(h->find("confirm_button")) << [] {
    std::string all;
    for (auto& l : platform::log::recent()) all += l + "\n";
    return all;
  }();
  sc->back_key();
  h->advance(400);
  EXPECT_FALSE(h->find("confirm_button"));
  // The default of true makes a missing flag fail as well: closing the question has to write
  // false, which frees the button for the next press.
  EXPECT_FALSE(sc->menu->layer("interface")->fields.value("isPressed", true));
  sc->menu->home_release();
  h->advance(400);
  sc->menu->home_release();  // a second press while it is open does nothing
  h->advance(400);
  ASSERT_TRUE(h->tap("confirm_button"));
  h->advance(600);
  EXPECT_EQ(scene::current_name(), "hospital_reception");
  EXPECT_TRUE(sick()) << "a quit keeps the disease";
  // Both counts are read before the second visit, so they stand for one treatment entered and one
  // left.
  EXPECT_EQ(logged("hospital_minigame_exited"), 1);
  EXPECT_EQ(logged("hospital_minigame"), 1);

  // A question opened before the cure and confirmed after it only closes.
  sc = visit("hospital_eye", "eye");
  ASSERT_TRUE(sc && sc->menu);
  sc->menu->home_release();
  h->advance(800);
  // The cure comes while the question is already open, so the confirm has to look at the state at
  // the moment of the tap, not at the moment of opening.
  sc->is_cured = true;
  ASSERT_TRUE(h->tap("confirm_button"));
  h->advance(600);
  EXPECT_EQ(scene::current_name(), "hospital_eye");
  // Once cured the button and the key are dead.
  sc->menu->home_release();
  sc->back_key();
  h->advance(400);
  EXPECT_FALSE(h->find("confirm_button"));
  EXPECT_EQ(scene::current_name(), "hospital_eye");
  (void)exit;
}

// With the interface destroyed the back key asks nothing: the scene changes with no confirm tap,
// and the disease is kept just as after a confirmed quit.
TEST_F(HospitalTest, WithoutAHudTheHomeButtonLeavesAsConfirmed) {
  home_lib_interface::destroy_interface();
  auto* sc = visit("hospital_fever", "fever");
  ASSERT_TRUE(sc && sc->menu);
  sc->back_key();
  h->advance(600);
  EXPECT_EQ(scene::current_name(), "hospital_reception");
  EXPECT_TRUE(sick());
}

TEST_F(HospitalTest, EveryVisitBuildsAFreshTreatment) {
  auto* first = visit("hospital_fever", "fever");
  ASSERT_TRUE(first && first->patient);
  // A weak pointer watches the patient without keeping it alive, so it expires only if the scene
  // and everything else have let go of it.
  std::weak_ptr<hospital::Patient> old = first->patient;
  // Marking the first treatment cured makes the later check telling: a scene object used again
  // would still carry the flag.
  first->is_cured = true;
  scene::goto_scene("hospital_reception");
  h->advance(400);
  EXPECT_TRUE(old.expired()) << "the patient went with the scene";
  auto* again = visit("hospital_fever", "fever");
  ASSERT_TRUE(again && again->patient);
  EXPECT_FALSE(again->is_cured);
  // Three is the smallest number of germs a fever draws, so the new patient has had its symptoms
  // drawn afresh.
  EXPECT_GE(again->patient->targets["germs"].size(), 3u);
}

// Leaving a treatment takes every particle type and emitter with it, those
// its tools made along the way too; the HUD's sparkles come back by name.
TEST_F(HospitalTest, LeavingATreatmentLeavesNoParticleEmitterBehind) {
  const std::pair<const char*, const char*> visits[] = {{"hospital_eye", "eye"},   {"hospital_fever", "fever"},
                                                        {"hospital_head", "head"}, {"hospital_stomach", "stomach"},
                                                        {"hospital_tail", "tail"}};
  for (const auto& [scene_name, disease] : visits) {
    auto* sc = visit(scene_name, disease);
    ASSERT_TRUE(sc && sc->menu) << scene_name;
    // This emitter is made in the middle of the visit, as a tool would make one, and hangs on the
    // tray. It shows that leaving also clears what was not there when the scene was built.
    lib_particles::particle_params spray;
    spray.group = sc->menu;
    spray.play = true;
    lib_particles::tail_spray_particles(spray);
    // Without this check the count of zero below could pass simply because no emitter had been
    // made.
    ASSERT_TRUE(platform::particles::find_emitter("E_TAIL_SPRAY")) << scene_name;
    scene::goto_scene("hospital_reception");
    h->advance(400);
    EXPECT_EQ(platform::particles::emitter_count(), 0u) << scene_name;
  }
}

// With the debug setting on, the HUD's debug panels go into the shown
// treatment's tray interface layer, and the handle goes with the scene.
TEST_F(HospitalTest, InDebugBuildsTheHudsDebugPanelsGoAboveTheTreatment) {
  with_hud();
  auto& hud = home_lib_interface::module().main_interface;
  ASSERT_TRUE(hud);
  // The setting outlives this test, so its former value is kept here and put back at the end.
  const bool was = settings::flag("debug");
  const std::pair<const char*, const char*> visits[] = {{"hospital_eye", "eye"},   {"hospital_fever", "fever"},
                                                        {"hospital_head", "head"}, {"hospital_stomach", "stomach"},
                                                        {"hospital_tail", "tail"}};
  for (bool debug : {false, true}) {
    settings::set("debug", debug);
    for (const auto& [scene_name, disease] : visits) {
      auto* sc = visit(scene_name, disease);
      ASSERT_TRUE(sc && sc->menu) << scene_name;
      // In the debug round this strong pointer keeps the layer alive until the end of the loop
      // body. The handle found empty after leaving has therefore been reset by the scene, and has
      // not merely expired along with the layer.
      auto held = hud->dbg_interface_handle.lock();
      if (debug) {
        EXPECT_EQ(held, sc->menu->layer("interface")) << scene_name << ": the tray's interface layer";
      } else {
        EXPECT_FALSE(held) << scene_name << ": not without the debug setting";
      }
      scene::goto_scene("hospital_reception");
      h->advance(400);
      EXPECT_FALSE(hud->dbg_interface_handle.lock()) << scene_name << ": cleared as the scene hides";
    }
  }
  settings::set("debug", was);
}

TEST_F(HospitalTest, MusicVolumeThatIsNoNumberIsNamedAndTakenAsFull) {
  sounds::create();
  display_host::session()["music_volume"] = "loud";
  // Cleared just before the visit, so the message looked for can only come from this visit's
  // reading of the volume.
  platform::log::clear();
  auto* sc = visit("hospital_eye", "eye");
  ASSERT_TRUE(sc);
  EXPECT_TRUE(platform::log::contains("music_volume \"loud\" is no number"));
  // The session is shared, so the bad value is taken out again before other tests read it.
  display_host::session().erase("music_volume");
  sounds::release();
}

// Clips are not played to their end: each case puts a clip on the character and calls on_complete
// by hand, then looks at what the pet chose next.
TEST_F(HospitalTest, ClipRulesReturnThePetToItsCycle) {
  auto* sc = visit("hospital_eye", "eye");
  ASSERT_TRUE(sc && sc->patient);
  auto& p = *sc->patient;
  struct Case {
    const char* completed;
    const char* next_group;
  } eye[] = {{"doc_eye_random2", "idle"},          {"random3", "idle_happy"},
             {"doc_eye_treatment_start", "doc_eye_treatment"}, {"doc_eye_treatment_end", "idle"},
             {"doc_eye_device_start", "doc_eye_device"},       {"doc_eyedrop_end", "idle"},
             {"doc_eye_device_end1", "idle"},                  {"doc_eye_device_end2", "idle_happy"},
             {"doc_eye_device3", "doc_eye_device"},            {"doc_no", "idle"}};
  for (auto& c : eye) {
    p.character->setAnimationByName(0, c.completed, false);
    p.on_complete(c.completed);
    // Where a group holds several clips the choice may fall on any of them, so the check asks for
    // membership and not for one name.
    EXPECT_TRUE(p.in_group(p.current_clip(), c.next_group)) << c.completed << " -> " << p.current_clip();
  }
  // Four idle passes, then a random idle clip.
  p.num_idles = 0;
  // The count starts at zero: three completed passes keep the pet in the idle group, and the
  // fourth moves it to idle_random.
  p.character->setAnimationByName(0, "doc_eye_idle1", true);
  for (int i = 0; i < 3; ++i) p.on_complete("doc_eye_idle1");
  EXPECT_TRUE(p.in_group(p.current_clip(), "idle"));
  p.on_complete(p.current_clip());
  EXPECT_TRUE(p.in_group(p.current_clip(), "idle_random"));
  // Asking for the clip already playing changes nothing.
  const std::string now = p.current_clip();
  p.set_animation("idle_random", false);
  EXPECT_EQ(p.current_clip(), now);
  platform::log::clear();
  // An unknown group is logged and the running clip stays, so a mistyped name does not leave the
  // pet without an animation.
  p.set_animation("no_such_group", true);
  EXPECT_TRUE(platform::log::contains("no clip group 'no_such_group'"));
  EXPECT_EQ(p.current_clip(), now);

  auto* fever = visit("hospital_fever", "fever");
  ASSERT_TRUE(fever && fever->patient);
  auto& f = *fever->patient;
  // Here the next clip is compared by its exact name. has_drops decides between two ways out of
  // the same clip: doc_open_mouth_start goes on to the waiting clip without drops, and to
  // doc_idle1 with them.
  struct FCase {
    const char* completed;
    bool drops;
    const char* next;
  } cases[] = {{"doc_open_mouth_start", false, "doc_open_mouth_wait"}, {"doc_idle4", false, "doc_idle1"},
               {"doc_end2", false, "idle"},                            {"doc_open_mouth_start", true, "doc_idle1"},
               {"doc_eat", true, "doc_open_mouth_close"},              {"doc_no", false, "doc_idle1"}};
  for (auto& c : cases) {
    // Each case starts from the same clip, which is none of the expected ones, so a result left
    // over from the case before cannot pass.
    f.character->setAnimationByName(0, "doc_thermometer1", true);
    f.has_drops = c.drops;
    f.on_complete(c.completed);
    EXPECT_EQ(f.current_clip(), c.next) << c.completed << (c.drops ? " with drops" : "");
  }
  f.has_drops = false;
  // The fever's random idle never repeats.
  std::string last;
  for (int i = 0; i < 20; ++i) {
    // The pet is put back on doc_idle1 before each request. If a clip of the group were still
    // playing, asking for the group would change nothing and the name would equal the last one.
    f.character->setAnimationByName(0, "doc_idle1", true);
    f.set_animation("idle3", true);
    EXPECT_NE(f.current_clip(), last);
    last = f.current_clip();
  }
}

TEST_F(HospitalTest, SymptomsAreDrawnWithinTheirRangesWithoutRepeats) {
  auto* sc = visit("hospital_fever", "fever");
  ASSERT_TRUE(sc && sc->patient);
  auto& p = *sc->patient;
  std::mt19937 rng;
  // The draw goes through a seeded generator with both bounds included, so a failing seed named in
  // the message can be run again with the same result.
  state_env::hooks().random_int = [&rng](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  std::set<std::size_t> germ_counts, rash_counts;
  for (unsigned seed = 1; seed <= 150; ++seed) {
    rng.seed(seed);
    // The same patient is given the disease 150 times. The fixed counts of one fever and two eyes
    // hold each time because a new draw replaces the old targets instead of adding to them.
    hospital::add_disease(p, hospital::fever_symptoms());
    EXPECT_EQ(p.targets["fever"].size(), 1u);
    EXPECT_EQ(p.targets["eyes"].size(), 2u);
    for (const char* k : {"germs", "rashes"}) {
      std::set<std::string> names;
      for (auto& t : p.targets[k]) names.insert(t.value("name", ""));
      // A set drops equal names, so it is smaller than the list as soon as one mark has been drawn
      // twice.
      EXPECT_EQ(names.size(), p.targets[k].size()) << k << " drawn twice, seed " << seed;
      EXPECT_EQ(names.count("doc_rash7"), 0u);
    }
    germ_counts.insert(p.targets["germs"].size());
    rash_counts.insert(p.targets["rashes"].size());
  }
  // Equality works both ways: no draw falls outside the range, and every size in it turns up
  // within the 150 seeds.
  EXPECT_EQ(germ_counts, (std::set<std::size_t>{3, 4, 5}));
  EXPECT_EQ(rash_counts, (std::set<std::size_t>{4, 5, 6}));
  // A missing colour or one that is text falls back to "1", and a whole number stored with a
  // fraction counts as that number: 2.0 gives "2" just as 2 does.
  struct Eyes {
    Json colour;
    const char* digit;
  } eyes[] = {{Json(), "1"}, {2, "2"}, {3, "1"}, {11, "1"}, {12, "2"}, {"blue", "1"}, {2.0, "2"}, {3.0, "1"}};
  for (auto& e : eyes) EXPECT_EQ(hospital::eye_dirt_variant(e.colour), e.digit) << e.colour.dump();
  auto eye = hospital::eye_symptoms("2");
  // The variant digit ends up as the last character of the part's name, so "2" gives eye_dirt_l2.
  EXPECT_EQ(eye[0].entries[0].first, "eye_dirt_l2");
}

// The colour is saved before each visit because the patient's looks are taken from the saved data
// when it is built. 6 and 6.0 are both tried, since JSON keeps them as different number types.
TEST_F(HospitalTest, EveryEyeColourOfTheWardrobeIsTakenQuietly) {
  for (Json eyes : {Json(1), Json(6), Json(10), Json(6.0)}) {
    lib_stats::set_character_data("eyes_color", eyes);
    platform::log::clear();
    auto* sc = visit("hospital_eye", "eye");
    ASSERT_TRUE(sc && sc->patient && sc->patient->character) << eyes;
    EXPECT_FALSE(platform::log::contains("is not in the table")) << eyes;
    scene::goto_scene("hospital_reception");
    h->advance(600);
  }
}

// A fur colour saved as 2.0 is fur 2 for the bed's paws too, as for the body's skins.
TEST_F(HospitalTest, AFurColourSavedWithAFractionDrawsThePawsOfThatFur) {
  for (Json fur : {Json(2), Json(2.0)}) {
    lib_stats::set_character_data("color", fur);
    platform::log::clear();
    auto* sc = visit("hospital_fever", "fever");
    ASSERT_TRUE(sc && sc->patient && sc->patient->items) << fur;
    auto paw = std::dynamic_pointer_cast<platform::display::Image>(sc->patient->items->at("paw_l"));
    ASSERT_TRUE(paw && paw->texture()) << fur;
    // The file name shows which fur was really drawn; a quiet log alone would not tell fur 2 from
    // a fallback.
    EXPECT_NE(paw->texture()->file.find("f_c2_paw"), std::string::npos) << fur << ": " << paw->texture()->file;
    EXPECT_FALSE(platform::log::contains("is not in the table")) << fur;
    sc->is_cured = true;
    scene::goto_scene("hospital_reception");
    h->advance(600);
  }
}

// 7, 15 and 7.0 have pictures of their own. Null, 0, 99 and text have none and fall back to fur 1,
// so the close-up still has a tail and a back to show.
TEST_F(HospitalTest, TheTailCloseUpDrawsFurOneForAColourWithNoTailPictures) {
  struct Case {
    Json colour;
    const char* fur;
  } cases[] = {{Json(), "1"}, {7, "7"}, {15, "15"}, {7.0, "7"}, {0, "1"}, {99, "1"}, {"grey", "1"}};
  for (auto& c : cases) {
    lib_stats::set_character_data("color", c.colour, true);
    auto* sc = visit("hospital_tail", "tail");
    ASSERT_TRUE(sc && sc->patient) << c.colour.dump();
    for (const char* part : {"cat_tail", "cat_back"}) {
      auto im = std::dynamic_pointer_cast<platform::display::Image>(sc->patient->items->at(part));
      ASSERT_TRUE(im && im->texture()) << part << " " << c.colour.dump();
      // The part name follows the number directly, so fur 1 is not mistaken for fur 15:
      // "t_cat1_tail" does not occur in "t_cat15_tail". The part is turned into a string because
      // comparing two char pointers would compare addresses.
      const std::string want = std::string("t_cat") + c.fur + (part == std::string("cat_tail") ? "_tail" : "_back");
      EXPECT_NE(im->texture()->file.find(want), std::string::npos) << im->texture()->file << " for " << c.colour.dump();
    }
    scene::goto_scene("hospital_reception");
    h->advance(600);
  }
}

// Bad values at three levels, saved looks, a slot name and a clip name, each leave a line in the
// log that names them, while the pet is still built and the disease kept.
TEST_F(HospitalTest, BadLooksAndMissingPartsAreNamedNotFatal) {
  lib_stats::set_character_data("color", "grey");
  lib_stats::set_character_data("eyes_color", 42);
  platform::log::clear();
  auto* sc = visit("hospital_fever", "fever");
  ASSERT_TRUE(sc && sc->patient && sc->patient->character);
  EXPECT_TRUE(platform::log::contains("color \"grey\" is not in the table"));
  EXPECT_TRUE(platform::log::contains("eyes_color 42 is not in the table"));
  platform::log::clear();
  EXPECT_FALSE(sc->patient->slot_image("no_such_slot"));
  EXPECT_TRUE(platform::log::contains("no slot 'no_such_slot'"));
  // The group itself exists but its one clip does not, which takes a different path from asking
  // for an unknown group.
  sc->patient->anims["idle"] = {"no_such_clip"};
  sc->patient->set_animation("idle", true);
  EXPECT_TRUE(platform::log::contains("no clip 'no_such_clip'"));
  EXPECT_TRUE(sick());
}

}  // namespace

namespace {

// Adds nothing to the fixture; it gives the ear view's tests a suite name of their own.
class EarView : public HospitalTest {};

// Three or five ear-germ marks give as many germs; each pops once, counts
// once, and the job is done when the last has popped.
TEST_F(EarView, EveryGermMarkGivesAGermThatPopsOnce) {
  for (bool most : {false, true}) {
    // Taking the low or the high bound of every draw fixes the germ count at three or five. The
    // hook must be in place before the visit, because the symptoms are drawn while the treatment
    // is built.
    state_env::hooks().random_int = [most](int lo, int hi) { return most ? hi : lo; };
    auto* sc = visit("hospital_fever", "fever");
    ASSERT_TRUE(sc && sc->menu && sc->patient);
    const std::size_t n = sc->patient->targets["germs"].size();
    EXPECT_EQ(n, most ? 5u : 3u);
    ASSERT_TRUE(hospital::open_ear_view(*sc->menu));
    h->advance(1600);
    std::size_t germs = 0;
    // Looks one number past the largest count of five, so a germ too many would be noticed.
    for (int i = 1; i <= 6; ++i) germs += h->find("germ_" + std::to_string(i)) != nullptr;
    EXPECT_EQ(germs, n);
    auto laser = tool("laser");
    ASSERT_TRUE(laser);
    auto at = laser->local_to_content(0, 0);
    ASSERT_TRUE(sc->menu->on_move_tool(*laser, touch("began", at.x, at.y)));
    h->advance(100);
    for (std::size_t g = 1; g <= n; ++g) {
      auto germ = h->find("germ_" + std::to_string(g));
      ASSERT_TRUE(germ);
      // The germ keeps crawling, so the aim is worked out anew on each of the 140 frames to hold
      // the flash on it until it pops.
      for (int f = 0; f < 140; ++f) {
        ASSERT_TRUE(laser->items) << "the laser went at frame " << f << " in " << scene::current_name();
        auto flash = laser->items->at("laser_flash");
        auto fp = flash->local_to_content(0, 0), lp = laser->local_to_content(0, 0), gp = germ->local_to_content(0, 0);
        // A held tool stands at the touch plus its offset, and the flash sits at a fixed distance
        // from the tool, so both are taken off the germ's position. With a germ at 300, the flash
        // 40 to the right and an offset of -10, the touch goes to 270, the laser to 260 and the
        // flash to 300.
        const float fx = gp.x - (fp.x - lp.x) - laser->touch_off_x, fy = gp.y - (fp.y - lp.y) - laser->touch_off_y;
        sc->menu->on_move_tool(*laser, touch("moved", fx, fy));
        h->frames(1);
      }
      auto g_obj = std::dynamic_pointer_cast<hospital::DisplayObject>(germ);
      ASSERT_TRUE(g_obj);
      h->advance(800);
      // A popped germ stays in the view and swaps its alive layer for its dead one, so it can
      // still be found by name here.
      EXPECT_TRUE(g_obj->layers->at("dead")->isVisible) << "germ " << g;
      EXPECT_FALSE(g_obj->layers->at("alive")->isVisible) << "germ " << g;
    }
    sc->menu->on_move_tool(*laser, touch("ended", 0, 0));
    h->advance(1500);
    EXPECT_FALSE(laser->isVisible) << "the view closed once the last germ had popped";
    // Back to no hook, so the next round and later tests do not inherit the fixed draw.
    state_env::hooks().random_int = nullptr;
    sc->is_cured = true;
    scene::goto_scene("hospital_reception");
    h->advance(400);
  }
}

// The laser let go with a germ left: it goes out and glides home to its rest
// point, the germ crawls on, and the view stays open for another go.
TEST_F(EarView, TheLaserLetGoBeforeTheLastGermGoesHomeAndTheViewStaysOpen) {
  auto* sc = visit("hospital_fever", "fever");
  ASSERT_TRUE(sc && sc->menu && sc->patient);
  ASSERT_TRUE(hospital::open_ear_view(*sc->menu));
  h->advance(1600);
  auto laser = tool("laser");
  auto germ = std::dynamic_pointer_cast<hospital::DisplayObject>(h->find("germ_1"));
  ASSERT_TRUE(laser && germ);
  // The rest point is noted now because the return after letting go is measured against it; a
  // laser still flying in would make the grab start elsewhere.
  ASSERT_NEAR(laser->x, *laser->original_x, 0.5f) << "the laser has flown in to its rest point";
  auto at = laser->local_to_content(0, 0);
  ASSERT_TRUE(sc->menu->on_move_tool(*laser, touch("began", at.x, at.y)));
  EXPECT_TRUE(laser->layers->at("on")->isVisible) << "held, the laser is lit";
  h->advance(100);
  // A few frames on the germ: hit, not killed.
  for (int f = 0; f < 20; ++f) {
    // The same aim as in the killing test, but for 20 frames instead of 140, which is too short to
    // pop the germ.
    auto fp = laser->items->at("laser_flash")->local_to_content(0, 0), lp = laser->local_to_content(0, 0);
    auto gp = germ->local_to_content(0, 0);
    sc->menu->on_move_tool(*laser, touch("moved", gp.x - (fp.x - lp.x) - laser->touch_off_x,
                                         gp.y - (fp.y - lp.y) - laser->touch_off_y));
    h->frames(1);
  }
  // The finger is lifted at 0,0, far from the tray, and the laser must still return to its own
  // rest point instead of following the touch.
  sc->menu->on_move_tool(*laser, touch("ended", 0, 0));
  EXPECT_FALSE(laser->layers->at("on")->isVisible) << "let go, the laser goes out";
  EXPECT_TRUE(laser->layers->at("off")->isVisible);
  h->advance(400);
  EXPECT_NEAR(laser->x, *laser->original_x, 0.5f);
  EXPECT_NEAR(laser->y, *laser->original_y, 0.5f);
  EXPECT_TRUE(laser->isVisible);
  EXPECT_TRUE(germ->layers->at("alive")->isVisible) << "a hit germ lives on";
  auto view = sc->menu->groups->at("glass_group");
  EXPECT_NEAR(view->xScale, 1, 1e-3) << "the view stays open";
  EXPECT_NEAR(sc->menu->items->at("bg_overlay")->alpha, 0.5, 1e-3);
  // Either axis may stand still for a while, so a change in one of them is enough to show that the
  // germ is moving.
  const float gx = germ->x, gy = germ->y;
  h->advance(1000);
  EXPECT_TRUE(germ->x != gx || germ->y != gy) << "the germ crawls on";
  // The laser can be taken again.
  at = laser->local_to_content(0, 0);
  EXPECT_TRUE(sc->menu->on_move_tool(*laser, touch("began", at.x, at.y)));
  EXPECT_TRUE(laser->layers->at("on")->isVisible);
  sc->menu->on_move_tool(*laser, touch("ended", 0, 0));
  sc->is_cured = true;
  scene::goto_scene("hospital_reception");
  h->advance(400);
}

}  // namespace
