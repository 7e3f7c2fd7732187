#include "game/promotions/promo_birthday.hpp"

#include "game/core/settings.hpp"
#include "game/display/host.hpp"
#include "platform/bmfont/bitmap_text.hpp"
#include "platform/display/shapes.hpp"
#include "platform/display/stage.hpp"
#include "platform/log/log.hpp"
#include "platform/widget/push_button.hpp"

namespace promotions::promo_birthday {

namespace pd = platform::display;

bool is_enabled() {
  const auto& p = settings::params("promo_params");
  return p.value("birthday_enabled", nlohmann::json(false)) == true;
}

namespace {

// The card the info button opens; a tap anywhere closes it.
void open_card(pd::Node* parent) {
  if (!parent) return;
  const auto& m = pd::stage().metrics();
  const float w = m.actualContentWidth, h = m.actualContentHeight;
  const float cx = m.screenOriginX + w / 2, cy = m.screenOriginY + h / 2;
  auto card = pd::new_group(parent);
  card->name = "promo_birthday_card";
  auto dim = pd::new_rect(card.get(), cx, cy, w, h);
  dim->tint = {0, 0, 0, 0.5f};
  dim->isHitTestable = true;
  auto box = pd::new_rounded_rect(card.get(), cx, cy, 220, 120, 12);
  box->tint = {0.96f, 0.94f, 0.88f, 1};
  auto title = platform::bmfont::new_bitmap_text(card.get(), "promo_birthday", cx, cy, display_host::font_name(), 16);
  title->tint = {0.3f, 0.2f, 0.25f, 1};
  std::weak_ptr<pd::Node> weak = card;
  dim->add_touch_listener([weak](const pd::TouchEvent& e) {
    if (e.phase == "ended")
      if (auto c = weak.lock()) c->remove_self();
    return true;
  });
}

}  // namespace

pd::NodePtr get_promo_button(const ButtonParams& p) {
  if (!p.group) return nullptr;
  auto b = platform::widget::new_push_button(p.group.get(), "images/interface/ui_info.png",
                                             "images/interface/ui_info_touch.png", 30, 30);
  b->name = "promo_button";
  b->x = p.x;
  b->y = p.y;
  std::weak_ptr<pd::Node> group = p.group;
  b->on_release = [group](const nlohmann::json&, const pd::NodePtr&) {
    if (auto g = group.lock()) open_card(g.get());
    return true;
  };
  return b;
}

void check_show_promo(bool check_session) {
  platform::log::debug("PROMO_BIRTHDAY", std::string("no birthday popup in this build") +
                                             (check_session ? " (session checked)" : ""));
}

}  // namespace promotions::promo_birthday
