#pragma once
// Appends MessagePack values to a byte buffer, through msgpack-c's packer. Integers take their shortest
// form, floats are always float 32, and every header picks the smallest form its length allows.
#include <cstddef>
#include <cstdint>
#include <msgpack.h>
#include <span>
#include <string_view>
#include <vector>

namespace Engine {

class MessagePackWriter {
public:
    MessagePackWriter();
    MessagePackWriter(const MessagePackWriter&) = delete;
    MessagePackWriter& operator=(const MessagePackWriter&) = delete;

    void WriteNil();
    void WriteBoolean(bool value);
    void WriteInt32(int32_t value);
    void WriteInt64(int64_t value);
    void WriteSingle(float value);
    void WriteString(std::string_view value);
    void WriteBinary(std::span<const uint8_t> value);
    void WriteArrayHeader(uint32_t count);
    void WriteMapHeader(uint32_t count);
    // Header of an extension value whose payload is `length` bytes; the payload follows with WriteRaw.
    void WriteExtensionHeader(int8_t type, uint32_t length);
    // Bytes copied as they are: an extension payload, or a value that is already MessagePack.
    void WriteRaw(std::span<const uint8_t> bytes);

    const std::vector<uint8_t>& Bytes() const { return buffer_; }
    std::vector<uint8_t> TakeBytes();
    size_t Size() const { return buffer_.size(); }

private:
    static int Append(void* self, const char* data, size_t length);
    void Put(const uint8_t* data, size_t length);
    static constexpr size_t kShortWrite = 9; // the longest number: a marker and 8 bytes
    void Check(int result);

    std::vector<uint8_t> buffer_;
    msgpack_packer packer_;
};

} // namespace Engine
