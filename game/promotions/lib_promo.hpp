#pragma once
// Promotions. No promotion server is configured on this platform, so init()
// keeps the font and downloads nothing.
#include <string>

namespace lib_promo {

struct InitParams {
  std::string font_name;
};
void init(const InitParams& params);
bool initialized();
const std::string& font_name();
void reset();

}  // namespace lib_promo
