/*
 * Looks up blend shapes by name or index and stores their weights. The list of names decides which
 * indices are valid; the list of weights may be shorter, since content can leave weights out.
 * Reads treat a missing weight as 0, and the first write to one fills the list up.
 */
#include "engine/visuals/SkinnedMeshRenderer.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/Log.h"

namespace Engine {
namespace {
const auto g_skinned = TypeRegistry::Component<SkinnedMeshRenderer>("SkinnedMeshRenderer")
                           .Inherits<Renderer>()
                           .Field("blendShapeNames", &SkinnedMeshRenderer::blendShapeNames)
                           .Field("blendShapeWeights", &SkinnedMeshRenderer::blendShapeWeights);

// GetBlendShapeName returns a reference, so its empty answer needs a string that outlives the
// call.
const std::string& NoName() {
    static const std::string none;
    return none;
}
} // namespace

const std::string& SkinnedMeshRenderer::GetBlendShapeName(int index) const {
    if (index < 0 || index >= blendShapeCount()) return NoName();
    return blendShapeNames[static_cast<size_t>(index)];
}

// With duplicate names the lowest index wins.
int SkinnedMeshRenderer::GetBlendShapeIndex(std::string_view shapeName) const {
    for (size_t i = 0; i < blendShapeNames.size(); ++i)
        if (blendShapeNames[i] == shapeName) return static_cast<int>(i);
    return -1;
}

void SkinnedMeshRenderer::SetBlendShapeWeight(int index, float weight) {
    if (index < 0 || index >= blendShapeCount()) {
        if (!badIndexReported_) {
            badIndexReported_ = true;
            Log::Warning("SkinnedMeshRenderer: no blend shape " + std::to_string(index) + " (the mesh has " +
                             std::to_string(blendShapeCount()) + "); the weight is ignored",
                         this);
        }
        return;
    }
    auto i = static_cast<size_t>(index);
    // Grows to the full number of names at once: with 5 names and 1 stored weight, writing index 3
    // gives 5 weights, the other new ones 0.
    if (blendShapeWeights.size() <= i) blendShapeWeights.resize(blendShapeNames.size(), 0.0f);
    blendShapeWeights[i] = weight;
}

float SkinnedMeshRenderer::GetBlendShapeWeight(int index) const {
    if (index < 0 || index >= blendShapeCount()) return 0.0f;
    auto i = static_cast<size_t>(index);
    return i < blendShapeWeights.size() ? blendShapeWeights[i] : 0.0f;
}

} // namespace Engine
