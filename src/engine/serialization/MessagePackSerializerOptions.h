#pragma once
// What a serialisation runs with: the resolver that finds each type's formatter, and the compression rule.
#include <memory>

namespace Engine {

class IFormatterResolver;

enum class MessagePackCompression {
    None,
    // Values of 64 plain bytes or more (fixed-size primitives aside) become one LZ4 extension value (type
    // 99).
    Lz4Block,
};

class MessagePackSerializerOptions {
public:
    // Throws MessagePackError for a null resolver.
    explicit MessagePackSerializerOptions(std::shared_ptr<const IFormatterResolver> resolver,
                                          MessagePackCompression compression = MessagePackCompression::None);

    // The standard resolver (primitives, texts, byte arrays, engine value types, collections), no
    // compression.
    static MessagePackSerializerOptions Standard();

    const IFormatterResolver& Resolver() const { return *resolver_; }
    const std::shared_ptr<const IFormatterResolver>& ResolverPtr() const { return resolver_; }
    MessagePackCompression Compression() const { return compression_; }

    MessagePackSerializerOptions WithResolver(std::shared_ptr<const IFormatterResolver> resolver) const;
    MessagePackSerializerOptions WithCompression(MessagePackCompression compression) const;

private:
    std::shared_ptr<const IFormatterResolver> resolver_;
    MessagePackCompression compression_;
};

} // namespace Engine
