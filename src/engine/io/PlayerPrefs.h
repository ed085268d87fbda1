#pragma once
// The integer preference store: small named integers kept in "prefs.json" in the persistent data folder.
// The file is read on first use and written by Save() (the quit path calls it too). A file that cannot be
// read or parsed is moved aside to "prefs.json.corrupt" with a warning, and the store starts empty. Entries
// of the file that are not integers are kept as they are: HasKey sees them, GetInt reads them as the default.
// Safe to call from any thread.
#include <filesystem>
#include <string_view>

namespace Engine {

class PlayerPrefs {
public:
    static constexpr std::string_view kFileName = "prefs.json";

    static bool HasKey(std::string_view key);
    // The integer under `key`; `defaultValue` when the key is missing or holds no integer.
    static int GetInt(std::string_view key, int defaultValue = 0);
    static void SetInt(std::string_view key, int value);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();

    // Writes the store to its file (atomically) when something changed since it was read or last saved.
    // Returns false, with a warning in the log, when the file cannot be written; the changes stay in memory.
    static bool Save();

    // The file the store reads and writes: the one it was loaded from, else the one in the current data
    // folder.
    static std::filesystem::path FilePath();

    // Forgets the store in memory, unsaved changes included; the next call reads the file again, from the
    // data folder current at that moment.
    static void ResetForTests();
};

} // namespace Engine
