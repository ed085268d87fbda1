/*
 * Dresses a customer by switching existing objects on and off; none are created. CustomizeCustomer
 * picks one of two looks, shows its model, hides all of that look's parts and then turns on one
 * random part per slot, keeping the look's animator for modelAnimator(). Hiding must come before
 * dressing, or parts from an earlier visit would show together with the new ones. The codec at the
 * end reads a look from content and copies it when its owner is cloned.
 */
#include "Customer/CustomerCustomizer.h"

#include "Utils/Extensions.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Random.h"

namespace Ostrel {

namespace {
// Hidden slot by slot in field order; dressed in this order, hair before hat.
constexpr CustomerCustomizationData::Parts CustomerCustomizationData::*kFieldOrder[] = {
    &CustomerCustomizationData::hats,   &CustomerCustomizationData::hairs,
    &CustomerCustomizationData::eyes,   &CustomerCustomizationData::facialElements,
    &CustomerCustomizationData::shirts, &CustomerCustomizationData::pants,
    &CustomerCustomizationData::shoes,  &CustomerCustomizationData::accessories};
// The slots are drawn independently, so this order decides which random draw goes to which slot
// and not which parts can be combined.
constexpr CustomerCustomizationData::Parts CustomerCustomizationData::*kDressOrder[] = {
    &CustomerCustomizationData::hairs,  &CustomerCustomizationData::hats,
    &CustomerCustomizationData::eyes,   &CustomerCustomizationData::facialElements,
    &CustomerCustomizationData::shirts, &CustomerCustomizationData::pants,
    &CustomerCustomizationData::shoes,  &CustomerCustomizationData::accessories};

void SetShown(Engine::GameObject* object, bool shown) {
    if (object) object->SetActive(shown);
}
} // namespace

void CustomerCustomizer::CustomizeCustomer() {
    // A roll of exactly 50 counts as male, 49.9 as female.
    const bool male = Engine::Random::Range(0.0f, 100.0f) >= 50.0f;
    const CustomerCustomizationData& chosen = male ? maleData : femaleData;
    // Both models go off before the chosen one comes on, since the last visit may have shown the
    // other. With this order the chosen root ends up visible even if both looks name the same
    // object.
    SetShown(maleData.modelRoot.Get(), false);
    SetShown(femaleData.modelRoot.Get(), false);
    SetShown(chosen.modelRoot.Get(), true);
    // Only the chosen look is cleared. Parts of the other look keep their state until that look is
    // chosen and passes through this same call.
    HideAll(chosen);
    ApplyRandomCustomization(chosen);
    modelAnimator_ = chosen.modelAnimator;
}

// Switches off the object that holds each renderer, not the renderer itself, to match how
// ActivateRandomMesh switches it on. Unset entries are passed over.
void CustomerCustomizer::HideAll(const CustomerCustomizationData& data) {
    for (auto slot : kFieldOrder)
        for (const auto& part : data.*slot)
            if (auto* renderer = part.Get()) SetShown(renderer->gameObject(), false);
}

void CustomerCustomizer::ApplyRandomCustomization(const CustomerCustomizationData& data) {
    for (auto slot : kDressOrder)
        ActivateRandomMesh(data.*slot, data);
}

// Draws the part and its material independently, so each part can appear in each palette material.
// A part listed twice in its slot is twice as likely to be drawn. The palette index relies on the
// integer Range leaving out its upper bound: with 4 materials it has to yield 0 to 3.
void CustomerCustomizer::ActivateRandomMesh(const CustomerCustomizationData::Parts& parts,
                                            const CustomerCustomizationData& data) {
    if (parts.empty()) return;
    Engine::SkinnedMeshRenderer* part = Extensions::GetRandom(parts).Get();
    // A palette left empty by the editor shows the part in its own material.
    Engine::Material* material = data.materials.empty()
                                     ? nullptr
                                     : data.materials[static_cast<size_t>(Engine::Random::Range(
                                                          0, static_cast<int>(data.materials.size())))]
                                           .Get();
    // An unset entry in the slot can be drawn too; the slot then stays bare for this visit.
    if (!part) return;
    SetShown(part->gameObject(), true);
    // If the drawn palette entry is unset, the part keeps the material it had before.
    if (material) part->SetSharedMaterial(material);
}

} // namespace Ostrel

