#include "engine/physics/SpatialGrid.h"

#include <algorithm>
#include <iterator>

namespace Engine {
namespace {

// An insertion sort, for the few keys (at most kDirectUpTo) of a grid without buckets.
void SortFew(std::vector<std::uint64_t>& keys) {
    for (size_t k = 1; k < keys.size(); ++k) {
        const std::uint64_t key = keys[k];
        size_t at = k;
        for (; at > 0 && keys[at - 1] > key; --at)
            keys[at] = keys[at - 1];
        keys[at] = key;
    }
}

} // namespace

void SpatialGrid::Build(const std::vector<Bounds>& bounds, const std::vector<std::uint8_t>& active,
                        const std::vector<int>& members, const std::vector<std::uint32_t>* keys) {
    bounds_ = &bounds;
    active_ = &active;
    const size_t n = members.size();
    // A build in cell order places the entries in the order of the last build's: one without buckets
    // gives it from its spans, before they are replaced.
    const bool wasDirect = direct_;
    if (wasDirect && inCellOrder_ && n >= kCellOrderFrom) ListPlacedOrder();
    for (int l : large_) // only the entries set by the last build are cleared
        if (static_cast<size_t>(l) < isLarge_.size()) isLarge_[static_cast<size_t>(l)] = 0;
    large_.clear();
    largeKeys_.clear();
    activeList_.clear();
    members_.assign(members.begin(), members.end());
    if (isLarge_.size() < bounds.size()) isLarge_.resize(bounds.size(), 0);

    // The cell size only changes how fast the pairs are found, never which: it is measured again now and
    // then, or when the number of colliders has changed much.
    if (builds_++ % kCellSizeInterval == 0 || n > sizedFor_ * 2 || n * 2 < sizedFor_) {
        sizedFor_ = n;
        footprints_.clear();
        for (int i : members) {
            const Bounds& b = bounds[static_cast<size_t>(i)];
            float f = 2.0f * std::fmax(b.extents.x, b.extents.z);
            if (std::isfinite(f)) footprints_.push_back(f);
        }
        float median = 1.0f;
        if (!footprints_.empty()) {
            auto mid = footprints_.begin() + static_cast<std::ptrdiff_t>(footprints_.size() / 2);
            std::nth_element(footprints_.begin(), mid, footprints_.end());
            median = *mid;
        }
        cellSize_ = std::clamp(2.0f * median, 0.5f, 1e6f);
        inverseCell_ = 1.0f / cellSize_;
    }

    // The cells of each collider, then a counting sort of its entries by bucket, placed straight from the
    // cells (no list of entries in between: it would be written and read once more at every build).
    spans_.clear();
    size_t entries = 0;
    std::int32_t xMin = 0, xMax = -1, zMin = 0, zMax = -1;
    for (size_t k = 0; k < n; ++k) {
        if (k + 8 < n) // the members lie scattered over the slots: their bounds are fetched early
            __builtin_prefetch(&bounds[static_cast<size_t>(members[k + 8])]);
        const int member = members[k];
        const size_t i = static_cast<size_t>(member);
        if (active[i]) activeList_.push_back(member);
        const Bounds& b = bounds[i];
        const float x0f = b.center.x - b.extents.x, x1f = b.center.x + b.extents.x;
        const float z0f = b.center.z - b.extents.z, z1f = b.center.z + b.extents.z;
        if (!std::isfinite(x0f) || !std::isfinite(x1f) || !std::isfinite(z0f) || !std::isfinite(z1f)) {
            isLarge_[i] = 1; // never overlaps anything, but is kept out of the grid
            large_.push_back(member);
            largeKeys_.push_back(keys ? (*keys)[i] : 0);
            continue;
        }
        const std::int32_t x0 = Cell(x0f), x1 = Cell(x1f), z0 = Cell(z0f), z1 = Cell(z1f);
        const std::int64_t covered = static_cast<std::int64_t>(x1 - x0 + 1) * (z1 - z0 + 1);
        if (covered > kMaxCells) {
            isLarge_[i] = 1;
            large_.push_back(member);
            largeKeys_.push_back(keys ? (*keys)[i] : 0);
            continue;
        }
        if (spans_.empty()) {
            xMin = x0;
            xMax = x1;
            zMin = z0;
            zMax = z1;
        }
        xMin = std::min(xMin, x0);
        xMax = std::max(xMax, x1);
        zMin = std::min(zMin, z0);
        zMax = std::max(zMax, z1);
        spans_.push_back({member, x0, x1, z0, z1, keys ? (*keys)[i] : 0, b});
        entries += static_cast<size_t>(covered);
    }

    // Rows of cells when they are not much more than the entries (a café floor, a bench's square); a hash
    // for colliders scattered far apart.
    const std::int64_t cells = entries == 0 ? 0
                                            : (static_cast<std::int64_t>(xMax) - xMin + 1) *
                                                  (static_cast<std::int64_t>(zMax) - zMin + 1);
    dense_ = entries > 0 && cells <= static_cast<std::int64_t>(entries) * 8 + 64;

    // Counting sort of the entries by bucket; a hashed bucket holds every entry of one or more cells.
    size_t buckets = 16;
    if (dense_) {
        x0_ = xMin;
        z0_ = zMin;
        width_ = xMax - xMin + 1;
        height_ = zMax - zMin + 1;
        buckets = static_cast<size_t>(cells);
    } else {
        while (buckets < entries * 2)
            buckets *= 2;
        mask_ = static_cast<std::uint32_t>(buckets - 1);
    }
    direct_ = directWhenFew_ && spans_.size() <= kDirectUpTo;
    if (direct_) {
        sorted_.clear();
        entryKeys_.clear();
        bucketKey_.clear();
        FindPairsDirectly(active);
        return;
    }
    // Counted one place up, so that placing an entry at start[b + 1]++ leaves start[b + 1] at the end of
    // bucket b, which is where bucket b + 1 begins: one array serves as counts, cursors and starts.
    bucketStart_.assign(buckets + 2, 0);
    for (const Span& span : spans_)
        for (std::int32_t x = span.x0; x <= span.x1; ++x)
            for (std::int32_t z = span.z0; z <= span.z1; ++z)
                ++bucketStart_[static_cast<size_t>(BucketOf(x, z)) + 2];
    for (size_t b = 0; b < buckets; ++b)
        bucketStart_[b + 2] += bucketStart_[b + 1];

    // The order of placing: the members' order, or (in cell order) that of the last build's entries, read
    // before they are overwritten, then the members that were not in it.
    placeOrder_.clear();
    if (inCellOrder_ && spans_.size() >= kCellOrderFrom) {
        if (spanOf_.size() < bounds.size()) {
            spanOf_.resize(bounds.size(), 0);
            placed_.resize(bounds.size(), 0);
        }
        const std::uint32_t build = builds_ * 2, done = build + 1; // stamps of this build alone
        for (size_t k = 0; k < spans_.size(); ++k) {
            const size_t i = static_cast<size_t>(spans_[k].member);
            spanOf_[i] = static_cast<std::uint32_t>(k);
            placed_[i] = build; // a member, not placed yet
        }
        auto placeNext = [&](size_t i) {
            if (i >= placed_.size() || placed_[i] != build) return;
            placed_[i] = done;
            placeOrder_.push_back(spanOf_[i]);
        };
        if (wasDirect)
            for (const std::int32_t i : placedOrder_)
                placeNext(static_cast<size_t>(i));
        else
            for (const Entry& e : sorted_)
                placeNext(static_cast<size_t>(e.index));
        for (size_t k = 0; k < spans_.size(); ++k)
            if (placed_[static_cast<size_t>(spans_[k].member)] == build)
                placeOrder_.push_back(static_cast<std::uint32_t>(k));
    } else {
        for (size_t k = 0; k < spans_.size(); ++k)
            placeOrder_.push_back(static_cast<std::uint32_t>(k));
    }

    sorted_.resize(entries);
    entryKeys_.resize(keys ? entries : 0);
    bucketKey_.assign(keys ? buckets : 0, kNoKey);
    for (const std::uint32_t k : placeOrder_) {
        const Span& span = spans_[k];
        const Bounds& b = span.bounds;
        const std::uint32_t key = span.key;
        for (std::int32_t x = span.x0; x <= span.x1; ++x)
            for (std::int32_t z = span.z0; z <= span.z1; ++z) {
                const auto bucket = static_cast<std::uint32_t>(BucketOf(x, z));
                const std::uint32_t at = bucketStart_[bucket + 1]++;
                sorted_[at] = {b, x, z, span.member, key};
                if (!keys) continue;
                entryKeys_[at] = key;
                std::uint32_t& common = bucketKey_[bucket];
                common = common == kNoKey || common == key ? key : kMixedKeys;
            }
    }
}

void SpatialGrid::FindPairsDirectly(const std::vector<std::uint8_t>& active) {
    // The grid's walk: every active entry, bucket by bucket and in the order of the colliders within one,
    // against the others of its bucket; a pair counts in the cell holding the lowest corner of the two
    // bounds' overlap, where both have entries. Each pair found here gets its place in that walk.
    directPairs_.clear();
    directActive_.clear();
    const size_t count = spans_.size();
    // The cells and flags in arrays of their own, tested without branches: most pairs share no cell.
    directCells_.resize(count * 5);
    std::int32_t* const x0s = directCells_.data();
    std::int32_t *const x1s = x0s + count, *const z0s = x1s + count, *const z1s = z0s + count;
    std::int32_t* const actives = z1s + count;
    for (size_t k = 0; k < count; ++k) {
        const Span& span = spans_[k];
        x0s[k] = span.x0;
        x1s[k] = span.x1;
        z0s[k] = span.z0;
        z1s[k] = span.z1;
        actives[k] = active[static_cast<size_t>(span.member)] != 0 ? 1 : 0;
        if (actives[k])
            directActive_.push_back(static_cast<std::uint64_t>(BucketOf(span.x0, span.z0)) << 32 | k);
    }
    auto consider = [&](size_t p, size_t q) { // p < q, sharing a cell, one of them active
        const Span& s1 = spans_[p];
        const Span& s2 = spans_[q];
        const bool active1 = actives[p] != 0, active2 = actives[q] != 0;
        const Bounds& a = s1.bounds;
        const Bounds& c = s2.bounds;
        if (!ShapeMath::BoundsOverlap(a, c)) return;
        const std::int32_t x = Cell(std::fmax(a.center.x - a.extents.x, c.center.x - c.extents.x));
        const std::int32_t z = Cell(std::fmax(a.center.z - a.extents.z, c.center.z - c.extents.z));
        if (x < std::max(s1.x0, s2.x0) || x > std::min(s1.x1, s2.x1) || z < std::max(s1.z0, s2.z0) ||
            z > std::min(s1.z1, s2.z1))
            return;
        // Walked from the active entry, or from the first of two active ones.
        const size_t k1 = active1 ? p : q, k2 = active1 ? q : p;
        const std::int32_t i = spans_[k1].member, j = spans_[k2].member;
        const std::int32_t low = std::min(i, j), high = std::max(i, j);
        const PairOrder order = active1 && active2 ? PairOrder{low, x, z, high} : PairOrder{i, x, z, j};
        const std::uint64_t at = static_cast<std::uint64_t>(BucketOf(x, z)) << 32 | k1 << 16 | k2;
        directPairs_.push_back({at, low, high, order});
    };
    // A sweep along x: in the order of their first column, each span meets only those that begin in its
    // columns. The pairs are sorted into the walk's order below, so the order they are found in does not
    // count. The spans are ordered by a counting sort over the columns (which also tells where the spans
    // beginning in a span's last column end), or by an insertion sort where the columns are many more.
    if (count == 0) return;
    std::int32_t xLow = x0s[0], xHigh = x1s[0];
    for (size_t k = 1; k < count; ++k) {
        xLow = std::min(xLow, x0s[k]);
        xHigh = std::max(xHigh, x1s[k]);
    }
    const std::int64_t columns = static_cast<std::int64_t>(xHigh) - xLow + 1;
    const bool counted = columns <= static_cast<std::int64_t>(count) * 4 + 64;
    sweep_.resize(count);
    if (counted) {
        // Counted one place up, then placed at start[column]++: each start ends where its column's spans end.
        columnEnd_.assign(static_cast<size_t>(columns) + 1, 0);
        for (size_t k = 0; k < count; ++k)
            ++columnEnd_[static_cast<size_t>(x0s[k] - xLow) + 1];
        for (size_t c = 1; c < columnEnd_.size(); ++c)
            columnEnd_[c] += columnEnd_[c - 1];
        for (size_t k = 0; k < count; ++k)
            sweep_[columnEnd_[static_cast<size_t>(x0s[k] - xLow)]++] = static_cast<std::uint32_t>(k);
    } else {
        sweepKeys_.clear();
        for (size_t k = 0; k < count; ++k)
            sweepKeys_.push_back(static_cast<std::uint64_t>(static_cast<std::uint32_t>(x0s[k] - xLow)) << 32 |
                                 k);
        SortFew(sweepKeys_);
        for (size_t k = 0; k < count; ++k)
            sweep_[k] = static_cast<std::uint32_t>(sweepKeys_[k] & 0xffffffffu);
    }
    for (size_t a = 0; a < count; ++a) {
        const size_t p = sweep_[a];
        const size_t limit = counted ? columnEnd_[static_cast<size_t>(x1s[p] - xLow)] : count;
        for (size_t b = a + 1; b < limit; ++b) {
            const size_t q = sweep_[b];
            if (x0s[q] > x1s[p]) break;
            if ((z0s[p] <= z1s[q]) & (z0s[q] <= z1s[p]) & ((actives[p] | actives[q]) != 0))
                consider(std::min(p, q), std::max(p, q));
        }
    }
    std::sort(directPairs_.begin(), directPairs_.end(),
              [](const DirectPair& x, const DirectPair& y) { return x.at < y.at; });
    SortFew(directActive_);
}

void SpatialGrid::ListPlacedOrder() {
    // The grid's entries come bucket by bucket, a bucket's in the order of the colliders: each collider
    // first appears in the lowest bucket of its cells.
    directActive_.clear();
    for (size_t k = 0; k < spans_.size(); ++k) {
        const Span& span = spans_[k];
        std::int64_t lowest = BucketOf(span.x0, span.z0);
        for (std::int32_t x = span.x0; x <= span.x1 && !dense_; ++x)
            for (std::int32_t z = span.z0; z <= span.z1; ++z)
                lowest = std::min(lowest, BucketOf(x, z));
        directActive_.push_back(static_cast<std::uint64_t>(lowest) << 32 | k);
    }
    std::sort(directActive_.begin(), directActive_.end());
    placedOrder_.clear();
    for (const std::uint64_t at : directActive_)
        placedOrder_.push_back(spans_[static_cast<size_t>(at & 0xffffffffu)].member);
}

bool SpatialGrid::Extend(const std::vector<Bounds>& bounds, const std::vector<std::uint8_t>& active,
                         const std::vector<std::uint8_t>& stays, const std::vector<int>& joining,
                         const std::vector<std::uint32_t>* keys) {
    if (direct_ || inCellOrder_ || !dense_ || bucketStart_.size() < 2 || keys == nullptr ||
        bucketKey_.empty())
        return false;
    const size_t known = std::min(bounds.size(), stays.size());
    const std::uint8_t* const stay = stays.data();
    auto stayed = [known, stay](int i) { return static_cast<size_t>(i) < known && stay[i] != 0; };
    size_t n = joining.size();
    for (int i : members_)
        n += stayed(i) ? 1 : 0;
    // Build measures the cell size at these builds; the entries then go elsewhere.
    if (builds_ % kCellSizeInterval == 0 || n > sizedFor_ * 2 || n * 2 < sizedFor_) return false;

    // The joining colliders' entries, then their order by bucket and, within one, by collider (the order
    // they were listed in): each key is the bucket, then the entry's place in joined_.
    joined_.clear();
    joinedOrder_.clear();
    for (int member : joining) {
        const size_t i = static_cast<size_t>(member);
        const Bounds& b = bounds[i];
        const float x0f = b.center.x - b.extents.x, x1f = b.center.x + b.extents.x;
        const float z0f = b.center.z - b.extents.z, z1f = b.center.z + b.extents.z;
        if (!std::isfinite(x0f) || !std::isfinite(x1f) || !std::isfinite(z0f) || !std::isfinite(z1f))
            return false;
        const std::int32_t x0 = Cell(x0f), x1 = Cell(x1f), z0 = Cell(z0f), z1 = Cell(z1f);
        if (static_cast<std::int64_t>(x1 - x0 + 1) * (z1 - z0 + 1) > kMaxCells || BucketOf(x0, z0) < 0 ||
            BucketOf(x1, z1) < 0)
            return false;
        const std::uint32_t key = (*keys)[i];
        for (std::int32_t x = x0; x <= x1; ++x)
            for (std::int32_t z = z0; z <= z1; ++z) {
                joinedOrder_.push_back(static_cast<std::uint64_t>(BucketOf(x, z)) << 32 | joined_.size());
                joined_.push_back({b, x, z, member, key});
            }
    }
    std::sort(joinedOrder_.begin(), joinedOrder_.end());

    ++builds_;
    bounds_ = &bounds;
    active_ = &active;
    // Only the buckets that lose or gain entries are merged again; the runs of buckets between them are
    // copied whole, and their starts move by what the grid gained or lost before them. (A walk bucket by
    // bucket costs more than the entries: the rows hold several empty cells for each entry.)
    droppedBuckets_.clear(); // ascending, as the entries lie
    for (const Entry& e : sorted_)
        if (!stayed(e.index)) droppedBuckets_.push_back(static_cast<std::uint32_t>(BucketOf(e.x, e.z)));
    const size_t buckets = bucketStart_.size() - 2;
    kept_.resize(sorted_.size() - droppedBuckets_.size() + joined_.size());
    const Entry* const from = sorted_.data();
    Entry* const to = kept_.data();
    size_t cursor = 0, out = 0, nextDropped = 0, nextJoined = 0,
           shiftedUpTo = 0;  // starts below shiftedUpTo are final
    std::uint32_t shift = 0; // new start less old (wrapping)
    const size_t dropped = droppedBuckets_.size(), joinedCount = joinedOrder_.size();
    for (;;) {
        const bool moreDropped = nextDropped < dropped, moreJoined = nextJoined < joinedCount;
        if (!moreDropped && !moreJoined) break;
        const auto joinedBucket = moreJoined ? static_cast<std::uint32_t>(joinedOrder_[nextJoined] >> 32) : 0;
        const std::uint32_t b = !moreJoined    ? droppedBuckets_[nextDropped]
                                : !moreDropped ? joinedBucket
                                               : std::min(droppedBuckets_[nextDropped], joinedBucket);
        const std::uint32_t begin = bucketStart_[b], end = bucketStart_[b + 1];
        std::copy(from + cursor, from + begin, to + out);
        out += begin - cursor;
        shift = static_cast<std::uint32_t>(out) - begin;
        for (size_t k = shiftedUpTo; k <= b; ++k)
            bucketStart_[k] += shift;
        shiftedUpTo = b + 1;
        // The bucket's entries that stay, merged by collider with those that join it.
        std::uint32_t common = kNoKey;
        std::uint32_t p = begin;
        for (;;) {
            while (p < end && !stayed(from[p].index))
                ++p;
            const bool joinedHere = nextJoined < joinedCount && (joinedOrder_[nextJoined] >> 32) == b;
            if (p == end && !joinedHere) break;
            const Entry* joiner = joinedHere ? &joined_[joinedOrder_[nextJoined] & 0xffffffffu] : nullptr;
            const Entry& e = joiner && (p == end || joiner->index < from[p].index) ? *joiner : from[p];
            if (&e == joiner)
                ++nextJoined;
            else
                ++p;
            to[out++] = e;
            common = common == kNoKey || common == e.key ? e.key : kMixedKeys;
        }
        bucketKey_[b] = common;
        while (nextDropped < dropped && droppedBuckets_[nextDropped] == b)
            ++nextDropped;
        cursor = end;
        shift = static_cast<std::uint32_t>(out) - end;
    }
    std::copy(from + cursor, from + sorted_.size(), to + out);
    for (size_t k = shiftedUpTo; k <= buckets; ++k)
        bucketStart_[k] += shift;
    bucketStart_[buckets + 1] = static_cast<std::uint32_t>(kept_.size());
    std::swap(sorted_, kept_);
    entryKeys_.resize(sorted_.size());
    for (size_t p = 0; p < sorted_.size(); ++p)
        entryKeys_[p] = sorted_[p].key;

    // The members, the large ones and the active ones as Build would list them.
    size_t staying = 0;
    for (int i : members_)
        if (stayed(i)) members_[staying++] = i;
    members_.resize(staying);
    mergedMembers_.resize(staying + joining.size());
    std::merge(members_.begin(), members_.end(), joining.begin(), joining.end(), mergedMembers_.begin());
    std::swap(members_, mergedMembers_);
    size_t kept = 0;
    for (size_t k = 0; k < large_.size(); ++k) {
        if (stayed(large_[k])) {
            large_[kept] = large_[k];
            largeKeys_[kept++] = largeKeys_[k];
        } else if (static_cast<size_t>(large_[k]) < isLarge_.size()) {
            isLarge_[static_cast<size_t>(large_[k])] = 0;
        }
    }
    large_.resize(kept);
    largeKeys_.resize(kept);
    if (isLarge_.size() < bounds.size()) isLarge_.resize(bounds.size(), 0);
    activeList_.clear();
    for (int i : members_)
        if (active[static_cast<size_t>(i)]) activeList_.push_back(i);
    return true;
}

} // namespace Engine
