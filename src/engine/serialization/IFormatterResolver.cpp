/*
 * Turns a type's mangled name into readable text. The demangler allocates with malloc, hence the
 * std::free deleter; on failure the mangled name is returned.
 */
#include "engine/serialization/IFormatterResolver.h"

#include <cstdlib>
#include <cxxabi.h>
#include <memory>

namespace Engine {

std::string TypeName(std::type_index type) {
    int status = 0;
    std::unique_ptr<char, decltype(&std::free)> demangled(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), &std::free);
    return status == 0 && demangled ? std::string(demangled.get()) : std::string(type.name());
}

} // namespace Engine
