/*
 * Checks that CharacterAttachments keeps one entry per object on a bone, moves attached objects
 * with their bone and lets them go again. Each case starts from a hand bone with a transform and a
 * second bone registered with a null one. Results are read from the public attachments map and by
 * counting lines in the log, so the exact wording of the messages is part of what is tested.
 */
#include "Character/CharacterAttachments.h"

#include "support/EngineFixture.h"

#include "Utils/Logger.h"

#include "engine/core/GameObject.h"

namespace CharacterTests {
namespace {

using Engine::GameObject;
using Engine::Vector3;
using Ostrel::CharacterAttachments;
using Ostrel::CharacterBone;

class CharacterAttachmentsTest : public TestSupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        Ostrel::Logging::Logger::ResetConfiguration();
        hand = GameObject::Create("Hand");
        hand->transform()->SetPosition({1, 2, 3});
        attachments = GameObject::Create("Model")->AddComponent<CharacterAttachments>();
        attachments->characterBoneData = {{kHand, hand->transform()}, {kUnplaced, nullptr}};
        hat = GameObject::Create("Hat");
    }
    // Counts matching lines, not matches, by substring. The full stop in "added to 3." matters:
    // without it a message about bone 30 would count too.
    int Count(const std::string& text) const {
        int n = 0;
        for (const auto& line : logLines)
            if (line.text.find(text) != std::string::npos) ++n;
        return n;
    }

    static constexpr CharacterBone kHand = static_cast<CharacterBone>(3);
    static constexpr CharacterBone kUnplaced = static_cast<CharacterBone>(7);
    GameObject* hand = nullptr;
    GameObject* hat = nullptr;
    CharacterAttachments* attachments = nullptr;
};

TEST_F(CharacterAttachmentsTest, AttachingTwiceKeepsOneEntryAndDetachingTheLastRemovesTheBone) {
    attachments->Attach(hat, kHand);
    attachments->Attach(hat, kHand);
    ASSERT_EQ(attachments->attachments.at(kHand).size(), 1u);
    EXPECT_EQ(Count("Attachment added to 3."), 1);
    EXPECT_EQ(Count("Attachment is already assigned to 3."), 1);

    attachments->Detach(hat, kHand);
    EXPECT_EQ(Count("Attachment removed from 3."), 1);
    EXPECT_FALSE(attachments->attachments.contains(kHand));

    // The two misses are told apart: here the bone has no entry left, while below the glove keeps
    // the entry alive and only the hat is absent from it.
    attachments->Detach(hat, kHand);
    EXPECT_EQ(Count("No attachments found for 3."), 1);
    attachments->Attach(GameObject::Create("Glove"), kHand);
    attachments->Detach(hat, kHand);
    EXPECT_EQ(Count("Attachment not found on 3."), 1);
}

TEST_F(CharacterAttachmentsTest, AttachedObjectsFollowTheirBoneEachPhysicsStepWithoutTurning) {
    hat->transform()->SetRotation(Engine::Quaternion::Euler(0, 45, 0));
    attachments->Attach(hat, kHand);
    GameObject* loose = GameObject::Create("Loose");
    attachments->Attach(loose, kUnplaced); // a bone without a transform leaves its objects where they are
    Frame();                               // started
    hand->transform()->SetPosition({4, 5, 6});
    Frame(0.02);
    // Only the position is taken from the bone; the 45 degrees set before attaching must survive
    // the step.
    EXPECT_EQ(hat->transform()->position(), (Vector3{4, 5, 6}));
    EXPECT_NEAR(hat->transform()->eulerAngles().y, 45, 1e-3f);
    EXPECT_EQ(loose->transform()->position(), (Vector3{0, 0, 0}));
    EXPECT_EQ(attachments->GetBoneTransform(kHand), hand->transform());
    EXPECT_EQ(attachments->GetBoneTransform(static_cast<CharacterBone>(99)), nullptr);
}

TEST_F(CharacterAttachmentsTest, ResetDetachesOnlyTheBonesThatHaveATransform) {
    attachments->Attach(hat, kHand);
    attachments->Attach(GameObject::Create("Glove"), kHand);
    attachments->Attach(GameObject::Create("Loose"), kUnplaced);
    attachments->ResetAllAttachments();
    EXPECT_FALSE(attachments->attachments.contains(kHand));
    EXPECT_TRUE(attachments->attachments.contains(kUnplaced));
    // Two removals are the hat and the glove; the loose object stays because its bone has a null
    // transform.
    EXPECT_EQ(Count("Attachment removed from 3."), 2);
}

} // namespace
} // namespace CharacterTests
