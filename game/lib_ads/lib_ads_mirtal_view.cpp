/*
 * Turns a creative and a template, both JSON from the server, into a display tree with touch
 * controls, pulsing pictures and back-key handling. new_creative_view() checks the input, builds
 * the view, lets create() lay out the items by z, and then starts the keys. Template values pass
 * through readers that check type and range, so a bad value is logged and skipped while the rest
 * is still built. Presses on controls and the back key lead to close() or, through the parents'
 * gate, to on_action_passed(), and the hooks carry the result to the owner. Listeners, timers and
 * transitions hold the view weakly, so it can go at any time.
 */
#include "game/lib_ads/lib_ads_mirtal_view.hpp"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <optional>
#include <string_view>
#include <utility>

#include "game/core/record.hpp"
#include "game/services/parental_gate.hpp"
#include "platform/bmfont/bitmap_text.hpp"
#include "platform/display/shapes.hpp"
#include "platform/input/touch.hpp"
#include "platform/log/log.hpp"

namespace lib_ads_mirtal_view {
namespace {

namespace pd = platform::display;
using pd::NodePtr;

constexpr const char* kFolder = "lib_ads/lib_ads_mirtal/";
constexpr const char* kCloseImage = "images/cross_icon/xp_cancel.png";
constexpr float kCloseSize = 40;
constexpr double kBackKeyDelay = 1000;  // ms
constexpr double kPulseTime = 750;      // ms each way
// Template numbers beyond this are no sizes or positions of a screen (and
// would not fit the display's floats).
// Mended: such a number counts as missing, so one wild value cannot throw an object off to no place at all.
constexpr double kLargest = 1e6;
// The largest blur size an effect's parameters may give: half a wide screen or more.
constexpr float kMaxBlur = 256;  // points

void debug(const std::string& message) { platform::log::debug("lib_ads_mirtal_view", message); }

// One template item read through the closed schema: every field is read as
// the type it must have; any other value counts as missing and is named in
// a debug line, so a broken template shows what was wrong and builds the rest.
class Fields {
 public:
  // Keeps a reference to the item, not a copy, so the JSON must outlive this reader.
  Fields(const Json& item, std::string name) : item_(item), name_(std::move(name)) {}
  const std::string& name() const { return name_; }

  // An explicit null counts as missing, as it does in the readers below.
  bool has(std::string_view key) const {
    const Json* v = record::find(item_, key);
    return v && !v->is_null();
  }
  // A number, or a text that reads as one.
  std::optional<double> number(std::string_view key) const {
    const Json* v = record::find(item_, key);
    if (!v || v->is_null()) return std::nullopt;
    // The limit is written so that a NaN fails it too. Such a value is logged as wrong and then
    // counts as missing.
    if (auto n = record::number_or_numeric_text(v); n && std::fabs(*n) <= kLargest) return n;
    wrong(key, "a number", *v);
    return std::nullopt;
  }
  double number(std::string_view key, double fallback) const { return number(key).value_or(fallback); }
  std::string text(std::string_view key, std::string_view fallback = "") const {
    const Json* v = record::find(item_, key);
    if (!v || v->is_null()) return std::string(fallback);
    if (v->is_string()) return v->get<std::string>();
    wrong(key, "a text", *v);
    return std::string(fallback);
  }
  // Set: present and neither false nor null.
  bool flag(std::string_view key) const { return record::truthy(item_, key); }
  const Json* object(std::string_view key) const {
    const Json* v = record::find(item_, key);
    if (!v || v->is_null()) return nullptr;
    if (v->is_object()) return v;
    wrong(key, "an object", *v);
    return nullptr;
  }
  void wrong(std::string_view key, std::string_view what, const Json& value) const {
    // A long value is cut to 57 characters plus "...", so one line shows at most 60 characters of
    // it.
    std::string shown = record::dump(value);
    if (shown.size() > 60) shown = shown.substr(0, 57) + "...";
    debug("WARNING: template item '" + name_ + "': " + std::string(key) + " is not " + std::string(what) + " (" +
          shown + "); ignored");
  }

