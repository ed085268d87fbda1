/*
 * Ties a level object to its station and keeps its parts in the style chosen for the room. Awake
 * finds the builder on the same object, Initialize applies the room's style index and then
 * subscribes to the style panel, and ApplyStyle hands the style at an index to the builder. Awake
 * has to run before Initialize, or the first styling is skipped.
 */
#include "Workstation/WorkstationLevel.h"

#include "Room/Room.h"
#include "UI/StyleSelectionPanel.h"
#include "Utils/Logger.h"
#include "Workstation/WorkstationBase.h"

#include "engine/content/TypeRegistry.h"

#include <string>

namespace Ostrel::Workstation {

void WorkstationLevel::Awake() {
    workstationBuilder = GetComponent<WorkstationBuilder>();
}

void WorkstationLevel::Initialize(WorkstationBase* workstation) {
    attachedWorkstation = workstation;
    if (workstationBuilder) {
        RoomSystem::Room* room = workstation ? workstation->DependentRoom.Get() : nullptr;
        // A station without a room gives -1, which takes the same path as a room with a negative
        // index: style 0.
        const int index = room ? room->StyleIndex() : -1;
        const int count = static_cast<int>(workstationStyles.size());
        if (index < 0) {
            ApplyStyle(0);
        } else if (index >= count) {
            // With 3 styles, index 3 ends here: only the warning is logged and the parts keep the
            // materials they have.
            Logging::Logger::Log(
                "Couldn't initialize workstation as attached room style index is higher than "
                "workstation style count: [Index: " +
                    std::to_string(index) + " | Count: " + std::to_string(count),
                Logging::LogLevel::Warning, this);
        } else {
            ApplyStyle(index);
        }
    }
    // Previews and choices on the style panel restyle the station at once; the room saves the choice.
    StyleSelectionPanel::OnStylizeablePreviewed.Subscribe(this, [this](IStylizeable* stylizeable, int index) {
        // Station and room are looked up at each event, not captured, so the handler does nothing
        // when either is gone.
        const WorkstationBase* station = attachedWorkstation.Get();
        const RoomSystem::Room* room = station ? station->DependentRoom.Get() : nullptr;
        // The event also comes for other stylizeables, so only the level whose own room is meant
        // reacts. The cast makes both sides interface pointers, as the IStylizeable part of a room
        // may sit at another address than the room itself.
        if (room && static_cast<const IStylizeable*>(room) == stylizeable) ApplyStyle(index);
    });
}

void WorkstationLevel::ApplyStyle(int styleIndex) {
    if (styleIndex < 0 || styleIndex >= static_cast<int>(workstationStyles.size())) return;
    Styles::WorkstationStyle* style = workstationStyles[static_cast<size_t>(styleIndex)].Get();
    WorkstationBuilder* builder = workstationBuilder.Get();
    // An empty style slot or a level object without a builder leaves the materials unchanged.
    if (style && builder) builder->ApplyStyle(*style);
}

namespace {
const auto g_registration = Engine::TypeRegistry::Component<WorkstationLevel>("WorkstationLevel")
                                .Field("CustomerSeatTransform", &WorkstationLevel::CustomerSeatTransform)
                                .Field("UsageFeedbackObject", &WorkstationLevel::UsageFeedbackObject)
                                .Field("WorkstationConfig", &WorkstationLevel::WorkstationConfig)
                                .Field("workstationStyles", &WorkstationLevel::workstationStyles);
}

} // namespace Ostrel::Workstation
