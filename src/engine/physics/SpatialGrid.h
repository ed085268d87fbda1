#pragma once
// The broad phase: a uniform grid over the ground plane (x and z), rebuilt by a counting sort of the cells,
// so building and walking it grows linearly with the number of colliders. Where the colliders' cells fill
// their rectangle well enough, a bucket is one cell, laid out row by row (neighbouring cells are near in
// memory); otherwise cells are hashed into buckets. Each entry keeps its collider's bounds, so a walk reads
// the grid alone until a pair's bounds overlap. The cell size follows the colliders (twice the median
// footprint, measured every kCellSizeInterval builds). A collider that would cover more than kMaxCells cells
// (a floor, a long wall) is kept aside and tested against the others directly.
#include "engine/core/HugePages.h"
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
    // `keys` (by collider, optional, each below kMixedKeys) are kept in the entries, for ForEachNear's `keep`
    // to read.
    void Build(const std::vector<Bounds>& bounds, const std::vector<std::uint8_t>& active,
               const std::vector<int>& members, const std::vector<std::uint32_t>* keys = nullptr);

    // The grid of the last build's members for which `stays` (by collider) is set, plus `joining` (ascending,
    // none of them in the grid), with the same entries in the same order as Build of all of them would give
    // (a cell's entries in the order of their colliders; grids placed in cell order do not extend). Only
    // the joining colliders are read; the others keep their entries, so they must not have changed (only
    // the buckets that lose or gain entries are merged again; the rest move whole). False,
    // with the grid as it was, where Build is needed: the cell size is due to be measured, or a joining
    // collider is large or lies outside the rows of a dense grid.
    bool Extend(const std::vector<Bounds>& bounds, const std::vector<std::uint8_t>& active,
                const std::vector<std::uint8_t>& stays, const std::vector<int>& joining,
                const std::vector<std::uint32_t>* keys = nullptr);
    size_t MemberCount() const { return members_.size(); }

    // Where a pair stands in the order of a grid whose entries are placed in the order of `members`: pairs
    // sorted by it come as they would from such a grid, whatever order the entries were placed in. `first`
    // is the active collider (the lower of two active ones), (x, z) the cell where the pair is found.
    struct PairOrder {
        std::int32_t first, x, z, second;
        bool operator<(const PairOrder& o) const {
            if (first != o.first) return first < o.first;
            if (x != o.x) return x < o.x;
            if (z != o.z) return z < o.z;
            return second < o.second;
        }
    };
    // Calls f(i, j, order) once for every pair in the grid's cells whose bounds overlap and of which at least
    // one is active, with i < j, walking the entries in the order of their buckets.
    template <class F> void ForEachPair(F&& f) const;
    // Calls f(i, j) for the pairs with a collider kept aside (a large one), after those of ForEachPair.
    template <class F> void ForEachLargePair(F&& f) const;
    // Entries are placed in the order of the cells of the last build (then new members in slot order), so
    // that placing them writes memory nearly in order when the colliders are scattered over the slots. The
    // order of ForEachPair's calls then follows the cells: sort them by PairOrder where order matters.
    // Below kCellOrderFrom colliders the entries fit the cache whatever their order: they go in the
    // members' order.
    void PlaceInCellOrder(bool inCellOrder) { inCellOrder_ = inCellOrder; }
    static constexpr size_t kCellOrderFrom = 256;
    // Up to kDirectUpTo colliders in the grid, Build keeps only their cells and finds the pairs by a sweep
    // along x over them: ForEachPair and ForEachActiveByCell make the same calls in the same order as
    // from the buckets, which are not filled (for a few colliders they cost more than the tests, in cache
    // lines that the rest of a frame has pushed out). ForEachNear then looks at every collider as a wide
    // query does; Extend returns false.
    void PairDirectlyWhenFew(bool direct) { directWhenFew_ = direct; }
    static constexpr size_t kDirectUpTo = 48;
    static_assert(kDirectUpTo < kCellOrderFrom &&
                  kDirectUpTo < (1 << 16)); // a pair keeps its spans in 16 bits
    // Calls f(j) once for every collider j in the grid whose bounds overlap `query`. Colliders removed from
    // the end of `bounds` since the build are skipped.
    template <class F> void ForEachNear(const Bounds& query, F&& f) const {
        ForEachNear(
            query, [](std::uint32_t) { return true; }, f);
    }
    // The same, leaving out the colliders whose key (as given to Build) fails keep(key) before their bounds
    // are read (a bucket whose entries share one key is skipped whole); a wide query does not filter.
    template <class K, class F> void ForEachNear(const Bounds& query, K&& keep, F&& f) const;

    // Calls f(i, bounds) once for every active collider in the grid, in the order of the cells (the cell of
    // its lowest corner), so that lookups made from it in another grid walk that grid's memory in order.
    template <class F> void ForEachActiveByCell(F&& f) const;

    float CellSize() const { return cellSize_; }

