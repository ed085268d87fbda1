/*
 * Keeps the data folder and the device identifier behind one mutex, both worked out on first
 * request. The identifier is stored in a file inside that folder, so it follows the folder. The
 * quit and focus flags are outside the mutex.
 */
#include "engine/core/Application.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <mutex>

namespace Engine {
namespace {
struct State {
    std::mutex mutex;
    std::filesystem::path dataPath;
    std::string deviceId;
};
State& S() {
    static State s;
    return s;
}
} // namespace

std::string Application::Version() { return GAMECAFE_VERSION; }
std::string Application::Platform() { return "Linux"; }

std::filesystem::path Application::DefaultPersistentDataPath() {
    // A variable that is set but empty counts as not set.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::filesystem::path(xdg) / "gamecafe";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".local" / "share" / "gamecafe";
    return std::filesystem::current_path() / "gamecafe-data";
}

std::filesystem::path Application::PersistentDataPath() {
    std::lock_guard lock(S().mutex);
    if (S().dataPath.empty()) S().dataPath = DefaultPersistentDataPath();
    // With an error code a folder that cannot be made does not throw, and the path is returned all
    // the same.
    std::error_code ec;
    std::filesystem::create_directories(S().dataPath, ec);
    return S().dataPath;
}

void Application::SetPersistentDataPath(std::filesystem::path path) {
    std::lock_guard lock(S().mutex);
    S().dataPath = std::move(path);
    // An identifier set by hand is dropped here too, so the path has to be set first.
    S().deviceId.clear();
}

std::string Application::DeviceUniqueIdentifier() {
    {
        // The lock ends with this block, because PersistentDataPath takes the same non-recursive
        // mutex.
        std::lock_guard lock(S().mutex);
        if (!S().deviceId.empty()) return S().deviceId;
    }
    auto file = PersistentDataPath() / "device-id";
    std::string id;
    if (std::ifstream in(file); in) std::getline(in, id);
    // A missing file or a line of another length leads to a new identifier: two 64-bit values of
    // 16 hex digits each make 32 characters, and the terminator needs the 33rd.
    if (id.size() != 32) {
        char buf[33];
        std::snprintf(buf, sizeof buf, "%016llx%016llx", static_cast<unsigned long long>(Random::NextBits()),
                      static_cast<unsigned long long>(Random::NextBits()));
        id = buf;
        std::ofstream out(file, std::ios::trunc);
        if (out) out << id << '\n';
        else Log::Warning("Could not store the device identifier in " + file.string());
    }
    std::lock_guard lock(S().mutex);
    S().deviceId = id;
    return id;
}

void Application::SetDeviceUniqueIdentifier(std::string id) {
    std::lock_guard lock(S().mutex);
    S().deviceId = std::move(id);
}

void Application::Reset() {
    // The data path and the identifier are kept.
    s_quitRequested = false;
    s_quitting = false;
    s_focused = true;
}

} // namespace Engine
