#pragma once
// ContentValue: one value of a parsed content file, as field readers see it. A view: it stays valid while the
// document it came from lives, and copying it copies a pointer. Its members are spelled as the file layer's
// JSON library spells them, so that a reader written against one reads the same against the other; the
// library itself stays inside the content loader's sources.
//
// ContentDocument: a parsed file that owns its values (a prefab keeps its description in one).
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace Engine {

class ContentValue {
public:
    struct Member;

    ContentValue() = default; // a null

    bool is_null() const;
    bool is_boolean() const;
    bool is_number() const;
    bool is_number_integer() const;
    bool is_string() const;
    bool is_array() const;
    bool is_object() const;

    // bool, std::string, any integer or floating-point type. Throws when the value is of another kind; an
    // integer read as a floating-point value and back converts as static_cast does.
    template <class T> T get() const;

    // Elements of a list, members of an object.
    std::size_t size() const;
    ContentValue operator[](std::size_t index) const;
    bool contains(std::string_view key) const;
    // Throws when the object has no such member.
    ContentValue operator[](std::string_view key) const;
    ContentValue operator[](const char* key) const { return (*this)[std::string_view(key)]; }
    // An object's members in the file's key order ("a", "b", ... as the library keeps them).
    std::vector<Member> items() const;

    // The loader's own constructor: a view of one of its parsed values.
    explicit ContentValue(const void* node) : node_(node) {}
    const void* Node() const { return node_; }

private:
    bool GetBool() const;
    std::string GetString() const;
    bool IsUnsigned() const;
    std::int64_t GetInt64() const;
    std::uint64_t GetUInt64() const;
    double GetDouble() const;

    const void* node_ = nullptr;
};

struct ContentValue::Member {
    std::string key;
    ContentValue value;
};

template <class T> T ContentValue::get() const {
    if constexpr (std::is_same_v<T, bool>)
        return GetBool();
    else if constexpr (std::is_same_v<T, std::string>)
        return GetString();
    else if constexpr (std::is_arithmetic_v<T>) {
        if (!is_number_integer()) return static_cast<T>(GetDouble());
        return IsUnsigned() ? static_cast<T>(GetUInt64()) : static_cast<T>(GetInt64());
    } else
        static_assert(std::is_arithmetic_v<T>, "content values read as bool, text or numbers");
}

class ContentDocument {
public:
    ContentDocument() = default; // holds a null
    // Throws ContentError naming `file` when the text is not valid.
    static ContentDocument Parse(std::string_view text, const std::string& file = "content");

    ContentValue Root() const;

    // The loader's own constructor: takes a parsed tree it made.
    struct Tree;
    explicit ContentDocument(std::shared_ptr<const Tree> tree) : tree_(std::move(tree)) {}

private:
    std::shared_ptr<const Tree> tree_;
};

// "a whole number", "a list", ...: what a message says was found.
std::string JsonKind(const ContentValue& value);

} // namespace Engine
