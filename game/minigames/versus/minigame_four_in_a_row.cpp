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
#include "platform/skeleton/reader.hpp"
#include "platform/skeleton/skeleton.hpp"
#include "platform/skeleton/state.hpp"
#include "platform/widget/push_button.hpp"

namespace minigame_four_in_a_row {

namespace display = platform::display;
namespace sk = platform::skeleton;
using namespace minigame_parts;

namespace {

constexpr const char* kFolder = "images/minigames/minigame_four_in_a_row/";
constexpr float kCell = 44;

void dbg(const std::string& message) {
  if (!settings::flag("debug")) return;
  platform::log::debug("MINIGAME-FOUR-IN-A-ROW", message);
}

platform::anim::TransitionParams to(double ms, std::vector<std::pair<std::string, double>> props,
                                    platform::anim::Easing easing = {}) {
  platform::anim::TransitionParams p;
  p.time = ms;
  p.props = std::move(props);
  p.easing = std::move(easing);
  return p;
}

// --- The flying saucer -----------------------------------------------------------------

class Ufo : public lib_object::DisplayObject {
 public:
  std::shared_ptr<sk::Skeleton> skeleton;
  std::shared_ptr<sk::AnimationState> state;
  bool enabled = true;
  float home_x = 0, home_y = 0;
  std::optional<double> last_frame;
  platform::input::ListenerId frame_listener = 0;

  void start(bool on) {
    auto& bus = platform::input::bus();
    if (frame_listener) bus.remove(frame_listener);
    frame_listener = 0;
    last_frame.reset();
    if (!on || !state) return;
    std::weak_ptr<Ufo> w = std::static_pointer_cast<Ufo>(shared_from_this());
    frame_listener = bus.add("enterFrame", [w](const nlohmann::json& e) {
      if (auto u = w.lock()) u->frame(e.value("time", 0.0));
      return false;
    });
  }
  void frame(double now) {
    const double dt = last_frame ? std::max(0.0, now - *last_frame) / 1000 : 0;
    last_frame = now;
    state->update(static_cast<float>(dt));
    state->apply(*skeleton);
    skeleton->updateWorldTransform();
  }
  void set(const std::string& skin) {
    if (!skeleton) return;
    skeleton->setSkin(skin);
    skeleton->setToSetupPose();
    skeleton->updateWorldTransform();
  }
  void enable(bool flag) { enabled = flag; }
};

std::shared_ptr<Ufo> new_ufo(const std::string& skin, float x, float y, bool flip, display::Node* group) {
  auto u = std::make_shared<Ufo>();
  u->name = "ufo_" + skin;
  u->x = u->home_x = x;
  u->y = u->home_y = y;
  if (group) group->insert(u);
  const std::string folder = std::string(kFolder) + "ufo/";
  sk::SkeletonJson reader(0.25f);
  auto data = reader.readSkeletonDataModule("images.minigames.minigame_four_in_a_row.ufo.ufo_4r_skeleton");
  if (!data) {
    platform::log::debug("MINIGAME-FOUR-IN-A-ROW", "the flying saucer's skeleton could not be read; a plain picture stands in");
    auto img = display::new_image(u.get(), folder + "ufo_" + skin + ".png", 60, 40);
    img->xScale = flip ? -1.f : 1.f;
  } else {
    u->skeleton = std::make_shared<sk::Skeleton>(data);
    u->skeleton->images_dir = folder;
    if (!u->skeleton->setSkin(skin)) platform::log::debug("MINIGAME-FOUR-IN-A-ROW", "the saucer has no skin " + skin);
    u->skeleton->setToSetupPose();
    auto g = u->skeleton->group();
    g->xScale = flip ? -1.f : 1.f;
    u->insert(g);
    u->state = std::make_shared<sk::AnimationState>(std::make_shared<sk::AnimationStateData>(data));
    u->state->setAnimationByName(0, "fly", true);
    u->state->apply(*u->skeleton);
    u->skeleton->updateWorldTransform();
  }
  u->on_pause = [](lib_object::DisplayObject& o, bool paused) { static_cast<Ufo&>(o).start(!paused); };
  lib_object::extend_on_destroy(*u, [](lib_object::DisplayObject& o) { static_cast<Ufo&>(o).start(false); });
  u->start(true);
  return u;
}

std::shared_ptr<Ufo> ufo_of(const FourInARow& g, int p) {
  auto it = g.items->find("player_icon_" + std::to_string(p));
  return it == g.items->end() ? nullptr : std::dynamic_pointer_cast<Ufo>(it->second);
}

// The bounce-out share of the fall covered at progress t; `segment` names
// which arc of it t lies on (each new arc begins with a rebound).
double bounce_out(double t, int* segment) {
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

NodePtr FourInARow::dialog() const {
  auto it = items->find("dialog");
  return it == items->end() ? nullptr : it->second;
}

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

  bg_glow_ = display::new_rect(layer("glow").get(), cx, cy, m.actualContentWidth, m.actualContentHeight);
  bg_glow_->name = "bg_glow";
  bg_glow_->isVisible = false;
  bg_glow_->alpha = 0;
  (*items)["bg_glow"] = bg_glow_;

  const float left = cx - 154;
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
      tile->alpha = 0.35f;  // the holes show the tokens beneath
      (*items)[tile->name] = tile;
    }
    auto strip = display::new_rect(layer("board").get(), left + kCell * (c - 1) + 22, cy, 43, m.actualContentHeight);
    strip->name = "touch_column_" + std::to_string(c);
    strip->alpha = 0;
    strip->blend = display::BlendMode::Add;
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

