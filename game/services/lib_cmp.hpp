#pragma once
// Consent to advertising and data use, through one of two providers
// ("google_ump" or "sfbx", setting `cmp_provider`). init() asks once at
// launch and answers through its callback and "lib_cmp_event" {phase "init"}
// (also {timeout true} when no answer has come after `cmp_init_timeout` ms,
// and {retry n} after a background retry of the Google provider succeeded).
// Without a provider every query answers false and can_display_ads() its
// default.
#include <functional>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/display/node.hpp"

namespace lib_cmp {

using Json = nlohmann::json;

// The default privacy-settings button.
struct ButtonDef {
  std::string icon = "gdpr/gdpr_icon.png";
  float width = 40, height = 38;
  std::optional<float> offset_x, offset_y, offset, x, y;
  // Where the button goes; null: the stage.
  platform::display::Node* group = nullptr;
  // Set when the caller handed something that is not a display group.
  bool group_is_not_a_group = false;
  std::function<bool()> check_enabled;
  std::function<void()> on_began, on_ended;
};

struct InitParams {
  std::function<void(const Json& result)> callback;
  bool settings_button = false;
  ButtonDef button_def;
  bool display_consent = false;
  bool fullscreen = false;
  // Debug runs in the simulator: ads wait this long (non-numbers: 10000 ms).
  std::optional<Json> simulate_consent_delay;
};

// Chooses the provider and takes its plugin (init() loads the module when
// nothing did).
void load();
bool loaded();
void init(const InitParams& params);
// Whether init() has run in this run.
bool initialized();

bool can_display_ads();
bool is_subject_to_gdpr();
bool is_consent_given();
bool is_consent_accepted();
bool is_privacy_options_required();
// Opens the provider's privacy-options form (the settings screen's button).
void show_gdpr_settings();
Json get_all_consentables();
Json get_all_extra_vendors();
void retry_google_ump();
int retry_count();
// The default settings button on screen, or null.
platform::display::NodePtr settings_button();
// Ends the settings button, the debug runs' listener to the provider's own
// events and any retrying; the queries keep working.
void destroy();
void reset();

}  // namespace lib_cmp
