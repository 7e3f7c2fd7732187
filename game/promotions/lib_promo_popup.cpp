// The promotion popup, its show rules, the information button and the
// module's start.
#include <algorithm>
#include <cmath>

#include "game/audio/sounds.hpp"
#include "game/core/globals.hpp"
#include "game/core/languages.hpp"
#include "game/core/lib_cache.hpp"
#include "game/core/record.hpp"
#include "game/core/settings.hpp"
#include "game/core/utils.hpp"
#include "game/display/lib_display_metrics.hpp"
#include "game/display/osd.hpp"
#include "game/display/utils_screen.hpp"
#include "game/lib_ads/lib_ads.hpp"
#include "game/lib_ads/lib_ads_v2.hpp"
#include "game/promotions/lib_promo_state.hpp"
#include "game/promotions/promo_popup_frame.hpp"
#include "game/services/lib_deeplink.hpp"
#include "platform/display/stage.hpp"
#include "platform/display/texture.hpp"
#include "platform/fs/fs.hpp"
#include "platform/input/touch.hpp"
#include "platform/log/log.hpp"
#include "platform/skeleton/module.hpp"
#include "platform/text/csv.hpp"
#include "platform/widget/push_button.hpp"

namespace lib_promo {

using namespace detail;
namespace pd = platform::display;

namespace {

// Rows are looked up by name first and by position second, so the order of the table counts as
// well as its spelling: language index 1 is array element 0.
struct DateRow {
  const char* name;
  const char* format;
};
// By language index, from 1.
constexpr DateRow kDateFormats[] = {
    {"English", "%m/%d/%Y"},    {"Chinese", "%Y年%m月%d日"}, {"French", "%d/%m/%Y"},    {"German", "%d.%m.%Y"},
    {"Indonesian", "%d/%m/%Y"}, {"Italian", "%d/%m/%Y"},     {"Korean", "%Y년 %m월 %d일"}, {"Polish", "%d.%m.%Y"},
    {"Portugese", "%d/%m/%Y"},  {"Romunian", "%d.%m.%Y"},    {"Russian", "%d.%m.%Y"},   {"Spanish", "%d/%m/%Y"},
    {"Turkish", "%d.%m.%Y"},    {"Ukrainian", "%d.%m.%Y"},   {"Vietnamese", "%d/%m/%Y"}, {"Japanese", "%Y年%m月%d日"},
    {"Arabic", "%d/%m/%Y"},     {"Taiwan", "%Y年%m月%d日"},  {"Czech", "%d.%m.%Y"},     {"Danish", "%d-%m-%Y"},
    {"Dutch", "%d-%m-%Y"},      {"Finnish", "%d.%m.%Y"},     {"Hindi", "%d-%m-%Y"},     {"Malay", "%d/%m/%Y"},
    {"Norwegian", "%d.%m.%Y"},  {"Swedish", "%Y-%m-%d"},     {"Thai", "%d/%m/%Y"}};

// A list installed by init() wins over the game's own. The result is a reference that can point
// into the module state, so don't hold it across init() or reset().
const Json& languages_list() {
  const Json& own = state().languages;
  return own.is_array() ? own : languages::list();
}

// Either ads layer can own the screen. The second one may not exist yet, hence the null test.
bool full_screen_ad_on() {
  if (lib_ads::state().fullscreen_adverisment_mode) return true;
  const auto* layer = lib_ads_v2::get();
  return layer && layer->fullscreen_adverisment_mode;
}

bool inside(const pd::Node& node, float x, float y) { return platform::widget::is_within_bounds(node, x, y); }

// The sound ids a promotion may name: those of the game's sound table.
bool known_sound(const std::string& id) {
  // Without a sound manager no id counts as known, so a sound named by a promotion is then
  // refused.
  const auto* m = sounds::manager();
  return m && m->sounds_def.count(id) > 0;
}

// Accepts a number or text that reads as one. Infinities and NaN are refused because they would
// spoil the node's geometry.
std::optional<float> number_param(const Json& v) {
  auto n = record::number_or_numeric_text(&v);
  if (!n || !std::isfinite(*n)) return std::nullopt;
  return static_cast<float>(*n);
}

// Made safe: a promotion may set only placement, look and the touch fields on
// its elements; the data comes from the server, so anything else (a file, a
// listener, a size beyond the layout's) is left out.
void apply_params(pd::Node& node, const Json& params) {
  if (!params.is_object()) return;
  for (const auto& [key, v] : params.items()) {
    // Maps the key straight to the float it sets. A null result means the key is not a geometry
    // one and falls through to the typed checks below.
    float* field = key == "x" ? &node.x
                   : key == "y" ? &node.y
                   : key == "xScale" ? &node.xScale
                   : key == "yScale" ? &node.yScale
                   : key == "rotation" ? &node.rotation
                   : key == "alpha" ? &node.alpha
                   : key == "anchorX" ? &node.anchorX
                   : key == "anchorY" ? &node.anchorY
                                      : nullptr;
    if (field) {
      // The value is assigned, not multiplied, and a bad one leaves what the node already had.
      if (auto n = number_param(v)) *field = *n;
      else debug("WARNING: param " + key + " is not a number");
      continue;
    }
    if (key == "isVisible" || key == "is_button") {
      if (!v.is_boolean()) {
        debug("WARNING: param " + key + " is not a boolean");
        continue;
      }
      if (key == "isVisible") node.isVisible = v.get<bool>();
      else node.fields["is_button"] = v.get<bool>();
    } else if (key == "s_pressed") {
      // The press scale must be above 0 and at most 4: 0.9 shrinks the control while held, 1.2
      // swells it. A refused value leaves the field unset, and set_pressed() then uses 0.9.
      if (auto n = number_param(v); n && *n > 0 && *n <= 4) node.fields["s_pressed"] = *n;
      else debug("WARNING: param s_pressed refused: " + record::dump(v));
    } else if (key == "url") {
      if (v.is_string()) node.fields["url"] = v;
      else debug("WARNING: param url is not a text");
    } else if (key == "sound_id") {
      // When the id is refused the field stays unset, and touch() falls back to "button_sound".
      if (v.is_string() && known_sound(v.get<std::string>())) node.fields["sound_id"] = v;
      else debug("WARNING: param sound_id is not a sound of the game: " + record::dump(v));
    } else {
      debug("WARNING: param not allowed: " + key);
    }
  }
}

const std::string& bold_font() {
  static const std::string system_bold = "DejaVuSans-Bold";
  return state().font.empty() ? system_bold : state().font;
}

}  // namespace

// --- texts -------------------------------------------------------------------------

std::optional<std::string> date_format_for(std::string_view name_english, int index) {
  // The name beats the index: ("German", 1) gives the German format, not the English one. An
  // unknown name with index 2 gets the second row, and one with index 28 gets nothing, as the
  // table has 27 rows.
  for (const auto& row : kDateFormats)
    if (name_english == row.name) return std::string(row.format);
  const int n = static_cast<int>(std::size(kDateFormats));
  if (index >= 1 && index <= n) return std::string(kDateFormats[index - 1].format);
  return std::nullopt;
}

// Returns the 1-based language index with its English name, which is the key of the texts in a
// promotion. An index outside the list, or an entry without a name, gives {1, "English"}.
std::pair<int, std::string> player_language() {
  const Json* idx = record::find(globals().session, "language_index");
  auto n = idx ? record::number(idx) : std::nullopt;
  // Clamped while still a double, because converting an out-of-range double to int is undefined.
  // Both limits serve as "not in the list" for lists of ordinary length, and a missing index
  // counts as 1.
  const int index = n ? static_cast<int>(std::clamp<double>(*n, -1, 1000)) : 1;
  const Json& list = languages_list();
  if (index >= 1 && static_cast<std::size_t>(index) <= list.size()) {
    const std::string name = record::text(list[static_cast<std::size_t>(index - 1)], "name_english");
    if (!name.empty()) return {index, name};
  }
  return {1, "English"};
}

// Falls back to the English wording when the player's language has none, though the date still
// follows the player's own format. With has_date set, a missing format or an absent or unreadable
// date yields an empty string, so the player never sees a raw "%s".
std::string popup_text(const Json& definition, const std::string& language, int language_index, bool has_date,
                       const Json& end_date) {
  std::string text = record::text(definition, language);
  if (text.empty()) text = record::text(definition, "English");
  if (!has_date) return text;
  auto format = date_format_for(language, language_index);
  if (!format) {
    debug("ERROR: missing language definition");
    return "";
  }
  if (end_date.is_null()) {
    debug("WARNING: no end_date - date text left out");
    return "";
  }
  auto date = end_date.is_string() ? parse_end_date(end_date.get<std::string>()) : std::nullopt;
  if (!date) {
    debug("ERROR: could not parse date: " + record::to_text(end_date));
    return "";
  }
  // Just the first placeholder is filled, its two characters giving way to the date. For a Spanish
  // player "Ends %s" ends in day/month/year. A text without a placeholder is returned as it is.
  const auto at = text.find("%s");
  if (at == std::string::npos) return text;
  return text.replace(at, 2, format_date(*date, *format));
}

// In each entry "kind" names a table in the promotion's data and "idx" the item in that table. The
// numbers fit a 480 x 270 image: at 0.8 it is 384 x 216, so texts wrap at 384, and with y growing
// downwards from the centre, -113 and 113 lie 5 points beyond its edges at -108 and 108.
const Json& default_layout() {
  static const Json layout = Json::parse(R"([
    {"kind": "images", "idx": "promo_image", "params": {"xScale": 0.8, "yScale": 0.8}},
    {"kind": "texts", "idx": "title", "params": {"x": 0, "y": -113, "anchorY": 1}, "max_width": 384, "max_height": 47},
    {"kind": "texts", "idx": "event_info", "params": {"x": 0, "y": 113, "anchorY": 0}, "max_width": 384, "size": 8},
    {"kind": "texts", "idx": "event_ends", "params": {"x": 0, "y": 126, "anchorY": 0}, "max_width": 384,
     "max_height": 34, "size": 12, "has_date": true}
  ])");
  // Parsed once on first use and shared from then on, so callers can keep the reference.
  return layout;
}

