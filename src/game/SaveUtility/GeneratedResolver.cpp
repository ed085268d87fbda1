/*
 * Maps a save type to its formatter in two steps: a hash table gives the type's index, and a
 * switch on that index builds the formatter. The resolver puts a cache in front of this, so the
 * serialiser's repeated requests do not build new ones. A single shared resolver serves the whole
 * process.
 */
#include "SaveUtility/GeneratedResolver.h"

#include "SaveUtility/RecordFormatters.h"

#include <unordered_map>

namespace Ostrel::SaveUtility {
namespace {

// Erases the type so that different formatters fit one return type; T must be the type the
// formatter F handles.
template <class T, class F> std::shared_ptr<const void> Make() {
    return Engine::EraseFormatter<T>(std::make_shared<F>());
}

} // namespace

int GeneratedResolverGetFormatterHelper::IndexOf(std::type_index type) {
    // Built on the first call; the language makes that initialisation thread-safe.
    static const std::unordered_map<std::type_index, int> table = {
        {typeid(ConcurrentByteMap), 0},
        {typeid(std::vector<MoneySaveData>), 1},
        {typeid(CafeSystem::CafeData), 2},
        {typeid(MoneySaveData), 3},
        {typeid(MoneySaveDataList), 4},
        {typeid(PaymentHandlerData), 5},
        {typeid(RoomSystem::RoomData), 6},
        {typeid(SaveData), 7},
        {typeid(Workstation::WorkstationData), 8},
        {typeid(ZoneData), 9},
    };
    auto it = table.find(type);
    return it == table.end() ? -1 : it->second;
}

std::shared_ptr<const void> GeneratedResolverGetFormatterHelper::GetFormatter(std::type_index type) {
    // The case numbers must match the table above. SaveData, for example, gives 7 there and so
    // gets SaveDataFormatter here. An unlisted type gives -1 and falls to the default, a null
    // pointer.
    switch (IndexOf(type)) {
    case 0:
        return Make<ConcurrentByteMap, ConcurrentByteMapFormatter>();
    case 1:
        return Make<std::vector<MoneySaveData>, Engine::ListFormatter<MoneySaveData>>();
    case 2:
        return Make<CafeSystem::CafeData, CafeDataFormatter>();
    case 3:
        return Make<MoneySaveData, MoneySaveDataFormatter>();
    case 4:
        return Make<MoneySaveDataList, MoneySaveDataListFormatter>();
    case 5:
        return Make<PaymentHandlerData, PaymentHandlerDataFormatter>();
    case 6:
        return Make<RoomSystem::RoomData, RoomDataFormatter>();
    case 7:
        return Make<SaveData, SaveDataFormatter>();
    case 8:
        return Make<Workstation::WorkstationData, WorkstationDataFormatter>();
    case 9:
        return Make<ZoneData, ZoneDataFormatter>();
    default:
        return nullptr;
    }
}

const std::shared_ptr<const GeneratedResolver>& GeneratedResolver::Instance() {
    static const std::shared_ptr<const GeneratedResolver> instance = std::make_shared<GeneratedResolver>();
    return instance;
}

const void* GeneratedResolver::Find(const Engine::FormatterRequest& request) const {
    return cache_.GetOrAdd(request.type,
                           [&] { return GeneratedResolverGetFormatterHelper::GetFormatter(request.type); });
}

} // namespace Ostrel::SaveUtility
