/*
 * Runs the Files functions against real files and checks the returned status, the text of its
 * error and what is left on the disk. Most tests set up the disk with WriteText or std::filesystem
 * and inspect it with ReadText and Names, so a mistake in Files is not hidden by reading back
 * through Files. Each test works in its own temporary folder, so the tests share no files and need
 * no order. The expected error texts end in the system's own words, such as "Is a directory", and
 * the tests rely on Linux behaviour such as /proc and file size limits.
 */
#include "engine/io/Files.h"
#include "io/TempDataFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <fstream>
#include <functional>
#include <iterator>
#include <sys/resource.h>
#include <thread>

namespace {

using Engine::Files;
using Engine::FileStatus;
using TestSupport::ReadText;
using TestSupport::WriteText;

// The braces take an iterator pair, not two elements, so "xy" becomes the two bytes 0x78 and 0x79.
std::vector<std::uint8_t> Bytes(std::string_view text) {
    return {text.begin(), text.end()};
}

class FilesTest : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture object for each test, so every test starts with an empty
    // folder, which is removed when the fixture is destroyed.
    TestSupport::TempDataFolder folder;
};

TEST_F(FilesTest, WrittenBytesReadBackExactly) {
    // Zero bytes would cut short anything handled as a C string, and 0x0a and 0x0d would suffer
    // from a line-end conversion.
    const std::vector<std::uint8_t> binary = {0x00, 0xff, 0x0a, 0x0d, 0x00, 0x7f};
    ASSERT_TRUE(Files::WriteAllBytes(folder / "a.bin", binary));
    auto read = Files::ReadAllBytes(folder / "a.bin");
    ASSERT_TRUE(read) << read.error;
    EXPECT_EQ(read.bytes, binary);

    // A rewrite truncates: no tail of the longer content stays behind.
    ASSERT_TRUE(Files::WriteAllBytes(folder / "a.bin", Bytes("xy")));
    EXPECT_EQ(ReadText(folder / "a.bin"), "xy");

    // An empty file is a successful read with no bytes, so success has to be told by the status
    // and not by the size of the content.
    ASSERT_TRUE(Files::WriteAllBytes(folder / "empty", {}));
    auto empty = Files::ReadAllBytes(folder / "empty");
    EXPECT_TRUE(empty);
    EXPECT_TRUE(empty.bytes.empty());
}

TEST_F(FilesTest, LargeFileReadsWhole) {
    // The 307207 bytes are not a multiple of a power-of-two buffer, so a reader that works in such
    // blocks must also handle a short last one.
    std::vector<std::uint8_t> big(300 * 1024 + 7);
    // The cast keeps the low 8 bits: byte 9 is 279 - 256 = 23. As 31 is odd, any 256 successive
    // bytes hold each value once.
    for (std::size_t i = 0; i < big.size(); ++i)
        big[i] = static_cast<std::uint8_t>(i * 31);
    ASSERT_TRUE(Files::WriteAllBytesAtomic(folder / "big", big));
    EXPECT_EQ(Files::ReadAllBytes(folder / "big").bytes, big);
}

// The system's files report no size and hand out their text a part at a time: they are read to the end.
TEST_F(FilesTest, AFileThatReportsNoSizeReadsWhole) {
    const std::filesystem::path cpuinfo = "/proc/cpuinfo";
    std::ifstream in(cpuinfo, std::ios::binary);
    // The stream iterators read until the end of the stream and never ask for the size, so they
    // give a reference that does not depend on it.
    const std::vector<std::uint8_t> expected{std::istreambuf_iterator<char>(in),
                                             std::istreambuf_iterator<char>()};
    // A shorter text could arrive in a single read and would prove nothing about reading on, so
    // the test stops here instead of passing for nothing.
    ASSERT_GT(expected.size(), 4096u) << "a text of more than one part is needed";
    auto read = Files::ReadAllBytes(cpuinfo);
    ASSERT_TRUE(read) << read.error;
    EXPECT_EQ(read.bytes, expected);
}

TEST_F(FilesTest, ExistsIsTrueOnlyForFiles) {
    WriteText(folder / "file", "x");
    std::filesystem::create_directory(folder / "dir");
    EXPECT_TRUE(Files::Exists(folder / "file"));
    EXPECT_FALSE(Files::Exists(folder / "dir"));
    EXPECT_FALSE(Files::Exists(folder / "missing"));
    EXPECT_TRUE(Files::DirectoryExists(folder / "dir"));
    EXPECT_FALSE(Files::DirectoryExists(folder / "file"));
    EXPECT_FALSE(Files::DirectoryExists(folder / "missing"));
}

