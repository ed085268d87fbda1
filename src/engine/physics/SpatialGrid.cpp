#include "engine/physics/SpatialGrid.h"

#include <algorithm>

namespace Engine {

void SpatialGrid::Build(const std::vector<Bounds>& bounds, const std::vector<std::uint8_t>& active,
                        const std::vector<int>& members) {
    bounds_ = &bounds;
    active_ = &active;
    const size_t n = members.size();
    entries_.clear();
    for (int l : large_) // only the entries set by the last build are cleared
        if (static_cast<size_t>(l) < isLarge_.size()) isLarge_[static_cast<size_t>(l)] = 0;
    large_.clear();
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

    for (int member : members) {
        const size_t i = static_cast<size_t>(member);
        if (active[i]) activeList_.push_back(member);
        const Bounds& b = bounds[i];
        const float x0f = b.center.x - b.extents.x, x1f = b.center.x + b.extents.x;
        const float z0f = b.center.z - b.extents.z, z1f = b.center.z + b.extents.z;
        if (!std::isfinite(x0f) || !std::isfinite(x1f) || !std::isfinite(z0f) || !std::isfinite(z1f)) {
            isLarge_[i] = 1; // never overlaps anything, but is kept out of the grid
            large_.push_back(member);
            continue;
        }
        const std::int32_t x0 = Cell(x0f), x1 = Cell(x1f), z0 = Cell(z0f), z1 = Cell(z1f);
        if (static_cast<std::int64_t>(x1 - x0 + 1) * (z1 - z0 + 1) > kMaxCells) {
            isLarge_[i] = 1;
            large_.push_back(member);
            continue;
        }
        for (std::int32_t x = x0; x <= x1; ++x)
            for (std::int32_t z = z0; z <= z1; ++z)
                entries_.push_back({b, x, z, member, 0});
    }

    // Rows of cells when they are not much more than the entries (a café floor, a bench's square); a hash
    // for colliders scattered far apart.
    std::int32_t xMin = 0, xMax = -1, zMin = 0, zMax = -1;
    for (const Entry& e : entries_) {
        if (xMax < xMin) {
            xMin = xMax = e.x;
            zMin = zMax = e.z;
        }
        xMin = std::min(xMin, e.x);
        xMax = std::max(xMax, e.x);
        zMin = std::min(zMin, e.z);
        zMax = std::max(zMax, e.z);
    }
    const std::int64_t cells = entries_.empty() ? 0
                                                : (static_cast<std::int64_t>(xMax) - xMin + 1) *
                                                      (static_cast<std::int64_t>(zMax) - zMin + 1);
    dense_ = !entries_.empty() && cells <= static_cast<std::int64_t>(entries_.size()) * 8 + 64;

    // Counting sort of the entries by bucket; a hashed bucket holds every entry of one or more cells.
    size_t buckets = 16;
    if (dense_) {
        x0_ = xMin;
        z0_ = zMin;
        width_ = xMax - xMin + 1;
        height_ = zMax - zMin + 1;
        buckets = static_cast<size_t>(cells);
    } else {
        while (buckets < entries_.size() * 2)
            buckets *= 2;
        mask_ = static_cast<std::uint32_t>(buckets - 1);
    }
    bucketStart_.assign(buckets + 1, 0);
    for (Entry& e : entries_) {
        e.bucket = static_cast<std::uint32_t>(BucketOf(e.x, e.z));
        ++bucketStart_[e.bucket + 1];
    }
    for (size_t b = 0; b < buckets; ++b)
        bucketStart_[b + 1] += bucketStart_[b];
    cursor_.assign(bucketStart_.begin(), bucketStart_.end() - 1);
    sorted_.resize(entries_.size());
    activeEntries_.clear();
    for (const Entry& e : entries_) {
        if (active[static_cast<size_t>(e.index)]) activeEntries_.push_back(cursor_[e.bucket]);
        sorted_[cursor_[e.bucket]++] = e;
    }
}

} // namespace Engine
