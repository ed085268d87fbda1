#pragma once
// The resolver of the game's save types: a fixed table of ten types, each with its formatter.
//   0 ConcurrentByteMap (SaveData's storage)   5 PaymentHandlerData
//   1 std::vector<MoneySaveData>                6 RoomData
//   2 CafeData                                  7 SaveData
//   3 MoneySaveData                             8 WorkstationData
//   4 MoneySaveDataList                         9 ZoneData
// Index 0 gets the storage's map formatter, 1 the engine's list formatter, 2 to 9 the record formatters.
// Any other type has no formatter here (the resolvers after this one answer for it).
#include "engine/serialization/FormatterRegistry.h"
#include "engine/serialization/IFormatterResolver.h"

#include <memory>
#include <typeindex>

namespace Ostrel::SaveUtility {

class GeneratedResolverGetFormatterHelper {
public:
    // The type's index in the table, or -1.
    static int IndexOf(std::type_index type);
    // A new formatter for the type (the erased IMessagePackFormatter<T>), or null for a type not in the
    // table.
    static std::shared_ptr<const void> GetFormatter(std::type_index type);
};

class GeneratedResolver : public Engine::IFormatterResolver {
public:
    static const std::shared_ptr<const GeneratedResolver>& Instance();
    // Asks the table once per type and remembers the answer, a miss included.
    const void* Find(const Engine::FormatterRequest& request) const override;

private:
    Engine::FormatterCache cache_;
};

} // namespace Ostrel::SaveUtility
