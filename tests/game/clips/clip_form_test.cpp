// Every clip file against the layout and the house rules of the clip set.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <set>

#include "clips.hpp"

using namespace clips_test;

namespace {

// Checks the written form of each clip file, without posing anything, and then the clip index
// against the files. The helpers work in layers: check_keys walks one list of keys and asks
// on_grid about each time and check_curve about each curve, handing the first problem back as
// text. ClipForm runs once per clip name and applies them to bones and slots, while events get a
// looser order check of their own. Along the way it keeps the latest time seen, which must equal
// the duration in the index. The ClipIndex tests compare whole sets of names, so a surplus entry
// fails as surely as a missing one.
bool on_grid(double t) {
  double frames = t * 30;
  // Times are stored with four decimals, so a frame is rarely met exactly: 0.3333 gives 9.999
  // frames, close enough to 10. The second half refuses longer fractions: 0.33333 rounds to 0.3333
  // and differs by far more than 1e-9.
  return std::fabs(frames - std::round(frames)) < 0.01 && std::fabs(std::round(t * 1e4) / 1e4 - t) < 1e-9;
}

// Timelines that the set writes with fewer keys on purpose: no scale on
// breath2 in the arm wave, a ball that keeps its size from one key, and a
// ball that keeps what the clip before left until the last moment.
bool partial_timeline(const std::string& clip, const std::string& bone, const std::string& kind) {
  // A true answer excuses a timeline twice in the test below: it may be missing, and if present it
  // needn't start at 0 or last to the end of the clip.
  if (clip == "3a" && bone == "breath2") return true;
  if ((clip == "basketball9" || clip == "basketball9a") && bone == "ball" && kind == "scale") return true;
  if ((clip == "basketball14" || clip == "basketball14a") && bone == "ball" && (kind == "rotate" || kind == "scale"))
    return true;
  return false;
}

// An empty string means the curve is fine; a key with no curve at all is fine too.
std::string check_curve(const json& k) {
  if (!k.contains("curve")) return "";
  const json& c = k["curve"];
  if (c.is_string()) return c == "stepped" ? "" : "unknown curve " + c.dump();
  if (!c.is_array() || c.size() != 4) return "curve must be \"stepped\" or four numbers";
  for (const auto& v : c)
    if (!v.is_number()) return "curve values must be numbers";
  double c1x = c[0], c1y = c[1], c2x = c[2], c2y = c[3];
  // x is the time axis of the curve and must stay within the stretch between two keys. The value
  // axis may overshoot a little: 1.1 passes and 1.2 doesn't.
  if (c1x < 0 || c1x > 1 || c2x < 0 || c2x > 1) return "curve x outside 0..1";
  if (c1y < -0.1 || c1y > 1.1 || c2y < -0.1 || c2y > 1.1) return "curve y far outside 0..1";
  return "";
}

// Checks one list of keys; returns the last time, or -1 with a message.
double check_keys(const json& keys, bool curves, std::string& err) {
  if (!keys.is_array() || keys.empty()) {
    err = "empty key list";
    return -1;
  }
  // Starts below zero so that a first key at 0 counts as ascending.
  double last = -1;
  for (const auto& k : keys) {
    if (!k.contains("time") || !k["time"].is_number()) {
      err = "key without time";
      return -1;
    }
    double t = k["time"];
    // Strictly ascending: two keys at the same time are refused as well.
    if (!(t > last)) {
      err = "times not ascending at " + std::to_string(t);
      return -1;
    }
    if (!on_grid(t)) {
      err = "time off the 1/30 s grid: " + std::to_string(t);
      return -1;
    }
    if (curves) {
      err = check_curve(k);
      if (!err.empty()) return -1;
    } else if (k.contains("curve")) {
      // The caller decides whether a timeline may have curves; for attachments, which switch from
      // one picture to another, it says no.
      err = "curve on a timeline without curves";
      return -1;
    }
    last = t;
  }
  return last;
}

class ClipForm : public ::testing::TestWithParam<std::string> {};

TEST_P(ClipForm, FollowsTheLayoutAndTheSetsRules) {
  const std::string name = GetParam();
  json clip = read_clip(name);
  ASSERT_TRUE(clip.is_object()) << name << ": missing or not JSON";
  // Stays at -1 if the index doesn't list the clip, which the assertion after the loop then
  // catches.
  double duration = -1;
  for (const auto& c : index()["clips"])
    if (c["name"] == name) duration = c["duration"];
  ASSERT_GT(duration, 0);

  const std::set<std::string> groups = {"bones", "slots", "ik", "ffd", "drawOrder", "events"};
  for (const auto& [g, v] : clip.items()) EXPECT_TRUE(groups.count(g)) << name << ": unknown group " << g;
  ASSERT_TRUE(clip.contains("bones"));
  EXPECT_GE(clip.size(), 2u) << name << ": needs a group beside bones";

  // Both iterators must belong to the same object, so this relies on index() handing out a
  // reference and not a fresh copy.
  const std::set<std::string> index_bones(index()["bones"].begin(), index()["bones"].end());
  double longest = 0;
  for (const auto& [bone, tls] : clip["bones"].items()) {
    EXPECT_TRUE(index_bones.count(bone)) << name << ": bone not in the index: " << bone;
    for (const char* kind : {"rotate", "translate", "scale"}) {
      if (!tls.contains(kind)) {
        // A missing timeline is an error unless it is one of the known exceptions; either way
        // there are no keys left to check.
        EXPECT_TRUE(partial_timeline(name, bone, kind)) << name << ": " << bone << " lacks " << kind;
        continue;
      }
      std::string err;
      double last = check_keys(tls[kind], true, err);
      // A negative result means that err holds the reason. The test stops there, because the
      // checks below read the keys without looking at their form again.
      ASSERT_GE(last, 0) << name << ": " << bone << "." << kind << ": " << err;
      longest = std::max(longest, last);
      const json& keys = tls[kind];
      if (!partial_timeline(name, bone, kind)) {
        EXPECT_EQ(keys.front()["time"].get<double>(), 0) << name << ": " << bone << "." << kind;
        // A timeline that ended early would still pose correctly, so it has to be caught here by
        // its last time.
        EXPECT_NEAR(last, duration, 1e-9) << name << ": " << bone << "." << kind << " ends early";
      }
      for (const auto& k : keys) {
        if (std::string(kind) == "rotate") {
          ASSERT_TRUE(k.contains("angle")) << name << ": " << bone;
          // Stored within a turn either side; one gesture keeps a key a whole
          // turn past its neighbour on purpose (-367 after -7).
          EXPECT_LE(std::fabs(k["angle"].get<double>()), name == "boat_r5" ? 367 : 360) << name << ": " << bone;
        } else {
          // Every key writes both axes: a missing one would collapse a scale.
          EXPECT_TRUE(k.contains("x") && k.contains("y")) << name << ": " << bone << "." << kind;
        }
      }
    }
    for (const auto& [kind, v] : tls.items())
      EXPECT_TRUE(kind == "rotate" || kind == "translate" || kind == "scale")
          << name << ": " << bone << " has timeline " << kind;
  }
  // Clips follow one another without blending, and a bone that isn't keyed keeps what the clip
  // before left. These three must therefore be keyed in every clip.
  for (const char* b : {"arm1", "ball", "fishing_rod"})
    EXPECT_TRUE(clip["bones"].contains(b)) << name << " does not key " << b;

  if (clip.contains("slots")) {
    for (const auto& [slot, tls] : clip["slots"].items()) {
      ASSERT_TRUE(index()["slots"].contains(slot)) << name << ": slot not in the index: " << slot;
      const json& known = index()["slots"][slot];
      for (const auto& [kind, keys] : tls.items()) {
        ASSERT_TRUE(kind == "attachment" || kind == "color") << name << ": " << slot << " has " << kind;
        std::string err;
        // Colours may blend along a curve; attachments may not carry one.
        double last = check_keys(keys, kind == "color", err);
        ASSERT_GE(last, 0) << name << ": slot " << slot << ": " << err;
        longest = std::max(longest, last);
        for (const auto& k : keys) {
          // An attachment key without a name is allowed: it puts the picture away, so there is
          // nothing to look up.
          if (kind == "attachment" && k.contains("name")) {
            EXPECT_NE(std::find(known.begin(), known.end(), k["name"]), known.end())
                << name << ": " << slot << " shows " << k["name"] << ", not in the index";
          }
          if (kind == "color") {
            // Asserted before the digits are looked at: eight characters, all of them hexadecimal,
            // in either case.
            ASSERT_TRUE(k["color"].is_string() && k["color"].get<std::string>().size() == 8) << name << ": " << slot;
            EXPECT_EQ(k["color"].get<std::string>().find_first_not_of("0123456789abcdefABCDEF"), std::string::npos);
          }
        }
      }
    }
  }
  if (clip.contains("events")) {
    std::string err;
    double last = -1, prev = -1;
    for (const auto& e : clip["events"]) {
      ASSERT_TRUE(e.contains("name") && e.contains("time")) << name;
      EXPECT_NE(std::find(index()["events"].begin(), index()["events"].end(), e["name"]), index()["events"].end())
          << name << ": event not in the index: " << e["name"];
      double t = e["time"];
      // Events may share a time, unlike the keys of a timeline, which is why they don't go through
      // check_keys.
      EXPECT_GE(t, prev) << name << ": events out of order";
      EXPECT_TRUE(on_grid(t)) << name << ": event off the grid";
      prev = last = t;
    }
    longest = std::max(longest, last);
  }
  // The longest of all bones, slots and events must match in both directions: a key past the
  // indexed duration fails, and so does a clip that stops short of it.
  EXPECT_NEAR(longest, duration, 1e-9) << name << ": duration in the index differs from the keys";
}

INSTANTIATE_TEST_SUITE_P(AllClips, ClipForm, ::testing::ValuesIn(clip_names()),
                         [](const auto& info) {
                           std::string s = info.param;
                           // Test names may hold letters, digits and underscores, so
                           // basketball-walk-l becomes c_basketball_walk_l. Two clips that differ
                           // only in such a character would get the same test name, which the
                           // framework refuses.
                           for (char& ch : s)
                             if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                           return "c_" + s;
                         });

TEST(ClipIndex, ListsExactlyTheClipFiles) {
  ASSERT_TRUE(index().is_object()) << "index.json missing or not JSON";
  std::set<std::string> files;
  for (const auto& e : std::filesystem::directory_iterator(clip_dir())) {
    std::string f = e.path().filename().string();
    // The prefix and the ending take five characters each, so a length above 10 leaves at least
    // one for the name: anim_bored1.json has 16 and yields the six of bored1. The index file lacks
    // the prefix and is passed over.
    if (f.rfind("anim_", 0) == 0 && f.size() > 10 && f.substr(f.size() - 5) == ".json")
      files.insert(f.substr(5, f.size() - 10));
  }
  auto names = clip_names();
  std::set<std::string> listed(names.begin(), names.end());
  // The set drops duplicates, so a difference in size means that a name was listed more than once.
  EXPECT_EQ(listed.size(), names.size()) << "a clip is listed twice";
  EXPECT_EQ(files, listed);
  for (const auto& n : names) {
    EXPECT_EQ(n.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789_-"), std::string::npos) << n;
  }
}

TEST(ClipIndex, NamesEveryBoneSlotAndEventTheClipsUse) {
  // Collected over all clips first, because an index entry counts as used if any one clip has it.
  std::set<std::string> bones, slots, events;
  for (const auto& n : clip_names()) {
    json clip = read_clip(n);
    ASSERT_TRUE(clip.is_object()) << n;
    for (const auto& [b, v] : clip["bones"].items()) bones.insert(b);
    if (clip.contains("slots"))
      for (const auto& [s, v] : clip["slots"].items()) slots.insert(s);
    if (clip.contains("events"))
      for (const auto& e : clip["events"]) events.insert(e["name"].get<std::string>());
  }
  EXPECT_EQ(bones, std::set<std::string>(index()["bones"].begin(), index()["bones"].end()));
  std::set<std::string> index_slots;
  // In the index, slots is an object that maps each slot to its permitted pictures, so the names
  // are its keys; bones and events are plain lists.
  for (const auto& [s, v] : index()["slots"].items()) index_slots.insert(s);
  EXPECT_EQ(slots, index_slots);
  EXPECT_EQ(events, std::set<std::string>(index()["events"].begin(), index()["events"].end()));
}

}  // namespace
