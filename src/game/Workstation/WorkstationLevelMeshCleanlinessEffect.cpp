/*
 * Turns a station's cleanliness into the weight of a dirt blend shape. The arithmetic sits in a
 * free function over a mesh list, so that components with other meshes can share it; this
 * component calls it once in Start and again at each change. The level must know its station
 * before Start runs, because the lookup isn't repeated.
 */
#include "Workstation/WorkstationLevelMeshCleanlinessEffect.h"

#include "Workstation/WorkstationBase.h"
#include "Workstation/WorkstationLevel.h"

#include "engine/content/TypeRegistry.h"

namespace Ostrel::Workstation {

void ApplyDirtBlendShape(const std::vector<Engine::Ref<Engine::SkinnedMeshRenderer>>& meshes, float c) {
    // Runs against cleanliness: c = 1 gives 0, c = 0.25 gives 75 and c = 0 gives 100.
    const float weight = 100.0f - 100.0f * c;
    // Empty references are passed over, and so are meshes without blend shapes, which have no
    // index 0 to set.
    for (const auto& ref : meshes)
        if (Engine::SkinnedMeshRenderer* mesh = ref.Get(); mesh && mesh->blendShapeCount() > 0)
            mesh->SetBlendShapeWeight(0, weight);
}

void WorkstationLevelMeshCleanlinessEffect::UpdateBlendShape(float c) {
    ApplyDirtBlendShape(skinnedMeshRenderers, c);
}

void WorkstationLevelMeshCleanlinessEffect::Start() {
    WorkstationLevel* level = attachedWorkstationLevel.Get();
    WorkstationBase* station = level ? level->GetAttachedWorkstation() : nullptr;
    if (!station) return;
    station_ = station;
    // The callback reports only later changes, so the present value is applied by hand.
    UpdateBlendShape(station->Cleanliness());
    // Kept in a member because OnDestroy has to subtract this same handler from the station's
    // callback.
    handler_ = Callback<float>::Handler(this, [this](float c) { UpdateBlendShape(c); });
    station->SetOnCleanlinessChanged(station->OnCleanlinessChanged() + handler_);
}

void WorkstationLevelMeshCleanlinessEffect::OnDestroy() {
    if (WorkstationBase* station = station_.Get(); station && handler_)
        station->SetOnCleanlinessChanged(station->OnCleanlinessChanged() - handler_);
}

namespace {
const auto g_registration =
    Engine::TypeRegistry::Component<WorkstationLevelMeshCleanlinessEffect>(
        "WorkstationLevelMeshCleanlinessEffect")
        .Field("attachedWorkstationLevel", &WorkstationLevelMeshCleanlinessEffect::attachedWorkstationLevel)
        .Field("skinnedMeshRenderers", &WorkstationLevelMeshCleanlinessEffect::skinnedMeshRenderers);
}

} // namespace Ostrel::Workstation
