/*
 * Checks the animator's parameter store: values written by name or by hash must land in the same
 * slot and read back unchanged, whichever way they are addressed. Each test starts with a fresh
 * Animator on an object called "Model", a name that returns as the context of its warnings. The
 * tests also cover reads of unwritten parameters, access with the wrong kind, and a count large
 * enough to spill past the animator's own storage.
 */
#include "support/EngineFixture.h"

#include "engine/core/GameObject.h"
#include "engine/visuals/Animator.h"

#include <limits>
#include <set>
#include <string>

using namespace Engine;

namespace {

class AnimatorTest : public TestSupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        animator = GameObject::Create("Model")->AddComponent<Animator>();
    }
    Animator* animator = nullptr;
};

// Parameter keys are hashed into constants at compile time: the hash must be the same in every build.
static_assert(Animator::StringToHash("MoveSpeed") == -713918561);
static_assert(Animator::StringToHash("") == -2128831035);

TEST_F(AnimatorTest, HashIsStableAndTellsTheCharacterParametersApart) {
    EXPECT_EQ(Animator::StringToHash("Carry"), 407585744);
    std::set<int> hashes;
    // insert reports false in second for a value already in the set, so two names with one hash
    // would fail here, naming the later one.
    for (const char* name : {"MoveSpeed", "PCDesk", "Sweep", "RestockVending", "Repair", "Carry",
                             "Skateboarding", "VR0", "VR1", "VR2"})
        EXPECT_TRUE(hashes.insert(Animator::StringToHash(name)).second) << name;
}

TEST_F(AnimatorTest, FloatsReadBackExactlyByNameAndByHash) {
    const int id = Animator::StringToHash("MoveSpeed");
    // The comparisons below are exact, so the list holds values that a rounding or text conversion
    // would spoil: 0.1f + 0.2f, the smallest denormal and the largest finite float.
    const float values[] = {5.0f,
                            10.0f,
                            3.5f,
                            0.004f,
                            -9.81f,
                            0.1f + 0.2f,
                            1e-30f,
                            std::numeric_limits<float>::denorm_min(),
                            std::numeric_limits<float>::max(),
                            0.0f};
    // The second write flips the sign, so a leftover of the first cannot pass for it. Only 0.0f
    // does not tell them apart, as -0.0f compares equal to it.
    for (float v : values) {
        animator->SetFloat("MoveSpeed", v);
        EXPECT_EQ(animator->GetFloat(id), v);
        animator->SetFloat(id, -v);
        EXPECT_EQ(animator->GetFloat("MoveSpeed"), -v);
    }
    // Ten values were written both ways, yet there is one parameter: name and hash share a slot.
    EXPECT_EQ(animator->parameterCount(), 1);
}

TEST_F(AnimatorTest, BoolsAndIntegersReadBackByNameAndByHash) {
    animator->SetBool("Sweep", true);
    EXPECT_TRUE(animator->GetBool(Animator::StringToHash("Sweep")));
    animator->SetBool(Animator::StringToHash("Sweep"), false);
    EXPECT_FALSE(animator->GetBool("Sweep"));

    for (int v : {1, -1, 0, std::numeric_limits<int>::max(), std::numeric_limits<int>::min()}) {
        animator->SetInteger("Game", v);
        EXPECT_EQ(animator->GetInteger(Animator::StringToHash("Game")), v);
    }
    // Parameters are kept apart from each other.
    animator->SetBool("Carry", true);
    animator->SetBool("Repair", false);
    EXPECT_TRUE(animator->GetBool("Carry"));
    EXPECT_FALSE(animator->GetBool("Repair"));
}

TEST_F(AnimatorTest, ParametersNeverWrittenReadTheirDefaultsWithoutComplaint) {
    EXPECT_EQ(animator->GetFloat("MoveSpeed"), 0.0f);
    EXPECT_FALSE(animator->GetBool("Carry"));
    EXPECT_EQ(animator->GetInteger(Animator::StringToHash("Game")), 0);
    EXPECT_FALSE(animator->GetTrigger("Jump"));
    // The reads above must not create what they ask for, so the parameter is still absent and the
    // count stays at 0.
    EXPECT_FALSE(animator->HasParameter("MoveSpeed"));
    EXPECT_EQ(animator->parameterCount(), 0);
    EXPECT_EQ(animator->speed, 1.0f);
    EXPECT_TRUE(logLines.empty());
}

