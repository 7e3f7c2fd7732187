// The decorating scene: the tree between four columns of decorations, the
// lights switch with its three patterns, the mirror switch, the remove-all
// and home buttons. The tree is saved when the scene hides.
#include <cmath>

#include "game/activities/activities.hpp"
#include "game/ui/christmas_tree.hpp"
#include "game/activities/cooking_frame.hpp"
#include "game/audio/sounds.hpp"
#include "game/core/utils.hpp"
#include "game/display/host.hpp"
#include "game/display/scroll_view.hpp"
#include "game/display/toggle.hpp"
#include "game/display/ui_effects.hpp"
#include "game/home/interface/interface_module.hpp"
#include "game/kit/kit.hpp"
#include "game/state/lib_stats.hpp"
#include "platform/display/stage.hpp"
#include "platform/input/touch.hpp"
#include "platform/scene/scene.hpp"
#include "platform/widget/push_button.hpp"

namespace activities {

namespace pd = platform::display;
namespace ct = christmas_tree;

namespace {

const std::string kTreeDir = "images/christmas_tree/";
const std::string kTreeUi = kTreeDir + "ui/";

// Each row is one column of the screen, counted from the left, with its categories from top to
// bottom. add_scroll_menu takes row column - 1 and looks each name up with at(), so a name the
// decorations table lacks throws while the scene is being built.
const std::vector<std::vector<std::string>>& tree_menus_def() {
  static const std::vector<std::vector<std::string>> m = {{"tree", "pot"},
                                                          {"ball", "romb", "point", "star"},
                                                          {"light", "garland", "pearl"},
                                                          {"candy", "stick", "sock", "ribbon", "flake", "gift"}};
  return m;
}

// Depends on the category alone: on_drag plays it both for a piece pulled out of a menu and for
// one lifted off the tree.
std::string grab_sound(const std::string& category) {
  return category == "tree" || category == "pot" ? "button_sound" : "tree_grab";
}

// Played by drop when a piece lands in the drop area; a miss plays tree_fall instead. Categories
// without a line here, such as ball or candy, fall through to tree_bulb_on.
std::string release_sound(const std::string& category) {
  if (category == "tree") return "tree_pine_change";
  if (category == "pot") return "tree_pot_change";
  if (category == "garland") return "tree_strip_on";
  if (category == "gift") return "tree_present";
  return "tree_bulb_on";
}

using kit::play;

void debug(const std::string& m) { display_host::debug("CHRISTMAS_TREE", m); }

// Also sets the tree's centre and the places of the home and lights buttons, so changing it moves
// them along with the columns.
constexpr float kColumnWidth = 56;

// The editor object holds the layers, timers and transitions, and the tree stands in its front
// layer. A piece begins as a menu entry: on_menu_touch tells a scroll from a pull, new_drag_item
// makes a copy, on_drag moves it with the finger, and drop hands it to the tree or lets it fall. A
// piece lifted off the tree goes through the same on_drag and drop.
class TreeScene : public platform::scene::Scene {
 public:
  TreeScene() {
    functions["onBackButtonPressed"] = [this](const Json&) {
      // is_loaded is set by the did phase of show and cleared by the will phase of hide or by
      // press_home, so the key answers false while the scene is coming in or leaving.
      if (!is_loaded) return Json(false);
      // Mended: started alone there is no HUD to answer the key, and it did nothing; it takes the home button's way.
      if (!home_lib_interface::module().main_interface) return Json(press_home());
      is_loaded = false;
      is_loaded = home_lib_interface::onBackButtonPressed();
      return Json(is_loaded);
    };
  }

  bool is_loaded = false;

