// The tail treatment: a close-up of the sick tail on a towel, strewn with
// dirt, leaves, trash and hairs that the tweezers and the cotton wad take
// off; fleas that the magnifier lets the player tap away or the spray (sold
// for coins or a video) kills with its mist; and a bandage roll to finish.
#include <algorithm>
#include <cmath>

#include "game/character/lib_character.hpp"
#include "game/core/utils.hpp"
#include "game/display/object_def.hpp"
#include "game/display/sprite_sheets_def.hpp"
#include "game/display/ui_effects.hpp"
#include "game/effects/lib_particles.hpp"
#include "game/hospital/hospital_scenes.hpp"
#include "game/hospital/tool_lock.hpp"
#include "game/hospital/treatment_rules.hpp"
#include "game/home/interface/interface_module.hpp"
#include "game/home/interface/main_interface.hpp"
#include "game/state/lib_stats.hpp"
#include "platform/audio/audio.hpp"
#include "platform/display/shapes.hpp"
#include "platform/display/texture.hpp"
#include "platform/fs/fs.hpp"
#include "platform/input/event_bus.hpp"
#include "platform/input/touch.hpp"
#include "platform/particles/particles.hpp"

namespace hospital {

namespace display = platform::display;
namespace math = platform::math;
namespace pp = platform::particles;

namespace {

const std::string kTailFolder = "images/hospital/hospital_tail/";

double hue() {
  Json h = lib_stats::get_character_data("hue_slider_value", true);
  return h.is_number() ? h.get<double>() : 0.0;
}

// Mended: a fur colour with no tail pictures, or none stored, draws fur 1 instead of missing pictures.
int fur_colour(TreatmentScene* scene) {
  Json v = lib_stats::get_character_data("color", true);
  if (v.is_null()) return 1;
  if (v.is_number() && v.get<double>() >= 1 && v.get<double>() < 16) return v.get<int>();  // 7.0 is fur 7, as the skins read it
  if (scene) scene->debug("WARNING: color " + v.dump() + " is not in the table; using 1");
  return 1;
}

struct BugKind {
  int taps;
  float r, g, b;
};
const BugKind& bug_kind_def(int kind) {
  static const BugKind kinds[] = {{1, 247, 71, 162}, {2, 181, 212, 49}, {1, 50, 146, 217}, {3, 222, 105, 49}};
  return kinds[std::clamp(kind, 1, 4) - 1];
}

class TailTray;
class TailCloseup;

// --- A flea -----------------------------------------------------------------

class Bug : public DisplayObject {
 public:
  int bug_id = 1, taps_needed = 1, touches = 0;
  bool can_kill_with_touch = false, cant_kill = false, is_dead = false;
  float center_x = 0, center_y = 0;
  std::string idx, dead_sequence;
  std::optional<int> sound_channel;
  std::shared_ptr<display::Sprite> sprite;
  std::weak_ptr<TailCloseup> closeup;
  platform::input::ListenerId frame = 0;
  std::uint64_t tap_listener = 0;
  double t = 0;

  void move();
  void move_bezier(float mx, float my);
  bool touch(const TouchEvent& e);
  void enter_frame();
  void kill();
  void check_progress();
  void face(float x, float y) {
    rotation = static_cast<float>(math::angle({this->x, this->y}, {x, y}) - 90);
  }
};

// --- The close-up -----------------------------------------------------------

class TailCloseup : public Patient {
 public:
  TailCloseup(TreatmentScene& s) : Patient(s, "tail", {}) {}
  TailSlots slots;
  int bugs_killed = 0, bug_count = 0, first_kind = 1;
  bool progress_hidden = false;
  BugSides sides;
  std::array<int, 8> bug_x_cnt{};
  platform::input::ListenerId shop_listener = 0, late_listener = 0;
  NodePtr tail_group;
  float plate_start_x = 0, plate_start_y = 0, plate_end_x = 0, plate_end_y = 0;
  bool plate_built = false;

  std::shared_ptr<TailTray> tray() const;
  NodePtr group(const std::string& key) const {
    return groups && groups->count(key) ? groups->at(key) : nullptr;
  }

  void create() {
    for (const char* l : {"back", "middle", "front", "bugs", "spray_clouds", "magnifier", "interface"}) add_layer(l);
    const Screen s = screen();
    first_kind = random_int(1, 2) == 1 ? 1 : 3;
    slots = tail_item_slots(s.height);
    auto back = layer("back");
    auto bg = display::new_rect(back.get(), s.cx, s.cy, 1024, 512);
    bg->xScale = bg->yScale = 0.8f;
    bg->fill.type = display::Paint::Type::Image;
    bg->fill.texture = display::load_texture(kTailFolder + "t_bg.png");
    bg->fill.scaleX = 0.25f;
    bg->fill.scaleY = 0.5f;
    (*items)["background"] = bg;
    auto towel = img(back.get(), kTailFolder + "t_towel.png", 423, 300, -40, s.cy);
    towel->anchorX = 0;
    (*items)["towel"] = towel;
    const int fur = fur_colour(scene);
    tail_group = add_group("tail_group", "middle");
    tail_group->name = "tail_group";
    tail_group->x = 0;
    tail_group->y = s.cy + 12;
    layer("spray_clouds")->x = tail_group->x;
    layer("spray_clouds")->y = tail_group->y;
    auto tail = img(tail_group.get(), kTailFolder + "t_cat" + std::to_string(fur) + "_tail.png", 337, 168);
    tail->anchorX = 0;
    tail->name = "cat_tail";
    (*items)["cat_tail"] = tail;
    auto front = layer("front");
    auto cat_back = img(front.get(), kTailFolder + "t_cat" + std::to_string(fur) + "_back.png", 43, 203, 0, s.cy);
    cat_back->anchorX = 0;
    (*items)["cat_back"] = cat_back;
    if (effects_on()) {
      lib_character::tint_fur(*tail, hue());
      lib_character::tint_fur(*cat_back, hue());
    }
    auto blanket = img(front.get(), kTailFolder + "blanket.png", 171, 360, 30, s.cy - 19);
    blanket->anchorX = 1;
    (*items)["blanket"] = blanket;
    for (const char* g : {"dirt_group", "hair_group", "cut_group"}) {
      auto n = add_group(g);
      tail_group->insert(n);
    }
    add_dirt();
    add_leaf();
    add_hair(fur);
    std::weak_ptr<TailCloseup> weak = std::static_pointer_cast<TailCloseup>(shared_from_this());
    after(*this, "move_tail", random_int(2000, 5000), [weak] {
      if (auto c = weak.lock()) c->animate_tail("idle");
    });
    lib_particles::tail_bug_kill_particles({});
    const auto& splash = sprite_sheets_def::getFleasSplashData();
    if (auto sheet = display::new_image_sheet(kTailFolder + "white_splash.png", splash.frames, splash.sheetContentWidth,
                                              splash.sheetContentHeight))
      (*sprites)["white_splash"] = sheet;
    if (shop_listener) platform::input::bus().remove(shop_listener);
    shop_listener = hide_hud_after_shop();
    lib_object::extend_on_destroy(*this, [](DisplayObject& o) {
      auto& c = static_cast<TailCloseup&>(o);
      lib_particles::particle_params p;
      p.stop = true;
      p.destroy = true;
      lib_particles::tail_bug_kill_particles(p);
      lib_particles::tail_bug_fur_particles(p);
      for (auto* id : {&c.shop_listener, &c.late_listener}) {
        if (*id) platform::input::bus().remove(*id);
        *id = 0;
      }
    });
  }

  void add_dirt() {
    bool big = false;
    const int n = random_int(2, 4);
    auto g = group("dirt_group");
    for (int i = 1; i <= n; ++i) {
      const int entry = random_int(1, big ? 2 : 3);
      if (entry == 3) big = true;
      auto at = calculate_position(slots, entry == 3 ? "dirt-big" : "dirt-small");
      if (!at) break;
      static const float sizes[3][2] = {{34, 30}, {39, 40}, {56, 66}};
      auto d = img(g.get(), kTailFolder + "t_dirt" + std::to_string(entry) + ".png", sizes[entry - 1][0], sizes[entry - 1][1],
                   static_cast<float>(at->x), static_cast<float>(at->y));
      d->rotation = static_cast<float>(random_int(-10, 10));
      d->xScale = d->yScale = random_int(75, 100) / 100.0f;
      d->fields["type"] = "dirt";
      d->name = "dirt" + std::to_string(i);
      (*items)[d->name] = d;
    }
  }

