#pragma once
// A content file that cannot be used: the message names the file, the object and the field.
#include <stdexcept>
#include <string>

namespace Engine {

class ContentError : public std::runtime_error {
public:
    explicit ContentError(const std::string& what) : std::runtime_error(what) {}
};

} // namespace Engine
