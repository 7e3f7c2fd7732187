// The grill: a meat chosen from the side shelf onto the board, seasoned,
// grilled outdoors on both sides while the cooking-degree bar runs, taken
// off, decorated on the serving plate. Its third arrow press leaves the
// meal on the town's grill table.
#include <cmath>

#include "game/activities/activities.hpp"
#include "game/activities/cooking_frame.hpp"
#include "game/activities/cooking_rules.hpp"
#include "game/display/sprite_sheets_def.hpp"
#include "game/display/ui_effects.hpp"
#include "game/display/utils_screen.hpp"
#include "game/state/lib_stats.hpp"
#include "game/state/state_env.hpp"
#include "platform/display/stage.hpp"
#include "platform/input/touch.hpp"

namespace activities {

namespace pd = platform::display;
namespace pp = platform::particles;

namespace {

const std::string kGrillDir = "images/home/baking_scene_grill/";
const std::string kUi = "images/interface/";
// Indexed by shelf slot minus one: slots 1 and 2 are shakers, 3 and 4 brushes standing in sauce
// bowls. The names also build the picture paths, so "sauce1" leads to sauce1_brush.png and
// sauce1_stain.png.
const char* const kSpices[4] = {"salt", "pepper", "sauce1", "sauce2"};

float dist(pd::Vec2 a, pd::Vec2 b) { return std::hypot(a.x - b.x, a.y - b.y); }

// The arrow presses move the scene from table to grill and back, and within each stage touches and
// the ends of transitions lead on. is_busy locks out new pick-ups while something is held or
// sliding, so a path that sets it needs a later step that clears it. The meat exists twice:
// chosen_meat_ stays on the table, while grill_meat_ is a separate node in the overlay that goes
// through the cooking. Both are drawn from meat_index and multiply_amount, which is how the
// table's meat comes to match the grilled one.
class GrillScene : public CookingScene {
 public:
  GrillScene() : CookingScene("BAKING_SCENE_GRILL") {}

  // meat_index selects the pictures for the meat on the table and on the grill. The two item
  // counters number the stains and decorations, so that each gets its own key in the items map.
  int meat_index = 1, spice_count = 0, decor_count = 0, presses = 0;
  // Empty until the first flip, then the burn read from the bar at that moment; show_cooked adds
  // no burn layer while it is empty.
  std::optional<double> multiply_amount;

 private:
  NodePtr shelf_, board_, serving_plate_, chosen_meat_, grill_, grill_plate_, grill_meat_, touch_circle_, hand_,
      degree_bar_, mark_;
  // The point on the board where meat is laid and spices land. With the board at (cx - 50, cy +
  // 30) it comes to (cx - 20, cy + 20); the grill's centre is derived from it too.
  pd::Vec2 T{0, 0};
  float shelf_rest_x = 0, shelf_wait_x = 0;
  // spice_pause spaces out the stains, meat_touchable says whether the grill's meat may be taken
  // or turned now, and is_flipped decides whether the next touch on the cooking meat turns it or
  // lifts it off.
  bool spice_pause = false, meat_touchable = false, is_flipped = false;
  // Channels of the endless sounds: the sizzle, which is stopped and started anew at the flip, and
  // the crackling, which runs for as long as the overlay is shown.
  std::optional<int> grill_loop1, grill_loop2;

  pd::Vec2 grill_spot() const { return {T.x - 53, T.y + 65}; }