TEST_F(AnimatorTest, TriggerStaysSetAcrossFramesUntilReset) {
    animator->SetTrigger("Wave");
    EXPECT_TRUE(animator->GetTrigger(Animator::StringToHash("Wave")));
    // Frames going by do not use the trigger up; it takes ResetTrigger to clear it.
    Frames(3);
    EXPECT_TRUE(animator->GetTrigger("Wave"));
    animator->SetTrigger(Animator::StringToHash("Wave"));
    EXPECT_TRUE(animator->GetTrigger("Wave"));
    animator->ResetTrigger("Wave");
    EXPECT_FALSE(animator->GetTrigger("Wave"));
    // Resetting a trigger never set leaves it unset (and does not count as a fault).
    animator->ResetTrigger(Animator::StringToHash("Cheer"));
    EXPECT_FALSE(animator->GetTrigger("Cheer"));
    EXPECT_TRUE(logLines.empty());
}

TEST_F(AnimatorTest, AccessOfTheWrongKindIsIgnoredAndReportedOnce) {
    animator->SetBool("Carry", true);
    // The first write fixed the kind as Bool. The float write, the float read and the trigger
    // write that follow are all refused, yet they add one warning between them, worded after the
    // first of them.
    animator->SetFloat("Carry", 2.0f);
    EXPECT_TRUE(animator->GetBool("Carry"));
    EXPECT_EQ(animator->GetFloat("Carry"), 0.0f);
    animator->SetTrigger("Carry");
    EXPECT_TRUE(animator->GetBool("Carry"));
    ASSERT_EQ(logLines.size(), 1u);
    EXPECT_EQ(logLines[0].type, LogType::Warning);
    EXPECT_EQ(logLines[0].text, "Animator: parameter \"Carry\" is of type Bool; a Float access is ignored");
    EXPECT_EQ(logLines[0].context, "Model");

    // A parameter only ever addressed by hash is named by its number.
    animator->SetInteger(42, 1);
    EXPECT_FALSE(animator->GetBool(42));
    // The earlier warning about "Carry" does not silence one about another parameter.
    ASSERT_EQ(logLines.size(), 2u);
    EXPECT_EQ(logLines[1].text, "Animator: parameter #42 is of type Int; a Bool access is ignored");
}

TEST_F(AnimatorTest, ManyParametersStayApartWithTheirNames) {
    // More than the animator keeps in itself: the later ones live elsewhere and must read back alike.
    const int count = 20;
    for (int k = 0; k < count; ++k)
        animator->SetInteger("Param" + std::to_string(k), k * 7);
    animator->SetFloat("MoveSpeed", 2.5f);
    // Reading back in the opposite order to the writes, from Param19 with 133 down to Param0 with
    // 0, first by name and then by hash.
    for (int k = count - 1; k >= 0; --k) {
        EXPECT_EQ(animator->GetInteger("Param" + std::to_string(k)), k * 7) << k;
        EXPECT_EQ(animator->GetInteger(Animator::StringToHash("Param" + std::to_string(k))), k * 7) << k;
    }
    EXPECT_EQ(animator->GetFloat("MoveSpeed"), 2.5f);
    EXPECT_EQ(animator->parameterCount(), count + 1);
    EXPECT_TRUE(logLines.empty());

    // A late parameter first written by hash takes its name from its first write by name.
    animator->SetBool(Animator::StringToHash("Late"), true);
    animator->SetBool("Late", false);
    // "Late" already holds false as a Bool, so this write is refused and the warning must show the
    // name learnt one line earlier.
    animator->SetFloat("Late", 1.0f);
    // Param15 was written by name long before, and its name must have been kept along with its
    // value.
    animator->SetFloat("Param15", 1.0f);
    ASSERT_EQ(logLines.size(), 2u);
    EXPECT_EQ(logLines[0].text, "Animator: parameter \"Late\" is of type Bool; a Float access is ignored");
    EXPECT_EQ(logLines[1].text, "Animator: parameter \"Param15\" is of type Int; a Float access is ignored");
    EXPECT_FALSE(animator->GetBool("Late"));
}

} // namespace
