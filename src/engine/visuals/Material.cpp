/*
 * Looks up and copies a material's properties, giving a default for those that are unset. The main
 * colour lives in its own field and everything else in three tables by kind, so the colour
 * accessors and HasProperty test for kMainColor before searching.
 */
#include "engine/visuals/Material.h"

#include "engine/content/TypeRegistry.h"

namespace Engine {
namespace {
const auto g_material = TypeRegistry::Record<Material>("Material")
                            .Field("color", &Material::color)
                            .Field("textures", &Material::textures)
                            .Field("floats", &Material::floats)
                            .Field("colors", &Material::colors);

// GetTexture returns a reference, so the fallback must outlive the call.
const std::string& NoTexture() {
    static const std::string none;
    return none;
}
} // namespace

void Material::SetColor(std::string_view property, Color value) {
    if (property == kMainColor)
        color = value;
    else
        colors.Set(property, value);
}

Color Material::GetColor(std::string_view property) const {
    if (property == kMainColor) return color;
    const Color* c = colors.Find(property);
    return c ? *c : Color::White();
}

float Material::GetFloat(std::string_view property) const {
    const float* f = floats.Find(property);
    return f ? *f : 0.0f;
}

// The result may refer into the textures table, so setting another texture can invalidate it; copy
// the string to keep it.
const std::string& Material::GetTexture(std::string_view property) const {
    const std::string* t = textures.Find(property);
    return t ? *t : NoTexture();
}

bool Material::HasProperty(std::string_view property) const {
    return property == kMainColor || colors.Contains(property) || floats.Contains(property) ||
           textures.Contains(property);
}

// The tables are copied by value, so later changes to the copy leave this material untouched.
std::unique_ptr<Material> Material::CreateInstance() const {
    auto copy = std::make_unique<Material>(name + " (Instance)");
    copy->color = color;
    copy->textures = textures;
    copy->floats = floats;
    copy->colors = colors;
    return copy;
}

} // namespace Engine