  void build() override {
    const auto& m = pd::stage().metrics();
    const float cx = m.contentWidth / 2, cy = m.contentHeight / 2;
    auto table = image(back_.get(), kGrillDir + "bg_table.png", m.actualContentWidth, m.actualContentHeight, cx, cy);
    table->name = "grill_table";
    // Four half-size cloths tile the screen: i % 2 picks the column and i / 2 the row, so i = 2 is
    // centred at a quarter of the width and three quarters of the height.
    for (int i = 0; i < 4; ++i) {
      auto cloth = image(back_.get(), "images/home/baking_scene/bk_tables/bk_table_pattern_lines.png",
                         m.actualContentWidth / 2, m.actualContentHeight / 2,
                         m.screenOriginX + m.actualContentWidth * (i % 2 ? 0.75f : 0.25f),
                         m.screenOriginY + m.actualContentHeight * (i / 2 ? 0.75f : 0.25f));
      cloth->tint = {1, 67 / 255.f, 41 / 255.f, 1};
      cloth->blend = pd::BlendMode::Multiply;
    }
    board_ = image(back_.get(), kGrillDir + "board_big.png", 200, 130, cx - 50, cy + 30);
    board_->name = "board_big";
    serving_plate_ = image(back_.get(), kGrillDir + "plate_big.png", 200, 130, cx - 50, cy + 30);
    serving_plate_->name = "plate_big";
    serving_plate_->isVisible = false;
    T = {board_->x + 30, board_->y - 10};

    shelf_ = obj_->add_group("side_shelf", "front");
    shelf_->name = "side_shelf";
    // The rack stands under the frame's top bar, from its lower edge to the screen's bottom.
    const float rack_h = m.actualContentHeight - kTopBarHeight;
    // The middle between the bar's lower edge and the screen's bottom, less cy because the shelf's
    // group itself stands at cy.
    const float rack_y = (m.screenOriginY + kTopBarHeight + m.screenOriginY + m.actualContentHeight) / 2 - cy;
    auto left = image(shelf_.get(), kGrillDir + "side_shelf.png", 45, rack_h, -22.5f, rack_y);
    auto right = image(shelf_.get(), kGrillDir + "side_shelf.png", 45, rack_h, 22.5f, rack_y);
    right->xScale = -1;
    left->name = "grill_rack_left";
    right->name = "grill_rack_right";
    // The two halves make a rack 90 wide, 45 to each side of the group's origin. At rest its right
    // edge is therefore 20 plus the safe offset inside the screen, and in the waiting place its
    // left edge is 20 beyond it.
    shelf_rest_x = m.screenOriginX + m.actualContentWidth - 20 - static_cast<float>(utils::get_safe_offset()) - 45;
    shelf_wait_x = m.screenOriginX + m.actualContentWidth + 65;
    shelf_->x = shelf_wait_x;
    shelf_->y = cy;

    pp::TypeSettings smoke;
    smoke.images = {"images/home/baking_scene/cooking_pancake_smoke.png"};
    smoke.imageWidth = smoke.imageHeight = 40;
    smoke.emissionShape = pp::Shape::Disc;
    smoke.emissionRadius = 40;
    smoke.alphaStart = 0;
    smoke.fadeInSpeed = 1;
    smoke.alphaMax = 0.7f;
    smoke.velocityStart = 10;
    smoke.weight = -0.025f;
    smoke.scaleInSpeed = 0.5f;
    smoke.scaleMax = 2;
    smoke.fadeOutDelay = 2000;
    smoke.fadeOutSpeed = -0.5f;
    smoke.lifeTime = 4000;
    smoke.colorStart = {0.93f, 0.93f, 0.93f, 1};
    // One smoke emitter serves both the grill and the finished plate. It is moved between their
    // layers when needed, and smoke_grey finds its type by the name "SmokeParticles".
    add_effect("Smoke", smoke, 5, 500, 0, true);
    pp::TypeSettings grains;
    grains.images = {kGrillDir + "particle_pepper.png"};
    grains.imageWidth = grains.imageHeight = 4;
    grains.velocityStart = 40;
    grains.velocityVariation = 30;
    grains.directionVariation = 80;
    grains.weight = 0.02f;
    grains.fadeOutDelay = 75;
    grains.fadeOutSpeed = -0.3f;
    grains.lifeTime = 4000;
    // The pepper picture is just the starting one: picking up a spice puts that spice's own grain
    // in its place.
    if (auto e = add_effect("Spice", grains, 40, 100, 0, false)) e->rotation = 180;
    add_success_effect();
    add_shelf_items("meat");
  }

  // --- the shelf ----------------------------------------------------------

  void clear_shelf() {
    // Walks over a copy of the child list, because remove_self changes the real one. The rack's
    // two halves carry no item_type and so stay, which is why bowls and plates have to be tagged
    // as well as the entries.
    for (auto& child : std::vector<NodePtr>(shelf_->children()))
      if (child->fields.contains("item_type") && child != chosen_meat_) child->remove_self();
  }

  // An entry is a group with its picture as first child. The group follows the finger, while the
  // picture carries the lift, tilt and scale, so the handlers rely on children().front() being
  // that picture. end_scale keeps the size it returns to on the shelf.
  NodePtr add_entry(const std::string& type, int index, const std::string& file, float w, float h, float scale,
                    float y) {
    auto entry = pd::new_group(shelf_.get());
    entry->name = type + "_" + std::to_string(index);
    entry->y = y;
    entry->fields["item_type"] = type;
    entry->fields["index"] = index;
    auto img = image(entry.get(), file, w, h);
    img->name = entry->name + "_image";
    img->xScale = img->yScale = scale;
    img->fields["end_scale"] = scale;
    // The listener belongs to the entry, so holding the entry strongly in it would make a cycle
    // that keeps the node alive after the shelf is cleared.
    std::weak_ptr<pd::Node> we = entry;
    entry->add_touch_listener([this, we](const pd::TouchEvent& e) {
      if (auto en = we.lock(); en && alive()) on_shelf_item_touch(en, e);
      return true;
    });
    return entry;
  }

  void slide_shelf_in(std::function<void()> arrived) {
    animate("shelf", shelf_, move(600, {{"x", shelf_rest_x}}, "outBack", [arrived] {
              if (arrived) arrived();
            }, 500));
  }

