/*
 * Finds and loads the animation clip files, and builds a skeleton from their index. The clip,
 * table and index loads all go through one reader that answers JSON null on failure instead of
 * throwing. The index is read once, and both the clip names and the figure come from it. Paths are
 * relative, so the working directory must hold assets.
 */
#include "clips.hpp"

#include <fstream>
#include <sstream>

#include "platform/skeleton/reader.hpp"

namespace clips_test {

std::string clip_dir() { return "assets/images/cats/animations"; }

std::string clip_path(const std::string& name) { return clip_dir() + "/anim_" + name + ".json"; }

namespace {

json read_json(const std::string& path) {
  std::ifstream in(path);
  if (!in) return nullptr;
  std::stringstream ss;
  ss << in.rdbuf();
  // The false turns parse exceptions off, so bad text comes back discarded and becomes null.
  auto j = json::parse(ss.str(), nullptr, false);
  return j.is_discarded() ? json(nullptr) : j;
}

}  // namespace

const json& index() {
  static const json idx = read_json(clip_dir() + "/index.json");
  return idx;
}

std::vector<std::string> clip_names() {
  std::vector<std::string> names;
  // A const null throws when indexed, so a failed index load gives no names.
  if (index().is_object())
    for (const auto& c : index()["clips"]) names.push_back(c["name"].get<std::string>());
  return names;
}

json read_clip(const std::string& name) { return read_json(clip_path(name)); }

json read_cats_table(const std::string& name) { return read_json("assets/images/cats/" + name + ".json"); }

platform::skeleton::SkeletonDataPtr stand_in_figure() {
  json fig;
  fig["bones"] = json::array({{{"name", "root"}}});
  for (const auto& b : index()["bones"]) fig["bones"].push_back({{"name", b}, {"parent", "root"}});
  fig["slots"] = json::array();
  for (const auto& [slot, atts] : index()["slots"].items()) fig["slots"].push_back({{"name", slot}, {"bone", "root"}});
  fig["events"] = json::object();
  for (const auto& e : index()["events"]) fig["events"][e.get<std::string>()] = json::object();
  platform::skeleton::SkeletonJson reader(1);
  return reader.readSkeletonData(fig, "stand_in");
}

}  // namespace clips_test
