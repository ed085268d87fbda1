#include "engine/content/Content.h"

#include "engine/content/ContentJson.h"
#include "engine/content/ContentJsonReader.h"
#include "engine/io/Files.h"

#include <cstdlib>
#include <mutex>
#include <optional>
#include <unordered_map>

namespace Engine::Content {
namespace {
std::mutex g_mutex;
std::filesystem::path g_root;

// Parsed files by path, with the bytes each was parsed from. Every start of a scene reads the same files
// again; a file whose bytes are unchanged keeps its tree, any other content is parsed anew.
struct Parsed {
    std::vector<std::uint8_t> bytes;
    ContentDocument document;
};
std::mutex g_parsedMutex;
std::unordered_map<std::string, Parsed> g_parsed;
} // namespace

namespace {
std::string RootText() {
    std::lock_guard lock(g_mutex);
    if (!g_root.empty()) return g_root.native();
    if (const char* env = std::getenv("GAMECAFE_CONTENT_DIR"); env && *env) return env;
    return GAMECAFE_CONTENT_DIR;
}
} // namespace

std::filesystem::path Root() {
    return RootText();
}

void SetRoot(std::filesystem::path root) {
    std::lock_guard lock(g_mutex);
    g_root = std::move(root);
}

std::string FileOf(const std::string& address) {
    if (address.empty() || address.front() == '/')
        throw ContentError("content address \"" + address + "\" must be a relative path");
    // A ".." part anywhere, looked for in the text itself (no path object to split for every asset read).
    for (size_t start = 0;;) {
        const size_t slash = address.find('/', start);
        const size_t end = slash == std::string::npos ? address.size() : slash;
        if (end - start == 2 && address.compare(start, 2, "..") == 0)
            throw ContentError("content address \"" + address + "\" must not leave the content folder");
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    // As Root() / (address + ".json") spells it: a separator only after a root that lacks one.
    std::string file = RootText();
    if (!file.empty() && file.back() != '/') file += '/';
    file += address;
    file += ".json";
    return file;
}

std::filesystem::path PathOf(const std::string& address) {
    return FileOf(address);
}

bool Exists(const std::string& address) {
    try {
        return std::filesystem::is_regular_file(PathOf(address));
    } catch (const ContentError&) {
        return false;
    }
}

void ForgetParsed() {
    std::lock_guard lock(g_parsedMutex);
    g_parsed.clear();
}

ContentDocument ReadDocument(const std::string& address) {
    const std::string key = FileOf(address);
    FileBytes file = Files::ReadAllBytes(key);
    if (!file) throw ContentError(key + ": file not found");
    {
        std::lock_guard lock(g_parsedMutex);
        if (auto it = g_parsed.find(key); it != g_parsed.end() && it->second.bytes == file.bytes)
            return it->second.document;
    }
    ContentDocument document;
    try {
        // The fast reader takes the plain files; the library reads the rest and words any error.
        std::optional<Json> read = ContentJsonReader::Read(file.bytes);
        document = DocumentOf(read ? std::move(*read) : Json::parse(file.bytes.begin(), file.bytes.end()));
    } catch (const Json::parse_error& e) {
        throw ContentError(key + ": not valid JSON: " + e.what());
    }
    std::lock_guard lock(g_parsedMutex);
    g_parsed[key] = Parsed{std::move(file.bytes), document};
    return document;
}

} // namespace Engine::Content