 private:
  const Json& item_;
  std::string name_;
};

// A colour of 3 or 4 components from 0 to 1.
std::optional<pd::Color> read_color(const Json& v) {
  // Three components leave the fourth, the opacity, at 1. One bad component refuses the whole
  // colour, and the form of the range test refuses a NaN as well.
  if (!v.is_array() || v.size() < 3 || v.size() > 4) return std::nullopt;
  std::array<float, 4> c{1, 1, 1, 1};
  for (std::size_t i = 0; i < v.size(); ++i) {
    if (!v[i].is_number()) return std::nullopt;
    const double d = v[i].get<double>();
    if (!(d >= 0 && d <= 1)) return std::nullopt;
    c[i] = static_cast<float>(d);
  }
  return pd::Color{c[0], c[1], c[2], c[3]};
}

void set_fill_color(pd::Node& node, pd::Color c) {
  // A shape with a solid fill takes the colour as its fill. Images and nodes of other kinds are
  // tinted instead.
  auto* quad = dynamic_cast<pd::Quad*>(&node);
  if (quad && quad->fill.type == pd::Paint::Type::Solid) quad->fill.color = c;
  else node.tint = c;
}

// The filter effects a template may name, with the inputs each takes and
// the range of their values.
struct EffectInput {
  // `fallback` is the starting value of the four components while the node has no value for this
  // input. `lo` and `hi` bound each component a template gives.
  const char* name;
  std::array<float, 4> fallback;
  float lo, hi;
};
struct EffectKind {
  const char* name;
  std::vector<EffectInput> inputs;
};
// The closed list of effects. It is static, so the pointers that find_effect() returns stay valid
// for the whole run.
const std::vector<EffectKind>& effect_kinds() {
  static const std::vector<EffectKind> kinds{
      {"filter.grayscale", {}},
      {"filter.exposure", {{"exposure", {0, 0, 0, 0}, -10, 10}}},
      {"filter.brightness", {{"intensity", {0, 0, 0, 0}, -1, 1}}},
      {"filter.hue", {{"angle", {0, 0, 0, 0}, -3600, 3600}}},
      {"filter.blurGaussian",
       {{"horizontalBlurSize", {8, 0, 0, 0}, 0, kMaxBlur}, {"verticalBlurSize", {8, 0, 0, 0}, 0, kMaxBlur}}},
  };
  return kinds;
}
const EffectKind* find_effect(const std::string& name) {
  // The prefix may be left out: "hue" and "filter.hue" find the same entry.
  const std::string full = name.rfind("filter.", 0) == 0 ? name : "filter." + name;
  for (const auto& s : effect_kinds())
    if (full == s.name) return &s;
  return nullptr;
}

// Sets one effect input from a template value: a number sets its first
// component, a list of up to four numbers sets them in order.
bool set_effect_input(pd::Node& node, const EffectInput& in, const Json& value) {
  // Starts from the input's present value, so setting only the first component keeps the other
  // three. A refused value returns false and leaves the node untouched.
  std::array<float, 4> v = in.fallback;
  if (node.effect()) {
    auto it = node.effect()->inputs.find(in.name);
    if (it != node.effect()->inputs.end()) v = it->second;
  }
  auto in_range = [&](const Json& j) {
    if (!j.is_number()) return false;
    const double d = j.get<double>();
    return d >= in.lo && d <= in.hi;
  };
  if (in_range(value)) {
    v[0] = value.get<float>();
  } else if (value.is_array() && !value.empty() && value.size() <= 4 &&
             std::all_of(value.begin(), value.end(), in_range)) {
    for (std::size_t i = 0; i < value.size(); ++i) v[i] = value[i].get<float>();
  } else {
    return false;
  }
  node.set_effect_input(in.name, v);
  return true;
}

// Sets the named effect first and its parameters after it. An effect without parameters keeps the
// defaults, and one refused parameter does not stop the others.
void apply_effect(pd::Node& node, const Json& effect, const Fields& f) {
  const Fields e(effect, f.name() + ".effect");
  const std::string name = e.text("name");
  if (name.empty()) return;
  const EffectKind* kind = find_effect(name);
  if (!kind) {
    debug("WARNING: template item '" + f.name() + "': effect '" + name + "' is not one the view offers; ignored");
    return;
  }
  // The effect must be in place before the parameters, because set_effect_input() looks up the
  // present values in the node's effect.
  node.set_effect(kind->name);
  const Json* params = e.object("params");
  if (!params) return;
  auto input_named = [&](const std::string& key) -> const EffectInput* {
    for (const auto& in : kind->inputs)
      if (key == in.name) return &in;
    return nullptr;
  };
  for (const auto& [key, value] : params->items()) {
    if (value.is_object()) {
      // A nested table names the inputs of one part: {horizontal: {blurSize}}
      // is the input horizontalBlurSize.
      for (const auto& [sub, v] : value.items()) {
        // "horizontal" and "blurSize" join to "horizontalblurSize"; the character at index 10, the
        // length of the first part, is raised to give "horizontalBlurSize". An empty inner name
        // has no character to raise.
        std::string joined = key + sub;
        if (!sub.empty()) joined[key.size()] = static_cast<char>(std::toupper(static_cast<unsigned char>(sub[0])));
        const EffectInput* in = input_named(joined);
        if (!in || !set_effect_input(node, *in, v))
          debug("WARNING: template item '" + f.name() + "': effect parameter " + key + "." + sub + " refused");
      }
      continue;
    }
    const EffectInput* in = input_named(key);
    if (!in || !set_effect_input(node, *in, value))
      debug("WARNING: template item '" + f.name() + "': effect parameter " + key + " refused");
  }
}

// The properties a template may set on an object, each with its range.
// Mended: a value out of its range (an alpha of 5, a scale of a million) is refused with a line instead of breaking the picture.
void apply_custom_params(pd::Node& node, const Json& params, const Fields& f) {
  // `n` stays empty when a value is refused, and the test at the end of the loop reports it.
  // Branches that take something other than a number, or log on their own, leave through
  // `continue`.
  auto refuse = [&](const std::string& key, const Json& value) {
    f.wrong("custom_params." + key, "an allowed value", value);
  };
  auto ranged = [](const Json& v, double lo, double hi) -> std::optional<float> {
    if (!v.is_number()) return std::nullopt;
    const double d = v.get<double>();
    if (!(d >= lo && d <= hi)) return std::nullopt;
    return static_cast<float>(d);
  };
  constexpr double kFar = 4096, kScale = 16, kTurn = 3600;
  for (const auto& [key, value] : params.items()) {
    std::optional<float> n;
    if (key == "x" || key == "y") {
      if ((n = ranged(value, -kFar, kFar))) (key == "x" ? node.x : node.y) = *n;
    } else if (key == "xScale" || key == "yScale" || key == "scale") {
      if ((n = ranged(value, -kScale, kScale))) {
        // "scale" passes both tests and sets both axes, while "xScale" and "yScale" set one each.
        if (key != "yScale") node.xScale = *n;
        if (key != "xScale") node.yScale = *n;
      }
    } else if (key == "rotation") {
      if ((n = ranged(value, -kTurn, kTurn))) node.rotation = *n;
    } else if (key == "alpha") {
      if ((n = ranged(value, 0, 1))) node.alpha = *n;
    } else if (key == "anchorX" || key == "anchorY") {
      if ((n = ranged(value, 0, 1))) (key == "anchorX" ? node.anchorX : node.anchorY) = *n;
    } else if (key == "isVisible") {
      if (value.is_boolean()) {
        node.isVisible = value.get<bool>();
        continue;
      }
    } else if (key == "color") {
      if (auto c = read_color(value)) {
        set_fill_color(node, *c);
        continue;
      }
    } else if (key == "width" || key == "height") {
      if ((n = ranged(value, 0, kFar))) node.set_number(key, *n);
    } else if (key == "fill.x" || key == "fill.y" || key == "fill.scaleX" || key == "fill.scaleY") {
      const bool offset = key == "fill.x" || key == "fill.y";
      // A number in range can still fail here when the object has no fill. That gets its own
      // message, since the value itself was fine.
      if ((n = offset ? ranged(value, -kFar, kFar) : ranged(value, -kScale, kScale)) && !node.set_number(key, *n)) {
        debug("WARNING: template item '" + f.name() + "': custom_params." + key + " needs an object with a fill");
        continue;
      }
    } else {
      // A platform stand-in: a node here has named fields, not an open property table; a key without a field sets nothing.
      debug("WARNING: template item '" + f.name() + "': custom_params." + key + " is not a property the view sets");
      continue;
    }
    if (!n) refuse(key, value);
  }
}

// The bounds of a node in the space of `reference` (an ancestor).
pd::Bounds bounds_in(const pd::Node& node, const pd::Node& reference) {
  // The bounds come in content coordinates. All four corners are converted, because under a
  // rotated or mirrored reference any of them may become the smallest or largest. The result is
  // the upright box around them.
  const pd::Bounds b = node.content_bounds();
  const pd::Vec2 corners[4] = {reference.content_to_local(b.xMin, b.yMin), reference.content_to_local(b.xMax, b.yMin),
                               reference.content_to_local(b.xMin, b.yMax), reference.content_to_local(b.xMax, b.yMax)};
  pd::Bounds out{corners[0].x, corners[0].y, corners[0].x, corners[0].y};
  for (const auto& c : corners) {
    out.xMin = std::min(out.xMin, c.x);
    out.yMin = std::min(out.yMin, c.y);
    out.xMax = std::max(out.xMax, c.x);
    out.yMax = std::max(out.yMax, c.y);
  }
  return out;
}

// The last path component of a picture address, accepted only as a plain
// ".png" file name of [A-Za-z0-9._-].
// Made safe: the address is the server's text and names a file read from the caches folder; a name
// with a separator, "..", or any other character never leaves "xpcache/".
std::optional<std::string> picture_name(std::string_view url) {
  // Both kinds of slash end a folder, so "cdn/a/icon.png" gives "icon.png". A bare ".png" is
  // refused because nothing stands before the extension.
  const auto slash = url.find_last_of("/\\");
  const std::string_view name = slash == std::string_view::npos ? url : url.substr(slash + 1);
  constexpr std::string_view ext = ".png";
  if (name.size() <= ext.size() || name.substr(name.size() - ext.size()) != ext) return std::nullopt;
  if (name.find("..") != std::string_view::npos) return std::nullopt;
  for (char c : name)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '.' && c != '_' && c != '-') return std::nullopt;
  return std::string(name);
}

// Accepts the number 1 and a text that reads as 1. A missing value or any other number is false.
bool is_one(const Json* v) {
  auto n = record::number_or_numeric_text(v);
  return n && *n == 1;
}

}  // namespace

