// The pet's tables against the clips that exist and the actions the game sends.
#include <algorithm>
#include <fstream>
#include <set>
#include <utility>
#include <vector>

#include "pet_fixture.hpp"

namespace {

using Json = nlohmann::json;

// Holds the pet's animation, sequence and hair colour tables against the JSON files they must
// agree with: the clip index, the stats actions, the diseases and the sounds. Sequences refer to
// animations by number, counted from 1, so a lookup in the animation table subtracts one. The
// PetTables tests walk the tables as data, while the PetSequences test expands single variants
// into clip names with scripted dice. The files are opened by relative path, so the tests have to
// run from the directory that holds assets.
Json read(const char* path) { return Json::parse(std::ifstream(path)); }

// Kept by hand: a new bed sequence must be added here, or nothing checks that its follow-up stays
// in bed.
std::set<std::string> bed_sequences() {
  return {"idle_bed", "idle_bed_with_need", "idle_bed_hungry", "idle_bed_wc", "read_book", "bed_pleased", "cuddle",
          "bed_hit", "put_toy_in_bed", "change_furniture_bed", "deny_action_bed", "sleep", "deep_sleep",
          "deep_nightmare", "sweet_dreams", "wake_up"};
}

TEST(PetTables, FixedIdsAndEveryAuthoredClipHaveTheirPlace) {
  const Json& anims = lib_character::def_animations();
  ASSERT_TRUE(anims.is_array());
  // Sequences store these numbers, so a row inserted in the middle of the table would make them
  // play other clips. Number 27, for example, is row 26, named "bored1" and with the string "27"
  // as its id.
  const std::pair<int, const char*> fixed[] = {
      {1, "bed_cuddle1"}, {2, "bed_cuddle2"}, {3, "bed_hit1"},    {4, "bed_hit2"},     {5, "bed_idle1"},
      {10, "bed_idle6"},  {11, "bed_sleep1"}, {17, "bed_sleep7"}, {18, "bed_sleepy1"}, {23, "bed_sleepy6"},
      {24, "bed_wakeup1"}, {26, "bed_wakeup3"}, {27, "bored1"},   {28, "bored2"},      {29, "bored3"},
      {30, "burp1"},      {31, "burp2"}};
  for (auto [id, name] : fixed) {
    EXPECT_EQ(anims[id - 1]["name"], name);
    EXPECT_EQ(anims[id - 1]["id"], std::to_string(id));
  }
  std::set<std::string> names;
  for (auto& a : anims) names.insert(a["name"].get<std::string>());
  const Json index = read("assets/images/cats/animations/index.json");
  // Checked from the index to the table: each clip listed there needs a row that carries its name.
  for (auto& c : index["clips"]) EXPECT_TRUE(names.count(c["name"])) << c["name"];
}

TEST(PetTables, EverySequenceResolvesAndHandsOnToAKnownSequence) {
  const Json& seqs = lib_character::def_sequences();
  const Json& anims = lib_character::def_animations();
  for (auto& [name, variants] : seqs.items()) {
    ASSERT_FALSE(variants.empty()) << name;
    for (std::size_t i = 0; i < variants.size(); ++i) {
      const Json& v = variants[i];
      SCOPED_TRACE(name + " #" + std::to_string(i + 1));
      // Variant ids are numbers that count up from 1 without gaps, unlike the animation ids, which
      // are strings.
      EXPECT_EQ(v["id"], i + 1);
      for (const char* k : {"id_animation_start", "id_animation_loop", "id_animation_end"})
        for (auto& id : v.value(k, Json::array())) EXPECT_TRUE(id.get<int>() >= 1 && id.get<std::size_t>() <= anims.size());
      // All eight bounds must be written out, even where they are the full 0 to 100.
      for (const char* n : {"health", "food", "fun", "sleep"}) {
        EXPECT_TRUE(v.contains(std::string(n) + "_min") && v.contains(std::string(n) + "_max")) << n;
      }
      for (auto& next : v.value("next_animations", Json::array())) EXPECT_TRUE(seqs.contains(next)) << next;
      // In bed, in the boat: the follow-up stays there.
      if (bed_sequences().count(name)) {
        // Looks at the first follow-up alone; the others need only exist.
        EXPECT_NE(v["next_animations"][0], "idle");
      }
      // rfind with position 0 tests the start of the name, so a name that has "fishing_" further
      // on doesn't match.
      if (name.rfind("idle_boat", 0) == 0 || name.rfind("fishing_", 0) == 0) {
        EXPECT_EQ(v["next_animations"][0], "idle_boat");
      }
    }
  }
  const Json actions = read("assets/data/lib_stats_events_def.json"), diseases = read("assets/data/diseases_def.json");
  for (auto& [action, entry] : actions.items()) {
    // An action may come without an animation; one that has it must name a known sequence.
    if (!entry.contains("animation")) continue;
    EXPECT_TRUE(seqs.contains(entry["animation"]["anim_name"])) << action;
  }
  for (auto& [name, d] : diseases.items()) EXPECT_TRUE(seqs.contains(d["animation"])) << name;
}

// The radio sends "turn_radio_on_" with the station's number: every station,
// the Christmas one too, has its action and so its reaction (the sixth and
// seventh once had none, and each logged a warning instead of dancing).
TEST(PetTables, EveryRadioStationHasItsAction) {
  const Json actions = read("assets/data/lib_stats_events_def.json");
  const Json sounds = read("assets/data/sounds.json");
  ASSERT_TRUE(sounds["radio_stations"].is_array());
  // The Christmas station takes the number after the regular ones: with six in the list it would
  // be turn_radio_on_7.
  const std::size_t stations = sounds["radio_stations"].size() + (sounds["radio_christmas"].is_string() ? 1 : 0);
  // Without a lower bound, a shortened station list would shorten the loop too and pass unnoticed.
  ASSERT_GE(stations, 7u);
  for (std::size_t n = 1; n <= stations; ++n) {
    const std::string action = "turn_radio_on_" + std::to_string(n);
    ASSERT_TRUE(actions.contains(action)) << action;
    EXPECT_TRUE(lib_character::def_sequences().contains(actions[action]["animation"]["anim_name"])) << action;
  }
}

// The needs drift in fractions: whatever their value between 0 and 100, each
// sequence keeps a variant whose bounds hold it (a fun of 49.5 once fell
// between the bored and the content idles and left the pet with none).
TEST(PetTables, EveryNeedValueKeepsAVariantOfEachSequence) {
  for (auto& [name, variants] : lib_character::def_sequences().items()) {
    for (const char* n : {"health", "food", "fun", "sleep"}) {
      std::vector<std::pair<double, double>> spans;
      for (auto& v : variants)
        spans.emplace_back(v.value(std::string(n) + "_min", 0.0), v.value(std::string(n) + "_max", 100.0));
      // Sorted by lower bound, the spans can be swept once from 0 upwards. Spans 0 to 49 and 50 to
      // 100 fail, since 50 lies above the 49 covered so far and 49.5 would have no variant; 0 to
      // 50 and 50 to 100 touch and pass.
      std::sort(spans.begin(), spans.end());
      double covered = 0;
      for (auto [lo, hi] : spans) {
        EXPECT_LE(lo, covered) << name << ": no variant for " << n << " between " << covered << " and " << lo;
        // The maximum matters when one span lies inside another: after 0 to 100, a span of 20 to
        // 40 must not pull the cover back to 40.
        covered = std::max(covered, hi);
      }
      EXPECT_GE(covered, 100) << name << ": no variant for " << n << " above " << covered;
    }
  }
}

// Every fishing attempt ends: its last clip raises "fishing_stop".
TEST(PetTables, EveryFishingVariantEndsOnTheStopEvent) {
  // Gathers the clips that raise the event from the index, so the check below compares names and
  // needn't open clip files.
  std::set<std::string> stopping;
  const Json index = read("assets/images/cats/animations/index.json");
  for (auto& c : index["clips"])
    for (auto& e : c.value("events", Json::array()))
      if (e["name"] == "fishing_stop") stopping.insert(c["name"]);
  const Json& anims = lib_character::def_animations();
  for (const char* s : {"fishing_fish", "fishing_other"}) {
    for (auto& v : lib_character::def_sequences()[s]) {
      // The last id of the end list is the clip that closes the attempt, whatever was drawn for
      // the loop.
      int last = v["id_animation_end"].back();
      EXPECT_TRUE(stopping.count(anims[last - 1]["name"])) << s << " ends on " << anims[last - 1]["name"];
    }
  }
}

TEST(PetTables, HairColoursGainTheGradientsWhenTheConstantSaysSo) {
  // Reset before and after: the count of 24 needs the constant unset, and the change must not
  // reach later tests.
  state_env::reset();
  std::size_t plain = lib_character::def_hair_colors().size();
  EXPECT_EQ(plain, 24u);
  state_env::set_constant("hair_gradients_enabled", true);
  // The table is asked for again because its content depends on the constant at the time of the
  // call.
  EXPECT_GT(lib_character::def_hair_colors().size(), plain);
  // The gradients come after the plain colours, so adding them leaves the positions of those
  // alone.
  EXPECT_TRUE(lib_character::def_hair_colors().back().contains("gradient"));
  state_env::reset();
}

// Adds nothing of its own; it gives the test below the scripted dice of PetTest.
class PetSequences : public PetTest {};

// A variant's clips: start, the loop repeated, end; random loops draw the count.
TEST_F(PetSequences, VariantsChainAsTheTableSays) {
  const Json& read_book = lib_character::def_sequences()["read_book"][0];
  // The die is the number of loops. With 2, the pair bed_book2 and bed_book3 plays twice between
  // one start clip and two end clips, seven names in all; with 1 there are five.
  dice = {2};
  EXPECT_EQ(lib_stats::get_sequence(read_book, true),
            Json::array({"bed_book1", "bed_book2", "bed_book3", "bed_book2", "bed_book3", "bed_book4", "bed_book5"}));
  dice = {1};
  EXPECT_EQ(lib_stats::get_sequence(read_book, true), Json::array({"bed_book1", "bed_book2", "bed_book3", "bed_book4", "bed_book5"}));
  // Index 3 is the fourth variant, since the array counts from 0.
  const Json& fish = lib_character::def_sequences()["fishing_fish"][3];
  dice = {1};
  EXPECT_EQ(lib_stats::get_sequence(fish, true),
            Json::array({"boat_f_grab_stick1", "boat_f_start_fishing", "boat_f_waiting1", "boat_f_waiting2", "boat_f_waiting3",
                         "boat_f_fish_bites", "boat_f_pull1", "boat_f_pull2", "boat_f_pull_out5", "boat_f_catch4", "boat_f_end"}));
}

}  // namespace
