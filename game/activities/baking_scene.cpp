// Bread dough: flour, then water, poured into the bowl, then the mixer held
// in it until the bar is full; the dough then goes to the kitchen's table.
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "game/activities/activities.hpp"
#include "game/activities/bowl_recipe.hpp"
#include "game/activities/cooking_rules.hpp"

namespace activities {

namespace pd = platform::display;
namespace pp = platform::particles;

namespace {

const std::string kDir = "images/home/baking_scene/";
constexpr float kBowlArtLift = 20;
// The bag's and the jug's pictures from their groups' origins, and the spout in the jug's picture.
constexpr pd::Vec2 kBagArt{-8, -22};
constexpr pd::Vec2 kJugArt{-30, -20};
constexpr pd::Vec2 kJugSpout{-33, -34};

class BreadScene : public BowlScene {
 public:
  BreadScene() : BowlScene("BAKING_SCENE", BowlOptions{35, std::nullopt, 1}) {}

 private:
  void build() override {
    lay_kitchen_table();
    current_step = "flour";
    // The bag and the jug are drawn off their groups' origins, so that in the pour pose (tilted -45
    // degrees, 116 right of the bowl) the bag's open corner lies on the flour emitter and the jug's
    // spout over the bowl's mouth; each stands at rest where its picture is, its shadow under it.
    Tool& flour = add_tool("flour", 150 - kBagArt.x, 150 - kBagArt.y, 1);
    flour.shadow->x += kBagArt.x;
    flour.shadow->y += kBagArt.y;
    auto closed = image(flour.group.get(), kDir + "bk_flour_1.png", 70, 90, kBagArt.x, kBagArt.y);
    auto open = image(flour.group.get(), kDir + "bk_flour_2.png", 70, 90, kBagArt.x, kBagArt.y);
    open->isVisible = false;
    closed->name = "flour_1";
    open->name = "flour_2";
    (*obj_->items)["flour_1"] = closed;
    (*obj_->items)["flour_2"] = open;

    Tool& water = add_tool("water", 330 - kJugArt.x, 150 - kJugArt.y, 1);
    water.shadow->x += kJugArt.x;
    water.shadow->y += kJugArt.y;
    for (int i = 1; i <= 3; ++i) {
      auto jug = image(water.group.get(), kDir + "bk_water_" + std::to_string(i) + ".png", 70, 90, kJugArt.x, kJugArt.y);
      jug->isVisible = i == 1;
      jug->name = "water_" + std::to_string(i);
      (*obj_->items)["water_" + std::to_string(i)] = jug;
    }
    for (int i = 1; i <= 2; ++i) {
      // From the spout straight down (the jug pours tilted -45) to the dough.
      auto stream = image(water.group.get(), kDir + "bk_water_pour_" + std::to_string(i) + ".png", 20, 105,
                          kJugArt.x + kJugSpout.x, kJugArt.y + kJugSpout.y);
      stream->anchorY = 0;
      stream->rotation = 45;
      stream->isVisible = false;
      stream->name = "water_pour_" + std::to_string(i);
      (*obj_->items)["water_pour_" + std::to_string(i)] = stream;
    }
    add_mixer(430, 105, 1);

    bowl_ = obj_->add_group("bowl", "front");
    bowl_->name = "bowl";
    bowl_->x = bowl_x;
    bowl_->y = bowl_y;
    // The bowl's mouth is drawn around the band where the beaters mix and the water splashes, 20 above
    // its centre.
    image(bowl_.get(), kDir + "bk_bowl_back.png", 150, 90, 0, -kBowlArtLift);
    for (int i = 1; i <= 4; ++i) {
      auto dough = image(bowl_.get(), kDir + "bk_mix" + std::to_string(i) + ".png", 130, 50, 0, -14 - kBowlArtLift);
      dough->alpha = 0;
      dough->name = "dough_" + std::to_string(i);
      (*obj_->items)["dough_" + std::to_string(i)] = dough;
    }
    add_bowl_front(kDir + "bk_bowl_front.png", 10 - kBowlArtLift);

    pp::TypeSettings flour_look;
    flour_look.images = {kDir + "bk_particle_flour.png"};
    flour_look.imageWidth = flour_look.imageHeight = 8;
    flour_look.velocityStart = 40;
    flour_look.velocityVariation = 40;
    flour_look.directionVariation = 35;
    flour_look.weight = 0.35f;
    flour_look.rotationChange = 180;
    flour_look.lifeTime = 3000;
    if (auto e = add_effect("Flour", flour_look, 75, 100, 0, true)) e->rotation = -120;
    pp::TypeSettings water_look;
    water_look.images = {kDir + "bk_particle_water.png"};
    water_look.imageWidth = water_look.imageHeight = 8;
    water_look.alphaStart = 0.5f;
    water_look.velocityStart = 60;
    water_look.velocityVariation = 60;
    water_look.directionVariation = 160;
    water_look.weight = 0.25f;
    water_look.lifeTime = 5000;
    add_effect("Water", water_look, 50, 50, 50, true);
    add_mixture_effect(kDir + "bk_particle_mixture.png", 1);
    add_success_effect();
  }

