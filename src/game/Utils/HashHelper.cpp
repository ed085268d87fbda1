/*
 * Passes the text straight to the engine's SHA-256 for hexadecimal output.
 */
#include "Utils/HashHelper.h"

#include "engine/crypto/Crypto.h"

namespace Ostrel::Utils {

std::string HashHelper::ComputeSha256Hash(std::string_view input) {
    return Engine::Crypto::Sha256Hex(input);
}

} // namespace Ostrel::Utils