// --- the popup ---------------------------------------------------------------------

void PromoPopup::create(const Json& data, const Json& end_date) {
  // The popup must already be owned by a shared_ptr here, since make_touchable() and start() call
  // shared_from_this(). new_promo() sees to that.
  name = "promo_popup";
  // The popup keeps its own copy, so it stays intact when the module drops or replaces its
  // promotion data. The layout reference below may point into this copy, so it must not be changed
  // while the items are built.
  promo_data = data.is_object() ? data : Json::object();
  const auto folder = promo_folder(promo_data);
  const Json* own_layout = record::find(promo_data, "layout");
  // An empty array counts as a layout too and leaves just the backdrop and the close button.
  const Json& layout = own_layout && own_layout->is_array() ? *own_layout : default_layout();
  const auto language = player_language();
  const auto m = lib_display_metrics::current();

  auto back = add_layer("back");
  auto front = add_layer("front");
  auto bg = pd::new_rect(back.get(), 0, 0, m.W, m.H);
  bg->name = "promo_bg";
  bg->fill.color = {0, 0, 0, 1};
  bg->alpha = 0.75f;
  // The backdrop carries no "is_button", so touch() skips the bounds test for it: a finger that
  // goes down on the backdrop and lifts anywhere closes the popup.
  make_touchable(bg);
  (*items)["bg"] = bg;

  for (const Json& entry : layout) {
    if (!entry.is_object()) continue;
    const std::string kind = record::text(entry, "kind");
    const Json* idv = record::find(entry, "idx");
    // An idx written as a number is turned into text, as the keys of the item tables are text.
    const std::string idx = idv ? (idv->is_string() ? idv->get<std::string>() : record::to_text(*idv)) : "";
    const Json* table = record::find(promo_data, kind);
    const Json* el = table && table->is_object() ? record::find(*table, idx) : nullptr;
    // An item without a definition is merely left out and the popup still opens, unlike an
    // unusable image, which makes the whole popup fail.
    if (!el || !el->is_object()) {
      debug("WARNING: item definition does not exist: " + idx + " (" + kind + ")");
      continue;
    }
    NodePtr node;
    if (kind == "images") {
      const std::string file = record::text(*el, "image");
      const std::string path = folder ? *folder + file : "";
      // The order matters: the folder is tested before it is dereferenced, and the name is checked
      // before it is used to look for files. Both the file found under the plain path and the
      // suffixed variant have to pass.
      if (!folder || !is_plain_png_name(file) || !pd::texture_file_exists(path, pd::BaseDir::Caches) ||
          !is_png_file(*folder + suffixed_name(file))) {
        debug("ERROR: image could not be loaded: " + file);
        // The loop carries on after a failure, so one run logs each unusable image. The popup is
        // torn down after the loop.
        failed = true;
        continue;
      }
      auto img = pd::new_image(front.get(), path, static_cast<float>(record::number(*el, "width", 0)),
                               static_cast<float>(record::number(*el, "height", 0)), pd::BaseDir::Caches);
      // A platform stand-in: the mask loader takes the "-hd" file on large screens and keeps its
      // size in points (the 0.5 scale), so both variants cover the same 496 x 288 points.
      if (record::text(*el, "mask") == kMaskName)
        img->set_mask(pd::load_texture(std::string(kResourceFolder) + "event_mask.png"));
      node = img;
    } else if (kind == "texts") {
      const std::string text =
          popup_text(*el, language.second, language.first, record::truthy(entry, "has_date"), end_date);
      // The layout entry's size comes before the item's own. The item is asked only if the entry
      // gives no number, so an entry size of 0 ends at the default of 16.
      auto size = record::number(record::find(entry, "size"));
      if (!size) size = record::number(record::find(*el, "size"));
      auto t = pd::new_text(front.get(), text, static_cast<float>(record::number(*el, "x", 0)),
                            static_cast<float>(record::number(*el, "y", 0)), bold_font(),
                            static_cast<float>(size && *size > 0 ? *size : 16));
      // Wrapping has to be set before the height is read below, because it decides the number of
      // lines.
      if (auto w = record::number(record::find(entry, "max_width")); w && *w > 0) t->set_wrap_width(static_cast<float>(*w));
      t->align = record::text(entry, "align", "center");
      // Text that is too tall shrinks on both axes to keep its proportions: a height of 68 against
      // a limit of 34 gives a scale of 0.5. An xScale or yScale in the params applied later
      // replaces this.
      if (auto mh = record::number(record::find(entry, "max_height")); mh && *mh > 0 && t->height() > *mh) {
        const float s = static_cast<float>(*mh / t->height());
        t->xScale = t->yScale = s;
      }
      node = t;
    } else {
      debug("ERROR: unknown layout item kind: " + kind + " " + idx);
      continue;
    }
    node->name = idx;
    // Layout params go first and the item's own second, so the item wins: a layout y of -113
    // followed by an item y of -100 ends at -100.
    apply_params(*node, record::object_or_empty(entry, "params"));
    apply_params(*node, record::object_or_empty(*el, "params"));
    // A layout item gets a touch listener only through an accepted "url", and only if the deeplink
    // module is running. This must follow apply_params(), which sets that field.
    if (node->fields.contains("url") && lib_deeplink::module().initialized) make_touchable(node);
    (*items)[idx] = node;
  }

  // This happens before start() and show(), so a failed popup neither takes over the keys nor
  // appears. The event is logged once per module state, while the failed flag tells
  // check_show_promo() what happened.
  if (failed) {
    if (!state().image_error_logged) {
      state().image_error_logged = true;
      log_event("promo_image_error", Json::object());
    }
    destroy();
    return;
  }

  // A layout item named "close_button" takes the place of the stock one.
  if (!items->count("close_button")) {
    // The parent is the popup itself, not the front layer, so the content scale below leaves the
    // button at its full 40 points. Half of that is the 20 used in its position.
    auto close = pd::new_image(this, std::string(kResourceFolder) + "xp_cancel.png", 40, 40);
    close->name = "close_button";
    // Mended: the insets are read at each build, not once at load: before the
    // window is up they read as 0 and put the button under a notch.
    close->x = m.W / 2 - 20 - static_cast<float>(utils::get_safe_offset());
    close->y = -m.H / 2 + 20 + static_cast<float>(utils::get_safe_offset("portrait"));
    close->fields["is_button"] = true;
    make_touchable(close);
    (*items)["close_button"] = close;
  }

  content_scale = 1;
  // Measured once the items are in and while the layer is still unscaled. The content only ever
  // shrinks: a layer 496 wide on a safe width of 480 has 460 usable and gets about 0.93. An empty
  // layer keeps 1.
  const float front_w = front->width();
  double usable = utils::get_safe_width();
  if (usable <= 0) usable = m.W;
  usable -= 20;
  if (front_w > 0 && usable < front_w) content_scale = static_cast<float>(usable / front_w);
  front->xScale = front->yScale = content_scale;

  x = m.center_x;
  y = m.center_y;
  start(true);
  show();
}

