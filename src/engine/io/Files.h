#pragma once
// Synchronous file access for the game's data: whole-file reads and writes, copies, deletion, folders and
// appended text. Nothing throws; every operation says whether it worked and, if not, why, in words fit for a
// log line. The functions keep no state of their own, so any thread may call them at any time (two writers of
// the same file still need the caller's own lock).
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

// The outcome of a file operation. `error` names the operation, the path and the system's reason, e.g.
// "Cannot open /data/a.msgpack for writing: Not a directory"; it is empty when `ok`.
struct FileStatus {
    bool ok = true;
    std::string error;

    explicit operator bool() const { return ok; }
};

// A whole file's bytes, when `ok`.
struct FileBytes : FileStatus {
    std::vector<std::uint8_t> bytes;
};

// What a path names: nothing, a regular file, or anything else (a folder, a device, a path that cannot be
// examined). The last is not "missing": something stands there that is not a file.
enum class PathKind { Missing, File, Other };

class Files {
public:
    // True when `path` is a regular file (a folder is not a file).
    static bool Exists(const std::filesystem::path& path);
    static PathKind KindOf(const std::filesystem::path& path);
    static bool DirectoryExists(const std::filesystem::path& path);

    static FileBytes ReadAllBytes(const std::filesystem::path& path);

    // Creates or truncates the file, then writes the bytes. A failure part-way can leave a partial file;
    // WriteAllBytesAtomic does not.
    static FileStatus WriteAllBytes(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);

    // Replaces the file's content all at once: the bytes go to a temporary file in the same folder, which is
    // flushed to the device and then renamed over `path`, and the folder is flushed. Afterwards the file
    // holds either its old content or the new bytes, never a mix, and no temporary file is left behind, even
    // when the write fails. The new file is readable and writable by its owner only.
    static FileStatus WriteAllBytesAtomic(const std::filesystem::path& path,
                                          std::span<const std::uint8_t> bytes);

    // Copies a file over `to` (replacing it) the atomic way above. The source is read whole into memory,
    // which suits the small files the game keeps.
    static FileStatus Copy(const std::filesystem::path& from, const std::filesystem::path& to);

    // Removes a file. A missing file is not an error (there is nothing left to remove); a folder is.
    static FileStatus Delete(const std::filesystem::path& path);

    // Renames `from` to `to` (a file or a folder; `to` must not exist), then flushes the folder.
    static FileStatus Rename(const std::filesystem::path& from, const std::filesystem::path& to);

    // Removes the temporary files that WriteAllBytesAtomic leaves behind when the process is killed
    // mid-write ("<name>.tmp-XXXXXX" in `folder`). Call it only when no write into the folder is running.
    // Returns the names removed.
    static std::vector<std::string> RemoveStaleTemporaries(const std::filesystem::path& folder);

    // Creates the folder and any missing parents. An existing folder is fine.
    static FileStatus CreateDirectory(const std::filesystem::path& path);

    // Appends the text to the end of the file, creating the file when it is missing. Each append goes to the
    // end of the file as it is at that moment, so whole lines appended from different threads stay whole.
    static FileStatus AppendText(const std::filesystem::path& path, std::string_view text);
};

} // namespace Engine
