/*
 * Writes and reads the save records as MessagePack. Each record is an array whose positions are
 * the key numbers of its fields, so the order of the writes is the file format. Readers start from
 * a default record and loop over the count found in the data: a short array leaves the remaining
 * fields at their defaults, and extra elements are skipped. Nested values go through the
 * formatters found in the options, which lets SaveData reach the map formatter and the bill list
 * reach the bill formatter.
 */
#include "SaveUtility/RecordFormatters.h"

#include "engine/serialization/IFormatterResolver.h"
#include "engine/serialization/MessagePackError.h"

#include <string>
#include <vector>

namespace Ostrel::SaveUtility {
namespace {

using Engine::GetFormatterWithVerify;

// The element count of a record's array; a nil here is an absent record, which a plain record cannot hold.
uint32_t ReadRecordHeader(MessagePackReader& reader, const char* recordName) {
    // Peeking consumes nothing, so the array header is still there to be read below. The record's
    // name goes into the error to show which value was absent.
    if (reader.PeekType() == Engine::MessagePackType::Nil)
        throw Engine::MessagePackError(std::string("MessagePack read failed: absent ") + recordName +
                                       " where a record is needed");
    return reader.ReadArrayHeader();
}

// Writes nil for an absent text, which keeps it distinct from an empty one when it is read back.
void WriteText(MessagePackWriter& writer, const std::optional<std::string>& text) {
    if (text)
        writer.WriteString(*text);
    else
        writer.WriteNil();
}

} // namespace

void ConcurrentByteMapFormatter::Serialize(MessagePackWriter& writer, const ConcurrentByteMap& value,
                                           const MessagePackSerializerOptions& options) const {
    // One snapshot, so that the header's count and the entries agree while other threads change the map; its
    // bytes are shared, not copied.
    const ConcurrentByteMap::SharedEntries shared = value.Share();
    // These pointers lead into `shared`, which must therefore live until the last entry is
    // written.
    std::vector<std::pair<const std::string*, const ConcurrentByteMap::Bytes*>> entries;
    entries.reserve(shared.size());
    // Get() may run a pending encoder here. An entry without bytes is left out.
    for (const auto& [key, stored] : shared)
        if (const ConcurrentByteMap::Bytes* bytes = stored->Get()) entries.emplace_back(&key, bytes);
    const auto& keys = GetFormatterWithVerify<std::string>(options);
    const auto& values = GetFormatterWithVerify<ConcurrentByteMap::Bytes>(options);
    // Counts the filtered entries, not the shared ones: of three entries with one lacking bytes,
    // the header says 2 and two pairs follow. A header of 3 would make a reader take whatever
    // comes next as the third pair.
    writer.WriteMapHeader(Engine::Collections::CheckedCount(entries.size()));
    for (const auto& [key, bytes] : entries) {
        keys.Serialize(writer, *key, options);
        values.Serialize(writer, *bytes, options);
    }
}

ConcurrentByteMap ConcurrentByteMapFormatter::Deserialize(MessagePackReader& reader,
                                                          const MessagePackSerializerOptions& options) const {
    ConcurrentByteMap map;
    // The value type is optional so that a nil in place of a byte array can be read as well.
    Engine::Collections::ReadMap<std::string, std::optional<ConcurrentByteMap::Bytes>>(
        reader, options, [&](std::string&& key, std::optional<ConcurrentByteMap::Bytes>&& bytes) {
            // A nil value becomes an empty byte array under its key. TryAdd keeps the first entry
            // when the data repeats a key.
            map.TryAdd(key, bytes ? std::move(*bytes) : ConcurrentByteMap::Bytes{});
        });
    return map;
}

void CafeDataFormatter::Serialize(MessagePackWriter& writer, const CafeSystem::CafeData& value,
                                  const MessagePackSerializerOptions&) const {
    // The count must equal the number of writes that follow. A new field goes at the end with the
    // count raised, because existing data is read by position.
    writer.WriteArrayHeader(3);
    WriteText(writer, value.CafeName);
    writer.WriteInt32(value.CafeLevel);
    writer.WriteInt32(value.CafeExperience);
}

CafeSystem::CafeData CafeDataFormatter::Deserialize(MessagePackReader& reader,
                                                    const MessagePackSerializerOptions&) const {
    const uint32_t count = ReadRecordHeader(reader, "CafeData");
    CafeSystem::CafeData data;
    // With a count of 2, the name and level are read and the experience stays 0. With a count of
    // 4, the element at index 3 is skipped.
    for (uint32_t i = 0; i < count; ++i) {
        switch (i) {
        case 0:
            data.CafeName = reader.ReadStringOrNil();
            break;
        case 1:
            data.CafeLevel = reader.ReadInt32();
            break;
        case 2:
            data.CafeExperience = reader.ReadInt32();
            break;
        default:
            // An unknown element still has to be consumed, or the reader would stand in the wrong
            // place for whatever follows this record.
            reader.Skip();
            break;
        }
    }
    return data;
}

void MoneySaveDataFormatter::Serialize(MessagePackWriter& writer, const MoneySaveData& value,
                                       const MessagePackSerializerOptions& options) const {
    writer.WriteArrayHeader(3);
    // Position and rotation use the engine's own formatters, so their layout is decided there;
    // this record fixes only their place in the array.
    GetFormatterWithVerify<Engine::Vector3>(options).Serialize(writer, value.WorldPosition, options);
    GetFormatterWithVerify<Engine::Quaternion>(options).Serialize(writer, value.WorldRotation, options);
    writer.WriteInt32(value.Value);
}

MoneySaveData MoneySaveDataFormatter::Deserialize(MessagePackReader& reader,
                                                  const MessagePackSerializerOptions& options) const {
    const uint32_t count = ReadRecordHeader(reader, "MoneySaveData");
    MoneySaveData data;
    // A count of 1 fills the position alone and leaves the rotation all zeros and the value 0.
    for (uint32_t i = 0; i < count; ++i) {
        switch (i) {
        case 0:
            data.WorldPosition =
                GetFormatterWithVerify<Engine::Vector3>(options).Deserialize(reader, options);
            break;
        case 1:
            data.WorldRotation =
                GetFormatterWithVerify<Engine::Quaternion>(options).Deserialize(reader, options);
            break;
        case 2:
            data.Value = reader.ReadInt32();
            break;
        default:
            reader.Skip();
            break;
        }
    }
    return data;
}

void MoneySaveDataListFormatter::Serialize(MessagePackWriter& writer, const MoneySaveDataList& value,
                                           const MessagePackSerializerOptions& options) const {
    writer.WriteArrayHeader(1);
    // An absent list is written as nil and an empty one as a list with no elements, so the two
    // stay different after a load.
    if (value.MoneyDataList)
        GetFormatterWithVerify<std::vector<MoneySaveData>>(options).Serialize(writer, *value.MoneyDataList,
                                                                              options);
    else
        writer.WriteNil();
}

MoneySaveDataList MoneySaveDataListFormatter::Deserialize(MessagePackReader& reader,
                                                          const MessagePackSerializerOptions& options) const {
    const uint32_t count = ReadRecordHeader(reader, "MoneySaveDataList");
    MoneySaveDataList data;
    for (uint32_t i = 0; i < count; ++i) {
        // Only index 0 has a meaning here. TryReadNil consumes the nil when there is one;
        // otherwise the list formatter reads from the same place.
        if (i != 0) {
            reader.Skip();
        } else if (reader.TryReadNil()) {
            data.MoneyDataList.reset();
        } else {
            data.MoneyDataList =
                GetFormatterWithVerify<std::vector<MoneySaveData>>(options).Deserialize(reader, options);
        }
    }
    return data;
}

void PaymentHandlerDataFormatter::Serialize(MessagePackWriter& writer, const PaymentHandlerData& value,
                                            const MessagePackSerializerOptions&) const {
    writer.WriteArrayHeader(2);
    // The price comes first and the paid amount second. Both are plain integers, so swapping them
    // would still load, with the two meanings exchanged.
    writer.WriteInt32(value.RequiredCost);
    writer.WriteInt32(value.PaidCost);
}

PaymentHandlerData PaymentHandlerDataFormatter::Deserialize(MessagePackReader& reader,
                                                            const MessagePackSerializerOptions&) const {
    const uint32_t count = ReadRecordHeader(reader, "PaymentHandlerData");
    PaymentHandlerData data;
    // An empty array gives the defaults, a price of 999 with 0 paid; a count of 1 replaces the
    // price only.
    for (uint32_t i = 0; i < count; ++i) {
        switch (i) {
        case 0:
            data.RequiredCost = reader.ReadInt32();
            break;
        case 1:
            data.PaidCost = reader.ReadInt32();
            break;
        default:
            reader.Skip();
            break;
        }
    }
    return data;
}

void RoomDataFormatter::Serialize(MessagePackWriter& writer, const RoomSystem::RoomData& value,
                                  const MessagePackSerializerOptions&) const {
    // Level at index 0, style index at 1; the reader's cases below must keep the same numbers.
    writer.WriteArrayHeader(2);
    writer.WriteInt32(value.RoomLevel);
    writer.WriteInt32(value.RoomStyleIndex);
}

RoomSystem::RoomData RoomDataFormatter::Deserialize(MessagePackReader& reader,
                                                    const MessagePackSerializerOptions&) const {
    const uint32_t count = ReadRecordHeader(reader, "RoomData");
    RoomSystem::RoomData data;
    // The data's own count drives the loop, so each element is consumed even when this record has
    // fewer fields.
    for (uint32_t i = 0; i < count; ++i) {
        switch (i) {
        case 0:
            data.RoomLevel = reader.ReadInt32();
            break;
        case 1:
            data.RoomStyleIndex = reader.ReadInt32();
            break;
        default:
            reader.Skip();
            break;
        }
    }
    return data;
}

void SaveDataFormatter::Serialize(MessagePackWriter& writer, const SaveData& value,
                                  const MessagePackSerializerOptions& options) const {
    // The map is wrapped in an array of one, which leaves room to add fields after the storage.
    writer.WriteArrayHeader(1);
    GetFormatterWithVerify<ConcurrentByteMap>(options).Serialize(writer, value.Storage, options);
}

SaveData SaveDataFormatter::Deserialize(MessagePackReader& reader,
                                        const MessagePackSerializerOptions& options) const {
    const uint32_t count = ReadRecordHeader(reader, "SaveData");
    SaveData data;
    for (uint32_t i = 0; i < count; ++i) {
        // Later elements are skipped, so they cannot replace the storage read at index 0.
        if (i != 0)
            reader.Skip();
        else if (!reader
                      .TryReadNil()) // an absent map stays the new empty one: the store cannot hold "no map"
            data.Storage = GetFormatterWithVerify<ConcurrentByteMap>(options).Deserialize(reader, options);
    }
    return data;
}

void WorkstationDataFormatter::Serialize(MessagePackWriter& writer, const Workstation::WorkstationData& value,
                                         const MessagePackSerializerOptions&) const {
    writer.WriteArrayHeader(2);
    writer.WriteInt32(value.Level);
    // Written as a single-precision float, and case 1 of the reader expects the same type; the
    // level before it is an integer.
    writer.WriteSingle(value.Cleanliness);
}

Workstation::WorkstationData
WorkstationDataFormatter::Deserialize(MessagePackReader& reader, const MessagePackSerializerOptions&) const {
    const uint32_t count = ReadRecordHeader(reader, "WorkstationData");
    Workstation::WorkstationData data;
    // A record that holds only the level leaves the cleanliness at its default.
    for (uint32_t i = 0; i < count; ++i) {
        switch (i) {
        case 0:
            data.Level = reader.ReadInt32();
            break;
        case 1:
            data.Cleanliness = reader.ReadSingle();
            break;
        default:
            reader.Skip();
            break;
        }
    }
    return data;
}

void ZoneDataFormatter::Serialize(MessagePackWriter& writer, const ZoneData& value,
                                  const MessagePackSerializerOptions&) const {
    // Even a single field gets the array around it, so the zone record can grow like the others.
    writer.WriteArrayHeader(1);
    WriteText(writer, value.ZoneState);
}

ZoneData ZoneDataFormatter::Deserialize(MessagePackReader& reader,
                                        const MessagePackSerializerOptions&) const {
    const uint32_t count = ReadRecordHeader(reader, "ZoneData");
    ZoneData data;
    for (uint32_t i = 0; i < count; ++i) {
        // A nil state is read back as an absent one, the counterpart of WriteText.
        if (i == 0)
            data.ZoneState = reader.ReadStringOrNil();
        else
            reader.Skip();
    }
    return data;
}

} // namespace Ostrel::SaveUtility
