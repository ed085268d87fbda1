/*
 * Holds analytics calls back until the SDK runs. Each Add method packs its arguments into a
 * closure for Send, which runs it at once or stores it; the queue is drained by Start, or by the
 * first Send that finds the SDK already initialised. One mutex covers the flag, the queue and the
 * sending, so order holds across threads.
 */
#include "Analytics/GameAnalytics.h"

#include "engine/core/Runtime.h"

#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace Ostrel::Analytics {
namespace {

using Engine::Analytics;

struct State {
    // Not recursive: a queued closure must call the engine's Analytics directly, since calling
    // back into GameAnalytics would lock it twice.
    std::mutex mutex;
    // True once the queue has been drained, which can be later than the SDK's own initialisation.
    bool started = false;
    std::vector<std::function<void()>> queued;
};

State& S() {
    // Built on first use, so a call from another file's static initialiser still finds it
    // constructed.
    static State s;
    return s;
}

// Called with the lock held: from now on calls go straight to the SDK, after the ones that waited.
void FlushLocked() {
    S().started = true;
    auto queued = std::move(S().queued);
    // A moved-from vector has no promised content, so it is emptied explicitly.
    S().queued.clear();
    for (auto& call : queued)
        call();
}

// Sends now when the SDK has started (by Start or by anyone else), else keeps the call, with copies of its
// texts, for Start. The lock is held while sending, so a call from another thread cannot overtake the queue.
void Send(std::function<void()> call) {
    std::lock_guard lock(S().mutex);
    // With calls 1 and 2 waiting and the SDK started elsewhere, sending call 3 first flushes 1 and
    // 2, then runs 3.
    if (!S().started && Analytics::IsInitialized()) FlushLocked();
    if (S().started)
        call();
    else
        S().queued.push_back(std::move(call));
}

const Engine::SystemRegistration g_reset(Engine::FramePhase::EndOfFrame, 1000, {},
                                         &GameAnalytics::ResetForTests);

} // namespace

void GameAnalytics::Start() {
    std::lock_guard lock(S().mutex);
    // Done under the lock, so no other thread can send between the initialisation and the flush. A
    // second Start finds the queue empty and sends nothing.
    if (!Analytics::IsInitialized()) Analytics::Initialize();
    FlushLocked();
}

bool GameAnalytics::IsStarted() {
    std::lock_guard lock(S().mutex);
    return S().started;
}

void GameAnalytics::AddProgressionEvent(Status status, std::string_view part1) {
    // The closure owns a copy of the text because a string_view may point to a buffer that is gone
    // when Start runs it. The other Add methods follow the same rule.
    Send([status, a = std::string(part1)] { Analytics::AddProgressionEvent(status, a); });
}
void GameAnalytics::AddProgressionEvent(Status status, std::string_view part1, std::string_view part2) {
    Send([status, a = std::string(part1), b = std::string(part2)] {
        Analytics::AddProgressionEvent(status, a, b);
    });
}
void GameAnalytics::AddProgressionEvent(Status status, std::string_view part1, std::string_view part2,
                                        std::string_view part3) {
    Send([status, a = std::string(part1), b = std::string(part2), c = std::string(part3)] {
        Analytics::AddProgressionEvent(status, a, b, c);
    });
}
void GameAnalytics::AddProgressionEvent(Status status, std::string_view part1, int score) {
    Send([status, a = std::string(part1), score] { Analytics::AddProgressionEvent(status, a, score); });
}
void GameAnalytics::AddProgressionEvent(Status status, std::string_view part1, std::string_view part2,
                                        int score) {
    Send([status, a = std::string(part1), b = std::string(part2), score] {
        Analytics::AddProgressionEvent(status, a, b, score);
    });
}
void GameAnalytics::AddDesignEvent(std::string_view eventId, double value) {
    Send([id = std::string(eventId), value] { Analytics::AddDesignEvent(id, value); });
}
void GameAnalytics::AddAdEvent(Engine::GAAdAction action, Engine::GAAdType type, std::string_view sdkName,
                               std::string_view placement) {
    Send([action, type, sdk = std::string(sdkName), where = std::string(placement)] {
        Analytics::AddAdEvent(action, type, sdk, where);
    });
}
void GameAnalytics::AddResourceEvent(Engine::GAResourceFlowType flow, std::string_view currency, float amount,
                                     std::string_view itemType, std::string_view itemId) {
    Send([flow, c = std::string(currency), amount, t = std::string(itemType), i = std::string(itemId)] {
        Analytics::AddResourceEvent(flow, c, amount, t, i);
    });
}
void GameAnalytics::AddErrorEvent(Engine::GAErrorSeverity severity, std::string_view message) {
    Send([severity, m = std::string(message)] { Analytics::AddErrorEvent(severity, m); });
}

std::size_t GameAnalytics::QueuedCount() {
    std::lock_guard lock(S().mutex);
    // Zero once started, since later calls bypass the queue.
    return S().queued.size();
}

void GameAnalytics::ResetForTests() {
    std::lock_guard lock(S().mutex);
    // The SDK itself is not stopped: if it is still initialised, the next Send sets the flag
    // again.
    S().started = false;
    S().queued.clear();
}

} // namespace Ostrel::Analytics
