/*
 * Builds one group under the given parent that shows the renderer's features side by side, from
 * gradients, text and an image to a mask, a snapshot, a clipping container and additive blending.
 * Each piece is attached to the group, or to a container inside it, as it is created, so the local
 * pointers serve only to set properties. The background and title take their places from the stage
 * metrics, while the other pieces sit at fixed content coordinates. The caller gets the group
 * itself back.
 */
#include "app/demo_scene.hpp"

#include "platform/display/shapes.hpp"
#include "platform/display/stage.hpp"

namespace pomsi_app {
using namespace platform::display;

NodePtr build_platform_demo(Node& parent) {
  auto root = new_group(&parent);
  root->name = "platform_demo";
  const auto& m = stage().metrics();

  // Centred on the content area but given the actual content size, so where the two differ the
  // extra is split evenly between opposite sides.
  auto bg = new_rect(root.get(), m.contentWidth / 2, m.contentHeight / 2, m.actualContentWidth, m.actualContentHeight);
  bg->fill.type = Paint::Type::Gradient;
  bg->fill.color = {0.55f, 0.78f, 0.95f, 1};
  bg->fill.color2 = {0.95f, 0.92f, 0.80f, 1};
  bg->name = "background";

  auto title = new_text(root.get(), "Pomsi platform demo", m.contentWidth / 2, 24, "FredokaOne-Regular", 22);
  title->tint = {0.2f, 0.2f, 0.35f, 1};
  title->name = "title";

  // A missing image draws its placeholder.
  auto img = new_image(root.get(), "images/demo/missing_cat.png", 96, 96);
  img->x = 80;
  img->y = 120;
  img->name = "placeholder";

  // A masked circle: a generated radial mask cuts a soft disc out of a square.
  const int ms = 64;
  std::vector<std::uint8_t> px(ms * ms * 4);
  for (int y = 0; y < ms; ++y)
    for (int x = 0; x < ms; ++x) {
      // The half pixel measures from pixel centres, which keeps the disc symmetric: x = 0 gives
      // -31.5 and x = 63 gives 31.5.
      float dx = x - ms / 2 + 0.5f, dy = y - ms / 2 + 0.5f;
      // The radius is 64 / 2 - 4 = 28. On row 32, x = 59 gives 756.5, under 784, and is white; x =
      // 60 gives 812.5 and is black.
      std::uint8_t v = dx * dx + dy * dy < (ms / 2 - 4) * (ms / 2 - 4) ? 255 : 0;
      std::uint8_t* p = &px[(y * ms + x) * 4];
      p[0] = p[1] = p[2] = v;
      p[3] = 255;
    }
  auto masked = new_rect(root.get(), 200, 120, 90, 90);
  masked->fill = Paint::solid({0.9f, 0.4f, 0.3f, 1});
  masked->set_mask(make_texture(ms, ms, std::move(px)));
  masked->mask_props()->xScale = masked->mask_props()->yScale = 1.3f;
  masked->name = "masked";

  // A snapshot of a small group: a stroked circle and a label.
  auto snap = new_snapshot(root.get(), 100, 80);
  snap->x = 330;
  snap->y = 120;
  snap->name = "snapshot";
  auto ring = new_circle(snap->group.get(), 0, 0, 30);
  ring->fill = Paint::solid({0.3f, 0.7f, 0.4f, 1});
  ring->strokeWidth = 4;
  ring->strokeColor = {0.1f, 0.3f, 0.1f, 1};
  new_text(snap->group.get(), "snapshot", 0, 30, "", 12)->tint = {0, 0, 0, 1};

  // A clipped container with a rotated rectangle inside.
  auto box = new_container(root.get(), 80, 60);
  box->x = 420;
  box->y = 220;
  // Turned by 30 degrees the bar spans about 114 by 77, more than the 80 by 60 container, so the
  // clipping shows on both axes.
  auto r = new_rect(box.get(), 0, 0, 120, 20);
  r->rotation = 30;
  r->fill = Paint::solid({0.4f, 0.3f, 0.8f, 1});
  box->name = "container";

  auto poly = new_polygon(root.get(), 80, 250, {{0, -30}, {28, 20}, {-28, 20}});
  poly->fill = Paint::solid({0.95f, 0.75f, 0.2f, 1});
  poly->strokeWidth = 2;
  poly->name = "triangle";

  auto line = new_line(root.get(), 150, 280, 300, 230);
  line->strokeWidth = 3;
  line->strokeColor = {0.2f, 0.2f, 0.2f, 1};

  auto add = new_circle(root.get(), 260, 250, 26);
  add->fill = Paint::solid({0.2f, 0.4f, 1.0f, 0.8f});
  // The circle lies across the line above, so the added blue shows over both the line and the
  // gradient.
  add->blend = BlendMode::Add;
  return root;
}

}  // namespace pomsi_app
