/*
 * Builds skeleton data and clips from JSON records, checking them as it goes. Small typed getters
 * and shape checks throw on bad input, the section readers resolve names to indices in the lists
 * filled so far, and the public methods catch the exception, log it and return null. Bones
 * therefore come before the sections that name them, and clips come last because they refer to
 * bones, slots, IK constraints, skins and events. Lengths and positions are multiplied by the
 * reading scale here, once, so later users work in scaled units; angles, scale factors and texture
 * coordinates are left as they are.
 */
#include "platform/skeleton/reader.hpp"

#include <algorithm>
#include <stdexcept>

#include "platform/log/log.hpp"
#include "platform/skeleton/module.hpp"

namespace platform::skeleton {

using nlohmann::json;

namespace {

// Internal only: every public entry point catches it and reports a line.
struct ReadError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// A missing key and an explicit null both give the default; a value of another type throws instead
// of being converted, so a typing slip in the data is reported with its key.
float num(const json& j, const char* key, float def) {
  auto it = j.find(key);
  if (it == j.end() || it->is_null()) return def;
  if (!it->is_number()) throw ReadError(std::string("'") + key + "' is not a number");
  return it->get<float>();
}

bool flag(const json& j, const char* key, bool def) {
  auto it = j.find(key);
  if (it == j.end() || it->is_null()) return def;
  if (it->is_boolean()) return it->get<bool>();
  // Numbers count as flags too: 0 is false, anything else true.
  if (it->is_number()) return it->get<double>() != 0;
  throw ReadError(std::string("'") + key + "' is not a flag");
}

std::string str(const json& j, const char* key, const std::string& def = "") {
  auto it = j.find(key);
  if (it == j.end() || it->is_null()) return def;
  if (!it->is_string()) throw ReadError(std::string("'") + key + "' is not text");
  return it->get<std::string>();
}

const json& need_object(const json& j, const std::string& what) {
  if (!j.is_object()) throw ReadError(what + " is not a record");
  return j;
}

const json& need_array(const json& j, const std::string& what) {
  if (!j.is_array()) throw ReadError(what + " is not a list");
  return j;
}

int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Takes rrggbb or rrggbbaa in either letter case. "ff8000" gives 1, 128/255 (about 0.502) and 0,
// and alpha keeps its preset 1 because the loop runs three times only.
Color parse_color(const std::string& s) {
  if (s.size() != 8 && s.size() != 6) throw ReadError("bad colour '" + s + "'");
  float ch[4] = {1, 1, 1, 1};
  for (std::size_t i = 0; i < s.size() / 2; ++i) {
    int hi = hex_digit(s[2 * i]), lo = hex_digit(s[2 * i + 1]);
    if (hi < 0 || lo < 0) throw ReadError("bad colour '" + s + "'");
    ch[i] = static_cast<float>(hi * 16 + lo) / 255.0f;
  }
  return {ch[0], ch[1], ch[2], ch[3]};
}

// A key without a curve changes linearly to the next one. Text selects a named type, and a list of
// four numbers gives the two control points as x1, y1, x2, y2. `where` names the timeline in
// messages.
Curve read_curve(const json& key, const std::string& where) {
  auto it = key.find("curve");
  if (it == key.end() || it->is_null()) return {};
  if (it->is_string()) {
    if (*it == "stepped") return Curve{Curve::Type::Stepped};
    if (*it == "linear") return {};
    throw ReadError(where + ": unknown curve '" + it->get<std::string>() + "'");
  }
  if (!it->is_array() || it->size() != 4) throw ReadError(where + ": a curve needs four numbers");
  float v[4];
  for (int i = 0; i < 4; ++i) {
    if (!(*it)[i].is_number()) throw ReadError(where + ": a curve needs four numbers");
    v[i] = (*it)[i].get<float>();
  }
  // x must stay in 0..1 for the curve to be a function of time; y may
  // overshoot.
  for (int i : {0, 2}) {
    if (v[i] < 0 || v[i] > 1) {
      log::debug("skeleton", "WARNING: " + where + ": curve x " + std::to_string(v[i]) + " clamped to 0..1");
      v[i] = std::clamp(v[i], 0.0f, 1.0f);
    }
  }
  return Curve::bezier(v[0], v[1], v[2], v[3]);
}

// Callers pass 1 as the scale for values that are not lengths, such as texture coordinates and
// triangle indices.
std::vector<float> read_floats(const json& j, const std::string& what, float scale) {
  need_array(j, what);
  std::vector<float> out;
  out.reserve(j.size());
  for (const auto& v : j) {
    if (!v.is_number()) throw ReadError(what + " holds a value that is not a number");
    out.push_back(v.get<float>() * scale);
  }
  return out;
}

// Returns null for a type it does not know, which the caller takes as "leave this entry out",
// while malformed data throws and ends the whole read. The skin key is needed as the last fallback
// for the image name.
AttachmentPtr read_attachment(const json& j, const std::string& key, float scale, const std::string& where) {
  need_object(j, where);
  auto a = std::make_shared<Attachment>();
  std::string type = str(j, "type", "region");
  if (type == "region") a->type = AttachmentType::Region;
  else if (type == "boundingbox") a->type = AttachmentType::BoundingBox;
  else if (type == "mesh") a->type = AttachmentType::Mesh;
  else {
    log::debug("skeleton", "WARNING: " + where + ": attachment type '" + type + "' is not supported; skipped");
    return nullptr;
  }
  // The inner call is evaluated first, so "path" must be text or absent even when "name" is given.
  a->name = str(j, "name", str(j, "path", key));
  a->x = num(j, "x", 0) * scale;
  a->y = num(j, "y", 0) * scale;
  a->rotation = num(j, "rotation", 0);
  a->scaleX = num(j, "scaleX", 1);
  a->scaleY = num(j, "scaleY", 1);
  a->width = num(j, "width", 0) * scale;
  a->height = num(j, "height", 0) * scale;
  if (j.contains("color")) a->color = parse_color(str(j, "color"));
  if (a->type != AttachmentType::Region) {
    // The presence test has to come first: indexing a constant record with a key it lacks is
    // undefined in the JSON library.
    if (!j.contains("vertices")) throw ReadError(where + ": vertices missing");
    a->vertices = read_floats(j["vertices"], where + " vertices", scale);
    if (a->vertices.size() % 2) throw ReadError(where + ": odd number of vertex values");
  }
  if (a->type == AttachmentType::Mesh) {
    if (j.contains("uvs")) a->uvs = read_floats(j["uvs"], where + " uvs", 1);
    if (j.contains("triangles")) {
      for (float t : read_floats(j["triangles"], where + " triangles", 1)) a->triangles.push_back(static_cast<int>(t));
    }
    // Two values make one vertex, so 8 values give 4 vertices and valid triangle indices 0 to 3.
    // Checking this here lets code that draws the mesh index its vertices without testing again.
    int n = static_cast<int>(a->vertices.size() / 2);
    if (a->uvs.size() != a->vertices.size()) throw ReadError(where + ": uvs do not match the vertices");
    for (int t : a->triangles)
      if (t < 0 || t >= n) throw ReadError(where + ": triangle index out of range");
  }
  return a;
}

// The keys of one timeline, checked to be a list of records.
const json& keys_of(const json& j, const std::string& where) {
  need_array(j, where);
  // The whole list is checked before a timeline is built from it, so the loops over keys can look
  // up fields without testing each key's shape.
  for (const auto& k : j) need_object(k, where + " key");
  return j;
}

// Reads one clip into a list of timelines and a separate event track. The group methods append to
// the same two members and `read` moves them out at the end, so an instance serves for one clip.
// `data_` is used for lookups only; adding the finished clip to it is left to the caller.
class ClipReader {
 public:
  ClipReader(SkeletonData& data, float scale, std::string name) : data_(data), scale_(scale), name_(std::move(name)) {}

