// The five painting tools hanging from the art room's lower shelf: a touch
// sets them swinging one after another like a wave.
#include "game/home/inventory/livingroom_objects.hpp"
#include "game/state/state_env.hpp"
#include "platform/display/shapes.hpp"

namespace home_lib_inventory {

namespace pd = platform::display;

namespace {
// Builds a row of five hanging tools, from the art room table or the kitchen table, and swings
// them on touch. A touch starts one timer per tool, each 80 ms after the one before, and each
// timer runs its tool through the shared list of swing steps. The steps chain through tween
// completions, and the last tool in the wave clears the flag that keeps a new touch from
// restarting the motion.
struct Tool {
  const char* image;
  float x, w, h;
};
constexpr Tool kTools[] = {{"art_tool_brush", -39, 15, 31},
                           {"art_tool_narrow", -23, 10, 33},
                           {"art_tool_ruler", -6, 20, 33},
                           {"art_tool_brush2", 12, 10, 33},
                           {"art_tool_wide", 35, 33, 35}};
constexpr Tool kKitchenTools[] = {{"kit_tool_1", -35, 22, 39},
                                  {"kit_tool_2", -15, 22, 39},
                                  {"kit_tool_3", 0, 22, 39},
                                  {"kit_tool_4", 15, 22, 39},
                                  {"kit_tool_5", 35, 22, 39}};
constexpr double kWaveGapMs = 80;
}  // namespace

// Target angles around the rest position, with the time each takes. The list ends at 0 so that a
// tool comes to rest hanging straight. The times add up to 3326 ms at a time factor of 1.
const std::vector<SwingStep>& tool_swing_steps() {
  static const std::vector<SwingStep> s = {{30, 500, "outSine"},     {-30, 1000, "inOutSine"}, {15, 750, "inOutSine"},
                                           {-15, 500, "inOutSine"},  {5, 330, "inOutSine"},    {-5, 166, "inOutSine"},
                                           {0, 80, "inOutSine"}};
  return s;
}

std::shared_ptr<ArtRoomTools> new_art_room_tools(ArtToolsParams params) {
  auto t = std::make_shared<ArtRoomTools>();
  t->name = "tools";
  auto layer = t->add_layer("tools");
  const std::string dir = params.kitchen ? "images/home/kitchen/" : "images/home/art_room/";
  if (params.kitchen) {
    auto rod = pd::new_image(layer.get(), dir + "kit_tools_rod.png", 90, 5);
    rod->name = "rod";
    (*t->items)["rod"] = rod;
  }
  for (int i = 0; i < 5; ++i) {
    const Tool& tool = params.kitchen ? kKitchenTools[i] : kTools[i];
    auto img = pd::new_image(layer.get(), dir + tool.image + ".png", tool.w, tool.h);
    img->x = tool.x;
    img->y = 0;
    // Puts the pivot near the top edge, so rotation makes the tool hang and swing: for a 39-high
    // kitchen tool it lies about 3 units down.
    img->anchorY = 0.0769f;
    img->name = "tool_" + std::to_string(i + 1);
    (*t->items)[img->name] = img;
  }
  t->x = params.x;
  t->y = params.y;
  if (params.group) params.group->insert(t);
  // The group is cleared before the move, so the stored options keep no reference to the parent.
  params.group = nullptr;
  t->options = std::move(params);
  std::weak_ptr<ArtRoomTools> weak = t;
  t->add_touch_listener([weak](const TouchEvent& e) {
    auto s = weak.lock();
    if (!s || !s->enabled) return false;
    if (e.phase == "began" && !s->is_swinging) {
      s->swing(true, 1, 1, state_env::random_int(0, 1));
      if (s->options.callback) s->options.callback();
    }
    return true;
  });
  return t;
}

// With `reverse` 1 the wave starts at tool 5 and the angles change sign, so the first step goes to
// -30 instead of 30. Turning it off cancels each tool's timer and tween and sets it upright at
// once.
void ArtRoomTools::swing(bool on, double time_factor, double angle_factor, int reverse) {
  const double a = reverse == 1 ? -angle_factor : angle_factor;
  steps_.clear();
  std::weak_ptr<ArtRoomTools> weak = std::static_pointer_cast<ArtRoomTools>(shared_from_this());
  for (int k = 1; k <= 5; ++k) {
    const int number = reverse == 1 ? 6 - k : k;
    const std::string key = "swing_" + std::to_string(number);
    auto tool = (*items)["tool_" + std::to_string(number)];
    cancel_timer(key);
    cancel_transition(key);
    if (!tool) continue;
    if (!on) {
      tool->rotation = 0;
      continue;
    }
    const bool last = k == 5;
    // Each step starts where the one before it ended.
    auto step = std::make_shared<std::function<void(std::size_t)>>();
    std::weak_ptr<Node> wt = tool;
    *step = [weak, wt, key, a, time_factor, last, wstep = std::weak_ptr<std::function<void(std::size_t)>>(step)](std::size_t i) {
      auto s = weak.lock();
      auto tl = wt.lock();
      if (!s || !tl) return;
      const auto& steps = tool_swing_steps();
      if (i >= steps.size()) {
        if (last) s->is_swinging = false;
        return;
      }
      auto self = wstep.lock();
      tween(*s, key, tl, steps[i].time * time_factor, steps[i].easing, {{"rotation", steps[i].rotation * a}}, [self, i] {
        if (self) (*self)(i + 1);
      });
    };
    steps_.push_back(step);
    // The gap is not scaled by `time_factor`: the tools start at 0, 80, 160, 240 and 320 ms.
    add_timer(key, (k - 1) * kWaveGapMs, [step](platform::anim::TimerEvent&) { (*step)(0); });
  }
  is_swinging = on;
}

}  // namespace home_lib_inventory