// --- module functions -------------------------------------------------------------

std::vector<Block> layout_blocks(const Json& layout, float W, float H) {
  // Splits the view into bands, stacked downwards for "portrait" and side by side for "landscape".
  // Coordinates have their origin at the view's centre, so a height of 480 runs from -240 to 240.
  const Fields f(layout, "layout");
  const std::string type = f.text("type", "portrait");
  // An unknown type gives no blocks at all. Items that name a block are then placed against the
  // whole view.
  if (type != "portrait" && type != "landscape") return {};
  const bool portrait = type == "portrait";
  const float total = portrait ? H : W;
  auto make = [&](float from, float to) {
    Block b{-W / 2, W / 2, -H / 2, H / 2};
    if (portrait) {
      b.y_min = from;
      b.y_max = to;
    } else {
      b.x_min = from;
      b.x_max = to;
    }
    return b;
  };
  std::vector<Block> out;
  const Json* list = record::find(layout, "blocks");
  if (list && !list->is_null() && !list->is_array()) f.wrong("blocks", "a list", *list);
  if (!list || !list->is_array() || list->empty()) {
    // Without a usable list the whole view is one block, so "block": 1 still works.
    out.push_back(make(-total / 2, total / 2));
    return out;
  }
  float cur = -total / 2, used = 0;
  for (std::size_t i = 0; i < list->size(); ++i) {
    const Json& block = (*list)[i];
    const Fields bf(block, "blocks[" + std::to_string(i + 1) + "]");
    std::optional<double> size = block.is_object() ? bf.number(portrait ? "h" : "w") : std::nullopt;
    // A block without a positive size takes all the space that is left and ends the list. With a
    // height of 480 and a first block of 100, the second runs from -140 to 240.
    if (!size || *size <= 0) {
      out.push_back(make(cur, total / 2));
      break;
    }
    // A block is cut at the edge of the view. Two blocks of 300 in a height of 480 give -240 to 60
    // and 60 to 240.
    const float end = std::min(cur + static_cast<float>(*size), total / 2);
    out.push_back(make(cur, end));
    cur = end;
    used += static_cast<float>(*size);
    if (used >= total) break;
  }
  return out;
}

std::string group_digits(double value) {
  // Groups the integer digits in threes and leaves a sign or a fraction alone: 1234567 becomes "1
  // 234 567". Working from the right keeps the positions still to be visited valid, and the loop's
  // limit prevents a space before the first digit.
  std::string text = record::number_text(value);
  std::size_t start = text[0] == '-' ? 1 : 0, end = start;
  while (end < text.size() && std::isdigit(static_cast<unsigned char>(text[end]))) ++end;
  for (std::size_t pos = end; pos > start + 3;) {
    pos -= 3;
    text.insert(pos, " ");
  }
  return text;
}

int star_frame(double rating, int i) {
  // Rounds to tenths and keeps the result within 0 to 5. Stars are counted from 1, frame 1 is
  // empty and frame 11 full. A rating of 3.7 gives 11, 11, 11, 8 and 1, and 4.96 rounds to 5.0 and
  // fills all five.
  double r = std::floor(rating * 10 + 0.5) / 10;
  r = std::clamp(r, 0.0, 5.0);
  // Rounded again because a value such as 3.7 times 10 may fall just below 37 in floating point
  // and would lose a tenth if it were cut off.
  const int tenths = static_cast<int>(std::lround(r * 10));
  const int n = tenths / 10, d = tenths % 10;
  if (i <= n) return 11;
  if (i == n + 1) return d + 1;
  return 1;
}

