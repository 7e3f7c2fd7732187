// The painting screen of the art room: the easel with its canvas, the
// brushes, palette, size slider and stickers around it. Leaving saves the
// painting into the gallery; the room then shows it on its easel.
#include <cmath>

#include "game/activities/activities.hpp"
#include "game/activities/cooking_frame.hpp"
#include "game/activities/painting_canvas.hpp"
#include "game/audio/sounds.hpp"
#include "game/core/settings.hpp"
#include "game/display/host.hpp"
#include "game/display/scroll_view.hpp"
#include "game/display/sprite_sheets_def.hpp"
#include "game/display/ui_effects.hpp"
#include "game/display/utils_screen.hpp"
#include "game/kit/kit.hpp"
#include "game/state/home_lib_inventory_def.hpp"
#include "game/state/lib_stats.hpp"
#include "platform/display/stage.hpp"
#include "platform/input/event_bus.hpp"
#include "platform/input/touch.hpp"
#include "platform/particles/particles.hpp"
#include "platform/widget/push_button.hpp"
#include "platform/widget/slider.hpp"

namespace activities {

namespace pd = platform::display;
namespace in = platform::input;

namespace {

const std::string kEaselDir = "images/home/art_room/drawing/";
const std::string kEaselUi = kEaselDir + "ui/";
// Indexed by brush number minus 1. The order matters: 2 is treated as the rubber, 3 is previewed
// half transparent and 4 to 6 are picture stamps.
const char* const kBrushIcons[6] = {"pencil", "rubber", "marker", "brush_star", "brush_heart", "brush_dog"};

using kit::play;

void easel_debug(const std::string& m) { display_host::debug("HOME_GALLERY_DRAWING", m); }

// Holds the controls while canvas_ holds the picture. Touches on area_ are passed to the canvas,
// and the controls write brush, colour and size into its fields, mostly through refresh_brush. The
// canvas answers through on_flags, which lights the undo and clear buttons. Both ways out, the
// home button and the back event, end in home_release, which saves before it closes the overlay.
class EaselScene : public platform::scene::Scene {
 public:
  void create(const Json&) override {
    // The list must be open before build(), which hands it to the canvas.
    gallery_ = open_gallery_list();
    // A platform stand-in: the runtime steps the particle library every frame, so opening starts no update of its own.
    easel_ = lib_object::new_object();
    easel_->name = "gallery_drawing";
    view->insert(easel_);
    build();
    listeners_.push_back(in::bus().add("DrawingBackButton", [this](const Json&) {
      back_button();
      return false;
    }));
    // Drops a running stroke when the app is suspended and has the canvas set its scene up again
    // on resume.
    listeners_.push_back(in::bus().add("system", [this](const Json& e) {
      const std::string type = e.value("type", "");
      if (!canvas_) return false;
      if (type == "applicationSuspend") {
        // Focus is released only when the area still holds it, so a finger busy on another control
        // is left alone.
        if (auto f = in::focus(stroke_finger_); f && f == area_) in::set_focus(nullptr, stroke_finger_);
        raise_area(false);
        canvas_->suspend_canvas();
      } else if (type == "applicationResume" && display_host::text("targetPlatform") != "itunes") {
        canvas_->reset_scene();
      }
      return false;
    }));
  }
  void hide(const std::string& phase) override {
    if (phase == "will") {
      if (parent && parent->has_function("back_from_drawing")) parent->call("back_from_drawing");
    } else if (phase == "did") {
      // Kept: the art room beneath keeps its particle effects; the easel makes none, so it leaves the library alone.
      platform::scene::remove_scene(name);
    }
  }
  // The canvas goes first because it was built on references to the easel and its snapshots layer.
  // The listeners capture this scene, so they must be off the bus before it is gone.
  void destroy() override {
    canvas_.reset();
    if (easel_) easel_->destroy();
    easel_.reset();
    Json list = read_gallery_list();
    trim_gallery_list(list);
    for (auto id : listeners_) in::bus().remove(id);
    listeners_.clear();
  }

