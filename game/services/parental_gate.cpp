#include "game/services/parental_gate.hpp"

#include <algorithm>
#include <optional>

#include "game/core/globals.hpp"
#include "game/core/settings.hpp"
#include "game/core/startup_globals.hpp"
#include "game/display/object_def.hpp"
#include "game/ui/interface_text.hpp"
#include "platform/anim/transitions.hpp"
#include "platform/display/stage.hpp"
#include "platform/input/touch.hpp"
#include "platform/log/log.hpp"
#include "platform/math/random.hpp"
#include "platform/widget/push_button.hpp"

namespace parental_gate {

namespace pd = platform::display;
namespace anim = platform::anim;

namespace {

constexpr const char* kFolder = "images/parental_gate/";
constexpr const char* kFont = "OpenSans-Bold";
const pd::Color kQuestionGrey{59 / 255.f, 59 / 255.f, 59 / 255.f, 1};
// Mended: a lighter grey left the typed digits faint on the white field; this
// one is lighter than the question, yet 4.5:1.
const pd::Color kAnswerGrey{118 / 255.f, 118 / 255.f, 118 / 255.f, 1};
const pd::Color kRight{150 / 255.f, 216 / 255.f, 126 / 255.f, 1};
const pd::Color kWrong{0.86f, 0.16f, 0.16f, 1};
constexpr double kSuccessPauseMs = 1000;
// The shake after a wrong answer: (x offset, ms to get there).
constexpr std::pair<float, double> kShake[] = {{-5, 40}, {5, 80}, {-5, 80}, {3, 70}, {-3, 70}, {0, 40}};

struct Module {
  std::optional<bool> on;  // the setting, read once
  std::weak_ptr<Dialog> open;
  // The questions' own generator: seeded once, from the clock, or from --seed when given.
  // Kept: the e2e cases replay a --seed run to learn the sum, then answer it in the next run.
  std::optional<std::mt19937> random;
};
Module& module() {
  static Module m;
  return m;
}

void debug(const std::string& line) { platform::log::debug("PARENTAL_GATE", line); }

int addend(std::mt19937& random, int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); }

// 21..49 and never a multiple of ten: a round number moves up past itself.
// Mended: 30 may land on 40, which moves again, so no addend is ever round.
int hard_addend(std::mt19937& random) {
  int n = addend(random, 21, 49);
  while (n % 10 == 0) n += addend(random, 1, 49 - n);
  return n;
}

std::string image(const std::string& name) { return std::string(kFolder) + name + ".png"; }

}  // namespace

Question draw_question(bool easy, std::mt19937& random) {
  Question q;
  if (easy) {
    q.a = addend(random, 3, 9);
    q.b = addend(random, 3, 9);
    return q;
  }
  q.a = hard_addend(random);
  do q.b = hard_addend(random);
  while (q.b == q.a);
  return q;
}

bool is_enabled() {
  Module& m = module();
  if (!m.on) {
    // On only when the build sets parental_gate exactly true, as this build's settings do.
    const auto* v = settings::get("parental_gate");
    m.on = v && *v == true;
  }
  return *m.on;
}

static std::mt19937& questions() {
  Module& m = module();
  if (!m.random) {
    const auto seed = globals().seed ? *globals().seed
                                     : static_cast<std::uint32_t>(globals().now_seconds ? globals().now_seconds() : 0);
    m.random.emplace(seed);
  }
  return *m.random;
}

void Dialog::ask(bool easy) {
  question = draw_question(easy, questions());
  typed.clear();
  if (question_text_)
    question_text_->set_text(std::to_string(question.a) + " + " + std::to_string(question.b) + " = ");
  show_typed();
}

void Dialog::show_typed() {
  std::string s;
  for (int d : typed) s += static_cast<char>('0' + d);
  if (!answer_text_ || !question_text_) return;
  answer_text_->set_text(s);
  // The sum and the answer side by side, centred, shrunk to the panel's width.
  const float qw = question_text_->width(), aw = answer_text_->width();
  const float scale = std::min(1.f, 165.f / std::max(1.f, qw + aw));
  for (auto* t : {question_text_.get(), answer_text_.get()}) t->xScale = t->yScale = scale;
  question_text_->x = -(qw + aw) * scale / 2;
  answer_text_->x = question_text_->x + qw * scale;
}

void Dialog::set_colours(pd::Color q, pd::Color a) {
  if (question_text_) question_text_->fill.color = q;
  if (answer_text_) answer_text_->fill.color = a;
}

