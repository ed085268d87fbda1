#pragma once
// RoomBuilder: draws a room in a style: wall and floor materials, and the style's decorations under
// `decorationsParent` (the previous style's decorations are removed first).
#include "Room/RoomStyle.h"

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/visuals/Renderer.h"

#include <vector>

namespace Ostrel::RoomSystem {

class RoomBuilder : public Engine::Component {
public:
    std::vector<Engine::Ref<Engine::MeshRenderer>> walls;
    std::vector<Engine::Ref<Engine::MeshRenderer>> floors;
    Engine::Ref<Engine::Transform> decorationsParent;

    RoomBuilder() { SetReceivesUpdates(false); }

    void ApplyStyle(const Styles::RoomStyle& style);
    void BuildRoom(const Styles::RoomStyle& style) { ApplyStyle(style); }

    // The decorations made by the last application.
    const std::vector<Engine::Ref<Engine::GameObject>>& Decorations() const { return decorations_; }

private:
    std::vector<Engine::Ref<Engine::GameObject>> decorations_;
};

} // namespace Ostrel::RoomSystem
