#include "tests/e2e/layout_check.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <regex>
#include <sstream>

namespace layout {
namespace {

using e2e::Json;

constexpr float kScreenW = 480, kScreenH = 320;
// Bounds are measured in points; a point of slack keeps rounding out.
constexpr float kSlack = 1;
// A control (a button, a tag, a switch) is at most this big; larger touch
// areas are backgrounds, scroll areas, the pet and the rooms' furniture.
constexpr float kControlW = 120, kControlH = 80;
// A text lies on a picture when that picture is the topmost drawing behind
// this share of its box; a picture of this share of the screen or more is
// the screen's backdrop, the ground of what floats over it.
constexpr double kOverShare = 0.1;
// The height of the smallest line a child reads, in points.
constexpr float kSmallestLine = 9;
constexpr float kBackdropShare = 0.5f;
// The least room between an amount and its currency's icon, in points:
// nearer, the ink runs together; under kIconRoom the digits crowd the icon,
// whose picture reaches to its box's edge.
constexpr float kIconClear = 0.5f, kIconRoom = 2.5f;
// A sign or a board a text stands on is this wide and at most this high
// (a sticker or a tag is narrower, its outline a thin line); its text keeps
// this far from the picture's left and right rims, which its frame is drawn on.
constexpr float kSignMinW = 100, kSignW = 200, kSignH = 100, kRim = 8;
// A picture drawn over this share of a text's box hides part of its letters.
constexpr double kCoveredShare = 0.03;
// A line this much smaller than the tallest of its name's is shrunk.
constexpr float kShrunkShare = 0.85f;
// A picture this faint is still seen across a title.
constexpr float kFaint = 0.05f;
// How far a control's picture may reach past the control's box, in points
// (an outline's or a shadow's width).
constexpr float kCardSpill = 2;

// A screen snapped with its scroll at the far end ("shop_potions_end").
bool at_scroll_end(const std::string& screen) {
  return screen.size() >= 4 && screen.compare(screen.size() - 4, 4, "_end") == 0;
}

struct Box {
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  float w() const { return x1 - x0; }
  float h() const { return y1 - y0; }
  float area() const { return std::max(0.f, w()) * std::max(0.f, h()); }
};

Box intersection(const Box& a, const Box& b) {
  return {std::max(a.x0, b.x0), std::max(a.y0, b.y0), std::min(a.x1, b.x1), std::min(a.y1, b.y1)};
}

// A picture a text is drawn over (the report's "behind"): the listed node it
// is or hangs in, the share of the text's box it takes, whether it belongs
// to what the text stands on.
struct Behind {
  long node = -1;
  std::string name;
  double share = 0;
  bool own = true;
  Box box;
};

struct Node {
  std::size_t index;
  std::vector<Behind> behind, covered;
  std::string name, kind, text;
  bool is_text = false, touch = false, clipped = false;
  Box box, full, clip;  // what shows (inside its clip), the whole, and the clip
  float alpha = 1;
  double turn = 0;  // the baseline's angle on the screen, degrees
  bool mirrored = false;
  long parent = -1, panel = -1;
  double color[3] = {0, 0, 0};
};

std::vector<Node> read_nodes(const Json& report) {
  std::vector<Node> out;
  if (!report.is_object() || !report.contains("nodes") || !report["nodes"].is_array()) return out;
  const Json& nodes = report["nodes"];
  for (std::size_t i = 0; i < nodes.size(); ++i) {
    const Json& j = nodes[i];
    Node n;
    n.index = i;
    n.name = j.value("name", "");
    n.kind = j.value("kind", "");
    n.is_text = (n.kind == "text" || n.kind == "bitmap_text") && j.contains("text") && j["text"].is_string();
    if (n.is_text) n.text = j["text"].get<std::string>();
    const float x = j.value("x", 0.f), y = j.value("y", 0.f);
    n.box = {x, y, x + j.value("width", 0.f), y + j.value("height", 0.f)};
    n.full = n.box;
    // Under a clipping container only the part inside its cut is drawn: a
    // list's row scrolled past the cut is not seen at all.
    if (j.contains("clip") && j["clip"].is_object()) {
      const Json& c = j["clip"];
      const float cx = c.value("x", 0.f), cy = c.value("y", 0.f);
      n.clip = {cx, cy, cx + c.value("width", 0.f), cy + c.value("height", 0.f)};
      n.box = intersection(n.box, n.clip);
      // A clip past the screen's sides and covering its height cuts nothing the child sees: it is the frame a
      // scene's world hangs in (the town's is a point wider than the screen each side), not a list's cut, which
      // a scrolling list has at the screen's edge or inside it.
      const bool frame = n.clip.x0 < 0 && n.clip.x1 > kScreenW && n.clip.y0 <= 0 && n.clip.y1 >= kScreenH;
      n.clipped = !frame;
    }
    n.alpha = j.value("alpha", 1.f);
    n.turn = j.value("turn", 0.0);
    n.mirrored = j.value("mirrored", false);
    n.touch = j.value("touch", false);
    if (j.contains("parent") && j["parent"].is_number()) n.parent = j["parent"].get<long>();
    // A text nobody named is known by the named node it hangs in.
    if (n.name.empty()) {
      const bool up = n.parent >= 0 && static_cast<std::size_t>(n.parent) < out.size();
      n.name = (up ? out[static_cast<std::size_t>(n.parent)].name : std::string("screen")) + "/" + n.kind;
    }
    if (j.contains("panel") && j["panel"].is_number()) n.panel = j["panel"].get<long>();
    for (const char* key : {"behind", "covered"}) {
      if (!j.contains(key) || !j[key].is_array()) continue;
      for (const Json& b : j[key]) {
        Behind p;
        if (b.contains("node") && b["node"].is_number()) p.node = b["node"].get<long>();
        p.name = b.value("name", "");
        p.share = b.value("share", 0.0);
        p.own = b.value("own", true);
        const float bx = b.value("x", 0.f), by = b.value("y", 0.f);
        p.box = {bx, by, bx + b.value("width", 0.f), by + b.value("height", 0.f)};
        (std::string(key) == "behind" ? n.behind : n.covered).push_back(std::move(p));
      }
    }
    if (j.contains("color") && j["color"].is_array() && j["color"].size() == 3)
      for (int c = 0; c < 3; ++c) n.color[c] = j["color"][c].get<double>();
    out.push_back(std::move(n));
  }
  return out;
}

// Drawn and seen: enough alpha and some size, at least partly on the screen.
bool seen(const Node& n) {
  if (n.alpha < 0.1f || n.box.w() < 0.5f || n.box.h() < 0.5f) return false;
  return n.box.x1 > 0 && n.box.y1 > 0 && n.box.x0 < kScreenW && n.box.y0 < kScreenH;
}

bool is_ancestor(const std::vector<Node>& nodes, std::size_t a, std::size_t b) {
  for (long p = nodes[b].parent; p >= 0; p = nodes[static_cast<std::size_t>(p)].parent)
    if (static_cast<std::size_t>(p) == a) return true;
  return false;
}

bool related(const std::vector<Node>& nodes, std::size_t a, std::size_t b) {
  return is_ancestor(nodes, a, b) || is_ancestor(nodes, b, a);
}

std::string trimmed(const std::string& s) {
  const auto b = s.find_first_not_of(" \t\n\r");
  if (b == std::string::npos) return "";
  return s.substr(b, s.find_last_not_of(" \t\n\r") - b + 1);
}

// An amount: digits with thousands gaps, an optional sign.
bool is_amount(const std::string& text) {
  static const std::regex re(R"(^[+-]?\s*[0-9][0-9 .,\xC2\xA0]*$)");
  return std::regex_match(trimmed(text), re);
}

bool is_internal_id(const std::string& text) {
  static const std::regex re(R"(^[a-z][a-z0-9]*(_[a-z0-9]+)+$)");
  return std::regex_match(trimmed(text), re);
}

std::string lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// The icon of a currency: a small picture named for it.
bool is_currency_icon(const Node& n) {
  if (n.is_text || !(n.kind == "image" || n.kind == "sprite")) return false;
  if (n.box.w() > 40 || n.box.h() > 40) return false;
  const std::string s = lower(n.name);
  if (s == "currency_icon") return true;
  return s.find("icon") != std::string::npos &&
         (s.find("coin") != std::string::npos || s.find("diamond") != std::string::npos);
}

// The price a tag or a price button shows.
bool is_price(const Node& n) {
  if (!n.is_text || !is_amount(n.text)) return false;
  const std::string s = lower(n.name);
  return s.find("price") != std::string::npos || s.find("cost") != std::string::npos;
}

float vertical_share(const Box& a, const Box& b) {
  const float h = std::min(a.y1, b.y1) - std::max(a.y0, b.y0);
  return h / std::max(0.5f, std::min(a.h(), b.h()));
}

float horizontal_gap(const Box& a, const Box& b) { return std::max(a.x0, b.x0) - std::min(a.x1, b.x1); }

std::string fmt_box(const Box& b) {
  char buf[96];
  std::snprintf(buf, sizeof buf, "(%.0f,%.0f %.0fx%.0f)", b.x0, b.y0, b.w(), b.h());
  return buf;
}

std::string quote(const std::string& s) {
  std::string out = "\"";
  for (char c : s) out += c == '\n' ? std::string("\\n") : std::string(1, c);
  return out + "\"";
}

bool contains(const Box& outer, const Box& inner) {
  return inner.x0 >= outer.x0 - kSlack && inner.y0 >= outer.y0 - kSlack && inner.x1 <= outer.x1 + kSlack &&
         inner.y1 <= outer.y1 + kSlack;
}

// The name of the outermost listed ancestor: "scene_layer" for what a
// scene draws, "main_interface" for the HUD, "popups_layer" for dialogs.
const Node* top_of(const std::vector<Node>& nodes, const Node& n) {
  const Node* t = &n;
  while (t->parent >= 0) t = &nodes[static_cast<std::size_t>(t->parent)];
  return t;
}

bool under(const std::vector<Node>& nodes, const Node& n, const std::string& name) {
  for (long p = n.parent; p >= 0; p = nodes[static_cast<std::size_t>(p)].parent)
    if (nodes[static_cast<std::size_t>(p)].name == name) return true;
  return false;
}

double channel(double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); }
double luminance(const double c[3]) {
  return 0.2126 * channel(c[0]) + 0.7152 * channel(c[1]) + 0.0722 * channel(c[2]);
}

// The colour behind a text: the middle of the pixels in its box that are
// not its ink (the ink itself when nearly every pixel is ink-coloured, as
// white text on a white bar is).
bool backdrop(const e2e::Picture& frame, const Node& n, double out[3]) {
  const double sx = frame.w / kScreenW, sy = frame.h / kScreenH;
  const int x0 = std::clamp(static_cast<int>(std::floor(n.box.x0 * sx)), 0, frame.w);
  const int x1 = std::clamp(static_cast<int>(std::ceil(n.box.x1 * sx)), 0, frame.w);
  const int y0 = std::clamp(static_cast<int>(std::floor(n.box.y0 * sy)), 0, frame.h);
  const int y1 = std::clamp(static_cast<int>(std::ceil(n.box.y1 * sy)), 0, frame.h);
  if (x1 - x0 < 2 || y1 - y0 < 2) return false;
  std::vector<double> far[3];
  long total = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      const std::uint8_t* p = &frame.rgba[(static_cast<std::size_t>(y) * frame.w + x) * 4];
      double d = 0;
      for (int c = 0; c < 3; ++c) d = std::max(d, std::abs(p[c] / 255.0 - n.color[c]));
      ++total;
      if (d > 0.2)
        for (int c = 0; c < 3; ++c) far[c].push_back(p[c] / 255.0);
    }
  if (static_cast<double>(far[0].size()) < 0.1 * static_cast<double>(total)) {
    for (int c = 0; c < 3; ++c) out[c] = n.color[c];
    return true;
  }
  for (int c = 0; c < 3; ++c) {
    auto mid = far[c].begin() + static_cast<long>(far[c].size() / 2);
    std::nth_element(far[c].begin(), mid, far[c].end());
    out[c] = *mid;
  }
  return true;
}

}  // namespace

