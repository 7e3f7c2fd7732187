/*
 * Builds display nodes from JSON records and keeps them in a DisplayObject's registries.
 * load_def() walks a list, creates the layers and groups a record names, then has add_image()
 * build the node from one source, set its common properties and insert it into its parent. Sprite
 * data comes through data_module(), whose cached records are shared and get completed on first
 * use. add_shadow_shader() later wraps a registered node in a snapshot that event listeners
 * redraw, and the texture methods keep loaded pictures by file name.
 */
#include "game/display/object_def.hpp"

#include <map>

#include "game/display/host.hpp"
#include "game/display/lib_object.hpp"
#include "game/display/node_slots.hpp"
#include "platform/display/texture.hpp"
#include "platform/fs/fs.hpp"
#include "platform/input/event_bus.hpp"
#include "platform/log/log.hpp"

namespace object_def {
namespace {

using namespace platform::display;

// Faults in definitions are reported whatever the debug setting.
void fault(const std::string& m) { platform::log::debug("object", m); }

// A value of the wrong type counts as missing: the string "12" gives the fallback, with no
// conversion.
double num(const Json& def, const char* key, double fallback) {
  auto it = def.find(key);
  return it != def.end() && it->is_number() ? it->get<double>() : fallback;
}
std::optional<double> opt_num(const Json& def, const char* key) {
  auto it = def.find(key);
  if (it != def.end() && it->is_number()) return it->get<double>();
  return std::nullopt;
}
std::string str(const Json& def, const char* key) {
  auto it = def.find(key);
  return it != def.end() && it->is_string() ? it->get<std::string>() : "";
}

// Records are held by shared pointer, so what make_sprite() adds to one is seen by later users of
// the same name, and a record in use outlives clear_data_modules().
std::map<std::string, std::shared_ptr<Json>>& modules() {
  static std::map<std::string, std::shared_ptr<Json>> m;
  return m;
}

// Turns an axis, a colour letter or a one-based digit into an index of a four-part value: "y", "g"
// and "2" all give 1. Other keys give -1, which the caller must test before indexing.
int component(const std::string& key) {
  static const std::map<std::string, int> k = {{"x", 0}, {"r", 0}, {"1", 0}, {"y", 1}, {"g", 1}, {"2", 1},
                                               {"z", 2}, {"b", 2}, {"3", 2}, {"w", 3}, {"a", 3}, {"4", 3}};
  auto it = k.find(key);
  return it == k.end() ? -1 : it->second;
}

std::vector<FrameRect> frames_of(const Json& layout) {
  std::vector<FrameRect> out;
  // Both branches end in a temporary copy, whose life this reference extends to the end of the
  // function.
  const Json& frames = layout.contains("frames") ? layout["frames"] : Json::array();
  if (!frames.is_array()) return out;
  for (const auto& f : frames) {
    // A skipped entry leaves no gap, so the frames after it move down by one number.
    if (!f.is_object()) continue;
    out.push_back({static_cast<int>(num(f, "x", 0)), static_cast<int>(num(f, "y", 0)),
                   static_cast<int>(num(f, "width", 0)), static_cast<int>(num(f, "height", 0))});
  }
  return out;
}

Sequence sequence_of(const Json& s) {
  Sequence q;
  q.name = str(s, "name");
  // An explicit frame list wins over start and count. Without one, start 3 and count 4 give frames
  // 3, 4, 5 and 6; a count of 0 gives a sequence with no frames.
  if (s.contains("frames") && s["frames"].is_array()) {
    for (const auto& f : s["frames"])
      if (f.is_number()) q.frames.push_back(f.get<int>());
  } else {
    int start = static_cast<int>(num(s, "start", 1)), count = static_cast<int>(num(s, "count", 1));
    for (int i = 0; i < count; ++i) q.frames.push_back(start + i);
  }
  q.time = num(s, "time", 0);
  q.loopCount = static_cast<int>(num(s, "loopCount", 0));
  return q;
}

// The sheet is both input and output: one passed in is reused, otherwise a new one is stored there
// for add_image() to return. The record must hold sprite_data, since the const lookup below does
// not check for it.
NodePtr make_sprite(const Json& def, ImageSheetPtr& sheet) {
  const Json& src = def["sprite_data"];
  std::shared_ptr<Json> record;
  // An inline record is copied, so the completion below touches only the copy; a named one is the
  // cached record itself.
  if (src.is_object()) record = std::make_shared<Json>(src);
  else if (src.is_string()) record = data_module(src.get<std::string>());
  if (!record || !record->is_object()) {
    fault("add_image: sprite data not found: " + (src.is_string() ? src.get<std::string>() : src.dump()));
    return nullptr;
  }
  Json& r = *record;
  // The first use completes the shared record so later uses find it whole.
  if (!r.contains("sheet") && r.contains("options")) r["sheet"] = r["options"];
  if (!r.contains("sequenceData") && r.contains("sequences")) r["sequenceData"] = r["sequences"];
  const Json layout = r.value("sheet", Json::object());
  auto frames = frames_of(layout);
  if (!r.contains("sequenceData") || r["sequenceData"].is_null()) {
    Json all = Json::array();
    // Frame numbers start at 1, so a sheet of three frames gets one sequence running 1, 2, 3. In a
    // cached record this sequence stays for later sprites.
    for (std::size_t i = 1; i <= frames.size(); ++i) all.push_back(i);
    r["sequenceData"] = {{"name", "empty"}, {"frames", all}, {"time", 0}, {"loopCount", 0}};
  }
  // With a sheet supplied by the caller, the record needs no image of its own and its sheet size
  // is not read.
  if (!sheet) {
    std::string image = str(def, "image");
    if (image.empty()) {
      fault("add_image: sprite without an image sheet file");
      return nullptr;
    }
    sheet = new_image_sheet(image, frames, static_cast<int>(num(layout, "sheetContentWidth", 0)),
                            static_cast<int>(num(layout, "sheetContentHeight", 0)));
    if (!sheet) return nullptr;
  }
  std::vector<Sequence> seqs;
  const Json& sd = r["sequenceData"];
  if (sd.is_array()) {
    for (const auto& s : sd)
      if (s.is_object()) seqs.push_back(sequence_of(s));
  } else if (sd.is_object()) {
    seqs.push_back(sequence_of(sd));
  }
  auto sprite = std::make_shared<Sprite>(sheet, seqs);
  if (auto name = str(def, "sequence"); !name.empty()) sprite->set_sequence(name);
  if (auto f = opt_num(def, "frame")) sprite->set_frame(static_cast<int>(*f));
  // Only the JSON value true holds the sprite still; 1 or "true" does not equal it, and the sprite
  // plays.
  if (!(def.contains("no_autoplay") && def["no_autoplay"] == true)) sprite->play();
  return sprite;
}

NodePtr make_fill(const Json& def) {
  const Json& f = def["fill"];
  float w = static_cast<float>(num(def, "width", 0)), h = static_cast<float>(num(def, "height", 0));
  auto rect = std::make_shared<Quad>(Node::Kind::Rect, w, h);
  std::string image = f.is_object() ? str(f, "image") : "";
  if (image.empty()) {
    fault("add_image: fill without an image");
    // Kept: still a node, an empty rectangle, as the scenes that read their items by key dereference them.
    return rect;
  }
  // Kept: a fill of a missing picture still makes its node, the placeholder tiled, as scenes read items by key.
  if (!texture_file_exists(image)) fault("add_image: missing image file " + image + " (placeholder drawn)");
  // A platform stand-in: no global wrap mode to switch; a fill's scale or
  // offset makes its draws repeat, while images of the same picture draw it clamped.
  rect->fill.type = Paint::Type::Image;
  rect->fill.texture = load_texture(image, BaseDir::Resource, static_cast<int>(w), static_cast<int>(h));
  // The grid counts are inverted into scales: grid_x 4 gives a scaleX of 0.25, and a missing count
  // gives 1.
  rect->fill.scaleX = static_cast<float>(1.0 / num(f, "grid_x", 1));
  rect->fill.scaleY = static_cast<float>(1.0 / num(f, "grid_y", 1));
  // Offsets are written only when present, which leaves the paint's own defaults otherwise.
  if (auto ox = opt_num(f, "offset_x")) rect->fill.offsetX = static_cast<float>(*ox);
  if (auto oy = opt_num(f, "offset_y")) rect->fill.offsetY = static_cast<float>(*oy);
  return rect;
}

NodePtr make_shape(const Json& def) {
  std::string shape = str(def, "shape");
  const Json& a = def["shape_params"];
  // A parameter that is missing or not a number reads as 0, so a short list gives a shape of zero
  // size instead of an out-of-range access.
  auto arg = [&](std::size_t i) { return a.is_array() && i < a.size() && a[i].is_number() ? a[i].get<float>() : 0.0f; };
  if (shape == "rect") {
    auto r = std::make_shared<Quad>(Node::Kind::Rect, arg(2), arg(3));
    r->x = arg(0), r->y = arg(1);
    return r;
  }
  if (shape == "rounded_rect") {
    auto r = std::make_shared<RoundedRect>(arg(2), arg(3), arg(4));
    r->x = arg(0), r->y = arg(1);
    return r;
  }
  if (shape == "circle") {
    auto c = std::make_shared<Circle>(arg(2));
    c->x = arg(0), c->y = arg(1);
    return c;
  }
  // An unknown name returns null without a report, because add_image() may still build the node
  // from a path or an image.
  return nullptr;
}

NodePtr make_image(const Json& def) {
  std::string image = str(def, "image");
  float w = static_cast<float>(num(def, "width", 0)), h = static_cast<float>(num(def, "height", 0));
  // Kept: a missing picture still makes its node, drawn as the labelled
  // placeholder, as the scenes that read their items by key dereference them.
  if (!texture_file_exists(image)) fault("add_image: missing image file " + image + " (placeholder drawn)");
  // The size passed here falls back to 64 on a side that the record leaves out or gives as zero or
  // less.
  auto tex = load_texture(image, BaseDir::Resource, w > 0 ? static_cast<int>(w) : 64, h > 0 ? static_cast<int>(h) : 64);
  // Each missing side is taken from the texture on its own, in units instead of pixels: 200 pixels
  // at a pixel_scale of 2 give 100. Giving only a width therefore does not scale the height to
  // match.
  if (w <= 0) w = tex->width / tex->pixel_scale;
  if (h <= 0) h = tex->height / tex->pixel_scale;
  return std::make_shared<Image>(tex, w, h);
}

// Reads up to four channels, and any that is missing or not a number is full: [255, 128] with
// from_255 gives red 1, green about 0.5, blue 1 and alpha 1. A value that is not a list gives
// opaque white. Nothing is clamped.
Color unit_color(const Json& list, bool from_255) {
  Color c;
  float* ch[4] = {&c.r, &c.g, &c.b, &c.a};
  for (std::size_t i = 0; i < 4; ++i) {
    double v = from_255 ? 255 : 1;
    if (list.is_array() && i < list.size() && list[i].is_number()) v = list[i].get<double>();
    *ch[i] = static_cast<float>(from_255 ? v / 255.0 : v);
  }
  return c;
}

// Fills the four corner entries from x1, y1 to x4, y4, with path[0] taking x1 and y1. A missing
// key sets its part to 0, and nodes that are not a Quad are left alone.
void set_path(Node& n, const Json& path) {
  auto* q = dynamic_cast<Quad*>(&n);
  if (!q) return;
  for (int i = 0; i < 4; ++i) {
    std::string k = std::to_string(i + 1);
    q->path[i] = {static_cast<float>(num(path, ("x" + k).c_str(), 0)), static_cast<float>(num(path, ("y" + k).c_str(), 0))};
  }
}

void set_filter(Node& n, const std::string& filter, const Json& params) {
  // The effect is installed before its inputs are read, since the loop below starts from the
  // values the effect holds.
  n.set_effect(filter);
  if (!params.is_object()) return;
  for (auto& [input, value] : params.items()) {
    // Starting from the input's present value lets a record change only some parts: {"y": 2} over
    // 1, 1, 0, 0 gives 1, 2, 0, 0. An input not found there starts from zeros.
    std::array<float, 4> v{0, 0, 0, 0};
    if (n.effect()) {
      auto it = n.effect()->inputs.find(input);
      if (it != n.effect()->inputs.end()) v = it->second;
    }
    if (value.is_number()) {
      v[0] = value.get<float>();
    } else if (value.is_array()) {
      for (std::size_t i = 0; i < value.size() && i < 4; ++i)
        if (value[i].is_number()) v[i] = value[i].get<float>();
    } else if (value.is_object()) {
      for (auto& [k, e] : value.items()) {
        int c = component(k);
        if (c >= 0 && e.is_number()) v[c] = e.get<float>();
      }
    }
    n.set_effect_input(input, v);
  }
}

}  // namespace

// Lets load_def() tell a record that makes a node from one that only declares a layer or group. A
// key with a null value counts as absent.
bool has_source(const Json& def) {
  if (!def.is_object()) return false;
  for (const char* k : {"sprite_data", "fill", "shape", "path", "image"})
    if (def.contains(k) && !def[k].is_null()) return true;
  return false;
}

// Loads a JSON resource once per name, with dots as folder separators: "data.heroes" reads
// data/heroes.json. Failures return null and are not cached, so the next call tries the file
// again.
std::shared_ptr<Json> data_module(const std::string& name) {
  auto& m = modules();
  if (auto it = m.find(name); it != m.end()) return it->second;
  std::string path = name;
  for (char& c : path)
    if (c == '.') c = '/';
  auto text = platform::fs::read_file(path + ".json", platform::fs::Folder::Resource);
  if (!text) return nullptr;
  // With exceptions switched off, bad text gives a discarded value, which must be tested before
  // the record is used.
  Json parsed = Json::parse(*text, nullptr, false);
  if (parsed.is_discarded()) {
    fault("data module is not JSON: " + name);
    return nullptr;
  }
  auto shared = std::make_shared<Json>(std::move(parsed));
  m[name] = shared;
  return shared;
}

void clear_data_modules() { modules().clear(); }

// Copies free-form parameters onto the node. A key goes to the built-in property only when its
// type fits and, for numbers, set_number() accepts it; everything else lands in fields, so
// isVisible given as a string is stored there and hides nothing.
void copy_params(Node& n, const Json& params) {
  if (!params.is_object()) return;
  for (auto& [k, v] : params.items()) {
    if (v.is_boolean() && k == "isVisible") n.isVisible = v.get<bool>();
    else if (v.is_boolean() && k == "isHitTestable") n.isHitTestable = v.get<bool>();
    else if (v.is_string() && k == "name") n.name = v.get<std::string>();
    else if (v.is_number() && n.set_number(k, v.get<double>())) continue;
    else n.fields[k] = v;
  }
}

// Uses the first source present: sprite_data, then fill, then shape, path or image. If that one
// fails, the result is a pair of nulls and nothing is inserted. The sheet is returned only for
// sprites, so the caller can pass it in again for the next one.
std::pair<NodePtr, ImageSheetPtr> add_image(const Json& def, Node* parent, ImageSheetPtr sheet) {
  if (!def.is_object()) {
    fault("add_image: the definition is not a record");
    return {nullptr, nullptr};
  }
  NodePtr node;
  bool sprite = false;
  if (def.contains("sprite_data") && !def["sprite_data"].is_null()) {
    node = make_sprite(def, sheet);
    sprite = true;
  } else if (def.contains("fill") && !def["fill"].is_null()) {
    node = make_fill(def);
  } else {
    // A shape with no constructor of its name leaves the record to its path or image.
    const bool shaped = def.contains("shape") && !def["shape"].is_null();
    if (shaped && def.contains("shape_params")) node = make_shape(def);
    // A path without an image starts as a rectangle of zero size, whose corners set_path() then
    // places; with an image, the path bends the picture instead.
    if (!node && def.contains("path") && !def.contains("image")) node = std::make_shared<Quad>(Node::Kind::Rect, 0, 0);
    else if (!node && def.contains("image")) node = make_image(def);
    else if (!node && shaped)
      fault(def.contains("shape_params") ? "add_image: no shape constructor named " + str(def, "shape")
                                         : "add_image: shape " + str(def, "shape") + " without shape_params");
  }
  if (!node) return {nullptr, nullptr};

  node->anchorX = static_cast<float>(num(def, "anchor_x", 0.5));
  node->anchorY = static_cast<float>(num(def, "anchor_y", 0.5));
  node->x = static_cast<float>(num(def, "x", 0));
  node->y = static_cast<float>(num(def, "y", 0));
  node->rotation = static_cast<float>(num(def, "rotation", 0));
  node->alpha = static_cast<float>(num(def, "alpha", 1));
  if (def.contains("visible") && def["visible"].is_boolean()) node->isVisible = def["visible"].get<bool>();
  auto scale = opt_num(def, "scale");
  // An axis scale wins over the common one: scale 2 with scale_y 3 gives 2 across and 3 down.
  node->xScale = static_cast<float>(opt_num(def, "scale_x").value_or(scale.value_or(1)));
  node->yScale = static_cast<float>(opt_num(def, "scale_y").value_or(scale.value_or(1)));
  if (auto b = str(def, "blend"); !b.empty()) node->blend = blend_from_name(b);
  if (def.contains("tint") && !def["tint"].is_null()) node->tint = unit_color(def["tint"], true);
  else if (def.contains("unit_tint") && !def["unit_tint"].is_null()) node->tint = unit_color(def["unit_tint"], false);
  if (def.contains("path") && def["path"].is_object()) set_path(*node, def["path"]);
  // Copied after the properties above, so a parameter that names one of them overrides it.
  if (def.contains("params")) copy_params(*node, def["params"]);
  if (auto f = str(def, "filter"); !f.empty()) set_filter(*node, f, def.value("filter_params", Json::object()));
  // Inserted last, so the node joins the tree with its properties already set. Without a parent,
  // the returned pointer is what keeps the node alive.
  if (parent) parent->insert(node);
  return {node, sprite ? sheet : nullptr};
}

}  // namespace object_def

