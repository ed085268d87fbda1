#pragma once
// WorkstationBuilder: puts a station style's materials on the named parts of a level object. Parts are the
// renderers of the object and its active children, by object name; the first in hierarchy order wins.
#include "Room/WorkstationStyle.h"

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/visuals/Renderer.h"

#include <string>
#include <unordered_map>

namespace Ostrel::Workstation {

class WorkstationBuilder : public Engine::Component {
public:
    std::unordered_map<std::string, Engine::Ref<Engine::Renderer>> childRenderers;

    WorkstationBuilder() { SetReceivesUpdates(false); }

    void BuildWorkstation(const Styles::WorkstationStyle& style) { ApplyStyle(style); }
    // A missing part name warns "Child <name> not found." and the next pair follows.
    void ApplyStyle(const Styles::WorkstationStyle& style);
    void CollectChildRenderers();

    void Awake() override { CollectChildRenderers(); }
};

} // namespace Ostrel::Workstation