double contrast_ratio(const double a[3], const double b[3]) {
  const double la = luminance(a), lb = luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

std::vector<Finding> check(const std::string& screen, const Json& report, const e2e::Picture* frame) {
  const std::vector<Node> all = read_nodes(report);
  std::vector<Finding> out;
  auto add = [&](const Node& n, const char* rule, const std::string& detail) {
    out.push_back({screen, n.name, rule, detail});
  };
  // A modal dim (a see-through touch catcher over the whole screen) hides
  // what is drawn before it from the child's eyes and fingers: only what
  // is drawn after the last one counts.
  std::size_t first = 0;
  for (const Node& n : all)
    if (n.touch && n.alpha < 0.95f && n.box.area() >= 0.9f * kScreenW * kScreenH) first = n.index + 1;
  // Under a modal overlay (a shop, the wheel) the scene beneath takes no
  // touch.
  const Json scene = report.value("scene", Json::object());
  // (No overlay is an empty name, not a missing one.)
  const Json overlay = scene.value("overlay", Json());
  const std::string beneath =
      overlay.is_string() && !overlay.get<std::string>().empty() ? scene.value("current", "") : "";
  std::vector<std::size_t> texts, buttons, icons;
  for (const Node& n : all) {
    if (n.index < first || !seen(n)) continue;
    if (n.is_text) texts.push_back(n.index);
    if (n.touch && n.box.w() <= kControlW && n.box.h() <= kControlH && (beneath.empty() || !under(all, n, beneath)))
      buttons.push_back(n.index);
    if (is_currency_icon(n)) icons.push_back(n.index);
  }

  // An outline or a shadow: the same text drawn again a point or two aside,
  // just before it. The copies are judged as the text they frame, and the
  // text's contrast is against the outline that rings every letter.
  std::map<std::size_t, const Node*> outline_of;
  {
    std::vector<std::size_t> fronts;
    for (std::size_t a = 0; a < texts.size(); ++a) {
      const Node& c = all[texts[a]];
      bool copy = false;
      for (std::size_t b = a + 1; b < texts.size() && !copy; ++b) {
        const Node& t = all[texts[b]];
        const float near = std::max(2.f, 0.12f * t.box.h());
        if (t.text == c.text && std::abs(t.box.x0 - c.box.x0) <= near && std::abs(t.box.y0 - c.box.y0) <= near &&
            std::abs(t.box.w() - c.box.w()) <= near) {
          copy = true;
          if (!outline_of.count(t.index)) outline_of[t.index] = &c;
        }
      }
      if (!copy) fronts.push_back(texts[a]);
    }
    texts = std::move(fronts);
  }

  for (std::size_t i : texts) {
    const Node& t = all[i];
    const std::string shown = quote(t.text) + " " + fmt_box(t.box);
    if (trimmed(t.text).empty()) add(t, "empty_label", fmt_box(t.box));
    else if (is_internal_id(t.text)) add(t, "internal_id", shown);
    // Letters a child must read the wrong way round: mirrored, or past a
    // quarter turn (a tilted stamp is fine, "75" upside down reads "SL").
    if (t.mirrored || std::abs(t.turn) > 90)
      add(t, "turned", shown + (t.mirrored ? " mirrored" : "") + " at " + std::to_string(static_cast<int>(t.turn)) + " degrees");
    if (t.box.x0 < -kSlack || t.box.y0 < -kSlack || t.box.x1 > kScreenW + kSlack || t.box.y1 > kScreenH + kSlack)
      add(t, "off_screen", shown);
    // A line shrunk to fit its place (or set so small) that a child cannot
    // read.
    if (!trimmed(t.text).empty()) {
      const float lines = 1 + static_cast<float>(std::count(t.text.begin(), t.text.end(), '\n'));
      if (t.full.h() / lines < kSmallestLine) add(t, "too_small", shown + " lines of " + std::to_string(static_cast<int>(t.full.h() / lines)) + " points");
    }
    // A list's cut shows a row scrolled half out of it; a text longer than
    // the cut itself shows whole at no scroll.
    if (t.clipped && (t.full.w() > t.clip.w() + kSlack || t.full.h() > t.clip.h() + kSlack))
      add(t, "cut", quote(t.text) + " " + fmt_box(t.full) + " in a cut of " + fmt_box(t.clip));
    if (t.panel >= 0) {
      const Node& p = all[static_cast<std::size_t>(t.panel)];
      if (t.box.x0 < p.box.x0 - kSlack || t.box.y0 < p.box.y0 - kSlack || t.box.x1 > p.box.x1 + kSlack ||
          t.box.y1 > p.box.y1 + kSlack)
        add(t, "off_panel", shown + " leaves " + p.name + " " + fmt_box(p.box));
    }
    if (is_amount(t.text)) {
      bool has_icon = false;
      for (std::size_t k : icons) {
        const Node& icon = all[k];
        if (vertical_share(t.box, icon.box) < 0.4f) continue;
        // An amount of the scene beneath an overlay lies behind the overlay's
        // pictures: it neither has nor crowds the overlay's coins.
        if (!beneath.empty() && under(all, t, beneath) != under(all, icon, beneath)) continue;
        const float gap = horizontal_gap(t.box, icon.box);
        if (gap <= 14) has_icon = true;
        // Touching is covering: the digit's ink runs into the icon's.
        if (gap < kIconClear) add(t, "currency_covers", shown + " under " + icon.name + " " + fmt_box(icon.box));
        else if (gap < kIconRoom) {
          char room[32];
          std::snprintf(room, sizeof room, " %.1f points from ", gap);
          add(t, "icon_crowds", shown + room + icon.name + " " + fmt_box(icon.box));
        }
      }
      if (is_price(t) && !has_icon) add(t, "price_no_currency", shown);
    }
  }

  for (std::size_t a = 0; a < texts.size(); ++a)
    for (std::size_t b = a + 1; b < texts.size(); ++b) {
      const Node &s = all[texts[a]], &t = all[texts[b]];
      if (related(all, s.index, t.index)) continue;
      const Box i = intersection(s.box, t.box);
      // A text's box holds its line's full height: lines set one under the
      // other share a strip of it without their letters touching.
      if (i.w() <= kSlack || i.h() <= 0.35f * std::min(s.box.h(), t.box.h())) continue;
      const float smaller = std::min(s.box.area(), t.box.area());
      if (i.area() <= 0.08f * smaller) continue;
      // A shadow or an outline: the same text drawn again just behind.
      if (s.text == t.text && i.area() >= 0.6f * std::max(s.box.area(), t.box.area())) continue;
      add(s, "texts_overlap", quote(s.text) + " " + fmt_box(s.box) + " and " + t.name + " " + quote(t.text) + " " +
                                  fmt_box(t.box));
    }

  // A text that runs onto a button it is no part of: a counter grown over
  // its neighbour, a line under a corner button. A text wholly inside a
  // button is its label; a bare picture's box holds its clear margins.
  for (std::size_t i : texts)
    for (std::size_t k : buttons) {
      const Node &t = all[i], &b = all[k];
      if (b.kind == "image" || b.kind == "sprite") continue;
      if (related(all, t.index, b.index) || contains(b.box, t.box)) continue;
      if (!beneath.empty() && under(all, t, beneath)) continue;
      const Box x = intersection(t.box, b.box);
      if (x.w() <= 2 * kSlack || x.h() <= 2 * kSlack) continue;
      if (x.area() <= 0.1f * std::min(t.box.area(), b.box.area())) continue;
      add(t, "text_over_button", quote(t.text) + " " + fmt_box(t.box) + " over " + b.name + " " + fmt_box(b.box));
    }

  // A control that its list's cut leaves a sliver of: a row sliced at a
  // panel's edge reads as a drawing fault, not as more to scroll to (a half
  // shown one does).
  for (const Node& b : all) {
    if (b.index < first || !seen(b) || !b.touch || !b.clipped) continue;
    if (b.full.w() > kScreenW || b.full.h() > kScreenH || (!beneath.empty() && under(all, b, beneath))) continue;
    // A list cut by the screen's own edge is the screen's (every list that
    // scrolls shows its next row there); a cut inside the screen is a panel's.
    const bool cut_x = b.box.w() < b.full.w() - kSlack, cut_y = b.box.h() < b.full.h() - kSlack;
    const bool at_edge_x = b.box.x0 <= kSlack || b.box.x1 >= kScreenW - kSlack;
    const bool at_edge_y = b.box.y0 <= kSlack || b.box.y1 >= kScreenH - kSlack;
    const bool sliver_x = cut_x && !at_edge_x && b.box.w() < 0.25f * b.full.w();
    const bool sliver_y = cut_y && !at_edge_y && b.box.h() < 0.25f * b.full.h();
    if (sliver_x || sliver_y) add(b, "sliver", fmt_box(b.box) + " of " + fmt_box(b.full));
  }

  for (std::size_t a = 0; a < buttons.size(); ++a)
    for (std::size_t b = a + 1; b < buttons.size(); ++b) {
      const Node &s = all[buttons[a]], &t = all[buttons[b]];
      if (related(all, s.index, t.index)) continue;
      // A button's own parts (its back, its icon, its lock) lie inside it.
      if (contains(s.box, t.box) || contains(t.box, s.box)) continue;
      // The interface stands over the scene's world, whose objects the
      // interface's buttons cover by design; a scene's own menus (its
      // lists, in their cuts) it must leave clear.
      // The room's furniture stands where it was furnished, one piece over
      // another, each taking the touches on its own picture.
      const bool s_world = top_of(all, s)->name == "scene_layer" && !s.clipped,
                 t_world = top_of(all, t)->name == "scene_layer" && !t.clipped;
      if (s_world || t_world) continue;
      const Box i = intersection(s.box, t.box);
      if (i.w() <= kSlack || i.h() <= kSlack) continue;
      if (i.area() <= 0.15f * std::min(s.box.area(), t.box.area())) continue;
      add(s, "buttons_overlap", fmt_box(s.box) + " and " + t.name + " " + fmt_box(t.box));
    }

  // A text over another thing's drawing: a picture it lies across that is
  // neither part of what it stands on (its button, its panel, its dialog's
  // frame) nor the screen's backdrop, taking a fair share of its box: a
  // picture of another control (a card of a pile, a neighbouring button).
  // And a text that another control's picture, drawn later, covers (a long
  // name's second line under the next row's badge).
  for (std::size_t i : texts) {
    const Node& t = all[i];
    if (trimmed(t.text).empty()) continue;
    if (!beneath.empty() && under(all, t, beneath)) continue;
    for (const bool over : {true, false})
      for (const Behind& p : over ? t.behind : t.covered) {
        // A text's own button or frame lies under it by design; drawn over
        // it, even its own parts hide its letters (a label under its
        // panel's edge, a name under its own lock badge).
        if ((over && p.own) || p.share < (over ? kOverShare : kCoveredShare)) continue;
        if (p.box.area() >= kBackdropShare * kScreenW * kScreenH) continue;
        // Drawn before a modal dim: hidden under it.
        if (over && p.node >= 0 && static_cast<std::size_t>(p.node) < first) continue;
        const std::string holder = p.node >= 0 && static_cast<std::size_t>(p.node) < all.size()
                                       ? all[static_cast<std::size_t>(p.node)].name
                                       : std::string("screen");
        const std::string picture = p.name.empty() ? holder + "/picture" : p.name;
        char share[48];
        std::snprintf(share, sizeof share, " over %.0f%% of it", 100 * p.share);
        add(t, over ? "over_picture" : "under_picture",
            quote(t.text) + " " + fmt_box(t.box) + (over ? " lies on " : " is covered by ") + picture + " " +
                fmt_box(p.box) + share);
      }
  }

  // A text on a sign, a tag or a button keeps clear of the picture's rim:
  // a word that reaches into the frame drawn round it runs into its border.
  for (std::size_t i : texts) {
    const Node& t = all[i];
    if (trimmed(t.text).empty()) continue;
    for (const Behind& p : t.behind) {
      // A sign or a board: one picture round the text, at least twice its
      // height (a bar's middle piece or a pill is the text's own height and
      // runs on into its end caps).
      if (!p.own || p.box.w() > kSignW || p.box.w() < kSignMinW || p.box.h() > kSignH || p.box.h() < 2 * t.box.h())
        continue;
      if (t.box.x0 < p.box.x0 || t.box.x1 > p.box.x1 || t.box.y0 < p.box.y0 || t.box.y1 > p.box.y1) continue;
      if (t.box.x0 < p.box.x0 + kRim || t.box.x1 > p.box.x1 - kRim) {
        const std::string picture = p.name.empty() ? "picture" : p.name;
        add(t, "into_border", quote(t.text) + " " + fmt_box(t.box) + " within " + std::to_string(static_cast<int>(kRim)) +
                                  " points of the rim of " + picture + " " + fmt_box(p.box));
      }
    }
  }

  // At a scroll's far end nothing more comes into sight: a text its list's
  // cut or the screen's edge slices at the bottom or the right stays cut.
  if (at_scroll_end(screen))
    for (std::size_t i : texts) {
      const Node& t = all[i];
      const Box edge = t.clipped ? intersection(t.clip, Box{0, 0, kScreenW, kScreenH}) : Box{0, 0, kScreenW, kScreenH};
      if (t.full.y1 > edge.y1 + kSlack || t.full.x1 > edge.x1 + kSlack)
        add(t, "cut_at_end", quote(t.text) + " " + fmt_box(t.full) + " past " + fmt_box(edge));
    }

  // The rows of a list are read at one size: a line shrunk to fit its row
  // beside its namesakes at their own size is wrapped, not squeezed.
  {
    std::map<std::string, float> tallest;
    auto line_h = [](const Node& t) {
      return t.full.h() / (1 + static_cast<float>(std::count(t.text.begin(), t.text.end(), '\n')));
    };
    for (std::size_t i : texts)
      if (!trimmed(all[i].text).empty()) tallest[all[i].name] = std::max(tallest[all[i].name], line_h(all[i]));
    for (std::size_t i : texts) {
      const Node& t = all[i];
      if (trimmed(t.text).empty() || t.name.find('/') != std::string::npos) continue;
      const float h = line_h(t), top = tallest[t.name];
      if (h < kShrunkShare * top) {
        char buf[96];
        std::snprintf(buf, sizeof buf, " lines of %.0f points beside %.0f-point ones", h, top);
        add(t, "shrunk", quote(t.text) + buf);
      }
    }
  }

  // A dialog's own small picture (a page dot, a badge) standing wholly off
  // the panel it belongs to floats over the room.
  auto in_control = [&](const Node& n) {
    for (long p = static_cast<long>(n.index); p >= 0; p = all[static_cast<std::size_t>(p)].parent)
      if (all[static_cast<std::size_t>(p)].touch) return true;
    return false;
  };
  for (const Node& n : all) {
    if (n.index < first || !seen(n) || n.is_text || n.panel < 0 || n.name.empty() || in_control(n)) continue;
    if (!(n.kind == "image" || n.kind == "sprite") || n.box.w() > kControlW || n.box.h() > kControlH) continue;
    const Node& p = all[static_cast<std::size_t>(n.panel)];
    if (intersection(n.box, p.box).area() <= 0)
      add(n, "picture_off_panel", fmt_box(n.box) + " off " + p.name + " " + fmt_box(p.box));
  }

  // A dialog's title stands clear: a text or a picture drawn later across
  // it (a reward's amount flying past, a faint one too) makes it unreadable.
  {
    auto is_title = [](const Node& n) {
      const std::string s = lower(n.name);
      return s == "title" || (s.size() > 6 && s.compare(s.size() - 6, 6, "_title") == 0);
    };
    for (std::size_t i : texts) {
      const Node& t = all[i];
      if (!is_title(t) || trimmed(t.text).empty()) continue;
      if (!beneath.empty() && under(all, t, beneath)) continue;
      for (const Node& n : all) {
        if (n.index <= t.index || n.alpha < kFaint || n.box.w() < 0.5f || n.box.h() < 0.5f) continue;
        if (!(n.is_text || n.kind == "image" || n.kind == "sprite") || related(all, t.index, n.index)) continue;
        if (n.is_text && (trimmed(n.text).empty() || n.text == t.text)) continue;
        if (n.box.area() >= kBackdropShare * kScreenW * kScreenH) continue;
        const Box x = intersection(t.box, n.box);
        if (x.w() <= kSlack || x.h() <= kSlack) continue;
        if (x.area() <= kOverShare * std::min(t.box.area(), n.box.area())) continue;
        add(n, "over_title", (n.is_text ? quote(n.text) + " " : std::string()) + fmt_box(n.box) + " across " + t.name +
                                 " " + quote(t.text) + " " + fmt_box(t.box));
      }
    }
  }

  // At a list's far end its last row shows whole: a row's picture that the
  // list's cut slices at the bottom or the right reads as drawn wrongly.
  if (at_scroll_end(screen))
    for (const Node& n : all) {
      if (n.index < first || !seen(n) || n.is_text || !n.clipped || !(n.kind == "image" || n.kind == "sprite")) continue;
      if (!beneath.empty() && under(all, n, beneath)) continue;
      if (n.full.w() >= n.clip.w() - kSlack || n.full.h() >= n.clip.h() - kSlack) continue;
      const Box edge = intersection(n.clip, Box{0, 0, kScreenW, kScreenH});
      const bool sliced_bottom = n.full.y1 > edge.y1 + kSlack && n.full.y0 < edge.y1 - kSlack;
      const bool sliced_right = n.full.x1 > edge.x1 + kSlack && n.full.x0 < edge.x1 - kSlack;
      // Sliced at the screen's own edge is the screen's: a list that scrolls on.
      const bool screen_edge = edge.y1 >= kScreenH - kSlack || edge.x1 >= kScreenW - kSlack;
      if ((sliced_bottom || sliced_right) && !screen_edge)
        add(n, "row_cut_at_end", fmt_box(n.full) + " past " + fmt_box(edge));
    }

  // A control's own picture (a card's fruit, a tile's icon) stays on the
  // control: one that runs out of the card's box lies across its frame and
  // over its neighbour. The card is the touchable node the picture hangs in,
  // or the touchable frame drawn just under it round its middle.
  for (const Node& n : all) {
    if (n.index < first || !seen(n) || n.is_text || n.touch || n.name.empty() || !(n.kind == "image" || n.kind == "sprite"))
      continue;
    if (!beneath.empty() && under(all, n, beneath)) continue;
    long card = -1;
    for (long p = n.parent; p >= 0 && card < 0; p = all[static_cast<std::size_t>(p)].parent)
      if (all[static_cast<std::size_t>(p)].touch) card = p;
    const float mx = (n.box.x0 + n.box.x1) / 2, my = (n.box.y0 + n.box.y1) / 2;
    for (std::size_t k = n.index; card < 0 && k-- > first;) {
      const Node& f = all[k];
      if (f.parent != n.parent || !f.touch || !(f.kind == "image" || f.kind == "sprite") || !seen(f)) continue;
      if (mx > f.box.x0 && mx < f.box.x1 && my > f.box.y0 && my < f.box.y1) card = static_cast<long>(k);
    }
    if (card < 0) continue;
    const Node& c = all[static_cast<std::size_t>(card)];
    // The world's own objects (a car and its wheels in the town) are drawn
    // as they stand; a card is a menu's or a dialog's.
    if (top_of(all, c)->name == "scene_layer" && !c.clipped) continue;
    if (c.box.w() > kControlW || c.box.h() > kControlH || 2 * c.box.area() < n.box.area()) continue;
    const float out_x = std::max(c.box.x0 - n.box.x0, n.box.x1 - c.box.x1);
    const float out_y = std::max(c.box.y0 - n.box.y0, n.box.y1 - c.box.y1);
    if (std::max(out_x, out_y) > kCardSpill)
      add(n, "picture_off_card", fmt_box(n.box) + " out of " + c.name + " " + fmt_box(c.box));
  }

  if (frame && *frame)
    for (std::size_t i : texts) {
      const Node& t = all[i];
      if (trimmed(t.text).empty() || t.alpha < 0.5f) continue;
      // The scene beneath an overlay is behind the overlay's pictures: its
      // texts are judged on its own screen.
      if (!beneath.empty() && under(all, t, beneath)) continue;
      double behind[3];
      if (!backdrop(*frame, t, behind)) continue;
      const auto ring = outline_of.find(t.index);
      const double ratio =
          ring != outline_of.end() ? contrast_ratio(t.color, ring->second->color) : contrast_ratio(t.color, behind);
      if (ratio < 3) {
        char buf[160];
        std::snprintf(buf, sizeof buf, " %.2f:1, ink %02x%02x%02x on %02x%02x%02x", ratio,
                      static_cast<int>(t.color[0] * 255), static_cast<int>(t.color[1] * 255),
                      static_cast<int>(t.color[2] * 255), static_cast<int>(behind[0] * 255),
                      static_cast<int>(behind[1] * 255), static_cast<int>(behind[2] * 255));
        add(t, "low_contrast", quote(t.text) + buf);
      }
    }
  return out;
}

namespace {
bool matches(const char* pattern, const std::string& value) {
  const std::string p = pattern;
  if (p == "*") return true;
  if (!p.empty() && p.back() == '*') return value.rfind(p.substr(0, p.size() - 1), 0) == 0;
  return p == value;
}
}  // namespace

const Accepted* covered(const std::vector<Accepted>& table, const Finding& f) {
  for (const Accepted& a : table)
    if (matches(a.screen, f.screen) && matches(a.node, f.node) && f.rule == a.rule &&
        (!a.detail || f.detail.find(a.detail) != std::string::npos))
      return &a;
  return nullptr;
}

std::string listing(const std::vector<Finding>& findings, const std::vector<Accepted>* table) {
  std::ostringstream s;
  for (const Finding& f : findings) {
    s << "\n  " << f.screen << "  " << f.node << "  " << f.rule << "  " << f.detail;
    if (const Accepted* a = table ? covered(*table, f) : nullptr) s << "  -- " << a->reason;
  }
  return s.str();
}

}  // namespace layout
