#pragma once
// A formatter writes and reads one type. Deserialize throws MessagePackError when the input does not hold a
// value of the type; formatters are stateless and shared between threads.
#include "engine/serialization/MessagePackReader.h"
#include "engine/serialization/MessagePackSerializerOptions.h"
#include "engine/serialization/MessagePackWriter.h"

namespace Engine {

template <class T> class IMessagePackFormatter {
public:
    virtual ~IMessagePackFormatter() = default;
    virtual void Serialize(MessagePackWriter& writer, const T& value,
                           const MessagePackSerializerOptions& options) const = 0;
    virtual T Deserialize(MessagePackReader& reader, const MessagePackSerializerOptions& options) const = 0;
};

} // namespace Engine
