/*
 * Keeps a map from bone number to attached objects, which Attach and Detach edit and FixedUpdate
 * reads to move the objects. The map is separate from the editor-set characterBoneData list, which
 * only says where each bone is, so an object can be listed under a bone that has no transform; it
 * then stays where it is. The codec at the end reads the bone entries from content and copies them
 * for clones.
 */
#include "Character/CharacterAttachments.h"

#include "Utils/Logger.h"

#include "engine/content/TypeRegistry.h"

#include <algorithm>
#include <string>

namespace Ostrel {

namespace {
using Logging::Logger;
using Logging::LogLevel;

std::string BoneNumber(CharacterBone bone) {
    return std::to_string(static_cast<int>(bone));
}
} // namespace

Engine::Transform* CharacterAttachments::GetBoneTransform(CharacterBone bone) const {
    // The first entry for the bone decides: if its transform is null, the result is null even when
    // a later entry for the same bone has one.
    for (const CharacterBoneData& data : characterBoneData)
        if (data.Bone == bone) return data.BoneTransform.Get();
    return nullptr;
}

// Refuses an object only when it is already under this same bone. Under two bones it is listed
// twice, and the higher-numbered bone with a transform wins, because the map is walked in
// ascending order and the last position set stays. The object is not moved here but in the next
// physics step.
void CharacterAttachments::Attach(Engine::GameObject* attachment, CharacterBone bone) {
    std::vector<Engine::Ref<Engine::GameObject>>& list = attachments[bone];
    if (std::find(list.begin(), list.end(), attachment) != list.end()) {
        Logger::Log("Attachment is already assigned to " + BoneNumber(bone) + ".", LogLevel::Info, this);
        return;
    }
    list.emplace_back(attachment);
    Logger::Log("Attachment added to " + BoneNumber(bone) + ".", LogLevel::Info, this);
}

void CharacterAttachments::Detach(Engine::GameObject* attachment, CharacterBone bone) {
    auto entry = attachments.find(bone);
    if (entry == attachments.end()) {
        Logger::Log("No attachments found for " + BoneNumber(bone) + ".", LogLevel::Info, this);
        return;
    }
    std::vector<Engine::Ref<Engine::GameObject>>& list = entry->second;
    auto it = std::find(list.begin(), list.end(), attachment);
    if (it == list.end()) {
        Logger::Log("Attachment not found on " + BoneNumber(bone) + ".", LogLevel::Info, this);
        return;
    }
    list.erase(it);
    Logger::Log("Attachment removed from " + BoneNumber(bone) + ".", LogLevel::Info, this);
    // An emptied list is dropped, so that a bone in the map has at least one entry. This must come
    // last, since it destroys the list that the reference above points to.
    if (list.empty()) attachments.erase(entry);
}

void CharacterAttachments::ResetAllAttachments() {
    // Detach erases from the lists and from the map, which would invalidate the iterators of a
    // loop over them, so the pairs are copied out first.
    std::vector<std::pair<CharacterBone, Engine::Ref<Engine::GameObject>>> attached;
    for (const auto& [bone, list] : attachments) {
        if (!GetBoneTransform(bone)) continue;
        for (const auto& object : list)
            attached.emplace_back(bone, object);
    }
    for (const auto& [bone, object] : attached)
        Detach(object.Get(), bone);
}

void CharacterAttachments::FixedUpdate() {
    for (const auto& [bone, list] : attachments) {
        Engine::Transform* boneTransform = GetBoneTransform(bone);
        if (!boneTransform) continue;
        const Engine::Vector3 position = boneTransform->position();
        // A destroyed object reads null and is passed over; its entry stays in the list.
        for (const auto& object : list)
            if (Engine::GameObject* attached = object.Get()) attached->transform()->SetPosition(position);
    }
}

namespace {
const auto g_registration = Engine::TypeRegistry::Component<CharacterAttachments>("CharacterAttachments")
                                .Field("characterBoneData", &CharacterAttachments::characterBoneData);
}

} // namespace Ostrel

void Engine::FieldCodec<Ostrel::CharacterBoneData>::Read(const ContentValue& j,
                                                         Ostrel::CharacterBoneData& out,
                                                         const LoadContext& ctx) {
    if (!j.is_object()) ctx.Fail("expected { \"Bone\": 0, \"BoneTransform\": \"id\" }, found " + JsonKind(j));
    for (auto& [member, value] : j.items()) {
        // Each member gets its own context with a longer field path, so that a failure in "Bone"
        // is reported at that member and not at the whole entry.
        LoadContext sub = ctx;
        sub.field = ctx.field + "." + member;
        if (member == "Bone")
            FieldCodec<Ostrel::CharacterBone>::Read(value, out.Bone, sub);
        else if (member == "BoneTransform")
            FieldCodec<Ref<Transform>>::Read(value, out.BoneTransform, sub);
        else
            sub.Fail("unknown key \"" + member + "\" in a bone entry");
    }
}

// The bone number is a plain value. The transform reference goes through its own codec because
// that one takes the clone context, which a plain assignment would leave out.
void Engine::FieldCodec<Ostrel::CharacterBoneData>::Copy(const Ostrel::CharacterBoneData& s,
                                                         Ostrel::CharacterBoneData& d,
                                                         const CloneContext& c) {
    d.Bone = s.Bone;
    FieldCodec<Ref<Transform>>::Copy(s.BoneTransform, d.BoneTransform, c);
}
