#pragma once
// The enabled graphics of every canvas, each with its world bounds kept until its transform chain or the
// layout changes, so that a hit test over an overlay canvas looks closer only at the graphics whose bounds
// hold the point. Graphics join from OnEnable and leave from OnDisable.
#include "engine/math/Vector.h"

#include <cstdint>
#include <vector>

namespace Engine {

class Graphic;
class Transform;

class GraphicRegistry {
public:
    static void Add(Graphic* graphic);
    static void Remove(Graphic* graphic);

    // Appends the enabled graphics whose world bounds in x and y hold the point (on an overlay canvas a
    // world point is a screen pixel), widened by the hit test's edge tolerance. Unordered.
    static void GraphicsAt(Vector2 point, std::vector<Graphic*>& out);

    // Forgets every graphic (runtime reset).
    static void Reset();

private:
    struct Entry {
        Graphic* graphic;
        const Transform* transform;
        std::uint64_t version; // the transform's chainVersion() for `bounds`; 0: not computed
        Rect bounds;
    };
    static std::vector<Entry>& Entries();
};

} // namespace Engine
