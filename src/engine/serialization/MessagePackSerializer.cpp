/*
 * Keeps the process-wide serialisation options in one function-local static behind a mutex;
 * reading returns a copy, so a later SetDefaultOptions does not change options a caller already
 * holds.
 */
#include "engine/serialization/MessagePackSerializer.h"

#include <mutex>

namespace Engine {
namespace {

std::mutex& DefaultOptionsMutex() {
    static std::mutex mutex;
    return mutex;
}

MessagePackSerializerOptions& DefaultOptionsSlot() {
    // Built on first use, so code running during static initialisation can already ask for it.
    static MessagePackSerializerOptions options = MessagePackSerializerOptions::Standard();
    return options;
}

} // namespace

MessagePackSerializerOptions MessagePackSerializer::DefaultOptions() {
    std::lock_guard lock(DefaultOptionsMutex());
    return DefaultOptionsSlot();
}

void MessagePackSerializer::SetDefaultOptions(MessagePackSerializerOptions options) {
    std::lock_guard lock(DefaultOptionsMutex());
    DefaultOptionsSlot() = std::move(options);
}

} // namespace Engine