TEST_F(FilesTest, KindOfTellsMissingFromAFileFromAnythingElse) {
    WriteText(folder / "file", "x");
    std::filesystem::create_directory(folder / "dir");
    EXPECT_EQ(Files::KindOf(folder / "file"), Engine::PathKind::File);
    EXPECT_EQ(Files::KindOf(folder / "dir"), Engine::PathKind::Other);
    EXPECT_EQ(Files::KindOf(folder / "missing"), Engine::PathKind::Missing);
    // The system reports "Not a directory" for this path and "No such file" for the one above;
    // KindOf has to count both as Missing.
    EXPECT_EQ(Files::KindOf(folder / "file" / "below"), Engine::PathKind::Missing); // nothing can be there
}

TEST_F(FilesTest, RenameMovesAFileOrFolderButNeverOverAnother) {
    WriteText(folder / "a", "x");
    WriteText(folder / "b", "y");
    // A plain POSIX rename would silently replace "b", so the refusal has to come from Files
    // itself.
    EXPECT_FALSE(Files::Rename(folder / "a", folder / "b"));
    EXPECT_EQ(ReadText(folder / "b"), "y");
    // This also shows that the refused rename left "a" in its place.
    EXPECT_TRUE(Files::Rename(folder / "a", folder / "c"));
    EXPECT_EQ(ReadText(folder / "c"), "x");
    std::filesystem::create_directory(folder / "dir");
    EXPECT_TRUE(Files::Rename(folder / "dir", folder / "dir2"));
    EXPECT_TRUE(Files::DirectoryExists(folder / "dir2"));
}

TEST_F(FilesTest, StaleTemporariesOfAtomicWritesAreRemovedAndNothingElse) {
    // The names mark the limits of the pattern: some name, then ".tmp-", then exactly six
    // characters. "keep.tmp-1" has one character after the marker, "keep.tmp-ABCDEFG" has seven,
    // and ".tmp-abcdef" has no name before it.
    for (const char* name : {"save.msgpack.tmp-Ab12Cd", "prefs.json.tmp-000000", "keep.tmp-1",
                             "keep.tmp-ABCDEFG", "keep.msgpack", ".tmp-abcdef"})
        WriteText(folder / name, "x");
    // The name fits the pattern, but it belongs to a folder, and only files may be removed.
    std::filesystem::create_directory(folder / "dir.tmp-abcdef");

    std::vector<std::string> removed = Files::RemoveStaleTemporaries(folder.Path());
    // Sorting frees the comparison from the order in which the folder happens to be listed.
    std::sort(removed.begin(), removed.end());

    EXPECT_EQ(removed, (std::vector<std::string>{"prefs.json.tmp-000000", "save.msgpack.tmp-Ab12Cd"}));
    for (const char* kept :
         {"keep.tmp-1", "keep.tmp-ABCDEFG", "keep.msgpack", ".tmp-abcdef", "dir.tmp-abcdef"})
        EXPECT_TRUE(std::filesystem::exists(folder / kept)) << kept;
}

TEST_F(FilesTest, CopyReplacesTheTarget) {
    WriteText(folder / "main", "new content");
    // The old backup has 25 characters and the new content 11, so a copy that did not truncate
    // would leave a tail of 14.
    WriteText(folder / "main.bak", "old backup that is longer");
    ASSERT_TRUE(Files::Copy(folder / "main", folder / "main.bak"));
    EXPECT_EQ(ReadText(folder / "main.bak"), "new content");
    EXPECT_EQ(ReadText(folder / "main"), "new content");
    EXPECT_EQ(folder.Names(), (std::vector<std::string>{"main", "main.bak"}));
}

TEST_F(FilesTest, CopyOfAMissingFileFailsAndLeavesTheTarget) {
    WriteText(folder / "target", "kept");
    // The source has to be opened before the target is touched: a copy that truncated the target
    // first would lose "kept".
    FileStatus status = Files::Copy(folder / "missing", folder / "target");
    EXPECT_FALSE(status);
    EXPECT_EQ(status.error, "Cannot open " + (folder / "missing").string() + ": No such file or directory");
    EXPECT_EQ(ReadText(folder / "target"), "kept");
}

TEST_F(FilesTest, DeleteRemovesFilesOnly) {
    WriteText(folder / "file", "x");
    EXPECT_TRUE(Files::Delete(folder / "file"));
    EXPECT_FALSE(Files::Exists(folder / "file"));
    EXPECT_TRUE(Files::Delete(folder / "file")) << "deleting what is already gone is not an error";

    std::filesystem::create_directory(folder / "dir");
    // The folder is empty, and std::filesystem::remove would delete it, so Files has to tell
    // folders from files before or while deleting.
    FileStatus status = Files::Delete(folder / "dir");
    EXPECT_FALSE(status);
    EXPECT_EQ(status.error, "Cannot delete " + (folder / "dir").string() + ": Is a directory");
    EXPECT_TRUE(Files::DirectoryExists(folder / "dir"));
}

