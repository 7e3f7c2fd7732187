/*
 * Runs a solitaire in which a tapped column card that fits the played card flies onto the pile,
 * and a tap on the draw pile turns its next card there instead. The touch handlers change
 * draw_deck, field_deck and play_card at once and let transitions bring the picture up to date, so
 * rules are judged on the decks and not on where the cards are drawn. Cards are found again
 * through items under solitaire::key, and timers and transitions hold weak pointers to the game
 * and look cards up or lock them when they fire. `locked` stops play after a win or a loss, and
 * `drawing` stops a second draw until the first has landed. The scene's hooks pause the game, end
 * it, or continue it with a joker on the pile.
 */
#include "game/minigames/board/minigame_solitaire.hpp"

#include <algorithm>
#include <cmath>

#include "game/core/settings.hpp"
#include "game/core/startup_globals.hpp"
#include "game/display/node_slots.hpp"
#include "game/display/ui_effects.hpp"
#include "game/minigames/minigame_lib_ui.hpp"
#include "game/minigames/minigame_scene_template.hpp"
#include "game/minigames/ui_parts.hpp"
#include "game/minigames/versus/versus_game.hpp"
#include "game/services/gamenetworks/lib_gamenetworks.hpp"
#include "platform/bmfont/bitmap_text.hpp"
#include "platform/display/stage.hpp"
#include "platform/log/log.hpp"
#include "platform/particles/particles.hpp"

