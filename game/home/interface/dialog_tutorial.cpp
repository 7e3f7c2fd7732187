/*
 * Builds one framed dialog per tutorial page, and runs what follows when the tutorial ends. An
 * arrow press asks the HUD for a new dialog with the neighbouring page and then moves the game to
 * that page's room, so state that must outlive a page sits outside the dialog, in the marks and
 * the listener id. Closing clears tutorial mode, brings the game to the kitchen, may load the
 * cloud save, and then offers a special popup. If a popup opens, the game-services sign-in waits
 * for "on_continue_event"; otherwise it starts at once.
 */
#include "game/home/interface/dialog_tutorial.hpp"

#include "game/character/lib_character.hpp"
#include "game/core/globals.hpp"
#include "game/core/languages.hpp"
#include "game/core/settings.hpp"
#include "game/core/startup_globals.hpp"
#include "game/core/utils.hpp"
#include "game/display/utils_screen.hpp"
#include "game/ui/generic_widgets.hpp"
#include "game/home/interface/interface_module.hpp"
#include "game/home/interface/main_interface.hpp"
#include "game/ui/toggle_button.hpp"
#include "game/services/gamenetworks/lib_gamenetworks.hpp"
#include "game/state/lib_stats.hpp"
#include "platform/display/shapes.hpp"
#include "platform/input/event_bus.hpp"
#include "platform/scene/scene.hpp"