 private:
  lib_object::ObjectPtr easel_;
  std::unique_ptr<PaintingCanvas> canvas_;
  Json gallery_;
  std::vector<platform::input::ListenerId> listeners_;
  NodePtr area_, guard_, undo_, clear_, preview_, palette_, colours_toggle_, stickers_toggle_;
  platform::widget::SliderPtr slider_look_;
  std::shared_ptr<scroll_view::ScrollView> stickers_;
  std::vector<NodePtr> brush_icons_;
  // Position of the size slider, 0 to 100; brush_size turns it into a size for the current brush.
  double slider = 50;
  // Left end and width of the slider's track, in the same coordinates as touch events.
  float track_left_ = 0, track_width_ = 85;
  // leaving is set by the first home press and not cleared again; from then on the canvas, tools,
  // swatches and list stickers ignore touches. stickers_shown tells which of the two right-hand
  // panels is live, even while the other is still fading.
  bool leaving = false, stickers_shown = false, sticker_hint_shown = false;
  // Touch id of the stroke being drawn, -1 when there is none.
  std::int64_t stroke_finger_ = -1;
  // Place of area_ among the front layer's children, where raise_area puts it back after a stroke.
  int area_index_ = 0;
  // Numbers the stickers taken, so each has its own name and its own "missed_" transition.
  int sticker_count_ = 0;

  NodePtr layer(const char* n) { return easel_->layers->at(n); }
  NodePtr img(pd::Node* parent, const std::string& file, float w, float h, float x, float y) {
    auto i = pd::new_image(parent, file, w, h);
    i->x = x;
    i->y = y;
    return i;
  }

