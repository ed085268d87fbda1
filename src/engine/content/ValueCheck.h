#pragma once
// Checks of a loaded object's values against their meaning (a price that is not negative, a list long enough
// for the levels that read it). A type registers its checks with TypeRegistry's Check(); the loader runs them
// once the object's fields are read, and a value that makes no sense refuses the content with a message that
// names the file, the object and the field, as a malformed value does.
#include "engine/content/FieldCodec.h"

#include <cstddef>
#include <string>

namespace Engine {

class ValueCheck {
public:
    explicit ValueCheck(const LoadContext& ctx) : ctx_(ctx) {}

    [[noreturn]] void Fail(const std::string& field, const std::string& what) const;
    void NotNegative(const std::string& field, double value) const;
    // `why`: what reads the list, e.g. "a payment point reads its price from it".
    void NotEmpty(const std::string& field, std::size_t size, const std::string& why) const;
    void AtLeast(const std::string& field, std::size_t size, std::size_t needed,
                 const std::string& why) const;

private:
    const LoadContext& ctx_;
};

} // namespace Engine