// The node owns the listener and the popup holds the node, so strong pointers in the lambda would
// form a cycle and keep both alive. If either is gone, the touch is still reported as handled.
void PromoPopup::make_touchable(const NodePtr& node) {
  std::weak_ptr<PromoPopup> weak = std::static_pointer_cast<PromoPopup>(shared_from_this());
  std::weak_ptr<pd::Node> target = node;
  node->add_touch_listener([weak, target](const pd::TouchEvent& e) {
    auto p = weak.lock();
    auto t = target.lock();
    return p && t ? p->touch(e, t) : true;
  });
}

void PromoPopup::set_pressed(const NodePtr& node, bool pressed) {
  Json& f = node->fields;
  if (f.value("pressed", false) == pressed) return;
  // The resting scale is stored at the first press and each later change starts from it, so
  // presses don't add up: 0.8 goes to 0.72 and back to 0.8.
  if (!f.contains("scale_x")) {
    f["scale_x"] = node->xScale;
    f["scale_y"] = node->yScale;
  }
  f["pressed"] = pressed;
  const float s = pressed ? static_cast<float>(record::number(f, "s_pressed", 0.9)) : 1.0f;
  node->xScale = f["scale_x"].get<float>() * s;
  node->yScale = f["scale_y"].get<float>() * s;
}