  void create(const Json&) override {
    // A repeated create gets rid of the old editor first, so build adds its layers to an empty
    // one.
    destroy();
    editor_ = lib_object::new_object();
    editor_->name = "christmas_tree_editor";
    view->insert(editor_);
    build();
  }
  void show(const std::string& phase, const Json&) override {
    if (phase != "did") return;
    is_loaded = true;
    utils::logScreen("christmas_tree");
  }
  void hide(const std::string& phase) override {
    if (phase == "will") {
      // The save belongs to the will phase: the did phase removes the scene, and destroy lets go
      // of tree_.
      if (editor_ && tree_) tree_->save_tree();
      is_loaded = false;
    } else if (phase == "did") {
      platform::scene::remove_scene(name);
    }
  }
  void destroy() override {
    if (editor_) editor_->destroy();
    editor_.reset();
    tree_.reset();
    scrolls_.clear();
    mode_toggles_.clear();
    home_.reset();
  }

 private:
  lib_object::ObjectPtr editor_;
  ct::TreePtr tree_;
  int item_count = 1;
  bool home_pressed = false, flipped = false, remove_pressed = false;
  std::vector<std::shared_ptr<scroll_view::ScrollView>> scrolls_;
  std::shared_ptr<toggle::Toggle> lights_toggle_;
  std::vector<std::shared_ptr<toggle::Toggle>> mode_toggles_;
  NodePtr dark_, mode_group_, home_;

  // The items map is an optional that is dereferenced freely in the handlers. Callbacks that can
  // arrive after the editor has been destroyed ask here first.
  bool alive() const { return editor_ && editor_->items.has_value(); }
  NodePtr layer(const std::string& n) const { return editor_->layers->at(n); }

  // Centre of a column. Column 1 stands at the left edge, and columns 2 to 4 are counted back from
  // the right edge. On a 480 wide screen starting at 0 with no inset, the centres are 28, 340, 396
  // and 452. side_inset returns at least 10, so taking 10 off puts the columns flush with the edge
  // when there is no larger offset to respect.
  float column_x(int column) const {
    const auto& m = pd::stage().metrics();
    const float inset = std::max(0.f, side_inset() - 10);
    if (column == 1) return m.screenOriginX + inset + kColumnWidth / 2;
    return m.screenOriginX + m.actualContentWidth - inset - kColumnWidth * (4 - column) - kColumnWidth / 2;
  }

  void build() {
    const auto& m = pd::stage().metrics();
    // The order is the drawing order, so a dragged piece passes over the menus. layer() looks
    // names up with at(), which throws for an unknown one, so this loop must come before the first
    // picture is made.
    for (const char* l : {"back", "front", "scrolls", "menu", "drag_items", "interface"}) editor_->add_layer(l);
    const float cx = m.contentWidth / 2, w = m.actualContentWidth;
    auto wall = pd::new_image(layer("back").get(), kTreeDir + "chr_wall_gr.png", w, 230);
    wall->x = cx;
    wall->y = m.screenOriginY + 115;
    auto floor = pd::new_image(layer("back").get(), kTreeDir + "chr_floor_gr.png", w, 100);
    floor->x = cx;
    floor->y = m.screenOriginY + m.actualContentHeight - 50;
    auto tiles = pd::new_image(layer("back").get(), kTreeDir + "chr_tiles.png", w, 100);
    tiles->x = cx;
    tiles->y = floor->y;
    if (auto q = std::dynamic_pointer_cast<pd::Quad>(tiles)) q->fill.scaleX = 0.2f;
    dark_ = pd::new_image(layer("back").get(), kTreeDir + "chr_dark_gr.png", w, m.actualContentHeight);
    dark_->x = cx;
    dark_->y = m.contentHeight / 2;
    // Starts clear and is faded by light_switch. Being in the back layer, it darkens the wall and
    // floor but leaves the tree and the menus bright.
    dark_->alpha = 0;
    dark_->name = "tree_darkness";

    item_count = 1;
    const bool owned = lib_stats::is_item_owned("special", "christmas_tree", 1);
    for (int c = 1; c <= 4; ++c) add_scroll_menu(c, owned);

    tree_ = ct::new_christmas_tree([this](const pd::TouchEvent& e) { return on_drag(e); });
    // The tree is centred in the gap between column 1 and column 2, not on the screen. With column
    // centres at 28 and 340 the gap runs from 56 to 312, which puts the tree at 184.
    const float left_edge = column_x(1) + kColumnWidth / 2, right_edge = column_x(2) - kColumnWidth / 2;
    tree_->x = (left_edge + right_edge) / 2;
    tree_->y = m.screenOriginY + m.actualContentHeight - 30;
    layer("front")->insert(tree_);
    tree_->add_tree_polygon(false);

    // The order matters: build_buttons lines its buttons up with lights_toggle_, which
    // add_lights_menu creates.
    add_lights_menu();
    build_buttons();
    std::weak_ptr<lib_object::DisplayObject> weak = editor_;
    editor_->add_timer("start_sound", 350, [weak](platform::anim::TimerEvent&) {
      if (weak.lock()) play("tree_transition");
    });
  }

