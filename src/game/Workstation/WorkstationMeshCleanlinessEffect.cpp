/*
 * Passes each cleanliness change of a station to the shared ApplyDirtBlendShape, for the meshes
 * listed on this component. Awake adds the handler to the callback the station already has, so
 * other listeners stay attached.
 */
#include "Workstation/WorkstationMeshCleanlinessEffect.h"

#include "Workstation/WorkstationBase.h"
#include "Workstation/WorkstationLevelMeshCleanlinessEffect.h"

#include "engine/content/TypeRegistry.h"

namespace Ostrel::Workstation {

void WorkstationMeshCleanlinessEffect::UpdateBlendShape(float c) {
    ApplyDirtBlendShape(skinnedMeshRenderers, c);
}

void WorkstationMeshCleanlinessEffect::Awake() {
    WorkstationBase* station = attachedWorkstation.Get();
    // Without a station nothing is attached, and the meshes keep their weights until something
    // calls UpdateBlendShape directly.
    if (!station) return;
    // Never detached: the handler is skipped once this component is gone.
    station->SetOnCleanlinessChanged(
        station->OnCleanlinessChanged() +
        Callback<float>::Handler(this, [this](float c) { UpdateBlendShape(c); }));
}

namespace {
const auto g_registration =
    Engine::TypeRegistry::Component<WorkstationMeshCleanlinessEffect>("WorkstationMeshCleanlinessEffect")
        .Field("attachedWorkstation", &WorkstationMeshCleanlinessEffect::attachedWorkstation)
        .Field("skinnedMeshRenderers", &WorkstationMeshCleanlinessEffect::skinnedMeshRenderers);
}

} // namespace Ostrel::Workstation
