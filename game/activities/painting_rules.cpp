/*
 * Holds the arithmetic behind the easel's brushes and the upkeep of the gallery list on disk. The
 * canvas asks dot_walk for smoothed dot positions and place_stamp for free spots, and passes in
 * the state both depend on: the earlier dots and the stroke's grid. The list has the painting
 * counter first and the names of temporary images after it; read_gallery_list brings whatever it
 * finds into that form, and open_gallery_list also deletes the images named there.
 */
#include "game/activities/painting_rules.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <ctime>

#include "game/core/utils.hpp"
#include "game/display/host.hpp"
#include "platform/fs/fs.hpp"
#include "platform/text/file_faults.hpp"

namespace activities {

namespace pd = platform::display;

namespace {
void rules_debug(const std::string& m) { display_host::debug("HOME_GALLERY_DRAWING", m); }
const char* kList = "gallery_snapshots";
}  // namespace

// Maps the slider's 0 to 100 onto a diameter, rounded to whole units: 2 to 35 for the dot brushes
// and 15 to 82 for stamps. At 50 a dot brush gets 17 + 2 = 19 and a stamp 33 + 15 = 48.
int brush_size(int brush, double slider) {
  const double v = std::clamp(slider, 0.0, 100.0);
  if (brush >= 4) return static_cast<int>(std::floor(v / 1.5 + 0.5)) + 15;
  return static_cast<int>(std::floor(v / 3 + 0.5)) + 2;
}

// Colours count from 1. An index outside 1 to 27 falls back to the first colour of
// palette_gradient, so 28 gives yellow and 29 green.
pd::Color palette_colour(int index) {
  static const int rgb[27][3] = {{255, 255, 0},   {255, 213, 0},  {255, 143, 0},   {255, 167, 133}, {255, 150, 191},
                                 {255, 3, 3},     {242, 114, 163}, {255, 0, 200},  {245, 0, 87},    {213, 0, 249},
                                 {170, 0, 255},   {98, 0, 234},   {30, 178, 193},  {83, 109, 254},  {41, 98, 255},
                                 {33, 193, 249},  {132, 255, 255}, {178, 255, 89}, {102, 249, 6},   {23, 201, 32},
                                 {19, 108, 0},    {240, 163, 94}, {189, 83, 23},   {145, 24, 0},    {153, 153, 153},
                                 {255, 255, 255}, {0, 0, 0}};
  if (index < 1 || index > 27) return palette_gradient(index).first;
  const int* c = rgb[index - 1];
  return {c[0] / 255.f, c[1] / 255.f, c[2] / 255.f, 1};
}

std::pair<pd::Color, pd::Color> palette_gradient(int index) {
  if (index == 29) return {{178 / 255.f, 1, 89 / 255.f, 1}, {33 / 255.f, 193 / 255.f, 249 / 255.f, 1}};
  return {{1, 1, 0, 1}, {1, 150 / 255.f, 191 / 255.f, 1}};
}

// Full-strength colour for an angle, wrapped into one turn first, so -60 equals 300. At 90 degrees
// h is 1.5 and x is 0.5, which gives half red and full green.
pd::Color hue_colour(double degrees) {
  const double h = std::fmod(std::fmod(degrees, 360) + 360, 360) / 60;
  const double x = 1 - std::abs(std::fmod(h, 2) - 1);
  double r = 0, g = 0, b = 0;
  switch (static_cast<int>(h)) {
    case 0: r = 1, g = x; break;
    case 1: r = x, g = 1; break;
    case 2: g = 1, b = x; break;
    case 3: g = x, b = 1; break;
    case 4: r = x, b = 1; break;
    default: r = 1, b = x; break;
  }
  return {static_cast<float>(r), static_cast<float>(g), static_cast<float>(b), 1};
}

// Spreads dots from p to c and smooths each with the two before it, so corners come out round. The
// weights add up to 1, which keeps a resting finger on its spot. The walk runs about a tenth past
// c to make up for the lag: at size 19 and 20 units apart, n is 13 and 15 dots are made. A tap has
// n = 1 and gives two dots in one place.
std::vector<Pt> dot_walk(Pt p, Pt c, int size, std::vector<Pt>& smoothed, bool rainbow_start) {
  const float d = std::abs(p.x - c.x) + std::abs(p.y - c.y);
  const int n = std::max(1, static_cast<int>(std::ceil(d / (size / 35.f + 1))));
  // The filter starts one dot back, from the second- and third-newest dots.
  Pt a = smoothed.size() >= 2 ? smoothed[smoothed.size() - 2] : p;
  Pt b = smoothed.size() >= 3 ? smoothed[smoothed.size() - 3] : p;
  const float w0 = d >= 50 ? 0.2f : 0.1f, w1 = d >= 50 ? 0.5f : 0.55f, w2 = d >= 50 ? 0.3f : 0.35f;
  const int steps = rainbow_start ? static_cast<int>(1.1 * (n + 1) + 1) : static_cast<int>(1.1 * n + 1);
  std::vector<Pt> dots;
  for (int k = 1; k <= steps; ++k) {
    const float t = static_cast<float>(rainbow_start ? k - 1 : k) / n;
    const Pt r{p.x + t * (c.x - p.x), p.y + t * (c.y - p.y)};
    const Pt s{w0 * r.x + w1 * a.x + w2 * b.x, w0 * r.y + w1 * a.y + w2 * b.y};
    b = a;
    a = s;
    smoothed.push_back(s);
    dots.push_back(s);
  }
  // Keeps three positions, enough for the next call to find both of its starting dots; the full
  // result is already in `dots`.
  if (smoothed.size() > 50) smoothed = {smoothed[smoothed.size() - 4], smoothed[smoothed.size() - 3], smoothed[smoothed.size() - 2]};
  return dots;
}

// Cells count from 1, row after row: (1, 1) is index 0 and (3, 2) is 302. Outside the grid reads
// as empty, and set ignores such cells.
float StampGrid::at(int i, int j) const {
  if (i < 1 || i > 300 || j < 1 || j > 300) return 0;
  return cells_[static_cast<std::size_t>((j - 1) * 300 + (i - 1))];
}

void StampGrid::set(int i, int j, float v) {
  if (i < 1 || i > 300 || j < 1 || j > 300) return;
  cells_[static_cast<std::size_t>((j - 1) * 300 + (i - 1))] = v;
}

// Returns g rounded to a cell when no stamp is near, else the first of six random spots that
// clears its neighbours, or nothing. With f = 48, h is 24 and stamps up to 36 units away count;
// for s = 12 the jitter is 21.6 - 6 = 15.6, so around 150 a try falls between 134 and 165.
std::optional<Pt> place_stamp(const StampGrid& grid, Pt g, float f, float s, const std::function<int(int, int)>& random) {
  const float h = std::max(std::ceil(f / 2), 2.f);
  struct Near {
    int i, j;
    float v;
  };
  std::vector<Near> near;
  const int i0 = static_cast<int>(std::floor(std::max(1.f, g.x - 1.5f * h))), i1 = static_cast<int>(std::ceil(std::min(g.x + 1.5f * h, 300.f)));
  const int j0 = static_cast<int>(std::floor(std::max(1.f, g.y - 1.5f * h))), j1 = static_cast<int>(std::ceil(std::min(g.y + 1.5f * h, 300.f)));
  for (int i = i0; i <= i1; ++i)
    for (int j = j0; j <= j1; ++j)
      if (float v = grid.at(i, j); v > 0) near.push_back({i, j, v});
  if (near.empty()) return Pt{std::round(g.x), std::round(g.y)};
  const float jitter = 0.9f * h - s / 2;
  for (int attempt = 0; attempt < 6; ++attempt) {
    const int xl = static_cast<int>(std::floor(std::max(1 + s / 2, g.x - jitter)));
    const int xh = static_cast<int>(std::floor(std::min(g.x + jitter, 300 - s / 2)));
    const int yl = static_cast<int>(std::floor(std::max(1 + s / 2, g.y - jitter)));
    const int yh = static_cast<int>(std::floor(std::min(g.y + jitter, 300 - s / 2)));
    if (xl > xh || yl > yh) continue;  // near the edge the range can turn over: that try fails
    const Pt t{static_cast<float>(random(xl, xh)), static_cast<float>(random(yl, yh))};
    bool clear = true;
    for (const auto& n : near)
      if (std::hypot(t.x - n.i, t.y - n.j) < (n.v + s) / 2) {
        clear = false;
        break;
      }
    if (clear) return t;
  }
  return std::nullopt;
}

// With two to five points it waits until the finger is more than 10 units from the start, so a
// slightly trembling tap leaves one stamp and not a cluster.
bool stamp_draws(const std::vector<Pt>& points) {
  if (points.size() == 1 || points.size() > 5) return true;
  if (points.empty()) return false;
  return std::abs(points.back().x - points.front().x) + std::abs(points.back().y - points.front().y) > 10;
}

// Whatever the file holds, the result is an array whose first entry is a number; a missing or
// unusable file counts as [0].
Json read_gallery_list() {
  if (!utils::fileExists(kList)) return Json::array({0});
  // A file that is no JSON was kept aside by loadTable, in its one line.
  auto t = utils::loadTable(kList);
  if (!t) return Json::array({0});
  // A list kept in the table files' form counts its entries "1", "2", ...;
  // a table with other keys is no list.
  const bool list_form = t->is_object() && std::all_of(t->items().begin(), t->items().end(), [](const auto& e) {
    const std::string& k = e.key();
    return !k.empty() && k[0] != '0' && std::all_of(k.begin(), k.end(), [](unsigned char ch) { return std::isdigit(ch); });
  });
  // Only the counter is taken over: {"1": 7, "2": "a.png"} becomes [7]. An empty object also
  // passes the test above and becomes [0].
  if (list_form) t = Json::array({t->value("1", Json(0))});
  if (!t->is_array()) {
    platform::text::keep_aside(kList, platform::fs::Folder::Documents, "HOME_GALLERY_DRAWING", "not a list",
                               static_cast<std::int64_t>(std::time(nullptr)));
    return Json::array({0});
  }
  if (t->empty()) t->push_back(0);
  if (!(*t)[0].is_number()) {
    platform::text::tell_wrong_fields("HOME_GALLERY_DRAWING", kList, std::string("the count (not a number)"));
    (*t)[0] = 0;
  }
  return *t;
}

// Deletes the temporary images the list names, so it must not run while a canvas still needs its
// `current` one. The write here also stores a list that was repaired but had nothing to trim.
Json open_gallery_list() {
  Json list = read_gallery_list();
  trim_gallery_list(list);
  write_gallery_list(list);
  return list;
}

bool write_gallery_list(const Json& list) {
  if (utils::saveTable(list, kList)) return true;
  rules_debug("gallery_snapshots cannot be written");
  return false;
}

// Needs at least one digit and nothing but digits between head and tail:
// "gallery_tmp_snapshot12.png" passes, while "gallery_tmp_snapshot.png" or a name with a folder in
// it does not.
bool is_temp_image_name(const std::string& name) {
  const std::string head = "gallery_tmp_snapshot", tail = ".png";
  if (name.size() <= head.size() + tail.size() || name.compare(0, head.size(), head) != 0 ||
      name.compare(name.size() - tail.size(), tail.size(), tail) != 0)
    return false;
  const std::string digits = name.substr(head.size(), name.size() - head.size() - tail.size());
  return std::all_of(digits.begin(), digits.end(), [](unsigned char ch) { return std::isdigit(ch); });
}

// Works from the back down to the counter, so [7, "gallery_tmp_snapshot1.png"] ends as [7]. An
// entry leaves the list even when its file is gone or was not deleted.
void trim_gallery_list(Json& list) {
  if (!list.is_array() || list.size() <= 1) return;
  // Made safe: only entries named as our temporary images are deleted, never another file an entry names.
  namespace fs = platform::fs;
  while (list.size() > 1) {
    const Json entry = list.back();
    list.erase(list.size() - 1);
    if (entry.is_string() && is_temp_image_name(entry.get<std::string>())) {
      if (!fs::remove(entry.get<std::string>(), fs::Folder::Temporary))
        rules_debug("the temporary image " + entry.get<std::string>() + " of an earlier session is gone already");
    } else {
      rules_debug("gallery list entry " + entry.dump() + " is no temporary image; nothing deleted");
    }
  }
  write_gallery_list(list);
}

}  // namespace activities
