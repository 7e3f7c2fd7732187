/*
 * Grows and harvests crops on the town's trees, bushes and vegetable beds. Each plot keeps a saved
 * record of its crop and planting time, and the growth phase (1 sprout, 2 half grown, 3 ripe) is
 * worked out from the time elapsed since then. Named timers carry a plot from phase to phase while
 * the town is open, and a resumed app works the phase out afresh. A touch opens the seed dialog on
 * an empty plot, the grow timer on a growing one, and harvests a ripe one. The plot is disabled
 * while its crops animate, and the last crop enables it again.
 */
#include "game/town/garden.hpp"
#include "game/town/town_scene.hpp"
#include "game/town/town_video.hpp"

#include <cmath>
#include <random>

#include "game/audio/sounds.hpp"
#include "game/core/constants.hpp"
#include "game/core/globals.hpp"
#include "game/core/utils.hpp"
#include "game/ui/home_lib_interface.hpp"
#include "game/home/interface/interface_module.hpp"
#include "game/home/interface/main_interface.hpp"
#include "game/kit/kit.hpp"
#include "game/lib_ads/lib_ads.hpp"
#include "game/services/gamenetworks/lib_gamenetworks.hpp"
#include "game/state/lib_stats.hpp"
#include "game/state/saved_time.hpp"
#include "game/state/state_defs.hpp"
#include "game/town/dialog_garden.hpp"
#include "game/town/town_particles.hpp"
#include "game/town/town_popup.hpp"
#include "game/town/town_tween.hpp"
#include "platform/display/shapes.hpp"
#include "platform/display/stage.hpp"
#include "platform/input/event_bus.hpp"
#include "platform/input/touch.hpp"
#include "platform/log/log.hpp"

