#pragma once
// Solitaire: six columns of six cards cleared onto a play pile, a card
// fitting when its rank is one above or below (ace and king meet, a joker
// fits anything), with a draw pile of seventeen. Plays in a row build a
// combo; a lost game may go on with a joker bought as a continue.
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/display/lib_object.hpp"
#include "game/minigames/board/solitaire_rules.hpp"

namespace minigame_lib_ui {
class MinigameUI;
}

namespace minigame_solitaire {

inline constexpr const char* kSceneName = "minigame_solitaire";
inline constexpr const char* kFolder = "images/minigames/minigame_solitaire/";

class CardObject : public lib_object::DisplayObject {
 public:
  solitaire::Card card;
  int row = 0, line = 0;
  bool touchable = false;
  // "show" face up with its shadow, "hide" face down, "done" invisible.
  void set_card(const std::string& state);
};

class Solitaire : public lib_object::DisplayObject {
 public:
  std::vector<solitaire::Card> draw_deck;
  std::array<std::vector<solitaire::Card>, solitaire::kColumns> field_deck;
  solitaire::Card play_card;
  int cloud_count = 4, firefly_count = 15;
  bool paused = false, locked = false, drawing = false;
  int wrong_taps = 0, combo = 0, total_score = 0, card_back = 1;
  std::weak_ptr<minigame_lib_ui::MinigameUI> ui;

  void create();
  // Lays out a deal (a new game's, or a given one).
  void init_level_images(const solitaire::Deal& deal);
  std::shared_ptr<CardObject> new_card(const solitaire::Card& card);
  std::shared_ptr<CardObject> card(const solitaire::Card& c) const;
  bool on_draw_pile_touch(const platform::display::TouchEvent& e);
  bool on_field_card_touch(const solitaire::Card& c, const platform::display::TouchEvent& e);
  void show_hints();
  void game_over_check();
  void give_score(bool row_done, bool game_done);
  void on_game_completed();
  void end_cards_animation(int n);
  void pause_callback();
  void death_callback();
  void continue_callback();
  void new_cloud(int index, bool initial);
  void new_firefly(int index);
  lib_object::NodePtr layer(const char* name) const { return layers->at(name); }
  float pile_x = 0, pile_y = 0;

 private:
  void reveal(const std::shared_ptr<CardObject>& top);
  void popup(const std::string& text, double delay, float size, float dy);
};
std::shared_ptr<Solitaire> new_minigame_solitaire();

void register_scene();

}  // namespace minigame_solitaire
