#pragma once
// CustomerCustomizationData: one look of customers (male or female): the model, its animator, a palette of
// materials and eight slots of mesh parts. A customer shows exactly one part of every slot that has parts.
#include "engine/content/FieldCodec.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/visuals/Animator.h"
#include "engine/visuals/Material.h"
#include "engine/visuals/SkinnedMeshRenderer.h"

#include <vector>

namespace Ostrel {

struct CustomerCustomizationData {
    using Parts = std::vector<Engine::Ref<Engine::SkinnedMeshRenderer>>;

    Engine::Ref<Engine::Animator> modelAnimator;
    Engine::Ref<Engine::GameObject> modelRoot;
    // The palette; not empty whenever a slot has parts.
    std::vector<Engine::Ref<Engine::Material>> materials;
    Parts hats;
    Parts hairs;
    Parts eyes;
    Parts facialElements;
    Parts shirts;
    Parts pants;
    Parts shoes;
    Parts accessories;
};

} // namespace Ostrel

// In content: { "modelAnimator": "id#Animator", "modelRoot": "id", "materials": [...], "hats": [...], ... };
// a key left out stays empty.
template <> struct Engine::FieldCodec<Ostrel::CustomerCustomizationData> {
    static const char* Kind() { return "customer look"; }
    static void Read(const ContentValue& j, Ostrel::CustomerCustomizationData& out, const LoadContext& ctx);
    static void Copy(const Ostrel::CustomerCustomizationData& s, Ostrel::CustomerCustomizationData& d,
                     const CloneContext& c);
};
