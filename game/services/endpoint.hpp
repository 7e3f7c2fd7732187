#pragma once
// What the requests to the maker's endpoints share: plain http only to this
// machine, and query values percent-encoded.
#include <string>
#include <string_view>

namespace service_endpoint {

// A host on this machine: 127.0.0.0/8, "localhost" or [::1], with or without a port.
bool loopback(std::string_view host);
// `wanted` ("https://", "http://"...) when it is "https://" or the host is on
// this machine; "https://" anywhere else, where an answer could be changed on the way.
std::string scheme_for(std::string_view host, std::string wanted);
// Unreserved characters stay as they are, everything else goes %XX.
std::string query_value(std::string_view v);

}  // namespace service_endpoint