  // The order of building is the order of stacking: the canvas area goes into the front layer
  // before the palette, stickers, tools and home button, so those get their touches first. The
  // idle guard comes last, over everything.
  void build() {
    const auto& m = pd::stage().metrics();
    for (const char* l : {"background", "back", "image_bg", "snapshots", "front"}) easel_->add_layer(l);
    const float cx = m.contentWidth / 2, cy = m.contentHeight / 2;
    // The art room's own wall behind the easel.
    Json wall_id = 1;
    const Json& rooms = lib_stats::store().data.value("rooms", Json::object());
    // value() throws on JSON that is not an object, so both levels are checked before they are
    // read; otherwise wall 1 stays.
    if (rooms.is_object() && rooms.value("art_room", Json::object()).is_object())
      wall_id = rooms.value("art_room", Json::object()).value("wall", Json(1));
    const Json* found = home_lib_inventory_def::variant("art_room_wall", wall_id);
    // An unknown wall id falls back to variant 1, and if that is missing too, the empty object
    // makes the value() calls below use their default pictures.
    if (!found) found = home_lib_inventory_def::variant("art_room_wall", 1);
    const Json wall = found ? *found : Json::object();
    auto bg = layer("background");
    img(bg.get(), wall.value("wall", "images/home/home_wall/art_wall1.png"), m.actualContentWidth, m.actualContentHeight, cx, cy);
    auto tiles = img(bg.get(), wall.value("tiles", "images/home/home_wall/art_tiles1.png"), m.actualContentWidth,
                     m.actualContentHeight, cx, cy);
    // Scales the picture inside the fill, not the node, which still covers the whole screen.
    if (auto q = std::dynamic_pointer_cast<pd::Quad>(tiles)) q->fill.scaleX = q->fill.scaleY = 0.25f;
    img(bg.get(), kEaselDir + "painting_foil.png", m.actualContentWidth, m.actualContentHeight, cx, cy);
    // Centre of the canvas, 10 right of and 6 below the screen's centre; the easel pictures are
    // placed from it as well.
    const float ccx = cx + 10, ccy = cy + 6;
    img(layer("back").get(), kEaselDir + "easel_bg.png", 300, 380, ccx - 2, ccy - 6);
    auto pattern = img(layer("back").get(), kEaselDir + "painting_pattern_multiply.png", 285, 360, ccx - 2, ccy - 6);
    pattern->blend = pd::BlendMode::Multiply;
    apply_bitmap_mask(*pattern, kEaselDir + "easel_mask");

    canvas_ = std::make_unique<PaintingCanvas>(*easel_, *layer("snapshots"), ccx, ccy);
    canvas_->gallery = gallery_;
    // The canvas may report before the tools are built, so show_flags checks that its buttons
    // exist.
    canvas_->on_flags = [this] { show_flags(); };
    auto front = layer("front");
    img(front.get(), kEaselDir + "easel_fg.png", 300, 40, ccx, ccy + 150);
    img(front.get(), kEaselDir + "easel_fg_1.png", 40, 40, ccx, ccy - 150);
    img(front.get(), kEaselDir + "easel_fg_2.png", 30, 60, ccx - 140, ccy + 140);
    // The same corner picture as on the left, mirrored.
    img(front.get(), kEaselDir + "easel_fg_2.png", 30, 60, ccx + 140, ccy + 140)->xScale = -1;

    // The canvas area takes every touch not begun on a control.
    area_ = pd::new_rect(front.get(), cx, cy, m.actualContentWidth, m.actualContentHeight);
    area_->name = "canvas_area";
    area_->alpha = 0;
    // With alpha 0 the area cannot be seen; this flag still lets it receive touches.
    area_->isHitTestable = true;
    area_->add_touch_listener([this](const pd::TouchEvent& e) {
      if (!canvas_ || leaving) return true;
      if (e.phase == "began") {
        // Focus ties the finger to the area, so the stroke goes on when it passes over a control.
        in::set_focus(area_, e.id);
        raise_area(true);
        stroke_finger_ = e.id;
      } else if (in::focus(e.id) != area_) {
        return true;
      }
      // The last event goes to the canvas too, before focus is given up, so that it learns the
      // stroke has ended.
      canvas_->touch(e);
      if (e.phase == "ended" || e.phase == "cancelled") {
        in::set_focus(nullptr, e.id);
        raise_area(false);
        stroke_finger_ = -1;
      }
      return true;
    });
    build_palette(m);
    build_stickers(m);
    build_tools(m);
    auto home = platform::widget::new_push_button(front.get(), "images/interface/ui_button_home.png",
                                                  "images/interface/ui_button_home_touch.png", 36, 36);
    home->name = "drawing_home";
    home->x = m.screenOriginX + side_inset() + 18;
    home->y = m.screenOriginY + 20;
    home->on_release = [this](const Json&, const NodePtr& b) {
      home_release(b);
      return true;
    };
    (*easel_->items)["home"] = home;
    // Runs after the tools exist, so the flags it may report can be shown.
    canvas_->reset_scene();
    canvas_->apply_pending_clear();
    // Needs preview_ and the slider, both made by build_tools.
    refresh_brush();
    // The idle guard: any touch keeps the temporary image from being written.
    auto guard = pd::new_rect(front.get(), cx, cy, m.actualContentWidth, m.actualContentHeight);
    guard->alpha = 0;
    guard->isHitTestable = true;
    guard->name = "idle_guard";
    // Returns false so that the touch goes on to whatever lies beneath.
    guard->add_touch_listener([this](const pd::TouchEvent& e) {
      if (e.phase == "began" && easel_) easel_->cancel_timer("saving_after_no_touch");
      return false;
    });
    guard_ = guard;
    // Read only now, with the front layer's fixed children all in place.
    area_index_ = area_->index_in_parent();
  }

