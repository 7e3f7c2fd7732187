#pragma once
// The question for parents in front of every way out of the game: a random
// sum typed on an on-screen keypad. The gate shows above whatever screen asks
// for it and swallows every touch meant for what lies behind.
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "game/core/startup_globals.hpp"
#include "platform/anim/timers.hpp"
#include "platform/display/node.hpp"
#include "platform/display/shapes.hpp"

namespace parental_gate {

struct Request {
  std::function<void()> success_callback;
  std::function<void()> fail_callback;
  // show_dialog only: close an open gate (without its callbacks) and ask anew.
  bool recreate = false;
};

struct Question {
  int a = 0, b = 0;
  int sum() const { return a + b; }
};
// Easy: two numbers 3..9. Hard: two different numbers 21..49, neither a
// multiple of ten.
Question draw_question(bool easy, std::mt19937& random);

class Dialog : public platform::display::Node {
 public:
  Question question;
  std::vector<int> typed;  // at most two digits
  bool enabled = true;
  bool is_gate_resolved = false;
  Request request;

  // A key of the pad ("0".."9", "back") or a button ("continue", "cancel",
  // "close"), as a release on it does.
  void press(const std::string& key);
  // Ends the gate at once: no callback runs.
  void destroy();

 private:
  friend std::shared_ptr<Dialog> new_dialog(Request r);
  std::shared_ptr<platform::display::Text> question_text_, answer_text_;
  platform::anim::TimerHandle timer_;
  std::uint64_t key_listener_ = 0;
  KeyBlock::Hold key_hold_;  // the back key stays with the gate while it is open
  bool destroyed_ = false;
  void ask(bool easy);
  void show_typed();
  void set_colours(platform::display::Color q, platform::display::Color a);
  void shake(std::size_t step);
};
using DialogPtr = std::shared_ptr<Dialog>;

// The gate is on only when the setting `parental_gate` is exactly true; the
// setting is read once, at the first question, and later changes are not seen.
bool is_enabled();
// With the gate off: runs `success_callback` at once and returns null.
// Otherwise builds and shows a new gate.
DialogPtr new_dialog(Request r);
// One gate at a time: a request while a gate is open is dropped (neither of
// its callbacks ever runs) unless it asks to `recreate`.
void show_dialog(Request r);
// The gate on screen, or null.
DialogPtr open_gate();
// Closes the open gate and forgets the setting read (a new run, tests).
void reset();

}  // namespace parental_gate
