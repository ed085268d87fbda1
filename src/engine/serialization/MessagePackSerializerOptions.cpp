/*
 * Builds option values: the With functions leave their object unchanged and return a new one with
 * one setting replaced and the other carried over.
 */
#include "engine/serialization/MessagePackSerializerOptions.h"

#include "engine/serialization/MessagePackError.h"
#include "engine/serialization/Resolvers.h"

namespace Engine {

MessagePackSerializerOptions::MessagePackSerializerOptions(std::shared_ptr<const IFormatterResolver> resolver,
                                                           MessagePackCompression compression)
    : resolver_(std::move(resolver)), compression_(compression) {
    // WithResolver also comes through here and so throws on null too; Resolver() dereferences the
    // pointer without a test of its own.
    if (!resolver_) throw MessagePackError("MessagePack options need a resolver");
}

MessagePackSerializerOptions MessagePackSerializerOptions::Standard() {
    return MessagePackSerializerOptions(StandardResolver::Instance());
}

MessagePackSerializerOptions
MessagePackSerializerOptions::WithResolver(std::shared_ptr<const IFormatterResolver> resolver) const {
    return MessagePackSerializerOptions(std::move(resolver), compression_);
}

MessagePackSerializerOptions
MessagePackSerializerOptions::WithCompression(MessagePackCompression compression) const {
    return MessagePackSerializerOptions(resolver_, compression);
}

} // namespace Engine
