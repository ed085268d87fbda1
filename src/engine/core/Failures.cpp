/*
 * Keeps the first failure of each kind, the latest of all and a running count in one shared state.
 * A mutex guards the texts, while the count is atomic so that polling it takes no lock.
 */
#include "engine/core/Failures.h"

#include <atomic>
#include <mutex>
#include <vector>

namespace Engine::Failures {
namespace {
struct State {
    std::mutex mutex;
    std::vector<Failure> first; // at most one per kind
    std::optional<Failure> latest;
    std::atomic<size_t> count{0};
};
State& S() {
    static State s;
    return s;
}
} // namespace

void Report(FailureKind kind, std::string_view text) {
    std::lock_guard lock(S().mutex);
    Failure failure{kind, std::string(text)};
    bool known = false;
    for (const Failure& f : S().first)
        known = known || f.kind == kind;
    // Stores a copy, as the original is moved into latest next.
    if (!known) S().first.push_back(failure);
    S().latest = std::move(failure);
    ++S().count;
}

size_t Count() {
    return S().count.load();
}

bool Has(FailureKind kind) {
    // Takes no lock itself: First locks the mutex, which one thread cannot lock twice.
    return First(kind).has_value();
}

std::optional<Failure> First(FailureKind kind) {
    std::lock_guard lock(S().mutex);
    for (const Failure& f : S().first)
        if (f.kind == kind) return f;
    return std::nullopt;
}

std::optional<Failure> Latest() {
    std::lock_guard lock(S().mutex);
    return S().latest;
}

void Clear() {
    std::lock_guard lock(S().mutex);
    S().first.clear();
    S().latest.reset();
    S().count = 0;
}

} // namespace Engine::Failures
