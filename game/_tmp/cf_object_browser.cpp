/*
 * Shows the game-state record as a tree of text rows inside a slide panel. init() builds the panel
 * and one root row over lib_stats' record; a touch on a table's title toggles its row, and
 * expanding asks the row's item for entries and makes child rows from them. Rows nest as display
 * nodes, so a change of size runs up through the parents and ends in the panel's scroll height.
 * Items read the live record through a shared Tie until that record is replaced. Panel and root
 * row live in one static State.
 */
#include "game/_tmp/cf_object_browser.hpp"

#include <cmath>

#include "game/core/record.hpp"
#include "game/core/utils.hpp"
#include "game/state/lib_stats.hpp"
#include "platform/display/stage.hpp"
#include "platform/display/texture.hpp"
#include "platform/fs/fs.hpp"
#include "platform/input/touch.hpp"
#include "platform/log/log.hpp"

namespace cf_object_browser {
namespace {

namespace sp = cf_slide_panel;

// The browser's lines are printed whatever the setting `debug` is.
void debug(const std::string& m) { platform::log::notice("CF_COB", m); }

const sp::Palette& blue() {
  static const sp::Palette p{sp::rgb(0, 0, 128, 192), sp::rgb(0, 0, 200), sp::rgb(0, 0, 128),
                             sp::rgb(0, 0, 192, 128)};
  return p;
}
const display::Color kText = sp::rgb(255, 255, 0), kTextTable = sp::rgb(255, 255, 0),
                     kTextFunc = sp::rgb(255, 0, 255);

std::string value_text(const Json& v) {
  if (v.is_null()) return "nil";
  if (v.is_structured()) return "table";
  return record::to_text(v);
}

std::string kind_of(const Json& v) {
  if (v.is_null()) return "nil";
  if (v.is_structured()) return "table";
  if (v.is_string()) return "string";
  if (v.is_boolean()) return "boolean";
  return "number";
}

}  // namespace

// Takes a deep copy, so the item keeps the value as it was at this call. Child items are made when
// `entries` is called, not here, so an unopened branch builds none. Array keys count from 1.
ItemPtr from_json(const Json& value) {
  auto item = std::make_shared<Item>();
  item->kind = kind_of(value);
  item->text = value_text(value);
  if (value.is_structured()) {
    auto copy = std::make_shared<const Json>(value);
    item->entries = [copy] {
      std::vector<std::pair<std::string, ItemPtr>> out;
      if (copy->is_array()) {
        for (std::size_t i = 0; i < copy->size(); ++i) out.emplace_back(std::to_string(i + 1), from_json((*copy)[i]));
      } else {
        for (auto it = copy->begin(); it != copy->end(); ++it) out.emplace_back(it.key(), from_json(it.value()));
      }
      return out;
    };
  }
  return item;
}

namespace {

// The record the browser was built over. An assignment to lib_stats' record
// (a restart, an import) gives it a new table; an edit keeps the old one.
struct Tie {
  const Json* record = nullptr;
  const void* table = nullptr;
  bool replaced = false;
};

// The address of the container inside the value serves as its identity. Adding or editing keys
// leaves it in place, while assigning a whole new value brings another container. A value that is
// neither object nor array gives null.
const void* table_of(const Json& v) {
  if (v.is_object()) return &v.get_ref<const Json::object_t&>();
  if (v.is_array()) return &v.get_ref<const Json::array_t&>();
  return nullptr;
}

// A value of the record read anew at each expand while the record is the
// one the browser was built over; once it has been replaced, what was read
// last stays.
ItemPtr live_item(const std::shared_ptr<Tie>& tie, const Json::json_pointer& at, const Json& value) {
  auto item = std::make_shared<Item>();
  item->kind = kind_of(value);
  item->text = value_text(value);
  if (value.is_structured()) {
    auto last = std::make_shared<Json>(value);
    item->entries = [tie, at, last] {
      // Once set, `replaced` stays set for the whole tree, as its items share one Tie. Comparing
      // addresses alone would not do: a later table could be allocated at the old address and pass
      // for the first.
      if (!tie->replaced && table_of(*tie->record) != tie->table) tie->replaced = true;
      if (!tie->replaced && tie->record->contains(at)) {
        const Json& now = tie->record->at(at);
        if (now.is_structured()) *last = now;
      }
      std::vector<std::pair<std::string, ItemPtr>> out;
      if (last->is_array()) {
        // The pointer takes the index from 0 while the row's key counts from 1: the third element
        // is at / 2 with the key "3".
        for (std::size_t i = 0; i < last->size(); ++i)
          out.emplace_back(std::to_string(i + 1), live_item(tie, at / i, (*last)[i]));
      } else {
        for (auto it = last->begin(); it != last->end(); ++it)
          out.emplace_back(it.key(), live_item(tie, at / it.key(), it.value()));
      }
      return out;
    };
  }
  return item;
}

}  // namespace

ItemPtr from_record(const Json& record) {
  auto tie = std::make_shared<Tie>();
  tie->record = &record;
  tie->table = table_of(record);
  return live_item(tie, Json::json_pointer(), record);
}

// --- rows ---------------------------------------------------------------------------------------

RowPtr new_row(ItemPtr value, display::Node* group, float x, float y, const std::optional<std::string>& title) {
  auto row = std::make_shared<Row>();
  row->item = value ? std::move(value) : from_json(nullptr);
  row->x = x;
  row->y = y;
  const bool table = row->item->kind == "table";
  row->title = display::new_text(row.get(), title.value_or(row->item->text), 0, 0,
                                 table ? "DejaVuSans-Bold" : "DejaVuSans", 10);
  row->title->name = "title";
  row->title->anchorX = 0;
  row->title->anchorY = 0;
  row->title->tint = table ? kTextTable : row->item->kind == "function" ? kTextFunc : kText;
  if (table) {
    row->title->isHitTestable = true;
    // The listener holds a plain pointer; a shared one would form a cycle of row, title and
    // listener, and the row would not be freed.
    Row* raw = row.get();
    row->title->add_touch_listener([raw](const display::TouchEvent& e) { return raw->touch(e); });
  }
  display::adopt(group, row);
  return row;
}

bool Row::touch(const display::TouchEvent& e) {
  if (e.phase == "began") {
    platform::input::set_focus(title, e.id);
    focus_ = true;
  } else if (e.phase == "moved" && focus_) {
    // A drag up or down scrolls the list instead.
    auto& s = state();
    // When the scroll takes the drag over, the focus flag falls, so the later "ended" does not
    // toggle the row.
    if (s.panel && s.panel->scroll && s.panel->scroll->hand_over(e)) focus_ = false;
  } else if ((e.phase == "ended" || e.phase == "cancelled") && focus_) {
    platform::input::set_focus(nullptr, e.id);
    focus_ = false;
    // Mended: a touch the system cancels only lets go; only a finger lifted on the control presses it.
    if (e.phase == "ended") toggle();
  }
  return true;
}

void Row::expand() {
  debug("expand");
  if (expanded) collapse();
  expanded = true;
  if (item->entries) {
    int n = 0;
    for (auto& [key, value] : item->entries()) {
      ++n;
      std::string text = value->text + " : " + key;
      if (n == kMaxEntries) text += "  ... continues ...";
      // Positions are relative to this row, so the 20 adds up with depth: a grandchild stands 40
      // to the right of it. The y is provisional until reposition() stacks the children.
      auto child = new_row(value, this, 20, title->y, text);
      child->name = "row_" + std::to_string(n);
      child->parent_row = this;
      rows.push_back(child);
      if (n == kMaxEntries) break;
    }
  }
  reposition();
  cf_object_browser::reposition();
}

void Row::collapse() {
  debug("collapse");
  for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
    if ((*it)->expanded) (*it)->collapse();
    (*it)->remove_self();
  }
  rows.clear();
  expanded = false;
  reposition();
  cf_object_browser::reposition();
}

