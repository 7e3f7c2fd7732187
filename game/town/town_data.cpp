/*
 * Describes the town as a circle of places and does the angle arithmetic for showing it.
 * town_places gives the ordered records and map_layouts the picture parts for many of their ids,
 * both built once on first use. compute_layout walks the records in order, turns their relative
 * offsets into angles, and gathers the no-walk, ambient and darkness sections together with the
 * circle's size. wrap_angle, window_angle and parallax then work with those angles and that size.
 * The order of the records matters, as one inserted place shifts those after it.
 */
#include "game/town/town_data.hpp"

#include <cmath>

#include "platform/display/stage.hpp"

namespace home_zorarerar {

namespace {

// The layer key is written only when a layer is given, and compute_layout depends on that: a
// positive offset moves the running angle on only for a record without a layer. Giving a place a
// layer therefore also pulls every later place back by its offset.
Json place(const char* name, const char* id, float angle_offset, float offset, const char* layer = nullptr) {
  Json p = {{"name", name}, {"id", id}, {"angle_offset", angle_offset}, {"offset", offset}};
  if (layer) p["layer"] = layer;
  return p;
}

// Without a clip the record has no animation key at all, rather than an empty one. A clip is
// stored under "default", beside which some places written out below add a variant such as "boat"
// or "sick".
Json scene_action(const char* scene, const char* sound, const char* clip = nullptr) {
  Json a = {{"scene_name", scene}, {"sound_id", sound}};
  if (clip) a["animation"] = {{"default", clip}};
  return a;
}

// A minigame place: the radio restarts on return and the lock sits above it.
Json game_action(const char* scene, const char* clip, float lock_y = -60) {
  Json a = scene_action(scene, "out_touch", clip);
  a["reset_music"] = true;
  a["lock_x"] = 0;
  a["lock_y"] = lock_y;
  return a;
}

Json build_places() {
  Json t = Json::array();
  // These come first, while the running angle is still 0, and they have a layer, so the numbers
  // are the final angles: 180 to 295. Moved further down the list, the cities would shift by the
  // sum reached there.
  const float city_offsets[] = {180, 205, 230, 245, 270, 295};
  for (int i = 0; i < 6; ++i) {
    Json c = place(("city_" + std::to_string(i + 1)).c_str(), "city", city_offsets[i], -27, "map_back");
    c["speed_factor"] = 0.9;
    t.push_back(c);
  }
  // With an offset of 0 the home stands at angle 0 and leaves the running angle there. The car and
  // the friend sign that follow have layers, so both stand at 8 and the spa still counts from 0,
  // to 22.
  Json home = place("pomsi_home", "pomsi_home", 0, -10);
  home["editable"] = true;
  home["action"] = {{"target", {{"name", "status_button"}, {"scene_name", "home_kitchen"}}},
                    {"no_check", true},
                    {"no_pos", true},
                    {"sound_id", "door_open"}};
  home["ambient"] = {{"day", "amb_cont"}, {"night", "amb_cont_night"}};
  home["darkness"] = {{"value", 1}};
  t.push_back(home);
  // Mended: the lock badge sits on the car's roof (body 50 high, 12 up), not hiding the car.
  Json car = place("pomsi_mobile", "pomsi_mobile", 8, -20, "map_top");
  car["editable"] = true;
  car["action"] = {{"scene_name", "minigame_hill_racing"}, {"reset_music", true},        {"sound_id", "car_start"},
                   {"animation", {{"default", "touch_car"}, {"boat", "touch_boat"}}}, {"lock_x", 0}, {"lock_y", -76}};
  t.push_back(car);
  Json friend_sign = place("friend_sign", "visit_friend_sign", 8, -150, "map_front");
  friend_sign["action"] = {{"target", {{"name", "button_friend"}}},
                           {"check_type", "friend"},
                           {"sound_id", "bell_friend_04"},
                           {"animation", "touch_friend"}};
  t.push_back(friend_sign);
  Json spa = place("spa", "spa", 22, -22);
  spa["action"] = scene_action("spa_reception", "shop_touch", "touch_clothes_store");
  spa["action"]["check_type"] = "friend";
  t.push_back(spa);
  // The screen's origin is read while the list is built, and town_places builds it once, so the
  // flowers keep the offset of that first call even if the screen changes later.
  const float top = platform::display::stage().metrics().screenOriginY;
  Json spa_flowers = place("spa_flowers", "spa_flowers", 1, -125 + top, "map_front");
  spa_flowers["speed_factor"] = 1.1;
  t.push_back(spa_flowers);
  Json hair = place("hairdresser", "hairdresser", 15, -20);
  hair["action"] = scene_action("scene_hairdresser", "shop_touch", "touch_clothes_store");
  hair["action"]["check_type"] = "friend";
  t.push_back(hair);
  t.push_back(place("hairdresser_sign", "hairdresser_sign", 8, -117, "map_front"));
  Json city_hair = place("city_hairdresser", "city_hairdresser", 0, -27, "map_back");
  city_hair["speed_factor"] = 0.9;
  t.push_back(city_hair);
  // A platform stand-in: our sea picture hangs over the road, so this piece by the walkable shore is the far sea.
  Json sea_1_1 = place("sea_1_1", "sea_far", 18, 0);
  sea_1_1["ambient"] = {{"day", "amb_sea"}, {"night", "amb_sea_night"}, {"offset", -8}};
  t.push_back(sea_1_1);
  // The sum is 55 here, so the shore stands at 58 and the no-walk section opens at 58 + 2 = 60.
  // The shore has a layer, so the sea pieces go on counting from 55.
  Json shore_left = place("sea_shore_left", "sea_shore_left", 3, 2, "map_top");
  shore_left["no_walk_start"] = 2;
  t.push_back(shore_left);
  Json hospital = place("hospital", "hospital", 4, 3, "map_top1");
  hospital["action"] = {{"scene_name", "hospital_reception"},
                        {"no_check", true},
                        {"sound_id", "hospital_touch"},
                        {"animation", {{"default", "touch_hospital_healthy"}, {"sick", "touch_hospital_ill"}}}};
  t.push_back(hospital);
  Json city_hosp = place("city_hospital", "city_hospital", 4, -80, "map_back");
  city_hosp["speed_factor"] = 0.9;
  t.push_back(city_hosp);
  // The sixteen records with the id "sea" add 4 degrees apiece and take the sum from 55 to 119.
  // Adding or removing one moves the far shore and every place after it. The rocks and the island
  // have layers and take no room of their own.
  for (const char* n : {"sea_2_1", "sea_1", "sea_2"}) t.push_back(place(n, "sea", 4, 0));
  Json rocks = place("sea_rocks1", "sea_rocks", 10, -15, "map_top");
  rocks["action"] = {{"scene_name", "minigame_stick_hero"}, {"reset_music", true}, {"sound_id", "out_stone"},
                     {"animation", {{"default", "touch_stick_hero"}, {"boat", "touch_stick_hero_boat"}}},
                     {"lock_x", 0}, {"lock_y", -70}};
  t.push_back(rocks);
  for (const char* n : {"sea_3", "sea_4", "sea_5", "sea_6", "sea_7", "sea_8", "sea_9", "sea_11", "sea_12"})
    t.push_back(place(n, "sea", 4, 0));

  // The rest of the circle. The sea goes on to its fifteenth piece, all of it
  // inside the no-walk section, so every sea name a bubble may pick lies on water.
  for (const char* n : {"sea_10", "sea_13"}) t.push_back(place(n, "sea", 4, 0));
  Json island = place("island", "island", 2, -40, "map_top");
  island["action"] = {{"scene_name", "minigame_diver"}, {"reset_music", true}, {"sound_id", "out_touch"},
                      {"animation", {{"default", "touch_boat"}, {"boat", "touch_boat"}}}};
  t.push_back(island);
  for (const char* n : {"sea_14", "sea_15"}) t.push_back(place(n, "sea", 4, 0));
  Json shore_right = place("sea_shore_right", "sea_shore_right", 3, 2, "map_top");
  // The right shore stands at 119 + 3 = 122, so the section that opened at 60 closes at 121.
  // compute_layout closes the latest open section, so this record must come after the left shore.
  shore_right["no_walk_finish"] = -1;
  t.push_back(shore_right);

  Json grill = place("grill", "grill", 10, -12);
  grill["action"] = scene_action("baking_scene_grill", "out_touch");
  // The grill stands at 129 and the offset of -6 starts the town's sound at 123, a little before
  // the place itself. The darkness below begins at the same angle.
  grill["ambient"] = {{"day", "amb_town"}, {"night", "amb_town_night"}, {"offset", -6}};
  grill["darkness"] = {{"value", 0.6}, {"offset", -6}};
  t.push_back(grill);
  t.push_back(place("fireworks", "fireworks_holder", 8, 60));
  Json statue = place("statue", "fountain", 8, -12);
  statue["action"] = {{"sound_id", "out_touch"}, {"reenable", true}};
  t.push_back(statue);
  Json tnt = place("tnt", "tnt", 9, -10);
  tnt["action"] = {{"sound_id", "out_touch"}, {"reenable", true}};
  t.push_back(tnt);
  // The minigame places, in their order round the circle.
  struct GamePlace {
    // A null clip leaves out the animation and a null tag leaves out the tag, so the cow, for one,
    // gets neither key.
    const char *name, *scene, *clip;
    float angle_offset, offset;
    const char* tag;
  };
  const GamePlace games[] = {
      {"launchpad", "minigame_space_shooter", nullptr, 9, -14, nullptr},
      {"lake", "minigame_fish_ninja", "touch_fish", 12, -8, nullptr},
      {"basket", "minigame_basketball", "basketball_trick", 11, -14, "basketball"},
      {"goal", "minigame_football", "football_trick", 9, -14, "football"},
      {"cow", "minigame_milking", nullptr, 12, -14, nullptr},
      {"block_blast", "minigame_block_blast", nullptr, 11, -14, nullptr},
      {"ballsort", "minigame_ballsort", nullptr, 9, -14, nullptr},
      {"circus", "minigame_pop_balloons", nullptr, 11, -18, nullptr},
      {"cheese_tower", "minigame_cheese_builder", nullptr, 10, -16, nullptr},
  };
  // The nine offsets add up to 94, which takes the running angle from 154 at the tnt to 248 at the
  // cheese tower. game_action gives them all the music reset and a lock at -60.
  for (const auto& g : games) {
    Json p = place(g.name, g.name, g.angle_offset, g.offset);
    p["action"] = game_action(g.scene, g.clip);
    if (g.tag) p["tag"] = g.tag;
    t.push_back(p);
  }
  // The rat's do-not-disturb house: knocks open its door, it leads nowhere.
  t.push_back(place("rat_house", "dont_disturb", 9, -16));
  Json bank = place("bank", "bank", 10, -18);
  bank["action"] = scene_action("minigame_2048", "shop_touch", "touch_clothes_store");
  bank["action"]["reset_music"] = true;
  t.push_back(bank);
  Json jazz = place("jazz_club", "jazz_club", 10, -18);
  jazz["action"] = game_action("minigame_memory", "touch_friend");
  t.push_back(jazz);
  Json clothes = place("shop_clothes", "shop_clothes", 10, -18);
  clothes["action"] = scene_action("minigame_choose_menu", "shop_touch", "touch_clothes_store");
  t.push_back(clothes);
  Json challenge = place("daily_challenge", "daily_challenge", 9, -16);
  // The board only opens the challenge's dialog over the town, which must
  // take touches again once the dialog is closed.
  challenge["action"] = {{"target", {{"name", "button_challenge"}}}, {"sound_id", "out_touch"}, {"reenable", true}};
  t.push_back(challenge);
  Json garden = place("pomsi_garden", "garden", 10, -10);
  garden["tag"] = "farming";
  garden["darkness"] = {{"value", 1}, {"offset", -4}};
  garden["ambient"] = {{"day", "amb_forest"}, {"night", "amb_forest_night"}, {"offset", -4}};
  t.push_back(garden);
  // Both orchards share one id, so the name and orchard_id tell them apart; the bushes below do
  // the same with bush_id.
  Json orchard1 = place("pomsi_orchard_1", "orchard", 8, -12);
  orchard1["orchard_id"] = 1;
  t.push_back(orchard1);
  Json orchard2 = place("pomsi_orchard_2", "orchard", 7, -12);
  orchard2["orchard_id"] = 2;
  t.push_back(orchard2);
  Json bush1 = place("pomsi_bush_1", "bush", 6, -12);
  bush1["bush_id"] = 1;
  t.push_back(bush1);
  Json bush2 = place("pomsi_bush_2", "bush", 5, -12);
  bush2["bush_id"] = 2;
  t.push_back(bush2);
  // Of the five trees only the third has an action. Together they take the angle from 332 to 362.
  for (int i = 1; i <= 5; ++i) {
    Json f = place(("forest" + std::to_string(i)).c_str(), "forest", 6, -8);
    if (i == 3) f["action"] = {{"sound_id", "out_touch"}, {"info", "spawn_bird"}, {"reenable", true}};
    t.push_back(f);
  }
  const char* neighbours[] = {"neighbour_22", "neighbour_23", "neighbour_25", "neighbour_26", "neighbour_28",
                              "neighbour_30"};
  for (const char* n : neighbours) {
    Json h = place(n, "neighbour_house", 9, -12);
    h["action"] = {{"target", {{"name", "button_friend"}}}, {"check_type", "friend"}, {"sound_id", "door_open"}};
    t.push_back(h);
  }
  // The sum is 416 after the last neighbour, so the lamp stands at 419. Its layer keeps the sum at
  // 416, which the decorations below count back from.
  Json street = place("street_light_1", "street_light", 3, -10, "map_top");
  t.push_back(street);
  const char* decor[] = {"decor_01", "decor_04", "decor_05", "decor_06", "decor_11", "decor_12",
                         "decor_13", "decor_14", "decor_21", "decor_27"};
  float at = 0;
  // The decorations run backwards in steps of 3 degrees, from 413 for the first to 386 for the
  // tenth, and so stand among the neighbours' houses. A negative offset with a layer leaves the
  // running angle alone.
  for (const char* n : decor) {
    at += 1;
    t.push_back(place(n, n, -static_cast<float>(at) * 3, -6, "map_top"));
  }
  for (const char* n : {"back_decor_02", "back_decor_05", "back_decor_06"})
    t.push_back(place(n, n, -12, -30, "map_back1"));
  // The offset of -60 puts the volcano at 356, far behind the point the list has reached.
  Json volcano = place("volcano", "volcano", -60, -40, "map_back");
  volcano["speed_factor"] = 0.9;
  t.push_back(volcano);
  // The last record to move the sum, from 416 to 424. That makes the circle 433 degrees round and
  // leaves 9 between the plant and the home at 0.
  Json plant = place("pomsi_plant", "pot_plant", 8, -12);
  plant["editable"] = true;
  t.push_back(plant);
  return t;
}

}  // namespace

float core_x() { return platform::display::stage().metrics().contentWidth / 2; }
// Mended: the walking limits 70 points inside the screen's edges follow the screen as it is now, where
// `char_min_x` and `char_max_x` keep the screen of the start.
float spin_left_x() {
  // The larger of the two left limits wins, so the range is held both by the screen's edge and by
  // 215 points from the centre. With a content width of 320 and an origin of 0 the limit is 70, as
  // 160 - 215 lies further out; with an origin of -200 it is -55.
  const auto& m = platform::display::stage().metrics();
  return std::max(m.screenOriginX + 70, core_x() - 215);
}
float spin_right_x() {
  const auto& m = platform::display::stage().metrics();
  // The mirror of the left limit, taking the smaller value. For a width of 320 starting at 0 it
  // gives 250 rather than 375.
  return std::min(m.screenOriginX + m.actualContentWidth - 70, core_x() + 215);
}

// The reference stays valid for the whole run and every caller shares the one list. The angles are
// not in it yet; compute_layout adds them to copies.
const Json& town_places() {
  static const Json t = build_places();
  return t;
}

// Keys are the places' ids, not their names, and a value is a list of parts, which may be empty as
// for "fireworks_holder". Some ids in the town's list, such as "garden", have no entry, so look a
// key up with find or contains: on a const Json, [] with an absent key is undefined behaviour. A
// slip in the text below makes the parse throw on the first call.
const Json& map_layouts() {
  static const Json l = [] {
    // A platform stand-in: the house's windows, door and number sit where our wall pictures have their openings
    Json j = Json::parse(R"({
    "pomsi_mobile": [
      {"name": "body", "def": "car_body_def", "def_id": 1, "anchor_y": 1, "y": -12, "touchable": true, "mirror": true},
      {"name": "wheel_f", "def": "car_wheels_def", "def_id": 1, "x": 28, "y": -12},
      {"name": "wheel_b", "def": "car_wheels_def", "def_id": 1, "x": -28, "y": -12},
      {"name": "shadow", "image": "images/zorarerar/objects/car_shadow.png", "width": 105, "height": 39,
       "anchor_y": 0, "y": -2, "mirror": true, "layer": "back"}],
    "pomsi_home": [
      {"name": "shadow", "def": "house_shadows_def", "def_id": 1, "anchor_y": 0, "y": -2, "layer": "back"},
      {"name": "path", "def": "house_paths_def", "def_id": 1, "anchor_y": 0, "x": -87, "y": -1, "layer": "back"},
      {"name": "side", "def": "house_walls_def", "def_id": 2, "tint_def": "house_colors_side_def", "tint_id": 1,
       "anchor_y": 1, "touchable": true, "group": "back1"},
      {"name": "front", "def": "house_walls_def", "def_id": 1, "tint_def": "house_colors_front_def", "tint_id": 1,
       "anchor_y": 1, "touchable": true, "group": "back2"},
      {"name": "w_shadow", "def": "house_walls_def", "def_id": 3, "anchor_y": 1, "group": "middle"},
      {"name": "bottom", "def": "house_bottoms_def", "def_id": 1, "anchor_y": 1, "group": "middle"},
      {"name": "roof", "def": "house_roofs_def", "def_id": 1, "y": -80, "touchable": true},
      {"name": "window_r", "def": "house_windows_def", "def_id": 1, "x": 22, "y": -50, "scale": 0.8},
      {"name": "window_l", "def": "house_windows_def", "def_id": 1, "x": -58, "y": -50, "scale": 0.8, "rotation": -10},
      {"name": "door", "def": "house_doors_def", "def_id": 1, "x": -18, "y": -18, "anchor_y": 1},
      {"name": "number", "def": "house_numbers_def", "def_id": 1, "x": 22, "y": -27, "scale": 0.8}],
    "pot_plant": [
      {"name": "pot", "def": "decor_pots_def", "def_id": 1, "anchor_y": 1, "layer": "back"},
      {"name": "plant", "def": "decor_plants_def", "def_id": 1, "anchor_y": 1, "y": -12, "touchable": true}],
    "city": [
      {"name": "city", "image": "images/zorarerar/city/city_city.png", "sprite_data": "images.zorarerar.city.city_city",
       "anchor_y": 1, "no_autoplay": true}],
    "street_light": [
      {"name": "post", "image": "images/zorarerar/objects/street_light.png", "width": 14, "height": 80, "anchor_y": 1},
      {"name": "lamp", "image": "images/zorarerar/objects/street_light_on.png", "width": 40, "height": 40, "y": -78,
       "layer": "lamp_on", "alpha": 1}],
    "neighbour_house": [
      {"name": "house", "image": "images/zorarerar/objects/neighbour_house.png", "width": 90, "height": 100,
       "anchor_y": 1, "touchable": true},
      {"name": "windows", "image": "images/zorarerar/objects/neighbour_house_night.png", "width": 60, "height": 40,
       "y": -55, "layer": "night"}],
    "jazz_club": [
      {"name": "club", "image": "images/zorarerar/objects/jazz_club/jazz_club.png", "width": 120, "height": 110,
       "anchor_y": 1, "touchable": true},
      {"name": "jazz", "image": "images/zorarerar/objects/jazz_club/jazz_w_jazz.png",
       "sprite_data": "images.zorarerar.objects.jazz_club.jazz_w_jazz", "y": -60, "scale": 0.5, "layer": "front"}],
    "cheese_tower": [
      {"name": "tower", "image": "images/zorarerar/objects/cheese_tower/cheese_tower.png", "width": 70, "height": 120,
       "anchor_y": 1, "touchable": true},
      {"name": "mouse_1", "image": "images/zorarerar/objects/cheese_tower/mice_mice.png",
       "sprite_data": "images.zorarerar.objects.cheese_tower.mice_mice", "sequence": "m1", "x": -20, "y": -30,
       "layer": "front"},
      {"name": "mouse_2", "image": "images/zorarerar/objects/cheese_tower/mice_mice.png",
       "sprite_data": "images.zorarerar.objects.cheese_tower.mice_mice", "sequence": "m2", "x": 15, "y": -70,
       "layer": "front"},
      {"name": "mouse_3", "image": "images/zorarerar/objects/cheese_tower/mice_mice.png",
       "sprite_data": "images.zorarerar.objects.cheese_tower.mice_mice", "sequence": "m3", "x": -5, "y": -100,
       "layer": "front"}],
    "shop_clothes": [
      {"name": "shop", "image": "images/zorarerar/shops/shop_clothes.png", "width": 110, "height": 100, "anchor_y": 1,
       "touchable": true},
      {"name": "sign", "image": "images/zorarerar/shops/clothes_1.png", "sprite_data": "images.zorarerar.shops.clothes_1",
       "y": -108, "scale": 0.8, "layer": "front"}],
    "hairdresser": [
      {"name": "building", "image": "images/zorarerar/objects/hairdresser/hairdresser.png", "width": 140,
       "height": 140, "anchor_y": 1, "touchable": true},
      {"name": "spray", "image": "images/zorarerar/objects/hairdresser/spray.png", "width": 50, "height": 130,
       "anchor_y": 1, "x": -42, "layer": "spray", "touchable": true},
      {"name": "sign", "image": "images/zorarerar/objects/hairdresser/sign.png", "width": 32, "height": 32,
       "x": 19, "y": -110, "layer": "front", "touchable": true}],
    "hairdresser_sign": [
      {"name": "sign", "image": "images/zorarerar/objects/hairdresser_sign/sign.png", "width": 60, "height": 60,
       "anchor_y": 1},
      {"name": "arrow_lght_1", "image": "images/zorarerar/objects/hairdresser_sign/arrow_lght_1.png", "width": 16,
       "height": 22, "x": 3, "y": -41},
      {"name": "arrow_lght_2", "image": "images/zorarerar/objects/hairdresser_sign/arrow_lght_2.png", "width": 16,
       "height": 22, "x": 16, "y": -41, "visible": false}],
    "air_hockey_table": [
      {"name": "table", "image": "images/zorarerar/objects/air_hockey_table/table.png", "width": 100, "height": 60,
       "anchor_y": 1},
      {"name": "glow", "image": "images/zorarerar/objects/air_hockey_table/glow.png", "width": 108, "height": 44,
       "y": -36, "alpha": 0}],
    "basket": [
      {"image": "images/zorarerar/objects/basket.png", "width": 100, "height": 100, "anchor_y": 1, "touchable": true},
      {"name": "ball", "image": "images/zorarerar/objects/basket_ball.png", "width": 24, "height": 24, "x": 23,
       "y": -17, "touchable": true}],
    "goal": [
      {"image": "images/zorarerar/objects/goal.png", "width": 100, "height": 100, "anchor_y": 1, "touchable": true},
      {"name": "ball", "image": "images/zorarerar/objects/goal_ball.png", "width": 26, "height": 26, "x": 17,
       "y": -17, "touchable": true}],
    "fireworks_holder": [],
    "tnt": [
      {"name": "tnt_off", "image": "images/zorarerar/objects/tnt.png", "width": 60, "height": 60, "anchor_y": 1,
       "touchable": true},
      {"name": "tnt_on", "image": "images/zorarerar/objects/tnt.png", "width": 60, "height": 60, "anchor_y": 1,
       "blend": "add", "visible": false, "touchable": true}],
    "flower_1": [{"name": "flower", "image": "images/zorarerar/objects/flower_1.png", "width": 18, "height": 30, "anchor_y": 1}],
    "flower_2": [{"name": "flower", "image": "images/zorarerar/objects/flower_2.png", "width": 18, "height": 30, "anchor_y": 1}],
    "flower_3": [{"name": "flower", "image": "images/zorarerar/objects/flower_3.png", "width": 18, "height": 30, "anchor_y": 1}],
    "grill": [
      {"name": "grill", "image": "images/zorarerar/objects/grill/grill.png", "width": 90, "height": 99, "anchor_y": 1,
       "touchable": true},
      {"name": "table", "image": "images/zorarerar/objects/grill/table.png", "width": 95, "height": 69, "anchor_y": 1,
       "x": 64, "y": 6},
      {"name": "food", "image": "images/zorarerar/objects/grill/meal_finished.png", "width": 46, "height": 26,
       "x": 64, "y": -48}]
  })");
    // The places shown as one picture of the place, sized to the room they
    // have on the circle (about two thirds of the arc to their neighbours,
    // as the authored buildings above take theirs).
    struct Single {
      const char* id;
      float width, height;
    };
    const Single singles[] = {
        {"spa", 140, 140},           {"hospital", 110, 110},
        {"city_hairdresser", 100, 100}, {"city_hospital", 100, 100}, {"launchpad", 100, 100},
        {"lake", 120, 120},          {"ballsort", 100, 100},      {"circus", 110, 110},       {"bank", 110, 110},
        {"daily_challenge", 100, 100}, {"forest", 70, 70},       {"sea_far", 72, 60},
        {"sea_rocks", 90, 90},       {"back_decor_02", 90, 90},  {"back_decor_05", 90, 90},
        {"back_decor_06", 90, 90},
    };
    // The sea and its shores stand 60 above the circle's edge and hang 140
    // below it, over the ground's road: the boat floats on water, not on sand.
    // A shore's land reaches 4 degrees into the sea's side, past the last
    // spot the pet stands on and under the hospital by the water.
    for (const char* id : {"sea", "sea_shore_left", "sea_shore_right"})
      j[id] = Json::array({{{"image", "images/zorarerar/objects/" + std::string(id) + ".png"},
                            {"width", std::string(id) == "sea" ? 72 : 240},
                            {"height", 200},
                            {"anchor_y", 0.3}}});
    // The nested braces give a list holding one object, because the Json library reads a list of
    // pairs that start with text as an object. The value thus has the same shape as the entries
    // parsed above. With anchor_y at 1 the picture stands on its lower edge.
    for (const Single& p : singles)
      j[p.id] = Json::array({{{"image", "images/zorarerar/objects/" + std::string(p.id) + ".png"},
                              {"width", p.width},
                              {"height", p.height},
                              {"anchor_y", 1},
                              {"touchable", true}}});
    return j;
  }();
  return l;
}

