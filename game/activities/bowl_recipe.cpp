/*
 * Runs the common play of the bowl recipes: tools are dragged to the bowl, pour or mix there and
 * return to their places. Touches go to on_tool_touch, which hands a pouring tool to the scene's
 * pour and switches mixer_animation on and off as the beaters enter and leave the bowl. The mixing
 * timer reports progress through blend and, when full, leads to the scene's finished. Two shared
 * values steer this: is_busy blocks picking up, and current_step names the tool that has an
 * effect.
 */
#include "game/activities/bowl_recipe.hpp"

#include <algorithm>

#include "game/activities/cooking_rules.hpp"
#include "platform/display/node.hpp"
#include "platform/input/touch.hpp"

namespace activities {

namespace pd = platform::display;
namespace pp = platform::particles;

namespace {
const std::string kBowlDir = "images/home/baking_scene/";
}

BowlScene::BowlScene(std::string header, BowlOptions options)
    : CookingScene(std::move(header)), options_(options) {}

// The type is the key for everything about the tool: its entry in tools_, its "move_" animation
// and the comparison with current_step. The shadow goes in first so that the pictures a scene adds
// afterwards lie on top of it.
BowlScene::Tool& BowlScene::add_tool(const std::string& type, float x, float y, float scale) {
  Tool& t = tools_[type];
  t.type = type;
  t.group = obj_->add_group(type, "front");
  t.group->name = "tool_" + type;
  t.group->x = x;
  t.group->y = y;
  t.group->xScale = t.group->yScale = scale;
  t.shadow = image(t.group.get(), kBowlDir + "bk_shadow_big.png", 90, 24, 0, 52);
  t.shadow->xScale = t.shadow->yScale = 0.75f;
  t.shadow->name = "shadow_" + type;
  t.group->isHitTestable = true;
  // Captures the type and looks the tool up at each touch, so the listener holds no reference into
  // tools_.
  t.group->add_touch_listener([this, type](const pd::TouchEvent& e) {
    auto it = tools_.find(type);
    if (it != tools_.end() && alive()) on_tool_touch(it->second, e);
    return true;
  });
  return t;
}

NodePtr BowlScene::mixer_part(const std::string& key) const {
  if (!obj_ || !obj_->items) return nullptr;
  auto it = obj_->items->find(key);
  return it == obj_->items->end() ? nullptr : it->second;
}

void BowlScene::add_mixer(float x, float y, float scale) {
  Tool& m = add_tool("mixer", x, y, scale);
  // The mixer lies on its side at rest; picked up, it turns by -90 and hangs upright: its pictures are
  // drawn upright in a group turned a quarter clockwise, the beaters below it, their whisks' heads centred
  // 23 left of and 110 below it when it hangs, where beaters_in_bowl looks for them. Lying, its shadow is
  // under its body.
  m.shadow->x = -20;
  m.shadow->y = 50;
  auto art = pd::new_group(m.group.get());
  art->name = "mixer_art";
  art->rotation = 90;
  auto at_rest = image(art.get(), kBowlDir + "bk_mixer_hands_1.png", 40, 110, -23, 72);
  auto run2 = image(art.get(), kBowlDir + "bk_mixer_hands_2.png", 40, 110, -23, 72);
  auto run3 = image(art.get(), kBowlDir + "bk_mixer_hands_3.png", 40, 110, -23, 72);
  run2->isVisible = run3->isVisible = false;
  at_rest->name = "mixer_hands_1";
  run2->name = "mixer_hands_2";
  run3->name = "mixer_hands_3";
  image(art.get(), kBowlDir + "bk_mixer_body.png", 90, 70);
  auto light = image(art.get(), kBowlDir + "bk_mixer_light.png", 14, 14, 18, -12);
  light->isVisible = false;
  light->name = "mixer_light";
  (*obj_->items)["mixer_hands_1"] = at_rest;
  (*obj_->items)["mixer_hands_2"] = run2;
  (*obj_->items)["mixer_hands_3"] = run3;
  (*obj_->items)["mixer_light"] = light;
}

// A group of its own, not a child of the bowl, so that the mixer can be placed between the bowl's
// back and its front.
void BowlScene::add_bowl_front(const std::string& picture, float dy) {
  bowl_front_ = obj_->add_group("bowl_front", "front");
  bowl_front_->name = "bowl_front";
  bowl_front_->x = bowl_x;
  bowl_front_->y = bowl_y;
  image(bowl_front_.get(), picture, 150, 90, 0, dy);
}

void BowlScene::add_mixture_effect(const std::string& picture, float alpha_max) {
  pp::TypeSettings s;
  s.images = {picture};
  s.imageWidth = s.imageHeight = 10;
  s.velocityStart = 90;
  s.velocityVariation = 60;
  s.directionVariation = 120;
  s.weight = 0.25f;
  s.alphaStart = 0;
  s.fadeInSpeed = 4;
  s.alphaMax = alpha_max;
  s.autoOrientation = true;
  s.lifeTime = 5000;
  if (auto e = add_effect("Mixture", s, 35, 50, 50, true)) e->isVisible = true;
}

void BowlScene::on_tool_touch(Tool& tool, const pd::TouchEvent& e) {
  namespace in = platform::input;
  if (e.phase == "began") {
    if (is_busy || tool.held) return;
    in::set_focus(tool.group, e.id);
    tool.held = true;
    tool.group->fields["dx"] = tool.group->x - e.x;
    tool.group->fields["dy"] = tool.group->y - e.y;
    tool.group->to_front();
    // Order matters: the mixer was just raised to the top, and raising the front after it makes
    // the beaters appear inside the bowl.
    if (tool.type == "mixer" && bowl_front_) bowl_front_->to_front();
    play("button_sound");
    // Stored at the first pick-up alone. A tool caught again on its way home would otherwise take
    // that halfway point as its home.
    if (!tool.has_home) {
      tool.original_x = tool.group->x;
      tool.original_y = tool.group->y;
      tool.has_home = true;
    }
    obj_->cancel_transition("move_" + tool.type);
    tool.shadow->isVisible = false;
    is_busy = true;
    if (tool.type == "mixer") animate("move_mixer", tool.group, move(250, {{"rotation", -90}}, "outSine"));
    if (options_.held_scale)
      animate("grow_" + tool.type, tool.group,
              move(150, {{"xScale", *options_.held_scale}, {"yScale", *options_.held_scale}}, "outSine"));
    return;
  }
  if (!tool.held || in::focus(e.id) != tool.group) return;
  if (e.phase == "moved") {
    tool.group->x = e.x + tool.group->fields.value("dx", 0.0f);
    tool.group->y = e.y + tool.group->fields.value("dy", 0.0f);
    // Mended: a mixer pushed lower stops on the bowl's floor, not with its beaters out through its bottom.
    if (tool.type == "mixer")
      if (auto floor = mixer_floor_y(tool.group->x, bowl_x, bowl_y, options_.mixer_lift))
        tool.group->y = std::min(tool.group->y, *floor);
    // A tool out of turn can be dragged about but has no effect, and goes home on release.
    if (tool.type != current_step) return;
    if (tool.type == "mixer") {
      const bool in_bowl = beaters_in_bowl(tool.group->x, tool.group->y, bowl_x, bowl_y, options_.mixer_lift);
      // Acts on the change alone; otherwise each move inside the bowl would start the timer and
      // both sound loops again.
      if (in_bowl != is_active) mixer_animation(in_bowl);
      return;
    }
    if (pours_into_bowl(tool.group->x, tool.group->y, bowl_x, bowl_y)) {
      // Letting go before pour makes the rest of this touch fail the held test above, so lifting
      // the finger can't send the tool home in mid-pour or clear is_busy.
      in::set_focus(nullptr, e.id);
      tool.held = false;
      pour(tool);
    }
    return;
  }
  if (e.phase == "ended" || e.phase == "cancelled") {
    in::set_focus(nullptr, e.id);
    tool.held = false;
    is_busy = false;
    if (tool.type == "mixer" && is_active) mixer_animation(false);
    send_home(tool, 250, "outSine");
  }
}

// Cancels the running move first, as both would drive the same group. The arrived callback may be
// empty, and runs after the shadow is back.
void BowlScene::send_home(Tool& tool, double ms, const char* easing, std::function<void()> arrived) {
  obj_->cancel_transition("move_" + tool.type);
  const std::string type = tool.type;
  animate("move_" + type, tool.group,
          move(ms,
               {{"x", tool.original_x},
                {"y", tool.original_y},
                {"rotation", 0},
                {"xScale", options_.rest_scale},
                {"yScale", options_.rest_scale}},
               easing, [this, type, arrived] {
                 if (!alive()) return;
                 auto it = tools_.find(type);
                 if (it == tools_.end()) return;
                 it->second.shadow->isVisible = true;
                 play("on_table");
                 if (arrived) arrived();
               }));
}

// The then callback runs after the wiggle and the way home, and not at all if the scene is no
// longer alive or the tool is gone.
void BowlScene::pour_done(Tool& tool, std::function<void()> then) {
  const std::string type = tool.type;
  wiggle(tool.group, [this, type, then] {
    auto it = tools_.find(type);
    if (it != tools_.end()) send_home(it->second, 350, "outSine", then);
  });
}

void BowlScene::mixer_animation(bool on) {
  auto hands1 = mixer_part("mixer_hands_1"), hands2 = mixer_part("mixer_hands_2"),
       hands3 = mixer_part("mixer_hands_3"), light = mixer_part("mixer_light");
  if (!hands1) return;
  if (on) {
    is_active = true;
    light->isVisible = true;
    hands1->isVisible = false;
    hands2->isVisible = true;
    obj_->add_timer(
        "mix_tick", 60,
        [this](platform::anim::TimerEvent&) {
          if (!alive()) return;
          auto h2 = mixer_part("mixer_hands_2"), h3 = mixer_part("mixer_hands_3");
          const bool second = h2->isVisible;
          h2->isVisible = !second;
          h3->isVisible = second;
          // Counting from 0, 153 ticks give 0.9945 and the 154th 1.001, which ends the mixing.
          // Taking the mixer out stops the ticks but keeps the progress.
          mixing_progress += 0.0065;
          set_status_progress(mixing_progress);
          if (mixing_progress < 1) {
            blend(mixing_progress);
            return;
          }
          // Set before the mixer is stopped, so that a later move of the finger can't start it
          // again.
          current_step = "done";
          mixer_animation(false);
          end_animation();
        },
        0);
    start_effect("Mixture", bowl_x, bowl_y - 28);
    loop_channel1 = play("mixer", {.volume = 0.5, .loops = -1});
    loop_channel2 = play("bubble", {.volume = 0.35, .loops = -1});
    return;
  }
  is_active = false;
  obj_->cancel_timer("mix_tick");
  light->isVisible = false;
  hands2->isVisible = hands3->isVisible = false;
  hands1->isVisible = true;
  stop_effect("Mixture");
  stop_audio();
}

void BowlScene::end_animation() {
  auto it = tools_.find("mixer");
  if (it == tools_.end()) return;
  Tool& mixer = it->second;
  obj_->cancel_transition("move_mixer");
  // The finger that still holds the mixer lets go of it; `is_busy` stays
  // set, so nothing can be picked up any more.
  platform::input::set_focus(nullptr, -1);
  // With held cleared, lifting the finger is ignored; if handled, it would clear is_busy and
  // unlock the tools.
  mixer.held = false;
  is_busy = true;
  play("mixer_end");
  pour_done(mixer, [this] { finished(); });
}

void BowlScene::stop_audio() {
  stop_channel(loop_channel1);
  stop_channel(loop_channel2);
}

// The timer's callback uses this scene and the sounds are started as loops, so both are stopped
// here in case the scene closes during mixing.
void BowlScene::on_destroy() {
  obj_->cancel_timer("mix_tick");
  stop_audio();
}

}  // namespace activities
