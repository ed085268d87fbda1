#pragma once
// Builds objects from their content description (scenes and prefabs) and applies record fields.
//
// An object: { "id", "name", "active", "tag", "layer", "position", "rotation", "scale",
//              "components": [ { "type", "enabled", "fields": { ... } } ], "children": [ ... ] }
// or a prefab instance: { "prefab": "prefabs/PCDesk", "id", "name", "position", ...,
//              "components": [ overrides of the prefab's components by type, or new ones ], "children" }
// Ids are unique within a file; inside a prefab instance "desk1" the prefab's own ids read "desk1/seat".
// Any unknown type, key or field, a value of the wrong kind or a dangling reference throws ContentError
// naming the file, the object and the field, and nothing built so far is left behind.
#include "engine/content/Prefab.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Scene.h"

#include <optional>
#include <string>
#include <vector>

namespace Engine {

class ContentLoader {
public:
    // Builds and activates the objects of a scene description into `scene`.
    static std::vector<GameObject*> LoadScene(const ContentValue& sceneDescription, const std::string& file,
                                              Scene* scene);
    // Builds and activates a prefab's object tree.
    static GameObject* Instantiate(const Prefab& prefab, Transform* parent, std::optional<Vector3> position = {},
                                   std::optional<Quaternion> rotation = {});
    // Reads `fields` (an object of field values) into an object of a registered type.
    static void ApplyFields(Object& target, const TypeInfo& type, const ContentValue& fields,
                            const LoadContext& ctx);
};

} // namespace Engine
