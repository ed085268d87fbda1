/*
 * Installs the process-wide serialiser options exactly once, guarded by a mutex and a flag. A
 * start-up hook makes the call, and later calls find the flag set and return.
 */
#include "SaveUtility/MessagePackInitializer.h"

#include "SaveUtility/GeneratedResolver.h"
#include "engine/core/StartupHooks.h"
#include "engine/serialization/MessagePackSerializer.h"
#include "engine/serialization/Resolvers.h"

#include <mutex>

namespace Ostrel::SaveUtility {
namespace {

std::mutex initializeMutex;
bool serializerRegistered = false;

// Runs before the first scene loads.
const Engine::StartupHook initializeAtStartup([] { MessagePackInitializer::Initialize(); });

} // namespace

void MessagePackInitializer::Initialize() {
    std::lock_guard lock(initializeMutex);
    if (serializerRegistered) return;
    auto composite = std::make_shared<Engine::CompositeResolver>(
        std::vector<std::shared_ptr<const Engine::IFormatterResolver>>{
            GeneratedResolver::Instance(), Engine::BuiltinResolver::Instance(),
            Engine::EngineTypesResolver::Instance(), Engine::CollectionResolver::Instance()});
    Engine::MessagePackSerializer::SetDefaultOptions(
        Engine::MessagePackSerializerOptions::Standard().WithResolver(std::move(composite)));
    // Set last and under the lock: if building or installing the options throws, the flag stays
    // false and a later call tries again, and IsRegistered() cannot answer true too early.
    serializerRegistered = true;
}

bool MessagePackInitializer::IsRegistered() {
    std::lock_guard lock(initializeMutex);
    return serializerRegistered;
}

} // namespace Ostrel::SaveUtility