namespace lib_object {

using namespace platform::display;

namespace {
struct Placed {
  std::string key;
  float x = 0, y = 0;
  bool ok = false;
  bool bad_position = false;  // an x or y that is not a number (0 is used)
};
// Accepts a string, an integer or a record with idx, x and y. The integer 3 and {"idx": 3, "x":
// 10} both give the key "3", so they name the same layer. Other forms leave ok false, and
// load_def() then ignores the placement.
Placed placed(const Json& v) {
  Placed p;
  if (v.is_string()) {
    p.key = v.get<std::string>();
    p.ok = !p.key.empty();
  } else if (v.is_number_integer()) {
    p.key = std::to_string(v.get<long long>());
    p.ok = true;
  } else if (v.is_object() && v.contains("idx")) {
    const Json& k = v["idx"];
    p.key = k.is_string() ? k.get<std::string>() : k.dump();
    p.x = static_cast<float>(object_def::num(v, "x", 0));
    p.y = static_cast<float>(object_def::num(v, "y", 0));
    for (const char* k : {"x", "y"})
      if (v.contains(k) && !v[k].is_number()) p.bad_position = true;
    p.ok = !p.key.empty();
  }
  return p;
}
}  // namespace

void DisplayObject::load_def(const Json& list) {
  if (!list.is_array()) return;
  int position = 0;
  for (const Json& rec : list) {
    // Counts skipped records too, so log messages and default item keys match the place in the
    // list, starting at 1.
    ++position;
    if (!rec.is_object()) {
      platform::log::debug("object", "load_def: record " + std::to_string(position) + " is not a record");
      continue;
    }
    Placed layer, group;
    auto bad_position = [&](const char* what) {
      platform::log::debug("object", "load_def: record " + std::to_string(position) + ": the " + what +
                                         " position is not a number; 0 is used");
    };
    if (rec.contains("layer") && !rec["layer"].is_null()) {
      layer = placed(rec["layer"]);
      if (layer.bad_position) bad_position("layer");
      if (!layer.ok) platform::log::debug("object", "load_def: record " + std::to_string(position) + " names no usable layer");
      else if (layers && !layers->count(layer.key)) {
        // Only the record that creates a layer positions it; later records with the same key leave
        // it where it is. Groups follow the same rule.
        if (auto l = add_layer(layer.key)) l->x = layer.x, l->y = layer.y;
      }
    }
    if (rec.contains("group") && !rec["group"].is_null()) {
      group = placed(rec["group"]);
      if (group.bad_position) bad_position("group");
      if (!group.ok) platform::log::debug("object", "load_def: record " + std::to_string(position) + " names no usable group");
      else if (groups && !groups->count(group.key)) {
        // The group goes under the layer named in the same record, so the layer has to be handled
        // first.
        auto g = add_group(group.key, layer.ok ? std::optional<std::string>(layer.key) : std::nullopt);
        if (g) g->x = group.x, g->y = group.y;
      }
    }
    // A record without a source has done its work by now, having at most made its layer or group.
    if (!object_def::has_source(rec)) continue;
    Node* parent = this;
    // The group is preferred as parent, then the layer, then this object, which also serves when a
    // registry is absent or lacks the key.
    if (group.ok && groups && groups->count(group.key)) parent = (*groups)[group.key].get();
    else if (layer.ok && layers && layers->count(layer.key)) parent = (*layers)[layer.key].get();
    NodePtr node = object_def::add_image(rec, parent).first;
    if (!node) continue;
    // The third record without an idx gets the key "item_3".
    std::string key = "item_" + std::to_string(position);
    if (rec.contains("idx") && !rec["idx"].is_null())
      key = rec["idx"].is_string() ? rec["idx"].get<std::string>() : rec["idx"].dump();
    // Without an items registry the node is still on screen, held by its parent, but cannot be
    // found by key.
    if (!items) continue;
    if (items->count(key))
      // The earlier node stays on screen; its timers are no longer ours to
      // cancel, which the weak callbacks make harmless.
      display_host::debug("object", "WARNING - item key already in use, replaced: " + key);
    (*items)[key] = node;
  }
}

// Wraps the node registered under the key in a snapshot that carries the outline effect, and
// returns the snapshot. Null means that the node is missing, has no parent or is already wrapped,
// or that dont_make_snapshot was set, in which case the effect may still have been applied to the
// node itself.
NodePtr DisplayObject::add_shadow_shader(const std::string& key, const std::string& registry_name,
                                         const ShadowOptions& o) {
  if (key.empty() || registry_name.empty()) return nullptr;
  auto* reg = registry(registry_name);
  if (!reg) {
    platform::log::debug("object", "add_shadow_shader: no registry named " + registry_name);
    return nullptr;
  }
  auto it = reg->find(key);
  if (it == reg->end() || !it->second) return nullptr;
  NodePtr node = it->second;
  Node* parent = node->parent();
  if (!parent) return nullptr;
  auto& slots = node_slots::of(*node);
  // The slot is a weak reference, so a node can be wrapped again once its earlier snapshot is
  // gone.
  if (!slots.shadow_snapshot.expired()) return nullptr;

  auto set_inputs = [&](Node& target, float w, float h) {
    target.set_effect("filter.custom.outline");
    target.set_effect_input("outline", {static_cast<float>(o.outline_size), 0, 0, 0});
    target.set_effect_input("shadow", {static_cast<float>(o.shadow_size), static_cast<float>(o.shadow_offset), 0, 0});
    target.set_effect_input("size", {w, h, 0, 0});
    target.set_effect_input("params", {static_cast<float>(o.ignore_holes), 0, 0, 0});
  };
  if (o.dont_make_snapshot) {
    if (dynamic_cast<Quad*>(node.get()) || dynamic_cast<Circle*>(node.get()))
      set_inputs(*node, node->width(), node->height());
    return nullptr;
  }
  Bounds cb = node->content_bounds();
  // The larger of the node's own size and its content bounds is used, so a node scaled up on
  // screen still gets enough room.
  double w = std::max<double>(node->width(), cb.width());
  double h = std::max<double>(node->height(), cb.height());
  // Shadow and outline need room on both sides: width 100, shadow 10 and outline 2 give 124 with
  // no extra offset. The height also grows by twice the absolute shadow offset, so a negative
  // offset widens the margin too.
  double W = w + 2 * o.shadow_size + 2 * o.outline_size + o.width_offset;
  double H = h + 2 * o.shadow_size + 2 * o.outline_size + o.height_offset + 2 * std::fabs(o.shadow_offset);
  auto snap = std::make_shared<Snapshot>(static_cast<float>(W), static_cast<float>(H));
  set_inputs(*snap, static_cast<float>(W), static_cast<float>(H));
  if (shadow_snapshots) (*shadow_snapshots)[key] = snap;
  slots.shadow_snapshot = snap;
  // The index is read before the node moves, so that the snapshot can take its place among its
  // siblings.
  int index = node->index_in_parent();
  if (index >= 0) parent->insert(static_cast<std::size_t>(index), snap);
  else parent->insert(snap);
  snap->group->insert(node);
  // The snapshot takes over the position and the node goes to its origin; keeping both would shift
  // the picture twice. From here on, moving the whole means moving the snapshot.
  snap->x = node->x;
  snap->y = node->y;
  node->x = 0;
  node->y = 0;
  snap->invalidate();

  // The listeners hold the object weakly, so the event bus does not keep it alive.
  // shared_from_this() requires that a shared pointer already owns the object.
  std::weak_ptr<DisplayObject> weak = std::static_pointer_cast<DisplayObject>(shared_from_this());
  // One listener serves all of the object's snapshots, and the flag keeps later calls from adding
  // another.
  if (display_host::text("targetPlatform") != "itunes" && !system_listener_added) {
    system_listener_added = true;
    resume_listener_ = platform::input::bus().add("system", [weak](const Json& e) {
      auto self = weak.lock();
      if (!self || !self->shadow_snapshots || object_def::str(e, "type") != "applicationResume") return false;
      for (auto& [k, s] : *self->shadow_snapshots)
        if (auto* sn = dynamic_cast<Snapshot*>(s.get())) sn->invalidate();
      return false;
    });
  }
  // Only snapshots registered here are redrawn on each frame; the others wait for a resume or an
  // explicit invalidate().
  if (o.update_on_enterFrame) {
    if (enterFrame_shadow_snapshots) (*enterFrame_shadow_snapshots)[key] = snap;
    if (!enterFrame_listener_added) {
      enterFrame_listener_added = true;
      frame_listener_ = platform::input::bus().add("enterFrame", [weak](const Json&) {
        auto self = weak.lock();
        if (!self || !self->enterFrame_shadow_snapshots) return false;
        for (auto& [k, s] : *self->enterFrame_shadow_snapshots)
          if (auto* sn = dynamic_cast<Snapshot*>(s.get())) sn->invalidate();
        return false;
      });
    }
  }
  return snap;
}

// Loads the picture afresh on each call and replaces the registry entry for that file. A missing
// file gives null and leaves any earlier entry in place, unlike image nodes, which get a
// placeholder.
TexturePtr DisplayObject::load_texture(const std::string& file) {
  if (!textures) textures.emplace();
  if (file.empty() || !texture_file_exists(file)) {
    platform::log::debug("object", "load_texture: cannot load " + file);
    return nullptr;
  }
  auto t = platform::display::load_texture(file);
  (*textures)[file] = t;
  return t;
}

TexturePtr DisplayObject::get_texture(const std::string& file) {
  if (!textures) textures.emplace();
  auto it = textures->find(file);
  // An entry that is null or whose texture has an empty file name does not count as loaded, and
  // the picture is loaded again.
  if (it != textures->end() && it->second && !it->second->file.empty()) return it->second;
  return load_texture(file);
}

}  // namespace lib_object
