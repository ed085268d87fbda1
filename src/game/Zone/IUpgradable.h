#pragma once
// Something with levels that an upgrade payment point raises (rooms, employees). 0 is the first level.
namespace Ostrel {

class IUpgradable {
public:
    virtual ~IUpgradable() = default;
    virtual int CurrentLevel() const = 0;
};

} // namespace Ostrel
