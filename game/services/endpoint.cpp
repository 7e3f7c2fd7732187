/*
 * Picks the scheme of a request and percent-encodes query values; scheme_for asks loopback whether
 * a scheme other than https may stand.
 */
#include "game/services/endpoint.hpp"

#include <cctype>

namespace service_endpoint {

bool loopback(std::string_view host) {
  // For a bracketed host the search starts after the last ], so the colons inside [::1]:8080 are
  // not taken for the port's.
  const std::string_view name = host.substr(0, host.rfind(']') != std::string_view::npos ? host.rfind(']') + 1
                                                                                          : host.find(':'));
  const bool dotted = !name.empty() && name.find_first_not_of("0123456789.") == std::string_view::npos;
  return (dotted && name.rfind("127.", 0) == 0) || name == "localhost" || name == "[::1]";
}

std::string scheme_for(std::string_view host, std::string wanted) {
  return wanted == "https://" || loopback(host) ? wanted : "https://";
}

std::string query_value(std::string_view v) {
  static const char* hex = "0123456789ABCDEF";
  std::string out;
  // unsigned char keeps bytes above 127 from going negative, which isalnum and the index into hex
  // need; a space (0x20) becomes %20.
  for (unsigned char c : v) {
    if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 15];
    }
  }
  return out;
}

}  // namespace service_endpoint
