/*
 * Runs one sea at a time: fixed tables describe creatures, sheets, scenery and spawns, and a
 * single World object holds everything live. init() builds the layers, loads the sheets, hooks
 * touch and frame events, and with autostart goes on to restart_game(), which fills the sea and
 * sets the running flag. From then on each enterFrame event drives diver_frame_update(), which
 * moves the submarine, camera, creatures and bubbles and reports score, air and death through the
 * owner's callbacks. The other functions find the state through world() and mostly do nothing when
 * there is none, so init() has to come first. destroy() unhooks the listeners before it takes the
 * display tree apart.
 */
#include "game/minigames/bar/minigame_diver_module.hpp"

#include <algorithm>
#include <cmath>

#include "game/display/osd.hpp"
#include "game/minigames/bar/diver_creature.hpp"
#include "game/minigames/minigame_lib_ui.hpp"
#include "game/minigames/ui_parts.hpp"
#include "platform/audio/audio.hpp"
#include "platform/display/stage.hpp"
#include "platform/input/event_bus.hpp"
#include "platform/input/touch.hpp"
#include "platform/log/log.hpp"
#include "platform/particles/particles.hpp"
#include "platform/skeleton/module.hpp"

namespace minigame_diver_module {

namespace display = platform::display;
namespace particles = platform::particles;
using minigame_lib_ui::random_int;
using minigame_parts::sound;

namespace {

constexpr const char* kDiverFolder = "images/minigames/minigame_diver/";
constexpr const char* kObjects = "images/zorarerar/objects/";
void diver_debug(const std::string& m) { platform::log::debug("MINIGAME-DIVER", m); }

// Holds the one world. The pointer that world() hands out ends with destroy(), and also with a
// second init(), so callers fetch it anew instead of keeping it.
std::unique_ptr<World>& the_world() {
  static std::unique_ptr<World> w;
  return w;
}

}  // namespace

// A sheet-data module: {frames: [[x, y, w, h], ...], sheetContentWidth,
// sheetContentHeight, sequences: [{name, frames, time, loopCount}]}.
bool load_sheet(World& w, const SheetDef& def) {
  // Nothing is stored in the world until every check has passed. A key present in w.sheets
  // therefore also has at least one playable sequence, which build_diver_scenery relies on when it
  // makes sprites.
  auto m = platform::skeleton::load_module(def.module);
  if (!m || !m->is_object() || !m->value("frames", nlohmann::json()).is_array()) {
    diver_debug("the sheet data " + def.module + " of " + def.key + " is missing or has no frames; its creatures are plain pictures");
    return false;
  }
  std::vector<display::FrameRect> frames;
  for (const auto& f : (*m)["frames"])
    if (f.is_array() && f.size() == 4 && f[0].is_number() && f[1].is_number() && f[2].is_number() && f[3].is_number())
      frames.push_back({f[0].get<int>(), f[1].get<int>(), f[2].get<int>(), f[3].get<int>()});
  std::vector<display::Sequence> seqs;
  for (const auto& s : m->value("sequences", nlohmann::json::array())) {
    if (!s.is_object() || !s.value("name", nlohmann::json()).is_string()) continue;
    display::Sequence q;
    q.name = s["name"];
    // Frame numbers count from 1. With 8 usable frames, 1 to 8 are kept and 0 or 9 is dropped; a
    // sequence left with no frames is not stored.
    for (const auto& f : s.value("frames", nlohmann::json::array()))
      if (f.is_number_integer() && f.get<int>() >= 1 && f.get<int>() <= static_cast<int>(frames.size())) q.frames.push_back(f);
    q.time = s.value("time", 0.0);
    q.loopCount = s.value("loopCount", 0);
    if (!q.frames.empty()) seqs.push_back(q);
  }
  if (frames.empty() || seqs.empty()) {
    diver_debug("the sheet data " + def.module + " has no usable frames or sequences; its creatures are plain pictures");
    return false;
  }
  auto sheet = display::new_image_sheet(def.file, frames, m->value("sheetContentWidth", 0),
                                        m->value("sheetContentHeight", 0));
  if (!sheet) return false;
  w.sheets[def.key] = sheet;
  w.sequences[def.key] = seqs;
  return true;
}

namespace {

CreatureRow row(int id, const char* name) {
  CreatureRow r;
  r.id = id;
  r.name = name;
  return r;
}

// Fills the fields that sheet-drawn creatures share; what is particular to one, such as eat points
// or a hunt radius, is set by the caller afterwards. `mirrored` marks art that faces left and
// becomes an x scale of -1.
CreatureRow sprite(int id, const char* name, const char* sheet, float w, float h, float lo, float hi, double speed,
                   int size, bool run, bool mirrored) {
  CreatureRow r = row(id, name);
  r.is_sprite = true;
  r.image_sheet = sheet;
  r.width = w;
  r.height = h;
  r.min_scale = lo;
  r.max_scale = hi;
  r.speed = speed;
  r.size = size;
  r.run = run;
  r.x_scale = mirrored ? -1 : 1;
  return r;
}

// Rows must be pushed in id order without gaps, because diver_creatures_def finds a row by
// position: id 7 is rows[6]. A row inserted in the middle shifts all later ids, which
// diver_spawn_def, refill_pearls and restart_game use as plain numbers.
std::vector<CreatureRow> make_rows() {
  std::vector<CreatureRow> rows;
  CreatureRow sub = sprite(1, "submarine", "player", 90, 50, 1, 1, 5, 1, false, false);
  sub.isPlayer = true;
  sub.eat_point_angle = 30;
  sub.eat_point_distance = 20;
  sub.eat_radius = 25;
  rows.push_back(sub);
  rows.push_back(sprite(2, "green_fish", "green_fish", 42, 28, 0.5f, 1, 2, 0, true, true));
  CreatureRow jelly = sprite(3, "jelly_fish", "jelly_fish", 48, 81, 0.5f, 0.8f, 0.5, 0, false, false);
  jelly.move_vertical = jelly.no_direction_rotation = true;
  rows.push_back(jelly);
  rows.push_back(sprite(4, "orange_fish", "orange_fish", 41, 25, 0.3f, 0.7f, 3, 0, true, true));
  rows.push_back(sprite(5, "sardine", "sardine", 76, 21, 0.7f, 0.7f, 2, 0, true, true));
  rows.push_back(sprite(6, "tuna", "tun", 75, 33, 1, 1, 1, 0, false, true));
  CreatureRow shark = sprite(7, "shark", "shark", 150, 107, 0.7f, 0.7f, 3.5, 2, false, true);
  shark.eat_point_angle = 15;
  shark.eat_point_distance = 45;
  shark.eat_radius = 20;
  shark.hunt_radius = 150;
  rows.push_back(shark);
  // Copied only after the shark's eat point and radii are set, so the big one inherits them and
  // differs just in id, name, scale, speed and hunt radius. A later change to the shark row
  // reaches both.
  CreatureRow boss = shark;
  boss.id = 8;
  boss.name = "big_shark";
  boss.min_scale = boss.max_scale = 1;
  boss.speed = 4;
  boss.hunt_radius = 160;
  rows.push_back(boss);
  for (int k = 1; k <= 3; ++k) {
    // The three shells take ids 9 to 11, the range refill_pearls draws from.
    CreatureRow s = row(8 + k, "pearl_shell");
    s.image = "cd_pearl_shell_" + std::to_string(k) + ".png";
    s.width = 38;
    s.height = 31;
    s.pearl_image = "cd_pearl_" + std::to_string(k) + ".png";
    s.pearl_width = s.pearl_height = 15;
    s.min_scale = 0.8f;
    s.max_scale = 1;
    s.speed = 0;
    s.size = 1;
    s.is_collectable = true;
    s.score = 10;
    s.sound = "sub_shell";
    s.eat_point_distance = 0;
    rows.push_back(s);
  }
  CreatureRow chest = row(12, "treasure_chest");
  chest.image = "cd_treasure_empty.png";
  chest.width = 77;
  chest.height = 60;
  chest.pearl_image = "cd_treasure_full.png";
  chest.pearl_width = 77;
  chest.pearl_height = 60;
  chest.speed = 0;
  chest.size = 1;
  chest.is_collectable = true;
  chest.score = 50;
  chest.sound = "sub_coins";
  chest.eat_point_distance = 0;
  chest.type = "treasure";
  rows.push_back(chest);
  rows.push_back(sprite(13, "turtle", "turtle", 215, 128, 1, 1, 0.5, 0, false, false));
  return rows;
}

// Also cancels the bubble timer, since a pending one would put new bubbles into the list just
// emptied. For that reason restart_game starts the bubble column only after the scenery is built.
void remove_scenery(World& w) {
  for (auto& s : w.scenery)
    if (s.node) s.node->remove_self();
  w.scenery.clear();
  if (w.timers) w.timers->cancel_timer("bubble_column");
}

void build_diver_scenery(World& w) {
  remove_scenery(w);
  for (const auto& p : diver_scenery_layout(w.OX, w.OY)) {
    NodePtr n;
    // A sheet that failed to load is not in w.sheets, so its element falls through to a still
    // picture named after the sheet key: algae_3 becomes algae_3.png in the diver folder.
    if (!p.sheet.empty() && w.sheets.count(p.sheet)) {
      auto sp = display::new_sprite(w.scenery_layer.get(), w.sheets[p.sheet], w.sequences[p.sheet]);
      sp->set_width(p.width);
      sp->set_height(p.height);
      sp->play();
      n = sp;
    } else {
      const std::string file = !p.image.empty() ? p.image : std::string(kDiverFolder) + p.sheet + ".png";
      n = display::new_image(w.scenery_layer.get(), file, p.width, p.height);
    }
    n->name = p.element;
    n->anchorX = p.anchor_x;
    n->anchorY = p.anchor_y;
    n->x = p.x;
    n->y = p.y;
    n->rotation = p.rotation;
    n->alpha = 1;
    // A scale for one axis wins over the common scale, and without either it is 1. The second
    // wreck gives scale 0.7 and scale_x -0.7, so it ends up mirrored at 70 percent size.
    n->xScale = p.scale_x.value_or(p.scale.value_or(1));
    n->yScale = p.scale_y.value_or(p.scale.value_or(1));
    w.scenery.push_back({n, ""});
  }
  // The clouds, right above the sky.
  const auto& kinds = diver_clouds_def();
  for (int i = 1; i <= 10; ++i) {
    const auto& k = kinds[random_int(1, static_cast<int>(kinds.size())) - 1];
    auto c = display::new_image(nullptr, k.image, k.width, k.height);
    // The sky is the first item of the layout and so the lowest child. Inserting at index 1 puts
    // the clouds above it but behind the sea, the island and the rest.
    w.scenery_layer->insert(std::min<std::size_t>(1, w.scenery_layer->children().size()), c);
    c->name = "cloud";
    c->anchorY = 1;
    c->xScale = k.x_scale;
    // Ten clouds 228 apart span the 2280 wide stage, each shifted by up to 30 so the row looks
    // uneven.
    c->x = 228.f * i + random_int(-30, 30);
    c->y = w.S;
    w.scenery.push_back({c, "cloud", random_int(1, 4) * 0.1});
  }
}

// The shark and turtle lists share their pointers with `creatures`. Each creature is destroyed
// once through the main list, and the other two are only cleared; all three must be emptied
// together.
void populate_diver_sea(World& w) {
  for (auto& c : w.creatures) c->destroy();
  w.creatures.clear();
  w.sharks.clear();
  w.turtles.clear();
  for (const auto& r : diver_spawn_def(w.S, w.L))
    for (int n = 0; n < r.cnt; ++n) {
      std::optional<double> speed;
      // One speed is drawn for each creature, not for the whole row, so fish of one kind differ.
      // With no speeds listed, `speed` stays empty and the choice is left to the creature.
      if (!r.speeds.empty()) speed = r.speeds[random_int(1, static_cast<int>(r.speeds.size())) - 1];
      auto c = spawn_diver_creature(r.id, r.min_depth, r.max_depth, std::nullopt, std::nullopt, speed);
      if (!c) continue;
      w.creatures.push_back(c);
      if (r.is_shark) w.sharks.push_back(c);
      if (r.is_turtle) w.turtles.push_back(c);
    }
}

// `f` is the frame's length in thirtieths of a second, so drift and rise keep their pace at any
// frame rate. The bubble's step counter counts calls instead, and its shimmer and speed-up follow
// the number of updates.
void move_scenery(World& w, double f) {
  for (auto& s : w.scenery) {
    if (s.type == "cloud") {
      s.node->x += static_cast<float>(s.speed * f);
      const float half = s.node->width() / 2;
      // A cloud wraps only when it is wholly past the right edge, and it comes back wholly outside
      // the left one, so it neither pops in nor out in view.
      if (s.node->x > kStageWidth + half) s.node->x = w.OX - half;
    } else if (s.type == "bubble") {
      ++s.steps;
      // Both parts belong to the condition: on every second step the bubble shifts by one and the
      // sign flips, so it goes right, then left, and stays around its starting x.
      if (s.steps % 2 == 0) s.node->x += static_cast<float>(s.side), s.side = -s.side;
      // Every 100 steps a bubble gains 5 or 10 percent; a speed of 2 becomes 2.1 or 2.2.
      if (s.steps % 100 == 0) s.speed *= 1 + random_int(1, 2) * 0.05;
      s.node->y -= static_cast<float>(s.speed * f);
    }
  }
}

}  // namespace

// --- Tables ---------------------------------------------------------------------------

const CreatureRow* diver_creatures_def(int id) {
  static const std::vector<CreatureRow> rows = make_rows();
  return id >= 1 && id <= static_cast<int>(rows.size()) ? &rows[id - 1] : nullptr;
}

std::vector<SpawnRow> diver_spawn_def(float S, float L) {
  // Gives the half steps from lo to hi, both included: steps(1, 3) yields 0.5, 1 and 1.5. In the
  // rows, a missing depth range leaves spawn_diver_creature to use the whole swimming depth for
  // that creature.
  auto steps = [](int lo, int hi) {
    std::vector<double> v;
    for (int k = lo; k <= hi; ++k) v.push_back(k * 0.5);
    return v;
  };
  return {
      {"tun", 3, 6, 1296, L, steps(1, 3)},
      {"tun", 12, 6, 185, 864, steps(1, 3)},
      {"tarvo", 1, 13, 432, 1152, {0.5}, true, false},
      {"shark_boss", 1, 8, 1008, L, {4}, false, true},
      {"shark", 2, 7, 1008, L, steps(6, 7), false, true},
      {"jelly_fish", 10, 3, std::nullopt, std::nullopt, {0.5}},
      {"sardine", 20, 5, 648, 1152, {2.5}},
      {"green_fish", 20, 2, 864, L, steps(4, 8)},
      {"orange_fish", 28, 4, 185, 720, steps(4, 6)},
      {"orange_fish", 7, 4, 1152, L, steps(4, 6)},
  };
  (void)S;
}

const std::vector<BubbleRow>& diver_bubbles_def() {
  // Each row is a width and its air. The air is in hundredths of the bar: the largest bubble's 3
  // is passed to air_callback as 0.03.
  static const std::vector<BubbleRow> rows = {{35, 3}, {25, 2}, {15, 1}};
  return rows;
}

const std::vector<SheetDef>& diver_sheets_def() {
  static const std::vector<SheetDef> rows = [] {
    const std::string m = "images.minigames.minigame_diver.", F = kDiverFolder;
    std::vector<SheetDef> r = {
        {"player", F + "sprite_submarine/sub_sub.png", m + "sprite_submarine.sub_sub"},
        {"green_fish", F + "sprite_green/green_green.png", m + "sprite_green.green_green"},
        {"orange_fish", F + "sprite_orange/orange_orange.png", m + "sprite_orange.orange_orange"},
        {"jelly_fish", F + "sprite_jelly/jelly_jelly.png", m + "sprite_jelly.jelly_jelly"},
        {"sardine", F + "sprite_sardine/sardine_sardine.png", m + "sprite_sardine.sardine_sardine"},
        {"tun", F + "sprite_tun/tun_tun.png", m + "sprite_tun.tun_tun"},
        {"shark", F + "sprite_angler/angler_angler.png", m + "sprite_angler.angler_angler"},
    };
    for (int k = 1; k <= 6; ++k) {
      const std::string a = "algae_" + std::to_string(k);
      r.push_back({a, F + a + "/" + a + "_" + a + ".png", m + a + "." + a + "_" + a});
    }
    r.push_back({"flag", std::string(kObjects) + "flg_flg.png", m + "flag"});
    r.push_back({"turtle", F + "sprite_tarvo/tarvo_tarvo.png", m + "sprite_tarvo.tarvo_tarvo"});
    return r;
  }();
  return rows;
}

// Describes each element once, without a place in the world. diver_scenery_layout copies these
// entries, so a change of size or anchor here reaches every placement of that element.
std::vector<SceneryItem> diver_scenery_def(float OX, float OY) {
  const float S = OY + kSky;
  auto img = [](const char* e, std::string file, float w, float h, float ax, float ay) {
    SceneryItem i;
    i.element = e;
    i.image = std::move(file);
    i.width = w;
    i.height = h;
    i.anchor_x = ax;
    i.anchor_y = ay;
    return i;
  };
  auto sheet = [](const char* e, const char* key, float w, float h) {
    SceneryItem i;
    i.element = e;
    i.sheet = key;
    i.width = w;
    i.height = h;
    return i;
  };
  const std::string F = kDiverFolder, O = kObjects;
  std::vector<SceneryItem> d = {
      img("sky", F + "cd_gr_sky.png", kStageWidth, kSky, 0, 0),
      img("sea", F + "cd_gr_sea.png", kStageWidth, kFloor - S, 0, 0),
      img("floor", F + "cd_bottom_parallax.png", 1140, 85, 0, 1),
      img("brick_1", F + "cd_brick_1.png", 137, 24, 0.5f, 1),
      img("brick_2", F + "cd_brick_2.png", 64, 18, 0.5f, 1),
      img("brick_3", F + "cd_brick_3.png", 75, 24, 0.5f, 1),
      img("brick_4", F + "cd_brick_4.png", 55, 15, 0.5f, 1),
      img("island", F + "cd_island.png", 217, 75, 0.5f, 1),
      img("flag_stick", O + "island_flag_stick.png", 6, 31, 0.5f, 1),
      img("rock_1", F + "cd_bottom_rock_1.png", 160, 73, 0.5f, 1),
      img("rock_2", F + "cd_bottom_rock_2.png", 306, 143, 0.5f, 1),
      img("wreck", F + "cd_bottom_wreck.png", 254, 158, 0.5f, 1),
  };
  auto flag = sheet("flag", "flag", 40, 26);
  flag.anchor_x = flag.anchor_y = 0;
  d.push_back(flag);
  for (int k = 1; k <= 6; ++k) {
    const std::string a = "algae_" + std::to_string(k);
    // sheet() copies the name before the temporary string ends. The empty key and zero size only
    // fill the parameters and are overwritten below: algae_1 becomes 34 by 56 and algae_6 54 by
    // 86.
    d.push_back(sheet(("algae_" + std::to_string(k)).c_str(), "", 0, 0));
    d.back().element = a;
    d.back().sheet = a;
    d.back().width = 30 + 4.f * k;
    d.back().height = 50 + 6.f * k;
  }
  for (auto& i : d) i.x = OX, i.y = OY;
  return d;
}

std::vector<SceneryItem> diver_scenery_layout(float OX, float OY) {
  const float S = OY + kSky;
  const auto def = diver_scenery_def(OX, OY);
  // Returns a copy, so a placement can be changed without touching the definition. A name that is
  // not defined gives an empty item, not an error.
  auto el = [&](const std::string& name) {
    for (const auto& d : def)
      if (d.element == name) return d;
    return SceneryItem{};
  };
  std::vector<SceneryItem> out;
  // The returned reference points into `out` and holds only until the next place() call, which may
  // move the vector's storage. Finish adjusting one item before placing another.
  auto place = [&](const std::string& name, float x, float y) -> SceneryItem& {
    SceneryItem i = el(name);
    i.x = x;
    i.y = y;
    out.push_back(i);
    return out.back();
  };
  place("sky", OX, OY);
  place("sea", OX, S);
  // Two 1140 wide pieces cover the 2280 wide stage. They are anchored at their bottom edge, 20
  // below the floor line, which is also the lowest point update_camera lets into view.
  place("floor", OX, 1460);
  place("floor", OX + 1140, 1460);
  // The horizon, on the surface line.
  const float bricks[7][3] = {{405, 1, 1}, {620, 2, 1}, {870, 3, -1}, {1130, 4, 1}, {1390, 1, 0.7f}, {1700, 2, 1}, {2000, 3, 1}};
  for (const auto& b : bricks) {
    auto& i = place("brick_" + std::to_string(static_cast<int>(b[1])), b[0], S);
    // The third column acts on the width alone: -1 mirrors the brick, 0.7 narrows it, and 1 leaves
    // the scale unset.
    if (b[2] < 0) i.scale_x = -1;
    else if (b[2] < 1) i.scale_x = b[2];
  }
  place("island", OX + 150, S + 20);
  place("flag_stick", OX + 110, S - 53.25f);
  place("flag", OX + 110, S - 86);
  // The floor: rocks and wrecks stand 10 to 30 above the floor line.
  const float small_rocks[4][2] = {{210, 1430}, {830, 1420}, {1480, 1425}, {2110, 1415}};
  for (const auto& r : small_rocks) place("rock_1", r[0], r[1]);
  place("rock_2", 560, 1415);
  place("rock_2", 1760, 1420);
  place("wreck", 1160, 1412);
  auto& w2 = place("wreck", 1990, 1425);
  w2.scale = 0.7f;
  w2.scale_x = -0.7f;
  w2.rotation = 30;
  // 41 algae tufts from x 38 to 2266, centred 30 to 64 above the floor; 17 of algae_6.
  for (int i = 0; i < 41; ++i) {
    // The first five of each twelve tufts, up to index 37, are algae_6; the rest cycle through the
    // other five kinds. Index 5 gives 35 % 5 + 1 = 1 and index 6 gives 42 % 5 + 1 = 3. Nothing is
    // random here, so the floor looks the same in each round.
    const int kind = i % 12 < 5 && i < 38 ? 6 : (i * 7) % 5 + 1;
    const float x = 38 + (2266 - 38) * i / 40.f;
    const float lift = 30 + static_cast<float>((i * 13) % 35);
    auto& a = place("algae_" + std::to_string(kind), x, kFloor - lift);
    if (i % 3 == 1) a.scale_x = -1;
  }
  return out;
}

const std::vector<CloudRow>& diver_clouds_def() {
  static const std::vector<CloudRow> rows = [] {
    const std::string F = "images/minigames/minigame_stick_hero/";
    std::vector<CloudRow> r;
    // Each picture is listed as drawn and mirrored, which makes six equally likely rows for the
    // random pick.
    for (float flip : {1.f, -1.f}) {
      r.push_back({F + "stick_cloud_1.png", 87, 52, flip});
      r.push_back({F + "stick_cloud_2.png", 178, 107, flip});
      r.push_back({F + "stick_cloud_3.png", 104, 71, flip});
    }
    return r;
  }();
  return rows;
}

// --- The world ------------------------------------------------------------------------

World* world() { return the_world().get(); }
int score() { return world() ? world()->score : 0; }
bool game_paused() { return world() && world()->game_paused; }

// A world that already exists is destroyed first, so its listeners, emitter and nodes do not pile
// up beside the new ones. The new world is stored before anything else, because the functions
// called further down reach it through world().
void init(const Options& options) {
  if (the_world()) destroy();
  the_world() = std::make_unique<World>();
  World& w = *the_world();
  // 1.
  w.options = options;
  const auto& m = display::stage().metrics();
  w.OX = m.screenOriginX;
  w.OY = m.screenOriginY;
  // The screen origin counts at both ends, so an origin of -20 makes the visible width 40 more
  // than the content width. W and H are the size of the view, not of the sea.
  w.W = m.contentWidth - 2 * m.screenOriginX;
  w.H = m.contentHeight - 2 * m.screenOriginY;
  w.S = w.OY + kSky;
  w.L = 1410 - w.OY;
  w.X0 = w.OX + 50;
  w.X1 = w.OX + 2230;
  w.timers = lib_object::new_object();
  // 2.
  w.root = display::new_group(nullptr);
  w.root->name = "diver_root";
  w.world_group = display::new_group(w.root.get());
  w.world_group->name = "diver_world";
  for (auto* l : {&w.scenery_layer, &w.collectables_layer, &w.creature_layer, &w.submarine_layer})
    *l = display::new_group(w.world_group.get());
  w.timers->isVisible = false;
  // Putting the timers' owner into the tree gives it the same lifetime as the root; it stays
  // hidden because it draws nothing of its own.
  w.root->insert(w.timers);
  if (options.group) options.group->insert(w.root);
  // 3. The submarine's bubble trail.
  if (!particles::find_type("P_SUB_BUBBLES")) {
    particles::TypeSettings s;
    s.images = {std::string(kDiverFolder) + "cd_air_bubble.png"};
    s.imageWidth = s.imageHeight = 10;
    s.velocityStart = 50;
    s.velocityVariation = 25;
    s.alphaStart = 1;
    s.fadeInSpeed = 0.5f;
    s.fadeOutSpeed = -0.25f;
    s.fadeOutDelay = 500;
    s.scaleStart = 0.3f;
    s.scaleVariation = 0.5f;
    s.scaleMax = 1;
    s.scaleInSpeed = 0.2f;
    s.directionVariation = 30;
    s.weight = -0.1f;
    s.rotationWithEmitter = false;
    s.emissionShape = particles::Shape::Disc;
    s.emissionRadius = 15;
    s.lifeTime = 1000;
    s.killOutsideScreen = true;
    s.additive = true;
    particles::create_type("P_SUB_BUBBLES", std::move(s));
  }
  if (auto em = particles::create_emitter("E_SUB_BUBBLES", 0, 0, 0, false, true)) {
    em->isVisible = false;
    em->attach("P_SUB_BUBBLES", 15, 1000, 0);
  }
  // 4.
  for (const auto& d : diver_sheets_def()) load_sheet(w, d);
  // 5.
  osd::init();
  // The submarine hears the touch target's touches, or the whole screen's.
  if (options.touch_target)
    w.target_touch_listener = options.touch_target->add_touch_listener([](const display::TouchEvent& e) {
      World* ww = world();
      if (ww && ww->submarine) return ww->submarine->touch(e);
      return true;
    });
  else
    w.screen_touch_listener = platform::input::add_global_touch_listener([](const display::TouchEvent& e) {
      if (World* ww = world(); ww && ww->submarine) ww->submarine->touch(e);
    });
  w.frame_listener = platform::input::bus().add("enterFrame", [](const nlohmann::json& e) {
    diver_frame_update(e.value("time", 0.0));
    return false;
  });
  // 6.
  if (options.autostart) restart_game();
}

// Fills in what the caller leaves open: x anywhere across the stage, y between the depth limits,
// and a scale from the creature's row. Returns nullptr without a world or for an id outside the
// table. The caller must store the result in the right list, as this function registers it
// nowhere.
CreaturePtr spawn_diver_creature(int id, std::optional<float> min_depth, std::optional<float> max_depth,
                                 std::optional<float> x, std::optional<float> y, std::optional<double> speed,
                                 NodePtr layer) {
  World* w = world();
  const CreatureRow* r = diver_creatures_def(id);
  if (!w || !r) return nullptr;
  // Without limits the range runs from one body height below the surface to the lowest swimming
  // line. With the surface at 135, a jellyfish 81 high starts at 216 or deeper.
  const float lo = min_depth.value_or(w->S + r->height), hi = max_depth.value_or(w->L);
  CreatureOptions o;
  o.id = id;
  o.group = layer ? layer : w->creature_layer;
  o.start_x = x ? *x : static_cast<float>(random_int(static_cast<int>(w->OX), static_cast<int>(w->OX + kStageWidth)));
  // The larger of the two limits is used as the upper end, so a range turned upside down collapses
  // to `lo` and random_int does not get reversed bounds.
  o.start_y = y ? *y : static_cast<float>(random_int(static_cast<int>(lo), static_cast<int>(std::max(lo, hi))));
  // Scales are drawn in tenths: 0.5 to 1 becomes a whole number from 5 to 10, divided by 10 again.
  // Rounding first keeps a float product slightly under a whole number from being cut to the tenth
  // below.
  o.scale = random_int(static_cast<int>(std::lround(r->min_scale * 10)), static_cast<int>(std::lround(r->max_scale * 10))) / 10.f;
  o.speed = speed;
  o.min_depth = min_depth;
  o.max_depth = max_depth;
  auto c = new_diver_creature(o);
  if (c) c->random_destination();
  return c;
}

// Replaces the whole set on the floor, including shells not yet taken. The flag is cleared first,
// so the surface check in diver_frame_update does not refill again until something else has been
// collected.
void refill_pearls() {
  World* w = world();
  if (!w) return;
  w->refill = false;
  for (auto& c : w->collectables) c->destroy();
  w->collectables.clear();
  const int shells = random_int(5, 10);
  std::vector<int> slots;
  for (int k = 1; k <= 27; ++k) slots.push_back(80 * k);
  // Draws a place and removes it, so no two items share one. Places are 80 apart and shift by at
  // most 10, which leaves neighbours at least 60 apart. At most 11 of the 27 are used, one chest
  // and ten shells, so the list does not run empty.
  auto take = [&] {
    const int i = random_int(0, static_cast<int>(slots.size()) - 1);
    const int x = slots[i];
    slots.erase(slots.begin() + i);
    return static_cast<float>(x + random_int(-10, 10));
  };
  // A chest appears in about one refill out of four.
  if (random_int(1, 100) <= 25) {
    const float x = take();
    if (auto c = spawn_diver_creature(12, std::nullopt, std::nullopt, x, kFloor - random_int(20, 40), 0.0,
                                      w->collectables_layer))
      w->collectables.push_back(c);
  }
  for (int n = 0; n < shells; ++n) {
    const int id = random_int(9, 11);
    const float x = take();
    if (auto c = spawn_diver_creature(id, std::nullopt, std::nullopt, x, kFloor - random_int(15, 30), 0.0,
                                      w->collectables_layer))
      w->collectables.push_back(c);
  }
}

// The result points into the scenery vector and is valid only until an item is added or removed.
// Returns nullptr without a world or for a type outside the bubble table, whose rows count from 1.
Scenery* new_air_bubble(int type, float x, float y, double speed) {
  World* w = world();
  const auto& rows = diver_bubbles_def();
  if (!w || type < 1 || type > static_cast<int>(rows.size())) return nullptr;
  const BubbleRow& r = rows[type - 1];
  auto n = display::new_image(w->creature_layer.get(), std::string(kDiverFolder) + "cd_air_bubble.png", r.size, r.size);
  n->name = "air_bubble";
  n->x = x;
  n->y = y;
  Scenery s{n, "bubble", speed};
  // The limit lies half a bubble below the surface, so the bubble goes when its upper edge gets
  // there: with the surface at 135, a 35 wide bubble ends at 152.5.
  s.top = w->S + r.size / 2;
  s.air = r.air;
  w->scenery.push_back(s);
  return &w->scenery.back();
}

void spawn_bubble_column() {
  World* w = world();
  if (!w) return;
  sound("bubble_spawn_" + std::to_string(random_int(1, 7)));
  const int count = random_int(1, 10);
  const int x = random_int(static_cast<int>(w->OX) + 50, 2230);
  // This function schedules its own next run. Cancelling the pending timer first keeps a direct
  // call, such as the one from restart_game, from starting a second chain beside the first.
  w->timers->cancel_timer("bubble_column");
  for (int n = 0; n < count; ++n) {
    // Drawn one after the other, so a seeded round is the same for every compiler.
    const int kind = random_int(1, static_cast<int>(diver_bubbles_def().size()));
    const int dx = random_int(-10, 10);
    const int speed = random_int(1, 3);
    new_air_bubble(kind, static_cast<float>(x + dx), kFloor, speed);
  }
  w->timers->add_timer("bubble_column", random_int(1000, 3000), [](platform::anim::TimerEvent&) { spawn_bubble_column(); });
}

// Starts a round in the existing world: score, submarine, shells and sea are all new, while
// layers, sheets and listeners stay. `running` is off during the rebuild, so diver_frame_update
// does not touch a half-built world.
void restart_game() {
  World* w = world();
  if (!w) return;
  // 1.
  w->running = false;
  w->last_frame.reset();
  // Taking the present time keeps the time since the last frame from counting as one long step. If
  // no time is known yet, last_frame stays empty and the first frame gets a length of 0.
  if (const double t = minigame_parts::now(); t > 0) w->last_frame = t;
  // 2.
  if (w->submarine) w->submarine->destroy();
  w->submarine = nullptr;
  for (auto& c : w->collectables) c->destroy();
  w->collectables.clear();
  // 3.
  CreatureOptions o;
  o.id = 1;
  o.group = w->submarine_layer;
  o.start_x = w->W / 2;
  // Only 10 below the surface, which diver_frame_update still counts as being up for air, so a
  // round does not begin with air draining.
  o.start_y = w->S + 10;
  w->submarine = new_diver_creature(o);
  // 4 - 7.
  build_diver_scenery(*w);
  w->refill = true;
  refill_pearls();
  populate_diver_sea(*w);
  spawn_bubble_column();
  // 8.
  w->score = 0;
  w->breath_due = false;
  if (w->options.score_callback) w->options.score_callback(0, nullptr);
  // 9.
  w->running = true;
  w->game_paused = false;
}

// Moves the world group, not the submarine, and only once the submarine leaves the middle 2
// percent of the view; the clamps stop at the sea's edges. With a view 480 wide from 0, the right
// limit is 244.8: a submarine at 250 with the group at -100 moves the group to -105.2, and -1800
// is as far as it goes.
void update_camera() {
  World* w = world();
  if (!w || !w->submarine) return;
  auto& g = *w->world_group;
  const float sx = g.x + w->submarine->x, sy = g.y + w->submarine->y;
  const float left = w->OX + 0.49f * w->W, right = w->OX + 0.51f * w->W;
  const float top = w->OY + 0.49f * w->H, bottom = w->OY + 0.51f * w->H;
  if (sx < left && g.x < 0) g.x = std::min(0.f, g.x + (left - sx));
  else if (sx > right && g.x > w->W - kStageWidth) g.x = std::max(w->W - kStageWidth, g.x - (sx - right));
  if (sy < top && g.y < 0) g.y = std::min(0.f, g.y + (top - sy));
  else if (sy > bottom && g.y > w->OY + w->H - 1460) g.y = std::max(w->OY + w->H - 1460, g.y - (sy - bottom));
}

// Both a creature's bite and empty air can lead here, even within one frame; the is_dead check
// lets a life end only once. The callback looks the world up again, as it may be gone by the time
// it runs.
void diver_game_over() {
  World* w = world();
  if (!w || !w->submarine || w->submarine->is_dead) return;
  w->submarine->die([] {
    World* ww = world();
    if (ww && ww->options.gameover_callback) ww->options.gameover_callback();
  });
}

// Relies on restart_game having made the submarine before setting `running`. The order matters:
// the submarine moves first, so the camera and every contact test use its new position.
void diver_frame_update(double now) {
  World* w = world();
  if (!w || !w->running) return;
  // 1.
  w->f = w->last_frame ? std::max(0.0, now - *w->last_frame) / (1000.0 / 30) : 0;
  // Updated before the pause check, so the length of a pause does not turn into one huge step on
  // resuming.
  w->last_frame = now;
  // 2.
  if (w->game_paused) return;
  const double f = w->f;
  auto& sub = *w->submarine;
  // 3.
  sub.move(f);
  update_camera();
  // 4.
  for (auto& shark : w->sharks) {
    // A shark near a turtle flees and is left out of the contact tests for 30 updates, during
    // which it can neither hunt nor bite. This runs before the creature loop so that it takes
    // effect in the same frame. Without a hunt radius the limit is 0, which no distance is below.
    if (shark->skip_eat_check) continue;
    for (auto& t : w->turtles)
      if (std::hypot(shark->x - t->x, shark->y - t->y) < shark->data->hunt_radius.value_or(0)) {
        shark->run(t.get());
        shark->skip_eat_check = 30;
        break;
      }
  }
  // 5.
  for (auto& c : w->creatures) {
    c->move(f);
    if (c->skip_eat_check > 0) {
      --c->skip_eat_check;
      continue;
    }
    // The answer is seen from the submarine: "self" means it gets eaten, "hunt" sends the creature
    // towards it and "run" makes the creature flee. Any other answer leaves the creature on its
    // course.
    const std::string a = sub.can_eat(*c);
    if (a == "self") diver_game_over();
    else if (a == "hunt") c->goto_(sub.x, sub.y);
    else if (a == "run") c->run();
  }
  // 6.
  for (auto& c : w->collectables) {
    if (c->size <= 0 || sub.can_eat(*c) != "other") continue;
    w->score += c->data->score;
    if (w->options.score_callback) {
      // Kept: the interface draws score popups in its own layer, so the point goes as content coordinates, not the submarine layer.
      const auto at = w->world_group->local_to_content(c->x + c->data->pearl_offset_x, c->y + c->data->pearl_offset_y);
      nlohmann::json popup = {{"inc_score", c->data->score}, {"x", at.x}, {"y", at.y}, {"distance", 50}};
      if (!c->type.empty()) popup["score_type"] = c->type;
      w->options.score_callback(w->score, popup);
    }
    sound(c->data->sound);
    c->collect();
    // Taking one item only marks the floor for refilling; the new set comes once the submarine is
    // back at the surface.
    w->refill = true;
  }
  // 7.
  move_scenery(*w, f);
  // The index moves on only when nothing is erased, because erasing shifts the next item into the
  // current place. Clouds and still scenery share the list and are passed over.
  for (std::size_t i = 0; i < w->scenery.size();) {
    auto& s = w->scenery[i];
    if (s.type != "bubble") {
      ++i;
      continue;
    }
    bool gone = s.node->y < s.top;
    if (!gone && sub.can_eat_at(s.node->x, s.node->y, -1) == "other") {
      if (w->options.air_callback) w->options.air_callback(s.air / 100);
      sound("sub_bubble");
      osd::Params p;
      p.text = "+";
      p.font = minigame_parts::font();
      p.outline = minigame_parts::kPopupOutline;
      // The plus sign grows with the air gained: size 18 for the smallest bubble and 30 for the
      // largest.
      p.size = static_cast<float>(12 * (1 + s.air / 2));
      p.fadeout_delay = 250;
      p.x = s.node->x;
      p.y = s.node->y;
      p.group = w->submarine_layer;
      osd::show(p);
      gone = true;
    }
    if (gone) {
      s.node->remove_self();
      w->scenery.erase(w->scenery.begin() + static_cast<long>(i));
    } else {
      ++i;
    }
  }
  // 8.
  if (!sub.is_dead) {
    if (sub.y > w->S + 20) {
      // Costs 0.03 of the bar per second, so a full bar lasts about 33 seconds and the largest
      // bubble buys back one second. The callback's true means the air has run out.
      if (w->options.air_callback && w->options.air_callback(-0.001 * f)) diver_game_over();
      w->breath_due = true;
      if (w->breath_channel) {
        // The channel may have been given to another sound since, so it is stopped only if it
        // still plays the breath's own file.
        if (platform::audio::playing_path(w->breath_channel) == w->breath_path) platform::audio::stop(w->breath_channel);
        w->breath_channel = 0;
      }
    } else {
      if (w->options.air_callback) w->options.air_callback(1);
      // Set while under water and cleared here, so the breath sounds once per surfacing, although
      // the air is topped up on each frame spent up there.
      if (w->breath_due) {
        w->breath_channel = sound("sub_air").value_or(0);
        w->breath_path = w->breath_channel ? platform::audio::playing_path(w->breath_channel) : "";
        w->breath_due = false;
      }
      if (w->refill) refill_pearls();
    }
  }
}

// Clouds and bubbles need no call of their own, as they move only in diver_frame_update, which
// returns early while paused. The owner is told about pausing but not about resuming.
void pause_game(bool paused) {
  World* w = world();
  if (!w) return;
  w->game_paused = paused;
  if (w->timers) w->timers->pause(paused);
  if (w->submarine) w->submarine->pause(paused);
  for (auto& c : w->creatures) c->pause(paused);
  // Only scenery made from a sheet has an animation to halt; plain pictures fail the cast and are
  // skipped.
  for (auto& s : w->scenery)
    if (auto sp = std::dynamic_pointer_cast<display::Sprite>(s.node)) paused ? sp->pause() : sp->play();
  if (paused && w->options.pause_callback) w->options.pause_callback();
}

// Resets the submarine alone; score, shells and creatures carry on as they were, unlike in
// restart_game.
void respawn() {
  World* w = world();
  if (!w || !w->submarine) return;
  w->submarine->reset();
}

// Does nothing without a world, so it can be called twice. Listeners go first so that no event
// reaches a world being taken apart, and the holder is reset last because `w` refers to what it
// owns.
void destroy() {
  auto& holder = the_world();
  if (!holder) return;
  World& w = *holder;
  w.running = false;
  if (w.frame_listener) platform::input::bus().remove(w.frame_listener);
  w.frame_listener = 0;
  if (w.screen_touch_listener) platform::input::remove_global_touch_listener(w.screen_touch_listener);
  w.screen_touch_listener = 0;
  // The touch target may outlive the world: its listener goes with the world, so a new world is not steered twice.
  if (w.options.touch_target && w.target_touch_listener) w.options.touch_target->remove_listener(w.target_touch_listener);
  w.target_touch_listener = 0;
  if (auto em = particles::find_emitter("E_SUB_BUBBLES")) em->stop(), em->clear();
  particles::delete_emitter("E_SUB_BUBBLES");
  particles::delete_type("P_SUB_BUBBLES");
  if (w.submarine) w.submarine->destroy();
  w.submarine = nullptr;
  osd::destroy();
  for (auto& c : w.creatures) c->destroy();
  for (auto& c : w.collectables) c->destroy();
  w.creatures.clear();
  w.sharks.clear();
  w.turtles.clear();
  w.collectables.clear();
  // Needs the timers' owner to cancel the bubble column, so it comes before that owner is
  // destroyed.
  remove_scenery(w);
  if (w.timers) w.timers->destroy();
  if (w.root) w.root->remove_self();
  w.sheets.clear();
  w.sequences.clear();
  w.options = {};
  holder.reset();
}

}  // namespace minigame_diver_module
