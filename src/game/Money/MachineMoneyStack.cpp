#include "Money/MachineMoneyStack.h"

#include "engine/content/TypeRegistry.h"

namespace Ostrel {
namespace {
// `machineBases` joins the fields once MachineBase exists.
const auto g_registration =
    Engine::TypeRegistry::Component<MachineMoneyStack>("MachineMoneyStack").Inherits<MoneyStackBase>();
} // namespace
} // namespace Ostrel
