#include "game/display/lib_object_position.hpp"

#include "game/core/utils.hpp"
#include "game/display/host.hpp"
#include "platform/display/shapes.hpp"
#include "platform/display/stage.hpp"
#include "platform/input/event_bus.hpp"

namespace lib_object_position {

bool dbg_show_drag_limit = false;

namespace {
double g_offset = 50;
double g_origin_y = 0;
double g_points_per_pixel = 1;
platform::input::ListenerId g_listener = 0;
platform::display::NodePtr g_limit_line;

void dbg(const std::string& m) { display_host::debug("lib_object_position", m); }

// The field only when it is there with the asked type; a network's event of another shape gives nothing.
const nlohmann::json* field(const nlohmann::json& e, const char* key, nlohmann::json::value_t type) {
  if (!e.is_object()) return nullptr;
  auto it = e.find(key);
  if (it == e.end()) return nullptr;
  if (type == nlohmann::json::value_t::number_float ? !it->is_number() : it->type() != type) return nullptr;
  return &*it;
}

bool on_banner(const nlohmann::json& e) {
  using T = nlohmann::json::value_t;
  set_banner_offset(50);
  const auto* action = field(e, "action", T::string);
  const auto* success = field(e, "success", T::boolean);
  const auto* network = field(e, "_event", T::object);
  const auto* pixels = network ? field(*network, "pixel_height", T::number_float) : nullptr;
  if (action && *action == "show" && success && success->get<bool>() && pixels)
    set_banner_offset(pixels->get<double>() * g_points_per_pixel);
  if (display_host::debug_on()) {
    dbg("banner_drag_offset: " + display_host::num_text(g_offset));
    utils::print_r(e, "banner_event");
    if (dbg_show_drag_limit) {
      if (g_limit_line) g_limit_line->remove_self();
      float y = static_cast<float>(g_origin_y + g_offset);
      g_limit_line = platform::display::new_line(&platform::display::stage().root(), 0, y, 480, y);
    }
  }
  return false;
}
}  // namespace

void load() {
  const auto& m = platform::display::stage().metrics();
  g_origin_y = m.screenOriginY;
  g_points_per_pixel = m.scale > 0 ? 1.0 / m.scale : 1;
  g_offset = 50;
}

double banner_drag_offset() { return g_offset; }
void set_banner_offset(double height) { g_offset = height; }

void listen_to_banner_changes(bool on) {
  if (g_listener) platform::input::bus().remove(g_listener);
  g_listener = 0;
  if (on) g_listener = platform::input::bus().add("banner_event", on_banner);
}

void check_object_position(platform::display::Node* node, double offset_y) {
  auto& host = display_host::host();
  double offset = display_host::flag("showAds") && host.banner_shown && host.banner_shown() ? g_offset : 0;
  if (offset == 0 || !node) return;
  auto b = node->content_bounds();
  if (b.width() <= 0 && b.height() <= 0) return;
  double limit = g_origin_y + offset;
  double top = b.yMin + offset_y;
  if (top < limit) node->y += static_cast<float>(limit - top);
}

}  // namespace lib_object_position
