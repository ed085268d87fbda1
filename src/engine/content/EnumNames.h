#pragma once
// Optional names of an enumeration's values, so that content files can write "Unlocked" instead of 2.
// Specialise EnumNames<E> with a static `names` list of {value, "Name"} pairs.
#include <string_view>
#include <utility>

namespace Engine {

template <class E> struct EnumNames {
    static constexpr std::pair<E, std::string_view> names[1] = {};
    static constexpr bool defined = false;
};

} // namespace Engine