  void add_leaf() {
    struct Kind {
      const char* image;
      float w, h;
      std::optional<float> gx, gy;
    };
    static const Kind leaves[3] = {{"leaf1", 31, 44, 5, 5}, {"leaf2", 30, 31, std::nullopt, -5}, {"leaf3", 42, 40, -5, std::nullopt}};
    static const Kind trash[3] = {{"t_trash1", 39.2f, 36.4f, {}, {}}, {"t_trash2", 37.8f, 32.9f, {}, {}}, {"t_trash3", 40.6f, 35.7f, {}, {}}};
    auto cut = group("cut_group");
    const int n = random_int(2, 4);
    auto place = [&](const Kind* kinds, const char* type, int from, int to) {
      std::vector<int> pool = {1, 2, 3};
      for (int i = from; i <= to; ++i) {
        int entry;
        if (!pool.empty()) {
          entry = pool.back();
          pool.pop_back();
        } else {
          entry = random_int(1, 3);
        }
        auto at = calculate_position(slots, type);
        if (!at) return;
        const Kind& k = kinds[entry - 1];
        const std::string key = std::to_string(i);
        auto g = add_group("leaf_group" + key);
        cut->insert(g);
        g->name = "leaf_group" + key;
        g->x = static_cast<float>(at->x);
        g->y = static_cast<float>(at->y);
        g->fields = {{"is_picked", false}, {"index", i}, {"type", type}};
        if (k.gx) g->fields["grab_offset_x"] = *k.gx;
        if (k.gy) g->fields["grab_offset_y"] = *k.gy;
        auto part = img(g.get(), kTailFolder + k.image + ".png", k.w, k.h);
        part->name = "leaf_part" + key;
        (*items)["leaf_part" + key] = part;
        const float scale = random_int(85, 120) / 100.0f;
        part->rotation = static_cast<float>(random_int(-30, 30));
        lib_object::ShadowOptions so;
        so.shadow_size = 1.5;
        so.width_offset = so.height_offset = 5;
        add_shadow_shader("leaf_part" + key, "items", so);
        g->xScale = g->yScale = scale;
      }
    };
    place(leaves, "leaf", 1, n);
    const int m = random_int(2, 4);
    place(trash, "trash", n + 1, n + m);
  }

  void add_hair(int fur) {
    auto g = group("hair_group");
    const int n = random_int(2, 4);
    for (int i = 1; i <= n; ++i) {
      auto at = calculate_position(slots, "hair");
      if (!at) break;
      const std::string key = "hair" + std::to_string(i);
      auto h = img(g.get(), kTailFolder + "t_hair" + std::to_string(fur) + ".png", 35, 37, static_cast<float>(at->x),
                   static_cast<float>(at->y));
      h->rotation = static_cast<float>(random_int(1, 360));
      h->fields = {{"type", "hair"}, {"is_picked", false}};
      h->name = key;
      if (effects_on()) lib_character::tint_fur(*h, hue());
      h->xScale = h->yScale = random_int(75, 100) / 100.0f;
      (*items)[key] = h;
      lib_object::ShadowOptions so;
      so.shadow_size = 2;
      so.shadow_offset = -1.5;
      so.width_offset = so.height_offset = 5;
      // The shadow snapshot takes the hair's place in its group, and its fields.
      if (auto snap = add_shadow_shader(key, "items", so)) {
        snap->fields = h->fields;
        snap->name = key;
        h->name = "";
      }
    }
  }

  void add_plate(bool show) {
    if (!plate_built) {
      plate_built = true;
      const Screen s = screen();
      auto g = add_group("plate_group", "back");
      // The dish comes down from above the screen to lie above the tail, behind it, where the held tweezers'
      // tip reaches its middle with the finger on the screen.
      plate_end_x = tail_group->x + 155;
      plate_end_y = tail_group->y - 115;
      plate_start_x = tail_group->x + 250;
      plate_start_y = s.top - 100;
      g->x = plate_start_x;
      g->y = plate_start_y;
      auto plate = img(g.get(), kTailFolder + "t_plate.png", 150, 156);
      plate->name = "plate";
      (*items)["plate"] = plate;
    }
    cancel_transition("plate_group");
    play(show ? "plate_in" : "plate_out");
    tween(*this, "plate_group", group("plate_group"), {{"x", show ? plate_end_x : plate_start_x}, {"y", show ? plate_end_y : plate_start_y}},
          400, show ? "outQuad" : "inQuad");
  }

  void animate_tail(const std::string& mode) {
    cancel_transition("move_tail");
    cancel_timer("move_tail");
    std::weak_ptr<TailCloseup> weak = std::static_pointer_cast<TailCloseup>(shared_from_this());
    auto swing = [weak](std::vector<std::pair<float, double>> legs, const char* easing, double pause,
                        std::string again) {
      auto step = std::make_shared<std::function<void(std::size_t)>>();
      std::weak_ptr<std::function<void(std::size_t)>> ws = step;
      *step = [weak, legs, easing, pause, again, ws](std::size_t i) {
        auto c = weak.lock();
        auto self = ws.lock();
        if (!c || !self) return;
        if (i >= legs.size()) {
          if (again.empty()) return;
          after(*c, "move_tail", pause, [weak, again] {
            if (auto c2 = weak.lock()) c2->animate_tail(again);
          });
          return;
        }
        auto keep = self;
        tween(*c, "move_tail", c->tail_group, {{"rotation", legs[i].first}}, legs[i].second, easing,
              [keep, i] { (*keep)(i + 1); });
      };
      (*step)(0);
    };
    if (mode == "idle") {
      if (random_int(1, 10) > 3) {
        // One draw after the other, in the order the seeded rounds have always
        // been played, so that GCC and clang builds replay them alike.
        const int time = random_int(2000, 5000);
        const int angle = random_int(-10, 5);
        const int first = random_int(2000, 5000);
        swing({{static_cast<float>(angle), first}}, "inOutSine", time, "idle");
      } else {
        const int a = random_int(-10, 5);
        const int b = a > 0 ? a - random_int(5, 10) : a + random_int(0, 5);
        const int time = random_int(2000, 5000);
        const int to_a = random_int(2000, 4000);
        const int to_b = random_int(2000, 4000);
        swing({{static_cast<float>(a), to_a}, {static_cast<float>(b), to_b}}, "inOutSine", time, "idle");
      }
    } else if (mode == "bug_idle") {
      const float a = random_int(-250, 300) / 100.0f, r = random_int(100, 200) / 100.0f;
      const float b = a > 0 ? a - r : a + r;
      const int time = random_int(1000, 3000);
      const int to_a = random_int(1000, 2000);
      const int to_b = random_int(1000, 2000);
      swing({{a, to_a}, {b, to_b}}, "inOutSine", time, "bug_idle");
    } else if (mode == "end_happy") {
      auto tick = std::make_shared<int>(0);
      add_timer(
          "move_tail", 320,
          [weak, tick](platform::anim::TimerEvent&) {
            auto c = weak.lock();
            if (!c) return;
            c->cancel_transition("move_tail");
            if (++*tick < 6) {
              const float a = static_cast<float>(random_int(-10, -6)), b = static_cast<float>(random_int(6, 10));
              const double tb = random_int(140, 150);
              tween(*c, "move_tail", c->tail_group, {{"rotation", a}}, random_int(140, 150), "outSine", [weak, b, tb] {
                if (auto c2 = weak.lock()) tween(*c2, "move_tail", c2->tail_group, {{"rotation", b}}, tb, "outSine");
              });
            } else {
              tween(*c, "move_tail", c->tail_group, {{"rotation", 0}}, 240, "outSine");
            }
          },
          6);
      cancel_timer("end_shake");
      after(*this, "end_shake", 300, [weak] {
        auto c = weak.lock();
        if (!c) return;
        auto b = std::make_shared<ui_effects::BounceXYParams>();
        for (int i = 0; i < 10; ++i) {
          b->times.push_back(125);
          b->offsets_x.push_back(0);
          b->offsets_y.push_back(i % 2 ? 1.2 : -1.2);
        }
        ui_effects::bouncexy(c->items->at("cat_back"), b);
      });
    }
  }

