#pragma once
// How the stand-ins' sources write one JSON line. Included only by the sources of engine/services.
#include <nlohmann/json.hpp>

#include <string>

namespace Engine {

// Texts come from the game; invalid UTF-8 is replaced rather than losing the line.
inline std::string JsonLineText(const nlohmann::ordered_json& line) {
    return line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

} // namespace Engine
