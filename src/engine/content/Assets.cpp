/*
 * Loads assets by address, keeps them in one map that owns them, and hands out plain pointers. An
 * address under "prefabs/" keeps its parsed document for later building, while any other becomes a
 * typed record whose fields are filled at once. Filling a record may load further assets through
 * the same Load, so the addresses now being loaded are remembered to stop a cycle. An asset enters
 * the map only when complete.
 */
#include "engine/content/Assets.h"

#include "engine/async/Async.h"
#include "engine/content/Content.h"
#include "engine/content/ContentJson.h"
#include "engine/content/ContentLoader.h"
#include "engine/core/Runtime.h"

#include <algorithm>
#include <map>
#include <memory>
#include <set>

namespace Engine {
namespace {
struct Store {
    std::map<std::string, std::unique_ptr<Object>> assets;
    std::set<std::string> loading; // guards against records that name each other in a cycle
};
Store& S() {
    static Store s;
    return s;
}

std::unique_ptr<Object> LoadRecord(const std::string& address, const Json& j) {
    const std::string file = Content::FileOf(address);
    LoadContext ctx;
    ctx.file = file;
    // The order matters: indexing a constant JSON object needs a key that exists, so "contains" is
    // asked first.
    if (!j.is_object() || !j.contains("type") || !j["type"].is_string())
        ctx.Fail("a record needs a \"type\" text and \"fields\"");
    for (auto& [key, _] : j.items())
        if (key != "type" && key != "fields" && key != "name" && key != "comment")
            ctx.Fail("unknown key \"" + key + "\" in a record");
    std::string typeName = j["type"].get<std::string>();
    ctx.component = typeName;
    const TypeInfo* type = TypeRegistry::Find(typeName);
    if (!type || !type->create) ctx.Fail("unknown record type \"" + typeName + "\"");
    auto record = type->create();
    record->address = address;
    // Without a name of its own, the record is called by the last part of its address:
    // "records/pools/Small" gives "Small".
    record->name = j.value("name", std::filesystem::path(address).filename().string());
    ctx.object = record->name;
    ctx.findAsset = [](const std::string& a) -> Object* { return Assets::Load(a); };
    if (j.contains("fields")) ContentLoader::ApplyFields(*record, *type, ValueOf(j["fields"]), ctx);
    // Runs once the fields are in, so it sees the final values, defaults included.
    type->CheckValues(*record, ctx);
    return record;
}

std::unique_ptr<Object> LoadPrefab(const std::string& address, ContentDocument document) {
    if (!JsonOf(document).is_object())
        throw ContentError(Content::PathOf(address).string() + ": a prefab is one object description");
    auto prefab = std::make_unique<Prefab>();
    prefab->address = address;
    prefab->name = std::filesystem::path(address).filename().string();
    prefab->root = std::move(document);
    return prefab;
}

const SystemRegistration g_reset(FramePhase::EndOfFrame, 1000, {}, &Assets::Clear);
} // namespace

Object* Assets::Load(const std::string& address) {
    auto& s = S();
    if (auto it = s.assets.find(address); it != s.assets.end()) return it->second.get();
    // If record A names B and B names A, the second Load of A finds it here and throws, and each
    // outer Load removes its own address on the way out.
    if (s.loading.count(address))
        throw ContentError("asset \"" + address + "\" refers to itself through its fields");
    s.loading.insert(address);
    try {
        ContentDocument document = Content::ReadDocument(address);
        bool isPrefab = address.rfind("prefabs/", 0) == 0;
        auto asset =
            isPrefab ? LoadPrefab(address, std::move(document)) : LoadRecord(address, JsonOf(document));
        s.loading.erase(address);
        Object* raw = asset.get();
        s.assets[address] = std::move(asset);
        return raw;
    } catch (...) {
        s.loading.erase(address);
        throw;
    }
}

// The address is taken by value, so the coroutine holds its own copy across the wait. The load
// itself then runs in one go on the frame that resumes it.
Task<AssetLoadResult<Object>> Assets::LoadAsync(std::string address) {
    co_await Async::NextFrame();
    AssetLoadResult<Object> result;
    try {
        result.asset = Load(address);
        result.status = AsyncOperationStatus::Succeeded;
    } catch (const std::exception& e) {
        result.status = AsyncOperationStatus::Failed;
        result.error = e.what();
    }
    co_return result;
}

bool Assets::IsLoaded(const std::string& address) {
    return S().assets.count(address) > 0;
}

std::vector<Object*> Assets::LoadAll(const std::string& folder) {
    std::vector<std::string> addresses;
    std::error_code ec;
    auto dir = Content::Root() / folder;
    // With the error code, a folder that cannot be opened gives an empty walk and so an empty
    // list, not an exception.
    for (auto& entry : std::filesystem::recursive_directory_iterator(dir, ec)) {
        if (!entry.is_regular_file() || entry.path().extension() != ".json") continue;
        // Turns a file back into its address: <root>/records/pools/Small.json becomes
        // "records/pools/Small".
        auto rel = std::filesystem::relative(entry.path(), Content::Root()).replace_extension("");
        addresses.push_back(rel.generic_string());
    }
    // Directory order is unspecified; sorting makes loading order and result the same on each run.
    std::sort(addresses.begin(), addresses.end());
    std::vector<Object*> out;
    for (auto& a : addresses)
        out.push_back(Load(a));
    return out;
}

// Destroys the assets, so pointers handed out by Load must not be used afterwards.
void Assets::Clear() {
    S().assets.clear();
    S().loading.clear();
}

} // namespace Engine