private:
    struct Entry { // two to a cache line: the walks read nothing else until a pair's bounds overlap
        Bounds bounds;
        std::int32_t x, z;
        std::int32_t index;
        std::uint32_t key; // the collider's key as given to Build (0 without keys)
    };
    static constexpr float kCoordinateLimit = 1e8f; // keeps cell coordinates inside the integer range
    std::int32_t Cell(float v) const {              // floor without a call: the walks run it per entry
        const float x = Mathf::Clamp(v, -kCoordinateLimit, kCoordinateLimit) * inverseCell_;
        const auto truncated = static_cast<std::int32_t>(x);
        return truncated - (x < static_cast<float>(truncated) ? 1 : 0);
    }
    static std::uint32_t HashOf(std::int32_t x, std::int32_t z, std::uint32_t mask) {
        return (static_cast<std::uint32_t>(x) * 73856093u ^ static_cast<std::uint32_t>(z) * 19349663u) & mask;
    }
    // The bucket of a cell, or -1 for a cell outside the rows of a dense grid.
    std::int64_t BucketOf(std::int32_t x, std::int32_t z) const {
        if (!dense_) return HashOf(x, z, mask_);
        if (x < x0_ || x >= x0_ + width_ || z < z0_ || z >= z0_ + height_) return -1;
        return static_cast<std::int64_t>(z - z0_) * width_ + (x - x0_);
    }

    const std::vector<Bounds>* bounds_ = nullptr;
    const std::vector<std::uint8_t>* active_ = nullptr;
    float cellSize_ = 1, inverseCell_ = 1;
    bool dense_ = false;
    std::int32_t x0_ = 0, z0_ = 0, width_ = 0, height_ = 0; // the rows of a dense grid
    std::uint32_t mask_ = 0;                                // the buckets of a hashed one, less one
    unsigned builds_ = 0;
    size_t sizedFor_ = 0;
    std::vector<float> footprints_;
    struct Span { // the cells a collider covers, with what its entries copy (read once, in the members'
                  // order)
        std::int32_t member, x0, x1, z0, z1;
        std::uint32_t key;
        Bounds bounds;
    };
    template <class T> using Array = std::vector<T, HugePageAllocator<T>>; // large ones on huge pages
    Array<Span> spans_;
    bool inCellOrder_ = false;
    std::vector<std::uint32_t> placeOrder_;      // into spans_, the order of placing
    std::vector<std::uint32_t> spanOf_, placed_; // by collider: its span and the build that placed it
    Array<Entry> sorted_, joined_, kept_;        // joined_, kept_: Extend's work space
    std::vector<std::uint32_t> droppedBuckets_;  // Extend's: the bucket of each entry dropped
    std::vector<std::uint64_t> joinedOrder_;     // Extend's: joined_ by bucket (bucket, then place)
    Array<std::uint32_t> bucketStart_;           // bucket b holds sorted_[start[b], start[b + 1])
    std::vector<std::int32_t> large_, activeList_, members_, mergedMembers_;
    static constexpr std::uint32_t kNoKey = ~0u, kMixedKeys = ~0u - 1;
    std::vector<std::uint32_t> largeKeys_; // by place in large_
    // With keys only: by bucket, the key all its entries share, or kMixedKeys.
    Array<std::uint32_t> bucketKey_;
    std::vector<std::uint32_t>
        entryKeys_; // with keys only: by entry, its key (a lookup's filter reads these)
    std::vector<std::uint8_t> isLarge_;
    // Without buckets: the pairs and the active colliders (by span), each in the order the grid's walk gives.
    void FindPairsDirectly(const std::vector<std::uint8_t>& active);
    void ListPlacedOrder();
    bool directWhenFew_ = false;
    bool direct_ = false;
    struct DirectPair {
        std::uint64_t at; // bucket, then the places of the two entries in it
        std::int32_t i, j;
        PairOrder order;
    };
    std::vector<DirectPair> directPairs_;
    std::vector<std::uint64_t> directActive_;      // bucket of the lowest corner, then the span
    std::vector<std::uint32_t> sweep_, columnEnd_; // the spans by their first column; where a column's end
    std::vector<std::uint64_t> sweepKeys_;         // without counting: first column, then the span
    std::vector<std::int32_t> directCells_; // by span: x0, x1, z0, z1 and active, one array after another
    std::vector<std::int32_t> placedOrder_; // after a build without buckets: its members in entry order
};

