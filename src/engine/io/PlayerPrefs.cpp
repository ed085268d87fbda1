/*
 * Keeps one process-wide JSON object of preferences behind a mutex and maps the public calls onto
 * it. Calls that read, change or save entries go through WithStore, which locks the store, loads
 * the file on first use and then runs the caller's lambda. Changes touch memory only and raise a
 * dirty flag; Save writes the whole object and lowers the flag. FilePath and ResetForTests take
 * the lock themselves, so neither causes a load.
 */
#include "engine/io/PlayerPrefs.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/io/Files.h"

#include <limits>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace Engine {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

// The mutex guards the other fields. `values` is a JSON object at all times, which the lookups by
// key depend on.
struct Store {
    std::mutex mutex;
    bool loaded = false;
    bool dirty = false;
    // Fixed at load time, so Save writes to the file that was read even if the data folder changes
    // later.
    fs::path path;
    Json values = Json::object();
};

Store& S() {
    static Store s;
    return s;
}

fs::path CurrentFilePath() {
    return Application::PersistentDataPath() / PlayerPrefs::kFileName;
}

// Moves an unreadable file out of the way so that the next Save does not overwrite what it held.
std::string SetAside(const fs::path& path, const std::string& reason) {
    fs::path aside = path;
    // `+=` adds to the file name without a separator, so the file stays in the same folder.
    aside += ".corrupt";
    std::string text = "The preference file " + path.string() + " cannot be used (" + reason +
                       "); starting with no preferences. ";
    std::error_code ec;
    // The rename replaces an earlier ".corrupt" file, so only the latest one is kept.
    fs::rename(path, aside, ec);
    if (ec) return text + "It could not be moved to " + aside.string() + ": " + ec.message();
    return text + "The file was kept as " + aside.string() + ".";
}

// Reads the file once; returns the warning to log (empty when none). Called with the store's lock held.
std::string EnsureLoaded(Store& s) {
    if (s.loaded) return {};
    // Set before reading, so a failed load is not tried again on the next call and its warning
    // appears once.
    s.loaded = true;
    s.dirty = false;
    s.values = Json::object();
    s.path = CurrentFilePath();
    // Temporaries of a write that a kill interrupted (nothing else writes atomically into this folder).
    Files::RemoveStaleTemporaries(s.path.parent_path());

    std::error_code ec;
    if (!fs::exists(s.path, ec)) return {};
    FileBytes file = Files::ReadAllBytes(s.path);
    if (!file) return SetAside(s.path, file.error);
    Json parsed;
    try {
        parsed = Json::parse(file.bytes.begin(), file.bytes.end());
    } catch (const Json::exception& e) {
        return SetAside(s.path, e.what());
    }
    // Text such as [1, 2] parses well but cannot be searched by key.
    if (!parsed.is_object()) return SetAside(s.path, "it does not hold a JSON object");
    s.values = std::move(parsed);
    return {};
}

// Runs `work` on the loaded store under its lock. Warnings are logged after the lock is released, so that a
// log sink may use the store.
template <class Work> auto WithStore(Work work) {
    Store& s = S();
    // Declared before the lock and therefore destroyed after it, since locals are destroyed in
    // reverse order. Swapping the two would log while the mutex is held.
    struct LogAfter {
        std::vector<std::string> lines;
        ~LogAfter() {
            for (const auto& line : lines)
                Log::Warning(line);
        }
    } log;
    std::lock_guard lock(s.mutex);
    if (std::string warning = EnsureLoaded(s); !warning.empty()) log.lines.push_back(std::move(warning));
    return work(s, log.lines);
}

} // namespace

bool PlayerPrefs::HasKey(std::string_view key) {
    return WithStore(
        [&](Store& s, std::vector<std::string>&) { return s.values.contains(std::string(key)); });
}

int PlayerPrefs::GetInt(std::string_view key, int defaultValue) {
    return WithStore([&](Store& s, std::vector<std::string>&) {
        // find() leaves the object as it is, where operator[] would insert a null entry for a
        // missing key.
        auto it = s.values.find(std::string(key));
        if (it == s.values.end()) return defaultValue;
        // Tested first because is_number_integer() is true for unsigned values too. A stored
        // 3000000000 is above the largest int, 2147483647, and gives the default.
        if (it->is_number_unsigned()) {
            auto v = it->get<std::uint64_t>();
            return v <= static_cast<std::uint64_t>(std::numeric_limits<int>::max()) ? static_cast<int>(v)
                                                                                    : defaultValue;
        }
        // Signed values arrive here, such as negative numbers from the file. A fraction such as
        // 2.5 matches neither test and gives the default.
        if (it->is_number_integer()) {
            auto v = it->get<std::int64_t>();
            return v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max()
                       ? static_cast<int>(v)
                       : defaultValue;
        }
        return defaultValue;
    });
}

void PlayerPrefs::SetInt(std::string_view key, int value) {
    WithStore([&](Store& s, std::vector<std::string>&) {
        // A missing key is inserted as null, which is not an integer, so it goes on to the
        // assignment below.
        Json& slot = s.values[std::string(key)];
        // Setting the value already held leaves the store unchanged, so it causes no write at the
        // next Save.
        if (slot.is_number_integer() && slot.get<std::int64_t>() == value) return;
        slot = value;
        s.dirty = true;
    });
}

void PlayerPrefs::DeleteKey(std::string_view key) {
    WithStore([&](Store& s, std::vector<std::string>&) {
        if (s.values.erase(std::string(key)) > 0) s.dirty = true;
    });
}

void PlayerPrefs::DeleteAll() {
    WithStore([&](Store& s, std::vector<std::string>&) {
        // Emptying an empty store is not a change.
        if (!s.values.empty()) s.dirty = true;
        s.values = Json::object();
    });
}

bool PlayerPrefs::Save() {
    return WithStore([&](Store& s, std::vector<std::string>& warnings) {
        if (!s.dirty) return true;
        // Keys are whatever text the game passes; invalid UTF-8 is replaced rather than stopping the save.
        std::string text = s.values.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
        if (FileStatus dir = Files::CreateDirectory(s.path.parent_path()); !dir) {
            warnings.push_back("The preferences were not saved: " + dir.error);
            return false;
        }
        const auto* data = reinterpret_cast<const std::uint8_t*>(text.data());
        if (FileStatus written = Files::WriteAllBytesAtomic(s.path, {data, text.size()}); !written) {
            warnings.push_back("The preferences were not saved: " + written.error);
            return false;
        }
        // Lowered only after the write succeeded, so a later Save tries again after a failure.
        s.dirty = false;
        return true;
    });
}

fs::path PlayerPrefs::FilePath() {
    Store& s = S();
    std::lock_guard lock(s.mutex);
    // Before the first load the answer follows the current data folder and is not remembered.
    return s.loaded ? s.path : CurrentFilePath();
}

void PlayerPrefs::ResetForTests() {
    Store& s = S();
    std::lock_guard lock(s.mutex);
    s.loaded = false;
    s.dirty = false;
    s.path.clear();
    s.values = Json::object();
}

} // namespace Engine
