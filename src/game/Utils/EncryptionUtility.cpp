/*
 * Encrypts text to Base64 and back with parameters rebuilt from the device identifier on each
 * call. GenerateKeyConfiguration derives them as Base64 text, CipherOf decodes and checks that
 * text, and Encrypt and Decrypt pass the result to the engine's AES. The directions differ on
 * errors: Decrypt turns exceptions into a log line and empty text, while Encrypt lets them
 * through.
 */
#include "Utils/EncryptionUtility.h"

#include "Utils/Logger.h"

#include "engine/core/Application.h"
#include "engine/crypto/Crypto.h"

#include <algorithm>
#include <exception>
#include <stdexcept>

namespace Ostrel {
namespace {

struct Cipher {
    Engine::Crypto::AesKey key{};
    Engine::Crypto::AesIv iv{};
};

// Reads a configuration's Base64 halves back into cipher parameters.
Cipher CipherOf(const EncryptionUtility::KeyConfiguration& config) {
    auto key = Engine::Crypto::Base64Decode(config.EncryptionKey);
    auto iv = Engine::Crypto::Base64Decode(config.InitializationVector);
    // Checked before the copies below, which take their length from the decoded data and not from
    // the fixed-size arrays they fill.
    if (!key || key->size() != 16 || !iv || iv->size() != 16)
        throw std::runtime_error("the key configuration does not hold 16-byte key and vector");
    Cipher c;
    std::copy(key->begin(), key->end(), c.key.begin());
    std::copy(iv->begin(), iv->end(), c.iv.begin());
    return c;
}

} // namespace

EncryptionUtility::KeyConfiguration EncryptionUtility::GenerateKeyConfiguration() {
    auto digest = Engine::Crypto::Sha256(Engine::Application::DeviceUniqueIdentifier());
    Engine::Crypto::ByteView bytes(digest);
    KeyConfiguration config;
    // The digest has 32 bytes, so the halves do not overlap: bytes 0 to 15 and 16 to 31. Changing
    // this split would make text encrypted earlier unreadable.
    config.EncryptionKey = Engine::Crypto::Base64Encode(bytes.first(16));
    config.InitializationVector = Engine::Crypto::Base64Encode(bytes.last(16));
    return config;
}

std::string EncryptionUtility::Encrypt(std::string_view plainText) {
    Cipher c = CipherOf(GenerateKeyConfiguration());
    return Engine::Crypto::Base64Encode(
        Engine::Crypto::AesEncrypt(Engine::Crypto::AsBytes(plainText), c.key, c.iv));
}

std::string EncryptionUtility::Decrypt(std::string_view cipherText) {
    try {
        Cipher c = CipherOf(GenerateKeyConfiguration());
        auto cipherBytes = Engine::Crypto::Base64Decode(cipherText);
        if (!cipherBytes) throw std::runtime_error("the cipher text is not valid Base64");
        auto plain = Engine::Crypto::AesDecrypt(*cipherBytes, c.key, c.iv);
        if (!plain)
            throw std::runtime_error(
                "the cipher text is not a whole number of blocks, or its padding is wrong");
        return std::string(plain->begin(), plain->end());
    } catch (const std::exception& e) {
        Logging::Logger::Log(std::string("There was an error during decryption: ") + e.what(),
                             Logging::LogLevel::Critical);
        // An encrypted empty text also decrypts to this, so the result alone does not tell failure
        // from empty content.
        return {};
    }
}

} // namespace Ostrel
