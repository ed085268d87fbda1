#pragma once
// The broad phase: a uniform grid over the ground plane (x and z), rebuilt at every physics step by a
// counting sort of cell hashes, so building and walking it grows linearly with the number of colliders.
// The cell size follows the colliders (twice the median footprint, measured every kCellSizeInterval builds). A collider that would cover more than
// kMaxCells cells (a floor, a long wall) is kept aside and tested against the others directly.
#include "engine/math/Vector.h"
#include "engine/physics/Shape.h"

#include <cmath>
#include <cstdint>
#include <vector>

namespace Engine {

class SpatialGrid {
public:
    static constexpr int kMaxCells = 16;
    static constexpr unsigned kCellSizeInterval = 64; // builds between two measures of the cell size

    // `active[i]`: collider i makes pairs on its own (a trigger or a moving body); a pair of two colliders
    // that are both inactive is never reported. The vectors must stay unchanged until the pairs are walked.
    void Build(const std::vector<Bounds>& bounds, const std::vector<std::uint8_t>& active);

    // Calls f(i, j) once for every pair whose bounds overlap and of which at least one is active.
    template <class F> void ForEachPair(F&& f) const;

    float CellSize() const { return cellSize_; }

private:
    struct Entry {
        std::int32_t x, z;
        std::int32_t index;
        std::uint32_t bucket;
    };
    std::int32_t Cell(float v) const;

    const std::vector<Bounds>* bounds_ = nullptr;
    const std::vector<std::uint8_t>* active_ = nullptr;
    float cellSize_ = 1, inverseCell_ = 1;
    unsigned builds_ = 0;
    size_t sizedFor_ = 0;
    std::vector<float> footprints_;
    std::vector<Entry> entries_, sorted_;
    std::vector<std::uint32_t> bucketStart_, cursor_; // bucket b holds sorted_[start[b], start[b + 1])
    std::vector<std::uint32_t> activeEntries_;        // where the active colliders' entries are in sorted_
    std::vector<std::int32_t> large_, activeList_;
    std::vector<std::uint8_t> isLarge_;
};

template <class F> void SpatialGrid::ForEachPair(F&& f) const {
    const auto& bounds = *bounds_;
    const auto& active = *active_;
    // Each active entry against the others of its bucket, so that a pile of still colliders in one cell
    // costs nothing until something active comes near it. Two active entries meet once, from the first.
    for (const std::uint32_t p : activeEntries_) {
        const Entry& e1 = sorted_[p];
        const std::uint32_t begin = bucketStart_[e1.bucket], end = bucketStart_[e1.bucket + 1];
        for (std::uint32_t q = begin; q < end; ++q) {
            if (q == p) continue;
            const Entry& e2 = sorted_[q];
            if (e1.x != e2.x || e1.z != e2.z) continue; // another cell with the same hash
            const int i = e1.index, j = e2.index;
            if (active[static_cast<size_t>(j)] && q < p) continue;
            const Bounds& a = bounds[static_cast<size_t>(i)];
            const Bounds& c = bounds[static_cast<size_t>(j)];
            if (!ShapeMath::BoundsOverlap(a, c)) continue;
            // Report a pair only in the cell holding the lowest corner of the two bounds' overlap.
            if (Cell(std::fmax(a.center.x - a.extents.x, c.center.x - c.extents.x)) != e1.x ||
                Cell(std::fmax(a.center.z - a.extents.z, c.center.z - c.extents.z)) != e1.z)
                continue;
            if (q < p)
                f(j, i);
            else
                f(i, j);
        }
    }
    const int n = static_cast<int>(bounds.size());
    for (int l : large_) {
        auto consider = [&](int j) {
            if (j == l || (isLarge_[static_cast<size_t>(j)] && j < l)) return; // large pairs once
            if (!(active[static_cast<size_t>(l)] | active[static_cast<size_t>(j)])) return;
            if (ShapeMath::BoundsOverlap(bounds[static_cast<size_t>(l)], bounds[static_cast<size_t>(j)]))
                f(l, j);
        };
        if (active[static_cast<size_t>(l)])
            for (int j = 0; j < n; ++j)
                consider(j);
        else
            for (int j : activeList_)
                consider(j);
    }
}

} // namespace Engine
