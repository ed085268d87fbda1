// The fast reader of content files: the tree it builds is the JSON library's own, kind of number included,
// for every shipped file it reads and for the edge cases of the format; what it does not read it leaves to
// the library.
#include "engine/content/Content.h"
#include "engine/content/ContentJsonReader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using Engine::Json;

std::vector<std::uint8_t> BytesOf(std::string_view text) {
    return {text.begin(), text.end()};
}

// Equal trees with equal kinds everywhere (the library's == calls 1 and 1u and 1.0 equal).
::testing::AssertionResult SameTree(const Json& a, const Json& b, const std::string& at = "$") {
    if (a.type() != b.type())
        return ::testing::AssertionFailure() << at << ": " << a.type_name() << " against " << b.type_name();
    if (a.is_object()) {
        if (a.size() != b.size()) return ::testing::AssertionFailure() << at << ": member counts differ";
        for (auto i = a.begin(), j = b.begin(); i != a.end(); ++i, ++j) {
            if (i.key() != j.key())
                return ::testing::AssertionFailure() << at << ": " << i.key() << " against " << j.key();
            if (auto same = SameTree(*i, *j, at + "." + i.key()); !same) return same;
        }
        return ::testing::AssertionSuccess();
    }
    if (a.is_array()) {
        if (a.size() != b.size()) return ::testing::AssertionFailure() << at << ": lengths differ";
        for (size_t i = 0; i < a.size(); ++i)
            if (auto same = SameTree(a[i], b[i], at + "[" + std::to_string(i) + "]"); !same) return same;
        return ::testing::AssertionSuccess();
    }
    if (a != b) return ::testing::AssertionFailure() << at << ": " << a.dump() << " against " << b.dump();
    return ::testing::AssertionSuccess();
}

TEST(ContentJsonReaderTest, EveryPlainShippedFileReadsAsTheLibraryReadsIt) {
    int files = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(Engine::Content::Root())) {
        if (entry.path().extension() != ".json") continue;
        std::ifstream in(entry.path(), std::ios::binary);
        const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in),
                                              std::istreambuf_iterator<char>()};
        const std::string text(bytes.begin(), bytes.end());
        const bool plain = std::all_of(bytes.begin(), bytes.end(), [](std::uint8_t b) { return b < 0x80; }) &&
                           text.find("\\u") == std::string::npos;
        SCOPED_TRACE(entry.path().string());
        const std::optional<Json> read = Engine::ContentJsonReader::Read(bytes);
        EXPECT_EQ(read.has_value(), plain) << "a plain file is read, any other left to the library";
        if (read) EXPECT_TRUE(SameTree(*read, Json::parse(bytes.begin(), bytes.end())));
        ++files;
    }
    EXPECT_GT(files, 0) << "no content files found";
}

TEST(ContentJsonReaderTest, EdgeCasesBuildTheLibrarysTree) {
    const char* cases[] = {
        R"({"a": 1, "b": -2, "c": 3.5, "d": 1e3, "e": -0, "f": 0.0, "g": -1.25E-2})",
        R"([18446744073709551615, -9223372036854775808, 9223372036854775808, 0])",
        R"({"a": 1, "b": 2, "a": [3]})", // the last of a repeated key
        R"(["x\"y\\z\/\b\f\n\r\t", "", true, false, null, [], {}, [[]], {"": {}}])",
        " \t\r\n[ 1 , 2 ]\n ",
        "\"text\"",
        "7",
    };
    for (const char* text : cases) {
        SCOPED_TRACE(text);
        const std::vector<std::uint8_t> bytes = BytesOf(text);
        const std::optional<Json> read = Engine::ContentJsonReader::Read(bytes);
        ASSERT_TRUE(read.has_value());
        EXPECT_TRUE(SameTree(*read, Json::parse(bytes.begin(), bytes.end())));
    }
}

TEST(ContentJsonReaderTest, WhatItDoesNotReadIsLeftToTheLibrary) {
    const std::string deep = std::string(300, '[') + std::string(300, ']');
    const std::string cases[] = {
        "18446744073709551616", // too large for 64 bits: the library reads a float
        "-9223372036854775809", //
        "1e400",                // out of range
        R"(["\u00e9"])",        // an escape it does not decode
        "[\"caf\xC3\xA9\"]",    // a byte outside ASCII
        "\xEF\xBB\xBF{}",       // a byte-order mark, which the library skips
        deep,                   // nested deeper than it goes
        "[\"a\x01\"]",          // a control character in a text
        R"({"a": 01})",
        "[1,]",
        "{\"a\" 1}",
        "[1 2]",
        "-",
        "1.",
        ".5",
        "1e",
        "tru",
        "nul",
        "",
        "   ",
        R"({"a": 1} x)",
        R"("open)",
        "[",
        R"({"a": 1)",
    };
    for (const std::string& text : cases) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(Engine::ContentJsonReader::Read(BytesOf(text)).has_value());
    }
}

} // namespace
