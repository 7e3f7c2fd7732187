// The fly-in of a prize the pet won (a caught fish): it pops up over the
// HUD, bursts into dust and flies to the corner. It lives beside the room
// particles whose dust it uses.
#include "game/audio/sounds.hpp"
#include "game/core/globals.hpp"
#include "game/home/interface/interface_module.hpp"
#include "game/home/interface/overlay_openers.hpp"
#include "game/home/inventory/home_lib_inventory.hpp"
#include "game/home/inventory/room_particles.hpp"
#include "game/state/lib_stats.hpp"
#include "game/state/state_env.hpp"
#include "platform/display/shapes.hpp"
#include "platform/particles/particles.hpp"

namespace home_lib_interface {

void give_prize(int food_id, const Json& params) {
  auto& hud = module().main_interface;
  const Json picture = home_lib_inventory::prize_picture(food_id);
  if (!hud || picture.is_null()) {
    debug("give_prize: nothing for food " + std::to_string(food_id));
    return;
  }
  const Json p = params.is_object() ? params : Json::object();
  lib_stats::inc_food_qty(food_id, p.contains("qty") && p["qty"].is_number_integer() ? p["qty"].get<int>() : 1, true);
  const ScreenMetrics s = screen();
  // Mended: a "_" parts the clock from the random number, so two prizes won at once can't share a name.
  const std::string key = "prize_" + std::to_string(static_cast<long long>(globals().run_time_ms ? globals().run_time_ms() : 0)) +
                          "_" + std::to_string(state_env::random_int(1, 1000));
  // The HUD's own picture sizes (not the room's 0.75 scale).
  const bool potion = picture["kind"] == "potion";
  auto img = platform::display::new_image(hud.get(), picture["image"].get<std::string>(), potion ? 72 : 84,
                                          potion ? 65 : 76);
  img->name = key;
  img->x = p.contains("x") && p["x"].is_number() ? p["x"].get<float>() : s.CX;
  img->y = p.contains("y") && p["y"].is_number() ? p["y"].get<float>() : s.CY - 50;
  img->xScale = img->yScale = 0.01f;
  (*hud->items)[key] = img;
  if (auto* m = sounds::manager()) m->play_sound("present_find");
  std::weak_ptr<lib_object::DisplayObject> weak = hud;
  platform::anim::TransitionParams pop;
  pop.time = 1000;
  pop.easing = "outElastic";
  pop.props = {{"xScale", 1}, {"yScale", 1}};
  pop.on_complete = [weak, key](const std::shared_ptr<platform::anim::Animatable>&) {
    auto h = weak.lock();
    if (!h || !h->items) return;
    auto it = h->items->find(key);
    if (it == h->items->end()) return;
    auto pic = it->second;
    if (auto* m = sounds::manager()) m->play_sound("present_pickup");
    home_lib_inventory::init_dust_particles();
    if (auto e = platform::particles::find_emitter("E_DUST")) {
      h->insert(e);
      e->x = pic->x;
      e->y = pic->y;
      if (auto t = platform::particles::find_type("P_DUST")) t->settings.colorStart = {1, 1, 1, 1};
      e->start(true);
    }
    const ScreenMetrics sc = screen();
    platform::anim::TransitionParams fly;
    fly.time = 200;
    fly.easing = "inSine";
    fly.props = {{"x", sc.R - 30}, {"y", sc.T + 10}, {"xScale", 0.5}, {"yScale", 0.5}};
    fly.on_complete = [weak, key](const std::shared_ptr<platform::anim::Animatable>&) {
      if (auto h2 = weak.lock()) h2->destroy_item(key);
    };
    h->add_transition(key, pic, fly);
  };
  hud->add_transition(key, img, pop);
}

}  // namespace home_lib_interface