template <class F> void SpatialGrid::ForEachPair(F&& f) const {
    if (direct_) {
        for (const DirectPair& pair : directPairs_)
            f(pair.i, pair.j, pair.order);
        return;
    }
    const auto& active = *active_;
    // Each active entry against the others of its bucket, so that a pile of still colliders in one cell
    // costs nothing until something active comes near it. Two active entries meet once, from the first.
    // The entries are walked in their order in memory.
    const std::uint32_t count = static_cast<std::uint32_t>(sorted_.size());
    for (std::uint32_t p = 0; p < count; ++p) {
        const Entry& e1 = sorted_[p];
        const int i = e1.index;
        if (!active[static_cast<size_t>(i)]) continue;
        const size_t bucket = static_cast<size_t>(BucketOf(e1.x, e1.z)); // an entry's cell has a bucket
        const std::uint32_t begin = bucketStart_[bucket], end = bucketStart_[bucket + 1];
        for (std::uint32_t q = begin; q < end; ++q) {
            if (q == p) continue;
            const Entry& e2 = sorted_[q];
            if (e1.x != e2.x || e1.z != e2.z) continue; // another cell with the same hash
            const int j = e2.index;
            const bool bothActive = active[static_cast<size_t>(j)] != 0;
            if (bothActive && q < p) continue;
            const Bounds& a = e1.bounds;
            const Bounds& c = e2.bounds;
            if (!ShapeMath::BoundsOverlap(a, c)) continue;
            // Report a pair only in the cell holding the lowest corner of the two bounds' overlap.
            if (Cell(std::fmax(a.center.x - a.extents.x, c.center.x - c.extents.x)) != e1.x ||
                Cell(std::fmax(a.center.z - a.extents.z, c.center.z - c.extents.z)) != e1.z)
                continue;
            const int low = i < j ? i : j, high = i < j ? j : i;
            const PairOrder order =
                bothActive ? PairOrder{low, e1.x, e1.z, high} : PairOrder{i, e1.x, e1.z, j};
            f(low, high, order);
        }
    }
}

template <class F> void SpatialGrid::ForEachLargePair(F&& f) const {
    const auto& bounds = *bounds_;
    const auto& active = *active_;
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

template <class K, class F> void SpatialGrid::ForEachNear(const Bounds& query, K&& keep, F&& f) const {
    const auto& bounds = *bounds_;
    const float x0f = query.center.x - query.extents.x, x1f = query.center.x + query.extents.x;
    const float z0f = query.center.z - query.extents.z, z1f = query.center.z + query.extents.z;
    const std::int32_t x0 = Cell(x0f), x1 = Cell(x1f), z0 = Cell(z0f), z1 = Cell(z1f);
    const bool wide = direct_ || !std::isfinite(x0f) || !std::isfinite(x1f) || !std::isfinite(z0f) ||
                      !std::isfinite(z1f) ||
                      static_cast<std::int64_t>(x1 - x0 + 1) * (z1 - z0 + 1) > kMaxCells;
    if (wide) { // a query wider than the cells allow looks at every collider of the grid once
        for (int j : members_)
            if (static_cast<size_t>(j) < bounds.size() &&
                ShapeMath::BoundsOverlap(query, bounds[static_cast<size_t>(j)]))
                f(j);
        return;
    }
    const bool keyed = !bucketKey_.empty();
    for (size_t k = 0; k < large_.size(); ++k) {
        const int l = large_[k];
        if ((!keyed || keep(largeKeys_[k])) && static_cast<size_t>(l) < bounds.size() &&
            ShapeMath::BoundsOverlap(query, bounds[static_cast<size_t>(l)]))
            f(l);
    }
    if (bucketStart_.size() < 2) return;
    for (std::int32_t x = x0; x <= x1; ++x)
        for (std::int32_t z = z0; z <= z1; ++z) {
            const std::int64_t b = BucketOf(x, z);
            if (b < 0) continue;
            const std::uint32_t common = keyed ? bucketKey_[static_cast<size_t>(b)] : kMixedKeys;
            if (common == kNoKey || (common != kMixedKeys && !keep(common))) continue;
            const bool each = common == kMixedKeys && keyed;
            const std::uint32_t end = bucketStart_[static_cast<size_t>(b) + 1];
            for (std::uint32_t p = bucketStart_[static_cast<size_t>(b)]; p < end; ++p) {
                if (each && !keep(entryKeys_[p])) continue; // without reading the entry
                const Entry& e = sorted_[p];
                if (e.x != x || e.z != z || static_cast<size_t>(e.index) >= bounds.size()) continue;
                const Bounds& c = e.bounds;
                if (!ShapeMath::BoundsOverlap(query, c)) continue;
                // Once, in the cell holding the lowest corner of the overlap.
                if (Cell(std::fmax(query.center.x - query.extents.x, c.center.x - c.extents.x)) != x ||
                    Cell(std::fmax(query.center.z - query.extents.z, c.center.z - c.extents.z)) != z)
                    continue;
                f(e.index);
            }
        }
}

template <class F> void SpatialGrid::ForEachActiveByCell(F&& f) const {
    const auto& active = *active_;
    for (int l : large_)
        if (active[static_cast<size_t>(l)]) f(l, (*bounds_)[static_cast<size_t>(l)]);
    if (direct_) {
        for (const std::uint64_t at : directActive_) {
            const Span& span = spans_[static_cast<size_t>(at & 0xffffffffu)];
            f(span.member, span.bounds);
        }
        return;
    }
    for (const Entry& e : sorted_)
        if (active[static_cast<size_t>(e.index)] && e.x == Cell(e.bounds.center.x - e.bounds.extents.x) &&
            e.z == Cell(e.bounds.center.z - e.bounds.extents.z))
            f(e.index, e.bounds);
}

} // namespace Engine
