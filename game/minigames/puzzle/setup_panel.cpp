/*
 * Builds the panel on which a round is set up and keeps its choices as a JSON table.
 * new_setup_panel loads the settings, create() lays out the nodes in three layers, and update()
 * puts the slider at the stored difficulty and opens the panel to touches. Arrows, swipes, slider
 * and difficulty areas end in set_puzzle_image or set_difficulty, which change `settings` in
 * memory and redraw; save_settings writes the file. The `enabled` flag shuts input out while a
 * button bounces, and the listeners hold the panel weakly.
 */
#include "game/minigames/puzzle/setup_panel.hpp"

#include <cmath>

#include "game/core/utils.hpp"
#include "game/display/sprite_sheets_def.hpp"
#include "game/minigames/ui_parts.hpp"
#include "game/ui/interface_style.hpp"
#include "platform/display/stage.hpp"
#include "platform/input/touch.hpp"
#include "platform/log/log.hpp"
#include "platform/widget/push_button.hpp"

namespace setup_panel {

namespace display = platform::display;
namespace widget = platform::widget;
using display::NodePtr;
using minigame_parts::kInterfaceFolder;
using minigame_parts::kUiFolder;

namespace {
// The panel's texts in the dialogs' teal.
template <class T>
T teal(T label) {
  const auto& c = home_lib_interface::colours().title;
  label->tint = {c[0], c[1], c[2], 1};
  return label;
}
}  // namespace

// The edges 25 and 75 themselves belong to the middle band. The stops 0, 50 and 100 of
// three_band_stop lead back to 1, 2 and 3, so a handle resting on a stop keeps its difficulty.
int three_band_difficulty(double v) { return v < 25 ? 1 : v > 75 ? 3 : 2; }
double three_band_stop(int d) { return d == 1 ? 0 : d == 3 ? 100 : 50; }

// Fills what the game left out of its config, so that later code can call stop_of and
// difficulty_at without testing them.
SetupPanel::SetupPanel(Config c) : config(std::move(c)) {
  name = "setup_panel";
  if (!config.difficulties) config.difficulties = static_cast<int>(config.difficulty_texts.size());
  if (!config.stop_of) config.stop_of = three_band_stop;
  if (!config.difficulty_at) config.difficulty_at = three_band_difficulty;
  // With require_all false the list stays empty, and then no absent field can make the file count
  // as missing.
  if (config.required.empty() && config.require_all)
    for (auto it = config.defaults.begin(); it != config.defaults.end(); ++it) config.required.push_back(it.key());
}

// Decides first whether the file as a whole is usable, then merges it field by field over the
// defaults. A file judged missing is replaced by the defaults at once.
void SetupPanel::load_settings() {
  std::optional<Json> stored = utils::loadTable(config.file);
  bool missing = !stored || !stored->is_object();
  if (stored && !stored->is_object())
    platform::log::debug("SETUP_PANEL", "ERROR: " + config.file + " holds no table; the defaults are used");
  if (!missing)
    for (const auto& k : config.required) missing = missing || !stored->contains(k);
  // Only stored fields are checked here, as absent ones were judged by the loop above. The first
  // bad field ends the loop and condemns the whole file.
  if (!missing && config.damaged_is_missing && config.check)
    for (auto it = config.defaults.begin(); it != config.defaults.end() && !missing; ++it)
      if (stored->contains(it.key()) && config.check(it.key(), (*stored)[it.key()]).is_null()) {
        platform::log::debug("SETUP_PANEL", "ERROR: " + config.file + " field " + it.key() + " is " +
                                                (*stored)[it.key()].dump() + "; the file reads as missing");
        missing = true;
      }
  if (missing) {
    settings = config.defaults;
    save_settings();
    return;
  }
  // A damaged field takes its default; the file is left as it is until Play.
  settings = config.defaults;
  // The walk goes over the defaults' keys, so a stored key that the defaults lack does not reach
  // `settings`.
  for (auto it = config.defaults.begin(); it != config.defaults.end(); ++it) {
    // Reached only for a field outside `required`, since a required one that is absent has already
    // made the file count as missing. The value from `absent` is taken without a check.
    if (!stored->contains(it.key())) {
      if (config.absent.contains(it.key())) settings[it.key()] = config.absent[it.key()];
      continue;
    }
    const Json& v = (*stored)[it.key()];
    // Without a check function only numbers pass; a text, a boolean or a null becomes null here
    // and leaves the default in place.
    Json use = config.check ? config.check(it.key(), v) : (v.is_number() ? v : Json());
    if (use.is_null())
      platform::log::debug("SETUP_PANEL", "ERROR: " + config.file + " field " + it.key() + " is " + v.dump() +
                                              "; the default " + it.value().dump() + " is used");
    else
      settings[it.key()] = use;
  }
}

bool SetupPanel::save_settings() { return utils::saveTable(settings, config.file); }

// The contains test must come first, because reading an absent key of a const Json is undefined. A
// value such as 2.0 or "2" is no integer and gives the fallback; the range is left to
// set_difficulty.
int SetupPanel::difficulty() const {
  const Json& d = settings.contains(config.difficulty_key) ? settings[config.difficulty_key] : Json();
  return d.is_number_integer() ? d.get<int>() : config.fallback_difficulty;
}

// Gives 1 when the panel has no picture chooser or the stored value is no integer.
int SetupPanel::picture() const {
  const Json& p = config.picture_key.empty() || !settings.contains(config.picture_key) ? Json()
                                                                                        : settings[config.picture_key];
  return p.is_number_integer() ? p.get<int>() : 1;
}

void SetupPanel::create() {
  // The panel's origin is put at the middle of the content area, so the positions below count from
  // the centre.
  const auto& m = display::stage().metrics();
  x = m.contentWidth / 2;
  y = m.contentHeight / 2;
  // Bottom to top: the dimmer, boxes, texts and slider; the thumbnails; the
  // arrows and the home and play buttons.
  for (const char* l : {"back", "puzzles", "front"}) add_layer(l);
  auto layer = (*layers)["back"];
  auto puzzles = (*layers)["puzzles"];
  auto front = (*layers)["front"];
  auto dim = display::new_image(layer.get(), std::string(kUiFolder) + "ui_mg_bg.png", m.actualContentWidth, 360);
  dim->name = "setup_dimmer";
  dim->alpha = 0.5f;
  dim->add_touch_listener([](const display::TouchEvent&) { return true; });
  (*items)["dimmer"] = dim;

  auto box = minigame_parts::new_bg_box(layer.get(), "round", config.box_width, config.box_height, "setup_box");
  box->fields["panel"] = true;
  // Without pictures (ball sort) the panel is the difficulty box alone, laid
  // out from that box's centre; with pictures the box sits under them.
  const bool plain = config.picture_key.empty();
  teal(minigame_parts::new_label(layer.get(), minigame_parts::text("mng_setup"), 0,
                                 -config.box_height / 2 + (plain ? 25 : 20), 16, "setup_title"));
  // The texts, slider and buttons share this shift. With pictures the box centre is 35, the texts
  // stand at 32 and the slider at 52; without them these become -6, -9 and 9.
  const float dy = plain ? -41 : 0;  // the difficulty row moves up without pictures
  const float box_y = 35 + dy;

  // The panel owns the nodes and the nodes own their listeners, so a strong pointer in a listener
  // would keep the panel alive for ever. shared_from_this also needs a shared_ptr owner, so
  // create() cannot run from the constructor.
  std::weak_ptr<SetupPanel> weak = std::static_pointer_cast<SetupPanel>(shared_from_this());
  auto make_button = [&](const std::string& normal, const std::string& pressed, float w, float bx, float by,
                         const std::string& type, bool mirrored) {
    auto b = widget::new_push_button(front.get(), normal, pressed, w, w);
    b->name = type;
    b->x = bx;
    b->y = by;
    // The left arrow is the right arrow's picture turned over; touch() reads this sign again when
    // it bounces the button.
    if (mirrored) b->xScale = -1;
    b->on_release = [weak, type](const Json&, const NodePtr& node) {
      if (auto p = weak.lock()) p->touch(type, node);
      return true;
    };
    (*items)[type] = b;
    return b;
  };

  if (!config.picture_key.empty()) {
    auto pbg = minigame_parts::new_bg_box(layer.get(), "round_no_edge", 188, 96, "picture_box_bg");
    pbg->y = -55;
    pbg->fields["panel"] = true;
    // The swipes land on an invisible rectangle over the box.
    auto pbox = display::new_rect(puzzles.get(), 0, -55, 188, 96);
    pbox->name = "picture_box";
    pbox->isVisible = false;
    pbox->isHitTestable = true;
    // The swipe is judged only when the touch ends, by its whole way across, so moves in between
    // change nothing.
    pbox->add_touch_listener([weak](const display::TouchEvent& e) {
      auto p = weak.lock();
      if (!p) return true;
      if (e.phase == "began") {
        p->swipe_start_x_ = e.x;
        p->swiping_ = true;
        // With the focus set, the end of the swipe arrives here even if the finger has left the
        // box. It must be given back when the touch ends, or later events would still go to this
        // node.
        platform::input::set_focus(p->items->at("picture_box"), e.id);
      } else if (p->swiping_ && (e.phase == "ended" || e.phase == "cancelled")) {
        p->swiping_ = false;
        platform::input::set_focus(nullptr, e.id);
        const float dx = e.x - p->swipe_start_x_;
        // Only a swipe that ends on the box counts.
        const auto end = p->items->at("picture_box")->content_to_local(e.x, e.y);
        // 94 and 48 are half of the box's 188 x 96, measured from its centre.
        const bool on_box = std::fabs(end.x) <= 94 && std::fabs(end.y) <= 48;
        if (p->enabled && on_box && std::fabs(dx) > 25) {
          minigame_parts::button_sound();
          // A swipe to the left brings in the picture from the right: a dx of -40 moves one
          // forward, 40 one back, and 20 is too short to count. This goes past touch(), so nothing
          // bounces and the panel stays enabled.
          p->set_puzzle_image(dx < 0 ? "arrow_right" : "arrow_left");
        }
      }
      return true;
    });
    (*items)["picture_box"] = pbox;
    // The neighbours peek in from the sides. Our thumbnail mask rounds each picture on its
    // own, so the strip is cut at the box's inner line here.
    // Mended: 70-wide neighbours 82 out would otherwise hang across the frame and under the arrows.
    auto thumbs = display::new_container(puzzles.get(), 180, 88);
    thumbs->name = "thumbnails";
    thumbs->y = -55;
    (*items)["thumbnails"] = thumbs;
    make_button(std::string(kInterfaceFolder) + "ui_r_next.png", std::string(kInterfaceFolder) + "ui_r_next_touch.png",
                35, -112, -55, "arrow_left", true);
    make_button(std::string(kInterfaceFolder) + "ui_r_next.png", std::string(kInterfaceFolder) + "ui_r_next_touch.png",
                35, 112, -55, "arrow_right", false);
  }

  auto dbox = minigame_parts::new_bg_box(layer.get(), "round_no_edge", 188, 68, "difficulty_box");
  dbox->fields["panel"] = true;
  dbox->y = box_y;
  auto dtitle = teal(minigame_parts::new_label(layer.get(), minigame_parts::text("mng_difficulty"), plain ? -82.f : 0.f,
                                               plain ? box_y - 21 : 12 + dy, 11, "difficulty_title"));
  if (plain) dtitle->anchorX = 0;
  const int texts = static_cast<int>(config.difficulty_texts.size()), count = config.difficulties;
  for (int i = 0; i < texts; ++i) {
    // Three texts come to -77, 0 and 77. A single one goes to the middle, which also avoids
    // dividing by zero.
    const float tx = texts > 1 ? -77 + 154.f * i / (texts - 1) : 0;
    auto label = teal(minigame_parts::new_label(layer.get(), minigame_parts::text(config.difficulty_texts[i]), tx,
                                                32 + dy, 11, "difficulty_text_" + std::to_string(i + 1)));
    // The end words grow inwards from the box's edges: centred on the
    // slider's ends, a longer word ("Schwer") runs past the box.
    if (texts > 1 && (i == 0 || i == texts - 1)) {
      label->anchorX = i == 0 ? 0.f : 1.f;
      const float edge = plain ? 82.f : 86.f;
      label->x = i == 0 ? -edge : edge;
    }
  }
  for (int i = 0; i < count; ++i) {
    // Plain: four areas side by side from one end of the box's text row to
    // the other, 35 wide with gaps, over the words and the stops.
    static constexpr float kPlainAreas[4] = {-64.5f, -25, 25, 64.5f};
    // The fixed places serve only the row of four without pictures; other counts are spread like
    // the texts, so that each area lies over its word.
    const float tx = plain && count == 4 ? kPlainAreas[i] : count > 1 ? -77 + 154.f * i / (count - 1) : 0;
    auto area = display::new_rect(layer.get(), tx, plain ? box_y + 3 : 35 + dy, config.area_width, 65);
    // The end words' areas are aligned like the words, from the box's edges.
    if (!plain && count == texts && count > 1 && (i == 0 || i == count - 1)) {
      area->anchorX = i == 0 ? 0.f : 1.f;
      area->x = i == 0 ? -86.f : 86.f;
    }
    area->name = "difficulty_area_" + std::to_string(i + 1);
    (*items)[area->name] = area;
    // Hidden nodes take no touches by default, so the hit test is switched on separately.
    area->isVisible = false;
    area->isHitTestable = true;
    area->fields["value"] = i + 1;
    const int value = i + 1;
    area->add_touch_listener([weak, value](const display::TouchEvent& e) {
      auto p = weak.lock();
      if (p && e.phase == "began" && p->enabled) {
        minigame_parts::button_sound();
        p->set_difficulty(value);
      }
      return true;
    });
  }
  const auto& sd = sprite_sheets_def::getSliderSheetData();
  auto sheet = display::new_image_sheet(std::string(kInterfaceFolder) + "slider_sheet_empty.png", sd.frames,
                                        sd.sheetContentWidth, sd.sheetContentHeight);
  for (int i = 0; i < count; ++i) {
    auto mark = display::new_image(layer.get(), std::string(kInterfaceFolder) + "ui_slider_marker.png", 7, 15);
    mark->name = "slider_marker_" + std::to_string(i + 1);
    mark->x = count > 1 ? -77 + 154.f * i / (count - 1) : 0;
    mark->y = plain ? box_y + 15 : 52 + dy;
  }
  // Made after the areas in the same layer, the slider lies over them and gets the touch first
  // where they overlap; slider_event may hand it on.
  slider = widget::new_slider(layer.get(), sheet, {}, 170);
  slider->name = "difficulty_slider";
  slider->y = plain ? box_y + 15 : 52 + dy;
  slider->on_event = [weak](const widget::SliderEvent& e) {
    if (auto p = weak.lock()) p->slider_event(e);
  };

  make_button(std::string(kUiFolder) + "ui_mg_button_home.png", std::string(kUiFolder) + "ui_mg_button_home_touch.png",
              45, -33, plain ? box_y + 34 + 28 : 100 + dy, "home_button", false);
  make_button(std::string(kUiFolder) + "ui_mg_button_play.png", std::string(kUiFolder) + "ui_mg_button_play_touch.png",
              45, 33, plain ? box_y + 34 + 28 : 100 + dy, "play_button", false);
  (void)box;
  // Must come after the container has been stored as an item, since draw_thumbnails looks it up by
  // name. Without a picture chooser the call returns at once.
  draw_thumbnails();
}

// Must follow create(): until it has run, `enabled` is false and buttons, swipes, areas and slider
// change nothing. set_difficulty here also draws the first grid picture, if the game has one.
void SetupPanel::update() {
  set_difficulty(difficulty());
  enabled = true;
}

void SetupPanel::slider_event(const widget::SliderEvent& e) {
  // The slider has already followed the finger, so its handle is put back to the stop of the
  // difficulty in force.
  if (!enabled) {
    slider->set_value(config.stop_of(difficulty()));
    return;
  }
  // Where the touch lies on the track; the handle's value counts from the
  // ends of its travel, a touch that begins counts from the track's ends.
  const float travel = slider->travel();
  // The travel is half the handle's whole way, so value 0 gives -travel, 50 gives 0 and 100 gives
  // +travel.
  const float local_x = static_cast<float>(-travel + e.value / 100 * 2 * travel);
  const auto handle_x = [&](int d) { return static_cast<float>(-travel + config.stop_of(d) / 100 * 2 * travel); };
  if (config.slider_sounds) {
    // A touch that starts more than 7.5 from the current handle counts as one on the track. The
    // flag is set before set_difficulty moves the handle, and it lasts until that touch ends.
    if (e.phase == "began") track_pick_ = std::fabs(local_x - handle_x(difficulty())) > 7.5f;
    if (track_pick_ && e.phase != "began") {
      // Handed on at its start: the handle stays at the chosen stop.
      slider->set_value(config.stop_of(difficulty()));
      if (e.phase == "ended" || e.phase == "cancelled") track_pick_ = false;
      return;
    }
  }
  // The place is turned into a share of the track's full width. With a travel of 80 and a track of
  // 170, value 24 is place -41.6 and becomes about 25.5, which the three bands read as the second
  // difficulty instead of the first.
  if (e.phase == "began")
    set_difficulty(config.difficulty_at(100 * (local_x + slider->track_width() / 2) / slider->track_width()));
  // Mended: a touch the system cancels lets go of the handle too, so it snaps to a stop instead of resting between.
  else if (e.phase == "ended" || e.phase == "cancelled")
    set_difficulty(config.difficulty_at(e.value));
  if (!config.slider_sounds) return;
  if (e.phase == "ended") {
    minigame_parts::button_sound();
  } else if (e.phase == "began" && track_pick_) {
    // The touch goes on to the difficulty area under the track, if any.
    const float x = slider->x + local_x;
    for (int i = 1; i <= config.difficulties; ++i) {
      auto it = items->find("difficulty_area_" + std::to_string(i));
      if (it == items->end()) continue;
      const auto& a = it->second;
      // An area 35 wide at -25 covers -42.5 to -7.5. A touch in a gap between areas matches none,
      // and the difficulty chosen from the track just above stays.
      if (std::fabs(x - a->x) <= config.area_width / 2) {
        minigame_parts::button_sound();
        set_difficulty(i);
        break;
      }
    }
  }
}

void SetupPanel::set_difficulty(int d) {
  // Settings files and callers may bring any number, so the range is enforced here before the
  // value is stored.
  if (d < 1 || d > config.difficulties) d = config.fallback_difficulty;
  settings[config.difficulty_key] = d;
  // The slider is null until create() has run; the setting is still taken before that.
  if (slider) slider->set_value(config.stop_of(d));
  if (!config.grid_file || !items) return;
  auto it = items->find("grid_picture");
  // The grid picture remembers its difficulty, so repeated calls with the same one, as from a
  // slider let go at its old stop, neither redraw it nor play the sound.
  const bool other = it == items->end() || it->second->fields.value("difficulty", 0) != d;
  if (!other) return;
  if (it != items->end()) it->second->remove_self();
  if (!items->count("thumbnails")) return;
  // As a child of the thumbnails' container at its centre, the grid covers the current picture at
  // x 0 and is cut like the rest.
  auto grid = display::new_image(items->at("thumbnails").get(), config.grid_file(d), 70, 70);
  grid->name = "grid_picture";
  grid->fields["difficulty"] = d;
  (*items)["grid_picture"] = grid;
  if (it != items->end()) minigame_parts::button_sound();
}

void SetupPanel::draw_thumbnails() {
  if (config.picture_key.empty() || !items || !items->count("thumbnails")) return;
  auto thumbs = items->at("thumbnails");
  // This pointer keeps the grid picture alive while the container is emptied; it is put back at
  // the end.
  NodePtr grid;
  if (auto it = items->find("grid_picture"); it != items->end()) grid = it->second;
  thumbs->remove_children();
  const int n = config.pictures, cur = picture();
  // Pictures count from 1 and wrap. With nine of them, picture 1 has 9 before it and 2 after it;
  // picture 9 has 8 and 1.
  const int shown[3] = {(cur + n - 2) % n + 1, cur, cur % n + 1};
  // A neighbour 70 wide at 82 reaches from 47 to 117, and the container, 180 wide, cuts it at 90,
  // so 43 of it show.
  const float xs[3] = {-82, 0, 82};
  for (int i = 0; i < 3; ++i) {
    auto holder = display::new_group(thumbs.get());
    holder->x = xs[i];
    holder->name = i == 1 ? "thumbnail_current" : i == 0 ? "thumbnail_previous" : "thumbnail_next";
    holder->fields["picture"] = shown[i];
    if (i != 1) holder->alpha = 0.5f;
    auto pic = display::new_image(holder.get(), config.picture_file ? config.picture_file(shown[i]) : "", 70, 70);
    pic->name = holder->name + "_image";
    if (!config.mask_file.empty()) holder->set_mask(display::load_texture(config.mask_file, display::BaseDir::Resource, 70, 70));
  }
  // Inserted last, the grid lies over the new pictures again.
  if (grid) thumbs->insert(grid);
}

// Steps one picture with wrapping, redraws the three thumbnails, then tells the game. A direction
// that is neither arrow keeps the picture but still redraws and tells.
void SetupPanel::set_puzzle_image(const std::string& direction) {
  if (config.picture_key.empty()) return;
  const int n = config.pictures;
  int p = picture();
  if (direction == "arrow_right") p = p % n + 1;
  else if (direction == "arrow_left") p = (p + n - 2) % n + 1;
  settings[config.picture_key] = p;
  draw_thumbnails();
  if (config.on_picture) config.on_picture(p);
}

void SetupPanel::touch(const std::string& type, const NodePtr& button) {
  if (!enabled) return;
  // Closes the panel to further input before the bounce starts, so a second tap cannot run another
  // action. The arrows open it again when done; home and play leave it closed.
  enabled = false;
  minigame_parts::button_sound();
  std::weak_ptr<SetupPanel> weak = std::static_pointer_cast<SetupPanel>(shared_from_this());
  auto done = [weak, type] {
    auto p = weak.lock();
    if (!p) return;
    if (type == "home_button") {
      if (p->config.on_home) p->config.on_home();
    } else if (type == "play_button") {
      if (p->config.on_play) p->config.on_play();
    } else {
      p->set_puzzle_image(type);
      p->enabled = true;
    }
  };
  // The sign of xScale goes into the bounce, so that the mirrored left arrow does not turn round.
  // Without a button there is nothing to wait for and the action runs at once.
  if (button) minigame_parts::bounce(button, {80, 70, 60}, {0.9, 1.1, 1}, button->xScale < 0 ? -1 : 1, done);
  else done();
}

SetupPanelPtr new_setup_panel(Config config) {
  // The shared_ptr is made first because create() and touch() call shared_from_this. The settings
  // are loaded before the caller gets the panel.
  auto p = std::make_shared<SetupPanel>(std::move(config));
  p->load_settings();
  return p;
}

}  // namespace setup_panel
