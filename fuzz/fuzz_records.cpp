// Decodes every save record, the key-value store's file and compressed values from arbitrary bytes, with and
// without compression. Decoding may only fail with Engine::MessagePackError; whatever decodes must write
// bytes that decode back to the same value.
#include "SaveUtility/CafeData.h"
#include "SaveUtility/MessagePackInitializer.h"
#include "SaveUtility/MoneySaveDataList.h"
#include "SaveUtility/PaymentHandlerData.h"
#include "SaveUtility/RoomData.h"
#include "SaveUtility/SaveData.h"
#include "SaveUtility/WorkstationData.h"
#include "SaveUtility/ZoneData.h"
#include "engine/serialization/Lz4Extension.h"
#include "engine/serialization/MessagePackError.h"
#include "engine/serialization/MessagePackSerializer.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <type_traits>
#include <vector>

using Engine::MessagePackError;
using Engine::MessagePackSerializer;
using Engine::MessagePackSerializerOptions;

namespace {

// Writing a decoded value and decoding that again must give the same bytes (NaN floats included); a map's
// enumeration order may change on the way, so SaveData compares its content instead.
template <class T> void CheckStable(const T& value, const MessagePackSerializerOptions& options) {
    try {
        const std::vector<uint8_t> once = MessagePackSerializer::Serialize(value, options);
        const T again = MessagePackSerializer::Deserialize<T>(once, options);
        if constexpr (std::is_same_v<T, Ostrel::SaveUtility::SaveData>) {
            if (!(again == value)) __builtin_trap();
        } else {
            if (MessagePackSerializer::Serialize(again, options) != once) __builtin_trap();
        }
    } catch (const MessagePackError&) {
        __builtin_trap(); // what was read must be writable and readable again
    }
}

template <class T>
std::optional<T> Decode(std::span<const uint8_t> bytes, const MessagePackSerializerOptions& options) {
    try {
        std::optional<T> value = MessagePackSerializer::Deserialize<std::optional<T>>(bytes, options);
        if (value) CheckStable(*value, options);
        return value;
    } catch (const MessagePackError&) {
        return std::nullopt;
    }
}

void DecodeEverything(std::span<const uint8_t> bytes, const MessagePackSerializerOptions& options) {
    Decode<Ostrel::PaymentHandlerData>(bytes, options);
    Decode<Ostrel::Workstation::WorkstationData>(bytes, options);
    Decode<Ostrel::RoomSystem::RoomData>(bytes, options);
    Decode<Ostrel::CafeSystem::CafeData>(bytes, options);
    Decode<Ostrel::MoneySaveData>(bytes, options);
    Decode<Ostrel::MoneySaveDataList>(bytes, options);
    Decode<Ostrel::ZoneData>(bytes, options);
    Decode<int>(bytes, options);
    Decode<float>(bytes, options);
    Decode<std::string>(bytes, options);
    Decode<std::vector<uint8_t>>(bytes, options);
    const auto store = Decode<Ostrel::SaveUtility::SaveData>(bytes, options);
    if (!store) return;
    // Each stored value as the types the game reads from the store.
    store->Storage.ForEach([&](const std::string&, const std::vector<uint8_t>& value) {
        Decode<int>(value, options);
        Decode<float>(value, options);
        Decode<std::string>(value, options);
        Decode<Ostrel::MoneySaveDataList>(value, options);
    });
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool initialized = [] {
        Ostrel::SaveUtility::MessagePackInitializer::Initialize();
        return true;
    }();
    (void)initialized;

    const std::span<const uint8_t> bytes(data, size);
    const MessagePackSerializerOptions plain = MessagePackSerializer::DefaultOptions();
    const MessagePackSerializerOptions lz4 = plain.WithCompression(Engine::MessagePackCompression::Lz4Block);

    DecodeEverything(bytes, plain);
    DecodeEverything(bytes, lz4);

    // The compressed-value decoder on its own.
    try {
        Engine::MessagePackReader reader(bytes);
        Engine::Lz4Extension::TryRead(reader);
    } catch (const MessagePackError&) {
    }

    // The key-value store's file: one binary value wrapping the store's compressed bytes.
    if (const auto wrapped = Decode<std::vector<uint8_t>>(bytes, plain)) DecodeEverything(*wrapped, lz4);
    return 0;
}
