#pragma once
// The creatives slider: one full-screen page per visible creative, wrapping
// around both ways, following the finger, with arrows and dots from two
// creatives on; a download (or play) button per page leads through the
// question for parents out of the game. It lies over everything on screen
// and belongs to no scene.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "game/core/startup_globals.hpp"
#include "game/promotions/lib_crosspromo_icon.hpp"
#include "platform/display/node.hpp"

namespace lib_crosspromo_icon {

class Page;
using PagePtr = std::shared_ptr<Page>;

class Slider : public lib_object::DisplayObject {
 public:
  Json data;                     // the visible list as it was when the slider opened
  std::optional<bool> enabled;   // unset until the fade-in ends
  int current_creative_id = 0;   // the page last reported as shown (1-based)
  bool arrows_disabled = false;  // an arrow move runs
  double start_time = 0;         // ms, the current drag's start
  float W = 480, H = 320, CX = 240, CY = 160;
  std::vector<PagePtr> pages;    // page i at pages[i - 1]

  void create(const std::string& sku);
  // {mode, direction} reach only the debug lines.
  void on_creative_displayed(const std::string& mode, const std::string& direction);
  // The page nearest the centre (1-based) and the side it came from.
  std::pair<int, std::string> get_middle_creative() const;
  // Places the middle page's two neighbours beside it (at `x` when given)
  // and shows only those three; the dots follow the middle page.
  void fix_middles_neighbours(std::optional<int> index = std::nullopt, std::optional<std::string> side = std::nullopt,
                              std::optional<float> x = std::nullopt);
  bool touch(const platform::display::TouchEvent& e);
  bool key(const std::string& name, const std::string& phase);
  bool on_arrow_touch(const std::string& arrow, const platform::display::TouchEvent& e, bool swipe);
  void close();
  // Gives the finger's touches to one of the slider's controls.
  void take_focus(const NodePtr& node, std::int64_t finger);
  int count() const { return static_cast<int>(pages.size()); }

 private:
  friend class Page;
  friend SliderPtr new_crosspromo(const std::string& sku);
  KeyBlock::Hold key_hold_;  // the back key stays with the slider while it is open
  std::uint64_t key_listener_ = 0;
  float last_x_ = 0;
  bool destroyed_ = false, closing_ = false;
  std::optional<std::int64_t> finger_;
  NodePtr middle_;  // the group the pages move in
  void move_page(int index, float to, double time_ms, std::string side, std::function<void(bool done)> done);
  void on_destroyed();
};

class Page : public lib_object::DisplayObject {
 public:
  Json creative;
  int id = 0;
  std::weak_ptr<Slider> slider;
  NodePtr download_button;

  void create(Slider& owner);
  void animate_download_button(bool on);
  bool touch(const platform::display::TouchEvent& e);
  // Asks the creative's view address (when it has one).
  void on_displayed(const std::string& mode, const std::string& direction);

 private:
  void pulse(bool up);
};

}  // namespace lib_crosspromo_icon