  AnimationPtr read(const json& clip) {
    need_object(clip, "clip '" + name_ + "'");
    // JSON objects iterate in key order, not file order, so timelines are appended with "bones"
    // first and "slots" last. An unknown group refuses the clip rather than being ignored.
    for (const auto& [group, value] : clip.items()) {
      if (group == "bones") bones(value);
      else if (group == "slots") slots(value);
      else if (group == "ik") ik(value);
      else if (group == "ffd") ffd(value);
      else if (group == "drawOrder" || group == "draworder") draw_order(value);
      else if (group == "events") events(value);
      else throw ReadError("unknown group '" + group + "'");
    }
    // Nothing is handed out before this point, so a throw in a group method discards the timelines
    // gathered so far.
    return std::make_shared<Animation>(name_, std::move(timelines_), std::move(events_));
  }

 private:
  SkeletonData& data_;
  float scale_;
  std::string name_;
  std::vector<std::unique_ptr<Timeline>> timelines_;
  EventTimeline events_;

  void bones(const json& j) {
    need_object(j, "bones");
    for (const auto& [bone_name, lines] : j.items()) {
      int bone = data_.findBone(bone_name);
      if (bone < 0) throw ReadError("bone not found: " + bone_name);
      need_object(lines, "bone " + bone_name);
      for (const auto& [type, keys] : lines.items()) {
        std::string where = bone_name + "." + type;
        keys_of(keys, where);
        if (type == "rotate") {
          auto t = std::make_unique<RotateTimeline>();
          t->bone = bone;
          for (const auto& k : keys) {
            // Each key adds one entry to every list, which keeps time, value and curve at the same
            // index; a push left out of one list would pair keys with the wrong values.
            t->times.push_back(num(k, "time", 0));
            t->angles.push_back(num(k, "angle", 0));
            t->curves.push_back(read_curve(k, where));
          }
          timelines_.push_back(std::move(t));
        } else if (type == "translate" || type == "scale") {
          auto t = std::make_unique<VectorTimeline>();
          t->bone = bone;
          bool tr = type == "translate";
          t->kind = tr ? VectorTimeline::Kind::Translate : VectorTimeline::Kind::Scale;
          // Translations are lengths and take the reading scale; scale keys are plain factors and
          // must not. With a reading scale of 0.5, a translation of 10 becomes 5 while a scale of
          // 2 stays 2.
          float s = tr ? scale_ : 1;
          for (const auto& k : keys) {
            t->times.push_back(num(k, "time", 0));
            t->xs.push_back(num(k, "x", 0) * s);
            t->ys.push_back(num(k, "y", 0) * s);
            t->curves.push_back(read_curve(k, where));
          }
          timelines_.push_back(std::move(t));
        } else if (type == "flipX" || type == "flipY") {
          auto t = std::make_unique<FlipTimeline>();
          t->bone = bone;
          t->x_axis = type == "flipX";
          for (const auto& k : keys) {
            t->times.push_back(num(k, "time", 0));
            // The value's key follows the axis: "x" in a flipX timeline, "y" in a flipY one.
            t->flips.push_back(flag(k, t->x_axis ? "x" : "y", false));
          }
          timelines_.push_back(std::move(t));
        } else {
          throw ReadError("unknown timeline type '" + type + "' on bone " + bone_name);
        }
      }
    }
  }