// A sum of 424 gives 433, the extra 9 being the room between the last place and the first. At 360
// or below the circle stays a full 360 and the unused degrees form the gap.
float world_size_for(float sum) { return sum > 360 ? sum + 9 : 360; }

// One pass with a running angle s. Bad input does not stop it: a table that is not a list gives an
// error and an empty layout, and a record without a text name and id is reported and skipped while
// the rest go on. The source list is left unchanged, since each record is copied before its angle
// is added.
Layout compute_layout(const Json& places) {
  Layout out;
  float s = 0;
  if (!places.is_array()) {
    out.errors.push_back("town: the place table is not a list");
    return out;
  }
  for (const Json& src : places) {
    if (!src.is_object() || !src.contains("name") || !src["name"].is_string() || !src.contains("id") ||
        !src["id"].is_string()) {
      out.errors.push_back("town: a place record without a text name and id is left out: " + src.dump());
      continue;
    }
    Json r = src;
    // An offset that is absent or not a number counts as 0, so the place lands on the running
    // angle and does not move it.
    const float ao = r.value("angle_offset", Json(0)).is_number() ? r.value("angle_offset", 0.f) : 0.f;
    const float angle = s + ao;
    r["angle"] = angle;
    // The angle was taken before this step from the same sum, so a place without a layer stands
    // exactly where the sum moves to. After 22, an offset of 15 gives 37 for both; the
    // hairdresser's sign with its layer then stands at 45 while the sum stays 37.
    if (ao > 0 && !r.contains("layer")) s += ao;
    // The huge finish keeps the section open to the end of the circle until a later record closes
    // it. A finish with no section before it is ignored.
    if (r.contains("no_walk_start") && r["no_walk_start"].is_number())
      out.no_walk.push_back({angle + r["no_walk_start"].get<float>(), 1e9f});
    if (r.contains("no_walk_finish") && r["no_walk_finish"].is_number() && !out.no_walk.empty())
      out.no_walk.back().finish = angle + r["no_walk_finish"].get<float>();
    // Sections are stored in list order with a start angle and no end. For the built-in town they
    // start at 0, 47, 123 and 302. They are not sorted, so a record placed out of order would put
    // its start out of order too.
    if (r.contains("ambient") && r["ambient"].is_object())
      out.ambient.push_back({angle + r["ambient"].value("offset", 0.f), r["ambient"]});
    if (r.contains("darkness") && r["darkness"].is_object())
      out.darkness.push_back({angle + r["darkness"].value("offset", 0.f), r["darkness"].value("value", Json(0))});
    // The record is moved away here, so anything that reads r has to come before this line.
    out.world_map.push_back(std::move(r));
  }
  out.world_size = world_size_for(s);
  return out;
}

