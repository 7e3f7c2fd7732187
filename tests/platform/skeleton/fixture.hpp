/*
 * Supplies one small figure as JSON, loads it through the real reader at a chosen scale, and
 * writes two-key timelines to put into clips. The figure is parsed anew at each call, so a test
 * may change its data without touching another's. Expected numbers in the tests are worked out
 * from the lengths and angles here, so a change to the figure has to be carried into them.
 */
#pragma once
// A small figure shared by the skeleton tests, and helpers to build clips.
#include <nlohmann/json.hpp>

#include "platform/log/log.hpp"
#include "platform/skeleton/reader.hpp"
#include "platform/skeleton/skeleton.hpp"
#include "platform/skeleton/state.hpp"

namespace skeleton_test {

using nlohmann::json;
namespace sk = platform::skeleton;

// The "reach" constraint starts with mix 0, so IK leaves the arm at its animated angle until a
// test or clip raises it. The "hat" slot is empty at setup, and "cap" exists only in the red skin.
inline json figure() {
  return json::parse(R"({
    "skeleton": {"width": 200, "height": 300},
    "bones": [
      {"name": "root"},
      {"name": "body", "parent": "root", "y": 100, "length": 50},
      {"name": "arm", "parent": "body", "x": 20, "length": 40, "rotation": 10},
      {"name": "hand", "parent": "arm", "x": 40, "length": 20},
      {"name": "target", "parent": "root", "x": 60, "y": 100},
      {"name": "prop", "parent": "root", "scaleX": 2, "scaleY": 3}
    ],
    "ik": [{"name": "reach", "bones": ["arm", "hand"], "target": "target", "mix": 0}],
    "slots": [
      {"name": "body", "bone": "body", "attachment": "body"},
      {"name": "arm", "bone": "arm", "attachment": "arm"},
      {"name": "hat", "bone": "body"},
      {"name": "head_box", "bone": "body", "attachment": "head"}
    ],
    "skins": {
      "default": {
        "body": {"body": {"width": 100, "height": 60}},
        "arm": {"arm": {"x": 20, "width": 40, "height": 10}, "arm_up": {"x": 20, "rotation": 90, "width": 40, "height": 10}},
        "head_box": {"head": {"type": "boundingbox", "vertices": [-10, -10, 10, -10, 10, 10, -10, 10]}}
      },
      "red": {
        "body": {"body": {"name": "body_red", "width": 100, "height": 60}},
        "hat": {"cap": {"width": 30, "height": 20}}
      },
      "blue": {
        "body": {"body": {"name": "body_blue", "width": 100, "height": 60}}
      }
    },
    "events": {"step": {"int": 1}, "sound": {"string": "meow"}, "end": {}}
  })");
}

inline sk::SkeletonDataPtr read_figure(float scale = 1) {
  sk::SkeletonJson reader(scale);
  return reader.readSkeletonData(figure(), "figure");
}

// Two keys on one bone timeline: {time 0, value a} and {time d, value b}.
inline json two_keys(const char* field, float a, float b, float d = 1, json curve = nullptr) {
  json k0 = {{"time", 0}, {field, a}};
  // Without a curve the field is left out and the key is linear. Only the first key carries it, as
  // a curve shapes the stretch up to the next key.
  if (!curve.is_null()) k0["curve"] = curve;
  return json::array({k0, {{"time", d}, {field, b}}});
}

}  // namespace skeleton_test
