#pragma once
// A value that saves share while its owner goes on changing it. Share() hands out the value as it is, without
// a copy; Write() gives the owner the value to change, copied first only while a share is still held (a
// save's worker still encoding it). So a save of a large value (the loose bills) copies nothing on the frame
// loop, and the owner copies only when it changes the value before the save has let it go. One owner thread;
// shares are read and let go on any thread.
#include <atomic>
#include <memory>
#include <utility>

namespace Ostrel::SaveUtility {

template <class T> class CopyOnWrite {
public:
    const T& Read() const { return *value_; }
    T& Write() {
        if (value_.use_count() > 1) value_ = std::make_shared<T>(std::as_const(*value_));
        // The last share may have been let go on another thread: its reads come before the owner's writes.
        std::atomic_thread_fence(std::memory_order_acquire);
        return *value_;
    }
    std::shared_ptr<const T> Share() const { return value_; }

private:
    std::shared_ptr<T> value_ = std::make_shared<T>();
};

} // namespace Ostrel::SaveUtility
