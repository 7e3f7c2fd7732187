/*
 * Works out where puddles and snow piles lie, fades them as the weather changes, and runs the sky
 * button that swaps day and night. The two spot lists are fixed data that the world turns into map
 * records, and new_puddle builds a spot from such a record and ties it to the "weather_event" bus.
 * Spots and button both read the weather through town_weather, so the editor flag checked there
 * outranks the HUD for both. A tap on the button runs from touch through swap to change, which
 * saves the night flag and sends a "light_changed" event that the spots ignore.
 */
#include "game/town/town_weather.hpp"

#include <random>

#include "platform/math/random.hpp"

#include "game/audio/sounds.hpp"
#include "game/kit/kit.hpp"
#include "game/ui/home_lib_interface.hpp"
#include "game/state/lib_stats.hpp"
#include "platform/display/shapes.hpp"
#include "platform/display/stage.hpp"
#include "platform/input/event_bus.hpp"

namespace home_zorarerar {

namespace pd = platform::display;
namespace anim = platform::anim;

namespace {

// The game's random source, so a seeded run replays the town's draws.
using kit::random_int;

// Spots by place and count, spread evenly in front of each place; the given
// first spots of each list come first.
Json spread(const std::vector<std::pair<const char*, int>>& counts, Json first) {
  Json out = std::move(first);
  // The given spots use up the first counted slots instead of adding to them, so the total stays
  // the sum of the counts. k still advances over a skipped slot, which keeps the later pictures
  // and offsets the same as without the given spots.
  std::size_t skip = out.size();
  int k = 0;
  for (const auto& [at, n] : counts) {
    for (int i = 0; i < n; ++i, ++k) {
      if (skip) {
        --skip;
        continue;
      }
      // Several spots run from -8.6 to 6.9 degrees round the place: n = 3 gives -8.6, -0.85 and
      // 6.9. A lone spot is a case of its own because n - 1 would divide by zero.
      const float angle = n == 1 ? -1.5f : -8.6f + 15.5f * i / (n - 1);
      // The values depend on k alone, so the scatter is the same in each run: k = 3 gives picture
      // 4 and offset 39 - 10 = 29, k = 4 gives picture 1 and offset 52 % 40 - 10 = 2.
      out.push_back({{"at", at}, {"angle", angle}, {"id", 1 + k % 4}, {"offset", (k * 13) % 40 - 10}});
    }
  }
  return out;
}

}  // namespace

const std::array<PuddleImage, 4>& puddle_images(const std::string& kind) {
  auto make = [](const std::string& k) {
    const float sizes[4][2] = {{55, 14}, {65, 14}, {65, 14}, {70, 16}};
    std::array<PuddleImage, 4> out;
    for (std::size_t i = 0; i < 4; ++i)
      out[i] = {"images/zorarerar/weather/puddles/" + k + "_puddle" + std::to_string(i + 1) + ".png", sizes[i][0],
                sizes[i][1]};
    return out;
  };
  // Built once at the first call, so the returned reference stays good for the rest of the run.
  static const std::array<PuddleImage, 4> rain = make("rain"), snow = make("snow");
  return kind == "snow" ? snow : rain;
}

const Json& rain_pos_def() {
  // The hand-placed spot stands in for the single one counted for "spa". The first computed spot
  // is therefore the hairdresser's, with k = 1: angle -8.6, picture 2, offset 3.
  static const Json d = spread(
      {{"spa", 1},          {"hairdresser", 2},   {"sea_shore_left", 3}, {"sea_shore_right", 2}, {"decor_01", 1},
       {"neighbour_22", 1}, {"decor_04", 2},      {"decor_05", 1},       {"neighbour_25", 1},    {"decor_06", 1},
       {"shop_clothes", 1}, {"tnt", 1},           {"back_decor_05", 1},  {"statue", 2},          {"back_decor_06", 1},
       {"bank", 1},         {"jazz_club", 1},     {"back_decor_02", 2},  {"decor_11", 1},        {"decor_21", 1},
       {"decor_13", 2},     {"neighbour_30", 2},  {"decor_14", 3},       {"ballsort", 1},        {"forest1", 1},
       {"forest3", 2},      {"rat_house", 2},     {"forest4", 1},        {"forest5", 1},         {"lake", 1},
       {"pomsi_orchard_2", 1}, {"pomsi_bush_2", 1}, {"cow", 1},          {"pomsi_garden", 1},    {"pomsi_orchard_1", 2},
       {"block_blast", 1}},
      Json::array({{{"at", "spa"}, {"angle", -6.5}, {"id", 2}, {"offset", 8}}}));
  return d;
}

const Json& snow_pos_def() {
  // The two hand-placed spots use up both slots of "pomsi_mobile", so that place has to stay first
  // in the list with a count of at least 2. Otherwise they would displace spots of the next place.
  static const Json d = spread(
      {{"pomsi_mobile", 2},  {"spa", 4},          {"sea_shore_left", 3}, {"sea_shore_right", 4}, {"launchpad", 1},
       {"decor_01", 2},      {"goal", 1},         {"neighbour_22", 1},   {"neighbour_23", 1},    {"decor_04", 2},
       {"decor_05", 2},      {"neighbour_26", 1}, {"decor_06", 2},       {"decor_27", 1},        {"back_decor_05", 4},
       {"statue", 2},        {"back_decor_06", 2}, {"bank", 3},          {"jazz_club", 1},       {"back_decor_02", 2},
       {"decor_11", 1},      {"decor_21", 1},     {"neighbour_28", 1},   {"decor_12", 2},        {"decor_13", 1},
       {"neighbour_30", 2},  {"basket", 1},       {"decor_14", 2},       {"circus", 1},          {"cheese_tower", 2},
       {"ballsort", 3},      {"forest1", 1},      {"forest2", 1},        {"forest3", 2},         {"rat_house", 1},
       {"forest4", 2},       {"forest5", 1},      {"lake", 1},           {"pomsi_orchard_2", 2}, {"pomsi_bush_2", 1},
       {"cow", 2},           {"pomsi_garden", 2}, {"pomsi_orchard_1", 2}, {"pomsi_bush_1", 3},   {"daily_challenge", 1}},
      Json::array({{{"at", "pomsi_mobile"}, {"angle", 1.2}, {"id", 3}, {"offset", -30}},
                   {{"at", "pomsi_mobile"}, {"angle", 5.5}, {"id", 1}, {"offset", -28}}}));
  return d;
}

bool& snow_spots_edit() {
  static bool on = false;
  return on;
}

std::string town_weather(const std::string& weather) {
  // The editor wins even over a weather named by the caller, so the snow piles stay in sight while
  // they are being edited.
  if (snow_spots_edit()) return "snow";
  if (!weather.empty()) return weather;
  return home_lib_interface::get_weather();
}

MapObjectPtr new_puddle(const Json& record) {
  auto p = std::make_shared<Puddle>();
  p->params = record;
  p->id = "puddle";
  p->name = record.value("name", "");
  p->dont_calc_closest = true;
  p->kind = record.value("kind", "") == "snow" ? "snow" : "rain";
  const Json& pid = record.contains("puddle_id") ? record["puddle_id"] : Json();
  // A record without a whole-number picture draws one here, once per built spot. A number outside
  // 1 to 4 is kept as it is, and picture() falls back to 1.
  p->puddle_id = pid.is_number_integer() ? pid.get<int>() : random_int(1, 4);
  // Each spot draws its own delays, in milliseconds, so that a change of weather does not make
  // them appear or vanish all together.
  p->show_delay = random_int(20, 45) * 100.0;
  p->hide_delay = random_int(0, 10) * 100.0;
  auto layer = std::make_shared<pd::Node>();
  layer->name = "puddle";
  p->insert(layer);
  p->items["puddle"] = layer;
  auto select = std::make_shared<pd::Node>();
  select->name = "select";
  p->insert(select);
  p->items["select"] = select;
  // Pictures are numbered from 1 and the array from 0.
  const auto& pic = puddle_images(p->kind)[static_cast<std::size_t>(p->picture() - 1)];
  auto img = pd::new_image(layer.get(), pic.file, pic.width, pic.height);
  img->name = p->kind;
  p->items[p->kind] = img;
  // A spot built while the map turns takes the present weather's look at once, without a fade.
  p->show(town_weather(), true);
  // The bus keeps the listener, so it holds the spot weakly. A strong pointer would keep the spot
  // alive and its destructor would never remove the listener.
  std::weak_ptr<Puddle> weak = p;
  p->listener_ = platform::input::bus().add("weather_event", [weak](const Json& e) {
    if (auto s = weak.lock()) s->weather_event(e);
    return false;
  });
  return p;
}

void Puddle::show(const std::string& weather, bool instant) {
  const bool wanted = weather == kind;
  target_weather = weather;
  // A fade still running, or waiting out its delay, would go on pulling the same alpha and scale
  // towards the old weather.
  fade_.cancel();
  // Only alpha and scale of the inner layer change here. isVisible of the spot itself belongs to
  // the world, which uses it for what is in view.
  auto& layer = items["puddle"];
  if (instant) {
    layer->alpha = wanted ? 1.f : 0.f;
    layer->xScale = layer->yScale = wanted ? 1.f : 0.3f;
    return;
  }
  anim::TransitionParams tp;
  tp.props = {{"alpha", wanted ? 1 : 0}, {"xScale", wanted ? 1 : 0.3}, {"yScale", wanted ? 1 : 0.3}};
  // The long random delay applies only to a spot that is fully gone. One caught halfway through
  // fading out turns back at once, in 1000 ms.
  if (wanted && layer->alpha == 0) {
    tp.delay = show_delay;
    tp.time = 1500;
    tp.easing = "outSine";
  } else if (wanted) {
    tp.time = 1000;
    tp.easing = "outSine";
  } else {
    tp.delay = hide_delay;
    tp.time = 1000;
    tp.easing = "inSine";
  }
  fade_ = anim::transitions().to(layer, std::move(tp));
}

void Puddle::weather_event(const Json& e) {
  // The sun/moon button sends "light_changed" on the same event, and that must not touch the
  // spots.
  if (e.value("action", "") != "weather_changed") return;
  const std::string w = town_weather(e.value("weather", ""));
  // Compared with the last weather asked for, not with what is on screen, so a repeated event does
  // not restart a fade or its delay.
  if (w != target_weather) show(w, false);
}

void Puddle::set_selected(bool on) {
  auto& select = items["select"];
  if (!select) return;
  // Clearing first lets the call be repeated without stacking frames.
  select->remove_children();
  if (!on) return;
  const auto& pic = puddle_images(kind)[static_cast<std::size_t>(picture() - 1)];
  // The frame leaves 8 on each side: a 55 x 14 picture gets one of 71 x 30.
  auto r = pd::new_rounded_rect(select.get(), 0, 0, pic.width + 16, pic.height + 16, 4);
  r->name = "selected";
  r->fill.color = {1, 0.9f, 0, 0.25f};
  r->strokeWidth = 2;
  r->strokeColor = {1, 0.85f, 0, 1};
}

void Puddle::on_destroy() {
  // May run more than once, by the world's clean-up and again by the destructor: the listener id
  // is set to 0 after removal, so the second run removes nothing.
  fade_.cancel();
  if (listener_) platform::input::bus().remove(listener_);
  listener_ = 0;
}

Puddle::~Puddle() { on_destroy(); }

std::shared_ptr<SunMoon> new_sun_moon(float x, float y, pd::Node* group) {
  auto b = std::make_shared<SunMoon>();
  b->name = "sun_moon";
  b->x = x;
  b->y = y;
  if (group) group->insert(b);
  auto body = std::make_shared<pd::Node>();
  body->name = "body";
  b->insert(body);
  for (const char* n : {"sun", "moon"}) {
    auto img = pd::new_image(body.get(), std::string("images/zorarerar/nature/w_") + n + ".png", 60, 60);
    img->name = n;
    std::weak_ptr<SunMoon> weak = b;
    img->add_touch_listener([weak, n](const pd::TouchEvent& e) {
      if (auto s = weak.lock()) {
        // swap has to know which picture was pressed, so the name is stored before touch reads it.
        if (e.phase == "began") s->fields["touched"] = n;
        return s->touch(e);
      }
      return false;
    });
  }
  // The scene shows the saved daytime; building the button writes nothing.
  const bool moon = lib_stats::get_game_data("night") == 1;
  b->current = moon ? "moon" : "sun";
  if (auto s = b->find("sun")) s->isVisible = !moon;
  if (auto m = b->find("moon")) m->isVisible = moon;
  return b;
}

void SunMoon::change(const std::string& which) {
  // The picture changes before the event goes out, so listeners find the button already in its new
  // state.
  current = which == "sun" ? "sun" : "moon";
  if (auto s = find("sun")) s->isVisible = current == "sun";
  if (auto m = find("moon")) m->isVisible = current == "moon";
  lib_stats::set_game_data("night", which == "moon" ? 1 : 0);
  platform::input::bus().dispatch("weather_event", {{"action", "light_changed"}, {"weather", town_weather()}});
}

bool SunMoon::touch(const pd::TouchEvent& e) {
  // During a swap the touch is still swallowed, so it does not reach what lies behind the button.
  if (!enabled) return true;
  if (e.phase == "began") {
    if (auto* m = sounds::manager()) m->play_sound("out_sun");
    swap(fields.value("touched", current));
    // After the swap has begun: nightfall's darkness (which may send a pet the daylight woke back to bed) comes
    // before the pet's reaction.
    if (on_tap) on_tap();
  }
  return true;
}

void SunMoon::swap(const std::string& from) {
  // Stays off through all four legs of the movement, about 2.1 seconds, so a second tap cannot
  // start another swap in between.
  enabled = false;
  swap_.cancel();
  const std::string next = from == "sun" ? "moon" : "sun";
  // Night darkens the town at once, while day waits until the sun has replaced the moon out of
  // sight. The saved flag changes at that later moment in both cases.
  if (next == "moon" && set_darkness) set_darkness(true);
  auto body = find("body");
  if (!body) return;
  std::weak_ptr<SunMoon> weak = std::static_pointer_cast<SunMoon>(shared_from_this());
  const float down = pd::stage().metrics().contentHeight * 0.75f;
  // Up a little, down out of sight, change, and back up with a bounce.
  anim::TransitionParams up;
  up.time = 100;
  up.easing = "outSine";
  up.props = {{"y", -10}};
  // Each leg starts the next from its end and stores the new handle in swap_, so a cancel always
  // meets the leg now running. The weak pointers let the chain end quietly if the button goes
  // away.
  up.on_complete = [weak, next, down](const std::shared_ptr<anim::Animatable>& n) {
    auto s = weak.lock();
    if (!s) return;
    anim::TransitionParams fall;
    fall.time = 500;
    fall.easing = "inSine";
    fall.props = {{"y", -10 + down}};
    fall.on_complete = [weak, next](const std::shared_ptr<anim::Animatable>& n2) {
      auto s2 = weak.lock();
      if (!s2) return;
      s2->change(next);
      if (next == "sun" && s2->set_darkness) s2->set_darkness(false);
      anim::TransitionParams rise;
      rise.time = 500;
      rise.easing = "outSine";
      rise.props = {{"y", -10}};
      rise.on_complete = [weak](const std::shared_ptr<anim::Animatable>& n3) {
        auto s3 = weak.lock();
        if (!s3) return;
        anim::TransitionParams settle;
        settle.time = 1000;
        settle.easing = "outElastic";
        settle.props = {{"y", 0}};
        settle.on_complete = [weak](const std::shared_ptr<anim::Animatable>&) {
          // Shop mode is asked at the end of the swap, so a shop opened meanwhile keeps the button
          // off.
          if (auto s4 = weak.lock()) s4->enabled = !(s4->shop_mode && s4->shop_mode());
        };
        s3->swap_ = anim::transitions().to(n3, std::move(settle));
      };
      s2->swap_ = anim::transitions().to(n2, std::move(rise));
    };
    s->swap_ = anim::transitions().to(n, std::move(fall));
  };
  swap_ = anim::transitions().to(body, std::move(up));
}

}  // namespace home_zorarerar
