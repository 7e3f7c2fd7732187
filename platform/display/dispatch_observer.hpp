#pragma once
// Hears the name of every named event a node dispatches (Node::dispatch),
// before its listeners run; error reports keep the last one. Null removes it.
#include <functional>
#include <string_view>

namespace platform::display {

void set_dispatch_observer(std::function<void(std::string_view name)> observer);

}  // namespace platform::display
