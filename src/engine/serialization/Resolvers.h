#pragma once
// The engine's resolvers. The standard resolver is the composite of the built-in, engine-type and
// collection resolvers, in that order; the game puts its own generated resolver in front of those.
#include "engine/serialization/FormatterRegistry.h"
#include "engine/serialization/IFormatterResolver.h"

#include <memory>
#include <vector>

namespace Engine {

// int, float, bool, std::string, std::vector<uint8_t>.
class BuiltinResolver : public IFormatterResolver {
public:
    BuiltinResolver();
    static const std::shared_ptr<const BuiltinResolver>& Instance();
    const void* Find(const FormatterRequest& request) const override;

private:
    FormatterRegistry registry_;
};

// Vector2, Vector3, Quaternion, Color.
class EngineTypesResolver : public IFormatterResolver {
public:
    EngineTypesResolver();
    static const std::shared_ptr<const EngineTypesResolver>& Instance();
    const void* Find(const FormatterRequest& request) const override;

private:
    FormatterRegistry registry_;
};

// std::vector<T>, std::optional<T>, std::map<K, V>, std::unordered_map<K, V>, built on first request.
class CollectionResolver : public IFormatterResolver {
public:
    static const std::shared_ptr<const CollectionResolver>& Instance();
    const void* Find(const FormatterRequest& request) const override;

private:
    FormatterCache cache_;
};

// Asks its resolvers in order; the first that knows a type wins, and the answer is remembered per type.
class CompositeResolver : public IFormatterResolver {
public:
    explicit CompositeResolver(std::vector<std::shared_ptr<const IFormatterResolver>> resolvers);
    const void* Find(const FormatterRequest& request) const override;
    const std::vector<std::shared_ptr<const IFormatterResolver>>& Resolvers() const { return resolvers_; }

private:
    std::vector<std::shared_ptr<const IFormatterResolver>> resolvers_;
    FormatterCache cache_;
};

class StandardResolver {
public:
    static const std::shared_ptr<const IFormatterResolver>& Instance();
};

} // namespace Engine