  void slots(const json& j) {
    need_object(j, "slots");
    for (const auto& [slot_name, lines] : j.items()) {
      int slot = data_.findSlot(slot_name);
      if (slot < 0) throw ReadError("slot not found: " + slot_name);
      need_object(lines, "slot " + slot_name);
      for (const auto& [type, keys] : lines.items()) {
        std::string where = slot_name + "." + type;
        keys_of(keys, where);
        if (type == "color") {
          auto t = std::make_unique<ColorTimeline>();
          t->slot = slot;
          for (const auto& k : keys) {
            t->times.push_back(num(k, "time", 0));
            // A colour key without a colour means opaque white.
            t->colors.push_back(parse_color(str(k, "color", "ffffffff")));
            t->curves.push_back(read_curve(k, where));
          }
          timelines_.push_back(std::move(t));
        } else if (type == "attachment") {
          auto t = std::make_unique<AttachmentTimeline>();
          t->slot = slot;
          for (const auto& k : keys) {
            t->times.push_back(num(k, "time", 0));
            auto it = k.find("name");
            // A null or missing name is kept apart from text, because nullopt is what empties the
            // slot. Going straight to `str` would turn both into ordinary text and lose that
            // meaning.
            if (it == k.end() || it->is_null()) t->names.emplace_back(std::nullopt);
            else t->names.emplace_back(str(k, "name"));
          }
          timelines_.push_back(std::move(t));
        } else {
          throw ReadError("unknown timeline type '" + type + "' on slot " + slot_name);
        }
      }
    }
  }

