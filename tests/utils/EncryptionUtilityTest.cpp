/*
 * Checks text encryption and decryption under a fixed device identifier, because the key and the
 * initialization vector are both derived from that identifier. The fixture sets it before each
 * test and clears it afterwards, and counts the critical lines in the captured log to tell a
 * failed decryption from a good one. The tests cover the round trip, the exact derivation, the
 * outcome of failures and the hash helper.
 */
#include "support/EngineFixture.h"

#include "Utils/EncryptionUtility.h"
#include "Utils/HashHelper.h"
#include "Utils/Logger.h"

#include "engine/core/Application.h"
#include "engine/crypto/Crypto.h"

#include <algorithm>
#include <string>
#include <vector>

using Ostrel::EncryptionUtility;

namespace {

class EncryptionUtilityTest : public TestSupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // The logger keeps the file path it took on first use, so the reset makes it take the path
        // of this test.
        Ostrel::Logging::Logger::ResetConfiguration();
        Engine::Application::SetDeviceUniqueIdentifier("device-4f1c2a");
    }
    void TearDown() override {
        Engine::Application::SetDeviceUniqueIdentifier({});
        EngineFixture::TearDown();
        Ostrel::Logging::Logger::ResetConfiguration();
    }
    int CriticalLines() const {
        int n = 0;
        for (auto& l : logLines)
            if (l.text.find("[Critical] There was an error during decryption: ") != std::string::npos) ++n;
        return n;
    }
};

TEST_F(EncryptionUtilityTest, DecryptingWhatWasEncryptedGivesTheTextBack) {
    for (const std::string& text :
         std::vector<std::string>{"", "12500", "Game Café ☕", std::string(1000, 'x')}) {
        std::string cipher = EncryptionUtility::Encrypt(text);
        // For the empty text this asks for a cipher text that is not empty.
        EXPECT_NE(cipher, text);
        EXPECT_EQ(EncryptionUtility::Decrypt(cipher), text);
    }
    EXPECT_EQ(CriticalLines(), 0);
}

TEST_F(EncryptionUtilityTest, TheKeyAndVectorAreTheHalvesOfTheDeviceIdentifiersSha256) {
    auto digest = Engine::Crypto::Sha256(std::string_view("device-4f1c2a"));
    Engine::Crypto::AesKey key;
    Engine::Crypto::AesIv iv;
    // A SHA-256 digest has 32 bytes: bytes 0 to 15 become the key and bytes 16 to 31 the vector.
    std::copy(digest.begin(), digest.begin() + 16, key.begin());
    std::copy(digest.begin() + 16, digest.end(), iv.begin());
    std::string expected = Engine::Crypto::Base64Encode(
        Engine::Crypto::AesEncrypt(Engine::Crypto::AsBytes("soft:4200"), key, iv));
    EXPECT_EQ(EncryptionUtility::Encrypt("soft:4200"), expected);
}

TEST_F(EncryptionUtilityTest, EveryFailureGivesTheEmptyTextAndACriticalLine) {
    std::string fromThisDevice = EncryptionUtility::Encrypt("soft:4200");
    // The identifier changes after encrypting, so the third case is well-formed cipher text that
    // meets the wrong key.
    Engine::Application::SetDeviceUniqueIdentifier("another-device");
    struct Case {
        const char* what;
        std::string cipher;
    };
    // "AAAA" is valid Base64 but decodes to 3 bytes, short of the 16-byte AES block, so its length
    // is at fault and not its alphabet.
    for (const Case& c : {Case{"not Base64", "this is not base64!"}, Case{"not whole blocks", "AAAA"},
                          Case{"another device's key", fromThisDevice}}) {
        // Taken anew for each case, so that exactly one new critical line is asked of each
        // failure.
        int before = CriticalLines();
        EXPECT_EQ(EncryptionUtility::Decrypt(c.cipher), "") << c.what;
        EXPECT_EQ(CriticalLines(), before + 1) << c.what;
    }
}

TEST_F(EncryptionUtilityTest, ComputeSha256HashIsLowercaseHexOfTheUtf8Bytes) {
    EXPECT_EQ(Ostrel::Utils::HashHelper::ComputeSha256Hash("abc"),
              "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
}

} // namespace