  (*items)["player_icon_1"] = new_ufo("yellow", left - 42, cy - 60, false, layer("players").get());
  (*items)["player_icon_2"] = new_ufo("red", left + 7 * kCell + 42, cy - 60, true, layer("players").get());

  settings = versus::load_settings(kSettingsFile);

  // Top bar.
  auto bar = display::new_image(layer("interface").get(), std::string(kUiFolder) + "ui_mg_black.png",
                                m.actualContentWidth, 25);
  bar->name = "ui_bg";
  bar->x = cx;
  bar->y = m.screenOriginY + 22;
  bar->alpha = 0.35f;
  bar->blend = display::BlendMode::Multiply;
  (*items)["ui_bg"] = bar;
  auto pause = new_image_button(layer("interface").get(), std::string(kUiFolder) + "ui_mg_pause.png",
                                std::string(kUiFolder) + "ui_mg_pause_touch.png", 45, 45, "button_pause");
  const float inset = std::max({0.f, m.safe.left, m.safe.right});
  pause->x = m.contentWidth - m.screenOriginX - 25 + (inset > 0 ? -inset : -10.f);
  pause->y = m.screenOriginY + 23;
  pause->isHitTestable = true;
  std::weak_ptr<display::Node> wp = pause;
  pause->add_touch_listener([w, wp](const display::TouchEvent& e) {
    auto g = w.lock();
    auto b = wp.lock();
    if (!g || !b) return true;
    if (e.phase == "began") {
      platform::input::set_focus(b, e.id);
      set_pressed(b, true);
    } else if (platform::input::focus(e.id) == b && (e.phase == "ended" || e.phase == "cancelled")) {
      platform::input::set_focus(nullptr, e.id);
      set_pressed(b, false);
      if (platform::widget::is_within_bounds(*b, e.x, e.y)) g->button_handler({"button_pause", nullptr, b, false});
    }
    return true;
  });
  (*items)["button_pause"] = pause;
}

void FourInARow::restart() {
  game_over = false;
  winner.reset();
  enabled = false;
  mode = settings.mode;
  hardness = settings.difficulty;
  player = other(last_player.value_or(2));
  last_player = player;
  std::vector<std::string> gone;
  for (auto& [key, node] : *items)
    if (node && (node->fields.value("kind", "") == "token" || node->fields.value("kind", "") == "glow"))
      gone.push_back(key);
  for (const auto& key : gone) destroy_item(key);
  cancel_transition("glow_pulse");
  layer("glow")->isVisible = false;
  for (auto& col : board)
    for (auto& cell : col) cell.colorType = 0;
  mark_player(player, true);
  for (int p : {1, 2})
    if (auto u = ufo_of(*this, p)) u->start(true);
  game_mode = "options";
  close_dialog();
  std::weak_ptr<FourInARow> w = std::static_pointer_cast<FourInARow>(shared_from_this());
  const auto& m = display::stage().metrics();
  versus::PanelParams p;
  p.settings = {{"mode", mode}, {"difficulty", hardness}};
  p.x = m.contentWidth / 2;
  p.y = m.contentHeight / 2;
  p.group = layer("interface").get();
  p.callback = [w](const versus::Press& press) {
    if (auto g = w.lock()) g->button_handler(press);
  };
  (*items)["dialog"] = versus::new_setup_panel(std::move(p));
}

void FourInARow::start() {
  start_time = now();
  pause_start.reset();
  cancel_timer("computer_move");
  cancel_transition("token_drop");
  if (is_paused.value_or(false)) pause(false);
  if (mode == "single") {
    fir_ai::Board b{};
    for (int c = 0; c < kColumns; ++c)
      for (int r = 0; r < kRows; ++r) b[c][r] = static_cast<std::uint8_t>(board[c][r].colorType);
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
  auto p = to(150 * distance / kCell, {{"y", y}}, easing);
  std::weak_ptr<FourInARow> w = std::static_pointer_cast<FourInARow>(shared_from_this());
  p.on_complete = [w, column, r = row](const auto&) {
    if (auto g = w.lock()) g->landed(column, r);
  };
  add_transition("token_drop", token, p);
}

void FourInARow::landed(int column, int row) {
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

void FourInARow::mark_player(int p, bool instant, bool draw) {
  for (int q : {1, 2}) {
    auto u = ufo_of(*this, q);
    if (!u) continue;
    if (instant) {
      u->x = u->home_x;
      u->y = u->home_y;
    }
    const bool big = draw || q == p;
    add_transition("p_" + std::to_string(q), u,
                   to(150, {{"xScale", big ? 1 : 0.5}, {"yScale", big ? 1 : 0.5}, {"alpha", big ? 1 : 0.9},
                            {"x", u->home_x}, {"y", u->home_y}}));
  }
  if (!instant) sound("row_switch");  // no entry in the sound table: silent
}

void FourInARow::computerMove() {
  std::weak_ptr<FourInARow> w = std::static_pointer_cast<FourInARow>(shared_from_this());
  add_timer("computer_move", kComputerDelay, [w](platform::anim::TimerEvent&) {
    auto g = w.lock();
    if (!g) return;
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
    int c = column, r = row;
    while (at(c - d[0], r - d[1])) c -= d[0], r -= d[1];
    std::vector<std::pair<int, int>> run;
    while (at(c, r)) run.emplace_back(c, r), c += d[0], r += d[1];
    if (run.size() < 4) continue;
    for (auto [rc, rr] : run) {
      const std::string token = "token_" + std::to_string(rc) + "_" + std::to_string(rr);
      const std::string key = "glow_" + token;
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
  g->alpha = 0.8f;
  ui_effects::BounceAlphaParams pulse;
  pulse.name = "glow_pulse";
  pulse.times = {2000, 2000, 100};
  pulse.values = {0, 0.8, 0.8};
  pulse.loop = true;
  ui_effects::bounce_alpha(g, std::move(pulse));
}

void FourInARow::minigame_event(bool on) {
  platform::input::bus().dispatch("minigame", {{"which", kSceneName}, {"start", on}});
}

void FourInARow::on_game_over() {
  end_time = now();
  game_mode = "game_over";
  enabled = false;
  layer("glow")->isVisible = true;
  bg_glow_->isVisible = true;
  bg_glow_->isHitTestable = true;
  std::weak_ptr<FourInARow> w = std::static_pointer_cast<FourInARow>(shared_from_this());
  if (!bg_glow_listener_)
    bg_glow_listener_ = bg_glow_->add_touch_listener([w](const display::TouchEvent& e) {
      auto g = w.lock();
      if (g && e.phase == "began" && g->game_mode == "game_over") g->show_game_over();
      return true;
    });
  minigame_event(false);
  if (winner && *winner > 0) {
    const int loser = other(*winner);
    add_timer("loser", 400, [w, loser](platform::anim::TimerEvent&) {
      auto g = w.lock();
      if (!g) return;
      sound("row_switch");
      auto u = ufo_of(*g, loser);
      if (!u) return;
      const auto& m = display::stage().metrics();
      auto rise = to(150, {{"y", u->y - 20}});
      std::weak_ptr<Ufo> wu = u;
      const float bottom = m.contentHeight - m.screenOriginY + 100;
      rise.on_complete = [w, wu, bottom](const auto&) {
        auto g2 = w.lock();
        auto u2 = wu.lock();
        if (g2 && u2) g2->add_transition("p_fall", u2, to(300, {{"y", bottom}}));
      };
      g->add_transition("p_" + std::to_string(loser), u, rise);
    });
  } else {
    sound("row_switch");
    const int off = other(player);
    if (auto u = ufo_of(*this, off))
      add_transition("p_" + std::to_string(off), u,
                     to(150, {{"xScale", 1}, {"yScale", 1}, {"alpha", 1}, {"x", u->home_x}, {"y", u->home_y}}));
  }
}

void FourInARow::show_game_over(bool quit) {
  game_mode = "game_over_shown";
  bg_glow_->isHitTestable = false;
  bg_glow_->isVisible = false;
  sound("mng_over");
  close_dialog();
  std::weak_ptr<FourInARow> w = std::static_pointer_cast<FourInARow>(shared_from_this());
  versus::DialogParams p = dialog_params();
  p.game_over = true;
  p.mode = mode;
  p.difficulty = hardness;
  p.winner = winner.value_or(0);
  p.quit_game = quit;
  p.win_coins = kWinCoins;
  p.lose_coins = kLoseCoins;
  p.interstitial = true;
  p.log_match_result = [w](int coins, const std::string& reason, const std::string& result, int difficulty) {
    if (auto g = w.lock()) g->log_match_result(coins, reason, result, difficulty);
  };
  p.set_back_disabled = [w](bool disabled) {
    if (auto g = w.lock()) g->back_button_disabled = disabled;
  };
  (*items)["dialog"] = versus::new_result_dialog(std::move(p));
}

versus::DialogParams FourInARow::dialog_params() {
  std::weak_ptr<FourInARow> w = std::static_pointer_cast<FourInARow>(shared_from_this());
  const auto& m = display::stage().metrics();
  versus::DialogParams p;
  p.x = m.contentWidth / 2;
  p.y = m.contentHeight / 2;
  p.group = layer("interface").get();
  p.callback = [w](const versus::Press& press) {
    if (auto g = w.lock()) g->button_handler(press);
  };
  p.scene_name = kSceneName;
  return p;
}

void FourInARow::take_pause_out_of_clock() {
  if (!pause_start) return;
  start_time += now() - *pause_start;
  pause_start.reset();
}

void FourInARow::log_match_result(int coins, const std::string& end_reason, const std::string& result, int difficulty) {
  if (pause_start) {
    take_pause_out_of_clock();
  }
  const double play_time = (end_time - start_time) / 1000;
  utils::logEvent("minigames", {{"minigame_played", kSceneName},
                                {"minigame_coins_earned", coins},
                                {"minigame_play_time", play_time},
                                {"minigame_end_reason", end_reason.empty() ? "game_over" : end_reason},
                                {"minigame_continues", 0},
                                {"minigame_result", result},
                                {"minigame_difficulty", difficulty}});
  utils::logEvent("minigame_earned_any_coins", {{"did_earn_coins", coins > 0 ? 1 : 0}});
}

void FourInARow::close_dialog() {
  if (auto d = dialog()) destroy_item("dialog");
}

void FourInARow::button_handler(const versus::Press& press) {
  button_sound();
  if (press.button && !press.no_bounce) {
    std::weak_ptr<FourInARow> w = std::static_pointer_cast<FourInARow>(shared_from_this());
    auto copy = std::make_shared<versus::Press>(press);
    bounce(press.button, {80, 70, 60}, {0.9, 1.1, 1}, 1, [w, copy] {
      if (auto g = w.lock()) g->run_action(*copy);
    });
    return;
  }
  run_action(press);
}

void FourInARow::run_action(const versus::Press& press) {
  const std::string& name = press.name;
  std::weak_ptr<FourInARow> w = std::static_pointer_cast<FourInARow>(shared_from_this());
  if (name == "button_play") {
    if (!press.settings.is_null()) {
      settings = versus::settings_from(press.settings, "the setup panel");
      mode = settings.mode;
      hardness = settings.difficulty;
      versus::save_settings(kSettingsFile, settings);
    }
    game_mode = "game";
    start();
    minigame_event(true);
    close_dialog();
    return;
  }
  if (name == "button_resume") {
    take_pause_out_of_clock();
    game_mode = "game";
    pause(false);
    minigame_event(true);
    close_dialog();
    return;
  }
  if (name == "button_end_game") {
    utils::logEvent("minigame_exit", {{"scene_name", kSceneName}});
    close_dialog();
    pause(false);
    take_pause_out_of_clock();
    cancel_timer("computer_move");
    game_over = true;
    winner = 0;
    on_game_over();
    show_game_over(true);
    return;
  }
  if (name == "button_pause") {
    if (game_mode == "game_over") {
      show_game_over();
    } else if (game_mode == "game") {
      game_mode = "pause";
      pause_start = now();
      auto d = versus::new_result_dialog(dialog_params());
      d->fields["ignore_pause"] = true;
      (*items)["dialog"] = d;
      pause(true);
    }
    minigame_event(false);
    return;
  }
  if (name == "button_restart") {
    if (auto& hud = home_lib_interface::module().main_interface) hud->minigame_mode = true;
    // The potion gate of the HUD lets the player go on at once here.
    close_dialog();
    restart();
    minigame_event(false);
    return;
  }
  if (name == "button_home") {
    platform::input::set_focus(nullptr, -1);
    minigame_event(false);
    platform::scene::Options o;
    o.effect = "crossFade";
    o.time = 100;
    platform::scene::goto_scene("minigame_choose_menu", o);
    return;
  }
}

void FourInARow::on_back_button() {
  if (back_button_disabled || !is_loaded) return;
  is_loaded = false;
  if (!platform::scene::overlay_name().empty()) {
    platform::scene::hide_overlay();
    if (auto& hud = home_lib_interface::module().main_interface) {
      hud->minigame_mode = true;
      hud->_button_handler({{"target", {{"name", "button_close"}}}});
    }
    is_loaded = true;
    return;
  }
  if (game_mode == "game" || game_mode == "game_over") {
    button_handler({"button_pause", nullptr, nullptr, true});
    is_loaded = true;
  } else if (game_mode == "pause") {
    button_handler({"button_resume", nullptr, nullptr, true});
    is_loaded = true;
  } else {
    button_handler({"button_home", nullptr, nullptr, true});
  }
}

void FourInARow::on_application_event(const std::string& kind) {
  if (kind == "suspend" && game_mode == "game") button_handler({"button_pause", nullptr, nullptr, true});
}

GamePtr new_four_in_a_row_minigame() {
  auto g = std::make_shared<FourInARow>();
  g->name = kSceneName;
  lib_object::extend_on_destroy(*g, [](lib_object::DisplayObject& o) {
    auto& self = static_cast<FourInARow&>(o);
    if (auto& hud = home_lib_interface::module().main_interface) hud->minigame_mode = false;
    self.board = {};
  });
  g->create();
  g->restart();
  return g;
}

void register_scene() {
  minigame_scene_template::set_constructor(kSceneName, [](minigame_scene_template::MinigameScene&, const Json&) {
    auto game = new_four_in_a_row_minigame();
    minigame_scene_template::Game hooks;
    hooks.object = game;
    std::weak_ptr<FourInARow> w = game;
    hooks.is_paused = [w] {
      auto g = w.lock();
      return g && g->game_mode == "pause";
    };
    hooks.on_back = [w] {
      if (auto g = w.lock()) g->on_back_button();
      return true;
    };
    hooks.on_application_event = [w](const std::string& kind) {
      if (auto g = w.lock()) g->on_application_event(kind);
      return true;
    };
    hooks.on_shown = [w] {
      if (auto g = w.lock()) g->is_loaded = true;
    };
    return hooks;
  });
}

}  // namespace minigame_four_in_a_row
