#pragma once
// CharacterAttachments: keeps listed objects on named bones of a character's model. Each physics step every
// object attached to a bone that has a bone transform is moved to the bone's position (its rotation is left
// alone).
#include "engine/content/FieldCodec.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

#include <map>
#include <vector>

namespace Ostrel {

// Bones are told apart by number; there are no named values.
enum class CharacterBone : int {};

struct CharacterBoneData {
    CharacterBone Bone{};
    Engine::Ref<Engine::Transform> BoneTransform;
};

class CharacterAttachments : public Engine::Component {
public:
    // Editor-set.
    std::vector<CharacterBoneData> characterBoneData;

    std::map<CharacterBone, std::vector<Engine::Ref<Engine::GameObject>>> attachments;

    // The transform of the first entry for the bone; null when none.
    Engine::Transform* GetBoneTransform(CharacterBone bone) const;
    void Attach(Engine::GameObject* attachment, CharacterBone bone);
    void Detach(Engine::GameObject* attachment, CharacterBone bone);
    // Detaches every object of every bone that has a bone transform.
    void ResetAllAttachments();

    void FixedUpdate() override;
};

} // namespace Ostrel

// In content: { "Bone": 3, "BoneTransform": "hand-right" }.
template <> struct Engine::FieldCodec<Ostrel::CharacterBoneData> {
    static const char* Kind() { return "bone entry"; }
    static void Read(const ContentValue& j, Ostrel::CharacterBoneData& out, const LoadContext& ctx);
    static void Copy(const Ostrel::CharacterBoneData& s, Ostrel::CharacterBoneData& d, const CloneContext& c);
};
