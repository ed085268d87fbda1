#pragma once
// RoomStyle: a style of one room level: the wall and floor materials and the decorations it adds.
#include "Room/RoomElement.h"
#include "Room/StyleSO.h"

#include "engine/core/Ref.h"
#include "engine/visuals/Material.h"

#include <vector>

namespace Ostrel::Styles {

class RoomStyle : public StyleSO {
public:
    // The room level it belongs to (0 for the first).
    int RoomLevel = 0;
    std::vector<Engine::Ref<Engine::Material>> WallMaterials;
    Engine::Ref<Engine::Material> FloorMaterial;
    std::vector<RoomSystem::RoomElement> AdditionalRoomElements;
};

} // namespace Ostrel::Styles