  void insert_bandage(const NodePtr& image, float x, float y) {
    animate_tail("");
    tail_group->insert(image);
    image->x = x;
    image->y = y;
    std::weak_ptr<TailCloseup> weak = std::static_pointer_cast<TailCloseup>(shared_from_this());
    after(*this, "end_animation", 100, [weak] {
      if (auto c = weak.lock()) c->animate_tail("end_happy");
    });
  }

  void show_magnifier(bool on, const NodePtr& tool);
  void late_update() {
    auto iface = layer("interface");
    if (!iface) return;
    iface->xScale = xScale != 0 ? 1 / xScale : 1;
    iface->yScale = yScale != 0 ? 1 / yScale : 1;
    iface->x = -x;
    iface->y = -y;
  }
  void follow_late(bool on) {
    if (late_listener) platform::input::bus().remove(late_listener);
    late_listener = 0;
    if (!on) return;
    std::weak_ptr<TailCloseup> weak = std::static_pointer_cast<TailCloseup>(shared_from_this());
    late_listener = platform::input::bus().add("lateUpdate", [weak](const Json&) {
      if (auto c = weak.lock()) c->late_update();
      return false;
    });
  }

  // --- The flea side ---
  int count_bugs() const {
    int n = 0;
    for (auto& [k, v] : *items)
      if (auto b = std::dynamic_pointer_cast<Bug>(v); b && !b->is_dead) ++n;
    return n;
  }
  void add_touch_to_bugs() {
    for (auto& [k, v] : *items)
      if (auto b = std::dynamic_pointer_cast<Bug>(v); b && !b->is_dead) b->can_kill_with_touch = true;
  }
  void spawn_bugs(bool on, bool fast = false);
  void spawn_tick(bool fast);
  std::shared_ptr<Bug> new_bug(int kind);
};

// --- Tray -------------------------------------------------------------------

class TailTray : public Tray {
 public:
  using Tray::Tray;
  bool no_interstitial() const override { return dont_show_interstitial; }
  NodePtr held_item;
  bool spray_mode = false, spray_magnifier_hided = false;
  ToolPtr tweezers, wad, magnifier, spray;
  std::optional<display::Vec2> last_finger_;  // the finger at the tweezers' move before
  std::vector<ToolPtr> bandages;
  std::unique_ptr<ToolLock> spray_lock_;
  std::shared_ptr<spa_items::ProgressBar> progress_bar;
  float shelf_x = 0, shelf_y = 0;
  bool step1_ended = false, bandaged = false;

  std::shared_ptr<TailCloseup> closeup() const { return std::dynamic_pointer_cast<TailCloseup>(patient()); }

  float glide_off_x(const Tool& t) const override { return t.touch_off_x + std::min(45.0f, screen().safe); }

  void create() {
    base_create({"menu", "over", "spray_particles", "interface"});
    const Screen s = screen();
    auto menu = layer("menu");
    auto bg = img(menu.get(), kTailFolder + "d_shelf.png", 137, 238, s.right + 45, s.cy);
    bg->anchorX = 1;
    (*items)["menu_bg"] = bg;
    shelf_x = bg->x;
    shelf_y = bg->y;
    menu->x = 110;
    create_side_menu(1);
    show_hide_menu(true, 1);
    init_end_particles(-65, 15);
    lib_object::extend_on_destroy(*this, [](DisplayObject& o) {
      auto& t = static_cast<TailTray&>(o);
      lib_particles::particle_params p;
      p.stop = true;
      p.destroy = true;
      lib_particles::hospital_clean_particles(p);
      lib_particles::tail_spray_particles(p);
      t.spray_lock_.reset();
    });
  }

  ToolPtr make_tool(const std::string& type, const std::string& name, float dx, float dy, float tx, float ty,
                    const std::string& pick, const std::string& drop) {
    auto t = std::make_shared<Tool>();
    t->type = type;
    t->name = name;
    t->x = shelf_x + dx;
    t->y = shelf_y + dy;
    t->original_x = t->x;
    t->original_y = t->y;
    t->touch_off_x = tx;
    t->touch_off_y = ty;
    t->pick_sound = pick;
    t->drop_sound = drop;
    layer("menu")->insert(t);
    listen(t);
    current_side_menu_items.push_back(t);
    return t;
  }

  void listen(const ToolPtr& t) {
    if (t->extra.contains("listener")) return;
    std::weak_ptr<TailTray> weak = std::static_pointer_cast<TailTray>(shared_from_this());
    std::weak_ptr<Tool> wt = t;
    t->takes_touches = true;
    t->extra["listener"] = t->add_touch_listener([weak, wt](const TouchEvent& e) {
      auto tr = weak.lock();
      auto tool = wt.lock();
      return tr && tool && tr->on_tail_tool(*tool, e);
    });
  }

  void unlisten(Tool& t) {
    if (!t.extra.contains("listener")) return;
    t.remove_listener(t.extra["listener"].get<std::uint64_t>());
    t.extra.erase("listener");
    if (t.focused) {
      t.focused = false;
      platform::input::set_focus(nullptr);
    }
  }

  void show_hide_menu(bool show, std::optional<int> step = std::nullopt) {
    auto menu = layer("menu");
    cancel_timer("menu_show");
    cancel_transition("menu_show");
    play("tray_in_out");
    std::weak_ptr<TailTray> weak = std::static_pointer_cast<TailTray>(shared_from_this());
    if (show) {
      tween(*this, "menu_show", menu, {{"x", -std::min(45.0f, screen().safe)}}, 500, "outSine", {}, 500);
      if (step == 2)
        if (auto c = closeup()) c->spawn_bugs(true, false);
      return;
    }
    tween(*this, "menu_show", menu, {{"x", 110}}, 300, "inSine", [weak, step] {
      auto t = weak.lock();
      if (!t || !step || (*step != 2 && *step != 3)) return;
      t->create_side_menu(*step);
      t->show_hide_menu(true, *step);
    }, 250);
  }

  void create_side_menu(int step) {
    if (step == 1) {
      tweezers = make_tool("tweezers", "tweezers", -52, -17.6f, 5, 5, "tweezers_pickup", "tweezers_drop");
      for (const char* part : {"t_tweezer_sh", "t_tweezer_b", "t_tweezer_f"}) {
        auto im = img(tweezers.get(), kTailFolder + part + ".png", 98, 89);
        im->anchorX = im->anchorY = 0.95f;
        (*tweezers->items)[part] = im;
      }
      tweezers->shadow = (*tweezers->items)["t_tweezer_sh"];
      tweezers->extra["can_pick"] = true;
      tweezers->extra["has_item"] = false;
      tweezers->extra["grab_offset_x"] = 0.83 * 98;
      tweezers->extra["grab_offset_y"] = 0.78 * 89;
      set_action_point(*tweezers, -0.83f * 98, -0.78f * 89);
      wad = make_tool("wad", "wad", -80, 47.6f, -10, -30, "cotton_whipe_pickup", "cotton_whipe_drop");
      for (const char* part : {"t_wad_sh", "t_wad1", "t_wad2"}) (*wad->items)[part] = img(wad.get(), kTailFolder + part + ".png", 66, 64);
      wad->shadow = (*wad->items)["t_wad_sh"];
      (*wad->items)["t_wad2"]->alpha = 0;
      wad->extra["can_whipe"] = true;
      set_action_point(*wad, 0, 0);
    } else if (step == 2) {
      for (auto& t : {tweezers, wad})
        if (t) t->isVisible = false;
      magnifier = new_magnifier();
      spray = new_spray();
    } else if (step == 3) {
      for (auto& t : {magnifier, spray})
        if (t) t->isVisible = false;
      const float gap = 238.0f / 3 - 8;
      for (int i = 1; i <= 3; ++i) {
        auto b = make_tool("bandage", "menu_bandage_" + std::to_string(i), -87, (i - 2) * gap, -20, -35, "bandage_pickup",
                           "bandage_drop");
        b->extra["index"] = i;
        b->shadow = img(b.get(), kTailFolder + "t_bandage_roll_sh.png", 71, 39, 0, 15);
        img(b.get(), kTailFolder + "t_bandage_roll" + std::to_string(i) + ".png", 71, 68);
        set_action_point(*b, 0, 0);
        bandages.push_back(b);
      }
    }
  }