  // Changes what the shelf offers. Touches are locked from the first line and, for the kinds that
  // bring the shelf in, unlocked when it arrives, so nothing can be grabbed off a moving rack.
  void add_shelf_items(const std::string& kind) {
    is_busy = true;
    // Packed towards the top, under the top bar: the arrow button takes the
    // bottom-right corner whenever the spices or the decorations are on the shelf.
    const float ys[4] = {-90, -38, 14, 66};
    if (kind == "meat") {
      for (int i = 1; i <= 4; ++i)
        add_entry("meat", i, kGrillDir + "meat" + std::to_string(i) + "_raw.png", 110, 80, 0.6f, ys[i - 1]);
      shelf_->x = shelf_wait_x;
      slide_shelf_in([this] { is_busy = false; });
    } else if (kind == "spice") {
      // The old items are swapped only once the rack is out of sight. ys is captured by copy,
      // since this callback runs long after the function has returned.
      animate("shelf", shelf_, move(500, {{"x", shelf_wait_x}}, "inBack", [this, ys] {
                clear_shelf();
                for (int i = 1; i <= 4; ++i) {
                  const bool shaker = i <= 2;
                  if (!shaker) {
                    // Drawing order puts the brush inside the bowl: the rear and the sauce first,
                    // then the brush's entry, then the front as a separate child. to_front on
                    // pick-up then draws the brush over the bowl's front.
                    auto bowl = pd::new_group(shelf_.get());
                    bowl->name = "sauce_bowl_" + std::to_string(i - 2);
                    bowl->y = ys[i - 1] + 12;
                    bowl->fields["item_type"] = "bowl";
                    image(bowl.get(), kGrillDir + "sauce_bowl_rear.png", 60, 30);
                    image(bowl.get(), kGrillDir + "sauce" + std::to_string(i - 2) + "_bowl.png", 54, 20);
                  }
                  auto entry = add_entry("spice", i, kGrillDir + kSpices[i - 1] + (shaker ? "_shaker.png" : "_brush.png"),
                                         shaker ? 30 : 24, shaker ? 74 : 70, 0.8f, ys[i - 1]);
                  entry->fields["name"] = kSpices[i - 1];
                  auto img = entry->children().front();
                  // The point of the picture that gives out the spice: near the top of a shaker
                  // (35 of its 37 half-height) and near the foot of a brush. The -160 tilt brings
                  // the shaker's top downwards while it is held.
                  img->fields["touch_x"] = shaker ? 0 : -4;
                  img->fields["touch_y"] = shaker ? -35 : 25;
                  if (shaker) {
                    img->fields["y_offset"] = -15;
                    img->fields["touch_rot"] = -160;
                  }
                  if (!shaker) {
                    auto front = image(shelf_.get(), kGrillDir + "sauce_bowl_front.png", 60, 20, 0, ys[i - 1] + 18);
                    front->fields["item_type"] = "bowl";
                  }
                }
                slide_shelf_in([this] {
                  is_busy = false;
                  show_arrow(true);
                });
              }));
    } else if (kind == "decor") {
      // No slide-out is needed here, as "spice_hide" already left the rack at its waiting place
      // when the grill was opened.
      clear_shelf();
      for (int i = 1; i <= 4; ++i) {
        auto plate = image(shelf_.get(), kGrillDir + "shelf_plate.png", 60, 20, 0, ys[i - 1] + 14);
        plate->fields["item_type"] = "plate";
        add_entry("decor", i, kGrillDir + "decor" + std::to_string(i) + ".png", 60, 60, 0.5f, ys[i - 1]);
      }
      slide_shelf_in([this] {
        is_busy = false;
        show_arrow(true);
      });
    } else if (kind == "spice_hide") {
      // is_busy is not released here. The plate sliding in on the grill does that, 500 ms of delay
      // plus 800 ms of travel after the arrow was pressed.
      animate("shelf", shelf_, move(500, {{"x", shelf_wait_x}}, "inBack", [this] { clear_shelf(); }));
    }
  }

  // Picture and group go back in parallel. The moving flag bars this entry from being grabbed
  // until it is home, whereas is_busy is released at once, so another item can be taken in the
  // meantime.
  void send_back(const NodePtr& entry) {
    auto img = entry->children().front();
    const float rest = img->fields.value("end_scale", 1.0f);
    const std::string key = entry->name;
    entry->fields["moving"] = true;
    animate("img_" + key, img, move(250, {{"xScale", rest}, {"yScale", rest}, {"y", 0}, {"rotation", 0}}));
    std::weak_ptr<pd::Node> we = entry;
    animate("entry_" + key, entry,
            move(250, {{"x", entry->fields.value("home_x", 0.0f)}, {"y", entry->fields.value("home_y", 0.0f)}},
                 "outSine", [we] {
                   if (auto en = we.lock()) en->fields["moving"] = false;
                   play("on_table");
                 }));
    is_busy = false;
  }