// Hands each key to the codec of its field, so keys may come in any order. A misspelt key such as
// "hat" is reported as unknown and does not pass silently as an empty slot.
void Engine::FieldCodec<Ostrel::CustomerCustomizationData>::Read(const ContentValue& j,
                                                                 Ostrel::CustomerCustomizationData& out,
                                                                 const LoadContext& ctx) {
    using Data = Ostrel::CustomerCustomizationData;
    if (!j.is_object())
        ctx.Fail("expected a customer look { \"modelRoot\": ..., \"hats\": [...], ... }, found " +
                 JsonKind(j));
    for (auto& [member, value] : j.items()) {
        // Each member gets its own copy of the context with a longer path, so that an error names
        // the nested field: "maleData" and "hats" give "maleData.hats".
        LoadContext sub = ctx;
        sub.field = ctx.field + "." + member;
        if (member == "modelAnimator")
            FieldCodec<Ref<Animator>>::Read(value, out.modelAnimator, sub);
        else if (member == "modelRoot")
            FieldCodec<Ref<GameObject>>::Read(value, out.modelRoot, sub);
        else if (member == "materials")
            FieldCodec<std::vector<Ref<Material>>>::Read(value, out.materials, sub);
        else if (member == "hats")
            FieldCodec<Data::Parts>::Read(value, out.hats, sub);
        else if (member == "hairs")
            FieldCodec<Data::Parts>::Read(value, out.hairs, sub);
        else if (member == "eyes")
            FieldCodec<Data::Parts>::Read(value, out.eyes, sub);
        else if (member == "facialElements")
            FieldCodec<Data::Parts>::Read(value, out.facialElements, sub);
        else if (member == "shirts")
            FieldCodec<Data::Parts>::Read(value, out.shirts, sub);
        else if (member == "pants")
            FieldCodec<Data::Parts>::Read(value, out.pants, sub);
        else if (member == "shoes")
            FieldCodec<Data::Parts>::Read(value, out.shoes, sub);
        else if (member == "accessories")
            FieldCodec<Data::Parts>::Read(value, out.accessories, sub);
        else
            sub.Fail("unknown key \"" + member + "\" in a customer look");
    }
}

void Engine::FieldCodec<Ostrel::CustomerCustomizationData>::Copy(const Ostrel::CustomerCustomizationData& s,
                                                                 Ostrel::CustomerCustomizationData& d,
                                                                 const CloneContext& c) {
    using Data = Ostrel::CustomerCustomizationData;
    FieldCodec<Ref<Animator>>::Copy(s.modelAnimator, d.modelAnimator, c);
    FieldCodec<Ref<GameObject>>::Copy(s.modelRoot, d.modelRoot, c);
    FieldCodec<std::vector<Ref<Material>>>::Copy(s.materials, d.materials, c);
    // A slot added to the struct has to be added here, in Read and in both order tables. If it is
    // left out here, clones have that slot empty.
    for (auto slot : {&Data::hats, &Data::hairs, &Data::eyes, &Data::facialElements, &Data::shirts,
                      &Data::pants, &Data::shoes, &Data::accessories})
        FieldCodec<Data::Parts>::Copy(s.*slot, d.*slot, c);
}

namespace Ostrel {
namespace {
const auto g_registration = Engine::TypeRegistry::Component<CustomerCustomizer>("CustomerCustomizer")
                                .Field("maleData", &CustomerCustomizer::maleData)
                                .Field("femaleData", &CustomerCustomizer::femaleData);
}
} // namespace Ostrel
