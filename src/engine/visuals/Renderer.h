#pragma once
// Renderer: what a visible part of an object looks like, as data that the desktop host draws and tests read.
// A renderer has a list of shared materials and a simple shape that the host draws in 3D (a box, a
// cylinder, ... of `size` in local units, scaled by the object; a Quad is a flat plane in the x-z plane).
// Showing and hiding a part is enabling the renderer or activating its object; Shown() lists the renderers
// that are both.
//
// MeshRenderer and SkinnedMeshRenderer are the kinds content names; Renderer itself is their common base.
#include "engine/content/EnumNames.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector.h"
#include "engine/visuals/Material.h"

#include <memory>
#include <vector>

namespace Engine {

class Renderer : public Component {
public:
    enum class Shape { Box, Cylinder, Capsule, Sphere, Quad, Custom };

    std::vector<Ref<Material>> sharedMaterials;
    Shape shape = Shape::Box;
    Vector3 size{1, 1, 1};
    // Drawn instead of the first material's colour when its alpha is above 0 (the default, clear, draws the
    // material's colour).
    Color color = Color::Clear();
    // Higher draws later, over lower.
    int drawOrder = 0;

    ~Renderer() override;

    // The first shared material, or null.
    Material* sharedMaterial() const;
    // Puts the material in the first slot (adding the slot when the list is empty).
    void SetSharedMaterial(Material* material);
    int materialCount() const { return static_cast<int>(sharedMaterials.size()); }

    // This renderer's own copy of its first material: made on the first call from the shared one, put in the
    // first slot in its place and returned on every later call. Null when the first slot is empty. The copy
    // lives as long as the renderer.
    Material* material();
    // Own copies of every slot, as material() makes them (empty slots stay null).
    std::vector<Material*> materials();
    // Whether the material is a copy made by this renderer.
    bool OwnsMaterial(const Material* m) const;

    // The colour the host draws: the override, else the first material's colour, else grey.
    Color DisplayColor() const;

    // Renderers that are enabled on active objects, in no set order (the host sorts them by drawOrder, then
    // by instance id, so that equal orders draw the same way every frame).
    static const std::vector<Renderer*>& Shown();

    void OnEnable() override;
    void OnDisable() override;

protected:
    Renderer() { SetReceivesUpdates(false); }

private:
    Material* InstanceOf(size_t slot);
    void Leave();

    std::vector<std::unique_ptr<Material>> instances_;
    int shownIndex_ = -1;
};

class MeshRenderer : public Renderer {};

} // namespace Engine

template <> struct Engine::EnumNames<Engine::Renderer::Shape> {
    static constexpr std::pair<Engine::Renderer::Shape, std::string_view> names[] = {
        {Engine::Renderer::Shape::Box, "Box"},         {Engine::Renderer::Shape::Cylinder, "Cylinder"},
        {Engine::Renderer::Shape::Capsule, "Capsule"}, {Engine::Renderer::Shape::Sphere, "Sphere"},
        {Engine::Renderer::Shape::Quad, "Quad"},       {Engine::Renderer::Shape::Custom, "Custom"}};
    static constexpr bool defined = true;
};
