/*
 * Runs work items on a few shared threads and keeps a second queue for work that must go back to
 * the main thread. Pool's threads sleep until an item arrives, run it outside the lock and then
 * count it as done, which is what WaitIdle waits for. The main queue has no thread of its own: its
 * items run when Drain is called.
 */
#include "engine/async/WorkerPool.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

namespace Engine {
namespace {
const std::thread::id g_mainThread = std::this_thread::get_id();

class Pool {
public:
    Pool() {
        // The hardware count may be reported as 0, which gives 2 threads; 16 gives 4.
        int n = static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 2u, 4u));
        for (int i = 0; i < n; ++i) threads_.emplace_back([this] { Loop(); });
    }
    ~Pool() {
        {
            // Threads leave only once the queue is empty, so items already queued still run before
            // the joins end.
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        cv_.notify_all();
        for (auto& t : threads_) t.join();
    }
    void Post(std::function<void()> work) {
        {
            std::lock_guard lock(mutex_);
            queue_.push_back(std::move(work));
            ++pending_;
        }
        cv_.notify_one();
    }
    void WaitIdle() {
        std::unique_lock lock(mutex_);
        // The count covers queued and running items. A work item must not wait here, since it
        // would wait for itself.
        idle_.wait(lock, [this] { return pending_ == 0; });
    }
    int Count() const { return static_cast<int>(threads_.size()); }

private:
    void Loop() {
        for (;;) {
            std::function<void()> work;
            {
                std::unique_lock lock(mutex_);
                cv_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
                if (queue_.empty()) return;
                work = std::move(queue_.front());
                queue_.pop_front();
            }
            // An exception leaving a thread would end the process, and it would also skip the
            // count below.
            try {
                work();
            } catch (...) {
                Log::UnobservedFailure(std::current_exception());
            }
            std::lock_guard lock(mutex_);
            if (--pending_ == 0) idle_.notify_all();
        }
    }
    std::mutex mutex_;
    std::condition_variable cv_, idle_;
    std::deque<std::function<void()>> queue_;
    std::vector<std::thread> threads_;
    int pending_ = 0;
    bool stopping_ = false;
};

Pool& P() {
    static Pool pool;
    return pool;
}

struct MainQueue {
    std::mutex mutex;
    std::vector<std::function<void()>> items;
};
MainQueue& Q() {
    static MainQueue q;
    return q;
}
} // namespace

void WorkerPool::Post(std::function<void()> work) { P().Post(std::move(work)); }
void WorkerPool::WaitIdle() { P().WaitIdle(); }
int WorkerPool::ThreadCount() { return P().Count(); }

void MainThread::Post(std::function<void()> work) {
    std::lock_guard lock(Q().mutex);
    Q().items.push_back(std::move(work));
}

void MainThread::Drain() {
    std::vector<std::function<void()>> items;
    {
        std::lock_guard lock(Q().mutex);
        // Items run after the lock is released, so one may post again; what it posts waits for the
        // next Drain.
        items.swap(Q().items);
    }
    for (auto& w : items) w();
}

bool MainThread::IsMainThread() { return std::this_thread::get_id() == g_mainThread; }

void MainThread::Clear() {
    std::lock_guard lock(Q().mutex);
    Q().items.clear();
}

} // namespace Engine