TEST_F(FilesTest, CreateDirectoryMakesParentsAndAcceptsAnExistingFolder) {
    EXPECT_TRUE(Files::CreateDirectory(folder / "a" / "b" / "c"));
    EXPECT_TRUE(Files::DirectoryExists(folder / "a" / "b" / "c"));
    // An existing folder counts as success, so callers can ask for a folder without checking for
    // it first.
    EXPECT_TRUE(Files::CreateDirectory(folder / "a" / "b"));

    WriteText(folder / "file", "x");
    // Something that exists but is not a folder must not pass as the folder asked for.
    FileStatus status = Files::CreateDirectory(folder / "file");
    EXPECT_FALSE(status);
    EXPECT_EQ(status.error, "Cannot create the folder " + (folder / "file").string() + ": Not a directory");
}

TEST_F(FilesTest, AppendTextCreatesTheFileThenAppends) {
    ASSERT_TRUE(Files::AppendText(folder / "log.jsonl", "one\n"));
    ASSERT_TRUE(Files::AppendText(folder / "log.jsonl", "two\n"));
    EXPECT_EQ(ReadText(folder / "log.jsonl"), "one\ntwo\n");
}

TEST_F(FilesTest, ReadingAMissingFileOrAFolderFails) {
    auto missing = Files::ReadAllBytes(folder / "missing");
    EXPECT_FALSE(missing);
    EXPECT_EQ(missing.error, "Cannot open " + (folder / "missing").string() + ": No such file or directory");

    std::filesystem::create_directory(folder / "dir");
    // Linux lets a folder be opened for reading and fails only at the first read, which is why the
    // message says "read" where the missing file above says "open".
    auto dir = Files::ReadAllBytes(folder / "dir");
    EXPECT_FALSE(dir);
    EXPECT_EQ(dir.error, "Cannot read " + (folder / "dir").string() + ": Is a directory");
}

// Every operation on a path below a file fails with a message that names the path, and creates nothing.
TEST_F(FilesTest, OperationsBelowAFileFailWithTheReason) {
    WriteText(folder / "file", "x");
    const auto below = folder / "file" / "child";
    // Wrapping each call in a function that returns FileStatus lets one loop check them all; the
    // read result is converted to its status. Copy appears twice because either of its two paths
    // can be the bad one.
    const std::vector<std::pair<const char*, std::function<FileStatus()>>> cases = {
        {"read", [&] { return FileStatus(Files::ReadAllBytes(below)); }},
        {"write", [&] { return Files::WriteAllBytes(below, Bytes("x")); }},
        {"write atomic", [&] { return Files::WriteAllBytesAtomic(below, Bytes("x")); }},
        {"copy to", [&] { return Files::Copy(folder / "file", below); }},
        {"copy from", [&] { return Files::Copy(below, folder / "copy"); }},
        {"delete", [&] { return Files::Delete(below); }},
        {"create folder", [&] { return Files::CreateDirectory(below); }},
        {"append", [&] { return Files::AppendText(below, "x"); }},
    };
    for (const auto& [name, operation] : cases) {
        FileStatus status = operation();
        EXPECT_FALSE(status) << name;
        // Only the path and the reason are compared, since the start of the message differs from
        // one operation to the next.
        EXPECT_NE(status.error.find(below.string() + ": Not a directory"), std::string::npos)
            << name << ": " << status.error;
    }
    // Neither a temporary file nor the "copy" target of the failed copy may stay behind.
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"file"});
    EXPECT_EQ(ReadText(folder / "file"), "x");
}

TEST_F(FilesTest, EmptyPathsFail) {
    EXPECT_FALSE(Files::ReadAllBytes({}));
    EXPECT_FALSE(Files::WriteAllBytes({}, Bytes("x")));
    EXPECT_FALSE(Files::WriteAllBytesAtomic({}, Bytes("x")));
    EXPECT_FALSE(Files::Delete({}));
    EXPECT_FALSE(Files::CreateDirectory({}));
    EXPECT_FALSE(Files::AppendText({}, "x"));
    // Delete accepts a missing file as done, and the system reports an empty path as missing too,
    // so the empty path needs a check of its own to fail.
    EXPECT_EQ(Files::Delete({}).error, "Cannot delete: the path is empty");
}

TEST_F(FilesTest, AtomicWriteReplacesTheContentAndLeavesNoTemporaryFile) {
    WriteText(folder / "save.msgpack", "old content, longer than the new one");
    ASSERT_TRUE(Files::WriteAllBytesAtomic(folder / "save.msgpack", Bytes("new")));
    EXPECT_EQ(ReadText(folder / "save.msgpack"), "new");
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"save.msgpack"});

    // The same call must also work when there is no old file to replace.
    ASSERT_TRUE(Files::WriteAllBytesAtomic(folder / "fresh", Bytes("made")));
    EXPECT_EQ(ReadText(folder / "fresh"), "made");
    EXPECT_EQ(folder.Names(), (std::vector<std::string>{"fresh", "save.msgpack"}));
}

