#pragma once
// WorkstationLevelMeshCleanlinessEffect: dirt blend shapes on a level object's meshes, weight 100 - 100 x
// cleanliness, following the level's station from its first frame.
#include "WorkPlaces/Callback.h"

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/visuals/SkinnedMeshRenderer.h"

#include <vector>

namespace Ostrel::Workstation {

class WorkstationLevel;
class WorkstationBase;

class WorkstationLevelMeshCleanlinessEffect : public Engine::Component {
public:
    Engine::Ref<WorkstationLevel> attachedWorkstationLevel;
    std::vector<Engine::Ref<Engine::SkinnedMeshRenderer>> skinnedMeshRenderers;

    WorkstationLevelMeshCleanlinessEffect() { SetReceivesUpdates(false); }

    void UpdateBlendShape(float c);

    void Start() override;
    void OnDestroy() override;

private:
    Engine::Ref<WorkstationBase> station_;
    Callback<float>::Handler handler_;
};

// Blend shape 0 of every mesh = 100 - 100 x c.
void ApplyDirtBlendShape(const std::vector<Engine::Ref<Engine::SkinnedMeshRenderer>>& meshes, float c);

} // namespace Ostrel::Workstation
