// The fur colour machine: a cabin with an upright hue slider whose moves
// spray coloured mist on the seated pet and turn its fur.
#include <algorithm>
#include <cmath>

#include "game/character/lib_character.hpp"
#include "game/effects/lib_particles.hpp"
#include "game/salon/salon_objects.hpp"
#include "game/state/lib_stats.hpp"
#include "platform/audio/audio.hpp"

namespace scene_hairdresser {

namespace lp = lib_particles;
namespace cs = lib_color_slider;

// Assembles the cabin, then hands control to the slider: a slider move goes through on_slider,
// which reports it, picks a colour, sprays and starts the sound. Layers are added from back to
// front, so the pet and the mist have their places between the two cabin pictures.
std::shared_ptr<FurMachine> new_fur_machine(const ObjectParams& p) {
  auto m = std::make_shared<FurMachine>();
  m->name = "fur_machine";
  m->params_ = p;
  auto back = m->add_layer("back");
  auto ch = m->add_layer("character");
  ch->xScale = ch->yScale = 0.9f;
  m->add_layer("particles");
  m->add_layer("particles_1");
  auto front = m->add_layer("front");
  m->add_picture("back", "skin_machine_back.png", 245, 335, back.get(), 0, 0, 270.0f / 335);
  m->add_picture("front", "skin_machine_front.png", 245, 335, front.get(), 0, 0, 270.0f / 335);
  // Needs the "back" layer to exist already, because the slider is inserted into it.
  m->create_color_slider();
  auto t = m->add_area("character_touch", back.get(), 13, -80, 130, 180);
  t->fields["kind"] = "put_character_on";
  m->listen(t);
  // The closure captures nothing and gets the machine as its argument, so it does not keep its own
  // owner alive. The two ids must match the ones used in spray.
  m->on_destroy = [](lib_object::DisplayObject& o) {
    auto& s = static_cast<FurMachine&>(o);
    lp::particle_params q;
    q.destroy = true;
    for (const char* id : {"nozzle_1", "nozzle_2"}) {
      q.particle_id = id;
      lp::fur_spray_particles(q);
    }
    s.cancel_timer("stop_spray_sound");
    stop_channel(s.spray_channel_id);
  };
  place(*m, p);
  return m;
}

// Built once per machine: the fur colour's offset is read here, at each entry of the salon.
void FurMachine::create_color_slider() {
  if (color_slider) return;
  offset = hue_offset_by_fur(lib_stats::get_character_data("color"));
  // The machine owns the slider and the slider holds this callback; a strong pointer here would
  // form a cycle and neither would be freed.
  std::weak_ptr<FurMachine> weak = std::static_pointer_cast<FurMachine>(shared_from_this());
  cs::SliderOptions so;
  so.max_move = true;
  color_slider = cs::new_slider(
      [weak](cs::ColorSlider&, double f, double x) {
        if (auto s = weak.lock()) s->on_slider(f, x);
      },
      "fur_machine", so);
  if (color_slider) {
    layer("back")->insert(color_slider);
    color_slider->rotation = -90;
    color_slider->x = -110;
    color_slider->y = -88;
    // Mended: a negative offset goes in as the same turn within 0..1; clamped to 0 it left the bar unturned.
    color_slider->set_hue_offset(offset < 0 ? offset + 1 : offset);
    (*items)["color_slider"] = color_slider;
  }
  reset_slider();
}

// A null pet returns false and changes nothing. Otherwise the slider is put back from the stored
// character data before the sound plays.
bool FurMachine::insert_character(const PetPtr& pet) {
  if (!pet) return false;
  if (auto l = layer("character")) l->insert(pet);
  pet->x = 20;
  pet->y = 0;
  reset_slider();
  play("insert_to_fur_machine");
  return true;
}

void FurMachine::reset_slider() {
  if (!color_slider) return;
  const Json v = lib_stats::get_character_data("hue_slider_value");
  const Json sx = lib_stats::get_character_data("hue_slider_x");
  if (!v.is_null() && !v.is_number()) debug("fur machine: hue_slider_value " + v.dump() + " is not a number; natural fur");
  double x = -82;
  // The stored x counts only beside a non-zero numeric value: value 0.4 with x 30 gives 30, while
  // value 0 with x 30 stays at -82.
  if (v.is_number() && v.get<double>() != 0 && sx.is_number()) x = sx.get<double>();
  color_slider->update_size(x, true, true);
  // on_slider reads this x as its previous position, so a report of the same x starts no new
  // sound.
  color_slider->data = Json{{"x", x}};
}

bool FurMachine::can_apply() { return !params_.can_use_item || params_.can_use_item(nullptr); }

// The previous x is read first because the last step overwrites it. A refusal from can_apply is
// passed on as the third argument of on_apply_item; mist and sound follow either way.
void FurMachine::on_slider(double f, double x) {
  const double previous =
      color_slider && color_slider->data && (*color_slider->data)["x"].is_number() ? (*color_slider->data)["x"].get<double>() : 0;
  const bool allowed = can_apply();
  if (params_.on_apply_item) params_.on_apply_item(x, f, !allowed);
  const double h = spray_hue(f, offset);
  Json color = {0, 0, 0};
  if (color_slider) {
    auto [c, i] = color_slider->get_rgb(h);
    (void)i;
    color = {c.value("r", 0.0), c.value("g", 0.0), c.value("b", 0.0)};
  }
  spray(true, color);
  play_spray_sound(true, x, previous);
  if (color_slider) color_slider->data = Json{{"x", x}};
}

// Turning on sends both nozzles their place, angle and colour; turning off sends just the id and
// the stop flag. on_spray is told once per call, not once per nozzle.
void FurMachine::spray(bool on, const Json& color) {
  const struct {
    const char* id;
    float x, r;
  } nozzles[] = {{"nozzle_1", -40, 140}, {"nozzle_2", 65, -140}};
  for (const auto& n : nozzles) {
    lp::particle_params q;
    q.particle_id = n.id;
    if (on) {
      q.group = layer("particles");
      q.x = n.x;
      q.y = -130;
      q.rotation = n.r;
      q.particles_group_1 = layer("particles_1");
      q.particles_group = layer("particles");
      if (color.is_array() && color.size() >= 3)
        q.properties = {{"colorStart", {color[0], color[1], color[2], 1}}};
      q.play = true;
    } else {
      q.stop = true;
    }
    lp::fur_spray_particles(q);
  }
  if (params_.on_spray) params_.on_spray(on);
}

void FurMachine::play_spray_sound(bool on, double x, double previous) {
  if (!on) {
    cancel_timer("stop_spray_sound");
    stop_channel(spray_channel_id);
    return;
  }
  // A loop starts on a real move with no channel open: from -82 to -82 is silent, from -82 to -80
  // plays.
  if (x != previous && !spray_channel_id) spray_channel_id = play("shower_on", {.loops = -1});
  if (!spray_channel_id) return;
  std::weak_ptr<FurMachine> weak = std::static_pointer_cast<FurMachine>(shared_from_this());
  after(*this, "stop_spray_sound", 500, [weak] {
    auto s = weak.lock();
    if (!s || !s->spray_channel_id) return;
    platform::audio::fade_out(*s->spray_channel_id, 500);
    // Forgetting the channel as the fade begins lets a move during those 500 ms start a fresh
    // loop.
    s->spray_channel_id.reset();
  });
}

void FurMachine::enable(bool on) {
  enabled = on;
  if (color_slider) color_slider->enable(on);
}

}  // namespace scene_hairdresser