  // Drags the shelf's items and also the grill's meat until it is laid on the grid. A touch must
  // begin here to set held and take the focus; later phases from another finger are ignored, and a
  // cancelled touch is treated as a release.
  void on_shelf_item_touch(const NodePtr& entry, const pd::TouchEvent& e) {
    namespace in = platform::input;
    // Set once the meat has been laid down for good. Its listener remains attached, so this is
    // what keeps it from being dragged again.
    if (entry->fields.value("still", false)) return;
    auto img = entry->children().empty() ? nullptr : entry->children().front();
    if (!img) return;
    const std::string type = entry->fields.value("item_type", "");
    if (e.phase == "began") {
      if (is_busy || entry->fields.value("moving", false)) return;
      if (type == "grill_meat" && !meat_touchable) return;
      in::set_focus(entry, e.id);
      entry->to_front();
      is_busy = true;
      entry->fields["held"] = true;
      const pd::Vec2 local = entry->parent()->content_to_local(e.x, e.y);
      // Keeps the grabbed spot under the finger. With the entry at x 10 and the finger at 4, dx is
      // 6, so moving the finger to 20 puts the entry at 26 instead of jumping to 20.
      entry->fields["dx"] = entry->x - local.x;
      entry->fields["dy"] = entry->y - local.y;
      // Recorded at the first pick-up only, and used as the place to return to from then on.
      if (!entry->fields.contains("home_x")) {
        entry->fields["home_x"] = entry->x;
        entry->fields["home_y"] = entry->y;
      }
      // Raises the picture above the finger: 30 for most items, 45 for a shaker, whose y_offset of
      // -15 is subtracted.
      const float lift = 30 - img->fields.value("y_offset", 0.0f);
      animate("img_" + entry->name, img,
              move(150, {{"xScale", 1}, {"yScale", 1}, {"y", -lift}, {"rotation", img->fields.value("touch_rot", 0.0f)}},
                   "outSine"));
      if (type == "spice")
        if (auto t = pp::find_type("SpiceParticles"))
          t->set_property("images", Json::array({kGrillDir + "particle_" + entry->fields.value("name", "") + ".png"}));
      play("button_sound");
      return;
    }
    if (!entry->fields.value("held", false) || in::focus(e.id) != entry) return;
    if (e.phase == "moved") {
      const pd::Vec2 local = entry->parent()->content_to_local(e.x, e.y);
      entry->x = local.x + entry->fields.value("dx", 0.0f);
      entry->y = local.y + entry->fields.value("dy", 0.0f);
      if (type == "spice" && !spice_pause) {
        // Measured at the tool's spout or bristles in content coordinates, not at the finger, so a
        // stain appears where the tool visibly points.
        const pd::Vec2 p = img->local_to_content(img->fields.value("touch_x", 0.0f), img->fields.value("touch_y", 0.0f));
        if (dist(p, T) < 50) add_spice(p, entry, img);
      }
      return;
    }
    if (e.phase != "ended" && e.phase != "cancelled") return;
    in::set_focus(nullptr, e.id);
    entry->fields["held"] = false;
    // Drops are judged by the picture, which hangs above its group while held; testing the group
    // instead would miss by the lift the player sees.
    const pd::Vec2 at = img->local_to_content(0, 0);
    if (type == "meat" && dist(at, T) < 75) {
      lay_meat(entry);
    } else if (type == "grill_meat") {
      if (dist(at, grill_spot()) < 100) meat_on_grill(entry);
      else send_back(entry);
    } else if (type == "decor" && dist(at, {T.x, T.y - 15}) < 85) {
      // The decoration's entry is never used up: a copy stays where it was dropped and the entry
      // springs back on the shelf, so it can be placed again.
      is_busy = false;
      add_decor_item(entry, img);
      play("on_table");
    } else {
      send_back(entry);
    }
  }

  // Changes the entry's parent without a visible jump, then slides it so that its picture, not its
  // group, ends on the target. With the picture 30 above the group, img_at.y - screen.y is -30 and
  // the group is sent to 30 below the target.
  void move_onto(const NodePtr& entry, const NodePtr& layer, pd::Vec2 target, double ms, std::function<void()> done) {
    const pd::Vec2 screen = entry->local_to_content(0, 0);
    const pd::Vec2 at = layer->content_to_local(screen.x, screen.y);
    layer->insert(entry);
    entry->x = at.x;
    entry->y = at.y;
    auto img = entry->children().front();
    const pd::Vec2 img_at = img->local_to_content(0, 0);
    const pd::Vec2 goal = layer->content_to_local(target.x - (img_at.x - screen.x), target.y - (img_at.y - screen.y));
    animate("entry_" + entry->name, entry, move(ms, {{"x", goal.x}, {"y", goal.y}}, "outSine", std::move(done)));
  }

  // is_busy, set at the pick-up, is deliberately not cleared here: it holds until the spices have
  // slid in. The name is changed before move_onto because the transition's key is built from it.
  void lay_meat(const NodePtr& entry) {
    entry->fields["still"] = true;
    meat_index = entry->fields.value("index", 1);
    chosen_meat_ = entry;
    chosen_meat_->name = "chosen_meat";
    move_onto(entry, back_, T, 250, [this] {
      play("on_table");
      add_shelf_items("spice");
    });
  }