  ToolPtr new_magnifier() {
    auto m = make_tool("magnifier", "magnifier", -97, -52.6f, -35, -20, "looking_glass_pickup", "looking_glass_drop");
    auto sh = img(m.get(), kTailFolder + "t_mglass_sh.png", 108, 79);
    sh->rotation = 25;
    m->shadow = sh;
    img(m.get(), kTailFolder + "t_mglass.png", 108, 79)->rotation = 25;
    (*items)["magnifier"] = m;
    set_action_point(*m, -12, -12);  // the lens's middle, where its checks look
    own_handler(m, &TailTray::magnifier_on_move_tool);
    return m;
  }

  ToolPtr new_spray() {
    auto sp = make_tool("spray", "spray", -103, 44.6f, -10, 0, "spray_pickup", "spray_drop");
    auto sl = sp->add_layer("spray");
    auto ssh = img(sl.get(), kTailFolder + "t_spray_sh.png", 80, 172, -2, -1);
    ssh->rotation = -55;
    sp->shadow = ssh;
    img(sl.get(), kTailFolder + "t_spray.png", 75, 172)->rotation = -55;
    sp->xScale = sp->yScale = 0.7f;
    set_action_point(*sp, -51, -35);  // the nozzle the mist comes from
    (*items)["spray"] = sp;
    own_handler(sp, &TailTray::spray_on_move_tool);
    spray_lock_ = std::make_unique<ToolLock>(spray_lock(), sp, std::static_pointer_cast<Tray>(shared_from_this()));
    spray_lock_->lock(true);
    return sp;
  }

  void own_handler(const ToolPtr& t, bool (TailTray::*handler)(Tool&, const TouchEvent&)) {
    std::weak_ptr<TailTray> weak = std::static_pointer_cast<TailTray>(shared_from_this());
    std::weak_ptr<Tool> wt = t;
    t->on_move_tool = [weak, wt, handler](const TouchEvent& e) {
      auto tr = weak.lock();
      auto tool = wt.lock();
      return !tr || !tool || (tr.get()->*handler)(*tool, e);
    };
  }

  bool on_tail_tool(Tool& t, const TouchEvent& e) {
    if (!t.takes_touches) return false;
    if (t.type == "spray" && spray_lock_ && spray_lock_->is_locked) return spray_lock_->lock_touch(e);
    // The tool's own handler may take the tool off the tray (the last flea's
    // kill ends the step at the spray's release); a tool held when the touch
    // came still goes back to the shelf at that release.
    const bool held = t.focused;
    if (t.on_move_tool && !t.on_move_tool(e)) return true;
    if (held && !t.focused && (e.phase == "ended" || e.phase == "cancelled")) t.focused = true;
    auto self = std::static_pointer_cast<Tool>(t.shared_from_this());
    Node* parent = t.parent();
    const auto f = parent ? parent->content_to_local(e.x, e.y) : display::Vec2{e.x, e.y};
    t.last_x = f.x;
    t.last_y = f.y;
    if (e.phase == "began") {
      platform::input::set_focus(self, e.id);
      t.focused = true;
      t.to_front();
      t.x_start = t.x - f.x;
      t.y_start = t.y - f.y;
      if (t.transition()) t.transition().cancel();
      t.transition() = {};
      activate(true, t);
      last_finger_ = display::Vec2{e.x, e.y};
      if (t.type == "tweezers")
        if (auto c = closeup()) c->add_plate(true);
      if (t.shadow) tween(*this, "shadow_" + t.name, t.shadow, {{"alpha", 0}}, 150);
      if (!t.pick_sound.empty()) play(t.pick_sound);
      return true;
    }
    if (!t.focused) return true;
    if (e.phase == "moved") {
      t.x = f.x + t.x_start;
      t.y = f.y + t.y_start;
      if (t.type == "tweezers") {
        // The tips swept where the finger took them since its last move (not
        // where the tweezers glided to settle under it).
        const display::Vec2 by{e.x - last_finger_.value_or(display::Vec2{e.x, e.y}).x,
                               e.y - last_finger_.value_or(display::Vec2{e.x, e.y}).y};
        last_finger_ = display::Vec2{e.x, e.y};
        move_tweezers(t, by);
      }
      else if (t.type == "wad" && t.extra.value("can_whipe", false)) {
        if (check_whipe_items(t) == 0) t.extra["can_whipe"] = false;
      }
      return true;
    }
    if (e.phase != "ended" && e.phase != "cancelled") return true;
    t.focused = false;
    platform::input::set_focus(nullptr, e.id);
    if (t.type == "bandage") {
      if (t.x > shelf_x - 160) return_tool(t);
      else add_bandage(t);
      return true;
    }
    if (t.type == "tweezers" || t.type == "wad" || t.type == "magnifier" || t.type == "spray") return_tool(t);
    if (t.type == "tweezers") {
      if (auto c = closeup()) c->add_plate(false);
      if (t.extra.value("has_item", false)) check_drop_item(t, true);
    }
    return true;
  }

  void return_tool(Tool& t) {
    std::weak_ptr<TailTray> weak = std::static_pointer_cast<TailTray>(shared_from_this());
    std::weak_ptr<Tool> wt = std::static_pointer_cast<Tool>(t.shared_from_this());
    platform::anim::TransitionParams p;
    p.time = 300;
    p.easing = "inOutQuad";
    p.props = {{"x", t.original_x.value_or(t.x)}, {"y", t.original_y.value_or(t.y)}};
    p.on_complete = [weak, wt](const std::shared_ptr<platform::anim::Animatable>&) {
      auto tr = weak.lock();
      auto tool = wt.lock();
      if (!tr || !tool) return;
      tool->transition() = {};
      tr->end_of_step_1(*tool);
    };
    t.transition() = platform::anim::transitions().to(wt, p);
    if (!t.drop_sound.empty()) play(t.drop_sound);
    if (t.shadow) tween(*this, "shadow_" + t.name, t.shadow, {{"alpha", 1}}, 150);
  }

  // --- Tweezers ---
  display::Vec2 tip(Tool& t) const { return action_point(t); }

  // Nothing left to pick in the group (nullopt); else the first item whose
  // picture the tips touched on their way from `from` to `to`, or null.
  // Mended: the tips take what they crossed since the last move; a 10-point reach round one grab point missed quick sweeps.
  static std::optional<NodePtr> touched_item(const NodePtr& group, display::Vec2 from, display::Vec2 to) {
    if (!group) return std::nullopt;
    int unpicked = 0;
    // The way is tried every few points, so a quick sweep misses nothing it crossed.
    const int steps = 1 + static_cast<int>(distance(from, to) / 4);
    for (const auto& item : group->children()) {
      if (!item || item->fields.value("is_picked", true)) continue;
      ++unpicked;
      for (int i = 0; i <= steps; ++i) {
        const float k = static_cast<float>(i) / static_cast<float>(steps);
        if (on_picture(*item, {from.x + (to.x - from.x) * k, from.y + (to.y - from.y) * k})) return item;
      }
    }
    if (unpicked == 0) return std::nullopt;
    return NodePtr();
  }
  std::optional<NodePtr> check_group(Tool& t, const NodePtr& group) { return touched_item(group, tip(t), tip(t)); }

  void move_tweezers(Tool& t, display::Vec2 by) {
    auto c = closeup();
    if (!c) return;
    const auto to = tip(t);
    const display::Vec2 from{to.x - by.x, to.y - by.y};
    const bool holding = t.extra.value("has_item", false);
    if (!holding && !t.extra.value("can_pick", false)) return;
    auto cut = touched_item(c->group("cut_group"), from, to);
    auto hair = touched_item(c->group("hair_group"), from, to);
    const NodePtr found = cut && *cut ? *cut : hair && *hair ? *hair : nullptr;
    if (found) {
      // Mended: held tweezers swept over another item take it and let the held one fall, instead of passing over it.
      if (holding) check_drop_item(t, true);
      grab_item(t, found);
    } else if (holding) {
      check_drop_item(t, false);
    } else if (!cut && !hair) {
      t.extra["can_pick"] = false;
    }
  }