// --- the view ----------------------------------------------------------------------

CreativeView::CreativeView(float W, float H)
    : lib_object::DisplayObject({.is_container = true, .width = W + 2, .height = H + 2}), W(W), H(H) {
  // The constructor only prepares the node. Touch listeners and pulses call shared_from_this(),
  // which needs an owning shared_ptr, so the content is built by create() afterwards.
  name = "xp_creative_view";
  on_destroy = [](lib_object::DisplayObject& o) { static_cast<CreativeView&>(o).on_view_destroy(); };
}

CreativeView::~CreativeView() {
  // Covers a view that is dropped without destroy(). After an orderly end start(false) has already
  // set the handle to 0.
  if (key_listener_) platform::input::remove_key_listener(key_listener_);
}

void CreativeView::create(const Json& creative, const Json& layout, const std::string& cache_dir) {
  // These three are made first and in this order. A template may name other layers, which are
  // added when an item first needs them.
  for (const char* l : {"back", "main", "front"}) add_layer(l);
  blocks = layout_blocks(layout, W, H);

  // Items by ascending z; equal z in no particular order.
  struct Entry {
    std::string name;
    // Points into the template's JSON, which must stay unchanged while create() runs.
    const Json* item;
    double z;
  };
  std::vector<Entry> entries;
  const Json* list = record::find(layout, "items");
  if (list && (list->is_object() || list->is_array())) {
    std::size_t i = 0;
    // For a list the keys would count from 0, so the names are made from a separate count that
    // starts at 1. Skipped entries are counted too, which keeps the names in line with the
    // template.
    for (const auto& [key, value] : list->items()) {
      ++i;
      std::string nm = list->is_object() ? key : std::to_string(i);
      if (!value.is_object()) {
        Fields(layout, "layout").wrong("items." + nm, "an object", value);
        continue;
      }
      const Fields f(value, nm);
      // An item without a z gets 1, so it lands above items with 0 and below items with 2.
      entries.push_back({nm, &value, f.number("z", 1)});
    }
  } else if (list && !list->is_null()) {
    Fields(layout, "layout").wrong("items", "an object or a list", *list);
  }
  // Objects are created in this order, so a higher z ends up above within the same parent. A
  // control must also sort after the object it wants to reach.
  std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.z < b.z; });

  const Json& assets = record::object_or_empty(creative, "assets");
  for (std::size_t index = 1; index <= entries.size(); ++index) {
    const Entry& entry = entries[index - 1];
    const Json& item = *entry.item;
    const Fields f(item, entry.name);

    // Layer and group, placed by the item (the last item of a layer wins).
    std::string layer_name = f.text("layer", "main");
    if (layer_name.empty()) layer_name = "main";
    NodePtr layer = layers->count(layer_name) ? (*layers)[layer_name] : add_layer(layer_name);
    // An item that gives no layer_x or layer_y puts the layer back to 0, even if an earlier item
    // had moved it. Groups below behave the same way.
    layer->x = static_cast<float>(f.number("layer_x", 0));
    layer->y = static_cast<float>(f.number("layer_y", 0));
    NodePtr parent = layer;
    const std::string group_name = f.text("group");
    if (!group_name.empty()) {
      // A group is created in the layer of the first item that names it. Later items join that
      // group wherever it is, even if they name another layer.
      NodePtr group = groups->count(group_name) ? (*groups)[group_name] : add_group(group_name, layer_name);
      group->x = static_cast<float>(f.number("group_x", 0));
      group->y = static_cast<float>(f.number("group_y", 0));
      parent = group;
    }

    const std::string type = f.text("type", "image");
    NodePtr obj;
    // A control creates nothing. It finds an object made earlier and then runs through the same
    // placement, touch and effect steps as a new one, so it can change a layer, a group or an
    // item.
    if (type == "control") {
      // A platform stand-in: the view keeps its objects only in its layers, groups and items tables, so a control names one of those.
      const std::string registry = f.text("object");
      const Json* id = record::find(item, "object_id");
      lib_object::Registry<NodePtr>* reg = registry == "layers" ? &layers : registry == "groups" ? &groups
                               : registry == "items"  ? &items
                                                      : nullptr;
      if (!reg) {
        if (!registry.empty()) debug("WARNING: template item '" + f.name() + "': a control reaches only layers, groups or items, not '" + registry + "'");
      } else if (id && (id->is_string() || id->is_number())) {
        // Items are filed under their position in z order, written as text from "1" on, not under
        // their template names. A numeric object_id is turned into text to match.
        auto it = (*reg)->find(record::to_text(*id));
        if (it != (*reg)->end()) obj = it->second;
      }
      if (!obj) debug("template item '" + f.name() + "': nothing to control");
    } else if (type == "rect") {
      auto rect = pd::new_rect(parent.get(), 0, 0, static_cast<float>(f.number("w", W)),
                               static_cast<float>(f.number("h", H)));
      pd::Color c{1, 1, 1, 1};
      // A rejected colour leaves the rectangle white and is logged; the rectangle itself is still
      // made.
      if (const Json* v = record::find(item, "color"); v && !v->is_null()) {
        if (auto rc = read_color(*v)) c = *rc;
        else f.wrong("color", "3 or 4 components from 0 to 1", *v);
      }
      rect->fill.color = c;
      obj = rect;
    } else if (type == "image") {
      const std::string key = f.text("asset");
      // The item names an asset key, and the creative's table gives the address for it. Only the
      // file name of that address is used, looked up in the cache folder.
      const Json* url = key.empty() ? nullptr : record::find(assets, key);
      std::optional<std::string> file;
      if (url && url->is_string()) file = picture_name(url->get<std::string>());
      if (!key.empty() && !file) debug("template item '" + f.name() + "': no usable picture for asset '" + key + "'");
      if (file) {
        const std::string path = cache_dir + "/" + *file;
        // The file is tested first, so a picture that is not in the cache skips this one item with
        // a log line.
        if (pd::texture_file_exists(path, pd::BaseDir::Caches)) {
          obj = pd::new_image(parent.get(), path, static_cast<float>(f.number("w", W)),
                              static_cast<float>(f.number("h", H)), pd::BaseDir::Caches);
        } else {
          debug("template item '" + f.name() + "': picture " + path + " is not in the cache");
        }
      }
    } else if (type == "rating") {
      // A copy of the item is changed, not the template. The four rating values are taken from the
      // creative even if the item has its own; a missing one becomes null, which hides that part
      // of the widget.
      Json rated = item;
      for (const char* k : {"rating_show", "rating_value", "users_show", "users_value"}) {
        const Json* v = record::find(creative, k);
        rated[k] = v ? *v : Json();
      }
      obj = new_rating_widget(rated, parent.get());
    } else {
      debug("template item '" + f.name() + "': type '" + type + "' makes nothing");
    }
    // An item that made or found nothing is skipped as a whole. It keeps its number in the z
    // order, so the numbers of later items do not shift.
    if (!obj) continue;
    if (type != "control") obj->name = "xp_" + entry.name;

    // Placement.
    std::string mode = f.text("position", "fixed");
    // Members of a group are laid out by plain coordinates inside it. The group as a whole can be
    // placed relative to a block by a control.
    if (!group_name.empty() && type != "control") mode = "fixed";
    if (mode == "fixed") {
      obj->anchorX = static_cast<float>(f.number("anchor_x", 0.5));
      obj->anchorY = static_cast<float>(f.number("anchor_y", 0.5));
      obj->x = static_cast<float>(f.number("x", 0));
      obj->y = static_cast<float>(f.number("y", 0));
    } else if (mode == "relative") {
      // The whole view serves as the block unless the item names a valid one. Blocks count from 1,
      // and a number such as 2.5 or one past the end is ignored.
      Block b{-W / 2, W / 2, -H / 2, H / 2};
      if (auto n = f.number("block"); n && *n >= 1 && *n <= static_cast<double>(blocks.size()) && *n == std::floor(*n))
        b = blocks[static_cast<std::size_t>(*n) - 1];
      // A group is aligned by the box around its content instead of by an anchor. The
      // "block_align" flag asks for the same on a single object.
      const bool by_bounds = obj->is_group() || f.flag("block_align");
      const bool space = f.text("align_mode") == "space";
      auto axis = [&](bool horizontal) {
        const float lo = horizontal ? b.x_min : b.y_min, hi = horizontal ? b.x_max : b.y_max;
        float& pos = horizontal ? obj->x : obj->y;
        float& anchor = horizontal ? obj->anchorX : obj->anchorY;
        const char* anchor_key = horizontal ? "anchor_x" : "anchor_y";
        if (by_bounds) {
          const pd::Bounds ob = bounds_in(*obj, *parent);
          const float span = std::fabs(hi - lo);
          const float size = horizontal ? ob.xMax - ob.xMin : ob.yMax - ob.yMin;
          const float centre = horizontal ? (ob.xMin + ob.xMax) / 2 : (ob.yMin + ob.yMax) / 2;
          const float a = static_cast<float>(f.number(horizontal ? "align_x" : "align_y", 0.5));
          // The distance from the centre of the box to the object's own position. Adding it back
          // puts the visible content, not the origin, at the aligned place.
          const float c = pos - centre;
          // "space" keeps the object inside the block. In a block from -160 to 160 an object 100
          // wide has its centre at -110 for 0 and at 110 for 1; without it the centre itself goes
          // to -160 or 160. An object larger than the block starts at the low edge.
          if (space) pos = lo + size / 2 + std::max(0.0f, span - size) * a + c;
          else pos = lo + span * a + c;
        } else if (f.flag(horizontal ? "left" : "top")) {
          anchor = static_cast<float>(f.number(anchor_key, 0));
          pos = lo;
        } else if (f.flag(horizontal ? "right" : "bottom")) {
          anchor = static_cast<float>(f.number(anchor_key, 1));
          pos = hi;
        } else {
          anchor = static_cast<float>(f.number(anchor_key, 0.5));
          pos = 0;
        }
      };
      axis(true);
      axis(false);
    } else {
      debug("template item '" + f.name() + "': position '" + mode + "' leaves it where it was made");
    }
    // Offsets are added after every position mode, so they shift aligned objects as well as fixed
    // ones.
    obj->x += static_cast<float>(f.number("offset_x", 0));
    obj->y += static_cast<float>(f.number("offset_y", 0));

    if (f.flag("fix_coords")) {
      // Moves the object back into the view without resizing it. In a view 320 wide, a right edge
      // at 175 moves it 15 to the left. An object that sticks out on both sides is lined up with
      // the left or top edge.
      const pd::Bounds vb = bounds_in(*obj, *this);
      if (vb.xMin < -W / 2) obj->x += -W / 2 - vb.xMin;
      else if (vb.xMax > W / 2) obj->x -= vb.xMax - W / 2;
      if (vb.yMin < -H / 2) obj->y += -H / 2 - vb.yMin;
      else if (vb.yMax > H / 2) obj->y -= vb.yMax - H / 2;
    }

    if (f.has("touch_id")) {
      const std::string id = f.text("touch_id");
      if (id == "close" || id == "action" || id == "block") {
        // touch() and ensure_close_control() both read this field to learn what the object does,
        // so it is set before the listeners are added.
        obj->fields["touch_id"] = id;
        listen_touches(obj);
      } else if (!id.empty()) {
        debug("WARNING: template item '" + f.name() + "': touch_id '" + id + "' is none of close, action, block");
      }
    }

    // Effects need something drawn. Groups and shapes without a fill skip this step, and a blur
    // takes precedence over a named effect.
    if (auto* quad = dynamic_cast<pd::Quad*>(obj.get()); quad && quad->fill.type != pd::Paint::Type::None) {
      if (f.flag("blur")) {
        // A size that is no number (or none a screen has) blurs by 64 points; "blur": false is no blur.
        const float s = static_cast<float>(f.number("blur", 64));
        obj->set_effect("filter.blurGaussian");
        obj->set_effect_input("horizontalBlurSize", {s, 0, 0, 0});
        obj->set_effect_input("verticalBlurSize", {s, 0, 0, 0});
      } else if (const Json* effect = f.object("effect")) {
        apply_effect(*obj, *effect, f);
      }
    }
    // Applied after placement, so these values replace the position, scale or anchor worked out
    // above, and "fix_coords" does not correct them again.
    if (const Json* params = f.object("custom_params")) apply_custom_params(*obj, *params, f);

    if (type != "control") {
      // The position in z order, counted from 1. It is the number under which a later control
      // finds this object.
      obj->fields["idx"] = index;
      (*items)[std::to_string(index)] = obj;
    }
    // The pulse follows the template entry named by the item's asset key, so
    // several pictures of one asset pulse together and an entry without an
    // asset (or a list of items) has none.
    const std::string asset = f.text("asset");
    const Json* by_asset = list && list->is_object() && !asset.empty() ? record::find(*list, asset) : nullptr;
    if (by_asset && by_asset->is_object() && is_one(record::find(*by_asset, "animate"))) animate_action_button(obj);
  }
  // Has to follow the loop, because the check depends on the final stacking, positions and
  // visibility of all items.
  ensure_close_control();
}