void Dialog::shake(std::size_t step) {
  if (destroyed_) return;
  if (step == std::size(kShake)) {
    // The same sum again, with the typed digits cleared; the adult may try as often as wanted.
    typed.clear();
    show_typed();
    set_colours(kQuestionGrey, kAnswerGrey);
    enabled = true;
    return;
  }
  std::weak_ptr<Dialog> weak = std::static_pointer_cast<Dialog>(shared_from_this());
  anim::TransitionParams p;
  p.time = kShake[step].second;
  p.tag = "parental_gate";
  p.props = {{"x", pd::stage().metrics().contentWidth / 2 + kShake[step].first}};
  p.on_complete = [weak, step](const std::shared_ptr<anim::Animatable>&) {
    if (auto d = weak.lock()) d->shake(step + 1);
  };
  anim::transitions().to(weak, p);
}

void Dialog::press(const std::string& key) {
  if (!enabled || destroyed_) return;
  if (key == "back") {
    if (!typed.empty()) typed.pop_back();
    show_typed();
    return;
  }
  if (key.size() == 1 && key[0] >= '0' && key[0] <= '9') {
    if (typed.size() < 2) typed.push_back(key[0] - '0');
    show_typed();
    return;
  }
  auto self = std::static_pointer_cast<Dialog>(shared_from_this());
  if (key == "cancel" || key == "close") {
    enabled = false;
    is_gate_resolved = true;
    auto fail = request.fail_callback;
    if (fail) fail();
    destroy();
    return;
  }
  if (key != "continue") return;
  enabled = false;
  int answer = -1;
  if (!typed.empty()) {
    answer = 0;
    for (int d : typed) answer = answer * 10 + d;
  }
  if (answer == question.sum()) {
    set_colours(kRight, kRight);
    is_gate_resolved = true;
    std::weak_ptr<Dialog> weak = self;
    timer_ = anim::timers().perform_with_delay(kSuccessPauseMs, [weak](anim::TimerEvent&) {
      auto d = weak.lock();
      if (!d || d->destroyed_) return;
      auto success = d->request.success_callback;
      if (success) success();
      d->destroy();
    });
    return;
  }
  debug("a wrong answer; the same question after the shake");
  set_colours(kWrong, kWrong);
  shake(0);
}

void Dialog::destroy() {
  if (destroyed_) return;
  destroyed_ = true;
  timer_.cancel();
  anim::transitions().cancel(*this);
  if (key_listener_) platform::input::remove_key_listener(key_listener_);
  key_listener_ = 0;
  key_hold_.release();
  Module& m = module();
  if (m.open.lock().get() == this) m.open.reset();
  request = {};
  remove_self();
}

