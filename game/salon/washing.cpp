// The washing station: the foam on the pet's head (poured, rubbed away,
// dripping) and the washing chair with its faucet and basin.
#include <algorithm>
#include <cmath>

#include "game/character/lib_character.hpp"
#include "game/effects/lib_particles.hpp"
#include "game/salon/salon_objects.hpp"
#include "game/state/lib_stats.hpp"
#include "game/state/state_env.hpp"
#include "platform/display/shapes.hpp"
#include "platform/input/touch.hpp"

namespace scene_hairdresser {

namespace pd = platform::display;
namespace lp = lib_particles;

namespace {

const Json& foam_looks() {
  static const Json l = {
      {"shampoo_1", {{"image", "shampoo/shampoo1.png"}, {"bubble", "shampoo/shampoo1_bubble.png"}}},
      {"shampoo_2", {{"image", "shampoo/shampoo2.png"}, {"bubble", "shampoo/shampoo2_bubble.png"}}},
      {"shampoo_3", {{"image", "shampoo/shampoo3.png"}, {"bubble", "shampoo/shampoo3_bubble.png"}}}};
  return l;
}

int messy_of(const Json& v) { return v.is_number() ? v.get<int>() : 0; }

}  // namespace

int rubbed_messy(int messy) { return messy == 0 ? 2 : (messy == 2 ? 1 : messy); }

std::shared_ptr<ShampooFoam> new_shampoo_attachment(NodePtr particles_group, std::function<bool()> is_water_running) {
  auto f = std::make_shared<ShampooFoam>();
  f->name = "shampoo_attachment";
  f->particles_group = std::move(particles_group);
  f->is_water_running = std::move(is_water_running);
  auto t = f->add_area("touch", f.get(), 0, 0, 90);
  t->yScale = 0.6f;
  t->alpha = 0.25f;
  f->listen(t);
  lp::particle_params q;
  q.particle_id = "automatic";
  q.particles_group = f->particles_group;
  q.fx_id = kFxId;
  q.loop = true;
  q.emission_rate = 5;
  q.delay = 500;
  q.group = f;
  q.x = q.y = 0;
  lp::hairdresser_shampoo_bubbles_particles(q);
  f->on_destroy = [](lib_object::DisplayObject& o) {
    auto& s = static_cast<ShampooFoam&>(o);
    // Mended: no WARNING prefix, the foam goes with every pet and room, a normal end and no problem.
    debug("new_shampoo_attachment.on_destroy");
    stop_channel(s.foaming_channel_id);
    lp::particle_params d;
    d.destroy = true;
    lp::hairdresser_waterdrops_particles(d);
    for (const char* id : {"manual", "automatic"}) {
      d.particle_id = id;
      lp::hairdresser_shampoo_bubbles_particles(d);
    }
  };
  return f;
}

NodePtr ShampooFoam::picture() const { return def.is_object() ? item(id) : nullptr; }

void ShampooFoam::set_shampoo(const std::string& sid) {
  id = sid.empty() ? "none" : sid;
  def = foam_looks().contains(id) ? foam_looks()[id] : Json();
  if (id != "none" && def.is_null()) debug("set_shampoo: no foam look " + id);
  for (const char* look : {"shampoo_1", "shampoo_2", "shampoo_3"}) {
    const std::string hide = std::string("hide_") + look;
    cancel_transition(hide);
    auto pic = item(look);
    if (look == id || !pic || !pic->isVisible) continue;
    const bool none = id == "none";
    std::weak_ptr<Node> wp = pic;
    tween(*this, hide, pic, none ? 250 : 750, {{"xScale", 0.01}, {"yScale", 0.01}}, "inSine", [wp] {
      if (auto p = wp.lock()) p->isVisible = false;
    }, none ? 0 : 750);
  }
  if (!def.is_object()) return;
  auto pic = item(id);
  if (!pic) pic = add_picture(id, def["image"].get<std::string>(), 28, 14, this);
  if (!pic) return;
  pic->xScale = pic->yScale = 0.01f;
  pic->isVisible = true;
  pic->to_front();
}

void ShampooFoam::pour(bool on, const std::string& sid) {
  const std::string want = sid.empty() ? "shampoo_1" : sid;
  if (want != id) {
    auto_foam(false);
    set_shampoo(want);
  }
  if (!on) {
    cancel_transition("pour");
    return;
  }
  auto pic = picture();
  if (!pic || (transitions && transitions->count("pour")) || pic->xScale >= 1) return;
  const double ms = 1500 * (1 - pic->xScale);
  std::weak_ptr<ShampooFoam> weak = std::static_pointer_cast<ShampooFoam>(shared_from_this());
  tween(*this, "pour", pic, ms, {{"xScale", 1}, {"yScale", 1}}, "outSine", nullptr, 500, [weak, pic] {
    pic->isVisible = true;
    if (auto s = weak.lock()) s->auto_foam(true);
  });
}

bool ShampooFoam::foam() {
  auto pic = picture();
  if (!pic || !pic->isVisible) return false;
  // The amount is kept in double precision beside the drawn scale, so a
  // full foam takes its 160 steps whatever a float would round to.
  double amount = pic->fields.value("amount", static_cast<double>(pic->xScale));
  if (static_cast<float>(amount) != pic->xScale) amount = pic->xScale;
  if (amount > 0.2) {
    const double s = std::clamp(amount - 0.005, 0.0, 1.0);
    pic->fields["amount"] = s;
    pic->xScale = pic->yScale = static_cast<float>(s);
    shampoo_particles(true);
    play_foaming_sound(true);
    return true;
  }
  pic->isVisible = false;
  auto_foam(false);
  return false;
}

void ShampooFoam::auto_foam(bool on) {
  if (!on) {
    shampoo_particles_auto(false);
    return;
  }
  auto pic = picture();
  if (pic && pic->isVisible && is_water_running && is_water_running()) shampoo_particles_auto(true);
}

namespace {
void bubbles(ShampooFoam& f, const char* pid, bool on) {
  lp::particle_params q;
  q.particle_id = pid;
  if (!on) {
    q.stop = true;
    lp::hairdresser_shampoo_bubbles_particles(q);
    return;
  }
  if (!f.def.is_object()) return;
  q.particles_group = f.particles_group;
  q.fx_id = kFxId;
  q.group = f.shared_from_this();
  q.x = q.y = 0;
  q.properties = {{"imagePath", image(f.def["bubble"].get<std::string>())}, {"imageWidth", 25}, {"imageHeight", 25}};
  if (std::string(pid) == "automatic") {
    q.loop = true;
    q.emission_rate = 5;
    q.delay = 500;
  }
  q.play = true;
  lp::hairdresser_shampoo_bubbles_particles(q);
}
}  // namespace

void ShampooFoam::shampoo_particles(bool on) { bubbles(*this, "manual", on); }
void ShampooFoam::shampoo_particles_auto(bool on) { bubbles(*this, "automatic", on); }

void ShampooFoam::play_foaming_sound(bool on) {
  if (!on) {
    stop_channel(foaming_channel_id);
    return;
  }
  if (foaming_channel_id) return;
  std::weak_ptr<ShampooFoam> weak = std::static_pointer_cast<ShampooFoam>(shared_from_this());
  foaming_channel_id = play("shampoo_apply_" + std::to_string(state_env::random_int(1, 5)), {.done = [weak] {
    if (auto s = weak.lock()) s->foaming_channel_id.reset();
  }});
}

void ShampooFoam::water_particles(bool on, std::optional<double> delay) {
  cancel_timer("water_particles");
  if (on) {
    lp::particle_params q;
    q.group = shared_from_this();
    q.x = q.y = 0;
    q.particles_group = particles_group;
    q.play = true;
    lp::hairdresser_waterdrops_particles(q);
    water_running = true;
    return;
  }
  std::weak_ptr<ShampooFoam> weak = std::static_pointer_cast<ShampooFoam>(shared_from_this());
  after(*this, "water_particles", delay.value_or(5000), [weak] {
    lp::particle_params q;
    q.stop = true;
    lp::hairdresser_waterdrops_particles(q);
    if (auto s = weak.lock()) s->water_running = false;
  });
}

std::pair<bool, bool> ShampooFoam::stop() {
  const bool was_running = water_running;
  const bool foam_left = foam();
  water_particles(false, 0);
  if (foam_left) set_shampoo("none");
  auto_foam(false);
  return {foam_left || was_running, was_running};
}

bool ShampooFoam::touch(const TouchEvent& e) {
  auto* r = current_room();
  auto pet = r ? r->pet() : nullptr;
  auto self = shared_from_this();
  if (e.phase == "began") {
    platform::input::set_focus(item("touch"), e.id);
    focused = true;
    has_hair = messy_of(lib_stats::get_character_data("hair")) > 0;
    return true;
  }
  if (!focused) return true;
  auto area = item("touch");
  if (e.phase == "moved") {
    bool inside = false;
    if (area) {
      const auto b = area->content_bounds();
      inside = e.x >= b.xMin && e.x <= b.xMax && e.y >= b.yMin && e.y <= b.yMax;
    }
    if (inside) {
      if (!foam()) return true;
      if (pet && !pet->fields.value("is_shampooing", false)) {
        pet->fields["is_shampooing"] = true;
        send_salon_action("hairdresser_shampoo_start");
        messy_counter = 0;
      }
      const int messy = messy_of(lib_stats::get_character_data("messy_hair"));
      if (has_hair && messy != 1 && ++messy_counter > 50) {
        messy_counter = 0;
        lib_stats::set_character_data("messy_hair", rubbed_messy(messy));
        if (pet) pet->set_full_skin();
      }
    } else if (pet && pet->fields.value("is_shampooing", false)) {
      pet->fields["is_shampooing"] = false;
      send_salon_action("hairdresser_shampoo_end");
    }
    return true;
  }
  if (e.phase == "ended" || e.phase == "cancelled") {
    platform::input::set_focus(nullptr, e.id);
    focused = false;
    has_hair = false;
    if (pet && pet->fields.value("is_shampooing", false)) {
      pet->fields["is_shampooing"] = false;
      send_salon_action("hairdresser_shampoo_end", {"washing_chair"});
    }
    reset_pet_eyes();
  }
  return true;
}

// --- the washing chair ---------------------------------------------------------------------

std::shared_ptr<WashingChair> new_washing_chair(const ObjectParams& p) {
  auto w = std::make_shared<WashingChair>();
  w->name = "washing_chair";
  w->params_ = p;
  auto back = w->add_layer("back");
  auto faucet = w->add_layer("faucet");
  auto running = w->add_layer("running_water");
  auto front = w->add_layer("front");
  w->add_layer("character");
  for (auto& l : {faucet, running}) {
    l->x = -17;
    l->y = -189;
  }
  auto fo = w->add_group("faucet_opened", "faucet");
  auto fc = w->add_group("faucet_closed", "faucet");
  const float ay = 0.967741935483871f;
  w->add_picture("sink", "washing_chair_back.png", 171, 248, back.get(), 0, 0, ay);
  w->add_picture("water", "washing_chair_water.png", 96, 41, back.get(), 0, -163.5f);
  w->add_picture("chair", "washing_chair_front.png", 171, 248, front.get(), 0, 0, ay);
  w->add_picture("faucet_c", "washing_chair_pipe_closed.png", 60, 50, fc.get(), 0, 0, 1);
  w->add_picture("faucet_o", "washing_chair_pipe_open.png", 60, 50, fo.get(), 0, 0, 1);
  Json d = {{"idx", "running_water"}, {"sprite_data", "images.hairdresser.water_hair.water_hair"}, {"image", image("water_hair/water_hair.png")}, {"width", 54},
            {"height", 36}, {"anchor_y", 0}, {"x", 18.5}, {"y", -26}, {"layer", "running_water"},
            {"no_autoplay", true}};
  w->load_def(Json::array({d}));
  w->add_picture("faucet_top", "washing_chair_pipe.png", 26, 26, running.get(), 17, -19, 1);
  auto ft = w->add_area("faucet_touch", faucet.get(), -10, -40, 30);
  ft->fields["kind"] = "faucet";
  auto ct = w->add_area("character_touch", front.get(), 0, -90, 80, 100);
  ct->fields["kind"] = "put_character_on";
  w->listen(ft);
  w->listen(ct);
  w->on_destroy = [](lib_object::DisplayObject& o) { static_cast<WashingChair&>(o).play_water_sound(false); };
  w->open(false, true);
  place(*w, p);
  return w;
}

void WashingChair::open(bool on, bool instant) {
  if (auto g = group("faucet_opened")) g->isVisible = on;
  if (auto g = group("faucet_closed")) g->isVisible = !on;
  is_opened = on;
  cancel_transition("open_water");
  auto stream = item("running_water");
  auto sprite = std::dynamic_pointer_cast<pd::Sprite>(stream);
  if (instant) {
    fill(on, true);
    if (stream) {
      stream->xScale = stream->yScale = on ? 1.0f : 0.1f;
      stream->alpha = on ? 1.0f : 0.05f;
      stream->isVisible = on;
    }
    if (sprite) on ? sprite->play() : sprite->pause();
  } else if (on) {
    if (sprite) sprite->play();
    if (stream) stream->isVisible = true;
    tween(*this, "open_water", stream, 250, {{"xScale", 1}, {"yScale", 1}, {"alpha", 1}}, "inSine",
          [this] { fill(true); });
  } else {
    std::weak_ptr<Node> ws = stream;
    tween(*this, "open_water", stream, 150, {{"xScale", 0.5}, {"yScale", 0.1}, {"alpha", 0.05}}, "inSine", [ws] {
      auto s = ws.lock();
      if (auto sp = std::dynamic_pointer_cast<pd::Sprite>(s)) sp->pause();
      if (s) s->isVisible = false;
    });
    fill(false);
  }
  play_water_sound(on);
}

void WashingChair::fill(bool on, bool instant) {
  cancel_transition("fill");
  auto water = item("water");
  if (!water) return;
  if (instant) {
    water->isVisible = on;
    water->xScale = water->yScale = on ? 1.0f : 0.1f;
    return;
  }
  if (on) {
    tween(*this, "fill", water, 1250, {{"xScale", 1}, {"yScale", 1}}, "outSine", nullptr, 0,
          [water] { water->isVisible = true; });
  } else {
    std::weak_ptr<Node> ww = water;
    tween(*this, "fill", water, 750, {{"xScale", 0.01}, {"yScale", 0.01}}, "inSine", [ww] {
      if (auto w = ww.lock()) w->isVisible = false;
    });
    play("sink_water_off");
  }
}

void WashingChair::play_water_sound(bool on) {
  if (!on) {
    stop_channel(water_sound_channel_id);
    return;
  }
  if (!water_sound_channel_id) water_sound_channel_id = play("spa_water_hot", {.loops = -1});
}

bool WashingChair::insert_character(const PetPtr& pet) {
  if (!pet) return false;
  if (auto l = layer("character")) l->insert(pet);
  pet->x = 10;
  pet->y = -45;
  return true;
}

void WashingChair::on_insert_character(bool on) {
  auto stream = layer("running_water");
  if (!stream) return;
  if (on) {
    stream->to_front();
  } else {
    stream->remove_self();
    insert(2, stream);
  }
}

bool WashingChair::touch(const TouchEvent& e) {
  if (!enabled) return false;
  if (e.phase != "began") return true;
  auto t = e.target.lock();
  const std::string kind = t ? t->fields.value("kind", "") : "";
  if (kind == "faucet") {
    open(!is_opened);
    post_install_event();
    if (params_.on_open) params_.on_open(is_opened);
  } else if (kind == "put_character_on" && params_.put_character_on) {
    params_.put_character_on(e);
  }
  return true;
}

}  // namespace scene_hairdresser
