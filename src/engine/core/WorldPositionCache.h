#pragma once
// WorldPositionCache: a transform's world position, worked out again only when that transform or one above
// it changed since the last read. Comparing the chain's versions is a few loads; the position itself is a
// turn and a scale per level, so code that reads still objects every frame keeps one of these.
#include "engine/core/Transform.h"

#include <cstdint>

namespace Engine {

class WorldPositionCache {
public:
    Vector3 Read(const Transform& transform) {
        const std::uint64_t version = transform.chainVersion();
        // Versions are stamps from one counter, so a new transform at a freed one's address never matches.
        if (&transform != of_ || version != version_) {
            position_ = transform.position();
            version_ = version;
            of_ = &transform;
        }
        return position_;
    }

private:
    const Transform* of_ = nullptr;
    std::uint64_t version_ = 0;
    Vector3 position_;
};

} // namespace Engine