  void grab_item(Tool& t, const NodePtr& item) {
    const float sx = item->xScale, rot = item->rotation;
    // Third in the group: over the shadow and the back arm, under the front arm.
    t.insert(2, item);
    item->x = -static_cast<float>(t.extra.value("grab_offset_x", 0.0)) + static_cast<float>(item->fields.value("grab_offset_x", 0.0));
    item->y = -static_cast<float>(t.extra.value("grab_offset_y", 0.0)) + static_cast<float>(item->fields.value("grab_offset_y", 0.0));
    item->xScale = item->yScale = sx;
    item->rotation = rot;
    held_item = item;
    play("tweezers_use");
    tween(*this, "tweezers_back", (*t.items)["t_tweezer_b"], {{"rotation", -4}}, 50);
    tween(*this, "tweezers_front", (*t.items)["t_tweezer_f"], {{"rotation", 2}}, 50);
    item->fields["drop_distance"] = random_int(25, 40);
    item->fields["is_picked"] = true;
    t.extra["can_pick"] = false;
    t.extra["has_item"] = true;
  }

  void check_drop_item(Tool& t, bool ended) {
    auto c = closeup();
    if (!c || !held_item) return;
    auto plate = c->items->count("plate") ? c->items->at("plate") : nullptr;
    const auto tp = tip(t);
    const float d = plate ? distance(tp, to_screen(*plate)) : 1e9f;
    if (!ended && d >= held_item->fields.value("drop_distance", 25.0)) return;
    auto item = held_item;
    if (!ended) {
      auto pg = c->group("plate_group");
      pg->insert(item);
      const auto l = pg->content_to_local(tp.x, tp.y);
      item->x = l.x;
      item->y = l.y;
      tween(*this, "drop_" + item->name, item, {{"x", l.x - 3}, {"y", l.y - 6}}, 75, "outSine");
      play("tweezers_use_drop");
    } else {
      play("tweezers_use_fall");
      auto over = layer("over");
      over->insert(item);
      const auto l = over->content_to_local(tp.x, tp.y);
      item->x = l.x;
      item->y = l.y;
      tween(*this, "fall_" + item->name, item,
            {{"x", l.x - 25}, {"y", screen().bottom + 100 + l.y}, {"rotation", item->rotation - random_int(200, 300)}}, 700,
            "inQuad");
    }
    held_item.reset();
    tween(*this, "tweezers_back", (*t.items)["t_tweezer_b"], {{"rotation", 0}}, 50);
    tween(*this, "tweezers_front", (*t.items)["t_tweezer_f"], {{"rotation", 0}}, 50);
    t.extra["can_pick"] = true;
    t.extra["has_item"] = false;
    auto cut = check_group(t, c->group("cut_group"));
    auto hair = check_group(t, c->group("hair_group"));
    if (!cut && !hair) t.extra["can_pick"] = false;
  }

  // --- Cotton wad ---
  int check_whipe_items(Tool& w) {
    auto c = closeup();
    if (!c) return 0;
    auto group = c->group("dirt_group");
    int count = 0;
    const auto wp = action_point(w);
    std::weak_ptr<TailTray> weak = std::static_pointer_cast<TailTray>(shared_from_this());
    const auto spots = group->children();
    for (const auto& spot : spots) {
      if (!spot || spot->fields.value("type", "") != "dirt" || spot->alpha <= 0 || spot->fields.value("done", false)) continue;
      ++count;
      // Mended: the wad wipes a spot its middle is on (or within 6 of its edge); a fixed 25-point reach wiped small spots beside it.
      if (!on_picture(*spot, wp, 6)) continue;
      spot->alpha -= 0.007f;
      std::weak_ptr<Node> ws = spot;
      add_timer(
          "wipe_" + spot->name, 0,
          [weak, ws](platform::anim::TimerEvent&) {
            auto tr = weak.lock();
            auto s = ws.lock();
            if (!tr || !s || s->alpha <= 0.25f) return;
            s->alpha -= 0.005f;
            tr->set_wad_dirty();
          },
          10);
      if (!timers->count("play_wad")) {
        play("cotton_whipe_use");
        after(*this, "play_wad", 700, [] {});
      }
      if (spot->alpha < 0.25f) {
        cancel_timer("wipe_" + spot->name);
        cancel_transition("spot_" + spot->name);
        tween(*this, "spot_" + spot->name, spot, {{"alpha", 0}}, 150);
        spot->fields["done"] = true;
        play("cotton_whipe_complete");
        lib_particles::particle_params p;
        p.x = spot->x;
        p.y = spot->y;
        p.group = group;
        p.play = true;
        lib_particles::hospital_clean_particles(p);
      }
    }
    set_wad_dirty();
    return count;
  }

  void set_wad_dirty() {
    auto c = closeup();
    if (!c || !wad) return;
    auto group = c->group("dirt_group");
    std::vector<float> alphas;
    for (const auto& s : group->children())
      if (s && s->fields.value("type", "") == "dirt") alphas.push_back(s->alpha);
    (*wad->items)["t_wad2"]->alpha = wad_dirt(alphas);
  }

  void end_of_step_1(Tool& t) {
    // Mended: runs once; clearing the touch focus again at a step-2 tool's
    // return could only drop a tool that another finger holds.
    if (step1_ended || !tweezers || !wad) return;
    if (tweezers->extra.value("has_item", false) || tweezers->extra.value("can_pick", false) ||
        wad->extra.value("can_whipe", false))
      return;
    unlisten(*tweezers);
    unlisten(*wad);
    platform::input::set_focus(nullptr);
    if (t.type != "tweezers" && t.type != "wad") return;
    step1_ended = true;
    show_hide_menu(false, 2);
    if (auto c = closeup()) c->add_plate(false);
  }

  // --- Magnifier and spray ---
  display::Vec2 lens_point(Tool& m) const { return action_point(m); }

  // False when the magnifier has finished with this touch.
  bool magnifier_on_move_tool(Tool& m, const TouchEvent& e) {
    if (e.phase == "moved") return !check_bugs(m);
    if (e.phase == "ended" || e.phase == "cancelled") {
      auto c = closeup();
      if (!c) return true;
      const auto lp = lens_point(m);
      for (auto& target : tail_lens_targets()) {
        const auto centre = c->tail_group->local_to_content(target[0], target[1]);
        if (distance(lp, centre) < target[2] + 5) {
          finish_magnifier(m);
          return false;
        }
      }
    }
    return true;
  }

  static const std::array<std::array<float, 3>, 5>& tail_lens_targets() {
    static const std::array<std::array<float, 3>, 5> t = {
        {{100, 14, 30}, {150, 23, 40}, {200, 20, 45}, {250, 0, 50}, {290, -35, 40}}};
    return t;
  }

  bool check_bugs(Tool& m) {
    auto c = closeup();
    if (!c) return false;
    auto bugs = c->layer("bugs");
    const auto lp = lens_point(m);
    const auto l = bugs->content_to_local(lp.x, lp.y);
    for (const auto& child : bugs->children()) {
      auto b = std::dynamic_pointer_cast<Bug>(child);
      if (b && !b->is_dead && std::hypot(b->x - l.x, b->y - l.y) < 15) {
        finish_magnifier(m);
        return true;
      }
    }
    return false;
  }

  void finish_magnifier(Tool& m) {
    m.type = "magnifier_used";
    m.isVisible = false;
    if (auto c = closeup()) c->show_magnifier(true, std::static_pointer_cast<Node>(m.shared_from_this()));
    hide_spray_magnifier();
    platform::input::set_focus(nullptr);
    m.focused = false;
  }

  void hide_magnifier() {
    if (!magnifier) return;
    unlisten(*magnifier);
    // Mended: a magnifier still gliding back to the shelf landed there after this and stayed on the tray, dead to touches.
    if (magnifier->transition()) magnifier->transition().cancel();
    magnifier->transition() = {};
    tween(*this, "hide_magnifier", magnifier, {{"x", shelf_x + 10 + screen().safe}}, 250, "linear");
  }

  void hide_spray_magnifier() {
    if (spray_magnifier_hided) return;
    spray_magnifier_hided = true;
    for (auto& t : {spray, magnifier})
      if (t) unlisten(*t);
    auto c = closeup();
    if (c && c->bugs_killed >= 20) show_hide_menu(false, 3);
    else show_hide_menu(false);
  }

