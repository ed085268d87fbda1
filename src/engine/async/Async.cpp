/*
 * Awaits the tasks in turn, catching inside the loop so that one failure leaves no later task
 * unawaited.
 */
#include "engine/async/Async.h"

namespace Engine::Async {

Task<void> WhenAll(std::vector<Task<void>> tasks) {
    std::exception_ptr first;
    for (auto& t : tasks) {
        try {
            co_await t;
        } catch (...) {
            if (!first) first = std::current_exception();
        }
    }
    if (first) std::rethrow_exception(first);
}

} // namespace Engine::Async
