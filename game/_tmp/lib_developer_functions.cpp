/*
 * Drives the running game from scene to scene on timers and saves PNG pictures of what it shows.
 * Both exports are chains of short steps, each scheduling the next on a timer of one shared holder
 * object, so only one export runs at a time. A scene observer records which scenes have finished
 * showing, and the chains poll that record before they touch a scene. The live display objects
 * themselves are moved into a clipping container and captured there. begin() sets up the shared
 * state and finish() takes it down, whether a chain completes or gives up.
 */
#include "game/_tmp/lib_developer_functions.hpp"

#include <cmath>
#include <cstdio>
#include <functional>
#include <set>

#include "game/character/lib_character.hpp"
#include "game/services/launch_links.hpp"
#include "game/display/lib_object.hpp"
#include "game/town/town_scene.hpp"
#include "platform/app/loop.hpp"
#include "platform/display/shapes.hpp"
#include "platform/display/stage.hpp"
#include "platform/fs/fs.hpp"
#include "platform/log/log.hpp"
#include "platform/render/renderer.hpp"
#include "platform/scene/scene.hpp"

namespace lib_developer_functions {

namespace {

namespace pd = platform::display;
namespace ps = platform::scene;
using Json = nlohmann::json;

constexpr const char* kTimer = "generate_img";
constexpr double kPollMs = 100;
constexpr const char* kLandImage = "images/zorarerar/nature/w_world.png";
constexpr float kLandWidth = 704, kLandHeight = 140, kMapRadius = 988;
constexpr float kPreviewHeight = 360;

// The one export's state. A set holder means an export is under way, and its timer carries the
// pending step; observer is 0 when none is registered.
struct State {
  lib_object::ObjectPtr holder;
  std::uint64_t observer = 0;
  // Scenes shown and not yet hidden: a scene's pictures wait for its show to end.
  std::set<std::string> loaded;
};
State& st() {
  static State s;
  return s;
}

void print(const std::string& m) { platform::log::notice("DEVELOPER FUNCTIONS", m); }

// %g drops trailing zeros, so 30.0 prints as 30.
std::string num(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", v);
  return buf;
}

// Does nothing when idle, so begin() and reset() call it without asking. The holder is moved out
// before it is destroyed, so the state already reads as not running during the destruction.
void finish() {
  State& s = st();
  if (s.observer) ps::remove_observer(s.observer);
  s.observer = 0;
  s.loaded.clear();
  if (auto h = std::move(s.holder)) h->destroy();
}

// Starting an export ends one still under way, since both would use the same holder and timer.
void begin() {
  finish();
  State& s = st();
  s.holder = lib_object::new_object();
  s.holder->name = "developer_functions";
  // The scene on screen finished its show before the observer existed, so it is entered by hand.
  // During a change it is left to the observer to report.
  if (ps::current() && !ps::changing()) s.loaded.insert(ps::current_name());
  s.observer = ps::add_observer([](const std::string& op, const std::string& scene, const Json& options) {
    const std::string phase = options.is_object() ? options.value("phase", "") : "";
    // A scene counts from the end of its show to the start of its hide, so one that is sliding in
    // or out is not taken for ready.
    if (op == "show" && phase == "did") st().loaded.insert(scene);
    else if ((op == "hide" && phase == "will") || op == "remove") st().loaded.erase(scene);
  });
}

// Each step replaces the one before under the holder's one timer.
void after(double ms, std::function<void()> fn) {
  // Without a holder the step is dropped, which is how a chain stops after finish().
  if (auto& h = st().holder) h->add_timer(kTimer, ms, [fn](platform::anim::TimerEvent&) { fn(); });
}

// Asks `ready` every 100 ms; once it answers true, `then` runs. After 30 s
// without it, `gave_up` runs instead.
// Mended: a scene that never shows is named in an error line and passed by, not waited for silently for ever.
void poll(std::function<bool()> ready, std::function<void()> then, std::function<void()> gave_up) {
  auto& h = st().holder;
  if (!h) return;
  // 30000 / 100 gives 300 checks.
  const int limit = static_cast<int>(kSceneWaitMs / kPollMs);
  h->add_timer(
      kTimer, kPollMs,
      [ready, then, gave_up](platform::anim::TimerEvent& e) {
        if (ready()) {
          // Cancelled before `then` runs, because `then` may schedule its next step under the same
          // timer name, and a later cancel would remove that step instead.
          if (auto& holder = st().holder) holder->cancel_timer(kTimer);
          then();
        } else if (e.last) {
          // Reached only when the last check has also failed; a scene that is ready on that check
          // still counts.
          gave_up();
        }
      },
      limit);
}

// Null for a scene that does not exist as well as for one that offers no game handle.
launch_links::GameHandle* handle_of(const std::string& name) {
  auto* owner = dynamic_cast<launch_links::HasGameHandle*>(ps::get_scene(name));
  return owner ? owner->get_game_handle() : nullptr;
}

bool shown(const std::string& name) { return ps::get_scene(name) && st().loaded.count(name); }

bool save_png(const pd::Node& node, const std::string& file) {
  auto path = platform::fs::path_for(file, platform::fs::Folder::Documents);
  auto* loop = platform::app::current();
  // A missing folder path, no running loop and a failed capture all end in the same error line,
  // and the chain carries on.
  if (!path || !loop || !platform::render::capture_png(loop->renderer(), node, path->string())) {
    print("ERROR: " + file + " could not be saved");
    return false;
  }
  return true;
}

// --- room pictures --------------------------------------------------------------------------------

void save_room(const std::string& name) {
  auto* handle = handle_of(name);
  pd::NodePtr obj = handle ? handle->view() : nullptr;
  // The parent is needed because the container is put in the object's place under it.
  if (!obj || !obj->parent()) {
    print("ERROR: " + name + " has no game object; no picture of it");
    return;
  }
  const float w = obj->width();
  const pd::Bounds b = obj->content_bounds();
  print("ERROR: " + num(b.xMin) + " " + num(b.xMax) + " " + num(b.yMin) + " " + num(b.yMax));
  print("ERROR: " + num(obj->x) + " " + num(obj->y));
  // The object's left edge in its own coordinates, taken before the move, while the bounds still
  // match its position.
  const pd::Vec2 corner = obj->content_to_local(b.xMin, b.yMin);
  const auto& m = pd::stage().metrics();
  // The container shows the object's whole width from its left edge and its top 360 points.
  auto box = pd::new_container(obj->parent(), w, kPreviewHeight);
  box->name = "preview_" + name;
  box->x = m.contentWidth / 2;
  box->y = m.contentHeight / 2;
  box->insert(obj);
  // Brings the left edge to the container's left edge, as the container's origin is its middle.
  // For a width of 500, an object drawn from -250 gets x 0 and one drawn from 0 gets x -250.
  obj->x = -w / 2 - corner.x;
  // The object's origin goes to the container's top edge, at -180.
  obj->y = -kPreviewHeight / 2;
  print("Saving image " + name);
  save_png(*box, name + ".png");
}

// Handles one room and schedules the next index, so the list is walked without blocking the frame
// loop. A room that cannot be shown or saved costs only its own picture; the index past the end
// finishes the export.
void room_step(std::size_t i) {
  const auto& scenes = preview_scenes();
  if (i >= scenes.size()) {
    finish();
    return;
  }
  const std::string name = scenes[i];
  after(100, [i, name] {
    ps::goto_scene(name);
    // A shown scene may still lack its game object, so the handle and its view are waited for too.
    poll([name] { return shown(name) && handle_of(name) && handle_of(name)->view(); },
         [i, name] {
           after(1000, [i, name] {
             save_room(name);
             after(100, [i] { room_step(i + 1); });
           });
         },
         [i, name] {
           print("ERROR: " + name + " was not shown within " + num(kSceneWaitMs / 1000) + " s; no picture of it");
           room_step(i + 1);
         });
  });
}

// --- town strips ----------------------------------------------------------------------------------

// Two more land images either side of the real one, on the map's circle, so a
// wide strip shows ground to its edges.
void widen_land(home_zorarerar::World& world) {
  auto layer = world.layers.find("land");
  pd::NodePtr ground = layer != world.layers.end() && layer->second ? layer->second->find("ground") : nullptr;
  if (!ground || !ground->parent()) {
    print("ERROR: the town has no land image; the ground stays as it is");
    return;
  }
  // The angle one image spans on the circle: 2 * asin(352 / 988) is about 41.7 degrees, so a copy
  // turned by it lies next to the original.
  const float arc = static_cast<float>(2 * std::asin(kLandWidth / 2 / kMapRadius) * 180 / M_PI);
  for (float sign : {1.0f, -1.0f}) {
    auto centre = std::make_shared<pd::Node>();
    centre->name = "preview_land";
    ground->parent()->insert(centre);
    centre->x = ground->x;
    // The circle's centre, 988 - 140 = 848 below the ground's y. The copy hangs 848 above this
    // node, so turning the node swings the copy along the circle.
    centre->y = ground->y - kLandHeight + kMapRadius;
    centre->rotation = sign * arc;
    auto copy = pd::new_image(centre.get(), kLandImage, kLandWidth, kLandHeight);
    copy->anchorY = 1;
    copy->y = -(kMapRadius - kLandHeight);
  }
  // The copies were added later and would otherwise cover the real ground where they meet it.
  ground->to_front();
}

// Takes strip k and schedules k + 1. The world and the container are held weakly, so a pending
// timer does not keep a town alive that the player has left; the chain then stops with an error
// line.
void strip_step(std::size_t k, std::vector<double> turns, std::weak_ptr<home_zorarerar::World> weak_world,
                std::weak_ptr<pd::Node> weak_box) {
  if (k >= turns.size()) {
    print("World previews done (" + std::to_string(turns.size()) + ")");
    finish();
    return;
  }
  auto world = weak_world.lock();
  if (!world || !weak_box.lock()) {
    print("ERROR: the town was left; world previews stopped at " + std::to_string(k));
    finish();
    return;
  }
  // The map is turned a second before the capture, and files count from 1: turn 0 is world_1.png.
  world->load_map(static_cast<float>(turns[k]));
  after(1000, [k, turns, weak_world, weak_box] {
    const std::string file = "world_" + std::to_string(k + 1) + ".png";
    print("Saving image " + file);
    if (auto box = weak_box.lock()) save_png(*box, file);
    after(100, [k, turns, weak_world, weak_box] { strip_step(k + 1, turns, weak_world, weak_box); });
  });
}

// Prepares the town once for the whole series: widens it, moves it into the container, then starts
// the strips, which only turn the map.
void frame_town(double step, bool keep_pet, float strip_w) {
  ps::Scene* scene = ps::get_scene(kTownScene);
  auto* handle = handle_of(kTownScene);
  auto world = handle ? std::dynamic_pointer_cast<home_zorarerar::World>(handle->view()) : nullptr;
  if (!scene || !scene->view || !world) {
    print("ERROR: the town has no world; no strips");
    finish();
    return;
  }
  if (auto* town = dynamic_cast<home_zorarerar::TownScene*>(scene); town && town->pet && !keep_pet)
    town->pet->isVisible = false;
  // Mended: the town's clip is widened with the sky, or it would cut every strip to the screen's width.
  for (const char* name : {"sky", "sky_night", "darkness", "town_clip"})
    if (auto n = scene->view->find(name)) n->set_width(strip_w);
  widen_land(*world);
  const auto& m = pd::stage().metrics();
  auto box = pd::new_container(scene->view.get(), strip_w, m.actualContentHeight);
  box->name = "world_previews";
  box->x = m.contentWidth / 2;
  box->y = m.contentHeight / 2;
  // The town keeps its screen coordinates inside the centred container.
  auto town = std::make_shared<pd::Node>();
  town->name = "world_previews_town";
  // Cancels the container's offset: with a content width of 320 the container is at 160 and this
  // node at -160, so a part at x 0 stays at screen x 0.
  town->x = -m.contentWidth / 2;
  town->y = -m.contentHeight / 2;
  // A copy of the list, because each insert below takes a child out of the view. The container is
  // in it as well and must be skipped, or it would be put inside itself.
  const std::vector<pd::NodePtr> parts = scene->view->children();
  box->insert(town);
  for (const auto& part : parts)
    if (part != box) town->insert(part);
  const auto turns = strip_turns(world->world_size, step);
  std::weak_ptr<home_zorarerar::World> weak_world = world;
  std::weak_ptr<pd::Node> weak_box = box;
  after(1000, [turns, weak_world, weak_box] { strip_step(0, turns, weak_world, weak_box); });
}

}  // namespace

const std::vector<std::string>& preview_scenes() {
  static const std::vector<std::string> s = {"home_kitchen",       "home_bathroom", "home_livingroom",
                                             "home_bedroom",       "home_art_room", "hospital_reception",
                                             "spa_reception",      "scene_hairdresser"};
  return s;
}

std::vector<double> strip_turns(double world_size, double step) {
  std::vector<double> out;
  // Written as "not above 0" so that NaN is refused too. An empty result makes strip_step finish
  // at once with 0 strips.
  if (!(step > 0) || !(world_size > 0)) return out;
  // Rounded up so that the last part of the circle is covered: 360 / 50 = 7.2 gives 8 strips, from
  // 0 to -350.
  const int count = static_cast<int>(std::ceil(world_size / step));
  for (int k = 0; k < count; ++k) out.push_back(-k * step);
  return out;
}

void export_previews() {
  begin();
  after(100, [] {
    after(1000, [] {
      ps::goto_scene("home_bathroom");
      after(1000, [] { room_step(0); });
    });
  });
}

void export_world_previews(double step, bool keep_pet, double factor) {
  // Mended: a step or width factor of 0 or less would never get round the map, so nothing starts.
  if (!(step > 0) || !(factor > 0)) {
    print("ERROR: export_world_previews needs a step and a width factor above 0");
    return;
  }
  begin();
  // At the default factor of 2.2, a visible width of 480 gives strips 1056 wide.
  const float strip_w = static_cast<float>(pd::stage().metrics().actualContentWidth * factor);
  after(2000, [step, keep_pet, strip_w] {
    poll(
        [] {
          const std::string current = ps::current_name();
          // Asked again on each check, but only from a scene that has settled, so no request is
          // made in the middle of another change.
          if (current != kTownScene && shown(current) && !ps::changing()) ps::goto_scene(kTownScene);
          auto* handle = handle_of(kTownScene);
          return shown(kTownScene) && handle && handle->has_world();
        },
        [step, keep_pet, strip_w] { frame_town(step, keep_pet, strip_w); },
        [] {
          print(std::string("ERROR: ") + kTownScene + " was not shown within " + num(kSceneWaitMs / 1000) +
                " s; no strips");
          finish();
        });
  });
}

bool running() { return st().holder != nullptr; }

void reset() { finish(); }

}  // namespace lib_developer_functions
