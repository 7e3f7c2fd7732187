/*
 * Runs the four in a row match on screen, for two players or against fir_ai. A touch on a column
 * strip, or the computer's timer, calls drop_token(), which fills the cell at once and animates
 * the chip; landed() then judges the move and passes the turn. The board's colours here decide
 * wins and draws, while fir_ai keeps a second copy that must receive the same moves in the same
 * order. The enabled flag shuts out touches from the start of a drop until a person is to move
 * again.
 */
#include "game/minigames/versus/minigame_four_in_a_row.hpp"

#include <algorithm>
#include <cmath>

#include "game/core/settings.hpp"
#include "game/core/utils.hpp"
#include "game/display/ui_effects.hpp"
#include "game/home/interface/interface_module.hpp"
#include "game/home/interface/main_interface.hpp"
#include "game/minigames/minigame_lib_ui.hpp"
#include "game/minigames/minigame_scene_template.hpp"
#include "game/minigames/ui_parts.hpp"
#include "game/minigames/versus/fir_ai.hpp"
#include "platform/display/stage.hpp"
#include "platform/input/event_bus.hpp"
#include "platform/input/touch.hpp"
#include "platform/log/log.hpp"
#include "platform/scene/scene.hpp"
#include "platform/widget/push_button.hpp"

namespace minigame_four_in_a_row {

namespace display = platform::display;
using namespace minigame_parts;

namespace {

constexpr const char* kFolder = "images/minigames/minigame_four_in_a_row/";
constexpr float kCell = 44;

void dbg(const std::string& message) {
  if (!settings::flag("debug")) return;
  platform::log::debug("MINIGAME-FOUR-IN-A-ROW", message);
}

using versus::to;

// The bounce-out share of the fall covered at progress t; `segment` names
// which arc of it t lies on (each new arc begins with a rebound).
double bounce_out(double t, int* segment) {
  // The arcs meet the floor (share 1) at t = 1/2.75, 2/2.75 and 2.5/2.75, and between these
  // rebound to 0.75, 0.9375 and 0.984375 of the fall. At t = 1 the last arc gives exactly 1, so
  // the chip ends on its cell.
  constexpr double n = 7.5625, d = 2.75;
  if (t < 1 / d) {
    *segment = 0;
    return n * t * t;
  }
  if (t < 2 / d) {
    *segment = 1;
    t -= 1.5 / d;
    return n * t * t + 0.75;
  }
  if (t < 2.5 / d) {
    *segment = 2;
    t -= 2.25 / d;
    return n * t * t + 0.9375;
  }
  *segment = 3;
  t -= 2.625 / d;
  return n * t * t + 0.984375;
}

}  // namespace

// --- The game object --------------------------------------------------------------------

void FourInARow::create() {
  const auto& m = display::stage().metrics();
  const float cx = m.contentWidth / 2, cy = m.contentHeight / 2;
  for (const char* l : {"background", "tokens", "board", "glow", "players", "interface"}) add_layer(l);
  auto bg = display::new_image(layer("background").get(), std::string(kFolder) + "bg_gr.png", m.actualContentWidth,
                               m.actualContentHeight);
  bg->name = "fir_background";
  bg->x = cx;
  bg->y = cy;
  auto stars = display::new_image(layer("background").get(), "images/minigames/minigame_2048/20_stars.png", 704, 360);
  stars->x = cx;
  stars->y = cy;

  add_bg_glow();

  // Seven cells of 44 are 308 wide, so the grid starts 154 left of the centre. Row 1 is the bottom
  // one, at cy + 124, and row 6 is at cy - 96; their middle, cy + 14, is where the frame sits.
  const float left = cx - 154;
  // Held weakly, so that the listeners stored on the strips don't keep the game alive.
  std::weak_ptr<FourInARow> w = std::static_pointer_cast<FourInARow>(shared_from_this());
  for (int c = 1; c <= kColumns; ++c) {
    for (int r = 1; r <= kRows; ++r) {
      Cell& cell = board[c - 1][r - 1];
      cell.x = left + kCell * (c - 1) + 22;
      cell.y = cy + 124 - kCell * (r - 1);
      auto tile = display::new_image(layer("board").get(), std::string(kFolder) + "table_1.png", kCell, kCell);
      tile->name = "tile_" + std::to_string(c) + "_" + std::to_string(r);
      tile->x = cell.x;
      tile->y = cell.y;
      (*items)[tile->name] = tile;
    }
    auto strip = display::new_rect(layer("board").get(), left + kCell * (c - 1) + 22, cy, 43, m.actualContentHeight);
    strip->name = "touch_column_" + std::to_string(c);
    strip->alpha = 0;
    strip->blend = display::BlendMode::Add;
    // The strip is invisible at rest but has to take the touches for its whole column, above and
    // below the grid too.
    strip->isHitTestable = true;
    const int column = c;
    strip->add_touch_listener([w, column](const display::TouchEvent& e) {
      auto g = w.lock();
      return g ? g->touch(column, e) : true;
    });
    (*items)[strip->name] = strip;
  }
  auto frame = display::new_image(layer("board").get(), std::string(kFolder) + "table_1_frame.png", 313, 269);
  frame->name = "frame";
  frame->x = cx;
  frame->y = cy + 14;
  frame->isHitTestable = false;
  (*items)["frame"] = frame;

  add_players(left - 42, left + 7 * kCell + 42, cy - 60);
  load_settings_file();
  add_top_bar();
}

void FourInARow::clear_board() {
  // The pulse runs on the layer itself, not among the game's transitions.
  auto glow = layer("glow");
  ui_effects::BounceAlphaParams stop;
  stop.name = "glow_pulse";
  stop.action = "stop";
  ui_effects::bounce_alpha(glow, std::move(stop));
  glow->isVisible = false;
  // Only the colours are reset; the cell positions come from create() and serve the next round as
  // well.
  for (auto& col : board)
    for (auto& cell : col) cell.colorType = 0;
}

// The names must match those used in computerMove(), begin_play() and drop_token(), or a move from
// the old round could still arrive in the new one.
void FourInARow::cancel_moves() {
  cancel_timer("computer_move");
  cancel_transition("token_drop");
}

void FourInARow::begin_play() {
  if (mode == "single") {
    fir_ai::Board b{};
    for (int c = 0; c < kColumns; ++c)
      for (int r = 0; r < kRows; ++r) b[c][r] = static_cast<std::uint8_t>(board[c][r].colorType);
    // Has to come before any move of the round, since it replaces the last match in fir_ai. If the
    // computer starts, enabled is left alone here and turned on by landed() once its chip is down.
    fir_ai::init(b, hardness);
    if (player == 2) {
      std::weak_ptr<FourInARow> w = std::static_pointer_cast<FourInARow>(shared_from_this());
      add_timer("computer_move", 200, [w](platform::anim::TimerEvent&) {
        if (auto g = w.lock()) g->computerMove();
      });
    } else {
      enabled = true;
    }
  } else {
    enabled = true;
  }
}

bool FourInARow::touch(int column, const display::TouchEvent& e) {
  auto strip = (*items)["touch_column_" + std::to_string(column)];
  if (e.phase == "began") {
    // A touch during a fall or the computer's turn is swallowed without taking the focus. On a
    // full column drop_token() does nothing and leaves enabled on, so the player can choose again.
    if (!enabled) return true;
    sound("row_touch");
    platform::input::set_focus(strip, e.id);
    drop_token(column);
    mark_drop(column);
  } else if (e.phase == "ended" || e.phase == "cancelled") {
    if (platform::input::focus(e.id) == strip) platform::input::set_focus(nullptr, e.id);
  }
  return true;
}

// Searches upward from the bottom row. The order of the result is found, y, x, row, with y before
// x, and the zeros mean nothing when the column is full.
std::tuple<bool, float, float, int> FourInARow::getFirstFreeYPlace(int column) const {
  for (int r = 1; r <= kRows; ++r) {
    const Cell& cell = board[column - 1][r - 1];
    if (cell.colorType == 0) return {true, cell.y, cell.x, r};
  }
  return {false, 0, 0, 0};
}

void FourInARow::drop_token(int column) {
  auto [found, y, x, row] = getFirstFreeYPlace(column);
  if (!found) return;
  enabled = false;
  // The cell is taken before the chip has fallen, so that checkWin() in landed() counts it.
  board[column - 1][row - 1].colorType = player;
  const auto& m = display::stage().metrics();
  auto token = display::new_image(layer("tokens").get(), std::string(kFolder) + "chip_" + std::to_string(player) + ".png",
                                  kCell, kCell);
  token->name = "token_" + std::to_string(column) + "_" + std::to_string(row);
  token->fields["kind"] = "token";
  token->fields["player_skin"] = player == 1 ? "yellow" : "red";
  token->x = x;
  token->y = m.screenOriginY - kCell;
  (*items)[token->name] = token;
  sound("row_fall");
  const double distance = y - token->y;
  // Shared, so that copies of the easing function agree on the last arc heard. The sound plays
  // once on entering a later arc, even if a slow frame skips one.
  auto segment = std::make_shared<int>(0);
  platform::anim::EasingFn easing = [segment](double t, double d, double b, double c) {
    int s = 0;
    const double share = bounce_out(d > 0 ? std::min(1.0, t / d) : 1, &s);
    if (s > *segment) {
      *segment = s;
      sound("row_bounce");
    }
    return b + c * share;
  };
  // The time grows with the height, 150 ms a cell: a fall of 308 takes 1050 ms.
  auto p = to(150 * distance / kCell, {{"y", y}}, easing);
  std::weak_ptr<FourInARow> w = std::static_pointer_cast<FourInARow>(shared_from_this());
  p.on_complete = [w, column, r = row](const auto&) {
    if (auto g = w.lock()) g->landed(column, r);
  };
  add_transition("token_drop", token, p);
}

void FourInARow::landed(int column, int row) {
  // The win is tested before the draw, because the chip that fills the board may also complete a
  // line.
  if (checkWin(column, row, player)) {
    winning_positions(column, row, player);
    game_over = true;
    winner = player;
    sound("row_win");
  } else if (checkIfDraw()) {
    game_over = true;
    mark_player(player, false, true);
    winner = 0;
  } else if (mode == "single") {
    // Only the person's chip is passed on: calc_move() has already dropped the computer's in its
    // own copy, and a second drop would put the two boards out of step. A chip that ends the round
    // isn't passed on, as begin_play() loads fir_ai anew.
    if (player == 1) fir_ai::drop_piece(1, column, false);
    player = other(player);
    mark_player(player);
    if (player == 2) computerMove();
    else enabled = true;
  } else {
    player = other(player);
    mark_player(player);
    enabled = true;
  }
  if (game_over) on_game_over();
}

void FourInARow::mark_drop(int column) {
  auto strip = (*items)["touch_column_" + std::to_string(column)];
  strip->alpha = 0.25f;
  add_transition("mark_drop_" + std::to_string(column), strip, to(250, {{"alpha", 0}}, std::string("inSine")));
}

void FourInARow::computerMove() {
  std::weak_ptr<FourInARow> w = std::static_pointer_cast<FourInARow>(shared_from_this());
  add_timer("computer_move", kComputerDelay, [w](platform::anim::TimerEvent&) {
    auto g = w.lock();
    if (!g) return;
    // This also plays the move in fir_ai's copy. The chip takes its colour from player, which must
    // be 2 by now; landed() sets it before calling here.
    const int column = fir_ai::calc_move(2);
    dbg("the computer plays column " + std::to_string(column));
    if (column > 0) {
      g->drop_token(column);
      g->mark_drop(column);
    } else {
      g->game_over = true;
      g->winner = 0;
      g->on_game_over();
    }
  });
}

// Counts the neighbours of p's colour on both sides of the cell, leaving out the cell itself, so
// three are enough. With chips in columns 2, 3 and 5, one in column 4 finds one to the right and
// two to the left and wins.
bool FourInARow::checkWin(int column, int row, int p) const {
  auto at = [&](int c, int r) {
    return c >= 1 && c <= kColumns && r >= 1 && r <= kRows && board[c - 1][r - 1].colorType == p;
  };
  const int dirs[4][2] = {{1, 1}, {1, -1}, {1, 0}, {0, 1}};
  for (auto& d : dirs) {
    int n = 0;
    for (int k = 1; k <= 3 && at(column + d[0] * k, row + d[1] * k); ++k) ++n;
    for (int k = 1; k <= 3 && at(column - d[0] * k, row - d[1] * k); ++k) ++n;
    if (n > 2) return true;
  }
  return false;
}

bool FourInARow::checkIfDraw() const {
  for (int c = 1; c <= kColumns; ++c)
    if (std::get<0>(getFirstFreeYPlace(c))) return false;
  return true;
}

void FourInARow::winning_positions(int column, int row, int p) {
  auto at = [&](int c, int r) {
    return c >= 1 && c <= kColumns && r >= 1 && r <= kRows && board[c - 1][r - 1].colorType == p;
  };
  // Forward steps of the four directions: right, up, up-right, up-left.
  const int dirs[4][2] = {{1, 0}, {0, 1}, {1, 1}, {-1, 1}};
  for (auto& d : dirs) {
    // Backs up to the start of the run, then walks it forward, so a run of five glows whole and
    // one chip can light several lines.
    int c = column, r = row;
    while (at(c - d[0], r - d[1])) c -= d[0], r -= d[1];
    std::vector<std::pair<int, int>> run;
    while (at(c, r)) run.emplace_back(c, r), c += d[0], r += d[1];
    if (run.size() < 4) continue;
    for (auto [rc, rr] : run) {
      const std::string token = "token_" + std::to_string(rc) + "_" + std::to_string(rr);
      const std::string key = "glow_" + token;
      // A chip shared by two winning lines gets one glow.
      if (items->count(key)) continue;
      const Cell& cell = board[rc - 1][rr - 1];
      auto glow = display::new_image(layer("glow").get(), std::string(kFolder) + "glow.png", 55, 55);
      glow->name = key;
      glow->x = cell.x;
      glow->y = cell.y;
      glow->blend = display::BlendMode::Add;
      glow->fields["kind"] = "glow";
      (*items)[key] = glow;
    }
  }
  auto g = layer("glow");
  g->isVisible = true;
  // Equal to the pulse's last value, so a repeat starts from the brightness the last one ended on.
  g->alpha = 0.8f;
  ui_effects::BounceAlphaParams pulse;
  pulse.name = "glow_pulse";
  pulse.times = {2000, 2000, 100};
  pulse.values = {0, 0.8, 0.8};
  pulse.loop = true;
  ui_effects::bounce_alpha(g, std::move(pulse));
}

void FourInARow::add_result_params(versus::DialogParams& p) {
  p.win_coins = kWinCoins;
  p.lose_coins = kLoseCoins;
}

GamePtr new_four_in_a_row_minigame() {
  auto g = std::make_shared<FourInARow>();
  g->name = g->scene_name = kSceneName;
  g->settings_file = kSettingsFile;
  g->switch_sound = "row_switch";
  g->draw_sound = "row_switch";
  g->full_size_without_winner = true;
  g->loser_eased = false;
  lib_object::extend_on_destroy(*g, [](lib_object::DisplayObject& o) {
    static_cast<FourInARow&>(o).board = {};
  });
  // create() calls shared_from_this(), so it can't run in the constructor, before make_shared owns
  // the game. The file name is set first because create() loads the settings, and restart() comes
  // last because it needs the finished layers and cells.
  g->create();
  g->restart();
  return g;
}

void register_scene() { versus::register_game(kSceneName, [] { return new_four_in_a_row_minigame(); }); }

}  // namespace minigame_four_in_a_row