  bool spray_on_move_tool(Tool& s, const TouchEvent& e) {
    auto self = std::static_pointer_cast<Tool>(s.shared_from_this());
    if (e.phase == "began") {
      spray_mode = true;
      hide_magnifier();
      s.extra["sound_channel"] = play("spray_use", {.loops = -1}).value_or(-1);
      if (auto c = closeup()) c->spawn_bugs(true, true);
      if (!progress_bar) {
        create_progress_bar();
        progress("show", true, false);
      }
      std::weak_ptr<TailTray> weak = std::static_pointer_cast<TailTray>(shared_from_this());
      std::weak_ptr<Tool> ws = self;
      tween(*this, "scale", self, {{"xScale", 1}, {"yScale", 1}, {"rotation", 40}}, 250, "", [weak, ws] {
        auto t = weak.lock();
        auto sp = ws.lock();
        if (!t || !sp) return;
        lib_particles::particle_params p;
        p.group = sp;
        p.x = -51;
        p.y = -35;
        p.play = true;
        p.particles_group = t->layer("spray_particles");
        lib_particles::tail_spray_particles(p);
      });
    } else if (e.phase == "ended" || e.phase == "cancelled") {
      if (const int ch = s.extra.value("sound_channel", -1); ch >= 0) platform::audio::stop(ch);
      s.extra["sound_channel"] = -1;
      tween(*this, "scale", self, {{"xScale", 0.7}, {"yScale", 0.7}, {"rotation", 0}}, 250);
      if (auto em = pp::find_emitter("E_TAIL_SPRAY"); em && em->is_active()) em->stop();
      if (auto c = closeup(); c && c->bugs_killed >= 20) hide_spray_magnifier();
    }
    return true;
  }

  void create_progress_bar() {
    if (progress_bar) return;
    const Screen s = screen();
    spa_items::ProgressBarParams p;
    p.x = s.cx;
    p.y = s.top + 25;
    p.group = layer("interface");
    progress_bar = spa_items::new_progress_bar(p);
    if (progress_bar) progress_bar->name = "progress_bar";
    (*items)["progress_bar"] = progress_bar;
    progress("set", 0, true);
    progress("show", false, true);
  }

  void progress(const std::string& what, double a, bool b) {
    if (!progress_bar) return;
    if (what == "show") progress_bar->show(a != 0, b);
    else if (what == "set") progress_bar->set_progress(a, b);
  }

