/*
 * Hands out timed waits from a free list and takes them back through the shared pointer's deleter.
 * Take stamps the chosen clock, KeepWaiting measures from that stamp, and Release returns the
 * object to the list or deletes it.
 */
#include "Utils/CustomTimedWait.h"

#include "engine/core/Runtime.h"
#include "engine/core/Time.h"

#include <vector>

namespace {

// Never destroyed: a routine released during the process's own shutdown still finds the list.
std::vector<CustomTimedWait*>& FreeList() {
    static auto* list = [] {
        auto* l = new std::vector<CustomTimedWait*>();
        // Release keeps the list within poolSize, so after this reservation its push_back has no
        // need to allocate.
        l->reserve(CustomTimedWait::poolSize);
        return l;
    }();
    return *list;
}

float ClockReading(bool realtime) {
    return realtime ? static_cast<float>(Engine::Time::RealtimeSinceStartup()) : Engine::Time::GameTime();
}

const Engine::SystemRegistration g_reset(Engine::FramePhase::EndOfFrame, 0, {}, &CustomTimedWait::ClearPool);

} // namespace

std::shared_ptr<CustomTimedWait> CustomTimedWait::Seconds(float s) {
    return Take(s, false);
}
std::shared_ptr<CustomTimedWait> CustomTimedWait::RealtimeSeconds(float s) {
    return Take(s, true);
}

std::shared_ptr<CustomTimedWait> CustomTimedWait::Take(float s, bool realtime) {
    auto& list = FreeList();
    CustomTimedWait* wait = nullptr;
    if (list.empty()) {
        wait = new CustomTimedWait();
    } else {
        wait = list.back();
        list.pop_back();
    }
    // All three fields are set on every hand-out, because a reused wait still carries the values
    // of its last use.
    wait->waitTime = s;
    wait->useRealtime = realtime;
    wait->startTime = ClockReading(realtime);
    return std::shared_ptr<CustomTimedWait>(wait, &CustomTimedWait::Release);
}

void CustomTimedWait::Release(CustomTimedWait* wait) {
    auto& list = FreeList();
    if (list.size() < poolSize)
        list.push_back(wait);
    else
        delete wait;
}

bool CustomTimedWait::KeepWaiting() {
    // Started at 12.0 with a waitTime of 0.5, this is true at 12.25 and false from 12.5 on; a zero
    // or negative wait ends at the first check.
    return ClockReading(useRealtime) - startTime < waitTime;
}

std::size_t CustomTimedWait::PooledCount() {
    return FreeList().size();
}

void CustomTimedWait::ClearPool() {
    auto& list = FreeList();
    for (CustomTimedWait* wait : list)
        delete wait;
    list.clear();
}