NodePtr CreativeView::new_rating_widget(const Json& item, pd::Node* parent) {
  const Fields f(item, "rating");
  auto widget = std::make_shared<lib_object::DisplayObject>();
  pd::adopt(parent, widget);
  // The widget's origin is its middle, so L is its left edge: -102.5 for the default width of 205.
  // The other x values are measured from there.
  const float L = -static_cast<float>(f.number("item_width", 205)) / 2;
  const auto rating = record::number_or_numeric_text(record::find(item, "rating_value"));
  // Stars appear only with the show flag set and a finite rating; the user count below is decided
  // separately, so either part can stand alone.
  if (record::is_true(item, "rating_show") && rating && std::isfinite(*rating)) {
    const float scale = static_cast<float>(f.number("stars_scale", 0.695));
    // A star is drawn S wide but spaced by V, which leaves out 4 scaled points of its frame. With
    // the defaults V is 11.12, and five stars between 7 and 74 leave a gap of 2.85.
    const float S = 20 * scale, V = S - 4 * scale;
    const float min_x = static_cast<float>(f.number("stars_min_x", 7)),
                max_x = static_cast<float>(f.number("stars_max_x", 74));
    // When the stars do not fit between the two limits the gap becomes 0, so they run past the
    // right limit instead of overlapping.
    const float gap = std::max(0.0f, (max_x - min_x - 5 * V) / 4);
    std::vector<pd::FrameRect> frames;
    // Eleven frames of 20 by 20 lie below each other, 24 apart. The last starts at 242 and ends at
    // 262, the height given for the sheet. star_frame() returns numbers from 1 to 11 to match.
    for (int k = 1; k <= 11; ++k) frames.push_back({2, 2 + 24 * (k - 1), 20, 20});
    auto sheet = pd::new_image_sheet(std::string(kFolder) + "star_rate.png", frames, 22, 262);
    for (int i = 1; i <= 5 && sheet; ++i) {
      auto star = pd::new_sprite(widget.get(), sheet, {{"star", {star_frame(*rating, i)}}});
      star->xScale = star->yScale = scale;
      star->x = L + min_x + V / 2 + static_cast<float>(i - 1) * (V + gap);
      // Puts the lower edge of the star's visible part at 0, the line on which the icon also
      // stands through its anchor of 1.
      star->y = -V / 2;
      star->name = "xp_star_" + std::to_string(i);
      (*widget->items)["star_" + std::to_string(i)] = star;
    }
  }
  const auto users = record::number_or_numeric_text(record::find(item, "users_value"));
  if (record::is_true(item, "users_show") && users && std::isfinite(*users)) {
    auto icon = pd::new_image(widget.get(), std::string(kFolder) + "person_icon.png", 11, 11);
    icon->anchorX = 0;
    icon->anchorY = 1;
    icon->x = L + static_cast<float>(f.number("text_min_x", 81));
    icon->y = 0;
    icon->name = "xp_users_icon";
    (*widget->items)["users_icon"] = icon;
    auto count = platform::bmfont::new_bitmap_text(widget.get(), group_digits(*users), 0, 0, "open_sans_regular_64",
                                                   static_cast<float>(f.number("font_size", 15)));
    count->anchorX = 0;
    count->anchorY = 1;
    // The text follows the icon, so moving text_min_x shifts both together.
    count->x = icon->x + static_cast<float>(f.number("text_offset_x", 14));
    count->y = static_cast<float>(f.number("text_offset_y", 3));
    pd::Color tint{0.749f, 0.749f, 0.749f, 1};
    if (const Json* v = record::find(item, "font_color"); v && !v->is_null()) {
      if (auto c = read_color(*v)) tint = *c;
      else f.wrong("font_color", "3 or 4 components from 0 to 1", *v);
    }
    count->tint = tint;
    count->name = "xp_users_count";
    (*widget->items)["users_text"] = count;
  }
  return widget;
}

