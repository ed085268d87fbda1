/*
 * Registers the tips stack as a component that inherits the base stack's registered fields.
 */
#include "Money/TipsMoneyStack.h"

#include "engine/content/TypeRegistry.h"

namespace Ostrel {
namespace {
const auto g_registration =
    Engine::TypeRegistry::Component<TipsMoneyStack>("TipsMoneyStack").Inherits<MoneyStackBase>();
}
} // namespace Ostrel
