// The face care's tools: the roller in the cup, a brush in each cream jar,
// the stack of cotton pads and the pads taken from it. Each lifts and turns
// its own `tool` group; the game moves the tool itself.
#include <algorithm>
#include <cmath>

#include "game/effects/lib_particles.hpp"
#include "game/spa/spa_common.hpp"
#include "game/spa/spa_face.hpp"
#include "game/state/state_env.hpp"
#include "platform/audio/audio.hpp"
#include "platform/display/stage.hpp"
#include "platform/display/texture.hpp"
#include "platform/particles/particles.hpp"

namespace spa_face {

namespace pd = platform::display;
namespace lp = lib_particles;
namespace pp = platform::particles;
using spa_common::image;
using spa_common::tween;
using spa_common::weak_of;

namespace {

// Shared start of the roller, the brushes and the pads. It makes the "tool" group that
// FaceTool::tool() looks up, so the pictures and tweens can be added afterwards. The kind is
// stored both as a member, which on_pick_up tests, and in the fields. The parent group is
// optional.
template <class T>
std::shared_ptr<T> base(ToolParams& p, const char* kind, const std::string& name) {
  auto t = std::make_shared<T>();
  t->name = name;
  t->tool_kind = kind;
  t->fields["tool_kind"] = kind;
  t->add_layer("back");
  t->add_group("tool", "back");
  t->x = p.x;
  t->y = p.y;
  if (p.group) p.group->insert(t);
  return t;
}

// Marks the spot where the tool works with an invisible circle inside the turning group, so the
// spot follows each lift and turn. It is stored in the items under the name that
// FaceTool::action_point and SoundTool::start look for.
void action_point(FaceTool& t, float x, float y) {
  auto c = pd::new_circle(t.tool().get(), x, y, 1);
  c->alpha = 0;
  c->name = "action_point_" + t.name;
  (*t.items)["action_point"] = c;
}

// Adds a picture to the turning group. Later pictures lie over earlier ones, so the order of the
// calls is the drawing order.
NodePtr picture(FaceTool& t, const std::string& file, float w, float h, float y = 0) {
  auto img = image(t.tool().get(), std::string(kDir) + file, w, h);
  img->y = y;
  return img;
}

}  // namespace

// --- tables ---------------------------------------------------------------------------

const std::vector<MaskDef>& mask_defs() {
  // The keys are also parts of picture names, as in mask_chocholate_back.png, so a spelling cannot
  // be changed here without renaming the pictures.
  static const std::vector<MaskDef> d = {{"chocholate", 86, 74, 84, 20, -6},
                                         {"white", 83, 77, 88, 35, -14},
                                         {"honey", 95, 85, 78, 25, -9},
                                         {"green", 83, 79, 86, 35, -13},
                                         {"red", 97, 82, 82, 25, -9}};
  return d;
}

// Returns null for an unknown key. The pointer leads into the static table and so stays valid.
const MaskDef* mask_def(const std::string& key) {
  for (const auto& d : mask_defs())
    if (key == d.key) return &d;
  return nullptr;
}

// Describes a jar as a shadow and two halves. Rear and front get the same size, so they line up
// with room for something to be drawn between them.
Json jar_def(const MaskDef& d) {
  const std::string k = d.key;
  return {{"folder", kDir},
          {"shadow",
           {{"image", "tool_shadow_purple.png"}, {"width", d.shadow_w}, {"height", d.shadow_h}, {"x", 0},
            {"y", d.shadow_y}, {"blend", "multiply"}}},
          {"rear", {{"image", "mask_" + k + "_back.png"}, {"width", d.jar_w}, {"height", d.jar_h}}},
          {"front", {{"image", "mask_" + k + "_front.png"}, {"width", d.jar_w}, {"height", d.jar_h}}}};
}

// --- the tool contract ------------------------------------------------------------------

NodePtr FaceTool::tool() const {
  if (!groups) return nullptr;
  auto it = groups->find("tool");
  return it == groups->end() ? nullptr : it->second;
}

// Gives the working spot in content coordinates. The conversion goes through the circle's parent,
// the turning group, so lift and rotation are included. Without a usable circle it falls back to
// the tool's own origin.
Vec2 FaceTool::action_point() const {
  auto it = items->find("action_point");
  if (it == items->end() || !it->second || !it->second->parent()) return local_to_content(0, 0);
  return it->second->parent()->local_to_content(it->second->x, it->second->y);
}

// The roller and the brushes: a 50 ms lift clear of the cup, the grab, then
// a turn towards the face around the finger.
void FaceTool::on_pick_up(float x, float y, std::function<void()> callback) {
  // The finger comes in content coordinates, while the group is tweened in the tool's own frame.
  const auto l = content_to_local(x, y);
  const bool roller = tool_kind == "roller";
  // With the finger at the local origin the roller's group goes to (-30, 25) turned by 45 degrees,
  // and a brush's to (80, -50) turned by -120. The target is fixed here and does not follow later
  // finger moves.
  const float tx = roller ? l.x - 30 : l.x + 80, ty = roller ? l.y + 25 : l.y - 50;
  const double rot = roller ? 45 : -120;
  auto g = tool();
  auto weak = weak_of(*this);
  add_transition("pick_up", g, tween(50, {{"y", -30}}, "", [weak, g, callback, tx, ty, rot] {
                   auto s = weak.lock();
                   if (!s) return;
                   // The caller hears of the grab between the lift and the turn, 50 ms after the
                   // pick-up, and not at all if the tool has been destroyed by then.
                   if (callback) callback();
                   s->add_transition("pick_up", g, tween(200, {{"x", tx}, {"y", ty}, {"rotation", rot}}, "outSine"));
                 }));
}

// Takes the group back to the zero offset and rotation it was built with, which undoes both steps
// of on_pick_up.
void FaceTool::on_park() {
  add_transition("pick_up", tool(), tween(250, {{"x", 0}, {"y", 0}, {"rotation", 0}}, "outSine"));
}

// --- roller ------------------------------------------------------------------------------

std::shared_ptr<FaceRoller> new_facecare_roller(ToolParams p) {
  // Builds the roller from back to front: backing, drum, shine, shade, handle. The drum is the
  // only part that changes later, when on_roll shifts its texture.
  auto r = base<FaceRoller>(p, "roller", "roller");
  r->pick_up_sound_id = "spa_roller_pickup";
  r->park_sound_id = "spa_roller_park";
  r->fields["park_sound_id"] = r->park_sound_id;
  r->particles_group = p.particles_group;
  // The same picture is used twice: this one stays as a plain backing, the next becomes the drum
  // and gets a mask and a new fill.
  picture(*r, "tool_roller_bg.png", 44, 28, -116);
  auto drum = std::static_pointer_cast<pd::Image>(picture(*r, "tool_roller_bg.png", 44, 28, -116));
  // The mask picture for "-hd" is shown at half scale and the other at full scale, so the file and
  // the scale below must be chosen by the same test.
  const bool hd = std::string(pd::stage().metrics().image_suffix()) == "-hd";
  drum->set_mask(pd::load_texture(std::string(kDir) + (hd ? "tool_roller_mask-hd.png" : "tool_roller_mask.png")));
  if (auto* m = drum->mask_props()) m->xScale = m->yScale = hd ? 0.5f : 1.0f;
  // The drum's texture repeats downwards, so turning it never shows an edge.
  auto tex = pd::load_texture(std::string(kDir) + "tool_roller_parallax.png");
  if (tex) tex->repeat = true;
  // From here the drum's own picture is replaced by the repeating texture; the mask still gives it
  // its outline.
  drum->fill.type = pd::Paint::Type::Image;
  drum->fill.texture = tex;
  drum->name = "roller_drum";
  (*r->items)["drum"] = drum;
  auto shine = picture(*r, "tool_roller_add.png", 44, 28, -116);
  shine->alpha = 0.5f;
  shine->blend = pd::BlendMode::Add;
  auto shade = picture(*r, "tool_roller_multiply.png", 44, 28, -114);
  shade->alpha = 0.5f;
  shade->blend = pd::BlendMode::Multiply;
  auto handle = image(r->tool().get(), std::string(kDir) + "tool_roller_handle.png", 52, 120, 0.5f, 1);
  (*r->items)["handle"] = handle;
  action_point(*r, 0, -116);
  // The particles start at the action point's height, -116, inside the turning group. They are
  // addressed by their id from here on, so start and the destroy hook have to use the same string.
  lp::whitener_particles({.loop = false, .x = 0, .y = -116, .group = r->tool(), .particles_group = p.particles_group,
                          .sound = "spa_roller", .particle_id = "facecare_roller", .particles_cnt = 20,
                          .particles_time = 250});
  lib_object::extend_on_destroy(*r, [](DisplayObject&) { lp::whitener_particles({.destroy = true, .particle_id = "facecare_roller"}); });
  return r;
}

// Tells how far the drum has turned, or 0 when there is no drum.
float FaceRoller::drum_offset() const {
  auto it = items->find("drum");
  auto q = it == items->end() ? nullptr : std::dynamic_pointer_cast<pd::Quad>(it->second);
  return q ? q->fill.offsetY : 0;
}

// Turns the drum by the length of the finger's move divided by 50. A move of (30, 40) is 50 long
// and adds 1, while (-30, 40) takes 1 away. Only x decides the direction, so a straight vertical
// move counts as one to the left.
void FaceRoller::on_roll(Vec2 previous, Vec2 now) {
  auto it = items->find("drum");
  auto q = it == items->end() ? nullptr : std::dynamic_pointer_cast<pd::Quad>(it->second);
  if (!q) return;
  const float d = std::hypot(now.x - previous.x, now.y - previous.y) / 50;
  q->fill.offsetY += now.x > previous.x ? d : -d;
}

void FaceRoller::start(bool active) {
  if (active) lp::whitener_particles({.play = true, .particle_id = "facecare_roller"});
  else lp::whitener_particles({.stop = true, .particle_id = "facecare_roller"});
}

// --- the sound and the sparkles of a brush or a pad ------------------------------------------

void SoundTool::play_sound(bool active, const std::string& id) {
  if (!active) {
    // The old sound fades for half a second, but the channel is forgotten at once, so a new sound
    // need not wait for the fade.
    if (sound_channel) platform::audio::fade_out(*sound_channel, 500);
    sound_channel.reset();
    curr_sound_id.clear();
    return;
  }
  // The sparkle sound gives way to any other; nothing else does.
  if (sound_channel && curr_sound_id == "spa_facecare_sparkles" && id != curr_sound_id) play_sound(false);
  // The id is noted only when play_once reports success; otherwise curr_sound_id keeps naming the
  // sound that still holds the channel. The handler passed along clears the name again.
  if (spa_common::play_once<SoundTool>(*this, &SoundTool::sound_channel, id, [](SoundTool& t) { t.curr_sound_id.clear(); }))
    curr_sound_id = id;
}

// Meant to be called again and again while the tool works. Stopping ends the sparkles only; the
// sound is ended by play_sound(false), as on_park does.
void SoundTool::start(bool active) {
  if (!active) {
    lp::sparkle_particles({.stop = true});
    return;
  }
  // Nine active calls pass without effect, the tenth makes a burst and starts the count again.
  if (++particle_delay_counter < 10) return;
  particle_delay_counter = 0;
  const auto ap = items->find("action_point");
  // The circle's own x and y can be used unconverted, because the particles are placed in the same
  // turning group the circle sits in.
  const float x = ap != items->end() ? ap->second->x : 0, y = ap != items->end() ? ap->second->y : 0;
  lp::sparkle_particles({.stop = true, .x = x, .y = y, .group = tool(), .emission_rate = 1, .properties = {{"lifeTime", 500}}});
  lp::sparkle_particles({.play = true, .one_shot = true});
  ++sparkles;
  play_sound(true, "spa_facecare_sparkles");
}

void SoundTool::on_park() {
  FaceTool::on_park();
  play_sound(false);
}

// --- brushes -------------------------------------------------------------------------------

std::shared_ptr<MaskBrush> new_mask_brush(ToolParams p) {
  // The colour name picks the brush picture, the cream picture and the particle id, so it has to
  // be one that has pictures under those names.
  auto b = base<MaskBrush>(p, "brush", "brush_" + p.def_name);
  b->color = p.def_name;
  b->pick_up_sound_id = "spa_brush_pickup";
  b->park_sound_id = "spa_brush_park";
  b->fields["park_sound_id"] = b->park_sound_id;
  // The resting angle is a random multiple of 3 degrees, so the brushes need not all lean the same
  // way in their jars.
  b->fields["park_coords"] = {{"x", 0}, {"y", 0}, {"r", 3 * state_env::random_int(-4, 4)}, {"layer", "middle_back"}};
  picture(*b, "mask_brush_" + p.def_name + ".png", 31, 95, -75);
  action_point(*b, 0, -35);
  lp::image_data cream{{std::string(kDir) + "mask_" + p.def_name + "_particle.png"}, 28, 25};
  lp::facemask_particles({.x = 0, .y = -35, .group = b->tool(), .particles_group = b,
                          .particle_id = p.def_name, .particle_data = cream});
  const std::string key = p.def_name;
  // The hook keeps its own copy of the key for the particle id. The cast holds because the hook is
  // attached to a MaskBrush only.
  lib_object::extend_on_destroy(*b, [key](DisplayObject& o) {
    lp::facemask_particles({.destroy = true, .particle_id = key});
    static_cast<MaskBrush&>(o).play_sound(false);
  });
  return b;
}

// Throws cream on every fourth call while painting. Without a group the particles keep the parent
// they had.
void MaskBrush::facemask_particles(const NodePtr& group) {
  if (++mask_particle_delay_counter < 4) return;
  mask_particle_delay_counter = 0;
  // The burst's blobs are drawn where the caller asks (the game's drop layer), so they stay on the face.
  if (group)
    if (auto type = pp::find_type("P_FACEMASK_PARTICLES_" + color)) type->settings.drawParent = group;
  // Played only after the parent has been set above, so this burst already goes to the right
  // place.
  lp::facemask_particles({.play = true, .particle_id = color});
  ++cream_bursts;
  play_sound(true, "spa_face_brush" + std::to_string(state_env::random_int(1, 5)));
}

// --- cotton pads ----------------------------------------------------------------------------

std::shared_ptr<CottonPad> new_facecare_cotton_pad(ToolParams p) {
  auto c = base<CottonPad>(p, "cotton_pad", p.def_name.empty() ? "cotton_pad" : p.def_name);
  c->pick_up_sound_id = "spa_cotton_pickup";
  picture(*c, "cotton_pad.png", 76, 46);
  // The group is registered under the name "dirt" first and then moved into the turning group; the
  // later lookups go by that name and are not affected by the move.
  c->add_group("dirt", "back");
  // The dirt lies over the pad, inside the turning group.
  auto dirt = (*c->groups)["dirt"];
  c->tool()->insert(dirt);
  action_point(*c, 0, 0);
  lib_object::extend_on_destroy(*c, [](DisplayObject& o) {
    auto& pad = static_cast<CottonPad&>(o);
    // The dirt group leaves the turning group first, so each is removed once.
    if (auto d = pad.groups->count("dirt") ? pad.groups->at("dirt") : nullptr) d->remove_self();
    pad.play_sound(false);
  });
  return c;
}

// A pad has no cup to clear, so there is no lift and the callback runs at once. It comes before
// the conversion: if it moves the pad, the finger is measured from the new place. The pad settles
// 20 above the finger, tilted by -30 degrees.
void CottonPad::on_pick_up(float x, float y, std::function<void()> callback) {
  if (callback) callback();
  const auto l = content_to_local(x, y);
  add_transition("pick_up", tool(), tween(200, {{"x", l.x}, {"y", l.y - 20}, {"rotation", -30}}, "outSine"));
}

// Only straightens the pad. It does not call FaceTool::on_park, so the offset from the pick-up
// stays.
void CottonPad::on_park() {
  add_transition("pick_up", tool(), tween(250, {{"rotation", 0}}, "outSine"));
  play_sound(false);
}

// Returns a copy of the dirt pictures, the oldest first.
std::vector<NodePtr> CottonPad::dirt() const {
  if (!groups || !groups->count("dirt")) return {};
  const auto& g = groups->at("dirt");
  return std::vector<NodePtr>(g->children().begin(), g->children().end());
}

// One wipe's worth of dirt. A change of colour lays a new clear picture on top, and each call then
// darkens the top one by 0.01, so about 100 calls make it full. Only the latest colour is
// compared: red, honey, red gives three pictures.
void CottonPad::apply_dirt(const std::string& colour) {
  auto g = (*groups)["dirt"];
  if (colour != dirt_color) {
    const std::string key = "dirt_" + std::to_string(++dirt_cntr);
    auto d = image(g.get(), std::string(kDir) + "cotton_pad_" + colour + ".png", 76, 46);
    d->alpha = 0;
    d->fields["idx"] = key;
    (*items)[key] = d;
    dirt_color = colour;
    // Keeps five pictures at most by dropping the oldest, which lies lowest.
    while (g->num_children() > 5) {
      auto oldest = g->children().front();
      destroy_item(oldest->fields.value("idx", ""));
      // If the picture is still there after destroy_item it is taken out directly, since the loop
      // ends only when the count falls.
      if (g->num_children() > 5 && g->children().front() == oldest) oldest->remove_self();
    }
  }
  // Without a picture there is no last child to darken.
  if (g->num_children() == 0) return;
  auto top = g->children().back();
  top->alpha = std::min(1.0f, top->alpha + 0.01f);
}

// --- the stack ---------------------------------------------------------------------------------

std::shared_ptr<CottonStack> new_cotton_pad_stack(ToolParams p) {
  auto s = std::make_shared<CottonStack>();
  s->name = "cotton_pads";
  s->fields["tool_kind"] = "cotton";
  auto back = s->add_layer("back");
  auto front = s->add_layer("front");
  auto sh = image(back.get(), std::string(kDir) + "tool_shadow_purple.png", 76, 35);
  sh->y = 7;
  sh->blend = pd::BlendMode::Multiply;
  (*s->items)["shadow"] = sh;
  // Each pad lies 10 higher than the one before and shifts by 5 in turn. They are inserted from
  // the bottom up, so pad_4 is the top of the pile.
  const float at[4][2] = {{0, 0}, {5, -10}, {0, -20}, {5, -30}};
  for (int i = 0; i < 4; ++i) {
    auto pad = image(front.get(), std::string(kDir) + "cotton_pad.png", 76, 46);
    pad->x = at[i][0];
    pad->y = at[i][1];
    (*s->items)["pad_" + std::to_string(i + 1)] = pad;
  }
  s->x = p.x;
  s->y = p.y;
  if (p.group) p.group->insert(s);
  return s;
}

// Looks from pad_4 down for the first pad that still has a parent, so removing the top one makes
// the next lower one the answer. Returns nothing when the pile is used up.
std::optional<Vec2> CottonStack::top_pad() const {
  for (int i = 4; i >= 1; --i) {
    auto it = items->find("pad_" + std::to_string(i));
    if (it != items->end() && it->second && it->second->parent())
      return it->second->parent()->local_to_content(it->second->x, it->second->y);
  }
  return std::nullopt;
}

// Squashes the pile for 100 ms and lets it spring back for 750. With only_when_still a call during
// that time is ignored; without it the bounce starts anew.
void CottonStack::bounce(bool only_when_still) {
  if (only_when_still && bouncing) return;
  bouncing = true;
  auto front = (*layers)["front"];
  auto sh = (*items)["shadow"];
  auto weak = weak_of(*this);
  add_transition("bounce", front, tween(100, {{"xScale", 1.1}, {"yScale", 0.9}}, "outSine", [weak, front] {
                   if (auto s = weak.lock())
                     s->add_transition("bounce", front, tween(750, {{"xScale", 1}, {"yScale", 1}}, "outElastic", [weak] {
                                         // The pile counts as still only when the spring has run
                                         // out, not after the squash.
                                         if (auto s2 = weak.lock()) s2->bouncing = false;
                                       }));
                 }));
  // The shadow widens together with the pile but keeps its height. It has its own key, because
  // both tweens run at the same time.
  add_transition("bounce_shadow", sh, tween(100, {{"xScale", 1.1}}, "outSine", [weak, sh] {
                   if (auto s = weak.lock()) s->add_transition("bounce_shadow", sh, tween(750, {{"xScale", 1}}, "outElastic"));
                 }));
}

}  // namespace spa_face
