/*
 * Checks where LZ4 compression takes effect in saved data, from one bill list up to a complete
 * store file. The first tests write a value with and without compression and compare the results.
 * StoreFile then stacks the layers: values are serialised into the map of a SaveData, that store
 * is serialised with compression, and the resulting bytes are wrapped as one plain binary value.
 * Loading undoes the layers in the opposite order, so each layer must be read with the options it
 * was written with.
 */
#include "saveutility/SaveRecordsFixture.h"

#include "SaveUtility/MoneySaveDataList.h"
#include "SaveUtility/SaveData.h"
#include "engine/serialization/MessagePackError.h"
#include "engine/serialization/MessagePackReader.h"

#include <optional>

using Engine::MessagePackError;
using Engine::MessagePackReader;
using Engine::MessagePackSerializer;
using Engine::MessagePackType;
using Ostrel::MoneySaveData;
using Ostrel::MoneySaveDataList;
using Ostrel::SaveUtility::SaveData;

namespace {

MoneySaveData Bill() {
    return MoneySaveData{{1, 0, -3.5f}, {0, 0, 0, 1}, 10};
}

// The list takes 41 bytes, below the 64 at which compression starts, so both sets of options give
// identical output.
TEST_F(SaveRecords, AListOfOneBillStaysPlainUnderCompression) {
    const MoneySaveDataList one{std::vector{Bill()}};
    const auto bytes = MessagePackSerializer::Serialize(one, compressed);
    EXPECT_EQ(bytes.size(), 41u);
    EXPECT_EQ(bytes, MessagePackSerializer::Serialize(one, defaults));
}

TEST_F(SaveRecords, AListOfTwoBillsBecomesAnLz4ExtensionAndReadsBack) {
    const MoneySaveDataList two{std::vector{Bill(), Bill()}};
    const auto bytes = MessagePackSerializer::Serialize(two, compressed);

    MessagePackReader reader(bytes);
    const auto ext = reader.ReadExtension();
    EXPECT_TRUE(reader.End());
    EXPECT_EQ(ext.type, 99);
    // The payload opens with the plain length as D2 and four bytes, highest first. Without those
    // five bytes, first(5) would have nothing valid to take, so this check has to stop the test.
    ASSERT_GE(ext.payload.size(), 5u);
    EXPECT_EQ(TestHex::Text(ext.payload.first(5)), "D2 00 00 00 50"); // 80 plain bytes

    EXPECT_EQ(MessagePackSerializer::Deserialize<MoneySaveDataList>(bytes, compressed), two);
    // The defaults do not unpack the extension, so the reader meets it where the record's array
    // should start.
    EXPECT_THROW(MessagePackSerializer::Deserialize<MoneySaveDataList>(bytes, defaults), MessagePackError);
}

// The key-value store's path: each value serialised with compression into the map, the SaveData serialised
// with compression, and that byte array saved as one binary value under the default options.
class StoreFile : public SaveRecords {
public:
    SaveData store;