  void ik(const json& j) {
    need_object(j, "ik");
    for (const auto& [ik_name, keys] : j.items()) {
      int ik = data_.findIk(ik_name);
      if (ik < 0) throw ReadError("ik constraint not found: " + ik_name);
      keys_of(keys, "ik " + ik_name);
      auto t = std::make_unique<IkTimeline>();
      t->ik = ik;
      for (const auto& k : keys) {
        t->times.push_back(num(k, "time", 0));
        // Omitted fields mean full mix and a positive bend, the same defaults as in the
        // constraint's own declaration.
        t->mixes.push_back(num(k, "mix", 1));
        t->bends.push_back(flag(k, "bendPositive", true));
        t->curves.push_back(read_curve(k, "ik " + ik_name));
      }
      timelines_.push_back(std::move(t));
    }
  }

  // Nests skin, slot, attachment, then keys. The attachment is found by its skin key, not its
  // image name, and the timeline shares ownership of it. A mesh that is not in the named skin
  // refuses the clip.
  void ffd(const json& j) {
    need_object(j, "ffd");
    for (const auto& [skin_name, slots] : j.items()) {
      SkinPtr skin = data_.findSkin(skin_name);
      if (!skin) throw ReadError("skin not found: " + skin_name);
      need_object(slots, "ffd " + skin_name);
      for (const auto& [slot_name, atts] : slots.items()) {
        int slot = data_.findSlot(slot_name);
        if (slot < 0) throw ReadError("slot not found: " + slot_name);
        need_object(atts, "ffd " + slot_name);
        for (const auto& [att_name, keys] : atts.items()) {
          AttachmentPtr att = skin->getAttachment(slot, att_name);
          if (!att || att->type != AttachmentType::Mesh) throw ReadError("mesh attachment not found: " + att_name);
          std::string where = "ffd " + slot_name + "." + att_name;
          keys_of(keys, where);
          auto t = std::make_unique<FfdTimeline>();
          t->slot = slot;
          t->attachment = att;
          for (const auto& k : keys) {
            t->times.push_back(num(k, "time", 0));
            // A key may store just the run of values that differ from the setup shape, starting at
            // "offset"; the rest stay 0. For a mesh of 4 vertices (8 values), offset 2 with 4
            // values fills indices 2 to 5. A key without "vertices" is all zeros, which is the
            // setup shape itself.
            std::vector<float> off(att->vertices.size(), 0.0f);
            if (k.contains("vertices")) {
              auto v = read_floats(k["vertices"], where + " vertices", scale_);
              int start = static_cast<int>(num(k, "offset", 0));
              // Must precede the copy, which does no bounds check: with 8 values, offset 6 and 4
              // new ones would end at 10 and is refused.
              if (start < 0 || start + v.size() > off.size()) throw ReadError(where + ": vertices out of range");
              std::copy(v.begin(), v.end(), off.begin() + start);
            }
            t->offsets.push_back(std::move(off));
            t->curves.push_back(read_curve(k, where));
          }
          timelines_.push_back(std::move(t));
        }
      }
    }
  }

