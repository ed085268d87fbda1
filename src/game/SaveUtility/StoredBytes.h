#pragma once
// The bytes of one entry of a ConcurrentByteMap: given at once, or made on first use by an encoder that owns
// what it encodes, so that any thread may run it (the key-value store hands the encoding of a value to the
// save's worker thread this way). Immutable once made; entries share it, so copying a map copies no bytes.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace Ostrel::SaveUtility {

class StoredBytes {
public:
    using Bytes = std::vector<uint8_t>;
    using Encoder = std::function<Bytes()>;

    explicit StoredBytes(Bytes bytes);
    // `previous`: what the entry holds when `encode` throws (nothing when null).
    StoredBytes(Encoder encode, std::shared_ptr<const StoredBytes> previous);
    StoredBytes(const StoredBytes&) = delete;
    StoredBytes& operator=(const StoredBytes&) = delete;

    // The bytes, encoded first when that is still to do: once, a caller on another thread waits for it. Null
    // when the encoder threw and there were no earlier bytes.
    const Bytes* Get() const;
    // The bytes are made (or the encoder has failed): Get() returns at once.
    bool Made() const { return made_.load(std::memory_order_acquire); }
    // Once made and the encoder threw: its message, handed out once (the store logs it); otherwise no value.
    // Encodes nothing.
    std::optional<std::string> TakeFailure() const;

private:
    void Encode() const;

    mutable std::once_flag once_;
    mutable Encoder encode_; // emptied once run
    mutable std::shared_ptr<const StoredBytes> previous_;
    mutable std::optional<Bytes> bytes_;
    mutable std::string failure_;
    mutable std::atomic<bool> made_{false};
    mutable std::atomic<bool> reported_{false};
};

} // namespace Ostrel::SaveUtility
