/*
 * Finds the formatter for a type: fixed registrations serve the built-in and engine types, and
 * collection formatters are made on demand. Find returns an untyped pointer, and the composite
 * takes null to mean that it should ask its next resolver. The Instance functions each hold one
 * shared resolver, created on first use and kept for the life of the process.
 */
#include "engine/serialization/Resolvers.h"

#include "engine/serialization/BuiltinFormatters.h"

namespace Engine {

BuiltinResolver::BuiltinResolver() {
    registry_.Add<int>(std::make_shared<IntFormatter>());
    registry_.Add<float>(std::make_shared<SingleFormatter>());
    registry_.Add<bool>(std::make_shared<BooleanFormatter>());
    registry_.Add<std::string>(std::make_shared<StringFormatter>());
    registry_.Add<std::vector<uint8_t>>(std::make_shared<ByteArrayFormatter>());
}

const std::shared_ptr<const BuiltinResolver>& BuiltinResolver::Instance() {
    static const std::shared_ptr<const BuiltinResolver> instance = std::make_shared<BuiltinResolver>();
    return instance;
}

const void* BuiltinResolver::Find(const FormatterRequest& request) const {
    return registry_.Find(request.type);
}

EngineTypesResolver::EngineTypesResolver() {
    registry_.Add<Vector2>(std::make_shared<Vector2Formatter>());
    registry_.Add<Vector3>(std::make_shared<Vector3Formatter>());
    registry_.Add<Quaternion>(std::make_shared<QuaternionFormatter>());
    registry_.Add<Color>(std::make_shared<ColorFormatter>());
}

const std::shared_ptr<const EngineTypesResolver>& EngineTypesResolver::Instance() {
    static const std::shared_ptr<const EngineTypesResolver> instance =
        std::make_shared<EngineTypesResolver>();
    return instance;
}

const void* EngineTypesResolver::Find(const FormatterRequest& request) const {
    return registry_.Find(request.type);
}

const std::shared_ptr<const CollectionResolver>& CollectionResolver::Instance() {
    static const std::shared_ptr<const CollectionResolver> instance = std::make_shared<CollectionResolver>();
    return instance;
}

const void* CollectionResolver::Find(const FormatterRequest& request) const {
    // The request supplies the factory for its own formatter, so this resolver needs no list of
    // element types.
    return cache_.GetOrAdd(request.type, [&] { return request.createGeneric(); });
}

CompositeResolver::CompositeResolver(std::vector<std::shared_ptr<const IFormatterResolver>> resolvers)
    : resolvers_(std::move(resolvers)) {
    // Refused up front because Find calls through each pointer untested. An empty list is accepted
    // and gives a composite that finds nothing.
    for (const auto& resolver : resolvers_)
        if (!resolver) throw MessagePackError("a composite resolver was given a null resolver");
}

const void* CompositeResolver::Find(const FormatterRequest& request) const {
    // Order decides: when the first and third resolvers both know a type, the first one's
    // formatter is used and the third is not asked.
    return cache_.GetOrAdd(request.type, [&]() -> std::shared_ptr<const void> {
        for (const auto& resolver : resolvers_) {
            if (const void* formatter = resolver->Find(request)) {
                // Owned by that resolver, which this composite keeps alive: no ownership here.
                return std::shared_ptr<const void>(std::shared_ptr<const void>(), formatter);
            }
        }
        // Null lets an enclosing composite go on to its own next resolver.
        return nullptr;
    });
}

const std::shared_ptr<const IFormatterResolver>& StandardResolver::Instance() {
    // The built-in resolver must stay ahead of the collection resolver: std::vector<uint8_t> then
    // gets its registered byte-array formatter instead of one made for vectors in general.
    static const std::shared_ptr<const IFormatterResolver> instance =
        std::make_shared<CompositeResolver>(std::vector<std::shared_ptr<const IFormatterResolver>>{
            BuiltinResolver::Instance(), EngineTypesResolver::Instance(), CollectionResolver::Instance()});
    return instance;
}

} // namespace Engine