  // While a stroke is drawn the canvas area lies in front of the palettes and
  // tools (the idle guard stays on top); afterwards it goes back behind them.
  void raise_area(bool up) {
    auto front = area_ ? layer("front") : nullptr;
    // Does nothing once the area has left the front layer.
    if (!front || area_->parent() != front.get()) return;
    if (up) {
      area_->to_front();
      // Must follow the area's own to_front, which would otherwise cover the guard.
      if (guard_) guard_->to_front();
    } else {
      // The max keeps a negative index from turning into a huge unsigned one.
      front->insert(static_cast<std::size_t>(std::max(area_index_, 0)), area_);
    }
  }


  // Places the left-hand column: undo and clear, six brushes, the size preview and the slider. The
  // x positions count from the inset left edge, the y positions are fixed.
  template <class M>
  void build_tools(const M& m) {
    auto front = layer("front");
    const float left = m.screenOriginX + side_inset() + 4;
    undo_ = toggle_image(front.get(), "undo", left + 24, 62, [this] {
      // A press with nothing to undo only plays the empty sound; clear works the same way.
      if (!canvas_->undo_enabled) {
        play("button_sound_empty");
        return;
      }
      play("button_sound");
      canvas_->undo_last();
    });
    undo_->name = "drawing_undo";
    clear_ = toggle_image(front.get(), "new", left + 64, 62, [this] {
      if (!canvas_->clear_enabled) {
        play("button_sound_empty");
        return;
      }
      play("button_sound");
      canvas_->clear_picture();
    });
    clear_->name = "drawing_clear";
    // The first three brushes stand in a column; the three stamps share the row at 210.
    const float ys[6] = {100, 136, 172, 210, 210, 210};
    const float xs[6] = {44, 44, 44, 14, 44, 74};
    for (int b = 1; b <= 6; ++b) {
      auto icon = toggle_image(front.get(), kBrushIcons[b - 1], left + xs[b - 1], ys[b - 1], [this, b] {
        play("button_sound");
        // Lights the chosen brush and puts out the other five.
        for (std::size_t i = 0; i < brush_icons_.size(); ++i) set_on(brush_icons_[i], static_cast<int>(i + 1) == b);
        canvas_->brush = b;
        // Choosing the rubber also has the canvas write its temporary image, before any rubbing
        // starts.
        if (b == 2) canvas_->write_temp_image(false);
        refresh_brush();
      });
      icon->name = std::string("brush_") + kBrushIcons[b - 1];
      brush_icons_.push_back(icon);
    }
    // Lights the first brush without running its action, so nothing is written to canvas_->brush
    // here.
    set_on(brush_icons_[0], true);
    img(front.get(), kEaselUi + "brush_size.png", 56, 56, left + 44, 252);
    preview_ = pd::new_group(front.get());
    preview_->x = left + 44;
    preview_->y = 252;
    preview_->name = "brush_preview";
    // The size slider from its sheet: the track's ends and middle, the fill and the handle.
    track_left_ = left + 2;
    const auto& sd = sprite_sheets_def::getSliderSheetData();
    auto sheet = pd::new_image_sheet("images/interface/slider_sheet.png", sd.frames, sd.sheetContentWidth, sd.sheetContentHeight);
    slider_look_ = platform::widget::new_slider(front.get(), sheet, {}, track_width_);
    slider_look_->name = "size_slider_look";
    slider_look_->x = track_left_ + track_width_ / 2;
    slider_look_->y = 296;
    // Over the drawn slider, the track takes its touches.
    auto track = pd::new_rect(front.get(), track_left_ + track_width_ / 2, 296, track_width_, 25);
    track->name = "size_slider";
    // Almost invisible, as the slider below it is what the player sees.
    track->alpha = 0.01f;
    track->isHitTestable = true;
    track->add_touch_listener([this](const pd::TouchEvent& e) {
      if (e.phase == "began") {
        in::set_focus(e.target.lock(), e.id);
        play("button_sound");
      } else if (in::focus(e.id) != e.target.lock()) {
        return true;
      }
      // With the track starting at 50 and 85 wide, a touch at 92.5 gives 50. The finger keeps
      // focus beyond the ends, so the clamp holds the value within 0 to 100.
      slider = std::clamp(100.0 * (e.x - track_left_) / track_width_, 0.0, 100.0);
      refresh_brush();
      if (e.phase == "ended" || e.phase == "cancelled") in::set_focus(nullptr, e.id);
      return true;
    });
  }

