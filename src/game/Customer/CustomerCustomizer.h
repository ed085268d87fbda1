#pragma once
// CustomerCustomizer: gives a customer a random look at every spawn: male or female model, one random part of
// every slot that has parts, each part in a random colour of the palette.
#include "Customer/CustomerCustomizationData.h"

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/visuals/Animator.h"

namespace Ostrel {

class CustomerCustomizer : public Engine::Component {
public:
    // Editor-set.
    CustomerCustomizationData maleData;
    CustomerCustomizationData femaleData;

    // The animator of the model chosen last.
    Engine::Animator* modelAnimator() const { return modelAnimator_.Get(); }

    void CustomizeCustomer();

    CustomerCustomizer() { SetReceivesUpdates(false); }

private:
    static void HideAll(const CustomerCustomizationData& data);
    static void ApplyRandomCustomization(const CustomerCustomizationData& data);
    static void ActivateRandomMesh(const CustomerCustomizationData::Parts& parts,
                                   const CustomerCustomizationData& data);

    Engine::Ref<Engine::Animator> modelAnimator_;
};

} // namespace Ostrel
