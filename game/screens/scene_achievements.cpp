/*
 * Shows the achievements in an overlay: a framed panel with a completed count over a two-column
 * scrolling list. When the panel is built, rows() joins the settings table with the saved steps,
 * and each resulting row becomes a box with texts, a progress bar and a reward. The scene owns the
 * panel and calls its create() only after a shared pointer holds it, because the tap handlers are
 * built on weak pointers to it. Opening and closing are announced on the event bus, the closing
 * from the panel's on_destroy. Closing runs through the HUD when there is one, otherwise the
 * overlay is hidden directly.
 */
#include "game/screens/scene_achievements.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "game/core/globals.hpp"
#include "game/core/settings.hpp"
#include "game/core/startup_globals.hpp"
#include "game/display/host.hpp"
#include "game/display/lib_object.hpp"
#include "game/display/scroll_view.hpp"
#include "game/display/utils_screen.hpp"
#include "game/ui/dialog_frame.hpp"
#include "game/ui/generic_widgets.hpp"
#include "game/ui/interface_style.hpp"
#include "game/home/interface/interface_module.hpp"
#include "game/home/interface/main_interface.hpp"
#include "game/ui/toggle_button.hpp"
#include "game/screens/screen_frame.hpp"
#include "game/state/lib_stats.hpp"
#include "platform/bmfont/bitmap_text.hpp"
#include "platform/display/shapes.hpp"
#include "platform/display/texture.hpp"
#include "platform/input/event_bus.hpp"
#include "platform/log/log.hpp"
#include "platform/scene/scene.hpp"

namespace scene_achievements {
namespace {

namespace pd = platform::display;
namespace hli = home_lib_interface;
namespace scene = platform::scene;
using pd::NodePtr;

constexpr const char* kName = "scene_achievements";
constexpr const char* kFolder = "images/achievements/";
// Lines of the list repeat every kRowH + kRowGap = 78; the row positions and the scroll height
// both use that sum, so they follow a change here together.
constexpr float kRowH = 72, kRowGap = 6, kColGap = 8, kBarW = 120, kBarH = 14;

void debug(const std::string& m) {
  if (settings::flag("debug")) platform::log::debug("SCENE_ACHIEVEMENTS", m);
}

// The language entry of an achievement ({title, text}), or null.
const Json* language_entry(const Json& entry) {
  const Json& lang = globals().curr_lang;
  if (!lang.is_object() || !entry.is_object()) return nullptr;
  auto arr = entry.find("name_array");
  auto idx = entry.find("name_index");
  // An achievement finds its words in two steps: name_array names a list in the language table,
  // name_index the place in that list. Without both there is nothing to look up.
  if (arr == entry.end() || !arr->is_string() || idx == entry.end() || !idx->is_number_integer()) return nullptr;
  auto list = lang.find(arr->get<std::string>());
  const int i = idx->get<int>();
  // name_index counts from 1: in a list of 12 the values 1 to 12 pass, and 12 reads element 11.
  if (list == lang.end() || !list->is_array() || i < 1 || i > static_cast<int>(list->size())) return nullptr;
  const Json& e = (*list)[i - 1];
  // Points into the current language table, so use it at once and don't keep it across a language
  // change.
  return e.is_object() ? &e : nullptr;
}

// A missing entry, a missing key and a value that is no string all give an empty text, so a row
// without translation is still built.
std::string field_text(const Json* e, const char* key) {
  if (!e) return "";
  auto it = e->find(key);
  return it != e->end() && it->is_string() ? it->get<std::string>() : "";
}

// Whole numbers lose their decimals and others get one: 3.0 becomes "3" and 2.5 stays "2.5".
std::string number_text(double v) {
  if (std::isfinite(v) && v == std::trunc(v)) return std::to_string(static_cast<long long>(v));
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.1f", v);
  return buf;
}

class Panel : public lib_object::DisplayObject {
 public:
  NodePtr dim, box, close_button;
  std::shared_ptr<scroll_view::ScrollView> list;
  // Set by the first close() and not reset; each opening builds a new panel.
  bool closing = false;

