/*
 * Adds up the money earned per kind of target by listening to the targets' own events. Scan
 * subscribes one handler to each station, machine and rig it has not met before and remembers it
 * in known_; the handlers add to earned_, which Earned and ToString read. Money paid before a
 * target's first scan is not counted.
 */
#include "common/EarningsByKind.h"

#include "Machines/MachineBase.h"
#include "Machines/MiningRig.h"
#include "Workstation/WorkstationBase.h"
#include "engine/core/Runtime.h"

#include <algorithm>

namespace App {

namespace {
const char* KindName(Ostrel::CustomerTargetType type) {
    switch (type) {
    case Ostrel::CustomerTargetType::PCDesk:
        return "pc";
    case Ostrel::CustomerTargetType::ConsoleSet:
        return "console";
    case Ostrel::CustomerTargetType::VR:
        return "vr";
    case Ostrel::CustomerTargetType::Toilet:
        return "toilet";
    case Ostrel::CustomerTargetType::ArcadeMachine:
        return "arcade";
    case Ostrel::CustomerTargetType::VendingMachine:
        return "vending";
    }
    return "other";
}
// Sets which kinds ToString prints and in what order; a name added to KindName has to be added
// here too to appear.
constexpr const char* kKinds[] = {"pc", "console", "vr", "arcade", "vending", "toilet", "mining"};
} // namespace

bool EarningsByKind::Known(const Engine::Component* target) const {
    return std::any_of(known_.begin(), known_.end(),
                       [target](const auto& ref) { return ref.Get() == target; });
}

void EarningsByKind::Scan() {
    // Drops the references that have become empty, so the list does not grow as targets come and
    // go.
    std::erase_if(known_, [](const auto& ref) { return !ref; });
    for (auto* station : Engine::FindObjectsByType<Ostrel::Workstation::WorkstationBase>(true)) {
        // A second subscription would count each payment twice.
        if (Known(station)) continue;
        known_.emplace_back(station);
        Engine::Ref<Ostrel::Workstation::WorkstationBase> ref(station);
        station->OnCustomerLeavesWorkstation +=
            Ostrel::Callback<Ostrel::Customer*>::Handler(station, [this, ref](Ostrel::Customer*) {
                // A kind's first payment starts from 0, since the map's index operator creates the
                // entry: two customers at 30 each on a "pc" station give 60.
                if (auto* s = ref.Get()) earned_[KindName(s->CustomerTargetType())] += s->TargetRevenue();
            });
    }
    for (auto* machine : Engine::FindObjectsByType<Ostrel::MachineBase>(true)) {
        if (Known(machine)) continue;
        known_.emplace_back(machine);
        machine->OnCustomerLeaveMachine.Subscribe(machine, [this](Ostrel::MachineBase* m, Ostrel::Customer*) {
            earned_[KindName(m->CustomerTargetType())] += m->TargetRevenue();
        });
    }
    for (auto* rig : Engine::FindObjectsByType<Ostrel::MiningRig>(true)) {
        if (Known(rig)) continue;
        known_.emplace_back(rig);
        // The event carries the amount paid, so nothing is read back from the rig.
        rig->OnMoneyGenerated.Subscribe(
            rig, [this](Engine::Transform*, int amount) { earned_["mining"] += amount; });
    }
}

int EarningsByKind::Earned(const std::string& kind) const {
    // Looks up without inserting, so a kind that has earned nothing, or an unknown name, gives 0.
    auto it = earned_.find(kind);
    return it == earned_.end() ? 0 : it->second;
}

std::string EarningsByKind::ToString() const {
    std::string text;
    for (const char* kind : kKinds) {
        if (!text.empty()) text += ", ";
        text += std::string(kind) + " " + std::to_string(Earned(kind));
    }
    return text;
}

} // namespace App
