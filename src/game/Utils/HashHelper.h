#pragma once
// SHA-256 digest of a text.
#include <string>
#include <string_view>

namespace Ostrel::Utils {

class HashHelper {
public:
    // SHA-256 of the UTF-8 bytes of input: 64 lowercase hexadecimal characters.
    static std::string ComputeSha256Hash(std::string_view input);
};

} // namespace Ostrel::Utils
