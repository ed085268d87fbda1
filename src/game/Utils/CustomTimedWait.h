#pragma once
// CustomTimedWait: a reusable wait that a frame-stepped routine yields to pause for a number of seconds.
// Waits come from a process-wide last-in first-out free list; a wait goes back onto it when no routine holds
// it any more (the handle's last copy is dropped), unless the list already holds `poolSize` waits.
//
//   co_yield CustomTimedWait::Seconds(usageDuration);
#include "engine/async/Routine.h"

#include <cstddef>
#include <memory>

class CustomTimedWait : public Engine::CustomYieldInstruction {
public:
    static constexpr std::size_t poolSize = 10; // idle waits kept at most

    float waitTime = 0;
    float startTime = 0;      // the chosen clock's reading when the wait was handed out
    bool useRealtime = false; // false: game time; true: real time since start-up

    // A wait of s seconds of game time (or real time), its clock read now.
    static std::shared_ptr<CustomTimedWait> Seconds(float s);
    static std::shared_ptr<CustomTimedWait> RealtimeSeconds(float s);

    // True while the chosen clock has advanced less than waitTime since startTime.
    bool KeepWaiting() override;

    // Idle waits in the free list.
    static std::size_t PooledCount();
    // Discards every idle wait (also done when the engine runtime is reset).
    static void ClearPool();

private:
    static std::shared_ptr<CustomTimedWait> Take(float s, bool realtime);
    static void Release(CustomTimedWait* wait);
};
