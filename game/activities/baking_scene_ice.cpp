// Fruit jelly: juice, then jelly powder, poured into the bowl, the mixer
// held in it until the bar is full, then fruits from five plates dropped in
// before the arrow finishes it.
#include <algorithm>

#include "game/activities/activities.hpp"
#include "game/activities/bowl_recipe.hpp"
#include "game/activities/cooking_rules.hpp"
#include "game/display/sprite_sheets_def.hpp"
#include "game/display/ui_effects.hpp"
#include "platform/display/stage.hpp"
#include "platform/input/touch.hpp"

namespace activities {

namespace pd = platform::display;
namespace pp = platform::particles;

namespace {

const std::string kIceDir = "images/home/baking_scene_ice/";
const std::string kBake = "images/home/baking_scene/";

// Steps are held in current_step: "juice", "jelly", "mixer", then "done", which the base class
// sets when mixing is full. The completion callback of one animation starts the next, and is_busy
// stays set in between so that no tool can be picked up. From the plates on, the listeners of
// plates and fruits take over, and these don't look at is_busy.
class JellyScene : public BowlScene {
 public:
  JellyScene() : BowlScene("BAKING_SCENE_ICE", BowlOptions{30, 1.0f, 0.9f}) {}
  // Counts plate touches, including fruits that later miss the bowl, and never goes down. That
  // keeps the item names built from it unique.
  int fruits_count = 0;

 private:
  NodePtr fruits_;  // fruits in the jelly, between its layers and the bowl's front