float wrap_angle(float value, float size) {
  // A size of 0 would make fmod return NaN, so the value is handed back unchanged.
  if (size <= 0) return value;
  float r = std::fmod(value, size);
  // fmod keeps the sign of the value, so -10 on a circle of 433 stays -10 and becomes 423 here.
  // For a tiny negative value the sum can round to the size itself, and the next step brings that
  // back to 0, keeping the result below the size.
  if (r < 0) r += size;
  if (r >= size) r -= size;
  return r;
}

std::optional<float> window_angle(float world_zero, float angle, float world_size, bool* across) {
  // The place is tried as it stands and one full turn back. On a circle of 433 with world_zero 5,
  // a place at 424 gives 429 and 5 - 9 = -4; the second is the one near the view, and across then
  // tells the caller that the seam was passed. As one turn forward is not tried, world_zero has to
  // be a signed turn of about half a circle at most either way.
  const float p1 = world_zero + angle;
  const float p2 = world_zero - (world_size - angle);
  if (across) *across = false;
  if (p1 > -view_angle && p1 < view_angle) return p1;
  if (p2 > -view_angle && p2 < view_angle) {
    if (across) *across = true;
    return p2;
  }
  return std::nullopt;
}

float parallax(float a, float f, bool across, float angle, float world_size, float world_zero) {
  // The two signs together decide whether the place lags or leads. With f 0.9, a 10, size 433 and
  // angle 50, not across, they are 1 and -1, giving 10 - 1 = 9, so a far place moves less than the
  // ground. At angle 400, seen across the seam, they are -1 and 1 and give 9 again. With f 1.1 the
  // first case gives 11, and f 1 returns a unchanged.
  const float s1 = across ? -1.f : 1.f;
  float s2;
  if (angle >= 0 && angle < world_size / 4)
    s2 = -1;
  else if (angle > 3 * world_size / 4)
    s2 = 1;
  else
    s2 = world_zero > 0 ? 1.f : -1.f;
  return a + a * (1 - f) * s1 * s2;
}

// Halves a per-frame step at 60 frames a second, so the movement per second equals that of whole
// steps at 30.
float speed_scale() { return frame_rate == 60 ? 0.5f : 1.f; }

namespace {
// Shared by the two functions below as the time of the previous frame. It starts at 0, so without
// a reset the first factor would cover all the time since the clock's zero.
double g_last_frame_ms = 0;
}
void reset_frame_factor(double start_ms) { g_last_frame_ms = start_ms; }
// Gives the time since the last call in units of one ideal frame: at a frame rate of 60, 33.3 ms
// gives about 2. Each call moves the mark, so a second call within the same frame returns nearly
// 0; work it out once a frame and pass the result on.
float frame_factor(double now_ms) {
  const double dt = now_ms - g_last_frame_ms;
  g_last_frame_ms = now_ms;
  return static_cast<float>(dt / (1000.0 / frame_rate));
}

}  // namespace home_zorarerar