namespace home_lib_garden {

namespace pd = platform::display;
namespace anim = platform::anim;
using home_zorarerar::MapObject;
using home_zorarerar::MapObjectPtr;
using home_zorarerar::tween;

namespace {

constexpr const char* kDir = "images/zorarerar/garden/";

void debug(const std::string& line) { platform::log::debug("zorarerar", line); }

using kit::play;

using kit::random_int;

void send(const std::string& name, const Json& e = Json::object()) { platform::input::bus().dispatch(name, e); }

// Food ids count from 1, so id 66 is row 65 of the table. An id outside the table gives a shared
// null value, which callers catch with is_object.
const Json& food(int id) {
  static const Json none;
  const Json& t = state_defs::table("items_def_food");
  if (!t.is_array() || id < 1 || id > static_cast<int>(t.size())) return none;
  return t[id - 1];
}

std::string folder_of(const std::string& family) {
  if (family == "fruits") return "trees/";
  if (family == "berries") return "bush/";
  return "vegetable/";
}


// A place holding garden plots: they are enabled, disabled and destroyed with it.
class GardenPlace : public MapObject {
 public:
  std::vector<std::shared_ptr<GardenPlot>> plots;
  bool has_hay = false;
  void on_destroy() override {
    // The plots are destroyed here explicitly, before the list is cleared, so their timers,
    // listeners and any running video end with the place.
    for (auto& p : plots)
      if (p) p->destroy();
    plots.clear();
    if (has_hay) home_zorarerar::garden_hay_particles({.destroy = true});
  }
};

std::shared_ptr<GardenPlace> new_place(const Json& params) {
  auto o = std::make_shared<GardenPlace>();
  o->params = params;
  o->id = params.value("id", "");
  o->name = params.value("name", "");
  // The handler is stored in the place itself, so a strong pointer would make the place own itself
  // and never be freed.
  std::weak_ptr<GardenPlace> weak = o;
  o->on_enable = [weak](bool on) {
    if (auto s = weak.lock())
      for (auto& p : s->plots) p->enable(on);
  };
  return o;
}

// The save key is the place's name, an underscore and the item: a place called p gives p_tree_1.
// Changing a place or item name cuts the plot off from its saved crop. The id passed here is the
// look of the plot, not a crop.
void add_plot(GardenPlace& place, const std::string& item, const std::string& def_name, int look, float x, float y) {
  auto plot = new_garden_plot({{"def_name", def_name}, {"id", look}, {"save_name", place.name + "_" + item}});
  plot->name = item;
  plot->x = x;
  plot->y = y;
  place.insert(plot);
  place.items[item] = plot;
  place.plots.push_back(plot);
}

// Accepts only whole numbers from 1 to 3; a missing key, a string or a 4 all give look 1.
int look_of(const Json& params, const char* key) {
  const Json& v = params.contains(key) ? params[key] : Json();
  return v.is_number_integer() && v.get<int>() >= 1 && v.get<int>() <= 3 ? v.get<int>() : 1;
}

}  // namespace

// Seconds, or 0 when no clock has been set.
std::int64_t now() { return globals().now_seconds ? globals().now_seconds() : 0; }

// Saved records and the seed dialog name a crop by its place in these lists, counted from 1: id 2
// of the berries is the blueberry, food 70. Reordering a list would turn crops already planted
// into others; an unknown family gets an empty list, which fails every range check.
const std::vector<CropDef>& garden_crop_defs(const std::string& family) {
  static const std::vector<CropDef> fruits = {{"peach", "fruit", 66, "achievement_fruit_mania"},
                                              {"pear", "fruit", 67, "achievement_fruit_mania"},
                                              {"cherry", "fruit", 68, "achievement_fruit_mania"}};
  static const std::vector<CropDef> berries = {{"blackberry", "berry", 69, "achievement_fruit_mania"},
                                               {"blueberry", "berry", 70, "achievement_fruit_mania"},
                                               {"raspberry", "berry", 71, "achievement_fruit_mania"}};
  static const std::vector<CropDef> vegetables = {{"cabbage", "vegetable", 72, "achievement_vegetable_lover"},
                                                  {"cauliflower", "vegetable", 73, "achievement_vegetable_lover"},
                                                  {"pumpkin", "vegetable", 74, "achievement_vegetable_lover"}};
  static const std::vector<CropDef> none;
  if (family == "fruits") return fruits;
  if (family == "berries") return berries;
  if (family == "vegetables") return vegetables;
  return none;
}

std::string family_of(const std::string& def_name) {
  if (def_name == "tree") return "fruits";
  if (def_name == "bush") return "berries";
  if (def_name == "field") return "vegetables";
  return "";
}

// The number of points is also the number of crops, and so the size of the harvest: five for a
// tree or bush, three for a bed. The look makes no difference.
std::vector<pd::Vec2> crop_positions(const std::string& def_name, int) {
  if (def_name == "tree") return {{-26, -62}, {0, -78}, {26, -62}, {-13, -44}, {14, -42}};
  if (def_name == "bush") return {{-36, -20}, {-16, -36}, {4, -26}, {24, -38}, {38, -18}};
  return {{-28, 2}, {0, -1}, {28, 2}};
}

// The table gives hours, so 0.5 becomes 1800 seconds, and a negative time becomes 0. No value
// means the food has no usable grow time, which callers treat as 0.
std::optional<double> grow_seconds(int food_id) {
  const Json& f = food(food_id);
  if (!f.is_object() || !f.contains("grow_time") || !f["grow_time"].is_number()) return std::nullopt;
  return std::max(0.0, f["grow_time"].get<double>()) * 3600;
}

// A missing or non-numeric price counts as 1.
int speedup_price(int food_id) {
  const Json& f = food(food_id);
  return f.is_object() && f.value("speedup_price", Json(1)).is_number() ? f.value("speedup_price", 1) : 1;
}

// With a grow time of 3600 s, phase 1 lasts up to 1800, phase 2 up to 3600, and from then on it is
// 3. Ripe is tested first, so a grow time of 0 is ripe at once.
int phase_at(double elapsed, double grow) {
  if (elapsed >= grow) return 3;
  if (elapsed >= grow / 2) return 2;
  return 1;
}

// The speed-up price scaled by the share of time left: 900 s of 3600 at a price of 4 is worth 1. A
// grow time of 0 gives 0 instead of a division by zero.
double remaining_value(double remaining, double grow, int price) {
  return grow > 0 ? remaining / grow * price : 0;
}

// --- crops ------------------------------------------------------------------

void Crop::set_phase(int p, bool instant) {
  // A call for the phase already shown returns without running grow_callback, so a caller waiting
  // for that callback has to handle the case itself, as GardenPlot::grow does.
  if (p == phase || p < 1 || p > 3) return;
  const auto& defs = garden_crop_defs(family);
  if (id < 1 || id > static_cast<int>(defs.size())) return;
  const std::string file = std::string(kDir) + folder_of(family) + defs[id - 1].name + "_phase_" + std::to_string(p) + ".png";
  const bool vegetable = family == "vegetables";
  const std::string name_of_phase = std::string(defs[id - 1].name) + "_phase_" + std::to_string(p);
  // Swaps in the new picture under the same item name. Vegetables are anchored at their foot, so
  // they rise out of the soil, while fruits and berries swell around their own anchor.
  auto make = [this, file, vegetable, name_of_phase, p](float sign, float scale) {
    destroy_item("image");
    // The ripe blackberry and raspberry are a little smaller than the other pictures.
    const bool small = p == 3 && (name_of_phase.rfind("blackberry", 0) == 0 || name_of_phase.rfind("raspberry", 0) == 0);
    auto img = pd::new_image(this, file, small ? 20.7f : 23, small ? 23.4f : 26);
    img->name = name_of_phase;
    if (vegetable) img->anchorY = 1;
    img->xScale = sign * scale;
    img->yScale = scale;
    (*items)["image"] = img;
    return img;
  };
  const float sign = random_int(0, 1) ? -1.f : 1.f;
  std::weak_ptr<Crop> weak = std::static_pointer_cast<Crop>(shared_from_this());
  // The phase is only recorded once the last animation is over; until then the crop still reports
  // the old one.
  auto finish = [weak, p](const std::shared_ptr<anim::Animatable>&) {
    auto s = weak.lock();
    if (!s) return;
    s->phase = p;
    // Called through a copy, because the plot's callback clears grow_callback while it is running.
    auto cb = s->grow_callback;
    if (cb) cb();
  };
  auto grow_in = [weak, make, finish](float mirror) {
    auto s = weak.lock();
    if (!s) return;
    auto img = make(mirror, 0.01f);
    auto up = tween(1000, "outElastic", {{"xScale", mirror}, {"yScale", 1}});
    up.on_complete = finish;
    s->add_transition("grow", img, up);
  };
  if (instant) {
    // The picture and the phase are both in place when the call returns, with no animation left to
    // wait for.
    make(sign, 1);
    finish(nullptr);
    return;
  }
  // A newly seeded crop has no picture to shrink, so it goes straight to growing in.
  lib_object::NodePtr old = items && items->count("image") ? (*items)["image"] : nullptr;
  if (!old) {
    grow_in(sign);
    return;
  }
  // The mirroring of the old picture is kept, so a crop does not flip between phases. The whole
  // change takes 1300 ms: 100 to swell, 200 to shrink and 1000 to spring up.
  const float keep = old->xScale < 0 ? -1.f : 1.f;
  auto pop = tween(100, "outSine", {{"xScale", 1.1 * keep}, {"yScale", 1.1}});
  std::weak_ptr<pd::Node> wold = old;
  pop.on_complete = [weak, wold, keep, grow_in](const std::shared_ptr<anim::Animatable>&) {
    auto s = weak.lock();
    auto o = wold.lock();
    // If the crop or its old picture goes away in between, the chain stops here.
    if (!s || !o) return;
    auto shrink = tween(200, "inSine", {{"xScale", 0.01 * keep}, {"yScale", 0.01}});
    shrink.on_complete = [grow_in, keep](const std::shared_ptr<anim::Animatable>&) { grow_in(keep); };
    s->add_transition("grow", o, shrink);
  };
  add_transition("grow", old, pop);
}

std::shared_ptr<Crop> new_crop(const std::string& family, int id, int phase, bool no_trans) {
  auto c = std::make_shared<Crop>();
  c->family = family;
  c->id = id;
  c->rotation = static_cast<float>(random_int(-10, 10));
  // set_phase takes a shared pointer to the crop, so this has to run after make_shared and could
  // not move into a constructor.
  c->set_phase(phase, no_trans);
  return c;
}

// --- plots ------------------------------------------------------------------

Json GardenPlot::record() const {
  // A plot without a save name, or with a stored value that is not an object, reads as having no
  // record.
  if (save_name.empty()) return nullptr;
  Json r = lib_stats::get_game_data(save_name, true);
  return r.is_object() ? r : Json();
}

// Brings the plot in line with its record. With first set it also builds the crops; with resume
// set, a phase reached while the app was away is shown as growth. With neither, as after planting,
// it sets the phase and timers and leaves the pictures alone.
void GardenPlot::check_current_phase(bool first, bool resume) {
  const Json r = record();
  if (r.is_null()) return;
  const Json& rid = r.contains("id") ? r["id"] : Json();
  const auto& defs = garden_crop_defs(family);
  // Mended: a stored record that names no crop of the family leaves the plot empty instead of reading past the list.
  if (!rid.is_number_integer() || rid.get<int>() < 1 || rid.get<int>() > static_cast<int>(defs.size())) {
    debug("the record of " + save_name + " names no crop of the " + family + ": " + r.dump() + " (kept, plot empty)");
    return;
  }
  const int cid = rid.get<int>();
  const int food_id = defs[cid - 1].food_def_id;
  auto g = grow_seconds(food_id);
  if (!g) debug("food " + std::to_string(food_id) + " has no grow time: its crops ripen at once");
  const double G = g.value_or(0);
  double t = 0;
  if (auto planted = lib_stats::saved_time(r.value("t", Json()))) {
    t = *planted;
  } else {
    // Mended: a record without a usable planting time counts from now instead of from the epoch.
    debug("the record of " + save_name + " has no planting time in seconds: " + r.dump() + " (taken as now)");
    t = static_cast<double>(now());
  }
  // Elapsed seconds since planting; negative when the clock was set back, which phase_at reads as
  // phase 1.
  const double E = static_cast<double>(now()) - t;
  // This runs again after planting and on each resume, so timers from the earlier run have to go
  // before new ones are set.
  cancel_timer("phase_2");
  cancel_timer("phase_3");
  std::weak_ptr<GardenPlot> weak = std::static_pointer_cast<GardenPlot>(shared_from_this());
  auto grow_later = [this, weak](const char* name, double seconds) {
    add_timer(name, std::max(0.0, seconds) * 1000, [weak](anim::TimerEvent&) {
      if (auto s = weak.lock()) s->grow();
    });
  };
  const int at = phase_at(E, G);
  if (at == 3) {
    if (resume && phase.value_or(0) < 3) {
      // grow() moves on by one step, so the phase is first set just below the target. A plot left
      // at phase 1 and found ripe goes to 2 here and to 3 in grow(), and its crops change straight
      // to the ripe picture.
      phase = 2;
      grow();
    } else {
      phase = 3;
    }
  } else if (at == 2) {
    if (resume && phase.value_or(0) < 2) {
      phase = 1;
      grow();
    } else {
      phase = 2;
    }
    // With a grow time of 3600 s and 2000 s gone, the crops ripen in 1600 s.
    grow_later("phase_3", G - E);
  } else {
    // Mended: a clock set back shows sprouts again at once, not ripe pictures on a plot a touch cannot harvest.
    const bool back = resume && phase.value_or(1) > 1;
    phase = 1;
    if (back)
      for (const auto& c : crops)
        if (auto crop = std::dynamic_pointer_cast<Crop>(items && items->count(c) ? (*items)[c] : nullptr))
          crop->set_phase(1, true);
    // At 600 s of 3600 the half-grown phase comes after 1200 s and the ripe one after 3000 s. Each
    // timer calls grow(), which advances one step, so the two have to fire in this order.
    grow_later("phase_2", G / 2 - E);
    grow_later("phase_3", G - E);
  }
  // Comes last, because seed() draws the crops in the phase found above.
  if (first) seed(cid, true);
}

void GardenPlot::seed(int id, bool instant) {
  // A fresh planting starts at phase 1; when a saved plot is rebuilt, the phase is already set and
  // is kept.
  if (!phase) phase = 1;
  crop_id = id;
  auto group = groups && groups->count("crops") ? (*groups)["crops"] : nullptr;
  crops.clear();
  const auto pos = crop_positions(def_name, look);
  for (std::size_t i = 0; i < pos.size(); ++i) {
    const std::string key = "crop_" + std::to_string(i + 1);
    // A crop still registered under this key is destroyed first, so planting again cannot leave
    // two crops on one spot.
    destroy_item(key);
    auto c = new_crop(family, id, *phase, instant);
    c->name = key;
    c->x = pos[i].x;
    c->y = pos[i].y;
    // The crops group sits in the front layer, so the crops bounce along with the tree or bush
    // when it is touched.
    if (group) group->insert(c);
    else insert(c);
    (*items)[key] = c;
    crops.push_back(key);
  }
}

void GardenPlot::grow() {
  if (crops.empty()) return;
  const int p = phase.value_or(1);
  if (p >= 3) return;
  // The plot's phase moves on at once while the pictures follow later, so the plot is closed to
  // touches in between: otherwise it could be harvested in the middle of the change to ripe.
  phase = p + 1;
  enabled = false;
  std::weak_ptr<GardenPlot> weak = std::static_pointer_cast<GardenPlot>(shared_from_this());
  for (std::size_t i = 0; i < crops.size(); ++i) {
    const std::string key = crops[i];
    const bool last = i + 1 == crops.size();
    const int to = *phase;
    // The crops change one after another, 75 ms apart: the five on a tree start at 0, 75, 150, 225
    // and 300 ms. The key is looked up when the timer fires, as the crop may be gone by then.
    add_timer("grow_" + std::to_string(i + 1), static_cast<double>(i) * 75, [weak, key, last, to](anim::TimerEvent&) {
      auto s = weak.lock();
      if (!s || !s->items || !s->items->count(key)) return;
      auto c = std::dynamic_pointer_cast<Crop>((*s->items)[key]);
      if (!c) return;
      // Only the last crop reports back, since it starts last and its finish stands for the whole
      // plot.
      if (last)
        c->grow_callback = [weak, c_weak = std::weak_ptr<Crop>(c)] {
          if (auto s2 = weak.lock()) s2->enabled = true;
          if (auto cc = c_weak.lock()) cc->grow_callback = nullptr;
        };
      c->set_phase(to, false);
      // Mended: a crop already showing that phase calls back at once, so the plot is not left disabled.
      if (last && c->phase == to && c->grow_callback) c->grow_callback();
    });
  }
}

// Harvests a ripe plot. Stock, achievement and saved record are settled straight away, and the
// falling and flying that follow are only for show.
void GardenPlot::collect() {
  if (phase.value_or(0) != 3) return;
  const auto& defs = garden_crop_defs(family);
  const int n = static_cast<int>(crops.size());
  if (n > 0 && crop_id >= 1 && crop_id <= static_cast<int>(defs.size())) {
    enabled = false;
    const CropDef& def = defs[crop_id - 1];
    // Credited before any animation, so leaving the town while the crops are still flying loses
    // nothing.
    lib_stats::inc_food_qty(def.food_def_id, n, true);
    if (lib_gamenetworks::loaded()) lib_gamenetworks::increment_achievement(def.achievement, n);
    const auto& m = pd::stage().metrics();
    std::weak_ptr<GardenPlot> weak = std::static_pointer_cast<GardenPlot>(shared_from_this());
    for (int i = 1; i <= n; ++i) {
      const std::string key = crops[i - 1];
      // The node is held by the callbacks from here on; once it leaves the registry, nothing else
      // looks it up by key.
      auto node = items && items->count(key) ? (*items)[key] : nullptr;
      if (!node) continue;
      // Taken out of the plot's registry: the plot is empty at once while its crops fly.
      items->erase(key);
      const bool vegetable = family == "vegetables";
      const bool last = i == n;
      // 100 ms after landing the crop flies to the top-right corner, with its sound.
      auto fly = [weak, node, last, m, i](const std::shared_ptr<anim::Animatable>&) {
        auto s = weak.lock();
        if (!s) return;
        s->add_timer("collect_fly_" + std::to_string(i), 100, [weak, node, last, m](anim::TimerEvent&) {
          play("fruit_fly");
          // The corner is converted to the coordinates of the crop's parent, where the tween moves
          // it; 30 and 10 are the distances from the screen's right and top edges.
          auto p = node->parent() ? node->parent()->content_to_local(m.contentWidth - m.screenOriginX - 30,
                                                                     m.screenOriginY + 10)
                                  : pd::Vec2{0, 0};
          auto move = tween(300, "inSine", {{"x", p.x}, {"y", p.y}, {"xScale", 0.5}, {"yScale", 0.5}});
          move.on_complete = [weak, node, last](const std::shared_ptr<anim::Animatable>&) {
            node->remove_self();
            if (!last) return;
            // The plot takes touches again only when the last crop has reached the corner and been
            // removed.
            if (auto s2 = weak.lock()) s2->enabled = true;
          };
          anim::transitions().to(node, move);
        });
      };
      // The crops come off 200 ms apart: 0, 200, 400 and so on.
      const double d = (i - 1) * 200.0;
      if (vegetable) {
        add_timer("collect_sound_" + std::to_string(i), d, [](anim::TimerEvent&) { play("vegetable_pull"); });
        auto hop = tween(100, "outSine", {{"y", node->y - random_int(5, 10)}});
        hop.delay = d;
        // The resting height is taken before the hop changes y, so the vegetable bounces back to
        // where it stood.
        const float rest = node->y;
        hop.on_complete = [node, rest, fly](const std::shared_ptr<anim::Animatable>&) {
          auto down = tween(500, "outBounce", {{"y", rest}});
          down.on_complete = fly;
          anim::transitions().to(node, down);
        };
        anim::transitions().to(node, hop);
      } else {
        // Fruits and berries fall to between 0 and 5, about the foot of the plant.
        auto drop = tween(700, "outBounce", {{"y", static_cast<double>(random_int(0, 5))}});
        drop.delay = d;
        drop.on_complete = fly;
        anim::transitions().to(node, drop);
        // The roll is 5, 10 or 15 to either side, and a drawn 0 becomes 10 so that every crop
        // rolls. It starts 300 ms into the fall and takes 50 ms per unit: 15 units last 750 ms and
        // turn the crop to 135 degrees.
        int s = 5 * random_int(-3, 3);
        if (s == 0) s = 10;
        add_timer("collect_roll_" + std::to_string(i), d + 300, [node, s](anim::TimerEvent&) {
          play(random_int(0, 1) ? "fruit_fall_1" : "fruit_fall_2");
          anim::transitions().to(node, tween(std::abs(s) * 50.0, "outSine",
                                              {{"x", node->x + s}, {"rotation", 9.0 * s}}));
        });
      }
    }
  }
  // With no crops on the plot there is no last flight to enable it again.
  if (n == 0) enabled = true;
  crops.clear();
  // No phase means an empty plot, so the next touch opens the seed dialog. The record is cleared
  // with it; otherwise the harvested crops would stand there again on the next visit.
  phase.reset();
  if (!save_name.empty()) lib_stats::set_game_data(save_name, nullptr, true);
  send("viroridi_stop");
  send("stats_update", {{"action", "collect_crops"}});
  send("post_install_event", {{"kind", "user_interacted"}, {"id", "garden"}});
}

void GardenPlot::plant(const Json& index) {
  const auto& defs = garden_crop_defs(family);
  // The index comes from the dialog's callback, so it is checked against the family's list before
  // it is used or saved.
  if (!index.is_number_integer() || index.get<int>() < 1 || index.get<int>() > static_cast<int>(defs.size())) {
    debug("no crop " + index.dump() + " to plant on " + name);
    return;
  }
  const int i = index.get<int>();
  seed(i, false);
  if (!save_name.empty()) {
    // Seeding comes first and sets phase 1; the record has to be written before the check below,
    // which reads the planting time from it to set the timers. A plot without a save name gets
    // neither record nor timers.
    lib_stats::set_game_data(save_name,
                             {{"id", i}, {"t", now()}, {"kind", "garden"}, {"food_id", defs[i - 1].food_def_id}}, true);
    check_current_phase(false, false);
  }
  send("stats_update", {{"action", "plant_crops"}});
  send("post_install_event", {{"kind", "user_interacted"}, {"id", "garden"}});
}

// Makes the crops ripe whatever their phase: setting 2 first lets grow() take its one step to 3.
void GardenPlot::finish_now() {
  cancel_timer("phase_2");
  cancel_timer("phase_3");
  phase = 2;
  grow();
  Json r = record();
  if (!r.is_null()) {
    // When a time of 0 is read back, the elapsed time is the whole clock value, far beyond any
    // usual grow time, so the crops are found ripe on the next visit too.
    r["t"] = 0;
    lib_stats::set_game_data(save_name, r, true);
  }
}

// Acts on the currency chosen in the dialog. Anything but video ripens the crops at once, and
// nothing is charged here; a video ripens them only if it was watched.
void GardenPlot::speed_up(const Json& event) {
  const Json& target = event.contains("target") ? event["target"] : Json();
  if (!(target.is_object() && target.value("currency", "") == "video")) {
    finish_now();
    return;
  }
  home_lib_interface::show_grow_timer_dialog(false);
  std::weak_ptr<GardenPlot> weak = std::static_pointer_cast<GardenPlot>(shared_from_this());
  // The handle is kept so that a plot destroyed during the video can release it; the callback
  // drops it once the video is over.
  interface_video_callback = home_zorarerar::play_speedup_video(
      {"speedup_growing_video", "speedup_garden", "speedup_garden", [weak](bool watched) {
         auto s = weak.lock();
         if (!s) return;  // the town was left meanwhile: no reward
         s->interface_video_callback.reset();
         if (watched) s->finish_now();
       }});
}

// Shows the seed dialog or the grow timer according to the phase, and does nothing while the HUD
// is missing. Both callbacks hold the plot weakly, as a dialog may outlive it.
void GardenPlot::open_dialog() {
  if (!home_lib_interface::module().main_interface) return;
  std::weak_ptr<GardenPlot> weak = std::static_pointer_cast<GardenPlot>(shared_from_this());
  if (!phase) {
    home_lib_interface::show_choose_grow_food_dialog(true, {item_type, [weak](int index) {
                                                              if (auto s = weak.lock()) s->plant(index);
                                                            }});
    return;
  }
  const auto& defs = garden_crop_defs(family);
  if (crop_id < 1 || crop_id > static_cast<int>(defs.size())) return;
  const CropDef& def = defs[crop_id - 1];
  const double G = grow_seconds(def.food_def_id).value_or(0);
  const Json r = record();
  const auto planted = r.is_object() ? lib_stats::saved_time(r.value("t", Json())) : std::nullopt;
  // A record without a usable planting time counts from now, as it does in check_current_phase.
  const std::int64_t start = planted ? static_cast<std::int64_t>(*planted) : now();
  home_lib_interface::GrowTimerParams p;
  p.dialog_type = "grow";
  p.item_index = def.food_def_id;
  p.item_name = def.name;
  p.start_time = start;
  p.time_difference = G;
  const double remaining = static_cast<double>(start) + G - static_cast<double>(now());
  const Json* enabled_c = constants::get("rv_garden_enabled");
  // A missing constant counts as switched on; only an explicit false turns the video offer off.
  const bool rv_on = !enabled_c || *enabled_c != false;
  auto on = [](const char* key) {
    const Json& v = home_lib_interface::setting(key);
    return v == true || v == 1;
  };
  const Json& session = globals().session;
  const bool show_video = session.is_object() && session.value("show_video", Json(false)) == true;
  const double cap = constants::number("rv_garden_diamonds_max_discount", 1);
  // The video is offered only when the rest of the growth is worth no more than the cap. With a
  // price of 4, a 7200 s crop and a cap of 1, that holds from 1800 s before the end (value 1), but
  // not at 3600 s (value 2). The ad is asked about last, once all else allows it.
  p.can_pay_with_video = rv_on && (on("showAds") || on("force_show_rewarded")) && show_video &&
                         remaining_value(remaining, G, speedup_price(def.food_def_id)) <= cap &&
                         lib_ads::is_video_ready("speedup_growing_video").ready;
  p.callback = [weak](const Json& e) {
    if (auto s = weak.lock()) s->speed_up(e);
  };
  home_lib_interface::show_grow_timer_dialog(true, p);
}

// A disabled plot swallows the touch, so nothing behind it reacts during the animations; in shop
// mode the touch is passed on instead.
bool GardenPlot::touch(const pd::TouchEvent& e) {
  if (!enabled) return true;
  if (home_lib_interface::flags().shop_mode) return false;
  if (e.phase == "began") {
    focused_ = true;
    // Focus brings the end of the touch to this plot even when the finger has slid off it, and
    // focused_ makes sure that an end without a beginning here does nothing.
    platform::input::set_focus(e.target.lock(), e.id);
    return true;
  }
  if ((e.phase == "ended" || e.phase == "cancelled") && focused_) {
    focused_ = false;
    platform::input::set_focus(nullptr, e.id);
    send("update_character", {{"reset_eyes", true}, {"event_id", lib_stats::default_event_id()}});
    if (phase.value_or(0) == 3) {
      auto front = layers && layers->count("front") ? (*layers)["front"] : nullptr;
      if (front) {
        auto down = tween(50, "outSine", {{"yScale", 0.9}});
        down.on_complete = [front](const std::shared_ptr<anim::Animatable>&) {
          anim::transitions().to(front, tween(750, "outElastic", {{"yScale", 1}}));
        };
        add_transition("touch", front, down);
        // A tree or a bush drops leaves from its middle.
        if (def_name != "field") {
          const auto b = front->content_bounds();
          // The leaves start at half the height of the front layer: a height of 90 gives y = -45,
          // as up is negative.
          home_zorarerar::garden_leaves_particles(
              {.play = true, .x = front->x, .y = -(b.yMax - b.yMin) / 2, .group = this});
        }
      }
      collect();
    } else {
      open_dialog();
    }
  }
  return true;
}

void GardenPlot::on_destroy_plot() {
  if (system_listener_) platform::input::bus().remove(system_listener_);
  system_listener_ = 0;
  home_zorarerar::garden_leaves_particles({.destroy = true});
  // A video still playing ends without a reward.
  home_lib_interface::release_video(interface_video_callback);
}

std::shared_ptr<GardenPlot> new_garden_plot(const Json& p) {
  auto plot = std::make_shared<GardenPlot>();
  plot->def_name = p.value("def_name", "field");
  plot->family = family_of(plot->def_name);
  plot->item_type = plot->def_name == "field" ? "garden" : plot->def_name;
  const int looks = plot->def_name == "field" ? 2 : 3;
  const Json& id = p.contains("id") ? p["id"] : Json();
  // A missing or unfitting look is drawn at random, so a bed, which has only two looks, never gets
  // a third.
  plot->look = id.is_number_integer() && id.get<int>() >= 1 && id.get<int>() <= looks ? id.get<int>()
                                                                                      : random_int(1, looks);
  plot->save_name = p.value("save_name", "");
  const std::string n = std::to_string(plot->look);
  std::weak_ptr<GardenPlot> weak = plot;
  // The plot owns the picture and the picture owns the listener, hence the weak pointer.
  auto listen = [weak](pd::Node& img) {
    img.isHitTestable = true;
    img.add_touch_listener([weak](const pd::TouchEvent& e) {
      auto s = weak.lock();
      return s ? s->touch(e) : false;
    });
  };
  if (plot->def_name == "tree" || plot->def_name == "bush") {
    const bool tree = plot->def_name == "tree";
    auto back = plot->add_layer("back");
    auto front = plot->add_layer("front");
    const std::string folder = std::string(kDir) + (tree ? "trees/" : "bush/");
    auto shadow = pd::new_image(back.get(), folder + plot->def_name + "_" + n + "_shadow.png", tree ? 90.f : 103.f,
                                tree ? 69.f : 56.f);
    shadow->name = "shadow";
    (*plot->items)["shadow"] = shadow;
    shadow->anchorY = 0;
    shadow->y = !tree && plot->look == 3 ? -4.f : -2.f;
    if (!tree) shadow->rotation = plot->look == 2 ? 1.f : -1.f;
    auto main = pd::new_image(front.get(), folder + plot->def_name + "_" + n + ".png", tree ? 92.f : 103.f,
                              tree ? 95.f : 56.f);
    main->name = plot->def_name;
    (*plot->items)[main->name] = main;
    main->anchorY = 1;
    listen(*main);
  } else {
    auto front = plot->add_layer("front");
    auto bed = pd::new_image(front.get(), std::string(kDir) + "vegetable/" +
                                              (plot->look == 1 ? "field_left.png" : "field_right.png"),
                             93, 47);
    bed->name = "bed";
    (*plot->items)["bed"] = bed;
    listen(*bed);
  }
  // The group has to exist before the check below, which inserts the crops of a saved plot into
  // it.
  plot->add_group("crops", std::string("front"));
  plot->check_current_phase(true, false);
  plot->enabled = true;
  // After a pause the elapsed time is worked out again from the clock, so growth that happened
  // meanwhile shows at once and the timers are set to the time still left.
  plot->system_listener_ = platform::input::bus().add("system", [weak](const Json& e) {
    if (e.value("type", "") != "applicationResume") return false;
    if (auto s = weak.lock()) s->check_current_phase(false, true);
    return false;
  });
  // However the plot goes (with its place or on its own), it lets go of the
  // app events and of a video still playing.
  lib_object::extend_on_destroy(*plot, [](lib_object::DisplayObject& o) { static_cast<GardenPlot&>(o).on_destroy_plot(); });
  return plot;
}

MapObjectPtr new_orchard(const Json& params) {
  auto o = new_place(params);
  add_plot(*o, "tree_1", "tree", look_of(params, "orchard_id"), 0, 0);
  return o;
}

MapObjectPtr new_bush(const Json& params) {
  auto o = new_place(params);
  add_plot(*o, "bush_1", "bush", look_of(params, "bush_id"), 0, 0);
  return o;
}

MapObjectPtr new_field(const Json& params) {
  // The back layer goes in first and the two beds last, and this order puts the fence and
  // scarecrow behind the beds.
  auto o = new_place(params);
  o->has_hay = true;
  const std::string folder = std::string(kDir) + "vegetable/";
  // The fence and the scarecrow stand in the back layer, under the beds.
  auto back_layer = pd::new_group(o.get());
  back_layer->name = "back";
  o->items["back"] = back_layer;
  auto fence = pd::new_image(back_layer.get(), folder + "field_fence.png", 150, 40);
  fence->name = "fence";
  fence->anchorY = 1;
  o->items["fence"] = fence;
  auto crow = pd::new_image(back_layer.get(), folder + "scarecrow.png", 58, 97);
  crow->name = "scarecrow";
  crow->anchorY = 1;
  crow->x = 99;
  crow->y = 21;
  o->items["scarecrow"] = crow;
  std::weak_ptr<GardenPlace> weak = o;
  std::weak_ptr<pd::Node> wcrow = crow;
  crow->isHitTestable = true;
  crow->add_touch_listener([weak, wcrow](const pd::TouchEvent& e) {
    auto s = weak.lock();
    auto c = wcrow.lock();
    // In a disabled place the scarecrow lets the touch through, unlike a plot, which swallows it.
    if (!s || !c || !s->enabled) return false;
    if (e.phase != "began") return true;
    play("scarecrow");
    auto back = s->items.count("back") ? s->items["back"].get() : nullptr;
    // The hay flies from 50 above the scarecrow's foot: y = 21 - 50 = -29, in the back layer's own
    // coordinates.
    home_zorarerar::garden_hay_particles({.play = true, .x = c->x, .y = c->y - 50, .group = back});
    auto down = tween(100, "outSine", {{"yScale", 0.9}});
    down.on_complete = [c](const std::shared_ptr<anim::Animatable>&) {
      anim::transitions().to(c, tween(1000, "outElastic", {{"yScale", 1}}));
    };
    anim::transitions().to(c, down);
    // Kept: the place record is plain data and carries no callback, so the scarecrow reaches the open town's world itself.
    if (auto* town = home_zorarerar::TownScene::current(); town && town->world) town->world->birds_change_daytime("bird");
    return true;
  });
  // The looks are fixed, not read from the place record: 1 is the left bed and 2 the right one.
  add_plot(*o, "field_1", "field", 1, -49, 18);
  add_plot(*o, "field_2", "field", 2, 49, 18);
  return o;
}

// The keys are the kinds under which the world looks up its builders, so the vegetable field is
// reached as "garden". Registering again simply replaces the entries.
void register_places() {
  auto& b = home_zorarerar::World::builders();
  b["orchard"] = new_orchard;
  b["bush"] = new_bush;
  b["garden"] = new_field;
}

}  // namespace home_lib_garden
