/*
 * Runs an entry's encoder at most once, on the first thread that asks for the bytes, and keeps its
 * result or its failure message.
 */
#include "SaveUtility/StoredBytes.h"

#include <exception>

namespace Ostrel::SaveUtility {

StoredBytes::StoredBytes(Bytes bytes) : bytes_(std::move(bytes)) {
    // Uses up the flag, so that Get() does not call the empty encoder.
    std::call_once(once_, [] {});
    made_.store(true, std::memory_order_release);
}

StoredBytes::StoredBytes(Encoder encode, std::shared_ptr<const StoredBytes> previous)
    : encode_(std::move(encode)), previous_(std::move(previous)) {}

void StoredBytes::Encode() const {
    try {
        bytes_ = encode_();
    } catch (const std::exception& error) {
        failure_ = error.what();
        if (failure_.empty()) failure_ = "unknown error";
        // This may run the earlier entry's own encoder first.
        if (const Bytes* earlier = previous_ ? previous_->Get() : nullptr) bytes_ = *earlier;
    }
    // What the encoder captured (a copy of the value) and the earlier bytes are not needed any more.
    encode_ = nullptr;
    previous_.reset();
    // Published last: a thread that sees true in Made() can also read failure_.
    made_.store(true, std::memory_order_release);
}

const StoredBytes::Bytes* StoredBytes::Get() const {
    std::call_once(once_, [this] { Encode(); });
    return bytes_ ? &*bytes_ : nullptr;
}

std::optional<std::string> StoredBytes::TakeFailure() const {
    if (!Made() || failure_.empty() || reported_.exchange(true)) return std::nullopt;
    return failure_;
}

} // namespace Ostrel::SaveUtility
