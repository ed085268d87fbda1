#pragma once
// RoomElement: one decoration of a room style, created from its template at a world position and rotation.
#include "engine/content/FieldCodec.h"
#include "engine/content/Prefab.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector.h"

namespace Ostrel::RoomSystem {

struct RoomElement {
    Engine::Ref<Engine::Prefab> Template;
    Engine::Vector3 Position;
    Engine::Quaternion Rotation;
};

} // namespace Ostrel::RoomSystem

// In content: { "Template": "asset:prefabs/Plant", "Position": [1, 0, 2], "Rotation": [0, 90, 0] }.
template <> struct Engine::FieldCodec<Ostrel::RoomSystem::RoomElement> {
    static const char* Kind() { return "room element"; }
    static void Read(const ContentValue& j, Ostrel::RoomSystem::RoomElement& out, const LoadContext& ctx);
    static void Copy(const Ostrel::RoomSystem::RoomElement& s, Ostrel::RoomSystem::RoomElement& d,
                     const CloneContext&) {
        d = s;
    }
};