namespace home_lib_interface {

namespace pd = platform::display;
namespace bm = platform::bmfont;
namespace scene = platform::scene;

namespace {

// Children are placed from the box's centre, so its edges lie at -209 and 209 across and at -93
// and 93 down.
constexpr float kBoxW = 418, kBoxH = 186;
constexpr float kRightX = 90;  // centre of the box's right part

// Field order is title key, text key, room, stats action, speech. The numbers in the text keys do
// not follow the page order: page 2 reads title3 and page 5 reads title2. The last page is set in
// the kitchen, the room end_tutorial wants, so finishing there needs no scene change. Page 1 has
// no speech, so its pet stays silent.
const TutorialPage kPages[5] = {
    {"tutorial_title1", "tutorial_text1", "home_livingroom", "tutorial_start", ""},
    {"tutorial_title3", "tutorial_text3", "home_bathroom", "tutorial_bathroom", "toilet"},
    {"tutorial_title4", "tutorial_text4", "home_bedroom", "tutorial_bedroom", "sleep"},
    {"tutorial_title5", "tutorial_text5", "home_livingroom", "tutorial_livingroom", "play"},
    {"tutorial_title2", "tutorial_text2", "home_kitchen", "tutorial_kitchen", "eat"},
};

// Zero means nobody is waiting. Adding a listener first removes the old one, so at most one
// continue is pending and a single event cannot sign in twice.
platform::input::ListenerId g_continue_listener = 0;

// Sends the HUD a made-up status_button press, so a tutorial move passes through the same
// room-change code as a player's own tap.
void go_to_room(MainInterface* hud, const std::string& room) {
  if (!hud || scene::current_name() == room) return;
  hud->_button_handler({{"target", {{"name", "status_button"}, {"scene_name", room}}}});
}

// A missing key or a non-boolean value answers false whichever value is asked for. An unset coppa
// therefore does not count as true, and an unset gpgs does not count as on.
bool session_is(const char* key, bool value) {
  const Json& s = globals().session;
  return s.is_object() && s.contains(key) && s[key].is_boolean() && s[key].get<bool>() == value;
}

void offer_specials_then_continue(MainInterface* hud) {
  auto& m = module();
  const bool opened = hud && hud->check_show_special_popup(setting("promotion_popup"));
  if (!opened) {
    signin_and_load_game();
    return;
  }
  // Stays raised while the popup is open; signin_and_load_game lowers it again, also when it then
  // decides not to sign in.
  m.gpgs_already_signing_in = true;
  if (g_continue_listener) platform::input::bus().remove(g_continue_listener);
  // Works once: signin_and_load_game removes this listener and zeroes its id before doing anything
  // else.
  g_continue_listener = platform::input::bus().add("on_continue_event", [](const Json&) {
    signin_and_load_game();
    return false;
  });
}

// Tutorial mode is cleared before the event goes out and before the room changes, so whatever runs
// from either already finds the tutorial over.
void end_tutorial(MainInterface* hud) {
  lib_stats::store().tutorial_mode = false;
  platform::input::bus().dispatch("post_install_event", {{"kind", "tutorial_completed"}});
  if (scene::current_name() != "home_kitchen") {
    go_to_room(hud, "home_kitchen");
  } else {
    // No scene load follows when the kitchen is already showing, so the scene is told directly to
    // add its character, provided it has that function.
    if (auto* s = scene::current(); s && s->has_function("add_scene_char")) s->call("add_scene_char", true);
    // Mended: no scene change follows here, so without this check today's gift waited for the next room.
    if (hud) hud->check_show_daily_reward();
  }
  if (settings::text("targetPlatform") == "itunes" && startup_globals().gamenetworks) {
    if (lib_gamenetworks::is_connected()) {
      utils::loading_screen(true);
      // The load finishes later, so its callback asks the module for the HUD again instead of
      // keeping the pointer. It ignores the result: the offer follows a failed load too. The
      // return below keeps the offer from also running now.
      lib_gamenetworks::load_game(settings::text("snapshot_file_name"),
                                  [](bool) { offer_specials_then_continue(module().main_interface.get()); }, true);
      return;
    }
    // Without a connection there is nothing to wait for: the warning shows and the offer below
    // follows directly.
    lib_gamenetworks::show_cloud_warning();
  }
  offer_specials_then_continue(hud);
}

// The pet's speech bubble is this wide at rest.
constexpr float kBubbleWidth = 96;

// Removes the pet already there before adding one, so a dialog never holds two items named "cat".
// With show false the removal is all that happens.
void add_character(FrameDialog& d, const TutorialPage& page, bool show) {
  d.destroy_item("cat");
  if (!show) return;
  // The layer is both the pet's parent and its speech group, which is why the timer below can look
  // for the bubble in it. Without the layer no pet is placed, but the page's action is still sent.
  auto layer = d.layers->count("character") ? d.layers->at("character") : nullptr;
  lib_character::Params p;
  p.follow_eyes = false;
  p.char_touch = false;
  p.char_flip = false;
  p.is_dirty = false;
  p.animation_file = "tutorial";
  p.no_autoplay = true;
  p.speech_group = layer;
  auto pet = lib_character::new_character(p);
  if (pet && layer) {
    const ScreenMetrics s = screen();
    pet->name = "cat";
    layer->insert(pet);
    // Mended: from 95 points left of the centre the pet's bubble (96 wide) covered the page's text; it stands
    // far enough left for the bubble to end before the text.
    pet->x = s.CX - 140;
    pet->y = s.CY + 127;
    pet->xScale = pet->yScale = 1.1f;
    // The resting place is copied from x and y, so it has to be recorded after they are set.
    pet->original_x = pet->x;
    pet->original_y = pet->y;
    pet->current_state = "floor";
    (*d.items)["cat"] = pet;
  }
  if (page.action.empty()) return;
  d.cancel_timer("speak");
  platform::input::bus().dispatch("stats_update", {{"action", page.action}});
  if (page.speech.empty()) return;
  // The timer belongs to the dialog, so it holds the dialog weakly; a strong pointer would let the
  // dialog keep itself alive. The cast needs a dialog already owned by a shared pointer.
  std::weak_ptr<FrameDialog> weak = std::static_pointer_cast<FrameDialog>(d.shared_from_this());
  const std::string speech = page.speech;
  d.add_timer("speak", 1000, [weak, speech](platform::anim::TimerEvent&) {
    auto self = weak.lock();
    if (!self || !self->items->count("cat")) return;
    auto pet = std::dynamic_pointer_cast<lib_character::Character>(self->items->at("cat"));
    if (!pet) return;
    pet->speak(speech);
    // The bubble ends just left of the page's text.
    auto layer = self->layers->count("character") ? self->layers->at("character") : nullptr;
    auto bubble = layer ? layer->find("speech_bubble") : nullptr;
    auto body = self->front() ? self->front()->find("text") : nullptr;
    if (bubble && body && bubble->parent()) {
      const float right = body->content_bounds().xMin - 4;
      // Works from the bubble's centre, in screen content coordinates, then converts to its
      // parent's. With the text starting at 300, the right edge is 296 and the centre 248, so a
      // bubble 96 wide spans 200 to 296.
      const auto at = bubble->parent()->content_to_local(right - kBubbleWidth / 2, 0);
      bubble->x = at.x;
    }
  });
}

}  // namespace

const TutorialPage* tutorial_page(int page) { return page >= 1 && page <= 5 ? &kPages[page - 1] : nullptr; }

TutorialMarks& tutorial_marks() {
  static TutorialMarks m;
  return m;
}

void signin_and_load_game() {
  // The pending listener and the flag are cleared before the conditions are tested, so an early
  // return leaves no continue waiting.
  if (g_continue_listener) platform::input::bus().remove(g_continue_listener);
  g_continue_listener = 0;
  module().gpgs_already_signing_in = false;
  if (!startup_globals().gamenetworks || !lib_gamenetworks::loaded() || !session_is("gpgs", true) ||
      session_is("coppa", true))
    return;
  lib_gamenetworks::user_signin([](bool connected) {
    if (!connected) return;
    utils::loading_screen(true);
    // The achievements are fetched here just when no save was loaded.
    lib_gamenetworks::load_game(settings::text("snapshot_file_name"), [](bool loaded) {
      if (!loaded) lib_gamenetworks::get_achievements();
    }, true);
  });
}

FrameDialogPtr new_tutorial_dialog(MainInterface* hud, int page_no, bool animate) {
  const TutorialPage* page = tutorial_page(page_no);
  if (!page) {
    warn("tutorial page " + std::to_string(page_no) + " does not exist; page 1 shows");
    page_no = 1;
    page = tutorial_page(1);
  }
  // The marks outlive the dialogs, so paging back to page 1 or returning to page 5 does not log
  // the event a second time.
  auto& marks = tutorial_marks();
  if (page_no == 1 && !marks.tutorial_started) {
    utils::logEvent("tutorial_begin", {{"tutorial_begin", true}});
    marks.tutorial_started = true;
  }
  if (page_no == 5 && !marks.tutorial_completed) {
    utils::logEvent("tutorial_complete", Json::object());
    marks.tutorial_completed = true;
  }
  FrameOptions o;
  o.width = kBoxW;
  o.height = kBoxH;
  o.slot = "popup_dialog_tutorial";
  auto d = new_frame_dialog(o, hud);
  d->name = "tutorial_dialog";
  d->fields["page"] = page_no;
  d->data = Json{{"def", {{"title", page->title}, {"text", page->text}, {"room", page->room}}}};
  d->add_layer("character");

  const float top = -kBoxH / 2;
  const Json* lang = languages::entry(globals().session.is_object() ? globals().session.value("language_index", Json(1))
                                                                    : Json(1));
  const std::string badge = lang && lang->is_object() ? lang->value("tutorial_badge", "") : "";
  auto badge_img = pd::new_image(d->front().get(), std::string(kFolder) + "languages/tutorial_languages/" + badge + ".png",
                                 114, 29);
  // Images are placed by their centre: half the width of 114 plus a margin of 8 gives -209 + 57 +
  // 8 = -144. The next line does the same with half the height, giving -70.5.
  badge_img->x = -kBoxW / 2 + 57 + 8;
  badge_img->y = top + 14.5f + 8;
  badge_img->name = "language_badge";

  LangText title = lang_text(page->title);
  LangText text = lang_text(page->text);
  // Page 1 honours a size given by the translation; the other pages use 16 whatever their
  // translation says.
  const float title_size = page_no == 1 ? title.size.value_or(16) : 16;
  const float text_size = page_no == 1 ? text.size.value_or(16) : 16;
  auto t = d->add_text(d->front().get(), title.text, kRightX, badge_img->y, title_size, dialog_style().color_teal, "title");
  // Mended: a long title ran under the close button; it keeps 15 points clear of the box's corner.
  fit_width(*t, 180);
  d->add_separator(170, badge_img->y + 22)->x = kRightX;
  // Mended: a long translation ran over the arrows; it takes a smaller size.
  // A long text takes a smaller size, wrapped again at it, before it is
  // scaled down to the points it may fill between the separator and the
  // arrows. Every page takes the size the longest page needs, so the text
  // does not change its size from page to page.
  constexpr float kBodyY = -4, kBodyMax = 76;
  float body_size = text_size;
  auto body = d->add_text(d->front().get(), wrap_text(text.text, body_size, 200), kRightX, kBodyY, body_size,
                          dialog_style().color_teal, "text");
  // Measures by changing the visible text object itself, so after the trials the page's own words
  // must be put back.
  auto fits = [&](const std::string& words) {
    body->set_size(body_size);
    body->set_text(wrap_text(words, body_size, 200));
    return body->height() <= kBodyMax;
  };
  // The size carries over from page to page and can only fall, so the order of the pages does not
  // matter. If one page first fits at 14, the later ones start from 14. At 12 the search stops,
  // fitting or not.
  for (const TutorialPage& other : kPages) {
    const std::string words = other.text == page->text ? text.text : lang_text(other.text).text;
    while (!fits(words) && body_size > 12) body_size -= 1;
  }
  body->set_size(body_size);
  body->set_text(wrap_text(text.text, body_size, 200));
  body->set_align("left");
  // The last resort once the smallest size is still too tall: a text 95 high is scaled by 76 / 95
  // = 0.8.
  if (body->height() > kBodyMax) body->xScale = body->yScale = kBodyMax / body->height();

  // The arrows, and under them the page dots, inside the box's lower edge.
  // Mended: under the box the dots stood off the page, over the dimmed room beside it
  const float bottom = kBoxH / 2 - 39;
  const std::string next = std::string(kFolder) + "ui_r_next.png";
  const std::string next_touch = std::string(kFolder) + "ui_r_next_touch.png";
  // Both arrows use the same picture; this one is mirrored by a negative xScale.
  auto left = d->add_button("arrow_left", "arrow_left", next, next_touch, 35, 35, kRightX - 22, bottom);
  left->xScale = -1;
  // The first page keeps its left arrow, faint and disabled, so the row looks the same on each
  // page.
  if (page_no == 1) {
    left->alpha = 0.5f;
    left->enable(false);
  }
  if (page_no < 5)
    d->add_button("arrow_right", "arrow_right", next, next_touch, 35, 35, kRightX + 22, bottom);
  else
    d->add_button("button_done", "exit", std::string(kFolder) + "button_done.png",
                  std::string(kFolder) + "button_done_touch.png", 35, 35, kRightX + 22, bottom);
  for (int i = 1; i <= 5; ++i) {
    auto dot = pd::new_image(d->front().get(), std::string(kFolder) + "ui_dot_tutorial.png", 15, 15);
    // Centres the five dots on the right part: dot 1 stands at 90 - 35 = 55, dot 3 at 90 and dot 5
    // at 125.
    dot->x = kRightX + (i - 3) * 17.5f;
    dot->y = kBoxH / 2 - 14;
    dot->alpha = i == page_no ? 1 : 0.5f;
    dot->name = "page_dot_" + std::to_string(i);
  }
  d->add_exit_button(35);

  std::weak_ptr<FrameDialog> weak = d;
  // Holds the dialog weakly, because the dialog owns this function. Types other than the two
  // arrows are ignored here; Done has the type "exit".
  d->action = [weak, hud, page_no](const pd::TouchEvent&, const NodePtr& target, const std::string& type) {
    auto self = weak.lock();
    if (!self || (type != "arrow_left" && type != "arrow_right")) return;
    const int to = page_no + (type == "arrow_left" ? -1 : 1);
    if (!tutorial_page(to)) return;
    self->is_touch = true;
    // The page changes after the button's bounce, first the dialog and then the room. The target
    // page was checked above, so the lookup inside cannot give null.
    bounce(target, [hud, to] {
      if (!hud) return;
      hud->show_tutorial_dialog(true, to, false);
      go_to_room(hud, tutorial_page(to)->room);
    });
  };
  // Done, the exit button, the dim image and the back key all end the tutorial.
  d->on_exit = [hud] {
    // Ending takes two steps: here the HUD is asked to take the popup down, while the work that
    // ends the tutorial hangs on on_close.
    if (hud) hud->destroy_popup_tutorial(true);
  };
  d->on_close = [hud] { end_tutorial(hud); };
  d->open(animate);
  add_character(*d, *page, true);
  return d;
}

void register_tutorial_dialog() {
  register_dialog("new_tutorial_dialog", [](const DialogArgs& a) -> HudDialogPtr {
    // Arguments come by position: page, then animate. A missing or non-integer page opens page 1,
    // and animate needs a literal true.
    const int page = a.args.is_array() && !a.args.empty() && a.args[0].is_number_integer() ? a.args[0].get<int>() : 1;
    const bool animate = a.args.is_array() && a.args.size() > 1 && a.args[1] == true;
    return new_tutorial_dialog(a.hud, page, animate);
  });
}

}  // namespace home_lib_interface