  // --- Bandage ---
  void add_bandage(Tool& roll) {
    auto c = closeup();
    if (!c || bandaged) return;
    bandaged = true;
    for (auto& b : bandages) unlisten(*b);
    const auto at = c->tail_group->local_to_content(171, -3.5f);
    const auto l = roll.parent()->content_to_local(at.x, at.y);
    std::weak_ptr<TailTray> weak = std::static_pointer_cast<TailTray>(shared_from_this());
    std::weak_ptr<Tool> wr = std::static_pointer_cast<Tool>(roll.shared_from_this());
    tween(*this, "bandage", wr.lock(), {{"x", l.x}, {"y", l.y}}, 500, "outCubic", [weak, wr] {
      auto t = weak.lock();
      auto r = wr.lock();
      auto c2 = t ? t->closeup() : nullptr;
      if (!t || !r || !c2) return;
      if (t->scene) t->scene->is_cured = true;
      t->show_hide_menu(false, 4);
      r->isVisible = false;
      const int index = r->extra.value("index", 1);
      auto image = display::new_image(nullptr, kTailFolder + "t_bandage_tail" + std::to_string(index) + ".png", 142, 180);
      image->name = "tail_bandage";
      (*t->items)["tail_bandage"] = image;
      c2->insert_bandage(image, 171, -3.5f);
      t->end_sparkle();
      play("bandage_use");
      lib_stats::set_game_data("tail_bandage_id", index, true);
      after(*t, "healthy_timer", 500, [] { play("healthy"); });
      after(*t, "end_game", 2250, [weak] {
        if (auto t2 = weak.lock()) t2->cure("images/minigames/minigame_choose_menu/mg_icon_tail.png");
      });
    });
  }
};

std::shared_ptr<TailTray> TailCloseup::tray() const { return std::dynamic_pointer_cast<TailTray>(menu()); }

void TailCloseup::show_magnifier(bool on, const NodePtr& tool) {
  const Screen s = screen();
  for (const char* t : {"hide_shine", "scale_magnifier", "scale_screen"}) cancel_transition(t);
  play(on ? "looking_glass_use" : "looking_glass_unuse");
  follow_late(true);
  auto self = std::static_pointer_cast<Node>(shared_from_this());
  std::weak_ptr<TailCloseup> weak = std::static_pointer_cast<TailCloseup>(shared_from_this());
  if (on) {
    auto g = group("magnifier");
    if (!g) {
      g = add_group("magnifier", "magnifier");
      g->name = "magnifier_view";
      g->x = s.cx - 50;
      g->y = s.cy;
      auto handle = img(g.get(), kTailFolder + "t_lens_handle.png", 373, 232, 240, 0);
      handle->anchorX = 0;
      auto left = img(g.get(), kTailFolder + "t_lens.png", 317, 643);
      left->anchorX = 1;
      auto right = img(g.get(), kTailFolder + "t_lens.png", 317, 643);
      right->anchorX = 1;
      right->xScale = -1;
      (*items)["magnifier_handle"] = handle;
      (*items)["magnifier_left"] = left;
      (*items)["magnifier_right"] = right;
      (*items)["magnifier_shine"] = img(g.get(), kTailFolder + "t_lens_shine.png", 462, 462, 0, -33);
      auto small = img(g.get(), kTailFolder + "t_mglass.png", 918, 671.5f, 140, 15);
      small->rotation = -5;
      (*items)["magnifier_small"] = small;
    }
    if (tool) {
      const auto at = to_screen(*tool);
      const auto l = layer("magnifier")->content_to_local(at.x, at.y);
      const float gx = g->x, gy = g->y;
      g->x = l.x;
      g->y = l.y;
      tween(*this, "to_center", g, {{"x", gx}, {"y", gy}}, 500);
    }
    if (auto t = tray()) t->create_progress_bar();
    tween(*this, "small_fade", (*items)["magnifier_small"], {{"alpha", 0}}, 150, "", {}, 100);
    g->xScale = g->yScale = 0.115f;
    g->rotation = 30;
    tween(*this, "scale_magnifier", g, {{"xScale", 1}, {"yScale", 1}, {"rotation", 0}}, 500);
    tween(*this, "scale_screen", self, {{"xScale", 1.15}, {"yScale", 1.15}, {"x", -0.075 * s.width + 50}, {"y", -0.075 * s.height}},
          500, "", [weak] {
            auto c = weak.lock();
            if (!c) return;
            if (auto t = c->tray()) t->progress("show", true, false);
            c->add_touch_to_bugs();
            c->late_update();
            c->follow_late(false);
          });
    spawn_bugs(true);
    return;
  }
  if (auto t = tray()) t->show_hide_menu(false, 3);
  auto g = group("magnifier");
  if (auto shine = items->count("magnifier_shine") ? items->at("magnifier_shine") : nullptr)
    tween(*this, "hide_shine", shine, {{"alpha", 0}}, 500);
  if (g) tween(*this, "scale_magnifier", g, {{"xScale", 1.8}, {"yScale", 1.8}, {"x", s.cx}}, 500);
  tween(*this, "scale_screen", self, {{"xScale", 1}, {"yScale", 1}, {"x", 0}, {"y", 0}}, 500, "", [weak] {
    auto c = weak.lock();
    if (!c) return;
    c->late_update();
    c->follow_late(false);
  });
}

void TailCloseup::spawn_bugs(bool on, bool fast) {
  animate_tail(on ? "bug_idle" : "idle");
  cancel_timer("spawn_bug");
  if (!on) return;
  std::weak_ptr<TailCloseup> weak = std::static_pointer_cast<TailCloseup>(shared_from_this());
  auto delay = std::make_shared<double>(1000);
  auto tick = std::make_shared<std::function<void()>>();
  std::weak_ptr<std::function<void()>> wtick = tick;
  *tick = [weak, fast, delay, wtick] {
    auto c = weak.lock();
    auto self = wtick.lock();
    if (!c || !self) return;
    auto keep = self;
    if (c->count_bugs() < 3) {
      ++c->bug_count;
      if (c->bug_count > 20) return;
      if (c->bug_count < 20) *delay = fast ? random_int(200, 400) : random_int(700, 1000);
      c->spawn_tick(fast);
      if (c->bug_count >= 20) return;
    }
    after(*c, "spawn_bug", *delay, [keep] { (*keep)(); });
  };
  after(*this, "spawn_bug", 1000, [tick] { (*tick)(); });
}

void TailCloseup::spawn_tick(bool fast) {
  const int kind = bug_kind(random_int(1, 100), first_kind);
  auto bug = new_bug(kind);
  if (!bug) return;
  const std::string name = "bug_" + std::to_string(bug_count);
  bug->idx = name;
  bug->name = name;
  (*items)[name] = bug;
  layer("bugs")->insert(bug);
  choose_bug_side(sides);
  const bool left = sides.left.value_or(false), up = sides.up.value_or(false);
  const float u = get_bug_x(bug_x_cnt, left ? 102 : 206);
  const auto [c, h] = get_bug_y_by_x(u);
  const float spread = static_cast<float>(random_int(static_cast<int>(0.2f * h), static_cast<int>(0.8f * h)));
  bug->x = tail_group->x + u;
  bug->y = tail_group->y + c + (up ? -spread : spread);
  bug->center_x = tail_group->x + 75 + 0.5f * u;
  bug->center_y = tail_group->y + c;
  bug->move();
  if (fast) {
    bug->cant_kill = true;
    std::weak_ptr<Bug> wb = bug;
    cancel_timer("kill_" + name);
    after(*this, "kill_" + name, 500, [wb] {
      if (auto b = wb.lock()) b->cant_kill = false;
    });
  }
}

std::shared_ptr<Bug> TailCloseup::new_bug(int kind) {
  auto bug = std::make_shared<Bug>();
  bug->bug_id = kind;
  bug->fields["bug_id"] = kind;
  bug->taps_needed = bug_kind_def(kind).taps;
  bug->closeup = std::static_pointer_cast<TailCloseup>(shared_from_this());
  const std::string sheet_key = "bug_" + std::to_string(kind);
  // The sprite data is the data module named like the sheet, folders written as dots.
  std::string data_file = kTailFolder + "bug" + std::to_string(kind);
  std::replace(data_file.begin(), data_file.end(), '/', '.');
  auto data = object_def::data_module(data_file);
  const FleaSheet sheet = read_flea_sheet(data.get());
  if (!sheet.error.empty()) {
    scene->debug("ERROR: the flea data '" + data_file + "' makes no flea: " + sheet.error);
    return nullptr;
  }
  std::vector<display::FrameRect> frames;
  for (const auto& f : sheet.frames) frames.push_back({f.x, f.y, f.width, f.height});
  std::vector<display::Sequence> seqs;
  for (const auto& q : sheet.sequences) {
    display::Sequence d;
    d.name = q.name;
    d.frames = q.frames;
    d.time = q.time;
    d.loopCount = q.loop_count;
    seqs.push_back(d);
  }
  const int sw = sheet.sheet_width, sh = sheet.sheet_height;
  if (!sprites->count(sheet_key))
    if (auto sheet = display::new_image_sheet(kTailFolder + "bug" + std::to_string(kind) + ".png", frames, sw, sh))
      (*sprites)[sheet_key] = sheet;
  if (!sprites->count(sheet_key)) return nullptr;
  bug->dead_sequence = seqs.back().name;
  auto sprite = display::new_sprite(bug.get(), sprites->at(sheet_key), seqs);
  sprite->name = "sprite";
  const int walk = random_int(1, static_cast<int>(seqs.size()) - 1);
  sprite->set_sequence(seqs[static_cast<std::size_t>(walk - 1)].name);
  sprite->set_frame(random_int(1, static_cast<int>(seqs[static_cast<std::size_t>(walk - 1)].frames.size())));
  sprite->play();
  sprite->xScale = sprite->yScale = random_int(80, 100) / 100.0f;
  bug->sprite = sprite;
  (*bug->items)["bug"] = sprite;
  lib_object::ShadowOptions so;
  so.shadow_size = 1.5;
  so.width_offset = 10;
  so.height_offset = 20;
  so.update_on_enterFrame = true;
  bug->add_shadow_shader("bug", "items", so);
  std::weak_ptr<Bug> wb = bug;
  bug->frame = platform::input::bus().add("enterFrame", [wb](const Json&) {
    if (auto b = wb.lock()) b->enter_frame();
    return false;
  });
  if (group("magnifier")) bug->can_kill_with_touch = true;
  bug->tap_listener = bug->add_touch_listener([wb](const TouchEvent& e) {
    auto b = wb.lock();
    return b && b->touch(e);
  });
  lib_object::extend_on_destroy(*bug, [](DisplayObject& o) {
    auto& b = static_cast<Bug&>(o);
    if (b.frame) platform::input::bus().remove(b.frame);
    b.frame = 0;
    if (b.sound_channel) platform::audio::stop(*b.sound_channel);
    b.sound_channel.reset();
  });
  return bug;
}

// --- Flea behaviour ---------------------------------------------------------

void Bug::move() {
  const Screen s = screen();
  const float edge = y > center_y ? s.bottom : s.top;
  const float ex = x + (x - center_x) * std::abs(edge - y) / 100, ey = edge;
  // Mended: the dash turns the whole flea, as the curve walk does, so the sprite is not left turned on top of the walk's heading.
  face(ex, ey);
  const double speed = random_int(150, 200) / 100.0;
  const double length = std::hypot(ex - x, ey - y);
  cancel_transition("scale");
  cancel_transition("move_transition");
  auto self = std::static_pointer_cast<Node>(shared_from_this());
  std::weak_ptr<Bug> weak = std::static_pointer_cast<Bug>(shared_from_this());
  const float x0 = x, y0 = y;
  const double time = std::max(1.0, length / speed * 50);
  // Three quarters linear, one quarter out-circular.
  platform::anim::TransitionParams mp;
  mp.time = time;
  mp.props = {{"x", ex}, {"y", ey}};
  mp.easing = [](double t, double d, double b, double c) {
    const double f = d > 0 ? t / d : 1;
    return b + c * (0.75 * f + 0.25 * std::sqrt(std::max(0.0, 1 - (f - 1) * (f - 1))));
  };
  add_transition("move_transition", self, mp);
  xScale = yScale = 0.1f;
  tween(*this, "scale", self, {{"xScale", 1}, {"yScale", 1}}, 250, "", [weak, ex, ey] {
    auto b = weak.lock();
    if (!b) return;
    b->cancel_transition("move_transition");
    b->move_bezier(ex, ey);
  });
  // A puff of fur where the dash is 75 ms on.
  if (auto c = closeup.lock()) {
    const double f = std::min(1.0, 75 / time);
    const double k = 0.75 * f + 0.25 * std::sqrt(std::max(0.0, 1 - (f - 1) * (f - 1)));
    lib_particles::particle_params p;
    p.group = c->layer("bugs");
    p.x = static_cast<float>(x0 + (ex - x0) * k);
    p.y = static_cast<float>(y0 + (ey - y0) * k);
    p.play = true;
    lib_particles::tail_bug_fur_particles(p);
    pp::step();
  }
  if (!sound_channel) sound_channel = play("pests_walking", {.loops = -1});
}

void Bug::move_bezier(float mx, float my) {
  auto c = closeup.lock();
  if (!c || is_dead) return;
  const Screen s = screen();
  float x0, x1, y0, y1;
  const float sc = c->yScale;
  if (sc > 1) {
    x0 = s.cx - 200 / sc;
    x1 = s.cx + 170;
    y0 = s.top + s.height * (sc - 1) / 2 + 5;
    y1 = s.bottom - s.height * (sc - 1) / 2 - 5;
  } else {
    x0 = std::min(s.left + 75, s.cx - 200);
    x1 = s.right - 75;
    y0 = s.top + 10;
    y1 = s.bottom - 10;
  }
  float ex = 0, ey = 0;
  const double heading = std::fmod(rotation + 90 + 720, 360);
  for (int k = 1;; ++k) {
    ex = static_cast<float>(random_int(static_cast<int>(x0), static_cast<int>(x1)));
    ey = static_cast<float>(random_int(static_cast<int>(y0), static_cast<int>(y1)));
    const double d = std::hypot(ex - mx, ey - my);
    const double a = math::angle({mx, my}, {ex, ey});
    const double turn = std::abs(a - heading);
    if ((d > 100 - k && turn > 10 - k / 2.0 && turn < 135 + k / 2.0) || k > 100) break;
  }
  const double xs[3] = {x, mx, ex}, ys[3] = {y, my, ey};
  const auto curve = math::quadratic_bezier(xs, ys);
  t = 0;
  std::weak_ptr<Bug> weak = std::static_pointer_cast<Bug>(shared_from_this());
  add_timer(
      "move", 15,
      [weak, curve, ex, ey](platform::anim::TimerEvent&) {
        auto b = weak.lock();
        if (!b || b->is_dead) return;
        if (b->t >= 0.75) {
          b->cancel_timer("move");
          b->move_bezier(ex, ey);
          return;
        }
        double cand = b->t + 0.004;
        math::Point p = curve(cand);
        for (int i = 1; i < 11; ++i) {
          const double err = 1 - std::hypot(p.x - b->x, p.y - b->y);
          if (std::abs(err) < 0.1) break;
          cand = std::clamp(cand + 0.002 * err, b->t, 1.0);
          p = curve(cand);
        }
        b->t = cand;
        b->face(static_cast<float>(p.x), static_cast<float>(p.y));
        b->x = static_cast<float>(p.x);
        b->y = static_cast<float>(p.y);
      },
      -1);
}

bool Bug::touch(const TouchEvent& e) {
  if (e.phase != "began" || is_dead) return true;
  auto c = closeup.lock();
  auto t = c ? c->tray() : nullptr;
  if (can_kill_with_touch) {
    if (++touches >= taps_needed) {
      remove_listener(tap_listener);
      tap_listener = 0;
      kill();
      play("pests_break");
    } else {
      play("pests_hit");
      auto b = std::make_shared<ui_effects::BounceParams>();
      b->scales = {1.175, 1};
      b->times = {90, 90};
      ui_effects::bounce(std::static_pointer_cast<Node>(shared_from_this()), b);
    }
    if (!items->count("white_splash") && c && c->sprites->count("white_splash")) {
      auto splash = display::new_sprite(this, c->sprites->at("white_splash"), {{"1", {4, 2, 1, 5, 3}, 225, 1}});
      splash->blend = display::BlendMode::Add;
      (*items)["white_splash"] = splash;
    }
    if (auto sp = std::dynamic_pointer_cast<display::Sprite>(items->count("white_splash") ? items->at("white_splash") : nullptr)) {
      sp->to_front();
      sp->set_sequence("1");
      sp->set_frame(1);
      sp->play();
      sp->alpha = 1;
      cancel_transition("white_splash");
      tween(*this, "white_splash", sp, {{"alpha", 0}}, 100, "", {}, 125);
    }
    return true;
  }
  if (t && !t->spray_mode && t->magnifier && !t->magnifier->fields.value("bouncing", false)) {
    auto b = std::make_shared<ui_effects::BounceParams>();
    b->scales = {1.15, 1, 1.1, 1};
    b->times = {150, 125, 100, 75};
    std::weak_ptr<Tool> wm = t->magnifier;
    t->magnifier->fields["bouncing"] = true;
    b->callback = [wm] {
      if (auto m = wm.lock()) m->fields["bouncing"] = false;
    };
    ui_effects::bounce(t->magnifier, b);
  }
  return true;
}

void Bug::enter_frame() {
  if (is_dead) return;
  auto c = closeup.lock();
  auto t = c ? c->tray() : nullptr;
  bool under = false;
  if (!cant_kill && t && t->spray_mode) {
    const auto me = to_screen(*this);
    // A platform stand-in: the particle library draws the mist's drops batched, not as children of the mist layer, so they are read from it.
    pp::for_each_particle([&](pp::Particle& p) {
      if (under || p.dead() || p.type_name() != "P_TAIL_SPRAY" || p.alpha <= 0.2f) return;
      const auto at = p.screen();
      if (std::hypot(at.x - me.x, at.y - me.y) < p.width * p.scale / 2) under = true;
    });
  }
  if (!under) {
    cancel_timer("kill");
    return;
  }
  if (timers->count("kill")) return;
  std::weak_ptr<Bug> weak = std::static_pointer_cast<Bug>(shared_from_this());
  after(*this, "kill", 50.0 * taps_needed + 150, [weak] {
    auto b = weak.lock();
    if (!b || b->is_dead) return;
    play("spray_bug_die");
    b->kill();
  });
}

void Bug::kill() {
  if (is_dead) return;
  is_dead = true;
  fields["is_dead"] = true;
  if (sprite) sprite->pause();
  cancel_timer("move");
  cancel_transition("move_transition");
  cancel_transition("scale");
  auto self = std::static_pointer_cast<Node>(shared_from_this());
  std::weak_ptr<Bug> weak = std::static_pointer_cast<Bug>(shared_from_this());
  tween(*this, "scale", self, {{"xScale", 1.2}, {"yScale", 1.2}}, 150, "", [weak] {
    auto b = weak.lock();
    if (!b) return;
    tween(*b, "scale", std::static_pointer_cast<Node>(b->shared_from_this()), {{"alpha", 0}}, 150, "", [weak] {
      auto b2 = weak.lock();
      if (!b2) return;
      if (auto c = b2->closeup.lock()) c->destroy_item(b2->idx);
    });
  });
  if (sprite && sprite->set_sequence(dead_sequence)) sprite->play();
  auto c = closeup.lock();
  if (!c) return;
  const auto& k = bug_kind_def(bug_id);
  if (auto type = pp::find_type("P_TAIL_BUG_KILL")) type->settings.colorStart = {k.r / 255, k.g / 255, k.b / 255, 1};
  lib_particles::particle_params p;
  p.group = c->layer("bugs");
  p.x = x;
  p.y = y;
  p.play = true;
  lib_particles::tail_bug_kill_particles(p);
  ++c->bugs_killed;
  check_progress();
}

void Bug::check_progress() {
  auto c = closeup.lock();
  if (!c) return;
  auto t = c->tray();
  const double percent = c->bugs_killed / 20.0 * 100;
  if (!c->progress_hidden && t) t->progress("set", percent, false);
  if (percent < 100) return;
  c->spawn_bugs(false);
  if (!c->progress_hidden) {
    c->progress_hidden = true;
    if (t) t->progress("show", false, false);
  }
  if (c->group("magnifier")) {
    c->show_magnifier(false, nullptr);
  } else if (t && !(t->spray && t->spray->focused)) {
    t->hide_spray_magnifier();
  }
}

}  // namespace

bool spawn_fleas(Patient& tail, bool fast) {
  auto* c = dynamic_cast<TailCloseup*>(&tail);
  if (!c) return false;
  c->spawn_bugs(true, fast);
  return true;
}

bool open_magnifier(Patient& tail) {
  auto* c = dynamic_cast<TailCloseup*>(&tail);
  if (!c) return false;
  c->show_magnifier(true, nullptr);
  return true;
}

bool press_spray(Tray& tray) {
  auto* t = dynamic_cast<TailTray*>(&tray);
  if (!t) return false;
  if (!t->spray) t->create_side_menu(2);
  if (t->spray_lock_) t->spray_lock_->lock(false);
  const auto at = to_screen(*t->spray);
  TouchEvent e;
  e.phase = "began";
  e.x = at.x;
  e.y = at.y;
  e.id = 5;
  return t->on_tail_tool(*t->spray, e);
}

bool open_tail_step(Tray& tray, int step) {
  auto* t = dynamic_cast<TailTray*>(&tray);
  if (!t || (step != 2 && step != 3)) return false;
  t->show_hide_menu(false, step);
  return true;
}

SceneDef tail_scene() { return scene_def<TailCloseup, TailTray>("hospital_tail", "HOSPITAL-TAIL", true); }

}  // namespace hospital
