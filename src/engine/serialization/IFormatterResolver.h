#pragma once
// Resolvers answer "which formatter writes and reads type T?". A resolver is a type-indexed table; the
// composite resolver asks a list of them in order and the first that knows the type wins. Generic types
// (lists, optionals, maps) cannot be listed ahead, so each request also carries a factory, instantiated for
// the asked type, that the collection resolver uses to build their formatters on demand.
#include "engine/serialization/IMessagePackFormatter.h"
#include "engine/serialization/MessagePackError.h"
#include "engine/serialization/MessagePackSerializerOptions.h"

#include <memory>
#include <string>
#include <typeindex>

namespace Engine {

// Formatter of a generic type, built on request; the primary template knows no type. Specialisations live in
// CollectionFormatters.h, included at the end of this header.
template <class T> struct GenericFormatterFactory {
    static std::shared_ptr<const void> Create() { return nullptr; }
};

struct FormatterRequest {
    std::type_index type;
    std::shared_ptr<const void> (*createGeneric)();
};

class IFormatterResolver {
public:
    virtual ~IFormatterResolver() = default;

    // The formatter of T, owned by the resolver, or null when this resolver does not know T.
    template <class T> const IMessagePackFormatter<T>* GetFormatter() const {
        return static_cast<const IMessagePackFormatter<T>*>(
            Find(FormatterRequest{typeid(T), &GenericFormatterFactory<T>::Create}));
    }

    // Type-erased lookup: a `const IMessagePackFormatter<T>*` for the requested type, or null.
    virtual const void* Find(const FormatterRequest& request) const = 0;
};

// The form in which resolvers keep formatters: the pointer held is the IMessagePackFormatter<T> base.
template <class T>
std::shared_ptr<const void> EraseFormatter(std::shared_ptr<const IMessagePackFormatter<T>> f) {
    return f;
}

// Readable name of a type, for error messages.
std::string TypeName(std::type_index type);

// The formatter of T under the options; throws MessagePackError when no resolver knows T.
template <class T>
const IMessagePackFormatter<T>& GetFormatterWithVerify(const MessagePackSerializerOptions& options) {
    if (const auto* formatter = options.Resolver().GetFormatter<T>()) return *formatter;
    throw MessagePackError("no MessagePack formatter for type " + TypeName(typeid(T)));
}

} // namespace Engine

#include "engine/serialization/CollectionFormatters.h"
