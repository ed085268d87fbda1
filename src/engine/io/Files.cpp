#include "engine/io/Files.h"

#include <cctype>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace Engine {
namespace {

namespace fs = std::filesystem;

std::string Reason(int error) {
    return std::error_code(error, std::generic_category()).message();
}

FileStatus Failure(std::string_view what, const fs::path& path, int error) {
    return {false, std::string(what) + " " + path.string() + ": " + Reason(error)};
}

FileStatus Failure(std::string_view what, const fs::path& path, const std::error_code& error) {
    return {false, std::string(what) + " " + path.string() + ": " + error.message()};
}

FileStatus EmptyPath(std::string_view what) {
    return {false, std::string(what) + ": the path is empty"};
}

// Closes the descriptor when it goes out of scope, unless it was closed by hand (to see close's own error).
class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    int Get() const { return fd_; }
    bool IsOpen() const { return fd_ >= 0; }
    // Returns 0 or the errno of close.
    int Close() {
        int result = ::close(fd_);
        fd_ = -1;
        return result == 0 ? 0 : errno;
    }

private:
    int fd_;
};

int OpenRetrying(const char* path, int flags, mode_t mode = 0) {
    int fd;
    do {
        fd = ::open(path, flags | O_CLOEXEC, mode);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

// Writes every byte; returns 0 or the errno of the failed write.
int WriteFully(int fd, const void* data, std::size_t size) {
    const auto* p = static_cast<const char*>(data);
    while (size > 0) {
        ssize_t written = ::write(fd, p, size);
        if (written < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        p += written;
        size -= static_cast<std::size_t>(written);
    }
    return 0;
}

int SyncRetrying(int fd) {
    while (::fsync(fd) != 0) {
        if (errno != EINTR) return errno;
    }
    return 0;
}

// Flushes a folder's entries (the rename) to the device. Some file systems cannot sync a folder; the rename
// has taken effect by then either way, so this is best effort.
void SyncFolder(const fs::path& folder) {
    Descriptor dir(OpenRetrying(folder.c_str(), O_RDONLY | O_DIRECTORY));
    if (dir.IsOpen()) SyncRetrying(dir.Get());
}

} // namespace

bool Files::Exists(const fs::path& path) {
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

PathKind Files::KindOf(const fs::path& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0)
        return errno == ENOENT || errno == ENOTDIR ? PathKind::Missing : PathKind::Other;
    return S_ISREG(info.st_mode) ? PathKind::File : PathKind::Other;
}

bool Files::DirectoryExists(const fs::path& path) {
    std::error_code ec;
    return fs::is_directory(path, ec);
}

FileBytes Files::ReadAllBytes(const fs::path& path) {
    FileBytes result;
    if (path.empty()) {
        static_cast<FileStatus&>(result) = EmptyPath("Cannot read");
        return result;
    }
    Descriptor file(OpenRetrying(path.c_str(), O_RDONLY));
    if (!file.IsOpen()) {
        static_cast<FileStatus&>(result) = Failure("Cannot open", path, errno);
        return result;
    }
    struct stat info {};
    if (::fstat(file.Get(), &info) == 0 && S_ISDIR(info.st_mode)) {
        static_cast<FileStatus&>(result) = Failure("Cannot read", path, EISDIR);
        return result;
    }
    // Read until the end rather than trusting the size: the file may grow or shrink meanwhile. The reads go
    // straight into the bytes, sized one past the file's size, so that a whole file takes one read: for a
    // regular file with a size (not one of the system's files that report none), a read that fills less than
    // it was given has met the end.
    const bool regular = S_ISREG(info.st_mode) && info.st_size > 0;
    std::size_t filled = 0;
    result.bytes.resize(info.st_size > 0 ? static_cast<std::size_t>(info.st_size) + 1 : 64 * 1024);
    for (;;) {
        if (filled == result.bytes.size()) result.bytes.resize(result.bytes.size() * 2);
        const std::size_t wanted = result.bytes.size() - filled;
        ssize_t got = ::read(file.Get(), result.bytes.data() + filled, wanted);
        if (got < 0) {
            if (errno == EINTR) continue;
            static_cast<FileStatus&>(result) = Failure("Cannot read", path, errno);
            result.bytes.clear();
            return result;
        }
        filled += static_cast<std::size_t>(got);
        if (got == 0 || (regular && static_cast<std::size_t>(got) < wanted)) break;
    }
    result.bytes.resize(filled);
    return result;
}

FileStatus Files::WriteAllBytes(const fs::path& path, std::span<const std::uint8_t> bytes) {
    if (path.empty()) return EmptyPath("Cannot write");
    Descriptor file(OpenRetrying(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666));
    if (!file.IsOpen()) return Failure("Cannot open", path, errno);
    if (int error = WriteFully(file.Get(), bytes.data(), bytes.size()))
        return Failure("Cannot write", path, error);
    if (int error = file.Close()) return Failure("Cannot write", path, error);
    return {};
}

FileStatus Files::WriteAllBytesAtomic(const fs::path& path, std::span<const std::uint8_t> bytes) {
    if (path.empty() || !path.has_filename()) return EmptyPath("Cannot write");
    const fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");

    // mkstemp makes a name no other thread or process holds, so concurrent writers never share a temporary.
    std::string temporary = (folder / (path.filename().string() + ".tmp-XXXXXX")).string();
    Descriptor file(::mkostemp(temporary.data(), O_CLOEXEC));
    if (!file.IsOpen()) return Failure("Cannot create a temporary file for", path, errno);

    auto discard = [&](std::string_view what, int error) {
        if (file.IsOpen()) file.Close();
        ::unlink(temporary.c_str());
        return Failure(what, path, error);
    };
    if (int error = WriteFully(file.Get(), bytes.data(), bytes.size())) return discard("Cannot write", error);
    if (int error = SyncRetrying(file.Get())) return discard("Cannot flush", error);
    if (int error = file.Close()) return discard("Cannot write", error);
    if (::rename(temporary.c_str(), path.c_str()) != 0) return discard("Cannot replace", errno);
    SyncFolder(folder);
    return {};
}

FileStatus Files::Copy(const fs::path& from, const fs::path& to) {
    FileBytes source = ReadAllBytes(from);
    if (!source) return source;
    return WriteAllBytesAtomic(to, source.bytes);
}

FileStatus Files::Delete(const fs::path& path) {
    if (path.empty()) return EmptyPath("Cannot delete");
    if (::unlink(path.c_str()) == 0 || errno == ENOENT) return {};
    return Failure("Cannot delete", path, errno);
}

FileStatus Files::Rename(const fs::path& from, const fs::path& to) {
    if (from.empty() || to.empty()) return EmptyPath("Cannot rename");
    if (KindOf(to) != PathKind::Missing) return Failure("Cannot rename to", to, EEXIST);
    if (::rename(from.c_str(), to.c_str()) != 0) return Failure("Cannot rename", from, errno);
    SyncFolder(to.has_parent_path() ? to.parent_path() : fs::path("."));
    return {};
}

std::vector<std::string> Files::RemoveStaleTemporaries(const fs::path& folder) {
    // The suffix mkostemp fills in: ".tmp-" and six characters of [A-Za-z0-9].
    auto isTemporary = [](const std::string& name) {
        constexpr std::string_view marker = ".tmp-";
        if (name.size() < marker.size() + 6 + 1) return false;
        const size_t at = name.size() - 6 - marker.size();
        if (name.compare(at, marker.size(), marker) != 0) return false;
        for (size_t i = at + marker.size(); i < name.size(); ++i)
            if (!std::isalnum(static_cast<unsigned char>(name[i]))) return false;
        return true;
    };
    std::vector<std::string> removed;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (!isTemporary(name) || KindOf(it->path()) != PathKind::File) continue;
        if (::unlink(it->path().c_str()) == 0) removed.push_back(name);
    }
    return removed;
}

FileStatus Files::CreateDirectory(const fs::path& path) {
    if (path.empty()) return EmptyPath("Cannot create the folder");
    std::error_code ec;
    fs::create_directories(path, ec);
    if (ec) return Failure("Cannot create the folder", path, ec);
    return {};
}

FileStatus Files::AppendText(const fs::path& path, std::string_view text) {
    if (path.empty()) return EmptyPath("Cannot append to");
    Descriptor file(OpenRetrying(path.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0666));
    if (!file.IsOpen()) return Failure("Cannot open", path, errno);
    if (int error = WriteFully(file.Get(), text.data(), text.size()))
        return Failure("Cannot append to", path, error);
    if (int error = file.Close()) return Failure("Cannot append to", path, error);
    return {};
}

} // namespace Engine
