/*
 * Indexes the renderers under a level object by object name at Awake, then writes a style's
 * material lists onto them pair by pair. ApplyStyle looks parts up only in that map, so
 * CollectChildRenderers has to run before it, and again after parts are added or renamed.
 */
#include "Workstation/WorkstationBuilder.h"

#include "Utils/Logger.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/GameObject.h"

#include <vector>

namespace Ostrel::Workstation {

void WorkstationBuilder::CollectChildRenderers() {
    childRenderers.clear();
    std::vector<Engine::Renderer*> renderers;
    gameObject()->GetComponentsInChildren<Engine::Renderer>(renderers, false);
    // try_emplace leaves an existing key alone, so of two parts with the same name the later one
    // is never styled.
    for (Engine::Renderer* renderer : renderers)
        childRenderers.try_emplace(renderer->gameObject()->name, renderer);
}

void WorkstationBuilder::ApplyStyle(const Styles::WorkstationStyle& style) {
    for (const Styles::WorkstationMeshMaterialPair& pair : style.MeshMaterialPairs) {
        auto it = childRenderers.find(pair.PartName);
        Engine::Renderer* renderer = it == childRenderers.end() ? nullptr : it->second.Get();
        // Covers both a name that isn't in the map and a renderer destroyed since it was
        // collected.
        if (!renderer) {
            Logging::Logger::Log("Child " + pair.PartName + " not found.", Logging::LogLevel::Warning, this);
            continue;
        }
        renderer->sharedMaterials = pair.Materials;
    }
}

namespace {
const auto g_registration = Engine::TypeRegistry::Component<WorkstationBuilder>("WorkstationBuilder");
}

} // namespace Ostrel::Workstation
