/*
 * Connects the engine's facilities to a frame loop and clears their process-wide state between
 * runs. wire_platform does its setup once, then registers callbacks; the per-frame work happens
 * later, when the loop runs each step under its Phase. The facilities are shared by the whole
 * process while the steps belong to one Loop, so reset_platform clears the former and takes no
 * Loop.
 */
#include "platform/app/runtime.hpp"

#include "platform/anim/anim.hpp"
#include "platform/app/alert_view.hpp"
#include "platform/app/report.hpp"
#include "platform/audio/audio.hpp"
#include "platform/bmfont/font_manager.hpp"
#include "platform/effects/effects.hpp"
#include "platform/particles/particles.hpp"
#include "platform/physics/physics.hpp"
#include "platform/display/stage.hpp"
#include "platform/device/device.hpp"
#include "platform/display/texture.hpp"
#include "platform/fs/fs.hpp"
#include "platform/input/event_bus.hpp"
#include "platform/input/touch.hpp"
#include "platform/native/native.hpp"
#include "platform/net/net.hpp"
#include "platform/scene/scene.hpp"

namespace platform::app {

void wire_platform(Loop& loop) {
  // Comes before the is_simulator() query, so the developer keys follow the environment chosen
  // here.
  if (loop.options().developer) device::set_environment("simulator");
  input::set_developer_keys(device::is_simulator());
  // Images load from the same folders as every other file.
  display::set_base_dir(display::BaseDir::Resource, fs::root(fs::Folder::Resource).string());
  display::set_base_dir(display::BaseDir::Documents, fs::root(fs::Folder::Documents).string());
  display::set_base_dir(display::BaseDir::Caches, fs::root(fs::Folder::Caches).string());
  display::set_base_dir(display::BaseDir::Temporary, fs::root(fs::Folder::Temporary).string());
  // Errors that escape the game's callbacks reach the game's error handler.
  anim::timers().set_error_handler(
      [](const std::string& what) { input::report_unhandled_error(what, "\n\tin a timer callback"); });
  anim::transitions().set_error_handler(
      [](const std::string& what) { input::report_unhandled_error(what, "\n\tin a transition callback"); });
  scene::set_error_handler([](const std::string& what, const std::string& phase) {
    input::report_unhandled_error(what, "\n\tin the scene phase " + phase);
  });
  // Stamped with the loop's clock, the same one ScriptPlayer passes to input::touch, so real and
  // scripted touches share a time base. The lambda holds a reference, so the loop must outlive it.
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
  // Ignores the frame's time: every call advances the world by the same kFrameMs, converted to
  // seconds, so a late frame does not lengthen the step.
  loop.add_step(Phase::Physics, [](double) { physics::world().step(kFrameMs / 1000.0); });
  loop.add_step(Phase::Render, [&loop](double) { physics::world().draw_debug(loop.draw_list()); });
  loop.add_step(Phase::FrameEnd, [&loop](double now) {
    sync_alert_view();
    bmfont::flush_caches(now);
    // An exit asked for through native is polled here, once a frame, and passed on to the loop.
    if (native::exit_requested()) loop.request_exit();
  });
  // Transitions advance before the scene update, both with the same time.
  loop.add_step(Phase::Transitions, [](double now) {
    anim::transitions().update(now);
    scene::update(now);
  });
}

void reset_platform() {
  clear_report_sections();
  scene::reset();
  particles::cleanup();
  physics::world().reset();
  audio::shutdown();
  audio::update(0);  // the next loop's clock starts again at 0
  anim::reset();
  input::reset();
  input::bus().clear();
  input::set_dispatch_filter(nullptr);
  native::reset();
  display::stage().reset();
  bmfont::reset();
}

}  // namespace platform::app
