#pragma once
// The setup panel shown before a picture or level puzzle starts: a dimmer
// that takes every touch, a box with a picture chooser (three masked
// thumbnails, arrows, swipes that wrap), a difficulty row (texts and a
// slider with stops), home and play buttons, and the game's settings file
// in the documents folder. Each game gives its own file, defaults, field
// rules and difficulty bands.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/display/lib_object.hpp"
#include "platform/widget/slider.hpp"

namespace setup_panel {

using Json = nlohmann::json;

struct Config {
  std::string file;   // "slide.json"
  Json defaults;      // every field with its default
  // Fields whose absence makes the file count as missing (the default is
  // then written at once); empty: every field of the defaults.
  std::vector<std::string> required;
  bool require_all = true;  // false: any stored table counts, whatever it lacks
  // Values of fields a stored table lacks (else the defaults').
  Json absent = Json::object();
  // A field's stored value checked: the value to use, or null for the
  // field's default (a debug line names it). Absent: numbers taken as they are.
  std::function<Json(const std::string& key, const Json& value)> check;
  std::string picture_key = "puzzle_index";  // "" : no picture chooser
  int pictures = 9;
  std::function<std::string(int index)> picture_file;
  std::function<std::string(int difficulty)> grid_file;  // over the current thumbnail
  std::string mask_file;
  std::string difficulty_key = "difficulty";
  std::vector<std::string> difficulty_texts;  // language keys, spread left to right
  int difficulties = 0;                      // 0: one per text
  float area_width = 50;                     // each difficulty's touch area
  // A stored field that fails its check makes the whole file count as
  // missing (the defaults are then written at once).
  bool damaged_is_missing = false;
  float box_width = 230, box_height = 277.5f;
  // The slider's value for a difficulty, and the difficulty of a value.
  std::function<double(int difficulty)> stop_of;
  std::function<int(double value)> difficulty_at;
  // A difficulty asked for that is none of the row's: the one used instead.
  int fallback_difficulty = 2;
  // Ball sort's slider: only the handle drags ("button_sound" when the drag
  // ends); a touch that begins on the track beside it picks by its place and
  // goes on to the difficulty area under it.
  bool slider_sounds = false;
  std::function<void()> on_home, on_play;
  std::function<void(int picture)> on_picture;
};

class SetupPanel : public lib_object::DisplayObject {
 public:
  explicit SetupPanel(Config config);
  Config config;
  Json settings = Json::object();
  bool enabled = false;
  platform::widget::SliderPtr slider;

  void load_settings();
  bool save_settings();
  void create();
  void update();
  void set_difficulty(int d);
  void set_puzzle_image(const std::string& direction);
  // The panel buttons' handler: "home_button", "play_button", "arrow_left",
  // "arrow_right".
  void touch(const std::string& type, const platform::display::NodePtr& button);
  int difficulty() const;
  int picture() const;

 private:
  float swipe_start_x_ = 0;
  bool swiping_ = false;
  // Ball sort: the touch on the slider began on its track beside the handle
  // and was handed on to the areas, so it moves nothing.
  bool track_pick_ = false;
  void draw_thumbnails();
  void slider_event(const platform::widget::SliderEvent& e);
};
using SetupPanelPtr = std::shared_ptr<SetupPanel>;

SetupPanelPtr new_setup_panel(Config config);

// Three difficulties on a 0-100 slider: below 25 the first, above 75 the
// third, else the second; stops at 0, 50 and 100.
int three_band_difficulty(double value);
double three_band_stop(int difficulty);

}  // namespace setup_panel
