#pragma once
// PCSetup: the plain workstation.
#include "Workstation/WorkstationBase.h"

namespace Ostrel::Workstation {

class PCSetup : public WorkstationBase {
public:
    Ostrel::CustomerTargetType CustomerTargetType() const override {
        return Ostrel::CustomerTargetType::PCDesk;
    }
};

} // namespace Ostrel::Workstation
