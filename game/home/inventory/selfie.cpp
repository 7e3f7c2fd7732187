// The pet's photo: a record of every skeleton picture and the tints, saved
// as "selfie.json", and the pet redrawn from it in a framed photo.
#include <cmath>

#include "game/character/lib_character.hpp"
#include "game/core/utils.hpp"
#include "game/home/inventory/home_lib_inventory.hpp"
#include "game/state/lib_stats.hpp"
#include "platform/display/shapes.hpp"
#include "platform/display/stage.hpp"
#include "platform/text/file_faults.hpp"

namespace home_lib_inventory {

namespace {
namespace pd = platform::display;
const std::string kSelfieFolder = "images/home/livingroom/";

// Made safe: an attachment name read back from the file becomes a path below the pet's folder, so one that could leave it is refused.
bool safe_name(const std::string& n) {
  return !n.empty() && n[0] != '/' && n.find('\\') == std::string::npos && n.find("..") == std::string::npos &&
         n.find(':') == std::string::npos;
}

bool numbers_ok(const Json& e) {
  for (const char* k : {"width", "height", "x", "y", "rotation", "xScale", "yScale"})
    if (e.contains(k) && !e[k].is_number()) return false;
  return e.contains("width") && e.contains("height");
}

bool colour_ok(const Json& c) {
  if (!c.is_array() || c.size() != 3) return false;
  for (auto& v : c)
    if (!v.is_number() || v.get<double>() < 0 || v.get<double>() > 1) return false;
  return true;
}

// What of a photo read back cannot be drawn as saved, each with what it should be.
std::vector<std::string> selfie_faults(const Json& record) {
  std::vector<std::string> out;
  const Json list = record.value("character_data", Json());
  if (!list.is_array()) {
    out.push_back("character_data (not a list of pictures)");
  } else {
    int skipped = 0;
    for (const Json& e : list) {
      const Json name = e.is_object() ? e.value("name", Json()) : Json();
      skipped += !(name.is_string() && safe_name(name.get<std::string>()) && numbers_ok(e));
    }
    if (skipped) out.push_back("character_data: " + std::to_string(skipped) + " picture(s) (not a named picture with its size)");
    int uncoloured = 0;
    for (const Json& e : list) uncoloured += e.is_object() && e.contains("color") && !colour_ok(e["color"]);
    if (uncoloured)
      out.push_back("character_data: " + std::to_string(uncoloured) + " colour(s) (not three numbers from 0 to 1)");
  }
  if (record.contains("tint_data") && !record["tint_data"].is_object()) {
    out.push_back("tint_data (not a table)");
  } else if (record.contains("tint_data")) {
    const Json& t = record["tint_data"];
    for (const char* k : {"hair_color_id", "hue_slider_value"})
      if (t.contains(k) && !t[k].is_null() && !t[k].is_number()) out.push_back(std::string("tint_data.") + k + " (not a number)");
    for (const char* k : {"eyelashes_col_1", "eyelashes_col_2"})
      if (t.contains(k) && !t[k].is_null() && !t[k].is_object()) out.push_back(std::string("tint_data.") + k + " (not a colour)");
    if (t.contains("fur_attachments") && !t["fur_attachments"].is_array())
      out.push_back("tint_data.fur_attachments (not a list)");
  }
  return out;
}

// A platform stand-in: the pet's fur pictures lie below "pet/" while the pet names its fur parts
// without that folder (it matches them the same way), so either spelling counts.
bool listed(const Json& list, const std::string& name) {
  if (!list.is_array()) return false;
  for (auto& v : list)
    if (v.is_string() && (v == name || "pet/" + v.get<std::string>() == name)) return true;
  return false;
}

}  // namespace

Json new_selfie_data(const lib_character::Character* character) {
  if (!character || !character->char_skeleton() || !character->char_skeleton()->group()) return nullptr;
  Json list = Json::array();
  for (const auto& child : character->char_skeleton()->group()->children()) {
    const Json& a = child->fields.value("attachment", Json());
    if (!a.is_object()) continue;
    Json entry = {{"name", a.value("name", "")},
                  {"width", a.value("width", 0.0)},
                  {"height", a.value("height", 0.0)},
                  {"x", child->x},
                  {"y", child->y},
                  {"rotation", child->rotation},
                  {"xScale", child->xScale},
                  {"yScale", child->yScale}};
    // A platform stand-in: the pet's skeleton colours one white picture per fur and eye skin, so each
    // picture's colour is kept beside it; a record without it draws the pictures as they are.
    const auto& t = child->tint;
    if (t.r != 1 || t.g != 1 || t.b != 1) entry["color"] = {t.r, t.g, t.b};
    list.push_back(std::move(entry));
  }
  Json tints = {{"character_id", lib_stats::get_character_data("color")},
                {"hair_color_id", lib_stats::get_character_data("hair_color_id")},
                {"eyelashes_col_1", lib_stats::get_character_data("eyelashes_col_1")},
                {"eyelashes_col_2", lib_stats::get_character_data("eyelashes_col_2")},
                {"hue_slider_value", lib_stats::get_character_data("hue_slider_value")}};
  if (!character->apply_effect_to_attachments.empty()) tints["fur_attachments"] = character->apply_effect_to_attachments;
  return {{"character_data", list}, {"tint_data", tints}};
}

NodePtr new_character_selfie(const Json& record, float s) {
  if (!record.is_object()) return nullptr;
  const Json& list = record.value("character_data", Json());
  if (!list.is_array()) {
    debug("selfie: the record has no list of pictures");
    return nullptr;
  }
  const Json tints = record.value("tint_data", Json::object()).is_object() ? record["tint_data"] : Json::object();
  auto group = pd::new_group(nullptr);
  group->remove_self();
  const Json hair = tints.value("hair_color_id", Json(1)).is_number() ? tints["hair_color_id"] : Json(1);
  for (const Json& e : list) {
    const std::string name = e.is_object() && e.value("name", Json()).is_string() ? e["name"].get<std::string>() : "";
    if (!e.is_object() || !safe_name(name) || !numbers_ok(e)) {
      debug("selfie: skipped a picture: " + e.dump());
      continue;
    }
    auto img = pd::new_image(group.get(), "images/cats/" + name + ".png", e["width"].get<float>() * s,
                             e["height"].get<float>() * s);
    img->x = e.value("x", 0.0f) * s;
    img->y = e.value("y", 0.0f) * s;
    img->xScale = e.value("xScale", 1.0f);
    img->yScale = e.value("yScale", 1.0f);
    img->rotation = e.value("rotation", 0.0f);
    if (const Json c = e.value("color", Json()); colour_ok(c))
      img->tint = {c[0].get<float>(), c[1].get<float>(), c[2].get<float>(), img->tint.a};
    if (listed(tints.value("fur_attachments", Json()), name)) {
      const Json hue = tints.value("hue_slider_value", Json(0));
      lib_character::tint_fur(*img, hue.is_number() ? hue.get<double>() : 0.0);
    } else if (name.find("clothes/hair/base/") != std::string::npos) {
      lib_character::tint_hair(*img, "image", hair);
    } else if (name.find("clothes/hair/shine/") != std::string::npos) {
      lib_character::tint_hair(*img, "shine", hair);
    } else if (name.find("clothes/hair/shadow/") != std::string::npos) {
      lib_character::tint_hair(*img, "shadow", hair);
    } else if (name.find("eyelashes_tint/") != std::string::npos ||
               // A platform stand-in: the pet's skeleton draws its lashes as one picture under this name.
               name == "pet/eyelashes") {
      auto col = [&](const char* k) {
        const Json c = tints.value(k, Json::object());
        return c.is_object() ? c : Json::object();
      };
      lib_character::tint_eyelashes(*img, col("eyelashes_col_1"), col("eyelashes_col_2"));
    }
  }
  return group;
}

std::shared_ptr<SelfiePhoto> new_selfie_photo() {
  auto p = std::make_shared<SelfiePhoto>();
  p->name = "selfie_photo";
  auto back = p->add_layer("back");
  auto middle = p->add_layer("middle");
  auto front = p->add_layer("front");
  (*p->items)["bg"] = pd::new_image(back.get(), kSelfieFolder + "lvr_photo_bg.png", 132, 107);
  (*p->items)["frame"] = pd::new_image(front.get(), kSelfieFolder + "lvr_photo_frame.png", 132, 107);
  const bool hd = std::string(pd::stage().metrics().image_suffix()) == "-hd";
  auto mask = pd::load_texture(kSelfieFolder + (hd ? "lvr_photo_mask-hd.png" : "lvr_photo_mask.png"));
  middle->set_mask(mask);
  // A platform stand-in: a mask texture already counts its pixels per point, so the half scale of the "-hd" mask is undone by its pixel scale.
  if (auto* m = middle->mask_props()) m->xScale = m->yScale = (hd ? 0.5f : 1.0f) * mask->pixel_scale;
  p->xScale = p->yScale = 0.9f;
  p->load_selfie();
  return p;
}

void SelfiePhoto::load_selfie(const SelfieOptions& o) {
  Json record;
  if (o.take_new) {
    record = new_selfie_data(o.character);
    if (!record.is_null()) utils::saveTable(record, o.filename);
  } else if (auto t = utils::loadTable(o.filename, utils::Folder::Documents, utils::Shape::Object)) {
    // A photo of another shape was kept aside by loadTable in its one line.
    record = *t;
    platform::text::tell_wrong_fields("SELFIE", o.filename, selfie_faults(record));
  }
  if (record.is_null()) return;
  auto pet = new_character_selfie(record, 0.8f);
  if (!pet) return;
  destroy_item("photo");
  pet->name = "photo";
  pet->x = 8;
  pet->y = 90;
  (*layers)["middle"]->insert(pet);
  (*items)["photo"] = pet;
}

}  // namespace home_lib_inventory