float Row::full_height() const {
  // With titles 12 high, a row with two children, the first of them open over three plain rows,
  // measures 12 + (12 + 36) + 12 = 72.
  float h = title->height();
  for (const auto& r : rows) h += r->full_height();
  return h;
}

void Row::reposition() {
  debug("reposition");
  // In that same tree, with the title at 0, the first child goes to 12 and the second to 12 + 48 =
  // 60. Parents are laid out again afterwards because the rows below this one must move when its
  // height changes.
  float top = title->y + title->height();
  for (const auto& r : rows) {
    r->y = top;
    top += r->full_height();
  }
  if (parent_row) parent_row->reposition();
}

// --- the browser ------------------------------------------------------------------------------

State& state() {
  static State s;
  return s;
}

void reposition() {
  State& s = state();
  if (s.panel && s.main_row) s.panel->scroll->set_scroll_height(s.main_row->full_height());
}

// A platform stand-in: the sheet's original picture is not here, so its five frames are drawn in its place.
std::vector<std::uint8_t> slider_sheet_pixels() {
  constexpr int W = 128;
  std::vector<std::uint8_t> px(W * W * 4, 0);
  auto put = [&](int x, int y, std::uint8_t v, std::uint8_t a = 255) {
    std::uint8_t* p = &px[(y * W + x) * 4];
    p[0] = p[1] = p[2] = v;
    p[3] = a;
  };
  // A round knob in 6, 6, 40, 40: white with a grey rim.
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 40; ++x) {
      // Measured from pixel centres to the middle at 20, 20. In the row y = 20, x = 0 lies about
      // 19.5 away and stays transparent, x = 2 about 17.5 and turns grey, x = 4 about 15.5 and
      // turns white.
      const double d = std::hypot(x + 0.5 - 20, y + 0.5 - 20);
      if (d <= 19) put(6 + x, 6 + y, d > 16 ? 128 : 255);
    }
  // Pieces 16 by 40: a filled (grey) and an empty (white) middle, two end caps.
  auto piece = [&](int x0, int y0, std::uint8_t v, int round) {
    for (int y = 0; y < 40; ++y)
      for (int x = 0; x < 16; ++x) {
        if (y < 12 || y >= 28) continue;  // a bar 16 high across the middle
        // `round` below 0 rounds the left end, above 0 the right end, and 0 neither. With a radius
        // of 8 a cap fills half its piece: columns 8 to 15 on the left, 0 to 7 on the right.
        if (round < 0 && std::hypot(x + 0.5 - 16, y + 0.5 - 20) > 8) continue;
        if (round > 0 && std::hypot(x + 0.5, y + 0.5 - 20) > 8) continue;
        put(x0 + x, y0 + y, v);
      }
  };
  piece(8, 49, 160, 0);
  piece(31, 49, 255, 0);
  piece(52, 6, 160, -1);
  piece(79, 6, 255, 1);
  return px;
}

