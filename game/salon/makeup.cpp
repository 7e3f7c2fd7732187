// The makeup corner: the makeup chair, and the makeup table with its six
// eyelash styles, the two eyelash colour sliders, the mirror lights and the
// pet's reflection in the mirror.
#include <algorithm>
#include <cmath>

#include "game/character/lib_character.hpp"
#include "game/display/utils_screen.hpp"
#include "game/salon/salon_objects.hpp"
#include "game/core/settings.hpp"
#include "game/state/lib_stats.hpp"
#include "platform/display/shapes.hpp"
#include "platform/input/event_bus.hpp"
#include "platform/input/touch.hpp"

namespace scene_hairdresser {

namespace pd = platform::display;
namespace cs = lib_color_slider;

// --- the chair ----------------------------------------------------------------------------------

std::shared_ptr<MakeupChair> new_makeup_chair(const ObjectParams& p) {
  auto c = std::make_shared<MakeupChair>();
  c->name = "makeup_chair";
  c->params_ = p;
  auto back = c->add_layer("back");
  c->add_layer("character");
  c->add_picture("chair", "hairdresser_chair.png", 72, 90, back.get(), 0, 0, 73.0f / 90);
  auto t = c->add_area("character_touch", back.get(), 0, -50, 35);
  t->yScale = 0.7f;
  t->fields["kind"] = "put_character_on";
  c->listen(t);
  place(*c, p);
  return c;
}

bool MakeupChair::insert_character(const PetPtr& pet) {
  if (!pet) return false;
  if (auto l = layer("character")) l->insert(pet);
  pet->x = 25;
  pet->y = -35;
  return true;
}

// --- eyelash samples -------------------------------------------------------------------------------

Json eyelash_record(const Json& stored) {
  // A stored record is taken as it is if its colour is an array. Its x may still be missing, which
  // reset_sliders checks for itself.
  if (stored.is_object() && stored.contains("color") && stored["color"].is_array()) return stored;
  // Null means that nothing is stored and falls back silently; another unusable record is logged
  // first.
  if (!stored.is_null()) debug("eyelash colour record without a colour: " + stored.dump() + "; black is shown");
  return {{"color", {0, 0, 0, 1}}, {"value", 1}, {"x", -82}};
}

namespace {

// One eyelash style on its shelf, tinted with the two eyelash colours.
class EyelashSample : public Prop {
 public:
  int id = 1;
  ObjectParams params;
  // A missing record falls back to the stored colour.
  void update_color(const Json& first, const Json& second) {
    if (auto tint = item("tint")) lib_character::tint_eyelashes(*tint, first, second, 0);
  }
};

std::shared_ptr<EyelashSample> new_eyelash_sample(const ObjectParams& p) {
  auto s = std::make_shared<EyelashSample>();
  s->params = p;
  s->params.group = nullptr;
  // Ids outside 1 to 6 fall back to 1, so the picture names below stay within the six styles: 0
  // and 7 both give style 1.
  s->id = p.id >= 1 && p.id <= 6 ? p.id : 1;
  const std::string id = std::to_string(s->id);
  s->name = "eyelashes_" + id;
  s->kind = "eyelash_sample";
  s->add_area("touch", s.get(), 0, 0, 60, 20);
  if (auto sh = s->add_picture("shadow", "eyelashes/black/hairdresser_eyelashes" + id + ".png", 51.3f, 9, s.get()))
    sh->alpha = 0.4f;
  auto lashes = s->add_group("lashes");
  if (auto b = s->add_picture("black", "eyelashes/black/hairdresser_eyelashes" + id + ".png", 51.3f, 9, lashes.get(), 0, 1))
    b->alpha = 0.4f;
  s->add_picture("tint", "eyelashes/pink/hairdresser_eyelashes" + id + ".png", 51.3f, 9, lashes.get());
  // Selection is pointed at the lashes group, which holds the black and tinted pictures; the
  // shadow and the touch area lie outside it.
  s->selected_params.item_idx = "lashes";
  s->selected_params.s_scale = 0.9f;
  s->selected_params.outline = false;
  s->update_color(nullptr, nullptr);
  s->set_selected(false, true);
  s->x = p.x;
  s->y = p.y;
  if (p.group) p.group->insert(s);
  return s;
}

}  // namespace

// --- the table ---------------------------------------------------------------------------------------

std::shared_ptr<MakeupTable> new_makeup_table(const ObjectParams& p) {
  auto t = std::make_shared<MakeupTable>();
  t->name = "makeup_table";
  t->params_ = p;
  auto back = t->add_layer("back");
  auto lashes = t->add_layer("eyelashes");
  auto refl = t->add_layer("reflection");
  auto shine = t->add_layer("shine");
  t->add_layer("lights");
  // The reflection gets a group of its own inside the masked layer: follow mirrors the group, and
  // the mask stays where it is.
  t->add_group("reflection", "reflection");
  t->add_picture("table", "makeup_table_back.png", 259, 320, back.get(), 0, 0, 247.0f / 320);
  utils::ThumbMaskOptions mo;
  mo.offset_x = 1.5;
  mo.offset_y = -148.5;
  utils::set_thumb_mask(refl, image("makeup_table_mask"), mo);
  for (const char* k : {"front", "shine"}) {
    auto img = t->add_picture(k, std::string("makeup_table_front") + (std::string(k) == "shine" ? "_addmode" : "") + ".png",
                              184, 171, shine.get(), -129.5f, -247, 0);
    if (img) img->anchorX = 0;
    if (img && std::string(k) == "shine") img->blend = pd::BlendMode::Add;
  }
  auto off = t->add_group("lights_off", "lights");
  auto on = t->add_group("lights_on", "lights");
  // Bulbs 1 to 4 stand in the left column and 5 to 8 in the right. A bulb has an unlit picture and
  // a lit one over it, in separate groups, so switch_on can fade all the lit ones at once.
  const float bx[] = {-64, -64, -64, -64, 68, 68, 68, 68}, by[] = {-183, -151, -116, -83, -183, -151, -116, -83};
  for (int k = 0; k < 8; ++k) {
    const std::string n = "light_" + std::to_string(k + 1);
    t->add_picture(n, "makeup_table_bulb.png", 24, 22, off.get(), bx[k], by[k]);
    t->add_picture(n + "_on", "makeup_table_shine.png", 39, 39, on.get(), bx[k], by[k]);
  }
  const float sx[] = {-171, -192, -181, 171, 192, 181}, sy[] = {-194, -135, -74, -194, -135, -74};
  for (int k = 1; k <= 6; ++k) {
    ObjectParams shp;
    // Styles 1 to 3 stand on the left with shelf id 2, styles 4 to 6 on the right with shelf id 3.
    // A sample is placed 11 above its shelf's point.
    shp.id = k <= 3 ? 2 : 3;
    shp.x = sx[k - 1];
    shp.y = sy[k - 1];
    shp.group = back.get();
    auto shelf = new_salon_shelf(shp);
    (*t->items)["eyebrows_shelf_" + std::to_string(k)] = shelf;
    ObjectParams lp;
    lp.id = k;
    lp.x = sx[k - 1];
    lp.y = sy[k - 1] - 11;
    lp.group = lashes.get();
    auto sample = new_eyelash_sample(lp);
    sample->category = "eyelashes";
    sample->item_id = k;
    const std::string key = "eyelashes_" + std::to_string(k);
    sample->idx = key;
    (*t->items)[key] = sample;
    t->item_idxs.push_back(key);
    t->listen(sample->item("touch"));
    // The touch area is what receives the event, so it carries the key by which touch finds its
    // sample in items.
    sample->item("touch")->fields["sample"] = key;
  }
  if (settings::flag("debug")) {
    auto sw = t->add_area("light_switch", t.get(), 0, -135, 100, 120);
    sw->fields["kind"] = "light_switch";
    t->listen(sw);
  }
  // switch_on returns when the state does not change, so the flag is first set to true to make the
  // silent switch-off run and the lit bulbs fade out.
  t->is_on = true;
  t->switch_on(false, true);
  std::weak_ptr<MakeupTable> weak = t;
  const float slx[] = {-97.5f, 100};
  for (int k = 1; k <= 2; ++k) {
    auto s = cs::new_slider(
        [weak, k](cs::ColorSlider& sl, double f, double x) {
          if (auto self = weak.lock()) self->on_slider(k, sl, f, x);
        },
        "eyelashes_table");
    if (!s) continue;
    s->rotation = -90;
    s->x = slx[k - 1];
    s->y = -140;
    back->insert(s);
    (*t->items)["color_slider_" + std::to_string(k)] = s;
  }
  // Comes after the loop because it looks the sliders up in items by name.
  t->reset_sliders();
  // Takes the follow listener off the event bus, where it would otherwise stay after the table is
  // gone.
  t->on_destroy = [](lib_object::DisplayObject& o) { static_cast<MakeupTable&>(o).start_reflection(false); };
  place(*t, p);
  return t;
}

void MakeupTable::switch_on(bool on, bool silent) {
  if (is_on == on) return;
  is_on = on;
  tween(*this, "switch", group("lights_on"), 100, {{"alpha", on ? 1 : 0}}, "outSine");
  if (!silent) play("mirror_lights_on_off");
}

// Id 0 matches no sample, as they are numbered 1 to 6, so it clears the selection; an item_id that
// is not a number does the same. With toggling, choosing the selected style 3 again turns the id
// into 0 and switches it off. That is settled in a first pass, before the second changes any
// selection.
void MakeupTable::select_item(const Json& category, const Json& item_id, bool instant, bool toggling) {
  double id = item_id.is_number() ? item_id.get<double>() : 0;
  const std::string cat = category.is_string() ? category.get<std::string>() : "eyelashes";
  for (const auto& k : item_idxs) {
    auto s = std::dynamic_pointer_cast<Prop>(item(k));
    if (!s || s->category != cat) continue;
    if (toggling && s->item_id == item_id && s->is_selected.value_or(false)) id = 0;
  }
  for (const auto& k : item_idxs) {
    auto s = std::dynamic_pointer_cast<Prop>(item(k));
    if (s && s->category == cat) s->set_selected(s->item_id.is_number() && s->item_id.get<double>() == id, instant);
  }
}

// on_slider asks with a null item, since a colour belongs to no single sample. Without
// can_use_item the answer is yes.
bool MakeupTable::can_apply(Prop* item) { return !params_.can_use_item || params_.can_use_item(item); }

void MakeupTable::update_colors() {
  auto s1 = std::dynamic_pointer_cast<cs::ColorSlider>(item("color_slider_1"));
  auto s2 = std::dynamic_pointer_cast<cs::ColorSlider>(item("color_slider_2"));
  const Json a = s1 && s1->data ? *s1->data : Json(), b = s2 && s2->data ? *s2->data : Json();
  for (const auto& k : item_idxs)
    if (auto s = std::dynamic_pointer_cast<EyelashSample>(item(k))) s->update_color(a, b);
}

// Loads the stored colours into the sliders and samples. A colour tried without permission to
// apply it lives just in the slider's data, so this also throws it away, for example when the pet
// is seated in the makeup chair.
void MakeupTable::reset_sliders() {
  for (int k = 1; k <= 2; ++k) {
    auto s = std::dynamic_pointer_cast<cs::ColorSlider>(item("color_slider_" + std::to_string(k)));
    if (!s) continue;
    const Json rec = eyelash_record(lib_stats::get_character_data("eyelashes_col_" + std::to_string(k)));
    s->data = rec;
    const Json x = rec.value("x", Json(-82));
    s->update_size(x.is_number() ? x.get<double>() : -82, true, true);
  }
  update_colors();
}

void MakeupTable::on_slider(int which, cs::ColorSlider& s, double fraction, double x) {
  // Must be read before the record is replaced below, as the choice of sound depends on the
  // direction of travel.
  const double previous = s.data && s.data->is_object() && (*s.data)["x"].is_number() ? (*s.data)["x"].get<double>() : 0;
  auto [c, i] = s.get_rgb(fraction);
  (void)i;
  Json rec = {{"color", {c.value("r", 0.0), c.value("g", 0.0), c.value("b", 0.0), 1}}, {"value", fraction}, {"x", x}};
  s.data = rec;
  // Permission governs the saving, not the preview: the slider's record and the samples change
  // either way.
  if (can_apply(nullptr)) {
    lib_stats::set_character_data("eyelashes_col_" + std::to_string(which), rec);
    post_install_event();
  }
  update_colors();
  // One sound at a time: the id stays set until the sound is done, so the many calls of a drag do
  // not pile up. Moving from -82 to -70 plays slider_up, an unchanged x plays nothing.
  if (!slider_channel_id && x != previous) {
    std::weak_ptr<MakeupTable> weak = std::static_pointer_cast<MakeupTable>(shared_from_this());
    slider_channel_id = play(x > previous ? "slider_up" : "slider_down", {.done = [weak] {
      if (auto self = weak.lock()) self->slider_channel_id.reset();
    }});
  }
}

// Removes the old reflection first in any case, so false or a null pet simply switches it off. The
// reflection is a second character built from the pet's skin, dirt and animation settings, without
// hats and glasses.
void MakeupTable::add_reflection(bool on, const PetPtr& pet) {
  start_reflection(false);
  destroy_item("reflection");
  character_handle.reset();
  character_parent.reset();
  if (!on || !pet) return;
  character_handle = pet;
  // Remembered because the pet changes parents when it is carried or seated; follow measures in
  // this parent's coordinates throughout.
  character_parent = pet->parent() ? pet->parent()->shared_from_this() : nullptr;
  lib_character::Params pp;
  pp.cant_walk = pp.cant_talk = pp.force_no_shadow = pp.no_dbg_info = true;
  pp.custom_skin_data = pet->options.custom_skin_data;
  pp.is_dirty = pet->is_dirty;
  pp.exclude_skins = {"hats", "glasses"};
  pp.char_touch = false;
  pp.animation_file = pet->options.animation_file;
  // The reflection plays what the game state sends the pet.
  pp.event_id = pet->event_id;
  auto r = lib_character::new_character(pp);
  if (!r) return;
  r->name = "reflection";
  r->fields["idx"] = "reflection";
  r->xScale = r->yScale = 0.9f;
  if (auto g = group("reflection")) g->insert(r);
  (*items)["reflection"] = r;
  start_reflection(true);
}

void MakeupTable::update_reflection() {
  auto r = std::dynamic_pointer_cast<lib_character::Character>(item("reflection"));
  if (!r) return;
  r->refresh_skin_data();
  r->set_full_skin();
}

void MakeupTable::start_reflection(bool on) {
  // Removing the old listener first keeps it to one per table, however often this is called with
  // true.
  platform::input::bus().remove(late_);
  late_ = 0;
  if (!on) return;
  std::weak_ptr<MakeupTable> weak = std::static_pointer_cast<MakeupTable>(shared_from_this());
  late_ = platform::input::bus().add("lateEnterFrame", [weak](const Json&) {
    if (auto s = weak.lock()) s->follow();
    return false;
  });
}

// Places the reflection at half the pet's distance from the table's centre. If the pet, the
// reflection or the remembered parent is gone, nothing is changed.
void MakeupTable::follow() {
  auto pet = character_handle.lock();
  auto r = std::dynamic_pointer_cast<lib_character::Character>(item("reflection"));
  auto home = character_parent.lock();
  if (!pet || !r || !home || !pet->parent() || !parent()) return;
  float px = pet->x, py = pet->y;
  const float s = pet->xScale < 0 ? -1.0f : 1.0f;
  // A pet under another parent, such as while it is carried, has its position converted through
  // content coordinates, so px and py end up in the home parent's.
  if (pet->parent() != home.get()) {
    auto c = pet->parent()->local_to_content(px, py);
    auto l = home->content_to_local(c.x, c.y);
    px = l.x;
    py = l.y;
  }
  // The table's centre in the pet's home coordinates.
  auto tc = local_to_content(0, 0);
  auto tl = home->content_to_local(tc.x, tc.y);
  // A negative xScale mirrors the whole group, so rotation and x take the sign as well, which
  // cancels the mirroring for the position: a pet 100 right of the centre gets x -50, shown 50 to
  // the right.
  r->rotation = (pet->rotation + pet->parent()->rotation) * s;
  if (auto g = group("reflection")) g->xScale = s;
  r->x = 0.5f * (px - tl.x) * s;
  r->y = 0.5f * (py - tl.y) - 50;
  // Its pupils look where the pet's look.
  if (r->follows_eyes() != pet->follows_eyes()) r->set_follow_eyes(pet->follows_eyes());
  if (r->eyes_target() != pet->eyes_target()) r->set_eyes_target(pet->eyes_target());
  // Past 180, which means a pet more than 360 from the table's centre, the reflection's animation
  // rests.
  r->spine_paused = std::abs(r->x) > 180;
}

void MakeupTable::enable(bool on) {
  enabled = on;
  if (!items) return;
  for (auto& [k, v] : *items) {
    if (auto s = std::dynamic_pointer_cast<cs::ColorSlider>(v)) s->enable(on);
    else if (auto p = std::dynamic_pointer_cast<Prop>(v)) p->enable(on);
  }
}

bool MakeupTable::touch(const TouchEvent& e) {
  if (!enabled) return false;
  auto t = e.target.lock();
  if (!t) return true;
  if (e.phase == "began") {
    if (t->fields.value("kind", "") == "light_switch") {
      switch_on(!is_on);
      return true;
    }
    // With the focus, later phases come here even when the finger leaves the area, so the release
    // can be tested against the sample's bounds.
    platform::input::set_focus(t, e.id);
    focused_ = t;
    return true;
  }
  if ((e.phase == "ended" || e.phase == "cancelled") && focused_.lock() == t) {
    platform::input::set_focus(nullptr, e.id);
    focused_.reset();
    auto sample = std::dynamic_pointer_cast<Prop>(item(t->fields.value("sample", "")));
    if (sample && sample->content_bounds().contains(e.x, e.y)) {
      if (can_apply(sample.get())) {
        if (params_.on_apply_item) params_.on_apply_item("eyelashes", sample->item_id, false);
        // The last argument asks for toggling, so a second tap on the selected style clears it.
        // on_apply_item has by then received the same id both times, before the selection changes
        // here.
        select_item("eyelashes", sample->item_id, false, true);
      } else if (params_.on_apply_item) {
        params_.on_apply_item("eyelashes", sample->item_id, true);
      }
    }
    reset_pet_eyes();
  }
  return true;
}

}  // namespace scene_hairdresser