  // Leaves a stain that pops up and then fades for 4 seconds, after a wait of 2 seconds for a
  // shaker or 1 for a sauce. It removes itself from the items map at the end, so long seasoning
  // doesn't pile up nodes.
  void add_spice(pd::Vec2 p, const NodePtr& entry, const NodePtr& tool) {
    ++spice_count;
    const std::string name = entry->fields.value("name", "salt");
    const bool shaker = name == "salt" || name == "pepper";
    auto stain = image(back_.get(), kGrillDir + name + "_stain.png", shaker ? 20 : 36, shaker ? 20 : 30, p.x, p.y);
    stain->name = "spice_item_" + std::to_string(spice_count);
    if (!shaker) stain->blend = pd::BlendMode::Multiply;
    stain->rotation = static_cast<float>(state_env::random_int(1, 360));
    const double s = state_env::random_int(75, 100) / 100.0;
    stain->xScale = stain->yScale = 0.001f;
    (*obj_->items)[stain->name] = stain;
    ui_effects::BounceParams b;
    b.times = {150, 200};
    // Overshoots by 0.1 and settles: a draw of 80 gives s = 0.8, so the stain grows to 0.9 and
    // comes back to 0.8.
    b.scales = {s + 0.1, s};
    ui_effects::bounce(stain, std::move(b));
    const std::string key = stain->name;
    animate(key, stain, move(4000, {{"alpha", 0}}, "", [this, key] { obj_->destroy_item(key); }, shaker ? 2000 : 1000));
    if (shaker) {
      play("hero_step");
      if (auto e = effect("Spice")) {
        e->x = p.x + 5;
        e->y = p.y - 8;
        e->start();
      }
    } else {
      play("grill_sauce_0" + std::to_string(state_env::random_int(1, 3)));
    }
    // The tool's wobble: a shaker's top corners rise, a brush's foot sinks.
    if (auto q = std::dynamic_pointer_cast<pd::Quad>(tool); q && !tool->fields.value("wobbling", false)) {
      tool->fields["wobbling"] = true;
      // Corner indexes from zero, while the path properties count from one: a shaker moves path.y1
      // and path.y4, a brush path.y2 and path.y3. Out and back takes 400 ms, longer than the pause
      // between stains, so the wobbling flag keeps the next stain from restarting it halfway.
      const int a = shaker ? 0 : 1, c = shaker ? 3 : 2;
      const double d = shaker ? -3 : 3;
      const std::string k = "wobble_" + entry->name;
      std::weak_ptr<pd::Node> wt = tool;
      animate(k, tool, move(200, {{"path.y" + std::to_string(a + 1), d}, {"path.y" + std::to_string(c + 1), d}}, "inOutSine",
                            [this, k, wt, a, c] {
                              if (auto t = wt.lock())
                                animate(k, t, move(200, {{"path.y" + std::to_string(a + 1), 0}, {"path.y" + std::to_string(c + 1), 0}},
                                                   "inOutSine", [wt] {
                                                     if (auto t2 = wt.lock()) t2->fields["wobbling"] = false;
                                                   }));
                            }));
    }
    spice_pause = true;
    // Limits stains to about five a second for a shaker and ten for a brush, however many move
    // events arrive.
    later("spice_pause", shaker ? 200 : 100, [this] { spice_pause = false; });
  }

  void add_decor_item(const NodePtr& entry, const NodePtr& img) {
    ++decor_count;
    const pd::Vec2 at = img->local_to_content(0, 0);
    const int index = entry->fields.value("index", 1);
    auto copy = image(back_.get(), kGrillDir + "decor" + std::to_string(index) + ".png", 60, 60, at.x, at.y);
    copy->name = "decor_" + std::to_string(decor_count);
    copy->rotation = img->rotation;
    (*obj_->items)[copy->name] = copy;
    // A quick drop can come before the 150 ms lift has ended; left running, it would overwrite the
    // offsets and scale set below.
    obj_->cancel_transition("img_" + entry->name);
    entry->x = entry->fields.value("home_x", 0.0f);
    entry->y = entry->fields.value("home_y", 0.0f);
    const float rest = img->fields.value("end_scale", 1.0f);
    img->y = 0;
    img->rotation = 0;
    img->xScale = img->yScale = 0.001f;
    ui_effects::BounceParams b;
    b.times = {200, 175, 175};
    // With a rest scale of 0.5 the entry grows to 0.525, dips to 0.4875 and settles at 0.5, 550 ms
    // in all.
    b.scales = {rest * 1.05, rest * 0.975, rest};
    // It can be dragged again once it has sprung back.
    entry->fields["moving"] = true;
    std::weak_ptr<pd::Node> we = entry;
    b.callback = [we] {
      if (auto en = we.lock()) en->fields["moving"] = false;
    };
    ui_effects::bounce(img, std::move(b));
  }

  // --- the grill ------------------------------------------------------------

  void next_step() override {
    ++presses;
    if (presses == 1) {
      set_pressed(false);
      show_arrow(false);
      add_grill_overlay(true);
      add_shelf_items("spice_hide");
    } else if (presses == 2) {
      set_pressed(false);
      show_arrow(false);
      back_at_table();
    } else {
      show_arrow(false);
      const auto& m = pd::stage().metrics();
      // Written now, so a back key during the close delay keeps the meal.
      success(m.contentWidth / 2, m.contentHeight / 2, 500,
              [] { lib_stats::set_game_data("grill_food_cooked", 1, true); });
    }
  }

