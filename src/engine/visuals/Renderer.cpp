/*
 * Registers the renderer fields for content and keeps one list, shared by the whole process, of
 * the renderers now enabled. OnEnable appends to that list, while OnDisable and the destructor
 * both go through Leave. The material calls swap a shared material for a private copy in the same
 * slot, so DisplayColor and sharedMaterial see the copy from then on.
 */
#include "engine/visuals/Renderer.h"

#include "engine/content/TypeRegistry.h"

namespace Engine {
namespace {
const auto g_renderer = TypeRegistry::Abstract<Renderer>("Renderer")
                            .Field("sharedMaterials", &Renderer::sharedMaterials)
                            .Field("shape", &Renderer::shape)
                            .Field("size", &Renderer::size)
                            .Field("color", &Renderer::color)
                            .Field("drawOrder", &Renderer::drawOrder);
const auto g_meshRenderer = TypeRegistry::Component<MeshRenderer>("MeshRenderer").Inherits<Renderer>();

// The list is built on first use, so it exists whichever static object asks for it first.
std::vector<Renderer*>& ShownList() {
    static std::vector<Renderer*> list;
    return list;
}
} // namespace

Renderer::~Renderer() {
    Leave();
}

Material* Renderer::sharedMaterial() const {
    return sharedMaterials.empty() ? nullptr : sharedMaterials[0].Get();
}

void Renderer::SetSharedMaterial(Material* m) {
    if (sharedMaterials.empty())
        sharedMaterials.emplace_back(m);
    else
        sharedMaterials[0] = Ref<Material>(m);
}

bool Renderer::OwnsMaterial(const Material* m) const {
    if (!m) return false;
    for (auto& i : instances_)
        if (i.get() == m) return true;
    return false;
}

Material* Renderer::InstanceOf(size_t slot) {
    Material* current = sharedMaterials[slot].Get();
    // An empty slot stays null, and a slot that already holds a copy is not copied again. If
    // another shared material is put in the slot later, the next call copies that one; the earlier
    // copy stays in instances_.
    if (!current || OwnsMaterial(current)) return current;
    instances_.push_back(current->CreateInstance());
    Material* copy = instances_.back().get();
    sharedMaterials[slot] = Ref<Material>(copy);
    return copy;
}

Material* Renderer::material() {
    return sharedMaterials.empty() ? nullptr : InstanceOf(0);
}

std::vector<Material*> Renderer::materials() {
    std::vector<Material*> out;
    out.reserve(sharedMaterials.size());
    for (size_t i = 0; i < sharedMaterials.size(); ++i)
        out.push_back(InstanceOf(i));
    return out;
}

Color Renderer::DisplayColor() const {
    if (color.a > 0) return color;
    if (const Material* m = sharedMaterial()) return m->color;
    return {0.5f, 0.5f, 0.5f, 1};
}

const std::vector<Renderer*>& Renderer::Shown() {
    return ShownList();
}

void Renderer::OnEnable() {
    if (shownIndex_ >= 0) return;
    auto& list = ShownList();
    shownIndex_ = static_cast<int>(list.size());
    list.push_back(this);
}

void Renderer::OnDisable() {
    Leave();
}

void Renderer::Leave() {
    if (shownIndex_ < 0) return;
    auto& list = ShownList();
    Renderer* last = list.back();
    // The last entry fills the gap, so removal takes constant time but changes the order: when A
    // leaves [A, B, C], C takes index 0 and the list becomes [C, B].
    list[static_cast<size_t>(shownIndex_)] = last;
    last->shownIndex_ = shownIndex_;
    list.pop_back();
    // Must come after the index handover above: when this renderer is itself the last entry, that
    // line writes its old index back.
    shownIndex_ = -1;
}

} // namespace Engine
