#pragma once
// The content loader's own view of its files: the JSON library and the conversions between its values and
// ContentValue. Included only by the sources of engine/content.
#include "engine/content/ContentValue.h"

#include <nlohmann/json.hpp>

namespace Engine {

using Json = nlohmann::json;

struct ContentDocument::Tree {
    Json json;
};

inline ContentValue ValueOf(const Json& json) {
    return ContentValue(&json);
}
inline const Json& JsonOf(const ContentValue& value) {
    static const Json null;
    return value.Node() ? *static_cast<const Json*>(value.Node()) : null;
}
inline ContentDocument DocumentOf(Json json) {
    return ContentDocument(
        std::make_shared<const ContentDocument::Tree>(ContentDocument::Tree{std::move(json)}));
}
inline const Json& JsonOf(const ContentDocument& document) {
    return JsonOf(document.Root());
}

namespace Content {
// PathOf as text, made without building a path object: the file's name in messages and the parsed cache.
std::string FileOf(const std::string& address);
// A content file's parsed tree; throws ContentError naming the file on a missing file or a syntax error.
// Trees are shared and never change: a file read again with the same bytes gives the tree parsed before.
ContentDocument ReadDocument(const std::string& address);
} // namespace Content

} // namespace Engine
