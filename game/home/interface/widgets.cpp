#include "game/home/interface/widgets.hpp"

#include <cmath>

#include "game/display/host.hpp"
#include "platform/display/shapes.hpp"

namespace home_lib_interface {

namespace pd = platform::display;
namespace bm = platform::bmfont;

namespace {

std::string font() { return display_host::font_name(); }

std::string whole(double v) { return std::to_string(static_cast<long long>(std::llround(v))); }

}  // namespace

NodePtr new_need_bars(MainInterface& hud) {
  auto g = pd::new_group(nullptr);
  g->name = "status";
  g->fields["enable_group"] = true;
  std::weak_ptr<MainInterface> weak = std::static_pointer_cast<MainInterface>(hud.shared_from_this());
  float x = 0;
  for (const auto& d : status_def()) {
    const std::string icon = std::string(kFolder) + "ui_status" + std::to_string(d.image_id) + ".png";
    auto b = platform::widget::new_push_button(g.get(), icon, icon, 30, 30);
    b->name = "status_" + d.name;
    b->fields["name"] = "status_button";
    b->fields["need"] = d.name;
    b->fields["scene_name"] = scenes_def().at(d.scene_id);
    b->fields["callback_bounce"] = true;
    b->x = x + 15;
    b->on_release = [weak](const Json& event, const NodePtr& node) {
      auto s = weak.lock();
      return s ? s->button_handler(event, node) : false;
    };
    auto fill = pd::new_rect(b.get(), 0, 17, 26, 4);
    fill->name = "gauge_fill";
    fill->anchorX = 0;
    fill->x = -13;
    fill->tint = {0.45f, 0.8f, 0.35f, 1};
    b->fields["value"] = 100;
    x += 33;
  }
  return g;
}

bool set_need(const NodePtr& bars, const std::string& what, double value) {
  if (!bars) return false;
  for (const auto& c : bars->children()) {
    if (c->fields.value("need", "") != what) continue;
    const double v = std::clamp(value, 0.0, 100.0);
    c->fields["value"] = v;
    if (auto f = c->find("gauge_fill")) {
      f->set_width(static_cast<float>(26 * v / 100));
      f->tint = v <= 25 ? pd::Color{0.9f, 0.3f, 0.25f, 1} : pd::Color{0.45f, 0.8f, 0.35f, 1};
    }
    return true;
  }
  return false;
}

std::optional<double> get_need(const NodePtr& bars, const std::string& what) {
  if (!bars) return std::nullopt;
  for (const auto& c : bars->children())
    if (c->fields.value("need", "") == what && c->fields["value"].is_number()) return c->fields["value"].get<double>();
  return std::nullopt;
}

NodePtr new_level_display(bool vertical) {
  auto g = pd::new_group(nullptr);
  g->name = "level";
  auto star = pd::new_image(g.get(), std::string(kFolder) + "ui_level_star.png", 28, 28);
  star->name = "level_star";
  auto number = bm::new_bitmap_text(g.get(), "1", 0, 0, font(), text_sizes().timer);
  number->name = "level_text";
  if (!vertical) {
    auto bar = pd::new_rect(g.get(), 18, 0, 40, 6);
    bar->name = "level_bar";
    bar->anchorX = 0;
    bar->tint = {0.85f, 0.85f, 0.85f, 1};
    auto fill = pd::new_rect(g.get(), 18, 0, 0, 6);
    fill->name = "level_fill";
    fill->anchorX = 0;
    fill->tint = {1, 181 / 255.f, 0, 1};
  }
  g->fields["level"] = 1;
  g->fields["progress"] = 0;
  return g;
}

void set_level_display(const NodePtr& level, std::optional<int> number, std::optional<double> progress) {
  if (!level) return;
  if (number) {
    level->fields["level"] = *number;
    if (auto t = std::dynamic_pointer_cast<bm::BitmapText>(level->find("level_text"))) t->set_text(std::to_string(*number));
  }
  if (progress) {
    const double p = std::clamp(*progress, 0.0, 100.0);
    level->fields["progress"] = p;
    if (auto f = level->find("level_fill")) f->set_width(static_cast<float>(40 * p / 100));
  }
}

platform::widget::PushButtonPtr new_currency_bar(MainInterface& hud, const std::string& kind) {
  auto b = std::make_shared<platform::widget::PushButton>();
  b->name = kind + "_display";
  b->fields["name"] = "button_buy";
  b->fields["which"] = "coins";
  b->fields["currency"] = kind;
  const auto& icon_def = currency_icons_def().at(kind);
  auto mid = pd::new_image(b.get(), std::string(kFolder) + "ui_bar_middle.png", 10, 20);
  mid->name = "bar_mid";
  auto right = pd::new_image(b.get(), std::string(kFolder) + "ui_bar_end.png", 10, 20);
  right->name = "bar_right";
  right->xScale = -1;
  auto left = pd::new_image(b.get(), std::string(kFolder) + "ui_bar_end.png", 10, 20);
  left->name = "bar_left";
  auto icon = pd::new_image(b.get(), std::string(kFolder) + icon_def.image, icon_def.width, icon_def.height);
  icon->name = "icon";
  auto amount = bm::new_bitmap_text(b.get(), "0", 0, 0, font(), text_sizes().timer);
  amount->name = "amount";
  amount->tint = {colours().amount[0], colours().amount[1], colours().amount[2], 1};
  std::weak_ptr<MainInterface> weak = std::static_pointer_cast<MainInterface>(hud.shared_from_this());
  b->on_release = [weak](const Json& event, const NodePtr& node) {
    auto s = weak.lock();
    return s ? s->button_handler(event, node) : false;
  };
  std::weak_ptr<platform::widget::PushButton> wb = b;
  b->add_touch_listener([wb](const pd::TouchEvent& e) {
    auto s = wb.lock();
    return s ? s->touch(e) : false;
  });
  set_currency_value(b, 0);
  return b;
}

void set_currency_value(const NodePtr& bar, double value) {
  if (!bar) return;
  bar->fields["value"] = value;
  auto amount = std::dynamic_pointer_cast<bm::BitmapText>(bar->find("amount"));
  if (!amount) return;
  amount->set_text(group_thousands(whole(value)));
  const std::string kind = bar->fields.value("currency", "coins");
  const auto& icon_def = currency_icons_def().at(kind);
  // Right-aligned: the bar grows to the left with the amount.
  const float content = amount->width() + icon_def.width + icon_def.spacing.value_or(0);
  const float mid_w = std::max(10.f, content);
  auto left = bar->find("bar_left"), mid = bar->find("bar_mid"), right = bar->find("bar_right"),
       icon = bar->find("icon");
  mid->set_width(mid_w);
  mid->x = -mid_w / 2 - 10;
  left->x = -5;
  right->x = -mid_w - 15;
  icon->x = -10 - icon_def.width / 2;
  amount->x = -10 - icon_def.width - icon_def.spacing.value_or(0) - amount->width() / 2;
}


}  // namespace home_lib_interface
