/*
 * Builds the dialog that shows what a level gives: its coins and diamonds, and one tappable row
 * for each category with items unlocked at that level. The category table is matched against the
 * item definitions to produce rows, and the dialog lays these out in a scrolling list clipped to
 * the box. Tapping a row closes the dialog and replays a button press on the main interface to
 * reach the matching screen; the arrows ask that interface for the neighbouring level. Opened
 * after a level-up, it also resets and refills the breadcrumb marks, may offer to double the
 * reward for a video, and has no arrows. The minigame list comes from a function that has to be
 * set beforehand, otherwise that category stays empty.
 */
#include "game/home/interface/dialog_rewards.hpp"

#include <algorithm>
#include <cmath>

#include "game/core/globals.hpp"
#include "game/core/startup_globals.hpp"
#include "game/core/utils.hpp"
#include "game/display/host.hpp"
#include "game/display/scroll_view.hpp"
#include "game/display/utils_screen.hpp"
#include "game/display/ui_effects.hpp"
#include "game/state/home_lib_inventory_def.hpp"
#include "game/home/interface/dialog_double_coins.hpp"
#include "game/ui/generic_widgets.hpp"
#include "game/home/interface/interface_module.hpp"
#include "game/home/interface/main_interface.hpp"
#include "game/ui/toggle_button.hpp"
#include "game/home/interface/widgets.hpp"
#include "game/lib_ads/lib_ads.hpp"
#include "game/services/gamenetworks/lib_gamenetworks.hpp"
#include "game/state/lib_stats.hpp"
#include "game/state/state_defs.hpp"
#include "platform/display/shapes.hpp"
#include "platform/display/texture.hpp"
#include "platform/input/touch.hpp"
#include "platform/widget/push_button.hpp"

