#include "Money/RestingBills.h"

#include "Money/Money.h"

#include "engine/core/Transform.h"

#include <algorithm>
#include <cmath>

namespace Ostrel {

RestingBills& RestingBills::Get() {
    static RestingBills bills;
    return bills;
}

std::int64_t RestingBills::CellOf(float coordinate) {
    return static_cast<std::int64_t>(std::floor(coordinate / kCellSize));
}

void RestingBills::Add(Money* bill) {
    if (bill->restIndex_ >= 0) Remove(bill);
    const Engine::Vector3 p = bill->transform()->position();
    const std::int64_t key = CellKey(CellOf(p.x), CellOf(p.z));
    std::vector<Money*>& cell = cells_[key];
    bill->restCell_ = key;
    bill->restIndex_ = static_cast<int>(cell.size());
    bill->restVersion_ = bill->transform()->chainVersion();
    cell.push_back(bill);
    if (bill->transform()->parent()) {
        bill->stackedIndex_ = static_cast<int>(stacked_.size());
        stacked_.push_back(bill);
    }
    reach_ = std::max(reach_, bill->playerDistanceThreshold);
    ++count_;
}

void RestingBills::Remove(Money* bill) {
    if (bill->restIndex_ < 0) return;
    auto found = cells_.find(bill->restCell_);
    if (found != cells_.end()) {
        std::vector<Money*>& cell = found->second;
        const size_t index = static_cast<size_t>(bill->restIndex_);
        if (index < cell.size() && cell[index] == bill) {
            cell[index] = cell.back();
            cell[index]->restIndex_ = static_cast<int>(index);
            cell.pop_back();
            --count_;
        }
    }
    bill->restIndex_ = -1;
    if (bill->stackedIndex_ >= 0) {
        const size_t index = static_cast<size_t>(bill->stackedIndex_);
        stacked_[index] = stacked_.back();
        stacked_[index]->stackedIndex_ = static_cast<int>(index);
        stacked_.pop_back();
        bill->stackedIndex_ = -1;
    }
    if (count_ == 0) reach_ = 0;
}

namespace {
bool WithinReach(const Money& bill, Engine::Vector3 point) {
    return !(Engine::Vector3::Distance(bill.transform()->position(), point) > bill.playerDistanceThreshold);
}

// A stacked bill's chainVersion(): the bill, its slot, and the chain above the slot, which the bills of one
// stack share, so it is walked once for a run of bills under it (nothing moves while the bills are looked
// at).
std::uint64_t StackedVersion(const Engine::Transform& bill, const Engine::Transform*& above,
                             std::uint64_t& aboveVersion) {
    const std::uint64_t own = bill.version();
    const Engine::Transform* slot = bill.parent();
    if (!slot) return own;
    const std::uint64_t v = std::max(own, slot->version());
    const Engine::Transform* stack = slot->parent();
    if (!stack) return v;
    if (stack != above) {
        above = stack;
        aboveVersion = stack->chainVersion();
    }
    return std::max(v, aboveVersion);
}
} // namespace

void RestingBills::WakeMovedStacked(const Engine::Vector3* point, std::vector<Money*>* out) {
    moved_.clear();
    const Engine::Transform* above = nullptr;
    std::uint64_t aboveVersion = 0;
    for (Money* bill : stacked_)
        if (StackedVersion(*bill->transform(), above, aboveVersion) != bill->restVersion_)
            moved_.push_back(bill);
    for (Money* bill : moved_) {
        bill->Wake();
        if (point && out && WithinReach(*bill, *point)) out->push_back(bill);
    }
}

void RestingBills::FindWithinReach(Engine::Vector3 point, std::vector<Money*>& out) {
    out.clear();
    if (count_ == 0) return;
    if (!std::isfinite(point.x) || !std::isfinite(point.y) || !std::isfinite(point.z)) {
        // No distance to such a point is greater than a reach: every bill is within it.
        for (auto& [key, cell] : cells_)
            out.insert(out.end(), cell.begin(), cell.end());
        return;
    }
    WakeMovedStacked(&point, &out);
    moved_.clear();
    const std::int64_t x0 = CellOf(point.x - reach_), x1 = CellOf(point.x + reach_);
    const std::int64_t z0 = CellOf(point.z - reach_), z1 = CellOf(point.z + reach_);
    for (std::int64_t x = x0; x <= x1; ++x)
        for (std::int64_t z = z0; z <= z1; ++z) {
            auto found = cells_.find(CellKey(x, z));
            if (found == cells_.end()) continue;
            for (Money* bill : found->second) {
                if (bill->transform()->chainVersion() != bill->restVersion_) moved_.push_back(bill);
                if (WithinReach(*bill, point)) out.push_back(bill);
            }
        }
    for (Money* bill : moved_)
        bill->Wake();
}

} // namespace Ostrel