void CreativeView::animate_action_button(const NodePtr& object) {
  // Makes a picture grow and shrink by moving its four corners, which leaves its position and
  // scale to the template.
  if (!object || !transitions) return;
  auto it = pulses_.find(object.get());
  if (it != pulses_.end()) {
    // An object can be reached twice, for instance by a control. The earlier pulse is stopped
    // first so that two of them do not pull at the same corners.
    cancel_transition(it->second.transition);
    pulses_.erase(it);
  }
  auto* quad = dynamic_cast<pd::Quad*>(object.get());
  if (!quad) return;  // groups have no corners to move
  const float base = W > H ? 480 : 320;
  // Each side moves by 3 percent of the size, or 4 percent in a view wider than the base. A
  // picture of 200 by 50 in a view 320 wide moves 6 and 1.5 points per side, so it grows to 212 by
  // 53.
  const float factor = W <= base ? 0.03f : 0.04f;
  const double dx = quad->width() * factor, dy = quad->height() * factor;
  const std::string name = "pulse_" + std::to_string(++pulse_count_);
  // The view owns the step and the transition, so a strong pointer in their callbacks would keep
  // the view alive through itself.
  std::weak_ptr<CreativeView> weak = std::static_pointer_cast<CreativeView>(shared_from_this());
  std::weak_ptr<pd::Node> weak_obj = object;
  auto step = std::make_shared<std::function<void(bool)>>();
  // The function refers to itself weakly for the same reason; a strong copy inside it would never
  // be freed.
  std::weak_ptr<std::function<void(bool)>> weak_step = step;
  // Out in 750 ms, back in 750 ms, again and again; the view holds the step,
  // so the pulse ends with the view.
  *step = [weak, weak_obj, name, dx, dy, weak_step](bool out) {
    auto v = weak.lock();
    auto o = weak_obj.lock();
    if (!v || !o || !v->transitions || !weak_step.lock()) return;
    // The corner offsets are absolute, so 1 moves them outwards and 0 brings them back to the
    // plain rectangle.
    const double k = out ? 1 : 0;
    platform::anim::TransitionParams p;
    p.time = kPulseTime;
    p.props = {{"path.x1", -dx * k}, {"path.y1", -dy * k}, {"path.x2", -dx * k}, {"path.y2", dy * k},
               {"path.x3", dx * k},  {"path.y3", dy * k},  {"path.x4", dx * k},  {"path.y4", -dy * k}};
    p.on_complete = [weak_step, out](const std::shared_ptr<platform::anim::Animatable>&) {
      // Each finished half starts the opposite one. When the view has dropped its step the lock
      // fails and the chain stops.
      if (auto again = weak_step.lock()) (*again)(!out);
    };
    v->add_transition(name, o, p);
  };
  // This entry holds the strong reference to the step. Erasing it here, or clearing the table in
  // on_view_destroy(), is what ends the pulse.
  pulses_[object.get()] = {name, step};
  (*step)(true);
}