  void build() override {
    lay_kitchen_table();
    const auto& m = pd::stage().metrics();
    const float left = m.screenOriginX, right = m.screenOriginX + m.actualContentWidth;
    current_step = "juice";

    bowl_ = obj_->add_group("bowl", "front");
    bowl_->name = "bowl";
    bowl_->x = bowl_x;
    bowl_->y = bowl_y;
    image(bowl_.get(), kIceDir + "bowl_blue_back.png", 150, 90);
    for (int i = 1; i <= 2; ++i) {
      auto jelly = image(bowl_.get(), kIceDir + "fruit_mixture" + std::to_string(i) + ".png", 130, 50, 0, -14);
      jelly->alpha = 0;
      jelly->name = "jelly_" + std::to_string(i);
      (*obj_->items)["jelly_" + std::to_string(i)] = jelly;
    }
    fruits_ = pd::new_group(bowl_.get());
    fruits_->name = "bowl_fruits";
    add_bowl_front(kIceDir + "bowl_blue_front.png", 10);

    // Plates wait above the top edge in an arc over and beside the bowl.
    const float px[5] = {-175, -95, 0, 95, 175}, py[5] = {-70, -120, -140, -120, -70}, ps[5] = {1, 0.95f, 0.9f, 0.95f, 1};
    for (int n = 1; n <= 5; ++n) {
      auto plate = obj_->add_group("plate_group_" + std::to_string(n), "front");
      plate->name = "plate_group_" + std::to_string(n);
      plate->x = bowl_x + px[n - 1];
      // Parked 200 above the final place; plates_come adds the 200 back. Plate 3 waits at bowl_y -
      // 340 and comes to rest at bowl_y - 140.
      plate->y = bowl_y + py[n - 1] - 200;
      plate->xScale = plate->yScale = ps[n - 1];
      image(plate.get(), kIceDir + "plate.png", 80, 30, 0, 10);
      const std::string fruit = kIceDir + "fruit" + std::to_string(n) + ".png";
      image(plate.get(), fruit, 22, 22, -14, -2);
      image(plate.get(), fruit, 22, 22, 14, -2);
      image(plate.get(), fruit, 32, 32, 0, 2);
      plate->fields["kind"] = n;
    }

    Tool& juice = add_tool("juice", left - 80, bowl_y - 30, 0.9f);
    image(juice.group.get(), kIceDir + "juice.png", 50, 100);
    const auto& jd = sprite_sheets_def::getJuiceJetData();
    if (auto sheet = pd::new_image_sheet(kIceDir + "jet_juice.png", jd.frames, jd.sheetContentWidth, jd.sheetContentHeight)) {
      auto jet = pd::new_sprite(juice.group.get(), sheet, {sprite_sheets_def::getJuiceJetSequence()});
      jet->name = "juice_jet";
      jet->x = 30;
      jet->y = -40;
      // Cancels the bottle's tilt: the jet belongs to the bottle's group, which turns by 55 to
      // pour, and 55 - 55 leaves the stream at 0.
      jet->rotation = -55;
      jet->isVisible = false;
      (*obj_->items)["juice_jet"] = jet;
    }
    Tool& powder = add_tool("jelly", right + 80, bowl_y - 30, 0.9f);
    image(powder.group.get(), kIceDir + "yelly_powder.png", 60, 80);
    add_mixer(right + 80, 80, 0.9f);
    tools_["mixer"].shadow->isVisible = false;

    pp::TypeSettings drops;
    drops.images = {kIceDir + "juice_particle.png"};
    drops.imageWidth = drops.imageHeight = 8;
    drops.alphaStart = 0.5f;
    drops.velocityStart = 60;
    drops.velocityVariation = 60;
    drops.directionVariation = 160;
    drops.weight = 0.25f;
    drops.lifeTime = 5000;
    add_effect("Juice", drops, 50, 50, 50, true);
    pp::TypeSettings powder_look;
    powder_look.images = {kIceDir + "yelly_particle.png"};
    powder_look.imageWidth = powder_look.imageHeight = 8;
    powder_look.velocityStart = 40;
    powder_look.velocityVariation = 40;
    powder_look.directionVariation = 35;
    powder_look.weight = 0.35f;
    powder_look.rotationChange = 180;
    powder_look.lifeTime = 3000;
    if (auto e = add_effect("Jelly", powder_look, 65, 100, 0, true)) e->rotation = -120;
    add_mixture_effect(kIceDir + "juice_particle.png", 0.85f);
    pp::TypeSettings splash = drops;
    splash.alphaStart = 0;
    splash.fadeInSpeed = 4;
    splash.alphaMax = 0.85f;
    splash.directionVariation = 120;
    splash.weight = 0.2f;
    splash.autoOrientation = true;
    add_effect("Splash", splash, 50, 100, 300, false);
    add_success_effect();

    // The entrance: nothing can be picked up until the packet stands.
    is_busy = true;
    animate("move_juice", juice.group, move(750, {{"x", bowl_x - 150}}, "outSine", {}, 500));
    // Both entrances take equally long, so unlocking in this one callback covers the two.
    // Unlocking earlier would let a tool be grabbed on its way, and on_tool_touch would store that
    // spot as its home.
    animate("move_jelly", powder.group, move(750, {{"x", bowl_x + 150}}, "outSine", [this] {
              play("on_table");
              is_busy = false;
            }, 500));
  }

  // on_tool_touch calls this when the dragged tool matches current_step and is over the bowl,
  // after the finger has let go of it. is_busy is still set then, and the chain started here has
  // to clear it at its end.
  void pour(Tool& tool) override {
    if (tool.type == "juice") juice_animation(tool);
    else if (tool.type == "jelly") jelly_animation(tool);
  }

  // Tilts the bottle over the bowl, then runs jet, drops and rising layer together. The step
  // advances in the callback of pour_done, when the bottle is back home, so the packet can't be
  // used before that.
  void juice_animation(Tool& bottle) {
    animate("move_juice", bottle.group,
            move(300, {{"x", bowl_x - 110}, {"y", bowl_y - 128}, {"rotation", 55}}, "outSine", [this] {
              if (!alive()) return;
              play("water_pour");
              if (auto jet = std::dynamic_pointer_cast<pd::Sprite>(obj_->items->at("juice_jet"))) {
                jet->isVisible = true;
                jet->set_frame(1);
                jet->play();
              }
              start_effect("Juice", bowl_x - 5, bowl_y - 5);
              auto layer = obj_->items->at("jelly_1");
              // The layer rests at y -14, so it starts at -4 and rises by 10 while fading in, like
              // a bowl filling up.
              const float rest = layer->y;
              layer->y = rest + 10;
              animate("jelly_1", layer, move(3350, {{"y", rest}, {"alpha", 1}}, "outSine", [this] {
                        if (auto jet = obj_->items->at("juice_jet")) jet->isVisible = false;
                        stop_effect("Juice");
                        pour_done(tools_["juice"], [this] {
                          current_step = "jelly";
                          is_busy = false;
                        });
                      }, 500));
            }));
  }

