#pragma once
// Options as the game sets them up: the defaults after start-up, and those plus compression as the
// key-value store uses them.
#include "serialization/HexBytes.h"

#include "SaveUtility/MessagePackInitializer.h"
#include "engine/serialization/MessagePackSerializer.h"

#include <gtest/gtest.h>

class SaveRecords : public testing::Test {
public:
    static void SetUpTestSuite() { Ostrel::SaveUtility::MessagePackInitializer::Initialize(); }

    Engine::MessagePackSerializerOptions defaults = Engine::MessagePackSerializer::DefaultOptions();
    Engine::MessagePackSerializerOptions compressed =
        defaults.WithCompression(Engine::MessagePackCompression::Lz4Block);

    template <class T> std::string Hex(const T& value) const {
        return TestHex::Text(Engine::MessagePackSerializer::Serialize(value, defaults));
    }
    template <class T> T Read(std::string_view hex) const {
        return Engine::MessagePackSerializer::Deserialize<T>(TestHex::Bytes(hex), defaults);
    }
};
