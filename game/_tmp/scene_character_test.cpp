/*
 * Builds two developer pages, one for the pet's animations and one for the fonts, and registers
 * them with the other developer scenes. On the first, a scene owns a TestObject that lays out the
 * page, makes the pet and fills a list from the sequence table; touches on its controls come back
 * to TestObject methods, which drive the pet or write to the stored character data. Those handlers
 * hold the page weakly, so one that fires late finds nothing and does nothing. The second scene
 * draws its whole content on creation, by passing the current language table to a check that
 * leaves only failing texts on screen.
 */
#include "game/core/utils_developer.hpp"
#include "game/_tmp/scene_character_test.hpp"
#include "game/_tmp/lib_ads_test.hpp"

#include <algorithm>
#include <cmath>

#include "game/_tmp/console.hpp"
#include "game/_tmp/crosspromo_test.hpp"
#include "game/character/lib_character.hpp"
#include "game/character/test_animations.hpp"
#include "game/home/interface/interface_module.hpp"
#include "game/home/rooms/home_livingroom_test.hpp"
#include "game/core/constants.hpp"
#include "game/core/globals.hpp"
#include "game/core/languages.hpp"
#include "game/services/launch_links.hpp"
#include "game/core/record.hpp"
#include "game/core/settings.hpp"
#include "game/display/lib_color_slider.hpp"
#include "game/display/osd.hpp"
#include "game/state/lib_stats.hpp"
#include "platform/bmfont/bitmap_text.hpp"
#include "platform/bmfont/font_manager.hpp"
#include "platform/display/stage.hpp"
#include "platform/input/touch.hpp"
#include "platform/log/log.hpp"
#include "platform/scene/scene.hpp"
#include "platform/widget/push_button.hpp"

