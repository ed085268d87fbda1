#pragma once
// A small pool of worker threads, and the queue that carries work back to the frame loop.
#include <functional>

namespace Engine {

class WorkerPool {
public:
    static void Post(std::function<void()> work);
    // Blocks until every posted work item has run (used at quit and between tests).
    static void WaitIdle();
    static int ThreadCount();
};

class MainThread {
public:
    // Runs `work` on the frame loop, in the tasks phase of the next frame (safe from any thread).
    static void Post(std::function<void()> work);
    // Runs what was posted; the frame loop calls this.
    static void Drain();
    static bool IsMainThread();
    static void Clear();
};

} // namespace Engine
