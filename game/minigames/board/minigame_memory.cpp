/*
 * Runs a card-pairing board for one to four players as a minigame scene. restart() shows the setup
 * panel, whose play button goes through button_handler and run_action to start(), which deals the
 * cards. Touches then open cards, and a timer after the second one leads to match_found or
 * close_tiles, until no pair is left and game_over shows the result. can_play, opened_tiles and
 * the "dialog" item decide what input is taken. Steps that run later reach the game by weak
 * pointer and end quietly when it is gone.
 */
#include "game/minigames/board/minigame_memory.hpp"

#include <algorithm>
#include <cmath>

#include "game/core/settings.hpp"
#include "game/core/startup_globals.hpp"
#include "game/display/utils_screen.hpp"
#include "game/home/interface/gate.hpp"
#include "game/home/interface/interface_module.hpp"
#include "game/home/interface/main_interface.hpp"
#include "game/minigames/board/memory_figures.hpp"
#include "game/minigames/board/memory_panel.hpp"
#include "game/minigames/minigame_lib_ui.hpp"
#include "game/minigames/minigame_scene_template.hpp"
#include "game/minigames/ui_parts.hpp"
#include "game/minigames/versus/result_dialog.hpp"
#include "game/minigames/versus/versus_game.hpp"
#include "game/state/lib_stats.hpp"
#include "platform/display/stage.hpp"
#include "platform/input/event_bus.hpp"
#include "platform/input/touch.hpp"
#include "platform/log/log.hpp"
#include "platform/particles/particles.hpp"
#include "platform/scene/scene.hpp"

