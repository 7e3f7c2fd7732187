/*
 * Plays a tic tac toe match as a chain of named timers. A touch or the computer's timer leads to
 * drop_token, which records the mark, counts it on its lines and starts move_delay; check_win then
 * ends the game or passes the turn. The flag enabled gates touches: drop_token clears it, and
 * begin_play or check_win sets it when a person is to move. The board, the line counts and
 * empty_count describe one position and must change together. Tiles, marks and glows are found
 * again through items, by names built from their cell.
 */
#include "game/minigames/versus/minigame_tic_tac_toe.hpp"

#include "game/core/settings.hpp"
#include "game/display/ui_effects.hpp"
#include "game/minigames/minigame_lib_ui.hpp"
#include "game/minigames/ui_parts.hpp"
#include "platform/display/stage.hpp"
#include "platform/input/touch.hpp"
#include "platform/log/log.hpp"

namespace minigame_tic_tac_toe {

namespace display = platform::display;
using namespace minigame_parts;

namespace {

void dbg(const std::string& message) {
  if (settings::flag("debug")) platform::log::debug("MINIGAME-TIC-TAC-TOE", message);
}

struct Token {
  const char* sprite_img;
  const char* sound;
  const char* glow;
  display::Color colour;
};
// Any player number but 2 gets the circle, so there is no out-of-range index.
const Token& token(int player) {
  static const Token tokens[2] = {
      {"cross_circle", "draw_circle", "tt_circle_glow.png", {1.f, 212 / 255.f, 0, 1}},
      {"cross_cross", "draw_x", "tt_cross_glow.png", {232 / 255.f, 20 / 255.f, 106 / 255.f, 1}},
  };
  return tokens[player == 2 ? 1 : 0];
}

// key("tile_", 1, 3) gives "tile_1_3"; create, touch, drop_token and mark_win must build names
// alike to find the same node.
std::string key(const char* prefix, int i, int j) { return prefix + std::to_string(i) + "_" + std::to_string(j); }

using minigame_lib_ui::random_int;

// A glow pulsing for ever through 0, top, top over times drawn once.
void pulse(const NodePtr& node, double top, std::array<std::pair<int, int>, 3> times) {
  ui_effects::BounceAlphaParams p;
  p.name = "transition";
  // Each glow draws its own durations, so glows started together drift apart instead of pulsing in
  // step.
  for (auto [lo, hi] : times) p.times.push_back(random_int(lo, hi));
  p.values = {0, top, top};
  p.loop = true;
  ui_effects::bounce_alpha(node, std::move(p));
}

}  // namespace

NodePtr new_mark(display::Node* parent, int player, const sprite_sheets_def::SheetData& data, bool finished) {
  const std::string file = std::string(kFolder) + token(player).sprite_img + ".png";
  auto sheet = data.frames.size() >= 5
                   ? display::new_image_sheet(file, data.frames, data.sheetContentWidth, data.sheetContentHeight)
                   : nullptr;
  if (!sheet) {
    platform::log::debug("MINIGAME-TIC-TAC-TOE", "the mark sheet " + file + " has no fifth frame; a plain mark stands in");
    return display::new_image(parent, file, 80, 80);
  }
  // "draw" runs once through five frames in 250 ms; "done" holds frame 5, which is why a shorter
  // sheet is turned away above.
  auto s = display::new_sprite(parent, sheet, {{"draw", {1, 2, 3, 4, 5}, 250, 1}, {"done", {5}, 0, 1}});
  if (finished) {
    s->set_sequence("done");
  } else {
    s->play();
  }
  return s;
}

void TicTacToe::create() {
  const auto& m = display::stage().metrics();
  const float cx = m.contentWidth / 2, cy = m.contentHeight / 2;
  for (const char* l : {"background", "board", "tokens", "glow", "players", "interface"}) add_layer(l);
  auto bg = display::new_image(layer("background").get(), std::string(kFolder) + "tt_bg.png", m.actualContentWidth,
                               m.actualContentHeight);
  bg->name = "tt_background";
  bg->x = cx;
  bg->y = cy;
  auto stars = display::new_image(layer("background").get(), "images/minigames/minigame_2048/20_stars.png", 704, 360);
  stars->x = cx;
  stars->y = cy;
  stars->alpha = 0.3f;
  add_bg_glow();

  std::weak_ptr<TicTacToe> w = std::static_pointer_cast<TicTacToe>(shared_from_this());
  for (int i = 1; i <= 3; ++i)
    for (int j = 1; j <= 3; ++j) {
      // i counts rightwards and j upwards: tile 1, 1 lies at cx - 88, cy + 102, the lower left
      // corner.
      auto tile = display::new_rect(layer("board").get(), cx + (i - 2) * kCell, cy + 14 - (j - 2) * kCell, kCell, kCell);
      tile->name = key("tile_", i, j);
      tile->alpha = 0;
      // The tile is fully transparent, so hit testing has to be forced on for it to get touches.
      tile->isHitTestable = true;
      tile->fields = {{"kind", "touch_board"}, {"i", i}, {"j", j}, {"is_taken", false}};
      // The game holds the tile through items, so a strong pointer here would make a cycle that
      // keeps both alive.
      tile->add_touch_listener([w, i, j](const display::TouchEvent& e) {
        auto g = w.lock();
        return g ? g->touch(i, j, e) : false;
      });
      (*items)[tile->name] = tile;
    }
  // Sticks 1 and 2 stand at cx - 44 and cx + 44, sticks 3 and 4 lie 44 above and below the board's
  // middle: the borders between the cells.
  for (int k = 1; k <= 4; ++k) {
    const bool upright = k <= 2;
    const float off = (k % 2 ? -1.f : 1.f) * kCell / 2;
    auto stick = display::new_image(layer("board").get(), std::string(kFolder) + "tt_stick_grid.png", 7, 265);
    stick->name = "grid_stick_" + std::to_string(k);
    stick->x = upright ? cx + off : cx;
    stick->y = upright ? cy + 14 : cy + 14 + off;
    stick->rotation = upright ? 0.f : -90.f;
    (*items)[stick->name] = stick;
    auto glow = display::new_image(layer("glow").get(), std::string(kFolder) + "tt_stick_glow.png", 40, 295);
    glow->name = "grid_stick_glow_" + std::to_string(k);
    glow->x = stick->x;
    glow->y = stick->y;
    glow->rotation = stick->rotation;
    glow->blend = display::BlendMode::Add;
    glow->alpha = 0.65f;
    glow->fields["kind"] = "board_glow";
    (*items)[glow->name] = glow;
    pulse(glow, 0.5, {{{2000, 3000}, {2000, 3000}, {100, 200}}});
  }
  add_players(cx - 1.5f * kCell - 50, cx + 1.5f * kCell + 50, cy - 60);
  load_settings_file();
  add_top_bar();
}

// check_win reads stats and empty_count without scanning the board, so a reset that left one of
// them behind would end the next game early.
void TicTacToe::clear_board() {
  empty_count = 9;
  board = {};
  stats = {};
  for (int i = 1; i <= 3; ++i)
    for (int j = 1; j <= 3; ++j) (*items)[key("tile_", i, j)]->fields["is_taken"] = false;
}

void TicTacToe::cancel_moves() {
  // Both timers must go: a late move_delay would run check_win and pass the turn in a fresh game.
  cancel_timer("computer_move");
  cancel_timer("move_delay");
  // A reply drawn for a move that never ran must not decide the next game.
  overide_block_field.reset();
}

void TicTacToe::begin_play() {
  // When the computer opens, enabled is not set here; its first mark comes after 200 ms here plus
  // 250 ms in computerMove.
  if (mode == "single" && player == 2) {
    std::weak_ptr<TicTacToe> w = std::static_pointer_cast<TicTacToe>(shared_from_this());
    add_timer("computer_move", 200, [w](platform::anim::TimerEvent&) {
      if (auto g = w.lock()) g->computerMove();
    });
  } else {
    enabled = true;
  }
}

bool TicTacToe::touch(int i, int j, const display::TouchEvent& e) {
  auto tile = (*items)[key("tile_", i, j)];
  if (e.phase == "began") {
    if (!enabled || board[i - 1][j - 1] != 0) return false;
    platform::input::set_focus(tile, e.id);
    drop_token(i, j);
    return true;
  }
  // The release is handled without looking at enabled, because drop_token has already cleared it
  // during the press and the focus must still be given back.
  if ((e.phase == "ended" || e.phase == "cancelled") && platform::input::focus(e.id) == tile) {
    platform::input::set_focus(nullptr, e.id);
    return true;
  }
  return false;
}

void TicTacToe::update_stats(int i, int j) {
  auto add = [&](int line) { ++stats[line - 1][player - 1]; };
  add(i);
  add(j + 3);
  if (i == j) add(7);
  if (i + j == 4) add(8);
}

void TicTacToe::drop_token(int i, int j) {
  if (board[i - 1][j - 1] != 0) return;
  // Closed until check_win has run, so no second mark can be touched in during the 500 ms pause.
  enabled = false;
  auto tile = (*items)[key("tile_", i, j)];
  tile->fields["is_taken"] = true;
  board[i - 1][j - 1] = player;
  --empty_count;
  update_stats(i, j);
  const std::string name = key("token_", i, j);
  auto mark = new_mark(layer("tokens").get(), player, sprite_sheets_def::getTicTacToeSprite(player), false);
  mark->name = name;
  mark->x = tile->x;
  mark->y = tile->y;
  mark->fields["kind"] = "token";
  (*items)[name] = mark;
  std::weak_ptr<display::Node> wm = mark;
  // The name carries the cell, so the timers of different marks do not share one; 300 ms lets the
  // 250 ms drawing finish first.
  add_timer(name, 300, [wm](platform::anim::TimerEvent&) {
    if (auto s = std::dynamic_pointer_cast<display::Sprite>(wm.lock())) s->set_sequence("done");
  });
  sound(token(player).sound);
  auto glow = display::new_image(layer("glow").get(), std::string(kFolder) + token(player).glow, 90, 90);
  glow->name = "glow_" + name;
  glow->x = tile->x;
  glow->y = tile->y;
  glow->blend = display::BlendMode::Add;
  glow->alpha = 0.5f;
  glow->isVisible = false;
  glow->fields["kind"] = "glow";
  (*items)[glow->name] = glow;
  std::weak_ptr<display::Node> wg = glow;
  add_timer(glow->name, 250, [wg](platform::anim::TimerEvent&) {
    auto g = wg.lock();
    if (!g) return;
    g->isVisible = true;
    pulse(g, 0.5, {{{1500, 2500}, {1500, 2500}, {50, 150}}});
  });
  std::weak_ptr<TicTacToe> w = std::static_pointer_cast<TicTacToe>(shared_from_this());
  // player still names the one who just moved when this fires; check_win depends on that.
  add_timer("move_delay", 500, [w](platform::anim::TimerEvent&) {
    if (auto g = w.lock()) g->check_win();
  });
}

void TicTacToe::check_win() {
  for (int line = 1; line <= 8; ++line) {
    // Only the last mover can have completed a line, so one player's counts are enough. Wins come
    // before the empty_count test, so a ninth mark that makes three in a row is a win and not a
    // draw.
    if (stats[line - 1][player - 1] < 3) continue;
    sound("row_win");
    game_over = true;
    winner = player;
    on_game_over();
    mark_win(line, player);
    return;
  }
  if (empty_count == 0) {
    game_over = true;
    winner = 0;
    mark_player(player, false, true);
    on_game_over();
    return;
  }
  player = other(player);
  mark_player(player);
  if (mode == "single" && player == 2) {
    computerMove();
  } else {
    enabled = true;
  }
}

void TicTacToe::computerMove() {
  // The reply is drawn before the thinking pause and kept in the member, where cancel_moves can
  // still drop it; the timer then hands it to choose_move.
  overide_block_field = tic_tac_toe_ai::forced_reply(board, hardness, random_int);
  std::weak_ptr<TicTacToe> w = std::static_pointer_cast<TicTacToe>(shared_from_this());
  add_timer("computer_move", empty_count == 9 ? 250 : kThinking, [w](platform::anim::TimerEvent&) {
    auto g = w.lock();
    if (!g) return;
    auto cell = tic_tac_toe_ai::choose_move(g->board, g->hardness, g->overide_block_field, random_int);
    if (!cell) return;
    dbg("the computer plays " + std::to_string(cell->i) + ", " + std::to_string(cell->j));
    g->drop_token(cell->i, cell->j);
  });
}

void TicTacToe::mark_win(int line, int p) {
  int mi = 2, mj = 2;
  float turn = 0, length = 1;
  if (line <= 3) {
    mi = line;
  } else if (line <= 6) {
    mj = line - 3;
    turn = -90;
  } else {
    turn = line == 7 ? -135.f : -45.f;
    length = 1.2f;
  }
  auto tile = (*items)[key("tile_", mi, mj)];
  auto stick = display::new_image(layer("glow").get(), std::string(kFolder) + "tt_stick_win.png", 7, 265);
  stick->name = "win_stick";
  stick->tint = token(p).colour;
  auto glow = display::new_image(layer("glow").get(), std::string(kFolder) + "tt_stick_glow.png", 40, 295);
  glow->name = "win_stick_glow";
  glow->blend = display::BlendMode::Add;
  glow->alpha = 0.5f;
  for (const auto& n : {stick, glow}) {
    n->x = tile->x;
    n->y = tile->y;
    n->rotation = turn;
    n->yScale = length;
    n->fields["kind"] = "glow";
    (*items)[n->name] = n;
  }
  ui_effects::BounceAlphaParams blink;
  blink.name = "transition";
  blink.times = {2000, 2000, 100};
  blink.values = {0, 0.65, 0.65};
  blink.loop = true;
  ui_effects::bounce_alpha(glow, std::move(blink));
}

void TicTacToe::add_result_params(versus::DialogParams& p) {
  // With a table set, base_coins_of reads the reward from it and leaves the win and lose amounts
  // unused.
  p.coins_table = kCoins;
  p.double_coins_below = 48;
  std::weak_ptr<TicTacToe> w = std::static_pointer_cast<TicTacToe>(shared_from_this());
  p.log_match_result = [w](int coins, const std::string& reason, const std::string& result, int difficulty) {
    if (auto g = w.lock()) g->log_game_end(coins, reason, result, difficulty);
  };
  p.winner_mark = [](display::Node* parent, int player) {
    return new_mark(parent, player, sprite_sheets_def::getTicTacToeSprite(player), true);
  };
}

GamePtr new_tic_tac_toe_minigame() {
  auto g = std::make_shared<TicTacToe>();
  g->name = g->scene_name = kSceneName;
  g->settings_file = kSettingsFile;
  g->draw_sound = "draw_game";
  // create() calls shared_from_this(), so it needs the finished shared pointer and cannot run in a
  // constructor. It must also precede any clear_board(), which looks up the tiles made there.
  g->create();
  g->restart();
  return g;
}

void register_scene() { versus::register_game(kSceneName, [] { return new_tic_tac_toe_minigame(); }); }

}  // namespace minigame_tic_tac_toe
