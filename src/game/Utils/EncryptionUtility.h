#pragma once
// Text encryption with a key derived from the device: AES-128-CBC with PKCS#7 padding, the key and vector the
// two halves of the SHA-256 of the device's unique identifier, the cipher bytes as Base64. The program keeps
// no key; it is rebuilt on every call.
#include <string>
#include <string_view>

namespace Ostrel {

class EncryptionUtility {
public:
    class KeyConfiguration {
    public:
        std::string EncryptionKey;        // Base64 of 16 bytes
        std::string InitializationVector; // Base64 of 16 bytes
    };

    // Base64 of the encrypted UTF-8 bytes of plainText.
    static std::string Encrypt(std::string_view plainText);
    // The text that was encrypted on this device; on any failure (not Base64, wrong length or padding) the
    // empty text and a Critical log line "There was an error during decryption: ...". Never throws.
    static std::string Decrypt(std::string_view cipherText);

private:
    static KeyConfiguration GenerateKeyConfiguration();
};

} // namespace Ostrel