bool PromoPopup::touch(const pd::TouchEvent& e, const NodePtr& target) {
  const bool is_button = target->fields.value("is_button", false) == true;
  // The control takes the focus for this finger. Later phases count only while it still holds it,
  // so a second finger or a touch begun elsewhere can't press it.
  if (e.phase == "began") {
    platform::input::set_focus(target, e.id);
    finger_ = e.id;
    if (is_button) set_pressed(target, true);
    return true;
  }
  if (platform::input::focus(e.id) != target) return true;
  if (e.phase == "moved") {
    // Sliding off a held button releases its look, and sliding back presses it again. The outcome
    // is settled when the finger lifts.
    if (is_button) set_pressed(target, inside(*target, e.x, e.y));
    return true;
  }
  if (e.phase != "ended" && e.phase != "cancelled") return true;
  platform::input::set_focus(nullptr, e.id);
  finger_.reset();
  if (is_button) set_pressed(target, false);
  // Mended: a touch the system cancels only lets go; only a finger lifted on the control presses it.
  if (e.phase == "cancelled") return true;
  if (auto* s = sounds::manager()) s->play_sound(record::text(target->fields, "sound_id", "button_sound"));
  if (is_button && !inside(*target, e.x, e.y)) return true;
  auto keep = shared_from_this();  // the link may close what holds this popup
  const std::string url = record::text(target->fields, "url");
  if (!url.empty() && lib_deeplink::module().initialized) {
    // Only the logged link is cut to 90 characters; the handler gets it in full.
    log_event("promo_click", {{"url", url.size() > 90 ? url.substr(0, 90) : url}});
    lib_deeplink::handle_deeplink_url(url);
  }
  close();
  return true;
}

