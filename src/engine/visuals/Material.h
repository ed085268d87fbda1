#pragma once
// Material: how a surface looks, as data. A configuration record, so that content defines materials in
// content/records/materials/*.json and renderers share them by address:
//
//   { "type": "Material", "fields": { "color": "#c8b090", "textures": { "_BaseMap": "textures/WoodFloor" },
//     "floats": { "_Smoothness": 0.2 }, "colors": { "_EmissionColor": [0, 0, 0, 1] } } }
//
// A texture is the text address of an image. The main colour is the property "_BaseColor" and the main
// texture
// "_BaseMap"; the other properties are kept by name for whoever reads them (the desktop host, tests).
// A shared material changed in code changes every renderer that uses it; Renderer::material() gives a
// renderer its own copy instead.
#include "engine/content/ScriptableObject.h"
#include "engine/math/Vector.h"
#include "engine/visuals/MaterialProperties.h"

#include <memory>
#include <string>
#include <string_view>

namespace Engine {

class Material : public ScriptableObject {
public:
    static constexpr std::string_view kMainColor = "_BaseColor";
    static constexpr std::string_view kMainTexture = "_BaseMap";

    Color color = Color::White(); // the "_BaseColor" property
    MaterialProperties<std::string> textures;
    MaterialProperties<float> floats;
    MaterialProperties<Color> colors; // colours other than the main one

    Material() = default;
    explicit Material(std::string materialName) { name = std::move(materialName); }

    // Unset colours read white, unset floats 0, unset textures as an empty address.
    void SetColor(std::string_view property, Color value);
    Color GetColor(std::string_view property) const;
    void SetFloat(std::string_view property, float value) { floats.Set(property, value); }
    float GetFloat(std::string_view property) const;
    void SetTexture(std::string_view property, std::string address) {
        textures.Set(property, std::move(address));
    }
    const std::string& GetTexture(std::string_view property) const;
    const std::string& mainTexture() const { return GetTexture(kMainTexture); }
    void SetMainTexture(std::string address) { SetTexture(kMainTexture, std::move(address)); }
    // The main colour always exists; other properties once set (in content or code).
    bool HasProperty(std::string_view property) const;

    // A copy with the same properties, named "<name> (Instance)", owned by the caller.
    std::unique_ptr<Material> CreateInstance() const;
};

} // namespace Engine
