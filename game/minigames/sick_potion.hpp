#pragma once
// The answer to the sick-potion offer, shared by the games menu's hospital
// band and the hospital's doors: the pressed button's currency decides
// between a rewarded video, an owned potion and the potion's price; only a
// payment drinks the potion, and a video or a price also adds the build's
// extra potions.
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

namespace sick_potion {

using Json = nlohmann::json;

struct Payment {
  Json potion;           // the food definition, with its `potion_id`
  std::string location;  // the video dialog's log location
  std::function<void()> drink;
  // Right before a video is shown.
  std::function<void()> before_video;
  // Shows the video and answers whether it was watched to its end.
  std::function<void(std::function<void(bool watched)> done)> play_video;
};

// The pressed button's `currency` ("video", "potion_<id>", or the potion's
// currency) of an offer dialog's answer.
std::string currency_of(const Json& event);
// The rewarded video that pays for the potion (`rv_name_hospital_sick`).
std::string video_name();
// Closes the offer and acts on the pressed button.
void pay(const Payment& payment, const Json& event);

}  // namespace sick_potion
