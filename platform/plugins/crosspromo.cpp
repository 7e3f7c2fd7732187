/*
 * Answers questions about installed apps, and requests to open or install one, from settings,
 * recording each call first.
 */
#include "platform/plugins/crosspromo.hpp"

namespace platform::plugins {

using Json = nlohmann::json;

Json CrossPromo::get_installed_apps() {
  record("get_installed_apps");
  Json out = Json::array();
  if (const Json* list = get("installed"); list && list->is_array())
    for (const Json& p : *list)
      if (p.is_string()) out.push_back(p);
  return out;
}

bool CrossPromo::is_app_installed(const Json& request) {
  record("is_app_installed", request);
  // Without a package this is null, which matches no text entry. Entries are compared as JSON
  // values, so unlike get_installed_apps() this does not skip entries that are not text.
  const Json package = request.is_object() ? request.value("package", Json()) : Json();
  if (const Json* list = get("installed"); list && list->is_array())
    for (const Json& p : *list)
      if (p == package) return true;
  return false;
}

bool CrossPromo::open_app(const Json& request) {
  record("open_app", request);
  return flag("open_app", true);
}

bool CrossPromo::inline_install(const Json& request) {
  record("inline_install", request);
  return flag("inline_install", false);
}

CrossPromo& crosspromo() {
  static CrossPromo p;
  return p;
}

}  // namespace platform::plugins