  // Fills one column with entries 52 points apart. Each is filed in the editor's items under its
  // category and a number counted from 1, such as bg_ball_3 and menu_item_ball_3. remove_locks and
  // flip_menu_items find their nodes by these prefixes and by the _lock ending, so a renamed key
  // has to be changed there too.
  void add_scroll_menu(int column, bool owned) {
    const auto& m = pd::stage().metrics();
    const float x = column_x(column);
    auto bar = pd::new_image(layer("scrolls").get(), kTreeUi + "chr_bar.png", kColumnWidth, m.actualContentHeight);
    bar->x = x;
    bar->y = m.contentHeight / 2;
    bar->alpha = 0.5f;
    scroll_view::Options o;
    o.x = x - kColumnWidth / 2;
    o.y = m.screenOriginY;
    o.width = kColumnWidth;
    o.height = m.actualContentHeight;
    auto view = scroll_view::new_scroll_view(layer("menu").get(), o);
    view->name = "scroll_menu_" + std::to_string(column);
    (*editor_->groups)[view->name] = view;
    scrolls_.push_back(view);
    // Mended: the HUD's currency bars stay over the screen's upper right corner and grow leftwards with the
    // amounts, over the two right-hand columns' first entries: those columns' entries begin below them.
    float y = column >= 3 ? 30 + 48 : 30;
    for (const auto& category : tree_menus_def()[static_cast<std::size_t>(column - 1)]) {
      const auto& list = ct::tree_decorations_def().at(category);
      for (std::size_t i = 0; i < list.size(); ++i) {
        const auto& item = list[i];
        const int index = static_cast<int>(i + 1);
        const std::string key = "bg_" + category + "_" + std::to_string(index);
        auto bg = pd::new_image(view->content.get(), kTreeDir + "chr_icon_circle.png", 46, 46);
        bg->name = key;
        bg->x = kColumnWidth / 2;
        bg->y = y;
        bg->fields["scroll_index"] = column;
        bg->fields["category_name"] = category;
        bg->fields["item_index"] = index;
        // An owned pack opens every entry; otherwise the table's own locked mark decides.
        // on_menu_touch reads the field afresh on each touch, so a purchase made while the scene
        // is open needs no new listeners.
        bg->fields["is_locked"] = !owned && item.locked;
        auto icon = ct::new_decoration(category, index, true);
        view->content->insert(icon);
        icon->x = bg->x;
        icon->y = y - item.off_y;
        icon->name = "menu_item_" + category + "_" + std::to_string(index);
        (*editor_->items)[key] = bg;
        (*editor_->items)[icon->name] = icon;
        if (!owned && item.locked) {
          auto lock = pd::new_image(view->content.get(), "images/interface/ui_icon_locked.png", 16, 18);
          lock->x = bg->x + 15;
          lock->y = y - 15;
          lock->name = key + "_lock";
          (*editor_->items)[key + "_lock"] = lock;
        }
        // The round background takes the touches, also those begun on its
        // icon or badge, which lie over it.
        std::weak_ptr<pd::Node> wb = bg;
        std::weak_ptr<scroll_view::ScrollView> wv = view;
        // One handler serves the background, icon and badge, and it passes the background on as
        // the entry, so focus and fields stay with that one node. The pointers are weak because
        // the background would otherwise own itself through its listener.
        auto on_entry = [this, wb, wv](const pd::TouchEvent& e) {
          auto b = wb.lock();
          if (b && alive()) on_menu_touch(b, wv.lock(), e);
          return true;
        };
        bg->add_touch_listener(on_entry);
        icon->add_touch_listener(on_entry);
        if (auto lock = (*editor_->items).count(key + "_lock") ? editor_->items->at(key + "_lock") : nullptr)
          lock->add_touch_listener(on_entry);
        y += 52;
      }
    }
    // By now y is one step past the last entry. Its centre is at y - 52 and its circle reaches
    // down 23, which leaves 29 points free below it.
    view->set_scroll_height(y);
  }