namespace minigame_solitaire {

namespace display = platform::display;
namespace pp = platform::particles;
using namespace minigame_parts;
using solitaire::Card;

namespace {

void dbg(const std::string& m) { minigame_scene_template::game_debug(kSceneName, m); }

// Its signature also suits solitaire::deal, so the shuffle and the scenery draw from the same
// generator.
int rnd(int lo, int hi) { return minigame_lib_ui::random_int(lo, hi); }

using versus::to;

using Steps = std::vector<platform::anim::TransitionParams>;
using Before = std::map<std::size_t, std::function<void()>>;

// Runs step i of `steps` on `node` under the owner's named transition, the
// next when it ends, and `done` after the last; `before` runs at the start
// of the step of its index.
void run_step(std::weak_ptr<display::Node> owner, const std::string& name, std::weak_ptr<display::Node> node,
              std::shared_ptr<const Steps> steps, std::size_t i, std::function<void()> done,
              std::shared_ptr<const Before> before) {
  // Owner and node are locked afresh at each step; if either has gone, the chain stops without
  // calling `done`.
  auto o = std::static_pointer_cast<lib_object::DisplayObject>(owner.lock());
  auto n = node.lock();
  if (!o || !n) return;
  // The lookup comes before the end test, so an entry whose index equals the number of steps would
  // run just before `done`.
  if (auto it = before->find(i); it != before->end()) it->second();
  // An empty list of steps lands here on the first call and runs `done` at once.
  if (i >= steps->size()) {
    if (done) done();
    return;
  }
  auto p = (*steps)[i];
  // The next step is added from the end of this one under the same name, so a chain takes up one
  // named transition of the owner however many steps it has.
  p.on_complete = [owner, name, node, steps, i, done, before](const auto&) {
    run_step(owner, name, node, steps, i + 1, done, before);
  };
  o->add_transition(name, n, p);
}

// Puts the steps and hooks into shared constant storage, since each completion callback needs them
// after this call has returned. The first step starts before chain returns. The owner must already
// be held by a shared_ptr, or shared_from_this throws.
void chain(lib_object::DisplayObject& owner, const std::string& name, const NodePtr& node, Steps steps,
           std::function<void()> done, Before before = {}) {
  run_step(owner.shared_from_this(), name, node, std::make_shared<const Steps>(std::move(steps)), 0, std::move(done),
           std::make_shared<const Before>(std::move(before)));
}

// A firefly's bob: to its base plus or minus d, and back, for ever.
void bob(std::weak_ptr<display::Node> owner, std::weak_ptr<display::Node> fly, const std::string& key, float base,
         float d, double ms) {
  // Flipping the sign of d turns the motion round: with base 100 and d 5 the targets are 105, 95,
  // 105 and so on. The first leg covers 5 and later ones 10, each in the same time. The loop ends
  // when the owner or the fly has gone.
  auto o = std::static_pointer_cast<lib_object::DisplayObject>(owner.lock());
  auto f = fly.lock();
  if (!o || !f) return;
  auto p = to(ms, {{"y", base + d}}, "inOutSine");
  p.on_complete = [owner, fly, key, base, d, ms](const auto&) { bob(owner, fly, key, base, -d, ms); };
  o->add_transition(key, f, p);
}

// A node without slots has had no such effect yet and counts as idle. Callers ask this before
// adding a shake or a hint, so that repeated taps don't restart one in progress.
bool running(const NodePtr& node) {
  auto* s = node_slots::find(*node);
  return s && s->transition.is_running();
}

void bounce_hint(const NodePtr& node) {
  // Two pulses to 1.1 and back, 500 ms in all, ending at normal scale.
  ui_effects::BounceParams b;
  b.name = "transition";
  b.times = {125, 125, 125, 125};
  b.scales = {1.1, 1, 1.1, 1};
  ui_effects::bounce(node, std::move(b));
}

}  // namespace

// --- Cards -----------------------------------------------------------------------------------

void CardObject::set_card(const std::string& state) {
  // Exactly one of the states "show", "hide" and "done" is expected. "done" hides the whole card
  // but keeps its node in items; any other word would leave a visible node with its three images
  // hidden.
  auto& it = *items;
  isVisible = state != "done";
  it["front_image"]->isVisible = state == "show";
  it["shadow_image"]->isVisible = state == "show";
  it["back_image"]->isVisible = state == "hide";
}

// Builds a card and registers it in items under its key, which must therefore be unique among the
// cards in play. Placing it in a layer or group, choosing its face and setting `touchable` are
// left to the caller.
std::shared_ptr<CardObject> Solitaire::new_card(const Card& c) {
  auto o = std::make_shared<CardObject>();
  o->card = c;
  o->name = solitaire::key(c);
  o->data = {{"color", c.color}, {"number", c.number}};
  auto shadow = display::new_image(o.get(), std::string(kFolder) + "card_shadow.png", 68, 110);
  auto back = display::new_image(o.get(), std::string(kFolder) + "card_bg" + std::to_string(card_back) + ".png", 68, 100);
  auto front = display::new_image(o.get(), std::string(kFolder) + "card_" + solitaire::rank_name(c) + ".png", 68, 100);
  (*o->items)["shadow_image"] = shadow;
  (*o->items)["back_image"] = back;
  (*o->items)["front_image"] = front;
  (*items)[o->name] = o;
  // The card is held by the game's items, so a strong pointer in its listener would keep the two
  // alive in a circle.
  std::weak_ptr<Solitaire> w = std::static_pointer_cast<Solitaire>(shared_from_this());
  o->add_touch_listener([w, c](const display::TouchEvent& e) {
    auto g = w.lock();
    return g ? g->on_field_card_touch(c, e) : false;
  });
  return o;
}

std::shared_ptr<CardObject> Solitaire::card(const Card& c) const {
  // items also holds labels, images and groups, so both an unknown key and a node that is not a
  // card give null.
  auto it = items->find(solitaire::key(c));
  return it == items->end() ? nullptr : std::dynamic_pointer_cast<CardObject>(it->second);
}

// --- Building --------------------------------------------------------------------------------

void Solitaire::create() {
  const auto& m = display::stage().metrics();
  const float cx = m.contentWidth / 2, cy = m.contentHeight / 2;
  // The layers come first because the scenery, the emitter and the cards fetch them by name.
  for (const char* l : {"back", "cloud_layer", "firefly_layer", "middle", "front"}) add_layer(l);
  auto bg = display::new_image(layer("back").get(), std::string(kFolder) + "bg.png", 704, 360);
  bg->x = cx;
  bg->y = cy;
  (*items)["bg"] = bg;
  for (int i = 1; i <= cloud_count; ++i) new_cloud(i, true);
  for (int i = 1; i <= firefly_count; ++i) new_firefly(i);

  // Both star types share these settings and differ in the six arguments: the crown's stars are
  // slower and additive, the win's are faster and spread from a wider ring.
  auto star = [&](float speed, float speed_var, float fade_out, float fade_delay, float radius, bool additive) {
    pp::TypeSettings t;
    t.images = {"images/particles/star_particle.png"};
    t.imageWidth = t.imageHeight = 20;
    t.velocityStart = speed;
    t.velocityVariation = speed_var;
    t.velocityChange = -1.25f;
    t.directionVariation = 360;
    t.alphaStart = 0;
    t.alphaVariation = 0.5f;
    t.fadeInSpeed = 2;
    t.fadeOutSpeed = fade_out;
    t.fadeOutDelay = fade_delay;
    t.scaleStart = 0.5f;
    t.scaleVariation = 0.5f;
    t.scaleInSpeed = 0.25f;
    t.scaleMax = 1;
    t.emissionShape = pp::Shape::Ring;
    t.emissionRadius = radius;
    t.emissionStep = 30;
    t.lifeTime = 3000;
    t.rotationVariation = 360;
    t.rotationChange = 240;
    t.killOutsideScreen = false;
    t.additive = additive;
    return t;
  };
  // Types and emitters are reached by name and not through this object, so leftovers under the
  // same names are dropped before new ones are made.
  pp::delete_type("CrownParticles");
  pp::delete_type("WinParticles");
  pp::create_type("CrownParticles", star(20, 30, -2, 600, 10, true));
  pp::create_type("WinParticles", star(70, 130, -1, 700, 50, false));
  pp::delete_emitter("CrownEmmiter");
  // Made here but not started: on_field_card_touch moves it to the emptied column's crown and
  // starts it there.
  if (auto e = pp::create_emitter("CrownEmmiter", cx, cy + 50, 0, false, false)) {
    e->attach("CrownParticles", 60, 75, 300);
    layer("front")->insert(e);
  }
  paused = locked = drawing = false;
  wrong_taps = combo = total_score = 0;
  const auto dealt = solitaire::deal(rnd);
  card_back = rnd(1, 3);  // drawn after the shuffle, as the deal's last step
  // Must follow the choice of card_back, which new_card uses to name the back image.
  init_level_images(dealt);
}

void Solitaire::init_level_images(const solitaire::Deal& d) {
  // Keys are gathered first because destroying an item while walking the map could invalidate the
  // iterator.
  std::vector<std::string> old;
  for (auto& [key, node] : *items)
    if (std::dynamic_pointer_cast<CardObject>(node) || key == "draw_deck_group") old.push_back(key);
  for (const auto& key : old) destroy_item(key);
  draw_deck = d.draw_deck;
  field_deck = d.field;
  play_card = d.play_card;
  locked = drawing = false;
  const auto& m = display::stage().metrics();
  const float cx = m.contentWidth / 2, cy = m.contentHeight / 2;
  // The centre of the played pile, kept as members because every flight, popup and the joker aim
  // at it.
  pile_x = cx + 39;
  pile_y = cy + 97;
  auto group = display::new_group(layer("middle").get());
  group->name = "draw_deck_group";
  group->x = cx - 47.5f;
  group->y = cy + 97;
  group->isHitTestable = true;
  (*items)["draw_deck_group"] = group;
  auto shadow = display::new_image(group.get(), std::string(kFolder) + "card_shadow.png", 68, 110);
  shadow->name = "draw_deck_shadow";
  (*items)["draw_deck_shadow"] = shadow;
  // The deck's last card is inserted last and is the one on_draw_pile_touch takes. Each card sits
  // 0.5 further right than the one before, so the third is at x = 1.5.
  for (std::size_t k = 0; k < draw_deck.size(); ++k) {
    auto c = new_card(draw_deck[k]);
    group->insert(c);
    c->x = 0.5f * (k + 1);
    c->set_card("hide");
  }
  // On the pile's top card, over the plate its back leaves for the count.
  auto counter = new_label(group.get(), std::to_string(draw_deck.size()) + "x", 8, -2, 25, "draw_deck_counter");
  counter->tint = {1, 1, 1, 1};
  (*items)["draw_deck_counter"] = counter;
  std::weak_ptr<Solitaire> w = std::static_pointer_cast<Solitaire>(shared_from_this());
  group->add_touch_listener([w](const display::TouchEvent& e) {
    auto g = w.lock();
    return g ? g->on_draw_pile_touch(e) : false;
  });
  auto pc = new_card(play_card);
  layer("middle")->insert(pc);
  pc->x = pile_x;
  pc->y = pile_y;
  pc->set_card("show");
  for (int i = 1; i <= solitaire::kColumns; ++i) {
    const auto& column = field_deck[i - 1];
    // Columns run from right to left, 78 apart: column 1 is at cx + 195, column 2 at cx + 117.
    const float x = cx - (i - 3.5f) * 78;
    for (std::size_t j = 1; j <= column.size(); ++j) {
      auto c = new_card(column[j - 1]);
      layer("middle")->insert(c);
      // `row` holds the column's number counted from 1, so its deck is field_deck[row - 1]; `line`
      // is the place within the column.
      c->row = i;
      c->line = static_cast<int>(j);
      c->x = x;
      c->y = cy - 78 + 10.f * j;
      // A column's last card alone starts face up and touchable. The touch handler relies on this
      // when it removes the played card with pop_back.
      const bool top = j == column.size();
      c->set_card(top ? "show" : "hide");
      c->touchable = top;
    }
    // An invisible marker that keeps the column's position for the particle emitter once the cards
    // are gone.
    auto crown = display::new_rect(layer("middle").get(), x, cy - 70, 1, 1);
    crown->name = "crown_" + std::to_string(i);
    crown->alpha = 0;
    (*items)[crown->name] = crown;
  }
}

// --- Scenery ---------------------------------------------------------------------------------

void Solitaire::new_cloud(int index, bool initial) {
  static const struct {
    const char* file;
    float w, h, y;
  } clouds[4] = {{"cloud1.png", 193, 106, 100}, {"cloud3.png", 78, 33, 200}, {"cloud2.png", 218, 121, 100},
                 {"cloud4.png", 110, 47, 200}};
  // The index is counted from 1 and wraps round the table, so a fifth cloud would look like the
  // first.
  const auto& c = clouds[(index - 1) % 4];
  const std::string key = "cloud_" + std::to_string(index);
  cancel_transition(key);
  // The node is made on the first call and reused on each later crossing.
  auto it = items->find(key);
  NodePtr cloud;
  if (it == items->end()) {
    cloud = display::new_image(layer("cloud_layer").get(), std::string(kFolder) + c.file, c.w, c.h);
    cloud->name = key;
    cloud->alpha = 0.7f;
    (*items)[key] = cloud;
  } else {
    cloud = it->second;
  }
  const auto& m = display::stage().metrics();
  const float left = m.screenOriginX, right = m.contentWidth - m.screenOriginX;
  cloud->y = c.y - rnd(0, 30);
  if (rnd(1, 2) == 1) cloud->xScale = -cloud->xScale;
  // Half the width, added at both ends so that the cloud enters and leaves wholly beyond the
  // screen's edges.
  const float h = c.w / 2;
  double time;
  if (initial) {
    // First placement spreads the clouds a quarter of the width apart. The time grows at 105 s per
    // quarter, which matches the 420 s of a full crossing, so a cloud further right doesn't drift
    // faster.
    cloud->x = index * m.actualContentWidth / 4 + rnd(-30, 30);
    time = index * 105000.0;
  } else {
    cloud->x = right + h + rnd(static_cast<int>(h / 2), static_cast<int>(h));
    time = 420000;
  }
  // Up to a minute either way, so cloud 1 first takes between 45 and 165 s.
  time += 1000.0 * rnd(-60, 60);
  auto p = to(time, {{"x", left - h - rnd(static_cast<int>(h / 2), static_cast<int>(h))}});
  std::weak_ptr<Solitaire> w = std::static_pointer_cast<Solitaire>(shared_from_this());
  // At the left edge the same cloud starts again from the right with a new height, perhaps
  // mirrored.
  p.on_complete = [w, index](const auto&) {
    if (auto g = w.lock()) g->new_cloud(index, false);
  };
  add_transition(key, cloud, p);
}

void Solitaire::new_firefly(int index) {
  const auto& m = display::stage().metrics();
  const std::string key = "firefly_" + std::to_string(index);
  auto f = display::new_image(layer("firefly_layer").get(), std::string(kFolder) + "firefly.png", 25, 25);
  f->name = key;
  f->blend = display::BlendMode::Add;
  f->xScale = f->yScale = rnd(35, 75) / 100.f;
  (*items)[key] = f;
  // The screen is split into cells of 30: a width of 480 gives 16 columns. Rows are drawn from a
  // third of the way down, which keeps the fireflies out of the top.
  const int cols = static_cast<int>(m.actualContentWidth / 30), rows = static_cast<int>(m.actualContentHeight / 30);
  // Each draw in a statement of its own, so that every compiler draws them
  // in this order.
  const int col = rnd(1, cols);
  f->x = m.screenOriginX + 30.f * col + rnd(-10, 10);
  const int row = rnd(rows / 3, rows);
  f->y = m.screenOriginY + 30.f * row + rnd(-10, 10);
  const int speed = rnd(3, 6);
  const int d = speed * (rnd(1, 2) == 1 ? 1 : -1);
  // The time grows with the distance, so wide and narrow bobs move at a similar pace: d = 4 takes
  // 1300 to 1400 ms a leg.
  bob(shared_from_this(), f, key + "_bob", f->y, static_cast<float>(d), 300.0 * std::abs(d) + rnd(100, 200));
  const double T = 2000 + rnd(500, 1000);
  ui_effects::BounceAlphaParams pulse;
  pulse.name = "transition";
  // With T = 2500 the steps last 750, 875, 750 and 875 ms. The values hold bright, fade, hold dim
  // and brighten again; ending on 1, where the next round begins, avoids a jump at the loop.
  pulse.times = {0.3 * T, 0.35 * T, 0.3 * T, 0.35 * T};
  pulse.values = {1, 0.35, 0.35, 1};
  pulse.easings = {{2, "outSine"}, {4, "inSine"}};
  pulse.loop = true;
  ui_effects::bounce_alpha(f, std::move(pulse));
}

// --- Play ------------------------------------------------------------------------------------

bool Solitaire::on_draw_pile_touch(const display::TouchEvent& e) {
  // Later phases and refused taps still return true, so the pile claims the touch without acting
  // on it.
  if (e.phase != "began") return true;
  if (locked || drawing || draw_deck.empty()) return true;
  const Card previous = play_card;
  // The new card counts as played from here, before it has flown, so field cards tapped during the
  // flight are compared with it.
  play_card = draw_deck.back();
  draw_deck.pop_back();
  auto c = card(play_card);
  auto group = (*items)["draw_deck_group"];
  // The card's position is relative to the group. It is turned into layer coordinates before the
  // card changes parent, or the card would jump.
  const float sx = group->x + c->x, sy = group->y + c->y;
  layer("middle")->insert(c);
  c->x = sx;
  c->y = sy;
  c->to_front();
  drawing = true;
  std::weak_ptr<Solitaire> w = std::static_pointer_cast<Solitaire>(shared_from_this());
  std::weak_ptr<CardObject> wc = c;
  // The card grows, narrows to 0.001, widens and settles, 600 ms in all. The 300 ms flight starts
  // with step 1, and the face is swapped as step 2 starts, when the card is too thin for the
  // change to show. The previous card stays visible until the end so that the pile never looks
  // bare.
  chain(*this, "deck_card_move", c,
        {to(150, {{"xScale", 1.15}, {"yScale", 1.15}}, "inSine"), to(150, {{"xScale", 0.001}}, "inSine"),
         to(150, {{"xScale", 1.1}}, "outSine"), to(150, {{"xScale", 1}, {"yScale", 1}}, "outSine")},
        [w, previous] {
          auto g = w.lock();
          if (!g) return;
          g->drawing = false;
          if (auto p = g->card(previous)) p->set_card("done");
        },
        {{1, [wc, w] {
            auto cc = wc.lock();
            auto g = w.lock();
            if (cc && g)
              g->add_transition("deck_card_fly", cc, to(300, {{"x", g->pile_x}, {"y", g->pile_y}}, "inOutSine"));
          }},
         {2, [wc] {
            if (auto cc = wc.lock()) cc->set_card("show");
          }}});
  if (auto counter = std::dynamic_pointer_cast<platform::bmfont::BitmapText>((*items)["draw_deck_counter"])) {
    counter->set_text(std::to_string(draw_deck.size()) + "x");
    // Follows the new top card, which lies 0.5 further left than the one taken.
    counter->x -= 0.5f;
    if (draw_deck.empty()) counter->isVisible = false;
  }
  if (draw_deck.empty()) (*items)["draw_deck_shadow"]->isVisible = false;
  sound("sol_card_move");
  // Drawing breaks the run, so the next field card counts as the first of a new combo.
  combo = 0;
  game_over_check();
  return true;
}

bool Solitaire::on_field_card_touch(const Card& c, const display::TouchEvent& e) {
  auto obj = card(c);
  // Covered cards, cards still turning over and cards already played decline the touch here.
  if (!obj || !obj->touchable) return false;
  if (e.phase != "began") return true;
  if (locked) return true;
  if (!solitaire::fits(c, play_card)) {
    // Every second wrong tap brings the hints. A draw or a correct play clears the count through
    // game_over_check.
    if (++wrong_taps >= 2) {
      wrong_taps = 0;
      show_hints();
    }
    // A card still busy is not shaken again, though the tap has already been counted above.
    if (!running(obj)) {
      sound("sol_wrong_card");
      ui_effects::BounceXYParams shake;
      shake.name = "transition";
      shake.times = {75, 75, 75, 75};
      shake.offsets_x = {-1, 2, -2, 1};
      shake.offsets_y = {0, 0, 0, 0};
      ui_effects::bouncexy(obj, std::move(shake));
    }
    return true;
  }
  const Card previous = play_card;
  play_card = c;
  // Cleared at once, since a second tap during the flight would otherwise remove another card from
  // the column.
  obj->touchable = false;
  obj->to_front();
  std::weak_ptr<Solitaire> w = std::static_pointer_cast<Solitaire>(shared_from_this());
  const std::string k = solitaire::key(c);
  // x and y run as separate transitions named by card, so several cards can be in flight together.
  // The y chain rises 25 in 250 ms and drops to the pile in 350 ms, which adds up to the 600 ms of
  // the x move.
  add_transition("move_x_" + k, obj, to(600, {{"x", pile_x}}, "inOutSine"));
  chain(*this, "move_y_" + k, obj, {to(250, {{"y", obj->y - 25}}, "inOutSine"), to(350, {{"y", pile_y}}, "inOutSine")},
        [w, previous] {
          auto g = w.lock();
          if (!g) return;
          // Keeps the earlier card visible if it has become the played card again in the meantime.
          if (auto p = g->card(previous); p && !(p->card == g->play_card)) p->set_card("done");
        });
  auto& column = field_deck[obj->row - 1];
  column.pop_back();
  bool row_done = false, game_done = false;
  if (!column.empty()) {
    reveal(card(column.back()));
  } else {
    row_done = true;
    // Needs checking just when a column empties, since no other play can clear the field.
    game_done = std::all_of(field_deck.begin(), field_deck.end(), [](const auto& col) { return col.empty(); });
    if (game_done) {
      // Set before the win sequence, and it also skips game_over_check below: with the field and
      // the draw pile both empty, that check would report a loss.
      locked = true;
      on_game_completed();
    }
    if (auto e2 = pp::find_emitter("CrownEmmiter")) {
      auto crown = (*items)["crown_" + std::to_string(obj->row)];
      e2->x = crown->x;
      e2->y = crown->y;
      e2->start();
    }
    sound("sol_row_done");
  }
  sound("sol_card_move");
  give_score(row_done, game_done);
  if (!locked) game_over_check();
  return true;
}

void Solitaire::reveal(const std::shared_ptr<CardObject>& top) {
  // card() gives null for a missing card, and then there is nothing to turn.
  if (!top) return;
  std::weak_ptr<CardObject> wc = top;
  auto first = to(150, {{"xScale", 1.15}, {"yScale", 1.15}}, "inOutSine", 250);
  // Turns the card over as the draw pile does, but in place. It becomes touchable after the last
  // step, while field_deck already counts it as the top, so hints and game_over_check consider it
  // before it can be tapped.
  chain(*this, "reveal_" + solitaire::key(top->card), top,
        {first, to(150, {{"xScale", 0.001}}, "inSine"), to(150, {{"xScale", 1.1}}, "outSine"),
         to(150, {{"xScale", 1}, {"yScale", 1}}, "inOutSine")},
        [wc] {
          if (auto c = wc.lock()) c->touchable = true;
        },
        {{2, [wc] {
            if (auto c = wc.lock()) c->set_card("show");
          }}});
}

void Solitaire::show_hints() {
  bool any = false;
  // Bounces every top card that fits. The draw pile is hinted at when no column offers a move and
  // cards remain in it.
  for (const auto& column : field_deck) {
    if (column.empty() || !solitaire::fits(column.back(), play_card)) continue;
    any = true;
    auto c = card(column.back());
    if (c && !running(c)) bounce_hint(c);
  }
  auto group = (*items)["draw_deck_group"];
  if (!any && !draw_deck.empty() && !running(group)) bounce_hint(group);
}

void Solitaire::game_over_check() {
  // Runs after each draw and each play that doesn't win, which makes it the place where the wrong
  // taps are forgotten.
  wrong_taps = 0;
  // A remaining draw card is always a possible move, so the field needs looking at when the pile
  // is empty.
  if (!draw_deck.empty()) return;
  for (const auto& column : field_deck)
    if (!column.empty() && solitaire::fits(column.back(), play_card)) return;
  // Locks at once, as the dialog follows 1500 ms later and taps must not count meanwhile;
  // continue_callback unlocks.
  locked = true;
  death_callback();
}

void Solitaire::popup(const std::string& text, double delay, float size, float dy) {
  auto u = ui.lock();
  // Without an interface the message is dropped and the game goes on.
  if (!u) return;
  u->set_score_text(std::nullopt, {{"text", text}, {"x", pile_x + 75}, {"y", pile_y + dy}, {"size", size},
                                   {"play_delay", delay}, {"fade", 300}, {"distance", 15}});
}

void Solitaire::give_score(bool row_done, bool game_done) {
  // Raised before scoring, so the first card after a draw scores with combo 1 and the combo text
  // appears from the second on.
  ++combo;
  const int cards_left = static_cast<int>(draw_deck.size());
  const int points = solitaire::play_points(combo, row_done, game_done, cards_left);
  // The delays of 0, 500, 1500 and 2500 ms keep the messages from covering each other at the same
  // spot.
  if (combo > 1) popup(std::to_string(combo) + text("mng_combo"), 0, 12, 25);
  if (row_done) popup(text("mng_row_done"), 500, 12, 25);
  if (game_done) {
    popup(text("mng_game_done"), 1500, 12, 25);
    // The card bonus follows the game-done text by another 1000 ms.
    popup(std::to_string(cards_left) + "x " + text("mng_card_bonus"), 2500, 12, 25);
  }
  total_score += points;
  if (auto u = ui.lock())
    u->set_score_text(total_score, {{"inc_score", points}, {"x", pile_x + 75}, {"y", pile_y + 10}, {"size", 16},
                                    {"fade", 300}, {"distance", 15}});
}

void Solitaire::on_game_completed() {
  dbg("GAME COMPLETED");
  if (startup_globals().gamenetworks) lib_gamenetworks::increment_achievement("achievement_card_master", 1);
  const auto& m = display::stage().metrics();
  std::weak_ptr<Solitaire> w = std::static_pointer_cast<Solitaire>(shared_from_this());
  for (int k = 1; k <= 5; ++k) {
    // Captures the metrics by value, as the timer fires after this function has returned. The
    // bursts come at 250 to 1250 ms, each at a random point at least 100 inside the screen's
    // edges.
    add_timer("win_burst_" + std::to_string(k), 250.0 * k, [w, k, m](platform::anim::TimerEvent&) {
      auto g = w.lock();
      if (!g) return;
      const std::string name = "WinEmmiter_" + std::to_string(k);
      pp::delete_emitter(name);
      const float x = static_cast<float>(rnd(static_cast<int>(m.screenOriginX + 100),
                                             static_cast<int>(m.contentWidth - m.screenOriginX - 100)));
      const float y = static_cast<float>(rnd(static_cast<int>(m.screenOriginY + 100),
                                             static_cast<int>(m.contentHeight - m.screenOriginY - 100)));
      if (auto e = pp::create_emitter(name, x, y, 0, false, false)) {
        e->attach("WinParticles", 60, 75, 0);
        g->layer("front")->insert(e);
        e->start();
      }
    });
  }
  sound("sol_end_stars");
  // Draw cards left at the win are dropped one by one, starting at 750 ms; the lock keeps their
  // number unchanged until then.
  if (!draw_deck.empty()) {
    const int n = static_cast<int>(draw_deck.size());
    add_timer("end_cards", 750, [w, n](platform::anim::TimerEvent&) {
      if (auto g = w.lock()) g->end_cards_animation(n);
    });
  }
  // The result waits for 3 s of effects and passes true with its own text, unlike the plain call
  // in death_callback.
  add_timer("win_delay", 3000, [w](platform::anim::TimerEvent&) {
    auto g = w.lock();
    if (!g) return;
    if (auto u = g->ui.lock()) u->death_controller(true, text("mng_game_completed"));
  });
}

void Solitaire::end_cards_animation(int n) {
  const auto& m = display::stage().metrics();
  auto group = (*items)["draw_deck_group"];
  std::weak_ptr<Solitaire> w = std::static_pointer_cast<Solitaire>(shared_from_this());
  // Walks from the top card down without removing any: with ten cards, d = 0 takes the top one and
  // the counter then reads "9x".
  for (int d = 0; d < n && d < static_cast<int>(draw_deck.size()); ++d) {
    const Card c = draw_deck[draw_deck.size() - 1 - d];
    const int below = static_cast<int>(draw_deck.size()) - 1 - d;
    const bool bottom = below == 0;
    // The cards are children of the group, so its y is taken off the target. The extra 50 is half
    // a card's height, enough to carry it past the bottom edge.
    const float to_y = m.contentHeight - m.screenOriginY + 50 - group->y;
    add_timer("end_card_" + std::to_string(d), 150.0 * d, [w, c, below, bottom, to_y](platform::anim::TimerEvent&) {
      auto g = w.lock();
      if (!g) return;
      sound("sol_success");
      if (auto counter = std::dynamic_pointer_cast<platform::bmfont::BitmapText>((*g->items)["draw_deck_counter"]))
        counter->set_text(std::to_string(below) + "x");
      if (bottom) {
        (*g->items)["draw_deck_counter"]->isVisible = false;
        (*g->items)["draw_deck_shadow"]->isVisible = false;
      }
      if (auto obj = g->card(c))
        g->add_transition("end_card_" + solitaire::key(c), obj, to(500, {{"x", obj->x + 10}, {"y", to_y}}, "inBack"));
    });
  }
}

void Solitaire::pause_callback() {
  paused = !paused;
  pause(paused);
}

void Solitaire::death_callback() {
  std::weak_ptr<Solitaire> w = std::static_pointer_cast<Solitaire>(shared_from_this());
  // Serves both game_over_check and the scene's hook; the delay leaves the last move visible
  // before the dialog.
  add_timer("death_delay", 1500, [w](platform::anim::TimerEvent&) {
    auto g = w.lock();
    if (!g) return;
    if (auto u = g->ui.lock()) u->death_controller();
  });
}

void Solitaire::continue_callback() {
  if (paused) pause_callback();
  // If the joker is already the played card, this hides it for a moment and the code below shows
  // it again.
  if (auto p = card(play_card)) p->set_card("done");
  const Card joker{0, 3};
  // A second continue reuses the joker that is still in items; building another would replace that
  // entry while the old node stayed in its layer.
  auto j = card(joker);
  if (!j) j = new_card(joker);
  layer("middle")->insert(j);
  j->to_front();
  j->x = pile_x;
  j->y = pile_y;
  j->xScale = j->yScale = 1;
  j->set_card("show");
  // The joker lies on the pile and belongs to no column, so a tap must not reach the code that
  // uses its `row`.
  j->touchable = false;
  play_card = joker;
  // Lifts the lock set by game_over_check, so play goes on against the joker with the score and
  // the field as they were.
  locked = false;
}

std::shared_ptr<Solitaire> new_minigame_solitaire() {
  auto g = std::make_shared<Solitaire>();
  g->name = kSceneName;
  dbg("new_minigame_solitaire()");
  lib_object::extend_on_destroy(*g, [](lib_object::DisplayObject& o) {
    auto& s = static_cast<Solitaire&>(o);
    dbg("Destroy solitaire minigame");
    s.draw_deck.clear();
    for (auto& col : s.field_deck) col.clear();
  });
  // Called here and not from a constructor because create uses shared_from_this, which needs the
  // shared_ptr to exist.
  g->create();
  return g;
}

void register_scene() {
  minigame_scene_template::set_constructor(kSceneName, [](minigame_scene_template::MinigameScene&, const Json&) {
    auto game = new_minigame_solitaire();
    minigame_scene_template::Game hooks;
    // The scene's `object` holds the game strongly while the callbacks hold it weakly, so a
    // callback that outlives the game does nothing.
    hooks.object = game;
    std::weak_ptr<Solitaire> w = game;
    hooks.pause_callback = [w] {
      if (auto g = w.lock()) g->pause_callback();
    };
    hooks.death_callback = [w](const Json&) {
      if (auto g = w.lock()) g->death_callback();
    };
    hooks.continue_callback = [w] {
      if (auto g = w.lock()) g->continue_callback();
    };
    hooks.is_paused = [w] {
      // A game that has gone counts as not paused.
      auto g = w.lock();
      return g && g->paused;
    };
    // The game is built before it is given its interface; until this runs, `ui` is empty and
    // popups and dialogs are skipped.
    hooks.after_build = [w](minigame_lib_ui::MinigameUI* ui) {
      auto g = w.lock();
      if (g && ui) g->ui = std::static_pointer_cast<minigame_lib_ui::MinigameUI>(ui->shared_from_this());
    };
    return hooks;
  });
}

}  // namespace minigame_solitaire
