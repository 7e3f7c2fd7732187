/*
 * Runs the five steps of the nail studio: it tabulates where each tool stands and what it may
 * touch, builds the scene, slides tool sets in and out, and turns finger events into work on paws
 * and nails. A touch enters through `listen` and `touch`, which lift and drag the tool;
 * `hit_search` then finds the target under its action points and `effects` changes the paw or
 * nail. Release leads to `park_tool` or `release_sticker`. Progress is read back from the look of
 * the paws and nails, not counted. Polish and glitter also act through particles, checked once a
 * frame. `load_character` must fill `targets` before a tool can hit anything.
 */
#include "game/spa/spa_nails.hpp"

#include <algorithm>
#include <cmath>

#include "game/effects/lib_particles.hpp"
#include "game/spa/spa_common.hpp"
#include "game/character/spa_items.hpp"
#include "game/state/lib_stats.hpp"
#include "game/state/state_env.hpp"
#include "platform/display/stage.hpp"
#include "platform/input/event_bus.hpp"
#include "platform/input/touch.hpp"
#include "platform/log/log.hpp"
#include "platform/particles/particles.hpp"

namespace spa_nail {

namespace pd = platform::display;
namespace lp = lib_particles;
namespace pp = platform::particles;
using spa_common::opacity;
using spa_common::play;
using spa_common::tween;

namespace {

void debug(const std::string& line) { platform::log::debug("spa_nails", line); }

// The visible edges in content units. With an origin of -20 and a content height of 320, top is
// -20 and bottom is 320 + 20 = 340, so letterbox space counts as visible.
float top() { return pd::stage().metrics().screenOriginY; }
float bottom() { return pd::stage().metrics().contentHeight - pd::stage().metrics().screenOriginY; }
float left() { return pd::stage().metrics().screenOriginX; }
float right() { return pd::stage().metrics().contentWidth - pd::stage().metrics().screenOriginX; }
float centre() { return pd::stage().metrics().contentWidth / 2; }
float visible_width() { return right() - left(); }

// The order matters: index 0 is the left paw, which `load_character` places left of the centre and
// mirrors.
const char* const kPaws[] = {"paw_left", "paw_right"};

Vec2 screen_of(const Node& n, float lx = 0, float ly = 0) { return n.local_to_content(lx, ly); }

// Moves a node into `parent`, keeping where it is on the screen.
void move_into(Node& parent, const NodePtr& n) {
  // The screen position is read before the insert, because inserting changes what x and y are
  // measured against. A node without a parent is taken to hold screen coordinates already.
  const Vec2 c = n->parent() ? n->parent()->local_to_content(n->x, n->y) : Vec2{n->x, n->y};
  parent.insert(n);
  const Vec2 l = parent.content_to_local(c.x, c.y);
  n->x = l.x;
  n->y = l.y;
}

// The frame checks compare these strings with a particle's `type_name()`, so they must match the
// names the emitters were given, number included.
std::string glitter_type(int id) { return "P_NAIL_GLITTER_PARTICLES_" + std::to_string(id); }
std::string polish_type(int id) { return "P_NAIL_POLISH_PARTICLES_" + std::to_string(id); }

// A drip marks itself: its life, fading and shrinking all end together.
bool dripping(const pp::Particle& p) { return p.dies == p.fadeOutStart; }
// A grain that has landed has begun to fade before the end of its life.
bool landed(const pp::Particle& p) { return p.fadeOutStart < p.dies; }

}  // namespace

// --- tables -------------------------------------------------------------------------------

std::map<int, StepTargets> nail_targets() {
  // Keyed by step, then by tool kind. Within a kind the left paw comes before the right and nail 1
  // before nail 3; `hit_search` takes the first match in that order.
  std::map<int, StepTargets> t;
  // An empty nail name marks an entry that means the paw itself; `hit_search` and `entry_progress`
  // both branch on it. The point (0, 55) is in the paw's own coordinates, while the tolerance is
  // measured on the screen.
  auto paws = [](float tolerance) {
    std::vector<TargetEntry> v;
    for (const char* p : kPaws) v.push_back({p, "", {{0, 55, tolerance}}});
    return v;
  };
  // Gives six entries, three nails on each of two paws, all with the same points. Each entry keeps
  // its own `finished` flag.
  auto nails = [](std::vector<TargetPoint> points) {
    std::vector<TargetEntry> v;
    for (const char* p : kPaws)
      for (int i = 1; i <= 3; ++i) v.push_back({p, "nail_" + std::to_string(i), points});
    return v;
  };
  t[1]["soap"] = paws(80);
  t[1]["cotton_pad"] = paws(80);
  t[2]["liquid_soap"] = nails({{0, 30, 25}, {0, 0, 25}});
  t[2]["cotton_stick"] = nails({{0, 30, 20}});
  // The care, the polish and the decoration work on the middle of the nail.
  for (const char* k : {"cuticle_tool", "file", "polisher"}) t[3][k] = nails({{0, 20, 20}});
  t[4]["nail_polish"] = nails({{0, 20, 20}});
  t[5]["glitter"] = nails({{0, 20, 20}});
  t[5]["sticker"] = nails({{0, 20, 20}});
  return t;
}

// The table is built once, on the first call, and an unknown step gets a shared empty list, so the
// returned reference stays valid. With the centre flag set, x is an offset from the middle of the
// screen: -100 with a centre of 240 stands at 140. Otherwise x is used as it is. y counts from the
// visible top.
const std::vector<ToolRow>& nail_tool_rows(int step) {
  static const std::map<int, std::vector<ToolRow>> rows = [] {
    std::map<int, std::vector<ToolRow>> r;
    r[1] = {{"soap_stand", "new_soap_stand", std::nullopt, -100, true, 258, "", "tools"},
            {"soap", "new_soap", std::nullopt, -100, true, 278, "tool", "tools"},
            {"cotton_pads", "new_cotton_pads", std::nullopt, 100, true, 250, "box", "tools"}};
    r[2] = {{"liquid_soap", "new_liquid_soap", std::nullopt, -85, true, 300, "tool", "tools"},
            {"cotton_sticks", "new_cotton_sticks", std::nullopt, 100, true, 255, "sticks", "tools"}};
    r[3] = {{"cuticle_tool", "new_tool", 2, 83, false, 250, "tool", "tools"},
            {"file", "new_tool", 1, 230, false, 250, "tool", "tools"},
            {"polisher", "new_tool", 3, 400, false, 250, "tool", "tools"}};
    // Bottles 2 and 5 stand 25 lower than their neighbours and go into `tools_front`; the glitters
    // and sticker packs below split the two groups by even and odd number in the same way.
    const float px[] = {60, 130, 200, 280, 350, 420}, py[] = {280, 305, 280, 280, 305, 280};
    for (int i = 1; i <= 6; ++i)
      r[4].push_back({"nail_polish_" + std::to_string(i), "new_nail_polish", i, px[i - 1], false, py[i - 1], "brush",
                      i == 2 || i == 5 ? "tools_front" : "tools"});
    const float gx[] = {40, 80, 120, 160}, gy[] = {260, 290, 260, 290};
    for (int i = 1; i <= 4; ++i)
      r[5].push_back({"glitter_" + std::to_string(i), "new_glitter", i, gx[i - 1], false, gy[i - 1], "tool",
                      i % 2 == 0 ? "tools_front" : "tools"});
    const float sx[] = {230, 295, 360, 425}, sy[] = {230, 245, 230, 250}, sr[] = {-7, 5, -4, 10};
    for (int i = 1; i <= 4; ++i)
      r[5].push_back({"stickers_" + std::to_string(i), "new_stickers", i, sx[i - 1], false, sy[i - 1], "stickers",
                      i % 2 == 0 ? "tools_front" : "tools", sr[i - 1]});
    return r;
  }();
  static const std::vector<ToolRow> none;
  auto it = rows.find(step);
  return it == rows.end() ? none : it->second;
}

// --- building -------------------------------------------------------------------------------------

std::shared_ptr<NailStudio> new_spa_nails() {
  // The order below matters: the frame makes the layers, the groups hang on the tools layer, and
  // the scene and paws need the layers to stand in. Touches are enabled last, and even then
  // `touch` refuses them until the first set of tools has slid in.
  auto g = std::make_shared<NailStudio>();
  // The frame the four spa rooms share builds the interface with the layers.
  g->init_frame("spa_nails", {"background", "decorations", "character", "tools", "drop", "drag"}, false);
  // Both groups belong to the tools layer, so `load_tools` moves them together by sliding that one
  // layer.
  g->add_group("tools", "tools");
  g->add_group("tools_front", "tools");
  g->progress("show", false, true);
  g->load_scene();
  g->start_ambient();
  g->load_character();
  // Set before `goto_step`, so that the previous step equals the new one, which `load_tools`
  // treats as going forward.
  g->curr_step = 1;
  g->goto_step(1);
  g->enable(true);
  return g;
}

NodePtr NailStudio::item(const std::string& key) const {
  if (!items) return nullptr;
  auto it = items->find(key);
  return it == items->end() ? nullptr : it->second;
}

// Gives null both for a missing key and for an item that is no tool, so callers need only one
// test.
ToolPtr NailStudio::tool(const std::string& key) const { return std::dynamic_pointer_cast<NailTool>(item(key)); }

std::shared_ptr<Paw> NailStudio::paw(const std::string& key) const { return std::dynamic_pointer_cast<Paw>(item(key)); }

// The nail lives in the paw's own item map, not in the studio's; null when the paw, its map or the
// nail is absent.
std::shared_ptr<Nail> NailStudio::nail(const std::string& p, const std::string& n) const {
  auto w = paw(p);
  if (!w || !w->items) return nullptr;
  auto it = w->items->find(n);
  return it == w->items->end() ? nullptr : std::dynamic_pointer_cast<Nail>(it->second);
}

void NailStudio::load_scene() {
  auto bg = pd::new_rect((*layers)["background"].get(), centre(), (top() + bottom()) / 2, visible_width(), bottom() - top());
  bg->name = "background";
  bg->tint = {0.98f, 0.87f, 0.9f, 1};
  (*items)["background"] = bg;
  auto table = spa_common::image((*layers)["background"].get(), std::string(kDir) + "bg/bg.png", 670, 345, 0.5f, 0);
  table->x = centre();
  table->y = top();
  table->name = "table";
  (*items)["table"] = table;
  // Covers what is in the map at this point. Paws and tools come later and write their own `idx`,
  // which parking and the transitions use as the key.
  for (auto& [key, n] : *items) n->fields["idx"] = key;
}

void NailStudio::load_character() {
  const Json fur = lib_stats::get_character_data("color", true);
  auto layer = (*layers)["character"];
  // The left paw gets this number and the right paw 3 minus it: 1 and 2, or 2 and 1.
  const int first = state_env::random_int(1, 2);
  for (int i = 0; i < 2; ++i) {
    const std::string key = kPaws[i];
    auto w = new_paw({.id = fur.is_null() ? Json(1) : fur, .x = centre() + (i == 0 ? -105.0f : 105.0f),
                      .y = top() + state_env::random_int(-3, 3), .group = layer.get()});
    w->name = key;
    w->fields["idx"] = key;
    w->rotation = i == 0 ? 5.0f : -5.0f;
    if (auto pic = (*w->items)["paw"]) pic->name = key + "_picture";
    // The left paw is mirrored as a whole. Its nails are turned over with it, while the right paw
    // stays unmirrored and has its nails flipped one by one further down, so the nails of both
    // paws face the same way on the screen.
    if (i == 0) w->xScale = -1;
    for (int n = 1; n <= 3; ++n) {
      auto nl = w->nail(n);
      if (!nl) continue;
      nl->paw_idx = key;
      nl->fields["paw_idx"] = key;
      nl->name = key + "_nail_" + std::to_string(n);
      if (i == 1) nl->xScale = -1;
    }
    // The two paws never carry the same dirt.
    w->add_dirt(i == 0 ? first : 3 - first);
    // The resting pose must be stored before `character_enter` moves the paw off the top.
    // `character_move` reads it to go home, and needs the stored scale to keep the left paw
    // mirrored.
    w->fields["orig_x"] = w->x;
    w->fields["orig_y"] = w->y;
    w->fields["orig_rotation"] = w->rotation;
    w->fields["orig_xScale"] = w->xScale;
    w->fields["orig_yScale"] = w->yScale;
    (*items)[key] = w;
  }
  // A fresh table clears all `finished` flags. `goto_step` does not refill it, so a step that is
  // entered again still remembers what was done.
  targets = nail_targets();
  character_enter();
}

void NailStudio::character_enter() {
  auto weak = std::static_pointer_cast<NailStudio>(shared_from_this());
  for (const char* key : kPaws) {
    auto w = paw(key);
    if (!w) continue;
    cancel_transition(key);
    // The paw starts one paw height above the visible edge and drops to within 3 of it, after a
    // wait of 50 or 100 ms drawn for each paw, so the two need not come down together.
    w->y = top() - w->height();
    auto t = tween(250, {{"y", top() + state_env::random_int(-3, 3)}}, "outSine");
    t.delay = state_env::random_int(1, 2) * 50;
    add_transition(key, w, t);
  }
  idle_timer(true);
}

// --- steps ------------------------------------------------------------------------------------------

void NailStudio::goto_step(const Json& step) {
  // A change takes two slides of 500 ms, and its callback is bound to the step it began with. A
  // second request in that time is dropped, not queued.
  if (loading_tools) {
    debug("tool loading in progress");
    return;
  }
  // Kept because `load_tools` compares old and new to choose the direction of the slide.
  const int previous = curr_step;
  // "next" stops at 5 and "prev" at 1. At the end of the range the step stays the same, yet its
  // tools are still loaded anew.
  if (step == "next") curr_step = std::min(5, curr_step + 1);
  else if (step == "prev") curr_step = std::max(1, curr_step - 1);
  // Mended: clamped to 1..5; a step outside would load no tools and leave no arrow to leave by.
  else if (step.is_number_integer()) curr_step = std::clamp(step.get<int>(), 1, 5);
  else {
    debug("no step " + step.dump() + "; the studio stays in step " + std::to_string(curr_step));
    return;
  }
  load_tools(curr_step, previous);
  if (auto ui = interface()) {
    if (ui->prev_button) ui->prev_button->isVisible = curr_step == 5;
    if (ui->finish_button.button) ui->finish_button.button->isVisible = curr_step == 5;
    if (ui->next_button) {
      // A pop of the arrow that is still running would go on changing its scale after the reset to
      // 1 below, so it is stopped first. In steps 1 to 3 the arrow stays hidden until `check_step`
      // shows it.
      ui->cancel_transition("show_next_button");
      ui->next_button->isVisible = curr_step == 4;
      ui->next_button->xScale = ui->next_button->yScale = 1;
    }
  }
  progress("set", 0, true);
}

// Works in two halves: the layer slides off with the old tools, then the callback destroys them,
// builds the new ones out of sight and slides the layer back in from the other side.
void NailStudio::load_tools(int step, int previous) {
  loading_tools = true;
  cancel_transition("load_tools");
  const bool forward = step >= previous;
  auto layer = (*layers)["tools"];
  std::weak_ptr<NailStudio> weak = std::static_pointer_cast<NailStudio>(shared_from_this());
  // Going forward, the layer leaves to the left and returns from the right. With a left edge of 0
  // and a width of 480 it goes to -480, jumps to 480 and ends at 0; going back it does the
  // reverse.
  const float out = forward ? left() - visible_width() : right();
  add_transition("load_tools", layer, tween(500, {{"x", out}}, "inSine", [weak, step, forward, layer] {
    auto s = weak.lock();
    if (!s) return;
    // Goes through the rows of all five steps, not only the previous one, so it need not know
    // which step the present tools came from.
    for (int k = 1; k <= 5; ++k)
      for (const auto& row : nail_tool_rows(k))
        if (s->items->count(row.idx)) s->destroy_item(row.idx);
    auto drag = (*s->layers)["drag"], character = (*s->layers)["character"];
    for (const auto& row : nail_tool_rows(step)) {
      auto make = nail_tool_creator(row.creator);
      // A name the constructor table lacks gives an empty function; calling it would throw, so the
      // row is skipped.
      if (!make) continue;
      auto group = (*s->groups)[row.group];
      const float x = row.from_centre ? centre() + row.x : row.x, y = top() + row.y;
      auto t = make({.x = x, .y = y, .group = group.get(), .id = row.id,
                     .particles_group = row.creator == "new_glitter" ? drag : character});
      t->rotation = row.rotation;
      t->name = row.idx;
      t->fields["idx"] = row.idx;
      // Stores the final x and y, after the centre and top offsets were added, not the raw numbers
      // of the row. A tool without an id gets a JSON null.
      t->fields["def"] = {{"idx", row.idx},     {"constructor", row.creator},
                          {"id", row.id ? Json(*row.id) : Json()}, {"x", x}, {"y", y},
                          {"touched", row.touched}, {"group", row.group}, {"rotation", row.rotation}};
      // `park_tool` looks up the home group under this field and falls back to `tools`, so only
      // tools of the front group need it.
      if (row.group == "tools_front") t->fields["parent_idx"] = row.group;
      // Tools share the plain action point names, so the tool's key is put in front to tell them
      // apart.
      for (const auto& a : t->action_points()) a->name = row.idx + "_" + a->name;
      // The bottle a glitter is poured from, apart from the coats of the same name it leaves on the nails.
      if (row.creator == "new_glitter")
        if (auto g = t->group("front")) g->name = row.idx + "_bottle";
      (*s->items)[row.idx] = t;
      // The `touched` word decides which node listens: the whole tool for "tool" and "box", only
      // the brush of a bottle, or each of the four parts of a stick box or sticker pack. The soap
      // stand has an empty word and gets no listener.
      if (row.touched == "tool" || row.touched == "box") s->listen(t);
      if (row.touched == "brush")
        if (auto b = std::dynamic_pointer_cast<PolishBottle>(t)->brush()) {
          b->name = row.idx + "_brush";
          b->fields["idx"] = row.idx + "_brush";
          for (const auto& a : b->action_points()) a->name = b->name + "_" + a->name;
          s->listen(b);
        }
      if (row.touched == "sticks" || row.touched == "stickers") {
        const std::string base = row.touched == "sticks" ? "cotton_stick_" : "sticker_";
        for (int i = 1; i <= 4; ++i) {
          auto part = std::dynamic_pointer_cast<NailTool>(t->item(base + std::to_string(i)));
          if (!part) continue;
          // A sticker must know its pack, because `hand_out` later hides the slot there and
          // `release_sticker` fills it again. Sticks need no such link: their one box is found
          // under a fixed key.
          if (row.touched == "stickers") {
            part->fields["parent_idx"] = row.idx;
            part->name = row.idx + "_" + part->name;
            for (const auto& ap : part->action_points()) ap->name = part->name + "_" + ap->name;
          }
          s->listen(part);
        }
      }
    }
    layer->x = forward ? right() : left() - visible_width();
    // The flag falls only when the slide in has ended; until then `touch` and `goto_step` both
    // refuse to act.
    s->add_transition("load_tools", layer, tween(500, {{"x", 0}}, "outSine", [weak] {
                        if (auto s2 = weak.lock()) s2->loading_tools = false;
                      }));
  }));
}

// The listener is stored on the tool itself, so it holds weak pointers; a strong one to the tool
// would keep it alive through its own listener. If either side is gone the event counts as not
// handled.
void NailStudio::listen(const ToolPtr& t) {
  std::weak_ptr<NailStudio> weak = std::static_pointer_cast<NailStudio>(shared_from_this());
  std::weak_ptr<NailTool> wt = t;
  t->add_touch_listener([weak, wt](const TouchEvent& e) {
    auto s = weak.lock();
    auto tl = wt.lock();
    return s && tl && s->touch(tl, e);
  });
}

void NailStudio::check_step() {
  // Steps 4 and 5 have no goal to reach; `goto_step` sets their buttons directly. In the others
  // the arrow waits until all entries of all tool kinds are finished, which in step 3 means three
  // tools on six nails, 18 entries.
  if (curr_step < 1 || curr_step > 3) return;
  for (const auto& [kind, list] : targets[curr_step])
    for (const auto& e : list)
      if (!e.finished) return;
  auto ui = interface();
  // Mended: popped only while hidden; a second pop shrank the shown arrow to half and regrew it.
  if (ui && ui->next_button && !ui->next_button->isVisible) ui->show_next_button(true);
}

// Gives 0 to 1 from the present state of the picture. A missing paw, nail or part counts as done,
// so that it cannot hold the bar below 100.
double NailStudio::entry_progress(const std::string& kind, const TargetEntry& e) const {
  auto w = paw(e.paw);
  if (!w) return 1;
  if (e.nail.empty()) {
    auto it = w->items->find("dirt");
    if (it == w->items->end()) return 1;
    // Dirt at an opacity of 0.1 or less counts as gone, and the formula reaches 1 at that same
    // point, so the bar does not jump. An opacity of 0.55 gives 0.45 / 0.9 = 0.5.
    const double a = opacity(*it->second);
    return a <= 0.1 ? 1 : (1 - a) / 0.9;
  }
  auto n = nail(e.paw, e.nail);
  if (!n) return 1;
  if (kind == "liquid_soap") {
    auto d = n->item("dirt");
    if (!d) return 1;
    const double a = opacity(*d);
    return a <= 0.1 ? 1 : (1 - a) / 0.9;
  }
  if (kind == "cuticle_tool") {
    if (!n->item("cuticle")) return 1;
    const auto c = n->cuticle_corners();
    double sum = 0;
    for (int i : {1, 2}) {
      // Up is negative y, hence the minus sign. Each of the two corners is worth half: one raised
      // by 35 or more gives 0.5 and one raised by 14 gives 0.2, together 0.7.
      const double up = -c[static_cast<std::size_t>(i)].y;
      sum += up >= 35 ? 0.5 : 0.5 * up / 35;
    }
    return sum;
  }
  if (kind == "file") {
    auto l = n->item("nail_long");
    if (!l) return 1;
    // Filing shortens the long nail from a y scale of 1 down to 0.7. At 0.85 the work is half
    // done: 0.15 / 0.3.
    const double sc = l->yScale;
    return sc <= 0.7 ? 1 : (1 - sc) / 0.3;
  }
  if (kind == "polisher") {
    auto s = n->item("nail_shine");
    if (!s) return 1;
    // The shine runs the other way from dirt: it grows, and 0.95 already counts as full.
    const double a = opacity(*s);
    return a >= 0.95 ? 1 : a / 0.95;
  }
  return 1;
}

double NailStudio::check_progress() {
  if (curr_step < 1 || curr_step > 3) return 0;
  // Pads and sticks are left out, since the bar reads the opacity of the dirt, whichever tool
  // lowered it.
  static const std::map<int, std::vector<std::string>> measured = {
      {1, {"soap"}}, {2, {"liquid_soap"}}, {3, {"cuticle_tool", "file", "polisher"}}};
  double sum = 0;
  int count = 0;
  for (const auto& kind : measured.at(curr_step)) {
    auto it = targets[curr_step].find(kind);
    if (it == targets[curr_step].end()) continue;
    for (const auto& e : it->second) {
      sum += entry_progress(kind, e);
      ++count;
    }
  }
  // The mean over all measured entries. In step 3, three nails fully filed with nothing else begun
  // give 100 * 3 / 18, about 17. An empty list gives 100 and avoids a division by zero.
  const double pct = count == 0 ? 100 : 100 * sum / count;
  progress("set", pct, true);
  return pct;
}

void NailStudio::progress(const std::string& mode, const Json& value, bool immediate) {
  // Steps 4 and 5 have no measured goal, so both showing and setting are ignored there. In "show"
  // any value other than true hides the bar; in "set" a value that is no number is ignored.
  if (curr_step >= 4) return;
  auto ui = interface();
  auto bar = ui ? std::dynamic_pointer_cast<spa_items::ProgressBar>(ui->progress_bar) : nullptr;
  if (!bar) return;
  if (mode == "show") bar->show(value == true, immediate);
  else if (mode == "set" && value.is_number()) bar->set_progress(value.get<double>(), immediate);
}

// --- the paws at rest and astir ---------------------------------------------------------------------------

void NailStudio::idle_timer(bool on) {
  // Cancelling first makes a repeated call start the five seconds again. The timer fires once;
  // after that `character_move` keeps the motion going by itself.
  cancel_timer("idle_timer");
  if (!on) return;
  std::weak_ptr<NailStudio> weak = std::static_pointer_cast<NailStudio>(shared_from_this());
  add_timer("idle_timer", 5000, [weak](platform::anim::TimerEvent&) {
    if (auto s = weak.lock()) s->character_move();
  });
}

// Left without a paw or mode, it draws a paw at random and a mode from 1 to 3: 1 turns, 2 shifts
// up or down, 3 squeezes. Mode 0 is not drawn; it has to be asked for and brings the paw back to
// its stored pose.
void NailStudio::character_move(std::optional<std::string> idx, double delay, std::optional<int> mode) {
  const std::string key = idx.value_or(kPaws[state_env::random_int(0, 1)]);
  const int m = mode.value_or(state_env::random_int(1, 3));
  const std::string name = "random_move_" + key;
  // Timer and transition carry the paw's name, so a new order for a paw replaces the one it was
  // waiting for and leaves the other paw alone.
  cancel_timer(name);
  std::weak_ptr<NailStudio> weak = std::static_pointer_cast<NailStudio>(shared_from_this());
  add_timer(name, delay, [weak, key, m, name](platform::anim::TimerEvent&) {
    auto s = weak.lock();
    auto w = s ? s->paw(key) : nullptr;
    if (!w) return;
    s->cancel_transition(name);
    const float ox = w->fields.value("orig_x", w->x), oy = w->fields.value("orig_y", w->y);
    const float orot = w->fields.value("orig_rotation", w->rotation);
    const float osx = w->fields.value("orig_xScale", w->xScale), osy = w->fields.value("orig_yScale", w->yScale);
    // Handed to modes 1 to 3 as the step after the tween. It draws a paw anew, so the motion may
    // pass from one paw to the other after a pause of one to two seconds.
    auto next = [weak] {
      if (auto s2 = weak.lock()) s2->character_move(std::nullopt, state_env::random_int(1000, 2000));
    };
    // No follow-up is passed here, which is what ends the chain of idle moves.
    if (m == 0) {
      s->add_transition(name, w, tween(250, {{"x", ox}, {"y", oy}, {"rotation", orot}, {"xScale", osx}, {"yScale", osy}}, "outSine"));
      return;
    }
    if (m == 1) {
      // The time follows the distance, 100 ms for a degree, so the speed stays even: from 5 to 8
      // degrees takes 300 ms. The target is reckoned from the stored rotation, so the turns do not
      // drift away over time.
      const float to = orot + state_env::random_int(-3, 3);
      s->add_transition(name, w, tween(100 * std::fabs(to - w->rotation), {{"rotation", to}}, "inOutSine", next));
      return;
    }
    if (m == 2) {
      const float to = top() + state_env::random_int(-3, 3);
      // Here 50 ms go to each point; from 3 above the edge to 3 below it takes 300 ms.
      s->add_transition(name, w, tween(50 * std::fabs(to - w->y), {{"y", to}}, "inOutSine", next));
      return;
    }
    // Mended: the squeeze settles back to the paw's own mirroring; a plain 1 would flip the left paw round.
    const float sign = osx < 0 ? -1.0f : 1.0f;
    const double sy = state_env::random_int(0, 1) ? 0.98 : 0.97;
    s->add_transition(name, w, tween(100, {{"xScale", 1.01 * sign}, {"yScale", sy}}, "inOutSine", [weak, w, name, sign, next] {
                        if (auto s2 = weak.lock()) s2->add_transition(name, w, tween(100, {{"xScale", sign}, {"yScale", 1}}, "inOutSine", next));
                      }));
  });
}

void NailStudio::reset_paws() {
  // Both paws are sent home, since the chain may be waiting under either name. The idle timer is
  // stopped as well, or it would start a new chain while a tool is being used; `touch` starts it
  // again on release.
  cancel_timer("idle_timer");
  for (const char* key : {"paw_right", "paw_left"}) character_move(std::string(key), 0, 0);
}

// --- sparkles ---------------------------------------------------------------------------------------------

void NailStudio::finish_particles(float x, float y, std::optional<float> radius, std::optional<float> rate) {
  auto drag = (*layers)["drag"];
  // Callers pass screen coordinates; the emitters sit in the drag layer and need them in its own.
  // Without a rate the first emitter uses 10 and the second 5, while a given rate goes to both.
  const Vec2 l = drag->content_to_local(x, y);
  const float r = radius.value_or(20);
  lp::nails_sparkle_particles({.stop = true, .x = l.x, .y = l.y, .group = drag, .particles_group = drag,
                               .emission_rate = rate.value_or(10), .properties = {{"emissionRadius", r}}});
  lp::nails_sparkle_particles({.play = true});
  lp::sparkle_particles({.stop = true, .x = l.x, .y = l.y, .group = drag, .particles_group = drag,
                         .emission_rate = rate.value_or(5), .properties = {{"emissionRadius", r}, {"emissionShape", "disc"}}});
  lp::sparkle_particles({.play = true, .one_shot = true});
  play("spa_get_goal");
}

// --- touches ----------------------------------------------------------------------------------------------

std::optional<Hit> NailStudio::hit_search(const NailTool& tl) const {
  // Looks the tables up with `find`, so a tool that has no targets in this step simply hits
  // nothing and no empty entries are created.
  auto st = targets.find(curr_step);
  if (st == targets.end()) return std::nullopt;
  auto list = st->second.find(tl.tool_kind);
  if (list == st->second.end()) return std::nullopt;
  std::vector<Vec2> aps;
  for (const auto& a : tl.action_points()) aps.push_back(a->parent()->local_to_content(a->x, a->y));
  // A tool without action points is judged by its position alone, which keeps the action point
  // number at 1.
  if (aps.empty()) aps.push_back(tl.position());
  for (std::size_t k = 0; k < list->second.size(); ++k) {
    const TargetEntry& e = list->second[k];
    std::shared_ptr<Node> obj = e.nail.empty() ? std::static_pointer_cast<Node>(paw(e.paw)) : nail(e.paw, e.nail);
    if (!obj) continue;
    for (std::size_t p = 0; p < e.targets.size(); ++p) {
      const Vec2 at = screen_of(*obj, e.targets[p].x, e.targets[p].y);
      // The first pair within reach wins, not the nearest one. Reach is strict: with a tolerance
      // of 25, an offset of (12, 16) is 20 away and hits, while (15, 20) is exactly 25 and misses.
      for (std::size_t a = 0; a < aps.size(); ++a)
        if (std::hypot(aps[a].x - at.x, aps[a].y - at.y) < e.targets[p].tolerance)
          return Hit{obj, k, static_cast<int>(p + 1), static_cast<int>(a + 1)};
    }
  }
  return std::nullopt;
}

// Makes a copy in the drag layer at the place of the touched supply, which itself stays where it
// is. A stick or sticker is hidden until it is restored on return or use; the stack of pads only
// bounces and can give out another at once.
ToolPtr NailStudio::hand_out(const ToolPtr& from, const TouchEvent& e) {
  auto drag = (*layers)["drag"];
  Vec2 at;
  ToolPtr copy;
  // The counter only rises here, so a key is not used again while an older copy is still falling
  // or lies on a nail.
  const std::string key = "drag_tool_" + std::to_string(++tool_cntr);
  if (from->tool_kind == "cotton_stick") {
    at = from->parent()->local_to_content(from->x, from->y);
    const Vec2 l = drag->content_to_local(at.x, at.y);
    copy = new_cotton_stick({.x = l.x, .y = l.y, .group = drag.get(), .id = from->def_id});
    if (auto box = std::dynamic_pointer_cast<CottonSticks>(item("cotton_sticks"))) box->show_stick(false, from->def_id);
  } else if (from->tool_kind == "cotton_pads") {
    auto box = std::static_pointer_cast<CottonPads>(from);
    box->bounce();
    at = box->top_pad();
    const Vec2 l = drag->content_to_local(at.x, at.y);
    copy = new_cotton_pad({.x = l.x, .y = l.y, .group = drag.get()});
  } else {
    at = from->parent()->local_to_content(from->x, from->y);
    const Vec2 l = drag->content_to_local(at.x, at.y);
    copy = new_sticker({.x = l.x, .y = l.y, .group = drag.get(), .id = from->def_id});
    const std::string slot = from->fields.value("idx", "");
    const std::string pack = from->fields.value("parent_idx", "");
    // The copy's own `idx` becomes its drag key below, so the slot is kept under a separate name.
    // Parking and applying need pack and slot to show the right sticker again.
    copy->fields["pack_idx"] = slot;
    copy->fields["parent_idx"] = pack;
    copy->orig_x = from->orig_x;
    copy->orig_y = from->orig_y;
    // In its pack the sticker leans with the node two levels above it. The copy hangs in the drag
    // layer and loses that lean, so it takes the angle over itself and does not jump when picked
    // up.
    copy->rotation = from->parent() && from->parent()->parent() ? from->parent()->parent()->rotation : 0;
    if (auto p = std::dynamic_pointer_cast<Stickers>(item(pack))) p->show_sticker(false, slot);
  }
  copy->name = key;
  copy->fields["idx"] = key;
  for (const auto& a : copy->action_points()) a->name = key + "_" + a->name;
  (*items)[key] = copy;
  listen(copy);
  (void)e;
  return copy;
}

void NailStudio::drag_start(const ToolPtr& t, float ex, float ey) {
  if (!t->isFocus) return;  // let go while it was still lifting
  auto drag = (*layers)["drag"];
  // Keeps the tool where it is on the screen while its parent changes. The offsets below are
  // worked out in drag layer coordinates, so the move has to come first.
  move_into(*drag, t);
  // If the finger moved while the tool was lifting, `touch` stored the latest point; it is
  // preferred to the point of the first touch.
  const Vec2 grab = drag->content_to_local(t->event_x.value_or(ex), t->event_y.value_or(ey));
  // Later moves set the tool to finger minus offset. With the finger at 200 and the tool at 170
  // the offset is 30, so the tool does not jump to the finger.
  t->offset_x = t->orig_offset_x = grab.x - t->x;
  t->offset_y = t->orig_offset_y = grab.y - t->y;
  std::weak_ptr<NailStudio> weak = std::static_pointer_cast<NailStudio>(shared_from_this());
  std::weak_ptr<NailTool> wt = t;
  if (t->tool_kind == "nail_polish") {
    // The two glide timers place the brush from these values, so they must be in drag layer
    // coordinates before the first tick.
    t->last_x = grab.x;
    t->last_y = grab.y;
    // The brush glides until it sits 80 points below the finger.
    if (!timers->count("offset_y"))
      add_timer("offset_y", 10, [wt](platform::anim::TimerEvent& te) {
        auto b = wt.lock();
        if (!b || b->parking()) {
          te.handle.cancel();
          return;
        }
        // Each tick closes a fifth of the gap to -80: an offset of 20 becomes 0, then -16. The y
        // set next is the finger minus the offset, and the timer ends once the gap is 5 or less.
        b->offset_y += (-80 - b->offset_y) * 0.2f;
        b->y = b->last_y - b->offset_y;
        if (std::fabs(b->offset_y + 80) <= 5) te.handle.cancel();
      }, -1);
    if (!timers->count("offset_x"))
      add_timer("offset_x", 10, [wt](platform::anim::TimerEvent& te) {
        auto b = wt.lock();
        if (!b || b->parking()) {
          te.handle.cancel();
          return;
        }
        // Shrinks the sideways offset by a fifth each tick, 30 to 24 to 19.2, and stops at 5 or
        // less. What is left stays as the offset for later moves.
        b->offset_x *= 0.8f;
        b->x = b->last_x - b->offset_x;
        if (std::fabs(b->offset_x) <= 5) te.handle.cancel();
      }, -1);
    watch_polish(t->def_id);
  } else if (t->tool_kind == "sticker") {
    t->last_y = ey;
    spa_common::lift_above_finger(*this, "offset_y", t, &t->offset_y, &t->last_y);
  } else if (t->tool_kind == "glitter") {
    // A release a moment ago may have left a timer that ends the watch after a second; it would
    // otherwise switch off the one started here.
    cancel_timer("check_glitter");
    watch_glitter(t->def_id);
  }
  // The stored point is used up, so the next lift cannot start from an old one. From `can_drag`
  // on, moves carry the tool instead of only being noted.
  t->event_x.reset();
  t->event_y.reset();
  t->can_drag = true;
}

bool NailStudio::touch(const ToolPtr& t, const TouchEvent& e) {
  if (!enabled || loading_tools) return false;
  // A tool on its way home takes the event but does nothing with it, so it cannot be grabbed in
  // flight.
  if (t->parking()) return true;
  if (e.phase == "began") {
    reset_paws();
    // Only a stick or sticker still in its box is a supply. A copy must not carry `in_box`, since
    // it goes through this same branch right afterwards and would be copied again.
    const bool supply = (t->tool_kind == "cotton_stick" || t->tool_kind == "sticker") && t->in_box();
    if (supply || t->tool_kind == "cotton_pads") {
      auto copy = hand_out(t, e);
      touch(copy, e);
      return true;
    }
    // Cleared at each pick-up, so the soap task is reported at most once for each time the soap is
    // taken.
    if (t->tool_kind == "soap") t->first_clean = false;
    // Without this the first move would count the way from the last place of work as a rub and
    // wash the paw for it.
    t->rub_from.reset();
    platform::input::set_focus(t, e.id);
    t->isFocus = true;
    t->can_drag = false;
    std::weak_ptr<NailStudio> weak = std::static_pointer_cast<NailStudio>(shared_from_this());
    std::weak_ptr<NailTool> wt = t;
    const float ex = e.x, ey = e.y;
    auto start = [weak, wt, ex, ey] {
      auto s = weak.lock();
      auto tl = wt.lock();
      if (s && tl) s->drag_start(tl, ex, ey);
    };
    // The brush must leave its bottle before it may follow the finger, so its drag starts from the
    // pick-up callback. The other tools start at once, before the pick-up, and so are in the drag
    // layer when their angle is taken.
    const bool brush = t->tool_kind == "nail_polish";
    if (!brush) start();
    const double angle = fan_angle(t->position());
    t->on_pick_up(e.x, e.y, brush ? std::function<void()>(start) : std::function<void()>(), angle);
    progress("show", true);
    t->last_x = e.x;
    t->last_y = e.y;
    return true;
  }
  if (e.phase == "moved") {
    // Still lifting: the finger's place is only noted, for `drag_start` to use.
    if (t->isFocus && !t->can_drag) {
      t->event_x = e.x;
      t->event_y = e.y;
    } else if (t->isFocus) {
      auto drag = (*layers)["drag"];
      const Vec2 f = drag->content_to_local(e.x, e.y);
      t->x = f.x - t->offset_x;
      t->y = f.y - t->offset_y;
      t->last_x = f.x;
      t->last_y = f.y;
      const Vec2 p = t->position();
      // The turn comes before the search, because it can shift the action points that `hit_search`
      // reads.
      if (t->has_fix_rotation()) t->fix_rotation(fan_angle(p), false, p.x, p.y);
      const auto hit = hit_search(*t);
      effects(t, hit);
      // Must follow `effects`, which measures the rub from the previous point to the present one.
      t->rub_from = t->position();
      if (hit) check_progress();
      return true;
    }
    t->last_x = e.x;
    t->last_y = e.y;
    return true;
  }
  if (e.phase == "ended" || e.phase == "cancelled") {
    // A release without focus has no drag to end, so nothing is parked.
    if (!t->isFocus) {
      t->last_x = e.x;
      t->last_y = e.y;
      return true;
    }
    platform::input::set_focus(nullptr, e.id);
    t->isFocus = false;
    t->can_drag = false;
    // Both glides have to stop before the tool is parked, or they would keep pulling it back to
    // the finger.
    cancel_timer("offset_x");
    cancel_timer("offset_y");
    // Ends the working state even if the last move was still on a target.
    t->on_cleaning(false);
    if (t->tool_kind == "sticker") release_sticker(t);
    else park_tool(t);
    reset_paws();
    idle_timer(true);
    // Grains still in the air may land after the bottle is let go, so the check runs on for a
    // second. The polish check below stops at once.
    if (t->tool_kind == "glitter") {
      std::weak_ptr<NailStudio> weak = std::static_pointer_cast<NailStudio>(shared_from_this());
      add_timer("check_glitter", 1000, [weak](platform::anim::TimerEvent&) {
        if (auto s = weak.lock()) s->watch_glitter(std::nullopt);
      });
    } else if (t->tool_kind == "nail_polish") {
      watch_polish(std::nullopt);
    }
    progress("show", false);
    t->last_x = e.x;
    t->last_y = e.y;
  }
  return true;
}

// Kills the particles of one type within the radius of a screen point, so the foam goes where the
// pad or stick wipes. Pads clear 35 around them, sticks only 10.
void NailStudio::kill_particles(const std::string& type, Vec2 at, float radius) {
  pp::for_each_particle([&](pp::Particle& p) {
    if (p.type_name() != type) return;
    const Vec2 s = p.screen();
    if (std::hypot(s.x - at.x, s.y - at.y) < radius) p.kill();
  });
}

void NailStudio::effects(const ToolPtr& t, const std::optional<Hit>& hit) {
  const std::string& kind = t->tool_kind;
  // These three are told about misses too, so that they stop working as soon as they leave a
  // target. The other tools are told only on a hit, and at release.
  if (kind == "soap" || kind == "liquid_soap" || kind == "glitter") t->on_cleaning(hit.has_value(), hit ? hit->action_point : 1);
  if (kind == "sticker") {
    turn_sticker(t, hit);
    return;
  }
  if (!hit) return;
  // Safe to index, because `hit_search` found the number in this same list under the same step and
  // kind.
  TargetEntry& entry = targets[curr_step][kind][hit->entry];
  // Of the two casts one gives null, depending on whether the entry names a paw or a nail. The
  // branches below test the one they need before the sparkle helpers use it.
  auto w = std::dynamic_pointer_cast<Paw>(hit->object);
  auto n = std::dynamic_pointer_cast<Nail>(hit->object);
  auto paw_sparkles = [&] {
    const Vec2 p = w->parent()->local_to_content(w->x, w->y);
    finish_particles(p.x, p.y + 60, 70, 10);
  };
  auto nail_sparkles = [&](float y) {
    const Vec2 p = screen_of(*n, 0, y);
    finish_particles(p.x, p.y, 20, 5);
  };
  auto finish = [&] {
    entry.finished = true;
    check_step();
  };
  // How far the working point went since the last move: a paw is washed by the length of the rub.
  const Vec2 now = t->position();
  // Moving from (100, 100) to (103, 104) is a rub of 5. The first move after a pick-up has no
  // earlier point and counts as 0.
  const float rubbed = t->rub_from ? std::hypot(now.x - t->rub_from->x, now.y - t->rub_from->y) : 0.f;
  if (kind == "soap" && w) {
    const auto r = w->clean_dirt("soap", rubbed);
    // A single touch completes the soap's entry, however much dirt is left; the pad's entry waits
    // until the paw is done. The step is looked at again when the pad finishes.
    entry.finished = true;
    if (!t->first_clean) {
      t->first_clean = true;
      ++use_soap_sent;
      platform::input::bus().dispatch("daily_challenge", {{"task", "use_soap"}});
    }
    if (r && r->done) paw_sparkles();
  } else if (kind == "liquid_soap" && n) {
    const auto r = n->clean_dirt("soap");
    entry.finished = true;
    if (r && r->done) nail_sparkles(30);
  } else if (kind == "cotton_pad" && w) {
    const auto r = w->clean_dirt("", rubbed);
    // The pad works only while it changes something; rubbing a spot without effect passes false.
    t->on_cleaning(r && r->changed);
    kill_particles("P_PAW_SOAP_PARTICLES", t->position(), 35);
    if (r && r->done) {
      paw_sparkles();
      finish();
    }
  } else if (kind == "cotton_stick" && n) {
    const auto r = n->clean_dirt();
    t->on_cleaning(r && r->changed, hit->action_point);
    kill_particles("P_LIQUID_SOAP_PARTICLES", t->position(), 10);
    if (r && r->done) {
      nail_sparkles(30);
      finish();
    }
  } else if (kind == "cuticle_tool" && n) {
    if (n->heal_cuticle() == true) {
      nail_sparkles(0);
      finish();
    }
  } else if (kind == "file" && n) {
    const bool done = n->grind_nail();
    // The flag is read before `finish` sets it, so the stroke that completes the nail still counts
    // as work and later strokes do not.
    if (!entry.finished) t->on_cleaning(true, hit->action_point);
    if (done) {
      nail_sparkles(20);
      finish();
    }
  } else if (kind == "polisher" && n) {
    if (n->polish_nail()) {
      nail_sparkles(20);
      finish();
    }
  } else if (kind == "nail_polish" && n) {
    // No entry is marked finished here: `check_step` does not look at step 4, where the arrow is
    // shown from the start.
    const bool done = n->apply_polish(t->def_id);
    if (auto b = std::dynamic_pointer_cast<PolishBrush>(t)) b->particles();
    if (done) nail_sparkles(20);
  }
}

void NailStudio::turn_sticker(const ToolPtr& t, const std::optional<Hit>& hit) {
  auto n = hit ? std::dynamic_pointer_cast<Nail>(hit->object) : nullptr;
  double wanted = 0;
  if (n) {
    // The nail's direction comes from two of its points on the screen, so the lean and mirroring
    // of the paw are included. With the second point straight below the first, atan2 gives 90 and
    // the sticker is turned to 0; a direction of 95 gives 5.
    const Vec2 a = screen_of(*n, 0, 0), b = screen_of(*n, 0, 30);
    wanted = std::atan2(b.y - a.y, b.x - a.x) * 180 / M_PI - 90;
  }
  // While the nail under the sticker stays the same, or there is still none, the turn is left
  // alone; otherwise each small move would start the 100 ms tween again. Leaving a nail turns the
  // sticker back to 0.
  if (n == t->target_to_fix.lock() && (n || t->target_to_fix.expired())) return;
  t->cancel_transition("fix_rotation");
  t->add_transition("fix_rotation", t, tween(100, {{"rotation", wanted}}, "outSine"));
  t->target_to_fix = n;
}

void NailStudio::release_sticker(const ToolPtr& t) {
  auto n = t->target_to_fix.lock();
  t->target_to_fix.reset();
  if (!n) {
    park_tool(t);
    return;
  }
  const std::string key = t->fields.value("idx", "");
  // A sticker that was already on a nail is taken off that nail's list first. Doing it after
  // `apply_sticker` could remove the new entry when both are the same nail, since the key does not
  // change.
  if (t->fields.value("applied", false))
    if (auto old = nail(t->fields.value("paw_idx", ""), t->fields.value("nail_idx", "")))
      if (old->items && old->items->count(key)) old->items->erase(key);
  n->apply_sticker(t);
  // From here the sticker belongs to the nail, and the studio drops its own entry without
  // destroying the node.
  items->erase(key);
  if (auto pack = std::dynamic_pointer_cast<Stickers>(item(t->fields.value("parent_idx", ""))))
    pack->show_sticker(true, t->fields.value("pack_idx", ""), true);
  const Vec2 at = t->parent()->local_to_content(t->x, t->y);
  finish_particles(at.x, at.y, 20, 5);
}

void NailStudio::fall(const ToolPtr& t, std::function<void()> landed) {
  play("spa_drop_to_floor");
  const std::string key = t->fields.value("idx", "");
  Node* parent = t->parent();
  // The end lies one tool height below the visible bottom, so the tool is out of sight when it
  // stops: with a bottom of 340 and a height of 60 it is 400 on the screen, then turned into the
  // parent's coordinates.
  const float end = parent ? parent->content_to_local(0, bottom() + t->height()).y : t->y + 400;
  add_transition(key, t, tween(250, {{"y", end}}, "inSine", std::move(landed)));
}

void NailStudio::park_tool(const ToolPtr& t) {
  // Set before anything moves, so that `touch` ignores the tool on its way home.
  t->set_parking(true);
  t->on_park();
  std::weak_ptr<NailStudio> weak = std::static_pointer_cast<NailStudio>(shared_from_this());
  const std::string key = t->fields.value("idx", "");
  const std::string& kind = t->tool_kind;
  if (kind == "nail_polish") {
    // The brush carries the number of its bottle. If that bottle is gone there is no way home, and
    // the flag is cleared so the brush can be taken again.
    auto bottle = std::dynamic_pointer_cast<PolishBottle>(item("nail_polish_" + std::to_string(t->def_id)));
    if (bottle) bottle->park(std::static_pointer_cast<PolishBrush>(t));
    else t->set_parking(false);
    return;
  }
  if (kind == "cotton_stick") {
    // The number is copied out because the stick is destroyed before the box is told to show its
    // stick again. A pad, further down, needs nothing restored.
    const int id = t->def_id;
    fall(t, [weak, key, id] {
      auto s = weak.lock();
      if (!s) return;
      s->destroy_item(key);
      if (auto box = std::dynamic_pointer_cast<CottonSticks>(s->item("cotton_sticks"))) box->show_stick(true, id);
    });
    return;
  }
  if (kind == "cotton_pad") {
    fall(t, [weak, key] {
      if (auto s = weak.lock()) s->destroy_item(key);
    });
    return;
  }
  // A sticker pulled off a nail does not fly back to its pack, whose slot was already filled again
  // when it was applied; it falls to the floor.
  if (kind == "sticker" && t->fields.value("applied", false)) {
    std::weak_ptr<NailTool> wt = t;
    fall(t, [weak, wt, key] {
      auto s = weak.lock();
      auto st = wt.lock();
      if (!s || !st) return;
      auto n = s->nail(st->fields.value("paw_idx", ""), st->fields.value("nail_idx", ""));
      // The nail destroys the sticker only if its entry is this very node. Otherwise the sticker
      // is taken from the studio's list, if it is there, and destroyed directly; the locked
      // pointer keeps it alive until then.
      if (n && n->items && n->items->count(key) && n->items->at(key) == st) {
        n->destroy_item(key);
        return;
      }
      debug("warning - self destroy: " + key);
      if (s->items->count(key)) s->items->erase(key);
      st->destroy();
    });
    return;
  }
  if (kind == "sticker") {
    // A turn still running from the last nail would otherwise go on during the flight.
    t->cancel_transition("fix_rotation");
    auto pack = std::dynamic_pointer_cast<Stickers>(item(t->fields.value("parent_idx", "")));
    const std::string slot = t->fields.value("pack_idx", "");
    if (!pack) {
      destroy_item(key);
      return;
    }
    std::weak_ptr<Stickers> wp = pack;
    // The slot stays empty during the flight. On arrival the copy is destroyed and the pack's own
    // sticker is shown without animation, so the one takes the other's place.
    pack->park(std::static_pointer_cast<Sticker>(t), [weak, wp, key, slot] {
      auto s = weak.lock();
      if (!s) return;
      s->destroy_item(key);
      if (auto p = wp.lock()) p->show_sticker(true, slot, false);
    });
    return;
  }
  const std::string home = t->fields.value("parent_idx", "tools");
  auto git = groups->find(home);
  // False means the tool has no way home of its own, so the flag is cleared here. With true it is
  // left set, as the tool is still travelling.
  if (!t->park(git == groups->end() ? nullptr : git->second.get())) t->set_parking(false);
}

// --- the per-frame checks ---------------------------------------------------------------------------------

void NailStudio::attach_check(platform::input::ListenerId& id, void (NailStudio::*check)()) {
  // Removes an earlier listener first, so picking up tools one after another leaves one check per
  // id, not several in each frame.
  detach_check(id);
  std::weak_ptr<NailStudio> weak = std::static_pointer_cast<NailStudio>(shared_from_this());
  id = platform::input::bus().add("enterFrame", [weak, check](const Json&) {
    if (auto s = weak.lock()) ((*s).*check)();
    return false;
  });
}

void NailStudio::detach_check(platform::input::ListenerId& id) {
  if (id) platform::input::bus().remove(id);
  // Zero stands for no listener, which makes a second call harmless.
  id = 0;
}

void NailStudio::watch_glitter(std::optional<int> id) {
  // The number is kept beside the listener because the check uses it to tell this glitter's grains
  // from those of the others.
  glitter_id = id;
  if (id) attach_check(glitter_check_, &NailStudio::check_glitter);
  else detach_check(glitter_check_);
}

void NailStudio::watch_polish(std::optional<int> id) {
  nail_polish_id = id;
  if (id) attach_check(polish_check_, &NailStudio::check_polish);
  else detach_check(polish_check_);
}

void NailStudio::check_glitter() {
  if (!glitter_id) return;
  const int id = *glitter_id;
  auto st = targets.find(5);
  if (st == targets.end() || !st->second.count("glitter")) return;
  const std::string type = glitter_type(id);
  struct Spot {
    std::shared_ptr<Nail> nail;
    Vec2 at;
  };
  // The nails are placed on the screen once a frame, before the particles are gone through,
  // instead of once for each grain.
  std::vector<Spot> spots;
  for (const auto& e : st->second.at("glitter"))
    if (auto n = nail(e.paw, e.nail)) spots.push_back({n, screen_of(*n, 0, 20)});
  const double now = pp::clock_ms();
  std::vector<std::shared_ptr<Nail>> took;
  pp::for_each_particle([&](pp::Particle& p) {
    // Grains that have begun to fade have been counted already. Setting the start of the fade to
    // the present moment below is what puts a grain into that state.
    if (landed(p) || p.type_name() != type) return;
    const Vec2 s = p.screen();
    for (const auto& sp : spots)
      if (std::hypot(s.x - sp.at.x, s.y - sp.at.y) < 20) {
        // Mended: a grain lands once; counted on every frame of its fade, the coat grew with the frame rate.
        p.fadeOutStart = now;
        // A nail is listed once for each grain, so three grains in a frame add glitter three
        // times. Returning after the first match gives a grain to one nail only.
        took.push_back(sp.nail);
        return;
      }
  });
  // The coats are applied after the walk over the particles, so the sparkles they set off do not
  // start new particles during it.
  for (const auto& n : took)
    if (n->apply_glitter(id)) {
      const Vec2 a = screen_of(*n, 0, 20);
      finish_particles(a.x, a.y, 20, 5);
    }
}

void NailStudio::check_polish() {
  if (!nail_polish_id) return;
  auto st = targets.find(4);
  if (st == targets.end() || !st->second.count("nail_polish")) return;
  const std::string type = polish_type(*nail_polish_id);
  std::vector<Vec2> spots;
  for (const auto& e : st->second.at("nail_polish"))
    if (auto n = nail(e.paw, e.nail)) spots.push_back(screen_of(*n, 0, 20));
  const double end = pp::clock_ms() + 1000;
  pp::for_each_particle([&](pp::Particle& p) {
    // Drips have been dealt with. Setting the end of life and the start of the fade to the same
    // moment below is exactly what this test looks for, so each drop is turned into a drip once
    // and its second is not extended.
    if (dripping(p) || p.type_name() != type) return;
    const Vec2 s = p.screen();
    // A drop less than 19 from the middle point of a nail is left as it is; only when none of the
    // nails is that near does it become a drip.
    for (const auto& at : spots)
      if (std::hypot(s.x - at.x, s.y - at.y) < 19) return;
    // Paint that missed the nails runs down and is gone in a second.
    // A platform stand-in: this particle runtime keeps a particle in its emitter's draw layer, so a drip stays under the tools.
    p.dies = p.fadeOutStart = p.scaleOutStart = end;
    p.height = 28;
    p.alpha = 1;
    // In this particle system's units 0.1 is the slow one-second run down (0.001 would hang still).
    p.weight = 0.1f;
  });
}

// --- tear-down ------------------------------------------------------------------------------------------------

void NailStudio::on_game_destroy() {
  // The checks are registered on the global event bus, outside the studio, so they have to be
  // taken off explicitly.
  detach_check(glitter_check_);
  detach_check(polish_check_);
  lp::nails_sparkle_particles({.destroy = true});
  lp::sparkle_particles({.destroy = true});
  // With an empty table `hit_search` finds no step, so a late move can no longer work on a nail.
  targets.clear();
}

}  // namespace spa_nail
