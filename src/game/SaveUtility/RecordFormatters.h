#pragma once
// Formatters of the save records. A record is written as an array of all its fields in key order. Reading
// takes an array of any length: fields past its end keep their defaults, elements past the record's last
// key are skipped. A record read as a plain value must be present: nil fails the read with
// Engine::MessagePackError; read std::optional<Record> to turn nil into an absent record.
// ConcurrentByteMapFormatter is the map encoder of SaveData's storage (text key -> binary value); a SaveData
// whose storage is nil reads as one with an empty storage.
#include "SaveUtility/CafeData.h"
#include "SaveUtility/ConcurrentByteMap.h"
#include "SaveUtility/MoneySaveData.h"
#include "SaveUtility/MoneySaveDataList.h"
#include "SaveUtility/PaymentHandlerData.h"
#include "SaveUtility/RoomData.h"
#include "SaveUtility/SaveData.h"
#include "SaveUtility/WorkstationData.h"
#include "SaveUtility/ZoneData.h"
#include "engine/serialization/IMessagePackFormatter.h"

namespace Ostrel::SaveUtility {

using Engine::MessagePackReader;
using Engine::MessagePackSerializerOptions;
using Engine::MessagePackWriter;

// Map header, then each entry's key as a string and bytes as binary. On reading, the first value of a
// repeated key wins, and a nil value reads as empty bytes.
class ConcurrentByteMapFormatter : public Engine::IMessagePackFormatter<ConcurrentByteMap> {
public:
    void Serialize(MessagePackWriter& writer, const ConcurrentByteMap& value,
                   const MessagePackSerializerOptions& options) const override;
    ConcurrentByteMap Deserialize(MessagePackReader& reader,
                                  const MessagePackSerializerOptions& options) const override;
};

class CafeDataFormatter : public Engine::IMessagePackFormatter<CafeSystem::CafeData> {
public:
    void Serialize(MessagePackWriter& writer, const CafeSystem::CafeData& value,
                   const MessagePackSerializerOptions& options) const override;
    CafeSystem::CafeData Deserialize(MessagePackReader& reader,
                                     const MessagePackSerializerOptions& options) const override;
};

class MoneySaveDataFormatter : public Engine::IMessagePackFormatter<MoneySaveData> {
public:
    void Serialize(MessagePackWriter& writer, const MoneySaveData& value,
                   const MessagePackSerializerOptions& options) const override;
    MoneySaveData Deserialize(MessagePackReader& reader,
                              const MessagePackSerializerOptions& options) const override;
};

class MoneySaveDataListFormatter : public Engine::IMessagePackFormatter<MoneySaveDataList> {
public:
    void Serialize(MessagePackWriter& writer, const MoneySaveDataList& value,
                   const MessagePackSerializerOptions& options) const override;
    MoneySaveDataList Deserialize(MessagePackReader& reader,
                                  const MessagePackSerializerOptions& options) const override;
};

class PaymentHandlerDataFormatter : public Engine::IMessagePackFormatter<PaymentHandlerData> {
public:
    void Serialize(MessagePackWriter& writer, const PaymentHandlerData& value,
                   const MessagePackSerializerOptions& options) const override;
    PaymentHandlerData Deserialize(MessagePackReader& reader,
                                   const MessagePackSerializerOptions& options) const override;
};

class RoomDataFormatter : public Engine::IMessagePackFormatter<RoomSystem::RoomData> {
public:
    void Serialize(MessagePackWriter& writer, const RoomSystem::RoomData& value,
                   const MessagePackSerializerOptions& options) const override;
    RoomSystem::RoomData Deserialize(MessagePackReader& reader,
                                     const MessagePackSerializerOptions& options) const override;
};

class SaveDataFormatter : public Engine::IMessagePackFormatter<SaveData> {
public:
    void Serialize(MessagePackWriter& writer, const SaveData& value,
                   const MessagePackSerializerOptions& options) const override;
    SaveData Deserialize(MessagePackReader& reader,
                         const MessagePackSerializerOptions& options) const override;
};

class WorkstationDataFormatter : public Engine::IMessagePackFormatter<Workstation::WorkstationData> {
public:
    void Serialize(MessagePackWriter& writer, const Workstation::WorkstationData& value,
                   const MessagePackSerializerOptions& options) const override;
    Workstation::WorkstationData Deserialize(MessagePackReader& reader,
                                             const MessagePackSerializerOptions& options) const override;
};

class ZoneDataFormatter : public Engine::IMessagePackFormatter<ZoneData> {
public:
    void Serialize(MessagePackWriter& writer, const ZoneData& value,
                   const MessagePackSerializerOptions& options) const override;
    ZoneData Deserialize(MessagePackReader& reader,
                         const MessagePackSerializerOptions& options) const override;
};

} // namespace Ostrel::SaveUtility