  // Makes a button of two stacked pictures. The "off" one is child 0 and stays visible; the "on"
  // one is child 1 and covers it when lit. set_on relies on that order. The action runs when the
  // touch begins, not on release.
  NodePtr toggle_image(pd::Node* parent, const std::string& base, float x, float y, std::function<void()> action) {
    auto g = pd::new_group(parent);
    g->x = x;
    g->y = y;
    img(g.get(), kEaselUi + base + "_off.png", 34, 34, 0, 0)->name = base + "_off";
    auto on = img(g.get(), kEaselUi + base + "_on.png", 34, 34, 0, 0);
    on->name = base + "_on";
    on->isVisible = false;
    g->add_touch_listener([this, action](const pd::TouchEvent& e) {
      if (e.phase == "began" && !leaving) action();
      return true;
    });
    return g;
  }

  static void set_on(const NodePtr& g, bool on) {
    // Groups with fewer than two children are left as they are.
    if (g->num_children() >= 2) g->children()[1]->isVisible = on;
  }

  void show_flags() {
    if (undo_) set_on(undo_, canvas_->undo_enabled);
    if (clear_) set_on(clear_, canvas_->clear_enabled);
  }

  // Builds the two tab buttons at the top right and the 30 swatches below them. Colours 1 to 27
  // are plain, 28 and 29 are gradients and 30 is the rainbow picture; refresh_brush splits the
  // numbers the same way.
  template <class M>
  void build_palette(const M& m) {
    auto front = layer("front");
    const float right = m.screenOriginX + m.actualContentWidth - side_inset() + 6;
    colours_toggle_ = pd::new_group(front.get());
    colours_toggle_->x = right - 70;
    colours_toggle_->y = 22;
    img(colours_toggle_.get(), kEaselUi + "paint_button_off.png", 36, 36, 0, 0);
    img(colours_toggle_.get(), kEaselUi + "paint_button_on.png", 36, 36, 0, 0);
    colours_toggle_->name = "colours_toggle";
    stickers_toggle_ = pd::new_group(front.get());
    stickers_toggle_->x = right - 30;
    stickers_toggle_->y = 22;
    img(stickers_toggle_.get(), kEaselUi + "button_sticker_unactive.png", 36, 36, 0, 0);
    img(stickers_toggle_.get(), kEaselUi + "button_sticker_active.png", 36, 36, 0, 0)->isVisible = false;
    stickers_toggle_->name = "stickers_toggle";
    colours_toggle_->add_touch_listener([this](const pd::TouchEvent& e) {
      if (e.phase != "began") return true;
      // The two buttons act as tabs: pressing the one already open only plays the empty sound.
      if (stickers_shown) switch_colors_stickers();
      else play("button_sound_empty");
      return true;
    });
    stickers_toggle_->add_touch_listener([this](const pd::TouchEvent& e) {
      if (e.phase != "began") return true;
      if (stickers_shown) play("button_sound_empty");
      else switch_colors_stickers();
      return true;
    });
    palette_ = pd::new_group(front.get());
    palette_->name = "colour_palette";
    for (int i = 1; i <= 30; ++i) {
      // Three to a row, by integer division: swatch 5 has column 1 and row 1, so x = right - 53
      // and y = 80.
      const float x = right - 80 + 27.f * ((i - 1) % 3), y = 54 + 26.f * ((i - 1) / 3);
      NodePtr swatch;
      if (i == 30) {
        swatch = img(palette_.get(), kEaselUi + "rainbow.png", 24, 24, x, y);
      } else {
        auto r = pd::new_rounded_rect(palette_.get(), x, y, 24, 24, 6);
        if (i >= 28) {
          const auto [a, b] = palette_gradient(i);
          r->fill.type = pd::Paint::Type::Gradient;
          r->fill.color = a;
          r->fill.color2 = b;
          r->fill.direction = i == 28 ? "left" : "right";
        } else {
          r->fill = pd::Paint::solid(palette_colour(i));
        }
        swatch = r;
      }
      swatch->name = "swatch_" + std::to_string(i);
      swatch->add_touch_listener([this, i](const pd::TouchEvent& e) {
        // Swatches stop answering as soon as the stickers are chosen, even while the palette is
        // still fading out.
        if (e.phase == "began" && !stickers_shown && !leaving) {
          play("button_sound");
          canvas_->colour = i;
          refresh_brush();
        }
        return true;
      });
    }
  }

