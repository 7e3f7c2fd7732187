#include "game/town/town_popup.hpp"

#include "game/display/host.hpp"
#include "game/home/interface/interface_module.hpp"
#include "platform/bmfont/bitmap_text.hpp"
#include "platform/display/shapes.hpp"
#include "platform/display/stage.hpp"

namespace home_zorarerar {

namespace pd = platform::display;

namespace {

std::weak_ptr<lib_object::DisplayObject>& stage_popup() {
  static std::weak_ptr<lib_object::DisplayObject> p;
  return p;
}

}  // namespace

lib_object::NodePtr new_label_button(lib_object::Node* parent, const PopupButton& b) {
  auto box = pd::new_group(parent);
  box->name = b.name;
  box->x = b.x;
  box->y = b.y;
  auto back = pd::new_rounded_rect(box.get(), 0, 0, b.width, b.height, 8);
  back->name = b.name + "_back";
  back->tint = {0.99f, 0.76f, 0.25f, 1};
  auto label = platform::bmfont::new_bitmap_text(box.get(), b.label, 0, 0, display_host::font_name(),
                                                 home_lib_interface::text_sizes().body);
  label->name = b.name + "_text";
  label->tint = {0.35f, 0.2f, 0.1f, 1};
  std::weak_ptr<pd::Node> weak = box;
  auto on_press = b.on_press;
  box->isHitTestable = true;
  box->add_touch_listener([weak, on_press](const pd::TouchEvent& e) {
    auto n = weak.lock();
    if (!n) return true;
    if (e.phase == "began") {
      n->fields["focused"] = true;
      n->xScale = n->yScale = 0.95f;
    } else if (e.phase == "ended" || e.phase == "cancelled") {
      const bool was = n->fields.value("focused", false);
      n->fields["focused"] = false;
      n->xScale = n->yScale = 1;
      const auto b = n->content_bounds();
      const bool inside = e.x >= b.xMin && e.x <= b.xMax && e.y >= b.yMin && e.y <= b.yMax;
      if (was && e.phase == "ended" && inside && on_press) {
        auto run = on_press;  // the press may close the popup that holds this listener
        run();
      }
    }
    return true;
  });
  return box;
}

std::shared_ptr<lib_object::DisplayObject> current_popup() {
  auto& hud = home_lib_interface::module().main_interface;
  if (hud && hud->items) {
    auto it = hud->items->find("popup_dialog");
    if (it != hud->items->end()) return std::dynamic_pointer_cast<lib_object::DisplayObject>(it->second);
    return nullptr;
  }
  return stage_popup().lock();
}

void destroy_popup() {
  auto& hud = home_lib_interface::module().main_interface;
  if (hud && hud->items && hud->items->count("popup_dialog")) {
    hud->destroy_item("popup_dialog");
    return;
  }
  if (auto p = stage_popup().lock()) {
    p->destroy();
    p->remove_self();
  }
  stage_popup().reset();
}

std::shared_ptr<lib_object::DisplayObject> show_popup(const PopupLook& look) {
  destroy_popup();
  const auto& m = pd::stage().metrics();
  auto d = lib_object::new_object();
  d->name = look.name;
  const float cx = m.contentWidth / 2, cy = m.contentHeight / 2;
  auto dim = pd::new_rect(d.get(), cx, cy, m.actualContentWidth, m.actualContentHeight);
  dim->name = "bg_overlay";
  dim->tint = {0, 0, 0, 0.5f};
  dim->isHitTestable = true;
  auto on_close = look.on_close;
  const bool close_on_dim = look.close_on_dim;
  std::weak_ptr<pd::Node> weak_dim = dim;
  dim->add_touch_listener([weak_dim, on_close, close_on_dim](const pd::TouchEvent& e) {
    auto n = weak_dim.lock();
    if (!n || !close_on_dim) return true;
    if (e.phase == "began") n->fields["focused"] = true;
    if (e.phase == "ended" && n->fields.value("focused", false)) {
      n->fields["focused"] = false;
      auto run = on_close;
      if (run) run();
      destroy_popup();
    }
    return true;
  });
  auto box = pd::new_rounded_rect(d.get(), cx, cy, look.width, look.height, 14);
  box->name = "locked_rect";
  box->tint = {0.98f, 0.95f, 0.86f, 1};
  box->isHitTestable = true;
  box->add_touch_listener([](const pd::TouchEvent&) { return true; });
  const auto& sizes = home_lib_interface::text_sizes();
  auto title = platform::bmfont::new_bitmap_text(d.get(), look.title, cx, cy - look.height / 2 + 22,
                                                 display_host::font_name(), sizes.title);
  title->name = "title_text";
  title->tint = {0.1f, 0.5f, 0.55f, 1};
  float y = cy - look.height / 2 + 50;
  int n = 0;
  for (const auto& line : look.lines) {
    auto t = platform::bmfont::new_bitmap_text(d.get(), line, cx, y, display_host::font_name(), sizes.body);
    t->name = "line_" + std::to_string(++n);
    t->tint = {0.85f, 0.5f, 0.1f, 1};
    y += 20;
  }
  for (auto b : look.buttons) {
    b.x += cx;
    b.y += cy;
    new_label_button(d.get(), b);
  }
  PopupButton exit{"button_exit", "x", nullptr, cx + look.width / 2 - 17, cy - look.height / 2 + 17, 27, 27};
  exit.on_press = [on_close] {
    if (on_close) on_close();
    destroy_popup();
  };
  new_label_button(d.get(), exit);
  auto& mod = home_lib_interface::module();
  if (mod.main_interface && mod.main_interface->items && mod.popups_layer) {
    mod.popups_layer->insert(d);
    (*mod.main_interface->items)["popup_dialog"] = d;
  } else {
    pd::stage().root().insert(d);
    stage_popup() = d;
  }
  return d;
}

}  // namespace home_zorarerar
