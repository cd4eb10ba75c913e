#pragma once

#include <string>
#include <string_view>

namespace eng {

// Appends `text` to `out` as a JSON string, quotes included: quotes and backslashes escaped,
// control characters as \n, \r, \t or \u00XX, every other byte as it is (UTF-8 passes through).
// Every JSON the game writes for people and tools (the trace, scene dumps) goes through here.
void appendJsonString(std::string& out, std::string_view text);

}  // namespace eng