namespace scene_character_test {
namespace {

namespace pd = platform::display;
namespace scene = platform::scene;

constexpr const char* kBold = "DejaVuSans-Bold";

// The flag is read at each call, so turning "debug" on or off takes effect from the next message.
void debug(const std::string& m) {
  if (settings::flag("debug")) platform::log::debug("SCENE_CHARACTER_TEST", m);
}

// A rectangle button with a centred label: yellow on black outline, black
// while pressed; `on_release` runs when the finger lifts inside.
pd::NodePtr yellow_button(pd::Node* parent, const std::string& label, float cx, float cy, float w, float h, float size,
                          std::function<void()> on_release) {
  // The group carries the position and its children sit at 0, 0, so callers can move or name the
  // whole button through the returned node.
  auto g = pd::new_group(parent);
  g->x = cx;
  g->y = cy;
  auto r = pd::new_rect(g.get(), 0, 0, w, h);
  r->strokeWidth = 2;
  auto t = pd::new_text(g.get(), label, 0, 0, kBold, size);
  // Sets all three colours together, which keeps the label readable in both states; called once
  // right away to give the resting look.
  auto look = [r, t](bool pressed) {
    r->fill = pd::Paint::solid(pressed ? pd::Color{0, 0, 0, 1} : pd::Color{1, 1, 0, 1});
    r->strokeColor = pressed ? pd::Color{1, 1, 0, 1} : pd::Color{0, 0, 0, 1};
    t->tint = pressed ? pd::Color{1, 1, 0, 1} : pd::Color{0, 0, 0, 1};
  };
  look(false);
  // Focus is taken on "began" so that the end of the touch still reaches this button after the
  // finger slides off, and the resting look comes back. A cancelled touch restores the look too
  // but does not run the action, and neither does a finger lifted outside.
  r->add_touch_listener([r, look, on_release](const pd::TouchEvent& e) {
    if (e.phase == "began") {
      platform::input::set_focus(r, e.id);
      look(true);
    } else if (e.phase == "ended" || e.phase == "cancelled") {
      platform::input::set_focus(nullptr, e.id);
      look(false);
      if (e.phase == "ended" && r->content_bounds().contains(e.x, e.y) && on_release) on_release();
    }
    return true;
  });
  return g;
}

// Gives outside callers access to the page's parts by name. The pointer is weak, so the handle
// does not keep a destroyed page alive; once the page is gone both methods return null.
class Handle : public launch_links::GameHandle {
 public:
  std::weak_ptr<TestObject> object;
  lib_object::NodePtr item(const std::string& name) override {
    auto o = object.lock();
    if (!o) return nullptr;
    // The pet is not kept among the items, so its name is answered first from the character field.
    // This may be null when no pet could be made.
    if (name == "cat") return o->character;
    return o->items && o->items->count(name) ? o->items->at(name) : nullptr;
  }
  lib_object::NodePtr view() override { return object.lock(); }
};

// Owns the page for the life of the scene. A second create destroys the page before building anew,
// and destroy clears the pointer, after which no handle is given out.
class CharacterTestScene : public scene::Scene, public launch_links::HasGameHandle {
 public:
  TestObjectPtr object;
  Handle handle;
  void create(const Json&) override {
    debug(std::string("create scene: ") + kSceneName);
    if (object) object->destroy();
    object = std::make_shared<TestObject>();
    object->name = "character_test";
    const auto s = utils::screen_edges();
    object->x = s.cx;
    object->y = s.top;
    view->insert(object);
    // The page must already be owned by a shared pointer here, because building the list calls
    // shared_from_this.
    object->create();
    handle.object = object;
  }
  void show(const std::string& phase, const Json&) override {
    debug(std::string("show scene: ") + kSceneName + " (" + phase + ")");
  }
  void hide(const std::string& phase) override {
    debug(std::string("hide scene: ") + kSceneName + " (" + phase + ")");
    // Hiding is reported in phases; the scene is removed only at "did", so that the page still
    // exists while it is leaving. The next visit then builds a fresh page.
    if (phase == "did") scene::remove_scene(kSceneName);
  }
  void destroy() override {
    debug(std::string("destroy scene: ") + kSceneName);
    if (object) object->destroy();
    object.reset();
  }
  // Null until a page exists, so a caller never gets a handle whose page has not been made.
  launch_links::GameHandle* get_game_handle() override { return object ? &handle : nullptr; }
};

}  // namespace

// Rounding to one decimal keeps repeated steps from gathering floating point error. From 1, a step
// up gives 1.1; from 2, it gives 2.1, which is clamped back to 2; from 0.1, a step down gives 0,
// which becomes 0.1.
double step_pitch(double pitch, int direction) {
  const double v = std::round((pitch + 0.1 * direction) * 10) / 10;
  return std::clamp(v, 0.1, 2.0);
}

bool matches(const std::string& name, const std::string& filter) {
  return filter.empty() || name.find(filter) != std::string::npos;
}

int hue_index(double fraction, int n) {
  if (n < 1) return 0;
  return std::clamp(static_cast<int>(std::lround(fraction * n)), 1, n);
}

// Horizontal positions are measured from the screen's centre, since the scene puts the page there;
// hence the edges lie at plus and minus half the width. The layers must be added before the pet
// and the list, which both look them up by name.
void TestObject::create() {
  const auto s = utils::screen_edges();
  // Moves the title row and everything laid out below it down by the same amount. With 0 the title
  // is at 20, the line at 45 and the list heading at 50; with 50 they are at 70, 95 and 100.
  const float A = static_cast<float>(settings::number("ads_offset", 0));
  auto bg = pd::new_rect(this, 0, s.h / 2, s.w, s.h);
  bg->fill = pd::Paint::solid({0.7f, 0.7f, 0.7f, 1});
  (*items)["bg"] = bg;
  auto title = pd::new_text(this, "CHARACTER TEST", 0, 20 + A, kBold, 18);
  title->tint = {0, 0, 0, 1};
  (*items)["title"] = title;
  // Mended: 20 points further in than usual, so the developer handles along the right edge leave it free.
  auto back = platform::widget::new_android_button(this, "X", 30, 30, 12);
  back->name = "character_test_back";
  back->x = s.w / 2 - 50;
  back->y = 30 + A;
  back->on_release = [](const Json&, const pd::NodePtr&) {
    scene::goto_scene("home_livingroom");
    return true;
  };
  (*items)["button_back"] = back;
  auto sep = pd::new_line(this, -0.4f * s.w, 45 + A, 0.4f * s.w, 45 + A);
  sep->strokeColor = {0, 0, 0, 1};
  (*items)["separator"] = sep;
  add_layer("interface");
  add_layer("character");
  create_character();
  create_animations_list(50 + A);
  enable_osd(true);
  // Undoes what outlives the page's own nodes: text editing is ended, the pet is let go and the
  // changed setting is put back. The cast holds because the hook is set on a TestObject, and it
  // captures nothing, so it adds no reference to the page.
  on_destroy = [](lib_object::DisplayObject& o) {
    auto& t = static_cast<TestObject&>(o);
    if (t.filter) t.filter->end_editing();
    t.character.reset();
    t.enable_osd(false);
  };
}

// Forces the setting on while the page is open and restores the earlier value afterwards. Calls
// must come in pairs, true then false: a second true in between would save the forced value as if
// it were the earlier one.
void TestObject::enable_osd(bool flag) {
  if (flag) {
    orig_debug_osd = settings::flag("debug_osd");
    settings::set("debug_osd", true);
  } else {
    settings::set("debug_osd", orig_debug_osd);
  }
}

// Leaves the character null when none can be made; the methods that use the pet test for this, so
// the rest of the page still works.
void TestObject::create_character() {
  const auto s = utils::screen_edges();
  // The layers are made once by create, before the pet.
  auto layer = layers->at("character");
  layer->x = 100;
  // The layer's origin, where the pet is placed, is 30 above the bottom of the page and 100 right
  // of the centre.
  layer->y = s.h - 30;
  lib_character::Params p;
  p.char_touch = false;
  p.char_flip = true;
  p.speech_group = layer;
  p.is_dirty = false;
  p.no_autoplay = true;
  // A constant that is absent or not a string falls back to "main_character".
  const Json* id = constants::get("default_character_event_id");
  p.event_id = id && id->is_string() ? id->get<std::string>() : "main_character";
  character = lib_character::new_character(p);
  if (!character) return;
  layer->insert(character);
  character->x = 0;
  character->y = 0;
  character->original_x = 0;
  character->original_y = 0;
  character->current_state = "floor";
  character->can_random_walk = false;
  character->toggle_debug_speech_menu(false);
}

// Lays out the controls in the row at y, then the slider on the right and the scrolling list on
// the left, and returns the y where the list ends. The page must have its "interface" layer by
// now.
float TestObject::create_animations_list(float y) {
  const auto s = utils::screen_edges();
  const float L = -0.4f * s.w;
  auto ui = layers->at("interface");
  // Handlers below are kept by nodes inside this page, so a shared pointer in them would form a
  // cycle and the page would never be freed.
  std::weak_ptr<TestObject> weak = std::static_pointer_cast<TestObject>(shared_from_this());
  auto head = pd::new_text(ui.get(), "SEQUENCES:", L, y, kBold, 12);
  head->anchorX = 0;
  head->anchorY = 0;
  head->tint = {0, 0, 0, 1};
  (*items)["animations_scroll_title"] = head;
  // Placed from the heading's measured width, so the field follows the heading whatever its
  // length.
  filter = platform::widget::new_text_field(ui.get(), L + head->width() + 5, y, 100, 15, "search...");
  filter->name = "character_test_filter";
  filter->on_input = [weak](const platform::widget::TextFieldEvent& e) {
    if (auto t = weak.lock()) t->userInput(e);
  };
  (*items)["filter"] = filter;
  // Pitch.
  const float up_x = 0.4f * s.w - 10;
  auto up = yellow_button(ui.get(), "\xE2\x86\x91", up_x, y + 7.5f, 20, 20, 18, [weak] {
    if (auto t = weak.lock()) t->set_pitch(step_pitch(t->pitch, 1));
  });
  up->name = "pitch_up";
  (*items)["pitch_up"] = up;
  auto pt = pd::new_text(ui.get(), "PITCH", up_x - 40, y - 5, kBold, 10);
  pt->anchorY = 0;
  pt->tint = {0, 0, 0, 1};
  (*items)["pitch_title"] = pt;
  // set_pitch finds this text through its item name, so the key "pitch_value" must stay the same
  // in both places.
  auto pv = pd::new_text(ui.get(), "1", up_x - 40, y + 20, kBold, 10);
  pv->name = "pitch_value";
  pv->anchorY = 1;
  pv->tint = {0, 0, 0, 1};
  (*items)["pitch_value"] = pv;
  auto down = yellow_button(ui.get(), "\xE2\x86\x93", up_x - 80, y + 7.5f, 20, 20, 18, [weak] {
    if (auto t = weak.lock()) t->set_pitch(step_pitch(t->pitch, -1));
  });
  down->name = "pitch_down";
  (*items)["pitch_down"] = down;
  const float y1 = y + 20;
  auto sep1 = pd::new_line(ui.get(), -0.4f * s.w, y1, 0.4f * s.w, y1);
  sep1->strokeColor = {0, 0, 0, 1};
  (*items)["separator_1"] = sep1;
  // The fur hue.
  auto slider = lib_color_slider::new_slider([weak](lib_color_slider::ColorSlider&, double fraction, double x) {
    if (auto t = weak.lock()) t->on_hue(fraction, x);
  });
  // The slider may be null; the page then has neither slider nor clear button, and on_hue copes
  // with the missing item.
  if (slider) {
    ui->insert(slider);
    slider->x = 0.4f * s.w - slider->width() / 2;
    slider->y = y1 + 30;
    (*items)["color_slider"] = slider;
    // Restores the position that on_hue last saved; without a stored number the slider chooses its
    // own start.
    const Json stored = lib_stats::get_character_data("hue_slider_x");
    if (stored.is_number()) slider->update_size(stored.get<double>());
    else slider->update_size();
    slider->enable(true);
    // Writes to the same stored keys as on_hue. A tint of 1, 1, 1 is white, which leaves the
    // picture's own colours as they are.
    auto clr = yellow_button(ui.get(), "clr", slider->x - slider->width() / 2 - 20, slider->y, 20, 15, 8, [] {
      lib_stats::set_character_data("character_tint", Json::array({1, 1, 1}));
      lib_stats::set_character_data("hue_slider_value", 0);
    });
    clr->name = "clear_color";
    (*items)["clear_color"] = clr;
  }
  // The list.
  scroll_view::Options o;
  o.x = L;
  o.y = y1;
  o.width = 0.4f * s.w;
  // The list fills the rest of the page down to 5 above its bottom. For a height of 480 and y =
  // 50, it starts at 70, is 405 high and ends at 475.
  o.height = s.h - y1 - 5;
  scroll = scroll_view::new_scroll_view(ui.get(), o);
  scroll->name = "character_test_list";
  (*groups)["scroll_animations"] = scroll;
  auto dot = pd::new_circle(scroll->content.get(), 0, 0, 1);
  dot->isVisible = false;
  auto sep2 = pd::new_line(ui.get(), -0.4f * s.w, y1 + o.height, 0.4f * s.w, y1 + o.height);
  sep2->strokeColor = {0, 0, 0, 1};
  (*items)["separator_2"] = sep2;
  scroll->content->add_touch_listener([weak](const pd::TouchEvent& e) {
    if (e.phase == "ended")
      if (auto t = weak.lock()) t->release_eyes();
    return false;
  });
  const Json& anims = lib_character::def_animations();
  const Json& seqs = lib_character::def_sequences();
  if (!anims.empty() && seqs.is_object()) {
    // Object keys come sorted by name.
    for (auto it = seqs.begin(); it != seqs.end(); ++it) {
      const std::string name = it.key();
      auto g = pd::new_group(scroll->content.get());
      g->name = "sequence_" + name;
      g->fields["node_title"] = name;
      auto t = pd::new_text(g.get(), "- " + name, 0, 0, kBold, 14);
      t->anchorX = 0;
      t->anchorY = 0;
      t->tint = {0, 0, 0, 1};
      // Running y inside the group, which ends as the entry's height. With a title and two
      // variants each 16 high it goes 20, 38, 56; the closing line is then drawn at 58, and 58 is
      // stored.
      float vy = t->height() + 4;
      const Json& variants = it.value();
      const int n = variants.is_array() ? static_cast<int>(variants.size()) : 0;
      for (int i = 1; i <= n; ++i) {
        // Variants are numbered from 1 in labels, node names and the play call, while the array
        // counts from 0.
        const Json& v = variants[i - 1];
        // Notes that read as a number come from the table as numbers and show as well.
        const bool has_notes = v.is_object() && v.contains("notes") && (v["notes"].is_string() || v["notes"].is_number());
        const std::string notes = has_notes ? " " + record::to_text(v["notes"]) : std::string(14, ' ');
        auto vt = pd::new_text(g.get(), std::string(8, ' ') + std::to_string(i) + notes, 0, vy, kBold, 14);
        vt->name = "variant_" + name + "_" + std::to_string(i);
        vt->anchorX = 0;
        vt->anchorY = 0;
        vt->tint = {0.4f, 0.4f, 0.4f, 1};
        vt->isHitTestable = true;
        // True from the press until the finger lifts or the touch becomes a scroll. It is shared
        // because the listener must keep it between events, after this loop has ended.
        auto focus = std::make_shared<bool>(false);
        // The listener is stored on this same text, so holding it strongly would keep the text
        // alive through itself.
        std::weak_ptr<pd::Text> wt = vt;
        // Separates a tap from a scroll. The name, number and variant are captured by value, so
        // they stay valid after the loop moves on.
        vt->add_touch_listener([weak, wt, focus, name, i, v](const pd::TouchEvent& e) {
          auto t = weak.lock();
          auto text = wt.lock();
          if (!t || !text) return true;
          if (e.phase == "began") {
            platform::input::set_focus(text, e.id);
            *focus = true;
          } else if (e.phase == "moved" && *focus && std::fabs(e.y - e.yStart) > 20) {
            *focus = false;
            // A vertical move of more than 20 hands the touch to the list: from 100, a move to 120
            // is still a tap, to 121 a scroll. The row's flag is already cleared, so the later
            // "ended" cannot play the variant.
            t->scroll->take_focus(e);
          } else if ((e.phase == "ended" || e.phase == "cancelled") && *focus) {
            platform::input::set_focus(nullptr, e.id);
            *focus = false;
            // Mended: a touch the system cancels only lets go; only a finger lifted on the control presses it.
            if (e.phase == "ended" && text->content_bounds().contains(e.x, e.y)) t->play_variant(name, i, v);
          }
          return true;
        });
        vy += vt->height() + 2;
      }
      auto line = pd::new_line(g.get(), 0, vy + 2, 0.35f * s.w, vy + 2);
      line->strokeColor = {0.5f, 0.5f, 0.5f, 1};
      // The height is kept so that filtering can stack the groups again without measuring them.
      entries.push_back({name, g, vy + 2});
    }
  }
  // Until this call all groups lie on top of each other at the same y; an empty filter shows and
  // stacks them all.
  apply_filter("");
  return y1 + o.height;
}

// Packs the matching groups from 5 downwards with gaps of 5, hiding the others without leaving a
// hole. For heights 58, 40 and 58 with the second hidden, the shown ones land at 5 and 68 and the
// scroll height becomes 131. The scroll position is reset each time, as the old one may lie beyond
// a shorter list.
void TestObject::apply_filter(const std::string& text) {
  float top = 5;
  for (auto& e : entries) {
    const bool shown = matches(e.name, text);
    e.group->isVisible = shown;
    if (!shown) continue;
    e.group->y = top;
    top += e.height + 5;
  }
  if (scroll) {
    scroll->set_scroll_height(top);
    scroll->scroll_to(scroll->max_y());
  }
}

void TestObject::userInput(const platform::widget::TextFieldEvent& event) {
  // Only phases that carry a new or final text refilter the list; others return early.
  if (event.phase != "editing" && event.phase != "ended" && event.phase != "submitted") return;
  debug("FILTER: " + event.text);
  apply_filter(event.text);
}

// A null target drops whatever the eyes were following.
void TestObject::release_eyes() {
  if (character) character->set_eyes_target(nullptr);
}

// Keeps the page's value, the shown number and the pet in step. The range is not checked here; the
// buttons pass values already held by step_pitch.
void TestObject::set_pitch(double value) {
  pitch = value;
  char buf[16];
  // "%g" drops trailing zeros, so 1 shows as "1" and 1.1 as "1.1"; its longest output fits the 16
  // characters.
  std::snprintf(buf, sizeof buf, "%g", pitch);
  if (auto t = std::dynamic_pointer_cast<pd::Text>(items->at("pitch_value"))) t->set_text(buf);
  if (character) character->pitch = pitch;
  debug(std::string("pitch: ") + buf);
}

// Plays one variant on the pet and shows its label, such as "walk[2]" for the second variant of
// "walk". The label appears even when there is no pet.
void TestObject::play_variant(const std::string& sequence, int i, const Json& variant) {
  const std::string name = sequence + "[" + std::to_string(i) + "]";
  debug("play sequence: " + name);
  if (character) {
    // Anything but an array is replaced by an empty one, so the pet is always handed a list.
    const Json clips = lib_stats::get_sequence(variant, true);
    character->set_animation_sequence(
        {{"sequence", clips.is_array() ? clips : Json::array()}, {"anim_name", "test"}, {"to_setup", true}});
  }
  const auto s = utils::screen_edges();
  osd::Params p;
  p.text = name;
  p.font = "SourceSans";
  p.x = s.cx + 100;
  p.y = s.h - 30;
  p.size = 10;
  p.fadeout_delay = 3000;
  p.distance = 160;
  p.color = {1, 0, 0};
  osd::show(p);
  release_eyes();
}

// Turns a slider position into a stored tint. Without a slider or colours the tint is left as it
// was, but the position and fraction are still saved.
void TestObject::on_hue(double fraction, double x) {
  // Written as a negated test so that it catches NaN as well as negative values, since every
  // comparison with NaN is false.
  if (!(fraction >= 0)) fraction = 0.1;
  auto slider = items->count("color_slider") ? std::dynamic_pointer_cast<lib_color_slider::ColorSlider>(items->at("color_slider"))
                                             : nullptr;
  if (slider) slider->fields["color_value"] = fraction;
  const Json colors = slider ? slider->hue_colors : Json::array();
  const int n = colors.is_array() ? static_cast<int>(colors.size()) : 0;
  if (n > 0) {
    // With 12 colours, a fraction of 0.5 gives position 6, the element at index 5.
    const Json& c = colors[hue_index(fraction, n) - 1];
    lib_stats::set_character_data("character_tint",
                                  Json::array({record::number(c, "r", 1), record::number(c, "g", 1), record::number(c, "b", 1)}));
  }
  // The x is what create_animations_list reads to put the slider back on the next visit.
  lib_stats::set_character_data("hue_slider_x", x);
  lib_stats::set_character_data("hue_slider_value", fraction);
}

void register_scene() {
  // Registers a maker, not a scene: the page is built only once the scene is created.
  scene::register_scene(kSceneName, [] { return std::make_shared<CharacterTestScene>(); });
}

}  // namespace scene_character_test

