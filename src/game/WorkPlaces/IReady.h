#pragma once
// Something that has a start-up of its own: true once it has finished it.
namespace Ostrel {

class IReady {
public:
    virtual ~IReady() = default;
    virtual bool IsReady() const = 0;
};

} // namespace Ostrel
