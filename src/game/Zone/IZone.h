#pragma once
// A zone, as a type other parts can name without knowing the component.
namespace Ostrel {

class IZone {
public:
    virtual ~IZone() = default;
};

} // namespace Ostrel
