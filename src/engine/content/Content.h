#pragma once
// Where content files live, and reading them. The root is the content/ folder of the source tree, unless the
// environment variable GAMECAFE_CONTENT_DIR or SetRoot says otherwise.
#include "engine/content/ContentError.h"

#include <filesystem>
#include <string>

namespace Engine::Content {

std::filesystem::path Root();
void SetRoot(std::filesystem::path root); // empty: the default again

// The file of an address ("scenes/Splash" -> <root>/scenes/Splash.json). Addresses are relative, without
// "..": anything else is refused.
std::filesystem::path PathOf(const std::string& address);
bool Exists(const std::string& address);
// Drops the parsed trees kept from earlier reads, so that the next reads parse as a new process would.
void ForgetParsed();

} // namespace Engine::Content
