/*
 * Checks the setup that lets the serializer handle the saved records. A helper maps a type to a
 * fixed index and a formatter, a resolver answers lookups through templates, and the initializer
 * installs process-wide default options that know both records and primitives. Those defaults are
 * shared by the tests running in the same process, so a test that changes them has to put them
 * back.
 */
#include "saveutility/SaveRecordsFixture.h"

#include "SaveUtility/CafeData.h"
#include "SaveUtility/GeneratedResolver.h"
#include "SaveUtility/MoneySaveDataList.h"
#include "SaveUtility/PaymentHandlerData.h"
#include "SaveUtility/RoomData.h"
#include "SaveUtility/SaveData.h"
#include "SaveUtility/WorkstationData.h"
#include "SaveUtility/ZoneData.h"
#include "engine/serialization/MessagePackError.h"

#include <typeindex>

using Engine::MessagePackError;
using Engine::MessagePackSerializer;
using Ostrel::SaveUtility::GeneratedResolver;
using Ostrel::SaveUtility::GeneratedResolverGetFormatterHelper;
using Ostrel::SaveUtility::MessagePackInitializer;

namespace {

TEST(GeneratedResolverGetFormatterHelper, MapsTheTenSaveTypesToTheirFixedIndex) {
    const std::pair<std::type_index, int> table[] = {
        {typeid(Ostrel::SaveUtility::ConcurrentByteMap), 0},
        {typeid(std::vector<Ostrel::MoneySaveData>), 1},
        {typeid(Ostrel::CafeSystem::CafeData), 2},
        {typeid(Ostrel::MoneySaveData), 3},
        {typeid(Ostrel::MoneySaveDataList), 4},
        {typeid(Ostrel::PaymentHandlerData), 5},
        {typeid(Ostrel::RoomSystem::RoomData), 6},
        {typeid(Ostrel::SaveUtility::SaveData), 7},
        {typeid(Ostrel::Workstation::WorkstationData), 8},
        {typeid(Ostrel::ZoneData), 9},
    };
    // An index alone is not enough: the type must also have a formatter behind that index.
    for (const auto& [type, index] : table) {
        EXPECT_EQ(GeneratedResolverGetFormatterHelper::IndexOf(type), index) << Engine::TypeName(type);
        EXPECT_NE(GeneratedResolverGetFormatterHelper::GetFormatter(type), nullptr) << Engine::TypeName(type);
    }
    // Lookup goes by the exact type. A vector of another element type, or an optional around a
    // known record, gets -1 and a null formatter.
    for (std::type_index other : {std::type_index(typeid(int)), std::type_index(typeid(std::vector<int>)),
                                  std::type_index(typeid(std::optional<Ostrel::RoomSystem::RoomData>))}) {
        EXPECT_EQ(GeneratedResolverGetFormatterHelper::IndexOf(other), -1) << Engine::TypeName(other);
        EXPECT_EQ(GeneratedResolverGetFormatterHelper::GetFormatter(other), nullptr)
            << Engine::TypeName(other);
    }
}

TEST(GeneratedResolver, AnswersOnlyForTheSaveTypesAndKeepsItsAnswer) {
    const auto& resolver = *GeneratedResolver::Instance();
    const auto* room = resolver.GetFormatter<Ostrel::RoomSystem::RoomData>();
    ASSERT_NE(room, nullptr);
    // The same address on the second lookup shows that the formatter is kept and not built again.
    EXPECT_EQ(resolver.GetFormatter<Ostrel::RoomSystem::RoomData>(), room);
    // Unknown types give null and do not throw, even for primitives, so those have to be served
    // from elsewhere in the installed defaults.
    EXPECT_EQ(resolver.GetFormatter<int>(), nullptr);
    EXPECT_EQ(resolver.GetFormatter<std::string>(), nullptr);
}

TEST(MessagePackInitializer, WithoutItTheStandardOptionsDoNotKnowTheRecords) {
    // Uses the standard options explicitly, so the result does not depend on whether another test
    // has already installed the defaults.
    const auto standard = Engine::MessagePackSerializerOptions::Standard();
    EXPECT_THROW(MessagePackSerializer::Serialize(Ostrel::RoomSystem::RoomData{}, standard),
                 MessagePackError);
    // These bytes are a valid room under the installed defaults, so the failure comes from the
    // record type being unknown and not from bad input.
    EXPECT_THROW(MessagePackSerializer::Deserialize<Ostrel::RoomSystem::RoomData>(TestHex::Bytes("92 02 FF"),
                                                                                  standard),
                 MessagePackError);
}

TEST(MessagePackInitializer, SetsDefaultsThatKnowRecordsAndPrimitivesWithoutCompression) {
    MessagePackInitializer::Initialize();
    EXPECT_TRUE(MessagePackInitializer::IsRegistered());
    const auto options = MessagePackSerializer::DefaultOptions();
    EXPECT_EQ(options.Compression(), Engine::MessagePackCompression::None);
    // Calls without an options argument use the installed defaults, which is what these three
    // checks rely on.
    EXPECT_EQ(TestHex::Text(MessagePackSerializer::Serialize(Ostrel::RoomSystem::RoomData{2, -1})),
              "92 02 FF");
    EXPECT_EQ(TestHex::Text(MessagePackSerializer::Serialize(250)), "CC FA");
    EXPECT_EQ(TestHex::Text(MessagePackSerializer::Serialize(std::vector<uint8_t>{1})), "C4 01 01");
    // Long values stay plain: the defaults do not compress.
    const auto longName =
        MessagePackSerializer::Serialize(Ostrel::CafeSystem::CafeData{std::string(100, 'n'), 0, 0});
    // The value takes 1 + 2 + 100 + 2 = 105 bytes, well above the 64 at which compression would
    // start. A first byte of 0x93, an array of three, shows that it was not turned into an
    // extension.
    EXPECT_EQ(longName[0], 0x93);
}

TEST(MessagePackInitializer, ASecondCallChangesNothing) {
    MessagePackInitializer::Initialize();
    // Keeps a copy of the proper defaults so that they can be restored at the end.
    const auto set = MessagePackSerializer::DefaultOptions();
    // Replace the defaults, then call again: a second registration would overwrite them.
    MessagePackSerializer::SetDefaultOptions(set.WithCompression(Engine::MessagePackCompression::Lz4Block));
    MessagePackInitializer::Initialize();
    EXPECT_EQ(MessagePackSerializer::DefaultOptions().Compression(),
              Engine::MessagePackCompression::Lz4Block);
    // Needed because a further Initialize call would not undo the change. Fixtures that copy the
    // defaults later would otherwise get compression where they expect plain bytes.
    MessagePackSerializer::SetDefaultOptions(set);
}

} // namespace