bool CreativeView::touch(const pd::TouchEvent& e, const NodePtr& object) {
  // Each path returns true, so a touch on a control does not reach what lies below. A "block"
  // object does nothing more than that.
  const std::string id = record::text(object->fields, "touch_id");
  if (id == "block") return true;
  if (e.phase == "began") {
    // With the focus set, the finger's later events come here even when it slides off the control.
    // fingers_ records per finger where the touch began.
    platform::input::set_focus(object, e.id);
    fingers_[e.id] = object;
    return true;
  }
  auto it = fingers_.find(e.id);
  // A release counts only on the object where that finger went down, so a touch that began
  // elsewhere and ends here presses nothing.
  const bool focused = it != fingers_.end() && it->second.lock() == object;
  if (e.phase == "moved" || !focused) return true;
  if (e.phase != "ended" && e.phase != "cancelled") return true;
  // The focus and the record are given back before the action runs, because close() destroys the
  // view and its controls.
  platform::input::set_focus(nullptr, e.id);
  fingers_.erase(it);
  // Mended: a touch the system cancels only lets go; only a finger lifted on the control presses it.
  if (e.phase == "cancelled") return true;
  if (id == "close") {
    close(false);
  } else if (id == "action") {
    // The question may stay open longer than the view lives. With a weak pointer a late yes finds
    // no view and does nothing.
    std::weak_ptr<CreativeView> weak = std::static_pointer_cast<CreativeView>(shared_from_this());
    parental_gate::show_dialog({.success_callback = [weak] {
      if (auto v = weak.lock()) v->on_action_passed();
    }});
  }
  return true;
}

void CreativeView::on_action_passed() {
  // The view may have been closed while the question was open; then neither the store is opened
  // nor a click reported.
  if (closing_) return;
  const std::string kind = hooks.open_app ? hooks.open_app(action_sku, action_url, creative_id) : "";
  // An "inline" answer leaves the creative on screen, so the click is reported here, once per
  // view. Any other answer, an empty one included, closes the view with the click marked.
  if (kind == "inline") {
    if (!click_reported) {
      click_reported = true;
      if (hooks.on_click) hooks.on_click();
    }
    return;
  }
  close(true);
}

bool CreativeView::key(const std::string& key_name, const std::string& phase) {
  // Until the timer in start() has run, each key is swallowed, so a press meant for the screen
  // before does not close the creative at once.
  if (!back_button_enabled) return true;
  if (key_name != "back") return false;
  // Mended: while the question for parents stands above the view, the press closes only the question;
  // closing the view under it as well would undo two steps with one press.
  if (parental_gate::open_gate()) return true;
  // The press closes the view. The release is consumed too, so it does not fall through to another
  // listener.
  if (phase == "down") close(false);
  return true;
}

void CreativeView::start(bool on) {
  // The old timer and listener go first, so a second start does not leave two listeners. With `on`
  // false this is the whole teardown.
  cancel_timer("enable_back_button");
  if (key_listener_) platform::input::remove_key_listener(key_listener_);
  key_listener_ = 0;
  if (!on) return;
  std::weak_ptr<CreativeView> weak = std::static_pointer_cast<CreativeView>(shared_from_this());
  key_listener_ = platform::input::add_key_listener([weak](const platform::input::KeyEvent& e) {
    auto v = weak.lock();
    return v ? v->key(e.keyName, e.phase) : false;
  });
  add_timer("enable_back_button", kBackKeyDelay, [weak](platform::anim::TimerEvent&) {
    if (auto v = weak.lock()) v->back_button_enabled = true;
  });
}

void CreativeView::close(bool clicked) {
  if (closing_) return;
  // Set before the hook runs, so a close that comes back through the hook ends at the test above
  // instead of reporting twice.
  closing_ = true;
  auto self = shared_from_this();  // the hook may drop the last owner
  // The owner is told before the view is taken apart. A view ended through destroy() alone does
  // not call this hook.
  if (hooks.on_close) hooks.on_close(clicked);
  destroy();
}

void CreativeView::destroy() {
  // May be called by the owner and again by close(); only the first call does the work. It also
  // marks the view as closing, so a late answer from the gate has no effect.
  if (destroyed_) return;
  destroyed_ = true;
  closing_ = true;
  lib_object::DisplayObject::destroy();
}

