#pragma once
// RestingBills: the bills lying still, by the ground cell they lie in. A bill at rest leaves the per-frame
// calls; once a frame the player looks up the few bills within their reach of it, so that a floor covered in
// tips costs nothing while nobody comes near. A bill rests only while nothing moves it: no flight or tween of
// its own, no physics body. A bill on a stack slot is watched through its parents (a stack that moves wakes
// its bills); code that moves a resting bill itself another way wakes it (Money::Wake).
#include "engine/math/Vector.h"

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace Engine {
class Transform;
}

namespace Ostrel {

class Money;

class RestingBills {
public:
    // A bill that reaches farther than this never rests: the look-up covers no more.
    static constexpr float kMaxReach = 8;
    static constexpr float kCellSize = 4;

    static RestingBills& Get();

    // Files the bill under the cell of its position (a bill already filed is moved there).
    void Add(Money* bill);
    void Remove(Money* bill);
    size_t Count() const { return count_; }

    // The resting bills no farther from `point` than their playerDistanceThreshold, into `out` (cleared
    // first). A bill looked at that moved since it was filed wakes (and rests again where it now lies).
    void FindWithinReach(Engine::Vector3 point, std::vector<Money*>& out);
    // Wakes the resting bills under a parent that moved since they were filed; with a point, those of them
    // within reach of it also go into `out`.
    void WakeMovedStacked(const Engine::Vector3* point = nullptr, std::vector<Money*>* out = nullptr);

private:
    static std::int64_t CellKey(std::int64_t x, std::int64_t z) { return (x << 32) ^ (z & 0xffffffff); }
    static std::int64_t CellOf(float coordinate);

    std::unordered_map<std::int64_t, std::vector<Money*>> cells_;
    // A resting bill under a parent, with the transforms its check reads: the check compares their versions
    // without a visit to the bill (a bill, slot or stack that changes parent gets a new version itself).
    struct Stacked {
        Money* bill;
        const Engine::Transform* own;
        const Engine::Transform* slot;  // the bill's parent
        const Engine::Transform* stack; // the slot's parent, or null
        std::uint64_t version;          // the bill's chain version when it was filed
    };
    std::vector<Stacked> stacked_;
    std::vector<Money*> moved_;
    float reach_ = 0; // the largest reach of the bills filed since the grid was last empty
    size_t count_ = 0;
};

} // namespace Ostrel