  // Decides what a finger on a menu entry means. More than 15 points sideways pulls a piece out,
  // or offers the pack if the entry is locked; more than 20 points up or down scrolls the column.
  // Sideways is tested first, so a single jump of 16 across and 30 down still pulls a piece.
  void on_menu_touch(const NodePtr& entry, const std::shared_ptr<scroll_view::ScrollView>& view,
                     const pd::TouchEvent& e) {
    namespace in = platform::input;
    if (e.phase == "began") {
      in::set_focus(entry, e.id);
      return;
    }
    // Once the focus has been given up for a drag, a scroll or the offer, the rest of that touch
    // stops here. A locked entry that was pulled therefore does not make the offer a second time
    // when the finger lifts.
    if (in::focus(e.id) != entry) return;
    const bool locked = entry->fields.value("is_locked", false);
    if (e.phase == "moved") {
      if (std::abs(e.x - e.xStart) > 15) {
        in::set_focus(nullptr, e.id);
        if (locked) unlock();
        else new_drag_item(e, entry);
      } else if (std::abs(e.y - e.yStart) > 20) {
        in::set_focus(nullptr, e.id);
        if (view) view->take_focus(e);
      }
      return;
    }
    if (e.phase == "ended" || e.phase == "cancelled") {
      in::set_focus(nullptr, e.id);
      // Mended: a touch the system cancels only lets go; only a finger lifted on the control presses it.
      if (locked && e.phase == "ended") unlock();
    }
  }

  void unlock() {
    auto& hud = home_lib_interface::module().main_interface;
    if (!hud) {
      debug("no main interface to sell the Christmas pack");
      return;
    }
    std::weak_ptr<lib_object::DisplayObject> weak = editor_;
    // The answer may come long after the dialog opened, so the weak pointer is tested before
    // anything of the scene is touched.
    hud->tree_unlock_dialog(true, [this, weak](const Json&) {
      if (weak.lock() && alive()) remove_locks();
    });
    play("tree_pop_up");
  }

  // Opens the entries in place after a purchase. Badge keys are gathered first and destroyed
  // afterwards, because destroying an item inside the loop could remove the very map entry the
  // loop is standing on.
  void remove_locks() {
    std::vector<std::string> locks;
    for (auto& [key, node] : *editor_->items) {
      if (key.rfind("bg_", 0) == 0) node->fields["is_locked"] = false;
      if (key.size() > 5 && key.compare(key.size() - 5, 5, "_lock") == 0) locks.push_back(key);
    }
    for (const auto& k : locks) editor_->destroy_item(k);
  }

