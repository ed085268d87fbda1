/*
 * Checks how nil, an empty array and a default record pass through the MessagePack serializer,
 * running the same tests for each type listed in RecordTypes.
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

#include <optional>

using Engine::MessagePackError;
using Engine::MessagePackSerializer;

namespace {

// Every record type: a file holding nil is an absent record; an empty array is a record with its defaults.
template <class T> class AbsentRecord : public SaveRecords {};

using RecordTypes =
    testing::Types<Ostrel::PaymentHandlerData, Ostrel::Workstation::WorkstationData,
                   Ostrel::RoomSystem::RoomData, Ostrel::CafeSystem::CafeData, Ostrel::MoneySaveData,
                   Ostrel::MoneySaveDataList, Ostrel::SaveUtility::SaveData, Ostrel::ZoneData>;
TYPED_TEST_SUITE(AbsentRecord, RecordTypes);

// C0 is MessagePack's nil and 90 an array of length zero. The optional keeps the two apart: the
// first gives no record, the second one equal to a default-constructed record.
TYPED_TEST(AbsentRecord, NilReadsAsAbsentAndAbsentWritesNil) {
    EXPECT_EQ(this->template Read<std::optional<TypeParam>>("C0"), std::nullopt);
    EXPECT_EQ(this->Hex(std::optional<TypeParam>()), "C0");
    EXPECT_EQ(this->template Read<std::optional<TypeParam>>("90"), TypeParam{});
}

// Without the optional there is no value that could mean absent, so the read must throw instead of
// returning defaults.
TYPED_TEST(AbsentRecord, NilCannotBeReadAsAPresentRecord) {
    EXPECT_THROW(this->template Read<TypeParam>("C0"), MessagePackError);
}

TYPED_TEST(AbsentRecord, ADefaultRecordRoundTripsUnderBothOptions) {
    for (const auto& options : {this->defaults, this->compressed}) {
        // Bytes are read back with the options that wrote them.
        const auto bytes = MessagePackSerializer::Serialize(TypeParam{}, options);
        EXPECT_EQ(MessagePackSerializer::Deserialize<TypeParam>(bytes, options), TypeParam{});
    }
}

} // namespace
