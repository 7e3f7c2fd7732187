#pragma once
// The game reaches the fixed-form data-module reader under its own name.
#include "platform/text/data_module.hpp"

namespace data_module = platform::text::data_module;
