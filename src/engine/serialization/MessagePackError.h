#pragma once
// The one error type of the MessagePack layer. Every failed read (wrong kind, truncated or malformed input,
// a number out of range, a corrupt compressed value) and every failed write (no formatter for a type,
// compression failure) throws it; nothing in this layer crashes or aborts on bad input.
#include <stdexcept>
#include <string>

namespace Engine {

class MessagePackError : public std::runtime_error {
public:
    explicit MessagePackError(const std::string& message) : std::runtime_error(message) {}
};

} // namespace Engine
