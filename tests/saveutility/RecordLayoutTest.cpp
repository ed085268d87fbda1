/*
 * Pins down the exact MessagePack bytes of the saved records and what their readers accept. A
 * parameterised test writes a table of values and reads the same bytes back, which fixes the
 * layout in both directions. The remaining tests feed hand-written bytes to the reader: arrays
 * shorter or longer than expected, other number forms, and values of the wrong kind. Changing a
 * record's element order or defaults breaks data already saved, and shows up here.
 */
#include "saveutility/SaveRecordsFixture.h"

#include "SaveUtility/CafeData.h"
#include "SaveUtility/MoneySaveDataList.h"
#include "SaveUtility/PaymentHandlerData.h"
#include "SaveUtility/RoomData.h"
#include "SaveUtility/SaveData.h"
#include "SaveUtility/WorkstationData.h"
#include "SaveUtility/ZoneData.h"
#include "engine/serialization/MessagePackError.h"

#include <functional>

using Engine::MessagePackError;
using Engine::MessagePackSerializer;
using Ostrel::MoneySaveData;
using Ostrel::MoneySaveDataList;
using Ostrel::PaymentHandlerData;
using Ostrel::ZoneData;
using Ostrel::CafeSystem::CafeData;
using Ostrel::RoomSystem::RoomData;
using Ostrel::SaveUtility::SaveData;
using Ostrel::Workstation::WorkstationData;