  // Showing builds the whole overlay; hiding only makes it invisible and ends both sound loops. It
  // is built once, at the first press.
  void add_grill_overlay(bool show) {
    const auto& m = pd::stage().metrics();
    const float cx = m.contentWidth / 2, cy = m.contentHeight / 2;
    if (!show) {
      if (grill_) grill_->isVisible = false;
      stop_audio(false);
      return;
    }
    grill_ = obj_->add_group("grill", "front");
    grill_->name = "grill_overlay";
    // The overlay shares the front layer with the shelf. Sending it to the back covers the table
    // but lets the rack be seen sliding out over it.
    grill_->to_back();
    image(grill_.get(), kGrillDir + "outside_bg.png", m.actualContentWidth, m.actualContentHeight, cx, cy);
    image(grill_.get(), kGrillDir + "bg_grass.png", m.actualContentWidth, 90, cx, m.screenOriginY + m.actualContentHeight - 45);
    const pd::Vec2 spot = grill_spot();
    image(grill_.get(), kGrillDir + "big_grill_rear.png", 230, 150, spot.x, spot.y + 10);
    auto shine = image(grill_.get(), kGrillDir + "big_grill_shine.png", 200, 110, spot.x, spot.y);
    shine->blend = pd::BlendMode::Add;
    shine->name = "grill_shine";
    image(grill_.get(), kGrillDir + "big_grill_grid.png", 210, 120, spot.x, spot.y);
    animate_grill_shine();

    grill_plate_ = pd::new_group(grill_.get());
    grill_plate_->name = "grill_plate";
    auto board = image(grill_plate_.get(), kGrillDir + "table_board.png", 100, 60);
    board->name = "grill_plate_board";
    auto plate = image(grill_plate_.get(), kGrillDir + "table_plate.png", 100, 60);
    plate->name = "grill_plate_plate";
    plate->isVisible = false;
    grill_plate_->x = m.screenOriginX + m.actualContentWidth + 100;
    grill_plate_->y = spot.y - 95;
    grill_plate_->fields["rest_x"] = spot.x + 150;

    grill_meat_ = pd::new_group(grill_.get());
    grill_meat_->name = "grill_meat_group";
    // This type sends the meat through the shelf's drag handler with its own drop test. The raw
    // picture has to be the group's first child, since that handler and show_cooked both take the
    // front one.
    grill_meat_->fields["item_type"] = "grill_meat";
    grill_meat_->fields["index"] = 0;
    auto raw = image(grill_meat_.get(), kGrillDir + "meat" + std::to_string(meat_index) + "_raw.png", 110, 80);
    raw->name = "grill_meat";
    raw->fields["end_scale"] = 1;
    // Shrunk and flattened to lie on the small plate; meat_on_grill brings it to full size, and it
    // is reduced again on the way back.
    grill_meat_->xScale = 0.5f;
    grill_meat_->yScale = 0.4f;
    grill_meat_->x = grill_plate_->x + 6;
    grill_meat_->y = grill_plate_->y - 7;
    std::weak_ptr<pd::Node> wm = grill_meat_;
    grill_meat_->add_touch_listener([this, wm](const pd::TouchEvent& e) {
      auto meat = wm.lock();
      if (!meat || !alive()) return true;
      // on_grill is set when the meat is dropped on the grid and cleared when it is let go after
      // being lifted off, and it decides which handler gets the touch.
      if (meat->fields.value("on_grill", false)) on_meat_flip_touch(meat, e);
      else on_shelf_item_touch(meat, e);
      return true;
    });
    meat_touchable = true;

    const auto& td = sprite_sheets_def::getTouchCircleData();
    if (auto sheet = pd::new_image_sheet(kUi + "circle_hint.png", td.frames, td.sheetContentWidth, td.sheetContentHeight)) {
      auto circle = pd::new_sprite(grill_.get(), sheet, {sprite_sheets_def::getTouchCircleSequence()});
      circle->name = "touch_circle";
      circle->x = spot.x;
      circle->y = spot.y;
      circle->xScale = circle->yScale = 0.85f;
      circle->set_frame(16);
      touch_circle_ = circle;
    }
    if (auto e = effect("Smoke")) {
      // Puts the smoke inside the overlay so that it is shown and hidden with it; back_at_table
      // has to take it out again.
      grill_->insert(e);
      e->x = spot.x;
      e->y = spot.y;
    }
    is_busy = true;
    animate_grill_plate(true, true, 500);
    grill_loop2 = play("grill_cracking", {.loops = -1});
  }

  // Flickers by calling itself from the end of each cycle, with a new time and depth each round:
  // 300 ms and 0.85, say, dim the glow to 0.85 and restore it in another 300 ms. Hiding the
  // overlay ends the chain at the next round.
  void animate_grill_shine() {
    if (!grill_ || !grill_->isVisible) return;
    auto shine = grill_->find("grill_shine");
    if (!shine) return;
    const double t = state_env::random_int(250, 500);
    const double a = state_env::random_int(80, 90) / 100.0;
    std::weak_ptr<pd::Node> ws = shine;
    animate("grill_shine", shine, move(t, {{"alpha", a}}, "inOutSine", [this, ws, t] {
              if (auto s = ws.lock()) animate("grill_shine", s, move(t, {{"alpha", 1}}, "inOutSine", [this] { animate_grill_shine(); }));
            }));
  }

  // Slides the side plate in or out, with the meat riding on it if asked, offset by the same 6 and
  // -7 at which it was placed. Either way the end of the plate's slide releases is_busy, including
  // the lock taken when the meat was picked up.
  void animate_grill_plate(bool show, bool with_meat, double delay) {
    const auto& m = pd::stage().metrics();
    const float to = show ? grill_plate_->fields.value("rest_x", 0.0f) : m.screenOriginX + m.actualContentWidth + 100;
    animate("grill_plate", grill_plate_, move(800, {{"x", to}}, show ? "outSine" : "inSine", [this] { is_busy = false; }, delay));
    if (with_meat)
      animate("grill_meat_slide", grill_meat_, move(800, {{"x", to + 6}, {"y", grill_plate_->y - 7}}, show ? "outSine" : "inSine", {}, delay));
  }

