#pragma once
// The broad phase: a uniform grid over the ground plane (x and z), rebuilt at every physics step by a
// counting sort of cell hashes, so building and walking it grows linearly with the number of colliders.
// The cell size follows the colliders (twice the median footprint, measured every kCellSizeInterval builds).
// A collider that would cover more than kMaxCells cells (a floor, a long wall) is kept aside and tested
// against the others directly.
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

    // `active[i]`: collider i makes pairs on its own (it moved or changed); a pair of two colliders that
    // are both inactive is never reported. Only the colliders listed in `members` (in ascending order) are in
    // the grid, so the cost follows their number, not the length of `bounds`. The vectors must stay
    // unchanged until the pairs are walked, except that colliders may be removed from their end.
    void Build(const std::vector<Bounds>& bounds, const std::vector<std::uint8_t>& active,
               const std::vector<int>& members);

    // Calls f(i, j) once for every pair in the grid whose bounds overlap and of which at least one is active.
    template <class F> void ForEachPair(F&& f) const;
    // Calls f(j) once for every collider j in the grid whose bounds overlap `query`. Colliders removed from
    // the end of `bounds` since the build are skipped.
    template <class F> void ForEachNear(const Bounds& query, F&& f) const;

    float CellSize() const { return cellSize_; }

private:
    struct Entry {
        std::int32_t x, z;
        std::int32_t index;
        std::uint32_t bucket;
    };
    std::int32_t Cell(float v) const;
    static std::uint32_t BucketOf(std::int32_t x, std::int32_t z, std::uint32_t mask) {
        return (static_cast<std::uint32_t>(x) * 73856093u ^ static_cast<std::uint32_t>(z) * 19349663u) & mask;
    }

    const std::vector<Bounds>* bounds_ = nullptr;
    const std::vector<std::uint8_t>* active_ = nullptr;
    float cellSize_ = 1, inverseCell_ = 1;
    unsigned builds_ = 0;
    size_t sizedFor_ = 0;
    std::vector<float> footprints_;
    std::vector<Entry> entries_, sorted_;
    std::vector<std::uint32_t> bucketStart_, cursor_; // bucket b holds sorted_[start[b], start[b + 1])
    std::vector<std::uint32_t> activeEntries_;        // where the active colliders' entries are in sorted_
    std::vector<std::int32_t> large_, activeList_, members_;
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
    for (int l : large_) {
        auto consider = [&](int j) {
            if (j == l || (isLarge_[static_cast<size_t>(j)] && j < l)) return; // large pairs once
            if (!(active[static_cast<size_t>(l)] | active[static_cast<size_t>(j)])) return;
            if (ShapeMath::BoundsOverlap(bounds[static_cast<size_t>(l)], bounds[static_cast<size_t>(j)]))
                f(l, j);
        };
        if (active[static_cast<size_t>(l)])
            for (int j : members_)
                consider(j);
        else
            for (int j : activeList_)
                consider(j);
    }
}

template <class F> void SpatialGrid::ForEachNear(const Bounds& query, F&& f) const {
    const auto& bounds = *bounds_;
    const float x0f = query.center.x - query.extents.x, x1f = query.center.x + query.extents.x;
    const float z0f = query.center.z - query.extents.z, z1f = query.center.z + query.extents.z;
    const std::int32_t x0 = Cell(x0f), x1 = Cell(x1f), z0 = Cell(z0f), z1 = Cell(z1f);
    const bool wide = !std::isfinite(x0f) || !std::isfinite(x1f) || !std::isfinite(z0f) ||
                      !std::isfinite(z1f) ||
                      static_cast<std::int64_t>(x1 - x0 + 1) * (z1 - z0 + 1) > kMaxCells;
    if (wide) { // a query wider than the cells allow looks at every collider of the grid once
        for (int j : members_)
            if (static_cast<size_t>(j) < bounds.size() &&
                ShapeMath::BoundsOverlap(query, bounds[static_cast<size_t>(j)]))
                f(j);
        return;
    }
    for (int l : large_)
        if (static_cast<size_t>(l) < bounds.size() &&
            ShapeMath::BoundsOverlap(query, bounds[static_cast<size_t>(l)]))
            f(l);
    if (bucketStart_.size() < 2) return;
    const std::uint32_t mask = static_cast<std::uint32_t>(bucketStart_.size() - 2);
    for (std::int32_t x = x0; x <= x1; ++x)
        for (std::int32_t z = z0; z <= z1; ++z) {
            const std::uint32_t b = BucketOf(x, z, mask);
            for (std::uint32_t p = bucketStart_[b]; p < bucketStart_[b + 1]; ++p) {
                const Entry& e = sorted_[p];
                if (e.x != x || e.z != z || static_cast<size_t>(e.index) >= bounds.size()) continue;
                const Bounds& c = bounds[static_cast<size_t>(e.index)];
                if (!ShapeMath::BoundsOverlap(query, c)) continue;
                // Once, in the cell holding the lowest corner of the overlap.
                if (Cell(std::fmax(query.center.x - query.extents.x, c.center.x - c.extents.x)) != x ||
                    Cell(std::fmax(query.center.z - query.extents.z, c.center.z - c.extents.z)) != z)
                    continue;
                f(e.index);
            }
        }
}

} // namespace Engine