  void jelly_animation(Tool& packet) {
    animate("move_jelly", packet.group,
            move(300, {{"x", bowl_x + 112}, {"y", bowl_y - 120}, {"rotation", -55}}, "outSine", [this] {
              if (!alive()) return;
              Tool& p = tools_["jelly"];
              play("flour_sip");
              // The packet's move has ended here, so its position is the pouring pose: bowl_x +
              // 112 - 54 puts the powder at bowl_x + 58, and bowl_y - 120 + 13 at bowl_y - 107.
              start_effect("Jelly", p.group->x - 54, p.group->y + 13);
              // Stops at half opacity, the value from which blend carries on.
              animate("jelly_2", obj_->items->at("jelly_2"), move(3250, {{"alpha", 0.5}}, "", [this] {
                        stop_effect("Jelly");
                        pour_done(tools_["jelly"], [this] { tools_leave(); });
                      }, 500));
            }));
  }

  // Needs the juice, jelly and mixer entries to exist, since tools_[...] would otherwise create a
  // blank one. is_busy has been set since the packet was picked up and is cleared when the mixer
  // has landed.
  void tools_leave() {
    const auto& m = pd::stage().metrics();
    const float left = m.screenOriginX, right = m.screenOriginX + m.actualContentWidth;
    tools_["juice"].shadow->isVisible = false;
    tools_["jelly"].shadow->isVisible = false;
    animate("move_juice", tools_["juice"].group, move(750, {{"x", left - 80}}, "inSine"));
    animate("move_jelly", tools_["jelly"].group, move(750, {{"x", right + 80}}, "inSine", [this] {
              Tool& mixer = tools_["mixer"];
              mixer.shadow->isVisible = false;
              animate("move_mixer", mixer.group, move(750, {{"x", bowl_x + 150}, {"y", bowl_y - 60}}, "outSine", [this] {
                        tools_["mixer"].shadow->isVisible = true;
                        current_step = "mixer";
                        is_busy = false;
                        init_progress_bar(true);
                        play("on_table");
                      }));
            }));
  }

  // Continues from the 0.5 left by the powder: progress 0.4 gives 0.7. The last call comes just
  // under progress 1, so the layer ends at about 0.997.
  void blend(double p) override { obj_->items->at("jelly_2")->alpha = static_cast<float>(0.5 + 0.5 * p); }

  // Reached through end_animation after the mixer has wiggled and gone home. is_busy is left set,
  // which keeps the tools locked while the fruits are played with.
  void finished() override {
    init_progress_bar(false);
    const auto& m = pd::stage().metrics();
    animate("move_mixer", tools_["mixer"].group,
            move(750, {{"x", m.screenOriginX + m.actualContentWidth + 80}}, "inSine", [this] { plates_come(); }));
  }

  void plates_come() {
    for (int n = 1; n <= 5; ++n) {
      auto plate = obj_->groups->at("plate_group_" + std::to_string(n));
      // The target is taken from the current y, so a second run would push the plates another 200
      // down. Listeners are attached on arrival, which keeps moving plates from handing out fruit.
      animate("plate_" + std::to_string(n), plate, move(1000, {{"y", plate->y + 200}}, "outSine", [this, n] {
                auto pl = obj_->groups->at("plate_group_" + std::to_string(n));
                std::weak_ptr<pd::Node> wp = pl;
                pl->add_touch_listener([this, wp](const pd::TouchEvent& e) {
                  if (auto p = wp.lock(); p && alive() && e.phase == "began") on_plate_touch(*p, e);
                  return true;
                });
                bowl_->to_front();
                if (n == 1) {
                  play("on_table");
                  show_arrow(true);
                }
              }));
    }
  }