  // From here the meat can't be touched until the bar reaches the done mark. The bar, smoke and
  // sizzle wait for the meat to land, and the empty plate leaves at the same moment.
  void meat_on_grill(const NodePtr& meat) {
    meat_touchable = false;
    meat->fields["on_grill"] = true;
    const pd::Vec2 spot = grill_spot();
    // The picture, lifted in the hand, settles back into its group, so that it lies on the spot.
    if (!meat->children().empty())
      animate("img_" + meat->name, meat->children().front(), move(250, {{"y", 0}, {"rotation", 0}}, "outSine"));
    animate("grill_meat_slide", meat, move(250, {{"x", spot.x}, {"y", spot.y}, {"xScale", 1}, {"yScale", 1}}, "outSine", [this] {
              set_progress_bar("start");
              if (auto e = effect("Smoke")) e->start();
              animate_grill_plate(false, false, 0);
              play("grill_put_on");
              grill_loop1 = play("grill_sizzle", {.loops = -1});
            }));
  }

  // Recolours the shared smoke type, so the change carries over to later uses until it is set
  // back.
  void smoke_grey(float g) {
    if (auto t = pp::find_type("SmokeParticles")) t->settings.colorStart = {g, g, g, 1};
  }

  // Any mode but "stop" runs the mark from raw and returns nothing; "stop" freezes it and returns
  // the burn for where it stood. The bar is made at the first call and reused for the second side.
  std::optional<double> set_progress_bar(const std::string& mode) {
    if (!degree_bar_) {
      const auto& m = pd::stage().metrics();
      degree_bar_ = obj_->add_group("degree_bar", "interface");
      degree_bar_->name = "degree_bar";
      degree_bar_->x = m.contentWidth / 2;
      degree_bar_->y = m.screenOriginY + 24;
      image(degree_bar_.get(), kGrillDir + "progress_bg.png", 260, 22);
      mark_ = image(degree_bar_.get(), kGrillDir + "progress_mark.png", 12, 30, kMarkRaw, 0);
      mark_->name = "degree_mark";
      degree_bar_->xScale = degree_bar_->yScale = 0.001f;
      ui_effects::BounceParams b;
      b.times = {150, 125, 125};
      b.scales = {1.1, 0.95, 1};
      ui_effects::bounce(degree_bar_, std::move(b));
    }
    degree_bar_->isVisible = true;
    // Must come before the mark is read or reset: the chain's callbacks would otherwise go on to
    // unlock the meat and darken the smoke for a side that is already over.
    obj_->cancel_transition("mark");
    if (mode == "stop") return burn_amount(mark_->x);
    mark_->x = kMarkRaw;
    smoke_grey(0.93f);
    // 60 ms for each unit of distance, so a stretch of 50 units would take 3 seconds. Only at its
    // end may the meat be turned or lifted; beyond it the mark goes on to burning, where the smoke
    // darkens, and then to the bar's end.
    animate("mark", mark_, move((kMarkDone - kMarkRaw) * 60, {{"x", kMarkDone}}, "inSine", [this] {
              meat_touchable = true;
              show_hint();
              animate("mark", mark_, move(3540, {{"x", kMarkBurning}}, "", [this] {
                        show_hint();
                        smoke_grey(0.2f);
                        animate("mark", mark_, move(2280, {{"x", kMarkEnd}}));
                      }));
            }));
    return std::nullopt;
  }

  // Runs when a side is done and again when it starts to burn. Before the flip it plays the circle
  // on the grill, after it a hand shows the way from the meat to the plate.
  void show_hint() {
    if (!is_flipped) {
      if (auto c = std::dynamic_pointer_cast<pd::Sprite>(touch_circle_)) {
        c->set_frame(1);
        c->play();
      }
      return;
    }
    if (!hand_) {
      hand_ = image(interface_.get(), kUi + "hand.png", 50, 60);
      hand_->name = "hand_hint";
    }
    hand_->isVisible = true;
    const pd::Vec2 from = grill_meat_->local_to_content(0, 0);
    hand_->x = from.x;
    hand_->y = from.y;
    std::weak_ptr<pd::Node> wh = hand_;
    // Aims at the plate's resting place instead of its current x, as the plate may still be
    // waiting off screen.
    animate("hand_hint", hand_, move(750, {{"x", grill_plate_->fields.value("rest_x", 0.0f)}, {"y", grill_plate_->y}}, "inOutQuad", [wh] {
              if (auto h = wh.lock()) h->isVisible = false;
            }));
  }

