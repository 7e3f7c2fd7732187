// The ad library's developer panel: a column of buttons that drive its
// operations by hand, and the rewarded unit's answers on its second video
// button and in an alert.
#include "game/core/settings.hpp"
#include "game/lib_ads/lib_ads_contract.hpp"
#include "game/lib_ads/lib_ads_v2.hpp"
#include "platform/native/native.hpp"
#include "platform/plugins/ad_plugins.hpp"
#include "platform/widget/push_button.hpp"

namespace lib_ads_v2 {
namespace {

namespace pw = platform::widget;
using lib_ads_contract::Column;

// Hook name used by the readiness checks on this panel. The video button, "Is video ready" and the
// relabel after playback share it, so all three ask about the same hook.
constexpr const char* kReadyHook = "hookname_1";
constexpr float kGroupGap = 10;

// Every action asks for the library as it is when pressed: a panel may
// outlive the library it was built over.
void with_layer(const std::function<void(Layer&)>& fn) {
  // With no library loaded get() returns null and the press does nothing. The reference is good
  // for this call only, so an action must not store it.
  if (Layer* l = get()) fn(*l);
}

// The weak pointer turns a late event into a no-op once the button is gone.
void label_video_button(const std::weak_ptr<pw::PushButton>& weak, bool ready) {
  if (auto b = weak.lock()) Column::relabel(*b, ready ? "Show video" : "Video not available");
}

// Builds a printable copy of each unit's waterfall. Optional fields are written only when set, so
// a key absent from the output means the field holds no value.
Json road_map_json(const Layer& l) {
  Json out = Json::object();
  for (const auto& [unit, entry] : l.road_map) {
    // Made safe: a hook's ids may be an account's keys, so only their last characters are printed.
    Json hooks = entry.hooks;
    // The loop rewrites the copied hooks in place, so the live road map keeps its full ids. The
    // contains() test comes before h[id] because operator[] would add a null entry for an absent
    // key.
    for (Json& h : hooks)
      for (const char* id : {"pid", "sid", "tid"})
        if (h.is_object() && h.contains(id) && !h[id].is_null()) h[id] = platform::plugins::mask_secret(h[id]);
    Json e = {{"counter", entry.counter}, {"hooks", hooks}};
    if (entry.starting_id) e["starting_id"] = *entry.starting_id;
    if (entry.listen_to) e["listen_to"] = *entry.listen_to;
    if (entry.mode) e["mode"] = *entry.mode;
    out[unit] = e;
  }
  return out;
}

}  // namespace

// Builds the buttons in a local column, puts its group into the panel and returns the panel for
// the caller to place. The actions capture no `this`; they reach the library through with_layer.
platform::display::NodePtr Layer::test(float x, float y) {
  auto panel = std::make_shared<lib_ads_contract::PanelGroup>();
  panel->name = "lib_ads_panel";
  panel->x = x;
  panel->y = y;
  Column c(0, 0, 0);
  // Captures the local column by reference, so this helper and gap may run only inside this call
  // and must not be stored in an action.
  auto add = [&c](const std::string& label, std::function<void()> action) {
    auto b = c.button(label, std::move(action));
    // Swaps the first eight characters of the column's node name for this panel's prefix:
    // "ad_test_init" would become "lib_ads_test_init". substr throws if the name is shorter than
    // that.
    b->name = "lib_ads_test_" + Column::node_name(label).substr(std::string("ad_test_").size());
    b->x = 0;
    return b;
  };
  auto gap = [&c] { c.y += kGroupGap; };

  add("Init", [] { with_layer([](Layer& l) { l.init(); }); });
  gap();
  add("Preload interstitial", [] { with_layer([](Layer& l) { l.preload_interstitial(); }); });
  add("Show interstitial", [] {
    // hook_names is an ordered set, so this takes the alphabetically first name: {"shop",
    // "level_end"} gives "level_end". An empty set falls back to "change_scene".
    with_layer([](Layer& l) { l.show_interstitial(Json(l.hook_names.empty() ? "change_scene" : *l.hook_names.begin())); });
  });
  add("Interstitial BAD HOOK", [] { with_layer([](Layer& l) { l.show_interstitial(Json("i_am_a_bad_hook_name")); }); });
  gap();
  add("Show banner", [] { with_layer([](Layer& l) { l.show_banner(); }); });
  add("Hide banner", [] { with_layer([](Layer& l) { l.hide_banner(); }); });
  add("Show NEXT banner", [] { with_layer([](Layer& l) { l.show_banner(true); }); });
  // Made without an action because the handler needs a pointer to the button itself, which exists
  // only after add returns. The handler holds it weakly; a shared pointer there would make the
  // button own itself and never be freed.
  auto keep = add(std::string("Keep banner hidden ") + (keep_banner_hidden ? "true" : "false"), nullptr);
  std::weak_ptr<pw::PushButton> weak_keep = keep;
  keep->on_release = [weak_keep](const Json&, const platform::display::NodePtr&) {
    with_layer([&weak_keep](Layer& l) {
      // Flips only the flag and calls neither show_banner nor hide_banner. The label is then
      // written from the stored value, so the two agree.
      l.keep_banner_hidden = !l.keep_banner_hidden;
      if (auto b = weak_keep.lock()) Column::relabel(*b, std::string("Keep banner hidden ") + (l.keep_banner_hidden ? "true" : "false"));
    });
    return true;
  };
  gap();
  add("Show Panel", [] { with_layer([](Layer& l) { l.show_panel(); }); });
  add("Hide Panel", [] { with_layer([](Layer& l) { l.hide_panel(); }); });
  gap();
  add("Load video", [] { with_layer([](Layer& l) { l.preload_video(); }); });
  auto video = add("Video not available", [] {
    with_layer([](Layer& l) {
      if (l.check_is_video_ready(kReadyHook).ok) l.show_video();
    });
  });
  // A fixed name replaces the one derived from the label, because this button's label changes
  // while the panel is open.
  video->name = "lib_ads_test_video";
  add("Is video ready", [] {
    with_layer([](Layer& l) {
      debug(std::string("VIDEO READY: ") + (l.is_video_ready(kReadyHook, true).ok ? "true" : "false"));
    });
  });
  gap();
  add("Change scene", [] { with_layer([](Layer& l) { l.change_scene(Json("change_scene")); }); });
  add("Reset times", [] {
    with_layer([](Layer& l) {
      l.global_last_ad_shown = 0;
      // In memory only: the state file follows at its next save.
      for (auto it = l.data.begin(); it != l.data.end();) {
        // Drops objects and arrays and keeps plain values: {"a": 3, "b": {"t": 5}} becomes {"a":
        // 3}. erase returns the next iterator, so the loop advances by itself only when it keeps
        // an entry.
        if (it->is_structured()) it = l.data.erase(it);
        else ++it;
      }
    });
  });
  add("Remove ads", [] { with_layer([](Layer& l) { l.remove_ads(); }); });
  add("Print roadmap", [] {
    with_layer([](Layer& l) { debug("ROAD MAP: " + road_map_json(l).dump(1)); });
  });
  gap();
  add("Download settings", [] { with_layer([](Layer& l) { l.get_remote_settings(); }); });
  gap();
  add("Loading screen", [] { with_layer([](Layer& l) { l.show_ad_loading_screen(true); }); });
  panel->insert(c.group);

  std::weak_ptr<pw::PushButton> weak_video = video;
  // Keeps the video button's label in step with the rewarded unit. The payload must be a JSON
  // object, since value() throws on other types.
  panel->listen("rewarded_video_event", [weak_video](const Json& e) {
    const Json action = e.value("action", Json());
    // Only a JSON true counts as success; a missing field, 1 or "true" is read as failure.
    const bool success = e.value("success", Json()) == Json(true);
    if (action == "preload") {
      label_video_button(weak_video, success);
    } else if (action == "playback_ended") {
      if (success) platform::native::show_alert("Thanks", "Thanks for watching.", {"No Problem"}, nullptr);
      else platform::native::show_alert("Huh", "No prize for you", {"Some other time"}, nullptr);
      // Readiness is asked again here because `success` tells whether the playback counted, not
      // whether another video is loaded. Without a library the label stays as it was.
      with_layer([&weak_video](Layer& l) { label_video_button(weak_video, l.is_video_ready(kReadyHook).ok); });
    }
    return false;
  });
  return panel;
}

}  // namespace lib_ads_v2