  void pour(Tool& tool) override {
    if (tool.type == "flour") flour_animation(tool);
    else if (tool.type == "water") water_animation(tool);
  }

  // The pour pose: 116 points right of the bowl's centre, `y` above it, tilted -45 degrees.
  platform::anim::TransitionParams tip(float y, std::function<void()> done) {
    return move(300, {{"x", bowl_x + 116}, {"y", bowl_y - y}, {"rotation", -45}}, "outSine", std::move(done));
  }

  void flour_animation(Tool& bag) {
    animate("move_flour", bag.group, tip(128, [this] {
              if (!alive()) return;
              Tool& b = tools_["flour"];
              play("flour_sip");
              obj_->items->at("flour_1")->isVisible = false;
              obj_->items->at("flour_2")->isVisible = true;
              fall_into_bowl("Flour", 40);
              start_effect("Flour", b.group->x - 60, b.group->y - 10);
              animate("dough_1", obj_->items->at("dough_1"), move(4000, {{"alpha", 1}}, "", [this] {
                        stop_effect("Flour");
                        pour_done(tools_["flour"], [this] {
                          current_step = "water";
                          is_busy = false;
                        });
                      }));
            }));
  }

  void water_animation(Tool& jug) {
    animate("move_water", jug.group, tip(153, [this] {
              if (!alive()) return;
              play("water_pour");
              obj_->items->at("water_1")->isVisible = false;
              obj_->items->at("water_2")->isVisible = true;
              obj_->items->at("water_pour_1")->isVisible = true;
              obj_->add_timer(
                  "stream_swap", 80,
                  [this](platform::anim::TimerEvent&) {
                    if (!alive()) return;
                    auto a = obj_->items->at("water_pour_1"), b = obj_->items->at("water_pour_2");
                    const bool first = a->isVisible;
                    a->isVisible = !first;
                    b->isVisible = first;
                  },
                  0);
              fall_into_bowl("Water", 25);
              start_effect("Water", bowl_x, bowl_y - 32);
              animate("dough_1", obj_->items->at("dough_1"), move(4000, {{"alpha", 0}}));
              animate("dough_2", obj_->items->at("dough_2"), move(4000, {{"alpha", 1}}, "", [this] {
                        obj_->cancel_timer("stream_swap");
                        obj_->items->at("water_pour_1")->isVisible = false;
                        obj_->items->at("water_pour_2")->isVisible = false;
                        stop_effect("Water");
                        obj_->items->at("water_2")->isVisible = false;
                        obj_->items->at("water_3")->isVisible = true;
                        pour_done(tools_["water"], [this] {
                          current_step = "mixer";
                          init_progress_bar(true);
                          is_busy = false;
                        });
                      }));
            }));
  }

  // What an effect pours ends where it falls below `depth` above the bowl's centre, into the bowl,
  // rather than through it.
  void fall_into_bowl(const std::string& stem, float depth) {
    auto type = pp::find_type(stem + "Particles");
    if (!type || !bowl_ || !bowl_->parent()) return;
    const pd::Vec2 c = bowl_->parent()->local_to_content(bowl_x, bowl_y - depth);
    type->settings.drawArea = pd::Bounds{-1e4f, -1e4f, 1e4f, c.y};
  }

  void blend(double p) override {
    const auto a = dough_alphas(p);
    for (int i = 0; i < 3; ++i) obj_->items->at("dough_" + std::to_string(i + 2))->alpha = a[i];
  }

  void finished() override {
    success(bowl_x, bowl_y - 50, 500, [this] { init_progress_bar(false); });
  }

  void on_destroy() override {
    obj_->cancel_timer("stream_swap");
    BowlScene::on_destroy();
  }
};

}  // namespace

platform::scene::ScenePtr new_baking_scene() { return std::make_shared<BreadScene>(); }

}  // namespace activities
