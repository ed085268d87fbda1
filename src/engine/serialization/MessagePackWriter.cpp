/*
 * Encodes values through a msgpack-c packer whose output callback, Append, adds the bytes to the
 * writer's own buffer. The typed Write functions pass the packer's result to Check, which turns a
 * failure into a MessagePackError; WriteRaw goes round the packer and copies straight into the
 * buffer. A header only announces a count or length: the caller must then write exactly that much,
 * as nothing here checks it.
 */
#include "engine/serialization/MessagePackWriter.h"

#include "engine/serialization/MessagePackError.h"

#include <limits>
#include <new>

namespace Engine {

MessagePackWriter::MessagePackWriter() {
    // The packer keeps this object's address for the callback, so the writer must stay where it
    // was built.
    msgpack_packer_init(&packer_, this, &MessagePackWriter::Append);
}

// Called from msgpack-c's C code: no exception may cross it, so a failed allocation becomes an error code.
int MessagePackWriter::Append(void* self, const char* data, size_t length) {
    auto* writer = static_cast<MessagePackWriter*>(self);
    try {
        writer->Put(reinterpret_cast<const uint8_t*>(data), length);
    } catch (const std::bad_alloc&) {
        // A non-zero result makes the msgpack call fail, and Check throws once control is back in
        // C++.
        return -1;
    }
    return 0;
}

void MessagePackWriter::Check(int result) {
    if (result != 0) throw MessagePackError("MessagePack write failed: out of memory");
}

void MessagePackWriter::WriteNil() {
    Check(msgpack_pack_nil(&packer_));
}

void MessagePackWriter::WriteBoolean(bool value) {
    Check(value ? msgpack_pack_true(&packer_) : msgpack_pack_false(&packer_));
}

void MessagePackWriter::WriteInt32(int32_t value) {
    Check(msgpack_pack_int32(&packer_, value));
}

void MessagePackWriter::WriteInt64(int64_t value) {
    Check(msgpack_pack_int64(&packer_, value));
}

void MessagePackWriter::WriteSingle(float value) {
    Check(msgpack_pack_float(&packer_, value));
}

void MessagePackWriter::WriteString(std::string_view value) {
    // The format stores a string's length in at most 32 bits, so no header could describe a longer
    // one.
    if (value.size() > std::numeric_limits<uint32_t>::max())
        throw MessagePackError("MessagePack write failed: string longer than 4 GiB");
    Check(msgpack_pack_str_with_body(&packer_, value.data(), value.size()));
}

void MessagePackWriter::WriteBinary(std::span<const uint8_t> value) {
    if (value.size() > std::numeric_limits<uint32_t>::max())
        throw MessagePackError("MessagePack write failed: binary longer than 4 GiB");
    Check(msgpack_pack_bin_with_body(&packer_, value.data(), value.size()));
}

void MessagePackWriter::WriteArrayHeader(uint32_t count) {
    Check(msgpack_pack_array(&packer_, count));
}

void MessagePackWriter::WriteMapHeader(uint32_t count) {
    // The count is in pairs: 2 is followed by four values, key, value, key, value.
    Check(msgpack_pack_map(&packer_, count));
}

void MessagePackWriter::WriteExtensionHeader(int8_t type, uint32_t length) {
    // msgpack-c takes the length before the type, the reverse of this function's parameters.
    Check(msgpack_pack_ext(&packer_, length, type));
}

void MessagePackWriter::WriteRaw(std::span<const uint8_t> bytes) {
    // No C code lies in between, so a failed allocation leaves here as std::bad_alloc, not as
    // MessagePackError.
    Put(bytes.data(), bytes.size());
}

// Most writes are a header or a number of a few bytes: those go in byte by byte, which the compiler keeps
// inline, rather than through the general range insertion.
void MessagePackWriter::Put(const uint8_t* data, size_t length) {
    // The capacity test means push_back cannot reallocate in the loop. A 5-byte float with 3 bytes
    // free takes the insertion below, which grows the buffer.
    if (length <= kShortWrite && buffer_.capacity() - buffer_.size() >= length) {
        for (size_t i = 0; i < length; ++i)
            buffer_.push_back(data[i]);
        return;
    }
    buffer_.insert(buffer_.end(), data, data + length);
}

std::vector<uint8_t> MessagePackWriter::TakeBytes() {
    std::vector<uint8_t> out;
    // The swap leaves the buffer empty, so the writer can go on to encode something new.
    out.swap(buffer_);
    return out;
}

} // namespace Engine
