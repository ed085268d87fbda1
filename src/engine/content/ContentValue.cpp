/*
 * Answers the engine's questions about parsed content by turning each view back into its JSON node
 * with JsonOf and asking the library. Parse builds the tree, Root gives a view of its top, and
 * indexing, key lookup and items() give views of nodes deeper in that same tree.
 */
#include "engine/content/ContentValue.h"

#include "engine/content/ContentError.h"
#include "engine/content/ContentJson.h"

namespace Engine {

bool ContentValue::is_null() const {
    return JsonOf(*this).is_null();
}
bool ContentValue::is_boolean() const {
    return JsonOf(*this).is_boolean();
}
bool ContentValue::is_number() const {
    return JsonOf(*this).is_number();
}
bool ContentValue::is_number_integer() const {
    return JsonOf(*this).is_number_integer();
}
bool ContentValue::is_string() const {
    return JsonOf(*this).is_string();
}
bool ContentValue::is_array() const {
    return JsonOf(*this).is_array();
}
bool ContentValue::is_object() const {
    return JsonOf(*this).is_object();
}

bool ContentValue::GetBool() const {
    return JsonOf(*this).get<bool>();
}
std::string ContentValue::GetString() const {
    return JsonOf(*this).get<std::string>();
}
// The parser stores 5 as unsigned and -5 as signed; get<T>() asks this first, so a value above the
// int64 range is fetched through GetUInt64.
bool ContentValue::IsUnsigned() const {
    return JsonOf(*this).is_number_unsigned();
}
std::int64_t ContentValue::GetInt64() const {
    return JsonOf(*this).get<std::int64_t>();
}
std::uint64_t ContentValue::GetUInt64() const {
    return JsonOf(*this).get<std::uint64_t>();
}
double ContentValue::GetDouble() const {
    return JsonOf(*this).get<double>();
}

std::size_t ContentValue::size() const {
    return JsonOf(*this).size();
}
// at() throws the library's own exception, not a ContentError, for an index past the end or a
// value that is not a list.
ContentValue ContentValue::operator[](std::size_t index) const {
    return ValueOf(JsonOf(*this).at(index));
}
bool ContentValue::contains(std::string_view key) const {
    return JsonOf(*this).contains(std::string(key));
}
ContentValue ContentValue::operator[](std::string_view key) const {
    const Json& json = JsonOf(*this);
    // For a value that is not an object find() also gives end(), so it ends in the same error.
    auto it = json.find(std::string(key));
    if (it == json.end()) throw ContentError("no member \"" + std::string(key) + "\"");
    return ValueOf(*it);
}

std::vector<ContentValue::Member> ContentValue::items() const {
    std::vector<Member> members;
    const Json& json = JsonOf(*this);
    // Without this test the library would walk a list too, with "0", "1", ... as keys.
    if (!json.is_object()) return members;
    members.reserve(json.size());
    for (auto& [key, value] : json.items())
        members.push_back({key, ValueOf(value)});
    return members;
}

ContentDocument ContentDocument::Parse(std::string_view text, const std::string& file) {
    try {
        return DocumentOf(Json::parse(text));
    } catch (const Json::parse_error& e) {
        throw ContentError(file + ": not valid JSON: " + e.what());
    }
}

ContentValue ContentDocument::Root() const {
    return tree_ ? ValueOf(tree_->json) : ContentValue();
}

// 2.0 is stored as floating point and gives "a number", while 2 gives "a whole number".
std::string JsonKind(const ContentValue& value) {
    switch (JsonOf(value).type()) {
    case Json::value_t::null:
        return "null";
    case Json::value_t::boolean:
        return "a boolean";
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
        return "a whole number";
    case Json::value_t::number_float:
        return "a number";
    case Json::value_t::string:
        return "a text";
    case Json::value_t::array:
        return "a list";
    case Json::value_t::object:
        return "an object";
    default:
        return "an unknown value";
    }
}

} // namespace Engine
