/*
 * Pins down how a random roll from 0 to 99 is turned into a kind of station. First a configuration
 * is chosen by the kinds on offer, then the band containing the roll gives the kind. Most tests
 * build small settings in code and seed the random source just before the call, so the outcome is
 * exact. The last one loads the shipped settings and checks properties that hold whatever their
 * exact bands are.
 */
#include "CustomerFixture.h"

#include "CustomerManager/CustomerTargetingSettings.h"

#include <gtest/gtest.h>

namespace CustomerTesting {
namespace {

using Kind = Ostrel::CustomerTargetType;

class CustomerTargetingSettingsTest : public CustomerFixture {
protected:
    // A band is a kind with a lower bound that belongs to it and an upper bound that does not: in
    // the first case below, 49 falls in 0 to 50 and 50 in the next band.
    static CustomerTargetProbabilityConfig Config(std::vector<TargetProbability> bands) {
        return {std::move(bands)};
    }
};

TEST_F(CustomerTargetingSettingsTest, TheBandOfTheRollGivesTheKind) {
    CustomerTargetingSettings settings;
    settings.customerTargetProbabilities = {
        Config({{Kind::PCDesk, 0, 50}, {Kind::ConsoleSet, 50, 100}}),
        Config({{Kind::PCDesk, 0, 40}, {Kind::ConsoleSet, 40, 70}, {Kind::VR, 70, 100}}),
    };
    struct Case {
        int roll;
        std::vector<Kind> offered;
        Kind expected;
    };
    // The rolls are picked so that the two configurations disagree. A 45 gives PCDesk in the
    // first, whose band runs to 50, but ConsoleSet in the second, where PCDesk ends at 40.
    const Case cases[] = {
        {50, {Kind::PCDesk, Kind::ConsoleSet}, Kind::ConsoleSet},
        {49, {Kind::PCDesk, Kind::ConsoleSet}, Kind::PCDesk},
        // The configuration naming VR is not used while no VR set is offered.
        {75, {Kind::PCDesk, Kind::PCDesk, Kind::ConsoleSet}, Kind::ConsoleSet},
        // Once every one of its kinds is offered, the later configuration takes over.
        {75, {Kind::VR, Kind::PCDesk, Kind::ConsoleSet}, Kind::VR},
        {45, {Kind::VR, Kind::PCDesk, Kind::ConsoleSet}, Kind::ConsoleSet},
        // Nothing qualifies: the last configuration is used all the same.
        {10, {Kind::ArcadeMachine}, Kind::PCDesk},
    };
    for (const Case& tc : cases) {
        SCOPED_TRACE(tc.roll);
        // Searches for a seed with exactly this roll and leaves the source seeded, so nothing else
        // may draw before the call under test.
        SeedWhoseFirstRoll([&](int roll) { return roll == tc.roll; });
        EXPECT_EQ(settings.GetRandomCustomerTargetType(tc.offered), tc.expected);
    }
}

TEST_F(CustomerTargetingSettingsTest, ARollOutsideEveryBandGivesTheFirstBand) {
    CustomerTargetingSettings settings;
    settings.customerTargetProbabilities = {Config({{Kind::ConsoleSet, 10, 20}, {Kind::PCDesk, 20, 30}})};
    // The bands cover 10 to 30, so a roll of 30 or more misses both. PCDesk is offered first,
    // which shows that the fallback follows the order of the bands and not of the offer.
    SeedWhoseFirstRoll([](int roll) { return roll >= 30; });
    EXPECT_EQ(settings.GetRandomCustomerTargetType({Kind::PCDesk, Kind::ConsoleSet}), Kind::ConsoleSet);
}

TEST_F(CustomerTargetingSettingsTest, SettingsWithoutBandsFallBackToTheFirstOfferedKind) {
    CustomerTargetingSettings settings;
    EXPECT_EQ(settings.GetRandomCustomerTargetType({Kind::VR, Kind::PCDesk}), Kind::VR);
    // No configuration at all and one without bands are different paths to the same fallback. Both
    // calls use the same settings object and together log a single error.
    settings.customerTargetProbabilities = {Config({})};
    EXPECT_EQ(settings.GetRandomCustomerTargetType({Kind::ConsoleSet}), Kind::ConsoleSet);
    EXPECT_EQ(CountLines(Engine::LogType::Error, "no probability bands"), 1) << "reported once";
}

TEST_F(CustomerTargetingSettingsTest, TheShippedSettingsLoadAndCoverEveryRoll) {
    auto* settings =
        Engine::Assets::Load<CustomerTargetingSettings>("records/customermanager/CustomerTargetingSettings");
    ASSERT_NE(settings, nullptr);
    ASSERT_FALSE(settings->customerTargetProbabilities.empty());
    for (const auto& config : settings->customerTargetProbabilities) {
        int covered = 0;
        // Because the upper bound is excluded, a band's width is the number of rolls it takes: 40
        // to 70 takes thirty.
        for (const auto& band : config.Probabilities)
            covered += band.MaxProbability - band.MinProbability;
        EXPECT_EQ(covered, 100);
    }
    const std::vector<Kind> all = {Kind::PCDesk, Kind::ConsoleSet, Kind::VR};
    bool sawVR = false;
    // This runs on unseeded draws, so it relies on numbers: even a band of 5 in 100 would be
    // missed 200 times in a row in only about 1 of 28,000 runs.
    for (int i = 0; i < 200; ++i)
        sawVR |= settings->GetRandomCustomerTargetType(all) == Kind::VR;
    EXPECT_TRUE(sawVR);
    for (int i = 0; i < 50; ++i)
        EXPECT_EQ(settings->GetRandomCustomerTargetType({Kind::PCDesk}), Kind::PCDesk);
}

} // namespace
} // namespace CustomerTesting