void CreativeView::ensure_close_control() {
  // Mended: a template whose close control is missing or hidden would leave only the back key, which an
  // iPhone lacks. A close control counts when the topmost touchable object at the centre
  // of its visible part inside the view is that control.
  auto usable = [this](const NodePtr& node) {
    // The opacity is multiplied up through the parents, since a faint group hides a solid button.
    // Below 0.1 the control counts as hidden, and one invisible parent is enough to rule it out.
    float alpha = 1;
    for (const pd::Node* n = node.get(); n && n != this; n = n->parent()) {
      if (!n->isVisible) return false;
      alpha *= n->alpha;
    }
    if (alpha < 0.1f) return false;
    pd::Bounds b = bounds_in(*node, *this);
    // Only the part inside the view counts. Less than 8 points in either direction is too little
    // to press.
    b.xMin = std::max(b.xMin, -W / 2);
    b.xMax = std::min(b.xMax, W / 2);
    b.yMin = std::max(b.yMin, -H / 2);
    b.yMax = std::min(b.yMax, H / 2);
    if (b.xMax - b.xMin < 8 || b.yMax - b.yMin < 8) return false;
    const pd::Vec2 c = local_to_content((b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2);
    std::vector<NodePtr> hits;
    collect_hits(c.x, c.y, hits);
    // Goes through the hits and, from each, up through its parents to the first node with a
    // touch_id. If that is another control, it covers this one. Hits without any touch_id are
    // passed over.
    for (const auto& hit : hits)
      for (pd::Node* n = hit.get(); n && n != this; n = n->parent())
        if (n->fields.contains("touch_id")) return n == node.get();
    return false;
  };
  std::vector<NodePtr> closers;
  // Searches the whole tree and not the items table, because a layer or a group can also have
  // become a close control.
  std::function<void(const NodePtr&)> walk = [&](const NodePtr& n) {
    if (record::text(n->fields, "touch_id") == "close") closers.push_back(n);
    for (const auto& c : n->children()) walk(c);
  };
  for (const auto& c : children()) walk(c);
  // One usable close control is enough; the rest of the method runs only when none was found.
  for (const auto& c : closers)
    if (usable(c)) return;
  debug("the template has no visible close control; the view adds its own");
  // Above every layer, and in none a template can name.
  auto top = pd::new_group(this);
  auto button = pd::new_image(top.get(), kCloseImage, kCloseSize, kCloseSize);
  button->name = "xp_view_close";
  // Top right corner with a margin of 6 points. In a view of 320 by 480 the centre of the button
  // is at 134 and -214.
  button->x = W / 2 - kCloseSize / 2 - 6;
  button->y = -H / 2 + kCloseSize / 2 + 6;
  button->fields["touch_id"] = "close";
  listen_touches(button);
  (*items)["xp_close"] = button;
}

void CreativeView::listen_touches(const NodePtr& object) {
  // The object stores this listener, so holding the view or the object strongly in it would keep
  // both alive for good. If either is gone, the touch is still consumed.
  std::weak_ptr<CreativeView> weak = std::static_pointer_cast<CreativeView>(shared_from_this());
  std::weak_ptr<pd::Node> weak_obj = object;
  object->add_touch_listener([weak, weak_obj](const pd::TouchEvent& e) {
    auto v = weak.lock();
    auto o = weak_obj.lock();
    return v && o ? v->touch(e, o) : true;
  });
  // Taps on a control go no further either.
  object->add_tap_listener([](const pd::TouchEvent&) { return true; });
}

void CreativeView::on_view_destroy() {
  // Stops the key listener and the timer first, so no key can reach a view that is being taken
  // apart.
  start(false);
  // The focus is taken away only where it still lies on this view's control, so another object's
  // hold on the same finger is left alone.
  for (auto& [finger, node] : fingers_)
    if (auto n = node.lock(); n && platform::input::focus(finger) == n) platform::input::set_focus(nullptr, finger);
  fingers_.clear();
  pulses_.clear();
  // Gives the keys back to the game. The owner keeps a hold of its own and releases it separately.
  key_hold_.release();
}

// --- entry point -------------------------------------------------------------------

std::shared_ptr<platform::display::Node> new_creative_view(const nlohmann::json& creative, const nlohmann::json& tpl,
                                                           const std::string& cache_dir, float W, float H, Hooks hooks) {
  // Returns null with a log line when the layout, the picture table or the size is unusable, and
  // the caller must test for it. Problems inside single items do not lead to null.
  const Json* layout = record::find(tpl, "layout");
  if (!layout || !layout->is_object()) {
    debug("ERROR: the template has no layout; no view");
    return nullptr;
  }
  const Json* assets = record::find(creative, "assets");
  if (!assets || !assets->is_object()) {
    debug("ERROR: the creative has no assets; no view");
    return nullptr;
  }
  // Mended: a view of no area is not built, so the request reports a creation error rather than showing nothing.
  if (!(W > 0 && H > 0) || !std::isfinite(W) || !std::isfinite(H)) {
    debug("ERROR: a view of " + record::number_text(W) + " by " + record::number_text(H) + " points cannot be built");
    return nullptr;
  }
  // The shared pointer has to exist before create(), because the listeners and pulses made there
  // take weak pointers from it.
  auto view = std::make_shared<CreativeView>(W, H);
  pd::adopt(nullptr, view);
  // The hooks and the target of the action are filled in before the controls exist, so no press
  // can find them empty.
  view->hooks = std::move(hooks);
  view->action_url = record::text(creative, "url");
  view->view_url = record::text(creative, "url_view");
  view->action_sku = record::text(creative, "sku");
  if (const Json* id = record::find(creative, "creative_id")) view->creative_id = *id;
  view->create(creative, *layout, cache_dir);
  view->key_hold_ = startup_globals().KEY_EVENT_BLOCKED.take();
  // Comes last, when the view is complete. The back key starts to close it one second later.
  view->start(true);
  return view;
}

}  // namespace lib_ads_mirtal_view
