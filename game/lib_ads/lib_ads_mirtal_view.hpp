#pragma once
// The full-screen view of a static house ad: a layout template (data from the
// house-ad server, read through a closed schema) laid over the creative's
// cached pictures, with a rating widget, a pulsing action button, close
// controls and the back key. The action always passes the question for
// parents first.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/core/startup_globals.hpp"
#include "game/display/lib_object.hpp"

namespace lib_ads_mirtal_view {

using Json = nlohmann::json;

struct Hooks {
  std::function<void()> on_click;                // after an inline install, view stays open
  std::function<void(bool clicked)> on_close;    // view closed, with or without a click
  // Opens the promoted app (sku, url, creative id); answers "inline", "store"
  // or "" when nothing could be opened. The adapter fills it.
  std::function<std::string(const std::string& sku, const std::string& url, const Json& creative_id)> open_app;
};

// A block of the layout in view coordinates (origin at the view's centre).
struct Block {
  float x_min = 0, x_max = 0, y_min = 0, y_max = 0;
};

class CreativeView : public lib_object::DisplayObject {
 public:
  CreativeView(float W, float H);
  ~CreativeView() override;

  float W, H;
  std::string action_url, view_url, action_sku;
  Json creative_id;
  bool click_reported = false;
  bool back_button_enabled = false;
  Hooks hooks;
  std::vector<Block> blocks;

  // Builds the layers, the blocks and the items, then starts the view.
  void create(const Json& creative, const Json& layout, const std::string& cache_dir);
  void animate_action_button(const platform::display::NodePtr& object);
  bool touch(const platform::display::TouchEvent& event, const platform::display::NodePtr& object);
  bool key(const std::string& key_name, const std::string& phase);
  void start(bool on);
  void close(bool clicked);
  // Destroying again is harmless.
  void destroy() override;
  platform::display::NodePtr new_rating_widget(const Json& item, platform::display::Node* parent);

 private:
  friend std::shared_ptr<platform::display::Node> new_creative_view(const nlohmann::json&, const nlohmann::json&,
                                                                    const std::string&, float, float, Hooks);
  std::uint64_t key_listener_ = 0;
  // Keeps the scenes' back-key handling out while the view is open.
  KeyBlock::Hold key_hold_;
  bool closing_ = false, destroyed_ = false;
  // Fingers whose touch focus a control of the view holds.
  std::map<std::int64_t, std::weak_ptr<platform::display::Node>> fingers_;
  struct Pulse {
    std::string transition;
    std::shared_ptr<std::function<void(bool out)>> step;
  };
  std::map<const platform::display::Node*, Pulse> pulses_;
  std::size_t pulse_count_ = 0;
  void ensure_close_control();
  void listen_touches(const platform::display::NodePtr& object);
  void on_action_passed();
  void on_view_destroy();
};
using CreativeViewPtr = std::shared_ptr<CreativeView>;

// Builds and starts the view of a static creative over a template
// ({version, layout}); null (and a debug line) when the template has no
// `layout` or the creative no `assets`. `cache_dir` is the caches-folder
// folder of the creative's pictures ("xpcache").
std::shared_ptr<platform::display::Node> new_creative_view(const nlohmann::json& creative, const nlohmann::json& tpl,
                                                           const std::string& cache_dir, float W, float H, Hooks hooks);

// The blocks of a layout in a W by H view.
std::vector<Block> layout_blocks(const Json& layout, float W, float H);
// A users count grouped in threes with single spaces ("2 500 000").
std::string group_digits(double value);
// The star-sheet frame (1 empty .. 11 full) of star i (1..5) for a rating.
int star_frame(double rating, int i);

}  // namespace lib_ads_mirtal_view
