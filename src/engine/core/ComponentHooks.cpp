#include "engine/core/ComponentHooks.h"

namespace Engine {
namespace {

// Checks of the detection itself, at compile time.
class PlainProbe final : public Component {};
class UpdateProbe : public Component {
public:
    void Update() override {}
    void OnTriggerStay(Collider&) override {}
};
class InheritedProbe final : public UpdateProbe {};
static_assert(OverriddenHooksOf<PlainProbe>() == 0);
static_assert(OverriddenHooksOf<UpdateProbe>() == (kHookUpdate | kHookTriggerStay));
static_assert(OverriddenHooksOf<InheritedProbe>() == (kHookUpdate | kHookTriggerStay));

} // namespace

} // namespace Engine
