#pragma once
// The developer's snow-pile editor over the town map: two arrows turn the
// map, a tap on the ground adds a pile, a drag moves one round the circle
// and in or out, a second tap changes its picture and holding it deletes
// it. Every change goes to the map at once and to the documents file
// "snow_spots.txt", in the same text form as the town's built-in list, so
// that it can be carried into the game's data by hand. The town itself
// never reads that file.
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "game/display/lib_object.hpp"
#include "game/town/town_world.hpp"

namespace home_lib_snow_edit {

using Json = nlohmann::json;

// Kept: the text is the built-in list's own form, not JSON like the data modules,
// and the files of earlier runs carry this name.
inline constexpr const char* kFile = "snow_spots.txt";
inline constexpr const char* kListVariable = "snow_spots_edit_list";
inline constexpr float kDragThreshold = 8;
inline constexpr double kHoldMs = 700, kResetMs = 2000;
inline constexpr int kImages = 4;
inline constexpr float kTurnFactor = 0.3f;
// A ground tap adds a pile only this far inside (negative) or outside the rim.
inline constexpr float kGroundInside = -150, kGroundOutside = 10;
inline constexpr int kExportLines = 26;

// v rounded to a step s (halves go up).
double round_to(double v, double s);
// An angle cell's number: whole when within 0.001 of one, else one decimal.
std::string angle_text(double angle);

// The edited list of the run: the scene variable, else the file, else a copy
// of the built-in list; stored in the variable.
Json get_list(const Json& code_list);
// The file text of a list, and its number of entries.
std::pair<std::string, int> export_text(const Json& list, const Json& world_map);
// Stores the list in the variable and writes its text; the text and the
// file's path ("" when the file could not be written).
std::pair<std::string, std::string> save_list(const Json& list, const Json& world_map);
// A copy of the built-in list becomes the edited list; the file is blanked.
std::pair<Json, std::string> reset_list(const Json& code_list);
// The list a file text names `snow_pos_def` (possibly empty); nullopt when
// the text is not in the form (`error` says why), null when it names no list.
std::optional<Json> parse_file(const std::string& text, std::string* error = nullptr);
std::string file_path();

struct Nearest {
  std::string at;
  double angle = 0;
};
// The place nearest to map angle m (weather spots and planted flowers left
// out), with the signed difference rounded to 0.1; the earlier place wins a tie.
Nearest nearest_spot(const Json& world_map, const std::vector<std::string>& flowers, double world_size, double m);

struct EditorParams {
  platform::display::Node* parent = nullptr;
  home_zorarerar::WorldPtr world;
  Json code_list = Json::array();
  float radius = 988, core_x = 0, core_y = 0, base_offset = -70;
};

class Editor : public lib_object::DisplayObject {
 public:
  EditorParams p;
  Json list = Json::array();
  std::optional<int> selected;
  std::optional<int> last_id;
  struct Drag {
    std::optional<int> pile;
    float x = 0, y = 0;
    bool moved = false, was_selected = false, done = false;
    float da = 0, dd = 0;
  };
  std::optional<Drag> drag;
  bool reset_armed = false, scrolling = false;

  std::pair<double, double> point_to_polar(float x, float y) const;
  void place_item(home_zorarerar::MapObject& item, double angle, double distance) const;
  Nearest nearest(double map_angle) const;
  Json make_spot(double angle, double distance, int id) const;
  home_zorarerar::MapObjectPtr pile(int n) const;
  std::optional<int> pile_at(float x, float y) const;
  void set_selected(std::optional<int> n);
  void apply(std::optional<int> n);
  void add_pile(double angle, double distance);
  void delete_pile(std::optional<int> n);
  void cycle_pile(int n);
  void commit_pile(int n);
  bool touch(const platform::display::TouchEvent& e);
  void scroll(std::optional<int> direction);
  void export_list();
  void show_export(const std::string& text, const std::string& path);
  void press_reset();
  void refresh_label();
  void create();
  std::string label_text() const;
};
using EditorPtr = std::shared_ptr<Editor>;

EditorPtr new_editor(EditorParams params);

// Forgets the run's list and file state (tests).
void reset();

}  // namespace home_lib_snow_edit
