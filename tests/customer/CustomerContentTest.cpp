/*
 * Feeds malformed content to the loader and checks that it throws a content error whose message
 * leads to the fault. Each case splices a small JSON fragment into otherwise well-formed content,
 * one test going through a whole scene and the other applying fields to a settings object
 * directly. Reaching the line after the load is itself a failure.
 */
#include "CustomerFixture.h"

#include "engine/content/ContentError.h"
#include "engine/content/ContentLoader.h"
#include "engine/core/Runtime.h"

#include <gtest/gtest.h>

namespace CustomerTesting {
namespace {

using CustomerContentTest = CustomerFixture;

// A malformed look or targeting band stops the load with a message that names the place and the fault.
TEST_F(CustomerContentTest, AMalformedLookOrBandNamesItsField) {
    struct Case {
        const char* component;
        const char* fields;
        const char* expected;
    };
    // One case each for an unknown key, a list where an object belongs, and a number in a list of
    // names; the last must be reported with its index.
    const Case cases[] = {
        {"CustomerCustomizer", R"({"maleData": {"hat": []}})", "unknown key \"hat\" in a customer look"},
        {"CustomerCustomizer", R"({"femaleData": []})", "expected a customer look"},
        {"CustomerCustomizer", R"({"maleData": {"shirts": [12]}})", "maleData.shirts[0]"},
    };
    for (const Case& tc : cases) {
        SCOPED_TRACE(tc.fields);
        // A new scene for each case keeps whatever a stopped load left behind out of the next one.
        Engine::Scene* scene = Engine::Runtime::Get().CreateScene("Bad", 2);
        const std::string text =
            std::string(R"({"objects": [{"name": "Visitor", "components": [{"type": ")") + tc.component +
            R"(", "fields": )" + tc.fields + "}]}]}";
        try {
            Engine::ContentLoader::LoadScene(Engine::ContentDocument::Parse(text).Root(), "scenes/Bad",
                                             scene);
            ADD_FAILURE() << "the load went through";
        } catch (const Engine::ContentError& e) {
            const std::string what = e.what();
            // The object's name must appear beside the field, so that the fault can be found in a
            // scene with many objects.
            EXPECT_NE(what.find("Visitor"), std::string::npos) << what;
            EXPECT_NE(what.find(tc.expected), std::string::npos) << what;
        }
    }
}

TEST_F(CustomerContentTest, AMalformedBandNamesItsField) {
    struct Case {
        const char* band;
        const char* expected;
    };
    // Nothing is guessed or rounded: "Min" does not pass for MinProbability, and 0.5 is refused.
    const Case cases[] = {
        {R"({"Type": "Sofa", "MinProbability": 0, "MaxProbability": 10})", "unknown value \"Sofa\""},
        {R"({"Type": "VR", "Min": 0})", "unknown key \"Min\" in a target probability"},
        {R"({"Type": "VR", "MaxProbability": 0.5})", "expected a whole number"},
    };
    const Engine::TypeInfo* type = Engine::TypeRegistry::Find("CustomerTargetingSettings");
    // Asserted because the type is dereferenced in the loop.
    ASSERT_NE(type, nullptr);
    for (const Case& tc : cases) {
        SCOPED_TRACE(tc.band);
        // Fresh settings for each case, as a failed load may have filled them in part.
        CustomerTargetingSettings settings;
        Engine::LoadContext ctx;
        ctx.file = "records/customermanager/Bad";
        const auto fields = Engine::ContentDocument::Parse(
            std::string(R"({"customerTargetProbabilities": [{"Probabilities": [)") + tc.band + "]}]}");
        try {
            Engine::ContentLoader::ApplyFields(settings, *type, fields.Root(), ctx);
            ADD_FAILURE() << "the load went through";
        } catch (const Engine::ContentError& e) {
            const std::string what = e.what();
            // The path carries an index for both nested lists, each 0 here because the band is the
            // sole entry.
            EXPECT_NE(what.find("customerTargetProbabilities[0].Probabilities[0]"), std::string::npos)
                << what;
            EXPECT_NE(what.find(tc.expected), std::string::npos) << what;
        }
    }
}

} // namespace
} // namespace CustomerTesting
