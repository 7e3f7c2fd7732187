/*
 * Gives each test its own data on disk and points file lookups at it, then undoes both afterwards.
 * SetUp writes the files before a figure is made, figure and sequences return parameters that
 * match them, and make puts the object on the stage and remembers it for TearDown. Tests can
 * change the parameters before they hand them to make.
 */
#pragma once
// A resource folder of its own with a small figure: one bone "body" with one
// slot, three skins, a declared event, clips "c1" to "c5" of one second each
// (c5 raises "step" at 0.5 s), and the three tables of the sequences mode.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

#include "game/display/lib_object_spine.hpp"
#include "game/display/object_def.hpp"
#include "platform/display/texture.hpp"
#include "platform/fs/fs.hpp"
#include "platform/skeleton/module.hpp"
#include "widgets_fixture.hpp"

class SpineTest : public WidgetTest {
 protected:
  std::filesystem::path res;
  std::vector<lib_object_spine::SpinePtr> made;

  // The attachment key "body" is the same in the three skins but the region names differ, so the
  // name found in the slot tells which skin supplied it. The slot "mark" starts empty, and just
  // skin "a" has something for it.
  static Json skeleton_record() {
    auto region = [](const char* image) { return Json{{"name", image}, {"width", 20}, {"height", 20}}; };
    return {{"skeleton", {{"width", 40}, {"height", 40}}},
            {"bones", {{{"name", "root"}}, {{"name", "body"}, {"parent", "root"}}}},
            {"slots", {{{"name", "body"}, {"bone", "body"}, {"attachment", "body"}},
                       {{"name", "mark"}, {"bone", "body"}}}},
            {"skins",
             {{"default", {{"body", {{"body", region("body_default")}}}}},
              {"a", {{"body", {{"body", region("body_a")}}}, {"mark", {{"spot", region("spot_a")}}}}},
              {"b", {{"body", {{"body", region("body_b")}}}}}}},
            {"events", {{"step", Json::object()}}}};
  }

  // The stream is a temporary that closes at the end of its statement, so the file is complete
  // when this returns.
  void write(const std::string& rel, const Json& value) {
    auto p = res / rel;
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p) << value.dump();
  }

  void SetUp() override {
    WidgetTest::SetUp();
    // mkdtemp writes the final name into this buffer, so it must be a writable array and not a
    // pointer to a literal.
    char tmpl[] = "/tmp/pomsi-spine-XXXXXX";
    res = mkdtemp(tmpl);
    platform::fs::set_root(platform::fs::Folder::Resource, res);
    platform::display::set_base_dir(platform::display::BaseDir::Resource, res.string());
    // Tests use the same file names in different folders, so data kept from an earlier test must
    // not answer for this one.
    object_def::clear_data_modules();
    platform::skeleton::clear_module_cache();
    for (int i = 1; i <= 5; ++i) {
      // The angle grows with the clip's time, about 22 degrees at 0.25 s, so the bone's rotation
      // shows whether a clip is moving.
      Json clip = {{"bones", {{"body", {{"rotate", {{{"time", 0}, {"angle", 0}}, {{"time", 1}, {"angle", 90}}}}}}}}};
      if (i == 5) clip["events"] = {{{"time", 0.5}, {"name", "step"}}};
      write("clips/anim_c" + std::to_string(i) + ".json", clip);
    }
    write("figure.json", skeleton_record());
    // This one is valid JSON of the wrong shape, while the garbage file below cannot be parsed, so
    // the two fail at different steps.
    write("broken.json", Json{{"bones", "not a list"}});
    std::ofstream(res / "garbage.json") << "{{{ not json";
    // Clip ids 1..5 name c1..c5.
    Json anims = Json::array();
    for (int i = 1; i <= 5; ++i) anims.push_back({{"id", std::to_string(i)}, {"name", "c" + std::to_string(i)}});
    write("tables/anims.json", anims);
    // The numbers are ids from the table above: "wave" starts with id 3, which is c3, and names
    // "idle" as what comes next.
    write("tables/sequences.json",
          {{"idle", {{{"id_animation_start", {1}}}}},
           {"random", {{{"id_animation_start", {2}}}}},
           {"wave", {{{"id_animation_start", {3}}, {"next_animations", {"idle"}}}}},
           {"long", {{{"id_animation_start", {1}}, {"id_animation_loop", {2, 3}}, {"loops", 2}, {"id_animation_end", {4}}}}},
           {"strict", {{{"id_animation_start", {4}}, {"must_finish", 1}}}},
           {"empty", Json::array()}});
    write("tables/events.json",
          {{"idle", {{"animation", {{"anim_name", "idle"}}}}},
           {"wave", {{"animation", {{"anim_name", "wave"}}}}},
           {"strict", {{"animation", {{"anim_name", "strict"}}}}},
           {"spin", {{"animation", {{"anim_name", "wave"}, {"is_loop", true}}}}},
           {"lost", {{"animation", {{"anim_name", "nowhere"}}}}},
           {"silent", Json::object()}});
  }

  void TearDown() override {
    // Hooks point into finished test bodies; destroy still calls on_start.
    for (auto& o : made) {
      o->on_spine_event = nullptr;
      o->on_enterFrame = nullptr;
      o->on_start = nullptr;
      o->on_set_skin = nullptr;
      o->on_create = nullptr;
      o->before_updateWorldTransform = nullptr;
      o->play_spine_event_sound_condition = nullptr;
      o->on_must_finish_animation = nullptr;
      if (o->items) o->destroy();
    }
    made.clear();
    object_def::clear_data_modules();
    platform::skeleton::clear_module_cache();
    platform::fs::set_root(platform::fs::Folder::Resource, {});
    // Reads the root back after the line above has changed it, so these two calls must stay in
    // this order.
    platform::display::set_base_dir(platform::display::BaseDir::Resource,
                                    platform::fs::root(platform::fs::Folder::Resource).string());
    std::error_code ec;
    // With an error code this overload reports a failure there and does not throw, so the base
    // teardown still runs.
    std::filesystem::remove_all(res, ec);
    WidgetTest::TearDown();
  }

  // A clip name is looked up as directory, prefix and name, so "c1" is read from
  // clips/anim_c1.json.
  lib_object_spine::Params figure() {
    lib_object_spine::Params p;
    p.json_filename = "figure.json";
    p.spine_scale = 1;
    p.animations_dir = "clips/";
    p.animations_prefix = "anim_";
    p.x = 100;
    p.y = 100;
    return p;
  }

  lib_object_spine::Params sequences() {
    auto p = figure();
    p.animation_mode = "sequences";
    p.animations_event_name = "pet_anim";
    p.animations_filename = "tables/anims";
    p.sequences_filename = "tables/sequences";
    p.events_filename = "tables/events.json";
    return p;
  }

  // Pass false for create to call it in the test and look at its result, or to use the object
  // before it has a skeleton.
  lib_object_spine::SpinePtr make(lib_object_spine::Params p, bool create = true) {
    auto o = lib_object_spine::new_spine_object(std::move(p));
    platform::display::stage().root().insert(o);
    if (create) o->create();
    made.push_back(o);
    return o;
  }

  static std::string track0(const lib_object_spine::SpineObject& o) {
    auto d = o.get_animation_data(0);
    return d ? d->anim_name : "";
  }
};
