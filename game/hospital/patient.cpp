// The close-up patient: the skeleton-animated pet dressed with the
// treatment's skins and symptoms, its clip tables and the rules that follow
// a finished clip, and the pieces of the bed rooms.
#include <algorithm>

#include "game/character/lib_character.hpp"
#include "game/core/settings.hpp"
#include "game/hospital/treatment.hpp"
#include "game/state/lib_stats.hpp"
#include "platform/display/shapes.hpp"
#include "platform/display/texture.hpp"

namespace hospital {

namespace display = platform::display;

namespace {

// Names are appended to this folder directly, so the trailing slash has to stay.
const std::string kSpine = "images/spa/dentist_spine/";

// Both ends are included: range("win", 1, 4) gives win1, win2, win3 and win4. It gives an empty
// list when from is above to.
std::vector<std::string> range(const std::string& stem, int from, int to) {
  std::vector<std::string> out;
  for (int i = from; i <= to; ++i) out.push_back(stem + std::to_string(i));
  return out;
}

// A colour id of the player's pet within 1..max; anything else is named and taken as 1.
int colour_id(Patient& p, const char* key, int max) {
  // A missing value falls back to 1 without a log line, while a present but unusable one is logged
  // first. With max 10, a stored 10.9 passes the test and is cut to 10, while 0.5 and 11 are
  // refused.
  Json v = lib_stats::get_character_data(key, true);
  if (v.is_null()) return 1;
  // A number stored with a fraction (2.0) is read as the skin list reads it: cut to its whole part.
  if (v.is_number() && v.get<double>() >= 1 && v.get<double>() < max + 1) return v.get<int>();
  p.scene->debug(std::string("WARNING: ") + key + " " + v.dump() + " is not in the table; using 1");
  return 1;
}

}  // namespace

// --- Clip tables ------------------------------------------------------------

AnimTable eye_anims() {
  // Keys are the group names passed to set_animation, and values are the clips it draws from. Clip
  // strings must match the skeleton's animation names exactly, or set_animation logs a warning and
  // plays nothing.
  AnimTable t = {{"idle", range("doc_eye_idle", 1, 3)},
                 {"idle_random", range("doc_eye_random", 1, 5)},
                 {"idle_happy", {"idle", "idle2"}},
                 {"random_happy", range("random", 1, 5)},
                 {"win", range("win", 1, 4)},
                 {"no", {"doc_no"}},
                 {"doc_eyedrop_end", {"doc_eyedrop_end"}},
                 {"doc_eye_device", range("doc_eye_device", 1, 4)}};
  // Each of these clips forms a group of its own under the same name, so one string serves as both
  // group and clip.
  for (const char* g : {"doc_eye_treatment_start", "doc_eye_treatment", "doc_eye_treatment_end", "doc_eye_device_start",
                        "doc_eye_device_end1", "doc_eye_device_end2"})
    t[g] = {g};
  return t;
}

AnimTable fever_anims() {
  return {{"idle", {"doc_idle1"}},
          {"idle3", {"doc_idle3", "doc_idle4", "doc_idle5"}},
          {"idle_happy", {"idle"}},
          {"no", {"doc_no"}},
          {"doc_eyedrop_end", {"doc_eyedrop_end"}},
          {"doc_end", range("doc_end", 1, 3)},
          {"open_mouth_start", {"doc_open_mouth_start"}},
          {"open_mouth_wait", {"doc_open_mouth_wait"}},
          {"open_mouth_end", {"doc_open_mouth_close"}},
          {"eat", {"doc_eat"}},
          {"thermometer", {"doc_thermometer1", "doc_thermometer2"}},
          {"icepack", {"doc_icepeak"}}};
}

// The idle and machine groups hold the same two clips, so a clip name alone cannot tell them
// apart; in_group can test for either one.
AnimTable head_anims() {
  return {{"idle", {"doc_head_idle1", "doc_head_idle2"}},
          {"random", range("doc_head_random", 1, 4)},
          {"win", range("win", 1, 4)},
          {"machine", {"doc_head_idle1", "doc_head_idle2"}},
          {"rollon", range("doc_head_rollon", 1, 3)}};
}

AnimTable stomach_anims() {
  return {{"idle", {"doc_stomach_idle1", "doc_stomach_idle2"}},
          {"random", range("doc_stomach_random", 1, 3)},
          {"end_animation", range("doc_stomach_end", 1, 4)},
          {"open_mouth_start", {"doc_stomach_open_mouth_start"}},
          {"open_mouth_wait", {"doc_stomach_open_mouth_wait"}},
          {"open_mouth_end", {"doc_stomach_open_mouth_close"}},
          {"eat", {"doc_stomach_eat"}},
          {"ultrasound_start", {"doc_stomach_ultrasound_start"}},
          {"ultrasound", {"doc_stomach_ultrasound1", "doc_stomach_ultrasound2"}},
          {"ultrasound_end", {"doc_stomach_ultrasound_end"}}};
}

std::string eye_dirt_variant(const Json& c) {
  if (c.is_null()) return "1";
  // Mended: a stored colour that is no number draws pupils 1 (the skin list's fallback), so its dirt is the one that fits them.
  if (!c.is_number()) return "1";
  // The range test comes before the cast because converting a double too large for the integer
  // type is undefined. The fraction is dropped: 3.7 becomes 3 and gives "1", while 2 gives "2".
  const double d = c.get<double>();
  const long long v = d > 0 && d < 100 ? static_cast<long long>(d) : 0;
  return v == 1 || v == 3 || v == 4 || v == 5 || v == 7 || v == 9 || v == 11 ? "1" : "2";
}

// --- Patient ----------------------------------------------------------------

Patient::Patient(TreatmentScene& s, std::string w, AnimTable table) : scene(&s), word(std::move(w)), anims(std::move(table)) {
  // The downcast holds because the hook is attached to this very Patient.
  lib_object::extend_on_destroy(*this, [](DisplayObject& o) { static_cast<Patient&>(o).on_destroy_patient(); });
}

std::shared_ptr<Tray> Patient::menu() const { return scene ? scene->menu : nullptr; }

NodePtr Patient::layer(const std::string& key) {
  if (!layers) return nullptr;
  auto it = layers->find(key);
  return it == layers->end() ? nullptr : it->second;
}

void Patient::on_destroy_patient() {
  if (character) character->start(false);
}

// Position, scale, word and layers are read here, so they must be set beforehand. On failure it
// returns false before the pet is entered in items or its clip events are hooked up.
bool Patient::load_character(spa_items::EyebagOptions options) {
  lib_object_spine::Params p;
  p.json_filename = kSpine + "skeleton_dentist";
  p.use_spine_table = true;
  p.images_dir = kSpine;
  p.spine_scale = char_scale;
  // The result is dropped on purpose: the call is made for its warning about a stored eye colour
  // outside the table.
  colour_id(*this, "eyes_color", 10);  // the close-up draws pupils 1..10
  const int fur = colour_id(*this, "color", 15);
  Json skins = Json::array();
  for (auto& s : lib_big_spine::get_character_skin(word)) skins.push_back(s);
  p.skin = skins;
  p.group = layer("character");
  p.x = char_x;
  p.y = char_y;
  // Creation waits for the explicit create() below, because the picture callback reads fur_list,
  // which is filled only after the object exists.
  p.autocreate = false;
  p.play_event_sounds = true;
  // The list is shared rather than copied: the callback captures it while still empty and must see
  // the names filled in later.
  auto fur_list = std::make_shared<std::vector<std::string>>();
  p.create_image = [fur_list, options](platform::skeleton::Skeleton& s, const platform::skeleton::Attachment& a) {
    auto img = display::new_image(nullptr, s.images_dir + a.name + ".png", a.width, a.height);
    if (effects_on()) spa_items::set_attachment_effect(img, a.name, s, *fur_list, options);
    return spa_items::hide_pupils_under_shut_eyes(img, a.name, s);
  };
  character = lib_big_spine::new_spine_object(p);
  *fur_list = spa_items::setup_effect_attachments(fur);
  if (!character || !character->create()) {
    scene->debug("ERROR: the close-up pet could not be built");
    return false;
  }
  character->set_skin(skins);
  character->init_eyes();
  character->debug_mode = settings::flag("debug_osd");
  (*items)["character"] = character;
  num_idles = 0;
  num_of_happy_idles = 0;
  // The pet belongs to the patient, so a strong pointer in its listener would form a cycle and
  // keep both alive. shared_from_this also requires that a shared_ptr already owns the patient,
  // which rules out calling this from the constructor.
  std::weak_ptr<Patient> weak = std::static_pointer_cast<Patient>(shared_from_this());
  character->on_spine_event = [weak](const Json& e) {
    auto s = weak.lock();
    // Only completed loops go through; an event without a loopCount reads as 0 and is ignored.
    if (!s || e.value("phase", "") != "onComplete" || e.value("loopCount", 0) <= 0) return;
    // on_complete receives a clip name, not a group name, and it can be empty if the track no
    // longer holds a clip.
    s->on_complete(s->current_clip(e.value("trackIndex", 0)));
  };
  return true;
}

// The circle is a child of the pet and follows it, so this must run after load_character; without
// a pet it does nothing. In the pet's own coordinates it spans x from -100 to 130 and y from -260
// to -30.
void Patient::add_head_circle(bool swallow) {
  if (!character) return;
  auto c = display::new_circle(character.get(), 15, -145, 115);
  c->fill = display::Paint::none();
  // Nothing is painted, so the circle has to be marked explicitly as able to receive touches.
  c->isHitTestable = true;
  c->name = "head_touch";
  if (swallow) c->add_touch_listener([](const TouchEvent&) { return true; });
  (*character->items)["head_touch"] = c;
}

std::string Patient::current_clip(int track) const {
  if (!character || !character->state) return "";
  auto e = character->state->getCurrent(track);
  return e && e->animation ? e->name() : "";
}

// A clip listed in several groups yields the first one the table's iteration reaches; an unlisted
// clip yields an empty string.
std::string Patient::group_of(const std::string& clip) const {
  for (auto& [g, clips] : anims)
    if (std::find(clips.begin(), clips.end(), clip) != clips.end()) return g;
  return "";
}

bool Patient::in_group(const std::string& clip, const std::string& group) const {
  auto it = anims.find(group);
  return it != anims.end() && std::find(it->second.begin(), it->second.end(), clip) != it->second.end();
}

void Patient::set_animation(const std::string& group, bool loop) {
  if (!character || !character->state) return;
  auto it = anims.find(group);
  if (it == anims.end() || it->second.empty()) {
    scene->debug("no clip group '" + group + "' in the " + word + " clips");
    return;
  }
  const auto& clips = it->second;
  const int n = static_cast<int>(clips.size());
  std::string clip;
  // The first lookup creates an empty entry, which matches no clip, so a group's first draw is
  // made from its whole list.
  const std::string& last = last_pick[group];
  if (no_repeat.count(group) && n > 1 && std::find(clips.begin(), clips.end(), last) != clips.end()) {
    // Drawn evenly from the clips other than the last one.
    int k = random_int(1, n - 1);
    // With clips A, B, C, last B and k = 2, A lowers k to 1, B is skipped without counting, and C
    // brings k to 0 and is chosen.
    for (const auto& c : clips)
      if (c != last && --k == 0) clip = c;
  } else {
    clip = clips[static_cast<std::size_t>(random_int(1, n) - 1)];
  }
  // Recorded before the exits below, so a pick counts as the last one even when it is not started.
  if (no_repeat.count(group)) last_pick[group] = clip;
  // A clip already on track 0 runs on undisturbed; it is not restarted, and its loop setting stays
  // as it was.
  if (current_clip(0) == clip) return;
  if (!character->skeleton->data()->findAnimation(clip)) {
    scene->debug("WARNING: the close-up pet has no clip '" + clip + "'");
    return;
  }
  character->setAnimationByName(0, clip, loop);
}

// A slot unknown to the skeleton is logged, while a known slot that has no picture now just gives
// null. An unnamed picture takes the slot's name.
NodePtr Patient::slot_image(const std::string& slot) const {
  if (!character || !character->skeleton) return nullptr;
  if (!character->skeleton->findSlot(slot)) {
    scene->debug("WARNING: the close-up pet has no slot '" + slot + "'");
    return nullptr;
  }
  auto im = character->skeleton->image(slot);
  if (im && im->name.empty()) im->name = slot;
  return im;
}

std::optional<platform::display::Vec2> Patient::mouth_point() const {
  // Mended: the snout's picture sits on the nose above the mouth, so a thermometer or a spoon
  // aimed at it went in at the nose; the mouth is taken where it is drawn: shut, its line lies
  // above the middle of the open mouth's picture (which the shut mouth scales to nothing); open,
  // that middle.
  if (auto shut = character && character->skeleton ? character->skeleton->image("mouth_closed") : nullptr;
      shut && shut->isVisible && shut->alpha > 0)
    return to_screen(*shut);
  // The snout is used only when the mouth slot yields no picture. With neither, the result is
  // empty, so callers must check it before aiming.
  for (const char* slot : {"mouth", "snout"})
    if (auto im = slot_image(slot)) return to_screen(*im);
  return std::nullopt;
}

// Pictures are looked up by slot index and may be null for empty slots. Names already set are
// kept.
void Patient::name_slot_images() const {
  if (!character || !character->skeleton) return;
  auto& sk = *character->skeleton;
  for (auto& slot : sk.slots)
    if (const auto& im = sk.images()[static_cast<std::size_t>(slot.index)]; im && im->name.empty())
      im->name = slot.data->name;
}

void Patient::start(bool on) {
  if (character) character->start(on);
}

// Call this after load_character: without a pet the targets are still listed, but no skins are put
// on.
void add_disease(Patient& patient, const std::vector<Symptom>& table) {
  std::weak_ptr<Patient> weak = std::static_pointer_cast<Patient>(patient.shared_from_this());
  // The symptom pictures appear with the next pose.
  after(patient, "name_slots", 100, [weak] {
    if (auto p = weak.lock()) p->name_slot_images();
  });
  // Targets from an earlier call are dropped here, but skins already added to the pet are not
  // removed.
  patient.targets.clear();
  for (const auto& kind : table) {
    // Works on a copy, because entries are erased as they are drawn and the table must stay
    // intact.
    auto pool = kind.entries;
    int count = static_cast<int>(pool.size());
    // A max_count of 0 takes every entry in table order. Otherwise the number is random within the
    // two bounds, and the loop stops early if the pool runs out.
    if (kind.max_count > 0) count = random_int(kind.min_count, kind.max_count);
    auto& list = patient.targets[kind.kind];
    for (int i = 0; i < count && !pool.empty(); ++i) {
      // Erasing each drawn entry from the pool keeps a symptom from being picked twice.
      const int at = kind.max_count > 0 ? random_int(1, static_cast<int>(pool.size())) - 1 : 0;
      auto entry = pool[static_cast<std::size_t>(at)];
      pool.erase(pool.begin() + at);
      if (patient.character) {
        if (!patient.character->skeleton->data()->findSkin(entry.first))
          patient.scene->debug("WARNING: the close-up pet has no skin '" + entry.first + "'");
        patient.character->add_skin(entry.first);
      }
      // The target carries the second name of the pair, which can differ from the skin's: skin
      // doc_ear_germ3 is listed as ear_germ3.
      list.push_back({{"kind", kind.kind}, {"name", entry.second}});
    }
  }
}

// Only the dirt depends on v: "2" gives eye_dirt_l2 and eye_dirt_r2. It must be a suffix for which
// the skeleton has skins, such as eye_dirt_variant returns.
std::vector<Symptom> eye_symptoms(const std::string& v) {
  return {{"eyes", {{"eye_dirt_l" + v, "eye_dirt_l" + v}, {"eye_dirt_r" + v, "eye_dirt_r" + v}}},
          {"eyebags", {{"eye_bags_eyes_l", "eye_bags_eyes_l"}, {"eye_bags_eyes_r", "eye_bags_eyes_r"}}},
          {"cloudy", {{"cloudy_eye_l", "cloudy_eye_l"}, {"cloudy_eye_r", "cloudy_eye_r"}}}};
}

std::vector<Symptom> fever_symptoms() {
  // Three to five of the five germs and four to six of the seven rashes are drawn. Fever and eyes
  // have bounds equal to their entry counts, so they appear in full.
  Symptom germs{"germs", {}, 3, 5}, rashes{"rashes", {}, 4, 6};
  for (int i = 1; i <= 5; ++i) germs.entries.push_back({"doc_ear_germ" + std::to_string(i), "ear_germ" + std::to_string(i)});
  // The numbers are listed singly because 7 is not among them.
  for (int i : {1, 2, 3, 4, 5, 6, 8}) rashes.entries.push_back({"doc_rash" + std::to_string(i), "doc_rash" + std::to_string(i)});
  return {{"fever", {{"doc_fever", "doc_fever"}}, 1, 1}, {"eyes", {{"doc_eye_l", "doc_eye_l"}, {"doc_eye_r", "doc_eye_r"}}, 2, 2},
          germs, rashes};
}

// --- Rooms ------------------------------------------------------------------

void Patient::bed_room(const std::string& bed, float bed_w) {
  const Screen s = screen();
  auto bg = layer("background");
  auto wall = display::new_rect(bg.get(), s.cx, s.cy, 1024, 512);
  wall->xScale = wall->yScale = 0.8f;
  wall->fill.type = display::Paint::Type::Image;
  wall->fill.texture = display::load_texture("images/hospital/hospital_tail/t_bg.png");
  // One copy of the picture covers a quarter of the width and half of the height, 256 by 256
  // before the 0.8 scale, so it stays square.
  wall->fill.scaleX = 0.25f;
  wall->fill.scaleY = 0.5f;
  (*items)["bg"] = wall;
  // Added after the wall in the same layer, so the bed is drawn in front of it.
  auto b = display::new_image(bg.get(), bed, bed_w, 360);
  b->x = s.cx;
  b->y = s.cy;
  (*items)["bed"] = b;
}

// The blanket and paws share the pet's layer, where later children lie on top, so they cover the
// pet only if this runs after load_character.
void Patient::blanket_and_paws(const std::string& folder) {
  const Screen s = screen();
  auto front = layer("character");
  auto blanket = display::new_image(front.get(), folder + "f_blanket.png", 437, 89);
  blanket->x = s.cx;
  // With the anchor at the top, y is the blanket's upper edge. It runs from 91 to 180 below the
  // centre, ending level with the lower edge of the 360 high bed.
  blanket->anchorY = 0;
  blanket->y = s.cy + 91;
  // Keeps the starting height, which y alone would lose once the blanket is moved.
  blanket->fields["original_y"] = blanket->y;
  (*items)["blanket"] = blanket;
  // Uses the same fur lookup as load_character, so a bad stored colour falls back to 1 for the
  // paws too, and the file name always has a number within 1..15.
  const int fur = colour_id(*this, "color", 15);
  for (int side = 0; side < 2; ++side) {
    auto paw = display::new_image(front.get(), folder + "f_c" + std::to_string(fur) + "_paw.png", 59, 45);
    paw->x = side == 0 ? 148.5f : 348;
    // Measured from the blanket, so the blanket's y must be set first.
    paw->y = blanket->y + 20;
    // One picture serves both paws; the second is mirrored.
    if (side == 1) paw->xScale = -1;
    // The tint depends on the same effects switch as the pet's attachments; a hue that is missing
    // or not a number counts as 0.
    if (effects_on()) lib_character::tint_fur(*paw, [] {
        Json h = lib_stats::get_character_data("hue_slider_value", true);
        return h.is_number() ? h.get<double>() : 0.0;
      }());
    (*items)[side == 0 ? "paw_l" : "paw_r"] = paw;
  }
}

}  // namespace hospital
