#pragma once
// Reads MessagePack values one at a time from a byte span, through msgpack-c's unpacker. Each top-level value
// is checked for truncation and for element counts the input cannot hold before msgpack-c builds its object
// tree, so hostile input costs memory in proportion to its size. Every failed read throws MessagePackError
// and leaves the reader unusable; the bytes must outlive the reader (strings and binaries point into them).
#include <cstddef>
#include <cstdint>
#include <msgpack.h>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

enum class MessagePackType { Nil, Boolean, Integer, Float, String, Binary, Array, Map, Extension };

std::string_view MessagePackTypeName(MessagePackType type);

struct MessagePackExtension {
    int8_t type = 0;
    std::span<const uint8_t> payload;
};

class MessagePackReader {
public:
    explicit MessagePackReader(std::span<const uint8_t> bytes);
    ~MessagePackReader();
    MessagePackReader(const MessagePackReader&) = delete;
    MessagePackReader& operator=(const MessagePackReader&) = delete;

    // True when every value of the input has been read (open arrays and maps included).
    bool End();
    MessagePackType PeekType();
    // Consumes a nil and returns true; leaves any other value in place and returns false.
    bool TryReadNil();

    // Containers: the header is consumed here; the elements (maps: key, value, key, ...) are read next.
    uint32_t ReadArrayHeader();
    uint32_t ReadMapHeader();

    bool ReadBoolean();
    // Any integer form whose value fits a signed 32-bit int.
    int32_t ReadInt32();
    // Any number: integer, float 32 or float 64 (a float 64 beyond the float range becomes an infinity).
    float ReadSingle();
    // A string, or nil as no value.
    std::optional<std::string> ReadStringOrNil();
    std::string ReadString();
    std::span<const uint8_t> ReadBinary();
    MessagePackExtension ReadExtension();
    // The next value, which must be an extension, without consuming it.
    MessagePackExtension PeekExtension();
    // Skips one whole value, with everything inside it.
    void Skip();

    // Bytes of the input taken by the top-level values reached so far.
    size_t Consumed() const { return offset_; }

private:
    struct Frame {
        const msgpack_object* items = nullptr;    // array elements
        const msgpack_object_kv* pairs = nullptr; // map entries
        uint64_t count = 0;                       // values in the frame (a map counts keys and values)
        uint64_t index = 0;
    };

    const msgpack_object& Peek();
    void Consume();
    const msgpack_object& Take(MessagePackType expected);
    void ParseNextTopLevel();
    void DropFinishedFrames();

    std::span<const uint8_t> bytes_;
    size_t offset_ = 0;
    msgpack_unpacked unpacked_;
    bool topPending_ = false;
    std::vector<Frame> frames_;
};

} // namespace Engine
