#pragma once
// SkinnedMeshRenderer: a renderer of a deformable mesh with named blend shapes (dirt, expressions), whose
// weights the game sets by index. A weight reads back exactly as written; it is not clamped.
#include "engine/visuals/Renderer.h"

#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class SkinnedMeshRenderer : public Renderer {
public:
    // The mesh's blend shapes, by index.
    std::vector<std::string> blendShapeNames;
    // Starting weights, by index; missing ones are 0.
    std::vector<float> blendShapeWeights;

    int blendShapeCount() const { return static_cast<int>(blendShapeNames.size()); }
    // Empty for an index the mesh does not have.
    const std::string& GetBlendShapeName(int index) const;
    // -1 when the mesh has no blend shape of that name.
    int GetBlendShapeIndex(std::string_view shapeName) const;

    // An index the mesh does not have is ignored, with one warning per renderer.
    void SetBlendShapeWeight(int index, float weight);
    // 0 for an index the mesh does not have.
    float GetBlendShapeWeight(int index) const;

private:
    bool badIndexReported_ = false;
};

} // namespace Engine
