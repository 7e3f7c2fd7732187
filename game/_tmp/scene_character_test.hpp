#pragma once
// The character test scene "_tmp.scene_character_test": the pet on a grey
// page beside a filterable list of every animation sequence with its
// variants; touching a variant plays it. Two buttons change the pitch of the
// pet's sounds and a hue slider the stored fur hue. "X" leads to the living
// room. Registered only in developer runs.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/character/lib_character.hpp"
#include "game/display/lib_object.hpp"
#include "game/display/scroll_view.hpp"
#include "platform/widget/text_field.hpp"

namespace scene_character_test {

using Json = nlohmann::json;
inline constexpr const char* kSceneName = "_tmp.scene_character_test";

// The pitch after a step of +0.1 or -0.1, held within 0.1..2.
double step_pitch(double pitch, int direction);
// Whether a sequence name passes the filter: plain, case-sensitive, "" passes all.
bool matches(const std::string& name, const std::string& filter);
// The colour position of a slider fraction among n colours (1..n).
int hue_index(double fraction, int n);

class TestObject : public lib_object::DisplayObject {
 public:
  double pitch = 1;
  bool orig_debug_osd = false;
  lib_character::CharacterPtr character;
  std::shared_ptr<scroll_view::ScrollView> scroll;
  platform::widget::TextFieldPtr filter;
  struct Entry {
    std::string name;
    platform::display::NodePtr group;
    float height = 0;
  };
  std::vector<Entry> entries;
  void create();
  void enable_osd(bool flag);
  void create_character();
  float create_animations_list(float y);
  void userInput(const platform::widget::TextFieldEvent& event);
  void apply_filter(const std::string& text);
  void release_eyes();
  void set_pitch(double value);
  void play_variant(const std::string& sequence, int i, const Json& variant);
  void on_hue(double fraction, double x);
};
using TestObjectPtr = std::shared_ptr<TestObject>;

void register_scene();

}  // namespace scene_character_test

namespace scene_font_test {

inline constexpr const char* kSceneName = "_tmp.scene_font_test";

struct Failure {
  std::string key, text;
};
// Draws every text of the language table once and keeps the lines whose
// font lacked a character; what the checks found, in order.
// Lines are centred at x = cx of `into`, the first at y, which ends below the last kept line.
std::vector<Failure> check(const nlohmann::json& texts, platform::display::Node& into, float& y, float cx = 0);

void register_scene();

}  // namespace scene_font_test

namespace developer_scenes {
// The developer-only scenes: registered in developer runs alone.
void register_all();
}  // namespace developer_scenes
