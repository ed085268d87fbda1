#pragma once
// Something that is set up by an explicit call rather than by its constructor; each implementer decides when
// that call happens.

namespace Ostrel {

class IInitializable {
public:
    virtual ~IInitializable() = default;
    virtual void Initialize() = 0;
};

} // namespace Ostrel