// --- font test ---------------------------------------------------------------------------

namespace scene_font_test {
namespace {

namespace pd = platform::display;
namespace scene = platform::scene;

void debug(const std::string& m) {
  if (settings::flag("debug")) platform::log::debug("SCENE_FONT_TEST", m);
}

// Shows the result of one check of the current language. All the work happens in create, so a
// change of language is seen only when the scene is created again.
class FontTestScene : public scene::Scene {
 public:
  std::shared_ptr<lib_object::DisplayObject> object;
  void create(const Json&) override {
    if (object) object->destroy();
    const auto& m = pd::stage().metrics();
    // The screen origin is negative where the screen reaches past the content area, so subtracting
    // it twice adds both margins: a content width of 320 with an origin of -20 gives 360.
    const float W = m.contentWidth - 2 * m.screenOriginX, H = m.contentHeight - 2 * m.screenOriginY;
    object = lib_object::new_object();
    object->name = "font_test";
    object->x = m.contentWidth / 2;
    object->y = m.screenOriginY;
    view->insert(object);
    auto bg = pd::new_rect(object.get(), 0, H / 2, W, H);
    bg->fill = pd::Paint::solid({0, 1, 1, 1});
    bg->isHitTestable = true;
    // The backdrop handles touches itself, so those that miss the controls stop here.
    bg->add_touch_listener([](const pd::TouchEvent&) { return true; });
    (*object->items)["bg"] = bg;
    auto title = pd::new_text(object.get(), "FONT TEST", 0, 50, "DejaVuSans-Bold", 18);
    title->tint = {0, 0, 0, 1};
    (*object->items)["title"] = title;
    // A platform stand-in: the toolkit has no app-wide control theme, so this button takes the Android look itself.
    auto back = platform::widget::new_android_button(object.get(), "X", 30, 30, 12);
    back->name = "font_test_back";
    back->x = W / 2 - 30;
    back->y = 60;
    back->on_release = [](const Json&, const pd::NodePtr&) {
      // Mended: the room's HUD beneath this overlay would otherwise stay over the title screen.
      home_lib_interface::destroy_interface();
      scene::goto_scene("scene_menu");
      return true;
    };
    (*object->items)["button_back"] = back;
    auto sep = pd::new_line(object.get(), -0.4f * W, 75, 0.4f * W, 75);
    sep->strokeColor = {0, 0, 0, 1};
    (*object->items)["separator"] = sep;
    scroll_view::Options o;
    o.x = -W / 2;
    o.y = 90;
    o.width = W;
    o.height = H - 110;
    auto sv = scroll_view::new_scroll_view(object.get(), o);
    sv->name = "font_test_scroll";
    (*object->groups)["scroll"] = sv;
    const Json& lang = globals().curr_lang;
    const Json& ses = globals().session;
    // Used only to name the language file in the log; without an index in the session, 1 is taken.
    const Json index = ses.is_object() && ses.contains("language_index") ? ses["language_index"] : Json(1);
    const Json* entry = languages::entry(index);
    const std::string file = entry && entry->is_object() ? "languages." + entry->value("file", "") : "languages.?";
    const std::string font = lang.is_object() ? lang.value("font_name", languages::kDefaultFont) : languages::kDefaultFont;
    debug("########################################");
    debug("# FONT TEST " + file + " " + font);
    debug("########################################");
    // check moves this y past each kept line, so it must run before the scroll height is set from
    // it. If no text fails, y is still 15.
    float y = 15;
    // The list starts at the left edge, so its middle is W / 2 here, unlike the 0 used for the
    // title outside it.
    check(lang, *sv->content, y, W / 2);
    sv->set_scroll_height(y);
    debug("########## END FONT TEST ##########");
  }
  void show(const std::string& phase, const Json&) override { debug("show " + phase); }
  void hide(const std::string& phase) override {
    // The scene can be open as an overlay or as the main scene, and each is closed by its own
    // call.
    if (phase != "did") return;
    if (scene::overlay_name() == kSceneName) scene::hide_overlay();
    else scene::remove_scene(kSceneName);
  }
  void destroy() override {
    if (object) object->destroy();
    object.reset();
  }
};

}  // namespace

// Anything but an object gives an empty result, with y unchanged and nothing drawn.
std::vector<Failure> check(const nlohmann::json& texts, pd::Node& into, float& y, float cx) {
  std::vector<Failure> out;
  if (!texts.is_object()) return out;
  const std::string font = texts.value("font_name", languages::kDefaultFont);
  int n = 0;
  // Draws a key and its text, then looks whether drawing raised the missing-glyph flag. The
  // drawing itself is the test, so the text must be made between clearing and reading the flag.
  // The count rises for passing texts too, so the numbers in the node names of kept lines can have
  // gaps.
  auto one = [&](const std::string& key, const std::string& text) {
    ++n;
    auto k = pd::new_text(&into, key, cx, y, "DejaVuSans-Bold", 12);
    k->name = "text_" + std::to_string(n) + "_title";
    k->anchorY = 0;
    k->tint = {1, 0, 0, 1};
    y += 15;
    // A platform stand-in: the bitmap font's own missing-glyph flag plays the global dbg_missing_bitmap_char.
    // Mended: cleared before each text too, so a flag left by a text drawn elsewhere is not blamed on this one.
    platform::bmfont::set_missing_glyph_flag(false);
    auto t = platform::bmfont::new_bitmap_text(&into, text, cx, y, font, 16);
    t->name = "text_" + std::to_string(n);
    t->anchorY = 0;
    t->tint = {0, 0, 0, 1};
    if (platform::bmfont::missing_glyph_flag()) {
      console::print(key + ": " + text);
      platform::log::notice("SCENE_FONT_TEST", key + ": " + text);
      platform::bmfont::set_missing_glyph_flag(false);
      // For a key at 15 the text is at 30; if it is 20 high, the next key goes to 60.
      y += t->height() + 10;
      out.push_back({key, text});
    } else {
      // A passing text leaves no trace: both nodes go and y returns to where it was, so the next
      // one takes the same place.
      k->remove_self();
      t->remove_self();
      y -= 15;
    }
  };
  // Entries come in key order. One with its own "text" is a single line; other objects and lists
  // are read one level down, and plain values such as "font_name" are passed over.
  for (auto it = texts.begin(); it != texts.end(); ++it) {
    const std::string key = it.key();
    // These two groups are left out of the check.
    if (key == "notifications" || key == "notifications_smart") continue;
    const Json& v = it.value();
    if (v.is_object() && v.contains("text")) {
      one(key, record::to_text(v["text"]));
      continue;
    }
    // A list of texts is a group as well, its sub-keys the places 1, 2, ...
    if (!v.is_object() && !v.is_array()) continue;
    std::size_t place = 0;
    for (auto sub = v.begin(); sub != v.end(); ++sub) {
      const std::string sub_key = v.is_array() ? std::to_string(++place) : sub.key();
      const Json& r = sub.value();
      const bool has_text = r.is_object() && r.contains("text");
      if (!has_text) debug("no text: " + key + " - " + sub_key);
      // An entry without text is logged and "nil" is drawn in its place; it enters the result only
      // if the font lacks one of those letters.
      one(key + " - " + sub_key, has_text ? record::to_text(r["text"]) : "nil");
    }
  }
  return out;
}

void register_scene() {
  scene::register_scene(kSceneName, [] { return std::make_shared<FontTestScene>(); });
}

}  // namespace scene_font_test

namespace developer_scenes {
// Must run before any of these scenes is opened by name.
void register_all() {
  scene_character_test::register_scene();
  scene_font_test::register_scene();
  ads_test_scene::register_scene();
  home_livingroom_test::register_scene();
  test_animations::register_scene();
  crosspromo_test::register_scene();
}
}  // namespace developer_scenes