namespace home_lib_interface {

namespace pd = platform::display;
namespace bm = platform::bmfont;

namespace {

// Points, used for both the width and the height of the box.
constexpr float kBox = 235;
constexpr float kBoxEdge = 20;     // the "round" box's edge pictures
constexpr float kListX = 115;      // everything in the list is centred here
constexpr float kListTop = 90;     // list y 0 lies this far below the view's top
// Rows are 38 high, so a step of 42 leaves a gap of 4 between neighbours.
constexpr float kRewardRowStep = 42;

// Holds the supplier set by set_rewards_minigames_source. It is empty until then, so callers test
// it before calling it.
std::function<Json()>& minigames_source() {
  static std::function<Json()> f;
  return f;
}

using utils::whole_text;

// An item belongs to exactly the level in its "locked" number, not to that level and above. A
// missing "is_outside" counts as false, which is how two categories reading the same source split
// it between them without sharing an item.
bool matches(const Json& item, int level, bool outside) {
  if (!item.is_object() || !item.contains("locked") || !item["locked"].is_number()) return false;
  const double locked = item["locked"].get<double>();
  return locked == level && (item.value("is_outside", false) == true) == outside;
}

// Item records of a flat source: a list (ids by place from 1) or a table by id.
template <class Fn>
void each_item(const Json& source, Fn&& fn) {
  // Ids differ in type by source: a list gives integers counted from 1, so the element at index 0
  // gets id 1, while a table gives its string keys. Anything else yields no items.
  if (source.is_array()) {
    for (std::size_t i = 0; i < source.size(); ++i) fn(Json(static_cast<int>(i) + 1), source[i]);
  } else if (source.is_object()) {
    for (auto it = source.begin(); it != source.end(); ++it) fn(Json(it.key()), it.value());
  }
}

// Returns a copy, and an empty list when the supplier or the wardrobe category is absent. A source
// name not tested here falls through to the food table, so a new source needs its own branch.
Json source_of(const RewardCategory& c) {
  if (c.source == "minigames") return minigames_source() ? minigames_source()() : Json::array();
  if (c.source == "wardrobe") {
    const Json& w = state_defs::table("items_def_wardrobe");
    return w.is_object() && w.contains(c.wardrobe_category) ? w[c.wardrobe_category] : Json::array();
  }
  if (c.source == "phones") return state_defs::table("items_def_specials");
  if (c.source == "furniture") return home_lib_inventory_def::table();
  return state_defs::table("items_def_food");
}

// Gives 0 when the definitions are not a list, which makes the dialog leave out its "unlocks"
// line.
int levels_count() {
  const Json& l = state_defs::table("levels_def");
  return l.is_array() ? static_cast<int>(l.size()) : 0;
}

}  // namespace

// The order of the entries is the order of the rows in the dialog. The number is the index of the
// row's name in the "reward_categories" texts and so need not follow that order. The two flags
// tell whether the source is a table of groups, and whether outside items are wanted. Rows keep
// pointers to these entries, which stay valid because the vector is static and constant.
const std::vector<RewardCategory>& reward_categories_def() {
  static const std::vector<RewardCategory> d = {
      {"minigames_box", 1, "ui_icon_levels_games", "minigames", "", false, false, "button_games", "minigame_choose_menu", "minigames_box"},
      {"fur_box", 3, "ui_icon_levels_skin", "wardrobe", "skins", false, false, "button_buy", "clothes", "fur_box"},
      {"eyes_box", 5, "ui_icon_levels_eyes", "wardrobe", "eyes", false, false, "button_buy", "clothes", "eyes_box"},
      {"top_box", 8, "ui_icon_levels_top", "wardrobe", "clothes", false, false, "button_buy", "clothes", "top_box"},
      // Kept: the marks' table (set_breadcrumbs) knows the bottoms as "bottoms_box".
      {"bottom_box", 13, "ui_icon_levels_bottom", "wardrobe", "bottom", false, false, "button_buy", "clothes", "bottoms_box"},
      {"shoes_box", 14, "ui_icon_levels_shoes", "wardrobe", "shoes", false, false, "button_buy", "clothes", "shoes_box"},
      {"hat_box", 7, "ui_icon_levels_hat", "wardrobe", "hats", false, false, "button_buy", "clothes", "hat_box"},
      {"accesories_box", 4, "ui_icon_levels_accesories", "wardrobe", "accesories", false, false, "button_buy", "clothes", "accesories_box"},
      {"glasses_box", 15, "ui_icon_levels_glasses", "wardrobe", "glasses", false, false, "button_buy", "clothes", "glasses_box"},
      {"earrings_box", 16, "ui_icon_levels_earings", "wardrobe", "earrings", false, false, "button_buy", "clothes", "earrings_box"},
      {"necklaces_box", 17, "ui_icon_levels_necklace", "wardrobe", "necklaces", false, false, "button_buy", "clothes", "necklaces_box"},
      {"phones_box", 10, "ui_icons_levels_phone", "phones", "", true, false, "button_buy", "phones", ""},
      {"furniture_box", 6, "ui_icon_levels_furniture", "furniture", "", true, false, "button_buy", "shop_furniture", "furniture_box"},
      {"outside_box", 9, "ui_icons_levels_home", "furniture", "", true, true, "button_world", "shop_furniture", ""},
      {"crops_box", 11, "ui_icons_levels_crops", "food", "", false, true, "button_world", "home_zorarerar", ""},
      {"food_box", 2, "ui_icon_levels_food", "food", "", false, false, "button_buy", "food", "food_box"},
  };
  return d;
}

void set_rewards_minigames_source(std::function<Json()> source) { minigames_source() = std::move(source); }

// Runs through the categories in table order and collects the items whose "locked" equals the
// level. For example, with level 5, a list source whose third item has "locked" 5 gives the entry
// {"id": 3}. The definitions are read again at each call.
std::vector<RewardRow> level_reward_rows(int level) {
  std::vector<RewardRow> out;
  for (const auto& c : reward_categories_def()) {
    RewardRow row;
    row.def = &c;
    const Json source = source_of(c);
    // Shared by both kinds of source; a null group means the source is flat and leaves
    // "subcategory" out. The first match also becomes the row's first_item_id, which a wardrobe
    // jump uses to select the item.
    auto take = [&](const Json& id, const Json& item, const Json& group) {
      if (!matches(item, level, c.outside)) return;
      if (row.first_item_id.is_null()) row.first_item_id = id;
      Json entry = {{"id", id}};
      if (!group.is_null()) entry["subcategory"] = group;
      row.items.push_back(entry);
    };
    // A grouped source is a table of groups, each itself a list or table of items. List ids start
    // again at 1 in each group, so the group key has to be kept with the id.
    if (c.grouped) {
      if (source.is_object())
        for (auto g = source.begin(); g != source.end(); ++g)
          each_item(g.value(), [&](const Json& id, const Json& item) { take(id, item, g.key()); });
    } else {
      each_item(source, [&](const Json& id, const Json& item) { take(id, item, Json()); });
    }
    // Categories without a match are dropped, so a returned row has at least one item.
    if (!row.items.empty()) out.push_back(std::move(row));
  }
  return out;
}

namespace {

// The parts of the amount line, kept together and shared so that the line can be laid out again
// after the video has doubled the amounts. The diamond members stay null when the level gives no
// diamonds.
struct Amounts {
  BitmapTextPtr coins, diamonds;
  NodePtr coin_icon, diamond_icon;
  NodePtr group;
};

// The amount line centred on the list's x, moved 3 points right.
void place_amounts(Amounts& a) {
  // Widths are measured at each call, so this must run after the texts are set and again whenever
  // they change. With coins 30 wide and no diamonds, the total is 54 and the left edge is 118 - 27
  // = 91; the icon's centre lands at 101 and the text's at 130.
  const float coin_w = a.coins->width();
  float total = 20 + 4 + coin_w;
  if (a.diamonds) total = 20 + 4 + coin_w + 25 + 15 + a.diamonds->width();
  float x = kListX + 3 - total / 2;
  a.coin_icon->x = x + 10;
  a.coins->x = x + 24 + coin_w / 2;
  if (a.diamonds) {
    // Right end of the coin text. With coins 30 and diamonds 20 wide, the total is 114 and the
    // left edge 61, so the end is 115, the diamond icon sits at 140 and its text at 165, finishing
    // at 175 = 61 + 114.
    const float end = x + 24 + coin_w;
    a.diamond_icon->x = end + 25;
    a.diamonds->x = a.diamond_icon->x + 15 + a.diamonds->width() / 2;
  }
}

// Opens the screen where the row's items are found by sending the interface the same kind of event
// a button press would. The wardrobe selection is written first, so it is already in place when
// the handler runs.
void jump(MainInterface* hud, const RewardRow& row) {
  const RewardCategory& c = *row.def;
  if (c.source == "wardrobe")
    startup_globals().active_wardrobe = {{"wardrobe", c.wardrobe_category}, {"item_id", row.first_item_id}};
  if (!hud) return;
  hud->_button_handler({{"target", {{"name", c.button}, {"which", c.which}, {"no_transition", true}}}});
  // Outside items take two presses in order: the row's own button_world first, then the furniture
  // shop on top of it.
  if (c.key == "outside_box")
    hud->_button_handler({{"target", {{"name", "button_buy"}, {"which", "shop_furniture"}, {"no_transition", true}}}});
  hud->isVisible = true;
}

}  // namespace

// Without a level the player's current one is shown, and anything below 1 becomes 1. A level above
// the current one is shown as a preview, with "to win" texts in place of "you won".
FrameDialogPtr new_rewards_dialog(MainInterface* hud, std::optional<int> level_arg, bool animate_in, bool from_level_up) {
  const int current = lib_stats::level(true);
  const int L = std::max(1, level_arg.value_or(current));
  const bool reached = L <= current;
  const ScreenMetrics s = screen();
  FrameOptions o;
  o.width = kBox;
  o.height = kBox;
  // Works out as the larger of the screen height and 355.25: a height of 320 gives 355.25, a
  // height of 480 gives 480.
  if (from_level_up) o.shine_side = 203 * std::max(s.H / 203.f, 1.75f);
  auto d = new_frame_dialog(o, hud);
  d->name = "rewards_dialog";
  d->fields["level"] = L;
  const auto& st = dialog_style();

  std::string title;
  // The title takes the size of the entry it is made from.
  std::optional<float> title_size;
  // A formatted entry places the word and the number itself, as languages order them differently;
  // otherwise the title is joined as word, number, text.
  if (reached) {
    LangText r = lang_text("intf_reached");
    const std::string word = get_text("intf_level");
    title = r.is_formated ? get_text("intf_reached", std::nullopt, std::nullopt, Json::array({word, L}))
                          : word + " " + std::to_string(L) + " " + r.text;
    title_size = r.size;
  } else {
    LangText r = lang_text("intf_reac_level");
    title = r.text + " " + std::to_string(L);
    title_size = r.size;
  }
  d->add_text(d->front().get(), title, 0, -91, title_size.value_or(st.font_title), st.color_teal, "title");
  // Long translations are fitted to 200 points so that they stay inside the 235 wide box.
  fit_width(*d->items->at("title"), 200);
  d->add_separator(175, -91 + 23);

  // After a level-up there is no browsing between levels. Both arrows use one picture, the left
  // one mirrored, and level 1 has no left arrow because nothing comes before it.
  if (!from_level_up) {
    const std::string next = std::string(kFolder) + "ui_r_next.png";
    const std::string touch = std::string(kFolder) + "ui_r_next_touch.png";
    if (L > 1) d->add_button("arrow_left", "arrow_left", next, touch, 35, 35, -137, 0)->xScale = -1;
    d->add_button("arrow_right", "arrow_right", next, touch, 35, 35, 137, 0);
  }

  // The list is faded out at its ends by the list mask; it is also cut where
  // the box's bottom edge begins, so that a scrolled row never draws over the
  // title or past the box, mask picture or not.
  const float top = 19 - 90.5f, bottom = kBox / 2 - kBoxEdge;
  auto cut = pd::new_container(d->front().get(), 230, bottom - top);
  cut->anchorX = cut->anchorY = 0;  // placed by its top left, as touches find it
  cut->x = -115;
  cut->y = top;
  NodePtr holder = pd::new_group(cut.get());
  // These offsets cancel the cut's own position, so the holder's origin falls back on the centre
  // of the box and its children can use box coordinates.
  holder->x = 115;
  holder->y = -top;
  holder->name = "list_holder";
  const std::string mask = std::string(kNextLevelFolder) + "ui_levels_list_mask";
  if (pd::texture_file_exists(mask + ".png")) {
    utils::ThumbMaskOptions mo;
    mo.scale_y = 181.0 / 205;
    utils::set_thumb_mask(holder, mask, mo);
  }
  // Moves the list and its mask down together, below the title. The view then spans -71.5 to 109.5
  // in the box, which is 12 points past the bottom of the cut; the last scroll height set below
  // makes up for that.
  holder->y += 19;
  scroll_view::Options so;
  so.width = 230;
  so.height = 181;
  so.x = -115;
  so.y = -90.5f;
  auto view = scroll_view::new_scroll_view(holder.get(), so);
  view->name = "rewards_menu";
  (*d->items)["rewards_menu"] = view;
  auto list = pd::new_group(view->content.get());
  list->y = kListTop;

  // Mended: a level that gives nothing (the first, where every game starts)
  // names no reward and no amount, and offers no video to double nothing:
  // "you won" over a 0 tells the child of a prize that is not there. Its list
  // begins with what it unlocks.
  const Json reward = get_level_reward(L);
  const int coins = reward.value("coins", 0), diamonds = reward.value("diamonds", 0);
  const bool gives = coins > 0 || diamonds > 0;
  // With no reward lines, what follows moves up by 48: the unlock line goes from -22 to -70, just
  // where the first reward line would have been, and the rows start at -56 instead of -8.
  const float lift = gives ? 0 : 48;
  auto amounts = std::make_shared<Amounts>();
  if (gives) {
    LangText l1 = lang_text(reached ? "intf_you_won_reward" : "intf_to_win_reward");
    d->add_text(list.get(), l1.text, kListX, -70, l1.size.value_or(st.font_text), st.color_teal, "line1");
    amounts->group = list;
    amounts->coin_icon = pd::new_image(list.get(), std::string(kFolder) + "ui_mg_big_coins.png", 20, 20);
    amounts->coin_icon->y = -48;
    amounts->coins = d->add_text(list.get(), whole_text(coins), 0, -48, st.font_amount, st.color_brown, "coins_text");
    amounts->coins->fields["last_coins"] = coins;
    if (diamonds > 0) {
      amounts->diamond_icon = pd::new_image(list.get(), std::string(kFolder) + "ui_mg_big_diamonds.png", 20, 20);
      amounts->diamond_icon->y = -48;
      amounts->diamonds = d->add_text(list.get(), whole_text(diamonds), 0, -48, st.font_amount, st.color_brown, "diamonds_text");
      amounts->diamonds->fields["last_diamonds"] = diamonds;
    }
    // Only now do the texts exist and have widths to centre by; they were created at x 0.
    place_amounts(*amounts);
  }

  NodePtr line2;
  // The last level has nothing further to announce, so it gets no unlock line.
  if (L < levels_count()) {
    LangText l2 = lang_text(reached ? "intf_and_unlocked" : "intf_and_unlock");
    line2 = d->add_text(list.get(), l2.text, kListX, -22 - lift, l2.size.value_or(st.font_text), st.color_teal, "line2");
  }
  // The top edge of the next row, in the list's coordinates.
  float cursor = -8 - lift;

  // Has to come before the rows are built, because each of them adds its own marks below.
  if (from_level_up) set_breadcrumbs({{"action", "reset"}});

  const Json& session = globals().session;
  const bool videos_on = session.is_object() && session.value("show_video", false) == true;
  // The offer needs a reward to double, a fresh level-up, videos switched on in the session, a
  // video ready to play and the placement enabled.
  if (gives && from_level_up && videos_on && lib_ads::is_video_ready("double_level_video").ready &&
      is_rewarded_video_level_enabled(std::string("double_reward_level"), "level_up_popup")) {
    DoubleCoinsParams p;
    p.x = kListX;
    p.y = -2;
    p.group = list;
    p.coins_text = amounts->coins;
    if (diamonds > 0) p.diamonds_text = amounts->diamonds;
    p.emitter_x = kListX;
    p.emitter_y = 0;
    p.log_rv_reward = "double_level_up";
    p.log_kind = "double_level_up";
    p.video_name = "double_level_video";
    p.reward_factor = 2;
    std::weak_ptr<FrameDialog> weak_d = d;
    std::weak_ptr<scroll_view::ScrollView> weak_v = view;
    // Doubled amounts are wider, so the line is centred again. The event's key goes by the level
    // number: level 20 logs "with_diamonds", level 21 "without_diamonds". The view is held weakly,
    // so a callback that arrives after the dialog is gone skips the scrolling part.
    p.ui_fix_callback = [amounts, L, weak_v] {
      place_amounts(*amounts);
      utils::logEvent("rewarded_video_double_level_up",
                      {{L % 10 == 0 ? "level_up_with_diamonds" : "level_up_without_diamonds", 1}});
      if (auto v = weak_v.lock()) v->set_scroll_height(v->content->height());
    };
    auto button = new_double_coins_button(p);
    (*d->items)["double_coins_button"] = button;
    std::weak_ptr<DoubleCoinsButton> weak_b = button;
    // Lets the holder of the dialog pass on the outcome of the video without knowing the button;
    // it does nothing once the button is gone.
    d->double_game_coins = [weak_b](bool success) {
      if (auto b = weak_b.lock()) b->double_game_coins(success);
    };
    auto sep = pd::new_image(list.get(), std::string(kMinigameUiFolder) + "ui_mg_line.png", 175, 1);
    sep->x = kListX;
    sep->y = -2 + 31;
    sep->name = "line_2";
    (*d->items)["line_2"] = sep;
    // Makes room for the button and its separator line. A reward is certain here, so the lift is
    // 0: the unlock line moves from -22 to 41 and the first row from -8 to 55.
    if (line2) line2->y += 63;
    cursor += 63;
  }

  // The category rows.
  const auto rows = level_reward_rows(L);
  // The touch listeners run long after this function has returned, so they share ownership of the
  // rows instead of referring to a local.
  auto shared_rows = std::make_shared<std::vector<RewardRow>>(rows);
  std::weak_ptr<FrameDialog> weak = d;
  std::weak_ptr<scroll_view::ScrollView> weak_view = view;
  const Json minigames = minigames_source() ? minigames_source()() : Json::array();
  for (std::size_t i = 0; i < shared_rows->size(); ++i) {
    const RewardRow& row = (*shared_rows)[i];
    const RewardCategory& c = *row.def;
    // Categories with an empty breadcrumbs name have no marks to set. Minigames also pass their
    // definitions along.
    if (from_level_up && !c.breadcrumbs.empty()) {
      Json crumbs = {{"action", "add"}, {"category", c.breadcrumbs}, {"items", row.items}};
      if (c.source == "minigames") crumbs["def"] = minigames;
      set_breadcrumbs(crumbs);
    }
    auto g = pd::new_group(list.get());
    g->name = c.key;
    g->x = kListX;
    // The cursor is a top edge, while the group is placed by its centre, half of 38 further down.
    g->y = cursor + 19;
    g->fields = {{"type", "dot"}, {"button", c.button}, {"scene", c.which}, {"department", c.wardrobe_category},
                 {"first_item_id", row.first_item_id}, {"name", c.key}, {"row", static_cast<int>(i)}};
    BgBoxParams bp;
    bp.def_id = "round_no_edge";
    bp.width = 210;
    bp.height = 38;
    auto box = new_ui_bg_box(bp);
    g->insert(box);
    auto dot = pd::new_image(g.get(), std::string(kNextLevelFolder) + "ui_levels_list_dot.png", 9, 14);
    dot->x = 89;
    dot->y = -2;
    auto icon = pd::new_image(g.get(), std::string(kNextLevelFolder) + c.icon + ".png", 20, 20);
    icon->x = -82;
    icon->y = -2;
    auto name = bm::new_bitmap_text(g.get(), get_text("reward_categories", c.name_index), -65, -4,
                                    display_host::font_name(), st.font_text);
    name->anchorX = 0;
    tint_rgb(*name, st.color_amber);
    fit_width(*name, 140);
    (*d->items)[c.key] = g;
    // The listener is stored on the row's own node; a strong pointer to that node would keep it
    // alive for ever.
    std::weak_ptr<pd::Node> weak_g = g;
    std::weak_ptr<UiBgBox> weak_box = box;
    g->add_touch_listener([weak, weak_view, weak_g, weak_box, shared_rows, i, hud](const pd::TouchEvent& e) {
      auto self = weak.lock();
      auto row_node = weak_g.lock();
      auto bx = weak_box.lock();
      if (!self || !row_node || !bx) return true;
      const bool inside = platform::widget::is_within_bounds(*bx, e.x, e.y);
      // Taking the focus sends the later phases of this touch to the row even when the finger
      // leaves it. A touch that begins while a transition is running is swallowed.
      if (e.phase == "began") {
        if (self->is_touch) return true;
        platform::input::set_focus(row_node, e.id);
        bx->activate(true);
        return true;
      }
      if (e.phase == "moved") {
        // Once the view takes the drag over as scrolling, the row loses its highlight. Until then
        // the highlight follows whether the finger is over the box.
        if (auto v = weak_view.lock(); v && v->hand_over(e)) {
          bx->activate(false);
          return true;
        }
        bx->activate(inside);
        return true;
      }
      // Released before the phase is checked, so a cancelled touch gives up focus and highlight
      // too. Only a touch that ends inside the row goes on.
      platform::input::set_focus(nullptr, e.id);
      bx->activate(false);
      if (e.phase != "ended" || !inside || self->is_touch) return true;
      // Set before the bounce starts, so that a second tap during the animation cannot start
      // another jump.
      self->is_touch = true;
      ui_effects::BounceParams b;
      b.name = "transition";
      b.times = {80, 70, 60};
      b.scales = {0.96, 1.04, 1};
      // The callback gets its own copy of the row, as it runs after the animation, when the dialog
      // and its listeners may be gone.
      const RewardRow row_copy = (*shared_rows)[i];
      // The dialog closes first and the jump follows, so the new screen does not open beneath it.
      b.callback = [weak, hud, row_copy] {
        if (auto self2 = weak.lock()) self2->close();
        jump(hud, row_copy);
      };
      ui_effects::bounce(row_node, std::move(b));
      return true;
    });
    cursor += kRewardRowStep;
  }
  view->set_scroll_height(kListTop + cursor + 10);
  // The cut ends above a row it would leave only a sliver of: a row sliced
  // at the box's edge looks broken, not like more to scroll to.
  {
    const float list_to_box = cut->y + holder->y + so.y + list->y;  // a list y in the box's coordinates
    // Looks for a row showing less than half its height at the bottom. With a reward, no video and
    // three rows, the cursor is 118 and the third row's top is 18.5 + 118 - 42 = 94.5. Only 3
    // points of it show above 97.5, so the cut shrinks to 94.5 - 2 + 71.5 = 164 and ends 2 points
    // above the row.
    for (std::size_t i = 0; i < shared_rows->size(); ++i) {
      const float row_top = list_to_box + cursor - kRewardRowStep * static_cast<float>(shared_rows->size() - i);
      const float shown = bottom - row_top;
      if (shown > 0 && shown < 38 / 2.f) {
        cut->set_height(row_top - 2 - top);
        break;
      }
    }
    // The cut ends above the scroll view's own bottom: the list scrolls on
    // by that much more, so its last row shows whole, rim and all, at the end.
    view->set_scroll_height(kListTop + cursor + 10 + std::max(0.f, so.height - cut->height()));
  }
  // Refreshes and saves once, after the rows have added their marks, rather than once per row.
  if (from_level_up) set_breadcrumbs({{"menu", "main_menu"}, {"refresh", true}, {"save", true}});

  d->add_exit_button();
  // Handles only the two arrows. The touch flag blocks further taps while the arrow bounces, after
  // which the interface is asked for a dialog of the neighbouring level.
  d->action = [weak, hud, L](const pd::TouchEvent&, const NodePtr& target, const std::string& type) {
    auto self = weak.lock();
    if (!self || (type != "arrow_left" && type != "arrow_right")) return;
    self->is_touch = true;
    const int to = type == "arrow_left" ? L - 1 : L + 1;
    bounce(target, [hud, to] {
      if (hud) hud->show_rewards_dialog(true, to, false, false);
    });
  };
  // The automatic save waits until the dialog has opened, and happens only after a level-up with
  // the game network enabled and loaded.
  d->open(animate_in, [from_level_up] {
    if (from_level_up && startup_globals().gamenetworks && lib_gamenetworks::loaded()) lib_gamenetworks::auto_save_game();
  });
  return d;
}

void register_rewards_dialog() {
  // Arguments go by position: level, animate, from_level_up. A level that is missing or not an
  // integer means the current one, and a missing flag is false, so [5, true] opens level 5
  // animated and with arrows.
  register_dialog("new_rewards_dialog", [](const DialogArgs& a) -> HudDialogPtr {
    std::optional<int> level;
    if (a.args.is_array() && !a.args.empty() && a.args[0].is_number_integer()) level = a.args[0].get<int>();
    const bool animate = a.args.is_array() && a.args.size() > 1 && a.args[1] == true;
    const bool from_level_up = a.args.is_array() && a.args.size() > 2 && a.args[2] == true;
    return new_rewards_dialog(a.hud, level, animate, from_level_up);
  });
}

}  // namespace home_lib_interface
