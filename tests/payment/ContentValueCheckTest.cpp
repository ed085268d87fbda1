// Content values are checked against their meaning when they load: a price or an amount that is negative, a
// cost list that is empty where a price is read, too few level-up prizes for the levels. Each refuses the
// content with a message naming the file, the object and the field, and a scene holding such a value does
// not load (a content failure for the host).
#include "support/ContentFixture.h"

#include "Cafe/CafeConfiguration.h"
#include "Currency/CostConfig.h"

#include "engine/content/Assets.h"
#include "engine/content/Content.h"
#include "engine/content/ContentError.h"
#include "engine/content/SceneManager.h"
#include "engine/core/Failures.h"

namespace {

class ContentValueCheckTest : public TestSupport::ContentFixture {
protected:
    void SetUp() override {
        ContentFixture::SetUp();
        Engine::Failures::Clear();
    }
    void TearDown() override {
        Engine::Failures::Clear();
        ContentFixture::TearDown();
    }
    // The message of the content error that loading `address` raises; empty when it loads.
    std::string LoadError(const std::string& address) {
        try {
            Engine::Assets::Load(address);
        } catch (const Engine::ContentError& error) {
            return error.what();
        }
        return {};
    }
    std::string Where(const std::string& address, const std::string& object, const std::string& type,
                      const std::string& field) {
        return Engine::Content::PathOf(address).string() + ": object '" + object + "', component '" + type +
               "', field '" + field + "': ";
    }
};

TEST_F(ContentValueCheckTest, ValuesThatMakeNoSenseAreRefusedNamingFileObjectAndField) {
    struct Case {
        const char* name;
        const char* type;
        const char* fields;
        const char* field;
        const char* problem; // nullptr: the record loads
    };
    const Case cases[] = {
        {"Prices", "CostConfig", R"({"Costs": [{"Amount": 0}, {"Amount": 250}]})", nullptr, nullptr},
        {"NegativePrice", "CostConfig", R"({"Costs": [{"Amount": 100}, {"Amount": -5}]})", "Costs[1].Amount",
         "must not be negative, found -5"},
        {"NoPrice", "CostConfig", R"({"Costs": []})", "Costs",
         "must not be empty: a payment point reads its price from it"},
        {"NoFields", "CostConfig", nullptr, "Costs",
         "must not be empty: a payment point reads its price from it"},
        {"Levels", "CafeConfiguration",
         R"({"CafeLevelExpThresholds": [0, 50, 130], "CafeLevelUpPrizes": [100, 150]})", nullptr, nullptr},
        {"FewPrizes", "CafeConfiguration",
         R"({"CafeLevelExpThresholds": [0, 50, 130], "CafeLevelUpPrizes": [100]})", "CafeLevelUpPrizes",
         "has 1 entries, 2 needed: one prize for each level that can be completed"},
        {"NegativePrize", "CafeConfiguration",
         R"({"CafeLevelExpThresholds": [0, 50], "CafeLevelUpPrizes": [-100]})", "CafeLevelUpPrizes[0]",
         "must not be negative, found -100"},
        {"NegativeThreshold", "CafeConfiguration",
         R"({"CafeLevelExpThresholds": [0, -50], "CafeLevelUpPrizes": [100]})", "CafeLevelExpThresholds[1]",
         "must not be negative, found -50"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string address = std::string("records/checks/") + c.name;
        std::string text = std::string(R"({"type": ")") + c.type + "\"";
        if (c.fields) text += std::string(R"(, "fields": )") + c.fields;
        Write(address, text + "}");
        if (!c.problem)
            EXPECT_EQ(LoadError(address), "");
        else
            EXPECT_EQ(LoadError(address), Where(address, c.name, c.type, c.field) + c.problem);
    }
}

TEST_F(ContentValueCheckTest, ASceneWithANegativeExperienceDoesNotLoadAndIsAContentFailure) {
    Write("build", R"({"scenes": ["Cafe"]})");
    Write("scenes/Cafe", R"({"objects": [{"name": "Point", "components": [
        {"type": "ZonePaymentHandler", "fields": {"expBenefits": -20}}]}]})");

    EXPECT_EQ(Engine::SceneManager::LoadSceneNow("Cafe", Engine::LoadSceneMode::Single), nullptr);
    std::optional<Engine::Failure> failure = Engine::Failures::First(Engine::FailureKind::Content);
    ASSERT_TRUE(failure.has_value());
    EXPECT_NE(
        failure->text.find("object 'Point', component 'ZonePaymentHandler', field 'expBenefits': must not be "
                           "negative, found -20"),
        std::string::npos)
        << failure->text;
}

} // namespace
