#pragma once
// ZoningSettingsSO: the café's look per level: a colour and a texture for walls, floors and carpets (carpet
// corners and ends have textures of their own and share the carpet colours). Entry i is for shown level
// i + 1; an empty texture address means none for that level.
#include "engine/content/ScriptableObject.h"
#include "engine/math/Vector.h"

#include <string>
#include <vector>

namespace Ostrel {

class ZoningSettingsSO : public Engine::ScriptableObject {
public:
    std::vector<Engine::Color> WallColors;
    std::vector<std::string> WallTextures;
    std::vector<Engine::Color> FloorColors;
    std::vector<std::string> FloorTextures;
    std::vector<Engine::Color> CarpetColors;
    std::vector<std::string> CarpetTextures;
    std::vector<std::string> CarpetCornerTextures;
    std::vector<std::string> CarpetEndTextures;
};

} // namespace Ostrel