bool write_assets() {
  if (utils::fileExists(kSliderSheet)) return false;
  debug(std::string("create asset: ") + kSliderSheet);
  const auto path = platform::fs::path_for(kSliderSheet, platform::fs::Folder::Documents);
  return path && platform::display::save_png(path->string(), 128, 128, slider_sheet_pixels());
}

void init() {
  debug("init()");
  display::stage().set_background({1, 1, 1, 1});
  write_assets();
  State& s = state();
  if (s.panel) return;
  sp::Options o;
  o.name = "cf_object_browser";
  o.colors = blue();
  o.handle_y = 60;
  o.handle_rises = true;
  o.points_per_ms = 0.75;
  o.logo_x = -10;
  o.top_padding = 10;
  o.bottom_padding = 40;
  o.scroll_less = 20;
  s.panel = std::make_shared<sp::Panel>(o);
  // This must refer to the store's own record: from_record() keeps its address, so a local copy
  // would dangle after init() returns.
  const Json& data = lib_stats::store().data;
  s.main_row = new_row(from_record(data), s.panel->scroll->content.get(), 20, 0);
  s.main_row->name = "cf_object_browser_root";
  reposition();
  s.panel->show(false, true);
  s.panel->raise();
}

void reset() { state() = State{}; }

}  // namespace cf_object_browser