TEST_F(FilesTest, AtomicWriteOverAFolderFailsAndLeavesNoTemporaryFile) {
    std::filesystem::create_directory(folder / "save.msgpack");
    // The file inside shows afterwards that the folder was neither emptied nor swapped for the new
    // content.
    WriteText(folder / "save.msgpack" / "inside", "kept");
    FileStatus status = Files::WriteAllBytesAtomic(folder / "save.msgpack", Bytes("new"));
    EXPECT_FALSE(status);
    EXPECT_EQ(status.error, "Cannot replace " + (folder / "save.msgpack").string() + ": Is a directory");
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"save.msgpack"});
    EXPECT_EQ(ReadText(folder / "save.msgpack" / "inside"), "kept");
}

// A write that fails part-way (here: the process may not write files that large) keeps the old content whole.
TEST_F(FilesTest, AtomicWriteThatFailsPartWayKeepsTheOldContent) {
    WriteText(folder / "save.msgpack", "old");
    const std::vector<std::uint8_t> large(64 * 1024, 0x5a);

    // The limit holds for the whole process, so the old value is kept and put back before the
    // first check; otherwise later writes, test output to a file included, could fail as well.
    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    // By default SIGXFSZ ends the process. When it is ignored, the write fails with "File too
    // large" and Files can report that.
    auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limited = saved;
    // Only the soft limit is lowered. An unprivileged process may raise it again up to the hard
    // limit, which makes the restore possible.
    limited.rlim_cur = 1024;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limited), 0);
    FileStatus atomic = Files::WriteAllBytesAtomic(folder / "save.msgpack", large);
    FileStatus plain = Files::WriteAllBytes(folder / "plain", large);
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);

    EXPECT_FALSE(atomic);
    EXPECT_EQ(atomic.error, "Cannot write " + (folder / "save.msgpack").string() + ": File too large");
    EXPECT_EQ(ReadText(folder / "save.msgpack"), "old");
    // The plain write shows what the atomic one avoids: a partial file.
    EXPECT_FALSE(plain);
    // The limit let the first 1024 of the 65536 bytes through before the write failed.
    EXPECT_EQ(ReadText(folder / "plain").size(), 1024u);
    EXPECT_EQ(folder.Names(), (std::vector<std::string>{"plain", "save.msgpack"}));
}

// Writers on several threads never share a temporary file: the result is one writer's content, whole.
TEST_F(FilesTest, ConcurrentAtomicWritesLeaveOneWholeContent) {
    constexpr int kThreads = 8, kWrites = 25;
    std::vector<std::thread> threads;
    // Each thread counts in its own element, so no lock is needed, and the counts are read only
    // after all threads are joined.
    std::vector<int> failures(kThreads, 0);
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            // Both the length and the letter name the writer: thread 3 writes 4099 times 'd'. A
            // mix of two writers cannot match on both.
            const std::vector<std::uint8_t> content(4096 + t, static_cast<std::uint8_t>('a' + t));
            for (int i = 0; i < kWrites; ++i)
                if (!Files::WriteAllBytesAtomic(folder / "shared", content)) ++failures[t];
        });
    for (auto& thread : threads)
        thread.join();

    EXPECT_EQ(failures, std::vector<int>(kThreads, 0));
    const std::string content = ReadText(folder / "shared");
    // A shorter content would make the writer number below negative, so the test stops first.
    ASSERT_GE(content.size(), 4096u);
    // The length gives the writer back, for example 4099 - 4096 = 3, and the content must then be
    // that writer's letter throughout.
    const int writer = static_cast<int>(content.size()) - 4096;
    EXPECT_EQ(content, std::string(4096 + writer, static_cast<char>('a' + writer)));
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"shared"});
}

TEST_F(FilesTest, ConcurrentAppendsKeepLinesWhole) {
    constexpr int kThreads = 8, kLines = 200;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            const std::string line = std::string(100, static_cast<char>('a' + t)) + "\n";
            // The status is not looked at here; a failed append shows up as a missing line in the
            // count below.
            for (int i = 0; i < kLines; ++i)
                Files::AppendText(folder / "lines", line);
        });
    for (auto& thread : threads)
        thread.join();

    auto lines = TestSupport::ReadLines(folder / "lines");
    ASSERT_EQ(lines.size(), static_cast<std::size_t>(kThreads * kLines));
    // The first letter tells which thread wrote the line. A line broken up by another thread has
    // mixed letters or a wrong length, and an empty one fails too, as it is compared with 100
    // characters.
    for (const auto& line : lines)
        EXPECT_EQ(line, std::string(100, line[0]));
}

} // namespace
