#pragma once
// The file key of a saveable component: the MD5 of "Class-Scene-(x, y, z)-Object", as 32 lowercase hex
// digits. It depends on where the object stands when the component is created.
#include "engine/math/Vector.h"

#include <string>
#include <string_view>

namespace Engine {
class Component;
}

namespace Ostrel::SaveUtility {

class StableKey {
public:
    // "{class}-{scene}-{position}-{object}" for a component: its concrete class name without namespace, its
    // object's scene name (sanitised), world position and name.
    static std::string Text(const Engine::Component& component);
    static std::string Text(std::string_view className, std::string_view sceneName,
                            const Engine::Vector3& position, std::string_view objectName);
    // "(x, y, z)", each coordinate with two decimals and a point, whatever the locale. A coordinate that
    // rounds to zero is written "0.00", without a minus sign, so that float noise around zero keeps the key.
    static std::string FormatPosition(const Engine::Vector3& position);
    // "unnamed" for an empty text; NUL and '/' become '_'.
    static std::string SanitizeFileName(std::string_view input);
    static std::string GenerateMD5(std::string_view text);
    // "Ostrel::Workstation::PCSetup" -> "PCSetup".
    static std::string WithoutNamespace(std::string_view typeName);
};

} // namespace Ostrel::SaveUtility