// A popup that is not the module's open one (a stale or test one) closes only
// itself, never the one on screen.
void PromoPopup::close() {
  if (state().popup.lock().get() == this) {
    destroy_promo_popup();
    return;
  }
  destroy();
}

// Both the press that closes the popup and any other phase of the back key are reported as
// handled. Other keys are passed on.
bool PromoPopup::key(const std::string& key_name, const std::string& phase) {
  if (key_name != "back") return false;
  if (phase == "down") {
    debug("INFO: back button");
    close();
  }
  return true;
}

void PromoPopup::start(bool on) {
  // Nothing is done when hold_screen() reports false. Past this point the old key listener goes
  // before a new one is added, so the popup never has two; an id of 0 means none.
  if (!promotions::popup_frame::hold_screen(on, started, key_event_blocked_before)) return;
  if (key_listener_) platform::input::remove_key_listener(key_listener_);
  key_listener_ = 0;
  if (on) {
    std::weak_ptr<PromoPopup> weak = std::static_pointer_cast<PromoPopup>(shared_from_this());
    key_listener_ = platform::input::add_key_listener([weak](const platform::input::KeyEvent& e) {
      auto p = weak.lock();
      return p ? p->key(e.keyName, e.phase) : false;
    });
  }
}

void PromoPopup::show() { promotions::popup_frame::grow_in(*this, content_scale); }

