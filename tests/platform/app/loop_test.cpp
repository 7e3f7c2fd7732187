/*
 * These tests check command-line parsing, then drive the frame loop and the things that hang on
 * it: timers, events, touches, scene changes, alerts and physics. Most go through a Harness,
 * queueing some input or a listener, running whole frames and then reading what changed. The
 * others build an app::Loop by hand between calls to reset_platform. Event bus, timers, scenes and
 * physics world are reached through global functions, so listeners and filters that refer to a
 * test's locals must not be called after that test ends.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <optional>

#include "platform/anim/anim.hpp"
#include "platform/app/runtime.hpp"
#include "platform/app/script.hpp"
#include "platform/input/touch.hpp"
#include "platform/native/native.hpp"
#include "platform/net/net.hpp"
#include "platform/physics/physics.hpp"
#include "platform/display/shapes.hpp"
#include "platform/input/event_bus.hpp"
#include "platform/scene/scene.hpp"
#include "tests/support/harness.hpp"
#include "tests/support/loopback_server.hpp"

using namespace platform;
using input::Json;

TEST(Args, ParsesTheFlagsAndReportsBadOnes) {
  const char* ok[] = {"pomsi", "--headless", "--scene", "home_kitchen", "--frames", "60", "--screenshot", "out.png",
                      "--url", "pomsi://open?scene=town", "--developer", "--load", "midi_to_array"};
  // The count passed in covers the program name as well as the flags, so it has to change with the
  // array: 13 here, 9 for the second run.
  auto o = app::parse_args(13, ok);
  EXPECT_TRUE(o.errors.empty());
  // --load is accepted because --developer is given too; the last row of the bad cases has the
  // same flag without it and is refused.
  EXPECT_EQ(o.load, "midi_to_array");
  EXPECT_TRUE(o.headless);
  EXPECT_TRUE(o.developer);
  EXPECT_EQ(o.scene, "home_kitchen");
  EXPECT_EQ(o.frames, 60);
  EXPECT_EQ(o.screenshot, "out.png");
  EXPECT_EQ(o.url, "pomsi://open?scene=town");

  const char* play[] = {"pomsi", "--play", "s.play", "--report", "r.json", "--clock-offset", "7200.5", "--seed", "42"};
  o = app::parse_args(9, play);
  EXPECT_TRUE(o.errors.empty());
  EXPECT_EQ(o.play, "s.play");
  EXPECT_EQ(o.report, "r.json");
  EXPECT_DOUBLE_EQ(o.clock_offset, 7200.5);
  EXPECT_EQ(o.seed, 42u);

  // Each row must yield exactly one error, and its text is looked for as a part of that error, so
  // a row may quote just the start or the end of the message. The number rows probe the limits: a
  // century is 100 * 365.25 * 86400 = 3155760000 seconds, and -3155760001 lies one second beyond
  // it, while 99999999999 is larger than the 4294967295 allowed for a seed.
  struct Bad {
    std::vector<const char*> argv;
    std::string error;
  } bad[] = {
      {{"pomsi", "--frames", "ten"}, "--frames needs a whole number"},
      {{"pomsi", "--frames", "-3"}, "--frames needs a whole number"},
      {{"pomsi", "--scene"}, "--scene needs a value"},
      {{"pomsi", "--scene", ""}, "--scene needs the name of a scene"},
      {{"pomsi", "--fullscreen"}, "unknown argument '--fullscreen'"},
      {{"pomsi", "--clock-offset", "soon"}, "--clock-offset needs a number of seconds"},
      {{"pomsi", "--clock-offset", "1e308"}, "--clock-offset needs a number of seconds within a century"},
      {{"pomsi", "--clock-offset", "-3155760001"}, "within a century either way"},
      {{"pomsi", "--seed", "-1"}, "--seed needs a whole number from 0 to 4294967295"},
      {{"pomsi", "--seed", "99999999999"}, "--seed needs a whole number"},
      {{"pomsi", "--load", "csv_parse"}, "--load runs a development module only in a developer run"},
  };
  for (auto& b : bad) {
    auto r = app::parse_args(static_cast<int>(b.argv.size()), b.argv.data());
    ASSERT_EQ(r.errors.size(), 1u) << b.error;
    EXPECT_NE(r.errors[0].find(b.error), std::string::npos) << r.errors[0];
  }
}

// The steps are registered in exactly the reverse of the order expected, so a loop that ran them
// as they were added would fail. It also pins where the loop's own work falls within a phase: the
// timer fires before the Timers step, and enterFrame goes out before the Frame step.
TEST(Loop, OneFixedOrderInsideAFrame) {
  test_support::Harness h;
  std::vector<std::string> order;
  auto& loop = h.loop();
  // The step copies name with an init capture, because the pair it is bound to lives in a
  // temporary vector that is gone once this loop ends, while the steps run later.
  for (auto [phase, name] : std::vector<std::pair<app::Phase, std::string>>{
           {app::Phase::Render, "render"},
           {app::Phase::FrameEnd, "frame-end"},
           {app::Phase::LateFrame, "late"},
           {app::Phase::Physics, "physics"},
           {app::Phase::Frame, "frame"},
           {app::Phase::Transitions, "transitions"},
           {app::Phase::Timers, "timers"},
           {app::Phase::Services, "services"},
           {app::Phase::Input, "input"}})
    loop.add_step(phase, [&order, name = name](double) { order.push_back(name); });
  input::bus().add("enterFrame", [&](const Json&) { order.push_back("enterFrame"); return false; });
  input::bus().add("lateEnterFrame", [&](const Json&) { order.push_back("lateEnterFrame"); return false; });
  input::bus().add("lateUpdate", [&](const Json&) { order.push_back("lateUpdate"); return false; });
  // One frame is run and its record thrown away, so that the list compared below holds a single
  // frame from start to end. The timer with no delay is added after that and fires in the very
  // next frame.
  h.frames(1);
  order.clear();
  anim::timers().perform_with_delay(0, [&](anim::TimerEvent&) { order.push_back("timer"); });
  h.frames(1);
  EXPECT_EQ(order, (std::vector<std::string>{"input", "services", "timer", "timers", "transitions", "enterFrame",
                                              "frame", "physics", "lateEnterFrame", "late", "lateUpdate",
                                              "frame-end", "render"}));
}

TEST(Loop, FrameClockAdvancesByAFixedStep) {
  test_support::Harness h;
  h.frames(60);
  // Sixty steps make one second, so a step is 1000 / 60, about 16.67 ms. The tolerance takes up
  // the rounding of adding that fraction sixty times.
  EXPECT_NEAR(h.loop().now_ms(), 1000.0, 1e-6);
  Json seen;
  input::bus().add("enterFrame", [&](const Json& e) { seen = e; return false; });
  h.frames(1);
  // The event of frame 61 carries about 1016.67, not 1000: the clock moves on before enterFrame is
  // sent.
  EXPECT_NEAR(seen["time"].get<double>(), 1000.0 + app::kFrameMs, 1e-6);
}

// Each exit signal ends run() after the frame it arrived in, with the exit event
// the game saves on. Run in a child process: the handlers stay for its life.
TEST(Loop, AnExitSignalEndsTheRunAfterItsFrameWithTheExitEvent) {
  for (int sig : {SIGHUP, SIGTERM, SIGINT}) {
    // The child process reports through its exit code, 0 for a pass, since nothing it changes in
    // memory reaches the parent. A loop that ignored the signal would never return from run().
    EXPECT_EXIT(
        {
          app::catch_exit_signals();
          app::reset_platform();
          app::Loop loop;
          loop.init_null();
          bool exit_event = false;
          input::bus().add("system", [&](const Json& e) {
            // Once true the flag stays true, so a system event that follows the exit event cannot
            // clear it.
            exit_event = exit_event || e["type"] == "applicationExit";
            return false;
          });
          loop.add_step(app::Phase::Frame, [&](double) {
            // The count already includes the frame being run, so raising the signal at 5 and still
            // finding 5 after run() shows that the frame was finished and no sixth one began.
            if (loop.frame_count() == 5) std::raise(sig);
          });
          loop.run();  // no frame limit: only the signal ends it
          std::exit(loop.frame_count() == 5 && exit_event ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "")
        << strsignal(sig);
  }
}

// A headless run computes frames as fast as it can, but not while a transfer
// is in flight: a frame then takes at least its step of real time, so a wait
// of N frames gives a slow server N steps of real time.
TEST(Loop, AHeadlessRunKeepsTheFramePaceWhileATransferIsInFlight) {
  test_support::LoopbackServer server;
  server.route("/slow", test_support::Answer{200, "ok", "text/plain", {}, 250});
  app::reset_platform();
  app::Loop loop;
  app::Options o;
  o.headless = true;
  o.frames = 60 * 60;  // a bound should the answer never come
  loop.init_null(o);
  // The transfer is served from inside the frame, so the callback can read frame_count() and ask
  // for the exit while the loop is running.
  loop.add_step(app::Phase::Services, [](double) { net::pump(); });
  std::optional<net::Response> answer;
  long answered_at = 0;
  net::Options timeout;
  // 20 seconds is well inside the 3600 frames allowed, which last a minute at the frame pace.
  timeout.timeout_ms = 20000;
  // The clock starts before the request is made, so the measured time covers the whole transfer.
  const auto began = std::chrono::steady_clock::now();
  net::get(
      "http://" + server.host() + "/slow",
      [&](const net::Response& r) {
        answer = r;
        answered_at = loop.frame_count();
        loop.request_exit();
      },
      timeout);
  loop.run();
  const double real_ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - began).count();
  ASSERT_TRUE(answer) << "no answer within a minute of frames";
  EXPECT_EQ(answer->status, 200) << answer->error;
  EXPECT_GE(real_ms, 250);
  // An answer after 250 ms allows 250 / 16.67 = 15 frames, plus 2 for the frames at either end. A
  // loop that did not wait would have counted far more by then.
  EXPECT_LE(answered_at, real_ms / app::kFrameMs + 2) << "the frames ran ahead of the transfer";
  app::reset_platform();
}

TEST(Loop, ApplicationEventsAndTheLaunchUrl) {
  app::reset_platform();
  app::Loop loop;
  app::Options o;
  o.url = "pomsi://x?scene=town";
  loop.init_null(o);
  std::vector<Json> sys;
  // The listener is added after init_null and still receives applicationStart, so the start event,
  // with the launch URL in it, must not go out before the first frame.
  input::bus().add("system", [&](const Json& e) { sys.push_back(e); return false; });
  loop.frame();
  loop.suspend();
  loop.suspend();  // only once
  loop.resume();
  ASSERT_EQ(sys.size(), 3u);
  EXPECT_EQ(sys[0]["type"], "applicationStart");
  EXPECT_EQ(sys[0]["url"], "pomsi://x?scene=town");
  EXPECT_EQ(sys[1]["type"], "applicationSuspend");
  EXPECT_EQ(sys[2]["type"], "applicationResume");
  app::reset_platform();
}

TEST(Loop, DispatchFilterSwallowsPerFrameEventsAndPassesOthers) {
  test_support::Harness h;
  int frames = 0, closing = 0, custom = 0;
  input::bus().add("enterFrame", [&](const Json&) { ++frames; return false; });
  input::bus().add("lateUpdate", [&](const Json&) { ++closing; return false; });
  input::bus().add("stats_update", [&](const Json&) { ++custom; return false; });
  int swallowed_closing = 0;
  // The filter is asked before the listeners. When it returns true the event goes no further and
  // dispatch reports it handled; when it returns false the listeners get it as usual, as
  // stats_update does.
  input::set_dispatch_filter([&](std::string_view n, const Json&) {
    if (n == "lateUpdate") ++swallowed_closing;
    return n == "enterFrame" || n == "lateEnterFrame" || n == "lateUpdate";
  });
  h.frames(3);
  EXPECT_TRUE(input::bus().dispatch("enterFrame"));  // reported handled
  input::bus().dispatch("stats_update");
  EXPECT_EQ(frames, 0);
  EXPECT_EQ(closing, 0);
  EXPECT_EQ(swallowed_closing, 3);
  EXPECT_EQ(custom, 1);
  // The filter refers to a local counter, so it has to be taken off before the test ends. The next
  // frame then shows that enterFrame gets through again.
  input::set_dispatch_filter(nullptr);
  h.frames(1);
  EXPECT_EQ(frames, 1);
}

TEST(Loop, AnExceptionInAStepBecomesAnErrorEventAndTheLoopGoesOn) {
  test_support::Harness h;
  // The step throws in both frames, and the frame count still reaches 2, so a frame cut into by an
  // exception is counted and the next one runs.
  h.loop().add_step(app::Phase::Frame, [](double) { throw std::runtime_error("boom"); });
  std::string message;
  input::bus().add("unhandledError", [&](const Json& e) { message = e.value("errorMessage", ""); return false; });
  h.frames(2);
  EXPECT_EQ(message, "boom");
  EXPECT_EQ(h.loop().frame_count(), 2);
}

namespace {
// The scene offers one node to tap and one to drag. A tap is passed on as a "button" event, which
// the harness can record without knowing the scene.
struct Buttons : scene::Scene {
  int taps = 0;
  void create(const Json&) override {
    auto b = display::new_rect(view.get(), 100, 100, 60, 30);
    b->name = "play_button";
    b->add_tap_listener([this](const display::TouchEvent&) {
      ++taps;
      input::bus().dispatch("button", {{"id", "play"}});
      return true;
    });
    auto box = display::new_rect(view.get(), 300, 200, 20, 20);
    box->name = "crate";
    box->add_touch_listener([](const display::TouchEvent& e) {
      auto n = e.target.lock();
      // Taking the focus at "began" keeps the later moves coming to the crate when the finger
      // leaves its 20 by 20 area, as a drag of 100 points does.
      if (e.phase == "began") input::set_focus(n, e.id);
      if (e.phase == "moved") { n->x = e.x; n->y = e.y; }
      return true;
    });
  }
};
}  // namespace

TEST(Harness, TapsFindsDragsAndRecordsThroughTheRealLoop) {
  test_support::Harness h;
  scene::register_scene("buttons", [] { return std::make_shared<Buttons>(); });
  h.record("button");
  ASSERT_TRUE(scene::goto_scene("buttons", {"crossFade", 100}));
  // 150 ms outlasts the 100 ms cross-fade, so the change of scene is over before the first tap.
  h.advance(150);
  EXPECT_EQ(scene::current_name(), "buttons");
  ASSERT_TRUE(h.tap("play_button"));
  EXPECT_EQ(h.events("button").size(), 1u);
  EXPECT_EQ(h.events("button")[0]["id"], "play");
  ASSERT_TRUE(h.drag("crate", -100, -50));
  // The crate starts at (300, 200) and takes the finger's position, so a drag by (-100, -50) ends
  // at (200, 150).
  EXPECT_NEAR(h.find("crate")->x, 200, 0.01);
  EXPECT_NEAR(h.find("crate")->y, 150, 0.01);
  EXPECT_FALSE(h.tap("no_such_button"));
}

TEST(AlertView, ShowsTheOldestAlertAndAnswersTheTappedButton) {
  test_support::Harness h;
  // Buttons are numbered from 1, as the second one answering 2 shows, so -1 can stand for "not
  // answered yet".
  int answer = -1;
  native::show_alert("Quit?", "Do you want to leave the game?", {"No", "Yes"}, [&](int i) { answer = i; });
  h.frames(1);
  ASSERT_TRUE(h.find("native_alert"));
  ASSERT_TRUE(h.tap("native_alert_button_2"));
  EXPECT_EQ(answer, 2);
  h.frames(1);
  EXPECT_FALSE(h.find("native_alert"));
}

// A button pressed in the game may raise an alert at once; the finger lifted
// from it over the alert's button leaves the alert open.
TEST(AlertView, AFingerThatWentDownBeforeTheAlertDoesNotAnswerIt) {
  test_support::Harness h;
  int answer = -1;
  auto button = display::new_rect(nullptr, 240, 210, 480, 40);
  button->add_touch_listener([&](const display::TouchEvent& e) {
    if (e.phase == "began") native::show_alert("Saved", "The game has been saved.", {"OK"}, [&](int i) { answer = i; });
    return true;
  });
  input::touch("began", 240, 210, 7, 0);
  h.frames(1);
  ASSERT_TRUE(h.find("native_alert"));
  // The finger is lifted at the same place and with the same id it went down with. The alert came
  // up in between, so this "ended" has no "began" on the alert's button and must not count as a
  // tap; the full tap further down does.
  input::touch("ended", 240, 210, 7, 20);
  h.frames(1);
  EXPECT_EQ(answer, -1);
  EXPECT_TRUE(h.find("native_alert"));
  ASSERT_TRUE(h.tap("native_alert_button_1"));
  EXPECT_EQ(answer, 1);
}

TEST(AlertView, AnAlertCoversTheSceneBelow) {
  test_support::Harness h;
  auto under = display::new_rect(nullptr, 240, 160, 480, 320);
  int touches = 0;
  under->add_touch_listener([&](const display::TouchEvent&) { ++touches; return true; });
  auto a = native::show_alert("Note", "Hello", {}, [](int) {});
  h.frames(1);
  h.tap_at(20, 20);
  EXPECT_EQ(touches, 0);
  native::cancel(a);
  h.frames(1);
  h.tap_at(20, 20);
  // One tap makes two touches on the node, "began" and "ended". The tap made under the alert added
  // none.
  EXPECT_EQ(touches, 2);
}

TEST(Loop, PhysicsStepsEveryFrameAndMovesTheNode) {
  test_support::Harness h;
  auto ball = display::new_rect(nullptr, 100, 50, 10, 10);
  physics::world().start();
  ASSERT_TRUE(physics::world().add_body(ball, {}));
  h.frames(30);
  // y grows downwards. At that scale 10 points is a third of a metre, far less than half a
  // second's fall, so the check does not hang on the exact integration.
  EXPECT_GT(ball->y, 60);  // half a second of gravity at 30 points per metre
}