  // Builds the scrolling list of 25 stickers, hidden until switch_colors_stickers shows it in the
  // palette's place.
  template <class M>
  void build_stickers(const M& m) {
    const float right = m.screenOriginX + m.actualContentWidth - side_inset() + 6;
    scroll_view::Options o;
    o.x = right - 90;
    o.y = 42;
    o.width = 80;
    // Starting at y 42, this height ends the list 4 points above the screen's bottom edge.
    o.height = m.screenOriginY + m.actualContentHeight - 46;
    // Stickers stand 60 apart: the last is centred at 35 + 24 * 60 = 1475 and ends at 1502.5,
    // inside the 1510 given here.
    o.scroll_height = 25 * 60 + 10;
    stickers_ = scroll_view::new_scroll_view(layer("front").get(), o);
    stickers_->name = "stickers_menu";
    stickers_->isVisible = false;
    // The window picture fades the list out at its top and bottom ends.
    {
      utils::ThumbMaskOptions mo;
      // The mask is stretched to the view's size; at width 80 the x scale is 1, while the y scale
      // follows the screen's height.
      mo.scale_x = o.width / 80.0;
      mo.scale_y = o.height / 274.0;
      mo.offset_x = o.width / 2;
      mo.offset_y = o.height / 2;
      utils::set_thumb_mask(stickers_, kEaselDir + "mask_stickers", mo);
    }
    for (int i = 1; i <= 25; ++i) {
      auto s = img(stickers_->content.get(), kEaselDir + "sticker_" + std::to_string(i) + ".png", 55, 55, 40, 35 + 60.f * (i - 1));
      s->name = "list_sticker_" + std::to_string(i);
      s->add_touch_listener([this, i](const pd::TouchEvent& e) {
        if (!stickers_shown) return false;  // fading out: the touch is the palette's
        if (leaving) return true;
        if (e.phase == "began") {
          in::set_focus(e.target.lock(), e.id);
        } else if (e.phase == "moved" && in::focus(e.id) == e.target.lock()) {
          // The first clear movement decides the gesture: more than 5 points sideways takes the
          // sticker, more than 10 up or down scrolls the list. Sideways is tested first, so a move
          // of 6 across and 12 down takes the sticker.
          if (std::abs(e.x - e.xStart) > 5) {
            // The list picture lets go before take_sticker gives the same finger to the new copy.
            in::set_focus(nullptr, e.id);
            take_sticker(i, e);
          } else if (std::abs(e.y - e.yStart) > 10) {
            in::set_focus(nullptr, e.id);
            stickers_->take_focus(e);
          }
        } else if (e.phase == "ended" || e.phase == "cancelled") {
          if (in::focus(e.id) == e.target.lock()) in::set_focus(nullptr, e.id);
        }
        return true;
      });
    }
  }

