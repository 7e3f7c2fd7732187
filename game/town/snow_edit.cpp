/*
 * Runs an on-screen editor for the snow piles around a round world: touches add, move, delete or
 * re-image a pile, and buttons turn the world, export the list or reset it. The editor's list is
 * mirrored in a scene variable and in a text file in the documents folder. An edit changes the
 * list, hands it to the world, saves it and only then sets the selection again. At the start the
 * list comes from the scene variable if one is held there, else from the file, else from the list
 * in the parameters. Pile numbers count from 1 and pair entry n with the world item "snow_n".
 */
#include "game/town/snow_edit.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>

#include "game/core/data_module.hpp"
#include "game/core/globals.hpp"
#include "game/town/town_weather.hpp"
#include "platform/display/stage.hpp"
#include "platform/fs/fs.hpp"
#include "platform/input/touch.hpp"
#include "platform/log/log.hpp"
#include "platform/scene/scene.hpp"

namespace home_lib_snow_edit {

namespace pd = platform::display;
namespace hz = home_zorarerar;
namespace fs = platform::fs;

namespace {

constexpr double kPi = 3.14159265358979323846;

// Development-tool lines print whatever the debug switch says, as "SNOW EDIT: ...".
void say(const std::string& m) { platform::log::notice("SNOW EDIT", m); }

struct Edges {
  float left, right, top, bottom, cx, w, h;
};
// The visible edges in content coordinates. The origin is negative when the screen shows more than
// the content area: with an origin of -40 and a content width of 480, left is -40, right 520 and w
// 560, while cx stays 240.
Edges edges() {
  const auto& m = pd::stage().metrics();
  return {m.screenOriginX,      m.contentWidth - m.screenOriginX,       m.screenOriginY,
          m.contentHeight - m.screenOriginY, m.contentWidth / 2, m.contentWidth - 2 * m.screenOriginX,
          m.contentHeight - 2 * m.screenOriginY};
}

// A missing field, a field of another type and an entry that is no object all give the fallback,
// so callers need no checks of their own.
double num(const Json& r, const char* k, double fallback) {
  return r.is_object() && r.contains(k) && r[k].is_number() ? r[k].get<double>() : fallback;
}

// An entry with exactly its four fields.
Json copy_entry(const Json& e) {
  Json out = Json::object();
  out["at"] = e.is_object() && e.contains("at") && e["at"].is_string() ? e["at"] : Json("");
  out["angle"] = num(e, "angle", 0);
  out["id"] = static_cast<int>(num(e, "id", 1));
  // The offset stays absent when it is missing, unlike the other three fields, which get defaults.
  if (e.is_object() && e.contains("offset") && e["offset"].is_number()) out["offset"] = e["offset"];
  return out;
}

// Anything that is not a list becomes an empty list, so the result is always an array.
Json copy_list(const Json& list) {
  Json out = Json::array();
  if (list.is_array())
    for (const auto& e : list) out.push_back(copy_entry(e));
  return out;
}

// Escapes quotes and backslashes only, so a"b is written as "a\"b".
std::string quoted(const std::string& s) {
  std::string out = "\"";
  for (char c : s) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + "\"";
}

std::string pad(const std::string& s, std::size_t w) { return s.size() >= w ? s : s + std::string(w - s.size(), ' '); }

// A failed write is logged and answered with false; save_list and reset_list turn that into an
// empty path.
bool write_text(const std::string& text) {
  if (fs::write_file(kFile, fs::Folder::Documents, text)) return true;
  say("could not write " + file_path());
  return false;
}

// Whether the file at the start of the run was unreadable and put aside.
bool g_file_checked = false;

}  // namespace

// Rounds to the nearest multiple of s, with halves going up also below zero: for s = 1, 2.5 gives
// 3 and -2.5 gives -2.
double round_to(double v, double s) { return std::floor(v / s + 0.5) * s; }

std::string angle_text(double angle) {
  const double r = round_to(angle, 0.1);
  const double whole = std::round(r);
  char buf[32];
  // Multiples of 0.1 are not exact in floating point, hence the tolerance instead of an equality
  // test. 12.04 rounds to 12 and prints "12", while 12.06 prints "12.1".
  if (std::fabs(r - whole) < 0.001) std::snprintf(buf, sizeof buf, "%d", static_cast<int>(whole));
  else std::snprintf(buf, sizeof buf, "%.1f", r);
  std::string s = buf;
  if (s == "-0") s = "0";
  return s;
}

std::string file_path() { return (fs::root(fs::Folder::Documents) / kFile).string(); }

// Has three outcomes: nothing plus an error text for unreadable content, a null value when the
// text reads well but holds no snow_pos_def, and otherwise a clean copy of the list. Callers must
// test for an array before using the value.
std::optional<Json> parse_file(const std::string& text, std::string* error) {
  const data_module::Read r = data_module::read(text);
  if (!r.ok()) {
    if (error) *error = r.error;
    return std::nullopt;
  }
  if (!r.values.contains("snow_pos_def")) return Json();
  const Json& v = r.values["snow_pos_def"];
  if (!v.is_array()) {
    // Empty braces do not tell a list from an object, so an empty object counts as a list with no
    // piles.
    if (v.is_object() && v.empty()) return Json::array();
    if (error) *error = "snow_pos_def is not a list";
    return std::nullopt;
  }
  // One bad entry rejects the whole file, because copy_entry would otherwise quietly give it an
  // empty place name.
  for (const auto& e : v)
    if (!e.is_object() || !e.contains("at") || !e["at"].is_string()) {
      if (error) *error = "an entry without its place";
      return std::nullopt;
    }
  return copy_list(v);
}

// The first call settles the source and stores the list in the scene variable; later calls return
// that stored list without touching the file, until reset() clears it.
Json get_list(const Json& code_list) {
  const Json held = platform::scene::variable(kListVariable);
  if (held.is_array()) return held;
  Json list = copy_list(code_list);
  // A missing file is the usual case and says nothing.
  const auto bytes = fs::exists(kFile, fs::Folder::Documents) ? fs::read_file(kFile, fs::Folder::Documents) : std::nullopt;
  // An empty file counts as no file. reset_list relies on this: it blanks the file so that the
  // next load falls back to the code list.
  if (bytes && !bytes->empty()) {
    std::string error;
    if (auto parsed = parse_file(*bytes, &error)) {
      // A list with no piles is the developer's own: it is taken like any other.
      if (parsed->is_array()) {
        list = *parsed;
        say("loaded " + std::to_string(list.size()) + " piles from " + file_path());
      }
    } else {
      say("could not read " + file_path());
      platform::log::debug("SNOW EDIT", "why: " + error);
      // Mended: the unreadable file is kept aside before the next change overwrites it.
      if (auto aside = fs::move_aside(kFile, fs::Folder::Documents, std::string(kFile) + ".unreadable"))
        say("the unreadable file is kept as " + *aside);
    }
  }
  g_file_checked = true;
  platform::scene::set_variable(kListVariable, list);
  return list;
}

// Writes the piles in the form parse_file reads back, ordered by their place in the world map and
// then by angle. The sorting works on copies, so the caller's list keeps its order and its pile
// numbers stay valid.
std::pair<std::string, int> export_text(const Json& list, const Json& world_map) {
  auto position = [&world_map](const std::string& at) {
    if (world_map.is_array())
      for (std::size_t i = 0; i < world_map.size(); ++i)
        if (world_map[i].is_object() && world_map[i].value("name", "") == at) return static_cast<int>(i + 1);
    // Real positions start at 1, so piles whose place is not in the map sort to the front instead
    // of being dropped.
    return 0;
  };
  std::vector<Json> sorted;
  if (list.is_array())
    for (const auto& e : list) sorted.push_back(copy_entry(e));
  // Stable, so piles with the same place and angle keep their list order and repeated exports give
  // the same text.
  std::stable_sort(sorted.begin(), sorted.end(), [&](const Json& a, const Json& b) {
    const int pa = position(a["at"].get<std::string>()), pb = position(b["at"].get<std::string>());
    if (pa != pb) return pa < pb;
    return a["angle"].get<double>() < b["angle"].get<double>();
  });
  // The widest name and angle cells, measured with quotes and commas included, so that the columns
  // line up once padded.
  std::size_t nw = 0, aw = 0;
  std::vector<std::pair<std::string, std::string>> cells;
  for (const auto& e : sorted) {
    cells.emplace_back(quoted(e["at"].get<std::string>()) + ",", angle_text(e["angle"].get<double>()) + ",");
    nw = std::max(nw, cells.back().first.size());
    aw = std::max(aw, cells.back().second.size());
  }
  std::string text = "local snow_pos_def = {\n";
  for (std::size_t i = 0; i < sorted.size(); ++i) {
    text += "    {at = " + pad(cells[i].first, nw) + " angle = " + pad(cells[i].second, aw) +
            " id = " + std::to_string(sorted[i]["id"].get<int>());
    // A missing offset reads as 0, and a zero offset is left out: 0.4 rounds to 0 and is not
    // written, 7.4 is written as 7.
    const long offset = std::lround(round_to(num(sorted[i], "offset", 0), 1));
    if (offset != 0) text += ", offset = " + std::to_string(offset);
    text += "},\n";
  }
  text += "}\n";
  return {text, static_cast<int>(sorted.size())};
}

// Returns the text and the file path, the path being empty when the write failed. The scene
// variable is set first, so the edit survives in the running program even then.
std::pair<std::string, std::string> save_list(const Json& list, const Json& world_map) {
  platform::scene::set_variable(kListVariable, list);
  auto [text, count] = export_text(list, world_map);
  (void)count;
  return {text, write_text(text) ? file_path() : ""};
}

// Stores the code list for this run but writes an empty file rather than the list, so the file no
// longer overrides the code list at the next load.
std::pair<Json, std::string> reset_list(const Json& code_list) {
  Json list = copy_list(code_list);
  platform::scene::set_variable(kListVariable, list);
  return {list, write_text("") ? file_path() : ""};
}

// Finds the place with the smallest turn to map angle m and returns its name with the signed turn
// from it, rounded to 0.1. Puddles and the named flowers cannot serve as anchors; with no usable
// place the result keeps its defaults.
Nearest nearest_spot(const Json& world_map, const std::vector<std::string>& flowers, double world_size, double m) {
  Nearest best;
  std::optional<double> best_abs;
  if (!world_map.is_array() || world_size <= 0) return best;
  for (const auto& e : world_map) {
    if (!e.is_object() || e.value("id", "") == "puddle") continue;
    const std::string name = e.value("name", "");
    if (std::find(flowers.begin(), flowers.end(), name) != flowers.end()) continue;
    // Takes the short way round the circle. With size 360, m = 5 and a place at 350, the remainder
    // is -165, which becomes 195 and then 15, so the pile lies 15 past the place and not 345
    // before it. The step for negatives is needed because fmod keeps the sign.
    double d = std::fmod(m - num(e, "angle", 0) + world_size / 2, world_size);
    if (d < 0) d += world_size;
    d -= world_size / 2;
    // The strict comparison lets the earlier map entry win a tie.
    if (!best_abs || std::fabs(d) < *best_abs) {
      best_abs = std::fabs(d);
      best = {name, round_to(d, 0.1)};
    }
  }
  return best;
}

// --- the editor -------------------------------------------------------------------

std::pair<double, double> Editor::point_to_polar(float x, float y) const {
  // Measuring in the world's own coordinates keeps the angle tied to the ground while the world is
  // turned.
  const auto l = p.world ? p.world->content_to_local(x, y) : pd::Vec2{x, y};
  const double dx = l.x - p.core_x, dy = l.y - p.core_y;
  // The swapped arguments put 0 degrees straight up and count clockwise, as y grows downwards: a
  // point directly right of the core gives 90. The range is -180 to 180.
  return {std::atan2(dx, -dy) * 180 / kPi, std::hypot(dx, dy)};
}

// The inverse of point_to_polar: 90 degrees gives cos 0 = 1, a point d to the right of the core.
// The rotation and distance are stored too, since commit_pile reads the new spot from them.
void Editor::place_item(hz::MapObject& item, double a, double d) const {
  item.x = static_cast<float>(p.core_x + d * std::cos((a - 90) * kPi / 180));
  item.y = static_cast<float>(p.core_y + d * std::sin((a - 90) * kPi / 180));
  item.rotation = static_cast<float>(a);
  item.distance = static_cast<float>(d);
}

Nearest Editor::nearest(double map_angle) const {
  if (!p.world) return {};
  return nearest_spot(p.world->world_map, p.world->flowers, p.world->world_size, map_angle);
}

// Turns a polar point into a list entry: the angle becomes relative to the nearest place, and the
// distance becomes a whole offset from the resting height. With radius 300, base offset 5 and d =
// 312.4 the offset is 7.
Json Editor::make_spot(double a, double d, int id) const {
  const double size = p.world ? p.world->world_size : 360;
  double m = std::fmod(a - (p.world ? p.world->world_zero : 0), size);
  // Brings the angle into 0 up to size; a drag across the bottom of the circle can deliver
  // negative angles or ones beyond a full turn.
  if (m < 0) m += size;
  const Nearest n = nearest(m);
  Json e = {{"at", n.at}, {"angle", n.angle}, {"id", id}};
  e["offset"] = static_cast<int>(round_to(d - p.radius - p.base_offset, 1));
  return e;
}

// Gives null without a world or when the world has no such item, so callers must check the result.
hz::MapObjectPtr Editor::pile(int n) const {
  if (!p.world) return nullptr;
  auto it = p.world->items.find("snow_" + std::to_string(n));
  return it == p.world->items.end() ? nullptr : it->second;
}

std::optional<int> Editor::pile_at(float x, float y) const {
  std::optional<int> best;
  double best_d = 0;
  for (std::size_t i = 1; i <= list.size(); ++i) {
    auto o = pile(static_cast<int>(i));
    if (!o || !o->isVisible) continue;
    auto it = o->items.find("snow");
    if (it == o->items.end() || !it->second) continue;
    const auto& img = it->second;
    const auto b = img->content_bounds();
    // Both the image centre and the finger are converted to the pile's own coordinates, so the box
    // test below works for piles at any rotation.
    const auto c = o->content_to_local((b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2);
    const auto t = o->content_to_local(x, y);
    const double lx = t.x - c.x, ly = t.y - c.y;
    // The box is widened by 6 points at each side and 10 at top and bottom to make small piles
    // easier to hit; where boxes overlap, the nearest centre wins.
    if (std::fabs(lx) <= img->width() / 2 + 6 && std::fabs(ly) <= img->height() / 2 + 10) {
      const double d = lx * lx + ly * ly;
      if (!best || d < best_d) {
        best = static_cast<int>(i);
        best_d = d;
      }
    }
  }
  return best;
}

// Unmarks the old pile before marking the new one, so selecting the same pile again leaves it
// marked.
void Editor::set_selected(std::optional<int> n) {
  if (selected)
    if (auto old = std::dynamic_pointer_cast<hz::Puddle>(pile(*selected))) old->set_selected(false);
  selected = n;
  if (n)
    if (auto now = std::dynamic_pointer_cast<hz::Puddle>(pile(*n))) now->set_selected(true);
  refresh_label();
}

// The common end of adding, deleting, moving and re-imaging: the list must already hold the change
// when this is called.
void Editor::apply(std::optional<int> n) {
  if (p.world) p.world->set_snow_spots(list);
  save_list(list, p.world ? p.world->world_map : Json::array());
  // The old number is dropped first because after a deletion it may belong to another pile or to
  // none; set_selected then has nothing to unmark.
  selected.reset();
  set_selected(n);
}

void Editor::add_pile(double a, double d) {
  // Steps through the images 1 to kImages and back to 1, starting with 1 when none was used yet.
  last_id = last_id.value_or(0) % kImages + 1;
  list.push_back(make_spot(a, d, *last_id));
  apply(static_cast<int>(list.size()));
}

void Editor::delete_pile(std::optional<int> n) {
  if (!n || *n < 1 || static_cast<std::size_t>(*n) > list.size()) return;
  // The piles after the deleted one move down by one number, which is why no selection is carried
  // over.
  list.erase(list.begin() + (*n - 1));
  apply(std::nullopt);
}

void Editor::cycle_pile(int n) {
  if (n < 1 || static_cast<std::size_t>(n) > list.size()) return;
  Json& e = list[n - 1];
  const int id = static_cast<int>(num(e, "id", 1)) % kImages + 1;
  e["id"] = id;
  // Remembered so that the next added pile continues with the image after this one.
  last_id = id;
  apply(n);
}

void Editor::commit_pile(int n) {
  auto item = pile(n);
  if (!item || n < 1 || static_cast<std::size_t>(n) > list.size()) return;
  // The pile is anchored afresh, so a long drag may change its place name as well as its angle;
  // only the image id is kept.
  list[n - 1] = make_spot(item->rotation, item->distance, static_cast<int>(num(list[n - 1], "id", 1)));
  apply(n);
}

bool Editor::touch(const pd::TouchEvent& e) {
  auto self = std::static_pointer_cast<Editor>(shared_from_this());
  if (e.phase == "began") {
    platform::input::set_focus(items->at("touch"), e.id);
    Drag d;
    d.pile = pile_at(e.x, e.y);
    d.x = e.x;
    d.y = e.y;
    // Must be read before set_selected below; otherwise the first tap on a pile would already
    // count as the second one and change its image.
    d.was_selected = d.pile && selected == d.pile;
    if (d.pile) {
      set_selected(d.pile);
      auto item = pile(*d.pile);
      auto [a, dist] = point_to_polar(e.x, e.y);
      // Keeps the gap between finger and pile, so the pile does not jump when grabbed. A pile at
      // 30 touched at 28 gives 2, and moving the finger to 40 puts it at 42.
      d.da = static_cast<float>(item->rotation - a);
      d.dd = static_cast<float>(item->distance - dist);
      const int held = *d.pile;
      std::weak_ptr<Editor> weak = self;
      add_timer("hold", kHoldMs, [weak, held](platform::anim::TimerEvent&) {
        auto s = weak.lock();
        // The hold counts only if the same touch is still on the same pile and has not become a
        // drag.
        if (!s || !s->drag || s->drag->pile != held || s->drag->moved) return;
        // Marks the touch as spent, so that moving or lifting the finger after the deletion does
        // nothing more.
        s->drag->done = true;
        s->delete_pile(held);
      });
    }
    drag = d;
  } else if (e.phase == "moved" && drag) {
    if (drag->done) return true;
    // Once past the threshold the touch stays a drag, even if the finger returns, and can no
    // longer delete the pile by holding.
    if (!drag->moved && (std::fabs(e.x - drag->x) > kDragThreshold || std::fabs(e.y - drag->y) > kDragThreshold)) {
      drag->moved = true;
      cancel_timer("hold");
    }
    if (drag->moved && drag->pile)
      if (auto item = pile(*drag->pile)) {
        auto [a, dist] = point_to_polar(e.x, e.y);
        place_item(*item, a + drag->da, dist + drag->dd);
      }
  } else if ((e.phase == "ended" || e.phase == "cancelled") && drag) {
    platform::input::set_focus(nullptr, e.id);
    cancel_timer("hold");
    // Works on a copy and clears the drag first, so no touch state is left over while the list and
    // piles change. A cancelled touch commits nothing.
    const Drag d = *drag;
    drag.reset();
    if (e.phase == "ended" && !d.done) {
      if (d.pile && d.moved) {
        commit_pile(*d.pile);
      } else if (d.pile && d.was_selected) {
        cycle_pile(*d.pile);
      } else if (!d.pile && !d.moved) {
        auto [a, dist] = point_to_polar(e.x, e.y);
        // Height above the ground line: radius 300 and distance 310 give 10. A tap adds a pile
        // only within the band from kGroundInside to kGroundOutside; elsewhere it clears the
        // selection.
        const double rim = dist - p.radius;
        if (rim >= kGroundInside && rim <= kGroundOutside) add_pile(a, dist);
        else set_selected(std::nullopt);
      }
    }
  }
  return true;
}

// A direction starts the turning and an empty value stops it. The scrolling flag lets the destroy
// handler stop a world that is still being turned.
void Editor::scroll(std::optional<int> direction) {
  scrolling = direction.has_value();
  if (!p.world) return;
  p.world->spin(direction);
  // Scales the speed in place after spin, so it has to follow that call.
  if (direction) p.world->speed *= kTurnFactor;
}

void Editor::export_list() {
  auto [text, path] = save_list(list, p.world ? p.world->world_map : Json::array());
  say("export " + std::to_string(list.size()) + " piles -> " + (path.empty() ? "nil" : path) + "\n" + text);
  show_export(text, path);
}

void Editor::show_export(const std::string& text, const std::string& path) {
  // Removes an earlier panel, so repeated exports do not stack up.
  destroy_item("export_panel");
  const Edges ed = edges();
  auto info = layers && layers->count("info") ? layers->at("info") : add_layer("info");
  auto panel = pd::new_group(info.get());
  panel->name = "snow_export_panel";
  (*items)["export_panel"] = panel;
  auto bg = pd::new_rect(panel.get(), ed.cx, ed.top + ed.h / 2, ed.w, ed.h);
  bg->fill = pd::Paint::solid({0, 0, 0, 0.8f});
  // The panel belongs to the editor, so its listener holds only a weak pointer; a strong one would
  // keep the editor alive through its own child.
  std::weak_ptr<Editor> weak = std::static_pointer_cast<Editor>(shared_from_this());
  bg->add_touch_listener([weak](const pd::TouchEvent& e) {
    if (e.phase == "ended")
      if (auto s = weak.lock()) s->destroy_item("export_panel");
    return true;
  });
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  std::string shown;
  for (std::size_t i = 0; i < lines.size() && i < static_cast<std::size_t>(kExportLines); ++i) shown += lines[i] + "\n";
  // Long lists are cut on screen only; the saved file and the log line carry the full text.
  if (lines.size() > static_cast<std::size_t>(kExportLines))
    shown += "    ... " + std::to_string(lines.size() - kExportLines) + " more lines in the console / file\n";
  shown += "\nSaved: " + (path.empty() ? std::string("nil") : path) + "\n(tap to close)";
  auto t = pd::new_text(panel.get(), shown, ed.cx, ed.top + ed.h / 2, "DejaVuSans", 7);
  t->set_wrap_width(330);
  t->tint = {1, 1, 1, 1};
}

void Editor::press_reset() {
  auto g = groups && groups->count("button_reset") ? groups->at("button_reset") : nullptr;
  auto label = g ? std::dynamic_pointer_cast<pd::Text>(g->find("label")) : nullptr;
  // The first press only arms the button. A second press before kResetMs has passed does the
  // reset; otherwise the timer disarms it and restores the label.
  if (!reset_armed) {
    reset_armed = true;
    if (label) label->set_text("Tap again");
    std::weak_ptr<Editor> weak = std::static_pointer_cast<Editor>(shared_from_this());
    add_timer("reset", kResetMs, [weak, label](platform::anim::TimerEvent&) {
      if (auto s = weak.lock()) s->reset_armed = false;
      if (label) label->set_text("Reset");
    });
    return;
  }
  cancel_timer("reset");
  reset_armed = false;
  if (label) label->set_text("Reset");
  // Goes through reset_list and not apply, because apply would write the list to the file that has
  // to be blank.
  auto [fresh, path] = reset_list(p.code_list);
  list = fresh;
  // Clears the mark while the old piles are still in the world, before they are replaced.
  set_selected(std::nullopt);
  if (p.world) p.world->set_snow_spots(list);
  say("reset to the code list, " + std::to_string(list.size()) + " piles, blanked " + (path.empty() ? "nil" : path));
  refresh_label();
}

std::string Editor::label_text() const {
  std::string t = "SNOW SPOTS EDIT  -  " + std::to_string(list.size()) + " piles";
  if (selected && *selected >= 1 && static_cast<std::size_t>(*selected) <= list.size()) {
    const Json& e = list[*selected - 1];
    t += "  -  selected " + std::to_string(*selected) + ": " + e.value("at", "") + " image " +
         std::to_string(static_cast<int>(num(e, "id", 1)));
  }
  return t + "\ntap ground = add   drag pile = move   tap pile = select, again = next image   hold pile = delete";
}

void Editor::refresh_label() {
  if (auto t = items && items->count("label") ? std::dynamic_pointer_cast<pd::Text>(items->at("label")) : nullptr)
    t->set_text(label_text());
}

void Editor::create() {
  const Edges ed = edges();
  auto touch_layer = add_layer("touch");
  auto ui = add_layer("ui");
  add_layer("info");
  auto rect = pd::new_rect(touch_layer.get(), ed.cx, ed.top + ed.h / 2, ed.w + 8, ed.h + 8);
  rect->name = "snow_edit_touch";
  rect->isVisible = false;
  // The rectangle is never drawn, so it has to be made hit-testable explicitly to receive the
  // ground touches.
  rect->isHitTestable = true;
  (*items)["touch"] = rect;
  std::weak_ptr<Editor> weak = std::static_pointer_cast<Editor>(shared_from_this());
  rect->add_touch_listener([weak](const pd::TouchEvent& e) {
    auto s = weak.lock();
    return s ? s->touch(e) : true;
  });
  struct Button {
    const char* name;
    const char* label;
    float dx, width;
    std::function<void(Editor&)> press;
    // Called for both a normal end and a cancel. The turn buttons stop the world in either case,
    // while the others act only when ended is true.
    std::function<void(Editor&, bool ended)> release;
  };
  const std::vector<Button> buttons = {
      {"left", "<", -105, 34, [](Editor& s) { s.scroll(1); }, [](Editor& s, bool) { s.scroll(std::nullopt); }},
      {"right", ">", -65, 34, [](Editor& s) { s.scroll(-1); }, [](Editor& s, bool) { s.scroll(std::nullopt); }},
      {"delete", "Delete", -10, 54, nullptr, [](Editor& s, bool ended) {
         if (ended) s.delete_pile(s.selected);
       }},
      {"export", "Export", 50, 54, nullptr, [](Editor& s, bool ended) {
         if (ended) s.export_list();
       }},
      {"reset", "Reset", 115, 64, nullptr, [](Editor& s, bool ended) {
         if (ended) s.press_reset();
       }},
  };
  const float by = ed.top + 62;
  for (const auto& b : buttons) {
    auto g = add_group(std::string("button_") + b.name, "ui");
    g->name = std::string("button_") + b.name;
    g->x = ed.cx + b.dx;
    g->y = by;
    auto r = pd::new_rounded_rect(g.get(), 0, 0, b.width, 18, 4);
    r->fill = pd::Paint::solid({0.1f, 0.25f, 0.45f, 0.9f});
    r->strokeColor = {1, 1, 1, 1};
    r->strokeWidth = 1;
    auto t = pd::new_text(g.get(), b.label, 0, 0, "DejaVuSans-Bold", 9);
    t->name = "label";
    // Shared by the calls of this button's listener, so that a release counts only after a press
    // that began on the same button.
    auto focused = std::make_shared<bool>(false);
    auto press = b.press;
    auto release = b.release;
    std::weak_ptr<pd::Node> wg = g;
    r->add_touch_listener([weak, wg, r, focused, press, release](const pd::TouchEvent& e) {
      auto s = weak.lock();
      auto group = wg.lock();
      if (!s || !group) return true;
      if (e.phase == "began") {
        platform::input::set_focus(r, e.id);
        *focused = true;
        group->alpha = 0.6f;
        if (press) press(*s);
      } else if ((e.phase == "ended" || e.phase == "cancelled") && *focused) {
        platform::input::set_focus(nullptr, e.id);
        *focused = false;
        group->alpha = 1;
        if (release) release(*s, e.phase == "ended");
      }
      return true;
    });
  }
  // Mended: centred 22 points below the buttons, the wrapped help's top met
  // their lower edge; its first line now starts just under their row.
  auto label = pd::new_text(ui.get(), "", ed.cx, by + 12, "DejaVuSans-Bold", 7);
  label->anchorY = 0;
  label->name = "snow_edit_label";
  label->set_wrap_width(300);
  label->align = "center";
  label->tint = {0.05f, 0.15f, 0.35f, 1};
  (*items)["label"] = label;
  // The list may come from the file or the scene variable, so the world is given it before any
  // touch can refer to a pile.
  if (p.world) p.world->set_snow_spots(list);
  refresh_label();
  say("on, " + std::to_string(list.size()) + " piles, file " + file_path());
}

// The list has to be loaded before create(), which hands it to the world and counts its piles.
EditorPtr new_editor(EditorParams params) {
  auto ed = std::make_shared<Editor>();
  ed->name = "snow_edit";
  ed->p = std::move(params);
  if (!ed->p.code_list.is_array()) ed->p.code_list = Json::array();
  ed->list = get_list(ed->p.code_list);
  if (ed->p.parent) ed->p.parent->insert(ed);
  ed->create();
  // Leaves the world as it would be without the editor's hold on it: the turning stops and the
  // selected pile loses its mark, while the piles themselves stay.
  ed->on_destroy = [](lib_object::DisplayObject& o) {
    auto& s = static_cast<Editor&>(o);
    if (s.scrolling && s.p.world) s.p.world->spin(std::nullopt);
    s.scrolling = false;
    if (s.selected)
      if (auto old = std::dynamic_pointer_cast<hz::Puddle>(s.pile(*s.selected))) old->set_selected(false);
  };
  return ed;
}

// Clears only the state in memory; the file stays, so the next get_list reads it again.
void reset() {
  platform::scene::set_variable(kListVariable, nullptr);
  g_file_checked = false;
}

}  // namespace home_lib_snow_edit
