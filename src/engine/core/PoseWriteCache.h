#pragma once
// PoseWriteCache: a world position or rotation written every frame (a seat, a facing) is written again only
// when it differs, to the bit, from the last one written through this cache or when the transform's chain
// changed since. Otherwise the write would work out the same local values again and change nothing; this
// spares the walk up the parents that working them out takes.
#include "engine/core/Transform.h"

#include <cstdint>
#include <cstring>

namespace Engine {

class PoseWriteCache {
public:
    void SetPosition(Transform& transform, Vector3 world) {
        if (position_.Repeats(transform, &world, sizeof world)) return;
        const std::uint64_t before = transform.chainVersion();
        transform.SetPosition(world);
        Noted(position_, rotation_, transform, before, &world, sizeof world);
    }
    void SetRotation(Transform& transform, Quaternion world) {
        if (rotation_.Repeats(transform, &world, sizeof world)) return;
        const std::uint64_t before = transform.chainVersion();
        transform.SetRotation(world);
        Noted(rotation_, position_, transform, before, &world, sizeof world);
    }

private:
    struct Last {
        const Transform* of = nullptr;
        std::uint64_t version = 0; // the chain's version right after the write
        unsigned char value[sizeof(Quaternion)] = {};
        // Versions are stamps from one counter, so a new transform at a freed one's address never matches.
        bool Repeats(const Transform& t, const void* v, size_t size) const {
            return &t == of && t.chainVersion() == version && std::memcmp(value, v, size) == 0;
        }
    };
    // The written one is noted; the other one, when it held until this write, still holds: a position
    // depends on the parents alone, a rotation on them and the local rotation, and neither write changes
    // what the other depends on.
    static void Noted(Last& written, Last& other, const Transform& t, std::uint64_t before, const void* v,
                      size_t size) {
        const std::uint64_t after = t.chainVersion();
        written.of = &t;
        written.version = after;
        std::memcpy(written.value, v, size);
        if (other.of == &t && other.version == before) other.version = after;
    }
    Last position_, rotation_;
};

} // namespace Engine