  // Flips stickers_shown first, since the touch listeners go by that flag, and then cross-fades
  // the two panels over 150 ms.
  void switch_colors_stickers() {
    play("button_sound");
    stickers_shown = !stickers_shown;
    NodePtr show = stickers_shown ? NodePtr(stickers_) : palette_, hide = stickers_shown ? palette_ : NodePtr(stickers_);
    // The hidden one takes no touches from now on (its touches ask stickers_shown), while it fades out.
    std::weak_ptr<pd::Node> gone = hide;
    const bool now_stickers = stickers_shown;
    easel_->add_transition("palette_out", hide, move(150, {{"alpha", 0}}, "", [this, gone, now_stickers] {
                             // Hides the panel only if no switch came in the meantime; after a
                             // quick switch back, this old callback would otherwise hide the panel
                             // now in use.
                             if (auto h = gone.lock(); h && stickers_shown == now_stickers) h->isVisible = false;
                           }));
    // One still fading out (a quick switch back) fades in from where it is.
    if (!show->isVisible) show->alpha = 0;
    show->isVisible = true;
    easel_->add_transition("palette_in", show, move(150, {{"alpha", 1}}));
    colours_toggle_->children()[1]->isVisible = !stickers_shown;
    stickers_toggle_->children()[1]->isVisible = stickers_shown;
    // On the first opening only, the list jumps to -500 and glides back to the top, which shows
    // that it scrolls.
    if (stickers_shown && !sticker_hint_shown) {
      sticker_hint_shown = true;
      stickers_->scroll_to(-500);
      stickers_->scroll_to(0, 1000);
      play("shelf_slide");
    }
  }

  // Makes a copy of sticker i under the finger, to be dragged until it is dropped. The canvas then
  // decides whether it lands; the picture in the list stays where it is.
  void take_sticker(int i, const pd::TouchEvent& e) {
    auto s = img(layer("front").get(), kEaselDir + "sticker_" + std::to_string(i) + ".png", 55, 55, e.x, e.y);
    s->name = "sticker_" + std::to_string(++sticker_count_);
    play("button_sound");
    s->to_front();
    in::set_focus(s, e.id);
    // The node owns this listener, so a strong pointer to itself would keep it alive for good.
    std::weak_ptr<pd::Node> ws = s;
    s->add_touch_listener([this, ws](const pd::TouchEvent& ev) {
      auto st = ws.lock();
      // Once dropped, a sticker ignores further touches, as it does those of a finger that does
      // not hold it.
      if (!st || !canvas_ || st->fields.value("placed", false) || in::focus(ev.id) != st) return true;
      if (ev.phase == "moved") {
        st->x = ev.x;
        st->y = ev.y;
      } else if (ev.phase == "ended" || ev.phase == "cancelled") {
        in::set_focus(nullptr, ev.id);
        // Marked before the canvas is asked, so a missed sticker cannot be caught again while it
        // fades.
        st->fields["placed"] = true;
        if (canvas_->place_sticker(st)) {
          play("draw_sticker");
        } else {
          std::weak_ptr<pd::Node> gone = st;
          // A sticker the canvas refuses shrinks and fades for 200 ms and is then removed.
          easel_->add_transition("missed_" + st->name, st, move(200, {{"xScale", 0.5}, {"yScale", 0.5}, {"alpha", 0}}, "", [gone] {
                                   if (auto g = gone.lock()) g->remove_self();
                                 }));
        }
      }
      return true;
    });
  }

