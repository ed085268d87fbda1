#include "SaveUtility/SaveableComponent.h"

#include "SaveUtility/CafeData.h"
#include "SaveUtility/PaymentHandlerData.h"
#include "SaveUtility/RoomData.h"
#include "SaveUtility/WorkstationData.h"
#include "engine/content/TypeRegistry.h"

namespace Ostrel::SaveUtility {
namespace {

// The bases of the game's saveable components, so that their content entries may name the base's field.
// A subclass registers with `.Inherits<SaveableComponent<Record>>()`.
template <class T> auto RegisterBase(const char* typeName) {
    return Engine::TypeRegistry::Abstract<SaveableComponent<T>>(typeName).Field(
        "saveKey", &SaveableComponent<T>::saveKey);
}

const auto g_cafe = RegisterBase<CafeSystem::CafeData>("SaveableComponent<CafeData>");
const auto g_paymentHandler = RegisterBase<PaymentHandlerData>("SaveableComponent<PaymentHandlerData>");
const auto g_room = RegisterBase<RoomSystem::RoomData>("SaveableComponent<RoomData>");
const auto g_workstation = RegisterBase<Workstation::WorkstationData>("SaveableComponent<WorkstationData>");

} // namespace
} // namespace Ostrel::SaveUtility