  void draw_order(const json& keys) {
    keys_of(keys, "drawOrder");
    auto t = std::make_unique<DrawOrderTimeline>();
    const int n = static_cast<int>(data_.slots.size());
    for (const auto& k : keys) {
      t->times.push_back(num(k, "time", 0));
      auto it = k.find("offsets");
      if (it == k.end() || it->is_null()) {
        // Pushed even though there is nothing to reorder, so `orders` stays as long as `times`.
        t->orders.emplace_back(std::nullopt);
        continue;
      }
      need_array(*it, "drawOrder offsets");
      // Moved slots take their new places first; the others fill the gaps
      // in setup order.
      std::vector<int> order(n, -1);
      std::vector<bool> moved(n, false);
      for (const auto& o : *it) {
        need_object(o, "drawOrder offset");
        std::string slot_name = str(o, "slot");
        int slot = data_.findSlot(slot_name);
        if (slot < 0) throw ReadError("draw-order slot not found: " + slot_name);
        // The offset counts places from the slot's setup position, so slot 3 with offset -2 goes
        // to place 1.
        int to = slot + static_cast<int>(num(o, "offset", 0));
        // Refuses a place outside the list, a place already taken and a slot moved twice. Together
        // these keep the result a permutation of all slots, which the gap filling below relies on.
        if (to < 0 || to >= n || order[to] >= 0 || moved[slot])
          throw ReadError("draw-order offset of " + slot_name + " does not fit");
        order[to] = slot;
        moved[slot] = true;
      }
      // With 4 slots and slot 0 moved by 2, `order` starts as -1, -1, 0, -1. Slots 1, 2 and 3 then
      // take places 0, 1 and 3, giving 1, 2, 0, 3. There are as many gaps as unmoved slots, so
      // `next` stops at a free place before it can run past the end.
      int next = 0;
      for (int s = 0; s < n; ++s) {
        if (moved[s]) continue;
        while (order[next] >= 0) ++next;
        order[next] = s;
      }
      t->orders.emplace_back(std::move(order));
    }
    timelines_.push_back(std::move(t));
  }

