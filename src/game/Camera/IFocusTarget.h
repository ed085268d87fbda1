#pragma once
// Something the camera can be sent to look at (payment points): whether a visit makes sense now, and where.
namespace Engine {
class Transform;
}

namespace Ostrel {

class IFocusTarget {
public:
    virtual ~IFocusTarget() = default;
    virtual bool IsFocusable() const = 0;
    virtual Engine::Transform* FocusTransform() const = 0;
};

} // namespace Ostrel