  // Puts a fresh copy of the entry's decoration under the finger and starts its drag at once; the
  // entry stays in the menu. The running number keeps names apart when the same decoration is
  // pulled out several times.
  void new_drag_item(const pd::TouchEvent& e, const NodePtr& entry) {
    const std::string category = entry->fields.value("category_name", "");
    const int index = entry->fields.value("item_index", 1);
    auto pic = ct::new_decoration(category, index, true);
    if (!pic) return;
    layer("drag_items")->insert(pic);
    pic->x = e.x;
    pic->y = e.y - 20;
    pic->name = "drag_item_" + std::to_string(item_count++);
    pic->fields["name"] = pic->name;
    pic->fields["parent_name"] = "editor";
    // A new piece faces the way the menu icons face at this moment. Pieces made earlier keep their
    // direction when the flip switch is used.
    if (flipped) pic->xScale = -1;
    (*editor_->items)[pic->name] = pic;
    pic->add_touch_listener([this](const pd::TouchEvent& ev) { return on_drag(ev); });
    // The finger is already down, so the piece would get no began event of its own. A copy of the
    // current event with the phase and target replaced sends it through the normal grab in
    // on_drag, which moves the focus to the piece.
    pd::TouchEvent began = e;
    began.phase = "began";
    began.target = pic;
    pic->fields["from_menu"] = true;
    on_drag(began);
    // The mark holds for this first grab only. Left in place, it would make a later grab from the
    // tree skip the step that lifts the piece into the drag layer.
    pic->fields.erase("from_menu");
  }

  // Mended: forgotten as the fall begins, not after it, so a save while it falls does not keep a garland or pearl string on the tree.
  void lose(const NodePtr& pic) {
    pic->fields["dropped"] = true;
    if (pic->fields.value("parent_name", "") == "editor") {
      for (auto it = editor_->items->begin(); it != editor_->items->end(); ++it)
        if (it->second == pic) {
          editor_->items->erase(it);
          break;
        }
    } else {
      tree_->forget(pic);
    }
  }

  // Follows one piece from grab to release, whether it came from a menu or from the tree. It
  // answers true in every case, including for a piece that is already falling, which the dropped
  // mark keeps from being caught again.
  bool on_drag(const pd::TouchEvent& e) {
    namespace in = platform::input;
    auto pic = e.target.lock();
    if (!pic || !alive() || pic->fields.value("dropped", false)) return true;
    if (e.phase == "began") {
      if (home_pressed) return true;
      const pd::Vec2 c = pic->local_to_content(0, 0);
      // A grab counts only within 50 points of the piece's origin, so a touch on the far part of a
      // large picture is let go. A piece just pulled from a menu sits 20 points above the finger
      // and passes.
      if (std::hypot(e.x - c.x, e.y - c.y) >= 50) return true;
      in::set_focus(pic, e.id);
      pic->fields["held"] = true;
      if (!pic->fields.value("from_menu", false)) {
        tree_->lights_shine("hide", pic);
        // A piece taken off the tree changes parent, so its place on the screen is converted to
        // the drag layer's coordinates; without that it would jump as it is lifted.
        const pd::Vec2 at = layer("drag_items")->content_to_local(c.x, c.y);
        layer("drag_items")->insert(pic);
        pic->x = at.x;
        pic->y = at.y;
      }
      // The distance between finger and piece is kept for the whole drag. A new piece 20 points
      // above the finger gets dy = -20 and stays visible above it.
      pic->fields["dx"] = pic->x - e.x;
      pic->fields["dy"] = pic->y - e.y;
      play(grab_sound(pic->fields.value("category_name", "")));
      return true;
    }
    if (!pic->fields.value("held", false) || in::focus(e.id) != pic) return true;
    if (e.phase == "moved") {
      pic->x = e.x + pic->fields.value("dx", 0.0f);
      pic->y = e.y + pic->fields.value("dy", 0.0f);
      return true;
    }
    // A cancelled touch is dropped like a lifted one, so the piece does not stay hanging in the
    // drag layer.
    if (e.phase != "ended" && e.phase != "cancelled") return true;
    in::set_focus(nullptr, e.id);
    pic->fields["held"] = false;
    drop(pic);
    return true;
  }

