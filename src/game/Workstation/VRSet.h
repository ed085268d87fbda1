#pragma once
// VRSet: a console set whose customer sits without animation until its disc arrives and then plays the
// animation of the ordered game ("VR0", "VR1" or "VR2").
#include "Workstation/ConsoleSet.h"

namespace Ostrel::Workstation {

class VRSet : public ConsoleSet {
public:
    Ostrel::CustomerTargetType CustomerTargetType() const override { return Ostrel::CustomerTargetType::VR; }

protected:
    Engine::Task<void> PreOccupationTasks() override;
    bool AnimatesAfterPreTasks() const override { return true; }
};

} // namespace Ostrel::Workstation
