/*
 * Decides whether the birthday popup may open, builds it, and makes the button that opens it
 * again. check_show_promo tests the switch and, when asked to, the show count and the session
 * delay; then new_promo puts a Popup on the stage and create fills it. A tap on the background
 * destroys the popup, and the destroy hook gives back what start took. The session time and the
 * open popup live in one State for the run, while the show count is kept in a file and so outlasts
 * it.
 */
#include "game/promotions/promo_birthday.hpp"

#include <algorithm>
#include <cmath>
#include <ctime>

#include "game/core/globals.hpp"
#include "game/core/languages.hpp"
#include "game/core/record.hpp"
#include "game/core/settings.hpp"
#include "game/core/utils.hpp"
#include "game/display/lib_display_metrics.hpp"
#include "game/promotions/promo_popup_frame.hpp"
#include "platform/display/shapes.hpp"
#include "platform/display/stage.hpp"
#include "platform/input/touch.hpp"
#include "platform/log/log.hpp"
#include "platform/widget/push_button.hpp"

namespace promotions::promo_birthday {

namespace pd = platform::display;

namespace {

// name_english is a key: player_row compares it letter by letter with the languages list, so its
// spelling has to equal the one there. The date formats are read by dated_text, which knows just
// %d, %m and %Y.
constexpr Row kRows[] = {
    {1, "English", "%m/%d/%Y", "Pomsi's Birthday Party!", "All clothes are free until %s!"},
    {2, "Chinese", "%Y年%m月%d日", "Pomsi的生日派对！", "所有服装免费，截止到%s！"},
    {3, "French", "%d/%m/%Y", "La fête d'anniversaire de Pomsi !", "Tous les vêtements sont gratuits jusqu'au %s !"},
    {4, "German", "%d.%m.%Y", "Pomsis Geburtstagsparty!", "Alle Kleider sind bis zum %s gratis!"},
    {5, "Indonesian", "%d/%m/%Y", "Pesta Ulang Tahun Pomsi!", "Semua pakaian gratis sampai %s!"},
    {6, "Italian", "%d/%m/%Y", "La festa di compleanno di Pomsi!", "Tutti i vestiti sono gratis fino al %s!"},
    {7, "Korean", "%Y년 %m월 %d일", "Pomsi의 생일 파티!", "%s까지 모든 옷이 무료예요!"},
    {8, "Polish", "%d.%m.%Y", "Przyjęcie urodzinowe Pomsi!", "Wszystkie ubrania są za darmo do %s!"},
    {9, "Portugese", "%d/%m/%Y", "Festa de aniversário do Pomsi!", "Todas as roupas são grátis até %s!"},
    {10, "Romunian", "%d.%m.%Y", "Petrecerea de ziua lui Pomsi!", "Toate hainele sunt gratuite până pe %s!"},
    {11, "Russian", "%d.%m.%Y", "Вечеринка в честь дня рождения Pomsi!", "Вся одежда бесплатна до %s!"},
    {12, "Spanish", "%d/%m/%Y", "¡La fiesta de cumpleaños de Pomsi!", "¡Toda la ropa es gratis hasta el %s!"},
    {13, "Turkish", "%d.%m.%Y", "Pomsi'nin Doğum Günü Partisi!", "Tüm kıyafetler %s tarihine kadar ücretsiz!"},
    {14, "Ukrainian", "%d.%m.%Y", "Вечірка на день народження Pomsi!", "Увесь одяг безкоштовний до %s!"},
    {15, "Vietnamese", "%d/%m/%Y", "Tiệc sinh nhật của Pomsi!", "Tất cả quần áo đều miễn phí đến %s!"},
    {16, "Japanese", "%Y年%m月%d日", "Pomsiのお誕生日パーティー！", "%sまで、すべての服が無料！"}};

struct State {
  // In seconds, as now() gives them; empty until a show that was asked to check the session.
  std::optional<std::int64_t> last_displayed;
  // Weak, so that this entry does not keep a destroyed popup alive; the stage is the owner.
  std::weak_ptr<Popup> popup;
};
State& state() {
  static State s;
  return s;
}

void debug(const std::string& message) {
  if (settings::flag("debug")) platform::log::debug("PROMO_BIRTHDAY", message);
}

// A clock set in the globals wins over the system's; the session delay and the fallback date both
// follow it.
std::int64_t now() {
  return globals().now_seconds ? globals().now_seconds() : static_cast<std::int64_t>(std::time(nullptr));
}

const Json& params() { return settings::params("promo_params"); }

// The fallback serves for a missing key and for a value that cannot be read as a number.
double number_setting(const char* key, double fallback) {
  auto n = record::number_or_numeric_text(record::find(params(), key));
  return n ? *n : fallback;
}

// Pads to two digits, 7 giving "07", because dated_text insists on exactly ten characters.
std::string two(int v) { return (v < 10 ? "0" : "") + std::to_string(v); }

// Stands in for a missing end date, in the device's time zone. tm_mon counts from 0 and tm_year
// from 1900, so 4 becomes "05" and 124 becomes "2024".
std::string today_text() {
  const std::time_t t = static_cast<std::time_t>(now());
  std::tm tm{};
  localtime_r(&t, &tm);
  return two(tm.tm_mday) + "." + two(tm.tm_mon + 1) + "." + std::to_string(tm.tm_year + 1900);
}

// A file that cannot be loaded counts as 0 without a word; a loaded one without a usable number
// also gives 0, but logs a warning.
int read_count() {
  auto rec = utils::loadTable(kCountFile);
  if (!rec) return 0;
  auto n = record::number_or_numeric_text(record::find(*rec, "cnt"));
  if (!n) {
    debug("WARNING: " + std::string(kCountFile) + " holds no count; counting from 0");
    return 0;
  }
  // Converting a double outside the range of int is undefined, so the value is held first; the
  // limit of 1e9 also leaves room for the + 1 in count_show.
  return std::isfinite(*n) ? static_cast<int>(std::clamp<double>(*n, -1e9, 1e9)) : 0;
}

// Changes just "cnt" in the loaded table, so other keys of the file survive; anything but an
// object is replaced by a new one.
void count_show() {
  auto rec = utils::loadTable(kCountFile);
  Json out = rec && rec->is_object() ? *rec : Json::object();
  out["cnt"] = read_count() + 1;
  utils::saveTable(out, kCountFile);
}

}  // namespace

// --- texts -------------------------------------------------------------------------

const Row* row_for_index(int index) {
  // Compares the index field instead of using it as an array position, so 0, a negative number or
  // 17 ends in nullptr.
  for (const Row& r : kRows)
    if (r.index == index) return &r;
  return nullptr;
}

const Row* player_row() {
  const Json* idx = record::find(globals().session, "language_index");
  auto n = idx ? record::number(idx) : std::nullopt;
  // A missing or non-finite index counts as 1. The clamp keeps the cast defined: 5000 becomes
  // 1000, which still matches no row by index.
  const int index = n && std::isfinite(*n) ? static_cast<int>(std::clamp<double>(*n, -1, 1000)) : 1;
  // Mended: the game's languages list has its own order, so the row goes by the
  // English name (a German player reads German, not the second row's Chinese) rather than the index.
  if (const Json* entry = languages::entry(index)) {
    const std::string name = record::text(*entry, "name_english");
    for (const Row& r : kRows)
      if (name == r.name_english) return &r;
    // A listed language without a row shows the picture alone, not another language's row.
    if (!name.empty()) return nullptr;
  }
  return row_for_index(index);
}

// The English row turns "05.04.2030" into "04/05/2030" and puts that in place of its "%s". Places
// and digits are checked, not the calendar.
std::string dated_text(const Row& row, const std::string& date) {
  // The length comes first, so that positions 2 and 5 are known to exist when they are read.
  const bool shape = date.size() == 10 && date[2] == '.' && date[5] == '.';
  bool digits = shape;
  for (std::size_t i = 0; digits && i < date.size(); ++i)
    if (i != 2 && i != 5 && (date[i] < '0' || date[i] > '9')) digits = false;
  if (!digits) {
    debug("ERROR: could not parse date: " + date);
    return "";
  }
  const std::string d = date.substr(0, 2), m = date.substr(3, 2), y = date.substr(6, 4);
  std::string formatted;
  const std::string fmt = row.date_format;
  // Copies byte by byte, so the UTF-8 characters between the fields pass unchanged, as does a
  // percent sign before any other letter.
  for (std::size_t i = 0; i < fmt.size(); ++i) {
    if (fmt[i] == '%' && i + 1 < fmt.size() && (fmt[i + 1] == 'd' || fmt[i + 1] == 'm' || fmt[i + 1] == 'Y')) {
      formatted += fmt[i + 1] == 'd' ? d : fmt[i + 1] == 'm' ? m : y;
      ++i;
    } else {
      formatted += fmt[i];
    }
  }
  std::string text = row.text;
  const auto at = text.find("%s");
  return at == std::string::npos ? text : text.replace(at, 2, formatted);
}

// --- switch and limits ---------------------------------------------------------------

bool is_enabled() {
  const bool on = record::is_true(params(), "birthday_enabled");
  debug(std::string("promo is enabled: ") + (on ? "true" : "false"));
  return on;
}

// Returns whether a popup was opened. With the default options, as the button calls it, the switch
// alone decides and neither limit is read or updated.
bool check_show_promo(const ShowOptions& options) {
  if (!is_enabled()) {
    debug("WARNING: promo disabled - check_show_promo");
    return false;
  }
  State& s = state();
  bool allowed = true;
  // With the default limit of 1, a count of 0 passes and a count of 1 does not.
  if (options.check_count) allowed = read_count() < number_setting("birthday_max_shows", 1);
  const std::int64_t t = now();
  if (allowed && options.check_session) {
    const double delay = number_setting("birthday_session_delay", kDefaultSessionDelay);
    // Without an earlier show the last one is placed a full delay back, so nothing is left to
    // wait. With the default 21600, a show 600 seconds ago leaves 21000 and refuses.
    const double last = s.last_displayed ? static_cast<double>(*s.last_displayed) : static_cast<double>(t) - delay;
    allowed = delay - (static_cast<double>(t) - last) <= 0;
  }
  if (!allowed) return false;
  const Json* end = record::find(params(), "birthday_end_date");
  new_promo(end && !end->is_null() ? record::to_text(*end) : today_text());
  // Recorded after the popup is made, so a refused call uses up neither a show nor the session
  // delay.
  if (options.check_count) count_show();
  if (options.check_session) s.last_displayed = t;
  return true;
}

// --- the popup ---------------------------------------------------------------------

void Popup::create(const std::string& end_date) {
  name = "promo_birthday_popup";
  const auto m = lib_display_metrics::current();
  auto back = add_layer("back");
  // grow_in looks this layer up by the name "front"; the dark background is in "back" and so keeps
  // its full size while the picture grows.
  auto front = add_layer("front");
  auto bg = pd::new_rect(back.get(), 0, 0, m.W, m.H);
  bg->name = "promo_birthday_bg";
  bg->fill.color = {0, 0, 0, 1};
  bg->alpha = 0.75f;
  // A strong pointer here would make the popup and its own background hold each other.
  // shared_from_this needs the popup to be owned already, which new_promo sees to.
  std::weak_ptr<Popup> weak = std::static_pointer_cast<Popup>(shared_from_this());
  bg->add_touch_listener([weak](const pd::TouchEvent& e) {
    auto p = weak.lock();
    return p ? p->touch(e) : true;
  });
  (*items)["bg"] = bg;
  constexpr float kW = 384, kH = 216;
  auto picture = pd::new_image(front.get(), kPicture, kW, kH);
  picture->name = "promo_birthday_image";
  (*items)["promo_image"] = picture;
  // A platform stand-in: "OpenSans-Bold.ttf" is drawn with the wider DejaVu Sans Bold, so a line
  // that would pass the picture's width (the Spanish title) is drawn smaller to keep within it.
  auto fit = [](pd::Node& t) {
    constexpr float kMaxW = kW - 14;
    if (t.width() > kMaxW) t.xScale = t.yScale = kMaxW / t.width();
  };
  if (const Row* row = player_row()) {
    // The picture reaches from -108 to 108. The title's lower edge sits at -118 and the dated
    // line's upper edge at 118, a gap of 10 on either side.
    auto title = pd::new_text(front.get(), row->title, 0, -kH / 2 - 10, kFont, 20);
    fit(*title);
    title->name = "promo_birthday_title";
    title->anchorY = 1;
    title->align = "center";
    (*items)["title"] = title;
    auto text = pd::new_text(front.get(), dated_text(*row, end_date), 0, kH / 2 + 10, kFont, 16);
    text->name = "promo_birthday_text";
    fit(*text);
    text->anchorY = 0;
    text->align = "center";
    (*items)["text"] = text;
  }
  x = m.center_x;
  y = m.center_y;
  // Pairs with the start(false) in the destroy hook; hold_screen acts on a change of `started`, so
  // the saved back-key value is put back once.
  start(true);
  show();
}

void Popup::show() { promotions::popup_frame::grow_in(*this, 1); }

bool Popup::touch(const pd::TouchEvent& e) {
  auto bg = (*items)["bg"];
  if (e.phase == "began") {
    platform::input::set_focus(bg, e.id);
    finger_ = e.id;
    return true;
  }
  // The release has to come from the remembered finger while the background still holds its focus,
  // so letting go of a press begun elsewhere does not close the popup.
  if ((e.phase == "ended" || e.phase == "cancelled") && finger_ && *finger_ == e.id &&
      platform::input::focus(e.id) == bg) {
    platform::input::set_focus(nullptr, e.id);
    finger_.reset();
    // Mended: a touch the system cancels only lets go; only a finger lifted on the control presses it.
    if (e.phase == "cancelled") return true;
    // destroy() may drop the last other owner while this method is still running.
    auto keep = shared_from_this();
    destroy();
  }
  return true;
}

// Mended: ending puts the back-key flag back as it found it rather than to false, so a
// popup still open beneath (an open one is not closed first) keeps swallowing the back key.
void Popup::start(bool on) { promotions::popup_frame::hold_screen(on, started, key_event_blocked_before); }

PopupPtr new_promo(const std::string& end_date) {
  auto p = std::make_shared<Popup>();
  lib_object::extend_on_destroy(*p, [](lib_object::DisplayObject& o) {
    auto& self = static_cast<Popup&>(o);
    // A popup opened over this one has taken the entry by then; the comparison keeps the end of
    // the older one from clearing the newer.
    if (state().popup.lock().get() == &self) state().popup.reset();
    self.start(false);
  });
  // The stage has to own the popup, since check_show_promo drops the returned pointer and State
  // holds a weak one.
  pd::stage().root().insert(p);
  p->create(end_date);
  state().popup = p;
  return p;
}

PopupPtr popup() { return state().popup.lock(); }

// --- the button ----------------------------------------------------------------------

pd::NodePtr get_promo_button(const ButtonParams& p) {
  if (!is_enabled()) {
    debug("WARNING: promo disabled - show_promo_button");
    return nullptr;
  }
  auto b = platform::widget::new_push_button(p.group.get(), "images/interface/button_info.png",
                                             "images/interface/button_info_touch.png", 37, 37);
  b->name = "promo_button";
  b->x = p.x;
  b->y = p.y;
  // Passes no options, so the button still opens the popup when the automatic shows are used up.
  // The switch is asked again at the press.
  b->on_release = [](const Json&, const pd::NodePtr&) {
    check_show_promo();
    return true;
  };
  return b;
}

void reset() {
  // Has to come before the state is replaced, as the popup is found through it. The count file is
  // left as it is.
  if (auto p = state().popup.lock()) p->destroy();
  state() = State{};
}

}  // namespace promotions::promo_birthday
