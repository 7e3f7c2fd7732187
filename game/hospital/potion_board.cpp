// The recipe chalkboard: a swatch for each ingredient poured, in pour order,
// and the brewed potion's picture, each drawn over by the chalk.
#include <cmath>

#include "game/audio/sounds.hpp"
#include "game/hospital/potion.hpp"
#include "game/hospital/potion_parts.hpp"
#include "platform/audio/audio.hpp"
#include "platform/display/shapes.hpp"

namespace hospital_potions {

namespace pd = platform::display;
using platform::anim::TransitionParams;

namespace {

// Alpha is forced to 0 first, so the fade starts from nothing whatever alpha the node had before.
void fade_in(DisplayObject& owner, const std::string& name, const NodePtr& node) {
  node->alpha = 0;
  owner.add_transition(name, node, tween(1000, {{"alpha", 1}}));
}

}  // namespace

// Runs three moves, each started by the end of the one before: 500 ms to the target's top, 1000 ms
// down across it, 500 ms home. The callback fires as the downward stroke begins, so a picture can
// fade in under the moving chalk. With no target or no parent it returns at once and the callback
// is not called.
void Chalk::draw(const NodePtr& target, std::function<void()> callback) {
  auto* parent = this->parent();
  if (!target || !parent) return;
  const float h = target->height() * target->yScale;
  const auto top = parent->content_to_local(target->local_to_content(0, 0).x, target->local_to_content(0, 0).y);
  // Both ends are offset by 5 from the target's edges. A swatch 25 high at scale 1, centred at
  // 2.54 in the chalk's own parent, gives a stroke from -4.96 to 20.04.
  const float top_y = top.y - h / 2 + 5, bottom_y = top.y + h / 2 + 5;
  is_drawing = true;
  cancel_transition("move");
  cancel_transition("scribble");
  cancel_timer("scribble");
  // The tween's closures hold the chalk weakly, since a shared pointer in them would keep it alive
  // for as long as a tween is pending.
  std::weak_ptr<Chalk> w = std::static_pointer_cast<Chalk>(shared_from_this());
  auto t = tween(500, {{"x", top.x}, {"y", top_y}, {"rotation", -45}}, "inOutSine");
  t.on_complete = [w, callback, bottom_y](const auto&) {
    auto c = w.lock();
    if (!c) return;
    if (callback) callback();
    if (auto* s = sounds::manager()) c->write_channel = s->play_sound("blackboard_write");
    auto down = tween(1000, {{"y", bottom_y}}, "inOutSine");
    down.on_complete = [w](const auto&) {
      auto c2 = w.lock();
      if (!c2) return;
      // The timer goes before the transition, so that no further tick can start a new scribble
      // once the current one is cancelled.
      c2->cancel_timer("scribble");
      c2->cancel_transition("scribble");
      if (c2->write_channel) platform::audio::stop(*c2->write_channel);
      c2->write_channel.reset();
      // A scribble cut short leaves the picture aside; it comes home with the chalk.
      if (c2->items && c2->items->count("image"))
        c2->add_transition("scribble", (*c2->items)["image"], tween(500, {{"x", 0}, {"y", 0}}, "inOutSine"));
      auto back = tween(500, {{"x", c2->start_x}, {"y", c2->start_y}, {"rotation", -90}}, "inOutSine");
      back.on_complete = [w](const auto&) {
        auto c3 = w.lock();
        if (!c3) return;
        // The flag drops before the waiting stroke runs, because that stroke calls draw(), which
        // raises it again. The handler is moved out and cleared first too, so one stored during
        // the call would survive.
        c3->is_drawing = false;
        if (auto next = std::move(c3->on_draw_end)) {
          c3->on_draw_end = nullptr;
          next();
        }
      };
      c2->add_transition("move", c2, back);
    };
    c->add_transition("move", c, down);
    // The scribble shifts the chalk's picture, not the chalk, so the stroke's
    // own move goes on beneath it; the shift is turned against the chalk's
    // slant so that the chalk moves straight to the right on the board.
    if (!c->items || !c->items->count("image")) return;
    auto img = (*c->items)["image"];
    // A tick comes each 200 ms and holds 100 ms out and 100 ms back, so one shift is over as the
    // next begins.
    c->add_timer("scribble", 200, [w, img](platform::anim::TimerEvent&) {
      auto c2 = w.lock();
      if (!c2) return;
      // At the stroke's slant of -45 degrees the turn is 45, giving a shift of about (7.07, 7.07)
      // in the chalk's own frame, which its rotation turns into (10, 0) on the board.
      const double turn = -c2->rotation * M_PI / 180;
      auto right = tween(100, {{"x", 10 * std::cos(turn)}, {"y", 10 * std::sin(turn)}});
      right.on_complete = [w, img](const auto&) {
        if (auto c3 = w.lock()) c3->add_transition("scribble", img, tween(100, {{"x", 0}, {"y", 0}}));
      };
      c2->add_transition("scribble", img, right);
    }, 0);
  };
  add_transition("move", shared_from_this(), t);
}

std::shared_ptr<Chalk> ChalkBoard::chalk() const {
  return items && items->count("chalk") ? std::dynamic_pointer_cast<Chalk>((*items).at("chalk")) : nullptr;
}

// Slots fill in pour order and ids are not compared, so the same ingredient poured twice takes two
// of them. A fourth coloured one is ignored.
void ChalkBoard::draw_on_board(int id) {
  const Rgb* colour = ingredient_color(id);
  // Mended: an ingredient without a colour takes no swatch (it had none to tint with), so the next real one keeps its place.
  if (num_colored >= 3 || !colour || !items) return;
  ++num_colored;
  // The array counts from 0 and the item names from 1: the second colour goes to colored_ids[1]
  // and "coloring_2".
  colored_ids[num_colored - 1] = id;
  const std::string key = "coloring_" + std::to_string(num_colored);
  auto swatch = (*items)[key];
  auto c = chalk();
  if (!swatch || !c) return;
  const auto u = unit(*colour);
  swatch->tint = {u[0], u[1], u[2], 1};
  swatch->fields["id"] = id;
  std::weak_ptr<ChalkBoard> w = std::static_pointer_cast<ChalkBoard>(shared_from_this());
  c->draw(swatch, [w, key, swatch] {
    if (auto b = w.lock()) fade_in(*b, key, swatch);
  });
}

const std::vector<BoardLabel>& board_labels_def() {
  static const std::vector<BoardLabel> rows = [] {
    std::vector<BoardLabel> v;
    for (int n = 1; n <= 6; ++n) v.push_back({"mg_board_label" + std::to_string(n) + ".png"});
    return v;
  }();
  return rows;
}

// Numbers count from 1, so 1 to 6 are accepted and anything else returns false with the present
// picture untouched. The new picture replaces the old one and stays at alpha 0 until a stroke
// fades it in.
bool ChalkBoard::new_potion_drawing(int n) {
  const auto& labels = board_labels_def();
  if (n < 1 || n > static_cast<int>(labels.size()) || !layers) return false;
  destroy_item("potion_drawing");
  const BoardLabel& label = labels[static_cast<std::size_t>(n - 1)];
  auto pic = pd::new_image((*layers)["front"].get(), std::string(kFolder) + label.image, label.width, label.height);
  pic->name = "potion_drawing";
  pic->x = 47;
  pic->y = 0;
  pic->alpha = 0;
  (*items)["potion_drawing"] = pic;
  // The chalk stays above the picture.
  if (auto c = chalk()) c->to_front();
  return true;
}

void ChalkBoard::draw_potion(int chalk_id) {
  if (!new_potion_drawing(chalk_id)) {
    // Mended: without a picture the chalk has nothing to draw over, so the board stays as it is.
    debug("WARNING: no board picture " + std::to_string(chalk_id));
    return;
  }
  auto pic = (*items)["potion_drawing"];
  auto c = chalk();
  if (!c) return;
  std::weak_ptr<ChalkBoard> w = std::static_pointer_cast<ChalkBoard>(shared_from_this());
  // This may run much later, from on_draw_end, so the board and its chalk are looked up again when
  // it is called.
  auto stroke = [w, pic] {
    auto b = w.lock();
    auto ch = b ? b->chalk() : nullptr;
    if (!ch) return;
    ch->draw(pic, [w, pic] {
      if (auto b2 = w.lock()) fade_in(*b2, "potion_drawing", pic);
    });
  };
  // Calling draw() on a busy chalk would cancel the swatch stroke under way, so the picture waits
  // for the chalk to get home. There is room for one waiting stroke, and a later one replaces it.
  if (!c->is_drawing) stroke();
  else c->on_draw_end = stroke;
}

std::shared_ptr<Chalk> new_chalk() {
  auto chalk = std::make_shared<Chalk>();
  chalk->name = "chalk";
  (*chalk->items)["image"] = pd::new_image(chalk.get(), std::string(kFolder) + "mg_chalk.png", 7, 20);
  // The writing sound plays on its own channel, so a chalk destroyed in mid-stroke has to stop it
  // here.
  lib_object::extend_on_destroy(*chalk, [](DisplayObject& o) {
    auto& c = static_cast<Chalk&>(o);
    if (c.write_channel) platform::audio::stop(*c.write_channel);
    c.write_channel.reset();
  });
  return chalk;
}

void ChalkBoard::init() { num_colored = 0; }

void ChalkBoard::create() {
  auto back = add_layer("back");
  auto front = add_layer("front");
  add_layer("particles");
  (*items)["board"] = pd::new_image(back.get(), std::string(kFolder) + "mg_board.png", 170, 108);
  const float xs[3] = {-50, -20.5f, 10};
  for (int i = 0; i < 3; ++i) {
    auto s = pd::new_image(front.get(), std::string(kFolder) + "mg_board_tube_color.png", 13, 25);
    // These names are the keys draw_on_board() builds, so the two must change together.
    s->name = "coloring_" + std::to_string(i + 1);
    s->x = xs[i];
    s->y = 2.54f;
    s->alpha = 0;
    (*items)[s->name] = s;
  }
  auto chalk = new_chalk();
  front->insert(chalk);
  // start_x and start_y are where draw() sends the chalk home, so they have to match its first
  // position.
  chalk->x = chalk->start_x = 47;
  chalk->y = chalk->start_y = 31;
  chalk->rotation = -90;
  (*items)["chalk"] = chalk;
}

std::shared_ptr<ChalkBoard> new_chalk_board() {
  auto b = std::make_shared<ChalkBoard>();
  b->name = "chalk_board";
  b->init();
  b->create();
  return b;
}

}  // namespace hospital_potions