DialogPtr new_dialog(Request r) {
  if (!is_enabled()) {
    if (r.success_callback) r.success_callback();
    return nullptr;
  }
  const auto& metrics = pd::stage().metrics();
  auto d = std::make_shared<Dialog>();
  d->name = "parental_gate";
  d->request = std::move(r);
  d->x = metrics.contentWidth / 2;
  d->y = metrics.contentHeight / 2;
  pd::stage().root().insert(d);

  // The dimming layer takes every touch, so nothing behind the gate reacts.
  auto dim = pd::new_rect(d.get(), 0, 0, metrics.actualContentWidth + 20, metrics.actualContentHeight + 20);
  dim->name = "gate_dim";
  // Its see-through is the node's own, as every dimming layer has it.
  dim->fill.color = {0, 0, 0, 1};
  dim->alpha = 0.35f;
  dim->add_touch_listener([](const pd::TouchEvent&) { return true; });
  dim->add_tap_listener([](const pd::TouchEvent&) { return true; });
  pd::new_image(d.get(), image("bg"), 183, 265)->name = "gate_panel";
  // The padlock rocking on the panel's band, right of the heading and clear of the close button.
  const auto [lock, lock_sheet] = object_def::add_image(
      {{"sprite_data", "images.parental_gate.age_gate"}, {"image", image("age_gate")}, {"x", 62}, {"y", -104}}, d.get());
  if (lock) lock->name = "gate_animation";

  // Mended: the heading's two lines read in the player's language; the English words are the fallback.
  auto heading = [&](const char* key, const char* english, float y) {
    const std::string text = home_lib_interface::get_text(key, std::nullopt, std::string(english));
    auto shadow = pd::new_text(d.get(), text, 0, y + 1, kFont, 13);
    shadow->fill.color = {0, 0, 0, 1};
    auto t = pd::new_text(d.get(), text, 0, y, kFont, 13);
    t->name = std::string("gate_heading_") + english;
  };
  heading("gate_heading_top", "FOR", -112);
  heading("gate_heading_bottom", "PARENTS", -98);
  d->question_text_ = pd::new_text(d.get(), "", 0, -70, kFont, 25);
  d->question_text_->anchorX = 0;
  d->question_text_->name = "gate_question";
  d->answer_text_ = pd::new_text(d.get(), "", 0, -70, kFont, 25);
  d->answer_text_->anchorX = 0;
  d->answer_text_->name = "gate_answer";
  d->set_colours(kQuestionGrey, kAnswerGrey);

  std::weak_ptr<Dialog> weak = d;
  auto button = [&](const std::string& name, const std::string& key, const std::string& normal,
                    const std::string& pressed, const std::string& label, float w, float h, float x, float y) {
    auto b = platform::widget::new_push_button(d.get(), image(normal), image(pressed), w, h);
    b->name = "gate_" + name;
    b->x = x;
    b->y = y;
    if (!label.empty()) pd::new_image(b.get(), image(label), w, h);
    b->on_release = [weak, key](const platform::widget::Json&, const pd::NodePtr&) {
      if (auto s = weak.lock()) s->press(key);
      return true;
    };
    return b;
  };
  // A key the finger slides off gives the touch up: coming back and letting go types nothing.
  // While the gate shakes or waits after a right answer, a key neither lights up nor types.
  auto give_up_when_left = [weak](const platform::widget::PushButtonPtr& b) {
    b->clear_listeners();
    std::weak_ptr<platform::widget::PushButton> wb = b;
    auto left = std::make_shared<bool>(false);
    b->add_touch_listener([wb, left, weak](const pd::TouchEvent& e) {
      auto k = wb.lock();
      if (!k) return false;
      if (auto s = weak.lock(); s && !s->enabled && !k->pressed()) return true;
      if (e.phase == "began") *left = false;
      else if (*left) return true;
      if (e.phase == "moved" && !platform::widget::is_within_bounds(*k, e.x, e.y)) {
        *left = true;
        platform::input::set_focus(nullptr, e.id);
        k->set_pressed(false);
        return true;
      }
      return k->touch(e);
    });
  };
  // Three columns, four rows: 1 2 3 / 4 5 6 / 7 8 9 / (none) 0 back.
  const char* pad[4][3] = {{"1", "2", "3"}, {"4", "5", "6"}, {"7", "8", "9"}, {nullptr, "0", "back"}};
  for (int row = 0; row < 4; ++row)
    for (int col = 0; col < 3; ++col) {
      const char* k = pad[row][col];
      if (!k) continue;
      const std::string key = k;
      give_up_when_left(button("key_" + key, key, key == "back" ? "button_back" : "button_inactive", "button_active",
                               key, 58, 30, (col - 1) * 60.f, -32 + row * 32.f));
    }
  button("continue", "continue", "continue", "continue", "", 85, 30, -44, 104);
  button("cancel", "cancel", "cancel", "cancel", "", 85, 30, 44, 104);
  button("close", "close", "cancel_big", "cancel_big", "", 41, 41, 91.5f, -132.5f);

  d->ask(settings::text("parental_gate_mode", "hard") == "easy");
  auto& g = startup_globals();
  d->key_hold_ = g.KEY_EVENT_BLOCKED.take();
  d->key_listener_ = platform::input::add_key_listener([weak](const platform::input::KeyEvent& e) {
    auto s = weak.lock();
    if (!s || e.keyName != "back") return false;
    if (e.phase == "down") s->destroy();
    return true;
  });
  debug("shown: " + std::to_string(d->question.a) + " + " + std::to_string(d->question.b));
  return d;
}

void show_dialog(Request r) {
  Module& m = module();
  if (r.recreate)
    if (auto open = m.open.lock()) open->destroy();
  if (m.open.lock()) {
    debug("a gate is open; the request is dropped");
    return;
  }
  r.recreate = false;
  if (auto d = new_dialog(std::move(r))) m.open = d;
}

DialogPtr open_gate() { return module().open.lock(); }

void reset() {
  if (auto open = module().open.lock()) open->destroy();
  module() = Module{};
}

}  // namespace parental_gate
