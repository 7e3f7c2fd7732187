/*
 * Builds a rainbow slider from a named style and turns finger positions into fractions of the
 * track. new_slider() puts the track images, the knob and the touch strip into the shared items
 * table, and the other methods find them there by name ("slider_fill", "drag", "touch"), skipping
 * the work for one that is absent. A touch goes from the strip to on_touch(), then to
 * update_size(), which moves the knob and calls the callback; its owner can pass the value on to
 * get_rgb(). A new slider ignores touches until enable(true).
 */
#include "game/display/lib_color_slider.hpp"

#include <algorithm>
#include <cmath>

#include "game/core/record.hpp"
#include "game/core/utils.hpp"
#include "game/display/host.hpp"
#include "game/display/object_def.hpp"
#include "game/display/utils_screen.hpp"
#include "platform/app/loop.hpp"
#include "platform/display/shapes.hpp"
#include "platform/display/stage.hpp"
#include "platform/fs/fs.hpp"
#include "platform/input/touch.hpp"
#include "platform/log/log.hpp"

namespace lib_color_slider {
namespace {

namespace display = platform::display;

constexpr const char* kHue = "images/hue_slider/";
constexpr const char* kHair = "images/hairdresser/color_slider/";
constexpr double kStep = 3;  // points a touch event may move the knob with the step limit

std::string hue(const char* f) { return std::string(kHue) + f; }
std::string hair(const char* f) { return std::string(kHair) + f; }

// Built at the first call and kept until the program ends, so the Style pointer held by a slider
// stays valid.
const std::map<std::string, Style>& styles() {
  static const std::map<std::string, Style> s = [] {
    std::map<std::string, Style> m;
    // The values follow the field order of Style, so moving a field there means moving it in all
    // three entries. This style has no touch strip: its knob moves through calls to update_size().
    m["default"] = {Json::array({{{"idx", "slider_shadow"}, {"image", hue("slider_rainbow_shadow.png")}, {"width", 176}, {"height", 14}},
                                 {{"idx", "slider_bg"}, {"image", hue("slider_rainbow_back.png")}, {"width", 176}, {"height", 14}},
                                 {{"idx", "slider_fill"}, {"image", hue("slider_rainbow_eyelashes.png")}, {"width", 170}, {"height", 14}}}),
                    {{"image", hue("slider_button.png")}, {"width", 15}, {"height", 15}, {"y", -0.5}},
                    hue("slider_rainbow_mask"),
                    {{"offset_y", -0.5}},
                    "images.hue_slider.hue_colors",
                    -82,
                    82,
                    std::nullopt};
    // Copied into both styles below; a change here alters the knob of each.
    Json knob = {{"image", hair("hairdresser_button.png")}, {"width", 21}, {"height", 21}, {"y", 0.5}, {"rotation", 90}};
    m["eyelashes_table"] = {
        Json::array({{{"idx", "slider_fill"}, {"image", hue("slider_rainbow_eyelashes.png")}, {"width", 140}, {"height", 16}},
                     {{"idx", "slider_frame"}, {"image", hair("slider_edge_multiply.png")}, {"width", 16}, {"height", 140},
                      {"rotation", 90}, {"blend", "multiply"}}}),
        knob,
        hair("slider_edge_mask"),
        {{"offset_y", 0}, {"rotation", 90}},
        "images.hue_slider.hue_colors",
        -67,
        67,
        Json{{"width", 155}, {"height", 16}}};
    // The frame image is upright, 15 by 167, and is turned by 90 degrees to lie over the fill,
    // which is 167 wide.
    m["fur_machine"] = {
        Json::array({{{"idx", "slider_fill"}, {"image", hue("slider_rainbow_skins.png")}, {"width", 167}, {"height", 16}},
                     {{"idx", "slider_frame"}, {"image", hair("skin_machine_slider_multiply.png")}, {"width", 15},
                      {"height", 167}, {"rotation", 90}, {"blend", "multiply"}}}),
        knob,
        hair("skin_machine_slider_mask"),
        {{"offset_y", 0}, {"rotation", 90}},
        "images.hue_slider.hue_colors_fur",
        -80.5,
        80.5,
        Json{{"width", 180}, {"height", 16}}};
    return m;
  }();
  return s;
}

double round3(double v) { return std::round(v * 1000) / 1000; }

}  // namespace

const Style& style(const std::string& name) {
  auto it = styles().find(name);
  return it == styles().end() ? styles().at("default") : it->second;
}

// The callback gets the place the knob really reached, after the clamp and the step limit, not the
// one asked for. With silent the knob moves without the callback; with free the step limit is
// skipped even when max_move is set.
void ColorSlider::update_size(std::optional<double> position, bool silent, bool free) {
  const Style& s = *style_;
  double range = s.max_pos - s.min_pos;
  // No position means a tenth of the way along: for "default" that is -82 + 0.1 * 164 = -65.6.
  double target = std::clamp(position.value_or(s.min_pos + 0.1 * range), s.min_pos, s.max_pos);
  auto drag = items && items->count("drag") ? items->at("drag") : nullptr;
  if (!free && max_move && drag) {
    double x0 = drag->x;
    // With the knob at 0 and the finger at 50 the target becomes 3, so the knob trails the finger
    // and needs further touch events to catch up.
    if (std::abs(target - x0) > kStep) target = std::clamp(target > x0 ? x0 + kStep : x0 - kStep, s.min_pos, s.max_pos);
  }
  // For "default" a target of -41 gives 41 / 164 = 0.25. The division needs max_pos above min_pos,
  // as in every style here.
  double value = (target - s.min_pos) / range;
  if (drag) drag->x = static_cast<float>(target);
  // Called after the knob has moved, and also when there is no knob at all.
  if (!silent && callback) callback(*this, value, target);
}

// A missing or empty table gives a null record with index 0, which a caller can tell from real
// entries because those count from 1.
std::pair<Json, int> ColorSlider::get_rgb(double value) const {
  if (!hue_colors.is_array() || hue_colors.empty()) return {Json(), 0};
  int n = static_cast<int>(hue_colors.size());
  // Rounds to the nearest index, then clamps. With 10 entries 0.26 gives floor(3.1) = 3, while 0
  // gives 0 and is raised to 1.
  int i = static_cast<int>(std::floor(value * n + 0.5));
  i = std::clamp(i, 1, n);
  return {hue_colors[i - 1], i};
}

// The offset is a fraction of a full turn of hue, so 0.25 turns the track's colours by 90 degrees.
// The knob and the colour table are not touched.
void ColorSlider::set_hue_offset(std::optional<double> offset) {
  double o = std::clamp(offset.value_or(0), 0.0, 1.0);
  if (!items || !items->count("slider_fill")) return;
  auto fill = items->at("slider_fill");
  fill->set_effect("filter.hue");
  fill->set_effect_input("angle", {static_cast<float>(360 * o), 0, 0, 0});
}

// Returns true when the touch is consumed. A move that had no "began" here is consumed too, but
// leaves the knob where it is.
bool ColorSlider::on_touch(const display::TouchEvent& e) {
  if (!enabled) return false;
  if (check_blocked && check_blocked()) return false;
  auto strip = items && items->count("touch") ? items->at("touch") : nullptr;
  if (!strip) return false;
  if (e.phase == "began") {
    platform::input::set_focus(strip, e.id);
    focused_ = true;
  }
  if (focused_) {
    // The strip's local x is used directly as a knob position, which relies on the strip lying at
    // x 0, where the styles leave it.
    auto p = strip->content_to_local(e.x, e.y);
    update_size(p.x, false, false);
  }
  // Comes after the move above, so the last event still places the knob. A cancelled touch gives
  // the focus back just like an ended one.
  if (e.phase == "ended" || e.phase == "cancelled") {
    platform::input::set_focus(nullptr, e.id);
    focused_ = false;
  }
  return true;
}

Json ColorSlider::sample_colors() {
  Json list = Json::array();
  auto* loop = platform::app::current();
  auto fill = items && items->count("slider_fill") ? items->at("slider_fill") : nullptr;
  if (!loop || !fill) return list;
  // The shadow, frame and knob would otherwise tint or cover the pixels read below.
  for (auto& [k, n] : *items)
    if (k != "slider_fill" && n) n->isVisible = false;
  loop->frame();  // draw the track alone
  // Both ends are sampled, the small margin guarding the last one against rounding: -82 to 82
  // gives 329 points. Unreadable pixels are skipped, so the list can be shorter.
  for (double p = style_->min_pos; p <= style_->max_pos + 1e-9; p += 0.5) {
    auto c = local_to_content(static_cast<float>(p), 0);
    auto colour = loop->renderer().read_pixel(c.x, c.y, display::stage().metrics());
    if (!colour) continue;
    auto marker = display::new_rect(this, static_cast<float>(p), -20, 0.5f, 10);
    marker->tint = *colour;
    list.push_back({{"r", round3(colour->r)}, {"g", round3(colour->g)}, {"b", round3(colour->b)}});
  }
  utils::print_r(list);
  std::string rel = style_->colors_def;
  // Module name to path: "images.hue_slider.hue_colors" becomes "images/hue_slider/hue_colors",
  // and the extension is added when writing.
  std::replace(rel.begin(), rel.end(), '.', '/');
  // Mended: each style's table is written under its own name, so sampling one style cannot overwrite another's.
  // The table goes over the data module in the resource folder; where that
  // folder cannot be written (an installed game), beside the player's files.
  if (!platform::fs::write_file(rel + ".json", platform::fs::Folder::Resource, record::dump(list)) &&
      !utils::saveTable(list, rel + ".json"))
    platform::log::debug("LIB_COLOR_SLIDER", "ERROR: could not write " + rel + ".json");
  for (auto& [k, n] : *items)
    if (n) n->isVisible = true;
  return list;
}

SliderPtr new_slider(Callback callback, const std::string& style_name, SliderOptions options) {
  auto slider = std::make_shared<ColorSlider>();
  slider->style_ = &style(style_name);
  const Style& s = *slider->style_;
  slider->callback = std::move(callback);
  slider->check_blocked = std::move(options.check_blocked);
  // Has to come before the steps below, which look up and add entries in items.
  slider->load_def(s.slider);
  if (auto fill = slider->items->count("slider_fill") ? slider->items->at("slider_fill") : nullptr) {
    utils::ThumbMaskOptions mo;
    mo.offset_y = s.mask_params.value("offset_y", 0.0);
    utils::set_thumb_mask(fill, s.mask_image, mo);
    if (s.mask_params.contains("rotation"))
      if (auto* m = fill->mask_props()) m->rotation = s.mask_params["rotation"].get<float>();
  }
  auto [knob, sheet] = object_def::add_image(s.button, slider.get());
  if (knob) {
    // The middle of the track in every style, a value of 0.5. The callback is not called for this
    // first placement.
    knob->x = 0;
    (*slider->items)["drag"] = knob;
  }
  if (s.touch) {
    const Json& t = *s.touch;
    auto strip = display::new_rect(slider.get(), t.value("x", 0.0f), t.value("y", 0.0f), t.value("width", 0.0f),
                                   t.value("height", 0.0f));
    strip->alpha = 0.5f;
    strip->isVisible = false;
    // Lets the strip receive touches although it is not drawn.
    strip->isHitTestable = true;
    // The slider owns the strip through items, so a strong pointer in the listener would form a
    // cycle and neither would be freed.
    std::weak_ptr<ColorSlider> weak = slider;
    strip->add_touch_listener([weak](const display::TouchEvent& e) {
      auto sl = weak.lock();
      return sl && sl->on_touch(e);
    });
    (*slider->items)["touch"] = strip;
  }
  // Without the table the slider still works as a control, but get_rgb() returns index 0.
  if (auto table = object_def::data_module(s.colors_def)) slider->hue_colors = *table;
  else platform::log::debug("LIB_COLOR_SLIDER", "ERROR: colour table not found: " + s.colors_def);
  // Runs after the knob and the strip are added, so that they carry their names as well.
  for (auto& [k, n] : *slider->items)
    if (n) n->fields["idx"] = k;
  slider->max_move = options.max_move;
  lib_object::extend_on_destroy(*slider, [](lib_object::DisplayObject& self) { static_cast<ColorSlider&>(self).hue_colors = nullptr; });
  return slider;
}

}  // namespace lib_color_slider
