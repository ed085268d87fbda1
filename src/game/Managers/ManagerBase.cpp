/*
 * Registers both manager bases as abstract types by name, during static initialization before main
 * runs.
 */
#include "Managers/ManagerBase.h"

#include "engine/content/TypeRegistry.h"

namespace {
const auto g_managerBase = Engine::TypeRegistry::Abstract<Ostrel::ManagerBase>("ManagerBase");
const auto g_soManagerBase = Engine::TypeRegistry::Abstract<Ostrel::SOManagerBase>("SOManagerBase");
} // namespace