  // Works out the canvas's brush size from the slider and redraws the preview from scratch. Call
  // it after any change of brush, colour or slider, as sizes depend on the brush.
  void refresh_brush() {
    if (!canvas_) return;
    canvas_->size = brush_size(canvas_->brush, slider);
    if (slider_look_) slider_look_->set_value(slider);
    preview_->remove_children();
    const int size = canvas_->size, colour = canvas_->colour, brush = canvas_->brush;
    if (brush >= 4) {
      const char* names[] = {"brush_star", "brush_heart", "brush_dog"};
      const float s = 0.35f * size;
      // Colours 28 to 30 have stamp pictures of their own, so colour 28 with the star gives
      // "brush_star_01.png"; plain colours tint the base picture instead.
      auto stamp = pd::new_image(preview_.get(), kEaselDir + names[brush - 4] + (colour >= 28 ? "_0" + std::to_string(colour - 27) : "") + ".png", s, s);
      if (colour <= 27) stamp->tint = palette_colour(colour);
      return;
    }
    auto disc = [this](float d) { return pd::new_image(preview_.get(), kEaselDir + "circle_white.png", d, d); };
    if (brush == 2) {
      // The rubber shows as a white disc with a thin black rim: at size 35 a black disc of 36 lies
      // under the white one of 35.
      disc(size / 35.f * 35.5f + 0.5f)->tint = {0, 0, 0, 1};
      disc(static_cast<float>(size));
      return;
    }
    NodePtr dot;
    if (colour >= 28) {
      // Gradients and the rainbow fill a square cut round by the brush mask.
      if (colour == 30) {
        dot = pd::new_image(preview_.get(), kEaselDir + "rainbow.png", static_cast<float>(size), static_cast<float>(size));
      } else {
        const auto [a, b] = palette_gradient(colour);
        auto r = pd::new_rect(preview_.get(), 0, 0, static_cast<float>(size), static_cast<float>(size));
        r->fill.type = pd::Paint::Type::Gradient;
        r->fill.color = a;
        r->fill.color2 = b;
        r->fill.direction = "down";
        dot = r;
      }
      utils::ThumbMaskOptions o;
      // The mask shrinks with the brush: size 56 gives a scale of 0.25.
      o.scale = size / 224.0;
      utils::set_thumb_mask(dot, kEaselDir + "circle_mask", o);
    } else {
      dot = disc(static_cast<float>(size));
      dot->tint = palette_colour(colour);
    }
    // The marker is previewed half transparent, whichever colour fills it.
    if (brush == 3) dot->alpha = 0.5f;
  }

  // Leaves the easel once; later presses are only logged. Saving and closing wait for the callback
  // of the button's bounce.
  void home_release(const NodePtr& button) {
    if (leaving) {
      easel_debug("already leaving; the press does nothing");
      return;
    }
    leaving = true;
    play("button_sound");
    ui_effects::BounceParams b;
    b.times = {80, 100, 80};
    b.scales = {0.9, 1.05, 1};
    std::weak_ptr<lib_object::DisplayObject> weak = easel_;
    b.callback = [this, weak] {
      // The scene may have been destroyed during the bounce. The weak pointer is tested first
      // because canvas_ is reached through this.
      if (!weak.lock() || !canvas_) return;
      // Saving comes before hiding, since closing the scene destroys the canvas.
      canvas_->save();
      platform::scene::hide_overlay();
    };
    ui_effects::bounce(button, std::move(b));
  }

  // Does what the home button does, but first finishes a stroke still under way. Without a home
  // button or a canvas it does nothing.
  void back_button() {
    if (!easel_ || !easel_->items || !easel_->items->count("home") || !canvas_) return;
    if (stroke_finger_ >= 0 && in::focus(stroke_finger_) == area_) {
      // No real end of touch has arrived, so one is made up at the last point the canvas knows;
      // the stroke is then complete before home_release leads to the save.
      pd::TouchEvent e;
      e.phase = "ended";
      e.x = canvas_->last_touch_x;
      e.y = canvas_->last_touch_y;
      e.id = stroke_finger_;
      canvas_->touch(e);
      in::set_focus(nullptr, stroke_finger_);
      raise_area(false);
      stroke_finger_ = -1;
    }
    home_release(easel_->items->at("home"));
  }
};

}  // namespace

// Each call gives a new scene, with the slider at 50 and the colours showing.
platform::scene::ScenePtr new_gallery_drawing_scene() { return std::make_shared<EaselScene>(); }

}  // namespace activities
