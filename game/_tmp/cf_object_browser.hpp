#pragma once
// The game-state browser: a blue slide-out panel that shows the game-state
// record as a tree of text rows, value first and then its key; a tap on a
// table's row opens or closes its entries one level deeper (at most 100 a
// level). It only reads. A row opened again shows its table as it is then;
// a record replaced later leaves the tree on the one it was built over.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/_tmp/cf_slide_panel.hpp"

namespace cf_object_browser {

using Json = nlohmann::json;
namespace display = platform::display;

inline constexpr const char* kSliderSheet = "slider_sheet.png";
inline constexpr int kMaxEntries = 100;

// What a row shows: a copy of a value of the record, or one of the program's
// own tables and functions.
struct Item;
using ItemPtr = std::shared_ptr<const Item>;
struct Item {
  std::string kind;  // "table", "function", "string", "number", "boolean", "nil"
  std::string text;  // its text form
  // A table's entries in order: key text and value.
  std::function<std::vector<std::pair<std::string, ItemPtr>>()> entries;
};
ItemPtr from_json(const Json& value);
// The record as it is at each expand, until it is replaced (then as it was
// last read); `record` must outlive the rows.
ItemPtr from_record(const Json& record);

class Row;
using RowPtr = std::shared_ptr<Row>;
class Row : public display::Node {
 public:
  ItemPtr item;
  std::shared_ptr<display::Text> title;
  bool expanded = false;
  std::vector<RowPtr> rows;  // "row_1", "row_2", ... in order
  Row* parent_row = nullptr;
  // Builds the entries' rows (the 100th marked "  ... continues ..."), or destroys them.
  void expand();
  void collapse();
  void toggle() { expanded ? collapse() : expand(); }
  // Lays the open children out under the title, then the parents up to the root.
  void reposition();
  // The title's height and every open child's below it.
  float full_height() const;

 private:
  bool focus_ = false;
  bool touch(const display::TouchEvent& e);
  friend RowPtr new_row(ItemPtr, display::Node*, float, float, const std::optional<std::string>&);
};
RowPtr new_row(ItemPtr value, display::Node* group, float x, float y, const std::optional<std::string>& title = {});

struct State {
  cf_slide_panel::PanelPtr panel;
  RowPtr main_row;
};
State& state();

// Writes the missing asset, sets the white default background and builds
// the browser once (closed) over a copy of the record as it is now.
void init();
// Sets the scroll height to the tree's.
void reposition();

// The slider picture: 128 x 128 RGBA with a knob, two middle pieces and two end caps.
std::vector<std::uint8_t> slider_sheet_pixels();
// Writes "slider_sheet.png" to the documents folder unless it is there; true when written.
bool write_assets();

void reset();

}  // namespace cf_object_browser
