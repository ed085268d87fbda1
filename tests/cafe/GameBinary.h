#pragma once
// The gamecafe executable of this build, for tests that run the host: $GAMECAFE_BIN, else where the build
// puts it next to the tests.
#include <cstdlib>
#include <filesystem>

namespace CafeTests {

inline std::filesystem::path GameBinary() {
    if (const char* bin = std::getenv("GAMECAFE_BIN"); bin && *bin) return bin;
    std::error_code ec;
    return std::filesystem::read_symlink("/proc/self/exe", ec).parent_path().parent_path() / "src" / "app" /
           "gamecafe";
}

} // namespace CafeTests