  // Settles a released piece. Outside the drop area, or with a category and number that find_item
  // does not know, it falls off the screen. Inside, a single item is replaced by one the tree
  // makes itself, and other pieces move into the tree layer named by their group.
  void drop(const NodePtr& pic) {
    const std::string category = pic->fields.value("category_name", "");
    const int index = pic->fields.value("item_index", 1);
    const pd::Vec2 c = pic->local_to_content(0, 0);
    const ct::DecorationItem* item = ct::find_item(category, index);
    if (!item || !tree_->in_drop_area(c.x, c.y)) {
      tree_->lights_shine("remove", pic);
      lose(pic);
      play("tree_fall");
      const auto& m = pd::stage().metrics();
      const float bottom = m.screenOriginY + m.actualContentHeight + 100;
      // The fall ends 100 points below the screen and lasts longer from higher up. With the
      // screen's lower edge at 320 and the piece at 200, it drops 220 points in 400 + 165 = 565
      // ms.
      const float fall = std::max(0.f, bottom - c.y);
      std::weak_ptr<pd::Node> wp = pic;
      editor_->add_transition("fall_" + pic->name, pic,
                              move(400 + 0.75 * fall, {{"y", pic->y + fall}}, "inQuad", [wp] {
                                if (auto p = wp.lock()) p->remove_self();
                              }));
      return;
    }
    play(release_sound(category));
    // The dragged copy is given up, and the tree's own decoration gets on_drag as its listener, so
    // it can be picked up again like the others.
    if (item->single()) {
      lose(pic);
      pic->remove_self();
      tree_->add_unique_decoration(category, index, [this](const pd::TouchEvent& e) { return on_drag(e); });
      return;
    }
    auto target = tree_->layer(item->group);
    // The tree layer has its own origin, so the screen position is converted before the insert,
    // and the piece lands exactly where the finger let it go.
    const pd::Vec2 at = target->content_to_local(c.x, c.y);
    target->insert(pic);
    pic->x = at.x;
    pic->y = at.y;
    tree_->lights_shine("show", pic);
  }

  // Makes the lights switch and, hidden beneath it, the three pattern switches. The pattern
  // switches live in a group placed at the switch's position, so the group opens out of that point
  // when it is scaled up.
  void add_lights_menu() {
    const auto& m = pd::stage().metrics();
    const float x = column_x(2) - kColumnWidth / 2 - 24, y = m.screenOriginY + 24;
    mode_group_ = editor_->add_group("lights_modes", "interface");
    mode_group_->name = "lights_modes";
    mode_group_->x = x;
    mode_group_->y = y;
    auto connector = pd::new_image(mode_group_.get(), kTreeUi + "ui_chr_conection.png", 8, 130);
    connector->y = 70;
    for (int n = 1; n <= 3; ++n) {
      toggle::Params p;
      p.on = kTreeUi + "ui_chr_light_" + std::to_string(n) + "_on.png";
      p.off = kTreeUi + "ui_chr_light_" + std::to_string(n) + "_off.png";
      p.onWidth = p.onHeight = p.offWidth = p.offHeight = 35;
      p.state = false;
      p.callback = [this, n](toggle::Toggle& t) { mode_pressed(n, t); };
      auto t = toggle::create(p);
      mode_group_->insert(t);
      // Measured from the group's origin, the three switches sit at 50, 90 and 130, strung along
      // the connector picture, which runs from 5 to 135.
      t->y = 10 + 40.f * n;
      t->name = "lights_mode_" + std::to_string(n);
      (*editor_->items)[t->name] = t;
      mode_toggles_.push_back(t);
    }
    mode_group_->isVisible = false;
    toggle::Params lp;
    lp.on = kTreeUi + "ui_chr_light_on.png";
    lp.off = kTreeUi + "ui_chr_light_off.png";
    lp.onWidth = lp.onHeight = lp.offWidth = lp.offHeight = 35;
    lp.state = false;
    lp.callback = [this](toggle::Toggle& t) {
      play("button_sound");
      bounce_button(lights_toggle_);
      light_switch(t.state);
      tree_->set_lights_state(t.state);
    };
    lights_toggle_ = toggle::create(lp);
    layer("interface")->insert(lights_toggle_);
    lights_toggle_->name = "lights_toggle";
    (*editor_->items)["lights_toggle"] = lights_toggle_;
    lights_toggle_->x = x;
    lights_toggle_->y = y;
    // Brings the switches in line with the state the tree already carries: lights that are on also
    // need the dark wall and the open pattern menu.
    if (tree_->lights_state) {
      lights_toggle_->setState(true);
      light_switch(true);
    }
    // Patterns are numbered from 1 to 3 and the vector from 0, so lights_mode must stay in that
    // range.
    mode_toggles_[static_cast<std::size_t>(tree_->lights_mode - 1)]->setState(true);
  }