  void create();
  void load_achievements(float list_w);
  NodePtr new_achievement_box(const Row& row, float w);
  NodePtr new_progress_bar(double steps, double max_steps);
  void show();
  void start(bool shown);
  void close(bool with_button);
};

void Panel::create() {
  const hli::ScreenMetrics s = hli::screen();
  auto back = add_layer("back"), front = add_layer("front"), scroll = add_layer("scroll");
  dim = pd::new_image(back.get(), std::string(hli::kMinigameUiFolder) + "ui_mg_bg.png", s.W, s.H);
  dim->name = "achievements_dim";
  dim->x = s.CX;
  dim->y = s.CY;
  dim->alpha = 0.5f;
  // The handlers live in children of this panel, so a shared pointer in them would form a cycle
  // and keep the panel alive.
  std::weak_ptr<Panel> w = std::static_pointer_cast<Panel>(shared_from_this());
  // A tap on the dimmed area closes without the button's part in the animation, hence false.
  screen_frame::close_on_tap(dim, [w] {
    if (auto p = w.lock()) p->close(false);
  });

  // The frame leaves 20 at each side and stops growing at 440: a screen 400 wide gives 360, one
  // 600 wide gives 440. In height it leaves 12 above and below.
  const float bw = std::min(s.W - 40, 440.f), bh = s.H - 24;
  front->x = s.CX;
  front->y = s.CY;
  box = screen_frame::new_frame(front.get(), "achievements_box", bw, bh);
  // The front layer stands at the screen's centre, so positions in it count from the frame's
  // middle and the upper edge is negative.
  const float top = -bh / 2;

  close_button = hli::new_toggle_button({.unactive_name = std::string(hli::kFolder) + "ui_mg_cancel.png",
                                         .active_name = std::string(hli::kFolder) + "ui_mg_cancel_touch.png",
                                         .width = 32, .height = 32},
                                        [w](const pd::TouchEvent& e, hli::ToggleButton&) {
                                          if (e.phase != "ended") return;
                                          if (auto p = w.lock()) p->close(true);
                                        });
  close_button->name = "achievements_close";
  // The centre lies 6 inside the corner and the button is 32 wide, so it sticks out of the frame
  // by 10.
  close_button->x = bw / 2 - 6;
  close_button->y = top + 6;
  front->insert(close_button);

  const Json& lang = globals().curr_lang;
  // Checks each level before reading, because the language table may lack the key or hold another
  // type there; the built-in English word then serves.
  auto text_of = [&](const char* key, const char* otherwise) {
    if (lang.is_object() && lang.contains(key) && lang[key].is_object() && lang[key].contains("text") &&
        lang[key]["text"].is_string())
      return lang[key]["text"].get<std::string>();
    return std::string(otherwise);
  };
  screen_frame::add_title(front.get(), "achievements", text_of("achievements_title", "ACHIEVEMENTS"), top + 20, bw - 40,
                          top + 36);
  const auto& c = hli::colours().title;
  auto medal = pd::new_image(front.get(), std::string(kFolder) + "ai_medal.png", 22, 26);
  medal->name = "achievements_medal";
  medal->x = -bw / 2 + 32;
  medal->y = top + 56;
  // Starts empty; load_achievements() finds it again through items and fills it once the rows are
  // counted.
  auto count = platform::bmfont::new_bitmap_text(front.get(), "", -bw / 2 + 50, top + 56, display_host::font_name(),
                                                 hli::text_sizes().body);
  count->name = "achievements_count";
  count->anchorX = 0;
  count->tint = {c[0], c[1], c[2], 1};
  (*items)["achievements_count"] = count;
  fields["completed_word"] = text_of("achievements_completed", "COMPLETED");

  // The list under the medal, faded out at its edges by the list mask.
  const float list_w = bw - 30, list_top = top + 74, list_h = bh / 2 - 12 - list_top;
  auto holder = pd::new_group(scroll.get());
  holder->name = "achievements_list_holder";
  // Unlike the front layer, the scroll layer is not moved to the centre, so the holder adds the
  // centre itself.
  holder->x = s.CX;
  holder->y = s.CY + list_top + list_h / 2;
  const std::string mask = std::string(hli::kNextLevelFolder) + "ui_levels_list_mask";
  // Without the mask file the list still works, just with hard edges.
  if (pd::texture_file_exists(mask + ".png")) {
    utils::ThumbMaskOptions mo;
    // Scale 1 corresponds to a list of 230 by 205; a list 410 wide stretches the mask to about
    // 1.78.
    mo.scale_x = list_w / 230;
    mo.scale_y = list_h / 205;
    utils::set_thumb_mask(holder, mask, mo);
  }
  scroll_view::Options so;
  // The view is placed by its upper left corner inside a holder that stands at the list's centre.
  so.x = -list_w / 2;
  so.y = -list_h / 2;
  so.width = list_w;
  so.height = list_h;
  list = scroll_view::new_scroll_view(holder.get(), so);
  list->name = "achievements_list";
  (*items)["achievements_list"] = list;
  // The rows go in before the event and the pop-in, so the panel appears already filled.
  load_achievements(list_w);
  start(true);
  show();
}

void Panel::load_achievements(float list_w) {
  const std::vector<Row> all = rows();
  int completed = 0;
  // Two columns share the width less one gap. For a list 410 wide each is 201, with centres at
  // 100.5 and 309.5.
  const float col_w = (list_w - kColGap) / 2;
  for (std::size_t k = 0; k < all.size(); ++k) {
    if (all[k].completed()) ++completed;
    auto row = new_achievement_box(all[k], col_w);
    // Odd places go left, even right; the two columns centred in the list.
    row->x = (k % 2 == 0 ? -1 : 1) * (col_w + kColGap) / 2 + list_w / 2;
    // Integer division puts two rows on each line: k 0 and 1 get y = 40, k 2 and 3 get 118.
    row->y = static_cast<float>(k / 2) * (kRowH + kRowGap) + kRowH / 2 + 4;
    list->content->insert(row);
  }
  // Rounded up so that an odd last row gets its line: 5 rows make 3 lines and a height of 3 * 78 +
  // 8 = 242.
  const std::size_t lines = (all.size() + 1) / 2;
  list->set_scroll_height(lines * (kRowH + kRowGap) + 8);
  // Relies on create() having stored a bitmap text under this name before calling here; the cast
  // itself checks nothing.
  auto count = std::static_pointer_cast<platform::bmfont::BitmapText>((*items)["achievements_count"]);
  count->set_text(std::to_string(completed) + "/" + std::to_string(all.size()) + " " +
                  fields.value("completed_word", "COMPLETED"));
}

// Lays out one box around its own centre, from -w/2 to w/2; the caller sets where it stands in the
// list.
NodePtr Panel::new_achievement_box(const Row& row, float w) {
  auto g = std::make_shared<lib_object::DisplayObject>();
  g->name = "achievement_" + row.id;
  auto bg = hli::new_ui_bg_box({.def_id = "round_no_edge", .width = w, .height = kRowH});
  bg->name = "achievement_bg";
  g->insert(bg);
  const Json* lang = language_entry(row.entry);
  if (!lang) debug("no language entry for " + row.id);
  const auto& c = hli::colours();
  auto title = platform::bmfont::new_bitmap_text(g.get(), title_text(field_text(lang, "title")), -w / 2 + 10,
                                                 -kRowH / 2 + 12, display_host::font_name(), hli::text_sizes().box_title);
  title->name = "achievement_title";
  title->anchorX = 0;
  title->tint = {c.title[0], c.title[1], c.title[2], 1};
  // The text starts 10 from the left edge, so a width of w - 20 leaves the same 10 on the right.
  hli::fit_width(*title, w - 20);
  const float desc_size = hli::text_sizes().smallest;
  auto desc = platform::bmfont::new_bitmap_text(g.get(), description_text(field_text(lang, "text")), -w / 2 + 10,
                                                -kRowH / 2 + 22, display_host::font_name(), desc_size);
  desc->name = "achievement_text";
  desc->anchorX = 0;
  desc->anchorY = 0;
  hli::fit_width(*desc, w - 20);
  desc->tint = {c.amount[0], c.amount[1], c.amount[2], 1};
  auto bar = new_progress_bar(row.curr_steps, row.max_steps);
  // The bar's left edge lines up with the texts, and the diamond and the amount follow from it. In
  // a box 201 wide the bar is centred at -30.5, the diamond at 43.5, and the amount starts at
  // 55.5.
  bar->x = -w / 2 + 10 + kBarW / 2;
  bar->y = kRowH / 2 - 14;
  g->insert(bar);
  auto diamond = pd::new_image(g.get(), std::string(hli::kFolder) + "ui_mg_big_diamonds.png", 16, 16);
  diamond->name = "achievement_diamond";
  diamond->x = bar->x + kBarW / 2 + 14;
  diamond->y = bar->y;
  // A missing reward, or one that is no number, shows as 0.
  double reward = 0;
  if (auto it = row.entry.find("reward"); it != row.entry.end() && it->is_number()) reward = it->get<double>();
  auto amount = platform::bmfont::new_bitmap_text(g.get(), number_text(reward), diamond->x + 12, bar->y,
                                                  display_host::font_name(), hli::text_sizes().small);
  amount->name = "achievement_reward";
  amount->anchorX = 0;
  amount->tint = {c.amount[0], c.amount[1], c.amount[2], 1};
  return g;
}

// The bar of one row: its fill and its "steps / max" text follow set().
class ProgressBar : public pd::Node {
 public:
  std::shared_ptr<pd::Image> fill;
  std::shared_ptr<platform::bmfont::BitmapText> text;
  // Needs both fill and text in place. 3 of 10 steps fill 0.3 of the 116 inside the bar, so 34.8.
  void set(double steps, double max_steps) {
    const Bar b = bar(steps, max_steps);
    const float fill_w = static_cast<float>((kBarW - 4) * b.fill);
    // Keeps the image from getting a width of zero; an empty bar is hidden by the next line
    // instead.
    fill->set_width(std::max(fill_w, 0.01f));
    fill->isVisible = fill_w > 0;
    text->set_text(b.text);
  }
};

// Pieces are drawn in the order they are made: background, fill, overlay, text. Moving the fill
// after the overlay pieces would cover them.
NodePtr Panel::new_progress_bar(double steps, double max_steps) {
  auto g = std::make_shared<ProgressBar>();
  g->name = "progress_bar";
  auto piece = [&](const char* file, float x, float w) {
    auto i = pd::new_image(g.get(), std::string(kFolder) + file, w, kBarH);
    i->x = x;
    return i;
  };
  // Each cap is 6 wide with its centre 3 inside the end, so the middle piece of 108 fits exactly
  // between them.
  piece("pb_left_bg.png", -kBarW / 2 + 3, 6);
  piece("pb_middle_bg.png", 0, kBarW - 12);
  piece("pb_right_bg.png", kBarW / 2 - 3, 6);
  g->fill = pd::new_image(g.get(), std::string(kFolder) + "pb_fill.png", kBarW - 4, kBarH - 4);
  g->fill->name = "progress_fill";
  // Anchored at its left edge, so a new width from set() grows the fill to the right.
  g->fill->anchorX = 0;
  g->fill->x = -kBarW / 2 + 2;
  piece("pb_left_over.png", -kBarW / 2 + 3, 6);
  piece("pb_middle_over.png", 0, kBarW - 12);
  piece("pb_right_over.png", kBarW / 2 - 3, 6);
  g->text = platform::bmfont::new_bitmap_text(g.get(), "", 0, 0, display_host::font_name(), 8);
  g->text->name = "progress_text";
  // Dark on the light bar and on its fill alike.
  const auto& c = hli::colours();
  g->text->tint = {c.amount[0], c.amount[1], c.amount[2], 1};
  g->set(steps, max_steps);
  return g;
}

void Panel::show() { screen_frame::pop_in(*this, dim, (*layers)["front"]); }

void Panel::start(bool shown) {
  platform::input::bus().dispatch("achievements_display_event", Json{{"phase", shown ? "show" : "hide"}});
}

void Panel::close(bool with_button) {
  // A second tap while the closing animation runs would otherwise run `finish` again.
  if (closing) return;
  closing = true;
  auto finish = [] {
    // The HUD is preferred when it exists. The name check on the other path keeps this from hiding
    // a different overlay that has taken its place.
    if (auto& hud = hli::module().main_interface) hud->show_achievements(false);
    else if (scene::overlay_name() == kName) scene::hide_overlay();
  };
  screen_frame::close(with_button, close_button, finish);
}

class AchievementsScene : public scene::Scene {
 public:
  std::shared_ptr<Panel> panel;
  void create(const Json&) override {
    // An old panel goes first, so its "hide" event precedes the "show" of the new one.
    if (panel) panel->destroy();
    panel = std::make_shared<Panel>();
    panel->name = "achievements";
    // Set before create() so that every end of the panel's life is announced, not just a tap on
    // close.
    panel->on_destroy = [](lib_object::DisplayObject& o) { static_cast<Panel&>(o).start(false); };
    view->insert(panel);
    panel->create();
  }
  void hide(const std::string& phase) override {
    if (phase == "did") scene::remove_scene(kName);
  }
  void destroy() override {
    if (panel) panel->destroy();
    panel.reset();
  }
};

}  // namespace

// Places each entry by name_index and appends the rest. JSON objects are walked in key order, so
// among equal indexes the lowest id keeps the place: ids a, b, c, d with indexes 3, 1, 3 and none
// come out as b, a, c, d.
std::vector<Row> rows() {
  const Json* table = settings::get("achievements");
  std::vector<Row> placed, extra;
  // Without a settings table the list is empty and the panel counts 0/0.
  if (!table || !table->is_object()) return placed;
  std::vector<bool> taken;
  for (auto& [id, entry] : table->items()) {
    if (!entry.is_object()) {
      debug("WARNING: achievement " + id + " is not a table");
      continue;
    }
    Row r{.id = id, .entry = entry};
    const Json v = lib_stats::get_game_data(id, true);
    // Progress that was not saved as a number counts as no steps.
    r.curr_steps = v.is_number() ? v.get<double>() : 0;
    auto max = entry.find("max_steps");
    // Mended: a max_steps of 0 or less counts as 1, so the bar's share never divides by nothing.
    r.max_steps = max != entry.end() && max->is_number() && max->get<double>() > 0 ? max->get<double>() : 1;
    auto idx = entry.find("name_index");
    // A missing or non-integer index becomes 0 and fails the range check below. The upper limit
    // there keeps a huge index from growing the arrays to its size.
    const int i = idx != entry.end() && idx->is_number_integer() ? idx->get<int>() : 0;
    // Mended: an entry without its own place, or on a taken one, is listed last instead of lost from the list and count.
    if (i < 1 || i > 1000) {
      debug("WARNING: achievement " + id + " has no name_index; listed last");
      extra.push_back(std::move(r));
      continue;
    }
    // Both arrays grow together; the loop that collects the rows reads them by the same index.
    if (static_cast<int>(taken.size()) < i) {
      taken.resize(i, false);
      placed.resize(i);
    }
    if (taken[i - 1]) {
      debug("WARNING: achievement " + id + " repeats name_index " + std::to_string(i) + "; listed last");
      extra.push_back(std::move(r));
      continue;
    }
    taken[i - 1] = true;
    placed[i - 1] = std::move(r);
  }
  std::vector<Row> out;
  // Unused places are skipped, so indexes 1 and 4 alone give two neighbouring rows.
  for (std::size_t k = 0; k < placed.size(); ++k)
    if (taken[k]) out.push_back(std::move(placed[k]));
  for (auto& r : extra) out.push_back(std::move(r));
  return out;
}

// A blank is only noted and gets written before the next visible character, which drops blanks at
// both ends: " Big \n cat " becomes "Big cat".
std::string title_text(const std::string& title) {
  std::string out;
  bool blank = false;
  for (char ch : title) {
    const bool space = ch == '\n' || ch == '\r' || ch == ' ' || ch == '\t';
    if (space) {
      blank = true;
      continue;
    }
    if (blank && !out.empty()) out += ' ';
    blank = false;
    out += ch;
  }
  return out;
}

// Just the first line break survives: "a\nb\nc" becomes "a\nb c".
std::string description_text(const std::string& text) {
  const auto nl = text.find('\n');
  if (nl == std::string::npos) return text;
  std::string rest = text.substr(nl + 1);
  std::replace(rest.begin(), rest.end(), '\n', ' ');
  return text.substr(0, nl + 1) + rest;
}

Bar bar(double steps, double max_steps) {
  // Written as a negation so that NaN is caught as well as 0 and negative values.
  if (!(max_steps > 0)) max_steps = 1;
  if (!std::isfinite(steps)) steps = 0;
  // Fill and text are clamped alike: 12 of 10 gives a full bar and "10 / 10", -2 of 10 an empty
  // one and "0 / 10".
  return {std::clamp(steps / max_steps, 0.0, 1.0),
          number_text(std::clamp(steps, 0.0, max_steps)) + " / " + number_text(max_steps)};
}

void register_scene() {
  scene::register_scene(kName, [] { return std::make_shared<AchievementsScene>(); });
}

}  // namespace scene_achievements