namespace {

// An array of three: the position as 93 with three floats, the rotation as 94 with four floats,
// and the value 0A, which is 10. Floats are CA and four bytes, highest first, so 3F 80 00 00 is 1
// and C0 60 00 00 is -3.5.
const char* const BillHex =
    "93 93 CA 3F 80 00 00 CA 00 00 00 00 CA C0 60 00 00 94 CA 00 00 00 00 CA 00 00 00 00 CA 00 "
    "00 00 00 CA 3F 80 00 00 0A";

MoneySaveData Bill() {
    return MoneySaveData{{1, 0, -3.5f}, {0, 0, 0, 1}, 10};
}

// One record value and its exact bytes; the check writes the value and reads the bytes back.
struct WorkedBytes {
    std::string name;
    std::string hex;
    // Both functions hide the record type, so records of different types can share one parameter
    // list.
    std::function<std::string(const SaveRecords&)> write;
    std::function<bool(const SaveRecords&)> readsBack;
};

// The lambdas capture the value and the hex text by copy because they run long after this call has
// returned.
template <class T> WorkedBytes Case(std::string name, T value, std::string hex) {
    return {std::move(name), hex, [value](const SaveRecords& f) { return f.Hex(value); },
            [value, hex](const SaveRecords& f) { return f.Read<T>(hex) == value; }};
}

// GoogleTest appends this to the test name, so the names in the table must be unique and use only
// letters, digits and underscores.
std::string CaseName(const testing::TestParamInfo<WorkedBytes>& info) {
    return info.param.name;
}

class RecordLayout : public SaveRecords, public testing::WithParamInterface<WorkedBytes> {};

TEST_P(RecordLayout, WritesTheExactBytesAndReadsThemBack) {
    // Passing the table's hex through bytes and back puts it in the same text form that the
    // fixture's Hex gives.
    EXPECT_EQ(GetParam().write(*this), TestHex::Text(TestHex::Bytes(GetParam().hex)));
    EXPECT_TRUE(GetParam().readsBack(*this));
}

// Integers take their shortest form: 2 is 02, -1 is FF, 250 is CC FA and 999 is CD 03 E7. An
// absent bill list (C0) and an empty one (90) are different values and must stay so after reading.
// The default bill has an all-zero rotation, not the identity.
INSTANTIATE_TEST_SUITE_P(
    WorkedExamples, RecordLayout,
    testing::Values(
        Case("room_level_2_no_style", RoomData{2, -1}, "92 02 FF"),
        Case("payment_999_paid_250", PaymentHandlerData{999, 250}, "92 CD 03 E7 CC FA"),
        Case("workstation_level_1_three_quarters_clean", WorkstationData{1, 0.75f}, "92 01 CA 3F 40 00 00"),
        Case("cafe_unnamed_level_3", CafeData{std::nullopt, 3, 1200}, "93 C0 03 CD 04 B0"),
        Case("zone_default", ZoneData{}, "91 A6 48 69 64 64 65 6E"), Case("bill", Bill(), BillHex),
        Case("bill_list_of_one", MoneySaveDataList{std::vector{Bill()}}, std::string("91 91 ") + BillHex),
        Case("bill_list_absent", MoneySaveDataList{}, "91 C0"),
        Case("bill_list_empty", MoneySaveDataList{std::vector<MoneySaveData>{}}, "91 90"),
        Case("cafe_named", CafeData{"Cafe01", 0, 0}, "93 A6 43 61 66 65 30 31 00 00"),
        Case("room_default", RoomData{}, "92 00 FF"),
        Case("payment_default", PaymentHandlerData{}, "92 CD 03 E7 00"),
        Case("workstation_default", WorkstationData{}, "92 00 CA 3F 80 00 00"),
        Case("bill_default", MoneySaveData{},
             "93 93 CA 00 00 00 00 CA 00 00 00 00 CA 00 00 00 00 94 CA 00 00 00 00 CA 00 00 00 00 CA 00 00 "
             "00 00 CA 00 00 00 00 00"),
        Case("save_data_empty", SaveData{}, "91 80")),
    CaseName);

// A bill takes 1 + 16 + 21 + 1 = 39 bytes: its array header, position, rotation and value. A list
// adds a byte for the record's array and one for the list's own, so one bill gives 41 and two give
// 80.
TEST_F(SaveRecords, TheWorkedBillTakes39BytesAndItsListsOfOneAndTwo41And80) {
    EXPECT_EQ(MessagePackSerializer::Serialize(Bill(), defaults).size(), 39u);
    EXPECT_EQ(MessagePackSerializer::Serialize(MoneySaveDataList{std::vector{Bill()}}, defaults).size(), 41u);
    EXPECT_EQ(
        MessagePackSerializer::Serialize(MoneySaveDataList{std::vector{Bill(), Bill()}}, defaults).size(),
        80u);
}

// Elements missing from the end keep the default of their field: 91 05 sets the level to 5 and
// leaves the style at -1. Extra elements are read past, so 93 05 00 07 ignores the 07. This lets
// records gain fields without making older data unreadable.
TEST_F(SaveRecords, ShorterArraysKeepDefaultsAndLongerOnesAreSkipped) {
    EXPECT_EQ(Read<RoomData>("91 05"), (RoomData{5, -1}));
    EXPECT_EQ(Read<RoomData>("93 05 00 07"), (RoomData{5, 0}));
    EXPECT_EQ(Read<RoomData>("90"), RoomData{});
    EXPECT_EQ(Read<PaymentHandlerData>("91 64"), (PaymentHandlerData{100, 0}));
    EXPECT_EQ(Read<WorkstationData>("91 02"), (WorkstationData{2, 1.0f}));
    EXPECT_EQ(Read<CafeData>("91 A1 78"), (CafeData{"x", 0, 0}));
    EXPECT_EQ(Read<ZoneData>("92 A8 55 6E 6C 6F 63 6B 65 64 93 01 02 03"), ZoneData{"Unlocked"});
    // Newer elements of any kind, nested ones included, are skipped whole.
    EXPECT_EQ(Read<MoneySaveData>(std::string("94 92 01 02 95 00 00 00 01 09 05 81 A1 6B C0")),
              (MoneySaveData{{1, 2, 0}, {0, 0, 0, 1}, 5}));
    // Inside a list, a skipped element must not shift the next record: [[[], [], 1, "new"], [[], [], 2]].
    const auto list = Read<MoneySaveDataList>("91 92 94 90 90 01 A3 6E 65 77 93 90 90 02");
    ASSERT_TRUE(list.MoneyDataList.has_value());
    ASSERT_EQ(list.MoneyDataList->size(), 2u);
    EXPECT_EQ((*list.MoneyDataList)[0].Value, 1);
    EXPECT_EQ((*list.MoneyDataList)[1].Value, 2);
    // An empty array for the rotation leaves its four components at zero.
    EXPECT_EQ((*list.MoneyDataList)[1].WorldRotation, Engine::Quaternion(0, 0, 0, 0));
}

// The reader goes by the number and not by its width: D3 with eight bytes is still 5 and D0 FF is
// -1. A float field also takes the integer 01 and the double CB 3F E8 00 00 00 00 00 00, which is
// 0.75.
TEST_F(SaveRecords, AnyIntegerFormAndAnyNumberForFloats) {
    EXPECT_EQ(Read<RoomData>("92 D3 00 00 00 00 00 00 00 05 D0 FF"), (RoomData{5, -1}));
    EXPECT_EQ(Read<WorkstationData>("92 CC 03 01"), (WorkstationData{3, 1.0f}));
    EXPECT_EQ(Read<WorkstationData>("92 01 CB 3F E8 00 00 00 00 00 00"), (WorkstationData{1, 0.75f}));
}

struct WrongKind {
    const char* what;
    const char* hex;
    std::function<void(const SaveRecords&, std::string_view)> read;
};

// The value read is dropped because only the exception matters to the caller.
template <class T> auto Reads() {
    return [](const SaveRecords& f, std::string_view hex) { f.Read<T>(hex); };
}

TEST_F(SaveRecords, AValueOfTheWrongKindFailsTheWholeRead) {
    // Text is not parsed as a number, so A1 35, the text "5", fails for an int. CE 80 00 00 00 is
    // 2147483648, one more than a 32-bit int can hold. The truncated record 92 02 announces two
    // elements and holds one, which fails, whereas an array that announces fewer elements is
    // accepted.
    const WrongKind cases[] = {
        {"text for an int", "92 A1 35 00", Reads<RoomData>()},
        {"bool for an int", "92 C3 00", Reads<PaymentHandlerData>()},
        {"int beyond 32 bits", "92 CE 80 00 00 00 00", Reads<RoomData>()},
        {"text for a float", "92 01 A1 35", Reads<WorkstationData>()},
        {"int for a text", "93 05 03 00", Reads<CafeData>()},
        {"array for a text", "91 91 A1 78", Reads<ZoneData>()},
        {"int for the bill list", "91 05", Reads<MoneySaveDataList>()},
        {"int for stored bytes", "91 81 A1 6B 05", Reads<SaveData>()},
        {"nil for a stored key", "91 81 C0 C4 00", Reads<SaveData>()},
        {"text for the record", "A1 78", Reads<RoomData>()},
        {"a map for the record", "81 00 01", Reads<WorkstationData>()},
        {"truncated record", "92 02", Reads<RoomData>()},
        {"nothing at all", "", Reads<SaveData>()},
    };
    for (const WrongKind& c : cases)
        EXPECT_THROW(c.read(*this, c.hex), MessagePackError) << c.what;
}

// Nil is accepted for a cafe's name and for the bill list itself, but the position and rotation
// have no absent state.
TEST_F(SaveRecords, NilInPlaceOfAVectorOrQuaternionFails) {
    EXPECT_THROW(Read<MoneySaveData>("93 C0 94 00 00 00 00 0A"), MessagePackError);
    EXPECT_THROW(Read<MoneySaveData>("93 93 00 00 00 C0 0A"), MessagePackError);
    // A nil element of the bill list is not a bill either.
    EXPECT_THROW(Read<MoneySaveDataList>("91 91 C0"), MessagePackError);
}

} // namespace