PopupPtr new_promo(const Json& data, const Json& end_date) {
  auto p = std::make_shared<PromoPopup>();
  // The hook is set before create() runs, because create() can destroy the popup itself on a bad
  // image. The caller has to enter the popup in the module state; this function does not.
  lib_object::extend_on_destroy(*p, [](lib_object::DisplayObject& o) {
    auto& self = static_cast<PromoPopup&>(o);
    // A popup that isn't the module's open one must leave that entry alone.
    if (state().popup.lock().get() == &self) state().popup.reset();
    if (auto f = self.finger(); f && platform::input::focus(*f)) {
      // The focus may have passed to something else since the finger went down, so it is let go
      // only if the focused node is this popup or lies inside it.
      for (auto* n = platform::input::focus(*f).get(); n; n = n->parent())
        if (n == &self) {
          platform::input::set_focus(nullptr, *f);
          break;
        }
    }
    self.start(false);
  });
  pd::stage().root().insert(p);
  p->create(data, end_date);
  return p;
}

// --- show rules --------------------------------------------------------------------

bool is_enabled(const std::optional<std::string>& promo_name) {
  const Json& params = settings::params("promo_params");
  if (!record::is_true(params, "enabled")) return false;
  // Made safe: a name that is not one plain component could reach files outside the promotion's folders, so it
  // leaves the promotion off (an unset name leaves it on, with nothing to fetch).
  const Json* raw = record::find(params, "promo_name");
  const bool named = raw && !raw->is_null();
  auto name = current_promo_name();
  if (named && !name) return false;
  if (const Json* end = record::find(params, "end_date"); end && end->is_string())
    if (auto d = parse_end_date(end->get<std::string>())) {
      const Date t = today();
      // Dates compare as one number in which the month outweighs any day: month 3 day 1 gives 301,
      // above 228 for month 2 day 28. The test is strict, so the promotion still runs on its end
      // day. A missing or unreadable end date sets no limit.
      if (t.year * 10000 + t.month * 100 + t.day > d->year * 10000 + d->month * 100 + d->day) {
        debug("WARNING: promo disabled - end_date passed: " + end->get<std::string>());
        return false;
      }
    }
  // Without an argument the name is not compared. With one it must equal the current name, and an
  // unset current name matches nothing.
  return !promo_name || (name && *promo_name == *name);
}

