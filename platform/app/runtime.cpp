#include "platform/app/runtime.hpp"

#include "platform/anim/anim.hpp"
#include "platform/app/alert_view.hpp"
#include "platform/audio/audio.hpp"
#include "platform/effects/effects.hpp"
#include "platform/particles/particles.hpp"
#include "platform/physics/physics.hpp"
#include "platform/display/stage.hpp"
#include "platform/display/texture.hpp"
#include "platform/input/event_bus.hpp"
#include "platform/input/touch.hpp"
#include "platform/native/native.hpp"
#include "platform/net/net.hpp"
#include "platform/scene/scene.hpp"

namespace platform::app {

void wire_platform(Loop& loop) {
  input::set_developer_keys(loop.options().developer);
  loop.set_event_handler([&loop](const SDL_Event& e) { input::handle_sdl_event(e, loop.now_ms()); });
  audio::init();  // silent bookkeeping when no device opens
  loop.add_step(Phase::Services, [](double) {
    audio::pump();
    net::pump();
  });
  loop.add_step(Phase::Timers, [](double now) {
    anim::timers().update(now);
    audio::update(now);
  });
  effects::define_builtin_filters();
  loop.add_step(Phase::Frame, [](double now) { particles::update(now); });
  loop.add_step(Phase::Physics, [](double) { physics::world().step(kFrameMs / 1000.0); });
  loop.add_step(Phase::Render, [&loop](double) { physics::world().draw_debug(loop.draw_list()); });
  loop.add_step(Phase::FrameEnd, [&loop](double) {
    sync_alert_view();
    if (native::exit_requested()) loop.request_exit();
  });
  loop.add_step(Phase::Transitions, [](double now) {
    anim::transitions().update(now);
    scene::update(now);
  });
}

void reset_platform() {
  scene::reset();
  particles::cleanup();
  physics::world().reset();
  audio::shutdown();
  anim::reset();
  input::reset();
  input::bus().clear();
  input::set_dispatch_filter(nullptr);
  display::stage().reset();
}

}  // namespace platform::app
