/*
 * Repaints the listed walls and floors with the style's shared materials, then swaps the
 * decorations. What it spawned is remembered in decorations_, so the next call can remove exactly
 * those objects and leave anything else under the parent alone.
 */
#include "Room/RoomBuilder.h"

#include "engine/content/Instantiate.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Transform.h"

namespace Ostrel::RoomSystem {

void RoomBuilder::ApplyStyle(const Styles::RoomStyle& style) {
    for (auto& wall : walls)
        if (Engine::MeshRenderer* renderer = wall.Get()) renderer->sharedMaterials = style.WallMaterials;
    for (auto& floor : floors)
        if (Engine::MeshRenderer* renderer = floor.Get())
            renderer->SetSharedMaterial(style.FloorMaterial.Get());

    // Without this pass, each preview or choice would pile its decorations on top of the last
    // ones. References already emptied are skipped.
    for (auto& decoration : decorations_)
        if (Engine::GameObject* go = decoration.Get()) Destroy(go);
    decorations_.clear();

    for (const RoomElement& element : style.AdditionalRoomElements) {
        const Engine::Prefab* prefab = element.Template.Get();
        // An element without a template is left out; the rest are still placed.
        if (!prefab) continue;
        Engine::GameObject* go =
            Engine::Instantiate(*prefab, element.Position, element.Rotation, decorationsParent.Get());
        if (go) decorations_.emplace_back(go);
    }
}

namespace {
const auto g_registration = Engine::TypeRegistry::Component<RoomBuilder>("RoomBuilder")
                                .Field("walls", &RoomBuilder::walls)
                                .Field("floors", &RoomBuilder::floors)
                                .Field("decorationsParent", &RoomBuilder::decorationsParent);
}

} // namespace Ostrel::RoomSystem