bool check_show_promo(const ShowOptions& options) {
  platform::input::bus().dispatch("deeplink", {{"action", "destroy_hint"}});
  if (!is_enabled()) {
    debug("WARNING: promo disabled - check_show_promo");
    return false;
  }
  State& s = state();
  bool allowed = true;
  if (options.check_count) {
    // A missing count reads as 0. With the default limit of 1 the first show passes (0 < 1) and
    // the second does not (1 < 1).
    auto cnt = record::number_or_numeric_text(record::find(load_local_data(), "cnt"));
    allowed = (cnt ? *cnt : 0) < get_number_setting("max_shows", 1);
  }
  const std::int64_t t = now();
  if (allowed && options.check_session) {
    const double delay = get_number_setting("session_delay", kDefaultSessionDelay);
    // If nothing was shown yet, the last time is taken as exactly one delay ago, which makes the
    // remainder 0 and passes. With a delay of 300 and a show 100 ago, 200 remain and the popup is
    // held back.
    const double last = s.last_displayed ? static_cast<double>(*s.last_displayed) : static_cast<double>(t) - delay;
    allowed = delay - (static_cast<double>(t) - last) <= 0;
  }
  // Asked after the count and session rules, so a popup those rules hold back doesn't set off
  // loading of the data.
  if (allowed) allowed = ensure_promo_data();
  if (allowed && full_screen_ad_on()) allowed = false;
  // With check_only the answer comes back without a popup or a count, but the hint event and the
  // data request above have already gone out.
  if (options.check_only || !allowed) return allowed;

  destroy_promo_popup();
  const Json* end = record::find(settings::params("promo_params"), "end_date");
  auto popup = new_promo(s.promo_data, end ? *end : Json());
  // The popup has already destroyed itself. Clearing the data makes the next check start from
  // ensure_promo_data() with nothing held, not with the same unusable images.
  if (popup->failed) {
    s.popup.reset();
    s.promo_data = nullptr;
    return false;
  }
  // The state keeps a weak reference, so the display tree is what keeps the popup alive.
  s.popup = popup;
  log_event("promo_shown", {{"from_button", !options.check_count && !options.check_session}});
  // Counted only once the popup is really up, so a failed attempt doesn't use up a show. The
  // record is loaded and changed as a whole to keep its other keys.
  if (options.check_count) {
    Json rec = load_local_data();
    auto cnt = record::number_or_numeric_text(record::find(rec, "cnt"));
    rec["cnt"] = whole(cnt ? *cnt : 0) + 1;
    save_local_data(rec);
  }
  if (options.check_session) s.last_displayed = t;
  return true;
}

bool show_promo_popup(bool notify_not_ready) {
  if (!is_enabled()) return false;
  // Runs with the default options. When it returns false the reason isn't known here, so the
  // notice covers refusals by any rule, not just missing data.
  if (check_show_promo({})) return true;
  if (notify_not_ready) {
    const auto m = lib_display_metrics::current();
    // Draws the notice twice: first a half-transparent black copy shifted by 1 point as the
    // shadow, then the light text at the centre on top of it.
    for (int shadow = 1; shadow >= 0; --shadow) {
      osd::Params p;
      p.text = languages::text("promo_not_ready", kNotReady);
      p.font = bold_font();
      p.size = 10;
      p.x = m.center_x + static_cast<float>(shadow);
      p.y = m.center_y + static_cast<float>(shadow);
      p.color = shadow ? std::vector<float>{0, 0, 0, 0.5f} : std::vector<float>{0.9f, 0.9f, 0.9f};
      p.disable_bitmap = true;
      p.distance = 30;
      p.fadeout_delay = 500;
      osd::show(p);
    }
  }
  return false;
}

NodePtr get_promo_button(const ButtonOptions& options) {
  // Force creates the button even for a disabled promotion, but its release goes through
  // show_promo_popup(), which tests is_enabled() again and then does nothing.
  if (!options.force && !is_enabled()) {
    debug("WARNING: promo disabled - show_promo_button");
    return nullptr;
  }
  const std::string off = options.image_off.empty() ? std::string(kResourceFolder) + "button_info.png" : options.image_off;
  const std::string on = options.image_on.empty() ? std::string(kResourceFolder) + "button_info_touch.png" : options.image_on;
  auto b = platform::widget::new_push_button(options.group.get(), off, on, options.width, options.height);
  b->name = "promo_info_button";
  b->x = options.x;
  b->y = options.y;
  // Copied out because the button outlives the options reference; the lambda must not capture
  // that.
  const bool notify = options.notify_not_ready;
  b->on_release = [notify](const Json&, const NodePtr&) {
    show_promo_popup(notify);
    return true;
  };
  return b;
}

void destroy_promo_popup() {
  // The local pointer keeps the popup alive through its own teardown. The state entry is cleared
  // first, so code run by destroy() already finds no open popup.
  auto p = state().popup.lock();
  state().popup.reset();
  if (p) p->destroy();
}

PopupPtr promo_popup() { return state().popup.lock(); }

// --- start and resume --------------------------------------------------------------

namespace {

bool on_system(const Json& e) {
  // The system may empty the cache folder while the game is in the background. The open popup is
  // checked against its own data, closed if its images are gone, and the data is asked for again.
  if (record::text(e, "type") != "applicationResume") return false;
  auto p = state().popup.lock();
  if (p && !promo_images_present(p->promo_data)) {
    debug("WARNING: images of the open popup are gone from the cache (resume) - popup closed");
    destroy_promo_popup();
    if (is_enabled()) ensure_promo_data();
  }
  return false;
}

}  // namespace

