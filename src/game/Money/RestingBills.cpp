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
    if (const Engine::Transform* slot = bill->transform()->parent()) {
        bill->stackedIndex_ = static_cast<int>(stacked_.size());
        stacked_.push_back({bill, bill->transform(), slot, slot->parent(), bill->restVersion_});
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
        stacked_[index].bill->stackedIndex_ = static_cast<int>(index);
        stacked_.pop_back();
        bill->stackedIndex_ = -1;
    }
    if (count_ == 0) reach_ = 0;
}

namespace {
bool WithinReach(const Money& bill, Engine::Vector3 point) {
    return !(Engine::Vector3::Distance(bill.transform()->position(), point) > bill.playerDistanceThreshold);
}

} // namespace

void RestingBills::WakeMovedStacked(const Engine::Vector3* point, std::vector<Money*>* out) {
    moved_.clear();
    // The bill's chainVersion(), read from the transforms kept at filing, each only while those below it are
    // unchanged: then the bill is still under the same slot and the slot under the same stack, so both are
    // alive. The chain above a stack is walked once for a run of its bills (nothing moves while the bills
    // are looked at).
    const Engine::Transform* stack = nullptr;
    std::uint64_t stackVersion = 0;
    for (const Stacked& s : stacked_) {
        bool moved = s.own->version() > s.version || s.slot->version() > s.version;
        if (!moved && s.stack) {
            if (s.stack != stack) {
                stack = s.stack;
                stackVersion = stack->chainVersion();
            }
            moved = stackVersion > s.version;
        }
        if (moved) moved_.push_back(s.bill);
    }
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
