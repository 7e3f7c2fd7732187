#pragma once
// The HUD over plain rooms with every dialog of the interface registered, the
// ad layer and game services in their stand-in state, and helpers to reach
// the open dialogs by slot and to read the analytics sent.
#include <ctime>
#include <string>
#include <vector>

#include "game/core/languages.hpp"
#include "game/ui/dialog_frame.hpp"
#include "game/home/interface/interface_module.hpp"
#include "game/home/interface/main_interface.hpp"
#include "game/lib_ads/lib_ads.hpp"
#include "game/lib_ads/lib_ads_extras.hpp"
#include "game/lib_ads/lib_ads_v2.hpp"
#include "game/services/gamenetworks/lib_gamenetworks.hpp"
#include "tests/game/home/hud_fixture.hpp"

class Dialogs : public Hud {
 protected:
  void SetUp() override {
    Hud::SetUp();
    lib_ads::reset();
    lib_ads_v2::reset();
    lib_banners_logic::reset();
    lib_gamenetworks::reset();
    hli::register_dialogs();
    globals().curr_lang = languages::load_texts_for(1);
    record("analytics_event");
    globals().session["show_video"] = true;
  }
  void TearDown() override {
    Hud::TearDown();
    lib_ads::reset();
    lib_ads_v2::reset();
    lib_banners_logic::reset();
    lib_gamenetworks::reset();
  }
  hli::MainInterface& hud() { return *hli::module().main_interface; }
  std::shared_ptr<hli::FrameDialog> slot(const std::string& key = "popup_dialog") {
    auto& h = hli::module().main_interface;
    return h ? std::dynamic_pointer_cast<hli::FrameDialog>(h->item(key)) : nullptr;
  }
  // The centre of a named node of the open dialogs in content points.
  platform::display::Vec2 centre(const platform::display::NodePtr& n) {
    auto b = n->content_bounds();
    return {(b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2};
  }
  void tap_node(const platform::display::NodePtr& n) {
    auto c = centre(n);
    tap(c.x, c.y);
  }
  // Epoch seconds of a local time on the fixture's day (+ days).
  std::int64_t local(int hour, int minute, int second, int days = 0) {
    std::time_t t = static_cast<std::time_t>(now);
    std::tm tm{};
    localtime_r(&t, &tm);
    tm.tm_hour = hour;
    tm.tm_min = minute;
    tm.tm_sec = second;
    tm.tm_mday += days;
    tm.tm_isdst = -1;
    return static_cast<std::int64_t>(std::mktime(&tm));
  }
  std::vector<Json> analytics(const std::string& name) {
    std::vector<Json> out;
    for (auto& e : heard["analytics_event"])
      if (e.value("log_name", Json()) == name) out.push_back(e.value("log_params", Json()));
    return out;
  }
};
