#pragma once
// WorkstationMeshCleanlinessEffect: dirt blend shapes on a station's own meshes, following its cleanliness
// changes from its creation (nothing is applied before the first change).
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/visuals/SkinnedMeshRenderer.h"

#include <vector>

namespace Ostrel::Workstation {

class WorkstationBase;

class WorkstationMeshCleanlinessEffect : public Engine::Component {
public:
    Engine::Ref<WorkstationBase> attachedWorkstation;
    std::vector<Engine::Ref<Engine::SkinnedMeshRenderer>> skinnedMeshRenderers;

    WorkstationMeshCleanlinessEffect() { SetReceivesUpdates(false); }

    void UpdateBlendShape(float c);

    void Awake() override;
};

} // namespace Ostrel::Workstation