  // Makes the three switches act as one choice. A tap on the pattern already in use has just
  // turned its own switch off, so it is set back on and the tree is left alone. Any other tap
  // changes the tree's pattern and turns the other two switches off.
  void mode_pressed(int n, toggle::Toggle& t) {
    play("button_sound");
    bounce_button(mode_toggles_[static_cast<std::size_t>(n - 1)]);
    if (n == tree_->lights_mode) {
      t.setState(true);
      return;
    }
    tree_->set_lights_mode(n);
    for (int k = 1; k <= 3; ++k)
      if (k != n) mode_toggles_[static_cast<std::size_t>(k - 1)]->setState(false);
  }

  void light_switch(bool on) {
    // Both running transitions are cancelled first. Otherwise a quick off and on could let the
    // closing animation finish late and hide the menu that has just been opened.
    editor_->cancel_transition("dark");
    editor_->cancel_transition("modes");
    if (on) {
      editor_->add_transition("dark", dark_, move(400, {{"alpha", 1}}, "inOutSine"));
      mode_group_->isVisible = true;
      mode_group_->xScale = mode_group_->yScale = 0.0001f;
      editor_->add_transition("modes", mode_group_, move(750, {{"xScale", 1}, {"yScale", 1}}, "outBounce"));
      return;
    }
    editor_->add_transition("dark", dark_, move(400, {{"alpha", 0}}, "inOutSine"));
    std::weak_ptr<pd::Node> wg = mode_group_;
    editor_->add_transition("modes", mode_group_, move(350, {{"xScale", 0.001}, {"yScale", 0.0001}}, "inBack", [wg] {
                              if (auto g = wg.lock()) g->isVisible = false;
                            }));
  }

  void bounce_button(const NodePtr& button) {
    if (!button) return;
    // Keeps a mirrored button mirrored: with xScale at -1 the steps become -0.9, -1.1 and -1,
    // while the height goes through the plain values.
    const double flip = button->xScale < 0 ? -1 : 1;
    ui_effects::BounceParams b;
    b.times = {80, 70, 60};
    b.scales_x = {0.9 * flip, 1.1 * flip, flip};
    b.scales_y = {0.9, 1.1, 1};
    ui_effects::bounce(button, std::move(b));
  }

