#include "engine/content/Content.h"

#include "engine/content/ContentJson.h"

#include <cstdlib>
#include <fstream>
#include <mutex>

namespace Engine::Content {
namespace {
std::mutex g_mutex;
std::filesystem::path g_root;
} // namespace

std::filesystem::path Root() {
    std::lock_guard lock(g_mutex);
    if (!g_root.empty()) return g_root;
    if (const char* env = std::getenv("GAMECAFE_CONTENT_DIR"); env && *env) return env;
    return GAMECAFE_CONTENT_DIR;
}

void SetRoot(std::filesystem::path root) {
    std::lock_guard lock(g_mutex);
    g_root = std::move(root);
}

std::filesystem::path PathOf(const std::string& address) {
    std::filesystem::path rel(address);
    if (address.empty() || rel.is_absolute())
        throw ContentError("content address \"" + address + "\" must be a relative path");
    for (auto& part : rel)
        if (part == "..") throw ContentError("content address \"" + address + "\" must not leave the content folder");
    return Root() / (address + ".json");
}

bool Exists(const std::string& address) {
    try {
        return std::filesystem::is_regular_file(PathOf(address));
    } catch (const ContentError&) {
        return false;
    }
}

Json ReadJson(const std::string& address) {
    auto path = PathOf(address);
    std::ifstream in(path, std::ios::binary);
    if (!in) throw ContentError(path.string() + ": file not found");
    try {
        return Json::parse(in);
    } catch (const Json::parse_error& e) {
        throw ContentError(path.string() + ": not valid JSON: " + e.what());
    }
}

} // namespace Engine::Content
