/*
 * Builds the text that identifies a component from its class, scene, position and object name, and
 * hashes text with MD5. The component overload of Text gathers the four parts and passes them to
 * the other overload, which joins them with '-'. A change in any part or in its formatting gives
 * another text, and so another key.
 */
#include "SaveUtility/StableKey.h"

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/crypto/Crypto.h"

#include <charconv>
#include <typeinfo>

namespace Ostrel::SaveUtility {
namespace {

std::string Coordinate(float value) {
    // The largest float needs 39 digits, a sign, a point and two decimals, 43 characters in all,
    // so 64 are enough.
    char text[64];
    auto [end, error] =
        std::to_chars(text, text + sizeof text, static_cast<double>(value), std::chars_format::fixed, 2);
    if (error != std::errc()) return "nan";
    std::string out(text, end);
    // For example, -0.004 is written "-0.00" and becomes "0.00", the same as 0.004.
    if (out == "-0.00") out = "0.00";
    return out;
}

} // namespace

std::string StableKey::WithoutNamespace(std::string_view typeName) {
    // Only the part before '<' is searched, so that "A::Box<B::C>" gives "Box<B::C>" and not "C>".
    const size_t templateStart = typeName.find('<');
    const std::string_view head = typeName.substr(0, templateStart);
    const size_t separator = head.rfind("::");
    return std::string(separator == std::string_view::npos ? typeName : typeName.substr(separator + 2));
}

std::string StableKey::FormatPosition(const Engine::Vector3& position) {
    return "(" + Coordinate(position.x) + ", " + Coordinate(position.y) + ", " + Coordinate(position.z) + ")";
}

std::string StableKey::SanitizeFileName(std::string_view input) {
    if (input.empty()) return "unnamed";
    std::string out(input);
    for (char& c : out)
        if (c == '\0' || c == '/') c = '_';
    return out;
}

std::string StableKey::GenerateMD5(std::string_view text) {
    return Engine::Crypto::Md5Hex(text);
}

std::string StableKey::Text(std::string_view className, std::string_view sceneName,
                            const Engine::Vector3& position, std::string_view objectName) {
    std::string text(className);
    text += '-';
    text += SanitizeFileName(sceneName);
    text += '-';
    text += FormatPosition(position);
    text += '-';
    text += objectName;
    return text;
}

std::string StableKey::Text(const Engine::Component& component) {
    const Engine::GameObject* object = component.gameObject();
    // Without an object the scene name is empty, which the other overload writes as "unnamed".
    const Engine::Scene* scene = object ? object->scene() : nullptr;
    const Engine::Vector3 position = object ? object->transform()->position() : Engine::Vector3{0, 0, 0};
    return Text(WithoutNamespace(Engine::DemangledName(typeid(component).name())), scene ? scene->name : "",
                position, object ? object->name : "");
}

} // namespace Ostrel::SaveUtility