    template <class T> void Set(const std::string& key, const T& value) {
        store.Storage.Set(key, MessagePackSerializer::Serialize(value, compressed));
    }
    // A key that is absent makes value() throw std::bad_optional_access, which is not a
    // MessagePackError, so a test must set the key before reading it.
    template <class T> T Get(const SaveData& from, const std::string& key) const {
        return MessagePackSerializer::Deserialize<T>(from.Storage.Get(key).value(), compressed);
    }
    // The outer call uses the defaults, so the wrapper stays a plain binary value that can be
    // opened without compression.
    std::vector<uint8_t> FileBytes() const {
        return MessagePackSerializer::Serialize(MessagePackSerializer::Serialize(store, compressed),
                                                defaults);
    }
    SaveData Load(const std::vector<uint8_t>& file) const {
        // Reading into an optional lets a nil file value arrive as "no bytes", which is then
        // reported with the same error type as damaged data.
        const auto bytes =
            MessagePackSerializer::Deserialize<std::optional<std::vector<uint8_t>>>(file, defaults);
        if (!bytes) throw MessagePackError("no bytes");
        return MessagePackSerializer::Deserialize<SaveData>(*bytes, compressed);
    }
};

// The store is an array of one (91) holding a map of one (81). The 12-letter key takes 13 bytes
// and its value C4 01 01 takes three, which makes 18. The wrapper adds C4 12, where 0x12 is 18,
// giving 20.
TEST_F(StoreFile, HoldingOnlyHapticStatusIsTheWorked20Bytes) {
    Set("hapticStatus", 1);
    EXPECT_EQ(TestHex::Text(*store.Storage.Get("hapticStatus")), "01");
    const auto storeBytes = MessagePackSerializer::Serialize(store, compressed);
    EXPECT_EQ(TestHex::Text(storeBytes), "91 81 AC 68 61 70 74 69 63 53 74 61 74 75 73 C4 01 01");
    const auto file = FileBytes();
    EXPECT_EQ(TestHex::Text(file), "C4 12 91 81 AC 68 61 70 74 69 63 53 74 61 74 75 73 C4 01 01");
    EXPECT_EQ(file.size(), 20u);

    const SaveData loaded = Load(file);
    EXPECT_EQ(loaded, store);
    EXPECT_EQ(Get<int>(loaded, "hapticStatus"), 1);
    EXPECT_EQ(Get<float>(loaded, "hapticStatus"), 1.0f);
}

TEST_F(StoreFile, ATextReadAsAnIntFails) {
    Set("LastUpdateTime", std::string("2024-01-01 10:00:00"));
    EXPECT_THROW(Get<int>(store, "LastUpdateTime"), MessagePackError);
    EXPECT_EQ(Get<std::string>(store, "LastUpdateTime"), "2024-01-01 10:00:00");
}

TEST_F(StoreFile, ALargeStoreIsCompressedWholeAndLongValuesInsideIt) {
    Set("soft_currency", 12345);
    Set("LastSavedCafe", std::string("Cafe01"));
    Set("toilet_Toilet 1_cleanliness", 0.5f);
    Set("moneySaveDatas", MoneySaveDataList{std::vector{Bill(), Bill(), Bill()}});
    // Three bills take 2 + 3 * 39 = 119 plain bytes, so this value is already compressed when it
    // enters the map.
    EXPECT_EQ(MessagePackReader(*store.Storage.Get("moneySaveDatas")).PeekType(), MessagePackType::Extension);

    // The three short entries alone take 77 bytes, so the store passes the threshold and the
    // compressed bill list is compressed again as part of it.
    const auto storeBytes = MessagePackSerializer::Serialize(store, compressed);
    EXPECT_EQ(MessagePackReader(storeBytes).PeekType(), MessagePackType::Extension);
    const auto file = FileBytes();
    EXPECT_EQ(MessagePackSerializer::Deserialize<std::vector<uint8_t>>(file, defaults), storeBytes);

    const SaveData loaded = Load(file);
    EXPECT_EQ(loaded, store);
    EXPECT_EQ(Get<int>(loaded, "soft_currency"), 12345);
    EXPECT_EQ(Get<MoneySaveDataList>(loaded, "moneySaveDatas").MoneyDataList->size(), 3u);
}

TEST_F(StoreFile, ACorruptStoreFailsCleanly) {
    for (int i = 0; i < 20; ++i)
        Set("employee_Employee " + std::to_string(i), i);
    const auto storeBytes = MessagePackSerializer::Serialize(store, compressed);
    ASSERT_EQ(MessagePackReader(storeBytes).PeekType(), MessagePackType::Extension);

    // The announced length sits right after the extension header (C7 L 63 or C8 L L 63) and its 0xD2.
    const size_t lengthAt = (storeBytes[0] == 0xC7 ? 3 : 4) + 1;
    std::vector<uint8_t> badLength = storeBytes;
    // Changes the lowest byte of the announced length. The 20 entries take 474 plain bytes, so the
    // field now claims 475 while the block still yields 474.
    badLength[lengthAt + 3] ^= 0x01;
    // The extension header keeps its old payload size, which now runs one byte past the end of the
    // input.
    std::vector<uint8_t> cutBlock(storeBytes.begin(), storeBytes.end() - 1);
    std::vector<uint8_t> flippedBlock = storeBytes;
    // The first block byte is an LZ4 token holding the lengths of the first literal run and match,
    // so flipping it upsets everything decoded after it.
    flippedBlock[lengthAt + 4] ^= 0xFF;

    for (const auto& bytes : {badLength, cutBlock, flippedBlock}) {
        EXPECT_THROW(MessagePackSerializer::Deserialize<SaveData>(bytes, compressed), MessagePackError);
        // The file's wrapper still reads; the store inside it does not.
        const auto file = MessagePackSerializer::Serialize(bytes, defaults);
        EXPECT_THROW(Load(file), MessagePackError);
    }
}

TEST_F(SaveRecords, TheStoreMapKeepsTheFirstOfARepeatedKeyAndReadsNilBytesAsEmpty) {
    // The map announces three pairs: "a" with 01, "a" again with 02, and "b" with nil. The repeat
    // is dropped, so the size is 2, and "b" is present with no bytes, not absent.
    const auto data = Read<SaveData>("91 83 A1 61 C4 01 01 A1 61 C4 01 02 A1 62 C0");
    EXPECT_EQ(data.Storage.Size(), 2u);
    EXPECT_EQ(data.Storage.Get("a"), std::vector<uint8_t>{1});
    EXPECT_EQ(data.Storage.Get("b"), std::vector<uint8_t>{});
    EXPECT_EQ(Read<SaveData>("91 C0"), SaveData{});
}

} // namespace