  // The first accepted touch turns the meat, the second lifts it off. There is no drop test on
  // release: wherever it is let go, the meat travels to the plate.
  void on_meat_flip_touch(const NodePtr& meat, const pd::TouchEvent& e) {
    namespace in = platform::input;
    if (e.phase == "began") {
      if (!meat_touchable) {
        debug("the meat is not ready to be touched");
        return;
      }
      const auto burn = set_progress_bar("stop");
      stop_channel(grill_loop1, 150);
      if (!is_flipped) {
        is_flipped = true;
        meat_touchable = false;
        // Stored before the bounce, whose callback runs show_cooked and needs it for the burn
        // layer. The value read at the later lift-off is not kept, so the first side alone decides
        // the look.
        multiply_amount = burn;
        play("grill_flip_meat");
        ui_effects::BounceParams b;
        b.times = {200, 100, 100, 200};
        // Narrowing to 0.4 in x while y stays at 1.1 gives the look of turning over, and the
        // picture is changed partway through.
        b.scales_x = {1.1, 0.4, 1.1, 1};
        b.scales_y = {1.1, 1.1, 1.1, 1};
        b.step_callbacks[2] = [this] { show_cooked(grill_meat_); };
        ui_effects::bounce(meat, std::move(b));
        set_progress_bar("start");
        grill_plate_->find("grill_plate_board")->isVisible = false;
        grill_plate_->find("grill_plate_plate")->isVisible = true;
        // The empty plate stays away for 8 seconds while the second side cooks; the board under it
        // has been replaced by a plate for the cooked meat.
        animate_grill_plate(true, false, 8000);
        grill_loop1 = play("grill_sizzle", {.loops = -1});
        return;
      }
      in::set_focus(meat, e.id);
      meat->fields["held"] = true;
      meat->fields["dx"] = meat->x - e.x;
      meat->fields["dy"] = meat->y - e.y;
      stop_effect("Smoke");
      play("button_sound");
      return;
    }
    if (!meat->fields.value("held", false) || in::focus(e.id) != meat) return;
    if (e.phase == "moved") {
      meat->x = e.x + meat->fields.value("dx", 0.0f);
      meat->y = e.y + meat->fields.value("dy", 0.0f);
      return;
    }
    if (e.phase != "ended" && e.phase != "cancelled") return;
    in::set_focus(nullptr, e.id);
    meat->fields["held"] = false;
    meat->fields["on_grill"] = false;
    meat->fields["still"] = true;
    meat_touchable = false;
    obj_->cancel_transition("hand_hint");
    if (hand_) hand_->isVisible = false;
    animate("grill_meat_slide", meat,
            move(500, {{"x", grill_plate_->x + 6}, {"y", grill_plate_->y - 7}, {"xScale", 0.5}, {"yScale", 0.4}}, "outSine", [this] {
              animate_grill_plate(false, true, 300);
              play("on_table");
            }));
    // Timed from the release: 500 ms to the plate, 300 ms of delay and 800 ms of sliding out make
    // 1600 ms, so the arrow appears just after the meat has left.
    later("arrow_delay", 1750, [this] { show_arrow(true); });
  }

  // The cooked picture, with the first side's burn over it.
  void show_cooked(const NodePtr& group) {
    // Used for the grill's meat at the flip and the table's at the return. The search for "burn"
    // keeps a repeated call from stacking a second layer, and the layer takes the picture's own
    // offset, which matters for the table's meat because its picture is still lifted within its
    // group.
    if (!group || group->children().empty()) return;
    auto img = std::dynamic_pointer_cast<pd::Image>(group->children().front());
    if (!img) return;
    img->set_texture(pd::load_texture(kGrillDir + "meat" + std::to_string(meat_index) + "_well.png"));
    if (multiply_amount && !group->find("burn")) {
      auto burn = image(group.get(), kGrillDir + "meat" + std::to_string(meat_index) + "_multiply.png", img->width(), img->height(),
                        img->x, img->y);
      burn->name = "burn";
      burn->blend = pd::BlendMode::Multiply;
      burn->alpha = static_cast<float>(*multiply_amount);
    }
  }

  void back_at_table() {
    add_grill_overlay(false);
    add_shelf_items("decor");
    if (degree_bar_) degree_bar_->isVisible = false;
    board_->isVisible = false;
    serving_plate_->isVisible = true;
    // This is the raw meat that has lain on the board all along; it gets the cooked look now and a
    // small shift to suit the plate that takes the board's place.
    if (chosen_meat_) {
      show_cooked(chosen_meat_);
      chosen_meat_->x += 2;
      chosen_meat_->y -= 5;
      ui_effects::BounceParams b;
      b.times = {100, 100, 100, 100};
      b.scales = {1.05, 1, 1.05, 1};
      ui_effects::bounce(chosen_meat_, std::move(b));
      // The second side may have left the smoke dark, so it is lightened before the short puff
      // over the plate.
      smoke_grey(0.93f);
      if (auto e = effect("Smoke")) {
        // The emitter's parent has just been hidden with the grill, so it would not be seen
        // without this move.
        back_->insert(e);
        const pd::Vec2 at = chosen_meat_->children().front()->local_to_content(0, 0);
        e->x = at.x;
        e->y = at.y - 10;
        e->start();
      }
      later("stop_smoke_delay", 1000, [this] { stop_effect("Smoke"); });
    }
  }

  // With grill_only the sizzle stops and the crackling goes on.
  void stop_audio(bool grill_only) {
    stop_channel(grill_loop1, 150);
    if (!grill_only) stop_channel(grill_loop2, 200);
  }

  // Both loops are started without an end, so leaving the scene from the grill has to stop them
  // here.
  void on_destroy() override { stop_audio(false); }
};

}  // namespace

platform::scene::ScenePtr new_baking_scene_grill() { return std::make_shared<GrillScene>(); }

}  // namespace activities
