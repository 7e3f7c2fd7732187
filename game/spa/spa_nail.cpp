/*
 * Builds a toe nail and a paw as layered pictures and moves them forward one small step per call.
 * Progress is kept in the pictures themselves (opacity, vertical scale, corner offsets) and each
 * step finds its picture by key in the items table, so a missing item ends the step without
 * effect. A paw creates its three nails and shares the dirt rule with them, while polish and
 * glitter share one coat routine. The boolean results mark the step that finishes a stage; sticker
 * placing reports success instead.
 */
#include "game/spa/spa_nail.hpp"

#include <algorithm>
#include <cmath>

#include "game/character/lib_character.hpp"
#include "game/spa/spa_common.hpp"
#include "game/state/state_env.hpp"
#include "platform/audio/audio.hpp"
#include "platform/display/shapes.hpp"
#include "platform/display/texture.hpp"
#include "platform/log/log.hpp"

namespace spa_nail {

namespace pd = platform::display;
using spa_common::image;
using spa_common::opacity;
using spa_common::set_opacity;
using spa_common::tween;
using spa_common::weak_of;

namespace {

void debug(const std::string& line) { platform::log::debug("spa_nails", line); }

// The overlay catalogue: kind -> how many ids.
int overlay_count(const std::string& kind) {
  // Ids run from 1 to this count. An unlisted kind gives 0, so every id is refused for it.
  if (kind == "dirt" || kind == "glitter") return 4;
  if (kind == "polish") return 6;
  return 0;
}

}  // namespace

// For example, soap at 0.005 a step needs about 120 calls from opacity 1 to 0.4, and wiping then
// needs about 60 more, because the last 0.1 goes at once.
CleanResult clean_dirt_step(Node& dirt, bool soap, bool& soap_applied, double step) {
  const double old = opacity(dirt);
  double now = old;
  if (soap) {
    if (old > 0.4) {
      now = std::max(0.4, old - step);
      if (now < 0.41) now = 0.4;
      soap_applied = true;
    }
  } else if (old <= 0.4 || soap_applied) {
    // The flag lets wiping take over halfway through the soap stage, say at 0.7, where opacity
    // alone would still block it.
    now = std::max(0.0, old - step);
  }
  if (now < 0.1) now = 0;
  // A step without effect also reports done as false, so the end of a stage shows up just on the
  // call that reaches it and cannot be polled afterwards.
  if (now == old) return {};
  set_opacity(dirt, now);
  return {true, soap ? now <= 0.4 : now <= 0};
}

// --- nail ----------------------------------------------------------------------------

std::shared_ptr<Nail> new_nail(NailParams p) {
  auto n = std::make_shared<Nail>();
  n->name = "nail";
  for (const char* l : {"nail", "cuticle", "dirt", "polish", "glitter", "stickers"}) n->add_layer(l);
  (*n->layers)["polish"]->xScale = -1;
  // An anchor of 0.1 on a height of 60 is 6 points, which y = 6 cancels: all four pictures begin
  // at the same edge, but the long nail and the cuticle scale about a point slightly inside it.
  const struct {
    const char* key;
    const char* file;
    float anchor_y, y;
    const char* layer;
  } base[] = {{"nail_long", "nails/nail_long.png", 0.1f, 6, "nail"},
              {"nail", "nails/nail.png", 0, 0, "nail"},
              {"nail_shine", "nails/nail_shine.png", 0, 0, "nail"},
              {"cuticle", "nails/cuticle.png", 0.1f, 6, "cuticle"}};
  for (const auto& b : base) {
    auto img = image((*n->layers)[b.layer].get(), std::string(kDir) + b.file, 33, 60, 0.5f, b.anchor_y);
    img->y = b.y;
    img->name = b.key;
    (*n->items)[b.key] = img;
  }
  set_opacity(*(*n->items)["nail_shine"], 0);
  n->x = p.x;
  n->y = p.y;
  n->rotation = p.r;
  if (p.group) p.group->insert(n);
  n->set_overlay("dirt", state_env::random_int(1, 4), "dirt");
  // The nail may be destroyed in mid-stroke, so its running sound is stopped here. The cast holds
  // because the hook is put on a Nail alone.
  lib_object::extend_on_destroy(*n, [](DisplayObject& o) {
    auto& nl = static_cast<Nail&>(o);
    if (nl.sound_channel) platform::audio::stop(*nl.sound_channel);
    nl.sound_channel.reset();
  });
  return n;
}

NodePtr Nail::item(const std::string& key) const {
  auto it = items->find(key);
  return it == items->end() ? nullptr : it->second;
}

std::vector<NodePtr> Nail::coats(const std::string& layer) const {
  auto it = layers->find(layer);
  if (it == layers->end()) return {};
  // The result is a copy holding its own references, so callers can destroy items while they loop
  // over it.
  return std::vector<NodePtr>(it->second->children().begin(), it->second->children().end());
}

NodePtr Nail::set_overlay(const std::string& kind, std::optional<int> id, const std::string& layer, const std::string& name) {
  const std::string key = name.empty() ? kind : name;
  // Removal comes before the id check, so an absent or out-of-range id clears the old overlay and
  // returns null.
  if (items->count(key)) destroy_item(key);
  if (!id || *id < 1 || *id > overlay_count(kind)) return nullptr;
  auto lit = layers->find(layer);
  Node* parent = lit != layers->end() ? lit->second.get() : this;
  auto img = image(parent, std::string(kDir) + "nails/" + kind + std::to_string(*id) + ".png", 33, 60, 0.5f, 0);
  img->name = key;
  // Both fields are read back later: def_id tells whether the top coat matches the wanted one, idx
  // is the key for destroying it.
  img->fields["def_id"] = *id;
  img->fields["idx"] = key;
  (*items)[key] = img;
  return img;
}

std::optional<CleanResult> Nail::clean_dirt(const std::string& mode) {
  auto dirt = item("dirt");
  if (!dirt) return std::nullopt;
  return clean_dirt_step(*dirt, mode == "soap", soap_applied, 0.005);
}

void Nail::work_sound(const std::string& id) { spa_common::play_once<Nail>(*this, &Nail::sound_channel, id); }

std::array<pd::Vec2, 4> Nail::cuticle_corners() const {
  auto q = std::dynamic_pointer_cast<pd::Quad>(item("cuticle"));
  return q ? q->path : std::array<pd::Vec2, 4>{};
}

// Each push raises the two lower corners by 1 and derives the upper ones from them. At 20 up, the
// upper corners sit 0.6 down and 1 inwards; the stage ends once both lower corners are at least 35
// up.
std::optional<bool> Nail::heal_cuticle() {
  auto q = std::dynamic_pointer_cast<pd::Quad>(item("cuticle"));
  if (!q || q->fields.value("finished", false)) return std::nullopt;
  auto& c = q->path;  // upper left, lower left, lower right, upper right
  for (int i : {1, 2}) c[i].y = std::max(-45.0f, c[i].y - 1);
  auto upper = [](float up, float& x, float& y, float inwards_sign) {
    y = up * (up < 30 ? 0.03f : 0.05f);
    x = inwards_sign * up * (up < 20 ? 0.075f : 0.05f);
  };
  upper(-c[1].y, c[0].x, c[0].y, 1);
  upper(-c[2].y, c[3].x, c[3].y, -1);
  work_sound("spa_nail_pusher");
  if (-c[1].y < 35 || -c[2].y < 35) return false;
  // Set before the fade starts, so a push during those 150 ms returns nothing and cannot complete
  // the cuticle twice.
  q->fields["finished"] = true;
  std::weak_ptr<Node> wq = q;
  add_transition("cuticle", q, tween(150, {{"alpha", 0}}, "inSine", [wq] {
                   if (auto n = wq.lock()) n->isVisible = false;
                 }));
  return true;
}

bool Nail::grind_nail() {
  auto l = item("nail_long");
  if (!l || !l->isVisible) return false;
  // From full scale it takes about 75 calls to pass below 0.7. Visibility then serves as the done
  // flag: a hidden long nail makes later calls return false.
  l->yScale -= 0.004f;
  work_sound("spa_nail_pilling");
  if (l->yScale >= 0.7f) return false;
  l->isVisible = false;
  return true;
}

bool Nail::polish_nail() {
  auto s = item("nail_shine");
  if (!s || opacity(*s) >= 1) return false;
  // Steps of 0.025 with the jump to 1 above 0.95 finish a dull nail in about 39 calls. Later calls
  // leave at the opacity test, so true is returned once.
  double a = std::min(1.0, opacity(*s) + 0.025);
  if (a > 0.95) a = 1;
  set_opacity(*s, a);
  if (!sound_channel) work_sound("spa_nail_brush" + std::to_string(state_env::random_int(1, 3)));
  return a >= 1;
}

// One step of a coat of `kind` with catalogue id `id`: a new coat starts on
// top whenever the top one is of another id; once the top one is complete,
// the coats below the `keep` - 1 under it go.
bool Nail::apply_coat(const std::string& kind, int id, double step, std::size_t keep) {
  // This check must stay ahead of the coat creation: set_overlay returns null for such an id, and
  // its result is dereferenced without a test.
  if (id < 1 || id > overlay_count(kind)) {
    debug("no " + kind + " " + std::to_string(id) + "; the nail stays as it is");
    return false;
  }
  auto all = coats(kind);
  if (all.empty() || all.back()->fields.value("def_id", 0) != id) {
    // The counters only grow, so each coat gets a fresh key such as polish_3. A reused key would
    // make set_overlay destroy the coat already holding it.
    int& cntr = kind == "polish" ? polish_cntr : glitter_cntr;
    auto coat = set_overlay(kind, id, kind, kind + "_" + std::to_string(++cntr));
    set_opacity(*coat, 0);
    all = coats(kind);
  }
  auto top = all.back();
  if (opacity(*top) >= 1) return false;
  double a = std::min(1.0, opacity(*top) + step);
  if (a > 0.95) a = 1;
  set_opacity(*top, a);
  if (a < 1) return false;
  // With keep 1 and three coats, the lower two go; with keep 4 and five coats, only the lowest
  // goes. Adding keep to i avoids an unsigned subtraction that would wrap when there are fewer
  // coats than keep.
  for (std::size_t i = 0; i + keep < all.size(); ++i) destroy_item(all[i]->fields.value("idx", ""));
  return true;
}

bool Nail::apply_polish(int colour) {
  // Painting over glitter wipes it away, a little each stroke.
  for (const auto& g : coats("glitter")) {
    // A full glitter coat lasts about 46 strokes before it falls under 0.1 and is destroyed.
    const double a = std::max(0.0, opacity(*g) - 0.02);
    set_opacity(*g, a);
    if (a < 0.1) destroy_item(g->fields.value("idx", ""));
  }
  return apply_coat("polish", colour, 0.0125, 1);
}

bool Nail::apply_glitter(int glitter) { return apply_coat("glitter", glitter, 0.005, 4); }

bool Nail::apply_sticker(const NodePtr& sticker) {
  if (!sticker) return false;
  auto layer = (*layers)["stickers"];
  // The position is taken in content coordinates before the insert, since afterwards x and y count
  // from the new parent; converting back keeps the sticker where it was dropped.
  const auto c = sticker->parent() ? sticker->parent()->local_to_content(sticker->x, sticker->y) : pd::Vec2{sticker->x, sticker->y};
  layer->insert(sticker);
  const auto l = layer->content_to_local(c.x, c.y);
  sticker->x = l.x;
  sticker->y = l.y;
  sticker->rotation = 0;
  sticker->xScale = -1;  // every nail shows mirrored: the sticker shows the right way round
  sticker->fields["applied"] = true;
  // Cleared when the second tween ends, about 1.5 seconds later. Both tweens keep xScale negative,
  // so the picture never flips on the way.
  sticker->fields["is_parking"] = true;
  sticker->fields["paw_idx"] = paw_idx;
  sticker->fields["nail_idx"] = fields.value("idx", "");
  spa_common::play("spa_nail_stickers");
  const std::string key = sticker->fields.value("idx", sticker->name);
  std::weak_ptr<Node> ws = sticker;
  auto weak = weak_of(*this);
  add_transition(key, sticker, tween(250, {{"xScale", -0.85}, {"yScale", 0.85}}, "outSine", [weak, ws, key] {
                   auto s = weak.lock();
                   auto st = ws.lock();
                   if (!s || !st) return;
                   s->add_transition(key, st, tween(1250, {{"xScale", -1}, {"yScale", 1}}, "outElastic", [ws] {
                                       if (auto st2 = ws.lock()) st2->fields["is_parking"] = false;
                                     }));
                 }));
  (*items)[key] = sticker;
  return true;
}

// --- paw ----------------------------------------------------------------------------------

std::shared_ptr<Paw> new_paw(PawParams p) {
  auto w = std::make_shared<Paw>();
  w->name = "paw";
  for (const char* l : {"back", "paw", "nails"}) w->add_layer(l);
  auto shadow = image((*w->layers)["back"].get(), std::string(kDir) + "paws/paw.png", 235, 190, 0.5f, 0);
  shadow->x = -5;
  shadow->y = -42;
  (*w->items)["shadow"] = shadow;
  int fur = 1;
  // A whole number stored as 3.0 is accepted as 3, while 2.5 or a string falls back to fur 1.
  if (p.id.is_number() && std::floor(p.id.get<double>()) == p.id.get<double>()) fur = static_cast<int>(p.id.get<double>());
  else debug("fur colour id " + p.id.dump() + " is no whole number; the first paw is shown");
  std::string file = std::string(kDir) + "paws/paw" + std::to_string(fur) + ".png";
  // Mended: a fur without a paw picture of its own shows the first one rather than an empty paw.
  if (!pd::texture_file_exists(file)) {
    debug("no paw picture for fur colour id " + std::to_string(fur) + " (" + file + ")");
    if (fur != 1 && pd::texture_file_exists(std::string(kDir) + "paws/paw1.png")) file = std::string(kDir) + "paws/paw1.png";
  }
  auto paw = image((*w->layers)["paw"].get(), file, 200, 230, 0.5f, 0.4f);
  paw->name = "paw_picture";
  lib_character::tint_fur(*paw);
  (*w->items)["paw"] = paw;
  // Mended: tinted with the fur, the pads lost their pink; they lie untinted over the paw picture.
  image((*w->layers)["paw"].get(), std::string(kDir) + "paws/paw_pads.png", 200, 230, 0.5f, 0.4f)->name = "paw_pads";
  const struct {
    float x, y, r;
  } at[] = {{-72, 77, 30}, {1, 114, 0}, {74, 85, -40}};
  for (int i = 0; i < 3; ++i) {
    const std::string key = "nail_" + std::to_string(i + 1);
    auto n = new_nail({.x = at[i].x, .y = at[i].y, .r = at[i].r, .group = (*w->layers)["nails"].get()});
    n->name = key;
    // The nail's own key, which apply_sticker copies into the sticker as nail_idx.
    n->fields["idx"] = key;
    (*w->items)[key] = n;
  }
  w->x = p.x;
  w->y = p.y;
  if (p.group) p.group->insert(w);
  return w;
}

void Paw::add_dirt(std::optional<int> dirt) {
  if (items->count("dirt")) destroy_item("dirt");
  // The old dirt is already gone here, so a missing id or one other than 1 and 2 simply leaves the
  // paw without dirt.
  if (!dirt || (*dirt != 1 && *dirt != 2)) return;
  auto d = image((*layers)["paw"].get(), std::string(kDir) + "paws/paw_dirt" + std::to_string(*dirt) + ".png", 200, 230, 0.5f, 0.4f);
  d->name = "paw_dirt";
  d->fields["def_id"] = *dirt;
  (*items)["dirt"] = d;
}

// A rub of 12 points lowers the dirt by 0.012; 30 points or more give 0.03. Without a distance the
// step is 0.001.
std::optional<CleanResult> Paw::clean_dirt(const std::string& mode, std::optional<float> rubbed) {
  auto it = items->find("dirt");
  if (it == items->end()) return std::nullopt;
  // Mended: a step per move made the wash as slow as the finger's events were
  // sparse (a child's slow rub gave a third of the bar in 40 s); the studio
  // passes the distance rubbed, 0.001 a point, at most one jump's 0.03.
  const double step = rubbed ? std::clamp(0.001 * *rubbed, 0.0, 0.03) : 0.001;
  // No movement gives an unchanged result, distinct from the empty optional that means there is no
  // dirt item.
  if (step <= 0) return CleanResult{};
  return clean_dirt_step(*it->second, mode == "soap", soap_applied, step);
}

// Counted from 1, as the keys nail_1 to nail_3 are; another number gives null.
std::shared_ptr<Nail> Paw::nail(int i) const {
  auto it = items->find("nail_" + std::to_string(i));
  return it == items->end() ? nullptr : std::dynamic_pointer_cast<Nail>(it->second);
}

}  // namespace spa_nail
