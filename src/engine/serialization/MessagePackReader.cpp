/*
 * Walks MessagePack input as a stream of typed values on top of msgpack-c. Peek gives the next
 * value, parsing another top-level one only when no container is open and none is pending; Consume
 * steps past it. Reading an array or map header pushes a frame, and later reads deliver its
 * elements, or alternating keys and values, until the frame is used up. MeasureValue checks each
 * top-level value before msgpack-c parses it. Parsed objects live in unpacked_, so references to
 * them last only until the next top-level parse.
 */
#include "engine/serialization/MessagePackReader.h"

#include "engine/serialization/MessagePackError.h"

#include <cfloat>
#include <cmath>
#include <limits>

namespace Engine {
namespace {

[[noreturn]] void Fail(const std::string& what) {
    throw MessagePackError("MessagePack read failed: " + what);
}

// A width of 0 gives 0, so header bytes without a length field need no special case. The bytes 03
// E8 with width 2 give 1000.
uint64_t ReadBigEndian(const uint8_t* p, size_t width) {
    uint64_t v = 0;
    for (size_t i = 0; i < width; ++i)
        v = (v << 8) | p[i];
    return v;
}

// What follows a header byte from 0xC0 to 0xDF: a big-endian length of `width` bytes (counting bytes of
// body, elements or key-value pairs), then `fixed` more bytes. 0xC1 is never used.
enum class Counts : uint8_t { Bytes, Elements, Pairs, Invalid };
struct Shape {
    uint8_t width;
    uint8_t fixed;
    Counts counts;
};
// clang-format off
constexpr Shape Shapes[32] = {
    {0, 0, Counts::Bytes}, {0, 0, Counts::Invalid}, {0, 0, Counts::Bytes}, {0, 0, Counts::Bytes}, // C0-C3
    {1, 0, Counts::Bytes}, {2, 0, Counts::Bytes}, {4, 0, Counts::Bytes}, // bin 8/16/32
    {1, 1, Counts::Bytes}, {2, 1, Counts::Bytes}, {4, 1, Counts::Bytes}, // ext 8/16/32
    {0, 4, Counts::Bytes}, {0, 8, Counts::Bytes}, // float 32/64
    {0, 1, Counts::Bytes}, {0, 2, Counts::Bytes}, {0, 4, Counts::Bytes}, {0, 8, Counts::Bytes}, // uint 8..64
    {0, 1, Counts::Bytes}, {0, 2, Counts::Bytes}, {0, 4, Counts::Bytes}, {0, 8, Counts::Bytes}, // int 8..64
    {0, 2, Counts::Bytes}, {0, 3, Counts::Bytes}, {0, 5, Counts::Bytes}, {0, 9, Counts::Bytes}, // fixext 1..8
    {0, 17, Counts::Bytes}, // fixext 16
    {1, 0, Counts::Bytes}, {2, 0, Counts::Bytes}, {4, 0, Counts::Bytes}, // str 8/16/32
    {2, 0, Counts::Elements}, {4, 0, Counts::Elements}, // array 16/32
    {2, 0, Counts::Pairs}, {4, 0, Counts::Pairs}, // map 16/32
};
// clang-format on

// Length in bytes of the first value of [data, data + size), checked before msgpack-c sees it: msgpack-c
// allocates room for an array's or map's elements as soon as it reads the header, so a five-byte header
// announcing four billion elements would ask for about 100 GB. Here every announced element must still have
// at least one byte of input left, which bounds msgpack-c's allocations by the input's size.
size_t MeasureValue(const uint8_t* data, size_t size) {
    // Containers are walked without recursion: each value read lowers pending by one and adds its
    // children. For 92 01 02, pending goes 1, 2, 1, 0 and the result is 3. Two invariants hold
    // between rounds: pos never exceeds size, so size - pos cannot wrap, and pending never exceeds
    // the bytes left.
    size_t pos = 0;
    uint64_t pending = 1; // values still to be walked
    while (pending > 0) {
        if (pos >= size) Fail("unexpected end of data");
        const uint8_t code = data[pos++];
        --pending;
        uint64_t body = 0;
        uint64_t children = 0;
        // The ranges are tested in ascending order, so each branch relies on the earlier ones
        // having taken the lower codes. A fixint is complete in its header byte.
        if (code <= 0x7f || code >= 0xe0) {
            // fixint
        } else if (code <= 0x8f) {
            // A map entry is two values, key and value: 0x82 announces 2 entries, so 4 children.
            children = 2ull * (code & 0x0f);
        } else if (code <= 0x9f) {
            children = code & 0x0f;
        } else if (code <= 0xbf) {
            // Short string, with its length in the low five bits: 0xA5 is followed by 5 bytes.
            body = code & 0x1f;
        } else {
            const Shape shape = Shapes[code - 0xc0];
            if (shape.counts == Counts::Invalid) Fail("reserved byte 0xC1");
            // Must come before ReadBigEndian, which does no bounds check of its own.
            if (size - pos < shape.width) Fail("unexpected end of data");
            const uint64_t length = ReadBigEndian(data + pos, shape.width);
            pos += shape.width;
            // For ext 8 with length 3 (C7 03), the body is 1 fixed type byte plus 3 data bytes, so
            // 4.
            body = shape.fixed;
            if (shape.counts == Counts::Bytes) body += length;
            if (shape.counts == Counts::Elements) children = length;
            if (shape.counts == Counts::Pairs) children = 2 * length;
        }
        if (size - pos < body) Fail("unexpected end of data");
        pos += static_cast<size_t>(body);
        pending += children;
        // DD FF FF FF FF announces 4294967295 elements with 0 bytes left and fails here. Checking
        // every round also keeps pending small enough that adding children cannot overflow.
        if (pending > size - pos) Fail("unexpected end of data (more elements announced than bytes left)");
    }
    return pos;
}

// Merges msgpack-c's positive and negative integers into one kind, and both float widths into
// another, so callers need not care how a number was stored.
MessagePackType KindOf(const msgpack_object& o) {
    switch (o.type) {
    case MSGPACK_OBJECT_NIL:
        return MessagePackType::Nil;
    case MSGPACK_OBJECT_BOOLEAN:
        return MessagePackType::Boolean;
    case MSGPACK_OBJECT_POSITIVE_INTEGER:
    case MSGPACK_OBJECT_NEGATIVE_INTEGER:
        return MessagePackType::Integer;
    case MSGPACK_OBJECT_FLOAT32:
    case MSGPACK_OBJECT_FLOAT64:
        return MessagePackType::Float;
    case MSGPACK_OBJECT_STR:
        return MessagePackType::String;
    case MSGPACK_OBJECT_BIN:
        return MessagePackType::Binary;
    case MSGPACK_OBJECT_ARRAY:
        return MessagePackType::Array;
    case MSGPACK_OBJECT_MAP:
        return MessagePackType::Map;
    case MSGPACK_OBJECT_EXT:
        return MessagePackType::Extension;
    }
    Fail("unknown value kind");
}

std::span<const uint8_t> BytesOf(const char* ptr, uint32_t size) {
    // An empty value yields an empty span without looking at the pointer.
    if (size == 0) return {};
    return {reinterpret_cast<const uint8_t*>(ptr), size};
}

} // namespace

std::string_view MessagePackTypeName(MessagePackType type) {
    switch (type) {
    case MessagePackType::Nil:
        return "nil";
    case MessagePackType::Boolean:
        return "boolean";
    case MessagePackType::Integer:
        return "integer";
    case MessagePackType::Float:
        return "float";
    case MessagePackType::String:
        return "string";
    case MessagePackType::Binary:
        return "binary";
    case MessagePackType::Array:
        return "array";
    case MessagePackType::Map:
        return "map";
    case MessagePackType::Extension:
        return "extension";
    }
    return "unknown";
}

MessagePackReader::MessagePackReader(std::span<const uint8_t> bytes) : bytes_(bytes) {
    // Both the destructor and the first parse destroy unpacked_, so it has to be initialised even
    // if nothing is ever read.
    msgpack_unpacked_init(&unpacked_);
}

MessagePackReader::~MessagePackReader() {
    msgpack_unpacked_destroy(&unpacked_);
}

// Loops because finishing an inner container may also finish its parents: in [[1]], reading the 1
// leaves both frames used up. An empty container is finished as soon as it is pushed.
void MessagePackReader::DropFinishedFrames() {
    while (!frames_.empty() && frames_.back().index == frames_.back().count)
        frames_.pop_back();
}

bool MessagePackReader::End() {
    DropFinishedFrames();
    // A value that was peeked but not consumed still counts as unread, although offset_ is already
    // past it.
    return frames_.empty() && !topPending_ && offset_ == bytes_.size();
}

void MessagePackReader::ParseNextTopLevel() {
    if (offset_ >= bytes_.size()) Fail("unexpected end of data");
    const uint8_t* start = bytes_.data() + offset_;
    // Passing only the measured length to msgpack-c keeps it from looking into the value that
    // follows.
    const size_t length = MeasureValue(start, bytes_.size() - offset_);
    // Frees the previous value's objects. Peek calls this only with no frames left, so no frame
    // can point into them.
    msgpack_unpacked_destroy(&unpacked_);
    msgpack_unpacked_init(&unpacked_);
    size_t used = 0;
    const auto result = msgpack_unpack_next(&unpacked_, reinterpret_cast<const char*>(start), length, &used);
    switch (result) {
    case MSGPACK_UNPACK_SUCCESS:
    case MSGPACK_UNPACK_EXTRA_BYTES:
        break;
    case MSGPACK_UNPACK_CONTINUE:
        Fail("unexpected end of data");
    // msgpack-c also returns this code when its nesting stack is full, hence the message.
    case MSGPACK_UNPACK_NOMEM_ERROR:
        Fail("values nested too deeply");
    default:
        Fail("malformed data");
    }
    // Both walks must agree on where the value ends, or the next one would start at the wrong
    // byte.
    if (used != length) Fail("malformed data");
    // State advances only after a successful parse, so a failed one leaves offset_ at the start of
    // the bad value.
    offset_ += length;
    topPending_ = true;
}

const msgpack_object& MessagePackReader::Peek() {
    DropFinishedFrames();
    if (!frames_.empty()) {
        const Frame& f = frames_.back();
        // Array frames set items; map frames leave it null and use pairs.
        if (f.items) return f.items[f.index];
        // Map frames count keys and values separately: index 4 is the key of pair 2, index 5 its
        // value.
        const msgpack_object_kv& pair = f.pairs[f.index / 2];
        return f.index % 2 == 0 ? pair.key : pair.val;
    }
    if (!topPending_) ParseNextTopLevel();
    return unpacked_.data;
}

// Call only after Peek, which drops finished frames; otherwise a used-up frame's index would move
// past its count and the frame would never be dropped.
void MessagePackReader::Consume() {
    if (!frames_.empty())
        ++frames_.back().index;
    else
        topPending_ = false;
}

const msgpack_object& MessagePackReader::Take(MessagePackType expected) {
    const msgpack_object& o = Peek();
    const MessagePackType found = KindOf(o);
    if (found != expected) {
        Fail("expected " + std::string(MessagePackTypeName(expected)) + ", found " +
             std::string(MessagePackTypeName(found)));
    }
    // Consumed only once the kind matches, so after a mismatch the value can still be read as
    // something else. The reference stays valid because Consume changes only counters and flags.
    Consume();
    return o;
}

MessagePackType MessagePackReader::PeekType() {
    return KindOf(Peek());
}

bool MessagePackReader::TryReadNil() {
    if (KindOf(Peek()) != MessagePackType::Nil) return false;
    Consume();
    return true;
}

uint32_t MessagePackReader::ReadArrayHeader() {
    const msgpack_object& o = Take(MessagePackType::Array);
    // Take has already moved the parent past this array, so when the new frame is dropped, reading
    // resumes after it.
    frames_.push_back({o.via.array.ptr, nullptr, o.via.array.size, 0});
    return o.via.array.size;
}

uint32_t MessagePackReader::ReadMapHeader() {
    const msgpack_object& o = Take(MessagePackType::Map);
    // The count covers keys and values, and is computed in 64 bits because doubling a 32-bit size
    // can overflow.
    frames_.push_back({nullptr, o.via.map.ptr, 2ull * o.via.map.size, 0});
    return o.via.map.size;
}

bool MessagePackReader::ReadBoolean() {
    return Take(MessagePackType::Boolean).via.boolean;
}

int32_t MessagePackReader::ReadInt32() {
    const msgpack_object& o = Peek();
    if (o.type == MSGPACK_OBJECT_POSITIVE_INTEGER) {
        // The range is checked before Consume, so a number that does not fit stays unread.
        if (o.via.u64 > static_cast<uint64_t>(std::numeric_limits<int32_t>::max()))
            Fail("integer " + std::to_string(o.via.u64) + " does not fit 32 bits");
        Consume();
        return static_cast<int32_t>(o.via.u64);
    }
    if (o.type == MSGPACK_OBJECT_NEGATIVE_INTEGER) {
        if (o.via.i64 < static_cast<int64_t>(std::numeric_limits<int32_t>::min()))
            Fail("integer " + std::to_string(o.via.i64) + " does not fit 32 bits");
        Consume();
        return static_cast<int32_t>(o.via.i64);
    }
    Fail("expected integer, found " + std::string(MessagePackTypeName(KindOf(o))));
}

float MessagePackReader::ReadSingle() {
    const msgpack_object& o = Peek();
    switch (o.type) {
    case MSGPACK_OBJECT_POSITIVE_INTEGER:
        Consume();
        // Large integers round to the nearest float: 16777217 becomes 16777216.
        return static_cast<float>(o.via.u64);
    case MSGPACK_OBJECT_NEGATIVE_INTEGER:
        Consume();
        return static_cast<float>(o.via.i64);
    case MSGPACK_OBJECT_FLOAT32:
    case MSGPACK_OBJECT_FLOAT64: {
        Consume();
        const double d = o.via.f64;
        // Converting an out-of-range double to float is undefined in C++, so 1e39 is mapped to
        // infinity explicitly. NaN and infinities fail the isfinite test and convert normally.
        if (std::isfinite(d) && std::fabs(d) > FLT_MAX)
            return d > 0 ? std::numeric_limits<float>::infinity() : -std::numeric_limits<float>::infinity();
        return static_cast<float>(d);
    }
    default:
        Fail("expected number, found " + std::string(MessagePackTypeName(KindOf(o))));
    }
}

std::optional<std::string> MessagePackReader::ReadStringOrNil() {
    if (TryReadNil()) return std::nullopt;
    const msgpack_object& o = Take(MessagePackType::String);
    // Copied by length, so zero bytes inside the text survive and the result does not depend on
    // the reader.
    return std::string(o.via.str.ptr, o.via.str.size);
}

std::string MessagePackReader::ReadString() {
    const msgpack_object& o = Take(MessagePackType::String);
    return std::string(o.via.str.ptr, o.via.str.size);
}

// The span does not own its bytes; copy them if they must outlast the reader or its input.
std::span<const uint8_t> MessagePackReader::ReadBinary() {
    const msgpack_object& o = Take(MessagePackType::Binary);
    return BytesOf(o.via.bin.ptr, o.via.bin.size);
}

MessagePackExtension MessagePackReader::ReadExtension() {
    const msgpack_object& o = Take(MessagePackType::Extension);
    return {o.via.ext.type, BytesOf(o.via.ext.ptr, o.via.ext.size)};
}

// Leaves the value unread, so a caller can look at the type code before choosing to call
// ReadExtension.
MessagePackExtension MessagePackReader::PeekExtension() {
    const msgpack_object& o = Peek();
    if (o.type != MSGPACK_OBJECT_EXT)
        Fail("expected extension, found " + std::string(MessagePackTypeName(KindOf(o))));
    return {o.via.ext.type, BytesOf(o.via.ext.ptr, o.via.ext.size)};
}

// Peek is needed for its effects: it drops finished frames and parses a value if none is pending.
// An array or map is skipped whole, as no frame is pushed for it.
void MessagePackReader::Skip() {
    Peek();
    Consume();
}

} // namespace Engine