  void events(const json& keys) {
    keys_of(keys, "events");
    for (const auto& k : keys) {
      std::string name = str(k, "name");
      const EventData* ed = data_.findEvent(name);
      if (!ed) throw ReadError("event not declared: " + name);
      Event e;
      // Points into the data's event list, so that list must be complete before clips are read and
      // must not be reallocated while they are in use.
      e.data = ed;
      e.time = num(k, "time", 0);
      // Fields the key omits take the values from the event's declaration, so a key needs to hold
      // only what differs.
      e.intValue = static_cast<int>(num(k, "int", static_cast<float>(ed->intValue)));
      e.floatValue = num(k, "float", ed->floatValue);
      e.stringValue = str(k, "string", ed->stringValue);
      events_.events.push_back(std::move(e));
    }
    // Keeps the ascending order that the event track requires of its list. The stable sort leaves
    // events at the same time in the order they were written.
    std::stable_sort(events_.events.begin(), events_.events.end(),
                     [](const Event& a, const Event& b) { return a.time < b.time; });
  }
};

// Appends bones in file order, and a bone's position in that list is the index used everywhere
// else.
void read_bones(SkeletonData& d, const json& bones, float scale) {
  need_array(bones, "bones");
  for (const auto& b : bones) {
    need_object(b, "bone");
    BoneData bd;
    bd.name = str(b, "name");
    if (bd.name.empty()) throw ReadError("a bone has no name");
    if (d.findBone(bd.name) >= 0) throw ReadError("bone declared twice: " + bd.name);
    std::string parent = str(b, "parent");
    if (!parent.empty()) {
      // Looks only among bones already appended, so a parent must be listed before its children
      // and its index is lower than theirs. This also rules out cycles and a bone that is its own
      // parent. A bone without a parent keeps -1 and is a root.
      bd.parent = d.findBone(parent);
      if (bd.parent < 0) throw ReadError("parent bone not found: " + parent);
    }
    bd.length = num(b, "length", 0) * scale;
    bd.x = num(b, "x", 0) * scale;
    bd.y = num(b, "y", 0) * scale;
    bd.rotation = num(b, "rotation", 0);
    bd.scaleX = num(b, "scaleX", 1);
    bd.scaleY = num(b, "scaleY", 1);
    bd.flipX = flag(b, "flipX", false);
    bd.flipY = flag(b, "flipY", false);
    bd.inheritScale = flag(b, "inheritScale", true);
    bd.inheritRotation = flag(b, "inheritRotation", true);
    d.bones.push_back(std::move(bd));
  }
}

void read_ik(SkeletonData& d, const json& list) {
  need_array(list, "ik");
  for (const auto& c : list) {
    need_object(c, "ik constraint");
    IkData ik;
    ik.name = str(c, "name");
    if (c.contains("bones")) {
      need_array(c["bones"], "ik bones");
      for (const auto& b : c["bones"]) {
        if (!b.is_string()) throw ReadError("ik bones must be names");
        int i = d.findBone(b.get<std::string>());
        if (i < 0) throw ReadError("ik bone not found: " + b.get<std::string>());
        ik.bones.push_back(i);
      }
    }
    // Missing "bones" arrives here as an empty list and is refused with the same message.
    if (ik.bones.empty() || ik.bones.size() > 2) throw ReadError("ik " + ik.name + " needs one or two bones");
    // Checks direct parentage, so a grandchild is refused as well. The test relies on the first
    // bone being listed first.
    if (ik.bones.size() == 2 && d.bones[ik.bones[1]].parent != ik.bones[0])
      throw ReadError("ik " + ik.name + ": the second bone must be a child of the first");
    ik.target = d.findBone(str(c, "target"));
    if (ik.target < 0) throw ReadError("ik target not found: " + str(c, "target"));
    ik.mix = num(c, "mix", 1);
    ik.bendPositive = flag(c, "bendPositive", true);
    d.ik.push_back(std::move(ik));
  }
}

// List position becomes the slot index, and that order is also the setup draw order which
// draw-order keys are measured against.
void read_slots(SkeletonData& d, const json& list) {
  need_array(list, "slots");
  for (const auto& s : list) {
    need_object(s, "slot");
    SlotData sd;
    sd.name = str(s, "name");
    if (sd.name.empty()) throw ReadError("a slot has no name");
    std::string bone = str(s, "bone");
    sd.bone = d.findBone(bone);
    if (sd.bone < 0) throw ReadError("slot bone not found: " + bone);
    if (s.contains("color")) sd.color = parse_color(str(s, "color"));
    sd.attachment = str(s, "attachment");
    // Two spellings are accepted: a true "additive" flag or a "blend" of "additive". Any other
    // blend text leaves the slot as the flag says.
    sd.additive = flag(s, "additive", false) || str(s, "blend") == "additive";
    d.slots.push_back(std::move(sd));
  }
}

// Skins are appended in name order, since JSON objects iterate by key. Slots must already be read,
// because entries are stored by slot index.
void read_skins(SkeletonData& d, const json& skins, float scale) {
  need_object(skins, "skins");
  for (const auto& [skin_name, slots] : skins.items()) {
    auto skin = std::make_shared<Skin>(skin_name);
    need_object(slots, "skin " + skin_name);
    for (const auto& [slot_name, atts] : slots.items()) {
      int slot = d.findSlot(slot_name);
      if (slot < 0) throw ReadError("skin " + skin_name + ": slot not found: " + slot_name);
      need_object(atts, "skin " + skin_name + "." + slot_name);
      for (const auto& [key, a] : atts.items()) {
        // A null result is an unsupported type that has been logged; leaving it out keeps null
        // pointers out of the skin.
        if (auto att = read_attachment(a, key, scale, skin_name + "." + slot_name + "." + key))
          skin->addAttachment(slot, key, std::move(att));
      }
    }
    d.skins.push_back(skin);
    // The default skin stays in the list too, so finding it by name and using `defaultSkin` give
    // the same object.
    if (skin_name == "default") d.defaultSkin = skin;
  }
}

void read_events(SkeletonData& d, const json& events) {
  need_object(events, "events");
  for (const auto& [name, e] : events.items()) {
    EventData ed;
    ed.name = name;
    // Null is a valid declaration: the event exists and keeps its zero defaults.
    if (!e.is_null()) {
      need_object(e, "event " + name);
      ed.intValue = static_cast<int>(num(e, "int", 0));
      ed.floatValue = num(e, "float", 0);
      ed.stringValue = str(e, "string");
    }
    d.events.push_back(std::move(ed));
  }
}

}  // namespace

// Reads all or nothing: one bad section or clip gives null, while unsupported attachment types and
// out-of-range curve x values are only logged. It reports through the log and leaves `error`
// alone.
SkeletonDataPtr SkeletonJson::readSkeletonData(const json& root, std::string_view name) {
  try {
    need_object(root, "skeleton data");
    auto d = std::make_shared<SkeletonData>();
    d->name = name;
    if (root.contains("skeleton") && root["skeleton"].is_object()) {
      d->width = num(root["skeleton"], "width", 0) * scale;
      d->height = num(root["skeleton"], "height", 0) * scale;
    }
    // This order is required. IK constraints and slots look up bones, skins look up slots, and
    // clips look up all of these as well as events, so moving a section ahead of what it names
    // makes its lookups fail.
    if (root.contains("bones")) read_bones(*d, root["bones"], scale);
    if (root.contains("ik")) read_ik(*d, root["ik"]);
    if (root.contains("slots")) read_slots(*d, root["slots"]);
    if (root.contains("skins")) read_skins(*d, root["skins"], scale);
    if (root.contains("events")) read_events(*d, root["events"]);
    if (root.contains("animations")) {
      need_object(root["animations"], "animations");
      for (const auto& [clip_name, clip] : root["animations"].items()) {
        // A new reader for each clip, as its lists are moved into the finished one.
        ClipReader r(*d, scale, clip_name);
        d->animations.push_back(r.read(clip));
      }
    }
    return d;
  } catch (const std::exception& e) {
    log::debug("skeleton", "ERROR: cannot read skeleton data " + std::string(name) + ": " + e.what());
    return nullptr;
  }
}

SkeletonDataPtr SkeletonJson::readSkeletonDataText(std::string_view text, std::string_view name) {
  // The last argument turns exceptions off, so bad text comes back as a discarded value to be
  // tested.
  auto j = json::parse(text, nullptr, false);
  if (j.is_discarded()) {
    log::debug("skeleton", "ERROR: skeleton data " + std::string(name) + " is not valid JSON");
    return nullptr;
  }
  return readSkeletonData(j, name);
}

// The record comes from the shared module cache, but each call builds new skeleton data from it.
// The module name also becomes the data's name.
SkeletonDataPtr SkeletonJson::readSkeletonDataModule(std::string_view module) {
  auto rec = load_module(module);
  if (!rec) return nullptr;
  return readSkeletonData(*rec, module);
}

// Adds a clip to data that is already in use. The clip is appended only after it has read
// completely, so a refusal leaves `data` unchanged and the reason in `error`. Names are not
// compared with existing clips, and a lookup by name returns the earlier one.
AnimationPtr SkeletonJson::readAnimation(SkeletonData& data, const json& clip, std::string_view name) {
  // Cleared first so that, after a success, no message from an earlier call remains.
  error.clear();
  try {
    ClipReader r(data, scale, std::string(name));
    auto a = r.read(clip);
    data.animations.push_back(a);
    return a;
  } catch (const std::exception& e) {
    error = e.what();
    log::debug("skeleton", "ERROR: clip " + std::string(name) + " refused: " + e.what());
    return nullptr;
  }
}

AnimationPtr SkeletonJson::readAnimationModule(SkeletonData& data, std::string_view module, std::string_view name) {
  auto rec = load_module(module);
  if (!rec) {
    // Set here because this return comes before `readAnimation`, which otherwise clears and fills
    // `error`. The log holds the more exact cause from the module loader.
    error = "module '" + std::string(module) + "' not found";
    return nullptr;
  }
  return readAnimation(data, *rec, name);
}

}  // namespace platform::skeleton