  void on_plate_touch(pd::Node& plate, const pd::TouchEvent& e) {
    const int kind = plate.fields.value("kind", 1);
    ++fruits_count;
    auto fruit = image(front_.get(), kIceDir + "fruit" + std::to_string(kind) + ".png", 32, 32, e.x, e.y - 10 - 16);
    fruit->name = "grap_fruit_" + std::to_string(fruits_count);
    (*obj_->items)[fruit->name] = fruit;
    fruit->xScale = fruit->yScale = 0.001f;
    ui_effects::BounceParams b;
    b.times = {100, 80, 80};
    b.scales = {1.1, 0.95, 1};
    ui_effects::bounce(fruit, std::move(b));
    std::weak_ptr<pd::Node> wf = fruit;
    fruit->add_touch_listener([this, wf](const pd::TouchEvent& ev) {
      if (auto f = wf.lock(); f && alive()) on_fruit_touch(f, ev);
      return true;
    });
    // Passes the same "began" on to the fruit, which takes the focus, so the player needn't lift
    // the finger and touch again. The fruit is made 26 above the touch, so dy becomes -26 and that
    // gap holds during the drag.
    pd::TouchEvent first = e;
    first.target = fruit;
    on_fruit_touch(fruit, first);
  }

  void on_fruit_touch(const NodePtr& fruit, const pd::TouchEvent& e) {
    namespace in = platform::input;
    // A dropped fruit ignores touches for good, whether it is sinking, lying in the jelly or
    // falling.
    if (fruit->fields.value("dropped", false)) return;
    if (e.phase == "began") {
      in::set_focus(fruit, e.id);
      fruit->fields["dx"] = fruit->x - e.x;
      fruit->fields["dy"] = fruit->y - e.y;
      play("button_sound");
      return;
    }
    if (in::focus(e.id) != fruit) return;
    if (e.phase == "moved") {
      fruit->x = e.x + fruit->fields.value("dx", 0.0f);
      fruit->y = e.y + fruit->fields.value("dy", 0.0f);
      return;
    }
    if (e.phase != "ended" && e.phase != "cancelled") return;
    in::set_focus(nullptr, e.id);
    fruit->fields["dropped"] = true;
    const float bottom = fruit->y + fruit->height() / 2;
    const std::string key = fruit->name;
    if (fruit_lands_in_bowl(fruit->x, bottom, bowl_x, bowl_y)) {
      start_effect("Splash", fruit->x, bowl_y - 5);
      // Into the bowl without moving on screen; the newest lies behind.
      // Mended: it sinks only into the jelly's top, inside the rim, as 35 below the centre hides it behind the bowl's front.
      const pd::Vec2 at = fruits_->content_to_local(fruit->x, fruit->y);
      // The local position is worked out before the insertion and assigned after it, because x and
      // y now count from the new parent.
      fruits_->insert(0, fruit);
      fruit->x = at.x;
      fruit->y = at.y;
      // Staggers the depth by the count: with 1, 2 or 3 fruits taken so far, the fruit settles at
      // 17, 20 or 14 above bowl_y.
      const float settle = fruits_->content_to_local(0, bowl_y - 14.f - 3.f * (fruits_count % 3)).y;
      // The clamp keeps the fruit over the jelly, which is 130 wide: at 55 from the middle, a 32
      // wide fruit at half scale reaches 63, inside the jelly's edge at 65.
      animate(key, fruit, move(400, {{"x", std::clamp(at.x, -55.f, 55.f)}, {"y", settle}, {"xScale", 0.5}, {"yScale", 0.5}}, "inQuad",
                               [] { play("tear_drop"); }));
      return;
    }
    play("fall_1");
    animate(key, fruit, move(600, {{"y", fruit->y + 500}}, "inQuad", [this, key] { obj_->destroy_item(key); }));
  }

  // Doesn't look at fruits_count, so the jelly can be finished without a single fruit.
  void next_step() override {
    // The last press: `isPressed` stays set until the overlay closes.
    show_arrow(false);
    success(bowl_x, bowl_y - 50, 250);
  }
};

}  // namespace

platform::scene::ScenePtr new_baking_scene_ice() { return std::make_shared<JellyScene>(); }

}  // namespace activities
