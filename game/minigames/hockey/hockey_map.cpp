/*
 * Builds the air hockey rink and makes it react to contacts. The screen's margins give a set of
 * lines, a layout chosen by difficulty gives the outline of one quarter, and that outline is
 * mirrored into four corners and turned into wall segments. Each segment is a pair of objects, a
 * wall with glow, core and collider and a separate top line, which flash and shrink together when
 * the puck or a striker hits them. Invisible sensors behind the goals report to the shared match
 * state, whose difficulty and colours must be set before the map is created.
 */
#include "game/minigames/hockey/hockey_map.hpp"

#include <cmath>

#include "game/display/utils_screen.hpp"
#include "game/minigames/arcade/arcade_parts.hpp"
#include "game/minigames/minigame_lib_ui.hpp"
#include "game/minigames/ui_parts.hpp"
#include "platform/display/stage.hpp"
#include "platform/log/log.hpp"

namespace minigame_air_hockey {

namespace display = platform::display;
namespace physics = platform::physics;

namespace {

platform::anim::TransitionParams to(double ms, std::vector<std::pair<std::string, double>> props, const char* easing) {
  platform::anim::TransitionParams p;
  p.time = ms;
  p.props = std::move(props);
  p.easing = std::string(easing);
  return p;
}

NodePtr image(display::Node* parent, const std::string& file, float w, float h, const std::string& name) {
  auto img = display::new_image(parent, std::string(kFolder) + file, w, h);
  img->name = name;
  return img;
}

void paint(const NodePtr& node, const Colour& c) { node->tint = {c.r, c.g, c.b, 1}; }

// A group of 0 leaves the ordinary collision rules in force; a shared negative group makes two
// fixtures pass through each other.
physics::FixtureDef fixture(physics::Shape shape, float friction, bool sensor = false, std::int16_t group = 0) {
  physics::FixtureDef f;
  f.shape = std::move(shape);
  f.density = 1;
  f.bounce = 0;
  f.friction = friction;
  f.isSensor = sensor;
  f.filter.groupIndex = group;
  return f;
}

// Returns null when the world gives no body, so callers test the result before adding a listener;
// the rink is then still drawn, but that piece does not collide.
physics::BodyPtr static_body(const NodePtr& node, physics::FixtureDef f) {
  physics::BodyDef def;
  def.type = physics::BodyType::Static;
  def.fixtures = {std::move(f)};
  auto body = physics::world().add_body(node, def);
  if (!body) platform::log::debug("MINIGAME-AIR-HOCKEY", "no body for " + node->name + " (is the world started?)");
  return body;
}

}  // namespace

// Each outline covers one quarter in fractions: the first number runs from the long side towards
// the goal, the second from the goal end towards the centre. Layout 1, (1, 0) to (0, 0) to (0, 1),
// goes from the goal mouth along the end to the corner and then along the side. The order matters,
// because create_lines joins neighbouring points.
const std::vector<Layout>& hockey_layouts_def() {
  static const std::vector<Layout> layouts = {
      {1, {{1, 0}, {0, 0}, {0, 1}}, true, {{0, -0.3f}, {0, 0.3f}}},
      {2, {{1, 0}, {0.2f, 0}, {0, 0.1f}, {0, 0.3f}, {0.3f, 0.5f}, {0.3f, 1}}, false, {{0, -0.3f}, {0, 0.3f}}},
      {3, {{1, 0}, {1, 0.1f}, {0, 0.1f}, {0, 1}}, true, {{0.05f, -0.3f}, {0.05f, 0.3f}}},
      {4, {{1, 0}, {0, 0.4f}, {0, 1}}, true, {{0.05f, -0.3f}, {0.05f, 0.3f}}},
      {5, {{1, 0}, {0.2f, 0.2f}, {0, 0.5f}, {0, 1}}, true, {{0.05f, -0.3f}, {0.05f, 0.3f}}},
      {6, {{1, 0}, {0.2f, 0.35f}, {0.5f, 0.5f}, {0, 1}}, true,
       {{0.02f, -0.2f}, {0.02f, 0.2f}, {0.2f, 0.2f}, {0.2f, -0.2f}}},
      {7, {{1, 0}, {0, 0}, {0, 0.7f}, {0.6f, 1}}, false, {{0, -0.3f}, {0, 0.3f}}},
      {8, {{1, 0}, {1, 0.05f}, {0, 0.1f}, {0, 0.7f}, {0.4f, 0.85f}, {0.4f, 1}}, false,
       {{0.05f, -0.3f}, {0.05f, 0.3f}}},
      {9, {{1, 0}, {1, 0.1f}, {0.4f, 0.1f}, {0.4f, 0.6f}, {0, 0.6f}, {0, 1}}, true,
       {{0.1f, -0.2f}, {0.1f, 0.2f}, {0.2f, 0.2f}, {0.2f, -0.2f}}},
      {10, {{1, 0}, {0, 0}, {0, 0.6f}, {0.4f, 0.65f}, {0.4f, 1}}, false, {{0, -0.3f}, {0, 0.3f}}},
  };
  return layouts;
}

// Numbers start at 1 and anything outside 1 to 10 falls back to the first layout. The bound is
// written out here, so it has to follow any change in the table's size.
const Layout& hockey_layout(int number) {
  const auto& all = hockey_layouts_def();
  return all[number >= 1 && number <= 10 ? number - 1 : 0];
}

// The entries are layout numbers for hockey_layout, not indexes. A difficulty outside 1 to 3 gets
// the middle list.
const std::vector<int>& layouts_for_difficulty(int difficulty) {
  static const std::vector<int> lists[3] = {{1, 2, 4}, {8, 3, 10, 1}, {6, 7, 9, 5, 1}};
  return lists[difficulty >= 1 && difficulty <= 3 ? difficulty - 1 : 1];
}

RinkLines rink_lines() {
  const auto& m = display::stage().metrics();
  const arcade_parts::Screen s = arcade_parts::screen();
  RinkLines l{s.left, s.right, s.top, s.bottom, s.width, s.height, s.cx, s.cy, 0, 0, 0, 0};
  // The safe area's edges in content coordinates: a letterbox bar or a notch
  // widens the margin.
  l.mx = 6 + std::fabs(m.screenOriginX + m.safe.left) / 2;
  l.my = 6 + std::fabs(m.screenOriginY + m.safe.top) / 2;
  // These are the spans that a fraction of 1 stands for, so both margins must be known first. The
  // side lines stop 10 short of the centre. The end lines stop 69.5 from the middle height, which
  // leaves a goal mouth of 139: with H 320 and my 6, gy is 84.5 and the line ends at 90.5, against
  // a centre of 160.
  l.gx = l.W / 2 - l.mx - 10;
  l.gy = l.H / 2 - 59.5f - l.my - 10;
  return l;
}

// The quarter names belong to a rink seen turned on its side: top means the left end and down the
// right end, while left means the upper half. So top_right is the lower left corner of the screen.
// A name that matches none of the tests lands in the lower right.
Vec2 mirror_point(const RinkLines& l, float a, float b, const std::string& quarter) {
  const bool left_end = quarter == "top_left" || quarter == "top_right";
  const bool upper = quarter == "top_left" || quarter == "down_left";
  const float x = left_end ? l.left + l.mx + b * l.gx : l.right - l.mx - b * l.gx;
  const float y = upper ? l.top + l.my + a * l.gy : l.bottom - l.my - a * l.gy;
  return {x, y};
}

// Gives the rotation for an object whose length runs along its own y axis. With q straight below p
// it is 0, and with q to the right it is -90, so the object's negative y end lies at p and its
// positive end at q.
float get_angle_between_points(Vec2 p, Vec2 q) {
  return static_cast<float>(-std::atan2(q.x - p.x, q.y - p.y) * 180.0 / M_PI);
}

// One state for the whole program, created on first use. The map reads its difficulty and colours,
// writes back the layout and score offset, and calls its on_goal.
MatchState& match() {
  static MatchState state;
  return state;
}

// Brightens the image to the peak in 100 ms, fades it in 200 ms and then removes the effect. Owner
// and image are held weakly, as either may be gone before a step ends; the chain then simply
// stops.
void flash(lib_object::DisplayObject& owner, const std::string& name, const NodePtr& img, double peak) {
  if (!img) return;
  img->set_effect("filter.exposure");
  img->set_effect_input("exposure", {0, 0, 0, 0});
  std::weak_ptr<display::Node> wo = owner.shared_from_this();
  std::weak_ptr<display::Node> wi = img;
  auto up = to(100, {{"effect.exposure", peak}}, "outSine");
  up.on_complete = [wo, wi, name](const auto&) {
    auto o = std::static_pointer_cast<lib_object::DisplayObject>(wo.lock());
    auto i = wi.lock();
    if (!o || !i) return;
    auto down = to(200, {{"effect.exposure", 0}}, "inSine");
    down.on_complete = [wi](const auto&) {
      if (auto i2 = wi.lock()) i2->set_effect("");
    };
    o->add_transition(name, i, down);
  };
  owner.add_transition(name, img, up);
}

// The way back ends at a scale of exactly 1, so this suits nodes whose resting scale is 1.
void squash(lib_object::DisplayObject& owner, const std::string& name, const NodePtr& node) {
  if (!node) return;
  std::weak_ptr<display::Node> wo = owner.shared_from_this();
  std::weak_ptr<display::Node> wn = node;
  auto in = to(30, {{"xScale", 0.9}, {"yScale", 0.9}}, "outSine");
  in.on_complete = [wo, wn, name](const auto&) {
    auto o = std::static_pointer_cast<lib_object::DisplayObject>(wo.lock());
    if (auto n = wn.lock(); o && n) o->add_transition(name, n, to(30, {{"xScale", 1}, {"yScale", 1}}, "inSine"));
  };
  owner.add_transition(name, node, in);
}

// --- Walls ------------------------------------------------------------------------------------

void HockeyWall::expose(const std::string& item, lib_object::DisplayObject* object) {
  // Without an object the wall's own items are searched; on_contact passes the top line to reach
  // its parts. The transition name includes the item, so the parts of one object flash
  // independently.
  lib_object::DisplayObject& o = object ? *object : *this;
  if (!o.items) return;
  auto it = o.items->find(item);
  if (it == o.items->end() || !it->second) return;
  flash(o, "_exposure" + item, it->second, 1.5);
}

// Takes a point on screen and adds a round cap there to close the joint between two segments. The
// cap goes into the wall's parent, so the wall must already be inserted, and the squash of the
// wall does not scale it. Its contacts are passed to the same on_contact as the wall's.
NodePtr HockeyWall::create_edge_collider(float x, float y) {
  auto* parent = this->parent();
  if (!parent) return nullptr;
  auto cap = lib_object::new_object();
  cap->name = "wall";
  cap->fields["player_name"] = owner;
  const Vec2 p = parent->content_to_local(x, y);
  cap->x = p.x;
  cap->y = p.y;
  parent->insert(cap);
  auto body = static_body(cap, fixture(physics::Shape::circle(5), 2));
  if (body) {
    std::weak_ptr<HockeyWall> w = std::static_pointer_cast<HockeyWall>(shared_from_this());
    body->add_collision_listener([w](const physics::Collision& c) {
      if (auto self = w.lock()) self->on_contact(c);
    });
  }
  return cap;
}

// Needs length, first, last and owner to be set beforehand. The wall is built along its own y axis
// around (0, 0); placing and turning it, and inserting line_on_top, are left to the caller.
void HockeyWall::create(const Colour& colour) {
  const float L = length;
  auto back = add_layer("back");
  auto middle = add_layer("middle");
  auto glow = image(back.get(), "hockey_line_back_square.png", kGlowWidth, L - kEndLength, "middle_line_back");
  paint(glow, colour);
  (*items)["middle_line_back"] = glow;
  // The glow ends are anchored at their inner edge, 4.5 inside the segment's end, and grow
  // outwards, the far one by being turned half round. That lets the free ends of the outline be 30
  // or 15 percent longer without leaving a gap in the middle.
  for (int side : {-1, 1}) {
    const bool start = side < 0;
    const float len = start ? (first ? kGlowEndLength * 1.3f : kGlowEndLength)
                            : (last ? kGlowEndLength * 1.15f : kGlowEndLength);
    const std::string key = start ? "left_back_edge" : "right_back_edge";
    auto edge = image(back.get(), "hockey_line_back_edge_square.png", kGlowWidth, len, key);
    edge->anchorY = 1;
    edge->y = side * (L / 2 - 4.5f);
    if (!start) edge->rotation = -180;
    paint(edge, colour);
    // Inner joints: the glow of the next segment's end overlaps, so this end
    // is masked off.
    if (start ? !first : !last) {
      utils::ThumbMaskOptions mo;
      mo.scale_x = 1;
      mo.scale_y = 1.2;
      utils::set_thumb_mask(edge, std::string(kFolder) + "hockey_line_front_edge_mask", mo);
    }
    (*items)[key] = edge;
  }
  // The core is shorter than the wall by one end length because each end piece is centred on the
  // segment's end and covers half of its length inwards. The pieces therefore meet without
  // overlapping.
  auto core = image(middle.get(), "hockey_line_middle.png", kCoreWidth, L - kEndLength, "middle_line");
  paint(core, colour);
  (*items)["middle_line"] = core;
  for (int side : {-1, 1}) {
    const std::string key = side < 0 ? "left_middle_edge" : "right_middle_edge";
    auto edge = image(middle.get(), "hockey_line_middle_edge.png", kCoreWidth, kEndLength, key);
    edge->y = side * L / 2;
    if (side > 0) edge->rotation = -180;
    paint(edge, colour);
    (*items)[key] = edge;
  }
  name = "wall";
  fields["player_name"] = owner;
  auto body = static_body(shared_from_this(), fixture(physics::Shape::box(kWallThickness, L), 2));
  std::weak_ptr<HockeyWall> w = std::static_pointer_cast<HockeyWall>(shared_from_this());
  if (body)
    body->add_collision_listener([w](const physics::Collision& c) {
      if (auto self = w.lock()) self->on_contact(c);
    });

  // The top line, drawn over every wall's glow.
  auto top = lib_object::new_object();
  // This is a separate object because it goes into another layer of the map than the wall, so it
  // has to be given the same position and rotation.
  top->name = "line_on_top";
  top->add_layer("back");
  top->add_layer("middle");
  auto front = top->add_layer("front");
  auto line = image(front.get(), "hockey_line_front.png", kCoreWidth, L - kEndLength, "middle_line_front");
  (*top->items)["middle_line_front"] = line;
  for (int side : {-1, 1}) {
    const std::string key = side < 0 ? "left_front_edge" : "right_front_edge";
    auto edge = image(front.get(), "hockey_line_front_edge.png", kCoreWidth, kEndLength, key);
    edge->anchorY = 1;
    edge->y = side * (L / 2 - 4.5f);
    if (side > 0) edge->rotation = -180;
    (*top->items)[key] = edge;
  }
  line_on_top = top;

  // The caps wait until the caller has placed and turned the wall.
  add_timer("edge_collider1", 1, [w](platform::anim::TimerEvent&) {
    auto self = w.lock();
    if (!self) return;
    const Vec2 p = self->local_to_content(0, -self->length / 2);
    if (auto cap = self->create_edge_collider(p.x, p.y)) (*self->items)["edge_collider1"] = cap;
  });
  // Each segment caps its own start, and the last one caps its end as well, so a joint gets one
  // cap rather than two. An outline of three points makes two walls and three caps.
  if (last)
    add_timer("edge_collider2", 1, [w](platform::anim::TimerEvent&) {
      auto self = w.lock();
      if (!self) return;
      const Vec2 p = self->local_to_content(0, self->length / 2);
      if (auto cap = self->create_edge_collider(p.x, p.y)) (*self->items)["edge_collider2"] = cap;
    });
}

// Reached from the wall's body and from its caps, so a hit on a corner lights the segment that
// made the cap. Other objects are filtered out by name, and the sound is for strikers alone.
void HockeyWall::on_contact(const physics::Collision& c) {
  auto other = c.object2.lock();
  if (!other || (other->name != "ball" && other->name != "player")) return;
  if (other->name == "player") play_sound("cat_touch_wall");
  for (const char* item : {"middle_line_back", "left_back_edge", "right_back_edge"}) expose(item);
  if (line_on_top)
    for (const char* item : {"middle_line_front", "left_front_edge", "right_front_edge"}) expose(item, line_on_top.get());
  squash(*this, "scale_line", shared_from_this());
  if (line_on_top) squash(*line_on_top, "line_on_top_scale", line_on_top);
}

// The top line comes first in the pair and the wall second. The wall must be owned by a shared
// pointer before create runs, because create calls shared_from_this().
std::pair<std::shared_ptr<lib_object::DisplayObject>, WallPtr> new_hockey_wall(float length, const Colour& colour,
                                                                               bool first, bool last,
                                                                               const std::string& owner) {
  auto wall = std::make_shared<HockeyWall>();
  wall->length = length;
  wall->first = first;
  wall->last = last;
  wall->owner = owner;
  wall->create(colour);
  return {wall->line_on_top, wall};
}

// --- The rink ---------------------------------------------------------------------------------

void HockeyMap::glow_decorations(const std::string& n) {
  // Any value other than "1" selects the right end's decoration.
  auto it = items->find(n == "1" ? "hockey_field_edge1" : "hockey_field_edge2");
  if (it == items->end()) return;
  flash(*this, "_exposure", it->second, 4);
}

void HockeyMap::create_decorations() {
  auto back = (*layers)["back"];
  const RinkLines& l = lines;
  auto e1 = image(back.get(), "hockey_field_edge.png", 119, 62, "hockey_field_edge1");
  // The image is 62 deep once turned, so an offset of 31 puts its outer edge on the margin line.
  e1->x = l.left + l.mx + 31;
  e1->y = l.cy;
  e1->rotation = -90;
  (*items)["hockey_field_edge1"] = e1;
  auto e2 = image(back.get(), "hockey_field_edge.png", 119, 62, "hockey_field_edge2");
  e2->x = l.right - l.mx - 31;
  e2->y = l.cy;
  e2->rotation = 90;
  (*items)["hockey_field_edge2"] = e2;
  auto mid = image(back.get(), "hockey_middle.png", 360, 119, "hockey_middle");
  mid->x = l.cx;
  mid->y = l.cy;
  mid->rotation = 90;
  (*items)["hockey_middle"] = mid;
  auto bg = image(back.get(), "hockey_bg_purple.png", l.W, l.H, "hockey_bg_purple");
  bg->x = l.cx;
  bg->y = l.cy;
  (*items)["hockey_bg_purple"] = bg;
}

// Adds the parts that are felt but not seen. The two sensors stand 30 behind the goal lines and
// are far taller than the rink. The blockers across the goals are 150 high, more than the 139
// opening, and the middle one keeps strikers in their own half.
void HockeyMap::create_invisible_colliders() {
  auto back = (*layers)["back"];
  const RinkLines& l = lines;
  const float half = kCoreWidth / 2;
  struct Def {
    const char* key;
    const char* name;
    float x, w, h;
    bool sensor;
  } defs[5] = {{"edge1_sensor", "player1_goal", l.left + l.mx - half - 30, kCoreWidth, 1000, true},
               {"edge2_sensor", "player2_goal", l.right - l.mx + half + 30, kCoreWidth, 1000, true},
               {"edge1_collider", "", l.left + l.mx - half + 4.7f, kCoreWidth, 150, false},
               {"edge2_collider", "", l.right - l.mx + half - 4.7f, kCoreWidth, 150, false},
               {"middle_collider", "", l.cx, 5, l.H, false}};
  for (const auto& d : defs) {
    auto r = display::new_rect(back.get(), d.x, l.cy, d.w, d.h);
    r->name = d.name;
    r->isVisible = false;
    (*items)[d.key] = r;
    // Blockers share the puck's negative group: the puck passes, strikers stop.
    auto body = static_body(r, d.sensor ? fixture(physics::Shape::box(d.w, d.h), 0, true)
                                        : fixture(physics::Shape::box(d.w, d.h), 2, false, -1));
    if (!body || !d.sensor) continue;
    const std::string sensor = d.name;
    body->add_collision_listener([sensor](const physics::Collision& c) {
      auto other = c.object2.lock();
      // Mended: only the puck scores; a striker forced through its blocker would count a goal and take the puck off.
      if (c.phase != "began" || !other || other->name != "ball") return;
      // The handler is looked up when the goal happens, so it can be set or replaced after the map
      // is built. The sensor's name is not the owner of that end: the left one reports
      // player1_goal, while the walls there belong to player2.
      if (match().on_goal) match().on_goal(sensor);
    });
  }
}

Vec2 HockeyMap::mirror_point(float a, float b, const std::string& quarter) const {
  return minigame_air_hockey::mirror_point(lines, a, b, quarter);
}

void HockeyMap::create_points() {
  const Layout& layout = hockey_layout(layout_number);
  for (const char* q : kQuarters) {
    // The lists are cleared first, so building the points again replaces them instead of adding a
    // second outline.
    auto& list = points[q];
    list.clear();
    for (const auto& p : layout.points) list.push_back(mirror_point(p.a, p.b, q));
  }
}

// Turns a run of n points into n - 1 walls, and fewer than two points into none. Writing the test
// as i + 1 avoids the unsigned wrap that size() - 1 would give for an empty list.
void HockeyMap::create_lines(const std::vector<Vec2>& pts, const std::string& quarter, const Colour& colour,
                             const std::string& owner) {
  auto back = (*layers)["back"];
  auto front = (*layers)["front"];
  for (std::size_t i = 0; i + 1 < pts.size(); ++i) {
    const Vec2 p = pts[i], q = pts[i + 1];
    const float L = std::hypot(q.x - p.x, q.y - p.y);
    const float rotation = get_angle_between_points(p, q);
    // The first and last flags mark the free ends of the outline, which get longer glows and no
    // mask. With three points, i of 1 satisfies 1 + 2 >= 3 and is the last.
    auto [top, wall] = new_hockey_wall(L, colour, i == 0, i + 2 >= pts.size(), owner);
    const std::string n = std::to_string(i + 1);
    // Both parts must be inserted and placed before this call returns, since the wall's 1 ms
    // timers then read its position and parent to set the caps.
    back->insert(wall);
    front->insert(top);
    for (const auto& node : {std::static_pointer_cast<display::Node>(wall), std::static_pointer_cast<display::Node>(top)}) {
      node->x = (p.x + q.x) / 2;
      node->y = (p.y + q.y) / 2;
      node->rotation = rotation;
    }
    (*items)[quarter + "under_line" + n] = wall;
    (*items)[quarter + n] = top;
  }
}

void HockeyMap::create_lines_for_each_corner() {
  const MatchState& m = match();
  for (const char* q : kQuarters) {
    // The down quarters are the right end in mirror_point as well; the two tests have to agree, or
    // walls would get the other player's colour and name.
    const bool right_end = std::string(q).rfind("down", 0) == 0;
    create_lines(points[q], q, right_end ? m.colour1 : m.colour2, right_end ? "player1" : "player2");
  }
}

// Draws from 1 to the list's size and shifts to an index. Layout 1 is in all three lists, so it
// can come up at any difficulty.
int HockeyMap::choose_layout(int difficulty) {
  const auto& offered = layouts_for_difficulty(difficulty);
  return offered[minigame_lib_ui::random_int(1, static_cast<int>(offered.size())) - 1];
}

// The order is fixed by the data: the lines feed the score offset, decorations and colliders, the
// layout feeds the points, and the points feed the walls. A lowered score moves by 9 plus the
// vertical margin, 15 for a margin of 6.
void HockeyMap::create() {
  add_layer("back");
  add_layer("front");
  lines = rink_lines();
  layout_number = choose_layout(match().difficulty);
  score_offset = hockey_layout(layout_number).score_lowered ? 9 + lines.my : 0;
  match().layout = layout_number;
  match().score_offset = score_offset;
  create_decorations();
  create_invisible_colliders();
  create_points();
  create_lines_for_each_corner();
}

MapPtr new_hockey_map() {
  auto map = std::make_shared<HockeyMap>();
  map->name = "hockey_map";
  map->create();
  return map;
}

}  // namespace minigame_air_hockey
