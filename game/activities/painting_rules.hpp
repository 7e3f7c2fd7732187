#pragma once
// The arithmetic of the painting canvas, apart from any surface: brush
// sizes, the palette, the dot walk with its smoothing, stamp placement on
// the occupancy grid, and the gallery list with its files.
#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/display/types.hpp"

namespace activities {

using Json = nlohmann::json;

struct Pt {
  float x = 0, y = 0;
};

// Brush size from the slider value (0-100): brushes 1 to 3 v/3 + 2, stamps
// (4 to 6) v/1.5 + 15, halves rounded up.
int brush_size(int brush, double slider);

// Palette colours 1 to 27 (0..1 channels); gradients A (28) and B (29) as
// their two colours; 30 is the rainbow.
platform::display::Color palette_colour(int index);
std::pair<platform::display::Color, platform::display::Color> palette_gradient(int index);
// Full-saturation hue (degrees) as a colour.
platform::display::Color hue_colour(double degrees);

// The dots of one segment from P to C of a stroke whose smoothed points so
// far are `smoothed` (appended to); `points` is the stroke's length in raw
// points; `rainbow` walks one step more, starting a step earlier.
std::vector<Pt> dot_walk(Pt p, Pt c, int size, std::vector<Pt>& smoothed, bool rainbow_start);

// The occupancy grid of a stamp stroke: 300 x 300 cells, 1-based, each 0 or
// the size of a stamp centred there.
class StampGrid {
 public:
  StampGrid() : cells_(300 * 300, 0.f) {}
  float at(int i, int j) const;
  void set(int i, int j, float v);

 private:
  std::vector<float> cells_;
};
// One stamp step at grid point G for brush feature size F and stamp size s:
// the position chosen, or nothing when six tries all collide. `random(a, b)`
// gives a whole number from a to b. A try whose range is inverted (near the
// grid's edge) fails.
std::optional<Pt> place_stamp(const StampGrid& grid, Pt g, float f, float s, const std::function<int(int, int)>& random);

// Whether a stamp stroke draws for its newest point: at its first point,
// past its fifth, or once it is more than 10 (|dx| + |dy|) from its start.
bool stamp_draws(const std::vector<Pt>& points);

// The gallery list: entry 1 the save counter, later entries the temporary
// images of this opening. A missing file is [0]; an older table of the form
// {"1": n} is [n]; anything else is [0] (with a debug line).
Json read_gallery_list();
// The list as the easel opens: read, its temporary images of an earlier
// opening deleted, and written back in the list form.
Json open_gallery_list();
bool write_gallery_list(const Json& list);
bool is_temp_image_name(const std::string& name);
// Deletes the temporary images the list names (entries 2 and on) and
// writes the list back with its counter alone. Only names of the form
// "gallery_tmp_snapshot" + digits + ".png" are deleted from the temporary
// folder; any other entry is dropped with a debug line.
void trim_gallery_list(Json& list);

}  // namespace activities
