#pragma once
// WorkstationLevel: the visible station of one room level, instantiated by its station: the seat, the cue
// shown while a customer plays, the level's numbers and one station style per room style option.
#include "Room/WorkstationStyle.h"
#include "Workstation/WorkstationBuilder.h"
#include "Workstation/WorkstationConfiguration.h"

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

#include <vector>

namespace Ostrel::Workstation {

class WorkstationBase;

class WorkstationLevel : public Engine::Component {
public:
    Engine::Ref<WorkstationBase> attachedWorkstation;
    Engine::Ref<Engine::Transform> CustomerSeatTransform;
    Engine::Ref<Engine::GameObject> UsageFeedbackObject;
    Engine::Ref<WorkstationConfiguration> WorkstationConfig;
    std::vector<Engine::Ref<Styles::WorkstationStyle>> workstationStyles;
    Engine::Ref<WorkstationBuilder> workstationBuilder;

    WorkstationLevel() { SetReceivesUpdates(false); }

    // Called by the station right after it instantiated this object: takes the room's style.
    void Initialize(WorkstationBase* workstation);
    // An index outside the styles applies nothing.
    void ApplyStyle(int styleIndex);
    WorkstationBase* GetAttachedWorkstation() const { return attachedWorkstation.Get(); }

    void Awake() override;
};

} // namespace Ostrel::Workstation