  void build_buttons() {
    const auto& m = pd::stage().metrics();
    const float lx = lights_toggle_->x;
    toggle::Params fp;
    fp.on = kTreeUi + "ui_chr_flip_1.png";
    fp.off = kTreeUi + "ui_chr_flip_2.png";
    fp.onWidth = fp.onHeight = fp.offWidth = fp.offHeight = 35;
    fp.state = false;
    auto flip = toggle::create(fp);
    layer("interface")->insert(flip);
    flip->name = "flip_toggle";
    flip->x = lx - 42;
    flip->y = lights_toggle_->y;
    // The callback is stored in the toggle itself, so a strong pointer here would keep the toggle
    // alive for good. It is set after creation because it needs the finished toggle.
    std::weak_ptr<toggle::Toggle> wf = flip;
    flip->callback = [this, wf](toggle::Toggle& t) {
      play("button_sound");
      bounce_button(wf.lock());
      flip_menu_items(t.state);
    };
    (*editor_->items)["flip_toggle"] = flip;

    auto remove = platform::widget::new_push_button(layer("interface").get(), kTreeUi + "ui_chr_decoration_off.png",
                                                    kTreeUi + "ui_chr_decoration_off_touch.png", 35, 35);
    remove->name = "remove_all";
    (*editor_->items)["remove_all"] = remove;
    remove->x = lx;
    remove->y = m.screenOriginY + m.actualContentHeight - 24;
    remove->on_release = [this](const Json&, const NodePtr& b) {
      // Further taps are ignored until the bounce has ended and the tree is cleared, so one press
      // clears it once.
      if (remove_pressed) return true;
      remove_pressed = true;
      play("button_sound");
      std::weak_ptr<lib_object::DisplayObject> weak = editor_;
      press_bounce(b, [this, weak] {
        if (!weak.lock() || !alive()) return;
        tree_->remove_all_items();
        remove_pressed = false;
      });
      return true;
    };
    auto home = platform::widget::new_push_button(layer("interface").get(), "images/interface/ui_button_home.png",
                                                  "images/interface/ui_button_home_touch.png", 35, 35);
    home->name = "tree_home";
    (*editor_->items)["tree_home"] = home;
    home->x = column_x(1) + kColumnWidth / 2 + 24;
    home->y = m.screenOriginY + 24;
    home_ = home;
    home->on_release = [this](const Json&, const NodePtr&) {
      press_home();
      return true;
    };
  }

  // A pressed button's bounce, then `done`.
  static void press_bounce(const NodePtr& b, std::function<void()> done) {
    ui_effects::BounceParams bp;
    bp.times = {80, 100, 80};
    bp.scales = {0.9, 1.05, 1};
    bp.callback = std::move(done);
    ui_effects::bounce(b, std::move(bp));
  }

  // The home button's release: once, it bounces and then leaves for the living room.
  bool press_home() {
    // Taken by both the home button and the back key. The first call wins; home_pressed then also
    // stops new grabs in on_drag while the button bounces.
    if (home_pressed || !home_) return false;
    is_loaded = false;
    home_pressed = true;
    play("button_sound");
    std::weak_ptr<lib_object::DisplayObject> weak = editor_;
    press_bounce(home_, [this, weak] {
      if (auto& hud = home_lib_interface::module().main_interface) {
        hud->_button_handler({{"target", {{"name", "button_close"}}}});
        return;
      }
      // Mended: started alone there is no HUD to lead home, and the pressed
      // button left the player stuck; the way is the one it would take.
      platform::scene::Options o;
      o.effect = "crossFade";
      o.time = 250;
      // When the living room cannot be entered, the scene stays and both flags go back, so the
      // button and the key work again. The editor is tested before the members are written,
      // because the scene may be gone by then.
      if (!platform::scene::goto_scene("home_livingroom", o) && weak.lock() && alive()) {
        home_pressed = false;
        is_loaded = true;
      }
    });
    return true;
  }

  // Mirrors just the menu icons; the circles and badges keep their direction. The flag is
  // remembered for new_drag_item.
  void flip_menu_items(bool on) {
    flipped = on;
    for (auto& [key, node] : *editor_->items)
      if (key.rfind("menu_item_", 0) == 0) node->xScale = on ? -1.f : 1.f;
  }
};

}  // namespace

platform::scene::ScenePtr new_christmas_tree_scene() { return std::make_shared<TreeScene>(); }

}  // namespace activities