void init(const InitParams& params) {
  State& s = state();
  s.font = params.font_name;
  Json given = params.languages_def;
  // The definition is either the list itself or the name of a module that returns it; a module
  // that fails to load becomes null and installs nothing.
  if (given.is_string()) {
    const auto mod = platform::skeleton::load_module(given.get<std::string>());
    given = mod ? *mod : Json();
  }
  if (given.is_array()) s.languages = given;
  else if (!params.languages_def.is_null()) debug("WARNING: languages_def names no languages list; the game's is kept");
  clean_cache();
  if (is_enabled()) ensure_promo_data();
  // Added only once, so calling init() again doesn't make the module answer each system event
  // twice.
  if (!s.system_listener) s.system_listener = platform::input::bus().add("system", on_system);
  s.initialized = true;
}

bool initialized() { return state().initialized; }
const std::string& font_name() { return state().font; }

void test(const std::string& kind, std::function<void(bool, const Json&)> callback) {
  // The callback is dropped without being called when the debug flag is off or the kind is not
  // "download".
  if (!settings::flag("debug")) return;
  if (kind == "download") download_promo(std::move(callback), false);
}

bool generate_json_template(const TemplateOptions& options) {
  if (!globals().is_simulator || !globals().is_simulator()) {
    platform::log::debug("LIB_PROMO", "ERROR: generate_json_template() only available on simulator !!!");
    return false;
  }
  const std::string file = options.csv_filename.empty() ? "_import/lib_promo.csv" : options.csv_filename;
  auto bytes = platform::fs::read_file(file, platform::fs::Folder::Resource);
  auto table = bytes ? platform::text::read_csv(*bytes, 0, file) : std::nullopt;
  if (!table) {
    platform::log::debug("LIB_PROMO", "ERROR: texts table not readable: " + file);
    return false;
  }
  // Turns the table round into id, then column, then cell. Rows without an ID are skipped, and a
  // repeated ID replaces the earlier row.
  Json texts = Json::object();
  for (const auto& row : table->rows) {
    auto id = row.find("ID");
    if (id == row.end() || id->second.empty()) continue;
    Json t = Json::object();
    for (const auto& [col, cell] : row)
      if (col != "ID") t[col] = cell;
    texts[id->second] = t;
  }
  for (const Json& lang : languages_list()) {
    const std::string english = record::text(lang, "name_english");
    const std::string tag = record::text(lang, "csv_tag");
    if (english.empty()) continue;
    // Columns headed by a short tag are renamed to the language's English name, since popup_text()
    // looks texts up by that name: a tag "de" would become "German".
    if (!tag.empty() && tag != english)
      for (auto& [id, t] : texts.items())
        if (t.contains(tag)) {
          t[english] = t[tag];
          t.erase(tag);
        }
    // Only reports and never stops the export. A column with an empty cell counts as present;
    // popup_text() shows the English text in that case.
    bool all = true;
    for (const auto& [id, t] : texts.items()) all = all && t.contains(english);
    debug(std::string(all ? "INFO: text OK for language: " : "WARNING: missing text for language: ") + english);
  }
  std::string event = options.event_name.empty() ? "promo_event" : options.event_name;
  for (char& c : event)
    if (c == ' ') c = '_';
  Json data = {{"event_name", event}, {"texts", texts}};
  data["images"] = options.images.is_object()
                       ? options.images
                       : Json{{"promo_image",
                               {{"image", "promo_image.png"}, {"width", 480}, {"height", 270},
                                {"params", {{"xScale", 0.8}, {"yScale", 0.8}}}}}};
  if (options.layout.is_array()) data["layout"] = options.layout;
  return utils::saveTable(data, kDataFile);
}

void reset() {
  State& s = state();
  // The popup goes first, because its destroy hook reads the module state. The request and the
  // listener are released while their handles are still held, as the last line wipes them.
  if (auto p = s.popup.lock()) p->destroy();
  if (s.request) s.request->cancel_request();
  if (s.system_listener) platform::input::bus().remove(s.system_listener);
  s = State{};
}

}  // namespace lib_promo
