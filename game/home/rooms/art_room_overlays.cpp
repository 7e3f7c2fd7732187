// The plain stand-in of the painting easel's overlay: a dimmed screen with
// its name, an exit and a button that saves a plain painting for the easel.
// It tells the art room when it starts to close, and closes on its back-key
// event as on its exit button.
#include "game/home/rooms/home_room.hpp"
#include "platform/display/shapes.hpp"
#include "platform/display/stage.hpp"
#include "platform/display/texture.hpp"
#include "platform/fs/fs.hpp"
#include "platform/input/event_bus.hpp"
#include "platform/widget/push_button.hpp"

namespace home_rooms {

namespace {
namespace pd = platform::display;
namespace sc = platform::scene;

// Saves a plain painting for easel slot 1 under the slot's next counter.
void save_plain_painting() {
  // The callback only writes the pixels; save_gallery_painting picks the path, and a false result
  // leaves the stored counter as it was.
  save_gallery_painting(1, [](const std::string& path) {
    const int w = 80, h = 76;
    // Four bytes a pixel, 80 * 76 * 4 = 24320 in all.
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(w * h * 4));
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        // Rows lie one after another: x 1, y 2 starts at byte (2 * 80 + 1) * 4 = 644.
        auto* p = &rgba[static_cast<std::size_t>((y * w + x) * 4)];
        p[0] = 180;
        // The remainder keeps the sum inside a byte: x 59 gives 208, and x 60 starts again at 90.
        p[1] = static_cast<std::uint8_t>(90 + (x * 2) % 120);
        // Likewise y 69 gives 238 and y 70 falls back to 100.
        p[2] = static_cast<std::uint8_t>(100 + (y * 2) % 140);
        p[3] = 255;
      }
    return pd::save_png(path, w, h, rgba);
  });
}

// The event that closes the overlay and the function to call on its parent are both passed in, so
// one class can serve more than one overlay; can_save adds the save button.
class ArtOverlay : public sc::Scene {
 public:
  ArtOverlay(std::string back_event, std::string back_function, bool can_save)
      : back_event_(std::move(back_event)), back_function_(std::move(back_function)), can_save_(can_save) {}

  void create(const Json&) override {
    const auto& m = pd::stage().metrics();
    const float cx = m.contentWidth / 2, cy = m.contentHeight / 2;
    auto dim = pd::new_rect(view.get(), cx, cy, m.actualContentWidth, m.actualContentHeight);
    dim->tint = {0.2f, 0.18f, 0.25f, 0.9f};
    dim->isHitTestable = true;
    // Returning true takes every touch on the dimmed area, so none goes on to the room behind it.
    dim->add_touch_listener([](const pd::TouchEvent&) { return true; });
    auto title = pd::new_text(view.get(), name, cx, cy - 40, "DejaVuSans-Bold", 18);
    title->name = "overlay_name";
    auto exit = platform::widget::new_push_button(view.get(), "images/home/art_room/art_exit.png",
                                                  "images/home/art_room/art_exit_touch.png", 40, 40);
    exit->name = back_event_ == "DrawingBackButton" ? "drawing_exit" : "music_exit";
    exit->x = m.screenOriginX + 30;
    exit->y = m.screenOriginY + 30;
    exit->on_release = [this](const Json&, const pd::NodePtr&) {
      close();
      return true;
    };
    if (can_save_) {
      auto save = platform::widget::new_push_button(view.get(), "images/home/art_room/art_save.png",
                                                    "images/home/art_room/art_save_touch.png", 60, 40);
      save->name = "drawing_save";
      save->x = cx;
      save->y = cy + 40;
      save->on_release = [](const Json&, const pd::NodePtr&) {
        save_plain_painting();
        return true;
      };
    }
    // The listener captures this, so its id is kept for destroy to take it off the bus before the
    // overlay goes.
    listener_ = platform::input::bus().add(back_event_, [this](const Json&) {
      close();
      return false;
    });
  }
  void hide(const std::string& phase) override {
    if (phase == "did") sc::remove_scene(name);
  }
  void destroy() override {
    // Zero stands for no listener, which covers a destroy without a create and a second destroy.
    if (listener_) platform::input::bus().remove(listener_);
    listener_ = 0;
  }

 private:
  std::string back_event_, back_function_;
  bool can_save_, closing_ = false;
  platform::input::ListenerId listener_ = 0;

  // The exit button and the back event both end here. closing_ stays set, so a second press during
  // the fade neither calls the parent again nor hides twice. The parent is told first, while the
  // overlay still stands, and only if it has the function.
  void close() {
    if (closing_) return;
    closing_ = true;
    if (parent && parent->has_function(back_function_)) parent->call(back_function_);
    sc::hide_overlay("fade", 400);
  }
};

}  // namespace

void register_art_room_overlays() {
  // A scene already registered under this name is kept.
  if (!sc::has_scene("home_gallery_drawing"))
    sc::register_scene("home_gallery_drawing",
                       [] { return std::make_shared<ArtOverlay>("DrawingBackButton", "back_from_drawing", true); });
}

}  // namespace home_rooms
