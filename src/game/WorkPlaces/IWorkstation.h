#pragma once
// A workstation, as a reservable place.
namespace Ostrel {

class IWorkstation {
public:
    virtual ~IWorkstation() = default;
    virtual bool IsTargetAvailable() const = 0;
};

} // namespace Ostrel