namespace minigame_memory {

namespace display = platform::display;
using namespace minigame_parts;
using memory_tables::kFolder;

namespace {

// Logs just when the debug setting is on.
void dbg(const std::string& m) {
  if (settings::flag("debug")) platform::log::debug("MINIGAME-MEMORY", m);
}

using versus::to;

void minigame_event(bool on) { platform::input::bus().dispatch("minigame", {{"which", kSceneName}, {"start", on}}); }

void leave_to_menu() {
  platform::scene::Options o;
  o.effect = startup_globals().effect_next;
  o.time = startup_globals().effect_time;
  platform::scene::goto_scene("minigame_choose_menu", o);
}

}  // namespace

// --- Cards -----------------------------------------------------------------------------------

bool Tile::face_up() const { return !layers->at("back")->isVisible; }

// Turns the card in four steps of 100, 200, 200 and 50 ms: swell, squeeze thin, widen again with
// the other side showing, settle. The steps are written last to first because each one's
// on_complete holds a copy of the next, so a step's handlers must be set before it is captured.
void Tile::flip(std::function<void()> callback) {
  // A flip to the back enables the card again at its end; one to the front does not, so an open
  // card cannot be touched twice.
  enabled = false;
  to_front();
  // Read now and kept by value, since the visible side changes in the middle of the turn.
  const bool to_back = face_up();
  cancel_transition("flip");
  std::weak_ptr<Tile> w = std::static_pointer_cast<Tile>(shared_from_this());
  auto self = shared_from_this();
  auto last = to(50, {{"xScale", 1}, {"yScale", 1}}, "inQuad");
  // The callback runs as the last step starts, about 500 ms in, not when the flip has ended.
  last.on_start = [callback](const auto&) {
    if (callback) callback();
  };
  last.on_complete = [w, to_back](const auto&) {
    if (auto t = w.lock(); t && to_back) t->enabled = true;
  };
  auto grow = to(200, {{"xScale", 1.1}, {"yScale", 1.1}}, "outQuad");
  grow.on_complete = [w, last](const auto&) {
    if (auto t = w.lock()) t->add_transition("flip", t, last);
  };
  auto squeeze = to(200, {{"xScale", 0.01}, {"yScale", 1.1}}, "inQuad");
  // The sides are swapped while the card is at its thinnest, so the change is hardly seen.
  squeeze.on_complete = [w, to_back, grow](const auto&) {
    auto t = w.lock();
    if (!t) return;
    (*t->layers)["back"]->isVisible = to_back;
    (*t->layers)["front"]->isVisible = !to_back;
    t->add_transition("flip", t, grow);
  };
  auto first = to(100, {{"xScale", 1.1}, {"yScale", 1.1}});
  first.on_complete = [w, squeeze](const auto&) {
    if (auto t = w.lock()) t->add_transition("flip", t, squeeze);
  };
  add_transition("flip", self, first);
}

std::shared_ptr<Tile> new_memory_tile(int id, double scale) {
  auto t = std::make_shared<Tile>();
  t->id = id;
  // The name comes from the picture, so the two cards of a pair share it; on_tile_touch compares
  // names to find a pair. The key that tells the two apart is idx, set by start().
  t->name = "tile_" + std::to_string(id);
  t->fields["kind"] = "tile";
  const float side = static_cast<float>(84 * scale);
  auto back = t->add_layer("back");
  auto front = t->add_layer("front");
  // A new card lies face down; a visible back is what face_up() reads.
  front->isVisible = false;
  auto b = display::new_image(back.get(), std::string(kFolder) + "m_tile_back.png", side, side);
  b->name = "back_img";
  (*t->items)["back_img"] = b;
  auto f = display::new_image(front.get(), std::string(kFolder) + "m_tile_front.png", side, side);
  f->name = "front_img";
  (*t->items)["front_img"] = f;
  const auto& pic = memory_tables::picture(id);
  // The food stands a little inside the card's face: 0.9 of its shop size.
  auto img = display::new_image(front.get(), std::string("images/shop/food/items/") + pic.file,
                                static_cast<float>(0.9 * 84 * scale), static_cast<float>(0.9 * 76 * scale));
  img->name = "img";
  // The nudges are given for a full-size card, so they shrink with it.
  img->x = static_cast<float>(pic.nudge_x * scale);
  img->y = static_cast<float>(pic.nudge_y * scale);
  (*t->items)["img"] = img;
  return t;
}

// --- The game object -------------------------------------------------------------------------

NodePtr Memory::dialog() const {
  // Null means neither the setup panel nor the result is up, which the back button and the suspend
  // handling take as play in progress.
  auto it = items->find("dialog");
  return it == items->end() ? nullptr : it->second;
}

std::shared_ptr<Tile> Memory::tile(const std::string& key) const {
  auto it = items->find(key);
  // Null both for a missing key and for an item that is not a card.
  return it == items->end() ? nullptr : std::dynamic_pointer_cast<Tile>(it->second);
}

std::shared_ptr<memory_figures::Mouse> Memory::mouse() const {
  auto it = items->find("mouse");
  return it == items->end() ? nullptr : std::dynamic_pointer_cast<memory_figures::Mouse>(it->second);
}

void Memory::place_dialog(const NodePtr& d) {
  // dialog_parent is not yet set when the first panel is made, so that panel goes into the game
  // itself and after_build moves it.
  if (auto parent = dialog_parent.lock()) parent->insert(d);
  else insert(d);
  (*items)["dialog"] = d;
}

void Memory::create() {
  settings = memory_tables::load_settings();
  const auto& m = display::stage().metrics();
  const float left = m.screenOriginX, cy = m.contentHeight / 2;
  for (const char* l : {"back", "front", "player", "effects"}) add_layer(l);
  // Rounded up so the strips reach the right edge: a width of 480 needs 6 strips of 95.
  const int strips = static_cast<int>(std::ceil(m.actualContentWidth / 95));
  for (int i = 1; i <= strips; ++i) {
    auto s = display::new_image(layer("back").get(), "images/minigames/minigame_jigsaw/wood.png", 95, 360);
    s->anchorX = 0;
    s->x = left + 95.f * (i - 1);
    s->y = cy;
    // Odd strips are turned upside down, so two neighbours do not show the same picture the same
    // way up.
    if (i % 2 == 1) s->yScale = -1;
  }
  auto shade = display::new_rect(layer("back").get(), m.contentWidth / 2, cy, m.actualContentWidth, m.actualContentHeight);
  shade->fill = display::Paint::solid({0.35f, 0.2f, 0.1f, 0.5f});
  // The group is the pivot: the mouse stands off its centre by the seat's mouse_y, so turning the
  // group swings the mouse round. It stays hidden until set_mouse places it.
  auto group = display::new_group(layer("player").get());
  group->name = "mouse";
  group->isVisible = false;
  (*groups)["mouse"] = group;
  memory_figures::MouseParams mp;
  mp.group = group.get();
  (*items)["mouse"] = memory_figures::new_memory_mouse(mp);
}

void Memory::restart() {
  // On the first call there is no scoreboard yet and the weak pointer is empty.
  if (auto s = scoreboard.lock()) s->isVisible = false;
  const auto& m = display::stage().metrics();
  std::weak_ptr<Memory> w = std::static_pointer_cast<Memory>(shared_from_this());
  memory_panel::PanelParams p;
  p.settings = settings;
  p.x = m.contentWidth / 2;
  p.y = m.contentHeight / 2;
  p.callback = [w](const versus::Press& press) {
    if (auto g = w.lock()) g->button_handler(press);
  };
  place_dialog(memory_panel::new_setup_panel(std::move(p)));
}

// Resets the counters, clears the old cards, lays out a shuffled board and deals it. Input stays
// shut until the last card has landed.
void Memory::start() {
  total_players = settings.mode;
  current_player = 1;
  player_score = 0;
  scores.assign(total_players, 0);
  winners.clear();
  if (auto s = scoreboard.lock()) {
    s->reset(total_players);
    s->isVisible = true;
  }
  can_play = false;
  opened_tiles.clear();
  // The keys are gathered first, so that items is not changed while it is being walked.
  std::vector<std::string> old;
  for (auto& [key, node] : *items)
    if (std::dynamic_pointer_cast<Tile>(node)) old.push_back(key);
  for (const auto& key : old) destroy_item(key);
  placed.clear();

  const auto& row = memory_tables::board_size(settings.difficulty);
  pair_score = row.add_score;
  const int cards = row.size_x * row.size_y;
  if (cards % 2 != 0) {
    platform::log::debug("MINIGAME-MEMORY", "ERROR: Tile count must be even! Exiting...");
    // Leaves with can_play still false, so an odd board takes no touches.
    return;
  }
  pairs_left = cards / 2;
  const auto& m = display::stage().metrics();
  const double scale = memory_tables::card_scale(settings.difficulty, m.actualContentWidth, m.actualContentHeight);
  const float side = static_cast<float>(84 * scale);

  std::vector<int> pictures;
  for (int id = 1; id <= memory_tables::kPictures; ++id) pictures.push_back(id);
  std::vector<std::string> unplaced;
  std::weak_ptr<Memory> w = std::static_pointer_cast<Memory>(shared_from_this());
  for (int k = 1; k <= pairs_left; ++k) {
    const int pick = minigame_lib_ui::random_int(1, static_cast<int>(pictures.size())) - 1;
    const int id = pictures[pick];
    // A drawn picture leaves the pool, so no two pairs look alike; otherwise cards of different
    // pairs would match by name.
    pictures.erase(pictures.begin() + pick);
    for (int n = 1; n <= 2; ++n) {
      auto t = new_memory_tile(id, scale);
      t->index = k;
      // Pair 3's second card has the key "tile_3_2", whatever its picture.
      t->idx = "tile_" + std::to_string(k) + "_" + std::to_string(n);
      layer("front")->insert(t);
      t->isVisible = false;
      t->xScale = t->yScale = 0.01f;
      const std::string key = t->idx;
      // The listener keeps the key rather than the card, so the card does not hold itself alive.
      t->add_touch_listener([w, key](const display::TouchEvent& e) {
        auto g = w.lock();
        return g ? g->on_tile_touch(key, e) : true;
      });
      (*items)[key] = t;
      unplaced.push_back(key);
    }
  }
  const float left = m.screenOriginX, right = m.contentWidth - m.screenOriginX;
  const float top = m.screenOriginY, bottom = m.contentHeight - m.screenOriginY;
  // The centre of the first card, with the row centred on the screen: at 480 wide and full size, 3
  // columns give 152, 240 and 328.
  const float x0 = (right + left - row.size_x * side - (row.size_x - 1) * row.spacing_x + side) / 2;
  // The rows are centred between 40 below the top and 10 above the bottom: at 320 high, 2
  // full-size rows stand at 131 and 219.
  float y = (bottom + top + 40 - 10 - row.size_y * side - (row.size_y - 1) * row.spacing_y + side) / 2;
  for (int r = 0; r < row.size_y; ++r, y += side + row.spacing_y) {
    float x = x0;
    for (int c = 0; c < row.size_x; ++c, x += side + row.spacing_x) {
      // A random card is drawn for each place, which is the shuffle; placed then holds the keys
      // row by row, the order of the deal.
      const int pick = minigame_lib_ui::random_int(1, static_cast<int>(unplaced.size())) - 1;
      auto t = tile(unplaced[pick]);
      placed.push_back(unplaced[pick]);
      unplaced.erase(unplaced.begin() + pick);
      t->x = x;
      t->y = y;
      t->rotation = static_cast<float>(minigame_lib_ui::random_int(-5, 5));
    }
  }

  sound("card_deal");
  // The deal is spread over half a second on any board: 6 cards come about 83 ms apart, 48 about
  // 10 ms.
  const double step = 500.0 / cards;
  for (std::size_t k = 0; k < placed.size(); ++k) {
    auto t = tile(placed[k]);
    const bool last = k + 1 == placed.size();
    std::weak_ptr<Tile> wt = t;
    t->add_timer("deal", step * (k + 1), [w, wt, last](platform::anim::TimerEvent&) {
      auto card = wt.lock();
      if (!card) return;
      card->isVisible = true;
      // When the last card's bounce ends, play opens, the mouse comes in and player 1 is marked.
      bounce(card, {100, 50, 50}, {1.1, 0.95, 1}, 1, [w, last] {
        auto g = w.lock();
        if (!g || !last) return;
        g->can_play = true;
        g->set_mouse(g->current_player);
        if (auto s = g->scoreboard.lock()) s->mark_player(1);
      });
    });
  }
}

// Opens a card if the board takes input, and on the second one shuts input and sets up the
// verdict.
bool Memory::on_tile_touch(const std::string& key, const display::TouchEvent& e) {
  if (e.phase != "began") return true;
  auto t = tile(key);
  // Touches are swallowed during the deal, while a verdict is pending, and on cards that are open
  // or still turning.
  if (!t || !can_play || !t->enabled) return true;
  if (opened_tiles.size() >= 2) return true;
  sound("card_open");
  t->flip();
  opened_tiles.push_back(key);
  if (opened_tiles.size() == 2) {
    can_play = false;
    const bool pair = tile(opened_tiles[0])->name == tile(opened_tiles[1])->name;
    std::weak_ptr<Memory> w = std::static_pointer_cast<Memory>(shared_from_this());
    // The wait is longer than the 550 ms of a flip, so both faces can be seen before they are
    // taken or turned back.
    add_timer("next_move", 1000, [w, pair](platform::anim::TimerEvent&) {
      auto g = w.lock();
      if (!g) return;
      if (pair) g->match_found();
      else g->close_tiles();
    });
  }
  return true;
}

// Sends both cards to the current player's seat with stars behind them, then counts the pair. The
// turn does not pass: a player who finds a pair goes on.
void Memory::match_found() {
  sound("card_pair");
  const auto seat = memory_tables::seat(current_player);
  std::weak_ptr<Memory> w = std::static_pointer_cast<Memory>(shared_from_this());
  for (std::size_t k = 0; k < opened_tiles.size(); ++k) {
    auto t = tile(opened_tiles[k]);
    if (!t) continue;
    t->to_front();
    const std::string emitter = "SE" + std::to_string(k + 1);
    // The emitters live outside the game and are found by name; if one is missing, the whole set
    // is made up again.
    if (!platform::particles::find_emitter(emitter)) memory_figures::init_memory_particles();
    if (auto e = platform::particles::find_emitter(emitter)) {
      // The emitter is used again for later pairs and may still carry another player's stars.
      for (int p = 1; p <= 4; ++p) e->detach("Stars_" + std::to_string(p));
      e->attach("Stars_" + std::to_string(current_player), 100, 200, 0);
      e->x = t->x;
      e->y = t->y;
      e->follow(t);
      layer("effects")->insert(e);
      e->start();
      t->emitter = emitter;
      // The emitter turns with the card it follows.
      e->rotation = t->rotation;
      add_transition("fly_" + emitter, e, to(400, {{"rotation", 360}}));
    }
    // The mouse stands mouse_y away from the seat's pivot, so the sum is where the mouse is.
    auto fly = to(400, {{"x", seat.x}, {"y", seat.y + seat.mouse_y}, {"rotation", 360}});
    // A copy of the key, as opened_tiles is cleared long before the card lands.
    const std::string key = opened_tiles[k];
    fly.on_complete = [w, key, emitter](const auto&) {
      auto g = w.lock();
      if (!g) return;
      if (auto e = platform::particles::find_emitter(emitter)) e->stop();
      g->destroy_item(key);
    };
    add_transition("fly_" + key, t, fly);
  }
  opened_tiles.clear();
  --pairs_left;
  if (auto s = scoreboard.lock()) s->inc_score(current_player);
  ++scores[current_player - 1];
  increase_score();
  cancel_timer("game_over");
  // The cards fly for 400 ms, so at 500 they are down before play opens again or the result is
  // shown.
  add_timer("game_over", 500, [w](platform::anim::TimerEvent&) {
    auto g = w.lock();
    if (!g) return;
    if (g->pairs_left < 1) g->game_over();
    else g->can_play = true;
  });
}

void Memory::increase_score() {
  // One sum for all players, unlike scores: the three pairs of the smallest board add up to 300
  // whoever takes them.
  player_score += pair_score;
  if (auto u = ui.lock()) u->set_score_text(player_score);
}

// Turns both cards back and, with more than one player, passes the turn.
void Memory::close_tiles() {
  sound("card_open");
  std::weak_ptr<Memory> w = std::static_pointer_cast<Memory>(shared_from_this());
  for (std::size_t k = 0; k < opened_tiles.size(); ++k) {
    auto t = tile(opened_tiles[k]);
    if (!t) continue;
    // The last card alone carries the callback, so the turn passes once. It comes near the end of
    // the flip, and input opens with it.
    if (k + 1 == opened_tiles.size() && settings.mode > 1) {
      t->flip([w] {
        auto g = w.lock();
        if (!g) return;
        g->switch_player();
        g->can_play = true;
      });
    } else {
      t->flip();
    }
  }
  opened_tiles.clear();
  // A single player may go on at once; the two closing cards refuse touches until their own flips
  // are done.
  if (settings.mode <= 1) can_play = true;
}

void Memory::switch_player(std::function<void()> callback) {
  const int previous = current_player;
  // After the last player comes the first: with three players, 3 is followed by 1.
  current_player = current_player >= total_players ? 1 : current_player + 1;
  if (auto s = scoreboard.lock()) s->mark_player(current_player);
  sound("switch_player");
  set_mouse(current_player, previous);
  if (callback) callback();
}

// Brings the mouse to a player's seat. With a previous player it first leaves the old seat, in 375
// ms, then turns in at the new one in 125; without one, as after the deal, it comes in directly.
void Memory::set_mouse(int p, std::optional<int> previous) {
  auto group = (*groups)["mouse"];
  auto m = mouse();
  const auto seat = memory_tables::seat(p);
  const std::string skin = memory_tables::player(p).colour;
  std::weak_ptr<Memory> w = std::static_pointer_cast<Memory>(shared_from_this());
  auto place_and_come_in = [w, group, m, seat, skin] {
    auto g = w.lock();
    if (!g) return;
    // Hidden while position, side and skin change, so the mouse is not seen half changed.
    group->isVisible = false;
    group->x = seat.x;
    group->y = seat.y;
    group->rotation = seat.start_r;
    if (m) {
      m->xScale = seat.scale_x;
      m->y = seat.mouse_y;
      m->set(skin);
    }
    group->isVisible = true;
    g->cancel_transition("mouse_swap");
    auto in = to(125, {{"rotation", seat.in_r}});
    in.on_complete = [group, m](const auto&) {
      // The rotation ends at exactly 0 before the entrance clip starts.
      group->rotation = 0;
      if (m) m->enter();
    };
    g->add_transition("mouse_swap", group, in);
  };
  if (!previous) {
    place_and_come_in();
    return;
  }
  // A swap still under way is dropped, so its ending cannot place the mouse at an older seat.
  cancel_transition("mouse_swap");
  const auto before = memory_tables::seat(*previous);
  // Seats on opposite edges are reached by sliding across, as from player 1 to 2; on the same
  // edge, as from 2 to 3, the group swings round its pivot.
  auto out = before.x != seat.x ? to(375, {{"x", seat.x}}) : to(375, {{"rotation", seat.out_r}});
  out.on_complete = [place_and_come_in](const auto&) { place_and_come_in(); };
  add_transition("mouse_swap", group, out);
}

void Memory::game_over() {
  const int best = scores.empty() ? 0 : *std::max_element(scores.begin(), scores.end());
  winners.clear();
  // All who share the best count win: scores of 3, 1 and 3 give true, false, true.
  for (int s : scores) winners.push_back(s == best);
  if (auto s = scoreboard.lock()) s->mark_winners(winners);
  auto u = ui.lock();
  if (u) {
    u->force_save_score();
    u->current_state = "game_over";
  }
  // The coins come from the sum of all players' pairs, not from the winner's. The dialog gets the
  // plain amount and the one multiplied by the factor.
  const int coins = minigame_lib_ui::score_to_coins(player_score, minigame_lib_ui::get_score_multiply(),
                                                    minigame_lib_ui::get_score_to_coins());
  const int factor = lib_stats::get_minigame_coins_factor();
  sound("mng_over");
  const auto& m = display::stage().metrics();
  std::weak_ptr<Memory> w = std::static_pointer_cast<Memory>(shared_from_this());
  versus::DialogParams p;
  p.x = m.contentWidth / 2;
  p.y = m.contentHeight / 2;
  p.callback = [w](const versus::Press& press) {
    if (auto g = w.lock()) g->button_handler(press);
  };
  p.game_over = true;
  p.difficulty = settings.difficulty;
  p.scene_name = kSceneName;
  p.credited_coins = {{coins, coins * factor}};
  p.winners = winners;
  p.winner_icon = [](display::Node* parent, int player) -> NodePtr {
    return display::new_image(parent, std::string(kFolder) + memory_tables::player(player).icon, 35, 35);
  };
  p.winner_name = [](int player) { return text(memory_tables::player(player).name_text); };
  p.coin_folder = kInterfaceFolder;
  p.double_coins_below = 48;
  p.interstitial = true;
  p.set_back_disabled = [w](bool disabled) {
    if (auto g = w.lock()) g->back_button_disabled = disabled;
  };
  place_dialog(versus::new_result_dialog(std::move(p)));
  // Tells listeners that play has stopped while the dialog is still open.
  minigame_event(false);
}

// Serves both dialogs: the button bounces first, and the action runs when bounce_then calls back,
// if the game still exists.
void Memory::button_handler(const versus::Press& press) {
  auto self = std::static_pointer_cast<Memory>(shared_from_this());
  std::weak_ptr<Memory> w = self;
  versus::bounce_then(press, self, [w](const versus::Press& p) {
    if (auto g = w.lock()) g->run_action(p);
  });
}

void Memory::run_action(const versus::Press& press) {
  // Holds a bare this, so it may be called within this method but must not be kept for later.
  auto reenable = [this] {
    if (auto d = std::dynamic_pointer_cast<versus::Popup>(dialog())) d->enabled = true;
  };
  if (press.name == "button_play") {
    // A press that carries a settings record changes and saves the choice; without one the board
    // is dealt again with the current settings.
    if (press.settings.is_object()) {
      settings = memory_tables::settings_from(press.settings);
      memory_tables::save_settings(settings);
      dbg("settings " + settings.to_json().dump());
    }
    if (auto u = ui.lock()) u->start_play_time();
    start();
    minigame_event(true);
    // Removed last, once the new board is laid out; from here on dialog() is null and the game
    // counts as in play.
    destroy_item("dialog");
  } else if (press.name == "button_home") {
    // Releases the touch focus before the scene goes, so no touch stays bound to one of its nodes.
    platform::input::set_focus(nullptr, -1);
    leave_to_menu();
    minigame_event(false);
  } else if (press.name == "button_restart") {
    platform::input::set_focus(nullptr, -1);
    std::weak_ptr<Memory> w = std::static_pointer_cast<Memory>(shared_from_this());
    // Mended: without the main interface there is no potion gate to pass, so the restart goes at once rather than leave a dead button.
    minigame_parts::restart_through_gate(
        [w] {
          auto g = w.lock();
          if (!g) return;
          // The zero timer puts the scene change after the current callback has returned.
          g->add_timer("restart", 0, [](platform::anim::TimerEvent&) {
            platform::scene::goto_scene("minigame_level_restart");
          });
        },
        std::static_pointer_cast<lib_object::DisplayObject>(shared_from_this()));
    // The dialog is unlocked at once, so it can still be used if the gate does not let the restart
    // through.
    reenable();
  } else {
    reenable();
  }
}

// Toggles rather than sets, so callers check paused first if they want one state. The particles
// and the scoreboard, which hangs in the interface's bar, are not reached by the game's own pause
// and are told separately.
void Memory::pause_callback() {
  paused = !paused;
  pause(paused);
  if (paused) platform::particles::freeze();
  else platform::particles::wake();
  if (auto s = scoreboard.lock()) s->pause(paused);
}

void Memory::on_back_button() {
  // is_loaded doubles as a lock: it is false while a back press is handled, so a second one is
  // ignored.
  if (back_button_disabled || !is_loaded) return;
  is_loaded = false;
  if (!versus::back_to_hud()) {
    if (dialog()) {
      // This way out leaves is_loaded false, so further back presses do nothing while the scene
      // changes.
      leave_to_menu();
      return;  // leaving
    }
    if (auto u = ui.lock()) u->on_back_button();
  }
  is_loaded = true;
}

void Memory::on_application_event(const std::string& kind) {
  auto u = ui.lock();
  // With a dialog open there is no play to pause.
  if (dialog() || !u) return;
  if (kind == "suspend" && !paused && u->current_state == "game") {
    // Pauses first, then tells the interface. A game that is already paused is skipped, as the
    // toggle would wake it.
    pause_callback();
    u->game_paused(true);
  } else if (kind == "resume" && paused && u->current_state == "pause") {
    // Coming back does not end the pause; the particles are frozen again to stay in step with it.
    platform::particles::freeze();
  }
}

std::shared_ptr<Memory> new_memory_minigame() {
  auto g = std::make_shared<Memory>();
  g->name = kSceneName;
  lib_object::extend_on_destroy(*g, [](lib_object::DisplayObject& o) {
    auto& self = static_cast<Memory&>(o);
    if (auto& hud = home_lib_interface::module().main_interface) hud->minigame_mode = false;
    // The scoreboard is a child of the interface's bar, not of the game, so it would not go along
    // with it.
    if (auto s = self.scoreboard.lock()) s->destroy();
  });
  // create() comes first, as restart() hands the settings it loads to the panel.
  g->create();
  g->restart();
  return g;
}

void register_scene() {
  minigame_scene_template::set_constructor(kSceneName, [](minigame_scene_template::MinigameScene& scene, const Json&) {
    auto game = new_memory_minigame();
    minigame_scene_template::Game hooks;
    hooks.object = game;
    // The object hook owns the game; the others hold it weakly.
    std::weak_ptr<Memory> w = game;
    hooks.pause_callback = [w] {
      if (auto g = w.lock()) g->pause_callback();
    };
    hooks.death_callback = [](const Json&) {};  // no lives and no time bar end a board
    hooks.is_paused = [w] {
      auto g = w.lock();
      return g && g->paused;
    };
    minigame_scene_template::own_steps(hooks, w);
    auto* sc = &scene;
    hooks.after_build = [w, sc](minigame_lib_ui::MinigameUI* ui) {
      auto g = w.lock();
      if (!g) return;
      g->dialog_parent = sc->view;
      // Moves the setup panel, made before the view was known, out of the game and into the view.
      if (auto d = g->dialog()) sc->view->insert(d);
      // Without an interface there is no scoreboard and play goes on, as each use checks its weak
      // pointer.
      if (ui) {
        g->ui = std::static_pointer_cast<minigame_lib_ui::MinigameUI>(ui->shared_from_this());
        auto board = memory_figures::new_memory_scoreboard();
        // Stays hidden under the setup panel until start() shows it.
        board->isVisible = false;
        const auto& m = display::stage().metrics();
        // On the top bar's row, past the safe-area inset.
        const float inset = static_cast<float>(utils::get_safe_offset());
        // An inset of 44 puts the board 59 points from the left edge, none puts it at 25.
        board->x = m.screenOriginX + (inset != 0 ? inset + 15 : 25);
        board->y = m.screenOriginY + 23;
        if (auto bar = (*ui->groups)["main_ui"]) bar->insert(board);
        g->scoreboard = board;
      }
      minigame_event(false);
    };
    return hooks;
  });
}

}  // namespace minigame_memory
