// The runner's night sky turning to day: five gradients fading into each
// other with the dawn clock, star and city strips, the moon going down and
// the sun coming up from the third stage, drifting clouds, and the comet,
// UFO and witch that come back while it is still night.
#include <algorithm>
#include <cmath>

#include "game/core/startup_globals.hpp"
#include "game/display/sprite_sheets_def.hpp"
#include "game/display/ui_effects.hpp"
#include "game/minigames/dream/minigame_runner.hpp"
#include "game/minigames/ui_parts.hpp"
#include "platform/display/shapes.hpp"
#include "platform/math/geometry.hpp"

namespace minigame_runner {

namespace display = platform::display;
using minigame_lib_ui::random_int;
using platform::anim::TimerEvent;
using physics_common::tween;

namespace {

const char* const kRecycle = "images/minigames/recycle/";
// Width and height of each cloud picture, indexed by the picture number less one. The widest is
// 141, so a cloud centred 100 points past the left edge is wholly out of sight.
const float kCloudSizes[3][2] = {{141, 66}, {111, 65}, {111, 65}};

NodePtr image(display::Node* parent, const std::string& file, float w, float h, float x, float y) {
  auto img = display::new_image(parent, std::string(kFolder) + file, w, h);
  img->x = x;
  img->y = y;
  return img;
}

// Gives null when the sheet cannot be made, so a caller has to test the result before placing it.
// Otherwise the sprite is already playing its one sequence over the listed frames, with ms as that
// sequence's time.
std::shared_ptr<display::Sprite> sheet_sprite(display::Node* parent, const std::string& file,
                                              const sprite_sheets_def::SheetData& data, std::vector<int> frames,
                                              double ms) {
  auto sheet = display::new_image_sheet(std::string(kFolder) + file, data.frames, data.sheetContentWidth,
                                        data.sheetContentHeight);
  if (!sheet) return nullptr;
  auto sp = display::new_sprite(parent, sheet, {{"play", std::move(frames), ms, 0}});
  sp->play();
  return sp;
}

}  // namespace

// Places what the sky shows at the opening and registers each piece in items under its name,
// because background_animation and sky_motion find the pieces by key and skip a key that is gone.
void Runner::build_sky() {
  auto back = layer("back"), houses_back = layer("houses_back");
  // Gradient 2 goes in first and gradient 1 over it, so fading gradient 1 uncovers the next sky
  // instead of an empty background.
  for (int n : {2, 1}) {
    auto g = image(back.get(), "r_bg" + std::to_string(n) + ".png", s.width, 360, s.cx, s.cy);
    g->name = "bg_gradient_" + std::to_string(n);
    (*items)[g->name] = g;
  }
  // The strips are 704 wide but stand 703 apart, so they overlap by one point and leave no dark
  // seam between them.
  for (int i = 1; i <= 2; ++i) {
    auto strip = image(back.get(), "r_stars.png", 704, 360, s.cx + (i - 1) * 703, s.cy);
    strip->name = "background_" + std::to_string(i);
    strip->fields["offset"] = 703;
    // A factor, not a distance: sky_motion multiplies it by speed_level. With a frame factor of
    // 0.5 and speed level 5 a star strip moves 0.125 points a step, and the city below, with twice
    // the factor, 0.25, which makes it look nearer.
    strip->fields["speed"] = 0.05 * frame_factor;
    (*items)["background_" + std::to_string(i)] = strip;
  }
  auto moon = image(back.get(), "r_moon" + std::to_string(random_int(1, 3)) + ".png", 105, 105, s.cx + 190, s.cy - 95);
  moon->name = "moon";
  (*items)["moon"] = moon;
  auto city1 = image(houses_back.get(), "r_city1.png", 580, 132, s.cx, s.bottom);
  auto city2 = image(houses_back.get(), "r_city2.png", 440, 132, s.cx + 580, s.bottom);
  city1->name = "background_3";
  city2->name = "background_4";
  for (auto& c : {city1, city2}) {
    // Anchored at the foot, so the skyline stands on the bottom edge whatever its height.
    c->anchorY = 1;
    c->fields["offset"] = 580;
    c->fields["speed"] = 0.1 * frame_factor;
  }
  (*items)["background_3"] = city1;
  (*items)["background_4"] = city2;
}

// The first comet, UFO and witch come without a check; each later visit is booked by the one
// before it when it ends. The timers hold the runner weakly, so a pending one does not keep a
// finished game alive.
void Runner::start_visitors() {
  auto w = weak();
  add_timer("spawn_timer1", random_int(1000, 3000), [w](TimerEvent&) {
    if (auto g = w.lock()) g->new_comet();
  });
  add_timer("spawn_timer2", random_int(3000, 10000), [w](TimerEvent&) {
    if (auto g = w.lock()) g->new_ufo();
  });
  add_timer("spawn_timer3", random_int(10000, 15000), [w](TimerEvent&) {
    if (auto g = w.lock()) g->new_witch();
  });
  // sky_motion loops up to this count, and each cloud is replaced under its own number, so the
  // number of clouds stays what is drawn here.
  cloud_count = random_int(4, 6);
  for (int i = 1; i <= cloud_count; ++i) new_clouds(i, true);
}

// One step of the dawn clock. With a frame factor of 0.5 stage_fade loses 0.0005 a call, so a
// stage lasts about 2000 calls and the four stages about 8000. Once dawn_stage is 5 only the
// drifting is left.
void Runner::background_animation() {
  if (dawn_stage < 5) {
    stage_fade -= 0.001 * frame_factor;
    if (stage_fade <= 0) {
      debug("remove gr " + std::to_string(dawn_stage));
      destroy_item("bg_gradient_" + std::to_string(dawn_stage));
      // Reset before the next stage, whose gradient is still fully opaque and starts its own fade
      // from 1.
      stage_fade = 1;
      ++dawn_stage;
      if (dawn_stage < 5) {
        // Entering stage n brings in gradient n + 1 behind gradient n, so there are two at a time:
        // one fading and one showing through. Stage 4 brings in the fifth, which stays as the day
        // sky.
        auto g = image(layer("back").get(), "r_bg" + std::to_string(dawn_stage + 1) + ".png", s.width, 360, s.cx, s.cy);
        g->name = "bg_gradient_" + std::to_string(dawn_stage + 1);
        g->to_back();
        (*items)[g->name] = g;
        if (dawn_stage == 3) {
          debug("add sune");
          auto sun = display::new_group(layer("back").get());
          sun->name = "sun_group";
          sun->x = s.right + 70;
          sun->y = s.cy;
          // The new gradient has already been sent to the back, so this position is counted with
          // it in place. Swapping the two steps would change the sun's depth.
          layer("back")->insert(2, sun);
          (*items)["sun_group"] = sun;
          auto body = image(sun.get(), "r_sun.png", 80, 80, 0, 0);
          body->name = "sun";
          (*items)["sun"] = body;
          auto shine = image(sun.get(), "r_sun_shine.png", 126, 126, 0, 0);
          shine->name = "sun_shine";
          (*items)["sun_shine"] = shine;
          sun_shine_animation(shine);
        }
      } else {
        // The star strips are fading out with the whole night, so by the end of stage 4 they are
        // all but invisible and can go.
        destroy_item("background_1");
        destroy_item("background_2");
        if (auto* u = iface())
          if (u->groups && u->groups->count("progress_bar")) {
            ui_effects::BounceParams b;
            b.times = {135, 135, 135, 135};
            b.scales = {1.075, 1, 1.06, 1};
            ui_effects::bounce(u->groups->at("progress_bar"), b);
          }
        minigame_parts::sound("success");
        game_won();
        // Mended: the sky keeps drifting on the frame that brings the day, so its clouds do not stall a frame.
        sky_motion();
        // The sky has already moved on this call; running on to the end would move it a second
        // time.
        return;
      }
    } else if (auto g = item("bg_gradient_" + std::to_string(dawn_stage))) {
      g->alpha = static_cast<float>(stage_fade);
    }
    // A quarter of the stage rate, so this value runs from 1 to 0 over all four stages together.
    // It dims the stars and, turned round, fills the progress bar: halfway through stage 3 it is
    // about 0.375 and the bar stands at 0.625.
    night_fade -= 0.001 * frame_factor / 4;
    for (const char* k : {"background_1", "background_2"})
      if (auto strip = item(k)) strip->alpha = static_cast<float>(std::max(0.0, night_fade));
    if (auto* u = iface())
      if (auto fill = u->item("bar_fill")) fill->xScale = static_cast<float>(std::clamp(1 - night_fade, 0.0, 1.0));
  }
  sky_motion();
}

// Moves everything in the sky by one step, scaled by speed_level, so the sky quickens along with
// the roofs. It is separate from the fading because it has to go on after the last stage.
void Runner::sky_motion() {
  for (int i = 1; i <= 4; ++i) {
    auto strip = item("background_" + std::to_string(i));
    if (!strip) continue;
    const float offset = strip->fields.value("offset", 0.f);
    strip->x -= static_cast<float>(speed_level * strip->fields.value("speed", 0.0));
    // A strip that has gone one offset left of the centre jumps to one offset right of it. A star
    // strip at cx - 703 goes to cx + 703, just as its partner fills the middle.
    if (strip->x <= s.cx - offset) strip->x = s.cx + offset;
  }
  // The sun climbs (y shrinks upwards) while the moon below sinks by the same amount a step; the
  // sun crosses at half the moon's pace.
  if (auto sun = item("sun_group")) {
    sun->x -= static_cast<float>(speed_level * 0.0175);
    sun->y -= static_cast<float>(speed_level * 0.00525);
  }
  if (auto moon = item("moon")) {
    moon->x -= static_cast<float>(speed_level * 0.035);
    moon->y += static_cast<float>(speed_level * 0.00525);
    // Compared with half its width, so the moon is removed only after its right side has left the
    // screen.
    if (moon->x < s.left - moon->width() / 2) destroy_item("moon");
  }
  for (int i = 1; i <= cloud_count; ++i) {
    auto cloud = item("cloud" + std::to_string(i));
    if (!cloud) continue;
    cloud->x -= static_cast<float>(cloud->fields.value("move_speed", 0.0) * speed_level);
    if (cloud->x <= s.left - 100) {
      // The old cloud goes first, because the new one is registered under the same key.
      destroy_item("cloud" + std::to_string(i));
      new_clouds(i, false);
    }
  }
}

// An endless pulse in two legs: out to a random look, back to full size and opacity, then this
// method again with fresh values. When the runner or the shine is gone, a weak pointer comes back
// empty and the chain ends.
void Runner::sun_shine_animation(const NodePtr& shine) {
  if (!shine) return;
  auto w = weak();
  std::weak_ptr<display::Node> ws = shine;
  // The time is drawn before the looks, in one order for every compiler.
  const int ms = random_int(800, 1500);
  auto out = tween(ms, nullptr,
                   {{"alpha", random_int(70, 100) / 100.0}, {"xScale", random_int(95, 105) / 100.0},
                    {"yScale", random_int(95, 105) / 100.0}});
  out.on_complete = [w, ws](const auto&) {
    auto g = w.lock();
    auto sh = ws.lock();
    if (!g || !sh) return;
    auto back = tween(random_int(800, 1500), nullptr, {{"alpha", 1}, {"xScale", 1}, {"yScale", 1}});
    back.on_complete = [w, ws](const auto&) {
      if (auto g2 = w.lock()) g2->sun_shine_animation(ws.lock());
    };
    g->add_transition("sun_shine", sh, back);
  };
  add_transition("sun_shine", shine, out);
}

// Puts cloud `number` in the sky. An initial one is spread over the screen, a later one enters
// from beyond the right edge.
void Runner::new_clouds(int number, bool initial) {
  const int k = random_int(1, 3);
  auto cloud = display::new_image(layer("houses_back").get(), std::string(kRecycle) + "cloud" + std::to_string(k) + ".png",
                                  kCloudSizes[k - 1][0], kCloudSizes[k - 1][1]);
  cloud->name = "cloud" + std::to_string(number);
  cloud->y = static_cast<float>(random_int(static_cast<int>(s.bottom - 150), static_cast<int>(s.bottom - 80)));
  cloud->alpha = 0.275f;
  cloud->fields["index"] = number;
  // Between 0.06 and 0.09, multiplied by speed_level in sky_motion: at speed 5 a cloud drifts 0.3
  // to 0.45 points a step, and the differences keep the clouds from moving as one block.
  cloud->fields["move_speed"] = random_int(60, 90) / 1000.0;
  cloud->to_back();
  // The number spaces the opening clouds: cloud 1 starts at 150 to 300, cloud 2 at 300 to 450, so
  // they do not pile up in one place.
  cloud->x = static_cast<float>(initial ? random_int(0, 150) + number * 150
                                        : random_int(static_cast<int>(s.right + 100), static_cast<int>(s.right + 300)));
  (*items)[cloud->name] = cloud;
}

// One sprite serves every comet; it is made on the first visit and then placed again. Without a
// sheet the method returns before booking anything, so no further comet is tried.
void Runner::new_comet() {
  if (!comet_sprite) {
    comet_sprite = sheet_sprite(layer("back").get(), "comet_sheet.png", sprite_sheets_def::getCometSpriteSheetData(),
                                {1, 2, 3, 2, 3, 2}, 400);
    if (!comet_sprite) return;
    comet_sprite->name = "comet";
    (*items)["comet"] = comet_sprite;
  }
  layer("back")->insert(comet_sprite);
  // The start bound: from the right edge less 200 up to the bottom edge's y plus 500.
  const int lo = static_cast<int>(s.right - 200), hi = static_cast<int>(s.bottom + 500);
  const double x0 = random_int(std::min(lo, hi), std::max(lo, hi)), y0 = s.top - 50;
  const double sc = random_int(5, 10) / 10.0;
  comet_sprite->xScale = comet_sprite->yScale = static_cast<float>(sc);
  comet_sprite->alpha = 1;
  comet_sprite->x = static_cast<float>(x0);
  comet_sprite->y = static_cast<float>(y0);
  const double e = random_int(static_cast<int>(x0 - 500), static_cast<int>(x0 - 300));
  // The middle control point lies left of the end point, which bends the fall into a curve instead
  // of a straight line.
  const double xs[3] = {x0, e - random_int(100, 200), e};
  const double ys[3] = {y0, s.bottom - random_int(-50, 50), s.bottom + 150.0};
  auto curve = platform::math::quadratic_bezier(xs, ys);
  // Progress a tick, scaled by size so small comets look farther away and slower: at full size
  // about 0.0125, at half size about 0.00625.
  const double step = random_int(23, 27) / 1000.0 * sc / 2;
  // Shared, so the count lives on from tick to tick with the timer's callback.
  auto progress = std::make_shared<double>(0);
  auto w = weak();
  const double frame = startup_globals().frame_time > 0 ? startup_globals().frame_time : 1000.0 / 60 - 1;
  add_timer("comet", 2 * frame, [w, curve, step, progress](TimerEvent& ev) {
    auto g = w.lock();
    auto c = g ? g->comet_sprite : nullptr;
    if (!c) return;
    *progress += step;
    if (*progress < 1) {
      const auto p = curve(*progress);
      // The heading is taken from the old position to the new one, so it has to be worked out
      // before x and y are overwritten.
      const double angle = std::atan2(p.y - c->y, p.x - c->x) * 180 / M_PI + 180;
      c->x = static_cast<float>(p.x);
      c->y = static_cast<float>(p.y);
      c->rotation = static_cast<float>(angle);
    }
    // From a fifth of the way the comet loses 0.04 opacity a tick and is gone after about 25
    // ticks. At full size that is 16 ticks of flight and 25 of fading, about 0.51 of the curve, so
    // it dies out in mid-air.
    if (*progress >= 0.2) c->alpha = std::max(0.f, c->alpha - 0.04f);
    if (c->alpha <= 0) {
      ev.handle.cancel();
      g->timers->erase("comet");
      g->add_timer("spawn_timer1", random_int(0, 5000), [w](TimerEvent&) {
        // Checked when the timer fires, not when it is set, since the round may end or the sun may
        // rise in between. From stage 3 on no new visitor comes, while one already under way
        // finishes.
        if (auto g2 = w.lock(); g2 && !g2->is_game_over && g2->dawn_stage < 3) g2->new_comet();
      });
    }
  }, 0);
}

void Runner::new_ufo() {
  auto hb = layer("houses_back");
  if (!ufo_sprite) {
    ufo_sprite = sheet_sprite(hb.get(), "ufo_sheet.png", sprite_sheets_def::getUfoSpriteSheetData(), {1, 2, 3}, 350);
    if (!ufo_sprite) return;
    ufo_sprite->name = "ufo";
    (*items)["ufo"] = ufo_sprite;
  }
  hb->insert(ufo_sprite);
  ufo_sprite->y = static_cast<float>(random_int(static_cast<int>(s.cy - 100), static_cast<int>(s.cy)));
  ufo_sprite->xScale = ufo_sprite->yScale = random_int(7, 10) / 10.f;
  // Each bob is measured from this fixed height, so the random lifts do not add up and carry the
  // UFO away.
  const float original_y = ufo_sprite->y;
  auto w = weak();
  // Two legs of 750 ms fill the 1500 ms between ticks. The bob moves y and the crossing moves x
  // under another name, so neither replaces the other.
  add_timer("ufo_bob", 1500, [w, original_y](TimerEvent&) {
    auto g = w.lock();
    if (!g || !g->ufo_sprite) return;
    auto up = tween(750, "inOutSine", {{"y", original_y - random_int(2, 4)}});
    up.on_complete = [w, original_y](const auto&) {
      if (auto g2 = w.lock(); g2 && g2->ufo_sprite)
        g2->add_transition("ufo_bob", g2->ufo_sprite, tween(750, "inOutSine", {{"y", original_y}}));
    };
    g->add_transition("ufo_bob", g->ufo_sprite, up);
  }, 0);
  const bool from_left = random_int(1, 2) == 1;
  ufo_sprite->x = from_left ? s.left - 100 : s.right + 100;
  // Falls inside the flight, as the shortest crossing takes 15000 ms.
  add_timer("ufo_sound", random_int(4000, 7000), [](TimerEvent&) { minigame_parts::sound("run_ufo"); });
  auto cross = tween(random_int(15000, 20000), nullptr, {{"x", from_left ? s.right + 100 : s.left - 100}});
  cross.on_complete = [w](const auto&) {
    auto g = w.lock();
    if (!g) return;
    // The bob timer repeats without end and would go on moving the hidden UFO until the next
    // visit, so it is stopped along with its transition.
    g->cancel_timer("ufo_bob");
    g->cancel_transition("ufo_bob");
    g->add_timer("ufo_spawn_timer", random_int(3000, 8000), [w](TimerEvent&) {
      if (auto g2 = w.lock(); g2 && !g2->is_game_over && g2->dawn_stage < 3) g2->new_ufo();
    });
  };
  add_transition("ufo", ufo_sprite, cross);
}

void Runner::new_witch() {
  auto hb = layer("houses_back");
  if (!witch) {
    witch = image(hb.get(), "r_witch.png", 51, 39, 0, 0);
    witch->name = "witch";
    (*items)["witch"] = witch;
  }
  hb->insert(witch);
  // The witch shrinks by 0.25 on the way up, for example from 0.9 to 0.65, which makes her seem to
  // fly off into the distance.
  const float sc = random_int(8, 10) / 10.f, e = sc - 0.25f;
  float end_x;
  float end_sx;
  if (random_int(1, 2) > 1) {
    witch->x = static_cast<float>(random_int(static_cast<int>(s.right - 200), static_cast<int>(s.right + 100)));
    // A negative scale mirrors the picture for the flight to the left. The end scale carries the
    // same sign; otherwise the tween would pass through zero and turn her round in mid-air.
    witch->xScale = -sc;
    end_sx = -e;
    end_x = static_cast<float>(random_int(static_cast<int>(s.left - 200), static_cast<int>(s.left + 100)));
  } else {
    witch->x = static_cast<float>(random_int(static_cast<int>(s.left - 100), static_cast<int>(s.left + 200)));
    witch->xScale = sc;
    end_sx = e;
    end_x = static_cast<float>(random_int(static_cast<int>(s.right - 100), static_cast<int>(s.right + 200)));
  }
  witch->yScale = sc;
  witch->y = s.bottom + 50;
  add_timer("witch_sound", random_int(2000, 4000),
            [](TimerEvent&) { minigame_parts::sound(random_int(1, 2) == 1 ? "run_witch1" : "run_witch2"); });
  auto fly = tween(random_int(5000, 7000), "inQuad",
                   {{"x", end_x}, {"y", s.top - 100}, {"xScale", end_sx}, {"yScale", e}, {"alpha", 0.75}});
  auto w = weak();
  fly.on_complete = [w](const auto&) {
    if (auto g = w.lock())
      g->add_timer("witch_timer", random_int(10000, 20000), [w](TimerEvent&) {
        if (auto g2 = w.lock(); g2 && !g2->is_game_over && g2->dawn_stage < 3) g2->new_witch();
      });
  };
  add_transition("witch", witch, fly);
}

}  // namespace minigame_runner
