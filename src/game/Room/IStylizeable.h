#pragma once
// Something whose look the player picks among the style options of its current level (rooms).
#include <vector>

namespace Engine {
class Transform;
}

namespace Ostrel {
namespace Styles {
class StyleSO;
}

class IStylizeable {
public:
    virtual ~IStylizeable() = default;

    virtual int StyleIndex() const = 0;
    virtual bool IsStyleSelected() const = 0;
    virtual Engine::Transform* StylizeableTransform() const = 0;
    virtual std::vector<Styles::StyleSO*> GetStyleOptions() const = 0;
    // Shows an option without choosing it.
    virtual void PreviewStyle(int styleIndex) = 0;
    // Chooses an option.
    virtual void SetStyleIndex(int index) = 0;
};

} // namespace Ostrel
